#pragma once
// The shop's window background, painted by every window: SysColor 1 tiles the
// picture filegif (a file in the shop folder's "back" folder), 2 paints the
// vertical gradient from (SysR, SysG, SysB) at the top to (SysH, SysV, SysC) at
// the bottom, any other value paints nothing.
//
// The start-up fills WindowBackground::current() from the shop parameters
// (ShopSettings) and calls WindowBackground::set() again when they are saved.

#include <QString>
#include <functional>

struct WindowBackground {
    int SysColor = 0;
    QString filegif;  // full path of the picture
    int SysR = 0, SysG = 0, SysB = 0;
    int SysH = 0, SysV = 0, SysC = 0;

    static WindowBackground &current();
    // Replaces the current background and tells the listener (the windows repaint).
    static void set(const WindowBackground &background);
    static void onChange(std::function<void()> listener);
    // Where a picture named in the shop parameters lives: <shop folder>/back/name.
    static QString pictureFile(const QString &name);
};
