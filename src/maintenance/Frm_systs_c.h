#pragma once
// 工具區: the lost-book write-back from a workbook (developer login only).
// What it decides is LostBooks; the window picks the file and shows.

#include "ui/ShopWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class Frm_systs_c : public ShopWindow {
    Q_OBJECT
public:
    Frm_systs_c();

    QPushButton *Command1 = nullptr;    // 開始
    std::array<QLineEdit *, 2> Txt{};   // Txt[1]: the books written back
    std::array<QLabel *, 2> Label1{};   // the job, 回寫筆數

    void Command1_Click();

protected:
    // Not closed while a write-back runs; closed, it is unloaded.
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_running = false;
};
