#pragma once
// The member editor's buttons that open a member's account windows (purchase,
// fee plan, adjustments, purchase logs, card move, due dates, address tool):
// the checks each button makes first, in their order and with their words,
// the hand-over records it fills, and the opening itself. Only the editor is
// disabled while such a window is open; the counter stays usable.

#include <QString>

class QWidget;

namespace MemberAccountButtons {

enum class Button {
    PointsEdit,   // CBut(1) 異動點數 -> Frm_user_vipedit
    MonthEdit,    // CBut(2) 異動包月 -> Frm_user_monedit
    CardMove,     // CBut(3) 舊卡轉換新卡 -> Frm_user_onvip
    ArrearsEdit,  // CBut(4) 異動租欠 -> Frm_vipcoedit
    RebateEdit,   // CBut(5) 異動回饋 -> Frm_vipfeededit
    PointsLog,    // DBut(0) 購點記錄 -> Frm_user_vippitelog
    MonthLog,     // DBut(1) 購包記錄 -> Frm_user_vipmonelog
    OpenPoints,   // Cmdopen(0) 點數開卡續 -> Frm_user_vipadd
    OpenMonth,    // Cmdopen(1) 包月開卡續 -> Frm_user_monadd
    OpenDiscount, // Cmdopen(2) 零折開卡續 -> Frm_user_discadd
    Plan,         // Cmdpjt 零租.點數.包月-加續方案 -> Frm_user_vippjt
    DueDates,     // Cmdb 調整還書日期 -> Frm_user_bkedit
    Address,      // Command2 輔助 -> Frm_zipcode
};

QString windowName(Button button);
// The button's caption, as its notice names it when its window is not in this build.
QString caption(Button button);

// What the buttons read of the editor. The purchase buttons set selCard from
// the card box before their checks go on.
struct EditorView {
    QString selCard;   // Frm_user_add.SelCard
    QString cardBox;   // Txt(2)
    QString nameBox;   // Txt(5)
    QString classBox;  // Txt(1)
};

// Runs the button's checks in their order: the message of the first that
// fails, or "" when the window may open.
QString refusal(Button button, EditorView &view);

// open and click live in the UI library (MemberAccountButtonsUi.cpp).
// Fills the hand-over records, creates the window, disables the editor,
// writes the editor's values into the window's boxes and shows it. A window
// not in this build is said so (nothing disabled); nullptr then.
QWidget *open(QWidget *editor, Button button, const EditorView &view);

// A click: the checks (a refusal in a plain box), then the opening.
QWidget *click(QWidget *editor, Button button, EditorView &view);

}  // namespace MemberAccountButtons
