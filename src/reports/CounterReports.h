#pragma once
// The counter's report page (綜合報表) without its screen: the 61 numbered
// reports, each described once (name, colour of its name, usage help, the
// box it reads and whether it is required, its title and its query); the
// step before a run (clean and test the box, build title and query), the run
// itself (rows as the grid shows them, numbered, with the running totals of
// reports 17, 47 and 48), the favourites in 常用報表 shared by every station,
// and the card look-up of the page. The window moves values in and out of
// its boxes and shows what these answer.

#include "db/PagedListModel.h"
#include "db/PostingResult.h"

class BackgroundJob;

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace CounterReports {

inline constexpr int kReportCount = 61;

enum class NameColour { ListColour, Red, Black };

// The usage help groups; each names the boxes its reports read.
enum class Help {
    Period, PeriodMember, PeriodBook, PeriodOptionalMember, PeriodOptionalGoods, Member, Book, TitleMember,
    DateA, Category, PeriodCategory, Money, None
};

// The box a report reads, and how.
// Unchecked: used as typed, an empty box matching only an empty card.
enum class Box { None, RequiredMember, RequiredBook, OptionalMember, OptionalBook, UncheckedMember };

// What the page holds at the moment of a run.
struct Filters {
    QDate dateA, dateB;
    QDate today;
    QString book;         // TxtSa
    QString member;       // TxtSb
    QString category;     // Cmbbk
    QString memberSplit;  // Cmbvipalias
};

// A report's query: the statement, its bound values, and the tables whose
// declared column types tell how a result column is shown (amounts kept in
// hundredths are shown as the amount).
// A report listing the rental lines of a period or of the whole shop is
// read a page at a time: its columns over the two tables' union, an order
// that puts every line in one place (the table and the row id last), and
// the statement that counts its lines per value of the order's leading
// column (the pages seek by it), in list order.
struct Paging {
    QStringList columns;
    QString from;
    QString order;
    QString seekColumn;
    bool seekDescending = false;
    QString countSql;
};

struct Query {
    QString sql;
    QVariantList params;
    QStringList tables;
    QStringList amountColumns;  // computed columns that are amounts (a sum of one)
    Paging paging = {};         // listed a page at a time when paging.from is set; params serve both
    bool paged() const { return !paging.from.isEmpty(); }
};

// Both rental tables, history first, each branch `SELECT branch FROM <from>
// WHERE where [GROUP BY group]`, under `SELECT outer FROM (...) tmp joins` with
// the outer grouping, condition on the groups and order. The branch's values
// are bound twice, once per table.
struct Union {
    QString from = QStringLiteral("%1");  // %1: the rental table
    QString branch, where, group;
    QString joins;  // joined to tmp, the branches' union
    QString outer, outerGroup, having, order;
    QVariantList params, outerParams;
    QStringList amounts;
};
Query rentalBranches(const Union &u);

struct Definition {
    int number = 0;
    QString name;
    NameColour colour = NameColour::ListColour;
    Help help = Help::None;
    Box box = Box::None;
    // Both empty: the report is not in this build yet.
    std::function<QString(const Filters &)> title;
    std::function<Query(const Filters &)> query;
    // 41 and 53: the takings of each day or month (MoneyReport), no query of their own.
    bool money = false;
    bool available() const { return bool(query) || money; }
};

// All 61, in list order; nullptr outside 1 to 61.
const QList<Definition> &all();
const Definition *find(int number);

// The panel caption of a report: "41.期間所有加減項金額報表".
QString caption(int number);
// The usage help: the caption + " -- 使用方法", then the lines of its group.
QStringList helpLines(int number);
QStringList helpGroupLines(Help group);
// A date as titles show it.
QString shortDate(const QDate &day);

inline const QString kCardRefusal = QStringLiteral("未輸入會員卡號,系統無法統計.");
inline const QString kBookRefusal = QStringLiteral("未輸入國際書碼或書名,系統無法統計.");
inline const QString kNoReportChosen = QStringLiteral("尚未點選欲統計的項目,系統無法執行.");

// The report step. A required box is cleaned first (every apostrophe
// removed) and written back into filters, whether or not it is refused.
// Refused: the message to show; the run ends with the grid and title as they were.
struct Step {
    PostingResult result;
    QString title;
    Query query;
};
Step prepare(int number, Filters &filters);

// A run's rows as the grid shows them: the query's column names and, per
// row, the texts of its columns (an amount as the amount, null empty), with
// the running totals written in. The rows are read forward; with kept set,
// only the first kept rows are turned into texts and held, the others only
// counted (count is every row; the running totals of those held are those
// of the whole run). Failed: the error, and no rows. Run as a job, the rows
// are counted as they are read and a stop leaves with the job's refusal and
// no rows.
struct Rows {
    PostingResult result;
    QStringList headers;
    QList<QStringList> rows;
    qint64 count = 0;
    // Rows of the run that were counted but not held.
    bool cut() const { return count > rows.size(); }
};
// The rows the report page holds of a run; a longer run shows these with its
// count, and its page (檢視報表) reads the whole run again.
inline constexpr qint64 kShownRows = 5000;
Rows run(int number, const Query &query, BackgroundJob *job = nullptr, qint64 kept = -1);
// Any query's rows the same way, without a report's running totals.
Rows rows(const Query &query, BackgroundJob *job = nullptr, qint64 kept = -1);

// A paged report's listing (Query::paged), counted: the lines per value of
// its leading order column, their sum the row count, and each page's rows
// turned into texts as run() turns them. Run as a job, a stop leaves with
// the job's refusal. Failed: the error, and no listing.
struct Pages {
    PostingResult result;
    QStringList headers;
    PagedListModel::Listing listing;
    qint64 count = 0;
};
Pages pages(const Query &query, BackgroundJob *job = nullptr);

// The running totals of reports 17, 47 and 48 written into rows (cells by
// grid column: data column k is index k - 1), from 0 at every call.
void applyRunningTotals(int number, QList<QStringList> &rows);

// The status lines of a run.
QString startLine(const QString &title);
QString doneLine(const QString &title);
// A run the operator stopped: nothing of it is shown or written.
QString stoppedLine(const QString &title);
QString countLine(qint64 rows);
// Under the count of a run longer than the rows shown.
QString shownLine(qint64 shown);

// ---- the report page (檢視報表) -------------------------------------------------

inline const QString kPageFile = QStringLiteral("SumALL.html");
// The grid as a page: the title between ◎ marks, then every cell of the
// grid (row 0 the header row, column 0 the row numbers), escaped.
QString pageHtml(const QString &title, const QList<QStringList> &grid);
// Writes SumALL.html (or the file named) into the shop folder and opens it in the browser; a
// page that could not be written is reported and nothing is opened.
PostingResult exportPage(const QString &title, const QList<QStringList> &grid,
                         const QString &fileName = kPageFile);
// The writing alone (a job's part; the page is opened by the caller). A job
// stopped before the page is whole writes nothing and keeps an earlier page.
struct SavedPage {
    PostingResult result;
    QString path;
};
SavedPage savePage(const QString &title, const QList<QStringList> &grid, const QString &fileName = kPageFile,
                   BackgroundJob *job = nullptr);
// A run's rows as the grid holds them: row 0 the headers after an empty
// cell, then each row after its number.
QList<QStringList> gridOf(const Rows &rows);
// Every row of a report run (run()) written as its page; a run that failed
// writes nothing and answers its failure.
SavedPage saveReport(const QString &title, int number, const Query &query, const QString &fileName = kPageFile,
                     BackgroundJob *job = nullptr);

// ---- favourites (常用報表) -----------------------------------------------------

// A favourite's text: number, one blank, name ("41 期間所有加減項金額報表").
QString favouriteText(int number);
// The favourites as the server returns them. Failed: the error, no rows.
struct Favourites {
    PostingResult result;
    QStringList texts;
};
Favourites favourites();
PostingResult addFavourite(int number);
// Removes every row whose text equals this one.
PostingResult removeFavourite(const QString &text);
// The report a favourite stands for: the number its text begins with up to
// the first blank; 0 when that is no report of the list.
int favouriteReport(const QString &text);

// ---- the card look-up (取得卡號) -------------------------------------------------

inline const QString kBadKeyField = QStringLiteral("不正確的〔查尋項目〕,系統無法正確找尋客戶資料!!");
// The card of the first member whose key field (its text: 姓名, 卡號, 電話,
// 手機, 生日, 身份證) equals typed with its apostrophes removed. Refused with
// the page's words for a key field that is none of the six or a value no
// member has (the value shown as typed); failed when the query failed.
struct CardLookup {
    PostingResult result;
    QString card;
};
CardLookup lookUpCard(const QString &keyField, const QString &typed);

}  // namespace CounterReports
