#include "ui/HotKeyMod.h"

#include "core/Msg.h"
#include "core/WalkInCard.h"
#include "ui/TextBoxGuard.h"
#include "ui/TypeAhead.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextEdit>
#include <QWidget>

#include <optional>

namespace HotKeyMod {

namespace {
const QString kDesk = QStringLiteral("Frm_user_viptemp");

// Sees every key event of the program before the widget it is meant for.
class KeyFilter : public QObject {
public:
    explicit KeyFilter(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

struct State {
    QPointer<QWidget> window;
    HotKeyCounter *counter = nullptr;
    QPointer<KeyFilter> filter;
    bool suspended = false;
    // The counter was asked to the front by a counter key: until it is the
    // active window (or the time runs out), keys reaching another window of
    // the program are the counter's.
    QElapsedTimer forwarding;
};
// Long enough for any window manager to hand over the focus; a key typed
// after it goes where the window system sends it.
constexpr qint64 kForwardMs = 1500;
State &state()
{
    static State s;
    return s;
}

// A box Home moves the cursor in: a date box (a date editor, or a text box
// whose caption names a date, as 新增書籍's 建檔日期) and a multi-line text.
bool usesHome(QObject *watched)
{
    // A key from the window system reaches the window (QWindow) first, then
    // the box with the focus: the box decides either way.
    QObject *start = watched && watched->isWidgetType() ? watched : QApplication::focusWidget();
    for (QObject *o = start; o && o->isWidgetType(); o = o->parent()) {
        if (qobject_cast<QAbstractSpinBox *>(o) || qobject_cast<QTextEdit *>(o) || qobject_cast<QPlainTextEdit *>(o))
            return true;
        if (auto *box = qobject_cast<QLineEdit *>(o); box && !box->isReadOnly() && box->isEnabled()
                                                         && TextBoxGuard::captionOf(box).contains(QStringLiteral("日期")))
            return true;
        if (static_cast<QWidget *>(o)->isWindow())
            break;
    }
    return false;
}

// While the counter is on its way to the front: a key that reaches another
// window of the program goes to the counter's focused box instead.
bool forwardToCounter(QObject *watched, QEvent *event)
{
    State &s = state();
    if (!s.forwarding.isValid())
        return false;
    if (s.forwarding.elapsed() > kForwardMs || s.window->isActiveWindow() || !s.window->isVisible()
        || !s.window->isEnabled()) {
        s.forwarding.invalidate();
        return false;
    }
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() == s.window)
        return false;
    QWidget *target = s.window->focusWidget() ? s.window->focusWidget() : s.window.data();
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // No shortcut of the window behind fires on it; the press follows.
        event->accept();
        return true;
    }
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()), key->device());
    copy.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(target, &copy);
    return true;
}

void bringCounterForward()
{
    State &s = state();
    s.window->raise();
    s.window->activateWindow();
    s.forwarding.start();
}

bool editable(const QWidget *w)
{
    for (const QWidget *o = w; o; o = o->isWindow() ? nullptr : o->parentWidget()) {
        if (auto *line = qobject_cast<const QLineEdit *>(o))
            return !line->isReadOnly();
        if (qobject_cast<const QAbstractSpinBox *>(o) || qobject_cast<const QTextEdit *>(o)
            || qobject_cast<const QPlainTextEdit *>(o))
            return true;
    }
    return false;
}

// A card or a code typed while the menu strip has the keyboard (a click on
// one of its tabs) and no box of it takes text: the counter's, as if F10 or
// F11 had been pressed first, so it is never dropped without a word.
bool typedAtTheStrip(QObject *watched, QEvent *event)
{
    State &s = state();
    QWidget *strip = WindowPlacement::menu();
    if (event->type() != QEvent::KeyPress || !strip || !s.window->isVisible() || !s.window->isEnabled()
        || s.window->isActiveWindow() || s.window->isMinimized())
        return false;
    QWidget *focus = QApplication::focusWidget();
    const QWidget *at = watched->isWidgetType() ? static_cast<QWidget *>(watched) : focus;
    if (!at || at->window() != strip->window() || editable(focus))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const QString text = key->text();
    if (!enter && (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace()))
        return false;
    bringCounterForward();
    return forwardToCounter(watched, event);
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const State &s = state();
    // A modal box owns the keyboard until it is answered.
    if (s.suspended || !s.window || QApplication::activeModalWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int id = hotKeyId(key->key(), key->modifiers());
    if (id < 0 || type == QEvent::KeyRelease)
        return forwardToCounter(watched, event) || typedAtTheStrip(watched, event);
    // A box that moves its cursor with Home (a date box, a multi-line text)
    // keeps the key; the desk opens from anywhere else.
    if (id == kHomeId && usesHome(watched))
        return false;
    // Claim the key before any shortcut or box of the focused window sees it.
    event->accept();
    if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
        const TypeAhead::KeyTurn turn;
        Dispatch(id);
    }
    return true;
}

void yieldToEvents()
{
    QCoreApplication::processEvents();
}

// Home: a fresh day member desk, whatever the counter's state.
bool openDeskAfresh(HotKeyCounter *c)
{
    if (c->memberClassText() == QStringLiteral("內閱") && isWalkInCard(c->cardText())) {
        Msg::show(QStringLiteral("當租書狀態是〔內閱〕,無法執行〔HOME〕"));
        return false;
    }
    if (!WindowRegistry::has(kDesk)) {
        publicMod::ShowChildForm(nullptr, kDesk);  // the notice of a window not in this build
        return true;
    }
    yieldToEvents();
    WindowRegistry::unload(kDesk);
    yieldToEvents();
    if (QWidget *desk = WindowRegistry::window(kDesk)) {
        desk->show();
        desk->raise();
        desk->activateWindow();
    }
    return true;
}

void setMode(HotKeyCounter *c, int CounterModeFlags::*flag)
{
    CounterModeFlags &m = c->modeFlags();
    m.only(flag);
    // A mode key cancels first; a confirm still waiting from before the
    // cancel would otherwise post the fresh, empty rental.
    m.HotConfirm = 0;
}

void afterAnyKey(HotKeyCounter *c)
{
    CounterModeFlags &m = c->modeFlags();
    if (m.HotCancel == -1) {
        for (int flag : {m.ModeRentOut, m.ModeReadIn, m.ModeReturn, m.ModeBoxReturn, m.ModeTempReturn})
            if (flag == -1)
                c->clickMode(2);
        m.ModeRentOut = m.ModeReadIn = m.ModeReturn = m.ModeBoxReturn = m.ModeTempReturn = m.HotConfirm =
            m.HotCancel = 0;
    }
    if (m.HotConfirm == -1 && (!c->memberClassText().isEmpty() || c->feederRunning())
        && (m.ModeRentOut == -1 || m.ModeReadIn == -1)) {
        m.ModeRentOut = m.ModeReadIn = m.HotConfirm = 0;
        c->clickMode(3);
    }
}
}  // namespace

const std::array<HotKey, kHotKeys> &hotKeys()
{
    static const std::array<HotKey, kHotKeys> keys{{
        {0, Qt::Key_F1, Qt::NoModifier},
        {1, Qt::Key_F2, Qt::NoModifier},
        {2, Qt::Key_Return, Qt::ShiftModifier},
        {3, Qt::Key_Escape, Qt::ShiftModifier},
        {4, Qt::Key_F3, Qt::NoModifier},
        {5, Qt::Key_F4, Qt::NoModifier},
        {6, Qt::Key_F5, Qt::NoModifier},
        {7, Qt::Key_F9, Qt::NoModifier},
        {8, Qt::Key_F10, Qt::NoModifier},
        {9, Qt::Key_F11, Qt::NoModifier},
        {10, Qt::Key_F8, Qt::NoModifier},
        {11, Qt::Key_F6, Qt::NoModifier},
        {12, Qt::Key_Home, Qt::NoModifier},
    }};
    return keys;
}

int hotKeyId(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    modifiers &= ~Qt::KeypadModifier;
    for (const HotKey &k : hotKeys())
        if (k.key == key && k.modifiers == modifiers)
            return k.id;
    return -1;
}

std::array<bool, kHotKeys> RegisterHotKeys(QWidget *counterWindow, HotKeyCounter *counter)
{
    std::array<bool, kHotKeys> ok{};
    UnregisterHotKeys();
    if (!counterWindow || !counter || !QCoreApplication::instance())
        return ok;
    State &s = state();
    s.window = counterWindow;
    s.counter = counter;
    s.filter = new KeyFilter(counterWindow);
    QCoreApplication::instance()->installEventFilter(s.filter);
    ok.fill(true);
    return ok;
}

void UnregisterHotKeys()
{
    State &s = state();
    delete s.filter.data();
    s.filter = nullptr;
    s.window = nullptr;
    s.counter = nullptr;
}

bool registered() { return state().window && state().filter; }

void setSuspended(bool suspended) { state().suspended = suspended; }
bool suspended() { return state().suspended; }

void Dispatch(int id)
{
    if (state().window)
        Dispatch(id, state().counter);
}

void Dispatch(int id, HotKeyCounter *c)
{
    if (!c || id < 0 || id >= kHotKeys)
        return;
    if (id == kHomeId) {
        if (openDeskAfresh(c))
            afterAnyKey(c);
        return;
    }
    if (!c->counterEnabled())
        return;
    // Pressed in another window of the program: the counter comes to the
    // front, and the keys typed before it is there are its own, a scan kept
    // behind a question the key asks (F2's) included: given back to the box
    // the key leaves the counter's focus in, never to the window it was
    // pressed in.
    State &s = state();
    std::optional<TypeAhead::Hold> behind;
    if (c == s.counter && s.window && !s.window->isActiveWindow() && s.window->isVisible()) {
        bringCounterForward();
        behind.emplace(s.window.data());
    }
    const auto giveBack = qScopeGuard([&] {
        if (behind && s.window)
            behind->giveBackTo(s.window->focusWidget() ? s.window->focusWidget() : s.window.data());
    });
    c->showPage(0);
    switch (id) {
    case 0: setMode(c, &CounterModeFlags::ModeRentOut); c->clickMode(2); c->clickMode(0); break;
    case 1: setMode(c, &CounterModeFlags::ModeReadIn); c->clickMode(2); c->clickMode(1); break;
    case 2: c->modeFlags().HotConfirm = -1; break;
    case 3: c->modeFlags().HotCancel = -1; c->clearWaitingScans(); break;
    case 4: setMode(c, &CounterModeFlags::ModeReturn); c->clickMode(2); c->clickMode(6); break;
    case 5: setMode(c, &CounterModeFlags::ModeBoxReturn); c->clickMode(2); c->clickMode(7); break;
    case 6: setMode(c, &CounterModeFlags::ModeTempReturn); c->clickMode(2); c->clickMode(9); break;
    case 7: c->focusDepositBox(); break;
    case 8: c->focusCardBox(); break;
    case 9: c->focusScanBox(); break;
    case 10:
        if (c->pledgeCount() > 0)
            c->focusPledgeList();
        break;
    case 11: c->showPage(5); break;
    }
    afterAnyKey(c);
}

}  // namespace HotKeyMod
