#include "ui/FlexGrid.h"

#include "core/StoredDate.h"

#include "ui/ProportionalResizer.h"
#include "db/Recordset.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <cmath>

// ---- FlexGrid ----------------------------------------------------------------

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void FlexGrid::setOneLineRows()
{
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void FlexGrid::setRows(int rows)
{
    const int old = rowCount();
    setRowCount(qMax(0, rows - m_fixedRows));
    for (int r = old; r < rowCount(); ++r)
        if (m_fixedCols && !verticalHeaderItem(r))
            setVerticalHeaderItem(r, new QTableWidgetItem(QString()));  // no automatic row numbers
    if (m_rowIds.size() > rowCount())
        m_rowIds.resize(rowCount());
}

void FlexGrid::setCols(int cols) { setColumnCount(qMax(0, cols - m_fixedCols)); }

void FlexGrid::setFixedRows(int n)
{
    m_fixedRows = qBound(0, n, 1);
    horizontalHeader()->setVisible(m_fixedRows == 1);
}

void FlexGrid::setFixedCols(int n)
{
    m_fixedCols = qBound(0, n, 1);
    verticalHeader()->setVisible(m_fixedCols == 1);
}

void FlexGrid::Clear()
{
    clearContents();
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem *h = horizontalHeaderItem(c))
            h->setText(QString());
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *h = verticalHeaderItem(r))
            h->setText(QString());
    m_corner.clear();
    m_rowIds.clear();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const int r = row - m_fixedRows;
    const int c = col - m_fixedCols;
    if (r < 0 && c < 0)
        return m_corner;
    if (r < 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(c);
        return h ? h->text() : QString();
    }
    if (c < 0) {
        const QTableWidgetItem *h = verticalHeaderItem(r);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *i = item(r, c);
    return i ? i->text() : QString();
}

QTableWidgetItem *FlexGrid::cell(int row, int col)
{
    const int r = row - m_fixedRows;
    const int c = col - m_fixedCols;
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount())
        return nullptr;
    QTableWidgetItem *i = item(r, c);
    if (!i) {
        i = new QTableWidgetItem;
        setItem(r, c, i);
    }
    return i;
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    const int r = row - m_fixedRows;
    const int c = col - m_fixedCols;
    if (r >= rowCount() || c >= columnCount())
        return;
    if (r < 0 && c < 0) {
        m_corner = text;
    } else if (r < 0) {
        if (QTableWidgetItem *h = horizontalHeaderItem(c))
            h->setText(text);
        else
            setHorizontalHeaderItem(c, new QTableWidgetItem(text));
    } else if (c < 0) {
        if (QTableWidgetItem *h = verticalHeaderItem(r))
            h->setText(text);
        else
            setVerticalHeaderItem(r, new QTableWidgetItem(text));
    } else {
        cell(row, col)->setText(text);
    }
}

namespace {
QString gridCellText(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
}  // namespace

void FlexGrid::setData(const QStringList &headers, const QList<QVariantList> &rows, const QList<qint64> &rowIds)
{
    setUpdatesEnabled(false);
    clear();
    m_corner.clear();
    setRowCount(0);
    setCols(int(headers.size()) + m_fixedCols);
    setRows(int(rows.size()) + m_fixedRows);
    for (int c = 0; c < headers.size(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(headers.at(c)));
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &values = rows.at(r);
        for (int c = 0; c < headers.size(); ++c)
            setItem(r, c, new QTableWidgetItem(gridCellText(values.value(c))));
    }
    m_rowIds = rowIds;
    setUpdatesEnabled(true);
}

void FlexGrid::appendData(const QList<QVariantList> &rows, const QList<qint64> &rowIds)
{
    setUpdatesEnabled(false);
    const int first = rowCount();
    setRowCount(first + int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &values = rows.at(r);
        for (int c = 0; c < columnCount(); ++c)
            setItem(first + r, c, new QTableWidgetItem(gridCellText(values.value(c))));
    }
    // Row ids stay by data row: rows without one keep their places.
    while (m_rowIds.size() < first)
        m_rowIds << -1;
    m_rowIds.resize(first);
    m_rowIds << rowIds;
    setUpdatesEnabled(true);
}

void FlexGrid::setDataSource(const Recordset &rs)
{
    setData(rs.fieldNames(), rs.rows(), rs.rowIds());
}

void FlexGrid::setDataSource(const RecordsetModel &model)
{
    QList<QVariantList> rows;
    QList<qint64> ids;
    for (int r = 0; r < model.rowCount(); ++r) {
        rows << model.rowValues(r);
        ids << model.rowIdAt(r);
    }
    setData(model.headers(), rows, ids);
}

qint64 FlexGrid::ColWidth(int col) const
{
    const int c = col - m_fixedCols;
    if (c < 0)
        return verticalHeader()->isVisible() ? pixelsToTwips(verticalHeader()->width(), this) : 0;
    if (isColumnHidden(c))
        return 0;
    return pixelsToTwips(columnWidth(c), this);
}

void FlexGrid::setColWidth(int col, qint64 twips)
{
    const int c = col - m_fixedCols;
    const int px = twips <= 0 ? 0 : qMax(1, twipsToPixels(twips, this));
    if (c < 0) {
        if (!m_fixedCols)
            return;
        verticalHeader()->setVisible(px > 0);
        if (px > 0)
            verticalHeader()->setFixedWidth(px);
        return;
    }
    if (c >= columnCount())
        return;
    setColumnHidden(c, px == 0);
    if (px > 0) {
        horizontalHeader()->setMinimumSectionSize(qMin(horizontalHeader()->minimumSectionSize(), px));
        setColumnWidth(c, px);
    }
}

qint64 FlexGrid::RowHeight(int row) const
{
    const int r = row - m_fixedRows;
    if (r < 0)
        return pixelsToTwips(horizontalHeader()->height(), this);
    return pixelsToTwips(rowHeight(r), this);
}

int FlexGrid::TopRow() const
{
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + m_fixedRows;
}

void FlexGrid::setTopRow(int row)
{
    const int r = qBound(0, row - m_fixedRows, qMax(0, rowCount() - 1));
    verticalScrollBar()->setValue(r);
}

bool FlexGrid::RowIsVisible(int row) const
{
    const int r = row - m_fixedRows;
    if (r < 0)
        return horizontalHeader()->isVisible();
    if (r >= rowCount() || isRowHidden(r))
        return false;
    const int y = rowViewportPosition(r);
    return y >= 0 && y + rowHeight(r) <= viewport()->height();
}

void FlexGrid::setRow(int row)
{
    const int r = row - m_fixedRows;
    if (r >= 0 && r < rowCount())
        setCurrentCell(r, qMax(0, currentColumn()));
}

namespace {
int mouseKeys(const QWheelEvent *e)
{
    int keys = 0;
    if (e->buttons() & Qt::LeftButton)
        keys |= 0x1;
    if (e->buttons() & Qt::RightButton)
        keys |= 0x2;
    if (e->modifiers() & Qt::ShiftModifier)
        keys |= 0x4;
    if (e->modifiers() & Qt::ControlModifier)
        keys |= 0x8;
    if (e->buttons() & Qt::MiddleButton)
        keys |= 0x10;
    return keys;
}
}  // namespace

void FlexGrid::keepTextsWhole()
{
    m_fitted = true;
    ensurePolished();  // the font it will be shown in, also before the window is first shown
    const QFontMetrics fm = fontMetrics();  // as painted on this grid's screen
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    for (int c = FixedCols(); c < Cols(); ++c) {
        const int data = c - FixedCols();
        if (isColumnHidden(data))
            continue;
        int widest = 0;
        for (int r = 0; r < Rows(); ++r)
            widest = qMax(widest, fm.horizontalAdvance(TextMatrix(r, c)));
        // Qt's own hint for the rows in view decides by a pixel where it is wider.
        const int whole = qMax(widest + 2 * margin + 1, sizeHintForColumn(data));
        if (columnWidth(data) < whole)
            setColumnWidth(data, whole);
    }
}

void FlexGrid::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    if (m_fitted)
        keepTextsWhole();
}

void FlexGrid::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (m_fitted && event->type() == QEvent::FontChange)
        keepTextsWhole();
}

void FlexGrid::wheelEvent(QWheelEvent *event)
{
    const int rotation = event->angleDelta().y();
    if (rotation == 0) {
        QTableWidget::wheelEvent(event);
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    const int keys = mouseKeys(event);
    if (m_pagesOnWheel)
        MSHFGIRDMod::WheelScrollHFGrid(this, keys, rotation, at.x(), at.y());
    event->accept();
    emit MouseWheel(keys, rotation, at.x(), at.y());
}

namespace MSHFGIRDMod {

// ---- page scroll -------------------------------------------------------------

namespace {
int headerRows(const QTableView *grid) { return grid->horizontalHeader()->isVisible() ? 1 : 0; }

bool rowInView(const QTableView *grid, int dataRow)
{
    if (dataRow < 0 || dataRow >= grid->model()->rowCount() || grid->isRowHidden(dataRow))
        return false;
    const int y = grid->rowViewportPosition(dataRow);
    return y >= 0 && y + grid->rowHeight(dataRow) <= grid->viewport()->height();
}
}  // namespace

void WheelScrollHFGrid(QTableView *grid, int, int Rotation, int, int)
{
    if (!grid || !grid->model())
        return;
    const int fixed = headerRows(grid);
    const int rows = grid->model()->rowCount() + fixed;
    const int rowHeight0 = fixed ? grid->horizontalHeader()->height()
                                 : (grid->model()->rowCount() ? grid->rowHeight(0)
                                                              : grid->verticalHeader()->defaultSectionSize());
    if (rowHeight0 <= 0)
        return;
    int page = grid->height() / rowHeight0;
    if (page > rows)
        return;
    const int topData = qMax(0, grid->rowAt(0));
    const int top = topData + fixed;
    while (page > 0 && !rowInView(grid, top + page - fixed))
        --page;
    const int first = fixed ? 1 : 0;
    const int newTop = Rotation <= 0 ? qMin(top + page, rows - 1) : qMax(top - page, first);
    const int target = newTop - fixed;
    if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
        grid->verticalScrollBar()->setValue(target);
    } else {
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column))
            ++column;
        grid->scrollTo(grid->model()->index(target, column), QAbstractItemView::PositionAtTop);
    }
}

// ---- dates and column fitting ------------------------------------------------

bool readsAsNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

bool readsAsDate(const QString &text, QDateTime *when)
{
    // The shop's stored texts only, through the one date reader: a grid shows
    // what a recordset read, and anything else is text.
    QDateTime read = StoredDate::dateTime(text);
    if (!read.isValid()) {
        if (const QDate d = StoredDate::date(text); d.isValid())
            read = QDateTime(d, QTime(0, 0));
        else if (const QTime tm = StoredDate::time(text); tm.isValid())
            read = QDateTime(QDate(1899, 12, 30), tm);  // a time of day alone: that time on the zero day
    }
    if (!read.isValid())
        return false;
    if (when)
        *when = read;
    return true;
}

namespace {
bool isDateCell(const QString &text, QDateTime *when = nullptr)
{
    return !readsAsNumber(text) && readsAsDate(text, when);
}

// A time of day stored without a date reads as that time on the zero day. Only
// such texts show as a time: a real date before 2000 keeps its day.
bool isTimeOnly(const QDateTime &when) { return when.date() == QDate(1899, 12, 30); }

QFont parentFont(const QWidget *grid)
{
    return grid->parentWidget() ? grid->parentWidget()->font() : grid->font();
}

qint64 textTwips(const QWidget *grid, const QFont &font, const QString &text)
{
    return pixelsToTwips(QFontMetrics(font).horizontalAdvance(text), grid);
}

// The column's text with the most characters (the first of equals).
QString longestText(const FlexGrid *grid, int col)
{
    QString longest;
    for (int r = 0; r < grid->Rows(); ++r) {
        const QString t = grid->TextMatrix(r, col);
        if (t.size() > longest.size())
            longest = t;
    }
    return longest;
}

// A fitted width never hides a column: hiding is the window's own 0.
void setFittedWidth(FlexGrid *grid, int col, qint64 twips)
{
    grid->setColWidth(col, qMax<qint64>(twips, pixelsToTwips(1, grid) + 1));
}

enum class Shown { NoDate, Day, OtherDate };

// Rewrites a date cell as the mode shows it; says how the cell reads.
Shown showDate(FlexGrid *grid, int r, int c, DateCells mode)
{
    const QString t = grid->TextMatrix(r, c);
    QDateTime when;
    if (!isDateCell(t, &when))
        return Shown::NoDate;
    const QString day = when.date().toString(QStringLiteral("yyyy-MM-dd"));
    switch (mode) {
    case DateCells::AsRead:
        return Shown::OtherDate;
    case DateCells::MidnightAsDay:
    case DateCells::EndingMidnightAsDay: {
        const bool midnight = mode == DateCells::MidnightAsDay ? t.contains(QLatin1String("00:00:00"))
                                                               : t.trimmed().endsWith(QLatin1String("00:00:00"));
        if (!midnight)
            return Shown::OtherDate;
        grid->setTextMatrix(r, c, day);
        return Shown::Day;
    }
    case DateCells::DayOrTime: {
        const bool dayOnly = (!t.contains(QLatin1Char(':')) && t.size() <= 10) ||
                             t.right(8) == QLatin1String("00:00:00");
        if (dayOnly) {
            grid->setTextMatrix(r, c, day);
            return Shown::Day;
        }
        if (isTimeOnly(when))
            grid->setTextMatrix(r, c, when.time().toString(QStringLiteral("HH:mm:ss")));
        return Shown::OtherDate;
    }
    case DateCells::DayOrDateTime: {
        if (isTimeOnly(when))
            return Shown::OtherDate;  // a time of day alone keeps its text
        const bool dayOnly = !t.contains(QLatin1Char(':')) || when.time() == QTime(0, 0);
        grid->setTextMatrix(r, c, dayOnly ? day : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return dayOnly ? Shown::Day : Shown::OtherDate;
    }
    }
    return Shown::OtherDate;
}
}  // namespace

void showNumberedRows(FlexGrid *grid, const QStringList &headers, const QList<QStringList> &rows, const ColumnFit &fit)
{
    QList<QVariantList> cells;
    cells.reserve(rows.size());
    for (const QStringList &row : rows)
        cells << QVariantList(row.cbegin(), row.cend());
    grid->setData(headers, cells);
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, QString::number(r));
    fitColumns(grid, fit);
}

void fitColumns(FlexGrid *grid, const ColumnFit &fit)
{
    if (!grid)
        return;
    const QFont font = parentFont(grid);
    const ScreenScale scale = screenScale(grid);
    const int last = grid->Rows() - 1;
    for (int c = 0; c < grid->Cols(); ++c) {
        QString longest = fit.measureShown ? QString() : longestText(grid, c);
        Shown lastShown = Shown::NoDate;
        for (int r = 0; r <= last; ++r) {
            const Shown shown = showDate(grid, r, c, fit.dates);
            if (r == last)
                lastShown = shown;
        }
        if (fit.measureShown)
            longest = longestText(grid, c);
        qint64 width = textTwips(grid, font, longest);
        if (fit.scaleToScreen)
            width = qRound64(double(width) * scale.x * scale.y);
        width += lastShown == Shown::NoDate ? fit.plus : lastShown == Shown::Day ? fit.plusLastDay : fit.plusLastDate;
        setFittedWidth(grid, c, width);
    }
    // The rule's additions were made for dates read with their time of day
    // (a day shown loses " 00:00:00", hence the minus) and for cells without
    // margins; a day stored as a day, or a number at the rule's +100, would
    // lose its last characters. A fitted column still shows its widest text
    // whole, also in the font the grid is shown in (FlexGrid::showEvent).
    grid->keepTextsWhole();
}

void AutoFitDataGrid(QTableView *grid, QWidget *)
{
    if (!grid || !grid->model())
        return;
    // Measured in the grid's own font, over the caption and the rows in view.
    // With no row in view the captions alone decide, so no column vanishes.
    const QFontMetrics fm(grid->font());
    const QAbstractItemModel *m = grid->model();
    const int first = qMax(0, grid->rowAt(0));
    int lastShown = grid->rowAt(grid->viewport()->height() - 1);
    if (lastShown < 0)
        lastShown = m->rowCount() - 1;
    auto measure = [&](const QString &t) {
        return pixelsToTwips(fm.horizontalAdvance(t), grid) + 12 * t.size() + 220;
    };
    for (int c = 0; c < m->columnCount(); ++c) {
        qint64 width = measure(m->headerData(c, Qt::Horizontal).toString());
        for (int r = first; r <= lastShown && r < m->rowCount(); ++r)
            width = qMax(width, measure(m->data(m->index(r, c)).toString()));
        grid->setColumnWidth(c, twipsToPixels(width, grid));
    }
}

}  // namespace MSHFGIRDMod
