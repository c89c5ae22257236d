#include "TestShop.h"
#include "SchemaTemplate.h"
#include "FreshDatabases.h"
#include "PgConnection.h"

#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

namespace {
// A crash in a test is told first by the thread it happened on: its stack,
// short, before the test library's own report of every thread (long enough
// that a CI log keeps only its start and end).
struct sigaction g_before[3];
const int kCrashSignals[3] = {SIGSEGV, SIGBUS, SIGABRT};

void crashStackFirst(int sig, siginfo_t *info, void *context)
{
    static const char head[] = "\n=== the crashing thread's stack ===\n";
    (void)!write(STDOUT_FILENO, head, sizeof head - 1);
    void *frames[48];
    const int n = backtrace(frames, 48);
    backtrace_symbols_fd(frames, n, STDOUT_FILENO);
    static const char tail[] = "=== end of the crashing thread's stack ===\n";
    (void)!write(STDOUT_FILENO, tail, sizeof tail - 1);
    for (int i = 0; i < 3; ++i)
        if (kCrashSignals[i] == sig) {
            const struct sigaction &was = g_before[i];
            if ((was.sa_flags & SA_SIGINFO) && was.sa_sigaction)
                was.sa_sigaction(sig, info, context);
            else if (!(was.sa_flags & SA_SIGINFO) && was.sa_handler != SIG_DFL && was.sa_handler != SIG_IGN)
                was.sa_handler(sig);
        }
    // The fault comes again on return (an abort raises again) and ends the
    // test program as the system does.
    signal(sig, SIG_DFL);
}

// Installed once, after the test library's handlers (which it then calls).
void tellCrashesByTheirThreadFirst()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The unwinder is loaded now: a crash is no time to load a library.
    void *first[2];
    (void)backtrace(first, 2);
    struct sigaction mine {};
    mine.sa_sigaction = crashStackFirst;
    mine.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&mine.sa_mask);
    for (int i = 0; i < 3; ++i)
        sigaction(kCrashSignals[i], &mine, &g_before[i]);
}
}  // namespace

TestShop::TestShop()
{
    tellCrashesByTheirThreadFirst();
    ShopFolder::setPath(m_dir.path());
    Msg::clearScript();
    Msg::setScript(nullptr);
    InputBox::setScript(nullptr);
    Shell::setScript();
    Clock::reset();
}

TestShop::~TestShop()
{
    closeDb();
    Msg::clearScript();
    InputBox::clearScript();
    Shell::clearScript();
    Clock::reset();
}

QString TestShop::adminExec(const DbConfig &c, const QStringList &statements)
{
    return execIn(c, QStringLiteral("postgres"), statements);
}

QString TestShop::execIn(const DbConfig &c, const QString &database, const QStringList &statements)
{
    QString error;
    onPgDatabase(c, database, QStringLiteral("tamrel-test-admin"),
                 [&](QSqlDatabase &db) {
                     QSqlQuery q(db);
                     for (const QString &sql : statements)
                         if (!q.exec(sql) && error.isEmpty())
                             error = q.lastError().text();
                     return true;
                 },
                 &error);
    return error;
}

bool TestShop::pgServer(DbConfig *server, QString *error, bool *skip)
{
    const QString port = qEnvironmentVariable("TAMREL_TEST_PG_PORT");
    if (port.isEmpty()) {
        *skip = qEnvironmentVariable("TAMREL_TEST_REQUIRE_PG") != QStringLiteral("1");
        *error = QStringLiteral("PostgreSQL not available (run ./test.sh)");
        return false;
    }
    *skip = false;
    server->backend = Backend::PostgreSQL;
    server->host = qEnvironmentVariableIsSet("TAMREL_TEST_PG_HOST") ? qEnvironmentVariable("TAMREL_TEST_PG_HOST")
                                                                    : QStringLiteral("127.0.0.1");
    server->port = port.toInt();
    server->user = qEnvironmentVariableIsSet("TAMREL_TEST_PG_USER") ? qEnvironmentVariable("TAMREL_TEST_PG_USER")
                                                                    : QStringLiteral("tamrel");
    server->database = QStringLiteral("postgres");
    return true;
}

QString buildSchemaTemplate(const DbConfig &server, const QString &name)
{
    DbConfig t = server;
    t.database = name;
    QString e = TestShop::adminExec(t, {QStringLiteral("DROP DATABASE IF EXISTS ") + t.database,
                                        QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(t.database)});
    if (e.isEmpty() && !(shopDb().open(t, &e) && shopDb().ensureSchema(&e)) && e.isEmpty())
        e = QStringLiteral("schema template could not be built");
    shopDb().close();
    return e;
}

// The schema-holding template database: the one CTest builds once for the
// whole run (TAMREL_TEST_PG_TEMPLATE, see tests/pgtemplate), else one of this
// test program's own (built on first use; dropped when the program ends).
QString schemaTemplate(const DbConfig &server, QString *error)
{
    static QString built;
    static DbConfig dropAtExit;
    if (!built.isEmpty())
        return built;
    if (const QString shared = qEnvironmentVariable("TAMREL_TEST_PG_TEMPLATE"); !shared.isEmpty())
        return built = shared;
    DbConfig t = server;
    t.database = QStringLiteral("tamrel_tpl%1").arg(QCoreApplication::applicationPid());
    if (const QString e = buildSchemaTemplate(server, t.database); !e.isEmpty()) {
        *error = QStringLiteral("PostgreSQL: ") + e;
        return {};
    }
    built = t.database;
    dropAtExit = t;
    std::atexit([] { TestShop::adminExec(dropAtExit, {QStringLiteral("DROP DATABASE IF EXISTS ") + dropAtExit.database}); });
    return built;
}

// The SQLite file of this test program that holds the schema (built on first
// use in a folder that goes when the program ends).
QString sqliteTemplate(QString *error)
{
    static QTemporaryDir folder;
    static QString built;
    if (!built.isEmpty())
        return built;
    const QString file = folder.filePath(QStringLiteral("TEMPLATE.db"));
    DbConfig t;
    t.backend = Backend::SQLite;
    t.sqliteFile = file;
    QString e;
    if (!folder.isValid())
        e = QStringLiteral("no temporary folder");
    else if (!(shopDb().open(t, &e) && shopDb().ensureSchema(&e)) && e.isEmpty())
        e = QStringLiteral("schema template could not be built");
    shopDb().close();
    if (!e.isEmpty()) {
        *error = QStringLiteral("SQLite: ") + e;
        return {};
    }
    built = file;
    return built;
}

// How a fresh database is copied from the template. From version 15 the
// server copies through its write-ahead log by default, page by page; copying
// the template's files whole made a test function's fresh database and its
// drop take about 40 % less time with four test programs at once.
static QString copyStrategy(const DbConfig &server)
{
    static const QString strategy = [&server] {
        QString clause;
        onPgDatabase(server, QStringLiteral("postgres"), QStringLiteral("tamrel-test-version"), [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SHOW server_version_num")) && q.next() && q.value(0).toInt() >= 150000)
                clause = QStringLiteral(" STRATEGY FILE_COPY");
            return true;
        });
        return clause;
    }();
    return strategy;
}

Backend TestShop::backend()
{
    return qEnvironmentVariable("TAMREL_TEST_BACKEND") == QStringLiteral("postgresql")
        ? Backend::PostgreSQL
        : Backend::SQLite;
}

namespace {
NetworkBounds &testNetworkBounds()
{
    static NetworkBounds bounds;
    return bounds;
}
}  // namespace

void TestShop::setNetworkBounds(const NetworkBounds &bounds) { testNetworkBounds() = bounds; }

DbConfig TestShop::freshConfig(const QString &folder, QString *error, bool *skip)
{
    static QAtomicInt counter;
    DbConfig c;
    c.backend = backend();
    c.network = testNetworkBounds();
    const int n = counter.fetchAndAddRelaxed(1);
    if (c.backend == Backend::SQLite) {
        // A copy of the file built with the schema once per test program.
        c.sqliteFile = folder + QStringLiteral("/TEST%1.db").arg(n);
        const QString templ = sqliteTemplate(error);
        if (templ.isEmpty())
            return c;
        QFile::remove(c.sqliteFile);
        if (!QFile::copy(templ, c.sqliteFile))
            *error = QStringLiteral("SQLite: cannot copy the schema template to ") + c.sqliteFile;
        else
            QFile(c.sqliteFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return c;
    }
    if (!pgServer(&c, error, skip))
        return {};
    // One an earlier test function of this program left as it was made.
    if (const QString reset = FreshDatabases::take(); !reset.isEmpty()) {
        c.database = reset;
        return c;
    }
    c.database = QStringLiteral("tamrel_t%1_%2").arg(QCoreApplication::applicationPid()).arg(n);

    // Each fresh database is a copy of one built with the schema once per test
    // program: creating the tables anew for every test is what takes the time.
    const QString templ = schemaTemplate(c, error);
    if (templ.isEmpty())
        return c;
    const QString e = adminExec(c, {QStringLiteral("DROP DATABASE IF EXISTS ") + c.database,
                                    QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                                        .arg(c.database, templ, copyStrategy(c))});
    if (!e.isEmpty())
        *error = QStringLiteral("PostgreSQL: ") + e;
    else
        FreshDatabases::made(c);
    return c;
}

void TestShop::dropDatabase(const DbConfig &c)
{
    if (c.backend != Backend::PostgreSQL || c.database.isEmpty())
        return;
    adminExec(c, {QStringLiteral("DROP DATABASE IF EXISTS ") + c.database});
}

bool TestShop::open(QString *error)
{
    closeDb();
    QString why;
    m_skip = false;
    m_config = freshConfig(m_dir.path(), &why, &m_skip);
    if (!why.isEmpty()) {
        *error = why;
        return false;
    }
    if (!shopDb().open(m_config, &why) || !shopDb().ensureSchema(&why)) {
        *error = QStringLiteral("shop database: ") + why;
        return false;
    }
    return true;
}

void TestShop::closeDb()
{
    if (shopDb().isOpen())
        shopDb().close();
    if (m_config.backend != Backend::PostgreSQL || !FreshDatabases::giveBack(m_config))
        dropDatabase(m_config);
    m_config = DbConfig();
}

LostDatabase::LostDatabase()
{
    if (TestShop::backend() != Backend::SQLite)
        return;
    m_folder = QFileInfo(shopDb().config().sqliteFile).absolutePath();
    m_moved = m_folder + QStringLiteral("-gone");
    QSqlDatabase::database(QStringLiteral("shop"), false).close();
    m_staged = QDir().rename(m_folder, m_moved);
}

LostDatabase::~LostDatabase() { restore(); }

bool LostDatabase::restore()
{
    if (!m_staged)
        return false;
    m_staged = !QDir().rename(m_moved, m_folder);
    return !m_staged;
}
