#pragma once
// A member's balance set by hand, each change logged: points (點數會員.點數 ->
// 點數異動記錄), the monthly allowance (包月會員 書數 and 期限 -> 包月異動記錄),
// rebate money (客戶資料.回饋金 -> 回饋金異動記錄) and arrears (客戶資料.租欠金額
// -> 租欠異動記錄). The windows Frm_user_vipedit, Frm_user_monedit,
// Frm_vipfeededit and Frm_vipcoedit show what load and history read and post
// through save.
//
// The operator types the new value beside the one shown at load. It is
// stored only while the balance (and the monthly term) still holds what the
// window showed, in one transaction with the log row; a change another
// station posted meanwhile (a repayment, a checkout's rent, a renewal) is
// never overwritten: the save is refused naming the member and the window
// reads the balance again. A typed value is a number of the balance's kind, read
// whole ("1,000" and "12x" are refused, never read as 1 or 12): money columns
// take hundredths, the book count whole numbers only; only a points balance
// may go below 0, as the counter lets it.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace AccountChanges {

enum class Kind { Points, Month, Rebate, Arrears };

// The member's balance as stored.
struct Balance {
    Money amount;     // points, rebate money or arrears
    qint64 books = 0; // monthly: books left
    QDate term;       // monthly: the term end (invalid when none)
};

struct Loaded {
    PostingResult result;          // failed: the member could not be read
    std::optional<Balance> found;  // none: the card has no row of the kind's table
};
Loaded load(Kind kind, const QString &card);

// The member's log rows, newest first, as the history grid shows them: the
// columns under their headers, amounts as text, 日期 with its time; 備註 is
// the last column.
struct History {
    PostingResult result;
    QStringList headers;
    QList<QVariantList> rows;
};
History history(Kind kind, const QString &card);

// The typed new value, or the refusal naming the field.
struct Typed {
    std::optional<Money> amount;  // money kinds
    qint64 books = 0;             // monthly
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
Typed readTyped(Kind kind, const QString &text);

// The refusal of a typed value for each kind (the window's words).
QString typedRefusal(Kind kind);

struct Change {
    QString card;
    QString staff;
    QString remark;
    Balance shown;   // what the window showed at load
    QString typed;   // the new value box
    QDate term;      // monthly: the new term end
};

enum Refusal { NotANumber = 1, MemberGone, ChangedMeanwhile, OutOfRange };

struct Saved {
    PostingResult result;
    Balance before, after;  // as stored, around this change
};
// Checks the typed value, then, the member's row held, sets the balance to it
// while it still holds what was shown, and adds the log row, in one
// transaction. A balance changed meanwhile (ChangedMeanwhile) or a member
// whose row is gone is refused and nothing is written; a failed statement
// writes nothing.
Saved save(Kind kind, const Change &change);
// A money balance (not the monthly one) moved by delta, logged with the
// remark, in one transaction: the overdue-fee cut's "直接調整" goes through here.
// Lowered only while the stored balance still holds what it is lowered by
// (ChangedMeanwhile otherwise: nothing written).
Saved shift(Kind kind, const QString &card, Money delta, const QString &staff, const QString &remark);

// ---- the arrears window's returned rentals -------------------------------------------

struct ReturnedLine {
    QString table;   // 外租內閱 or 外租內閱歷史
    qint64 rowId = -1;
    QString category;  // 書籍類別
    QString title;     // 書名 + " 第" + 集數 + "集"
    QString overdue;   // whole days late, or "--"
    bool late = false;
    QString rentDay, dueDay, returnDay;
};
struct Returned {
    PostingResult result;
    QList<ReturnedLine> lines;
};
// The card's lines of both rental tables returned (已還) from one day to
// another, both included, by rental day and then title.
Returned returnedLines(const QString &card, const QDate &from, const QDate &to);
// Its query on one rental table (card, first day, last day bound), by the
// table's (卡號, 租況, ...) index.
QString returnedLinesQuery(const QString &table);
// Days late: 還書日期 after 限還日期, else "--" (also when either is missing).
QString overdueDays(const QDate &due, const QDate &returned);
// The remark lines of the ticked lines, numbered from 1, each ended by CR LF.
QString remarkLines(const QList<ReturnedLine> &ticked);

}  // namespace AccountChanges
