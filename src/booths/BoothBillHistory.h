#pragma once
// One booth's past bills (Frm_chs_translog) without a screen: the bills of a
// day, of a period, or of one customer field (the bill's own card, or the
// name, phone, mobile or ID number of the card's member), newest first, with
// their count and total; and the lines of the bill pointed at. Every query is
// limited to the one booth.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace BoothBillHistory {

// The fields of "指定", in the drop-down's order.
const QStringList &fields();  // 卡號, 姓名, 電話, 手機, 身份證

struct Search {
    enum Kind { Day, Period, Given } kind = Day;
    QDate day, from, to;
    int field = 0;  // an index of fields()
    QString value;  // compared exactly as typed
};
QString noValueMessage();  // "指定查詢,必須輸入值!"

struct Bill {
    QString staff, date;  // 員工, 日期 ("yyyy-MM-dd")
    qint64 number = 0;    // 編號
    qint64 amount = 0;    // 金額
    QString start, deadline, end;
    qint64 people = 0;
    QString card, name, mode, note;  // 姓名 of the card's member; 方式 as 計時/包時/過夜
};
// The grid's headers after the row number.
const QStringList &headers();
QStringList cells(const Bill &bill);

struct Found {
    PostingResult result;
    QList<Bill> bills;
    qint64 total = 0;
};
// Refused (nothing searched) for "指定" with an empty or blank value.
Found search(qint64 serial, const Search &search);
// "合計 消費筆數：" + count + "筆,金額：" + total + "元".
QString totalText(qint64 count, qint64 total);

struct Line {
    QString date, item;
    qint64 amount = 0;
};
// The bill's lines in 水號 order.
QList<Line> lines(qint64 serial, const QString &date, qint64 number, PostingResult *result = nullptr);

}  // namespace BoothBillHistory
