#pragma once
// The conditional bulk change of the rule editors: in every rule whose chosen
// column holds the current value, that column gets the new value, in one
// statement, whatever the editor's list filter shows.

#include "db/ShopDb.h"

#include <QList>
#include <QString>

namespace RuleBulkChange {

enum class Way {
    Text,           // the text as typed (the empty text too)
    LeadingNumber,  // the leading-number reading: "15元" is 15, "abc" is 0
    TypedNumber,    // the text must be a whole number
};

struct Entry {
    QString caption;  // as the column list shows it
    QString column;
    Way way = Way::Text;
    bool whole = false;  // the column holds whole numbers
};

// The entries of the fee-rule editor (租書設定) and of the due-day editor (還書設定).
const QList<Entry> &feeRuleEntries();
const QList<Entry> &dueDayEntries();
const Entry *find(const QList<Entry> &entries, const QString &caption);

// "確定要將〔<caption>值=<current>〕調整為〔<new>〕?"
QString question(const QString &caption, const QString &current, const QString &replacement);
// The question of the fee-rule editor's new-to-old change of one category.
QString newToOldQuestion(const QString &category, const QString &current, const QString &replacement);

// Runs the change; a value that cannot be taken (a due-day number typed with
// letters, a new number below 0) fails with a message saying which, and
// nothing is changed.
SqlResult change(const QString &table, const Entry &entry, const QString &current, const QString &replacement);
// 新舊 of the rules of one category (every member class) from current to replacement.
SqlResult changeNewToOld(const QString &category, const QString &current, const QString &replacement);

}  // namespace RuleBulkChange
