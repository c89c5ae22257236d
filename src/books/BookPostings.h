#pragma once
// What the book editor writes and reads: the next in-shop code, finding a
// book, adding, changing and deleting it with its stock-in or return record,
// the two clean-ups and the transfers between shops. Each posting that writes
// several tables runs in one transaction and says why when it fails.

#include "books/BookFields.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"

#include <QDate>
#include <QString>
#include <optional>

namespace BookPostings {

// Which refusal a book posting came to (PostingResult::reason); each comes
// with the message the editor shows. A failure's message is the error alone.
enum Refusal {
    EmptyCode = 1,        // 國際書碼 empty after trimming
    Duplicate,            // 國際書碼 already carried by another book
    NotFound,             // the book to change or delete is not (or no longer) stored
    NothingSelected,      // a delete with no book selected
    StockNotNumber,       // a transfer's stock is no number
    StockNot01,           // nor 1 or 0
    StockDoesNotQualify,  // the stored stock does not meet the transfer (or no such book)
    ControlInCode,        // 國際書碼 holds a control character
    ChangedMeanwhile,     // the shelf count typed over one another station changed since it was shown
    TextRefused,          // a text box holds a control character or is past its column
};

// The next in-shop code of ShopSettings.BkCodePrefix and BkCodeLen digits: the
// greatest stored code of that prefix and length + 1, never a stored code.
QString nextBookCode();

// Opening the editor: rows whose 國際書碼 is null or blank go.
SqlResult purgeBlankIsbn();
// 刪書名空白: rows whose 書名 or 國際書碼 is blank (not null) go.
SqlResult purgeBlankTitles();
// The greatest 套書 as text ("" when no row has one).
bool maxSetNumber(QString *text, QString *error = nullptr);

// Finds by 國際書碼 (by 0), 店內書碼 (1) or 書名 (2), exactly as typed, in
// stored order: the first row is the one shown.
Recordset findBook(int by, const QString &text);
QString findBookQuery(int by);
// Rows of the book grid: 類別, 書名, 集數, 國際書碼.
Recordset listBooks();

// The stock-in record of the book in the boxes: the purchase price is
// computed into the boxes (Txt(18), Txt(19)) and every 進書 row of the code is
// replaced by one. Runs inside the caller's transaction.
SqlResult writeStockIn(BookBoxes &boxes);

// Appends one 進書 row for the book of the boxes as they stand (no price
// computed); the code's rows already there stay. Runs inside the caller's
// transaction.
SqlResult appendStockIn(const BookBoxes &boxes);

// Adds the book of the boxes as they stand unless 店內書籍 holds its code:
// the check and the insert are serialised per code (two stations adding one
// code add one row), and with stockIn one 進書 row is appended for the book
// added, in the same transaction. Success: added; refusal Duplicate: the
// code was there and nothing was written; failure: nothing was written.
PostingResult addBookIfAbsent(const BookBoxes &boxes, bool stockIn);

// Adds the book of the boxes, with its stock-in record when stockIn. With
// stockIn the purchase price is computed into the boxes first, so the book
// row and the stock-in row hold the price the editor then shows.
PostingResult insertBook(BookBoxes &boxes, bool stockIn);
// Changes the book selected (with none selected, the book of the typed code)
// to the boxes, with its stock-in record when stockIn. With loaded (the boxes
// as the book was shown) only the columns the operator changed are written,
// so another station's change to the others stays; without, every column.
// A 庫存 typed over the one loaded showed lands only while the book still
// holds that count (ChangedMeanwhile otherwise, nothing written).
// A new 國際書碼 that another book carries is refused.
PostingResult updateBook(const QString &selected, BookBoxes &boxes, bool stockIn,
                         const BookBoxes *loaded = nullptr);
// Deletes the book selected and leaves one 退書 row for it, carrying its stock
// and purchase price as the boxes show them.
PostingResult deleteBook(const QString &selected, const BookBoxes &boxes);

// ---- transfers between shops ----------------------------------------------

enum TransferAction { TransferOut = 0, TransferIn = 1, TransferBack = 2 };

struct TransferProposal {
    QString stock;
    QString note;
};
// The stock and note an action proposes, dated day (mm-dd-yyyy).
TransferProposal transferProposal(int action, const QDate &day);

// Sets 庫存 and 備註 of the book when its stored stock meets the action's
// condition (調出: > 0, 調入: < 1, 回庫: any).
PostingResult transferBook(int action, const QString &code, const QString &stock, const QString &note);

}  // namespace BookPostings
