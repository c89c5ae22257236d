/*
 * Reads typed text and imported cells against a field description, and answers with a value or
 * with refusal words. The builders fill in a Field, read() settles blank input and hands the rest
 * to the reader of its kind, and each refusal made on the way goes through the field's own words
 * first. readCell() turns a cell into the text a person would have typed and passes it to read(),
 * so both ways in obey the same ranges. Amount bounds are counted in hundredths, those of a whole
 * number in units, and mixing the two would shift a range a hundredfold.
 */
#include "core/FieldReader.h"

#include "core/NumberText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace FieldReader {

Field amount(const QString &caption, Money max)
{
    Field f;
    f.caption = caption;
    f.max = max.hundredths();
    return f;
}

Field signedAmount(const QString &caption, Money bound)
{
    Field f = amount(caption, bound);
    f.min = -bound.hundredths();
    return f;
}

Field wholeAmount(const QString &caption, qint64 min, qint64 max)
{
    Field f;
    f.caption = caption;
    // An amount's bounds are hundredths even with no decimals allowed: 1 to 500 is kept as 100 to
    // 50000.
    f.min = min * 100;
    f.max = max * 100;
    f.places = 0;
    return f;
}

Field rate(const QString &caption, qint64 max)
{
    // A percent is a Whole, so its bounds are not multiplied by 100.
    return count(caption, 0, max);
}

Field count(const QString &caption, qint64 min, qint64 max)
{
    Field f;
    f.caption = caption;
    f.kind = Kind::Whole;
    f.min = min;
    f.max = max;
    return f;
}

Field date(const QString &caption)
{
    Field f;
    f.caption = caption;
    f.kind = Kind::Date;
    return f;
}

Field text(const QString &caption, int maxLength)
{
    Field f;
    f.caption = caption;
    f.kind = Kind::Text;
    f.maxLength = maxLength;
    return f;
}

// Ask ok() first: a refused reading is not marked empty, so it would give the kind's default value
// here instead of null.
QVariant Reading::column(Kind kind) const
{
    if (empty)
        return QVariant();
    switch (kind) {
    case Kind::Amount: return money.toColumn();
    case Kind::Whole: return whole;
    case Kind::Date: return date;
    case Kind::Text: break;
    }
    return text;
}

namespace {

QString boxed(const Field &f)
{
    return QStringLiteral("〔") + f.caption + QStringLiteral("〕");
}

Reading refused(const Field &f, const QString &words)
{
    Reading r;
    // The field's own words replace whatever the reader found wrong, so such a field has one
    // message for every fault.
    r.refusal = f.refusal.isEmpty() ? words : f.refusal;
    return r;
}

QString boundText(const Field &f, qint64 v)
{
    // An amount's bound of 50000 is put in words as money of 500, a count's as the number itself.
    return f.kind == Kind::Amount ? Money::fromHundredths(v).text() : QString::number(v);
}

const QRegularExpression &numberShape()
{
    // Both digit groups may be empty so that ".5" and "5." match; "+" and "." then match as well,
    // and whoever uses the pattern must check that one group holds a digit.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]*)(?:\\.([0-9]*))?$"));
    return number;
}

Reading readAmount(const Field &f, const QString &t)
{
    const QRegularExpressionMatch m = numberShape().match(t);
    const bool digits = m.hasMatch() && !(m.captured(1).isEmpty() && m.captured(2).isEmpty());
    if (!digits)
        return refused(f, boxed(f) + (f.places == 0 ? QStringLiteral("必須是整數") : QStringLiteral("必須是數字")));
    // Places past the field's are refused, never cut; trailing zeros carry nothing.
    QString fraction = m.captured(2);
    // With two places, "1.500" is left with "5" and passes, while "1.505" keeps three digits and
    // is refused. With none, "30.00" still passes.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > f.places)
        return refused(f, f.places == 0 ? boxed(f) + QStringLiteral("必須是整數")
                                        : boxed(f) + QStringLiteral("最多 %1 位小數").arg(f.places));
    // The text already has the shape of a number, so one that Money cannot hold is answered as out
    // of range, not as no number.
    const std::optional<Money> v = Money::parse(t);
    if (!v || v->hundredths() < f.min || v->hundredths() > f.max)
        return refused(f, rangeRefusal(f));
    Reading r;
    r.money = *v;
    // The division drops the decimals: 1.50 gives 1. The field is exact only where places is 0.
    r.whole = v->hundredths() / 100;
    r.text = t;
    return r;
}

Reading readWhole(const Field &f, const QString &t)
{
    // Only zeros may follow the point: "30.0" and "30." are 30, "30.5" is refused.
    static const QRegularExpression whole(QStringLiteral("^([+-]?[0-9]+)(?:\\.0*)?$"));
    const QRegularExpressionMatch m = whole.match(t);
    if (!m.hasMatch())
        return refused(f, boxed(f) + QStringLiteral("必須是整數"));
    // ok turns false for digits past 64 bits, such as 2^63, which get the range refusal.
    bool ok = false;
    const qint64 v = m.captured(1).toLongLong(&ok);
    if (!ok || v < f.min || v > f.max)
        return refused(f, rangeRefusal(f));
    Reading r;
    r.whole = v;
    r.money = Money::whole(v);
    r.text = t;
    return r;
}

// The pattern settles the shape, and \2 demands the same separator twice, so 2024/1/5 is read and
// 2024/1-5 is not. QDate then settles the calendar: 2023-02-30 has the shape but is no day.
Reading readDate(const Field &f, const QString &t)
{
    // The day part; a time after it (a date-time) is dropped.
    static const QRegularExpression day(
        QStringLiteral("^([0-9]{4})([/-])([0-9]{1,2})\\2([0-9]{1,2})(?:[ T][0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:\\.[0-9]+)?)?)?$"));
    const QRegularExpressionMatch m = day.match(t);
    const QDate d = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt()) : QDate();
    if (!d.isValid())
        return refused(f, boxed(f) + QStringLiteral("必須是有效的日期 (yyyy/MM/dd)"));
    Reading r;
    r.date = d;
    r.text = t;
    return r;
}

}  // namespace

int characters(QStringView text)
{
    int n = 0;
    // A surrogate pair moves i by two and n by one; a lone half counts as one character.
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

QString leftCharacters(const QString &text, int most)
{
    qsizetype i = 0;
    // A pair is stepped over whole, so the cut never falls inside it: two characters of an emoji
    // followed by "ab" are three units, the emoji and "a".
    for (int n = 0; i < text.size() && n < most; ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return text.left(i);
}

QString controlRefusal(const QString &caption, const QString &text)
{
    // A line break or a tab of a note is kept; any other control character
    // (a NUL, which drivers cut a text at or refuse) is not.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\r')
            && c != QLatin1Char('\t'))
            return QStringLiteral("〔") + caption + QStringLiteral("〕不可含有控制字元!!");
    return {};
}

QString leadingMarkRefusal(const QString &caption, const QString &text)
{
    // Both database drivers take a leading U+FEFF for the byte-order mark of
    // the text and drop it: stored, the text would come back without it.
    if (text.startsWith(QChar(0xFEFF)))
        return QStringLiteral("〔") + caption + QStringLiteral("〕開頭是看不見的字元 U+FEFF,存入後會遺失:請刪除它後再輸入");
    return {};
}

bool writtenAsNumber(const QString &typed)
{
    // The same test readAmount() begins with, so the two agree on what is a number; "1e5" is none
    // for either.
    const QRegularExpressionMatch m = numberShape().match(typed.trimmed());
    return m.hasMatch() && !(m.captured(1).isEmpty() && m.captured(2).isEmpty());
}

QString rangeRefusal(const Field &f)
{
    // Callers may use this text directly, without refused(), so the field's own words are looked
    // up here too.
    if (!f.refusal.isEmpty())
        return f.refusal;
    return boxed(f) + QStringLiteral("必須介於 %1 至 %2").arg(boundText(f, f.min), boundText(f, f.max));
}

QString unshownDigits(double number)
{
    // The sign is taken off so that it is not counted, and the 'f' format writes no exponent:
    // -1234567890123456 counts 16.
    const int digits = int(QString::number(std::fabs(number), 'f', 0).size());
    return QStringLiteral("是 %1 位數的數字,試算表只顯示它的前 15 位數:請在試算表中把這一欄設為文字格式,重新輸入後再匯入")
        .arg(digits);
}

QString ShownNumber::text() const { return known ? shown : NumberText::plainNumber(number); }

Reading read(const Field &field, const QString &typed)
{
    // Numbers and dates are read from the trimmed text; a text field is measured and kept as
    // typed, blanks included.
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        if (field.optional) {
            Reading r;
            r.empty = true;
            return r;
        }
        // A text field that is not optional lets blank input through and reads it as a text, not
        // as null.
        if (field.kind != Kind::Text)
            return refused(field, boxed(field) + QStringLiteral("不可空白"));
    }
    switch (field.kind) {
    case Kind::Amount: return readAmount(field, t);
    case Kind::Whole: return readWhole(field, t);
    case Kind::Date: return readDate(field, t);
    case Kind::Text: break;
    }
    if (characters(typed) > field.maxLength)
        return refused(field, boxed(field) + QStringLiteral("最多 %1 個字").arg(field.maxLength));
    if (const QString why = controlRefusal(field.caption, typed); !why.isEmpty())
        return refused(field, why);
    if (const QString why = leadingMarkRefusal(field.caption, typed); !why.isEmpty())
        return refused(field, why);
    Reading r;
    r.text = typed;
    return r;
}

Reading readCell(const Field &field, const QVariant &cell)
{
    // An empty cell follows the rules of an empty box: null for an optional field, a refusal for a
    // number or a date that is required.
    if (cell.isNull() || !cell.isValid())
        return read(field, QString());
    // The two types of this reader are handled before the switch, whose cases know only Qt's own;
    // there they would fall through to toString().
    if (cell.metaType() == QMetaType::fromType<CellFault>()) {
        const CellFault fault = cell.value<CellFault>();
        return refused(field, boxed(field) + fault.words
                                  + (fault.where.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fault.where)));
    }
    if (cell.metaType() == QMetaType::fromType<ShownNumber>()) {
        const ShownNumber n = cell.value<ShownNumber>();
        // Reads the bare number as a double cell, so the limits on size below hold for it as well.
        if (field.kind != Kind::Text)
            return readCell(field, QVariant(n.number));
        if (!n.known)
            return refused(field, boxed(field) + QStringLiteral("是以「%1」格式顯示的數字,無法確定它顯示的文字:"
                                                                "請在試算表中把這一欄設為文字格式,重新輸入後再匯入")
                                                     .arg(n.format));
        return read(field, n.shown);
    }
    switch (cell.typeId()) {
    case QMetaType::QDate:
        return read(field, cell.toDate().toString(QStringLiteral("yyyy/MM/dd")));
    case QMetaType::QDateTime:
        // The time is dropped before the field's kind is known, so a text field also gets the day
        // alone.
        return read(field, cell.toDateTime().date().toString(QStringLiteral("yyyy/MM/dd")));
    case QMetaType::Bool:
        // A truth value is no number nor day: refused as its shown TRUE or
        // FALSE typed would be. Nor is it a text: stored as "1" or "TRUE" it
        // would be a word the sheet never held.
        if (field.kind == Kind::Text)
            return refused(field, boxed(field) + QStringLiteral("是真假值 %1,不是文字:請在試算表中改為文字後再匯入")
                                                     .arg(cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
        return read(field, cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = cell.toDouble();
        // Past what a double holds exactly, no text of it can be in range.
        if (!std::isfinite(d) || std::fabs(d) >= 1e15) {
            // Nor is any text of it what the sheet shows: it shows 15 digits.
            if (field.kind == Kind::Text && std::isfinite(d))
                return refused(field, boxed(field) + unshownDigits(d));
            // Only an infinity or a NaN in a text field is left here; it leaves the switch and is
            // read as its toString() text.
            if (field.kind == Kind::Text)
                break;
            return refused(field, field.kind == Kind::Date ? boxed(field) + QStringLiteral("必須是有效的日期 (yyyy/MM/dd)")
                                                           : rangeRefusal(field));
        }
        // In a date field a number is refused, not taken as a count of days, since its plain text
        // lacks the shape of a date.
        return read(field, NumberText::plainNumber(d));
    }
    default:
        break;
    }
    // Texts and integer cells arrive here and are read as if typed.
    return read(field, cell.toString());
}

}  // namespace FieldReader
