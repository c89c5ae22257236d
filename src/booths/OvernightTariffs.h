#pragma once
// The overnight booth tariff 包廂過夜設定 (Frm_chs_dayover): one row per
// people count with its hours, fee, start-time rule, earliest start and
// reminder minutes. The editor's boxes, their checks in order (人數, 小時,
// 費用, 時間, 提醒; the pick for 儲存; a second row for a people count last)
// and its list, for a RuleEditorWindow; rows by row id.

#include "settings/RuleControlMap.h"

namespace OvernightTariffs {

const RowIdTable &table();
const RuleEditorEngine &editor();
// The checks of the boxes in their order, then the pick for a change.
QString refusal(const RuleControls &controls, bool change, bool picked);
// Another row than rowId (-1 a new one) for the people count in Txt(0): the
// refusal naming it; a failure when the rows could not be read. Run inside
// the save's transaction (it takes the people count's key lock).
PostingResult clash(const RuleControls &controls, qint64 rowId);

}  // namespace OvernightTariffs
