#pragma once
// The direct and book-box returns of the counter: this station's return
// staging table (a snapshot of every open rental line, refilled when a return
// mode is entered), who holds a scanned book, the overdue fee of a line and
// the return of one line with its posting. The window
// (Frm_user_bk_returns.cpp) asks the operator and moves the answers into the
// member panel; nothing here opens a window.
//
// The staging table is a snapshot: another station may return or rent a line
// after it was filled. So a line is returned by the row id of the rental row
// the snapshot was taken from, and only while that row is still open; the
// posting runs in the same transaction, so a line is charged and restocked
// once, whichever station gets there first.

#include "core/Money.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace BookReturn {

inline const QString kWalkInCard = QStringLiteral("NOVIPCARD");
inline const QString kWalkInClass = QStringLiteral("內閱");
// Holders beyond this many are neither listed nor chosen.
inline constexpr int kMaxHolders = 10;

// The scan modes that return a book.
enum Mode { DirectReturn = 2, BoxReturn = 3 };

// ---- the staging table ------------------------------------------------------------

// Empties this station's staging table and copies every open line of both
// rental tables into it. A line that sits open in both tables (a copy the
// history move left behind) is copied once. A failure is reported: a scan
// must never read an empty snapshot as "not lent out".
PostingResult fillStaging();

// ---- who holds the book -----------------------------------------------------------

struct Holder {
    QString card;
    QString memberClass;
};
// The cards (with their class) holding the code open in the snapshot, at most
// kMaxHolders; nullopt (with the error) when the snapshot could not be read.
std::optional<QList<Holder>> holders(const QString &code, QString *error = nullptr);
QString notLentMessage(const QString &code);
inline const QString kHolderChoiceTitle = QStringLiteral("同本書籍被1人以上借閱");
QString holderChoicePrompt(const QString &code, const QList<Holder> &list);
// The holder an answer of the choice names (0-based), nullopt for an empty
// answer, one not naming a listed line, or a cancel.
std::optional<int> chosenHolder(const QString &answer, int count);
QString memberNotFoundMessage(const QString &card);

// The 調逾金 button: why the fee of this return cannot be adjusted (fee box,
// the rental page's caption, the card box), or empty when it can.
QString feeAdjustRefusal(const QString &feeText, const QString &pageCaption, const QString &card);
inline const QString kFeeAdjustTitle = QStringLiteral("提示");

// ---- the overdue fee ---------------------------------------------------------------

struct Fee {
    Money amount;    // in the unit of the line's rate: 元, or points for a points member
    QString remark;  // the line's 備註: the cap's note, or empty
};
// The fee of a line due on due (限還日期 for a direct return, 限還書箱 for a
// book-box return) at rate per day, counting stops after stop days (0: never).
// Nothing on the due day or before; a negative rate still charges.
Fee overdueFee(Money rate, qint64 stop, const QDate &due, const QDate &today, const QString &card);
QString capRemark(qint64 stop);

// ---- the open lines of a member -----------------------------------------------------

// One open line of the snapshot.
struct StagedLine {
    qint64 rid = 0;          // the staging row
    QString sourceTable;     // 外租內閱 or 外租內閱歷史
    qint64 sourceRid = 0;    // the rental row the snapshot was taken from
    QString card, memberClass, code, category, title;
    Money volume;
    QDate due, boxDue;
    Money rate;              // 逾期金
    qint64 stop = 0;         // 逾期停止
    qint64 age = 0;          // 新書
};
// The card's open lines of the code in the snapshot, oldest copy first;
// nullopt (with the error) when it could not be read.
std::optional<QList<StagedLine>> openLines(const QString &card, const QString &code, QString *error = nullptr);
// All the card's open lines, by due date, title and volume (the notice's list).
std::optional<QList<StagedLine>> openLinesOfCard(const QString &card, QString *error = nullptr);

// ---- the return of one line -----------------------------------------------------------

enum Reason { NoReason, ClosedElsewhere };

struct Returned {
    // Done: returned and posted (count 1). Refused (ClosedElsewhere): the
    // rental row was no longer open, nothing was charged or restocked, the
    // snapshot row now shows the row as it is. Failed: nothing changed.
    PostingResult result;
    Fee fee;
};
QString closedElsewhereMessage(const QString &code);

// Returns one line: the rental row (and its open copy in the other rental
// table, if any) gets the fee, "已還" and the return stamps; then the
// reservations of the book are told a copy is back, the copy goes back into
// stock and a fee is booked against the member (debt, or points for a points
// member; the walk-in reader never); the snapshot row is marked last. One
// transaction. memberClass is the member's class now (the panel's): "點數"
// takes the fee from the points, any other class owes it as debt.
Returned returnLine(const StagedLine &line, const QString &memberClass, Mode mode, const QDateTime &now);

// The ticked books of the unreturned-books notice: every open line of each
// code for the card (two copies of one ticked code: both), up to the first
// empty code. count is the lines returned; fees their sum.
struct TickedOutcome {
    qint64 count = 0;
    Money fees;
    QStringList closedElsewhere;  // codes a line of which another station returned first
    QString error;                // the first failure; the lines after it were not tried
};
TickedOutcome returnTicked(const QString &card, const QString &memberClass, const QStringList &codes, Mode mode,
                           const QDateTime &now);

// The card's lines of the snapshot for the return grid: the open lines
// first, then the returned ones, latest return first.
Recordset returnGrid(const QString &card);

}  // namespace BookReturn
