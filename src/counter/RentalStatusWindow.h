#pragma once
// The post-rental status window (Frm_user_viptellme) as the checkout uses it:
// the counter writes this checkout's figures into it and shows it beside
// itself, without disabling itself, before it resets. Found by name, so the
// counter need not know the window's class.

#include "counter/Checkout.h"
#include "ui/WindowRegistry.h"

class RentalStatusWindow {
public:
    virtual ~RentalStatusWindow() = default;

    // Fills Labbks, Tco(0) (Tco(1) emptied), Txtaco and Txtvip, and shows the window.
    virtual void showRentalStatus(const Checkout::StatusFigures &figures) = 0;

    // The window, created when it is not open; nullptr when it is not in the build.
    static RentalStatusWindow *open()
    {
        return dynamic_cast<RentalStatusWindow *>(WindowRegistry::window(QStringLiteral("Frm_user_viptellme")));
    }
};
