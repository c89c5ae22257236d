// The schema version and its upgrade steps: a shop database made by the build
// that kept amounts as REAL (and no version) upgrades in place with every value,
// row id and index kept; a failed step leaves it as it was and says so; a new
// database starts at the latest version.
#include "TestShop.h"

#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/SchemaUpgrades.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QThread>
#include <QtTest>

namespace {

QVariant scalar(const QString &sql, const QVariantList &params = {})
{
    QString error;
    const QVariant v = shopDb().scalar(sql, params, &error);
    if (!error.isEmpty())
        qFatal("%s: %s", qPrintable(sql), qPrintable(error));
    return v;
}

void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = shopDb().exec(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

bool listed(const QList<QPair<QString, QStringList>> &tables, const QString &table, const QString &column)
{
    for (const auto &[t, columns] : tables)
        if (t == table && columns.contains(column))
            return true;
    return false;
}

// A column an earlier build of this version kept in whole units.
bool wholeBefore(int version, const QString &table, const QString &column)
{
    return (version < 2 && listed(SchemaUpgrades::wholeColumnsOfVersion1(), table, column))
           || (version < 4 && listed(SchemaUpgrades::wholeColumnsOfVersion3(), table, column));
}

// The tables as an earlier build created them, the indexes named
// ix_<table>_<n>. Version 0, the build before versions: amounts as REAL
// (DOUBLE PRECISION on PostgreSQL) with their defaults in 元, no version
// table. Up to version 1: the books' 集數 and 定價 whole numbers; up to
// version 3 the member balances and their logs.
void createPreviousSchema(int version = 0)
{
    const Dialect &d = shopDb().dialect();
    const QString real = TestShop::backend() == Backend::SQLite ? QStringLiteral("REAL")
                                                                : QStringLiteral("DOUBLE PRECISION");
    for (const TableDef &t : Schema::tables()) {
        if (t.name == QStringLiteral("資料庫版本") && version == 0)
            continue;
        QStringList cols{d.rowIdColumnDdl()};
        for (const Column &c : t.columns) {
            if (wholeBefore(version, t.name, c.name)) {
                cols << c.name + QLatin1Char(' ') + d.columnType(ColType::Int) + QStringLiteral(" DEFAULT ")
                        + QString::number(c.defaultValue.toLongLong() / 100);
                continue;
            }
            if (c.type != ColType::Money || version > 0) {
                cols << d.columnDdl(c);
                continue;
            }
            QString ddl = c.name + QLatin1Char(' ') + real;
            if (!c.defaultValue.isNull())
                ddl += QStringLiteral(" DEFAULT ") + Money::fromHundredths(c.defaultValue.toLongLong()).text();
            cols << ddl;
        }
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", "))));
        for (const Column &c : t.columns)
            if (c.type == ColType::Identity)
                for (const QString &stmt : d.identitySupport(t.name, c.name))
                    exec(stmt);
        int n = 0;
        for (const IndexDef &ix : t.indexes)
            if (ix.where.isEmpty() && !ix.expression)  // the previous build had no partial or expression indexes
                exec(QStringLiteral("CREATE INDEX ix_%1_%2 ON %1 (%3)")
                         .arg(t.name)
                         .arg(++n)
                         .arg(ix.columns.join(QStringLiteral(", "))));
    }
    if (version > 0)
        exec(QStringLiteral("INSERT INTO 資料庫版本 (版本) VALUES (?)"), {version});
}

qint64 indexCount(const QString &table)
{
    const QString sql = TestShop::backend() == Backend::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?")
        : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE tablename = LOWER(?)");
    return scalar(sql, {table}).toLongLong();
}

// One column of the rows, in row-id order, each value as stored ("null" for null).
QStringList column(const QString &table, const QString &name)
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, %1 FROM %2 ORDER BY rid").arg(name, table));
    for (const QVariantList &row : rs.rows())
        out << (row.at(0).isNull() ? QStringLiteral("null") : row.at(0).toString());
    return out;
}

}  // namespace

class TestSchemaUpgrades : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    DbConfig config;

    // The test database is made in init(), so that a backend that is not
    // there skips the whole test instead of only this helper.
    void openBareDatabase()
    {
        QString why;
        QVERIFY2(shopDb().open(config, &why), qPrintable(why));
        // A PostgreSQL test database comes with this build's tables: start bare.
        for (const QString &t : shopDb().connection().tables(QSql::Tables))
            if (!t.startsWith(QStringLiteral("sqlite_")))
                exec(QStringLiteral("DROP TABLE ") + t);
    }

    // A database of the build before versions holding the amounts 12.5, 0.62
    // and 3.3, and a book of volume 3 at 120.
    void openPreviousBuildsDatabase()
    {
        openBareDatabase();
        if (QTest::currentTestFailed())
            return;
        createPreviousSchema();
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 集數, 定價) VALUES ('978', 3, 120)"));

        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 內閱, 外租, 逾期, 書低價, 本數) "
                            "VALUES ('點數', '漫畫', 12.5, 0.62, 3.3, NULL, 5)"));
        for (const char *code : {"B1", "B2", "B3"})
            exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況, 租金, 回饋金, 扣金, 餘點) "
                                "VALUES ('C1', ?, '已租', 12.5, 0.62, 3.3, 70)"),
                 {QString::fromLatin1(code)});
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況) VALUES ('C1', 'B4', '已租'), ('C1', 'B5', '已租')"));
        // Row ids are not reused: with the last row gone the next one still comes after it.
        exec(QStringLiteral("DELETE FROM 外租內閱 WHERE 國際書碼 IN ('B2', 'B5')"));
        exec(QStringLiteral("INSERT INTO 續租記錄 (卡號, 點數, 扣點, 餘點, 租金) VALUES ('C1', 100, 12.5, 87.5, 0)"));
        exec(QStringLiteral("INSERT INTO 外租內閱暫存B (卡號, 租金, 定價) VALUES ('C1', 0.62, 3.3)"));
        exec(QStringLiteral("INSERT INTO 刷書預表 (卡號, 逾期金) VALUES ('C1', -3.3)"));
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        QString why;
        bool skip = false;
        config = TestShop::freshConfig(shop->folder(), &why, &skip);
        if (!why.isEmpty()) {
            if (skip)
                QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
    }
    void cleanup()
    {
        shopDb().close();
        TestShop::dropDatabase(config);
        config = DbConfig();
        shop.reset();
    }

    void aPreviousBuildsDatabaseUpgradesInPlace()
    {
        openPreviousBuildsDatabase();
        const QStringList rowIds = column(QStringLiteral("外租內閱"), QStringLiteral("rid"));
        const qint64 indexes = indexCount(QStringLiteral("外租內閱"));
        QVERIFY(indexes >= 4);

        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        bool fresh = true;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), SchemaUpgrades::latestVersion());
        QVERIFY(!fresh);

        // Amounts in whole hundredths: 12.5 is 1250, 0.62 is 62, 3.3 is 330.
        QCOMPARE(scalar(QStringLiteral("SELECT 內閱 FROM 租書設定")).toLongLong(), 1250);
        QCOMPARE(scalar(QStringLiteral("SELECT 外租 FROM 租書設定")).toLongLong(), 62);
        QCOMPARE(scalar(QStringLiteral("SELECT 逾期 FROM 租書設定")).toLongLong(), 330);
        QVERIFY(scalar(QStringLiteral("SELECT 書低價 FROM 租書設定")).isNull());
        QCOMPARE(scalar(QStringLiteral("SELECT 本數 FROM 租書設定")).toLongLong(), 5);
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("租金")), QStringList({"1250", "1250", "0"}));
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("回饋金")), QStringList({"62", "62", "0"}));
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("扣金")), QStringList({"330", "330", "0"}));
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("餘點")), QStringList({"7000", "7000", "0"}));
        QCOMPARE(column(QStringLiteral("續租記錄"), QStringLiteral("扣點")), QStringList({"1250"}));
        QCOMPARE(column(QStringLiteral("續租記錄"), QStringLiteral("餘點")), QStringList({"8750"}));
        QCOMPARE(column(QStringLiteral("外租內閱暫存B"), QStringLiteral("定價")), QStringList({"330"}));
        QCOMPARE(column(QStringLiteral("刷書預表"), QStringLiteral("逾期金")), QStringList({"-330"}));
        QCOMPARE(column(QStringLiteral("店內書籍"), QStringLiteral("集數")), QStringList({"300"}));
        QCOMPARE(column(QStringLiteral("店內書籍"), QStringLiteral("定價")), QStringList({"12000"}));
        // Read as amounts.
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 租書設定"));
        QCOMPARE(rs.money(QStringLiteral("外租")).text(), QStringLiteral("0.62"));
        QCOMPARE(rs.money(QStringLiteral("逾期")).text(), QStringLiteral("3.3"));

        // Rows, row ids and indexes kept; the row-id counter goes on after the deleted row.
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("rid")), rowIds);
        // (The indexes the previous build lacked are made besides.)
        qint64 added = 0;
        for (const IndexDef &ix : Schema::table(QStringLiteral("外租內閱"))->indexes)
            added += ix.where.isEmpty() && !ix.expression ? 0 : 1;
        QCOMPARE(indexCount(QStringLiteral("外租內閱")), indexes + added);
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況) VALUES ('C1', 'B6', '已租')"));
        QCOMPARE(scalar(QStringLiteral("SELECT rid FROM 外租內閱 WHERE 國際書碼 = 'B6'")).toLongLong(), 6);
        // The defaults are hundredths too; a new amount keeps its cents.
        QCOMPARE(scalar(QStringLiteral("SELECT 租金 FROM 外租內閱 WHERE 國際書碼 = 'B6'")).toLongLong(), 0);
        exec(QStringLiteral("UPDATE 外租內閱 SET 租金 = ? WHERE 國際書碼 = 'B6'"), {Money::fromHundredths(1).toColumn()});
        QCOMPARE(scalar(QStringLiteral("SELECT 租金 FROM 外租內閱 WHERE 國際書碼 = 'B6'")).toLongLong(), 1);

        // Opening it again changes nothing more.
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT 內閱 FROM 租書設定")).toLongLong(), 1250);
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("租金")), QStringList({"1250", "1250", "0", "1"}));
    }

    // A database of version 1: the books' volumes and list prices were whole
    // numbers and become hundredths, so a fraction typed later is kept.
    void volumesAndPricesOfVersion1BecomeHundredths()
    {
        openBareDatabase();
        if (QTest::currentTestFailed())
            return;
        createPreviousSchema(1);
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 集數, 定價, 進價金額, 庫存) VALUES ('978', 3, 120, 72, 2), "
                            "('979', NULL, NULL, 0, 1)"));
        for (const char *table : {"進書", "退書"})
            exec(QStringLiteral("INSERT INTO %1 (國際書碼, 集數, 定價, 數量, 單價, 合計) VALUES ('978', 3, 120, 2, 72, 144)")
                     .arg(QString::fromUtf8(table)));
        // Money columns of version 1 are left alone.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況, 租金) VALUES ('C1', '978', '已租', 1250)"));
        const qint64 indexes = indexCount(QStringLiteral("店內書籍"));

        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        bool fresh = true;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), SchemaUpgrades::latestVersion());
        QCOMPARE(column(QStringLiteral("店內書籍"), QStringLiteral("集數")), QStringList({"300", "null"}));
        QCOMPARE(column(QStringLiteral("店內書籍"), QStringLiteral("定價")), QStringList({"12000", "null"}));
        QCOMPARE(column(QStringLiteral("店內書籍"), QStringLiteral("進價金額")), QStringList({"72", "0"}));
        QCOMPARE(column(QStringLiteral("店內書籍"), QStringLiteral("庫存")), QStringList({"2", "1"}));
        QCOMPARE(indexCount(QStringLiteral("店內書籍")), indexes);
        for (const char *table : {"進書", "退書"}) {
            const QString t = QString::fromUtf8(table);
            QCOMPARE(column(t, QStringLiteral("集數")), QStringList({"300"}));
            QCOMPARE(column(t, QStringLiteral("定價")), QStringList({"12000"}));
            QCOMPARE(column(t, QStringLiteral("合計")), QStringList({"144"}));
        }
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("租金")), QStringList({"1250"}));

        // A new book defaults to 0 and keeps a half volume.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼) VALUES ('980')"));
        exec(QStringLiteral("UPDATE 店內書籍 SET 定價 = ? WHERE 國際書碼 = '979'"), {Money::fromHundredths(9950).toColumn()});
        QCOMPARE(column(QStringLiteral("店內書籍"), QStringLiteral("集數")), QStringList({"300", "null", "0"}));
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = '979'"));
        QCOMPARE(rs.money(QStringLiteral("定價")).text(), QStringLiteral("99.5"));
        // Sorted as numbers.
        QCOMPARE(scalar(QStringLiteral("SELECT 國際書碼 FROM 店內書籍 ORDER BY 定價 DESC") + shopDb().dialect().limit(1))
                     .toString(),
                 QStringLiteral("978"));
    }

    // A database of version 3: the member balances and their logs were whole
    // units; after the step they read the same amounts and keep a fraction.
    void balancesOfVersion3BecomeHundredths()
    {
        openBareDatabase();
        if (QTest::currentTestFailed())
            return;
        createPreviousSchema(3);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 押金, 回饋金, 租欠金額, 消費金額, 租書次數) "
                            "VALUES ('V1', '點數', 500, 20, 35, 1200, 7), ('V2', '零租', NULL, 0, -4, 0, 0)"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) VALUES ('V1', 88, 90)"));
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 正卡點數) VALUES (1, 'S1', 88)"));
        exec(QStringLiteral("INSERT INTO 點數異動記錄 (卡號, 原點數, 異點數) VALUES ('V1', 10, 30)"));
        exec(QStringLiteral("INSERT INTO 租欠異動記錄 (卡號, 原租欠, 異租欠) VALUES ('V1', 30, 35)"));
        exec(QStringLiteral("INSERT INTO 押金記錄 (卡號, 押金) VALUES ('V1', 500)"));
        exec(QStringLiteral("INSERT INTO 租欠還金 (卡號, 原欠, 清還) VALUES ('V1', 40, 5)"));
        const qint64 indexes = indexCount(QStringLiteral("客戶資料"));

        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        bool fresh = true;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), SchemaUpgrades::latestVersion());
        Recordset m = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 ORDER BY 卡號"));
        QCOMPARE(m.money(QStringLiteral("押金")).text(), QStringLiteral("500"));
        QCOMPARE(m.money(QStringLiteral("回饋金")).text(), QStringLiteral("20"));
        QCOMPARE(m.money(QStringLiteral("租欠金額")).text(), QStringLiteral("35"));
        QCOMPARE(m.money(QStringLiteral("消費金額")).text(), QStringLiteral("1200"));
        QCOMPARE(m.integer(QStringLiteral("租書次數")), 7);   // a count stays a count
        m.MoveNext();
        QVERIFY(m.isNull(QStringLiteral("押金")));
        QCOMPARE(m.money(QStringLiteral("租欠金額")).text(), QStringLiteral("-4"));
        QCOMPARE(column(QStringLiteral("點數會員"), QStringLiteral("點數")), QStringList({"8800"}));
        QCOMPARE(column(QStringLiteral("點數會員"), QStringLiteral("折數")), QStringList({"90"}));
        QCOMPARE(column(QStringLiteral("會員副卡"), QStringLiteral("正卡點數")), QStringList({"8800"}));
        QCOMPARE(column(QStringLiteral("點數異動記錄"), QStringLiteral("異點數")), QStringList({"3000"}));
        QCOMPARE(column(QStringLiteral("租欠異動記錄"), QStringLiteral("原租欠")), QStringList({"3000"}));
        QCOMPARE(column(QStringLiteral("押金記錄"), QStringLiteral("押金")), QStringList({"50000"}));
        QCOMPARE(column(QStringLiteral("租欠還金"), QStringLiteral("清還")), QStringList({"500"}));
        qint64 added = 0;   // the expression indexes the earlier schema was made without
        for (const IndexDef &ix : Schema::table(QStringLiteral("客戶資料"))->indexes)
            added += ix.where.isEmpty() && !ix.expression ? 0 : 1;
        QCOMPARE(indexCount(QStringLiteral("客戶資料")), indexes + added);

        // A new member starts at 0; a rent of 7.5 points takes 7.5.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號) VALUES ('V3')"));
        QCOMPARE(scalar(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'V3'")).toLongLong(), 0);
        exec(QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - ? WHERE 卡號 = 'V1'"), {Money::fromHundredths(750).toColumn()});
        Recordset p = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 點數會員"));
        QCOMPARE(p.money(QStringLiteral("點數")).text(), QStringLiteral("80.5"));

        // Opening it again changes nothing more.
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QCOMPARE(column(QStringLiteral("押金記錄"), QStringLiteral("押金")), QStringList({"50000"}));
    }

    void timedReadingTimesOfVersion4BecomeDateTimes()
    {
        openBareDatabase();
        if (QTest::currentTestFailed())
            return;
        createPreviousSchema(4);
        // The reading log as the build of version 4 made it: times of day,
        // token and minutes as text.
        exec(QStringLiteral("DROP TABLE 計時記錄"));
        exec(QStringLiteral("CREATE TABLE 計時記錄 (%1, 員工 TEXT, 日期 TEXT, 卡號 TEXT, 類別 TEXT, 牌號 TEXT, 開始 TEXT, "
                            "結束 TEXT, 時分 TEXT, 元 %2 DEFAULT 0, 備註 TEXT, 付款卡號 TEXT, 付款方式 %2)")
                 .arg(shopDb().dialect().rowIdColumnDdl(), shopDb().dialect().columnType(ColType::Int)));
        exec(QStringLiteral("CREATE INDEX ix_計時記錄_1 ON 計時記錄 (卡號)"));
        exec(QStringLiteral("INSERT INTO 計時記錄 (日期, 類別, 牌號, 開始, 結束, 時分, 元) VALUES "
                            "('2024-03-07', '計時', '12', '03-07-2024 14:05:09', '14:50:00', '45', 38), "
                            "('2024-03-08', '包時', '3', '2024-03-08 10:00:00', '2024-03-08 12:00:00', '2', 100), "
                            "('2024-03-09', '包廂', ' 7 ', '03-09-2024 09:00:00', '03-09-2024 09:30:00', '?', 0)"));
        exec(QStringLiteral("INSERT INTO 計時動作 (牌號, 動作, 開始, 結束) VALUES (1, 1, '03-10-2024 08:00:00', "
                            "'03-10-2024 10:00:00')"));

        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QCOMPARE(column(QStringLiteral("計時記錄"), QStringLiteral("開始")),
                 QStringList({"2024-03-07 14:05:09", "2024-03-08 10:00:00", "2024-03-09 09:00:00"}));
        QCOMPARE(column(QStringLiteral("計時記錄"), QStringLiteral("結束")),
                 QStringList({"2024-03-07 14:50:00", "2024-03-08 12:00:00", "2024-03-09 09:30:00"}));
        QCOMPARE(column(QStringLiteral("計時記錄"), QStringLiteral("時分")), QStringList({"45", "2", "null"}));
        QCOMPARE(column(QStringLiteral("計時記錄"), QStringLiteral("牌號")), QStringList({"12", "3", "7"}));
        QCOMPARE(scalar(QStringLiteral("SELECT SUM(時分) FROM 計時記錄")).toLongLong(), 47);
        QCOMPARE(scalar(QStringLiteral("SELECT 開始 FROM 計時動作 WHERE 牌號 = 1")).toString(),
                 QStringLiteral("2024-03-10 08:00:00"));
        QCOMPARE(scalar(QStringLiteral("SELECT 結束 FROM 計時動作 WHERE 牌號 = 1")).toString(),
                 QStringLiteral("2024-03-10 10:00:00"));
        const QString type = TestShop::backend() == Backend::SQLite
            ? QStringLiteral("SELECT type FROM pragma_table_info('計時記錄') WHERE name = ?")
            : QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema = current_schema() "
                             "AND table_name = '計時記錄' AND column_name = ?");
        for (const char *name : {"牌號", "時分"})
            QVERIFY(scalar(type, {QString::fromUtf8(name)}).toString().contains(QLatin1String("int"), Qt::CaseInsensitive));
        QVERIFY(indexCount(QStringLiteral("計時記錄")) >= qint64(Schema::table(QStringLiteral("計時記錄"))->indexes.size()));
    }

    void aFailedStepLeavesTheDatabaseAsItWas()
    {
        openPreviousBuildsDatabase();
        const qint64 indexes = indexCount(QStringLiteral("外租內閱"));
        const QList<SchemaUpgrades::Step> failing{
            {1, QStringLiteral("金額欄改存整數(分)"), [](ShopDb &db, QString *error) {
                 // The conversion itself goes through; what follows it in the step fails.
                 if (!SchemaUpgrades::moneyInHundredths(db, error))
                     return false;
                 const SqlResult r = db.exec(QStringLiteral("UPDATE 外租內閱 SET no_such_column = 1"));
                 *error = r.error;
                 return r.ok;
             }}};
        QString error;
        QVERIFY(!SchemaUpgrades::upgrade(shopDb(), failing, &error));
        QVERIFY2(error.startsWith(QStringLiteral("資料庫升級到第1版(金額欄改存整數(分))失敗: ")), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("no_such_column")));

        // Nothing changed: the amounts are the old numbers, no version was kept.
        QCOMPARE(scalar(QStringLiteral("SELECT 內閱 FROM 租書設定")).toDouble(), 12.5);
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("回饋金")), QStringList({"0.62", "0.62", "0"}));
        QVERIFY(!shopDb().connection().tables(QSql::Tables).contains(QStringLiteral("資料庫版本")));
        QCOMPARE(indexCount(QStringLiteral("外租內閱")), indexes);

        // The real step afterwards still does the whole work.
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT 內閱 FROM 租書設定")).toLongLong(), 1250);
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("回饋金")), QStringList({"62", "62", "0"}));
    }

    void aNewDatabaseStartsAtTheLatestVersion()
    {
        TAMREL_OPEN_SHOP(*shop);
        QString error;
        bool fresh = true;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), SchemaUpgrades::latestVersion());
        QVERIFY(!fresh);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 資料庫版本")).toLongLong(), 1);
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 資料庫版本")).toLongLong(), 1);
    }

    // Stations started at once on a new, empty shop database each make sure
    // of the schema: one makes it, the others wait and find it made; every
    // one starts, and the database holds one version row.
    void firstStartsAtOnceOnAnEmptyDatabase()
    {
        DbConfig empty;
        empty.backend = TestShop::backend();
        if (empty.backend == Backend::SQLite) {
            empty.sqliteFile = shop->folder() + QStringLiteral("/EMPTY.db");
        } else {
            QString why;
            bool skip = false;
            if (!TestShop::pgServer(&empty, &why, &skip)) {
                if (skip)
                    QSKIP(qPrintable(why));
                QFAIL(qPrintable(why));
            }
            empty.database = QStringLiteral("tamrel_empty_%1").arg(QCoreApplication::applicationPid());
            const QString e = TestShop::adminExec(empty, {QStringLiteral("DROP DATABASE IF EXISTS ") + empty.database,
                                                          QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                                                              .arg(empty.database)});
            QVERIFY2(e.isEmpty(), qPrintable(e));
        }
        constexpr int kStations = 3;
        QStringList errors(kStations);
        QSemaphore ready, go;
        QList<QThread *> stations;
        for (int i = 0; i < kStations; ++i) {
            stations << QThread::create([&, i] {
                ShopDb::ThreadConnection own(empty);
                ready.release();
                go.acquire();
                QString error = own.error();
                if (error.isEmpty() && !shopDb().ensureSchema(&error) && error.isEmpty())
                    error = QStringLiteral("failed without a reason");
                errors[i] = error;
            });
            stations.last()->start();
        }
        ready.acquire(kStations);
        go.release(kStations);
        for (QThread *t : stations) {
            t->wait();
            delete t;
        }
        for (const QString &e : std::as_const(errors))
            QVERIFY2(e.isEmpty(), qPrintable(e));
        QVERIFY2(shopDb().open(empty), "the database made at once does not open");
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 資料庫版本")).toLongLong(), 1);
        bool fresh = true;
        QString error;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), SchemaUpgrades::latestVersion());
        shopDb().close();
        TestShop::dropDatabase(empty);
    }

    // A database a newer build has upgraded is refused, not written with this
    // build's reading of its columns.
    void aNewerDatabaseIsRefused()
    {
        TAMREL_OPEN_SHOP(*shop);
        const int newer = SchemaUpgrades::latestVersion() + 1;
        exec(QStringLiteral("UPDATE 資料庫版本 SET 版本 = ?"), {newer});
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況, 租金) VALUES ('C1', 'B1', '已租', 1250)"));
        QString error;
        QVERIFY(!shopDb().ensureSchema(&error));
        QCOMPARE(error, QStringLiteral("資料庫為較新版本(第%1版),本程式只能使用到第%2版;請先更新程式!!")
                            .arg(newer)
                            .arg(SchemaUpgrades::latestVersion()));
        bool fresh = true;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), newer);
        QCOMPARE(scalar(QStringLiteral("SELECT 租金 FROM 外租內閱")).toLongLong(), 1250);
    }

    // Exact halves of a hundredth go to the even hundredth on both backends.
    void halvesOfAHundredthGoToTheEvenOne()
    {
        openPreviousBuildsDatabase();
        exec(QStringLiteral("DELETE FROM 外租內閱"));
        for (const char *v : {"0.625", "0.375", "-0.625", "1.005"})
            exec(QStringLiteral("INSERT INTO 外租內閱 (國際書碼, 租金) VALUES ('%1', %1)").arg(QString::fromLatin1(v)));
        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        // 0.625 and 0.375 are exact in binary; the REAL 1.005 is a hair below its half.
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("租金")), QStringList({"62", "38", "-62", "100"}));
    }

    // A database of version 5 kept a pre-order's deposit only on the order:
    // each open order's deposit becomes one row dated and staffed as the
    // order (the table made by the step); an order handed over gets none.
    void openPreOrderDepositsOfVersion5BecomeRows()
    {
        openBareDatabase();
        if (QTest::currentTestFailed())
            return;
        createPreviousSchema(5);
        exec(QStringLiteral("DROP TABLE 預購訂金記錄"));
        exec(QStringLiteral("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 取書) VALUES "
                            "('小美', '2026-05-12 10:00:00', 'V1', 80, 320, 240, '全套', 'N'), "
                            "('阿強', '2026-05-13 11:00:00', 'V2', 300, 300, 0, '畫冊', 'Y'), "
                            "('阿強', '2026-05-14 12:00:00', 'V2', 50, 100, 50, '月曆', 'N')"));
        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        bool fresh = true;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), SchemaUpgrades::latestVersion());
        const Recordset rows = MSSQLMod::OpenSqlRs(QStringLiteral(
            "SELECT d.員工, d.日期, d.卡號, d.金額, o.名稱 FROM 預購訂金記錄 d JOIN 預購記錄 o ON o.rid = d.預購 ORDER BY d.rid"));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QStringList seen;
        for (const QVariantList &r : rows.rows())
            seen << QStringList{r.at(0).toString(), StoredDate::dateTime(r.at(1)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                r.at(2).toString(), r.at(3).toString(), r.at(4).toString()}
                        .join(QLatin1Char('|'));
        QCOMPARE(seen, (QStringList{QStringLiteral("小美|2026-05-12 10:00:00|V1|80|全套"),
                                    QStringLiteral("阿強|2026-05-14 12:00:00|V2|50|月曆")}));
        // Opening it again adds nothing.
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 預購訂金記錄")).toLongLong(), 2);
    }

    // A database of version 7 kept the station carts, cumulative due dates
    // and return snapshots UNLOGGED on a server, so a crash of the server
    // emptied them: they become logged tables, with the cart in progress.
    void scratchTablesOfVersion7AreKeptThroughACrash()
    {
        openBareDatabase();
        if (QTest::currentTestFailed())
            return;
        createPreviousSchema(7);
        QStringList scratch;
        for (const TableDef &t : Schema::tables())
            if (t.scratch)
                scratch << t.name;
        QVERIFY(scratch.size() >= 15);  // three tables, five stations
        const bool server = TestShop::backend() == Backend::PostgreSQL;
        if (server)
            for (const QString &t : scratch)
                exec(QStringLiteral("ALTER TABLE %1 SET UNLOGGED").arg(t));
        exec(QStringLiteral("INSERT INTO 外租內閱暫存B (卡號, 國際書碼) VALUES ('V1', 'B1')"));
        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        bool fresh = true;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), SchemaUpgrades::latestVersion());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存B WHERE 卡號 = 'V1'")).toLongLong(), 1);
        if (server) {
            QVariantList names;
            for (const QString &t : scratch)
                names << t.toLower();
            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relkind = 'r' AND relpersistence = 'p' "
                                           "AND relnamespace = to_regnamespace(current_schema()) AND relname IN (%1)")
                                .arg(QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                            names)
                         .toLongLong(),
                     qint64(scratch.size()));
        }
    }

    // A database of version 6 took a temporary return's rent off the line's
    // own rental day: each line taken back (zero-rent and in-shop, in either
    // rental table) gets one row dated and staffed as the line, its rent less
    // the part owed, so every day's takings stay; a points line and a line
    // still out get none.
    void temporaryReturnsOfVersion6BecomeRows()
    {
        openBareDatabase();
        if (QTest::currentTestFailed())
            return;
        createPreviousSchema(6);
        exec(QStringLiteral("DROP TABLE 臨時退書記錄"));
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (員工, 日期, 卡號, 會員類別, 國際書碼, 租況, 租金, 轉欠) VALUES "
                            "('小美', '2026-05-12', 'Z1', '零租', 'B1', '已退', 1050, 50), "
                            "('小美', '2026-05-12', 'P1', '點數', 'B2', '已退', 750, 0)"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 卡號, 會員類別, 國際書碼, 租況, 租金, 轉欠) VALUES "
                            "('阿強', '2026-05-13', 'W1', '內閱', 'B3', '已退', 500, 0), "
                            "('阿強', '2026-05-13', 'Z1', '零租', 'B4', '已租', 1050, 0)"));
        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        bool fresh = true;
        QCOMPARE(SchemaUpgrades::storedVersion(shopDb(), &fresh, &error), SchemaUpgrades::latestVersion());
        const Recordset rows = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 員工, 日期, 卡號, 會員類別, 國際書碼, 租書日期, 租金 FROM 臨時退書記錄 ORDER BY 國際書碼"));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QStringList seen;
        for (const QVariantList &r : rows.rows()) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << v.toString();
            seen << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(seen, (QStringList{QStringLiteral("小美|2026-05-12 00:00:00|Z1|零租|B1|2026-05-12|1000"),
                                    QStringLiteral("阿強|2026-05-13 00:00:00|W1|內閱|B3|2026-05-13|500")}));
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 臨時退書記錄")).toLongLong(), 2);
    }
};

QTEST_MAIN(TestSchemaUpgrades)
#include "tstdb_schemaupgrades.moc"
