#pragma once
// A check box or option button the program draws itself: a two-colour
// gradient face at any angle (or the container's background, when
// transparent), a border ring with rounded corners that also shapes the
// widget, a 15 by 15 gradient box with a drawn check or option mark (or a
// picture for each state), the caption and a focus frame. A second colour set
// stands for the disabled look; the border and the box's border may change
// colour while the pointer is over it. Option buttons on the same container
// form a group. Its Enabled flag is its own: the widget keeps taking the
// focus and input, which the flag decides about.
//
// Colours are OLE colours (0x00BBGGRR, or a system colour with the high bit set).

#include "controls/PropertyBag.h"
#include "controls/SubclassEngine.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QWidget>

class DrawnCheck : public QWidget, public SubclassOwner {
    Q_OBJECT
public:
    enum OptionCheckType { CheckBox = 0, OptionButton = 1 };
    enum CheckAlignment { AlignLeft = 0, AlignRight = 1 };
    enum MouseOverAction { MouseOverNone = 0, MouseOverBorder = 1, MouseOverCheckBorder = 2, MouseOverBoth = 3 };
    // The error setting a property only the window designer may set gives at run time.
    static constexpr int kDesignTimeOnly = 382;

    // Where the box (or state picture) goes, by the layout rule.
    static int checkLeftFor(bool picForCheck, int alignment, int width, int borderWidth, int picWidth);
    // The check mark's pixels for a box at checkLeft on a face h high.
    static QList<QPoint> checkMarkPixels(int checkLeft, int h);

    explicit DrawnCheck(QWidget *parent = nullptr);
    ~DrawnCheck() override;

    void ReadProperties(const PropertyBag &bag);
    PropertyBag WriteProperties() const;

    float BackAngle() const { return m_backAngle; }
    void setBackAngle(float angle);
    quint32 BackColor1() const { return m_backColor1; }
    void setBackColor1(quint32 ole);
    quint32 BackColor2() const { return m_backColor2; }
    void setBackColor2(quint32 ole);
    bool BackMiddleOut() const { return m_backMiddleOut; }
    void setBackMiddleOut(bool on);
    quint32 Bordercolor() const { return m_borderColor; }
    void setBordercolor(quint32 ole);
    int BorderCurvature() const { return m_borderCurvature; }
    void setBorderCurvature(int curvature);
    bool BorderIfTransparent() const { return m_borderIfTransparent; }
    void setBorderIfTransparent(bool on);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    quint32 CaptionColor() const { return m_captionColor; }
    void setCaptionColor(quint32 ole);
    quint32 CheckBorderColor() const { return m_checkBorderColor; }
    void setCheckBorderColor(quint32 ole);
    int CheckBoxAlignment() const { return m_checkBoxAlignment; }
    void setCheckBoxAlignment(int alignment);
    float CheckBoxAngle() const { return m_checkBoxAngle; }
    void setCheckBoxAngle(float angle);
    quint32 CheckBoxColor1() const { return m_checkBoxColor1; }
    void setCheckBoxColor1(quint32 ole);
    quint32 CheckBoxColor2() const { return m_checkBoxColor2; }
    void setCheckBoxColor2(quint32 ole);
    bool CheckBoxMiddleOut() const { return m_checkBoxMiddleOut; }
    void setCheckBoxMiddleOut(bool on);
    quint32 CheckColor() const { return m_checkColor; }
    void setCheckColor(quint32 rgb);
    QString ContainerName() const { return m_containerName; }
    void setContainerName(const QString &name);
    int ControlType() const { return m_controlType; }
    int setControlType(int type);  // 382: the type stays as loaded
    quint32 DisBackColor1() const { return m_disBackColor1; }
    void setDisBackColor1(quint32 ole);
    quint32 DisBackColor2() const { return m_disBackColor2; }
    void setDisBackColor2(quint32 ole);
    quint32 DisBorderColor() const { return m_disBorderColor; }
    void setDisBorderColor(quint32 ole);
    quint32 DisCaptionColor() const { return m_disCaptionColor; }
    void setDisCaptionColor(quint32 ole);
    quint32 DisCheckBorderColor() const { return m_disCheckBorderColor; }
    void setDisCheckBorderColor(quint32 ole);
    quint32 DisCheckBoxColor1() const { return m_disCheckBoxColor1; }
    void setDisCheckBoxColor1(quint32 ole);
    quint32 DisCheckBoxColor2() const { return m_disCheckBoxColor2; }
    void setDisCheckBoxColor2(quint32 ole);
    // Hides QWidget's pair on purpose (see above).
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    quint32 FocusRectColor() const { return m_focusRectColor; }
    void setFocusRectColor(quint32 ole);
    QFont Font() const { return m_font; }
    void setFont(const QFont &font);
    int MouseOverActions() const { return m_mouseOverActions; }
    void setMouseOverActions(int actions);
    quint32 MOverBorderColor() const { return m_mOverBorderColor; }
    void setMOverBorderColor(quint32 ole);
    quint32 MOverCheckBoxColor() const { return m_mOverCheckBoxColor; }
    void setMOverCheckBoxColor(quint32 ole);
    QPixmap PicChecked() const { return m_picChecked; }
    void setPicChecked(const QPixmap &picture);
    bool PicForCheck() const { return m_picForCheck; }
    void setPicForCheck(bool on);
    QPixmap PicUnchecked() const { return m_picUnchecked; }
    void setPicUnchecked(const QPixmap &picture);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    int Value() const { return m_value; }
    void setValue(int value);

    // The state the face is painted from.
    struct Colours {
        quint32 back1, back2, border, caption, checkBorder, checkBox1, checkBox2;
    };
    Colours current() const { return m_cur; }
    int CheckLeft() const { return m_checkLeft; }
    bool HasFocus() const { return m_hasFocus; }
    bool MouseInside() const { return m_mouseInside; }
    QRect captionRect() const { return m_captionRect; }
    const QImage &surface() const { return m_surface; }
    int shapeChanges() const { return m_shapeChanges; }

    void HandleMessage(bool before, bool &handled, bool &result, QWidget *window, QEvent *message,
                       int &userValue) override;

signals:
    void MouseEnter();
    void MouseLeave();
    // Key codes as the keyboard gives them (32 Space, 13 Enter, letters in capitals).
    void KeyDown(int KeyCode, int Shift);
    void KeyUp(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt.
    void MouseDown(int Button, int Shift, qreal X, qreal Y);
    void MouseUp(int Button, int Shift, qreal X, qreal Y);
    void Click();
    void PropertyChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void UseEnabledColours();
    void UseDisabledColours();
    void SelectOption();
    void toggle();
    void LayoutCheckBox();
    int PictureWidth() const;
    void mark(const QString &key);
    void setColour(quint32 &property, quint32 ole, quint32 Colours::*current, bool whenEnabled, const char *key);

    // Drawing (DrawnCheckDrawing.cpp).
    void Redraw();
    void DrawBack(QPainter &p);
    void DrawBorderRegion(QPainter &p);
    void DrawCheck(QPainter &p);
    void DrawCheckBox(QPainter &p);
    void DrawCheckMark(QPainter &p);
    void DrawOptionMark(QPainter &p);
    void DrawCheckPicture(QPainter &p);
    void DrawCaption(QPainter &p);
    void DrawFrame(QPainter &p, int left, int top, int right, int bottom, quint32 colour);
    bool CopyContainerBackground(QPainter &p);
    int MeasureText(const QString &text) const;
    void applyShape(const QRegion &shape);

    SubclassEngine m_hook;
    float m_backAngle = 90;
    quint32 m_backColor1 = 0x00004040, m_backColor2 = 0x00C0FFFF;
    bool m_backMiddleOut = true;
    quint32 m_borderColor = 0;
    int m_borderCurvature = 0;
    bool m_borderIfTransparent = true;
    int m_borderWidth = 1;
    QString m_caption = QStringLiteral("Option_Check");
    quint32 m_captionColor = 0, m_checkBorderColor = 0;
    int m_checkBoxAlignment = AlignLeft;
    float m_checkBoxAngle = 90;
    quint32 m_checkBoxColor1 = 0, m_checkBoxColor2 = 0;
    bool m_checkBoxMiddleOut = true;
    quint32 m_checkColor = 0x0000FFFF;
    QString m_containerName;
    int m_controlType = CheckBox;
    quint32 m_disBackColor1 = 0x00404040, m_disBackColor2 = 0x00C0C0C0, m_disBorderColor = 0x00404040;
    quint32 m_disCaptionColor = 0x00808080, m_disCheckBorderColor = 0x00808080;
    quint32 m_disCheckBoxColor1 = 0x00B0B0B0, m_disCheckBoxColor2 = 0x00B0B0B0;
    bool m_enabled = true;
    quint32 m_focusRectColor = 0;
    QFont m_font;
    int m_mouseOverActions = MouseOverNone;
    quint32 m_mOverBorderColor = 0, m_mOverCheckBoxColor = 0;
    QPixmap m_picChecked, m_picUnchecked;
    bool m_picForCheck = false;
    bool m_showFocusRect = true;
    bool m_transparent = false;
    int m_value = 0;

    Colours m_cur{};
    quint32 m_savedBorderColor = 0, m_savedCheckBorderColor = 0;
    int m_checkLeft = 5;
    int m_picWidth = 0;
    bool m_hasFocus = false, m_keyIsDown = false, m_mouseIsDown = false, m_mouseInside = false;

    QImage m_surface;
    QRect m_captionRect;
    QRegion m_shape;
    bool m_shaped = false;
    int m_shapeChanges = 0;
};
