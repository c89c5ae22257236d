/*
 * Paints the shop's background and lays out windows whose content scrolls. paintEvent() reads the
 * current WindowBackground at each paint, and a change of it asks the top-level windows to
 * repaint. In a ShopWindow, scrollingContent() comes first: it makes the outer layout and
 * m_content, on which pinnedFoot() and fixedSide() build. resizeWithinScreen() comes last, since
 * it adds up the parts that exist by then.
 */
#include "ui/ShopWindow.h"

#include "ui/FlexGrid.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {
// Every open window repaints when the shop's background changes.
const bool repaintOnChange = [] {
    WindowBackground::onChange([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->update();
    });
    return true;
}();
}  // namespace

namespace FormRGBMod {

namespace {
// num / den rounded to the nearest whole number, halves to the even one (den > 0).
int roundHalfEven(qint64 num, qint64 den)
{
    qint64 q = num / den;
    qint64 r = num % den;
    // Division truncates toward zero, so a negative num can leave a negative remainder; one step
    // down makes q the floor. For -5 / 2, q -2 and r -1 become -3 and 1, and the tie below then
    // moves to the even -2.
    if (r < 0) {
        q -= 1;
        r += den;
    }
    // On a tie only an odd q moves up: 5 / 2 stays 2, 7 / 2 becomes 4.
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return int(q);
}

int channel(int start, int end, int y, int height)
{
    // A single row leaves no span to divide by, so it takes the start value.
    if (height <= 1)
        return start;
    // Dividing by height - 1 makes the first row exactly start and the last exactly end: 0 to 255
    // over four rows gives 0, 85, 170, 255.
    return roundHalfEven(qint64(start) * (height - 1) + qint64(end - start) * y, height - 1);
}
}  // namespace

QColor gradientRow(const QColor &top, const QColor &bottom, int y, int height)
{
    return QColor(channel(top.red(), bottom.red(), y, height), channel(top.green(), bottom.green(), y, height),
                  channel(top.blue(), bottom.blue(), y, height));
}

QImage gradientImage(const QSize &size, const QColor &top, const QColor &bottom)
{
    // An empty size would make a null image with no rows to write, so it is raised to 1 x 1.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb c = gradientRow(top, bottom, y, image.height()).rgb();
        // Format_RGB32 holds one 32-bit QRgb per pixel, which is what allows this cast.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line, line + image.width(), c);
    }
    return image;
}

void PaintFormGradient(QPainter &p, const QRect &area, const QColor &top, const QColor &bottom)
{
    if (area.isEmpty())
        return;
    for (int y = 0; y < area.height(); ++y)
        p.fillRect(QRect(area.left(), area.top() + y, area.width(), 1), gradientRow(top, bottom, y, area.height()));
}

void PaintFormGradient(QWidget *w, int R1, int G1, int B1, int R2, int G2, int B2)
{
    if (!w)
        return;
    // Qt allows a painter on a widget only during its paint event, so this overload belongs in w's
    // paintEvent.
    QPainter p(w);
    PaintFormGradient(p, w->rect(), QColor(R1, G1, B1), QColor(R2, G2, B2));
}

void PaintPicGradient(QLabel *picture, int R1, int G1, int B1, int R2, int G2, int B2)
{
    if (!picture)
        return;
    // The pixmap is made for the label's present size and does not follow a later resize; call
    // again to refit it.
    picture->setPixmap(QPixmap::fromImage(
        gradientImage(picture->contentsRect().size(), QColor(R1, G1, B1), QColor(R2, G2, B2))));
}

QLabel *transparentLabel(const QString &text, QWidget *parent, const QColor &colour)
{
    auto *l = new QLabel(text, parent);
    QString style = QStringLiteral("background: transparent;");
    // An invalid colour leaves the label's text colour as it is.
    if (colour.isValid())
        style += QStringLiteral(" color: %1;").arg(colour.name());
    l->setStyleSheet(style);
    return l;
}

namespace {
// Background pictures by path, loaded once; a missing or unreadable file is
// remembered as a null picture and paints nothing.
QPixmap picture(const QString &path)
{
    static QHash<QString, QPixmap> cache;
    const auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return it.value();
    QPixmap pm;
    if (!path.isEmpty())
        pm.load(path);
    // The entry stays for the program's run, so a file replaced under the same path keeps showing
    // the picture loaded first.
    cache.insert(path, pm);
    return pm;
}
}  // namespace

void paintWindowBackground(QWidget *w, QPainter &p)
{
    const WindowBackground &b = WindowBackground::current();
    // For the gradient, SysR, SysG and SysB give the top colour, and SysH, SysV and SysC serve as
    // red, green and blue of the bottom one. Values other than 1 and 2 paint nothing here.
    if (b.SysColor == 2) {
        PaintFormGradient(p, w->rect(), QColor(b.SysR, b.SysG, b.SysB), QColor(b.SysH, b.SysV, b.SysC));
    } else if (b.SysColor == 1) {
        const QPixmap pm = picture(b.filegif);
        if (!pm.isNull())
            p.drawTiledPixmap(w->rect(), pm);
    }
}

}  // namespace FormRGBMod

ShopWindow::ShopWindow(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f) {}

QWidget *ShopWindow::scrollingContent()
{
    // Call once per window, as a widget holds one layout. The returned content has no layout of
    // its own yet.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Transparent, so the window's own background shows through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    // The scroll area takes ownership of content, which was made without a parent.
    scroll->setWidget(content);
    frame->addWidget(scroll);
    m_content = content;
    return content;
}

QHBoxLayout *ShopWindow::pinnedFoot()
{
    if (!m_foot) {
        // The foot joins the layout made by scrollingContent(), so that has to run before the
        // first call.
        auto *frame = qobject_cast<QVBoxLayout *>(layout());
        m_foot = new QHBoxLayout;
        m_foot->setContentsMargins(9, 4, 9, 9);
        if (frame)
            frame->addLayout(m_foot);
    }
    return m_foot;
}

QVBoxLayout *ShopWindow::fixedSide(int scrolling, int side)
{
    // The row is built on the first call only; later calls return the same side, and their stretch
    // factors have no effect.
    if (!m_side && m_content) {
        auto *frame = qobject_cast<QVBoxLayout *>(layout());
        // The content's parent is the scroll area's viewport, and the viewport's parent is the
        // scroll area itself.
        QWidget *scroll = m_content->parentWidget()->parentWidget();
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 9, 0);
        frame->removeWidget(scroll);
        row->addWidget(scroll, scrolling);
        m_side = new QVBoxLayout;
        m_side->setContentsMargins(0, 9, 0, 0);
        row->addLayout(m_side, side);
        // Index 0 keeps the row above a foot added earlier, and the stretch of 1 gives it the
        // spare height.
        frame->insertLayout(0, row, 1);
    }
    return m_side;
}

void ShopWindow::resizeWithinScreen(const QSize &wanted)
{
    QSize need = m_content ? m_content->minimumSizeHint() : QSize();
    if (m_side) {
        const QSize side = m_side->minimumSize();
        // Widths add up, while the taller part sets the height: content of 600 x 400 beside a side
        // of 200 x 450 needs 809 x 459.
        need = QSize(need.width() + side.width() + 9, std::max(need.height(), side.height() + 9));
    }
    if (m_foot)
        need.rheight() += m_foot->sizeHint().height();
    const QSize size = wanted.expandedTo(need);
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // The screen's limit is applied last and so wins over the need: wanted 800 x 600, need 900 x
    // 700 and a free area of 1280 x 680 give 900 x 680, and the content scrolls.
    resize(s ? size.boundedTo(WindowPlacement::freeArea(s).size()) : size);
}

void ShopWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FormRGBMod::paintWindowBackground(this, p);
}
