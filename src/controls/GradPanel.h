#pragma once
// The program's panel: a container that paints a soft two-colour gradient
// inside a border ring with four independently curved corners (which also
// shape the widget), optionally topped by a header band with a caption and an
// icon. A double-click on the header (right button by default) folds the
// panel to its band and the next one unfolds it. No panel is ever lower than
// its header band.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

class GradPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AutoResize READ AutoResize WRITE setAutoResize)
    Q_PROPERTY(int AutoResizeOn READ AutoResizeOn WRITE setAutoResizeOn)
    Q_PROPERTY(float BackAngle READ BackAngle WRITE setBackAngle)
    Q_PROPERTY(QColor BackColor1 READ BackColor1 WRITE setBackColor1)
    Q_PROPERTY(QColor BackColor2 READ BackColor2 WRITE setBackColor2)
    Q_PROPERTY(bool BackMiddleOut READ BackMiddleOut WRITE setBackMiddleOut)
    Q_PROPERTY(QColor Bordercolor READ Bordercolor WRITE setBordercolor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CaptionAlignment READ CaptionAlignment WRITE setCaptionAlignment)
    Q_PROPERTY(QColor CaptionColor READ CaptionColor WRITE setCaptionColor)
    Q_PROPERTY(QFont CaptionFont READ CaptionFont WRITE setCaptionFont)
    Q_PROPERTY(int CurveBottomLeft READ CurveBottomLeft WRITE setCurveBottomLeft)
    Q_PROPERTY(int CurveBottomRight READ CurveBottomRight WRITE setCurveBottomRight)
    Q_PROPERTY(int CurveTopLeft READ CurveTopLeft WRITE setCurveTopLeft)
    Q_PROPERTY(int CurveTopRight READ CurveTopRight WRITE setCurveTopRight)
    Q_PROPERTY(bool Expanded READ Expanded)
    Q_PROPERTY(float HeaderAngle READ HeaderAngle WRITE setHeaderAngle)
    Q_PROPERTY(QColor HeaderColor1 READ HeaderColor1 WRITE setHeaderColor1)
    Q_PROPERTY(QColor HeaderColor2 READ HeaderColor2 WRITE setHeaderColor2)
    Q_PROPERTY(int HeaderHeight READ HeaderHeight WRITE setHeaderHeight)
    Q_PROPERTY(QPixmap Icon READ Icon WRITE setIcon)
    Q_PROPERTY(bool HeaderMiddleOut READ HeaderMiddleOut WRITE setHeaderMiddleOut)
    Q_PROPERTY(bool HeaderVisible READ HeaderVisible WRITE setHeaderVisible)
    Q_PROPERTY(int IconSize READ IconSize WRITE setIconSize)
    Q_PROPERTY(int Theme READ Theme WRITE setTheme)
    Q_PROPERTY(bool Movable READ Movable WRITE setMovable)
    Q_PROPERTY(int IconAlignment READ IconAlignment WRITE setIconAlignment)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)

public:
    // The six colours a theme sets.
    struct ThemeColors {
        QColor BackColor1;
        QColor BackColor2;
        QColor HeaderColor1;
        QColor HeaderColor2;
        QColor Bordercolor;
        QColor CaptionColor;
    };
    // Themes 0 (the default blue) to 11; null for any other number.
    static const ThemeColors *themeColors(int theme);

    // The four corner radii, in pixels.
    struct Curves {
        int TopLeft = 0;
        int TopRight = 0;
        int BottomLeft = 0;
        int BottomRight = 0;
    };
    // A rectangle from (x1, y1) to (x2, y2), right and bottom edges excluded,
    // with each corner cut to a quarter ellipse of its radius.
    static QRegion CurvedRectRegion(int x1, int y1, int x2, int y2, const Curves &radii);

    explicit GradPanel(QWidget *parent = nullptr);
    GradPanel(const QString &caption, QWidget *parent = nullptr);

    bool AutoResize() const { return m_autoResize; }
    void setAutoResize(bool on) { m_autoResize = on; }
    int AutoResizeOn() const { return m_autoResizeOn; }
    void setAutoResizeOn(int button) { m_autoResizeOn = button; }
    float BackAngle() const { return m_back.angle; }
    void setBackAngle(float angle);
    QColor BackColor1() const { return m_colors.BackColor1; }
    void setBackColor1(const QColor &c);
    QColor BackColor2() const { return m_colors.BackColor2; }
    void setBackColor2(const QColor &c);
    bool BackMiddleOut() const { return m_back.middleOut; }
    void setBackMiddleOut(bool on);
    QColor Bordercolor() const { return m_colors.Bordercolor; }
    void setBordercolor(const QColor &c);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int CaptionAlignment() const { return m_captionAlignment; }
    void setCaptionAlignment(int alignment);
    QColor CaptionColor() const { return m_colors.CaptionColor; }
    void setCaptionColor(const QColor &c);
    QFont CaptionFont() const { return m_captionFont; }
    void setCaptionFont(const QFont &font);
    int CurveBottomLeft() const { return m_curves.BottomLeft; }
    void setCurveBottomLeft(int radius);
    int CurveBottomRight() const { return m_curves.BottomRight; }
    void setCurveBottomRight(int radius);
    int CurveTopLeft() const { return m_curves.TopLeft; }
    void setCurveTopLeft(int radius);
    int CurveTopRight() const { return m_curves.TopRight; }
    void setCurveTopRight(int radius);
    bool Expanded() const { return m_expanded; }
    float HeaderAngle() const { return m_header.angle; }
    void setHeaderAngle(float angle);
    QColor HeaderColor1() const { return m_colors.HeaderColor1; }
    void setHeaderColor1(const QColor &c);
    QColor HeaderColor2() const { return m_colors.HeaderColor2; }
    void setHeaderColor2(const QColor &c);
    int HeaderHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height);
    QPixmap Icon() const { return m_icon; }
    void setIcon(const QPixmap &icon);
    bool HeaderMiddleOut() const { return m_header.middleOut; }
    void setHeaderMiddleOut(bool on);
    bool HeaderVisible() const { return m_headerVisible; }
    void setHeaderVisible(bool on);
    int IconSize() const { return m_iconSize; }
    void setIconSize(int size);
    int Theme() const { return m_theme; }
    void setTheme(int theme);
    bool Movable() const { return m_movable; }
    void setMovable(bool on) { m_movable = on; }
    int IconAlignment() const { return m_iconAlignment; }
    void setIconAlignment(int alignment);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

    void ExpandContainer();
    void CollapseContainer();
    void Refresh() { repaint(); }

    // Where the header caption and icon go (top-left corners), as drawn.
    QRect captionRect() const;
    int IconLeft() const;

    QSize minimumSizeHint() const override;

signals:
    void Click();
    void DblClick();
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt.
    void MouseDown(int Button, int Shift, qreal X, qreal Y);
    void MouseMove(int Button, int Shift, qreal X, qreal Y);
    void MouseUp(int Button, int Shift, qreal X, qreal Y);
    void Resize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // A gradient's direction and whether it runs colour 1, 2, 1.
    struct GradientLook {
        float angle = 90;
        bool middleOut = true;
    };

    void Redraw(QPainter &p);
    void DrawBody(QPainter &p);
    void DrawHeader(QPainter &p);
    void DrawBorderRegion(QPainter &p);
    void applyShape();
    void setColour(QColor ThemeColors::*which, const QColor &c);
    static float clampAngle(float angle);

    bool m_autoResize = true;
    int m_autoResizeOn = 1;
    GradientLook m_back;
    GradientLook m_header;
    ThemeColors m_colors;
    int m_borderWidth = 1;
    QString m_caption;
    int m_captionAlignment = 0;
    QFont m_captionFont;
    Curves m_curves;
    bool m_expanded = true;
    int m_headerHeight = 25;
    QPixmap m_icon;
    bool m_headerVisible = true;
    int m_iconSize = 0;
    int m_theme = 0;
    bool m_movable = false;
    int m_iconAlignment = 0;
    bool m_transparent = false;
    QPixmap m_picture;

    QColor m_backColor;          // what a clear fills with
    int m_rememberedHeight = 0;  // the height before the last collapse
    qreal m_lastMouseY = 0;
    int m_pressedButton = 0;
    bool m_mouseDown = false;
    QPoint m_dragOffset;         // where the header was grabbed
    QRegion m_shape;             // the shape last handed to the widget
};
