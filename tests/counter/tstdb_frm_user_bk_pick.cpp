// Finding books at the counter through the windows: with 套裝 ON a scanned
// book opens the multi-book pick, volumes 2 to 4 handed over arrive in the
// cart through the feeder; a bad range box is refused by name; the series-pick
// start takes the book scanned last; the book search hands a code to the scan
// box; the reading-profile strip shows the member signed in and feeds an
// author's unread books only while a member is signed in.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_bkindex.h"
#include "counter/Frm_user_csbkdir.h"
#include "counter/Frm_user_selindex.h"
#include "db/QueryFacade.h"
#include "history/Frm_vipddc.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));

void book(const QString &code, const QString &title, int volume, int stock = 1, const QString &author = QStringLiteral("甲"))
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                        "借出, 年禁, 套書, 作者, 出版社) VALUES (?, ?, ?, ?, '漫畫', 'A1', ?, '2025-01-01', 18000, 0, 0, -1, 0, 0, ?, '東立')"),
         {code, code, title, Money::whole(volume).toColumn(), stock, author});
}

using CounterDesk::cartCodes;
}  // namespace

class TestFrmUserBkPick : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    Frm_user_bkindex *pick() { return WindowRegistry::find<Frm_user_bkindex>(QStringLiteral("Frm_user_bkindex")); }
    void feed()
    {
        // The feeder's tick, as the timer runs it while the scan box is empty.
        w->TxtBar->clear();
        w->Timer2_Timer();
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        ShopSettings.DepositRate = 100;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                            "VALUES ('零租', '全部', 0, 0, 0, 0, 1000, 1000, 1000, 1000)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('零租', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        for (int v = 1; v <= 5; ++v)
            book(QStringLiteral("V%1").arg(v), QStringLiteral("灌籃高手"), v);
        // The member rented volume 1 before (and returned it).
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 國際書碼, 書名, 書籍類別, 數量, 租況, 日期) "
                            "VALUES ('M1', 'V1', '灌籃高手', '漫畫', 1, '已還', '2026-04-01')"));
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        QTest::keyClick(w->TxtBar, Qt::Key_F1);
        QCOMPARE(w->State.ScanMode, 1);
        w->Session.Member.cls = memberClassOf(QStringLiteral("零租"));
        w->Session.Member.card = QStringLiteral("M1");
        w->Session.Member.name = QStringLiteral("王 大");
        w->Session.Member.ratePct = QStringLiteral("100");
        w->State.RepeatAllowAll = -1;
        Msg::history().clear();
    }
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    void setPickBringsVolumesTwoToFour()
    {
        w->Chkonebk->click();
        QCOMPARE(w->Chkonebk->text(), QStringLiteral("套裝 ON"));
        QCOMPARE(w->State.SetRentOn, -1);
        // An empty cart opens no start window.
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_selindex")));

        CounterDesk::scan(w, QStringLiteral("V1"));
        QCOMPARE(CounterDesk::cartCodes(), QStringList{"V1"});
        Frm_user_bkindex *p = pick();
        QVERIFY(p);
        QVERIFY(!w->isEnabled());
        QCOMPARE(p->Txt->text(), QStringLiteral("灌籃高手"));
        QCOMPARE(p->Txt1->text(), QStringLiteral("V1"));
        // The activation lists the title (again, as every activation does).
        QTest::qWait(20);
        p->Form_Activate();
        QCOMPARE(p->LView->topLevelItemCount(), 5);
        QCOMPARE(p->Label2[4]->text(), QStringLiteral("模式:套裝引書"));
        QCOMPARE(p->TxtIn[0]->text(), QStringLiteral("1"));
        QCOMPARE(p->TxtIn[1]->text(), QStringLiteral("5"));

        // A range box that holds no number: refused by name, nothing handed over.
        p->TxtIn[0]->setText(QStringLiteral("二"));
        p->CMDBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("套裝集數必須是數字!!"));
        QVERIFY(pick());
        QVERIFY(w->Session.Picked.isEmpty());

        p->TxtIn[0]->setText(QStringLiteral("2"));
        p->TxtIn[1]->setText(QStringLiteral("4"));
        QTest::keyClick(p->TxtIn[1], Qt::Key_Return);
        QTRY_VERIFY(!pick());
        QVERIFY(w->isEnabled());
        // The feeder (Timer2, running again) may have scanned them already.
        if (w->Session.pickedWaiting())
            QCOMPARE(w->Session.Picked, (QStringList{"V2", "V3", "V4"}));
        QCOMPARE(w->State.SetRentOn, -1);
        feed();
        QCOMPARE(CounterDesk::cartCodes(), (QStringList{"V1", "V2", "V3", "V4"}));
        // The fed books opened no pick, and the set pick is on again.
        QVERIFY(!pick());
        QCOMPARE(w->State.SetRentOn, -1);
        QVERIFY(w->Session.Picked.isEmpty());
    }

    void escapeHandsNothingOver()
    {
        w->Chkonebk->click();
        CounterDesk::scan(w, QStringLiteral("V2"));
        QVERIFY(pick());
        QTest::keyClick(pick()->Txt, Qt::Key_Escape);
        QTRY_VERIFY(!pick());
        QVERIFY(w->isEnabled());
        QVERIFY(w->Session.Picked.isEmpty());
        QCOMPARE(CounterDesk::cartCodes(), QStringList{"V2"});
    }

    void seriesPickStartTakesTheLastBook()
    {
        CounterDesk::scan(w, QStringLiteral("V3"));
        CounterDesk::scan(w, QStringLiteral("V1"));
        QVERIFY(!pick());
        w->Chkonebk->click();
        auto *start = WindowRegistry::find<Frm_user_selindex>(QStringLiteral("Frm_user_selindex"));
        QVERIFY(start);
        QVERIFY(!w->isEnabled());
        QCOMPARE(start->LView->topLevelItemCount(), 2);
        QCOMPARE(start->Txt[0]->text(), QStringLiteral("V1"));
        start->CBut1->Click();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_selindex")));
        QVERIFY(pick());
        QCOMPARE(pick()->Txt1->text(), QStringLiteral("V1"));
        QVERIFY(!w->isEnabled());
        pick()->closeWindow();
        QVERIFY(w->isEnabled());
        QCOMPARE(w->State.SetRentOn, -1);
    }

    void bookSearchHandsACodeToTheScanBox()
    {
        auto *s = WindowRegistry::window<Frm_user_csbkdir>(QStringLiteral("Frm_user_csbkdir"));
        s->show();
        // It opens searching by condition, the order by title and volume.
        QVERIFY(s->Opta[0]->isChecked());
        QVERIFY(s->Optb[0]->isChecked());
        s->CBKSBut->Click();
        QCOMPARE(lastMessage(), QStringLiteral("無書碼,無法帶入"));
        s->Txtfind->setText(QStringLiteral("灌籃"));
        QTest::keyClick(s->Txtfind, Qt::Key_Return);
        QCOMPARE(s->HFGrid->Rows(), 6);
        QCOMPARE(s->Label1[11]->text(), QStringLiteral("模糊比對　　書籍數計：5本"));
        s->HFGrid->setRow(3);
        s->ShowBookCopyDetail(s->HFGrid->TextMatrix(3, 1), s->HFGrid->TextMatrix(3, 2), s->HFGrid->TextMatrix(3, 3));
        QCOMPARE(s->Txt[1]->text(), QStringLiteral("V3"));
        QCOMPARE(s->List1->item(0)->text(), QStringLiteral("灌籃高手 3集　〔未出租〕"));
        s->CBKSBut->Click();
        QCOMPARE(CounterDesk::cartCodes(), QStringList{"V3"});
        QVERIFY(s->isVisible());
        // Esc from any box closes it and gives the counter back.
        w->setEnabled(false);
        QTest::keyClick(s->Txtfind, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_csbkdir")));
        QVERIFY(w->isEnabled());
    }

    // On a 1024 x 768 screen (the window in the room above the
    // reading-profile strip) the five books found show whole, the copy's
    // detail below them (the grid showed two rows).
    void bookSearchShowsItsRowsOnASmallScreen()
    {
        auto *s = WindowRegistry::window<Frm_user_csbkdir>(QStringLiteral("Frm_user_csbkdir"));
        s->resize(1018, 497);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->Txtfind->setText(QStringLiteral("灌籃"));
        QTest::keyClick(s->Txtfind, Qt::Key_Return);
        QCOMPARE(s->HFGrid->Rows(), 6);
        QCoreApplication::processEvents();
        QCOMPARE(s->height(), 497);
        const QRect seen = s->HFGrid->viewport()->rect();
        for (int r = 0; r < 5; ++r) {
            const int bottom = s->HFGrid->rowViewportPosition(r) + s->HFGrid->rowHeight(r);
            QVERIFY2(bottom <= seen.bottom() + 1,
                     qPrintable(QStringLiteral("row %1 ends at %2 of %3").arg(r + 1).arg(bottom).arg(seen.height())));
        }
        for (QLineEdit *box : s->Txt)
            QVERIFY(s->rect().contains(QRect(box->mapTo(s, QPoint(0, 0)), box->size())));
        QTest::keyClick(s->Txtfind, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_csbkdir")));
    }

    // A long list shows its first page, counts every row after it, and
    // reads the next page as the grid is scrolled to its end.
    void bookSearchReadsALongListAPageAtATime()
    {
        const int books = CatalogSearch::kPageRows + 5;
        exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO 店內書籍 (國際書碼, 書名, 集數) SELECT 'L' || i, '長篇', i * 100 FROM n")
                 .arg(books));
        auto *s = WindowRegistry::window<Frm_user_csbkdir>(QStringLiteral("Frm_user_csbkdir"));
        s->show();
        s->Txtfind->setText(QStringLiteral("長篇"));
        QTest::keyClick(s->Txtfind, Qt::Key_Return);
        QCOMPARE(s->HFGrid->Rows(), CatalogSearch::kPageRows + 1);
        QTRY_COMPARE(s->Label1[11]->text(), QStringLiteral("模糊比對　　書籍數計：%1本").arg(books));
        QScrollBar *bar = s->HFGrid->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCOMPARE(s->HFGrid->Rows(), books + 1);
        QCOMPARE(s->HFGrid->TextMatrix(books, 0), QString::number(books));
        QCOMPARE(s->HFGrid->TextMatrix(books, 1), QStringLiteral("L%1").arg(books));
        QVERIFY(s->HFGrid->RowId(books) > 0);
        // A new search starts from its own first page.
        s->Txtfind->setText(QStringLiteral("灌籃"));
        QTest::keyClick(s->Txtfind, Qt::Key_Return);
        QCOMPARE(s->HFGrid->Rows(), 6);
        QTest::keyClick(s->Txtfind, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_csbkdir")));
        exec(QStringLiteral("DELETE FROM 店內書籍 WHERE 國際書碼 LIKE 'L%'"));
    }

    void stripFeedsUnreadBooksOfAnAuthor()
    {
        auto *strip = WindowRegistry::window<Frm_vipddc>(QStringLiteral("Frm_vipddc"));
        strip->show();
        QCOMPARE(strip->height(), 23);
        QVERIFY(strip->Cmdbkin->isVisible());
        strip->showMember(QStringLiteral("M1"), QStringLiteral("王 大"));
        QCOMPARE(strip->Txt[1]->text(), QStringLiteral("王大"));
        QCOMPARE(strip->TV1->topLevelItemCount(), 1);
        strip->TV1->expandAll();
        QTreeWidgetItem *author = strip->TV1->topLevelItem(0)->child(0)->child(0);
        QCOMPARE(author->text(0), QStringLiteral("「甲,東立」1本"));
        strip->TV1_NodeClick(author);
        QCOMPARE(strip->LView->topLevelItemCount(), 4);
        QVERIFY(strip->Cmdbkin->isEnabled());
        strip->LView->topLevelItem(0)->setSelected(true);
        strip->LView->topLevelItem(2)->setSelected(true);
        const QStringList picked{strip->LView->topLevelItem(0)->text(4), strip->LView->topLevelItem(2)->text(4)};

        // No member signed in at the counter: nothing, and no message.
        const CounterMember member = w->Session.Member;
        w->Session.Member = CounterMember{};
        strip->Cmdbkin->click();
        QVERIFY(w->Session.Picked.isEmpty());
        QVERIFY(!w->Timer5->isActive());
        QVERIFY(Msg::history().isEmpty());

        w->Session.Member = member;
        strip->Cmdbkin->click();
        QCOMPARE(w->Session.Picked, picked);
        QVERIFY(w->Timer5->isActive());

        // Unfolding grows the strip upwards; the other tabs hide 租書帶入.
        const int bottom = strip->geometry().bottom();
        strip->Cmdup[0]->click();
        QCOMPARE(strip->height(), 333);
        // Its bottom edge stays, unless the screen's top edge holds it down.
        if (strip->geometry().top() > strip->screen()->availableGeometry().top())
            QCOMPARE(strip->geometry().bottom(), bottom);
        strip->SSTab1->setCurrentIndex(1);
        QVERIFY(!strip->Cmdbkin->isVisible());
        strip->Cmdmybk->click();
        QCOMPARE(strip->Label1[4]->text(), QStringLiteral("總計【店書數:5,已租:0,未租:5】"));
        strip->Cmdup[1]->click();
        QCOMPARE(strip->height(), 23);
    }
};

QTEST_MAIN(TestFrmUserBkPick)
#include "tstdb_frm_user_bk_pick.moc"
