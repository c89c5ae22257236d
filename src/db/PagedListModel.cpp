/*
 * Shows a long list to a view in pages of kPageRows rows. In a loaded list, page() reads a page
 * through statementOf() the first time a row of it is wanted and keeps it in m_pages; in a held
 * list, append() fills the pages and heldRows() unpacks the full ones. Positions are 1-based while
 * page indexes and offsets are 0-based, so position 201 is row 0 of page 1. The caches are keyed
 * by page index, so whatever replaces the list must empty them together, between beginResetModel
 * and endResetModel.
 */
#include "db/PagedListModel.h"

#include "core/Money.h"
#include "db/QueryFacade.h"

bool PagedListModel::load(const QString &table, const QList<Column> &columns, const QString &orderBy, QString *error)
{
    Listing listing;
    listing.from = table;
    for (const Column &c : columns)
        listing.columns << c.name;
    // With no orderBy the row id alone is the order; otherwise it breaks ties, without which rows
    // of equal value could move from one OFFSET page to another.
    listing.orderBy = (orderBy.isEmpty() ? QString() : orderBy + QStringLiteral(", ")) + kRowId;
    listing.rowId = kRowId;
    QString why;
    const QVariant n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, &why);
    beginResetModel();
    m_listing = listing;
    m_types.clear();
    for (const Column &c : columns)
        m_types << c.type;
    // A list whose count failed is still installed, with its columns but no rows, so no page of it
    // is ever read.
    m_count = why.isEmpty() ? n.toLongLong() : 0;
    m_held = false;
    m_pages.clear();
    m_unpacked.clear();
    m_unpackedOrder.clear();
    endResetModel();
    if (error)
        *error = why;
    return why.isEmpty();
}

void PagedListModel::load(const Listing &listing, qint64 count)
{
    beginResetModel();
    m_listing = listing;
    // Left empty on purpose of the lookup in page(): a column without a type is shown as
    // ColType::Text, and a listing that wants amounts formatted does so in its texts function.
    m_types.clear();
    m_count = count;
    m_held = false;
    m_pages.clear();
    m_unpacked.clear();
    m_unpackedOrder.clear();
    endResetModel();
}

void PagedListModel::hold(const QString &table, const QList<Column> &columns, const QString &orderBy)
{
    beginResetModel();
    m_listing = Listing();
    m_listing.from = table;
    for (const Column &c : columns)
        m_listing.columns << c.name;
    m_listing.orderBy = (orderBy.isEmpty() ? QString() : orderBy + QStringLiteral(", ")) + kRowId;
    m_listing.rowId = kRowId;
    m_types.clear();
    for (const Column &c : columns)
        m_types << c.type;
    m_count = 0;
    m_held = true;
    m_pages.clear();
    m_unpacked.clear();
    m_unpackedOrder.clear();
    endResetModel();
}

void PagedListModel::append(const QList<qint64> &rowIds, const QStringList &rows)
{
    const qsizetype n = qMin(rowIds.size(), rows.size());
    // Model rows are int, so a batch that would pass that range is refused whole. An empty batch
    // must stop here too, since beginInsertRows needs a last row not before the first.
    if (!m_held || n == 0 || m_count + n > std::numeric_limits<int>::max())
        return;
    // With 150 rows held and 100 more arriving, rows 150 to 249 are announced; the first 50 fill
    // page 0, which is then packed, and the other 50 begin page 1.
    beginInsertRows({}, int(m_count), int(m_count + n - 1));
    for (qsizetype i = 0; i < n; ++i, ++m_count) {
        Page &p = m_pages[m_count / kPageRows];
        p.rowIds << rowIds.at(i);
        const QString &row = rows.at(i);
        // A break inside a row's text would split it in two when the page is unpacked and shift
        // every row after it.
        p.held << (row.contains(kRowBreak) ? QString(row).replace(kRowBreak, QLatin1Char(' ')) : row);
        if (p.held.size() == kPageRows) {
            // Packed once full: the rows' texts in UTF-8 and compressed take
            // a fraction of what as many strings do.
            p.packed = qCompress(p.held.join(kRowBreak).toUtf8(), 1);
            p.packed.squeeze();  // qCompress leaves room for the uncompressed size
            p.rowIds.squeeze();
            // From here on a non-empty packed is what tells heldRows() to unpack instead of
            // reading held.
            p.held = QStringList();
        }
    }
    endInsertRows();
}

std::pair<QString, QVariantList> PagedListModel::wholeStatement() const
{
    QStringList picks = m_listing.columns;
    picks << kRowId;
    return {QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(picks.join(QStringLiteral(", ")), m_listing.from, m_listing.orderBy),
            {}};
}

// Joins the cells in column order. Both break characters are replaced inside the values, so that
// splitting at kCellBreak in textsAt() gives back exactly one text per column.
QString PagedListModel::rowText(const QVariantList &values) const
{
    QString row;
    for (int c = 0; c < values.size(); ++c) {
        if (c > 0)
            row += kCellBreak;
        row += cellText(m_types.value(c, ColType::Text), values.at(c))
                   .replace(kCellBreak, QLatin1Char(' '))
                   .replace(kRowBreak, QLatin1Char(' '));
    }
    row.squeeze();
    return row;
}

void PagedListModel::clear()
{
    beginResetModel();
    m_listing = Listing();
    m_types.clear();
    m_count = 0;
    m_held = false;
    m_pages.clear();
    m_unpacked.clear();
    m_unpackedOrder.clear();
    endResetModel();
}

// Builds the read of one page from its 0-based index. The listing's own values come first in the
// parameters and the seek bounds after them, the same order in which their conditions are joined.
std::pair<QString, QVariantList> PagedListModel::statementOf(qint64 index) const
{
    const Listing &l = m_listing;
    QStringList picks = l.columns;
    if (!l.rowId.isEmpty())
        picks << (l.rowId == kRowId ? kRowId : l.rowId + QStringLiteral(" AS ") + kRowId);
    QStringList where;
    // The parentheses keep an OR in the listing's condition from escaping the seek bounds joined
    // to it with AND.
    if (!l.where.isEmpty())
        where << QStringLiteral("(") + l.where + QStringLiteral(")");
    QVariantList params = l.params;
    qint64 skip = index * kPageRows;
    // The values the page's first and last rows have, and the rows of the
    // first value before the page: only the rows of those values and of the
    // values between are read.
    if (!l.seekColumn.isEmpty()) {
        // Take counts A 150, B 300, C 100. Page 1 covers offsets 200 to 399: A ends at 150, so
        // first is B with 50 of its rows skipped, and end is B too. Page 2 covers 400 to 599:
        // first is B with 250 skipped, and since the counts sum to 550 no value reaches offset
        // 599, so end stays null.
        const qint64 last = skip + kPageRows - 1;
        qint64 before = 0, skipped = -1;
        QVariant first, end;
        for (const auto &[value, rows] : l.seekCounts) {
            if (value.isNull()) {
                first = end = QVariant();  // nulls sort apart on each backend: no seek
                break;
            }
            if (first.isNull() && skip < before + rows) {
                first = value;
                skipped = skip - before;
            }
            if (!first.isNull() && last < before + rows) {
                end = value;
                break;
            }
            before += rows;
        }
        // In a descending list the first value is the greatest, so the comparisons turn round.
        // Without an end the page runs past the last value and needs no second bound.
        if (!first.isNull()) {
            where << l.seekColumn + (l.seekDescending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?"));
            params << first;
            if (!end.isNull()) {
                where << l.seekColumn + (l.seekDescending ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?"));
                params << end;
            }
            // The lower bound has removed all rows before the first value, so the offset now
            // counts from that value's own first row.
            skip = skipped;
        }
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(picks.join(QStringLiteral(", ")), l.from);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + l.orderBy + shopDb().dialect().limit(kPageRows)
        + QStringLiteral(" OFFSET %1").arg(skip);
    return {sql, params};
}

std::pair<QString, QVariantList> PagedListModel::pageStatement(qint64 position) const
{
    return statementOf(position < 1 ? 0 : (position - 1) / kPageRows);
}

// The pointer leads into m_pages, so use it before another page is inserted or the list is reset.
const PagedListModel::Page *PagedListModel::page(qint64 index) const
{
    if (const auto it = m_pages.constFind(index); it != m_pages.constEnd())
        return &*it;
    if (m_held)
        return nullptr;  // a held list reads nothing itself
    const auto [sql, params] = statementOf(index);
    const Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    // A failed read is not kept, so the next request for the page tries the database again.
    if (!rs.ok())
        return nullptr;
    Page p;
    // Recordset takes the column named kRowId out of the values, which is why statementOf() gives
    // a listing's id that alias. Without such a column each id is -1.
    p.rowIds = rs.rowIds();
    p.rows = rs.rows();
    if (m_listing.texts) {
        // The position passed is that of the page's first row: page 2 passes 401.
        p.texts = m_listing.texts(p.rows, index * kPageRows + 1);
    } else {
        for (const QVariantList &values : std::as_const(p.rows)) {
            QStringList row;
            for (int c = 0; c < values.size(); ++c)
                row << cellText(m_types.value(c, ColType::Text), values.at(c));
            p.texts << row;
        }
    }
    return &*m_pages.insert(index, p);
}

const QStringList *PagedListModel::heldRows(qint64 index, const Page &p) const
{
    if (p.packed.isEmpty())
        return &p.held;
    if (const auto it = m_unpacked.constFind(index); it != m_unpacked.constEnd())
        return &*it;
    // Room is made before the insert, so at most kUnpackedPages pages are unpacked. The page
    // unpacked longest ago goes first; being shown again does not renew its place. A packed page
    // no longer changes, so its copy cannot go stale.
    while (m_unpackedOrder.size() >= kUnpackedPages)
        m_unpacked.remove(m_unpackedOrder.takeFirst());
    m_unpackedOrder << index;
    return &*m_unpacked.insert(index, QString::fromUtf8(qUncompress(p.packed)).split(kRowBreak));
}

qint64 PagedListModel::rowIdAt(qint64 position) const
{
    if (position < 1 || position > m_count)
        return -1;
    const Page *p = page((position - 1) / kPageRows);
    // A page can hold fewer rows than the count promised, when rows were deleted after counting;
    // the lookup then gives -1.
    return p ? p->rowIds.value((position - 1) % kPageRows, -1) : -1;
}

QVariantList PagedListModel::valuesAt(qint64 position) const
{
    if (position < 1 || position > m_count)
        return {};
    const Page *p = page((position - 1) / kPageRows);
    return p ? p->rows.value((position - 1) % kPageRows) : QVariantList();
}

QStringList PagedListModel::textsAt(qint64 position) const
{
    if (position < 1 || position > m_count)
        return {};
    const qint64 index = (position - 1) / kPageRows;
    const Page *p = page(index);
    if (p && m_held) {
        const QStringList *rows = heldRows(index, *p);
        return rows ? rows->value((position - 1) % kPageRows).split(kCellBreak) : QStringList();
    }
    return p ? p->texts.value((position - 1) % kPageRows) : QStringList();
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    // The count is 64-bit but Qt's rows are int, so a longer list shows only its first rows.
    return parent.isValid() ? 0 : int(qMin<qint64>(m_count, std::numeric_limits<int>::max()));
}

int PagedListModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_listing.from.isEmpty())
        return 0;
    return int((m_listing.headers.isEmpty() ? m_listing.columns : m_listing.headers).size()) + 1;
}

QString PagedListModel::cellText(ColType type, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (type == ColType::Money)
        return Money::fromColumn(value).text();
    return value.toString();
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row() + 1))
                                       : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    // A page that could not be read yields an empty list, and so an empty cell. Column 0 is the
    // position, hence the - 1.
    return textsAt(index.row() + 1).value(index.column() - 1);
}

QVariant PagedListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return QString::number(section + 1);
    if (section == 0)
        return QString();
    const QStringList &heads = m_listing.headers.isEmpty() ? m_listing.columns : m_listing.headers;
    return heads.value(section - 1);
}
