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
#include <QSqlDatabase>
#include <QtTest>

namespace {
class Frm_probe : public QWidget {
public:
    static int created;
    Frm_probe() { ++created; }
};
int Frm_probe::created = 0;
REGISTER_WINDOW(Frm_probe);
}  // namespace

class TestFoundation : public QObject {
    Q_OBJECT
private slots:
    void shopFolderFromOptionAndEnvironment()
    {
        QTemporaryDir a, b;
        qputenv("TAMREL_HOME", b.path().toUtf8());
        QVERIFY(ShopFolder::init({QStringLiteral("tamrel"), QStringLiteral("--home"), a.path()}));
        QCOMPARE(ShopFolder::path(), QDir(a.path()).absolutePath());
        QVERIFY(ShopFolder::init({QStringLiteral("tamrel")}));
        QCOMPARE(ShopFolder::path(), QDir(b.path()).absolutePath());
        qunsetenv("TAMREL_HOME");
    }

    void databaseSettingsAreWrittenPrivateAndReadBack()
    {
        TestShop shop;
        DbConfig c = DbSettings::load(QStringLiteral("192.168.1.5,5433"), QStringLiteral("SHOP"));
        QCOMPARE(c.backend, Backend::SQLite);
        QCOMPARE(c.user, QStringLiteral("tamrel"));
        QCOMPARE(c.host, QStringLiteral("192.168.1.5"));
        QCOMPARE(c.port, 5433);
        QCOMPARE(c.sqliteFile, ShopFolder::file(QStringLiteral("data/SHOP.db")));
        const QString path = ShopFolder::file(DbSettings::kFileName);
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        Cini ini;
        ini.FileName = path;
        ini.ApplicationKey = QStringLiteral("database");
        QVERIFY(ini.SetValue(QStringLiteral("backend"), QStringLiteral("postgresql")));
        QVERIFY(ini.SetValue(QStringLiteral("password"), QStringLiteral("s3cret")));
        c = DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"));
        QCOMPARE(c.backend, Backend::PostgreSQL);
        QCOMPARE(c.password, QStringLiteral("s3cret"));
        QCOMPARE(c.port, 5432);
        QCOMPARE(c.database, QStringLiteral("TAMREL"));

        // The shop connection's TLS: prefer unless set, a root certificate
        // named in the shop folder, and a value libpq does not know refused.
        QCOMPARE(c.sslmode, QStringLiteral("prefer"));
        QVERIFY(c.sslrootcert.isEmpty());
        QVERIFY(ShopDb::addConnection(c, QStringLiteral("tls")).connectOptions().contains(QStringLiteral("sslmode=prefer")));
        QVERIFY(ini.SetValue(QStringLiteral("sslmode"), QStringLiteral(" Verify-Full")));
        QVERIFY(ini.SetValue(QStringLiteral("sslrootcert"), QStringLiteral("shop's root.crt")));
        QString error;
        c = DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(c.sslmode, QStringLiteral("verify-full"));
        QCOMPARE(c.sslrootcert, ShopFolder::file(QStringLiteral("shop's root.crt")));
        const QString options = ShopDb::addConnection(c, QStringLiteral("tls")).connectOptions();
        QVERIFY2(options.contains(QStringLiteral("sslmode=verify-full")), qPrintable(options));
        QVERIFY2(options.contains(QStringLiteral("sslrootcert='") + ShopFolder::file(QStringLiteral("shop\\'s root.crt")) + "'"),
                 qPrintable(options));
        QSqlDatabase::removeDatabase(QStringLiteral("tls"));
        QVERIFY(ini.SetValue(QStringLiteral("sslmode"), QStringLiteral("requir")));
        DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        QVERIFY(error.contains(QStringLiteral("sslmode=requir")));
    }

    // A connection that could not be made reads as one sentence of what to
    // check, the driver's words after it on a line of their own.
    void connectFailuresInWords_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("server away")
            << "connection to server at \"10.0.0.5\", port 5432 failed: Connection refused\n\tIs the server running on "
               "that host and accepting TCP/IP connections?"
            << "無法連接商店資料庫: 伺服器沒有回應或網路中斷,請確認伺服器已開機、網路已連接後再試一次.";
        QTest::newRow("password refused")
            << "connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  password authentication failed for user "
               "\"tamrel\""
            << "無法連接商店資料庫: 伺服器拒絕了登入的帳號或密碼,請確認 database.ini 的 user 與 password.";
        QTest::newRow("database missing")
            << "connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  database \"SHOP\" does not exist"
            << "無法連接商店資料庫: 伺服器上沒有這個商店資料庫,請確認 SERVER.INI 的 NETDB.";
        QTest::newRow("no TLS on the server")
            << "connection to server at \"10.0.0.5\", port 5432 failed: server does not support SSL, but SSL was required"
            << "無法連接商店資料庫: 加密連線無法建立,請確認 database.ini 的 sslmode 與 sslrootcert,以及伺服器的憑證.";
    }
    void connectFailuresInWords()
    {
        QFETCH(QString, driver);
        QFETCH(QString, sentence);
        const QStringList lines = ShopDb::connectFailureText(driver, Backend::PostgreSQL).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), sentence);
        QCOMPARE(lines.at(1), QStringLiteral("(詳細: %1)").arg(driver.simplified()));
    }

    void iniKeepsOtherSectionsAndKeys()
    {
        TestShop shop;
        const QString path = ShopFolder::file(QStringLiteral("SERVER.INI"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[OTHER]\r\nA=1\r\n[SQLIP]\r\nNETIP=10.0.0.1\r\nCASHID=02\r\n");
        f.close();
        Cini ini;
        ini.FileName = path;
        ini.ApplicationKey = QStringLiteral("SQLIP");
        QCOMPARE(ini.GetValue(QStringLiteral("netip")), QStringLiteral("10.0.0.1"));
        QVERIFY(!ini.hasValue(QStringLiteral("DBIP")));
        QVERIFY(ini.SetValue(QStringLiteral("DBIP"), QStringLiteral("1.2.3.4")));
        QVERIFY(ini.SetValue(QStringLiteral("CASHID"), QStringLiteral("03")));
        QCOMPARE(ini.GetValue(QStringLiteral("DBIP")), QStringLiteral("1.2.3.4"));
        QCOMPARE(ini.GetValue(QStringLiteral("CASHID")), QStringLiteral("03"));
        ini.ApplicationKey = QStringLiteral("OTHER");
        QCOMPARE(ini.GetValue(QStringLiteral("A")), QStringLiteral("1"));
        ini.ApplicationKey = QStringLiteral("NEW");
        QVERIFY(ini.SetValue(QStringLiteral("X"), QStringLiteral("y")));
        QCOMPARE(ini.GetValue(QStringLiteral("X")), QStringLiteral("y"));
    }

    void registryKeepsOneInstanceAndUnloads()
    {
        TestShop shop;
        Frm_probe::created = 0;
        QVERIFY(WindowRegistry::has(QStringLiteral("Frm_probe")));
        QWidget *w = WindowRegistry::window(QStringLiteral("Frm_probe"));
        QVERIFY(w);
        QCOMPARE(WindowRegistry::window(QStringLiteral("Frm_probe")), w);
        QCOMPARE(Frm_probe::created, 1);

        QWidget opener;
        publicMod::ShowChildForm(&opener, w);
        QVERIFY(!opener.isEnabled());
        publicMod::CloseChildForm(&opener, w);
        QVERIFY(opener.isEnabled());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_probe")));
        WindowRegistry::window(QStringLiteral("Frm_probe"));
        QCOMPARE(Frm_probe::created, 2);
        WindowRegistry::unload(QStringLiteral("Frm_probe"));

        // A window of a later release answers with a message and opens nothing.
        QVERIFY(!publicMod::ShowChildForm(&opener, QStringLiteral("Frm_not_here")));
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(opener.isEnabled());
    }

    void clockCanBeSet()
    {
        Clock::set(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30)));
        QCOMPARE(Clock::todayText(), QStringLiteral("2026-02-28"));
        Clock::advance(60);
        QCOMPARE(Clock::nowText(), QStringLiteral("2026-03-01 00:00:30"));
        QCOMPARE(Clock::timeText(), QStringLiteral("00:00:30"));
        Clock::reset();
        QCOMPARE(Clock::today(), QDate::currentDate());
    }
};

QTEST_MAIN(TestFoundation)
#include "tst_foundation.moc"
