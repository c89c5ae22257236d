#pragma once
// Repairs of the whole catalogue 店內書籍 from the book window's tools: the
// removal of repeated 國際書碼 and the three creation-date tools. Each answers
// with a PostingResult whose count is the books it changed or removed.

#include "db/PostingResult.h"

#include <QDate>
#include <QString>

namespace CatalogueRepairs {

// The duplicate removal's question (title "刪除重覆書碼").
QString duplicateQuestion();
// Every 國際書碼 held by several rows keeps one row, whole, and loses the
// others (count: rows removed), in one transaction: the copy out on rental
// (a renter's 卡號 on it) when there is one, else the row entered first.
PostingResult removeDuplicateCodes();

// 統一店內全部書籍日期: every 建檔日期 that differs from day becomes day;
// rows without one stay without.
PostingResult setAllCreationDates(const QDate &day);
// 單本書籍日期: every row of the code gets day.
PostingResult setCreationDate(const QString &code, const QDate &day);
// 日期統一格式化: every 建檔日期 stored with a time of day (or in another
// date form) becomes its day "yyyy-MM-dd". A text that reads as no date is
// left as it is and counted in the result's reason.
PostingResult normaliseCreationDates();

}  // namespace CatalogueRepairs
