/*
 * Describes the monthly discount rules once for every use the editor makes of them: the table with
 * its number checks, the text file, the link between control texts and columns, the checks on a
 * filled form, and the cells of the list. Everything travels as text under control names such as
 * Txt(3), and controlMap() ties those names to columns. The kNumbers list feeds both controlMap()
 * and refusal(), so a number box is mapped and checked from one entry. The table, file, map and
 * editor descriptions are built on their first call and then shared, and editor() hands the pieces
 * out together.
 */
#include "settings/DiscountDayRules.h"

#include "core/FieldReader.h"
#include "core/Money.h"

namespace DiscountDayRules {

namespace {

// Days count from 1 here, so day 15 is column a15, while the check boxes count from 0.
QString dayColumn(int day) { return QStringLiteral("a") + QString::number(day); }

// The number boxes in check order: control, column, the check's caption, kind.
struct NumberField {
    const char *control;
    const char *column;
    const char *caption;
    // Decides which test RuleControlMap::numberRefusal puts the typed text through, before the
    // column's own rule is tried.
    NumberBox::Kind kind;
};
// The order matters: refusal() stops at the first faulty box, so an earlier entry is reported
// before a later one.
const NumberField kNumbers[] = {
    {"Txt(0)", "限本", "同書類須滿N本", NumberBox::Kind::Whole},
    {"Txt(1)", "本起", "第N1本", NumberBox::Kind::Whole},
    {"Txt(2)", "本止", "第N2本", NumberBox::Kind::Whole},
    {"Txt(3)", "租金", "租金", NumberBox::Kind::Amount},
    {"Txt(4)", "折數", "折數", NumberBox::Kind::Whole},
};

}  // namespace

// The rules are keyed by column name, and the caption inside each is the name used for the box in
// the editor. refusal() looks a rule up by that column name, so the keys must match the columns in
// kNumbers.
const RowIdTable &table()
{
    // A rent, a percent and book counts, none of which means anything below 0
    // (a rent of -5 paid members for renting); the percent may pass 100.
    static const RowIdTable t{QStringLiteral("優惠日設定"), QStringLiteral("類別"),
                              {{QStringLiteral("限本"), SettingsTextFile::countField(QStringLiteral("同書類須滿N本"))},
                               {QStringLiteral("本起"), SettingsTextFile::countField(QStringLiteral("第N1本"))},
                               {QStringLiteral("本止"), SettingsTextFile::countField(QStringLiteral("第N2本"))},
                               {QStringLiteral("租金"), FieldReader::amount(QStringLiteral("租金"))},
                               {QStringLiteral("折數"), FieldReader::count(QStringLiteral("折數"))}}};
    return t;
}

const SettingsFileDef &file()
{
    static const SettingsFileDef def = [] {
        SettingsFileDef d;
        d.fileName = QStringLiteral("FAVORABLE.TXT");
        d.table = table().table;
        // Several rules can share one 類別; the row id gives them a fixed order in the file.
        d.orderBy = QStringLiteral("類別, ") + kRowId;
        const QStringList flags{QStringLiteral("新書"), QStringLiteral("舊書"), QStringLiteral("執行"),
                                QStringLiteral("金折")};
        // The fields follow the table's own columns, so a column added to the schema also joins
        // the file, with no upper limit unless a case below gives it one.
        for (const Column &c : table().columns()) {
            SettingsField f{c.name, c.name, fieldKindOf(c.type), {}, {}, {}, false, {}, {}, {}, {}};
            if (c.name == QStringLiteral("對象")) {
                // Five is the last position in targetTexts(); a label added there needs this limit
                // raised with it.
                f.most = 5;
            } else if (c.name.startsWith(QLatin1Char('a')) || flags.contains(c.name)) {
                // The day columns a1 to a31 are recognised by their first letter alone. A new
                // column whose name starts with "a" would be taken for a 0/1 flag here and get an
                // upper-case description below.
                f.most = 1;
            } else if (c.name == QStringLiteral("租金") || c.name == QStringLiteral("折數")) {
                // An empty rent or percent would price the books at nothing.
                f.required = true;
            }
            if (c.name.startsWith(QLatin1Char('a')))
                f.description = c.name.toUpper();
            else if (c.name == QStringLiteral("金折"))
                f.description = QStringLiteral("金0/折1");
            d.fields << f;
        }
        d.dashes = 155;
        d.questionTitle = QStringLiteral("將每月優惠日設定匯入系統資料庫");
        d.questionLines = {QStringLiteral("將{每月優惠日設定:FAVORABLE.TXT}匯入系統資料庫"),
                           QStringLiteral("如此做,原本設定將不保留;將採用匯入的{每月優惠日設定}")};
        d.dialogFilter = QStringLiteral("'FAVORABLE.TXT' Files (*.TXT *.txt)");
        d.wrongFileMessage = QStringLiteral("每月優惠日設定檔指定錯誤.");
        d.successMessage = QStringLiteral("系統已成功匯入{每月優惠日設定}");
        return d;
    }();
    return def;
}

QStringList targetTexts()
{
    return {QStringLiteral("點數零租"), QStringLiteral("點數外租"), QStringLiteral("零租外租"),
            QStringLiteral("內閱"),     QStringLiteral("點數內閱"), QStringLiteral("零租內閱")};
}

int targetCode(const QString &text)
{
    // A text that is not in the list has index -1, which is raised to 0. The result therefore
    // cannot tell an unknown label from 點數零租, whose code is 0.
    return int(std::max<qsizetype>(0, targetTexts().indexOf(text)));
}

QString targetText(const QVariant &code)
{
    // Null is tested first because it would convert to 0 and show as 點數零租. The list lookup gives
    // an empty text for a position it does not have, so 3 gives 內閱 and 6 gives nothing.
    return code.isNull() ? QString() : targetTexts().value(int(code.toLongLong()));
}

const QList<ControlColumn> &controlMap()
{
    static const QList<ControlColumn> map = [] {
        QList<ControlColumn> m;
        // The first function turns the control's text into the column's value and the second turns
        // a stored value back into text: 內閱 is kept as 3 and comes back as 內閱.
        m << ControlColumn{QStringLiteral("Cmbb"), QStringLiteral("對象"),
                           [](const QString &text) { return QString::number(targetCode(text)); },
                           [](const QVariant &v) { return targetText(v); }};
        m << ControlColumn{QStringLiteral("Cmba"), QStringLiteral("類別"), [](const QString &text) { return text; }, {}};
        m << RuleControlMap::flag(QStringLiteral("Chka(0)"), QStringLiteral("新書"));
        m << RuleControlMap::flag(QStringLiteral("Chka(1)"), QStringLiteral("舊書"));
        m << RuleControlMap::option(QStringLiteral("Opta"), QStringLiteral("執行"));  // 單次優惠, 單日優惠
        for (const NumberField &n : kNumbers)
            m << ControlColumn{QString::fromLatin1(n.control), QString::fromUtf8(n.column), {}, {}};
        m << RuleControlMap::option(QStringLiteral("Optb"), QStringLiteral("金折"));  // 租金, 折數
        // Box numbers run one behind the days: Chk(0) fills a1 and Chk(30) fills a31.
        for (int d = 1; d <= kDays; ++d)
            m << RuleControlMap::flag(QStringLiteral("Chk(%1)").arg(d - 1), dayColumn(d));
        return m;
    }();
    return map;
}

RuleControls clearedControls()
{
    // The percent starts at 100 and the other number boxes at 0. With both book ages and all days
    // off, refusal() turns the cleared form down until an age and a day are ticked.
    RuleControls c{{QStringLiteral("Chka(0)"), QStringLiteral("0")}, {QStringLiteral("Chka(1)"), QStringLiteral("0")},
                   {QStringLiteral("Txt(0)"), QStringLiteral("0")},  {QStringLiteral("Txt(1)"), QStringLiteral("0")},
                   {QStringLiteral("Txt(2)"), QStringLiteral("0")},  {QStringLiteral("Txt(3)"), QStringLiteral("0")},
                   {QStringLiteral("Txt(4)"), QStringLiteral("100")}, {QStringLiteral("Optb"), QStringLiteral("0")}};
    for (int i = 0; i < kDays; ++i)
        c.insert(QStringLiteral("Chk(%1)").arg(i), QStringLiteral("0"));
    return c;
}

// Checks run from the book ages through category and mode, the five numbers and the days to the
// picked row. One message is returned at a time, and an empty text means the form passed.
QString refusal(const RuleControls &c, bool change, bool picked)
{
    // A control that is absent from the map reads as an empty text and so counts as off.
    const auto on = [&](const char *control) { return c.value(QString::fromLatin1(control)) == QStringLiteral("1"); };
    const QString category = c.value(QStringLiteral("Cmba"));
    if (!on("Chka(0)") && !on("Chka(1)"))
        return QStringLiteral("{新書}{舊書}必須有一項是{優惠}");
    // Together with the next check this ties the mode to the category: 生日 needs Opta at 1, and
    // every other category, 全部書類 included, needs it off.
    if (category == kBirthday && !on("Opta"))
        return QStringLiteral("當執行{生日優惠},必須是採用{單日}為主");
    if (category != kBirthday && on("Opta"))
        return QStringLiteral("當執行{書類優惠},必須是採用{單次}為主");
    for (const NumberField &n : kNumbers) {
        const QString typed = c.value(QString::fromLatin1(n.control));
        QString fault = RuleControlMap::numberRefusal(n.kind, typed, QString::fromUtf8(n.caption));
        // The column's rule is asked only once the text has passed the test for its kind, so a box
        // yields one message even when both would object.
        if (fault.isEmpty())
            fault = table().refusal({{QString::fromUtf8(n.column), typed}});
        if (!fault.isEmpty())
            return fault;
    }
    bool anyDay = false;
    for (int i = 0; i < kDays && !anyDay; ++i)
        anyDay = c.value(QStringLiteral("Chk(%1)").arg(i)) == QStringLiteral("1");
    if (!anyDay)
        return QStringLiteral("沒有設定優惠日,{") + category + QStringLiteral("}無法增加!!");
    if (change && !picked)
        return QStringLiteral("請先指定(選取)要修改的資料項!!");
    return {};
}

QList<QPair<QString, int>> listHeaders()
{
    return {{QStringLiteral("對象"), 1200}, {QStringLiteral("優惠項目"), 2200}, {QStringLiteral("新書"), 700},
            {QStringLiteral("舊書"), 700},  {QStringLiteral("次/日"), 1000},    {QStringLiteral("滿本"), 700},
            {QStringLiteral("N1起"), 900},  {QStringLiteral("N2止"), 900},      {QStringLiteral("租金"), 900},
            {QStringLiteral("折數"), 900},  {QStringLiteral("金0/折1"), 900},   {QStringLiteral("優惠日"), 3300}};
}

QString daysText(const Recordset &rule)
{
    QStringList days;
    // Only a flag of exactly 1 puts its day in the text; null, 0 or another number leaves it out.
    for (int d = 1; d <= kDays; ++d)
        if (rule.integer(dayColumn(d)) == 1 && !rule.isNull(dayColumn(d)))
            days << QString::number(d);
    return days.join(QLatin1Char(','));
}

// The cells must stay in the order of listHeaders(), twelve of each, since they are matched by
// position alone.
QStringList listCells(const Recordset &rule)
{
    const auto text = [&](const char *column) { return fieldText(rule.value(QString::fromUtf8(column))); };
    // Any non-zero flag shows as 執行; null and 0 both leave the cell blank.
    const auto done = [&](const char *column) {
        const QVariant v = rule.value(QString::fromUtf8(column));
        return !v.isNull() && v.toLongLong() != 0 ? QStringLiteral("執行") : QString();
    };
    // A null mode leaves its cell blank instead of passing for 0, which shows 次; every other
    // number shows 日. A null rent is likewise blank, so it differs from a rent of 0.
    const QVariant mode = rule.value(QStringLiteral("執行"));
    return {targetText(rule.value(QStringLiteral("對象"))),
            text("類別"),
            done("新書"),
            done("舊書"),
            mode.isNull() ? QString() : mode.toLongLong() == 0 ? QStringLiteral("次") : QStringLiteral("日"),
            text("限本"),
            text("本起"),
            text("本止"),
            rule.isNull(QStringLiteral("租金")) ? QString() : rule.money(QStringLiteral("租金")).text(),
            text("折數"),
            text("金折"),
            daysText(rule)};
}

const RuleEditorEngine &editor()
{
    // refusal and listCells go in as functions, to be called with the form or row at hand, while
    // the table, map, cleared texts and headers are settled at this first call.
    static const RuleEditorEngine e{table(), controlMap(), clearedControls(), refusal, listHeaders(), listCells, {}};
    return e;
}

}  // namespace DiscountDayRules
