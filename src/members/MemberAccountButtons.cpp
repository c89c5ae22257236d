/*
 * Decides whether a member editor button may open its window and words the refusal when it may
 * not. refusal() sends each button to one of three checks, for adjustments, purchases or the fee
 * plan, or lets it through unchecked. All three read the member through memberClass(), and a
 * database error comes back as a refusal text too, so an empty string is the single sign to go on.
 * Adjustments look at selCard, purchases and the plan at cardBox; a purchase check also copies
 * cardBox into selCard.
 */
#include "members/MemberAccountButtons.h"

#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"

#include <optional>

namespace MemberAccountButtons {

namespace {

const QString kMissing = QStringLiteral("　在客戶資料中未找到,請使用正確卡號.");

// With oneLine the hint to create the member first is left out; in refusal() MonthEdit alone asks
// for that.
QString notFound(const QString &card, bool oneLine)
{
    QString text = QStringLiteral("卡號：") + card + kMissing;
    if (!oneLine)
        text += QStringLiteral("\r\n{或請先建立會員基本資料}");
    return text;
}

// The member's 類別 (null as ""), or no value when the card is not on file.
// A lookup that fails says why in error.
std::optional<QString> memberClass(const QString &card, QString *error)
{
    // The card is bound as a parameter, so quotes in it can't alter the statement. The order
    // settles which row gives the class if a card number occurs more than once.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ? ORDER BY %1").arg(kRowId),
                                       {card});
    if (!rs.ok()) {
        *error = QStringLiteral("無法讀取客戶資料!!\n") + rs.error();
        return std::nullopt;
    }
    // No row leaves error untouched. Callers tell the two empty results apart by that: a text in
    // error means the read failed, no text means the card isn't on file.
    if (rs.isEOF())
        return std::nullopt;
    return rs.text(QStringLiteral("類別"));
}

// The adjustment buttons: a selected member on file, of the class asked for.
QString adjustmentRefusal(const QString &card, const QString &noSelection, bool oneLine, const QString &needClass,
                          const QString &wrongClassTail)
{
    if (card.isEmpty())
        return noSelection;
    QString error;
    const std::optional<QString> kind = memberClass(card, &error);
    // Must come before the test of kind, or a failed read would be reported as an unknown card.
    if (!error.isEmpty())
        return error;
    if (!kind)
        return notFound(card, oneLine);
    // An empty needClass accepts every class. Otherwise, a 包月 member with needClass 點數 is refused
    // with the card, 為〔包月〕會員 and the tail that names the class needed.
    if (!needClass.isEmpty() && *kind != needClass)
        return QStringLiteral("指定卡號：") + card + QStringLiteral("　--為〔") + *kind + QStringLiteral("〕會員,") +
               wrongClassTail;
    return {};
}

// The purchase buttons: card and name in the boxes, the member on file and of
// the button's class.
QString purchaseRefusal(const QString &buttonClass, EditorView &view)
{
    if (view.cardBox.isEmpty() || view.nameBox.isEmpty())
        return QStringLiteral("請先選取或指定〔") + buttonClass + QStringLiteral("會員〕--才能進行開通動作.");
    // Set before the lookups, so the caller's selCard has changed even when a later check refuses.
    view.selCard = view.cardBox;
    QString error;
    const std::optional<QString> kind = memberClass(view.selCard, &error);
    if (!error.isEmpty())
        return error;
    if (!kind)
        return notFound(view.selCard, false);
    // The text points to the button that fits the member: a 包月 member at the 點數 button is told to
    // use 〔包月開通〕.
    if (*kind != buttonClass)
        return QStringLiteral("指定卡號：") + view.selCard + QStringLiteral("　--為〔") + *kind +
               QStringLiteral("〕會員,須使用〔") + *kind + QStringLiteral("開通〕功能");
    return {};
}

// The order decides which message appears: empty boxes first, then the discount card, then a card
// not on file. No class is refused here.
QString planRefusal(const EditorView &view)
{
    if (view.cardBox.isEmpty() || view.nameBox.isEmpty())
        return QStringLiteral("請先指定〔零租_點數_包月_會員〕-- 才能進行{加續方案}動作.");
    QString error;
    const QVariant discount = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 折數會員 WHERE 卡號 = ?"),
                                              {view.cardBox}, &error);
    if (!error.isEmpty())
        return QStringLiteral("無法讀取折數會員!!\n") + error;
    // A member with a discount card cannot join a fee plan.
    if (discount.toLongLong() > 0)
        return QStringLiteral("卡號：") + view.cardBox + QStringLiteral(" , 已加入{零租折數} ; 無法再加入{方案}");
    // Only asks whether the member exists; the class itself isn't used.
    const std::optional<QString> kind = memberClass(view.cardBox, &error);
    if (!error.isEmpty())
        return error;
    if (!kind)
        return notFound(view.cardBox, false);
    return {};
}

}  // namespace

// Each string must equal the name the window is registered under, since open() finds it by that
// string. The switch has no default, so a compiler that warns of unhandled enumerators points out
// a new Button; a value outside the enum gives an empty name.
QString windowName(Button button)
{
    switch (button) {
    case Button::PointsEdit: return QStringLiteral("Frm_user_vipedit");
    case Button::MonthEdit: return QStringLiteral("Frm_user_monedit");
    case Button::CardMove: return QStringLiteral("Frm_user_onvip");
    case Button::ArrearsEdit: return QStringLiteral("Frm_vipcoedit");
    case Button::RebateEdit: return QStringLiteral("Frm_vipfeededit");
    case Button::PointsLog: return QStringLiteral("Frm_user_vippitelog");
    case Button::MonthLog: return QStringLiteral("Frm_user_vipmonelog");
    case Button::OpenPoints: return QStringLiteral("Frm_user_vipadd");
    case Button::OpenMonth: return QStringLiteral("Frm_user_monadd");
    case Button::OpenDiscount: return QStringLiteral("Frm_user_discadd");
    case Button::Plan: return QStringLiteral("Frm_user_vippjt");
    case Button::DueDates: return QStringLiteral("Frm_user_bkedit");
    case Button::Address: return QStringLiteral("Frm_zipcode");
    }
    return {};
}

QString caption(Button button)
{
    switch (button) {
    case Button::PointsEdit: return QStringLiteral("異動點數");
    case Button::MonthEdit: return QStringLiteral("異動包月");
    case Button::CardMove: return QStringLiteral("舊卡轉換新卡");
    case Button::ArrearsEdit: return QStringLiteral("異動租欠");
    case Button::RebateEdit: return QStringLiteral("異動回饋");
    case Button::PointsLog: return QStringLiteral("購點記錄");
    case Button::MonthLog: return QStringLiteral("購包記錄");
    case Button::OpenPoints: return QStringLiteral("點數開卡續");
    case Button::OpenMonth: return QStringLiteral("包月開卡續");
    case Button::OpenDiscount: return QStringLiteral("零折開卡續");
    case Button::Plan: return QStringLiteral("零租.點數.包月-加續方案");
    case Button::DueDates: return QStringLiteral("調整還書日期");
    case Button::Address: return QStringLiteral("輔助");
    }
    return {};
}

// Takes the view by reference because the purchase checks write selCard; use the same view for the
// opening that follows.
QString refusal(Button button, EditorView &view)
{
    switch (button) {
    case Button::PointsEdit:
        return adjustmentRefusal(view.selCard, QStringLiteral("請先選取〔點數會員〕--才能進行〔異動點數〕動作."), false,
                                 QStringLiteral("點數"), QStringLiteral("須是〔點數會員〕才能〔異動點數〕"));
    case Button::MonthEdit:
        return adjustmentRefusal(view.selCard, QStringLiteral("請先選取〔包月會員〕--才能進行〔異動包月〕動作."), true,
                                 QStringLiteral("包月"), QStringLiteral("須是〔包月會員〕才能〔異動包月〕"));
    // Arrears and rebate belong to members of any class, hence the empty class and the tail that
    // is never shown.
    case Button::ArrearsEdit:
        return adjustmentRefusal(view.selCard, QStringLiteral("請先選取〔會員〕--才能進行〔異動租欠〕動作."), false,
                                 QString(), QString());
    case Button::RebateEdit:
        return adjustmentRefusal(view.selCard, QStringLiteral("請先選取〔會員〕--才能進行〔異動回饋金〕動作."), false,
                                 QString(), QString());
    case Button::OpenPoints: return purchaseRefusal(QStringLiteral("點數"), view);
    case Button::OpenMonth: return purchaseRefusal(QStringLiteral("包月"), view);
    case Button::OpenDiscount: return purchaseRefusal(QStringLiteral("零租"), view);
    case Button::Plan: return planRefusal(view);
    case Button::CardMove:
    case Button::PointsLog:
    case Button::MonthLog:
    case Button::DueDates:
    case Button::Address:
        return {};  // the opened window deals with an empty or unknown card
    }
    return {};
}

}  // namespace MemberAccountButtons
