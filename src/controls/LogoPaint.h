#pragma once
// Paints a logo strip on a box: a vertical gradient from StartColor at the
// bottom edge to EndColor at the top, in bands of hPx / 255 pixels (at least
// one), and the caption written upwards along the left edge in the box's font.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

// The box the painter draws on: it keeps the painted image and shows it.
class LogoBox : public QWidget {
    Q_OBJECT
public:
    explicit LogoBox(QWidget *parent = nullptr);
    QImage image;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class LogoPaint {
public:
    LogoPaint();

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    void setDrawingObject(LogoBox *box) { m_box = box; }
    quint32 StartColor() const { return m_startColor; }
    void setStartColor(quint32 ole);
    quint32 EndColor() const { return m_endColor; }
    void setEndColor(quint32 ole);

    void Draw();
    // How many times Draw painted (setting a colour repaints only once a box is given).
    int draws() const { return m_draws; }

    // The bands of a box hPx high: their height and how many are painted.
    static int bandStep(int hPx);
    static int bandCount(int hPx);

private:
    QString m_caption;
    QPointer<LogoBox> m_box;
    quint32 m_startColor = 0, m_endColor = 0x8000000F;
    int m_start[3] = {0, 0, 0};
    int m_end[3] = {0, 0, 0};
    int m_draws = 0;
};
