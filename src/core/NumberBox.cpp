#include "core/NumberBox.h"

#include "core/Money.h"
#include "core/NumberText.h"

namespace NumberBox {

bool holds(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::Whole: return NumberText::wholeNumber(text).has_value();
    case Kind::Amount: break;
    }
    return Money::parse(text).has_value();
}

QString refusal(Kind kind, const QString &caption)
{
    return caption + (kind == Kind::Whole ? QStringLiteral("必須是整數!!") : QStringLiteral("必須是數字!!"));
}

}  // namespace NumberBox
