#pragma once
// A window the window system may not close behind its back. Its title bar is
// asked to offer no close; where the window manager draws one anyway (and for
// Alt+F4, the task bar), the close from the window system does what the
// window's Esc does (離開, with whatever it asks first), so a drawn close box
// never does nothing. The main window refuses instead and shows its notice.
// The program still closes the window itself (WindowRegistry::unload, or
// after allowClose).

#include <functional>

class QWidget;

namespace DisableClose {

// Without refused, a close from the window system is the window's Esc; with
// it, the close is refused and refused runs each time (the main window).
void RemoveCloseMenu(QWidget *window, std::function<void()> refused = {});
// From now on the window may be closed (the program's own exit).
void allowClose(QWidget *window, bool allow = true);
// What a close from the window system does, asked later by the program (a
// close box pressed while a long run held the window): the window's Esc, or
// its refusal, where it asks for no close box; else the window closes.
void closeAsTheWindowSystem(QWidget *window);

}  // namespace DisableClose
