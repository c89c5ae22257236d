// The staff windows driven through their buttons: the rights editor adds,
// changes and deletes accounts (asking first), a new account logs in with its
// rights and the menu shows its buttons; the expense journal changes the
// picked entry; the clock report lists a month and writes its page.
#include "TestShop.h"

#include "app/Frm_menu.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "staff/ClockReport.h"
#include "staff/Frm_user_payout.h"
#include "ui/MaintenanceBar.h"
#include "staff/Frm_work_go.h"
#include "staff/Frm_work_godir.h"
#include "staff/Frm_work_power.h"
#include "staff/StaffLogin.h"
#include "staff/TimeClock.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace MSSQLMod;

namespace {
void manager()
{
    StaffSession.clear();
    StaffSession.account = StaffSessionRecord::Account::Table;
    StaffSession.StaffName = QStringLiteral("店長");
    for (int n = 2; n <= 50; ++n)
        StaffSession.U[size_t(n)] = -1;
}

template <class W> W *open(const QString &name)
{
    WindowRegistry::unload(name);
    return WindowRegistry::window<W>(name);
}

qint64 count(const QString &sql)
{
    return shopDb().scalar(sql).toLongLong();
}
}  // namespace

class TestStaffWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        manager();
    }
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        Clock::reset();
        shop.reset();
    }

    void addChangeAndDeleteThroughTheButtons()
    {
        auto *w = open<Frm_work_power>(QStringLiteral("Frm_work_power"));
        QCOMPARE(w->List1->count(), 0);
        QCOMPARE(w->LView->topLevelItemCount(), 46);
        QCOMPARE(w->LView->topLevelItem(20)->text(1), QStringLiteral("員工權限設定"));

        w->CMDBut_Click(0);  // 新增
        QVERIFY(!w->List1->isEnabled());
        w->CMDBut_Click(4);  // 儲存 with no name
        QCOMPARE(Msg::history().last().text, QStringLiteral("員工姓名不可空白!!"));
        w->Txt[1]->setText(QStringLiteral("小美"));
        QTest::keyClicks(w->Txt[2], QStringLiteral("mei"));
        QTest::keyClicks(w->Txt[3], QStringLiteral("pw9-mei1"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("MEI"));
        for (int n : {2, 3, 21})
            w->setTicked(n, true);
        w->CMDBut_Click(4);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 員工權限 WHERE ID = 'MEI' AND U21 = 1 AND U2 = 1")), 1);
        QCOMPARE(w->List1->count(), 1);
        // Browsing again with the new account chosen; 儲存 again adds nothing.
        QVERIFY(!w->Bar->editing());
        QVERIFY(w->List1->isEnabled());
        QCOMPARE(w->List1->currentRow(), 0);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("小美"));
        QVERIFY(w->isTicked(2));
        w->CMDBut_Click(4);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 員工權限")), 1);

        // A second account with the same login name is refused, the boxes stay.
        w->CMDBut_Click(0);
        w->Txt[1]->setText(QStringLiteral("阿美"));
        QTest::keyClicks(w->Txt[2], QStringLiteral("MEI"));
        w->CMDBut_Click(4);
        QCOMPARE(Msg::history().last().text, QStringLiteral("帳號 MEI 已有其他員工使用,請改用其他帳號!!"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("阿美"));
        w->Txt[2]->setText(QStringLiteral("AMEI"));
        // A login name needs a password; the boxes stay for it.
        w->CMDBut_Click(4);
        QCOMPARE(Msg::history().last().text, QStringLiteral("有登入帳號的員工必須設定密碼,請輸入密碼!!"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("AMEI"));
        // A password too short is refused by the rule the login holds to.
        QTest::keyClicks(w->Txt[3], QStringLiteral("pw8"));
        w->CMDBut_Click(4);
        QCOMPARE(Msg::history().last().text, QStringLiteral("密碼至少要 8 個字元,請重新輸入."));
        QCOMPARE(w->List1->count(), 1);
        QTest::keyClicks(w->Txt[3], QStringLiteral("-amei1"));
        w->CMDBut_Click(4);
        QVERIFY(w->List1->isEnabled());
        QCOMPARE(w->List1->count(), 2);

        // Choosing 小美 shows the account, never its password.
        const QList<QListWidgetItem *> found = w->List1->findItems(QStringLiteral("小美"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        w->List1->setCurrentItem(found.first());
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("MEI"));
        QVERIFY(w->Txt[3]->text().isEmpty());
        QVERIFY(w->isTicked(21));
        QVERIFY(!w->isTicked(1));

        w->CMDBut_Click(1);  // 修改
        w->Txt[1]->setText(QStringLiteral("小美美"));
        w->setTicked(5, true);
        w->CMDBut_Click(4);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 員工權限 WHERE 姓名 = '小美美' AND ID = 'MEI' AND U5 = 1")), 1);
        QCOMPARE(w->List1->currentItem()->text(), QStringLiteral("小美美"));  // still chosen, shown again
        QVERIFY(!w->Bar->editing());

        // The password was kept: the account still logs in with it.
        QVERIFY(StaffLogin::login(QStringLiteral("MEI"), QStringLiteral("PW9-MEI1"), {false, {}, false, {}}));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("小美美"));
        manager();

        // Deleting asks first; No keeps the account.
        w->List1->setCurrentItem(w->List1->findItems(QStringLiteral("阿美"), Qt::MatchExactly).first());
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        const qsizetype asked = Msg::history().size();
        w->CMDBut_Click(2);
        QCOMPARE(Msg::history().size(), asked + 1);
        QCOMPARE(Msg::history().last().text, QStringLiteral("確定要刪除員工〔阿美〕的帳號?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 員工權限")), 2);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        w->CMDBut_Click(2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 員工權限 WHERE ID = 'AMEI'")), 0);
        QCOMPARE(w->List1->count(), 1);

        // The last account that may edit rights stays.
        w->List1->setCurrentRow(0);
        w->CMDBut_Click(2);
        QCOMPARE(Msg::history().last().text, QStringLiteral("至少須有一個帳號保有〔員工權限設定〕,不可刪除此帳號!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 員工權限")), 1);
    }

    // Opened by a login without 權限設定 (not through the menu's guard): no
    // account is listed, read or changed; only 離開 works, and it says why.
    // The shop's first account typed before 新增, as the window opens with
    // its boxes open: 新增 keeps what was typed (it cleared it), and 儲存
    // stores it. With an account shown, 新增 starts from empty boxes.
    void theFirstAddKeepsWhatWasTyped()
    {
        auto *w = open<Frm_work_power>(QStringLiteral("Frm_work_power"));
        w->Txt[0]->setText(QStringLiteral("早班"));
        w->Txt[1]->setText(QStringLiteral("老闆"));
        QTest::keyClicks(w->Txt[2], QStringLiteral("BOSS"));
        QTest::keyClicks(w->Txt[3], QStringLiteral("pw123456"));
        w->setTicked(21, true);
        w->CMDBut_Click(0);  // 新增
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("老闆"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("BOSS"));
        QVERIFY(w->isTicked(21));
        w->CMDBut_Click(4);  // 儲存
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 員工權限 WHERE ID = 'BOSS' AND 姓名 = '老闆' AND U21 = 1")), 1);
        QCOMPARE(w->List1->currentRow(), 0);  // the saved account shown
        w->CMDBut_Click(0);
        QVERIFY(w->Txt[1]->text().isEmpty());
        QVERIFY(w->Txt[2]->text().isEmpty());
        QVERIFY(!w->isTicked(21));
    }

    void withoutItsRightOnlyTheExitWorks()
    {
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 員工權限 (姓名, ID, pW, U21) VALUES ('店長', 'BOSS', 'PASSWORD', 1)")));
        StaffSession.U[21] = 0;
        auto *w = open<Frm_work_power>(QStringLiteral("Frm_work_power"));
        w->show();
        QVERIFY(w->refused());
        QVERIFY(w->LblRight->isVisible());
        QCOMPARE(w->LblRight->text(), QStringLiteral("您沒有〔權限設定〕的使用權限,請洽店長在〔權限設定〕開放."));
        QCOMPARE(w->List1->count(), 0);
        QVERIFY(!w->Txt[2]->isEnabled());
        QVERIFY(w->CMDBut[MaintenanceBar::Leave]->isEnabled());
        w->Txt[1]->setText(QStringLiteral("偷加"));
        w->AddStaff();
        w->DeleteStaff();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 員工權限")), 1);
        WindowRegistry::unload(QStringLiteral("Frm_work_power"));

        StaffSession.U[21] = -1;
        w = open<Frm_work_power>(QStringLiteral("Frm_work_power"));
        QVERIFY(!w->refused());
        QVERIFY(w->LblRight->isHidden());
        QCOMPARE(w->List1->count(), 1);
    }

    void aNewAccountLogsInWithItsRightsAndTheMenuShowsItsButtons()
    {
        auto *w = open<Frm_work_power>(QStringLiteral("Frm_work_power"));
        w->CMDBut_Click(0);
        w->Txt[0]->setText(QStringLiteral("晚班"));
        w->Txt[1]->setText(QStringLiteral("新人"));
        w->Txt[2]->setText(QStringLiteral("N1"));
        w->Txt[3]->setText(QStringLiteral("X-NEWBIE1"));
        for (int n : {2, 11, 22})
            w->setTicked(n, true);
        w->CMDBut_Click(4);
        WindowRegistry::unload(QStringLiteral("Frm_work_power"));

        QVERIFY(StaffLogin::login(QStringLiteral("N1"), QStringLiteral("X-NEWBIE1"), {false, {}, false, {}}));
        QCOMPARE(StaffSession.Shift, QStringLiteral("晚班"));
        for (int n = 1; n <= 50; ++n)
            QCOMPARE(StaffSession.right(n), n == 2 || n == 11 || n == 22);
        auto *menu = open<Frm_menu>(QStringLiteral("Frm_menu"));
        QVERIFY(!menu->CMDBut[0]->isHidden());   // 新增書籍 (U2)
        QVERIFY(!menu->CMDBut[9]->isHidden());   // 進書建立 (U11)
        QVERIFY(!menu->CMDBut[32]->isHidden());  // 員工打卡表 (U22)
        QVERIFY(menu->CMDBut[1]->isHidden());    // 新增客戶 (U3)
        QVERIFY(menu->CMDBut[19]->isHidden());   // 員工打卡 (U1)
        QVERIFY(menu->CMDBut[21]->isHidden());   // 權限設定 (U21)
    }

    void theTimeClockFromTheMenu()
    {
        StaffSession.StaffName = QStringLiteral("打卡員");
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
        open<Frm_menu>(QStringLiteral("Frm_menu"));
        auto *w = open<Frm_work_go>(QStringLiteral("Frm_work_go"));
        QVERIFY(!w->LoginRoad);
        QCOMPARE(w->Label1[1]->text(), QStringLiteral("2024年2月29日,本月共29天"));
        QVERIFY(!w->CMDBut[0]->isHidden());
        QVERIFY(w->CMDBut[1]->isHidden());
        w->CMDBut_Click(0);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_work_go")));
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
        QCOMPARE(*TimeClock::isClockedIn(QStringLiteral("打卡員")), true);

        // The next day the open record offers 下班; the clock-out goes back to the login.
        Clock::set(QDateTime(QDate(2024, 3, 1), QTime(7, 0)));
        w = open<Frm_work_go>(QStringLiteral("Frm_work_go"));
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        QCOMPARE(w->Label1[2]->text(), QStringLiteral("上班：0天"));
        QVERIFY(w->CMDBut[0]->isHidden());
        QVERIFY(!w->CMDBut[1]->isHidden());
        w->CMDBut_Click(1);
        QTRY_VERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_login")));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_work_go")));
        QCOMPARE(*TimeClock::isClockedIn(QStringLiteral("打卡員")), false);
    }

    void theClockReportListsAMonthAndWritesItsPage()
    {
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 員工權限 (姓名, ID) VALUES ('<阿明>', 'M1')")));
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
        QVERIFY(TimeClock::clockIn(QStringLiteral("<阿明>")).done());
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(17, 5)));
        QVERIFY(TimeClock::clockOut(QStringLiteral("<阿明>")).done());

        auto *w = open<Frm_work_godir>(QStringLiteral("Frm_work_godir"));
        w->CMDBut_Click(2);  // nothing listed yet
        QCOMPARE(Msg::history().last().text, QStringLiteral("尚無員工上下班記錄,不需〔列印報表〕"));
        w->Cmba->setEditText(QStringLiteral("別人"));
        w->CMDBut_Click(1);
        QCOMPARE(Msg::history().last().text, QStringLiteral("姓名選項請勿輸入其它文字"));
        w->Cmba->setCurrentIndex(0);
        w->CMDBut_Click(1);
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(4), QStringLiteral("8時5分"));
        QFile page(ShopFolder::file(ClockReport::kFileName));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral("&lt;阿明&gt;")));
        QVERIFY(!html.contains(QStringLiteral("<阿明>")));
        w->CMDBut_Click(2);
        QCOMPARE(Shell::opened().size(), 1);
    }

    void theJournalChangesThePickedEntry()
    {
        Clock::set(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        auto *w = open<Frm_user_payout>(QStringLiteral("Frm_user_payout"));
        QCOMPARE(w->Label1[6]->text(), QStringLiteral("單日支出：0元"));
        w->CaBut_Click(1);  // 儲存 with nothing picked
        QCOMPARE(Msg::history().last().text, QStringLiteral("請先指定(選取)要修改的資料項!!"));
        w->Txt[1]->setText(QStringLiteral("文具"));
        w->Txt[2]->setText(QStringLiteral("35"));
        w->CaBut_Click(0);
        Clock::set(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
        w->Txt[1]->setText(QStringLiteral("便當"));
        w->Txt[2]->setText(QStringLiteral("80.5"));
        w->CaBut_Click(0);
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        QCOMPARE(w->Label1[6]->text(), QStringLiteral("單日支出：115.5元"));

        // Pick 文具 (line 2), then another station adds a newer entry.
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("文具"));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES ('另一台', '2024-06-01 09:30:00', '飲料', 5000)")));
        w->Txt[2]->setText(QStringLiteral("40"));
        w->CaBut_Click(1);
        QCOMPARE(count(QStringLiteral("SELECT 金額 FROM 店內支出記錄 WHERE 項目 = '文具'")), 4000);
        QCOMPARE(count(QStringLiteral("SELECT 金額 FROM 店內支出記錄 WHERE 項目 = '飲料'")), 5000);
        QCOMPARE(w->LView->topLevelItemCount(), 3);
        QCOMPARE(w->Label1[6]->text(), QStringLiteral("單日支出：170.5元"));

        w->ShowDailyTotals();
        QCOMPARE(w->HFGrid->TextMatrix(1, 1), QStringLiteral("2024-06-01"));
        QCOMPARE(w->Label1[5]->text(), QStringLiteral("總支出：170.5元"));

        // A refund typed as an expense would raise the takings: refused in
        // the window, the amount box focused, nothing stored; so is a change
        // to a third decimal.
        w->show();
        w->activateWindow();
        w->ClearEntry();
        w->Txt[1]->setText(QStringLiteral("退款"));
        w->Txt[2]->setText(QStringLiteral("-5"));
        w->Txt[1]->setFocus();
        w->CaBut_Click(0);
        QCOMPARE(Msg::history().last().text, QStringLiteral("〔金額〕必須介於 0 至 99999999.99"));
        QVERIFY(w->Txt[2]->hasFocus() || !w->isActiveWindow());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")), 3);
        w->LView_ItemClick(w->LView->topLevelItem(2));
        w->Txt[2]->setText(QStringLiteral("12.345"));
        w->CaBut_Click(1);
        QCOMPARE(Msg::history().last().text, QStringLiteral("〔金額〕最多 2 位小數"));
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 店內支出記錄")), 17050);
    }
};

QTEST_MAIN(TestStaffWindows)
#include "tstdb_frm_work_power.moc"
