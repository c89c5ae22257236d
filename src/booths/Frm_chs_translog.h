#pragma once
// 包廂歷史消費記錄: the closed bills of the tile's booth for a day, a period
// or one customer field, newest first, with their count and total, and the
// lines of the bill pointed at (by a click, or by an arrow key: the bill of
// the row the selection leaves). It only reads; what it lists is
// BoothBillHistory's.

#include "booths/BoothBillHistory.h"
#include "booths/BoothDialog.h"

#include <array>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class Frm_chs_translog : public BoothDialog {
    Q_OBJECT
public:
    Frm_chs_translog();

    FlexGrid *HFGrid = nullptr;            // the bills
    std::array<QLabel *, 4> Label1{};      // 至, 主檔, 明細, the total
    QTreeWidget *LView = nullptr;          // the pointed bill's lines
    std::array<QRadioButton *, 3> Opta{};  // 單日, 期間, 指定
    std::array<QDateEdit *, 3> DTPa{};
    QComboBox *Cmba = nullptr;             // the field of 指定
    QLineEdit *Txt = nullptr;              // its value

    void Cmdstart_Click() override { SearchBills(); }
    void loadBooth() override;
    void readBooth(const BoothDlgRecord &booth, const QDateTime &now) override;
    // The search the boxes ask for, its bills and the first one's lines read
    // off the screen's thread (the counting box over the dialog).
    void SearchBills();
    void ShowBillLines(const QString &date, qint64 number);
    void HFGrid_Pointed(int row);

    const BoothBillHistory::Found &found() const { return m_found; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The bills a search found and the lines of the first of them.
    struct Read {
        BoothBillHistory::Found found;
        QList<BoothBillHistory::Line> lines;
    };
    static Read read(qint64 serial, const BoothBillHistory::Search &search);
    BoothBillHistory::Search searchShown() const;
    void showRead(const Read &r);
    void showLines(const QList<BoothBillHistory::Line> &lines);
    BoothBillHistory::Found m_found;
    // The search the dialog opens with (the day of its opening) and what it found.
    BoothBillHistory::Search m_openingSearch;
    Read m_opening;
};
