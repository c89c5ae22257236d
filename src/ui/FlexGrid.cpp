#include "ui/FlexGrid.h"

#include "ui/ProportionalResizer.h"
#include "db/Recordset.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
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
QString cellText(const QVariant &v)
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
            setItem(r, c, new QTableWidgetItem(cellText(values.value(c))));
    }
    m_rowIds = rowIds;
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

void FlexGrid::wheelEvent(QWheelEvent *event)
{
    if (!MSHFGIRDMod::WheelWndProc(this, event))
        QTableWidget::wheelEvent(event);
}

// ---- wheel hook --------------------------------------------------------------

namespace MSHFGIRDMod {

namespace {
class WheelHook : public QObject {
public:
    using QObject::QObject;

protected:
    // A wheel turn that reaches the hooked window itself (over its background,
    // or passed up by a control that did not use it).
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel)
            return WheelWndProc(static_cast<QWidget *>(watched), static_cast<QWheelEvent *>(event));
        return false;
    }
};

const char *const kHookProperty = "PrevWndProc";

QWidget *hookedAncestor(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (isHooked(w))
            return w;
    return nullptr;
}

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

// A grid (or list) found from a widget under the pointer: the view itself when
// the pointer is over its viewport or headers.
QTableView *tableOf(QWidget *w, QWidget *stop)
{
    for (; w && w != stop; w = w->parentWidget())
        if (auto *view = qobject_cast<QTableView *>(w))
            return view;
    return nullptr;
}
}  // namespace

void HookWheel(QWidget *window)
{
    if (!window || isHooked(window))
        return;
    auto *hook = new WheelHook(window);
    hook->setObjectName(QString::fromLatin1(kHookProperty));
    window->installEventFilter(hook);
    window->setProperty(kHookProperty, QVariant::fromValue(static_cast<QObject *>(hook)));
}

void UnhookWheel(QWidget *window)
{
    if (!window)
        return;
    QObject *hook = window->property(kHookProperty).value<QObject *>();
    window->setProperty(kHookProperty, QVariant());
    if (hook) {
        window->removeEventFilter(hook);
        delete hook;
    }
}

bool isHooked(const QWidget *window)
{
    return window && window->property(kHookProperty).value<QObject *>() != nullptr;
}

bool WheelWndProc(QWidget *w, QWheelEvent *event)
{
    QWidget *window = hookedAncestor(w);
    if (!window || event->angleDelta().y() == 0)
        return false;
    // A dropped-down list keeps its own wheel.
    for (QWidget *p = w; p && p != window; p = p->parentWidget())
        if (auto *combo = qobject_cast<QComboBox *>(p); combo && combo->view() && combo->view()->isVisible())
            return false;
    const QPoint at = event->globalPosition().toPoint();
    if (!PtInWindow(window, at.x(), at.y()))
        return false;
    const bool called = QMetaObject::invokeMethod(window, "MouseWheel", Qt::DirectConnection,
                                                  Q_ARG(int, mouseKeys(event)), Q_ARG(int, event->angleDelta().y()),
                                                  Q_ARG(int, at.x()), Q_ARG(int, at.y()));
    if (called)
        event->accept();
    return called;
}

bool PtInWindow(const QWidget *w, int x, int y)
{
    if (!w)
        return false;
    const QPoint tl = w->mapToGlobal(QPoint(0, 0));
    return x >= tl.x() && x <= tl.x() + w->width() && y >= tl.y() && y <= tl.y() + w->height();
}

QTableView *gridAt(QWidget *window, const QPoint &screenPoint)
{
    if (!window)
        return nullptr;
    const QPoint local = window->mapFromGlobal(screenPoint);
    return tableOf(window->childAt(local), window);
}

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
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    static const char *const dateTimes[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                            "yyyy-MM-dd HH:mm",    "yyyy/MM/dd HH:mm:ss",     "yyyy/M/d H:mm:ss",
                                            "yyyy-M-d H:mm:ss",    "yyyy/MM/dd HH:mm"};
    for (const char *f : dateTimes) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) {
            if (when)
                *when = dt;
            return true;
        }
    }
    static const char *const dates[] = {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d"};
    for (const char *f : dates) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            if (when)
                *when = QDateTime(d, QTime(0, 0));
            return true;
        }
    }
    // A time of day alone reads as that time on the zero day (a year before 2000).
    static const char *const times[] = {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"};
    for (const char *f : times) {
        const QTime tm = QTime::fromString(t, QLatin1String(f));
        if (tm.isValid()) {
            if (when)
                *when = QDateTime(QDate(1899, 12, 30), tm);
            return true;
        }
    }
    return false;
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

enum class Fit { Dates, Scaled };

void fitDates(FlexGrid *grid, Fit kind)
{
    const QFont font = parentFont(grid);
    const ScreenScale scale = screenScale(grid);
    for (int c = 0; c < grid->Cols(); ++c) {
        const QString longest = longestText(grid, c);
        const bool lastIsDate = grid->Rows() > 0 && isDateCell(grid->TextMatrix(grid->Rows() - 1, c));
        for (int r = 0; r < grid->Rows(); ++r) {
            const QString t = grid->TextMatrix(r, c);
            const bool midnight = kind == Fit::Dates ? t.contains(QLatin1String("00:00:00"))
                                                     : t.trimmed().endsWith(QLatin1String("00:00:00"));
            QDateTime when;
            if (midnight && isDateCell(t, &when))
                grid->setTextMatrix(r, c, when.date().toString(QStringLiteral("yyyy-MM-dd")));
        }
        qint64 width = textTwips(grid, font, longest);
        if (kind == Fit::Scaled)
            width = qRound64(double(width) * scale.x * scale.y);
        width += lastIsDate ? (kind == Fit::Scaled ? -900 : -430) : 100;
        setFittedWidth(grid, c, width);
    }
}
}  // namespace

void AutoFitGrid(FlexGrid *grid)
{
    if (!grid)
        return;
    const QFont font = parentFont(grid);
    for (int c = 0; c < grid->Cols(); ++c)
        setFittedWidth(grid, c, textTwips(grid, font, longestText(grid, c)) + 320);
}

void AutoFitGridDates(FlexGrid *grid)
{
    if (grid)
        fitDates(grid, Fit::Dates);
}

void AutoFitGridScaled(FlexGrid *grid)
{
    if (grid)
        fitDates(grid, Fit::Scaled);
}

void FormatGridDates(FlexGrid *grid)
{
    if (!grid)
        return;
    const QFont font = parentFont(grid);
    for (int c = 0; c < grid->Cols(); ++c) {
        const QString longest = longestText(grid, c);
        const int last = grid->Rows() - 1;
        enum { NoDate, RewrittenDate, OtherDate } lastKind = NoDate;
        for (int r = 0; r <= last; ++r) {
            const QString t = grid->TextMatrix(r, c);
            QDateTime when;
            if (!isDateCell(t, &when))
                continue;
            const bool dayOnly = (!t.contains(QLatin1Char(':')) && t.size() <= 10) ||
                                 t.right(8) == QLatin1String("00:00:00");
            if (dayOnly)
                grid->setTextMatrix(r, c, when.date().toString(QStringLiteral("yyyy-MM-dd")));
            else if (isTimeOnly(when))
                grid->setTextMatrix(r, c, when.time().toString(QStringLiteral("HH:mm:ss")));
            if (r == last)
                lastKind = dayOnly ? RewrittenDate : OtherDate;
        }
        qint64 width = textTwips(grid, font, longest);
        width += lastKind == NoDate ? 100 : lastKind == RewrittenDate ? -430 : 320;
        setFittedWidth(grid, c, width);
    }
}

void FormatGridDateTimes(FlexGrid *grid)
{
    if (!grid)
        return;
    for (int c = 0; c < grid->Cols(); ++c)
        for (int r = 0; r < grid->Rows(); ++r) {
            const QString t = grid->TextMatrix(r, c);
            QDateTime when;
            if (!isDateCell(t, &when) || isTimeOnly(when))
                continue;  // a time of day alone keeps its text
            const bool dayOnly = !t.contains(QLatin1Char(':')) || when.time() == QTime(0, 0);
            grid->setTextMatrix(r, c, when.toString(dayOnly ? QStringLiteral("yyyy-MM-dd")
                                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
    AutoFitGrid(grid);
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
