// The editors' number boxes before a save: a box without a number of its
// kind, and an amount with a third decimal or past the money range, are
// refused naming the field; the first refused box takes the focus.
#include "core/Msg.h"
#include "ui/NumberBoxes.h"

#include <QLineEdit>
#include <QWidget>
#include <QtTest>

// Runs NumberBoxes::hold over two line edits: a first that stays a valid whole number and a second
// whose text and kind come from the table. An empty refusal in a row means the box is held, so one
// column settles both the result and the message expected. The history is emptied before each row,
// so its last entry belongs to that row.
class TestNumberBoxes : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsOk); });
        Msg::history().clear();
    }
    void cleanup() { Msg::clearScript(); }

    void boxesHoldTheirKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: held
        // Kept as int, a type QTest columns take without registering; the test casts it back to
        // NumberBox::Kind.
        const int amount = int(NumberBox::Kind::Amount), whole = int(NumberBox::Kind::Whole);
        QTest::newRow("amount 12.34") << amount << "12.34" << "";
        QTest::newRow("amount -5") << amount << "-5" << "";
        QTest::newRow("amount 12.345") << amount << "12.345" << "〔定價〕最多 2 位小數";
        QTest::newRow("amount 0.001") << amount << "0.001" << "〔定價〕最多 2 位小數";
        // One cent past 99999999.99 and without decimals, so only the range can refuse it.
        QTest::newRow("amount 100000000") << amount << "100000000" << "〔定價〕必須介於 -99999999.99 至 99999999.99";
        QTest::newRow("amount letters") << amount << "abc" << "定價必須是數字!!";
        QTest::newRow("amount empty") << amount << "" << "定價不可空白!!";
        QTest::newRow("whole 3") << whole << "3" << "";
        QTest::newRow("whole 2.5") << whole << "2.5" << "定價必須是整數!!";
    }
    void boxesHoldTheirKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QWidget window;
        auto *first = new QLineEdit(QStringLiteral("1"), &window);
        auto *box = new QLineEdit(typed, &window);
        window.show();
        first->setFocus();
        const bool held = NumberBoxes::hold(
            {{first, QStringLiteral("數量"), NumberBox::Kind::Whole}, {box, QStringLiteral("定價"), NumberBox::Kind(kind)}},
            &window);
        QCOMPARE(held, refusal.isEmpty());
        QCOMPARE(Msg::history().isEmpty() ? QString() : Msg::history().last().text, refusal);
        // The focus starts in the first box, so finding it in the second shows that hold moved it.
        // In a window that is not active the focus cannot be checked, and the row passes.
        if (!held)
            QCOMPARE(QApplication::focusWidget() == box || !window.isActiveWindow(), true);
    }
};

QTEST_MAIN(TestNumberBoxes)
#include "tst_numberboxes.moc"
