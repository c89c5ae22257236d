#pragma once
// The price lists of the points, monthly and discount-card packages, the
// reading packages, the per-time charges and the promotions, as their editors
// list and address them: each table in its list order, ties broken by the row
// id, so a row is changed or deleted by its row id. Free of widgets.

#include "db/RowIdTable.h"

#include <QString>

namespace PriceLists {

const RowIdTable &pointPackages();  // 點數設定 by 元
const RowIdTable &monthlyPackages();  // 包月設定 by 元
const RowIdTable &discountCards();  // 折數設定 by 元
const RowIdTable &hourPackages();  // 包時收費設定 by 時
const RowIdTable &timeCharges();  // 計時收費設定 by 分
const RowIdTable &promotions();  // 折扣設定 by 項目

// A box reads as a number when its whole text, blanks around it aside, is an
// optional sign, digits and an optional fraction ("12", "-1", "2.5", ".5").
bool isNumber(const QString &text);
// A number from 0 to 100, both included (a rent percentage); false for a
// text that is no number.
bool isRate(const QString &text);

// The refusal of a rent percentage outside 0..100.
QString rateRangeMessage();

// The kinds of the per-time charges, in the order of their options.
QStringList timeChargeKinds();  // 計時, 包廂, 計點
// The items of the promotions, in the order of their options, and the unit
// of each one's threshold.
QStringList promotionItems();  // 包時, 計時, 包廂
bool promotionInHours(const QString &item);  // 包時: hours; any other: minutes

}  // namespace PriceLists
