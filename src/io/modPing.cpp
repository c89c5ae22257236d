#include "io/modPing.h"


#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QStringList>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace modPing {

bool DottedToAddress(const QString &dotted, quint32 *networkOrder)
{
    const QStringList parts = dotted.split(QLatin1Char('.'));
    if (parts.size() > 4)
        return false;
    if (parts.size() < 4) {
        *networkOrder = 0;
        return true;
    }
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qint64 v = parts[i].trimmed().toLongLong(&ok);
        if (!ok || v < INT_MIN || v > INT_MAX)
            return false;
        bytes[i] = static_cast<unsigned char>(v & 0xFF);
    }
    std::memcpy(networkOrder, bytes, 4);
    return true;
}

namespace {

const char kPayload[] = "Echo This";
constexpr int kPayloadSize = 9;

// -1: no ICMP socket allowed here; 0: no reply; 1: reply.
int icmpEcho(quint32 address, int timeoutMs, EchoReply &reply)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;

    unsigned char packet[sizeof(icmphdr) + kPayloadSize];
    std::memset(packet, 0, sizeof packet);
    auto *h = reinterpret_cast<icmphdr *>(packet);
    h->type = ICMP_ECHO;
    h->un.echo.sequence = htons(1);
    std::memcpy(packet + sizeof(icmphdr), kPayload, kPayloadSize);  // the kernel sets id and checksum

    QElapsedTimer clock;
    clock.start();
    if (::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0) {
        reply.Status = errno;
        ::close(fd);
        return 0;
    }
    int result = 0;
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            break;
        unsigned char in[512];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd, in, sizeof in, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n < ssize_t(sizeof(icmphdr)))
            continue;
        const auto *r = reinterpret_cast<const icmphdr *>(in);
        if (r->type != ICMP_ECHOREPLY)
            continue;
        reply.Address = from.sin_addr.s_addr;
        reply.Status = 0;
        reply.RoundTripTime = quint32(clock.elapsed());
        reply.DataSize = qint16(n - ssize_t(sizeof(icmphdr)));
        result = 1;
        break;
    }
    ::close(fd);
    return result;
}

// The stand-in for an echo where ICMP is not allowed: any answer of the host
// on the DNS port (accepted or refused) shows it is there.
int tcpEcho(quint32 address, int timeoutMs, EchoReply &reply)
{
    QTcpSocket s;
    QElapsedTimer clock;
    clock.start();
    s.connectToHost(QHostAddress(ntohl(address)), 53);
    const bool connected = s.waitForConnected(timeoutMs);
    const bool refused = !connected && s.error() == QAbstractSocket::ConnectionRefusedError;
    s.abort();
    if (!connected && !refused)
        return 0;
    reply.Address = address;
    reply.Status = 0;
    reply.RoundTripTime = quint32(clock.elapsed());
    reply.DataSize = kPayloadSize;
    return 1;
}

}  // namespace

qint32 PingHost(const QString &address, EchoReply &reply, int timeoutMs)
{
    quint32 to = 0;
    if (!DottedToAddress(address, &to))
        return -1;
    QCoreApplication::processEvents();
    int answered = 0;
    if (to != 0) {
        answered = icmpEcho(to, timeoutMs, reply);
        if (answered < 0)
            answered = tcpEcho(to, timeoutMs, reply);
    }
    QCoreApplication::processEvents();
    if (answered > 0)
        return qint32(reply.RoundTripTime);
    if (reply.Status == 0)
        reply.Status = 11010;  // timed out
    return -reply.Status;
}

QString HostToIP(const QString &host)
{
    const QString h = host.trimmed();
    if (h.isEmpty())
        return {};
    QHostAddress direct;
    if (direct.setAddress(h) && direct.protocol() == QAbstractSocket::IPv4Protocol)
        return h;
    const QHostInfo info = QHostInfo::fromName(h);
    QCoreApplication::processEvents();
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return {};
}

bool TcpConnects(const QString &host, quint16 port, int timeoutMs)
{
    return TestTcpConnect(host, QString::number(port), timeoutMs);
}

bool TestTcpConnect(const QString &host, const QString &port, int timeoutMs)
{
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    if (host.trimmed().isEmpty() || !ok || number == 0 || number > 65535)
        return false;
    QTcpSocket socket;
    socket.connectToHost(host.trimmed(), quint16(number));
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

}  // namespace modPing
