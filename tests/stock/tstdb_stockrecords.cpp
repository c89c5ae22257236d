// The records window's lists: the range of each choice, per-day totals and
// records of one kind or of both side by side.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "stock/StockRecords.h"

#include <QtTest>

using namespace ShopRows;
using namespace StockRecords;

namespace {

// Inserts one record into 進書 or 退書. The table name is put into the text because SQL placeholders
// can stand only for values. The volume is in hundredths, so the default 100 is shown as 1.
void record(const char *table, const QString &day, const QString &code, const QVariant &copies, qint64 total,
            const QVariant &volume = 100)
{
    exec(QStringLiteral("INSERT INTO %1 (日期, 國際書碼, 書名, 集數, 數量, 合計) VALUES (?, ?, '書', ?, ?, ?)")
             .arg(QString::fromUtf8(table)),
         {day, code, volume, copies, total});
}

// Collects one column from top to bottom. value(c) gives an empty string for a line with too few
// cells, so a short line fails the comparison instead of stopping the program.
QStringList column(const Listing &l, int c)
{
    QStringList out;
    for (const Line &line : l.lines)
        out << line.cells.value(c);
    return out;
}

}  // namespace

class TestStockRecords : public QObject {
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

    void monthRange_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // The picked days fall in the middle, at the start and at the end of a month; February has
        // 29 days in 2016 and 28 in 2017.
        QTest::newRow("February 2016") << QDate(2016, 2, 17) << QDate(2016, 2, 1) << QDate(2016, 2, 29);
        QTest::newRow("February 2017") << QDate(2017, 2, 1) << QDate(2017, 2, 1) << QDate(2017, 2, 28);
        QTest::newRow("April") << QDate(2017, 4, 30) << QDate(2017, 4, 1) << QDate(2017, 4, 30);
    }
    void monthRange()
    {
        QFETCH(QDate, picked);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // Each span reads its own arguments: Day the second, Month the third, Period the last two.
        // The dates it does not use may be left null.
        const Range r = range(Span::Month, QDate(), picked, QDate(), QDate());
        QCOMPARE(r.first, first);
        QCOMPARE(r.last, last);
    }

    void oneKindTotalsPerDay()
    {
        record("進書", QStringLiteral("2016-02-29"), QStringLiteral("A"), 2, 300);
        record("進書", QStringLiteral("2016-02-29"), QStringLiteral("B"), 1, 50);
        record("進書", QStringLiteral("2016-02-01"), QStringLiteral("C"), 4, 400);
        // One day past the end of February: its 9 copies and 900 must not appear in any line or
        // total.
        record("進書", QStringLiteral("2016-03-01"), QStringLiteral("D"), 9, 900);
        const Listing l = dailyTotals(Kind::StockIn, range(Span::Month, {}, QDate(2016, 2, 5), {}, {}));
        QVERIFY(l.error.isEmpty());
        QCOMPARE(l.headers, QStringList({"編號", "進書日期", "數量", "總進書價"}));
        QCOMPARE(l.lines.size(), 3);
        QCOMPARE(l.lines[0].cells, QStringList({"1", "2016-02-01", "4", "400"}));
        // Two records of the same day become one line: 2 and 1 copies make 3, 300 and 50 make 350.
        // Days come out in ascending order, whatever the order of insertion.
        QCOMPARE(l.lines[1].cells, QStringList({"2", "2016-02-29", "3", "350"}));
        // The last line is the total. It takes the next number and leaves the date empty.
        QCOMPARE(l.lines[2].cells, QStringList({"3", "", "7", "750"}));
        QVERIFY(l.message.isEmpty());
    }

    void oneKindWithNothingGivesTheMessageAndAZeroLine_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::newRow("totals") << false;
        QTest::newRow("records") << true;
    }
    void oneKindWithNothingGivesTheMessageAndAZeroLine()
    {
        QFETCH(bool, detail);
        // This record lies between the two days below, so a range that quietly swapped them would
        // find it.
        record("退書", QStringLiteral("2016-02-10"), QStringLiteral("A"), 2, 300);
        // A period whose first day is after its last finds nothing.
        const Range r = range(Span::Period, {}, {}, QDate(2016, 2, 28), QDate(2016, 2, 1));
        const Listing l = detail ? details(Kind::Return, r) : dailyTotals(Kind::Return, r);
        QCOMPARE(l.message, kNoRecords);
        QCOMPARE(l.lines.size(), 1);
        QCOMPARE(l.lines[0].cells.first(), QStringLiteral("1"));
        // Copies and amount are the last two cells in both layouts, so one check serves the
        // four-cell totals and the six-cell records.
        QCOMPARE(l.lines[0].cells.mid(l.lines[0].cells.size() - 2), QStringList({"0", "0"}));
    }

    void bothKindsStandSideBySide_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::newRow("totals") << false;
        QTest::newRow("records") << true;
    }
    void bothKindsStandSideBySide()
    {
        QFETCH(bool, detail);
        for (int d = 1; d <= 3; ++d)
            record("進書", QStringLiteral("2026-05-0%1").arg(d), QStringLiteral("I%1").arg(d), d, 100 * d);
        // Five returns against three stock-ins, so the two sides have different lengths.
        for (int d = 1; d <= 5; ++d)
            record("退書", QStringLiteral("2026-05-1%1").arg(d), QStringLiteral("R%1").arg(d), 1, 10 * d);
        const Range r = range(Span::Month, {}, QDate(2026, 5, 20), {}, {});
        const Listing l = detail ? details(Kind::Both, r) : dailyTotals(Kind::Both, r);
        // Cells per side: date, copies and amount for the totals, with code and title added for
        // the records. The line number in column 0 is shared, which gives 7 or 11 headers.
        const int per = detail ? 5 : 3;
        QCOMPARE(l.headers.size(), 1 + 2 * per);
        // The longer side sets the height: five returns and their total.
        QCOMPARE(l.lines.size(), 6);
        QCOMPARE(column(l, 0), QStringList({"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(column(l, 1), QStringList({"2026-05-01", "2026-05-02", "2026-05-03", "", "", ""}));
        // Each side's total follows directly after its own last row, so 1, 2 and 3 copies are
        // followed by 6 on the fourth line, and the rest of the left side is blank.
        QCOMPARE(column(l, per - 1), QStringList({"1", "2", "3", "6", "", ""}));
        QCOMPARE(column(l, per), QStringList({"100", "200", "300", "600", "", ""}));
        // The return amounts fill the last column, and their total of 150 is on the sixth line.
        QCOMPARE(column(l, 2 * per), QStringList({"10", "20", "30", "40", "50", "150"}));
        QCOMPARE(l.lines[0].colours[1], Colour::Blue);
        QCOMPARE(l.lines[0].colours[per + 1], Colour::Red);
        QCOMPARE(l.lines[5].colours[2 * per], Colour::Blue);  // the totals are blue on both sides
        QVERIFY(l.message.isEmpty());
    }

    void bothKindsWithNothingGiveOneEmptyLine()
    {
        const Listing l = dailyTotals(Kind::Both, range(Span::Day, QDate(2026, 5, 1), {}, {}, {}));
        QCOMPARE(l.lines.size(), 1);
        // With both kinds chosen, an empty range gives blank cells and no message, where a single
        // kind gives zeros and kNoRecords.
        QCOMPARE(l.lines[0].cells, QStringList({"1", "", "", "", "", "", ""}));
        QVERIFY(l.message.isEmpty());
    }

    void recordCellsShowTitleAndVolume()
    {
        record("進書", QStringLiteral("2026-05-01"), QStringLiteral("A"), 2, 300);
        record("進書", QStringLiteral("2026-05-01"), QStringLiteral("B"), QVariant(), 50, QVariant());
        const Listing l = details(Kind::StockIn, range(Span::Day, QDate(2026, 5, 1), {}, {}, {}));
        QCOMPARE(l.headers, QStringList({"編號", "進書日期", "國際書碼", "中文書名", "數量", "進書金額"}));
        QCOMPARE(l.lines.size(), 3);
        QCOMPARE(l.lines[0].cells, QStringList({"1", "2026-05-01", "A", "書/1", "2", "300"}));
        // Without a volume the slash stays after the title. A NULL count shows as blank and adds
        // nothing to the total, which remains 2 copies while the amount still grows to 350.
        QCOMPARE(l.lines[1].cells, QStringList({"2", "2026-05-01", "B", "書/", "", "50"}));
        QCOMPARE(l.lines[2].cells, QStringList({"3", "", "", "", "2", "350"}));
    }

    void reportTitleFollowsTheKind()
    {
        QCOMPARE(reportTitle(QDate(2017, 4, 24), Kind::StockIn), QStringLiteral("04-24-2017　進書記錄"));
        QCOMPARE(reportTitle(QDate(2017, 4, 24), Kind::Both), QStringLiteral("04-24-2017　進書-退書綜合記錄"));
    }
};

QTEST_GUILESS_MAIN(TestStockRecords)
#include "tstdb_stockrecords.moc"
