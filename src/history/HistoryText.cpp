#include "history/HistoryText.h"

#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/Schema.h"

#include <QHash>
#include <optional>
#include <utility>

namespace HistoryText {

namespace {

// The column's declared type, none when the schema does not know it. The
// tables are all declared as the program loads; a list asks once per cell,
// so each thread keeps what it looked up rather than walk every table and
// column again.
std::optional<ColType> declaredType(const QString &table, const QString &column)
{
    thread_local QHash<std::pair<QString, QString>, std::optional<ColType>> known;
    const std::pair<QString, QString> key{table, column};
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    const TableDef *t = Schema::table(table);
    const Column *c = t ? t->find(column) : nullptr;
    const std::optional<ColType> type = c ? std::optional<ColType>(c->type) : std::nullopt;
    known.insert(key, type);
    return type;
}

// A column of no known kind is written as text.
QString text(const std::optional<ColType> &type, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (!type)
        return value.toString();
    switch (*type) {
    case ColType::Money: return Money::fromColumn(value).text();
    // A stored date, and a date-time with its time of day, show as they are
    // stored (the reader takes no other shape); anything else shows as it
    // stands. A date-time at midnight shows its day alone.
    case ColType::Date: return value.toString();
    case ColType::DateTime: {
        const QString text = value.toString();
        if (text.endsWith(QStringLiteral(" 00:00:00")) && StoredDate::dateTime(value).isValid())
            return text.left(10);
        return text;
    }
    default: return value.toString();
    }
}

}  // namespace

QString cell(const QString &table, const QString &column, const QVariant &value)
{
    if (value.isNull())
        return {};
    return text(declaredType(table, column), value);
}

ColumnText::ColumnText(const QString &table, const QString &column) : m_type(declaredType(table, column)) {}

QString ColumnText::operator()(const QVariant &value) const { return text(m_type, value); }

}  // namespace HistoryText
