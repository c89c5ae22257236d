// The end of a run: the program started on a shop, postings made at its
// counter while another process imports books into the same database, and
// ended by the login window's 結束, ends with a clean exit status every time,
// with no connection of Qt left open when its main returns and no word of a
// connection still in use; the headless station ends the same way.
//
// The program runs in a process of its own: this test program started again
// with --end-child runs the program's own main (app/Program) with a timer
// that does the postings and clicks 結束; with --import-child it is the
// importer beside it.
#include "TestShop.h"

#include "app/Program.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "io/ShopFolder.h"
#include "load/LoadSeed.h"
#include "load/StationRun.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

namespace {

const char *const kEndChild = "--end-child";
const char *const kImportChild = "--import-child";

QString testProgram() { return QCoreApplication::applicationFilePath(); }

QString stationProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../tamrel-station"); }

// The child's counter work and its 結束, from inside the program's event loop.
void driveProgram()
{
    auto *timer = new QTimer(qApp);
    auto posted = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, posted] {
        // A message box of the end (the move of the settled rentals) is answered.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (QAbstractButton *b = box->buttons().value(0))
                b->click();
            return;
        }
        QWidget *login = WindowRegistry::find<QWidget>(QStringLiteral("Frm_login"));
        if (!login || !login->isVisible())
            return;
        if (!*posted) {
            *posted = true;
            StationRun::Options o;
            o.cashId = ServerSettings.CASHID;
            o.cycles = 4;
            o.seed = quint64(QCoreApplication::applicationPid());
            const StationRun::Totals t = StationRun::run(o);
            QTextStream(stdout) << "posted: " << t.summary() << Qt::endl;
            for (const QString &e : t.errors)
                QTextStream(stderr) << "posting failed: " << e << Qt::endl;
        }
        for (QPushButton *b : login->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("結束")) {
                timer->setInterval(100);
                b->click();
                return;
            }
    });
    timer->start(50);
}

void scheduleDrive()
{
    QMetaObject::invokeMethod(qApp, &driveProgram, Qt::QueuedConnection);
}

int endChild(int argc, char **argv)
{
    qAddPreRoutine(&scheduleDrive);
    const int status = Program::main(argc, argv);
    const QStringList left = QSqlDatabase::connectionNames();
    if (!left.isEmpty() || shopDb().isOpen()) {
        QTextStream(stderr) << "still open after main: " << left.join(QStringLiteral(", ")) << Qt::endl;
        return 3;
    }
    return status;
}

// Writes a book at a time, each its own transaction, as the workbook import
// does, until it is killed.
int importChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(2);
    DbConfig c;
    if (args.value(0) == QStringLiteral("sqlite")) {
        c.backend = Backend::SQLite;
        c.sqliteFile = args.value(1);
    } else {
        c.backend = Backend::PostgreSQL;
        c.host = args.value(1);
        c.port = args.value(2).toInt();
        c.database = args.value(3);
        c.user = args.value(4);
    }
    QString error;
    if (!shopDb().open(c, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }
    QTextStream(stdout) << "importing" << Qt::endl;
    for (qint64 n = 0;; ++n) {
        Transaction tx;
        (void)shopDb().exec(QStringLiteral("INSERT INTO 店內書籍 (店內書碼, 書名) VALUES (?, ?)"),
                            {QStringLiteral("I%1%2").arg(QCoreApplication::applicationPid() % 1000, 3, 10, QLatin1Char('0')).arg(n, 9, 10, QLatin1Char('0')),
                             QStringLiteral("匯入書")});
        (void)tx.commit();
    }
}

}  // namespace

class TestCleanEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QString home;  // the child program's shop folder
    std::unique_ptr<QProcess> importer;

    QStringList importArgs() const
    {
        const DbConfig &c = shopDb().config();
        if (c.backend == Backend::SQLite)
            return {QStringLiteral("sqlite"), c.sqliteFile};
        return {QStringLiteral("postgresql"), c.host, QString::number(c.port), c.database, c.user};
    }

    bool startImporter()
    {
        importer = std::make_unique<QProcess>();
        importer->start(testProgram(), QStringList{QString::fromLatin1(kImportChild)} + importArgs());
        return importer->waitForReadyRead(20000);
    }

    void stopImporter()
    {
        if (!importer)
            return;
        importer->kill();
        importer->waitForFinished(10000);
        importer.reset();
    }

    // The child's SERVER.INI and database.ini name the test's database; on
    // SQLite the file moves into the shop folder's database folder, where the
    // program looks for it.
    bool writeShopFolder(QString *error)
    {
        DbConfig c = shopDb().config();
        home = shop->folder();
        QString netIp = QStringLiteral("127.0.0.1");
        QString netDb;
        QString backend = QStringLiteral("sqlite");
        if (c.backend == Backend::SQLite) {
            shopDb().close();
            QDir(home).mkpath(QStringLiteral("data"));
            netDb = QStringLiteral("CLEANEND");
            const QString moved = home + QStringLiteral("/data/CLEANEND.db");
            if (!QFile::rename(c.sqliteFile, moved)) {
                *error = QStringLiteral("cannot move the database");
                return false;
            }
            QFile::remove(c.sqliteFile + QStringLiteral(".scratch"));
            c.sqliteFile = moved;
            if (!shopDb().open(c, error))
                return false;
        } else {
            netIp = c.host + QLatin1Char(',') + QString::number(c.port);
            netDb = c.database;
            backend = QStringLiteral("postgresql");
        }
        QFile server(home + QStringLiteral("/SERVER.INI"));
        QFile database(home + QStringLiteral("/database.ini"));
        if (!server.open(QIODevice::WriteOnly) || !database.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write the shop folder");
            return false;
        }
        server.write(QStringLiteral("[SQLIP]\nNETIP=%1\nNETDB=%2\nCASHID=01\nSQLBK=N\n").arg(netIp, netDb).toUtf8());
        database.write(QStringLiteral("[database]\nbackend=%1\nuser=%2\npassword=%3\nport=%4\nsslmode=prefer\n")
                           .arg(backend, c.user, c.password)
                           .arg(c.port)
                           .toUtf8());
        return true;
    }

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        LoadSeed::Size size;
        size.members = 30;
        size.books = 40;
        QVERIFY(LoadSeed::seed(size).done());
        QString error;
        QVERIFY2(writeShopFolder(&error), qPrintable(error));
    }
    void cleanup()
    {
        stopImporter();
        shop.reset();
    }

    // Each end is clean: exit status 0, nothing of Qt's connections left
    // after main, no connection removed under a query, and the next start
    // right after is not refused as a copy still running.
    void theProgramEndsCleanlyBesideAnImport()
    {
        QVERIFY(startImporter());
        for (int run = 0; run < 6; ++run) {
            QProcess program;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TAMREL_HOME"), home);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            program.setProcessEnvironment(env);
            program.start(testProgram(), {QString::fromLatin1(kEndChild)});
            const bool ended = program.waitForFinished(120000);
            const QString out = QString::fromUtf8(program.readAllStandardOutput());
            const QString err = QString::fromUtf8(program.readAllStandardError());
            if (!ended)
                program.kill();
            QVERIFY2(ended, qPrintable(QStringLiteral("run %1 did not end\n").arg(run) + err.right(2000)));
            QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                     qPrintable(QStringLiteral("run %1: status %2\n").arg(run).arg(program.exitCode()) + err.right(2000)));
            QVERIFY2(out.contains(QStringLiteral("posted: ")), qPrintable(out + err.right(2000)));
            QVERIFY2(!err.contains(QStringLiteral("posting failed")), qPrintable(err.right(2000)));
            QVERIFY2(!err.contains(QStringLiteral("still in use")), qPrintable(err.right(2000)));
        }
    }

    // The headless station's end, beside the same import.
    void theStationEndsCleanlyBesideAnImport()
    {
        QVERIFY(startImporter());
        for (int run = 0; run < 4; ++run) {
            QProcess station;
            station.start(stationProgram(), {QStringLiteral("--shop"), home, QStringLiteral("--station"),
                                             QStringLiteral("02"), QStringLiteral("--cycles"), QStringLiteral("3"),
                                             QStringLiteral("--seed"), QString::number(run + 1), QStringLiteral("run")});
            QVERIFY(station.waitForFinished(120000));
            const QString err = QString::fromUtf8(station.readAllStandardError());
            QVERIFY2(station.exitStatus() == QProcess::NormalExit && station.exitCode() == 0,
                     qPrintable(QStringLiteral("run %1: status %2\n").arg(run).arg(station.exitCode()) + err.right(2000)));
            QVERIFY2(!err.contains(QStringLiteral("still in use")), qPrintable(err.right(2000)));
        }
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kEndChild) == 0) {
        int childArgc = 1;
        return endChild(childArgc, argv);
    }
    if (argc > 1 && qstrcmp(argv[1], kImportChild) == 0)
        return importChild(argc, argv);
    QApplication app(argc, argv);
    TestCleanEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tstdb_cleanend.moc"
