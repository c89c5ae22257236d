// The takings of a period (reports 41 and 53): each source summed into its
// column on its calendar day, the exclusions (points discounts, timed
// readings paid in points by payment mode or by the old remark, goods sold
// for points, condition charges moved to the debt, picked-up
// pre-orders, spend discounts of members no longer 零租), deposits given back
// taken off, a day of expenses only below zero; the month rows (a whole month
// for a few days, November to February across the year, a leap February);
// the refusal of a reversed period; the grouped reading against one plain sum
// per period.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "reports/MoneyReport.h"
#include "reports/ReportChart.h"

#include <QtTest>

using namespace ShopRows;
using MoneyReport::Unit;

// All tests share the rows that init() writes, dated from 10 to 12 March 2026. Most amounts differ
// from one another, so a sum in the wrong column or an excluded row let in changes an expected
// figure.
class TestMoneyReport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Picks one column out of the grid, header and total rows included. value() gives an empty
    // string for a row that is too short, where at() would assert.
    static QStringList column(const QList<QStringList> &grid, int c)
    {
        QStringList out;
        for (const QStringList &row : grid)
            out << row.value(c);
        return out;
    }

private slots:
    // The shared records are reset before the new shop is opened, so nothing loaded by the
    // previous test is left.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Z1 pays in money and P1 in points. Many sources below have one row for each, and P1's
        // must then stay out of the sums.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別) VALUES ('Z1', '零租'), ('P1', '點數')"));
        const QString day = QStringLiteral("2026-03-10");
        // The discount is the difference, 1000 - 800 = 200 hundredths, shown as "2". P1's 100 is
        // left out.
        exec(QStringLiteral("INSERT INTO 租書折扣 (日期, 卡號, 類別, 原租金, 折租金) VALUES "
                            "(?, 'Z1', '零租', 1000, 800), (?, 'P1', '點數', 500, 400)"), {day, day});
        // Late in the evening: still the 10th.
        exec(QStringLiteral("INSERT INTO 店內支出記錄 (日期, 金額) VALUES ('2026-03-10 22:30:00', 5000), "
                            "('2026-03-12 08:00:00', 7000)"));
        // Unit differs by table: 500 here is shown as 500, whereas a rent of 1000 below is in
        // hundredths and counts as 10.
        exec(QStringLiteral("INSERT INTO 購點記錄 (日期, 卡號, 購買金額) VALUES (?, 'P1', 500)"), {day});
        exec(QStringLiteral("INSERT INTO 購包記錄 (日期, 卡號, 購買金額) VALUES (?, 'M1', 300)"), {day});
        // Rent, rent history and renewals share one column: 1000 + 500 + 200 = 1700 hundredths,
        // shown as "17". P1's 999 and 100 are not in it.
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 會員類別, 租金) VALUES (?, 'Z1', '零租', 1000), "
                            "(?, 'P1', '點數', 999)"), {day, day});
        // The walk-in card's in-shop reading has a column of its own, 300 hundredths shown as "3".
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (日期, 卡號, 會員類別, 租金) VALUES (?, 'Z1', '零租', 500), "
                            "(?, 'NOVIPCARD', '內閱', 300)"), {day, day});
        exec(QStringLiteral("INSERT INTO 續租記錄 (日期, 卡號, 類別, 租金) VALUES (?, 'Z1', '零租', 200), "
                            "(?, 'P1', '點數', 100)"), {day, day});
        exec(QStringLiteral("INSERT INTO 押金記錄 (日期, 卡號, 押金) VALUES (?, 'Z1', 30000)"), {day});
        // Given back the day after it was taken, so the 11th has a negative deposit column and
        // nothing else.
        exec(QStringLiteral("INSERT INTO 退押金記錄 (日期, 卡號, 退押金) VALUES ('2026-03-11', 'Z1', 10000)"));
        exec(QStringLiteral("INSERT INTO 租欠還金 (日期, 卡號, 清還) VALUES (?, 'Z1', 2050)"), {day});
        // Goods paid in money count; goods paid in points do not.
        exec(QStringLiteral("INSERT INTO 商品銷售 (日期, 金額, 現點) VALUES (?, 60, 0), (?, 295, 1)"), {day, day});
        exec(QStringLiteral("INSERT INTO 折數記錄 (日期, 卡號, 元) VALUES (?, 'Z1', 100)"), {day});
        // Money: mode 0, and an old row without the mark. Points: mode 1, an
        // old row with "VIP". A cash row whose remark says VIP is cash.
        exec(QStringLiteral("INSERT INTO 計時記錄 (日期, 元, 付款方式, 備註) VALUES (?, 30, 0, NULL), (?, 20, 1, NULL), "
                            "(?, 15, NULL, 'C1 VIP'), (?, 7, NULL, 'C1'), (?, 9, 0, 'VIP 朋友')"),
             {day, day, day, day, day});
        // A condition charge paid in cash counts; one moved to the debt does not.
        exec(QStringLiteral("INSERT INTO 書況記錄 (日期, 金額, 收入) VALUES (?, 5000, 0), (?, 3050, 1)"), {day, day});
        // One second before midnight: the sum for a day has to reach to its very end.
        exec(QStringLiteral("INSERT INTO 會員入方案記錄 (日期, 卡號, 會費) VALUES ('2026-03-10 23:59:59', 'Z1', 1000)"));
        // Z1's 100 hundredths are taken off as "1"; P1's 50 are ignored because that member is not
        // 零租.
        exec(QStringLiteral("INSERT INTO 滿額折扣記錄 (日期, 卡號, 折扣金) VALUES ('2026-03-10 20:00:00', 'Z1', 100), "
                            "('2026-03-10 20:00:00', 'P1', 50)"));
        // Pre-order deposits by the day each was received; the orders' own
        // rows are no money.
        exec(QStringLiteral("INSERT INTO 預購記錄 (日期, 卡號, 訂金, 取書) VALUES ('2026-03-10 12:00:00', 'Z1', 200, 'N'), "
                            "('2026-03-10 12:00:00', 'Z1', 999, 'Y')"));
        // A negative row is a deposit returned, so the day's figure is 250 - 50 = 200.
        exec(QStringLiteral("INSERT INTO 預購訂金記錄 (日期, 卡號, 預購, 金額) VALUES ('2026-03-10 12:00:00', 'Z1', 1, 250), "
                            "('2026-03-10 18:00:00', 'Z1', 1, -50)"));
    }
    // Destroys the shop after each test, so init() starts from an empty pointer.
    void cleanup() { shop.reset(); }

    // Follows the fixture through the whole grid, then hands the same grid to the chart.
    void byDay()
    {
        const MoneyReport::Report r = MoneyReport::build(Unit::Day, QDate(2026, 3, 10), QDate(2026, 3, 12));
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(r.title, QStringLiteral("〔統計 在2026/3/10～2026/3/12期間所有加減項金額報表〕"));
        const QList<QStringList> grid = r.grid();
        // A header, three days and the total row; a day is listed even when little happened on it.
        QCOMPARE(grid.size(), 5);
        for (const QStringList &row : grid)
            QCOMPARE(row.size(), 18);
        QCOMPARE(grid.at(0).at(17), QStringLiteral("單日營收"));
        // Columns 2, 3 and 15 are taken off and the rest added: 2596.5 - (2 + 50 + 1) = 2543.5.
        // Column 12, the timed readings, is 30 + 7 + 9 = 46, the rows paid in money.
        QCOMPARE(grid.at(1),
                 (QStringList{"", "2026/3/10", "2", "50", "500", "300", "17", "3", "300", "20.5", "60", "100", "46", "50",
                              "1000", "1", "200", "2543.5"}));
        QCOMPARE(grid.at(2).at(8), QStringLiteral("-100"));  // a deposit given back, none taken
        QCOMPARE(grid.at(3).at(17), QStringLiteral("-70"));  // expenses only
        QCOMPARE(column(grid, 1).last(), QStringLiteral("單項總計"));
        // 2543.5 - 100 - 70 = 2373.5, the total of the three days.
        QCOMPARE(grid.at(4).at(17), QStringLiteral("2373.5"));
        QCOMPARE(grid.at(4).at(8), QStringLiteral("200"));
        QCOMPARE(r.total.text(), QStringLiteral("2373.5"));
        QCOMPARE(r.status, (QStringList{"統計日數:3天", "〔統計天數越大,須等待時間越長;請耐心等候...〕",
                                        "〔系統已統計完成,請按｛檢視報表｝查看〕"}));

        // The chart gets the grid with its header and total rows but draws the days only: three
        // categories, with the 12th's -70 as the last value and not the total. Its labels pad the
        // month with a zero, unlike the grid's.
        const auto chart = ReportChart::request(41, grid, QDate(2026, 3, 10), QDate(2026, 3, 12));
        QVERIFY(chart);
        QCOMPARE(chart->categories, (QStringList{"2026/03/10", "2026/03/11", "2026/03/12"}));
        QCOMPARE(chart->values.last(), Money::whole(-70));
        QCOMPARE(chart->series, QStringLiteral("單日營收"));
    }

    void oneDayIsOneRowAndItsTotal()
    {
        const MoneyReport::Report r = MoneyReport::build(Unit::Day, QDate(2026, 3, 10), QDate(2026, 3, 10));
        const QList<QStringList> grid = r.grid();
        QCOMPARE(grid.size(), 3);
        // mid(2) skips the empty first column and the label, the only cells in which a single day
        // and its total may differ.
        QCOMPARE(grid.at(1).mid(2), grid.at(2).mid(2));
    }

    void noRecords()
    {
        const MoneyReport::Report r = MoneyReport::build(Unit::Month, QDate(2025, 1, 1), QDate(2025, 1, 1));
        const QList<QStringList> grid = r.grid();
        QCOMPARE(grid.size(), 3);
        // A period without records still gets its rows, with "0" in all sixteen amount columns and
        // not blanks.
        QCOMPARE(grid.at(2).mid(2), QStringList(16, QStringLiteral("0")));
        QCOMPARE(r.total.text(), QStringLiteral("0"));
    }

    void reversedPeriodRefused_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDate>("a");
        QTest::addColumn<QDate>("b");
        QTest::newRow("by day") << int(Unit::Day) << QDate(2026, 3, 10) << QDate(2026, 3, 9);
        // Both dates fall in the same month, so the check has to compare the dates as given,
        // before they are widened to whole months.
        QTest::newRow("by month, same month") << int(Unit::Month) << QDate(2026, 3, 10) << QDate(2026, 3, 9);
    }
    void reversedPeriodRefused()
    {
        QFETCH(int, unit);
        QFETCH(QDate, a);
        QFETCH(QDate, b);
        const MoneyReport::Report r = MoneyReport::build(Unit(unit), a, b);
        QVERIFY(r.result.refused());
        QCOMPARE(r.result.message, QStringLiteral("指定日期錯誤:日期B {不可小於} 日期A"));
        // A refusal leaves not even a header row.
        QVERIFY(r.grid().isEmpty());
        QVERIFY(r.status.isEmpty());
    }

    void months_data()
    {
        QTest::addColumn<QDate>("a");
        QTest::addColumn<QDate>("b");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QDate>("last");
        // The label carries the number of days in the month, so it also shows which month length
        // was used.
        QTest::newRow("a few days: the whole month") << QDate(2026, 3, 15) << QDate(2026, 3, 20)
                                                     << QStringList{"2026年3月31天"} << QDate(2026, 3, 31);
        // Two neighbouring days still give two rows, since months are counted by calendar and not
        // by days elapsed.
        QTest::newRow("last day to first day") << QDate(2026, 1, 31) << QDate(2026, 2, 1)
                                               << QStringList{"2026年1月31天", "2026年2月28天"} << QDate(2026, 2, 28);
        QTest::newRow("November to February") << QDate(2025, 11, 20) << QDate(2026, 2, 3)
                                              << QStringList{"2025年11月30天", "2025年12月31天", "2026年1月31天",
                                                             "2026年2月28天"}
                                              << QDate(2026, 2, 28);
        QTest::newRow("leap February") << QDate(2024, 2, 10) << QDate(2024, 2, 10) << QStringList{"2024年2月29天"}
                                       << QDate(2024, 2, 29);
    }
    void months()
    {
        QFETCH(QDate, a);
        QFETCH(QDate, b);
        QFETCH(QStringList, labels);
        QFETCH(QDate, last);
        const QList<MoneyReport::Period> periods = MoneyReport::periods(Unit::Month, a, b);
        QStringList got;
        for (const MoneyReport::Period &p : periods) {
            got << p.label;
            QCOMPARE(p.first.day(), 1);
            // First day plus one month minus one day: 1 February becomes 1 March, then 28
            // February, or the 29th in a leap year.
            QCOMPARE(p.last, p.first.addMonths(1).addDays(-1));
        }
        QCOMPARE(got, labels);
        QCOMPARE(periods.last().last, last);
    }

    void monthCoversTheWholeMonth()
    {
        // The fixture's rows lie on the 10th to the 12th, outside the days asked for. They are
        // summed all the same, because the period becomes all of March; only the title keeps the
        // dates as given.
        const MoneyReport::Report r = MoneyReport::build(Unit::Month, QDate(2026, 3, 15), QDate(2026, 3, 20));
        QVERIFY(r.result.done());
        QCOMPARE(r.title, QStringLiteral("〔統計 在2026/3/15～2026/3/20期間<月份>所有加減項金額報表〕"));
        const QList<QStringList> grid = r.grid();
        QCOMPARE(grid.size(), 3);
        QCOMPARE(grid.at(0).at(17), QStringLiteral("單月營收"));
        QCOMPARE(grid.at(1).at(1), QStringLiteral("2026年3月31天"));
        QCOMPARE(grid.at(1).at(17), QStringLiteral("2373.5"));
        // The month report has one status line more than the day report, giving the dates really
        // summed.
        QCOMPARE(r.status, (QStringList{"統計月數:1月", "〔統計月數越大,須等待時間越長;請耐心等候...〕",
                                        "〔2026/3/1～2026/3/31〕", "〔系統已統計完成,請按｛檢視報表｝查看〕"}));
    }

    void groupedEqualsOneSumPerPeriod_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDate>("a");
        QTest::addColumn<QDate>("b");
        // The range starts two days before the first record and ends one day after the last, so
        // empty days on both sides are compared too. The month row does the same with February and
        // April.
        QTest::newRow("days") << int(Unit::Day) << QDate(2026, 3, 8) << QDate(2026, 3, 13);
        QTest::newRow("months") << int(Unit::Month) << QDate(2026, 2, 8) << QDate(2026, 4, 1);
    }
    void groupedEqualsOneSumPerPeriod()
    {
        QFETCH(int, unit);
        QFETCH(QDate, a);
        QFETCH(QDate, b);
        const MoneyReport::Report r = MoneyReport::build(Unit(unit), a, b);
        QVERIFY(r.result.done());
        for (int i = 0; i < r.periods.size(); ++i) {
            QStringList errors;
            // sumsOf() reads a single period on its own. build() has to assign each record to its
            // period, so a record put into a neighbouring period shows up as a difference here.
            const MoneyReport::Amounts plain = MoneyReport::sumsOf(r.periods.at(i).first, r.periods.at(i).last, &errors);
            QVERIFY(errors.isEmpty());
            // Compared column by column in hundredths, so two errors that cancel out in the total
            // are still found.
            for (int c = 0; c < MoneyReport::ColumnCount; ++c)
                QCOMPARE(r.amounts.at(i)[c].hundredths(), plain[c].hundredths());
        }
    }
};

// No widget is used here, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestMoneyReport)
#include "tstdb_moneyreport.moc"
