#pragma once
// For tests that open windows by name rather than through the menu: the
// signed-in staff holds every right a window's registration asks for
// (ui/WindowRegistry's gates), so the window opens.

#include "core/Records.h"
#include "ui/WindowRegistry.h"

#include <QList>

inline void grantWindowRights()
{
    for (const QString &name : WindowRegistry::names())
        if (const int right = WindowRegistry::gate(name).right)
            StaffSession.U[size_t(right)] = -1;
}

// Signs in the clerk 店員 (S1) holding these rights and no other.
inline void staffWith(const QList<int> &rights)
{
    StaffSession.clear();
    StaffSession.account = StaffSessionRecord::Account::Table;
    StaffSession.StaffName = QStringLiteral("店員");
    StaffSession.ID = QStringLiteral("S1");
    for (int n : rights)
        StaffSession.U[size_t(n)] = -1;
}
