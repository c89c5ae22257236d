#include "FreshDatabases.h"
#include "PgConnection.h"
#include "TestShop.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <cstdlib>

// A PostgreSQL database that a test function leaves as it was made (the same
// tables, columns, indexes, rights, no statistics gathered, no other session
// on it) is handed to the next test function of the same program instead of
// being dropped: every table the test wrote in is emptied by TRUNCATE (a new
// empty file, as in a fresh copy), the rows the schema ships with are put back
// in their order and every sequence is set back to where it stood. Copying a
// database and dropping it (each a checkpoint) was most of the work the
// server did for the tests. A database that does not read as made, or that
// cannot be reset, is dropped as before; TAMREL_TEST_PG_FRESH=1 gives every
// test function a new copy.

namespace {

// The make-up of a database besides its rows, read cheaply: for each catalog
// the number of rows that describe the database's own objects (object ids
// from 16384 up; the built-in ones no test can change) and the newest
// transaction that wrote one. A test that adds, drops or changes a table,
// column, index, trigger, function, right, comment or sequence, or gathers
// statistics, changes at least one of them; a reset's own TRUNCATE does too,
// so the signature is read again after it.
const char *const kMakeUp = R"SQL(
SELECT concat_ws(' ',
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_class WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_attribute WHERE attrelid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_attrdef WHERE adrelid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_index WHERE indexrelid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_constraint WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_trigger WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_proc WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_type WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_namespace WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_rewrite WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_sequence),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_statistic WHERE starelid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_statistic_ext),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_policy),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_extension),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_default_acl),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_description WHERE objoid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_largeobject_metadata),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_inherits),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_enum),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_operator WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_cast WHERE oid >= 16384),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_event_trigger),
  (SELECT coalesce(datacl::text, '') || ':' || datallowconn::text || ':' || datconnlimit::text
   FROM pg_database WHERE datname = current_database()),
  (SELECT count(*) || ':' || max(xmin::text::bigint) FROM pg_db_role_setting
   WHERE setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database())))
)SQL";

// The tables that hold pages: every table a test inserted into (even a row
// taken out again or rolled back leaves its page) and the tables the schema
// fills.
const char *const kWrittenTables = R"SQL(
SELECT format('%I.%I', n.nspname, c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema')
  AND n.nspname NOT LIKE 'pg\_%' AND pg_relation_size(c.oid) > 0
ORDER BY 1
)SQL";

const char *const kSequences = R"SQL(
SELECT format('%I.%I', schemaname, sequencename), last_value::text, start_value::text FROM pg_sequences
WHERE schemaname NOT IN ('pg_catalog', 'information_schema') ORDER BY 1
)SQL";

struct Sequence {
    QString name;
    QString last; // empty: never used
    QString start;
    bool operator==(const Sequence &) const = default;
};

struct MadeState {
    QString makeUp;
    QList<QPair<QString, QVariant>> rows; // table, its rows as an array literal (null: none)
    QList<Sequence> sequences;
};

QMutex lock;
bool stateKnown = false;
bool stateUnusable = false;
MadeState madeState;
QStringList spare;
DbConfig server;
bool dropRegistered = false;

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool reuseWanted()
{
    return qEnvironmentVariable("TAMREL_TEST_PG_FRESH") != QStringLiteral("1");
}

QList<Sequence> readSequences(QSqlQuery &q)
{
    QList<Sequence> out;
    if (!q.exec(QString::fromUtf8(kSequences)))
        return {};
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).isNull() ? QString() : q.value(1).toString(), q.value(2).toString()});
    return out;
}

QStringList readWritten(QSqlQuery &q, bool *ok)
{
    QStringList out;
    *ok = q.exec(QString::fromUtf8(kWrittenTables));
    while (*ok && q.next())
        out << q.value(0).toString();
    return out;
}

QString readMakeUp(QSqlQuery &q)
{
    return q.exec(QString::fromUtf8(kMakeUp)) && q.next() ? q.value(0).toString() : QString();
}

// Runs work on a connection of its own to the test's database; false when
// the connection or the work failed.
template <typename Work>
bool onDatabase(const DbConfig &c, Work work)
{
    return onPgDatabase(c, c.database, QStringLiteral("tamrel-test-fresh"), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        return work(db, q);
    });
}

// TAMREL_TEST_PG_FRESH_LOG=1: a line on standard error for each database
// not handed on, and why.
bool logWanted()
{
    return qEnvironmentVariable("TAMREL_TEST_PG_FRESH_LOG") == QStringLiteral("1");
}

// What a fresh copy holds, read once from the first copy this program made.
bool readMadeState(QSqlDatabase &, QSqlQuery &q)
{
    MadeState state;
    state.makeUp = readMakeUp(q);
    bool ok = false;
    const QStringList filled = readWritten(q, &ok);
    if (state.makeUp.isEmpty() || !ok)
        return false;
    for (const QString &table : filled) {
        if (!q.exec(QStringLiteral("SELECT array_agg(t::text ORDER BY t.ctid)::text FROM %1 t").arg(table)) || !q.next())
            return false;
        state.rows.append({table, q.value(0)});
    }
    state.sequences = readSequences(q);
    if (!q.isActive())
        return false;
    madeState = state;
    return true;
}

bool noOtherSession(QSqlQuery &q)
{
    // A station's connection closed a moment ago may still be leaving.
    for (int i = 0; i < 50; ++i) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND pid <> pg_backend_pid()"))
            || !q.next())
            return false;
        if (q.value(0).toInt() == 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The signature each database kept here must show when it is given back.
QHash<QString, QString> signatures;

bool resetToMade(QSqlDatabase &db, QSqlQuery &q)
{
    const QString expected = signatures.value(db.databaseName(), madeState.makeUp);
    if (!noOtherSession(q))
        return false;
    if (const QString now = readMakeUp(q); now != expected) {
        if (logWanted())
            fprintf(stderr, "fresh databases: made %s\nnow %s\n", qPrintable(expected), qPrintable(now));
        return false;
    }
    if (!db.transaction())
        return false;
    auto failed = [&db] {
        db.rollback();
        return false;
    };
    if (!q.exec(QStringLiteral("SET LOCAL lock_timeout = '2s'")))
        return failed();
    bool ok = false;
    QStringList written = readWritten(q, &ok);
    if (!ok)
        return failed();
    for (const auto &[table, rows] : madeState.rows)
        if (!written.contains(table))
            written << table;
    if (!written.isEmpty() && !q.exec(QStringLiteral("TRUNCATE ") + written.join(QStringLiteral(", "))
                                      + QStringLiteral(" RESTART IDENTITY")))
        return failed();
    for (const auto &[table, rows] : madeState.rows) {
        if (rows.isNull())
            continue;
        if (!q.prepare(QStringLiteral("INSERT INTO %1 SELECT (u.r::%1).* FROM unnest(CAST(? AS text[])) "
                                      "WITH ORDINALITY AS u(r, n) ORDER BY u.n")
                           .arg(table)))
            return failed();
        q.addBindValue(rows);
        if (!q.exec())
            return failed();
    }
    const QList<Sequence> now = readSequences(q);
    if (now.size() != madeState.sequences.size())
        return failed();
    for (qsizetype i = 0; i < now.size(); ++i) {
        const Sequence &want = madeState.sequences.at(i);
        if (now.at(i) == want)
            continue;
        if (now.at(i).name != want.name
            || !q.prepare(QStringLiteral("SELECT setval(CAST(? AS regclass), CAST(? AS bigint), ?)")))
            return failed();
        q.addBindValue(want.name);
        q.addBindValue(want.last.isEmpty() ? want.start : want.last);
        q.addBindValue(!want.last.isEmpty());
        if (!q.exec())
            return failed();
    }
    if (!db.commit())
        return false;
    // The TRUNCATE gave the tables new files: what the next test must leave.
    const QString after = readMakeUp(q);
    if (after.isEmpty())
        return false;
    signatures.insert(db.databaseName(), after);
    return true;
}

} // namespace

QString FreshDatabases::take()
{
    if (!reuseWanted() || !onMainThread())
        return {};
    QMutexLocker guard(&lock);
    return spare.isEmpty() ? QString() : spare.takeLast();
}

void FreshDatabases::made(const DbConfig &c)
{
    if (!reuseWanted() || !onMainThread())
        return;
    QMutexLocker guard(&lock);
    if (stateKnown || stateUnusable)
        return;
    stateKnown = onDatabase(c, readMadeState);
    stateUnusable = !stateKnown;
}

bool FreshDatabases::giveBack(const DbConfig &c)
{
    if (!reuseWanted() || !onMainThread() || c.database.isEmpty())
        return false;
    QMutexLocker guard(&lock);
    const bool reset = stateKnown && onDatabase(c, resetToMade);
    if (!reset && logWanted())
        fprintf(stderr, "fresh databases: %s not kept (%s)\n", qPrintable(c.database),
                stateKnown ? "not as made, still in use or not reset" : "no fresh copy read");
    if (!reset)
        return false;
    spare << c.database;
    if (!dropRegistered) {
        dropRegistered = true;
        server = c;
        std::atexit([] {
            QStringList drops;
            for (const QString &name : spare)
                drops << QStringLiteral("DROP DATABASE IF EXISTS ") + name;
            if (!drops.isEmpty())
                TestShop::adminExec(server, drops);
        });
    }
    return true;
}
