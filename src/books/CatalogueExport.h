#pragma once
// The catalogue written out for other programs: the whole 店內書籍 or the
// last search into an .xlsx workbook (io/XlsxStream), and the whole catalogue
// into a new SQLite database file holding the table 書庫. Rows are streamed
// from the database, so a catalogue of any size writes in constant memory; a
// failure leaves no file behind and is reported, never followed by success.
// A path that is a file of the shop database (io/DatabaseFolder) is refused.

#include "books/CatalogueSearch.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class BackgroundJob;

namespace CatalogueExport {

// The 28 columns of the book workbook, in the import's order.
const QStringList &workbookColumns();
// The save dialog's default name, "MM-dd-yyyy 書籍資料.xlsx", and the search
// export's sheet name, "MM-dd-yyyy 書籍資料".
QString workbookFileName(const QDate &today);
QString sheetName(const QDate &today);

// 匯出: every book, the 28 columns, by 類別; heading bold, columns fitted.
// The count is the books written. Run as a job, a stop leaves no file (an
// earlier one at path stays) and answers the job's refusal.
PostingResult writeCatalogue(const QString &path, BackgroundJob *job = nullptr);
// 匯出Excel: the rows of the last search in one sheet named for today; column
// B is written as text whatever it holds.
PostingResult writeSearch(const QString &path, const CatalogueSearch::Statement &search, const QDate &today,
                          BackgroundJob *job = nullptr);

// ---- the database file ------------------------------------------------------------

// One column of 書庫 as the export lists it: the name, the type code
// accessMod::MapAdoType gives, the defined size, and the SQLite type it is
// declared with (text, integer, real; dates as ISO text).
struct FileColumn {
    QString name;
    QString typeCode;
    int size = 0;
    QString declaredType;
};
// The SQLite type of a type code ("" for the empty code: the column is left out).
QString declaredType(const QString &typeCode);

struct FileLayout {
    QList<FileColumn> columns;
    qint64 rows = 0;   // 店內書籍's rows when the layout was read
    QString error;
};
// The columns of 店內書籍 (as SELECT * gives them, the row id aside) and its row count.
FileLayout readLayout();

// The file dialog's filter and the suffix added to a name chosen without one.
QString fileFilter();
QString withSuffix(const QString &path);

// Writes 書庫 with layout's columns and every row of 店內書籍 into a new
// file beside path, which takes path's place (an earlier file there is
// replaced) only once it is whole; a failure or a stop leaves path as it
// was. progress is called with the count every 50 rows; a job hears it too,
// of layout's rows. The count of the result is the rows written.
PostingResult writeDatabaseFile(const QString &path, const FileLayout &layout,
                                const std::function<void(qint64)> &progress = {}, BackgroundJob *job = nullptr);

}  // namespace CatalogueExport
