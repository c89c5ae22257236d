/*
 * Keeps a button's look in a few members (edge, highlight flag, caption colour and caption home
 * position) that the event handlers change and paintEvent reads. Run-time setters store a value,
 * then let UpdateButton re-apply the parts named by its flags. Pointer entry and exit go through
 * highlight; press and release wrap a mouse or key press and hold m_hoverOn off in between, so
 * that a pointer crossing the border does not undo the sunken edge. The caption is a child label:
 * placeCaption records where it rests, and press and release move it relative to that spot.
 */
#include "controls/flatbutton.h"

#include "controls/OleColor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace {

constexpr quint32 kButtonText = 0x80000012;

// The label reads rich text, so a "<" or "&" in a caption must be escaped or it would be taken as
// markup.
QString escaped(QChar c)
{
    return QString(c).toHtmlEscaped();
}

// The caption as the label shows it: "&&" as "&", the access key underlined.
QString shownCaption(const QString &caption, QChar key)
{
    // With key C, "A&&B &Cut" is shown as "A&B Cut" with the C underlined. A single "&" before
    // another character is dropped; one that ends the caption has nothing to mark and is shown as
    // it is.
    QString out;
    bool underlined = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            const QChar next = caption.at(i + 1);
            ++i;
            if (next == QLatin1Char('&')) {
                out += QStringLiteral("&amp;");
            } else if (!underlined && !key.isNull() && next == key) {
                out += QStringLiteral("<u>") + escaped(next) + QStringLiteral("</u>");
                underlined = true;
            } else {
                out += escaped(next);
            }
            continue;
        }
        out += escaped(c);
    }
    return out;
}

}  // namespace

QChar flatbutton::accessKeyOf(const QString &caption)
{
    // From the last character towards the first: an "&&" pair is skipped
    // whole; a single "&" names the character after it.
    for (qsizetype i = caption.size() - 1; i >= 0; --i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (i > 0 && caption.at(i - 1) == QLatin1Char('&')) {
            --i;
            continue;
        }
        if (i + 1 < caption.size())
            return caption.at(i + 1);
        // The search stops at this "&" even if an earlier one names a letter: "&File &" has no
        // access key.
        return {};
    }
    return {};
}

flatbutton::flatbutton(QWidget *parent) : QWidget(parent), lblcaption(new QLabel(this))
{
    // Focus by Tab and by click; without focus the Space and Enter handlers would get no keys.
    setFocusPolicy(Qt::StrongFocus);
    lblcaption->setObjectName(QStringLiteral("lblcaption"));
    lblcaption->setAlignment(Qt::AlignCenter);
    lblcaption->setTextFormat(Qt::RichText);
    // The label covers nearly the whole button, so mouse events must pass through it to the
    // button's own handlers.
    lblcaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblcaption->setAttribute(Qt::WA_TranslucentBackground);
    m_font = parent ? parent->font() : QWidget::font();
    resize(81, 25);  // 1215 by 375 twips
    // ApplyEdge is left out, so a new button starts flat.
    UpdateButton(ApplyBackColor | ApplyCaption | ApplyEnabled | ApplyFont);
    setCaptionColour(kButtonText);
}

// Fills the members directly, so no PropertyChanged is emitted. This is also the way to set
// AlwaysHighlighted and FocusRect, whose setters refuse. The defaults here must match those in
// WriteProperties, or a button would not read back as it was saved.
void flatbutton::ReadProperties(const PropertyBag &bag)
{
    const QFont host = parentWidget() ? parentWidget()->font() : QWidget::font();
    m_alwaysHighlighted = bag.ReadProperty(QStringLiteral("AlwaysHighlighted"), false).toBool();
    m_backColor = bag.ReadProperty(QStringLiteral("BackColor"), 0x8000000Fu).toUInt();
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("Flatbutton")).toString();
    m_focusRect = bag.ReadProperty(QStringLiteral("FocusRect"), false).toBool();
    m_font = bag.ReadProperty(QStringLiteral("Font"), host).value<QFont>();
    m_enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
    m_hoverColor = bag.ReadProperty(QStringLiteral("HoverColor"), kButtonText).toUInt();
    UpdateButton(ApplyBackColor | ApplyCaption | ApplyEnabled | ApplyFont);
    // Must follow UpdateButton, whose ApplyBackColor step removes the edge. With m_hoverOn off,
    // enter and leave no longer change the raised look.
    if (m_alwaysHighlighted) {
        m_edge = EdgeRaised;
        m_hoverOn = false;
        update();
    } else {
        m_hoverOn = true;
    }
}

PropertyBag flatbutton::WriteProperties() const
{
    const QFont host = parentWidget() ? parentWidget()->font() : QWidget::font();
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("AlwaysHighlighted"), m_alwaysHighlighted, false);
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, 0x8000000Fu);
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, QStringLiteral("Flatbutton"));
    bag.WriteProperty(QStringLiteral("FocusRect"), m_focusRect, false);
    bag.WriteProperty(QStringLiteral("Font"), m_font, host);
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    bag.WriteProperty(QStringLiteral("HoverColor"), m_hoverColor, kButtonText);
    return bag;
}

int flatbutton::setAlwaysHighlighted(bool)
{
    return kReadOnlyAtRunTime;
}

int flatbutton::setFocusRect(bool)
{
    return kReadOnlyAtRunTime;
}

void flatbutton::setBackColor(quint32 ole)
{
    m_backColor = ole;
    UpdateButton(ApplyBackColor | ApplyEdge);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void flatbutton::setCaption(const QString &caption)
{
    m_caption = caption;
    UpdateButton(ApplyCaption);
    emit PropertyChanged(QStringLiteral("Caption"));
}

void flatbutton::setFont(const QFont &font)
{
    m_font = font;
    UpdateButton(ApplyFont);
    emit PropertyChanged(QStringLiteral("Font"));
}

void flatbutton::setEnabled(bool on)
{
    m_enabled = on;
    UpdateButton(ApplyEnabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

// The colour is just stored; the next highlight(true) applies it.
void flatbutton::setHoverColor(quint32 ole)
{
    m_hoverColor = ole;
    emit PropertyChanged(QStringLiteral("HoverColor"));
}

// The steps run in a fixed order whatever the flags: ApplyEdge comes last, so setBackColor, which
// passes both flags, ends with a raised edge although ApplyBackColor has just cleared it.
void flatbutton::UpdateButton(int flags)
{
    if (flags & ApplyBackColor) {
        m_edge = EdgeNone;
        update();
    }
    if (flags & ApplyCaption) {
        m_accessKey = accessKeyOf(m_caption);
        lblcaption->setText(shownCaption(m_caption, m_accessKey));
        // The old shortcut has to go first: with two live shortcuts on the same key, Qt reports
        // the key as ambiguous and activates neither.
        delete m_shortcut;
        m_shortcut = nullptr;
        if (!m_accessKey.isNull()) {
            // Qt's letter keys have the codes of the capitals, hence toUpper: "s" (0x73) becomes
            // "S" (0x53), which is Qt::Key_S. The shortcut works anywhere in the button's window,
            // without focus, and emits Click without the sunken look.
            m_shortcut = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier,
                                                                    Qt::Key(m_accessKey.toUpper().unicode()))),
                                       this);
            m_shortcut->setContext(Qt::WindowShortcut);
            connect(m_shortcut, &QShortcut::activated, this, [this] {
                if (m_enabled)
                    emit Click(ClickAccessKey);
            });
        }
        // Whether the cross replaces the label depends on caption and font together, so the font
        // step repeats this test.
        lblcaption->setVisible(!paintsCloseCross());
    }
    if (flags & ApplyFont) {
        lblcaption->setFont(m_font);
        lblcaption->setVisible(!paintsCloseCross());
        placeCaption();
    }
    if (flags & ApplyEnabled) {
        lblcaption->setEnabled(m_enabled);
        // The class name is needed: a plain setEnabled would call this class's own, which calls
        // UpdateButton again without end.
        QWidget::setEnabled(m_enabled);
        if (!m_enabled && !m_alwaysHighlighted && m_isHighlighted)
            highlight(false);  // the pointer is never over a disabled button
    }
    if (flags & ApplyEdge) {
        m_edge = EdgeRaised;
        update();
    }
}

// A caption of 100 x 20 asks for 112 x 26; one of 40 x 15 stays at 81 x 25.
QSize flatbutton::sizeHint() const
{
    const QSize caption = lblcaption->sizeHint();
    return QSize(std::max(81, caption.width() + 12), std::max(25, caption.height() + 6));
}

QSize flatbutton::minimumSizeHint() const
{
    const QSize caption = lblcaption->sizeHint();
    return QSize(caption.width() + 6, caption.height() + 2);
}

// The caption must be exactly a small "r", while the font's name matches in any case. Since the
// cross is drawn with lines, it does not need the font to be installed.
bool flatbutton::paintsCloseCross() const
{
    // "r" in the Marlett symbol font is the close cross; it is painted here.
    return m_caption == QLatin1String("r") && m_font.family().compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0;
}

// adjustSize is used for the height alone; the width is then set to the button's less one pixel a
// side, and the label centres its text in it. A label 13 high on an 81 x 25 button gets top 12 - 6
// = 6 and width 79. Call it whenever the font or size changes, or release would put the caption
// back in an outdated place.
void flatbutton::placeCaption()
{
    lblcaption->adjustSize();
    const int h = lblcaption->height();
    lblcaption->setGeometry(1, height() / 2 - h / 2, width() - 2, h);
    m_homeLeft = lblcaption->x();
    m_homeTop = lblcaption->y();
}

void flatbutton::setCaptionColour(quint32 ole)
{
    QPalette pal = lblcaption->palette();
    // Without a colour group, setColor sets active, inactive and disabled alike.
    pal.setColor(QPalette::WindowText, oleColor(ole));
    lblcaption->setPalette(pal);
    // The button itself needs repainting too, because the close cross takes its colour from the
    // label's palette.
    update();
}

// Flag, edge and caption colour change together here, so that enterEvent and leaveEvent can trust
// the flag and skip work already done.
void flatbutton::highlight(bool on)
{
    m_isHighlighted = on;
    m_edge = on ? EdgeRaised : EdgeNone;
    setCaptionColour(on ? m_hoverColor : kButtonText);
}

void flatbutton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_hoverOn && m_enabled && !m_isHighlighted)
        highlight(true);
}

void flatbutton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hoverOn && m_isHighlighted)
        highlight(false);
}

void flatbutton::press()
{
    m_hoverOn = false;
    m_pressed = true;
    // Measured from the home position, not from where the label is now, so a second press without
    // a release does not push it further.
    lblcaption->move(m_homeLeft + 1, m_homeTop + 1);
    m_edge = EdgeSunken;
    update();
}

// With the pointer still over it the button returns to the raised look, otherwise to the flat one.
// An always highlighted button stays raised, and its m_hoverOn stays off.
void flatbutton::release(bool pointerOver)
{
    m_pressed = false;
    lblcaption->move(m_homeLeft, m_homeTop);
    if (pointerOver || m_alwaysHighlighted) {
        m_edge = EdgeRaised;
        m_isHighlighted = true;
    } else {
        m_edge = EdgeNone;
        m_isHighlighted = false;
    }
    if (!m_alwaysHighlighted)
        m_hoverOn = true;
    update();
}

void flatbutton::click()
{
    if (m_enabled)
        emit Click(ClickMouse);
}

// Any mouse button sinks the edge, but mouseReleaseEvent emits Click for the left one alone.
void flatbutton::mousePressEvent(QMouseEvent *event)
{
    if (!m_enabled)
        return;
    event->accept();
    press();
}

void flatbutton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_enabled)
        return;
    // Letting go outside cancels the click: on an 81 pixel wide button x = 80 still counts, x = 81
    // does not.
    const bool over = rect().contains(event->position().toPoint());
    release(over);
    if (event->button() == Qt::LeftButton && over)
        emit Click(ClickMouse);
}

void flatbutton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (!m_enabled || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key sinks the button once, yet Click is emitted again with every repeat. Unlike the
    // mouse, a key clicks on the way down.
    if (!event->isAutoRepeat())
        press();
    emit Click(ClickKey);
}

void flatbutton::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Auto-repeat also sends releases; skipping them keeps the button sunken until the key is
    // really let go.
    if (!m_enabled || event->isAutoRepeat()
        || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    release(underMouse());
}

void flatbutton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // m_focusShown can become true just for a button with FocusRect, so paintEvent need not test
    // that property.
    if (m_focusRect) {
        m_focusShown = true;
        update();
    }
}

void flatbutton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_focusRect) {
        m_focusShown = false;
        update();
    }
}

void flatbutton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The home position depends on the button's size, so it is worked out again here.
    placeCaption();
    if (m_alwaysHighlighted)
        m_edge = EdgeRaised;
}

void flatbutton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, oleColor(m_backColor));
    const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
    if (m_edge != EdgeNone) {
        // Sunken is raised with the two colours swapped. Bottom and right are filled last, so the
        // top right and bottom left corners take their colour.
        const QColor topLeft = m_edge == EdgeRaised ? light : dark;
        const QColor bottomRight = m_edge == EdgeRaised ? dark : light;
        p.fillRect(QRect(0, 0, r.width(), 1), topLeft);
        p.fillRect(QRect(0, 0, 1, r.height()), topLeft);
        p.fillRect(QRect(0, r.height() - 1, r.width(), 1), bottomRight);
        p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), bottomRight);
    }
    if (m_focusShown) {
        QPen pen(palette().color(QPalette::WindowText), 0, Qt::DotLine);
        p.setPen(pen);
        // drawRect's outline reaches one pixel past the given width, so 7 is taken off to leave 3
        // free on both sides: at width 81 it runs from 3 to 77.
        p.drawRect(QRect(3, 3, r.width() - 7, r.height() - 7));
    }
    if (paintsCloseCross()) {
        // The close box's cross, thick as the symbol font draws it.
        const QColor c = lblcaption->palette().color(m_enabled ? QPalette::Active : QPalette::Disabled,
                                                     QPalette::WindowText);
        // About half the shorter side, and at least 4: a 13 x 13 box gives 6 - 1 = 5, an 8 x 8 box
        // would give 3 and gets 4.
        const int s = qMax(4, qMin(r.width(), r.height()) / 2 - 1);
        // press moves the label, which is hidden here, so the cross has to make the one pixel
        // shift itself.
        const QPoint centre = r.center() + (m_pressed ? QPoint(1, 1) : QPoint());
        const QRect box(centre.x() - s / 2, centre.y() - s / 2, s, s);
        p.setPen(QPen(c, 1.6));
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
    }
}
