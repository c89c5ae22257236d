#pragma once
// A flat push button: no edge until the pointer is over it, then a raised
// one-pixel edge and the caption in the hover colour; pressed (mouse, Space
// or Enter), a sunken edge and the caption one pixel right and down. It can
// stay highlighted, draw a focus rectangle, and answers its access key
// (Alt with the letter after the caption's last single "&"). Click tells how
// it was clicked.

#include "controls/PropertyBag.h"

#include <QChar>
#include <QFont>
#include <QWidget>

class QLabel;
class QShortcut;

class flatbutton : public QWidget {
    Q_OBJECT
public:
    enum ClickReason { ClickMouse = 0, ClickAccessKey = 1, ClickKey = 2 };
    enum Edge { EdgeNone, EdgeRaised, EdgeSunken };
    // The error a property that only the window designer may set gives at run time.
    static constexpr int kReadOnlyAtRunTime = 383;

    // The character after the last single "&" ("&&" is a literal "&"); none
    // (a null QChar) when there is no such "&" or it ends the caption.
    static QChar accessKeyOf(const QString &caption);

    explicit flatbutton(QWidget *parent = nullptr);

    void ReadProperties(const PropertyBag &bag);
    PropertyBag WriteProperties() const;

    bool AlwaysHighlighted() const { return m_alwaysHighlighted; }
    int setAlwaysHighlighted(bool on);  // 383: the value stays
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 ole);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool FocusRect() const { return m_focusRect; }
    int setFocusRect(bool on);  // 383: the value stays
    QFont Font() const { return m_font; }
    void setFont(const QFont &font);
    // Hides QWidget's pair on purpose: the button and its caption follow it.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    quint32 HoverColor() const { return m_hoverColor; }
    void setHoverColor(quint32 ole);

    // Clicks as the mouse does (Click with 0).
    void click();

    bool IsHighlighted() const { return m_isHighlighted; }
    Edge edge() const { return m_edge; }
    bool showsFocusRect() const { return m_focusShown; }
    QChar accessKey() const { return m_accessKey; }
    QLabel *captionLabel() const { return lblcaption; }
    QPoint captionHome() const { return {m_homeLeft, m_homeTop}; }

signals:
    void Click(int ClickReason);
    void PropertyChanged(const QString &key);

protected:
    // In a layout: the caption with room for the edge and the pressed shift,
    // never narrower than the designer's default 81 x 25.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum Update { ApplyEdge = 1, ApplyBackColor = 2, ApplyCaption = 4, ApplyEnabled = 8, ApplyFont = 16 };
    void UpdateButton(int flags);
    void press();
    void release(bool pointerOver);
    void highlight(bool on);
    void setCaptionColour(quint32 ole);
    void placeCaption();
    bool paintsCloseCross() const;

    QLabel *lblcaption;
    QShortcut *m_shortcut = nullptr;
    bool m_alwaysHighlighted = false;
    quint32 m_backColor = 0x8000000F;
    QString m_caption = QStringLiteral("Flatbutton");
    bool m_focusRect = false;
    QFont m_font;
    bool m_enabled = true;
    quint32 m_hoverColor = 0x80000012;
    bool m_isHighlighted = false;
    bool m_hoverOn = true;  // the hover follows the pointer (off while pressed)
    bool m_pressed = false;
    bool m_focusShown = false;
    Edge m_edge = EdgeNone;
    QChar m_accessKey;
    int m_homeLeft = 1, m_homeTop = 0;
};
