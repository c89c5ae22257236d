#pragma once
// The longest the screen's thread went without running its events while
// watched: a 20 ms timer's gaps (a window that keeps painting shows none
// much longer than that).
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class LoopWatch {
public:
    LoopWatch()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_since.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};
