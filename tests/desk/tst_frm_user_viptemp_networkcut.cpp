// The day member desk on a real X screen (Xvfb and openbox) while the network
// to its server is cut (a server of the test's own behind a link that drops
// every frame, tests/support/CutServer): a clerk walks today's members with
// the arrow keys through the cut; the screen's thread never stops for more
// than 200 ms, every key moves the grid, the clerk is told once, within 15 s,
// that the server does not answer; once the link is back the member picked is
// read again by itself, and each member's matured rebate is credited once.
//
// The station runs the cut tests' short network bounds (CutServer): the 15 s
// of the shop's bounds is their CutTimes::toldWithinMs, and the cut is a long
// one, well past every time-out of a connection.
#include "CutServer.h"
#include "LoopWatch.h"
#include "MainWindowStandIn.h"
#include "ShopRows.h"
#include "TestShop.h"
#include "XScreen.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/StationLink.h"
#include "desk/Frm_user_viptemp.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ShopRows;

namespace {
const QString kNetworkSentence = QStringLiteral("沒有回應或網路中斷");
const int kMembers = 6;

QString cardOf(int i)
{
    return QStringLiteral("D%1").arg(i);
}
}  // namespace

class TestDeskNetworkCut : public QObject {
    Q_OBJECT
    CutServer server;
    std::unique_ptr<TestShop> shop;
    Frm_user_viptemp *d = nullptr;
    QElapsedTimer clock;
    QList<std::pair<qint64, Msg::Shown>> told;
    const CutTimes cut{CutServer::shortBounds()};

    QString rebateOf(int i) const
    {
        return QString::number(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = '") + cardOf(i) +
                                           QLatin1Char('\'')));
    }

private slots:
    void initTestCase()
    {
        TAMREL_START_CUT_SERVER(server);
        clock.start();
    }
    void init()
    {
        resetRecords();
        MainWindowStandIn::open();
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        told.clear();
        Msg::setScript([this](const Msg::Shown &s) {
            told.append({clock.elapsed(), s});
            return int(Msg::AnsOk);
        });
        // Six members served today, each with a matured rebate of 5 not yet credited.
        const QString today = Clock::dateText(Clock::today());
        for (int i = 1; i <= kMembers; ++i) {
            exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數, 回饋金) "
                                "VALUES (?, ?, '零租', 0, 0, 0, 0, 0, 0)"),
                 {cardOf(i), QStringLiteral("會員%1").arg(i)});
            exec(QStringLiteral("INSERT INTO 租還會員記錄 (日期, 租況, 姓名, 卡號) VALUES (?, '外租 零租', ?, ?)"),
                 {today + QStringLiteral(" %1:00:00").arg(10 + i), QStringLiteral("會員%1").arg(i), cardOf(i)});
            exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 回饋金, 生效日期, 回饋) "
                                "VALUES (?, '已還', ?, 'B1', ?, ?, 'N')"),
                 {Clock::dateText(Clock::today().addDays(-3)), cardOf(i), Money::whole(5).toColumn(),
                  Clock::dateText(Clock::today().addDays(-1))});
        }
        StationLink::start(shopDb().config());
        QTest::qWait(1500);  // the link's watch answered once
        QVERIFY(!StationLink::away());
        QCOMPARE(shopDb().config().network.silenceMs, CutServer::shortBounds().silenceMs);
        d = WindowRegistry::window<Frm_user_viptemp>(QStringLiteral("Frm_user_viptemp"));
        QVERIFY(d);
        d->show();
        QVERIFY(XScreen::activate(d));
        // The list follows the window by a moment, the first member's read after it.
        QTRY_COMPARE_WITH_TIMEOUT(d->HFGrid->Rows(), kMembers + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!d->reading(), 10000);
        QCOMPARE(d->Txt[6]->text(), QStringLiteral("0"));
    }
    void cleanup()
    {
        server.restore(0);
        WindowRegistry::unload(QStringLiteral("Frm_user_viptemp"));
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        StationLink::stop();
        Msg::setScript(nullptr);
        d = nullptr;
        shop.reset();
    }

    void aClerkWalksTheMembersThroughACut()
    {
        d->HFGrid->setFocus();
        QCOMPARE(d->HFGrid->Row(), 1);
        LoopWatch watch;
        // The rows the grid showed picked, as the clerk saw them.
        QList<int> rowsSeen;
        QTimer rows;
        rows.setInterval(20);
        connect(&rows, &QTimer::timeout, this, [&] {
            if (rowsSeen.isEmpty() || rowsSeen.last() != d->HFGrid->Row())
                rowsSeen << d->HFGrid->Row();
        });
        rows.start();

        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        // Down to the last member and back up, at a person's pace, through
        // the cut; then two rows down.
        XScreen::Keys keys;
        int expected = 1;
        while (keys.lengthMs() < cut.longCutMs - 4000) {
            for (int i = 1; i < kMembers; ++i)
                keys.key(Qt::Key_Down, 350);
            for (int i = 1; i < kMembers; ++i)
                keys.key(Qt::Key_Up, 350);
        }
        keys.key(Qt::Key_Down, 350).key(Qt::Key_Down, 350);
        expected = 3;
        XScreen::Typist typist;
        typist.play(keys);
        bool shotTaken = false;
        while (typist.playing() || clock.elapsed() - cutAt < cut.longCutMs) {
            QTest::qWait(100);
            if (!shotTaken && clock.elapsed() - cutAt > cut.toldWithinMs + 1000) {
                XScreen::shot(QStringLiteral("desk-networkcut"));
                shotTaken = true;
            }
        }
        QVERIFY(typist.waitDone());
        QTest::qWait(300);
        // The screen's thread ran all along, and every key moved the grid.
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QCOMPARE(d->HFGrid->Row(), expected);
        QCOMPARE(d->Txt[1]->text(), d->HFGrid->TextMatrix(expected, 4));
        QVERIFY2(rowsSeen.size() > 2 * kMembers, qPrintable(QString::number(rowsSeen.size())));
        // Told once, in time, that the network does not answer.
        int away = 0;
        qint64 firstAt = -1;
        QStringList said;
        for (const auto &[at, shown] : told) {
            said << shown.text;
            if (shown.text.contains(kNetworkSentence)) {
                ++away;
                if (firstAt < 0)
                    firstAt = at;
            }
        }
        QVERIFY2(told.size() == 1 && away == 1, qPrintable(said.join(QStringLiteral(" | "))));
        QVERIFY2(firstAt - cutAt <= cut.toldWithinMs, qPrintable(QString::number(firstAt - cutAt)));
        // Nothing of another member beside the keys picked.
        QCOMPARE(d->Txts[2]->text(), QString());

        // The link back: the member picked is read again by itself.
        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 25000);
        QTRY_COMPARE_WITH_TIMEOUT(d->Txts[2]->text(), QStringLiteral("零租"), 20000);
        QCOMPARE(d->Txt[1]->text(), cardOf(kMembers + 1 - expected));
        QCOMPARE(d->Txt[17]->text(), QStringLiteral("1"));
        XScreen::shot(QStringLiteral("desk-networkcut-back"));
        QTRY_COMPARE_WITH_TIMEOUT(rebateOf(kMembers + 1 - expected), QStringLiteral("5"), 10000);
        // Each member picked again: every rebate credited, none twice.
        for (int row = 1; row <= kMembers; ++row) {
            d->PickMember(row);
            QTRY_VERIFY_WITH_TIMEOUT(!d->reading(), 15000);
        }
        QTest::qWait(500);
        for (int i = 1; i <= kMembers; ++i)
            QCOMPARE(rebateOf(i), QStringLiteral("5"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }
};

XSCREEN_TEST_MAIN(TestDeskNetworkCut)
#include "tst_frm_user_viptemp_networkcut.moc"
