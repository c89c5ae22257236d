#pragma once
// A small HTTP/1.0 server on loopback for the tests of the online windows:
// answers each path with a set status and body (or a redirect), keeps every
// request it was sent, and can stay silent (accept and never answer), leave
// out the body's length, or send only the start of the body and then nothing
// more (the connection left open).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

class HttpServer : public QTcpServer {
public:
    struct Request {
        QByteArray method, path, body;
        QHash<QByteArray, QByteArray> headers;  // names in lower case
    };
    struct Route {
        int status = 200;
        QByteArray body;
        QByteArray headers;  // more header lines, each ending in CR LF
    };

    HttpServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    void route(const QByteArray &path, const QByteArray &body, int status = 200) { m_routes[path] = {status, body, {}}; }
    void redirect(const QByteArray &path, const QByteArray &location, int status = 302)
    {
        m_routes[path] = {status, {}, "Location: " + location + "\r\n"};
    }
    void setSilent(bool silent) { m_silent = silent; }
    void setWithoutLength(bool without) { m_withoutLength = without; }
    void setCutAfter(qsizetype bytes) { m_cutAfter = bytes; }
    const QList<Request> &requests() const { return m_requests; }

private:
    void readFrom(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request r;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = r.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            return;
        r.body = buffer.mid(headEnd + 4, length);
        m_buffers.remove(s);
        m_requests.append(r);
        if (m_silent)
            return;
        const Route route = m_routes.value(r.path, Route{404, QByteArrayLiteral("not found"), {}});
        const QByteArray lengthLine =
            m_withoutLength ? QByteArray() : "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        const bool cut = m_cutAfter >= 0 && m_cutAfter < route.body.size();
        s->write("HTTP/1.0 " + QByteArray::number(route.status) + " X\r\n" + lengthLine + route.headers
                 + "Connection: close\r\n\r\n" + (cut ? route.body.left(m_cutAfter) : route.body));
        s->flush();
        if (!cut)
            s->disconnectFromHost();
    }

    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    bool m_silent = false;
    bool m_withoutLength = false;
    qsizetype m_cutAfter = -1;
};
