#pragma once
// A window's long run off the screen's thread (db/BackgroundJob) with what the
// operator sees meanwhile: a small window over it with the caption, a
// progress bar and, where the run may stop, 停止. The window itself takes no
// input while its run goes on (its boxes, buttons and shortcuts are held, so
// no second run starts) but keeps painting; the progress window is not
// modal, so the other windows (the menu, the counter) stay usable. It does not close meanwhile: a close
// (the title bar's, or the program's unload) asks a stoppable run to stop and
// closes the window once it has; an unstoppable run is walked to its end
// first.

#include "db/BackgroundJob.h"

#include <QString>

class QWidget;

namespace JobProgress {

enum class Stop { Offered, NotOffered };

inline const QString kStopCaption = QStringLiteral("停止");
inline const QString kObjectName = QStringLiteral("JobProgress");

// A stop the operator is asked about first (停止, or Esc in the progress
// window): the question with Yes and No, and its title; No lets the run go
// on. Empty: 停止 stops at once, and Esc in the progress window does nothing.
struct StopQuestion {
    QString text;
    QString title;
};

BackgroundJob::Outcome run(QWidget *window, const QString &caption, const BackgroundJob::Work &work,
                           Stop stop = Stop::Offered, const StopQuestion &ask = {});

// Whether window is in such a run (WindowRegistry::unload then waits for it).
bool isRunning(const QWidget *window);
// Asks window's run to stop and has the window unloaded when it ended.
void unloadAfterRun(QWidget *window);

}  // namespace JobProgress
