#pragma once
// The member editor's 43 list filters: each a fixed query of the six grid
// columns 類別, 卡號, 姓名, 租況, 生日, 租權 of 客戶資料, in the order of the
// filter list. No filter takes a value from the operator; the only values
// bound are today's date and the under-18 bound derived from it.

#include "db/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace MemberFilters {

// What a filter's "?" marks take, in their order.
enum class Value {
    Today,       // today as the stored date text "yyyy-MM-dd"
    AdultBound,  // the day 18 years before today as the number yyyymmdd
};

struct Filter {
    QString entry;        // the text in the filter list
    QString sql;
    QList<Value> values;
};

// The 43 filters in list order (the SQL for the open shop database's backend).
QList<Filter> filters();
QStringList entries();
// The filter of an entry text (exact comparison); nullopt for none.
std::optional<Filter> find(const QString &entry);

QVariantList boundValues(const Filter &filter, const QDate &today);
// Runs a filter: the recordset of its members (ok() false when it failed).
Recordset run(const Filter &filter, const QDate &today);

}  // namespace MemberFilters
