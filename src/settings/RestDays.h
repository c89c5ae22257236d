#pragma once
// The shop's rest days 休息日: one row per day of the month (日 1 to 31) with
// 啟動 1 on a rest day, and the 年 and 月 the flags belong to. The table holds
// one month at a time; the window Frm_bk_offday keeps it. Free of widgets.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>

namespace RestDays {

struct Row {
    int day = 0;         // 日
    QVariant active;     // 啟動 as stored (null when empty)
    QVariant year;       // 年
    QVariant month;      // 月
    bool operator==(const Row &) const = default;
};

// The rows in day order; ok is false (and the list empty) when they cannot be read.
QList<Row> load(bool *ok = nullptr, QString *error = nullptr);

// Stores the month: every day row gets 啟動 1 or 0 from restDays (index 0 is
// day 1) and the year and month, in one transaction. A day whose row is
// missing gets its row, so what the window shows is what is stored.
// With shown (the rows as the window read them), the rows are read first in
// that transaction and kept from other writers: rows that are no longer as
// shown (another station stored its rest days meanwhile) are refused with
// changedElsewhere(), nothing written. written, when given, receives the
// rows as stored.
PostingResult save(int year, int month, const std::array<bool, 31> &restDays, const QList<Row> *shown = nullptr,
                   QList<Row> *written = nullptr);
// The refusal when the rest days changed at another station after they were read.
QString changedElsewhere();

// The days in the month of `day`.
int daysInMonth(const QDate &day);
// The window's summary of today's month: "2017年4月,本月共30天 【今日：04-24-2017】".
QString monthCaption(const QDate &today);
// The years the window offers: two before this year to eight after it.
QList<int> offeredYears(const QDate &today);

}  // namespace RestDays
