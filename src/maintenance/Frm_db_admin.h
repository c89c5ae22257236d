#pragma once
// 資料庫管理: the shop's tables with their record counts and the emptying of
// the ticked ones, the three forced returns, and the history purge. What it
// decides is maintenance/DatabaseAdmin; the window forwards and shows.

#include "ui/MenuChildWindow.h"

#include <QList>
#include <array>

class GlossButton;
class GradPanel;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_db_admin : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_db_admin();

    QLabel *Label1 = nullptr;               // 資料表計：N 個
    std::array<QLabel *, 3> Label2{};        // 位置, 指標, 所選資料表 - 記錄清空歸零
    QLineEdit *dbTxt = nullptr;
    QLineEdit *PtrTxt = nullptr;
    QTreeWidget *LView = nullptr;
    std::array<QPushButton *, 2> Cmdall{};   // 全選, 全否
    std::array<QPushButton *, 2> CMDButt{};  // Esc 離開, 資料歸零
    GradPanel *GradPanel1 = nullptr;
    std::array<QLabel *, 5> Label3{};
    QDateEdit *DTPa = nullptr;
    std::array<GlossButton *, 2> CaBut{};    // 查尋書數, 執行歸還
    QLineEdit *Txtmark = nullptr;
    QFrame *Frame1 = nullptr;
    std::array<QLineEdit *, 2> Txtv{};       // 會員卡號, 原因
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QLabel *LblNotice = nullptr;             // what the forced returns leave alone
    QLabel *LblRight = nullptr;              // shown without the right U17

    void LoadTableList();
    void ClearTickedTables();
    void LView_ItemClick(QTreeWidgetItem *item);
    void Cmdall_Click(int Index);
    void CMDButt_Click(int Index);
    void CaBut_Click(int Index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setBusy(bool busy);
    QList<qint64> m_counts;
    bool m_busy = false;
    bool m_refused = false;
};
