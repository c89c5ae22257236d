#pragma once
// 書庫校正: brings the titles, volumes, authors, publishers, series, prices
// and creation dates of the shop's books into line with this shop's copy of
// the shared book library, by each book's standard code. A book is written
// by its row id, only in the columns that differ from its record (a book
// in line is left as it is and counted corrected); the walk commits every
// kBatch books.

#include <QString>
#include <functional>

namespace CatalogueCorrection {

// The code a book is looked up by: trimmed, every "/" removed; empty when
// that is not a standard code (fewer than 12 characters, or not a number as
// a whole: hyphens and a closing X make it none).
QString standardCode(const QString &stored);

struct Counts {
    qint64 corrected = 0, standard = 0, notStandard = 0, walked = 0;
    qint64 failed = 0;  // books whose change could not be stored
    QString failure;    // the first reason
};

inline constexpr int kBatch = 500;

// Walks 店內書籍 (all books, or those of one category, by 國際書碼) and
// corrects each book whose standard code the copy holds; with the category
// given, 類別 is taken from the library too. A library record without a
// date keeps the book's own 建檔日期; an empty volume or price keeps the
// book's. After every kBatch books `shown` gets the counts so far.
Counts correct(const QString &category, bool byCategory, const std::function<void(const Counts &)> &shown = {});

// How many books the walk covers.
qint64 booksInScope(const QString &category, bool byCategory);
qint64 libraryRecords();

}  // namespace CatalogueCorrection
