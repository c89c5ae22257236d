#pragma once
// The monthly discount-day rules 優惠日設定 as their editor Frm_user_fdayset
// keeps them, and their settings text file FAVORABLE.TXT. The counter's
// pricing reads the same rows (counter/CartPricing). Free of widgets.

#include "db/Recordset.h"
#include "db/RowIdTable.h"
#include "settings/RuleControlMap.h"
#include "settings/SettingsTextFile.h"

#include <QString>
#include <QStringList>

namespace DiscountDayRules {

inline const QString kBirthday = QStringLiteral("生日");
inline const QString kAllCategories = QStringLiteral("全部書類");
constexpr int kDays = 31;

// The table, listed by 類別 (the row id breaks ties).
const RowIdTable &table();
// FAVORABLE.TXT: the 42 columns in the table's order, rows by 類別.
const SettingsFileDef &file();

// 對象 0 to 5 as the editor names them, in code order.
QStringList targetTexts();
// The code of a label, 0 for a text that is none of them.
int targetCode(const QString &text);
// The label of a code; empty outside 0 to 5.
QString targetText(const QVariant &code);

// The editor's controls and the columns they fill: Cmbb 對象, Cmba 類別,
// Chka(0) 新書, Chka(1) 舊書, Opta 執行, Txt(0..4) 限本 本起 本止 租金 折數,
// Optb 金折, Chk(0..30) the days a1..a31.
const QList<ControlColumn> &controlMap();
// What 清欄位 puts into the fields (the drop-downs and Opta stay).
RuleControls clearedControls();

// The first of the checks of 新增 and 儲存 that fails, in their order, or
// nothing. A change (儲存) also needs a picked rule, checked last.
QString refusal(const RuleControls &controls, bool change, bool picked);

// The list's headers after "編號" (widths in twips) and one rule's cells.
QList<QPair<QString, int>> listHeaders();
QStringList listCells(const Recordset &rule);
// The days whose flag is 1, ascending, joined by "," (1,15,31); empty for none.
QString daysText(const Recordset &rule);

// All of the above for the window.
const RuleEditorEngine &editor();

}  // namespace DiscountDayRules
