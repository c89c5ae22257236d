#pragma once
// A caption bar: a small window inside a window, with a band in the active
// title colour along its top, a two-line raised border and a flat close box
// at the top right. The close box shrinks the bar to nothing; restore()
// gives it back its size. Its controls go on it as on any container: a
// layout on it keeps them below the band.

#include <QWidget>

class flatbutton;

class slidebar : public QWidget {
    Q_OBJECT
public:
    explicit slidebar(QWidget *parent = nullptr);

    // Brings back the size the close box took away; on an open bar it only
    // remembers the size it has.
    void restore();

    flatbutton *closebar = nullptr;
    QSizeF savedTwips() const { return {m_savedWidth, m_savedHeight}; }
    // Where the title band and the close box are, in pixels.
    QRect borderRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void closebar_Click();

    double m_savedWidth = 0, m_savedHeight = 0;  // twips
};
