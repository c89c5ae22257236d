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
