#pragma once
// 條碼建書庫: new 店內書籍 rows from a column of bar codes in a workbook, each
// filled from this shop's copy of the shared book library and put into the
// one category the operator names for the batch. Codes the shop holds are
// counted and left alone; codes the copy lacks and codes of the wrong
// length are listed. Nothing but new 店內書籍 rows is written.

#include "books/BookFields.h"
#include "library/LibraryRecord.h"

#include <QString>
#include <functional>

class BackgroundJob;

namespace BarcodeImport {

struct Input {
    QString path;      // Txt(0)
    QString sheet;     // Txt(1)
    QString category;  // Txt(2)
    QString column;    // Txt(3): A, B, ... or counted from 1, as the sheet names it
};

// The first check the input fails, as the message to show; empty when none
// (a category past 255 characters and a column that is neither letters nor a
// whole number from 1 are refused too).
QString check(const Input &in);

struct Counts {
    qint64 rows = 0, created = 0, present = 0, lost = 0, invalid = 0, failed = 0;
    QString lostList;     // TxtLost, a line per code (CR LF)
    QString invalidList;  // TxtMsg
    QString failedList;   // books that could not be stored, with the reason
};

// A run over the sheet; `every` gets the counts after rows 1, 51, 101 ...
// False with the message naming the workbook, the sheet or the column when
// one cannot be read, or listing every number cell that holds no code (a
// fraction, a number past 13 digits) by its row and column; nothing is
// written then. A date cell reads as its text, an invalid code. A run does
// not stop once started; run as a job (db/BackgroundJob), the job hears how
// many of the sheet's rows were handled.
bool run(const Input &in, Counts *counts, QString *error, const std::function<void(const Counts &)> &every = {},
         BackgroundJob *job = nullptr);

// The new row of a code: the record's fields in the batch's category, one
// copy, no shelf or in-shop code, the defaults of a new book.
BookBoxes newBook(const LibraryRecord &r, const QString &category);

inline const QString kDone = QStringLiteral("已建檔完成!!");

}  // namespace BarcodeImport
