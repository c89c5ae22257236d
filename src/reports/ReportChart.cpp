#include "reports/ReportChart.h"

#include "reports/CounterReports.h"

namespace ReportChart {

namespace {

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

std::optional<Request> request(int report, const QList<QStringList> &grid, const QDate &a, const QDate &b)
{
    if (!hasChart(report))
        return std::nullopt;
    Request r;
    r.report = report;
    r.subtitle = CounterReports::shortDate(a) + QStringLiteral("～") + CounterReports::shortDate(b);
    int valueColumn = 2;
    qsizetype lastRow = grid.size() - 1;  // rows 1 to the last
    switch (report) {
    case 41:
        r.title = QStringLiteral("期間所有加減項金額報表");
        r.series = QStringLiteral("單日營收");
        valueColumn = 17;
        --lastRow;  // the totals row is no day
        break;
    case 53:
        r.title = QStringLiteral("期間<月份>所有加減項金額報表");
        r.series = QStringLiteral("單月營收");
        valueColumn = 17;
        --lastRow;
        break;
    case 54:
        r.title = QStringLiteral("期間(依租書日期)店來客數報表");
        r.series = QStringLiteral("來客數");
        break;
    default:
        r.title = QStringLiteral("期間(依還書日期)店來客數報表");
        r.series = QStringLiteral("來客數");
        break;
    }
    for (qsizetype i = 1; i <= lastRow; ++i) {
        const QStringList &row = grid.at(i);
        r.categories << row.value(1);
        r.values << Money::leading(row.value(valueColumn));
    }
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
