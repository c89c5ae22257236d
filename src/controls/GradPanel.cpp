// GradPanel: properties, themes, folding and the mouse. The painting is in
// GradPanelDrawing.cpp.

#include "controls/GradPanel.h"

#include "controls/MouseCodes.h"
#include "controls/OleColor.h"

#include <QMouseEvent>
#include <cmath>

// Looks a theme up in a fixed table and returns a pointer to its row, or null for a number outside
// the table. The row is shared and lives as long as the program, so callers copy from it. The
// constructor uses theme 0 without a check, so the table must keep at least one row; setTheme does
// check.
const GradPanel::ThemeColors *GradPanel::themeColors(int theme)
{
    // BackColor1, BackColor2, HeaderColor1, HeaderColor2, Bordercolor, CaptionColor.
    static const ThemeColors kThemes[] = {
        {oleColor(0xFAE8DC), oleColor(0xFCF4EF), oleColor(0xEDC5A7), oleColor(0xF7E0D3), oleColor(0xDCC1AD), oleColor(0x7B2D02)},  // blue
        {oleColor(0xF1E5DD), oleColor(0xF8F2EF), oleColor(0xDABAA8), oleColor(0xECDCD3), oleColor(0xD6B4A0), oleColor(0x4B2A17)},  // greyish blue
        {oleColor(0xE1EBD5), oleColor(0xF1F5EB), oleColor(0xB1CB92), oleColor(0xD8E5C8), oleColor(0xAAC688), oleColor(0x213B00)},  // sea green
        {oleColor(0xE7EFED), oleColor(0xF4F8F7), oleColor(0xC2D6D1), oleColor(0xE0EAE8), oleColor(0xBCD3CD), oleColor(0x324741)},  // olive grey
        {oleColor(0xF5EAD5), oleColor(0xFAF5EB), oleColor(0xE4C992), oleColor(0xF1E3C8), oleColor(0xE2C488), oleColor(0x553900)},  // sky blue
        {oleColor(0xE3F5EA), oleColor(0xF1FAF5), oleColor(0xB5E5C8), oleColor(0xDAF2E3), oleColor(0xAEE3C3), oleColor(0x245738)},  // light green
        {oleColor(0xDDE9FD), oleColor(0xEFF5FE), oleColor(0xA7C6FA), oleColor(0xD2E2FD), oleColor(0x9FC0FA), oleColor(0x16366D)},  // peach
        {oleColor(0xEAEAE0), oleColor(0xF5F5F0), oleColor(0xC9C9AE), oleColor(0xE3E3D6), oleColor(0xC4C4A6), oleColor(0x39391D)},  // grey teal
        {oleColor(0xEFE1E6), oleColor(0xF7F1F3), oleColor(0xD5B0BF), oleColor(0xEAD7DF), oleColor(0xD1A9B9), oleColor(0x46202F)},  // lavender
        {oleColor(0xE0DDFC), oleColor(0xF0EFFE), oleColor(0xAEA6F8), oleColor(0xD6D2FB), oleColor(0xA79EF7), oleColor(0x1D156A)},  // rose
        {oleColor(0xF1EFEE), oleColor(0xF8F7F7), oleColor(0xD9D6D3), oleColor(0xECEAE9), oleColor(0xD6D2CF), oleColor(0x4A4744)},  // grey
        {oleColor(0xDCF7FA), oleColor(0xEEFCFD), oleColor(0xB9EEF4), oleColor(0xE4FAFC), oleColor(0x95E1EA), oleColor(0x66D5E1)},  // pale yellow
    };
    if (theme < 0 || theme >= int(std::size(kThemes)))
        return nullptr;
    return &kThemes[theme];
}

GradPanel::GradPanel(QWidget *parent) : GradPanel(QStringLiteral("DrawnContainer"), parent)
{
}

// The other constructor delegates here, so setup belongs in this one. The fixed back colour lasts
// only until the first fold, which replaces it with the host's.
GradPanel::GradPanel(const QString &caption, QWidget *parent)
    : QWidget(parent), m_colors(*themeColors(0)), m_caption(caption), m_captionFont(font()),
      m_backColor(oleColor(0xFFC0C0))
{
    // Moves without a button held keep the last pointer row for the header double-click.
    setMouseTracking(true);
    setMinimumHeight(m_headerHeight);
}

// NaN needs its own test because every comparison with it is false, and it would otherwise be
// returned as it is. Larger angles are cut off, not wrapped: 400 becomes 360, not 40.
float GradPanel::clampAngle(float angle)
{
    if (std::isnan(angle) || angle < 0)
        return 0;
    return angle > 360 ? 360 : angle;
}

void GradPanel::setBackAngle(float angle)
{
    m_back.angle = clampAngle(angle);
    update();
}

void GradPanel::setHeaderAngle(float angle)
{
    m_header.angle = clampAngle(angle);
    update();
}

// All six colour setters come through here, with a member pointer naming the field. A colour set
// this way stays until the next setter or theme replaces it, and m_theme keeps its number
// meanwhile.
void GradPanel::setColour(QColor ThemeColors::*which, const QColor &c)
{
    m_colors.*which = c;
    update();
}

void GradPanel::setBackColor1(const QColor &c)
{
    setColour(&ThemeColors::BackColor1, c);
}

void GradPanel::setBackColor2(const QColor &c)
{
    setColour(&ThemeColors::BackColor2, c);
}

void GradPanel::setBordercolor(const QColor &c)
{
    setColour(&ThemeColors::Bordercolor, c);
}

void GradPanel::setCaptionColor(const QColor &c)
{
    setColour(&ThemeColors::CaptionColor, c);
}

void GradPanel::setHeaderColor1(const QColor &c)
{
    setColour(&ThemeColors::HeaderColor1, c);
}

void GradPanel::setHeaderColor2(const QColor &c)
{
    setColour(&ThemeColors::HeaderColor2, c);
}

void GradPanel::setBackMiddleOut(bool on)
{
    m_back.middleOut = on;
    update();
}

void GradPanel::setHeaderMiddleOut(bool on)
{
    m_header.middleOut = on;
    update();
}

void GradPanel::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void GradPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void GradPanel::setCaptionAlignment(int alignment)
{
    m_captionAlignment = alignment;
    update();
}

void GradPanel::setCaptionFont(const QFont &font)
{
    m_captionFont = font;
    update();
}

// The corner radii also decide the panel's outline, so applyShape has to follow the new value; a
// repaint alone would leave the old shape. The other three corners work the same way.
void GradPanel::setCurveBottomLeft(int radius)
{
    m_curves.BottomLeft = radius;
    applyShape();
    update();
}

void GradPanel::setCurveBottomRight(int radius)
{
    m_curves.BottomRight = radius;
    applyShape();
    update();
}

void GradPanel::setCurveTopLeft(int radius)
{
    m_curves.TopLeft = radius;
    applyShape();
    update();
}

void GradPanel::setCurveTopRight(int radius)
{
    m_curves.TopRight = radius;
    applyShape();
    update();
}

// The minimum height follows the header, so a panel that is too low grows at once, while a taller
// one, folded or not, keeps its height. A negative height is stored as given, but the minimum
// stops at 0.
void GradPanel::setHeaderHeight(int height)
{
    m_headerHeight = height;
    setMinimumHeight(std::max(height, 0));
    update();
}

void GradPanel::setIcon(const QPixmap &icon)
{
    m_icon = icon;
    update();
}

void GradPanel::setHeaderVisible(bool on)
{
    m_headerVisible = on;
    update();
}

void GradPanel::setIconSize(int size)
{
    m_iconSize = size;
    update();
}

// Copies the colours through the public setters, so they overwrite any set one by one before. An
// unknown number leaves the current colours in place.
void GradPanel::setTheme(int theme)
{
    m_theme = theme;
    const ThemeColors *c = themeColors(theme);
    if (!c)
        return;  // stored, but no colours of its own
    setHeaderColor2(c->HeaderColor2);
    setHeaderColor1(c->HeaderColor1);
    setBackColor2(c->BackColor2);
    setBackColor1(c->BackColor1);
    setBordercolor(c->Bordercolor);
    setCaptionColor(c->CaptionColor);
}

void GradPanel::setIconAlignment(int alignment)
{
    m_iconAlignment = alignment;
    update();
}

void GradPanel::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void GradPanel::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void GradPanel::ExpandContainer()
{
    if (m_expanded)
        return;
    // Set before the resize, because resizing can run resizeEvent at once, and listeners to Resize
    // should already find the new state.
    m_expanded = true;
    // A panel that was never folded remembers no height: it opens at its band.
    resize(width(), m_rememberedHeight);
    update();
}

// The early return matters: folding twice would otherwise store the header height as the height to
// return to. A panel 200 high goes down to its header and comes back to 200.
void GradPanel::CollapseContainer()
{
    if (!m_expanded)
        return;
    // Must be read before the resize below changes it.
    m_rememberedHeight = height();
    const QWidget *host = parentWidget();
    // The host's colour is taken at the moment of folding; a later change of its palette is picked
    // up only at the next fold.
    m_backColor = host ? host->palette().color(host->backgroundRole())
                       : palette().color(QPalette::Window);
    m_expanded = false;
    resize(width(), m_headerHeight);
    update();
}

QSize GradPanel::minimumSizeHint() const
{
    return QSize(0, m_headerHeight);
}

// The outline depends on the size, so it is rebuilt before the repaint and before listeners hear
// of the change.
void GradPanel::resizeEvent(QResizeEvent *)
{
    applyShape();
    update();
    emit Resize();
}

// Keeps what later events need: the button for Click and for the header double-click, and the grip
// point for dragging. m_pressedButton is not cleared on release, because the double-click handler
// reads it afterwards.
void GradPanel::mousePressEvent(QMouseEvent *event)
{
    m_mouseDown = true;
    m_pressedButton = mouseButtonCode(event->button());
    m_lastMouseY = event->position().y();
    m_dragOffset = event->position().toPoint();
    emit MouseDown(m_pressedButton, shiftKeyCode(event->modifiers()), event->position().x(),
                   event->position().y());
}

void GradPanel::mouseMoveEvent(QMouseEvent *event)
{
    const qreal y = event->position().y();
    m_lastMouseY = y;
    // Dragging needs the left button alone; holding a second one pauses it. The row is checked on
    // each move, but it hardly changes while the panel follows the pointer.
    if (m_headerVisible && m_mouseDown && y < m_headerHeight && m_movable
        && event->buttons() == Qt::LeftButton) {
        // Dragged by its header: the panel follows the pointer within its container.
        move(mapToParent(event->position().toPoint()) - m_dragOffset);
    }
    emit MouseMove(mouseButtonCode(event->buttons()), shiftKeyCode(event->modifiers()), event->position().x(), y);
}

void GradPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press and a left release inside the panel. It is worked out before
    // m_mouseDown is cleared and before MouseUp is emitted, so a handler cannot change the
    // outcome.
    const bool click = m_mouseDown && m_pressedButton == 1 && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_mouseDown = false;
    emit MouseUp(mouseButtonCode(event->button()), shiftKeyCode(event->modifiers()), event->position().x(),
                 event->position().y());
    if (click)
        emit Click();
}

// Qt delivers the second press of a double-click here instead of to mousePressEvent.
// m_pressedButton therefore still comes from the first press, and since m_mouseDown stays false,
// the second release emits MouseUp but no Click.
void GradPanel::mouseDoubleClickEvent(QMouseEvent *)
{
    // m_autoResizeOn chooses the button that folds: 0 stands for button code 1 and 1 for code 2.
    // With other values a double-click does not fold the panel.
    const bool togglingButton = (m_pressedButton == 2 && m_autoResizeOn == 1)
        || (m_pressedButton == 1 && m_autoResizeOn == 0);
    if (m_headerVisible && m_lastMouseY < m_headerHeight && m_autoResize && togglingButton) {
        if (m_expanded)
            CollapseContainer();
        else
            ExpandContainer();
    }
    // Sent for each double-click, on the header or not, and after any folding, so listeners see
    // the new height.
    emit DblClick();
}
