// The counter's member windows driven through their buttons and keys: the
// day rental history with its hand-over and guarded removal, the member
// pre-orders with rows picked by row id and a second station's change in
// between, and the reservation notice clearing only the rows it listed.
#include "TestShop.h"
#include "ShopRows.h"
#include "MainWindowStandIn.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Bookings.h"
#include "counter/BookingsBack.h"
#include "counter/Frm_talkuserbk.h"
#include "counter/Frm_user_shop.h"
#include "counter/Frm_user_today.h"
#include "ui/CounterDeskLink.h"
#include "ui/FlexGrid.h"
#include "ui/MemoBox.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// The one date the tests work from: init sets the clock to it, and the day offsets given to
// rental() count from it, so no result depends on the machine's date.
const QDate kToday(2026, 5, 20);

// This station's counter as the day history sees it: the keys and cards handed over.
class CounterStandIn : public QWidget, public DeskMemberTarget {
public:
    static inline QStringList keys, cards;
    void takeMemberKey(const QString &key) override { keys << key; }
    void takeMemberCard(const QString &card) override { cards << card; }
};
// A namespace-scope object: its constructor runs before main, so the name is registered by the
// time a test asks the registry for the counter.
const WindowStandIn registerCounter(QStringLiteral("Frm_user_bk"), [] { return static_cast<QWidget *>(new CounterStandIn); });

// The texts of the message history in the order shown. The history runs on until it is cleared, so
// a test that compares the whole list or its size clears it before the step it checks.
QStringList messages()
{
    QStringList out;
    for (const Msg::Shown &m : Msg::history())
        out << m.text;
    return out;
}

// Enters one rental line. Both days are offsets from kToday: -3 and 0 give a book rented on
// 2026-05-17 and returned on 2026-05-20. Without a returnedOn the return date is bound as an empty
// QVariant, which is a book still out.
void rental(const QString &table, const QString &card, int rentedOn, std::optional<int> returnedOn,
            const QString &state = QStringLiteral("已還"), qint64 fee = 0)
{
    // The table name goes in through arg() because a placeholder can stand for a value but not for
    // a table; the values themselves are bound.
    exec(QStringLiteral("INSERT INTO %1 (員工, 卡號, 日期, 還書日期, 租況, 租金, 扣金, 數量, 書名) VALUES ('店員', ?, ?, ?, ?, 1000, ?, 1, '書')")
             .arg(table),
         {card, Clock::dateText(kToday.addDays(rentedOn)),
          returnedOn ? QVariant(Clock::dateText(kToday.addDays(*returnedOn))) : QVariant(), state, fee});
}

// Finds a row by the card in column 1, so the tests do not depend on how a list is sorted. It
// gives the first match, or nullptr when the card is not listed.
QTreeWidgetItem *rowOfCard(QTreeWidget *list, const QString &card)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == card)
            return list->topLevelItem(i);
    return nullptr;
}
}  // namespace

// Each test gets its own shop database and opens its window by name from the registry. What a step
// did is read from three places: the boxes and lists of the window, the message history, and the
// rows in the database.
class TestDayWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // Puts the state shared by the whole process back to a known start, since the clock, staff
    // session, scripts and message history outlive a single test. V1 and V2 are the two members on
    // file; cards such as NOVIPCARD and GHOST are used without being entered here, which makes
    // them non-members.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 0)));
        // The session starts without the deletion right; the removal test relies on this for its
        // first refusal and then sets the right itself.
        StaffSession.clear();
        StaffSession.account = StaffSessionRecord::Account::Table;
        StaffSession.StaffName = QStringLiteral("店員");
        Msg::setScript(nullptr);
        Msg::history().clear();
        InputBox::setScript(nullptr);
        CounterStandIn::keys.clear();
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 電話) VALUES ('V1', '王小明', '零租', '02-1'), "
                            "('V2', '陳美麗', '點數', '02-2')"));
    }
    // The windows are unloaded while the shop is still open, because they work on its database;
    // the shop and the fixed clock go after them.
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        shop.reset();
        Clock::reset();
    }

    void theDayHistoryHandsAListedMemberToTheCounter()
    {
        // Three lines over two tables. Returned on 05-20 are V1 and NOVIPCARD; rented on 05-20 are
        // V2 and NOVIPCARD, as V1's rental began on 05-17. So both captions must count 2, and the
        // walk-in is counted in each.
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("V1"), -3, 0);
        rental(QStringLiteral("外租內閱"), QStringLiteral("V2"), 0, std::nullopt, QStringLiteral("已租"));
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("NOVIPCARD"), 0, 0);
        // The counter is loaded before the history window, so that there is one to receive the
        // member at the end.
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        auto *w = WindowRegistry::window<Frm_user_today>(QStringLiteral("Frm_user_today"));
        QVERIFY(w);
        QCOMPARE(w->Dpday->date(), kToday);
        QCOMPARE(w->Dmday->date(), kToday);
        QVERIFY(w->Opta[0]->isChecked());
        QCOMPARE(w->SSTab1->tabText(0), QStringLiteral("單日還書記錄"));
        QVERIFY(!w->CBut[2]->isEnabled());
        // A preset key field must not change the hand-over: the end of the test still expects the
        // card and no key.
        w->presetKeyField(5);
        w->show();

        QTest::keyClick(w->Dpday, Qt::Key_Return);  // Enter reads the lists from any box
        QCOMPARE(messages(), QStringList{QStringLiteral("已讀取完成!!")});
        QCOMPARE(w->Label1[0]->text(), QStringLiteral("還書人次：2"));
        QCOMPARE(w->Label1[1]->text(), QStringLiteral("租書人次：2"));
        QCOMPARE(w->LView1->topLevelItemCount(), 2);

        // The walk-in row: its lines, no hand-over.
        w->ListItemClick(DayHistory::List::Returns, rowOfCard(w->LView, QStringLiteral("NOVIPCARD")));
        QVERIFY(!w->CBut[2]->isEnabled());
        // The header row and the walk-in's single rental line.
        QCOMPARE(w->HFGrid->Rows(), 2);
        // A member's row picks the name; a click in the rentals list keeps it.
        w->ListItemClick(DayHistory::List::Returns, rowOfCard(w->LView, QStringLiteral("V1")));
        QVERIFY(w->CBut[2]->isEnabled());
        QCOMPARE(w->pickedKey(), QStringLiteral("王小明"));
        w->ListItemClick(DayHistory::List::Rentals, rowOfCard(w->LView1, QStringLiteral("V2")));
        // The click on V2 in the rentals list disables the hand-over but leaves the picked name
        // standing, so the name alone does not show that a hand-over is possible. V1 has to be
        // clicked again below before the button is used.
        QVERIFY(!w->CBut[2]->isEnabled());
        QCOMPARE(w->pickedKey(), QStringLiteral("王小明"));
        w->ListItemClick(DayHistory::List::Returns, rowOfCard(w->LView, QStringLiteral("V1")));

        // The period captions follow the mode; the lists keep their rows.
        w->Opta[1]->click();
        QCOMPARE(w->SSTab1->tabText(2), QStringLiteral("期間逾期記錄"));
        QCOMPARE(w->LView->topLevelItemCount(), 2);

        w->CBut_Click(2);
        // The window goes once the event loop runs, not inside the click, hence the polling. w
        // must not be used after this.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_today")));
        // The counter is handed the row's card, not the name shown: a name
        // or a phone may be another member's too.
        QTRY_COMPARE(CounterStandIn::cards, QStringList{QStringLiteral("V1")});
        QCOMPARE(CounterStandIn::keys, QStringList());
    }

    void theRemovalOfANonMembersLinesAsksFirst()
    {
        // One line in each table, so the 2 in the question and in the final report proves that the
        // history and the current rentals are counted together.
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("GHOST"), -3, -1);
        rental(QStringLiteral("外租內閱"), QStringLiteral("GHOST"), -2, -1, QStringLiteral("已退"));
        auto *w = WindowRegistry::window<Frm_user_today>(QStringLiteral("Frm_user_today"));
        // Answers the prompt for the card to remove; it stays set for the three attempts below.
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(QStringLiteral("GHOST")); });

        // Without the right nothing is asked.
        w->CBut_Click(3);
        QCOMPARE(messages(), QStringList{QStringLiteral("您沒有〔資料庫管理〕的使用權限,無法刪除租書記錄,請洽店長在〔權限設定〕開放.")});

        // Rights are flags in U, indexed by number, and -1 switches one on.
        StaffSession.U[size_t(DayHistory::kDeleteRight)] = -1;
        Msg::history().clear();
        // The answer depends on the buttons shown: No to a Yes/No question, OK to a plain notice.
        // The same pattern with Yes lets the removal go through below.
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? int(Msg::AnsNo) : int(Msg::AnsOk); });
        w->CBut_Click(3);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().contains(QStringLiteral("2 筆")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'GHOST'")), qint64(1));

        Msg::history().clear();
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        w->CBut_Click(3);
        QCOMPARE(messages().last(), QStringLiteral("系統已刪除 卡號:{GHOST} 租書記錄 2 筆,請重新按{讀取記錄}即可"));
        // The two counts are added, so a line left behind in either table fails the check.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'GHOST'"))
                     + count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 卡號 = 'GHOST'")),
                 qint64(0));
    }

    void preOrdersArePickedByRowIdWhileAnotherStationDeletes()
    {
        auto *w = WindowRegistry::window<Frm_user_shop>(QStringLiteral("Frm_user_shop"));
        w->setBoxText(0, QStringLiteral("V1"));
        // The 50 is the share used for the deposit below: of a price of 25 it gives 12.5, which
        // comes out as 12, and the balance of 13 is what is left of 25, so the two amounts still
        // add up to the price.
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("50"));
        for (const char *title : {"海賊王 1-10", "火影 全套"}) {
            w->Txt[1]->setText(QString::fromUtf8(title));
            w->Txt[3]->setText(QStringLiteral("25"));
            w->Cmdex_Click();
            QCOMPARE(w->Txt[2]->text(), QStringLiteral("12"));
            QCOMPARE(w->Txt[4]->text(), QStringLiteral("13"));
            w->CaBut_Click(1);
        }
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        QCOMPARE(w->Txt[1]->text(), QString());
        // Both were taken in the same second; the second is picked.
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("火影 全套"));
        // Another station deletes the first meanwhile.
        exec(QStringLiteral("DELETE FROM 預購記錄 WHERE 名稱 = '海賊王 1-10'"));
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? int(Msg::AnsNo) : int(Msg::AnsOk); });
        w->CaBut_Click(3);
        // The list on screen still has both rows while the table has lost the first. The question
        // must name the second title, which it would miss if the order were found by its position
        // in the table.
        QCOMPARE(messages().last(), QStringLiteral("確定要刪除此筆預購記錄?\n代購標題:火影 全套\n已收訂金:12 元"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄")), qint64(1));
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        w->CaBut_Click(3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄")), qint64(0));
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        // A picked row id of 0 means that no order is picked.
        QCOMPARE(w->pickedRowId(), qint64(0));
    }

    // The window picked an order holding 30 of 120; another station then
    // takes the 90 left. This station's 儲存, 取書 and 刪除 from the screen
    // showing 30 are each refused naming both amounts (the delete before
    // its question), nothing written; the list is read again and the boxes
    // cleared, and the order picked again shows 120.
    void aStaleScreenPostsNothing()
    {
        auto *w = WindowRegistry::window<Frm_user_shop>(QStringLiteral("Frm_user_shop"));
        w->setBoxText(0, QStringLiteral("V1"));
        w->Txt[1]->setText(QStringLiteral("全套"));
        w->Txt[2]->setText(QStringLiteral("30"));
        w->Txt[3]->setText(QStringLiteral("120"));
        w->CaBut_Click(1);
        // Written straight to the table, so the deposit log 預購訂金記錄 keeps its single entry of 30
        // from the save above. That is why the sum checked below stays 30 although the order holds
        // 120.
        exec(QStringLiteral("UPDATE 預購記錄 SET 訂金 = 120, 差金 = 0"));
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        // The screen amounts are those loaded when the row was picked, 30 and 120 - 30 = 90, not
        // what is typed afterwards; the current ones are 120 and 0.
        const QString refusal = QStringLiteral("預購記錄〔全套〕 已被其他工作站變更,請重新讀取\n"
                                               "已收訂金:畫面上 30 元,現在 120 元\n尚差金額:畫面上 90 元,現在 0 元\n"
                                               "本次沒有寫入任何資料.");
        for (int road = 0; road < 3; ++road) {
            Msg::history().clear();
            // The order of these steps makes the screen stale: the row is set back to 30, picked,
            // and then changed to 120 behind the window.
            exec(QStringLiteral("UPDATE 預購記錄 SET 訂金 = 30, 差金 = 90"));
            // From the second round on the list itself shows 120, yet the box must show 30, so a
            // pick has to read the order from the database and not from the list's text.
            w->LView_ItemClick(w->LView->topLevelItem(0));
            QCOMPARE(w->Txt[2]->text(), QStringLiteral("30"));
            exec(QStringLiteral("UPDATE 預購記錄 SET 訂金 = 120, 差金 = 0"));
            // For the pick-up the typed 120 equals the full price; a smaller deposit would be
            // refused for being short, and the stale amount would not be what is tested.
            w->Txt[2]->setText(road == 0 ? QStringLiteral("60") : QStringLiteral("120"));
            if (road == 0)
                w->CaBut_Click(2);
            else if (road == 1)
                w->Cmdgetbk_Click();
            else
                w->CaBut_Click(3);
            QCOMPARE(messages().last(), refusal);
            if (road == 2)
                QCOMPARE(messages().size(), 1);  // refused before the question
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 訂金 = 120 AND 取書 = 'N'")), qint64(1));
            QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄")), qint64(30));
            QCOMPARE(w->pickedRowId(), qint64(0));
            QCOMPARE(w->Txt[1]->text(), QString());
            QCOMPARE(w->LView->topLevelItem(0)->text(3), QStringLiteral("120"));
        }
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("120"));
        // With the fresh 120 on screen the same pick-up goes through. No new money is taken, so
        // the log still adds up to 30.
        w->Cmdgetbk_Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 取書 = 'Y'")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄")), qint64(30));
    }

    void aPickUpWaitsForTheFullDeposit()
    {
        auto *w = WindowRegistry::window<Frm_user_shop>(QStringLiteral("Frm_user_shop"));
        w->setBoxText(0, QStringLiteral("V1"));
        w->Txt[1]->setText(QStringLiteral("全套"));
        w->Txt[2]->setText(QStringLiteral("十"));
        w->CaBut_Click(1);
        QCOMPARE(messages().last(), QStringLiteral("〔已收訂金〕必須是整數"));
        w->Txt[2]->setText(QStringLiteral("40000"));
        w->Txt[3]->setText(QStringLiteral("90000"));
        w->CaBut_Click(1);
        w->LView_ItemClick(w->LView->topLevelItem(0));
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        w->Cmdgetbk_Click();
        QVERIFY(messages().last().startsWith(QStringLiteral("請調整<訂金>金額")));
        // The balance follows the typed deposit at once, 90000 - 90000 = 0. The amount is not
        // saved first: the pick-up writes the deposit, the balance and the 取書 mark together, as
        // the last check shows.
        w->Txt[2]->setText(QStringLiteral("90000"));
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("0"));
        w->Cmdgetbk_Click();
        QCOMPARE(messages().last(), PreOrders::kCollectQuestion);
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        // The collected order has left the list of open orders and appears in the grid, one line
        // under the header.
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 取書 = 'Y' AND 訂金 = 90000 AND 差金 = 0")), qint64(1));
    }

    // As the counter does it with the mouse: a higher deposit saved, then a
    // click on the row loads it again and 取書 takes it (the boxes stayed
    // empty and 取書 asked for a pick); the arrow keys pick a row as well.
    void aRowSavedIsPickedAgainByAClick()
    {
        auto *w = WindowRegistry::window<Frm_user_shop>(QStringLiteral("Frm_user_shop"));
        w->setBoxText(0, QStringLiteral("V1"));
        for (const char *title : {"海賊王 1-10", "火影 全套"}) {
            w->Txt[1]->setText(QString::fromUtf8(title));
            w->Txt[2]->setText(QStringLiteral("100"));
            w->Txt[3]->setText(QStringLiteral("500"));
            w->CaBut_Click(1);
        }
        w->show();
        // The rows need a laid-out, visible window before their rectangles can be used as mouse
        // positions.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The click goes to the viewport because an item view takes its mouse events there, and
        // visualItemRect gives its rectangle in viewport coordinates.
        auto clickRow = [w](int row) {
            const QRect at = w->LView->visualItemRect(w->LView->topLevelItem(row));
            QTest::mouseClick(w->LView->viewport(), Qt::LeftButton, {}, at.center());
        };
        clickRow(1);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("火影 全套"));
        w->Txt[2]->setText(QStringLiteral("500"));
        // Emits the button's signal instead of calling the handler, so the connection between the
        // two is tested as well.
        emit w->CaBut[2]->Click();  // 儲存
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 名稱 = '火影 全套' AND 訂金 = 500")), qint64(1));
        QCOMPARE(w->Txt[1]->text(), QString());
        // The same position as the first click: it must load the order again although that row was
        // picked before the save.
        clickRow(1);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("火影 全套"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("500"));
        w->LView->setFocus();
        QTest::keyClick(w->LView, Qt::Key_Up);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("海賊王 1-10"));
        QTest::keyClick(w->LView, Qt::Key_Down);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("火影 全套"));
        Msg::setScript([](const Msg::Shown &m) { return m.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        emit w->Cmdgetbk->Click();  // 取書
        QCOMPARE(messages().last(), PreOrders::kCollectQuestion);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 名稱 = '火影 全套' AND 取書 = 'Y'")), qint64(1));
        QCOMPARE(w->LView->topLevelItemCount(), 1);
    }

    void theNoticeClearsWhatItListedAndNothingElse()
    {
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 書名, 數量, 次數, 預約日期, 預約期限) VALUES "
                            "('V1', '零租', 'X', '海賊王', 0, 0, '2026-05-19 10:00:00', '2026-05-25'), "
                            "('V2', '點數', 'Y', '火影', 0, 0, '2026-05-19 10:00:00', '2026-05-25')"));
        // Both bookings are on file, but only X is flagged as returned, so the notice starts with
        // V1 alone.
        QVERIFY(Bookings::flagOnReturn(QStringLiteral("X"), kToday).done());
        auto *w = WindowRegistry::window<Frm_talkuserbk>(QStringLiteral("Frm_talkuserbk"));
        w->listBookings(BookingsBack::list(kToday));
        w->show();
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("V1"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("王小明"));
        QVERIFY(w->Check1->isChecked());
        QVERIFY(!w->Check1->isEnabled());
        // Y comes back at another station while the notice is open.
        QVERIFY(Bookings::flagOnReturn(QStringLiteral("Y"), kToday).done());
        // Opened before the notice closes, so that its watching state can be checked afterwards.
        MainWindowStandIn *main = MainWindowStandIn::open();
        QTest::keyClick(w->LView, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_talkuserbk")));
        QVERIFY(main->watching);
        // Y was flagged after the notice had taken its list. Closing clears V1's booking; clearing
        // by day instead would take V2's too and leave 0 here.
        QCOMPARE(BookingsBack::count(kToday), qint64(1));
        QCOMPARE(BookingsBack::list(kToday).first().card, QStringLiteral("V2"));
    }
};

// The windows are widgets and need the full application object that QTEST_MAIN creates; the
// guiless variant would not do.
QTEST_MAIN(TestDayWindows)
#include "tstdb_frm_daywindows.moc"
