#include "core/Records.h"

#include "core/StaffPassword.h"

ServerSettingsRecord ServerSettings;
StaffSessionRecord StaffSession;
ShopSettingsRecord ShopSettings;
int ActiveWinCode = 0;
int KeyFieldOption = 1;
BoothDlgRecord BoothDlg;
int BoothCount = 2;
int BkReturnNotify = 0;
int HourAlertMode = 0;
int ExitAllowed = 0;
int WordPickTarget = 0;
int BkPickMode = 0;
QString VipMaskOn;
int BkSumStop = 0;
std::array<QString, 6> IcCardData;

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
    KeyFieldOption = 1;
    BoothDlg = {};
    BoothCount = 2;
    BkReturnNotify = 0;
    HourAlertMode = 0;
    ExitAllowed = 0;
    WordPickTarget = 0;
    BkPickMode = 0;
    VipMaskOn.clear();
    BkSumStop = 0;
    IcCardData.fill(QString());
}
