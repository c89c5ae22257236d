/*
 * Presents the points purchase log by handing its kind, title and ten column headings to
 * PurchaseLogWindow; nothing is added to the base window's behaviour here.
 */
#include "members/Frm_user_vippitelog.h"

#include "ui/WindowRegistry.h"

REGISTER_WINDOW(Frm_user_vippitelog);

Frm_user_vippitelog::Frm_user_vippitelog()
    : PurchaseLogWindow(PurchaseLogs::Log::Points, QStringLiteral("編輯{購續點數-金額}記錄"),
                        {QStringLiteral("員工"), QStringLiteral("卡號"), QStringLiteral("日期"), QStringLiteral("購買金額"),
                         QStringLiteral("配發點數"), QStringLiteral("原點數"), QStringLiteral("新點數"),
                         QStringLiteral("原折數"), QStringLiteral("新折數"), QStringLiteral("時間")})
{
}
