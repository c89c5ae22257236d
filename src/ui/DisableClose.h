#pragma once
// A window without a close box: the title bar offers no close and a close from
// the window system (Alt+F4, the task bar) is refused. The program still closes
// the window itself (WindowRegistry::unload, or after allowClose).

#include <functional>

class QWidget;

namespace DisableClose {

// refused runs each time a close is refused (the main window shows its notice).
void RemoveCloseMenu(QWidget *window, std::function<void()> refused = {});
// From now on the window may be closed (the program's own exit).
void allowClose(QWidget *window, bool allow = true);

}  // namespace DisableClose
