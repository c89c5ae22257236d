#pragma once
// One tip on one window: a plain tip or a balloon with a title, an icon and
// the text, in the system's tip colours unless given others. A tip that pops
// up on demand shows only when Show is called, its point at (x - 32, y + 32)
// of the window; any other shows itself after DelayTime while the pointer
// rests on the window. Either goes after VisibleTime, or with Destroy.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QTimer;

// The tip window itself.
class BalloonTipWindow : public QWidget {
    Q_OBJECT
public:
    BalloonTipWindow(bool balloon, QWidget *owner);

    void setContent(const QString &title, int icon, const QString &text);
    void setColours(quint32 fore, quint32 back);
    // Places the window so that its stem (or top-left corner) points at global.
    void pointAt(const QPoint &global, bool centred);
    QPoint pointsAt() const { return m_pointsAt; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    int icon() const { return m_icon; }
    bool isBalloon() const { return m_balloon; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void layoutContent();
    QRect bodyRect() const;

    bool m_balloon;
    QString m_title, m_text;
    int m_icon = 0;
    QColor m_fore, m_back;
    QPoint m_pointsAt;
    int m_stemX = 16;  // where the stem leaves the body, from the left
};

class BalloonTips : public QObject {
    Q_OBJECT
public:
    enum TipIcon { IconNone = 0, IconInfo = 1, IconWarning = 2, IconError = 3 };
    enum TipStyle { StyleTip = 0, StyleBalloon = 1 };

    explicit BalloonTips(QObject *parent = nullptr);
    ~BalloonTips() override;

    int VisibleTime() const { return m_visibleTime; }
    void setVisibleTime(int ms) { m_visibleTime = ms; }
    int DelayTime() const { return m_delayTime; }
    void setDelayTime(int ms) { m_delayTime = ms; }
    int Icon() const { return m_icon; }
    void setIcon(int icon);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 rgb);
    QString Title() const { return m_title; }
    void setTitle(const QString &title);
    bool PopupOnDemand() const { return m_popupOnDemand; }
    void setPopupOnDemand(bool on) { m_popupOnDemand = on; }
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 rgb);
    QString TipText() const { return m_tipText; }
    void setTipText(const QString &text);
    int Style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    bool Centered() const { return m_centered; }
    void setCentered(bool on) { m_centered = on; }

    // Makes the tip (hidden) for parent, replacing one made before.
    void CreateToolTip(QWidget *parent);
    // x and y in the parent's own coordinates.
    void Show(int x, int y);
    void Destroy();

    BalloonTipWindow *TipWindow() const { return m_tip; }
    QWidget *ParentWindow() const { return m_parent; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAt(const QPoint &global);

    int m_visibleTime = 5000, m_delayTime = 500, m_icon = 0, m_style = 0;
    quint32 m_foreColor = 0, m_backColor = 0;
    QString m_title, m_tipText;
    bool m_popupOnDemand = false, m_centered = false;
    QPointer<BalloonTipWindow> m_tip;
    QPointer<QWidget> m_parent;
    QTimer *m_delay;
    QTimer *m_visible;
};
