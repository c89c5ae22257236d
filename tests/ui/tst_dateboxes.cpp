// Dates typed into a date box: after a click anywhere in it, after Tab, and
// after the arrow keys moved the cursor, the digits go to the part of the
// date under the cursor and on to the next part (a period of 26 years took
// 26 presses of an arrow key; a click into the box left every digit refused).
#include "ui/DateBoxes.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

class TestDateBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(DateBoxes::installed()); }

    void typedDigitsMakeTheDate_data()
    {
        QTest::addColumn<QString>("reach");  // "start", "end" (a click there), "tab", "left" (End, then Left x3)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("a click on the year, the whole date") << "start" << "20000101" << QDate(2000, 1, 1);
        QTest::newRow("a click on the day, the day") << "end" << "15" << QDate(2026, 12, 15);
        QTest::newRow("a click on the day, a one-digit day") << "end" << "5" << QDate(2026, 12, 5);
        QTest::newRow("Tab, the whole date") << "tab" << "19990731" << QDate(1999, 7, 31);
        QTest::newRow("the arrow keys into the month") << "left" << "0301" << QDate(2026, 3, 1);
    }
    void typedDigitsMakeTheDate()
    {
        QFETCH(QString, reach);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *box = new QDateEdit(&window);
        box->move(0, 40);
        box->resize(140, 26);
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setDate(QDate(2026, 12, 28));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLineEdit *line = box->findChild<QLineEdit *>();
        QVERIFY(line);
        if (reach == QLatin1String("tab")) {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            const int x = reach == QLatin1String("start") ? 4 : line->width() - 4;
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
            if (reach == QLatin1String("left")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            }
        }
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(box->date(), date);
    }

    // A read-only box keeps its date whatever is typed.
    void aReadOnlyBoxTakesNoDigits()
    {
        QDateEdit box;
        box.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box.setDate(QDate(2026, 12, 28));
        box.setReadOnly(true);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QLineEdit *line = box.findChild<QLineEdit *>();
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        QTest::keyClicks(&box, QStringLiteral("2000"));
        QCOMPARE(box.date(), QDate(2026, 12, 28));
    }
};

QTEST_MAIN(TestDateBoxes)
#include "tst_dateboxes.moc"
