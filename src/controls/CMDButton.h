#pragma once
// The program's picture push button: one of three faces (up, over, down)
// stretched over the button, with a caption strip across its middle. Only a
// press on the caption strip works the button; a release after such a press
// clicks wherever the pointer is by then. The over face follows the pointer
// as it enters and leaves the button.

#include "controls/PropertyBag.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

class CMDButton : public QWidget {
    Q_OBJECT
public:
    enum Face { FaceUp, FaceOver, FaceDown };

    // The caption strip's top, in twips, on a button heightTwips high.
    static int captionTopTwips(int heightTwips);

    explicit CMDButton(const QString &caption = QStringLiteral("CMDButton1"), QWidget *parent = nullptr);

    void ReadProperties(const PropertyBag &bag);
    PropertyBag WriteProperties() const;

    QString Caption() const { return lblCaption->text(); }
    void setCaption(const QString &caption);
    QString FontName() const { return lblCaption->font().family(); }
    void setFontName(const QString &name);
    int FontSize() const;
    void setFontSize(double points);
    bool Bold() const { return lblCaption->font().bold(); }
    void setBold(bool on);
    bool Italic() const { return lblCaption->font().italic(); }
    void setItalic(bool on);
    bool Underline() const { return lblCaption->font().underline(); }
    void setUnderline(bool on);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 ole);
    // Hides QWidget's pair on purpose: a disabled button greys its caption and
    // ignores the mouse, and its face stays as it was.
    bool isEnabled() const { return lblCaption->isEnabled(); }
    void setEnabled(bool on);

    Face face() const { return m_face; }
    bool IsOver() const { return m_isOver; }
    QLabel *captionLabel() const { return lblCaption; }
    static QPixmap facePicture(Face face);

signals:
    void Click();
    void ButtonDown();
    void ButtonUp();
    void MouseOver();
    void PropertyChanged(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void ShowUp();
    void ShowDown();
    void ShowOver();
    void setLabelFont(const QFont &font, const QString &key);

    QLabel *lblCaption;
    quint32 m_foreColor = 0;
    QString m_instance;
    Face m_face = FaceUp;
    bool m_isOver = false;
};
