#pragma once
// Two tools of the book catalogue: the stock of chosen categories set again
// from the books rented out (Frm_books_chk), and the volumes a title lacks
// (Frm_books_volchk).

#include "books/BookCondition.h"
#include "core/Money.h"
#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace StockCheck {

// The categories of the word list 類別, in order; error set when it could not be read.
QStringList categories(QString *error = nullptr);

inline const QString kNoneTicked = QStringLiteral("必須勾選要比對的類別書籍(商品類請勿勾選)");
inline const QString kNoRentals = QStringLiteral("並無出租量,系統無法比對!!");
inline const QString kDone = QStringLiteral("系統已完成｛調整庫存量｝");
inline const QString kTitle = QStringLiteral("庫存量比對");

// What a run would touch: the books of the ticked categories and their open rentals.
struct Plan {
    PostingResult result;  // refused: nothing ticked
    qint64 books = 0;
    qint64 rentals = 0;
};
Plan plan(const QStringList &ticked);
// The question naming the categories and the number of books.
QString question(const QStringList &ticked, qint64 books);

struct Run {
    PostingResult result;          // refused: nothing ticked, or no open rental (nothing written)
    BookCondition::TextGrid books;    // 國際書碼, 庫存 of every book, newest first, after the run
    BookCondition::TextGrid rentals;  // 國際書碼, 書名, 集數, 租況 of the open rentals counted
    QStringList progress;          // TxtMsg's lines
};
// One transaction: every book of the ticked categories gets 1 less its open
// rentals, never below 0 (a title with two copies both out is at 0, not -1).
Run run(const QStringList &ticked);

}  // namespace StockCheck

namespace VolumeCheck {

// The search columns of Opta(0) to Opta(3).
QStringList fields();

// The missing volumes of a title, as runs "3-4,7-8": the whole numbers from 1
// up to the largest held whole volume not above top that no record carries.
// Volumes above top, below 1 and fractional ones are ignored.
QString missingVolumes(const QList<Money> &heldAscending, qint64 top);
// 新集 taken to a whole number, a half to the even neighbour.
qint64 topOf(const QString &newestText);

struct Title {
    QString title;   // trimmed
    QString newest;  // 新集 as shown
    QString missing;
};
struct Result {
    QList<Title> titles;
    QString error;
};
// The titles whose field (0 書名, 1 國際書碼, 2 出版社, 3 作者) equals value, by title.
Result search(int field, const QString &value);

}  // namespace VolumeCheck
