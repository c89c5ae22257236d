#pragma once
// 租書記錄轉歷史記錄: counts of the rental tables and the move of settled
// rentals into history on demand. Opened from the login window, which waits
// disabled until this window closes.

#include "ui/ShopWindow.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class Frm_db_clear : public ShopWindow {
    Q_OBJECT
public:
    Frm_db_clear();

    QWidget *GradPanel1 = nullptr;
    std::array<QLabel *, 4> Label1{};
    std::array<QLineEdit *, 4> Txt{};
    QLabel *Label2 = nullptr;
    std::array<QPushButton *, 2> CMDBut{};  // 0 轉入歷史, 1 離開
    QLineEdit *Textw = nullptr;
    QProgressBar *PBar = nullptr;

    void ShowCounts();
    void MoveToHistory();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void leave();
    bool m_moving = false;
};
