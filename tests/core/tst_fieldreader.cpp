// The one reader of typed and imported values: hostile values per kind, read
// or refused in words, never cut, rounded or read as 0.
#include "core/FieldReader.h"

#include <QtTest>

using namespace FieldReader;

namespace {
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
    if (kind == QLatin1String("count1"))
        return count(QStringLiteral("人數"), 1);
    if (kind == QLatin1String("token"))
        return count(QStringLiteral("號碼牌"), 1, 108);
    if (kind == QLatin1String("date"))
        return date(QStringLiteral("建檔日期"));
    if (kind == QLatin1String("text"))
        return text(QStringLiteral("書名"), 5);
    return {};
}
}  // namespace

class TestFieldReader : public QObject {
    Q_OBJECT
private slots:
    void hostileValues_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: read
        QTest::addColumn<QString>("value");    // the value read, as text

        const QString amountRange = QStringLiteral("〔金額〕必須介於 0 至 99999999.99");
        QTest::newRow("amount") << "amount" << " 12.5 " << "" << "12.5";
        QTest::newRow("amount zero") << "amount" << "0" << "" << "0";
        QTest::newRow("amount at the limit") << "amount" << "99999999.99" << "" << "99999999.99";
        QTest::newRow("amount trailing zero places") << "amount" << "3.300" << "" << "3.3";
        QTest::newRow("amount negative") << "amount" << "-1" << amountRange << "";
        QTest::newRow("amount third decimal") << "amount" << "12.345" << "〔金額〕最多 2 位小數" << "";
        QTest::newRow("amount 0.001") << "amount" << "0.001" << "〔金額〕最多 2 位小數" << "";
        QTest::newRow("amount past the limit") << "amount" << "100000000" << amountRange << "";
        QTest::newRow("amount 2^63") << "amount" << "9223372036854775808" << amountRange << "";
        QTest::newRow("amount 10^17") << "amount" << "100000000000000000" << amountRange << "";
        QTest::newRow("amount letters") << "amount" << "abc" << "〔金額〕必須是數字" << "";
        QTest::newRow("amount leading number") << "amount" << "12元" << "〔金額〕必須是數字" << "";
        QTest::newRow("amount grouping") << "amount" << "1,200" << "〔金額〕必須是數字" << "";
        QTest::newRow("amount exponent") << "amount" << "1e2" << "〔金額〕必須是數字" << "";
        QTest::newRow("amount full-width") << "amount" << "１２" << "〔金額〕必須是數字" << "";
        QTest::newRow("amount empty") << "amount" << " " << "〔金額〕不可空白" << "";

        QTest::newRow("signed negative") << "signed" << "-12.5" << "" << "-12.5";
        QTest::newRow("signed past the limit") << "signed" << "-100000000"
                                               << "〔新餘額〕必須介於 -99999999.99 至 99999999.99" << "";
        QTest::newRow("signed third decimal") << "signed" << "-0.001" << "〔新餘額〕最多 2 位小數" << "";

        QTest::newRow("whole 元") << "wholeYuan" << "30" << "" << "30";
        QTest::newRow("whole 元 with a place") << "wholeYuan" << "30.5" << "〔租金〕必須是整數" << "";
        QTest::newRow("whole 元 negative") << "wholeYuan" << "-5" << "〔租金〕必須介於 0 至 99999999" << "";

        QTest::newRow("rate") << "rate" << "90" << "" << "90";
        QTest::newRow("rate zero") << "rate" << "0" << "" << "0";
        QTest::newRow("rate written .0") << "rate" << "100.0" << "" << "100";
        QTest::newRow("rate above 100") << "rate" << "150" << "〔會員折扣〕必須介於 0 至 100" << "";
        QTest::newRow("rate negative") << "rate" << "-90" << "〔會員折扣〕必須介於 0 至 100" << "";
        QTest::newRow("rate decimal") << "rate" << "12.5" << "〔會員折扣〕必須是整數" << "";
        QTest::newRow("rate 2^63") << "rate" << "9223372036854775808" << "〔會員折扣〕必須介於 0 至 100" << "";
        QTest::newRow("rate full-width") << "rate" << "９０" << "〔會員折扣〕必須是整數" << "";
        QTest::newRow("rate empty") << "rate" << "" << "〔會員折扣〕不可空白" << "";

        QTest::newRow("count zero") << "count" << "0" << "" << "0";
        QTest::newRow("count negative") << "count" << "-5" << "〔庫存〕必須介於 0 至 99999999" << "";
        QTest::newRow("count 10^17") << "count" << "100000000000000000" << "〔庫存〕必須介於 0 至 99999999" << "";
        QTest::newRow("count 1.5") << "count" << "1.5" << "〔庫存〕必須是整數" << "";
        QTest::newRow("count with a word") << "count" << "3本" << "〔庫存〕必須是整數" << "";
        QTest::newRow("count of 1, zero") << "count1" << "0" << "〔人數〕必須介於 1 至 99999999" << "";
        QTest::newRow("token 108") << "token" << "108" << "" << "108";
        QTest::newRow("token 109") << "token" << "109" << "〔號碼牌〕必須介於 1 至 108" << "";

        const QString badDay = QStringLiteral("〔建檔日期〕必須是有效的日期 (yyyy/MM/dd)");
        QTest::newRow("date slashes") << "date" << "2024/3/5" << "" << "2024-03-05";
        QTest::newRow("date dashes") << "date" << "2024-03-05" << "" << "2024-03-05";
        QTest::newRow("date-time is its date") << "date" << "2024-03-05 14:30:00" << "" << "2024-03-05";
        QTest::newRow("date no such day") << "date" << "2024-02-30" << badDay << "";
        QTest::newRow("date day first") << "date" << "05/03/2024" << badDay << "";
        QTest::newRow("date words") << "date" << "not a date" << badDay << "";
        QTest::newRow("date mixed marks") << "date" << "2024/03-05" << badDay << "";
        QTest::newRow("date empty") << "date" << "" << "〔建檔日期〕不可空白" << "";

        QTest::newRow("text within") << "text" << "五個字書名" << "" << "五個字書名";
        QTest::newRow("text too long") << "text" << "六個字的書名" << "〔書名〕最多 5 個字" << "";
        QTest::newRow("text empty") << "text" << "" << "" << "";
    }
    void hostileValues()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, value);
        const Field f = fieldOf(kind);
        const Reading r = read(f, typed);
        QCOMPARE(r.refusal, refusal);
        if (!refusal.isEmpty())
            return;
        switch (f.kind) {
        case Kind::Amount: QCOMPARE(f.places == 0 ? QString::number(r.whole) : r.money.text(), value); break;
        case Kind::Whole: QCOMPARE(QString::number(r.whole), value); break;
        case Kind::Date: QCOMPARE(r.date.toString(Qt::ISODate), value); break;
        case Kind::Text: QCOMPARE(r.text, value); break;
        }
    }

    void screenWordsReplaceTheReaders()
    {
        const Field f = rate(QStringLiteral("折數")).saying(QStringLiteral("折數必須界於 0～100 範圍內"));
        QCOMPARE(read(f, QStringLiteral("150")).refusal, QStringLiteral("折數必須界於 0～100 範圍內"));
        QCOMPARE(read(f, QStringLiteral("abc")).refusal, QStringLiteral("折數必須界於 0～100 範圍內"));
        QVERIFY(read(f, QStringLiteral("50")).ok());
    }

    void anOptionalFieldLeftEmptyIsNull()
    {
        const Reading r = read(count(QStringLiteral("集數")).orEmpty(), QStringLiteral("  "));
        QVERIFY(r.ok());
        QVERIFY(r.empty);
        QVERIFY(r.column(Kind::Whole).isNull());
    }

    void cells_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("value");
        QTest::newRow("price 120") << "amount" << QVariant(120.0) << "" << "120";
        QTest::newRow("price 12.34 as a double") << "amount" << QVariant(12.34) << "" << "12.34";
        QTest::newRow("price 1e20") << "amount" << QVariant(1e20) << "〔金額〕必須介於 0 至 99999999.99" << "";
        QTest::newRow("price 9.3e18") << "amount" << QVariant(9.3e18) << "〔金額〕必須介於 0 至 99999999.99" << "";
        QTest::newRow("price NT$120") << "amount" << QVariant(QStringLiteral("NT$120")) << "〔金額〕必須是數字" << "";
        QTest::newRow("stock 1.5") << "count" << QVariant(1.5) << "〔庫存〕必須是整數" << "";
        QTest::newRow("stock 3 as a double") << "count" << QVariant(3.0) << "" << "3";
        QTest::newRow("day cell") << "date" << QVariant(QDate(2024, 3, 5)) << "" << "2024-03-05";
        QTest::newRow("date-time cell") << "date" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))) << ""
                                        << "2024-03-05";
        QTest::newRow("a number for a day") << "date" << QVariant(45356.0)
                                            << "〔建檔日期〕必須是有效的日期 (yyyy/MM/dd)" << "";
    }
    void cells()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, cell);
        QFETCH(QString, refusal);
        QFETCH(QString, value);
        const Field f = fieldOf(kind);
        const Reading r = readCell(f, cell);
        QCOMPARE(r.refusal, refusal);
        if (!refusal.isEmpty())
            return;
        if (f.kind == Kind::Date)
            QCOMPARE(r.date.toString(Qt::ISODate), value);
        else if (f.kind == Kind::Whole)
            QCOMPARE(QString::number(r.whole), value);
        else
            QCOMPARE(r.money.text(), value);
    }
};

QTEST_APPLESS_MAIN(TestFieldReader)
#include "tst_fieldreader.moc"
