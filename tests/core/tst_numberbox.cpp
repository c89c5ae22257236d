// What an editor's number box must hold before a save: the texts that once
// slipped through as 0 or as their leading digits.
#include "core/NumberBox.h"

#include <QtTest>

using NumberBox::Kind;

// Both slots put a box's text through the same two kinds: holds() asks only whether it may be
// saved, refusal() which sentence the operator gets. A text can fail for its form or for its size,
// and the second table keeps those apart.
class TestNumberBox : public QObject {
    Q_OBJECT
private slots:
    void holds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // The kinds travel through the table as ints and are cast back to Kind before the call.
        const int whole = int(Kind::Whole), amount = int(Kind::Amount);
        QTest::newRow("amount") << amount << "12" << true;
        QTest::newRow("amount with decimals") << amount << "99.5" << true;
        QTest::newRow("amount, blanks around") << amount << " 2.5 " << true;
        QTest::newRow("negative amount") << amount << "-1" << true;
        QTest::newRow("letters") << amount << "abc" << false;
        QTest::newRow("letters around digits") << amount << "abc12x" << false;
        QTest::newRow("trailing letters") << amount << "12x" << false;
        QTest::newRow("empty amount") << amount << "" << false;
        QTest::newRow("blank amount") << amount << "  " << false;
        QTest::newRow("two points") << amount << "1.2.3" << false;
        QTest::newRow("whole") << whole << "30" << true;
        // The value decides, not the spelling: 30.0 is a whole number and passes for a count, 1.5
        // is not.
        QTest::newRow("whole written with .0") << whole << "30.0" << true;
        QTest::newRow("minus one") << whole << "-1" << true;
        QTest::newRow("fraction for a count") << whole << "1.5" << false;
        QTest::newRow("letters for a count") << whole << "abc" << false;
        QTest::newRow("empty count") << whole << "" << false;
        // About 10^20, while 64 bits end near 9.2 * 10^18. The box must refuse it and not keep a
        // wrapped or shortened number.
        QTest::newRow("digits beyond 64 bits") << whole << "99999999999999999999" << false;
    }
    void holds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QTEST(NumberBox::holds(Kind(kind), text), "number");
    }

    // The refusal names the field and says what is wrong: no number, no
    // whole number, or digits past every box's range.
    void refusalNamesTheField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const int whole = int(Kind::Whole), amount = int(Kind::Amount);
        QTest::newRow("letters, amount") << amount << "abc" << "定價必須是數字!!";
        QTest::newRow("grouping, amount") << amount << "1,200" << "定價必須是數字!!";
        // 2^63 is one more than the largest qint64. It is still a number, so the message must give
        // the allowed range and not say that digits are missing.
        QTest::newRow("2^63, amount") << amount << "9223372036854775808" << "定價必須介於 -99999999.99 至 99999999.99!!";
        QTest::newRow("-2^63 - 1, amount") << amount << "-9223372036854775809.5" << "定價必須介於 -99999999.99 至 99999999.99!!";
        QTest::newRow("fraction, whole") << whole << "1.5" << "定價必須是整數!!";
        QTest::newRow("letters, whole") << whole << "abc" << "定價必須是整數!!";
        QTest::newRow("2^63, whole") << whole << "9223372036854775808" << "定價必須介於 -99999999 至 99999999!!";
        // Blanks around and a .0 do not change the verdict: the text counts as a whole number that
        // is too large, not as a fraction.
        QTest::newRow("2^63 written with .0, whole") << whole << " 9223372036854775808.0 " << "定價必須介於 -99999999 至 99999999!!";
    }
    void refusalNamesTheField()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // The whole sentence is compared, with the field name in front, so a change of wording
        // must be made in the table too.
        QTEST(NumberBox::refusal(Kind(kind), QStringLiteral("定價"), text), "refusal");
    }
};

QTEST_MAIN(TestNumberBox)
#include "tst_numberbox.moc"
