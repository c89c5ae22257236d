#include "history/HistoryText.h"

#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/Schema.h"

namespace HistoryText {

QString cell(const QString &table, const QString &column, const QVariant &value)
{
    if (value.isNull())
        return {};
    const TableDef *t = Schema::table(table);
    const Column *c = t ? t->find(column) : nullptr;
    if (!c)
        return value.toString();
    switch (c->type) {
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

}  // namespace HistoryText
