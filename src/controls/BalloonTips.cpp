/*
 * Drives one tip window through two single-shot timers and an event filter on the widget it
 * belongs to. The pointer entering that widget starts the delay timer, whose timeout shows the tip
 * near the pointer and starts the visible timer that hides it again. Setters keep their value for
 * the next window and may also pass it to the live one. The window sizes and masks itself first
 * and paints later, so both steps must use the same measures, fonts and line breaks.
 */
#include "controls/BalloonTips.h"

#include "controls/OleColor.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kStemHeight = 14, kStemWidth = 16, kRadius = 6, kPad = 8, kIconSize = 16;

// Used for both measuring and drawing; converting in one place alone would make the window size
// disagree with the text painted in it.
QString withPlainLineBreaks(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// An unknown number gives a null icon that paints nothing, though layout still reserves its space
// because it tests just for non-zero.
QIcon iconFor(int icon)
{
    QStyle *s = QApplication::style();
    switch (icon) {
    case BalloonTips::IconInfo: return s->standardIcon(QStyle::SP_MessageBoxInformation);
    case BalloonTips::IconWarning: return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case BalloonTips::IconError: return s->standardIcon(QStyle::SP_MessageBoxCritical);
    default: return {};
    }
}

}  // namespace

// ---- the tip window ----------------------------------------------------------------

BalloonTipWindow::BalloonTipWindow(bool balloon, QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_balloon(balloon)
{
    // The tip must not take the keyboard focus from the window being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    const QPalette pal = QApplication::palette();
    m_fore = pal.color(QPalette::ToolTipText);
    m_back = pal.color(QPalette::ToolTipBase);
}

void BalloonTipWindow::setContent(const QString &title, int icon, const QString &text)
{
    m_title = title;
    m_icon = icon;
    m_text = text;
    layoutContent();
}

// 0xFFFFFFFF leaves that colour as it is, so one colour can be changed alone. From other values
// the top byte is dropped before conversion.
void BalloonTipWindow::setColours(quint32 fore, quint32 back)
{
    if (fore != 0xFFFFFFFFu)
        m_fore = oleColor(fore & 0x00FFFFFF);
    if (back != 0xFFFFFFFFu)
        m_back = oleColor(back & 0x00FFFFFF);
    update();
}

// The right and bottom edges come in by one pixel so that the outline from drawRect stays inside
// the window. A balloon also gives its top 14 pixels to the stem.
QRect BalloonTipWindow::bodyRect() const
{
    return m_balloon ? rect().adjusted(0, kStemHeight, -1, -1) : rect().adjusted(0, 0, -1, -1);
}

// Text breaks at its own line breaks alone, since no word wrap is asked for. An untitled balloon
// with text of 100 x 13 becomes 117 x 44: padding of 8 on each side, one pixel for the outline and
// 14 for the stem.
void BalloonTipWindow::layoutContent()
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plain(font()), heavy(bold);
    const QRect textBox = plain.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, withPlainLineBreaks(m_text));
    int w = textBox.width();
    int h = textBox.height();
    if (!m_title.isEmpty() || m_icon != 0) {
        const int titleWidth = (m_icon != 0 ? kIconSize + 6 : 0) + heavy.horizontalAdvance(m_title);
        w = qMax(w, titleWidth);
        h += qMax(kIconSize, heavy.height()) + 6;
    }
    resize(w + 2 * kPad + 1, h + 2 * kPad + 1 + (m_balloon ? kStemHeight : 0));
    // Must follow the resize, as bodyRect reads the current size. The stem reaches one pixel into
    // the body so that simplified() joins both into one shape.
    if (m_balloon) {
        QPainterPath path;
        path.addRoundedRect(QRectF(bodyRect()).adjusted(0, 0, 1, 1), kRadius, kRadius);
        QPolygonF stem;
        stem << QPointF(m_stemX, 0) << QPointF(m_stemX, kStemHeight + 1) << QPointF(m_stemX + kStemWidth, kStemHeight + 1);
        path.addPolygon(stem);
        setMask(QRegion(path.simplified().toFillPolygon().toPolygon()));
    }
    update();
}

// The stem's tip is the window's top edge, so y needs no offset. With a screen spanning x 0 to
// 1919, a tip 200 wide pointing at 1800 is pushed left to 1719, and its stem moves to 81 to keep
// pointing at 1800.
void BalloonTipWindow::pointAt(const QPoint &global, bool centred)
{
    m_pointsAt = global;
    QPoint topLeft = global - QPoint(centred ? width() / 2 : m_stemX, 0);
    if (const QScreen *screen = QGuiApplication::screenAt(global)) {
        const QRect area = screen->availableGeometry();
        // The qMax keeps the upper bound from falling below the lower one when the tip is wider
        // than the screen; it then starts at the left edge.
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - width())));
    }
    // Keeps the stem clear of the rounded corners.
    const int stemX = qBound(kRadius, global.x() - topLeft.x(), qMax(kRadius, width() - kStemWidth - kRadius));
    // Mask and painting both depend on the stem's place, so the mask is rebuilt before the window
    // moves. The bounded stem may differ from the wanted one, hence x is worked out again.
    if (stemX != m_stemX) {
        m_stemX = stemX;
        layoutContent();
        topLeft.setX(global.x() - m_stemX);
    }
    move(topLeft);
}

void BalloonTipWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    const QRect body = bodyRect();
    p.setPen(m_fore);
    if (m_balloon) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Half-pixel offsets centre the one-pixel pen on whole pixels, which keeps the antialiased
        // outline sharp.
        path.addRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        QPolygonF stem;
        stem << QPointF(m_stemX + 0.5, 0.5) << QPointF(m_stemX + 0.5, kStemHeight + 1)
             << QPointF(m_stemX + kStemWidth, kStemHeight + 1);
        path.addPolygon(stem);
        p.drawPath(path.simplified());
        p.setRenderHint(QPainter::Antialiasing, false);
    } else {
        p.drawRect(body);
    }
    int y = body.top() + kPad;
    const int x = body.left() + kPad;
    if (!m_title.isEmpty() || m_icon != 0) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics heavy(bold);
        // Same row height and gap of 6 as in layoutContent; change them together.
        const int lineH = qMax(kIconSize, heavy.height());
        int tx = x;
        if (m_icon != 0) {
            iconFor(m_icon).paint(&p, QRect(x, y + (lineH - kIconSize) / 2, kIconSize, kIconSize));
            tx += kIconSize + 6;
        }
        p.setFont(bold);
        p.drawText(QRect(tx, y, body.right() - tx, lineH), Qt::AlignLeft | Qt::AlignVCenter, m_title);
        p.setFont(font());
        y += lineH + 6;
    }
    p.drawText(QRect(x, y, body.right() - x, body.bottom() - y), Qt::AlignLeft | Qt::AlignTop, withPlainLineBreaks(m_text));
}

// Hides rather than closes: WA_DeleteOnClose would delete the window on close, and it could not be
// shown again.
void BalloonTipWindow::mousePressEvent(QMouseEvent *)
{
    hide();
}

// ---- the wrapper -------------------------------------------------------------------

BalloonTips::BalloonTips(QObject *parent) : QObject(parent), m_delay(new QTimer(this)), m_visible(new QTimer(this))
{
    m_delay->setSingleShot(true);
    m_visible->setSingleShot(true);
    // The pointer is read when the delay ends, not when it entered, so the tip appears where the
    // pointer rests by then.
    connect(m_delay, &QTimer::timeout, this, [this] {
        if (m_parent)
            showAt(QCursor::pos() + QPoint(0, 20));
    });
    connect(m_visible, &QTimer::timeout, this, [this] {
        if (m_tip)
            m_tip->hide();
    });
}

// The window is a child of the watched widget, not of this object, and would otherwise outlive it.
BalloonTips::~BalloonTips()
{
    Destroy();
}

// A live tip takes the change only when title and icon are both set; until then the value waits
// for the other setter or for CreateToolTip, which accepts either one alone.
void BalloonTips::setIcon(int icon)
{
    m_icon = icon;
    if (m_tip && !m_title.isEmpty() && m_icon != 0)
        m_tip->setContent(m_title, m_icon, m_tipText);
}

void BalloonTips::setTitle(const QString &title)
{
    m_title = title;
    if (m_tip && !m_title.isEmpty() && m_icon != 0)
        m_tip->setContent(m_title, m_icon, m_tipText);
}

void BalloonTips::setForeColor(quint32 rgb)
{
    m_foreColor = rgb;
    if (m_tip)
        m_tip->setColours(rgb, 0xFFFFFFFFu);
}

void BalloonTips::setBackColor(quint32 rgb)
{
    m_backColor = rgb;
    if (m_tip)
        m_tip->setColours(0xFFFFFFFFu, rgb);
}

// Passes back the window's own title and icon, so stored ones it has not taken yet stay pending.
void BalloonTips::setTipText(const QString &text)
{
    m_tipText = text;
    if (m_tip)
        m_tip->setContent(m_tip->title(), m_tip->icon(), m_tipText);
}

void BalloonTips::CreateToolTip(QWidget *parent)
{
    Destroy();
    m_parent = parent;
    if (!parent)
        return;
    // The style is fixed here; a later setStyle shows at the next CreateToolTip.
    m_tip = new BalloonTipWindow(m_style == StyleBalloon, parent);
    // The title and its icon go on only when there is one of them.
    const bool titled = !m_title.isEmpty() || m_icon != 0;
    m_tip->setContent(titled ? m_title : QString(), titled ? m_icon : 0, m_tipText);
    // A stored 0 counts as no colour chosen and keeps the system's tip colour.
    m_tip->setColours(m_foreColor != 0 ? m_foreColor : 0xFFFFFFFFu, m_backColor != 0 ? m_backColor : 0xFFFFFFFFu);
    // Without the filter a tip on demand never reacts to the pointer. Changing PopupOnDemand later
    // does not add or remove the filter.
    if (!m_popupOnDemand)
        parent->installEventFilter(this);
}

// Placed before it is shown, so it does not flash at its old position. The visible timer is
// started just for a tip that pops up by itself.
void BalloonTips::showAt(const QPoint &global)
{
    if (!m_tip)
        return;
    m_tip->pointAt(global, m_centered);
    m_tip->show();
    if (!m_popupOnDemand)
        m_visible->start(m_visibleTime);
}

void BalloonTips::Show(int x, int y)
{
    if (!m_tip || !m_parent)
        return;
    showAt(m_parent->mapToGlobal(QPoint(x - 32, y + 32)));
}

// May be called repeatedly or with no tip made. Timers stop first so that no pending timeout shows
// or hides a tip being removed; the QPointers cover a parent that has already gone and taken the
// window with it.
void BalloonTips::Destroy()
{
    m_delay->stop();
    m_visible->stop();
    if (m_parent)
        m_parent->removeEventFilter(this);
    if (m_tip) {
        m_tip->hide();
        delete m_tip.data();
    }
    m_tip = nullptr;
}

// Observes without consuming: the widget still receives these events. Leaving or pressing before
// the delay ends cancels the tip.
bool BalloonTips::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parent && m_tip) {
        switch (event->type()) {
        case QEvent::Enter: m_delay->start(m_delayTime); break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
            m_delay->stop();
            m_visible->stop();
            m_tip->hide();
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
