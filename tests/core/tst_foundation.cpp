// The shop folder, database settings, INI files, the window registry and the
// test seams.
#include "TestShop.h"

#include "io/Cini.h"
#include "core/Clock.h"
#include "io/DbSettings.h"
#include "core/Msg.h"
#include "io/ShopFolder.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QtTest>

namespace {
// A window that does nothing but count how often it is built, which lets the registry test tell a
// reused instance from a new one.
class Frm_probe : public QWidget {
public:
    static int created;
    Frm_probe() { ++created; }
};
int Frm_probe::created = 0;
// Registers the class with the window registry; the test below asks for it by the same name as a
// string.
REGISTER_WINDOW(Frm_probe);
}  // namespace

class TestFoundation : public QObject {
    Q_OBJECT
private slots:
    // Two folders tell the sources apart: the variable names b throughout, so getting a proves
    // that --home wins, and getting b proves that the variable is used when the option is absent.
    void shopFolderFromOptionAndEnvironment()
    {
        QTemporaryDir a, b;
        qputenv("TAMREL_HOME", b.path().toUtf8());
        QVERIFY(ShopFolder::init({QStringLiteral("tamrel"), QStringLiteral("--home"), a.path()}));
        QCOMPARE(ShopFolder::path(), QDir(a.path()).absolutePath());
        QVERIFY(ShopFolder::init({QStringLiteral("tamrel")}));
        QCOMPARE(ShopFolder::path(), QDir(b.path()).absolutePath());
        // The variable belongs to the whole process, so it is removed before the later tests run.
        qunsetenv("TAMREL_HOME");
    }

    void databaseSettingsAreWrittenPrivateAndReadBack()
    {
        TestShop shop;
        // The server text may carry a port after a comma, which is split into host and port. With
        // no backend chosen yet the result is SQLite, its file named after the database: SHOP
        // becomes data/SHOP.db.
        DbConfig c = DbSettings::load(QStringLiteral("192.168.1.5,5433"), QStringLiteral("SHOP"));
        QCOMPARE(c.backend, Backend::SQLite);
        QCOMPARE(c.user, QStringLiteral("tamrel"));
        QCOMPARE(c.host, QStringLiteral("192.168.1.5"));
        QCOMPARE(c.port, 5433);
        QCOMPARE(c.sqliteFile, ShopFolder::file(QStringLiteral("data/SHOP.db")));
        const QString path = ShopFolder::file(DbSettings::kFileName);
        // Masks out the two read bits that matter and expects neither to be set, as this file can
        // hold the database password.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        // Writes to the same file that DbSettings::load() reads, so each SetValue() below is
        // followed by a new load to see its effect. FileName and ApplicationKey choose the file
        // and section and must be set first.
        Cini ini;
        ini.FileName = path;
        ini.ApplicationKey = QStringLiteral("database");
        QVERIFY(ini.SetValue(QStringLiteral("backend"), QStringLiteral("postgresql")));
        QVERIFY(ini.SetValue(QStringLiteral("password"), QStringLiteral("s3cret")));
        c = DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"));
        QCOMPARE(c.backend, Backend::PostgreSQL);
        QCOMPARE(c.password, QStringLiteral("s3cret"));
        // No port follows the server name this time, so PostgreSQL's usual 5432 is filled in.
        QCOMPARE(c.port, 5432);
        QCOMPARE(c.database, QStringLiteral("TAMREL"));

        // The shop connection's TLS: prefer unless set, a root certificate
        // named in the shop folder, and a value libpq does not know refused.
        QCOMPARE(c.sslmode, QStringLiteral("prefer"));
        QVERIFY(c.sslrootcert.isEmpty());
        QVERIFY(ShopDb::addConnection(c, QStringLiteral("tls")).connectOptions().contains(QStringLiteral("sslmode=prefer")));
        // The leading space and the capitals are deliberate: the load trims and lowers the value,
        // so it comes back as verify-full.
        QVERIFY(ini.SetValue(QStringLiteral("sslmode"), QStringLiteral(" Verify-Full")));
        // The apostrophe tests the quoting further down, and the bare file name tests that it is
        // resolved against the shop folder.
        QVERIFY(ini.SetValue(QStringLiteral("sslrootcert"), QStringLiteral("shop's root.crt")));
        QString error;
        // With the third argument a load reports a bad setting as text; an empty text means the
        // settings were accepted.
        c = DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(c.sslmode, QStringLiteral("verify-full"));
        QCOMPARE(c.sslrootcert, ShopFolder::file(QStringLiteral("shop's root.crt")));
        const QString options = ShopDb::addConnection(c, QStringLiteral("tls")).connectOptions();
        QVERIFY2(options.contains(QStringLiteral("sslmode=verify-full")), qPrintable(options));
        // libpq takes a value with special characters in single quotes, and an apostrophe inside
        // needs a backslash. Without it the value would end after "shop".
        QVERIFY2(options.contains(QStringLiteral("sslrootcert='") + ShopFolder::file(QStringLiteral("shop\\'s root.crt")) + "'"),
                 qPrintable(options));
        // Connection names are shared by the whole process, so the test's own one is taken out
        // again.
        QSqlDatabase::removeDatabase(QStringLiteral("tls"));
        QVERIFY(ini.SetValue(QStringLiteral("sslmode"), QStringLiteral("requir")));
        DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        // The value appears in the message just as it was written, so the person can find it in
        // the file.
        QVERIFY(error.contains(QStringLiteral("sslmode=requir")));
        // QSettings keeps a file read and reads it again only when its size or
        // time changed: the next two writes leave the size as it was, so they
        // come a clock tick later (a person editing the file is seconds apart).
        QTest::qWait(50);
        // A good sslmode goes back first, so the error of the next load can be about the backend
        // alone.
        QVERIFY(ini.SetValue(QStringLiteral("sslmode"), QStringLiteral("verify-full")));
        // A backend the program does not know is told in Chinese, naming it.
        QVERIFY(ini.SetValue(QStringLiteral("backend"), QStringLiteral("mysql")));
        // Emptied before each load from here on, so that a message left from the load before
        // cannot pass for a new one.
        error.clear();
        DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        QCOMPARE(error, QStringLiteral("database.ini 的 backend 設定「mysql」無法辨認(只能是 sqlite 或 postgresql);請修正後重新啟動程式."));
        QVERIFY(ini.SetValue(QStringLiteral("backend"), QStringLiteral("postgresql")));

        // A semicolon, which the file would read as the start of a comment
        // (dropping the rest of the value), is refused naming the setting;
        // quoted it is kept, except in a file name the connection cannot pass.
        QVERIFY(ini.SetValue(QStringLiteral("sslrootcert"), QStringLiteral("/etc/shop;old/root.crt")));
        error.clear();
        DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        QVERIFY2(error.startsWith(QStringLiteral("database.ini 的 sslrootcert 檔名不可含有分號(;)")), qPrintable(error));
        // Quotes keep the semicolon when the file is read, yet the name is still refused: Qt
        // separates connection options by semicolons, so the path would be split there.
        QVERIFY(ini.SetValue(QStringLiteral("sslrootcert"), QStringLiteral("\"/etc/shop;old/root.crt\"")));
        error.clear();
        DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        QVERIFY2(error.startsWith(QStringLiteral("database.ini 的 sslrootcert 檔名不可含有分號(;)")), qPrintable(error));
        // Takes the refused file name out of the way, so that the next message can come from the
        // password.
        QVERIFY(ini.SetValue(QStringLiteral("sslrootcert"), QString()));
        QVERIFY(ini.SetValue(QStringLiteral("password"), QStringLiteral("ab;cd")));
        error.clear();
        DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        QVERIFY2(error.startsWith(QStringLiteral("database.ini 的 password 含有分號(;)")), qPrintable(error));
        // A password is not passed in the option list, so quoting is enough for it; it comes back
        // as ab;cd, without the quotes.
        QVERIFY(ini.SetValue(QStringLiteral("password"), QStringLiteral("\"ab;cd\"")));
        error.clear();
        c = DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(c.password, QStringLiteral("ab;cd"));
    }

    // A connection that could not be made (or was cut) reads as one sentence
    // of what to check, picked by the server's SQLSTATE, never by the driver's
    // words (here misleading on purpose); those follow on a line of their own.
    void connectFailuresByCode_data()
    {
        // The table pairs a code with its cause and the sentence for that cause. The causes are
        // stored as int, which QFETCH and QCOMPARE handle without the enum being registered as a
        // type.
        QTest::addColumn<QString>("sqlState");
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("sslmode");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("password") << "28P01" << int(ConnectFailure::Password) << "prefer"
                                  << "無法連接商店資料庫: 伺服器拒絕了帳號 tamrel 的密碼,請確認 database.ini 的 user 與 password.";
        // The code alone gives Refused. PostgreSQL raises the same code for a missing role, which
        // takes the name of the raising routine to tell; connectFailuresByWhatElse() checks that.
        QTest::newRow("pg_hba") << "28000" << int(ConnectFailure::Refused) << "prefer"
                                << "無法連接商店資料庫: 伺服器不接受這台電腦以帳號 tamrel 連到資料庫 TAMREL(伺服器的 pg_hba.conf "
                                   "沒有允許的設定),請在伺服器的 pg_hba.conf 加入這台電腦的位址,並重新載入伺服器設定.";
        // The same code and cause as the row above; sslmode alone adds the second sentence, on a
        // line of its own, because a server that insists on encryption also refuses this way.
        QTest::newRow("pg_hba, no TLS asked") << "28000" << int(ConnectFailure::Refused) << "disable"
                                              << "無法連接商店資料庫: 伺服器不接受這台電腦以帳號 tamrel 連到資料庫 TAMREL(伺服器的 "
                                                 "pg_hba.conf 沒有允許的設定),請在伺服器的 pg_hba.conf 加入這台電腦的位址,並重新載入伺服器設定.\n"
                                                 "伺服器若只接受加密連線(hostssl),請把 database.ini 的 sslmode 改成 require 或 verify-full.";
        QTest::newRow("no database") << "3D000" << int(ConnectFailure::NoDatabase) << "prefer"
                                     << "無法連接商店資料庫: 伺服器上沒有資料庫 TAMREL,請確認 SERVER.INI 的 NETDB(名稱的大小寫須相同).";
        QTest::newRow("starting") << "57P03" << int(ConnectFailure::ServerStarting) << "prefer"
                                  << "無法連接商店資料庫: 伺服器正在啟動或關閉,請稍候一分鐘再試一次.";
        QTest::newRow("too many connections") << "53300" << int(ConnectFailure::TooMany) << "prefer"
                                              << "無法連接商店資料庫: 伺服器的連線數已滿(伺服器的 max_connections 或帳號 tamrel "
                                                 "的連線上限),請結束不用的連線,或請技術人員調高上限後再試一次.";
        // Four codes share one cause and one sentence, and each code doubles as the name of its
        // row.
        for (const char *code : {"57P02", "08006", "08003", "08000"})
            QTest::newRow(code) << code << int(ConnectFailure::CutOff) << "prefer"
                                << "與商店資料庫的連線在工作中被中斷:伺服器已停止或重新啟動,這次沒有存檔;請確認伺服器已啟動,再試一次.";
        // Kept apart from 57P02 above: here the server is still running, so telling the person to
        // start it would mislead.
        QTest::newRow("session ended") << "57P01" << int(ConnectFailure::SessionEnded) << "prefer"
                                       << "伺服器結束了這台電腦與商店資料庫的連線(伺服器仍在執行,連線由技術人員或另一台電腦結束),"
                                          "這次沒有存檔;請再試一次.";
        QTest::newRow("no code: the stage decides") << "" << int(ConnectFailure::Other) << "prefer"
                                    << "無法連接商店資料庫: 伺服器 10.0.0.5 連接埠 5432 沒有回應或網路中斷,"
                                       "請確認伺服器已開機、資料庫服務已啟動、網路已連接後再試一次.";
        // A unique violation belongs to a statement, not to a connection, so it must fall to Other
        // just as an empty code does.
        QTest::newRow("a statement's code") << "23505" << int(ConnectFailure::Other) << "prefer"
                                            << "無法連接商店資料庫: 伺服器 10.0.0.5 連接埠 5432 沒有回應或網路中斷,"
                                               "請確認伺服器已開機、資料庫服務已啟動、網路已連接後再試一次.";
    }
    // The causes no SQLSTATE alone names: where the server raised it, or
    // what the connection found on its way.
    void connectFailuresByWhatElse_data()
    {
        // There is no code column here: these causes are handed straight to connectFailureText().
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no such role") << int(ConnectFailure::NoRole)
                                      << "無法連接商店資料庫: 伺服器上沒有登入帳號 tamrel,請確認 database.ini 的 user(名稱的大小寫須相同).";
        QTest::newRow("no database service") << int(ConnectFailure::ServerDown)
                                             << "無法連接商店資料庫: 伺服器 10.0.0.5 有回應,但連接埠 5432 沒有資料庫服務"
                                                "(資料庫服務已停止或尚未啟動),請在伺服器上啟動資料庫服務後再試一次.";
        QTest::newRow("network gone in work") << int(ConnectFailure::LostInWork)
                                              << "與商店資料庫的連線在工作中中斷:伺服器 10.0.0.5 連接埠 5432 沒有回應(網路中斷或逾時),"
                                                 "這次沒有存檔;請確認網路已連接,再試一次.";
    }
    void connectFailuresByWhatElse()
    {
        QFETCH(int, cause);
        QFETCH(QString, sentence);
        // User and port are left unset, so the sentences with tamrel and 5432 rest on the defaults
        // of DbConfig.
        DbConfig c;
        c.backend = Backend::PostgreSQL;
        c.host = QStringLiteral("10.0.0.5");
        c.database = QStringLiteral("TAMREL");
        const QString driver = QStringLiteral("could not receive data from server: Connection timed out");
        const QString text = ShopDb::connectFailureText(ConnectFailure(cause), c, driver);
        // The line break is part of the comparison, so nothing may follow the expected sentence on
        // its line.
        QVERIFY2(text.startsWith(sentence + QLatin1Char('\n')), qPrintable(text));
        QCOMPARE(text.section(QLatin1Char('\n'), -1), QStringLiteral("(詳細: %1)").arg(driver));
        // Where the server raised a 28000 tells a missing role from pg_hba.conf.
        QCOMPARE(Dialect::failureOfSqlState(QStringLiteral("28000"), QStringLiteral("InitializeSessionUserId")),
                 ConnectFailure::NoRole);
        // The same code as in the check above with another routine name, and the cause changes
        // from NoRole to Refused.
        QCOMPARE(Dialect::failureOfSqlState(QStringLiteral("28000"), QStringLiteral("ClientAuthentication")),
                 ConnectFailure::Refused);
    }

    void connectFailuresByCode()
    {
        QFETCH(QString, sqlState);
        QFETCH(int, cause);
        QFETCH(QString, sslmode);
        QFETCH(QString, sentence);
        // The code is checked against the cause first; the text is then built from the cause in
        // the row. A failure therefore shows whether the reading of the code or the wording is
        // wrong.
        QCOMPARE(int(Dialect::failureOfSqlState(sqlState)), cause);
        DbConfig c;
        c.backend = Backend::PostgreSQL;
        c.host = QStringLiteral("10.0.0.5");
        c.database = QStringLiteral("TAMREL");
        c.sslmode = sslmode;
        // Speaks of SSL, a stopped server and a password at once, so wording picked from this text
        // would be wrong in most rows. The double space, line break and tab are there for the last
        // check.
        const QString driver = QStringLiteral("FATAL:  could not connect: SSL error, server is not running, password\n\tdetail");
        const QString text = ShopDb::connectFailureText(ConnectFailure(cause), c, driver);
        QVERIFY2(text.startsWith(sentence + QLatin1Char('\n')), qPrintable(text));
        // simplified() turns each run of white space into one space, which keeps the details on
        // one line. With the line break left in, the last line would hold nothing but the word
        // detail and the bracket.
        QCOMPARE(text.section(QLatin1Char('\n'), -1), QStringLiteral("(詳細: %1)").arg(driver.simplified()));
    }

    // The TLS and unreachable sentences, which come from how far the connection came.
    void connectFailuresByStage()
    {
        DbConfig c;
        c.backend = Backend::PostgreSQL;
        c.host = QStringLiteral("10.0.0.5");
        c.sslmode = QStringLiteral("verify-full");
        // The sentence quotes the sslmode in force, as that is the setting to look at.
        QVERIFY(ShopDb::connectFailureText(ConnectFailure::Tls, c, QStringLiteral("x"))
                    .startsWith(QStringLiteral("無法連接商店資料庫: 加密連線無法建立,請確認 database.ini 的 sslmode(現為 verify-full)")));
        // With no words from the driver, a fixed text fills the brackets, so they are never left
        // empty.
        QVERIFY(ShopDb::connectFailureText(ConnectFailure::Unreachable, c, QString())
                    .endsWith(QStringLiteral("\n(詳細: 連線已中斷)")));
    }

    // A SQLite failure is told by its result code, an extended code by its
    // low byte; a statement's own error keeps the driver's words.
    void sqliteFailuresByCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("told");
        QTest::newRow("disk full") << "13" << "磁碟已滿";
        // An extended code is the basic code plus a multiple of 256: 778 = 3 * 256 + 10 and 1034 =
        // 4 * 256 + 10, so both come down to 10, SQLite's I/O error.
        QTest::newRow("write failed (extended)") << "778" << "磁碟發生錯誤";
        QTest::newRow("sync failed (extended)") << "1034" << "磁碟發生錯誤";
        QTest::newRow("read-only file") << "8" << "只能讀取";
        QTest::newRow("damaged") << "11" << "已損毀";
        QTest::newRow("no database") << "26" << "已損毀";
        QTest::newRow("cannot open") << "14" << "無法開啟";
        QTest::newRow("held") << "5" << "正忙於另一項工作";
        QTest::newRow("a statement's own error") << "1" << "";
        // 2067 = 8 * 256 + 19, and 19 is a constraint failure. That is the statement's fault and
        // not the file's, so no text is expected.
        QTest::newRow("a constraint") << "2067" << "";
        QTest::newRow("no code") << "" << "";
    }
    void sqliteFailuresByCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, told);
        // The driver's words are the same in each row whatever the code, so a sentence picked from
        // them would speak of a disk error for a file that is merely held.
        const QString text = ShopDb::sqliteFailureText(code, QStringLiteral("disk I/O error"));
        if (told.isEmpty()) {
            QVERIFY2(text.isEmpty(), qPrintable(text));
            return;
        }
        QVERIFY2(text.section(QLatin1Char('\n'), 0, 0).contains(told), qPrintable(text));
        // The driver's words may stand below, but the first line is for the person at the till and
        // must be free of them.
        QVERIFY2(!text.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("disk")), qPrintable(text));
    }

    // A missing table or column by the dialect's reading of the error: its
    // own sentence on both backends, the driver's words below it; any other
    // statement error is no gap.
    void schemaGapsByCode_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("told");
        const int sqlite = int(Backend::SQLite), pg = int(Backend::PostgreSQL);
        // SQLite reports a missing table, a missing column and a syntax error all with code 1, so
        // here the message has to be read as well.
        QTest::newRow("SQLite, no table") << sqlite << "1" << "no such table: 客戶資料 Unable to execute statement"
                                          << "沒有這項工作要用的資料表";
        QTest::newRow("SQLite, no column") << sqlite << "1" << "no such column: 點數 Unable to execute statement"
                                           << "沒有這項工作要用的欄位";
        QTest::newRow("SQLite, a syntax error") << sqlite << "1" << "near \"SELEC\": syntax error" << "";
        // The opposite trap: the message looks like a missing table, but the code is that of a
        // constraint, so it is no gap. Code and message must agree.
        QTest::newRow("SQLite, a constraint naming a table") << sqlite << "2067" << "no such table: x" << "";
        // PostgreSQL has a separate code for each gap, so its message need not be read.
        QTest::newRow("PostgreSQL, no table") << pg << "42P01" << "ERROR: relation \"x\" does not exist" << "資料表";
        QTest::newRow("PostgreSQL, no column") << pg << "42703" << "ERROR: column \"y\" does not exist" << "欄位";
        QTest::newRow("PostgreSQL, another code") << pg << "22012" << "division by zero" << "";
    }
    void schemaGapsByCode()
    {
        QFETCH(int, backend);
        QFETCH(QString, code);
        QFETCH(QString, driver);
        QFETCH(QString, told);
        // The dialect reads the error and ShopDb words the result, two steps checked as one. When
        // there is no gap the text is empty, and the caller can keep its own message.
        const QString text = ShopDb::schemaGapText(Dialect::create(Backend(backend))->schemaGap(code, driver), driver);
        if (told.isEmpty()) {
            QVERIFY2(text.isEmpty(), qPrintable(text));
            return;
        }
        const QString first = text.section(QLatin1Char('\n'), 0, 0);
        // No Latin letter at all may stand in the first line, which catches a table name or a
        // driver's word slipping in.
        QVERIFY2(first.contains(told) && !first.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
        QCOMPARE(text.section(QLatin1Char('\n'), 1), QStringLiteral("(詳細: %1)").arg(driver));
    }

    void iniKeepsOtherSectionsAndKeys()
    {
        TestShop shop;
        const QString path = ShopFolder::file(QStringLiteral("SERVER.INI"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written as raw bytes with Windows line ends and two sections, so that the file does not
        // come from the class under test.
        f.write("[OTHER]\r\nA=1\r\n[SQLIP]\r\nNETIP=10.0.0.1\r\nCASHID=02\r\n");
        // Closing flushes the buffer; before that Cini might find an empty file.
        f.close();
        Cini ini;
        ini.FileName = path;
        ini.ApplicationKey = QStringLiteral("SQLIP");
        // Asked for in small letters while the file has capitals: key names are matched without
        // regard to case.
        QCOMPARE(ini.GetValue(QStringLiteral("netip")), QStringLiteral("10.0.0.1"));
        QVERIFY(!ini.hasValue(QStringLiteral("DBIP")));
        QVERIFY(ini.SetValue(QStringLiteral("DBIP"), QStringLiteral("1.2.3.4")));
        // One write adds a key and this one replaces a value. The leading zero of 03 must survive,
        // as values are text and not numbers.
        QVERIFY(ini.SetValue(QStringLiteral("CASHID"), QStringLiteral("03")));
        QCOMPARE(ini.GetValue(QStringLiteral("DBIP")), QStringLiteral("1.2.3.4"));
        QCOMPARE(ini.GetValue(QStringLiteral("CASHID")), QStringLiteral("03"));
        // The same object is turned to another section, which shows that the writes to SQLIP left
        // OTHER as it was.
        ini.ApplicationKey = QStringLiteral("OTHER");
        QCOMPARE(ini.GetValue(QStringLiteral("A")), QStringLiteral("1"));
        // A section that is not in the file yet comes into being with its first value.
        ini.ApplicationKey = QStringLiteral("NEW");
        QVERIFY(ini.SetValue(QStringLiteral("X"), QStringLiteral("y")));
        QCOMPARE(ini.GetValue(QStringLiteral("X")), QStringLiteral("y"));
    }

    void registryKeepsOneInstanceAndUnloads()
    {
        TestShop shop;
        // The counter is static and outlives a test, so it starts from 0 here for the counts below
        // to hold.
        Frm_probe::created = 0;
        QVERIFY(WindowRegistry::has(QStringLiteral("Frm_probe")));
        QWidget *w = WindowRegistry::window(QStringLiteral("Frm_probe"));
        QVERIFY(w);
        // Asking again must give the same pointer, and the counter stays at 1 because nothing was
        // built the second time.
        QCOMPARE(WindowRegistry::window(QStringLiteral("Frm_probe")), w);
        QCOMPARE(Frm_probe::created, 1);

        QWidget opener;
        // Showing a child disables its opener, so the person cannot work in both. Closing it must
        // enable the opener again and also drop the child from the registry.
        publicMod::ShowChildForm(&opener, w);
        QVERIFY(!opener.isEnabled());
        publicMod::CloseChildForm(&opener, w);
        QVERIFY(opener.isEnabled());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_probe")));
        // After the unload the name yields a fresh window, seen by the counter going to 2; w is no
        // longer to be used from the close onwards.
        WindowRegistry::window(QStringLiteral("Frm_probe"));
        QCOMPARE(Frm_probe::created, 2);
        // Unloads the second window too, so it does not stay behind for later tests.
        WindowRegistry::unload(QStringLiteral("Frm_probe"));

        // A window of a later release answers with a message and opens nothing.
        QVERIFY(!publicMod::ShowChildForm(&opener, QStringLiteral("Frm_not_here")));
        QCOMPARE(Msg::history().size(), 1);
        // The opener must not have been disabled before the lookup failed: with no child to close,
        // nothing would enable it again.
        QVERIFY(opener.isEnabled());
    }

    void clockCanBeSet()
    {
        // Thirty seconds before midnight at the end of February in a year that is no leap year.
        // Adding 60 seconds crosses the minute, the day and the month at once, ending at 00:00:30
        // on 1 March.
        Clock::set(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30)));
        QCOMPARE(Clock::todayText(), QStringLiteral("2026-02-28"));
        Clock::advance(60);
        QCOMPARE(Clock::nowText(), QStringLiteral("2026-03-01 00:00:30"));
        QCOMPARE(Clock::timeText(), QStringLiteral("00:00:30"));
        // The set time is shared by whatever asks the clock, so it goes back to the real one
        // before other tests run; the last check confirms that.
        Clock::reset();
        QCOMPARE(Clock::today(), QDate::currentDate());
    }
};

// Unlike an appless main this creates an application object, which the widgets in the registry
// test need.
QTEST_MAIN(TestFoundation)
#include "tst_foundation.moc"
