#pragma once
// A workbook of one worksheet written a row at a time (.xlsx), in constant
// memory whatever its size: texts as inline strings, numbers as their
// decimal text, an optional bold heading style and column widths. The rows'
// XML is deflated as it comes (zlib's fastest level, a chunk at a time on
// threads of their own while the next rows are made) into a scratch file
// beside the target; close() packs it behind the sheet's head, which names
// the widths and the sheet's extent learned from the rows, as one deflate
// stream, without unpacking it again.
//
//     XlsxStream book(path + ".part", QStringLiteral("Sheet1"));
//     book.startRow(); book.text(0, "書名", XlsxStream::Bold); book.endRow();
//     ...
//     book.setColumnWidth(0, 12);
//     if (!book.close(&why)) ...
//
// Cells follow Excel's rules as libxlsxwriter writes them: an empty text
// leaves the cell empty, the characters XML cannot hold (controls other than
// tab and line feed) are written as _xHHHH_, and a text with a space at
// either end keeps it. Where libxlsxwriter stops short, every reader's rules
// hold: a text that itself holds "_xHHHH_" has its underscore written as
// _x005F_, so it reads back as written; a text past the 32,767 characters a
// cell holds is cut to them, and cutCells() names the cell.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstring>
#include <deque>
#include <future>

namespace XlsxText {

// The most characters (code points, as libxlsxwriter counts them) a cell holds.
inline constexpr int kMaxCellCharacters = 32767;
// The length of the part of the text a cell holds: all of it, or its first
// kMaxCellCharacters characters (a pair of surrogates is one).
qsizetype cellLength(const QString &text);
// The text with the underscore of each "_xHHHH_" in it written as "_x005F_",
// for a writer (libxlsxwriter) that writes such a text as it stands.
QString escapeLiterals(const QString &text);
// "下列 n 格的文字超過試算表一格可容納的 32767 字,只匯出了前 32767 字:" and the cells.
QString cutMessage(qint64 count, const QStringList &cells);

}  // namespace XlsxText

class XlsxStream {
public:
    enum Style { Plain = 0, Bold = 1 };

    // The scratch file of the rows is path + ".rows", removed by close()
    // and by the destructor.
    XlsxStream(const QString &path, const QString &sheetName);
    ~XlsxStream();
    XlsxStream(const XlsxStream &) = delete;
    XlsxStream &operator=(const XlsxStream &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The cells whose text was cut to what a cell holds: how many, and the
    // names of the first kCutCellsNamed ("Q12").
    static constexpr int kCutCellsNamed = 20;
    qint64 cutCount() const { return m_cutCount; }
    QStringList cutCells() const { return m_cutCells; }

    // The cells of a row go between startRow and endRow, columns (from 0)
    // rising; rows are numbered from 1 in the order they are started.
    void startRow();
    void text(int column, const QString &value, Style style = Plain);
    // The same for a text given as UTF-8 (size bytes, NULs included), cell
    // for cell what text() writes of it; false, with nothing written, when
    // the bytes are not well-formed UTF-8.
    bool utf8Text(int column, const char *data, qsizetype size, Style style = Plain);
    // A number given as its decimal text (digits, an optional sign, point
    // and exponent), written as it stands.
    void numberText(int column, const QByteArray &decimal);
    void integer(int column, qint64 value);
    // An amount in hundredths, as the number it is (2.5 for 250).
    void hundredths(int column, qint64 value);
    void number(int column, double value);
    void endRow();

    // A column's width in characters, as Excel's column width dialog takes it.
    void setColumnWidth(int column, double width);

    // Writes the workbook at path; false with the reason, told by its cause
    // and naming the file (io/FileFailure), and nothing at path (a workbook
    // written in part is removed).
    bool close(QString *error);

private:
    void put(const char *data, qsizetype size)
    {
        if (m_used + size > m_buffer.size())
            m_buffer.resize(qMax(m_buffer.size() * 2, m_used + size));
        std::memcpy(m_buffer.data() + m_used, data, size_t(size));
        m_used += size;
    }
    void put(const QByteArray &data) { put(data.constData(), data.size()); }
    template <qsizetype N>
    void put(const char (&literal)[N]) { put(literal, N - 1); }
    void cellStart(int column, const char *type, qsizetype typeSize, Style style);
    void noteCut(int column);
    // A whole number with its last places decimals (2: hundredths).
    void scaled(int column, qint64 value, int places);
    // Hands the rows' XML made so far to be deflated; at most a few chunks
    // are under way, the oldest written out first.
    void flushRows(bool last);
    void writePacked(size_t keep);
    bool fail(const QString &why);

    struct Packed {
        QByteArray data;
        quint32 crc = 0;
        qint64 size = 0;
        bool ok = false;
    };
    QString m_path, m_sheetName;
    QFile m_rowsFile;
    std::deque<std::future<Packed>> m_packing;
    QByteArray m_dictionary;  // the end of the last chunk, which the next one refers back to
    QByteArray m_buffer;     // the rows' XML not yet deflated: its first m_used bytes
    qsizetype m_used = 0;
    QByteArray m_rowText;    // the number of the row under way
    quint32 m_crc = 0;       // of the rows' XML so far
    qint64 m_rowsBytes = 0;  // the rows' XML so far
    qint64 m_row = 0;        // the row under way (1 the first)
    int m_lastColumn = -1;   // the rightmost column written
    QList<double> m_widths;  // per column, 0 for the default
    QString m_error;
    QStringList m_cutCells;
    qint64 m_cutCount = 0;
    bool m_closed = false;
};
