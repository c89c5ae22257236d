#pragma once
// A long text file shown a screen at a time: only the lines in sight are read
// from the file and laid out, so a year's report (tens of millions of
// characters) neither holds the screen nor sits in memory. The file's line
// starts are found a piece at a time between the screen's other work (one
// mark every few dozen lines); the scroll bar grows as they are. A line wider
// than the view wraps, so no line needs sideways scrolling; the view scrolls
// by the file's lines. Lines are chosen with the mouse (Shift widens) and
// copied with Ctrl+C or the context menu.
//
// The file is one TextFiles::Writer writes (UTF-8, lines ended by CR LF or
// LF); a line that is no UTF-8 is read as Big5, as a file an older
// installation wrote. It stays open while shown, so a later run putting a
// new file in its place leaves the shown text whole until the view opens the
// new one.

#include <QAbstractScrollArea>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

class QTimer;

class TextFileView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextFileView(QWidget *parent = nullptr);
    ~TextFileView() override;

    // Shows the file from its first line; false (the view empty) when it
    // cannot be opened.
    bool open(const QString &path);
    // A few lines held as they are (a text still being written, a notice).
    void setLines(const QStringList &lines);
    void clear();

    // The lines found so far, and whether the file is still being looked through.
    qint64 lineCount() const;
    bool indexing() const;
    // One line, without its line end; empty past the end.
    QString line(qint64 index) const;
    // The whole text, lines joined by "\n": for a short text (a test, a copy).
    QString toPlainText() const;
    // The first line in sight.
    qint64 topLine() const;
    void scrollToLine(qint64 index);
    // The chosen lines, first and last (both -1 when none).
    std::pair<qint64, qint64> selection() const;
    void copy() const;

    // How many lines one mark of the file stands for.
    static constexpr qint64 kLinesPerMark = 64;

signals:
    // Every line of the file has been found.
    void indexed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void indexPiece();
    void updateRange();
    // The lines [first, first + count) into the cache, read from the file.
    void readLines(qint64 first, qint64 count) const;
    // The height of one line laid out at the view's width.
    int layoutHeight(const QString &text) const;
    int textWidth() const;
    // The file line under a point of the viewport; -1 below the last.
    qint64 lineAt(const QPoint &point) const;
    void choose(qint64 line, bool widen);

    mutable QFile m_file;
    bool m_fromFile = false;
    QStringList m_held;         // the lines of setLines()
    QList<qint64> m_marks;      // the byte offset of every kLinesPerMark-th line
    qint64 m_lines = 0;         // lines found so far
    qint64 m_scanned = 0;       // bytes looked through
    bool m_openLine = false;    // the bytes after the last line end start a line
    QTimer *m_indexing = nullptr;
    // The lines last read, and the first of them.
    mutable QStringList m_cache;
    mutable qint64 m_cacheFirst = 0;
    qint64 m_anchor = -1, m_end = -1;  // the chosen lines
};
