/*
 * Describes two rule editors, the rebates and the spend-threshold discounts, as data and functions
 * that a RuleEditorEngine is built from. Each namespace supplies the same set: the table, the map
 * from controls to columns, the texts of a cleared form, the check before a write, and the list's
 * headers and cells. The checks read control texts and return the first fault, or an empty text
 * when there is none. RebateRules also derives the layout of its settings text file from the same
 * table, so the columns are not listed twice.
 */
#include "settings/RebateRules.h"

#include "core/FieldReader.h"
#include "core/Money.h"

namespace {
// Shared by the refusal() of both namespaces below.
const QString kPickFirst = QStringLiteral("請先指定(選取)要修改的資料項!!");

// Plain character pointers keep the box lists constant data. The control names are ASCII and read
// with fromLatin1; column and caption hold Chinese text and must go through fromUtf8, or the
// column names would be garbled.
struct NumberField {
    const char *control;
    const char *column;
    const char *caption;
};
}  // namespace

namespace RebateRules {

namespace {
// Txt(5) 時間 stands between 生效天數 and 倍數 in the check order.
const NumberField kBefore[] = {{"Txt(0)", "n1", "範圍從N1"},
                               {"Txt(1)", "n2", "範圍從N2"},
                               {"Txt(2)", "點數金", "點數回饋金"},
                               {"Txt(3)", "零租金", "零租回饋金"},
                               {"Txt(4)", "生效天數", "生效天數"}};
// refusal() and controlMap() both walk kBefore, then 時間, then kAfter, so moving a box between the
// two lists changes the order of the checks and of the map together.
const NumberField kAfter = {"Txt(6)", "倍數", "倍數"};
}  // namespace

// The fields named here only add rules. file() and listCells() walk columns(), where columns
// without a rule, such as 啟動 and 條件, are handled too.
const RowIdTable &table()
{
    // A rebate below 0 would take money from the member it rewards; no count
    // below 0, and a 倍數 of 0 would turn the early-return rebate into none.
    static const RowIdTable t{QStringLiteral("回饋優惠"), QStringLiteral("類別"),
                              {{QStringLiteral("n1"), SettingsTextFile::countField(QStringLiteral("範圍從N1"))},
                               {QStringLiteral("n2"), SettingsTextFile::countField(QStringLiteral("範圍從N2"))},
                               {QStringLiteral("點數金"), FieldReader::wholeAmount(QStringLiteral("點數回饋金"))},
                               {QStringLiteral("零租金"), FieldReader::wholeAmount(QStringLiteral("零租回饋金"))},
                               {QStringLiteral("生效天數"), SettingsTextFile::countField(QStringLiteral("生效天數"))},
                               {QStringLiteral("倍數"), SettingsTextFile::countField(QStringLiteral("倍數"), 1)}}};
    return t;
}

const SettingsFileDef &file()
{
    // The lambda runs once, on the first call, so the definition is complete before anyone gets
    // the reference.
    static const SettingsFileDef def = [] {
        SettingsFileDef d;
        d.fileName = QStringLiteral("FEEDBACK.TXT");
        d.table = table().table;
        d.orderBy = QStringLiteral("類別, ") + kRowId;
        // 條件 is no on/off flag, but its two choices are stored as 0 and 1, so it shares the upper
        // limit of 1.
        const QStringList flags{QStringLiteral("啟動"), QStringLiteral("新書"), QStringLiteral("舊書"),
                                QStringLiteral("條件")};
        // Name and kind come from the table's own column, so a column added there reaches the file
        // as well. toUpper turns n1 into N1 and leaves the Chinese names as they are.
        for (const Column &c : table().columns()) {
            SettingsField f{c.name, c.name.toUpper(), fieldKindOf(c.type), {}, {}, {}, false, {}, {}, {}, {}};
            if (flags.contains(c.name))
                f.most = 1;
            else if (c.name == QStringLiteral("倍數"))
                f.least = 1;  // as the editor: a 倍數 of 0 gives no rebate
            d.fields << f;
        }
        // Set by hand rather than from d.fields.size(), so it does not follow the columns.
        d.announcedFields = 10;
        d.dashes = 155;
        d.questionTitle = QStringLiteral("將回饋設定匯入系統資料庫");
        d.questionLines = {QStringLiteral("將{回饋設定:FEEDBACK.TXT}匯入系統資料庫"),
                           QStringLiteral("如此做,原本設定將不保留;將採用匯入的{回饋設定}")};
        d.dialogFilter = QStringLiteral("'FEEDBACK.TXT' Files (*.TXT *.txt)");
        d.wrongFileMessage = QStringLiteral("回饋設定檔指定錯誤.");
        d.successMessage = QStringLiteral("系統已成功匯入{回饋設定}");
        return d;
    }();
    return def;
}

// The position in this list is the value stored in 條件, and controlMap() converts both ways through
// it. Reordering the entries would change the meaning of rows already stored.
QStringList conditionTexts()
{
    return {QStringLiteral("0:單次書數"), QStringLiteral("1:早還天數")};
}

const QList<ControlColumn> &controlMap()
{
    static const QList<ControlColumn> map = [] {
        QList<ControlColumn> m;
        m << RuleControlMap::flag(QStringLiteral("Chk(0)"), QStringLiteral("啟動"));
        // 類別 is handed on exactly as chosen, without trimming or lookup.
        m << ControlColumn{QStringLiteral("Cmba"), QStringLiteral("類別"), [](const QString &text) { return text; }, {}};
        m << RuleControlMap::flag(QStringLiteral("Chk(1)"), QStringLiteral("新書"));
        m << RuleControlMap::flag(QStringLiteral("Chk(2)"), QStringLiteral("舊書"));
        // Another text than the two entries leaves 條件 as it is.
        m << ControlColumn{QStringLiteral("Cmbb"), QStringLiteral("條件"),
                           [](const QString &text) {
                               // The full entry has to match: "1:早還天數" gives "1", while the
                               // shorter "早還天數" that listCells() shows is not found.
                               const qsizetype i = conditionTexts().indexOf(text);
                               return i < 0 ? QString() : QString::number(i);
                           },
                           [](const QVariant &v) {
                               // A null and a number without an entry both give an empty text,
                               // because value() returns an empty string outside the list.
                               return v.isNull() ? QString() : conditionTexts().value(int(v.toLongLong()));
                           }};
        for (const NumberField &n : kBefore)
            m << ControlColumn{QString::fromLatin1(n.control), QString::fromUtf8(n.column), {}, {}};
        // 時間 is added by hand because it is a time and so has no place in the lists of number
        // boxes.
        m << ControlColumn{QStringLiteral("Txt(5)"), QStringLiteral("時間"), {}, {}};
        m << ControlColumn{QString::fromLatin1(kAfter.control), QString::fromUtf8(kAfter.column), {}, {}};
        return m;
    }();
    return map;
}

// 倍數 starts at 1 because the table refuses 0 there, and the time starts as a text in the form that
// refusal() asks for. The drop-downs Cmba and Cmbb have no entry here.
RuleControls clearedControls()
{
    return {{QStringLiteral("Txt(0)"), QStringLiteral("0")}, {QStringLiteral("Txt(1)"), QStringLiteral("0")},
            {QStringLiteral("Txt(2)"), QStringLiteral("0")}, {QStringLiteral("Txt(3)"), QStringLiteral("0")},
            {QStringLiteral("Txt(4)"), QStringLiteral("0")}, {QStringLiteral("Txt(5)"), QStringLiteral("12:00:00")},
            {QStringLiteral("Txt(6)"), QStringLiteral("1")}, {QStringLiteral("Chk(0)"), QStringLiteral("0")},
            {QStringLiteral("Chk(1)"), QStringLiteral("0")}, {QStringLiteral("Chk(2)"), QStringLiteral("0")}};
}

QString refusal(const RuleControls &c, bool change, bool picked)
{
    // A box is checked in two steps: first that its text is a whole number, then the table's rule
    // for that one column. A 倍數 of "abc" stops at the first step, a "0" at the second.
    const auto number = [&](const NumberField &n) {
        const QString typed = c.value(QString::fromLatin1(n.control));
        const QString fault = RuleControlMap::numberRefusal(NumberBox::Kind::Whole, typed, QString::fromUtf8(n.caption));
        return fault.isEmpty() ? table().refusal({{QString::fromUtf8(n.column), typed}}) : fault;
    };
    for (const NumberField &n : kBefore)
        if (const QString fault = number(n); !fault.isEmpty())
            return fault;
    // Only the flag is wanted; the converted value is dropped. Blank text is tested separately, so
    // an empty time is refused whatever the conversion says about it.
    bool isTime = false;
    columnValueFromText(ColType::Time, c.value(QStringLiteral("Txt(5)")), &isTime);
    if (!isTime || c.value(QStringLiteral("Txt(5)")).trimmed().isEmpty())
        return QStringLiteral("時間,必須是時間24hr制(例:12:00:00)");
    if (const QString fault = number(kAfter); !fault.isEmpty())
        return fault;
    // The pick comes last, so a fault in a box is reported before a missing pick. Adding a row
    // needs no pick.
    if (change && !picked)
        return kPickFirst;
    return {};
}

// These headers must stand in the order of table().columns(), because listCells() fills the cells
// in that order and nothing else ties the two together.
QList<QPair<QString, int>> listHeaders()
{
    return {{QStringLiteral("啟動"), 1200}, {QStringLiteral("類別"), 2200},   {QStringLiteral("新書"), 700},
            {QStringLiteral("舊書"), 700},  {QStringLiteral("條件"), 1000},   {QStringLiteral("N1起"), 900},
            {QStringLiteral("N2止"), 900},  {QStringLiteral("點數金"), 900},  {QStringLiteral("零租金"), 900},
            {QStringLiteral("生效天數"), 1000}, {QStringLiteral("時間"), 1200}, {QStringLiteral("倍數"), 700}};
}

QStringList listCells(const Recordset &rule)
{
    QStringList cells;
    for (const Column &c : table().columns()) {
        const QVariant v = rule.value(c.name);
        // The list shows the choice without its "0:" or "1:" prefix. Null is tested first because
        // toLongLong() turns it into 0, which would show an empty 條件 as 單次書數. Any other number
        // shows as empty.
        if (c.name == QStringLiteral("條件"))
            cells << (v.isNull() ? QString()
                      : v.toLongLong() == 0 ? QStringLiteral("單次書數")
                      : v.toLongLong() == 1 ? QStringLiteral("早還天數")
                                            : QString());
        else
            cells << fieldText(v);
    }
    return cells;
}

const RuleEditorEngine &editor()
{
    // The cleared texts and the headers are evaluated once here, while refusal and listCells are
    // passed as functions for the engine to call.
    static const RuleEditorEngine e{table(), controlMap(), clearedControls(), refusal, listHeaders(), listCells, {}};
    return e;
}

}  // namespace RebateRules

namespace SpendDiscounts {

namespace {
// The order matters: refusal() takes entry 0 as the threshold and entries 1 and 2 as the rates.
const NumberField kBoxes[] = {{"Txt(0)", "滿金額", "租滿額"},
                              {"Txt(1)", "點數折扣", "點數會員折扣"},
                              {"Txt(2)", "零租折扣", "零租會員折扣"}};
}  // namespace

// Only the threshold has a rule in the table; the limits of the two rates are kept by refusal().
const RowIdTable &table()
{
    static const RowIdTable t{QStringLiteral("租滿額折扣"), QStringLiteral("滿金額"),
                              {{QStringLiteral("滿金額"), FieldReader::wholeAmount(QStringLiteral("租滿額"))}}};
    return t;
}

const QList<ControlColumn> &controlMap()
{
    static const QList<ControlColumn> map = [] {
        QList<ControlColumn> m;
        for (const NumberField &n : kBoxes)
            m << ControlColumn{QString::fromLatin1(n.control), QString::fromUtf8(n.column), {}, {}};
        return m;
    }();
    return map;
}

// A rate of 100 means the full rent is paid, so a form left untouched gives no discount.
RuleControls clearedControls()
{
    return {{QStringLiteral("Txt(0)"), QStringLiteral("0")},
            {QStringLiteral("Txt(1)"), QStringLiteral("100")},
            {QStringLiteral("Txt(2)"), QStringLiteral("100")}};
}

QString refusal(const RuleControls &c, bool change, bool picked)
{
    const auto box = [&](const NumberField &n) { return c.value(QString::fromLatin1(n.control)); };
    // Fractions are let through in this first pass so that the range is judged before wholeness:
    // 100.5 is refused for its range, 85.5 only by the Whole pass further down.
    for (const NumberField &n : kBoxes)
        if (const QString fault = RuleControlMap::numberRefusal(NumberBox::Kind::Amount, box(n), QString::fromUtf8(n.caption));
            !fault.isEmpty())
            return fault;
    // A rate is what the class pays of the rent: 0 (free) to 100 (no discount).
    const char *const classes[] = {"點數會員", "零租會員"};
    // Starts at 1 to skip the threshold; classes[i - 1] then names the member class of the box, so
    // box 1 goes with 點數會員.
    for (int i = 1; i <= 2; ++i) {
        // The parsed value is used without a test of its own, so this loop relies on the Amount
        // pass and must stay after it.
        const Money rate = *Money::parse(box(kBoxes[i]));
        if (rate < Money::whole(0) || rate > Money::whole(100))
            return QString::fromUtf8(classes[i - 1]) + QStringLiteral(",折扣範圍界於 0~100");
    }
    for (const NumberField &n : kBoxes)
        if (const QString fault = RuleControlMap::numberRefusal(NumberBox::Kind::Whole, box(n), QString::fromUtf8(n.caption));
            !fault.isEmpty())
            return fault;
    if (const QString fault = table().refusal({{QStringLiteral("滿金額"), box(kBoxes[0])}}); !fault.isEmpty())
        return fault;
    if (change && !picked)
        return kPickFirst;
    return {};
}

QList<QPair<QString, int>> listHeaders()
{
    return {{QStringLiteral("租滿額"), 1200}, {QStringLiteral("點數折扣"), 1200}, {QStringLiteral("零租折扣"), 1200}};
}

// No column needs translating here, so each cell is the stored value as text, in the table's
// column order.
QStringList listCells(const Recordset &rule)
{
    QStringList cells;
    for (const QString &column : table().columnNames())
        cells << fieldText(rule.value(column));
    return cells;
}

const RuleEditorEngine &editor()
{
    static const RuleEditorEngine e{table(), controlMap(), clearedControls(), refusal, listHeaders(), listCells, {}};
    return e;
}

}  // namespace SpendDiscounts
