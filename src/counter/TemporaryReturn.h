#pragma once
// The temporary return (F5, 臨時退書): a book is taken back on the day it was
// rented and what was paid for it is given back by member class: points to a
// points member (and a free book back when the line was one), the book to a
// monthly member's allowance, the spending total of a zero-rent member goes
// down. A refund below the full rent is logged in 租書折扣 with 書況 "1". It
// charges no overdue fee and writes no visit log; it reads the rental tables
// themselves, not this station's return snapshot.
//
// Each line is one transaction that closes the rental row by its row id and
// only while it is still open, so a line another station took back first is
// neither restocked nor refunded again. A rent rebate the line earned and that
// was not credited yet is cancelled with it: the rental it rewarded is gone.

#include "core/Money.h"
#include "counter/RentalLine.h"
#include "counter/ReturnNotice.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace TemporaryReturn {

// One open rental line; table names the rental table it is in.
using Line = RentalLine;

// The open lines of a code, the history's first (a line open in both tables
// is listed once, as the history's); nullopt with the error when unreadable.
std::optional<QList<Line>> openLinesOfCode(const QString &code, QString *error = nullptr);
// The same for every open line of a card.
std::optional<QList<Line>> openLinesOfCard(const QString &card, QString *error = nullptr);

// The refusals before anything is taken back.
QString notLentMessage(const QString &code);
QString tooLateMessage(const QString &code, const QDate &rentedOn);
// Only a line rented today (or dated later) may be taken back.
bool takesBack(const Line &line, const QDate &today);

// The refund: full (100) for a line without a discount, at 100, or not a
// take-out (an in-shop line); otherwise the line's rate. In full the refund
// is the rent to the hundredth (7.5 gives back 7.5); at a rate it is the rent
// at that rate cut down to a whole 元 or point (15 at 90 is 13).
qint64 refundRate(const Line &line);
Money refund(Money rent, qint64 rate);

// The class table that gets the refund back: the panel's member class decides.
inline const QString kPointsClass = QStringLiteral("點數");
inline const QString kMonthlyClass = QStringLiteral("包月");
inline const QString kZeroRentClass = QStringLiteral("零租");
inline const QString kFreeBookNote = QStringLiteral("免費優惠書類,0元");

// LineChanged: still out, but with another copy, card or rent than read
// (swapped at the desk meanwhile); nothing changed.
enum Reason { NoReason, ClosedElsewhere, LineChanged };
struct TakenBack {
    // Done (count 1), refused (ClosedElsewhere: another station took it back
    // first; nothing changed) or failed (nothing changed).
    PostingResult result;
    Money refund;      // given back: cash (or points) the member paid for the line
    Money owedBack;    // taken off the debt: what the checkout moved there (轉欠), still owed
    Money depositBack; // put back into a deposit payer's deposit: what it paid
    qint64 books = 0;  // the line's 數量
};
QString closedElsewhereMessage(const QString &code);
// Takes one line back: 已退 with the day and time, the rebate not yet
// credited cancelled, the discount log, the reservations of the book told a
// copy is back (數量 1), the copy back in stock, the class refund for the
// member of memberClass ("內閱" none). The part of the rent the checkout
// moved to the debt (轉欠) comes off the debt with a 租欠異動記錄 row, and what a
// deposit payer's deposit paid goes back into it with a 零租扣押金記錄 row,
// neither out of the drawer. One transaction.
TakenBack takeBack(const Line &line, const QString &memberClass, const QString &staff, const QDateTime &now);

// The ticked codes of the notice, answered 〔是〕: every open line of the card
// with a ticked code, rented today; a ticked line of an earlier day stays out
// and is named in `earlier`. lines: the lines looked at, each as it stands
// afterwards (the taken ones 已退), for the grid.
struct Batch {
    qint64 books = 0;    // the sum of 數量 of the lines taken back
    Money refunds;
    Money owedBack, depositBack;  // given back to the debt and to the deposit, not out of the drawer
    QList<Line> lines;
    QList<Line> earlier;
    QStringList closedElsewhere;
    QStringList changed;  // codes whose line holds another copy, card or rent now
    QString error;       // the first failure; nothing after it was tried
};
Batch takeBackTicked(const QString &card, const QString &memberClass, const QStringList &codes,
                     const QString &staff, const QDateTime &now);
// One message naming the ticked lines of earlier days, or empty for none.
QString earlierDayMessage(const QList<Line> &earlier);

// The notice's rows of the card's open lines, the scanned code marked.
QList<ReturnNotice::Row> noticeRows(const QList<Line> &lines, const QString &scannedCode);

// The counter grid of this mode: headers and one row per line.
QStringList gridHeaders();
QList<QVariantList> gridRows(const QList<Line> &lines);
inline constexpr int kHiddenGridColumns[] = {10, 11};  // 店內書碼, 數量 (grid columns, after the row number)

}  // namespace TemporaryReturn
