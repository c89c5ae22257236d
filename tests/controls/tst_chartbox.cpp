// The bar chart control and its window: NiceMax, the scale a draw chooses
// (raised to the largest value, below zero for a negative one), the bars
// (one per day, the totals row never one, none for a grid of one or two
// rows), the tip of a bar, a selected column, the saved properties and their
// defaults, and the chart drawn offscreen with one bar per day.
#include "controls/ChartBox.h"
#include "reports/Frm_ChartBox.h"
#include "reports/ReportChart.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A takings grid as report 41 leaves it: the days, 單日營收 in column 17, a totals row.
QList<QStringList> takings(const QList<QPair<QString, QString>> &days)
{
    QStringList head(18);
    head[1] = QStringLiteral("日期");
    head[17] = QStringLiteral("單日營收");
    QList<QStringList> grid{head};
    int n = 0;
    for (const auto &[day, value] : days) {
        QStringList row(18);
        row[0] = QString::number(++n);
        row[1] = day;
        row[17] = value;
        grid << row;
    }
    QStringList total(18);
    total[1] = QStringLiteral("合計");
    total[17] = QStringLiteral("99999");
    grid << total;
    return grid;
}

}  // namespace

class TestChartBox : public QObject {
    Q_OBJECT

private slots:
    void niceMax_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("nice");
        const qint64 table[][2] = {{-5, 10},  {0, 10},    {10, 10},     {11, 15},       {15, 15},
                                   {16, 20},  {95, 95},   {96, 100},    {100, 100},     {101, 100},
                                   {159, 150}, {210, 250}, {960, 1000}, {30000, 30000}, {500000, 500000},
                                   {1999999999, 2000000000}};
        for (const auto &row : table)
            QTest::addRow("%lld", row[0]) << row[0] << row[1];
    }
    void niceMax()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, nice);
        QCOMPARE(ChartBox::NiceMax(value), nice);
    }

    void barsOfTheGrid()
    {
        const ReportChart::Bars b = ReportChart::bars(
            ReportChart::Loader::DailyTakings,
            takings({{QStringLiteral("2026-03-10"), QStringLiteral("1,250")}, {QStringLiteral("2026-03-11"), QStringLiteral("-300")}}));
        QCOMPARE(b.categories, QStringList({"2026/03/10", "2026/03/11"}));
        QCOMPARE(b.values.size(), 2);  // the totals row is no bar
        QCOMPARE(b.values.at(1).hundredths(), -30000);
        QCOMPARE(b.descriptions.at(0), QStringLiteral("單日:2026/03/10 單日營收:1,250"));
        QCOMPARE(b.maxY, 30000);
        // One row (the headings) or two (headings and totals): no bars.
        QVERIFY(ReportChart::bars(ReportChart::Loader::Visitors, {QStringList{"", "日期", "來客數"}}).categories.isEmpty());
        QVERIFY(ReportChart::bars(ReportChart::Loader::MonthlyTakings, takings({})).categories.isEmpty());
        // A month label is no date: it stays as written.
        QList<QStringList> month = takings({{QStringLiteral("2026年3月31天"), QStringLiteral("5")}});
        QCOMPARE(ReportChart::bars(ReportChart::Loader::MonthlyTakings, month).descriptions.first(),
                 QStringLiteral("單月:2026年3月31天 單月營收:5"));
    }

    void scaleAndNegativeTakings()
    {
        ChartBox chart;
        chart.setMaxY(210);
        chart.AddSeries(QStringLiteral("來客數"));
        chart.AddCategory(QStringLiteral("C1"), QStringLiteral("2026/03/10"));
        chart.AddCategory(QStringLiteral("C2"), QStringLiteral("2026/03/11"));
        auto add = [&](const char *key, double v) {
            auto item = std::make_unique<clsChartItem>();
            item->ItemID = QString::fromLatin1(key).mid(1);
            item->setValue(v);
            item->Category = chart.Category(QString::fromLatin1(key));
            item->Series = chart.Series(QStringLiteral("來客數"));
            item->Description = QStringLiteral("說明");
            return chart.AddItem(std::move(item));
        };
        add("C1", 40);
        clsChartItem *negative = add("C2", -35);
        chart.resize(640, 480);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QTRY_VERIFY(chart.barsGrown());
        QCOMPARE(chart.MaxY(), 250.0);  // NiceMax(210)
        QCOMPARE(chart.IntersectMajor(), 25.0);
        QCOMPARE(chart.barCount(), 2);
        // The negative bar stands below the zero line.
        const QRect up = chart.barRect(0), down = chart.barRect(1);
        QVERIFY(up.height() > 0 && down.height() > 0);
        QVERIFY(down.top() >= up.bottom() - 2);
        QCOMPARE(chart.tipText(*negative), QStringLiteral("2026/03/11  來客數 : -35\n說明"));
        // A value above the scale raises it.
        add("C1", 300);
        chart.DrawChart();
        QCOMPARE(chart.MaxY(), 300.0);
    }

    void selectedColumnRaisesItemClick()
    {
        ChartBox chart;
        chart.AddSeries(QStringLiteral("s"));
        chart.AddCategory(QStringLiteral("C1"), QStringLiteral("a"));
        auto item = std::make_unique<clsChartItem>();
        item->Category = QStringLiteral("a");
        item->Series = QStringLiteral("s");
        item->setValue(5);
        chart.AddItem(std::move(item));
        chart.show();
        QTRY_VERIFY(chart.barsGrown());
        QSignalSpy clicks(&chart, &ChartBox::ItemClick);
        chart.setSelectedColumn(0);
        QCOMPARE(clicks.size(), 1);
        chart.setSelectedColumn(3);
        QCOMPARE(chart.SelectedColumn(), -1);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(chart.Series(QStringLiteral("S")), QStringLiteral("s"));  // keys ignore case
        chart.Clear();
        QCOMPARE(chart.barCount(), 0);
        QCOMPARE(chart.categoryTexts(), QStringList{"a"});
    }

    void savedProperties()
    {
        ChartBox chart;
        QCOMPARE(chart.ChartTitle(), QStringLiteral("ChartBox"));
        QCOMPARE(chart.ChartSubTitle(), QStringLiteral("Chart Box"));
        QCOMPARE(chart.MaxY(), 100.0);
        chart.setChartTitle(QStringLiteral("標題"));
        chart.setMarginTop(50);
        chart.setTextDegree(90);
        chart.setTextDegree(400);  // ignored
        QVariantMap saved = chart.saveProperties();
        QCOMPARE(saved.value(QStringLiteral("uTopMargin")).toDouble(), 750.0);
        QCOMPARE(saved.value(QStringLiteral("TextDegree")).toInt(), 90);
        QCOMPARE(saved.value(QStringLiteral("Animate")).toBool(), false);
        ChartBox loaded;
        loaded.loadProperties({{QStringLiteral("UCHARTTITLE"), QStringLiteral("標題")},
                               {QStringLiteral("uyaxislabel"), QStringLiteral("元")}});
        QCOMPARE(loaded.ChartTitle(), QStringLiteral("標題"));
        QCOMPARE(loaded.AxisLabelY(), QStringLiteral("元"));
        QVERIFY(loaded.Animate());               // missing: true
        QVERIFY(loaded.RefreshOnChangeValue());  // missing: true
        QCOMPARE(loaded.MaxY(), 100.0);
        QCOMPARE(loaded.ChartSubTitle(), QStringLiteral("Chart Box"));  // missing: kept
    }

    void windowDrawsOneBarPerDay()
    {
        ReportChart::Request r = *ReportChart::request(
            41,
            takings({{QStringLiteral("2026-03-08"), QStringLiteral("10000")},
                     {QStringLiteral("2026-03-09"), QStringLiteral("0")},
                     {QStringLiteral("2026-03-10"), QStringLiteral("25000")}}),
            QDate(2026, 3, 8), QDate(2026, 3, 10));
        Frm_ChartBox *w = Frm_ChartBox::present(r);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->ChartBox1->ChartTitle(), QStringLiteral("期間所有加減項金額報表"));
        QCOMPARE(w->ChartBox1->categoryTexts(), QStringList({"2026/03/08", "2026/03/09", "2026/03/10"}));
        QTRY_VERIFY(w->ChartBox1->barsGrown());
        QTest::qWait(900);  // the growth runs its course
        QCOMPARE(w->ChartBox1->barCount(), 3);
        const QImage image = w->ChartBox1->Picture().toImage();
        QVERIFY(!image.isNull());
        // The days with takings show a bar: its middle is not the background beside it.
        for (int column : {0, 2}) {
            const QRect bar = w->ChartBox1->barRect(column);
            QVERIFY2(bar.height() > 2, qPrintable(QString::number(column)));
            const QPoint mid = bar.center();
            const QPoint beside(bar.right() + bar.width() / 4 + 2, mid.y());
            QVERIFY(image.pixelColor(mid) != image.pixelColor(beside));
        }
        QVERIFY(w->ChartBox1->barRect(2).height() > w->ChartBox1->barRect(0).height());
        QVERIFY(w->ChartBox1->barRect(1).height() <= 2);
        // The pointer over today's column selects it, over the day without takings too.
        for (int column : {2, 1}) {
            const QPoint at = w->ChartBox1->barRect(column).center() - QPoint(0, 2);
            QWidget *surface = w->ChartBox1->childAt(at);
            QVERIFY(surface);
            QTest::mouseMove(surface, surface->mapFrom(w->ChartBox1, at));
            QTRY_COMPARE(w->ChartBox1->SelectedColumn(), column);
            QCOMPARE(w->ChartBox1->shownTip(), w->ChartBox1->tipText(*w->ChartBox1->Items().at(size_t(column))));
        }
        const clsChartItem *today = w->ChartBox1->Items().at(2).get();
        QCOMPARE(w->ChartBox1->tipText(*today),
                 QStringLiteral("2026/03/10  單日營收 : 25,000\n單日:2026/03/10 單日營收:25000"));
        w->CaBut1_Click();
    }
};

QTEST_MAIN(TestChartBox)
#include "tst_chartbox.moc"
