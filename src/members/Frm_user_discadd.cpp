/*
 * Configures the shared term purchase window for discount cards. The constructor passes the
 * purchase kind, window title, box captions, package columns and renewal caption to
 * TermPurchaseWindow and adds no behaviour of its own.
 */
#include "members/Frm_user_discadd.h"

#include "ui/WindowRegistry.h"

REGISTER_WINDOW(Frm_user_discadd);

Frm_user_discadd::Frm_user_discadd()
    : TermPurchaseWindow(MembershipPurchase::TermPurchase::Kind::Disc,
                         {QStringLiteral("折數會員〔開通-續折〕作業"),
                          {QStringLiteral("會員卡號"), QStringLiteral("目前租％"), QStringLiteral("目前截止"),
                           QStringLiteral("購買金額"), QStringLiteral("配發租％"), QStringLiteral("配發月數"),
                           QStringLiteral("最新截止")},
                          {{QStringLiteral("編號"), 700}, {QStringLiteral("購買金額"), 1400},
                           {QStringLiteral("租書折數"), 1400}, {QStringLiteral("配發月份"), 1400}},
                          QStringLiteral("續折購買")})
{
}
