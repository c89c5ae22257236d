#pragma once
// What a scanned book costs the member being served: the fee rule that
// decides among those of the member's class (租書設定), the book's age under
// it, and the rents, fees and due days that age gives, after a points member's
// own rates and the book's own fixed rents. Amounts are 元, or points for a
// 點數 member. Free of widgets; the counter's scan asks it.

#include "core/Money.h"
#include "settings/FeeRules.h"

#include <QDate>
#include <QList>
#include <QString>

namespace FeeQuote {

// The book as the look-up sees it (店內書籍).
struct BookTerms {
    QString category;        // 類別
    Money listPrice;         // 定價
    QDate created;           // 建檔日期
    qint64 fixedTakeOut = 0; // 租金: above 0 replaces the take-out rent
    qint64 fixedInShop = 0;  // 內租金: above 0 replaces the in-shop rent
    qint64 fixedFor = 0;     // 對象: 0 every class, 1 零租, 2 點數, 3 內閱
};

// A points member's terms: points per book by age, and the
// prepaid amount that selects the rules kept for it.
struct PointTerms {
    qint64 newRate = 0, nextRate = 0, oldRate = 0;
    qint64 prepaid = 0;
};

struct Quote {
    bool found = false;
    qint64 ruleRowId = -1;
    FeeRules::BookAge age = FeeRules::BookAge::Old;
    Money takeOut, inShop, overdue, damage;
    qint64 dueDays = 0;          // 新限還 (new), 次限還 (next-new), 0 (old)
    qint64 severalNewDays = 0;   // 新數還 for a new or next-new book, else 0
    qint64 rulePrepaid = 0;      // 預繳金額 of the deciding rule
    // The deciding rule's rent columns for the book's age left null (empty:
    // stored), and the rule as the operator finds it in its editor.
    QString nullTakeOut, nullInShop;
    QString ruleClass, ruleCategory;

    // The cart line's 新書: 2 next-new; 1 new with due days of its own; 0
    // otherwise (a new book without them is dated and counted as old).
    int newMark() const;
};

// The deciding rule among `rules` (one class, in row-id order). Eight looks,
// each taking its first fitting rule, a later find replacing an earlier one:
// flat 全部, flat category, price-band 全部, price-band category, with 預繳金額
// 0; then the same four with the points member's prepaid amount (點數 only).
Quote lookUp(const QList<FeeRules::FeeRule> &rules, const QString &memberClass, const BookTerms &book,
             qint64 prepaid, const QDate &today);

// After the look-up: a points member whose prepaid amount chose no rule of
// its own pays the member's point rates; then the book's fixed rents, where
// its 對象 serves the class, replace either rent. Fees stay the rule's.
void applyOverrides(Quote &quote, const QString &memberClass, const BookTerms &book, const PointTerms &points);

// The same over the class's rules read afresh (never kept between scans).
Quote lookUp(const QString &memberClass, const BookTerms &book, qint64 prepaid, const QDate &today);

// The refusal of a rule whose rent for the book is not stored (column: 舊外租 …).
QString noRentMessage(const Quote &quote, const QString &column);
QString noRuleMessage(const QString &memberClass, const QString &category);

}  // namespace FeeQuote
