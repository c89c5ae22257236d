#pragma once
// Small event hooks for the windows' control events that Qt has no signal for
// (a mouse button released over a grid, a key going down in a grid before the
// grid moves its cursor, a click on a label). The handler runs before the
// control; returning true swallows the event.

#include <QEvent>
#include <functional>

class QAbstractScrollArea;
class QObject;
class QKeyEvent;

namespace EventHook {

// owner: where the handler's captures live when that is not the object itself
// (a window hooking another window's widget); the hook goes with the owner.
void on(QObject *object, QEvent::Type type, std::function<bool(QEvent *)> handler, QObject *owner = nullptr);

// The key codes the windows compare with: 13 Enter, 27 Esc, 37 to 40 the
// arrows (left, up, right, down); other keys give Qt's key number.
int keyCode(const QKeyEvent *key);

// A grid's row picked as the lists pick one: a mouse button released over its
// rows, or an arrow key, on keyType QEvent::KeyPress (the row current before
// the grid moves) or QEvent::KeyRelease (the row it moved to). pick reads the
// grid's current row itself.
void onRowPick(QAbstractScrollArea *grid, QEvent::Type keyType, std::function<void()> pick);

}  // namespace EventHook
