// The main menu: buttons per right, the paired boxes, the activity log, what
// its load runs, its 10 s reading-package alert, and the main window's
// reservation notice.
#include "TestShop.h"
#include "WindowRights.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/ActivityLog.h"
#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "db/StationLink.h"
#include "ui/MainWindowLink.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "counter/BookingsBack.h"
#include "app/Frm_menu.h"
#include "app/HourAlert.h"
#include "app/TamrelMDI.h"
#include "settings/Frm_bk_setdisc.h"
#include "settings/Frm_bk_sethour.h"
#include "settings/Frm_bk_setmin.h"
#include "settings/Frm_bk_setmon.h"
#include "settings/Frm_bk_setvip.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace MSSQLMod;

using ShopRows::wholeAmount;

namespace {
// The clock is set to 10:00 on this day, and the dates in the SQL below are chosen around it:
// 2024-06-09 is already over, 2024-06-10 is still running and 2024-06-12 lies ahead. Moving the
// day means moving those literals too.
const QDate kToday(2024, 6, 10);

// Stand-ins for windows of later subsystems.
const WindowStandIn registerWordList(QStringLiteral("Frm_tools"), [] { return new QWidget; });
// These registrations are built before main runs, so they hand over a function instead of a
// widget: a QWidget must not be made before the QApplication exists.
const WindowStandIn registerLibrary(QStringLiteral("Frm_booksall"), [] { return new QWidget; });
// A bare widget is enough here, since the alert tests ask only whether this window is loaded and
// visible.
const WindowStandIn registerReminder(QStringLiteral("Frm_hourtalk"), [] { return new QWidget; });

QList<BookingsBack::Row> lastNoticeRows;
// A running total that nothing sets back to zero, so a test takes its value first and compares
// with that value plus one.
int noticesShown = 0;

// It has two bases: the registry handles it as a QWidget, while the bookings reach it through the
// notice interface. It records what it was given and draws nothing.
class StandInNotice : public QWidget, public BookingsBackNotice {
public:
    // The unload waits for the event loop, so the window is not destroyed while the caller of this
    // method is still using it. The timer belongs to qApp and therefore outlives the widget; the
    // QPointer turns null if the window has gone by then.
    void listBookings(const QList<BookingsBack::Row> &rows) override
    {
        lastNoticeRows = rows;
        ++noticesShown;
        // The clerk reads it and closes it.
        QTimer::singleShot(0, qApp, [w = QPointer<QWidget>(this)] { WindowRegistry::unload(w.data()); });
    }
};
const WindowStandIn registerNotice(QStringLiteral("Frm_talkuserbk"),
                                   [] { return static_cast<QWidget *>(new StandInNotice); });

// Unloads an open menu first, so that the load runs again under the rights and settings in force
// now. Set staff and settings before the call, and go on with the pointer it returns, not with one
// from an earlier call.
Frm_menu *openMenu()
{
    WindowRegistry::unload(QStringLiteral("Frm_menu"));
    return WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"));
}

// Asks isHidden, not isVisible: a child of a window that is not on the screen is never visible,
// but counts as hidden only when it was hidden itself. The numbers come back as text in the order
// of buttonSpecs, so callers sort before comparing.
QStringList shownButtons(Frm_menu *menu)
{
    QStringList out;
    for (const Frm_menu::ButtonSpec &def : Frm_menu::buttonSpecs())
        if (!menu->CMDBut[size_t(def.index)]->isHidden())
            out << QString::number(def.index);
    return out;
}

// Held as text to match what shownButtons returns. These nine are expected whatever rights the
// staff member has.
const QStringList kOpenToAll{"20", "23", "25", "26", "27", "28", "29", "30", "31"};

// The menu's buttons and the right that shows each, written out from the shop's
// own list of rights, not read from the menu: a button wired to the wrong right
// fails here. Button 14 備份設定 (U16) is hidden for everyone.
struct RightButton {
    // The number handed to staffWith.
    int right;
    // Index into the menu's CMDBut, which is also the number shownButtons reports.
    int button;
    // UTF-8 bytes, turned into a QString with fromUtf8 before they are compared.
    const char *caption;
};
// From right 2 to right 20 the button is the right less two, but no such rule holds for the rest:
// right 1 shows button 19, 21 shows 21 and 43 shows 35. So each pair is written out. The caption
// test, the test per right and the refusal test all read this table, and a new row extends all
// three.
const RightButton kRightButtons[] = {
    {1, 19, "員工打卡"},   {2, 0, "新增書籍"},    {3, 1, "新增客戶"},     {4, 2, "租費設定"},
    {5, 3, "天數設定"},    {6, 4, "預繳設定"},    {7, 5, "包月設定"},     {8, 6, "商品設定"},
    {9, 7, "包時設定"},    {10, 8, "計時設定"},   {11, 9, "進書建立"},    {12, 10, "退書建立"},
    {13, 11, "進退統計"},  {14, 12, "商家建立"},  {15, 13, "參數設定"},   {16, 14, "備份設定"},
    {17, 15, "資料庫管理"}, {18, 16, "新書EM推薦"}, {19, 17, "逾期EM催書"}, {20, 18, "逾期名單"},
    {21, 21, "權限設定"},  {22, 32, "員工打卡表"}, {23, 33, "促銷設定"},   {24, 34, "折數設定"},
    {28, 36, "方案設定"},  {31, 37, "優惠日設定"}, {32, 38, "累加設定"},   {33, 39, "回饋設定"},
    {35, 40, "租滿額折扣"}, {36, 41, "應付帳款"},  {37, 44, "包廂設定"},   {38, 45, "過夜設定"},
    {43, 35, "進階編輯"},  {44, 42, "書庫校正"},  {45, 43, "總庫建書"},
};

// The Txt boxes of a price-list editor, in their order.
QList<QLineEdit *> txtBoxes(QWidget *w)
{
    // A generic lambda, because each editor declares its own Txt and the lists differ in length.
    // The pointers returned belong to the window and are good only while it is open.
    auto list = [](const auto &txt) { return QList<QLineEdit *>(txt.begin(), txt.end()); };
    if (auto *e = qobject_cast<Frm_bk_setvip *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_bk_setmon *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_bk_setdisc *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_bk_sethour *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_bk_setmin *>(w))
        return list(e->Txt);
    // For a window of another type the list is empty, so the caller's comparison of sizes fails
    // instead of passing over no boxes.
    return {};
}

qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}
}  // namespace

// Qt Test runs the slots in the order they are declared, and all of them share one shop database.
// Rows and settings changed by one test are still there for the next: loadRunsTheStartOfDay, for
// example, leaves 包時提示設定 empty, and the test after it puts its own row in. Mind this when adding
// or moving a test.
class TestMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // Runs once for the whole class, so the shop is opened a single time. activityLog moves the
    // clock on, and the alert tests that depend on the hour therefore set it to 10:00 again
    // themselves.
    void initTestCase()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        resetRecords();
        ServerSettings.CASHID = QStringLiteral("01");
        Clock::set(QDateTime(kToday, QTime(10, 0)));
    }
    // Runs before every test and every data row. Each starts with no notices recorded and a staff
    // member without rights; a test that needs rights calls staffWith again before it opens the
    // menu.
    void init()
    {
        Msg::history().clear();
        staffWith({});
    }
    // Unloads what the test opened, so no menu or editor is carried into the next one. The main
    // window is passed over and, once a test has opened it, stays until cleanupTestCase.
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            if (name != QStringLiteral("TamrelMDI"))
                WindowRegistry::unload(name);
    }
    void cleanupTestCase()
    {
        // The main window has to be given leave to exit before the loop below unloads it. It may
        // never have been opened, as when a single test is run by name, hence the check for null.
        if (MainWindowLink *main = MainWindowLink::find())
            main->allowExit();
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        // The shop goes last, after the windows that work on its database.
        shop.reset();
    }

    void everyButtonHasItsCaption()
    {
        Frm_menu *menu = openMenu();
        // Two passes: this one compares each button with the menu's own list, the next with the
        // table above. A caption wrong in the list and on the button alike gets through the first
        // and fails the second.
        for (const Frm_menu::ButtonSpec &def : Frm_menu::buttonSpecs())
            QCOMPARE(menu->CMDBut[size_t(def.index)]->Caption(), def.caption);
        for (const RightButton &rb : kRightButtons)
            QCOMPARE(menu->CMDBut[size_t(rb.button)]->Caption(), QString::fromUtf8(rb.caption));
        QCOMPARE(menu->CMDBut[30]->Caption(), QStringLiteral("備住辭庫"));
        QCOMPARE(menu->CMDBut[23]->Caption(), QStringLiteral("登出"));
        // These two places in CMDBut hold null pointers, so code that walks the buttons goes by
        // buttonSpecs and not by a plain count.
        QVERIFY(!menu->CMDBut[22] && !menu->CMDBut[24]);
        QCOMPARE(menu->CmdsysTs[1]->Caption(), QStringLiteral("SQL Query"));
    }

    void buttonShownPerRight_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("button");
        for (const RightButton &rb : kRightButtons)
            QTest::addRow("U%d %s", rb.right, rb.caption) << rb.right << rb.button;
    }
    void buttonShownPerRight()
    {
        QFETCH(int, right);
        QFETCH(int, button);
        staffWith({right});
        Frm_menu *menu = openMenu();
        // With right 2 the list becomes the nine open buttons and 0; with right 16 it stays at
        // nine, because its button is 14.
        QStringList expected = kOpenToAll;
        if (button != 14)  // 備份設定 is never offered
            expected << QString::number(button);
        QStringList shown = shownButtons(menu);
        // Both lists are sorted as text, which puts "4" behind "31". That does no harm, as only
        // equal content matters here.
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
        for (GlossButton *b : menu->CmdsysTs)
            QVERIFY(b->isHidden());
    }

    void builtInAccounts_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("developerButtons");
        QTest::newRow("demonstration") << int(StaffSessionRecord::Account::Demo) << false;
        QTest::newRow("developer") << int(StaffSessionRecord::Account::Developer) << true;
    }
    void builtInAccounts()
    {
        QFETCH(int, account);
        QFETCH(bool, developerButtons);
        // Starts at 2, so right 1 is the only one of the first fifty left out, and the time clock
        // button must stay hidden.
        QList<int> rights;
        for (int n = 2; n <= 50; ++n)
            rights << n;
        staffWith(rights);
        // Set on top of the rights and before openMenu, so that the menu loads under this account.
        StaffSession.account = StaffSessionRecord::Account(account);
        Frm_menu *menu = openMenu();
        QVERIFY(menu->CMDBut[19]->isHidden());  // U1 false: no time clock button
        QVERIFY(menu->CMDBut[14]->isHidden());
        // The two missing are 19 and 14, checked just above. Every other button in the list must
        // be shown, for both accounts.
        QCOMPARE(shownButtons(menu).size(), Frm_menu::buttonSpecs().size() - 2);
        for (GlossButton *b : menu->CmdsysTs)
            QCOMPARE(!b->isHidden(), developerButtons);
    }

    void pairedBoxesStayInStep()
    {
        // The menu takes this setting when it loads and ticks both boxes of the pair from it, so
        // it has to be set before openMenu.
        ShopSettings.BKASKHOME = QStringLiteral("1");
        Frm_menu *menu = openMenu();
        QVERIFY(menu->Chkbkhomeall[0]->isChecked() && menu->Chkbkhomeall[1]->isChecked());
        QVERIFY(menu->askAllReturns());
        // Each pair is worked from both ends over the test: here and in the next change the second
        // box is clicked, later the first. A link that runs one way only would fail.
        menu->Chkbkhomeall[1]->setChecked(false);
        QVERIFY(!menu->askAllReturns());

        QVERIFY(!menu->privacyOn());
        menu->Chksfvip[1]->setChecked(true);
        QVERIFY(menu->Chksfvip[0]->isChecked() && menu->privacyOn());
        menu->Chksfvip[0]->setChecked(false);
        QVERIFY(!menu->Chksfvip[1]->isChecked());

        // The boxes of an open menu are not expected to follow the setting, so the menu is opened
        // anew.
        ShopSettings.BKASKHOME = QStringLiteral("0");
        menu = openMenu();
        QVERIFY(!menu->Chkbkhomeall[0]->isChecked() && !menu->Chkbkhomeall[1]->isChecked());
    }

    void activityLog()
    {
        // The method is static and finds the menu by itself. With none open it must simply return,
        // which this call shows by not failing.
        Frm_menu::WriteLviewMsg(QStringLiteral("before any menu"), 0);  // nothing to write into
        Frm_menu *menu = openMenu();
        // The menu's load can write lines of its own, so the list is emptied to make the counts
        // below exact.
        menu->LView->clear();
        // The second argument picks the text colour. The checks below expect 0 to give white, 2 a
        // pale cyan and 255 red.
        Frm_menu::WriteLviewMsg(QStringLiteral("first"), 0);
        Clock::advance(5);
        Frm_menu::WriteLviewMsg(QStringLiteral("【租滿額折扣】折扣:10％ 計折扣金:5"), 2);
        // An empty text adds no line: four calls follow the clear, but three lines are counted.
        // New lines go in at the top, so "first" ends up at index 2.
        Frm_menu::WriteLviewMsg(QString(), 255);
        Frm_menu::WriteLviewMsg(QStringLiteral("reservation"), 255);
        QCOMPARE(menu->LView->topLevelItemCount(), 3);
        QTreeWidgetItem *newest = menu->LView->topLevelItem(0);
        QCOMPARE(newest->text(1), QStringLiteral("reservation"));
        QCOMPARE(newest->foreground(1).color(), QColor(Qt::red));
        // The date above the time, both whole in the narrow pane.
        QCOMPARE(newest->text(0), Clock::todayText() + QLatin1Char('\n') + Clock::timeText());
        // The tooltip holds the full date and time in one piece, while the cell breaks them over
        // two lines.
        QCOMPARE(newest->toolTip(0), Clock::nowText());
        QCOMPARE(menu->LView->topLevelItem(1)->foreground(1).color(), QColor(0xE0, 0xFF, 0xFF));
        QCOMPARE(menu->LView->topLevelItem(2)->text(1), QStringLiteral("first"));
        QCOMPARE(menu->LView->topLevelItem(2)->foreground(1).color(), QColor(Qt::white));
        QCOMPARE(menu->LView->headerItem()->text(0), QStringLiteral("時間"));
        QCOMPARE(menu->LView->headerItem()->text(1), QStringLiteral("動作訊息"));

        // Engines below the menu write through the seam the menu installs.
        ActivityLog::write(QStringLiteral("from the counter"), 255);
        QCOMPARE(menu->LView->topLevelItem(0)->text(1), QStringLiteral("from the counter"));
        QCOMPARE(menu->LView->topLevelItem(0)->foreground(1).color(), QColor(Qt::red));

        // Cleared by the 10 s timer once it reaches 30001 lines.
        QList<QTreeWidgetItem *> lines;
        // Fills up to one line below the limit. With the 4 lines already there the loop adds
        // kLogLimit - 5, giving kLogLimit - 1, which the first tick must leave alone; one more
        // line reaches the limit and the second tick empties the list.
        for (int i = menu->LView->topLevelItemCount(); i < Frm_menu::kLogLimit - 1; ++i)
            lines << new QTreeWidgetItem({QString(), QStringLiteral("x")});
        // The tree owns the items from here on and deletes them when it is cleared, so no pointer
        // to a line may be used after the last tick.
        menu->LView->addTopLevelItems(lines);
        // Called directly, so the test does not wait for the timer.
        menu->tick();
        QCOMPARE(menu->LView->topLevelItemCount(), Frm_menu::kLogLimit - 1);
        Frm_menu::WriteLviewMsg(QStringLiteral("one more"), 1);
        menu->tick();
        QCOMPARE(menu->LView->topLevelItemCount(), 0);
    }

    void loadRunsTheStartOfDay()
    {
        // Opened before the menu, because the menu's load writes the staff member and till into a
        // panel of this window.
        TamrelMDI *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(ExecSql(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 2")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 回饋金) VALUES ('M1', 1000)")));
        // A line's rebate of 4 is stored in hundredths.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 回饋, 回饋金, 生效日期, 限還日期) VALUES "
                                       "('M1', '已還', 'N', 400, '2024-06-10', '2024-06-09')")));
        // Dated nine days before the test's day. The load must clear it away, and the count below
        // is then 0.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 租書保留 (卡號, 日期) VALUES ('M1', '2024-06-01')")));
        // Differs from the stored 2, so a 2 found after the load can only have come from the
        // table.
        ShopSettings.HourAlertMode = 0;
        staffWith({});
        Frm_menu *menu = openMenu();
        QCOMPARE(mdi->Panel[2]->text(), QStringLiteral("使用者:店員 / S1 /機台:01"));
        QCOMPARE(ShopSettings.HourAlertMode, 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書保留")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定")), 66);
        // The member starts with 1000 in hundredths, which is 10, and the returned line adds its
        // 400, which is 4: 1400 stored, read as 14.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = 'M1'")), 14);
        QVERIFY(menu->Timer1->isActive());
        QCOMPARE(menu->Timer1->interval(), 10000);

        // No alert setting row: the mode stays as it was.
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 包時提示設定")));
        // Neither the 2 of the first load nor 0, so a mode left over or set back by the load would
        // show.
        ShopSettings.HourAlertMode = 1;
        openMenu();
        QCOMPARE(ShopSettings.HourAlertMode, 1);
    }

    // While the station link runs, the reading alert's mode is read on its
    // worker: the screen's thread sends nothing for it, and the mode is set
    // there when the answer comes.
    void theAlertModeIsReadOffTheScreen()
    {
        // Delete and insert, not an update: the test before this one leaves the table empty, and
        // an update would then change nothing.
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 包時提示設定")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 包時提示設定 (方式) VALUES (2)")));
        ShopSettings.HourAlertMode = 0;
        staffWith({});
        StationLink::start(shopDb().config());
        // The guard stops the link on every way out. A failed check returns from the function at
        // once and would skip a plain call at the end.
        const auto stop = qScopeGuard([] { StationLink::stop(); });
        // Marked after the link has started and before the menu opens, so that only statements
        // sent from here on are looked at.
        const qint64 before = ScreenSends::count();
        openMenu();
        // The wait keeps the event loop turning, which lets the worker's answer be delivered to
        // this thread. A plain comparison would come too early.
        QTRY_COMPARE(ShopSettings.HourAlertMode, 2);
        // Narrowed to the one table, since this test makes no claim about the load's other
        // statements.
        const QStringList sent = ScreenSends::since(before).filter(QStringLiteral("包時提示設定"));
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QStringLiteral(" | "))));
    }

    void buttonsOpenTheirWindows()
    {
        // Right 45 is for button 43 and right 36 for button 41. Buttons 20 and 25, also clicked
        // below, are open to all.
        staffWith({45, 36});
        Frm_menu *menu = openMenu();
        // The payables wait with the menu disabled until they close.
        emit menu->CMDBut[41]->Click();
        QWidget *payables = WindowRegistry::find(QStringLiteral("Frm_spayamt"));
        QVERIFY(payables && payables->isVisible());
        QVERIFY(!menu->isEnabled());
        // Closes the child and gives the menu back. Each waiting window must be closed this way
        // before the next button is tried.
        publicMod::CloseChildForm(menu, payables);
        QVERIFY(menu->isEnabled());
        QVERIFY(Msg::history().isEmpty());

        // A window not in this build: its notice, and the menu stays usable.
        WindowRegistry::withdraw(QStringLiteral("Frm_spayamt"));
        emit menu->CMDBut[41]->Click();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("〔應付帳款〕此功能尚未提供."));
        QVERIFY(menu->isEnabled());

        // The shift accounts wait with the menu disabled until they close.
        emit menu->CMDBut[20]->Click();
        QWidget *shift = WindowRegistry::find(QStringLiteral("Frm_OrderAllco"));
        QVERIFY(shift && shift->isVisible());
        QVERIFY(!menu->isEnabled());
        publicMod::CloseChildForm(menu, shift);
        QVERIFY(menu->isEnabled());

        // A word list waits with the menu disabled until it closes.
        emit menu->CMDBut[25]->Click();
        QWidget *words = WindowRegistry::find(QStringLiteral("Frm_tools"));
        QVERIFY(words && words->isVisible());
        QVERIFY(!menu->isEnabled());
        publicMod::CloseChildForm(menu, words);
        QVERIFY(menu->isEnabled());

        // The library builder opens beside the menu.
        emit menu->CMDBut[43]->Click();
        QVERIFY(WindowRegistry::find(QStringLiteral("Frm_booksall"))->isVisible());
        QVERIFY(menu->isEnabled());

        // A developer job not in this build says so, to the developer only.
        Msg::history().clear();
        // Called directly, because the developer's buttons are hidden from this staff member. The
        // right is checked again at the click, not only when the buttons are shown.
        menu->clickDeveloper(2);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("您沒有〔會員地址回寫〕的使用權限."));
        // The menu stays open while the account changes: the click goes by the account at that
        // moment, so no reload is needed.
        StaffSession.account = StaffSessionRecord::Account::Developer;
        Msg::history().clear();
        menu->clickDeveloper(2);
        QCOMPARE(Msg::history().first().text, QStringLiteral("〔會員地址回寫〕此功能尚未提供."));

        // The developer's tools: the conversion waits with the menu
        // disabled, the query tool and the write-back open beside it.
        menu->clickDeveloper(1);
        QVERIFY(WindowRegistry::find(QStringLiteral("Frm_systs_b"))->isVisible());
        menu->clickDeveloper(3);
        QVERIFY(WindowRegistry::find(QStringLiteral("Frm_systs_c"))->isVisible());
        QVERIFY(menu->isEnabled());
        menu->clickDeveloper(0);
        QWidget *conversion = WindowRegistry::find(QStringLiteral("Frm_systs_a"));
        QVERIFY(conversion && conversion->isVisible());
        QVERIFY(!menu->isEnabled());
        publicMod::CloseChildForm(menu, conversion);
        QVERIFY(menu->isEnabled());
    }

    // 資料庫管理 opens for U17 and waits with the menu disabled.
    void databaseAdminOpensWithItsRight()
    {
        staffWith({17});
        Frm_menu *menu = openMenu();
        QVERIFY(!menu->CMDBut[15]->isHidden());
        emit menu->CMDBut[15]->Click();
        QWidget *admin = WindowRegistry::find(QStringLiteral("Frm_db_admin"));
        QVERIFY(admin && admin->isVisible());
        QVERIFY(!menu->isEnabled());
        publicMod::CloseChildForm(menu, admin);
        QVERIFY(menu->isEnabled());
    }

    // The price lists and the discount-day, rebate and spend-threshold
    // editors open from their buttons as child windows: the menu waits.
    void editorsOpenFromTheirButtons_data()
    {
        // Each row names the only right given, the button to click, the window expected and its
        // title. The title can differ from the caption: 包時設定 opens 包時收費/提示設定.
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("預繳設定") << 6 << 4 << "Frm_bk_setvip" << "預繳設定";
        QTest::newRow("包月設定") << 7 << 5 << "Frm_bk_setmon" << "包月設定";
        QTest::newRow("包時設定") << 9 << 7 << "Frm_bk_sethour" << "包時收費/提示設定";
        QTest::newRow("計時設定") << 10 << 8 << "Frm_bk_setmin" << "計時收費設定";
        QTest::newRow("促銷設定") << 23 << 33 << "Frm_user_sales" << "促銷活動設定";
        QTest::newRow("折數設定") << 24 << 34 << "Frm_bk_setdisc" << "折數收費設定";
        QTest::newRow("優惠日設定") << 31 << 37 << "Frm_user_fdayset" << "每月優惠日設定";
        QTest::newRow("回饋設定") << 33 << 39 << "Frm_feedbackset" << "回饋金優惠設定";
        QTest::newRow("租滿額折扣") << 35 << 40 << "Frm_amtover_set" << "租滿額折扣設定";
        QTest::newRow("進階編輯") << 43 << 35 << "Frm_fastedit" << "進階編輯";
    }
    void editorsOpenFromTheirButtons()
    {
        QFETCH(int, right);
        QFETCH(int, button);
        QFETCH(QString, window);
        QFETCH(QString, title);
        staffWith({right});
        Frm_menu *menu = openMenu();
        emit menu->CMDBut[size_t(button)]->Click();
        // The message looks at the history again, because it may be worked out even when the check
        // passes, and last() must not be called on an empty list.
        QVERIFY2(Msg::history().isEmpty(), qPrintable(Msg::history().isEmpty() ? QString() : Msg::history().last().text));
        QWidget *editor = WindowRegistry::find(window);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->windowTitle(), title);
        QVERIFY(!menu->isEnabled());
        // Esc gives the menu back.
        QTest::keyClick(editor, Qt::Key_Escape);
        // Lets closing work still waiting in the event queue run before the window is looked for.
        QCoreApplication::processEvents();
        QVERIFY(!WindowRegistry::isLoaded(window));
        QVERIFY(menu->isEnabled());
    }

    void aNewUserKeepsPriceListsFromTheMenu()
    {
        // A new shop's staff member with the rights of the price lists adds a
        // package in each, then reopens each window and finds it as typed.
        for (const char *c : {"A小說", "B漫畫", "C武俠"})
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {QString::fromUtf8(c)}));
        staffWith({6, 7, 9, 10, 24});
        Frm_menu *menu = openMenu();
        struct Entry {
            int button;
            QString window;
            // Must have as many entries as the window has Txt boxes, and be written just as the
            // window shows the value again, such as "40.5" and not "40.50", because the texts are
            // compared as they stand.
            QStringList typed;  // the Txt boxes in order
        };
        const QList<Entry> entries{
            {4, QStringLiteral("Frm_bk_setvip"), {"1000", "1100", "90", "2", "5", "4", "3"}},
            {5, QStringLiteral("Frm_bk_setmon"), {"1500", "3"}},
            {34, QStringLiteral("Frm_bk_setdisc"), {"600", "80", "6"}},
            {7, QStringLiteral("Frm_bk_sethour"), {"3", "100"}},
            {8, QStringLiteral("Frm_bk_setmin"), {"60", "40.5", "5", "306", "90"}},
        };
        for (const Entry &e : entries) {
            emit menu->CMDBut[size_t(e.button)]->Click();
            auto *w = WindowRegistry::find<PriceListWindow>(e.window);
            QVERIFY2(w, qPrintable(e.window));
            const QList<QLineEdit *> txt = txtBoxes(w);
            QCOMPARE(txt.size(), e.typed.size());
            // Command 0 comes before the boxes are filled and command 4 after. Filling them first
            // would risk losing the texts when the new entry begins.
            w->CMDBut_Click(0);
            for (int i = 0; i < txt.size(); ++i)
                txt.at(i)->setText(e.typed.at(i));
            if (auto *points = qobject_cast<Frm_bk_setvip *>(w)) {
                points->LView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
                points->LView1->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
            }
            w->CMDBut_Click(4);
            // value(0) gives an empty notice when the history is empty, so building the message is
            // harmless on success.
            QVERIFY2(Msg::history().isEmpty(), qPrintable(e.window + QStringLiteral(": ") + Msg::history().value(0).text));
            QTest::keyClick(w, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(menu->isEnabled());
        }
        // A second loop, started only after all five windows have stored and closed. What is shown
        // now has to come from the database and not from boxes still filled.
        for (const Entry &e : entries) {
            emit menu->CMDBut[size_t(e.button)]->Click();
            auto *w = WindowRegistry::find<PriceListWindow>(e.window);
            QCOMPARE(w->LView->topLevelItemCount(), 1);
            // Selecting the single row is what fills the boxes from the stored package.
            w->LView_ItemClick(w->LView->topLevelItem(0));
            QStringList shown;
            for (QLineEdit *box : txtBoxes(w))
                shown << box->text();
            QCOMPARE(shown, e.typed);
            if (auto *points = qobject_cast<Frm_bk_setvip *>(w)) {
                QCOMPARE(points->LView1->topLevelItem(0)->checkState(0), Qt::Checked);
                QCOMPARE(points->LView1->topLevelItem(1)->checkState(0), Qt::Unchecked);
                QCOMPARE(points->LView1->topLevelItem(2)->checkState(0), Qt::Unchecked);
            }
            QTest::keyClick(w, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        // The column holds the classes left unticked, joined by a comma: B漫畫 and C武俠, but not A小說.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 不折 FROM 點數設定")).toString(), QStringLiteral("B漫畫,C武俠"));
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 類別")));
    }

    void alertModeStoredInTheEditorTakesEffectAtOnce()
    {
        Clock::set(QDateTime(kToday, QTime(10, 0)));
        // Tag 1 gets a package that ran out an hour before the clock's 10:00, so a tick has
        // something to report and only the mode decides whether it does.
        QVERIFY(ExecSql(QStringLiteral("UPDATE 計時動作 SET 動作 = 1, 類別 = '包時', 結束 = '2024-06-10 09:00:00' "
                                       "WHERE 牌號 = 1")));
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 包時提示設定")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 包時提示設定 (方式) VALUES (0)")));
        staffWith({9});
        Frm_menu *menu = openMenu();
        QCOMPARE(ShopSettings.HourAlertMode, 0);
        emit menu->CMDBut[7]->Click();
        auto *editor = WindowRegistry::find<Frm_bk_sethour>(QStringLiteral("Frm_bk_sethour"));
        QVERIFY(editor);
        editor->Opta[1]->setChecked(true);  // 視窗+音樂
        // This button stores the chosen mode. The tick follows at once on the same menu, so the
        // new mode must apply without a reload.
        emit editor->CMDButa->Click();
        menu->tick();
        QWidget *reminder = WindowRegistry::find(QStringLiteral("Frm_hourtalk"));
        QVERIFY(reminder && reminder->isVisible());
        // Removed before the mode changes, so that the last check would notice a reminder opened
        // by the second tick.
        WindowRegistry::unload(reminder);
        editor->Opta[0]->setChecked(true);  // 無
        emit editor->CMDButa->Click();
        menu->tick();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_hourtalk")));
        // Takes the running package away again, since the database is kept for the tests that
        // follow.
        QVERIFY(ExecSql(QStringLiteral("UPDATE 計時動作 SET 動作 = 0 WHERE 牌號 = 1")));
    }

    void aHiddenButtonClickedAnywayOpensNothing_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("button");
        for (const RightButton &rb : kRightButtons)
            QTest::addRow("U%d %s", rb.right, rb.caption) << rb.right << rb.button;
    }
    void aHiddenButtonClickedAnywayOpensNothing()
    {
        // Every right but the button's own: the click reaches the menu (as a
        // tool clicking the hidden button would) and is refused there.
        QFETCH(int, right);
        QFETCH(int, button);
        // Fifty rights less one. A button tied to a neighbour's right as well as its own would
        // show here, although it passes the test with a single right.
        QList<int> others;
        for (int n = 1; n <= 50; ++n)
            if (n != right)
                others << n;
        staffWith(others);
        Frm_menu *menu = openMenu();
        QVERIFY(menu->CMDBut[size_t(button)]->isHidden());
        // The whole list of open windows is compared, so any window opened by mistake fails the
        // case, not just the one belonging to the button.
        const QStringList before = WindowRegistry::loaded();
        // Drops notices from the menu's load, so the single one counted below is the refusal.
        Msg::history().clear();
        emit menu->CMDBut[size_t(button)]->Click();
        QCOMPARE(WindowRegistry::loaded(), before);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().title, QStringLiteral("權限不足"));
        QVERIFY2(Msg::history().first().text.contains(menu->CMDBut[size_t(button)]->Caption()),
                 qPrintable(Msg::history().first().text));
        QVERIFY(menu->isEnabled());
    }

    void sessionTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("time");
        // Only the full form with the year first and a time is read. A date alone does not become
        // midnight: like an empty text, it gives an invalid QDateTime.
        QTest::newRow("year first") << "2024-06-10 09:59:00" << QDateTime(kToday, QTime(9, 59));
        QTest::newRow("month first is no stored time") << "06-10-2024 10:00:01" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("no time") << "2024-06-10" << QDateTime();
    }
    void sessionTimes()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, time);
        QCOMPARE(StoredDate::dateTime(text), time);
    }

    void readingPackageAlert()
    {
        Clock::set(QDateTime(kToday, QTime(10, 0)));
        // Each of the three tags misses one condition: tag 1 ends at 10:00:01, tag 2 is 計時 and not
        // 包時, tag 3 has action 0. None counts until tag 1 is moved to 09:59:59, and then exactly
        // one does.
        QVERIFY(ExecSql(QStringLiteral("UPDATE 計時動作 SET 動作 = 1, 類別 = '包時', 結束 = '2024-06-10 10:00:01' "
                                       "WHERE 牌號 = 1")));
        QVERIFY(ExecSql(QStringLiteral("UPDATE 計時動作 SET 動作 = 1, 類別 = '計時', 結束 = '2024-06-10 09:00:00' "
                                       "WHERE 牌號 = 2")));
        QVERIFY(ExecSql(QStringLiteral("UPDATE 計時動作 SET 動作 = 0, 類別 = '包時', 結束 = '2024-06-10 09:00:00' "
                                       "WHERE 牌號 = 3")));
        QCOMPARE(HourAlert::expiredPackages(Clock::now()), 0);  // ends a second from now
        QVERIFY(ExecSql(QStringLiteral("UPDATE 計時動作 SET 結束 = '2024-06-10 09:59:59' WHERE 牌號 = 1")));
        QCOMPARE(HourAlert::expiredPackages(Clock::now()), 1);

        // Opened before the modes are set, because the load reads the stored mode and would
        // overwrite them.
        Frm_menu *menu = openMenu();
        // Sound alone, and no time.wav in the shop folder: silence, no box.
        ShopSettings.HourAlertMode = 2;
        menu->tick();
        QVERIFY(!menu->playTimeWav());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_hourtalk")));
        QVERIFY(Msg::history().isEmpty());
        // The reminder window, shown beside the disabled menu too.
        ShopSettings.HourAlertMode = 1;
        // Stands for a child window being open. The alert must still come, although the menu
        // itself takes no input then.
        menu->setEnabled(false);
        menu->tick();
        QWidget *reminder = WindowRegistry::find(QStringLiteral("Frm_hourtalk"));
        QVERIFY(reminder && reminder->isVisible());
        // Mode 0: nothing.
        WindowRegistry::unload(reminder);
        // The expired package is still there, so it is the mode alone that keeps the reminder
        // away.
        ShopSettings.HourAlertMode = 0;
        menu->tick();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_hourtalk")));
    }

    void reservationNotice()
    {
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 書籍預約")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 性別) VALUES ('B2', '王小明', '男'), "
                                       "('B1', '李小華', NULL)")));
        // Five bookings, two of which count. 過期 ran out on the 9th, 未回 has a quantity of 0 and 已通知
        // has 次數 at 0. 海賊 runs to the 10th, the test's own day, and still counts.
        QVERIFY(ExecSql(QStringLiteral(
            "INSERT INTO 書籍預約 (卡號, 會員類別, 書名, 集數, 數量, 次數, 預約日期, 預約期限) VALUES "
            "('B2', '點數', '海賊', 500, 1, 1, '2024-06-01 10:00:00', '2024-06-10'), "
            "('B1', '零租', '火影', 250, 1, 1, '2024-06-02 11:00:00', '2024-06-12'), "
            "('B1', '零租', '過期', 100, 1, 1, '2024-05-01 11:00:00', '2024-06-09'), "
            "('B1', '零租', '未回', 100, 0, 1, '2024-06-01 11:00:00', '2024-06-12'), "
            "('B1', '零租', '已通知', 100, 1, 0, '2024-06-01 11:00:00', '2024-06-12')")));
        QCOMPARE(BookingsBack::count(kToday), 2);
        const QList<BookingsBack::Row> rows = BookingsBack::list(kToday);
        QCOMPARE(rows.size(), 2);
        // B1 comes first although B2 was inserted earlier and booked a day sooner, so the list
        // follows neither of those orders.
        QCOMPARE(rows.at(0).card, QStringLiteral("B1"));
        QCOMPARE(rows.at(0).name, QStringLiteral("李小華"));
        // The NULL stored for this member has to arrive as an empty text.
        QCOMPARE(rows.at(0).sex, QString());
        QCOMPARE(rows.at(0).title, QStringLiteral("火影"));
        QCOMPARE(rows.at(0).volume, QStringLiteral("2.5"));  // 集數 in hundredths
        QCOMPARE(rows.at(1).volume, QStringLiteral("5"));

        TamrelMDI *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        mdi->setWatchingBookings(true);
        // Taken just before the first tick, because the counter is never set back.
        const int before = noticesShown;
        mdi->tick();
        QCOMPARE(noticesShown, before + 1);
        QCOMPARE(lastNoticeRows.size(), 2);
        QVERIFY(!mdi->watchingBookings());
        mdi->tick();  // off until the notice or the counter turns it on again
        QCOMPARE(noticesShown, before + 1);

        // A reservation whose card has no member row is counted but not listed:
        // the notice stays off the screen and the check goes on.
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM 書籍預約 WHERE 卡號 <> 'B2'")));
        // One booking is left and its card now matches no member: it adds one to the count, but
        // the list comes back empty.
        QVERIFY(ExecSql(QStringLiteral("UPDATE 書籍預約 SET 卡號 = 'NOBODY'")));
        // The shown notice switched the check off, so it must be turned on again or the tick would
        // prove nothing.
        mdi->setWatchingBookings(true);
        mdi->tick();
        QCOMPARE(noticesShown, before + 1);
        QVERIFY(mdi->watchingBookings());
    }

    // Last: it takes a table away.
    void aFailedCleanupShowsInTheLog()
    {
        // The table is not made again and the shop is shared, so any test placed after this one
        // would run without it.
        QVERIFY(ExecSql(QStringLiteral("DROP TABLE 商品銷售")));
        // The load goes on past the failures: the menu still opens, and each failed statement
        // leaves a line in its log.
        Frm_menu *menu = openMenu();
        QList<QTreeWidgetItem *> failed;
        // Picks the lines by the table's name in their text, so other lines written by the load do
        // not disturb the count.
        for (int i = 0; i < menu->LView->topLevelItemCount(); ++i)
            if (menu->LView->topLevelItem(i)->text(1).contains(QStringLiteral("商品銷售")))
                failed << menu->LView->topLevelItem(i);
        QCOMPARE(failed.size(), 3);  // its three statements
        QCOMPARE(failed.first()->foreground(1).color(), QColor(Qt::red));
    }
};

QTEST_MAIN(TestMenu)
#include "tstdb_menu.moc"
