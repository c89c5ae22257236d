#pragma once
// What the screen did while a window waited on the network: ScreenWatch
// keeps what LoopWatch keeps (what the screen's thread sent to the server,
// its longest stop) and the status bar clock's longest time without a new
// text; PostingWatch keeps what a posting's counting box over a window said
// last while it was up, with a screenshot once it counted 1 s; ToldLog keeps
// every message the program showed, with when (each answered OK).
#include "LoopWatch.h"
#include "XScreen.h"

#include "core/Msg.h"
#include "ui/PostingWait.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <algorithm>

class ToldLog {
public:
    // From now on the program's messages are kept, stamped by clock.
    void listen(const QElapsedTimer &clock)
    {
        m_told.clear();
        Msg::setScript([this, &clock](const Msg::Shown &s) {
            m_told.append({clock.elapsed(), s});
            return int(Msg::AnsOk);
        });
    }
    // When the first message with the critical icon came since then (-1: none yet).
    qint64 firstCriticalSince(qint64 since) const
    {
        for (const auto &[at, shown] : m_told)
            if (at >= since && shown.icon == Msg::Critical)
                return at;
        return -1;
    }
    // When the first message saying part came since then (-1: none yet).
    qint64 firstSince(qint64 since, const QString &part) const
    {
        for (const auto &[at, shown] : m_told)
            if (at >= since && shown.text.contains(part))
                return at;
        return -1;
    }

private:
    QList<std::pair<qint64, Msg::Shown>> m_told;
};

// LoopWatch, and the status bar clock's longest time without a new text,
// less the control thread's meanwhile.
class ScreenWatch : public LoopWatch {
public:
    explicit ScreenWatch(const QLabel *clock) : m_clock(clock)
    {
        m_ticked = ControlThread::now();
        m_waitedAtTick = m_waitedNow = runQueueWaitMs();
        m_everyStep = [this](qint64 at, qint64 waited) {
            m_waitedNow = waited;
            if (m_clock->text() != m_shown) {
                if (!m_shown.isEmpty())
                    m_clockLongest = std::max(m_clockLongest, own(m_ticked, at, m_waitedAtTick, waited));
                m_shown = m_clock->text();
                m_ticked = at;
                m_waitedAtTick = waited;
            }
        };
    }
    qint64 clockLongestMs() const
    {
        return std::max(m_clockLongest, own(m_ticked, ControlThread::now(), m_waitedAtTick, m_waitedNow));
    }

private:
    const QLabel *m_clock;
    qint64 m_ticked = 0, m_waitedAtTick = 0, m_waitedNow = 0;
    QString m_shown;
    qint64 m_clockLongest = 0;
};

class PostingWatch {
public:
    PostingWatch(const QWidget *w, const QString &shot)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this, w, shot] {
            if (auto *box = w->findChild<QWidget *>(PostingWait::kObjectName); box && box->isVisible()) {
                const QString now = box->findChild<QLabel *>(QStringLiteral("PostingWaitText"))->text();
                if (now != said && now.contains(QStringLiteral(" 1 秒")))
                    XScreen::shot(shot);
                said = now;
            }
        });
        m_timer.start();
    }
    QString said;

private:
    QTimer m_timer;
};
