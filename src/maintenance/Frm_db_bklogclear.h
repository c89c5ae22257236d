#pragma once
// 清除歷史租書記錄: the returned history lines by year, and the deletion of
// the ticked years after a question. Opened from 資料庫管理, which waits
// disabled until this window closes. What it decides is HistoryPurge.

#include "maintenance/HistoryPurge.h"
#include "ui/ShopWindow.h"

#include <QList>
#include <array>

class QLabel;
class QPushButton;
class QTreeWidget;

class Frm_db_bklogclear : public ShopWindow {
    Q_OBJECT
public:
    Frm_db_bklogclear();

    QTreeWidget *LView = nullptr;
    QLabel *Labcount = nullptr;
    std::array<QPushButton *, 2> CMDButt{};  // 勾選項清除, Esc 離開
    QLabel *Label1 = nullptr;

    void ListYears();
    void DeleteTickedYears();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void leave();
    QList<HistoryPurge::Year> m_years;  // the list's rows, in order
    bool m_busy = false;
};
