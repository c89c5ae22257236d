#pragma once
// The postal-code workbook behind the address tool (Frm_zipcode): where it
// lies (ZIPCODE.TXT in the shop folder, one line with the whole path), the
// check of its columns, the cascading lists drawn from it and the address
// composed from them. The workbook is read once into a Workbook, which the
// lists are then drawn from.
//
// The workbook: sheet Sheet1, its first row naming at most five columns, all
// but the last ZIPA (postal code), ZIPB (county or city), ZIPC (district,
// township or town), ZIPD (road, street, village, section or lane), in this
// order and exactly so.

#include "io/XlsRecordset.h"

#include <QString>
#include <QStringList>
#include <array>

namespace ZipcodeLookup {

// ZIPCODE.TXT in the shop folder.
QString settingsFile();
// The saved workbook path; "" when the file is missing, empty or unreadable.
QString savedPath();
// Writes the path (empty too) as the file's one line.
bool savePath(const QString &path, QString *error = nullptr);

// Whether a file lies at the path (the empty path has none).
bool workbookExists(const QString &path);

// The postal-code workbook read once: its Sheet1, checked and kept for the
// lists, which read no file.
class Workbook {
public:
    explicit Workbook(const QString &path);
    QString path() const { return m_path; }

    // The column check: "" when the sheet's columns are right, otherwise the
    // message to show (a workbook that cannot be read says so).
    QString columnRefusal() const { return m_refusal; }

    // The list queries; an empty list when nothing matches or the query fails.
    // ZIPA of every row whose code begins with prefix (once per row).
    QStringList postalCodes(const QString &prefix) const;
    // The different ZIPB of the rows whose code begins with prefix.
    QStringList counties(const QString &prefix) const;
    // The different ZIPC of the rows whose ZIPB is LIKE county (no wildcard added).
    QStringList districts(const QString &county) const;
    // The different ZIPD of the rows whose ZIPC is LIKE district.
    QStringList roads(const QString &district) const;

private:
    QStringList firstColumn(const QString &query, const QString &parameter) const;

    QString m_path;
    ExcelMod::XlsWorkbook m_book;
    QString m_refusal;
};

// The address: county, district and road joined, then each house-number part
// that is not empty: 鄰, 巷, 弄, 之, 號, 樓 after it, and "之" + part + "室".
QString composeAddress(const QString &county, const QString &district, const QString &road,
                       const std::array<QString, 7> &parts);

}  // namespace ZipcodeLookup
