#pragma once
// One map of a rule editor's controls to its table's columns, used both ways:
// a save writes each column from its control, a picked rule fills each
// control from its column. The editor's controls travel as texts by the
// names the window gives them ("Txt(3)", "Chk(30)", "Cmbb"): a box its text,
// a drop-down the entry it shows, a check box "1" ticked or "0", an option
// pair ("Opta") "1" when its second option is selected. Free of widgets.

#include "core/NumberBox.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"
#include "db/RowIdTable.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

using RuleControls = QHash<QString, QString>;

struct ControlColumn {
    QString control;
    QString column;
    // The control's text as the column's (none: as it is); a null text leaves
    // the column unwritten.
    std::function<QString(const QString &)> toColumn;
    // The stored value as the control takes it (none: the value's text, an
    // amount for a money column); an empty text leaves the control as it is.
    std::function<QString(const QVariant &)> fromColumn;
};

// Everything an editor over a control map takes from its engine: the table,
// the map, what 清欄位 puts into the fields, the checks of 新增 and 儲存 (in
// their order, the pick last), the list's headers after "編號" (widths in
// twips) and one rule's cells.
struct RuleEditorEngine {
    const RowIdTable &table;
    QList<ControlColumn> map;
    RuleControls cleared;
    std::function<QString(const RuleControls &controls, bool change, bool picked)> refusal;
    QList<QPair<QString, int>> headers;
    std::function<QStringList(const Recordset &rule)> cells;
    // After the checks, in the save's own run off the screen's thread:
    // another rule the one written (rowId, -1 a new one) would stand beside
    // where its readers take one only; done when there is none, the refusal
    // naming both, or the failure of the rules' read (nothing is saved then).
    std::function<PostingResult(const RuleControls &controls, qint64 rowId)> clash;
};

namespace RuleControlMap {

// A check box or an option pair over a 0/1 column: "1" ticked (or the second
// option), anything else "0"; stored 1 shows "1", another number "0", null
// leaves the control alone.
ControlColumn flag(const QString &control, const QString &column);
// An option pair over a 0/1 column: written as flag(); stored 0 selects the
// first option, any other number the second.
ControlColumn option(const QString &control, const QString &column);

// The columns a save writes, as texts for RuleTables::save.
QHash<QString, QString> columnTexts(const QList<ControlColumn> &map, const RuleControls &controls);
// The controls as a stored rule fills them.
RuleControls controlsOf(const QList<ControlColumn> &map, const RowIdTable &table, const Recordset &rule);

// A number box's refusal, or nothing: caption + ",必須是數值" when the text is
// no number, caption + ",必須是整數" for a whole-number box holding a fraction.
QString numberRefusal(NumberBox::Kind kind, const QString &text, const QString &caption);

}  // namespace RuleControlMap
