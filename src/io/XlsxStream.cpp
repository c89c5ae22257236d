/*
 * Builds a one-sheet .xlsx workbook as a stream, so that the rows need not stay in memory. Cell
 * calls append the sheet's XML to m_buffer; once a row ends with about 1 MB gathered, flushRows
 * hands that chunk to a background task to be deflated, and writePacked appends the results in row
 * order to a side file. close() then writes the fixed parts and joins head, side file and foot
 * into one zip entry. The calls go startRow, cells, endRow, repeated, then close() once; column
 * widths may be set at any point before it. The first failure stays in m_error, and flushing and
 * closing check it before they go on.
 */
#include "io/XlsxStream.h"

#include "io/FileFailure.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <zip.h>
#include <utility>
#include <zlib.h>

namespace {

constexpr int kLevel = Z_BEST_SPEED;
constexpr qsizetype kChunk = 1024 * 1024;  // the rows' XML deflated a chunk at a time
// How many deflated or still deflating chunks may stay queued after a flush. With a fourth one
// queued, flushRows waits for the oldest, which bounds the memory held when rows come faster than
// they can be packed.
constexpr size_t kChunksUnderWay = 3;
constexpr int kMaxStringLength = XlsxText::kMaxCellCharacters;
constexpr qint64 kMaxPart = 0xFFFFFFFFLL;  // a part's size without zip64

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// A raw deflate stream (no zlib header) of its own: the sheet's three pieces
// are deflated apart and joined, each but the last ending on a byte boundary
// with no final block, which makes them one stream.
struct RawDeflate {
    z_stream z{};
    bool ok = false;
    // Negative window bits ask zlib for the raw format, which is what a zip entry stores. ok also
    // tells the destructor whether there is a state to release.
    RawDeflate() { ok = deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~RawDeflate()
    {
        if (ok)
            deflateEnd(&z);
    }
    // Deflates data (flush Z_NO_FLUSH, Z_SYNC_FLUSH or Z_FINISH), handing out
    // each piece of output.
    template <typename Out>
    bool feed(const char *data, qsizetype size, int flush, Out &&out)
    {
        // zlib declares its input pointer without const but does not write through it. The size
        // goes into a 32-bit count, so one call takes less than 4 GB.
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        z.avail_in = uInt(size);
        char buffer[64 * 1024];
        int r = Z_OK;
        // A full output buffer may mean that more is pending, so the loop runs until deflate
        // leaves room in it, and under Z_FINISH until the stream's end is reported. If the output
        // had filled the buffer exactly, the extra call may return Z_BUF_ERROR with nothing made;
        // that is no failure, hence the test for Z_STREAM_ERROR alone.
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR)
                return false;
            const qsizetype made = qsizetype(sizeof buffer - z.avail_out);
            if (made > 0 && !out(buffer, made))
                return false;
        } while (z.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
        return z.avail_in == 0;
    }
};

// Turns a column index counted from 0 into its letters. There is no zero digit in this numbering,
// so 1 is taken off before each division: index 27 starts as c = 28, gives B (27 % 26 = 1), goes
// on with c = 1, gives A, and the name is AB. Index 25 is Z and 26 is AA.
QByteArray columnName(int column)
{
    QByteArray name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(char('A' + (c - 1) % 26));
    return name;
}

// Excel's width of a column in characters, as libxlsxwriter turns a width
// into what the file states (Calibri 11: digits of 7 pixels, 5 of padding).
double fileWidth(double width)
{
    // The casts to quint16 cut off fractions on purpose, to land on whole pixels and then on
    // 256ths of a character. Width 10 gives 70 pixels, 75 with padding, 75 / 7 * 256 = 2742 and so
    // 10.7109375. Width 255 gives 65462 at that step, which still fits 16 bits.
    const double digit = 7, padding = 5;
    if (width <= 0)
        return 0;
    // Below one character the padding shrinks with the width: 0.5 gives 6 pixels, then 219 / 256 =
    // 0.85546875.
    if (width < 1)
        return double(quint16(double(quint16(width * (digit + padding) + 0.5)) / digit * 256.0)) / 256.0;
    return double(quint16(double(quint16(width * digit + 0.5) + padding) / digit * 256.0)) / 256.0;
}

// Appends text to out with the XML markup characters as entities. A double quote needs this only
// inside an attribute value; elsewhere it falls through and is copied as it is.
void escapeInto(QByteArray &out, const QByteArray &text, bool attribute)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out += c;
        }
    }
}

// Tab (0x09) and line feed (0x0A) are left out because XML can hold them as they are. Carriage
// return (0x0D) counts as a control: an XML parser would turn a bare one into a line feed.
bool isControl(unsigned char c) { return c <= 0x08 || (c >= 0x0B && c <= 0x1F); }

bool isHexDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether the text at i (an underscore) begins "_xHHHH_", which every reader
// takes for the character HHHH: written as it stands it must have its
// underscore escaped.
template <typename Unit>
bool escapeLike(const Unit *u, qsizetype n, qsizetype i)
{
    // The pattern is seven units long, so index i + 6 must exist; the length test comes first to
    // keep the reads after it within the text. It serves UTF-16 units and UTF-8 bytes alike, since
    // the pattern is pure ASCII.
    if (i + 6 >= n || u[i] != '_' || u[i + 1] != 'x' || u[i + 6] != '_')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!isHexDigit(char32_t(u[k])))
            return false;
    return true;
}

QByteArray cellName(int column, const QByteArray &row) { return columnName(column) + row; }
bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A fixed time stamp for the parts: 1 January 1980 (month 0 is January), the first day a zip
// entry's date can state. Left at zero, year and day would be no valid date.
zip_fileinfo partInfo()
{
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;
    return info;
}

bool addPart(zipFile zip, const char *name, const QByteArray &xml)
{
    const zip_fileinfo info = partInfo();
    if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kLevel, 0) != ZIP_OK)
        return false;
    // The entry is closed even when the write failed, since the closing call stands first in the
    // return expression. The archive is thus not left with an entry open when close() goes on to
    // zipClose.
    const bool written = zipWriteInFileInZip(zip, xml.constData(), unsigned(xml.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

}  // namespace

// The rows go to a side file beside the target, named path + ".rows"; the target itself is not
// touched before close(). If the side file cannot be opened, the reason is kept and close()
// reports it.
XlsxStream::XlsxStream(const QString &path, const QString &sheetName)
    : m_path(path), m_sheetName(sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName),
      m_rowsFile(path + QStringLiteral(".rows"))
{
    // Twice the chunk size leaves room for the row that carries the buffer past kChunk, so that it
    // seldom has to grow.
    m_buffer.resize(2 * kChunk);
    if (!m_rowsFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(FileFailure::text(path, FileFailure::Doing::Writing, m_rowsFile.error(), m_rowsFile.errorString()));
}

// Waits for tasks still running, then removes the side file. A stream dropped without close()
// leaves no workbook behind, and after a completed close() the second removal finds nothing to do.
XlsxStream::~XlsxStream()
{
    for (std::future<Packed> &f : m_packing)
        f.wait();
    if (m_rowsFile.isOpen())
        m_rowsFile.close();
    m_rowsFile.remove();
}

// Keeps the first reason, as later failures tend to follow from it. Returns false so that a caller
// can fail and return in one statement.
bool XlsxStream::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

// Rows are numbered from 1 in the order they are started. The number's text is kept in m_rowText
// because the cell references of this row, and the names of cut cells, are built from it.
void XlsxStream::startRow()
{
    ++m_row;
    m_rowText = QByteArray::number(m_row);
    put("<row r=\"");
    put(m_rowText);
    put("\">");
}

// Opens a cell element; the caller writes the content and the closing tag. column counts from 0
// and must not be negative. Cells are written in the order of the calls and not sorted, so a row's
// cells should come from left to right, as the format expects. A null type leaves out the t
// attribute, which makes the cell a number.
void XlsxStream::cellStart(int column, const char *type, qsizetype typeSize, Style style)
{
    // The names of the first 256 columns are built once and shared, as a name is needed for each
    // cell; columns further right are worked out each time.
    static const QList<QByteArray> names = [] {
        QList<QByteArray> n;
        for (int c = 0; c < 256; ++c)
            n << columnName(c);
        return n;
    }();
    // The rightmost column used, from which close() states the sheet's extent.
    m_lastColumn = qMax(m_lastColumn, column);
    put("<c r=\"");
    put(column < names.size() ? names.at(column) : columnName(column));
    put(m_rowText);
    put("\"");
    // The number written is an index into the cellXfs list of the styles part that close() builds,
    // so the Style values and that list must change together. Without the attribute a reader takes
    // entry 0, the plain one.
    if (style != Plain) {
        put(" s=\"");
        put(QByteArray::number(int(style)));
        put("\"");
    }
    if (type) {
        put(" t=\"");
        put(type, typeSize);
        put("\"");
    }
    put(">");
}

// Names the first kCutCellsNamed cells that lost text but counts every one, so that a notice can
// show there were more than it names. It takes the row from m_rowText and so belongs between
// startRow and the next row.
void XlsxStream::noteCut(int column)
{
    if (m_cutCells.size() < kCutCellsNamed)
        m_cutCells << QString::fromLatin1(cellName(column, m_rowText));
    ++m_cutCount;
}

// An empty value writes no cell and does not widen the sheet's extent.
void XlsxStream::text(int column, const QString &value, Style style)
{
    if (value.isEmpty())
        return;
    const char16_t *u = reinterpret_cast<const char16_t *>(value.constData());
    qsizetype n = value.size();
    // UTF-16 units are never fewer than characters, so the slower count is needed only past this
    // length. Text with many surrogate pairs can be over it in units and still fit, which is why
    // the cut is compared with n before it is noted.
    if (n > kMaxStringLength) {
        const qsizetype cut = XlsxText::cellLength(value);
        if (cut < n) {
            n = cut;
            noteCut(column);
        }
    }
    cellStart(column, "inlineStr", 9, style);
    // Without xml:space a reader may drop white space at the ends of the text. A unit outside
    // ASCII is replaced by x before the cast, which would otherwise keep just its low byte: U+0120
    // would become 0x20 and pass for a space.
    if (isSpace(uchar(u[0] < 0x80 ? u[0] : 'x')) || isSpace(uchar(u[n - 1] < 0x80 ? u[n - 1] : 'x')))
        put("<is><t xml:space=\"preserve\">");
    else
        put("<is><t>");
    // UTF-8 straight into the buffer, the markup characters as entities and
    // the controls XML cannot hold as _xHHHH_; a lone surrogate as U+FFFD,
    // as Qt's own conversion writes it.
    if (m_used + 4 * n + 32 > m_buffer.size())
        m_buffer.resize(qMax(m_buffer.size() * 2, m_used + 4 * n + 32));
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = u[i];
        if (c < 0x80) {
            // Inside this switch, continue moves on to the next character of the loop, while break
            // goes on to the control test and the plain copy below.
            switch (c) {
            case '&': put("&amp;"); continue;
            case '<': put("&lt;"); continue;
            case '>': put("&gt;"); continue;
            case '_':
                // Only the underscore is replaced: _x0041_ is written as _x005F_x0041_ and reads
                // back as it was typed, not as the letter A.
                if (escapeLike(u, n, i)) {
                    put("_x005F_");
                    continue;
                }
                break;
            default: break;
            }
            if (isControl(uchar(c))) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "_x%04X_", unsigned(c));
                // A control is at most 0x1F, so the escape is exactly 7 characters, such as
                // _x000D_, and the array's eighth byte takes the terminator.
                put(escaped, 7);
                continue;
            }
            // The room reserved above is 4 bytes a unit, but an entity or escape may take up to 7,
            // so this direct store checks for itself.
            if (m_used + 1 > m_buffer.size())
                m_buffer.resize(m_buffer.size() * 2);
            m_buffer.data()[m_used++] = char(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // index then steps over the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        char bytes[4];
        int k = 0;
        // The lead byte says how many bytes follow, and each of those carries 6 bits; the last one
        // is common to the branches and added after them. U+4E2D becomes E4 B8 AD.
        if (c < 0x800) {
            bytes[k++] = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            bytes[k++] = char(0xE0 | (c >> 12));
            bytes[k++] = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            bytes[k++] = char(0xF0 | (c >> 18));
            bytes[k++] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[k++] = char(0x80 | ((c >> 6) & 0x3F));
        }
        bytes[k++] = char(0x80 | (c & 0x3F));
        put(bytes, k);
    }
    put("</t></is></c>");
}

// Writes text that is already UTF-8 without converting it. The whole input is checked before the
// first byte is written or a cut is noted, so on false the row is unchanged and the caller can
// still write the cell another way. Empty input is true and writes no cell.
bool XlsxStream::utf8Text(int column, const char *data, qsizetype size, Style style)
{
    const auto *b = reinterpret_cast<const unsigned char *>(data);
    // Well-formed (no overlong forms, no surrogates, nothing past U+10FFFF),
    // counting the characters as toUcs4() would.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < size; ++characters) {
        const unsigned char lead = b[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        // least is the smallest character that needs a sequence of this length. It exposes
        // overlong forms: C0 AF decodes to 0x2F, which is below 0x80 and is refused.
        char32_t c = 0, least = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + extra and must lie within the data; a sequence
        // broken off at the end is malformed.
        if (i + extra >= size)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (b[i + k] & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    if (size == 0)
        return true;
    if (characters > kMaxStringLength) {
        // The first characters a cell holds, the rest cut and said.
        qsizetype at = 0;
        // Walks by lead bytes alone, without a bounds check: the text has been found well-formed
        // and holds more characters than are taken here. The cut therefore falls between
        // characters.
        for (int taken = 0; taken < kMaxStringLength; ++taken)
            at += b[at] < 0x80 ? 1 : (b[at] & 0xE0) == 0xC0 ? 2 : (b[at] & 0xF0) == 0xE0 ? 3 : 4;
        size = at;
        noteCut(column);
    }
    cellStart(column, "inlineStr", 9, style);
    // Bytes of 0x80 and above never count as white space here, so the ends need no guard like the
    // one in text().
    if (isSpace(b[0]) || isSpace(b[size - 1]))
        put("<is><t xml:space=\"preserve\">");
    else
        put("<is><t>");
    // Runs of bytes as they stand, the markup characters as entities and the
    // controls XML cannot hold as _xHHHH_.
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = b[i];
        // True for a byte that can stay as it is and so lengthens the current run. Bytes from 0x80
        // up pass; below 0x20 only tab and line feed do.
        if (c >= 0x20 ? c != '&' && c != '<' && c != '>' && (c != '_' || !escapeLike(b, size, i)) : !isControl(c))
            continue;
        put(data + run, i - run);
        run = i + 1;
        switch (c) {
        case '_': put("_x005F_"); break;
        case '&': put("&amp;"); break;
        case '<': put("&lt;"); break;
        case '>': put("&gt;"); break;
        default: {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "_x%04X_", unsigned(c));
            put(escaped, 7);
        }
        }
    }
    put(data + run, size - run);
    put("</t></is></c>");
    return true;
}

namespace XlsxText {

// Returns a length in UTF-16 units, while the limit counts characters. A surrogate pair is one
// character of two units and is never split; a lone surrogate counts as one.
qsizetype cellLength(const QString &text)
{
    if (text.size() <= kMaxCellCharacters)
        return text.size();
    qsizetype at = 0;
    for (int taken = 0; taken < kMaxCellCharacters && at < text.size(); ++taken)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
    return at;
}

// Guards literal text that looks like an escape, as text() does, but leaves markup and control
// characters alone. The loop adds _x005F and then the underscore itself, which completes the
// escape.
QString escapeLiterals(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    const char16_t *u = reinterpret_cast<const char16_t *>(text.constData());
    QString out;
    out.reserve(text.size() + 12);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escapeLike(u, text.size(), i))
            out += QLatin1String("_x005F");
        out += text.at(i);
    }
    return out;
}

QString cutMessage(qint64 count, const QStringList &cells)
{
    // The second arg() call fills both places marked %2. The cell names are appended afterwards,
    // and the ellipsis shows that count is larger than the list.
    QString m = QStringLiteral("下列 %1 格的文字超過試算表一格可容納的 %2 字,只匯出了前 %2 字:")
                    .arg(count)
                    .arg(kMaxCellCharacters);
    m += cells.join(QStringLiteral("、"));
    if (count > cells.size())
        m += QStringLiteral("……");
    return m;
}

}  // namespace XlsxText

// The text is written as given, with no check or escaping, so it must be a plain number with a
// point as its decimal sign.
void XlsxStream::numberText(int column, const QByteArray &decimal)
{
    cellStart(column, nullptr, 0, Plain);
    put("<v>");
    put(decimal);
    put("</v></c>");
}

namespace {
// The decimal text of value / 10^places at its shortest (2.5, 80, -12.34),
// written backwards from end; returns its first character.
char *decimalText(char *end, qint64 value, int places)
{
    char *p = end;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart of its own type.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    bool digitsSeen = false;
    // Takes the decimals from the last one and skips zeros until another digit has been seen: 250
    // with 2 places drops the 0, writes 5, then the point and 2, which gives 2.5. With 8000 both
    // zeros go and no point is written, giving 80.
    for (int i = 0; i < places; ++i) {
        const char digit = char('0' + magnitude % 10);
        magnitude /= 10;
        if (digit != '0' || digitsSeen) {
            *--p = digit;
            digitsSeen = true;
        }
    }
    if (digitsSeen)
        *--p = '.';
    // Runs at least once, so 0 gives "0" and -5 with 2 places gives -0.05 with its leading zero.
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    return p;
}
}  // namespace

void XlsxStream::scaled(int column, qint64 value, int places)
{
    // Room enough for the 19 digits of a qint64, a sign and a point with the 0 or 2 places used
    // below. The text fills the array from its end and has no terminator, so its length is end -
    // p.
    char digits[32];
    char *end = digits + sizeof digits;
    const char *p = decimalText(end, value, places);
    cellStart(column, nullptr, 0, Plain);
    put("<v>");
    put(p, end - p);
    put("</v></c>");
}

void XlsxStream::integer(int column, qint64 value) { scaled(column, value, 0); }

void XlsxStream::hundredths(int column, qint64 value) { scaled(column, value, 2); }

void XlsxStream::number(int column, double value) { numberText(column, QByteArray::number(value, 'G', 16)); }

void XlsxStream::endRow()
{
    put("</row>");
    // Chunks are cut only here, between rows, so a chunk is at least kChunk long and may be longer
    // by the rest of its last row.
    if (m_used >= kChunk)
        flushRows(false);
}

void XlsxStream::setColumnWidth(int column, double width)
{
    if (column < 0)
        return;
    // Columns passed over get width 0, which close() takes as not set, leaving them at the
    // reader's default width.
    while (m_widths.size() <= column)
        m_widths << 0;
    m_widths[column] = width;
}

void XlsxStream::flushRows(bool last)
{
    if (ok() && m_used > 0) {
        QByteArray chunk = std::move(m_buffer);
        chunk.truncate(m_used);
        m_buffer = QByteArray(2 * kChunk, Qt::Uninitialized);
        m_used = 0;
        // Each chunk is a deflate stream of its own that refers back into the
        // chunk before it and ends on a byte boundary without a final block,
        // so the chunks joined are one stream.
        QByteArray dictionary = std::exchange(m_dictionary, chunk.right(32 * 1024));
        // The task owns its chunk and dictionary and touches no member of the stream, so rows can
        // go on being written meanwhile. The dictionary is the last 32 KB of the chunk before, the
        // furthest deflate can refer back; it must be set before the first byte is deflated, and
        // the first chunk has none.
        m_packing.push_back(std::async(std::launch::async, [chunk = std::move(chunk), dictionary = std::move(dictionary)] {
            Packed p;
            RawDeflate z;
            p.ok = z.ok
                && (dictionary.isEmpty()
                    || deflateSetDictionary(&z.z, reinterpret_cast<const Bytef *>(dictionary.constData()),
                                            uInt(dictionary.size()))
                        == Z_OK)
                && z.feed(chunk.constData(), chunk.size(), Z_SYNC_FLUSH, [&p](const char *data, qsizetype size) {
                       p.data.append(data, size);
                       return true;
                   });
            // The CRC and size are those of the plain bytes, as a zip entry states them for its
            // unpacked content.
            p.crc = quint32(crc32_z(0, reinterpret_cast<const Bytef *>(chunk.constData()), z_size_t(chunk.size())));
            p.size = chunk.size();
            return p;
        }));
    }
    // The last flush waits for every chunk, so that the side file is complete when close() goes
    // on.
    writePacked(last ? 0 : kChunksUnderWay);
}

// Takes results from the front, waiting if need be, so the side file keeps the order of the rows
// whichever task ends first. After a failure the queue is still emptied, but nothing more is
// written.
void XlsxStream::writePacked(size_t keep)
{
    while (m_packing.size() > keep) {
        const Packed p = m_packing.front().get();
        m_packing.pop_front();
        if (!ok())
            continue;
        if (!p.ok) {
            fail(QStringLiteral("無法壓縮資料"));
            continue;
        }
        // Joins the CRCs of two adjoining pieces from the length of the second, without reading
        // the bytes again. The pieces must be added in their order in the sheet.
        m_crc = quint32(crc32_combine64(m_crc, p.crc, p.size));
        m_rowsBytes += p.size;
        // A write can also fall short without an error being set, so the count is compared and the
        // bytes left over are passed to the message.
        if (const qint64 written = m_rowsFile.write(p.data); written != p.data.size())
            fail(FileFailure::text(m_path, FileFailure::Doing::Writing, m_rowsFile.error(),
                                   m_rowsFile.error() == QFileDevice::NoError ? QStringLiteral("short write")
                                                                              : m_rowsFile.errorString(),
                                   written < 0 ? 0 : p.data.size() - written));
    }
}

// Finishes the workbook and can succeed once; a second call returns false. On false *error holds
// the reason, on success it is left alone, and the pointer must not be null.
bool XlsxStream::close(QString *error)
{
    if (m_closed || !ok()) {
        *error = m_closed && ok() ? QStringLiteral("已寫入") : m_error;
        return false;
    }
    m_closed = true;
    flushRows(true);
    // QFile buffers its writes, so a full disk may show only at this flush. The file is then
    // closed, to be opened again for reading further down.
    if (ok() && !m_rowsFile.flush())
        fail(FileFailure::text(m_path, FileFailure::Doing::Writing, m_rowsFile.error(), m_rowsFile.errorString()));
    m_rowsFile.close();

    // The sheet's head, now that its extent and widths are known.
    const QByteArray lastCell = columnName(qMax(0, m_lastColumn)) + QByteArray::number(qMax<qint64>(1, m_row));
    QByteArray head = kXmlHead;
    head += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    // A sheet with no rows or just one cell states A1 instead of a range.
    head += "<dimension ref=\"" + (lastCell == "A1" ? QByteArray("A1") : "A1:" + lastCell) + "\"/>";
    head += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
            "<sheetFormatPr defaultRowHeight=\"15\"/>";
    QByteArray cols;
    for (int c = 0; c < m_widths.size(); ++c)
        if (m_widths.at(c) > 0)
            cols += "<col min=\"" + QByteArray::number(c + 1) + "\" max=\"" + QByteArray::number(c + 1)
                    + "\" width=\"" + QByteArray::number(fileWidth(m_widths.at(c)), 'g', 16)
                    + "\" customWidth=\"1\"/>";
    // The format has cols before sheetData and not empty, so the element is written only when some
    // width was set.
    if (!cols.isEmpty())
        head += "<cols>" + cols + "</cols>";
    head += "<sheetData>";
    const QByteArray foot = "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                            "header=\"0.3\" footer=\"0.3\"/></worksheet>";
    // Tests the unpacked size, since the entry is written without zip64. It comes before the
    // target is opened, so a sheet too large leaves an earlier file at that path as it was.
    if (ok() && qint64(head.size()) + m_rowsBytes + foot.size() > kMaxPart)
        fail(QStringLiteral("資料過多,無法寫入一個工作表: ") + m_path);

    // The escaped name goes both into an attribute of the workbook part and into element text of
    // app.xml; an escaped quote is valid in either.
    QByteArray sheetName;
    escapeInto(sheetName, m_sheetName.toUtf8(), true);
    // The part names listed here must agree with the names the parts are stored under below, apart
    // from the leading slash.
    const QByteArray contentTypes = QByteArray(kXmlHead)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/docProps/app.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
          "<Override PartName=\"/docProps/core.xml\" "
          "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
          "<Override PartName=\"/xl/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
    const QByteArray rootRels = QByteArray(kXmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"xl/workbook.xml\"/>"
          "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
          "Target=\"docProps/core.xml\"/>"
          "<Relationship Id=\"rId3\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
          "Target=\"docProps/app.xml\"/></Relationships>";
    // The workbook part refers to its sheet by r:id rId1, which is looked up in this list, so the
    // two must keep the same id.
    const QByteArray bookRels = QByteArray(kXmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"styles.xml\"/></Relationships>";
    const QByteArray workbook = QByteArray(kXmlHead)
        + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<bookViews><workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/>"
          "</bookViews><sheets><sheet name=\""
        + sheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    // Plain and bold Calibri 11; cell style 1 the bold one.
    const QByteArray styles = QByteArray(kXmlHead)
        + "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
          "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
          "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "<dxfs count=\"0\"/></styleSheet>";
    const QByteArray app = QByteArray(kXmlHead)
        + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
          "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
          "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
          "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
          "</vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
          "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>"
        + sheetName + "</vt:lpstr></vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate>"
          "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion>"
          "</Properties>";
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
    const QByteArray core = QByteArray(kXmlHead)
        + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
          "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>"
          "<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
        + now + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + now
        + "</dcterms:modified></cp:coreProperties>";

    // The last stop before the target is touched: opening the zip for creation replaces a file
    // already there.
    if (!ok()) {
        *error = m_error;
        return false;
    }
    const QByteArray target = QFile::encodeName(m_path);
    zipFile zip = zipOpen64(target.constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        // errno is saved at once, as building the message may change it.
        const int why = errno;
        fail(FileFailure::text(m_path, FileFailure::Doing::Writing, QFileDevice::OpenError, QString::fromLocal8Bit(std::strerror(why))));
        *error = m_error;
        return false;
    }
    bool written = addPart(zip, "[Content_Types].xml", contentTypes) && addPart(zip, "_rels/.rels", rootRels)
        && addPart(zip, "xl/_rels/workbook.xml.rels", bookRels);

    // The sheet: its head and foot deflated here, the rows' stream between
    // them as it was deflated; one CRC of the three.
    if (written) {
        QByteArray packedHead, packedFoot;
        const auto into = [](QByteArray &out) {
            return [&out](const char *data, qsizetype size) {
                out.append(data, size);
                return true;
            };
        };
        RawDeflate headZ, footZ;
        // The head ends on a byte boundary without a final block, so the rows can follow it; only
        // the foot, finished with Z_FINISH, ends the joined stream.
        written = headZ.ok && footZ.ok && headZ.feed(head.constData(), head.size(), Z_SYNC_FLUSH, into(packedHead))
            && footZ.feed(foot.constData(), foot.size(), Z_FINISH, into(packedFoot));
        uLong crc = crc32_z(0, reinterpret_cast<const Bytef *>(head.constData()), z_size_t(head.size()));
        crc = crc32_combine64(crc, m_crc, m_rowsBytes);
        crc = crc32_combine64(crc, crc32_z(0, reinterpret_cast<const Bytef *>(foot.constData()), z_size_t(foot.size())),
                              foot.size());
        const zip_fileinfo info = partInfo();
        // The 1 before the last argument marks the entry as raw: the bytes are stored as handed
        // over and not deflated a second time.
        written = written
            && zipOpenNewFileInZip2_64(zip, "xl/worksheets/sheet1.xml", &info, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, kLevel, 1, 0) == ZIP_OK;
        if (written) {
            written = zipWriteInFileInZip(zip, packedHead.constData(), unsigned(packedHead.size())) == ZIP_OK;
            QFile rows(m_rowsFile.fileName());
            written = written && rows.open(QIODevice::ReadOnly);
            QByteArray chunk(1024 * 1024, Qt::Uninitialized);
            while (written) {
                const qint64 n = rows.read(chunk.data(), chunk.size());
                // Zero is the end of the side file, which a sheet without rows reaches at once; a
                // negative count is a failed read.
                if (n <= 0) {
                    written = n == 0;
                    break;
                }
                written = zipWriteInFileInZip(zip, chunk.constData(), unsigned(n)) == ZIP_OK;
            }
            written = written && zipWriteInFileInZip(zip, packedFoot.constData(), unsigned(packedFoot.size())) == ZIP_OK;
            // For a raw entry the zip library cannot know the unpacked size and CRC, so they are
            // passed in. The entry is closed even after a failed write.
            written = zipCloseFileInZipRaw64(zip, ZPOS64_T(head.size() + m_rowsBytes + foot.size()), crc) == ZIP_OK
                && written;
        }
    }
    written = written && addPart(zip, "xl/workbook.xml", workbook) && addPart(zip, "xl/styles.xml", styles)
        && addPart(zip, "docProps/core.xml", core) && addPart(zip, "docProps/app.xml", app);
    // Taken before zipClose, which may change errno. zipClose runs in either case: it releases the
    // handle and writes the archive's directory, and its own failure counts as well.
    int why = written ? 0 : errno;
    written = zipClose(zip, nullptr) == ZIP_OK && written;
    if (!written && why == 0)
        why = errno;
    if (!written)
        // Told while the part written so far still holds the disk's room.
        fail(FileFailure::text(m_path, FileFailure::Doing::Writing, QFileDevice::WriteError,
                               why ? QString::fromLocal8Bit(std::strerror(why)) : QString()));
    m_rowsFile.remove();
    if (!written) {
        QFile::remove(m_path);  // a workbook cut short is no workbook
        *error = m_error;
    }
    return written;
}
