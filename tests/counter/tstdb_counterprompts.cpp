// The prompts a sign-in opens at the counter: the pass code (right, wrong,
// given up by Esc, by closing the window or by too many tries) keeps the
// counter locked until it is answered; the duplicate chooser signs in the
// member picked, by card or by the picked member's own key, and cancelling
// signs no one in.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/Frm_user_addday.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_input.h"
#include "counter/Frm_user_inputa.h"
#include "counter/Frm_user_pw.h"
#include "counter/Frm_user_rkey.h"
#include "counter/Frm_user_Hco.h"
#include "counter/Frm_user_viptellme.h"
#include "db/QueryFacade.h"
#include "members/MemberEditorChild.h"
#include "members/MemberRecords.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include "ui/FlexGrid.h"
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// The discount-card purchase window, as far as the top-up prompt reaches it.
class DiscountPurchaseStandIn : public QWidget, public MemberEditorChild {
public:
    // Holds the last text handed over for box 0 and stays empty until a prompt writes there, so a
    // test can tell which member reached the purchase.
    QString card;
    // Box 0 is taken to be the card; text for another index is dropped without complaint.
    void setBoxText(int index, const QString &text) override
    {
        if (index == 0)
            card = text;
    }
};
}  // namespace

// Runs each prompt against a real counter window and a fresh test shop. init() builds both before
// every test and cleanup() takes them down after it, so no test depends on what another left in
// the tables or on the screen.
class TestCounterPrompts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Borrowed from WindowRegistry, which unloads it in cleanup(). It is null between tests and
    // must not be deleted here.
    Frm_user_bk *w = nullptr;

    // Types the key and presses Enter (13) in one of the sign-in boxes: 1 takes a card, 7 a phone
    // once Optuser[3] is checked. A prompt opened by the key is still waiting when this returns,
    // so the caller looks it up and answers it.
    void signIn(int box, const QString &key)
    {
        w->Txt[size_t(box)]->setText(key);
        w->Txt_KeyDown(box, 13, 0);
    }
    // Looks the prompt up without creating it, so callers check the result for null before using
    // it.
    Frm_user_pw *passCode() { return WindowRegistry::find<Frm_user_pw>(QStringLiteral("Frm_user_pw")); }
    // The post-checkout status window opened on V2 with the rent due (nothing else).
    static Frm_user_viptellme *statusOfV2(const QString &due = QStringLiteral("0"))
    {
        auto *status = WindowRegistry::window<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
        Checkout::StatusFigures f;
        f.card = QStringLiteral("V2");
        f.due = due;
        // The first figure repeats the rent due and the other two are zero, so nothing but the
        // rent asks for attention.
        f.Txtaco = {due, QStringLiteral("0"), QStringLiteral("0")};
        // Rows the window should list have to be in the cart table before this call, because the
        // window goes on showing the cart as it was at this moment.
        status->showRentalStatus(f);
        return status;
    }

private slots:
    void initTestCase()
    {
        // The counter's neighbours are replaced once for the whole run. A bare widget is enough
        // for the menu, while the purchase window also has to accept the card through setBoxText.
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
        WindowRegistry::replace(QStringLiteral("Frm_user_discadd"),
                                [] { return static_cast<QWidget *>(new DiscountPurchaseStandIn); });
    }
    // The order matters: the records are reset before the session is filled in, and the shop is
    // open before the counter window is created and the members are inserted.
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // A fixed Thursday morning, so that dates in the tests stay put: 2026-03-15, used as the
        // due date, is the Sunday after it.
        Clock::set(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
        // A test that fails returns at once and may leave its own answer script behind; clearing
        // it here keeps that script out of the next test.
        Msg::setScript(nullptr);
        Msg::history().clear();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        // V1 has 保密 set and a hashed code, so signing in asks for it; V2 has neither and signs in
        // straight away. Both phones end in 1234, which is what makes that key ambiguous in the
        // chooser tests.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 類別, 保密, 密碼) VALUES "
                            "('V1', '王明', '0221234', '零租', 1, ?), ('V2', '林美', '0331234', '零租', 0, NULL)"),
             {MemberRecords::hashSecret(QStringLiteral("Ab12"))});
    }
    // Qt Test calls this after a failed test too, so it has to cope with whatever windows are
    // still open.
    void cleanup()
    {
        // The prompts go before the counter they belong to, and the menu goes last.
        for (const char *name : {"Frm_user_input", "Frm_user_inputa", "Frm_user_discadd", "Frm_user_vipadd", "Frm_user_addday", "Frm_user_pw", "Frm_user_rkey", "Frm_user_viptellme", "Frm_user_Hco", "Frm_user_bk", "Frm_menu"})
            WindowRegistry::unload(QString::fromLatin1(name));
        // Events still queued by the unloading run here, while the shop is open and before the
        // pointer to the counter is dropped.
        QCoreApplication::processEvents();
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    void passCodeAnswers_data()
    {
        QTest::addColumn<QStringList>("typed");  // "<esc>" presses Esc, "<close>" closes the window
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("wrongMessages");
        QTest::newRow("right") << QStringList{QStringLiteral("Ab12")} << true << 0;
        // The comparison is exact: another case and a trailing space both count as wrong, which
        // gives the two messages before the third entry succeeds.
        QTest::newRow("other case, then right")
            << QStringList{QStringLiteral("ab12"), QStringLiteral("Ab12 "), QStringLiteral("Ab12")} << true << 2;
        QTest::newRow("Esc") << QStringList{QStringLiteral("<esc>")} << false << 0;
        // The wrong entry before the close accounts for the one message; closing adds none.
        QTest::newRow("window closed") << QStringList{QStringLiteral("1"), QStringLiteral("<close>")} << false << 1;
        QStringList guesses;
        // The guesses are 0, 1, 2 and so on, none of which is the code. Taking the count from
        // kMaxTries keeps the row valid if the limit changes.
        for (int i = 0; i < Frm_user_pw::kMaxTries; ++i)
            guesses << QString::number(i);
        QTest::newRow("too many tries") << guesses << false << Frm_user_pw::kMaxTries;
    }
    void passCodeAnswers()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, signedIn);
        QFETCH(int, wrongMessages);
        // V1 is the member with a code, so the sign-in stops at the prompt with the name box still
        // empty.
        signIn(1, QStringLiteral("V1"));
        Frm_user_pw *pw = passCode();
        QVERIFY(pw && pw->isVisible());
        // The prompt has to survive every entry but the last, since pw is used again on the next
        // round. This also proves that the try limit does not strike early.
        for (const QString &t : typed) {
            // Locked while the code is unanswered.
            QVERIFY(!w->isEnabled());
            QVERIFY(w->Txt[2]->text().isEmpty());
            if (t == QStringLiteral("<esc>")) {
                QTest::keyClick(pw->Txt0, Qt::Key_Escape);
            } else if (t == QStringLiteral("<close>")) {
                pw->close();
            } else {
                pw->Txt0->setText(t);
                QTest::keyClick(pw->Txt0, Qt::Key_Return);
            }
        }
        // Polled, because the prompt may finish closing after the key press has returned. The
        // pointer pw is not touched from here on.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_pw")));
        QVERIFY(w->isEnabled());
        // The history was emptied in init(), so its size is the number of wrong-code messages and
        // nothing else.
        QCOMPARE(int(Msg::history().size()), wrongMessages);
        QCOMPARE(w->Txt[2]->text(), signedIn ? QStringLiteral("王明") : QString());
        // Scan mode 1 means a member is signed in and books can be scanned; a prompt given up
        // leaves the counter at 0.
        QCOMPARE(w->State.ScanMode, signedIn ? 1 : 0);
    }

    // Two windows are open over the counter at once. If closing the status window simply enabled
    // the counter, books could be scanned while V1's code was still unanswered.
    void closingTheStatusWindowKeepsThePassCodeLock()
    {
        auto *status = WindowRegistry::window<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
        status->show();
        signIn(1, QStringLiteral("V1"));
        QVERIFY(!w->isEnabled());
        status->CaBut_Click();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_viptellme")));
        QVERIFY(!w->isEnabled());
        QVERIFY(passCode() && passCode()->isVisible());
    }

    // 租欠還金 of the status window opens the repayment with the member looked up.
    void statusWindowRepaymentLooksTheMemberUp()
    {
        // Amounts are stored in hundredths, so 4550 must appear as 45.5 in the repayment window.
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 4550 WHERE 卡號 = 'V2'"));
        Frm_user_viptellme *status = statusOfV2();
        status->CanButa_Click();
        auto *repay = WindowRegistry::find<Frm_user_Hco>(QStringLiteral("Frm_user_Hco"));
        QVERIFY(repay);
        QCOMPARE(repay->Txt[1]->text(), QStringLiteral("V2"));
        QCOMPARE(repay->Txt[4]->text(), QStringLiteral("45.5"));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_viptellme")));
        // The lock has passed to the repayment: the status window is gone, yet the counter stays
        // disabled until the repayment closes too.
        QVERIFY(!w->isEnabled());
        // 27 is the Esc key; it leaves the repayment without paying.
        repay->Form_KeyPress(27);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_Hco")));
        QVERIFY(w->isEnabled());
    }

    void statusWindowKeepsTheCartItWasGiven()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '包月' WHERE 卡號 = 'V2'"));
        exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 書籍類別, 租金, 日期, 限還日期, 限還書箱) "
                            "VALUES ('V2', 'B1', '海賊王', '漫畫', ?, '2026-03-12 10:00:00', '2026-03-15', '2026-03-15')")
                 .arg(CounterCart::table()),
             {Money::whole(12).toColumn()});
        Frm_user_viptellme *status = statusOfV2(QStringLiteral("12"));
        QVERIFY(status->VipFound);
        // One heading row and one book. Column 1 of the book is the weekday of its due date,
        // 2026-03-15, a Sunday.
        QCOMPARE(status->HFGrid->Rows(), 2);
        QCOMPARE(status->HFGrid->TextMatrix(1, 1), QStringLiteral("星期日"));
        QCOMPARE(status->Label1->text(), QStringLiteral("【提示】本次租書 原租金計:12"));
        QCOMPARE(status->ListBK->count(), 1);
        // The next member's cart at the counter does not show here.
        exec(QStringLiteral("DELETE FROM %1").arg(CounterCart::table()));
        // A different member and a different book, so a window that read the table again would
        // show B9 in place of the first title.
        exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 租金) VALUES ('V1', 'B9', '別人的書', 0)").arg(CounterCart::table()));
        // Refreshing must leave both the listed book and the member V2 as they were, although the
        // table now holds V1's line.
        status->refreshMember();
        QCOMPARE(status->HFGrid->Rows(), 2);
        QCOMPARE(status->HFGrid->TextMatrix(1, 3), QStringLiteral("海賊王"));
        QCOMPARE(status->Labme[1]->text(), QStringLiteral("姓名：林美"));
    }

    // The total of the cart as the lines hold it, halves and all (a 7.5-point
    // rent showed 8, a 12.5 rent 12).
    void statusWindowTotalKeepsItsHalves_data()
    {
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QList<qint64>>("rentsInHundredths");
        QTest::addColumn<QString>("shown");
        // 500 + 250 is 750 hundredths, shown as 7.5. A points member's total is labelled 原點數計, the
        // other classes' 原租金計.
        QTest::newRow("points, 5 + 2.5") << QStringLiteral("點數") << QList<qint64>{500, 250}
                                         << QStringLiteral("【提示】本次租書 原點數計:7.5");
        QTest::newRow("monthly, 12.5") << QStringLiteral("包月") << QList<qint64>{1250}
                                       << QStringLiteral("【提示】本次租書 原租金計:12.5");
        // The rebate is a line with a negative rent: 1250 − 300 is 950, shown as 9.5.
        QTest::newRow("a rebate line lowers it") << QStringLiteral("零租") << QList<qint64>{1250, -300}
                                                 << QStringLiteral("【提示】本次租書 原租金計:9.5");
    }
    void statusWindowTotalKeepsItsHalves()
    {
        QFETCH(QString, memberClass);
        QFETCH(QList<qint64>, rentsInHundredths);
        QFETCH(QString, shown);
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = ? WHERE 卡號 = 'V2'"), {memberClass});
        int line = 0;
        // The running number gives the lines different book codes, B1 and B2.
        for (qint64 rent : rentsInHundredths)
            exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 書籍類別, 租金, 日期, 限還日期, 限還書箱) "
                                "VALUES ('V2', ?, '海賊王', '漫畫', ?, '2026-03-12 10:00:00', '2026-03-15', '2026-03-15')")
                     .arg(CounterCart::table()),
                 {QStringLiteral("B%1").arg(++line), rent});
        // The due figure passed in is the default 0, so the total shown can only come from the
        // cart lines.
        QCOMPARE(statusOfV2()->Label1->text(), shown);
    }

    void cartAdjusterRentsOfTickedLines()
    {
        // With neither renting out nor reading in switched on there is no cart to adjust: a
        // message is shown and no window opens.
        w->Session.State.Modes.ModeRentOut = 0;
        w->Session.State.Modes.ModeReadIn = 0;
        Frm_user_addday::openFromCounter(w);
        QCOMPARE(Msg::history().last().text, QStringLiteral("非租書狀態(F1),無法直行書籍累加的動作!!"));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_addday")));

        const QString cart = CounterCart::table();
        // An old book at 20, a new one at 30 and a rebate of −5 make the 45 expected in both
        // windows.
        exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 動作, 租金, 新書, 日期) VALUES "
                            "('V2', 'OLD', '舊書', '外租', ?, 0, '2026-03-12 09:00:00'), "
                            "('V2', 'NEW', '新書', '外租', ?, 1, '2026-03-12 09:01:00'), "
                            "('V2', 'FEEDBACK', '使用回饋金支付', '回饋', ?, 0, '2026-03-12 09:02:00')")
                 .arg(cart),
             {Money::whole(20).toColumn(), Money::whole(30).toColumn(), Money::whole(-5).toColumn()});
        w->Txt[0]->setText(QStringLiteral("零租"));
        w->ReturningMember = {QStringLiteral("V2"), QStringLiteral("零租")};  // the member shown, as read
        // The same call that was refused above is now accepted, because the rent-out mode is on.
        w->Session.State.Modes.ModeRentOut = 1;
        Frm_user_addday::openFromCounter(w);
        auto *adj = WindowRegistry::find<Frm_user_addday>(QStringLiteral("Frm_user_addday"));
        QVERIFY(adj);
        QVERIFY(!w->isEnabled());
        QCOMPARE(adj->LView->topLevelItemCount(), 3);
        QCOMPARE(adj->Txt[4]->text(), QStringLiteral("45"));
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("45"));
        QCOMPARE(adj->Labnew->text(), QStringLiteral("新書：1本"));
        adj->Optb[1]->setChecked(true);
        // With Optb[1] checked the 50 works as a percentage: the old book drops from 20 to 10, and
        // 10 + 30 − 5 gives 35.
        adj->Txt[3]->setText(QStringLiteral("50"));
        // The change asks for confirmation, so the script has to be in place before it is called.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        adj->ChangeRentOfTicked();
        // Only the old book was ticked: new books and the rebate line are not.
        QCOMPARE(adj->Txt[4]->text(), QStringLiteral("35"));
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("35"));
        // Read from the table and not from the window, to prove that the stored rebate line was
        // left alone as well.
        QCOMPARE(Money::fromColumn(shopDb().scalar(QStringLiteral("SELECT 租金 FROM %1 WHERE 國際書碼 = 'FEEDBACK'").arg(cart))),
                 Money::whole(-5));
        QTest::keyClick(adj->LView, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_addday")));
        QVERIFY(w->isEnabled());
        Msg::setScript(nullptr);
    }

    // The discount after scanning: more than the rent is refused and changes
    // nothing; a discount taken is posted with the rent it came off as 原租金.
    void cartAdjusterDiscountIsBoundByTheRentAndLogsItsBase()
    {
        signIn(1, QStringLiteral("V2"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("林美"));
        exec(QStringLiteral("INSERT INTO %1 (卡號, 會員類別, 國際書碼, 書名, 動作, 租金, 新書, 日期, 限還日期, 限還書箱) VALUES "
                            "('V2', '零租', 'OLD', '舊書', '外租', ?, 0, '2026-03-12 09:00:00', '2026-03-15', '2026-03-15')")
                 .arg(CounterCart::table()),
             {Money::whole(10).toColumn()});
        // The checkout at the end rents this book out, so the shop needs a copy in stock.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES ('OLD', '舊書', 1)"));
        w->Txt[22]->setText(QStringLiteral("1"));
        w->Txt[23]->setText(QStringLiteral("10"));  // as the scan left it
        Frm_user_addday::openFromCounter(w);
        auto *adj = WindowRegistry::find<Frm_user_addday>(QStringLiteral("Frm_user_addday"));
        QVERIFY(adj);
        QCOMPARE(adj->Txtdsc[1]->text(), QStringLiteral("10"));
        // Emptied so that the size checked below counts the refusal alone.
        Msg::history().clear();
        adj->Txtdsc[2]->setText(QStringLiteral("30"));
        adj->Command1_Click();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().last().text, QStringLiteral("折讓金:30 不可大於原租金:10"));
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("10"));
        QCOMPARE(w->Txt[27]->text(), QStringLiteral("100"));
        // A refusal keeps the adjuster open, so the amount can be corrected and tried again, as
        // the next step does.
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_user_addday")));

        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        // 10 less 4 leaves 6, which is 60 % of the rent the adjuster opened on.
        adj->Txtdsc[2]->setText(QStringLiteral("4"));
        adj->Command1_Click();
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("6"));
        QCOMPARE(w->Txt[27]->text(), QStringLiteral("60"));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_addday")));
        QTRY_VERIFY(w->isEnabled());
        w->CMDBut_Click(3);
        const Recordset log = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 原租金, 折數, 折租金 FROM 租書折扣"));
        // If the checkout posted no discount row, the failure prints the last message shown, which
        // is likely to say why.
        QVERIFY2(log.ok() && !log.isEOF(), qPrintable(Msg::history().isEmpty() ? QString() : Msg::history().last().text));
        QCOMPARE(log.money(QStringLiteral("原租金")), Money::whole(10));
        QCOMPARE(log.integer(QStringLiteral("折數")), 60);
        QCOMPARE(log.money(QStringLiteral("折租金")), Money::whole(6));
        Msg::setScript(nullptr);
    }

    // The checkout charges the rent the adjuster confirmed and logs it with
    // the rent the adjuster opened on: the example 30 less 5 (rate 83) is 25,
    // not 30 at 83 %; a member at 90 % (100 shown as 90) less 10 is 80 at 89 %;
    // nothing off 12.5 leaves 12.5.
    void cartAdjusterChargesTheRentItConfirmed_data()
    {
        QTest::addColumn<QString>("lineRent");
        QTest::addColumn<QString>("memberRate");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("newRent");
        // The rate is the new rent over the shown one to the nearest whole percent: 25 / 30 is
        // 83.3 and becomes 83, 80 / 90 is 88.9 and becomes 89.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("logged");  // 原租金, 折數, 折租金 of each row; none for no discount
        QTest::newRow("the example") << "30" << "100" << "30" << "5" << "25" << "83" << QStringList{"30", "83", "25"};
        // The member's rate took 100 to 90, the adjuster 90 to 80: a row each,
        // so the lines less both parts are what was charged.
        QTest::newRow("a 90 % member") << "100" << "90" << "90" << "10" << "80" << "89"
                                       << QStringList{"100", "90", "90", "90", "89", "80"};
        QTest::newRow("nothing off a fraction") << "12.5" << "100" << "12.5" << "0" << "12.5" << "100" << QStringList{};
    }
    void cartAdjusterChargesTheRentItConfirmed()
    {
        QFETCH(QString, lineRent);
        QFETCH(QString, memberRate);
        QFETCH(QString, shown);
        QFETCH(QString, discount);
        QFETCH(QString, newRent);
        QFETCH(QString, rate);
        QFETCH(QStringList, logged);
        signIn(1, QStringLiteral("V2"));
        // The rate goes into both the session and the box on screen, and before the reload below,
        // which prices the cart with it: 100 at 90 % is shown as 90.
        w->Session.Member.ratePct = memberRate;
        w->Txt[27]->setText(memberRate);
        exec(QStringLiteral("INSERT INTO %1 (卡號, 會員類別, 國際書碼, 書名, 動作, 租金, 新書, 日期, 限還日期, 限還書箱) VALUES "
                            "('V2', '零租', 'OLD', '舊書', '外租', ?, 0, '2026-03-12 09:00:00', '2026-03-15', '2026-03-15')")
                 .arg(CounterCart::table()),
             {Money::parse(lineRent)->toColumn()});
        // Both books are in stock, but the cart holds OLD alone, hence the single rental line
        // expected after the checkout.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES ('OLD', '舊書', 1), ('NEW', '新書', 1)"));
        w->ReloadCart();
        QCOMPARE(w->Txt[23]->text(), shown);
        Frm_user_addday::openFromCounter(w);
        auto *adj = WindowRegistry::find<Frm_user_addday>(QStringLiteral("Frm_user_addday"));
        QVERIFY(adj);
        QCOMPARE(adj->Txtdsc[1]->text(), shown);
        Msg::history().clear();
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        adj->Txtdsc[2]->setText(discount);
        adj->Command1_Click();
        QVERIFY(!Msg::history().isEmpty());
        // The confirmation is the first message after the clearing, and it must quote the same
        // rent and rate that then land in the counter's boxes.
        QVERIFY2(Msg::history().first().text.contains(QStringLiteral("現租金:") + newRent + QStringLiteral("\r\n轉後折扣:") +
                                                       rate + QStringLiteral("％")),
                 qPrintable(Msg::history().first().text));
        QCOMPARE(w->Txt[23]->text(), newRent);
        QCOMPARE(w->Txt[27]->text(), rate);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_addday")));
        QTRY_VERIFY(w->isEnabled());
        w->CMDBut_Click(3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'V2'")), qint64(1));
        // Ordered by rid so that the member's own discount comes before the adjuster's, as the
        // expected list has them.
        Recordset log = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 原租金, 折數, 折租金 FROM 租書折扣 ORDER BY rid"));
        QVERIFY(log.ok());
        QStringList rows;
        // Every row adds three texts to one flat list, so two discounts give six entries and no
        // discount gives an empty list.
        for (; !log.isEOF(); log.MoveNext())
            rows << log.money(QStringLiteral("原租金")).text() << QString::number(log.integer(QStringLiteral("折數")))
                 << log.money(QStringLiteral("折租金")).text();
        QCOMPARE(rows, logged);
        Msg::setScript(nullptr);
    }

    // A book scanned after the confirmation re-prices the whole cart by the
    // rate, and the discount row's 原租金 is the cart before the rate again.
    void aBookAfterTheAdjusterIsPricedByTheRate()
    {
        signIn(1, QStringLiteral("V2"));
        // The code, the rent and the scan time are left open, so the same statement adds the first
        // book now and the second after the confirmation.
        const QString insert = QStringLiteral(
            "INSERT INTO %1 (卡號, 會員類別, 國際書碼, 書名, 動作, 租金, 新書, 日期, 限還日期, 限還書箱) VALUES "
            "('V2', '零租', ?, '書', '外租', ?, 0, ?, '2026-03-15', '2026-03-15')").arg(CounterCart::table());
        exec(insert, {QStringLiteral("OLD"), Money::whole(30).toColumn(), QStringLiteral("2026-03-12 09:00:00")});
        w->ReloadCart();
        Frm_user_addday::openFromCounter(w);
        auto *adj = WindowRegistry::find<Frm_user_addday>(QStringLiteral("Frm_user_addday"));
        QVERIFY(adj);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        adj->Txtdsc[2]->setText(QStringLiteral("5"));
        adj->Command1_Click();
        Msg::setScript(nullptr);
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("25"));
        // The base stays the full 30 although 25 is charged; the discount is worked out from it
        // when the cart is priced again.
        QCOMPARE(w->State.RentBeforeDisc, Money::whole(30));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_addday")));
        // Another book: 40 at 83 % is 33.2, the fraction dropped.
        exec(insert, {QStringLiteral("NEW"), Money::whole(10).toColumn(), QStringLiteral("2026-03-12 09:05:00")});
        w->ReloadCart();
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("33"));
        QCOMPARE(w->State.RentBeforeDisc, Money::whole(40));
        // Taken out again: the cart is not the one confirmed, the rate prices it.
        exec(QStringLiteral("DELETE FROM %1 WHERE 國際書碼 = 'NEW'").arg(CounterCart::table()));
        w->ReloadCart();
        // 30 at 83 % is 24.9, cut to 24. The confirmed 25 does not come back, even though the cart
        // holds the same single book as then.
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("24"));
    }

    void chooserPicks_data()
    {
        QTest::addColumn<bool>("byCard");
        QTest::newRow("by card") << true;
        QTest::newRow("by the picked phone") << false;
    }
    void chooserPicks()
    {
        QFETCH(bool, byCard);
        // Without 保密 no pass code can step in between the chooser and the sign-in, whichever
        // member is picked.
        exec(QStringLiteral("UPDATE 客戶資料 SET 保密 = 0"));
        w->Optuser[3]->setChecked(true);
        // Both members' phones end in 1234, so the key alone cannot decide and the chooser opens.
        signIn(7, QStringLiteral("1234"));
        auto *chooser = WindowRegistry::find<Frm_user_rkey>(QStringLiteral("Frm_user_rkey"));
        QVERIFY(chooser);
        QVERIFY(!w->isEnabled());
        QCOMPARE(chooser->LView->topLevelItemCount(), 2);
        // The first listed is picked until another is.
        QCOMPARE(chooser->Txt[4]->text(), chooser->LView->topLevelItem(0)->text(3));
        // Column 3 holds the card and column 2 the phone; the member is found by card because the
        // order of the list is not promised.
        QTreeWidgetItem *lin = chooser->LView->findItems(QStringLiteral("V2"), Qt::MatchExactly, 3).value(0);
        QVERIFY(lin);
        QCOMPARE(lin->text(2), QStringLiteral("0331234"));
        chooser->LView->setCurrentItem(lin);
        // Decides which key the chooser hands back: the card, or the full phone 0331234, which
        // here belongs to V2 alone.
        chooser->Chkvip->setChecked(byCard);
        QTest::keyClick(chooser->LView, Qt::Key_Return);
        QTRY_COMPARE(w->Txt[2]->text(), QStringLiteral("林美"));
        QVERIFY(w->isEnabled());
        // Signing in by card also moves the counter's key choice to the card; by phone the choice
        // stays off it.
        QCOMPARE(w->Optuser[0]->isChecked(), byCard);
        QCOMPARE(w->signedInCard(), QStringLiteral("V2"));
    }

    void toolbarTopUpServesTheSignedInMember()
    {
        signIn(1, QStringLiteral("V2"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("林美"));
        // The prompt opens already filled with the signed-in member's card, so Enter alone is
        // enough to go on.
        w->CnewBut_Click(2);  // 零租續折
        auto *prompt = WindowRegistry::find<Frm_user_input>(QStringLiteral("Frm_user_input"));
        QVERIFY(prompt && prompt->isVisible());
        QCOMPARE(prompt->Txt->text(), QStringLiteral("V2"));
        QCOMPARE(prompt->Cmba->currentText(), QStringLiteral("卡號"));
        QVERIFY(!w->isEnabled());
        QTest::keyClick(prompt->Txt, Qt::Key_Return);
        auto *purchase =
            dynamic_cast<DiscountPurchaseStandIn *>(WindowRegistry::find(QStringLiteral("Frm_user_discadd")));
        QVERIFY(purchase);
        QCOMPARE(purchase->card, QStringLiteral("V2"));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_input")));
        QVERIFY(!w->isEnabled());  // until the purchase window closes
    }

    void topUpForAPurchaseWindowNotBuiltGivesTheCounterBack()
    {
        // The test has a meaning only while no such window is registered; once there is one, it
        // skips itself.
        if (WindowRegistry::has(QStringLiteral("Frm_user_vipadd")))
            QSKIP("the points purchase window is built");
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('P3', '點點', '點數', 0)"));
        w->CnewBut_Click(0);  // 點數續點
        auto *prompt = WindowRegistry::find<Frm_user_input>(QStringLiteral("Frm_user_input"));
        QVERIFY(prompt);
        prompt->Txt->setText(QStringLiteral("P3"));
        prompt->Form_KeyPress(13);
        QCOMPARE(lastMessage(), QStringLiteral("〔點數續點〕此功能尚未提供."));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_input")));
        // No purchase window took the lock over, so the counter must be usable again after the
        // prompt has gone.
        QVERIFY(w->isEnabled());
    }

    void chooserBusyWithTheCounterKeepsItsChoice()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 保密 = 0"));
        // V3 shares V2's whole phone: 1234 now finds three members and 0331234 finds two, so the
        // two searches can be told apart by their number of rows.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 類別) VALUES ('V3', '林三', '0331234', '點數')"));
        w->Optuser[3]->setChecked(true);
        signIn(7, QStringLiteral("1234"));
        auto *chooser = WindowRegistry::find<Frm_user_rkey>(QStringLiteral("Frm_user_rkey"));
        QVERIFY(chooser);
        QCOMPARE(chooser->LView->topLevelItemCount(), 3);
        // The timed-reading prompt finds two members on a phone meanwhile.
        auto *reading = WindowRegistry::window<Frm_user_inputa>(QStringLiteral("Frm_user_inputa"));
        // This prompt needs the same chooser window while the counter is still waiting for its
        // answer.
        reading->show();
        reading->Cmba->setCurrentText(QStringLiteral("電話"));
        reading->Txt->setText(QStringLiteral("0331234"));
        reading->Form_KeyPress(13);
        QCOMPARE(lastMessage(), QStringLiteral("〔會員重複〕視窗使用中,請先完成或取消"));
        QVERIFY(reading->isEnabled());
        // Still the counter's three and not the two of the second search, so the refused request
        // has not replaced the list.
        QCOMPARE(chooser->LView->topLevelItemCount(), 3);
        QTreeWidgetItem *lin = chooser->LView->findItems(QStringLiteral("V2"), Qt::MatchExactly, 3).value(0);
        QVERIFY(lin);
        chooser->LView->setCurrentItem(lin);
        // The answer still goes to the counter that asked first, and signs V2 in there.
        QTest::keyClick(chooser->LView, Qt::Key_Return);
        QTRY_COMPARE(w->Txt[2]->text(), QStringLiteral("林美"));
        QVERIFY(w->isEnabled());
    }

    void chooserCancelledSignsNoOneIn()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 保密 = 0"));
        w->Optuser[3]->setChecked(true);
        signIn(7, QStringLiteral("1234"));
        auto *chooser = WindowRegistry::find<Frm_user_rkey>(QStringLiteral("Frm_user_rkey"));
        QVERIFY(chooser);
        QTest::keyClick(chooser->LView, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_rkey")));
        QVERIFY(w->isEnabled());
        QVERIFY(w->Txt[2]->text().isEmpty());
        // The typed key stays in its box after a cancel, so it can be corrected without typing it
        // again.
        QCOMPARE(w->Txt[7]->text(), QStringLiteral("1234"));
    }
};

// Supplies main() with the Qt application the windows need. The include after it brings in the
// meta-object code for the class declared in this source, without which the program would not
// link.
QTEST_MAIN(TestCounterPrompts)
#include "tstdb_counterprompts.moc"
