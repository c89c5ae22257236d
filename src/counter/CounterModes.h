#pragma once
// The counter's modes: idle, member rent-out (外租), in-shop reading without
// membership (內閱), direct return, book-box return and temporary return.
// Every switch is one call of CMDBut.Click(index), whoever makes it (the mode
// buttons, the hot keys, a scan in idle, the sign-in, the checkout, other
// windows). click() decides the state and what the buttons and captions show;
// the window carries out the effects it returns (clearing the cart and the
// member panel, timers, focus, the checkout, the windows of timed reading).

#include "core/WalkInCard.h"
#include "counter/CounterState.h"

#include <QString>
#include <array>

namespace CounterModes {

enum Index {
    RentOut = 0,       // F1 外租計本
    ReadIn = 1,        // F2 內閱計本 (anonymous reader NOVIPCARD)
    Cancel = 2,        // Shift+Esc
    Confirm = 3,       // Shift+Enter: the checkout
    DirectReturn = 6,  // F3
    BoxReturn = 7,     // F4
    TempReturn = 9,    // F5
    TimedStart = 16,   // 計時開始
    TimedEnd = 17,     // 計時結帳
};
inline constexpr int kButtons = 18;  // CMDBut(0) .. CMDBut(17); 4, 5, 8, 10 .. 15 do not exist

bool exists(int index);
QString caption(int index);

inline const QString kWalkInClass = QStringLiteral("內閱");

// What the modes set on the counter's controls.
struct ModeView {
    std::array<bool, kButtons> enabled{};  // CMDBut
    QString pageCaption = QStringLiteral("租書系統");  // BKTab page 0
    QString label29 = QStringLiteral("已租：");        // above Txt(24)
    QString label30 = QStringLiteral("扣金：");        // above Txt(25)
    QString optbkioCaption = QStringLiteral("會員外租"); // Optbkio(0)
    bool optbkioEnabled = false;
    bool optbkio0Checked = false;
    bool holdEnabled = false;          // Cmdbklog 租書保留
    bool memberBoxesEnabled = true;    // Txt(0) .. Txt(12)
    QString todayBks = QStringLiteral("今租0本");  // Cmdtodaybks
};
// The counter as it opens: idle, the renting and return buttons enabled,
// cancel and confirm not.
ModeView designView();

// What the window does for a click, beyond the state click() sets.
struct ModeEffects {
    enum class Timer { Keep, Start, Stop };
    bool known = false;            // an index the counter has; any other does nothing
    bool clearPanel = false;       // cancel: member panel, keys, totals, pledge list, masks, set-book panel
    bool walkInReader = false;     // 內閱, NOVIPCARD, discount 100, member boxes locked, Txt(36) emptied
    bool clearCart = false;        // ClearCart: grid and the station's cart table
    bool depositEstimateZero = false;  // LabCoB "0"
    bool hideRecommendations = false;  // slidebar1 Tag "0", hidden
    bool hideSetBookPanel = false;     // GroupFrame1
    Timer timer1 = Timer::Keep, timer2 = Timer::Keep;
    bool runCheckout = false;      // Order_BK
    bool loadPledgeList = false;   // Combo1 enabled and filled from 抵押物品
    bool focusScanBox = false;
    QString openWindow;            // timed reading: opened with the counter and the menu disabled
};

// CMDBut.Click(index): the state of the counter (ScanMode, the rental kind and
// mode flags, ...) and the view.
// The in-shop reading asks its return-at-once question here.
ModeEffects click(int index, CounterState &s, ModeView &view);

// After the checkout ran (posted or not): the page caption of a confirm.
void afterConfirm(ModeView &view);

// The take-out or in-shop choice of a member rental (Optbkio(0) / (1));
// nothing unless a member rental is under way. Applies to later scans.
void chooseLineKind(int optionIndex, CounterState &s);

// The return-at-once question of in-shop reading (walk-in, or a member's
// in-shop line): Yes returns at once, No not, Cancel returns at once and the
// question is not asked again until logout.
void askReturnAtOnce(CounterState &s, bool memberReadIn);

}  // namespace CounterModes
