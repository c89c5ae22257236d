// The data layer on both backends: recordsets, the execute call, transactions,
// the schema and the dialect.
#include "TestShop.h"

#include "core/Clock.h"
#include "db/ForwardRows.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace MSSQLMod;

class TestRecordset : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    static qint64 count(const QString &table)
    {
        return shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    static void addReservation(const QString &card, const QString &code)
    {
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量) VALUES (?, ?, 0)"),
                        {card, code}));
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::history().clear();
    }
    void cleanup() { shop.reset(); }

    void seedsExistOnceAfterReopen()
    {
        QCOMPARE(count(QStringLiteral("店內參數設定")), 1);
        QCOMPARE(count(QStringLiteral("休息日")), 31);
        QCOMPARE(count(QStringLiteral("計時動作")), 108);
        QCOMPARE(count(QStringLiteral("包時提示設定")), 1);
        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QCOMPARE(count(QStringLiteral("休息日")), 31);
        QCOMPARE(count(QStringLiteral("計時動作")), 108);
        QCOMPARE(count(QStringLiteral("外租內閱暫存D")), 0);
    }

    void moveSqlRs_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        QTest::addColumn<QString>("card");
        QTest::newRow("empty result shows the message") << 0 << 1 << true << true << true << QString();
        QTest::newRow("n = 0 stands before the first row") << 3 << 0 << false << true << false << QString();
        QTest::newRow("first row") << 3 << 1 << false << false << false << QStringLiteral("C1");
        QTest::newRow("last row") << 3 << 3 << false << false << false << QStringLiteral("C3");
        QTest::newRow("past the end reaches EOF") << 3 << 4 << false << false << true << QString();
    }
    void moveSqlRs()
    {
        QFETCH(int, rows);
        QFETCH(int, n);
        for (int i = 1; i <= rows; ++i)
            addReservation(QStringLiteral("C%1").arg(i), QStringLiteral("B%1").arg(i));
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約 ORDER BY 卡號"));
        QVERIFY(rs.ok());
        QCOMPARE(rs.RecordCount(), rows);
        MoveSqlRs(rs, n);
        QFETCH(bool, message);
        QCOMPARE(Msg::history().size(), message ? 1 : 0);
        if (message)
            QCOMPARE(Msg::history().first().text, QStringLiteral("ERROR:0..請聯絡開發人員!!"));
        QFETCH(bool, bof);
        QFETCH(bool, eof);
        QCOMPARE(rs.isBOF(), bof);
        QCOMPARE(rs.isEOF(), eof);
        QFETCH(QString, card);
        QCOMPARE(rs.text(QStringLiteral("卡號")), card);
    }

    void updateAndDeleteReachOneOfTwoIdenticalRows()
    {
        addReservation(QStringLiteral("V1"), QStringLiteral("978"));
        addReservation(QStringLiteral("V1"), QStringLiteral("978"));
        {
            Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約 WHERE 卡號 = ?"), {QStringLiteral("V1")});
            QCOMPARE(rs.RecordCount(), 2);
            MoveSqlRs(rs, 2);
            QVERIFY(rs.setValue(QStringLiteral("數量"), 1));
            QVERIFY(rs.Update());
        }
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 數量 = 1")).toLongLong(), 1);
        {
            Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約 WHERE 數量 = 0"));
            QCOMPARE(rs.RecordCount(), 1);
            QVERIFY(rs.Delete());
            QVERIFY(rs.isEOF());
        }
        QCOMPARE(count(QStringLiteral("書籍預約")), 1);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 數量 FROM 書籍預約")).toLongLong(), 1);
    }

    // A row another station deleted after the list was read: the change and
    // the delete of it say so in Chinese, and nothing is written.
    void aRowDeletedMeanwhileIsToldSo()
    {
        addReservation(QStringLiteral("V1"), QStringLiteral("978"));
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約 WHERE 卡號 = ?"), {QStringLiteral("V1")});
        QCOMPARE(rs.RecordCount(), 1);
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 書籍預約 WHERE 卡號 = 'V1'")));
        QVERIFY(rs.setValue(QStringLiteral("數量"), 4));
        const SqlResult r = rs.Update();
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("這筆資料已被其他工作站刪除,這次沒有存檔;請重新讀取."));
        QCOMPARE(count(QStringLiteral("書籍預約")), 0);
    }

    // A station whose database is not open (it failed to open, or the
    // program is ending) answers every road with one Chinese sentence.
    void aClosedDatabaseIsToldInChinese()
    {
        shopDb().close();
        QCOMPARE(shopDb().exec(QStringLiteral("DELETE FROM 書籍預約")).error, ShopDb::kNotOpen);
        QString why;
        (void)shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 書籍預約"), {}, &why);
        QCOMPARE(why, ShopDb::kNotOpen);
        QCOMPARE(OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約")).error(), ShopDb::kNotOpen);
        QCOMPARE(ForwardRows(QStringLiteral("SELECT * FROM 書籍預約")).error(), ShopDb::kNotOpen);
        {
            Transaction tx;
            QVERIFY(!tx.commit());
        }
        QCOMPARE(shopDb().lastError(), ShopDb::kNotOpen);
        QVERIFY(!ShopDb::kNotOpen.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    }

    // A statement naming a table or a column the database lacks is told in
    // its own sentence on every road; the driver's words, which name what is
    // missing, only on the detail line below it.
    void aMissingTableOrColumnIsToldInChinese_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("named");
        QTest::newRow("table") << "SELECT * FROM 沒有這個表" << "商店資料庫裡沒有這項工作要用的資料表" << "沒有這個表";
        QTest::newRow("column") << "SELECT 沒有這欄 FROM 書籍預約" << "商店資料庫的資料表裡沒有這項工作要用的欄位"
                                << "沒有這欄";
    }
    void aMissingTableOrColumnIsToldInChinese()
    {
        QFETCH(QString, sql);
        QFETCH(QString, sentence);
        QFETCH(QString, named);
        QString why;
        (void)shopDb().scalar(sql, {}, &why);
        const QStringList told{shopDb().exec(sql).error, why, OpenSqlRs(sql).error(), ForwardRows(sql).error()};
        for (const QString &t : told) {
            const QString first = t.section(QLatin1Char('\n'), 0, 0);
            const QString detail = t.section(QLatin1Char('\n'), 1);
            QVERIFY2(first.startsWith(sentence), qPrintable(t));
            QVERIFY2(!first.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(t));
            QVERIFY2(detail.startsWith(QStringLiteral("(詳細: ")) && detail.contains(named), qPrintable(t));
        }
    }

    void addNewWithoutUpdateIsDroppedByTheClose()
    {
        {
            Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約"));
            rs.AddNew();
            rs.setValue(QStringLiteral("卡號"), QStringLiteral("LOST"));
        }
        QCOMPARE(count(QStringLiteral("書籍預約")), 0);

        Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約"));
        rs.AddNew();
        rs.setValue(QStringLiteral("卡號"), QStringLiteral("KEPT"));
        QVERIFY(rs.Update());
        QCOMPARE(rs.RecordCount(), 1);
        // The database's defaults come back into the new row.
        QCOMPARE(rs.integer(QStringLiteral("次數")), 0);
        QVERIFY(rs.rowId() > 0);
        rs.close();
        QCOMPARE(count(QStringLiteral("書籍預約")), 1);
    }

    void parametersCarryQuotesChineseAndNull()
    {
        const QString tricky = QStringLiteral("O'Neil \"漫畫\" ; DROP TABLE 書籍預約; --");
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 書籍預約 (卡號, 書名, 借書日期) VALUES (?, ?, ?)"),
                        {QStringLiteral("卡-一"), tricky, QVariant()}));
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約 WHERE 書名 = ?"), {tricky});
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("卡號")), QStringLiteral("卡-一"));
        QVERIFY(rs.isNull(QStringLiteral("借書日期")));
        // Writing a null back through the recordset.
        rs.setValue(QStringLiteral("書名"), QVariant());
        QVERIFY(rs.Update());
        QCOMPARE(count(QStringLiteral("書籍預約 WHERE 書名 IS NULL")), 1);
    }

    void fieldsByNameAndPositionHideTheRowId()
    {
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 包時提示設定"));
        QCOMPARE(rs.fieldCount(), 1);
        QCOMPARE(rs.fieldName(0), QStringLiteral("方式"));
        QCOMPARE(rs.value(0), rs.value(QStringLiteral("方式")));
        // Latin names are found whatever their case (PostgreSQL folds them).
        Recordset shopRow = OpenSqlRs(QStringLiteral("SELECT * FROM 店內參數設定"));
        QCOMPARE(shopRow.integer(QStringLiteral("PRINTCT")), 1);
        QCOMPARE(shopRow.integer(QStringLiteral("printct")), 1);
        QVERIFY(shopRow.fieldIndex(QStringLiteral("printnumB")) >= 0);
    }

    // Recordsets and forward reads hand on exactly the values, and their
    // types, that the driver's own query reads: texts (Chinese, empty,
    // quoted), whole numbers (negative, past 32 bits), reals, nulls; the
    // first row and the later ones alike, an empty result as none.
    void readersGiveTheDriversValues()
    {
        const QList<QVariantList> lines{
            {QStringLiteral("卡-一"), QStringLiteral("海賊王 \"1\" 'x'"), 3},
            {QString(""), QVariant(), -7},
            {QVariant(), QStringLiteral("ｚ"), 5000000000LL},
            {QStringLiteral("D4"), QStringLiteral("d"), 0},
        };
        for (const QVariantList &l : lines)
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO 書籍預約 (卡號, 書名, 數量) VALUES (?, ?, ?)"), l));
        for (const QString &sql :
             {QStringLiteral("SELECT rid, 卡號, 書名, 數量, 借書日期, 數量 * 1.5 AS 半, 數量 * 2 AS 雙 FROM 書籍預約 ORDER BY rid"),
              QStringLiteral("SELECT 卡號, 數量 FROM 書籍預約 WHERE 卡號 = ? ORDER BY rid")}) {
            const QVariantList params = sql.contains(QLatin1Char('?')) ? QVariantList{QStringLiteral("沒有")} : QVariantList{};
            QList<QVariantList> driver;
            QSqlQuery q(shopDb().connection());
            q.setForwardOnly(true);
            QVERIFY(q.prepare(sql));
            for (const QVariant &p : params)
                q.addBindValue(p);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                driver << row;
            }
            q.finish();
            QCOMPARE(driver.size(), params.isEmpty() ? lines.size() : 0);
            const auto same = [](const QVariantList &a, const QVariantList &b) {
                QCOMPARE(a.size(), b.size());
                for (int i = 0; i < a.size(); ++i) {
                    QCOMPARE(a.at(i).metaType(), b.at(i).metaType());
                    QCOMPARE(a.at(i).isNull(), b.at(i).isNull());
                    QCOMPARE(a.at(i), b.at(i));
                }
            };
            Recordset rs = OpenSqlRs(sql, params);
            QVERIFY2(rs.ok(), qPrintable(rs.error()));
            QCOMPARE(rs.RecordCount(), driver.size());
            for (int r = 0; r < driver.size(); ++r) {
                // The recordset hides the row id and keeps it apart.
                QVariantList shown = driver.at(r);
                if (sql.startsWith(QStringLiteral("SELECT rid"))) {
                    QCOMPARE(rs.rowIds().at(r), shown.takeFirst().toLongLong());
                }
                same(rs.rows().at(r), shown);
                if (QTest::currentTestFailed())
                    return;
            }
            ForwardRows forward(sql, params);
            QList<QVariantList> read;
            while (forward.next()) {
                QVariantList row;
                for (int i = 0; i < forward.columnNames().size(); ++i)
                    row << forward.value(i);
                read << row;
            }
            QVERIFY2(forward.ok(), qPrintable(forward.error()));
            QCOMPARE(read.size(), driver.size());
            for (int r = 0; r < driver.size(); ++r) {
                same(read.at(r), driver.at(r));
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // A statement that fails after its first rows: the forward read and the
    // recordset report it rather than taking it for the end (the recordset
    // hands on none of the rows it had), and the connection goes on.
    void aFailureWhileRowsAreReadIsReported()
    {
        const QString failsOnTheThird = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
            "SELECT abs(-9223372036854775807 - (i / 3)) AS v FROM n");
        ForwardRows rows(failsOnTheThird);
        int read = 0;
        while (rows.next())
            ++read;
        QVERIFY(!rows.ok());
        QVERIFY(!rows.error().isEmpty());
        QVERIFY(read <= 2);

        const Recordset rs = OpenSqlRs(failsOnTheThird);
        QVERIFY(!rs.ok());
        QVERIFY(!rs.error().isEmpty());
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(rs.isEOF());

        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 包時提示設定")).toLongLong(), 1);
    }

    void aJoinIsReadOnly()
    {
        addReservation(QStringLiteral("J1"), QStringLiteral("1"));
        Recordset rs = OpenSqlRs(QStringLiteral(
            "SELECT a.卡號 FROM 書籍預約 a JOIN 書籍預約 b ON a.rid = b.rid"));
        QCOMPARE(rs.RecordCount(), 1);
        rs.setValue(0, QStringLiteral("X"));
        QVERIFY(!rs.Update());
    }

    void failuresAreReportedAndTheConnectionGoesOn()
    {
        const SqlResult bad = ExecSql(QStringLiteral("INSERT INTO 沒有這個表 (a) VALUES (?)"), {1});
        QVERIFY(!bad.ok);
        QVERIFY(!bad.error.isEmpty());
        Recordset failed = OpenSqlRs(QStringLiteral("SELECT * FROM 沒有這個表"));
        QVERIFY(!failed.ok());
        QVERIFY(failed.isEOF() && failed.isBOF());
        QCOMPARE(failed.RecordCount(), 0);
        QVERIFY(!failed.Update());
        QVERIFY(ExecSql(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 2")));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 方式 FROM 包時提示設定")).toLongLong(), 2);
    }

    void aRolledBackTransactionLeavesNothing()
    {
        {
            Transaction tx;
            addReservation(QStringLiteral("T1"), QStringLiteral("1"));
            QVERIFY(ExecSql(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 2")));
            // Leaving the scope without commit rolls back.
        }
        QCOMPARE(count(QStringLiteral("書籍預約")), 0);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 方式 FROM 包時提示設定")).toLongLong(), 1);

        {
            Transaction tx;
            addReservation(QStringLiteral("T2"), QStringLiteral("2"));
            (void)ExecSql(QStringLiteral("INSERT INTO 沒有這個表 (a) VALUES (1)"));
            QVERIFY(tx.failed());
            QVERIFY(!tx.commit());
        }
        QCOMPARE(count(QStringLiteral("書籍預約")), 0);

        {
            Transaction outer;
            addReservation(QStringLiteral("T3"), QStringLiteral("3"));
            {
                Transaction inner;
                addReservation(QStringLiteral("T4"), QStringLiteral("4"));
                QVERIFY(inner.commit());
            }
            QCOMPARE(count(QStringLiteral("書籍預約")), 2);
            outer.rollback();
        }
        QCOMPARE(count(QStringLiteral("書籍預約")), 0);

        {
            Transaction tx;
            addReservation(QStringLiteral("T5"), QStringLiteral("5"));
            QVERIFY(tx.commit());
        }
        QCOMPARE(count(QStringLiteral("書籍預約")), 1);
        QCOMPARE(shopDb().transactionDepth(), 0);
    }

    void identityNumbersNewMembers()
    {
        for (const char *card : {"M1", "M2"})
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES (?, ?)"),
                            {QString::fromLatin1(card), QStringLiteral("王小明")}));
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT 編號, 租況, 折扣 FROM 客戶資料 ORDER BY 卡號"));
        QCOMPARE(rs.RecordCount(), 2);
        const qint64 first = rs.integer(QStringLiteral("編號"));
        QVERIFY(first > 0);
        QCOMPARE(rs.text(QStringLiteral("租況")), QStringLiteral("普通"));
        QCOMPARE(rs.integer(QStringLiteral("折扣")), 100);
        rs.MoveNext();
        QVERIFY(rs.integer(QStringLiteral("編號")) > first);
    }

    void schemaUpgradeAddsAMissingColumnAndKeepsRows()
    {
        QVERIFY(ExecSql(QStringLiteral("CREATE TABLE 升級測試 (%1, 名稱 TEXT)")
                            .arg(shopDb().dialect().rowIdColumnDdl())));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 升級測試 (名稱) VALUES (?)"), {QStringLiteral("舊資料")}));
        Schema::add(TableDef(QStringLiteral("升級測試"))
                        .text(QStringLiteral("名稱"))
                        .integer(QStringLiteral("數量"), 7)
                        .index({QStringLiteral("名稱")}));
        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 升級測試"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("名稱")), QStringLiteral("舊資料"));
        QCOMPARE(rs.integer(QStringLiteral("數量")), 7);
    }

    void indexNamesComeFromTheColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("name");
        QTest::newRow("Latin letters in lower case") << "外租內閱暫存A" << QStringList{"卡號", "ISBN"}
                                                     << "ix_外租內閱暫存a_卡號_isbn";
        QTest::newRow("other signs as _") << "書籍資料" << QStringList{"書名", "a-b c"} << "ix_書籍資料_書名_a_b_c";
    }
    void indexNamesComeFromTheColumns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QTEST(Schema::indexName(table, columns), "name");
    }

    void aLongIndexNameFitsTheServersLimit()
    {
        const QString a = Schema::indexName(QStringLiteral("外租內閱暫存資料表"),
                                            {QStringLiteral("國際書碼"), QStringLiteral("集數"), QStringLiteral("租書日期一")});
        const QString b = Schema::indexName(QStringLiteral("外租內閱暫存資料表"),
                                            {QStringLiteral("國際書碼"), QStringLiteral("集數"), QStringLiteral("租書日期二")});
        QVERIFY(a.toUtf8().size() <= 63);
        QVERIFY(a.startsWith(QStringLiteral("ix_外租內閱暫存資料表_國際書碼")));
        QVERIFY(a != b);  // the hash of the whole name tells them apart
        QCOMPARE(a, Schema::indexName(QStringLiteral("外租內閱暫存資料表"),
                                      {QStringLiteral("國際書碼"), QStringLiteral("集數"), QStringLiteral("租書日期一")}));
    }

    // An index made by an older program (under a numbered name, or over other
    // columns) gives way to the declared one when the database is opened.
    void aChangedIndexReachesAnExistingDatabase_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("oldIndex");  // name and columns of the index the database has
        QTest::addColumn<QStringList>("declared");
        QTest::addColumn<QStringList>("kept");  // indexes other than the declared one that stay
        const QString longColumn = QStringLiteral("很長的欄位名稱用來試索引名稱的長度");
        QTest::newRow("numbered name") << "索引測試甲" << "ix_索引測試甲_1 (名稱)" << QStringList{"名稱"} << QStringList{};
        QTest::newRow("columns changed") << "索引測試乙" << "ix_索引測試乙_名稱 (名稱)" << QStringList{"名稱", "數量"}
                                         << QStringList{};
        QTest::newRow("unchanged") << "索引測試丙" << "ix_索引測試丙_名稱 (名稱)" << QStringList{"名稱"} << QStringList{};
        QTest::newRow("not ours") << "索引測試丁" << "索引測試丁_手建 (名稱)" << QStringList{"數量"}
                                  << QStringList{"索引測試丁_手建"};
        QTest::newRow("long name") << "索引測試戊" << "ix_索引測試戊_1 (名稱)" << QStringList{"名稱", longColumn}
                                   << QStringList{};
    }
    void aChangedIndexReachesAnExistingDatabase()
    {
        QFETCH(QString, table);
        QFETCH(QString, oldIndex);
        QFETCH(QStringList, declared);
        QFETCH(QStringList, kept);
        const QString longColumn = QStringLiteral("很長的欄位名稱用來試索引名稱的長度");
        QVERIFY(ExecSql(QStringLiteral("CREATE TABLE %1 (%2, 名稱 TEXT, 數量 BIGINT, %3 TEXT)")
                            .arg(table, shopDb().dialect().rowIdColumnDdl(), longColumn)));
        QVERIFY(ExecSql(QStringLiteral("CREATE INDEX %1 ON %2 %3")
                            .arg(oldIndex.section(QLatin1Char(' '), 0, 0), table, oldIndex.section(QLatin1Char(' '), 1))));
        Schema::add(TableDef(table).text(QStringLiteral("名稱")).integer(QStringLiteral("數量")).text(longColumn).index(declared));
        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));  // and again, with nothing to change

        QStringList expected = kept;
        expected << Schema::indexName(table, declared);
        expected.sort();
        QSqlQuery q(shopDb().connection());
        QVERIFY(q.prepare(shopDb().dialect().indexNamesQuery()));
        q.addBindValue(table);
        QVERIFY(q.exec());
        QStringList found;
        while (q.next())
            if (!q.value(0).toString().endsWith(QLatin1String("_pkey")))  // the server's own for the row id
                found << q.value(0).toString();
        found.sort();
        QCOMPARE(found, expected);
    }

    void dialectFunctionsAgreeOnBothBackends()
    {
        const Dialect &d = shopDb().dialect();
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 預約日期) VALUES (?, ?, ?)"),
                        {QStringLiteral("123"), QStringLiteral("12a"), QStringLiteral("2026-12-16 10:20:30")}));
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT %1 AS num, %2 AS notnum, %3 AS i, %4 AS bad FROM 書籍預約")
                                     .arg(d.isNumeric(QStringLiteral("卡號")), d.isNumeric(QStringLiteral("國際書碼")),
                                          d.castInt(QStringLiteral("卡號")), d.castInt(QStringLiteral("國際書碼"))));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QVERIFY(rs.value(QStringLiteral("num")).toBool());
        QVERIFY(!rs.value(QStringLiteral("notnum")).toBool());
        QCOMPARE(rs.integer(QStringLiteral("i")), 123);
        // A date-time column compares with a day as the range from that day to the next.
        const QString onDay = QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 預約日期 >= ? AND 預約日期 < ?");
        QCOMPARE(shopDb().scalar(onDay, {QStringLiteral("2026-12-16"), QStringLiteral("2026-12-17")}).toLongLong(), 1);
        QCOMPARE(shopDb().scalar(onDay, {QStringLiteral("2026-12-17"), QStringLiteral("2026-12-18")}).toLongLong(), 0);
        QCOMPARE(shopDb().scalar(onDay, {QStringLiteral("2026-12-15"), QStringLiteral("2026-12-16")}).toLongLong(), 0);
        Recordset top = OpenSqlRs(QStringLiteral("SELECT 牌號 FROM 計時動作 ORDER BY 牌號 DESC") + d.limit(1));
        QCOMPARE(top.RecordCount(), 1);
        QCOMPARE(top.integer(QStringLiteral("牌號")), 108);
    }

    void dateColumnsTakeOnlyStoredDates_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("stored");
        // 預約期限 is a date column, 預約日期 a date-time column.
        QTest::newRow("date") << "預約期限" << QVariant("2026-12-16") << true;
        QTest::newRow("no date: null") << "預約期限" << QVariant() << true;
        QTest::newRow("date: a word") << "預約期限" << QVariant("soon") << false;
        QTest::newRow("date: empty text") << "預約期限" << QVariant("") << false;
        QTest::newRow("date: slashes") << "預約期限" << QVariant("2026/12/16") << false;
        QTest::newRow("date: one-digit month") << "預約期限" << QVariant("2026-1-16") << false;
        QTest::newRow("date: no such day") << "預約期限" << QVariant("2026-02-30") << false;
        QTest::newRow("date: a date-time") << "預約期限" << QVariant("2026-12-16 10:20:30") << false;
        QTest::newRow("date-time") << "預約日期" << QVariant("2026-12-16 10:20:30") << true;
        QTest::newRow("date-time: a date alone") << "預約日期" << QVariant("2026-12-16") << false;
        QTest::newRow("date-time: month first") << "預約日期" << QVariant("12-16-2026 10:20:30") << false;
        QTest::newRow("date-time: hour 24") << "預約日期" << QVariant("2026-12-16 24:00:00") << false;
    }
    void dateColumnsTakeOnlyStoredDates()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, stored);
        const QString kept = column == QStringLiteral("預約期限") ? QStringLiteral("2026-01-02")
                                                                 : QStringLiteral("2026-01-02 03:04:05");
        // A new row: refused, nothing is inserted.
        {
            Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約"));
            rs.AddNew();
            rs.setValue(QStringLiteral("卡號"), QStringLiteral("NEW"));
            rs.setValue(column, value);
            const SqlResult r = rs.Update();
            QCOMPARE(r.ok, stored);
            if (!stored)
                QVERIFY2(r.error.contains(column), qPrintable(r.error));
        }
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 卡號 = 'NEW'")).toLongLong(),
                 stored ? 1 : 0);
        // A change: refused whole, the other field set with it stays too.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 書籍預約 (卡號, 數量, %1) VALUES ('OLD', 0, ?)").arg(column), {kept}));
        {
            Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約 WHERE 卡號 = 'OLD'"));
            rs.setValue(QStringLiteral("數量"), 5);
            rs.setValue(column, value);
            QCOMPARE(rs.Update().ok, stored);
        }
        Recordset back = OpenSqlRs(QStringLiteral("SELECT 數量, %1 FROM 書籍預約 WHERE 卡號 = 'OLD'").arg(column));
        QCOMPARE(back.integer(QStringLiteral("數量")), stored ? 5 : 0);
        if (stored && value.isNull())
            QVERIFY(back.isNull(column));
        else
            QCOMPARE(back.text(column), stored ? value.toString() : kept);
    }

    void aDroppedServerConnectionIsReopened()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("only a server connection can be dropped");
        const QString pid = shopDb().scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("killer"));
            other.setHostName(shopDb().config().host);
            other.setPort(shopDb().config().port);
            other.setUserName(shopDb().config().user);
            other.setDatabaseName(shopDb().config().database);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("killer"));
        QTest::qWait(100);
        QVERIFY(ExecSql(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 2")));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 方式 FROM 包時提示設定")).toLongLong(), 2);
    }

    void gridModelKeepsRowsAfterTheClose()
    {
        addReservation(QStringLiteral("G1"), QStringLiteral("1"));
        RecordsetModel model;
        {
            Recordset rs = OpenSqlRs(QStringLiteral("SELECT 卡號, 國際書碼 FROM 書籍預約"));
            model.load(rs);
        }
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("卡號"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("G1"));
    }
};

QTEST_MAIN(TestRecordset)
#include "tstdb_recordset.moc"
