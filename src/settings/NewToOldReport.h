#pragma once
// The report of catalogue books that turn old within a date range under the
// book-age days of the fee rules 租書設定: BK_ANEWOVER.TXT for new books
// (turning day 建檔日期 + 新舊 days), BK_BNEWOVER.TXT for next-new books
// (建檔日期 + 次新N2 days, for rules whose next-new period 次新N1..次新N2 is
// set). One heading per distinct category and day count of the rules, then
// its books by 建檔日期. Free of widgets; Frm_bk_setcoday writes the files.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace NewToOldReport {

enum class Kind { New, NextNew };

QString fileName(Kind kind);

// A rule group: a category (全部: every category) and the days after 建檔日期
// on which its books turn old.
struct Group {
    QString category;
    qint64 days = 0;
};
// The groups that take part, sorted by category and days: the new-to-old days
// above 0, or next-new periods whose 次新N1 and 次新N2 are both above 0.
QList<Group> groups(Kind kind, bool *ok, QString *error);

// Dates as the report writes them ("2017/3/2").
QString shortDate(const QDate &day);
// The text after a book line for its 書況 (" 書況:正常" ...).
QString statusText(const QVariant &condition);

// The whole report: the two title lines and the empty line, each group's
// heading and book lines, the closing line. Both ends of the range included.
bool lines(Kind kind, const QDate &from, const QDate &to, QStringList *out, QString *error);

// Writes the report into the shop folder (replacing an earlier one).
bool write(Kind kind, const QDate &from, const QDate &to, QString *path, QString *error);

}  // namespace NewToOldReport
