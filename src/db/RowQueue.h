#pragma once
// The rows a job reads for a window's list, from the job's thread to the
// screen's: the job puts them in as it reads and waits while the screen has
// `ahead` rows not listed yet (a screen slower than the read holds a few
// pieces, never the whole table twice over); the window takes them a slice
// at a time from its own events, so no turn of the screen's thread appends
// more than a slice; the job's last step waits until the window has taken
// them all (or a stop came), so nothing is left to list once the job ended.
// The window never delivers events inside its handler to get them: an
// unload delivered there deleted the window under it. close() once the
// job has ended: what is put or waited for after it is dropped.

#include "db/BackgroundJob.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

template <typename Row>
class RowQueue {
public:
    explicit RowQueue(qsizetype ahead) : m_ahead(ahead) {}

    // ---- the job's side ----
    // False when the window takes no more (closed).
    bool put(QList<Row> rows, const BackgroundJob &job)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_closed && !job.stopAsked() && qsizetype(m_rows.size()) >= m_ahead)
            m_taken.wait_for(hold, std::chrono::milliseconds(20));
        if (m_closed)
            return false;
        for (Row &r : rows)
            m_rows.push_back(std::move(r));
        return true;
    }
    // Waits until every row put was taken, a stop was asked or the queue closed.
    void drained(const BackgroundJob &job)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_closed && !job.stopAsked() && !m_rows.empty())
            m_taken.wait_for(hold, std::chrono::milliseconds(20));
    }

    // ---- the window's side ----
    // At most most rows, in order.
    QList<Row> take(qsizetype most)
    {
        QList<Row> out;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            while (!m_rows.empty() && out.size() < most) {
                out.append(std::move(m_rows.front()));
                m_rows.pop_front();
            }
        }
        m_taken.notify_all();
        return out;
    }
    bool isEmpty()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_rows.empty();
    }
    bool isClosed()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_closed;
    }
    std::atomic<bool> scheduled{false};  // listASlice's chain is under way

    void close()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_closed = true;
            m_rows.clear();
        }
        m_taken.notify_all();
    }

private:
    const qsizetype m_ahead;
    std::mutex m_lock;
    std::condition_variable m_taken;
    std::deque<Row> m_rows;
    bool m_closed = false;
};

// The window's side, asked by the job after each put (from any thread): on
// context's thread, one slice of the rows waiting goes to show, and the next
// slice in a turn of its own while rows wait (one such chain at a time);
// nothing once the queue is closed or context is gone.
template <typename Row>
void listASlice(const std::shared_ptr<RowQueue<Row>> &queue, QObject *context, qsizetype slice,
                const std::function<void(const QList<Row> &)> &show)
{
    if (queue->scheduled.exchange(true))
        return;  // a chain is under way: it lists these too
    QMetaObject::invokeMethod(
        context,
        [queue, context, slice, show] {
            queue->scheduled = false;
            if (queue->isClosed())
                return;
            const QList<Row> rows = queue->take(slice);
            if (!rows.isEmpty())
                show(rows);
            if (!queue->isEmpty())
                listASlice(queue, context, slice, show);
        },
        Qt::QueuedConnection);
}
