#pragma once
// The booth checkout (Frm_chs_close) without a screen: the booth's running
// session with its member, the bill priced as at the opening (time lines,
// the open food order, the total line), the change, the closing posting and
// the receipt's lines. The window shows what load() put here and forwards
// its buttons; nothing is read back from its boxes.
//
// 結帳 is one transaction: the booth row is freed first, only while it
// still holds the session the bill was made for, with the people and the
// deadline it was priced on (so of two stations closing one booth one bill
// lands and the other is refused, and a person or hours added at another
// station since the opening are never left off the bill), then the bill is
// numbered per booth and day, its header and lines are written, the stock of
// the ordered items goes down by their quantity (also below 0), and the
// order moves to 點餐記錄. A failure anywhere leaves everything as it was.

#include "booths/BoothBill.h"
#include "db/PostingResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class BoothCheckout {
public:
    // Reads the booth and prices its bill as at `now`; a failure is
    // reported, an empty booth gives an empty bill.
    PostingResult load(qint64 serial, const QDateTime &now);

    // 會員卡號, 姓名, 類別/性別, 消費方式, 人數, 開始, 截止, 結束, 消費時間, 垮天.
    std::array<QString, 10> Txt;
    // The bill list: the time lines, the food lines, the total line "合計"
    // (none when there is no other line).
    QList<BoothBill::Line> lines;
    qint64 due = 0;  // 應收

    // 找零 of the bill as priced now for the 實收 typed: it follows 應收
    // whenever the bill is priced again; 實收 below 應收 reads "不足 " and
    // what is missing (結帳 is refused until 實收 covers 應收).
    QString change(const QString &paid) const;

    // A food line's 消費項: 條碼 + "#" + 品名 + " $" + 單價 + " x " + 數量.
    static QString foodItem(const QString &code, const QString &name, const QString &price, qint64 quantity);

    enum Refusal { EmptyBill = 1, NotInUse, OrderChanged, PaidNotANumber, BillOutOfRange, SessionChanged, Shortfall };
    static QString emptyBillMessage();
    static QString notInUseMessage();
    static QString orderChangedMessage();
    // A time line below 0 (a tariff that should never have been saved) or a
    // total past the shop's money range: the bill is shown but never posted.
    static QString negativeTimeMessage();
    static QString totalOutOfRangeMessage();
    // A price the bill needs left null in its tariff row (an old row).
    static QString unsetPriceMessage(const QString &table, const QString &row, const QString &column);
    // What 實收 may hold: nothing, or an amount from 0 to the shop's range;
    // else the refusal naming the box.
    static QString paidRefusal(const QString &paid);
    // 實收 typed below 應收: "實收不足:應收 …,實收 …,尚差 …,無法結帳!".
    static QString shortfallMessage(qint64 due, qint64 paid);

    // 結帳 by the staff member, at `now` (the bill's 日期 and 編號 are of
    // this moment). On success `number` holds the bill's 編號.
    PostingResult close(const QString &staff, const QString &paid, const QDateTime &now, qint64 *number = nullptr);

    // The receipt of the bill as shown: the head with the serial, the
    // panel's caption, every line, 應收, and 實收 with 找零 when 實收 is above 應收.
    static QStringList receiptLines(qint64 serial, const QDateTime &now, const QString &caption,
                                    const QList<BoothBill::Line> &lines, qint64 due, const QString &paid);
    // The next receipt serial drawn (or, when it cannot be drawn, the one
    // the station holds) and the lines; a refused 實收 draws nothing.
    struct Receipt {
        PostingResult result;
        QStringList lines;
    };
    Receipt receipt(const QString &caption, const QString &paid, const QDateTime &now) const;

private:
    struct FoodRow {
        qint64 rowId = -1;
        QString code;
        qint64 quantity = 0;
    };
    qint64 m_serial = -1;
    bool m_inUse = false;
    QString m_start;  // 開始 as stored: the session the bill was made for
    qint64 m_people = 0;  // 人數 and 包時 as stored: what the bill was priced on
    QString m_deadline;
    QList<FoodRow> m_food;
    QString m_billRefusal;  // why the bill as priced cannot be posted
};
