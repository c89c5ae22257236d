#pragma once
// The program's push button: draws its own face (a gradient in one of eight
// styles) into a back buffer, shows a caption and an optional picture, lights
// up under the pointer, looks pressed while a mouse button or Enter is down,
// and raises Click. Its Enabled flag is its own: the widget stays enabled so
// that a disabled button still shows the hover face; only the input handlers
// consult the flag.

#include "controls/SubclassEngine.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

class GlossButton : public QWidget, public SubclassOwner {
    Q_OBJECT
    Q_PROPERTY(bool DisplayHand READ DisplayHand WRITE setDisplayHand)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int ColorScheme READ ColorScheme WRITE setColorScheme)
    Q_PROPERTY(int BorderBrightness READ BorderBrightness WRITE setBorderBrightness)
    Q_PROPERTY(bool IconHighLite READ IconHighLite WRITE setIconHighLite)
    Q_PROPERTY(QColor IconHighLiteColor READ IconHighLiteColor WRITE setIconHighLiteColor)
    Q_PROPERTY(bool CaptionHighLite READ CaptionHighLite WRITE setCaptionHighLite)
    Q_PROPERTY(QColor CaptionHighLiteColor READ CaptionHighLiteColor WRITE setCaptionHighLiteColor)
    Q_PROPERTY(QColor ColorBright READ ColorBright WRITE setColorBright)
    Q_PROPERTY(QColor ColorButtonDown READ ColorButtonDown WRITE setColorButtonDown)
    Q_PROPERTY(QColor ColorButtonUp READ ColorButtonUp WRITE setColorButtonUp)
    Q_PROPERTY(QColor ColorButtonHover READ ColorButtonHover WRITE setColorButtonHover)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_PROPERTY(int Style READ Style WRITE setStyle)
    Q_PROPERTY(int PictureAlignment READ PictureAlignment WRITE setPictureAlignment)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    enum ButtonState { StateUp = 0, StateDown = 1, StateFocus = 2, StateHover = 3, StateChecked = 4 };
    Q_ENUM(ButtonState)

    // The four colours a face is painted in (Styles 2 to 7).
    struct FaceColors {
        QColor ButtonUp;
        QColor ButtonHover;
        QColor ButtonDown;
        QColor Bright;
    };
    // The colour sets of ColorScheme 1 to 6; 0 means set one by one.
    static const FaceColors &schemeColors(int scheme);

    // Where DrawIconWCaption puts the picture and the caption (top-left corners).
    struct Layout {
        QPoint picture;
        QPoint caption;
    };
    // cornerRadius 0 stands for the default margin of 8 pixels.
    static Layout layoutIconCaption(QSize surface, QSize picture, QSize caption,
                                    int pictureAlignment, int cornerRadius, ButtonState state);

    explicit GlossButton(QWidget *parent = nullptr);
    GlossButton(const QString &caption, QWidget *parent = nullptr);
    ~GlossButton() override;

    bool DisplayHand() const { return m_displayHand; }
    void setDisplayHand(bool on);
    // Hides QWidget's pair on purpose: the button's Enabled is a flag of its own.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    int ColorScheme() const { return m_colorScheme; }
    void setColorScheme(int scheme);
    int BorderBrightness() const { return m_borderBrightness; }
    void setBorderBrightness(int value);
    bool IconHighLite() const { return m_iconHighLite; }
    void setIconHighLite(bool on) { m_iconHighLite = on; }
    QColor IconHighLiteColor() const { return m_iconHighLiteColor; }
    void setIconHighLiteColor(const QColor &c) { m_iconHighLiteColor = c; }
    bool CaptionHighLite() const { return m_captionHighLite; }
    void setCaptionHighLite(bool on) { m_captionHighLite = on; }
    QColor CaptionHighLiteColor() const { return m_captionHighLiteColor; }
    void setCaptionHighLiteColor(const QColor &c) { m_captionHighLiteColor = c; }
    QColor ColorBright() const { return m_colors.Bright; }
    void setColorBright(const QColor &c);
    QColor ColorButtonDown() const { return m_colors.ButtonDown; }
    void setColorButtonDown(const QColor &c);
    QColor ColorButtonUp() const { return m_colors.ButtonUp; }
    void setColorButtonUp(const QColor &c);
    QColor ColorButtonHover() const { return m_colors.ButtonHover; }
    void setColorButtonHover(const QColor &c);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor &c);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    bool Checked() const { return m_checked; }
    void setChecked(bool on);
    int Style() const { return m_style; }
    void setStyle(int style);
    int PictureAlignment() const { return m_pictureAlignment; }
    void setPictureAlignment(int alignment);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // Paints caption and picture over the current face and shows the result.
    void DrawIconWCaption(ButtonState state);
    // Each channel of c1 + (c2 - c1) * percentage / 100; the percentage comes
    // back limited to 0..100.
    static QColor BlendColors(const QColor &c1, const QColor &c2, int &percentage);
    static void GetRGB(int &red, int &green, int &blue, const QColor &colour);

    // The rounded window shape of Styles 2 to 7, decided per pixel on the left
    // half and mirrored; r below 1 counts as 1.
    static QRegion CreateRoundedRegion(int x1, int y1, int W, int H, int r);
    static bool InRoundedRect(int x, int y, int x1, int y1, int W, int H, int r);
    static bool InCornerCircle(int p, int q, int r);
    // The corner radius a rounded style takes on a surface of that size; 0 for the others.
    static int styleCornerRadius(int style, QSize surface);

    int CornerRadius() const { return m_cornerRadius; }
    // What the last redraw painted, and the image it painted.
    ButtonState drawnState() const { return m_drawnState; }
    const QImage &image() const { return m_surface; }
    bool MouseInside() const { return m_mouseInside; }
    bool HasFocus() const { return m_hasFocus; }

signals:
    void Click();
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt.
    void MouseMove(int Button, int Shift, qreal X, qreal Y);
    void MouseUp(int Button, int Shift, qreal X, qreal Y);
    void MouseDown(int Button, int Shift, qreal X, qreal Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The hook's callback: paint (before), mouse move and leave (after).
    void HandleMessage(bool before, bool &handled, bool &result, QWidget *window,
                       QEvent *message, int &userValue) override;
    void Redraw(ButtonState state);
    void setFaceColor(QColor FaceColors::*which, const QColor &c);
    void pressed(int button, int shift, qreal x, qreal y);
    void released(int button, int shift, qreal x, qreal y);
    void BuildRegions();
    void paintHostBackground();
    void DrawStandardFace(ButtonState state);
    void DrawFlatFace(ButtonState state);
    void DrawRoundedFace(ButtonState state);
    void DrawGlossFace(int W, int H, QColor face, int style);
    void DrawGlow(int W, int H, const QColor &colour, const QColor &light, int style);
    void DrawPillFace(ButtonState state);
    void DrawPillPixels(int W, int H, const QColor &colour);
    QColor faceColorFor(ButtonState state) const;

    SubclassEngine m_hook{QStringLiteral("GlossButton"), this};

    bool m_displayHand = false;
    bool m_enabled = true;
    int m_colorScheme = 0;
    int m_borderBrightness = 0;
    bool m_iconHighLite = false;
    QColor m_iconHighLiteColor{0, 0, 0};
    bool m_captionHighLite = false;
    QColor m_captionHighLiteColor{0, 0, 0};
    FaceColors m_colors;
    QColor m_foreColor{0, 0, 0};
    QPixmap m_picture;
    bool m_checked = false;
    int m_style = 0;
    int m_pictureAlignment = 0;
    QString m_caption;

    bool m_mouseInside = false;
    bool m_hasFocus = false;
    bool m_leaveDue = false;     // one MouseLeave is owed for the last MouseEnter
    bool m_leftPressed = false;  // a left press began on the button: its release may click
    bool m_enterDown = false;    // Enter went down on the button: its release clicks
    bool m_isReady = false;
    int m_cornerRadius = 0;
    QRegion m_innerRegion;
    QImage m_surface;
    ButtonState m_drawnState = StateUp;
};
