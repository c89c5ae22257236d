#pragma once
// 每班(日)實際營收-登記: what the till really holds against the computed
// takings, one 每日銀收記錄 row per registration, booked under the logged-in
// staff member at the moment of registering.

#include "core/Money.h"
#include "db/PostingResult.h"
#include "reports/ShiftReport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace CashRegister {

// The registration boxes as typed (Txtco 4, 3, 5, 6 and 7); 電腦營收 is not
// typed but taken from the run (Computed).
struct Entry {
    QString pettyCash;   // 零用金, Txtco(4)
    QString actual;      // 實際營收, Txtco(3)
    QString expenses;    // 支出金, Txtco(5)
    QString difference;  // 差額金, Txtco(6)
    QString remark;      // 備註, Txtco(7); empty is stored as an empty text
};

// The computed takings a registration books: the revenue total (營收金額)
// of a shift report run that went to its end, with the filter it ran on and
// whether every section of it could be read.
struct Computed {
    ShiftReport::Filter filter;
    Money revenue;
    bool complete = true;
};

// The refusals about the run, beside those of a box (their Txtco index).
enum Refusal {
    NoFinishedRun = 100,  // no run went to its end since the window opened or the last registration
    PartialRun,           // a section of the run could not be read
    OtherStaff,           // the run was of all staff or of another staff member
    OtherDay,             // the run's range does not end on the day of registering
};

// Whether the run can give the 電腦營收 of a registration by staff today:
// a run that finished, every section read, of that staff member alone,
// whose range ends today. Done, or refused with the reason and its words.
PostingResult registrable(const std::optional<Computed> &computed, const QString &staff);

// Refused as registrable() does, then naming the first box (零用金, 實際營收,
// 支出, 差額) that is empty or no amount, with what is wrong with it; the
// refusal's reason is that box's Txtco index. Failed when the row could not
// be written: the boxes keep what was typed.
PostingResult registerCash(const Entry &entry, const std::optional<Computed> &computed, const QString &staff);

// The question 登記 asks before it records a typed 差額 that is not 實際營收
// less 電腦營收 (a till counted short with 差額金 left at 0 was stored as
// balanced), in the place of the plain question: the figures named, the
// typed difference and the one they give. Empty when they agree, when there is no run, or when either box is no
// amount (registerCash then refuses the box).
QString differenceQuestion(const Entry &entry, const std::optional<Computed> &computed);

// Whether the staff's day has been registered (any 每日銀收記錄 row of that
// staff dated that day); nullopt, with the error, when it could not be read.
// A registered day's takings never move: an edit of an amount on it is
// refused with registeredRefusal(day).
std::optional<bool> registeredOn(const QString &staff, const QDate &day, QString *error = nullptr);
QString registeredRefusal(const QDate &day);
// The days among those given that have a registration (any staff); nullopt,
// with the error, when they could not be read.
std::optional<QList<QDate>> registeredAmong(const QList<QDate> &days, QString *error = nullptr);
// The warning an upkeep tool adds to its question when what it deletes
// would move the 營收金額 of registered days: the days named (the first
// few, then how many), empty for none.
QString registeredDaysWarning(const QList<QDate> &days);

// The registrations of the shift window's staff and range (by the day of
// 日期, both bounds in), staff by name, the newest first within each, with
// the totals of the four labels beside the grid. Petty cash and the remark
// are shown, not totalled; an empty amount adds nothing.
struct Records {
    QStringList headers;       // 員工, 日期, 零用金, 支出, 差額, 電腦營收, 實際營收, 備註
    QList<QStringList> rows;   // as shown: amounts without grouping, 日期 "yyyy-MM-dd HH:mm:ss"
    Money computed, actual, expenses, difference;
    QString error;             // the registrations could not be read: no rows, totals 0
};
Records list(const ShiftReport::Filter &filter);
// The grid's headers, as list() gives them.
QStringList headers();
// A total label: "電營收:" and the total as plain decimal text ("差額金:-120").
QString totalCaption(const QString &prefix, Money total);

}  // namespace CashRegister
