#pragma once
// One book's rental record at the counter, and the set it belongs to: every
// rental line of the book in both rental tables with its totals, and the
// volumes of its set split into those a member has rented before and those
// not yet. Read-only.

#include "core/Money.h"
#include "db/Recordset.h"

#include <QList>
#include <QString>
#include <optional>

namespace BookHistory {

// "書名/第N集" of the book, nothing when the catalogue has no such code.
std::optional<QString> label(const QString &code);

struct Totals {
    qint64 rentals = 0;   // 總租次: the sum of 數量, so a line of 2 counts twice
    Money rent;           // 總租金
    Money deducted;       // 總扣金
};
// Over both rental tables, every 租況 alike; zeros when there is no line.
Totals totals(const QString &code);

// The history grid: 卡號 to 備註 of every line of both tables, by 租況, then
// newest 日期 and 租書時間 first.
Recordset lines(const QString &code);
// The grid columns (1 on) that carry a mark.
inline constexpr int kStatusColumn = 6, kDeductColumn = 8, kRebateColumn = 11, kDiscountColumn = 12;

}  // namespace BookHistory

namespace SetBooks {

struct Volume {
    QString volume;       // 集數 as a whole number
    QString marker;       // "店" in the shop, "借" all copies out
    QString code;         // 國際書碼
    // The list row: "   3集-店" + 20 blanks + "/" + the code.
    QString rowText() const;
};

struct SetView {
    bool found = false;   // the scanned code is in the catalogue
    qint64 setNo = 0;     // 套書
    QString key;          // the title key the volumes were chosen by (套書 0)
    QList<Volume> rented, notRented;
    QString lastVolume = QStringLiteral("0");  // 最新集數: 集數 of the last volume listed
};

// The title a set of volumes shares: "(" becomes a blank and ")" goes, the
// text up to its first blank is kept, trimmed, without apostrophes.
QString titleKey(const QString &title);

// The volumes of the book's set for one card, by volume. A set number above 0
// chooses by 套書, 0 by the title key; an empty key (a title that begins with
// a blank or "(") or a negative set number lists the book alone rather than
// the whole catalogue.
SetView read(const QString &card, const QString &code);

// The code of a list row: the trimmed text after its first "/", empty when none.
QString codeOfRow(const QString &rowText);

}  // namespace SetBooks
