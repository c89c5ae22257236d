/*
 * Exercises DrawnCheck as a check box and as an option button: where its box and mark are drawn,
 * how keys and mouse change Value, which signals follow and what is saved. Bench puts one check
 * box in a frame inside a window, and add() hangs further controls on either parent, because
 * options clear each other within one parent. The controls made by add() write to one shared log,
 * so an entry does not tell which of them sent it. Drawing is checked on the image from surface(),
 * straight after the setters have run.
 */
#include "controls/DrawnCheck.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

namespace {

struct Bench {
    QWidget window;
    QWidget *frame;
    DrawnCheck *box;
    QStringList log;

    Bench()
    {
        window.resize(400, 300);
        frame = new QWidget(&window);
        frame->setGeometry(0, 0, 400, 150);
        box = add(frame, QPoint(10, 10));
        window.show();
    }
    // The type goes in through a property bag because setControlType refuses to change it at run
    // time. The bag is read before the signals are connected, so nothing raised by loading reaches
    // the log. show() is needed for controls added after the window is up, since Qt does not show
    // late children by itself. The parent deletes the control.
    DrawnCheck *add(QWidget *parent, QPoint at, int type = DrawnCheck::CheckBox)
    {
        auto *c = new DrawnCheck(parent);
        PropertyBag bag;
        bag.WriteProperty(QStringLiteral("ControlType"), type);
        c->ReadProperties(bag);
        c->setGeometry(QRect(at, QSize(100, 20)));
        c->show();
        QObject::connect(c, &DrawnCheck::KeyDown, [this](int k, int) { log << QStringLiteral("KeyDown %1").arg(k); });
        QObject::connect(c, &DrawnCheck::KeyUp, [this](int k, int) { log << QStringLiteral("KeyUp %1").arg(k); });
        QObject::connect(c, &DrawnCheck::KeyPress, [this](int k) { log << QStringLiteral("KeyPress %1").arg(k); });
        QObject::connect(c, &DrawnCheck::MouseDown, [this](int b, int, qreal, qreal) { log << QStringLiteral("MouseDown %1").arg(b); });
        QObject::connect(c, &DrawnCheck::MouseUp, [this](int b, int, qreal, qreal) { log << QStringLiteral("MouseUp %1").arg(b); });
        QObject::connect(c, &DrawnCheck::Click, [this] { log << QStringLiteral("Click"); });
        QObject::connect(c, &DrawnCheck::MouseEnter, [this] { log << QStringLiteral("MouseEnter"); });
        QObject::connect(c, &DrawnCheck::MouseLeave, [this] { log << QStringLiteral("MouseLeave"); });
        return c;
    }
    void key(DrawnCheck *c, QEvent::Type type, int key)
    {
        QKeyEvent e(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(c, &e);
    }
    void mouse(DrawnCheck *c, QEvent::Type type, QPoint pos, Qt::MouseButton which)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(c->mapToGlobal(pos)), which,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which), Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    }
    void click(DrawnCheck *c)
    {
        // x = 30 is clear of the 15 wide box whether that starts at 5 or at 80, so the click shows
        // that the rest of the control answers too.
        mouse(c, QEvent::MouseButtonPress, QPoint(30, 10), Qt::LeftButton);
        mouse(c, QEvent::MouseButtonRelease, QPoint(30, 10), Qt::LeftButton);
    }
    void space(DrawnCheck *c)
    {
        key(c, QEvent::KeyPress, Qt::Key_Space);
        key(c, QEvent::KeyRelease, Qt::Key_Space);
    }
};

}  // namespace

class TestDrawnCheck : public QObject {
    Q_OBJECT
private slots:
    void checkLeft_data();
    void checkLeft();
    void checkMarkTable();
    void checkMarkDrawn_data();
    void checkMarkDrawn();
    void spaceToggles_data();
    void spaceToggles();
    void otherKeysOnlyKeyDown();
    void spaceWhileButtonHeld();
    void releaseOutsideDoesNothing();
    void rightButtonOnlyMouseDown();
    void optionGroups();
    void valueFromCodeClearsNothing();
    void disablingUnchecks();
    void hoverColours();
    void disabledTakesNoHoverNorFocusFrame();
    void shapeOnlyWhenItChanges();
    void controlTypeOnlyInTheDesigner();
    void savedProperties();
};

void TestDrawnCheck::checkLeft_data()
{
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("expected");
    QTest::newRow("box left") << false << 0 << 5;
    // 80 mirrors the left margin: 80 + 15 for the box + 5 = 100. A 16 wide picture stands 2 from
    // the edge instead, as 82 + 16 + 2 = 100.
    QTest::newRow("box right") << false << 1 << 80;
    QTest::newRow("pictures right") << true << 1 << 82;
    QTest::newRow("any other alignment is right") << false << 7 << 80;
}

void TestDrawnCheck::checkLeft()
{
    QFETCH(bool, pictures);
    QFETCH(int, alignment);
    QFETCH(int, expected);
    QCOMPARE(DrawnCheck::checkLeftFor(pictures, alignment, 100, 1, 16), expected);
    Bench b;
    if (pictures) {
        QPixmap pic(16, 16);
        pic.fill(Qt::green);
        b.box->setPicChecked(pic);
        b.box->setPicForCheck(true);
    }
    b.box->setCheckBoxAlignment(alignment);
    QCOMPARE(b.box->CheckLeft(), expected);
}

void TestDrawnCheck::checkMarkTable()
{
    // The box starts at column 5 and the control is 20 high, so x0 is one column inside the box
    // and y0 is half the height.
    const QList<QPoint> pixels = DrawnCheck::checkMarkPixels(5, 20);
    QCOMPARE(pixels.size(), 41);
    const QSet<QPoint> set(pixels.begin(), pixels.end());
    // x0 = 6, y0 = 10.
    for (QPoint p : {QPoint(6 + 9, 6), QPoint(6 + 12, 6), QPoint(6 + 1, 9), QPoint(6 + 2, 9), QPoint(6 + 6, 9),
                     QPoint(6 + 3, 10), QPoint(6 + 5, 10), QPoint(6 + 7, 11), QPoint(6 + 4, 14)})
        QVERIFY2(set.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // These points each sit beside a lit pixel in their own row, for example (6 + 4, 10) between 3
    // and 5, so a mark shifted by one column would fail.
    for (QPoint p : {QPoint(6 + 3, 9), QPoint(6 + 4, 10), QPoint(6 + 8, 11), QPoint(6 + 3, 14), QPoint(6 + 13, 6)})
        QVERIFY(!set.contains(p));
    QCOMPARE(DrawnCheck::checkMarkPixels(5, 21), pixels);  // the middle row is H \ 2 for 20 and 21
}

void TestDrawnCheck::checkMarkDrawn_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("boxTop");
    // The 15 pixel box moves with the height, (20 - 15) / 2 = 2 and (21 - 15) / 2 = 3, while the
    // mark keeps its middle row 10 for both.
    QTest::newRow("20 high") << 20 << 2;
    QTest::newRow("21 high") << 21 << 3;
}

void TestDrawnCheck::checkMarkDrawn()
{
    QFETCH(int, height);
    QFETCH(int, boxTop);
    Bench b;
    b.box->resize(100, height);
    b.box->setCheckBoxColor1(0x00FF0000);  // blue box
    b.box->setCheckBoxColor2(0x00FF0000);
    b.box->setCheckBorderColor(0x000000FF);  // red frame
    b.box->setValue(1);
    // The reference is read again after setValue(-1) below and has to show the redrawn picture,
    // which a copy would not.
    const QImage &img = b.box->surface();
    const int cl = b.box->CheckLeft();
    // The frame's corners, on the 15 by 15 box.
    QCOMPARE(img.pixel(cl, boxTop), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(cl + 14, boxTop + 14), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(cl + 1, boxTop + 1), qRgb(0, 0, 255));
    QVERIFY(img.pixel(cl, boxTop - 1) != qRgb(255, 0, 0));
    for (const QPoint &p : DrawnCheck::checkMarkPixels(cl, height))
        QCOMPARE(img.pixel(p), qRgb(255, 255, 0));
    // A check box holding -1 shows no mark.
    b.box->setValue(-1);
    for (const QPoint &p : DrawnCheck::checkMarkPixels(cl, height))
        QCOMPARE(img.pixel(p), qRgb(0, 0, 255));
}

void TestDrawnCheck::spaceToggles_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("1 to 0") << 1 << 0;
    QTest::newRow("0 to 1") << 0 << 1;
    // For a check box -1 counts as unticked, so Space moves it to 1 and not to 0.
    QTest::newRow("-1 to 1") << -1 << 1;
}

void TestDrawnCheck::spaceToggles()
{
    QFETCH(int, before);
    QFETCH(int, after);
    Bench b;
    b.box->setValue(before);
    b.space(b.box);
    QCOMPARE(b.box->Value(), after);
    // KeyPress comes last, after KeyUp, and not between the two as one might expect. Space raises
    // no Click, although it changes Value.
    QCOMPARE(b.log, (QStringList{"KeyDown 32", "KeyUp 32", "KeyPress 32"}));
}

void TestDrawnCheck::otherKeysOnlyKeyDown()
{
    Bench b;
    b.key(b.box, QEvent::KeyPress, Qt::Key_A);
    b.key(b.box, QEvent::KeyRelease, Qt::Key_A);
    QCOMPARE(b.log, QStringList{"KeyDown 65"});
    QCOMPARE(b.box->Value(), 0);
}

void TestDrawnCheck::spaceWhileButtonHeld()
{
    Bench b;
    b.mouse(b.box, QEvent::MouseButtonPress, QPoint(30, 10), Qt::LeftButton);
    b.space(b.box);
    // With the left button down, Space reports KeyDown and leaves Value alone. The release does
    // the toggle; if both did, Value would go 0, 1, 0.
    QCOMPARE(b.box->Value(), 0);
    b.mouse(b.box, QEvent::MouseButtonRelease, QPoint(30, 10), Qt::LeftButton);
    QCOMPARE(b.box->Value(), 1);
    QCOMPARE(b.log, (QStringList{"MouseDown 1", "KeyDown 32", "MouseUp 1", "Click"}));
}

void TestDrawnCheck::releaseOutsideDoesNothing()
{
    Bench b;
    b.mouse(b.box, QEvent::MouseButtonPress, QPoint(30, 10), Qt::LeftButton);
    // The point lies outside the 100 by 20 control, and then the release raises no MouseUp either,
    // not just no Click.
    b.mouse(b.box, QEvent::MouseButtonRelease, QPoint(300, 200), Qt::LeftButton);
    QCOMPARE(b.log, QStringList{"MouseDown 1"});
    QCOMPARE(b.box->Value(), 0);
}

void TestDrawnCheck::rightButtonOnlyMouseDown()
{
    Bench b;
    b.mouse(b.box, QEvent::MouseButtonPress, QPoint(30, 10), Qt::RightButton);
    b.mouse(b.box, QEvent::MouseButtonRelease, QPoint(30, 10), Qt::RightButton);
    QCOMPARE(b.log, QStringList{"MouseDown 2"});
}

void TestDrawnCheck::optionGroups()
{
    Bench b;
    DrawnCheck *o1 = b.add(b.frame, QPoint(10, 40), DrawnCheck::OptionButton);
    DrawnCheck *o2 = b.add(b.frame, QPoint(10, 70), DrawnCheck::OptionButton);
    DrawnCheck *o3 = b.add(b.frame, QPoint(10, 100), DrawnCheck::OptionButton);
    DrawnCheck *onForm = b.add(&b.window, QPoint(10, 200), DrawnCheck::OptionButton);
    // -1 is how a chosen option holds its value, while a ticked check box holds 1. This option
    // sits on the window, the other three in the frame, so the two sets must not touch each other.
    onForm->setValue(-1);
    b.click(o1);
    QCOMPARE(o1->Value(), -1);
    b.log.clear();
    b.click(o1);  // already chosen: nothing changes, the events still come
    QCOMPARE(b.log, (QStringList{"MouseDown 1", "MouseUp 1", "Click"}));
    QCOMPARE(o1->Value(), -1);
    b.space(o2);
    QCOMPARE(o2->Value(), -1);
    QCOMPARE(o1->Value(), 0);
    QCOMPARE(o3->Value(), 0);
    QCOMPARE(onForm->Value(), -1);  // another container's option stays
    b.box->setValue(1);
    b.click(o3);
    QCOMPARE(b.box->Value(), 1);  // a check box in the frame keeps its tick
    QCOMPARE(o2->Value(), 0);
    // An option with Value 1 shows the option mark.
    o1->setValue(1);
    const int y = 20 / 2 - 5, x = o1->CheckLeft() + 5;
    QCOMPARE(o1->surface().pixel(x, y + 5), qRgb(255, 255, 0));
    QCOMPARE(o1->surface().pixel(x + 5, y + 5), qRgb(255, 255, 0));  // the point
}

void TestDrawnCheck::valueFromCodeClearsNothing()
{
    Bench b;
    DrawnCheck *o1 = b.add(b.frame, QPoint(10, 40), DrawnCheck::OptionButton);
    DrawnCheck *o2 = b.add(b.frame, QPoint(10, 70), DrawnCheck::OptionButton);
    // setValue touches just its own control, so code can leave two options of a group chosen at
    // once. A click or Space is what clears the neighbours; code that sets an option has to reset
    // the others itself.
    o1->setValue(-1);
    o2->setValue(-1);
    QCOMPARE(o1->Value(), -1);
    QVERIFY(b.log.isEmpty());
}

void TestDrawnCheck::disablingUnchecks()
{
    Bench b;
    b.box->setValue(1);
    // Disabling resets Value for good: enabling again brings back the colours but not the tick.
    b.box->setEnabled(false);
    QCOMPARE(b.box->Value(), 0);
    QCOMPARE(b.box->current().back1, b.box->DisBackColor1());
    b.box->setEnabled(true);
    QCOMPARE(b.box->Value(), 0);
    QCOMPARE(b.box->current().back1, b.box->BackColor1());
}

void TestDrawnCheck::hoverColours()
{
    Bench b;
    // The order matters. WriteProperties takes the red border into the bag, ReadProperties then
    // keeps it as the colour to return to, and the later 0x00123456 must not replace it: after the
    // leave the border is 0x000000FF again.
    b.box->setBordercolor(0x000000FF);
    PropertyBag bag = b.box->WriteProperties();
    bag.WriteProperty(QStringLiteral("MouseOverActions"), 3);
    bag.WriteProperty(QStringLiteral("MOverBorderColor"), 0x0000FF00u);
    bag.WriteProperty(QStringLiteral("MOverCheckBoxColor"), 0x00FF0000u);
    b.box->ReadProperties(bag);
    b.box->setBordercolor(0x00123456);  // later settings are not what the leave puts back
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 10), QPointF(b.box->mapToGlobal(QPoint(30, 10))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b.box, &move);
    QCOMPARE(b.box->current().border, 0x0000FF00u);
    // The value stored under MOverCheckBoxColor shows up in checkBorder, next to the control's own
    // border.
    QCOMPARE(b.box->current().checkBorder, 0x00FF0000u);
    QCOMPARE(b.box->surface().pixel(0, 10), qRgb(0, 255, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b.box, &leave);
    QCOMPARE(b.box->current().border, 0x000000FFu);
    QCOMPARE(b.log, (QStringList{"MouseEnter", "MouseLeave"}));
}

void TestDrawnCheck::disabledTakesNoHoverNorFocusFrame()
{
    Bench b;
    b.box->setEnabled(false);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 10), QPointF(b.box->mapToGlobal(QPoint(30, 10))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b.box, &move);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(b.box, &in);
    QVERIFY(b.log.isEmpty());
    QVERIFY(!b.box->HasFocus());
}

void TestDrawnCheck::shapeOnlyWhenItChanges()
{
    Bench b;
    b.box->setBorderCurvature(10);
    // Earlier steps may already have set the shape, so the count is taken as a base. Five caption
    // changes must not add to it, and one resize must add exactly one.
    const int shaped = b.box->shapeChanges();
    QVERIFY(!b.box->mask().contains(QPoint(0, 0)));
    for (int i = 0; i < 5; ++i)
        b.box->setCaption(QStringLiteral("pass %1").arg(i));
    QCOMPARE(b.box->shapeChanges(), shaped);
    b.box->resize(120, 20);
    QCOMPARE(b.box->shapeChanges(), shaped + 1);
    b.box->setBorderWidth(0);  // no ring, the shape stays
    QVERIFY(!b.box->mask().isEmpty());
}

void TestDrawnCheck::controlTypeOnlyInTheDesigner()
{
    Bench b;
    QCOMPARE(b.box->setControlType(DrawnCheck::OptionButton), DrawnCheck::kDesignTimeOnly);
    QCOMPARE(b.box->ControlType(), int(DrawnCheck::CheckBox));
}

void TestDrawnCheck::savedProperties()
{
    Bench b;
    b.box->setBordercolor(0x00112233);
    b.box->setCaption(QStringLiteral("含稅"));
    const PropertyBag bag = b.box->WriteProperties();
    QVERIFY(bag.contains(QStringLiteral("BorderColor")));  // the key is written with a capital C
    // Properties still at their default are not written, so a control read from this bag fills in
    // the rest, such as BackColor2, by itself.
    QCOMPARE(bag.keys(), (QStringList{"BorderColor", "Caption"}));
    DrawnCheck other;
    other.ReadProperties(bag);
    QCOMPARE(other.Bordercolor(), 0x00112233u);
    QCOMPARE(other.Caption(), QStringLiteral("含稅"));
    QCOMPARE(other.BackColor2(), 0x00C0FFFFu);
}

QTEST_MAIN(TestDrawnCheck)
#include "tst_DrawnCheck.moc"
