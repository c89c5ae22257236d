#pragma once
// 暢銷統計 without its screen: the ranking of titles by rentals built from the
// filter panel, the 22 fixed statistics of the report list, report 22's
// period as typed, report 20's member list (the books a member rented on a
// day and still has) and the page RankALL.html. Every report reads both
// rental tables grouped in the database; the window moves the filters in
// and shows the rows.

#include "reports/CounterReports.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Rankings {

// ---- the ranking (Enter 查尋) ---------------------------------------------------

// The search items of 查尋項目, in list order.
const QStringList &searchItems();
inline constexpr int kCategoryItem = 3;  // 類別, picked at open
// The row limits, 取 TOP 10 to 取 TOP 1000.
const QList<int> &topChoices();
QString topCaption(int n);  // "取 TOP 10"
// 書籍類別: "全部", then the word list 類別 in its own order.
QStringList categories();

enum class Dates { Day, Period, AllTime };  // 單日, 期間, 不限時間

struct Filter {
    int item = kCategoryItem;       // Cmba's index; outside 0 to 5 nothing runs
    QString text;                   // Txt as typed
    bool finalVolumes = false;      // Chkbkend: only 完篇 = 1
    Dates dates = Dates::AllTime;
    QDate day, from, to;            // DTPa(0), DTPa(1), DTPa(2)
    int top = 10;                   // one of topChoices()
};

// The ranking's query; none when no item is picked, the search text is
// empty once its apostrophes are removed, or the row limit is not one of the
// list's.
std::optional<CounterReports::Query> rankingQuery(const Filter &filter);

// ---- the fixed statistics (指定統計) ----------------------------------------------

inline constexpr int kFixedCount = 22;
inline constexpr int kOpenBooksReport = 20;   // 每日租書未還書數, its rows open the member list
inline constexpr int kPeriodReport = 22;      // asks for a period

// The list's captions, "01.前10本暢銷書籍" to "22.各書類統計分析會員性別年齡".
const QStringList &fixedCaptions();

// Report 22's question and its answer as typed.
struct PeriodQuestion {
    QString prompt, title, defaultText;
};
PeriodQuestion periodQuestion(const QDate &today);
struct Period {
    bool given = false;   // false: stop (silently unless refusal holds a message)
    QString refusal;      // the message to show
    QDate from, to;
};
Period readPeriod(const std::optional<QString> &answer);

// A report's rows as the grid shows them (row numbers not included): report
// 20 with the weekday named, 19 and 22 with the ages worked out. Report 22
// needs the period; the current ROC year is the PC's for 19, the database
// server's for 22. Failed: the error and no rows.
CounterReports::Rows runFixed(int report, const Period &period = {}, BackgroundJob *job = nullptr);

// The weekday of report 20: 1 星期日 to 7 星期六.
QString weekdayName(int dayOfWeekFromSunday);
// A member's age in a ROC year from the stored birthday's year (RocDate::
// rocYear: a birthday without a real day still has its year digits); none
// when it gives no year.
std::optional<int> age(const QString &birthday, int rocYear);

// ---- report 20's member list (單一會員{已租未還}書籍列表) ---------------------------

struct OutBook {
    QString day, title, volume, rent, due, code;
    bool isNew = false;   // 新書 1 or 2
};
struct OutBooks {
    PostingResult result;
    QString memberLine;   // LabVip: "卡號：…　姓名：…"; empty when no line was found
    QList<OutBook> books;
};
// The lines of card still out (租況 已租) rented on the day; none for a card
// that is empty once its apostrophes are removed.
OutBooks outBooks(const QString &day, const QString &card);

// ---- the page (檢視報表) -----------------------------------------------------------

inline const QString kPageFile = QStringLiteral("RankALL.html");
inline const QString kPageTitle = QStringLiteral("各項統計排行榜報表");
// The grid (row 0 the header row, column 0 the row numbers) as RankALL.html,
// opened only when written.
PostingResult exportPage(const QList<QStringList> &grid);

}  // namespace Rankings
