#pragma once
// The longest the screen's thread went without running its events while
// watched: a 20 ms timer's gaps (a window that keeps painting shows none
// much longer than that), each less what the machine's load held it
// meanwhile (its own wait for a processor, or a control thread's lateness),
// so a machine busy with other work fails nothing while the screen's own work
// and waits still show; and what the
// screen's thread sent to the shop server meanwhile (ScreenSends: none is
// the proof that it waited on nothing, the clock only a second check).
#include "db/ShopDb.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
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

private:
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_lock;
    std::vector<std::pair<qint64, qint64>> m_late;  // from its last wake to a late one
};

// How long, in all, the calling thread has waited for a processor it was
// ready to run on (the kernel's run-queue delay, /proc/thread-self/schedstat),
// in ms; 0 where the kernel does not say.
inline qint64 runQueueWaitMs()
{
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY);
    if (fd < 0)
        return 0;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long long cpu = 0, waited = 0;
    if (n <= 0 || std::sscanf(text, "%llu %llu", &cpu, &waited) != 2)
        return 0;
    return qint64(waited / 1000000);
}

class LoopWatch {
public:
    LoopWatch() : m_sentFrom(ScreenSends::count())
    {
        m_timer.setInterval(ControlThread::kStepMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 at = ControlThread::now();
            const qint64 waited = runQueueWaitMs();
            m_longest = std::max(m_longest, own(m_since, at, m_waitedBefore, waited));
            m_since = at;
            m_waitedBefore = waited;
            if (m_everyStep)
                m_everyStep(at, waited);
        });
        m_since = ControlThread::now();
        m_waitedBefore = runQueueWaitMs();
        m_timer.start();
    }
    // The screen's longest stand, less the control thread's meanwhile.
    qint64 longestMs() const { return m_longest; }
    // What the screen's thread sent to the server since the watch began.
    qint64 sent() const { return ScreenSends::count() - m_sentFrom; }
    QString sentNames() const { return ScreenSends::since(m_sentFrom).join(QStringLiteral(" | ")); }

protected:
    // A gap of the screen's thread from..to, less what the machine's load
    // held it meanwhile: its own wait for a processor (waitedFrom, waitedTo:
    // runQueueWaitMs then), or the control thread's lateness, whichever is
    // longer. What is left is its own work and its own waits.
    qint64 own(qint64 from, qint64 to, qint64 waitedFrom, qint64 waitedTo) const
    {
        return std::max<qint64>(to - from - std::max(waitedTo - waitedFrom, m_control.heldWithin(from, to)), 0);
    }
    // Run at every step with its moment and runQueueWaitMs then.
    std::function<void(qint64, qint64)> m_everyStep;

private:
    ControlThread m_control;
    const qint64 m_sentFrom;
    QTimer m_timer;
    qint64 m_since = 0, m_waitedBefore = 0;
    qint64 m_longest = 0;
};

// Nothing went from the screen's thread to the server since the watch began
// (what did, named).
#define TAMREL_VERIFY_NOTHING_SENT(watch) QVERIFY2((watch).sent() == 0, qPrintable((watch).sentNames()))
