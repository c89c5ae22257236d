#pragma once
// The book editor's look-up of a scanned code in the shared book library:
// the in-catalogue test, the library record, the boxes it fills and, with
// continuous saving on, the book added to 店內書籍 at once with one stock-in
// row. Window-free: the editor runs its clearing step, hands over its boxes
// as they then stand, and shows what comes back.

#include "books/BookFields.h"
#include "library/LibraryStore.h"

#include <QStringList>

namespace LibraryLookup {

enum class Source { Local, Server };

// The tick boxes and options of the frame the code was scanned in.
struct Options {
    bool continuous = false;    // ChkMBKa / ChkSBKa: save a found new book at once
    bool warnRepeat = false;    // ChkMBKb / ChkSBKb: report a code the catalogue holds
    bool keepShopCode = false;  // Chka(0) 不引店內書碼
    bool keepShelf = false;     // Chka(1) 不引排放櫃位
    bool recordDate = false;    // Optbk(1) 總庫日期 (else 本日)
    bool stockIn = true;        // Chktoinbks
};

enum class Outcome {
    Malformed,  // the code is no code; nothing looked up or written
    Repeat,     // in the catalogue, reported
    NotFound,   // the library has no record; the editor reset
    Unreadable, // the library could not be read (unreachable, cut, timed out): nothing known, nothing written
    Found,      // the editor filled (and the book saved when `added`)
};

struct Result {
    Outcome outcome = Outcome::Found;
    BookBoxes boxes;              // what the editor shows now
    QString warning;              // the warning window's line; empty when none
    bool warningModal = false;    // the local look-up's repeat waits for the window
    bool untickContinuous = false;
    QStringList notices;          // plain messages in order (malformed code, no category)
    QString dateNotice;           // the date message of a save (title "提示"), empty when none
    bool added = false;           // one 店內書籍 row (and its stock-in row) stored
    QString status;               // the status line's new text; empty leaves it
    QString failure;              // a save that failed: the reason, shown as an error
    QString unreadable;           // Unreadable: what to show, as an error; the editor keeps what it had
};

// A code the look-up takes: letters, digits and hyphens, at most 20.
bool wellFormed(const QString &code);

// One scan. cleared: the editor's boxes after its clearing step. The code is
// looked up as given (the server box upper-cases as it is typed).
Result scan(Source source, const QString &code, const Options &options, const BookBoxes &cleared,
            Library::Store &store);

// The new 店內書籍 row of an automatic save, as editor boxes: the record's
// fields over the editor's, stock 1, the purchase price from the record's price.
BookBoxes newBookRow(const LibraryRecord &record, const Options &options, const BookBoxes &cleared);
// The book as the record describes it: code, title, series, author,
// publisher, supplier code, volume and price into their boxes.
void describeBook(BookBoxes &b, const LibraryRecord &record);

}  // namespace LibraryLookup
