/*
 * Runs report reading and page writing as background jobs for a window and acts on the outcome.
 * Each function lets the job fill a local result and looks at it only when JobProgress answered
 * Done; both exports then end in shownWhenSaved(), which opens the page or shows the message.
 */
#include "reports/ReportJobsUi.h"

#include "io/objectMod.h"
#include "ui/JobProgress.h"

namespace ReportJobs {

std::optional<CounterReports::Rows> rows(QWidget *window, const QString &caption,
                                         const std::function<CounterReports::Rows(BackgroundJob &)> &read)
{
    // Captured by reference, so it has to outlive the job; any outcome but Done discards whatever
    // was read.
    CounterReports::Rows out;
    if (JobProgress::run(window, caption, [&](BackgroundJob &job) { out = read(job); })
        != BackgroundJob::Outcome::Done)
        return std::nullopt;
    return out;
}

namespace {

bool shownWhenSaved(const CounterReports::SavedPage &saved, Msg::Icon icon)
{
    // The message box replaces opening, so a path is opened only after a successful save.
    if (!saved.result) {
        Msg::show(saved.result.message, icon);
        return false;
    }
    objectMod::ShellOpenFile(saved.path);
    return true;
}

}  // namespace

bool exportPage(QWidget *window, const QString &title, const QList<QStringList> &grid, const QString &fileName,
                Msg::Icon icon)
{
    CounterReports::SavedPage saved;
    if (JobProgress::run(window, fileName, [&](BackgroundJob &job) {
            saved = CounterReports::savePage(title, grid, fileName, &job);
        }) != BackgroundJob::Outcome::Done)
        return false;
    return shownWhenSaved(saved, icon);
}

bool exportReport(QWidget *window, const QString &title, int number, const CounterReports::Query &query,
                  const QString &fileName, Msg::Icon icon)
{
    CounterReports::SavedPage saved;
    if (JobProgress::run(window, fileName, [&](BackgroundJob &job) {
            saved = CounterReports::saveReport(title, number, query, fileName, &job);
        }) != BackgroundJob::Outcome::Done)
        return false;
    return shownWhenSaved(saved, icon);
}

}  // namespace ReportJobs
