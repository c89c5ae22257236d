#pragma once
// The purchase amount editors opened by the member form's 購點記錄 and 購包記錄:
// the purchases listed newest first (PurchaseLogs), a picked row's values in
// the boxes, only the amount typed; 儲存 corrects the picked purchase by its
// row id and moves the member's spending by the difference, then lists again
// with that purchase selected. Frm_user_vippitelog lists a month of 購點記錄
// (picker and 讀取), Frm_user_vipmonelog every 購包記錄.

#include "members/MemberChildWindow.h"
#include "members/PurchaseLogs.h"

#include <QList>
#include <array>

class GlossButton;
class GradPanel;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class PurchaseLogWindow : public MemberChildWindow {
    Q_OBJECT
public:
    QTreeWidget *LView = nullptr;
    QList<QLineEdit *> Txt;                 // the boxes by their numbers; Txt[3] the amount
    std::array<GlossButton *, 2> CBut{};    // Esc 離開, 儲存
    QDateEdit *DTPa = nullptr;              // the month to read (購點記錄 only)
    QPushButton *Command1 = nullptr;        // 讀取 (購點記錄 only)

    // The list afresh; the row of selectRowId, when listed, selected and in view.
    void LoadList(qint64 selectRowId = -1);
    void LView_ItemClick(QTreeWidgetItem *item);
    void CBut_Click(int index);
    void Command1_Click();

    qint64 pickedRowId() const { return m_picked; }
    const QDate &listedMonth() const { return m_month; }

protected:
    PurchaseLogWindow(PurchaseLogs::Log log, const QString &caption, const QStringList &boxLabels);

private:
    PurchaseLogs::Log m_log;
    QDate m_month;          // the month the list shows (購點記錄)
    qint64 m_picked = -1;   // the row the boxes show, until it is saved
};
