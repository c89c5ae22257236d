// The station's scratch tables (its cart, the cumulative due dates, the
// return snapshot): on SQLite they live in a database file of their own that
// is never synced, so a scan waits for no disk; a damaged or lost scratch file
// is made anew at start, and an old shop's copies in its own file go. On
// PostgreSQL they stay with the rest.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "counter/CounterCart.h"
#include "db/Schema.h"
#include "db/ShopDb.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {
QStringList scratchTableNames()
{
    QStringList names;
    for (const TableDef &t : Schema::tables())
        if (t.scratch)
            names << t.name;
    return names;
}

QStringList tablesIn(const QString &schema)
{
    QStringList names;
    QSqlQuery q(shopDb().connection());
    if (q.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(schema)))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

QString scratchFile() { return shopDb().config().sqliteFile + QStringLiteral(".scratch"); }

bool reopen(QString *why)
{
    const DbConfig c = shopDb().config();
    shopDb().close();
    return shopDb().open(c, why) && shopDb().ensureSchema(why);
}

void addCartLine(const QString &code)
{
    ShopRows::exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名) VALUES ('C1', ?, '書')").arg(CounterCart::table()),
                   {code});
}
}  // namespace

class TestScratch : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    // Every station's copy of each per-station table is a scratch table.
    void perStationTablesAreScratch()
    {
        const QStringList names = scratchTableNames();
        for (const char *base : {"外租內閱暫存", "累加暫存", "刷書預表"})
            for (const QString &suffix : Schema::stationSuffixes())
                QVERIFY2(names.contains(QString::fromUtf8(base) + suffix), qPrintable(QString::fromUtf8(base) + suffix));
        QVERIFY(!names.contains(QStringLiteral("外租內閱")));
        QVERIFY(!names.contains(QStringLiteral("租還會員記錄")));  // the visit log is a real record
    }

    void scratchTablesLiveApart()
    {
        if (TestShop::backend() != Backend::SQLite) {
            // The server keeps them with the rest, and the cart works as before.
            const QStringList all = shopDb().connection().tables();
            for (const QString &name : scratchTableNames())
                QVERIFY2(all.contains(name, Qt::CaseInsensitive), qPrintable(name));
        } else {
            const QStringList scratch = tablesIn(QStringLiteral("scratch"));
            const QStringList main = tablesIn(QStringLiteral("main"));
            for (const QString &name : scratchTableNames()) {
                QVERIFY2(scratch.contains(name), qPrintable(name));
                QVERIFY2(!main.contains(name), qPrintable(name));
            }
            QVERIFY(main.contains(QStringLiteral("外租內閱")) && !scratch.contains(QStringLiteral("外租內閱")));
            // Commits to the scratch file wait for no sync; the shop's own stay synced.
            QCOMPARE(ShopRows::value(QStringLiteral("PRAGMA scratch.synchronous")).toInt(), 0);
            QCOMPARE(ShopRows::value(QStringLiteral("PRAGMA main.synchronous")).toInt(), 2);
            QVERIFY(QFile::exists(scratchFile()));
        }
        addCartLine(QStringLiteral("B1"));
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table()), 1);
        QVERIFY(CounterCart::clear());
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table()), 0);
    }

    // A scratch file torn by a crash of the machine, or lost: the station
    // starts with an empty cart; the shop's own rows are untouched.
    void damagedOrLostScratchIsMadeAnew_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: the file removed
        QTest::newRow("garbage") << QByteArray(8192, 'x');
        QTest::newRow("a torn header") << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\xff');
        QTest::newRow("lost") << QByteArray();
    }
    void damagedOrLostScratchIsMadeAnew()
    {
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the scratch file is SQLite's");
        QFETCH(QByteArray, content);
        addCartLine(QStringLiteral("B1"));
        ShopRows::exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('C1', '王')"));
        const DbConfig c = shopDb().config();
        shopDb().close();
        for (const char *end : {"-wal", "-shm"})
            QFile::remove(scratchFile() + QString::fromLatin1(end));
        if (content.isEmpty()) {
            QVERIFY(QFile::remove(c.sqliteFile + QStringLiteral(".scratch")));
        } else {
            QFile f(c.sqliteFile + QStringLiteral(".scratch"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        QString why;
        QVERIFY2(shopDb().open(c, &why), qPrintable(why));
        // Usable before the schema check runs, and after it.
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table()), 0);
        QVERIFY2(shopDb().ensureSchema(&why), qPrintable(why));
        for (const QString &name : scratchTableNames())
            QVERIFY2(tablesIn(QStringLiteral("scratch")).contains(name), qPrintable(name));
        addCartLine(QStringLiteral("B2"));
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table()), 1);
        QCOMPARE(ShopRows::value(QStringLiteral("SELECT 姓名 FROM 客戶資料 WHERE 卡號 = 'C1'")).toString(),
                 QStringLiteral("王"));
        QCOMPARE(ShopRows::value(QStringLiteral("PRAGMA scratch.synchronous")).toInt(), 0);
    }

    // A shop made by an earlier build keeps the cart in its own file: the
    // start moves it to the scratch file, rows (a cart in progress) and all,
    // with every column of this build.
    void anOldShopsCartLeavesItsFile()
    {
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the scratch file is SQLite's");
        const DbConfig c = shopDb().config();
        shopDb().close();
        QFile::remove(c.sqliteFile + QStringLiteral(".scratch"));
        {
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old-build"));
            old.setDatabaseName(c.sqliteFile);
            QVERIFY(old.open());
            QSqlQuery q(old);
            QVERIFY2(q.exec(QStringLiteral("CREATE TABLE 外租內閱暫存 (rid INTEGER PRIMARY KEY AUTOINCREMENT, 卡號 TEXT)")),
                     qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO 外租內閱暫存 (卡號) VALUES ('OLD')")));
            old.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old-build"));
        QString why;
        QVERIFY2(shopDb().open(c, &why) && shopDb().ensureSchema(&why), qPrintable(why));
        QVERIFY(!tablesIn(QStringLiteral("main")).contains(QStringLiteral("外租內閱暫存")));
        QVERIFY(tablesIn(QStringLiteral("scratch")).contains(QStringLiteral("外租內閱暫存")));
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存 WHERE 卡號 = 'OLD'")), 1);
        addCartLine(QStringLiteral("B1"));
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存 WHERE 國際書碼 = 'B1'")), 1);
        // A second start finds it all in place.
        QVERIFY2(reopen(&why), qPrintable(why));
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存")), 2);
        QVERIFY(!tablesIn(QStringLiteral("main")).contains(QStringLiteral("外租內閱暫存")));
    }
};

QTEST_MAIN(TestScratch)
#include "tstdb_scratch.moc"
