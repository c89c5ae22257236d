#pragma once
// The detailed shift report (交班帳目統計-詳細報表) without a screen: a filter
// (one staff member or all staff; a day, a month or a period) in; the report's
// sections and the 36 amount boxes of the shift accounts window out. The page
// order-b.html and its text twin ALL_orderFile.txt (UTF-8, CR LF) are written
// from the result, or (runIntoFiles) as the rows are read, none of them kept.
//
// Every section is an entry of a table (SectionDef) run by one engine: the
// query variants (staff x day/month/period, bounds included), the head, the
// rows, the totals, the boxes set from the section's sums (0 when it has no
// rows) and when the six sums are cleared. The first half's sections are
// firstHalf(), the second half's secondHalf(); the page and the text file
// list them in that order.

#include "core/Money.h"
#include "io/HtmlReport.h"
#include "reports/Takings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

class BackgroundJob;
class ForwardRows;

namespace ShiftReport {

inline const QString kPageFile = QStringLiteral("order-b.html");
inline const QString kTextFile = QStringLiteral("ALL_orderFile.txt");
inline constexpr int kBoxCount = 36;

enum class Range { Day, Month, Period };

struct Filter {
    bool byStaff = true;  // one staff member (員工方式統計) or all staff
    QString staff;        // the chosen name; also needed for all staff (the window's check)
    Range range = Range::Day;
    QDate day;            // day statistics
    QDate month;          // any day of the month of month statistics
    QDate from, to;       // period statistics, both included
    bool withStockIn = false;  // 加入進書金額: list the stock-in of the range
    bool withReturns = false;  // 加入退書金額: list the returns to suppliers
};

// The date texts of a run ("yyyy-MM-dd"), all worked out whichever range is chosen.
struct Period {
    QString dayDate, fromDate, toDate, monthFirst, monthLast;
    int monthDays = 0;
};
Period periodOf(const Filter &filter);
// The range line of the head: "name/2024-02-01～2024-02-29", or the dates alone for all staff.
QString rangeText(const Filter &filter, const Period &period);

using Sums = std::array<Money, 6>;       // SecSum1..SecSum6
using Boxes = std::array<Money, kBoxCount>;  // Txt(0)..Txt(35)

class ColumnCache;

// One row of a section's query, read by column name; a section's names are
// found among its columns once, not at every row.
class ReportRow {
public:
    explicit ReportRow(ColumnCache &columns) : m_columns(columns) {}
    bool isNull(const QString &column) const;
    // The value as the report writes it: a text as it is, a number without
    // grouping, a date as stored, null as nothing.
    QString text(const QString &column) const;
    // A money column (hundredths) and its text.
    Money money(const QString &column) const;
    QString moneyText(const QString &column) const;
    // A whole-number column (counts, whole 元) as an amount.
    Money whole(const QString &column) const;
    QVariant value(const QString &column) const;

private:
    ColumnCache &m_columns;
};

struct RowOut {
    QStringList lines;  // the text file's line (two in some sections)
    QStringList cells;  // the page's cells after the row number
};

enum class DateKind { Date, DateTime };

// The condition of a query over the filter's staff (when by staff and the
// table has a staff column) and range, its parameters appended. A date-time
// column is read by its day: the whole of the last day is in.
QString rangeCondition(const Filter &filter, const Period &period, const QString &dateColumn, DateKind dateKind,
                       const QString &staffColumn, QVariantList &params);

// An order key of a text column that both backends put in one order: a null
// as the empty text, first, then by the characters' code points, whatever the
// server database's own collation ("%C" in a section's query, which becomes
// the backend's code-point collation when the section runs).
QString textKey(const QString &column);

struct SectionDef {
    QString title;         // the text file's title, without the two ■
    QString caption;       // the page's caption; empty: the title
    QStringList headings;  // the page's header cells, 編號 first
    // The query; each "%W" becomes the range's condition (and the staff's),
    // with its parameters, so a union names it once per table.
    QString sql;
    QString dateColumn = QStringLiteral("日期");
    DateKind dateKind = DateKind::Date;  // a date-time column is read by its day
    QString staffColumn = QStringLiteral("員工");  // empty: all staff whatever the switch
    bool clearBefore = false;  // the six sums set to 0 before the section
    bool clearAfter = true;    // ... and after its boxes are set
    // number: the row's number in the section, from 1.
    std::function<void(const ReportRow &, int number, Sums &, RowOut &)> row;
    std::function<QStringList(const Sums &)> totalLines;  // between the two "　" lines
    std::function<QString(const Sums &)> totalsCell;
    int totalsSpan = 0;
    std::function<void(const Sums &, Boxes &)> setBoxes;
    // A step without a listing (the deposit total): run in place of the query.
    std::function<bool(Sums &, QString *error)> compute;
    // A section the filter may leave out (stock-in, supplier returns): when it
    // answers false nothing is queried and the boxes below show empty, so no
    // earlier run's figure stands for this range.
    std::function<bool(const Filter &)> runsFor;
    QList<int> blankWhenLeftOut;

    // One totals text: the page's cell, and the text file's line after a "　".
    void sameTotals(const std::function<QString(const Sums &)> &total, int span);
};

struct SectionOut {
    QString title, caption;
    QStringList headings;
    QList<QStringList> rows;  // the page's cells, the row number first
    QStringList lines;        // the text file's row lines
    QStringList totalLines;
    QString totalsCell;
    int totalsSpan = 0;
};

struct Result {
    Filter filter;
    Period period;
    QString printedAt;     // "MM-dd-yyyy HH:mm:ss"
    QString operatorName;  // who ran it
    QList<SectionOut> sections;  // those with rows, in order
    Boxes boxes{};
    std::array<bool, kBoxCount> blank{};  // boxes of a section left out: shown empty, not "0"
    QStringList errors;    // queries that could not be read
    // The booth and food bills closed by the same staff on the same days,
    // shown beside 營收金額 and never in it (the booth accounts report
    // them); nullopt when they could not be read.
    std::optional<Money> booths;
    // Run as a job: the sections walked so far, and whether it left at a stop
    // (then nothing of it is shown or written).
    int walked = 0;
    bool stopped = false;
};
// The booth line beside 營收金額: "包廂帳目(另計)" and its amount.
inline const QString kBoothCaption = QStringLiteral("包廂帳目(另計)");
std::optional<Money> boothTotal(const Filter &filter, QString *error = nullptr);
// Its text: the amount, or nothing when it could not be read.
QString boothText(const Result &result);
// A box's text: its amount, or nothing when its section was left out.
QString boxText(const Result &result, int box);

// 營收金額, the revenue of the range: the shop's takings (reports/Takings)
// over the amount boxes as the sections left them. Deposits count as taken
// less handed back less the rents paid from them (租書押金 − 退還押金 −
// 租扣押金); 總計押金, every deposit all members hold, stays out of it.
Money revenueTotal(const Boxes &box);
// The takings term a box holds, if any.
std::optional<Takings::Term> takingsTerm(int box);
Takings::Amounts takingsOf(const Boxes &box);
// How the revenue total counts a box: added, subtracted or not at all.
enum class RevenueTerm { None, Added, Subtracted };
RevenueTerm revenueTerm(int box);

// The first half: section 1, the purchase sections 2-4, rentals 5, overdue 6,
// temporary returns 7, repayments 8, merchandise 9, timed reading 10, the
// deposit total, deposits 11 and 12.
const QList<SectionDef> &firstHalf();
// The second half: rental discounts 1, renewals 2, deposit deductions 3,
// stock-in 4 and supplier returns 5 (when asked for), book conditions 6,
// points 7 and monthly 8 changes, expenses 9, plans 10, arrears changes 11,
// spend discounts 12 and pre-orders 13.
const QList<SectionDef> &secondHalf();

// Where a run's sections go as their rows are read, none of them held by
// the engine: a section with rows begins (its title, caption and headings),
// gives its rows in order, numbered from 1, and ends with its totals.
class Output {
public:
    virtual ~Output() = default;
    virtual void begin(const SectionOut &head) = 0;
    virtual void row(int number, const RowOut &row) = 0;
    virtual void end(const SectionOut &totals) = 0;
};

// Runs the sections of the table on the filter (sums start at 0) into
// output, or without one into result.sections. As a job: the sections
// counted, a stop looked at before each and every few hundred rows.
void runSections(const QList<SectionDef> &table, Result &result, BackgroundJob *job = nullptr,
                 Output *output = nullptr);
// The whole report: both halves, then the revenue total into box 12.
Result run(const Filter &filter, const QString &operatorName, BackgroundJob *job = nullptr);

// The whole report written into the shop folder as its rows are read: a
// year's rows are never all held. The result is run()'s without its
// sections; written and error as writeFiles(). Both files are put in place
// only at the end of a run that was not stopped (job->finishing()): a stop
// leaves the files of the last run as they were, with nothing beside them.
// firstPage, when given, hears the text file's first lines (up to
// kFirstPageLines, fewer when the whole text is shorter) as soon as they are
// written, on the run's thread, once.
inline constexpr int kFirstPageLines = 200;
struct FileRun {
    Result result;
    bool written = false;
    QString error;
};
FileRun runIntoFiles(const Filter &filter, const QString &operatorName, BackgroundJob *job = nullptr,
                     const std::function<void(const QStringList &lines)> &firstPage = {});

// The file twins of a result.
QStringList textLines(const Result &result);
HtmlReport page(const Result &result);
// Writes both files into the shop folder. When one cannot be written the
// error says which, and neither is left from an earlier run.
bool writeFiles(const Result &result, QString *error);
QString textFilePath();
QString pagePath();
// The text file as the window shows it; nothing when it is missing.
std::optional<QString> readTextFile(QString *error = nullptr);

// The staff box's entries: 員工權限.姓名 in order, a null name as "".
std::optional<QStringList> staffNames(QString *error = nullptr);
// The staff box's entries for a login: the names, and the logged-in name
// first when it is not among them (a built-in login has no 員工權限 row, yet
// its records carry its name).
QStringList staffEntries(const QStringList &names, const QString &loggedIn);

// Whether a timed reading was paid in points: its payment mode when recorded
// (1 points, else money), on older rows the remark holding "VIP".
bool timedPaidInPoints(const QVariant &paymentMode, const QVariant &remark);
// Whether a renewal's rent went to the member's debt (續租記錄.轉欠 not 0);
// rows from before the mark, null or 0, were paid at the time.
bool renewalToDebt(const QVariant &mark);
// A temporary return's refund and rate: the rent at the rate of a take-out
// line (折數, 100 when null), in whole 元 with the fraction dropped.
struct Refund {
    Money amount;
    qint64 rate = 100;
};
Refund temporaryReturnRefund(Money rent, const QVariant &rate, const QString &action);

}  // namespace ShiftReport
