#pragma once
// The cumulative due-day rules 累加設定 as their editor Frm_bk_addday keeps
// them, and their settings text file BKDAYADD.TXT. Free of widgets.

#include "db/RowIdTable.h"
#include "settings/SettingsTextFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CumulativeRules {

// The table, its columns in the order of the editor's list (會員類別 to 停租)
// and the list order 會員類別 (the row id breaks ties).
const RowIdTable &table();
// BKDAYADD.TXT: rows by 會員類別 then 書籍類別; the "," inside 書籍類別 is
// written as "|" so the list stays one field.
const SettingsFileDef &file();

// The member classes of the editor's drop-down, in its order.
QStringList memberClasses();

// 書籍類別 from the picked categories (in list order): joined by "," with no
// spaces; none picked gives the empty text.
QString joinCategories(const QStringList &picked);
// The categories of a stored 書籍類別, in their stored order; empty for an
// empty text.
QStringList splitCategories(const QString &stored);
// Whether a stored list names this category: whole names only, so "漫畫"
// is not in "少女漫畫,雜誌".
bool listsCategory(const QString &stored, const QString &category);

struct CumulativeRule {
    qint64 rowId = -1;
    QString memberClass;
    QStringList categories;       // 書籍類別, split
    qint64 booksFrom = 0, booksTo = 0;  // 書數..書止, both included
    bool newBooks = false;        // 新書 1 or more: dates new and next-new lines
    bool oldBooks = false;        // 舊書 1: dates old lines
    qint64 dueDays = 0, boxDays = 0;    // 限還, 書箱: both counted from the rental day
    qint64 renew = 0, renewals = 0, suspendDays = 0;  // 續租, 次數, 停租

    bool covers(const QString &category) const { return categories.contains(category); }
};

CumulativeRule fromRow(const Recordset &rs);
// Every rule, read afresh, by row id (the order the counter applies them in).
QList<CumulativeRule> rulesByRowId();
// Whether the table holds any rule (the counter's box 累加天數 follows it).
bool any();

}  // namespace CumulativeRules
