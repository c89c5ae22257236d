#pragma once
// A window that sees key presses before its controls: Enter, Esc and the
// function keys act wherever the focus is within the window. The handler gets
// each key press aimed at the window or any control in it (not at other
// windows, message boxes included); returning true swallows the key.

#include <functional>

class QKeyEvent;
class QWidget;

namespace KeyPreview {

using Handler = std::function<bool(QWidget *target, QKeyEvent *key)>;

// Lives as long as the window.
void install(QWidget *window, Handler handler);

}  // namespace KeyPreview
