/*
 * Changes rents and due dates of lines already in the cart table and works out a discount typed
 * after a scan. A rent change takes two steps: planRents checks the input, computes the new rents
 * and words the question without writing, and applyRents then stores that plan. In the same way
 * discountAfterScan only computes, and discountQuestion puts its figures into words. The writing
 * functions address lines by 國際書碼 and commit their changes in one Transaction.
 */
#include "counter/CartAdjust.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/NumberText.h"
#include "counter/Checkout.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

#include <array>

namespace CartAdjust {

bool isRebateLine(const CartTotals::Line &line) { return line.code == Checkout::kRebateLine; }

// The rebate line must start unticked, because planRents refuses the whole plan when it is among
// the ticked lines.
bool tickedAfterLoad(const CartTotals::Line &line)
{
    return line.newMark != 1 && line.toCash != 1 && !isRebateLine(line);
}

QString weekdayName(const QDate &day)
{
    static const std::array<const char *, 7> names{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the 1 taken off. It is 0 for an
    // invalid date, which would index before the array, so validity is tested first.
    return day.isValid() ? QString::fromUtf8(names[size_t(day.dayOfWeek() - 1)]) : QString();
}

Money rentTotal(const QList<CartTotals::Line> &lines)
{
    Money total;
    for (const CartTotals::Line &l : lines)
        if (l.toCash != 1)
            total += l.rent;
    return total;
}

QDate dayFromToday(const QString &dayBox, const QDate &today)
{
    const std::optional<NumberText::Decimal> d = NumberText::leadingDecimal(dayBox);
    qint64 days = 0;
    if (d) {
        // "3.5" arrives as digits 35 with scale 1, and one division by 10 leaves 3 days. Text with
        // no leading number leaves 0, which is today.
        days = d->digits;
        for (int i = 0; i < d->scale; ++i)
            days /= 10;  // whole days: a fraction is dropped
    }
    return today.addDays(days);
}

PostingResult setDueDates(const QStringList &codes, const QDate &due, const QDate &boxDue)
{
    Transaction tx;
    qint64 changed = 0;
    for (const QString &code : codes) {
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET 限還日期 = ?, 限還書箱 = ? WHERE 國際書碼 = ?").arg(CounterCart::table()),
            {Clock::dateText(due), Clock::dateText(boxDue), code});
        if (!r)
            return PostingResult::failure(r.error);
        // Counts rows, not codes: a code no longer in the cart adds 0 and is no error.
        changed += r.rowsAffected;
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, changed);
}

QString refusalTitle(int reason)
{
    return reason == MonthlyMember ? QStringLiteral("會員識別") : kRentTitle;
}

PostingResult planRents(const QString &memberClass, RentMode mode, const QString &value,
                        const QList<CartTotals::Line> &ticked, RentPlan *plan)
{
    if (memberClass == QStringLiteral("包月"))
        return PostingResult::refusal(QStringLiteral("〔包月〕無法異動租金"), MonthlyMember);
    // Zero is accepted in both modes and makes the ticked lines free.
    const std::optional<qint64> number = NumberText::wholeNumber(value);
    if (!number || *number < 0)
        return PostingResult::refusal(mode == RentMode::Fixed ? QStringLiteral("異動指定價,必須為數字且(大於等於)零")
                                                              : QStringLiteral("異動折數％,必須為數字且(大於等於)零"),
                                      BadValue);
    for (const CartTotals::Line &l : ticked)
        if (isRebateLine(l))
            return PostingResult::refusal(QStringLiteral("回饋金支付的金額無法異動租金,請取消勾選"), RebateLineTicked);
    RentPlan p;
    QStringList text{mode == RentMode::Fixed ? QStringLiteral("〔預計異動租金,採用：指定價 ") + value + QStringLiteral("〕")
                                             : QStringLiteral("〔預計異動租金,採用：折數 ") + value + QStringLiteral(" ％〕")};
    int n = 0;
    for (const CartTotals::Line &l : ticked) {
        // The percentage is applied to hundredths, so the product is divided by 100 for the
        // percent and by 100 again to reach whole units: a rent of 25 at 80 is 2500 * 80 = 200000,
        // over 10000 gives 20. The new rent therefore has no fraction in either mode.
        const Money after = mode == RentMode::Fixed
                                ? Money::whole(*number)
                                : Money::whole(Money::divide(l.rent.hundredths() * *number, 100 * 100));
        p.lines << RentPlanLine{l.code, l.rent, after};
        p.before += l.rent;
        p.after += after;
        text << QString::number(++n) + l.title + (l.newMark == 1 ? QStringLiteral("★") : QString()) +
                    QStringLiteral(" 第") + l.volume.text() + QStringLiteral("集 原租金：") + l.rent.text() +
                    QStringLiteral("  異動後租金：") + (mode == RentMode::Fixed ? value : after.text());
    }
    text << QStringLiteral(" ");
    // The difference is old minus new, so it is negative when the rents go up.
    text << QStringLiteral("原租金：") + p.before.text() + QStringLiteral(" \u3000異動租金：") + p.after.text() +
                QStringLiteral(" \u3000差價：") + (p.before - p.after).text();
    p.question = text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // Filled only on success; after a refusal the caller's plan is unchanged.
    if (plan)
        *plan = p;
    return PostingResult::success();
}

PostingResult applyRents(const RentPlan &plan)
{
    Transaction tx;
    for (const RentPlanLine &l : plan.lines) {
        // A line whose 點轉零 is not 0 keeps its rent, and this is not reported as an error.
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET 租金 = ? WHERE 國際書碼 = ? AND 點轉零 = 0").arg(CounterCart::table()),
            {l.after.toColumn(), l.code});
        if (!r)
            return PostingResult::failure(r.error);
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, plan.lines.size());
}

PostingResult discountAfterScan(const QString &baseText, const QString &discountText, Discount *out)
{
    if (!FieldReader::writtenAsNumber(discountText))
        return PostingResult::refusal(QStringLiteral("折讓金必須是數值"), DiscountNotNumber);
    // Read as money: a third decimal or an amount past the range is refused, never cut.
    const FieldReader::Reading read = FieldReader::read(FieldReader::amount(QStringLiteral("折讓金")), discountText);
    // The sign is looked at only once the reading has failed, to give a negative amount its own
    // message. Other failures pass on the reader's refusal.
    if (!read && discountText.trimmed().startsWith(QLatin1Char('-')))
        return PostingResult::refusal(QStringLiteral("折讓金不可小於零"), DiscountBelowZero);
    if (!read)
        return PostingResult::refusal(read.refusal, DiscountNotNumber);
    const std::optional<Money> discount = read.money;
    const Money base = Money::leading(baseText);
    // A discount equal to the rent is allowed and brings the new rent to 0.
    if (*discount > base)
        return PostingResult::refusal(QStringLiteral("折讓金:") + discount->text() + QStringLiteral(" 不可大於原租金:") +
                                          base.text(),
                                      DiscountAboveRent);
    Discount d;
    d.before = base;
    d.newRent = base - *discount;
    // The rate is the percentage still to be paid: a rent of 50 less 10 is 4000 * 100 / 5000 = 80.
    // A rent of 0 would divide by zero, so the rate then keeps its initial value.
    if (base.hundredths() != 0)
        d.rate = Money::divide(d.newRent.hundredths() * 100, base.hundredths());
    if (out)
        *out = d;
    return PostingResult::success();
}

// Repeats the rent and discount as typed; only the new rent and the rate come from the computed
// figures.
QString discountQuestion(const QString &baseText, const QString &discountText, const Discount &d)
{
    return QStringLiteral("原租金:") + baseText + QStringLiteral("\r\n折讓金:") + discountText + QStringLiteral("\r\n\r\n現租金:") +
           d.newRent.text() + QStringLiteral("\r\n轉後折扣:") + QString::number(d.rate) +
           QStringLiteral("％\r\n\r\n【提示：當確定後,請結帳;勿再執行{累加變價},金額將自動恢復】");
}

}  // namespace CartAdjust
