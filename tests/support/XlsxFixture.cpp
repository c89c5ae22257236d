/*
 * Builds .xlsx workbooks byte by byte: sheets become XML, each document becomes a Part with its
 * CRC and sizes, and zipOf joins the parts into one container in memory. The public functions
 * differ in how they make the sheet parts: from typed cells, from raw XML, or from a repeated
 * filler run through deflate. They all end in writeParts, which names the sheets, adds the
 * workbook, relationship and style parts and writes the file. The style numbers sheetXml puts on
 * cells are positions in kStyles, so the two must change together.
 */
#include "XlsxFixture.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <QtEndian>
#include <zlib.h>

namespace XlsxFixture {

namespace {

QString escaped(const QString &text)
{
    return QString(text).toHtmlEscaped();
}

// Takes a zero-based column and builds the letters from the right. There is no zero letter, hence
// the shift by one at the start and in each step: column 25 gives Z, while column 26 becomes 27,
// yields A, and 26 / 26 = 1 yields a second A, so AA.
QString columnName(int c)
{
    QString name;
    for (++c; c > 0; c = (c - 1) / 26)
        name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

QByteArray sheetXml(const Rows &rows)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<sheetData>");
    for (int r = 0; r < rows.size(); ++r) {
        x += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c) {
            // Each cell states its own reference, counted from 1, so cell (0, 0) is A1 and a cell
            // left out does not shift the ones after it.
            const QVariant v = rows.at(r).at(c);
            const QString ref = columnName(c) + QString::number(r + 1);
            switch (v.typeId()) {
            // A null QVariant leaves a gap in the row, whereas an empty QString still writes a
            // cell with empty text.
            case QMetaType::UnknownType: break;
            case QMetaType::QString:
                // Both values go into one arg() call, which fills the markers in a single pass: a
                // cell text that itself contains %1 or %2 stays as it is.
                x += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                         .arg(ref, escaped(v.toString()));
                break;
            case QMetaType::Double:
                // 17 significant digits let a double read back as exactly the same value.
                x += QStringLiteral("<c r=\"%1\" s=\"3\"><v>%2</v></c>").arg(ref).arg(v.toDouble(), 0, 'g', 17);
                break;
            case QMetaType::Float:
                x += QStringLiteral("<c r=\"%1\" s=\"4\"><v>%2</v></c>").arg(ref).arg(v.toDouble(), 0, 'g', 17);
                break;
            case QMetaType::QDate:
                // The serial is the number of days since 1899-12-30: 2000-01-01 is written as
                // 36526.
                x += QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>")
                         .arg(ref)
                         .arg(QDate(1899, 12, 30).daysTo(v.toDate()));
                break;
            case QMetaType::QTime:
                // The time becomes a fraction of a day: 18:00 is 64800000 / 86400000.0 = 0.75. The
                // floating divisor matters, as whole division would give 0 for every time.
                x += QStringLiteral("<c r=\"%1\" s=\"2\"><v>%2</v></c>")
                         .arg(ref)
                         .arg(v.toTime().msecsSinceStartOfDay() / 86400000.0, 0, 'g', 17);
                break;
            // Whole numbers come here and carry no style number, so they fall to the first entry
            // of cellXfs.
            default: x += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, v.toString()); break;
            }
        }
        x += QStringLiteral("</row>");
    }
    x += QStringLiteral("</sheetData></worksheet>");
    return x.toUtf8();
}

// A cell's s value counts the cellXfs entries from 0: 1 is the date, 2 the time, 3 the two-decimal
// number, 4 the exponent form. Insert new entries at the end, or the numbers in sheetXml point to
// the wrong format.
const char *const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/mm/dd\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"h:mm AM/PM\"/><numFmt numFmtId=\"166\" formatCode=\"#,##0.00\"/>"
    "<numFmt numFmtId=\"167\" formatCode=\"0.00E+00\"/></numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
    "<xf numFmtId=\"166\"/><xf numFmtId=\"167\"/></cellXfs></styleSheet>";

// Zip fields are little-endian whatever the host's byte order, hence the conversion instead of a
// plain copy.
void put16(QByteArray &b, quint16 v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}
void put32(QByteArray &b, quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

// A part as it goes into the container: its bytes as stored there, how
// (0 stored, 8 deflated), its CRC and the size it states unpacked.
struct Part {
    QString name;
    QByteArray packed;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 size = 0;
};

Part storedPart(const QString &name, const QByteArray &data)
{
    return {name, data, 0, quint32(crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))),
            quint32(data.size())};
}

// head, filler count times and tail, deflated as they are produced, so a part
// that unpacks to hundreds of MB is never held whole.
Part deflatedPart(const QString &name, const QByteArray &head, const QByteArray &filler, qint64 count,
                  const QByteArray &tail)
{
    Part part{name, {}, 8, quint32(crc32(0L, nullptr, 0)), 0};
    z_stream z{};
    // Negative window bits make zlib write a raw deflate stream without its own header and
    // checksum, which is what a zip entry holds.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    char out[65536];
    qint64 size = 0;
    // The CRC and the size count the bytes before compression and carry on from one call to the
    // next, so the pieces add up as if they were one buffer.
    auto feed = [&](const QByteArray &in, int flush) {
        part.crc = quint32(crc32(part.crc, reinterpret_cast<const Bytef *>(in.constData()), uInt(in.size())));
        size += in.size();
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        z.avail_in = uInt(in.size());
        // A full output buffer may mean that more is waiting inside zlib, so the loop goes on
        // until a call leaves room over.
        do {
            z.next_out = reinterpret_cast<Bytef *>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            part.packed.append(out, qsizetype(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    for (qint64 i = 0; i < count; ++i)
        feed(filler, Z_NO_FLUSH);
    // Just the last piece may finish the stream; it also drains what zlib held back from the
    // earlier ones.
    feed(tail, Z_FINISH);
    deflateEnd(&z);
    part.size = quint32(size);
    return part;
}

QByteArray zipOf(const QList<Part> &parts)
{
    QByteArray out, directory;
    for (const Part &f : parts) {
        const QByteArray name = f.name.toUtf8();
        // The directory entry has to point back to the start of this part's local header, so the
        // position is taken before anything is appended.
        const quint32 offset = quint32(out.size());
        // These 26 bytes are the same in the local header and in the directory entry, and writing
        // them from one place keeps the two in agreement. With its signature a local header takes
        // 30 bytes, followed by the name and the packed data.
        auto common = [&](QByteArray &b) {
            put16(b, 20);      // version needed
            put16(b, 0x0800);  // names in UTF-8
            put16(b, f.method);
            put16(b, 0);       // time
            put16(b, 0x21);    // 1980-01-01
            put32(b, f.crc);
            put32(b, quint32(f.packed.size()));
            put32(b, f.size);
            put16(b, quint16(name.size()));
            put16(b, 0);  // extra
        };
        put32(out, 0x04034b50);
        common(out);
        out += name;
        out += f.packed;

        put32(directory, 0x02014b50);
        put16(directory, 20);  // made by
        common(directory);
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += name;
    }
    // The directory follows the last part, and the closing record gives its entry count, size and
    // start. Counts are 16 bits wide and sizes and offsets 32, which limits how large a container
    // can be.
    const quint32 start = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(parts.size()));
    put16(out, quint16(parts.size()));
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

// The workbook's frame around its sheets, each already a part.
bool writeParts(const QString &path, const QStringList &names, QList<Part> sheetParts, const QList<Part> &extra = {})
{
    QString workbook = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>");
    QString rels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QList<Part> parts;
    parts << storedPart(QStringLiteral("[Content_Types].xml"),
                        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"));
    for (int i = 0; i < names.size(); ++i) {
        workbook += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(escaped(names.at(i))).arg(i + 1);
        rels += QStringLiteral("<Relationship Id=\"rId%1\" "
                               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                               "Target=\"worksheets/sheet%1.xml\"/>")
                    .arg(i + 1);
        // Sheets get their names here, matching the relationship targets, so callers leave them
        // blank. There must be a part for each name, in the same order.
        sheetParts[i].name = QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1);
        parts << sheetParts.at(i);
    }
    workbook += QStringLiteral("</sheets></workbook>");
    rels += QStringLiteral("</Relationships>");
    parts << storedPart(QStringLiteral("xl/workbook.xml"), workbook.toUtf8())
          << storedPart(QStringLiteral("xl/_rels/workbook.xml.rels"), rels.toUtf8())
          << storedPart(QStringLiteral("xl/styles.xml"), QByteArray(kStyles)) << extra;

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray zip = zipOf(parts);
    // A short write counts as failure, just like a file that cannot be opened.
    return f.write(zip) == zip.size();
}

const char *const kSheetHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<sheetData>";
const char *const kSheetTail = "</sheetData></worksheet>";

}  // namespace

bool write(const QString &path, const QList<QPair<QString, Rows>> &sheets)
{
    QStringList names;
    QList<Part> parts;
    for (const auto &sheet : sheets) {
        names << sheet.first;
        parts << storedPart(QString(), sheetXml(sheet.second));
    }
    return writeParts(path, names, parts);
}

bool writeSheetData(const QString &path, const QByteArray &sheetData)
{
    return writeParts(path, {QStringLiteral("Sheet1")},
                      {storedPart(QString(), QByteArray(kSheetHead) + sheetData + QByteArray(kSheetTail))});
}

bool writeSheetData(const QString &path, const QByteArray &sheetData, const QByteArray &sharedStrings)
{
    const QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           + sharedStrings + "</sst>";
    return writeParts(path, {QStringLiteral("Sheet1")},
                      {storedPart(QString(), QByteArray(kSheetHead) + sheetData + QByteArray(kSheetTail))},
                      {storedPart(QStringLiteral("xl/sharedStrings.xml"), sst)});
}

bool writeDeflatedSheetData(const QString &path, const QByteArray &head, const QByteArray &filler, qint64 count,
                            qint64 statedSize, int sheets)
{
    Part part = deflatedPart(QString(), QByteArray(kSheetHead) + head, filler, count, QByteArray(kSheetTail));
    // Changes just the stated size; the packed bytes and the CRC still belong to the real data. A
    // statedSize of 0 is a claim too, since only negative values keep the true size.
    if (statedSize >= 0)
        part.size = quint32(statedSize);
    QStringList names;
    QList<Part> parts;
    // The sheet is deflated once and its part reused, though the container holds the packed bytes
    // once per sheet.
    for (int i = 1; i <= sheets; ++i) {
        names << QStringLiteral("Sheet%1").arg(i);
        parts << part;
    }
    return writeParts(path, names, parts);
}

}  // namespace XlsxFixture
