#pragma once
// The counter reports' tests read a run's rows by column name: the listed
// columns of each row joined by "|".

#include "reports/CounterReports.h"

#include <QStringList>

inline QStringList projectRows(const CounterReports::Rows &rows, const QStringList &columns)
{
    QStringList out;
    for (const QStringList &row : rows.rows) {
        QStringList cells;
        for (const QString &c : columns)
            cells << row.value(int(rows.headers.indexOf(c)));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}
