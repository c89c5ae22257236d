// The schema version and its upgrade steps: a shop database made by the build
// that kept amounts as REAL (and no version) upgrades in place with every value,
// row id and index kept; a failed step leaves it as it was and says so; a new
// database starts at the latest version.
#include "TestShop.h"

#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/SchemaUpgrades.h"

#include <QSqlDatabase>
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

// The tables as the build before versions created them: amounts as REAL
// (DOUBLE PRECISION on PostgreSQL) with their defaults in 元, the indexes
// named ix_<table>_<n>, no version table.
void createPreviousSchema()
{
    const Dialect &d = shopDb().dialect();
    const QString real = TestShop::backend() == Backend::SQLite ? QStringLiteral("REAL")
                                                                : QStringLiteral("DOUBLE PRECISION");
    for (const TableDef &t : Schema::tables()) {
        if (t.name == QStringLiteral("資料庫版本"))
            continue;
        QStringList cols{d.rowIdColumnDdl()};
        for (const Column &c : t.columns) {
            if (c.type != ColType::Money) {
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
            if (ix.where.isEmpty())  // the previous build had no partial indexes
                exec(QStringLiteral("CREATE INDEX ix_%1_%2 ON %1 (%3)")
                         .arg(t.name)
                         .arg(++n)
                         .arg(ix.columns.join(QStringLiteral(", "))));
    }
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

    // A database of the previous build holding the amounts 12.5, 0.62 and 3.3.
    void openPreviousBuildsDatabase()
    {
        QString why;
        bool skip = false;
        config = TestShop::freshConfig(shop->folder(), &why, &skip);
        if (!why.isEmpty()) {
            if (skip)
                QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
        QVERIFY2(shopDb().open(config, &why), qPrintable(why));
        // A PostgreSQL test database comes with this build's tables: start bare.
        for (const QString &t : shopDb().connection().tables(QSql::Tables))
            if (!t.startsWith(QStringLiteral("sqlite_")))
                exec(QStringLiteral("DROP TABLE ") + t);
        createPreviousSchema();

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
    void init() { shop = std::make_unique<TestShop>(); }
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
        // Read as amounts.
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 租書設定"));
        QCOMPARE(rs.money(QStringLiteral("外租")).text(), QStringLiteral("0.62"));
        QCOMPARE(rs.money(QStringLiteral("逾期")).text(), QStringLiteral("3.3"));

        // Rows, row ids and indexes kept; the row-id counter goes on after the deleted row.
        QCOMPARE(column(QStringLiteral("外租內閱"), QStringLiteral("rid")), rowIds);
        // (The indexes the previous build lacked are made besides.)
        qint64 added = 0;
        for (const IndexDef &ix : Schema::table(QStringLiteral("外租內閱"))->indexes)
            added += ix.where.isEmpty() ? 0 : 1;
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
};

QTEST_MAIN(TestSchemaUpgrades)
#include "tstdb_schemaupgrades.moc"
