// tamrel-bench: how long the counter's database work takes in a shop of a
// tenth and of the full size (100,000 books, 20,000 members, 1,000,000
// rental lines), on SQLite and on PostgreSQL. It builds each shop with the
// seeded generator, times each engine call the counter makes and those
// behind it (the 61 reports, the statistics, rankings, history views,
// exports and the shift report; the median of several runs, after one
// untimed run, a return after six), prints a table, the figures over their budget and, for an
// action over its target, the slowest statements with the database's query
// plan.
//
//   build/tamrel-bench [--sizes small,large] [--backends sqlite,postgresql]
//                      [--runs 7] [--rounds 3] [--seed 1] [--keep DIR] [--plans] [--only REGEX]
//                      [--smoke]
//
// --smoke: every row once on the small shop (CTest runs it on both backends
// so the bench cannot rot unseen); its figures are no measurement.
//
// PostgreSQL: the server of TAMREL_BENCH_PG_HOST/_PORT/_USER, else a cluster
// of its own on loopback, with the server's default durability (every commit
// synced, full pages written), as a shop's server runs. --keep DIR keeps the
// shops (SQLite files in DIR, the cluster in DIR/pg or the named server's
// databases tamrel_bench_*) and reuses them on the next run; the schema is
// brought up to date on opening. Every figure that commits waits for the
// disk, so the run times the disk's own sync first and prints it above the
// table.
#include "app/StartOfDay.h"
#include "core/StoredDate.h"
#include "booths/BoothAccounts.h"
#include "booths/BoothBillHistory.h"
#include "booths/BoothFoodOrder.h"
#include "booths/BoothSessions.h"
#include "booths/UserCHSMod.h"
#include "books/BookLog.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Records.h"
#include "books/CatalogueExport.h"
#include "books/CatalogueSearch.h"
#include "books/RentalIncome.h"
#include "counter/BookReturn.h"
#include "counter/BookingsBack.h"
#include "counter/BookCopyDetail.h"
#include "counter/BookReturn.h"
#include "counter/CatalogSearch.h"
#include "counter/MultiBookPick.h"
#include "counter/BookScan.h"
#include "counter/CartLine.h"
#include "counter/Checkout.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "counter/DayHistory.h"
#include "counter/FeeQuote.h"
#include "counter/MemberSignIn.h"
#include "counter/Recommendations.h"
#include "counter/TemporaryReturn.h"
#include "db/PagedListModel.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "maintenance/DatabaseAdmin.h"
#include "maintenance/HistoryPurge.h"
#include "maintenance/QueryTool.h"
#include "maintenance/RentalHistory.h"
#include "members/MemberFilters.h"
#include "members/PurchaseLogs.h"
#include "settings/TableEditor.h"
#include "db/BackgroundJob.h"
#include "reports/CounterReports.h"
#include "reports/MoneyReport.h"
#include "reports/Rankings.h"
#include "history/MemberHistory.h"
#include "history/QuickLookup.h"
#include "history/ReadingProfile.h"
#include "library/CatalogueCorrection.h"
#include "reports/MailRuns.h"
#include "reports/OverdueList.h"
#include "reports/ShiftReport.h"
#include "io/ShopFolder.h"
#include "sales/PostSale.h"
#include "sales/SalesSession.h"
#include "scale/ShopGenerator.h"
#include "stock/Payables.h"
#include "stock/StockRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <utility>
#include <vector>
#include <QRegularExpression>
#include <QSet>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

QTextStream out(stdout);

const QDate kToday(2026, 3, 10);
const QString kStaff = QStringLiteral("店員");

// ---- the PostgreSQL server ----------------------------------------------------------

class PgCluster {
public:
    ~PgCluster() { stop(); }

    // keepIn: a folder the cluster stays in (and is found in next time);
    // empty for a throwaway one.
    bool start(DbConfig *server, const QString &keepIn, QString *error)
    {
        if (qEnvironmentVariableIsSet("TAMREL_BENCH_PG_PORT")) {
            server->backend = Backend::PostgreSQL;
            server->host = qEnvironmentVariable("TAMREL_BENCH_PG_HOST", QStringLiteral("127.0.0.1"));
            server->port = qEnvironmentVariableIntValue("TAMREL_BENCH_PG_PORT");
            server->user = qEnvironmentVariable("TAMREL_BENCH_PG_USER", QStringLiteral("tamrel"));
            return true;
        }
        QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(bins.begin(), bins.end(), [](const QString &a, const QString &b) { return a.toDouble() < b.toDouble(); });
        if (bins.isEmpty()) {
            *error = QStringLiteral("no PostgreSQL under /usr/lib/postgresql (scripts/deps.sh --with-postgresql)");
            return false;
        }
        m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(bins.last());
        if (keepIn.isEmpty()) {
            m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tamrel-bench-pg.XXXXXX"));
            m_path = m_dir->path();
        } else {
            m_path = QDir(keepIn).absoluteFilePath(QStringLiteral("pg"));
            QDir().mkpath(m_path);
        }
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        if (m_root)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_path});
        const QString data = QDir(m_path).filePath(QStringLiteral("data"));
        const bool kept = QFile::exists(QDir(data).filePath(QStringLiteral("PG_VERSION")));
        if ((!kept && !run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("tamrel"),
                                            QStringLiteral("--auth=trust"), QStringLiteral("--encoding=UTF8"),
                                            QStringLiteral("--locale=C")},
                 error))
            || !run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-l"), QDir(m_path).filePath(QStringLiteral("server.log")),
                     QStringLiteral("-w"), QStringLiteral("-o"),
                     QStringLiteral("-h 127.0.0.1 -p %1 -k %2").arg(m_port).arg(m_path),
                     QStringLiteral("start")},
                    error))
            return false;
        m_started = true;
        server->backend = Backend::PostgreSQL;
        server->host = QStringLiteral("127.0.0.1");
        server->port = m_port;
        server->user = QStringLiteral("tamrel");
        return true;
    }

    void stop()
    {
        if (!m_started)
            return;
        QString ignored;
        // A kept cluster is shut down cleanly; a throwaway one is removed anyway.
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), QDir(m_path).filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                       m_dir ? QStringLiteral("immediate") : QStringLiteral("fast"), QStringLiteral("stop")},
            &ignored);
        m_started = false;
    }

private:
    bool run(const QString &tool, QStringList args, QString *error)
    {
        QString program = m_bin + tool;
        if (m_root) {
            args.prepend(program);
            args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + args;
            program = QStringLiteral("runuser");
        }
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            *error = tool + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
            return false;
        }
        return true;
    }

    QString m_bin;
    std::unique_ptr<QTemporaryDir> m_dir;  // a throwaway cluster's folder
    QString m_path;
    int m_port = 0;
    bool m_started = false;
    bool m_root = getuid() == 0;
};

// The cluster of this run, stopped also when the run is interrupted (Ctrl+C).
PgCluster *runningCluster = nullptr;

void stopOnSignal(int)
{
    if (runningCluster)
        runningCluster->stop();
    std::_Exit(130);
}

// ... and by a fatal error: left running, it held its folder's lock file and
// the next run with --keep failed on it.
QtMessageHandler previousHandler = nullptr;

void stopClusterOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && runningCluster) {
        PgCluster *cluster = std::exchange(runningCluster, nullptr);
        cluster->stop();
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(message));
}

// The name of a shop's database on the server: tamrel_bench_small or
// _large, or under the prefix TAMREL_BENCH_PG_DATABASE_PREFIX names (the
// tests' smoke run: the build's own, so two builds can share a server).
QString benchDatabase(const QString &label)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const QString prefix = qEnvironmentVariable("TAMREL_BENCH_PG_DATABASE_PREFIX", QStringLiteral("tamrel_bench_"));
    if (!plain.match(prefix).hasMatch())
        qFatal("TAMREL_BENCH_PG_DATABASE_PREFIX: lower-case letters, digits and _ only");
    return prefix + label;
}

QString adminExec(const DbConfig &server, const QString &sql)
{
    const QString name = QStringLiteral("bench-admin");
    QString error;
    {
        QSqlDatabase db = ShopDb::addConnection(server, name);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            error = db.lastError().text();
        else if (QSqlQuery q(db); !q.exec(sql))
            error = q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// ---- timing ---------------------------------------------------------------------------

// The disk's own time to make a small write durable: a 4 KB write and fsync
// of a file in the folder, as a commit waits for its log; median and slowest
// of 20.
QString diskSyncTime(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("bench-sync.probe"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("(cannot write %1)").arg(path);
    const QByteArray block(4096, 'x');
    QList<double> ms;
    for (int i = 0; i < 20; ++i) {
        f.seek(0);
        f.write(block);
        f.flush();
        QElapsedTimer clock;
        clock.start();
        ::fsync(f.handle());
        ms << double(clock.nsecsElapsed()) / 1e6;
    }
    f.close();
    QFile::remove(path);
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("median %1 ms, slowest %2 ms (20 fsyncs of a 4 KB write in %3)")
        .arg(QString::number(ms.at(ms.size() / 2), 'f', 2), QString::number(ms.last(), 'f', 2), folder);
}

struct Statement {
    QString sql;
    QVariantList params;
    qint64 ns = 0;
};

QList<Statement> heard;

// PostgreSQL plans a kept (prepared) statement afresh for each of its first
// five executions, then settles on one plan for every value when that plan is
// no dearer; a station that runs all day is past them.
constexpr int kPastCustomPlans = 6;

// The process's peak resident size (VmHWM) in MB, and its reset to what it
// holds now (Linux: 5 written to clear_refs), so a run's peak is its own:
// what the program holds before the run plus the most the run itself takes.
double peakResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Measure {
    double medianMs = 0;
    double peakMb = 0;            // the most resident of any run (peakResidentMb)
    QList<double> runsMs;         // every timed run, of every round
    QList<Statement> statements;  // of the first round's median run, slowest first
};

// The counter's actions are timed in rounds, the small and the large shop in
// turn, and each figure is the median of every round's runs: a ratio of the
// two sizes then compares runs taken minutes apart, not a quarter of an hour,
// on a machine whose speed drifts. Round 0 times everything; the later rounds
// only the counter's actions, each on runs of its own (other members, lines
// and books than the rounds before).
int counterRound = 0;

// The median of the runs, taken again as a round adds its own.
void addRuns(Measure &m, const QList<double> &runsMs)
{
    m.runsMs += runsMs;
    QList<double> sorted = m.runsMs;
    std::sort(sorted.begin(), sorted.end());
    m.medianMs = sorted[sorted.size() / 2];
}

// The first index past the runs of this round: what a measure's op is given
// (i) reaches, for a shop's lists of lines and books it takes them from.
int roundReach(int runs, int untimed = 1)
{
    return (counterRound + 1) * (untimed + runs);
}

// Set by --smoke: every operation runs once after at most one untimed run,
// whatever its row asks for, so a run on the small shop only shows that
// every row still runs to the end.
bool smokeRun = false;

// setup runs untimed before each run; op is timed. The first untimed runs
// (i from 0) are not counted, then runs are.
Measure measure(int runs, const std::function<void(int)> &setup, const std::function<void(int)> &op, int untimed = 1)
{
    if (smokeRun) {
        runs = 1;
        untimed = std::min(untimed, 1);
    }
    struct Run {
        double ms;
        QList<Statement> statements;
    };
    QList<Run> done;
    double peakMb = 0;
    const int first = counterRound * (untimed + runs);
    for (int i = first; i < first + untimed + runs; ++i) {
        if (setup)
            setup(i);
        heard.clear();
        setStatementObserver([](const QString &sql, const QVariantList &params, qint64 ns) { heard.append({sql, params, ns}); });
        resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        op(i);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        setStatementObserver({});
        peakMb = std::max(peakMb, peakResidentMb());
        if (i >= first + untimed)
            done.append({ms, heard});
    }
    std::sort(done.begin(), done.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; });
    Measure m;
    m.peakMb = peakMb;
    for (const Run &r : std::as_const(done))
        m.runsMs.append(r.ms);
    m.medianMs = done[done.size() / 2].ms;
    m.statements = done[done.size() / 2].statements;
    std::sort(m.statements.begin(), m.statements.end(), [](const Statement &a, const Statement &b) { return a.ns > b.ns; });
    return m;
}

QString literal(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return v.toString();
}

// The plan of a statement with its values: EXPLAIN QUERY PLAN on SQLite;
// EXPLAIN on PostgreSQL, with the values written in (it prepares no EXPLAIN).
QStringList plan(const Statement &s)
{
    QSqlQuery q(shopDb().connection());
    bool ok;
    if (shopDb().backend() == Backend::SQLite) {
        ok = runQuery(q, QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
    } else {
        // Each mark outside a quoted text takes the next value (a pattern
        // such as '[-+]?' keeps its own).
        QString sql;
        bool quoted = false;
        qsizetype next = 0;
        for (const QChar c : s.sql) {
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            if (c == QLatin1Char('?') && !quoted && next < s.params.size())
                sql += literal(s.params.at(next++));
            else
                sql += c;
        }
        ok = q.exec(QStringLiteral("EXPLAIN ") + sql);
    }
    if (!ok)
        return {QStringLiteral("(no plan: ") + shopDb().failureText(q) + QLatin1Char(')')};
    QStringList lines;
    while (q.next())
        lines << q.value(q.record().count() - 1).toString();
    return lines;
}

// ---- the shop -----------------------------------------------------------------------------

struct Shop {
    ShopGenerator::Size size;
    QString label;
    QList<QString> zeroRentCards;
    QList<QString> stockedBooks;
    QList<std::pair<QString, QString>> overdueLines;  // card, code
};

QStringList column(const QString &sql, const QVariantList &params = {})
{
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    QStringList v;
    for (; !rs.isEOF(); rs.MoveNext())
        v << rs.text(rs.fieldName(0));
    return v;
}

// ---- the counter's calls --------------------------------------------------------------

// A sign-in as Frm_user_bk_signin runs it, from the key to the closing steps:
// the session's look-up and sign-in (the cart, the visit log, the card's
// figures), the checks, the open lines, the returned books, the secondary cards.
void signIn(int option, const QString &key)
{
    static CounterSession session;
    const MemberSignIn::KeyKind &kind = MemberSignIn::kindOfOption(option);
    CounterSession::LookUp found = session.lookUp(kind, key);
    if (found.kind == CounterSession::LookUp::Choose)  // the first of those the key finds
        found.found = MemberSignIn::readMember(MemberSignIn::matchingMembers(kind, key));
    else if (found.kind != CounterSession::LookUp::Found && found.kind != CounterSession::LookUp::AskPassCode)
        qFatal("sign-in: no member for %s", qPrintable(key));
    const MemberSignIn::Member &m = found.found;
    if (const CounterAnswer in = session.signIn(m); !in.result || !in.messages.isEmpty())
        qFatal("sign-in: %s", qPrintable(in.result.message + (in.messages.isEmpty() ? QString() : in.messages.first().text)));
    session.setBalances(MemberSignIn::check(m, QStringLiteral("普通"), m.card, ShopSettings.bkco, kToday, session.PointsRead,
                                            session.SignInRows));
    (void)MemberSignIn::rentalContext(m.card, false, session.Figures, kToday);
    (void)MemberSignIn::returnedBooks(m.card, session.Figures);
    (void)MemberSignIn::secondaryCards(m.number, kToday, session.SignInRows);
}

CartLine::Member cartMember(const QString &card)
{
    CartLine::Member m;
    m.card = card;
    m.memberClass = QStringLiteral("零租");
    m.rateText = QStringLiteral("100");
    m.action = QStringLiteral("外租");
    return m;
}

// A scan's checks, fee rule and line, as NewBkBarCode's stages run them.
void scan(const QString &card, const QString &code)
{
    const auto book = BookScan::readBook(code);
    if (!book)
        qFatal("scan: no book %s", qPrintable(code));
    (void)CartLine::counts(code);
    (void)BookScan::rentedBefore(card, code);
    FeeQuote::Quote q = FeeQuote::lookUp(QStringLiteral("零租"), book->terms(), 0, Clock::today());
    FeeQuote::applyOverrides(q, QStringLiteral("零租"), book->terms(), {});
    const PostingResult r = CartLine::addToCart(*book, q, cartMember(card), Clock::now(), false);
    if (!r)
        qFatal("scan: %s", qPrintable(r.message));
}

void clearCart()
{
    if (!CounterCart::clear())
        qFatal("cart: %s", qPrintable(shopDb().lastError()));
}

void exec(const QString &sql, const QVariantList &params = {})
{
    if (const SqlResult r = MSSQLMod::ExecSql(sql, params); !r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// Writes count rows into a table, many to a statement (rowOf(n): the nth
// row's values), in the caller's transaction: the large shop's logs in a
// few hundred statements, never a statement or a commit per row.
void insertRows(const QString &table, const QStringList &columns, qint64 count,
                const std::function<QVariantList(qint64)> &rowOf)
{
    const qint64 perStatement = std::max<qint64>(1, 6000 / columns.size());
    const QString one =
        QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    for (qint64 first = 0; first < count; first += perStatement) {
        const qint64 n = std::min(perStatement, count - first);
        QVariantList values;
        values.reserve(n * columns.size());
        for (qint64 i = first; i < first + n; ++i)
            values += rowOf(i);
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")))
                 + QStringList(n, one).join(QLatin1Char(',')),
             values);
    }
}

// ---- the table ------------------------------------------------------------------------------

struct Row {
    QString operation;
    bool counterAction = false;  // held to the counter's targets
    bool startOfDay = false;     // the repeat login's one second
    std::map<QString, Measure> at;  // "sqlite/small" ...
};

QList<Row> rows;

Row &row(const QString &op, bool counter, bool startOfDay = false)
{
    for (Row &r : rows)
        if (r.operation == op)
            return r;
    rows.append(Row{op, counter, startOfDay, {}});
    return rows.last();
}

struct Options {
    QStringList sizes{QStringLiteral("small"), QStringLiteral("large")};
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgresql")};
    int runs = 7;
    int rounds = 3;  // of the counter's actions
    quint64 seed = 1;
    QString keep;
    bool allPlans = false;
    QRegularExpression only;  // times only the operations it matches (empty: all)
    bool smoke = false;       // every row once on the small shop, no budgets asserted
};

// Set from --only: an operation it does not match is neither set up nor timed.
QRegularExpression onlyOperations;

bool wanted(const QString &op)
{
    if (!onlyOperations.pattern().isEmpty() && !onlyOperations.match(op).hasMatch())
        return false;
    if (counterRound == 0)
        return true;
    // A later round: a counter action the first round timed.
    return std::any_of(rows.cbegin(), rows.cend(), [&](const Row &r) { return r.operation == op && r.counterAction; });
}

// The counter's 61 reports as the report page runs them: date A a year back
// and date B today (a month back for 42 and 43, the members' last visits),
// every category. A report of one member or one book is run for members or
// books that have rows there (picks: the keys, the year's first day bound
// to ?), one after the other from run to run.
enum class Keys { None, Card, Book, CardTitle };
struct ReportCase {
    int number;
    const char *name;
    Keys keys = Keys::None;
    const char *picks = nullptr;
};

const char *const kLinesOfTheYear = "SELECT 卡號, 國際書碼, 書名 FROM 外租內閱歷史 WHERE 日期 >= ? ORDER BY rid LIMIT 16";

const QList<ReportCase> &reportCases()
{
    static const QList<ReportCase> cases{
        {1, "report 1, books created in a year"},
        {2, "report 2, one member's year of rentals", Keys::Card, kLinesOfTheYear},
        {3, "report 3, one book's year", Keys::Book, kLinesOfTheYear},
        {4, "report 4, a year of rental lines: count, first page"},
        {5, "report 5, a year's lines still out: count, first page"},
        {6, "report 6, a year's returned lines: count, first page"},
        {7, "report 7, a year's overdue lines: count, first page"},
        {8, "report 8, the open lines: count, first page"},
        {9, "report 9, the overdue lines: count, first page"},
        {10, "report 10, a year's renewals"},
        {11, "report 11, one member's renewals", Keys::Card,
         "SELECT 卡號 FROM 續租記錄 WHERE 卡號 <> '' ORDER BY rid LIMIT 16"},
        {12, "report 12, the suspended members"},
        {13, "report 13, a year's suspensions"},
        {14, "report 14, one member's suspensions", Keys::Card,
         "SELECT 卡號 FROM 停租記錄 WHERE 卡號 <> '' ORDER BY rid LIMIT 16"},
        {15, "report 15, a year's timed readings"},
        {16, "report 16, a year's arrears repaid"},
        {17, "report 17, a year's goods sales"},
        {18, "report 18, a year's monthly purchases"},
        {19, "report 19, a year's points purchases"},
        {20, "report 20, a year's rental discounts"},
        {21, "report 21, a year's deposits"},
        {22, "report 22, a year's deposits returned"},
        {23, "report 23, a year's rents paid from deposits"},
        {24, "report 24, a year's best sellers"},
        {25, "report 25, members by class"},
        {26, "report 26, a year's new members by class"},
        {27, "report 27, books by category"},
        {28, "report 28, a year's new books by category"},
        {29, "report 29, a year's timed readings by class"},
        {30, "report 30, one member's timed readings", Keys::Card,
         "SELECT 卡號 FROM 計時記錄 WHERE 卡號 <> '' ORDER BY rid LIMIT 16"},
        {31, "report 31, a year's rentals by day"},
        {32, "report 32, a year's returns by day"},
        {33, "report 33, a year's book conditions"},
        {34, "report 34, one member's book conditions", Keys::Card,
         "SELECT 卡號 FROM 書況記錄 WHERE 對象 = 0 AND 卡號 <> '' ORDER BY rid LIMIT 16"},
        {35, "report 35, the book conditions of non-members"},
        {36, "report 36, one book's conditions", Keys::Book,
         "SELECT 國際書碼 FROM 書況記錄 WHERE 國際書碼 <> '' ORDER BY rid LIMIT 16"},
        {37, "report 37, one member's year of lines", Keys::Card, kLinesOfTheYear},
        {38, "report 38, one member's year, still out", Keys::Card,
         "SELECT 卡號 FROM 外租內閱 WHERE 租況 = '已租' AND 日期 >= ? ORDER BY rid LIMIT 16"},
        {39, "report 39, one member's year, returned", Keys::Card, kLinesOfTheYear},
        {40, "report 40, one member's lines of a title", Keys::CardTitle, kLinesOfTheYear},
        {41, "report 41, a year's takings by day"},
        {42, "report 42, members not in for a month"},
        {43, "report 43, members in within a month"},
        {44, "report 44, zero-rent members and deposits"},
        {45, "report 45, monthly members and books left"},
        {46, "report 46, points members and points left"},
        {47, "report 47, one member's year of deductions", Keys::Card,
         "SELECT 卡號 FROM 外租內閱歷史 WHERE 日期 >= ? AND 租況 = '已還' AND 扣金 > 0 ORDER BY rid LIMIT 16"},
        {48, "report 48, a year's walk-in readings"},
        {49, "report 49, every category"},
        {50, "report 50, a year by category and class"},
        {51, "report 51, one member's year of spend discounts", Keys::Card,
         "SELECT 卡號 FROM 滿額折扣記錄 WHERE 日期 >= ? AND 卡號 <> '' ORDER BY rid LIMIT 16"},
        {52, "report 52, a year's spend discounts"},
        {53, "report 53, a year's takings by month"},
        {54, "report 54, a year's visitors by rental day"},
        {55, "report 55, a year's visitors by return day"},
        {56, "report 56, every points change"},
        {57, "report 57, every monthly change"},
        {58, "report 58, every arrears change"},
        {59, "report 59, every rebate change"},
        {60, "report 60, a year's goods margin"},
        {61, "report 61, a year's stock-in and sales margin"},
    };
    return cases;
}

bool anyReportWanted()
{
    const QList<ReportCase> &cases = reportCases();
    return std::any_of(cases.begin(), cases.end(), [](const ReportCase &c) { return wanted(QString::fromUtf8(c.name)); });
}

// The fixed statistics of 暢銷統計, 01 to 22 (22 over a year).
const char *const kStatistics[Rankings::kFixedCount] = {
    "statistics 01, best sellers of all time",      "statistics 02, the 50 most rented titles",
    "statistics 03, the 100 most rented titles",    "statistics 04, the 10 titles of most income",
    "statistics 05, the 50 titles of most income",  "statistics 06, the 100 titles of most income",
    "statistics 07, the 10 members of most rentals", "statistics 08, the 50 members of most rentals",
    "statistics 09, the 100 members of most rentals", "statistics 10, the 10 members of most spending",
    "statistics 11, the 50 members of most spending", "statistics 12, the 100 members of most spending",
    "statistics 13, the 10 members most overdue",   "statistics 14, the 50 members most overdue",
    "statistics 15, the 100 members most overdue",  "statistics 16, the 10 members of most arrears",
    "statistics 17, the 50 members of most arrears", "statistics 18, the 100 members of most arrears",
    "statistics 19, members by sex and age",        "statistics 20, open books per day",
    "statistics 21, final volumes",                 "statistics 22, a year by category and age",
};

// The target of an operation at the large size (0: none); a counter action
// is also held to twice its time at the small size.
double targetMs(const QString &op, const QString &backend)
{
    const bool sqlite = backend == QStringLiteral("sqlite");
    if (op.startsWith(QStringLiteral("sign-in")) || op.startsWith(QStringLiteral("scan")))
        return sqlite ? 3 : 6;
    if (op.startsWith(QStringLiteral("checkout")))
        return sqlite ? 10 : 20;
    if (op.startsWith(QStringLiteral("return")))
        return 5;
    if (op == QStringLiteral("start of day, first login"))
        return sqlite ? 1000 : 2000;
    if (op == QStringLiteral("start of day, repeat login"))
        return 200;
    // A year's shift report shows its first page within the report's
    // budget; the whole of it (some 800,000 lines into two files) runs off
    // the screen's thread with its progress and a stop, the counter live,
    // held to half a minute; so does a listing report's page of a year's lines.
    if ((op.startsWith(QStringLiteral("shift report")) || op.startsWith(QStringLiteral("report ")))
        && op.endsWith(QStringLiteral("the whole run off the screen's thread")))
        return 30000;
    if (op.startsWith(QStringLiteral("shift report")) || op.startsWith(QStringLiteral("report ")))
        return sqlite ? 1000 : 2000;
    if (op.startsWith(QStringLiteral("ranking")) || op.startsWith(QStringLiteral("statistics")))
        return sqlite ? 1000 : 2000;
    if (op.startsWith(QStringLiteral("purchase log")))
        return 1000;
    // 進階編輯's whole read runs off the screen's thread, its first rows
    // listed at once, with its progress and 停止: held as the other jobs.
    if (op.startsWith(QStringLiteral("table editor")) && op.endsWith(QStringLiteral("the whole read")))
        return 30000;
    if (op.startsWith(QStringLiteral("table editor")))
        return op.endsWith(QStringLiteral("record")) ? 100 : 1000;
    if (op.startsWith(QStringLiteral("stock records")) || op.startsWith(QStringLiteral("payables")))
        return 1000;
    if (op.startsWith(QStringLiteral("overdue list")) || op.startsWith(QStringLiteral("overdue reminder list")))
        return sqlite ? 1000 : 2000;
    if (op.startsWith(QStringLiteral("booth bills:")))
        return sqlite ? 1000 : 2000;
    if (op == QStringLiteral("day history: a day's four lists"))
        return 1000;
    if (op == QStringLiteral("day history: a month's four lists"))
        return 2000;
    if (op == QStringLiteral("reservation notice check"))
        return 10;
    if (op == QStringLiteral("catalogue: title search") || op == QStringLiteral("catalogue: rental totals of a year's books")
        || op == QStringLiteral("book search by title: the count"))
        return sqlite ? 1000 : 2000;
    if (op.startsWith(QStringLiteral("maintenance:")))
        return 2000;
    // One member's or one book's rows, read through the card's or the book's index.
    if (op == QStringLiteral("member history: one member's tabs")
        || (op.startsWith(QStringLiteral("report ")) && (op.contains(QStringLiteral("one member")) || op.contains(QStringLiteral("one book")))))
        return 50;
    if (op == QStringLiteral("book search by title") || op == QStringLiteral("series pick")
        || op == QStringLiteral("member reading profile"))
        return 100;
    if (op == QStringLiteral("stock tree") || op.startsWith(QStringLiteral("new-book statistics")))
        return 1000;
    if (op == QStringLiteral("member history: every member's view") || op == QStringLiteral("member history: the member list")
        || op.startsWith(QStringLiteral("quick lookup")))
        return sqlite ? 1000 : 2000;
    if (op.startsWith(QStringLiteral("book history")))
        return sqlite ? 1000 : 2000;
    if (op == QStringLiteral("library: catalogue correction of every book"))
        return 60000;
    // The exports: a whole file, no first page to show sooner.
    if (op.startsWith(QStringLiteral("catalogue: ")) && op.contains(QStringLiteral("export")))
        return sqlite ? 1000 : 2000;
    return 0;
}

void printPlans(const QString &backend, const Row &r, const Measure &m)
{
    qint64 inStatements = 0;
    for (const Statement &s : m.statements)
        inStatements += s.ns;
    out << "\n-- " << r.operation << " (" << backend << "): " << QString::number(m.medianMs, 'f', 2) << " ms, "
        << QString::number(double(inStatements) / 1e6, 'f', 2) << " ms in " << m.statements.size()
        << " statements (the rest: commits, reading rows); the slowest:\n";
    // The three slowest with their plans, the rest (of a short list) by time alone.
    for (int i = 0; i < std::min<qsizetype>(12, m.statements.size()); ++i) {
        const Statement &s = m.statements[i];
        out << "   " << QString::number(double(s.ns) / 1e6, 'f', 2) << " ms  " << s.sql.simplified().left(i < 3 ? 300 : 120)
            << "\n";
        if (i < 3)
            for (const QString &line : plan(s))
                out << "        " << line << "\n";
    }
    out.flush();
}

// record(op, ...) times its measure only when --only wants the operation:
// the measure is an argument, so the macro skips its evaluation too.
#define record(op, ...)                                                                                      \
    if (!wanted(op)) {                                                                                       \
    } else                                                                                                   \
        recordMeasure(op, __VA_ARGS__)

// Every timed call on the open shop.
void benchShop(const Options &o, const QString &backend, Shop &shop)
{
    const QString key = backend + QLatin1Char('/') + shop.label;
    const int runs = o.runs;
    Clock::set(QDateTime(kToday, QTime(14, 0)));
    StaffSession.StaffName = kStaff;

    shop.zeroRentCards = column(QStringLiteral("SELECT 卡號 FROM 客戶資料 WHERE 類別 = '零租' AND 租扣押 = 0 ORDER BY 編號"));
    // The checkouts take copies off the shelves at every run; a kept shop
    // whose shelves run low gets copies back, as a delivery would bring them.
    if (shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 庫存 > 1")).toLongLong() < 1000)
        exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 2 WHERE rid IN "
                            "(SELECT rid FROM 店內書籍 WHERE 庫存 <= 1 ORDER BY rid LIMIT 2000)"));
    shop.stockedBooks = column(QStringLiteral("SELECT 國際書碼 FROM 店內書籍 WHERE 庫存 > 1 ORDER BY rid"));
    {
        Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 卡號, 國際書碼 FROM 外租內閱 WHERE 租況 = '已租' AND 限還日期 < ? ORDER BY rid"),
            {kToday.toString(Qt::ISODate)});
        for (; !rs.isEOF(); rs.MoveNext())
            shop.overdueLines.append({rs.text(QStringLiteral("卡號")), rs.text(QStringLiteral("國際書碼"))});
    }
    if (shop.zeroRentCards.size() < 20 || shop.stockedBooks.size() < 200
        || shop.overdueLines.size() < roundReach(runs, kPastCustomPlans))
        qFatal("the shop is too small for the benchmark");
    auto card = [&](int i) { return shop.zeroRentCards[(i * 37 + 5) % shop.zeroRentCards.size()]; };
    // Each round its own books: an earlier round took copies of its own.
    int nextBook = counterRound * 300;
    auto freshBook = [&]() { return shop.stockedBooks[(nextBook++ * 101) % shop.stockedBooks.size()]; };

    auto recordMeasure = [&](const QString &op, bool counter, const Measure &m, bool sod = false) {
        Row &r = row(op, counter, sod);
        if (counterRound == 0)
            r.at[key] = m;
        else
            addRuns(r.at[key], m.runsMs);
        r.at[key].peakMb = std::max(r.at[key].peakMb, m.peakMb);
        out << "  " << op << ": " << QString::number(m.medianMs, 'f', 2) << " ms";
        if (m.peakMb > 0)
            out << ", peak " << QString::number(m.peakMb, 'f', 0) << " MB";
        if (counterRound > 0)
            out << " (round " << counterRound + 1 << "; " << QString::number(r.at[key].medianMs, 'f', 2) << " ms over "
                << r.at[key].runsMs.size() << " runs)";
        out << "\n";
        out.flush();
    };

    const qint64 members = shop.size.members;
    record(QStringLiteral("sign-in by card"), true,
           measure(runs, {}, [&](int i) { signIn(0, ShopGenerator::memberCard((i * 7919 + 11) % members)); }));
    record(QStringLiteral("sign-in by the phone's last four"), true, measure(runs, {}, [&](int i) {
               signIn(3, ShopGenerator::memberPhone((i * 7919 + 11) % members).right(4));
           }));
    // Timed as a station open a while runs it: the catalogue's index, which
    // every member's ranking reads a page of per book read, is in the
    // server's cache after the first sign-ins of the day (a freshly started
    // server reads each page from the disk); each timed run is still a
    // member not seen before, whose own lines are read afresh. The same
    // untimed runs take it past the custom plans of its kept statements.
    record(QStringLiteral("recommendations at sign-in"), true, measure(runs, {}, [&](int i) {
               using namespace Recommendations;
               const Basis basis = i % 2 == 1 ? Basis::Series : Basis::Author;
               const QString card = ShopGenerator::memberCard((i * 7919 + 11) % members);
               (void)offers(card, rankedNames(card, basis), basis, Grain::Title, kPerNameAtSignIn);
           }, kPastCustomPlans));

    // Finding books for a member: interactive look-ups (100 ms) and the
    // strip's two shop-wide trees (1 s).
    {
        const QStringList titles = column(QStringLiteral("SELECT 書名 FROM 店內書籍 ORDER BY rid"));
        auto title = [&](int i) { return titles[(i * 7919 + 13) % titles.size()]; };
        // The search window shows the first page at once and counts every
        // row it lists after that page is on the screen.
        record(QStringLiteral("book search by title"), true, measure(runs, {}, [&](int i) {
                   CatalogSearch::Query q;
                   q.text = title(i).left(2);
                   (void)CatalogSearch::search(q);
                   const QString code = shop.stockedBooks[(i * 53) % shop.stockedBooks.size()];
                   (void)BookCopyDetail::history(code);
                   (void)BookCopyDetail::currentRenters(code, {}, {});
               }));
        CatalogSearch::Listing listed;
        record(QStringLiteral("book search by title: the count"), false, measure(runs, [&](int i) {
                   CatalogSearch::Query q;
                   q.text = title(i).left(2);
                   listed = CatalogSearch::search(q).listing;
               }, [&](int) {
                   if (CatalogSearch::count(listed) < 0)
                       qFatal("the book search's count failed");
               }));
        record(QStringLiteral("series pick"), true, measure(runs, {}, [&](int i) {
                   const QString code = shop.stockedBooks[(i * 97) % shop.stockedBooks.size()];
                   (void)MultiBookPick::startBookSet(code, title(i));
               }));
        record(QStringLiteral("member reading profile"), true, measure(runs, {}, [&](int i) {
                   const QString card = ShopGenerator::memberCard((i * 7919 + 11) % members);
                   const TreeNodes t = ReadingProfile::tree(card);
                   for (const TreeNode &n : t.nodes())
                       if (const auto pick = ReadingProfile::authorOf(n.text)) {
                           (void)ReadingProfile::unreadBooks(pick->author, pick->publisher, card);
                           break;
                       }
               }));
        record(QStringLiteral("stock tree"), false, measure(runs, {}, [&](int) { (void)StockTree::build(); }));
        record(QStringLiteral("new-book statistics, one month"), false,
               measure(runs, {}, [&](int) { (void)NewBookStats::build(4, kToday); }));
    }

    record(QStringLiteral("scan to a cart line"), true, measure(runs, [&](int) { clearCart(); }, [&](int i) {
               scan(card(i), freshBook());
           }));

    Checkout::Sale panel;
    record(QStringLiteral("checkout of ten books"), true, measure(runs, [&](int i) {
               clearCart();
               for (int b = 0; b < 10; ++b)
                   scan(card(i + 100), freshBook());
               panel = Checkout::Sale{};
               panel.member.cls = MemberClass::ZeroRent;
               panel.member.card = card(i + 100);
               panel.pledge = panel.pledgeChoice = QStringLiteral("無");
               panel.books = 10;
               panel.rent = Money::whole(150);
           }, [&](int) {
               if (const PostingResult c = Checkout::check(panel); !c)
                   qFatal("checkout refused: %s", qPrintable(c.message));
               const Checkout::Outcome posted = Checkout::post(panel, false);
               if (!posted.result)
                   qFatal("checkout: %s", qPrintable(posted.result.message));
           }));
    clearCart();

    record(QStringLiteral("return mode entry"), true, measure(runs, {}, [&](int) {
               if (const PostingResult r = BookReturn::fillStaging(); !r)
                   qFatal("staging: %s", qPrintable(r.message));
           }));
    // Timed as a station that has been open a while runs it: past the
    // custom plans PostgreSQL makes for a kept statement's first executions,
    // each planned afresh (about a millisecond for the return's one statement).
    record(QStringLiteral("return with an overdue fee"), true, measure(runs, {}, [&](int i) {
               const auto &[lineCard, code] = shop.overdueLines[i];
               // As the counter reads them: the holders' read of the code gives its lines.
               QList<BookReturn::StagedLine> codeLines;
               const auto held = BookReturn::holders(code, nullptr, {}, &codeLines);
               const std::optional<QList<BookReturn::StagedLine>> open = BookReturn::openLinesAmong(codeLines, lineCard);
               if (!held || !open || open->isEmpty())
                   qFatal("return: %s %s not open", qPrintable(lineCard), qPrintable(code));
               const BookReturn::Returned r =
                   BookReturn::returnLine(open->first(), QStringLiteral("零租"), BookReturn::DirectReturn, Clock::now());
               if (!r.result || r.fee.amount <= Money())
                   qFatal("return: %s", qPrintable(r.result.message));
               (void)BookReturn::returnGrid(lineCard, Clock::today());
           }, kPastCustomPlans));
    // F5 on a book rented today, as the counter runs it: the code's lines, the
    // card's lines for the unreturned-books notice, the code's again, the line
    // taken back. The checkout above left ten such lines per run.
    QList<std::pair<QString, QString>> rentedToday;  // card, code
    {
        Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 卡號, 國際書碼 FROM 外租內閱 WHERE 租況 = '已租' AND 日期 = ? ORDER BY rid DESC"),
            {kToday.toString(Qt::ISODate)});
        for (; !rs.isEOF(); rs.MoveNext())
            rentedToday.append({rs.text(QStringLiteral("卡號")), rs.text(QStringLiteral("國際書碼"))});
    }
    if (rentedToday.size() < roundReach(runs))
        qFatal("temporary return: too few lines rented today");
    record(QStringLiteral("temporary return of a line rented today"), true, measure(runs, {}, [&](int i) {
               const QString &lineCard = rentedToday[i].first;
               const QString &code = rentedToday[i].second;
               QString error;
               const auto ofCode = TemporaryReturn::openLinesOfCode(code, &error);
               const auto ofCard = TemporaryReturn::openLinesOfCard(lineCard, &error);
               const auto again = TemporaryReturn::openLinesOfCode(code, &error);
               if (!ofCode || !ofCard || !again)
                   qFatal("temporary return: %s", qPrintable(error));
               const auto line = std::find_if(again->begin(), again->end(),
                                              [&](const TemporaryReturn::Line &l) { return l.card == lineCard; });
               if (line == again->end() || !TemporaryReturn::takesBack(*line, kToday))
                   qFatal("temporary return: %s %s not open today", qPrintable(lineCard), qPrintable(code));
               const TemporaryReturn::TakenBack t =
                   TemporaryReturn::takeBack(*line, QStringLiteral("零租"), kStaff, Clock::now());
               if (!t.result)
                   qFatal("temporary return: %s", qPrintable(t.result.message));
           }));

    // A day's returns: other members and books each run (the history's index
    // pages they land on are the ones a shop's day would touch), rented in
    // the last weeks and back today.
    record(QStringLiteral("exit move of a day's 200 settled lines"), false, measure(runs, [&](int i) {
               exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 國際書碼, 書名, 書籍類別, 數量, 扣金, 回饋, "
                                   "限還日期, 還書日期) "
                                   "SELECT 員工, ?, '已還', 卡號, 國際書碼, 書名, 書籍類別, 1, 扣金, 'N', ?, ? FROM 外租內閱歷史 "
                                   "WHERE rid IN (SELECT rid FROM 外租內閱歷史 ORDER BY rid LIMIT 200 OFFSET ?)"),
                    {kToday.addDays(-7).toString(Qt::ISODate), kToday.addDays(-1).toString(Qt::ISODate),
                     kToday.toString(Qt::ISODate), (i + 1) * 3001});
           }, [&](int) {
               const PostingResult r = RentalHistory::moveSettledRentalsToHistory();
               if (!r)
                   qFatal("exit move: %s", qPrintable(r.message));
           }));

    // What the login runs as its job (app/StartOfDay::runDay); a red line
    // of its log stops the bench.
    auto startOfDay = [&](const QDate &day) {
        Clock::set(QDateTime(day, QTime(9, 0)));
        for (const StartOfDay::LogLine &line : StartOfDay::runDay(day, kStaff))
            if (line.colour == 255)
                qFatal("start of day: %s", qPrintable(line.text));
    };
    // Each first login is on a day no start of day of this shop has run yet:
    // a kept shop has run the days of earlier benches (its renewal and
    // suspension logs are dated with them), and a day run again finds
    // nothing to do.
    QDate firstFresh = kToday.addDays(1);
    for (const char *lastRun : {"SELECT MAX(續租日期) FROM 續租記錄", "SELECT MAX(停租日期) FROM 停租記錄"})
        if (const QDate ran = StoredDate::date(shopDb().scalar(QString::fromUtf8(lastRun))); ran.isValid())
            firstFresh = std::max(firstFresh, ran.addDays(1));
    const int firstRuns = smokeRun ? 2 : runs + 1;  // the untimed first run takes a day too
    record(QStringLiteral("start of day, first login"), false,
           measure(runs, {}, [&](int i) { startOfDay(firstFresh.addDays(i - counterRound * (runs + 1))); }), true);
    const QDate repeatDay = firstFresh.addDays(firstRuns);
    record(QStringLiteral("start of day, repeat login"), false,
           measure(runs, [&](int) { startOfDay(repeatDay); }, [&](int) { startOfDay(repeatDay); }), true);
    Clock::set(QDateTime(kToday, QTime(14, 0)));

    // The member filters: the slowest one and all of them in a row.
    const QList<MemberFilters::Filter> filters = MemberFilters::filters();
    if (wanted(QStringLiteral("member filter, the slowest"))) {
        Measure slowest;
        QString slowestName;
        for (const MemberFilters::Filter &f : filters) {
            const Measure m = measure(std::max(3, runs / 2), {}, [&](int) {
                if (!MemberFilters::run(f, kToday).ok())
                    qFatal("filter %s failed", qPrintable(f.entry));
            });
            if (m.medianMs > slowest.medianMs)
                slowest = m, slowestName = f.entry;
        }
        record(QStringLiteral("member filter, the slowest"), false, slowest);
        out << "    (" << slowestName << ")\n";
    }
    record(QStringLiteral("member filters, all ") + QString::number(filters.size()), false,
           measure(3, {}, [&](int) {
               for (const MemberFilters::Filter &f : filters)
                   (void)MemberFilters::run(f, kToday);
           }));

    // The detailed shift report of the shift accounts, all staff.
    const auto shiftReport = [&](ShiftReport::Range range, const QDate &from = kToday) {
        ShiftReport::Filter f;
        f.byStaff = false;
        f.staff = kStaff;
        f.range = range;
        f.day = f.month = f.to = kToday;
        f.from = from;
        f.withStockIn = f.withReturns = true;
        return measure(std::max(3, runs / 4), {}, [f](int) {
            const ShiftReport::Result r = ShiftReport::run(f, kStaff);
            if (!r.errors.isEmpty())
                qFatal("shift report: %s", qPrintable(r.errors.first()));
        });
    };
    record(QStringLiteral("shift report, one day, all staff"), false, shiftReport(ShiftReport::Range::Day));
    record(QStringLiteral("shift report, one month"), false, shiftReport(ShiftReport::Range::Month));

    // The purchase amount editors' reads on 100 000 purchases of each kind
    // (10 000 in the small shop), 100 a day: a month of 購點記錄, and every
    // 購包記錄, newest first. Seeded once: a kept shop has them already.
    const int purchaseDays = shop.label == QStringLiteral("large") ? 1000 : 100;
    // Reports 18, 19 and 46 read them too.
    if (wanted(QStringLiteral("purchase log: a month of points purchases"))
        || wanted(QStringLiteral("purchase log: the newest monthly purchases")) || anyReportWanted()) {
        const int days = purchaseDays;
        const bool seeded =
            shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 購點記錄")).toLongLong() >= qint64(days) * 100;
        // One commit for the lot: a commit per row waits for the disk each time.
        Transaction tx;
        for (int d = 0; d < days && !seeded; ++d) {
            const QString day = kToday.addDays(-d).toString(Qt::ISODate);
            exec(QStringLiteral("INSERT INTO 購點記錄 (員工, 卡號, 日期, 時間, 購買金額, 配發點數, 原點數, 新點數) "
                                "VALUES (?, ?, ?, '10:00:00', 500, 50, 0, 5000)"),
                 {kStaff, card(d), day});
            exec(QStringLiteral("INSERT INTO 購包記錄 (員工, 卡號, 日期, 購買金額, 配發月數, 原書數, 新書數) "
                                "VALUES (?, ?, ?, 600, 1, 0, 30)"),
                 {kStaff, card(d), day});
        }
        if (!seeded)
            exec(QStringLiteral("INSERT INTO 購點記錄 (員工, 卡號, 日期, 時間, 購買金額, 配發點數, 原點數, 新點數) "
                            "SELECT a.員工, a.卡號, a.日期, a.時間, a.購買金額, a.配發點數, a.原點數, a.新點數 "
                            "FROM 購點記錄 a, (SELECT rid FROM 購點記錄 ORDER BY rid LIMIT 99) b"));
        if (!seeded)
            exec(QStringLiteral("INSERT INTO 購包記錄 (員工, 卡號, 日期, 購買金額, 配發月數, 原書數, 新書數) "
                            "SELECT a.員工, a.卡號, a.日期, a.購買金額, a.配發月數, a.原書數, a.新書數 "
                            "FROM 購包記錄 a, (SELECT rid FROM 購包記錄 ORDER BY rid LIMIT 99) b"));
        if (!tx.commit())
            qFatal("purchase logs: %s", qPrintable(shopDb().lastError()));
    }
    // Only months the seeded days reach (three in the small shop), so every
    // run lists a month that has purchases and an empty list is a fault.
    const int purchaseMonths = std::min(12, purchaseDays / 31);
    record(QStringLiteral("purchase log: a month of points purchases"), false, measure(runs, {}, [&](int i) {
               const PurchaseLogs::Listed l =
                   PurchaseLogs::list(PurchaseLogs::Log::Points, kToday.addMonths(-(i % purchaseMonths)));
               if (!l.result || l.rows.isEmpty())
                   qFatal("points purchases: %s", qPrintable(l.result.message));
           }));
    record(QStringLiteral("purchase log: the newest monthly purchases"), false, measure(3, {}, [&](int) {
               const PurchaseLogs::Listed l = PurchaseLogs::list(PurchaseLogs::Log::Month);
               if (!l.result || l.rows.isEmpty())
                   qFatal("monthly purchases: %s", qPrintable(l.result.message));
           }));

    // The overdue follow-up: both rental tables by (租況, 限還日期), each
    // listed card's last contact.
    for (const auto &[name, option] : {std::pair{QStringLiteral("overdue list, by count"), OverdueList::Option::ByCount},
                                       std::pair{QStringLiteral("overdue list, by due date"), OverdueList::Option::ByDueDate}}) {
        OverdueList::Choice choice;
        choice.option = option;
        record(name, false, measure(3, {}, [&](int) {
                   if (OverdueList::read(choice, kToday).result.failed())
                       qFatal("the overdue list failed");
               }));
    }
    record(QStringLiteral("overdue reminder list"), false, measure(3, {}, [&](int) {
               if (MailRuns::overdueMembers(kToday).result.failed())
                   qFatal("the overdue reminder list failed");
           }));

    // The day rental history: the four member lists of a day and of a month
    // (both rental tables by 日期 and 還書日期, the members by 卡號), and the
    // reservation notice's check the main window runs every second.
    for (const auto &[name, span] : {std::pair{QStringLiteral("day history: a day's four lists"), 0},
                                     std::pair{QStringLiteral("day history: a month's four lists"), 1}}) {
        record(name, false, measure(3, {}, [&, span = span](int i) {
                   const QDate last = kToday.addDays(-(i % 7));
                   const DayHistory::Range r = span == 0 ? DayHistory::Range::day(last)
                                                         : DayHistory::Range::period(last.addMonths(-1), last);
                   for (int l = 0; l < DayHistory::kLists; ++l)
                       if (!DayHistory::read(DayHistory::List(l), r).ok)
                           qFatal("the day history failed");
               }));
    }
    record(QStringLiteral("reservation notice check"), false, measure(runs, {}, [&](int) {
               (void)BookingsBack::count(kToday);
           }));

    // Advanced table editor: the rental lines and the books listed (the
    // count and the first page the grid shows), and a rental line's record
    // view anywhere in the list.
    for (const auto &[name, code] : {std::pair{QStringLiteral("table editor: rental-line list"), 21},
                                     std::pair{QStringLiteral("table editor: book list"), 1}}) {
        record(name, false, measure(3, {}, [&, code = code](int) {
                   TableEditor e;
                   e.pickTable(code);
                   if (e.list().count() > 0 && e.list().rowIdAt(1) < 0)
                       qFatal("the editor's list failed");
                   e.list().data(e.list().index(0, 1));
               }));
    }
    // The list as the window reads it: every row, front to back, on the
    // job's connection, handed to the list in pieces (its peak is what the
    // window holds at the end of the read, less the view).
    for (const auto &[name, code] : {std::pair{QStringLiteral("table editor: rental-line list, the whole read"), 21},
                                     std::pair{QStringLiteral("table editor: book list, the whole read"), 1}}) {
        record(name, false, measure(3, {}, [&, code = code](int) {
                   TableEditor e;
                   e.chooseTable(code);
                   BackgroundJob job;
                   const PostingResult r = e.readList(job, [&e](const QList<qint64> &rowIds, const QStringList &rows) {
                       e.addRows(rowIds, rows);
                   });
                   if (!r || e.list().count() != r.count)
                       qFatal("the editor's whole read failed: %s", qPrintable(r.message));
                   e.endList(TableEditor::ListEnd::Whole);
                   e.list().data(e.list().index(int(e.list().count() - 1), 1));
               }));
    }
    if (wanted(QStringLiteral("table editor: rental-line record"))) {
        TableEditor e;
        e.pickTable(21);
        // The row picked is on a page the grid has shown (read untimed first).
        const auto position = [&](int i) { return int(1 + (qint64(i) * 104729) % std::max<qint64>(1, e.list().count())); };
        record(QStringLiteral("table editor: rental-line record"), false,
               measure(runs, [&](int i) { e.list().rowIdAt(position(i)); }, [&](int i) {
                   if (e.list().count() > 0 && !e.loadRecord(position(i)))
                       qFatal("the editor's record view failed");
               }));
    }
    // Database maintenance: 資料庫管理's 47 counts on the one connection, and
    // the history purge's year list by the (租況, 日期) index.
    record(QStringLiteral("maintenance: the 47 table counts"), false, measure(3, {}, [&](int) {
               if (DatabaseAdmin::countAll().counts.size() != 47)
                   qFatal("the table counts failed");
           }));
    record(QStringLiteral("maintenance: the history's years"), false, measure(3, {}, [&](int) {
               if (!HistoryPurge::listYears().error.isEmpty())
                   qFatal("the history's years failed");
           }));
    // Stock and suppliers: the records window over a year of stock-in and
    // return records (300 a day in the large shop, 30 in the small), read
    // by 日期; a supplier's open payables of a month, by (書商代碼, 日期).
    // Seeded once: a kept shop has them already.
    if (wanted(QStringLiteral("stock records, a month side by side")) || wanted(QStringLiteral("stock records, a month's records"))
        || wanted(QStringLiteral("stock records, a year's totals")) || wanted(QStringLiteral("payables: a supplier's month"))
        || anyReportWanted()) {  // report 61 reads 進書
        const int perDay = shop.label == QStringLiteral("large") ? 300 : 30;
        const bool seeded = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 進書")).toLongLong() >= qint64(365) * perDay;
        Transaction tx;
        for (int d = 0; d < 365 && !seeded; ++d) {
            const QString day = kToday.addDays(-d).toString(Qt::ISODate);
            for (const char *table : {"進書", "退書"})
                exec(QStringLiteral("INSERT INTO %1 (員工, 日期, 國際書碼, 書名, 數量, 單價, 合計) "
                                    "VALUES (?, ?, ?, '書', 1, 80, 80)").arg(QString::fromUtf8(table)),
                     {kStaff, day, QStringLiteral("ST%1").arg(d)});
            exec(QStringLiteral("INSERT INTO 應付帳款 (員工, 日期, 書商代碼, 單號, 應付, 退款, 付現, 未付) "
                                "VALUES (?, ?, ?, 'N', 100000, 0, 0, 100000)"),
                 {kStaff, day, QStringLiteral("S%1").arg(d % 20)});
        }
        for (const char *table : {"進書", "退書"}) {
            const QString t = QString::fromUtf8(table);
            // The day's row just seeded, copied: the table's other rows (the
            // shift report's logs, seeded before or after) are not.
            if (!seeded)
                exec(QStringLiteral("INSERT INTO %1 (員工, 日期, 國際書碼, 書名, 數量, 單價, 合計) "
                                "SELECT a.員工, a.日期, a.國際書碼, a.書名, a.數量, a.單價, a.合計 "
                                "FROM %1 a, (SELECT rid FROM %1 ORDER BY rid LIMIT %2) b WHERE a.國際書碼 LIKE 'ST%'")
                         .arg(t)
                         .arg(perDay - 1));
        }
        if (!tx.commit())
            qFatal("stock records: %s", qPrintable(shopDb().lastError()));
    }
    for (const auto &[name, detail] : {std::pair{QStringLiteral("stock records, a month side by side"), false},
                                       std::pair{QStringLiteral("stock records, a month's records"), true}}) {
        record(name, false, measure(3, {}, [&, detail = detail](int i) {
                   const StockRecords::Range r = StockRecords::range(StockRecords::Span::Month, {}, kToday.addMonths(-(i % 12)), {}, {});
                   const StockRecords::Listing l = detail ? StockRecords::details(StockRecords::Kind::Both, r)
                                                          : StockRecords::dailyTotals(StockRecords::Kind::Both, r);
                   if (!l.error.isEmpty() || l.lines.size() < 2)
                       qFatal("stock records: %s", qPrintable(l.error));
               }));
    }
    record(QStringLiteral("stock records, a year's totals"), false, measure(3, {}, [&](int) {
               const StockRecords::Listing l = StockRecords::dailyTotals(
                   StockRecords::Kind::Both, StockRecords::range(StockRecords::Span::Period, {}, {}, kToday.addYears(-1), kToday));
               if (!l.error.isEmpty())
                   qFatal("stock records: %s", qPrintable(l.error));
           }));
    record(QStringLiteral("payables: a supplier's month"), false, measure(runs, {}, [&](int i) {
               if (!Payables::search(QStringLiteral("S%1").arg(i % 20), kToday.addMonths(-1), kToday))
                   qFatal("payables search failed");
           }));
    // Shift accounts, the detailed report's second half: its thirteen logs
    // filled with ten rows a day over 1000 days (100 in the small shop), then
    // the whole report (both halves, stock-in and returns asked for) timed
    // again for a day and a month. Filled once: a kept shop has them already.
    // The logs are also what reports 20, 23, 33 and 52 to 58 list.
    // A year's text is too long to show at once: its first page is timed
    // (what the window shows while the rest is written) beside the whole run
    // off the screen's thread, both files written, as the window runs it.
    const QStringList withLogs{QStringLiteral("shift report, both halves with their logs, one day"),
                               QStringLiteral("shift report, both halves with their logs, one month"),
                               QStringLiteral("shift report, both halves with their logs, a year: its first page"),
                               QStringLiteral("shift report, both halves with their logs, a year: the whole run off the screen's thread")};
    if (std::any_of(withLogs.begin(), withLogs.end(), wanted) || anyReportWanted()) {
        const int days = shop.label == QStringLiteral("large") ? 1000 : 100;
        const bool filled =
            shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")).toLongLong() >= qint64(days) * 10;
        const QStringList dayLogs = {
            QStringLiteral("INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES (?, ?, ?, '零租', 2000, 80, 1600, '0')"),
            QStringLiteral("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 書名, 租金) VALUES (?, ?, ?, '零租', '海賊', 1000)"),
            QStringLiteral("INSERT INTO 零租扣押金記錄 (員工, 日期, 卡號, 類別, 租金, 原押金, 餘押金) VALUES (?, ?, ?, '零租', 1000, 50000, 49000)"),
            QStringLiteral("INSERT INTO 書況記錄 (員工, 日期, 卡號, 書名, 金額, 書況, 收入) VALUES (?, ?, ?, '海賊', 5000, 2, 0)")};
        const QStringList timeLogs = {
            QStringLiteral("INSERT INTO 點數異動記錄 (員工, 日期, 卡號, 原點數, 異點數) VALUES (?, ?, ?, 10000, 12000)"),
            QStringLiteral("INSERT INTO 包月異動記錄 (員工, 日期, 卡號, 原書數, 異書數) VALUES (?, ?, ?, 20, 30)"),
            QStringLiteral("INSERT INTO 會員入方案記錄 (員工, 日期, 卡號, 方案, 會費, 模式) VALUES (?, ?, ?, 1, 500, 1)"),
            QStringLiteral("INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠) VALUES (?, ?, ?, 1000, 0)"),
            QStringLiteral("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) VALUES (?, ?, ?, 10000, 1000, 9000)"),
            QStringLiteral("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 取書) VALUES (?, ?, ?, 100, 300, 200, '畫冊', 'N')")};
        const QString stock = QStringLiteral(
            "INSERT INTO %1 (員工, 日期, 書名, 集數, 定價, 數量, 折數, 單價, 合計) VALUES (?, ?, '海賊', 100, 10000, 10, 60, 60, 600)");
        // A commit every 50 days (6,500 rows): 130,000 single-row commits on
        // the large shop each waited for the disk.
        std::unique_ptr<Transaction> tx;
        for (int d = 0; d < days && !filled; ++d) {
            if (!tx)
                tx = std::make_unique<Transaction>();
            const QDate day = kToday.addDays(-d);
            for (int i = 0; i < 10; ++i) {
                const QString at = day.toString(Qt::ISODate) + QStringLiteral(" %1:00:00").arg(10 + i);
                for (const QString &sql : dayLogs)
                    exec(sql, {kStaff, day.toString(Qt::ISODate), card(d * 10 + i)});
                for (const QString &sql : timeLogs)
                    exec(sql, {kStaff, at, card(d * 10 + i)});
                exec(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES (?, ?, '文具', 3000)"),
                     {kStaff, at});
                for (const char *table : {"進書", "退書"})
                    exec(stock.arg(QString::fromUtf8(table)), {kStaff, day.toString(Qt::ISODate)});
            }
            if (d % 50 == 49 || d == days - 1) {
                if (!tx->commit())
                    qFatal("shift logs: %s", qPrintable(shopDb().lastError()));
                tx.reset();
            }
        }
    }
    record(withLogs[0], false, shiftReport(ShiftReport::Range::Day));
    record(withLogs[1], false, shiftReport(ShiftReport::Range::Month));
    if (wanted(withLogs[2]) || wanted(withLogs[3])) {
        // Both files go to a folder of their own, dropped after.
        QTemporaryDir files;
        const QString shopFolder = ShopFolder::path();
        ShopFolder::setPath(files.path());
        ShiftReport::Filter f;
        f.byStaff = false;
        f.staff = kStaff;
        f.range = ShiftReport::Range::Period;
        f.day = f.month = f.to = kToday;
        f.from = kToday.addYears(-1);
        f.withStockIn = f.withReturns = true;
        QList<double> firstPages;
        QElapsedTimer clock;
        const Measure whole = measure(std::max(3, runs / 4), {}, [&](int) {
            clock.start();
            double first = -1;
            const ShiftReport::FileRun r =
                ShiftReport::runIntoFiles(f, kStaff, nullptr, [&](const QStringList &) { first = double(clock.nsecsElapsed()) / 1e6; });
            if (!r.result.errors.isEmpty() || !r.written)
                qFatal("shift report: %s", qPrintable(r.result.errors.value(0, r.error)));
            firstPages << first;
        });
        firstPages.removeFirst();  // the untimed run's
        std::sort(firstPages.begin(), firstPages.end());
        Measure first;
        first.medianMs = firstPages[firstPages.size() / 2];
        ShopFolder::setPath(shopFolder);
        record(withLogs[2], false, first);
        record(withLogs[3], false, whole);
    }
    // The logs the reports read that nothing above writes, a day's worth of
    // each over 1000 days (100 in the small shop), as the counter writes
    // them: the points members' purchases (19, 46), timed readings (15, 29,
    // 30), arrears repaid (16), goods sold, some of them catalogue books
    // (17, 60, 61), deposits taken and given back (21, 22), rebate changes
    // (59), suspensions (13, 14) and book conditions of members and of
    // others (34 to 36); one rental line in a hundred of the history copied
    // as a walk-in reading (48); and one monthly member in a hundred
    // suspended (12). Each is seeded once, found again by its staff name or
    // remark (a kept shop has them), all in one transaction of statements of
    // many rows each.
    if (anyReportWanted()) {
        const int days = shop.label == QStringLiteral("large") ? 1000 : 100;
        const QString manager = QStringLiteral("店長");
        const auto someCard = [&](qint64 n) { return ShopGenerator::memberCard((n * 7919 + 17) % members); };
        const auto someBook = [&](qint64 n) { return ShopGenerator::bookCode((n * 104729 + 3) % shop.size.books); };
        const auto at = [](const QDate &day, int hour) {
            return day.toString(Qt::ISODate) + QStringLiteral(" %1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
        };
        // The purchases seeded above are all of zero-rent cards; these are the
        // points members' own (report 46 shows each one's newest).
        const QStringList pointsCards = column(QStringLiteral("SELECT 卡號 FROM 點數會員 ORDER BY rid"));
        if (pointsCards.isEmpty())
            qFatal("the shop has no points members");
        struct Log {
            QString table, marker;  // marker: the condition that finds the seeded rows
            int perDay;
            QStringList columns;
            std::function<QVariantList(const QDate &day, qint64 n)> row;  // n: the row's number over all days
        };
        const QList<Log> logs{
            {QStringLiteral("計時記錄"), QStringLiteral("員工 = '店長'"), 20,
             QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("類別"), QStringLiteral("牌號"),
                         QStringLiteral("開始"), QStringLiteral("結束"), QStringLiteral("時分"), QStringLiteral("元"),
                         QStringLiteral("卡號"), QStringLiteral("備註"), QStringLiteral("付款卡號"), QStringLiteral("付款方式")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 const QString card = n % 2 == 0 ? someCard(n) : QString(QStringLiteral(""));
                 return {manager, day.toString(Qt::ISODate), n % 3 == 0 ? QStringLiteral("包時") : QStringLiteral("計時"),
                         n % 30 + 1, at(day, 10 + n % 10), at(day, 11 + n % 10), 60, 80, card, QStringLiteral(""), card, 0};
             }},
            {QStringLiteral("購點記錄"), QStringLiteral("員工 = '店長'"), 20,
             QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("時間"), QStringLiteral("卡號"),
                         QStringLiteral("購買金額"), QStringLiteral("配發點數"), QStringLiteral("原點數"),
                         QStringLiteral("新點數"), QStringLiteral("原折數"), QStringLiteral("新折數")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 return {manager, day.toString(Qt::ISODate), QStringLiteral("%1:00:00").arg(10 + n % 10),
                         pointsCards[(n * 7919) % pointsCards.size()], 500, 50, 0, 5000, 100, 100};
             }},
            {QStringLiteral("租欠還金"), QStringLiteral("員工 = '店長'"), 5,
             QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("原欠"),
                         QStringLiteral("清還")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 return {manager, day.toString(Qt::ISODate), someCard(n), 5000, 5000};
             }},
            {QStringLiteral("商品銷售"), QStringLiteral("員工 = '店長'"), 50,
             QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("類別"), QStringLiteral("項目"),
                         QStringLiteral("單價"), QStringLiteral("數量"), QStringLiteral("金額"), QStringLiteral("卡號"),
                         QStringLiteral("國際書碼"), QStringLiteral("折數"), QStringLiteral("原價"), QStringLiteral("折扣"),
                         QStringLiteral("進價"), QStringLiteral("現點")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 const bool book = n % 5 == 0;  // one sale in five a catalogue book, the rest drinks
                 const qint64 quantity = 1 + n % 3, price = book ? 100 : 30;
                 return {manager, day.toString(Qt::ISODate), book ? QStringLiteral("書") : QStringLiteral("飲料"),
                         book ? QStringLiteral("書") : QStringLiteral("紅茶"), price, quantity, price * quantity,
                         n % 2 == 0 ? someCard(n) : QString(QStringLiteral("")),
                         book ? someBook(n % 2000) : QStringLiteral("BENCHMEAL01"), 100, price, 0, price * 6 / 10, 0};
             }},
            {QStringLiteral("押金記錄"), QStringLiteral("員工 = '店長'"), 5,
             QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("類別"),
                         QStringLiteral("押金")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 return {manager, day.toString(Qt::ISODate), someCard(n), QStringLiteral("零租"), 50000};
             }},
            {QStringLiteral("退押金記錄"), QStringLiteral("員工 = '店長'"), 3,
             QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("類別"),
                         QStringLiteral("原押金"), QStringLiteral("退押金")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 return {manager, day.toString(Qt::ISODate), someCard(n), QStringLiteral("零租"), 50000, 50000};
             }},
            {QStringLiteral("回饋金異動記錄"), QStringLiteral("員工 = '店長'"), 5,
             QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("原回饋金"),
                         QStringLiteral("異回饋金"), QStringLiteral("備註")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 return {manager, at(day, 10 + n % 10), someCard(n), 200, 0, QStringLiteral("回饋金折抵")};
             }},
            {QStringLiteral("停租記錄"), QStringLiteral("備註 = '逾期停租'"), 3,
             QStringList{QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("類別"), QStringLiteral("限還日期"),
                         QStringLiteral("停租期限"), QStringLiteral("停租日期"), QStringLiteral("備註")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 return {day.toString(Qt::ISODate), someCard(n), QStringLiteral("零租"),
                         day.addDays(-14).toString(Qt::ISODate), 14, day.addDays(14).toString(Qt::ISODate),
                         QStringLiteral("逾期停租")};
             }},
            {QStringLiteral("書況記錄"), QStringLiteral("員工 = '店長'"), 5,
             QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("對象"), QStringLiteral("卡號"),
                         QStringLiteral("國際書碼"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("數量"),
                         QStringLiteral("訂價"), QStringLiteral("折數"), QStringLiteral("書況"), QStringLiteral("備註"),
                         QStringLiteral("收入"), QStringLiteral("金額")},
             [&](const QDate &day, qint64 n) -> QVariantList {
                 const bool member = n % 5 != 0;  // one in five a reader without a card
                 return {manager, day.toString(Qt::ISODate), member ? 0 : 1,
                         member ? someCard(n) : QString(QStringLiteral("")), someBook(n), QStringLiteral("海賊王1"), 100,
                         1, 10000, 50, 2, QStringLiteral(""), 0, 5000};
             }},
        };
        bool seeded = false;
        QElapsedTimer seeding;
        seeding.start();
        Transaction tx;
        for (const Log &log : logs) {
            const qint64 want = qint64(days) * log.perDay;
            if (shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(log.table, log.marker)).toLongLong()
                >= want)
                continue;
            insertRows(log.table, log.columns, want,
                       [&](qint64 n) { return log.row(kToday.addDays(-(n / log.perDay)), n); });
            seeded = true;
        }
        if (shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 動作 = '內閱'")).toLongLong() == 0) {
            const QString columns = QStringLiteral(
                "員工, 日期, 租況, 卡號, 會員類別, 國際書碼, 店內書碼, 書名, 集數, 數量, 書籍類別, 排放櫃位, %1, 租金, "
                "逾期金, 損毀金, 限還日期, 限還書箱, 回饋金, 生效日期, 回饋, 租書時間, 還書日期, 還書時間, 扣金, 新書, 續租, "
                "次數, 停租");
            exec(QStringLiteral("INSERT INTO 外租內閱歷史 (%1) SELECT %2 FROM 外租內閱歷史 WHERE rid % 100 = 0 AND 動作 = '外租'")
                     .arg(columns.arg(QStringLiteral("動作")), columns.arg(QStringLiteral("'內閱'"))));
            seeded = true;
        }
        // One monthly member in a hundred suspended (12), none the bench
        // signs in (by card or by a phone's last four, shared by members
        // 10,000 apart).
        if (shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 租況 = '停租'")).toLongLong() == 0) {
            QSet<qint64> signedIn;
            for (qint64 i = 0; i < 64; ++i)
                signedIn.insert((i * 7919 + 11) % members % 10000);
            QVariantList cards;
            for (qint64 n = 50; n < members; n += 100)
                if (!signedIn.contains(n % 10000))
                    cards << ShopGenerator::memberCard(n);
            exec(QStringLiteral("UPDATE 客戶資料 SET 租況 = '停租' WHERE 類別 = '包月' AND 卡號 IN (%1)")
                     .arg(QStringList(cards.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                 cards);
            seeded = true;
        }
        if (!tx.commit())
            qFatal("report logs: %s", qPrintable(shopDb().lastError()));
        // What the server's autovacuum does soon after: the statistics and
        // the pages marked all-visible (outside a transaction).
        if (seeded && backend == QStringLiteral("postgresql"))
            exec(QStringLiteral("VACUUM ANALYZE"));
        if (seeded)
            out << "  (the reports' logs seeded in " << QString::number(seeding.elapsed() / 1000.0, 'f', 1) << " s)\n";
    }
    // The counter's 61 reports. A report that lists no rows in the bench's
    // shop would time nothing: the bench stops and says which.
    {
        const QString yearAgo = kToday.addYears(-1).toString(Qt::ISODate);
        for (const ReportCase &c : reportCases()) {
            const QString name = QString::fromUtf8(c.name);
            const QString pageOp = name.section(QLatin1Char(':'), 0, 0)
                                   + QStringLiteral(": its page SumALL.html, the whole run off the screen's thread");
            if (!wanted(name) && !(c.keys == Keys::None && wanted(pageOp)))
                continue;
            const int number = c.number;
            CounterReports::Filters base;
            base.dateA = number == 42 || number == 43 ? kToday.addMonths(-1) : kToday.addYears(-1);
            base.dateB = kToday;
            base.today = kToday;
            base.category = QStringLiteral("全部書類");
            base.memberSplit = number == 50 ? QStringLiteral("區分會員統計") : QStringLiteral("不分會員統計");
            QList<std::pair<QString, QString>> keys;  // member, book
            if (c.keys != Keys::None) {
                const QString sql = QString::fromUtf8(c.picks);
                Recordset rs = MSSQLMod::OpenSqlRs(sql, sql.contains(QLatin1Char('?')) ? QVariantList{yearAgo} : QVariantList{});
                for (; !rs.isEOF(); rs.MoveNext()) {
                    const QString card = c.keys == Keys::Book ? QString() : rs.text(QStringLiteral("卡號"));
                    const QString book = c.keys == Keys::Book        ? rs.text(QStringLiteral("國際書碼"))
                                         : c.keys == Keys::CardTitle ? rs.text(QStringLiteral("書名")).left(2)
                                                                     : QString();
                    keys.append({card, book});
                }
                if (keys.isEmpty())
                    qFatal("%s: no member or book of the bench's shop has rows for it", c.name);
            }
            const bool money = number == 41 || number == 53;
            bool cut = false;  // more rows than the report page's grid holds
            record(name, false, measure(keys.isEmpty() ? 3 : runs, {}, [&](int i) {
                       if (money) {
                           const MoneyReport::Report r = MoneyReport::build(
                               number == 41 ? MoneyReport::Unit::Day : MoneyReport::Unit::Month, base.dateA, base.dateB);
                           if (!r.result || !r.errors.isEmpty())
                               qFatal("report %d: %s", number, qPrintable(r.result.message + r.errors.join(QLatin1Char(' '))));
                           if (r.total == Money())
                               qFatal("report %d took nothing in the bench's shop", number);
                           return;
                       }
                       CounterReports::Filters f = base;
                       if (!keys.isEmpty())
                           std::tie(f.member, f.book) = keys[i % keys.size()];
                       const CounterReports::Step step = CounterReports::prepare(number, f);
                       if (!step.result)
                           qFatal("report %d: %s", number, qPrintable(step.result.message));
                       // A paged report: its count and the first page, as the window shows it.
                       if (step.query.paged()) {
                           const CounterReports::Pages p = CounterReports::pages(step.query);
                           PagedListModel list;
                           list.load(p.listing, p.count);
                           if (!p.result)
                               qFatal("report %d: %s", number, qPrintable(p.result.message));
                           if (p.count == 0 || list.textsAt(1).isEmpty())
                               qFatal("report %d lists no rows in the bench's shop: nothing of it was timed", number);
                           return;
                       }
                       // The rows the report page's grid holds, the others counted.
                       const CounterReports::Rows r = CounterReports::run(number, step.query, nullptr, CounterReports::kShownRows);
                       cut = r.cut();
                       if (!r.result)
                           qFatal("report %d: %s", number, qPrintable(r.result.message));
                       if (r.rows.isEmpty())
                           qFatal("report %d lists no rows in the bench's shop (%s %s): nothing of it was timed", number,
                                  qPrintable(f.member), qPrintable(f.book));
                   }));
            // The page (檢視報表) of a paged report or of one longer than
            // the grid holds: every row of the period written to
            // SumALL.html, once, in a folder of its own.
            CounterReports::Filters pageFilters = base;
            if (keys.isEmpty() && !money && (cut || CounterReports::prepare(number, pageFilters).query.paged())
                && wanted(pageOp)) {
                QTemporaryDir files;
                const QString shopFolder = ShopFolder::path();
                ShopFolder::setPath(files.path());
                record(pageOp, false, measure(1, {}, [&](int) {
                           CounterReports::Filters f = base;
                           const CounterReports::Step step = CounterReports::prepare(number, f);
                           const CounterReports::SavedPage saved = CounterReports::saveReport(step.title, number, step.query);
                           if (!saved.result)
                               qFatal("report %d's page: %s", number, qPrintable(saved.result.message));
                       }, 0));
                ShopFolder::setPath(shopFolder);
            }
        }
    }
    // 暢銷統計: the ranking of every category over a day, a year and all
    // time, and of one category over a year (the 1,000 titles of most
    // rentals); and the 22 fixed statistics, 22 over a year.
    {
        struct Ranking {
            Rankings::Dates dates;
            const char *category;
            const char *name;
        };
        for (const Ranking &k : {Ranking{Rankings::Dates::Day, "全部", "ranking, a day, every category"},
                                 Ranking{Rankings::Dates::Period, "全部", "ranking, a year, every category"},
                                 Ranking{Rankings::Dates::Period, "漫畫", "ranking, a year, one category"},
                                 Ranking{Rankings::Dates::AllTime, "全部", "ranking, all time, every category"}}) {
            Rankings::Filter f;
            f.text = QString::fromUtf8(k.category);
            f.dates = k.dates;
            f.day = kToday;
            f.from = kToday.addYears(-1);
            f.to = kToday;
            f.top = 1000;
            const CounterReports::Query q = *Rankings::rankingQuery(f);
            record(QString::fromUtf8(k.name), false, measure(3, {}, [&](int) {
                       const CounterReports::Rows r = CounterReports::rows(q);
                       if (!r.result || r.rows.isEmpty())
                           qFatal("%s: %s", k.name, r.result ? "no rows in the bench's shop" : qPrintable(r.result.message));
                   }));
        }
        Rankings::Period year;
        year.given = true;
        year.from = kToday.addYears(-1);
        year.to = kToday;
        for (int number = 1; number <= Rankings::kFixedCount; ++number) {
            const char *name = kStatistics[number - 1];
            record(QString::fromUtf8(name), false, measure(3, {}, [&](int) {
                       const CounterReports::Rows r = Rankings::runFixed(number, year);
                       if (!r.result || r.rows.isEmpty())
                           qFatal("%s: %s", name, r.result ? "no rows in the bench's shop" : qPrintable(r.result.message));
                   }));
        }
    }
    // Merchandise sales: the checkout of a member's sale of two goods lines
    // and a catalogue book (one transaction with the stock, spending and the
    // rows), and a book looked up by its code in the sales window.
    {
        // Written once: a kept shop, and each round, finds them there.
        exec(QStringLiteral("INSERT INTO 商品類別 (類別) SELECT '飲料' WHERE NOT EXISTS "
                            "(SELECT 1 FROM 商品類別 WHERE 類別 = '飲料')"));
        exec(QStringLiteral("INSERT INTO 商品項目 (類別, 項目, 單價, 庫存) SELECT '飲料', '紅茶', 30, 1000000 WHERE NOT EXISTS "
                            "(SELECT 1 FROM 商品項目 WHERE 類別 = '飲料' AND 項目 = '紅茶')"));
        const qint64 item =
            shopDb().scalar(QStringLiteral("SELECT MAX(rid) FROM 商品項目 WHERE 類別 = '飲料' AND 項目 = '紅茶'")).toLongLong();
        const QString book =
            shopDb().scalar(QStringLiteral("SELECT MIN(國際書碼) FROM 店內書籍 WHERE 庫存 >= 1")).toString();
        record(QStringLiteral("checkout of a sale, goods and a book"), true, measure(runs, {}, [&](int i) {
                   SalesLine tea;
                   tea.category = QStringLiteral("飲料");
                   tea.name = QStringLiteral("紅茶|半糖");
                   tea.unitPrice = tea.listPrice = tea.cost = 30;
                   tea.quantity = 2;
                   tea.amount = 60;
                   tea.itemRowId = item;
                   SalesLine copy;
                   copy.name = QStringLiteral("書");
                   copy.bookCode = book;
                   copy.unitPrice = copy.listPrice = copy.amount = 100;
                   PostSale sale;
                   sale.lines = {tea, tea, copy};
                   sale.card = card(i);
                   sale.staff = kStaff;
                   sale.day = kToday.toString(Qt::ISODate);
                   if (const PostingResult r = sale.post(); !r)
                       qFatal("sale: %s", qPrintable(r.message));
               }));
        record(QStringLiteral("sales book look-up by code"), true, measure(runs, {}, [&](int) {
                   SalesSession s;
                   if (s.scanBook(book).result.failed())
                       qFatal("sales book look-up failed");
               }));
    }
    // Booths: a walk-in start with today's tariff read, an order of two
    // lines looked up among the shop's books and stored, a move to the next
    // booth and back with the order; both booths made free again between runs.
    // None of it is the counter's, which the later rounds time alone.
    if (counterRound == 0) {
        (void)UserCHSMod::EnsureBoothRows();
        // A kept shop has them from its last run.
        exec(QStringLiteral("DELETE FROM 包廂計費設定 WHERE 序號 IN (1, 2)"));
        exec(QStringLiteral("DELETE FROM 店內書籍 WHERE 國際書碼 = 'BENCHMEAL01'"));
        for (const char *day : {"日", "一", "二", "三", "四", "五", "六"})
            for (int booth : {1, 2})
                // Priced as a shop prices a booth: an empty price refuses the start.
                exec(QStringLiteral("INSERT INTO 包廂計費設定 (序號, 星期, 計費方式, 計時分鐘, 計時元, 會員折扣, 分內不計費, "
                                    "每包小時, 小時元, 提醒) VALUES (?, ?, '1', 30, ?, 90, 10, 2, ?, 10)"),
                     {booth, QString::fromUtf8(day), Money::whole(40).toColumn(), Money::whole(150).toColumn()});
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 定價) VALUES ('BENCHMEAL01', '綠茶', '飲料', 3500)"));
        const auto freeBooths = [](int) {
            exec(QStringLiteral("UPDATE 包廂設定 SET 開始 = '', 包時 = '', 人數 = 0, 狀態 = '0', 卡號 = '', 方式 = '0', "
                                "備註 = '', 提醒 = 0 WHERE 序號 IN (1, 2)"));
            exec(QStringLiteral("DELETE FROM 點餐暫存"));
        };
        record(QStringLiteral("booth: start, order two items, move and back"), false, measure(runs, freeBooths, [&](int) {
                   const BoothSessions::StartRequest walkIn{false, {}, BoothSessions::Mode::Timed, 1, 2};
                   const PostingResult started = BoothSessions::start(1, walkIn, Clock::now());
                   BoothFoodOrder order;
                   order.load(1, QStringLiteral("飲料"));
                   order.scanIn(QStringLiteral("BENCHMEAL01"));
                   order.scanIn(QStringLiteral("BENCHMEAL01"));
                   if (!started || !order.confirm() || !UserCHSMod::MoveBoothSession(1, 2, 3)
                       || !UserCHSMod::MoveBoothSession(2, 1, 3))
                       qFatal("the booth session failed: %s", qPrintable(started.message));
               }));
        freeBooths(0);
    }
    // Booth bills: a year of closed bills of 27 booths (five a booth and day,
    // each with three lines and a total line, and a drink on every other),
    // then one booth's history of a day, a month and one card, and the
    // accounts of a day and of a month. The year is only set up when --only
    // wants one of them.
    if (const QStringList ops{QStringLiteral("booth bills: one booth's day"), QStringLiteral("booth bills: one booth's month"),
                              QStringLiteral("booth bills: one card's at a booth"), QStringLiteral("booth bills: accounts of a day"),
                              QStringLiteral("booth bills: accounts of a month")};
        std::any_of(ops.begin(), ops.end(), wanted)) {
        constexpr int kBooths = 27;
        (void)MSSQLMod::ExecSql(QStringLiteral("UPDATE 包廂設定 SET 號碼 = '0' || CAST(序號 AS VARCHAR(3)) WHERE 序號 < 27"));
        Transaction tx;
        // A kept shop has last run's year.
        for (const char *table : {"包廂消費記錄", "包廂消費明細記錄", "點餐記錄"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        for (int d = 0; d < 365; ++d) {
            const QString day = kToday.addDays(-d).toString(Qt::ISODate);
            exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "INSERT INTO 包廂消費記錄 (序號, 員工, 日期, 編號, 金額, 開始, 包時, 結束, 人數, 卡號, 方式, 備註) "
                                "SELECT i % ?, ?, ?, i / ? + 1, 200 + i, '', '', '', 2, "
                                "CASE WHEN (i / ?) % 3 = 0 THEN 'BENCHCARD' ELSE '' END, '0', '' FROM n"),
                 {kBooths * 5 - 1, kBooths, kStaff, day, kBooths, kBooths});
            for (int line = 1; line <= 4; ++line)
                exec(QStringLiteral("INSERT INTO 包廂消費明細記錄 (序號, 日期, 編號, 水號, 項目, 金額) "
                                    "SELECT 序號, 日期, 編號, ?, ?, 金額 FROM 包廂消費記錄 WHERE 日期 = ?"),
                     {line, line == 4 ? QStringLiteral("合計") : QStringLiteral("二:計,日內,60分,80元,2人"), day});
            exec(QStringLiteral("INSERT INTO 點餐記錄 (序號, 日期, 編號, 條碼, 品名, 數量, 單價, 金額) "
                                "SELECT 序號, 日期, 編號, 'BENCHMEAL01', '綠茶', 1, 3500, 35 FROM 包廂消費記錄 "
                                "WHERE 日期 = ? AND 編號 % 2 = 1"),
                 {day});
        }
        if (!tx.commit())
            qFatal("booth bills: %s", qPrintable(shopDb().lastError()));
        const int savedCount = ServerSettings.BoothCount;
        ServerSettings.BoothCount = kBooths;
        const auto history = [](BoothBillHistory::Search s) {
            const BoothBillHistory::Found f = BoothBillHistory::search(5, s);
            if (!f.result || f.bills.isEmpty())
                qFatal("booth bill history: %s", qPrintable(f.result.message));
            (void)BoothBillHistory::lines(5, f.bills.first().date, f.bills.first().number);
        };
        record(QStringLiteral("booth bills: one booth's day"), false, measure(runs, {}, [&](int) {
                   history({BoothBillHistory::Search::Day, kToday, {}, {}, 0, {}});
               }));
        record(QStringLiteral("booth bills: one booth's month"), false, measure(runs, {}, [&](int) {
                   history({BoothBillHistory::Search::Period, {}, kToday.addMonths(-1), kToday, 0, {}});
               }));
        record(QStringLiteral("booth bills: one card's at a booth"), false, measure(runs, {}, [&](int) {
                   history({BoothBillHistory::Search::Given, {}, {}, {}, 0, QStringLiteral("BENCHCARD")});
               }));
        const auto accounts = [](bool period) {
            BoothAccounts::Filter f;
            f.byStaff = false;
            f.period = period;
            f.day = kToday;
            f.from = kToday.addMonths(-1);
            f.to = kToday;
            f.boothCount = kBooths;
            if (const BoothAccounts::Result r = BoothAccounts::run(f); !r.result || r.rows.isEmpty())
                qFatal("booth accounts: %s", qPrintable(r.result.message));
        };
        record(QStringLiteral("booth bills: accounts of a day"), false, measure(3, {}, [&](int) { accounts(false); }));
        record(QStringLiteral("booth bills: accounts of a month"), false, measure(3, {}, [&](int) { accounts(true); }));
        ServerSettings.BoothCount = savedCount;
    }
    // Rental history views: one member's ten tabs by card, the quick lookup
    // over a month, and every member's view (a page of each list, totals by
    // aggregate queries).
    {
        const QDate today = kToday;
        record(QStringLiteral("member history: one member's tabs"), false, measure(runs, {}, [&](int i) {
                   const QString card = ShopGenerator::memberCard((i * 7919 + 11) % members);
                   const MemberHistory::Scope one = MemberHistory::Scope::of(card);
                   for (const MemberHistory::Tab &t :
                        {MemberHistory::pointsPurchases(one), MemberHistory::monthPurchases(one),
                         MemberHistory::onLoan(one, today), MemberHistory::overdue(one, today),
                         MemberHistory::returned(one, QStringLiteral("零租")), MemberHistory::withdrawn(one),
                         MemberHistory::arrears(one), MemberHistory::timedUse(one), MemberHistory::merchandise(one),
                         MemberHistory::bookConditions(one), MemberHistory::plans(one)})
                       if (!t.error.isEmpty())
                           qFatal("member history: %s", qPrintable(t.error));
               }));
        record(QStringLiteral("member history: every member's view"), false, measure(3, {}, [&](int) {
                   const MemberHistory::Scope page = MemberHistory::Scope::everyone(0, 500);
                   for (const MemberHistory::Tab &t :
                        {MemberHistory::pointsPurchases(page), MemberHistory::monthPurchases(page),
                         MemberHistory::onLoan(page, today), MemberHistory::overdue(page, today),
                         MemberHistory::returned(page, QString()), MemberHistory::withdrawn(page),
                         MemberHistory::merchandise(page), MemberHistory::bookConditions(page)})
                       if (!t.error.isEmpty())
                           qFatal("every member's history: %s", qPrintable(t.error));
               }));
        record(QStringLiteral("member history: the member list"), false, measure(3, {}, [&](int) {
                   const MemberHistory::MemberGrid g = MemberHistory::memberGrid();
                   if (!g.error.isEmpty() || g.rows.isEmpty())
                       qFatal("the member list: %s", qPrintable(g.error));
               }));
        record(QStringLiteral("quick lookup: a month"), false, measure(3, {}, [&](int) {
                   QuickLookup::Filters f;
                   f.from = today.addMonths(-1);
                   f.to = today;
                   if (!QuickLookup::search(f).error.isEmpty())
                       qFatal("the quick lookup failed");
               }));
    }
    // Book histories: one book's rentals of both tables by (國際書碼, 租況),
    // its sales and condition records; a category's month of rental lines by
    // (書籍類別, 日期), its books' sales and condition records.
    record(QStringLiteral("book history: one book"), false, measure(runs, {}, [&](int i) {
               BookLog::Query q;
               q.code = ShopGenerator::bookCode((i * 7919 + 11) % shop.size.books);
               if (const BookLog::History h = BookLog::read(q); !h.error.isEmpty())
                   qFatal("book history: %s", qPrintable(h.error));
           }));
    record(QStringLiteral("book history: a category's month"), false, measure(3, {}, [&](int i) {
               const QStringList categories{QStringLiteral("漫畫"), QStringLiteral("小說"), QStringLiteral("武俠")};
               BookLog::Query q;
               q.category = categories[i % 3];
               q.period = BookLog::Period{kToday.addMonths(-1), kToday};
               if (const BookLog::History h = BookLog::read(q); !h.error.isEmpty())
                   qFatal("category history: %s", qPrintable(h.error));
           }));

    // The book window's catalogue tools: a title search (contains, as the
    // window's default), the rental totals of the books created in a year,
    // and the export of the whole catalogue into a workbook.
    {
        record(QStringLiteral("catalogue: title search"), false, measure(runs, {}, [&](int i) {
                   const CatalogueSearch::Search s =
                       CatalogueSearch::build(0, QStringLiteral("%1").arg(i % 10), false);
                   if (!CatalogueSearch::run(s.grid).ok())
                       qFatal("the title search failed");
               }));
        record(QStringLiteral("catalogue: rental totals of a year's books"), false, measure(3, {}, [&](int) {
                   if (const RentalIncome::RangeTotals t =
                           RentalIncome::byCreationDates(kToday.addYears(-1), kToday);
                       !t.error.isEmpty())
                       qFatal("the rental totals failed: %s", qPrintable(t.error));
               }));
        QTemporaryDir exports;
        record(QStringLiteral("catalogue: workbook export"), false, measure(1, {}, [&](int) {
                   if (const PostingResult r = CatalogueExport::writeCatalogue(exports.filePath(QStringLiteral("all.xlsx")));
                       !r)
                       qFatal("the workbook export failed: %s", qPrintable(r.message));
               }));
        // 匯出Excel of a title search (every title with a 1 in it, as the grid listed it).
        record(QStringLiteral("catalogue: workbook export of a search"), false, measure(1, {}, [&](int) {
                   const CatalogueSearch::Search s = CatalogueSearch::build(0, QStringLiteral("1"), false);
                   if (const PostingResult r =
                           CatalogueExport::writeSearch(exports.filePath(QStringLiteral("search.xlsx")), s.exported, kToday);
                       !r || r.count == 0)
                       qFatal("the search export failed (%lld books): %s", r.count, qPrintable(r.message));
               }));
        record(QStringLiteral("catalogue: database file export"), false, measure(1, {}, [&](int) {
                   const CatalogueExport::FileLayout layout = CatalogueExport::readLayout();
                   if (!layout.error.isEmpty())
                       qFatal("the catalogue's layout: %s", qPrintable(layout.error));
                   if (const PostingResult r =
                           CatalogueExport::writeDatabaseFile(exports.filePath(QStringLiteral("books.db")), layout);
                       !r || r.count == 0)
                       qFatal("the database file export failed: %s", qPrintable(r.message));
               }));
    }

    // The query tool's memory: a thousand rows of a megabyte each and one
    // value of 200 MB, read as its grid keeps them (every value cut to what
    // a cell shows). Its peak is what counts, not its time.
    {
        const bool lite = shopDb().backend() == Backend::SQLite;
        const QString thousand =
            lite ? QStringLiteral("select x, hex(zeroblob(500000)) AS v from (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                  "SELECT x + 1 FROM n WHERE x < 1000) SELECT x FROM n) q")
                 : QStringLiteral("select x, repeat('a', 1000000) AS v from generate_series(1, 1000) x");
        const QString huge = lite ? QStringLiteral("select hex(zeroblob(100000000)) AS v")
                                  : QStringLiteral("select repeat('a', 200000000) AS v");
        // On SQLite a value past QueryTool::kLongestValue is refused before
        // SQLite builds it: the 200 MB rows then measure the refusal, and the
        // largest values still read, computed and stored, have rows of their own.
        if (lite)
            exec(QStringLiteral("CREATE TEMP TABLE bench_query_tool (n INTEGER, v TEXT)"));
        if (lite)
            exec(QStringLiteral("INSERT INTO bench_query_tool VALUES (1, hex(zeroblob(33000000))), "
                                "(2, hex(zeroblob(100000000)))"));
        std::vector<std::pair<QString, QString>> runs{{QStringLiteral("query tool: 1,000 rows of 1 MB"), thousand},
                                                      {QStringLiteral("query tool: one value of 200 MB"), huge}};
        if (lite) {
            runs.emplace_back(QStringLiteral("query tool: one computed value of 66 MB"),
                              QStringLiteral("select hex(zeroblob(33000000)) AS v"));
            runs.emplace_back(QStringLiteral("query tool: one stored value of 66 MB"),
                              QStringLiteral("select v from bench_query_tool where n = 1"));
            runs.emplace_back(QStringLiteral("query tool: one stored value of 200 MB"),
                              QStringLiteral("select v from bench_query_tool where n = 2"));
        }
        for (const auto &run : runs) {
            const QString &op = run.first;
            const QString &sql = run.second;
            const bool refused = lite && op.contains(QLatin1String("200 MB"));
            record(op, false, measure(1, {}, [&](int) {
                       const QueryTool::Run r = QueryTool::run(sql);
                       const bool asExpected = refused ? !r.ok && r.logLine.contains(QStringLiteral("查詢工具能顯示的"))
                                                       : r.ok && !r.rows.isEmpty();
                       if (!asExpected)
                           qFatal("the query tool failed: %s", qPrintable(r.logLine));
                   }));
        }
        if (lite)
            exec(QStringLiteral("DROP TABLE temp.bench_query_tool"));
    }

    // The catalogue correction against the shop's copy of the shared
    // library: every book looked up by its code and written by its row id,
    // 500 books a transaction. The copy holds every code of the catalogue
    // with the book's own values, so each walk writes every book and a kept
    // shop stays as it was.
    {
        const auto copyTheCatalogue = [](int) {
            exec(QStringLiteral("DELETE FROM STOREBKS"));
            exec(QStringLiteral("INSERT INTO STOREBKS (CRDATE, INTERBKBAR, CLASSES, ARKS, BKName, ASERIES, PENSTER, "
                                "BKCONCERN, PORGY, MARKSPRICE) "
                                "SELECT MIN(建檔日期), 國際書碼, MIN(類別), MIN(櫃位), MIN(書名), MIN(系列), MIN(作者), "
                                "MIN(出版社), MIN(集數), MIN(定價) FROM 店內書籍 WHERE 國際書碼 <> '' GROUP BY 國際書碼"));
        };
        record(QStringLiteral("library: catalogue correction of every book"), false,
               measure(1, copyTheCatalogue, [&](int) {
                   const CatalogueCorrection::Counts c = CatalogueCorrection::correct(QString(), false);
                   if (c.failed > 0 || c.corrected == 0)
                       qFatal("the catalogue correction failed (%lld corrected): %s", c.corrected,
                              qPrintable(c.failure));
               }));
    }

    // Plans of the slow ones, while the large shop is open.
    if ((shop.label != QStringLiteral("large") && !o.allPlans) || counterRound > 0)
        return;
    for (const Row &r : std::as_const(rows)) {
        const auto large = r.at.find(key);  // the shop just measured
        if (large == r.at.end())
            continue;
        const auto small = r.at.find(backend + QStringLiteral("/small"));
        const double ratio = small == r.at.end() || small->second.medianMs <= 0 ? 0
                                                                                  : large->second.medianMs / small->second.medianMs;
        const double target = targetMs(r.operation, backend);
        const bool slow = (target > 0 && large->second.medianMs > target) || (r.counterAction && ratio > 2)
                          || large->second.medianMs > 100;
        if (slow || o.allPlans)
            printPlans(backend, r, large->second);
    }
}

#undef record

bool openShop(const Options &o, const QString &backend, const DbConfig &server, const QString &folder, Shop &shop)
{
    DbConfig c;
    bool reuse = false;
    // A later round opens the shop the first one made or reused.
    const bool keepShop = !o.keep.isEmpty() || counterRound > 0;
    if (backend == QStringLiteral("sqlite")) {
        c.backend = Backend::SQLite;
        c.sqliteFile = QDir(folder).filePath(QStringLiteral("bench-%1.db").arg(shop.label));
        reuse = keepShop && QFile::exists(c.sqliteFile);
        if (!reuse)
            QFile::remove(c.sqliteFile);
    } else {
        c = server;
        c.database = benchDatabase(shop.label);
        const QString created = adminExec(server, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(c.database));
        reuse = !created.isEmpty() && keepShop;
        if (!created.isEmpty() && !reuse) {
            adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS ") + c.database);
            if (const QString e = adminExec(server, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(c.database));
                !e.isEmpty())
                qFatal("%s", qPrintable(e));
        }
    }
    QString why;
    QElapsedTimer clock;
    clock.start();
    if (!shopDb().open(c, &why) || !shopDb().ensureSchema(&why))
        qFatal("%s: %s", qPrintable(backend), qPrintable(why));
    if (reuse) {
        out << backend << " " << shop.label << ": reusing the kept shop (schema brought up to date in "
            << clock.elapsed() / 1000.0 << " s)\n";
        // A schema change that wrote many rows (a new derived table filled):
        // what the server's autovacuum does soon after, as for a new shop.
        if (backend == QStringLiteral("postgresql") && clock.elapsed() > 1000)
            exec(QStringLiteral("VACUUM ANALYZE"));
        return true;
    }
    clock.restart();
    const PostingResult r = ShopGenerator::generate(shop.size, o.seed, kToday, nullptr, [](const QString &line) {
        out << "    " << line << "\n";
        out.flush();
    });
    if (!r)
        qFatal("generator: %s", qPrintable(r.message));
    // PostgreSQL's autovacuum gathers the planner's statistics and marks the
    // pages all-visible (what lets a covering index answer without the
    // table) soon after a bulk load; the program never asks SQLite to
    // analyse, so its shop has no statistics.
    if (backend == QStringLiteral("postgresql")) {
        exec(QStringLiteral("VACUUM ANALYZE"));
        // What the vacuum could mark (a transaction left open anywhere would
        // keep it from marking the load's pages).
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral(
            "SELECT relname, relallvisible, relpages FROM pg_class WHERE relname IN ('外租內閱', '外租內閱歷史') ORDER BY relname"));
        for (; !rs.isEOF(); rs.MoveNext())
            out << "  " << rs.text(QStringLiteral("relname")) << ": " << rs.integer(QStringLiteral("relallvisible"))
                << " of " << rs.integer(QStringLiteral("relpages")) << " pages all-visible\n";
    }
    // The bulk load leaves the server (or SQLite's log) with a checkpoint of
    // a million rows to write, which would otherwise land in the timed
    // commits; a shop's server has written its day long before. A server
    // that refuses (a named one, without the right) is timed as it is.
    (void)MSSQLMod::ExecSql(backend == QStringLiteral("postgresql") ? QStringLiteral("CHECKPOINT")
                                                                     : QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    out << backend << " " << shop.label << ": generated " << r.count << " rows in "
        << QString::number(clock.elapsed() / 1000.0, 'f', 1) << " s\n";
    out.flush();
    return true;
}

Options parse(const QStringList &args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QStringLiteral("--sizes"))
            o.sizes = next.split(QLatin1Char(','), Qt::SkipEmptyParts), ++i;
        else if (a == QStringLiteral("--backends"))
            o.backends = next.split(QLatin1Char(','), Qt::SkipEmptyParts), ++i;
        else if (a == QStringLiteral("--runs"))
            o.runs = std::max(1, next.toInt()), ++i;
        else if (a == QStringLiteral("--rounds"))
            o.rounds = std::max(1, next.toInt()), ++i;
        else if (a == QStringLiteral("--seed"))
            o.seed = next.toULongLong(), ++i;
        else if (a == QStringLiteral("--keep"))
            o.keep = next, ++i;
        else if (a == QStringLiteral("--plans"))
            o.allPlans = true;
        else if (a == QStringLiteral("--only"))
            o.only = QRegularExpression(next), ++i;
        else if (a == QStringLiteral("--smoke"))
            o.smoke = true;
        else {
            out << "usage: tamrel-bench [--sizes small,large] [--backends sqlite,postgresql] [--runs 7] [--rounds 3] "
                   "[--seed 1] [--keep DIR] [--plans] [--only REGEX] [--smoke]\n";
            out.flush();
            std::exit(a == QStringLiteral("--help") ? 0 : 2);
        }
    }
    if (o.smoke) {
        o.sizes = {QStringLiteral("small")};
        o.runs = 1;
        o.rounds = 1;
    }
    return o;
}

QString cell(const Row &r, const QString &key)
{
    const auto m = r.at.find(key);
    return m == r.at.end() ? QStringLiteral("–") : QString::number(m->second.medianMs, 'f', 2);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(stopClusterOnFatal);
    const Options o = parse(app.arguments());
    onlyOperations = o.only;
    smokeRun = o.smoke;
    QTemporaryDir scratch;
    const QString folder = o.keep.isEmpty() ? scratch.path() : o.keep;
    QDir().mkpath(folder);
    PgCluster cluster;
    runningCluster = &cluster;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    DbConfig server;
    const QString syncAtStart = diskSyncTime(folder);
    out << "disk sync at the start: " << syncAtStart << "\n";
    out.flush();

    for (const QString &backend : o.backends) {
        if (backend == QStringLiteral("postgresql")) {
            QString why;
            if (!cluster.start(&server, o.keep, &why))
                qFatal("PostgreSQL: %s", qPrintable(why));
        }
        for (counterRound = 0; counterRound < o.rounds; ++counterRound) {
            if (counterRound > 0)
                out << "\n" << backend << ": the counter's actions, round " << counterRound + 1 << " of " << o.rounds << "\n";
            for (const QString &size : o.sizes) {
                Shop shop;
                shop.label = size;
                shop.size = size == QStringLiteral("large") ? ShopGenerator::shopScale() : ShopGenerator::tenthScale();
                openShop(o, backend, server, folder, shop);
                benchShop(o, backend, shop);
                shopDb().close();
            }
        }
        counterRound = 0;
        for (const QString &size : o.sizes)
            if (backend == QStringLiteral("postgresql") && o.keep.isEmpty())
                adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS ") + benchDatabase(size));
    }

    out << "\nDisk sync at the start: " << syncAtStart << "\nDisk sync at the end:   " << diskSyncTime(folder) << "\n";
    if (o.backends.contains(QStringLiteral("postgresql")))
        out << "PostgreSQL: "
            << (qEnvironmentVariableIsSet("TAMREL_BENCH_PG_PORT") ? "the server named, as it is set"
                                                                 : "a cluster of its own, default durability (fsync, full page writes)")
            << "\n";
    out << "\nMedian of " << o.runs << " runs in ms, a counter action's of its " << o.runs * o.rounds << " runs in "
        << o.rounds << " rounds (database work only; small: "
        << ShopGenerator::tenthScale().rentals << " rental lines, large: " << ShopGenerator::shopScale().rentals
        << "); peak MB: the process's most resident during the operation's runs at the larger size, what the bench "
           "held before them included\n\n";
    QStringList header{QStringLiteral("operation")};
    for (const QString &b : o.backends)
        header << b + QStringLiteral(" small") << b + QStringLiteral(" large") << QStringLiteral("÷")
               << b + QStringLiteral(" peak MB");
    out << "| " << header.join(QStringLiteral(" | ")) << " |\n|" << QStringList(header.size(), QStringLiteral("---")).join(QLatin1Char('|'))
        << "|\n";
    for (const Row &r : std::as_const(rows)) {
        QStringList cells{r.operation};
        for (const QString &b : o.backends) {
            const auto s = r.at.find(b + QStringLiteral("/small"));
            const auto l = r.at.find(b + QStringLiteral("/large"));
            cells << cell(r, b + QStringLiteral("/small")) << cell(r, b + QStringLiteral("/large"));
            cells << (s != r.at.end() && l != r.at.end() && s->second.medianMs > 0
                          ? QString::number(l->second.medianMs / s->second.medianMs, 'f', 2)
                          : QStringLiteral("–"));
            // The larger size's peak, where the run had one measured.
            const auto peak = l != r.at.end() ? l : s;
            cells << (peak != r.at.end() && peak->second.peakMb > 0 ? QString::number(peak->second.peakMb, 'f', 0)
                                                                   : QStringLiteral("–"));
        }
        out << "| " << cells.join(QStringLiteral(" | ")) << " |\n";
    }
    out << "\nTargets at the large size (SQLite / PostgreSQL): sign-in and scan 3 / 6 ms, checkout of ten books 10 / 20 ms, "
           "return mode entry and a return 5 ms, first login's start of day 1 / 2 s, repeat start of day 200 ms; "
           "reports, statistics, rankings, lists and exports 1 / 2 s, one member's or one book's report and the member "
           "history's tabs 50 ms; a counter action at most twice its time at the small size.\n";
    // Every figure over its target (the large size's, held to both sizes),
    // and every counter action that grows more than twice.
    QStringList over;
    for (const Row &r : std::as_const(rows)) {
        for (const QString &b : o.backends) {
            const double target = targetMs(r.operation, b);
            for (const QString &size : o.sizes) {
                const auto m = r.at.find(b + QLatin1Char('/') + size);
                if (target > 0 && m != r.at.end() && m->second.medianMs > target)
                    over << QStringLiteral("  %1: %2 %3 %4 ms (target %5 ms)")
                                .arg(r.operation, b, size, QString::number(m->second.medianMs, 'f', 2))
                                .arg(target);
            }
            const auto s = r.at.find(b + QStringLiteral("/small"));
            const auto l = r.at.find(b + QStringLiteral("/large"));
            if (r.counterAction && s != r.at.end() && l != r.at.end() && s->second.medianMs > 0
                && l->second.medianMs / s->second.medianMs > 2)
                over << QStringLiteral("  %1: %2 large ÷ small %3 (%4 → %5 ms; at most 2)")
                            .arg(r.operation, b, QString::number(l->second.medianMs / s->second.medianMs, 'f', 2),
                                 QString::number(s->second.medianMs, 'f', 2), QString::number(l->second.medianMs, 'f', 2));
        }
    }
    out << "\nover budget: " << (over.isEmpty() ? QStringLiteral("none") : QString::number(over.size())) << "\n";
    for (const QString &line : std::as_const(over))
        out << line << "\n";
    out.flush();
    return 0;
}
