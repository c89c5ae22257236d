#pragma once
// 會員〔租欠異動〕: a member's arrears (客戶資料.租欠金額) set by hand and logged
// in 租欠異動記錄, with the member's returned rentals of a period listed
// (overdue days) to turn ticked ones into remark lines. Opened from the
// member form (tag "1": the form is enabled again on closing) or from the
// counter's 租欠金 (tag "2": the counter and the menu, and the scan box gets
// the focus). See AccountChangeWindow.

#include "members/AccountChangeWindow.h"

#include <QList>

class MemoBox;
class QDateEdit;
class QTreeWidget;

class Frm_vipcoedit : public AccountChangeWindow {
    Q_OBJECT
public:
    Frm_vipcoedit();

    MemoBox *TxtRemark = nullptr;           // Txt(4) 異動備註, several lines
    QDateEdit *DTPa1 = nullptr, *DTPa2 = nullptr;  // the period's first and last return day
    GlossButton *Cmda = nullptr;            // 查詢已還記錄
    QTreeWidget *LView = nullptr;           // the returned rentals, a check box each
    std::array<GlossButton *, 4> Cmdb{};    // 勾選加入備註, 全選, 全否, 清除備註

    void setOpenerTag(const QString &tag) override { m_tag = tag; }
    const QString &openerTag() const { return m_tag; }
    void Cmda_Click();
    void Cmdb_Click(int Index);
    // The history grid's tip: the remark of its current row.
    void showRowRemark();

protected:
    QString remark() const override;
    void setRemark(const QString &text) override;
    void afterHistory() override;
    void enableOpener() override;

private:
    QString m_tag = QStringLiteral("1");
    QList<AccountChanges::ReturnedLine> m_lines;  // the list's rows, in order
};
