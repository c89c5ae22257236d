#pragma once
// Small Excel 97-2003 workbooks built from bytes, for tests of the reader
// against damaged and hostile files: the records of a workbook stream, and
// the plainest compound file that holds it (512-byte sectors, one FAT
// sector, the stream always in the large sectors), laid out at fixed places
// so that a test can break one thing of it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace XlsFixture {

// Where the compound file keeps its parts (byte offsets in the file).
inline constexpr qsizetype kFatAt = 512;            // sector 0: the FAT
inline constexpr qsizetype kDirectoryAt = 1024;     // sector 1: the directory
inline constexpr qsizetype kWorkbookEntryAt = 1152; // its second entry, "Workbook"
inline constexpr qsizetype kStreamAt = 1536;        // sector 2 on: the stream
inline constexpr quint32 kStreamSector = 2;

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
inline void patch32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

inline QByteArray record(quint16 type, const QByteArray &body)
{
    return le16(type) + le16(quint16(body.size())) + body;
}
// A text with a 16-bit count, in UTF-16.
inline QByteArray text(const QString &t)
{
    QByteArray b = le16(quint16(t.size())) + QByteArray(1, '\1');
    for (const QChar c : t)
        b += le16(c.unicode());
    return b;
}
inline QByteArray label(int row, int col, const QString &t)
{
    return record(0x0204, le16(quint16(row)) + le16(quint16(col)) + le16(0) + text(t));
}
// A whole number as an RK cell.
inline QByteArray rk(int row, int col, qint32 value)
{
    return record(0x027E, le16(quint16(row)) + le16(quint16(col)) + le16(0) + le32(quint32(value) << 2 | 2));
}
inline QByteArray labelSst(int row, int col, quint32 index)
{
    return record(0x00FD, le16(quint16(row)) + le16(quint16(col)) + le16(0) + le32(index));
}
// The shared strings, their counts as given.
inline QByteArray sst(quint32 total, quint32 unique, const QList<QString> &strings)
{
    QByteArray body = le32(total) + le32(unique);
    for (const QString &s : strings)
        body += text(s);
    return record(0x00FC, body);
}

inline QByteArray bof(quint16 kind)
{
    return record(0x0809, le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(0x07CC) + QByteArray(8, '\0'));
}
inline QByteArray eof() { return record(0x000A, {}); }

struct Sheet {
    QString name;
    QByteArray cells;     // its records between BOF and EOF
    int sharesWith = -1;  // when not -1: no records of its own, it points at that sheet's
};

// A workbook stream: the globals (with extra records of the caller's and a
// filler that keeps the stream past the small-stream size), then each sheet.
inline QByteArray workbook(const QList<Sheet> &sheets, const QByteArray &globalsExtra = {})
{
    QByteArray head = bof(0x0005) + record(0x00EB, QByteArray(4100, '\0')) + globalsExtra;
    qsizetype boundSheets = 0;
    for (const Sheet &s : sheets)
        boundSheets += 4 + 8 + s.name.toLatin1().size();
    qsizetype at = head.size() + boundSheets + 4;
    QList<qsizetype> offsets;
    QByteArray body;
    for (const Sheet &s : sheets) {
        offsets << (s.sharesWith >= 0 ? offsets.at(s.sharesWith) : at + body.size());
        if (s.sharesWith < 0)
            body += bof(0x0010) + s.cells + eof();
    }
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray name = sheets.at(i).name.toLatin1();
        head += record(0x0085, le32(quint32(offsets.at(i))) + QByteArray(2, '\0') + QByteArray(1, char(name.size()))
                                   + QByteArray(1, '\0') + name);
    }
    return head + eof() + body;
}
inline QByteArray workbook(const QByteArray &cells, const QByteArray &globalsExtra = {})
{
    return workbook(QList<Sheet>{{QStringLiteral("Sheet1"), cells}}, globalsExtra);
}

// The compound file holding stream as "Workbook" (at most 126 sectors).
inline QByteArray compound(const QByteArray &stream)
{
    const qsizetype sectors = (stream.size() + 511) / 512;
    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
    header.replace(0x18, 2, le16(0x003E));
    header.replace(0x1A, 2, le16(3));
    header.replace(0x1C, 2, le16(0xFFFE));
    header.replace(0x1E, 2, le16(9));
    header.replace(0x20, 2, le16(6));
    header.replace(0x2C, 4, le32(1));           // one FAT sector
    header.replace(0x30, 4, le32(1));           // the directory
    header.replace(0x38, 4, le32(4096));        // the small-stream size
    header.replace(0x3C, 4, le32(0xFFFFFFFE));  // no mini FAT
    header.replace(0x44, 4, le32(0xFFFFFFFE));  // no DIFAT
    for (int i = 0; i < 109; ++i)
        header.replace(0x4C + 4 * i, 4, le32(i == 0 ? 0 : 0xFFFFFFFF));
    QByteArray fat;
    fat += le32(0xFFFFFFFD) + le32(0xFFFFFFFE);
    for (qsizetype i = 0; i < sectors; ++i)
        fat += le32(i + 1 < sectors ? quint32(kStreamSector + i + 1) : 0xFFFFFFFE);
    fat = fat.leftJustified(512, '\xFF');
    auto entry = [](const QString &name, quint8 type, quint32 start, quint32 size) {
        QByteArray e(128, '\0');
        for (qsizetype i = 0; i < name.size(); ++i)
            e.replace(2 * i, 2, le16(name.at(i).unicode()));
        e.replace(0x40, 2, le16(quint16(2 * name.size() + 2)));
        e[0x42] = char(type);
        e.replace(0x44, 12, QByteArray(12, '\xFF'));  // no siblings, no child
        e.replace(0x74, 4, le32(start));
        e.replace(0x78, 4, le32(size));
        return e;
    };
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0)
                           + entry(QStringLiteral("Workbook"), 2, kStreamSector, quint32(stream.size()));
    directory = directory.leftJustified(512, '\0');
    return header + fat + directory + stream.leftJustified(sectors * 512, '\0');
}

}  // namespace XlsFixture
