/*
 * Tells whether a box's text parses as its kind, and words the refusal when it does not.
 */
#include "core/NumberBox.h"

#include "core/Money.h"
#include "core/MoneyRange.h"
#include "core/NumberText.h"

#include <QRegularExpression>

namespace NumberBox {

bool holds(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::Whole: return NumberText::wholeNumber(text).has_value();
    case Kind::Amount: break;
    }
    return Money::parse(text).has_value();
}

// Judges the text by its shape and does not parse it again, so it is meant for text that holds()
// has turned down.
QString refusal(Kind kind, const QString &caption, const QString &text)
{
    // A number too long for any box is out of range, not "no number".
    static const QRegularExpression digits(QStringLiteral("^[+-]?([0-9]+)(\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = digits.match(text.trimmed());
    // "2.5" in a whole-number box has a nonzero decimal and gets the whole-number message; twenty
    // nines get the range message.
    const bool wholeShape = m.hasMatch() && !m.captured(3).contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (m.hasMatch() && (kind == Kind::Amount || wholeShape))
        return caption
               + (kind == Kind::Whole ? QStringLiteral("必須介於 -%1 至 %1!!").arg(MoneyRange::kMaxWhole)
                                      : QStringLiteral("必須介於 -%1 至 %1!!").arg(MoneyRange::max().text()));
    return caption + (kind == Kind::Whole ? QStringLiteral("必須是整數!!") : QStringLiteral("必須是數字!!"));
}

}  // namespace NumberBox
