#pragma once
// The day member desk's postings on a member's rental lines: the manual
// renewal, the copy swap, the undo of a return, and the held cart handed back
// to the counter. Each posting is one transaction that addresses one line by
// its row id and still finds it in the state the desk showed, or changes
// nothing and says why.

#include "core/Money.h"
#include "desk/MemberBookLists.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QStringList>

namespace DeskPostings {

using MemberBookLists::LineRef;

// ---- manual renewal ---------------------------------------------------------------
struct Renewal {
    QString card;
    QString memberClass;    // 點數 or 零租 (Txtk(7))
    qint64 pointsRowId = -1;  // the 點數會員 row the desk shows (DayMembers::Summary)
    LineRef line;
    MemberBookLists::LineShown shown;  // the line as the selection read it (Proposal::shown)
    QString bookCode, bookName;
    QString rentText, feeText;  // Txtk(0), Txtk(9) as typed
    QDate newDue, newBox;
    bool toDebt = false;    // zero-rent: the charge goes to 租欠金額
    QString staff;
};
enum RenewalRefusal { NoRefusal, RentNotNumber, FeeNotNumber, ClassNotAllowed, PointsShort,
                      NoPointsRecord, LineNotOut, LineChanged };
// The box checks before any question; Done when the texts may be posted.
PostingResult checkRenewalBoxes(const QString &rentText, const QString &feeText);
QString renewQuestion(const QString &bookName);
QString debtQuestion();
// The line is renewed first, only while it is still out and holds the due
// date, time and remark the desk read: one taken back meanwhile is refused
// (LineNotOut), one renewed or re-dated at another desk is refused as changed
// elsewhere (LineChanged), and nothing is charged. The charge (rent + fee) is then
// taken from the points record shown (by row id), refused when it does not
// cover it or is gone; the 續租記錄 row carries that record's balance before
// and after. count: in hundredths, the points balance after (points member),
// the charge (zero-rent).
PostingResult renew(const Renewal &r, const QDate &today, const QString &timeText);
QString debtMessage(Money charge);
QString lineChangedMessage(const QString &bookCode, const QString &bookName);
QString renewalRemark(const QDate &today);

// ---- copy swap --------------------------------------------------------------------
struct SwapBook {
    qint64 rid = -1;
    QString code, name, kind, shelf;
    Money volume;
};
QString swapQuestion(const QString &oldCode, const QString &title, const QString &volume);
QString swapPrompt();
QString swapPromptTitle(const QString &oldCode, const QString &title, const QString &volume);
QString swapNoCodeMessage();
// A rentable copy of the scanned code: on the shelf (庫存 >= 1) and in
// condition 0. Refused with the operator's message otherwise.
PostingResult findSwapBook(const QString &code, SwapBook *book);
QString swapConfirmQuestion(const SwapBook &book);
// Changes the one open line, moves the stock (old copy back, new copy out)
// and logs the swap in 書況記錄, all or nothing.
PostingResult swapCopy(const QString &card, const LineRef &line, const SwapBook &book, const QString &staff,
                       const QDate &today);
QString swapDoneMessage();

// ---- undo of a return -------------------------------------------------------------
QString undoQuestion(const QString &title, const QString &code, const QString &rentalDate);
QString undoNoBookMessage();
QString undoNoStockMessage(const QString &code);
enum UndoRefusal { UndoNoStock = 1 };
// The returned line goes back to out, 扣金 cleared, a copy on the shelf taken
// off again (refused, changing nothing, when none is left); the points or debt
// the return charged are not given back, and the log row (書況記錄) says what
// 扣金 was cleared in its remark and carries no amount: an undo takes no money.
PostingResult undoReturn(const QString &card, const LineRef &line, const QString &staff, const QDate &today);

}  // namespace DeskPostings

// The cart a member held for later (租書保留), brought back into the counter.
namespace HeldBooks {

QString notAtCounterMessage();
QString noHeldMessage();
QString bringQuestion(const QString &card, const QString &count);
QString resetQuestion();
// The held codes of the card, oldest first, as many as the counter's feeder
// takes (CounterSession::kMaxPicked).
QStringList heldCodes(const QString &card, QString *error = nullptr);
// After the counter's feed: the held rows whose book is now in this station's
// cart go; the others (refused, or beyond the feed's 500) stay held.
PostingResult dropScannedRows(const QString &card);
QString signInRefusedMessage();

// The single book handed to the counter's scan box.
QString noBookCodeMessage();
QString bookBringInTitle();

}  // namespace HeldBooks
