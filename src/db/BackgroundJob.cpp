#include "db/BackgroundJob.h"

#include "db/ShopDb.h"
#include "db/StationLink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <mutex>

// Lives on the caller's thread for one run: the work's progress is posted to
// it, and it knows the work's connection while that is open.
struct BackgroundJob::Waiter {
    QObject context;
    std::mutex lock;
    ShopDb *db = nullptr;
};

BackgroundJob::BackgroundJob() = default;
BackgroundJob::~BackgroundJob() = default;

void BackgroundJob::progress(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    if (!m_waiter) {
        deliverProgress();
        return;
    }
    // One delivery waiting at a time: a walk reporting every row does not
    // flood the screen's queue, which shows the latest figures.
    if (!m_progressPending.exchange(true))
        QMetaObject::invokeMethod(&m_waiter->context, [this] { deliverProgress(); }, Qt::QueuedConnection);
}

void BackgroundJob::deliverProgress()
{
    m_progressPending = false;
    if (m_onProgress)
        m_onProgress(m_done, m_total);
}

bool BackgroundJob::stopAsked() const { return m_state == StopAsked; }

bool BackgroundJob::finishing()
{
    int running = Running;
    return m_state.compare_exchange_strong(running, Finishing) || running == Finishing;
}

bool BackgroundJob::stop()
{
    if (!m_running)
        return false;
    int running = Running;
    if (m_state.compare_exchange_strong(running, StopAsked)) {
        // The statement the work waits for need not run to its end: it is
        // cut short (its rows are not wanted), and a long one the work
        // starts after it is too.
        if (m_waiter) {
            std::lock_guard<std::mutex> hold(m_waiter->lock);
            if (m_waiter->db)
                m_waiter->db->cancelStatements();
        }
        return true;
    }
    return running == StopAsked;
}

BackgroundJob::Outcome BackgroundJob::run(const Work &work)
{
    m_state = Running;
    m_done = 0;
    m_total = 0;
    m_running = true;
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work(*this);
        m_running = false;
        return m_state == StopAsked ? Outcome::Stopped : Outcome::Done;
    }
    // The worker's connection is made and closed on its thread, with the
    // station's settings read here; they stay while the station's own
    // connection is closed, as long as the station link runs on them.
    const bool shopOpen = shopDb().isOpen() || StationLink::running();
    const DbConfig config = shopOpen ? shopDb().config() : DbConfig{};
    m_waiter = std::make_unique<Waiter>();
    std::unique_ptr<QThread> thread(QThread::create([&] {
        if (!shopOpen) {
            work(*this);
            return;
        }
        ShopDb::ThreadConnection own(config);
        Waiter &waiter = *m_waiter;
        {
            std::lock_guard<std::mutex> hold(waiter.lock);
            waiter.db = &shopDb();
        }
        work(*this);
        std::lock_guard<std::mutex> hold(waiter.lock);
        waiter.db = nullptr;
    }));
    QEventLoop wait;
    QObject::connect(thread.get(), &QThread::finished, &wait, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    wait.exec();
    // The wait ends early only when the program is ending (its event loops
    // are told to quit): the work is stopped and joined before that goes on.
    if (!thread->isFinished())
        stop();
    thread->wait();
    m_waiter.reset();
    m_running = false;
    return m_state == StopAsked ? Outcome::Stopped : Outcome::Done;
}
