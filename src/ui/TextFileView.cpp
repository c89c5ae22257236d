/*
 * Shows either lines held in memory or a file read through an index of byte offsets. open() looks
 * through the first piece at once and a timer runs the others; each piece adds to the line count
 * and marks, then updateRange() sets the scroll bar again. Painting, copying and hit testing ask
 * line(), which answers from one small cache that readLines() refills from the nearest mark.
 * Indexing and readLines() share one QFile, so each seeks before reading. Lines count from zero.
 */
#include "ui/TextFileView.h"

#include "io/TextFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Looked through at a time between the screen's other work: a few
// milliseconds of reading each.
constexpr qint64 kPieceBytes = 4 << 20;
constexpr int kMargin = 3;

// Measuring and painting share this, so both break a line at the same places. A word wider than
// the view is broken inside.
QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

}  // namespace

TextFileView::TextFileView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    m_indexing = new QTimer(this);
    m_indexing->setInterval(0);
    connect(m_indexing, &QTimer::timeout, this, [this] { indexPiece(); });
}

TextFileView::~TextFileView() = default;

// The timer stops before the file closes, so no piece is read from a closed file. m_fromFile goes
// false before updateRange(), which then counts the emptied m_held.
void TextFileView::clear()
{
    m_indexing->stop();
    m_file.close();
    m_fromFile = false;
    m_held.clear();
    m_marks.clear();
    m_lines = m_scanned = 0;
    m_openLine = false;
    m_cache.clear();
    m_cacheFirst = 0;
    m_anchor = m_end = -1;
    verticalScrollBar()->setValue(0);
    updateRange();
    viewport()->update();
}

void TextFileView::setLines(const QStringList &lines)
{
    clear();
    m_held = lines;
    updateRange();
}

bool TextFileView::open(const QString &path)
{
    clear();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_fromFile = true;
    m_marks << 0;
    // The first piece runs inside open(), so for a file of up to 4 MiB indexed() is normally
    // emitted before open() returns; connect to it beforehand.
    indexPiece();
    return true;
}

qint64 TextFileView::lineCount() const
{
    if (!m_fromFile)
        return m_held.size();
    // Text after the last line end counts as a line only once the whole file is looked through,
    // since a later piece may still end it. "a\nb" has one line end and gives 2 lines; "a\nb\n"
    // has two and gives 2 as well.
    return m_lines + (!indexing() && m_openLine ? 1 : 0);
}

bool TextFileView::indexing() const { return m_fromFile && m_scanned < m_file.size(); }

void TextFileView::indexPiece()
{
    if (!m_fromFile)
        return;
    if (m_file.seek(m_scanned)) {
        const QByteArray piece = m_file.read(kPieceBytes);
        const char *data = piece.constData();
        const qsizetype size = piece.size();
        for (qsizetype at = 0; at < size;) {
            const void *found = std::memchr(data + at, '\n', size_t(size - at));
            if (!found) {
                m_openLine = true;
                break;
            }
            const qsizetype end = static_cast<const char *>(found) - data;
            ++m_lines;
            if (m_lines % kLinesPerMark == 0)
                m_marks << m_scanned + end + 1;
            m_openLine = false;
            at = end + 1;
        }
        m_scanned += size;
        if (size == 0)
            m_scanned = m_file.size();  // the file ends short of its size: nothing more to find
    } else {
        // A failed seek counts the rest as looked through, so the timer stops and indexed() is
        // still emitted.
        m_scanned = m_file.size();
    }
    updateRange();
    viewport()->update();
    if (indexing()) {
        if (!m_indexing->isActive())
            m_indexing->start();
    } else {
        m_indexing->stop();
        emit indexed();
    }
}

QString TextFileView::line(qint64 index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    if (!m_fromFile)
        return m_held.at(qsizetype(index));
    // A miss reads 64 lines forward, so walking down the file reads once in 64 lines, while
    // walking up would miss at each step. If the read fails, value() gives an empty string.
    if (index < m_cacheFirst || index >= m_cacheFirst + m_cache.size())
        readLines(index, 64);
    return m_cache.value(qsizetype(index - m_cacheFirst));
}

void TextFileView::readLines(qint64 first, qint64 count) const
{
    m_cache.clear();
    m_cacheFirst = first;
    const qint64 mark = first / kLinesPerMark;
    if (mark >= m_marks.size() || !m_file.seek(m_marks.at(qsizetype(mark))))
        return;
    const qint64 last = std::min(first + count, lineCount());
    for (qint64 at = mark * kLinesPerMark; at < last; ++at) {
        QByteArray bytes = m_file.readLine();
        if (bytes.isEmpty())
            break;
        if (at < first)
            continue;
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        m_cache << TextFiles::decode(bytes);
    }
    // The indexing reads on from where it stopped, not from here.
}

QString TextFileView::toPlainText() const
{
    QStringList lines;
    for (qint64 i = 0; i < lineCount(); ++i)
        lines << line(i);
    return lines.join(QLatin1Char('\n'));
}

qint64 TextFileView::topLine() const { return verticalScrollBar()->value(); }

void TextFileView::scrollToLine(qint64 index)
{
    verticalScrollBar()->setValue(int(std::clamp<qint64>(index, 0, verticalScrollBar()->maximum())));
}

std::pair<qint64, qint64> TextFileView::selection() const
{
    if (m_anchor < 0)
        return {-1, -1};
    // The anchor stays where the choice began, so a drag upwards has it last: anchor 7 and end 3
    // give 3 to 7.
    return {std::min(m_anchor, m_end), std::max(m_anchor, m_end)};
}

void TextFileView::copy() const
{
    const auto [first, last] = selection();
    if (first < 0)
        return;
    QStringList lines;
    for (qint64 i = first; i <= last; ++i)
        lines << line(i);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

int TextFileView::textWidth() const { return std::max(20, viewport()->width() - 2 * kMargin); }

int TextFileView::layoutHeight(const QString &text) const
{
    QTextLayout layout(text, font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(textWidth());
        height += l.height();
    }
    layout.endLayout();
    return std::max(fontMetrics().height(), int(std::ceil(height)));
}

void TextFileView::updateRange()
{
    const qint64 total = lineCount();
    // The last lines that fill the view from its bottom: the furthest the top may go.
    const qint64 inSight = viewport()->height() / std::max(1, fontMetrics().lineSpacing()) + 1;
    // The tail is read in one go, because the loop below walks upwards and each line() miss would
    // read again.
    if (m_fromFile && total > 0)
        readLines(std::max<qint64>(0, total - inSight), inSight);
    qint64 fitting = 0;
    int height = 0;
    // Wrapped heights are added from the last line up. In a view 200 high with lines of 20, nine
    // make 180 and a tenth makes 200, over the 194 between the margins, so nine fit and 100 lines
    // give a top of 91. The last line counts even when it alone is taller than the view.
    for (qint64 i = total - 1; i >= 0; --i) {
        height += layoutHeight(line(i));
        if (height > viewport()->height() - 2 * kMargin && fitting > 0)
            break;
        ++fitting;
        if (height >= viewport()->height())
            break;
    }
    const qint64 top = std::max<qint64>(0, total - fitting);
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, int(std::min<qint64>(top, INT_MAX)));
    bar->setPageStep(std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()) - 1));
    bar->setSingleStep(1);
}

void TextFileView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const qint64 total = lineCount();
    const qint64 top = topLine();
    const int lines = viewport()->height() / std::max(1, fontMetrics().lineSpacing()) + 2;
    if (m_fromFile && (top < m_cacheFirst || top + lines > m_cacheFirst + m_cache.size()))
        readLines(top, lines + 32);
    const auto [first, last] = selection();
    qreal y = kMargin;
    for (qint64 i = top; i < total && y < viewport()->height(); ++i) {
        QTextLayout layout(line(i), font());
        layout.setTextOption(wrapping());
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(textWidth());
            // layoutHeight() needs no positions, but drawing does: without them the wrapped rows
            // would lie on each other.
            l.setPosition(QPointF(0, height));
            height += l.height();
        }
        layout.endLayout();
        height = std::max<qreal>(height, fontMetrics().height());
        const bool chosen = i >= first && i <= last && first >= 0;
        if (chosen)
            painter.fillRect(QRectF(0, y, viewport()->width(), height), palette().highlight());
        painter.setPen(chosen ? palette().highlightedText().color() : palette().text().color());
        layout.draw(&painter, QPointF(kMargin, y));
        y += height;
    }
}

void TextFileView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

// The scroll value is a line number, not pixels, so the viewport is redrawn rather than shifted.
void TextFileView::scrollContentsBy(int, int) { viewport()->update(); }

void TextFileView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateRange();
        viewport()->update();
    }
}

void TextFileView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); return;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

qint64 TextFileView::lineAt(const QPoint &point) const
{
    const qint64 total = lineCount();
    int y = kMargin;
    for (qint64 i = topLine(); i < total; ++i) {
        y += layoutHeight(line(i));
        if (point.y() < y)
            return i;
        if (y >= viewport()->height())
            return i;
    }
    return total > 0 ? total - 1 : -1;
}

void TextFileView::choose(qint64 at, bool widen)
{
    if (at < 0)
        return;
    // Shift with nothing chosen yet acts as a plain click. After a click on 5, Shift on 9 gives 5
    // to 9, and Shift on 2 then gives 2 to 5.
    if (!widen || m_anchor < 0)
        m_anchor = at;
    m_end = at;
    viewport()->update();
}

void TextFileView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    choose(lineAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TextFileView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // Past an edge the text follows the pointer, a line at a time.
    if (at.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (at.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Runs after the scroll step, so the line is looked up under the new top; the clamp keeps the
    // point in view.
    choose(lineAt(QPoint(at.x(), std::clamp(at.y(), 0, viewport()->height() - 1))), true);
}

void TextFileView::mouseReleaseEvent(QMouseEvent *event)
{
    // The choice was made on the press and the moves.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void TextFileView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copying = menu.addAction(QStringLiteral("複製"), this, [this] { copy(); });
    // Shows the key in the menu; keyPressEvent() does the copying when the menu is closed.
    copying->setShortcut(QKeySequence::Copy);
    copying->setEnabled(selection().first >= 0);
    menu.exec(event->globalPos());
}
