// The library windows as a shop uses them: a code scanned into the book
// editor's frames, the warning window, the counter's two buttons and the
// download and upload windows against a library server on the test cluster,
// their runs off the screen's thread: the download stopped part way through
// its question, the upload going on when the question is answered No.
#include "TestShop.h"
#include "ShopRows.h"
#include "JobStop.h"
#include "LibraryStation.h"

#include "books/Frm_books.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "io/StationSettings.h"
#include "library/Frm_bk_Repeat.h"
#include "library/Frm_bk_down.h"
#include "library/Frm_user_upbks.h"
#include "library/LibraryExchange.h"
#include "library/LibraryStore.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>

using namespace ShopRows;

namespace {

// Drives the library windows through their own widgets and checks what they show, what they ask
// and which rows they leave behind. Each test starts with a new shop, a fixed clock and one book
// in the shop's copy of the library. Tests against a server call needServer() and then
// serveLibrary(), which fills a table in a separate PostgreSQL database and points the station
// there. Both sides call their table STOREBKS: count() reads the shop's, serveLibrary() writes the
// server's. Messages are answered by a script and read back from Msg::history(), so no question
// waits for a person.
LibraryRecord record(const QString &code, const QString &title, const QString &category = QStringLiteral("漫畫"))
{
    LibraryRecord r;
    r.CRDATE = QDate(2020, 1, 2);
    r.INTERBKBAR = code;
    r.CLASSES = category;
    r.BKName = title;
    r.PORGY = QStringLiteral("3");
    r.MARKSPRICE = QStringLiteral("100");
    r.REPERTORY = QStringLiteral("1");
    return r;
}

// Handling one event can post another, so a single round might leave a close or repaint pending;
// three rounds are run.
void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Imitates a scanner: the code appears in the box and Return follows. The call comes back once the
// key has been handled, including any modal window opened by it.
void enter(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Null when the window is not loaded and also when it is loaded but hidden, so a test for "no
// warning" covers both.
Frm_bk_Repeat *warning()
{
    auto *w = WindowRegistry::find<Frm_bk_Repeat>(QStringLiteral("Frm_bk_Repeat"));
    return w && w->isVisible() ? w : nullptr;
}

}  // namespace

class TestFrmLibrary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Belongs to WindowRegistry; cleanup() unloads the window and then clears this pointer.
    Frm_books *w = nullptr;
    DbConfig server;
    // pgWhy holds the reason why the server or its database cannot be used and is empty when all
    // is well; pgSkip tells whether that reason calls for a skip or a failure.
    QString pgWhy, database;
    bool pgSkip = false;

    // The library server as a plain STOREBKS holding rows (values as SQL),
    // the station pointed at it; false when the server could not be set up.
    bool serveLibrary(const QString &rows)
    {
        bool made = false;
        {
            // The connection and its query live in this inner block so that both are gone before
            // removeDatabase() below; Qt warns when a connection is removed while still in use.
            const QString name = QStringLiteral("libfill");
            QSqlDatabase db = ShopDb::addConnection(server, name);
            db.setDatabaseName(database);
            if (db.open()) {
                QSqlQuery q(db);
                // The chain stops at the first statement that fails. Dropping the table first
                // means that a second call in the same test starts with just the rows it is given.
                made = q.exec(QStringLiteral("DROP TABLE IF EXISTS STOREBKS"))
                    && q.exec(QStringLiteral(
                        "CREATE TABLE STOREBKS (CRDATE date, INTERBKBAR varchar(20), CLASSES varchar(40), "
                        "ARKS varchar(20), STOREBKBAR varchar(20), SHANGCODE varchar(20), BKNAME varchar(200), "
                        "ASERIES varchar(100), PENSTER varchar(100), BKCONCERN varchar(100), PORGY numeric(10,2), "
                        "MARKSPRICE numeric(10,2), REPERTORY integer, BKCREATE varchar(60))"))
                    && q.exec(QStringLiteral("INSERT INTO STOREBKS (CRDATE, INTERBKBAR, CLASSES, BKNAME, PORGY, "
                                             "MARKSPRICE) VALUES ") + rows);
                if (!made)
                    qWarning("%s", qPrintable(q.lastError().text()));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("libfill"));
        // The station is pointed at this database whether or not the table could be made; the
        // caller checks the result.
        useLibraryServer(server.host, server.port, database, server.user);
        return made;
    }
    void needServer()
    {
        if (!pgWhy.isEmpty()) {
            if (pgSkip)
                QSKIP(qPrintable(pgWhy));
            QFAIL(qPrintable(pgWhy));
        }
    }

private slots:
    void initTestCase()
    {
        // Leaving here keeps the database name empty, and cleanupTestCase() then has nothing to
        // drop.
        if (!TestShop::pgServer(&server, &pgWhy, &pgSkip))
            return;
        // The process id and a letter for the shop's backend keep runs at the same time apart:
        // process 4711 with SQLite gives tamrel_freebks_w4711_s.
        database = QStringLiteral("tamrel_freebks_w%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(TestShop::backend() == Backend::SQLite ? QStringLiteral("s") : QStringLiteral("p"));
        // adminExec() returns an error text, empty on success, so a failed creation becomes the
        // reason needServer() reports. template0 allows the encoding to be chosen whatever the
        // cluster's default is.
        pgWhy = TestShop::adminExec(server, {QStringLiteral("DROP DATABASE IF EXISTS ") + database,
                                             QStringLiteral("CREATE DATABASE ") + database
                                                 + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0")});
    }
    void cleanupTestCase()
    {
        if (!database.isEmpty())
            TestShop::adminExec(server, {QStringLiteral("DROP DATABASE IF EXISTS ") + database});
    }
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // A fixed day and time keep results that depend on the date the same on any day the tests
        // run.
        Clock::set(QDateTime(QDate(2025, 5, 6), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員甲");
        // Answers each message with OK; tests that need Yes or No set their own script over it.
        Msg::setScript([](const Msg::Shown &) { return Msg::AnsOk; });
        Msg::history().clear();
        w = WindowRegistry::window<Frm_books>(QStringLiteral("Frm_books"));
        QVERIFY(w);
        w->show();
        Library::LocalStore local;
        // This book is the one the local scans find. It also counts in the shop's STOREBKS, so
        // later totals are one higher than the books downloaded.
        QCOMPARE(local.addIfAbsent(record(QStringLiteral("9789570000001"), QStringLiteral("海港物語"))),
                 Library::Added::Added);
    }
    void cleanup()
    {
        // The windows go before the shop, so none of them is left working on a shop that is
        // already closed.
        for (const char *name : {"Frm_bk_Repeat", "Frm_books", "Frm_bk_down", "Frm_user_upbks"})
            WindowRegistry::unload(QString::fromLatin1(name));
        w = nullptr;
        shop.reset();
        StaffSession.clear();
    }

    void scanFillsAndSavesThenWarns()
    {
        // With both boxes ticked, one scan fills the editor and also saves, leaving a row in each
        // of the two tables counted below.
        w->ChkMBKa->setChecked(true);
        w->ChkMBKb->setChecked(true);
        enter(w->GMTxt, QStringLiteral("9789570000001"));
        QCOMPARE(w->text(5), QStringLiteral("海港物語"));
        QCOMPARE(w->text(1), QStringLiteral("9789570000001"));
        // The volume number 3 comes from PORGY of the record that init() stored.
        QCOMPARE(w->Label2->text(), QStringLiteral("海港物語 第3集〔引用-新增〕成功!!"));
        // The box is emptied so that the next code can be scanned straight away.
        QCOMPARE(w->GMTxt->text(), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = '9789570000001'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '9789570000001'")), 1);
        QVERIFY(!warning());

        // The second scan of the code warns, modally: the scan goes on once it is closed.
        QString seen;
        // Set up before the scan because enter() does not return while the modal warning is open;
        // the timer fires inside the warning's own event loop and closes it from there.
        QTimer::singleShot(50, this, [&] {
            if (Frm_bk_Repeat *r = warning()) {
                seen = r->LabRepeat->text();
                QVERIFY(r->Timer1->isActive());
                QCOMPARE(r->Timer1->interval(), 1000);
                QTest::keyClick(r->CMDBut, Qt::Key_Escape);  // Esc with the button focused
            }
        });
        enter(w->GMTxt, QStringLiteral("9789570000001"));
        // Stays empty if the warning never opened, so this also proves that the timer found it.
        QCOMPARE(seen, QStringLiteral("書碼：9789570000001 , 重複!!"));
        processEvents();
        QVERIFY(!warning());
        // Still one row in each table: the repeated scan saved nothing.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = '9789570000001'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '9789570000001'")), 1);
    }

    void unknownCodesReuseOneWarning()
    {
        enter(w->GMTxt, QStringLiteral("9789570000098"));
        // Unlike the repeat warning, this one lets enter() return while it is still on screen,
        // which is what makes a second unknown code possible.
        QVERIFY(warning());
        QCOMPARE(w->text(1), QString());
        enter(w->GMTxt, QStringLiteral("9789570000099"));
        QVERIFY(warning());
        QCOMPARE(warning()->LabRepeat->text(), QStringLiteral("書碼：9789570000099 , 不存在!!"));
        int shown = 0;
        // Goes through the application's top-level windows instead of the registry, so a second
        // warning beside the registered one would be counted.
        for (QWidget *top : QApplication::topLevelWidgets())
            shown += qobject_cast<Frm_bk_Repeat *>(top) && top->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
        const int before = Frm_bk_Repeat::soundsStarted();
        // Called directly to see one sound start without waiting for the timer's second to pass.
        warning()->Timer1_Timer();
        QCOMPARE(Frm_bk_Repeat::soundsStarted(), before + 1);
        warning()->CMDBut_Click();
        processEvents();
        QVERIFY(!warning());
    }

    void emptyCategoryUnticksContinuous()
    {
        Library::LocalStore local;
        // The book has no category, which is enough to stop the automatic save.
        QCOMPARE(local.addIfAbsent(record(QStringLiteral("9789570000002"), QStringLiteral("無類"), QString())),
                 Library::Added::Added);
        w->ChkMBKa->setChecked(true);
        enter(w->GMTxt, QStringLiteral("9789570000002"));
        // The failed save turns the box off, while the editor keeps the book's data so that the
        // operator can correct it and save by hand.
        QVERIFY(!w->ChkMBKa->isChecked());
        QCOMPARE(Msg::history().last().text, QStringLiteral("書類=空值,請調整後{再手動儲存}!!"));
        QCOMPARE(w->text(5), QStringLiteral("無類"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->GMTxt));
    }

    void serverOutOfReachKeepsTheCode()
    {
        // Without a server address the look-up cannot start; the code must stay in its box for
        // another try.
        ServerSettings.DBIP.clear();
        enter(w->GTxt, QStringLiteral("abc"));
        QCOMPARE(Msg::history().last().text, QStringLiteral("遠端伺服器正在維護中,請稍後再試"));
        QCOMPARE(w->GTxt->text(), QStringLiteral("abc"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }

    // A library server that cannot answer is no answer: one that holds the
    // look-up past its statement limit (a lock on its table) and one that
    // takes the connection but is no database. The look-up runs off the
    // screen's thread; the editor keeps what it showed and the code stays
    // for another Enter; nothing is written. Once the server answers, the
    // same Enter fills the editor.
    void serverLookupThatCannotBeReadKeepsTheEditor_data()
    {
        QTest::addColumn<bool>("stalled");
        QTest::addColumn<QString>("told");
        QTest::newRow("statement held past its limit") << true << "遠端書庫無法讀取,請檢查書庫伺服器的設定.\n(詳細: ";
        // Told by its cause: the port took the connection and no login.
        QTest::newRow("no database behind the port") << false << "無法連接書庫伺服器: 書庫伺服器 127.0.0.1 連接埠 ";
    }
    void serverLookupThatCannotBeReadKeepsTheEditor()
    {
        QFETCH(bool, stalled);
        QFETCH(QString, told);
        needServer();
        QVERIFY(serveLibrary(QStringLiteral("('2025-05-01', '9789570000050', '漫畫', '伺服器的書', 1, 90)")));
        // Declared outside the branches, together with the lock's connection below, because the
        // obstacle has to last through the first look-up and is removed only before the second.
        QTcpServer mute;
        QList<QTcpSocket *> taken;
        QSqlDatabase holder;
        const QString holderName = QStringLiteral("libholder");
        if (stalled) {
            holder = ShopDb::addConnection(server, holderName);
            holder.setDatabaseName(database);
            QVERIFY(holder.open());
            QVERIFY(holder.transaction());
            QSqlQuery lock(holder);
            // This lock mode conflicts with plain reads too, so the look-up waits until its
            // statement limit ends it. The lock lasts as long as the transaction.
            QVERIFY2(lock.exec(QStringLiteral("LOCK TABLE STOREBKS IN ACCESS EXCLUSIVE MODE")),
                     qPrintable(lock.lastError().text()));
        } else {
            // No port is named, so the system picks a free one; it is handed to the station below.
            QVERIFY(mute.listen(QHostAddress::LocalHost));
            // Runs on the screen's thread, so it depends on enter() still handling events while
            // the look-up waits elsewhere. Closing at once leaves the client connected but never
            // logged in.
            connect(&mute, &QTcpServer::newConnection, this, [&] {
                while (QTcpSocket *c = mute.nextPendingConnection())
                    c->close();
            });
            ServerSettings.DBIP = QStringLiteral("127.0.0.1");
            currentStation().libraryPort = mute.serverPort();
        }
        // Hand-typed values serve as markers: if the failed look-up cleared or filled the editor,
        // they would be gone.
        w->setText(5, QStringLiteral("手打的書名"));
        w->setText(7, QStringLiteral("手打的作者"));
        enter(w->GTxt, QStringLiteral("9789570000050"));
        QVERIFY(Msg::history().size() > 0);
        // Just the beginning is compared, since the detail after it depends on the server and the
        // port.
        QVERIFY2(Msg::history().last().text.startsWith(told), qPrintable(Msg::history().last().text));
        // Applies to the row with the silent port; the stalled row passes through its first
        // condition.
        QVERIFY2(stalled || Msg::history().last().text.contains(QStringLiteral("沒有接受這次登入")),
                 qPrintable(Msg::history().last().text));
        QCOMPARE(w->text(5), QStringLiteral("手打的書名"));
        QCOMPARE(w->text(7), QStringLiteral("手打的作者"));
        QCOMPARE(w->GTxt->text(), QStringLiteral("9789570000050"));
        QVERIFY(!warning());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);

        if (stalled) {
            // Ends the transaction and with it the lock, so the table can be read again.
            holder.rollback();
            holder.close();
            // Gives up the last handle on the connection before it is removed by name.
            holder = QSqlDatabase();
            QSqlDatabase::removeDatabase(holderName);
        } else {
            mute.close();
            // Fills the table again and, above all, points the station back at the real server
            // after the silent port.
            QVERIFY(serveLibrary(QStringLiteral("('2025-05-01', '9789570000050', '漫畫', '伺服器的書', 1, 90)")));
        }
        // The key alone is sent, without setting the text again, because the code must still be in
        // the box.
        QTest::keyClick(w->GTxt, Qt::Key_Return);
        QCOMPARE(w->text(5), QStringLiteral("伺服器的書"));
        QCOMPARE(w->GTxt->text(), QString());
    }

    // The books to share, listed whole: their days and codes were cut short.
    void sharingListShowsTheBooksWhole()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 集數, 定價) "
                            "VALUES ('2025-05-03', '9789570000021', '漫畫', '海港物語', ?, ?)"),
             {Money::whole(1).toColumn(), Money::whole(90).toColumn()});
        auto *up = WindowRegistry::window<Frm_user_upbks>(QStringLiteral("Frm_user_upbks"));
        QVERIFY(up);
        up->show();
        up->DTPa[0]->setDate(QDate(2025, 5, 1));
        up->DTPa[1]->setDate(QDate(2025, 5, 31));
        up->CaBut_Click(0);
        QCOMPARE(up->Txt[0]->text(), QStringLiteral("1"));
        // Row 0 holds the headings, so the first book is in row 1.
        QCOMPARE(up->HFGrid->TextMatrix(1, 2), QStringLiteral("9789570000021"));
        const FlexGrid *g = up->HFGrid;
        for (int c = 0; c < g->columnCount(); ++c)
            for (int r = 0; r < g->rowCount(); ++r) {
                // A cell that was never filled has no item and counts as empty text.
                const QString text = g->item(r, c) ? g->item(r, c)->text() : QString();
                // Measured with the grid's own font: the text and 4 pixels of margin must fit the
                // column, headings included.
                QVERIFY2(g->fontMetrics().horizontalAdvance(text) + 4 <= g->columnWidth(c),
                         qPrintable(QStringLiteral("column %1 \"%2\" in %3 px").arg(c).arg(text).arg(g->columnWidth(c))));
            }
    }

    void downloadWindowRefusesAnEmptyTarget()
    {
        needServer();
        QVERIFY(serveLibrary(QStringLiteral("('2025-05-01', '9789570000011', '漫畫', '甲', 1, 90), "
                                            "('2025-05-02', '9789570000012', '漫畫', '乙', 2, 90)")));
        auto *down = WindowRegistry::window<Frm_bk_down>(QStringLiteral("Frm_bk_down"));
        QVERIFY(down);
        down->show();
        // A reversed range counts nothing and downloads nothing.
        down->DTPa[0]->setDate(QDate(2025, 5, 31));
        down->DTPa[1]->setDate(QDate(2025, 5, 1));
        down->CaBut_Click(0);
        // The server's total and newest day ignore the chosen range: 2 books are reported although
        // the reversed range matches 0.
        QCOMPARE(down->Label1[2]->text(), QStringLiteral("伺服書數為：2本"));
        QCOMPARE(down->Label1[3]->text(), QStringLiteral("最新日期為：2025-05-02"));
        QCOMPARE(down->Txt[0]->text(), QStringLiteral("0"));
        down->CaBut_Click(1);
        QCOMPARE(Msg::history().last().text, QStringLiteral("目標書數：0,無法下載!!"));
        // The one row is the book from init(); the refused download added none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS")), 1);

        down->DTPa[0]->setDate(QDate(2025, 5, 1));
        down->DTPa[1]->setDate(QDate(2025, 5, 31));
        down->CaBut_Click(0);
        QCOMPARE(down->Txt[0]->text(), QStringLiteral("2"));
        QCOMPARE(down->Label1[0]->text(), QStringLiteral("店內書數為：1本"));
        down->CaBut_Click(1);
        // The click returns after the run has ended, so the results can be checked at once even
        // though the work is done off the screen's thread.
        QCOMPARE(down->Txt[1]->text(), QStringLiteral("2"));
        QVERIFY(down->TxtMsg->toPlainText().contains(QStringLiteral(" ●1.9789570000011〔新增〕")));
        QVERIFY(down->TxtMsg->toPlainText().endsWith(QStringLiteral("〔書籍已下載完成〕")));
        // One book from init() and two downloaded make 3.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS")), 3);
        QVERIFY(down->CaBut[1]->isEnabled());
        // Not running: Esc closes without a question.
        const qsizetype asked = Msg::history().size();
        QTest::keyClick(down, Qt::Key_Escape);
        processEvents();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_down")));
        QCOMPARE(Msg::history().size(), asked);
    }

    // A download the server cuts off half way (its session ended while the
    // records come) says it could not read them and that it is not done;
    // what it stored stays.
    void downloadCutByTheServerSaysItIsNotDone()
    {
        needServer();
        QVERIFY(serveLibrary(QStringLiteral("('2025-05-01', '9789570000011', '漫畫', '甲', 1, 90)")));
        {
            const QString name = QStringLiteral("libbulk");
            QSqlDatabase db = ShopDb::addConnection(server, name);
            db.setDatabaseName(database);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Each name has 60 characters of three bytes in UTF-8, so 60000 rows come to more than
            // 10 MB. That keeps records still on their way when the tenth is stored. The codes
            // look like X000000000001.
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO STOREBKS (CRDATE, INTERBKBAR, CLASSES, BKNAME, PORGY, MARKSPRICE) "
                                           "SELECT DATE '2025-05-02', 'X' || lpad(n::text, 12, '0'), '漫畫', "
                                           "repeat('書', 60) || n, 1, 90 FROM generate_series(1, 60000) n")),
                     qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("libbulk"));
        auto *down = WindowRegistry::window<Frm_bk_down>(QStringLiteral("Frm_bk_down"));
        QVERIFY(down);
        down->show();
        down->DTPa[0]->setDate(QDate(2025, 5, 1));
        down->DTPa[1]->setDate(QDate(2025, 5, 31));
        down->CaBut_Click(0);
        // 60000 generated rows and the one inserted first.
        QCOMPARE(down->Txt[0]->text(), QStringLiteral("60001"));
        // The server ends the library session once ten records are in.
        std::atomic<int> stored{0};
        // Replaced by the result of the cut, so the check after the run also fails if the tenth
        // record was never reached.
        QString cutWhy = QStringLiteral("not cut");
        // Called for statements on either thread. Those of the screen's thread and those that are
        // no insert are passed over before the counter is raised, so it counts the run's own
        // inserts and acts on the tenth alone.
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            if (QThread::currentThread() == qApp->thread() || !sql.contains(QStringLiteral("INSERT INTO STOREBKS"))
                || ++stored != 10)
                return;
            // Ends the sessions on the library database except the one giving the order.
            cutWhy = TestShop::adminExec(server, {QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                                 "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                                      .arg(database)});
        });
        down->CaBut_Click(1);
        // The observer refers to local variables of this test, so it is taken off before they go.
        setStatementObserver({});
        QVERIFY2(cutWhy.isEmpty(), qPrintable(cutWhy));
        const QString log = down->TxtMsg->toPlainText();
        QVERIFY2(log.contains(QStringLiteral("伺服器書籍資料讀取失敗")), qPrintable(log.right(300)));
        QVERIFY(log.endsWith(LibraryExchange::kDownloadCut));
        QVERIFY(!log.contains(LibraryExchange::kDownloadDone));
        const qint64 kept = count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS"));
        // How many records are in when the cut takes effect varies from run to run, so a range is
        // checked: fewer than the 60001 offered.
        QVERIFY2(kept >= 1 && kept < 60001, qPrintable(QString::number(kept)));
    }

    // 停止 in the download's progress window, clicked once the first record
    // is in the shop's copy: the question asked, Yes stops the run there, the
    // record stays and the window closes; the rest waits for the next run.
    void downloadStoppedThroughItsQuestion()
    {
        needServer();
        QVERIFY(serveLibrary(QStringLiteral("('2025-05-01', '9789570000011', '漫畫', '甲', 1, 90), "
                                            "('2025-05-02', '9789570000012', '漫畫', '乙', 2, 90), "
                                            "('2025-05-03', '9789570000013', '漫畫', '丙', 3, 90)")));
        // Says Yes to questions with Yes and No, and OK to the rest.
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? Msg::AnsYes : Msg::AnsOk; });
        // The stopped window closes itself; a QPointer turns null then, where a plain pointer
        // would dangle.
        QPointer<Frm_bk_down> down = WindowRegistry::window<Frm_bk_down>(QStringLiteral("Frm_bk_down"));
        QVERIFY(down);
        down->show();
        down->DTPa[0]->setDate(QDate(2025, 5, 1));
        down->DTPa[1]->setDate(QDate(2025, 5, 31));
        down->CaBut_Click(0);
        QCOMPARE(down->Txt[0]->text(), QStringLiteral("3"));
        {
            // Lives just for the run and presses the stop button when the named statement is seen.
            StopAtStatement stop(down, QStringLiteral("INSERT INTO STOREBKS"));
            down->CaBut_Click(1);
            QVERIFY(stop.clicked());
        }
        const Msg::Shown &asked = Msg::history().last();
        QCOMPARE(asked.text, QStringLiteral("系統已開始下載書籍資料,是否確定要中止? (可以選擇最小化)"));
        QCOMPARE(asked.title, QStringLiteral("中止下載書籍"));
        // The pattern takes in codes ending in 10 to 19, so the three offered books match and the
        // one from init(), ending in 01, does not.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS WHERE INTERBKBAR LIKE '978957000001_'")), 1);
        QVERIFY(down);
        QCOMPARE(down->Txt[1]->text(), QStringLiteral("1"));
        QVERIFY(down->TxtMsg->toPlainText().startsWith(QStringLiteral(" ●1.9789570000011〔新增〕")));
        // The close follows later from the event loop; the checks above need the window to be
        // there still.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_down")));
    }

    // 停止 in the upload's progress window answered No: the run goes on to
    // its end, its closing lines logged, every listed book on the server, and
    // the window stays.
    void uploadGoesOnWhenTheQuestionIsAnsweredNo()
    {
        needServer();
        // One of the three books to share is already on the server, so the run has both outcomes
        // to count.
        QVERIFY(serveLibrary(QStringLiteral("('2025-05-01', '9789570000031', '漫畫', '已在', 1, 90)")));
        for (const char *code : {"9789570000031", "9789570000032", "9789570000033"})
            exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 集數, 定價) "
                                "VALUES ('2025-05-03', ?, '漫畫', '海港物語', ?, ?)"),
                 {QString::fromLatin1(code), Money::whole(1).toColumn(), Money::whole(90).toColumn()});
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? Msg::AnsNo : Msg::AnsOk; });
        auto *up = WindowRegistry::window<Frm_user_upbks>(QStringLiteral("Frm_user_upbks"));
        QVERIFY(up);
        up->show();
        up->DTPa[0]->setDate(QDate(2025, 5, 1));
        up->DTPa[1]->setDate(QDate(2025, 5, 31));
        up->CaBut_Click(0);
        QCOMPARE(up->Txt[0]->text(), QStringLiteral("3"));
        // Noted inside the timer's function and verified after the run, because a failed QVERIFY
        // in there would leave that function and not the test.
        bool box = false, shown = false, goesOn = false;
        // A delay of 0 fires as soon as the run handles events, which is while the upload is under
        // way. It has to be set up before the click that starts the run.
        QTimer::singleShot(0, up, [&] {
            auto *progress = up->findChild<QDialog *>(JobProgress::kObjectName);
            box = progress && progress->isVisible();
            shown = up->isVisible();
            for (QPushButton *b : progress ? progress->findChildren<QPushButton *>() : QList<QPushButton *>())
                if (b->text() == JobProgress::kStopCaption)
                    b->click();  // asks; No
            // Read after the click has returned, when the question has already been answered No.
            goesOn = up->running() && JobProgress::isRunning(up);
        });
        up->CaBut_Click(1);
        QVERIFY(box);
        QVERIFY(shown);
        QVERIFY(goesOn);
        // The whole history is searched, since messages shown after the question may follow it.
        QVERIFY(std::any_of(Msg::history().cbegin(), Msg::history().cend(), [](const Msg::Shown &m) {
            return m.title == QStringLiteral("中止上傳書籍");
        }));
        // Two books were new and one was already there; together they bring the bar to 3.
        QCOMPARE(up->Txt[1]->text(), QStringLiteral("2"));
        QCOMPARE(up->Txt[2]->text(), QStringLiteral("1"));
        QCOMPARE(up->ProBar->value(), 3);
        QVERIFY(up->TxtMsg->toPlainText().contains(QStringLiteral("〔已上傳書籍資料完畢,計{新增:2筆};感謝您的分享!!〕")));
        // Gives a close that might be pending its chance to happen before the window is said to
        // stay.
        processEvents();
        QVERIFY(up->isVisible());
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_user_upbks")));
    }
};

QTEST_MAIN(TestFrmLibrary)
#include "tstdb_frm_library.moc"
