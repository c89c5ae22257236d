// The counter on a real X screen (Xvfb and openbox) while the network to its
// server is cut (a server of the test's own behind a link that drops every
// frame, tests/support/CutServer): idle and mid-confirm, the screen's thread
// never stops for more than 200 ms, the status bar's clock keeps ticking, the
// clerk is told within 15 s, keys typed at the waiting confirm are not taken
// by it, and once the link is back the same cart posts, once; a return scan
// the same way, its book returned once, a member window's look-up, told with
// the critical icon and found after, and its repayment, paid once; the
// reservation page's look-up, told as the network's, never as not on file;
// a window opened from the idle counter just as the cable goes, on a
// connection the server had ended before (read on the link's worker, never
// waiting out the connect time-out on the screen's thread), told within
// 15 s and read once the link is back.
//
// The station runs the cut tests' short network bounds (CutServer), so the
// 15 s the clerk is told within with the shop's bounds is theirs
// (CutTimes::toldWithinMs); the idle counter's cut is a long one, well past
// every time-out of a connection, the others are sat out a second past the
// bound the clerk is told within.
#include "CutServer.h"
#include "PgConnection.h"
#include "ScreenWatch.h"
#include "ShopRows.h"
#include "TestShop.h"
#include "XScreen.h"

#include "app/Frm_login.h"
#include "app/TamrelMDI.h"
#include "core/Clock.h"
#include "core/StaffPassword.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "settings/ShopSettings.h"
#include "counter/CounterModes.h"
#include "counter/Frm_user_Hco.h"
#include "counter/Frm_user_bk.h"
#include "reports/Frm_bk_month.h"
#include "db/StationLink.h"
#include "staff/StaffLogin.h"
#include "io/StationSettings.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ShopRows;

namespace {
const QString kCard = QStringLiteral("Q8806427");
const QString kNetworkSentence = QStringLiteral("沒有回應或網路中斷");
// A read the network held, cut once the server counted as away.
const QString kCutReadSentence = QStringLiteral("沒有回應(網路中斷或逾時)");

}  // namespace

class TestCounterNetworkCut : public QObject {
    Q_OBJECT
    CutServer server;
    std::unique_ptr<TestShop> shop;
    TamrelMDI *main = nullptr;
    Frm_user_bk *w = nullptr;
    // When each message came, since the test's clock started.
    QElapsedTimer clock;
    ToldLog told;
    const CutTimes cut{CutServer::shortBounds()};

    // The cart as the sign-in and a scan would have left it: a zero-rent
    // member and one book.
    void cartOfOneBook()
    {
        w->CMDBut_Click(0);
        CounterMember &m = w->Session.Member;
        m = CounterMember();
        m.cls = memberClassOf(QStringLiteral("零租"));
        m.card = kCard;
        m.pledge = QStringLiteral("無");
        m.ratePct = QStringLiteral("100");
        w->Txt[1]->setText(kCard);
        w->Txt[17]->setText(QStringLiteral("無"));
        w->Combo1->clear();
        w->Combo1->addItems({QStringLiteral("無"), QStringLiteral("押金")});
        w->Combo1->setCurrentText(QStringLiteral("無"));
        w->Txt[28]->setText(QStringLiteral("0"));
        exec(QStringLiteral("INSERT INTO 外租內閱暫存 (卡號, 會員類別, 國際書碼, 書名, 集數, 動作, 租金, 限還日期, 日期, 自還, "
                            "點轉零, 回饋, 優惠碼) VALUES (?, '零租', 'B1', '書B1', ?, '外租', ?, '2026-03-13', "
                            "'2026-03-10 14:00:00', 'N', 0, 'N', '')"),
             {kCard, Money::whole(1).toColumn(), Money::whole(30).toColumn()});
    }
    // The rest of the cut sat out with the screen watched, then the link back.
    void backAfterTheCut(qint64 cutAt, const ScreenWatch &watch)
    {
        while (clock.elapsed() - cutAt < cut.sitOutMs)
            QTest::qWait(100);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY2(watch.clockLongestMs() < 1300, qPrintable(QString::number(watch.clockLongestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 25000);
        QVERIFY(XScreen::activate(w));
    }

private slots:
    void initTestCase()
    {
        TAMREL_START_CUT_SERVER(server);
        clock.start();
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        ShopSettings.PRINTA = 0;
        ShopSettings.PrintYN = 0;
        told.listen(clock);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數, 回饋金) "
                            "VALUES (?, '王小明', '零租', 0, 0, 0, 0, 0, 0)"),
             {kCard});
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 集數) VALUES ('B1', '書B1', 2, ?)"),
             {Money::whole(1).toColumn()});
        StationLink::start(shopDb().config());
        main = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(main);
        main->show();
        main->Timer1->start();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        QTest::qWait(1500);  // the link's watch answered once
        QVERIFY(!StationLink::away());
        QCOMPARE(shopDb().config().network.silenceMs, CutServer::shortBounds().silenceMs);
    }
    void cleanup()
    {
        server.restore(0);
        WindowRegistry::unload(QStringLiteral("Frm_login"));
        WindowRegistry::unload(QStringLiteral("Frm_user_viptellme"));
        WindowRegistry::unload(QStringLiteral("Frm_bk_month"));
        WindowRegistry::unload(QStringLiteral("Frm_user_Hco"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        StationLink::stop();
        Msg::setScript(nullptr);
        w = nullptr;
        main = nullptr;
        shop.reset();
    }

    // An idle counter through a cut: the clock ticks, the screen never
    // stops, and the status bar says the server does not answer; once the
    // link is back the notice goes.
    void anIdleCounterThroughACut()
    {
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(main->Panel[3]->text().contains(kNetworkSentence), cut.toldWithinMs);
        QVERIFY2(clock.elapsed() - cutAt <= cut.toldWithinMs, qPrintable(QString::number(clock.elapsed() - cutAt)));
        XScreen::shot(QStringLiteral("networkcut-idle"));
        // A person types a card number meanwhile: each key lands at once.
        w->Txt[1]->setFocus();
        w->Txt[1]->clear();
        XScreen::Typist typist;
        typist.play(XScreen::Keys().person(QStringLiteral("8806")));
        QVERIFY(typist.waitDone());
        QTRY_COMPARE(w->Txt[1]->text(), QStringLiteral("8806"));
        w->Txt[1]->clear();
        while (clock.elapsed() - cutAt < cut.longCutMs)
            QTest::qWait(100);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY2(watch.clockLongestMs() < 1300, qPrintable(QString::number(watch.clockLongestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(main->Panel[3]->text().isEmpty(), 25000);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    // The counter idle on a connection the server ended meanwhile (a restart,
    // a technician), and the cable pulled just then: the calendar opened from
    // the menu at once reads on the link's worker, so the screen's thread
    // does not reconnect for it (the watch does not know of the cut yet).
    // The clock never stops, the clerk is told within 15 s, and once the
    // link is back the same window reads the month.
    void aWindowOpenedAsTheCutBeginsNeverWaitsForTheReconnect()
    {
        exec(QStringLiteral("INSERT INTO 行事曆 (日期, 時間, 內容, 員工) VALUES (?, '10:00:00', '盤點', '店員甲')"),
             {Clock::dateText(Clock::today())});
        const QString pid = shopDb().scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
        QVERIFY(!pid.isEmpty());
        const DbConfig other = server.through(shopDb().config(), 1);
        QString why;
        QVERIFY2(onPgDatabase(
                     other, other.database, QStringLiteral("ending-the-counter"),
                     [&pid](QSqlDatabase &db) {
                         QSqlQuery q(db);
                         return q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)) && q.next()
                                && q.value(0).toBool();
                     },
                     &why),
                 qPrintable(why));
        QTest::qWait(500);  // the server's end reached the station
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        QPointer<Frm_bk_month> month;
        QTimer::singleShot(0, main, [&month] {
            month = WindowRegistry::window<Frm_bk_month>(QStringLiteral("Frm_bk_month"));
            month->show();
        });
        QTRY_VERIFY_WITH_TIMEOUT(told.firstSince(cutAt, QStringLiteral("行事曆無法讀取")) >= 0, cut.toldWithinMs + 1000);
        const qint64 toldAt = told.firstSince(cutAt, QStringLiteral("行事曆無法讀取"));
        QVERIFY2(toldAt - cutAt <= cut.toldWithinMs, qPrintable(QString::number(toldAt - cutAt)));
        QVERIFY(told.firstSince(cutAt, kNetworkSentence) >= 0 || told.firstSince(cutAt, kCutReadSentence) >= 0);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QTRY_VERIFY(month && month->isVisible());
        QTest::qWait(300);
        XScreen::shot(QStringLiteral("networkcut-window-opened"));
        // Asked again meanwhile (the watch already finds the server away, or
        // the worker's read waits for its cut): the screen never stops for it.
        month->LoadMonth();
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY(month->LView->findItems(QStringLiteral("盤點"), Qt::MatchExactly, 5).isEmpty());
        // Nothing went to the server from the screen's thread over the whole
        // cut: the calendar reads on the link's worker, and the screen's own
        // connection is not opened again there while the link hears nothing
        // of the server's PC.
        QTRY_VERIFY_WITH_TIMEOUT(StationLink::away(), 10000);
        month->LoadMonth();
        QVERIFY(month->LView->findItems(QStringLiteral("盤點"), Qt::MatchExactly, 5).isEmpty());
        while (clock.elapsed() - cutAt < cut.sitOutMs)
            QTest::qWait(100);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY2(watch.clockLongestMs() < 1300, qPrintable(QString::number(watch.clockLongestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 25000);
        // Once the watch has heard the server, the screen's connection is made again.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                month->LoadMonth();
                return !month->LView->findItems(QStringLiteral("盤點"), Qt::MatchExactly, 5).isEmpty();
            }(),
            10000);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    // A login typed while the server is away: told as the network's (its
    // sentence, the critical icon), never as a wrong ID or password, and
    // nothing sent from the screen's thread meanwhile; once the link is
    // back the same ID and password log in. Typed once the watch finds the
    // server away: the login's read still runs on the screen's thread, so
    // one typed in a cut's first seconds would still wait there for it.
    void aLoginTypedDuringACutIsToldAsTheNetwork()
    {
        exec(QStringLiteral("INSERT INTO 員工權限 (ID, pW, 姓名, 班次) VALUES ('A01', ?, '店員乙', '早班')"),
             {StaffPassword::hash(QStringLiteral("SECRET-1"))});
        auto *login = WindowRegistry::window<Frm_login>(QStringLiteral("Frm_login"));
        QVERIFY(login);
        login->show();
        QVERIFY(XScreen::activate(login));
        login->Txt[0]->setFocus();
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(StationLink::away(), 10000);
        // The person's typing is not the network's: it is left out of the bound.
        const qint64 typedFrom = clock.elapsed();
        XScreen::Typist typist;
        typist.play(XScreen::Keys().person(QStringLiteral("A01\rSECRET-1\r")));
        QVERIFY(typist.waitDone());
        const qint64 typing = clock.elapsed() - typedFrom;
        const QString notRead = Frm_login::kAccountsNotRead.section(QLatin1Char(','), 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(told.firstSince(cutAt, notRead) >= 0, cut.toldWithinMs);
        const qint64 toldAt = told.firstSince(cutAt, notRead);
        QCOMPARE(told.firstSince(cutAt, kNetworkSentence), toldAt);
        QCOMPARE(told.firstCriticalSince(cutAt), toldAt);
        QCOMPARE(told.firstSince(cutAt, QStringLiteral("員工帳號或密碼錯誤")), -1);
        QVERIFY2(toldAt - cutAt - typing <= cut.toldWithinMs,
                 qPrintable(QStringLiteral("%1 - %2").arg(toldAt - cutAt).arg(typing)));
        backAfterTheCut(cutAt, watch);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(StaffLogin::login(QStringLiteral("A01"), QStringLiteral("SECRET-1"), currentStation().builtInAccounts()));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("店員乙"));
        WindowRegistry::unload(QStringLiteral("Frm_login"));
    }

    // The counter idle through a cut: the status bar's sentence of the
    // network is shown whole, the clock keeping its room.
    void theNetworkSentenceIsShownWhole()
    {
        QVERIFY(server.cut(0));
        QTRY_VERIFY_WITH_TIMEOUT(main->Panel[3]->text().contains(kNetworkSentence), cut.toldWithinMs);
        QTest::qWait(1200);  // laid out at the width it asked for
        const QLabel *said = main->Panel[3];
        QVERIFY2(said->width() >= said->fontMetrics().horizontalAdvance(said->text()),
                 qPrintable(QStringLiteral("%1 < %2").arg(said->width()).arg(said->fontMetrics().horizontalAdvance(said->text()))));
        QVERIFY(said->toolTip().startsWith(said->text().chopped(said->text().endsWith(QChar(0x2026)) ? 1 : 0)));
        QVERIFY(main->Panel[1]->width() >= main->Panel[1]->fontMetrics().horizontalAdvance(main->Panel[1]->text()));
        XScreen::shot(QStringLiteral("networkcut-status-bar"));
    }

    // Confirmed just as the network goes: the confirm waits in its box,
    // which counts, while the screen keeps running; keys typed at it are
    // not the cart's; within 15 s the clerk is told and the cart stays. Once
    // the link is back the same confirm posts the cart, once.
    void aConfirmThroughACutPostsOnceAfter()
    {
        cartOfOneBook();
        w->ReloadCart();
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        PostingWatch boxWatch(w, QStringLiteral("networkcut-confirm-waiting"));
        // The confirm, and a scan at the counter while it waits.
        QTimer::singleShot(0, w, [this] { w->CMDBut_Click(3); });
        XScreen::Typist typist;
        typist.play(XScreen::Keys().pause(1500).scan(QStringLiteral("B1")).pause(300).person(QStringLiteral("\r")));
        QVERIFY(typist.waitDone());
        QTRY_VERIFY_WITH_TIMEOUT(told.firstCriticalSince(cutAt) >= 0, cut.toldWithinMs + 1000);
        // The box counted the seconds of the wait, and is gone.
        QVERIFY2(boxWatch.said.startsWith(QStringLiteral("租書存檔中,請稍候…")) && boxWatch.said.section(QLatin1Char(' '), 1, 1).toInt() >= cut.countedSeconds,
                 qPrintable(boxWatch.said));
        QVERIFY(!w->findChild<QWidget *>(PostingWait::kObjectName));
        QVERIFY2(told.firstCriticalSince(cutAt) - cutAt <= cut.toldWithinMs, qPrintable(QString::number(told.firstCriticalSince(cutAt) - cutAt)));
        // The window repainted where the box was before it is looked at.
        QTest::qWait(300);
        XScreen::shot(QStringLiteral("networkcut-confirm"));
        QVERIFY(told.firstSince(cutAt, QStringLiteral("商店資料庫")) >= 0);
        backAfterTheCut(cutAt, watch);
        if (QTest::currentTestFailed())
            return;
        // Nothing of the cut confirm landed; the cart stays for the next try.
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存 WHERE 國際書碼 = 'B1'")), 1, 20000);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = '") + kCard + QLatin1Char('\'')), 0);
        w->TxtBar->clear();
        w->CMDBut_Click(3);
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = '") + kCard + QLatin1Char('\'')),
                                  1, 15000);
        QTest::qWait(1000);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = '") + kCard + QLatin1Char('\'')), 1);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存")), 0);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    // A return scanned just as the network goes: the scan waits in its box,
    // which counts, while the screen keeps running; within 15 s the clerk is
    // told and nothing was returned. Once the link is back the same scan
    // returns the book, once.
    void aReturnThroughACutReturnsOnceAfter()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, 逾期金, 動作) "
                            "VALUES (?, '已租', ?, '零租', 'B1', '書B1', 1, ?, ?, ?, '外租')"),
             {Clock::dateText(Clock::today().addDays(-2)), kCard, Clock::dateText(Clock::today()),
              Clock::dateText(Clock::today()), Money::whole(10).toColumn()});
        const QString open = QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租' AND 卡號 = '") + kCard + QLatin1Char('\'');
        const auto scanB1 = [this] {
            w->TxtBar->setText(QStringLiteral("B1"));
            QTest::keyClick(w->TxtBar, Qt::Key_Return);
        };
        w->CMDBut_Click(CounterModes::DirectReturn);
        QCOMPARE(w->State.ScanMode, 2);
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        PostingWatch boxWatch(w, QStringLiteral("networkcut-return-waiting"));
        QTimer::singleShot(0, w, scanB1);
        QTRY_VERIFY_WITH_TIMEOUT(told.firstCriticalSince(cutAt) >= 0, cut.toldWithinMs + 1000);
        QVERIFY2(boxWatch.said.startsWith(QStringLiteral("還書存檔中,請稍候…")) && boxWatch.said.section(QLatin1Char(' '), 1, 1).toInt() >= cut.countedSeconds,
                 qPrintable(boxWatch.said));
        QVERIFY(!w->findChild<QWidget *>(PostingWait::kObjectName));
        QVERIFY2(told.firstCriticalSince(cutAt) - cutAt <= cut.toldWithinMs, qPrintable(QString::number(told.firstCriticalSince(cutAt) - cutAt)));
        QVERIFY(told.firstSince(cutAt, QStringLiteral("商店資料庫")) >= 0);
        // Headed as the cut it was, never as the return table's own read.
        QCOMPARE(told.firstSince(cutAt, QStringLiteral("還書預表讀取失敗")), -1);
        // The window repainted where the box was before it is looked at.
        QTest::qWait(300);
        XScreen::shot(QStringLiteral("networkcut-return"));
        backAfterTheCut(cutAt, watch);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(count(open), 1, 20000);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")), 2);
        scanB1();
        QTRY_COMPARE_WITH_TIMEOUT(count(open), 0, 15000);
        QTest::qWait(1000);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")), 3);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    // A member window's look-up the same way: its box counts, within 15 s
    // the clerk is told with the critical icon and no member is shown; once
    // the link is back the same Enter finds the member.
    void aLookUpThroughACutFindsTheMemberAfter()
    {
        auto *pay = WindowRegistry::window<Frm_user_Hco>(QStringLiteral("Frm_user_Hco"));
        QVERIFY(pay);
        pay->show();
        pay->setBoxText(0, kCard);
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        auto boxWatch = std::make_unique<PostingWatch>(pay, QStringLiteral("networkcut-lookup-waiting"));
        QTimer::singleShot(0, pay, [pay] { pay->Form_KeyPress(13); });
        QTRY_VERIFY_WITH_TIMEOUT(told.firstCriticalSince(cutAt) >= 0, cut.toldWithinMs + 1000);
        const QString said = boxWatch->said;
        boxWatch.reset();
        QVERIFY2(said.startsWith(QStringLiteral("會員資料讀取中,請稍候…")) && said.section(QLatin1Char(' '), 1, 1).toInt() >= cut.countedSeconds,
                 qPrintable(said));
        QVERIFY(!pay->findChild<QWidget *>(PostingWait::kObjectName));
        QVERIFY2(told.firstCriticalSince(cutAt) - cutAt <= cut.toldWithinMs, qPrintable(QString::number(told.firstCriticalSince(cutAt) - cutAt)));
        QVERIFY(told.firstSince(cutAt, QStringLiteral("查詢會員失敗：")) >= 0);
        QVERIFY(told.firstSince(cutAt, QStringLiteral("商店資料庫")) >= 0);
        QVERIFY(pay->Txt[1]->text().isEmpty());
        backAfterTheCut(cutAt, watch);
        if (QTest::currentTestFailed())
            return;
        pay->Form_KeyPress(13);
        QCOMPARE(pay->Txt[1]->text(), kCard);
        QCOMPARE(pay->Txt[3]->text(), QStringLiteral("王小明"));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    // The reservation page's member look-up the same way: within 15 s the
    // clerk is told the network's reason with the critical icon, never that
    // the card is not on file, the key stays open and nobody is signed in;
    // once the link is back the same Enter finds the member.
    void aReservationLookUpThroughACutIsNotNotOnFile()
    {
        w->BKTab->setCurrentIndex(1);
        QCOMPARE(w->State.BookingLookup, -1);
        w->Txt[1]->setText(kCard);
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        QTimer::singleShot(0, w, [this] { w->Txt_KeyDown(1, 13, 0); });
        QTRY_VERIFY_WITH_TIMEOUT(told.firstCriticalSince(cutAt) >= 0, cut.toldWithinMs + 1000);
        QVERIFY2(told.firstCriticalSince(cutAt) - cutAt <= cut.toldWithinMs, qPrintable(QString::number(told.firstCriticalSince(cutAt) - cutAt)));
        QVERIFY(told.firstSince(cutAt, QStringLiteral("商店資料庫")) >= 0);
        QCOMPARE(told.firstSince(cutAt, QStringLiteral("查無")), -1);
        QTRY_VERIFY(!w->Txt[1]->isReadOnly());
        QCOMPARE(w->Txt[1]->text(), kCard);
        QVERIFY(w->signedInCard().isEmpty());
        backAfterTheCut(cutAt, watch);
        if (QTest::currentTestFailed())
            return;
        w->Txt_KeyDown(1, 13, 0);
        QCOMPARE(told.firstSince(cutAt, QStringLiteral("查無")), -1);
        QCOMPARE(w->signedInCard(), kCard);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("王小明"));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    // A member window's posting the same way (the repayment of arrears):
    // its box counts, within 15 s the clerk is told and nothing was paid;
    // once the link is back the same button pays, once. A shorter cut: the
    // long ones above show the screen through it.
    void aRepaymentThroughACutPaysOnceAfter()
    {
        const QString kRepayFailed = QStringLiteral("還金失敗!!");
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = ? WHERE 卡號 = ?"), {Money::whole(20).toColumn(), kCard});
        auto *pay = WindowRegistry::window<Frm_user_Hco>(QStringLiteral("Frm_user_Hco"));
        QVERIFY(pay);
        pay->show();
        pay->setBoxText(0, kCard);
        pay->Form_KeyPress(13);
        QCOMPARE(pay->Txt[4]->text(), QStringLiteral("20"));
        const QString paid = QStringLiteral("SELECT COUNT(*) FROM 租欠還金 WHERE 卡號 = '") + kCard + QLatin1Char('\'');
        const QString debt = QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = '") + kCard + QLatin1Char('\'');
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        // Watched while it waits: the window goes once it paid.
        auto boxWatch = std::make_unique<PostingWatch>(pay, QStringLiteral("networkcut-repayment-waiting"));
        QTimer::singleShot(0, pay, [pay] { pay->PayArrears(); });
        QTRY_VERIFY_WITH_TIMEOUT(told.firstSince(cutAt, kRepayFailed) >= 0, cut.toldWithinMs + 1000);
        const QString said = boxWatch->said;
        boxWatch.reset();
        QVERIFY2(said.startsWith(QStringLiteral("還金存檔中,請稍候…")) && said.section(QLatin1Char(' '), 1, 1).toInt() >= cut.countedSeconds,
                 qPrintable(said));
        QVERIFY(!pay->findChild<QWidget *>(PostingWait::kObjectName));
        QVERIFY2(told.firstSince(cutAt, kRepayFailed) - cutAt <= cut.toldWithinMs,
                 qPrintable(QString::number(told.firstSince(cutAt, kRepayFailed) - cutAt)));
        QVERIFY(told.firstSince(cutAt, QStringLiteral("商店資料庫")) >= 0);
        backAfterTheCut(cutAt, watch);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(count(paid), 0, 20000);
        QCOMPARE(wholeAmount(debt), 20);
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_user_Hco")));
        pay->PayArrears();
        QTRY_COMPARE_WITH_TIMEOUT(count(paid), 1, 15000);
        QTest::qWait(1000);
        QCOMPARE(count(paid), 1);
        QCOMPARE(wholeAmount(debt), 0);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }
};

XSCREEN_TEST_MAIN(TestCounterNetworkCut)
#include "tst_frm_user_bk_networkcut.moc"
