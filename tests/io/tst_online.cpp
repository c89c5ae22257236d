// Reachability, host look-up and the time-protocol clock client, all on loopback.
#include "core/Clock.h"
#include "io/cInetTime.h"
#include "io/modPing.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

namespace {

// A time server on loopback that answers with a fixed moment.
class FakeTimeServer : public QTcpServer {
public:
    // Takes the four raw bytes sent to every client. The loop empties the queue because several
    // connections may be pending when the slot runs. disconnectFromHost() still sends waiting data
    // before it closes, and a socket left over is a child of the server and goes with it.
    explicit FakeTimeServer(QByteArray answer) : m_answer(std::move(answer))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                s->write(m_answer);
                s->flush();
                s->disconnectFromHost();
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // Encodes a moment as the time protocol does: seconds since 1900 in UTC, as 32 bits, high byte
    // first. 2024-07-01 10:00 gives 3928816800. The cast drops anything above 32 bits, so moments
    // after early 2036 start again from 0.
    static QByteArray wire(const QDateTime &utc)
    {
        static const QDateTime epoch(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        QByteArray b(4, '\0');
        qToBigEndian<quint32>(quint32(epoch.secsTo(utc)), b.data());
        return b;
    }

private:
    QByteArray m_answer;
};

// Encodes a raw count directly, for values that are awkward to give as a date.
QByteArray bytes(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(v, b.data());
    return b;
}

}  // namespace

// The servers here listen on loopback without naming a port, so the system picks a free one and
// the tests depend on no fixed number.
class TestOnline : public QObject {
    Q_OBJECT
private slots:
    // The clock test sets the program's Clock to a moment in 2024, which must not carry over into
    // the next test.
    void cleanup() { Clock::reset(); }

    void dottedAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("loopback") << "127.0.0.1" << true << QByteArray("\x7f\x00\x00\x01", 4);
        // A part above 255 keeps its low eight bits: 256 becomes 0, and 300 becomes 44, hex 2c.
        // The length 4 is passed because the literals contain NUL bytes, where a plain conversion
        // would stop.
        QTest::newRow("256 counts as 0") << "256.1.2.3" << true << QByteArray("\x00\x01\x02\x03", 4);
        QTest::newRow("300 counts as 44") << "300.0.0.9" << true << QByteArray("\x2c\x00\x00\x09", 4);
        QTest::newRow("three parts go to 0") << "10.0.1" << true << QByteArray(4, '\0');
        QTest::newRow("empty goes to 0") << "" << true << QByteArray(4, '\0');
        // With fewer than four parts the text counts as valid and gives address 0, even when it
        // holds letters; the digit check shows only in texts of four parts, as in "1.2.x.4".
        QTest::newRow("host name goes to 0") << "localhost" << true << QByteArray(4, '\0');
        QTest::newRow("five parts") << "1.2.3.4.5" << false << QByteArray();
        QTest::newRow("a letter") << "1.2.x.4" << false << QByteArray();
        QTest::newRow("an empty part") << "1..3.4" << false << QByteArray();
    }
    void dottedAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, address);
        // Starts with all bits set, so an expected address of 0 must really have been written by
        // the call.
        quint32 a = 0xFFFFFFFF;
        QCOMPARE(modPing::DottedToAddress(text, &a), valid);
        if (valid)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&a), 4), address);
    }

    void pingLoopbackAndNowhere()
    {
        modPing::EchoReply reply;
        const qint32 rtt = modPing::PingHost(QStringLiteral("127.0.0.1"), reply);
        QVERIFY(reply.DataSize > 0);
        QCOMPARE(reply.Status, 0);
        QVERIFY(rtt >= 0);

        modPing::EchoReply none;
        // An empty host gives a negative time, and the record shows no data.
        QVERIFY(modPing::PingHost(QString(), none) < 0);
        QCOMPARE(none.DataSize, qint16(0));

        // A bad address sends nothing and leaves the record as it was.
        modPing::EchoReply untouched;
        QVERIFY(modPing::PingHost(QStringLiteral("1.2.3.4.5"), untouched) < 0);
        QCOMPARE(untouched.DataSize, qint16(0));
        QCOMPARE(untouched.Status, 0);
    }

    void hostLookup()
    {
        QCOMPARE(modPing::HostToIP(QStringLiteral("192.168.7.9")), QStringLiteral("192.168.7.9"));
        // The name must resolve to the IPv4 address, even where the system also knows localhost as
        // an IPv6 one.
        QCOMPARE(modPing::HostToIP(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
        QCOMPARE(modPing::HostToIP(QString()), QString());
    }

    void tcpConnect()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QVERIFY(modPing::TcpConnects(QStringLiteral("127.0.0.1"), server.serverPort(), 2000));
        // Kept before close(), because a closed server reports port 0.
        const quint16 port = server.serverPort();
        server.close();
        QVERIFY(!modPing::TcpConnects(QStringLiteral("127.0.0.1"), port, 500));
        QVERIFY(!modPing::TcpConnects(QString(), port, 500));
    }

    void wireFormat_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QDateTime>("utc");
        // Read as unsigned; a count that would fall before 1970 is of the era after 2036.
        QTest::newRow("1970 itself") << quint32(2208988800u) << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
        // Counted from 1900 this is 1968-01-20 03:14:08, which lies before 1970, so 2^32 seconds
        // are added and the result falls in 2104.
        QTest::newRow("top bit set") << quint32(0x80000000u)
                                     << QDateTime(QDate(1968, 1, 20), QTime(3, 14, 8), Qt::UTC).addSecs(qint64(1) << 32);
        QTest::newRow("a time of today") << quint32(3990000000u)
                                         << QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).addSecs(3990000000LL);
        QTest::newRow("largest value")
            << quint32(0xFFFFFFFFu) << QDateTime(QDate(2036, 2, 7), QTime(6, 28, 15), Qt::UTC);
        // The counter has wrapped: 0 stands for one second after the largest value, not for the
        // year 1900.
        QTest::newRow("past the wrap") << quint32(0) << QDateTime(QDate(2036, 2, 7), QTime(6, 28, 16), Qt::UTC);
        QTest::newRow("a minute past the wrap")
            << quint32(60) << QDateTime(QDate(2036, 2, 7), QTime(6, 29, 16), Qt::UTC);
    }
    void wireFormat()
    {
        QFETCH(quint32, value);
        QFETCH(QDateTime, utc);
        QCOMPARE(cInetTime::fromWire(bytes(value)), utc);
    }

    void clockIsSetOnlyWhenItDiffers_data()
    {
        // Positive when the station's clock is slow, negative when it is ahead; AdjustedSecs() has
        // the same sign.
        QTest::addColumn<qint64>("pcBehind");
        QTest::newRow("same time") << qint64(0);
        QTest::newRow("pc an hour slow") << qint64(3600);
        QTest::newRow("pc ahead") << qint64(-90);
        // This row and the next are 86400 and 86401 seconds, one second apart: a difference equal
        // to the limit is still corrected.
        QTest::newRow("a day slow: still set") << qint64(24 * 3600);
        QTest::newRow("more than a day slow: left alone") << qint64(24 * 3600 + 1);
        QTest::newRow("a year ahead: left alone") << qint64(-366 * 24 * 3600);
    }
    void clockIsSetOnlyWhenItDiffers()
    {
        QFETCH(qint64, pcBehind);
        const QDateTime server = QDateTime(QDate(2024, 7, 1), QTime(10, 0, 0), Qt::UTC);
        // With pcBehind at 3600, Clock shows 09:00 UTC while the server answers 10:00.
        Clock::set(server.toLocalTime().addSecs(-pcBehind));
        FakeTimeServer fake(FakeTimeServer::wire(server));
        QVERIFY(fake.listen(QHostAddress::LocalHost));

        QList<QDateTime> set;
        cInetTime t;
        t.TimeServer = QStringLiteral("127.0.0.1");
        t.Port = fake.serverPort();
        t.setSystemClock = [&](const QDateTime &local) {
            set << local;
            return false;  // as on a station that may not set the clock
        };
        // The fake server lives in this same thread, so it can answer only while SetTime() lets
        // events run.
        t.SetTime();
        QVERIFY(t.answered());
        QVERIFY(!t.ErrorCheck());
        // The difference is reported even where it is too large to be applied.
        QCOMPARE(t.AdjustedSecs(), qint32(pcBehind));
        QCOMPARE(t.ReturnedDate(), server.toLocalTime());
        // The condition before the question mark is the whole of the "or": no call when the times
        // agree or the gap exceeds the limit, otherwise exactly one.
        QCOMPARE(set.size(), pcBehind == 0 || qAbs(pcBehind) > cInetTime::kMaxCorrectionSecs ? 0 : 1);
        if (!set.isEmpty())
            QCOMPARE(set.first().toUTC(), server);
        // Holds for every row, since the callback is either not called or returns false.
        QVERIFY(!t.clockWasSet());
    }

    void refusedServerIsSilent()
    {
        // Opened only to learn a free port; once it is closed, a connection there is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        bool called = false;
        cInetTime t;
        t.TimeServer = QStringLiteral("127.0.0.1");
        t.Port = port;
        // The assignment records the call and returns true in one step.
        t.setSystemClock = [&](const QDateTime &) { return called = true; };
        t.SetTime();
        // A refused connection counts as an error, unlike the silent server in the next test.
        QVERIFY(t.ErrorCheck());
        QVERIFY(!t.answered());
        QCOMPARE(t.AdjustedSecs(), 0);
        QVERIFY(!called);
    }

    void silentServerEndsTheWait()
    {
        // Accepts and says nothing: the wait ends after WaitSecs.
        QTcpServer mute;
        QVERIFY(mute.listen(QHostAddress::LocalHost));
        cInetTime t;
        t.TimeServer = QStringLiteral("127.0.0.1");
        t.Port = mute.serverPort();
        // Keeps the wait at one second, which this test has to sit through.
        t.WaitSecs = 1;
        t.setSystemClock = [](const QDateTime &) { return false; };
        t.SetTime();
        QVERIFY(!t.answered());
        // Silence is not an error: ErrorCheck() stays false, and only answered() tells this case
        // from a good answer.
        QVERIFY(!t.ErrorCheck());
        QCOMPARE(t.AdjustedSecs(), 0);
    }
};

QTEST_MAIN(TestOnline)
#include "tst_online.moc"
