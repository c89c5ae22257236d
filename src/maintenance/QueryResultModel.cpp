/*
 * Turns kept values into grid text on request, cutting long ones and counting the requests.
 */
#include "maintenance/QueryResultModel.h"

#include "maintenance/QueryTool.h"

QString QueryResultModel::cellText(const QVariant &v)
{
    if (v.isNull())
        return {};
    QString t = v.toString();
    if (t.size() > QueryTool::kCellCharacters)
        t = t.left(QueryTool::kCellCharacters) + QStringLiteral("…");
    return t;
}

// The edit role gets the same cut text as the display role; other roles get nothing and are not
// counted.
QVariant QueryResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    ++m_asked;
    return cellText(RecordsetModel::data(index, role));
}

void QueryResultModel::setRows(const QStringList &headers, const QList<QVariantList> &rows)
{
    // Each result starts its own count.
    m_asked = 0;
    RecordsetModel::setRows(headers, rows);
}
