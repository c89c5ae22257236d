#pragma once
// The direct and book-box returns of the counter: this station's return
// staging table (the open rental lines of the codes and cards scanned since a
// return mode was entered), who holds a scanned book, the overdue fee of a line, the
// return of one line with its posting and its return rebate, and the lines of
// the return grid with their marks. The window
// (Frm_user_bk_returns.cpp) asks the operator and moves the answers into the
// member panel; nothing here opens a window.
//
// The staging table is a snapshot: another station may return a line after
// it was staged, and the desk may renew or swap it. So a line is returned by
// the row id of the rental row the snapshot was taken from, from that row as
// the return reads it, and only while it is still open; the posting runs in
// the same transaction, so a line is charged and restocked once, as it then
// stands, whichever station gets there first.

#include "core/WalkInCard.h"
#include "core/Money.h"
#include "counter/RentalLine.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace BookReturn {

inline const QString kWalkInClass = QStringLiteral("內閱");
// Holders beyond this many are neither listed nor chosen.
inline constexpr int kMaxHolders = 10;

// The scan modes that return a book.
enum Mode { DirectReturn = 2, BoxReturn = 3 };

// ---- the staging table ------------------------------------------------------------

// A return series starts with an empty staging table (resetStaging) at a
// time, since; each scan stages the lines of its code (stageCode) and, once
// the holder is known, the holder's (stageCard) that were open at since, by
// the rental tables' indexes: what a snapshot taken at since would hold, so a
// line another station returned meanwhile still answers "returned elsewhere",
// and entering a return mode costs nothing at any size of the shop. A row
// staged once stays as this station saw it (a return here marks it 已還, a
// line found closed by another station shows that) until its rental row is
// out with other values or out again: each staging of a code or card first
// brings such rows up to their rental rows, so a renewal, a swap or an undo
// of a return at any window or station answers as it now stands. A line that sits open in
// both rental tables (a copy the history move left behind) is staged once. A
// failure is reported: a scan must never read an unstaged line as "not lent
// out". The readers below stage what they read first, as open at since
// (count: the rows staged now; an invalid since: open now).
PostingResult resetStaging();
PostingResult stageCode(const QString &code, const QDateTime &since = {});
PostingResult stageCard(const QString &card, const QDateTime &since = {});
// The former mode entry, for callers not yet moved to resetStaging.
inline PostingResult fillStaging() { return resetStaging(); }

// ---- who holds the book -----------------------------------------------------------

struct Holder {
    QString card;
    QString memberClass;
};
// The cards (with their class) holding the code open, staged first, at most
// kMaxHolders; nullopt (with the error) when it could not be staged or read.
// With codeLines, the same read gives every open staged line of the code,
// for openLinesAmong to take a holder's from.
std::optional<QList<Holder>> holders(const QString &code, QString *error = nullptr, const QDateTime &since = {},
                                     QList<RentalLine> *codeLines = nullptr);
QString notLentMessage(const QString &code);

// A code rented moments ago (the scanner read the book just handed over
// again, or the clerk is in a return mode too early): its open lines rented
// within kJustRentedSecs before now, in both rental tables, with the holder's
// name. A return of such a code asks first (justRentedQuestion); nullopt with
// the error when unreadable.
inline constexpr int kJustRentedSecs = 60;
struct JustRented {
    QString card;
    QString name;
    QDateTime rentedAt;
};
std::optional<QList<JustRented>> justRented(const QString &code, const QDateTime &now, QString *error = nullptr);
QString justRentedQuestion(const QString &code, const QList<JustRented> &lines, const QDateTime &now);
inline const QString kHolderChoiceTitle = QStringLiteral("同本書籍被1人以上借閱");
QString holderChoicePrompt(const QString &code, const QList<Holder> &list);
// The holder an answer of the choice names (0-based), nullopt for an empty
// answer, one not naming a listed line, or a cancel.
std::optional<int> chosenHolder(const QString &answer, int count);
QString memberNotFoundMessage(const QString &card);

// The 調逾金 button's refusals (CounterReturns::feeAdjustRefusal) are shown under this title.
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

// A line returned from table (row rowId) may have an open copy in the other
// rental table, left by the move to the history; it is closed the same way.
SqlResult closeTwin(const QString &table, qint64 rowId, const QVariant &fee, const QString &day, const QString &stamp,
                    const QString &remark);

// ---- the open lines of a member -----------------------------------------------------

// One line of the staging table: rid is the staging row, sourceTable and
// sourceRid the rental row it was copied from.
using StagedLine = RentalLine;
// Whether a read stages its code or card first, or reads what this same
// scan has just staged (the holders of the code, the card's notice): a
// scan's lines cannot have changed in between, and staging again is one
// more statement on the counter's every return.
enum class Staging { Stage, StagedThisScan };
// The card's open lines of the code, staged first, oldest copy first;
// nullopt (with the error) when it could not be read.
std::optional<QList<StagedLine>> openLines(const QString &card, const QString &code, QString *error = nullptr,
                                          const QDateTime &since = {}, Staging staging = Staging::Stage);
// The card's lines among a code's open lines that holders read in the same
// scan, as openLines of that code gives them: nothing changes a scan's
// lines of its code in between.
QList<StagedLine> openLinesAmong(const QList<StagedLine> &codeLines, const QString &card);
// All the card's open lines, staged first, by due date, title and volume (the notice's list).
std::optional<QList<StagedLine>> openLinesOfCard(const QString &card, QString *error = nullptr,
                                                const QDateTime &since = {});

// ---- return rebates -----------------------------------------------------------------

// What one return rule pays for a line, and the day it may be credited.
struct Rebate {
    Money amount;
    QDate effective;
};
// The return rules (回饋優惠, 條件 1) that pay for a line a points or
// zero-rent member brings back at now, in row-id order. The first active rule
// of the line's category that fits the line's age decides the kind (all
// books; new books only, for a new line; old books only, for an old one); each
// rule of that kind whose days kept (rental day to today, both counted from
// 0) lie within n1..n2 pays 點數金 or 零租金 times its 倍數 when the book is
// back before its 時間, else once. Nothing for an overdue line (by 限還日期,
// in the book-box mode too) or another class. nullopt (with the error) when
// the rules could not be read.
std::optional<QList<Rebate>> returnRebates(const StagedLine &line, const QString &memberClass, const QDateTime &now,
                                           QString *error = nullptr);
inline const QString kReturnRebateRemark = QStringLiteral("【還書回饋】");
// The activity log line of one applied rule; pending is the rent rebate the
// line still waits for (zero: none), paid together with it from total's day.
QString rebateLogLine(const QString &card, const QString &code, const Rebate &rebate, const Rebate &pending = {},
                      const Rebate &total = {});

// ---- the return of one line -----------------------------------------------------------

// MemberGone: the return would book a fee against a member whose row is no
// longer there (deleted meanwhile); nothing was written.
// LineChanged: the line holds another copy or card now than when it was
// read (swapped at the desk meanwhile); nothing was written, the staged copy
// shows it as it stands.
enum Reason { NoReason, ClosedElsewhere, MemberGone, LineChanged };

struct Returned {
    // Done: returned and posted (count 1). Refused (ClosedElsewhere): the
    // rental row was no longer open, nothing was charged or restocked, the
    // snapshot row now shows the row as it is. Failed: nothing changed.
    PostingResult result;
    Fee fee;
    Money rebate;      // the line's 回饋金 after the return, when a return rule paid
    QStringList log;   // activity log lines of the rebate, for after the commit
};
QString closedElsewhereMessage(const QString &code);
QString lineChangedMessage(const QString &code);

// Returns one line: the rental row (and its open copy in the other rental
// table, if any) gets the fee, "已還" and the return stamps; then the
// reservations of the book are told a copy is back, the copy goes back into
// stock and a fee is booked against the member (debt, or points for a points
// member; the walk-in reader never); a return rebate (returnRebates: the last
// applied rule stands) goes onto a line of 外租內閱; the snapshot row is
// marked last. One transaction. The fee, the rebate and the copy restocked
// are worked out from the line as the rental row holds it when it is marked:
// a line renewed or re-dated since it was read is returned as it now stands. memberClass is the member's class now (the
// panel's): "點數" takes the fee from the points, any other class owes it as
// debt.
//
// A rent rebate the line still waits for is kept: the line then carries both,
// credited from the later of their two days. One credited already stays
// credited and the line carries the return rebate alone.
//
// A line closed for a copy its holder lost (Lost) is settled the same way,
// fee and stock, but earns no return rebate and tells no reservation that a
// copy is back. A line not staged (rid 0) marks no snapshot row.
enum class Back { Returned, Lost };
Returned returnLine(const StagedLine &line, const QString &memberClass, Mode mode, const QDateTime &now,
                    Back back = Back::Returned);

// The ticked books of the unreturned-books notice: every open line of each
// code for the card (two copies of one ticked code: both), up to the first
// empty code. count is the lines returned; fees their sum.
struct TickedOutcome {
    qint64 count = 0;
    Money fees;
    QStringList closedElsewhere;  // codes a line of which another station returned first
    QStringList changed;          // codes whose line holds another copy now (swapped meanwhile)
    QString error;                // the first failure; the lines after it were not tried
    QStringList log;              // the returned lines' rebate log lines
};
TickedOutcome returnTicked(const QString &card, const QString &memberClass, const QStringList &codes, Mode mode,
                           const QDateTime &now, Staging staging = Staging::Stage);

// ---- the return grid ----------------------------------------------------------------

// One line of the card's return grid: the cells from 計本 on, as shown, and
// what the window colours.
struct GridLine {
    bool open = false;     // not yet returned: 計本 light green
    bool overdue = false;  // open and due before today: 限還日期 red with white text
    bool charged = false;  // a fee was charged: 扣金 red on yellow
    QVariantList cells;
};
struct ReturnGrid {
    QList<GridLine> lines;
    QString error;  // the snapshot could not be read; no lines
};
// The card's lines of the staging table, staged first: the open lines first, then the returned
// ones, latest return first. 計本 numbers the open and the returned lines
// apart, each from 1; the title takes ★ (new or next-new), ■ (a fee) and ㊣
// (a rebate).
ReturnGrid returnGrid(const QString &card, const QDate &today, const QDateTime &since = {},
                      Staging staging = Staging::Stage);
QStringList returnGridHeaders();
QString markedTitle(const QString &title, qint64 age, Money fee, Money rebate);
// Data columns of the grid (column 1 is 計本).
inline constexpr int kGridCountColumn = 1;
inline constexpr int kGridFeeColumn = 6;
inline constexpr int kGridDueColumn = 7;
inline constexpr int kGridFirstHiddenColumn = 13;  // 新書 and 回饋金 steer the marks only

}  // namespace BookReturn
