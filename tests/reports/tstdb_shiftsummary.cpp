// The shift's summary tables: every column's heading, box, colour and mark
// naming exactly the terms of the revenue total; the cells as written; the
// summary page order-a.html and the tables closing the detailed page.
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "reports/ShiftReport.h"
#include "reports/ShiftSummary.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace ShiftSummary;

Q_DECLARE_METATYPE(ShiftSummary::Colour)

namespace {
const QString kRed = QStringLiteral("<td align='center'><font color='#FF0000'>%1</font></td>");
const QString kBlue = QStringLiteral("<td align='center'><font color='#0000FF'>%1</font></td>");
const QString kPlain = QStringLiteral("<td align='center'>%1</td>");
const QString kBlank = QStringLiteral("<td align='center'>　</td>");

ShiftReport::Filter filterOf(bool byStaff, ShiftReport::Range range)
{
    ShiftReport::Filter f;
    f.byStaff = byStaff;
    f.staff = QStringLiteral("小美");
    f.range = range;
    f.day = f.month = QDate(2024, 2, 29);
    f.from = QDate(2024, 2, 1);
    f.to = QDate(2024, 2, 15);
    return f;
}

QString pageText(const QString &path)
{
    QString html;
    if (!TextFiles::read(path, &html))
        return {};
    return html;
}
}  // namespace

class TestShiftSummary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(21, 30, 5)));
    }
    void cleanup()
    {
        Clock::reset();
        shop.reset();
    }

    // Each column that carries a mark or a colour: the revenue total counts
    // exactly the red 營收項 (added) and blue 減收項/支出項 (subtracted) columns.
    // 總計押金 is every deposit held and stays out; the range's deposits taken
    // and returned count instead.
    void markedColumns_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("column");  // from 1
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("box");
        QTest::addColumn<Colour>("colour");
        QTest::addColumn<QString>("mark");
        const QString in = QStringLiteral("營收項"), out = QStringLiteral("減收項");
        QTest::newRow("A1 points") << 0 << 1 << "點數金" << 0 << Colour::Red << in;
        QTest::newRow("A4 in-shop reading") << 0 << 4 << "內閱金" << 28 << Colour::Red << in;
        QTest::newRow("A5 rental points") << 0 << 5 << "租書點" << 3 << Colour::Plain << "";
        QTest::newRow("A7 overdue money") << 0 << 7 << "逾期金" << 5 << Colour::Plain << "";
        QTest::newRow("A14 all deposits held") << 0 << 14 << "總押金" << 15 << Colour::Plain << "";
        QTest::newRow("A15 deposits taken") << 0 << 15 << "租押金" << 16 << Colour::Red << in;
        QTest::newRow("A16 deposits returned") << 0 << 16 << "退押金" << 17 << Colour::Blue << out;
        QTest::newRow("A17 discount cards") << 0 << 17 << "折數金" << 21 << Colour::Red << in;
        QTest::newRow("A18 rental discounts") << 0 << 18 << "租折金" << 18 << Colour::Blue << out;
        QTest::newRow("A19 rents from deposits") << 0 << 19 << "扣押金" << 22 << Colour::Blue << out;
        QTest::newRow("A22 stock-in") << 0 << 22 << "進書金" << 10 << Colour::Plain << "";
        QTest::newRow("A24 the total") << 0 << 24 << "營收金額" << 12 << Colour::Red << "";
        QTest::newRow("B2 conditions in cash") << 1 << 2 << "書況收現" << 24 << Colour::Red << in;
        QTest::newRow("B4 expenses") << 1 << 4 << "店內支出" << 27 << Colour::Blue << "支出項";
        QTest::newRow("B7 spend discount points") << 1 << 7 << "滿額折點" << 32 << Colour::Plain << "";
        QTest::newRow("B8 spend discount money") << 1 << 8 << "滿額折金" << 33 << Colour::Blue << out;
        QTest::newRow("B9 pre-order deposits") << 1 << 9 << "代購訂金" << 34 << Colour::Red << in;
        QTest::newRow("B10 sales in points") << 1 << 10 << "商品點數" << 35 << Colour::Plain << "";
        QTest::newRow("B11 blank") << 1 << 11 << "" << -1 << Colour::Plain << "";
    }
    void markedColumns()
    {
        QFETCH(int, table);
        QFETCH(int, column);
        QFETCH(QString, heading);
        QFETCH(int, box);
        QFETCH(Colour, colour);
        QFETCH(QString, mark);
        const ShiftSummary::Column &c = tables()[size_t(table)].at(column - 1);
        QCOMPARE(c.heading, heading);
        QCOMPARE(c.box, box);
        QCOMPARE(c.colour, colour);
        QCOMPARE(c.mark, mark);
    }

    // Every box the total counts has its marked column, and no other does;
    // 總原點數 and 總原租欠 are not shown.
    void theMarksNameExactlyTheTermsOfTheTotal()
    {
        QList<int> shown;
        for (const QList<ShiftSummary::Column> &t : tables()) {
            QCOMPARE(t.size(), 24);
            for (const ShiftSummary::Column &c : t) {
                if (c.box < 0)
                    continue;
                shown << c.box;
                const ShiftReport::RevenueTerm term = ShiftReport::revenueTerm(c.box);
                QCOMPARE(c.mark == QStringLiteral("營收項"), term == ShiftReport::RevenueTerm::Added);
                QCOMPARE(c.mark == QStringLiteral("減收項") || c.mark == QStringLiteral("支出項"),
                         term == ShiftReport::RevenueTerm::Subtracted);
            }
        }
        std::sort(shown.begin(), shown.end());
        QList<int> expected;
        for (int i = 0; i < ShiftReport::kBoxCount; ++i)
            if (i != 26 && i != 31)
                expected << i;
        QCOMPARE(shown, expected);
    }

    // The three rows of a column as written, values escaped, empty ones blank.
    void cellsAsWritten()
    {
        BoxTexts texts = zeros();
        texts[0] = QStringLiteral("1500");
        texts[18] = QStringLiteral("-3.5");
        texts[10] = QString();  // a section left out
        texts[5] = QStringLiteral("<b>");
        const QList<ShiftSummary::Column> &a = tables()[0];
        QCOMPARE(rowCells(a, 0, texts).at(0), kRed.arg(QStringLiteral("點數金")));
        QCOMPARE(rowCells(a, 1, texts).at(0), kRed.arg(QStringLiteral("1500")));
        QCOMPARE(rowCells(a, 2, texts).at(0), kRed.arg(QStringLiteral("營收項")));
        QCOMPARE(rowCells(a, 1, texts).at(17), kBlue.arg(QStringLiteral("-3.5")));
        QCOMPARE(rowCells(a, 2, texts).at(17), kBlue.arg(QStringLiteral("減收項")));
        QCOMPARE(rowCells(a, 1, texts).at(6), kPlain.arg(QStringLiteral("&lt;b&gt;")));
        QCOMPARE(rowCells(a, 2, texts).at(6), kBlank);
        QCOMPARE(rowCells(a, 1, texts).at(21), kBlank);
        QCOMPARE(rowCells(tables()[1], 0, texts).at(23), kBlank);
    }

    // Right after the window opens: zeros, today, the logged-in staff member.
    void theSummaryPageOfZeros()
    {
        QString error;
        QVERIFY2(writePage(filterOf(true, ShiftReport::Range::Day), zeros(), QStringLiteral("阿強"), &error),
                 qPrintable(error));
        const QString html = pageText(pagePath());
        QVERIFY(pagePath().endsWith(QStringLiteral("order-a.html")));
        QVERIFY(html.contains(QStringLiteral("交班帳目統計-項目金額報表")));
        QVERIFY(html.contains(QStringLiteral("列印日期:02-29-2024 21:30:05")));
        QVERIFY(html.contains(QStringLiteral("系統操作:阿強")));
        QVERIFY(html.contains(QStringLiteral("帳目統計範圍:小美/2024-02-29")));
        QCOMPARE(html.count(QStringLiteral("<table class='boxes' border='0' width='100%' cellspacing='0' cellpadding='0' "
                                           "style='border-collapse: collapse' id='table1'>")),
                 2);
        // The shop's style sheet shares the page's width among the 24 columns.
        const QString css = pageText(ShopFolder::file(QStringLiteral("Tamrel.css")));
        QVERIFY(css.contains(QStringLiteral("table.boxes { table-layout: fixed; width: 100%; }")));
        QCOMPARE(html.count(QStringLiteral("<tr>")), 6);
        QCOMPARE(html.count(QStringLiteral("<td ")), 6 * 24);
        QCOMPARE(html.count(kRed.arg(QStringLiteral("0"))), 13);  // the twelve added amounts and the total
        QCOMPARE(html.count(kRed.arg(QStringLiteral("營收項"))), 12);
    }

    // All staff over a period: the range line has the two days, no name.
    void thePeriodRangeLine()
    {
        QVERIFY(writePage(filterOf(false, ShiftReport::Range::Period), zeros(), QStringLiteral("小美"), nullptr));
        QVERIFY(pageText(pagePath()).contains(QStringLiteral("帳目統計範圍:2024-02-01～2024-02-15<")));
    }

    // A page that cannot be written says so and leaves no earlier page behind.
    void aPageThatCannotBeWritten()
    {
        QVERIFY(writePage(filterOf(true, ShiftReport::Range::Day), zeros(), QStringLiteral("小美"), nullptr));
        QVERIFY(QFile::remove(pagePath()));
        QVERIFY(QDir().mkdir(pagePath()));
        QString error;
        QVERIFY(!writePage(filterOf(true, ShiftReport::Range::Day), zeros(), QStringLiteral("小美"), &error));
        QVERIFY(error.startsWith(QStringLiteral("order-a.html")));
    }

    // The detailed page ends with the same two tables, amounts from the run.
    void theDetailedPageEndsWithTheTables()
    {
        ShopRows::exec(QStringLiteral(
            "INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作) "
            "VALUES ('小美', '2024-02-29', '已租', 'A001', '零租', '海賊', '漫畫', 100, 1, 1500, 0, '外租')"));
        const ShiftReport::Result result = ShiftReport::run(filterOf(true, ShiftReport::Range::Day), QStringLiteral("小美"));
        QString error;
        QVERIFY2(ShiftReport::writeFiles(result, &error), qPrintable(error));
        const QString html = pageText(ShiftReport::pagePath());
        const qsizetype tables = html.indexOf(QStringLiteral("id='table1'"));
        QVERIFY(tables > html.indexOf(QStringLiteral("海賊")));
        QVERIFY(html.indexOf(kRed.arg(QStringLiteral("15")), tables) > tables);
        QCOMPARE(html.count(QStringLiteral("id='table1'")), 2);
    }
};

QTEST_GUILESS_MAIN(TestShiftSummary)
#include "tstdb_shiftsummary.moc"
