#pragma once
// One line of the rental tables 外租內閱 and 外租內閱歷史 (one layout, declared
// in CounterTables.cpp) and of this station's return staging table 刷書預表,
// which copies the columns a return needs and names the rental row it came
// from. One reader, from the current row of a recordset by column name (a
// column the query did not select keeps its default), and one writer, the
// values to bind for named columns, so the engines that read or write these
// rows keep no record type or "value as text" helper of their own.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <optional>

class Recordset;

struct RentalLine {
    QString table;           // the rental table the row is in, where the caller knows it
    qint64 rid = 0;          // the row's row id
    QString staff;           // 員工
    QDate rentedOn;          // 日期
    QTime rentedAt;          // 租書時間
    QString state;           // 租況
    Money fee;               // 扣金
    QString card;            // 卡號
    QString memberClass;     // 會員類別
    QString code;            // 國際書碼
    QString shopCode;        // 店內書碼
    QString title;           // 書名
    Money volume;            // 集數
    qint64 count = 1;        // 數量
    QString category;        // 書籍類別
    QString shelf;           // 排放櫃位
    QString action;          // 動作
    Money rent;              // 租金
    Money rate;              // 逾期金, per day
    Money damage;            // 損毀金
    QDate due;               // 限還日期
    QDate boxDue;            // 限還書箱
    qint64 renewals = 0;     // 續租
    qint64 suspensions = 0;  // 停租
    qint64 times = 0;        // 次數
    qint64 stop = 0;         // 逾期停止: overdue days counted at most (0: no cap)
    qint64 age = 0;          // 新書
    QString planNote;        // 方案備註
    QString coupon;          // 優惠碼
    Money rebate;            // 回饋金
    QDate rebateFrom;        // 生效日期
    QString rebateState;     // 回饋
    Money discount;          // 折扣金
    std::optional<qint64> discountPct;  // 折數; none when empty
    QString secondaryCard;   // 副卡號
    QDate returnedOn;        // 還書日期
    QDateTime returnedAt;    // 還書時間
    QString remark;          // 備註
    Money pointsLeft;        // 餘點
    // The staging table's: the rental row a staged line was copied from.
    QString sourceTable;     // 來源表
    qint64 sourceRid = 0;    // 來源列

    // The recordset's current row: every column it holds that a line has.
    static RentalLine read(const Recordset &rs);
    // The value to bind for a column (dates as stored texts, money as
    // hundredths); an invalid QVariant for a column a line does not have.
    QVariant value(const QString &column) const;
    QVariantList values(const QStringList &columns) const;
};
