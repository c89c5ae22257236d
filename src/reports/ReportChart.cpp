/*
 * Reads a finished report grid into bars and a chart request, and passes the request to the
 * presenter installed at run time. request() chooses title and loader by report number, has bars()
 * read the grid, then copies series, categories and values. The presenter is the one piece of
 * shared state, and present() answers false until setPresenter() has stored a callable one.
 */
#include "reports/ReportChart.h"

#include "core/StoredDate.h"
#include "reports/CounterReports.h"

namespace ReportChart {

namespace {

// Built at the first call, so an installer running during static initialisation does not depend on
// the order files are set up.
Presenter &presenter()
{
    static Presenter p;
    return p;
}

}  // namespace

bool hasChart(int report)
{
    return report == 41 || report == 53 || report == 54 || report == 55;
}

Bars bars(Loader loader, const QList<QStringList> &grid)
{
    Bars b;
    int valueColumn = 17;
    // Five rows, a header, three days and the totals, give 3; a lone header gives -1 and no bars.
    qsizetype lastRow = grid.size() - 2;  // the totals row is no day or month
    QString unit = QStringLiteral("單日:");
    switch (loader) {
    case Loader::Visitors:
        b.series = QStringLiteral("來客數");
        b.maxY = 210;
        valueColumn = 2;
        lastRow = grid.size() - 1;
        break;
    case Loader::DailyTakings:
        b.series = QStringLiteral("單日營收");
        b.maxY = 30000;
        break;
    case Loader::MonthlyTakings:
        b.series = QStringLiteral("單月營收");
        b.maxY = 500000;
        unit = QStringLiteral("單月:");
        break;
    }
    for (qsizetype i = 1; i <= lastRow; ++i) {
        const QStringList &row = grid.at(i);
        const QString text = row.value(1);
        QDate day = StoredDate::day(text);
        // A text that neither reading accepts stays the label as it is.
        if (!day.isValid())
            day = StoredDate::typed(text);  // the takings' days as the page shows them
        const QString label = day.isValid() ? day.toString(QStringLiteral("yyyy/MM/dd")) : text;
        b.categories << label;
        b.values << Money::leading(row.value(valueColumn));
        b.descriptions << unit + label + QStringLiteral(" ") + b.series + QStringLiteral(":") + row.value(valueColumn);
    }
    return b;
}

std::optional<Request> request(int report, const QList<QStringList> &grid, const QDate &a, const QDate &b)
{
    if (!hasChart(report))
        return std::nullopt;
    Request r;
    r.report = report;
    r.subtitle = CounterReports::shortDate(a) + QStringLiteral("～") + CounterReports::shortDate(b);
    switch (report) {
    case 41:
        r.title = QStringLiteral("期間所有加減項金額報表");
        r.loader = Loader::DailyTakings;
        break;
    case 53:
        r.title = QStringLiteral("期間<月份>所有加減項金額報表");
        r.loader = Loader::MonthlyTakings;
        break;
    case 54:
        r.title = QStringLiteral("期間(依租書日期)店來客數報表");
        break;
    // Only 55 gets here, as hasChart() turned other numbers away; 54 and 55 keep the loader's
    // initial Visitors.
    default:
        r.title = QStringLiteral("期間(依還書日期)店來客數報表");
        break;
    }
    const Bars chart = bars(r.loader, grid);
    r.series = chart.series;
    r.categories = chart.categories;
    r.values = chart.values;
    r.grid = grid;
    return r;
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

bool present(const Request &request)
{
    if (!presenter())
        return false;
    presenter()(request);
    return true;
}

}  // namespace ReportChart
