#pragma once
// A long run (a report over a year, the rankings, an export, a walk over the
// catalogue) done off the screen's thread, on a connection of its own to the
// shop database (one that cannot be made fails the work's statements with
// its reason, as the station's own does), so the screen keeps painting, its
// timers keep running and the other windows stay usable. The work tells how far it is and looks
// between rows (or whole units it commits) whether a stop was asked; a
// stopped run writes nothing: it leaves before its last step, which it takes
// only once `finishing()` agreed (a file written whole by QSaveFile, a
// transaction committed), and a stop asked after that is not taken.
//
//     BackgroundJob job;
//     job.setOnProgress([&](qint64 done, qint64 total) { bar->setValue(...); });
//     Rows rows;
//     if (job.run([&](BackgroundJob &j) { rows = readAll(j); }) != BackgroundJob::Outcome::Done)
//         return;  // stopped: rows are dropped
//
// The window's side (progress bar, 停止, the window kept open) is
// ui/JobProgress.

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class BackgroundJob {
public:
    using Work = std::function<void(BackgroundJob &)>;
    using Progress = std::function<void(qint64 done, qint64 total)>;
    enum class Outcome { Done, Stopped };

    BackgroundJob();
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // ---- the work's side (on its thread) -------------------------------------

    // How far the work is; total 0 while it is not known (a statement still
    // running). Cheap enough to call every row: the screen hears the latest.
    void progress(qint64 done, qint64 total = 0);
    bool stopAsked() const;
    // The work's last step may start (true) or a stop came first (false).
    // After true no stop is taken, so what it writes then is written whole.
    bool finishing();

    // ---- the caller's side -----------------------------------------------------

    // Called on the caller's thread while the work runs.
    void setOnProgress(Progress onProgress) { m_onProgress = std::move(onProgress); }
    // Runs work on a thread of its own, on its own shop connection, and
    // returns when it ended; meanwhile the caller's event loop runs. Off the
    // application's thread (or without an application) the work runs here on
    // the station's connection.
    Outcome run(const Work &work);
    // Asks the work to stop; false when it had already begun its last step
    // (or ended). The statement its connection runs is cut short (it fails,
    // as on any error: ShopDb::cancelStatements), so a stop need not wait
    // for a long one to end; a statement that writes is left to end on SQLite.
    bool stop();
    bool isRunning() const { return m_running; }

    // What an engine answers (as a refusal) when it left at a stop.
    static inline const QString kStopped = QStringLiteral("已停止,未留下任何結果");

private:
    enum State { Running, StopAsked, Finishing };
    void deliverProgress();

    std::atomic<int> m_state{Running};
    std::atomic<qint64> m_done{0}, m_total{0};
    std::atomic<bool> m_progressPending{false};
    bool m_running = false;
    Progress m_onProgress;
    struct Waiter;
    std::unique_ptr<Waiter> m_waiter;
};
