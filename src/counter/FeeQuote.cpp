/*
 * Finds the fee rule that decides a scanned book's price, turns it into a Quote and words the
 * refusals for the operator. lookUp runs through the rules in a fixed order of looks and lets take
 * copy each hit into the quote, so the last hit decides. applyOverrides needs that finished quote,
 * because it compares the rule's prepaid amount and reads the age and due days the rule gave.
 * Nothing is kept between calls.
 */
#include "counter/FeeQuote.h"

namespace FeeQuote {

namespace {
const QString kPoints = QStringLiteral("點數");
const QString kAll = QStringLiteral("全部");

// Sets each field of the quote, so a later hit leaves nothing behind from an earlier one; a field
// added to Quote has to be set here too.
void take(Quote &q, const FeeRules::FeeRule &r, const QDate &created, const QDate &today)
{
    using FeeRules::BookAge;
    q.found = true;
    q.ruleRowId = r.rowId;
    q.rulePrepaid = r.prepaid;
    q.age = r.age(created, today);
    const size_t at = q.age == BookAge::New ? 0 : q.age == BookAge::NextNew ? 1 : 2;
    q.nullTakeOut = r.nullTakeOut[at];
    q.nullInShop = r.nullInShop[at];
    q.ruleClass = r.memberClass;
    q.ruleCategory = r.category;
    switch (q.age) {
    case BookAge::New:
        q.inShop = r.inShop, q.takeOut = r.takeOut, q.overdue = r.overdue, q.damage = r.damage;
        q.dueDays = r.newDueDays;
        q.severalNewDays = r.newDueDaysTwoOrMore;
        break;
    case BookAge::NextNew:
        q.inShop = r.nextInShop, q.takeOut = r.nextTakeOut, q.overdue = r.nextOverdue, q.damage = r.nextDamage;
        q.dueDays = r.nextDueDays;
        q.severalNewDays = r.newDueDaysTwoOrMore;
        break;
    case BookAge::Old:
        q.inShop = r.oldInShop, q.takeOut = r.oldTakeOut, q.overdue = r.oldOverdue, q.damage = r.oldDamage;
        q.dueDays = 0;
        q.severalNewDays = 0;
        break;
    }
}

bool fixedRentsServe(qint64 fixedFor, const QString &memberClass)
{
    switch (fixedFor) {
    case 0: return true;
    case 1: return memberClass == QStringLiteral("零租");
    case 2: return memberClass == kPoints;
    case 3: return memberClass == QStringLiteral("內閱");
    default: return false;
    }
}
}  // namespace

int Quote::newMark() const
{
    // A next-new book is marked 2 even with dueDays 0; only a new book's mark depends on them.
    if (age == FeeRules::BookAge::NextNew)
        return 2;
    return age == FeeRules::BookAge::New && dueDays > 0 ? 1 : 0;
}

Quote lookUp(const QList<FeeRules::FeeRule> &rules, const QString &memberClass, const BookTerms &book,
             qint64 prepaid, const QDate &today)
{
    Quote q;
    auto look = [&](bool everyCategory, bool priceBand, qint64 prepaidAmount) {
        for (const FeeRules::FeeRule &r : rules) {
            if (r.memberClass != memberClass || r.prepaid != prepaidAmount || r.usesPrice != priceBand)
                continue;
            if (r.category != (everyCategory ? kAll : book.category))
                continue;
            // Both ends belong to the band: 100 to 200 takes a book at 200 but not one at 201.
            if (priceBand && (book.listPrice < r.priceLow || book.listPrice > r.priceHigh))
                continue;
            take(q, r, book.created, today);
            return;
        }
    };
    // Looks 5 to 8 serve only a points member.
    const int passes = memberClass == kPoints ? 2 : 1;
    // With prepaid 500, a hit in the second pass replaces the first pass's find, even a flat 全部
    // rule over a price-band category rule. With prepaid 0 both passes end on the same rule.
    for (int pass = 0; pass < passes; ++pass) {
        const qint64 amount = pass == 0 ? 0 : prepaid;
        look(true, false, amount);
        look(false, false, amount);
        look(true, true, amount);
        look(false, true, amount);
    }
    return q;
}

void applyOverrides(Quote &q, const QString &memberClass, const BookTerms &book, const PointTerms &points)
{
    using FeeRules::BookAge;
    // Prepaid 500 and a deciding rule at 0 bring in the point rates; a rule at 500 keeps its own
    // rents.
    if (memberClass == kPoints && points.prepaid != q.rulePrepaid) {
        auto both = [&](qint64 rate) {
            if (rate > 0)
                q.takeOut = q.inShop = Money::whole(rate);
        };
        if (q.age != BookAge::Old && q.dueDays > 0) {
            both(q.age == BookAge::NextNew ? points.nextRate : points.newRate);
        } else {
            // A new book without due days of its own costs the old rate.
            both(points.oldRate);
            // Has to follow the old rate: old 3 and next 5 give 5, old 3 and next 0 stay at 3.
            if (q.age == BookAge::NextNew)
                both(points.nextRate);
        }
    }
    // Comes last so that a fixed rent also wins over a point rate.
    if (fixedRentsServe(book.fixedFor, memberClass)) {
        if (book.fixedTakeOut > 0)
            q.takeOut = Money::whole(book.fixedTakeOut);
        if (book.fixedInShop > 0)
            q.inShop = Money::whole(book.fixedInShop);
    }
}

Quote lookUp(const QString &memberClass, const BookTerms &book, qint64 prepaid, const QDate &today)
{
    return lookUp(FeeRules::rulesByRowId(memberClass), memberClass, book, prepaid, today);
}

QString noRentMessage(const Quote &quote, const QString &column)
{
    return QStringLiteral("在〔租費設定〕中,〔會員類別 =%1,書籍類別 =%2〕的〔%3〕未設定(空白),無法計算租金.")
        .arg(quote.ruleClass, quote.ruleCategory, column);
}

QString noRuleMessage(const QString &memberClass, const QString &category)
{
    return QStringLiteral("在〔租費設定〕中,尚未設定〔會員類別 =") + memberClass + QStringLiteral(",書籍類別 =")
        + category + QStringLiteral("〕收費方式.");
}

}  // namespace FeeQuote
