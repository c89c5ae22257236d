#pragma once
// 下載〔總書庫〕: copies the library server's records of a range of creation
// days that this shop's copy lacks into it, after showing how many records
// each store holds and how many the range has. The run goes on while the
// window is minimised; the buttons wait while it runs, and closing asks and
// stops after the current record.

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

class Frm_bk_down : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_down();

    std::array<QDateEdit *, 2> DTPa{};
    std::array<GlossButton *, 3> CaBut{};  // 讀取期間書數, 開始下載, Esc 離開
    std::array<QLabel *, 8> Label1{};      // 0..3 the counts and newest dates, 7 the hint
    std::array<QLineEdit *, 3> Txt{};      // 目標書數, 下載書數, 重複書數
    QProgressBar *ProgressBar1 = nullptr;
    QPlainTextEdit *TxtMsg = nullptr;

    void CaBut_Click(int Index);
    bool running() const { return m_running; }

private:
    void count();
    void download();
    void stopOrClose();
    void setRunning(bool on);

    bool m_running = false;
    bool m_stop = false;
    bool m_closeAfterRun = false;
};
