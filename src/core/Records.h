#pragma once
// The records in memory for the whole run, and nothing else: this station's
// settings (SERVER.INI and the station file's booth count), the logged-in
// staff member and the shop's settings, each read once. What windows hand
// each other lives with its owner: a dialog answers its caller, a pick keeps
// its mode in its window, the main window holds the front window, the
// reservation watch and the exit (ui/MainWindowLink). Rights hold -1 for
// granted and 0 for not.
//
// Each record is one global object under the name the windows know it by
// (ServerSettings.NETIP, StaffSession.StaffName, ShopSettings.PRINTA, ...);
// the station suffix is read through StationSuffix().

#include <QDate>
#include <QString>
#include <array>

// SERVER.INI of this station and its booth count, read once at start-up.
struct ServerSettingsRecord {
    QString DBIP;     // address of the shared book library server (rewritten at every start)
    QString NETIP;    // shop database server, optionally "host,port"
    QString NETDB;    // shop database name
    QString CASHID;   // station number "01" to "05"
    QString SQLBK;    // "Y": start the configured backup command at start-up
    QString StationSuffix;  // "" for 01, "A" to "D" for 02 to 05 (read through StationSuffix())
    int BoothCount = 2;     // booths in use, at most 27 tiles
};
extern ServerSettingsRecord ServerSettings;

// The suffix of this station's scratch tables and printer columns.
inline const QString &StationSuffix() { return ServerSettings.StationSuffix; }

// The logged-in staff member; only a login writes it.
struct StaffSessionRecord {
    enum class Account { None, Table, Demo, Developer };

    QString Shift;       // 班次
    QString StaffName;   // 姓名, written into 員工 of every record a staff member creates
    QString ID;
    QString pW;          // the stored password hash, never the password itself
    std::array<int, 51> U{};  // U[1]..U[50]: -1 granted, 0 not
    Account account = Account::None;

    bool right(int n) const { return n >= 1 && n <= 50 && U[size_t(n)] != 0; }
    bool loggedIn() const { return account != Account::None; }
    bool isDeveloper() const { return account == Account::Developer; }
    // A password typed again (to unmask remarks, to re-date all books) is
    // checked against the stored hash.
    bool passwordMatches(const QString &typed) const;
    void clear() { *this = StaffSessionRecord(); }
};
extern StaffSessionRecord StaffSession;

// The in-memory copy of the one row of 店內參數設定 (see settings/ShopSettings).
struct ShopSettingsRecord {
    QString ShopName, ShopTel, ShopAddr;   // 店名, 電話, 地址
    QString BkCodePrefix, VipCodePrefix;   // 書碼代碼, 會員代碼
    int VipCodeLen = 9;                    // 會員長度 (9 when null)
    QString smtp, MAIL, MAILID, MAILPW, MAILSSL;
    int SysColor = 0;
    QString filegif;                       // full path of the background picture
    int SysR = 0, SysG = 0, SysB = 0, SysH = 0, SysV = 0, SysC = 0;
    // This station's receipt printer: 0 desktop printer, 1 serial receipt printer.
    int PrintYN = 0, PrintNum = 0, PrintCom = 0;
    int SALES = 0;
    int PRINTCT = 0;
    // Receipt kinds; all 0 on a station whose PRINTOK column is not 1.
    int PRINTA = 0, PRINTB = 0, PRINTC = 0, PRINTD = 0, PRINTE = 0, PRINTF = 0, PRINTG = 0;
    qint64 PRINTOUTX = 0;                  // the day's receipt count
    QDate PRINTDAY;
    int hourMod = 0;
    QString BKASKHOME;                     // "0" or "1" as text
    int bkco = 0, bkcoinfb = 0;
    qint64 viplkbk = 0;                    // days of absence before the sign-in warns; 0 never
    int printa_yn = 0;
    int startvol = 0, volumepk = 0;
    QString volumeid;
    qint64 volumeco = 0, volumecop = 0;    // coupon rents
    int volvip = 0;
    QString volbk;
    int vipmask = 0, vipcardlen = 0;
    QString MealBkTypes;                   // 品餐類別
    int DepositRate = 0;                   // 押金折數, percent
    int BkCodeLen = 9;                     // 書籍長度 (9 when null)
    QString BkNameWrap;                    // 書名斷行 "Y"/"N"
    QString VipNetPassword = QStringLiteral("9517");  // 網碼預設: a new member's network password
    // How a run-out reading package is announced (包時提示設定.方式: 0 none,
    // 1 the reminder window, 2 the sound alone), read at the menu's load.
    int HourAlertMode = 0;
};
extern ShopSettingsRecord ShopSettings;

// Back to the values of a fresh start (tests, and a new login where noted).
void resetRecords();
