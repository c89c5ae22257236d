/*
 * Configures AccountChangeWindow for the rebate balance, then sets the tab order and loads the
 * member once the boxes exist.
 */
#include "members/Frm_vipfeededit.h"

#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLineEdit>

REGISTER_WINDOW(Frm_vipfeededit);

Frm_vipfeededit::Frm_vipfeededit()
    : AccountChangeWindow(AccountChanges::Kind::Rebate, QStringLiteral("會員〔回饋金異動〕"), QStringLiteral("目前回饋金"),
                          QStringLiteral("調回饋金為"), {})
{
    publicMod::setTabOrder({Txt[3], Txt[4]});
    LoadMemberAndHistory();
}
