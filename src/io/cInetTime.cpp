#include "io/cInetTime.h"

#include "core/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <ctime>

QDateTime cInetTime::fromWire(const QByteArray &fourBytes)
{
    // The count wraps on 2036-02-07 06:28:16 UTC. No answer today means a
    // time before 1970, so such a count is taken from the next era.
    const quint32 secs = qFromBigEndian<quint32>(fourBytes.constData());
    static const QDateTime epoch1900(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    constexpr qint64 k1900To1970 = 2208988800LL;
    constexpr qint64 kEra = qint64(1) << 32;
    return epoch1900.addSecs(qint64(secs) < k1900To1970 ? qint64(secs) + kEra : qint64(secs));
}

bool cInetTime::setSystemClockNow(const QDateTime &local)
{
    timespec ts{};
    ts.tv_sec = time_t(local.toSecsSinceEpoch());
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

void cInetTime::handleAnswer(const QByteArray &bytes)
{
    const QDateTime server = fromWire(bytes);
    // The zone's daylight saving comes with the conversion to local time.
    m_returned = server.toLocalTime();
    const qint64 difference = Clock::now().secsTo(server);
    m_adjusted = qint32(qBound(qint64(INT32_MIN), difference, qint64(INT32_MAX)));
    m_answered = true;
    // A clock a day or more away is a wrong answer more likely than a wrong
    // clock: it is left alone, as silently as a clock we may not set.
    if (m_adjusted != 0 && qAbs(difference) <= kMaxCorrectionSecs && setSystemClock)
        m_clockSet = setSystemClock(m_returned);
}

void cInetTime::SetTime()
{
    if (TimeServer.trimmed().isEmpty())
        return;
    QTcpSocket socket;
    QByteArray received;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        received += socket.readAll();
        if (received.size() >= 4) {
            socket.abort();
            handleAnswer(received.left(4));
            loop.quit();
        }
    });
    // A refused or lost connection ends the wait: nothing more will come.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] {
        if (m_answered)
            return;
        m_error = true;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);

    socket.connectToHost(TimeServer.trimmed(), Port);
    // A monotonic limit: the wait never outlasts WaitSecs, even when the clock moves.
    limit.start(WaitSecs * 1000);
    if (!m_answered && !m_error)
        loop.exec();
    socket.abort();
}
