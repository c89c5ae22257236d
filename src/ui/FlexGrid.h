#pragma once
// The grid of the windows (in place of the flex grids) and its helpers: the
// page scroll on the wheel, and the column fitting and date formatting of grid
// cells.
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
    // Adds rows below the last one, in the columns setData gave (a list read
    // a page at a time).
    void appendData(const QList<QVariantList> &rows, const QList<qint64> &rowIds = {});
    // Rows one line of text high (the style's rows are nearly two): a grid
    // left a few rows' height on a small screen shows as many rows as fit.
    void setOneLineRows();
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

    // A wheel turn pages the grid (MSHFGIRDMod::WheelScrollHFGrid) and is told
    // to whoever listens; a window with its own wheel rule turns paging off.
    void setPagesOnWheel(bool pages) { m_pagesOnWheel = pages; }
    bool pagesOnWheel() const { return m_pagesOnWheel; }

    // Widens each shown column to its widest text (in the grid's font, with
    // the cells' margins) where it is narrower; once called, again whenever
    // the grid is shown or given another font. MSHFGIRDMod::fitColumns ends
    // with it, so no fitted column cuts a text.
    void keepTextsWhole();

signals:
    // MouseKeys as the wheel handlers count them (1 left, 2 right, 4 Shift,
    // 8 Ctrl, 16 middle), Rotation 120 per notch, positive away from the user;
    // Xpos, Ypos the pointer on the screen.
    void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_pagesOnWheel = true;
    bool m_fitted = false;
    QString m_corner;          // row 0, column 0
    QList<qint64> m_rowIds;    // by data row
};

namespace MSHFGIRDMod {

// One page of whole rows per call: up when Rotation > 0 (not above the first
// data row), otherwise down (not below the last row); nothing when all rows fit.
void WheelScrollHFGrid(QTableView *grid, int MouseKeys, int Rotation, int Xpos, int Ypos);

// How fitColumns shows the date cells of a grid (cells that read as a date
// or a time of day and not as a number).
enum class DateCells {
    AsRead,              // every text as it is
    MidnightAsDay,       // a date holding "00:00:00" shows "yyyy-MM-dd"
    EndingMidnightAsDay, // a date ending in "00:00:00" shows "yyyy-MM-dd"
    DayOrTime,           // a day alone (no time, or midnight) "yyyy-MM-dd", a time of day alone "HH:mm:ss"
    DayOrDateTime,       // "yyyy-MM-dd" when there is no time of day, else "yyyy-MM-dd HH:mm:ss"; a time alone as read
};

// Column fitting: each column as wide as its longest text (most characters),
// measured in the font of the grid's parent window, plus an addition in twips
// that depends on the column's last cell.
struct ColumnFit {
    DateCells dates = DateCells::AsRead;
    bool measureShown = false;   // measure the texts as shown, not as read
    bool scaleToScreen = false;  // text width x ScaleX x ScaleY against 1024 x 768
    qint64 plus = 320;           // last cell no date
    qint64 plusLastDay = 320;    // last cell a date shown as a day
    qint64 plusLastDate = 320;   // last cell another date or a time of day
};
void fitColumns(FlexGrid *grid, const ColumnFit &fit = {});
// A list of texts an engine read, shown whole: the headers, the rows from row
// 1 with their running numbers in the fixed column, the columns fitted.
void showNumberedRows(FlexGrid *grid, const QStringList &headers, const QList<QStringList> &rows,
                      const ColumnFit &fit = {});
// The record lists' fit: midnight dates shown as days, widths from the texts as
// read + 100 twips, a date column - 430.
inline constexpr ColumnFit kMidnightAsDay{
    .dates = DateCells::MidnightAsDay, .plus = 100, .plusLastDay = -430, .plusLastDate = -430};

// A table over a model: each column as wide as the largest of text width
// + 12 twips per character + 220 over its caption and the rows in view,
// measured in the grid's font.
void AutoFitDataGrid(QTableView *grid, QWidget *window = nullptr);

// Whether a cell text reads as a date (or a time of day), and which: the
// stored shapes of core/StoredDate only.
bool readsAsDate(const QString &text, QDateTime *when = nullptr);
bool readsAsNumber(const QString &text);

}  // namespace MSHFGIRDMod
