// 資料庫管理 without a screen: the three forced returns, the table list and
// its emptying, and the history purge by year, on both backends; the
// questions of the emptying and the purge name the days registered in the
// shift accounts whose 營收金額 they would move.
#include "TestShop.h"
#include "RefusingTrigger.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "maintenance/DatabaseAdmin.h"
#include "maintenance/HistoryPurge.h"
#include "reports/CashRegister.h"

#include <QtTest>

using namespace ShopRows;

namespace {
// The remark expected after the overdue and the member return. The reason handed in is 書不'見了, so
// the constant also fixes that the apostrophe is dropped before the note is stored.
const QString kNote = QStringLiteral("執行人：店長 書不見了");

// Parameters come as code, then card, while the column list has the card first; the binding below
// puts them in column order. A null QVariant as due or day is stored as NULL, which is how the
// undated lines are made. Each line starts with the note 'old', so a test can tell a line that was
// rewritten from one that was left alone.
void addLine(const QString &table, const QString &code, const QString &card, const QString &state, const QVariant &due,
             const QVariant &day = QStringLiteral("2024-03-01"))
{
    // The table name goes in through arg because a placeholder cannot stand for an identifier; the
    // values are bound.
    exec(QStringLiteral("INSERT INTO %1 (日期, 卡號, 國際書碼, 租況, 限還日期, 備註) VALUES (?, ?, ?, ?, ?, 'old')").arg(table),
         {day, card, code, state, due});
}

// The codes of the lines of a table in a state, sorted.
QStringList codes(const QString &table, const QString &state)
{
    // The caller compares the result with a whole list, so a line closed too many shows up just as
    // one closed too few. Since the result is ordered, the expected lists have to be sorted too.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼 FROM %1 WHERE 租況 = ? ORDER BY 國際書碼").arg(table), {state});
    QStringList out;
    for (; !rs.isEOF(); rs.MoveNext())
        out << rs.text(QStringLiteral("國際書碼"));
    return out;
}

}  // namespace

// QtTest calls init and cleanup around each test function and around each data row, so every run
// has its own shop. That is why a test may drop a table or plant a refusing trigger without
// undoing it.
class TestDatabaseAdmin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Lines of both tables: due before, on and after 2024-03-10, without a
    // due date, already back, and a second member's.
    static void addFixture()
    {
        // The totals of this fixture return as plain numbers in the tests below: seven live lines
        // (six 已租, one 已還), two open history lines and two members. Adding a line here changes the
        // expected counts of the listing, the emptying and the forced returns.
        const QString live = QStringLiteral("外租內閱"), history = QStringLiteral("外租內閱歷史");
        // C002 has an empty name on purpose: the summary of the member return is checked with and
        // without one.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES ('C001', '王小明', '零租'), ('C002', '', '零租')"));
        // A1, A2 and A3 lie one day before, on and one day after the day the tests choose, so they
        // show on which side of the limit the chosen day itself falls.
        addLine(live, QStringLiteral("A1"), QStringLiteral("C001"), QStringLiteral("已租"), QStringLiteral("2024-03-09"));
        addLine(live, QStringLiteral("A2"), QStringLiteral("C001"), QStringLiteral("已租"), QStringLiteral("2024-03-10"));
        addLine(live, QStringLiteral("A3"), QStringLiteral("C001"), QStringLiteral("已租"), QStringLiteral("2024-03-11"));
        addLine(live, QStringLiteral("A4"), QStringLiteral("C001"), QStringLiteral("已租"), QVariant());
        addLine(live, QStringLiteral("A5"), QStringLiteral("C001"), QStringLiteral("已還"), QStringLiteral("2024-03-01"));
        // The second member's lines separate the returns: the overdue and undated returns reach
        // across members, while the member return of C001 has to leave B1 and B2 open.
        addLine(live, QStringLiteral("B1"), QStringLiteral("C002"), QStringLiteral("已租"), QStringLiteral("2024-03-01"));
        addLine(live, QStringLiteral("B2"), QStringLiteral("C002"), QStringLiteral("已租"), QVariant());
        // Both history lines are overdue by date as well, yet the overdue return must not take
        // them; only the member return reaches into this table.
        addLine(history, QStringLiteral("H1"), QStringLiteral("C001"), QStringLiteral("已租"), QStringLiteral("2024-03-01"));
        addLine(history, QStringLiteral("H2"), QStringLiteral("C002"), QStringLiteral("已租"), QStringLiteral("2024-03-01"));
    }

private slots:
    void init()
    {
        // The shared records are emptied before the shop is opened, so nothing that an earlier
        // test left in them is carried into this one. The message history is shared in the same
        // way and is cleared below.
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::history().clear();
        // The returns stamp their lines from Clock, so a fixed moment lets the return date and
        // time be compared exactly.
        Clock::set(QDateTime(QDate(2024, 3, 20), QTime(14, 5, 9)));
    }
    void cleanup()
    {
        Clock::reset();
        // The batch size outlives a test, and purgeByYear lowers it to 2. Putting it back here
        // rather than at the end of that test also covers the case where a check fails and the
        // test returns early.
        HistoryPurge::setBatchSize(5000);
        shop.reset();
    }

    // Each forced return closes exactly its lines: the overdue return by the
    // chosen day (never a line without a due date), the undated return only
    // those, the member return the member's open lines in both tables.
    void forcedReturnsClose_data()
    {
        // The kind picks the call in forcedReturnsClose: 0 overdue, 1 member, 2 undated.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("closedLive");
        QTest::addColumn<QStringList>("closedHistory");
        QTest::addColumn<QString>("note");
        // Due on the 9th, the 10th and the 1st: the chosen day, the 10th, is included. A3 is due
        // on the 11th, A4 and B2 have no due date, so all three stay out.
        QTest::newRow("overdue") << 0 << QStringList{"A1", "A2", "B1"} << QStringList{} << kNote;
        // The due date plays no part here: A3 is not yet due on the chosen day and A4 has none,
        // and both are closed along with H1 in the history.
        QTest::newRow("member") << 1 << QStringList{"A1", "A2", "A3", "A4"} << QStringList{"H1"} << kNote;
        // This return takes no reason, so its note is a fixed text behind the name.
        QTest::newRow("undated") << 2 << QStringList{"A4", "B2"} << QStringList{}
                                 << QStringLiteral("執行人：店長-沒有限還日期的書");
    }
    void forcedReturnsClose()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, closedLive);
        QFETCH(QStringList, closedHistory);
        QFETCH(QString, note);
        addFixture();
        // Counted before anything is returned, and equal to the three lines the overdue row then
        // closes (A1, A2, B1): the count and the return have to agree on the limit.
        QCOMPARE(DatabaseAdmin::countOverdue(QDate(2024, 3, 10)), 3);
        // An apostrophe inside the reason must neither break the statement nor reach the note.
        const QString reason = QStringLiteral("書不'見了");
        const PostingResult r = kind == 0   ? DatabaseAdmin::returnOverdue(QDate(2024, 3, 10), reason, QStringLiteral("店長"))
                                : kind == 1 ? DatabaseAdmin::returnMember(QStringLiteral("C001"), reason, QStringLiteral("店長"))
                                            : DatabaseAdmin::returnUndated(QStringLiteral("店長"));
        QVERIFY2(r.done(), qPrintable(r.message));
        // One total covers both tables: for the member row it is 4 live lines and 1 history line,
        // so 5.
        QCOMPARE(r.count, closedLive.size() + closedHistory.size());
        // A5 was already back before the call, so it belongs to the expected list in each row.
        // Sorting is needed after the join: the undated row gives A5, A4, B2, while the query
        // returns A4, A5, B2.
        QStringList back = QStringList{"A5"} + closedLive;
        back.sort();
        QCOMPARE(codes(QStringLiteral("外租內閱"), QStringLiteral("已還")), back);
        // For the overdue and undated rows the expected list is empty, which proves that the
        // history was not touched.
        QCOMPARE(codes(QStringLiteral("外租內閱歷史"), QStringLiteral("已還")), closedHistory);
        for (const QString &code : closedLive + closedHistory) {
            // A code occurs in one table only, so finding it in the live list is enough to choose
            // the table to read.
            const QString table = closedLive.contains(code) ? QStringLiteral("外租內閱") : QStringLiteral("外租內閱歷史");
            Recordset rs = MSSQLMod::OpenSqlRs(
                QStringLiteral("SELECT 還書日期, 還書時間, 備註 FROM %1 WHERE 國際書碼 = ?").arg(table), {code});
            QCOMPARE(rs.text(QStringLiteral("備註")), note);
            QCOMPARE(rs.text(QStringLiteral("還書日期")), QStringLiteral("2024-03-20"));
            // The time column holds the full date and time, not the time of day alone.
            QCOMPARE(rs.text(QStringLiteral("還書時間")), QStringLiteral("2024-03-20 14:05:09"));
        }
        // The line already back keeps its note.
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 外租內閱 WHERE 國際書碼 = 'A5'")).toString(), QStringLiteral("old"));
    }

    void forcedReturnsRefuseBadInput_data()
    {
        // The undated return has no rows here, since its one argument is the name and it has no
        // reason or card to refuse.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("overdue without reason") << 0 << QString() << QString()
                                                << QStringLiteral("執行{逾期書籍歸還｝,請務必輸入原因!!");
        // The overdue return judges the reason after the apostrophes are taken out, so '' counts
        // as empty. The member return differs: memberReturnNoteAndSummary shows it accepting a
        // single apostrophe.
        QTest::newRow("overdue, apostrophes only") << 0 << QString() << QStringLiteral("''")
                                                   << QStringLiteral("執行{逾期書籍歸還｝,請務必輸入原因!!");
        QTest::newRow("member without card") << 1 << QString() << QStringLiteral("r") << QStringLiteral("必須輸入卡號和原因!!");
        QTest::newRow("member without reason") << 1 << QStringLiteral("C001") << QString()
                                               << QStringLiteral("必須輸入卡號和原因!!");
        QTest::newRow("card of no member") << 1 << QStringLiteral("X9") << QStringLiteral("r")
                                           << QStringLiteral("系統未找到卡號:X9 , 請輸入正確!!");
        // Open lines of a card without a member record stay open.
        QTest::newRow("card with lines, no member") << 1 << QStringLiteral("C003") << QStringLiteral("r")
                                                    << QStringLiteral("系統未找到卡號:C003 , 請輸入正確!!");
    }
    void forcedReturnsRefuseBadInput()
    {
        QFETCH(int, kind);
        QFETCH(QString, card);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        addFixture();
        // An open line whose card has no record in 客戶資料. Without it, the C003 row could not show
        // that the missing member, rather than the lack of books, decides the refusal.
        addLine(QStringLiteral("外租內閱"), QStringLiteral("C1"), QStringLiteral("C003"), QStringLiteral("已租"),
                QStringLiteral("2024-03-01"));
        const PostingResult r = kind == 0 ? DatabaseAdmin::returnOverdue(QDate(2024, 3, 10), reason, QStringLiteral("店長"))
                                          : DatabaseAdmin::returnMember(card, reason, QStringLiteral("店長"));
        // Refused means turned down because of the input; a statement that breaks in the database
        // gives failed instead, as failedForcedReturnChangesNothing checks.
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
        // Only A5, back from the start, may be counted: a refusal comes before any line is
        // written.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱 WHERE 租況 = '已還'")), 1);
    }

    // A reason of apostrophes only is a reason for the member return; its
    // note then ends with the name and a space. The summary names the member.
    void memberReturnNoteAndSummary()
    {
        addFixture();
        const PostingResult r = DatabaseAdmin::returnMember(QStringLiteral("C002"), QStringLiteral("'"), QStringLiteral("店長"));
        QVERIFY2(r.done(), qPrintable(r.message));
        // With an empty name the sentence keeps its shape, and the space before 已租書 follows the
        // colon directly.
        QCOMPARE(r.message, QStringLiteral("卡號:C002  姓名: 已租書全部歸還!"));
        // B1, B2 and H2: the live lines and the history line of C002 together.
        QCOMPARE(r.count, 3);
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 外租內閱歷史 WHERE 國際書碼 = 'H2'")).toString(),
                 QStringLiteral("執行人：店長 "));
        // The lookup builds the same sentence as the result message above, here with a name filled
        // in.
        QCOMPARE(DatabaseAdmin::lookUpMember(QStringLiteral("C001")).summary,
                 QStringLiteral("卡號:C001  姓名:王小明 已租書全部歸還!"));
    }

    // A statement that fails is reported, never followed by success, and the
    // member return leaves both tables as they were.
    void failedForcedReturnChangesNothing()
    {
        addFixture();
        // The history refuses its update while the live table would accept one. C001 has open
        // lines in both, so if the two updates were not undone together, A1 to A4 would stay
        // closed.
        RefusingTrigger::plant(QStringLiteral("外租內閱歷史"), QStringLiteral("UPDATE"));
        const PostingResult m = DatabaseAdmin::returnMember(QStringLiteral("C001"), QStringLiteral("r"), QStringLiteral("店長"));
        QVERIFY(m.failed());
        QVERIFY(m.message.contains(QStringLiteral("refused")));
        QCOMPARE(codes(QStringLiteral("外租內閱"), QStringLiteral("已還")), QStringList{"A5"});
        RefusingTrigger::plant(QStringLiteral("外租內閱"), QStringLiteral("UPDATE"));
        // Both calls run while the list is built, before the first check of the loop body. The
        // look at the table after the loop therefore speaks for both.
        for (const PostingResult &r : {DatabaseAdmin::returnOverdue(QDate(2024, 3, 10), QStringLiteral("r"), QStringLiteral("店長")),
                                       DatabaseAdmin::returnUndated(QStringLiteral("店長"))}) {
            QVERIFY(r.failed());
            QVERIFY(!r.message.isEmpty());
        }
        QCOMPARE(codes(QStringLiteral("外租內閱"), QStringLiteral("已還")), QStringList{"A5"});
    }

    void entriesMapToStatements_data()
    {
        // Entries 32, 33 and 46 are parts of a table: their statement carries a condition on 租況.
        // Entry 3 empties the whole of 外租內閱, so it overlaps 32 and 33.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("1") << 1 << QStringLiteral("上下班") << QStringList{"delete from 上下班"};
        QTest::newRow("3") << 3 << QStringLiteral("租書記錄") << QStringList{"delete from 外租內閱"};
        QTest::newRow("32") << 32 << QStringLiteral("租書記錄-已租") << QStringList{"delete from 外租內閱 where 租況='已租'"};
        QTest::newRow("33") << 33 << QStringLiteral("租書記錄-已還") << QStringList{"delete from 外租內閱 where 租況='已還'"};
        QTest::newRow("46") << 46 << QStringLiteral("歷史租書記錄-已還")
                            << QStringList{"delete from 外租內閱歷史 where 租況='已還'"};
        // The one entry here that spans several tables: choosing it gives three statements, in
        // this order.
        QTest::newRow("47") << 47 << QStringLiteral("包廂消費記錄")
                            << QStringList{"delete from 包廂消費記錄", "delete from 包廂消費明細記錄", "delete from 點餐記錄"};
    }
    void entriesMapToStatements()
    {
        QFETCH(int, number);
        QFETCH(QString, label);
        QFETCH(QStringList, statements);
        QCOMPARE(DatabaseAdmin::entries().size(), 47);
        const DatabaseAdmin::Entry *e = DatabaseAdmin::entry(number);
        // entry() hands back a pointer, and a failed QVERIFY leaves the test, so the lines below
        // never follow a null one.
        QVERIFY(e);
        QCOMPARE(e->number, number);
        QCOMPARE(e->label, label);
        QCOMPARE(DatabaseAdmin::clearStatements(*e), statements);
    }

    // The counts: one per entry; a table the database lacks reads -1 (the
    // list shows "--") and the others are counted all the same.
    void countsAndAFailedCount()
    {
        addFixture();
        // Dropping the table makes exactly one count fail, which shows whether the entries after
        // it are still counted.
        exec(QStringLiteral("DROP TABLE 櫃位"));
        const DatabaseAdmin::Counts c = DatabaseAdmin::countAll();
        QCOMPARE(c.counts.size(), 47);
        // The list is indexed from 0 and the entries are numbered from 1, so entry 3 sits at index
        // 2. Its 7 is the sum of the 6 open lines and the 1 returned line checked below under
        // entries 32 and 33.
        QCOMPARE(c.counts.at(2), 7);   // 租書記錄
        QCOMPARE(c.counts.at(4), 2);   // 客戶資料
        QCOMPARE(c.counts.at(29), -1); // 櫃位
        QCOMPARE(c.counts.at(31), 6);  // 租書記錄-已租
        QCOMPARE(c.counts.at(32), 1);  // 租書記錄-已還
        QCOMPARE(c.counts.at(44), 2);  // 歷史租書記錄-已租
        // The failure is kept beside the counts instead of ending the call, so one missing table
        // still leaves a usable list.
        QVERIFY(!c.firstError.isEmpty());
        // The question takes entry numbers and finds each count at the number less one: 30 reads
        // index 29, whose -1 is written as "--".
        const QString q = DatabaseAdmin::clearQuestion({30, 32}, c.counts);
        QVERIFY(q.contains(QStringLiteral("30. 櫃位 : -- 筆")));
        QVERIFY(q.contains(QStringLiteral("32. 租書記錄-已租 : 6 筆")));
    }

    // Emptying: 32 takes only the open lines; 47 its two extra tables where
    // the database has them; everything in one transaction.
    void clearingEmptiesChosenEntries()
    {
        addFixture();
        // A line in a third state, which neither 32 nor 33 covers, so only emptying the whole
        // table would take it.
        exec(QStringLiteral("INSERT INTO 外租內閱 (國際書碼, 租況) VALUES ('R1', '已退')"));
        const PostingResult r = DatabaseAdmin::clearEntries({32, 5});
        QVERIFY2(r.done(), qPrintable(r.message));
        // The six open lines and the two members; the result adds up the rows of all chosen
        // entries.
        QCOMPARE(r.count, 6 + 2);
        QCOMPARE(codes(QStringLiteral("外租內閱"), QStringLiteral("已租")), QStringList{});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱")), 2);  // 已還 and 已退 stay
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料")), 0);
        // The two history lines are open as well, but they belong to another entry and must stay.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱歷史")), 2);

        exec(QStringLiteral("INSERT INTO 點餐記錄 (品名) VALUES ('茶'), ('餅')"));
        const PostingResult booth = DatabaseAdmin::clearEntries({47});
        QVERIFY2(booth.done(), qPrintable(booth.message));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 點餐記錄")), 0);
        // An empty choice is refused, not reported as done with zero rows.
        QVERIFY(DatabaseAdmin::clearEntries({}).refused());
    }

    void failedClearingEmptiesNothing()
    {
        addFixture();
        // Entry 45 covers the open lines of the history, where the fixture has H1 and H2, so its
        // delete meets the trigger. The deletes of 5 and 3 would pass on their own; both tables
        // have to be full again afterwards, whatever order the entries are worked in.
        RefusingTrigger::plant(QStringLiteral("外租內閱歷史"), QStringLiteral("DELETE"));
        const PostingResult r = DatabaseAdmin::clearEntries({5, 3, 45});
        QVERIFY(r.failed());
        // The message names the table that failed, so the user learns which of the chosen entries
        // stopped the emptying.
        QVERIFY(r.message.contains(QStringLiteral("外租內閱歷史")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料")), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱")), 7);
    }

    // The year list: returned lines only, the undated group first; the purge
    // deletes the ticked years' returned lines, in batches, and nothing else.
    void purgeByYear()
    {
        const QString h = QStringLiteral("外租內閱歷史");
        for (int i = 0; i < 5; ++i)
            addLine(h, QStringLiteral("Y22-%1").arg(i), QStringLiteral("C1"), QStringLiteral("已還"), QVariant(),
                    QStringLiteral("2022-0%1-15").arg(i + 1));
        // The last day of a year, to check that the line is grouped under 2023 and not taken along
        // with 2022.
        addLine(h, QStringLiteral("Y23"), QStringLiteral("C1"), QStringLiteral("已還"), QVariant(), QStringLiteral("2023-12-31"));
        // Returned lines without a date belong to no year and form the undated group.
        addLine(h, QStringLiteral("N1"), QStringLiteral("C1"), QStringLiteral("已還"), QVariant(), QVariant());
        addLine(h, QStringLiteral("N2"), QStringLiteral("C1"), QStringLiteral("已還"), QVariant(), QVariant());
        // O22 and R22 fall in the purged year but are not 已還, and ON is the same case for the
        // undated group. L22 fits year and state but lies in the live table. All four must survive
        // both purges.
        addLine(h, QStringLiteral("O22"), QStringLiteral("C1"), QStringLiteral("已租"), QVariant(), QStringLiteral("2022-05-01"));
        addLine(h, QStringLiteral("R22"), QStringLiteral("C1"), QStringLiteral("已退"), QVariant(), QStringLiteral("2022-05-01"));
        addLine(h, QStringLiteral("ON"), QStringLiteral("C1"), QStringLiteral("已租"), QVariant(), QVariant());
        addLine(QStringLiteral("外租內閱"), QStringLiteral("L22"), QStringLiteral("C1"), QStringLiteral("已還"), QVariant(),
                QStringLiteral("2022-05-01"));

        HistoryPurge::Listing l = HistoryPurge::listYears();
        QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
        // Three groups: 2 undated, 5 of 2022 and 1 of 2023, together the total of 8. The open and
        // the 已退 lines are in none of them.
        QCOMPARE(l.years.size(), 3);
        QVERIFY(l.years.at(0).undated);
        // The flag marks the undated group; its year is an empty text.
        QCOMPARE(l.years.at(0).year, QString());
        QCOMPARE(l.years.at(0).count, 2);
        QCOMPARE(l.years.at(1).year, QStringLiteral("2022"));
        QCOMPARE(l.years.at(1).count, 5);
        QCOMPARE(l.years.at(2).year, QStringLiteral("2023"));
        QCOMPARE(l.total, 8);
        QCOMPARE(HistoryPurge::totalText(l.total), QStringLiteral("合計歷史已還租書記錄共:8筆"));
        // The text is built from the two numbers alone: 2 items ticked and 7 lines are simply
        // passed in.
        QCOMPARE(HistoryPurge::question(2, 7), QStringLiteral("確定執行清除動作 ?\r\n勾選項:2\r\n總筆數:7\r\n"));

        // Five lines in batches of two need three rounds (2, 2 and 1), so the purge must go on
        // after a full batch and add up the rows of all rounds.
        HistoryPurge::setBatchSize(2);
        const PostingResult r = HistoryPurge::purge({l.years.at(1)});
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 5);
        QCOMPARE(codes(h, QStringLiteral("已還")), QStringList({"N1", "N2", "Y23"}));
        QCOMPARE(codes(h, QStringLiteral("已租")), QStringList({"O22", "ON"}));
        QCOMPARE(codes(h, QStringLiteral("已退")), QStringList{"R22"});
        QCOMPARE(codes(QStringLiteral("外租內閱"), QStringLiteral("已還")), QStringList{"L22"});

        // The listing was read before the first purge and is still used here: a group describes
        // which lines to take, and the undated one was not affected by the purge of 2022.
        const PostingResult undated = HistoryPurge::purge({l.years.at(0)});
        QCOMPARE(undated.count, 2);
        QCOMPARE(codes(h, QStringLiteral("已還")), QStringList{"Y23"});
        QCOMPARE(codes(h, QStringLiteral("已租")), QStringList({"O22", "ON"}));
        // Read again, the emptied groups are gone from the list instead of standing there with a
        // count of 0.
        l = HistoryPurge::listYears();
        QCOMPARE(l.years.size(), 1);
        QCOMPARE(l.total, 1);
    }

    // Registered days (交班統計) on 2022-03-15 and 2023-12-31. The 2022 purge
    // would take a zero-rent rent off the first; a points line, a line with
    // no rent and a day not registered move nothing registered. Emptying the
    // deposits moves the day they were taken; the members table no day.
    void questionsNameTheRegisteredDaysMoved()
    {
        exec(QStringLiteral("INSERT INTO 每日銀收記錄 (員工, 日期, 電腦營收) VALUES ('小美', '2022-03-15 22:00:00', 1050), "
                            "('小美', '2023-12-31 22:00:00', 5000)"));
        // One reason per line: A has rent on a registered day and counts; B is on the same day but
        // a 點數 line; C is on the other registered day with a rent of 0; D has rent, but 2022-05-15
        // is not registered.
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (員工, 日期, 卡號, 會員類別, 國際書碼, 租況, 租金) VALUES "
                            "('小美', '2022-03-15', 'Z1', '零租', 'A', '已還', 1050), "
                            "('小美', '2022-03-15', 'P1', '點數', 'B', '已還', 750), "
                            "('小美', '2023-12-31', 'Z1', '零租', 'C', '已還', 0), "
                            "('小美', '2022-05-15', 'Z1', '內閱', 'D', '已還', 500)"));
        exec(QStringLiteral("INSERT INTO 押金記錄 (員工, 日期, 卡號, 押金) VALUES ('小美', '2023-12-31', 'Z1', 5000)"));
        const HistoryPurge::Listing l = HistoryPurge::listYears();
        QCOMPARE(l.years.size(), 2);
        QString error;
        // Both listed years are passed, so 2023-12-31 is considered too and left out because C
        // carries no rent. A result without a value means the question could not be answered,
        // which is different from an empty list of days.
        const std::optional<QList<QDate>> purged = HistoryPurge::registeredDays(l.years, &error);
        QVERIFY2(purged, qPrintable(error));
        QCOMPARE(*purged, QList<QDate>{QDate(2022, 3, 15)});
        QCOMPARE(CashRegister::registeredDaysWarning(*purged),
                 QStringLiteral("注意:下列日期的營收已在交班統計登記,執行後該日的營收金額將與登記的電腦營收不符:\r\n2022-03-15"));
        // No days give an empty text, so a question can append the warning without asking first.
        QCOMPARE(CashRegister::registeredDaysWarning({}), QString());

        // The numbers are looked up by table and condition, so the test does not depend on the
        // order of the entries. Numbers start at 1, so 0 still means not found.
        int deposits = 0, members = 0, returned = 0;
        for (const DatabaseAdmin::Entry &e : DatabaseAdmin::entries()) {
            if (e.table == QStringLiteral("押金記錄"))
                deposits = e.number;
            else if (e.table == QStringLiteral("客戶資料"))
                members = e.number;
            else if (e.table == QStringLiteral("外租內閱歷史") && e.condition.contains(QStringLiteral("已還")))
                returned = e.number;
        }
        QVERIFY(deposits && members && returned);
        const std::optional<QList<QDate>> emptied = DatabaseAdmin::registeredDaysMoved({members, deposits, returned}, &error);
        QVERIFY2(emptied, qPrintable(error));
        // The days come in date order although the entries were passed as members, deposits,
        // returned: 2022-03-15 comes from the history, 2023-12-31 from the deposit.
        QCOMPARE(*emptied, (QList<QDate>{QDate(2022, 3, 15), QDate(2023, 12, 31)}));
        // The odd day 0001-01-01 stands in for a missing result, so a failed lookup cannot pass
        // for the empty list expected here.
        QCOMPARE(DatabaseAdmin::registeredDaysMoved({members}, &error).value_or(QList<QDate>{QDate(1, 1, 1)}), QList<QDate>{});

        // Eleven registered days: ten named, then how many.
        QList<QDate> many;
        for (int d = 1; d <= 11; ++d)
            many << QDate(2022, 1, d);
        QVERIFY(CashRegister::registeredDaysWarning(many).endsWith(QStringLiteral("2022-01-10 等共11天")));
    }

    void failedPurgeIsReported()
    {
        addLine(QStringLiteral("外租內閱歷史"), QStringLiteral("Y"), QStringLiteral("C1"), QStringLiteral("已還"), QVariant(),
                QStringLiteral("2022-01-01"));
        // The one returned line belongs to 2022; its delete is refused, so the message has to name
        // that year and the line has to stay.
        RefusingTrigger::plant(QStringLiteral("外租內閱歷史"), QStringLiteral("DELETE"));
        const PostingResult r = HistoryPurge::purge(HistoryPurge::listYears().years);
        QVERIFY(r.failed());
        QVERIFY(r.message.contains(QStringLiteral("2022")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱歷史")), 1);
    }
};

// Without a GUI application no display is needed, which fits a test that calls the maintenance
// functions directly.
QTEST_GUILESS_MAIN(TestDatabaseAdmin)
#include "tstdb_databaseadmin.moc"
