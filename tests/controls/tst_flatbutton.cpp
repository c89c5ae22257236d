/*
 * Tests the flatbutton and slidebar widgets from outside: events and calls go in, then edge,
 * caption position, clicks and sizes are compared. Most button tests go through Bench, which puts
 * a button of known size in a shown window, sends it hand-built events and collects the reason
 * carried by each Click signal. Delivery is synchronous, so a check can stand right after the
 * event it concerns. The bar tests build their own window and derive expected pixels from twips,
 * 15 to the pixel. Slots share no state, so one can run alone.
 */
#include "controls/flatbutton.h"
#include "controls/slidebar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest>

namespace {

// The window owns the button as its child, so nothing here deletes it. The Click connection
// captures this, so a Bench must stay where it was built and not be copied or moved.
struct Bench {
    QWidget window;
    flatbutton *button;
    QList<int> clicks;

    Bench()
    {
        window.resize(300, 200);
        button = new flatbutton(&window);
        // The size matters to the mouse tests: (10, 10) lies inside 81 by 25 and (200, 100) lies
        // outside it.
        button->setGeometry(20, 20, 81, 25);
        window.show();
        QObject::connect(button, &flatbutton::Click, [this](int reason) { clicks << reason; });
    }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton which)
    {
        // Positions are in the button's own coordinates. In Qt a release reports the buttons still
        // held, so it carries NoButton there, while a press includes the button that went down.
        QMouseEvent e(type, QPointF(pos), QPointF(button->mapToGlobal(pos)), which,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which), Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    }
    void key(QEvent::Type type, int key, const QString &text, bool repeat = false)
    {
        QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(button, &e);
    }
    void enter()
    {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(button->mapToGlobal(QPoint(5, 5))));
        QApplication::sendEvent(button, &e);
    }
    void leave()
    {
        // A leave carries no position, so a plain QEvent is enough.
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
};

}  // namespace

class TestFlatButton : public QObject {
    Q_OBJECT
private slots:
    void accessKeys_data();
    void accessKeys();
    void hoverRaisesTheEdge();
    void mouseClick();
    void rightPressLooksPressedButDoesNotClick();
    void releaseAwayLeavesItFlat();
    void spaceAndEnter();
    void alwaysHighlighted();
    void designOnlyProperties();
    void disabledStaysFlat();
    void focusRectangle();
    void savedProperties();
    void aLayoutGivesItTheCaption();

    void closeBoxShrinksAndRestoreBringsBack();
    void restoreOnOpenBarRemembers();
    void restoreBeforeAnyCloseAtZeroHeight();
    void layoutFollowsWidth();
};

void TestFlatButton::accessKeys_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::newRow("&Save") << "&Save" << "S";
    QTest::newRow("Fish && Chips") << "Fish && Chips" << "";
    // The doubled ampersand is a literal one and is passed over as a pair; the single one after it
    // marks C. Reading the characters one at a time would wrongly give B.
    QTest::newRow("A&&B&C") << "A&&B&C" << "C";
    QTest::newRow("&X") << "&X" << "X";
    // A trailing ampersand has no character after it, so there is no key and nothing may be read
    // past the end.
    QTest::newRow("Save&") << "Save&" << "";
    QTest::newRow("開始查詢(&S)") << "開始查詢(&S)" << "S";
}

void TestFlatButton::accessKeys()
{
    QFETCH(QString, caption);
    QFETCH(QString, key);
    const QChar k = flatbutton::accessKeyOf(caption);
    // A null QChar turned into a QString gives one U+0000 character, not an empty string, so "no
    // key" is mapped to an empty string before comparing.
    QCOMPARE(k.isNull() ? QString() : QString(k), key);
}

void TestFlatButton::hoverRaisesTheEdge()
{
    Bench b;
    QCOMPARE(b.button->edge(), flatbutton::EdgeNone);
    b.enter();
    QCOMPARE(b.button->edge(), flatbutton::EdgeRaised);
    QVERIFY(b.button->IsHighlighted());
    b.leave();
    QCOMPARE(b.button->edge(), flatbutton::EdgeNone);
    QVERIFY(!b.button->IsHighlighted());
}

void TestFlatButton::mouseClick()
{
    Bench b;
    b.enter();
    // Taken before the press, because the caption sits one pixel right and down while the button
    // is held.
    const QPoint home = b.button->captionLabel()->pos();
    b.mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    QCOMPARE(b.button->edge(), flatbutton::EdgeSunken);
    QCOMPARE(b.button->captionLabel()->pos(), home + QPoint(1, 1));
    b.mouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton);
    QCOMPARE(b.button->captionLabel()->pos(), home);
    // After a release inside, the edge goes back to raised and not to flat, since the pointer is
    // still over the button.
    QCOMPARE(b.button->edge(), flatbutton::EdgeRaised);
    QCOMPARE(b.clicks, QList<int>{flatbutton::ClickMouse});
}

void TestFlatButton::rightPressLooksPressedButDoesNotClick()
{
    Bench b;
    // No enter is sent first, so the sunken edge comes from the press alone and not from a hover.
    b.mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton);
    QCOMPARE(b.button->edge(), flatbutton::EdgeSunken);
    b.mouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton);
    QVERIFY(b.clicks.isEmpty());
}

void TestFlatButton::releaseAwayLeavesItFlat()
{
    Bench b;
    b.mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    // The point is outside the button, which cancels the click and drops the edge to none instead
    // of raised.
    b.mouse(QEvent::MouseButtonRelease, QPoint(200, 100), Qt::LeftButton);
    QCOMPARE(b.button->edge(), flatbutton::EdgeNone);
    QVERIFY(b.clicks.isEmpty());
}

void TestFlatButton::spaceAndEnter()
{
    Bench b;
    b.key(QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    QCOMPARE(b.button->edge(), flatbutton::EdgeSunken);
    // The last argument sets the auto-repeat flag, so this arrives as a held key with no release
    // in between.
    b.key(QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), true);  // the character repeats
    b.key(QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    QCOMPARE(b.button->edge(), flatbutton::EdgeNone);
    b.key(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    b.key(QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
    b.key(QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
    // Six key events went in and three clicks are expected. The list is compared once, at the end,
    // so the test fixes the total and the reason but not which event gave which click.
    QCOMPARE(b.clicks, (QList<int>{flatbutton::ClickKey, flatbutton::ClickKey, flatbutton::ClickKey}));
}

void TestFlatButton::alwaysHighlighted()
{
    Bench b;
    PropertyBag bag;
    // The bag is the way in here, because the run-time setter refuses this property (see
    // designOnlyProperties). The hover colour is loaded too, so that a hover, if it ran, could
    // show in the caption's palette.
    bag.WriteProperty(QStringLiteral("AlwaysHighlighted"), true);
    bag.WriteProperty(QStringLiteral("HoverColor"), 0x000000FFu);
    b.button->ReadProperties(bag);
    QCOMPARE(b.button->edge(), flatbutton::EdgeRaised);
    // Read after the bag is loaded and before the first enter, so it is the colour the later
    // comparison has to find again.
    const QColor normal = b.button->captionLabel()->palette().color(QPalette::WindowText);
    b.enter();
    b.leave();
    QCOMPARE(b.button->edge(), flatbutton::EdgeRaised);
    b.mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    b.mouse(QEvent::MouseButtonRelease, QPoint(200, 100), Qt::LeftButton);
    // The same press and release away flattens an ordinary button; a highlighted one returns to
    // raised.
    QCOMPARE(b.button->edge(), flatbutton::EdgeRaised);
    b.button->resize(90, 30);
    QCOMPARE(b.button->edge(), flatbutton::EdgeRaised);
    // The caption keeps its normal colour: the hover never runs.
    QCOMPARE(b.button->captionLabel()->palette().color(QPalette::WindowText), normal);
}

void TestFlatButton::designOnlyProperties()
{
    Bench b;
    // The setter reports the refusal through its return value, and the getters below confirm that
    // the value stayed false.
    QCOMPARE(b.button->setAlwaysHighlighted(true), flatbutton::kReadOnlyAtRunTime);
    QCOMPARE(b.button->setFocusRect(true), flatbutton::kReadOnlyAtRunTime);
    QVERIFY(!b.button->AlwaysHighlighted());
    QVERIFY(!b.button->FocusRect());
    // A new back colour paints the face and raises the edge; the next leave takes it off.
    b.button->setBackColor(0x00FFFF00);
    QCOMPARE(b.button->edge(), flatbutton::EdgeRaised);
    b.enter();
    b.leave();
    QCOMPARE(b.button->edge(), flatbutton::EdgeNone);
}

// Laid out in a squeezed row beside a stretching box, the button keeps room
// for its whole caption (without a size hint it was laid out 0 px wide).
void TestFlatButton::aLayoutGivesItTheCaption()
{
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *box = new QLineEdit(&window);
    // The small minimum lets the box give way, so the row really is squeezed at 120 pixels.
    box->setMinimumWidth(10);
    row->addWidget(box, 1);
    auto *button = new flatbutton(&window);
    button->setCaption(QStringLiteral("開始查詢(&S)"));
    row->addWidget(button);
    window.resize(120, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The caption's width depends on the font in use, so it is measured here instead of written as
    // a number.
    const int caption = button->captionLabel()->sizeHint().width();
    QVERIFY2(button->width() >= caption, qPrintable(QStringLiteral("%1 px for %2").arg(button->width()).arg(caption)));
    QVERIFY(button->height() >= button->captionLabel()->sizeHint().height());
    window.resize(600, 40);
    // With room to spare the box takes the stretch and the button settles at its preferred width:
    // a caption of 60 gives 81, one of 100 gives 112. The comparison retries because the resize
    // may reach the layout later.
    QTRY_COMPARE(button->width(), std::max(81, caption + 12));
}

void TestFlatButton::disabledStaysFlat()
{
    Bench b;
    b.enter();
    b.button->setEnabled(false);
    // Disabling under the pointer flattens the edge at once, without waiting for a leave.
    QCOMPARE(b.button->edge(), flatbutton::EdgeNone);
    b.enter();
    QCOMPARE(b.button->edge(), flatbutton::EdgeNone);
    b.mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    b.mouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton);
    b.key(QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    // The programmatic click is refused as well, not just the mouse and the keyboard.
    b.button->click();
    QVERIFY(b.clicks.isEmpty());
}

void TestFlatButton::focusRectangle()
{
    Bench b;
    b.button->setFocus();
    QVERIFY(!b.button->showsFocusRect());  // FocusRect off: focus draws nothing
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("FocusRect"), true);
    b.button->ReadProperties(bag);
    // Focus events are sent by hand so the result doesn't depend on the platform activating the
    // window.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(b.button, &in);
    QVERIFY(b.button->showsFocusRect());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(b.button, &out);
    QVERIFY(!b.button->showsFocusRect());
}

void TestFlatButton::savedProperties()
{
    Bench b;
    // Only values that differ from their defaults are saved. A new button gives an empty bag
    // although Bench has set its geometry, and below the caption is the one key.
    QVERIFY(b.button->WriteProperties().isEmpty());
    b.button->setCaption(QStringLiteral("開始查詢(&S)"));
    QCOMPARE(b.button->accessKey(), QChar('S'));
    // The label holds rich text: the ampersand is gone and the key is underlined by markup.
    QCOMPARE(b.button->captionLabel()->text(), QStringLiteral("開始查詢(<u>S</u>)"));
    QCOMPARE(b.button->WriteProperties().keys(), QStringList{"Caption"});
}

void TestFlatButton::closeBoxShrinksAndRestoreBringsBack()
{
    QWidget window;
    window.resize(800, 600);
    auto *bar = new slidebar(&window);
    bar->setGeometry(10, 10, 400, 300);
    window.show();
    QVERIFY(bar->closebar->AlwaysHighlighted());
    QCOMPARE(bar->closebar->edge(), flatbutton::EdgeRaised);
    bar->closebar->click();
    // At 15 twips to the pixel, 25 / 15 is 1.67, which rounds to 2.
    QCOMPARE(bar->size(), QSize(2, 0));  // 25 by 0 twips
    bar->restore();
    QCOMPARE(bar->size(), QSize(400, 300));
}

void TestFlatButton::restoreOnOpenBarRemembers()
{
    QWidget window;
    auto *bar = new slidebar(&window);
    bar->resize(300, 200);
    bar->restore();
    // Restoring a bar that is open leaves its size alone and records it instead: 300 * 15 is 4500
    // and 200 * 15 is 3000.
    QCOMPARE(bar->size(), QSize(300, 200));
    QCOMPARE(bar->savedTwips(), QSizeF(4500, 3000));
}

void TestFlatButton::restoreBeforeAnyCloseAtZeroHeight()
{
    QWidget window;
    auto *bar = new slidebar(&window);
    // Zero height is also what a closed bar has, so restore() applies the saved size. Nothing was
    // saved yet, so the width of 300 is lost too.
    bar->resize(300, 0);
    bar->restore();
    QCOMPARE(bar->size(), QSize(0, 0));
}

void TestFlatButton::layoutFollowsWidth()
{
    QWidget window;
    window.resize(800, 600);
    auto *bar = new slidebar(&window);
    window.show();
    // Set after show(), because Qt holds back resize events from a hidden widget until it is
    // shown.
    bar->setGeometry(0, 0, 600, 300);  // 9000 twips wide
    // The integer division gives 583 and the added 1 makes 584, which is 583.67 rounded.
    QCOMPARE(bar->closebar->x(), (9000 - 245) / 15 + 1);  // 583.67 pixels, to the nearest
    QCOMPARE(bar->borderRect().width(), qRound((9000 - 20) / 15.0));
    // 195 / 15 is exactly 13, and 200 / 15 is 13.33, which rounds down to 13.
    QCOMPARE(bar->closebar->size(), QSize(13, 13));  // 195 by 200 twips
}

// Widgets need a QApplication, which this macro creates before the slots run.
QTEST_MAIN(TestFlatButton)
#include "tst_flatbutton.moc"
