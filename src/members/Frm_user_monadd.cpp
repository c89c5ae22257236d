/*
 * Configures the shared term purchase window for monthly memberships. The constructor hands over
 * the purchase kind and the texts; compared with the discount window, months come before books and
 * the list has three columns.
 */
#include "members/Frm_user_monadd.h"

#include "ui/WindowRegistry.h"

REGISTER_WINDOW(Frm_user_monadd);

Frm_user_monadd::Frm_user_monadd()
    : TermPurchaseWindow(MembershipPurchase::TermPurchase::Kind::Month,
                         {QStringLiteral("包月會員〔開通-續包〕作業"),
                          {QStringLiteral("會員卡號"), QStringLiteral("目前書數"), QStringLiteral("目前期限"),
                           QStringLiteral("購買金額"), QStringLiteral("配發月數"), QStringLiteral("借閱書數"),
                           QStringLiteral("最新期限")},
                          {{QStringLiteral("編號"), 700}, {QStringLiteral("購買金額"), 1600},
                           {QStringLiteral("配發月數"), 1600}},
                          QStringLiteral("續包購買")})
{
}
