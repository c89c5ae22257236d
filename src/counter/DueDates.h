#pragma once
// The due dates of this station's cart lines (限還日期, 限還書箱) and their
// renewal values (續租, 停租, 次數, 逾期停止): a scanned book re-dates every
// line of its group from the due-day rules (還書設定), or from its fee rule's
// own days when it is new; the cumulative rules (累加設定) then date the lines
// of their category sets counted together. The scan and the removal of a
// book from the cart both use these. Free of widgets.

#include "db/PostingResult.h"
#include "settings/FeeRules.h"

#include <QDate>
#include <QString>

namespace DueDates {

QString scratchTable();  // this station's 累加暫存

// The scanned book as the dating sees it.
struct Scanned {
    QString memberClass;  // the panel's 類別 ("內閱" for the walk-in reader)
    QString action;       // the line's 動作
    QString category;     // 書籍類別
    FeeRules::BookAge age = FeeRules::BookAge::Old;
    qint64 dueDays = 0;         // the fee rule's days for a new / next-new book
    qint64 severalNewDays = 0;  // its days for two or more new books
    int newMark = 0;            // the line's 新書
};

enum Refusal { NoRuleForClass = 1, NoRule = 2 };

// Dates the scanned book's group in the cart. Refused (reason Refusal, the
// operator's message) when the class has no due-day rule at all, or an old
// book none for its category and count; the caller then takes its line out.
PostingResult dateGroup(const Scanned &book, const QDate &today);

// The cumulative pass over the whole cart: each rule whose category set
// counts (all lines) within its band dates the lines of its class, not
// returned at once, and of the ages it covers. Rules apply in row-id order,
// so where two cover a line the later one stands. Lines no rule covers keep
// their dates. Goes through the scratch table.
PostingResult applyCumulative(const QDate &today);

}  // namespace DueDates
