#pragma once
// The program's group frame: a container that paints a frame round the
// controls placed on it in one of nine styles (a classic group box, boxes
// with a plain or gradient header, themed panels, two tab shapes, an etched
// line, a whole-surface panel), with five colour themes and a custom one, a
// small icon beside the caption and a greyed look while disabled. It paints
// into an image of its own whenever a property changes or it is resized;
// a repaint only copies that image.
//
// Colours are OLE colours (0x00BBGGRR, or a system colour with the high bit
// set), translated when they are set and kept translated.

#include "controls/GroupFrameStyles.h"
#include "controls/PropertyBag.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class GroupFrame : public QWidget {
    Q_OBJECT
public:
    enum FrameStyle {
        StyleClassic = 0, StyleBandPanel, StyleTextBox, StyleHeader, StyleGripPanel,
        StyleTab, StyleRoundTab, StyleLine, StylePanel
    };
    enum HeaderKind { HeaderPlain = 0, HeaderGradient = 1 };
    enum CaptionAlign { CaptionLeft = 0, CaptionRight = 1, CaptionCenter = 2 };
    enum IconAlign { IconAtLeft = 0, IconAtRight = 1 };

    struct Theme {
        quint32 dark, light, border;
    };
    // Themes 0 to 4; every other number is the silver theme 1 (the custom
    // theme 5 follows ColorFrom, ColorTo and FrameColor and is not in the table).
    static Theme themeColours(int theme);
    // The OLE colour as a plain 0x00BBGGRR value, -1 when it cannot be translated.
    static quint32 TranslateColor(quint32 ole);
    // The caption's drawing flags for a style and alignment (0x24..0x26, StylePanel 0x14..0x16).
    static int textFormat(int style, int alignment);

    // A frame as the window designer places a new one: named instance, the
    // host's colours and font, a gradient header.
    explicit GroupFrame(const QString &instance = QStringLiteral("GroupFrame1"), QWidget *parent = nullptr);

    // The frame named instance of a window, loaded from its stored settings,
    // as a child of parent (window itself when null). A window without
    // stored settings gets a new frame.
    static GroupFrame *placed(QWidget *window, const QString &instance, QWidget *parent = nullptr);
    // The stored settings of each frame placed on the program's windows.
    static PropertyBag storedSettings(const QString &window, const QString &instance, bool *found = nullptr);

    void ReadProperties(const PropertyBag &bag);
    PropertyBag WriteProperties() const;

    quint32 FrameColor() const { return m_frameColor; }
    void setFrameColor(quint32 ole);
    quint32 FillColor() const { return m_fillColor; }
    void setFillColor(quint32 ole);
    bool RoundedCornerTxtBox() const { return m_roundedBox; }
    void setRoundedCornerTxtBox(bool on);
    // Hides QWidget's pair on purpose: the frame's Enabled is a flag of its
    // own, and setting it passes it on to the controls placed on the frame.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    int TxtBoxShadow() const { return m_shadow; }
    void setTxtBoxShadow(int shadow);
    bool RoundedCorner() const { return m_rounded; }
    void setRoundedCorner(bool on);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    int Style() const { return m_style; }
    void setStyle(int style);
    int TextBoxHeight() const { return m_textBoxHeight; }
    void setTextBoxHeight(int height);
    quint32 TextColor() const { return m_textColor; }
    void setTextColor(quint32 ole);
    quint32 TextBoxColor() const { return m_textBoxColor; }
    void setTextBoxColor(quint32 ole);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 ole);
    QFont Font() const { return m_font; }
    void setFont(const QFont &font);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    int IconSize() const { return m_iconSize; }
    void setIconSize(int size);
    int IconAlignment() const { return m_iconAlignment; }
    void setIconAlignment(int alignment);
    int ThemeColor() const { return m_themeColor; }
    void setThemeColor(int theme);
    quint32 ColorFrom() const { return m_colorFrom; }
    void setColorFrom(quint32 ole);
    quint32 ColorTo() const { return m_colorTo; }
    void setColorTo(quint32 ole);
    int HeaderStyle() const { return m_headerStyle; }
    void setHeaderStyle(int header);
    int GradientHeaderStyle() const { return m_gradientHeaderStyle; }
    void setGradientHeaderStyle(int kind);

    // What the last paint pass drew: the surface, the caption as drawn and
    // where, the icon's corner, the top line and the theme colours in use.
    const QImage &surface() const { return m_surface; }
    QString drawnCaption() const { return m_drawnCaption; }
    BoxRect captionRect() const { return m_captionRect; }
    QPoint iconPosition() const { return m_iconPos; }
    int TopLine() const { return m_topLine; }
    int TextFormat() const { return m_textFormat; }
    Theme themeInUse() const { return {m_themeDark, m_themeLight, m_themeBorder}; }
    // How many times the window's shape was set (it changes only with size or style).
    int shapeChanges() const { return m_shapeChanges; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt.
    void MouseMove(int Button, int Shift, qreal X, qreal Y);
    // The saved property under key changed (the window saves its settings again).
    void PropertyChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void ApplyTheme();
    void ApplyStylePreset();
    void SetTextFormat();
    void SetDisabledColors();
    void CopyFont(const QFont &font);
    void PropagateEnabled(bool on);
    void Redraw();
    void drawIcon(QPainter &p, int x, int y);
    void applyShape(const std::optional<QRegion> &shape);
    void keepControlsInBody(const FramePass &pass);
    void mark(const QString &key);
    quint32 hostBackground() const;

    QString m_instance;
    quint32 m_frameColor = 0, m_fillColor = 0, m_textColor = 0, m_textBoxColor = 0x00FFFFFF, m_backColor = 0;
    quint32 m_colorFrom = 0x009E9EFF, m_colorTo = 0x00F0F0FF;
    bool m_roundedBox = false, m_enabled = true, m_rounded = true;
    int m_shadow = 0, m_alignment = 2, m_style = 1, m_textBoxHeight = 22, m_iconSize = 16, m_iconAlignment = 0;
    int m_themeColor = 0, m_headerStyle = 1, m_gradientHeaderStyle = 0;
    QString m_caption;
    QFont m_font;
    QPixmap m_picture;

    quint32 m_themeDark = 0, m_themeLight = 0, m_themeBorder = 0;
    quint32 m_disFrame = 0, m_disTextBox = 0, m_disFill = 0, m_disLight = 0, m_disDark = 0, m_disBorder = 0;
    int m_captionWidth = 0, m_captionHeight = 0, m_topLine = 0, m_textFormat = 0x25;

    QImage m_surface;
    QString m_drawnCaption;
    BoxRect m_captionRect;
    QPoint m_iconPos{-1, -1};
    QSize m_shapeSize;      // the size and shape last handed to the widget
    QRegion m_shape;
    int m_shapeChanges = 0;
};
