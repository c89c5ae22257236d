/*
 * Presents the monthly purchase log by handing its kind, title and nine column headings to
 * PurchaseLogWindow, which supplies all the behaviour behind them here.
 */
#include "members/Frm_user_vipmonelog.h"

#include "ui/WindowRegistry.h"

REGISTER_WINDOW(Frm_user_vipmonelog);

Frm_user_vipmonelog::Frm_user_vipmonelog()
    : PurchaseLogWindow(PurchaseLogs::Log::Month, QStringLiteral("編輯{購續包月-金額}記錄"),
                        {QStringLiteral("員工"), QStringLiteral("卡號"), QStringLiteral("日期"), QStringLiteral("購買金額"),
                         QStringLiteral("配發月數"), QStringLiteral("原期限"), QStringLiteral("原書數"),
                         QStringLiteral("新期限"), QStringLiteral("新書數")})
{
}
