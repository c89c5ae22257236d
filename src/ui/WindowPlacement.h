#pragma once
// Where windows open: every registered window, each time it is shown, opens
// centred in its screen's free area (the available area less the menu strip)
// and no larger than that area. The main window (the backdrop) and the menu
// (the strip at the bottom) keep places of their own. Opened windows stay
// above the main window, and above the counter while that fills the area:
// they are transient windows of the one they open over.

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace WindowPlacement {

// The frame of a window wanting `frame` in `area`: no larger than the area,
// centred in it, then moved by `shift` as far as the area lets it (the title
// bar never leaves the area).
QRect centred(const QSize &frame, const QRect &area, const QPoint &shift = {});

// The screen's available area less the open menu strip: the largest part of
// it beside, above or below the menu.
QRect freeArea(const QScreen *screen);

// Sizes and moves the window so that its frame lies in the area (a window
// whose minimum size is larger keeps its top-left corner in the area).
void place(QWidget *w, const QRect &area);
// The same in the free area of the window's screen.
void place(QWidget *w);

// The registry's hand-over of each window it creates: placed on every show,
// and made a transient window of the main window once that is open.
void adopt(QWidget *w);
// Makes the window a transient window of the one it opens over: the window
// filling the free area while that is open (the counter), else the main
// window. Done by adopt() on every show; for a window shown by other means.
void keepAboveItsOwner(QWidget *w);
// A window that opens off the centre: moved by `shift` pixels from the
// centre each time it is placed, kept inside the area.
void keepShift(QWidget *w, const QPoint &shift);
// The main window and the menu place themselves: adopt() leaves their place.
void keepOwnPlace(QWidget *w);
// Sizes and moves the window to fill the free area of its screen (no smaller
// than its minimum size).
void fill(QWidget *w);
// A window that fills the free area (the counter): filled on every show and
// again whenever the menu strip moves, resizes, shows or hides, so it never
// reaches under the strip that settles after it.
void keepFilling(QWidget *w);
// The main window the others stay above, and the menu whose area is kept free.
void setMainWindow(QWidget *w);
void setMenu(QWidget *w);
// The menu set, from the start of its construction (its load already asks for it).
QWidget *menu();
// A band this many pixels high kept free right above the menu (the folded
// reading-profile strip docks there, where no window covers it); 0 frees it.
// The windows filling the free area follow.
void reserveAboveMenu(int pixels);

}  // namespace WindowPlacement
