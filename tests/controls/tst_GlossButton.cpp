/*
 * Feeds a GlossButton short lists of named steps such as hover, press or focusIn and checks which
 * face it draws, which signals it raises and the colour of single pixels, then its layout,
 * blending, colour scheme and rounded shape. Bench::act() turns a step name into an event or a
 * setter call on the button or its host, and drawnState(), image() and signalLog show the outcome.
 * Many tests are data driven: a row holds the input and the expected result. The geometry helpers
 * are static functions of GlossButton, so they can also be tested with plain numbers and no
 * window.
 */
#include "controls/GlossButton.h"
#include "controls/OleColor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

namespace {

// Unlike any colour expected from the button itself in these tests, so a pixel of this colour
// means that the host shows through.
const QColor kHostColour(10, 20, 30);

// A shown host with one button, the host painted in a colour of its own.
struct Bench {
    QWidget host;
    GlossButton *button;
    QStringList signalLog;

    // The positions in standardFacePixels_data are written for this default size, with columns 0
    // to 74 and rows 0 to 24, so changing it breaks them.
    explicit Bench(QSize size = QSize(75, 25))
    {
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, kHostColour);
        host.setPalette(pal);
        host.resize(200, 100);
        button = new GlossButton(QStringLiteral("OK"), &host);
        button->setGeometry(QRect(QPoint(10, 10), size));
        host.show();
        QObject::connect(button, &GlossButton::Click, [this] { signalLog << "Click"; });
        QObject::connect(button, &GlossButton::DblClick, [this] { signalLog << "DblClick"; });
        QObject::connect(button, &GlossButton::MouseEnter, [this] { signalLog << "MouseEnter"; });
        QObject::connect(button, &GlossButton::MouseLeave, [this] { signalLog << "MouseLeave"; });
        QObject::connect(button, &GlossButton::MouseDown, [this](int b, int, qreal, qreal) {
            signalLog << QStringLiteral("MouseDown(%1)").arg(b);
        });
        QObject::connect(button, &GlossButton::MouseUp, [this](int b, int, qreal, qreal) {
            signalLog << QStringLiteral("MouseUp(%1)").arg(b);
        });
    }

    // The argument which is the button that caused the event, held is what is down after it. A
    // drag is a move with NoButton for the first and LeftButton for the second, which is how
    // dragBack differs from hover.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton which, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(button->mapToGlobal(pos)), which, held,
                      Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    }
    void key(QEvent::Type type, int k)
    {
        QKeyEvent e(type, k, Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    }
    void focus(QEvent::Type type)
    {
        QFocusEvent e(type, Qt::OtherFocusReason);
        QApplication::sendEvent(button, &e);
    }

    // Steps run at once and add up, so their order in a list matters. A misspelt name ends in
    // QFAIL, which returns from act() alone: the test is marked as failed but the caller goes on.
    void act(const QString &step)
    {
        // Column 20 is well inside the button, while the 120 of dragOff and releaseOutside is past
        // the right edge for widths up to 120.
        const QPoint inside(20, 10);
        if (step == "hover")
            mouse(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
        else if (step == "hoverEdge")
            mouse(QEvent::MouseMove, QPoint(0, 10), Qt::NoButton, Qt::NoButton);
        else if (step == "leave") {
            QEvent e(QEvent::Leave);
            QApplication::sendEvent(button, &e);
        } else if (step == "press")
            mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        else if (step == "release")
            mouse(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
        else if (step == "dragOff")
            mouse(QEvent::MouseMove, QPoint(120, 10), Qt::NoButton, Qt::LeftButton);
        else if (step == "dragBack")
            mouse(QEvent::MouseMove, inside, Qt::NoButton, Qt::LeftButton);
        else if (step == "releaseOutside")
            mouse(QEvent::MouseButtonRelease, QPoint(120, 10), Qt::LeftButton, Qt::NoButton);
        else if (step == "pressRight")
            mouse(QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
        else if (step == "releaseRight")
            mouse(QEvent::MouseButtonRelease, inside, Qt::RightButton, Qt::NoButton);
        else if (step == "dblclick")
            mouse(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
        else if (step == "focusIn")
            focus(QEvent::FocusIn);
        else if (step == "focusOut")
            focus(QEvent::FocusOut);
        else if (step == "enterDown")
            key(QEvent::KeyPress, Qt::Key_Return);
        else if (step == "enterUp")
            key(QEvent::KeyRelease, Qt::Key_Return);
        else if (step == "spaceDown")
            key(QEvent::KeyPress, Qt::Key_Space);
        else if (step == "spaceUp")
            key(QEvent::KeyRelease, Qt::Key_Space);
        else if (step == "disable")
            button->setEnabled(false);
        else if (step == "disableHost")
            host.setEnabled(false);
        else if (step == "check")
            button->setChecked(true);
        else
            QFAIL(qPrintable("unknown step " + step));
    }

    QColor pixel(int x, int y) const { return button->image().pixelColor(x, y); }
};

}  // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the rows for the one it is
// named after, which then runs once per row.
class TestGlossButton : public QObject {
    Q_OBJECT

private slots:
    // A row gives the steps, the face left at the end and the complete log, so a signal too many
    // fails as surely as a missing one.
    void stateTransitions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("signalLog");
        using S = GlossButton;
        QTest::newRow("hover lights up") << QStringList{"hover"} << int(S::StateHover) << QStringList{"MouseEnter"};
        QTest::newRow("leave puts it back") << QStringList{"hover", "leave"} << int(S::StateUp)
                                            << QStringList{"MouseEnter", "MouseLeave"};
        // Column 0 does not count as entering, and the leave that follows raises no MouseLeave, so
        // the two signals stay paired.
        QTest::newRow("edge column does not light") << QStringList{"hoverEdge", "leave"} << int(S::StateUp)
                                                    << QStringList{};
        QTest::newRow("pressed") << QStringList{"hover", "press"} << int(S::StateDown)
                                 << QStringList{"MouseEnter", "MouseDown(1)"};
        QTest::newRow("released inside clicks")
            << QStringList{"hover", "press", "release"} << int(S::StateHover)
            << QStringList{"MouseEnter", "MouseDown(1)", "MouseUp(1)", "Click"};
        // Dragging off changes the face to up but raises no signal; MouseLeave waits for the real
        // leave event, as the next row shows.
        QTest::newRow("dragged off looks released") << QStringList{"hover", "press", "dragOff"} << int(S::StateUp)
                                                    << QStringList{"MouseEnter", "MouseDown(1)"};
        // It ends on the focus face though no focusIn was sent: the press itself counts as taking
        // the focus.
        QTest::newRow("released outside does not click")
            << QStringList{"hover", "press", "dragOff", "releaseOutside", "leave"} << int(S::StateFocus)
            << QStringList{"MouseEnter", "MouseDown(1)", "MouseUp(1)", "MouseLeave"};
        // Coming back with the button held does not light the face again, so this ends on the
        // focus face where a plain release inside ends on hover. Click is still raised, because
        // the place of the release decides.
        QTest::newRow("dragged back stays unlit, release clicks")
            << QStringList{"hover", "press", "dragOff", "dragBack", "release"} << int(S::StateFocus)
            << QStringList{"MouseEnter", "MouseDown(1)", "MouseUp(1)", "Click"};
        QTest::newRow("right button does not click") << QStringList{"pressRight", "releaseRight"} << int(S::StateFocus)
                                                     << QStringList{"MouseDown(2)", "MouseUp(2)"};
        QTest::newRow("focus in") << QStringList{"focusIn"} << int(S::StateFocus) << QStringList{};
        QTest::newRow("focus out") << QStringList{"focusIn", "focusOut"} << int(S::StateUp) << QStringList{};
        QTest::newRow("focus under the pointer keeps the hover face")
            << QStringList{"hover", "focusIn"} << int(S::StateHover) << QStringList{"MouseEnter"};
        QTest::newRow("leave with the focus shows the focus face")
            << QStringList{"hover", "focusIn", "leave"} << int(S::StateFocus) << QStringList{"MouseEnter", "MouseLeave"};
        QTest::newRow("Enter presses") << QStringList{"focusIn", "enterDown"} << int(S::StateDown)
                                       << QStringList{"MouseDown(1)"};
        QTest::newRow("Enter released clicks") << QStringList{"focusIn", "enterDown", "enterUp"} << int(S::StateFocus)
                                               << QStringList{"MouseDown(1)", "MouseUp(1)", "Click"};
        // A release counts only after a press on this button. Enter may go down in another window
        // that then closes, leaving just the release to arrive here.
        QTest::newRow("Enter pressed elsewhere does not click")
            << QStringList{"focusIn", "enterUp"} << int(S::StateFocus) << QStringList{};
        // Qt's own push buttons click on Space; this one does not react to it.
        QTest::newRow("Space does nothing") << QStringList{"focusIn", "spaceDown", "spaceUp"} << int(S::StateFocus)
                                            << QStringList{};
        // The second press of a double click arrives as DblClick in place of MouseDown, and its
        // release gives MouseUp without a second Click.
        QTest::newRow("double click")
            << QStringList{"press", "release", "dblclick", "release"} << int(S::StateFocus)
            << QStringList{"MouseDown(1)", "MouseUp(1)", "Click", "DblClick", "MouseUp(1)"};
        // The button's own disabled state leaves hover working, MouseEnter included, and mutes
        // mouse buttons and keys. The row with disableHost differs: when the host is disabled,
        // hover is muted too.
        QTest::newRow("disabled still lights up but raises no input events")
            << QStringList{"disable", "hover", "press", "release", "enterDown", "enterUp"} << int(S::StateHover)
            << QStringList{"MouseEnter"};
        QTest::newRow("disabled leave") << QStringList{"disable", "hover", "leave"} << int(S::StateUp)
                                        << QStringList{"MouseEnter", "MouseLeave"};
        QTest::newRow("disabled takes the focus without the focus face")
            << QStringList{"disable", "focusIn"} << int(S::StateUp) << QStringList{};
        QTest::newRow("a disabled window does not light up")
            << QStringList{"disableHost", "hover", "leave"} << int(S::StateUp) << QStringList{};
        // Checked overrides the face, not the signals: the log is that of an ordinary click
        // followed by a leave.
        QTest::newRow("checked pins the look")
            << QStringList{"check", "hover", "press", "release", "leave", "focusIn"} << int(S::StateChecked)
            << QStringList{"MouseEnter", "MouseDown(1)", "MouseUp(1)", "Click", "MouseLeave"};
    }
    void stateTransitions()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, state);
        QFETCH(QStringList, signalLog);
        Bench b;
        for (const QString &step : steps)
            b.act(step);
        QCOMPARE(int(b.button->drawnState()), state);
        QCOMPARE(b.signalLog, signalLog);
    }

    void standardFacePixels_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        const QStringList rest;
        QTest::newRow("corner shows the host") << rest << QPoint(0, 0) << kHostColour;
        QTest::newRow("top edge") << rest << QPoint(10, 0) << QColor(0, 60, 116);
        QTest::newRow("corner diagonal") << rest << QPoint(1, 1) << QColor(37, 87, 131);
        QTest::newRow("corner dot") << rest << QPoint(1, 0) << QColor(122, 149, 168);
        QTest::newRow("body top") << rest << QPoint(5, 1) << QColor(254, 254, 254);
        QTest::newRow("body middle") << rest << QPoint(10, 10) << QColor(246, 245, 243);
        QTest::newRow("bottom band") << rest << QPoint(10, 23) << QColor(214, 208, 197);
        QTest::newRow("focus row 1") << QStringList{"focusIn"} << QPoint(10, 1) << QColor(206, 231, 255);
        QTest::newRow("focus row 2") << QStringList{"focusIn"} << QPoint(10, 2) << QColor(188, 212, 246);
        // 238.5 rounds to the even 238.
        QTest::newRow("focus side strip") << QStringList{"focusIn"} << QPoint(2, 10) << QColor(167, 196, 238);
        QTest::newRow("focus right strip") << QStringList{"focusIn"} << QPoint(72, 10) << QColor(167, 196, 238);
        QTest::newRow("focus leaves the body") << QStringList{"focusIn"} << QPoint(10, 10) << QColor(246, 245, 243);
        QTest::newRow("focus row 22") << QStringList{"focusIn"} << QPoint(10, 22) << QColor(137, 173, 228);
        QTest::newRow("focus row 23") << QStringList{"focusIn"} << QPoint(10, 23) << QColor(105, 130, 238);
        QTest::newRow("hover row 1") << QStringList{"hover"} << QPoint(10, 1) << QColor(255, 240, 202);
        QTest::newRow("hover row 23") << QStringList{"hover"} << QPoint(10, 23) << QColor(229, 151, 0);
        QTest::newRow("pressed body starts at row 1") << QStringList{"press"} << QPoint(10, 1) << QColor(209, 204, 193);
        QTest::newRow("pressed corner") << QStringList{"press"} << QPoint(0, 0) << kHostColour;
    }
    void standardFacePixels()
    {
        QFETCH(QStringList, steps);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        Bench b;
        for (const QString &step : steps)
            b.act(step);
        QCOMPARE(b.pixel(at.x(), at.y()), colour);
    }

    void flatFaceAtRestShowsOnlyTheHost()
    {
        Bench b;
        b.button->setCaption(QString());
        b.button->setStyle(1);
        for (const QPoint &p : {QPoint(0, 0), QPoint(10, 0), QPoint(37, 12), QPoint(74, 24)})
            QCOMPARE(b.pixel(p.x(), p.y()), kHostColour);
        b.act("focusIn");
        // Focus draws nothing in this style; the hover step then brings out the edge, though the
        // focus is still there.
        QCOMPARE(b.pixel(10, 0), kHostColour);
        b.act("hover");
        QCOMPARE(b.pixel(10, 0), QColor(206, 206, 195));
    }

    void layoutOfCaptionAndPicture_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("state");
        QTest::addColumn<QPoint>("picturePos");
        QTest::addColumn<QPoint>("captionPos");
        // A 77 x 45 button, a caption 30 x 15.
        const int up = GlossButton::StateUp;
        // Centring 32 in 77 gives 22.5, which this row takes as 23 and the next as 22. Picture and
        // caption need 47 rows of the 45 there are, so they overlap: the picture fills rows 0 to
        // 31 and the caption starts at 31.
        QTest::newRow("0 picture above") << 0 << QSize(32, 32) << 0 << up << QPoint(23, 0) << QPoint(23, 31);
        QTest::newRow("1 caption above") << 1 << QSize(32, 32) << 0 << up << QPoint(22, 15) << QPoint(23, 1);
        // The caption is centred in the whole button, (77 - 30) / 2 = 23 and (45 - 15) / 2 = 15,
        // and not in the space beside the picture, so a 32 wide picture at 8 overlaps it. On the
        // right the margin is the same 8: 37 + 32 + 8 = 77.
        QTest::newRow("2 picture left") << 2 << QSize(32, 32) << 0 << up << QPoint(8, 7) << QPoint(23, 15);
        QTest::newRow("3 picture right") << 3 << QSize(32, 32) << 0 << up << QPoint(37, 7) << QPoint(23, 15);
        // A corner radius of 13 takes the place of the margin of 8, keeping the picture further
        // from the rounded side.
        QTest::newRow("2 with a corner radius") << 2 << QSize(32, 32) << 13 << up << QPoint(13, 7) << QPoint(23, 15);
        QTest::newRow("2 without picture keeps caption centred") << 2 << QSize(0, 0) << 0 << up << QPoint(8, 23)
                                                                << QPoint(23, 15);
        // An alignment that has no placement of its own, 7 here, leaves both at the origin.
        QTest::newRow("other alignment") << 7 << QSize(32, 32) << 0 << up << QPoint(0, 0) << QPoint(0, 0);
        // Down shifts picture and caption by one pixel each way, so (8, 7) becomes (9, 8).
        QTest::newRow("pressed moves both") << 2 << QSize(32, 32) << 0 << int(GlossButton::StateDown)
                                           << QPoint(9, 8) << QPoint(24, 16);
    }
    void layoutOfCaptionAndPicture()
    {
        QFETCH(int, alignment);
        QFETCH(QSize, picture);
        QFETCH(int, radius);
        QFETCH(int, state);
        QFETCH(QPoint, picturePos);
        QFETCH(QPoint, captionPos);
        const GlossButton::Layout l = GlossButton::layoutIconCaption(
            QSize(77, 45), picture, QSize(30, 15), alignment, radius, GlossButton::ButtonState(state));
        QCOMPARE(l.picture, picturePos);
        QCOMPARE(l.caption, captionPos);
    }

    void pictureIsDrawnWhereTheLayoutSays()
    {
        Bench b(QSize(77, 45));
        b.button->setCaption(QString());
        QPixmap red(32, 32);
        red.fill(Qt::red);
        b.button->setPicture(red);
        b.button->setPictureAlignment(2);
        QCOMPARE(b.pixel(8, 7), QColor(Qt::red));
        // The 32 by 32 picture at (8, 7) ends at (39, 38); with the two points just outside it
        // this fixes the place exactly. Pressing moves it by one, so (8, 7) is free and (40, 39)
        // is red.
        QCOMPARE(b.pixel(39, 38), QColor(Qt::red));
        QVERIFY(b.pixel(7, 7) != QColor(Qt::red));
        QVERIFY(b.pixel(8, 6) != QColor(Qt::red));
        b.act("press");
        QVERIFY(b.pixel(8, 7) != QColor(Qt::red));
        QCOMPARE(b.pixel(40, 39), QColor(Qt::red));
    }

    void captionFollowsTheStateColours()
    {
        Bench b(QSize(120, 40));
        // Full blocks give solid areas, where thin letters could leave only blended edge pixels
        // and no exact match for count().
        b.button->setCaption(QStringLiteral("██"));
        b.button->setForeColor(QColor(0, 0, 255));
        b.button->setCaptionHighLite(true);
        b.button->setCaptionHighLiteColor(QColor(0, 255, 0));
        auto count = [&](const QColor &c) {
            int n = 0;
            const QImage &img = b.button->image();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixelColor(x, y) == c;
            return n;
        };
        QVERIFY(count(QColor(0, 0, 255)) > 0);
        b.act("hover");
        QCOMPARE(count(QColor(0, 0, 255)), 0);
        QVERIFY(count(QColor(0, 255, 0)) > 0);
    }

    void blendColors_data()
    {
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("clamped");
        QTest::newRow("half") << 50 << QColor(127, 127, 127) << 50;
        QTest::newRow("none") << 0 << QColor(0, 0, 0) << 0;
        QTest::newRow("above 100") << 150 << QColor(255, 255, 255) << 100;
        QTest::newRow("below 0") << -5 << QColor(0, 0, 0) << 0;
    }
    void blendColors()
    {
        QFETCH(int, percentage);
        QFETCH(QColor, colour);
        QFETCH(int, clamped);
        // BlendColors takes the percentage by reference and writes the clamped value back, 150
        // becoming 100, so the variable is compared after the call and must not be const.
        QCOMPARE(GlossButton::BlendColors(Qt::black, Qt::white, percentage), colour);
        QCOMPARE(percentage, clamped);
    }

    void colourSchemeAndColours()
    {
        GlossButton b;
        b.setColorScheme(3);
        QCOMPARE(b.ColorScheme(), 3);
        QCOMPARE(b.ColorButtonUp(), oleColor(0x800000));
        QCOMPARE(b.ColorButtonHover(), oleColor(0xA00000));
        QCOMPARE(b.ColorButtonDown(), oleColor(0xF00000));
        QCOMPARE(b.ColorBright(), oleColor(0xFF0000));

        // Setting one colour by hand drops ColorScheme to 0, while the other three keep the values
        // scheme 2 gave them.
        b.setColorScheme(2);
        b.setColorButtonHover(Qt::red);
        QCOMPARE(b.ColorScheme(), 0);
        QCOMPARE(b.ColorButtonUp(), oleColor(0xD09060));
        QCOMPARE(b.ColorButtonDown(), oleColor(0xA98050));
        QCOMPARE(b.ColorBright(), oleColor(0xFFFAFA));

        b.setBorderBrightness(250);
        QCOMPARE(b.BorderBrightness(), 100);
        b.setBorderBrightness(-300);
        QCOMPARE(b.BorderBrightness(), -100);
        QCOMPARE(b.Caption(), QStringLiteral("GlossButton"));
    }

    void sameStyleOrAlignmentDoesNotRedraw()
    {
        Bench b;
        b.act("hover");
        // A redraw from a setter puts the face back to up although the pointer has not left, so a
        // hover face that survives shows that setting the same value did nothing. Alignment 1 is a
        // real change and brings the reset.
        b.button->setStyle(0);
        b.button->setPictureAlignment(0);
        QCOMPARE(b.button->drawnState(), GlossButton::StateHover);
        b.button->setPictureAlignment(1);
        QCOMPARE(b.button->drawnState(), GlossButton::StateUp);
    }

    void cornerRadiusByStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("radius");
        // Half of the shorter side, 25, is 12.5: styles 2 and 4 give 13, style 3 gives 12. With 10
        // by 40 the width is the shorter side, so the radius is 5.
        QTest::newRow("2") << 2 << QSize(75, 25) << 13;
        QTest::newRow("4") << 4 << QSize(75, 25) << 13;
        QTest::newRow("3") << 3 << QSize(75, 25) << 12;
        QTest::newRow("6") << 6 << QSize(75, 25) << 8;
        QTest::newRow("7") << 7 << QSize(75, 25) << 7;
        QTest::newRow("2 narrow") << 2 << QSize(10, 40) << 5;
        QTest::newRow("0") << 0 << QSize(75, 25) << 0;
    }
    void cornerRadiusByStyle()
    {
        QFETCH(int, style);
        QFETCH(QSize, size);
        QFETCH(int, radius);
        QCOMPARE(GlossButton::styleCornerRadius(style, size), radius);
    }

    void roundedShape()
    {
        QVERIFY(!GlossButton::InCornerCircle(0, 0, 5));
        QVERIFY(GlossButton::InCornerCircle(0, 1, 5));

        const QRegion shape = GlossButton::CreateRoundedRegion(0, 0, 20, 12, 7);
        // The region leaves out column 0 and row 0 but reaches the last column, 19, and the last
        // row, 11. Row 1 is cut evenly about column 10, from 5 to 15.
        QCOMPARE(shape.boundingRect(), QRect(QPoint(1, 1), QPoint(19, 11)));
        for (int x = 0; x < 20; ++x)
            QCOMPARE(shape.contains(QPoint(x, 1)), x >= 5 && x <= 15);
        for (int y = 0; y < 12; ++y)
            QVERIFY(!shape.contains(QPoint(0, y)));
        QVERIFY(shape.contains(QPoint(10, 11)));  // last row, straight part
    }

    void roundedStyleShapesTheWindow()
    {
        Bench b;
        b.button->setStyle(2);
        QCOMPARE(b.button->CornerRadius(), 13);
        QCOMPARE(b.button->mask(), GlossButton::CreateRoundedRegion(0, 0, 75, 25, 13));
        QVERIFY(!b.button->mask().contains(QPoint(1, 1)));
        QVERIFY(b.button->mask().contains(QPoint(37, 12)));
        QVERIFY(QTest::qWaitForWindowExposed(&b.host));
        QCoreApplication::processEvents();  // paints keep the shape
        QCOMPARE(b.button->mask(), GlossButton::CreateRoundedRegion(0, 0, 75, 25, 13));

        // Back to the standard face: the whole rectangle again, the radius stays.
        b.button->setStyle(0);
        QVERIFY(b.button->mask().isEmpty());
        QCOMPARE(b.button->CornerRadius(), 13);
        // The picture starts at 13 instead of the usual 8, so a button switched back from a
        // rounded style also keeps the wider margin.
        QCOMPARE(GlossButton::layoutIconCaption(QSize(77, 45), QSize(32, 32), QSize(), 2,
                                                b.button->CornerRadius(), GlossButton::StateUp)
                     .picture.x(),
                 13);
    }

    void glossBorderRing_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<QColor>("ring");
        const QColor up(0x50, 0x99, 0xE9);
        QTest::newRow("face colour") << true << 0 << up;
        // Negative brightness takes that share off each channel, with whole number division: 80 -
        // 32 = 48, 153 - 61 = 92, 233 - 93 = 140.
        QTest::newRow("towards black") << true << -40 << QColor(80 - 80 * 40 / 100, 153 - 153 * 40 / 100, 233 - 233 * 40 / 100);
        QTest::newRow("white") << true << 100 << QColor(Qt::white);
        QTest::newRow("disabled") << false << 0 << QColor(192, 192, 176);
    }
    void glossBorderRing()
    {
        QFETCH(bool, enabled);
        QFETCH(int, brightness);
        QFETCH(QColor, ring);
        Bench b;
        b.button->setStyle(4);
        b.button->setBorderBrightness(brightness);
        b.button->setEnabled(enabled);
        // Row 1 lies between the window shape and the inner shape.
        QCOMPARE(b.pixel(37, 1), ring);
    }

    void disabledGlossFaceIgnoresTheState()
    {
        Bench b;
        b.button->setCaption(QString());
        b.button->setStyle(4);
        b.button->setEnabled(false);
        // QImage shares its data until one side is written, so this copy keeps the old picture
        // when the button draws again.
        const QImage atRest = b.button->image();
        b.act("hover");
        QCOMPARE(b.button->drawnState(), GlossButton::StateHover);
        QCOMPARE(b.button->image(), atRest);
        const QColor middle = b.pixel(37, 20);
        QCOMPARE(middle.red(), middle.green());  // on the way from RGB(192, 192, 176) to white
        QVERIFY(middle.red() >= 192 && middle.blue() >= 176);
    }

    void pillFaceOnChartButtons()
    {
        Bench b;
        b.button->setCaption(QString());
        b.button->setStyle(6);
        QCOMPARE(b.button->CornerRadius(), 8);
        // The middle row blends nothing of ColorBright in; the edge ring is half black.
        QCOMPARE(b.pixel(37, 12), QColor(0x50, 0x99, 0xE9));
        // The channels are halved with the fraction dropped: 80 to 40, 153 to 76 and 233 to 116.
        QCOMPARE(b.pixel(37, 1), QColor(0x50 / 2, 0x99 / 2, 0xE9 / 2));
    }
};

QTEST_MAIN(TestGlossButton)
#include "tst_GlossButton.moc"
