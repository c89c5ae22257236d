#include "settings/PriceLists.h"

#include "core/NumberText.h"

#include <QRegularExpression>

namespace PriceLists {

const RowIdTable &pointPackages()
{
    static const RowIdTable t{QStringLiteral("點數設定"), QStringLiteral("元")};
    return t;
}

const RowIdTable &monthlyPackages()
{
    static const RowIdTable t{QStringLiteral("包月設定"), QStringLiteral("元")};
    return t;
}

const RowIdTable &discountCards()
{
    static const RowIdTable t{QStringLiteral("折數設定"), QStringLiteral("元")};
    return t;
}

const RowIdTable &hourPackages()
{
    static const RowIdTable t{QStringLiteral("包時收費設定"), QStringLiteral("時")};
    return t;
}

const RowIdTable &timeCharges()
{
    static const RowIdTable t{QStringLiteral("計時收費設定"), QStringLiteral("分")};
    return t;
}

const RowIdTable &promotions()
{
    static const RowIdTable t{QStringLiteral("折扣設定"), QStringLiteral("項目")};
    return t;
}

bool isNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

bool isRate(const QString &text)
{
    if (!isNumber(text))
        return false;
    // Compared exactly: 100.5 is above 100, however many places it has.
    const auto d = NumberText::leadingDecimal(text);
    if (!d)
        return false;
    if (d->digits < 0)
        return false;
    qint64 unit = 1;
    for (int i = 0; i < d->scale; ++i)
        unit *= 10;
    const qint64 whole = d->digits / unit;
    return whole < 100 || (whole == 100 && d->digits % unit == 0);
}

QString rateRangeMessage()
{
    return QStringLiteral("折數必須界於 0～100 範圍內");
}

QStringList timeChargeKinds()
{
    return {QStringLiteral("計時"), QStringLiteral("包廂"), QStringLiteral("計點")};
}

QStringList promotionItems()
{
    return {QStringLiteral("包時"), QStringLiteral("計時"), QStringLiteral("包廂")};
}

bool promotionInHours(const QString &item)
{
    return item == QStringLiteral("包時");
}

}  // namespace PriceLists
