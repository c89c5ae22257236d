#pragma once
// 書籍遺失回寫: the books listed in a workbook (sheet Sheet1, a heading row,
// then one 國際書碼 per row in the first column) get 書況 4 (遺失). The
// whole sheet is read first; the write-back is one transaction, so a failure
// leaves every book as it was.

#include "db/PostingResult.h"

#include <QString>

namespace LostBooks {

struct Outcome {
    PostingResult result;  // count: the books marked lost
    qint64 rowsRead = 0;   // the sheet's rows
    qint64 unmatched = 0;  // rows whose code matched no book (an empty code among them)
};

// The code as matched: quotes, backticks, semicolons and colons taken out.
QString codeOf(const QString &cell);

Outcome writeBack(const QString &workbookPath);

// "系統已成功回寫 〔N〕 筆書籍資料的書況(遺失)", with the unmatched rows named.
QString doneText(const Outcome &o);

// Test seam: called with the rows read so far, every 100 rows.
void setProgress(void (*progress)(qint64 rowsRead));

}  // namespace LostBooks
