// The fee plan windows and the purchase amount editors driven through their
// buttons: the plan editor's kind and term options and what they enable, a
// refused save that keeps the boxes, 清欄位 keeping the pick, a plan deleted
// at another station; the fee plan window's offer for a 包月 member, a join
// and its history; a purchase amount corrected in the list with the member's
// spending moved.
#include "ShopRows.h"
#include "TestShop.h"
#include "WindowRights.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/RowIdTable.h"
#include "members/Frm_user_vipmonelog.h"
#include "members/Frm_user_vippitelog.h"
#include "members/Frm_user_vippjt.h"
#include "members/Frm_user_vippjtset.h"
#include "settings/RuleEditorParts.h"
#include "ui/FlexGrid.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// Rows inserted by the tests use this card, so the queries and the window boxes that name it meet
// the same member.
const QString kCard = QStringLiteral("M001");
// The last day of a 31-day month, chosen so that a one-month term has to be shortened: 2026-01-31
// plus one month has no February 31st and ends on 2026-02-28, as the plan window test expects.
const QDateTime kNow(QDate(2026, 1, 31), QTime(10, 0, 0));

// The registry hands out the window by name and keeps hold of it, so a test must not delete the
// pointer. A window opened here under a new name also has to go into the list in cleanup.
template <class W>
W *open(const char *name)
{
    return WindowRegistry::window<W>(QString::fromLatin1(name));
}

// Gives the indexes of the boxes that take typing, in ascending order. A box that is enabled but
// read-only is left out, so the result is what the operator can really edit under the current kind
// and term.
QList<int> enabledBoxes(const Frm_user_vippjtset *w)
{
    QList<int> out;
    for (int i = 0; i < 9; ++i)
        if (w->Txt[size_t(i)]->isEnabled() && !w->Txt[size_t(i)]->isReadOnly())
            out << i;
    return out;
}

// Flattens the whole plan table into one string: columns parted by commas, rows by semicolons, in
// rid order. An empty table gives an empty string, which the tests use to prove that nothing was
// written or that a delete went through.
QString plans()
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 會員方案 ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells;
        // The order here fixes how the expected strings read. "2,300,0,3,0,5,0,0,0,0" is kind 2,
        // fee 300, mode 0, 3 months, single discount 0, 5 free books and zeros for the rest. A
        // column added in the middle shifts the expected strings.
        for (const char *c : {"方案", "會費", "模式", "月數", "單折扣", "免書數", "內金點", "外金點", "內折扣", "外折扣"})
            cells << rs.text(QString::fromUtf8(c));
        out << cells.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char(';'));
}
}  // namespace

// Runs the window slots directly or through button clicks against a fresh shop for each test, then
// checks both the widgets and the stored rows. Because no rows are shared, a test inserts what it
// needs before it opens its window, since the lists are filled on opening.
class TestFeePlanWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // The records are reset before the staff name and the rights are set, so those settings hold.
    // The message history is emptied last, so that a test sees none of the messages from the
    // set-up.
    void init()
    {
        resetRecords();
        StaffSession.StaffName = QStringLiteral("店員甲");
        grantWindowRights();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::history().clear();
    }
    // Windows go before the shop, so that none is left alive over a closed database, and the next
    // test gets a newly loaded window instead of one with the old list.
    void cleanup()
    {
        for (const char *w : {"Frm_user_vippjtset", "Frm_user_vippjt", "Frm_user_vipmonelog", "Frm_user_vippitelog"})
            WindowRegistry::unload(QString::fromLatin1(w));
        shop.reset();
    }

    void editorOpensWithOnlyTheFee()
    {
        auto *w = open<Frm_user_vippjtset>("Frm_user_vippjtset");
        QCOMPARE(w->windowTitle(), QStringLiteral("會員{繳會員費}各優惠方案設定"));
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        for (QLineEdit *box : w->Txt)
            QCOMPARE(box->text(), QStringLiteral("0"));
        // Opta[0] stands for a limited term and Opta[1] for an unlimited one; the Optb index is
        // the plan kind. The start is therefore kind 0 without a term, where box 1, the fee, is
        // the one open box.
        QVERIFY(w->Opta[1]->isChecked() && w->Optb[0]->isChecked());
        QCOMPARE(enabledBoxes(w), QList<int>{1});
        // The button numbers are 1 to add, 2 to save a change, 3 to delete and 4 to clear. Change
        // and delete need a picked row and without one end in a message.
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        w->CaBut_Click(3);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        QCOMPARE(plans(), QString());
    }

    void kindAndTermChoicesEnableTheirBoxes()
    {
        auto *w = open<Frm_user_vippjtset>("Frm_user_vippjtset");
        w->Txt[1]->setText(QStringLiteral("500"));
        // Picking a kind writes its number into box 0 and opens that kind's own boxes, here 5 and
        // 6. The fee box stays open for the kinds tried here.
        w->Optb[3]->click();
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("3"));
        QCOMPARE(enabledBoxes(w), (QList<int>{1, 5, 6}));
        w->Txt[5]->setText(QStringLiteral("2"));
        // Changing the kind puts the value of a box that closes back to 0, so the 2 typed for kind
        // 3 cannot be stored with a plan of kind 4. The fee of 500 belongs to both kinds and is
        // kept.
        w->Optb[4]->click();
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("0"));
        QCOMPARE(enabledBoxes(w), (QList<int>{1, 7, 8}));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("500"));
        // The term option works apart from the kind: it opens or closes box 2, the months, and
        // leaves boxes 7 and 8 as they were. Going back to unlimited also resets the 6 months to
        // 0.
        w->Opta[0]->click();
        QCOMPARE(enabledBoxes(w), (QList<int>{1, 2, 7, 8}));
        w->Txt[2]->setText(QStringLiteral("6"));
        w->Opta[1]->click();
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("0"));
        QCOMPARE(enabledBoxes(w), (QList<int>{1, 7, 8}));
    }

    // 新增, a bad box refused with the boxes kept, a row clicked, 清欄位 then
    // 儲存 (the pick kept), 刪除.
    void addClickClearSaveDelete()
    {
        auto *w = open<Frm_user_vippjtset>("Frm_user_vippjtset");
        w->Optb[2]->click();
        w->Opta[0]->click();
        w->Txt[1]->setText(QStringLiteral("300"));
        // A month count with a fraction makes the add fail while the other boxes are valid, so the
        // refusal can be tied to this box.
        w->Txt[2]->setText(QStringLiteral("1.5"));
        w->Txt[4]->setText(QStringLiteral("5"));
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("期限(月數),必須是整數"));
        QCOMPARE(plans(), QString());
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("1.5"));
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("5"));
        w->Txt[2]->setText(QStringLiteral("3"));
        w->CaBut_Click(1);
        // Opta[0] is stored as mode 0, and the free books from box 4 land in the sixth column.
        QCOMPARE(plans(), QStringLiteral("2,300,0,3,0,5,0,0,0,0"));
        // The list afresh, nothing picked, the boxes cleared.
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(1), QStringLiteral("免費書數"));
        QCOMPARE(w->LView->topLevelItem(0)->foreground(1).color(), QColor(0, 128, 128));
        QCOMPARE(w->LView->topLevelItem(0)->text(3), QStringLiteral("有限"));
        QVERIFY(!w->Bar->hasPick());
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("0"));
        QCOMPARE(enabledBoxes(w), QList<int>{1});

        // A click must bring back the kind, the term and the values, and also reopen the boxes
        // that fit them: fee, months and free books.
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QVERIFY(w->Optb[2]->isChecked() && w->Opta[0]->isChecked());
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("5"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("3"));
        QCOMPARE(enabledBoxes(w), (QList<int>{1, 2, 4}));
        w->CaBut_Click(4);  // 清欄位 keeps the pick
        QCOMPARE(enabledBoxes(w), QList<int>{1});
        w->CaBut_Click(2);
        // The cleared boxes were written over the picked row instead of making a new one: kind 0,
        // fee 0, mode 1 for unlimited, the rest 0. Had the clear dropped the pick, this save would
        // have been refused.
        QCOMPARE(plans(), QStringLiteral("0,0,1,0,0,0,0,0,0,0"));
        // A finished save drops the pick, so a second one straight after it has no row to change.
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));

        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->CaBut_Click(3);
        QCOMPARE(plans(), QString());
        QCOMPARE(w->LView->topLevelItemCount(), 0);
    }

    // Rows of one kind: the one clicked is changed even when another station
    // added a plan of that kind before it meanwhile, and one deleted meanwhile
    // is refused with the boxes kept.
    void theClickedPlanIsChangedByRowId()
    {
        // Two plans alike but for the fee. Neither the kind nor the position in the list can serve
        // as a key once other rows come and go; the row id can.
        exec(QStringLiteral("INSERT INTO 會員方案 (方案, 會費, 模式, 月數) VALUES (0, 100, 1, 0)"));
        exec(QStringLiteral("INSERT INTO 會員方案 (方案, 會費, 模式, 月數) VALUES (0, 200, 1, 0)"));
        auto *w = open<Frm_user_vippjtset>("Frm_user_vippjtset");
        // Shown, it waits in the fee box with no plan picked.
        w->show();
        // Keyboard focus is reported for the active window alone, so the focus check below has to
        // wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(!w->Bar->hasPick());
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("0"));
        QCOMPARE(QApplication::focusWidget(), w->Txt[1]);
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("200"));
        // The list on screen is now stale: the plan with fee 100 is gone and a new one with fee 50
        // exists, while the pick still means the plan with fee 200.
        exec(QStringLiteral("DELETE FROM 會員方案 WHERE 會費 = 100"));
        exec(QStringLiteral("INSERT INTO 會員方案 (方案, 會費, 模式, 月數) VALUES (0, 50, 1, 0)"));
        w->Txt[1]->setText(QStringLiteral("250"));
        w->CaBut_Click(2);
        // In rid order the old second plan comes first, now at 250, and the other station's 50 is
        // untouched.
        QCOMPARE(plans(), QStringLiteral("0,250,1,0,0,0,0,0,0,0;0,50,1,0,0,0,0,0,0,0"));

        w->LView_ItemClick(w->LView->topLevelItem(0));
        // The picked row vanishes after the click, so the update finds nothing to change. That has
        // to be reported, and the typed 999 must stay in its box.
        exec(QStringLiteral("DELETE FROM 會員方案"));
        w->Txt[1]->setText(QStringLiteral("999"));
        w->CaBut_Click(2);
        QVERIFY(lastMessage().contains(RuleTables::goneMessage()));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("999"));
        QCOMPARE(plans(), QString());
    }

    // A 包月 member: a plan other than 純收會費 offers nothing; a join shows
    // the plan, the history and the fee total; Esc closes.
    void planWindowForAMonthlyMember()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES (?, '李四', '包月')"), {kCard});
        // Plan one is kind 0 with a one-month term, plan two is kind 1 with no term and a discount
        // of 90. The pair shows one plan this member may join and one that is not offered.
        exec(QStringLiteral("INSERT INTO 會員方案 (方案, 會費, 模式, 月數) VALUES (0, 300, 0, 1)"));
        exec(QStringLiteral("INSERT INTO 會員方案 (方案, 會費, 模式, 月數, 單折扣) VALUES (1, 500, 1, 0, 90)"));
        auto *w = open<Frm_user_vippjt>("Frm_user_vippjt");
        // The card and the class are put in before the window is shown; they tell it which member
        // it is serving and which plans may be offered.
        w->setBoxText(0, kCard);
        w->setBoxText(13, QStringLiteral("包月"));
        w->show();
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        QCOMPARE(w->LView->topLevelItem(1)->foreground(1).color(), QColor(0, 128, 0));
        // CaBut[1] joins and CaBut[2] renews. A member without a plan can join but has nothing to
        // renew.
        QVERIFY(w->CaBut[1]->isEnabled());
        QVERIFY(!w->CaBut[2]->isEnabled());
        QCOMPARE(w->Lshow[14]->text(), QStringLiteral("方案費累計：0元"));

        // Both buttons close for a kind 1 plan with this class of member. The end date stays empty
        // because the plan is unlimited, yet its discount is still displayed.
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QVERIFY(!w->CaBut[1]->isEnabled() && !w->CaBut[2]->isEnabled());
        QCOMPARE(w->Txt[3]->text(), QString());
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("90"));
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QVERIFY(w->CaBut[1]->isEnabled() && !w->CaBut[2]->isEnabled());
        // One month from the fixed clock: 2026-01-31 becomes 2026-02-28.
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("2026-02-28"));
        QCOMPARE(w->Txt[10]->text(), QStringLiteral("300"));

        w->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案 WHERE 卡號 = ?"), {kCard}), qint64(1));
        // The two buttons swap after the join: the member now has a plan, so it can be renewed but
        // not joined a second time.
        QVERIFY(!w->CaBut[1]->isEnabled() && w->CaBut[2]->isEnabled());
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("純收會費"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("2026-02-28"));
        QCOMPARE(w->Txt[10]->text(), QString());
        // Two rows are the heading and the one join, which is why the history entry is read at row
        // 1.
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(w->HFGrid->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w->Lshow[14]->text(), QStringLiteral("方案費累計：300元"));
        w->ShowHistoryRow(1);
        QCOMPARE(w->Lshow[1]->text(), QStringLiteral("日期：2026-01-31 10:00:00"));
        QCOMPARE(w->Lshow[7]->text(), QStringLiteral("期限：2026-02-28"));
        // 續入方案 right after the join needs a new pick.
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先選取要加入的{方案}"));

        // Command1 with 0 opens the message box and with 1 hides it again.
        w->Command1_Click(0);
        QVERIFY(w->TxtMsg->isVisible());
        w->Command1_Click(1);
        QVERIFY(!w->TxtMsg->isVisible());
        // The key goes to the list and not to the window itself, so this also shows that Esc works
        // while a child has the focus.
        QTest::keyClick(w->LView, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // The corrected amount shows in the list, selected; the spending moved by the difference.
    void monthlyAmountCorrected()
    {
        // The spending column is written in the form Money gives it, while the purchase amounts
        // below are plain whole numbers. The 1000 equals the two purchases, 600 and 400.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES (?, '李四', '包月', ?)"),
             {kCard, Money::whole(1000).toColumn()});
        exec(QStringLiteral("INSERT INTO 購包記錄 (員工, 卡號, 日期, 購買金額, 配發月數) VALUES ('甲', ?, '2026-01-02', 600, 1)"),
             {kCard});
        exec(QStringLiteral("INSERT INTO 購包記錄 (員工, 卡號, 日期, 購買金額, 配發月數) VALUES ('甲', ?, '2026-01-20', 400, 1)"),
             {kCard});
        auto *w = open<Frm_user_vipmonelog>("Frm_user_vipmonelog");
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        // The newest purchase is on top, so the 600 of January 2nd is item 1.
        QCOMPARE(w->LView->topLevelItem(0)->text(3), QStringLiteral("2026-01-20"));
        QCOMPARE(w->LView->topLevelItem(0)->foreground(4).color(), QColor(Qt::red));
        QVERIFY(!w->CBut[1]->isEnabled());
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("600"));
        // A negative amount is refused, and the save button stays open so that the operator can
        // correct the box without picking the row again.
        w->Txt[3]->setText(QStringLiteral("-1"));
        w->CBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("金額必須是{數字型態}或{不得小於0}"));
        QVERIFY(w->CBut[1]->isEnabled());
        w->Txt[3]->setText(QStringLiteral("650"));
        w->CBut_Click(1);
        QVERIFY(!w->CBut[1]->isEnabled());
        QCOMPARE(w->LView->currentItem(), w->LView->topLevelItem(1));
        QCOMPARE(w->LView->topLevelItem(1)->text(4), QStringLiteral("650"));
        // The spending moves by the difference and is not summed anew: 1000 + (650 - 600) = 1050.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料")), qint64(1050));
    }

    // The month read is the one of the last 讀取; 讀取 forgets the pick.
    void pointsMonthRead()
    {
        // The spending starts at 0 although purchases exist, so the final figure shows the
        // correction by itself.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES (?, '李四', '點數', 0)"), {kCard});
        exec(QStringLiteral("INSERT INTO 購點記錄 (員工, 卡號, 日期, 時間, 購買金額, 配發點數) VALUES ('甲', ?, '2026-01-05', "
                            "'09:00:00', 100, 10)"),
             {kCard});
        exec(QStringLiteral("INSERT INTO 購點記錄 (員工, 卡號, 日期, 時間, 購買金額, 配發點數) VALUES ('甲', ?, '2025-12-05', "
                            "'09:00:00', 200, 20)"),
             {kCard});
        // The window opens on the month of the fixed clock, January 2026, and so lists one of the
        // two purchases.
        auto *w = open<Frm_user_vippitelog>("Frm_user_vippitelog");
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(5), QStringLiteral("100"));
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->Txt[9]->text(), QStringLiteral("09:00:00"));
        QVERIFY(w->CBut[1]->isEnabled());
        // Moving the date picker does not read the list again. The pick and the rows shown still
        // belong to January until Command1_Click.
        w->DTPa->setDate(QDate(2025, 12, 1));
        w->Txt[3]->setText(QStringLiteral("120"));
        w->CBut_Click(1);  // the January purchase picked, whatever the picker shows
        QCOMPARE(value(QStringLiteral("SELECT 購買金額 FROM 購點記錄 WHERE 日期 = '2026-01-05'")).toLongLong(), qint64(120));
        QCOMPARE(w->LView->topLevelItem(0)->text(5), QStringLiteral("120"));
        w->Command1_Click();
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(5), QStringLiteral("200"));
        QVERIFY(!w->CBut[1]->isEnabled());
        // The corrected January purchase added 120 - 100 = 20; reading December changed nothing.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料")), qint64(20));
    }
};

// Supplies main with an application object for the widgets. The moc include after it is needed
// because a class with Q_OBJECT is defined in this .cpp, and it must come after that class.
QTEST_MAIN(TestFeePlanWindows)
#include "tstdb_feeplanwindows.moc"
