#pragma once
// The cumulative due-day rules 累加設定 as their editor Frm_bk_addday keeps
// them, and their settings text file BKDAYADD.TXT. Free of widgets.

#include "db/RowIdTable.h"
#include "settings/SettingsTextFile.h"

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

}  // namespace CumulativeRules
