#pragma once
// The stock-in and return records of a day, a month or a period (the engine
// of Frm_bk_in_out): per-day totals or the single records, of 進書, of 退書
// or of both side by side, as the lines the list shows and order.html holds.
// Read only; both tables are read by their 日期 index.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace StockRecords {

enum class Kind { StockIn, Return, Both };
enum class Span { Day, Month, Period };

struct Range {
    QDate first;
    QDate last;
};
// The days a choice covers: one day; the whole month of the day picked;
// from the first to the last day (a first day after the last covers none).
Range range(Span span, const QDate &day, const QDate &month, const QDate &from, const QDate &to);

enum class Colour { Normal, Blue, Red };

struct Line {
    QStringList cells;       // the line number first, then the columns
    QList<Colour> colours;   // one per cell
};

struct Listing {
    QStringList headers;
    QList<int> widths;       // twips
    QList<Line> lines;
    QString message;         // shown after the list was built (one kind, nothing found)
    QString error;           // a query that failed: nothing is listed
};

// The per-day totals (書數 and 總計 per 日期) or the records themselves.
Listing dailyTotals(Kind kind, const Range &range);
Listing details(Kind kind, const Range &range);

// The report's title: "04-24-2017　進書記錄" and the like, by the kind chosen now.
QString reportTitle(const QDate &today, Kind kind);

inline const QString kNoRecords = QStringLiteral("所選擇要查尋統計的項目,在〔資料庫尚無記錄〕");
inline const QString kEmptyReport = QStringLiteral("無資料在表格,系統無法製作報表");

}  // namespace StockRecords
