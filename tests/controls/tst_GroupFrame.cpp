/*
 * Checks a captioned frame widget on two levels. FrameStyles and FrameCanvas draw straight into a
 * QImage, where exact pixels can be compared, while GroupFrame is driven through its setters and
 * property bags inside a Host window. Widget tests read back getters, the drawn caption, the mask
 * and the number of PropertyChanged signals. Colours travel as 32-bit numbers with red in the low
 * byte, and rgbOf turns them into image pixel values. Call order matters inside the tests, because
 * choosing a style overwrites settings made before it.
 */
#include "controls/FrameCanvas.h"
#include "controls/GroupFrame.h"
#include "controls/GroupFrameStyles.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QColor kHost(0xD4, 0xD0, 0xC8);  // the stored windows' grey, 0x00C8D0D4
// Must describe the same grey as kHost: the low byte D4 is red, D0 is green and C8 is blue, the
// reverse of the order in the QColor.
constexpr quint32 kHostOle = 0x00C8D0D4;

// The palette is set before a frame is added, because tests expect a frame's BackColor and some
// preset fills to equal the window's grey. Frames made by add() belong to the window and are
// deleted with it.
struct Host {
    QWidget window;
    Host()
    {
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, kHost);
        window.setPalette(pal);
        window.resize(700, 300);
        window.show();
    }
    GroupFrame *add(const QString &name = QStringLiteral("GroupFrame1"))
    {
        auto *f = new GroupFrame(name, &window);
        // A child added to a window that is already visible stays hidden until it is shown itself.
        f->show();
        return f;
    }
};

// QColor::rgb() sets alpha to 255, as does pixel() on a Format_RGB32 image, so the two can be
// compared whole.
QRgb rgbOf(quint32 c)
{
    return FrameColour::plain(c).rgb();
}

// Four clearly different colours, so a sampled pixel tells which one painted it: frame dark red,
// fill green, text box blue, background white.
FramePass passFor(int style)
{
    FramePass p;
    p.style = style;
    p.frame = 0x000000C0;
    p.fill = 0x0000FF00;
    p.textBox = 0x00FF0000;
    p.background = 0x00FFFFFF;
    return p;
}

}  // namespace

// Qt Test finds the tests through these private slots, so a new one must be declared here as well
// as defined below.
class TestGroupFrame : public QObject {
    Q_OBJECT
private slots:
    void presets_data();
    void presets();
    void presetLeavesThemeColoursInUse();
    void customThemeFollowsColours();
    void headerStyleNewAndMissing();
    void captionRepaintsWithoutMark();
    void enabledPassesToContainedControls();
    void smallestSize();
    void fitCaption_data();
    void fitCaption();
    void gradientOfTwoIsOneMiddleLine();
    void splitGradientOfThreeRows();
    void classicGapBehindCaption();
    void tabSizes();
    void storedCaptionsDrawWhole_data();
    void storedCaptionsDrawWhole();
    void shapeSetOnlyWhenSizeOrStyleChange();
    void iconRoomAndPlace();
    void disabledIconIsGrey();
};

// The marker values mean that a preset leaves the setting alone: 1 for the fill and -1 for the two
// header columns. Plain 0 could not serve, since presets do set HeaderStyle and
// GradientHeaderStyle to 0.
void TestGroupFrame::presets_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<quint32>("textColor");
    QTest::addColumn<quint32>("frameColor");
    QTest::addColumn<quint32>("textBoxColor");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<quint32>("fillColor");  // 1: unchanged
    QTest::addColumn<int>("header");         // -1: unchanged
    QTest::addColumn<int>("gradientKind");   // -1: unchanged

    QTest::newRow("classic") << 0 << 0x00CF3603u << 0x00C3C3C3u << 0x00FFFFFFu << 0 << kHostOle << -1 << -1;
    QTest::newRow("band panel") << 1 << 0u << 0u << 0x00FFFFFFu << 2 << 1u << -1 << -1;
    QTest::newRow("text box") << 2 << 0u << 0x006A6A6Au << 0x00B0EFF0u << 2 << kHostOle << -1 << -1;
    QTest::newRow("header") << 3 << 0u << 0u << 0x00B0EFF0u << 2 << 0x00E0FFFFu << 0 << 1;
    QTest::newRow("grip panel") << 4 << 0u << 0u << 0x00FFFFFFu << 2 << 1u << 0 << 0;
    QTest::newRow("tab") << 5 << 0x00FFFFFFu << 0x000000C0u << 0x000000C0u << 0 << kHostOle << -1 << -1;
    QTest::newRow("round tab") << 6 << 0x00FFFFFFu << 0x00A60000u << 0x00A60000u << 0 << kHostOle << -1 << -1;
    QTest::newRow("line") << 7 << 0x00CF3603u << 0x00C3C3C3u << 0x00FFFFFFu << 0 << kHostOle << -1 << -1;
    QTest::newRow("panel") << 8 << 0u << 0u << 0x00FFFFFFu << 2 << 1u << 1 << 2;
}

void TestGroupFrame::presets()
{
    QFETCH(int, style);
    QFETCH(quint32, textColor);
    QFETCH(quint32, frameColor);
    QFETCH(quint32, textBoxColor);
    QFETCH(int, alignment);
    QFETCH(quint32, fillColor);
    QFETCH(int, header);
    QFETCH(int, gradientKind);

    Host host;
    auto *f = host.add();
    f->resize(200, 120);
    // Something else first, so the preset shows what it sets.
    f->setFillColor(0x00123456);
    f->setTextBoxHeight(30);
    f->setHeaderStyle(7);
    f->setGradientHeaderStyle(7);
    f->setAlignment(1);
    // The spy is attached after the setters above, so their signals are not counted.
    QSignalSpy marks(f, &GroupFrame::PropertyChanged);
    f->setStyle(style);

    QCOMPARE(marks.count(), 1);  // Style alone: the preset marks nothing
    QCOMPARE(f->TextColor(), textColor);
    QCOMPARE(f->FrameColor(), frameColor);
    QCOMPARE(f->TextBoxColor(), textBoxColor);
    QCOMPARE(f->TextBoxHeight(), 22);
    QCOMPARE(f->Alignment(), alignment);
    // An unchanged fill must still be the 0x00123456 set above. The 7s in the next two checks work
    // the same way.
    QCOMPARE(f->FillColor(), fillColor == 1u ? 0x00123456u : fillColor);
    QCOMPARE(f->HeaderStyle(), header < 0 ? 7 : header);
    QCOMPARE(f->GradientHeaderStyle(), gradientKind < 0 ? 7 : gradientKind);
    QCOMPARE(f->TextFormat(), GroupFrame::textFormat(style, alignment));
    if (style == 2)
        QVERIFY(f->RoundedCornerTxtBox());

    // A style without a preset row changes nothing else.
    f->setTextBoxHeight(40);
    // Had 12 applied a preset, the height would be back at 22 and not 40.
    f->setStyle(12);
    QCOMPARE(f->TextBoxHeight(), 40);
    QCOMPARE(f->TextColor(), textColor);
}

// The stored theme number and the colours in use can differ. After theme 4, the style preset
// stores 0 but the colours of theme 4 stay, and setting 0 again is ignored as no change. Choosing
// another number brings the two back together.
void TestGroupFrame::presetLeavesThemeColoursInUse()
{
    Host host;
    auto *f = host.add();
    f->resize(200, 120);
    f->setThemeColor(4);
    QCOMPARE(f->themeInUse().dark, GroupFrame::themeColours(4).dark);
    f->setStyle(1);  // stores ThemeColor 0 without applying it
    QCOMPARE(f->ThemeColor(), 0);
    QSignalSpy marks(f, &GroupFrame::PropertyChanged);
    f->setThemeColor(0);  // the value it holds: nothing happens
    QCOMPARE(marks.count(), 0);
    QCOMPARE(f->themeInUse().dark, GroupFrame::themeColours(4).dark);
    f->setThemeColor(3);
    QCOMPARE(marks.count(), 1);
    QCOMPARE(f->themeInUse().border, 0x00739191u);
    // An unknown number falls back to a theme; it neither fails nor keeps the colours of theme 3.
    f->setThemeColor(9);  // not in the table: silver
    QCOMPARE(f->themeInUse().dark, 0x00B49799u);
}

// Under theme 5 the border follows FrameColor, dark follows ColorFrom and light follows ColorTo.
// Under the others tried here, changing those properties leaves the colours in use alone.
void TestGroupFrame::customThemeFollowsColours()
{
    Host host;
    auto *f = host.add();
    f->setFrameColor(0x00112233);
    QCOMPARE(f->themeInUse().border, 0x00800000u);  // blue theme, untouched
    f->setThemeColor(5);
    // The frame colour was set before theme 5 was chosen, so choosing the theme must pick up the
    // stored value.
    QCOMPARE(f->themeInUse().border, 0x00112233u);
    QCOMPARE(f->themeInUse().dark, 0x009E9EFFu);
    f->setFrameColor(0x00445566);
    f->setColorFrom(0x00010203);
    f->setColorTo(0x00040506);
    QCOMPARE(f->themeInUse().border, 0x00445566u);
    QCOMPARE(f->themeInUse().dark, 0x00010203u);
    QCOMPARE(f->themeInUse().light, 0x00040506u);
    f->setThemeColor(2);
    f->setColorFrom(0x00FFFFFF);
    QCOMPARE(f->themeInUse().dark, 0x008FC5B5u);
}

// A new frame starts with HeaderStyle 1, but a bag without that key loads as 0. So 1 has to be
// written out and 0 may be left out; if 1 were omitted, a new frame would come back as 0 after
// saving and loading.
void TestGroupFrame::headerStyleNewAndMissing()
{
    Host host;
    // Built on the stack after host, the frame is destroyed first and detaches from the window, so
    // the window does not delete it again.
    GroupFrame fresh(QStringLiteral("GroupFrame1"), &host.window);
    QCOMPARE(fresh.HeaderStyle(), 1);
    const PropertyBag saved = fresh.WriteProperties();
    QCOMPARE(saved.ReadProperty(QStringLiteral("HeaderStyle")).toInt(), 1);
    QVERIFY(!saved.contains(QStringLiteral("Style")));  // equal to its default

    GroupFrame loaded(QStringLiteral("GroupFrame1"), &host.window);
    loaded.ReadProperties(PropertyBag{{QStringLiteral("Style"), 3}});
    QCOMPARE(loaded.HeaderStyle(), 0);
    QCOMPARE(loaded.Caption(), QStringLiteral("GroupFrame1"));  // the host's name for it
    QCOMPARE(loaded.BackColor(), kHostOle);
    QVERIFY(loaded.WriteProperties().contains(QStringLiteral("Style")));
    QVERIFY(!loaded.WriteProperties().contains(QStringLiteral("HeaderStyle")));
}

// A caption change is drawn and saved but sends no PropertyChanged, so code listening to that
// signal does not hear of it.
void TestGroupFrame::captionRepaintsWithoutMark()
{
    Host host;
    auto *f = host.add();
    f->resize(200, 100);
    QSignalSpy marks(f, &GroupFrame::PropertyChanged);
    f->setCaption(QStringLiteral("Books"));
    QCOMPARE(marks.count(), 0);
    QCOMPARE(f->drawnCaption(), QStringLiteral("Books"));
    QCOMPARE(f->WriteProperties().ReadProperty(QStringLiteral("Caption")).toString(), QStringLiteral("Books"));
}

void TestGroupFrame::enabledPassesToContainedControls()
{
    Host host;
    auto *f = host.add();
    f->resize(200, 100);
    // The child exists before the switch, so this shows setEnabled reaching controls already
    // inside the frame.
    auto *box = new QLineEdit(f);
    f->setEnabled(false);
    QVERIFY(!box->isEnabled());
    // Disabled colours: the header band is drawn in the button face.
    f->setEnabled(true);
    QVERIFY(box->isEnabled());

    auto *g = host.add(QStringLiteral("GroupFrame2"));
    auto *other = new QLineEdit(g);
    g->resize(200, 100);
    // Loading Enabled as false differs from calling setEnabled: the frame is disabled, but the
    // control inside it stays enabled.
    g->ReadProperties(PropertyBag{{QStringLiteral("Enabled"), false}});
    QVERIFY(!g->isEnabled());
    QVERIFY(other->isEnabled());
}

void TestGroupFrame::smallestSize()
{
    Host host;
    auto *f = host.add();
    f->resize(10, 10);
    // At 15 twips to a pixel, 700 / 15 = 46.7 rounds up to 47 and 400 / 15 = 26.7 to 27.
    QCOMPARE(f->size(), QSize(47, 27));  // 700 by 400 twips
}

void TestGroupFrame::fitCaption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");  // characters of "M" the width holds, -1: the whole text
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << QStringLiteral("Shelf") << -1 << QStringLiteral("Shelf");
    // Six cells hold three letters and the three dots, so the dots count toward the width.
    QTest::newRow("cut") << QStringLiteral("MMMMMMMMMM") << 6 << QStringLiteral("MMM...");
    // With no room at all the result is empty, without even the dots.
    QTest::newRow("nothing fits") << QStringLiteral("MMMM") << 0 << QString();
}

void TestGroupFrame::fitCaption()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(QString, expected);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    const QFontMetricsF fm(font);
    const double width = room < 0 ? fm.horizontalAdvance(text) : room * fm.horizontalAdvance(QStringLiteral("M"));
    // The expected cut is right where a dot is as wide as an M. The other rows do not depend on
    // this, so they run with whatever font is found.
    if (room > 0 && !qFuzzyCompare(fm.horizontalAdvance(QStringLiteral(".")), fm.horizontalAdvance(QStringLiteral("M"))))
        QSKIP("no monospaced font");
    QCOMPARE(FitCaption(text, width, font), expected);
}

// Two rows do not give one line of each colour. The row at y = 3 stays untouched and the next gets
// the midpoint, 200 / 2, 100 / 2 and 50 / 2.
void TestGroupFrame::gradientOfTwoIsOneMiddleLine()
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        FrameCanvas c(img);
        // The 12 acts as the right edge and not as a width: columns 2 to 11 are painted.
        c.DrawGradient(FrameColour::rgb(0, 0, 0), FrameColour::rgb(200, 100, 50), 2, 3, 12, 2, true);
    }
    const QRgb mid = qRgb(100, 50, 25);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 10; ++y) {
            const bool onLine = y == 4 && x >= 2 && x < 12;
            QCOMPARE(img.pixel(x, y), onLine ? mid : qRgb(0, 0, 0));
        }
}

void TestGroupFrame::splitGradientOfThreeRows()
{
    QImage img(10, 6, QImage::Format_RGB32);
    img.fill(Qt::black);
    const quint32 A = FrameColour::rgb(30, 30, 30), B = FrameColour::rgb(240, 240, 240);
    {
        FrameCanvas c(img);
        // Of the three rows, the first part takes one, 3 / 2.01 cut to a whole number, and leaves
        // it black. The second part goes down from 240 in steps of 210 / 3 = 70, giving 170 and
        // 100, so it never reaches 30.
        c.DrawSplitGradient(A, B, 0, 0, 8, 3, true, 2.01);
    }
    QCOMPARE(img.pixel(0, 0), qRgb(0, 0, 0));       // the first part draws nothing
    QCOMPARE(img.pixel(0, 1), qRgb(170, 170, 170));  // from B toward A
    QCOMPARE(img.pixel(0, 2), qRgb(100, 100, 100));
    QCOMPARE(img.pixel(0, 3), qRgb(0, 0, 0));
}

void TestGroupFrame::classicGapBehindCaption()
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    FramePass p = passFor(0);
    p.rounded = false;
    p.captionEmpty = false;
    p.Cw = 40;
    p.Ch = 16;
    // The frame's top line runs through the middle of the caption, 16 / 2 = 8.
    p.topLine = 8;
    p.alignment = 0;
    FrameBody body;
    {
        FrameCanvas c(img);
        body = FrameStyles::draw(c, p);
    }
    QCOMPARE(body.caption, (BoxRect{18, 0, 58, 16}));
    for (int x = 0; x < 198; ++x) {
        // The line is broken from 15 to 60, three pixels beyond the caption box on both sides,
        // since 58 is the box's exclusive right edge. The gap shows the fill colour.
        const bool gap = x >= 15 && x <= 60;
        QCOMPARE(img.pixel(x, 8), gap ? rgbOf(p.fill) : rgbOf(p.frame));
    }
}

void TestGroupFrame::tabSizes()
{
    FramePass p = passFor(5);
    p.Cw = 30;
    p.Ch = 16;
    // The height is 16 + 5 = 21, and the width of 30 is below the minimum of 100.
    QCOMPARE(FrameStyles::tabSize(p, 300), QSize(100, 21));  // raised to 100
    p.Cw = 0;
    p.Ch = 0;
    QCOMPARE(FrameStyles::tabSize(p, 300), QSize(100, 5));  // never measured
    // Too narrow: the slanted edge ends 16 pixels left of the frame box's right edge.
    p.Ch = 17;  // tab height 22
    const QSize cut = FrameStyles::tabSize(p, 110);
    // With 110 pixels available the minimum gives way. The slant takes half the tab height, 22 / 2
    // = 11, so the width is 93 - 11 = 82.
    QCOMPARE(cut.height() / 2 + cut.width(), 109 - 16);

    // The tab is filled in the text-box colour, the rest of the frame in the fill.
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    p.Cw = 30;
    p.Ch = 16;
    p.rounded = false;
    {
        FrameCanvas c(img);
        FrameStyles::draw(c, p);
    }
    QCOMPARE(img.pixel(50, 10), rgbOf(p.textBox));
    // The tab is 100 wide and its slant adds about 10 more, so column 150 is well clear of it.
    QCOMPARE(img.pixel(150, 10), rgbOf(p.fill));
    QCOMPARE(img.pixel(50, 21), rgbOf(p.frame));  // the tab's lower edge
}

// Settings are looked up by window name and control name. The captions mix double-byte characters
// with ASCII braces and a trailing space, and the comparison is exact, so losing the space fails
// too.
void TestGroupFrame::storedCaptionsDrawWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<int>("style");
    QTest::newRow("shop") << QStringLiteral("Frm_shop_co") << QStringLiteral("會員{購物列表}") << 2;
    QTest::newRow("pending") << QStringLiteral("Frm_user_shoplog") << QStringLiteral("代購未取書列表") << 5;
    QTest::newRow("status") << QStringLiteral("Frm_user_viptellme") << QStringLiteral("卡號： ") << 3;
}

void TestGroupFrame::storedCaptionsDrawWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, shows);
    QFETCH(int, style);
    // Starts false so that a lookup that does not report success fails here, before an empty bag
    // could pass for real settings.
    bool found = false;
    const PropertyBag bag = GroupFrame::storedSettings(window, QStringLiteral("GroupFrame1"), &found);
    QVERIFY(found);
    Host host;
    auto *f = host.add();
    // Wide enough that the caption need not be shortened with dots, which would fail the
    // comparison below.
    f->resize(600, 200);
    f->ReadProperties(bag);
    QCOMPARE(f->Style(), style);
    // Every character of the caption is drawn, the double-byte ones too.
    QCOMPARE(f->drawnCaption(), shows);
}

void TestGroupFrame::shapeSetOnlyWhenSizeOrStyleChange()
{
    Host host;
    auto *f = host.add();
    f->resize(200, 100);
    f->setStyle(GroupFrame::StylePanel);
    // The count is read after the style change, so the later checks measure differences and do not
    // depend on how many changes the setup made.
    const int afterStyle = f->shapeChanges();
    // Needed before the corner check, because an empty region contains no point and would pass
    // that check too.
    QVERIFY(!f->mask().isEmpty());
    QVERIFY(!f->mask().contains(QPoint(0, 0)));  // a rounded corner
    QVERIFY(f->mask().contains(QPoint(100, 50)));
    for (int i = 0; i < 5; ++i)
        f->setCaption(QStringLiteral("Pass %1").arg(i));
    // Lets pending paint events run, so a repaint that set the mask again would show in the count.
    QApplication::processEvents();
    QCOMPARE(f->shapeChanges(), afterStyle);
    f->resize(220, 100);
    QCOMPARE(f->shapeChanges(), afterStyle + 1);
    f->setRoundedCorner(false);
    f->setStyle(GroupFrame::StyleHeader);
    // With rounding off the header style has no mask at all; mask() returns an empty region for an
    // unmasked widget.
    QVERIFY(f->mask().isEmpty());
}

// The caption moves right by the icon's margin of 6 and its width of 16. A position of (-1, -1)
// means that no icon is drawn.
void TestGroupFrame::iconRoomAndPlace()
{
    Host host;
    auto *f = host.add();
    f->resize(200, 120);
    f->setStyle(GroupFrame::StyleBandPanel);
    f->setCaption(QStringLiteral("A"));
    const int leftWithout = f->captionRect().left;
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    f->setPicture(icon);
    QCOMPARE(f->iconPosition().x(), 6);
    QVERIFY(f->iconPosition().y() >= 5);
    QCOMPARE(f->captionRect().left, leftWithout + 6 + 16);
    QCOMPARE(f->surface().pixel(f->iconPosition() + QPoint(8, 8)), qRgb(255, 0, 0));

    f->setStyle(GroupFrame::StyleTab);  // room for it, no icon drawn
    QCOMPARE(f->iconPosition(), QPoint(-1, -1));
    f->setStyle(GroupFrame::StyleTextBox);
    f->setIconAlignment(GroupFrame::IconAtRight);
    // At the right the icon's left edge is 200 - 27 - 16 = 157, which leaves 27 pixels to the edge
    // of the frame.
    QCOMPARE(f->iconPosition().x(), 200 - 27 - 16);
    f->setStyle(GroupFrame::StyleClassic);
    QCOMPARE(f->iconPosition(), QPoint(-1, -1));
}

// The upper half of the icon is coloured and the lower half black, so one picture checks both the
// grey conversion and the black that is left out.
void TestGroupFrame::disabledIconIsGrey()
{
    Host host;
    auto *f = host.add();
    f->resize(200, 120);
    f->ReadProperties(PropertyBag{{QStringLiteral("Style"), 3}, {QStringLiteral("Caption"), QStringLiteral("A")}});
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::black);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            icon.setPixel(x, y, qRgb(200, 100, 0));
    f->setPicture(QPixmap::fromImage(icon));
    const QPoint at = f->iconPosition();
    f->setEnabled(false);
    // Red is rounded on its own before the sum is: 0.3 * 200 = 60, plus 59 for green and 0 for
    // blue, gives 119. The inner rounding can change the result for other reds, so keep it in step
    // with the drawing code.
    const int grey = qRound(qRound(0.3 * 200) + 0.59 * 100 + 0.11 * 0);
    QCOMPARE(f->surface().pixel(at + QPoint(4, 2)), qRgb(grey, grey, grey));
    // The black half of the picture stays see-through: the header box shows.
    QVERIFY(f->surface().pixel(at + QPoint(4, 12)) != qRgb(0, 0, 0));
}

// QTEST_MAIN creates the QApplication before the tests run; the widgets, fonts and pixmaps used
// above need one.
QTEST_MAIN(TestGroupFrame)
#include "tst_GroupFrame.moc"
