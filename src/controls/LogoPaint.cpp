/*
 * Paints a vertical colour run, start colour at the bottom and end colour at the top, with an
 * optional sideways caption, into an image that LogoBox merely copies when it repaints. A changed
 * colour is split into its components first and then redrawn if a box is set.
 */
#include "controls/LogoPaint.h"

#include "controls/ControlMath.h"
#include "controls/OleColor.h"

#include <QPainter>

namespace {

void components(quint32 ole, int out[3])
{
    const QColor c = oleColor(ole);
    out[0] = c.red();
    out[1] = c.green();
    out[2] = c.blue();
}

}  // namespace

LogoBox::LogoBox(QWidget *parent) : QWidget(parent)
{
}

void LogoBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!image.isNull())
        p.drawImage(0, 0, image);
}

LogoPaint::LogoPaint()
{
    // Needed because setEndColor returns early for an unchanged colour and would never split the
    // initial one.
    components(m_endColor, m_end);
}

void LogoPaint::setStartColor(quint32 ole)
{
    if (ole == m_startColor)
        return;
    m_startColor = ole;
    components(ole, m_start);
    if (m_box)
        Draw();
}

void LogoPaint::setEndColor(quint32 ole)
{
    if (ole == m_endColor)
        return;
    m_endColor = ole;
    components(ole, m_end);
    if (m_box)
        Draw();
}

int LogoPaint::bandStep(int hPx)
{
    // Heights under 255 would give 0, which would stall the loop in Draw and divide by zero in
    // bandCount.
    const int step = hPx / 255;
    return step == 0 ? 1 : step;
}

int LogoPaint::bandCount(int hPx)
{
    return hPx / bandStep(hPx) + 1;
}

void LogoPaint::Draw()
{
    if (!m_box)
        return;
    const int hPx = m_box->height(), wPx = m_box->width();
    if (hPx <= 0 || wPx <= 0)
        return;
    QImage img(wPx, hPx, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    const int step = bandStep(hPx);
    int bottom = hPx;
    int cur[3] = {m_start[0], m_start[1], m_start[2]};
    for (int i = hPx; i >= 0; i -= step) {
        const int top = bottom - step;
        p.fillRect(QRect(0, top, wPx, bottom - top), QColor(cur[0], cur[1], cur[2]));
        bottom = top;
        // This sets the next band's colour, so the first two bands both show the start colour. At
        // height 600 the step is 2, and a channel going from 0 to 255 becomes 1 after the second
        // band.
        for (int c = 0; c < 3; ++c)
            cur[c] = ControlMath::roundHalfEven(m_start[c] + double(hPx - i) * (m_end[c] - m_start[c]) / hPx);
    }
    if (!m_caption.isEmpty()) {
        // Upwards along the left edge, starting 16 pixels above the bottom.
        QFont f = m_box->font();
        f.setStyleStrategy(QFont::PreferAntialias);
        p.setFont(f);
        p.setPen(m_box->palette().color(QPalette::WindowText));
        p.translate(0, hPx - 16);
        p.rotate(-90);
        // After the turn y points right, so the ascent puts the letters' tops at the left edge.
        p.drawText(0, QFontMetrics(f).ascent(), m_caption);
    }
    p.end();
    m_box->image = img;
    ++m_draws;
    m_box->update();
}
