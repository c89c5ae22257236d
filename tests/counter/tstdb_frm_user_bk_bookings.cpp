// The counter's reservation and tracking pages driven through their buttons
// and keys: the search with a literal keyword, ticking and reserving for the
// signed-in member, the refusals, deleting ticked reservations by row id
// while another station works, sorting, the panel on the rental page with its
// pick and clear, the tracking kinds with the find and the holder's card.
#include "TestShop.h"
#include "ShopRows.h"
#include "MainWindowStandIn.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "db/QueryFacade.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {

// The fixed day the page believes in: init sets the clock to 11:00 on it, and bookings, rentals
// and expected deadlines are counted from it as day offsets.
const QDate kToday(2026, 3, 14);



// Gives the day as Clock's own date text, so that values inserted here and values compared in SQL
// have the same form. day(7) is 21 March 2026, day(-1) is 13 March 2026.
QString day(int offset)
{
    return Clock::dateText(kToday.addDays(offset));
}

// Writes the reservation straight into the table, past the page, so a list shows it only after its
// next fill. The booking time is fixed at 08:00, so bookedOffset alone decides the order by age. A
// negative untilOffset makes the reservation an expired one. back goes into 數量, which the page
// itself writes as 0 for a new reservation. The volume 300 reads as 3集 on screen.
void addBooking(const QString &card, const QString &code, const QString &title, int bookedOffset, int untilOffset,
                int back = 0)
{
    exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 預約日期, 預約期限) "
                        "VALUES (?, '點數', ?, ?, 300, ?, ?, ?)"),
         {card, code, title, back, day(bookedOffset) + QStringLiteral(" 08:00:00"), day(untilOffset)});
}

// Reads one column from top to bottom, so a single comparison checks the number of rows, their
// order and their text. An empty list gives an empty result.
QStringList column(const QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

}  // namespace

// Each test gets a new shop database, a stopped clock and a newly opened page from init. It then
// sets widgets, emits the buttons' Click signals or sends keys, and compares three things: the
// lists on the page, the rows left in the database, and the messages recorded by Msg. Tests share
// no rows, but the steps within one test build on each other, so moving a step changes what later
// lines expect.
class TestFrmUserBkBookings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Handed out by WindowRegistry and unloaded through it, so the test must not delete it. It can
    // be used from init until cleanup.
    Frm_user_bk *w = nullptr;
    MainWindowStandIn *main = nullptr;

    // Puts the member in place directly instead of going through a look-up. A card for which init
    // adds no customer row, such as NOVIPCARD, can therefore be signed in too.
    void signIn(const QString &card, const QString &memberClass)
    {
        w->Txt[1]->setText(card);
        w->Txt[0]->setText(memberClass);
        // The member shown as the look-up read it: the page acts for it, not for the boxes.
        w->ReturningMember = {card, memberClass};
    }
    // The field, the mode and the text must be set before Return, because the key press runs the
    // search with whatever is chosen at that moment. Optfbk[0] is the keyword mode and Optfbk[1]
    // the exact one.
    void search(const QString &field, const QString &text, bool keyword = true)
    {
        w->Cmbdirbk->setCurrentText(field);
        w->Optfbk[keyword ? 0 : 1]->setChecked(true);
        w->Txtfbk->setText(text);
        QTest::keyClick(w->Txtfbk, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // Page code that asks the registry for the menu gets a bare widget, so these tests do not
        // depend on the real menu.
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    // The order matters: the database must be open before rows go in, and clock, rows and main
    // window must be ready before the page is created.
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Set before the page opens, since its date boxes take their starting day from the clock;
        // loadSetsThePagesUp expects kToday in both.
        Clock::set(QDateTime(kToday, QTime(11, 0, 0)));
        Msg::setScript(nullptr);
        Msg::history().clear();
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 手機, 類別, 租書次數) VALUES "
                            "('V1', '王小明', '02-1', '0911', '點數', 7), ('V2', '李大同', '02-2', '0922', '零租', 3)"));
        // Points are stored times one hundred: 8000 here is shown as 80點.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', 8000)"));
        // The first two titles differ just where a wildcard would matter: if % kept its LIKE
        // meaning, a search for "100%" would match 1000純愛 as well. The stocks of 0 and 2 give the
        // two colours checked in the search results.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存) VALUES "
                            "('B100', 'S1', '100%純愛', 100, '漫畫', 'A1', 0), ('B1000', 'S2', '1000純愛', 200, '漫畫', 'A2', 2), "
                            "('B3', 'S3', '海賊王', 300, '漫畫', 'A3', 1)"));
        main = MainWindowStandIn::open();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }
    // The windows go before the shop, so that a closing page still finds its database open.
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    void loadSetsThePagesUp()
    {
        QCOMPARE(w->LView2->columnCount(), 9);
        QCOMPARE(w->LView3->columnCount(), 13);
        QCOMPARE(w->LView4->columnCount(), 13);
        // The hidden column carries a value for the page's own use: clicking a row copies it into
        // Text1.
        QVERIFY(w->LView4->isColumnHidden(12));
        QCOMPARE(w->Cmbdirbk->currentText(), QStringLiteral("書名"));
        QCOMPARE(w->CmbES->currentText(), QStringLiteral("2 天"));
        QCOMPARE(w->DTPES->date(), kToday);
        QCOMPARE(w->DTPicker3->date(), kToday);
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("會員卡號"));
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("姓名"));
        QVERIFY(w->Chkfbk->isChecked());
        QVERIFY(w->Optfbk[0]->isChecked());
        QVERIFY(w->ChkBE->isChecked());
        QVERIFY(main->watching);
        // Kind 0 is the shop-wide list, kind 1 the signed-in member's own.
        QCOMPARE(w->RecallGridKind, 0);
    }

    void searchReserveAndList()
    {
        // Added before the tab is opened, because opening it fills LView3.
        addBooking(QStringLiteral("V2"), QStringLiteral("OLD"), QStringLiteral("舊書"), -1, 2, 1);
        w->BKTab->setCurrentIndex(1);
        QVERIFY(!w->Frame4->isEnabled());
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(column(w->LView3, 1), QStringList{"V2"});
        // This booking was added with 數量 1, and its title in column 8 is shown in blue.
        QCOMPARE(w->LView3->topLevelItem(0)->foreground(8).color(), QColor(0, 0, 255));
        QCOMPARE(w->Label5->text(), QStringLiteral("預約期內書數：1本"));

        // "100%" is found as typed, not as "100" followed by anything.
        search(QStringLiteral("書名"), QStringLiteral("100%"));
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(column(w->LView2, 3), QStringList{"100%純愛"});
        QCOMPARE(w->Label3[3]->text(), QStringLiteral("找到書籍量：1本"));
        QVERIFY(w->Frame4->isEnabled());
        QCOMPARE(w->LView2->topLevelItem(0)->foreground(8).color(), QColor(0, 0, 255));  // every copy out

        search(QStringLiteral("書名"), QStringLiteral("純愛"));
        QCOMPARE(column(w->LView2, 0), (QStringList{"1", "2"}));
        // Two copies are in stock here, so the cell is dark red instead of blue.
        QCOMPARE(w->LView2->topLevelItem(1)->foreground(8).color(), QColor(128, 0, 0));
        // Volumes are stored times one hundred, so 100 and 200 are listed as 1 and 2.
        QCOMPARE(column(w->LView2, 4), (QStringList{"1", "2"}));

        // Ticking by hand recounts; 確定 without a member refuses in three lines.
        w->LView2->topLevelItem(1)->setCheckState(0, Qt::Checked);
        QCOMPARE(w->Label3[4]->text(), QStringLiteral("預約書籍量：1本"));
        QCOMPARE(w->LView2->topLevelItem(1)->foreground(2).color(), QColor(0, 0, 255));
        emit w->CMDButbk[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("請先登入選擇指定會員\n1.直接輸入會員卡號或其它來登入\n2.利用{HOME}選取會員帶入"));
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(w->LView2->topLevelItemCount(), 2);  // a refusal leaves the list and its ticks

        // The refusal started the timer again; it is stopped by hand so that a tick cannot disturb
        // the steps below.
        w->Timer1->stop();
        signIn(QStringLiteral("V1"), QStringLiteral("點數"));
        emit w->CMDButbk[0]->Click();  // 全選
        QCOMPARE(w->Label3[4]->text(), QStringLiteral("預約書籍量：2本"));
        // The choice is counted from the clock's day: seven days from 14 March gives 21 March, the
        // day(7) looked for below.
        w->CmbES->setCurrentIndex(6);  // 7 天
        emit w->CMDButbk[2]->Click();
        QCOMPARE(w->LView2->topLevelItemCount(), 0);
        // Both ticked books are saved, including the one with no copy in stock.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 卡號 = 'V1' AND 預約期限 = ? AND 數量 = 0"),
                       {day(7)}),
                 qint64(2));
        // V2's earlier booking plus the two just made.
        QCOMPARE(w->LView3->topLevelItemCount(), 3);
        QCOMPARE(w->LView3->topLevelItem(0)->text(1), QStringLiteral("V1"));  // newest first
        QCOMPARE(w->LView3->topLevelItem(0)->text(2), QStringLiteral("02-1"));
        QCOMPARE(w->Label5->text(), QStringLiteral("預約期內書數：3本"));

        // 個人預約 lists V1's own and leaves the count caption.
        emit w->CMDButbk[6]->Click();
        QCOMPARE(column(w->LView3, 1), (QStringList{"V1", "V1"}));
        QCOMPARE(w->Label5->text(), QStringLiteral("預約期內書數：3本"));
    }

    void searchRefusalsAndEmptyLists()
    {
        w->BKTab->setCurrentIndex(1);
        search(QStringLiteral("國際書碼"), QStringLiteral("B1"));
        QCOMPARE(lastMessage(), QStringLiteral("關鍵搜尋-無法使用國際書碼"));
        // The exact mode accepts the book code and compares it whole, so B100 is not listed.
        search(QStringLiteral("國際書碼"), QStringLiteral("B1000"), false);
        QCOMPARE(column(w->LView2, 3), QStringList{"1000純愛"});
        search(QStringLiteral("書名"), QStringLiteral("無此書"));
        QCOMPARE(w->LView2->topLevelItemCount(), 0);
        QVERIFY(w->Frame4->isEnabled());  // stays as it was
        Msg::history().clear();
        // Blanks alone count as no input: no search is made and no message appears.
        w->Txtfbk->setText(QStringLiteral("   "));
        QTest::keyClick(w->Txtfbk, Qt::Key_Return);
        QVERIFY(Msg::history().isEmpty());
        emit w->CMDButbk[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("並未搜尋到書籍,無法使用〔預約書籍〕〔全選〕〔全否〕功能."));
        emit w->Command5->Click();
        QCOMPARE(lastMessage(), QStringLiteral("無預約記錄,無法排序!!"));
        emit w->CMDButbk[6]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("個人預約書籍,必須先登入會員.\n1.直接輸入會員卡號或其它來登入\n2.利用{HOME}選取會員帶入"));

        search(QStringLiteral("書名"), QStringLiteral("純愛"));
        signIn(QStringLiteral("NOVIPCARD"), QStringLiteral("內閱"));
        // The refusals have an order: missing member first, then missing ticks, then the member
        // class. Nothing is ticked yet, so the class 內閱 is not mentioned until the next attempt.
        emit w->CMDButbk[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("尚未選擇預約的書籍,系統無法執行."));
        emit w->CMDButbk[0]->Click();
        emit w->CMDButbk[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("〔內閱〕無法預約書籍."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約")), qint64(0));
    }

    // Sorting and a booking from elsewhere both shift positions. By age the second row would be 甲,
    // after the sort it is 乙, and with 丁 added the second newest is 丙. Only a delete by the row's
    // own id removes 乙.
    void tickedReservationsGoByRowIdAfterASort()
    {
        addBooking(QStringLiteral("V1"), QStringLiteral("C"), QStringLiteral("丙"), -1, 3);
        addBooking(QStringLiteral("V2"), QStringLiteral("A"), QStringLiteral("甲"), -2, 3);
        addBooking(QStringLiteral("V1"), QStringLiteral("B"), QStringLiteral("乙"), -3, 3);
        addBooking(QStringLiteral("V2"), QStringLiteral("X"), QStringLiteral("過期"), -9, -1);
        w->BKTab->setCurrentIndex(1);
        w->Combo2->setCurrentText(QStringLiteral("中文書名"));
        emit w->Command5->Click();
        // The titles sort by character code: 丙 is U+4E19, 乙 U+4E59, 甲 U+7532. 過期 is missing
        // because its deadline has passed.
        QCOMPARE(column(w->LView3, 8), (QStringList{"丙", "乙", "甲"}));
        // Another station reserves meanwhile; the second listed row is ticked.
        addBooking(QStringLiteral("V2"), QStringLiteral("D"), QStringLiteral("丁"), 0, 3);
        w->LView3->topLevelItem(1)->setCheckState(0, Qt::Checked);
        emit w->CButBE->Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 國際書碼 = 'B'")), qint64(0));
        // Five bookings less the ticked one; the expired one still counts in the table.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約")), qint64(4));
        QCOMPARE(column(w->LView3, 8), (QStringList{"丁", "丙", "甲"}));  // refilled, newest first

        emit w->CMDButbk[4]->Click();
        QCOMPARE(column(w->LView3, 8), QStringList{"過期"});
        QCOMPARE(w->Label5->text(), QStringLiteral("預約過期書數：1本"));
        emit w->CButBEa[0]->Click();
        QCOMPARE(w->LView3->topLevelItem(0)->checkState(0), Qt::Checked);
        emit w->CMDButbk[3]->Click();  // 清除過期
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 國際書碼 = 'X'")), qint64(0));
        // Deleting the expired ones also switches the list back to the valid reservations 丁, 丙 and
        // 甲, so row 1 below is V1's 丙.
        QCOMPARE(w->Label5->text(), QStringLiteral("預約期內書數：3本"));

        // A click shows the reserving member as the list's tooltip.
        QTreeWidgetItem *row = w->LView3->topLevelItem(1);
        emit w->LView3->itemClicked(row, 1);
        QCOMPARE(w->Txtpa[0]->text(), QStringLiteral("V1"));
        QCOMPARE(w->Txtpa[1]->text(), QStringLiteral("C"));
        QVERIFY(w->LView3->toolTip().startsWith(QStringLiteral("卡號：V1\r\n姓名：王小明\r\n")));
        QVERIFY(w->LView3->toolTip().endsWith(QStringLiteral("會員狀態：80點\r\n")));
    }

    void thePanelOnTheRentalPage()
    {
        addBooking(QStringLiteral("V1"), QStringLiteral("B1"), QStringLiteral("甲"), -2, -1);
        addBooking(QStringLiteral("V1"), QStringLiteral("B2"), QStringLiteral("乙"), -1, 3);
        addBooking(QStringLiteral("V2"), QStringLiteral("B3"), QStringLiteral("丙"), 0, 3);
        // Without a member the toolbar shows the shop-wide list of valid reservations.
        emit w->CnewBut[3]->Click();
        QVERIFY(w->PicVipBKS->isVisible());
        QCOMPARE(w->RecallGridKind, 0);
        // Rows counts the heading, so 3 means two reservations; the expired B1 is left out.
        QCOMPARE(w->HFGrida->Rows(), 3);
        QCOMPARE(w->HFGrida->TextMatrix(1, 0), QStringLiteral("1"));
        // B2 was booked before B3 and stands first, so this grid does not run newest first as
        // LView3 does.
        QCOMPARE(w->HFGrida->TextMatrix(1, 11), QStringLiteral("B2"));
        QVERIFY(!w->GlossButclear->isEnabled());
        // The pick works on the grid's current row, so the row has to be set first.
        w->HFGrida->setRow(2);
        w->HFGrida_Pick();
        QCOMPARE(w->TxtrecallBK->text(), QStringLiteral("B3"));
        QCOMPARE(w->TxtrecallName->text(), QStringLiteral("丙 / 3集"));
        emit w->CnewBut[3]->Click();
        QVERIFY(!w->PicVipBKS->isVisible());

        // A member's own list, the expired one too; 帶入 needs a code.
        signIn(QStringLiteral("V1"), QStringLiteral("點數"));
        emit w->CnewBut[3]->Click();
        QCOMPARE(w->RecallGridKind, 1);
        // Again the heading and two rows, but now V1's B1 and B2.
        QCOMPARE(w->HFGrida->Rows(), 3);
        QVERIFY(w->GlossButclear->isEnabled());
        QCOMPARE(w->CnewBut[3]->Caption(), QStringLiteral("隱預約表"));
        // Opening the panel again has dropped the B3 picked earlier.
        QVERIFY(w->TxtrecallBK->text().isEmpty());
        emit w->CBKSBut->Click();
        QCOMPARE(Msg::history().last().title, QStringLiteral("帶入書碼取代刷書"));
        QCOMPARE(lastMessage(), QStringLiteral("無書碼,無法帶入"));

        // Answers the question with No; both reservations must survive it.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        emit w->GlossButclear->Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 卡號 = 'V1'")), qint64(2));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        emit w->GlossButclear->Click();
        QCOMPARE(lastMessage(), QStringLiteral("確定要清除個人的預約記錄?\n當選擇{是(Yes)},系統清除後自動關閉預約視窗!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 卡號 = 'V1'")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約")), qint64(1));
        QVERIFY(!w->PicVipBKS->isVisible());
        QCOMPARE(w->CnewBut[3]->Caption(), QStringLiteral("顯預約表"));

        // Back on page 0 the shop-wide list returns.
        w->BKTab->setCurrentIndex(1);
        w->BKTab->setCurrentIndex(0);
        QCOMPARE(w->RecallGridKind, 0);
        QCOMPARE(w->HFGrida->Rows(), 2);
    }

    void trackingListsFindAndTheHolder()
    {
        // Lends a book out two days ago; dueOffset sets the day it is due back.
        auto rental = [](const QString &card, const QString &title, int dueOffset) {
            exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 會員類別, 動作, 書名, 集數, 日期, 限還日期, 國際書碼, 租況) "
                                "VALUES (?, '點數', '外租', ?, 100, ?, ?, ?, '已租')"),
                 {card, title, day(-2), day(dueOffset), QStringLiteral("C-") + title});
        };
        rental(QStringLiteral("V1"), QStringLiteral("一"), 1);
        rental(QStringLiteral("V1"), QStringLiteral("二"), 1);
        rental(QStringLiteral("V2"), QStringLiteral("三"), 0);
        w->BKTab->setCurrentIndex(2);
        emit w->CMDdBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("列表記錄為 0 , 系統無法找尋指定卡號."));
        emit w->CMDdBut[0]->Click();
        // V1's two books form a run: the card stands on its first line and is blank on the next,
        // while column 11 counts 1, 2 within the run.
        QCOMPARE(column(w->LView4, 1), (QStringList{"V2", "V1", ""}));
        QCOMPARE(column(w->LView4, 11), (QStringList{"1", "1", "2"}));
        QCOMPARE(w->LView4->topLevelItem(2)->foreground(5).color(), QColor(192, 64, 0));
        QCOMPARE(w->LView4->topLevelItem(2)->foreground(10).color(), QColor(255, 0, 0));

        // Letters typed into the find box are capitals; Enter finds the whole cell.
        w->TxtFvip->setFocus();
        QTest::keyClicks(w->TxtFvip, QStringLiteral("v1"));
        QCOMPARE(w->TxtFvip->text(), QStringLiteral("V1"));
        QTest::keyClick(w->TxtFvip, Qt::Key_Return);
        QCOMPARE(w->LView4->currentItem(), w->LView4->topLevelItem(1));
        QCOMPARE(w->Txtqvip->text(), QStringLiteral("V1"));
        QCOMPARE(w->Label6[2]->text(), QStringLiteral("姓名：王小明"));
        QCOMPARE(w->Label6[3]->text(), QStringLiteral("租書次數：7"));
        QCOMPARE(w->Label6[14]->text(), QStringLiteral("會員狀態：80點"));
        // A run's later line: the book changes, the member stays.
        emit w->LView4->itemClicked(w->LView4->topLevelItem(2), 5);
        QCOMPARE(w->Text3->text(), w->LView4->topLevelItem(2)->text(5));
        QCOMPARE(w->Text1->text(), w->LView4->topLevelItem(2)->text(12));
        QCOMPARE(w->Txtqvip->text(), QStringLiteral("V1"));
        QCOMPARE(w->Label6[14]->text(), QStringLiteral("會員狀態：一般"));

        w->Combo3->setCurrentText(QStringLiteral("書名"));
        // 一 and 二 are both listed, but no cell reads 一二 as a whole, so the find fails and names
        // the field chosen in Combo3.
        w->TxtFvip->setText(QStringLiteral("一二"));
        emit w->CMDdBut[1]->Click();
        QCOMPARE(Msg::history().last().title, QStringLiteral("系統提示"));
        QCOMPARE(lastMessage(), QStringLiteral("未找到指定[書名]:一二,請輸入完整內容後再嘗試!!"));

        // Kind 8 on tomorrow adds 租況 and 租數; kind 3 goes back to thirteen columns.
        w->DTPicker3->setDate(kToday.addDays(1));
        emit w->CMDdBut[8]->Click();
        QCOMPARE(w->LView4->columnCount(), 15);
        QCOMPARE(column(w->LView4, 14), (QStringList{"2", "2"}));
        QVERIFY(w->TxtFvip->text().isEmpty());
        QCOMPARE(w->Label6[2]->text(), QStringLiteral("姓名："));
        emit w->CMDdBut[3]->Click();
        QCOMPARE(w->LView4->columnCount(), 13);
        QCOMPARE(w->LView4->topLevelItemCount(), 0);

        // Opening the page clears the holder's boxes and captions, not the status.
        w->BKTab->setCurrentIndex(0);
        w->BKTab->setCurrentIndex(2);
        QVERIFY(w->Text3->text().isEmpty());
        QCOMPARE(w->Label6[14]->text(), QStringLiteral("會員狀態：一般"));
    }

    void noticeSwitch()
    {
        // click() acts as a user's click and emits clicked, which setChecked would not do.
        w->ChkBE->click();
        QVERIFY(!main->watching);
        w->ChkBE->click();
        QVERIFY(main->watching);
        // The notice, closing with its box cleared, shows on the counter's box.
        main->watching = false;
        // Called directly, so the test does not depend on the desktop really activating the
        // window.
        w->Form_Activate();
        QVERIFY(!w->ChkBE->isChecked());
    }
};

// QTEST_MAIN supplies the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestFrmUserBkBookings)
#include "tstdb_frm_user_bk_bookings.moc"
