/*
 * Defines the three global records, their common reset and the check of a retyped password.
 */
#include "core/Records.h"

#include "core/StaffPassword.h"

ServerSettingsRecord ServerSettings;
StaffSessionRecord StaffSession;
ShopSettingsRecord ShopSettings;

bool StaffSessionRecord::passwordMatches(const QString &typed) const
{
    // After clear() nobody is logged in, so no password matches.
    return loggedIn() && StaffPassword::verify(pW, typed);
}

void resetRecords()
{
    ServerSettings = {};
    StaffSession.clear();
    ShopSettings = {};
}
