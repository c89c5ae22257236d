#pragma once
// The base of the program's windows, painting the shop's background
// (io/WindowBackground) behind every window.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include "io/WindowBackground.h"

class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QPainter;

namespace FormRGBMod {

// The vertical gradient, one pixel row per step: row y of h takes
// start + (end - start) * y / (h - 1) per channel, rounded half to even; the
// first row is the top colour, the last row the bottom colour.
QColor gradientRow(const QColor &top, const QColor &bottom, int y, int height);
QImage gradientImage(const QSize &size, const QColor &top, const QColor &bottom);

// Paints the window's client area (call from its paint handler).
void PaintFormGradient(QWidget *w, int R1, int G1, int B1, int R2, int G2, int B2);
void PaintFormGradient(QPainter &p, const QRect &area, const QColor &top, const QColor &bottom);
// The same gradient as the picture of a picture box (any earlier picture goes).
void PaintPicGradient(QLabel *picture, int R1, int G1, int B1, int R2, int G2, int B2);

// Paints the shop's background over the widget per WindowBackground::current().
void paintWindowBackground(QWidget *w, QPainter &p);

// A label over the painted background: its own background transparent, its
// text in colour (the palette's when colour is not valid).
QLabel *transparentLabel(const QString &text, QWidget *parent, const QColor &colour = QColor());

}  // namespace FormRGBMod

// The base of the program's windows: paints the shop's background. (Grids
// page themselves on the wheel: FlexGrid.)
class ShopWindow : public QWidget {
    Q_OBJECT
public:
    explicit ShopWindow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

protected:
    void paintEvent(QPaintEvent *event) override;
    // For a window larger than a small screen: its controls go on the returned
    // widget, which scrolls (over the shop's background) when the window is
    // smaller than they need. Call once, before laying out the controls.
    QWidget *scrollingContent();
    // A row under the scrolling controls that does not scroll: the window's
    // main buttons stay in sight on a small screen. After scrollingContent().
    QHBoxLayout *pinnedFoot();
    // A column beside the scrolling controls that does not scroll: a list and
    // the tools that work it stay in sight while the fields beside them
    // scroll. The two share the width as scrolling : side. After
    // scrollingContent().
    QVBoxLayout *fixedSide(int scrolling, int side);
    // Resizes to the wanted size (at least what the scrolling controls need,
    // so a screen with room shows them whole), or to the screen's free area
    // when smaller.
    void resizeWithinScreen(const QSize &wanted);

private:
    QWidget *m_content = nullptr;
    QHBoxLayout *m_foot = nullptr;
    QVBoxLayout *m_side = nullptr;
};
