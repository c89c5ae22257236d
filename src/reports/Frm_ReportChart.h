#pragma once
// The chart of a report page's grid (檢視圖表) until the chart window with
// its drawn charts takes over: the title, the dates and one bar per day or
// month. While it is open the rest of the program takes no input; Esc or its
// close button gives it back. It installs itself as ReportChart's presenter.

#include "reports/ReportChart.h"

#include <QDialog>

class QTableWidget;

class Frm_ReportChart : public QDialog {
    Q_OBJECT
public:
    explicit Frm_ReportChart(const ReportChart::Request &request, QWidget *parent = nullptr);

    QTableWidget *Bars = nullptr;
};
