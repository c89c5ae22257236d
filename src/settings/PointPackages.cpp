#include "settings/PointPackages.h"

#include "core/NumberBox.h"
#include "settings/CumulativeRules.h"
#include "settings/PriceLists.h"

#include <QRegularExpression>

namespace PointPackages {

CategoryLimit encodeTicks(const QStringList &categories, const QList<bool> &ticked)
{
    QStringList unticked;
    for (int i = 0; i < categories.size(); ++i)
        if (!ticked.value(i, true))
            unticked << categories.at(i);
    if (unticked.isEmpty())
        return {QStringLiteral("0"), QStringLiteral("")};  // stored as an empty text, not null
    return {QStringLiteral("1"), unticked.join(QLatin1Char(','))};
}

QList<bool> ticksFrom(const QStringList &categories, const QString &limited, const QString &unticked)
{
    QList<bool> ticks;
    for (const QString &c : categories)
        ticks << (limited == QStringLiteral("0") || !CumulativeRules::listsCategory(unticked, c));
    return ticks;
}

QString caption(int box)
{
    static const char *const captions[7] = {"購買金額", "配發點數", "折數", "免費本數", "新書租金", "次新租金", "舊書租金"};
    return box >= 0 && box < 7 ? QString::fromUtf8(captions[box]) : QString();
}

std::optional<Refusal> firstRefusal(const Form &form)
{
    auto notNumber = [&](int box) { return !PriceLists::isNumber(form.Txt[size_t(box)]); };
    const struct {
        int box;
        bool fails;
        QString message;
    } checks[] = {
        {2, notNumber(2), QStringLiteral("折數必須是數值")},
        {3, notNumber(3), QStringLiteral("免費本數必須是數值")},
        {2, !PriceLists::isRate(form.Txt[2]), PriceLists::rateRangeMessage()},
        {4, notNumber(4), QStringLiteral("新書租金必須是數值")},
        {5, notNumber(5), QStringLiteral("次新租金必須是數值")},
        {6, notNumber(6), QStringLiteral("舊書租金必須是數值")},
        {-1, !form.anyCategoryTicked, QStringLiteral("指定書類折扣必須1個書類(含)以上")},
    };
    for (const auto &c : checks)
        if (c.fails)
            return Refusal{c.box, c.message};
    // Every column is whole; 購買金額 and 配發點數 are never left empty.
    // Digits past what a number holds (2^63) are out of the column's range,
    // told below with that range.
    static const QRegularExpression digits(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    for (int box = 0; box < 7; ++box) {
        const QString &text = form.Txt[size_t(box)];
        if (box <= 1 && text.trimmed().isEmpty())
            continue;
        if (!NumberBox::holds(NumberBox::Kind::Whole, text) && !digits.match(text).hasMatch())
            return Refusal{box, NumberBox::refusal(NumberBox::Kind::Whole, caption(box), text)};
    }
    // Then each through its column's field: an empty price or point count,
    // an amount below 0 or past the shop's range.
    static const char *const columns[7] = {"元", "點", "折數", "免本", "新金", "次金", "舊金"};
    for (int box = 0; box < 7; ++box)
        if (const QString why =
                PriceLists::pointPackages().refusal({{QString::fromUtf8(columns[box]), form.Txt[size_t(box)]}});
            !why.isEmpty())
            return Refusal{box, why};
    return std::nullopt;
}

}  // namespace PointPackages
