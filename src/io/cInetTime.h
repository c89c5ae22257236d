#pragma once
// The time-protocol clock client (RFC 868 over TCP): the server sends four
// bytes, the seconds since 1900-01-01 00:00:00 UTC, most significant first,
// and closes. SetTime() asks the server, waits at most WaitSecs while the
// event loop keeps running, and sets the PC clock when it differs by no more
// than a day (a count before 1970 is read in the era after 2036). Setting
// the clock needs a right most stations do not give the program; then the
// clock is left alone without a word.

#include <QDateTime>
#include <QString>
#include <functional>

class cInetTime {
public:
    QString TimeServer;
    quint16 Port = 37;
    int WaitSecs = 5;
    // The largest difference the clock is corrected by.
    static constexpr qint64 kMaxCorrectionSecs = 24 * 3600;

    bool ErrorCheck() const { return m_error; }
    qint32 AdjustedSecs() const { return m_adjusted; }
    QDateTime ReturnedDate() const { return m_returned; }  // local time; invalid until answered
    bool answered() const { return m_answered; }
    bool clockWasSet() const { return m_clockSet; }

    void SetTime();

    // Sets the PC clock to a local time; false when the system refuses.
    // Replaced by tests, so that no test touches the real clock.
    std::function<bool(const QDateTime &)> setSystemClock = setSystemClockNow;
    static bool setSystemClockNow(const QDateTime &local);

    // The moment of a 4-byte answer (as UTC).
    static QDateTime fromWire(const QByteArray &fourBytes);

private:
    void handleAnswer(const QByteArray &bytes);

    bool m_error = false;
    bool m_answered = false;
    bool m_clockSet = false;
    qint32 m_adjusted = 0;
    QDateTime m_returned;
};
