#pragma once
// The shared book library server: a PostgreSQL database of its own (table
// STOREBKS) at DBIP, reached with this shop's own library login from
// station.ini [library]. Each shop has a login of its own; the server fills
// BKCREATE of a record from it, so a client never names the sharing shop.
// The login and its password travel only to the driver, never into a message
// or a log. TLS as the station asks (sslmode, "require" unless set).

#include "db/ShopDb.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <memory>

namespace LibraryServer {

struct Login {
    QString host;
    int port = 5432;
    QString database = QStringLiteral("FREEBKS");
    QString user = QStringLiteral("tamrel");
    QString password;
    QString sslmode = QStringLiteral("require");
    int probeMs = 1500;      // how long the TCP probe waits
    int statementMs = 4000;  // how long one statement may run (statement_timeout)
    // The keepalives and the user time-out: the shop connection's
    // (database.ini [network]); the connect time-out follows probeMs.
    NetworkBounds network;
};

// The login this station uses now (DBIP and station.ini [library], the
// shop connection's network bounds).
Login stationLogin();

// The library server test: DBIP resolved and its port taking a TCP
// connection within login.probeMs. An empty or unresolvable address fails.
bool reachable(const Login &login);

// The maintenance message every library server operation ends with when the
// test fails.
inline const QString kUnreachable = QStringLiteral("遠端伺服器正在維護中,請稍後再試");
// The start of every sentence of a login the library server did not take.
inline const QString kLoginFailed = QStringLiteral("無法連接書庫伺服器: ");
// A login that failed, told by its cause (what to check), the driver's
// words on the 詳細 line only.
QString connectFailureText(ConnectFailure cause, const Login &login, const QString &driverText);
// What a read the server did not answer (or answered only in part) shows:
// the sentence, then the driver's reason on its 詳細 line. A read that
// could not start because the login failed shows the login's own sentence.
inline QString unreadableText(const QString &why)
{
    if (why.startsWith(kLoginFailed))
        return why;
    return QStringLiteral("遠端書庫無法讀取,請檢查書庫伺服器的設定.") + ShopDb::detailLine(why);
}

// How long a walk over the server's rows waits for the next one before it
// takes the server for silent (a link that stopped forwarding, a server
// that stopped answering) and ends.
inline constexpr int kStallMs = 10000;
// What a walk ended that way says.
QString stallText(const Login &login);

// One connection to the library server, closed when it goes out of scope.
// Made and used on one thread.
class Connection {
public:
    explicit Connection(const Login &login);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    // Why the login failed: one sentence by its cause (kLoginFailed first),
    // the driver's words on the detail line.
    QString error() const { return m_error; }
    // The last statement ended by the statement time-out.
    bool timedOut() const { return m_timedOut; }
    QSqlDatabase database() const;
    const Login &login() const { return m_login; }

    // Runs a query; its rows as values, or false with the reason.
    bool rows(const QString &sql, const QVariantList &params, QList<QVariantList> *out, QString *why);
    // Runs one statement; the rows it changed, or false with the reason.
    bool exec(const QString &sql, const QVariantList &params, int *affected, QString *why);
    bool begin(QString *why);
    bool commit(QString *why);
    void rollback();
    // Why a statement on this connection failed, in one sentence picked by
    // its SQLSTATE or a connection gone (the server ended the session, the
    // server stopped, or the network: whether the server's port still
    // answers tells the last two apart); the driver's words on the detail line.
    QString failureText(const QSqlError &e) const;

private:
    bool noteFailure(const QSqlError &e, QString *why);
    Login m_login;
    QString m_name;
    QString m_error;
    bool m_timedOut = false;
};

// Ends a walk over a connection's rows once the next row is awaited longer
// than the limit: waiting() before each wait for the server (the statement,
// every next row), arrived() after it; a wait past the limit shuts the
// connection's socket (Dialect::connectionCut), so the wait fails at once as
// a connection lost and fired() says why. A watch thread looks four times a
// second; the walk itself only stores a time.
class StallWatch {
public:
    StallWatch(const QSqlDatabase &db, int limitMs);
    ~StallWatch();
    StallWatch(const StallWatch &) = delete;
    StallWatch &operator=(const StallWatch &) = delete;
    void waiting();
    void arrived();
    bool fired() const { return m_fired; }

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
    std::atomic<bool> m_fired{false};
};

}  // namespace LibraryServer
