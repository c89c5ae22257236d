#include "db/ShopDb.h"

#include "db/SchemaUpgrades.h"
#include "db/RowsEnded.h"
#include "db/StationClaim.h"
#include "db/StationLink.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QLockFile>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <set>

namespace {

// On a thread that must not wait (the screen's, once the station link runs),
// a connection is waited for at most libpq's least time-out, not the shop's:
// a cable pulled after the watch's last answer is not known until its next
// question goes unanswered.
void boundForThisThread(DbConfig &reach)
{
    if (StationLink::mustNotWait())
        reach.network.connectTimeoutSeconds =
            std::min(reach.network.connectTimeoutSeconds, NetworkBounds::kMustNotWaitConnectSeconds);
}
// A statement the server's PC refused (a closed session) fails within this;
// one the network held fails only after the connection's own time-outs.
constexpr qint64 kRefusedAtOnceMs = 1000;

const QString kConnectFailed = QStringLiteral("無法連接商店資料庫: ");

// The station connections a held statement of may be cut (cutHeldStatements).
// Never destroyed: the station's own ShopDb, a static made before them, leaves
// the list in its destructor after every other static is gone.
std::mutex &cutListLock()
{
    static auto *m = new std::mutex;
    return *m;
}
std::set<ShopDb *> &cutList()
{
    static auto *list = new std::set<ShopDb *>;
    return *list;
}

StatementObserver &statementObserver()
{
    static StatementObserver observer;
    return observer;
}

// ScreenSends: counted, and the latest ones named, from any thread (only the
// screen's counts, but every thread asks whether it must).
std::atomic<qint64> &screenSent()
{
    static std::atomic<qint64> sent{0};
    return sent;
}
std::mutex &screenSentLock()
{
    static auto *m = new std::mutex;
    return *m;
}
// The latest sends, each with its number (the count before it).
std::deque<std::pair<qint64, QString>> &screenSentNames()
{
    static auto *names = new std::deque<std::pair<qint64, QString>>;
    return *names;
}
// ShopDb::run counts its own statement (runQuery beneath it then does not).
thread_local int t_inRun = 0;

void noteScreenSend(const QString &what)
{
    if (qEnvironmentVariableIntValue("TAMREL_SCREEN_SENDS_FATAL") == 1)
        qFatal("shop database: sent from the screen's thread: %s", qPrintable(what));
    std::lock_guard<std::mutex> hold(screenSentLock());
    auto &names = screenSentNames();
    names.emplace_back(screenSent()++, what);
    if (names.size() > std::size_t(ScreenSends::kKept))
        names.pop_front();
}

// A statement that only reads (a connection lost under it lost no save).
bool onlyReads(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

bool runStatement(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    if (params.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &p : params)
        q.addBindValue(p);
    return q.exec();
}
}  // namespace

bool ShopDb::run(QSqlQuery *&q, const QString &sql, const QVariantList &params)
{
    m_refusedWrite.clear();
    if (m_txDepth > 0 && !m_beginFailed.isEmpty())
        return false;  // q as it was: failureText gives the begin's reason
    // A run whose station number another PC took over runs nothing more, by
    // any road (a recordset's DELETE … RETURNING, a scalar's INSERT … RETURNING
    // included): failureText gives StationClaim::lostText.
    if (StationClaim::lost(m_config.applicationName))
        return false;
    // A server away on the network would hold the statement until the
    // connection's time-out: it fails at once, in the words of the cause.
    m_away = m_dialect && !StationLink::mayReachServer();
    if (m_away)
        return false;
    if (m_txDepth == 0 && !onlyReads(sql) && refuseWrite())
        return false;
    // A connection whose reconnect was held back (the server's PC not yet
    // found taking one) sends nothing: failureText gives the reconnect's reason.
    if (m_dialect && q->driver() && !q->driver()->isOpen())
        return false;
    noteSent(sql);
    m_reading = (m_txDepth == 0 || !m_txMayWrite) && onlyReads(sql);
    ++t_inRun;
    const auto left = qScopeGuard([] { --t_inRun; });
    const Out out(*this);
    if (params.isEmpty() || !m_dialect || m_dialect->backend() != Backend::PostgreSQL)
        return runQuery(*q, sql, params);
    if (!statementObserver())
        return runKept(q, sql, params);
    QElapsedTimer clock;
    clock.start();
    const bool ok = runKept(q, sql, params);
    statementObserver()(sql, params, clock.nsecsElapsed());
    return ok;
}

bool ShopDb::runKept(QSqlQuery *&q, const QString &sql, const QVariantList &params)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    auto &kept = m_kept->bySql;
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = kept.find(sql);
        if (it == kept.end()) {
            if (kept.size() >= kKeptStatements)
                kept.clear();
            auto prepared = std::make_unique<QSqlQuery>(db);
            prepared->setForwardOnly(true);
            if (!prepared->prepare(sql)) {
                m_kept->failed = std::move(prepared);  // its error is the caller's
                q = m_kept->failed.get();
                return false;
            }
            it = kept.emplace(sql, std::move(prepared)).first;
        }
        QSqlQuery *statement = it->second.get();
        for (qsizetype i = 0; i < params.size(); ++i)
            statement->bindValue(int(i), params.at(i));
        if (statement->exec()) {
            q = statement;
            return true;
        }
        // Prepared afresh next time. A statement whose table changed its
        // columns since it was prepared (another station's upgrade) is
        // refused by the server as it was kept (0A000); outside a transaction
        // it is prepared again and run once more at once.
        m_kept->failed = std::move(it->second);
        kept.erase(it);
        q = m_kept->failed.get();
        if (m_txDepth > 0 || q->lastError().nativeErrorCode() != QStringLiteral("0A000"))
            return false;
    }
    return false;
}

void setStatementObserver(StatementObserver observer) { statementObserver() = std::move(observer); }

namespace ScreenSends {
qint64 count() { return screenSent(); }
QStringList since(qint64 from)
{
    std::lock_guard<std::mutex> hold(screenSentLock());
    QStringList named;
    for (const auto &[number, what] : screenSentNames())
        if (number >= from)
            named.append(what);
    return named;
}
}  // namespace ScreenSends

void ShopDb::noteSent(const QString &what) const
{
    if (m_dialect && m_dialect->backend() == Backend::PostgreSQL && StationLink::mustNotWait())
        noteScreenSend(what);
}

bool runQuery(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    // Straight on a connection to a server (not through ShopDb::run).
    if (t_inRun == 0 && q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL && StationLink::mustNotWait())
        noteScreenSend(sql);
    if (!statementObserver())
        return runStatement(q, sql, params);
    QElapsedTimer clock;
    clock.start();
    const bool ok = runStatement(q, sql, params);
    statementObserver()(sql, params, clock.nsecsElapsed());
    return ok;
}

ShopDb *&ShopDb::threadOwn()
{
    static thread_local ShopDb *own = nullptr;
    return own;
}

ShopDb &ShopDb::instance()
{
    if (ShopDb *own = threadOwn())
        return *own;
    static ShopDb db;
    return db;
}

struct ShopDb::Cancelling {
    std::mutex lock;  // held while the cancel is used or replaced
    std::unique_ptr<Dialect::StatementCancel> cancel;
    std::atomic<bool> asked{false};
    std::atomic<bool> everything{false};  // cancelCutsWrites
};

void ShopDb::armCancel(const QSqlDatabase &db)
{
    if (!m_cancelling)
        return;
    std::lock_guard<std::mutex> hold(m_cancelling->lock);
    m_cancelling->cancel = m_dialect->statementCancel(db, m_cancelling->asked);
}

void ShopDb::dropHandleHooks()
{
    // A connection closed from outside (a test's lost database) has freed its
    // handle: the cancel's and the writers' wait's hooks on it are dropped
    // without touching it.
    if (!QSqlDatabase::database(m_connectionName, false).isOpen()) {
        if (m_cancelling) {
            std::lock_guard<std::mutex> hold(m_cancelling->lock);
            (void)m_cancelling->cancel.release();
        }
        (void)m_writerWait.release();
    }
    disarmCancel();
    m_writerWait.reset();
}

void ShopDb::disarmCancel()
{
    if (!m_cancelling)
        return;
    std::lock_guard<std::mutex> hold(m_cancelling->lock);
    m_cancelling->cancel.reset();
}

void ShopDb::cancelStatements()
{
    if (!m_cancelling)
        return;
    m_cancelling->asked = true;
    std::lock_guard<std::mutex> hold(m_cancelling->lock);
    if (m_cancelling->cancel)
        m_cancelling->cancel->cancel(m_cancelling->everything);
}

void ShopDb::cancelCutsWrites()
{
    if (m_cancelling)
        m_cancelling->everything = true;
}

ShopDb::ThreadConnection::ThreadConnection(const DbConfig &config)
    : m_before(threadOwn())
{
    static std::atomic<int> made{0};
    m_db = new ShopDb(QStringLiteral("shop-thread-%1").arg(++made));
    // Kept open even when the server did not answer: the work's statements
    // then fail with the reason, as the station's own do when it is away.
    m_db->m_config = config;
    m_db->m_dialect = Dialect::create(config.backend);
    m_db->m_cancelling = new Cancelling;
    m_db->connect(&m_error, Opening::Open);
    threadOwn() = m_db;
}

ShopDb::ThreadConnection::~ThreadConnection()
{
    threadOwn() = m_before;
    // Its kept statements go before its connection does.
    m_db->close();
    delete m_db->m_kept;
    delete m_db->m_cancelling;
    delete m_db;
}

int NetworkBounds::ownTimeoutAfterCutMs() const
{
    const int afterIdle = userTimeoutMs - keepaliveIdleSeconds * 1000;
    const int interval = keepaliveIntervalSeconds * 1000;
    const int checks = std::max(1, (afterIdle + interval - 1) / interval);
    return std::min(userTimeoutMs, checks * interval);
}

QSqlDatabase ShopDb::addConnection(const DbConfig &c, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(Dialect::create(c.backend)->driverName(), name);
    if (c.backend == Backend::SQLite) {
        db.setDatabaseName(c.sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(c.busyTimeoutMs));
    } else {
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setDatabaseName(c.database);
        db.setUserName(c.user);
        db.setPassword(c.password);
        setConnectOptions(db, c);
    }
    return db;
}

QString ShopDb::serverAddress() const
{
    return m_dialect ? m_dialect->serverAddress(QSqlDatabase::database(m_connectionName, false)) : QString();
}

void ShopDb::setConnectOptions(QSqlDatabase &db, const DbConfig &c)
{
    // The driver passes the options on to libpq with blanks between them:
    // a file name goes in quotes, its quotes and backslashes escaped.
    const NetworkBounds &n = c.network;
    QString options = QStringLiteral("connect_timeout=%1;sslmode=").arg(n.connectTimeoutSeconds) + c.sslmode;
    options += QStringLiteral(";keepalives=1;keepalives_idle=%1;keepalives_interval=%2;keepalives_count=%3"
                              ";tcp_user_timeout=%4")
                   .arg(n.keepaliveIdleSeconds)
                   .arg(n.keepaliveIntervalSeconds)
                   .arg(n.keepaliveCount)
                   .arg(n.userTimeoutMs);
    if (!c.applicationName.isEmpty())
        options += QStringLiteral(";application_name='%1'").arg(c.applicationName);
    if (!c.sslrootcert.isEmpty()) {
        QString file = c.sslrootcert;
        file.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        options += QStringLiteral(";sslrootcert='%1'").arg(file);
    }
    // A numeric address (no blank, no quote): libpq connects there and
    // looks host up for nothing.
    if (!c.hostaddr.isEmpty())
        options += QStringLiteral(";hostaddr=") + c.hostaddr;
    db.setConnectOptions(options);
}

void ShopDb::startSession(const QSqlDatabase &db, const Dialect &dialect, const DbConfig &config)
{
    QSqlQuery q(db);
    for (const QString &sql : dialect.sessionStatements(config))
        if (!q.exec(sql))
            qWarning().noquote() << "shop database: session setting" << sql << "failed:" << q.lastError().text();
}

bool ShopDb::open(const DbConfig &config, QString *error)
{
    close();
    m_config = config;
    // Every connection of one run carries its name (the station's number
    // claim ends an earlier run's sessions by it).
    if (m_config.applicationName.isEmpty())
        m_config.applicationName = StationClaim::newRunName();
    m_dialect = Dialect::create(config.backend);
    if (!connect(error, Opening::Open)) {
        m_dialect.reset();
        return false;
    }
    return true;
}

bool ShopDb::connect(QString *error, Opening opening)
{
    // Not tried while the server is away: the attempt would wait out its
    // time-out (the watch of db/StationLink tries for the station).
    if (!StationLink::mayReachServer()) {
        m_connectError = StationLink::awayDetail();
        if (m_connectError.isEmpty())
            m_connectError = QStringLiteral("伺服器沒有回應");
        m_connectCause = ConnectFailure::Unreachable;
        if (error)
            *error = connectFailureText(m_connectCause, m_config, m_connectError);
        return false;
    }
    // On the screen's thread a reconnect the network holds would stop the
    // window for the connection's time-out, before the watch finds the
    // server away: the link must have heard the server's PC just now, and
    // the address it heard it at is given to libpq, which so looks no name
    // up here. The connection is left as it was (lost) for the next try.
    DbConfig reach = m_config;
    if (opening == Opening::Reconnect && !StationLink::answersQuickly(m_config, &reach.hostaddr)) {
        m_connectError = QStringLiteral("伺服器沒有立即接受連線");
        m_connectCause = ConnectFailure::Unreachable;
        if (error)
            *error = connectFailureText(m_connectCause, m_config, m_connectError);
        return false;
    }
    // Heard just now is not heard still.
    if (opening == Opening::Reconnect)
        boundForThisThread(reach);
    noteSent(QStringLiteral("(connect)"));
    unlistForCuts();
    m_kept->bySql.clear();
    dropHandleHooks();
    // A reconnect closes and opens the same connection: queries a caller
    // still holds on it are only invalidated (removing it under them would
    // leave the old driver alive behind them, "still in use").
    QSqlDatabase db;
    if (QSqlDatabase::contains(m_connectionName)) {
        db = QSqlDatabase::database(m_connectionName, false);
        db.close();
        if (m_config.backend == Backend::PostgreSQL)
            setConnectOptions(db, reach);
    } else {
        db = addConnection(reach, m_connectionName);
    }
    QElapsedTimer took;
    took.start();
    if (!db.open()) {
        // The driver's text never holds the password.
        QString e = db.lastError().text().trimmed();
        if (e.isEmpty())
            e = QStringLiteral("資料庫沒有回應");
        m_connectError = e;
        // A server that let the connection wait out the time-out it was
        // given is not asked again (the cause found would cost as long once
        // more, on the screen's thread far longer than its own bound). libpq
        // reads its clock in whole seconds, so a time-out of N s may end
        // after N - 1 already. Nor asked on the screen's thread for a
        // reconnect when the link no longer hears the server's PC: the
        // network went meanwhile.
        const bool waitedOut = took.elapsed() >= (reach.network.connectTimeoutSeconds - 1) * 1000;
        const bool heard = opening == Opening::Open || StationLink::answersQuickly(m_config, &reach.hostaddr);
        m_connectCause = waitedOut || !heard ? ConnectFailure::Unreachable : m_dialect->connectFailure(reach);
        noteError(QStringLiteral("connect"), e);
        if (error)
            *error = connectFailureText(m_connectCause, m_config, e);
        return false;
    }
    m_connectError.clear();
    m_lostCause.reset();
    m_cutHere = false;
    // What the new connection is asked from here on (its settings, the
    // scratch file, the claims, the station's row) is work out on the
    // network like any statement: cut with the rest once the server is away.
    listForCuts(db);
    const Out out(*this);
    startSession(db, *m_dialect, m_config);
    bool fresh = false;
    QString why;
    // Connections opened at once (stations' first starts, a job's) make a
    // missing scratch file one after the other: each would find it missing
    // and make its tables.
    std::unique_ptr<QLockFile> scratchLock;
    if (!m_dialect->scratchSchema().isEmpty() && !m_config.sqliteFile.isEmpty()
        && m_config.sqliteFile != QLatin1String(":memory:")) {
        scratchLock = std::make_unique<QLockFile>(m_config.sqliteFile + QStringLiteral(".scratch.lock"));
        scratchLock->setStaleLockTime(0);
        if (!scratchLock->lock())
            scratchLock.reset();  // a folder that takes no lock file: as before
    }
    if (!m_dialect->attachScratch(db, m_config.sqliteFile, &fresh, &why) || (fresh && !ensureScratchTables(&why))) {
        m_connectError = why;
        noteError(QStringLiteral("connect"), why);
        if (error)
            *error = why;
        unlistForCuts();
        db.close();
        return false;
    }
    armCancel(db);
    m_writerWait = m_dialect->writerWait(db, m_config.busyTimeoutMs);
    renewClaims();
    // A run holding a station number finds out on its new connection
    // whether another PC took the number over meanwhile.
    StationClaim::confirmOn(db, m_config.applicationName);
    return true;
}

bool ShopDb::claim(const QString &name, bool *heldElsewhere, QString *error)
{
    *heldElsewhere = false;
    if (!m_dialect || m_dialect->claimQuery().isEmpty())
        return true;
    QString why;
    const QVariant got = scalar(m_dialect->claimQuery(), {name}, &why);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    if (!got.toBool()) {
        *heldElsewhere = true;
        return false;
    }
    if (!m_claims.contains(name))
        m_claims << name;
    return true;
}

void ShopDb::renewClaims()
{
    if (!m_dialect || m_dialect->claimQuery().isEmpty())
        return;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    for (const QString &name : std::as_const(m_claims)) {
        // Not held after a reconnect or a release of the session's locks;
        // taken again while held it stacks, and goes with the session all the same.
        if (!runQuery(q, m_dialect->claimQuery(), {name}) || !q.next())
            qWarning().noquote() << "shop database: claim" << name << "could not be renewed:" << failureText(q);
        else if (!q.value(0).toBool())
            qWarning().noquote() << "shop database: claim" << name << "is held by another connection";
    }
}

bool ShopDb::moveToScratch(const QString &table)
{
    const QString old = QStringLiteral("main.") + table;
    const QString apart = m_dialect->scratchSchema() + table;
    const QSqlRecord had = connection().record(old);
    const QSqlRecord has = connection().record(apart);
    QStringList shared;
    for (int i = 0; i < had.count(); ++i)
        if (has.indexOf(had.fieldName(i)) >= 0)
            shared << had.fieldName(i);
    const QString columns = shared.join(QStringLiteral(", "));
    return exec(QStringLiteral("DELETE FROM ") + apart)
           && exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(apart, columns, old))
           && exec(QStringLiteral("DROP TABLE ") + old);
}

QStringList ShopDb::scratchTables(QString *error)
{
    QStringList names;
    if (m_dialect->scratchTableNamesQuery().isEmpty())
        return names;
    QSqlQuery q(connection());
    if (!runQuery(q, m_dialect->scratchTableNamesQuery(), {})) {
        *error = failureText(q);
        return names;
    }
    while (q.next())
        names << q.value(0).toString();
    if (!rowsEnded(q))
        *error = failureText(q);
    return names;
}

// A scratch database made anew gets its tables at once, so a station whose
// scratch file was lost or damaged goes on without waiting for ensureSchema.
bool ShopDb::ensureScratchTables(QString *error)
{
    QString e;
    const QStringList existing = scratchTables(&e);
    StoredSchema stored;
    if (e.isEmpty())
        readStoredSchema(m_dialect->scratchSchema(), &stored, &e);
    for (const TableDef &t : Schema::tables())
        if (e.isEmpty() && t.scratch)
            ensureTable(t, existing, stored, &e);
    if (!e.isEmpty() && error)
        *error = e;
    return e.isEmpty();
}

bool ShopDb::reviveIfDropped()
{
    // Only outside a transaction: a transaction's work dies with its connection.
    if (!m_dialect || m_txDepth > 0)
        return false;
    // Not asked while the server is away: the question would wait out the
    // connection's time-out.
    if (m_away || !StationLink::mayReachServer())
        return false;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        QSqlQuery probe(db);
        const Out out(*this);
        if (db.isOpen())
            noteSent(QStringLiteral("SELECT 1 (is the connection alive)"));
        if (db.isOpen() && probe.exec(QStringLiteral("SELECT 1")))
            return false;
    }
    qWarning().noquote() << "shop database: connection lost, reconnecting";
    return connect(nullptr, Opening::Reconnect);
}

void ShopDb::listForCuts(const QSqlDatabase &db)
{
    auto cut = m_dialect ? m_dialect->connectionCut(db) : nullptr;
    if (!cut)
        return;
    std::lock_guard<std::mutex> hold(cutListLock());
    m_cut = std::move(cut);
    cutList().insert(this);
}

void ShopDb::unlistForCuts()
{
    std::lock_guard<std::mutex> hold(cutListLock());
    cutList().erase(this);
    m_cut.reset();
}

int ShopDb::cutHeldStatements(const ShopDb *except)
{
    std::lock_guard<std::mutex> hold(cutListLock());
    int cut = 0;
    for (ShopDb *db : cutList())
        if (db != except && db->m_cut && db->m_out > 0) {
            db->m_cutHere = true;
            db->m_cut->cut();
            ++cut;
        }
    return cut;
}

ShopDb::~ShopDb()
{
    unlistForCuts();
    // The program closes the station's connection before main returns
    // (app/EndOfRun). One still open here outlived Qt's connections, whose
    // handles are gone: nothing of it is touched.
    if (m_writerWait)
        (void)m_writerWait.release();
}

void ShopDb::close()
{
    unlistForCuts();
    m_kept->bySql.clear();
    m_kept->failed.reset();
    dropHandleHooks();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_dialect.reset();
    m_claims.clear();
    m_txDepth = 0;
    m_txFailed = false;
    m_beginFailed.clear();
}

QSqlDatabase ShopDb::connection()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // One the server or the network dropped is opened anew before the next
    // statement (a reconnect held back while the server was away left it so).
    if (m_dialect && m_txDepth == 0 && (!db.isOpen() || m_dialect->connectionLost(db))) {
        connect(nullptr, Opening::Reconnect);
        db = QSqlDatabase::database(m_connectionName, false);
    }
    return db;
}

QString ShopDb::awayFailure() const
{
    return connectFailureText(ConnectFailure::Unreachable, m_config, StationLink::awayDetail());
}

bool ShopDb::refuseWrite()
{
    m_refusedWrite = StationLink::refusedText();
    return !m_refusedWrite.isEmpty();
}

QString ShopDb::refusal() const
{
    return m_connectError.isEmpty() ? QString() : refusalText(m_connectCause, m_config, m_connectError);
}

QString ShopDb::refusalText(ConnectFailure cause, const DbConfig &config, const QString &driverText)
{
    switch (cause) {
    case ConnectFailure::Refused:
    case ConnectFailure::NoRole:
    case ConnectFailure::Tls:
    case ConnectFailure::Password:
    case ConnectFailure::NoDatabase:
    case ConnectFailure::TooMany:
        return connectFailureText(cause, config, driverText);
    default:
        return {};
    }
}

QString ShopDb::failureText(const QSqlQuery &q) const
{
    if (m_txDepth > 0 && !m_beginFailed.isEmpty())
        return m_beginFailed;
    if (!m_refusedWrite.isEmpty())
        return m_refusedWrite;
    if (StationClaim::lost(m_config.applicationName))
        return StationClaim::lostText(m_config.applicationName);
    if (m_away)
        return awayFailure();
    const QString code = q.lastError().nativeErrorCode();
    const QString driver = q.lastError().text();
    // A lock another station holds past the wait (Dialect::kLockWaitSeconds).
    if (code == QLatin1String("55P03"))
        return QStringLiteral("另一台機台正在使用同一筆資料,等候 %1 秒仍未結束,這次沒有存檔;請稍後再試一次.")
                   .arg(Dialect::kLockWaitSeconds)
               + detailLine(driver);
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const ConnectFailure coded = Dialect::failureOfSqlState(code);
    if (m_dialect && (coded == ConnectFailure::CutOff || coded == ConnectFailure::SessionEnded
                      || coded == ConnectFailure::ServerStarting || (db.isValid() && m_dialect->connectionLost(db)))) {
        // When a reconnect was tried and failed, its reason is the one told.
        if (!m_connectError.isEmpty())
            return connectFailureText(m_connectCause, m_config, m_connectError);
        return lostText(lostCause(code), driver);
    }
    if (m_dialect)
        if (const QString told = schemaGapText(m_dialect->schemaGap(code, driver), driver); !told.isEmpty())
            return told;
    if (m_dialect && m_dialect->backend() == Backend::PostgreSQL && code.size() == 5) {
        if (code == QLatin1String("25006"))
            return QStringLiteral("商店資料庫現在只能讀取(伺服器或資料庫設為唯讀,例如備援伺服器或 default_transaction_read_only),"
                                  "這次沒有存檔;請技術人員把商店資料庫改回可以寫入.")
                   + detailLine(driver);
        // Any other code the server answered with: the code, and the server's words below.
        return QStringLiteral("商店資料庫拒絕了這項工作(錯誤代碼 %1),沒有寫入任何資料;請把這個訊息告訴技術人員.").arg(code)
               + detailLine(driver);
    }
    if (m_dialect && m_dialect->backend() == Backend::SQLite && !m_dialect->heldByAnother(driver))
        if (const QString told = sqliteFailureText(code, driver); !told.isEmpty())
            return told;
    return failureText(driver);
}

QString ShopDb::sqliteFailureText(const QString &code, const QString &driverText)
{
    bool isNumber = false;
    const int primary = code.toInt(&isNumber) & 0xff;
    if (!isNumber || primary == 0 || primary == 100 || primary == 101)  // OK, a row, done
        return {};
    QString sentence;
    switch (primary) {
    case 5:   // busy
    case 6:   // locked
        return kHeldByAnother;
    case 13:  // full
        sentence = QStringLiteral("這台電腦的磁碟已滿,這次沒有存檔;請清出磁碟空間後再試一次.");
        break;
    case 10:  // an I/O error: the disk removed, failing or gone mid-write
        sentence = QStringLiteral("讀寫商店資料庫檔案時磁碟發生錯誤(磁碟被移除、連線中斷或損壞),這次沒有存檔;"
                                  "請確認資料庫資料夾所在的磁碟後再試一次.");
        break;
    case 8:   // read-only
        sentence = QStringLiteral("商店資料庫檔案現在只能讀取(檔案或資料夾的權限、唯讀的磁碟),這次沒有存檔;"
                                  "請技術人員讓資料庫資料夾可以寫入.");
        break;
    case 11:  // corrupt
    case 26:  // not a database
        sentence = QStringLiteral("商店資料庫檔案已損毀,這次沒有存檔;請停止使用並請技術人員從備份還原.");
        break;
    case 14:  // cannot open
        sentence = QStringLiteral("商店資料庫檔案無法開啟,這次沒有存檔;請確認資料庫資料夾存在而且可以寫入.");
        break;
    default:  // a statement's own error (SQL, a constraint, a stop): the driver's words as before
        return {};
    }
    return sentence + detailLine(driverText);
}

QString ShopDb::schemaGapText(SchemaGap gap, const QString &driverText)
{
    if (gap == SchemaGap::None)
        return {};
    const QString missing = gap == SchemaGap::Table ? QStringLiteral("商店資料庫裡沒有這項工作要用的資料表")
                                                    : QStringLiteral("商店資料庫的資料表裡沒有這項工作要用的欄位");
    return missing
           + QStringLiteral(",這次沒有讀取或存入任何資料;資料庫可能不是這個版本的程式建立或升級的,請把這個訊息告訴技術人員.")
           + detailLine(driverText);
}

ConnectFailure ShopDb::lostCause(const QString &code) const
{
    if (m_lostCause)
        return *m_lostCause;
    ConnectFailure cause = Dialect::failureOfSqlState(code);
    if (cause == ConnectFailure::ServerStarting)
        cause = ConnectFailure::CutOff;
    // The server ended the session, or the connection closed without a word:
    // whether the server still answers tells the cause (asked once per lost
    // connection, on a connection of its own).
    // While the station's watch finds the server away on the network, the
    // connection went with the link: asking the server again would only wait
    // out the connect time-out.
    if (cause == ConnectFailure::Other && StationLink::away())
        cause = ConnectFailure::LostInWork;
    if (m_dialect && (cause == ConnectFailure::SessionEnded || cause == ConnectFailure::Other)) {
        // On the screen's thread a PC the link has not heard just now is the
        // network, without the question that would wait out its time-out;
        // one it heard is asked at the address it was heard at.
        DbConfig reach = m_config;
        const bool heard = StationLink::answersQuickly(m_config, &reach.hostaddr);
        if (heard)
            noteSent(QStringLiteral("(why the connection was lost)"));
        // Asked there no longer than a reconnect there waits.
        boundForThisThread(reach);
        const ConnectFailure now = heard ? m_dialect->connectFailure(reach) : ConnectFailure::Unreachable;
        if (cause == ConnectFailure::SessionEnded)
            cause = now == ConnectFailure::Other ? ConnectFailure::SessionEnded : ConnectFailure::CutOff;
        else
            cause = now == ConnectFailure::Unreachable ? ConnectFailure::LostInWork : ConnectFailure::CutOff;
    }
    m_lostCause = cause;
    return cause;
}

QString ShopDb::failureText(const QString &driverText) const
{
    const QString driver = driverText.trimmed();
    if (StationClaim::lost(m_config.applicationName))
        return StationClaim::lostText(m_config.applicationName);
    if (m_dialect && m_dialect->heldByAnother(driver))
        return kHeldByAnother;
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen() || (m_dialect && m_dialect->connectionLost(db))) {
        // The reconnect's reason when one failed; else the connection was
        // cut under the work (a begin, a statement, a commit).
        if (!m_connectError.isEmpty())
            return connectFailureText(m_connectCause, m_config, m_connectError);
        return lostText(m_dialect ? lostCause({}) : ConnectFailure::Unreachable, driver);
    }
    return driver.isEmpty() ? QStringLiteral("資料庫未說明原因的錯誤") : driver;
}

bool ShopDb::isConnectionFailure(const QString &text)
{
    // The sentences connectFailureText (and a commit in doubt) begin with.
    return text.startsWith(kConnectFailed) || text.startsWith(QStringLiteral("與商店資料庫的連線"))
           || text.startsWith(QStringLiteral("伺服器結束了這台電腦與商店資料庫的連線"));
}

QString ShopDb::detailLine(const QString &driverText)
{
    const QString t = driverText.simplified();
    return t.isEmpty() ? QString() : QStringLiteral("\n(詳細: %1)").arg(t);
}

QString ShopDb::connectFailureText(const DbConfig &config, const QString &driverText)
{
    return connectFailureText(Dialect::create(config.backend)->connectFailure(config), config, driverText);
}

QString ShopDb::lostDetail(const QString &driverText) const
{
    if (!m_cutHere)
        return driverText;
    const QString away = StationLink::awayDetail();
    return (away.isEmpty() ? QStringLiteral("伺服器沒有回應") : away)
           + QStringLiteral(",這台電腦不再等候它的回答,自己中斷了這條連線");
}

bool ShopDb::takenOver() const
{
    // Asked on a connection of its own: not on the screen's thread.
    return !m_config.applicationName.isEmpty() && !StationLink::mustNotWait() && StationClaim::lostNow(m_config.applicationName);
}

QString ShopDb::lostText(ConnectFailure cause, const QString &driverText) const
{
    // A session ended by the server may be a takeover of this station's
    // number: then that is the cause, and a retry here would never land.
    if (cause == ConnectFailure::SessionEnded && takenOver())
        return StationClaim::lostText(m_config.applicationName);
    return connectFailureText(cause, m_config, lostDetail(driverText), m_reading);
}

QString ShopDb::connectFailureText(ConnectFailure cause, const DbConfig &config, const QString &driverText, bool reading)
{
    // What of the work did not happen, for a connection lost under it.
    const QString notDone = reading ? QStringLiteral("這次沒有讀出資料") : QStringLiteral("這次沒有存檔");
    QString sentence = kConnectFailed;
    if (config.backend == Backend::SQLite) {
        sentence += QStringLiteral("資料庫檔案無法開啟,請確認資料庫資料夾存在而且可以寫入.");
    } else {
        switch (cause) {
        case ConnectFailure::Refused:
            sentence += QStringLiteral("伺服器不接受這台電腦以帳號 %1 連到資料庫 %2(伺服器的 pg_hba.conf 沒有允許的設定),"
                                       "請在伺服器的 pg_hba.conf 加入這台電腦的位址,並重新載入伺服器設定.")
                            .arg(config.user, config.database);
            // A hostssl line takes encrypted connections only.
            if (config.sslmode == QLatin1String("disable") || config.sslmode == QLatin1String("allow"))
                sentence += QStringLiteral("\n伺服器若只接受加密連線(hostssl),請把 database.ini 的 sslmode 改成 require 或 verify-full.");
            break;
        case ConnectFailure::Tls:
            sentence += QStringLiteral("加密連線無法建立,請確認 database.ini 的 sslmode(現為 %1)與 sslrootcert,"
                                       "以及伺服器的憑證(須由 sslrootcert 的根憑證簽發,並含 NETIP 的名稱或 IP).")
                            .arg(config.sslmode);
            break;
        case ConnectFailure::Password:
            sentence += QStringLiteral("伺服器拒絕了帳號 %1 的密碼,請確認 database.ini 的 user 與 password.").arg(config.user);
            break;
        case ConnectFailure::NoDatabase:
            sentence += QStringLiteral("伺服器上沒有資料庫 %1,請確認 SERVER.INI 的 NETDB(名稱的大小寫須相同).").arg(config.database);
            break;
        case ConnectFailure::ServerStarting:
            sentence += QStringLiteral("伺服器正在啟動或關閉,請稍候一分鐘再試一次.");
            break;
        case ConnectFailure::NoRole:
            sentence += QStringLiteral("伺服器上沒有登入帳號 %1,請確認 database.ini 的 user(名稱的大小寫須相同).").arg(config.user);
            break;
        case ConnectFailure::TooMany:
            sentence += QStringLiteral("伺服器的連線數已滿(伺服器的 max_connections 或帳號 %1 的連線上限),"
                                       "請結束不用的連線,或請技術人員調高上限後再試一次.")
                            .arg(config.user);
            break;
        case ConnectFailure::ServerDown:
            sentence += QStringLiteral("伺服器 %1 有回應,但連接埠 %2 沒有資料庫服務(資料庫服務已停止或尚未啟動),"
                                       "請在伺服器上啟動資料庫服務後再試一次.")
                            .arg(config.host)
                            .arg(config.port);
            break;
        case ConnectFailure::CutOff:
            sentence = QStringLiteral("與商店資料庫的連線在工作中被中斷:伺服器已停止或重新啟動,%1;"
                                      "請確認伺服器已啟動,再試一次.")
                           .arg(notDone);
            break;
        case ConnectFailure::SessionEnded:
            sentence = QStringLiteral("伺服器結束了這台電腦與商店資料庫的連線(伺服器仍在執行,連線由技術人員或另一台電腦結束),"
                                      "%1;請再試一次.")
                           .arg(notDone);
            break;
        case ConnectFailure::LostInWork:
            sentence = QStringLiteral("與商店資料庫的連線在工作中中斷:伺服器 %1 連接埠 %2 沒有回應(網路中斷或逾時),%3;"
                                      "請確認網路已連接,再試一次.")
                           .arg(config.host)
                           .arg(config.port)
                           .arg(notDone);
            break;
        case ConnectFailure::Unreachable:
        case ConnectFailure::Other:
            sentence += QStringLiteral("伺服器 %1 連接埠 %2 沒有回應或網路中斷,請確認伺服器已開機、資料庫服務已啟動、網路已連接後再試一次.")
                            .arg(config.host)
                            .arg(config.port);
            break;
        }
    }
    return sentence + detailLine(driverText.isEmpty() ? QStringLiteral("連線已中斷") : driverText);
}

void ShopDb::noteError(const QString &where, const QString &error)
{
    m_lastError = error;
    markTransactionFailed();
    qWarning().noquote() << "shop database:" << where << "failed:" << error;
}

SqlResult ShopDb::exec(const QString &sql, const QVariantList &params)
{
    SqlResult r;
    if (!m_dialect) {
        r.error = kNotOpen;
        noteError(sql, r.error);
        return r;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Checked again after a reconnect, which may have found the number gone.
        if (StationClaim::lost(m_config.applicationName)) {
            r.error = StationClaim::lostText(m_config.applicationName);
            break;
        }
        QSqlDatabase db = connection();
        QSqlQuery own(db);
        QSqlQuery *q = &own;
        const bool done = run(q, sql, params);
        if (done) {
            r.ok = true;
            r.rowsAffected = q->numRowsAffected();
            return r;
        }
        if (attempt == 0 && reviveIfDropped())
            continue;
        // Read after the reconnect was tried: a server gone is told as such.
        r.error = failureText(*q);
        break;
    }
    noteError(sql, r.error);
    return r;
}

QVariant ShopDb::scalar(const QString &sql, const QVariantList &params, QString *error)
{
    if (!m_dialect) {
        if (error)
            *error = kNotOpen;
        return {};
    }
    QSqlQuery own(connection());
    own.setForwardOnly(true);
    QSqlQuery *q = &own;
    bool ok = run(q, sql, params);
    if (!ok && reviveIfDropped()) {
        own = QSqlQuery(connection());
        own.setForwardOnly(true);
        q = &own;
        ok = run(q, sql, params);
    }
    if (!ok) {
        const QString why = failureText(*q);
        noteError(sql, why);
        if (error)
            *error = why;
        return {};
    }
    if (q->next()) {
        if (error)
            error->clear();
        return q->value(0);
    }
    // No row is a null answer; a row that could not be read is a failure.
    QString broken;
    if (!rowsEnded(*q, &broken)) {
        broken = failureText(*q);
        noteError(sql, broken);
        if (error)
            *error = broken;
        return {};
    }
    if (error)
        error->clear();
    return QVariant();
}

bool ShopDb::begin(bool noSyncWait, bool mayWrite)
{
    if (m_txDepth++ > 0) {
        if (mayWrite && !m_txMayWrite)
            qWarning().noquote() << "shop database: a write joins a transaction begun to read";
        return m_beginFailed.isEmpty();
    }
    m_txFailed = false;
    m_beginFailed.clear();
    m_txMayWrite = mayWrite;
    if (!m_dialect) {
        m_beginFailed = kNotOpen;
        noteError(QStringLiteral("begin"), m_beginFailed);
        return false;
    }
    // The outermost begin opens anew a connection that was dropped (outside
    // any transaction yet: connection() does not while one is counted).
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen() || m_dialect->connectionLost(db)) {
        connect(nullptr, Opening::Reconnect);
        db = QSqlDatabase::database(m_connectionName, false);
    }
    // After the reconnect: it may have found the station's number gone.
    if (mayWrite && StationClaim::lost(m_config.applicationName)) {
        m_beginFailed = StationClaim::lostText(m_config.applicationName);
        noteError(QStringLiteral("begin"), m_beginFailed);
        return false;
    }
    // A station whose own connections are not all open posts nothing.
    if (mayWrite && refuseWrite()) {
        m_beginFailed = m_refusedWrite;
        noteError(QStringLiteral("begin"), m_beginFailed);
        return false;
    }
    if (!StationLink::mayReachServer()) {
        m_beginFailed = awayFailure();
        noteError(QStringLiteral("begin"), m_beginFailed);
        return false;
    }
    // A reconnect held back (the server's PC not yet found taking one): its reason.
    if (!db.isOpen()) {
        m_beginFailed = failureText(QString());
        noteError(QStringLiteral("begin"), m_beginFailed);
        return false;
    }
    m_txNoSyncWait = noSyncWait;
    if (noSyncWait)
        for (const QString &sql : m_dialect->noSyncWait().before)
            (void)exec(sql);  // outside the transaction: a failure only costs the sync
    // Begun with the dialect's statement rather than the driver's (always a
    // plain BEGIN), unobserved as the driver's; the driver's commit and
    // rollback end it as their own.
    noteSent(m_dialect->beginStatement(mayWrite));
    m_reading = !mayWrite;
    const Out out(*this);
    QSqlQuery q(db);
    QElapsedTimer beginning;
    beginning.start();
    bool begun = q.exec(m_dialect->beginStatement(mayWrite));
    // A connection the server ended (a restart) is found dead only by its
    // first statement, which the server's PC refuses at once: as a single
    // statement is, the begin is tried once more on a new connection, nothing
    // having been done in it yet. One the network held till it gave up is
    // the cut, told as such and not tried again.
    if (!begun) {
        const QString first = q.lastError().text();
        --m_txDepth;
        const bool revived = beginning.elapsed() < kRefusedAtOnceMs && m_dialect->connectionLost(db) && reviveIfDropped();
        ++m_txDepth;
        if (revived) {
            db = QSqlDatabase::database(m_connectionName, false);
            q = QSqlQuery(db);
            noteSent(m_dialect->beginStatement(mayWrite));
            begun = q.exec(m_dialect->beginStatement(mayWrite));
        }
        if (!begun) {
            m_beginFailed = failureText(revived ? q.lastError().text() : first);
            noteError(QStringLiteral("begin"), m_beginFailed);
            endNoSyncWait();
            return false;
        }
    }
    // A writer's id, by which a commit whose answer the network loses is
    // asked after (PostgreSQL).
    if (mayWrite && !m_dialect->transactionIdQuery().isEmpty()) {
        if (q.exec(m_dialect->transactionIdQuery()) && q.next())
            m_txId = q.value(0);
        q.finish();
    }
    if (noSyncWait)
        for (const QString &sql : m_dialect->noSyncWait().inside)
            if (!exec(sql))
                return false;
    return true;
}

void ShopDb::endNoSyncWait()
{
    if (!m_txNoSyncWait)
        return;
    m_txNoSyncWait = false;
    for (const QString &sql : m_dialect->noSyncWait().after)
        (void)exec(sql);
}

bool ShopDb::commit()
{
    if (m_txDepth <= 0)
        return false;
    if (--m_txDepth > 0)
        return !m_txFailed;
    QSqlDatabase db = connection();
    const Out out(*this);
    m_commitUnknown = false;
    if (!m_beginFailed.isEmpty()) {
        m_lastError = m_beginFailed;
        ended();
        return false;
    }
    // Nothing of a transaction lands once the number is lost, however far it came.
    if (!m_txFailed && StationClaim::lost(m_config.applicationName)) {
        m_txFailed = true;
        m_lastError = StationClaim::lostText(m_config.applicationName);
        qWarning().noquote() << "shop database: commit refused:" << m_lastError;
    }
    if (m_txFailed) {
        noteSent(QStringLiteral("ROLLBACK"));
        db.rollback();
        ended();
        return false;
    }
    const QVariant id = m_txId;
    noteSent(QStringLiteral("COMMIT"));
    m_reading = !m_txMayWrite;
    if (!db.commit()) {
        // Sent, and the connection gone before its answer: it may have landed.
        m_commitUnknown = m_dialect->connectionLost(db);
        // Lost to a takeover of the station's number (it ends the sessions
        // of the number's earlier run): the work goes to another station,
        // which finds out whether it landed; nothing is retried here.
        if (m_commitUnknown && takenOver()) {
            db.rollback();
            ended();
            m_lastError = StationClaim::lostText(m_config.applicationName);
            qWarning().noquote() << "shop database: commit failed:" << m_lastError;
            return false;
        }
        const bool inDoubt = m_commitUnknown && id.isValid() && !id.isNull();
        // In doubt, the sentence is that; the cause of the cut is not looked
        // for (asking the server again could wait out a connect time-out).
        if (inDoubt)
            m_doubtfulTransaction = id;
        // On SQLite nothing of a failed commit is ever seen (see the README):
        // told by its code, as nothing written.
        QString e = inDoubt ? kCommitInDoubt + detailLine(lostDetail(db.lastError().text())) : QString();
        if (e.isEmpty() && m_dialect->backend() == Backend::SQLite && !m_dialect->heldByAnother(db.lastError().text()))
            e = sqliteFailureText(db.lastError().nativeErrorCode(), db.lastError().text());
        if (e.isEmpty())
            e = failureText(db.lastError().text());
        db.rollback();
        ended();
        m_lastError = e;
        qWarning().noquote() << "shop database: commit failed:" << e;
        return false;
    }
    ended();
    return true;
}

ShopDb::Doubt ShopDb::settleDoubt()
{
    if (!m_doubtfulTransaction.isValid())
        return Doubt::None;
    QString why;
    const QVariant outcome = scalar(m_dialect->transactionOutcomeQuery(), {m_doubtfulTransaction}, &why);
    if (!why.isEmpty() || outcome.toString() == QLatin1String("in progress"))
        return Doubt::Unknown;
    m_doubtfulTransaction = QVariant();
    // Null: too old for the server to remember, long since ended either way;
    // a transaction it no longer knows of never committed after a doubt this recent.
    return outcome.toString() == QLatin1String("committed") ? Doubt::Landed : Doubt::NotLanded;
}

void ShopDb::ended()
{
    m_txId = QVariant();
    m_txFailed = false;
    m_beginFailed.clear();
    endNoSyncWait();
    // A job's connection lets a writer of this program that waits meanwhile
    // go before its next transaction.
    if (m_cancelling && m_writerWait)
        m_writerWait->letWaitingIn();
}

bool ShopDb::rollback()
{
    if (m_txDepth <= 0)
        return false;
    m_txFailed = true;
    if (--m_txDepth > 0)
        return true;
    if (m_beginFailed.isEmpty()) {
        const Out out(*this);
        noteSent(QStringLiteral("ROLLBACK"));
        connection().rollback();
    }
    ended();
    return true;
}

QString ShopDb::savepoint()
{
    if (m_txDepth <= 0)
        return {};
    const QString name = QStringLiteral("part%1").arg(++m_savepoints);
    return exec(QStringLiteral("SAVEPOINT ") + name) ? name : QString();
}

bool ShopDb::releaseSavepoint(const QString &name)
{
    return bool(exec(QStringLiteral("RELEASE SAVEPOINT ") + name));
}

bool ShopDb::rollbackToSavepoint(const QString &name, bool failedBefore)
{
    // Straight on the connection: a failure noted now would mark the
    // transaction failed, and after a failed statement PostgreSQL takes
    // nothing but this rollback.
    const Out out(*this);
    QSqlQuery q(connection());
    const bool undone = runQuery(q, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name, {})
                        && runQuery(q, QStringLiteral("RELEASE SAVEPOINT ") + name, {});
    if (undone)
        m_txFailed = failedBefore;
    else
        noteError(QStringLiteral("rollback to savepoint"), failureText(q));
    return undone;
}

bool ShopDb::readStoredSchema(const QString &schema, StoredSchema *stored, QString *error)
{
    for (const bool columns : {true, false}) {
        QSqlQuery q(connection());
        if (!runQuery(q, columns ? m_dialect->schemaColumnsQuery(schema) : m_dialect->schemaIndexesQuery(schema), {})) {
            const QString why = failureText(q);
            noteError(columns ? QStringLiteral("column list") : QStringLiteral("index list"), why);
            if (error)
                *error = why;
            return false;
        }
        while (q.next()) {
            const QString table = q.value(0).toString().toLower();
            if (columns)
                stored->columns[table].insert(q.value(1).toString().toLower());
            else
                stored->indexes[table] << q.value(1).toString();
        }
        // A list cut short would read as tables and columns to add.
        if (!rowsEnded(q)) {
            const QString why = failureText(q);
            noteError(columns ? QStringLiteral("column list") : QStringLiteral("index list"), why);
            if (error)
                *error = why;
            return false;
        }
    }
    // The triggers of the shop's own tables (a scratch table has none).
    if (!schema.isEmpty())
        return true;
    QSqlQuery q(connection());
    if (!runQuery(q, m_dialect->schemaTriggersQuery(), {})) {
        const QString why = failureText(q);
        noteError(QStringLiteral("trigger list"), why);
        if (error)
            *error = why;
        return false;
    }
    while (q.next())
        stored->triggers.insert(q.value(0).toString().toLower());
    if (!rowsEnded(q)) {
        const QString why = failureText(q);
        noteError(QStringLiteral("trigger list"), why);
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool ShopDb::ensureTable(const TableDef &t, const QStringList &existing, const StoredSchema &storedSchema,
                         QString *error)
{
    auto fail = [&](const SqlResult &r) {
        if (error)
            *error = t.name + QStringLiteral(": ") + r.error;
        return false;
    };
    // PostgreSQL folds the Latin letters of unquoted names (外租內閱暫存A is
    // stored as 外租內閱暫存a), so the table is looked up by its stored name.
    QString stored;
    for (const QString &name : existing)
        if (name.compare(t.name, Qt::CaseInsensitive) == 0)
            stored = name;
    const bool exists = !stored.isEmpty();
    // A scratch table and its indexes are named in the scratch database.
    const QString schema = t.scratch ? m_dialect->scratchSchema() : QString();

    if (!exists) {
        QStringList cols{m_dialect->rowIdColumnDdl()};
        for (const Column &c : t.columns)
            cols << m_dialect->columnDdl(c);
        const SqlResult r = exec(QStringLiteral("CREATE TABLE %1%2 (%3)")
                                     .arg(schema, t.name, cols.join(QStringLiteral(", "))));
        if (!r)
            return fail(r);
    } else {
        const QSet<QString> columns = storedSchema.columns.value(stored.toLower());
        for (const Column &c : t.columns) {
            if (columns.contains(c.name.toLower()))
                continue;
            const SqlResult r = exec(QStringLiteral("ALTER TABLE %1%2 ADD COLUMN %3")
                                         .arg(schema, t.name, m_dialect->columnDdl(c)));
            if (!r)
                return fail(r);
            // Rows that were there before an identity column came get numbers too.
            if (c.type == ColType::Identity && m_dialect->backend() == Backend::SQLite) {
                const SqlResult n = exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
                                             .arg(t.name, c.name, kRowId));
                if (!n)
                    return fail(n);
            }
        }
    }
    for (const Column &c : t.columns) {
        if (c.type != ColType::Identity)
            continue;
        for (const QString &stmt : m_dialect->identitySupport(t.name, c.name)) {
            const SqlResult r = exec(stmt);
            if (!r)
                return fail(r);
        }
    }
    // An index of ours ("ix_") the table no longer declares, under an old name
    // or over other columns, goes; the declared ones are made when missing.
    QStringList wanted, present;
    for (const IndexDef &ix : t.indexes)
        wanted << Schema::indexName(t.name, ix.keys(*m_dialect), ix.where, ix.unique);
    if (exists) {
        // PostgreSQL stores the Latin letters of an unquoted name folded.
        QStringList unwanted;
        for (const QString &name : storedSchema.indexes.value(stored.toLower())) {
            if (name.startsWith(QLatin1String("ix_")) && !wanted.contains(name, Qt::CaseInsensitive))
                unwanted << name;
            else
                present << name;
        }
        for (const QString &name : unwanted) {
            const SqlResult r = exec(QStringLiteral("DROP INDEX IF EXISTS %1%2").arg(schema, name));
            if (!r)
                return fail(r);
        }
    }
    for (int i = 0; i < t.indexes.size(); ++i) {
        // An index that is there is left alone: even with IF NOT EXISTS its
        // creation would lock the table against writes until the schema's
        // commit, and a station starting while others post would deadlock
        // with them.
        if (present.contains(wanted.at(i), Qt::CaseInsensitive))
            continue;
        const IndexDef &ix = t.indexes.at(i);
        QString sql = QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2%3 ON %4 (%5)")
                          .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), schema, wanted.at(i), t.name,
                               ix.keys(*m_dialect).join(QStringLiteral(", ")));
        if (!ix.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + ix.where;
        const SqlResult r = exec(sql);
        if (!r)
            return fail(r);
    }
    // A derived table whose triggers are not all there may have missed
    // changes (or is new): the triggers are made and its rows written afresh.
    const QList<RowTrigger> triggers = t.triggers ? t.triggers(*m_dialect) : QList<RowTrigger>{};
    const bool complete = std::all_of(triggers.begin(), triggers.end(), [&](const RowTrigger &trigger) {
        return storedSchema.triggers.contains(trigger.name.toLower());
    });
    if (complete)
        return true;
    for (const RowTrigger &trigger : triggers)
        for (const QString &stmt : m_dialect->rowTrigger(trigger))
            if (const SqlResult r = exec(stmt); !r)
                return fail(r);
    if (!t.fill.isEmpty()) {
        if (const SqlResult r = exec(QStringLiteral("DELETE FROM %1").arg(t.name)); !r)
            return fail(r);
        if (const SqlResult r = exec(t.fill); !r)
            return fail(r);
    }
    return true;
}

bool ShopDb::ensureRegisteredTable(const QString &name, QString *error)
{
    const TableDef *t = Schema::table(name);
    if (!t || !m_dialect) {
        if (error)
            *error = QStringLiteral("資料表〔%1〕不在程式的資料表定義中,請把這個訊息告訴技術人員.").arg(name);
        return false;
    }
    StoredSchema stored;
    if (!readStoredSchema(QString(), &stored, error))
        return false;
    return ensureTable(*t, connection().tables(QSql::Tables), stored, error);
}

bool ShopDb::ensureSchema(QString *error)
{
    if (!m_dialect) {
        if (error)
            *error = kNotOpen;
        return false;
    }
    const QString run = QStringLiteral("schema");
    std::unique_ptr<QLockFile> file;
    if (m_dialect->runLockQuery().isEmpty()) {
        // Without a folder to write in the schema is made unguarded, as before.
        if (!m_config.sqliteFile.isEmpty() && m_config.sqliteFile != QLatin1String(":memory:")) {
            file = std::make_unique<QLockFile>(m_config.sqliteFile + QStringLiteral(".schema.lock"));
            file->setStaleLockTime(0);
            if (!file->lock())
                file.reset();
        }
    } else {
        // Waited for without a time-out: the other station is making the tables.
        for (;;) {
            QString why;
            const QVariant got = scalar(m_dialect->runLockQuery(), {run}, &why);
            if (!why.isEmpty()) {
                if (error)
                    *error = why;
                return false;
            }
            if (got.toBool())
                break;
            QThread::msleep(100);
        }
    }
    const bool made = ensureSchemaLocked(error);
    if (!m_dialect->runUnlockQuery().isEmpty())
        (void)exec(m_dialect->runUnlockQuery(), {run});
    return made;
}

bool ShopDb::ensureSchemaLocked(QString *error)
{
    // A database made by an earlier build first gets the changes that adding
    // what is missing cannot make, each step in a transaction of its own.
    if (!SchemaUpgrades::upgrade(*this, error))
        return false;
    // One transaction for every table: a failure leaves the database as it was,
    // and a new database is made in one write.
    auto failed = [&](const QString &where) {
        if (error)
            *error = where + QStringLiteral(": ") + m_lastError;
        return false;
    };
    if (!begin()) {
        rollback();
        return failed(QStringLiteral("begin"));
    }
    const QStringList existing = connection().tables(QSql::Tables);
    QString scratchError;
    const QStringList existingScratch = scratchTables(&scratchError);
    if (!scratchError.isEmpty()) {
        rollback();
        if (error)
            *error = scratchError;
        return false;
    }
    const bool scratchApart = !m_dialect->scratchSchema().isEmpty();
    StoredSchema stored, storedScratch;
    if (!readStoredSchema(QString(), &stored, error)
        || (scratchApart && !readStoredSchema(m_dialect->scratchSchema(), &storedScratch, error))) {
        rollback();
        return false;
    }
    for (const TableDef &t : Schema::tables()) {
        const bool apart = t.scratch && scratchApart;
        if (!ensureTable(t, apart ? existingScratch : existing, apart ? storedScratch : stored, error)) {
            rollback();
            return false;
        }
        // A scratch table an earlier build kept in the shop's own file moves
        // to the scratch file with its rows (a cart in progress), so the bare
        // name finds the one there.
        if (t.scratch && scratchApart && existing.contains(t.name, Qt::CaseInsensitive)
            && !moveToScratch(t.name)) {
            rollback();
            return failed(t.name);
        }
    }
    if (!commit())
        return failed(QStringLiteral("schema"));
    for (const TableDef &t : Schema::tables()) {
        if (!t.seed)
            continue;
        QString e;
        const QVariant count = scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name), {}, &e);
        if (!e.isEmpty()) {
            if (error)
                *error = t.name + QStringLiteral(": ") + e;
            return false;
        }
        if (count.toLongLong() > 0)
            continue;
        if (!begin()) {
            rollback();
            return failed(t.name);
        }
        const bool seeded = t.seed(*this);
        if (!seeded)
            markTransactionFailed();
        if (!commit())
            return failed(t.name);
    }
    return true;
}
