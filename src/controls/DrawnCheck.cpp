// DrawnCheck: properties, saved settings, keys, mouse, hover and focus. The
// painting is in DrawnCheckDrawing.cpp.

#include "controls/DrawnCheck.h"

#include "controls/ControlMath.h"
#include "controls/MouseCodes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Holds the state of a drawn check box or option button and turns keys, mouse and hover into
// changes of it. The setters store a property, announce it and redraw; loading fills the fields
// directly and then lays out, picks a colour set and redraws once. Painting colours come from
// m_cur, a working copy of the enabled or disabled set that hovering may partly overwrite.
// Keyboard and mouse share two "is down" flags, so neither acts while the other is held. A chosen
// option button has the value -1, a ticked check box 1, and the grouping relies on that
// difference.
constexpr int kTrue = -1;

// The key code the keyboard gives: letters and digits as their capitals.
int keyCodeOf(const QKeyEvent *e)
{
    // Qt numbers these keys far above the character range, so each needs its own code.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: break;
    }
    // Qt's values for letters and digits already equal their ASCII capitals, so the A key gives 65
    // with or without Shift.
    return e->key() >= 0x20 && e->key() <= 0x7E ? e->key() : (e->key() & 0xFF);
}

}  // namespace

// Left: border 1 gives 5. Right: width 200 and border 1 give 200 - 1 - 19 = 180, so a 15 pixel box
// ends at 194 and leaves the same 4 pixels before the border. A picture 16 wide goes to 200 - 1 -
// 17 = 182, one pixel from the border. picWidth counts only for a right-aligned picture.
int DrawnCheck::checkLeftFor(bool picForCheck, int alignment, int width, int borderWidth, int picWidth)
{
    if (alignment == AlignLeft)
        return borderWidth + 4;
    return ControlMath::roundHalfEven(width - borderWidth - (picForCheck ? picWidth + 1 : 19));
}

QList<QPoint> DrawnCheck::checkMarkPixels(int checkLeft, int h)
{
    // Per row offset d from the middle row, the runs of i set.
    struct Run {
        int d, from, to;
    };
    // Both ends of a run are included, and the two runs of a split row never overlap, so no pixel
    // is listed twice.
    static const Run runs[] = {{-4, 9, 12}, {-3, 8, 11}, {-2, 7, 10}, {-1, 1, 2}, {-1, 6, 9}, {0, 1, 3},
                               {0, 5, 8},   {1, 1, 7},   {2, 2, 6},   {3, 3, 5},  {4, 4, 4}};
    // With checkLeft 5 and h 20 the origin is (6, 10), so the first run {-4, 9, 12} sets x 15 to
    // 18 in row 6. Integer division puts the middle of a face 21 high in row 10 as well.
    const int x0 = checkLeft + 1, y0 = h / 2;
    QList<QPoint> out;
    for (const Run &r : runs)
        for (int i = r.from; i <= r.to; ++i)
            out << QPoint(x0 + i, y0 + r.d);
    return out;
}

DrawnCheck::DrawnCheck(QWidget *parent) : QWidget(parent), m_hook(QStringLiteral("DrawnCheck"), this)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held, and the hover handling in
    // HandleMessage would miss the pointer coming in.
    setMouseTracking(true);
    m_font = parent ? parent->font() : QWidget::font();
    // Hovering overwrites the border colours in m_cur; these copies are what the leave handling
    // puts back.
    m_savedBorderColor = m_borderColor;
    m_savedCheckBorderColor = m_checkBorderColor;
    // m_cur starts as all zeros, so a set must be chosen before anything is painted from it.
    UseEnabledColours();
    // Hover and focus arrive after the widget's own handling of them.
    if (m_hook.hk_Attach(this)) {
        for (QEvent::Type t : {QEvent::MouseMove, QEvent::Leave, QEvent::FocusIn, QEvent::FocusOut})
            m_hook.hk_WatchMsg(this, t, WHEN_AFTER);
    }
}

DrawnCheck::~DrawnCheck()
{
    // Done here, while the object is still whole, because the engine reports to this object's
    // HandleMessage.
    m_hook.hk_DetachAll();
}

// Writes the fields directly, so loading emits no PropertyChanged and redraws only once, at the
// end. A key absent from the bag falls back to the default beside it. This is also the only place
// that sets the control type.
void DrawnCheck::ReadProperties(const PropertyBag &bag)
{
    const QFont host = parentWidget() ? parentWidget()->font() : QWidget::font();
    auto colour = [&bag](const char *key, quint32 def) {
        return bag.ReadProperty(QString::fromLatin1(key), def).toUInt();
    };
    m_font = bag.ReadProperty(QStringLiteral("Font"), host).value<QFont>();
    m_picChecked = bag.ReadProperty(QStringLiteral("PicChecked"), QPixmap()).value<QPixmap>();
    m_picUnchecked = bag.ReadProperty(QStringLiteral("PicUnchecked"), QPixmap()).value<QPixmap>();
    m_backAngle = bag.ReadProperty(QStringLiteral("BackAngle"), 90.0f).toFloat();
    m_backColor1 = colour("BackColor1", 0x00004040);
    m_backColor2 = colour("BackColor2", 0x00C0FFFF);
    m_backMiddleOut = bag.ReadProperty(QStringLiteral("BackMiddleOut"), true).toBool();
    m_borderColor = colour("BorderColor", 0);
    m_borderCurvature = bag.ReadProperty(QStringLiteral("BorderCurvature"), 0).toInt();
    m_borderIfTransparent = bag.ReadProperty(QStringLiteral("BorderIfTransparent"), true).toBool();
    m_borderWidth = bag.ReadProperty(QStringLiteral("BorderWidth"), 1).toInt();
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("Option_Check")).toString();
    m_captionColor = colour("CaptionColor", 0);
    m_checkBorderColor = colour("CheckBorderColor", 0);
    m_checkBoxAlignment = bag.ReadProperty(QStringLiteral("CheckBoxAlignment"), 0).toInt();
    m_checkBoxAngle = bag.ReadProperty(QStringLiteral("CheckBoxAngle"), 90.0f).toFloat();
    m_checkBoxColor1 = colour("CheckBoxColor1", 0);
    m_checkBoxColor2 = colour("CheckBoxColor2", 0);
    m_checkBoxMiddleOut = bag.ReadProperty(QStringLiteral("CheckBoxMiddleOut"), true).toBool();
    m_checkColor = colour("CheckColor", 0x0000FFFF);
    m_containerName = bag.ReadProperty(QStringLiteral("ContainerName"), QString()).toString();
    m_controlType = bag.ReadProperty(QStringLiteral("ControlType"), 0).toInt();
    m_disBackColor1 = colour("DisBackColor1", 0x00404040);
    m_disBackColor2 = colour("DisBackColor2", 0x00C0C0C0);
    m_disBorderColor = colour("DisBorderColor", 0x00404040);
    m_disCaptionColor = colour("DisCaptionColor", 0x00808080);
    m_disCheckBorderColor = colour("DisCheckBorderColor", 0x00808080);
    m_disCheckBoxColor1 = colour("DisCheckBoxColor1", 0x00B0B0B0);
    m_disCheckBoxColor2 = colour("DisCheckBoxColor2", 0x00B0B0B0);
    m_enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
    m_focusRectColor = colour("FocusRectColor", 0);
    m_mouseOverActions = bag.ReadProperty(QStringLiteral("MouseOverActions"), 0).toInt();
    m_mOverBorderColor = colour("MOverBorderColor", 0);
    m_mOverCheckBoxColor = colour("MOverCheckBoxColor", 0);
    m_picForCheck = bag.ReadProperty(QStringLiteral("PicForCheck"), false).toBool();
    m_showFocusRect = bag.ReadProperty(QStringLiteral("ShowFocusRect"), true).toBool();
    m_transparent = bag.ReadProperty(QStringLiteral("Transparent"), false).toBool();
    m_value = bag.ReadProperty(QStringLiteral("Value"), 0).toInt();

    m_savedBorderColor = m_borderColor;
    m_savedCheckBorderColor = m_checkBorderColor;
    // Needs the border width, alignment and pictures read above, so it cannot move up.
    LayoutCheckBox();
    // m_cur still holds the colours from before the load until one of the sets is copied in.
    if (m_enabled)
        UseEnabledColours();
    else
        UseDisabledColours();
    Redraw();
}

// Each default here equals the one in ReadProperties. Change both together, or a value left out as
// a default could come back as a different one.
PropertyBag DrawnCheck::WriteProperties() const
{
    const QFont host = parentWidget() ? parentWidget()->font() : QWidget::font();
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Font"), m_font, host);
    // An absent picture needs no entry, since reading a missing key gives a null pixmap again.
    if (!m_picChecked.isNull())
        bag.WriteProperty(QStringLiteral("PicChecked"), m_picChecked);
    if (!m_picUnchecked.isNull())
        bag.WriteProperty(QStringLiteral("PicUnchecked"), m_picUnchecked);
    bag.WriteProperty(QStringLiteral("BackAngle"), m_backAngle, 90.0f);
    bag.WriteProperty(QStringLiteral("BackColor1"), m_backColor1, 0x00004040u);
    bag.WriteProperty(QStringLiteral("BackColor2"), m_backColor2, 0x00C0FFFFu);
    bag.WriteProperty(QStringLiteral("BackMiddleOut"), m_backMiddleOut, true);
    bag.WriteProperty(QStringLiteral("BorderColor"), m_borderColor, 0u);
    bag.WriteProperty(QStringLiteral("BorderCurvature"), m_borderCurvature, 0);
    bag.WriteProperty(QStringLiteral("BorderIfTransparent"), m_borderIfTransparent, true);
    bag.WriteProperty(QStringLiteral("BorderWidth"), m_borderWidth, 1);
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, QStringLiteral("Option_Check"));
    bag.WriteProperty(QStringLiteral("CaptionColor"), m_captionColor, 0u);
    bag.WriteProperty(QStringLiteral("CheckBorderColor"), m_checkBorderColor, 0u);
    bag.WriteProperty(QStringLiteral("CheckBoxAlignment"), m_checkBoxAlignment, 0);
    bag.WriteProperty(QStringLiteral("CheckBoxAngle"), m_checkBoxAngle, 90.0f);
    bag.WriteProperty(QStringLiteral("CheckBoxColor1"), m_checkBoxColor1, 0u);
    bag.WriteProperty(QStringLiteral("CheckBoxColor2"), m_checkBoxColor2, 0u);
    bag.WriteProperty(QStringLiteral("CheckBoxMiddleOut"), m_checkBoxMiddleOut, true);
    bag.WriteProperty(QStringLiteral("CheckColor"), m_checkColor, 0x0000FFFFu);
    bag.WriteProperty(QStringLiteral("ContainerName"), m_containerName, QString());
    bag.WriteProperty(QStringLiteral("ControlType"), m_controlType, 0);
    bag.WriteProperty(QStringLiteral("DisBackColor1"), m_disBackColor1, 0x00404040u);
    bag.WriteProperty(QStringLiteral("DisBackColor2"), m_disBackColor2, 0x00C0C0C0u);
    bag.WriteProperty(QStringLiteral("DisBorderColor"), m_disBorderColor, 0x00404040u);
    bag.WriteProperty(QStringLiteral("DisCaptionColor"), m_disCaptionColor, 0x00808080u);
    bag.WriteProperty(QStringLiteral("DisCheckBorderColor"), m_disCheckBorderColor, 0x00808080u);
    bag.WriteProperty(QStringLiteral("DisCheckBoxColor1"), m_disCheckBoxColor1, 0x00B0B0B0u);
    bag.WriteProperty(QStringLiteral("DisCheckBoxColor2"), m_disCheckBoxColor2, 0x00B0B0B0u);
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    bag.WriteProperty(QStringLiteral("FocusRectColor"), m_focusRectColor, 0u);
    bag.WriteProperty(QStringLiteral("MouseOverActions"), m_mouseOverActions, 0);
    bag.WriteProperty(QStringLiteral("MOverBorderColor"), m_mOverBorderColor, 0u);
    bag.WriteProperty(QStringLiteral("MOverCheckBoxColor"), m_mOverCheckBoxColor, 0u);
    bag.WriteProperty(QStringLiteral("PicForCheck"), m_picForCheck, false);
    bag.WriteProperty(QStringLiteral("ShowFocusRect"), m_showFocusRect, true);
    bag.WriteProperty(QStringLiteral("Transparent"), m_transparent, false);
    bag.WriteProperty(QStringLiteral("Value"), m_value, 0);
    return bag;
}

// Reached from the setters, even when the new value equals the old. A toggle by the user and a
// load change fields without passing here.
void DrawnCheck::mark(const QString &key)
{
    emit PropertyChanged(key);
}

void DrawnCheck::UseEnabledColours()
{
    // Filled by position, in the order Colours declares its members. All are quint32, so a swapped
    // pair would compile and simply paint wrong. Copying the whole set also drops any hover
    // colour.
    m_cur = {m_backColor1, m_backColor2, m_borderColor, m_captionColor, m_checkBorderColor, m_checkBoxColor1,
             m_checkBoxColor2};
}

void DrawnCheck::UseDisabledColours()
{
    m_cur = {m_disBackColor1,       m_disBackColor2,     m_disBorderColor,   m_disCaptionColor,
             m_disCheckBorderColor, m_disCheckBoxColor1, m_disCheckBoxColor2};
}

// Common path of the colour setters. whenEnabled tells which set the property belongs to, and
// current points at the member of m_cur it feeds.
void DrawnCheck::setColour(quint32 &property, quint32 ole, quint32 Colours::*current, bool whenEnabled,
                           const char *key)
{
    property = ole;
    // A colour of the set not in use is only stored. Setting DisBorderColor on an enabled control
    // leaves m_cur alone, and the colour shows once setEnabled(false) copies the disabled set.
    if (m_enabled == whenEnabled)
        m_cur.*current = ole;
    mark(QString::fromLatin1(key));
    Redraw();
}

void DrawnCheck::setBackColor1(quint32 ole) { setColour(m_backColor1, ole, &Colours::back1, true, "BackColor1"); }
void DrawnCheck::setBackColor2(quint32 ole) { setColour(m_backColor2, ole, &Colours::back2, true, "BackColor2"); }
// The key is spelled as in the saved settings, with a capital C, unlike the method name.
void DrawnCheck::setBordercolor(quint32 ole) { setColour(m_borderColor, ole, &Colours::border, true, "BorderColor"); }
void DrawnCheck::setCaptionColor(quint32 ole) { setColour(m_captionColor, ole, &Colours::caption, true, "CaptionColor"); }
void DrawnCheck::setCheckBorderColor(quint32 ole)
{
    setColour(m_checkBorderColor, ole, &Colours::checkBorder, true, "CheckBorderColor");
}
void DrawnCheck::setCheckBoxColor1(quint32 ole) { setColour(m_checkBoxColor1, ole, &Colours::checkBox1, true, "CheckBoxColor1"); }
void DrawnCheck::setCheckBoxColor2(quint32 ole) { setColour(m_checkBoxColor2, ole, &Colours::checkBox2, true, "CheckBoxColor2"); }
// From here on the setters pass false: they feed the disabled set, which uses the same members of
// m_cur.
void DrawnCheck::setDisBackColor1(quint32 ole) { setColour(m_disBackColor1, ole, &Colours::back1, false, "DisBackColor1"); }
void DrawnCheck::setDisBackColor2(quint32 ole) { setColour(m_disBackColor2, ole, &Colours::back2, false, "DisBackColor2"); }
void DrawnCheck::setDisBorderColor(quint32 ole) { setColour(m_disBorderColor, ole, &Colours::border, false, "DisBorderColor"); }
void DrawnCheck::setDisCaptionColor(quint32 ole)
{
    setColour(m_disCaptionColor, ole, &Colours::caption, false, "DisCaptionColor");
}
void DrawnCheck::setDisCheckBorderColor(quint32 ole)
{
    setColour(m_disCheckBorderColor, ole, &Colours::checkBorder, false, "DisCheckBorderColor");
}
void DrawnCheck::setDisCheckBoxColor1(quint32 ole)
{
    setColour(m_disCheckBoxColor1, ole, &Colours::checkBox1, false, "DisCheckBoxColor1");
}
void DrawnCheck::setDisCheckBoxColor2(quint32 ole)
{
    setColour(m_disCheckBoxColor2, ole, &Colours::checkBox2, false, "DisCheckBoxColor2");
}

// Name forms both the method name and the announced key, so it must match the declaration in the
// class and the key used in ReadProperties. The member is stored before the signal, so a listener
// reading the property sees the new value.
#define DRAWNCHECK_PLAIN_SETTER(Name, Type, member)  \
    void DrawnCheck::set##Name(Type value)           \
    {                                                \
        member = value;                              \
        mark(QStringLiteral(#Name));                 \
        Redraw();                                    \
    }

DRAWNCHECK_PLAIN_SETTER(BackAngle, float, m_backAngle)
DRAWNCHECK_PLAIN_SETTER(BackMiddleOut, bool, m_backMiddleOut)
DRAWNCHECK_PLAIN_SETTER(BorderCurvature, int, m_borderCurvature)
DRAWNCHECK_PLAIN_SETTER(BorderIfTransparent, bool, m_borderIfTransparent)
DRAWNCHECK_PLAIN_SETTER(BorderWidth, int, m_borderWidth)
DRAWNCHECK_PLAIN_SETTER(Caption, const QString &, m_caption)
DRAWNCHECK_PLAIN_SETTER(CheckBoxAngle, float, m_checkBoxAngle)
DRAWNCHECK_PLAIN_SETTER(CheckBoxMiddleOut, bool, m_checkBoxMiddleOut)
DRAWNCHECK_PLAIN_SETTER(CheckColor, quint32, m_checkColor)
DRAWNCHECK_PLAIN_SETTER(ContainerName, const QString &, m_containerName)
DRAWNCHECK_PLAIN_SETTER(FocusRectColor, quint32, m_focusRectColor)
DRAWNCHECK_PLAIN_SETTER(MouseOverActions, int, m_mouseOverActions)
DRAWNCHECK_PLAIN_SETTER(MOverBorderColor, quint32, m_mOverBorderColor)
DRAWNCHECK_PLAIN_SETTER(MOverCheckBoxColor, quint32, m_mOverCheckBoxColor)
DRAWNCHECK_PLAIN_SETTER(PicChecked, const QPixmap &, m_picChecked)
DRAWNCHECK_PLAIN_SETTER(PicForCheck, bool, m_picForCheck)
DRAWNCHECK_PLAIN_SETTER(PicUnchecked, const QPixmap &, m_picUnchecked)
DRAWNCHECK_PLAIN_SETTER(ShowFocusRect, bool, m_showFocusRect)
DRAWNCHECK_PLAIN_SETTER(Transparent, bool, m_transparent)
DRAWNCHECK_PLAIN_SETTER(Value, int, m_value)

#undef DRAWNCHECK_PLAIN_SETTER

void DrawnCheck::setCheckBoxAlignment(int alignment)
{
    m_checkBoxAlignment = alignment;
    mark(QStringLiteral("CheckBoxAlignment"));
    // The alignment decides where the box goes, so the position must be worked out again before
    // the redraw.
    LayoutCheckBox();
    Redraw();
}

// Ignores its argument, changes nothing and emits nothing; the caller learns of the refusal only
// from the returned code.
int DrawnCheck::setControlType(int)
{
    return kDesignTimeOnly;
}

// Hides QWidget::setFont, which is not virtual: a call through a QWidget pointer reaches the base
// and leaves m_font as it was.
void DrawnCheck::setFont(const QFont &font)
{
    m_font = font;
    mark(QStringLiteral("Font"));
    Redraw();
}

// The value cleared on disabling is not kept: a box at 1 goes to 0 and is still 0 when enabled
// again. Only the Enabled key is announced, not Value.
void DrawnCheck::setEnabled(bool on)
{
    m_enabled = on;
    if (on) {
        UseEnabledColours();
    } else {
        m_value = 0;  // a disabled box is unchecked, a disabled option not chosen
        UseDisabledColours();
    }
    mark(QStringLiteral("Enabled"));
    Redraw();
}

int DrawnCheck::PictureWidth() const
{
    // A missing or empty picture counts as width 0, so with no pictures at all the result is 0.
    auto width = [](const QPixmap &p) { return p.isNull() || p.width() == 0 || p.height() == 0 ? 0 : p.width(); };
    // The wider of the two is used so that the position does not depend on the state: widths 16
    // and 20 give 20 whether checked or not.
    return qMax(width(m_picChecked), width(m_picUnchecked));
}

// Must run before Redraw whenever an input of checkLeftFor has changed. The picture width is
// refreshed only in picture mode, as the rule ignores it otherwise.
void DrawnCheck::LayoutCheckBox()
{
    if (m_picForCheck)
        m_picWidth = PictureWidth();
    m_checkLeft = checkLeftFor(m_picForCheck, m_checkBoxAlignment, width(), m_borderWidth, m_picWidth);
}

void DrawnCheck::toggle()
{
    // Anything other than 1 becomes 1, so a stored -1 or 2 goes to 1 first and to 0 on the next
    // toggle.
    m_value = m_value == 1 ? 0 : 1;
    Redraw();
}

void DrawnCheck::SelectOption()
{
    m_value = kTrue;
    Redraw();
    // The option buttons of one container are one group.
    const QWidget *container = parentWidget();
    // The search covers all descendants of the window, and the parent test narrows it to this
    // group. A control without a parent is its own window and finds no others to clear.
    const QWidget *top = window();
    // Only -1 counts as chosen, so a ticked check box (1) on the same container stays ticked.
    // setValue is a plain setter and does not come back here, so clearing cannot loop.
    for (DrawnCheck *other : top->findChildren<DrawnCheck *>())
        if (other != this && other->parentWidget() == container && other->Value() == kTrue)
            other->setValue(0);
}

void DrawnCheck::keyPressEvent(QKeyEvent *event)
{
    if (!m_enabled)
        return;
    // Set for whichever key is pressed; until it is cleared, a mouse release does not count as a
    // click. Auto-repeat is not filtered here, so KeyDown repeats while a key is held.
    m_keyIsDown = true;
    emit KeyDown(keyCodeOf(event), shiftKeyCode(event->modifiers()));
}

void DrawnCheck::keyReleaseEvent(QKeyEvent *event)
{
    // A held key can produce repeated releases; without this test, holding Space would keep
    // toggling the box.
    if (event->isAutoRepeat())
        return;
    // Cleared before the checks below, so a release that has no other effect still frees the
    // mouse.
    m_keyIsDown = false;
    const int code = keyCodeOf(event);
    // Only Space acts, and not while a mouse button is held. Other keys give KeyDown but neither
    // KeyUp nor KeyPress.
    if (code != 32 || !m_enabled || m_mouseIsDown)
        return;
    if (m_controlType == OptionButton) {
        // A chosen option stays chosen; it is cleared by choosing another in its group. The
        // signals below are sent either way.
        if (m_value != kTrue)
            SelectOption();
    } else {
        toggle();
    }
    // Sent after the change, so handlers read the new Value. The keyboard path does not emit
    // Click.
    emit KeyUp(code, shiftKeyCode(event->modifiers()));
    emit KeyPress(code);
}

void DrawnCheck::mousePressEvent(QMouseEvent *event)
{
    if (!m_enabled)
        return;
    // Set for whichever button is pressed; it holds off Space until the release or a loss of
    // focus.
    m_mouseIsDown = true;
    emit MouseDown(mouseButtonCode(event->button()), shiftKeyCode(event->modifiers()), event->position().x(),
                   event->position().y());
}

void DrawnCheck::mouseReleaseEvent(QMouseEvent *event)
{
    // Comes before the early return, so a release outside the control or of another button cannot
    // leave Space blocked.
    m_mouseIsDown = false;
    // Only a release over this very control counts.
    const QPoint global = event->globalPosition().toPoint();
    const QWidget *under = QApplication::widgetAt(global);
    // Qt delivers the release to the widget that got the press, wherever the pointer is now.
    // widgetAt gives null where none of the program's widgets lies, and then the position is
    // tested against the control's own rectangle.
    const bool overSelf = under ? under == this : rect().contains(event->position().toPoint());
    // MouseUp and Click therefore come only for a left release that counts; a right press gives
    // MouseDown alone.
    if (!overSelf || event->button() != Qt::LeftButton || !m_enabled || m_keyIsDown)
        return;
    if (m_controlType == OptionButton) {
        if (m_value != kTrue)
            SelectOption();
    } else {
        toggle();
    }
    emit MouseUp(1, shiftKeyCode(event->modifiers()), event->position().x(), event->position().y());
    emit Click();
}

// Only observes: the unnamed flags are left untouched, so the engine's handling of the event is
// not altered from here.
void DrawnCheck::HandleMessage(bool before, bool &, bool &, QWidget *, QEvent *message, int &)
{
    if (before)
        return;
    switch (message->type()) {
    case QEvent::FocusIn:
        // A disabled control still receives the focus from Qt but does not record it.
        if (m_enabled) {
            m_hasFocus = true;
            Redraw();
        }
        break;
    case QEvent::FocusOut:
        // After the focus has gone, the matching release may reach another widget, and a flag left
        // set would block the mouse or Space from then on.
        m_hasFocus = m_keyIsDown = m_mouseIsDown = false;
        Redraw();
        break;
    case QEvent::MouseMove:
        // Moves keep arriving while the pointer is inside; the flag lets only the first one of a
        // visit through.
        if (m_enabled && !m_mouseInside) {
            m_mouseInside = true;
            emit MouseEnter();
            // The actions are bits, so 3 recolours both borders. They are read after MouseEnter is
            // emitted, so a handler may still change them for this visit.
            if (m_mouseOverActions & MouseOverBorder)
                m_cur.border = m_mOverBorderColor;
            if (m_mouseOverActions & MouseOverCheckBorder)
                m_cur.checkBorder = m_mOverCheckBoxColor;
            if (m_mouseOverActions >= 1 && m_mouseOverActions <= 3)
                Redraw();
        }
        break;
    case QEvent::Leave:
        // Qt tells the leave whether or not the pointer was seen entering.
        if (!m_mouseInside)
            break;
        // Not tied to m_enabled, so a control disabled under the pointer still sends the
        // MouseLeave that pairs with its MouseEnter.
        m_mouseInside = false;
        emit MouseLeave();
        if (m_mouseOverActions != 0) {
            m_cur.border = m_savedBorderColor;
            m_cur.checkBorder = m_savedCheckBorderColor;
            Redraw();
        }
        break;
    default: break;
    }
}

void DrawnCheck::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Measured again whether or not picture mode is on, unlike in LayoutCheckBox.
    m_picWidth = PictureWidth();
    // Starts each showing from a full colour set, without hover colours left in m_cur.
    if (m_enabled)
        UseEnabledColours();
    else
        UseDisabledColours();
    Redraw();
}

void DrawnCheck::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A right-aligned box depends on the width, which Qt has already updated here: with border 1,
    // growing from 200 to 300 moves it from 180 to 280.
    LayoutCheckBox();
    Redraw();
}
