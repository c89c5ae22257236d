/*
 * Paints a button as one of three stretched face pictures with a caption label on top. An event
 * filter on the label turns its mouse events into the down and up faces and Click, while the
 * pointer entering or leaving the whole widget switches the over face. Caption, font and enabled
 * state live in the label itself; the text colour is also kept as the number it was given.
 * ReadProperties and WriteProperties carry these settings in and out of a property bag.
 */
#include "controls/CMDButton.h"

#include "controls/ControlMath.h"
#include "controls/OleColor.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Positions are worked out in twips and turned into pixels last: 225 twips make a caption 15
// pixels high.
constexpr int kTwipsPerPixel = 15;
constexpr int kCaptionTwips = 225;

int buttonPixels(int twips)
{
    return ControlMath::roundHalfEven(twips / double(kTwipsPerPixel));
}

}  // namespace

// A button 33 pixels high has 495 twips: (495 - 225) / 2 + 80 = 215, which is pixel 14.
int CMDButton::captionTopTwips(int heightTwips)
{
    // 80 twips below the middle, clear of the band along the top.
    return (heightTwips - kCaptionTwips) / 2 + 80;
}

// The pictures load at the first call and are shared by all buttons. Face values index the array
// directly, so the enum must keep the order up, over, down.
QPixmap CMDButton::facePicture(Face face)
{
    static const QPixmap faces[] = {QPixmap(QStringLiteral(":/controls/faces/up.png")),
                                    QPixmap(QStringLiteral(":/controls/faces/over.png")),
                                    QPixmap(QStringLiteral(":/controls/faces/down.png"))};
    return faces[face];
}

CMDButton::CMDButton(const QString &caption, QWidget *parent)
    : QWidget(parent), lblCaption(new QLabel(caption, this)), m_instance(caption)
{
    // The first caption doubles as the object name and, in m_instance, as the default for the
    // Caption property; setCaption changes neither.
    setObjectName(caption);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    lblCaption->setAttribute(Qt::WA_TranslucentBackground);
    lblCaption->setCursor(Qt::PointingHandCursor);
    // The label lies over the button and gets the mouse first, so its events are caught here.
    lblCaption->installEventFilter(this);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    lblCaption->setFont(f);
    setForeColor(0);
    resize(100, 33);
}

// Writes to the label directly instead of through the setters, so loading emits no
// PropertyChanged. The defaults must match those in WriteProperties.
void CMDButton::ReadProperties(const PropertyBag &bag)
{
    lblCaption->setText(bag.ReadProperty(QStringLiteral("Caption"), m_instance).toString());
    QFont f = lblCaption->font();
    f.setBold(bag.ReadProperty(QStringLiteral("Bold"), false).toBool());
    f.setItalic(bag.ReadProperty(QStringLiteral("Italic"), false).toBool());
    f.setUnderline(bag.ReadProperty(QStringLiteral("Underline"), false).toBool());
    f.setFamily(bag.ReadProperty(QStringLiteral("FontName"), QStringLiteral("Tahoma")).toString());
    f.setPointSize(bag.ReadProperty(QStringLiteral("FontSize"), 8).toInt());
    lblCaption->setFont(f);
    m_foreColor = bag.ReadProperty(QStringLiteral("ForeColor"), 0u).toUInt();
    QPalette pal = lblCaption->palette();
    pal.setColor(QPalette::WindowText, oleColor(m_foreColor));
    lblCaption->setPalette(pal);
    lblCaption->setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
}

PropertyBag CMDButton::WriteProperties() const
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Caption"), Caption(), m_instance);
    bag.WriteProperty(QStringLiteral("Bold"), Bold(), false);
    bag.WriteProperty(QStringLiteral("Italic"), Italic(), false);
    bag.WriteProperty(QStringLiteral("Underline"), Underline(), false);
    bag.WriteProperty(QStringLiteral("FontName"), FontName(), QStringLiteral("Tahoma"));
    bag.WriteProperty(QStringLiteral("FontSize"), FontSize(), 8);
    // Saves the number as given, not the colour resolved from it.
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, 0u);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    return bag;
}

void CMDButton::setCaption(const QString &caption)
{
    lblCaption->setText(caption);
    emit PropertyChanged(QStringLiteral("Caption"));
}

// Shared end of the font setters: each copies the label's font, changes one trait and passes the
// property's name as key. The signal goes out even when the value is unchanged.
void CMDButton::setLabelFont(const QFont &font, const QString &key)
{
    lblCaption->setFont(font);
    emit PropertyChanged(key);
}

void CMDButton::setFontName(const QString &name)
{
    QFont f = lblCaption->font();
    f.setFamily(name);
    setLabelFont(f, QStringLiteral("FontName"));
}

// A font sized in pixels has no point size, and Qt then reports -1.
int CMDButton::FontSize() const
{
    return ControlMath::roundHalfEven(lblCaption->font().pointSizeF());
}

void CMDButton::setFontSize(double points)
{
    // The label keeps whole points.
    QFont f = lblCaption->font();
    f.setPointSize(ControlMath::roundHalfEven(points));
    setLabelFont(f, QStringLiteral("FontSize"));
}

void CMDButton::setBold(bool on)
{
    QFont f = lblCaption->font();
    f.setBold(on);
    setLabelFont(f, QStringLiteral("Bold"));
}

void CMDButton::setItalic(bool on)
{
    QFont f = lblCaption->font();
    f.setItalic(on);
    setLabelFont(f, QStringLiteral("Italic"));
}

void CMDButton::setUnderline(bool on)
{
    QFont f = lblCaption->font();
    f.setUnderline(on);
    setLabelFont(f, QStringLiteral("Underline"));
}

void CMDButton::setForeColor(quint32 ole)
{
    m_foreColor = ole;
    QPalette pal = lblCaption->palette();
    pal.setColor(QPalette::WindowText, oleColor(ole));
    lblCaption->setPalette(pal);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

// Switches the label alone; the face stays as it is and no PropertyChanged is emitted.
void CMDButton::setEnabled(bool on)
{
    lblCaption->setEnabled(on);
}

// Runs on release and also when the pointer leaves, so ButtonUp does not prove that a press has
// ended; Click is the signal for that.
void CMDButton::ShowUp()
{
    m_face = FaceUp;
    update();
    emit ButtonUp();
}

void CMDButton::ShowDown()
{
    m_face = FaceDown;
    update();
    emit ButtonDown();
}

void CMDButton::ShowOver()
{
    m_face = FaceOver;
    update();
    emit MouseOver();
}

bool CMDButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblCaption && isEnabled()) {
        // Qt sends a double click in place of the second press, so without it the second of two
        // quick clicks would not show the down face.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                ShowDown();
            // Other mouse buttons are swallowed too, without any effect.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // Wherever the pointer is now: a press on the caption released
            // outside the button still clicks, as the shop's buttons always did.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // The face is up again before Click runs its handlers. It stays up while the
                // pointer remains, and the over face returns at the next enter.
                ShowUp();
                emit Click();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// m_isOver lets MouseOver go out once per stay, and lets leaveEvent raise the face just for a stay
// that was noted here.
void CMDButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (isEnabled() && !m_isOver) {
        m_isOver = true;
        ShowOver();
    }
}

void CMDButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (isEnabled() && m_isOver) {
        m_isOver = false;
        ShowUp();
    }
}

void CMDButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The background goes first, to show through any transparent parts of the picture.
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), facePicture(m_face));
}

// The caption spans the full width at a fixed height and must be placed anew at each size: at 100
// x 33 it lies at y 14, 15 pixels high.
void CMDButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int hTwips = height() * kTwipsPerPixel;
    lblCaption->setGeometry(0, buttonPixels(captionTopTwips(hTwips)), width(), buttonPixels(kCaptionTwips));
}
