#pragma once
// The due-day rules 還書設定 as the counter reads them: which rule gives a
// scanned book its due days, book-box days, automatic renewal and suspension.
// Free of widgets; the editor Frm_bk_sethome keeps the table.

#include "db/RowIdTable.h"
#include "settings/SettingsTextFile.h"

#include <QList>
#include <QString>
#include <optional>

namespace DueDayRules {

// The table, its columns in the editor's list order (次數 before 停租), and the
// list order 會員類別, 書籍類別, 書數N1.
const RowIdTable &table();
// BKSETHOME.TXT.
const SettingsFileDef &file();

// The special categories: every category of the class, and the band counted
// over the take-out books of all categories together.
inline QString allCategories() { return QStringLiteral("全部"); }
inline QString cumulative() { return QStringLiteral("累加"); }

struct DueDayRule {
    qint64 rowId = -1;
    QString memberClass, category;
    std::optional<qint64> booksFrom, booksTo;  // 書數N1..書數N2, both included; null never matches
    qint64 dueDays = 0;      // 限天: due this many days after the rental day
    qint64 boxDays = 0;      // 書箱: extra days for a return through the book box
    bool renew = false;      // 續租: an overdue points rental is renewed automatically
    qint64 renewals = 0;     // 次數
    qint64 suspendDays = 0;  // 停租: suspend the member when overdue by more; 0 never
    std::optional<qint64> nextNew;  // 次新: 1 for next-new books, 0 for the others

    bool bandHolds(qint64 books) const
    {
        return booksFrom && booksTo && *booksFrom <= books && books <= *booksTo;
    }
};

enum class Level { None, All, Cumulative, Category };

struct Match {
    Level level = Level::None;
    DueDayRule rule;
    bool found() const { return level != Level::None; }
};

// The rule for a scanned book: the member's class, the book's category and
// whether it is next-new. categoryBooks counts the cart's lines of the book's
// category, rental kind and age group (the scanned book included); it is
// compared with 全部 and category bands. takeOutBooks counts the cart's
// take-out lines of the age group over all categories, for 累加 bands.
// 全部 rows are tried first, then 累加, then the book's category; the first
// level with a matching row decides, and in it the first row in list order.
// Every level needs 次新 to match the book (1 next-new, 0 otherwise).
Match match(const QList<DueDayRule> &rules, const QString &memberClass, const QString &bookCategory,
            bool nextNewBook, qint64 categoryBooks, qint64 takeOutBooks);
// The first rule of the list for this class, 書籍類別 (a category, 全部 or
// 累加), age group and count; what match tries at each level.
std::optional<DueDayRule> first(const QList<DueDayRule> &rules, const QString &memberClass, const QString &category,
                                bool nextNewBook, qint64 books);

DueDayRule fromRow(const Recordset &rs);
// The rules of one member class, read afresh, in the list order. An empty list
// means the class cannot rent: the counter sets no due date for it.
QList<DueDayRule> rulesFor(const QString &memberClass);
// The same rules by row id, the order the counter takes them in.
QList<DueDayRule> rulesByRowId(const QString &memberClass);

}  // namespace DueDayRules
