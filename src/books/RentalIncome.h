#pragma once
// What books have earned in rentals: per book the sum of 租金, of 扣金 and of
// 數量 over both rental tables, every 租況 and member class alike (money and
// points added as stored). The listed-books sweep runs one query per book and
// stops between books when its stop token asks; the creation-date analysis runs
// one grouped query over a range of 建檔日期. Read-only.

#include "core/Money.h"
#include "db/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stop_token>

namespace RentalIncome {

struct Row {
    QString code, title, volume;  // 國際書碼, 書名, 集數 (as its amount)
    Money rent, overdue;          // 總租金, 總逾期金
    qint64 rentals = 0;           // 總租次數
    // The list's sub-items 1 to 6.
    QStringList cells() const;
};

// One book by its code: title and volume as its rental lines carry them (the
// first group when they differ); no row when it was never rented.
struct BookTotals {
    QString error;
    std::optional<Row> row;
};
BookTotals ofBook(const QString &code);

// Every book created from first to second (both days included), title and
// volume from the catalogue, never-rented books with zeros; highest 總租金
// first, then by code.
struct RangeTotals {
    QString error;
    QList<Row> rows;
};
RangeTotals byCreationDates(const QDate &first, const QDate &second);

// The texts of the two analyses.
QString emptyListMessage();
QString sweepQuestion(int books);
QString sweepHeading(int books);
QString rangeTitle();
QString rangeQuestion(const QDate &first, const QDate &second);
QString rangeHeading(const QDate &first, const QDate &second);

// The listed-books sweep: for each code in order, started (the row's number
// from 1 and its code), then filled when the book has rentals, then between
// (the window lets waiting events through); a stop requested on the token by
// then ends the sweep. Answers how many books were done.
struct Sweep {
    std::function<void(int number, const QString &code)> started;
    std::function<void(int number, const Row &row)> filled;
    std::function<void()> between;
};
int sweep(const QStringList &codes, const Sweep &sink, std::stop_token stop = {});

// A book's rental lines of both tables, newest 日期 first: 日期, 租況, 卡號,
// 會員類別, 姓名, 性別 (from 客戶資料), 限還日期, 還書日期, 扣金, 租金.
Recordset history(const QString &code);

}  // namespace RentalIncome
