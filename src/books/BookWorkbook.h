#pragma once
// The book workbook: the 28 店內書籍 columns in their fixed order, one book a
// row of the worksheet Sheet1 under a heading row of the column names. The
// import tests the headings of columns 1 to 26 first and then adds each row
// whose 國際書碼 the catalogue lacks; an existing book is never changed.

#include <QString>
#include <QStringList>
#include <functional>

class BackgroundJob;

namespace BookWorkbook {

// The 28 columns, 建檔日期 first, 系列代碼 last.
const QStringList &columns();

struct Heading {
    QStringList names;     // the headings read (at most 27), for the list
    qint64 rows = 0;       // data rows
    int width = 0;         // columns
    bool matches = false;  // columns 1 to 26 carry the expected names
    QStringList differences;  // "第n欄應為〔x〕,實為〔y〕"
    QString error;         // the workbook or its Sheet1 could not be read
};
Heading test(const QString &path);
// The refusal of a workbook whose headings differ, naming them.
QString changedMessage(const QString &path, const Heading &h);

struct Imported {
    qint64 rows = 0, imported = 0, repeats = 0, withoutCode = 0, failed = 0;
    QString failures;
    bool stopped = false;  // a job's stop came before the last row
};
// False with the reason when the workbook cannot be read, its headings
// differ or a cell does not hold what its column takes (every such cell
// listed by row and column); nothing is written then. A row the database
// refuses is named in failures and not counted as imported. `every` runs
// after every 50 rows. Run as a job, it hears how many of the rows are done
// and a stop is taken between rows: each book is added whole (its own
// posting), the rows before the stop stay added, those after it are not
// read, and out says it stopped.
bool import(const QString &path, Imported *out, QString *error, const std::function<void(const Imported &)> &every = {},
            BackgroundJob *job = nullptr);
QString importedMessage(const Imported &i);
// The refusal listing the wrong cells ("第n筆資料(第m欄):" and why).
QString wrongCellsMessage(const QStringList &cells);

}  // namespace BookWorkbook
