#pragma once
// Worksheets read as tables. ExcelMod::OpenXlsRs opens a workbook (the Excel
// 97-2003 ".xls" format or the ".xlsx" format, told apart by the file's
// first bytes), loads each sheet its query names ("[Sheet1$]" is the sheet
// Sheet1) as a table whose columns are named by the sheet's first row, runs
// the query on those tables and hands back the rows, read-only. The workbook
// is closed again before OpenXlsRs returns; nothing is ever written to it.
//
// Values keep their kind: text as text, whole numbers as 64-bit integers,
// other numbers as doubles, dates as "yyyy-MM-dd", date-times as
// "yyyy-MM-dd HH:mm:ss", times as "HH:mm:ss"; an empty cell reads as null
// (text() gives ""). A header cell left empty names its column F1, F2, ...
// by position; rows with no value at all are left out.
//
// The query is plain SQL over those tables (SELECT, DISTINCT, WHERE with
// LIKE and "?" parameters); LIKE ignores the case of Latin letters.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class XlsRecordset {
public:
    XlsRecordset() = default;
    static XlsRecordset fromRows(const QStringList &names, const QList<QVariantList> &rows);
    static XlsRecordset failed(const QString &error);

    bool ok() const { return m_open && m_error.isEmpty(); }
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    void close() { *this = XlsRecordset(); }

    qint64 RecordCount() const { return m_rows.size(); }
    bool isBOF() const { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEOF() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    void MoveFirst() { m_pos = 0; }
    void MoveNext()
    {
        if (m_pos < m_rows.size())
            ++m_pos;
    }

    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int i) const { return m_names.value(i); }
    QStringList fieldNames() const { return m_names; }
    int fieldIndex(const QString &name) const;

    QVariant value(int i) const;
    QVariant value(const QString &name) const { return value(fieldIndex(name)); }
    QString text(const QString &name) const { return value(name).toString(); }
    QString text(int i) const { return value(i).toString(); }

    const QList<QVariantList> &rows() const { return m_rows; }

private:
    bool m_open = false;
    QString m_error;
    QStringList m_names;
    QList<QVariantList> m_rows;
    int m_pos = 0;
};

namespace ExcelMod {

// What the reader takes. A workbook of a few KB can name a cell two billion
// rows down or unpack to gigabytes; past these it is refused with a message
// instead of being loaded. Rows and columns count only cells holding a value.
inline constexpr int kMaxRows = 1048576;  // the most rows an .xlsx sheet has
inline constexpr int kMaxColumns = 256;   // the width of an .xls sheet (A to IV)
// The unpacked size of one part of an .xlsx and of all parts a read takes
// together (a postal-code list of 70,000 rows is some 15 MB).
inline constexpr qint64 kMaxPartBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxWorkbookBytes = 96LL * 1024 * 1024;
// The cells of all sheets a read takes, each row counted from column A to its
// last value and as four cells more for itself: a cell at IV in each of
// 65,536 rows takes a few hundred KB on disk and 16 million cells in memory.
// An .xls file is read whole into memory, so it is refused past
// kMaxWorkbookBytes; its shared strings past kMaxCells.
inline constexpr qint64 kMaxCells = 8LL * 1024 * 1024;

// One sheet as read: its name and the cells that hold a value. rows maps the
// index of each row that holds one (row 0 the header) to its cells, from
// column A up to its last value; width is one past the rightmost value.
struct Sheet {
    QString name;
    QMap<int, QVariantList> rows;
    int width = 0;
};

// Reads the sheets named (all when names is empty; names compare without
// regard to case). False with a reason when the file is missing, is no
// workbook, is protected by a password, lacks a named sheet or is past the
// limits above.
bool readSheets(const QString &path, const QStringList &names, QList<Sheet> *sheets, QString *error);

// A workbook read once for several queries: the sheets named at open become
// tables of a private in-memory database that lives as long as the object.
class XlsWorkbook {
public:
    XlsWorkbook() = default;
    ~XlsWorkbook() { close(); }
    XlsWorkbook(const XlsWorkbook &) = delete;
    XlsWorkbook &operator=(const XlsWorkbook &) = delete;

    // False with error() when the workbook or a named sheet cannot be read.
    bool open(const QString &path, const QStringList &sheets);
    bool isOpen() const { return !m_connection.isEmpty(); }
    QString error() const { return m_error; }
    void close();
    // A query over the loaded sheets ([Sheet1$] is the sheet Sheet1).
    XlsRecordset query(const QString &sql, const QVariantList &params = {}) const;

private:
    QString m_connection;
    QString m_error;
};

// The worksheet pair: the workbook is read for the one query and closed. A
// workbook or query that fails gives a recordset that reports it through
// ok()/error() and reads as empty.
XlsRecordset OpenXlsRs(const QString &path, const QString &query, const QVariantList &params = {});
inline void CloseXlsRs(XlsRecordset &rs) { rs.close(); }

}  // namespace ExcelMod
