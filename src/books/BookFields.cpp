/*
 * Turns the text typed into a book form's boxes into the values stored in its columns, and fills
 * the boxes again from a stored row. The number readers share one lenient scan that takes the
 * number at the start of a text, while the purchase price is worked out in exact integers from
 * texts that are numbers throughout. The position of a box ties everything together: it picks the
 * column name, the way the text is stored and the special formatting on loading, so these must be
 * changed together. Saving an edit compares the stored forms of two sets of boxes, not their raw
 * texts.
 */
#include "books/BookFields.h"

#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/Recordset.h"
#include "core/Records.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

// Exact products of two 18-digit numbers.
__extension__ using Int128 = __int128;

// A number as written: sign, digits before and after the point.
struct Decimal {
    bool negative = false;
    QString whole;
    // Keeps its zeros, trailing ones too, because its length becomes the scale in exactDecimal.
    QString fraction;
    // A lone sign or point does not count as a number, so callers can tell "-" from "-0".
    bool any() const { return !whole.isEmpty() || !fraction.isEmpty(); }
};

// Scans from the left and stops at the first character that does not fit, without reporting it:
// "12abc" gives 12 and "1,200" gives 1. Only spaces and tabs are skipped in front. Callers that
// must reject trailing text check isNumber first.
Decimal leadingDecimal(const QString &text)
{
    Decimal d;
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        d.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    auto digit = [&](int at) { return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); };
    while (digit(i))
        d.whole += text[i++];
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i))
            d.fraction += text[i++];
    }
    return d;
}

// Leaves the last digit standing, so "000" becomes "0"; an empty text stays empty.
QString withoutLeadingZeros(QString digits)
{
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits;
}

// The exact value of a number text as mantissa x 10^-scale; false beyond 18
// significant digits.
bool exactDecimal(const QString &text, Int128 *mantissa, int *scale)
{
    // The scan below would accept "12abc" as 12, so the whole text has to pass as a number first.
    if (!BookNumbers::isNumber(text))
        return false;
    const Decimal d = leadingDecimal(text.trimmed());
    const QString digits = withoutLeadingZeros(d.whole + d.fraction);
    // Two mantissas of at most 18 digits multiply to less than 10^36, which fits in 128 bits.
    // Leading zeros do not count: "0.05" is mantissa 5 with scale 2.
    if (digits.size() > 18)
        return false;
    Int128 m = 0;
    for (const QChar c : digits)
        m = m * 10 + (c.unicode() - '0');
    *mantissa = d.negative ? -m : m;
    *scale = int(d.fraction.size());
    return true;
}

}  // namespace

namespace BookNumbers {

double leading(const QString &text)
{
    const Decimal d = leadingDecimal(text);
    if (!d.any())
        return 0;
    // The added zeros give digits on both sides of the point, so ".5" is converted as "0.50" and
    // "5." as "5.0".
    const QString s = (d.negative ? QStringLiteral("-") : QString()) + (d.whole.isEmpty() ? QStringLiteral("0") : d.whole)
        + QLatin1Char('.') + d.fraction + QLatin1Char('0');
    return s.toDouble();
}

// Rounds to the nearest whole number with an exact half going to the even neighbour: "2.5" gives
// 2, "3.5" gives 4 and "2.51" gives 3. Text without a leading number gives 0.
qint64 whole(const QString &text)
{
    const Decimal d = leadingDecimal(text);
    if (!d.any())
        return 0;
    const QString digits = withoutLeadingZeros(d.whole);
    constexpr qint64 cap = 999999999999999999LL;  // 18 nines: far beyond any count or price
    qint64 value = 0;
    // More than 18 digits are clamped instead of converted, so the sum in the loop cannot
    // overflow.
    if (digits.size() > 18) {
        value = cap;
    } else {
        for (const QChar c : digits)
            value = value * 10 + (c.unicode() - '0');
        if (!d.fraction.isEmpty()) {
            const QChar first = d.fraction[0];
            const bool restNonZero = d.fraction.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
            if (first > QLatin1Char('5') || (first == QLatin1Char('5') && (restNonZero || value % 2 == 1)))
                value = qMin(value + 1, cap);
        }
    }
    // The sign is applied after rounding, so negative values mirror positive ones: "-2.5" gives
    // -2.
    return d.negative ? -value : value;
}

Money amount(const QString &text)
{
    // The complete text is tried first; only when Money refuses it does the number at its start
    // count, and zero is the last resort.
    if (const std::optional<Money> whole = Money::parse(text))
        return *whole;
    const Decimal d = leadingDecimal(text);
    if (!d.any())
        return {};
    const QString digits = (d.negative ? QStringLiteral("-") : QString()) + d.whole + QLatin1Char('.') + d.fraction;
    return Money::parse(digits).value_or(Money());
}

bool isNumber(const QString &text)
{
    // Digits are required on at least one side of the point: "12.", ".5" and "-3" pass, while an
    // empty text, "." and "1,200" do not.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

QString plusOne(const QString &text)
{
    // A volume is a money column: the next one is counted as it is stored.
    return (amount(text) + Money::whole(1)).text();
}

// Computes list price × rate ÷ 100 without floating point, so halves are recognised exactly. For
// "125" at "70", 8750 ÷ 100 leaves 87 and a remainder of 50; 87 is odd, so the result is 88. On
// false, *amount is left untouched.
bool purchaseAmount(const QString &listPrice, const QString &rate, qint64 *amount)
{
    Int128 price = 0, percent = 0;
    int priceScale = 0, rateScale = 0;
    if (!exactDecimal(listPrice, &price, &priceScale) || !exactDecimal(rate, &percent, &rateScale))
        return false;
    // The divisor takes up the decimal places of both texts: "99.5" at "75" becomes 995 × 75 over
    // 1000, which is 74.625 and rounds to 75.
    Int128 den = 100;
    for (int i = 0; i < priceScale + rateScale; ++i)
        den *= 10;
    const Int128 num = price * percent;
    // Rounding works on the magnitude, and the sign is put back at the end.
    const int sign = num < 0 ? -1 : 1;
    const Int128 mag = num < 0 ? -num : num;
    Int128 q = mag / den;
    const Int128 r = mag % den;
    // Nearest whole number; an exact half goes to the even neighbour.
    if (r > den - r || (r == den - r && q % 2 == 1))
        ++q;
    if (q > std::numeric_limits<qint64>::max())
        return false;
    *amount = qint64(q) * sign;
    return true;
}

// A rate that is not a number is replaced by 100 in the caller's text. The cost keeps its previous
// text when no amount can be computed, for example while the list price is empty.
void calcBkCost(const QString &listPrice, QString &rate, QString &cost)
{
    if (!isNumber(rate))
        rate = QStringLiteral("100");
    qint64 amount = 0;
    if (purchaseAmount(listPrice, rate, &amount))
        cost = QString::number(amount);
}

}  // namespace BookNumbers

namespace BookColumns {
// The index is the box number used by storedAs, bookColumns, fill and stockRecord; moving a name
// here would store a box under another column.
const std::array<QString, 26> &forBox()
{
    static const std::array<QString, 26> columns{
        QStringLiteral("建檔日期"), QStringLiteral("國際書碼"), QStringLiteral("類別"), QStringLiteral("櫃位"),
        QStringLiteral("店內書碼"), QStringLiteral("書名"), QStringLiteral("系列"), QStringLiteral("作者"),
        QStringLiteral("出版社"), QStringLiteral("書商代碼"), QStringLiteral("集數"), QStringLiteral("定價"),
        QStringLiteral("庫存"), QStringLiteral("借出"), QStringLiteral("時間"), QStringLiteral("書況"),
        QStringLiteral("備註"), QStringLiteral("套書"), QStringLiteral("進價折數"), QStringLiteral("進價金額"),
        QStringLiteral("單位"), QStringLiteral("租金"), QStringLiteral("內租金"), QStringLiteral("對象"),
        QStringLiteral("系列代碼"), QStringLiteral("異動")};
    return columns;
}
}  // namespace BookColumns

namespace {
enum class Stored { Date, Trimmed, Number, Amount, Text, Staff };

// Boxes 1 to 9 are trimmed texts, and those above 9 without a case of their own are whole numbers.
Stored storedAs(int box)
{
    switch (box) {
    case 0: return Stored::Date;
    case 10: case 11: return Stored::Amount;
    case 14: case 16: case 20: case 24: return Stored::Text;
    case 25: return Stored::Staff;
    default: return box <= 9 ? Stored::Trimmed : Stored::Number;
    }
}

// The date typed; today when the text is no valid date (2024-02-30 is none).
QString dateOrToday(const QString &text)
{
    const QDate d = StoredDate::typed(text);
    return d.isValid() ? Clock::dateText(d) : Clock::todayText();
}
}  // namespace

// Returns the 26 box columns in box order, then the three check boxes as 0 or 1.
// changedBookColumns pairs two such lists by position, so the order and length must not depend on
// the contents.
QList<QPair<QString, QVariant>> BookBoxes::bookColumns() const
{
    QList<QPair<QString, QVariant>> out;
    const auto &columns = BookColumns::forBox();
    for (int i = 0; i < 26; ++i) {
        const QString &text = Txt[size_t(i)];
        QVariant v;
        switch (storedAs(i)) {
        case Stored::Date: v = dateOrToday(text); break;
        // spacesAsShown keeps surrounding spaces except in key boxes, which are trimmed either
        // way.
        case Stored::Trimmed: v = spacesAsShown && !isKeyBox(i) ? text : text.trimmed(); break;
        case Stored::Number: v = BookNumbers::whole(text); break;
        case Stored::Amount: v = BookNumbers::amount(text).toColumn(); break;
        case Stored::Text: v = text; break;
        // The text in this box is ignored; the name of the staff member in session is stored.
        case Stored::Staff: v = StaffSession.StaffName; break;
        }
        out.append({columns[size_t(i)], v});
    }
    out.append({QStringLiteral("年禁"), qint64(Chky ? 1 : 0)});
    out.append({QStringLiteral("完篇"), qint64(Chkend ? 1 : 0)});
    out.append({QStringLiteral("折扣"), qint64(ChkDisc ? 1 : 0)});
    return out;
}

// Both sides are converted to stored form first, so "5" against "5.0" in a number box is no
// change. An empty result means there is nothing to update.
QList<QPair<QString, QVariant>> BookBoxes::changedBookColumns(const BookBoxes &loaded) const
{
    const QString staff = BookColumns::forBox()[25];
    const auto before = loaded.bookColumns();
    QList<QPair<QString, QVariant>> out;
    QVariant staffValue;
    const auto now = bookColumns();
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (now[i].first == staff)
            staffValue = now[i].second;
        else if (now[i].second != before[i].second)
            out.append(now[i]);
    }
    // The staff column is held out of the comparison and added only beside a real change, so a
    // different person in session does not by itself cause an update.
    if (!out.isEmpty())
        out.append({staff, staffValue});
    return out;
}

// Builds the stock entry from the same boxes, with copies × purchase price as its total. If the
// product does not fit in 64 bits it returns false and leaves *columns as it was; otherwise the
// list is replaced, not extended.
bool BookBoxes::stockRecord(QList<QPair<QString, QVariant>> *columns) const
{
    const qint64 copies = BookNumbers::whole(Txt[12]);
    const qint64 price = BookNumbers::whole(Txt[19]);
    qint64 total = 0;
    if (__builtin_mul_overflow(copies, price, &total))
        return false;
    *columns = {
        {QStringLiteral("員工"), StaffSession.StaffName},
        {QStringLiteral("日期"), Clock::todayText()},
        {QStringLiteral("書商代碼"), trimmed(9)},
        {QStringLiteral("國際書碼"), trimmed(1)},
        {QStringLiteral("店內書碼"), trimmed(4)},
        {QStringLiteral("書名"), trimmed(5)},
        {QStringLiteral("集數"), BookNumbers::amount(Txt[10]).toColumn()},
        {QStringLiteral("定價"), BookNumbers::amount(Txt[11]).toColumn()},
        {QStringLiteral("數量"), copies},
        {QStringLiteral("折數"), BookNumbers::whole(Txt[18])},
        {QStringLiteral("單價"), price},
        {QStringLiteral("合計"), total},
        {QStringLiteral("備註"), QStringLiteral("無")},
    };
    return true;
}

// Puts stored values into the form the boxes show. A null becomes an empty text, and a date or
// time that cannot be read stays as stored rather than being blanked.
void BookBoxes::fill(const Recordset &row)
{
    const auto &columns = BookColumns::forBox();
    for (int i = 0; i < 26; ++i) {
        const QVariant v = row.value(columns[size_t(i)]);
        QString text = v.isNull() ? QString() : v.toString();
        if ((i == 10 || i == 11) && !v.isNull()) {
            text = Money::fromColumn(v).text();
        } else if (i == 0 && !text.isEmpty()) {
            const QDate d = StoredDate::day(v);
            if (d.isValid())
                text = Clock::dateText(d);
        } else if (i == 14 && !text.isEmpty()) {
            // 時間 keeps the text typed into its box, so it reads loosely.
            QTime t = QTime::fromString(text.trimmed(), QStringLiteral("H:m:s"));
            // Seconds are optional: "9:5" fails the first pattern, matches this one and is shown
            // as "09:05:00".
            if (!t.isValid())
                t = QTime::fromString(text.trimmed(), QStringLiteral("H:m"));
            if (t.isValid())
                text = t.toString(QStringLiteral("HH:mm:ss"));
        }
        Txt[size_t(i)] = text;
    }
    // A null or any value but 1 clears the check box.
    Chky = row.value(QStringLiteral("年禁")).toLongLong() == 1;
    Chkend = row.value(QStringLiteral("完篇")).toLongLong() == 1;
    ChkDisc = row.value(QStringLiteral("折扣")).toLongLong() == 1;
}
