#include "io/XlsRecordset.h"

#include "core/FieldReader.h"
#include "core/NumberText.h"
#include "io/DatabaseFolder.h"
#include "io/FileFailure.h"
#include "io/NumberFormat.h"
#include "io/ZipReader.h"
#include "db/RowsEnded.h"
#include "db/ShopDb.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// ---- the recordset -----------------------------------------------------------

XlsRecordset XlsRecordset::fromRows(const QStringList &names, const QList<QVariantList> &rows)
{
    XlsRecordset rs;
    rs.m_open = true;
    rs.m_names = names;
    rs.m_rows = rows;
    return rs;
}

XlsRecordset XlsRecordset::failed(const QString &error)
{
    XlsRecordset rs;
    rs.m_open = true;
    rs.m_error = error.isEmpty() ? QStringLiteral("無法讀取活頁簿") : error;
    return rs;
}

int XlsRecordset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant XlsRecordset::value(int i) const
{
    if (i < 0 || i >= m_names.size() || isBOF() || isEOF())
        return {};
    return m_rows.at(m_pos).value(i);
}

namespace ExcelMod {

namespace {

// A whole number as an integer, any other as a double.
QVariant numberValue(double d)
{
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return qint64(d);
    return d;
}

QString tooLargeSheet(const QString &name)
{
    return QStringLiteral("工作表 %1 超過可讀取的大小 (最多 %2 列、%3 欄)").arg(name).arg(kMaxRows).arg(kMaxColumns);
}

QString tooManyCells(const QString &name)
{
    return QStringLiteral("工作表 %1 超過可讀取的大小 (所有工作表合計最多 %2 格)").arg(name).arg(kMaxCells);
}

// "B3" for row 2, column 1 (both from 0).
QString cellName(int row, int col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// The first lone half of a surrogate pair in the text, or 0: no character
// at all, which UTF-8 (and so either database) can only store as U+FFFD.
char16_t loneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return c.unicode();
    }
    return 0;
}

// The value as it is kept: a text with a lone surrogate is a damaged cell,
// and a cell the workbook cannot give names its place.
QVariant kept(const Sheet &sheet, int row, int col, const QVariant &v)
{
    FieldReader::CellFault fault;
    if (v.metaType() == QMetaType::fromType<FieldReader::CellFault>())
        fault = v.value<FieldReader::CellFault>();
    else if (const char16_t half = v.typeId() == QMetaType::QString ? loneSurrogate(v.toString()) : 0)
        fault.words = QStringLiteral("含有不成對的代理字元 U+%1,不是一個字 (活頁簿的文字已損毀),存入後會變成「%2」:"
                                     "請在試算表中重新輸入這一格後再匯入")
                          .arg(QString::number(half, 16).toUpper(), QString(QChar(0xFFFD)));
    else
        return v;
    fault.where = QStringLiteral("工作表 %1 的儲存格 %2").arg(sheet.name, cellName(row, col));
    return QVariant::fromValue(fault);
}

// Puts a value into its row; rows and columns are within the limits. What
// it takes is counted in cells: those the row grows by (from A up to its
// last value), and a new row as kRowCells more.
constexpr qint64 kRowCells = 4;
qint64 place(Sheet &sheet, int row, int col, const QVariant &v)
{
    const qint64 fresh = sheet.rows.contains(row) ? 0 : kRowCells;
    QVariantList &cells = sheet.rows[row];
    const qint64 grown = fresh + qMax<qint64>(0, col + 1 - cells.size());
    while (cells.size() <= col)
        cells << QVariant();
    cells[col] = kept(sheet, row, col, v);
    sheet.width = qMax(sheet.width, col + 1);
    return grown;
}

// ---- .xlsx: a zip container of XML parts ----

// A part that does not parse: its words for the operator, or "" when it
// parsed (a part that is missing reads as empty and is no fault).
QString xmlFault(const QXmlStreamReader &x, bool empty, const QString &what)
{
    if (empty || !x.hasError())
        return {};
    return QStringLiteral("%1的內容已損毀,無法讀取 (第%2行)").arg(what).arg(x.lineNumber())
           + ShopDb::detailLine(x.errorString());
}
QString xmlFault(const QXmlStreamReader &x, const QByteArray &xml, const QString &what)
{
    return xmlFault(x, xml.isEmpty(), what);
}

QString attribute(const QXmlStreamReader &x, QLatin1StringView name)
{
    for (const QXmlStreamAttribute &a : x.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

// A text of the workbook (a run of it) as the spreadsheet shows it: "_xHHHH_" stands for the
// character HHHH (a control character or a line break a spreadsheet cannot
// write in XML as such), and "_x005F_" for an underscore, so "_x005F_x0041_"
// is "_x0041_".
QString xstring(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x') &&
            text.at(i + 6) == QLatin1Char('_')) {
            auto hex = [](QChar c) {
                return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
            };
            if (std::all_of(text.cbegin() + i + 2, text.cbegin() + i + 6, hex)) {
                const uint code = QStringView(text).mid(i + 2, 4).toUInt(nullptr, 16);
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// The shared strings of an .xlsx, all in one text: a table of a million
// short texts takes its characters and a number each, where a list of
// QStrings takes a block of memory of its own for every text.
class SharedStrings {
public:
    SharedStrings()
    {
        for (auto &slot : m_recent)
            slot.first = -1;
    }
    qsizetype size() const { return m_ends.size(); }
    void append(QStringView text)
    {
        m_text += text;
        m_ends.append(m_text.size());
    }
    void squeeze()
    {
        m_text.squeeze();
        m_ends.squeeze();
    }
    // A text many cells name (a category on every row) is handed out as one
    // shared QString while it is among the last ones asked for.
    QString at(qsizetype i) const
    {
        auto &[index, text] = m_recent[size_t(i) % m_recent.size()];
        if (index != i) {
            const qsizetype from = i == 0 ? 0 : m_ends.at(i - 1);
            index = i;
            text = m_text.mid(from, m_ends.at(i) - from);
        }
        return text;
    }

private:
    QString m_text;
    QList<qsizetype> m_ends;
    mutable std::array<std::pair<qsizetype, QString>, 1024> m_recent;
};

// The shared strings: the text of each <si>, runs joined, phonetic hints left
// out, read from the part a piece at a time as it is unpacked.
class SharedStringsReader {
public:
    explicit SharedStringsReader(SharedStrings *out) : m_out(out) {}
    void take(QByteArrayView piece)
    {
        m_any = m_any || !piece.isEmpty();
        m_x.addData(QByteArray(piece.data(), piece.size()));
        while (!m_x.atEnd()) {
            m_x.readNext();
            if (m_x.hasError())
                return;  // the rest of a token comes with the next piece
            if (m_x.isStartElement()) {
                if (m_x.name() == QLatin1String("si")) {
                    m_inItem = true;
                    m_current.clear();
                } else if (m_x.name() == QLatin1String("rPh")) {
                    ++m_phonetic;
                } else if (m_x.name() == QLatin1String("t") && m_inItem && m_phonetic == 0) {
                    m_inRun = true;
                    m_run.clear();
                }
            } else if (m_x.isCharacters()) {
                if (m_inRun)
                    m_run += m_x.text();
            } else if (m_x.isEndElement()) {
                if (m_x.name() == QLatin1String("t") && m_inRun) {
                    // An escape may lie across two pieces: decoded once the run is whole.
                    m_current += xstring(m_run);
                    m_inRun = false;
                } else if (m_x.name() == QLatin1String("si")) {
                    m_out->append(m_current);
                    m_inItem = false;
                } else if (m_x.name() == QLatin1String("rPh")) {
                    --m_phonetic;
                }
            }
        }
    }
    // The part's fault once it is read whole, or "".
    QString fault() const
    {
        return xmlFault(m_x, !m_any, QStringLiteral("活頁簿的共用字串"));
    }

private:
    SharedStrings *m_out;
    QXmlStreamReader m_x;
    QString m_current, m_run;
    int m_phonetic = 0;
    bool m_inItem = false, m_inRun = false, m_any = false;
};

enum class DateKind { None, Date, DateTime, Time };

DateKind builtinDateKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || id == 50 || id == 51 || id == 54 ||
        id == 57 || id == 58)
        return DateKind::Date;
    if (id == 22)
        return DateKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 52 || id == 53 ||
        id == 55 || id == 56)
        return DateKind::Time;
    return DateKind::None;
}

DateKind customDateKind(QString code)
{
    // Quoted texts, escaped characters and [colour]/[$-404] sections say
    // nothing about dates.
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]|_.|\\*.")));
    code = code.toLower();
    code.remove(QStringLiteral("general"));
    code.remove(QStringLiteral("am/pm"));
    code.remove(QStringLiteral("a/p"));
    // "e" followed by a sign is the exponent of a scientific format.
    if (code.contains(QLatin1String("e+")) || code.contains(QLatin1String("e-")))
        return DateKind::None;
    // y, d and e (the era year) make a date; h and s a time, whose m are
    // minutes; m alone is the month.
    const bool day = code.contains(QLatin1Char('y')) || code.contains(QLatin1Char('d')) ||
                     code.contains(QLatin1Char('e'));
    const bool time = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s'));
    if (day && time)
        return DateKind::DateTime;
    if (day)
        return DateKind::Date;
    if (time)
        return DateKind::Time;
    return code.contains(QLatin1Char('m')) ? DateKind::Date : DateKind::None;
}

// What a cell's style says of its number: a date kind, or else the code of
// its number format ("" for General and the text format).
struct CellStyle {
    DateKind kind = DateKind::None;
    QString code;
};

CellStyle styleOf(int formatId, const QHash<int, QString> &custom)
{
    const auto c = custom.constFind(formatId);
    CellStyle style;
    style.kind = c != custom.constEnd() ? customDateKind(*c) : builtinDateKind(formatId);
    if (style.kind == DateKind::None) {
        style.code = c != custom.constEnd() ? *c : NumberFormat::builtinCode(formatId);
        // General, or a text format: the number as it is.
        if (style.code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || style.code == QLatin1String("@"))
            style.code.clear();
    }
    return style;
}

// The style of each cell style index (the cell's s attribute).
QList<CellStyle> cellStyles(const QByteArray &xml, QString *fault)
{
    QHash<int, QString> custom;
    QHash<int, CellStyle> styleOfFormat;  // each format read once, however many styles use it
    QList<CellStyle> kinds;
    QXmlStreamReader x(xml);
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt")) {
                custom.insert(attribute(x, QLatin1StringView("numFmtId")).toInt(),
                              attribute(x, QLatin1StringView("formatCode")));
            } else if (x.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (x.name() == QLatin1String("xf") && inCellXfs) {
                const int id = attribute(x, QLatin1StringView("numFmtId")).toInt();
                auto k = styleOfFormat.constFind(id);
                if (k == styleOfFormat.constEnd())
                    k = styleOfFormat.insert(id, styleOf(id, custom));
                kinds << *k;
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    *fault = xmlFault(x, xml, QStringLiteral("活頁簿的格式"));
    return kinds;
}

// A number under a format that shows it otherwise than as its plain number
// (leading zeros, grouping, fixed places) keeps the text shown beside it.
QVariant formattedNumber(double d, const QString &code)
{
    // A sheet shows 15 significant digits: a number past them (a 16-digit
    // serial typed as a number) has digits no one saw, and a spreadsheet
    // that holds only 15 would store another number.
    if (std::isfinite(d) && std::fabs(d) >= 1e15 && QString::number(d, 'g', 15).toDouble() != d)
        return QVariant::fromValue(FieldReader::CellFault{FieldReader::unshownDigits(d)});
    if (code.isEmpty())
        return numberValue(d);
    const std::optional<QString> shown = NumberFormat::shown(code, d);
    if (shown && *shown == NumberText::plainNumber(d))
        return numberValue(d);
    return QVariant::fromValue(FieldReader::ShownNumber{d, shown.value_or(QString()), code, shown.has_value()});
}

QVariant serialDate(double serial, DateKind kind, bool date1904)
{
    // Past 9999-12-31 (or before day 0) no date is shown: the number is.
    if (!(serial >= 0 && serial < 2958466))
        return numberValue(serial);
    // Day 60 of the 1900 system is 29 February 1900, which a spreadsheet
    // shows and no calendar has: no day is stored for it.
    if (!date1904 && kind != DateKind::Time && serial >= 60 && serial < 61)
        return QVariant::fromValue(FieldReader::CellFault{
            QStringLiteral("是試算表的 1900/02/29,這一天並不存在:請改為正確的日期後再匯入")});
    // Day 0 of the 1900 system is 1899-12-30 for every day from 1900-03-01
    // on; before that the system counts a 29 February 1900 that never was.
    QDateTime base(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
    if (!date1904 && serial < 61)
        base = base.addDays(1);
    // A spreadsheet shows the whole seconds passed (23:59:59.999 is 23:59:59,
    // never the next day's 00:00:00); the milliseconds are rounded first, as
    // a serial holds a time only to about a millionth of a second.
    const qint64 seconds = qRound64(serial * 86400000.0) / 1000;
    const QDateTime when = base.addSecs(seconds);
    switch (kind) {
    case DateKind::Date: return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    case DateKind::Time: return when.time().toString(QStringLiteral("HH:mm:ss"));
    default: return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
}

// ---- .xls ----

// An Excel 97-2003 workbook is a compound file (a small FAT file system) whose
// stream "Workbook" holds BIFF8 records. Read here rather than by a library:
// a formula cell is read as the result the spreadsheet stored with it, an
// empty text is an empty text, a text is read whole however many records it
// spans, and a record that cannot be read is named by its sheet and cell.

quint16 u16(QByteArrayView b, qsizetype at)
{
    return quint16(quint8(b.at(at))) | quint16(quint8(b.at(at + 1))) << 8;
}

quint32 u32(QByteArrayView b, qsizetype at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

double f64(QByteArrayView b, qsizetype at)
{
    quint64 bits = quint64(u32(b, at)) | quint64(u32(b, at + 4)) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// An RK number: a double's top 30 bits or a 30-bit integer, either /100.
double rkValue(quint32 rk)
{
    double d;
    if (rk & 2) {
        d = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return rk & 1 ? d / 100.0 : d;
}

// The streams of a compound file, read by name.
class CompoundFile {
public:
    bool open(const QByteArray &data, QString *error)
    {
        m_data = data;
        if (m_data.size() < 512 || !m_data.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
            return fail(error);
        const int shift = u16(m_data, 0x1E), miniShift = u16(m_data, 0x20);
        if (shift < 7 || shift > 16 || miniShift < 2 || miniShift >= shift)
            return fail(error);
        m_sector = 1 << shift;
        m_miniSector = 1 << miniShift;
        m_cutoff = u32(m_data, 0x38);
        // The FAT's sectors: 109 in the header, the rest in the DIFAT chain.
        // No more of them are read than it takes to map every sector of the
        // file: a header may name the same sector for millions of FAT sectors.
        const qsizetype needed = sectorCount() / (m_sector / 4) + 1;
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors << u32(m_data, 0x4C + 4 * i);
        quint32 difat = u32(m_data, 0x44);
        for (int guard = 0; difat < kLastSector && guard < sectorCount() && fatSectors.size() < needed; ++guard) {
            const qsizetype at = offsetOf(difat);
            if (at < 0)
                return fail(error);
            for (int i = 0; i < m_sector / 4 - 1; ++i)
                fatSectors << u32(m_data, at + 4 * i);
            difat = u32(m_data, at + m_sector - 4);
        }
        const quint32 fatCount = u32(m_data, 0x2C);
        for (quint32 i = 0; i < fatCount && i < quint32(qMin(fatSectors.size(), needed)); ++i) {
            const qsizetype at = offsetOf(fatSectors.at(i));
            if (at < 0)
                return fail(error);
            for (int j = 0; j < m_sector / 4; ++j)
                m_fat << u32(m_data, at + 4 * j);
        }
        QByteArray dir;
        if (!chain(m_fat, u32(m_data, 0x30), -1, false, &dir))
            return fail(error);
        for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
            const int nameBytes = qMin<int>(u16(dir, at + 0x40), 64);
            Entry e;
            e.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.constData() + at),
                                        qMax(0, nameBytes / 2 - 1));
            e.type = quint8(dir.at(at + 0x42));
            e.start = u32(dir, at + 0x74);
            e.size = u32(dir, at + 0x78);
            m_entries << e;
        }
        if (m_entries.isEmpty() || m_entries.first().type != 5)
            return fail(error);
        // The small streams live in the root's stream, found by the mini FAT.
        QByteArray miniFat;
        if (!chain(m_fat, u32(m_data, 0x3C), -1, false, &miniFat))
            return fail(error);
        for (qsizetype at = 0; at + 4 <= miniFat.size(); at += 4)
            m_miniFat << u32(miniFat, at);
        if (!chain(m_fat, m_entries.first().start, m_entries.first().size, false, &m_miniStream))
            return fail(error);
        return true;
    }

    // The stream of that name (compared without regard to case); false when
    // there is none or it cannot be read.
    bool stream(const QString &name, QByteArray *out) const
    {
        for (const Entry &e : m_entries) {
            if (e.type != 2 || e.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const bool mini = e.size < m_cutoff;
            return chain(mini ? m_miniFat : m_fat, e.start, e.size, mini, out);
        }
        return false;
    }

private:
    static constexpr quint32 kLastSector = 0xFFFFFFFAu;  // above: free, end of chain, FAT, DIFAT
    struct Entry {
        QString name;
        int type = 0;
        quint32 start = 0, size = 0;
    };
    QByteArray m_data, m_miniStream;
    QList<quint32> m_fat, m_miniFat;
    QList<Entry> m_entries;
    int m_sector = 512, m_miniSector = 64;
    quint32 m_cutoff = 4096;

    static bool fail(QString *error)
    {
        *error = QStringLiteral("無法讀取活頁簿 (不是 Excel 97-2003 格式或已損毀)");
        return false;
    }
    int sectorCount() const { return int(m_data.size() / m_sector); }
    qsizetype offsetOf(quint32 sector) const
    {
        const qint64 at = (qint64(sector) + 1) * m_sector;
        return sector < kLastSector && at + m_sector <= m_data.size() ? qsizetype(at) : -1;
    }
    // A chain of sectors from start, size bytes of it (size < 0: all of it).
    bool chain(const QList<quint32> &fat, quint32 start, qint64 size, bool mini, QByteArray *out) const
    {
        out->clear();
        const int unit = mini ? m_miniSector : m_sector;
        QList<bool> seen(fat.size(), false);
        for (quint32 s = start; s < kLastSector; s = fat.at(s)) {
            if (s >= quint32(fat.size()) || seen.at(s))
                return false;  // past the table, or a chain that loops
            seen[s] = true;
            if (mini) {
                const qint64 at = qint64(s) * unit;
                if (at + unit > m_miniStream.size())
                    return false;
                out->append(m_miniStream.constData() + at, unit);
            } else {
                const qsizetype at = offsetOf(s);
                if (at < 0)
                    return false;
                out->append(m_data.constData() + at, unit);
            }
            if (size >= 0 && out->size() >= size)
                break;
        }
        if (size >= 0) {
            if (out->size() < size)
                return false;
            out->truncate(qsizetype(size));
        }
        return true;
    }
};

// What a formula's own tokens say it gives: the last operation of its
// reverse-Polish tokens is a text (a literal, "&" or a text function), or
// something else, or the formula is a shared one whose tokens stand in the
// record at (row, col); Unknown when the tokens cannot be walked.
struct FormulaGives {
    enum Kind { Unknown, Text, Other, Shared } kind = Unknown;
    int row = -1, col = -1;
};

bool isTextFunction(int index)
{
    switch (index) {
    case 13:   // DOLLAR
    case 14:   // FIXED
    case 30:   // REPT
    case 31:   // MID
    case 48:   // TEXT
    case 111:  // CHAR
    case 112:  // LOWER
    case 113:  // UPPER
    case 114:  // PROPER
    case 115:  // LEFT
    case 116:  // RIGHT
    case 118:  // TRIM
    case 119:  // REPLACE
    case 120:  // SUBSTITUTE
    case 130:  // T
    case 162:  // CLEAN
    case 207:  // REPLACEB
    case 208:  // LEFTB
    case 209:  // RIGHTB
    case 210:  // MIDB
    case 214:  // ASC
    case 215:  // DBCS
    case 336:  // CONCATENATE
    case 360:  // PHONETIC
        return true;
    default: return false;
    }
}

FormulaGives formulaGives(QByteArrayView rgce)
{
    const auto word = [&](qsizetype at) { return at + 1 < rgce.size() ? int(u16(rgce, at)) : -1; };
    qsizetype root = -1;
    for (qsizetype i = 0; i < rgce.size();) {
        const quint8 ptg = quint8(rgce.at(i));
        const quint8 base = ptg < 0x20 ? ptg : quint8((ptg & 0x1F) | 0x20);
        qsizetype len = 0;
        bool operation = true;
        switch (base) {
        case 0x01: case 0x02: len = 4; break;  // tExp, tTbl
        case 0x17: {                          // tStr
            if (i + 2 >= rgce.size())
                return {};
            len = 2 + qsizetype(quint8(rgce.at(i + 1))) * ((quint8(rgce.at(i + 2)) & 1) ? 2 : 1);
            break;
        }
        case 0x19: {  // tAttr: only a SUM of one argument is an operation
            if (i + 3 >= rgce.size())
                return {};
            const quint8 type = quint8(rgce.at(i + 1));
            len = 3;
            if (type & 0x04)
                len += (qsizetype(word(i + 2)) + 1) * 2;
            operation = type & 0x10;
            break;
        }
        case 0x1C: case 0x1D: len = 1; break;
        case 0x1E: len = 2; break;
        case 0x1F: len = 8; break;
        case 0x20: len = 7; break;
        case 0x21: case 0x29: len = 2; break;
        case 0x22: len = 3; break;
        case 0x23: case 0x24: case 0x2A: case 0x2C: len = 4; break;
        case 0x25: case 0x2B: case 0x2D: len = 8; break;
        case 0x26: case 0x27: case 0x28: case 0x39: case 0x3A: case 0x3C: len = 6; break;
        case 0x3B: case 0x3D: len = 10; break;
        default:
            if (base >= 0x03 && base <= 0x16)
                break;  // an operator, a parenthesis, a missing argument
            return {};
        }
        if (operation && base != 0x15)
            root = i;
        i += 1 + len;
        if (i > rgce.size())
            return {};
    }
    if (root < 0)
        return {};
    const quint8 ptg = quint8(rgce.at(root));
    const quint8 base = ptg < 0x20 ? ptg : quint8((ptg & 0x1F) | 0x20);
    FormulaGives g;
    g.kind = FormulaGives::Other;
    if (base == 0x17 || base == 0x08)
        g.kind = FormulaGives::Text;
    else if (base == 0x21 && isTextFunction(word(root + 1)))
        g.kind = FormulaGives::Text;
    else if (base == 0x22 && isTextFunction(word(root + 2) & 0x7FFF))
        g.kind = FormulaGives::Text;
    else if (base == 0x01)
        g = FormulaGives{FormulaGives::Shared, word(root + 1), word(root + 3)};
    return g;
}

// An error value as the spreadsheet shows it.
QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#N/A");
    }
}

// A formula's error value ("#N/A" of a look-up that found nothing): no value
// at all, in a text column no more than in a number column.
QVariant formulaError(const QString &shown)
{
    return QVariant::fromValue(FieldReader::CellFault{
        QStringLiteral("是公式的錯誤值 %1,不是資料:請在試算表中改正這一格 (或改為它該有的值) 後再匯入").arg(shown)});
}

// A text formula whose file holds a number as its result (LibreOffice's .xls
// export caches 0 for CONCATENATE): the text the spreadsheet shows is not in
// the file.
QVariant textFormulaWithoutItsText()
{
    return QVariant::fromValue(FieldReader::CellFault{
        QStringLiteral("是文字公式,活頁簿卻存了數字做為它的結果:請在試算表中開啟活頁簿,另存為 .xlsx 格式後再匯入")});
}

// A record and the CONTINUE records after it, read as one: a text that goes
// on in the next record starts there again with its flags byte.
class RecordReader {
public:
    explicit RecordReader(QList<QByteArrayView> parts) : m_parts(std::move(parts)) {}
    bool ok() const { return m_ok; }
    // The bytes not read yet, in this record and its CONTINUE records.
    qint64 remaining() const
    {
        qint64 n = m_parts.at(m_part).size() - m_at;
        for (qsizetype p = m_part + 1; p < m_parts.size(); ++p)
            n += m_parts.at(p).size();
        return qMax<qint64>(0, n);
    }
    quint8 byte()
    {
        if (!room())
            return 0;
        return quint8(m_parts.at(m_part).at(m_at++));
    }
    quint16 word() { const quint16 lo = byte(); return quint16(lo | byte() << 8); }
    quint32 dword() { const quint32 lo = word(); return lo | quint32(word()) << 16; }
    void skip(qint64 n)
    {
        for (; n > 0 && room(); --n)
            ++m_at;
        if (n > 0)
            m_ok = false;
    }
    // An XLUnicodeString's characters (the count and the flags read).
    QString chars(int count, bool wide)
    {
        QString out;
        out.reserve(count);
        while (count > 0 && m_ok) {
            if (m_at >= m_parts.at(m_part).size()) {
                // Continued in the next record, which opens with the flags.
                if (m_part + 1 >= m_parts.size()) {
                    m_ok = false;
                    break;
                }
                ++m_part;
                m_at = 0;
                wide = byte() & 1;
                continue;
            }
            out += wide ? QChar(word()) : QChar(byte());
            --count;
        }
        return out;
    }
    // A text of the shared-string table or a cell: count, flags, runs, phonetics.
    QString text(bool longCount)
    {
        const int count = longCount ? word() : byte();
        const quint8 flags = byte();
        const int runs = flags & 8 ? word() : 0;
        const qint64 extra = flags & 4 ? qint32(dword()) : 0;
        const QString t = chars(count, flags & 1);
        skip(4 * qint64(runs) + qMax<qint64>(0, extra));
        return t;
    }

private:
    QList<QByteArrayView> m_parts;
    qsizetype m_part = 0;
    qsizetype m_at = 0;
    bool m_ok = true;
    bool room()
    {
        while (m_ok && m_at >= m_parts.at(m_part).size()) {
            if (m_part + 1 >= m_parts.size()) {
                m_ok = false;
                return false;
            }
            ++m_part;
            m_at = 0;
        }
        return m_ok;
    }
};

struct BiffRecord {
    quint16 type = 0;
    QByteArrayView data;
    QList<QByteArrayView> continued;  // the CONTINUE records after it, those that hold bytes
    QList<QByteArrayView> parts() const { return QList<QByteArrayView>{data} + continued; }
};

// The records of a substream, read one at a time (a stream of millions of
// empty records is never held as a list): each with its CONTINUE records,
// up to the substream's EOF or the stream's end.
class BiffCursor {
public:
    BiffCursor(const QByteArray &stream, qsizetype at) : m_stream(stream), m_at(at) {}
    // False at the end; complete() then tells whether a record was cut short.
    bool next(BiffRecord *r)
    {
        if (m_done || !peek(&r->type, &r->data)) {
            m_done = true;
            return false;
        }
        m_at += 4 + r->data.size();
        r->continued.clear();
        quint16 type = 0;
        QByteArrayView data;
        while (peek(&type, &data) && type == 0x003C) {
            m_at += 4 + data.size();
            if (!data.isEmpty())
                r->continued << data;
        }
        m_done = r->type == 0x000A;  // EOF
        return true;
    }
    bool complete() const { return m_complete; }
    // Where the cursor stands in the stream.
    qsizetype position() const { return m_at; }

private:
    const QByteArray &m_stream;
    qsizetype m_at;
    bool m_done = false;
    bool m_complete = true;
    // The record at the cursor, when there is a whole one.
    bool peek(quint16 *type, QByteArrayView *data)
    {
        if (m_at < 0 || m_at + 4 > m_stream.size())
            return false;
        const quint16 size = u16(m_stream, m_at + 2);
        if (m_at + 4 + size > m_stream.size()) {
            m_complete = false;
            return false;
        }
        *type = u16(m_stream, m_at);
        *data = QByteArrayView(m_stream.constData() + m_at + 4, size);
        return true;
    }
};

// The sheets named of an .xls workbook's bytes.
bool readXlsData(const QByteArray &data, const QStringList &wanted, QList<Sheet> *sheets, QString *error)
{
    if (data.size() > kMaxWorkbookBytes) {
        *error = QStringLiteral("活頁簿超過可讀取的大小 (最多 %1 MB)").arg(kMaxWorkbookBytes / (1024 * 1024));
        return false;
    }
    CompoundFile cf;
    if (!cf.open(data, error))
        return false;
    QByteArray stream;
    if (!cf.stream(QStringLiteral("Workbook"), &stream)) {
        *error = cf.stream(QStringLiteral("Book"), &stream)
                     ? QStringLiteral("活頁簿是 Excel 5.0/95 格式,請以 Excel 97-2003 (或 .xlsx) 格式另存後再匯入")
                     : QStringLiteral("無法讀取活頁簿 (不是 Excel 97-2003 格式或已損毀)");
        return false;
    }
    const QString damaged = QStringLiteral("無法讀取活頁簿 (不是 Excel 97-2003 格式或已損毀)");
    BiffCursor globals(stream, 0);
    BiffRecord r;
    if (!globals.next(&r) || r.type != 0x0809 || r.data.size() < 2 || u16(r.data, 0) != 0x0600) {
        *error = QStringLiteral("活頁簿不是 Excel 97-2003 格式,請另存為 Excel 97-2003 (或 .xlsx) 格式後再匯入");
        return false;
    }
    struct SheetAt {
        QString name;
        quint32 offset;
    };
    QList<SheetAt> sheetList;
    QStringList strings;
    QHash<int, QString> formats;
    QList<int> xfFormats;
    bool date1904 = false;
    while (globals.next(&r)) {
        RecordReader in(r.parts());
        switch (r.type) {
        case 0x002F:  // FILEPASS
            *error = QStringLiteral("活頁簿有密碼保護,無法讀取");
            return false;
        case 0x0022:  // DATEMODE
            date1904 = in.word() == 1;
            break;
        case 0x0085: {  // BOUNDSHEET: worksheets only
            const quint32 offset = in.dword();
            in.byte();
            const quint8 kind = in.byte();
            const QString name = in.text(false);
            if (in.ok() && kind == 0)
                sheetList << SheetAt{name, offset};
            break;
        }
        case 0x041E: {  // FORMAT
            const int id = in.word();
            formats.insert(id, in.text(true));
            break;
        }
        case 0x00E0:  // XF
            in.word();
            xfFormats << in.word();
            break;
        case 0x00FC: {  // SST
            in.dword();
            const quint32 unique = in.dword();
            // Every text takes three bytes at the least: a count of billions
            // in a table of a few bytes is refused before it is believed, and
            // no more texts are kept than there may be cells to show them.
            if (!in.ok() || unique > in.remaining() / 3 || unique > kMaxCells) {
                *error = QStringLiteral("活頁簿的共用字串已損毀,無法讀取");
                return false;
            }
            for (quint32 i = 0; i < unique && in.ok(); ++i) {
                const QString t = in.text(true);
                if (in.ok())
                    strings << t;
            }
            if (!in.ok()) {
                *error = QStringLiteral("活頁簿的共用字串已損毀,無法讀取");
                return false;
            }
            break;
        }
        default: break;
        }
    }
    if (!globals.complete()) {
        *error = damaged;
        return false;
    }
    // Each format's style once: thousands of styles may share one long format.
    QHash<int, CellStyle> styleOfFormat;
    QList<CellStyle> styles;
    styles.reserve(xfFormats.size());
    for (const int id : xfFormats) {
        auto k = styleOfFormat.constFind(id);
        if (k == styleOfFormat.constEnd())
            k = styleOfFormat.insert(id, styleOf(id, formats));
        styles << *k;
    }
    const auto numberOf = [&](double d, int xf) {
        const CellStyle style = xf >= 0 && xf < styles.size() ? styles.at(xf) : CellStyle{};
        return style.kind != DateKind::None ? serialDate(d, style.kind, date1904) : formattedNumber(d, style.code);
    };

    // The sheets lie one after the other behind the workbook's own records:
    // sheets that claim the same bytes would be read again and again, so no
    // more is read in all than the stream holds.
    qint64 budget = stream.size() - globals.position();
    qint64 cells = 0;
    for (const SheetAt &at : sheetList) {
        if (!wanted.isEmpty() && !wanted.contains(at.name, Qt::CaseInsensitive))
            continue;
        const QString cannotRead = QStringLiteral("無法讀取工作表 ") + at.name;
        BiffCursor records(stream, qsizetype(at.offset));
        if (!records.next(&r) || r.type != 0x0809) {
            *error = cannotRead;
            return false;
        }
        Sheet sheet;
        sheet.name = at.name;
        const auto put = [&](int row, int col, const QVariant &v) {
            if (row >= kMaxRows || col >= kMaxColumns) {
                *error = tooLargeSheet(at.name);
                return false;
            }
            cells += place(sheet, row, col, v);
            if (cells > kMaxCells) {
                *error = tooManyCells(at.name);
                return false;
            }
            return true;
        };
        const auto unreadable = [&](int row, int col) {
            *error = QStringLiteral("工作表 %1 的儲存格 %2 (第 %3 列第 %4 欄) 無法讀取")
                         .arg(at.name, cellName(row, col))
                         .arg(row + 1)
                         .arg(col + 1);
            return false;
        };
        // Whether each shared formula (by its first cell) gives a text.
        QHash<quint32, bool> sharedGivesText;
        while (records.next(&r)) {
            if (r.type != 0x00FD && r.type != 0x0204 && r.type != 0x00D6 && r.type != 0x0203 && r.type != 0x027E
                && r.type != 0x00BD && r.type != 0x0205 && r.type != 0x0006)
                continue;
            RecordReader in(r.parts());
            const int row = in.word(), col = in.word();
            if (!in.ok() || r.data.size() < 6)
                return unreadable(row, col);
            QVariant v;
            switch (r.type) {
            case 0x00FD: {  // LABELSST
                const int xf = in.word();
                Q_UNUSED(xf);
                const quint32 index = in.dword();
                if (!in.ok() || index >= quint32(strings.size()))
                    return unreadable(row, col);
                v = strings.at(qsizetype(index));
                break;
            }
            case 0x0204:    // LABEL
            case 0x00D6: {  // RSTRING
                in.word();
                v = in.text(true);
                break;
            }
            case 0x0203: {  // NUMBER
                const int xf = in.word();
                if (r.data.size() < 14)
                    return unreadable(row, col);
                v = numberOf(f64(r.data, 6), xf);
                break;
            }
            case 0x027E: {  // RK
                const int xf = in.word();
                v = numberOf(rkValue(in.dword()), xf);
                break;
            }
            case 0x00BD: {  // MULRK: (xf, rk) for each column, then the last column
                const int count = int((r.data.size() - 6) / 6);
                for (int k = 0; k < count; ++k) {
                    const int xf = in.word();
                    const double d = rkValue(in.dword());
                    if (!in.ok())
                        return unreadable(row, col + k);
                    if (!put(row, col + k, numberOf(d, xf)))
                        return false;
                }
                continue;
            }
            case 0x0205: {  // BOOLERR: a truth value, or an error value
                in.word();
                const quint8 value = in.byte();
                if (in.byte() == 0)
                    v = value != 0;
                else
                    v = formulaError(errorText(value));
                break;
            }
            case 0x0006: {  // FORMULA: the result stored with it
                const int xf = in.word();
                if (r.data.size() < 14)
                    return unreadable(row, col);
                if (u16(r.data, 12) != 0xFFFF) {
                    // A number: unless the formula's tokens give a text.
                    FormulaGives gives = r.data.size() >= 22 ? formulaGives(r.data.sliced(22).first(
                                                                   qMin<qsizetype>(u16(r.data, 20), r.data.size() - 22)))
                                                             : FormulaGives{};
                    if (gives.kind == FormulaGives::Shared) {
                        const quint32 anchor = quint32(gives.row) << 16 | quint32(gives.col);
                        BiffCursor ahead = records;
                        BiffRecord s;
                        if (ahead.next(&s) && s.type == 0x04BC && s.data.size() >= 10)
                            sharedGivesText.insert(
                                anchor, formulaGives(s.data.sliced(10).first(qMin<qsizetype>(u16(s.data, 8), s.data.size() - 10)))
                                                .kind == FormulaGives::Text);
                        gives.kind = sharedGivesText.value(anchor) ? FormulaGives::Text : FormulaGives::Other;
                    }
                    v = gives.kind == FormulaGives::Text ? textFormulaWithoutItsText() : numberOf(f64(r.data, 6), xf);
                    break;
                }
                switch (quint8(r.data.at(6))) {
                case 0: {  // a text, in the STRING record that follows
                    // A shared, array or table formula's record may come between.
                    BiffCursor ahead = records;
                    BiffRecord s;
                    bool found = false;
                    while (ahead.next(&s)) {
                        if (s.type == 0x04BC || s.type == 0x0221 || s.type == 0x0036)
                            continue;
                        found = s.type == 0x0207;
                        break;
                    }
                    if (!found)
                        return unreadable(row, col);
                    RecordReader text(s.parts());
                    v = text.text(true);
                    if (!text.ok())
                        return unreadable(row, col);
                    break;
                }
                case 1: v = r.data.at(8) != 0; break;
                case 2: v = formulaError(errorText(quint8(r.data.at(8)))); break;
                case 3: v = QString(QLatin1String("")); break;  // an empty text
                default: break;
                }
                break;
            }
            default: break;
            }
            if (!in.ok())
                return unreadable(row, col);
            if (v.isValid() && !put(row, col, v))
                return false;
        }
        budget -= records.position() - qsizetype(at.offset);
        if (!records.complete() || budget < 0) {
            *error = cannotRead;
            return false;
        }
        sheets->append(sheet);
    }
    return true;
}

// A workbook that is there and cannot be opened (no right, a folder, the
// disk): its cause; one that is not there keeps its plain words.
QString workbookOpenFailure(const QFile &file)
{
    if (!QFileInfo::exists(file.fileName()))
        return QStringLiteral("找不到活頁簿 ") + file.fileName();
    return FileFailure::text(file, FileFailure::Doing::Reading);
}

bool readXls(const QString &path, const QStringList &wanted, QList<Sheet> *sheets, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = workbookOpenFailure(file);
        return false;
    }
    return readXlsData(file.readAll(), wanted, sheets, error);
}

// ---- cell references ----

// Digits or letters read as a number that stops growing once past limit, so
// that no reference overflows: anything past the limit reads as limit + 1.
qint64 capped(qint64 value, int digit, int base, qint64 limit)
{
    return qMin(value * base + digit, limit + 1);
}

// "AB12" -> column 27, row 11 (both from 0); a part that is missing reads -1,
// a part past the limits reads as kMaxColumns or kMaxRows.
struct CellRef {
    int col = -1;
    int row = -1;
};
CellRef parseReference(QStringView ref)
{
    qint64 col = 0, row = 0;
    int letters = 0, digits = 0, i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t u = ref.at(i).toUpper().unicode();
        if (u < 'A' || u > 'Z')
            break;
        col = capped(col, u - 'A' + 1, 26, kMaxColumns);
        ++letters;
    }
    for (; i < ref.size(); ++i) {
        const char16_t u = ref.at(i).unicode();
        if (u < '0' || u > '9')
            break;
        row = capped(row, u - '0', 10, kMaxRows);
        ++digits;
    }
    CellRef out;
    if (letters)
        out.col = int(col) - 1;
    if (digits && i == ref.size() && row > 0)
        out.row = int(row) - 1;
    return out;
}

struct XlsxContext {
    SharedStrings strings;
    QList<CellStyle> styles;
    bool date1904 = false;
};

QVariant xlsxCellValue(const QString &type, const QString &raw, const QString &inlineText, int style,
                       const XlsxContext &ctx)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qint64 i = raw.toLongLong(&ok);
        if (ok && i >= 0 && i < ctx.strings.size())
            return ctx.strings.at(qsizetype(i));
        // A damaged workbook: the text is not in it, and an empty cell would
        // be a text the sheet never held.
        return QVariant::fromValue(FieldReader::CellFault{
            QStringLiteral("是共用字串第 %1 項,活頁簿的共用字串表只有 %2 項 (活頁簿已損毀):請在試算表中重新輸入這一格,存檔後再匯入")
                .arg(raw.trimmed())
                .arg(ctx.strings.size())});
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("str"))
        return xstring(raw);
    if (type == QLatin1String("b"))
        return raw.isEmpty() ? QVariant() : QVariant(raw == QLatin1String("1"));
    if (type == QLatin1String("e"))  // an error value, as the spreadsheet shows it
        return raw.isEmpty() ? QVariant() : formulaError(raw);
    if (raw.isEmpty())
        return {};
    if (type == QLatin1String("d"))  // an ISO date written as such
        return raw.left(10);
    bool ok = false;
    const double d = raw.toDouble(&ok);
    if (!ok)
        return raw;
    const CellStyle cell = style >= 0 && style < ctx.styles.size() ? ctx.styles.at(style) : CellStyle{};
    if (cell.kind != DateKind::None)
        return serialDate(d, cell.kind, ctx.date1904);
    return formattedNumber(d, cell.code);
}

// One sheet of an .xlsx read from its part a piece at a time as it is
// unpacked: a sheet of a million rows is never held as XML whole.
class XlsxSheetReader {
public:
    XlsxSheetReader(const QString &name, const XlsxContext &ctx, qint64 *cells) : m_ctx(ctx), m_cells(cells)
    {
        m_sheet.name = name;
    }
    // False with the error once the sheet is past the limits.
    bool take(QByteArrayView piece, QString *error)
    {
        m_any = m_any || !piece.isEmpty();
        m_x.addData(QByteArray(piece.data(), piece.size()));
        while (!m_x.atEnd()) {
            m_x.readNext();
            if (m_x.hasError())
                return true;  // the rest of a token comes with the next piece
            if (m_x.isStartElement())
                start();
            else if (m_x.isCharacters())
                characters();
            else if (m_x.isEndElement() && !end(error))
                return false;
        }
        return true;
    }
    // The sheet once its part is read whole; a sheet that does not parse
    // would give a part of its rows, or none.
    bool finish(Sheet *out, QString *error)
    {
        if (const QString fault = xmlFault(m_x, !m_any, QStringLiteral("工作表 ") + m_sheet.name); !fault.isEmpty()) {
            *error = fault;
            return false;
        }
        *out = std::move(m_sheet);
        return true;
    }

private:
    void start()
    {
        const QStringView name = m_x.name();
        if (m_inCell) {
            // The cell's children up to its end: the value, or the inline text.
            if (name == QLatin1String("v")) {
                m_inValue = true;
                m_raw.clear();
            } else if (name == QLatin1String("rPh")) {
                ++m_phonetic;
            } else if (name == QLatin1String("t") && m_phonetic == 0) {
                m_inText = true;
                m_run.clear();
            }
            return;
        }
        if (name == QLatin1String("row")) {
            const QString r = attribute(m_x, QLatin1StringView("r"));
            const int given = parseReference(QStringLiteral("A") + r).row;
            m_row = r.isEmpty() || given < 0 ? m_row + 1 : given;
            m_col = -1;
            return;
        }
        if (name != QLatin1String("c") || m_row < 0)
            return;
        const QString ref = attribute(m_x, QLatin1StringView("r"));
        const CellRef at = parseReference(ref);
        m_cellCol = ref.isEmpty() ? m_col + 1 : at.col;
        if (at.row >= 0)
            m_row = at.row;
        m_col = m_cellCol;
        m_type = attribute(m_x, QLatin1StringView("t"));
        const QString style = attribute(m_x, QLatin1StringView("s"));
        m_style = style.isEmpty() ? -1 : style.toInt();
        m_raw.clear();
        m_inline.clear();
        m_phonetic = 0;
        m_inCell = true;
    }
    void characters()
    {
        if (m_inValue)
            m_raw += m_x.text();
        else if (m_inText)
            m_run += m_x.text();
    }
    bool end(QString *error)
    {
        const QStringView name = m_x.name();
        if (!m_inCell)
            return true;
        if (name == QLatin1String("v")) {
            m_inValue = false;
        } else if (name == QLatin1String("t") && m_inText) {
            // An escape may lie across two pieces: decoded once the run is whole.
            m_inline += xstring(m_run);
            m_inText = false;
        } else if (name == QLatin1String("rPh")) {
            --m_phonetic;
        } else if (name == QLatin1String("c")) {
            m_inCell = m_inValue = m_inText = false;
            return cell(error);
        }
        return true;
    }
    bool cell(QString *error)
    {
        if (m_cellCol < 0)
            return true;
        const QVariant v = xlsxCellValue(m_type, m_raw, m_inline, m_style, m_ctx);
        if (v.isNull())
            return true;
        // Cells without a value may lie anywhere; a value past the limits
        // refuses the sheet.
        if (m_row >= kMaxRows || m_cellCol >= kMaxColumns) {
            *error = tooLargeSheet(m_sheet.name);
            return false;
        }
        *m_cells += place(m_sheet, m_row, m_cellCol, v);
        if (*m_cells > kMaxCells) {
            *error = tooManyCells(m_sheet.name);
            return false;
        }
        return true;
    }

    const XlsxContext &m_ctx;
    qint64 *m_cells;
    Sheet m_sheet;
    QXmlStreamReader m_x;
    int m_row = -1, m_col = -1, m_cellCol = -1, m_style = -1, m_phonetic = 0;
    QString m_type, m_raw, m_inline, m_run;
    bool m_inCell = false, m_inValue = false, m_inText = false, m_any = false;
};

bool readXlsx(const QString &path, const QStringList &wanted, QList<Sheet> *sheets, QString *error)
{
    ZipReader zip;
    QString why;
    if (!zip.open(path, &why)) {
        *error = QStringLiteral("無法讀取活頁簿 (不是 Excel 格式或已損毀)");
        return false;
    }
    zip.setLimits(kMaxPartBytes, kMaxWorkbookBytes);
    const QString tooLarge = QStringLiteral("活頁簿解開後超過可讀取的大小 (每部分最多 %1 MB,合計最多 %2 MB)")
                                 .arg(kMaxPartBytes / (1024 * 1024))
                                 .arg(kMaxWorkbookBytes / (1024 * 1024));
    bool found = false;
    const QByteArray workbook = zip.read(QStringLiteral("xl/workbook.xml"), &found);
    if (!found) {
        *error = zip.tooLarge() ? tooLarge : QStringLiteral("無法讀取活頁簿 (找不到活頁簿內容)");
        return false;
    }
    XlsxContext ctx;
    // Sheets in workbook order: name and relationship id.
    QList<QPair<QString, QString>> order;
    {
        QXmlStreamReader x(workbook);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const QString v = attribute(x, QLatin1StringView("date1904"));
                ctx.date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (x.name() == QLatin1String("sheet")) {
                QString id;
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                        id = a.value().toString();
                order << qMakePair(attribute(x, QLatin1StringView("name")), id);
            }
        }
        if (const QString fault = xmlFault(x, workbook, QStringLiteral("活頁簿")); !fault.isEmpty()) {
            *error = fault;
            return false;
        }
    }
    QHash<QString, QString> targets;
    // A part that is missing is read as empty; one past the limits refuses the workbook.
    auto part = [&](const QString &name, QByteArray *xml) {
        *xml = zip.read(name);
        if (zip.tooLarge())
            *error = tooLarge;
        return !zip.tooLarge();
    };
    QByteArray rels, styles;
    if (!part(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels) || !part(QStringLiteral("xl/styles.xml"), &styles))
        return false;
    {
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship"))
                targets.insert(attribute(x, QLatin1StringView("Id")), attribute(x, QLatin1StringView("Target")));
        }
        if (const QString fault = xmlFault(x, rels, QStringLiteral("活頁簿的工作表清單")); !fault.isEmpty()) {
            *error = fault;
            return false;
        }
    }
    {
        SharedStringsReader strings(&ctx.strings);
        bool begun = false;
        const bool read = zip.readInPieces(QStringLiteral("xl/sharedStrings.xml"), [&](QByteArrayView piece) {
            begun = true;
            strings.take(piece);
            return true;
        });
        if (zip.tooLarge()) {
            *error = tooLarge;
            return false;
        }
        // A part that is missing is no fault; one that breaks off is.
        if (!read && begun)
            *error = QStringLiteral("活頁簿的共用字串已損毀,無法讀取");
        else
            *error = strings.fault();
        if (!error->isEmpty())
            return false;
        ctx.strings.squeeze();
    }
    ctx.styles = cellStyles(styles, error);
    if (!error->isEmpty())
        return false;

    qint64 cells = 0;
    for (const auto &entry : order) {
        if (!wanted.isEmpty() && !wanted.contains(entry.first, Qt::CaseInsensitive))
            continue;
        QString target = targets.value(entry.second);
        if (target.isEmpty()) {
            *error = QStringLiteral("無法讀取工作表 ") + entry.first;
            return false;
        }
        if (!target.startsWith(QLatin1Char('/')))
            target = QDir::cleanPath(QStringLiteral("xl/") + target);
        XlsxSheetReader reader(entry.first, ctx, &cells);
        QString limit;
        if (!zip.readInPieces(target, [&](QByteArrayView piece) { return reader.take(piece, &limit); })) {
            if (!limit.isEmpty())
                *error = limit;
            else
                *error = zip.tooLarge() ? tooLarge : QStringLiteral("無法讀取工作表 ") + entry.first;
            return false;
        }
        Sheet sheet;
        if (!reader.finish(&sheet, error))
            return false;
        sheets->append(std::move(sheet));
    }
    return true;
}

// ---- the query ----

// The sheets a query names: [Sheet1$] -> Sheet1.
QStringList sheetsOfQuery(const QString &query)
{
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]+)\\$\\]"));
    QStringList names;
    for (const QRegularExpressionMatch &m : bracketed.globalMatch(query))
        if (!names.contains(m.captured(1), Qt::CaseInsensitive))
            names << m.captured(1);
    return names;
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The column names of a sheet's header row: an empty cell gives F1, F2, ...
// by position, a repeated name gets a number.
QStringList headerNames(const QVariantList &header, int width)
{
    QStringList names;
    QSet<QString> seen;
    for (int c = 0; c < width; ++c) {
        QString name = header.value(c).toString().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        const QString base = name;
        for (int n = 1; seen.contains(name.toLower()); ++n)
            name = base + QString::number(n);
        seen.insert(name.toLower());
        names << name;
    }
    return names;
}

// A truth value and a cell the workbook cannot give pass the query's table
// as marked blobs (no cell of a workbook is one) and come back as they were:
// SQLite would store a truth value as the number 1 and lose the fault.
const QByteArray kTruthMark = QByteArrayLiteral("\0tamrel-truth:");
const QByteArray kFaultMark = QByteArrayLiteral("\0tamrel-fault:");
// A number with the text its format shows goes as that text (which LIKE
// reads, up to the NUL) followed by the mark, known (1 or 0), the number and,
// after a line feed, the format.
const QByteArray kShownMark = QByteArrayLiteral("\0tamrel-shown:");
// A text that begins with U+FEFF goes as its UTF-8: SQLite takes that
// character for the byte-order mark of a UTF-16 text bound and drops it.
const QByteArray kTextMark = QByteArrayLiteral("\0tamrel-text:");

QVariant queryValue(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::Bool)
        return kTruthMark + (cell.toBool() ? '1' : '0');
    if (cell.metaType() == QMetaType::fromType<FieldReader::CellFault>()) {
        const FieldReader::CellFault fault = cell.value<FieldReader::CellFault>();
        return kFaultMark + fault.where.toUtf8() + '\n' + fault.words.toUtf8();
    }
    if (cell.typeId() == QMetaType::QString && cell.toString().startsWith(QChar(0xFEFF)))
        return kTextMark + cell.toString().toUtf8();
    if (cell.metaType() == QMetaType::fromType<FieldReader::ShownNumber>()) {
        const FieldReader::ShownNumber n = cell.value<FieldReader::ShownNumber>();
        return n.shown.toUtf8() + kShownMark + (n.known ? '1' : '0') + QByteArray::number(n.number, 'g', 17) + '\n'
               + n.format.toUtf8();
    }
    return cell;
}

QVariant cellValue(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QByteArray)
        return stored;
    const QByteArray b = stored.toByteArray();
    if (b.startsWith(kTruthMark))
        return QVariant(b.endsWith('1'));
    if (b.startsWith(kFaultMark)) {
        const QByteArray rest = b.mid(kFaultMark.size());
        const qsizetype line = rest.indexOf('\n');
        return QVariant::fromValue(
            FieldReader::CellFault{QString::fromUtf8(rest.mid(line + 1)), QString::fromUtf8(rest.left(qMax<qsizetype>(line, 0)))});
    }
    if (b.startsWith(kTextMark)) {
        // Decoded keeping the U+FEFF, which fromUtf8 would skip.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return QString(utf8(b.mid(kTextMark.size())));
    }
    if (const qsizetype at = b.indexOf(kShownMark); at >= 0) {
        const QByteArray rest = b.mid(at + kShownMark.size());
        const qsizetype line = rest.indexOf('\n');
        if (rest.isEmpty() || line < 0)
            return stored;
        return QVariant::fromValue(FieldReader::ShownNumber{rest.mid(1, line - 1).toDouble(),
                                                            QString::fromUtf8(b.left(at)),
                                                            QString::fromUtf8(rest.mid(line + 1)), rest.at(0) == '1'});
    }
    return stored;
}

bool loadSheet(QSqlDatabase &db, const Sheet &sheet, QString *error)
{
    const int width = sheet.width;
    const QStringList names = headerNames(sheet.rows.value(0), width);
    QStringList columns, marks;
    for (const QString &n : names) {
        columns << quoted(n);
        marks << QStringLiteral("?");
    }
    const QString table = quoted(sheet.name + QLatin1Char('$'));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.isEmpty() ? QStringLiteral("F1") : columns.join(QLatin1Char(','))))) {
        *error = q.lastError().text();
        return false;
    }
    if (names.isEmpty())
        return true;
    db.transaction();
    if (!q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))))) {
        *error = q.lastError().text();
        db.rollback();
        return false;
    }
    for (auto it = sheet.rows.constBegin(); it != sheet.rows.constEnd(); ++it) {
        if (it.key() == 0)
            continue;
        const QVariantList &row = it.value();
        bool any = false;
        for (const QVariant &v : row)
            any = any || (!v.isNull() && !v.toString().isEmpty());
        if (!any)
            continue;
        for (int c = 0; c < width; ++c)
            q.addBindValue(queryValue(row.value(c)));
        if (!q.exec()) {
            *error = q.lastError().text();
            db.rollback();
            return false;
        }
    }
    db.commit();
    return true;
}

}  // namespace

bool readSheets(const QString &path, const QStringList &names, QList<Sheet> *sheets, QString *error)
{
    // A number shown by its format reads as its text where a text is asked
    // for, as its number where a number is.
    static const bool converts = [] {
        using FieldReader::ShownNumber;
        return QMetaType::registerConverter<ShownNumber, QString>(&ShownNumber::text)
               && QMetaType::registerConverter<ShownNumber, double>([](const ShownNumber &n) { return n.number; })
               && QMetaType::registerConverter<ShownNumber, qlonglong>(
                   [](const ShownNumber &n) { return qlonglong(std::llround(n.number)); });
    }();
    Q_UNUSED(converts);
    QString why;
    sheets->clear();
    // A path typed into a box reaches here without a dialog: reading the
    // shop database would drop the station's locks on it.
    if (DatabaseFolder::touchesDatabase(path)) {
        if (error)
            *error = DatabaseFolder::refusal(path);
        return false;
    }
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).exists()) {
        if (error)
            *error = QStringLiteral("找不到活頁簿 ") + path;
        return false;
    }
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = workbookOpenFailure(file);
        return false;
    }
    const QByteArray head = file.read(8);
    file.close();
    bool ok = false;
    if (head.startsWith("PK\x03\x04"))
        ok = readXlsx(path, names, sheets, &why);
    else if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        ok = readXls(path, names, sheets, &why);
    else
        why = QStringLiteral("不是 Excel 活頁簿 ") + path;
    // Two sheets of one name (case aside) would be one table.
    QSet<QString> taken;
    for (qsizetype i = 0; ok && i < sheets->size(); ++i) {
        const QString key = sheets->at(i).name.toCaseFolded();
        if (taken.contains(key)) {
            why = QStringLiteral("活頁簿中有兩張工作表同名 ") + sheets->at(i).name;
            ok = false;
        }
        taken.insert(key);
    }
    if (ok) {
        for (const QString &n : names) {
            bool present = false;
            for (const Sheet &s : *sheets)
                present = present || s.name.compare(n, Qt::CaseInsensitive) == 0;
            if (!present) {
                why = QStringLiteral("活頁簿中找不到工作表 ") + n;
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        sheets->clear();  // a refused workbook gives no rows
        if (error)
            *error = why;
    }
    return ok;
}

bool XlsWorkbook::open(const QString &path, const QStringList &names)
{
    close();
    QList<Sheet> sheets;
    if (!readSheets(path, names, &sheets, &m_error))
        return false;
    static QAtomicInt serial;
    const QString connection = QStringLiteral("worksheet-%1").arg(serial.fetchAndAddRelaxed(1));
    bool loaded = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            m_error = db.lastError().text();
        } else {
            loaded = true;
            for (const Sheet &s : sheets)
                if (!(loaded = loadSheet(db, s, &m_error)))
                    break;
        }
    }
    if (!loaded) {
        QSqlDatabase::removeDatabase(connection);
        return false;
    }
    m_connection = connection;
    m_error.clear();
    return true;
}

void XlsWorkbook::close()
{
    if (m_connection.isEmpty())
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

XlsRecordset XlsWorkbook::query(const QString &sql, const QVariantList &params) const
{
    if (!isOpen())
        return XlsRecordset::failed(m_error);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ran = q.prepare(sql);
    if (ran) {
        for (const QVariant &p : params)
            q.addBindValue(p);
        ran = q.exec();
    }
    if (!ran) {
        // A column the query needs and the sheet's first row does not name
        // (an empty or missing header row): said in the operator's words.
        static const QRegularExpression missing(QStringLiteral("no such column: ([^ ]+)"));
        const QString why = q.lastError().text();
        const QRegularExpressionMatch m = missing.match(why);
        if (m.hasMatch())
            return XlsRecordset::failed(QStringLiteral("工作表沒有〔%1〕欄:工作表的第一列必須是欄位名稱.").arg(m.captured(1)));
        return XlsRecordset::failed(why);
    }
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << cellValue(q.value(i));
        rows << row;
    }
    QString broken;
    if (!rowsEnded(q, &broken))
        return XlsRecordset::failed(broken);
    return XlsRecordset::fromRows(names, rows);
}

XlsRecordset OpenXlsRs(const QString &path, const QString &query, const QVariantList &params)
{
    XlsWorkbook book;
    if (!book.open(path, sheetsOfQuery(query)))
        return XlsRecordset::failed(book.error());
    return book.query(query, params);
}

}  // namespace ExcelMod
