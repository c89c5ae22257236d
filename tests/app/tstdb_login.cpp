// The main window, the login window and the roads in and out: login, logout,
// the refused close, 轉歷史記錄 and the start-up order.
#include "HttpServer.h"
#include "TestShop.h"

#include "io/Cini.h"
#include "core/InputBox.h"
#include "core/StaffPassword.h"
#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "db/StationLink.h"
#include "io/ShopFolder.h"
#include "core/Version.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "controls/GlossButton.h"
#include "app/Frm_login.h"
#include "app/Frm_menu.h"
#include "app/OverdueRun.h"
#include "db/StationLink.h"
#include "ui/JobProgress.h"
#include "app/Session.h"
#include "io/StationSettings.h"
#include "app/TamrelMDI.h"
#include "online/Frm_showver.h"
#include "staff/Frm_work_go.h"
#include "staff/StaffLogin.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace MSSQLMod;

// QtTest calls init and cleanup around each test function, and around each row of a data-driven
// one, so a test starts with a fresh shop and no windows. The tests then steer process-wide state
// (currentStation, ServerSettings, StaffSession, the Msg and InputBox histories) and look at
// windows through WindowRegistry by name.
class TestLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Also called as a bare statement, to have the main window loaded before a login or a posting
    // runs.
    static TamrelMDI *mdi() { return WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI")); }
    static Frm_login *login() { return WindowRegistry::window<Frm_login>(QStringLiteral("Frm_login")); }
    // Asks isLoaded before mdi(), so that a main window is not brought up just to be taken down.
    // allowExit must come first: without it the main window refuses to close and shows a message.
    static void unloadAll()
    {
        if (WindowRegistry::isLoaded(QStringLiteral("TamrelMDI")))
            mdi()->allowExit();
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
    }
    // The texts alone, in the order shown. Comparing the whole list with an expected one checks
    // number, order and wording of the messages in one step.
    static QStringList texts()
    {
        QStringList out;
        for (const Msg::Shown &s : Msg::history())
            out << s.text;
        return out;
    }
    // setText sends no key events, so callers pass the id and the password already in capitals;
    // the typing itself is tested with QTest::keyClicks elsewhere.
    static void typeAndLogin(const QString &id, const QString &password)
    {
        Frm_login *w = login();
        w->Txt[0]->setText(id);
        w->Txt[1]->setText(password);
        w->CMDlogin->click();
        // Lets work that the click left in the event queue run, so that the caller can check
        // windows and messages right after.
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        resetRecords();
        // The mark behind clockSetThisRun outlives a window, so it is put back for each test; two
        // tests check that it is still unset.
        Frm_login::resetClockMark();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        currentStation() = StationSettings();  // no outside host is asked
        ServerSettings.CASHID = QStringLiteral("01");
        // Cleared last, so that a test counts only its own messages and not one shown while the
        // shop was opened.
        Msg::history().clear();
    }
    void cleanup()
    {
        // Tests that start the link also stop it, but a failed QVERIFY returns from the test
        // early. The order matters here: first the worker, then the windows, then the shop whose
        // database both use.
        StationLink::stop();
        unloadAll();
        shop.reset();
    }

    void newsLabelOpensTheMakersPage()
    {
        // No maker's site named: the label is there but off.
        QVERIFY(!login()->Label3->isEnabled());
        // login() would otherwise hand back the window that was built without a site; the new one
        // is built after makerWeb is set below.
        unloadAll();

        HttpServer server;
        server.route("/ap/whatver.html", "<html><body>本月公告</body></html>");
        currentStation().makerWeb = server.base();
        Frm_login *w = login();
        QVERIFY(w->Label3->isEnabled());
        // The signal is emitted directly, which spares the test from finding the link's pixels
        // inside the label's rich text.
        emit w->Label3->linkActivated(QStringLiteral("news"));
        auto *news = WindowRegistry::find<Frm_showver>(QStringLiteral("Frm_showver"));
        QVERIFY(news);
        QVERIFY(news->isVisible());
        QVERIFY(news->WebB->toPlainText().contains(QStringLiteral("本月公告")));
    }

    // The logo's caption reads over the dark end of its gradient: bright
    // strokes where the strip is near black (it was drawn black on black).
    void logoCaptionReadsOverTheDarkEnd()
    {
        Frm_login *w = login();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage strip = w->Piclogo->grab().toImage();
        // Keeps the loop's first row, height minus 90, well inside the picture.
        QVERIFY(strip.height() > 120);
        int dark = 0, bright = 0;
        // Looks at the lowest 90 rows only. Lightness runs from 0 to 255: below 60 counts as the
        // dark ground, above 200 as a stroke of the caption, and what lies between counts as
        // neither.
        for (int y = strip.height() - 90; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) {
                const int l = strip.pixelColor(x, y).lightness();
                dark += l < 60;
                bright += l > 200;
            }
        // Both halves are needed: dark pixels prove that the strip is dark there, and more than 20
        // bright ones that something readable stands on it. Black on black would give 0 bright.
        QVERIFY2(dark > 0 && bright > 20, qPrintable(QStringLiteral("%1 dark, %2 bright").arg(dark).arg(bright)));
    }

    void boxesUpperCaseAndAFailedLoginSaysWhy()
    {
        Frm_login *w = login();
        // init leaves the station settings at their defaults, with no test address, so the window
        // is offline without asking the network.
        QVERIFY(!w->online());
        QVERIFY(!w->Imgnet[1]->isHidden());
        QVERIFY(w->Imgnet[0]->isHidden());
        // The warning picture comes with the words of what it warns of.
        QCOMPARE(w->Lblnet->text(), QStringLiteral("未設定網路檢測位址(station.ini [online] online_test),"
                                                   "不檢查網路,也不校正電腦時間."));
        QVERIFY(!w->Lblnet->isHidden());
        QCOMPARE(w->Imgnet[1]->toolTip(), w->Lblnet->text());
        QVERIFY(!Frm_login::clockSetThisRun());
        // Sent key by key in small letters, so that the box's own change to capitals is what gets
        // compared.
        QTest::keyClicks(w->Txt[0], QStringLiteral("truvo"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("TRUVO"));
        QTest::keyClicks(w->Txt[1], QStringLiteral("zelmo472"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("ZELMO472"));
        QCOMPARE(w->Txt[1]->echoMode(), QLineEdit::Password);

        w->CMDlogin->click();
        QCoreApplication::processEvents();
        // A refused login keeps the window, empties both boxes and says so exactly once.
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_login")));
        QVERIFY(w->Txt[0]->text().isEmpty());
        QVERIFY(w->Txt[1]->text().isEmpty());
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("員工帳號或密碼錯誤,請重新輸入!!"));
        QVERIFY(!StaffSession.loggedIn());
    }

    void goodLoginOpensTheWorkWindows()
    {
        // Loaded before the login because the status bar panel checked at the end belongs to this
        // window.
        mdi();
        // The default password opens the program only through its replacement.
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(QStringLiteral("dev-own-99")); });
        QTest::keyClicks(login()->Txt[0], QStringLiteral("zelmo"));
        QTest::keyClicks(login()->Txt[1], QStringLiteral("zelmo472"));
        QTest::keyClick(login()->Txt[1], Qt::Key_Return);  // Enter in the password box logs in
        QCoreApplication::processEvents();
        // The script gives the same answer both times it is asked; a cancelled first question is
        // not followed by a second, as defaultPasswordKeptOpensNothing shows.
        QCOMPARE(InputBox::history().size(), 2);
        // The script answers in small letters and the stored hash is checked against capitals: the
        // new password is kept in the form the login box will produce.
        QVERIFY(StaffPassword::verify(currentStation().developerPassword, QStringLiteral("DEV-OWN-99")));
        QVERIFY(StaffSession.isDeveloper());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_login")));
        // Until the counter is part of the program the menu opens alone; its
        // load names the staff member in the status bar.
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
        QCOMPARE(mdi()->Panel[2]->text(), QStringLiteral("使用者:開發者 / ZELMO /機台:01"));
        QVERIFY(Msg::history().isEmpty());
    }

    void staffWhoClockInGoThroughTheTimeClock()
    {
        mdi();
        // U1 set to 1 is what sends this account through the time clock; the accounts of the other
        // tests reach the menu without it.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 員工權限 (姓名, ID, pW, U1) VALUES ('打卡員', 'K1', 'CLOCKIN1', 1)")));
        typeAndLogin(QStringLiteral("K1"), QStringLiteral("CLOCKIN1"));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("打卡員"));
        QVERIFY(Msg::history().isEmpty());
        // The time clock stands before the work windows; clocking in opens them.
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_work_go")));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
        auto *clock = WindowRegistry::find<Frm_work_go>(QStringLiteral("Frm_work_go"));
        QVERIFY(clock);
        // Calls the button's handler directly. The change of windows may come later from the event
        // loop, so the next check polls with QTRY_VERIFY.
        clock->CMDBut_Click(0);
        QTRY_VERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_work_go")));
        // Exactly one row: clocking in is recorded once, although the login passes through two
        // windows.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 上下班 WHERE 姓名 = '打卡員' AND 記錄 = 1")).toLongLong(), 1);
    }

    void defaultPasswordKeptOpensNothing()
    {
        mdi();
        // An empty optional stands for a cancelled input box.
        InputBox::setScript([](const InputBox::Asked &) { return std::nullopt; });
        typeAndLogin(QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"));
        QVERIFY(!StaffSession.loggedIn());
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_login")));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
        QCOMPARE(InputBox::history().size(), 1);
        // Told why once, not also that the pair was wrong.
        QCOMPARE(texts(), QStringList{QStringLiteral("預設密碼沒有更換,無法登入.\r\n下次以預設密碼登入時會再要求設定新密碼.")});
        QVERIFY(login()->Txt[1]->text().isEmpty());
    }

    void switchedOffBuiltInAccountIsRefused()
    {
        // The pair typed below is the one that brings up the demand for a new password while the
        // account is on. Switched off, it gets the same words as a wrong pair.
        currentStation().demoEnabled = false;
        Msg::history().clear();
        typeAndLogin(QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"));
        QVERIFY(!StaffSession.loggedIn());
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_login")));
        QVERIFY(login()->Txt[0]->text().isEmpty());
        // The clerk is told why the boxes emptied.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("員工帳號或密碼錯誤,請重新輸入!!"));
    }

    void logoutResetsNoticesAndTheStationsStaging()
    {
        // The suffix B makes this station's staging table 刷書預表B. The same row goes into the table
        // without suffix, to show that logging out here leaves another station's staging alone.
        ServerSettings.CASHID = QStringLiteral("03");
        ServerSettings.StationSuffix = QStringLiteral("B");
        // One reservation with 次數 1 and one with 0. After the logout none has 1 and there are
        // still two rows, so the count is reset and no reservation is deleted.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量, 次數) VALUES ('C1', 'B1', 1, 1), "
                                       "('C2', 'B2', 1, 0)")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 刷書預表B (卡號, 國際書碼, 租況) VALUES ('C1', 'B9', '已租')")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 刷書預表 (卡號, 國際書碼, 租況) VALUES ('C1', 'B9', '已租')")));
        mdi();
        // A password that is not the default one, so the login asks for no replacement and no
        // input script is needed.
        currentStation().demoPassword = QStringLiteral("TRUVO-OWN1");
        typeAndLogin(QStringLiteral("TRUVO"), QStringLiteral("TRUVO-OWN1"));
        QVERIFY(StaffSession.loggedIn());

        // 登出 on the menu: the logout runs once the click is over.
        auto *menu = WindowRegistry::find<Frm_menu>(QStringLiteral("Frm_menu"));
        QVERIFY(menu);
        emit menu->CMDBut[23]->Click();
        // Polled, because the menu is not unloaded inside its own button's signal.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 次數 = 1")).toInt(), 0);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 書籍預約")).toInt(), 2);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 刷書預表B")).toInt(), 0);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 刷書預表")).toInt(), 1);
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_login")));
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("TamrelMDI")));
        QCOMPARE(mdi()->Panel[2]->text(), TamrelMDI::notLoggedInText());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
    }

    // 登出 on the menu, or the exit, while a posting waits over the menu (on
    // the station link's worker, the screen's loop running): the menu is not
    // unloaded under its posting; the logout or the exit runs once the
    // posting has ended, and the posting's work is whole.
    void logoutAndExitWaitForAPosting_data()
    {
        // Both ways out share one test: the click on the menu's button and Session::exitProgram.
        QTest::addColumn<bool>("exit");
        QTest::newRow("登出") << false;
        QTest::newRow("結束") << true;
    }
    void logoutAndExitWaitForAPosting()
    {
        QFETCH(bool, exit);
        mdi();
        currentStation().demoPassword = QStringLiteral("TRUVO-OWN1");
        typeAndLogin(QStringLiteral("TRUVO"), QStringLiteral("TRUVO-OWN1"));
        QVERIFY(StaffSession.loggedIn());
        QPointer<Frm_menu> menu = WindowRegistry::find<Frm_menu>(QStringLiteral("Frm_menu"));
        QVERIFY(menu);
        // Started only after the login, so that the posting below has a worker to run on while
        // this thread keeps its event loop turning.
        StationLink::start(shopDb().config());
        // Both flags start at the value that fails the test, so a look that never took place
        // cannot pass for a good one.
        bool menuInTheWait = false;
        bool loginInTheWait = true;
        // The times interlock: the request comes at 100 ms, the look at 700 ms, and the posting
        // ends at about 1200 ms. The look therefore falls after the request and before the end of
        // the work.
        QTimer::singleShot(100, menu, [&] {
            // The exit is posted to the application rather than run here, since this callback is
            // tied to the menu, which the exit unloads.
            if (exit)
                QTimer::singleShot(0, qApp, [] { Session::exitProgram(); });
            else
                emit menu->CMDBut[23]->Click();
        });
        // Has no context object, unlike the timer above, so it fires even if the menu has wrongly
        // gone; the QPointer then reads as null.
        QTimer::singleShot(700, [&] {
            menuInTheWait = bool(menu);
            loginInTheWait = WindowRegistry::isLoaded(QStringLiteral("Frm_login"));
        });
        bool workDone = false;
        // Returns only when the work has ended, yet lets the timers above fire meanwhile; that is
        // why workDone can be checked straight after it.
        PostingWait::runHeld(menu, QStringLiteral("還書存檔"), [&] {
            QThread::msleep(1200);
            workDone = true;
        });
        QVERIFY(workDone);
        QVERIFY(menuInTheWait);
        QVERIFY(!loginInTheWait);
        // The put-off request runs from the event loop after runHeld has returned, so the menu's
        // end is waited for.
        QTRY_VERIFY(!menu);
        StationLink::stop();
        // A logout leaves the main window with the login window on it; an exit leaves neither.
        QCOMPARE(WindowRegistry::isLoaded(QStringLiteral("Frm_login")), !exit);
        QCOMPARE(WindowRegistry::isLoaded(QStringLiteral("TamrelMDI")), !exit);
    }

    void mainWindowRefusesToCloseUntilExit()
    {
        QPointer<TamrelMDI> w = mdi();
        w->close();
        // The QPointer would be null had the close destroyed the window.
        QVERIFY(w);
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("TamrelMDI")));
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("系統不支援此種模式結束!!"));
        QCOMPARE(Msg::history().first().title, QStringLiteral("訊息"));
        w->allowExit();
        QVERIFY(w->close());
    }

    // A new day over a shop with many overdue points lines and lines without
    // a due date: the start of day runs as a job, its statements on the job's
    // connection (the screen's own is closed meanwhile), the window it runs
    // over painting, its timers ticking and its progress window saying what
    // runs while members are renewed; the menu's log then holds the counts
    // once, with no failure.
    void theStartOfDayRunsAsAJobWhileTheWindowPaints_data()
    {
        // The two rows differ in who starts the day: the login window through startTheDay, or the
        // menu itself while it loads.
        QTest::addColumn<bool>("atTheLogin");
        QTest::newRow("at the login") << true;
        QTest::newRow("a menu opened again") << false;
    }
    void theStartOfDayRunsAsAJobWhileTheWindowPaints()
    {
        QFETCH(bool, atTheLogin);
        constexpr int kMembers = 1000;
        constexpr int kUndated = 20000;
        // Fixes today at 10 June 2024, which the due dates below and the expected new ones depend
        // on.
        Clock::set(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        // A recursive query that yields the numbers 1 to %1, so thousands of rows are made by one
        // statement. The cards P1 to P1000 match across the three member inserts.
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        QVERIFY(ExecSql(numbers.arg(kMembers)
                        + QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 租權, 租況) SELECT 'P' || i, '點數', 1, '普通' FROM n")));
        QVERIFY(ExecSql(numbers.arg(kMembers)
                            + QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) SELECT 'P' || i, ? FROM n"),
                        {Money::whole(100).toColumn()}));
        // One rental for each member, due on 5 June and so overdue on the 10th. The two parameters
        // fill 集數 with 3 and 租金 with 30.
        QVERIFY(ExecSql(numbers.arg(kMembers)
                            + QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 書名, 集數, 日期, 限還日期, 限還書箱, 租金, 續租, "
                                             "次數, 停租, 動作, 租況) SELECT 'P' || i, '9789570000001', '海賊', ?, '2024-06-01', "
                                             "'2024-06-05', '2024-06-05', ?, 1, 1, 30, '外租', '已租' FROM n"),
                        {Money::whole(3).toColumn(), Money::whole(30).toColumn()}));
        // These 20000 lines have no 限還日期 and belong to cards without a member record; the run has
        // to fill the date in.
        QVERIFY(ExecSql(numbers.arg(kUndated)
                        + QStringLiteral("INSERT INTO 外租內閱 (卡號, 書名, 租況) SELECT 'U' || i, '海賊', '已還' FROM n")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 員工權限 (姓名, ID, pW) VALUES ('早班員', 'S9', 'MORNING9')")));
        // Logged in without the window's button, which would open the menu, and the start of day
        // with it, before the hook and the timer are in place.
        QVERIFY(StaffLogin::login(QStringLiteral("S9"), QStringLiteral("MORNING9"), currentStation().builtInAccounts()));
        mdi();
        Frm_login *w = login();
        w->show();
        const DbConfig config = shopDb().config();
        StationLink::start(config);

        // The first member renewed waits (on the job's thread) until the
        // screen's thread has ticked twice with the run under way.
        std::atomic<bool> inRun{false};
        // Atomic because the hook reads it on the job's thread while the timer raises it on the
        // screen's.
        std::atomic<int> ticksInRun{0};
        bool waitedForTicks = false;
        QString progressSaid, lineSaid;
        // Only the first call finds inRun false and goes on to wait; each later one returns at
        // once, so the other 999 members are not held up.
        OverdueRun::setMemberHook([&](const QString &) {
            if (inRun.exchange(true))
                return true;
            // The limit makes a blocked screen end as a failed check after 60 seconds instead of a
            // test that hangs.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (ticksInRun < 2 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            waitedForTicks = ticksInRun >= 2;
            return true;
        });
        QTimer tick;
        tick.setInterval(20);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!inRun)
                return;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == JobProgress::kObjectName && top->isVisible())
                    progressSaid = top->windowTitle();
            lineSaid = w->Lblnet->text();
            // Raised after the texts are read: the second tick releases the job, and by then the
            // captions have been taken down while the run was surely under way.
            ++ticksInRun;
        });
        tick.start();
        // With the screen's connection closed, a statement of the run that still used it would
        // fail and show up in the counts or messages below.
        shopDb().close();
        Frm_menu *menu = nullptr;
        if (atTheLogin) {
            // The connection is opened again before the menu loads. The log checked below has a
            // single entry, so the menu does not repeat a day the login has already started.
            w->startTheDay();
            QString error;
            QVERIFY2(shopDb().open(config, &error), qPrintable(error));
            menu = WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"));
        } else {
            // Here loading the menu runs the day, so the connection stays closed until the window
            // is there.
            menu = WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"));
            QString error;
            QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        }
        tick.stop();
        OverdueRun::setMemberHook({});
        StationLink::stop();
        Clock::reset();
        QVERIFY(menu);
        QVERIFY(inRun);
        QVERIFY(waitedForTicks);
        QCOMPARE(progressSaid, Frm_menu::kStartOfDayCaption);
        if (atTheLogin)
            QCOMPARE(lineSaid, Frm_menu::kStartOfDayCaption);
        QVERIFY(w->Lblnet->text() != Frm_menu::kStartOfDayCaption);  // said again as before once it ended

        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 限還日期 IS NULL")).toLongLong(), 0);
        // Rented on 1 June and due on the 5th is a term of four days; renewed on 10 June it ends
        // on the 14th. The count is 1000, not 21000, so the undated lines were given another date.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 限還日期 = '2024-06-14'")).toLongLong(),
                 kMembers);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 續租記錄")).toLongLong(), kMembers);
        // Column 1 holds the entry's words. One entry naming 1000 books is expected; the dates
        // filled in for the undated lines get none.
        QStringList log;
        for (int i = 0; i < menu->LView->topLevelItemCount(); ++i)
            log << menu->LView->topLevelItem(i)->text(1);
        QCOMPARE(log, QStringList{QStringLiteral("【自動續租】%1本").arg(kMembers)});
        QVERIFY(Msg::history().isEmpty());
    }

    // The staff table is read and written on the station link's worker: with
    // the screen's own connection closed a login still finds its account,
    // hashes a password kept as typed and stores a replaced one.
    void aLoginReadsTheStaffOffTheScreensThread_data()
    {
        // The leading # is the test's own mark and never reaches the table: the rest of the text
        // is hashed before it is stored.
        QTest::addColumn<QString>("stored");  // 員工權限.pW; "#" + text: its hash
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("passwordAfter");  // what the stored hash verifies
        QTest::newRow("a hashed password") << "#MORNING9" << "MORNING9" << true << "MORNING9";
        QTest::newRow("a password kept as typed") << "MORNING9" << "MORNING9" << true << "MORNING9";
        // The only row whose password changes: the three characters are accepted once, then
        // replaced by the script's answer.
        QTest::newRow("a short one replaced") << "ABC" << "ABC" << true << "NEWPASS9";
        QTest::newRow("a wrong password") << "#MORNING9" << "MORNING8" << false << "MORNING9";
    }
    void aLoginReadsTheStaffOffTheScreensThread()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QFETCH(QString, passwordAfter);
        const QString pw = stored.startsWith(QLatin1Char('#')) ? StaffPassword::hash(stored.mid(1)) : stored;
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 員工權限 (姓名, ID, pW, U3) VALUES ('早班員', 'S9', ?, 1)"), {pw}));
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(QStringLiteral("NEWPASS9")); });
        // Leaves nobody logged in, so the name and the right checked below can come only from this
        // login.
        StaffSession.clear();
        Frm_login *w = login();
        w->Txt[0]->setText(QStringLiteral("S9"));
        w->Txt[1]->setText(typed);
        const DbConfig config = shopDb().config();
        StationLink::start(config);
        shopDb().close();
        const bool in = w->login();
        QString error;
        // The result is kept and checked only after the link has stopped, so that a failed
        // reopening does not leave the test with the worker running.
        const bool reopened = shopDb().open(config, &error);
        StationLink::stop();
        QVERIFY2(reopened, qPrintable(error));
        QCOMPARE(in, opens);
        QCOMPARE(StaffSession.StaffName, opens ? QStringLiteral("早班員") : QString());
        QCOMPARE(StaffSession.right(3), opens);
        const QString after = shopDb().scalar(QStringLiteral("SELECT pW FROM 員工權限 WHERE ID = 'S9'")).toString();
        // Holds for each row: a typed password is hashed on a successful login, and the wrong
        // attempt meets an account that was hashed already.
        QVERIFY(StaffPassword::isHash(after));
        QVERIFY(StaffPassword::verify(after, passwordAfter));
        // The session must carry the value now in the table, not the text that was there when the
        // account was read.
        if (opens)
            QCOMPARE(StaffSession.pW, after);
        QCOMPARE(texts(), opens ? QStringList() : QStringList{QStringLiteral("員工帳號或密碼錯誤,請重新輸入!!")});
    }

    void historyMoveWaitsOnTheLoginWindow()
    {
        Frm_login *w = login();
        w->CMDBut[4]->click();
        // The login window is disabled for as long as the history window stands, and enabled again
        // when that one is left.
        QVERIFY(!w->isEnabled());
        QWidget *move = WindowRegistry::find(QStringLiteral("Frm_db_clear"));
        QVERIFY(move);
        // value(1) gives null when there are fewer than two buttons, and the caption is compared
        // before the click, so the test cannot press the wrong one unnoticed.
        auto *leave = move->findChildren<QPushButton *>().value(1);
        QVERIFY(leave && leave->text() == QStringLiteral("離開"));
        leave->click();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_db_clear")));
        QVERIFY(w->isEnabled());
    }

    void startUpOnAFreshShopFolder()
    {
        if (shopDb().backend() != Backend::SQLite)
            QSKIP("the start-up opens the station's own SQLite database");
        // init has opened the test's database; it is closed so that load() opens the one named by
        // the shop folder.
        shop->closeDb();
        TamrelMDI *w = mdi();
        QVERIFY(w->load());
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(ServerSettings.CASHID, QStringLiteral("01"));
        QCOMPARE(ServerSettings.StationSuffix, QString());
        QVERIFY(QFile::exists(ShopFolder::file(QStringLiteral("SERVER.INI"))));
        QVERIFY(QFile::exists(ShopFolder::file(QStringLiteral("station.ini"))));
        // The database belongs in the data folder; the next check makes sure that none is left
        // beside the ini files.
        QVERIFY(QFile::exists(ShopFolder::file(QStringLiteral("data/TAMREL.db"))));
        QVERIFY(!QFile::exists(ShopFolder::file(QStringLiteral("TAMREL.db"))));
        QCOMPARE(w->windowTitle(), QStringLiteral("Solvane-租書網路版"));
        QCOMPARE(w->Panel[2]->text(), QStringLiteral("使用者:尚未登入..."));
        QCOMPARE(w->Panel[4]->text(), QStringLiteral("軟體版本:5.00"));
        QCOMPARE(w->Panel[5]->text(), QStringLiteral("5.94.20170424"));
        QVERIFY(w->Panel[1]->text().startsWith(QStringLiteral("日期:")));
        QCOMPARE(ShopSettings.PRINTCT, 1);
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_plswait")));
    }

    void startUpRefusals()
    {
        if (shopDb().backend() != Backend::SQLite)
            QSKIP("the start-up opens the station's own SQLite database");
        shop->closeDb();
        Cini ini;
        ini.FileName = ShopFolder::file(QStringLiteral("SERVER.INI"));
        ini.ApplicationKey = QStringLiteral("SQLIP");
        QVERIFY(ini.SetValue(QStringLiteral("NETDB"), QStringLiteral("TAMREL")));
        // 07 is refused as a station number, with this one message; 02 further down is accepted.
        QVERIFY(ini.SetValue(QStringLiteral("CASHID"), QStringLiteral("07")));
        QVERIFY(!mdi()->load());
        QCOMPARE(texts(), QStringList{QStringLiteral("機台代號設定不符合,無法正常運作!!\n請重新設定正確後,再執行!!")});

        // A rental dated after today: the warning, then the future-dated
        // rentals window, whose close ends the program.
        Msg::history().clear();
        QVERIFY(ini.SetValue(QStringLiteral("CASHID"), QStringLiteral("02")));
        Clock::set(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
        // This load must succeed, as it opens the database that the rental below is written to.
        QVERIFY(mdi()->load());
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 租況) VALUES ('2024-06-11', 'C1', '已租')")));
        // load() is still running while the guard window stands, so the test cannot close it in
        // the next statement. The timer looks every 50 ms and closes it from inside that wait.
        QTimer closer;
        bool guardShown = false;
        QObject::connect(&closer, &QTimer::timeout, [&guardShown] {
            if (QWidget *guard = WindowRegistry::find(QStringLiteral("Frm_dayover"))) {
                guardShown = true;
                guard->close();
            }
        });
        closer.start(50);
        QVERIFY(!mdi()->load());
        closer.stop();
        QVERIFY(guardShown);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("日期檢測出錯！"));
        const QStringList lines = Msg::history().at(0).text.split(QLatin1Char('\n'));
        // Both dates are checked at their places in the message: the latest rental, 11 June,
        // stands above today's, 10 June.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.at(2), QStringLiteral("上次日期：2024-06-11"));
        QCOMPARE(lines.at(3), QStringLiteral("當前日期：2024-06-10"));
        QCOMPARE(lines.last(), QStringLiteral("系統將進入調整租書日期視窗"));

        // A rental of today is no reason to stop.
        Msg::history().clear();
        // Today now equals the rental's date, the edge of the rule: only a later date stops the
        // start.
        Clock::set(QDateTime(QDate(2024, 6, 11), QTime(10, 0)));
        QVERIFY(mdi()->load());
        QVERIFY(Msg::history().isEmpty());
    }

    // Online, the login says what was done to the clock: it named the time
    // server's correction with no server set and with set_clock=0. The boxes
    // stay where they stood whatever it says.
    void theNetworkLineSaysWhatWasDoneToTheClock_data()
    {
        QTest::addColumn<QString>("timeServer");
        QTest::addColumn<bool>("setClock");
        QTest::addColumn<QString>("said");
        QTest::newRow("no time server") << "" << true
                                        << "網路已連線,未設定時間伺服器(station.ini [online] time_server),電腦時間不校正.";
        QTest::newRow("set_clock=0") << "127.0.0.1" << false
                                     << "網路已連線,電腦時間不校正(station.ini [online] set_clock=0).";
    }
    void theNetworkLineSaysWhatWasDoneToTheClock()
    {
        QFETCH(QString, timeServer);
        QFETCH(bool, setClock);
        QFETCH(QString, said);
        // The machine's own address answers, so the window counts as online without any network.
        currentStation().onlineTest = QStringLiteral("127.0.0.1");
        currentStation().timeServer = timeServer;
        currentStation().setClock = setClock;
        Frm_login *w = login();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->online());
        QCOMPARE(w->Lblnet->text(), said);
        QVERIFY(!Frm_login::clockSetThisRun());
        // Taken in the window's coordinates, so a move of the window itself does not disturb the
        // comparison.
        const QPoint idBox = w->Txt[0]->mapTo(w, QPoint(0, 0));
        // The offline words, longer, leave the boxes in their places.
        currentStation().onlineTest = QStringLiteral("0.0.0.0");
        // Runs the network check again on the same window with the new address; the event pass
        // after it lets the layout settle before the box is measured.
        w->load();
        QCoreApplication::processEvents();
        QVERIFY(!w->online());
        QCOMPARE(w->Txt[0]->mapTo(w, QPoint(0, 0)), idBox);
    }
};

// Supplies the main function, which creates the QApplication before the first window is built and
// then runs the tests.
QTEST_MAIN(TestLogin)
#include "tstdb_login.moc"
