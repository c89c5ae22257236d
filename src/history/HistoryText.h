#pragma once
// A stored value of a history view as text: an amount (a money column,
// hundredths) as the amount, a date as "yyyy-MM-dd" (with its time of day
// when it has one), null as the empty text.

#include <QString>
#include <QVariant>

namespace HistoryText {

QString cell(const QString &table, const QString &column, const QVariant &value);

}  // namespace HistoryText
