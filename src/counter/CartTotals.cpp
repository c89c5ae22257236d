/*
 * Reads the station's cart lines from the database, turns each into the cells and title marks the
 * grid shows, and works the lines and the member's terms into the totals. The totals use no
 * database: they take the lines as read, plus a Terms whose category limits must be filled in
 * first, or a points member's exempt categories would be charged at the member rate. No state is
 * kept between calls, so a changed cart has to be read again before it is totalled.
 */
#include "counter/CartTotals.h"

#include "core/MoneyRange.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "settings/CumulativeRules.h"

namespace CartTotals {

namespace {
const QString kPoints = QStringLiteral("點數");

QString dayText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool pointsMember(const Terms &t)
{
    // A points member without a card number fails this test, so the card-based exemptions do not
    // apply, though compute still reports points for the class alone.
    return t.memberClass == kPoints && !t.card.isEmpty();
}

// Whether a line takes no member rate: the book's own mark, or a points
// member's terms (categories listed in 不折 when 限類 is 1; reading in).
bool noRate(const Line &l, const Terms &t)
{
    // The book's own mark exempts the line for every member class; the tests after it need a
    // points card.
    if (l.noDiscount == QStringLiteral("1"))
        return true;
    if (!pointsMember(t))
        return false;
    if (t.limitedCats == QStringLiteral("1") && CumulativeRules::listsCategory(t.noDiscountCats, l.category))
        return true;
    return l.action.contains(QStringLiteral("內閱"));
}
}  // namespace

QList<Line> lines(QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table()
                                       + QStringLiteral(" ORDER BY 日期 DESC, 租書時間 DESC, rid DESC"));
    // The error text is written only on failure, so the caller should pass in an empty string.
    if (!rs.ok() && error)
        *error = rs.error();
    QList<Line> out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        Line l;
        l.rowId = rs.rowId();
        l.code = rs.text(QStringLiteral("國際書碼"));
        l.title = rs.text(QStringLiteral("書名"));
        l.volume = rs.money(QStringLiteral("集數"));
        l.category = rs.text(QStringLiteral("書籍類別"));
        l.shelf = rs.text(QStringLiteral("排放櫃位"));
        l.action = rs.text(QStringLiteral("動作"));
        l.rent = rs.money(QStringLiteral("租金"));
        l.scanned = rs.dateTime(QStringLiteral("日期"));
        l.due = rs.date(QStringLiteral("限還日期"));
        l.boxDue = rs.date(QStringLiteral("限還書箱"));
        l.newMark = rs.integer(QStringLiteral("新書"));
        l.toCash = rs.integer(QStringLiteral("點轉零"));
        l.offerCode = rs.text(QStringLiteral("優惠碼"));
        l.rebate = rs.money(QStringLiteral("回饋金"));
        l.listPrice = rs.money(QStringLiteral("定價"));
        l.noDiscount = rs.text(QStringLiteral("折扣"));
        out << l;
    }
    return out;
}

QString markedTitle(const Line &l)
{
    // The marks add up, except that ◆ and ▲ exclude each other: offer code A on a new book paid in
    // cash ends in ◆●★.
    QString t = l.title;
    if (l.offerCode == QStringLiteral("A"))
        t += QStringLiteral("◆");
    else if (l.offerCode == QStringLiteral("B"))
        t += QStringLiteral("▲");
    if (l.toCash != 0)
        t += QStringLiteral("●");
    if (l.newMark >= 1)
        t += QStringLiteral("★");
    if (l.rebate >= Money::whole(1))
        t += QStringLiteral("㊣");
    return t;
}

unsigned titleBackground(const Line &l)
{
    // Later tests overwrite earlier ones, so their order decides the colour: a new book that also
    // earns a rebate of 1 or more gets 0xffff00.
    unsigned colour = 0;
    if (l.offerCode == QStringLiteral("A") || l.offerCode == QStringLiteral("B"))
        colour = 0xc0ffff;
    if (l.newMark >= 1)
        colour = 0xffc0c0;
    if (l.rebate >= Money::whole(1))
        colour = 0xffff00;
    return colour;
}

QStringList gridHeaders()
{
    return {QStringLiteral("國際書碼"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("書籍類別"),
            QStringLiteral("排放櫃位"), QStringLiteral("動作"), QStringLiteral("租金"), QStringLiteral("租書日期"),
            QStringLiteral("限還日期"), QStringLiteral("限還書箱"), QStringLiteral("新書"), QStringLiteral("點轉零"),
            QStringLiteral("優惠碼"), QStringLiteral("回饋金"), QStringLiteral("定價"), QStringLiteral("折扣")};
}

QVariantList gridRow(const Line &l)
{
    // The scan day alone unless the line carries a time (the rebate line).
    const QString scanned = l.scanned.time() == QTime(0, 0) ? dayText(l.scanned.date())
                                                            : l.scanned.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The cells follow gridHeaders position by position; a column added or moved in one must
    // change in the other.
    return {l.code, markedTitle(l), l.volume.text(), l.category, l.shelf, l.action, l.rent.text(), scanned,
            dayText(l.due), dayText(l.boxDue), l.newMark, l.toCash, l.offerCode, l.rebate.text(),
            l.listPrice.text(), l.noDiscount};
}

void readPointsTerms(Terms &t)
{
    // Cleared before any return, so terms reused for another member carry nothing over.
    t.limitedCats.clear();
    t.noDiscountCats.clear();
    if (!pointsMember(t))
        return;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 限類, 不折 FROM 點數會員 WHERE 卡號 = ? ORDER BY rid"),
                                       {t.card});
    if (rs.isEOF())
        return;
    // Only the first row by rid counts. The flag is trimmed because noRate compares it with
    // exactly "1".
    t.limitedCats = rs.text(QStringLiteral("限類")).trimmed();
    t.noDiscountCats = rs.text(QStringLiteral("不折"));
}

Totals compute(const QList<Line> &lines, const Terms &t)
{
    Totals out;
    Money rentSum, undiscounted;
    for (const Line &l : lines) {
        ++out.books;
        // Each line within the range: a cart's sum of them cannot wrap. Only
        // a rebate line (回饋) pays the rent down; no other rent is below 0.
        if ((l.rent < Money() && l.action != QStringLiteral("回饋")) || !MoneyRange::holds(l.rent)) {
            // The line still counts as a book, but its rent enters no sum.
            out.outOfRange = true;
            continue;
        }
        if (noRate(l, t))
            undiscounted += l.rent;
        if (l.toCash == 0)
            rentSum += l.rent;
    }
    if (!MoneyRange::holds(rentSum) || !MoneyRange::holds(t.discount) || !MoneyRange::holds(t.deposit))
        out.outOfRange = true;
    out.points = t.memberClass == kPoints;
    // Rent, balance and credit flag keep their defaults here, so a caller must check outOfRange
    // before showing them.
    if (out.outOfRange)
        return out;
    Money rent = rentSum - t.discount;
    if (t.depositToCash)
        rent -= t.deposit;

    // The member's rate: an empty or unreadable 租折數 gives none.
    const QString rateText = t.rateText.trimmed();
    // Text starting with a sign or a letter gives no rate, whereas "0" is a real rate that charges
    // nothing for the discountable part.
    const bool hasRate = !rateText.isEmpty() && (rateText.at(0).isDigit() || rateText.at(0) == QLatin1Char('.'));
    const qint64 memberRate = Money::leading(rateText).roundedToWhole();
    if (hasRate && Money::leading(rateText) < Money::whole(100)) {
        out.rentBeforeRate = rent;
        // A coupon in force uses 100 but stays in this branch, so rentBeforeRate is still set and
        // the fraction still dropped.
        const qint64 rate = t.couponInForce ? 100 : memberRate;
        // With rent 105, of which 20 is exempt, and rate 85: 8500 hundredths × 85 / 100 = 7225,
        // cut to 7200, so 72 + 20 = 92.
        const qint64 hundredths = Money::divide((rent - undiscounted).hundredths() * rate, 100);
        // To the hundredth by the shop's rule, then the fraction dropped.
        rent = Money::fromHundredths(hundredths / 100 * 100) + undiscounted;
    }
    out.rent = rent;
    if (out.points) {
        out.pointsAfter = t.pointsLeft - rent;
        // A balance already below zero does not raise the flag unless this cart deducts something.
        out.onCredit = rent > Money() && out.pointsAfter < Money();
    }
    return out;
}

}  // namespace CartTotals
