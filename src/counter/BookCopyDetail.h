#pragma once
// One copy's detail in the book search window: who has it now and who had it
// before (list lines), every rental line of it with four totals and whether
// it is out, the reservations waiting for it, and its catalogue record as the
// 23 boxes show it. Each part reads on its own; nothing is written.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

namespace BookCopyDetail {

// List1: the heading line and four lines per current renter ("已租" lines of
// both rental tables); one "〔未出租〕" line when there is none.
QStringList currentRenters(const QString &code, const QString &title, const QString &volume);
// List2: the same for "已還" lines, each renter followed by an empty line.
QStringList pastRenters(const QString &code, const QString &title, const QString &volume);

struct History {
    bool ok = true;
    QStringList headings;        // 租書日期 ... 限還書箱 (17 columns)
    QList<QVariantList> rows;    // newest 租書日期 first, then newest 還書日期
    // 租次, 租金, 扣金, 回饋金: the rent, charge and rebate totals are rounded
    // to a whole number after each line is added, a half to the even neighbour.
    qint64 rentals = 0, rent = 0, deducted = 0, rebate = 0;
    bool out = false;            // a line without 還書日期: "書已出租"
    QStringList totalsCaptions() const;  // Labsum(0) to Labsum(3)
    QString statusCaption() const;       // Labsum(4)
};
History history(const QString &code);

// Adds a cell's leading number to a running whole total, rounding half to even.
qint64 addRounded(qint64 total, const QString &cell);

struct Reservations {
    bool ok = true;
    QStringList headings;
    QList<QVariantList> rows;
};
Reservations reservations(const QString &code);

// The catalogue record, box by box (Txt(0) to Txt(22)); red: 年禁 or 完篇 is 1.
struct Record {
    std::array<QString, 23> boxes;
    bool ageBarred = false, complete = false;
};
std::optional<Record> record(const QString &code);

}  // namespace BookCopyDetail
