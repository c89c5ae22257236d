// GlossButton: properties, states, input and hover tracking. The faces are
// painted in GlossButtonFaces.cpp (Styles 0 and 1, caption and picture) and
// GlossButtonRounded.cpp (rounded Styles 2 to 7 and the window shape).

#include "controls/GlossButton.h"

#include "controls/ControlMath.h"
#include "controls/MouseCodes.h"
#include "controls/OleColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

const GlossButton::FaceColors &GlossButton::schemeColors(int scheme)
{
    static const FaceColors kSchemes[] = {
        {oleColor(0xD06720), oleColor(0xE99950), oleColor(0xA06710), oleColor(0xFFEDB0)},
        {oleColor(0xD09060), oleColor(0xE06000), oleColor(0xA98050), oleColor(0xFFFAFA)},
        {oleColor(0x800000), oleColor(0xA00000), oleColor(0xF00000), oleColor(0xFF0000)},
        {oleColor(0x000080), oleColor(0x0000A0), oleColor(0x0000F0), oleColor(0x0000FF)},
        {oleColor(0x008000), oleColor(0x00A000), oleColor(0x00C000), oleColor(0x00FF00)},
        {oleColor(0x008080), oleColor(0x00A0A0), oleColor(0x00C0C0), oleColor(0x00FFFF)},
    };
    Q_ASSERT(scheme >= 1 && scheme <= 6);
    return kSchemes[scheme - 1];
}

GlossButton::GlossButton(QWidget *parent) : GlossButton(QStringLiteral("GlossButton"), parent)
{
}

GlossButton::GlossButton(const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    m_colors = {oleColor(0xE99950), oleColor(0xFFC090), oleColor(0xE99950), oleColor(0xFFEDB0)};
    QFont f(QStringLiteral("新細明體"));
    f.setFamilies({QStringLiteral("新細明體"), QStringLiteral("PMingLiU"),
                   QStringLiteral("Noto Sans CJK TC")});
    f.setPointSizeF(11.25);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    // Moves without a button held are what tell the button the pointer came over it.
    setMouseTracking(true);

    m_hook.hk_Attach(this);
    m_hook.hk_WatchMsg(this, QEvent::Paint, WHEN_BEFORE);
    m_hook.hk_WatchMsg(this, QEvent::MouseMove, WHEN_AFTER);
    m_hook.hk_WatchMsg(this, QEvent::Leave, WHEN_AFTER);
    m_isReady = true;
}

GlossButton::~GlossButton()
{
    // First, so that no event reaches HandleMessage of a half-destroyed button.
    m_hook.hk_DetachAll();
}

void GlossButton::setDisplayHand(bool on)
{
    m_displayHand = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GlossButton::setEnabled(bool on)
{
    m_enabled = on;
    Redraw(StateUp);
}

void GlossButton::setColorScheme(int scheme)
{
    if (scheme >= 1 && scheme <= 6) {
        const FaceColors &c = schemeColors(scheme);
        setColorButtonUp(c.ButtonUp);
        setColorButtonHover(c.ButtonHover);
        setColorButtonDown(c.ButtonDown);
        setColorBright(c.Bright);
    }
    m_colorScheme = scheme;
    Redraw(StateUp);
}

void GlossButton::setBorderBrightness(int value)
{
    m_borderBrightness = ControlMath::ClampValue(value, -100, 100);
    Redraw(StateUp);
}

void GlossButton::setFaceColor(QColor FaceColors::*which, const QColor &c)
{
    m_colors.*which = c;
    m_colorScheme = 0;
    Redraw(StateUp);
}

void GlossButton::setColorBright(const QColor &c)
{
    setFaceColor(&FaceColors::Bright, c);
}

void GlossButton::setColorButtonDown(const QColor &c)
{
    setFaceColor(&FaceColors::ButtonDown, c);
}

void GlossButton::setColorButtonUp(const QColor &c)
{
    setFaceColor(&FaceColors::ButtonUp, c);
}

void GlossButton::setColorButtonHover(const QColor &c)
{
    setFaceColor(&FaceColors::ButtonHover, c);
}

void GlossButton::setForeColor(const QColor &c)
{
    m_foreColor = c;
    Redraw(StateUp);
}

void GlossButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    Redraw(StateUp);
}

void GlossButton::setChecked(bool on)
{
    m_checked = on;
    Redraw(on ? StateChecked : (m_mouseInside ? StateHover : StateUp));
}

void GlossButton::setStyle(int style)
{
    if (style == m_style)
        return;
    m_style = style;
    BuildRegions();
    Redraw(StateUp);
}

void GlossButton::setPictureAlignment(int alignment)
{
    if (alignment == m_pictureAlignment)
        return;
    m_pictureAlignment = alignment;
    Redraw(StateUp);
}

void GlossButton::setCaption(const QString &caption)
{
    m_caption = caption;
    Redraw(StateUp);
}

void GlossButton::Redraw(ButtonState state)
{
    if (m_checked)
        state = StateChecked;
    if (!m_isReady || width() <= 0 || height() <= 0)
        return;
    m_drawnState = state;
    if (m_surface.size() != size())
        m_surface = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_surface.fill(Qt::transparent);
    switch (m_style) {
    case 0:
        DrawStandardFace(state);
        break;
    case 1:
        DrawFlatFace(state);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        DrawRoundedFace(state);
        break;
    case 6:
        DrawPillFace(state);
        break;
    default:
        break;
    }
    DrawIconWCaption(state);
}

void GlossButton::HandleMessage(bool before, bool &, bool &, QWidget *, QEvent *message, int &)
{
    switch (message->type()) {
    case QEvent::Paint:
        if (before)
            BuildRegions();
        break;
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(message);
        // The left button alone held down (a drag) never lights the button up.
        const bool leftDragOnly = move->buttons() == Qt::LeftButton
            && !(move->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        // A window disabled as a whole (a child window is open over it) takes
        // no pointer input, hover included.
        if (leftDragOnly || m_mouseInside || !QWidget::isEnabled())
            break;
        const int x = int(std::floor(move->position().x()));
        const int y = int(std::floor(move->position().y()));
        if (x >= 1 && y >= 1 && x < width() && y < height()) {
            m_mouseInside = true;
            m_leaveDue = true;
            emit MouseEnter();
            Redraw(StateHover);
        }
        break;
    }
    case QEvent::Leave:
        // Only a leave that answers an enter counts, as with one tracked leave per enter.
        if (!m_leaveDue)
            break;
        m_leaveDue = false;
        m_mouseInside = false;
        emit MouseLeave();
        if (!m_checked)
            Redraw(m_hasFocus ? StateFocus : StateUp);
        break;
    default:
        break;
    }
}

void GlossButton::pressed(int button, int shift, qreal x, qreal y)
{
    m_hasFocus = true;
    Redraw(StateDown);
    emit MouseDown(button, shift, x, y);
}

void GlossButton::released(int button, int shift, qreal x, qreal y)
{
    if (!m_checked) {
        if (m_mouseInside)
            Redraw(StateHover);
        else if (m_hasFocus)
            Redraw(StateFocus);
    }
    emit MouseUp(button, shift, x, y);
}

void GlossButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_surface);
}

void GlossButton::resizeEvent(QResizeEvent *)
{
    BuildRegions();
    Redraw(StateUp);
}

void GlossButton::showEvent(QShowEvent *)
{
    BuildRegions();
    Redraw(StateUp);
}

void GlossButton::mousePressEvent(QMouseEvent *event)
{
    if (!m_enabled)
        return;
    m_leftPressed = event->button() == Qt::LeftButton;
    pressed(mouseButtonCode(event->button()), shiftKeyCode(event->modifiers()), event->position().x(),
            event->position().y());
}

void GlossButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_enabled)
        return;
    const int button = mouseButtonCode(event->buttons());
    const qreal x = event->position().x();
    const qreal y = event->position().y();
    emit MouseMove(button, shiftKeyCode(event->modifiers()), x, y);
    // Dragged off with the left button: look released until the pointer comes back.
    if (button == 1 && (x < 0 || y < 0 || x > width() || y > height())) {
        m_mouseInside = false;
        Redraw(StateUp);
    }
}

void GlossButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_enabled)
        return;
    released(mouseButtonCode(event->button()), shiftKeyCode(event->modifiers()), event->position().x(),
             event->position().y());
    if (event->button() == Qt::LeftButton) {
        const bool clicked = m_leftPressed && rect().contains(event->position().toPoint());
        m_leftPressed = false;
        if (clicked)
            emit Click();
    }
}

void GlossButton::mouseDoubleClickEvent(QMouseEvent *)
{
    if (!m_enabled)
        return;
    m_leftPressed = false;  // the release that ends a double click is no click
    Redraw(StateDown);
    emit DblClick();
}

void GlossButton::keyPressEvent(QKeyEvent *event)
{
    if (!m_enabled || !isEnter(event)) {
        event->ignore();
        return;
    }
    m_enterDown = true;
    pressed(1, 0, 0, 0);
}

void GlossButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_enabled || !isEnter(event)) {
        event->ignore();
        return;
    }
    // An Enter pressed elsewhere (a box that moves the focus on) is no click here.
    if (event->isAutoRepeat() || !m_enterDown)
        return;
    m_enterDown = false;
    released(1, 0, 0, 0);
    emit Click();
}

void GlossButton::focusInEvent(QFocusEvent *)
{
    m_hasFocus = true;
    if (m_enabled && !m_checked && !m_mouseInside)
        Redraw(StateFocus);
}

void GlossButton::focusOutEvent(QFocusEvent *)
{
    m_hasFocus = false;
    m_enterDown = false;
    if (m_enabled && !m_checked)
        Redraw(StateUp);
}

void GlossButton::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
        Redraw(StateUp);
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
