#pragma once
// The unreturned-books notice (engine: ReturnNotice): the member's open lines
// with a tick each, the scanned book marked, the trial overdue fees, and the
// answer 〔是〕 (the ticked books) or 〔否〕 (the scanned book alone) given back
// to the counter through ReturnNotice::ask. A fixed, caption-less window shown modally by the
// counter's returns; it unloads itself on either button.

#include "counter/ReturnNotice.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_ShowMsg : public ShopWindow {
    Q_OBJECT
public:
    Frm_ShowMsg();

    GradPanel *GradPanel1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TmpTxtBar = nullptr;   // the scanned book's code (read-only)
    QLineEdit *Txtbk = nullptr;       // its name and volume
    QTreeWidget *LView = nullptr;     // 編號 書類 書名 集數 限還日期 國際書碼 逾期天數 停止逾金 截今逾金
    std::array<GlossButton *, 2> CBut{};  // 0 〔是〕, 1 〔否〕
    QLabel *Label1 = nullptr;         // 未歸還：n 本
    QLabel *Labdisco = nullptr;       // 試算逾期金合計

    // The opener's question: the rows in its order and the header's caption.
    void setQuestion(const ReturnNotice::Question &question);
    // What the buttons answered; closed without a button until one is pressed.
    const ReturnNotice::Answer &answer() const { return m_answer; }
    void Form_Activate();
    void LView_ItemCheck();
    void CBut_Click(int Index);

    enum Column { Number, Category, Title, Volume, Due, Code, Days, Capped, Uncapped };

signals:
    void Closed();  // hidden: by a button or by the window system

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fitLabels();
    void fitColumns();

    QList<ReturnNotice::Row> m_rows;
    ReturnNotice::Answer m_answer;
};
