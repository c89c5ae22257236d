/*
 * Translates between the texts of a rule editor's controls and the columns of a rule, with one
 * list of ControlColumn entries driving both directions. A save goes through columnTexts and a
 * shown rule through controlsOf, while flag and option supply the converters for 0/1 columns.
 * Nothing is kept between calls.
 */
#include "settings/RuleControlMap.h"

#include "settings/SettingsTextFile.h"

namespace RuleControlMap {

namespace {
QString flagText(const QString &text)
{
    return text == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0");
}
}  // namespace

ControlColumn flag(const QString &control, const QString &column)
{
    return {control, column, flagText, [](const QVariant &v) {
                if (v.isNull())
                    return QString();
                return v.toLongLong() == 1 ? QStringLiteral("1") : QStringLiteral("0");
            }};
}

ControlColumn option(const QString &control, const QString &column)
{
    // The two readings part only for a number other than 0 and 1: a stored 2 shows "1" here but
    // "0" under flag, and a save then writes what the control shows.
    return {control, column, flagText, [](const QVariant &v) {
                if (v.isNull())
                    return QString();
                return v.toLongLong() == 0 ? QStringLiteral("0") : QStringLiteral("1");
            }};
}

QHash<QString, QString> columnTexts(const QList<ControlColumn> &map, const RuleControls &controls)
{
    QHash<QString, QString> texts;
    for (const ControlColumn &c : map) {
        const QString shown = controls.value(c.control);
        const QString text = c.toColumn ? c.toColumn(shown) : shown.trimmed();
        // Null is the test, not empty: an emptied box still reaches the save as an empty text.
        if (!text.isNull())
            texts.insert(c.column, text);
    }
    return texts;
}

RuleControls controlsOf(const QList<ControlColumn> &map, const RowIdTable &table, const Recordset &rule)
{
    RuleControls controls;
    for (const ControlColumn &c : map) {
        const QVariant v = rule.value(c.column);
        if (c.fromColumn) {
            controls.insert(c.control, c.fromColumn(v));
        } else {
            const Column *column = table.column(c.column);
            controls.insert(c.control, fieldText(column ? fieldKindOf(column->type) : FieldKind::Text, v));
        }
    }
    return controls;
}

QString numberRefusal(NumberBox::Kind kind, const QString &text, const QString &caption)
{
    if (NumberBox::holds(kind, text))
        return {};
    // "1.5" in a whole-number box gets here, since it holds as an amount; "abc" holds as neither.
    if (kind == NumberBox::Kind::Whole && NumberBox::holds(NumberBox::Kind::Amount, text))
        return caption + QStringLiteral(",必須是整數");
    return caption + QStringLiteral(",必須是數值");
}

}  // namespace RuleControlMap
