#pragma once
// The rebate rules 回饋優惠 as their editor Frm_feedbackset keeps them, and
// their settings text file FEEDBACK.TXT; the spend-threshold discounts
// 租滿額折扣 as Frm_amtover_set keeps them. The counter reads both tables at
// every scan and return (counter/CartPricing, counter/BookReturn). Free of
// widgets.

#include "db/Recordset.h"
#include "db/RowIdTable.h"
#include "settings/RuleControlMap.h"
#include "settings/SettingsTextFile.h"

#include <QString>
#include <QStringList>

namespace RebateRules {

// The table, listed by 類別 (the row id breaks ties).
const RowIdTable &table();
// FEEDBACK.TXT: 啟動 to 倍數, rows by 類別. Its first comment line says 10
// fields, as the shops' files have always said, while every line carries 12.
const SettingsFileDef &file();

// 條件 as the drop-down Cmbb lists it: "0:單次書數", "1:早還天數".
QStringList conditionTexts();

// The editor's controls and the columns they fill: Chk(0) 啟動, Cmba 類別,
// Chk(1) 新書, Chk(2) 舊書, Cmbb 條件, Txt(0..6) n1 n2 點數金 零租金 生效天數
// 時間 倍數.
const QList<ControlColumn> &controlMap();
RuleControls clearedControls();

// The first of the seven checks of 新增 and 儲存 that fails, in their order,
// then (儲存) the pick; or nothing.
QString refusal(const RuleControls &controls, bool change, bool picked);

QList<QPair<QString, int>> listHeaders();
QStringList listCells(const Recordset &rule);

const RuleEditorEngine &editor();

}  // namespace RebateRules

namespace SpendDiscounts {

// The table, listed by 滿金額 (the row id breaks ties).
const RowIdTable &table();

// Txt(0) 滿金額, Txt(1) 點數折扣, Txt(2) 零租折扣.
const QList<ControlColumn> &controlMap();
// 清欄位 (and the window as it opens): 0, 100, 100, a threshold no cart uses.
RuleControls clearedControls();

// The first of the five checks that fails (three numbers, then the two rates
// within 0 to 100), then the whole numbers the columns hold, then (儲存) the
// pick; or nothing.
QString refusal(const RuleControls &controls, bool change, bool picked);

QList<QPair<QString, int>> listHeaders();
QStringList listCells(const Recordset &rule);

const RuleEditorEngine &editor();

}  // namespace SpendDiscounts
