/*
 * Drives a CMDButton with hand-built mouse, enter and leave events and checks the face it shows,
 * the signals it raises, its caption geometry and the properties it saves. Tests that need a live
 * button start from a fresh Bench, whose log records Click, ButtonDown, ButtonUp and MouseOver in
 * order of arrival, so one comparison covers both which signals came and their sequence. Events go
 * through sendEvent, which returns after delivery, so no waiting is needed. Presses meant to click
 * go to the caption label, because one sent to the band above it does nothing.
 */
#include "controls/CMDButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The window owns the button as its child and deletes it, so the raw pointer needs no delete. The
// connected lambdas hold this, so a Bench must stay where it was built; its QWidget member already
// forbids copying.
struct Bench {
    QWidget window;
    CMDButton *button;
    QStringList log;

    Bench()
    {
        window.resize(300, 200);
        button = new CMDButton(QStringLiteral("CMDButton1"), &window);
        button->setGeometry(20, 20, 100, 33);  // 495 twips high
        window.show();
        QObject::connect(button, &CMDButton::Click, [this] { log << "Click"; });
        QObject::connect(button, &CMDButton::ButtonDown, [this] { log << "ButtonDown"; });
        QObject::connect(button, &CMDButton::ButtonUp, [this] { log << "ButtonUp"; });
        QObject::connect(button, &CMDButton::MouseOver, [this] { log << "MouseOver"; });
    }
    void mouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton which)
    {
        // Qt reports in buttons() what is held after the event, so a release carries NoButton
        // there while a press carries the button itself.
        QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), which,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which), Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    void enter()
    {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(button->mapToGlobal(QPoint(5, 5))));
        QApplication::sendEvent(button, &e);
    }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
    QLabel *caption() const { return button->captionLabel(); }
};

}  // namespace

class TestCMDButton : public QObject {
    Q_OBJECT
private slots:
    void captionStripSitsBelowTheMiddle();
    void pressOnCaptionClicksWhereverReleased();
    void hoverFollowsThePointer();
    void leavingWhileHeldShowsUpThenReleaseClicks();
    void otherButtonsDoNothing();
    void disabledRaisesNothing();
    void fontSizeInWholePoints();
    void savedProperties();
    void facesAreResources();
};

void TestCMDButton::captionStripSitsBelowTheMiddle()
{
    QCOMPARE(CMDButton::captionTopTwips(495), 215);
    // At 15 twips to the pixel the height of 33 is 495 twips. The strip's top of 215 twips gives
    // 14.3 and lands on row 14, its 225 twips give 15 rows, so it covers rows 14 to 28.
    Bench b;
    QCOMPARE(b.caption()->geometry(), QRect(0, 14, 100, 15));  // 215 and 225 twips
    QCOMPARE(b.caption()->cursor().shape(), Qt::PointingHandCursor);
}

void TestCMDButton::pressOnCaptionClicksWhereverReleased()
{
    Bench b;
    b.mouse(b.caption(), QEvent::MouseButtonPress, QPoint(50, 7), Qt::LeftButton);
    QCOMPARE(b.button->face(), CMDButton::FaceDown);
    // Released far outside the button: it still clicks, as it always did.
    b.mouse(b.caption(), QEvent::MouseButtonRelease, QPoint(500, 300), Qt::LeftButton);
    QCOMPARE(b.log, (QStringList{"ButtonDown", "ButtonUp", "Click"}));
    QCOMPARE(b.button->face(), CMDButton::FaceUp);
    // The band above the strip is no part of the button's working area.
    b.log.clear();
    // Row 3 lies above the strip's first row, 14, so a real pointer there would hit the button and
    // not its label.
    b.mouse(b.button, QEvent::MouseButtonPress, QPoint(50, 3), Qt::LeftButton);
    b.mouse(b.button, QEvent::MouseButtonRelease, QPoint(50, 3), Qt::LeftButton);
    QVERIFY(b.log.isEmpty());
}

void TestCMDButton::hoverFollowsThePointer()
{
    Bench b;
    b.enter();
    QCOMPARE(b.button->face(), CMDButton::FaceOver);
    QVERIFY(b.button->IsOver());
    b.mouse(b.caption(), QEvent::MouseButtonPress, QPoint(50, 7), Qt::LeftButton);
    b.mouse(b.caption(), QEvent::MouseButtonRelease, QPoint(50, 7), Qt::LeftButton);
    // After a click the up face stays while the pointer is still over it.
    QCOMPARE(b.button->face(), CMDButton::FaceUp);
    QVERIFY(b.button->IsOver());
    // A second enter without a leave in between changes no face and logs nothing. It takes a leave
    // and a new enter to bring the over face back.
    b.enter();
    QCOMPARE(b.button->face(), CMDButton::FaceUp);
    b.leave();
    b.enter();
    QCOMPARE(b.button->face(), CMDButton::FaceOver);
    // The second ButtonUp belongs to the leave, not to a mouse button: leaving raises it even with
    // nothing held.
    QCOMPARE(b.log, (QStringList{"MouseOver", "ButtonDown", "ButtonUp", "Click", "ButtonUp", "MouseOver"}));
}

void TestCMDButton::leavingWhileHeldShowsUpThenReleaseClicks()
{
    Bench b;
    b.enter();
    b.mouse(b.caption(), QEvent::MouseButtonPress, QPoint(50, 7), Qt::LeftButton);
    b.leave();
    QCOMPARE(b.button->face(), CMDButton::FaceUp);
    b.mouse(b.caption(), QEvent::MouseButtonRelease, QPoint(400, 7), Qt::LeftButton);
    // One press yields two ButtonUp here: the leave raises the first while the button is still
    // held, the release raises the second, followed by Click.
    QCOMPARE(b.log, (QStringList{"MouseOver", "ButtonDown", "ButtonUp", "ButtonUp", "Click"}));
}

void TestCMDButton::otherButtonsDoNothing()
{
    Bench b;
    for (Qt::MouseButton which : {Qt::RightButton, Qt::MiddleButton}) {
        b.mouse(b.caption(), QEvent::MouseButtonPress, QPoint(50, 7), which);
        b.mouse(b.caption(), QEvent::MouseButtonRelease, QPoint(50, 7), which);
    }
    QVERIFY(b.log.isEmpty());
    QCOMPARE(b.button->face(), CMDButton::FaceUp);
}

void TestCMDButton::disabledRaisesNothing()
{
    Bench b;
    b.enter();
    b.button->setEnabled(false);
    b.log.clear();
    b.leave();
    b.enter();
    b.mouse(b.caption(), QEvent::MouseButtonPress, QPoint(50, 7), Qt::LeftButton);
    b.mouse(b.caption(), QEvent::MouseButtonRelease, QPoint(50, 7), Qt::LeftButton);
    QVERIFY(b.log.isEmpty());
    QCOMPARE(b.button->face(), CMDButton::FaceOver);  // as it was
    QVERIFY(!b.caption()->isEnabled());               // drawn greyed
}

void TestCMDButton::fontSizeInWholePoints()
{
    Bench b;
    b.button->setFontSize(10.5);
    // 10.5 is the telling case, as rounding halves up would give 11; 11.5 comes out as 12 under
    // either rule.
    QCOMPARE(b.button->FontSize(), 10);  // halves to even
    b.button->setFontSize(11.5);
    QCOMPARE(b.button->FontSize(), 12);
}

void TestCMDButton::savedProperties()
{
    Bench b;
    QSignalSpy marks(b.button, &CMDButton::PropertyChanged);
    PropertyBag fresh = b.button->WriteProperties();
    QVERIFY(fresh.isEmpty());  // every value at its default
    b.button->setCaption(QStringLiteral("登入"));
    b.button->setFontName(QStringLiteral("新細明體"));
    b.button->setFontSize(11);
    b.button->setBold(true);
    b.button->setForeColor(0x000000FF);
    b.button->setEnabled(false);
    QCOMPARE(marks.count(), 5);  // Enabled reports nothing
    const PropertyBag saved = b.button->WriteProperties();
    // The order is the one WriteProperties uses, not that of the setters: Bold was set after
    // FontSize but comes second.
    QCOMPARE(saved.keys(), (QStringList{"Caption", "Bold", "FontName", "FontSize", "ForeColor", "Enabled"}));

    CMDButton other(QStringLiteral("CMDButton2"));
    other.ReadProperties(saved);
    QCOMPARE(other.Caption(), QStringLiteral("登入"));
    QCOMPARE(other.FontSize(), 11);
    QVERIFY(other.Bold());
    QCOMPARE(other.ForeColor(), 0x000000FFu);
    QVERIFY(!other.isEnabled());
    CMDButton plain(QStringLiteral("CMDButton3"));
    // An empty bag puts the defaults in place, and the default caption is the name given to the
    // constructor.
    plain.ReadProperties(PropertyBag());
    QCOMPARE(plain.Caption(), QStringLiteral("CMDButton3"));
    QCOMPARE(plain.FontName(), QStringLiteral("Tahoma"));
    QCOMPARE(plain.FontSize(), 8);
}

void TestCMDButton::facesAreResources()
{
    QCOMPARE(CMDButton::facePicture(CMDButton::FaceUp).size(), QSize(100, 24));
    QCOMPARE(CMDButton::facePicture(CMDButton::FaceOver).size(), QSize(100, 24));
    QCOMPARE(CMDButton::facePicture(CMDButton::FaceDown).size(), QSize(127, 22));
    const QImage up = CMDButton::facePicture(CMDButton::FaceUp).toImage();
    QCOMPARE(up.pixel(50, 2), qRgb(119, 99, 205));   // the violet band
    QCOMPARE(up.pixel(50, 12), qRgb(255, 230, 210)); // the peach face
}

QTEST_MAIN(TestCMDButton)
#include "tst_CMDButton.moc"
