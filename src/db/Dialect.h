#pragma once
// Everything that differs between the two backends of the shop database lives
// here: column types, the row id and identity columns, and the T-SQL functions
// the program's queries use. Queries elsewhere are written once and ask the
// dialect for the backend-specific fragment.

#include "db/Schema.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QSqlDatabase;
class ShopDb;
struct DbConfig;

// Why a connection to the shop database could not be made or was lost, as
// the server's SQLSTATE and the stage the connection reached tell it (never
// the driver's words, which the server and libpq may write in any language).
enum class ConnectFailure {
    Unreachable,     // nothing answered at the address and port in time: the network, or the server PC is off
    ServerDown,      // the server PC answered, but no database service listens on the port (refused)
    Refused,         // the server's pg_hba.conf has no line for this PC, login and database (28000)
    NoRole,          // no login role of that name on the server (28000, raised where the session's role is looked up)
    Tls,             // the encrypted connection could not be made or its certificate not checked
    Password,        // the login's password was refused (28P01)
    NoDatabase,      // no database of that name on the server (3D000)
    ServerStarting,  // the server is starting or stopping (57P03)
    TooMany,         // the server takes no more connections (53300: max_connections or the role's limit)
    CutOff,          // the server stopped or restarted during a statement (57P02, 57P03, a connection closed)
    SessionEnded,    // the server ended this session while the server itself stays up (57P01)
    LostInWork,      // the network stopped answering during a statement (timed out, no route)
    Other,
};

enum class Backend { SQLite, PostgreSQL };

// A statement that names what the shop database does not hold: a table, or a
// column of a table (the database made or upgraded by another version of the
// program, or damaged by hand).
enum class SchemaGap { None, Table, Column };

class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(Backend backend);

    virtual Backend backend() const = 0;
    virtual QString driverName() const = 0;
    // Why a connection with these settings fails: a connection of its own
    // tried again, watched stage by stage, the server's SQLSTATE read from
    // its error (Other for an embedded database, or when it connects). Asked
    // no longer than the settings' connect time-out, at most 6 s.
    virtual ConnectFailure connectFailure(const DbConfig &config) const = 0;
    // Whether the server's PC answers at all within ms: a plain TCP connect
    // to the settings' address, taken or refused (true for an embedded
    // database, or a server reached through a local socket). A numeric
    // address, as the shop's settings give it, is looked up without the network.
    // *address (when given) is the numeric address that answered.
    virtual bool answersWithin(const DbConfig &config, int ms, QString *address) const = 0;
    // The numeric address an open connection reached the server at (empty
    // for an embedded database, a local socket or a connection not open).
    virtual QString serverAddress(const QSqlDatabase &db) const
    {
        (void)db;
        return {};
    }
    // Whether these settings reach the server over the network (false for an
    // embedded database, or a server reached through a local socket).
    static bool overNetwork(const DbConfig &config);
    // Whether the connection itself is gone (a statement failed because the
    // server closed it), however the driver words it.
    virtual bool connectionLost(const QSqlDatabase &db) const = 0;
    // The cause a SQLSTATE names, Other for a code of no connection failure.
    // The place the server raised it (its verbose error's source function,
    // a name of the server's code, not words) tells a missing role from a
    // pg_hba.conf refusal, which share 28000.
    static ConnectFailure failureOfSqlState(const QString &sqlState, const QString &raisedIn = {});
    // Statements run on every new connection before anything else (with
    // the config's network bounds on the server's end).
    virtual QStringList sessionStatements(const DbConfig &config) const = 0;
    // A read that walks a whole table once, front to back (a list streamed
    // off the screen's thread), keeps no page it has read: the statement
    // that shrinks the connection's page cache for it (scanning) and the one
    // that sets it back; empty where the server keeps the cache (PostgreSQL).
    virtual QString wholeScanCacheStatement(bool scanning) const
    {
        (void)scanning;
        return {};
    }
    // How long a statement waits for a lock another connection holds before
    // it fails (PostgreSQL; SQLite's writers wait on the file's busy time-out).
    static constexpr int kLockWaitSeconds = 15;
    // How long the server keeps a transaction whose station sends nothing
    // more (PostgreSQL: a link that stopped forwarding mid-posting) before it
    // ends the session, rolling the transaction back: no station's rows are
    // held longer by another that went silent.
    static constexpr int kIdleInTransactionSeconds = 10;

    // Where the station's scratch tables live (Schema's per-station tables:
    // the cart, the cumulative due dates, the return snapshot): a station's
    // unfinished work, which outlives a crash of the server (a cart shown is
    // a cart the confirm posts). SQLite keeps them in a database file of
    // their own beside the shop's (the shop file's name + ".scratch"),
    // attached to every connection as "scratch" with synchronous=OFF (a
    // crash of the program keeps them; only a crash of the machine may tear
    // the file, which is then rebuilt empty); queries name the tables bare,
    // and SQLite finds them there. PostgreSQL keeps them with the rest, as
    // logged tables (scratchSchema empty).
    // The prefix a scratch table's or index's name takes in DDL ("scratch.").
    virtual QString scratchSchema() const = 0;
    // Attaches the scratch database to a newly opened connection; fresh is
    // set when it was made anew (its tables are then to be made).
    virtual bool attachScratch(QSqlDatabase &db, const QString &shopFile, bool *fresh, QString *error) const = 0;
    // The names of the tables in the scratch database (none on PostgreSQL).
    virtual QString scratchTableNamesQuery() const = 0;
    // Makes the listed scratch tables that an earlier build made UNLOGGED
    // (PostgreSQL, whose crash recovery empties such tables) logged tables;
    // false with the reason. SQLite has nothing to change.
    virtual bool makeScratchTablesLogged(ShopDb &db, const QStringList &tables, QString *error) const = 0;

    // DDL
    virtual QString columnType(ColType type) const = 0;
    virtual QString rowIdColumnDdl() const = 0;
    QString columnDdl(const Column &c) const;
    virtual QStringList identitySupport(const QString &table, const QString &column) const = 0;
    // A query for the names of the indexes on the table bound as its one
    // parameter (the table's name as the database stores it); schema: the
    // scratchSchema() prefix for a scratch table.
    virtual QString indexNamesQuery(const QString &schema = QString()) const = 0;
    // The same for every table at once, read once when the schema is made
    // sure of (one statement instead of two a table: on a shop server each
    // is a round trip): rows of (table, column) of every table, and of
    // (table, index) of every index, in the scratchSchema() named by schema
    // or in the shop's own; names as the database stores them.
    virtual QString schemaColumnsQuery(const QString &schema = QString()) const = 0;
    virtual QString schemaIndexesQuery(const QString &schema = QString()) const = 0;
    // The names of the triggers on the shop's own tables, one a row.
    virtual QString schemaTriggersQuery() const = 0;
    // The statements that make a row trigger, or replace it: SQLite's is
    // made when missing; PostgreSQL's is a function of the trigger's name
    // and the trigger that calls it.
    virtual QStringList rowTrigger(const RowTrigger &t) const = 0;
    // "a and b differ", a null differing from any value and not from a null.
    virtual QString differs(const QString &a, const QString &b) const = 0;
    QString literal(const QVariant &v) const;
    // Which columns a change to money converts: those holding numbers with
    // decimals (REAL) only, whole ones taken as converted already; or any
    // number, a whole column holding whole units (元, volumes) as well.
    enum class MoneyFrom { Decimals, AnyNumber };
    // Turns the listed columns of a table into money columns of whole
    // hundredths, each value rounded by the shop's rule (hundredthsOf);
    // columns absent, or whole under MoneyFrom::Decimals, are left alone.
    // Every row keeps its values and row id, the table its indexes. Runs in
    // the caller's transaction; false with the reason.
    virtual bool changeToMoney(ShopDb &db, const QString &table, const QStringList &columns, MoneyFrom from,
                               QString *error) const = 0;
    // Turns the listed text columns of a table into whole-number columns: a
    // text holding a number keeps it (a fraction rounded), any other text
    // becomes null; columns absent or whole already are left alone. Rows keep
    // their row ids, the table its indexes; the caller's transaction.
    virtual bool changeToWhole(ShopDb &db, const QString &table, const QStringList &columns,
                               QString *error) const = 0;
    // A number with decimals as whole hundredths, an exact half to the even
    // neighbour (Money::divide's rule, in SQL).
    QString hundredthsOf(const QString &expr) const;

    // ISNUMERIC(expr) = 1 for whole numbers, as the program uses it.
    virtual QString isNumeric(const QString &expr) const = 0;
    // CAST(expr AS integer) that reads a non-number as 0 on both backends.
    virtual QString castInt(const QString &expr) const = 0;
    // The whole part of a number, toward zero, as an integer.
    virtual QString truncated(const QString &expr) const = 0;
    // The whole days from one stored date ("yyyy-MM-dd") to another, as an
    // integer (negative when `to` is earlier); null when `from` is a text
    // that is no date.
    virtual QString daysBetween(const QString &from, const QString &to) const = 0;
    // TOP n: appended at the end of a SELECT.
    QString limit(qint64 n) const { return QStringLiteral(" LIMIT %1").arg(n); }
    // An order key of text by its characters' code points, whatever the
    // server database's collation: SQLite's own order (bytes of UTF-8);
    // PostgreSQL's "C" collation.
    QString codePointOrder(const QString &expr) const
    {
        return backend() == Backend::PostgreSQL ? expr + QStringLiteral(" COLLATE \"C\"") : expr;
    }
    // Case-insensitive LIKE for the program's searches.
    virtual QString likeInsensitive(const QString &expr, const QString &pattern) const = 0;
    // The same with a backslash as the escape character, for a pattern built with
    // likeLiteral, so a "%" or "_" a user typed matches only itself.
    QString likeInsensitiveEscaped(const QString &expr, const QString &pattern) const
    {
        return likeInsensitive(expr, pattern) + QStringLiteral(" ESCAPE '\\'");
    }
    static QString likeLiteral(const QString &text);
    // The last n characters of a text, letters folded as the backend's plain
    // LIKE folds them (SQLite: ASCII letters to lower case; PostgreSQL: none):
    // `x LIKE '%' || k` with k of n characters reads as
    // `likeSuffix(x, n) = likeFolded(k)`, which an index on likeSuffix(x, n) serves.
    virtual QString likeFolded(const QString &expr) const = 0;
    virtual QString lastCharacters(const QString &expr, int n) const = 0;
    QString likeSuffix(const QString &expr, int n) const { return likeFolded(lastCharacters(expr, n)); }
    // The statement that begins a transaction. One that may write begins as
    // the writer on SQLite (BEGIN IMMEDIATE): SQLite has one writer at a
    // time, and a transaction that has read and then writes after another
    // connection committed is refused at once, never made to wait; begun as
    // the writer it waits its turn before its first read, and what it reads
    // no other writer changes until its commit. A transaction that only
    // reads begins plainly (a reader never waits on the writer). PostgreSQL
    // begins both the same way and locks the rows a writer reads (forUpdate).
    virtual QString beginStatement(bool mayWrite) const = 0;
    // The clause ending a SELECT of rows read in order to change them, kept
    // from other writers until the commit (SQLite's writer holds the whole
    // file already).
    virtual QString forUpdate() const = 0;
    // Whether the driver's words say that another connection held the
    // database's write lock for longer than this one waits for it (SQLite's
    // "database is locked").
    virtual bool heldByAnother(const QString &driverText) const = 0;
    // Whether a statement failed for a table or column the database lacks, by
    // the error's code: PostgreSQL's SQLSTATE (42P01, 42703); SQLite gives
    // every such failure its generic code 1, told apart only by its engine's
    // own fixed, untranslated words ("no such table: ", "no such column: ").
    virtual SchemaGap schemaGap(const QString &code, const QString &driverText) const = 0;
    // How a connection waits for the write lock another connection holds:
    // it tries again every millisecond up to timeoutMs (SQLite's own wait
    // sleeps up to 100 ms between tries, and a job that commits a book every
    // few milliseconds would hold the lock at nearly every try). A job's
    // connection, between two of its transactions, lets a connection of
    // this program that is waiting go first (letWaitingIn), so the counter
    // waits for one of the job's short transactions, not for its whole run.
    // Made on the connection's own thread while it is open, dropped before
    // it closes; none where the server queues the waiting writers itself.
    class WriterWait {
    public:
        virtual ~WriterWait() = default;
        virtual void letWaitingIn() = 0;
    };
    virtual std::unique_ptr<WriterWait> writerWait(const QSqlDatabase &db, int timeoutMs) const = 0;
    // A statement to run first in a transaction whose reads must all see the
    // shop as of one moment: another connection's commit landing meanwhile is
    // in every one of them or in none. SQLite's reader keeps the snapshot of
    // its first read until it ends; PostgreSQL takes one per statement
    // unless told.
    virtual QString oneSnapshotFirst() const = 0;
    // A claim held by one connection at a time until it closes (a station
    // number in use): a query of one parameter, the claim's name, answering
    // true when this connection now holds it and false when another does.
    // PostgreSQL takes a session-level advisory lock; empty on SQLite, whose
    // stations share one PC and claim with a lock file beside the database.
    virtual QString claimQuery() const = 0;
    // The open transaction's id (asked as a writer's transaction begins), and
    // what became of a transaction by that id ("committed", "aborted", "in
    // progress"): a commit whose answer the network lost is asked after.
    // Empty on SQLite, whose commits are local.
    virtual QString transactionIdQuery() const = 0;
    virtual QString transactionOutcomeQuery() const = 0;
    // A lock for a run that one connection at a time may do (the schema
    // made or upgraded), the run's name its one parameter: a query answering
    // true when taken and false while another connection holds it (the
    // caller tries again), and the statement that gives it back. Empty on
    // SQLite (a lock file beside the database).
    virtual QString runLockQuery() const = 0;
    virtual QString runUnlockQuery() const = 0;

    // The database's clock in whole seconds (Unix time): the server's, or
    // this PC's for an embedded database.
    virtual QString serverSecondsNow() const = 0;
    // A query of one parameter, an application name, that ends every other
    // session of the server connected under it (their transactions rolled
    // back, their locks released); empty where there are no sessions to end.
    virtual QString endSessionsQuery() const = 0;

    // The query of the database server's own date as "yyyy-MM-dd"; empty for
    // an embedded database, a file on this PC, whose date is the PC's.
    virtual QString serverDateQuery() const = 0;
    // INSERT ... ON CONFLICT (keys) DO UPDATE: needs a unique index on keys.
    QString upsert(const QString &table, const QStringList &keys, const QStringList &columns) const;
    // An UPDATE and, when it changed no row, an INSERT ... SELECT of one row
    // (its SELECT with no WHERE), as one statement that returns the rows the
    // update changed; its parameters are the update's, then the insert's.
    // Empty where the backend has no such statement: the caller runs the
    // two one after the other in one transaction. PostgreSQL writes it with
    // data-modifying WITH queries, saving the second round trip. noSyncWait:
    // the statement runs outside any transaction, as one of its own whose
    // commit need not wait for the disk (as in noSyncWait's transaction),
    // without the round trips of a begin, a setting and a commit.
    virtual QString updateElseInsert(const QString &update, const QString &insertSelect, bool noSyncWait) const = 0;
    // Whether a WITH query may hold UPDATE, INSERT and DELETE parts, so that
    // a posting of several writes goes to the server as one statement (one
    // round trip, one transaction of its own). PostgreSQL does; SQLite's WITH
    // reads only, and its statements cost no trip to a server.
    virtual bool writesInWith() const = 0;
    // Whether each statement is a trip to a server and back, so that reads
    // that belong together cost less as one statement. PostgreSQL's are;
    // SQLite's are calls inside this program, where one wide statement costs
    // more than the narrow ones it stands for.
    virtual bool statementsAreRoundTrips() const = 0;

    // A transaction whose commit need not wait for the disk
    // (Transaction::NoSyncWait), for records nobody is counted by: what runs
    // on the connection just before it begins, right after it begins, and
    // after it ends (committed or not). Such a commit is in order with every
    // other and is never half applied; a crash of the machine before the
    // next synced commit may lose it. SQLite commits it to its write-ahead
    // log without syncing (the next synced commit syncs the log, it with
    // it; its sync level may only change outside a transaction); PostgreSQL
    // does not wait for its log to be flushed (set for the one transaction).
    struct NoSyncWait {
        QStringList before, inside, after;
    };
    virtual NoSyncWait noSyncWait() const = 0;

    // A transaction that cannot write data (the query tool's unquestioned
    // statement): what runs before it begins, right after, and after it ends.
    // SQLite refuses every write on the connection while query_only is on;
    // PostgreSQL refuses writes, setval() and nextval() among them, in a
    // READ ONLY transaction, and after it sets the session's settings
    // (sessionStatements of the connection's config) again.
    struct ReadOnly {
        QStringList before, inside, after;
    };
    virtual ReadOnly readOnly(const DbConfig &config) const = 0;
    // A typed text prepared as one statement, refused when it holds a second
    // (behind a quote or a comment alike): the statement to run in its place,
    // one to run once the transaction has ended (empty when none), or the
    // reason it was refused. SQLite's driver compiles one statement and
    // refuses any text after it; PostgreSQL's driver would send the text as a
    // script, so it is prepared by the server as a named statement, which
    // the server refuses to hold more than one statement in.
    // cut > 0: on PostgreSQL the statement run in its place hands every value
    // of variable length (text, bytes, any other as its text) cut by the
    // server to at most cut characters (bytes for binary), so a huge value
    // never travels whole; SQLite's rows are cut as they are read
    // (SqliteRows). A statement that cannot be wrapped runs as typed.
    struct OneStatement {
        QString run, release, error;
    };
    virtual OneStatement prepareOne(ShopDb &db, const QString &sql, qsizetype cut = 0) const = 0;
    // Whether a typed text is one statement that cannot write (SQLite asks
    // the compiled statement), so that it may run in a transaction that
    // reads: on SQLite a writer's transaction would hold the write lock,
    // and every other station's posting, for as long as it runs. False when
    // not known (PostgreSQL, whose transactions lock nothing at their start).
    virtual bool readsOnly(ShopDb &db, const QString &sql) const = 0;

    // The statement a connection runs, cut short from another thread (a job
    // the operator stopped). Made on the connection's own thread while it is
    // open, and dropped before it closes; cancel() may be called on any
    // thread meanwhile. The statement cut short fails as on any error, and
    // the connection serves the next one as before. SQLite cuts a statement
    // short only while asked is set and no statement that writes is running
    // (SQLite would roll back the writer's transaction at once, and the
    // statements after it would each commit alone); a long statement
    // started while it is set is cut short too. PostgreSQL asks the server
    // to cancel the statement running when cancel() is called; one in a
    // transaction fails the transaction, which is then rolled back whole.
    // cancel(everything): a connection whose every statement is one
    // transaction of its own that a failure rolls back whole (the query
    // tool's) has a statement that writes cut short too; on SQLite
    // sqlite3_interrupt cuts short the statement running then, and the
    // progress check any long one after.
    class StatementCancel {
    public:
        virtual ~StatementCancel() = default;
        virtual void cancel(bool everything) = 0;
    };
    virtual std::unique_ptr<StatementCancel> statementCancel(const QSqlDatabase &db,
                                                             const std::atomic<bool> &asked) const = 0;

    // A server connection's socket, aborted and shut from any thread (what
    // was not yet sent is dropped, as at the kernel's own time-out): a wait for the
    // server's next answer (rows that stopped coming on a link that went
    // silent) ends at once as a connection lost, the statement failed, and
    // the connection is closed as a lost one is. Made on the connection's own
    // thread while it is open, kept no longer than the connection; a wait
    // that cannot be asked of the server (a cancel request would wait on the
    // same silent link) is ended this way. None on SQLite (no network).
    class ConnectionCut {
    public:
        virtual ~ConnectionCut() = default;
        virtual void cut() = 0;
    };
    virtual std::unique_ptr<ConnectionCut> connectionCut(const QSqlDatabase &db) const = 0;
};
