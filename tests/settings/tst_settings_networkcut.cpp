// A settings window opened from the menu on a real X screen (Xvfb and openbox)
// just as the network to its server is cut (a server of the test's own behind
// a link that drops every frame, tests/support/CutServer): its reads wait in
// the counting box over the main window, the screen's thread never stops for
// more than 200 ms and the status bar's clock keeps ticking, the owner is told
// within 15 s that the settings could not be read; once the link is back the
// window's list is read again and shows the rules the server holds. An import
// of the rules' file asked for as the link is cut waits in the counting box
// too, is told within 15 s as not imported and changes nothing; after the
// link is back the same file loads once. 進階編輯 likewise: a table listed
// and a row saved through the cut are refused in time while the screen
// paints, and both go through once the link is back.
//
// The station runs the cut tests' short network bounds (CutServer): the 15 s
// of the shop's bounds is their CutTimes::toldWithinMs, and a cut is sat out
// a second past it.
#include "CutServer.h"
#include "ScreenWatch.h"
#include "ShopRows.h"
#include "TestShop.h"
#include "WindowRights.h"
#include "XScreen.h"

#include "app/TamrelMDI.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/StationLink.h"
#include "controls/GradPanel.h"
#include "io/Shell.h"
#include "settings/Frm_bk_sethome.h"
#include "settings/Frm_fastedit.h"
#include "ui/FlexGrid.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

class TestSettingsNetworkCut : public QObject {
    Q_OBJECT
    CutServer server;
    std::unique_ptr<TestShop> shop;
    TamrelMDI *main = nullptr;
    QElapsedTimer clock;
    ToldLog told;
    const CutTimes cut{CutServer::shortBounds()};

    // The cut lasted its whole time with the screen painting and the clock
    // ticking, then the link is back and the server answers.
    void rideOutTheCut(const ScreenWatch &watch, qint64 cutAt)
    {
        while (clock.elapsed() - cutAt < cut.sitOutMs)
            QTest::qWait(100);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY2(watch.clockLongestMs() < 1300, qPrintable(QString::number(watch.clockLongestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 25000);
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
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        told.listen(clock);
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES ('漫畫類')"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 限天) VALUES ('零租', '漫畫類', 1, 3)"));
        StationLink::start(shopDb().config());
        main = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(main);
        main->show();
        main->Timer1->start();
        QVERIFY(XScreen::activate(main));
        QTest::qWait(1500);  // the link's watch answered once
        QVERIFY(!StationLink::away());
        QCOMPARE(shopDb().config().network.silenceMs, CutServer::shortBounds().silenceMs);
    }
    void cleanup()
    {
        server.restore(0);
        WindowRegistry::unload(QStringLiteral("Frm_bk_sethome"));
        WindowRegistry::unload(QStringLiteral("Frm_fastedit"));
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        StationLink::stop();
        Msg::setScript(nullptr);
        main = nullptr;
        shop.reset();
    }

    void aRuleWindowOpenedThroughACutKeepsTheScreenAndReadsAfter()
    {
        const QString notRead = QStringLiteral("設定資料無法讀取");
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        // The box counts over the window it is opened from while the editor is being made.
        auto boxWatch = std::make_unique<PostingWatch>(main, QStringLiteral("networkcut-settings-opening"));
        Frm_bk_sethome *w = nullptr;
        QTimer::singleShot(0, main, [&w] {
            w = WindowRegistry::window<Frm_bk_sethome>(QStringLiteral("Frm_bk_sethome"));
            w->show();
        });
        QTRY_VERIFY_WITH_TIMEOUT(told.firstSince(cutAt, notRead) >= 0, cut.toldWithinMs + 1000);
        const qint64 toldAt = told.firstSince(cutAt, notRead);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));  // painting meanwhile
        QTRY_VERIFY_WITH_TIMEOUT(w && w->isVisible(), 5000);
        const QString said = boxWatch->said;
        boxWatch.reset();
        QVERIFY2(said.startsWith(QStringLiteral("設定資料讀取中,請稍候…")) && said.section(QLatin1Char(' '), 1, 1).toInt() >= cut.countedSeconds,
                 qPrintable(said));
        QVERIFY(!main->findChild<QWidget *>(PostingWait::kObjectName));
        QVERIFY2(toldAt - cutAt <= cut.toldWithinMs, qPrintable(QString::number(toldAt - cutAt)));
        rideOutTheCut(watch, cutAt);
        if (QTest::currentTestFailed())
            return;

        // The list read again once the server answers: the rule it holds.
        QVERIFY(XScreen::activate(w));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                w->LoadRuleList();
                return w->LView->topLevelItemCount() == 1;
            }(),
            20000);
        QCOMPARE(w->LView->topLevelItem(0)->text(2), QStringLiteral("漫畫類"));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    void anImportThroughACutChangesNothingAndLoadsAfter()
    {
        auto *w = WindowRegistry::window<Frm_bk_sethome>(QStringLiteral("Frm_bk_sethome"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        QTRY_COMPARE(w->LView->topLevelItemCount(), 1);
        const QString path = shop->folder() + QStringLiteral("/BKSETHOME.TXT");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("零租,漫畫類,1,0,5,0,0,0,0,0\r\n點數,漫畫類,1,0,7,0,0,0,0,0\r\n").toUtf8());
        }
        Shell::setScript([path](const QString &) { return path; });
        QList<std::pair<qint64, QString>> said;
        Msg::setScript([&](const Msg::Shown &m) {
            said.append({clock.elapsed(), m.text});
            return m.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk);
        });
        // What is said after this test (the windows closed) goes to the fixture's log.
        const auto back = qScopeGuard([this] { told.listen(clock); });
        const auto firstSince = [&](qint64 since, const QString &part) {
            for (const auto &[at, text] : said)
                if (at >= since && text.contains(part))
                    return at;
            return qint64(-1);
        };
        const QString notImported = QStringLiteral("無法匯入,原本設定未變更");
        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        auto boxWatch = std::make_unique<PostingWatch>(w, QStringLiteral("networkcut-settings-import"));
        QTimer::singleShot(0, w, [w] { w->CBut_Click(1); });
        QTRY_VERIFY_WITH_TIMEOUT(firstSince(cutAt, notImported) >= 0, cut.toldWithinMs + 1000);
        const qint64 toldAt = firstSince(cutAt, notImported);
        QVERIFY(firstSince(cutAt, QStringLiteral("網路中斷或逾時")) == toldAt);  // the cause in the same message
        const QString boxSaid = boxWatch->said;
        boxWatch.reset();
        QVERIFY2(boxSaid.startsWith(QStringLiteral("設定匯入中,請稍候…")), qPrintable(boxSaid));
        QVERIFY2(toldAt - cutAt <= cut.toldWithinMs, qPrintable(QString::number(toldAt - cutAt)));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        QVERIFY2(watch.clockLongestMs() < 1300, qPrintable(QString::number(watch.clockLongestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QVERIFY(!w->findChild<QWidget *>(PostingWait::kObjectName));
        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 25000);
        // Read again once the screen's connection is back: the rule as it was.
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("SELECT COUNT(*) FROM 還書設定 WHERE 限天 = 3")), qint64(1), 20000);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 還書設定")), qint64(1));

        // The link back, the same file loads, once.
        const qint64 backAt = clock.elapsed();
        w->CBut_Click(1);
        QVERIFY(firstSince(backAt, QStringLiteral("系統已成功匯入天數設定!")) >= 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 還書設定")), qint64(2));
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
    }

    void theTableEditorThroughACutKeepsTheScreenAndWorksAfter()
    {
        exec(QStringLiteral("INSERT INTO 櫃位 (櫃位) VALUES ('A1'), ('B2')"));
        for (int right : {25, 26, 27, 43})
            StaffSession.U[size_t(right)] = -1;
        auto *w = WindowRegistry::window<Frm_fastedit>(QStringLiteral("Frm_fastedit"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        w->CBut_Click(6);
        QCOMPARE(w->HFGrid->model()->rowCount(), 2);
        w->HFGrid->setCurrentIndex(w->HFGrid->model()->index(1, 0));
        w->HFGrid_MouseUp();
        QCOMPARE(w->FGrid->TextMatrix(1, 1), QStringLiteral("B2"));

        ScreenWatch watch(main->Panel[1]);
        QVERIFY(server.cut(0));
        const qint64 cutAt = clock.elapsed();
        // A row saved through the cut: refused in time, nothing written.
        w->FGrid->setTextMatrix(1, 1, QStringLiteral("C3"));
        QTimer::singleShot(0, w, [w] { w->CMDBut_Click(2); });
        QTRY_VERIFY_WITH_TIMEOUT(told.firstCriticalSince(cutAt) >= 0 || told.firstSince(cutAt, QStringLiteral("錯誤代碼")) >= 0,
                                 cut.toldWithinMs + 1000);
        const qint64 saveToldAt = qMax(told.firstCriticalSince(cutAt), told.firstSince(cutAt, QStringLiteral("錯誤代碼")));
        QVERIFY2(saveToldAt - cutAt <= cut.toldWithinMs, qPrintable(QString::number(saveToldAt - cutAt)));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        // A table listed through the cut: said, the list left empty.
        const qint64 listAt = clock.elapsed();
        QTimer::singleShot(0, w, [w] { w->CBut_Click(6); });
        const QString notRead = QStringLiteral("〔櫃位〕資料讀取失敗");
        QTRY_VERIFY_WITH_TIMEOUT(told.firstSince(listAt, notRead) >= 0, cut.toldWithinMs + 1000);
        QVERIFY2(told.firstSince(listAt, notRead) - listAt <= cut.toldWithinMs,
                 qPrintable(QString::number(told.firstSince(listAt, notRead) - listAt)));
        QCOMPARE(w->HFGrid->model()->rowCount(), 0);
        rideOutTheCut(watch, cutAt);
        if (QTest::currentTestFailed())
            return;

        // Back: the list, the row and its save.
        QVERIFY(XScreen::activate(w));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                w->CBut_Click(6);
                return w->HFGrid->model()->rowCount() == 2;
            }(),
            20000);
        w->HFGrid->setCurrentIndex(w->HFGrid->model()->index(1, 0));
        w->HFGrid_MouseUp();
        w->FGrid->setTextMatrix(1, 1, QStringLiteral("C3"));
        const qint64 savedAt = clock.elapsed();
        w->CMDBut_Click(2);
        QCOMPARE(told.firstCriticalSince(savedAt), qint64(-1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 櫃位 WHERE 櫃位 IN ('A1', 'C3')")), 2);
        QCOMPARE(w->GradPanel2->Caption(), QStringLiteral("編輯指標:櫃位   筆數:2"));
    }
};

XSCREEN_TEST_MAIN(TestSettingsNetworkCut)
#include "tst_settings_networkcut.moc"
