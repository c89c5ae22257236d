#pragma once
// The counter's rental kind and the mode flags its buttons and hot keys share.
// The counter's session owns one (CounterState::Modes); the hot-key dispatcher
// reaches it through HotKeyCounter. Flags hold -1 and 0.

struct CounterModeFlags {
    int RentKind = 0;  // 0 none, 1 外租, 2 內閱
    int ModeRentOut = 0, ModeReadIn = 0, ModeReturn = 0, ModeBoxReturn = 0, ModeTempReturn = 0;
    int HotConfirm = 0, HotCancel = 0;

    // One mode key pressed: that flag alone is set.
    void only(int CounterModeFlags::*flag)
    {
        ModeRentOut = ModeReadIn = ModeReturn = ModeBoxReturn = ModeTempReturn = 0;
        this->*flag = -1;
    }
};
