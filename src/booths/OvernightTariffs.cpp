/*
 * Builds the pieces a RuleEditorEngine needs to edit the overnight tariffs: the table, the control
 * map, the checks and the list cells. The two box arrays drive both the mapping and the number
 * checks, so a box added there gets both at once. refusal() judges what is typed without reading a
 * row, while clash() compares it with the stored rows and relies on the transaction the save has
 * open. editor() ties these together in one shared engine.
 */
#include "booths/OvernightTariffs.h"

#include "core/FieldReader.h"
#include "core/NumberText.h"
#include "core/StoredDate.h"
#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "settings/SettingsTextFile.h"

namespace OvernightTariffs {

namespace {

// One number box: column is both the database column and the caption used in refusals, and kind
// picks the number check as well as the stored range.
struct Box {
    const char *control;
    const char *column;
    NumberBox::Kind kind;
};
// The number boxes in the order they are checked; 時間 comes between 費用 and 提醒.
const Box kBefore[] = {{"Txt(0)", "人數", NumberBox::Kind::Whole},
                       {"Txt(1)", "小時", NumberBox::Kind::Whole},
                       {"Txt(2)", "費用", NumberBox::Kind::Amount}};
const Box kAfter[] = {{"Txt(4)", "提醒", NumberBox::Kind::Whole}};

QString boxRefusal(const Box &b, const RuleControls &c)
{
    const QString text = c.value(QString::fromLatin1(b.control)).trimmed();
    const QString caption = QString::fromUtf8(b.column);
    // The number check comes first, so the range check below reads text that already passed as a
    // number of this kind.
    if (QString fault = RuleControlMap::numberRefusal(b.kind, text, caption); !fault.isEmpty())
        return fault;
    // No count or fee below 0; within what the file carries, so it loads again.
    const FieldReader::Field f =
        b.kind == NumberBox::Kind::Whole ? SettingsTextFile::countField(caption) : SettingsTextFile::feeField(caption);
    return FieldReader::read(f, text).refusal;
}

QList<ControlColumn> controlMap()
{
    QList<ControlColumn> m;
    for (const Box &b : kBefore)
        m << ControlColumn{QString::fromLatin1(b.control), QString::fromUtf8(b.column), {}, {}};
    m << RuleControlMap::flag(QStringLiteral("Chk"), QStringLiteral("強制"));
    m << ControlColumn{QStringLiteral("Txt(3)"), QStringLiteral("時間"), {}, {}};
    for (const Box &b : kAfter)
        m << ControlColumn{QString::fromLatin1(b.control), QString::fromUtf8(b.column), {}, {}};
    return m;
}

// Follows the table's own column order, not that of the control map; the column type decides how a
// value is written.
QStringList cells(const Recordset &rule)
{
    QStringList out;
    for (const Column &c : table().columns())
        out << fieldText(fieldKindOf(c.type), rule.value(c.name));
    return out;
}

}  // namespace

const RowIdTable &table()
{
    static const RowIdTable t{QStringLiteral("包廂過夜設定"), QStringLiteral("人數")};
    return t;
}

QString refusal(const RuleControls &c, bool change, bool picked)
{
    for (const Box &b : kBefore)
        if (QString fault = boxRefusal(b, c); !fault.isEmpty())
            return fault;
    // The time box is not a NumberBox kind, so it has its own check here between the two arrays.
    if (!StoredDate::isTypedTime(c.value(QStringLiteral("Txt(3)"))))
        return QStringLiteral("時間,必須是時間(24HR)");
    for (const Box &b : kAfter)
        if (QString fault = boxRefusal(b, c); !fault.isEmpty())
            return fault;
    // Tested last: a faulty box is reported before a missing pick.
    if (change && !picked)
        return QStringLiteral("請先指定(選取)要修改的資料項!!");
    return {};
}

PostingResult clash(const RuleControls &c, qint64 rowId)
{
    // Text that yields no whole number is looked up as 0 people.
    const qint64 people = NumberText::wholeNumber(c.value(QStringLiteral("Txt(0)")).trimmed()).value_or(0);
    // Inside the save's transaction: a station saving the same people count
    // meanwhile waits, then sees this one's row.
    if (const SqlResult locked = MSSQLMod::ExecSql(keyLockFirst(shopDb().dialect(), table().table), {people}); !locked)
        return PostingResult::failure(locked.error);
    Recordset rs = RuleTables::list(table());
    // Rules that could not be read are no proof of none: nothing is saved.
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    // position is the 1-based place in the list, quoted in the refusal. With rows for 4, 6 and 8
    // people, a new row for 6 is refused naming 編號 2; saving that same row again passes, because
    // its own row id is skipped.
    for (int position = 1; !rs.isEOF(); rs.MoveNext(), ++position)
        if (rs.integer(QStringLiteral("人數")) == people && rs.rowId() != rowId)
            return PostingResult::refusal(
                QStringLiteral("人數 %1 已有過夜設定(編號 %2),同一人數只能有一筆過夜設定!!").arg(people).arg(position));
    return PostingResult::success();
}

const RuleEditorEngine &editor()
{
    // Built on the first call. table() runs while the engine is being constructed, so the table is
    // complete before it and is destroyed after it.
    static const RuleEditorEngine e{
        table(),
        controlMap(),
        {{QStringLiteral("Txt(0)"), QStringLiteral("0")},
         {QStringLiteral("Txt(1)"), QStringLiteral("0")},
         {QStringLiteral("Txt(2)"), QStringLiteral("0")},
         {QStringLiteral("Chk"), QStringLiteral("0")},
         {QStringLiteral("Txt(3)"), QStringLiteral("23:00:00")},
         {QStringLiteral("Txt(4)"), QStringLiteral("0")}},
        refusal,
        {{QStringLiteral("人數"), 700}, {QStringLiteral("小時"), 700}, {QStringLiteral("費用"), 1200},
         {QStringLiteral("強制"), 700}, {QStringLiteral("時間"), 1400}, {QStringLiteral("提醒"), 700}},
        cells,
        clash};
    return e;
}

}  // namespace OvernightTariffs
