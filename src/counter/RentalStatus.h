#pragma once
// What the post-rental status window (Frm_user_viptellme) asks and writes,
// free of widgets: the month's rest days and the move of a member's due dates
// off them, a debt written for this rental, and the cash checkout of a
// zero-rent member settled against the member's debt. Every write is one
// transaction; debts change by relative updates.

#include "core/WalkInCard.h"
#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>

namespace RentalStatus {

// ---- rest days ------------------------------------------------------------------

// The active rest days of the month 休息日 holds, in day order (none when
// they cannot be read).
QList<QDate> activeRestDays();
// One line per rest day, "2026/03/05 " each ended by CR LF.
QString restDayLines(const QList<QDate> &days);
// The rest day as the moved-rentals list shows it: a one-digit month or day
// is followed by a blank ("2026/3 /5 ").
QString restDayText(const QDate &day);
// How far a due date on a rest day moves: the length of the run of rest days
// that begins on it, counted within the month the rest days belong to (so a
// run reaching the month's end moves the date into the next month).
qint64 daysPastRun(const QList<QDate> &restDays, const QDate &due);

struct MovedRental {
    QString code, title, volume;
    QDate due, box;          // before the move
    QDate restDay;
    QDate newDue, newBox;    // after it
};
// Moves every open take-out rental of the card (外租內閱: 租況 已租, 動作
// 外租, not moved before) whose due date is a rest day past its run of rest
// days, marks it moved (休息日 1) and moves the card's cart lines of the same
// book alike; the walk-in card moves nothing. One transaction.
PostingResult shiftOffRestDays(const QString &card, QList<MovedRental> *moved);

// ---- debt ---------------------------------------------------------------------

inline const QString kDebtNotPositive = QStringLiteral("租欠金額必須是正數(>0)且是數值!!");
inline const QString kNoMemberRecord = QStringLiteral("無建立會員基本檔,無法儲存租欠金額!!");
inline const QString kDebtTitle = QStringLiteral("累加會員租欠金額");

// The whole amount of debt a typed text stands for; nothing unless the whole
// text is a whole number above 0.
std::optional<qint64> typedDebt(const QString &text);
QString debtQuestion(const QString &typed);
QString debtWrittenMessage(const QString &typed);
// Adds amount to the member's 租欠金額 and logs it (原租欠 debtShown, the
// debt the window read) in one transaction; refused when the card has no
// member record.
PostingResult writeDebt(const QString &card, qint64 amount, Money debtShown, const QString &staff);

// ---- zero-rent cash checkout ----------------------------------------------------

inline const QString kPointsNoCash = QStringLiteral("點數會員無法使用零租結帳!");
// The amount received box, as the reader names it in a refusal.
inline const QString kReceivedCaption = QStringLiteral("實收金額");
inline const QString kReceivedBelowDeposit = QStringLiteral("實收金額,不可小於押金;請輸入正確!");

struct CashFigures {
    QString memberClass;  // 類別 read by the window
    Money rent, deposit, debt, received;  // debt: as the counter showed it
};
// What the cash checkout writes, decided before anything is written.
struct CashSettlement {
    qint64 debtChange = 0;   // added to 租欠金額 (negative: paid off)
    bool logChange = false;  // a 租欠異動記錄 row
    qint64 before = 0, after = 0;
    QString remark;
    qint64 repaid = 0;       // a 租欠還金 row when above 0
};
CashSettlement settleCash(const CashFigures &f);
// The refusals first (points member, received below the deposit), then the
// settlement in one transaction.
PostingResult checkOutCash(const QString &card, const CashFigures &f, const QString &staff);

// The change due shown while the cash is typed: received less due when the
// received text is a number above 0, else 0.
Money changeDue(const QString &receivedText, const QString &dueText);

}  // namespace RentalStatus
