#pragma once
// For tests of a window's long run (ui/JobProgress): the operator's 停止 is
// clicked while the run is surely under way. The run's worker is held right
// after the first statement whose text holds a given piece has run, the
// screen clicks 停止 in the window's progress window and only then lets the
// worker go on, so the stop lands with none of the work after that statement
// done, however fast the machine.

#include "db/ShopDb.h"
#include "ui/JobProgress.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>

class StopAtStatement {
public:
    StopAtStatement(QWidget *window, const QString &piece) : m_window(window)
    {
        setStatementObserver([this, piece](const QString &sql, const QVariantList &, qint64) {
            if (QThread::currentThread() == qApp->thread() || !sql.contains(piece) || m_held.exchange(true))
                return;
            m_parked.release();
            m_resume.acquire();
        });
        m_poll.setInterval(1);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            if (!m_parked.tryAcquire())
                return;
            m_poll.stop();
            if (QDialog *box = m_window ? m_window->findChild<QDialog *>(JobProgress::kObjectName) : nullptr) {
                m_boxShown = box->isVisible();
                for (QPushButton *b : box->findChildren<QPushButton *>())
                    if (b->text() == JobProgress::kStopCaption && b->isEnabled()) {
                        b->click();
                        m_clicked = true;
                    }
            }
            m_resume.release();
        });
        m_poll.start();
    }
    ~StopAtStatement()
    {
        setStatementObserver({});
        m_poll.stop();
        // A worker still held (the statement ran, the screen never looked) goes on.
        if (m_parked.tryAcquire())
            m_resume.release();
    }
    StopAtStatement(const StopAtStatement &) = delete;
    StopAtStatement &operator=(const StopAtStatement &) = delete;

    // Whether the statement ran on the run's thread and 停止 was clicked
    // in the progress window shown meanwhile.
    bool clicked() const { return m_clicked && m_boxShown; }

private:
    QPointer<QWidget> m_window;
    std::atomic<bool> m_held{false};
    QSemaphore m_parked, m_resume;
    QTimer m_poll;
    bool m_clicked = false, m_boxShown = false;
};
