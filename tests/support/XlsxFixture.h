#pragma once
// Small .xlsx workbooks for tests, written as the plainest writers make them:
// a stored (uncompressed) zip, inline strings, one style per number format;
// and hostile ones: cells anywhere, parts that unpack far past their size.
//
// Cells by their QVariant: a QString is an inline string, a whole number a
// plain number, a double a number shown "#,##0.00", a float a number shown
// "0.00E+00", a QDate a date serial shown "yyyy/mm/dd", a QTime a day
// fraction shown "h:mm AM/PM", a null QVariant no cell at all.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace XlsxFixture {

using Rows = QList<QVariantList>;

bool write(const QString &path, const QList<QPair<QString, Rows>> &sheets);
inline bool write(const QString &path, const Rows &sheet1)
{
    return write(path, {qMakePair(QStringLiteral("Sheet1"), sheet1)});
}

// A workbook whose Sheet1 holds the <sheetData> children given, as they
// stand (cells anywhere, references of any length).
bool writeSheetData(const QString &path, const QByteArray &sheetData);
// The same with a shared-string table: the <sst> children given (<si>...).
bool writeSheetData(const QString &path, const QByteArray &sheetData, const QByteArray &sharedStrings);
// The same deflated, its <sheetData> being head and then filler count times:
// a few hundred KB that unpack to hundreds of MB. statedSize, when not -1, is
// the unpacked size the container claims instead of the true one; sheets is
// how many such sheets (Sheet1, Sheet2, ...) it holds.
bool writeDeflatedSheetData(const QString &path, const QByteArray &head, const QByteArray &filler, qint64 count,
                            qint64 statedSize = -1, int sheets = 1);

}  // namespace XlsxFixture
