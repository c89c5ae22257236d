// The start-of-day statements on a shop database with nulls, the crediting of
// matured rebates, and the booth rows.
#include "TestShop.h"

#include "booths/UserCHSMod.h"
#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "app/StartOfDay.h"
#include "members/RebateCrediting.h"

#include <QtTest>

using namespace MSSQLMod;

namespace {
// The day the tests treat as today. The literal dates in the inserts are chosen around it:
// 2024-06-09 is yesterday and 2024-06-11 tomorrow, so changing it means changing them and the
// expected texts too.
const QDate kToday(2024, 6, 10);

// The rows of a query as "a,b;c,d" (null as "null"), for compact checks.
QString rowsText(const QString &sql)
{
    // A failed query comes back as its error text, so a comparison fails with the reason shown
    // instead of looking like an empty result, which is the empty string.
    const Recordset rs = OpenSqlRs(sql);
    if (!rs.ok())
        return QStringLiteral("error: ") + rs.error();
    QStringList rows;
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (const QVariant &v : row) {
            // Null is tested first because toString() turns a null into empty text, and several
            // checks depend on telling the two apart. Doubles go through QString::number, which
            // drops a trailing ".0" but keeps only six significant digits, so expected amounts
            // have to stay short. Commas and semicolons inside a value are not escaped.
            if (v.isNull())
                cells << QStringLiteral("null");
            else if (v.typeId() == QMetaType::Double)
                cells << QString::number(v.toDouble());
            else
                cells << v.toString();
        }
        rows << cells.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char(';'));
}

qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}
}  // namespace

// QtTest runs the private slots in the order they are declared, and all of them work on one shop
// database that is not reset in between. Rows left by one test are still there for the next, so
// the tests keep apart by card prefix (D, F, G, H) or by table.
class TestStartOfDay : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The same day as kToday, so code that asks the clock agrees with code that is handed the
        // date.
        Clock::set(QDateTime(kToday, QTime(9, 30)));
    }
    void cleanupTestCase() { shop.reset(); }

    // Each row holds the statements that spoil the data, the query that reads it back and the
    // rowsText form expected after the cleanups. Rows pile up from one case to the next, so a
    // table used by several cases is read through a card filter.
    void cleanupsRepairNulls_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");

        // The two cards have 21 and 20 characters, one on each side of the limit. Both have a due
        // date, so the cleanup for missing due dates cannot be what removes the first.
        QTest::newRow("rental lines with a card over 20 characters go")
            << QStringList{QStringLiteral("INSERT INTO 外租內閱 (卡號, 限還日期) VALUES ('123456789012345678901', "
                                          "'2024-06-12'), ('12345678901234567890', '2024-06-12')")}
            << QStringLiteral("SELECT 卡號 FROM 外租內閱 WHERE 卡號 LIKE '1234%'")
            << QStringLiteral("12345678901234567890");
        QTest::newRow("rental lines without a due date go")
            << QStringList{QStringLiteral("INSERT INTO 外租內閱 (卡號, 限還日期) VALUES ('ND1', NULL), ('ND2', '2024-06-12')")}
            << QStringLiteral("SELECT 卡號 FROM 外租內閱 WHERE 卡號 LIKE 'ND%'") << QStringLiteral("ND2");
        QTest::newRow("points rows without a card go")
            << QStringList{QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (NULL, 1), ('', 2), ('PC1', 3)")}
            << QStringLiteral("SELECT 卡號, 點數 FROM 點數會員") << QStringLiteral("PC1,3");
        // Today runs from midnight, included, to the next midnight, excluded: V6 at 00:00:00 and
        // V5 at 23:59:59 stay, V4 at 00:00:00 on the 11th goes. A null date counts as another day.
        QTest::newRow("members served on other days go")
            << QStringList{QStringLiteral("INSERT INTO 租還會員記錄 (卡號, 日期) VALUES ('V1', '2024-06-09 18:00:00'), "
                                          "('V2', '2024-06-10 08:00:00'), ('V3', NULL), ('V4', '2024-06-11 00:00:00'), "
                                          "('V5', '2024-06-10 23:59:59'), ('V6', '2024-06-10 00:00:00')")}
            << QStringLiteral("SELECT 卡號 FROM 租還會員記錄 ORDER BY 卡號") << QStringLiteral("V2;V5;V6");
        QTest::newRow("carts held on other days go")
            << QStringList{QStringLiteral("INSERT INTO 租書保留 (卡號, 日期) VALUES ('H1', '2024-06-09'), ('H2', "
                                          "'2024-06-10'), ('H3', NULL)")}
            << QStringLiteral("SELECT 卡號 FROM 租書保留") << QStringLiteral("H2");
        // Only the sign changes, and a null stays null instead of becoming 0.
        QTest::newRow("negative arrears turn positive")
            << QStringList{QStringLiteral("INSERT INTO 客戶資料 (卡號, 租欠金額) VALUES ('D1', -5000), ('D2', 3000), ('D3', NULL)")}
            << QStringLiteral("SELECT 卡號, 租欠金額 FROM 客戶資料 WHERE 卡號 LIKE 'D%' ORDER BY 卡號")
            << QStringLiteral("D1,5000;D2,3000;D3,null");
        QTest::newRow("discount log condition")
            << QStringList{QStringLiteral("INSERT INTO 租書折扣 (卡號, 書況) VALUES ('R1', NULL), ('R2', '1')")}
            << QStringLiteral("SELECT 卡號, 書況 FROM 租書折扣 ORDER BY 卡號") << QStringLiteral("R1,0;R2,1");
        // Year and month are handled separately, and a value already set is kept even when it is
        // not the current one: day 1 stays in 2023 with month 6, day 2 keeps month 12 with year
        // 2024.
        QTest::newRow("rest days get this year and month")
            << QStringList{QStringLiteral("UPDATE 休息日 SET 年 = 2023 WHERE 日 = 1"),
                           QStringLiteral("UPDATE 休息日 SET 月 = 12 WHERE 日 = 2")}
            << QStringLiteral("SELECT 日, 年, 月, 啟動 FROM 休息日 WHERE 日 <= 3 ORDER BY 日")
            << QStringLiteral("1,2023,6,0;2,2024,12,0;3,2024,6,0");
        // A null 次新N1 resets the whole group, so A loses even the 5 in its 次內閱. B has 30 there and
        // keeps its nulls.
        QTest::newRow("fee rules without a next-new period")
            << QStringList{QStringLiteral("INSERT INTO 租書設定 (書籍類別, 次新N1, 次內閱, 預繳金額) VALUES ('A', NULL, 5, NULL)"),
                           QStringLiteral("INSERT INTO 租書設定 (書籍類別, 次新N1, 次內閱, 預繳金額) VALUES ('B', 30, NULL, 3000)")}
            << QStringLiteral("SELECT 書籍類別, 次新N1, 次新N2, 次限還, 次內閱, 次外租, 次逾期, 次損毀, 預繳金額 FROM 租書設定 "
                              "ORDER BY 書籍類別")
            << QStringLiteral("A,0,0,0,0,0,0,0,0;B,30,null,null,null,null,null,null,3000");
        QTest::newRow("due-day rules next-new flag")
            << QStringList{QStringLiteral("INSERT INTO 還書設定 (書籍類別, 次新) VALUES ('A', NULL), ('B', 1)")}
            << QStringLiteral("SELECT 書籍類別, 次新 FROM 還書設定 ORDER BY 書籍類別") << QStringLiteral("A,0;B,1");
        // A null 折數 becomes 100, meaning the repaired row sorts after the 90 one. The null 新金
        // takes 次金 and 舊金 with it, so 5 and 6 become 0, while 元 and 點 stay null.
        QTest::newRow("points packages")
            << QStringList{QStringLiteral("INSERT INTO 點數設定 (元, 折數, 限類, 免本, 新金, 次金, 舊金) VALUES "
                                          "(NULL, NULL, NULL, NULL, NULL, 5, 6), (500, 90, '1', 2, 1, 2, 3)")}
            << QStringLiteral("SELECT 元, 點, 折數, 限類, 不折, 免類, 免本, 新金, 次金, 舊金 FROM 點數設定 ORDER BY 折數")
            << QStringLiteral("500,null,90,1,null,null,2,1,2,3;null,null,100,0,null,null,0,0,0,0");
        // The multiplier is reset together with the missing time: A's 3 becomes 1, while B, which
        // has a time, keeps its 3.
        QTest::newRow("rebate rules without a time")
            << QStringList{QStringLiteral("INSERT INTO 回饋優惠 (類別, 時間, 倍數) VALUES ('A', NULL, 3), ('B', '09:00:00', 3)")}
            << QStringLiteral("SELECT 類別, 時間, 倍數 FROM 回饋優惠 ORDER BY 類別")
            << QStringLiteral("A,12:00:00,1;B,09:00:00,3");
        // The order matters because the cost is taken from the list price. Line a has neither: its
        // list price becomes the unit price 80, its discount is cleared to 100 and 0, and then its
        // cost becomes 80. With the cost first it would copy a null. Line b shows the source: its
        // cost becomes the list price 100, not the unit price 90.
        QTest::newRow("sales lines: list price first, then cost")
            << QStringList{QStringLiteral("INSERT INTO 商品銷售 (項目, 單價, 折數, 折扣, 原價, 進價, 現點) VALUES "
                                          "('a', 80, 90, 5, NULL, NULL, NULL), ('b', 90, 90, 10, 100, NULL, 1)")}
            << QStringLiteral("SELECT 項目, 單價, 折數, 折扣, 原價, 進價, 現點 FROM 商品銷售 ORDER BY 項目")
            << QStringLiteral("a,80,100,0,80,80,0;b,90,90,10,100,100,1");
        // Only a 0 is changed; a null quantity is left null.
        QTest::newRow("stock-in quantity 0 becomes 1")
            << QStringList{QStringLiteral("INSERT INTO 進書 (國際書碼, 數量) VALUES ('S1', 0), ('S2', 3), ('S3', NULL)")}
            << QStringLiteral("SELECT 國際書碼, 數量 FROM 進書 ORDER BY 國際書碼") << QStringLiteral("S1,1;S2,3;S3,null");
        // Each null gets its own column's default, and values already set, 12 and vipmask 1,
        // survive. SPP is the exception: it goes from 1 to 0 although it was not null.
        QTest::newRow("shop parameters, one column at a time")
            << QStringList{QStringLiteral("UPDATE 店內參數設定 SET 會員長度 = NULL, 書籍長度 = 12, bkco = NULL, bkcoinfb = NULL, "
                                          "viplkbk = NULL, printa_yn = NULL, vipmask = 1, volvip = NULL, 押金折數 = NULL, "
                                          "書名斷行 = NULL, SPP = 1")}
            << QStringLiteral("SELECT 會員長度, 書籍長度, bkco, bkcoinfb, viplkbk, printa_yn, vipmask, volvip, 押金折數, "
                              "書名斷行, SPP FROM 店內參數設定")
            << QStringLiteral("9,12,0,0,0,0,1,0,100,Y,0");
        // A null startvol resets all five columns, overwriting the 2 and the 5. The expected text
        // ends in a bare comma because volumeid becomes empty text, not null.
        QTest::newRow("coupon group only where startvol is null")
            << QStringList{QStringLiteral("UPDATE 店內參數設定 SET startvol = NULL, volumepk = 2, volumeco = NULL, "
                                          "volumecop = 5, volumeid = NULL")}
            << QStringLiteral("SELECT startvol, volumepk, volumeco, volumecop, volumeid FROM 店內參數設定")
            << QStringLiteral("0,0,0,0,");
    }
    void cleanupsRepairNulls()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        for (const QString &sql : setup)
            QVERIFY2(ExecSql(sql), qPrintable(shopDb().lastError()));
        // runCleanups returns one message per failed statement, so an empty list means that all of
        // them ran.
        QCOMPARE(StartOfDay::runCleanups(kToday), QStringList());
        QCOMPARE(rowsText(query), expected);
        // A second run leaves everything as it is.
        QCOMPARE(StartOfDay::runCleanups(kToday), QStringList());
        QCOMPARE(rowsText(query), expected);
        // It writes no row either: a login that finds nothing to mend commits
        // nothing, so it waits for no sync of the disk.
        for (const StartOfDay::Cleanup &c : StartOfDay::cleanupStatements(kToday)) {
            // Each statement runs alone here to get its own row count. An UPDATE counts the rows
            // its WHERE matches even if the values stay the same, so every cleanup needs a
            // condition that leaves out rows already mended.
            const SqlResult r = ExecSql(c.sql, c.params);
            QVERIFY2(r, qPrintable(r.error));
            QVERIFY2(r.rowsAffected == 0, qPrintable(c.sql));
        }
    }

    void couponGroupLeftAloneOnceSet()
    {
        // The counterpart of the coupon case above: with startvol set, even the null volumecop
        // beside it has to stay null.
        QVERIFY(ExecSql(QStringLiteral("UPDATE 店內參數設定 SET startvol = 1, volumepk = 2, volumecop = NULL")));
        QCOMPARE(StartOfDay::runCleanups(kToday), QStringList());
        QCOMPARE(rowsText(QStringLiteral("SELECT startvol, volumepk, volumecop FROM 店內參數設定")),
                 QStringLiteral("1,2,null"));
    }

    void rebatesCreditedOnce()
    {
        // F2 starts with a null balance. In SQL null plus 500 is null, so the crediting has to
        // count a missing balance as 0 to reach the 500 expected below.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 回饋金) VALUES ('F1', 10000), ('F2', NULL), ('F3', 0)")));
        // Line rebates in hundredths; F3's 8.5 is credited as 8 (a half to the even neighbour).
        QVERIFY(ExecSql(QStringLiteral(
            "INSERT INTO 外租內閱 (卡號, 租況, 回饋, 回饋金, 生效日期, 限還日期, 書名) VALUES "
            "('F1', '已租', 'N', 1000, '2024-06-09', '2024-06-12', 'due'), "
            "('F1', '已還', 'N', 1500, '2024-06-10', '2024-06-12', 'due today, returned'), "
            "('F1', '已租', 'N', 2000, '2024-06-11', '2024-06-12', 'future'), "
            "('F1', '已還', 'Y', 700, '2024-06-01', '2024-06-12', 'paid'), "
            "('F1', '已還', 'N', 0, NULL, '2024-06-12', 'no rebate'), "
            "('F2', '已租', 'N', 500, '2024-06-10', '2024-06-12', 'due'), "
            "('F3', '已租', 'N', 850, '2024-06-01', '2024-06-12', 'due')")));
        // This line would be due by its date and mark, but it sits in the history table, which the
        // crediting must not touch.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 租況, 回饋, 回饋金, 生效日期, 限還日期) VALUES "
                                       "('F1', '已還', 'N', 5000, '2024-06-01', '2024-06-05')")));

        // One card: only its lines.
        RebateCrediting::FeedResult r = RebateCrediting::BalkWriteFeed(QStringLiteral("N"), QStringLiteral("F2"), kToday);
        // The count is of lines credited, not of members.
        QCOMPARE(r.credited, 1);
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(rowsText(QStringLiteral("SELECT 卡號, 回饋金 FROM 客戶資料 WHERE 卡號 LIKE 'F%' ORDER BY 卡號")),
                 QStringLiteral("F1,10000;F2,500;F3,0"));
        // Another mode with no card credits nothing.
        QCOMPARE(RebateCrediting::BalkWriteFeed(QStringLiteral("N"), QString(), kToday).credited, 0);

        // Every card; twice, and the second run pays nothing more.
        for (int run = 0; run < 2; ++run) {
            r = RebateCrediting::BalkWriteFeed(QStringLiteral("Y"), QString(), kToday);
            // The first run pays F1's two due lines and F3's one; F2's was paid by the single-card
            // call. F1 goes from 10000 to 12500 by 1000 and 1500. The second run finds those lines
            // marked Y and pays 0.
            QCOMPARE(r.credited, run == 0 ? 3 : 0);
            QCOMPARE(rowsText(QStringLiteral("SELECT 卡號, 回饋金 FROM 客戶資料 WHERE 卡號 LIKE 'F%' ORDER BY 卡號")),
                     QStringLiteral("F1,12500;F2,500;F3,850"));  // 8.5 credited exactly
        }
        // The future line and the one without a rebate keep their N. The comma in "due today,
        // returned" belongs to the title and is not a cell break.
        QCOMPARE(rowsText(QStringLiteral("SELECT 書名, 回饋 FROM 外租內閱 WHERE 卡號 = 'F1' ORDER BY rid")),
                 QStringLiteral("due,Y;due today, returned,Y;future,N;paid,Y;no rebate,N"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 回饋 = 'N'")), 1);
    }

    // The day's rebates commit once, each line a savepoint: a line whose
    // credit fails (its member's update refused) is undone whole, its mark
    // too, and reported; the lines before and after it are credited.
    void aRebateThatFailsIsUndoneAlone()
    {
        // G2, the member whose update is refused, sits between two that succeed, so the test
        // covers lines on both sides of the failure.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 回饋金) VALUES ('G1', 0), ('G2', 0), ('G3', 0)")));
        QVERIFY(ExecSql(QStringLiteral(
            "INSERT INTO 外租內閱 (卡號, 租況, 回饋, 回饋金, 生效日期, 限還日期, 書名) VALUES "
            "('G1', '已租', 'N', 1000, '2024-06-09', '2024-06-12', 'g1'), "
            "('G2', '已租', 'N', 2000, '2024-06-09', '2024-06-12', 'g2'), "
            "('G3', '已租', 'N', 3000, '2024-06-09', '2024-06-12', 'g3')")));
        const bool sqlite = TestShop::backend() == Backend::SQLite;
        if (sqlite) {
            // RAISE(ABORT) undoes the refused statement but leaves the surrounding transaction
            // open.
            QVERIFY(ExecSql(QStringLiteral("CREATE TRIGGER 擋回饋 BEFORE UPDATE ON 客戶資料 WHEN NEW.卡號 = 'G2' "
                                           "BEGIN SELECT RAISE(ABORT, '擋下'); END")));
        } else {
            // PostgreSQL needs a separate trigger function, and it must return NEW for the other
            // members' updates to go through. After an exception the transaction refuses further
            // statements until it rolls back to a savepoint, so G3 can only be credited if G2's
            // line had its own.
            QVERIFY(ExecSql(QStringLiteral("CREATE FUNCTION 擋回饋() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                           "IF NEW.卡號 = 'G2' THEN RAISE EXCEPTION '擋下'; END IF; RETURN NEW; END $$")));
            QVERIFY(ExecSql(QStringLiteral("CREATE TRIGGER 擋回饋 BEFORE UPDATE ON 客戶資料 FOR EACH ROW "
                                           "EXECUTE FUNCTION 擋回饋()")));
        }
        const RebateCrediting::FeedResult r = RebateCrediting::BalkWriteFeed(QStringLiteral("Y"), QString(), kToday);
        // Dropped before the checks, since a failing check leaves the function at once and the
        // trigger would stay on the table. PostgreSQL wants the table named here, SQLite does not
        // accept it.
        QVERIFY(ExecSql(QStringLiteral("DROP TRIGGER 擋回饋") + (sqlite ? QString() : QStringLiteral(" ON 客戶資料"))));
        // Just G1 and G3: the F lines from the test before are already marked, not yet due or
        // without a rebate.
        QCOMPARE(r.credited, 2);
        QCOMPARE(r.errors.size(), 1);
        QVERIFY2(r.errors.first().contains(QStringLiteral("擋下")), qPrintable(r.errors.first()));
        QCOMPARE(rowsText(QStringLiteral("SELECT 卡號, 回饋金 FROM 客戶資料 WHERE 卡號 LIKE 'G%' ORDER BY 卡號")),
                 QStringLiteral("G1,1000;G2,0;G3,3000"));
        // g2 keeps its N along with the unchanged balance, so the line is still open for
        // crediting.
        QCOMPARE(rowsText(QStringLiteral("SELECT 書名, 回饋 FROM 外租內閱 WHERE 卡號 LIKE 'G%' ORDER BY rid")),
                 QStringLiteral("g1,Y;g2,N;g3,Y"));
    }

    void boothRowsCreatedOnceWhenEmpty()
    {
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定")), 0);
        QVERIFY(UserCHSMod::EnsureBoothRows());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定")), 66);
        // 序號 counts from 0 and 號碼 is one higher, padded to three digits: 0 gives 001 and 65 gives
        // 066. The blank cells are empty text; nulls would print as "null".
        QCOMPARE(rowsText(QStringLiteral("SELECT 序號, 號碼, 名稱, 開始, 包時, 人數, 狀態, 卡號, 方式, 備註, 提醒 FROM 包廂設定 "
                                         "WHERE 序號 IN (0, 65) ORDER BY 序號")),
                 QStringLiteral("0,001,一般包廂,,,0,0,,0,,0;65,066,一般包廂,,,0,0,,0,,0"));
        // Any rows at all: left alone.
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 包廂設定 WHERE 序號 > 2")));
        // Rows 0 to 2 remain. The call still returns true, but it does not fill the table up to 66
        // again.
        QVERIFY(UserCHSMod::EnsureBoothRows());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定")), 3);
    }

    // Last: it takes a table away.
    void aFailedStatementIsReportedAndTheRestRun()
    {
        // From here on runCleanups can no longer return an empty list, so a test that expects one
        // has to be declared above this one.
        QVERIFY(ExecSql(QStringLiteral("DROP TABLE 進書")));
        // One in the middle too: the statements run in one transaction, and
        // those after a failed one still land.
        QVERIFY(ExecSql(QStringLiteral("DROP TABLE 休息日")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 租書保留 (卡號, 日期) VALUES ('H9', '2024-06-01')")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 回饋優惠 (類別, 時間) VALUES ('Z', NULL)")));
        const QStringList failures = StartOfDay::runCleanups(kToday);
        // Two cleanup statements use 休息日 and one uses 進書, which makes three messages from two
        // dropped tables. Each starts with its table's name, in the order the statements ran.
        QCOMPARE(failures.size(), 3);
        QVERIFY(failures.at(0).startsWith(QStringLiteral("休息日: ")));
        QVERIFY(failures.at(1).startsWith(QStringLiteral("休息日: ")));
        QVERIFY(failures.at(2).startsWith(QStringLiteral("進書: ")));
        // Both repairs belong to tables that still exist; finding them done shows that the
        // failures did not roll back the rest of the transaction.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書保留 WHERE 卡號 = 'H9'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 回饋優惠 WHERE 時間 IS NULL")), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included below it
// for the test slots to be found and linked.
QTEST_MAIN(TestStartOfDay)
#include "tstdb_startofday.moc"
