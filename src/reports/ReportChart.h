#pragma once
// What the report page hands to the chart window: the bar chart of takings
// per day or month (reports 41, 53) or of visitors per day (54, 55), read
// from the grid the run left. The chart window installs itself as the
// presenter; the request is all it is given.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace ReportChart {

// The chart window's three loaders: visitors per day (54, 55), takings per
// day (41) and per month (53).
enum class Loader { Visitors, DailyTakings, MonthlyTakings };

// What a loader makes of a report grid: the series, the top of the scale it
// asks for, and one bar per row (the totals row of 41 and 53 is none).
struct Bars {
    QString series;          // "來客數", "單日營收", "單月營收"
    qint64 maxY = 0;         // 210, 30000, 500000
    QStringList categories;  // a day as "yyyy/MM/dd", a month label as written
    QList<Money> values;     // the value column's leading number, 0 for none
    QStringList descriptions;  // "單日:" + category + " 單日營收:" + the value as written
};
Bars bars(Loader loader, const QList<QStringList> &grid);

struct Request {
    int report = 0;
    Loader loader = Loader::Visitors;
    QString title;      // "期間所有加減項金額報表", ...
    QString subtitle;   // date A "～" date B, as the pickers stand when asked
    QString series;     // "單日營收", "單月營收", "來客數"
    QStringList categories;  // the days or months, in grid order
    QList<Money> values;     // one per category
    QList<QStringList> grid; // the report grid as shown
};

// Whether a report has a chart.
bool hasChart(int report);

// The request for a report from its grid (row 0 the headers, column 0 the
// row numbers); none for a report without a chart.
std::optional<Request> request(int report, const QList<QStringList> &grid, const QDate &a, const QDate &b);

// The chart window's side: shows a request without waiting for it to close.
using Presenter = std::function<void(const Request &)>;
void setPresenter(Presenter presenter);
// False when no chart window is installed.
bool present(const Request &request);

}  // namespace ReportChart
