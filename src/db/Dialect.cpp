#include "db/Dialect.h"
#include "db/KeyLock.h"

#include "core/Money.h"
#include "db/ShopDb.h"
#include "db/RowsEnded.h"

#include <QDebug>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>
#include <poll.h>
#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <QSqlRecord>
#include <QVariant>

namespace {

// Reads the rows of a catalogue query; false (noted) when it fails.
bool readRows(ShopDb &db, const QString &sql, const QVariantList &params, QList<QVariantList> *rows,
              QString *error)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!runQuery(q, sql, params)) {
        *error = q.lastError().text();
        db.noteError(sql, *error);
        return false;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        *rows << row;
    }
    if (!rowsEnded(q, error)) {
        db.noteError(sql, *error);
        rows->clear();
        return false;
    }
    return true;
}

bool run(ShopDb &db, const QString &sql, QString *error)
{
    const SqlResult r = db.exec(sql);
    if (!r)
        *error = r.error;
    return r.ok;
}

// A column default that is a plain number ("0", "1.5", "(0)", "'2'::double
// precision") in whole hundredths; anything else is kept as it was.
std::optional<QString> defaultInHundredths(const QString &dflt)
{
    static const QRegularExpression number(QStringLiteral("^\\(*'?([+-]?[0-9]*\\.?[0-9]+)'?\\)*(::.*)?$"));
    const QRegularExpressionMatch m = number.match(dflt.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<Money> v = Money::parse(m.captured(1));
    if (!v)
        return std::nullopt;
    return QString::number(v->hundredths());
}

bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

namespace {

// The driver's own handle of a connection, when its type is the one named.
template <typename Handle>
Handle *driverHandle(const QSqlDatabase &db, std::initializer_list<const char *> typeNames)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the handle's type after the typedef or after the struct behind it.
    const char *type = handle.isValid() ? handle.typeName() : nullptr;
    for (const char *name : typeNames)
        if (type && qstrcmp(type, name) == 0)
            return *static_cast<Handle *const *>(handle.constData());
    return nullptr;
}

// SQLite calls the progress handler every kSteps steps of a statement, on
// the connection's own thread: the decision is taken where the statements
// run, and the connection is never touched from another thread.
class SqliteCancel final : public Dialect::StatementCancel {
public:
    SqliteCancel(sqlite3 *db, const std::atomic<bool> &asked) : m_db(db), m_asked(asked)
    {
        sqlite3_progress_handler(m_db, kSteps, &SqliteCancel::check, this);
    }
    ~SqliteCancel() override { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    void cancel(bool everything) override
    {
        // asked alone is all a job needs whose writes must end by themselves.
        if (!everything)
            return;
        m_everything = true;
        sqlite3_interrupt(m_db);
    }

private:
    static constexpr int kSteps = 1000;
    static int check(void *self)
    {
        auto *c = static_cast<SqliteCancel *>(self);
        if (!c->m_asked.load(std::memory_order_relaxed))
            return 0;
        if (c->m_everything.load(std::memory_order_relaxed))
            return 1;
        for (sqlite3_stmt *s = sqlite3_next_stmt(c->m_db, nullptr); s; s = sqlite3_next_stmt(c->m_db, s))
            if (sqlite3_stmt_busy(s) && !sqlite3_stmt_readonly(s))
                return 0;
        return 1;
    }
    sqlite3 *m_db;
    const std::atomic<bool> &m_asked;
    std::atomic<bool> m_everything{false};
};

// When a connection last waited for the write lock, and which one: a job
// between its transactions lets in a connection of this program that tried
// within the last few milliseconds.
std::atomic<qint64> lastWaitNs{0};
std::atomic<const void *> lastWaiter{nullptr};

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class SqliteWriterWait final : public Dialect::WriterWait {
public:
    SqliteWriterWait(sqlite3 *db, int timeoutMs) : m_db(db), m_timeoutNs(qint64(timeoutMs) * 1000000)
    {
        sqlite3_busy_handler(m_db, &SqliteWriterWait::tryAgain, this);
    }
    ~SqliteWriterWait() override { sqlite3_busy_handler(m_db, nullptr, nullptr); }

    void letWaitingIn() override
    {
        // A waiter tries every millisecond: one that has not tried for a few
        // has the lock (or has given up). Never longer than a waiter's turn
        // could take, so a job is slowed, never stopped.
        constexpr qint64 kQuiet = 3000000, kLongest = 500000000;
        const qint64 start = steadyNs();
        while (lastWaiter.load() != this && steadyNs() - lastWaitNs.load() < kQuiet && steadyNs() - start < kLongest)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    static int tryAgain(void *self, int tries)
    {
        auto *w = static_cast<SqliteWriterWait *>(self);
        const qint64 now = steadyNs();
        if (tries == 0)
            w->m_since = now;
        if (now - w->m_since >= w->m_timeoutNs)
            return 0;
        lastWaiter = w;
        lastWaitNs = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }
    sqlite3 *m_db;
    qint64 m_timeoutNs;
    qint64 m_since = 0;
};

// A cancel request goes to the server on a connection of its own; it stops
// the statement the backend runs then, and is ignored by an idle one.
class PostgresCancel final : public Dialect::StatementCancel {
public:
    explicit PostgresCancel(PGconn *conn) : m_cancel(PQgetCancel(conn)) {}
    ~PostgresCancel() override { PQfreeCancel(m_cancel); }
    void cancel(bool) override
    {
        char why[256];
        if (m_cancel && !PQcancel(m_cancel, why, int(sizeof why)))
            qWarning().noquote() << "shop database: cancel request failed:" << QString::fromUtf8(why).trimmed();
    }

private:
    PGcancel *m_cancel;
};

// The connection aborted as the kernel does at its own time-out (a connect
// to no address: what was not yet sent is dropped, so a statement or commit
// left unsent by the cut never lands once the link is back), then shut both
// ways; libpq's wait for it returns at once with the connection lost. Not
// closed, so the descriptor stays libpq's own until the connection closes it.
class PostgresCut final : public Dialect::ConnectionCut {
public:
    explicit PostgresCut(int socket) : m_socket(socket) {}
    void cut() override
    {
        if (m_socket < 0)
            return;
        sockaddr none{};
        none.sa_family = AF_UNSPEC;
        (void)::connect(m_socket, &none, sizeof none);
        ::shutdown(m_socket, SHUT_RDWR);
    }

private:
    int m_socket;
};

// How far a connection came: the stage it failed at tells apart what the
// server never answered, the TLS handshake, and what the server refused.
enum Stage { TcpStage, TlsStage, StartupStage, LaterStage };

Stage stageOf(ConnStatusType status)
{
    switch (status) {
    case CONNECTION_STARTED:
    case CONNECTION_NEEDED:
    case CONNECTION_BAD: return TcpStage;
    case CONNECTION_SSL_STARTUP:
    case CONNECTION_GSS_STARTUP: return TlsStage;
    case CONNECTION_MADE:
    case CONNECTION_AWAITING_RESPONSE: return StartupStage;
    default: return LaterStage;
    }
}

// A plain TCP connect to host:port, given ms in all: 0 when taken, else the
// system's error code (ECONNREFUSED: the PC answered, no service listens
// there; ETIMEDOUT: nothing answered in time; no route, unreachable). Of a
// name's addresses one that takes the connection is looked for past one that
// refuses it; *answeredBy (when given) is the numeric address that took or
// refused it.
int tcpConnectError(const QString &host, int port, int ms, QString *answeredBy = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray name = host.toUtf8(), service = QByteArray::number(port);
    // A numeric address is read as it is; only a name asks the resolver.
    hints.ai_flags = AI_NUMERICHOST;
    if (getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0) {
        hints.ai_flags = 0;
        found = nullptr;
        if (getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0)
            return EHOSTUNREACH;
    }
    const auto numeric = [](const addrinfo *a) {
        char text[NI_MAXHOST] = {};
        return getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0
                   ? QString::fromLatin1(text)
                   : QString();
    };
    int result = ETIMEDOUT;
    for (addrinfo *a = found; a; a = a->ai_next) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0)
            break;
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int error = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                socklen_t length = sizeof error;
                error = ::poll(&p, 1, left) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error
                                                                                                            : ETIMEDOUT;
            }
        }
        ::close(fd);
        if (error == 0 || (error == ECONNREFUSED && result != ECONNREFUSED)) {
            result = error;
            if (answeredBy)
                *answeredBy = numeric(a);
            if (error == 0)
                break;
        } else if (result != ECONNREFUSED) {
            result = error;
        }
    }
    freeaddrinfo(found);
    return result;
}

// Whether the server's PC itself answers at host:port and refuses the
// connection (no database service listens there): the system's error code
// of a plain TCP connect, ECONNREFUSED, tells it from a network that does not
// answer (a time-out, no route to the host).
bool portRefused(const DbConfig &config)
{
    if (config.host.isEmpty() || config.host.startsWith(QLatin1Char('/')))
        return false;
    return tcpConnectError(config.hostaddr.isEmpty() ? config.host : config.hostaddr, config.port,
                           std::min(3000, config.network.connectTimeoutSeconds * 1000))
           == ECONNREFUSED;
}

ConnectFailure postgresConnectFailure(const DbConfig &config)
{
    QList<QByteArray> keys, values;
    auto add = [&](const char *key, const QString &value) {
        if (value.isEmpty())
            return;
        keys << key;
        values << value.toUtf8();
    };
    add("host", config.host);
    add("hostaddr", config.hostaddr);
    add("port", QString::number(config.port));
    add("dbname", config.database);
    add("user", config.user);
    add("password", config.password);
    add("sslmode", config.sslmode);
    add("sslrootcert", config.sslrootcert);
    // Within the connection's own time-out (2 s on a thread that must not
    // wait: ShopDb gives it so), at most 6 s.
    const int withinSeconds = std::min(6, config.network.connectTimeoutSeconds);
    add("connect_timeout", QString::number(std::min(5, withinSeconds)));
    std::vector<const char *> k, v;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        k.push_back(keys.at(i).constData());
        v.push_back(values.at(i).constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn *conn = PQconnectStartParams(k.data(), v.data(), 0);
    if (!conn)
        return ConnectFailure::Other;
    // The server's error then carries its SQLSTATE ("FATAL:  28P01:  ...").
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    Stage reached = TcpStage, failedAt = TcpStage;
    PostgresPollingStatusType polled = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(withinSeconds);
    while (polled != PGRES_POLLING_OK && polled != PGRES_POLLING_FAILED) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0)
            break;
        pollfd fd{PQsocket(conn), short(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (fd.fd >= 0 && ::poll(&fd, 1, left) == 0)
            break;
        failedAt = stageOf(PQstatus(conn));
        reached = std::max(reached, failedAt);
        polled = PQconnectPoll(conn);
        reached = std::max(reached, stageOf(PQstatus(conn)));
    }
    ConnectFailure cause = ConnectFailure::Other;
    if (polled != PGRES_POLLING_OK) {
        static const QRegularExpression code(QStringLiteral(":  ([0-9A-Z]{5}): "));
        // The verbose error's source place, "function, file.c:line": names of
        // the server's code, which no translation touches.
        static const QRegularExpression place(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*), [A-Za-z0-9_]+\\.c:[0-9]+"));
        const QString message = QString::fromUtf8(PQerrorMessage(conn));
        const QRegularExpressionMatch m = code.match(message);
        cause = m.hasMatch() ? Dialect::failureOfSqlState(m.captured(1), place.match(message).captured(1))
                             : ConnectFailure::Other;
        if (!m.hasMatch()) {
            if (reached == TcpStage)
                cause = polled == PGRES_POLLING_FAILED && portRefused(config) ? ConnectFailure::ServerDown
                                                                                                : ConnectFailure::Unreachable;
            else if (failedAt == TlsStage)
                cause = ConnectFailure::Tls;
            else if (PQconnectionNeedsPassword(conn))
                cause = ConnectFailure::Password;
        } else if (cause == ConnectFailure::CutOff || cause == ConnectFailure::SessionEnded) {
            cause = ConnectFailure::ServerStarting;  // ended before a statement ran: the server is going away
        }
    }
    PQfinish(conn);
    return cause;
}

}  // namespace

class SqliteDialect final : public Dialect {
public:
    Backend backend() const override { return Backend::SQLite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    // A write-ahead log: a commit syncs one file once instead of a journal
    // and the database several times, and the stations' reads go on while
    // one of them writes. Every commit is still on disk when it returns.
    // A page cache of 64 MB (SQLite's own is 2 MB): the start of day reads
    // the open lines of a shop with a million rental lines, which a small
    // cache reads again from the file at every login.
    QStringList sessionStatements(const DbConfig &) const override
    {
        return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL"),
                QStringLiteral("PRAGMA cache_size=-65536")};
    }
    // SQLite's own 2 MB while a whole table is read once: its 64 MB cache
    // filled by a walk over a million rows held that much for nothing.
    QString wholeScanCacheStatement(bool scanning) const override
    {
        return scanning ? QStringLiteral("PRAGMA cache_size=-2000") : QStringLiteral("PRAGMA cache_size=-65536");
    }
    QString columnType(ColType t) const override
    {
        switch (t) {
        case ColType::Int:
        case ColType::Money:
        case ColType::Identity: return QStringLiteral("INTEGER");
        default: return QStringLiteral("TEXT");
        }
    }
    QString rowIdColumnDdl() const override
    {
        return kRowId + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    // SQLite allows one autoincrement column (the row id), so an identity
    // column is numbered by a trigger with the next free number.
    QStringList identitySupport(const QString &table, const QString &column) const override
    {
        return {QStringLiteral(
                    "CREATE TRIGGER IF NOT EXISTS %1_%2_identity AFTER INSERT ON %1 "
                    "WHEN NEW.%2 IS NULL BEGIN "
                    "UPDATE %1 SET %2 = (SELECT COALESCE(MAX(%2), 0) + 1 FROM %1) "
                    "WHERE %3 = NEW.%3; END")
                    .arg(table, column, kRowId)};
    }
    QString indexNamesQuery(const QString &schema) const override
    {
        return QStringLiteral("SELECT name FROM %1sqlite_master WHERE type = 'index' AND tbl_name = ?").arg(schema);
    }
    QString schemaColumnsQuery(const QString &schema) const override
    {
        // pragma_table_info takes the schema by name: "scratch." is "scratch".
        const QString name = schema.isEmpty() ? QStringLiteral("main") : QString(schema).remove(QLatin1Char('.'));
        return QStringLiteral("SELECT m.name, c.name FROM %1sqlite_master m, pragma_table_info(m.name, '%2') c "
                              "WHERE m.type = 'table'")
            .arg(schema, name);
    }
    QString schemaIndexesQuery(const QString &schema) const override
    {
        return QStringLiteral("SELECT tbl_name, name FROM %1sqlite_master WHERE type = 'index'").arg(schema);
    }
    QString schemaTriggersQuery() const override
    {
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'");
    }
    QStringList rowTrigger(const RowTrigger &t) const override
    {
        QString sql = QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 FOR EACH ROW ")
                          .arg(t.name, t.event, t.table);
        if (!t.when.isEmpty())
            sql += QStringLiteral("WHEN %1 ").arg(t.when);
        return {sql + QStringLiteral("BEGIN ") + t.statements.join(QStringLiteral("; ")) + QStringLiteral("; END")};
    }
    QString differs(const QString &a, const QString &b) const override
    {
        return QStringLiteral("(%1 IS NOT %2)").arg(a, b);
    }
    QString scratchSchema() const override { return QStringLiteral("scratch."); }
    QString scratchTableNamesQuery() const override
    {
        return QStringLiteral("SELECT name FROM scratch.sqlite_master WHERE type = 'table'");
    }
    bool attachScratch(QSqlDatabase &db, const QString &shopFile, bool *fresh, QString *error) const override
    {
        const bool inMemory = shopFile.isEmpty() || shopFile == QStringLiteral(":memory:");
        const QString file = inMemory ? QStringLiteral(":memory:") : shopFile + QStringLiteral(".scratch");
        QSqlQuery q(db);
        auto attach = [&] { return runQuery(q, QStringLiteral("ATTACH DATABASE ? AS scratch"), {file}); };
        *fresh = inMemory || !QFile::exists(file);
        if (!*fresh) {
            // A scratch file a crash of the machine left torn (it is never
            // synced) or that is no database at all is made anew: its rows
            // were scratch.
            const bool sound = attach() && q.exec(QStringLiteral("PRAGMA scratch.quick_check")) && q.next()
                               && q.value(0).toString() == QStringLiteral("ok");
            q.finish();
            if (!sound) {
                q.exec(QStringLiteral("DETACH DATABASE scratch"));
                for (const char *end : {"", "-wal", "-shm", "-journal"})
                    QFile::remove(file + QString::fromLatin1(end));
                *fresh = true;
            }
        }
        if (*fresh && !attach()) {
            *error = QStringLiteral("這台電腦的刷書暫存檔 %1 無法開啟,請確認資料庫資料夾存在而且可以寫入.").arg(file)
                     + ShopDb::detailLine(q.lastError().text());
            return false;
        }
        for (const QString &sql : {QStringLiteral("PRAGMA scratch.journal_mode=WAL"), QStringLiteral("PRAGMA scratch.synchronous=OFF")})
            if (!q.exec(sql)) {
                *error = QStringLiteral("這台電腦的刷書暫存檔 %1 無法開啟,請確認資料庫資料夾存在而且可以寫入.").arg(file)
                         + ShopDb::detailLine(q.lastError().text());
                return false;
            }
        return true;
    }
    QString isNumeric(const QString &e) const override
    {
        return QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(e);
    }
    QString castInt(const QString &e) const override
    {
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(e);
    }
    QString truncated(const QString &e) const override
    {
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(e);
    }
    bool changeToMoney(ShopDb &db, const QString &table, const QStringList &columns, MoneyFrom from,
                       QString *error) const override
    {
        return rebuild(
            db, table,
            [&](const QString &name, const QString &type) {
                const bool whole = type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
                return containsName(columns, name) && (from == MoneyFrom::AnyNumber || !whole);
            },
            [this](const QString &name) { return hundredthsOf(name); }, defaultInHundredths, error);
    }
    bool changeToWhole(ShopDb &db, const QString &table, const QStringList &columns, QString *error) const override
    {
        return rebuild(
            db, table,
            [&](const QString &name, const QString &type) {
                return containsName(columns, name) && !type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
            },
            [](const QString &name) {
                // A number (a fraction rounded) stays; any other text is null.
                return QStringLiteral("(CASE WHEN TRIM(%1) <> '' AND TRIM(%1) NOT GLOB '*[^0-9.-]*' "
                                      "THEN CAST(ROUND(CAST(TRIM(%1) AS REAL)) AS INTEGER) END)")
                    .arg(name);
            },
            [](const QString &dflt) { return std::optional<QString>(dflt); }, error);
    }

private:
    // SQLite cannot change a column's type: the table is built anew beside the
    // old one with the same columns, the rows copied with their row ids, the
    // old table dropped and the new one renamed, then its indexes and triggers
    // are created again and the row-id counter set back to where it stood.
    // The columns `converts` picks become INTEGER, copied through `copy`.
    bool rebuild(ShopDb &db, const QString &table, const std::function<bool(const QString &, const QString &)> &converts,
                 const std::function<QString(const QString &)> &copy,
                 const std::function<std::optional<QString>(const QString &)> &convertedDefault, QString *error) const
    {
        QList<QVariantList> info;
        if (!readRows(db, QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(?)"), {table},
                      &info, error))
            return false;
        QStringList ddl, names, copied;
        bool any = false;
        for (const QVariantList &c : info) {
            const QString name = c.at(0).toString();
            const QString type = c.at(1).toString();
            names << name;
            if (c.at(3).toInt() == 1 && name.compare(kRowId, Qt::CaseInsensitive) == 0) {
                ddl << rowIdColumnDdl();
                copied << name;
                continue;
            }
            const bool convert = converts(name, type);
            QString d = name + QLatin1Char(' ') + (convert ? QStringLiteral("INTEGER") : type);
            if (!c.at(2).isNull()) {
                const std::optional<QString> scaled = convert ? convertedDefault(c.at(2).toString()) : std::nullopt;
                d += QStringLiteral(" DEFAULT ") + (scaled ? *scaled : c.at(2).toString());
            }
            ddl << d.trimmed();
            copied << (convert ? copy(name) : name);
            any = any || convert;
        }
        if (!any)
            return true;

        // The rebuilt table's AUTOINCREMENT makes sure the counter table exists.
        const QString rebuilt = table + QStringLiteral("_upgrading");
        QList<QVariantList> extras, sequence;
        if (!run(db, QStringLiteral("DROP TABLE IF EXISTS ") + rebuilt, error)
            || !run(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(rebuilt, ddl.join(QStringLiteral(", "))), error)
            || !readRows(db,
                         QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', "
                                        "'trigger') AND sql IS NOT NULL ORDER BY type, name"),
                         {table}, &extras, error)
            || !readRows(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table}, &sequence,
                         error)
            || !run(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                            .arg(rebuilt, names.join(QStringLiteral(", ")), copied.join(QStringLiteral(", ")), table),
                    error)
            || !run(db, QStringLiteral("DROP TABLE ") + table, error)
            || !run(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, table), error))
            return false;
        for (const QVariantList &e : extras)
            if (!run(db, e.at(0).toString(), error))
                return false;
        if (!sequence.isEmpty()) {
            const SqlResult r = db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"),
                                        {sequence.first().at(0), table});
            if (!r) {
                *error = r.error;
                return false;
            }
        }
        return true;
    }

public:
    QString likeInsensitive(const QString &e, const QString &p) const override
    {
        return QStringLiteral("%1 LIKE %2").arg(e, p);
    }
    QString daysBetween(const QString &from, const QString &to) const override
    {
        return QStringLiteral("CAST(julianday(%2) - julianday(%1) AS INTEGER)").arg(from, to);
    }
    // SQLite's LIKE and lower() both fold ASCII letters only.
    QString likeFolded(const QString &e) const override { return QStringLiteral("lower(%1)").arg(e); }
    QString beginStatement(bool mayWrite) const override
    {
        return mayWrite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    }
    QString forUpdate() const override { return QString(); }
    bool heldByAnother(const QString &driverText) const override
    {
        return driverText.contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
    }
    SchemaGap schemaGap(const QString &code, const QString &driverText) const override
    {
        bool isNumber = false;
        if ((code.toInt(&isNumber) & 0xff) != 1 || !isNumber)
            return SchemaGap::None;
        if (driverText.contains(QLatin1String("no such table: ")))
            return SchemaGap::Table;
        if (driverText.contains(QLatin1String("no such column: ")))
            return SchemaGap::Column;
        return SchemaGap::None;
    }
    std::unique_ptr<WriterWait> writerWait(const QSqlDatabase &db, int timeoutMs) const override
    {
        sqlite3 *handle = driverHandle<sqlite3>(db, {"sqlite3*"});
        if (!handle)
            return nullptr;
        return std::make_unique<SqliteWriterWait>(handle, timeoutMs);
    }
    QString oneSnapshotFirst() const override { return QString(); }
    QString serverDateQuery() const override { return QString(); }
    QString lastCharacters(const QString &e, int n) const override
    {
        return QStringLiteral("substr(%1, -%2)").arg(e).arg(n);
    }
    QString updateElseInsert(const QString &, const QString &, bool) const override { return QString(); }
    bool writesInWith() const override { return false; }
    bool statementsAreRoundTrips() const override { return false; }
    bool makeScratchTablesLogged(ShopDb &, const QStringList &, QString *) const override { return true; }
    // The shop's file only: the scratch file is never synced anyway. The
    // level goes back to the session's (sessionStatements) afterwards.
    NoSyncWait noSyncWait() const override
    {
        return {{QStringLiteral("PRAGMA main.synchronous=NORMAL")}, {}, {QStringLiteral("PRAGMA main.synchronous=FULL")}};
    }
    ReadOnly readOnly(const DbConfig &) const override
    {
        return {{QStringLiteral("PRAGMA query_only = ON")}, {}, {QStringLiteral("PRAGMA query_only = OFF")}};
    }
    OneStatement prepareOne(ShopDb &, const QString &sql, qsizetype) const override { return {sql, {}, {}}; }
    bool readsOnly(ShopDb &db, const QString &sql) const override
    {
        sqlite3 *handle = driverHandle<sqlite3>(db.connection(), {"sqlite3*"});
        if (!handle)
            return false;
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK || !stmt) {
            sqlite3_finalize(stmt);
            return false;
        }
        // One statement only, and not one that ends or begins a transaction
        // (those count as read-only to SQLite).
        const bool one = !tail || QByteArray(tail).trimmed().isEmpty();
        const QString verb = QString::fromUtf8(sqlite3_sql(stmt)).trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        static const QStringList control{"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE",
                                         "ATTACH", "DETACH", "VACUUM", "PRAGMA"};
        const bool reads = one && sqlite3_stmt_readonly(stmt) && !control.contains(verb);
        sqlite3_finalize(stmt);
        return reads;
    }
    QString claimQuery() const override { return {}; }
    QString transactionIdQuery() const override { return {}; }
    QString transactionOutcomeQuery() const override { return {}; }
    ConnectFailure connectFailure(const DbConfig &) const override { return ConnectFailure::Other; }
    bool answersWithin(const DbConfig &, int, QString *) const override { return true; }
    bool connectionLost(const QSqlDatabase &) const override { return false; }
    QString serverSecondsNow() const override { return QStringLiteral("CAST(strftime('%s', 'now') AS INTEGER)"); }
    QString endSessionsQuery() const override { return {}; }
    QString runLockQuery() const override { return {}; }
    QString runUnlockQuery() const override { return {}; }
    std::unique_ptr<StatementCancel> statementCancel(const QSqlDatabase &db,
                                                     const std::atomic<bool> &asked) const override
    {
        sqlite3 *handle = driverHandle<sqlite3>(db, {"sqlite3*"});
        if (!handle)
            return nullptr;
        return std::make_unique<SqliteCancel>(handle, asked);
    }    std::unique_ptr<ConnectionCut> connectionCut(const QSqlDatabase &) const override { return nullptr; }
};

class PostgresDialect final : public Dialect {
public:
    Backend backend() const override { return Backend::PostgreSQL; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    // No compiled queries: the shop's queries run in milliseconds, and the
    // compiler took a second over the login's overdue query alone (its cost
    // estimate counts a subquery per line). A server without the setting
    // refuses it and the connection goes on.
    //
    // A row or key lock another session holds ends a statement after
    // kLockWaitSeconds (SQLSTATE 55P03, told in words by ShopDb::failureText)
    // instead of holding the counter until that session ends; a transaction
    // left silent kIdleInTransactionSeconds is ended by the server.
    QStringList sessionStatements(const DbConfig &config) const override
    {
        const NetworkBounds &n = config.network;
        return {QStringLiteral("SET client_min_messages TO warning"), QStringLiteral("SET jit = off"),
                QStringLiteral("SET lock_timeout = '%1s'").arg(kLockWaitSeconds),
                QStringLiteral("SET tcp_keepalives_idle = %1").arg(n.keepaliveIdleSeconds),
                QStringLiteral("SET tcp_keepalives_interval = %1").arg(n.keepaliveIntervalSeconds),
                QStringLiteral("SET tcp_keepalives_count = %1").arg(n.keepaliveCount),
                QStringLiteral("SET tcp_user_timeout = %1").arg(n.userTimeoutMs),
                QStringLiteral("SET client_connection_check_interval = '%1s'").arg(n.keepaliveIntervalSeconds),
                QStringLiteral("SET idle_in_transaction_session_timeout = '%1s'").arg(kIdleInTransactionSeconds)};
    }
    QString columnType(ColType t) const override
    {
        switch (t) {
        case ColType::Int:
        case ColType::Money: return QStringLiteral("BIGINT");
        case ColType::Identity: return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY");
        default: return QStringLiteral("TEXT");
        }
    }
    QString rowIdColumnDdl() const override
    {
        return kRowId + QStringLiteral(" BIGSERIAL PRIMARY KEY");
    }
    QStringList identitySupport(const QString &, const QString &) const override { return {}; }
    QString indexNamesQuery(const QString &) const override
    {
        return QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ?");
    }
    QString schemaColumnsQuery(const QString &) const override
    {
        return QStringLiteral("SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                              "JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') "
                              "AND a.attnum > 0 AND NOT a.attisdropped");
    }
    QString schemaIndexesQuery(const QString &) const override
    {
        return QStringLiteral("SELECT tablename, indexname FROM pg_indexes WHERE schemaname = current_schema()");
    }
    QString schemaTriggersQuery() const override
    {
        return QStringLiteral("SELECT t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                              "JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = current_schema() AND NOT t.tgisinternal");
    }
    QStringList rowTrigger(const RowTrigger &t) const override
    {
        const QString body = QStringLiteral("BEGIN ") + t.statements.join(QStringLiteral("; "))
            + QStringLiteral("; RETURN NULL; END");
        // Dropped and made again rather than CREATE OR REPLACE TRIGGER,
        // which servers before 14 lack.
        QString trigger = QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW ").arg(t.name, t.event, t.table);
        if (!t.when.isEmpty())
            trigger += QStringLiteral("WHEN (%1) ").arg(t.when);
        return {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$%2$body$")
                    .arg(t.name, body),
                QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(t.name, t.table),
                trigger + QStringLiteral("EXECUTE FUNCTION %1()").arg(t.name)};
    }
    QString differs(const QString &a, const QString &b) const override
    {
        return QStringLiteral("(%1 IS DISTINCT FROM %2)").arg(a, b);
    }
    QString scratchSchema() const override { return QString(); }
    QString scratchTableNamesQuery() const override { return QString(); }
    bool attachScratch(QSqlDatabase &, const QString &, bool *fresh, QString *) const override
    {
        *fresh = false;
        return true;
    }
    QString isNumeric(const QString &e) const override
    {
        return QStringLiteral("(%1 ~ '^[0-9]+$')").arg(e);
    }
    QString castInt(const QString &e) const override
    {
        return QStringLiteral("(CASE WHEN CAST(%1 AS TEXT) ~ '^\\s*[-+]?[0-9]+\\s*$' "
                              "THEN CAST(CAST(%1 AS TEXT) AS BIGINT) ELSE 0 END)")
            .arg(e);
    }
    QString likeInsensitive(const QString &e, const QString &p) const override
    {
        return QStringLiteral("%1 ILIKE %2").arg(e, p);
    }
    // A stored text that is no date reads null, as on SQLite, rather than
    // failing the statement (`to` is taken as a date).
    QString daysBetween(const QString &from, const QString &to) const override
    {
        return QStringLiteral("(CAST(%2 AS date) - (CASE WHEN %1 ~ '^[0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])$' "
                              "THEN CAST(%1 AS date) END))")
            .arg(from, to);
    }
    QString likeFolded(const QString &e) const override { return e; }
    QString beginStatement(bool) const override { return QStringLiteral("BEGIN"); }
    QString forUpdate() const override { return QStringLiteral(" FOR UPDATE"); }
    bool heldByAnother(const QString &) const override { return false; }
    SchemaGap schemaGap(const QString &code, const QString &) const override
    {
        if (code == QLatin1String("42P01"))  // undefined_table
            return SchemaGap::Table;
        if (code == QLatin1String("42703"))  // undefined_column
            return SchemaGap::Column;
        return SchemaGap::None;
    }
    std::unique_ptr<WriterWait> writerWait(const QSqlDatabase &, int) const override { return nullptr; }
    QString serverDateQuery() const override { return QStringLiteral("SELECT CAST(CURRENT_DATE AS text)"); }
    QString oneSnapshotFirst() const override
    {
        return QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    }
    QString updateElseInsert(const QString &update, const QString &insertSelect, bool noSyncWait) const override
    {
        // The setting, local to the statement's own transaction, is made as
        // its one row is given, before that transaction commits.
        return QStringLiteral("WITH updated AS (%1 RETURNING 1), inserted AS (%2 WHERE NOT EXISTS "
                              "(SELECT 1 FROM updated) RETURNING 1) SELECT COUNT(*)%3 FROM updated")
            .arg(update, insertSelect,
                 noSyncWait ? QStringLiteral(", set_config('synchronous_commit', 'off', true)") : QString());
    }
    bool writesInWith() const override { return true; }
    bool statementsAreRoundTrips() const override { return true; }
    NoSyncWait noSyncWait() const override { return {{}, {QStringLiteral("SET LOCAL synchronous_commit TO OFF")}, {}}; }
    // After it: what a SELECT can take for the session outside its
    // transaction goes (advisory locks, temporary tables, sequence values,
    // settings), and the session's own settings are made again.
    ReadOnly readOnly(const DbConfig &config) const override
    {
        QStringList after{QStringLiteral("SELECT pg_advisory_unlock_all()"), QStringLiteral("DISCARD TEMP"),
                          QStringLiteral("DISCARD SEQUENCES"), QStringLiteral("RESET ALL")};
        after << sessionStatements(config);
        return {{}, {QStringLiteral("SET TRANSACTION READ ONLY")}, after};
    }
    // Advisory locks of their own first key, apart from the key locks
    // (keyLockFirst), whose first key is a table's name.
    QString transactionIdQuery() const override { return QStringLiteral("SELECT txid_current()"); }
    QString transactionOutcomeQuery() const override { return QStringLiteral("SELECT txid_status(CAST(? AS BIGINT))"); }
    QString claimQuery() const override
    {
        return QStringLiteral("SELECT pg_try_advisory_lock(hashtext('tamrel claim'), hashtext(CAST(? AS text)))");
    }
    QString serverSecondsNow() const override
    {
        return QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) AS BIGINT)");
    }
    ConnectFailure connectFailure(const DbConfig &config) const override { return postgresConnectFailure(config); }
    bool answersWithin(const DbConfig &config, int ms, QString *address) const override
    {
        if (!Dialect::overNetwork(config))
            return true;
        const int error = tcpConnectError(config.host, config.port, ms, address);
        return error == 0 || error == ECONNREFUSED;
    }
    QString serverAddress(const QSqlDatabase &db) const override
    {
        PGconn *conn = driverHandle<PGconn>(db, {"PGconn*", "pg_conn*"});
        return conn && PQstatus(conn) == CONNECTION_OK ? QString::fromLatin1(PQhostaddr(conn)) : QString();
    }
    bool connectionLost(const QSqlDatabase &db) const override
    {
        PGconn *conn = driverHandle<PGconn>(db, {"PGconn*", "pg_conn*"});
        return !conn || PQstatus(conn) == CONNECTION_BAD;
    }
    // Sessions of the same login may be ended by any of them.
    QString endSessionsQuery() const override
    {
        return QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                              "WHERE application_name = ? AND pid <> pg_backend_pid()");
    }
    QString runLockQuery() const override
    {
        return QStringLiteral("SELECT pg_try_advisory_lock(hashtext('tamrel run'), hashtext(CAST(? AS text)))");
    }
    QString runUnlockQuery() const override
    {
        return QStringLiteral("SELECT pg_advisory_unlock(hashtext('tamrel run'), hashtext(CAST(? AS text)))");
    }
    OneStatement prepareOne(ShopDb &db, const QString &sql, qsizetype cut) const override
    {
        // A name of its own each time: one a failed run left behind is in no one's way.
        static std::atomic<int> made{0};
        const QString name = QStringLiteral("tamrel_one_statement_%1").arg(++made);
        PGconn *conn = driverHandle<PGconn>(db.connection(), {"PGconn*", "pg_conn*"});
        if (!conn)
            return {{}, {}, QStringLiteral("沒有連上資料庫伺服器")};
        const auto prepare = [conn](const QString &n, const QString &text, QString *error) {
            PGresult *r = PQprepare(conn, n.toUtf8().constData(), text.toUtf8().constData(), 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok && error)
                *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            PQclear(r);
            return ok;
        };
        QString error;
        if (!prepare(name, sql, &error))
            return {{}, {}, error};
        const OneStatement typed{QStringLiteral("EXECUTE ") + name, QStringLiteral("DEALLOCATE ") + name, {}};
        if (cut <= 0)
            return typed;
        // The columns as the server describes the statement: each of
        // variable length is cut by the server, the others pass as they are.
        PGresult *d = PQdescribePrepared(conn, name.toUtf8().constData());
        const int n = PQresultStatus(d) == PGRES_COMMAND_OK ? PQnfields(d) : 0;
        QStringList positions, shown;
        bool cutsAny = false;
        for (int i = 0; i < n; ++i) {
            const QString at = QStringLiteral("c%1").arg(i + 1);
            positions << at;
            QString quoted = QString::fromUtf8(PQfname(d, i));
            quoted = QLatin1Char('"') + quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            const Oid type = PQftype(d, i);
            QString value = at;
            if (type == 17) {  // bytea
                value = QStringLiteral("substring(%1 from 1 for %2)").arg(at).arg(cut);
            } else if (type == 25 || type == 1043 || type == 1042 || type == 19) {  // text, varchar, char, name
                value = QStringLiteral("left(%1, %2)").arg(at).arg(cut);
            } else if (PQfsize(d, i) < 0 && type != 1700) {  // any other of variable length but numeric
                value = QStringLiteral("left(CAST(%1 AS text), %2)").arg(at).arg(cut);
            }
            cutsAny = cutsAny || value != at;
            shown << value + QStringLiteral(" AS ") + quoted;
        }
        PQclear(d);
        if (!cutsAny)
            return typed;
        // The typed statement inside, on lines of its own so a comment at
        // its end closes there; the wrapped text is prepared as one
        // statement too, so nothing typed can reach past its parentheses.
        const QString wrapped = QStringLiteral("SELECT %1 FROM (\n%2\n) AS tamrel_typed (%3)")
                                    .arg(shown.join(QStringLiteral(", ")), sql, positions.join(QStringLiteral(", ")));
        const QString cutName = name + QStringLiteral("_cut");
        if (!prepare(cutName, wrapped, nullptr))
            return typed;  // not a statement that can stand in a FROM: its values are cut as read
        PQclear(PQexec(conn, (QStringLiteral("DEALLOCATE ") + name).toUtf8().constData()));
        return {QStringLiteral("EXECUTE ") + cutName, QStringLiteral("DEALLOCATE ") + cutName, {}};
    }
    bool readsOnly(ShopDb &, const QString &) const override { return false; }
    std::unique_ptr<StatementCancel> statementCancel(const QSqlDatabase &db,
                                                     const std::atomic<bool> &) const override
    {
        PGconn *conn = driverHandle<PGconn>(db, {"PGconn*", "pg_conn*"});
        if (!conn)
            return nullptr;
        return std::make_unique<PostgresCancel>(conn);
    }
    std::unique_ptr<ConnectionCut> connectionCut(const QSqlDatabase &db) const override
    {
        PGconn *conn = driverHandle<PGconn>(db, {"PGconn*", "pg_conn*"});
        if (!conn || PQsocket(conn) < 0)
            return nullptr;
        return std::make_unique<PostgresCut>(PQsocket(conn));
    }
    bool makeScratchTablesLogged(ShopDb &db, const QStringList &tables, QString *error) const override
    {
        if (tables.isEmpty())
            return true;
        // Unquoted names are stored with their Latin letters folded.
        QVariantList names;
        for (const QString &t : tables)
            names << t.toLower();
        QList<QVariantList> unlogged;
        if (!readRows(db,
                      QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' AND relpersistence = 'u' "
                                     "AND relnamespace = to_regnamespace(current_schema()) AND relname IN (%1)")
                          .arg(QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                      names, &unlogged, error))
            return false;
        for (const QVariantList &row : unlogged)
            if (!run(db, QStringLiteral("ALTER TABLE \"%1\" SET LOGGED").arg(row.value(0).toString()), error))
                return false;
        return true;
    }
    QString lastCharacters(const QString &e, int n) const override
    {
        return QStringLiteral("right(%1, %2)").arg(e).arg(n);
    }
    QString truncated(const QString &e) const override
    {
        return QStringLiteral("CAST(TRUNC(%1) AS BIGINT)").arg(e);
    }
    // A column's type changes in place; its default is set again in hundredths.
    bool changeToMoney(ShopDb &db, const QString &table, const QStringList &columns, MoneyFrom from,
                       QString *error) const override
    {
        QList<QVariantList> info;
        if (!readRows(db,
                      QStringLiteral("SELECT column_name, data_type, column_default FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND table_name = LOWER(?)"),
                      {table}, &info, error))
            return false;
        QStringList changes;
        for (const QVariantList &c : info) {
            const QString name = c.at(0).toString();
            const QString type = c.at(1).toString();
            const bool whole = type.contains(QLatin1String("int"), Qt::CaseInsensitive);
            if (!containsName(columns, name) || (from == MoneyFrom::Decimals && whole))
                continue;
            changes << QStringLiteral("ALTER COLUMN %1 DROP DEFAULT").arg(name)
                    << QStringLiteral("ALTER COLUMN %1 TYPE BIGINT USING %2").arg(name, hundredthsOf(name));
            if (!c.at(2).isNull())
                if (const std::optional<QString> scaled = defaultInHundredths(c.at(2).toString()))
                    changes << QStringLiteral("ALTER COLUMN %1 SET DEFAULT %2").arg(name, *scaled);
        }
        if (changes.isEmpty())
            return true;
        return run(db, QStringLiteral("ALTER TABLE %1 %2").arg(table, changes.join(QStringLiteral(", "))), error);
    }
    bool changeToWhole(ShopDb &db, const QString &table, const QStringList &columns, QString *error) const override
    {
        QList<QVariantList> info;
        if (!readRows(db,
                      QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND table_name = LOWER(?)"),
                      {table}, &info, error))
            return false;
        QStringList changes;
        for (const QVariantList &c : info) {
            const QString name = c.at(0).toString();
            if (!containsName(columns, name) || c.at(1).toString().contains(QLatin1String("int"), Qt::CaseInsensitive))
                continue;
            // A number (a fraction rounded) stays; any other text is null.
            changes << QStringLiteral("ALTER COLUMN %1 TYPE BIGINT USING (CASE WHEN TRIM(%1::text) ~ "
                                      "'^-?[0-9]+(\\.[0-9]*)?$' THEN ROUND(TRIM(%1::text)::numeric)::bigint END)")
                           .arg(name);
        }
        if (changes.isEmpty())
            return true;
        return run(db, QStringLiteral("ALTER TABLE %1 %2").arg(table, changes.join(QStringLiteral(", "))), error);
    }
};

}  // namespace

ConnectFailure Dialect::failureOfSqlState(const QString &sqlState, const QString &raisedIn)
{
    if (sqlState == QLatin1String("28P01"))
        return ConnectFailure::Password;
    if (sqlState == QLatin1String("28000"))
        return raisedIn == QLatin1String("InitializeSessionUserId") ? ConnectFailure::NoRole : ConnectFailure::Refused;
    if (sqlState == QLatin1String("3D000"))
        return ConnectFailure::NoDatabase;
    if (sqlState == QLatin1String("57P03"))
        return ConnectFailure::ServerStarting;
    if (sqlState == QLatin1String("53300"))
        return ConnectFailure::TooMany;
    // An administrator's command ended the session (pg_terminate_backend, or
    // the first step of a shutdown, which the reconnect then tells).
    if (sqlState == QLatin1String("57P01"))
        return ConnectFailure::SessionEnded;
    // The server crashed or shut down, or the connection failed: class 08.
    if (sqlState == QLatin1String("57P02") || sqlState.startsWith(QLatin1String("08")))
        return ConnectFailure::CutOff;
    return ConnectFailure::Other;
}

bool Dialect::overNetwork(const DbConfig &config)
{
    return config.backend == Backend::PostgreSQL && !config.host.isEmpty() && !config.host.startsWith(QLatin1Char('/'));
}

std::unique_ptr<Dialect> Dialect::create(Backend backend)
{
    if (backend == Backend::PostgreSQL)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

QString Dialect::literal(const QVariant &v) const
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

QString Dialect::hundredthsOf(const QString &expr) const
{
    // t the whole part toward zero, d = v - t the rest, of the sign of v.
    const QString v = QStringLiteral("(%1 * 100)").arg(expr);
    const QString t = truncated(v);
    return QStringLiteral("(CASE WHEN ABS(%1 - %2) > 0.5 OR (ABS(%1 - %2) = 0.5 AND %2 % 2 <> 0) "
                          "THEN %2 + (CASE WHEN %1 < 0 THEN -1 ELSE 1 END) ELSE %2 END)")
        .arg(v, t);
}

QString Dialect::columnDdl(const Column &c) const
{
    QString ddl = c.name + QLatin1Char(' ') + columnType(c.type);
    if (!c.defaultValue.isNull() && c.type != ColType::Identity)
        ddl += QStringLiteral(" DEFAULT ") + literal(c.defaultValue);
    return ddl;
}

QString Dialect::upsert(const QString &table, const QStringList &keys,
                        const QStringList &columns) const
{
    QStringList marks, sets;
    for (const QString &c : columns) {
        marks << QStringLiteral("?");
        if (!keys.contains(c))
            sets << QStringLiteral("%1 = excluded.%1").arg(c);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) ")
                      .arg(table, columns.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")), keys.join(QStringLiteral(", ")));
    sql += sets.isEmpty() ? QStringLiteral("DO NOTHING")
                          : QStringLiteral("DO UPDATE SET ") + sets.join(QStringLiteral(", "));
    return sql;
}

QString Dialect::likeLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString keyLockFirst(const Dialect &dialect, const QString &table)
{
    switch (dialect.backend()) {
    case Backend::SQLite:
        // The transaction began as the file's one writer (beginStatement),
        // which serialises every writer; the key is not needed.
        return QStringLiteral("SELECT ? IS NULL");
    case Backend::PostgreSQL:
        // A transaction-scoped advisory lock on the table and the key: two
        // stations adding one key wait for each other, other keys never.
        return QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('%1'), hashtext(CAST(? AS text)))").arg(table);
    }
    return {};
}
