#pragma once
// The member account postings the counter's side windows make: the
// overdue-fee cut of a return (Frm_user_vipco), the arrears repayment
// (Frm_user_Hco), taking a deposit and a pledged object (Frm_user_HobjGo)
// and giving them back (Frm_user_Hobj). Each checks the typed amount whole
// (a text that is no number is refused, never read as the number it begins
// with), then moves the stored balance by the amount in one transaction with
// its log row, checking in the same statement that the stored balance still
// allows it; the log records the balance as stored. A member whose row is
// gone is refused as deleted and nothing is written; a deposit posting finds
// the member row first, held for its transaction. A refund the deposit stored
// no longer covers (spent or given back at another station since the window
// read it) is refused saying so (ChangedMeanwhile), and the window reads the
// member again. The windows show the messages and
// tell the counter the balances returned.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace AccountPostings {

enum Refusal {
    NotANumber = 1,
    NotAboveZero,
    AboveBalance,     // a payment above the arrears, a refund above the deposit, a cut above the fees
    NoMember,         // no card given, or the member's row is gone
    SignedIn,         // the member is signed in at this station's counter
    AlreadyHeld,      // the member holds a deposit or a pledge already
    ChangedMeanwhile, // the stored balance moved at another station below what the refund needs
};

// The member a repayment or deposit window serves, as stored.
struct Account {
    qint64 rowId = -1;
    QString card, memberClass, name, pledge;
    Money debt, deposit;
    bool depositNull = false;  // 押金 empty in the database
};
struct Found {
    PostingResult result;
    std::optional<Account> account;
};
Found accountByRowId(qint64 rowId);
Found accountByCard(const QString &card);

// The pledged-object word list (抵押物品), in order.
QStringList pledgeWords(QString *error = nullptr);
// The same list asked of the station link's worker, so a window that lists
// it as it is made never waits on the network: shown gets the words (and the
// failure's sentence, empty when read) on context's thread, once read;
// nothing when context is gone by then.
void askPledgeWords(QObject *context, const std::function<void(const QStringList &words, const QString &error)> &shown);

// What a posting left stored.
struct Posted {
    PostingResult result;
    Money before, after;  // the balance it moved, as stored around it
};

// ---- the overdue-fee cut --------------------------------------------------------------

struct FeeCut {
    QString memberClass;  // 零租 and 包月 get it back as arrears, 點數 as points
    QString card;
    Money fees;           // the return's fees so far
    QString typed;        // the new total
    QString staff;
};
inline const QString kFeeCutTitle = QStringLiteral("提示");
inline const QString kFeeCutRemark = QStringLiteral("直接調整");
// The typed total's refusal, or empty: a number from 0 to the fees.
QString feeCutRefusal(const FeeCut &cut);
QString feeCutQuestion(const QString &typed);
// Gives (fees - new) back to the arrears or the points and logs it. A class
// that is none of the three writes nothing.
Posted cutFees(const FeeCut &cut);

// ---- the arrears repayment ------------------------------------------------------------

Posted repay(const QString &card, const QString &typedPaid, Money shownDebt, const QString &staff);

// ---- deposits and pledges -------------------------------------------------------------

struct Deposit {
    QString card;
    QString memberClass;  // as the window showed it, for the log
    QString pledge;       // the pledged object
    QString typed;        // the amount
    QString staff;
    QString counterCard;  // the card signed in at this station's counter
};
inline const QString kSignedInTitle = QStringLiteral("提示");
// Takes the pledge and the deposit of a member who holds neither.
Posted takeDeposit(const Deposit &d);

struct DepositReturn {
    QString card;
    QString memberClass;
    QString pledge;       // what the member's pledge becomes ("無" once given back)
    QString typed;        // the refund
    Money shownDeposit;
    bool depositNull = false;
    QString staff;
};
Posted returnDeposit(const DepositReturn &r);
// 已退還: the pledged object is given back at once.
PostingResult clearPledge(const QString &card);

}  // namespace AccountPostings
