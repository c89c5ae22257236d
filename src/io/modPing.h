#pragma once
// Reachability and host look-up: one ICMP echo with a short time-out, a TCP
// connect with a time-out, and the look-up of a host name to its first IPv4
// address. Callers judge an echo by EchoReply::DataSize > 0.

#include <QString>
#include <QtGlobal>

namespace modPing {

struct EchoReply {
    quint32 Address = 0;        // who answered, network byte order
    qint32 Status = 0;          // 0 success
    quint32 RoundTripTime = 0;  // milliseconds
    qint16 DataSize = 0;        // echoed payload bytes; > 0 means the host answered
};

// Sends one echo request carrying "Echo This" to a dotted IPv4 address and
// waits at most timeoutMs. Returns the round-trip time when a reply came,
// otherwise the negated status. Host names are not looked up. Where the
// system allows no ICMP socket to this program, a TCP connect to the DNS
// port stands in: an accepted or refused connection is an answer.
qint32 PingHost(const QString &address, EchoReply &reply, int timeoutMs = 200);

// The address of a dotted text as PingHost reads it: fewer than four parts
// give 0; each part counts by its lowest 8 bits. False (nothing to send) for
// five or more parts or a part that is not a number.
bool DottedToAddress(const QString &dotted, quint32 *networkOrder);

// The host's first IPv4 address as dotted text; empty when the look-up fails.
// A dotted address comes back unchanged.
QString HostToIP(const QString &host);

// Whether a TCP connection to host:port is accepted within timeoutMs.
bool TcpConnects(const QString &host, quint16 port, int timeoutMs);
// True only when a TCP connection to host:port is established within timeoutMs.
bool TestTcpConnect(const QString &host, const QString &port, int timeoutMs = 3000);

}  // namespace modPing
