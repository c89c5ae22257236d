#pragma once
// Corrections of a recorded purchase's amount: 購點記錄 (the points purchases
// of a month, Frm_user_vippitelog) and 購包記錄 (every monthly purchase,
// Frm_user_vipmonelog), listed newest first and corrected by row id, so a
// purchase added at another station meanwhile never shifts the correction
// onto another row. The amount is whole 元, 0 or more; the member's spending
// (客戶資料.消費金額), which the purchase raised by the amount, moves by the
// difference in the same transaction. Free of widgets.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace PurchaseLogs {

enum class Log { Points, Month };

// The list's columns after "編號" (header, width in twips).
QList<QPair<QString, int>> headers(Log log);
// Which of a row's cells the boxes Txt(0..) show: the box of each cell in turn.
QList<int> boxOfCell(Log log);
// The cell of the amount, and the cells drawn in red.
int amountCell(Log log);
QList<int> redCells(Log log);

struct Row {
    qint64 rowId = -1;
    QStringList cells;  // in the order of headers()
};
struct Listed {
    PostingResult result;
    QList<Row> rows;
};
// Points: the purchases whose 日期 lies in month's calendar month; Month:
// every purchase (month unused), the newest kMostListed of them. Newest 日期
// first, within a day the latest entered first.
Listed list(Log log, const QDate &month = {});
inline constexpr int kMostListed = 32767;

// The refusal of an amount that is no number or below 0, and of a fraction.
QString amountRefusal();
QString wholeRefusal();
QString goneMessage();

// The typed amount into the row of rowId, 消費金額 of its card moved by the
// difference and a trace row in 購買金額修正記錄 (staff, time, row, amount
// before and after), in one transaction; count holds the difference.
PostingResult correct(Log log, qint64 rowId, const QString &typedAmount);

}  // namespace PurchaseLogs
