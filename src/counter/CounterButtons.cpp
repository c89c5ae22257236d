/*
 * Describes the counter's buttons as plain data and answers what has to be known around a click. A
 * caller takes a Button from the toolbar list or a member-area function, asks allowed() with the
 * staff record, and lets handoverFor() turn the button's handover kind and the card into a
 * MemberHandover. checkCard() looks a card up for the buttons that need a member, and the message
 * functions supply the refusals. No window is opened here, and the only lasting data are
 * constants.
 */
#include "counter/CounterButtons.h"

#include "core/Records.h"
#include "core/WalkInCard.h"
#include "members/MemberRecords.h"

namespace CounterButtons {

namespace {
// Shared by arrearsButton() and allowed(), so the special test there recognises the button by the
// same window name.
const QString kArrearsEditor = QStringLiteral("Frm_vipcoedit");
}  // namespace

const QList<Button> &toolbar()
{
    // Built on the first call and kept, so pointers into it stay valid. Each row's index must
    // equal its position, because toolbarButton() uses the number as a list position. Rows that
    // stop early take the defaults: the counter waits, and no staff right is asked for.
    static const QList<Button> buttons{
        {0, QStringLiteral("點數續點"), QStringLiteral("Frm_user_input"), Handover::PointsTopUp},
        {1, QStringLiteral("包月續包"), QStringLiteral("Frm_user_input"), Handover::MonthTopUp},
        {2, QStringLiteral("零租續折"), QStringLiteral("Frm_user_input"), Handover::DiscountTopUp},
        {3, QStringLiteral("顯預約表"), QString(), Handover::ReservationPanel, false},
        {4, QStringLiteral("租欠還金"), QStringLiteral("Frm_user_Hco"), Handover::CardBox},
        {5, QStringLiteral("租書記錄"), QStringLiteral("Frm_user_bkdir")},
        {6, QStringLiteral("退押金物"), QStringLiteral("Frm_user_Hobj"), Handover::CardBox},
        {7, QStringLiteral("商品銷售"), QStringLiteral("Frm_shop_co")},
        {8, QStringLiteral("書籍查詢"), QStringLiteral("Frm_user_csbkdir"), Handover::None, false},
        {9, QStringLiteral("暢銷統計"), QStringLiteral("Frm_bk_dir")},
        {10, QStringLiteral("書況設定"), QStringLiteral("Frm_bk_status")},
        {11, QStringLiteral("單日記錄"), QStringLiteral("Frm_user_today"), Handover::KeyKinds},
        {12, QStringLiteral("店內支出"), QStringLiteral("Frm_user_payout")},
    };
    return buttons;
}

const Button *toolbarButton(int index)
{
    const QList<Button> &all = toolbar();
    // Callers must test for null: with these rows, 0 to 12 give a button, while -1 or 13 give
    // none.
    return index >= 0 && index < all.size() ? &all[index] : nullptr;
}

bool allowed(const Button &b, const StaffSessionRecord &staff)
{
    // The arrears editor opens, from the member editor as from here, only for
    // staff allowed to change a member's arrears (the built-in accounts are).
    if (b.window == kArrearsEditor)
        return MemberRecords::editorGates(staff).arrearsEdit;
    // The 41 carried by arrearsButton() is not consulted here, since its window was already
    // answered above.
    return b.right == 0 || staff.right(b.right);
}

Button homeButton()
{
    return {0, QStringLiteral("Home　"), QStringLiteral("Frm_user_viptemp"), Handover::None, false};
}

Button preOrderButton()
{
    return {0, QStringLiteral("代購"), QStringLiteral("Frm_user_shop"), Handover::CardBox};
}

Button preOrderListButton()
{
    return {0, QStringLiteral("購錄"), QStringLiteral("Frm_user_shoplog")};
}

Button arrearsButton()
{
    return {0, QStringLiteral("租欠金"), kArrearsEditor, Handover::ArrearsEditor, true, 41};
}

Button secondaryCardButton()
{
    return {0, QStringLiteral("副卡登入"), QStringLiteral("Frm_bk_secvip")};
}

QString walkInHomeRefusal()
{
    return QStringLiteral("當租書狀態是〔內閱〕,無法執行〔HOME〕");
}

bool isWalkInReader(const QString &memberClass, const QString &card)
{
    return memberClass == QStringLiteral("內閱") && isWalkInCard(card);
}

CardCheck checkCard(const QString &card, QString *error)
{
    // Kept locally so that a failed read can be told from a missing card even when the caller
    // passes no error pointer.
    QString why;
    const std::optional<QString> found = MemberRecords::findCard(QStringLiteral("卡號"), card, &why);
    if (found)
        return CardCheck::Found;
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return CardCheck::Failed;
    }
    return CardCheck::NotFound;
}

QString preOrderNeedsMember()
{
    return QStringLiteral("請先登入會員後,再執行{代購書籍}");
}

QString preOrderCardNotFound(const QString &card)
{
    return QStringLiteral("未找到會員卡號:") + card + QStringLiteral(",請輸入正確的會員!!");
}

QString arrearsCardNotFound(const QString &card)
{
    return QStringLiteral("卡號：") + card + QStringLiteral("　在客戶資料中未找到,請使用正確卡號.\r\n{或請先建立會員基本資料}");
}

MemberHandover handoverFor(const Button &b, const QString &card)
{
    MemberHandover h;
    switch (b.handover) {
    case Handover::PointsTopUp: h.topUp = TopUpKind::Points; break;
    case Handover::MonthTopUp: h.topUp = TopUpKind::Month; break;
    case Handover::DiscountTopUp: h.topUp = TopUpKind::Disc; break;
    case Handover::ArrearsEditor: h.openerTag = QStringLiteral("2"); break;
    case Handover::CardBox: break;
    case Handover::None:
    case Handover::KeyKinds:
    // These kinds return the empty hand-over, without the card.
    case Handover::ReservationPanel: return h;
    }
    // A points top-up for card 123 leaves with topUp Points, opener 2 and the card; a CardBox
    // button leaves with the card alone.
    if (h.topUp != TopUpKind::None)
        h.opener = 2;  // the prompt opens the purchase
    h.card = card;
    return h;
}

}  // namespace CounterButtons
