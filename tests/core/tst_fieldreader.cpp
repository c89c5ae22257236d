// The one reader of typed and imported values: hostile values per kind, read
// or refused in words, never cut, rounded or read as 0.
#include "core/FieldReader.h"

#include <QtTest>

using namespace FieldReader;

namespace {
// Maps the kind word of a data row to the field it is read with, so the table can hold plain
// strings. The labels come back inside 〔〕 in the expected refusals, so a label and its rows change
// together. A word without a branch ends in a default Field, so a new kind needs its branch here.
Field fieldOf(const QString &kind)
{
    if (kind == QLatin1String("amount"))
        return amount(QStringLiteral("金額"));
    if (kind == QLatin1String("signed"))
        return signedAmount(QStringLiteral("新餘額"));
    if (kind == QLatin1String("wholeYuan"))
        return wholeAmount(QStringLiteral("租金"));
    if (kind == QLatin1String("rate"))
        return rate(QStringLiteral("會員折扣"));
    if (kind == QLatin1String("count"))
        return count(QStringLiteral("庫存"));
    // The second argument is the least value: "0" is read by the plain count above and refused by
    // this one.
    if (kind == QLatin1String("count1"))
        return count(QStringLiteral("人數"), 1);
    // The third argument is the greatest value, and it is itself allowed: 108 is read, 109
    // refused.
    if (kind == QLatin1String("token"))
        return count(QStringLiteral("號碼牌"), 1, 108);
    if (kind == QLatin1String("date"))
        return date(QStringLiteral("建檔日期"));
    if (kind == QLatin1String("text"))
        return text(QStringLiteral("書名"), 5);
    return {};
}
}  // namespace

// The class lives in a .cpp, so its Q_OBJECT code comes from the .moc included at the end. Qt Test
// runs the private slots and pairs a slot with the table built by the slot of the same name plus
// _data.
class TestFieldReader : public QObject {
    Q_OBJECT
private slots:
    void hostileValues_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("input");  // a text typed, or an imported cell
        QTest::addColumn<QString>("refusal");  // empty: read
        QTest::addColumn<QString>("value");    // the value read, as text
        // Wraps the text as a QString, and that type is what sends a row through read() instead of
        // readCell() in hostileValues().
        const auto t = [](const char *typed) { return QVariant(QString::fromUtf8(typed)); };

        const QString amountRange = QStringLiteral("〔金額〕必須介於 0 至 99999999.99");
        QTest::newRow("amount") << "amount" << t(" 12.5 ") << "" << "12.5";
        QTest::newRow("amount zero") << "amount" << t("0") << "" << "0";
        QTest::newRow("amount at the limit") << "amount" << t("99999999.99") << "" << "99999999.99";
        // Three places are written but one counts: trailing zeros are dropped before the limit of
        // two places applies, while 12.345 below really needs a third.
        QTest::newRow("amount trailing zero places") << "amount" << t("3.300") << "" << "3.3";
        QTest::newRow("amount negative") << "amount" << t("-1") << amountRange << "";
        QTest::newRow("amount third decimal") << "amount" << t("12.345") << "〔金額〕最多 2 位小數" << "";
        // Rounded to two places this would become 0, a valid amount, so it has to be refused for
        // its places.
        QTest::newRow("amount 0.001") << "amount" << t("0.001") << "〔金額〕最多 2 位小數" << "";
        QTest::newRow("amount past the limit") << "amount" << t("100000000") << amountRange << "";
        // One more than the largest signed 64-bit number. It must be told as out of range, neither
        // as "not a number" nor wrapped to a negative.
        QTest::newRow("amount 2^63") << "amount" << t("9223372036854775808") << amountRange << "";
        // This one fits 64 bits, but counted in hundredths it would be 10^19, past the limit of
        // about 9.22 * 10^18. The range has to hold without such a product overflowing.
        QTest::newRow("amount 10^17") << "amount" << t("100000000000000000") << amountRange << "";
        QTest::newRow("amount letters") << "amount" << t("abc") << "〔金額〕必須是數字" << "";
        // The whole text must be a number; a number at its start is not enough, or 12 would be
        // taken from it.
        QTest::newRow("amount leading number") << "amount" << t("12元") << "〔金額〕必須是數字" << "";
        QTest::newRow("amount grouping") << "amount" << t("1,200") << "〔金額〕必須是數字" << "";
        QTest::newRow("amount exponent") << "amount" << t("1e2") << "〔金額〕必須是數字" << "";
        // Unicode classes these as decimal digits too, so a check such as QChar::isDigit() would
        // let them through; ASCII digits are wanted.
        QTest::newRow("amount full-width") << "amount" << t("１２") << "〔金額〕必須是數字" << "";
        // Blanks are trimmed first, so a lone space is told as empty and not as a bad number.
        QTest::newRow("amount empty") << "amount" << t(" ") << "〔金額〕不可空白" << "";

        QTest::newRow("signed negative") << "signed" << t("-12.5") << "" << "-12.5";
        QTest::newRow("signed past the limit") << "signed" << t("-100000000")
                                               << "〔新餘額〕必須介於 -99999999.99 至 99999999.99" << "";
        // Well inside the range, so the refusal is about the places, and the minus sign does not
        // hide them.
        QTest::newRow("signed third decimal") << "signed" << t("-0.001") << "〔新餘額〕最多 2 位小數" << "";

        QTest::newRow("whole 元") << "wholeYuan" << t("30") << "" << "30";
        QTest::newRow("whole 元 with a place") << "wholeYuan" << t("30.5") << "〔租金〕必須是整數" << "";
        QTest::newRow("whole 元 negative") << "wholeYuan" << t("-5") << "〔租金〕必須介於 0 至 99999999" << "";

        QTest::newRow("rate") << "rate" << t("90") << "" << "90";
        QTest::newRow("rate zero") << "rate" << t("0") << "" << "0";
        // A fraction of zero leaves a whole number, so "100.0" is read as 100 while 12.5 below is
        // refused.
        QTest::newRow("rate written .0") << "rate" << t("100.0") << "" << "100";
        QTest::newRow("rate above 100") << "rate" << t("150") << "〔會員折扣〕必須介於 0 至 100" << "";
        QTest::newRow("rate negative") << "rate" << t("-90") << "〔會員折扣〕必須介於 0 至 100" << "";
        QTest::newRow("rate decimal") << "rate" << t("12.5") << "〔會員折扣〕必須是整數" << "";
        QTest::newRow("rate 2^63") << "rate" << t("9223372036854775808") << "〔會員折扣〕必須介於 0 至 100" << "";
        // For whole-number fields a text that is no number gets the same words as a fraction;
        // amounts have separate words for the two.
        QTest::newRow("rate full-width") << "rate" << t("９０") << "〔會員折扣〕必須是整數" << "";
        QTest::newRow("rate empty") << "rate" << t("") << "〔會員折扣〕不可空白" << "";

        QTest::newRow("count zero") << "count" << t("0") << "" << "0";
        QTest::newRow("count negative") << "count" << t("-5") << "〔庫存〕必須介於 0 至 99999999" << "";
        QTest::newRow("count 10^17") << "count" << t("100000000000000000") << "〔庫存〕必須介於 0 至 99999999" << "";
        QTest::newRow("count 1.5") << "count" << t("1.5") << "〔庫存〕必須是整數" << "";
        QTest::newRow("count with a word") << "count" << t("3本") << "〔庫存〕必須是整數" << "";
        QTest::newRow("count of 1, zero") << "count1" << t("0") << "〔人數〕必須介於 1 至 99999999" << "";
        QTest::newRow("token 108") << "token" << t("108") << "" << "108";
        QTest::newRow("token 109") << "token" << t("109") << "〔號碼牌〕必須介於 1 至 108" << "";

        const QString badDay = QStringLiteral("〔建檔日期〕必須是有效的日期 (yyyy/MM/dd)");
        // Month and day may be typed without leading zeros; the value column holds the ISO form,
        // which pads them.
        QTest::newRow("date slashes") << "date" << t("2024/3/5") << "" << "2024-03-05";
        QTest::newRow("date dashes") << "date" << t("2024-03-05") << "" << "2024-03-05";
        QTest::newRow("date-time is its date") << "date" << t("2024-03-05 14:30:00") << "" << "2024-03-05";
        // 2024 is a leap year and February still ends on the 29th. The day is refused, not carried
        // over to 1 March.
        QTest::newRow("date no such day") << "date" << t("2024-02-30") << badDay << "";
        QTest::newRow("date day first") << "date" << t("05/03/2024") << badDay << "";
        QTest::newRow("date words") << "date" << t("not a date") << badDay << "";
        // Either mark is accepted, but both separators of one date must be the same.
        QTest::newRow("date mixed marks") << "date" << t("2024/03-05") << badDay << "";
        QTest::newRow("date empty") << "date" << t("") << "〔建檔日期〕不可空白" << "";

        QTest::newRow("text within") << "text" << t("五個字書名") << "" << "五個字書名";
        QTest::newRow("text too long") << "text" << t("六個字的書名") << "〔書名〕最多 5 個字" << "";
        // An empty text is read without orEmpty(), unlike the empty amount, rate and date above,
        // which are refused.
        QTest::newRow("text empty") << "text" << t("") << "" << "";
        // A limit counts characters, not UTF-16 units: five emoji or five
        // Extension-B ideographs are five characters, a sixth is refused.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // Like the emoji, four UTF-8 bytes for one character, which QString stores as two QChars.
        // Five of them have a size() of 10, so a limit of 5 on size() would refuse them.
        const QString extB = QString::fromUtf8("\xF0\xA0\x80\x8B");
        QTest::newRow("text five emoji") << "text" << QVariant(emoji.repeated(5)) << "" << emoji.repeated(5);
        QTest::newRow("text five Extension-B") << "text" << QVariant(extB.repeated(5)) << "" << extB.repeated(5);
        QTest::newRow("text six emoji") << "text" << QVariant(emoji.repeated(6)) << "〔書名〕最多 5 個字" << "";
        // Nine QChars but five characters, so a count that merely halves the size would be wrong
        // as well.
        QTest::newRow("text four emoji and a character") << "text" << QVariant(emoji.repeated(4) + QStringLiteral("甲"))
                                                    << "" << emoji.repeated(4) + QStringLiteral("甲");

        // Imported cells: numbers as the file holds them, days as its date cells.
        QTest::newRow("cell: price 120") << "amount" << QVariant(120.0) << "" << "120";
        // A double cannot hold 12.34 exactly. The tiny remainder must not count as extra decimals,
        // or ordinary prices would fail the limit of two places.
        QTest::newRow("cell: price 12.34 as a double") << "amount" << QVariant(12.34) << "" << "12.34";
        QTest::newRow("cell: price 1e20") << "amount" << QVariant(1e20) << "〔金額〕必須介於 0 至 99999999.99" << "";
        // Just past the signed 64-bit limit of about 9.22e18, where converting the double to an
        // integer is undefined in C++; the range has to be settled before such a conversion.
        QTest::newRow("cell: price 9.3e18") << "amount" << QVariant(9.3e18) << "〔金額〕必須介於 0 至 99999999.99" << "";
        QTest::newRow("cell: price NT$120") << "amount" << QVariant(QStringLiteral("NT$120")) << "〔金額〕必須是數字" << "";
        QTest::newRow("cell: stock 1.5") << "count" << QVariant(1.5) << "〔庫存〕必須是整數" << "";
        QTest::newRow("cell: stock 3 as a double") << "count" << QVariant(3.0) << "" << "3";
        QTest::newRow("cell: day cell") << "date" << QVariant(QDate(2024, 3, 5)) << "" << "2024-03-05";
        QTest::newRow("cell: date-time cell") << "date" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))) << ""
                                              << "2024-03-05";
        QTest::newRow("cell: a number for a day") << "date" << QVariant(45356.0)
                                                  << "〔建檔日期〕必須是有效的日期 (yyyy/MM/dd)" << "";
        // A truth value is no number nor day (TRUE was stored as 1), nor a
        // text (a title TRUE was stored as "1").
        QTest::newRow("cell: TRUE for a price") << "amount" << QVariant(true) << "〔金額〕必須是數字" << "";
        // QVariant converts false to 0 without complaint, and 0 is a valid count, so the type has
        // to be looked at before the value.
        QTest::newRow("cell: FALSE for a count") << "count" << QVariant(false) << "〔庫存〕必須是整數" << "";
        QTest::newRow("cell: TRUE for a day") << "date" << QVariant(true) << "〔建檔日期〕必須是有效的日期 (yyyy/MM/dd)" << "";
        QTest::newRow("cell: TRUE for a text") << "text" << QVariant(true)
                                               << "〔書名〕是真假值 TRUE,不是文字:請在試算表中改為文字後再匯入" << "";
        QTest::newRow("cell: FALSE for a text") << "text" << QVariant(false)
                                                << "〔書名〕是真假值 FALSE,不是文字:請在試算表中改為文字後再匯入" << "";
        // A text of a number past 15 digits would hold digits the sheet never
        // showed (it shows 1.23456789012346E+16).
        const QString digits17 = QStringLiteral("〔書名〕是 17 位數的數字,試算表只顯示它的前 15 位數:請在試算表中把這一欄設為文字格式,"
                                                "重新輸入後再匯入");
        QTest::newRow("cell: 17 digits for a text") << "text" << QVariant(12345678901234600.0) << digits17 << "";
        // 1e15 is a 1 and fifteen zeros, 16 digits: the first length past the 15 that are allowed.
        // The expected words differ from the row above in that number alone.
        QTest::newRow("cell: 16 digits for a text") << "text" << QVariant(1e15)
                                                    << QString(digits17).replace(QStringLiteral("17 位"), QStringLiteral("16 位"))
                                                    << "";
        // A fault takes the place of a value: its own words follow the field's label, and a place,
        // when given as in the next row, is added in brackets.
        QTest::newRow("cell: a fault of the file") << "text"
                                                   << QVariant::fromValue(FieldReader::CellFault{QStringLiteral("無法讀取")})
                                                   << "〔書名〕無法讀取" << "";
        QTest::newRow("cell: a fault of the file, placed")
            << "text"
            << QVariant::fromValue(FieldReader::CellFault{QStringLiteral("無法讀取"), QStringLiteral("工作表 Sheet1 的儲存格 G2")})
            << "〔書名〕無法讀取 (工作表 Sheet1 的儲存格 G2)" << "";
    }
    void hostileValues()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, input);
        QFETCH(QString, refusal);
        QFETCH(QString, value);
        const Field f = fieldOf(kind);
        // The type of the input picks the way in. An imported cell that holds text, such as
        // NT$120, therefore takes the same way as typed text.
        const Reading r = input.typeId() == QMetaType::QString ? read(f, input.toString()) : readCell(f, input);
        QCOMPARE(r.refusal, refusal);
        // A refused row has no value to compare, so its value column stays empty and is not looked
        // at.
        if (!refusal.isEmpty())
            return;
        switch (f.kind) {
        // An amount without decimal places is compared through r.whole, one with places through
        // r.money.
        case Kind::Amount: QCOMPARE(f.places == 0 ? QString::number(r.whole) : r.money.text(), value); break;
        case Kind::Whole: QCOMPARE(QString::number(r.whole), value); break;
        case Kind::Date: QCOMPARE(r.date.toString(Qt::ISODate), value); break;
        case Kind::Text: QCOMPARE(r.text, value); break;
        }
    }

    void charactersAreCountedWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("most");
        QTest::addColumn<QString>("left");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString extB = QString::fromUtf8("\xF0\xA0\x80\x8B");
        QTest::newRow("plain") << QStringLiteral("書名") << 2 << 1 << QStringLiteral("書");
        // Four QChars, three characters. Cutting to two characters keeps three QChars;
        // QString::left(2) would keep 甲 and half of the emoji.
        QTest::newRow("emoji at the cut") << QStringLiteral("甲") + emoji + QStringLiteral("乙") << 3 << 2
                                          << QStringLiteral("甲") + emoji;
        QTest::newRow("Extension-B at the cut") << extB.repeated(3) << 3 << 2 << extB.repeated(2);
        // The first unit is a high surrogate with no low one behind it. Taking two units on sight
        // of it would swallow 甲 and count 1 instead of 2.
        QTest::newRow("a lone half counts as one") << QString(QChar(0xD83D)) + QStringLiteral("甲") << 2 << 1
                                                   << QString(QChar(0xD83D));
        QTest::newRow("nothing to cut") << emoji << 1 << 5 << emoji;
    }
    void charactersAreCountedWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QFETCH(int, most);
        QFETCH(QString, left);
        QCOMPARE(FieldReader::characters(text), characters);
        QCOMPARE(FieldReader::leftCharacters(text, most), left);
    }

    void screenWordsReplaceTheReaders()
    {
        // saying() swaps the built refusal, label included, for one fixed sentence. Out of range
        // and not a number are both tried, since the reader words them differently otherwise.
        const Field f = rate(QStringLiteral("折數")).saying(QStringLiteral("折數必須界於 0～100 範圍內"));
        QCOMPARE(read(f, QStringLiteral("150")).refusal, QStringLiteral("折數必須界於 0～100 範圍內"));
        QCOMPARE(read(f, QStringLiteral("abc")).refusal, QStringLiteral("折數必須界於 0～100 範圍內"));
        QVERIFY(read(f, QStringLiteral("50")).ok());
    }

    void anOptionalFieldLeftEmptyIsNull()
    {
        // Two spaces count as empty here too. The reading is ok with empty set, and its column
        // value is null, so a field left blank stays distinct from a typed 0.
        const Reading r = read(count(QStringLiteral("集數")).orEmpty(), QStringLiteral("  "));
        QVERIFY(r.ok());
        QVERIFY(r.empty);
        QVERIFY(r.column(Kind::Whole).isNull());
    }
};

// Runs the tests without creating an application object, so nothing in this class may depend on an
// event loop or on widgets.
QTEST_APPLESS_MAIN(TestFieldReader)
#include "tst_fieldreader.moc"
