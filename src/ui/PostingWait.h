#pragma once
// A posting the screen waits for: its work runs off the screen's thread, on
// the station link's worker (db/StationLink::run), while a small box over the
// window says what is being saved and counts the seconds. The screen keeps
// painting meanwhile; the box takes no key and no click and cannot be closed
// (keys typed meanwhile are the caller's to hold: TypeAhead::Hold), and goes
// when the work ended. A posting that ends within kShowAfterMs shows no box.

#include <QString>
#include <functional>

class QWidget;

namespace PostingWait {

constexpr int kShowAfterMs = 300;
inline const QString kObjectName = QStringLiteral("PostingWait");

// "<what>中,請稍候… N 秒" while work runs; returns when it ended.
void run(QWidget *over, const QString &what, const std::function<void()> &work);

// run, the keys typed meanwhile held (TypeAhead::Hold) and given back to the
// box that has the focus now once the work ended, and no click taken by over's
// window meanwhile (a second press of its button posts nothing twice): a
// window's own posting.
void runHeld(QWidget *over, const QString &what, const std::function<void()> &work);

// runHeld for what window reads to show: over window once it shows; while it
// is still being made and not shown, over the window it is opened from (the
// active one), whose clicks are held too, so it opens no second one meanwhile.
void readHeld(QWidget *window, const QString &what, const std::function<void()> &work);

// The box's text after seconds.
QString text(const QString &what, int seconds);

}  // namespace PostingWait
