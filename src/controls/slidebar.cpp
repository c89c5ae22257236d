/*
 * Draws a titled, raised panel whose measures are kept in twips and turned into pixels at the last
 * step. Its close box saves the size and shrinks the panel to height 0; restore takes that zero
 * height as the sign that the saved size must be brought back. Resizing moves the close box along
 * with the right edge.
 */
#include "controls/slidebar.h"

#include "controls/ControlMath.h"
#include "controls/OleColor.h"
#include "controls/flatbutton.h"

#include <QPainter>

namespace {

constexpr double kTwips = 15;  // twips per pixel

// 255 twips are 17 pixels; 50 twips are 3.33, so 3.
int barPixels(double twips)
{
    return ControlMath::roundHalfEven(twips / kTwips);
}

}  // namespace

slidebar::slidebar(QWidget *parent) : QWidget(parent), closebar(new flatbutton(this))
{
    closebar->setObjectName(QStringLiteral("closebar"));
    QFont cross(QStringLiteral("Marlett"));
    cross.setPointSizeF(6.75);
    // The look goes in through a property bag because setAlwaysHighlighted refuses at run time.
    PropertyBag look;
    look.WriteProperty(QStringLiteral("Caption"), QStringLiteral("r"));
    look.WriteProperty(QStringLiteral("Font"), cross);
    look.WriteProperty(QStringLiteral("AlwaysHighlighted"), true);
    closebar->ReadProperties(look);
    closebar->setFocusPolicy(Qt::NoFocus);
    closebar->setToolTip(QStringLiteral("關閉"));
    connect(closebar, &flatbutton::Click, this, [this](int) { closebar_Click(); });
    // Below the title band (50 + 255 twips) and inside the border lines.
    setContentsMargins(2, barPixels(305) + 1, 3, 3);
}

QRect slidebar::borderRect() const
{
    // A bar 200 pixels wide has 3000 twips: the band is 2980 / 15, rounded to 199 wide, from y = 3
    // and 17 high.
    return {0, barPixels(50), barPixels(width() * kTwips - 20), barPixels(255)};
}

void slidebar::restore()
{
    // A closed bar must not overwrite the saved size with its own.
    if (height() != 0) {
        m_savedWidth = width() * kTwips;
        m_savedHeight = height() * kTwips;
    }
    resize(barPixels(m_savedWidth), barPixels(m_savedHeight));
}

void slidebar::closebar_Click()
{
    // Saved before resize, which would lose it.
    m_savedHeight = height() * kTwips;
    m_savedWidth = width() * kTwips;
    resize(barPixels(25), 0);
}

void slidebar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double W = width() * kTwips;
    // At 200 pixels wide the box is 13 x 13 at x = 184, y = 4.
    closebar->setGeometry(barPixels(W - 245), barPixels(67), barPixels(195), barPixels(200));
    update();
}

void slidebar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), oleColor(0x8000000F));
    p.fillRect(borderRect(), oleColor(0x80000002));
    const double W = width() * kTwips, H = height() * kTwips;
    struct Line {
        double x1, y1, x2, y2;
        int grey;
    };
    // Light along the top and left, dark along the bottom and right: raised.
    const Line lines[] = {
        {0, 0, W, 0, 224},           {15, 15, W - 10, 15, 239},     // top1, top2
        {0, H - 10, W, H - 10, 159}, {15, H - 25, W - 10, H - 25, 207},  // bot1, bot2
        {W - 10, 0, W - 10, H, 159}, {W - 25, 10, W - 25, H - 20, 207},  // rside1, rside2
        {0, 0, 0, H, 224},           {15, 15, 15, H - 15, 239},     // lside1, lside2
    };
    for (const Line &l : lines) {
        p.setPen(QColor(l.grey, l.grey, l.grey));
        p.drawLine(barPixels(l.x1), barPixels(l.y1), barPixels(l.x2), barPixels(l.y2));
    }
}
