// ShopSettings from the one row of 店內參數設定: station printer columns,
// PRINTOK gating, and the defaults written where the loaders meet a null.
#include "TestShop.h"

#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "io/Cini.h"
#include "io/ShopFolder.h"
#include "settings/MailPassword.h"
#include "settings/ShopSettings.h"

#include <QDir>
#include <QtTest>

using namespace MSSQLMod;

// Every test gets its own shop, built in init and dropped in cleanup, so a row changed by one test
// cannot reach the next. ShopSettings and ServerSettings are globals outside the shop, so a test
// sets the ones its result depends on.
class TestShopSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Reads the stored row directly, past ShopSettings, so that a test can tell what was written
    // from what was merely loaded. The name goes into the SQL text because a column name cannot be
    // bound; callers pass fixed names.
    static QVariant column(const QString &name)
    {
        return shopDb().scalar(QStringLiteral("SELECT %1 FROM 店內參數設定").arg(name));
    }
    // There is no WHERE clause, as the table holds one row. A failed QVERIFY here marks the test
    // failed but leaves only this helper, so the calling test runs on.
    static void set(const QString &assignments, const QVariantList &values = {})
    {
        QVERIFY(ExecSql(QStringLiteral("UPDATE 店內參數設定 SET ") + assignments, values));
    }
    // Must run before loadShopSettings, which picks the printer columns by station. The suffix is
    // not derived from the cash id, so both have to be given as a matching pair.
    static void setStation(const QString &cashId, const QString &suffix)
    {
        ServerSettings.CASHID = cashId;
        ServerSettings.StationSuffix = suffix;
    }

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The clock is pinned because the default for a null PRINTDAY is today;
        // nullsGetTheirDefaults expects exactly 2024-05-06.
        Clock::set(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
        // Every receipt kind ticked, and a printer per station.
        set(QStringLiteral("PRINTA = 1, PRINTB = 1, PRINTC = 1, PRINTD = 1, PRINTE = 1, PRINTF = 1, PRINTG = 1, "
                           "PRINTYN = 0, printnum = 1, PRINTCOM = 1, PRINTOK = 1, "
                           "PRINTYNB = 1, printnumB = 3, PRINTCOMB = 4, PRINTOKB = 1, "
                           "PRINTYNC = 1, printnumC = 5, PRINTCOMC = 6, PRINTOKC = 0"));
    }
    void cleanup() { shop.reset(); }

    void stationPicksItsPrinterColumns_data()
    {
        QTest::addColumn<QString>("cashId");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("printYn");
        QTest::addColumn<int>("printNum");
        QTest::addColumn<int>("printCom");
        QTest::addColumn<bool>("kinds");
        // With an empty suffix the values come from PRINTYN 0, printnum 1 and PRINTCOM 1, and
        // PRINTOK 1 lets the seven kinds through.
        QTest::newRow("01 reads the columns without suffix") << "01" << "" << 0 << 1 << 1 << true;
        QTest::newRow("03 reads the B columns") << "03" << "B" << 1 << 3 << 4 << true;
        // The printer values 1, 5 and 6 still load; PRINTOKC 0 silences only the seven receipt
        // kinds.
        QTest::newRow("04 with PRINTOK 0 prints nothing") << "04" << "C" << 1 << 5 << 6 << false;
        // init sets none of the D columns, so this row covers a station that was never configured:
        // its numbers read as 0 and its missing PRINTOK counts as no.
        QTest::newRow("05 with PRINTOK null prints nothing") << "05" << "D" << 0 << 0 << 0 << false;
    }
    void stationPicksItsPrinterColumns()
    {
        QFETCH(QString, cashId);
        QFETCH(QString, suffix);
        QFETCH(int, printYn);
        QFETCH(int, printNum);
        QFETCH(int, printCom);
        QFETCH(bool, kinds);
        setStation(cashId, suffix);
        QVERIFY(loadShopSettings(ShopSettingsLoad::MainWindow));
        QCOMPARE(ShopSettings.PrintYN, printYn);
        QCOMPARE(ShopSettings.PrintNum, printNum);
        QCOMPARE(ShopSettings.PrintCom, printCom);
        // All seven kinds are 1 in the row, so a 0 in the record can only come from the station's
        // PRINTOK.
        const int k = kinds ? 1 : 0;
        for (int v : {ShopSettings.PRINTA, ShopSettings.PRINTB, ShopSettings.PRINTC, ShopSettings.PRINTD,
                      ShopSettings.PRINTE, ShopSettings.PRINTF, ShopSettings.PRINTG})
            QCOMPARE(v, k);
        // The row keeps what it holds.
        QCOMPARE(column(QStringLiteral("PRINTA")).toInt(), 1);
    }

    // Nulls columns of other stations too (PRINTYNA, printnumD) while loading as station 01, to
    // show that one load repairs the printer columns of the whole row.
    void nullsGetTheirDefaults()
    {
        set(QStringLiteral("PRINTYN = NULL, printnum = NULL, PRINTCOM = NULL, PRINTYNA = NULL, printnumD = NULL, "
                           "PRINTOKA = NULL, SALES = NULL, PRINTCT = NULL, PRINTA = NULL, PRINTG = NULL, "
                           "PRINTOUTX = NULL, PRINTDAY = NULL, hourMod = NULL, 書籍長度 = NULL, 會員長度 = NULL, "
                           "店名 = NULL, viplkbk = NULL"));
        setStation(QStringLiteral("01"), QString());
        // Stale values that differ from the expected defaults. A loader that skipped nulls would
        // leave 7, 0 and "old" here, where 1, 1 and an empty name are expected.
        ShopSettings.PRINTCT = 7;
        ShopSettings.hourMod = 0;
        ShopSettings.ShopName = QStringLiteral("old");
        QVERIFY(loadShopSettings(ShopSettingsLoad::MainWindow));

        QCOMPARE(ShopSettings.PrintYN, 0);
        QCOMPARE(ShopSettings.PrintNum, 0);
        QCOMPARE(ShopSettings.PrintCom, 0);
        QCOMPARE(ShopSettings.SALES, 0);
        QCOMPARE(ShopSettings.PRINTCT, 1);
        QCOMPARE(ShopSettings.PRINTA, 0);
        // PRINTB was not nulled, so it keeps its 1: a null in one kind does not clear its
        // neighbours.
        QCOMPARE(ShopSettings.PRINTB, 1);
        QCOMPARE(ShopSettings.PRINTOUTX, qint64(0));
        QCOMPARE(ShopSettings.PRINTDAY, QDate(2024, 5, 6));
        QCOMPARE(ShopSettings.hourMod, 1);
        // The 9 for both code lengths exists in the record only; the last checks of this test show
        // that the columns stay null.
        QCOMPARE(ShopSettings.BkCodeLen, 9);
        QCOMPARE(ShopSettings.VipCodeLen, 9);
        QCOMPARE(ShopSettings.ShopName, QString());
        QCOMPARE(ShopSettings.viplkbk, qint64(0));

        // Written into the row: every station's printer columns, not PRINTOK.
        for (const char *c : {"PRINTYN", "printnum", "PRINTCOM", "PRINTYNA", "printnumD", "SALES", "PRINTA",
                              "PRINTG", "PRINTOUTX"})
            QCOMPARE(column(QString::fromLatin1(c)).toInt(), 0);
        QCOMPARE(column(QStringLiteral("PRINTCT")).toInt(), 1);
        QCOMPARE(column(QStringLiteral("hourMod")).toInt(), 1);
        QCOMPARE(column(QStringLiteral("PRINTDAY")).toString(), QStringLiteral("2024-05-06"));
        QVERIFY(column(QStringLiteral("PRINTOKA")).isNull());
        // The start-of-day defaults are not the loaders' business.
        QVERIFY(column(QStringLiteral("書籍長度")).isNull());
        QVERIFY(column(QStringLiteral("會員長度")).isNull());
    }

    // The main window's load goes first, while the mail fields are still blank, so their staying
    // blank proves that it does not read them. The login load then fills them.
    void theTwoLoadsDifferInTheirColumns()
    {
        set(QStringLiteral("MAILID = ?, MAILPW = ?, MAILSSL = '1', 會員長度 = 6, 書籍長度 = 7, 店名 = ?, "
                           "filegif = 'wood.gif', BKASKHOME = 1, 押金折數 = 80, volumeco = -1, 書名斷行 = 'N', "
                           "PRINTOUTX = 41, PRINTDAY = '2024-05-05'"),
            {QStringLiteral("shop@example.org"), QStringLiteral("pw"), QStringLiteral("好書店")});
        setStation(QStringLiteral("01"), QString());

        QVERIFY(loadShopSettings(ShopSettingsLoad::MainWindow));
        QCOMPARE(ShopSettings.MAILID, QString());
        QCOMPARE(ShopSettings.MAILPW, QString());
        QCOMPARE(ShopSettings.MAILSSL, QString());
        QCOMPARE(ShopSettings.VipCodeLen, 6);
        QCOMPARE(ShopSettings.BkCodeLen, 7);
        QCOMPARE(ShopSettings.ShopName, QStringLiteral("好書店"));
        // The row holds a bare file name; the loader turns it into a full path under the shop
        // folder's back directory.
        QCOMPARE(ShopSettings.filegif, QDir(ShopFolder::path()).filePath(QStringLiteral("back/wood.gif")));
        QCOMPARE(ShopSettings.BKASKHOME, QStringLiteral("1"));
        QCOMPARE(ShopSettings.DepositRate, 80);
        QCOMPARE(ShopSettings.volumeco, qint64(-1));
        QCOMPARE(ShopSettings.BkNameWrap, QStringLiteral("N"));
        QCOMPARE(ShopSettings.PRINTOUTX, qint64(41));
        QCOMPARE(ShopSettings.PRINTDAY, QDate(2024, 5, 5));

        set(QStringLiteral("會員長度 = 4"));
        QVERIFY(loadShopSettings(ShopSettingsLoad::Login));
        QCOMPARE(ShopSettings.MAILID, QStringLiteral("shop@example.org"));
        QCOMPARE(ShopSettings.MAILPW, QStringLiteral("pw"));
        QCOMPARE(ShopSettings.MAILSSL, QStringLiteral("1"));
        QCOMPARE(ShopSettings.VipCodeLen, 6);  // only the main window's load reads it
    }

    // The e-mail password is kept sealed under the station's key: a clear one
    // left by an older version is sealed at the login, and a seal made with
    // another key opens to nothing rather than to garbage.
    void mailPasswordIsKeptSealed()
    {
        set(QStringLiteral("MAILPW = ?"), {QStringLiteral("old clear")});
        // One login load does two things: it hands the clear text to the record and replaces the
        // column's content with the seal.
        QVERIFY(loadShopSettings(ShopSettingsLoad::Login));
        QCOMPARE(ShopSettings.MAILPW, QStringLiteral("old clear"));
        const QString stored = column(QStringLiteral("MAILPW")).toString();
        QVERIFY(stored.startsWith(MailPassword::kPrefix));
        QVERIFY(!stored.contains(QStringLiteral("old clear")));
        // The second load has to recognise the seal and open it. Sealing it again would change the
        // column, which the next check would catch.
        QVERIFY(loadShopSettings(ShopSettingsLoad::Login));
        QCOMPARE(column(QStringLiteral("MAILPW")).toString(), stored);  // sealed once
        QCOMPARE(ShopSettings.MAILPW, QStringLiteral("old clear"));

        const std::optional<QString> twice = MailPassword::seal(QStringLiteral("old clear"));
        QVERIFY(twice && *twice != stored);  // a fresh nonce each time
        // Empty text stays empty in both directions. That differs from nullopt, which is the
        // answer when a seal cannot be opened.
        QCOMPARE(MailPassword::seal(QString()), std::optional<QString>(QString()));
        QCOMPARE(MailPassword::open(QString()), std::optional<QString>(QString()));

        // Another station's key.
        Cini ini;
        ini.FileName = ShopFolder::file(QStringLiteral("station.ini"));
        ini.ApplicationKey = QStringLiteral("mail");
        QVERIFY(ini.SetValue(QStringLiteral("key"), QString(64, QLatin1Char('7'))));
        QCOMPARE(MailPassword::open(stored), std::nullopt);
        // A seal that does not open leaves the load successful and the password empty, so the
        // other settings remain usable.
        QVERIFY(loadShopSettings(ShopSettingsLoad::Login));
        QCOMPARE(ShopSettings.MAILPW, QString());
        QCOMPARE(MailPassword::open(MailPassword::kPrefix + QStringLiteral("bm90IGEgYm94")), std::nullopt);
    }

    // With no row the load returns false before touching the record, so values already in memory
    // survive.
    void noRowLeavesTheRecordAlone()
    {
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 店內參數設定")));
        ShopSettings.ShopName = QStringLiteral("kept");
        QVERIFY(!loadShopSettings(ShopSettingsLoad::Login));
        QCOMPARE(ShopSettings.ShopName, QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestShopSettings)
#include "tstdb_shopsettings.moc"
