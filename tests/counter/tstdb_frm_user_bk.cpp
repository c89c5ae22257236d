// The counter window: its modes through the buttons and the hot keys, the
// scan box, holding a cart, the deposit estimate and the member-area buttons.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"
#include "MainWindowStandIn.h"

#include "ui/HotKeyMod.h"
#include "controls/GlossButton.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_shop.h"
#include "db/QueryFacade.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace ShopRows;

namespace {


// Puts one line into the cart table for card V1, with the code doubling as the title. Prices are
// in hundredths, so 10000 stands for 100 and the default is a free line. A test that needs a held
// or counted book passes "N" and leaves toCash at 0.
void cartLine(const QString &code, const QString &selfReturn, int toCash = 0, qint64 priceHundredths = 0)
{
    exec(QStringLiteral("INSERT INTO 外租內閱暫存 (卡號, 國際書碼, 書名, 自還, 點轉零, 定價) VALUES ('V1', ?, ?, ?, ?, ?)"),
         {code, code, selfReturn, toCash, priceHundredths});
}


// Each flag has a fixed position that shows its letter or a dash, so one string comparison checks
// both that the wanted mode is on and that the other four are off. Any nonzero value counts as on,
// which fits the -1 the window stores: rent-out alone gives "R----".
QString modeFlags(const CounterModeFlags &m)
{
    return QStringLiteral("%1%2%3%4%5")
        .arg(m.ModeRentOut ? 'R' : '-')
        .arg(m.ModeReadIn ? 'I' : '-')
        .arg(m.ModeReturn ? 'D' : '-')
        .arg(m.ModeBoxReturn ? 'B' : '-')
        .arg(m.ModeTempReturn ? 'T' : '-');
}
}  // namespace

// Every test gets a new shop and a newly opened counter window from init(), and cleanup() takes
// both away again. Tests drive the window through keys, scans, button signals or direct slot
// calls, then read its public widgets, its state, the message history and the tables. They share
// no data, so they can run in any order.
class TestFrmUserBk : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Not owned here: the window registry opens and unloads the window. A test that unloads it
    // must fetch the pointer again before using it.
    Frm_user_bk *w = nullptr;
    MainWindowStandIn *main = nullptr;

    // Keys are sent to the scan box, not to the window itself, so the hot keys are tested with the
    // focus where scanning leaves it.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w->TxtBar, k, m); }
    void scan(const QString &code) { CounterDesk::scan(w, code); }

private slots:
    void initTestCase()
    {
        // Runs once for the whole class. An empty widget takes the place of the menu window, so
        // the tests need only check that it is loaded.
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        // The records are global and outlive a test, so they are reset first; the values set below
        // would otherwise be wiped again.
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        // -1 grants a right and 0 withholds it, so every right is given here. Rights and deposit
        // rate must be in place before the window opens further down, because it takes them over
        // at that point.
        StaffSession.U.fill(-1);
        ShopSettings.DepositRate = 100;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::setScript(nullptr);
        // Tests count messages from the start of the history, for example expecting exactly one
        // after F2, so nothing may be left from the test before.
        Msg::history().clear();
        InputBox::setScript(nullptr);
        main = MainWindowStandIn::open();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }
    void cleanup()
    {
        // The windows go before the shop, so that none of them outlives the database it works on.
        // Unloading a name that a test has already unloaded is part of normal use here.
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        w = nullptr;
        shop.reset();
    }

    void opensIdleWithItsKeys()
    {
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_menu")));
        QVERIFY(HotKeyMod::registered());
        QCOMPARE(w->State.ScanMode, 0);
        QCOMPARE(w->State.DepositPct, qint64(100));
        QVERIFY(main->watching);
        QVERIFY(w->Optuser[0]->isChecked());
        // These buttons can be used with no mode chosen. Button 2, the cancel, and button 3 become
        // available only once a mode is running.
        for (int i : {0, 1, 6, 7, 9, 16, 17})
            QVERIFY(w->CMDBut[size_t(i)]->isEnabled());
        QVERIFY(!w->CMDBut[2]->isEnabled());
        QVERIFY(!w->CMDBut[3]->isEnabled());
        QCOMPARE(w->BKTab->tabText(0), QStringLiteral("租書系統"));
        QVERIFY(!w->Txt[29]->isVisibleTo(w));
        QVERIFY(!w->CsecvipBut->isEnabled());
        // The hot keys belong to the window's lifetime: they must be gone as soon as it is
        // unloaded.
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        QVERIFY(!HotKeyMod::registered());
    }

    // One row per key: the scan mode number, the caption of the first tab and the flag string it
    // must lead to. F2 is left out because it asks a question first and has a test of its own.
    void hotKeysSwitchModes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("scanMode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("flags");
        QTest::newRow("F1") << int(Qt::Key_F1) << 1 << "★F1 外租計本" << "R----";
        QTest::newRow("F3") << int(Qt::Key_F3) << 2 << "★F3 直接還書" << "--D--";
        QTest::newRow("F4") << int(Qt::Key_F4) << 3 << "★F4 書箱還書" << "---B-";
        QTest::newRow("F5") << int(Qt::Key_F5) << 4 << "★F5 臨時退書" << "----T";
    }
    void hotKeysSwitchModes()
    {
        // This local variable hides the helper of the same name, which is why the helper is called
        // through this-> below.
        QFETCH(int, key);
        // Starts on another tab, so that finding tab 0 in front afterwards proves the key brought
        // it there.
        w->BKTab->setCurrentIndex(2);
        this->key(Qt::Key(key));
        QCOMPARE(w->BKTab->currentIndex(), 0);
        QTEST(w->State.ScanMode, "scanMode");
        QTEST(w->BKTab->tabText(0), "caption");
        QTEST(modeFlags(w->Session.State.Modes), "flags");
        // Shift+Esc cancels and clears the flags.
        this->key(Qt::Key_Escape, Qt::ShiftModifier);
        QCOMPARE(w->State.ScanMode, 0);
        QCOMPARE(modeFlags(w->Session.State.Modes), QStringLiteral("-----"));
        QCOMPARE(w->BKTab->tabText(0), QStringLiteral("★S+Esc 取消"));
    }

    // The cancel button and Shift+Esc differ in one point. Both set the scan mode to 0, but the
    // button leaves the mode flags standing, so after F1 they still read "R----", while Shift+Esc
    // clears them to "-----".
    void cancelButtonKeepsTheModeFlags()
    {
        key(Qt::Key_F1);
        w->Txt[1]->setText(QStringLiteral("V1"));
        w->Txt[2]->setText(QStringLiteral("王大"));
        cartLine(QStringLiteral("B1"), QStringLiteral("N"));
        // Emitting the button's signal, instead of calling the handler, also tests that the two
        // are connected.
        emit w->CMDBut[2]->Click();
        QCOMPARE(modeFlags(w->Session.State.Modes), QStringLiteral("R----"));
        QCOMPARE(w->State.ScanMode, 0);
        QCOMPARE(w->Txt[1]->text(), QString());
        QCOMPARE(w->Txt[2]->text(), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存")), qint64(0));
        QVERIFY(w->CMDBut[0]->isEnabled());
        QVERIFY(!w->CMDBut[3]->isEnabled());
    }

    void f3FromRentOutEmptiesTheCart()
    {
        key(Qt::Key_F1);
        w->Txt[1]->setText(QStringLiteral("V1"));
        for (const char *c : {"B1", "B2", "B3"})
            cartLine(QString::fromUtf8(c), QStringLiteral("N"));
        // Enabled by hand so that finding it disabled below can only be the work of F3.
        w->CMDBut[3]->setEnabled(true);
        key(Qt::Key_F3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存")), qint64(0));
        QCOMPARE(w->Txt[1]->text(), QString());
        QCOMPARE(w->State.ScanMode, 2);
        QVERIFY(!w->CMDBut[3]->isEnabled());
        QVERIFY(w->CMDBut[2]->isEnabled());
        QCOMPARE(w->Label1[29]->text(), QStringLiteral("已還："));
    }

    // Numbers with no action behind them, a negative one and one past the highest used included,
    // must leave mode, caption, flags and buttons as F1 set them.
    void unknownIndexChangesNothing()
    {
        key(Qt::Key_F1);
        const QString caption = w->BKTab->tabText(0);
        const QString flags = modeFlags(w->Session.State.Modes);
        for (int index : {4, 5, 8, 12, 18, -3})
            w->CMDBut_Click(index);
        QCOMPARE(w->State.ScanMode, 1);
        QCOMPARE(w->BKTab->tabText(0), caption);
        QCOMPARE(modeFlags(w->Session.State.Modes), flags);
        QVERIFY(w->CMDBut[3]->isEnabled());
    }

    void inShopReadingAsksUntilCancelled()
    {
        // The answer is chosen by title: Cancel for the question about returning in-shop books at
        // once, OK for any other box. The Cancel is kept as -1 in ReadInReturnNow, and that stored
        // answer is what keeps the second F2 silent.
        Msg::setScript([](const Msg::Shown &s) {
            return s.title == QStringLiteral("{內閱}-直接還書") ? int(Msg::AnsCancel) : int(Msg::AnsOk);
        });
        key(Qt::Key_F2);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("內閱"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("NOVIPCARD"));
        QCOMPARE(w->Txt[27]->text(), QStringLiteral("100"));
        QVERIFY(!w->Txt[2]->isEnabled());
        QCOMPARE(w->Optbkio[0]->text(), QStringLiteral("店內閱"));
        QVERIFY(!w->Optbkio[0]->isEnabled());
        QCOMPARE(w->State.ReadInReturnNow, -1);
        // Not asked again this login; in-shop lines still return at once.
        key(Qt::Key_F2);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(w->State.ReadInReturnNow, -1);
        // Home is refused while the anonymous reader is served.
        key(Qt::Key_Home);
        QCOMPARE(lastMessage(), QStringLiteral("當租書狀態是〔內閱〕,無法執行〔HOME〕"));
        // A cancel makes the member boxes editable and empty again.
        key(Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(w->Txt[2]->isEnabled());
        QCOMPARE(w->Txt[1]->text(), QString());
    }

    // HotConfirm works as a pending mark: in idle the key leaves it at -1, while in a rental the
    // confirm is carried through and it ends at 0.
    void shiftEnterConfirmsOnlyARental()
    {
        key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w->Session.State.Modes.HotConfirm, -1);  // idle: the confirm waits
        key(Qt::Key_F1);
        w->ReturningMember = {QStringLiteral("V1"), QStringLiteral("零租")};
        Msg::history().clear();
        key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w->Session.State.Modes.HotConfirm, 0);
        QCOMPARE(w->BKTab->tabText(0), QStringLiteral("★S+Enter 租書"));
    }

    // ---- the scan box ----

    void scanInIdleStartsADirectReturn()
    {
        // With no mode chosen, a scan switches to direct return by itself, with the same mode
        // number, flag and caption as F3, and the box is emptied for the next code.
        scan(QStringLiteral("b1"));
        QCOMPARE(w->State.ScanMode, 2);
        QCOMPARE(w->Session.State.Modes.ModeReturn, -1);
        QCOMPARE(w->BKTab->tabText(0), QStringLiteral("★F3 直接還書"));
        QCOMPARE(w->TxtBar->text(), QString());
    }

    void emptyScanDoesNothing()
    {
        for (Qt::Key k : {Qt::Key_F1, Qt::Key_F3, Qt::Key_F5}) {
            key(k);
            const int mode = w->State.ScanMode;
            // Cleared after the mode key, so that only a message caused by the empty scan itself
            // would be found.
            Msg::history().clear();
            scan(QString());
            QCOMPARE(w->State.ScanMode, mode);
            QVERIFY(Msg::history().isEmpty());
        }
    }

    // Checks both sides of the limit: a card of 21 characters is refused and one of 20 passes. On
    // refusal the book code stays in the box to be scanned again and the card box is coloured;
    // otherwise the box is emptied.
    void overLongCardRefusesTheScan()
    {
        key(Qt::Key_F1);
        w->ReturningMember = {QString(21, QLatin1Char('1')), QStringLiteral("零租")};
        Msg::history().clear();
        scan(QStringLiteral("B1"));
        QCOMPARE(lastMessage(), QStringLiteral("會員卡號：") + QString(21, QLatin1Char('1'))
                                    + QStringLiteral("\n卡號->長度超過20字串,系統無法使用;請修正{卡號}後,並重新刷書!!"));
        QCOMPARE(w->TxtBar->text(), QStringLiteral("B1"));
        QVERIFY(w->Txt[1]->styleSheet().contains(QStringLiteral("ff0000")));
        w->ReturningMember = {QString(20, QLatin1Char('1')), QStringLiteral("零租")};
        Msg::history().clear();
        scan(QStringLiteral("B1"));
        // B1 is not in the shop's book data here, so another message may well appear; only the
        // card length message is ruled out.
        QVERIFY(!lastMessage().startsWith(QStringLiteral("會員卡號：")));
        QCOMPARE(w->TxtBar->text(), QString());
    }

    void picksBeingFedLeaveTheScanInTheBox()
    {
        key(Qt::Key_F3);
        // As long as picked codes are waiting in the session, a scan is not taken up and its text
        // must stay in the box, or the code would be lost.
        w->Session.Picked = {QStringLiteral("B2")};
        scan(QStringLiteral("B1"));
        QCOMPARE(w->TxtBar->text(), QStringLiteral("B1"));
        w->Session.Picked.clear();
    }

    // ---- holding a cart ----

    void holdKeepsTheBooksForLaterToday()
    {
        key(Qt::Key_F1);
        // Holding reads the card from the session's member, not from the card box, so filling
        // Txt[1] would not be enough.
        w->Session.Member.card = QStringLiteral("V1");  // the member as the session signed it in
        cartLine(QStringLiteral("B1"), QStringLiteral("N"));
        cartLine(QStringLiteral("B2"), QStringLiteral("Y"));   // returned at once: not held
        cartLine(QStringLiteral("B3"), QStringLiteral("N"), 1); // switched to cash: not held
        cartLine(QStringLiteral("FEEDBACK"), QStringLiteral("N"));  // the rebate line is held like a book
        // A book already held today for the same card. It must survive the new hold, which adds to
        // the list instead of replacing it.
        exec(QStringLiteral("INSERT INTO 租書保留 (日期, 卡號, 國際書碼) VALUES (?, 'V1', 'B0')"), {QDate::currentDate().toString(Qt::ISODate)});
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        emit w->Cmdbklog->Click();
        // Of the four cart lines B2 and B3 drop out, which leaves B1 and FEEDBACK: 2 in the
        // question. Together with the earlier B0 the table then has 3 rows for V1. The cart is
        // emptied completely, lines not held included.
        QCOMPARE(Msg::history().at(0).text,
                 QStringLiteral("確定要保留 ★會員:V1 刷書本數:2 的記錄!?\n系統只保留今日,隔日自動清除!!"));
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("租書保留"));
        QCOMPARE(lastMessage(), QStringLiteral("系統已保留本次的租書記錄,★呼叫方式:利用熱鍵{Home}內的{租書保留帶入}來載入刷書記錄!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書保留 WHERE 卡號 = 'V1'")), qint64(3));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書保留 WHERE 國際書碼 IN ('B1', 'FEEDBACK')")), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存")), qint64(0));
        QCOMPARE(w->State.ScanMode, 0);
    }

    // The first two rows do have a cart line, so the refusal can only come from the card; a card
    // of blanks counts as no member. In the last row the question itself is the expected last
    // message, since nothing is shown after a No.
    void holdRefusals_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no member") << "  " << true << int(Msg::AnsYes) << "無會員登入,無法保留租書記錄!!";
        QTest::newRow("walk-in") << "NOVIPCARD" << true << int(Msg::AnsYes) << "系統不允許{內閱計本}記錄";
        QTest::newRow("empty cart") << "V1" << false << int(Msg::AnsYes) << "尚未刷入任何書籍,不需保留租書記錄!!";
        QTest::newRow("answered no") << "V1" << true << int(Msg::AnsNo)
                                     << "確定要保留 ★會員:V1 刷書本數:1 的記錄!?\n系統只保留今日,隔日自動清除!!";
    }
    void holdRefusals()
    {
        QFETCH(QString, card);
        QFETCH(bool, lines);
        QFETCH(int, answer);
        key(Qt::Key_F1);
        w->Session.Member.card = card;
        if (lines)
            cartLine(QStringLiteral("B1"), QStringLiteral("N"));
        Msg::setScript([answer](const Msg::Shown &) { return answer; });
        w->HoldCart();
        QTEST(lastMessage(), "message");
        // A refusal must change nothing: no hold written, the cart and the member kept, and the
        // mode still 1, where a successful hold goes back to 0.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書保留")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存")), qint64(lines ? 1 : 0));
        QCOMPARE(w->Session.Member.card, card);
        QCOMPARE(w->State.ScanMode, 1);
    }

    void holdOnlyInRentOut()
    {
        QVERIFY(!w->Cmdbklog->isEnabled());
        key(Qt::Key_F1);
        QVERIFY(w->Cmdbklog->isEnabled());
        key(Qt::Key_F3);
        QVERIFY(!w->Cmdbklog->isEnabled());
    }

    // ---- the deposit estimate ----

    void depositPercentageAndEstimate()
    {
        key(Qt::Key_F1);
        w->ReturningMember = {QStringLiteral("V1"), QStringLiteral("零租")};
        cartLine(QStringLiteral("B1"), QStringLiteral("N"), 0, 10000);
        cartLine(QStringLiteral("B2"), QStringLiteral("N"), 0, 5000);
        w->ShowDepositEstimate();
        // 10000 + 5000 hundredths make 150, and at 100 percent the estimate is the same 150.
        QCOMPARE(w->LabCoB->text(), QStringLiteral("150"));
        // Successive clicks switch the deposit box between the estimate and 0.
        w->LabCoB_Click();
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("150"));
        w->LabCoB_Click();
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("0"));

        // Only the percentage question gets an answer; an empty optional stands for a cancelled
        // box.
        InputBox::setScript([](const InputBox::Asked &a) {
            return a.title == QStringLiteral("預算押金的折數") ? std::optional<QString>(QStringLiteral("87.6"))
                                                             : std::optional<QString>();
        });
        w->LabCo_DblClick();
        QCOMPARE(InputBox::history().last().defaultText, QStringLiteral("100"));
        // The typed 87.6 is stored rounded to 88, while the message repeats it as typed. The next
        // estimate uses the stored value: 150 * 88 / 100 = 132.
        QCOMPARE(w->State.DepositPct, qint64(88));
        QCOMPARE(lastMessage(), QStringLiteral("現在預算押金折數設定為:87.6"));
        w->ShowDepositEstimate();
        QCOMPARE(w->LabCoB->text(), QStringLiteral("132"));

        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(); });
        w->LabCo_DblClick();  // cancelled: unchanged
        QCOMPARE(w->State.DepositPct, qint64(88));

        // Outside rent-out the estimate is not put in.
        key(Qt::Key_F3);
        w->LabCoB_Click();
        QCOMPARE(lastMessage(), QStringLiteral("目前非租書模式,無法填入押金!"));
        QCOMPARE(Msg::history().last().title, QStringLiteral("提示"));
    }

    // ---- the member-area buttons ----

    void arrearsEditorNeedsItsRight()
    {
        // The button's right is read when the window opens, so the window is unloaded and opened
        // anew after each change of rights. Entry 41 alone makes the difference between the two
        // openings.
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        StaffSession.account = StaffSessionRecord::Account::Table;
        StaffSession.U.fill(0);
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(!w->Cmdvipco->isEnabled());
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        StaffSession.U[41] = -1;
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w->Cmdvipco->isEnabled());
        w->Txt[1]->setText(QStringLiteral("NOSUCH"));
        w->Cmdvipco_Click();
        QCOMPARE(lastMessage(), QStringLiteral("卡號：NOSUCH　在客戶資料中未找到,請使用正確卡號.\r\n{或請先建立會員基本資料}"));
    }

    // Goes through the three cases in turn: no card, a card not in the member file, and a known
    // one. Only the last opens the order window, with the card already filled in.
    void preOrdersNeedAMember()
    {
        w->Cmdshop_Click();
        QCOMPARE(lastMessage(), QStringLiteral("請先登入會員後,再執行{代購書籍}"));
        w->Txt[1]->setText(QStringLiteral("X9"));
        w->Cmdshop_Click();
        QCOMPARE(lastMessage(), QStringLiteral("未找到會員卡號:X9,請輸入正確的會員!!"));
        // A card of the member file is enough, signed in or not.
        exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 卡號, 類別, 姓名) VALUES ('2026-01-05', 'V7', '零租', '陳七')"));
        w->Txt[1]->setText(QStringLiteral("V7"));
        Msg::history().clear();
        w->Cmdshop_Click();
        QVERIFY(Msg::history().isEmpty());
        // Hides the test shop member of the same name for the rest of this test.
        auto *shop = WindowRegistry::window<Frm_user_shop>(QStringLiteral("Frm_user_shop"));
        QVERIFY(shop);
        QCOMPARE(shop->Txt[0]->text(), QStringLiteral("V7"));
        shop->CaBut_Click(0);
        // Keeps the event loop running while it checks again, because the window may leave the
        // registry only after the click has returned.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_shop")));
    }

    // ---- the panel's timers ----

    void handedOverKeyWaitsInTheKeyBox()
    {
        key(Qt::Key_F1);
        w->Txt[1]->setText(QStringLiteral("V1"));
        // With this kind ticked the key belongs in the name box. The old card must be cleared, so
        // that the two boxes never point to different members, and the running mode stays as it
        // is.
        w->Optuser[5]->setChecked(true);
        w->takeMemberKey(QStringLiteral("王大"));
        QCOMPARE(w->Txt[1]->text(), QString());
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("王大"));
        QCOMPARE(w->State.ScanMode, 1);
        QVERIFY(w->Timer1->isActive());
    }

    // The day history hands a member over by card: with the phone ticked here,
    // the card goes into the card box, the card kind ticked, and waits there
    // for Enter (before, the key shown there landed in the card box as is).
    void handedOverCardWaitsInTheCardBox()
    {
        key(Qt::Key_F1);
        w->Txt[2]->setText(QStringLiteral("王大"));
        w->Optuser[3]->setChecked(true);
        w->takeMemberCard(QStringLiteral("V1"));
        QVERIFY(w->Optuser[0]->isChecked());
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V1"));
        QVERIFY(!w->Txt[1]->isReadOnly());
        QCOMPARE(w->Txt[2]->text(), QString());
        QCOMPARE(w->Txt[7]->text(), QString());
        QCOMPARE(w->State.ScanMode, 1);
        // Filling in the card does not sign the member in.
        QVERIFY(w->signedInCard().isEmpty());
    }

    // The timer handlers are called directly, so the test needs no waiting. A field with an
    // amount, 30, changes colour from one handler to the other, while one holding 0 gets plain
    // white from the first.
    void warningFieldsFlicker()
    {
        w->Txt[16]->setText(QStringLiteral("30"));
        w->Txt[19]->setText(QStringLiteral("0"));
        w->Timer3_Timer();
        QVERIFY(w->Txt[16]->styleSheet().contains(QStringLiteral("ffff00")));
        QVERIFY(w->Txt[19]->styleSheet().contains(QStringLiteral("ffffff")));
        w->Timer4_Timer();
        QVERIFY(w->Txt[16]->styleSheet().contains(QStringLiteral("0000ff")));
    }
};

// Supplies main() with the application object that widgets need. The include after it is required
// because a Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestFrmUserBk)
#include "tstdb_frm_user_bk.moc"
