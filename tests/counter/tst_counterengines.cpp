// The counter's decisions without a screen: the modes, where a scan goes, the
// deposit estimate and its percentage, the warning colours, the receipt
// lines and the status figures of a checkout.
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Checkout.h"
#include "counter/CounterCart.h"
#include "counter/CounterModes.h"
#include "counter/PanelAlerts.h"
#include "core/BookCode.h"
#include "counter/ScanDispatch.h"

#include <QtTest>

using namespace CounterModes;

namespace {
// Checks the counter's decisions by calling the engines directly and reading what they return. A
// click on a mode button changes a CounterState and a ModeView and returns ModeEffects, the work
// left to the caller, such as clearing the cart or running the checkout. The later tests cover
// where a scanned code is routed, the deposit percentage and estimate, warning colours, receipt
// lines and checkout figures. Records, the message script and the message history are shared
// between tests, so init resets them before each run.
QString enabledButtons(const ModeView &v)
{
    QStringList on;
    for (int i = 0; i < kButtons; ++i)
        if (exists(i) && v.enabled[size_t(i)])
            on << QString::number(i);
    return on.join(QLatin1Char(','));
}

// Writes the five mode flags at fixed positions, with a dash for one that is off, so that a single
// comparison also catches a flag set by mistake.
QString flags(const CounterState &s)
{
    const CounterModeFlags &m = s.Modes;
    return QStringLiteral("%1%2%3%4%5")
        .arg(m.ModeRentOut ? 'R' : '-')
        .arg(m.ModeReadIn ? 'I' : '-')
        .arg(m.ModeReturn ? 'D' : '-')
        .arg(m.ModeBoxReturn ? 'B' : '-')
        .arg(m.ModeTempReturn ? 'T' : '-');
}
}  // namespace

class TestCounterEngines : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row. Without it, a
    // scripted answer or an old message would carry over, and the tests that count the history
    // would fail.
    void init()
    {
        resetRecords();
        Msg::setScript(nullptr);
        Msg::history().clear();
    }

    // ---- modes: each index from idle ----

    void modeFromIdle_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("scanMode");
        QTest::addColumn<int>("rentKind");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("clearsCart");
        // Rent-out and in-shop reading share ScanMode 1 and are told apart by RentKind. The
        // buttons that start a mode are disabled while one runs; cancel (2) becomes available
        // instead.
        QTest::newRow("F1 rent-out") << 0 << 1 << 1 << "2,3,16,17" << "★F1 外租計本" << "R----" << true;
        QTest::newRow("F2 in-shop") << 1 << 1 << 2 << "2,3,16,17" << "★F2 內閱計本" << "-I---" << true;
        // The return modes leave the cart alone, unlike the two rental modes and cancel.
        QTest::newRow("F3 direct return") << 6 << 2 << 0 << "2,16,17" << "★F3 直接還書" << "--D--" << false;
        QTest::newRow("F4 book-box return") << 7 << 3 << 0 << "2,16,17" << "★F4 書箱還書" << "---B-" << false;
        QTest::newRow("F5 temporary return") << 9 << 4 << 0 << "2,16,17" << "★F5 臨時退書" << "----T" << false;
        // From idle, cancel is not among the enabled buttons, but a click on it is still handled:
        // it clears the cart and changes the caption while the idle buttons stay as they are.
        QTest::newRow("cancel") << 2 << 0 << 0 << "0,1,6,7,9,16,17" << "★S+Esc 取消" << "-----" << true;
        // 8 lies inside the range but has no button, while -1 and 18 test both ends. Such a click
        // must leave state and view untouched.
        QTest::newRow("8 does nothing") << 8 << 0 << 0 << "0,1,6,7,9,16,17" << "租書系統" << "-----" << false;
        QTest::newRow("-1 does nothing") << -1 << 0 << 0 << "0,1,6,7,9,16,17" << "租書系統" << "-----" << false;
        QTest::newRow("18 does nothing") << 18 << 0 << 0 << "0,1,6,7,9,16,17" << "租書系統" << "-----" << false;
    }
    void modeFromIdle()
    {
        QFETCH(int, index);
        CounterState s;
        ModeView v = designView();
        const ModeEffects e = click(index, s, v);
        QTEST(s.ScanMode, "scanMode");
        QTEST(s.Modes.RentKind, "rentKind");
        QTEST(enabledButtons(v), "enabled");
        QTEST(v.pageCaption, "caption");
        QTEST(flags(s), "flags");
        QTEST(e.clearCart, "clearsCart");
        // known tells an ignored index from a real button, even where neither changes the mode.
        QCOMPARE(e.known, exists(index));
    }

    void returnModesLoadPledgesAndLabels()
    {
        // State and view are made anew for each index, so a label set by one mode cannot make the
        // next one pass.
        for (int index : {6, 7, 9}) {
            CounterState s;
            ModeView v = designView();
            const ModeEffects e = click(index, s, v);
            QVERIFY(e.loadPledgeList);
            // Only the temporary return, 9, has its own wording; direct and book-box returns share
            // theirs.
            QCOMPARE(v.label29, index == 9 ? QStringLiteral("已退：") : QStringLiteral("已還："));
            QCOMPARE(v.label30, index == 9 ? QStringLiteral("退金：") : QStringLiteral("扣金："));
        }
    }

    void cancelKeepsModeFlagsAndReturnAnswers()
    {
        CounterState s;
        ModeView v = designView();
        (void)click(RentOut, s, v);
        // The fields are set by hand after the mode has started, so the checks below show what
        // cancel itself does to them.
        s.ReadInAskOff = -1;
        s.ReadInReturnNow = -1;
        s.RepeatWarn = QStringLiteral("Y");
        s.FreeBksLeft = 3;
        const ModeEffects e = click(Cancel, s, v);
        QVERIFY(e.clearPanel);
        // ModeRentOut stays on after cancel although RentKind is back to 0, so the flag alone does
        // not show that a rental is running.
        QCOMPARE(flags(s), QStringLiteral("R----"));
        // The two in-shop answers outlive a cancel, so a choice not to be asked again holds for
        // the next reading. The repeat warning and the free books are reset.
        QCOMPARE(s.ReadInAskOff, -1);
        QCOMPARE(s.ReadInReturnNow, -1);
        QCOMPARE(s.RepeatWarn, QStringLiteral("N"));
        QCOMPARE(s.FreeBksLeft, 0);
        QCOMPARE(s.Modes.RentKind, 0);
    }

    void confirmRunsTheCheckoutAndLeavesTheMode()
    {
        CounterState s;
        ModeView v = designView();
        (void)click(RentOut, s, v);
        const ModeEffects e = click(Confirm, s, v);
        // click only asks for the checkout. The cart is not cleared and ScanMode stays 1, so the
        // caller still has the rental at hand while it runs.
        QVERIFY(e.runCheckout);
        QVERIFY(!e.clearCart);
        QCOMPARE(s.ScanMode, 1);
        // The closing caption is set by this separate call, which the caller makes after the
        // confirm click.
        afterConfirm(v);
        QCOMPARE(v.pageCaption, QStringLiteral("★S+Enter 租書"));
    }

    void timedReadingOpensItsWindows()
    {
        CounterState s;
        ModeView v = designView();
        // The engine only names the window to open and leaves opening it to the caller; the scan
        // mode stays idle.
        QCOMPARE(click(TimedStart, s, v).openWindow, QStringLiteral("Frm_user_hour"));
        QCOMPARE(click(TimedEnd, s, v).openWindow, QStringLiteral("Frm_user_hourend"));
        QCOMPARE(s.ScanMode, 0);
    }

    // The in-shop question: Yes, No, and Cancel (never asked again).
    void inShopReturnAtOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("returnNow");
        QTest::addColumn<int>("askOff");
        // -1 stands for true in both fields. Yes and Cancel both return the book at once; they
        // differ only in askOff, which Cancel turns on.
        QTest::newRow("yes") << int(Msg::AnsYes) << -1 << 0;
        QTest::newRow("no") << int(Msg::AnsNo) << 0 << 0;
        QTest::newRow("cancel") << int(Msg::AnsCancel) << -1 << -1;
    }
    void inShopReturnAtOnce()
    {
        QFETCH(int, answer);
        // The script answers the question in place of a user. The answer is captured by value, so
        // the script does not depend on this function's local variable.
        Msg::setScript([answer](const Msg::Shown &) { return answer; });
        CounterState s;
        ModeView v = designView();
        (void)click(ReadIn, s, v);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().last().title, QStringLiteral("{內閱}-直接還書"));
        QCOMPARE(Msg::history().last().text,
                 QStringLiteral("{內閱}確定租書後,是否直接作{還書}動作?\n{取消}=不再詢問,內定直接(還書)"));
        QTEST(s.ReadInReturnNow, "returnNow");
        QTEST(s.ReadInAskOff, "askOff");
        // The second in-shop reading asks again unless Cancel was answered.
        (void)click(Cancel, s, v);
        (void)click(ReadIn, s, v);
        // The count covers both readings: 1 if Cancel silenced the second question, otherwise 2.
        QCOMPARE(Msg::history().size(), s.ReadInAskOff == -1 ? 1 : 2);
    }

    void memberLineKindOnlyInAMemberRental()
    {
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        CounterState s;
        // Outside a rental the call must return without asking, although the script stands ready
        // to answer Yes.
        chooseLineKind(1, s);  // idle: nothing
        QVERIFY(Msg::history().isEmpty());
        ModeView v = designView();
        (void)click(RentOut, s, v);
        chooseLineKind(1, s);
        QCOMPARE(Msg::history().last().title, QStringLiteral("會員{內閱}-直接還書"));
        QCOMPARE(s.ReadInReturnNow, -1);
        // Choosing kind 0 takes the earlier Yes back: ReadInReturnNow goes from -1 to 0.
        chooseLineKind(0, s);
        QCOMPARE(s.ReadInReturnNow, 0);
    }

    // ---- scan dispatch ----

    void dispatch_data()
    {
        QTest::addColumn<int>("scanMode");
        QTest::addColumn<int>("cardLength");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("pickedReady");
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("enterReturn");
        using R = ScanDispatch::Route;
        // An idle counter takes a scan as a return and also asks to enter direct return. In mode 2
        // the route is the same, but there is no mode left to enter.
        QTest::newRow("idle: direct return") << 0 << 0 << "B1" << 0 << int(R::Return) << true;
        QTest::newRow("renting: cart") << 1 << 8 << "B1" << 0 << int(R::Cart) << false;
        QTest::newRow("direct return") << 2 << 0 << "B1" << 0 << int(R::Return) << false;
        QTest::newRow("book-box return") << 3 << 0 << "B1" << 0 << int(R::Return) << false;
        QTest::newRow("temporary return") << 4 << 0 << "B1" << 0 << int(R::TempReturn) << false;
        QTest::newRow("card of 20 passes") << 1 << 20 << "B1" << 0 << int(R::Cart) << false;
        QTest::newRow("card of 21 refused") << 1 << 21 << "B1" << 0 << int(R::CardTooLong) << false;
        // The card's length is tested before the code, otherwise the empty code would end in
        // Nothing.
        QTest::newRow("21 refused even empty") << 0 << 21 << "" << 0 << int(R::CardTooLong) << false;
        QTest::newRow("empty box") << 1 << 8 << "" << 0 << int(R::Nothing) << false;
        QTest::newRow("empty box idle") << 0 << 0 << "" << 0 << int(R::Nothing) << false;
        // A scan that would go to the cart is dropped while picked books are being fed in.
        QTest::newRow("feeder running") << 1 << 8 << "B1" << -1 << int(R::Nothing) << false;
        // The text is built from kWidth, so the boundary rows follow the constant if it changes.
        const QString widest = QString(BookCode::kWidth, QLatin1Char('7'));
        QTest::newRow("a code as wide as a book code") << 1 << 8 << widest << 0 << int(R::Cart) << false;
        QTest::newRow("one character wider: refused") << 1 << 8 << widest + QLatin1Char('8') << 0 << int(R::CodeTooLong) << false;
        QTest::newRow("wider, at an idle counter") << 0 << 0 << widest + QLatin1Char('8') << 0 << int(R::CodeTooLong) << false;
        QTest::newRow("wider, in direct return") << 2 << 0 << widest + QLatin1Char('8') << 0 << int(R::CodeTooLong) << false;
        QTest::newRow("wider, in temporary return") << 4 << 0 << widest + QLatin1Char('8') << 0 << int(R::CodeTooLong) << false;
        // The text is two characters over the width, yet it passes: blanks at the ends are removed
        // before the length is measured.
        QTest::newRow("blanks around a code of the width") << 1 << 8 << QStringLiteral(" ") + widest + QStringLiteral(" ") << 0 << int(R::Cart) << false;
    }
    void dispatch()
    {
        QFETCH(int, scanMode);
        QFETCH(int, cardLength);
        QFETCH(QString, code);
        QFETCH(int, pickedReady);
        // The card is made of as many 9s as the row says, since only its length matters here. Any
        // nonzero pickedReady, such as -1, counts as true.
        const ScanDispatch::Decision d =
            ScanDispatch::decide(scanMode, QString(cardLength, QLatin1Char('9')), code, pickedReady != 0);
        QTEST(int(d.route), "route");
        QTEST(d.enterDirectReturn, "enterReturn");
    }

    // ---- the deposit estimate ----

    void depositPercentage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("pct");
        QTest::addColumn<QString>("message");
        using A = CounterCart::PctAnswer;
        // The stored percentage is rounded to a whole number, but the message repeats the text as
        // typed.
        QTest::newRow("87.6 is 88") << "87.6" << int(A::Set) << qint64(88) << "現在預算押金折數設定為:87.6";
        QTest::newRow("0 accepted") << "0" << int(A::Set) << qint64(0) << "現在預算押金折數設定為:0";
        // Both ends of the range, 0 and 1000, are accepted.
        QTest::newRow("1000 accepted") << "1000" << int(A::Set) << qint64(1000) << "現在預算押金折數設定為:1000";
        // pct is 0 for a refused or blank entry as well as for a typed 0, so kind has to be looked
        // at before pct is used.
        QTest::newRow("abc") << "abc" << int(A::NotNumber) << qint64(0) << "折數必須是數值!";
        QTest::newRow("1001") << "1001" << int(A::OutOfRange) << qint64(0) << "折數必須界於 0 ~ 1000";
        QTest::newRow("-1") << "-1" << int(A::OutOfRange) << qint64(0) << "折數必須界於 0 ~ 1000";
        QTest::newRow("blank changes nothing") << "  " << int(A::Unchanged) << qint64(0) << "";
    }
    void depositPercentage()
    {
        QFETCH(QString, typed);
        const CounterCart::PctAnswer a = CounterCart::readDepositPct(typed);
        QTEST(int(a.kind), "kind");
        QTEST(a.pct, "pct");
        QTEST(a.message, "message");
    }

    void depositEstimateIsWholeAndWide()
    {
        // The estimate is the amount × percentage / 100, rounded to whole units: 150 × 100 / 100 =
        // 150.
        QCOMPARE(CounterCart::depositEstimate(Money::whole(150), 100), qint64(150));
        QCOMPARE(CounterCart::depositEstimate(Money::fromHundredths(12345), 88), qint64(109));  // 108.636
        QCOMPARE(CounterCart::depositEstimate(Money::whole(30000), 200), qint64(60000));        // past 32767
        QCOMPARE(CounterCart::depositEstimate(Money::whole(500), 0), qint64(0));
    }

    // ---- warning colours ----

    void alertColours_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("tick3");
        QTest::addColumn<uint>("tick4");
        using namespace PanelAlerts;
        QTest::newRow("debt 0") << 16 << "0" << kWhite << kWhite;
        // Tick 3 and tick 4 expect different colours, so a box that warns changes colour between
        // them, while a quiet box is white at both.
        QTest::newRow("debt 5") << 16 << "5" << kYellow << kBlue;
        QTest::newRow("points 0") << 19 << "0" << kWhite << kWhite;
        // The points box warns below 0, the debt box above 0; both stay white at exactly 0.
        QTest::newRow("points -1") << 19 << "-1" << kYellow << kBlue;
        QTest::newRow("no remarks") << 12 << "" << kWhite << kWhite;
        QTest::newRow("remarks") << 12 << "x" << kYellow << kPink;
        QTest::newRow("deposit typed") << 28 << "200" << kYellow << kBlue;
        // The deposit box needs a number to warn, whereas any text such as "x" is enough for the
        // remarks.
        QTest::newRow("deposit text") << 28 << "abc" << kWhite << kWhite;
    }
    void alertColours()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QTEST(uint(PanelAlerts::colour(box, text, 3)), "tick3");
        QTEST(uint(PanelAlerts::colour(box, text, 4)), "tick4");
    }
    // ---- the checkout's receipt lines and status figures ----

    void receiptCardMask_data()
    {
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0 << "Q8806427";
        QTest::newRow("negative") << -2 << "Q8806427";
        // The count hides characters from the front: 4 of the 8 leaves 6427 readable.
        QTest::newRow("four") << 4 << "****6427";
        QTest::newRow("all but one") << 7 << "*******7";
        // Masking applies to counts from 1 to 7 on this card of 8; outside that range the number
        // is printed whole.
        QTest::newRow("as long as the card") << 8 << "Q8806427";
        QTest::newRow("longer") << 12 << "Q8806427";
    }
    void receiptCardMask()
    {
        QFETCH(int, hidden);
        QTEST(Checkout::maskedCard(QStringLiteral("Q8806427"), hidden), "shown");
    }

    // A book line is split only when wrapping is on and it passes 30 characters.
    void receiptBookLine_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("points");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QStringList>("lines");
        const QString due = QStringLiteral(" 限還:2026-03-13");
        // "書名 1集 -- 10元" is 12 characters; the due date adds 14.
        QTest::newRow("26, wrapping") << "書名" << false << true << QStringList{QStringLiteral("書名 1集 -- 10元") + due};
        // The title adds 4 characters to the 26 above, and exactly 30 still fits on one line.
        QTest::newRow("30, wrapping") << "書名ABCD" << false << true << QStringList{QStringLiteral("書名ABCD 1集 -- 10元") + due};
        // At 31 the due date moves to a line of its own and loses its leading blank. The points
        // flag changes only the unit, from 元 to 點.
        QTest::newRow("31, wrapping") << "書名ABCDE" << true << true
                                      << QStringList{QStringLiteral("書名ABCDE 1集 -- 10點"), QStringLiteral("限還:2026-03-13")};
        QTest::newRow("31, not wrapping") << "書名ABCDE" << false << false
                                          << QStringList{QStringLiteral("書名ABCDE 1集 -- 10元") + due};
        // The blanks around the title are not printed.
        QTest::newRow("blanks around the title") << "  書名 " << false << true
                                                 << QStringList{QStringLiteral("書名 1集 -- 10元") + due};
    }
    void receiptBookLine()
    {
        QFETCH(QString, title);
        QFETCH(bool, points);
        QFETCH(bool, wrap);
        QTEST(Checkout::bookLines(title, Money::whole(1), Money::whole(10), points, QDate(2026, 3, 13), wrap), "lines");
    }

    void statusFiguresKeepPointsApartFromMoney()
    {
        Checkout::Sale p;
        p.member.cls = MemberClass::Points;
        p.member.card = QStringLiteral("P1");
        p.books = 2;
        p.rent = Money::whole(30);
        p.depositTyped = Money::whole(100);
        p.member.debt = Money::whole(20);
        p.spendDiscount = Money::whole(5);
        Checkout::StatusFigures f = Checkout::statusFigures(p);
        // 100 deposit + 20 debt = 120. The 30 is counted in points and must not be added to money.
        // The 5 is shown on its own line and is not subtracted.
        QCOMPARE(f.due, QStringLiteral("120"));
        QCOMPARE(f.Labbks[1], QStringLiteral("應扣點數：30"));
        QCOMPARE(f.Labbks[4], QStringLiteral("應收金額：120"));
        QCOMPARE(f.Labbks[8], QStringLiteral("租滿折點：5"));
        QCOMPARE(f.Labbks[0], QStringLiteral("本次書數：2"));
        QCOMPARE(f.Labbks[7], QStringLiteral("租欠金額：20"));
        // A zero-rent member's rent is money and is due with the rest.
        p.member.cls = MemberClass::ZeroRent;
        f = Checkout::statusFigures(p);
        // Now the rent is money too: 30 + 100 + 20 = 150. The 5 still stays out of the sum.
        QCOMPARE(f.due, QStringLiteral("150"));
        QCOMPARE(f.Labbks[1], QStringLiteral("本次租金：30"));
        QCOMPARE(f.Labbks[8], QStringLiteral("租滿折金：5"));
        p.rent = Money();
        // With a rent of 0 the line takes a third wording, different from both the points and the
        // money one.
        QCOMPARE(Checkout::statusFigures(p).Labbks[1], QStringLiteral("本次金點：0"));
    }
};

// This main sets up a QCoreApplication, so no display is needed. The moc file is included below it
// because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestCounterEngines)
#include "tst_counterengines.moc"
