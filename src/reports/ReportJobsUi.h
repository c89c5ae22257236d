#pragma once
// A report window's runs as jobs off the screen's thread (ui/JobProgress): the
// rows of a report, and its page written and then opened. A stopped run
// shows and writes nothing; the window keeps what it showed before.

#include "core/Msg.h"
#include "reports/CounterReports.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class BackgroundJob;
class QWidget;

namespace ReportJobs {

// The rows read, or nothing when the operator stopped the run.
std::optional<CounterReports::Rows> rows(QWidget *window, const QString &caption,
                                         const std::function<CounterReports::Rows(BackgroundJob &)> &read);

// Writes the grid as a page (CounterReports::savePage) and opens it once
// written whole; a page that could not be written is shown with icon.
// Answers whether the page was written.
bool exportPage(QWidget *window, const QString &title, const QList<QStringList> &grid,
                const QString &fileName = CounterReports::kPageFile, Msg::Icon icon = Msg::Critical);

// A report's every row read again and written as its page (a paged report's
// page holds every row, not only those its view has read), opened once
// written whole; as exportPage otherwise.
bool exportReport(QWidget *window, const QString &title, int number, const CounterReports::Query &query,
                  const QString &fileName = CounterReports::kPageFile, Msg::Icon icon = Msg::Critical);

}  // namespace ReportJobs
