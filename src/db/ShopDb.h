#pragma once
// The station's one connection to the shop database. It stays open for the
// whole run (and reconnects when the server drops it); every recordset, execute
// call and transaction goes through it.

#include "db/Dialect.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>


// How a connection to the shop server finds a lost network (database.ini
// [network]; the defaults are the shop's, the tests that cut a real link run
// shorter ones). TCP keepalives after keepaliveIdleSeconds of silence, every
// keepaliveIntervalSeconds; data unacknowledged for userTimeoutMs, or
// keepalives unanswered that long, drop the connection. Both ends are set
// (the options of libpq, the server's settings for the session), so with the
// shop's bounds a station cut off by a power failure or a pulled cable has
// its session ended by the server in about 11 seconds when it was idle,
// within about a minute when an answer was still on its way (the server's
// resends, ever further apart, are where the limit is checked), and a
// statement waiting for a server cut off fails as soon. The station's own
// watch (db/StationLink) counts the server away once its question goes
// unanswered for silenceMs, and then cuts the work still out: it must find a
// cut before a connection gives up by itself (ownTimeoutAfterCutMs), or the
// work fails as a connection lost instead, and its reconnect waits out the
// connect time-out. So a posting is told within 15 s of a cut with the shop's
// bounds: the watch finds it within about 5 s, and a reconnect begun just
// before it waits the connect time-out of 10 s (io/DbSettings refuses bounds
// whose watch would come too late).
struct NetworkBounds {
    // The watch's question unanswered this long counts the server away.
    int silenceMs = 4000;
    // How long a connection to the shop server waits for it to answer (libpq's connect_timeout).
    int connectTimeoutSeconds = 10;
    // A reconnect on a thread that must not wait (the screen's, once the
    // station link runs: StationLink::mustNotWait) waits at most this long,
    // libpq's least: a cable pulled after the watch's last answer is not
    // known until its next question goes unanswered, and a reconnect in that
    // second holds the screen no longer than this.
    static constexpr int kMustNotWaitConnectSeconds = 2;
    int keepaliveIdleSeconds = 5;
    int keepaliveIntervalSeconds = 2;
    int keepaliveCount = 3;
    int userTimeoutMs = 10000;

    // The soonest after a cut that a connection gives up on the silent link
    // by itself: its own data unanswered for the user time-out, or, waiting
    // for an answer, the keepalive check at which the last word heard is the
    // user time-out old (the kernel then ignores the count). While the server
    // answers, a check goes every idle seconds, so the last answered one may
    // be that long before the cut; the checks after it come every interval.
    // 6 s with the shop's bounds.
    int ownTimeoutAfterCutMs() const;
};

struct DbConfig {
    Backend backend = Backend::SQLite;
    QString sqliteFile;      // SQLite: the database file
    QString host;            // PostgreSQL: server, database, login
    int port = 5432;
    QString database;
    QString user = QStringLiteral("tamrel");
    QString password;
    // PostgreSQL: TLS to the server (libpq's sslmode) and the root
    // certificate the server's is checked against (verify-ca, verify-full).
    QString sslmode = QStringLiteral("prefer");
    QString sslrootcert;
    // How long a connection waits for another connection's write lock on
    // SQLite before the statement fails as held by another.
    int busyTimeoutMs = 10000;
    // PostgreSQL: the name every connection of this run gives the server
    // (libpq's application_name), by which a station that takes over this
    // run's number ends the sessions it left (db/StationClaim).
    QString applicationName;
    // PostgreSQL: the numeric address host was found at off the screen's
    // thread, given to libpq beside host so it looks nothing up (host still
    // names the server for TLS). Empty in the settings: libpq looks host up.
    QString hostaddr;
    // PostgreSQL: how the connections find a lost network (above).
    NetworkBounds network;
};

// What a statement did. A failure carries the database's error text; callers
// report it and never follow it with a success message.
struct [[nodiscard]] SqlResult {
    bool ok = false;
    QString error;
    qint64 rowsAffected = 0;
    QVariant lastInsertId;   // the new row id, from Recordset::Update of an AddNew
    explicit operator bool() const { return ok; }
};

class ShopDb {
public:
    // The station's connection, or on a thread that holds a ThreadConnection, that one.
    static ShopDb &instance();

    // A connection of a worker thread's own (a Qt connection serves only the
    // thread that made it), opened with the station's settings. While it
    // lives, shopDb() on its thread is it, so the engines run there unchanged.
    class ThreadConnection {
    public:
        explicit ThreadConnection(const DbConfig &config);
        ~ThreadConnection();
        ThreadConnection(const ThreadConnection &) = delete;
        ThreadConnection &operator=(const ThreadConnection &) = delete;
        // Why the connection could not be made (empty when it was).
        const QString &error() const { return m_error; }

    private:
        ShopDb *m_db;
        ShopDb *m_before;
        QString m_error;
    };
    // A connection named name with these settings, not yet opened (the
    // station's own is one; tests open a second station's with it).
    static QSqlDatabase addConnection(const DbConfig &config, const QString &name);
    // The numeric address this connection reached the server at (empty on
    // SQLite, through a local socket, or while it is not open).
    QString serverAddress() const;
    // Gives a newly opened connection the station's session settings
    // (Dialect::sessionStatements: the config's keepalives and time-outs on
    // the server's end, the lock wait): every connection of a station opens
    // through it, the station's own, a job's and the heartbeat's.
    static void startSession(const QSqlDatabase &db, const Dialect &dialect, const DbConfig &config);

    bool open(const DbConfig &config, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_dialect != nullptr; }
    const DbConfig &config() const { return m_config; }
    const Dialect &dialect() const { return *m_dialect; }
    Backend backend() const { return m_dialect->backend(); }

    // The live connection, reopened when it was lost.
    QSqlDatabase connection();

    // Runs one statement with bound parameters ("?" markers). Rows it returns
    // are discarded; use a Recordset to read.
    SqlResult exec(const QString &sql, const QVariantList &params = {});
    // Runs a query and returns the first column of its first row (null when none).
    QVariant scalar(const QString &sql, const QVariantList &params = {}, QString *error = nullptr);

    // Creates every missing table, column, index and seed row of the schema.
    // Stations that start together make it one after the other (a run lock
    // on the server, a lock file beside an SQLite database), so a second
    // finds the first one's tables instead of making them again.
    bool ensureSchema(QString *error = nullptr);
    // Creates one registered table when the database lacks it (with its
    // columns and indexes), for an upgrade step that fills a table this
    // build added; inside the caller's transaction.
    bool ensureRegisteredTable(const QString &name, QString *error = nullptr);

    // Holds a claim (Dialect::claimQuery) for as long as this connection and
    // those it reconnects with live: false when another connection holds it
    // (*heldElsewhere set) or the query failed (error). Nothing to take on
    // SQLite (true).
    bool claim(const QString &name, bool *heldElsewhere, QString *error = nullptr);
    // Takes the held claims again (a reconnect, or a run that released the
    // session's locks); one another connection took meanwhile is logged.
    void renewClaims();

    // Transaction bookkeeping used by Transaction. noSyncWait: the commit
    // need not wait for the disk (Dialect::noSyncWait); mayWrite: it begins
    // as the writer (Dialect::beginStatement), a transaction that only
    // reads with false; a nested begin joins the outer transaction as it
    // is. When the begin fails (on SQLite: another connection held the
    // write lock past the wait), no statement runs until the transaction
    // ends: each fails with the begin's reason, so nothing of it lands.
    bool begin(bool noSyncWait = false, bool mayWrite = true);
    bool commit();
    bool rollback();
    int transactionDepth() const { return m_txDepth; }
    // After a failed commit: the commit was sent and the connection was lost
    // before the server answered, so it may have landed.
    bool lastCommitUnknown() const { return m_commitUnknown; }
    // Savepoints inside the open transaction, used by Savepoint: the name of
    // a new one (empty when it could not be made); undoing one puts the
    // transaction's failed mark back as it was when the savepoint was made.
    QString savepoint();
    bool releaseSavepoint(const QString &name);
    bool rollbackToSavepoint(const QString &name, bool failedBefore);
    bool transactionFailed() const { return m_txFailed; }
    // A commit whose answer never came (the connection went under it after
    // the commit was sent): it may have landed. Its failure says so
    // (kCommitInDoubt), and settleDoubt() asks the server on this connection
    // once it answers again: Landed or NotLanded (the doubt then goes), or
    // Unknown while the server cannot say yet. None: no doubt.
    enum class Doubt { None, Landed, NotLanded, Unknown };
    bool commitInDoubt() const { return m_doubtfulTransaction.isValid(); }
    Doubt settleDoubt();
    static inline const QString kCommitInDoubt = QStringLiteral(
        "與商店資料庫的連線在存檔的那一刻中斷,這次可能已經存檔,也可能沒有;連線恢復後再做一次,會先查明上一次是否已存檔,不會重複存檔.");
    void markTransactionFailed() { if (m_txDepth > 0) m_txFailed = true; }

    // Runs sql on *q as runQuery does, on the shop's connection. On
    // PostgreSQL a statement with parameters runs through a statement
    // prepared once per connection and kept (up to kKeptStatements, then all
    // are dropped and prepared again as used): one round trip a run instead
    // of three (prepare, execute, deallocate); the values go as the prepared
    // statement's parameters. q is then pointed at the kept statement, whose
    // rows (or error) the caller reads before it runs another.
    bool run(QSqlQuery *&q, const QString &sql, const QVariantList &params);
    static constexpr std::size_t kKeptStatements = 300;

    // Cuts short, from any thread, the statement this connection runs and
    // any long one it starts after (Dialect::statementCancel): a stopped
    // job's. Only a job's connection (ThreadConnection) is cut short; on any
    // other this does nothing.
    void cancelStatements();
    // From the job's own thread: a stop cuts short a statement that writes
    // too. For a job each of whose statements is a transaction of its own,
    // rolled back whole when it fails (the query tool's typed statement):
    // on SQLite the write is then undone at once instead of holding the
    // write lock to its end.
    void cancelCutsWrites();

    // After a failed statement: when the server dropped the connection, opens
    // a new one and says so (the caller then runs its statement once more).
    bool reviveIfDropped();

    // Cuts, from any thread, the connection of every station connection with
    // a statement, a row read, a commit or a rollback out on the network
    // now, but except's (the station link's watch, once it finds the server
    // away): the wait for the answer ends at once with the connection lost,
    // in the away sentence, instead of after the connection's own time-out
    // (NetworkBounds: about 11 s with the shop's bounds). An idle connection is left as it is; its next statement
    // is refused at once while the server is away. Returns how many were cut.
    static int cutHeldStatements(const ShopDb *except);
    // Marks this connection's work out on the network while it lives
    // (statements, a recordset's read, a forward walk, a commit or rollback).
    class Out {
    public:
        explicit Out(ShopDb &db) : m_db(db) { ++m_db.m_out; }
        ~Out() { --m_db.m_out; }
        Out(const Out &) = delete;
        Out &operator=(const Out &) = delete;

    private:
        ShopDb &m_db;
    };

    // Why the server refused this connection's last attempt to connect (a
    // login, a limit, a pg_hba.conf line, TLS: its sentence), or empty when
    // it is connected, or the server was merely away or down (no refusal).
    QString refusal() const;
    // The same for a connection with these settings refused for cause (empty
    // when the cause is no refusal).
    static QString refusalText(ConnectFailure cause, const DbConfig &config, const QString &driverText);

    QString lastError() const { return m_lastError; }
    // Why a statement on q failed. When the connection itself is gone the
    // driver says nothing useful (often nothing at all): the reason the
    // reconnect failed is given instead, so no failure reaches a caller
    // without its reason.
    QString failureText(const QSqlQuery &q) const;
    QString failureText(const QString &driverText) const;  // the same from the driver's words
    // A SQLite failure by its result code (the driver's native code; its
    // extended codes carry the primary one in the low byte): a full disk, a
    // disk or file that failed to read or write, a file that is read-only,
    // damaged or cannot be opened; the driver's words on the detail line.
    // Empty for any other code (a statement's own error: its words as they are).
    static QString sqliteFailureText(const QString &code, const QString &driverText);
    // A statement that named a table or column the database lacks
    // (Dialect::schemaGap), in one sentence; the driver's words, which name
    // it, on the detail line. Empty for SchemaGap::None.
    static QString schemaGapText(SchemaGap gap, const QString &driverText);
    // Why a connection could not be made (or was cut), in one sentence of
    // what to check for the cause (Dialect::connectFailure, from the
    // server's SQLSTATE and how far the connection came, never from the
    // driver's words) and the settings tried; the driver's own words only on
    // a detail line after it.
    // reading: the connection went under a read, so nothing was being saved
    // (the sentence says nothing was read instead).
    static QString connectFailureText(ConnectFailure cause, const DbConfig &config, const QString &driverText,
                                      bool reading = false);
    // The same for a connection with these settings that just failed: its cause found anew.
    static QString connectFailureText(const DbConfig &config, const QString &driverText);
    // Whether a failure's text is one of a connection that could not be
    // made or was lost (connectFailureText's, the away sentence's, a commit
    // in doubt): the cause is the server or the network, not the work's own
    // tables, and a heading should not say otherwise.
    static bool isConnectionFailure(const QString &text);
    // "\n(詳細: ...)", or empty for no text.
    static QString detailLine(const QString &driverText);
    // Why a posting did not land when another connection held the shop's
    // database for longer than this one waits (failureText gives it for the
    // driver's words).
    // A statement asked of a station whose database is not open (it failed
    // to open, or the program is ending).
    static inline const QString kNotOpen =
        QStringLiteral("商店資料庫沒有開啟,這次沒有讀取或存入任何資料;請重新啟動程式,若仍如此請把這個訊息告訴技術人員.");
    static inline const QString kHeldByAnother =
        QStringLiteral("商店資料庫正忙於另一項工作,請稍候再試一次");
    void noteError(const QString &where, const QString &error);

    ~ShopDb();

private:
    ShopDb() = default;
    explicit ShopDb(const QString &connectionName) : m_connectionName(connectionName) {}
    static ShopDb *&threadOwn();
    // A deliberate open (open(), a thread's own connection) opens at once; a
    // reconnect of a connection that was lost, on the screen's thread, only
    // once the station link has heard the server's PC (answersQuickly).
    enum class Opening { Open, Reconnect };
    bool connect(QString *error, Opening opening);
    static void setConnectOptions(QSqlDatabase &db, const DbConfig &config);
    // The columns and indexes the database holds, by table (names folded to
    // lower case, as PostgreSQL stores unquoted Latin letters), read at once.
    struct StoredSchema {
        QHash<QString, QSet<QString>> columns;
        QHash<QString, QStringList> indexes;
        QSet<QString> triggers;  // of the shop's own tables, names folded
    };
    bool readStoredSchema(const QString &schema, StoredSchema *stored, QString *error);
    bool ensureTable(const TableDef &t, const QStringList &existing, const StoredSchema &stored, QString *error);
    QStringList scratchTables(QString *error);
    bool moveToScratch(const QString &table);
    bool ensureScratchTables(QString *error);

    DbConfig m_config;
    std::unique_ptr<Dialect> m_dialect;
    QStringList m_claims;
    bool ensureSchemaLocked(QString *error);
    QString m_connectionName = QStringLiteral("shop");
    int m_txDepth = 0;
    int m_savepoints = 0;   // numbers the savepoints of a transaction
    bool m_txFailed = false;
    bool m_commitUnknown = false;
    bool m_txNoSyncWait = false;  // the open transaction's commit does not wait for the disk
    bool m_txMayWrite = false;    // the open transaction began as the writer
    QString m_beginFailed;        // why the open transaction could not begin; empty when it did
    void ended();                 // after the outermost commit or rollback
    void endNoSyncWait();
    QString m_lastError;
    QString m_connectError;   // why the last connect failed; empty once connected
    // The last statement was not sent: the server was away (db/StationLink).
    bool m_away = false;
    // Why the last write was not sent: one of the station's own connections
    // is refused (StationLink::refusedText); empty when it was.
    QString m_refusedWrite;
    bool refuseWrite();
    QVariant m_doubtfulTransaction;  // the id of a commit in doubt
    QVariant m_txId;                 // the open writer's transaction id (PostgreSQL)
    QString awayFailure() const;
    // Counts work about to go to the server (ScreenSends) when the screen's thread sends it.
    void noteSent(const QString &what) const;
    ConnectFailure m_connectCause = ConnectFailure::Other;
    // Why the open connection was lost under a statement (its SQLSTATE, and
    // whether the server answers a new connection), found once per loss.
    ConnectFailure lostCause(const QString &sqlState) const;
    mutable std::optional<ConnectFailure> m_lostCause;
    // The last statement sent only read (outside a transaction that writes):
    // a connection lost under it lost no save.
    bool m_reading = false;
    // The station itself cut this connection's wait (cutHeldStatements): the
    // driver's words then read as a server that crashed, so the detail line
    // says what happened instead. Cleared by a new connection.
    std::atomic<bool> m_cutHere{false};
    // The failure of a connection lost under the work: its cause's sentence
    // and the detail line (the driver's words, or the station's own cut).
    QString lostText(ConnectFailure cause, const QString &driverText) const;
    QString lostDetail(const QString &driverText) const;
    // After the connection went under the work: whether a takeover of the
    // station's number ended it (StationClaim::lostNow).
    bool takenOver() const;
    bool runKept(QSqlQuery *&q, const QString &sql, const QVariantList &params);
    // run's statements by their text, and the last one that failed (its
    // error still to be read). Emptied by close(), which the program calls
    // before main returns; the holder itself is never deleted, so a station
    // object outliving Qt's connections asks no missing connection to
    // deallocate a statement.
    struct KeptStatements {
        std::unordered_map<QString, std::unique_ptr<QSqlQuery>> bySql;
        std::unique_ptr<QSqlQuery> failed;
    };
    KeptStatements *m_kept = new KeptStatements;
    // A job's connection: what cuts its statements short, made anew with
    // every connection and dropped before it closes.
    struct Cancelling;
    Cancelling *m_cancelling = nullptr;
    // How the connection waits for another's write lock; made with every
    // connection and dropped before it closes.
    std::unique_ptr<Dialect::WriterWait> m_writerWait;
    void armCancel(const QSqlDatabase &db);
    void disarmCancel();
    void dropHandleHooks();
    // What cutHeldStatements cuts: work out (Out) and the connection's cut,
    // made with every connection and dropped (under the cut list's lock)
    // before the connection closes, so the socket it shuts is still its own.
    std::atomic<int> m_out{0};
    std::unique_ptr<Dialect::ConnectionCut> m_cut;
    void listForCuts(const QSqlDatabase &db);
    void unlistForCuts();
};

inline ShopDb &shopDb() { return ShopDb::instance(); }

// Runs sql on q: prepared with bound values when there are parameters, as a
// plain statement otherwise (PostgreSQL prepares no DDL).
bool runQuery(QSqlQuery &q, const QString &sql, const QVariantList &params);

// What the screen's thread sent to the shop server while the station link
// runs (StationLink::mustNotWait): each statement, begin, commit, rollback
// and (re)connect, any of which could wait on the network there. None is
// meant to: tests read the count over a cut and over their keys, and with
// TAMREL_SCREEN_SENDS_FATAL=1 (a test build's switch) the first one ends the
// program at once, naming it. A statement refused at once (the server away,
// the number lost) sent nothing and is not counted; neither is a local
// SQLite file.
namespace ScreenSends {
qint64 count();
// What the sends from the from-th on were (of the latest kKept).
QStringList since(qint64 from);
constexpr int kKept = 200;
}  // namespace ScreenSends

// Hears every statement runQuery runs, with its bound values and the time it
// took; the benchmark finds the slow statements of an engine call with it.
// An empty function (the default) turns it off.
using StatementObserver = std::function<void(const QString &sql, const QVariantList &params, qint64 nanoseconds)>;
void setStatementObserver(StatementObserver observer);
