#pragma once
// The booth and food accounts (Frm_chs_transorder) without a screen: the
// closed booth bills of a day or a period, of all staff or one, as a list of
// one row per day and staff member with the money of each booth in its own
// column, a row total and a totals row; the text report chs_txtfile.txt
// (every bill with its lines, the goods sold with their current stock, the
// totals of booths and goods; UTF-8, CR LF); and the page chs_htmlfile.html
// (the list, then the text report), both in the shop folder.
//
// Booth columns are the booths on the board (序號 below ServerSettings.BoothCount) by
// 號碼, one per booth: two booths sharing a number keep their own columns.

#include "core/Money.h"
#include "db/PostingResult.h"
#include "io/HtmlReport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace BoothAccounts {

inline const QString kTextFile = QStringLiteral("chs_txtfile.txt");
inline const QString kPageFile = QStringLiteral("chs_htmlfile.html");
inline const QString kReportKind = QStringLiteral("01.日.班報表");

struct Filter {
    bool byStaff = true;  // 指定人員
    QString staff;
    bool period = false;  // 期間, else 單日
    QDate day, from, to;
    int boothCount = 0;
};
QString noStaffMessage();
// The booth and food total of the filter's bills, as the text report's
// 合計 counts it (each bill's whole 金額, food and goods included).
std::optional<Money> billTotal(const Filter &filter, QString *error = nullptr);  // "條件:指定人員,無人員名單;無法統計!"
// "〔全部員工 日期：2017-04-25〕　消費記錄" and its forms.
QString heading(const Filter &filter);

struct Booth {
    qint64 serial = 0;
    QString number;  // 號碼, the column's title
};
// The booths on the board, by 號碼 (then 序號).
QList<Booth> booths(int boothCount, PostingResult *result = nullptr);

struct Row {
    qint64 number = 0;       // 編號; the totals row's is the row count + 1
    QString staff, date;     // empty on the totals row
    qint64 total = 0;        // 合計
    QList<qint64> amounts;   // by booth column
    QList<bool> marked;      // a cell holding a group's money (dark red)
};
struct Result {
    PostingResult result;
    QStringList columns;     // 編號, 員工, 日期, 合計, then the booths' 號碼
    QList<Row> rows;         // the day and staff rows, then the totals row (when there are rows)
    QStringList text;        // the text report's lines
    QString heading;
    // The list as the page writes it, the totals row included.
    QList<QStringList> cells() const;
};
// The list and the text report; refused for 指定人員 with no name.
Result run(const Filter &filter);

HtmlReport page(const Result &result);
QString textFilePath();
QString pagePath();
// Writes both files (after a refusal both are emptied).
bool writeFiles(const Result &result, QString *error);

}  // namespace BoothAccounts
