#pragma once
// A window that sees key presses before its controls: Enter, Esc and the
// function keys act wherever the focus is within the window. The handler gets
// each key press aimed at the window or any control in it (not at other
// windows, message boxes included); returning true swallows the key.
//
// A window closes only between keys. While the handler of one key runs (and
// whatever it lets run: a box, a sign-in at the counter), a later key for the
// same window waits and is given to it once the handler is done, and an
// unload of the window waits too (WindowRegistry::unload), so no handler runs
// on a window being destroyed. A click handler takes the same turn with Turn.

#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace KeyPreview {

using Handler = std::function<bool(QWidget *target, QKeyEvent *key)>;

// Lives as long as the window.
void install(QWidget *window, Handler handler);

// The window's turn at a key or a click, for as long as this lives.
class Turn {
public:
    explicit Turn(QWidget *window);
    ~Turn();
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

private:
    QPointer<QWidget> m_window;
    const QWidget *m_key;
};

// Whether a handler of the window is running.
bool busy(const QWidget *window);
// Runs `then` once the window's turn is over (at once when it is not busy).
void afterTurn(QWidget *window, std::function<void()> then);

}  // namespace KeyPreview
