#include "controls/LogoPaint.h"
#include "controls/OleColor.h"

#include <QApplication>
#include <QtTest>

class TestLogoPaint : public QObject {
    Q_OBJECT
private slots:
    void bands_data();
    void bands();
    void firstTwoBandsAreTheStartColour();
    void settingAColour();
    void captionRunsUpTheLeftEdge();
};

void TestLogoPaint::bands_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("count");
    QTest::newRow("336") << 336 << 1 << 337;
    QTest::newRow("600") << 600 << 2 << 301;
    QTest::newRow("low box") << 100 << 1 << 101;
}

void TestLogoPaint::bands()
{
    QFETCH(int, height);
    QFETCH(int, step);
    QFETCH(int, count);
    QCOMPARE(LogoPaint::bandStep(height), step);
    QCOMPARE(LogoPaint::bandCount(height), count);
}

void TestLogoPaint::firstTwoBandsAreTheStartColour()
{
    LogoBox box;
    box.resize(33, 600);
    LogoPaint logo;
    logo.setDrawingObject(&box);
    logo.setEndColor(0x00FFFFFF);
    logo.Draw();
    const QImage &img = box.image;
    QCOMPARE(img.pixel(5, 599), qRgb(0, 0, 0));
    QCOMPARE(img.pixel(5, 596), qRgb(0, 0, 0));  // second band, two rows up
    QVERIFY(qRed(img.pixel(5, 594)) > 0);
    // The top band stops one band short of the end colour.
    QVERIFY(qRed(img.pixel(5, 0)) < 255);
    QVERIFY(qRed(img.pixel(5, 0)) > 250);
}

void TestLogoPaint::settingAColour()
{
    LogoPaint logo;
    QCOMPARE(logo.StartColor(), 0u);
    QCOMPARE(logo.EndColor(), 0x8000000Fu);
    logo.setStartColor(0x000000FF);  // no box yet: nothing drawn
    QCOMPARE(logo.draws(), 0);
    LogoBox box;
    box.resize(33, 100);
    logo.setDrawingObject(&box);
    QCOMPARE(logo.draws(), 0);
    logo.setStartColor(0x000000FF);  // the colour it has
    QCOMPARE(logo.draws(), 0);
    logo.setStartColor(0x0000FF00);
    QCOMPARE(logo.draws(), 1);
    QCOMPARE(box.image.pixel(3, 99), qRgb(0, 255, 0));
}

void TestLogoPaint::captionRunsUpTheLeftEdge()
{
    LogoBox box;
    box.resize(33, 300);
    QFont f(QStringLiteral("Arial"), 18);
    f.setBold(true);
    box.setFont(f);
    QPalette pal = box.palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    box.setPalette(pal);
    LogoPaint logo;
    logo.setDrawingObject(&box);
    logo.Draw();
    const QImage plain = box.image;
    logo.setCaption(QStringLiteral("Tamrel 5.0"));
    logo.Draw();
    const QImage written = box.image;
    // The text starts 16 pixels above the bottom and goes up; nothing below it changes.
    int lowest = -1, highest = 300;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 33; ++x)
            if (plain.pixel(x, y) != written.pixel(x, y)) {
                lowest = qMax(lowest, y);
                highest = qMin(highest, y);
            }
    QVERIFY(lowest >= 0);
    QVERIFY(lowest <= 300 - 16);
    QVERIFY(lowest - highest > 60);  // a line of text laid upwards
}

QTEST_MAIN(TestLogoPaint)
#include "tst_LogoPaint.moc"
