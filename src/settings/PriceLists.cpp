/*
 * Describes six price tables as RowIdTable objects, pairing their checked columns with the rule
 * and the caption of the matching entry box. The private helpers rentRate() and months() keep the
 * rent percentages and the month terms under one rule in the tables that have them. Each table is
 * built on the first call of its function and handed out by reference afterwards, so callers share
 * one object. The text checks further down work on typed text alone and touch no table.
 */
#include "settings/PriceLists.h"

#include "core/FieldReader.h"
#include "core/NumberText.h"

#include <QRegularExpression>

namespace PriceLists {

namespace {

using FieldReader::count;
using FieldReader::wholeAmount;

// A rent percentage, refused in the editors' words.
FieldReader::Field rentRate(const QString &caption)
{
    // The wording comes from rateRangeMessage(), so the tables with a rate column share one text,
    // and that text names no field.
    return FieldReader::rate(caption).saying(rateRangeMessage());
}

// A term in months, at most a century; a term of no month sells nothing.
FieldReader::Field months(const QString &caption)
{
    return count(caption, 1, 1200);
}

}  // namespace

const RowIdTable &pointPackages()
{
    static const RowIdTable t{QStringLiteral("點數設定"), QStringLiteral("元"),
                              {{QStringLiteral("元"), wholeAmount(QStringLiteral("購買金額"))},
                               {QStringLiteral("點"), wholeAmount(QStringLiteral("配發點數"))},
                               {QStringLiteral("折數"), rentRate(QStringLiteral("折數"))},
                               {QStringLiteral("免本"), count(QStringLiteral("免費本數"))},
                               {QStringLiteral("新金"), wholeAmount(QStringLiteral("新書租金"))},
                               {QStringLiteral("次金"), wholeAmount(QStringLiteral("次新租金"))},
                               {QStringLiteral("舊金"), wholeAmount(QStringLiteral("舊書租金"))}},
                              {QStringLiteral("元"), QStringLiteral("點")}};
    return t;
}

// 月 goes through months(), so a package of 0 months or of 1201 is refused while 1 and 1200 pass.
const RowIdTable &monthlyPackages()
{
    static const RowIdTable t{QStringLiteral("包月設定"), QStringLiteral("元"),
                              {{QStringLiteral("元"), wholeAmount(QStringLiteral("預付金額"))},
                               {QStringLiteral("月"), months(QStringLiteral("月數"))}},
                              {QStringLiteral("元"), QStringLiteral("月")}};
    return t;
}

const RowIdTable &discountCards()
{
    static const RowIdTable t{QStringLiteral("折數設定"), QStringLiteral("元"),
                              {{QStringLiteral("元"), wholeAmount(QStringLiteral("購買金額"))},
                               {QStringLiteral("折數"), rentRate(QStringLiteral("租書折數"))},
                               {QStringLiteral("月份"), months(QStringLiteral("有效月份"))}},
                              {QStringLiteral("元"), QStringLiteral("折數"), QStringLiteral("月份")}};
    return t;
}

// The price here is a wholeAmount, unlike 元 in timeCharges(), which uses amount and may carry
// hundredths.
const RowIdTable &hourPackages()
{
    static const RowIdTable t{QStringLiteral("包時收費設定"), QStringLiteral("時"),
                              {{QStringLiteral("時"), count(QStringLiteral("小時"))},
                               {QStringLiteral("元"), wholeAmount(QStringLiteral("元/點"))}},
                              {QStringLiteral("時"), QStringLiteral("元")}};
    return t;
}

const RowIdTable &timeCharges()
{
    // Minutes and price may carry hundredths; 分 0 is a row that charges nothing.
    static const RowIdTable t{QStringLiteral("計時收費設定"), QStringLiteral("分"),
                              {{QStringLiteral("分"), FieldReader::amount(QStringLiteral("分鐘"))},
                               {QStringLiteral("元"), FieldReader::amount(QStringLiteral("元/點"))},
                               {QStringLiteral("未滿"), count(QStringLiteral("未滿"))},
                               {QStringLiteral("滿分"), count(QStringLiteral("已滿"))},
                               {QStringLiteral("折數"), rentRate(QStringLiteral("折數"))},
                               {QStringLiteral("基數"), count(QStringLiteral("基數"))}},
                              {QStringLiteral("分"), QStringLiteral("元")}};
    return t;
}

// 滿分 is counted in hours or minutes depending on the row's 項目 (see promotionInHours()), but the
// rule here sees one column only and applies the same count to both.
const RowIdTable &promotions()
{
    static const RowIdTable t{QStringLiteral("折扣設定"), QStringLiteral("項目"),
                              {{QStringLiteral("滿分"), count(QStringLiteral("滿時分"))},
                               {QStringLiteral("折扣"), rentRate(QStringLiteral("折扣％"))}}};
    return t;
}

bool isNumber(const QString &text)
{
    // Both ends are anchored, so "12." and " +.5 " match, while an empty text, a lone ".", "1,000"
    // and "1e3" do not.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

bool isRate(const QString &text)
{
    // The whole text must be a number first, so "50abc" is false here whatever leadingDecimal
    // makes of its start.
    if (!isNumber(text))
        return false;
    // Compared exactly: 100.5 is above 100, however many places it has.
    const auto d = NumberText::leadingDecimal(text);
    if (!d)
        return false;
    // With negatives gone, the division and remainder below work on values from 0 up.
    if (d->digits < 0)
        return false;
    // unit becomes 10 to the power of scale, which splits digits into whole part and fraction:
    // "100.5" is 1005 with unit 10, so whole 100 and remainder 5 give false; "100.00" is 10000
    // with unit 100, remainder 0, and gives true.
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
    // The comparison is exact, so an empty text or one with a stray blank counts as minutes.
    return item == QStringLiteral("包時");
}

}  // namespace PriceLists
