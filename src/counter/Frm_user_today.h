#pragma once
// 單日會員租書還書記錄: for a day or a period, the members who returned,
// rented, paid an overdue charge or had lines cancelled (DayHistory), a
// member's lines on a row click, the hand-over of a listed member to the
// counter's key box, and the removal of a non-member card's rental lines.

#include "counter/DayHistory.h"
#include "ui/MenuChildWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QDateEdit;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_today : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_user_today();

    std::array<QRadioButton *, 2> Opta{};     // 單日記錄, 期間記錄
    QDateEdit *Dpday = nullptr;
    QDateEdit *Dmday = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QTreeWidget *LView = nullptr, *LView1 = nullptr, *LView2 = nullptr, *LView3 = nullptr;
    std::array<QRadioButton *, 6> Optuser{};  // 卡號 證號 生日 電話 手機 姓名
    std::array<GlossButton *, 4> CBut{};      // Esc 離開, Enter 讀取記錄, 會員引入開始租書, 刪除非卡號租書記錄
    std::array<QLabel *, 4> Label1{};         // the member counts
    QProgressBar *ProgressBar1 = nullptr;
    FlexGrid *HFGrid = nullptr;
    GradPanel *GradPanel1 = nullptr;

    // The counter's key-field option (0..5) preset when it opens the window.
    void presetKeyField(int option);
    void CBut_Click(int Index);
    void Opta_Click(int Index);
    void ListItemClick(DayHistory::List list, QTreeWidgetItem *item);
    void DeleteNonMemberRecords();

    QTreeWidget *list(DayHistory::List list) const;
    QString pickedKey() const { return m_key; }
    QString pickedCard() const { return m_card; }

private:
    void readLists();
    void handOver();
    DayHistory::Range range() const;
    QString m_key;   // the picked member key
    QString m_card;  // the picked row's card, which the counter is handed
};
