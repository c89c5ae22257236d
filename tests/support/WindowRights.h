#pragma once
// For tests that open windows by name rather than through the menu: the
// signed-in staff holds every right a window's registration asks for
// (ui/WindowRegistry's gates), so the window opens.

#include "core/Records.h"
#include "ui/WindowRegistry.h"

inline void grantWindowRights()
{
    for (const QString &name : WindowRegistry::names())
        if (const int right = WindowRegistry::gate(name).right)
            StaffSession.U[size_t(right)] = -1;
}
