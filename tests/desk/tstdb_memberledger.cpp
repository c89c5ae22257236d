// The desk's member ledgers on a real shop database: the period ledger's days,
// attribution and totals, the record logs' range tests, marks and code texts,
// the points trace, and the quick buttons' pledge check.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/Records.h"
#include "desk/DeskQuickActions.h"
#include "desk/MemberLedger.h"
#include "desk/MemberRecordLogs.h"
#include "desk/PointsTrace.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

#include <QtTest>

using namespace ShopRows;

namespace {

// The fixed day that the offsets below count from. As 10 March it lets a range reach back over the
// end of a 28-day February: offsets -12 to -8 run from 26 February to 2 March. Moving it can
// change what the month-end case covers.
const QDate kToday(2026, 3, 10);


// Gives the date as yyyy-MM-dd text, so day(-1) is "2026-03-09". It depends on kToday alone, not
// on Clock, which lets the _data functions use it before init() has run.
QString day(int offset)
{
    return kToday.addDays(offset).toString(Qt::ISODate);
}

// A row of a table; money columns are given in whole units, a null stays null.
void row(const QString &table, QVariantMap cols, const QStringList &money = {})
{
    // Amounts are given whole; the table's money columns store hundredths.
    const TableDef *def = Schema::table(table);
    // A column is scaled if the caller lists it or the schema types it as Money. For a table that
    // the schema doesn't know, def is null and only the caller's list decides.
    for (auto it = cols.begin(); it != cols.end(); ++it) {
        bool isMoney = money.contains(it.key());
        if (def)
            for (const Column &c : def->columns)
                isMoney = isMoney || (c.name == it.key() && c.type == ColType::Money);
        // Without the null test, a null amount would go through toLongLong() as 0 and be stored as
        // a real zero. The ledger test needs the difference, because a line with a null discount
        // is treated differently from one with a discount of 0.
        if (isMoney && !it.value().isNull())
            it.value() = Money::whole(it.value().toLongLong()).toColumn();
    }
    // One placeholder per column. keys() and values() of the map both come in key order, so each
    // value meets its own column. The values travel apart from the SQL text, so a card such as
    // V1'X needs no escaping here; table and column names go into the text as they are.
    const QStringList marks(cols.size(), QStringLiteral("?"));
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, cols.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
         cols.values());
}

// The amount columns of a rental line, named outright so that they are scaled whatever type the
// schema gives them. Both rental tables are filled with this one list.
const QStringList kLineMoney{QStringLiteral("租金"), QStringLiteral("扣金"), QStringLiteral("回饋金"),
                             QStringLiteral("折扣金"), QStringLiteral("餘點")};

// The card and date arguments overwrite any 卡號 or 日期 already in cols. The state is only a default:
// a line counts as 已租 unless the caller passes another one, such as 已還 or 已退.
void rentalLine(const QString &table, const QString &card, const QString &rented, QVariantMap cols)
{
    cols.insert(QStringLiteral("卡號"), card);
    cols.insert(QStringLiteral("日期"), rented);
    if (!cols.contains(QStringLiteral("租況")))
        cols.insert(QStringLiteral("租況"), QStringLiteral("已租"));
    row(table, cols, kLineMoney);
}

// Linear search by grid name. An unknown name ends the whole test program through qFatal, since a
// reference has no empty value to return; a mistyped grid therefore shows up at once.
const MemberRecordLogs::LogDef &logNamed(const QString &grid)
{
    for (const MemberRecordLogs::LogDef &log : MemberRecordLogs::logs())
        if (log.grid == grid)
            return log;
    qFatal("no log %s", qPrintable(grid));
}

// Finds the first rule for a column within one log. It aborts like logNamed() when the log has no
// rule for that column, so it can't be used to ask whether a rule exists.
const MemberRecordLogs::Rule &ruleOf(const QString &grid, const QString &column)
{
    for (const MemberRecordLogs::Rule &r : logNamed(grid).rules)
        if (r.column == column)
            return r;
    qFatal("no rule %s", qPrintable(column));
}

// Collects one column's texts from the top row to the bottom. The header's position is used as the
// cell index in each row, so headers and cells must share one order, and the name must be an
// existing header: indexOf() gives -1 otherwise. A log without rows gives an empty list.
QStringList column(const MemberRecordLogs::Log &log, const QString &name)
{
    const int at = int(log.headers.indexOf(name));
    QStringList out;
    for (const auto &r : log.rows)
        out << r.at(at).text;
    return out;
}

}  // namespace

// Qt Test runs the private slots as tests and feeds each one that has a matching _data slot with
// its rows. init() and cleanup() surround every single data row, so each row starts with its own
// shop and can count records without regard to earlier rows.
class TestMemberLedger : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // Runs before each test and each data row, but after the _data function has built its table.
    // Data functions must therefore not touch the shop or count on the clock being set.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Pins the clock to the afternoon of kToday, so code that asks Clock for the time agrees
        // with the offsets used in the rows, on whatever day the tests run.
        Clock::set(QDateTime(kToday, QTime(14, 30, 5)));
    }
    // Qt Test calls this after a failed check too, so the pinned clock and the shop don't carry
    // over into the next test.
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    // ---- the period ledger -------------------------------------------------------

    void ledgerDays_data()
    {
        // from and to are offsets from kToday; days is the expected number of day rows with both
        // ends counted, as in 0 - (-6) + 1 = 7 for the week.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("days");
        QTest::newRow("one day") << 0 << 0 << 1;
        QTest::newRow("a week") << -6 << 0 << 7;
        // An end before the start is no error: it gives no day rows, and the totals row becomes
        // row 1.
        QTest::newRow("reversed") << 0 << -1 << 0;
        QTest::newRow("across a month end") << -12 << -8 << 5;
    }
    // No records are inserted, so this checks the shape of the ledger alone: numbering, dates, and
    // what a day or a total shows when there is nothing to add.
    void ledgerDays()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, days);
        const MemberLedger::Ledger l =
            MemberLedger::build(QStringLiteral("V1"), kToday.addDays(from), kToday.addDays(to));
        QCOMPARE(l.days.size(), days);
        // The extra row is the totals row. Rows are counted from 1, so day rows are 1 to days and
        // the totals are at days + 1.
        QCOMPARE(MemberLedger::rowCount(l), days + 1);
        for (int k = 1; k <= days; ++k) {
            QCOMPARE(MemberLedger::rowTexts(l, k).at(0), QString::number(k));
            // Row k shows the day k - 1 after the start. For the week, row 1 is day(-6) and row 7
            // is day(0).
            QCOMPARE(MemberLedger::rowTexts(l, k).at(1), day(from + k - 1));
            QCOMPARE(MemberLedger::rowTexts(l, k).at(12), QStringLiteral("0"));  // 租後餘點 with no line
        }
        const QStringList totals = MemberLedger::rowTexts(l, days + 1);
        QCOMPARE(totals.size(), MemberLedger::headers().size());
        QCOMPARE(totals.at(0), QString::number(days + 1));
        QCOMPARE(totals.at(1), QStringLiteral("統計"));
        // These two columns show dashes in place of a sum. Column 12 holds the lowest remaining
        // points of a day, and adding such balances up over days would mean nothing.
        QCOMPARE(totals.at(11), QStringLiteral("--"));
        QCOMPARE(totals.at(12), QStringLiteral("--"));
        QCOMPARE(totals.at(2), QStringLiteral("0"));
        QVERIFY(l.errors.isEmpty());
    }

    // One card gets records in several tables over four days, with amounts chosen so that a value
    // landing on the wrong day or in the wrong column changes a checked cell. Rent belongs to the
    // day of rental, the overdue fee to 還書日期.
    void ledgerAttributesRentToRentalDayAndFeeToReturnDay()
    {
        const QString v1 = QStringLiteral("V1'X");  // an apostrophe is part of the card
        // Rented two days ago, returned today with an overdue fee.
        rentalLine(QStringLiteral("外租內閱歷史"), v1, day(-2),
                   {{QStringLiteral("租況"), QStringLiteral("已還")}, {QStringLiteral("租金"), 30},
                    {QStringLiteral("折扣金"), 5}, {QStringLiteral("回饋金"), 2}, {QStringLiteral("餘點"), 40},
                    {QStringLiteral("扣金"), 10}, {QStringLiteral("還書日期"), day(0)}});
        // Same day, still out, no discount recorded: its rent adds nothing, its rebate counts.
        rentalLine(QStringLiteral("外租內閱"), v1, day(-2),
                   {{QStringLiteral("租金"), 20}, {QStringLiteral("折扣金"), QVariant()}, {QStringLiteral("回饋金"), 1},
                    {QStringLiteral("餘點"), 35}});
        // The rebate line of that day, with its negative rent.
        rentalLine(QStringLiteral("外租內閱"), v1, day(-2),
                   {{QStringLiteral("租金"), -4}, {QStringLiteral("折扣金"), 0}, {QStringLiteral("餘點"), 38}});
        // Another member's and another range's lines count nowhere.
        rentalLine(QStringLiteral("外租內閱"), QStringLiteral("V2"), day(-2), {{QStringLiteral("租金"), 99}});
        // Six days before the range starts, so the card matches but the date doesn't. The V2 line
        // above is the opposite case: right day, wrong card.
        rentalLine(QStringLiteral("外租內閱"), v1, day(-9), {{QStringLiteral("租金"), 99}});
        row(QStringLiteral("計時記錄"), {{QStringLiteral("卡號"), v1}, {QStringLiteral("日期"), day(-1)}, {QStringLiteral("元"), 15}});
        // Two identical purchases on one day are two purchases. If equal rows were merged, column
        // 6 would show 100 and not 200.
        for (int i = 0; i < 2; ++i)
            row(QStringLiteral("購點記錄"),
                {{QStringLiteral("卡號"), v1}, {QStringLiteral("日期"), day(-1)}, {QStringLiteral("配發點數"), 100}});
        row(QStringLiteral("續租記錄"),
            {{QStringLiteral("卡號"), v1}, {QStringLiteral("日期"), day(-3)}, {QStringLiteral("扣點"), 3},
             {QStringLiteral("租金"), 4}},
            {QStringLiteral("扣點"), QStringLiteral("租金")});
        row(QStringLiteral("回饋金使用記錄"),
            {{QStringLiteral("卡號"), v1}, {QStringLiteral("日期"), day(0)}, {QStringLiteral("使用"), 7}});
        row(QStringLiteral("租書折扣"),
            {{QStringLiteral("卡號"), v1}, {QStringLiteral("日期"), day(-2)}, {QStringLiteral("折租金"), 27}},
            {QStringLiteral("折租金")});

        int lastDone = 0, steps = 0;
        // The callback must be called with 1, 2, 3 and so on without gaps. A failing QCOMPARE
        // leaves only the lambda, so build() runs on; lastDone then stays behind and the
        // comparison with stepCount() fails as well.
        const MemberLedger::Ledger l = MemberLedger::build(v1, kToday.addDays(-3), kToday, [&](int done, int all) {
            QCOMPARE(done, lastDone + 1);
            lastDone = done;
            steps = all;
        });
        QVERIFY2(l.errors.isEmpty(), qPrintable(l.errors.join(QLatin1Char('\n'))));
        // The last report must reach the announced total, and that total must equal stepCount(),
        // so a progress display sized by stepCount() ends exactly full.
        QCOMPARE(lastDone, MemberLedger::stepCount());
        QCOMPARE(steps, MemberLedger::stepCount());

        // The range starts at day(-3), so row 1 is three days ago, row 4 is today and row 5 holds
        // the totals.
        const QStringList d3 = MemberLedger::rowTexts(l, 1), d2 = MemberLedger::rowTexts(l, 2),
                          d1 = MemberLedger::rowTexts(l, 3), d0 = MemberLedger::rowTexts(l, 4),
                          totals = MemberLedger::rowTexts(l, 5);
        // Columns: 2 計時 ... 7 扣金, 8 租金(含滿折), 9 回饋金, 10 折後租金, 12 租後餘點, 15/16 續租, 19 回饋金使用.
        QCOMPARE(d2.at(8), QStringLiteral("21"));   // 30 − 5 and −4 − 0; the line without a discount adds nothing
        // 2 + 1: the rebate of the line without a discount counts although its rent doesn't, so
        // the two sums can't share one filter on the discount.
        QCOMPARE(d2.at(9), QStringLiteral("3"));
        // Comes from the 租書折扣 record, not from the rent in column 8, which is 21 on the same day.
        QCOMPARE(d2.at(10), QStringLiteral("27"));
        QCOMPARE(d2.at(12), QStringLiteral("35"));  // the lowest over both tables
        QCOMPARE(d2.at(7), QStringLiteral("0"));    // the fee is not the rental day's
        // The same history line that gave its rent to day(-2) gives its fee of 10 to today, while
        // today's rent stays 0.
        QCOMPARE(d0.at(7), QStringLiteral("10"));
        QCOMPARE(d0.at(8), QStringLiteral("0"));
        // No line was rented today, so there is no balance to take the lowest of, and the cell
        // shows 0.
        QCOMPARE(d0.at(12), QStringLiteral("0"));
        QCOMPARE(d0.at(19), QStringLiteral("7"));
        QCOMPARE(d1.at(2), QStringLiteral("15"));
        QCOMPARE(d1.at(6), QStringLiteral("200"));
        // 扣點 and 租金 of the renewal have different amounts, 3 and 4, so swapped columns would be
        // noticed.
        QCOMPARE(d3.at(15), QStringLiteral("3"));
        QCOMPARE(d3.at(16), QStringLiteral("4"));

        QCOMPARE(totals.at(0), QStringLiteral("5"));
        QCOMPARE(totals.at(2), QStringLiteral("15"));
        QCOMPARE(totals.at(6), QStringLiteral("200"));
        QCOMPARE(totals.at(7), QStringLiteral("10"));
        // Only day(-2) has rent in the range, so the total equals that day's 21.
        QCOMPARE(totals.at(8), QStringLiteral("21"));
        QCOMPARE(totals.at(9), QStringLiteral("3"));
        QCOMPARE(totals.at(12), QStringLiteral("--"));
        QCOMPARE(totals.at(19), QStringLiteral("7"));

        // The same range again gives the same rows.
        const MemberLedger::Ledger again = MemberLedger::build(v1, kToday.addDays(-3), kToday);
        // Compares every row, the totals included. Sums kept from one build() to the next would
        // show here, for example as 42 in place of 21.
        for (int k = 1; k <= MemberLedger::rowCount(l); ++k)
            QCOMPARE(MemberLedger::rowTexts(again, k), MemberLedger::rowTexts(l, k));
    }

    // ---- the record logs ------------------------------------------------------------

    void logRangeAtEndDays_data()
    {
        // listed tells whether a record stamped so must appear when the range runs from day(-3) to
        // day(-1). Both ends belong to the range.
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("listed");
        // Range: three days ago to yesterday.
        const QString changes = QStringLiteral("點數異動記錄"), plans = QStringLiteral("會員入方案記錄"),
                      bought = QStringLiteral("購點記錄"), used = QStringLiteral("回饋金使用記錄");
        QTest::newRow("by day: first day at midnight") << "HFGridLog_f" << changes << day(-3) + " 00:00:00" << true;
        // The stamp has a time of day. Compared as plain text, "2026-03-09 15:00:00" sorts after
        // "2026-03-09", so a simple upper bound would lose the whole last day; logs with such
        // stamps need a test by day.
        QTest::newRow("by day: last day at 15:00") << "HFGridLog_d" << plans << day(-1) + " 15:00:00" << true;
        QTest::newRow("by day: last day just before midnight") << "HFGridLog_f" << changes << day(-1) + " 23:59:59" << true;
        // Midnight starts the next day, so this stamp is one second past the range, where the row
        // before is its last second.
        QTest::newRow("by day: the day after") << "HFGridLog_f" << changes << day(0) + " 00:00:00" << false;
        QTest::newRow("by day: the day before") << "HFGridLog_d" << plans << day(-4) + " 23:59:59" << false;
        // These logs are tried with dates that have no time, where comparing the stored text with
        // both end dates already gives the right answer.
        QTest::newRow("as stored: first day") << "HFGridLog_b" << bought << day(-3) << true;
        QTest::newRow("as stored: last day") << "HFGridLog_b" << bought << day(-1) << true;
        QTest::newRow("as stored: the day after") << "HFGridLog_b" << bought << day(0) << false;
        QTest::newRow("as stored: the day before") << "HFGridLog_r" << used << day(-4) << false;
        QTest::newRow("as stored: rebate use on the last day") << "HFGridLog_r" << used << day(-1) << true;
    }
    void logRangeAtEndDays()
    {
        QFETCH(QString, grid);
        QFETCH(QString, table);
        QFETCH(QString, stamp);
        QFETCH(bool, listed);
        row(table, {{QStringLiteral("卡號"), QStringLiteral("V1")}, {QStringLiteral("日期"), stamp}});
        const MemberRecordLogs::LogDef &def = logNamed(grid);
        const MemberRecordLogs::Log log =
            MemberRecordLogs::load(def, QStringLiteral("V1"), kToday.addDays(-3), kToday.addDays(-1));
        QVERIFY2(log.error.isEmpty(), qPrintable(log.error));
        // The single inserted record is the only one in this fresh shop, so the count alone shows
        // whether it was listed.
        QCOMPARE(log.rows.size(), listed ? 1 : 0);
        // A reversed range lists nothing, whichever test the log uses.
        QCOMPARE(MemberRecordLogs::load(def, QStringLiteral("V1"), kToday.addDays(-1), kToday.addDays(-3)).rows.size(), 0);
    }

    // Loads each log from empty tables. That still runs the log's query against the real schema,
    // so a wrong table or column name surfaces as an error here, and the headers must be complete
    // even without rows.
    void everyLogLoads()
    {
        // The numbers of logs and tabs are fixed here on purpose of comparison: adding or removing
        // one means changing these checks too.
        QCOMPARE(MemberRecordLogs::logs().size(), 19);
        for (const MemberRecordLogs::LogDef &def : MemberRecordLogs::logs()) {
            const MemberRecordLogs::Log log = MemberRecordLogs::load(def, QStringLiteral("V1"), kToday, kToday);
            QVERIFY2(log.error.isEmpty(), qPrintable(def.grid + QStringLiteral(": ") + log.error));
            QCOMPARE(log.headers, def.columns);
        }
        QCOMPARE(MemberRecordLogs::outerTabs().size(), 13);
        QCOMPARE(MemberRecordLogs::innerTabs(1),
                 (QStringList{QStringLiteral("購續點數"), QStringLiteral("購續包月"), QStringLiteral("會員入方案"),
                              QStringLiteral("購買折數")}));
        QCOMPARE(MemberRecordLogs::innerTabs(2).size(), 4);
    }

    // Lines of one card are spread over the history and the current table and must come out as one
    // list, ordered by date and time together. The apostrophe in the card must also get through
    // the query.
    void rentalLogJoinsBothTablesNewestFirstWithMarks()
    {
        const QString card = QStringLiteral("V'1");
        rentalLine(QStringLiteral("外租內閱歷史"), card, day(-2),
                   {{QStringLiteral("租書時間"), QStringLiteral("10:00:00")}, {QStringLiteral("租況"), QStringLiteral("已還")},
                    {QStringLiteral("國際書碼"), QStringLiteral("H1")}, {QStringLiteral("扣金"), 20},
                    {QStringLiteral("書籍類別"), QStringLiteral("漫畫")}});
        rentalLine(QStringLiteral("外租內閱"), card, day(-2),
                   {{QStringLiteral("租書時間"), QStringLiteral("16:00:00")}, {QStringLiteral("國際書碼"), QStringLiteral("L1")},
                    {QStringLiteral("回饋金"), 3}, {QStringLiteral("折扣金"), 2}});
        rentalLine(QStringLiteral("外租內閱"), card, day(-1),
                   {{QStringLiteral("租書時間"), QStringLiteral("09:00:00")}, {QStringLiteral("國際書碼"), QStringLiteral("L2")},
                    {QStringLiteral("租況"), QStringLiteral("已退")}});
        const MemberRecordLogs::Log log =
            MemberRecordLogs::load(logNamed(QStringLiteral("HFGridLog_a")), card, kToday.addDays(-2), kToday);
        QVERIFY2(log.error.isEmpty(), qPrintable(log.error));
        // L2 is a day younger, so it leads although its 09:00 is the earliest time. L1 and H1
        // share a day, and 16:00 comes before 10:00. Sorting by time alone, or listing one table
        // after the other, would not give this order in general.
        QCOMPARE(column(log, QStringLiteral("國際書碼")), (QStringList{"L2", "L1", "H1"}));
        // Row 2 is H1; its stored 書籍類別 appears under the shorter header 類別.
        QCOMPARE(column(log, QStringLiteral("類別")).at(2), QStringLiteral("漫畫"));
        const int state = int(log.headers.indexOf(QStringLiteral("租況")));
        const int fee = int(log.headers.indexOf(QStringLiteral("扣金")));
        const int rebate = int(log.headers.indexOf(QStringLiteral("回饋金")));
        const int discount = int(log.headers.indexOf(QStringLiteral("折扣金")));
        // Only a line still in state 已租 is marked yellow. L1 has that state from the default in
        // rentalLine().
        QVERIFY(!log.rows.at(0).at(state).yellow);  // 已退
        QVERIFY(log.rows.at(1).at(state).yellow);   // 已租
        QVERIFY(!log.rows.at(2).at(state).yellow);  // 已還
        QCOMPARE(log.rows.at(2).at(fee).text, QStringLiteral("20"));
        QCOMPARE(log.rows.at(2).at(fee).tint, MemberRecordLogs::Tint::Red);
        // L1 was stored without a fee, so the colour depends on the amount and not merely on the
        // column.
        QCOMPARE(log.rows.at(1).at(fee).tint, MemberRecordLogs::Tint::None);
        QCOMPARE(log.rows.at(1).at(rebate).tint, MemberRecordLogs::Tint::Green);
        QCOMPARE(log.rows.at(1).at(discount).tint, MemberRecordLogs::Tint::Magenta);
    }

    // stored is the text as it comes from the record, shown what the rule makes of it. The tint
    // travels as an int, which Qt Test can hold and print without the enum being registered.
    void codeTextsAndMarks_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("yellow");
        QTest::addColumn<int>("tint");
        const int none = int(MemberRecordLogs::Tint::None), red = int(MemberRecordLogs::Tint::Red);
        QTest::newRow("plan 1") << "HFGridLog_d" << "方案" << "1" << "單本折扣" << false << none;
        // A code without a word in the list is shown as it is, so it stays visible. An empty plan,
        // by contrast, has a word of its own.
        QTest::newRow("plan outside the list") << "HFGridLog_d" << "方案" << "7" << "7" << false << none;
        QTest::newRow("plan empty") << "HFGridLog_d" << "方案" << "" << "純收會費" << false << none;
        // Empty and 0 mean the same and are the marked case; the other stored modes tried, 1 and
        // 5, both read 無限.
        QTest::newRow("mode empty") << "HFGridLog_d" << "模式" << "" << "有限" << true << none;
        QTest::newRow("mode 0") << "HFGridLog_d" << "模式" << "0" << "有限" << true << none;
        QTest::newRow("mode 1") << "HFGridLog_d" << "模式" << "1" << "無限" << false << none;
        QTest::newRow("mode 5") << "HFGridLog_d" << "模式" << "5" << "無限" << false << none;
        QTest::newRow("condition 4") << "HFGridLog_q" << "書況" << "4" << "遺失" << false << none;
        QTest::newRow("condition 9") << "HFGridLog_q" << "書況" << "9" << "9" << false << none;
        QTest::newRow("income 1") << "HFGridLog_q" << "收入" << "1" << "轉入租欠" << false << none;
        QTest::newRow("party 0") << "HFGridLog_q" << "對象" << "0" << "會員" << false << none;
        QTest::newRow("fee 20") << "HFGridLog_a" << "扣金" << "20" << "20" << false << red;
        QTest::newRow("fee 0") << "HFGridLog_a" << "扣金" << "0" << "0" << false << none;
        QTest::newRow("fee empty") << "HFGridLog_a" << "扣金" << "" << "" << false << none;
        // The tint is for amounts above zero: -5, 0 and an empty text stay plain, 5 turns red.
        QTest::newRow("points change negative") << "HFGridLog_f" << "異點數" << "-5" << "-5" << false << none;
        QTest::newRow("points change positive") << "HFGridLog_f" << "異點數" << "5" << "5" << false << red;
        // Guards against cutting the amount to a whole number before the test, which would turn
        // 0.5 into 0 and lose the colour.
        QTest::newRow("half a unit") << "HFGridLog_p" << "餘押金" << "0.5" << "0.5" << false << red;
        QTest::newRow("deposit returned: the deposit before") << "HFGridLog_n" << "原押金" << "100" << "100" << false << red;
    }
    void codeTextsAndMarks()
    {
        QFETCH(QString, grid);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, yellow);
        QFETCH(int, tint);
        // The cell starts with its text only. apply() changes it in place, replacing the text and
        // setting the marks, so no record needs to be loaded.
        MemberRecordLogs::Cell cell{stored};
        MemberRecordLogs::apply(ruleOf(grid, column), cell);
        QCOMPARE(cell.text, shown);
        QCOMPARE(cell.yellow, yellow);
        QCOMPARE(int(cell.tint), tint);
    }

    // Follows the same rules from a stored record to the loaded cell. The range is the single day
    // kToday and the stamp is 15:00, so this also needs the test by day. 模式 is left out of the
    // record and must read as 有限.
    void planLogShowsWordsFromTheDatabase()
    {
        row(QStringLiteral("會員入方案記錄"), {{QStringLiteral("卡號"), QStringLiteral("V1")},
                                        {QStringLiteral("日期"), day(0) + QStringLiteral(" 15:00:00")},
                                        {QStringLiteral("方案"), 3},
                                        {QStringLiteral("會費"), 500}});
        const MemberRecordLogs::Log log =
            MemberRecordLogs::load(logNamed(QStringLiteral("HFGridLog_d")), QStringLiteral("V1"), kToday, kToday);
        QCOMPARE(log.rows.size(), 1);
        QCOMPARE(column(log, QStringLiteral("方案")), QStringList{QStringLiteral("內閱外租一律N金點")});
        QCOMPARE(column(log, QStringLiteral("模式")), QStringList{QStringLiteral("有限")});
        // Index 3 follows the order of the log's columns, so reordering them can break this check.
        QCOMPARE(log.rows.at(0).at(3).tint, MemberRecordLogs::Tint::Red);
    }

    // ---- the points trace -------------------------------------------------------------

    void traceWarnsOfSeveralPointsRows()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 性別) VALUES ('P1', '點數', '甲', '女')"));
        // Three points rows for one card, which the table accepts and the trace must report.
        // exec() gets the value as it will be stored, so the amount is converted here; row() would
        // have done it by itself.
        for (int points : {50, 20, 5})
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 不折, 免類, 免本) VALUES ('P1', ?, 90, '雜誌', '漫畫', 2)"),
                 {Money::whole(points).toColumn()});
        row(QStringLiteral("購點記錄"), {{QStringLiteral("卡號"), QStringLiteral("P1")}, {QStringLiteral("日期"), day(-5)},
                                    {QStringLiteral("購買金額"), 100}, {QStringLiteral("配發點數"), 110}});
        row(QStringLiteral("購點記錄"), {{QStringLiteral("卡號"), QStringLiteral("P1")}, {QStringLiteral("日期"), day(-1)},
                                    {QStringLiteral("購買金額"), 200}, {QStringLiteral("配發點數"), 230}});
        row(QStringLiteral("點數異動記錄"), {{QStringLiteral("卡號"), QStringLiteral("P1")},
                                      {QStringLiteral("日期"), day(-2) + QStringLiteral(" 10:00:00")},
                                      {QStringLiteral("原點數"), 5},
                                      {QStringLiteral("異點數"), -3}});

        const PointsTrace::Trace t = PointsTrace::trace(QStringLiteral("P1"), PointsTrace::Form::Long);
        QVERIFY(t.memberFound);
        QVERIFY(t.errors.isEmpty());
        // The whole long text, line by line: card and name, one line per points row, the warning
        // with their number, purchases newest first, then the changes. The empty strings are the
        // blank lines between sections. Amounts not given in the records read 0, while missing
        // discounts and remarks stay blank.
        const QStringList expected{
            QStringLiteral("卡號：P1【點數】"),
            QStringLiteral("姓名：甲【女】"),
            QString(),
            QStringLiteral("點數餘：【50】折數：90 不打折書類：雜誌 免費書類：漫畫/本數：2"),
            QStringLiteral("點數餘：【20】折數：90 不打折書類：雜誌 免費書類：漫畫/本數：2"),
            QStringLiteral("點數餘：【5】折數：90 不打折書類：雜誌 免費書類：漫畫/本數：2"),
            QStringLiteral("▲.系統發現此會員所儲存的點數共：3筆,此將會造成系統扣點錯誤!!"),
            QString(),
            QStringLiteral("1.日期：") + day(-1) + QStringLiteral(" 購買金額：【200】配發點數：230　原點數：0　新點數：0 原折數： 新折數："),
            QStringLiteral("2.日期：") + day(-5) + QStringLiteral(" 購買金額：【100】配發點數：110　原點數：0　新點數：0 原折數： 新折數："),
            QString(),
            QStringLiteral("1.★日期：") + day(-2) + QStringLiteral(" 10:00:00 原點數：【5】異點數：-3　備註："),
        };
        QCOMPARE(t.lines, expected);
        // The last line is closed with CR LF as well, so the text doesn't end in the middle of a
        // line.
        QVERIFY(PointsTrace::text(t.lines).endsWith(QStringLiteral("備註：\r\n")));

        // The short form keeps the line positions up to the purchases: index 3 is the first points
        // line and index 8 the first purchase. Both lines stop early, without the discounts and
        // book categories.
        const PointsTrace::Trace brief = PointsTrace::trace(QStringLiteral("P1"), PointsTrace::Form::Short);
        QCOMPARE(brief.lines.at(3), QStringLiteral("點數餘：【50】"));
        QVERIFY(brief.lines.at(8).endsWith(QStringLiteral("新點數：0")));
    }

    // The card has a customer record of another category and no points row. Each of the three
    // sections still appears, with a notice in place of its data, so a missing member does not cut
    // the trace short.
    void traceOfACardWithoutPointsRows()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名) VALUES ('Z1', '零租', '乙')"));
        const PointsTrace::Trace t = PointsTrace::trace(QStringLiteral("Z1"), PointsTrace::Form::Long);
        QVERIFY(!t.memberFound);
        QCOMPARE(t.lines, (QStringList{QString(), QStringLiteral("▲.未開卡,請執行開卡作業!!"), QString(),
                                       QStringLiteral("▲.無購買點數記錄!!"), QString(),
                                       QStringLiteral("▲.無異動點數記錄!!")}));
    }

    void traceByCondition()
    {
        // The doubled apostrophe is SQL's way to write one, so P1 is stored as O'Neil.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名) VALUES ('P1', '點數', 'O''Neil')"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名) VALUES ('P2', '點數', 'ONeil')"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名) VALUES ('Z1', '零租', '丙')"));
        // Typed apostrophes are dropped from the value.
        PointsTrace::Found f = PointsTrace::findByCondition(QStringLiteral("姓名"), QStringLiteral("O'Neil"));
        QVERIFY(f.found);
        // The typed O'Neil is searched as ONeil, so it meets P2 and not P1, whose stored name has
        // the apostrophe.
        QCOMPARE(f.card, QStringLiteral("P2"));
        // 丙 exists as Z1, but its category is 零租; the search answers only for points members.
        QVERIFY(!PointsTrace::findByCondition(QStringLiteral("姓名"), QStringLiteral("丙")).found);
        // Only the listed fields reach the query.
        f = PointsTrace::findByCondition(QStringLiteral("1 = 1 OR 姓名"), QStringLiteral("x"));
        // Used as a condition, "1 = 1 OR 姓名" would hold for every customer and yield a card.
        // Finding nothing and reporting no error shows that the field name was turned away before
        // any SQL was made of it.
        QVERIFY(!f.found);
        QVERIFY(f.error.isEmpty());
        // The message repeats the value as it was typed, with the apostrophe that the search
        // itself drops.
        QCOMPARE(PointsTrace::conditionNotFoundMessage(QStringLiteral("姓名"), QStringLiteral("丙'")),
                 QStringLiteral("姓名：丙'　並非〔點數會員〕"));
    }

    // ---- the quick buttons --------------------------------------------------------------

    void pledgeCheckOrder_data()
    {
        // Deposit and pledge arrive as texts. Only a deposit above zero counts as held; an empty,
        // negative or unreadable one counts as none. For the pledge, both an empty text and 無 mean
        // there is none.
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("pledge");
        QTest::addColumn<int>("check");
        using C = DeskQuickActions::PledgeCheck;
        QTest::newRow("none") << "0" << "無" << int(C::Allowed);
        QTest::newRow("empty pledge") << "0" << "" << int(C::Allowed);
        QTest::newRow("a pledge") << "0" << "手錶" << int(C::PledgeHeld);
        QTest::newRow("a deposit") << "100" << "無" << int(C::DepositHeld);
        // Half a unit is still a deposit, so the text must not be read as a whole number.
        QTest::newRow("half a unit") << "0.5" << "無" << int(C::DepositHeld);
        QTest::newRow("empty deposit") << "" << "無" << int(C::Allowed);
        QTest::newRow("deposit not a number") << "abc" << "" << int(C::Allowed);
        QTest::newRow("negative deposit") << "-5" << "無" << int(C::Allowed);
        // With both held, only one result can be returned, and the deposit wins.
        QTest::newRow("both: the deposit first") << "100" << "手錶" << int(C::DepositHeld);
    }
    void pledgeCheckOrder()
    {
        QFETCH(QString, deposit);
        QFETCH(QString, pledge);
        QFETCH(int, check);
        QCOMPARE(int(DeskQuickActions::checkPledge(deposit, pledge)), check);
    }

    // The column order is not the index order: 6 stands before 5. Code that takes a button's
    // position for its index would mix up these two.
    void quickButtonColumn()
    {
        QCOMPARE(DeskQuickActions::indicesInColumnOrder(), (QList<int>{0, 1, 2, 3, 4, 6, 5, 7, 8}));
    }
};

// Makes a main() with a core application and no GUI, so the tests run without a display. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestMemberLedger)
#include "tstdb_memberledger.moc"
