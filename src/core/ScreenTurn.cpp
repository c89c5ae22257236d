#include "core/ScreenTurn.h"

#include <QCoreApplication>
#include <QThread>

#include <deque>

namespace ScreenTurn {

namespace {

struct PutOff {
    QPointer<QObject> context;
    bool bound = false;  // had a context: dropped once it is gone
    std::function<void()> fn;
};

struct Turn {
    int depth = 0;
    bool flushing = false;
    bool flushPosted = false;
    std::deque<PutOff> putOff;
    std::function<void(bool)> watcher;
};

Turn &turn()
{
    static Turn t;
    return t;
}

bool onScreenThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void runPutOff();

void postFlush()
{
    Turn &t = turn();
    if (t.flushPosted || t.flushing || t.putOff.empty())
        return;
    t.flushPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { runPutOff(); }, Qt::QueuedConnection);
}

// One at a time, in order; one that waits itself holds back the rest until
// its wait has ended and it returned.
void runPutOff()
{
    Turn &t = turn();
    t.flushPosted = false;
    if (t.flushing || t.depth > 0)
        return;
    t.flushing = true;
    while (!t.putOff.empty() && t.depth == 0) {
        PutOff next = std::move(t.putOff.front());
        t.putOff.pop_front();
        if (!next.bound || next.context)
            next.fn();
    }
    t.flushing = false;
    if (t.depth == 0)
        postFlush();
}

}  // namespace

bool busy() { return turn().depth > 0; }

Wait::Wait() : m_counts(onScreenThread())
{
    if (!m_counts)
        return;
    Turn &t = turn();
    if (t.depth++ == 0 && t.watcher)
        t.watcher(true);
}

Wait::~Wait()
{
    if (!m_counts)
        return;
    Turn &t = turn();
    if (--t.depth > 0)
        return;
    if (t.watcher)
        t.watcher(false);
    postFlush();
}

namespace {
// Queued calls keep their order: one delivered between a wait's end and the
// run of what it put off goes after those.
void runOrPutOff(QObject *context, bool bound, std::function<void()> fn, bool queued)
{
    Turn &t = turn();
    const bool behind = queued && !t.flushing && !t.putOff.empty();
    if (t.depth == 0 && !behind) {
        fn();
        return;
    }
    t.putOff.push_back(PutOff{context, bound, std::move(fn)});
    if (t.depth == 0)
        postFlush();
}
}  // namespace

void later(QObject *context, std::function<void()> fn)
{
    if (fn)
        runOrPutOff(context, context != nullptr, std::move(fn), false);
}

void soon(QObject *context, std::function<void()> fn)
{
    if (!fn || !QCoreApplication::instance())
        return;
    const QPointer<QObject> to(context);
    const bool bound = context != nullptr;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [to, bound, fn = std::move(fn)] {
            if (bound && !to)
                return;
            runOrPutOff(to.data(), bound, fn, true);
        },
        Qt::QueuedConnection);
}

int waiting() { return int(turn().putOff.size()); }

void setWatcher(std::function<void(bool)> watcher) { turn().watcher = std::move(watcher); }

}  // namespace ScreenTurn
