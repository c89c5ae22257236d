#pragma once
// The station screen's one turn. While the screen waits for something (a
// posting, a read, a job it waits for) its event loop keeps running, nested
// in the handler that waits, so it can repaint; nothing else may start on it
// then: a timer or a queued call that would ask a question, open, close or
// unload a window, sign in, feed the cart or start another posting is put
// off until the outermost wait has ended, and then runs, in the order it
// came, from the event queue (after the waiting handler has returned).
//
// The waits mark themselves (`Wait`, db/StationLink::run); what must not run
// inside one goes through `later` or `soon`. The screen's side of a wait
// (the counting box, clicks taken, keys held) is ui/PostingWait's, told of
// each turn through `setWatcher`.

#include <QObject>
#include <QPointer>
#include <functional>

namespace ScreenTurn {

// Whether the screen waits now (inside a Wait on the screen's thread).
bool busy();

// The screen waits while this lives (on the screen's thread; elsewhere it
// marks nothing).
class Wait {
public:
    Wait();
    ~Wait();
    Wait(const Wait &) = delete;
    Wait &operator=(const Wait &) = delete;

private:
    bool m_counts;
};

// Runs fn now when the screen does not wait, else once the outermost wait
// has ended, after what was put off before it. Dropped when context (if
// given) is gone by then.
void later(QObject *context, std::function<void()> fn);

// Runs fn from the event queue, as a zero timer would, but never inside a
// wait (then: as later). Delivered through the application, not context, so
// a window's own posted calls being sent inside its handler never run it there.
void soon(QObject *context, std::function<void()> fn);

// Calls put off and not yet run (tests, and the counting box's word).
int waiting();

// Told true when the outermost wait begins and false when it ends (the
// screen's side: ui/PostingWait). One watcher; a second replaces the first.
void setWatcher(std::function<void(bool)> watcher);

}  // namespace ScreenTurn
