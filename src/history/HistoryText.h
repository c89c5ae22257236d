#pragma once
// A stored value of a history view as text: an amount (a money column,
// hundredths) as the amount, a date as "yyyy-MM-dd" (with its time of day
// when it has one), null as the empty text.

#include "db/Schema.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace HistoryText {

QString cell(const QString &table, const QString &column, const QVariant &value);

// The same for many values of one column, its kind looked up once.
class ColumnText {
public:
    ColumnText(const QString &table, const QString &column);
    QString operator()(const QVariant &value) const;

private:
    std::optional<ColType> m_type;  // none when the schema has no such column
};

}  // namespace HistoryText
