#pragma once
// 總庫建書's staging list and its transfer into 店內書籍: library records
// picked from a search, each with the shop's own attributes (and, when set,
// another category, title or shelf) fixed as texts when it is staged; the
// transfer adds each staged book whose code 店內書籍 lacks, serialised per
// code, with one stock-in row for each book it adds when asked. A row is
// found by its place in the list the window keeps beside its own view.

#include "library/LibraryRecord.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class BackgroundJob;

namespace LibraryStaging {

// The six criteria of the search, as the options Opta(0) to Opta(5).
enum class Criterion { Code, Title, Date, Author, Publisher, Category };

struct Found {
    QList<LibraryRecord> records;  // in the grid's order
    bool badDate = false;          // the date criterion's text is no date
    bool codeSearch = false;       // the box is emptied for the next code
    QString error;                 // the copy could not be read
};
// Searches this shop's copy of the library. A code brings up its whole
// series: every record whose title begins with the first six characters of
// the code's title. A typed "%" or "_" matches only itself.
Found search(Criterion by, const QString &typed);
inline const QString kBadDate = QStringLiteral("日期格式錯誤,正確格式:2011/1/1");

// The staging list's 25 columns: headings and widths in twips.
struct Column {
    const char *heading;
    int width;
};
const std::array<Column, 25> &columns();

// The thirteen attribute boxes Txt(0) to Txt(12) and the three overrides.
struct Attributes {
    std::array<QString, 13> Txt{QStringLiteral("1"),  QStringLiteral("-1"), QStringLiteral("22:00:00"),
                                QStringLiteral("0"),  QStringLiteral("0"),  QStringLiteral("0"),
                                QStringLiteral("0"),  QStringLiteral("0"),  QStringLiteral("0"),
                                QStringLiteral("0"),  QStringLiteral("新臺幣"), QStringLiteral("100"),
                                QStringLiteral("0")};
    QString category;  // Cmbb, "" for the empty entry
    QString title;     // TxtName
    QString shelf;     // TxtArks
};

// One staged row: the 25 texts of the list (column 0 the 編號).
using StagedRow = std::array<QString, 25>;

// The purchase price the row stages: the leading number of the rate / 100
// times the leading number of the price, to a whole number, halves to the
// even one; no upper limit.
QString purchasePrice(const QString &rate, const QString &listPrice);

// The row staged for a library record, numbered number; a record without a
// date gets January 1 of the year before today's ("2016/1/1").
StagedRow stage(const LibraryRecord &record, const Attributes &a, int number, const QDate &today);

struct Totals {
    qint64 created = 0, repeats = 0, failed = 0;
    QStringList failures;  // code and reason of each book that could not be stored
};
// One row handled: its log line so far and whether the transfer goes on.
using Progress = std::function<bool(const QString &logText)>;

// The transfer of every staged row, top to bottom: the log line of each row
// ("i.檢查<國際書碼:code>...o (建立) title/volume集" or "x (重複)"). Each
// book is a posting of its own; run as a job (db/BackgroundJob), the transfer
// stops between books once a stop is asked (a book whose posting the stop cut
// short counts as not reached): the books before it stay, and the totals
// count only the rows handled.
Totals transfer(const QList<StagedRow> &rows, bool stockIn, const Progress &progress, BackgroundJob *job = nullptr);
QString summary(const Totals &t);

}  // namespace LibraryStaging
