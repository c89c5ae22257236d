// The library download behind a real network cut: the library server is a
// PostgreSQL server of the test's own reached through a link the test drops
// (tests/support/CutServer, link 1; a shop on PostgreSQL sits on the same
// server through link 0, which stays up). A link gone silent half way
// through a download ends it within 15 s while the window keeps running its
// events; the clerk is told in a sentence of its own, every record read
// before the silence is stored whole and the next run stores the rest. A
// login the server cannot take is told by its cause, the driver's words on
// the detail line only.
#include "CutServer.h"
#include "LibraryStation.h"
#include "LoopWatch.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/Records.h"
#include "io/StationSettings.h"
#include "library/Frm_bk_down.h"
#include "library/Frm_user_upbks.h"
#include "library/LibraryExchange.h"
#include "library/LibraryServer.h"
#include "library/LibraryStore.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

using namespace ShopRows;

namespace {

const int kRecords = 30000;

// A message's sentence (everything before its detail line) holds no word of
// the driver's: no run of Latin letters but the settings it names.
bool sentenceInChinese(const QString &text, const QStringList &names = {})
{
    QString sentence = text.section(QStringLiteral("\n(詳細: "), 0, 0);
    sentence.remove(QRegularExpression(QStringLiteral("station\\.ini \\[library\\]|user|password|database|sslmode")));
    for (const QString &name : names)
        sentence.remove(name);
    return !sentence.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")));
}

}  // namespace

class TestLibraryNetworkCut : public QObject {
    Q_OBJECT
    CutServer server;
    std::unique_ptr<TestShop> shop;
    DbConfig library;  // the library server through link 1, as its owner
    const QString database = QStringLiteral("tamrel_freebks_cut");

    LibraryServer::Login login() const
    {
        LibraryServer::Login l;
        l.host = library.host;
        l.port = library.port;
        l.database = database;
        l.user = library.user;
        l.sslmode = QStringLiteral("disable");
        return l;
    }

private slots:
    void initTestCase()
    {
        // The shop stays on the backend this run is for; the cut server
        // points the PostgreSQL settings at itself.
        const QByteArray backend = qgetenv("TAMREL_TEST_BACKEND");
        TAMREL_START_CUT_SERVER(server);
        if (!backend.isEmpty())
            qputenv("TAMREL_TEST_BACKEND", backend);
        // The shop's own network bounds, which the library's connection takes
        // (LibraryServer::stationLogin): with them the walk's own watch
        // (kStallMs, 10 s) ends a silent download before the keepalives
        // would (11 s); the cut tests' short ones would end it first.
        TestShop::setNetworkBounds(NetworkBounds());
        DbConfig admin;
        QString why;
        bool skip = false;
        QVERIFY2(TestShop::pgServer(&admin, &why, &skip), qPrintable(why));
        library = server.through(admin, 1);
        why = TestShop::adminExec(library, {QStringLiteral("CREATE DATABASE ") + database
                                                + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0")});
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // Wide records, so the link's buffers hold a small part of them.
        why = TestShop::execIn(library, database, {QStringLiteral("CREATE TABLE STOREBKS (CRDATE date, INTERBKBAR varchar(20), CLASSES varchar(40), "
                                   "ARKS varchar(20), STOREBKBAR varchar(20), SHANGCODE varchar(20), BKNAME varchar(200), "
                                   "ASERIES varchar(100), PENSTER varchar(100), BKCONCERN varchar(100), "
                                   "PORGY numeric(10,2), MARKSPRICE numeric(10,2), REPERTORY integer, BKCREATE varchar(60))"),
                    QStringLiteral("INSERT INTO STOREBKS (CRDATE, INTERBKBAR, CLASSES, BKNAME, ASERIES, PENSTER, "
                                   "BKCONCERN, PORGY, MARKSPRICE) "
                                   "SELECT DATE '2025-05-01' + (n % 20), 'X' || lpad(n::text, 12, '0'), '漫畫', "
                                   "repeat('書', 190) || n, repeat('系', 95), repeat('作', 95), repeat('社', 95), 1, 90 "
                                   "FROM generate_series(1, %1) n")
                        .arg(kRecords)});
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void cleanupTestCase()
    {
        server.restore(1);
    }
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2025, 6, 2), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員甲");
        Msg::setScript([](const Msg::Shown &) { return Msg::AnsOk; });
        Msg::history().clear();
        useLibraryServer(library.host, library.port, database, library.user);
    }
    void cleanup()
    {
        setStatementObserver({});
        server.restore(1);
        WindowRegistry::unload(QStringLiteral("Frm_bk_down"));
        WindowRegistry::unload(QStringLiteral("Frm_user_upbks"));
        shop.reset();
        StaffSession.clear();
    }

    // The link to the library goes silent once the first batch is being
    // stored: the download ends within 15 s of the cut, the screen's thread
    // never held; the clerk is told in a box that the download is not done
    // and why, in Chinese; each record stored is whole. With the link back,
    // the same download stores the rest, counting those it holds as repeats.
    void aSilentLinkEndsTheDownloadAndTheNextRunResumes()
    {
        auto *down = WindowRegistry::window<Frm_bk_down>(QStringLiteral("Frm_bk_down"));
        QVERIFY(down);
        down->show();
        down->DTPa[0]->setDate(QDate(2025, 5, 1));
        down->DTPa[1]->setDate(QDate(2025, 5, 31));
        down->CaBut_Click(0);
        QCOMPARE(down->Txt[0]->text(), QString::number(kRecords));

        // Cut on the run's thread as its first record is stored.
        std::atomic<bool> cut{false}, cutDone{false};
        std::atomic<qint64> cutAt{0};
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            if (cut || QThread::currentThread() == qApp->thread() || !sql.contains(QStringLiteral("INSERT INTO STOREBKS")))
                return;
            cut = true;
            cutDone = server.cut(1);
            cutAt = QDateTime::currentMSecsSinceEpoch();
        });
        Msg::history().clear();
        LoopWatch watch;
        down->CaBut_Click(1);
        const qint64 ended = cutAt > 0 ? QDateTime::currentMSecsSinceEpoch() - cutAt : -1;
        setStatementObserver({});
        QVERIFY(cut && cutDone);
        QVERIFY2(ended >= 0 && ended < 15000, qPrintable(QString::number(ended)));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));

        const QString log = down->TxtMsg->toPlainText();
        QVERIFY2(log.endsWith(LibraryExchange::kDownloadCut), qPrintable(log.right(300)));
        QVERIFY(!log.contains(LibraryExchange::kDownloadDone));
        QVERIFY(!Msg::history().isEmpty());
        const Msg::Shown told = Msg::history().last();
        QCOMPARE(told.icon, Msg::Warning);
        QVERIFY2(told.text.startsWith(LibraryExchange::kDownloadCut), qPrintable(told.text));
        QVERIFY2(told.text.contains(QStringLiteral("書庫伺服器 ") + library.host), qPrintable(told.text));
        QVERIFY2(told.text.contains(QStringLiteral("網路中斷")), qPrintable(told.text));
        QVERIFY2(sentenceInChinese(told.text), qPrintable(told.text));

        // What landed is what the window counted, each record whole.
        const qint64 kept = count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS"));
        QVERIFY2(kept >= 1 && kept < kRecords, qPrintable(QString::number(kept)));
        QCOMPARE(down->Txt[1]->text(), QString::number(kept));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS WHERE LENGTH(BKName) < 191 OR LENGTH(BKCONCERN) <> 95 "
                                      "OR PORGY IS NULL OR MARKSPRICE IS NULL")),
                 0);

        // The link back: the next run stores the rest once.
        QVERIFY(server.restore(1));
        Msg::history().clear();
        QElapsedTimer back;
        back.start();
        while (!LibraryServer::reachable(login()) && back.elapsed() < 20000)
            QTest::qWait(200);
        LoopWatch watchAgain;
        down->CaBut_Click(1);
        const QString again = down->TxtMsg->toPlainText();
        QVERIFY2(again.endsWith(LibraryExchange::kDownloadDone), qPrintable(again.right(300)));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS")), kRecords);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT INTERBKBAR) FROM STOREBKS")), kRecords);
        QCOMPARE(down->Txt[1]->text(), QString::number(kRecords - kept));
        QCOMPARE(down->Txt[2]->text(), QString::number(kept));
        QVERIFY(Msg::history().isEmpty());
        QVERIFY2(watchAgain.longestMs() < 200, qPrintable(QString::number(watchAgain.longestMs())));
    }

    // The count with the link silent: the probe waits off the screen's
    // thread, and the clerk is told the server cannot be reached.
    void aCountBehindASilentLinkKeepsTheWindowPainting()
    {
        auto *down = WindowRegistry::window<Frm_bk_down>(QStringLiteral("Frm_bk_down"));
        QVERIFY(down);
        down->show();
        QVERIFY(server.cut(1));
        Msg::history().clear();
        LoopWatch watch;
        down->CaBut_Click(0);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY(!Msg::history().isEmpty());
        QCOMPARE(Msg::history().last().text, LibraryServer::kUnreachable);
        QCOMPARE(down->Label1[0]->text(), QStringLiteral("店內書數為：0本"));
    }

    // The upload and the download started with the link silent: the probe
    // waits off the screen's thread, the clerk is told the server cannot be
    // reached, and nothing is sent or stored.
    void aRunStartedBehindASilentLinkKeepsTheWindowPainting_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("upload") << true;
        QTest::newRow("download") << false;
    }
    void aRunStartedBehindASilentLinkKeepsTheWindowPainting()
    {
        QFETCH(bool, upload);
        LibraryRunWindow *w = nullptr;
        if (upload) {
            exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 集數, 定價) "
                                "VALUES ('2025-05-03', '9789570000031', '漫畫', '海港物語', ?, ?)"),
                 {Money::whole(1).toColumn(), Money::whole(90).toColumn()});
            w = WindowRegistry::window<Frm_user_upbks>(QStringLiteral("Frm_user_upbks"));
        } else {
            w = WindowRegistry::window<Frm_bk_down>(QStringLiteral("Frm_bk_down"));
        }
        QVERIFY(w);
        w->show();
        w->DTPa[0]->setDate(QDate(2025, 5, 1));
        w->DTPa[1]->setDate(QDate(2025, 5, 31));
        if (upload) {
            w->CaBut_Click(0);
            QCOMPARE(w->Txt[0]->text(), QStringLiteral("1"));
        } else {
            w->Txt[0]->setText(QStringLiteral("5"));
        }
        QVERIFY(server.cut(1));
        Msg::history().clear();
        LoopWatch watch;
        w->CaBut_Click(1);
        // The watch hears a screen held by the click only once its loop runs again.
        QTest::qWait(100);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY(!Msg::history().isEmpty());
        QCOMPARE(Msg::history().last().text, LibraryServer::kUnreachable);
        QVERIFY(!w->running());
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("0"));
    }

    // A login the library server does not take, told by its cause in
    // Chinese with the driver's words on the detail line: the link silent,
    // no service on the port, no such library database, no such login.
    void aLoginThatFailsIsToldByItsCause_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("told");
        QTest::newRow("the link silent") << "cut" << "沒有回應或網路中斷";
        QTest::newRow("no service on the port") << "port" << "沒有書庫服務";
        QTest::newRow("no such library") << "database" << "伺服器上沒有書庫 tamrel_no_such_library";
        QTest::newRow("no such login") << "user" << "伺服器上沒有書庫帳號 shop_nobody";
    }
    void aLoginThatFailsIsToldByItsCause()
    {
        QFETCH(QString, what);
        QFETCH(QString, told);
        LibraryServer::Login l = login();
        if (what == QLatin1String("cut"))
            QVERIFY(server.cut(1));
        else if (what == QLatin1String("port"))
            l.port = 5433;
        else if (what == QLatin1String("database"))
            l.database = QStringLiteral("tamrel_no_such_library");
        else
            l.user = QStringLiteral("shop_nobody");
        QElapsedTimer took;
        took.start();
        const LibraryServer::Connection c(l);
        QVERIFY(!c.isOpen());
        QVERIFY2(took.elapsed() < 8000, qPrintable(QString::number(took.elapsed())));
        QVERIFY2(c.error().startsWith(LibraryServer::kLoginFailed), qPrintable(c.error()));
        QVERIFY2(c.error().contains(told), qPrintable(c.error()));
        QVERIFY2(c.error().contains(QStringLiteral("\n(詳細: ")), qPrintable(c.error()));
        QVERIFY2(sentenceInChinese(c.error(), {l.database, l.user}), qPrintable(c.error()));
        // A read asked of it shows the login's own sentence.
        QCOMPARE(LibraryServer::unreadableText(c.error()), c.error());
    }
};

QTEST_MAIN(TestLibraryNetworkCut)
#include "tstdb_librarynetworkcut.moc"
