#pragma once
// The rental counter without its window: the signed-in member (read once
// into a CounterMember), the counter's state and the station's cart, with the
// counter's operations as calls: sign in, scan (the whole rule sequence in
// its order), remove, the grid keys, the totals summed from the cart table,
// the checkout, holding a cart. Each call answers with a PostingResult plus
// what the caller must show or ask: messages, a question (answered by a
// second call, e.g. answerRepeat), activity-log lines, where the focus goes.
// The engine never opens a window; the counter window (Frm_user_bk) and the
// headless station (load/StationRun) drive the same calls.
//
// The operator's own choices (the typed deposit, the pledge, the remark, the
// line kind, the cumulative switch) are passed in as CounterChoices; no
// figure, card or class is read back from a box.

#include "core/Money.h"
#include "core/MoneyRange.h"
#include "counter/CartAdjust.h"
#include "counter/CartPricing.h"
#include "counter/CartTotals.h"
#include "counter/Checkout.h"
#include "counter/CounterMember.h"
#include "counter/CounterReturns.h"
#include "counter/CounterState.h"
#include "counter/MemberSignIn.h"
#include "counter/WaitingScans.h"
#include "db/PostingResult.h"
#include "db/SessionAnswer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace CartLine {
struct Counts;
}

// What the operator set on the counter, handed in with each call.
struct CounterChoices {
    QString depositTyped = QStringLiteral("0");  // F9 押金 as typed (Txt 28)
    QString pledge;                    // 抵押 as chosen (Txt 17)
    QString pledgeChoice;              // F8 押物 (Combo1): 押金, 無 or an object
    bool takeOut = true;               // 會員外租 ticked (Optbkio 0)
    bool readIn = false;               // 會員內閱 ticked (Optbkio 1)
    QString takeOutCaption = QStringLiteral("會員外租");  // its caption (店內閱 in the in-shop mode)
    bool cumulative = false;           // 累加天數 ticked (ChkStartAdd)
    bool feeding = false;              // a picked list is being scanned: a duplicate passes silently
    std::optional<QString> remark;     // 備註 (Txt 12), only when the operator changed it
};

// What a call came to and what the caller shows or asks.
struct CounterAnswer : SessionAnswer {
    enum class Ask { None, Repeat, DepositOverrun, Hold, Receipt };
    Ask ask = Ask::None;      // answered by answerRepeat / answerDepositOverrun / answerHold
    bool cartChanged = false;     // the grid and totals are to be shown afresh
    bool clearPicked = false;     // the picked list waiting to be scanned is dropped
    bool cancelCounter = false;   // the counter is cancelled (a monthly stop)
    bool openTopUp = false;       // the points purchase window opens for the member
    bool depositUseEnded = false; // the deposit no longer pays the rent (its box hides)
    bool balancesRead = false;    // the member's balances were read again (the panel shows them afresh)
    struct ReservationTip {
        QString title, text;
    };
    std::optional<ReservationTip> reservationTip;  // another card's reservation of the book
    std::optional<Checkout::Outcome> checkout;  // the posting's receipt and serial
    std::optional<Checkout::StatusFigures> status;

    bool asks() const { return ask != Ask::None; }
};

class CounterSession {
public:
    CounterState State;
    CounterMember Member;
    CounterReturns Returns;     // the return side: the return modes, returns, the notice, the temporary return
    WaitingScans Waiting;       // codes scanned while the counter could not take them, used only once confirmed
    CartTotals::Totals Totals;  // the cart's totals, summed from the cart table after each change
    MemberSignIn::CardFigures Figures;  // the signed-in card's rental figures, read at sign-in
    std::optional<MemberSignIn::SignInRows> SignInRows;  // on a server, the rest the sign-in read
    std::optional<MemberSignIn::PointsTerms> PointsRead;  // a points member's terms, read at sign-in
    Money SpendDiscount;        // the cart's spend-threshold discount (租滿折)
    // The key fields (姓名, 卡號, 電話, 手機, 生日, 身份證) of the member last
    // shown, signed in or taking books back; other windows' F12 brings them in.
    std::array<QString, 6> MemberKeys;
    // Book codes waiting to be scanned into the cart one by one, as if each
    // were scanned (the day member desk's held books); the feeder empties it.
    static constexpr int kMaxPicked = 500;
    QStringList Picked;
    bool pickedWaiting() const { return !Picked.isEmpty(); }

    // ---- sign-in ---------------------------------------------------------------
    struct LookUp {
        enum Kind { Found, NotFound, Failed, Choose, AskPassCode } kind = NotFound;
        QString message;
        MemberSignIn::Member found;
    };
    // The members a typed key finds: one (Found, or AskPassCode when the member
    // keeps a pass code), several (Choose: the chooser hands a key back for
    // another look-up), none or a failed read.
    LookUp lookUp(const MemberSignIn::KeyKind &kind, const QString &typed);
    // Reads the member once into Member (class, card as stored, balances,
    // terms), the card's rental figures into Figures and, on a server, the
    // rows the checks and greetings take into SignInRows, clears lines another
    // card left in the station's cart (each clear logged) and writes the
    // visit log ("租書-" and the class), the two in one transaction that does
    // not wait for the disk (neither is what a posting is counted by).
    // Refused when the stale lines could not be cleared; a visit log that
    // could not be written is said and the sign-in goes on.
    CounterAnswer signIn(const MemberSignIn::Member &m);
    void setBalances(const MemberSignIn::Checks &c);  // the points, allowance and plan the checks read
    // A membership bought at another window for the member served here: the
    // points, rate and point terms, or the books and term, read again. False
    // (nothing changes) when card is not the member served.
    bool membershipBought(const QString &card);
    void signInWalkIn();    // the walk-in reader of an in-shop rental
    void signOut();         // no member, the visit's fields and cart answers cleared
    void clearMember();     // no member and no totals (the counter's own state stays)
    // Forgets who was signed in at the station of the suffix, as its row of
    // 櫃台登入 tells the member file's delete at every station. A counter
    // killed with a member signed in leaves its row behind: the station's
    // next start, on this PC or another that takes its number over, and its
    // counter's opening call this, so that member can be deleted again.
    // Only for the station this run holds: another running station's row
    // is its own. False, with the driver's words in error, when the row
    // could not be cleared.
    static bool clearSignedIn(const QString &suffix, QString *error = nullptr);

    // ---- the scan ------------------------------------------------------------------
    // A code already in the cart goes out (remove), any other goes in through
    // the rules in order: coupon, deposit gate, book limit, new-book limit,
    // repeat question, catalogue, stock, condition, age, in-shop only, fee,
    // duplicate, rate overrides, insert, plan pricing, discount days, deposit
    // overrun question, free category, spend discount, rebates, coupon rents,
    // then the after-scan prompts.
    CounterAnswer scan(const QString &code, const CounterChoices &c);
    // The scan's refusals a caller tells apart (PostingResult::reason); the others carry 0.
    enum ScanRefusal { OtherRefusal, OutOfStock, AlreadyInCart };
    // Msg::AnsYes, AnsNo or AnsCancel to the questions a scan asked.
    CounterAnswer answerRepeat(const QString &code, int answer, const CounterChoices &c);
    CounterAnswer answerDepositOverrun(const QString &code, int answer, const CounterChoices &c);
    CounterAnswer remove(const QString &code, const CounterChoices &c);
    // The grid's Left (37: a day later) and Right (39: a day earlier) on a line.
    bool moveLine(const QString &code, int key);
    // The totals afresh from the cart table; failed when it could not be read.
    PostingResult refreshTotals(QList<CartTotals::Line> *lines = nullptr);
    // The cart adjuster's discount after the scans: the cart's rate (whole
    // percent of the base rent) for this visit; the totals follow at once.
    PostingResult setCartRate(qint64 ratePct);
    // The adjuster's confirmed discount: the cart's rate becomes its rate, and
    // while the cart holds the same lines the rent is the one confirmed and
    // the 租書折扣 row's 原租金 the rent the adjuster opened on; a book scanned
    // or taken out after it re-prices the cart by the rate.
    PostingResult confirmDiscount(const CartAdjust::Discount &d);
    // The deposit the operator typed (F9), as every call with the choices
    // notes it: a deposit payer pays rents from what is held plus it.
    void noteTypedDeposit(const QString &typed);
    Money depositAvailable() const;
    // Every line of the station's cart goes; a failed clear is reported.
    CounterAnswer clearCart();
    bool couponInForce() const;
    CartPricing::CouponTerms couponTerms() const;

    // ---- checkout and holding a cart ------------------------------------------------
    // The typed deposit as the check and the posting both read it: one parser;
    // refused (naming the box) when it is no amount, below 0 or past the shop's range.
    static std::optional<Money> typedAmount(const QString &typed);
    // Whether the F9 box holds more than two decimals (12.345): refused, never rounded.
    static bool pastTwoPlaces(const QString &typed);
    // The shop's money range, as every typed amount has it.
    static constexpr Money kMaxTypedAmount = MoneyRange::max();
    // The checks, then the posting (Checkout::post) of the cart as the cart
    // table holds it. printReceipt unset: the shop's setting decides, asking
    // the operator (Ask::Receipt, answerReceipt) where it says so.
    CounterAnswer checkout(const CounterChoices &c, std::optional<bool> printReceipt = std::nullopt);
    CounterAnswer answerReceipt(int answer);
    Checkout::Sale sale(const CounterChoices &c) const;
    CounterAnswer hold();
    CounterAnswer answerHold(int answer);

private:
    // cart: what the scan has just read of the cart, the code not in it (the
    // checks then take its new lines from there); none: read afresh.
    CounterAnswer addFrom(const QString &code, const CounterChoices &c, bool repeatSettled,
                          const CartLine::Counts *cart = nullptr);
    CounterAnswer finishAdd(const QString &code, const CounterChoices &c, CounterAnswer a);
    void applySpendDiscount(CounterAnswer &a);
    void afterScan(const QString &code, CounterAnswer &a);
    CounterAnswer post(const CounterChoices &c, bool printReceipt);
    PostingResult totalsOf(const QList<CartTotals::Line> &lines);  // the totals of lines read
    // The member signed in here, as the station's row of 櫃台登入 tells the
    // member file's delete at any station (empty: none). Best effort: a
    // failed write leaves the checkout's own check of the member row.
    void markSignedIn(const QString &card);
    QString m_markedCard;
    bool m_signingIn = false;

    // What a scan waiting on the deposit question keeps to finish or undo.
    struct PendingOverrun {
        QString code, category;
        qint64 newMark = 0;
        CartPricing::Snapshot before;
        QString freeBooksBefore;
        int checkoutRefusal = 0;  // asked at the confirm (Checkout::Refusal): the cart stays as it is
    };
    // The checkout refused on balances another station spent: the member's
    // balances are read again, the cart priced on them, and the deposit
    // question asked again where the rent is now above the deposit.
    void repriceOnStored(CounterAnswer &a);
    // The deposit question; refusal: asked at the confirm that was refused so.
    void askOverrun(CounterAnswer &a, int refusal);
    std::optional<PendingOverrun> m_overrun;
    qint64 m_holdLines = 0;
    std::optional<CounterChoices> m_receiptChoices;
    Money m_typedDeposit;
    // The adjuster's discount and the cart it was confirmed on.
    struct ConfirmedDiscount {
        QStringList lines;  // each line's code, rent and cash mark
        Money before, rent;
        qint64 rateBefore = 100;  // the member's rate that left `before`
    };
    std::optional<ConfirmedDiscount> m_confirmed;
    static QStringList cartKey(const QList<CartTotals::Line> &lines);
};
