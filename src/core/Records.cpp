#include "core/Records.h"

#include "core/StaffPassword.h"

ServerSettingsRecord ServerSettings;
StaffSessionRecord StaffSession;
ShopSettingsRecord ShopSettings;
int ActiveWinCode = 0;
BoothDlgRecord BoothDlg;
int BoothCount = 2;
int BkReturnNotify = 0;
int ExitAllowed = 0;

bool StaffSessionRecord::passwordMatches(const QString &typed) const
{
    return loggedIn() && StaffPassword::verify(pW, typed);
}

void resetRecords()
{
    ServerSettings = {};
    StaffSession.clear();
    ShopSettings = {};
    ActiveWinCode = 0;
    BoothDlg = {};
    BoothCount = 2;
    BkReturnNotify = 0;
    ExitAllowed = 0;
}
