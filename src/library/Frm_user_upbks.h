#pragma once
// 【分享店內書籍資料】: lists the shop's books of a range of creation days
// that have a 13-character code, a title and a price, and adds each one the
// library server lacks as a library record of this shop (the server names
// the shop from its login). The upload goes off the screen's thread; the
// window waits while it runs, and a stop asks and ends the run after the
// current book.

#include "library/LibraryRecord.h"
#include "library/LibraryRunWindow.h"

class FlexGrid;
class QProgressBar;

// CaBut: 過濾店內書籍, 開始上傳, Esc 離開; Txt: 過濾後書數, 已上傳書數,
// 重覆書數; Label1 4 the filter rule, 6 the shop's name.
class Frm_user_upbks : public LibraryRunWindow {
    Q_OBJECT
public:
    Frm_user_upbks();

    FlexGrid *HFGrid = nullptr;
    QProgressBar *ProBar = nullptr;

    // The sharing shop's name, as the opener hands it (shown only: the
    // library server fills BKCREATE from this shop's login).
    void setShopName(const QString &name);
    void CaBut_Click(int Index) override;

private:
    void filter();
    void upload();

    QList<ShopBookRow> m_books;  // the listed books, as the grid shows them
};
