#pragma once
// Windows are laid out in twips on a 1024 x 768 screen. screenScale() gives the
// factors of this screen against that basis; a ProportionalResizer on a window
// rescales every placed control (geometry and font) in proportion when the
// window is scaled, as the counter and the main menu are.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

struct ScreenScale {
    double x = 1.0;  // screen width in pixels / 1024, two decimals
    double y = 1.0;  // screen height in pixels / 768, two decimals
};
ScreenScale screenScale(const QWidget *w = nullptr);

class ProportionalResizer : public QObject {
    Q_OBJECT
public:
    // Takes the window's present size and its controls' places as the design;
    // controls added later keep their own places.
    explicit ProportionalResizer(QWidget *window);

    QSize designSize() const { return m_design; }
    // Places every control for the window's present size.
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect geometry;
        qreal pointSize = -1;
        int pixelSize = -1;
    };
    QWidget *m_window;
    QSize m_design;
    QList<Placed> m_placed;
};
