#pragma once
// Birthdays as the member tools judge and rewrite them. 客戶資料.生日 holds
// ROC digits, or the AD form of the IC-card read (core/RocDate reads both);
// birthdays are compared as dates, never as texts, so "1001122" (2011) comes
// after "921122" (2003). This file holds what the filters, the 18禁 setting
// and the two birthday tools add to RocDate.

#include "db/Dialect.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace MemberBirthdays {

// A date as the number yyyymmdd, the form the database compares birthdays in.
qint64 dateNumber(const QDate &d);

// SQL: true when the column holds ROC digits as RocDate reads them (blanks
// around allowed), with a month 1-12 and a day 1-31.
QString rocBirthdaySql(const Dialect &sql, const QString &column);
// SQL: the column's ROC birthday as the number yyyymmdd (meaningful only where
// rocBirthdaySql holds).
QString rocBirthdayNumberSql(const Dialect &sql, const QString &column);
// SQL: true when the column holds the AD form as RocDate::fromAd reads it
// ("1976/03/12", "1989-8-5"), with a month 1-12, a day 1-31 and a year after
// ROC year 0.
QString adBirthdaySql(const Dialect &sql, const QString &column);
// SQL: the column's AD birthday as the number yyyymmdd (meaningful only where
// adBirthdaySql holds).
QString adBirthdayNumberSql(const Dialect &sql, const QString &column);
// SQL condition: the column holds a birthday in either form and it compares
// with the bound date number ("?") by op, one of > < = <>. An unknown op
// gives "". What the filters and the 18禁 setting judge birthdays by.
QString birthdayCompareSql(const Dialect &sql, const QString &column, const QString &op);
bool isComparison(const QString &op);

// Members born after this day are under 18 on today.
QDate adultBound(const QDate &today);

// The birthday written where none is stored: the day 18 years before today in
// ROC digits, (year - 1911 - 18) then month and day, at least six digits
// ("780815" on 2007-08-15; a 29 February stays the 29th).
QString fillerBirthday(const QDate &today);

// 格式化: the stored birthday trimmed; empty or null gives the filler birthday;
// otherwise every occurrence of symbol is removed and a remaining whole number
// is written with at least six digits ("78.08.15" -> "780815", "80815" ->
// "080815"). A remainder that is not a plain number comes back without the
// symbol and otherwise as it is.
QString formattedBirthday(const QVariant &stored, const QString &symbol, const QDate &today);
// 西轉民: the stored birthday trimmed; empty or null gives the filler birthday;
// an AD birthday (RocDate::fromAd) becomes ROC digits ("1989/08/15" ->
// "780815"); anything else comes back trimmed.
QString convertedBirthday(const QVariant &stored, const QDate &today);

}  // namespace MemberBirthdays
