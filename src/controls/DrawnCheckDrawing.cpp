// DrawnCheck: the painting of its face into its own image.

#include "controls/DrawnCheck.h"

#include "controls/ControlMath.h"
#include "controls/FrameCanvas.h"
#include "controls/GradientFill.h"
#include "controls/OleColor.h"

#include <QFontMetrics>
#include <QPainter>

using ControlMath::roundHalfEven;

namespace {

QColor oleColourOrWhite(quint32 ole)
{
    const QColor c = oleColor(ole);
    return c.isValid() ? c : QColor(255, 255, 255);
}

}  // namespace

int DrawnCheck::MeasureText(const QString &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text) + 1;
}

void DrawnCheck::Redraw()
{
    if (width() <= 0 || height() <= 0)
        return;
    if (m_surface.size() != size()) {
        QImage grown(size(), QImage::Format_RGB32);
        grown.fill(palette().color(QPalette::Window));
        m_surface = grown;
    }
    // Each pass paints over the last one; nothing is cleared first.
    QPainter p(&m_surface);
    if (m_transparent) {
        CopyContainerBackground(p);
        if (m_borderIfTransparent)
            DrawBorderRegion(p);
    } else {
        DrawBack(p);
        DrawBorderRegion(p);
    }
    DrawCheck(p);
    DrawCaption(p);
    p.end();
    update();
}

void DrawnCheck::DrawBack(QPainter &p)
{
    const QImage back = FillGradient(width(), height(), oleColourOrWhite(m_cur.back1), oleColourOrWhite(m_cur.back2), m_backAngle,
                                     m_backMiddleOut);
    if (!back.isNull())
        p.drawImage(0, 0, back);
}

void DrawnCheck::applyShape(const QRegion &shape)
{
    // The shape is set again only when it changes, never on every paint.
    if (m_shaped && shape == m_shape)
        return;
    m_shape = shape;
    m_shaped = true;
    ++m_shapeChanges;
    setMask(shape);
}

void DrawnCheck::DrawBorderRegion(QPainter &p)
{
    const int W = width(), H = height(), bw = m_borderWidth;
    const QRegion outer = roundRectRegion({0, 0, W, H}, m_borderCurvature);
    const QRegion inner = roundRectRegion({bw, bw, W - bw, H - bw}, m_borderCurvature);
    const QRegion ring = outer.xored(inner);
    if (!ring.isEmpty()) {
        p.save();
        p.setClipRegion(ring);
        p.fillRect(rect(), oleColourOrWhite(m_cur.border));
        p.restore();
    }
    applyShape(outer);
}

void DrawnCheck::DrawFrame(QPainter &p, int left, int top, int right, int bottom, quint32 colour)
{
    const QRegion ring = QRegion(left, top, right - left, bottom - top)
                             .xored(QRegion(left + 1, top + 1, right - left - 2, bottom - top - 2));
    p.save();
    p.setClipRegion(ring);
    p.fillRect(ring.boundingRect(), oleColourOrWhite(colour));
    p.restore();
}

void DrawnCheck::DrawCheck(QPainter &p)
{
    if (m_picForCheck)
        DrawCheckPicture(p);
    else
        DrawCheckBox(p);
}

void DrawnCheck::DrawCheckBox(QPainter &p)
{
    const int top = roundHalfEven((height() - 15) / 2.0);
    const QImage box = FillGradient(15, 15, oleColourOrWhite(m_cur.checkBox1), oleColourOrWhite(m_cur.checkBox2), m_checkBoxAngle,
                                    m_checkBoxMiddleOut);
    p.drawImage(m_checkLeft, top, box);
    DrawFrame(p, m_checkLeft, top, m_checkLeft + 15, top + 15, m_cur.checkBorder);
    if (m_controlType == OptionButton && m_value != 0)
        DrawOptionMark(p);
    else if (m_value == 1)
        DrawCheckMark(p);
}

void DrawnCheck::DrawCheckMark(QPainter &p)
{
    const QColor c = oleColourOrWhite(m_checkColor & 0x00FFFFFF);
    for (const QPoint &pt : checkMarkPixels(m_checkLeft, height()))
        p.fillRect(QRect(pt, QSize(1, 1)), c);
}

void DrawnCheck::DrawOptionMark(QPainter &p)
{
    // A solid triangle six pixels wide and eleven high, its point toward the caption.
    const QColor c = oleColourOrWhite(m_checkColor & 0x00FFFFFF);
    int y = height() / 2 - 5;
    const bool left = m_checkBoxAlignment == AlignLeft;
    int x = m_checkLeft + (left ? 5 : 9);
    const int step = left ? 1 : -1;
    for (int L : {11, 9, 7, 5, 3, 1}) {
        p.fillRect(QRect(x, y, 1, L), c);
        x += step;
        y += 1;
    }
}

void DrawnCheck::DrawCheckPicture(QPainter &p)
{
    const bool checked = m_controlType == OptionButton ? m_value != 0 : m_value == 1;
    const QPixmap &picture = checked ? m_picChecked : m_picUnchecked;
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return;
    p.drawPixmap(QPointF(m_checkLeft, height() / 2.0 - picture.height() / 2), picture);
}

void DrawnCheck::DrawCaption(QPainter &p)
{
    const QFontMetrics fm(m_font);
    const int th = fm.height();
    const int cw = MeasureText(m_caption);
    int left = 0;
    if (!m_picForCheck)
        left = m_checkBoxAlignment == AlignLeft ? MeasureText(QStringLiteral("n")) + 20 : MeasureText(QStringLiteral("n"));
    else
        left = m_checkBoxAlignment == AlignLeft
                   ? roundHalfEven(width() - cw - m_borderWidth - MeasureText(QStringLiteral("i")))
                   : m_borderWidth + MeasureText(QStringLiteral("i"));
    const int top = roundHalfEven((height() - th) / 2.0);
    m_captionRect = QRect(left, top, cw, th);
    p.save();
    p.setFont(m_font);
    p.setPen(oleColourOrWhite(m_cur.caption));
    p.drawText(m_captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, m_caption);
    p.restore();
    if (m_hasFocus && m_showFocusRect)
        DrawFrame(p, left - 1, top - 1, left + cw + 1, top + th + 1, m_focusRectColor);
}

bool DrawnCheck::CopyContainerBackground(QPainter &p)
{
    QWidget *container = parentWidget();
    if (!container)
        return false;
    QWidget *source = container;
    QPoint at = pos();
    if (!m_containerName.isEmpty()) {
        // The named control of the window, its name compared in capitals.
        source = nullptr;
        for (QWidget *w : window()->findChildren<QWidget *>())
            if (w != this && w->objectName().compare(m_containerName, Qt::CaseInsensitive) == 0) {
                source = w;
                break;
            }
        if (!source)
            return false;
        at = source->mapFrom(window(), mapTo(window(), QPoint(0, 0)));
    }
    // The source's own background under this control, without its other controls.
    QImage under(size(), QImage::Format_RGB32);
    under.fill(source->palette().color(QPalette::Window));
    source->render(&under, QPoint(), QRegion(QRect(at, size())), QWidget::DrawWindowBackground);
    p.drawImage(0, 0, under);
    return true;
}

void DrawnCheck::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_surface.isNull())
        p.drawImage(0, 0, m_surface);
}
