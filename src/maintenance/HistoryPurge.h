#pragma once
// 清除歷史租書記錄: the returned lines (租況 已還) of 外租內閱歷史 by the
// calendar year of 日期, and their deletion a year at a time. Lines in any
// other state are never listed or deleted.

#include "db/PostingResult.h"

#include <QList>
#include <QDate>
#include <QString>
#include <optional>

namespace HistoryPurge {

struct Year {
    QString year;        // "2023"; empty for the lines without a date
    bool undated = false;
    qint64 count = 0;
};
struct Listing {
    QList<Year> years;   // the undated group first, then the years ascending
    qint64 total = 0;
    QString error;       // the list could not be read
};
Listing listYears();

QString totalText(qint64 total);  // "合計歷史已還租書記錄共:N筆"
QString nothingTicked();
QString question(int ticked, qint64 records);
QString done();

// The registered days (交班統計) among the days of the years' returned lines
// whose rent the takings count (zero-rent and in-shop lines): deleting them
// would move those days' 營收金額, so the question names them. nullopt,
// with the error, when they could not be read.
std::optional<QList<QDate>> registeredDays(const QList<Year> &years, QString *error = nullptr);

// Deletes the returned lines of each year, in batches (each batch commits on
// its own so other stations' postings never wait long). count: the lines
// deleted; a failure names the year and says how many were deleted before.
PostingResult purge(const QList<Year> &years);

// Test seam: the batch size (rows per commit).
void setBatchSize(int rows);

}  // namespace HistoryPurge
