#pragma once
// The grid of the windows (in place of the flex grids) and its helpers: the
// mouse-wheel hook that hands a wheel turn to the window's MouseWheel member,
// the page scroll, and the column fitting and date formatting of grid cells.
//
// A FlexGrid counts like the grids the windows were written for: row 0 is the
// header row (the column names when bound to a recordset), column 0 the fixed
// column at the left (empty unless the window numbers its rows there); data
// cells start at row 1, column 1. Widths are in twips; a width of 0 hides the
// column.

#include <QDateTime>
#include <QTableWidget>

class Recordset;
class RecordsetModel;
class QWheelEvent;

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);

    // Shows a copy of the recordset's rows: header row of field names, one row
    // per record; the rows stay when the recordset is released.
    void setDataSource(const Recordset &rs);
    void setDataSource(const RecordsetModel &model);
    // Fills the grid by hand: headers for the data columns (column 1 on).
    void setData(const QStringList &headers, const QList<QVariantList> &rows, const QList<qint64> &rowIds = {});
    // The row id of the record shown in a row (-1 when none).
    qint64 RowId(int row) const { return m_rowIds.value(row - FixedRows(), -1); }
    void Clear();

    int Rows() const { return rowCount() + FixedRows(); }
    void setRows(int rows);
    int Cols() const { return columnCount() + FixedCols(); }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);  // 0 or 1
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);  // 0 or 1

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    QTableWidgetItem *cell(int row, int col);  // a data cell (not fixed), created on demand

    qint64 ColWidth(int col) const;
    void setColWidth(int col, qint64 twips);
    qint64 RowHeight(int row) const;

    // The first data row shown at the top, and whether a row is wholly in view.
    int TopRow() const;
    void setTopRow(int row);
    bool RowIsVisible(int row) const;

    // The current cell.
    int Row() const { return currentRow() < 0 ? -1 : currentRow() + FixedRows(); }
    int Col() const { return currentColumn() < 0 ? -1 : currentColumn() + FixedCols(); }
    void setRow(int row);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    QString m_corner;          // row 0, column 0
    QList<qint64> m_rowIds;    // by data row
};

namespace MSHFGIRDMod {

// Hooks a window for the wheel: a wheel turn over it or over a grid in it calls
// the window's public member MouseWheel(MouseKeys, Rotation, Xpos, Ypos) by
// name (Rotation 120 per notch, positive away from the user; Xpos, Ypos the
// pointer on the screen). Unhook on unload; unhooking a window not hooked is
// harmless.
void HookWheel(QWidget *window);
void UnhookWheel(QWidget *window);
bool isHooked(const QWidget *window);
// Hands a wheel event to the hooked window that holds w; false when none took it.
bool WheelWndProc(QWidget *w, QWheelEvent *event);
// True when the screen point lies inside the widget's rectangle, edges included.
bool PtInWindow(const QWidget *w, int x, int y);
// The grid of the window under a screen point, or nullptr.
QTableView *gridAt(QWidget *window, const QPoint &screenPoint);

// One page of whole rows per call: up when Rotation > 0 (not above the first
// data row), otherwise down (not below the last row); nothing when all rows fit.
void WheelScrollHFGrid(QTableView *grid, int MouseKeys, int Rotation, int Xpos, int Ypos);

// Column fitting, widths measured in the font of the grid's parent window:
// every column as wide as its longest text + 320 twips.
void AutoFitGrid(FlexGrid *grid);
// Date cells holding "00:00:00" shown as "yyyy-MM-dd"; widths longest text
// (as read) + 100 twips, - 430 when the column's last cell is a date.
void AutoFitGridDates(FlexGrid *grid);
// As AutoFitGridDates for cells ending in "00:00:00", widths scaled to the
// screen against 1024 x 768: text width x ScaleX x ScaleY + 100, - 900 for a
// date column.
void AutoFitGridScaled(FlexGrid *grid);
// Dates as "yyyy-MM-dd", times of day alone as "HH:mm:ss"; widths + 100 (last
// cell a number or no date), - 430 (last cell a rewritten date), + 320 otherwise.
void FormatGridDates(FlexGrid *grid);
// Dates without a time of day as "yyyy-MM-dd", others "yyyy-MM-dd HH:mm:ss";
// every column fitted to its longest text + 320 twips.
void FormatGridDateTimes(FlexGrid *grid);
// A table over a model: each column as wide as the largest of text width
// + 12 twips per character + 220 over its caption and the rows in view,
// measured in the grid's font.
void AutoFitDataGrid(QTableView *grid, QWidget *window = nullptr);

// Whether a cell text reads as a date (or a time of day), and which.
bool readsAsDate(const QString &text, QDateTime *when = nullptr);
bool readsAsNumber(const QString &text);

}  // namespace MSHFGIRDMod
