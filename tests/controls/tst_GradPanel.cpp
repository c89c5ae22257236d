/*
 * Checks the gradient fill functions and the panel that paints with them through what a caller can
 * observe: returned images, geometry, masks, grabbed pixels and signals. The fill tests call
 * FillGradient or planGradient directly and compare single pixels with colours worked out by hand
 * or by rampEntry. Tests that need a container build a Bench, whose helpers send mouse events
 * straight to the panel and grab what it paints; a few use a bare GradPanel that is not shown. No
 * test leaves state for another, since each builds its objects anew.
 */
#include "controls/GradPanel.h"
#include "controls/GradientFill.h"
#include "controls/OleColor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <cmath>

namespace {

// A grabbed pixel of this colour is taken to come from the container, so it must stay different
// from the panel's border and body colours.
const QColor kHostColour(10, 20, 30);

// The panel is a child of host and is deleted with it. The lambdas capture this, which relies on a
// Bench staying where it was built; holding the QWidget by value keeps it from being copied.
struct Bench {
    QWidget host;
    GradPanel *panel;
    QStringList signalLog;

    Bench()
    {
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, kHostColour);
        host.setPalette(pal);
        host.setAutoFillBackground(true);
        host.resize(400, 300);
        panel = new GradPanel(&host);
        // Panel columns run from 0 to 199 and rows from 0 to 149. In a grab of the host the same
        // point lies 20 further along both axes.
        panel->setGeometry(20, 20, 200, 150);
        host.show();
        QObject::connect(panel, &GradPanel::DblClick, [this] { signalLog << "DblClick"; });
        QObject::connect(panel, &GradPanel::Click, [this] { signalLog << "Click"; });
    }

    // The argument which is the button that changed and held is what is down after the event, so a
    // release passes NoButton as held and a move passes NoButton as which. sendEvent delivers
    // before it returns and takes no ownership, so the event can live on the stack and results can
    // be checked at once.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton which, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(panel->mapToGlobal(pos)), which, held, Qt::NoModifier);
        QApplication::sendEvent(panel, &e);
    }
    // Qt reports the second press of a double click as MouseButtonDblClick in place of a press,
    // hence press, release, double click, release.
    void doubleClick(Qt::MouseButton which, int y)
    {
        const QPoint at(50, y);
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, which, which);
        mouse(QEvent::MouseButtonRelease, at, which, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, at, which, which);
        mouse(QEvent::MouseButtonRelease, at, which, Qt::NoButton);
    }
    // grab() renders at the moment of the call, so changed settings show without running the event
    // loop.
    QImage image() const { return panel->grab().toImage(); }
};

// The ramp of n entries from a to b, as the fill computes it.
QColor rampEntry(const QColor &a, const QColor &b, int j, int n)
{
    // Multiplying before the integer division keeps the small steps: from 10 to 110 with j = 2 and
    // n = 5 this gives 10 + 100 * 2 / 4 = 60. n must be at least 2, because n - 1 is the divisor.
    auto ch = [&](int x, int y) { return x + (y - x) * j / (n - 1); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}

}  // namespace

// Qt Test calls a slot ending in _data first to build the rows, then runs the slot of the same
// name once per row. QFETCH looks columns up by name and type, so both slots must agree on them.
class TestGradPanel : public QObject {
    Q_OBJECT

private slots:
    // Angle 90 runs from the first colour at the bottom to the second at the top, 0 from left to
    // right, 180 from right to left and 270 from top to bottom. Most sizes are oblong, so a mix-up
    // of width and height changes the colours found.
    void fillDirections_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("angle");
        QTest::addColumn<bool>("middleOut");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        const QColor A(10, 20, 30), B(110, 220, 130), mid(60, 120, 80);
        QTest::newRow("90 bottom row A") << QSize(10, 5) << 90.f << false << QPoint(3, 4) << A;
        QTest::newRow("90 top row B") << QSize(10, 5) << 90.f << false << QPoint(3, 0) << B;
        QTest::newRow("90 one ramp step per row") << QSize(10, 5) << 90.f << false << QPoint(3, 2) << mid;
        QTest::newRow("0 left column A") << QSize(5, 10) << 0.f << false << QPoint(0, 3) << A;
        QTest::newRow("0 right column B") << QSize(5, 10) << 0.f << false << QPoint(4, 3) << B;
        QTest::newRow("180 right column A") << QSize(5, 10) << 180.f << false << QPoint(4, 3) << A;
        QTest::newRow("180 left column B") << QSize(5, 10) << 180.f << false << QPoint(0, 3) << B;
        QTest::newRow("270 top row A") << QSize(10, 5) << 270.f << false << QPoint(3, 0) << A;
        QTest::newRow("360 as 0") << QSize(5, 10) << 360.f << false << QPoint(0, 3) << A;
        // Middle-out swaps the starting side here: plain 180 has A on the right, while this list
        // begins with A on the left and comes back to within one step of it, red 10 + 100 * 1 / 4
        // = 35, on the right.
        QTest::newRow("180 middle-out left A") << QSize(5, 10) << 180.f << true << QPoint(0, 3) << A;
        // The list ends on the ramp's second entry, the step next to A.
        QTest::newRow("180 middle-out right next to A") << QSize(5, 10) << 180.f << true << QPoint(4, 3)
                                                        << QColor(35, 70, 55);
        // One row leaves no ramp to step along, since n - 1 would be 0. Each channel is the sum of
        // both halves instead, for red 10 / 2 + 110 / 2 = 60.
        QTest::newRow("one pixel high: the average") << QSize(10, 1) << 90.f << false << QPoint(3, 0)
                                                     << QColor(5 + 55, 10 + 110, 15 + 65);
        QTest::newRow("45 near corner A") << QSize(40, 40) << 45.f << false << QPoint(0, 39) << A;
    }
    void fillDirections()
    {
        QFETCH(QSize, size);
        QFETCH(float, angle);
        QFETCH(bool, middleOut);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        // These are the same two colours as A and B in the data slot; changing one place means
        // changing the other.
        const QImage img = FillGradient(size.width(), size.height(), QColor(10, 20, 30),
                                        QColor(110, 220, 130), angle, middleOut);
        QCOMPARE(img.size(), size);
        QCOMPARE(img.pixelColor(at), colour);
    }

    // Even entries are laid going inward from the bottom and odd ones come back out toward the
    // top, so both outer edges lie near the first colour and the second colour sits in the middle.
    // With 6 rows the last entry, 5, is odd and follows 4 directly.
    void middleOutOrder_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("entriesFromBottom");
        QTest::newRow("5 high") << 5 << QList<int>{0, 2, 4, 3, 1};
        QTest::newRow("6 high") << 6 << QList<int>{0, 2, 4, 5, 3, 1};
    }
    void middleOutOrder()
    {
        QFETCH(int, height);
        QFETCH(QList<int>, entriesFromBottom);
        const QColor a(0, 0, 0), b(200, 100, 250);
        const QImage img = FillGradient(3, height, a, b, 90, true);
        // The list counts from the bottom and image rows from the top, hence height - 1 - r: with
        // 5 rows, r = 0 reads image row 4.
        for (int r = 0; r < height; ++r)
            QCOMPARE(img.pixelColor(1, height - 1 - r), rampEntry(a, b, entriesFromBottom[r], height));
    }

    // A zero or negative side gives a null image rather than an error, so callers can test
    // isNull().
    void emptyFillDrawsNothing()
    {
        QVERIFY(FillGradient(0, 10, Qt::red, Qt::blue, 90, false).isNull());
        QVERIFY(FillGradient(10, -3, Qt::red, Qt::blue, 90, false).isNull());
    }

    // At slanted angles the whole-number steps carry the index past the end of
    // the ramp at the far corner of large fills; that corner takes the end colour.
    void slantedFillsStayOnTheRamp_data()
    {
        QTest::addColumn<float>("angle");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("middleOut");
        QTest::addColumn<bool>("pastTheEnd");
        QTest::addColumn<QPoint>("farCorner");
        QTest::addColumn<QColor>("colour");
        const QColor A(Qt::red), B(Qt::blue);
        QTest::newRow("84 full screen") << 84.f << QSize(1024, 480) << false << true << QPoint(1023, 0) << B;
        // The middle-out list ends beside its first colour, so the overrun corner is red here
        // where the plain fill above gives blue.
        QTest::newRow("84 middle-out") << 84.f << QSize(1024, 480) << true << true << QPoint(1023, 0) << A;
        QTest::newRow("84 wide header band") << 84.f << QSize(1288, 25) << false << true << QPoint(1287, 0) << B;
        QTest::newRow("96") << 96.f << QSize(800, 768) << false << true << QPoint(799, 767) << A;
        QTest::newRow("264") << 264.f << QSize(1024, 480) << false << true << QPoint(1023, 0) << A;
        QTest::newRow("276") << 276.f << QSize(800, 768) << false << true << QPoint(799, 767) << B;
        QTest::newRow("4") << 4.f << QSize(940, 685) << false << true << QPoint(939, 0) << B;
        QTest::newRow("90 stays inside") << 90.f << QSize(1024, 480) << false << false << QPoint(0, 0) << B;
        QTest::newRow("45 stays inside") << 45.f << QSize(300, 200) << false << false << QPoint(0, 199) << A;
    }
    void slantedFillsStayOnTheRamp()
    {
        QFETCH(float, angle);
        QFETCH(QSize, size);
        QFETCH(bool, middleOut);
        QFETCH(bool, pastTheEnd);
        QFETCH(QPoint, farCorner);
        QFETCH(QColor, colour);
        const GradientPlan plan = planGradient(size.width(), size.height(), angle);
        const int raw = gradientRawIndex(plan, size.width() - 1, size.height() - 1);
        // Confirms that the row really reaches, or stays short of, the overrun it is named for.
        // Without this a size that never overruns would pass on its colour alone. The raw index is
        // taken at the last column and row of the plan, while farCorner is an image position.
        QCOMPARE(raw >= plan.N, pastTheEnd);
        const QImage img = FillGradient(size.width(), size.height(), Qt::red, Qt::blue, angle, middleOut);
        QCOMPARE(img.pixelColor(farCorner), colour);
    }

    void themes()
    {
        GradPanel p;
        p.setTheme(5);
        QCOMPARE(p.Theme(), 5);
        QCOMPARE(p.BackColor1(), oleColor(0xE3F5EA));
        QCOMPARE(p.BackColor2(), oleColor(0xF1FAF5));
        QCOMPARE(p.HeaderColor1(), oleColor(0xB5E5C8));
        QCOMPARE(p.HeaderColor2(), oleColor(0xDAF2E3));
        QCOMPARE(p.Bordercolor(), oleColor(0xAEE3C3));
        QCOMPARE(p.CaptionColor(), oleColor(0x245738));
        // A number the theme table does not cover is still stored and reported, but the caption
        // colour stays as theme 5 left it.
        p.setTheme(12);
        QCOMPARE(p.Theme(), 12);
        QCOMPARE(p.CaptionColor(), oleColor(0x245738));
        p.setTheme(0);
        QCOMPARE(p.BackColor1(), oleColor(0xFAE8DC));
    }

    void anglesAreClamped_data()
    {
        QTest::addColumn<float>("set");
        QTest::addColumn<float>("stored");
        QTest::newRow("above 360") << 400.f << 360.f;
        QTest::newRow("below 0") << -5.f << 0.f;
        // NaN compares false with both limits, so a clamp made of comparisons alone could let it
        // through; the expected result is 0.
        QTest::newRow("not a number") << float(std::nan("")) << 0.f;
        QTest::newRow("inside") << 135.5f << 135.5f;
    }
    void anglesAreClamped()
    {
        QFETCH(float, set);
        QFETCH(float, stored);
        GradPanel p;
        p.setBackAngle(set);
        p.setHeaderAngle(set);
        QCOMPARE(p.BackAngle(), stored);
        QCOMPARE(p.HeaderAngle(), stored);
    }

    void collapseAndExpand()
    {
        Bench b;
        b.panel->CollapseContainer();
        QVERIFY(!b.panel->Expanded());
        QCOMPARE(b.panel->height(), 25);
        // If this second call saved the current height, 25, the expand below would return to 25
        // and not 150.
        b.panel->CollapseContainer();  // already folded: the height to return to stays
        b.panel->ExpandContainer();
        QVERIFY(b.panel->Expanded());
        QCOMPARE(b.panel->height(), 150);
        b.panel->ExpandContainer();
        QCOMPARE(b.panel->height(), 150);
    }

    // The two button columns are coded differently: autoResizeOn is 0 for left and 1 for right,
    // while button is 1 for left and 2 for right. A fold needs a visible header, AutoResize on,
    // the chosen button and a point on the header.
    void headerDoubleClickToggles_data()
    {
        QTest::addColumn<bool>("headerVisible");
        QTest::addColumn<bool>("autoResize");
        QTest::addColumn<int>("autoResizeOn");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("folds");
        QTest::newRow("right on the header") << true << true << 1 << 2 << 10 << true;
        QTest::newRow("left on the header, right set") << true << true << 1 << 1 << 10 << false;
        QTest::newRow("left on the header, left set") << true << true << 0 << 1 << 10 << true;
        QTest::newRow("right on the header, left set") << true << true << 0 << 2 << 10 << false;
        // The header covers rows 0 to 24, so 25 is the first row of the body.
        QTest::newRow("in the body") << true << true << 1 << 2 << 25 << false;
        QTest::newRow("headerless") << false << true << 1 << 2 << 10 << false;
        QTest::newRow("AutoResize off") << true << false << 1 << 2 << 10 << false;
    }
    void headerDoubleClickToggles()
    {
        QFETCH(bool, headerVisible);
        QFETCH(bool, autoResize);
        QFETCH(int, autoResizeOn);
        QFETCH(int, button);
        QFETCH(int, y);
        QFETCH(bool, folds);
        Bench b;
        b.panel->setHeaderVisible(headerVisible);
        b.panel->setAutoResize(autoResize);
        b.panel->setAutoResizeOn(autoResizeOn);
        const Qt::MouseButton which = button == 1 ? Qt::LeftButton : Qt::RightButton;
        b.doubleClick(which, y);
        QCOMPARE(b.panel->Expanded(), !folds);
        QCOMPARE(b.panel->height(), folds ? 25 : 150);
        // The signal is expected once in each row, whether or not the panel folds.
        QCOMPARE(b.signalLog.count("DblClick"), 1);
        if (folds) {
            // Row 10 still lies inside the folded panel, which is 25 high, so the same double
            // click can open it again.
            b.doubleClick(which, y);
            QVERIFY(b.panel->Expanded());
            QCOMPARE(b.panel->height(), 150);
        }
    }

    void neverLowerThanTheHeader_data()
    {
        QTest::addColumn<bool>("headerVisible");
        QTest::newRow("titled") << true;
        QTest::newRow("headerless") << false;
    }
    // The lower limit of 25 holds even when no header is shown.
    void neverLowerThanTheHeader()
    {
        QFETCH(bool, headerVisible);
        Bench b;
        b.panel->setHeaderVisible(headerVisible);
        b.panel->resize(200, 10);
        QCOMPARE(b.panel->height(), 25);
    }

    void cornersShapeThePanel()
    {
        Bench b;
        QCOMPARE(b.panel->mask(), QRegion(0, 0, 200, 150));
        // With a radius of 10 the arc is centred on (10, 10). (2, 2) is about 11.3 away and falls
        // outside, while (10, 0) and (0, 10) are where the arc meets the edges. The other corners
        // keep their square shape.
        b.panel->setCurveTopLeft(10);
        const QRegion shape = b.panel->mask();
        QVERIFY(!shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(QPoint(2, 2)));
        QVERIFY(shape.contains(QPoint(10, 0)));
        QVERIFY(shape.contains(QPoint(0, 10)));
        QVERIFY(shape.contains(QPoint(199, 0)));
        QVERIFY(shape.contains(QPoint(199, 149)));
        // Zero-width border: no ring, the corner still cut.
        b.panel->setBorderWidth(0);
        QCOMPARE(b.panel->mask(), shape);
        QVERIFY(b.image().pixelColor(0, 50) != b.panel->Bordercolor());
    }

    void paintedPixels()
    {
        Bench b;
        // A short caption at the left keeps its text away from the header pixel sampled at column
        // 150.
        b.panel->setCaption(QStringLiteral("X"));
        const QImage img = b.image();
        QCOMPARE(img.pixelColor(0, 60), b.panel->Bordercolor());
        QCOMPARE(img.pixelColor(199, 60), b.panel->Bordercolor());
        QCOMPARE(img.pixelColor(100, 149), b.panel->Bordercolor());
        // Middle-out body: its bottom row (above the ring) and its top row take colour 1.
        QCOMPARE(img.pixelColor(100, 148), b.panel->BackColor1());
        // The body fills rows 25 to 148, between header and border, so its ramp has 124 entries.
        // The top row gets entry 1, not 0, because the middle-out list ends there.
        QCOMPARE(img.pixelColor(100, 25), rampEntry(b.panel->BackColor1(), b.panel->BackColor2(), 1, 124));
        QCOMPARE(img.pixelColor(150, 24), b.panel->HeaderColor1());
    }

    void pictureReplacesTheBodyOnlyWithASize()
    {
        Bench b;
        // A null pixmap counts as no picture, and the gradient is still painted.
        b.panel->setPicture(QPixmap());
        QCOMPARE(b.image().pixelColor(100, 148), b.panel->BackColor1());
        QPixmap green(300, 300);
        green.fill(Qt::green);
        b.panel->setPicture(green);
        QCOMPARE(b.image().pixelColor(100, 100), QColor(Qt::green));
    }

    void transparentShowsTheContainer()
    {
        Bench b;
        b.panel->setTransparent(true);
        // The host is grabbed here, not the panel, so that what lies behind the body is in the
        // image. The border is still drawn.
        const QImage host = b.host.grab().toImage();
        QCOMPARE(host.pixelColor(20 + 100, 20 + 100), kHostColour);
        QCOMPARE(host.pixelColor(20 + 0, 20 + 100), b.panel->Bordercolor());
    }

    void collapsedPanelTakesTheContainerColour()
    {
        Bench b;
        b.panel->setHeaderVisible(false);
        b.panel->CollapseContainer();
        // Resizing does not unfold the panel: it stays collapsed at 100 high, and the area below
        // the header height takes the container's colour.
        b.panel->resize(200, 100);  // a host that sizes a folded panel sees no body
        QCOMPARE(b.image().pixelColor(100, 50), kHostColour);
    }

    void captionAndIconPlaces()
    {
        GradPanel p;
        p.resize(200, 100);
        const QFontMetrics fm(p.CaptionFont());
        const int a = fm.horizontalAdvance(QLatin1Char('A'));
        const QSize text = fm.size(Qt::TextShowMnemonic, p.Caption());
        QCOMPARE(p.captionRect().left(), a);
        // nearbyint rounds halves to the even number in the default mode: a text height of 16
        // gives 4.5 and top 4, while 14 gives 5.5 and top 6. Ordinary rounding would be one pixel
        // off in the first case. Alignment 0 is left, 1 right and 2 centred.
        QCOMPARE(p.captionRect().top(), int(std::nearbyint((25 - text.height()) / 2.0)));
        p.setCaptionAlignment(2);
        QCOMPARE(p.captionRect().left(), int(std::nearbyint((200 - text.width()) / 2.0)));
        p.setCaptionAlignment(1);
        QCOMPARE(p.captionRect().left(), 200 - text.width() - a);

        QPixmap icon(16, 16);
        icon.fill(Qt::red);
        p.setIcon(icon);
        p.setCaptionAlignment(0);
        // An icon reserves a square as wide as the header is high, 25, even though this one is 16
        // wide. The usual margin of one letter A follows it.
        QCOMPARE(p.captionRect().left(), 25 + a);
        QCOMPARE(p.IconLeft(), 2 * 1 + 3);
        p.setIconAlignment(1);
        // At its own size the left edge is 180; scaled to 25 it is 171, so the right edge stays at
        // 196 either way.
        QCOMPARE(p.IconLeft(), 200 - 16 - 3 - 1);  // own size
        p.setIconSize(1);
        QCOMPARE(p.IconLeft(), 200 - 25 - 3 - 1);  // scaled to the band
        p.setIconSize(2);
        QCOMPARE(p.IconLeft(), 200 - 25 - 3 - 1);  // any scaled size stays inside the border
    }

    void movableByItsHeader_data()
    {
        QTest::addColumn<bool>("movable");
        QTest::addColumn<int>("y");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("movable, header") << true << 10 << QPoint(40, 25);
        QTest::newRow("movable, body") << true << 40 << QPoint(20, 20);
        QTest::newRow("fixed") << false << 10 << QPoint(20, 20);
    }
    void movableByItsHeader()
    {
        QFETCH(bool, movable);
        QFETCH(int, y);
        QFETCH(QPoint, to);
        Bench b;
        b.panel->setMovable(movable);
        b.mouse(QEvent::MouseButtonPress, QPoint(50, y), Qt::LeftButton, Qt::LeftButton);
        // The pointer travels 20 right and 5 down, which takes the panel from (20, 20) to (40, 25)
        // when it is movable and was gripped by the header.
        b.mouse(QEvent::MouseMove, QPoint(70, y + 5), Qt::NoButton, Qt::LeftButton);
        // After a move, (50, y) in the panel is the same screen point as the move event, since the
        // panel has followed the pointer. A drag still ends in one Click.
        b.mouse(QEvent::MouseButtonRelease, QPoint(50, y), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(b.panel->pos(), to);
        QCOMPARE(b.signalLog, QStringList{"Click"});
    }
};

// A Q_OBJECT class declared in a .cpp file needs its generated .moc included after it, or its
// meta-object is missing at link time.
QTEST_MAIN(TestGradPanel)
#include "tst_GradPanel.moc"
