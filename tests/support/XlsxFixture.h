#pragma once
// Small .xlsx workbooks for tests, written as the plainest writers make them:
// a stored (uncompressed) zip, inline strings, one style per number format.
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

}  // namespace XlsxFixture
