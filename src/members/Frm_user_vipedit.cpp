/*
 * Sets up the shared account change window for points, then fixes the tab order and loads the
 * member with the history.
 */
#include "members/Frm_user_vipedit.h"

#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLineEdit>

REGISTER_WINDOW(Frm_user_vipedit);

Frm_user_vipedit::Frm_user_vipedit()
    : AccountChangeWindow(AccountChanges::Kind::Points, QStringLiteral("點數會員〔點數異動〕作業"), QStringLiteral("目前點數"),
                          QStringLiteral("調點數為"), {})
{
    publicMod::setTabOrder({Txt[3], Txt[4]});
    LoadMemberAndHistory();
}
