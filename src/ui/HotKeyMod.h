#pragma once
// The counter's hot keys: thirteen keys under fixed ids that act on the
// rental counter from anywhere in the program while it has the keyboard (an
// application-wide key filter; other programs keep their keys). The
// dispatcher turns an id into counter mode changes through HotKeyCounter,
// which the counter window implements.
//
//   id  key          action
//   0   F1           cancel, then rent-out            (CMDBut 2, 0)
//   1   F2           cancel, then in-shop reading     (2, 1)
//   2   Shift+Enter  confirm when a rental is ready, otherwise after the next hot key
//   3   Shift+Esc    cancel every active mode, clear the waiting line
//   4   F3           cancel, then direct return       (2, 6)
//   5   F4           cancel, then book-box return     (2, 7)
//   6   F5           cancel, then temporary return    (2, 9)
//   7   F9  deposit box   8 F10 card box   9 F11 scan box (input method off)
//   10  F8  pledge list (when it has items)   11 F6 booth page
//   12  Home         the day member desk, also while the counter is disabled

#include "core/CounterModeFlags.h"

#include <QString>
#include <Qt>
#include <array>

class QWidget;

// What the dispatcher needs of the counter window Frm_user_bk.
class HotKeyCounter {
public:
    virtual ~HotKeyCounter() = default;
    virtual bool counterEnabled() const = 0;     // the window's Enabled
    virtual void showPage(int page) = 0;         // BKTab page
    virtual void clickMode(int index) = 0;       // CMDBut.Click(index), enabled or not
    virtual QString memberClassText() const = 0; // Txt(0)
    virtual QString cardText() const = 0;        // Txt(1)
    virtual bool feederRunning() const = 0;      // Timer2
    virtual void focusDepositBox() = 0;          // Txt(28)
    virtual void focusCardBox() = 0;             // Txt(1)
    virtual void focusScanBox() = 0;             // TxtBar, with its input method off
    virtual int pledgeCount() const = 0;         // items of Combo1
    virtual void focusPledgeList() = 0;          // Combo1
    virtual CounterModeFlags &modeFlags() = 0;   // the counter session's mode flags
    virtual void clearWaitingScans() {}          // Shift+Esc: the codes waiting for the next customer go
};

namespace HotKeyMod {

inline constexpr int kHotKeys = 13;
inline constexpr int kHomeId = 12;

struct HotKey {
    int id;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const std::array<HotKey, kHotKeys> &hotKeys();
// The id of a key press, -1 when it is none of the thirteen (Enter and the
// keypad's Enter are the same key; the keypad flag is not a modifier here).
int hotKeyId(int key, Qt::KeyboardModifiers modifiers);

// Installs the keys for this counter (its load); each id's success, for
// Frm_user_bk.HotKeyOk. The keys go when the counter window goes.
std::array<bool, kHotKeys> RegisterHotKeys(QWidget *counterWindow, HotKeyCounter *counter);
void UnregisterHotKeys();
bool registered();
// While the main window is minimised the keys rest.
void setSuspended(bool suspended);
bool suspended();

// The dispatcher: what hot key id does at the counter. A counter key pressed
// in another window of the program (the menu strip, the window a closed one
// gave the keyboard back to) brings the counter to the front first, and the
// keys typed before the window system has made it the active window go on to
// the box the key put the cursor in, so a card or a scan typed right behind
// F10 or F11 lands there.
void Dispatch(int id);
// The same against a given counter (tests).
void Dispatch(int id, HotKeyCounter *counter);

}  // namespace HotKeyMod
