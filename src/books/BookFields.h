#pragma once
// The book editor's values as its boxes hold them, and the rules that turn box
// texts into what 店內書籍 and the stock-in and return records store.

#include "core/Money.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <array>

class Recordset;

namespace BookNumbers {

// The number a text begins with, blanks before it ignored; 0 when it begins
// with none: "12abc" 12, "2.5" 2.5, "-1" -1, "" 0.
double leading(const QString &text);
// The same as a whole number, exact halves to the even neighbour: what the
// count, amount and code columns store.
qint64 whole(const QString &text);
// The amount a text holds, for 集數 and 定價 (money columns): the whole text
// when it is one (Money::parse), else the number it begins with, else 0.
Money amount(const QString &text);
// True when the whole text, blanks around it aside, is one decimal number.
bool isNumber(const QString &text);
// 加1集: the leading number + 1 as text ("3" 4, "" 1, "2.5" 3.5, "12abc" 13).
QString plusOne(const QString &text);

// The purchase price of a list price at a rate in percent: price x rate / 100
// to the nearest whole number, exact halves to the even neighbour (130 at 75
// gives 98, 110 at 75 gives 82), computed exactly in integers. False when
// either text is not a number as a whole or the result does not fit.
bool purchaseAmount(const QString &listPrice, const QString &rate, qint64 *amount);

// The editor's price rule over box texts: a rate that is not a number becomes
// "100"; the cost takes the purchase price when there is one and keeps its
// text otherwise.
void calcBkCost(const QString &listPrice, QString &rate, QString &cost);

}  // namespace BookNumbers

// The editor's boxes Txt(0) to Txt(25) and its three check boxes.
struct BookBoxes {
    std::array<QString, 26> Txt;
    bool Chky = false;     // 年禁
    bool Chkend = false;   // 完篇
    bool ChkDisc = false;  // 折扣
    // The boxes hold texts as a workbook showed them (the import): only the
    // keys (國際書碼, 類別, 店內書碼, 書商代碼) are stored trimmed, every other
    // text with its spaces. The editor's boxes are stored trimmed.
    bool spacesAsShown = false;
    static bool isKeyBox(int i) { return i == 1 || i == 2 || i == 4 || i == 9; }

    QString trimmed(int i) const { return Txt[size_t(i)].trimmed(); }
    QString code() const { return trimmed(1); }

    // The 店內書籍 columns the add and the change write, with their values.
    QList<QPair<QString, QVariant>> bookColumns() const;
    // The same, only those whose value differs from the boxes as they were
    // loaded (with 異動 when any does): what a change writes, so a column
    // another station changed meanwhile keeps its value.
    QList<QPair<QString, QVariant>> changedBookColumns(const BookBoxes &loaded) const;
    // The stock-in (進書) or return (退書) row of the book as the boxes show it:
    // copies 庫存, price 進價金額, total copies x price, 備註 "無". False when
    // the total does not fit.
    bool stockRecord(QList<QPair<QString, QVariant>> *columns) const;

    // Fills every box and check box from a 店內書籍 row (the current one).
    void fill(const Recordset &row);
};

namespace BookColumns {
// The 店內書籍 column each box shows (Txt(0) 建檔日期 ... Txt(25) 異動).
const std::array<QString, 26> &forBox();
}
