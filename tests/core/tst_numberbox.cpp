// What an editor's number box must hold before a save: the texts that once
// slipped through as 0 or as their leading digits.
#include "core/NumberBox.h"

#include <QtTest>

using NumberBox::Kind;

class TestNumberBox : public QObject {
    Q_OBJECT
private slots:
    void holds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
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
        QTest::newRow("whole written with .0") << whole << "30.0" << true;
        QTest::newRow("minus one") << whole << "-1" << true;
        QTest::newRow("fraction for a count") << whole << "1.5" << false;
        QTest::newRow("letters for a count") << whole << "abc" << false;
        QTest::newRow("empty count") << whole << "" << false;
        QTest::newRow("digits beyond 64 bits") << whole << "99999999999999999999" << false;
    }
    void holds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QTEST(NumberBox::holds(Kind(kind), text), "number");
    }

    void refusalNamesTheField()
    {
        QCOMPARE(NumberBox::refusal(Kind::Amount, QStringLiteral("定價")), QStringLiteral("定價必須是數字!!"));
        QCOMPARE(NumberBox::refusal(Kind::Whole, QStringLiteral("限租本數")), QStringLiteral("限租本數必須是整數!!"));
    }
};

QTEST_MAIN(TestNumberBox)
#include "tst_numberbox.moc"
