#pragma once
// The start-up guard against rental lines dated after today (a station whose
// clock ran ahead): the lines, their text file BKDAYOVER.TXT, and setting
// their rental date to today. "Today" is the database's own date, so a
// station whose clock runs behind the database neither lists nor re-dates
// the lines the other stations wrote today.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace FutureRentals {

// The database's date: PostgreSQL's current_date, on SQLite this PC's.
// Invalid, with the reason, when it cannot be read.
QDate databaseToday(QString *error = nullptr);

struct Line {
    qint64 rowId = -1;
    QStringList values;  // the nine columns of headers(), as text
};
struct List {
    QDate today;          // the database's date the list was read against
    QList<Line> lines;    // in the order the database returns them
    QString error;        // the query failed: no lines
};

// 日期 卡號 會員類別 國際書碼 書籍類別 書名 數量 限還日期 限還書箱
QStringList headers();
// The 外租內閱 lines dated after the database's today (外租內閱歷史 is not read).
List load();

inline constexpr const char *kFileName = "BKDAYOVER.TXT";
// The file's lines: the two comment lines, then one per line, values joined by ",".
QStringList fileLines(const List &list);
// Writes the file in the shop folder (UTF-8, CR LF) from the lines as they
// stand now and opens it in the text editor; the path written comes back
// in the message.
PostingResult exportFile(QString *path = nullptr);

// Sets 日期 to the list's today on the listed lines, by row id, in one
// transaction; a line meanwhile dated today or earlier is left alone.
PostingResult redate(const List &list);
// The confirmation after a re-dating.
QString redatedMessage(const QDate &today);

}  // namespace FutureRentals
