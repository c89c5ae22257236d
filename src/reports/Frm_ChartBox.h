#pragma once
// 綜合圖表分析圖: the bar chart of a counter report (takings per day or
// month, visitors per day) on one ChartBox that fills the window, with Esc
// 離開 and 放大 over its corner. It installs itself as the report page's
// chart presenter; the counter and the menu wait while it is open.

#include "reports/ReportChart.h"
#include "ui/MenuChildWindow.h"

class ChartBox;
class GlossButton;

class Frm_ChartBox : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_ChartBox();

    ChartBox *ChartBox1 = nullptr;
    GlossButton *CaBut1 = nullptr;  // Esc 離開
    GlossButton *CaBut2 = nullptr;  // 放大

    // The three loaders: visitors per day (54, 55), takings per day (41)
    // and per month (53), each from the report grid (row 0 the headings,
    // column 0 the row numbers).
    void Load_NewChart(const QList<QStringList> &grid);
    void Load_NewChart_A(const QList<QStringList> &grid);
    void Load_NewChart_B(const QList<QStringList> &grid);

    // Titles, the loader of the report, and the window shown.
    static Frm_ChartBox *present(const ReportChart::Request &request);

    void CaBut1_Click();
    void CaBut2_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void load(ReportChart::Loader loader, const QList<QStringList> &grid);
};
