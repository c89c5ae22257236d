#pragma once
// The rental fee rules 租書設定 as the counter reads them: which rules serve a
// rental, and how old a book is for a rule (new, next-new or old), which
// decides the rent, fees and due days the rule gives it. Free of widgets; the
// editor Frm_bk_setco keeps the table.

#include "db/RowIdTable.h"
#include "settings/SettingsTextFile.h"

#include <QDate>
#include <array>
#include <QList>
#include <QString>

namespace FeeRules {

// The table, its columns in the editor's list order, and the list order
// 會員類別, 書籍類別, 書低價.
const RowIdTable &table();
// BKSETCO.TXT.
const SettingsFileDef &file();

// A rule typed with its new-book rents but no old-book rent (empty or 0)
// rents every book for nothing once it turns old, from the day after it is
// created when 新舊 is 0: the question the editor asks before it saves such a
// rule (texts: column -> box text), or empty when the rule prices old books.
QString freeOldBooksQuestion(const QHash<QString, QString> &texts);

enum class BookAge { New, NextNew, Old };

// A book created on `created` is, today:
//  - with a next-new period (nextNewFrom > 0): new while created + nextNewFrom
//    days is today or later, next-new while created + nextNewTo days is today
//    or later, old after that (nextNewTo not above nextNewFrom: straight from
//    new to old);
//  - without one: new while created + newDays days is today or later, then old.
// A book without a creation date counts as old.
BookAge bookAge(const QDate &created, const QDate &today, qint64 newDays, qint64 nextNewFrom, qint64 nextNewTo);

struct FeeRule {
    qint64 rowId = -1;
    QString memberClass, category;   // 會員類別, 書籍類別 ("全部": every category)
    // Amounts in 元 (or points for 點數 members); null reads 0 (a null rent is
    // also named in nullTakeOut / nullInShop).
    Money inShop, takeOut, overdue, damage;                  // new books
    Money nextInShop, nextTakeOut, nextOverdue, nextDamage;  // next-new books
    Money oldInShop, oldTakeOut, oldOverdue, oldDamage;      // old books
    qint64 monthlyBooks = 0, months = 0;                      // 本數, 月份 of a 包月 rule
    qint64 newDays = 0, nextNewFrom = 0, nextNewTo = 0;       // 新舊, 次新N1, 次新N2
    qint64 newDueDays = 0, newDueDaysTwoOrMore = 0, nextDueDays = 0;  // 新限還, 新數還, 次限還
    bool usesPrice = false;                                   // 書價
    Money priceLow, priceHigh;                                // 書低價, 書高價
    qint64 prepaid = 0;                                       // 預繳金額
    // The rent columns left null (an old row), by BookAge: a rent the rule
    // does not give is refused at the counter, never read as 0.
    std::array<QString, 3> nullTakeOut, nullInShop;

    BookAge age(const QDate &created, const QDate &today) const
    {
        return bookAge(created, today, newDays, nextNewFrom, nextNewTo);
    }
    // Whether the rule serves a rental of this member class ("內閱" for a
    // walk-in reader) and book; prepaid is the 點數 member's prepaid amount
    // (0 for other members).
    bool serves(const QString &memberClass, const QString &bookCategory, Money listPrice, qint64 prepaidAmount) const;
};

FeeRule fromRow(const Recordset &rs);
// The rules of one member class, read afresh, in the list order.
QList<FeeRule> rulesFor(const QString &memberClass);
// The same rules by row id: the order the counter takes them in, so that of
// two rules that both fit, the one entered first decides on either backend.
QList<FeeRule> rulesByRowId(const QString &memberClass);

}  // namespace FeeRules
