#include "controls/OleColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

class TestOleColor : public QObject {
    Q_OBJECT

private slots:
    void translation_data()
    {
        QTest::addColumn<quint32>("ole");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red in the low byte") << quint32(0x0000FF) << QColor(255, 0, 0);
        QTest::newRow("blue in the third byte") << quint32(0xFF0000) << QColor(0, 0, 255);
        QTest::newRow("mixed") << quint32(0x7B2D02) << QColor(0x02, 0x2D, 0x7B);
        QTest::newRow("button face") << quint32(0x8000000F)
                                     << QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
        QTest::newRow("unknown system colour") << quint32(0x80000099) << QColor();
        QTest::newRow("unknown high byte") << quint32(0x01000000) << QColor();
    }
    void translation()
    {
        QFETCH(quint32, ole);
        QFETCH(QColor, colour);
        QCOMPARE(oleColor(ole), colour);
    }

    void backToOle()
    {
        QCOMPARE(toOleColor(QColor(0x02, 0x2D, 0x7B)), quint32(0x7B2D02));
    }
};

QTEST_MAIN(TestOleColor)
#include "tst_OleColor.moc"
