/*
 * Turns a button index into changes of the counter state and the view, made in place, plus a set
 * of effects that is only returned. Renting and returning shut each other out: entering either
 * disables the buttons of both, and within this code only Cancel enables them again. The view is
 * changed field by field, so whatever a case does not mention carries over from the mode before.
 * Confirm is split in two, since the checkout has to run between click() and afterConfirm().
 */
#include "counter/CounterModes.h"

#include "core/Msg.h"

namespace CounterModes {

namespace {
using Timer = ModeEffects::Timer;

// The two pairs are always opposites: with on false, both renting buttons go off and Cancel and
// Confirm come on together.
void enableRenting(ModeView &v, bool on)
{
    v.enabled[RentOut] = v.enabled[ReadIn] = on;
    v.enabled[Cancel] = v.enabled[Confirm] = !on;
}

void enableReturns(ModeView &v, bool on)
{
    v.enabled[DirectReturn] = v.enabled[BoxReturn] = v.enabled[TempReturn] = on;
}
}  // namespace

// Must list the same indexes as the switch in click(), which reports this result as known.
bool exists(int index)
{
    switch (index) {
    case RentOut: case ReadIn: case Cancel: case Confirm: case DirectReturn: case BoxReturn: case TempReturn:
    case TimedStart: case TimedEnd:
        return true;
    default:
        return false;
    }
}

QString caption(int index)
{
    switch (index) {
    case RentOut: return QStringLiteral("F1外租計本");
    case ReadIn: return QStringLiteral("F2內閱計本");
    case Cancel: return QStringLiteral("S+Esc取消");
    case Confirm: return QStringLiteral("S+Enter租書");
    case DirectReturn: return QStringLiteral("F3直接還書");
    case BoxReturn: return QStringLiteral("F4書箱還書");
    case TempReturn: return QStringLiteral("F5臨時退書");
    case TimedStart: return QStringLiteral("計時開始");
    case TimedEnd: return QStringLiteral("計時結帳");
    default: return {};
    }
}

ModeView designView()
{
    ModeView v;
    enableRenting(v, true);
    enableReturns(v, true);
    // click() never touches these two, so timed reading stays available in whatever mode the
    // counter is.
    v.enabled[TimedStart] = v.enabled[TimedEnd] = true;
    return v;
}

// In both flags -1 means yes and 0 means no. The answer is set to 0 before the question opens, so
// No needs no branch of its own. After Cancel both flags are -1, and the next call takes the early
// return and answers yes without a dialog.
void askReturnAtOnce(CounterState &s, bool memberReadIn)
{
    if (s.ReadInAskOff == -1) {
        s.ReadInReturnNow = -1;
        return;
    }
    s.ReadInReturnNow = 0;
    const QString who = memberReadIn ? QStringLiteral("會員{內閱}") : QStringLiteral("{內閱}");
    const int answer = Msg::show(who + QStringLiteral("確定租書後,是否直接作{還書}動作?\n{取消}=不再詢問,內定直接(還書)"),
                                 Msg::Question, who + QStringLiteral("-直接還書"), Msg::YesNoCancel);
    if (answer == Msg::AnsYes) {
        s.ReadInReturnNow = -1;
    } else if (answer == Msg::AnsCancel) {
        s.ReadInReturnNow = -1;
        s.ReadInAskOff = -1;
    }
}

void chooseLineKind(int optionIndex, CounterState &s)
{
    // RentKind is 1 after RentOut, 2 after ReadIn and 0 after Cancel, so a walk-in's line cannot
    // be switched here.
    if (s.Modes.RentKind != 1)
        return;
    if (optionIndex == 0)
        s.ReadInReturnNow = 0;
    else if (optionIndex == 1)
        askReturnAtOnce(s, true);
}

void afterConfirm(ModeView &view)
{
    view.pageCaption = QStringLiteral("★S+Enter 租書");
    view.todayBks = QStringLiteral("今租0本");
}

ModeEffects click(int index, CounterState &s, ModeView &v)
{
    ModeEffects e;
    // For an index the counter lacks, known is false and the default branch leaves state and view
    // untouched.
    e.known = exists(index);
    switch (index) {
    case RentOut:
        v.optbkioCaption = QStringLiteral("會員外租");
        v.optbkio0Checked = true;
        v.optbkioEnabled = true;
        s.Modes.only(&CounterModeFlags::ModeRentOut);
        s.ScanMode = 1;
        e.timer1 = Timer::Start;
        enableRenting(v, false);
        s.Modes.RentKind = 1;
        e.clearCart = true;
        enableReturns(v, false);
        v.label29 = QStringLiteral("已租：");
        // A member rental starts as take-out, so an answer left from an earlier in-shop reading
        // does not carry over. chooseLineKind() can raise it again.
        s.ReadInReturnNow = 0;
        v.holdEnabled = true;
        e.depositEstimateZero = true;
        v.pageCaption = QStringLiteral("★F1 外租計本");
        v.todayBks = QStringLiteral("今租0本");
        s.VoucherScanned = 0;
        s.clearCartAnswers();
        break;

    case ReadIn:
        v.optbkioCaption = QStringLiteral("店內閱");
        v.optbkio0Checked = true;
        v.optbkioEnabled = false;
        // Only Cancel unlocks these boxes again.
        v.memberBoxesEnabled = false;
        e.walkInReader = true;
        s.Modes.only(&CounterModeFlags::ModeReadIn);
        s.ScanMode = 1;
        e.timer1 = Timer::Stop;
        enableRenting(v, false);
        s.Modes.RentKind = 2;
        e.clearCart = true;
        e.timer2 = Timer::Start;
        enableReturns(v, false);
        v.label29 = QStringLiteral("已租：");
        // The question is answered before click() returns, so the effects noted above, such as
        // clearing the cart, have not been carried out while it is open.
        askReturnAtOnce(s, false);
        v.holdEnabled = false;
        e.depositEstimateZero = true;
        e.focusScanBox = true;
        v.pageCaption = QStringLiteral("★F2 內閱計本");
        v.todayBks = QStringLiteral("今租0本");
        s.VoucherScanned = 0;
        s.clearCartAnswers();
        break;

    case Cancel:
        // The mode flags stay: after a cancel by button they still name the
        // last mode; only the hot key Shift+Esc clears them.
        v.optbkioCaption = QStringLiteral("會員外租");
        v.optbkio0Checked = false;
        v.optbkioEnabled = false;
        v.memberBoxesEnabled = true;
        e.hideRecommendations = true;
        s.ScanMode = 0;
        e.timer1 = Timer::Stop;
        enableRenting(v, true);
        e.clearPanel = true;
        s.Modes.RentKind = 0;
        e.timer2 = Timer::Stop;
        e.clearCart = true;
        enableReturns(v, true);
        v.holdEnabled = false;
        e.depositEstimateZero = true;
        v.pageCaption = QStringLiteral("★S+Esc 取消");
        v.todayBks = QStringLiteral("今租0本");
        e.hideSetBookPanel = true;
        s.clearMemberFields();
        s.VoucherScanned = 0;
        s.clearCartAnswers();
        break;

    // State and view stay as they are, so the mode is still in place when the window runs the
    // checkout.
    case Confirm:
        e.hideRecommendations = true;
        e.runCheckout = true;
        e.hideSetBookPanel = true;
        break;

    // The three return modes share one path and differ only in mode flag, ScanMode (2, 3 or 4) and
    // wording. F4, for example, gives ScanMode 3 and the label for a deduction, while F5 gives 4
    // and the label for a refund.
    case DirectReturn:
    case BoxReturn:
    case TempReturn: {
        const bool temporary = index == TempReturn;
        s.Modes.only(index == DirectReturn ? &CounterModeFlags::ModeReturn
                     : index == BoxReturn  ? &CounterModeFlags::ModeBoxReturn
                                           : &CounterModeFlags::ModeTempReturn);
        v.label30 = temporary ? QStringLiteral("退金：") : QStringLiteral("扣金：");
        s.ScanMode = index == DirectReturn ? 2 : index == BoxReturn ? 3 : 4;
        // Set by hand because enableRenting(v, false) would switch on Confirm as well, and a
        // return has no checkout to confirm.
        v.enabled[RentOut] = v.enabled[ReadIn] = false;
        enableReturns(v, false);
        v.enabled[Cancel] = true;
        e.timer2 = Timer::Start;
        e.loadPledgeList = true;
        v.label29 = temporary ? QStringLiteral("已退：") : QStringLiteral("已還：");
        v.holdEnabled = false;
        e.depositEstimateZero = true;
        e.focusScanBox = true;
        v.pageCaption = index == DirectReturn ? QStringLiteral("★F3 直接還書")
                        : index == BoxReturn  ? QStringLiteral("★F4 書箱還書")
                                              : QStringLiteral("★F5 臨時退書");
        break;
    }

    // Timed reading only names a window to open; the mode and the cart are not changed.
    case TimedStart:
        e.openWindow = QStringLiteral("Frm_user_hour");
        break;
    case TimedEnd:
        e.openWindow = QStringLiteral("Frm_user_hourend");
        break;

    default:
        break;
    }
    return e;
}

}  // namespace CounterModes
