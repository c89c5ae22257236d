#include "history/HistoryText.h"

#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/Schema.h"

#include <optional>

namespace HistoryText {

namespace {

// A column of no known kind is written as text.
QString text(const std::optional<ColType> &type, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (!type)
        return value.toString();
    switch (*type) {
    case ColType::Money: return Money::fromColumn(value).text();
    case ColType::Date: {
        const QDate d = StoredDate::date(value);
        return d.isValid() ? d.toString(Qt::ISODate) : value.toString();
    }
    case ColType::DateTime: {
        const QDateTime t = StoredDate::dateTime(value);
        if (!t.isValid())
            return value.toString();
        return t.time() == QTime(0, 0) ? t.date().toString(Qt::ISODate)
                                       : t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default: return value.toString();
    }
}

std::optional<ColType> typeOf(const QString &table, const QString &column)
{
    const TableDef *t = Schema::table(table);
    const Column *c = t ? t->find(column) : nullptr;
    return c ? std::optional<ColType>(c->type) : std::nullopt;
}

}  // namespace

QString cell(const QString &table, const QString &column, const QVariant &value)
{
    if (value.isNull())
        return {};
    return text(typeOf(table, column), value);
}

ColumnText::ColumnText(const QString &table, const QString &column) : m_type(typeOf(table, column)) {}

QString ColumnText::operator()(const QVariant &value) const { return text(m_type, value); }

}  // namespace HistoryText
