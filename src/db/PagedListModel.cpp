#include "db/PagedListModel.h"

#include "core/Money.h"
#include "db/QueryFacade.h"

bool PagedListModel::load(const QString &table, const QList<Column> &columns, const QString &orderBy, QString *error)
{
    beginResetModel();
    m_table = table;
    m_columns = columns;
    m_orderBy = (orderBy.isEmpty() ? QString() : orderBy + QStringLiteral(", ")) + kRowId;
    m_pages.clear();
    QString why;
    const QVariant n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, &why);
    m_count = why.isEmpty() ? n.toLongLong() : 0;
    endResetModel();
    if (error)
        *error = why;
    return why.isEmpty();
}

void PagedListModel::clear()
{
    beginResetModel();
    m_table.clear();
    m_columns.clear();
    m_count = 0;
    m_pages.clear();
    endResetModel();
}

const PagedListModel::Page *PagedListModel::page(qint64 index) const
{
    if (const auto it = m_pages.constFind(index); it != m_pages.constEnd())
        return &*it;
    QStringList names{kRowId};
    for (const Column &c : m_columns)
        names << c.name;
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(QLatin1Char(',')), m_table, m_orderBy)
        + shopDb().dialect().limit(kPageRows) + QStringLiteral(" OFFSET %1").arg(index * kPageRows));
    if (!rs.ok())
        return nullptr;
    Page p;
    p.rowIds = rs.rowIds();
    p.rows = rs.rows();
    return &*m_pages.insert(index, p);
}

qint64 PagedListModel::rowIdAt(qint64 position) const
{
    if (position < 1 || position > m_count)
        return -1;
    const Page *p = page((position - 1) / kPageRows);
    return p ? p->rowIds.value((position - 1) % kPageRows, -1) : -1;
}

QVariantList PagedListModel::valuesAt(qint64 position) const
{
    if (position < 1 || position > m_count)
        return {};
    const Page *p = page((position - 1) / kPageRows);
    return p ? p->rows.value((position - 1) % kPageRows) : QVariantList();
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(qMin<qint64>(m_count, std::numeric_limits<int>::max()));
}

int PagedListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_table.isEmpty() ? 0 : int(m_columns.size()) + 1;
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
    const QVariantList values = valuesAt(index.row() + 1);
    const int c = index.column() - 1;
    return c < values.size() ? cellText(m_columns.at(c).type, values.at(c)) : QString();
}

QVariant PagedListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return QString::number(section + 1);
    return section == 0 ? QString() : m_columns.value(section - 1).name;
}
