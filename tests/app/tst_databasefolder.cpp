// The embedded shop database in its own folder: the program's file dialogs
// (the real ones) leave the station's locks on it alone, a backup or a look by
// another program while the station runs loses nothing even when the station
// is killed, an export aimed at the database is refused, and an earlier
// build's files are moved into the folder with every posting.
//
// The same program plays the other processes: "--station SHOP" (a station
// that opens the shop, shows a file dialog and posts on request), "--peek
// FILE" (opens and closes the database), "--backup FILE COPY", "--exclusive
// FILE" (exit 0 when it could lock the database for itself) and "--hold FILE"
// (keeps the database open until its input closes).
#include "TestShop.h"

#include "app/Startup.h"
#include "books/CatalogueExport.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "io/DatabaseFolder.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/StationSettings.h"
#include "io/XlsRecordset.h"
#include "members/MemberExports.h"
#include "ui/Translations.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString dbFile() { return QDir(DatabaseFolder::path()).filePath(QStringLiteral("TAMREL.db")); }

// The POSIX locks this process holds on the live files of database file, as
// the kernel lists them beside each of its descriptors of those files
// (/proc/self/fdinfo). Each such list is read in one piece under the file's
// own lock, so it is exact however busy the machine; /proc/locks is not: read
// while other processes take and drop locks, it skips or repeats lines.
int locksOn(const QString &file)
{
    QSet<QPair<qulonglong, qulonglong>> live;
    for (const QString &name : DatabaseFolder::liveFiles(file)) {
        struct stat st {};
        if (::stat(QFile::encodeName(name).constData(), &st) == 0)
            live.insert({qulonglong(st.st_dev), qulonglong(st.st_ino)});
    }
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};   // stat follows the link without opening the file
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &st) != 0
            || !live.contains({qulonglong(st.st_dev), qulonglong(st.st_ino)}))
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : info.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() >= 3 && f.at(0) == "lock:" && f.at(2) == "POSIX")   // waiters ("->") left out
                ++n;
        }
    }
    return n;
}
int ownLocks() { return locksOn(dbFile()); }

// SQLite takes passing read locks as it works; the locks the station keeps
// are those that stay through a few looks.
int keptLocksOn(const QString &file)
{
    int least = locksOn(file);
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(50);
        least = std::min(least, locksOn(file));
    }
    return least;
}
int keptLocks() { return keptLocksOn(dbFile()); }

// One posting: an expense of amount, in one transaction.
bool postExpense(const QString &item, qint64 amount)
{
    return bool(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES ('測試', "
                                                 "'2024-05-02 10:00:00', ?, ?)"),
                                  {item, amount * 100}));
}

// Runs this program as another process; its exit code, -1 when it did not end.
int other(const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The rows of 店內支出記錄 with item in the database file, read by a
// connection of this process that is closed again (use on copies only).
qint64 expensesIn(const QString &file, const QString &item)
{
    qint64 n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄 WHERE 項目 = '") + item + QLatin1Char('\''))
                && q.next())
                n = q.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    return n;
}

// The dialog on screen, or null.
QFileDialog *shownDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// What the operator tries in an open file dialog before cancelling it: the
// database folder by its name and by its whole path, and the database file,
// each typed and confirmed with Enter. Returns the folders the dialog showed.
QStringList tryTheDatabase(QFileDialog *d)
{
    QStringList shown{d->directory().absolutePath()};
    auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name)
        return {};
    for (const QString &typed : {DatabaseFolder::kName, DatabaseFolder::path() + QLatin1Char('/'), dbFile()}) {
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
        QCoreApplication::processEvents();
        shown << d->directory().absolutePath();
    }
    return shown;
}

// Opens a real file dialog through Shell and, once it has listed its folder
// (its files' types and icons found), tries the database and cancels it.
QString runDialog(bool save, const QString &dir, QStringList *shown)
{
    QTimer driver;
    bool driven = false;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QFileDialog *d = shownDialog();
        if (!d || driven)
            return;
        driven = true;
        // Listing and type detection run in the model's own thread; give them
        // time to reach every file before the tries and the close.
        QTest::qWait(800);
        *shown = tryTheDatabase(d);
        QTest::qWait(400);
        d->reject();
    });
    driver.start(50);
    return save ? Shell::getSaveFileName(nullptr, QStringLiteral("匯出 Excel"), dir, QStringLiteral("Excel (*.xlsx)"))
                : Shell::getOpenFileName(nullptr, QStringLiteral("指定"), dir, QStringLiteral("Excel (*.xls *.xlsx)"));
}

// ---- the other processes ------------------------------------------------------------

int openAndRun(const QString &file, const std::function<int(QSqlDatabase &)> &body)
{
    int rc = 2;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        if (db.open())
            rc = body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return rc;
}

int station(const QString &shop)
{
    ShopFolder::setPath(shop);
    Msg::setScript(nullptr);
    Startup::readServerSettings();
    QString error;
    if (!openShopDatabase(ServerSettings.NETIP, ServerSettings.NETDB, &error)) {
        std::printf("failed %s\n", qPrintable(error));
        return 2;
    }
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        if (line == QStringLiteral("dialog")) {
            QStringList shown;
            runDialog(false, ShopFolder::path(), &shown);
            std::printf("shown %d\n", locksOn(shopDb().config().sqliteFile));
        } else if (line.startsWith(QStringLiteral("post "))) {
            std::printf(postExpense(line.mid(5), 77) ? "posted\n" : "failed\n");
        }
        std::fflush(stdout);
    }
    return 0;
}

int otherProcess(const QStringList &args)
{
    const QString mode = args.value(1);
    const QString file = args.value(2);
    if (mode == QStringLiteral("--station"))
        return station(file);
    if (mode == QStringLiteral("--peek"))
        return openAndRun(file, [](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")) || !q.next())
                return 2;
            std::printf("%lld\n", q.value(0).toLongLong());
            return 0;
        });
    if (mode == QStringLiteral("--backup"))
        return openAndRun(file, [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            return q.exec(QStringLiteral("VACUUM INTO '") + args.value(3) + QLatin1Char('\'')) ? 0 : 2;
        });
    if (mode == QStringLiteral("--exclusive"))
        return openAndRun(file, [](QSqlDatabase &db) {
            QSqlQuery q(db);
            return q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) && q.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                           && q.exec(QStringLiteral("COMMIT"))
                       ? 0
                       : 1;
        });
    if (mode == QStringLiteral("--hold"))
        return openAndRun(file, [](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !q.next())
                return 2;
            std::printf("holding\n");
            std::fflush(stdout);
            QTextStream in(stdin);
            QString line;
            while (in.readLineInto(&line)) {
            }
            return 0;
        });
    return 3;
}

}  // namespace

class TestDatabaseFolder : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;

    // The station's start on the shop folder, as the program does it.
    bool start()
    {
        Startup::readServerSettings();
        QString error;
        if (!openShopDatabase(ServerSettings.NETIP, ServerSettings.NETDB, &error)) {
            qWarning() << error;
            return false;
        }
        return true;
    }

    // A shop as an earlier build kept it, TAMREL.db in the shop folder, with
    // the expenses posted and closed.
    void oldShop(const QStringList &items)
    {
        DbConfig c;
        c.sqliteFile = ShopFolder::file(QStringLiteral("TAMREL.db"));
        QString error;
        QVERIFY2(shopDb().open(c, &error) && shopDb().ensureSchema(&error), qPrintable(error));
        for (const QString &item : items)
            QVERIFY(postExpense(item, 77));
        shopDb().close();
    }

private slots:
    void init()
    {
        resetRecords();
        folder = std::make_unique<QTemporaryDir>();
        ShopFolder::setPath(folder->path());
        Msg::clearScript();
        Msg::setScript(nullptr);
        Shell::clearScript();
        QVERIFY(Translations::fileDialogOptions() & QFileDialog::DontUseNativeDialog);
    }
    void cleanup()
    {
        shopDb().close();
        Msg::clearScript();
        Shell::clearScript();
        folder.reset();
    }

    void aNewShopLivesInTheDatabaseFolder()
    {
        QVERIFY(start());
        QCOMPARE(shopDb().config().sqliteFile, dbFile());
        QVERIFY(QFile::exists(dbFile()));
        QVERIFY(QFile::exists(dbFile() + QStringLiteral(".scratch")));
        QVERIFY(!QFile::exists(ShopFolder::file(QStringLiteral("TAMREL.db"))));
        QVERIFY(Msg::history().isEmpty());
        QVERIFY(ownLocks() > 0);
    }

    void fileDialogsKeepTheLocks_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("dir");
        QTest::newRow("open in the shop folder") << false << QString();
        QTest::newRow("save with a name in the shop folder") << true << QStringLiteral("客戶資料.xlsx");
        QTest::newRow("open started in the database folder") << false << DatabaseFolder::kName;
        QTest::newRow("save started on the database file") << true << DatabaseFolder::kName + QStringLiteral("/TAMREL.db");
    }
    void fileDialogsKeepTheLocks()
    {
        QFETCH(bool, save);
        QFETCH(QString, dir);
        QVERIFY(start());
        QVERIFY(postExpense(QStringLiteral("before"), 77));
        const int held = keptLocks();
        QVERIFY(held > 0);

        QStringList shown;
        const QString answer = runDialog(save, ShopFolder::file(dir), &shown);
        QVERIFY(answer.isEmpty());
        QCOMPARE(shown.size(), 4);
        for (const QString &d : shown)
            QVERIFY2(!DatabaseFolder::touchesDatabase(d), qPrintable(shown.join(QLatin1Char(' '))));
        // The typed folders and file were refused in words.
        QCOMPARE(Msg::history().size(), 3);
        QVERIFY(Msg::history().last().text.contains(QDir::toNativeSeparators(dbFile())));

        QVERIFY2(keptLocks() >= held, qPrintable(QString::number(ownLocks())));
        QCOMPARE(other({QStringLiteral("--exclusive"), dbFile()}), 1);
        QVERIFY(QFile::exists(dbFile() + QStringLiteral("-wal")));
    }

    // A database that could not be moved stays beside the files the dialogs
    // list: they list it without reading it.
    void aDialogBesideADatabaseLeftInTheShopFolder()
    {
        DbConfig c;
        c.sqliteFile = ShopFolder::file(QStringLiteral("TAMREL.db"));
        QString error;
        QVERIFY2(shopDb().open(c, &error) && shopDb().ensureSchema(&error), qPrintable(error));
        QVERIFY(postExpense(QStringLiteral("before"), 77));
        const int held = keptLocksOn(c.sqliteFile);
        QVERIFY(held > 0);
        QStringList shown;
        QVERIFY(runDialog(false, ShopFolder::path(), &shown).isEmpty());
        QCOMPARE(keptLocksOn(c.sqliteFile), held);
        QCOMPARE(other({QStringLiteral("--exclusive"), c.sqliteFile}), 1);
    }

    void aBackupByAnotherProgramHoldsTheLatestPosting_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("VACUUM INTO by a second process") << QStringLiteral("vacuum");
        QTest::newRow("the sqlite3 shell's .backup") << QStringLiteral("shell");
    }
    void aBackupByAnotherProgramHoldsTheLatestPosting()
    {
        QFETCH(QString, how);
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (how == QStringLiteral("shell") && shell.isEmpty())
            QSKIP("no sqlite3 shell on this machine");
        QVERIFY(start());
        const int held = keptLocks();
        QStringList shown;
        runDialog(false, ShopFolder::path(), &shown);
        QVERIFY(postExpense(QStringLiteral("latest"), 77));

        const QString copy = folder->filePath(QStringLiteral("copy.db"));
        if (how == QStringLiteral("shell")) {
            // As the README says: from the shop folder, the database by its path.
            QProcess p;
            p.setWorkingDirectory(ShopFolder::path());
            p.start(shell, {QStringLiteral("data/TAMREL.db"), QStringLiteral(".backup copy.db")});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
        } else {
            QCOMPARE(other({QStringLiteral("--backup"), dbFile(), copy}), 0);
        }
        QCOMPARE(expensesIn(copy, QStringLiteral("latest")), qint64(1));
        QVERIFY2(keptLocks() >= held, qPrintable(QString::number(ownLocks())));
        // The live log was not taken away under the station: a posting after
        // the backup is seen by another reader.
        QVERIFY(QFile::exists(dbFile() + QStringLiteral("-wal")));
        QVERIFY(postExpense(QStringLiteral("after"), 77));
        QString seen;
        QCOMPARE(other({QStringLiteral("--peek"), dbFile()}, &seen), 0);
        QCOMPARE(seen, QStringLiteral("2"));
    }

    void aPostingAfterADialogSurvivesAKill()
    {
        QVERIFY(start());
        shopDb().close();
        QProcess station;
        station.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--station"), ShopFolder::path()});
        QVERIFY(station.waitForStarted());
        auto ask = [&station](const QByteArray &command) {
            station.write(command + '\n');
            while (!station.canReadLine())
                if (!station.waitForReadyRead(60000))
                    return QByteArray();
            return station.readLine().trimmed();
        };
        const QByteArray dialog = ask("dialog");
        QVERIFY2(dialog.startsWith("shown ") && dialog.mid(6).toInt() > 0, dialog.constData());
        QCOMPARE(ask("post before"), QByteArray("posted"));
        // Another program's open and close, then the posting that was lost.
        QString seen;
        QCOMPARE(other({QStringLiteral("--peek"), dbFile()}, &seen), 0);
        QCOMPARE(seen, QStringLiteral("1"));
        QCOMPARE(ask("post 77"), QByteArray("posted"));
        QCOMPARE(other({QStringLiteral("--peek"), dbFile()}, &seen), 0);
        QCOMPARE(seen, QStringLiteral("2"));
        station.kill();
        QVERIFY(station.waitForFinished());

        QVERIFY(start());
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄 WHERE 項目 = '77' AND 金額 = 7700"))
                     .toLongLong(),
                 qint64(1));
        QCOMPARE(shopDb().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    void anExportAtTheDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("writer");
        const QString db = DatabaseFolder::kName + QStringLiteral("/TAMREL.db");
        QTest::newRow("轉出 onto the database") << db << "file";
        QTest::newRow("轉出 onto its log") << db + QStringLiteral("-wal") << "file";
        QTest::newRow("轉出 onto a link to it in the shop folder") << QStringLiteral("link.sqlite") << "file";
        QTest::newRow("轉出 into the database folder") << DatabaseFolder::kName + QStringLiteral("/new.sqlite") << "file";
        QTest::newRow("匯出 onto the scratch file") << db + QStringLiteral(".scratch") << "workbook";
        QTest::newRow("匯出Excel onto its shared memory") << db + QStringLiteral("-shm") << "search";
        QTest::newRow("members' 匯出 Excel onto the database") << db << "members";
    }
    void anExportAtTheDatabaseIsRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, writer);
        QVERIFY(start());
        QVERIFY(postExpense(QStringLiteral("kept"), 77));
        QVERIFY(QFile::link(dbFile(), ShopFolder::file(QStringLiteral("link.sqlite"))));
        const int held = keptLocks();
        const QString path = ShopFolder::file(target);
        QFile db(dbFile());
        QVERIFY(db.exists());
        const qint64 size = db.size();
        const QDateTime changed = QFileInfo(dbFile()).lastModified();

        QString message;
        if (writer == QStringLiteral("members")) {
            QVERIFY(!MemberExports::writeWorkbook(path, &message));
        } else {
            const PostingResult r = writer == QStringLiteral("file")
                                        ? CatalogueExport::writeDatabaseFile(path, CatalogueExport::readLayout())
                                    : writer == QStringLiteral("workbook")
                                        ? CatalogueExport::writeCatalogue(path)
                                        : CatalogueExport::writeSearch(path, {QStringLiteral("SELECT * FROM 店內書籍"), {}},
                                                                       QDate(2024, 5, 2));
            QVERIFY(r.refused());
            message = r.message;
        }
        QCOMPARE(message, DatabaseFolder::refusal(path));
        QCOMPARE(QFileInfo(dbFile()).size(), size);
        QCOMPARE(QFileInfo(dbFile()).lastModified(), changed);
        QVERIFY(QFile::exists(dbFile() + QStringLiteral("-wal")));
        QVERIFY2(keptLocks() >= held, qPrintable(QString::number(ownLocks())));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")).toLongLong(), qint64(1));

        // The dialogs' answer is refused the same way, before any export.
        Shell::setScript([&](const QString &) { return path; });
        QVERIFY(Shell::getSaveFileName(nullptr, QStringLiteral("儲存")).isEmpty());
        QCOMPARE(Msg::history().last().text, DatabaseFolder::refusal(path));
    }

    // A workbook path typed into a box (the postal-code file, an import) is
    // read without a dialog: the database is not opened.
    void aWorkbookReadFromTheDatabaseIsRefused()
    {
        QVERIFY(start());
        const int held = keptLocks();
        ExcelMod::XlsWorkbook book;
        QVERIFY(!book.open(dbFile(), {QStringLiteral("Sheet1")}));
        QCOMPARE(book.error(), DatabaseFolder::refusal(dbFile()));
        QVERIFY2(keptLocks() >= held, qPrintable(QString::number(ownLocks())));
    }

    void anOrdinaryExportStillWrites()
    {
        QVERIFY(start());
        const QString path = ShopFolder::file(QStringLiteral("書庫.sqlite"));
        QVERIFY(CatalogueExport::writeDatabaseFile(path, CatalogueExport::readLayout()).done());
        QVERIFY(QFile::exists(path));
        Shell::setScript([&](const QString &) { return path; });
        QCOMPARE(Shell::getSaveFileName(nullptr, QStringLiteral("儲存")), path);
    }

    void anEarlierShopIsMovedWithEveryPosting()
    {
        // The earlier build killed with postings still in its log.
        oldShop({QStringLiteral("closed")});
        DbConfig c;
        c.sqliteFile = ShopFolder::file(QStringLiteral("TAMREL.db"));
        QVERIFY(shopDb().open(c));
        QVERIFY(postExpense(QStringLiteral("in the log"), 77));
        QVERIFY(QFileInfo(c.sqliteFile + QStringLiteral("-wal")).size() > 0);
        // What a kill leaves: the log and the shared memory beside the file.
        const QString saved = folder->filePath(QStringLiteral("killed"));
        QVERIFY(QDir().mkpath(saved));
        for (const char *end : {"", "-wal", "-shm"})
            QVERIFY(QFile::copy(c.sqliteFile + QString::fromLatin1(end), saved + QStringLiteral("/TAMREL.db") + QString::fromLatin1(end)));
        shopDb().close();
        for (const char *end : {"", "-wal", "-shm"}) {
            QFile::remove(c.sqliteFile + QString::fromLatin1(end));
            QVERIFY(QFile::copy(saved + QStringLiteral("/TAMREL.db") + QString::fromLatin1(end), c.sqliteFile + QString::fromLatin1(end)));
        }
        QVERIFY(QFileInfo(c.sqliteFile + QStringLiteral("-wal")).size() > 0);

        QVERIFY(start());
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(shopDb().config().sqliteFile, dbFile());
        for (const QString &left : DatabaseFolder::liveFiles(c.sqliteFile))
            QVERIFY2(!QFile::exists(left), qPrintable(left));
        QVERIFY(QFile::exists(dbFile() + QStringLiteral(".scratch")));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")).toLongLong(), qint64(2));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄 WHERE 項目 = 'in the log'")).toLongLong(),
                 qint64(1));
        QCOMPARE(shopDb().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A restore by hand (mkdir data, cp the backup) leaves the members' data
    // readable by every login of the PC: the start sets the folder and the
    // files to their owner alone and says so, naming the folder. A file
    // others could not reach through a closed folder is set right without a
    // word; a new shop is owner-only from its first start.
    void aRestoredShopIsKeptOwnerOnly_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("told");
        QTest::newRow("as mkdir and cp leave them") << 0755 << 0644 << true;
        QTest::newRow("the folder open to the group") << 0750 << 0600 << true;
        QTest::newRow("the file open inside a closed folder") << 0700 << 0666 << false;
        QTest::newRow("both owner-only") << 0700 << 0600 << false;
    }
    void aRestoredShopIsKeptOwnerOnly()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(bool, told);
        const auto mode = [](const QString &name) {
            struct stat st {};
            return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QVERIFY(start());
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(mode(DatabaseFolder::path()), 0700);
        QCOMPARE(mode(dbFile()), 0600);
        QVERIFY(postExpense(QStringLiteral("before the backup"), 77));
        shopDb().close();
        ::chmod(QFile::encodeName(DatabaseFolder::path()).constData(), mode_t(folderMode));
        ::chmod(QFile::encodeName(dbFile()).constData(), mode_t(fileMode));

        QVERIFY(start());
        QCOMPARE(Msg::history().size(), told ? 1 : 0);
        if (told)
            QVERIFY(Msg::history().first().text.contains(QDir::toNativeSeparators(DatabaseFolder::path())));
        QCOMPARE(mode(DatabaseFolder::path()), 0700);
        for (const QString &live : DatabaseFolder::liveFiles(dbFile()))
            if (QFile::exists(live))
                QVERIFY2((mode(live) & 077) == 0, qPrintable(live));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")).toLongLong(), qint64(1));
    }

    // Files of another login cannot be set right: the start says so, with
    // the commands for their owner, and leaves them as they are.
    void anotherLoginsOpenShopIsToldNotChanged()
    {
        QVERIFY(start());
        shopDb().close();
        ::chmod(QFile::encodeName(DatabaseFolder::path()).constData(), 0755);
        ::chmod(QFile::encodeName(dbFile()).constData(), 0644);
        if (::geteuid() != 0 || ::chown(QFile::encodeName(dbFile()).constData(), 65534, 65534) != 0)
            QSKIP("giving the file to another login needs root");
        ::chmod(QFile::encodeName(dbFile()).constData(), 0666);
        Msg::history().clear();
        QVERIFY(start());
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().first().text.contains(QStringLiteral("無法更改")));
        QVERIFY(Msg::history().first().text.contains(QDir::toNativeSeparators(dbFile())));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dbFile()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0666);
        shopDb().close();
        QCOMPARE(::chown(QFile::encodeName(dbFile()).constData(), 0, 0), 0);
    }

    void aShopHeldByAnotherProgramStaysWhereItIs()
    {
        oldShop({QStringLiteral("closed")});
        const QString old = ShopFolder::file(QStringLiteral("TAMREL.db"));
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), old});
        QVERIFY(holder.waitForReadyRead(60000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("holding"));

        QVERIFY(start());
        QCOMPARE(shopDb().config().sqliteFile, old);
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().first().text.contains(QDir::toNativeSeparators(old)));
        QVERIFY(!QFile::exists(dbFile()));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")).toLongLong(), qint64(1));
        // Its files are refused like the database folder's.
        QVERIFY(DatabaseFolder::touchesDatabase(old + QStringLiteral("-shm")));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());

        // The next start, with the other program gone, moves it.
        shopDb().close();
        Msg::history().clear();
        QVERIFY(start());
        QCOMPARE(shopDb().config().sqliteFile, dbFile());
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")).toLongLong(), qint64(1));
    }

    void anEmptyFileInTheShopFolderIsNoShop()
    {
        QVERIFY(start());
        QVERIFY(postExpense(QStringLiteral("kept"), 77));
        shopDb().close();
        // What `sqlite3 TAMREL.db` run in the shop folder leaves.
        QFile empty(ShopFolder::file(QStringLiteral("TAMREL.db")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(start());
        QCOMPARE(shopDb().config().sqliteFile, dbFile());
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")).toLongLong(), qint64(1));
        QCOMPARE(QFileInfo(empty).size(), qint64(0));

        // Nor on a shop folder without one: the new shop is made in the folder.
        shopDb().close();
        QVERIFY(QDir(DatabaseFolder::path()).removeRecursively());
        QVERIFY(start());
        QCOMPARE(shopDb().config().sqliteFile, dbFile());
        QCOMPARE(QFileInfo(empty).size(), qint64(0));
    }

    void theBackupCommandStartsInTheDatabaseFolder()
    {
        QVERIFY(start());
        ServerSettings.SQLBK = QStringLiteral("Y");
        StationSettings station;
        station.backupCommand = QStringLiteral("/bin/sh -c \"pwd > where.txt\"");
        QVERIFY(Startup::startBackup(station));
        const QString written = QDir(DatabaseFolder::path()).filePath(QStringLiteral("where.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(written).size() > 0, 30000);
        QFile f(written);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QDir(QString::fromUtf8(f.readAll().trimmed())).canonicalPath(), QDir(DatabaseFolder::path()).canonicalPath());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 2 && args.at(1).startsWith(QStringLiteral("--")) && args.at(1) != QStringLiteral("--"))
        return otherProcess(args);
    TestDatabaseFolder test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_databasefolder.moc"
