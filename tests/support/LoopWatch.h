#pragma once
// The longest the screen's thread went without running its events while
// watched: a 20 ms timer's gaps (a window that keeps painting shows none
// much longer than that), each less what a control thread of the same
// process was held meanwhile, so a machine busy with other work (which holds
// both) fails nothing while the screen's own wait still shows; and what the
// screen's thread sent to the shop server meanwhile (ScreenSends: none is
// the proof that it waited on nothing, the clock only a second check).
#include "db/ShopDb.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A thread that wakes every kStepMs and keeps when it woke late: how long
// the machine held a thread of this process that waits on nothing.
class ControlThread {
public:
    static constexpr int kStepMs = 20;
    ControlThread()
    {
        m_thread = std::thread([this] {
            qint64 last = now();
            while (!m_stopping) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
                const qint64 at = now();
                if (at - last > 2 * kStepMs) {
                    std::lock_guard<std::mutex> hold(m_lock);
                    m_late.push_back({last, at});
                }
                last = at;
            }
        });
    }
    ~ControlThread()
    {
        m_stopping = true;
        m_thread.join();
    }
    ControlThread(const ControlThread &) = delete;
    ControlThread &operator=(const ControlThread &) = delete;
    static qint64 now()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // How long it was held past its own steps, in all, within [from, to].
    qint64 heldWithin(qint64 from, qint64 to) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        qint64 held = 0;
        for (const auto &[start, end] : m_late)
            if (end > from && start < to)
                held += std::max<qint64>(std::min(end, to) - std::max(start, from) - kStepMs, 0);
        return held;
    }
    // A gap from..to of another thread, less what this one was held meanwhile.
    qint64 own(qint64 from, qint64 to) const { return to - from - heldWithin(from, to); }

private:
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_lock;
    std::vector<std::pair<qint64, qint64>> m_late;  // from its last wake to a late one
};

class LoopWatch {
public:
    LoopWatch() : m_sentFrom(ScreenSends::count())
    {
        m_timer.setInterval(ControlThread::kStepMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 at = ControlThread::now();
            m_longest = std::max(m_longest, m_control.own(m_since, at));
            m_since = at;
            if (m_everyStep)
                m_everyStep(at);
        });
        m_since = ControlThread::now();
        m_timer.start();
    }
    // The screen's longest stand, less the control thread's meanwhile.
    qint64 longestMs() const { return m_longest; }
    // What the screen's thread sent to the server since the watch began.
    qint64 sent() const { return ScreenSends::count() - m_sentFrom; }
    QString sentNames() const { return ScreenSends::since(m_sentFrom).join(QStringLiteral(" | ")); }

protected:
    const ControlThread &control() const { return m_control; }
    std::function<void(qint64)> m_everyStep;

private:
    ControlThread m_control;
    const qint64 m_sentFrom;
    QTimer m_timer;
    qint64 m_since = 0;
    qint64 m_longest = 0;
};

// Nothing went from the screen's thread to the server since the watch began
// (what did, named).
#define TAMREL_VERIFY_NOTHING_SENT(watch) QVERIFY2((watch).sent() == 0, qPrintable((watch).sentNames()))

// What of the sends from the from-th on could write (all but a SELECT and a
// reconnect's probes): a posting's begin, statements and commit.
inline QStringList writesSentSince(qint64 from)
{
    QStringList writes;
    for (const QString &sent : ScreenSends::since(from))
        if (!sent.startsWith(QLatin1String("SELECT")) && !sent.startsWith(QLatin1Char('(')))
            writes << sent;
    return writes;
}
