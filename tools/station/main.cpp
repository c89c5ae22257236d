// tamrel-station: a counter station without a screen, for load and fault runs
// against a shop database (see scripts/load-test.sh).
//
//   tamrel-station (--sqlite FILE | --pg HOST:PORT/DATABASE[@USER] | --shop FOLDER) COMMAND
//     seed BASELINE            writes the small load shop and its baseline
//     baseline BASELINE        takes the baseline of the shop as it is
//     run [--station NN] [--cycles N] [--seed S] [--journal FILE] [--pc NAME] [--claim-silence S]
//                              runs the cycles as station NN (default: SERVER.INI's CASHID, else 01),
//                              its number claimed as this PC (or the PC NAME); exit 3 when refused
//     check [--every-term] BASELINE [JOURNAL...]
//                              checks the invariants; exit 0 when they hold; prints
//                              what the run took in each takings term ("TAKEN"), and
//                              with --every-term a term left at zero is a fault
//
// run prints "ready" once the station is set up, then one summary line; its
// exit status is 1 when a posting failed. While its server is away it waits
// (doubling, capped) and says so once on stderr, and once when it is back.

#include "app/EndOfRun.h"
#include "app/Startup.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "io/ShopFolder.h"
#include "load/LoadCheck.h"
#include "load/LoadSeed.h"
#include "load/StationRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

namespace {
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

bool openDb(const QCommandLineParser &args, QString *error)
{
    if (args.isSet(QStringLiteral("shop"))) {
        ShopFolder::setPath(args.value(QStringLiteral("shop")));
        Startup::readServerSettings();
        return openShopDatabase(ServerSettings.NETIP, ServerSettings.NETDB, error);
    }
    DbConfig c;
    if (args.isSet(QStringLiteral("sqlite"))) {
        c.backend = Backend::SQLite;
        c.sqliteFile = args.value(QStringLiteral("sqlite"));
    } else if (args.isSet(QStringLiteral("pg"))) {
        // HOST:PORT/DATABASE[@USER]
        QString target = args.value(QStringLiteral("pg"));
        c.backend = Backend::PostgreSQL;
        if (const qsizetype at = target.indexOf(QLatin1Char('@')); at >= 0) {
            c.user = target.mid(at + 1);
            target.truncate(at);
        }
        const QStringList parts = target.split(QLatin1Char('/'));
        const QStringList hostPort = parts.value(0).split(QLatin1Char(':'));
        c.host = hostPort.value(0);
        c.port = hostPort.value(1, QStringLiteral("5432")).toInt();
        c.database = parts.value(1);
    } else {
        *error = QStringLiteral("name the shop database: --sqlite, --pg or --shop");
        return false;
    }
    return shopDb().open(c, error) && shopDb().ensureSchema(error);
}

bool writeBaseline(const QString &file)
{
    QString error;
    const LoadCheck::Figures f = LoadCheck::measure(&error);
    QFile baseline(file);
    if (error.isEmpty() && !baseline.open(QIODevice::WriteOnly | QIODevice::Truncate))
        error = baseline.errorString();
    if (!error.isEmpty()) {
        err() << "baseline: " << error << Qt::endl;
        return false;
    }
    baseline.write(QJsonDocument(LoadCheck::toJson(f)).toJson(QJsonDocument::Compact));
    return true;
}

int check(const QStringList &files, bool everyTerm)
{
    QFile baseline(files.value(0));
    if (!baseline.open(QIODevice::ReadOnly)) {
        err() << "baseline " << files.value(0) << ": " << baseline.errorString() << Qt::endl;
        return 2;
    }
    const LoadCheck::Figures start = LoadCheck::fromJson(QJsonDocument::fromJson(baseline.readAll()).object());
    QStringList journal;
    for (const QString &name : files.mid(1)) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly))
            journal += QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    const LoadCheck::Report report = LoadCheck::check(start, journal, everyTerm);
    for (const QString &fault : report.faults)
        out() << "FAULT " << fault << '\n';
    for (const QString &note : report.notes)
        out() << "NOTE " << note << '\n';
    for (const QString &term : report.terms)
        out() << "TAKEN " << term << '\n';
    out() << report.summary() << Qt::endl;
    return report.ok() ? 0 : 1;
}

int run(const QCommandLineParser &args)
{
    StationRun::Options o;
    o.cashId = args.isSet(QStringLiteral("station")) ? args.value(QStringLiteral("station"))
               : ServerSettings.CASHID.isEmpty()        ? QStringLiteral("01")
                                                        : ServerSettings.CASHID;
    o.cycles = args.value(QStringLiteral("cycles")).toInt();
    o.seed = args.value(QStringLiteral("seed")).toULongLong();
    QFile journal(args.value(QStringLiteral("journal")));
    if (args.isSet(QStringLiteral("journal"))) {
        if (!journal.open(QIODevice::Append)) {
            err() << "journal: " << journal.errorString() << Qt::endl;
            return 2;
        }
        // Written straight through: a station killed right after a posting keeps its line.
        o.journal = [&journal](const QString &line) {
            journal.write((line + QLatin1Char('\n')).toUtf8());
            journal.flush();
        };
    }
    // The station number is claimed as the program claims it: as this PC, or
    // as the PC --pc names (a fault run's other PC), taking over one silent
    // for --claim-silence seconds.
    StationClaim::Pc pc = StationClaim::thisPc();
    if (args.isSet(QStringLiteral("pc")))
        pc = {QStringLiteral("pc:") + args.value(QStringLiteral("pc")), args.value(QStringLiteral("pc"))};
    ServerSettings.CASHID = o.cashId;
    QString refusal;
    if (!Startup::claimStationNumber(&refusal, pc, args.value(QStringLiteral("claim-silence")).toInt())) {
        err() << "station " << o.cashId << ": " << refusal << Qt::endl;
        return 3;
    }
    out() << "ready" << Qt::endl;
    const StationRun::Totals t = StationRun::run(o);
    for (const QString &e : t.outages)
        err() << "station " << o.cashId << ": " << e << '\n';
    for (const QString &e : t.errors)
        err() << "station " << o.cashId << ": " << e << '\n';
    out() << "station " << o.cashId << ": " << t.summary() << Qt::endl;
    return t.errors.isEmpty() ? 0 : 1;
}
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The shop database is closed before main returns, whichever way it does.
    EndOfRun end;
    QCommandLineParser args;
    args.addOptions({{QStringLiteral("sqlite"), QStringLiteral("SQLite shop database file"), QStringLiteral("file")},
                     {QStringLiteral("pg"), QStringLiteral("PostgreSQL HOST:PORT/DATABASE[@USER]"), QStringLiteral("server")},
                     {QStringLiteral("shop"), QStringLiteral("shop folder (SERVER.INI, database.ini)"), QStringLiteral("folder")},
                     {QStringLiteral("station"), QStringLiteral("station number 01-05"), QStringLiteral("NN")},
                     {QStringLiteral("cycles"), QStringLiteral("cycles to run"), QStringLiteral("n"), QStringLiteral("10")},
                     {QStringLiteral("seed"), QStringLiteral("seed of the cycles"), QStringLiteral("s"), QStringLiteral("1")},
                     {QStringLiteral("journal"), QStringLiteral("file the postings are appended to"), QStringLiteral("file")},
                     {QStringLiteral("members"), QStringLiteral("members to seed"), QStringLiteral("n"), QStringLiteral("200")},
                     {QStringLiteral("books"), QStringLiteral("books to seed"), QStringLiteral("n"), QStringLiteral("300")},
                     {QStringLiteral("every-term"), QStringLiteral("check: a takings term the run left at zero is a fault")},
                     {QStringLiteral("pc"), QStringLiteral("run: the PC's name the station number is claimed as"), QStringLiteral("name")},
                     {QStringLiteral("claim-silence"), QStringLiteral("run: seconds after which a silent holder's number is taken over"),
                      QStringLiteral("s"), QString::number(StationClaim::kSilenceSeconds)}});
    args.addPositionalArgument(QStringLiteral("command"), QStringLiteral("seed, baseline, run or check"));
    args.addHelpOption();
    args.process(app);
    const QStringList pos = args.positionalArguments();
    const QString command = pos.value(0);

    QString error;
    if (!openDb(args, &error)) {
        err() << "shop database: " << error << Qt::endl;
        return 2;
    }
    if (command == QStringLiteral("seed")) {
        LoadSeed::Size size;
        size.members = args.value(QStringLiteral("members")).toInt();
        size.books = args.value(QStringLiteral("books")).toInt();
        if (const PostingResult r = LoadSeed::seed(size); !r) {
            err() << "seed: " << r.message << Qt::endl;
            return 1;
        }
        return writeBaseline(pos.value(1)) ? 0 : 1;
    }
    if (command == QStringLiteral("baseline"))
        return writeBaseline(pos.value(1)) ? 0 : 1;
    if (command == QStringLiteral("run"))
        return run(args);
    if (command == QStringLiteral("check"))
        return check(pos.mid(1), args.isSet(QStringLiteral("every-term")));
    err() << "unknown command: " << command << Qt::endl;
    return 2;
}
