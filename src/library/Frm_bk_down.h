#pragma once
// 下載〔總書庫〕: copies the library server's records of a range of creation
// days that this shop's copy lacks into it, after showing how many records
// each store holds and how many the range has. The run goes off the screen's
// thread and on while the window is minimised; the window waits while it
// runs, and a stop asks and ends the run after the current record.

#include "library/LibraryExchange.h"
#include "library/LibraryRunWindow.h"

class QProgressBar;

// CaBut: 讀取期間書數, 開始下載, Esc 離開; Txt: 目標書數, 下載書數, 重複書數;
// Label1 0..3 the counts and newest dates.
class Frm_bk_down : public LibraryRunWindow {
    Q_OBJECT
public:
    Frm_bk_down();

    QProgressBar *ProgressBar1 = nullptr;

    void CaBut_Click(int Index) override;

private:
    void count();
    void download();
    void showStep(const LibraryExchange::Step &s);
};
