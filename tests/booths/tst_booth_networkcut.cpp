// A booth's 結帳 on a real X screen (Xvfb and openbox) while the network to
// its server is cut (a server of the test's own behind a link that drops
// every frame, tests/support/CutServer): the checkout waits in its box, which
// counts, the screen's thread never stops for more than 200 ms and the status
// bar's clock keeps ticking, the clerk is told within 15 s and the booth stays
// in use; once the link is back the same 結帳 closes the bill, once.
//
// The station runs the cut tests' short network bounds (CutServer): the 15 s
// of the shop's bounds is their CutTimes::toldWithinMs, and the cut is sat
// out a second past it.
#include "CutServer.h"
#include "ScreenWatch.h"
#include "ShopRows.h"
#include "TestShop.h"
#include "XScreen.h"

#include "app/TamrelMDI.h"
#include "booths/BoothSessions.h"
#include "booths/Frm_chs_close.h"
#include "booths/UserCHSMod.h"
#include "controls/GlossButton.h"
#include "core/BoothTileState.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/StationLink.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace ShopRows;

class TestBoothNetworkCut : public QObject {
    Q_OBJECT
    CutServer server;
    std::unique_ptr<TestShop> shop;
    TamrelMDI *main = nullptr;
    QElapsedTimer clock;
    ToldLog told;
    const CutTimes cut{CutServer::shortBounds()};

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
        StaffSession.StaffName = QStringLiteral("店員甲");
        ServerSettings.BoothCount = 2;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        told.listen(clock);
        QVERIFY(UserCHSMod::EnsureBoothRows());
        for (const char *day : {"日", "一", "二", "三", "四", "五", "六"})
            exec(QStringLiteral("INSERT INTO 包廂計費設定 (序號, 星期, 計費方式, 計時分鐘, 計時元, 提醒) VALUES (1, ?, '1', 30, 4000, 10)"),
                 {QString::fromUtf8(day)});
        StationLink::start(shopDb().config());
        main = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(main);
        main->show();
        main->Timer1->start();
        QTest::qWait(1500);  // the link's watch answered once
        QVERIFY(!StationLink::away());
        QCOMPARE(shopDb().config().network.silenceMs, CutServer::shortBounds().silenceMs);
    }
    void cleanup()
    {
        server.restore(0);
        WindowRegistry::unload(QStringLiteral("Frm_chs_close"));
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        StationLink::stop();
        Msg::setScript(nullptr);
        main = nullptr;
        shop.reset();
    }

    void aCheckoutThroughACutClosesOnceAfter()
    {
        const QDateTime started = Clock::now().addSecs(-3600);
        QVERIFY(BoothSessions::start(1, {false, {}, BoothSessions::Mode::Timed, 1, 1}, started));
        const QString inUse = QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 序號 = 1 AND 狀態 = '1'");
        const QString bills = QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄 WHERE 序號 = 1");
        BoothDlgRecord exchange;
        exchange.SysId = 1;
        auto *d = WindowRegistry::window<Frm_chs_close>(QStringLiteral("Frm_chs_close"));
        QVERIFY(d);
        d->openFor(&exchange);
        d->show();
        QVERIFY(XScreen::activate(d));
        QVERIFY2(!d->Txtco[0]->text().isEmpty(), "the bill is shown");

        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        auto boxWatch = std::make_unique<PostingWatch>(d, QStringLiteral("networkcut-booth-checkout-waiting"));
        QTimer::singleShot(0, d, [d] { d->Cmdclose->Click(); });
        QTRY_VERIFY_WITH_TIMEOUT(told.firstCriticalSince(cutAt) >= 0, cut.toldWithinMs + 1000);
        const QString said = boxWatch->said;
        boxWatch.reset();
        QVERIFY2(said.startsWith(QStringLiteral("結帳存檔中,請稍候…")) && said.section(QLatin1Char(' '), 1, 1).toInt() >= cut.countedSeconds,
                 qPrintable(said));
        QVERIFY(!d->findChild<QWidget *>(PostingWait::kObjectName));
        QVERIFY2(told.firstCriticalSince(cutAt) - cutAt <= cut.toldWithinMs,
                 qPrintable(QString::number(told.firstCriticalSince(cutAt) - cutAt)));
        QVERIFY(d->isVisible());  // the bill stays for the next try
        while (clock.elapsed() - cutAt < cut.sitOutMs)
            QTest::qWait(100);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY2(watch.clockLongestMs() < 1300, qPrintable(QString::number(watch.clockLongestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 25000);

        // Nothing of the cut checkout landed; the same 結帳 then closes it, once.
        QTRY_COMPARE_WITH_TIMEOUT(count(inUse), 1, 20000);
        QCOMPARE(count(bills), 0);
        QVERIFY(XScreen::activate(d));
        d->Cmdclose->Click();
        QTRY_COMPARE_WITH_TIMEOUT(count(bills), 1, 15000);
        QVERIFY(!d->isVisible());
        QTest::qWait(1000);
        QCOMPARE(count(bills), 1);
        QCOMPARE(count(inUse), 0);
        QCOMPARE(exchange.Result, -1);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    // A booth started during a cut: its state could not be read, which is
    // told as the network's, never as a booth that is not free; nothing is
    // started, and once the link is back the same start seats the booth.
    // Started at once and once the watch finds the server away: the first
    // read waits for the cut to be found, the second is refused at once.
    void aStartDuringACutIsToldAsTheNetwork_data()
    {
        QTest::addColumn<bool>("afterAway");
        QTest::newRow("as the cut begins") << false;
        QTest::newRow("once the server is away") << true;
    }
    void aStartDuringACutIsToldAsTheNetwork()
    {
        QFETCH(bool, afterAway);
        const QString inUse = QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 序號 = 1 AND 狀態 = '1'");
        QCOMPARE(count(inUse), 0);
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        if (afterAway)
            QTRY_VERIFY_WITH_TIMEOUT(StationLink::away(), 10000);
        const BoothSessions::StartRequest request{false, {}, BoothSessions::Mode::Timed, 1, 1};
        PostingResult r;
        // On the link's worker, as the start dialog runs it.
        StationLink::run([&r, &request] { r = BoothSessions::start(1, request, Clock::now()); });
        QVERIFY2(clock.elapsed() - cutAt <= cut.toldWithinMs, qPrintable(QString::number(clock.elapsed() - cutAt)));
        QVERIFY2(r.failed(), qPrintable(r.message));
        QVERIFY2(r.message.startsWith(BoothSessions::kStateNotRead), qPrintable(r.message));
        QVERIFY2(r.message.contains(QStringLiteral("沒有回應")), qPrintable(r.message));
        QVERIFY(!r.message.contains(BoothSessions::notFreeMessage()));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 25000);
        QTRY_COMPARE_WITH_TIMEOUT(count(inUse), 0, 20000);
        StationLink::run([&r, &request] { r = BoothSessions::start(1, request, Clock::now()); });
        QVERIFY2(!r.failed() && !r.refused(), qPrintable(r.message));
        QCOMPARE(count(inUse), 1);
    }
};

XSCREEN_TEST_MAIN(TestBoothNetworkCut)
#include "tst_booth_networkcut.moc"
