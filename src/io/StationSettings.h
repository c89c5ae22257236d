#pragma once
// This station's own settings beside SERVER.INI: the file "station.ini" in
// the shop folder, written with its defaults on first start. It holds the
// built-in accounts' passwords as libsodium hashes (as 員工權限 keeps the
// staff's): a password typed into the file in the clear is replaced by its
// hash at the next start. The file is kept readable by its owner only.
//
//   [accounts]
//   demo=1                     ; the demonstration account TRUVO (0 switches it off)
//   demo_password=TRUVO538     ; default password; the file holds its hash. A default
//                              ; opens nothing until the first login replaces it, and a
//                              ; line deleted is written back as the default.
//   developer=1                ; the developer account ZELMO
//   developer_password=ZELMO472
//   [online]
//   online_test=               ; address of a public DNS server for the login's online test
//   time_server=               ; host of an RFC 868 time server; the login sets the clock from it
//   set_clock=0                ; 1: set the PC clock from the time server (the system's time service
//                              ; keeps it otherwise)
//   maker_host=                ; host of the maker's shared book library server (DBIP)
//   maker_web=                 ; the maker's web site (http or https, scheme and host): news, feeds and
//                              ; the message board; empty switches them off
//   [backup]
//   command=                   ; run at start-up when SERVER.INI has SQLBK=Y, in the database folder
//                              ; (data/): back up through SQLite while the station runs, e.g.
//                              ; sqlite3 TAMREL.db ".backup /media/backup/shop.db"
//   [booths]
//   count=2                    ; booths in use, at most 27
//   [library]                  ; the shared book library server (a PostgreSQL at DBIP)
//   port=5432
//   database=FREEBKS
//   user=tamrel
//   password=                  ; the library login's own password, never the shop's
//   sslmode=require            ; TLS to the library server (libpq's sslmode; require unless set)
//
// An empty address switches its check off: the station reaches no outside
// host until the owner names one.

#include <QString>

// The two built-in accounts as the station has them (staff/StaffLogin).
struct BuiltInAccounts {
    bool demoEnabled = true;
    QString demoPassword;       // the password, or its hash
    bool developerEnabled = true;
    QString developerPassword;
};

struct StationSettings {
    // The passwords every new station.ini starts with: the same in every shop,
    // so the login takes one only to replace it (staff/StaffLogin).
    static inline const QString kDefaultDemoPassword = QStringLiteral("TRUVO538");
    static inline const QString kDefaultDeveloperPassword = QStringLiteral("ZELMO472");

    bool demoEnabled = true;
    // The default passwords; once loaded, the hashes the file holds.
    QString demoPassword = kDefaultDemoPassword;
    bool developerEnabled = true;
    QString developerPassword = kDefaultDeveloperPassword;
    QString onlineTest;
    QString timeServer;
    bool setClock = false;
    QString makerHost;
    QString makerWeb;
    QString backupCommand;
    int boothCount = 2;
    int libraryPort = 5432;
    QString libraryDatabase = QStringLiteral("FREEBKS");
    QString libraryUser = QStringLiteral("tamrel");
    QString libraryPassword;
    QString librarySslMode = QStringLiteral("require");

    static inline const QString kFileName = QStringLiteral("station.ini");

    // Reads station.ini from the shop folder, creating it with the defaults
    // when it is missing; a key that is missing keeps its default.
    static StationSettings load();

    BuiltInAccounts builtInAccounts() const
    {
        return {demoEnabled, demoPassword, developerEnabled, developerPassword};
    }

    // Writes a built-in account's new password hash into station.ini and into
    // this run's settings (currentStation); false when the file took nothing.
    enum class BuiltIn { Demo, Developer };
    static bool storePasswordHash(BuiltIn account, const QString &hash);
};

// The settings of this run, loaded by the main window's start-up.
StationSettings &currentStation();
