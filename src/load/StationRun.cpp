#include "load/StationRun.h"

#include "load/LoadCheck.h"
#include "load/LoadSeed.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "core/StationNumber.h"
#include "counter/BookReturn.h"
#include "counter/AccountPostings.h"
#include "counter/CartLine.h"
#include "counter/Checkout.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "counter/PreOrders.h"
#include "counter/TemporaryReturn.h"
#include "counter/CartAdjust.h"
#include "core/Msg.h"
#include "counter/MemberSignIn.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/StationClaim.h"
#include "db/Transaction.h"
#include "books/BookCondition.h"
#include "booths/BoothCheckout.h"
#include "booths/BoothSessions.h"
#include "booths/ReadingCheckout.h"
#include "booths/ReadingStart.h"
#include "booths/UserCHSMod.h"
#include "desk/DayMembers.h"
#include "desk/DeskPostings.h"
#include "desk/MemberBookLists.h"
#include "members/AccountChanges.h"
#include "counter/RebatePayment.h"
#include "members/FeePlans.h"
#include "members/MembershipPurchase.h"
#include "stock/Payables.h"
#include "reports/CashRegister.h"
#include "reports/ShiftReport.h"
#include "staff/ShopExpenses.h"
#include "stock/StockBatch.h"
#include "sales/PostSale.h"
#include "sales/SalesSession.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace StationRun {

namespace {
const QTime kOpening(8, 0);
const QString kPoints = QStringLiteral("點數");

struct Shop {
    QStringList members;
    QList<LoadSeed::SharedMember> shared;  // signed in at two stations at once on purpose
    QStringList monthly;          // 包月 members: monthly packages are sold to them
    QStringList books, singles;   // every book; those with one copy
};

bool readShop(Shop *shop, QString *error)
{
    Recordset members = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號 FROM 客戶資料 WHERE 類別 IN ('零租', '點數') ORDER BY 卡號"));
    // The booths' food and goods are 店內書籍 rows too, but not for rent.
    Recordset books = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 庫存 FROM 店內書籍 WHERE 國際書碼 NOT LIKE ? ORDER BY 國際書碼"),
        {LoadSeed::kMealCode + QStringLiteral("%")});
    if (!members.ok() || !books.ok()) {
        *error = members.ok() ? books.error() : members.error();
        return false;
    }
    for (; !members.isEOF(); members.MoveNext())
        shop->members << members.text(QStringLiteral("卡號"));
    Recordset monthly =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 卡號 FROM 客戶資料 WHERE 類別 = '包月' ORDER BY 卡號"));
    if (!monthly.ok()) {
        *error = monthly.error();
        return false;
    }
    for (; !monthly.isEOF(); monthly.MoveNext())
        shop->monthly << monthly.text(QStringLiteral("卡號"));
    // The shared members are served only when met on purpose, their low
    // balances spent at the counter alone (no reading paid in points, no
    // deposit given back, no month bought).
    for (const LoadSeed::SharedMember &m : LoadSeed::sharedMembers())
        if (shop->members.removeAll(m.card) > 0 || shop->monthly.removeAll(m.card) > 0)
            shop->shared << m;
    for (; !books.isEOF(); books.MoveNext()) {
        shop->books << books.text(QStringLiteral("國際書碼"));
        if (books.integer(QStringLiteral("庫存")) == 1)
            shop->singles << shop->books.last();
    }
    if (shop->members.isEmpty() || shop->books.isEmpty()) {
        *error = QStringLiteral("the shop has no members or no books to serve");
        return false;
    }
    return true;
}

// The first cycle of this start: one past the latest checkout the station
// posted on the checkout day (each cycle checks out at its own second).
int firstCycle(const Options &o)
{
    const QVariant latest = shopDb().scalar(QStringLiteral("SELECT MAX(租書時間) FROM 外租內閱 WHERE 員工 = ? AND 日期 = ?"),
                                            {staffOf(o.cashId), Clock::dateText(o.checkoutDay)});
    const QTime t = QTime::fromString(latest.toString(), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? kOpening.secsTo(t) + 1 : 0;
}

// The cash the counter takes for a cart: its rent and the deposit typed,
// but a points member's rent is points, and a deposit payer's rent comes
// out of the deposit (what the deposit cannot cover goes to the debt, or,
// once the member turns to paying cash, is paid in cash: the cart's rent is
// then already what the deposit left).
Money checkoutCash(const Checkout::Sale &s)
{
    Money rent = s.rent;
    if (s.member.is(MemberClass::Points))
        rent = Money();
    else if (s.member.is(MemberClass::ZeroRent) && s.deductionShown())
        rent = Money();
    return rent + s.depositTyped;
}

// The pre-orders of a station are taken on days of their own after the
// checkout day and its returns, ten cycles to a day, so a day is done with
// (and registered) before a later cycle pays up on the next.
QDate preOrderDay(const Options &o, int cycle) { return o.checkoutDay.addDays(30 + cycle / 10); }

class Cycle {
public:
    Cycle(const Options &o, const Shop &shop, int number, Totals &totals)
        : o(o), shop(shop), totals(totals),
          rng(o.seed * 1000003ULL + o.cashId.toULongLong() * 7919ULL + quint64(number))
    {
        checkoutAt = QDateTime(o.checkoutDay, kOpening.addSecs(number));
        orderDay = preOrderDay(o, number);
        orderAt = QDateTime(orderDay, kOpening.addSecs(60 * (number % 10)));
    }

    void run()
    {
        QString card = shop.members.at(int(rng.bounded(quint32(shop.members.size()))));
        Clock::set(checkoutAt);
        // Of the members' cycles, three in ten serve a shared member (met at
        // another station when one is signed in there), one in ten a monthly
        // member.
        const unsigned whose = rng.bounded(10u);
        // One cycle in eight serves the walk-in reader, whose books are read in
        // the shop and often entered as returned with the checkout.
        if (rng.bounded(8u) == 0) {
            walkIn = true;
            session.signInWalkIn();
            action = QStringLiteral("內閱");
            returnAtCheckout = rng.bounded(2u) == 0;
        } else {
            if (whose < 3 && !shop.shared.isEmpty())
                card = meetShared();
            else if (whose == 3 && !shop.monthly.isEmpty()) {
                // No month could be bought (another station's purchase came
                // first): the cycle serves the member drawn above instead.
                if (const QString monthly = monthlyMember(); !monthly.isEmpty()) {
                    card = monthly;
                    ++totals.monthlyVisits;
                }
            }
            if (!signIn(card)) {
                leaveMeeting();
                return;
            }
            if (meeting && !signedInAtMeeting())
                return;
            action = rng.bounded(5u) == 0 ? QStringLiteral("內閱") : QStringLiteral("外租");
        }
        // The deposit payer's overrun question: half the carts pay the rest
        // in cash (是), half owe it (否).
        overrunAnswer = rng.bounded(2u) == 0 ? Msg::AnsYes : Msg::AnsNo;
        // A shared deposit payer whose deposit ran below a book's rent pays
        // a deposit in at the checkout (F9): the rents come out of what is
        // held plus it.
        // One below 0 is left as it is, for the check to find.
        if (meeting && session.Member.depositPayer && session.Member.depositBalance >= Money()
            && session.Member.depositBalance < Money::whole(10)) {
            choices.depositTyped = QString::number(LoadSeed::kSharedDeposit);
            session.noteTypedDeposit(choices.depositTyped);
        }
        scan();
        // One cart in three of a member with a rate, or of a points member,
        // is discounted in the cart adjuster after the scans.
        if (!walkIn && rng.bounded(3u) == 0)
            adjustCart();
        // A member holding rebate money pays part of the rent with it.
        if (!walkIn)
            useRebate();
        checkout();
        leaveMeeting();
        // One cycle in six takes a line of the card rented today back
        // (臨時退書), one in two of a deposit payer's.
        if (rng.bounded(6u) == 0 || (session.Member.depositPayer && rng.bounded(2u) == 0))
            takeBackOne();
        if (rng.bounded(6u) == 0)
            buyMembership();
        // (Not a shared member: its low balance is for the counter.)
        if (rng.bounded(5u) == 0 && !meeting)
            readInTheShop();
        returnSome();
        // The counter's side windows: one cycle in four takes a repayment of
        // the member's arrears, one in four a deposit at another member.
        if (!walkIn && rng.bounded(4u) == 0)
            repay();
        if (!walkIn && rng.bounded(5u) == 0)
            arrearsWindow();
        if (rng.bounded(4u) == 0)
            depositWork(shop.members.at(int(rng.bounded(quint32(shop.members.size())))));
        // One cycle in ten stocks in two books from a supplier.
        if (rng.bounded(10u) == 0)
            stockIn();
        if (rng.bounded(4u) == 0)
            sellGoods();
        if (rng.bounded(5u) == 0)
            visitBooth();
        // The roads two stations race on: a renewal of one line at two
        // desks, a booth bill priced again after people were added, a
        // settlement of payables edited meanwhile.
        if (rng.bounded(4u) == 0)
            renewAtTwoDesks();
        // The desk's copy swap of one of the same few lines, and its undo of
        // one of the shop's latest returns: stations meet on them, and on
        // the returns and renewals of the same lines.
        if (rng.bounded(6u) == 0)
            swapOneOfTheOldest();
        if (rng.bounded(6u) == 0)
            undoOneOfTheLatest();
        if (rng.bounded(5u) == 0)
            checkOutBoothWhilePeopleAdded();
        if (rng.bounded(8u) == 0)
            settlePayables();
        // One cycle in five takes a pre-order with a deposit for the member,
        // registers the day, and on the next day pays up, gives back or
        // hands over the station's oldest open order.
        if (!walkIn && rng.bounded(5u) == 0)
            preOrders();
        // One cycle in six posts one of the counter's other money: an
        // expense, a plan fee, or a title sold by its condition record.
        if (rng.bounded(6u) == 0)
            otherMoney();
    }

private:
    bool fail(const QString &what, const QString &why)
    {
        totals.errors << QStringLiteral("%1 %2: %3").arg(checkoutAt.time().toString(), what, why);
        return false;
    }

    // A posting runs inside a transaction the station opens around it (tx),
    // joined by the posting's own; once it has posted, the cash it took goes
    // into the harness's journal in the same transaction, which then
    // commits. False (the failure told) when they did not land.
    bool keep(Transaction &tx, const QString &kind, Money cash, const QDate &day)
    {
        QString error = LoadCheck::journalCash(staffOf(o.cashId), day, kind, cash);
        if (error.isEmpty() && !tx.commit())
            error = shopDb().lastError();
        return error.isEmpty() || fail(kind, QStringLiteral("the posting and its cash did not land: ") + error);
    }

    // A shared member for this cycle: the one another station signed in
    // within the last moment and nobody has joined yet, else one of the
    // shared members (this station then waits a moment at the checkout for
    // another to sign the same member in). Its low balance is topped up
    // first.
    QString meetShared()
    {
        const QString picked = shop.shared.at(int(rng.bounded(quint32(shop.shared.size())))).card;
        meeting = Meeting{picked, o.cashId, false};
        const Recordset open = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT card, station FROM %1 WHERE station <> ? AND partner IS NULL AND at > ? ORDER BY at")
                    .arg(LoadCheck::kMeetings)
                + shopDb().dialect().limit(1),
            {o.cashId, QDateTime::currentMSecsSinceEpoch() - kMeetingMs});
        if (!open.ok())
            fail(QStringLiteral("meeting"), open.error());
        else if (!open.isEOF())
            meeting = Meeting{open.text(QStringLiteral("card")), open.text(QStringLiteral("station")), true};
        topUp(meeting->card);
        return meeting->card;
    }

    // Signed in on the shared member: the opener's row written, or the
    // joiner marked as its partner. False (the failure told) when the
    // harness's table could not be written.
    bool signedInAtMeeting()
    {
        SqlResult r;
        if (meeting->joined) {
            r = MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET partner = ? WHERE card = ? AND station = ? AND partner IS NULL")
                                      .arg(LoadCheck::kMeetings),
                                  {o.cashId, meeting->card, meeting->opener});
            if (r && r.rowsAffected == 1)
                ++totals.meetings;
        } else {
            r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE station = ?").arg(LoadCheck::kMeetings), {o.cashId});
            if (r)
                r = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (card, station, at) VALUES (?, ?, ?)").arg(LoadCheck::kMeetings),
                                      {meeting->card, o.cashId, QDateTime::currentMSecsSinceEpoch()});
        }
        return r.ok || fail(QStringLiteral("meeting"), r.error);
    }

    // The opener of a meeting waits (a moment at most) for its partner's sign-in.
    void awaitPartner()
    {
        if (!meeting || meeting->joined)
            return;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kPartnerWaitMs) {
            const QVariant partner = shopDb().scalar(
                QStringLiteral("SELECT partner FROM %1 WHERE card = ? AND station = ?").arg(LoadCheck::kMeetings),
                {meeting->card, o.cashId});
            if (!partner.isNull() && !partner.toString().isEmpty())
                return;
            QThread::msleep(10);
        }
    }

    void leaveMeeting()
    {
        if (!meeting || meeting->joined)
            return;
        if (const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE station = ?").arg(LoadCheck::kMeetings),
                                                  {o.cashId});
            !r)
            fail(QStringLiteral("meeting"), r.error);
    }

    // A shared member's points, rebate money or monthly books, run low, set
    // back in the balance window (logged, guarded on what it showed: another
    // station's top-up first is refused). Rebate money or books below 0 are
    // left as they are, for the check to find (points below 0 stay on the
    // lines that left them).
    void topUp(const QString &card)
    {
        using namespace AccountChanges;
        using Shared = LoadSeed::SharedMember;
        for (const Shared &m : shop.shared) {
            if (m.card != card || m.balance == Shared::Deposit)
                continue;
            const Kind kind = m.balance == Shared::Points ? Kind::Points
                              : m.balance == Shared::Rebate ? Kind::Rebate
                                                            : Kind::Month;
            const Loaded shown = load(kind, card);
            if (!shown.result) {
                fail(QStringLiteral("top-up ") + card, shown.result.message);
                return;
            }
            if (!shown.found)
                return;
            const Balance &b = *shown.found;
            const qint64 full = kind == Kind::Points ? LoadSeed::kSharedPoints
                                : kind == Kind::Rebate ? LoadSeed::kSharedRebate
                                                       : LoadSeed::kSharedBooks;
            const bool low = kind == Kind::Points ? b.amount < Money::whole(full / 2)
                             : kind == Kind::Rebate ? b.amount >= Money() && b.amount < Money::whole(1)
                                                    : b.books == 0;
            if (!low)
                return;
            Change c;
            c.card = card;
            c.staff = StaffSession.StaffName;
            c.remark = QStringLiteral("load");
            c.shown = b;
            c.term = b.term;
            c.typed = QString::number(full);
            if (const Saved saved = save(kind, c); saved.result.failed())
                fail(QStringLiteral("top-up ") + card, saved.result.message);
            return;
        }
    }

    // A monthly member for the counter, a month bought first when the
    // allowance is gone, short of a full cart or past its term; empty when
    // none could be bought.
    QString monthlyMember()
    {
        const QString card = shop.monthly.at(int(rng.bounded(quint32(shop.monthly.size()))));
        const std::optional<MemberSignIn::MonthlyAllowance> left = MemberSignIn::monthlyAllowance(card);
        if (left && left->books >= 4 && left->end.isValid() && left->end >= checkoutAt.date().addDays(8))
            return card;
        return purchase(MembershipPurchase::TermPurchase::Kind::Month, card, QStringLiteral("monthly purchase ")) ? card
                                                                                                           : QString();
    }

    // The rebate money the member held at the sign-in pays part of the
    // cart's rent (Frm_feedbackuse): as much as both allow in whole 元.
    void useRebate()
    {
        if (!session.Member.is(MemberClass::ZeroRent) || session.Member.depositPayer || session.Totals.books == 0
            || session.Member.rebate < Money::whole(1))
            return;
        (void)session.refreshTotals();
        const qint64 amount = std::min(session.Member.rebate.hundredths(), session.Totals.rent.hundredths()) / 100;
        if (amount <= 0)
            return;
        const PostingResult paid = RebatePayment::pay(
            {QString::number(amount), session.Member.rebate, session.Member.card, session.Member.className()});
        if (!paid)
            fail(QStringLiteral("rebate"), paid.message);
        else
            ++totals.rebatesUsed;
        (void)session.refreshTotals();
    }

    bool signIn(const QString &card)
    {
        const CounterSession::LookUp found = session.lookUp(MemberSignIn::kindOfOption(0), card);
        if (found.kind == CounterSession::LookUp::Failed || found.kind == CounterSession::LookUp::NotFound)
            return fail(QStringLiteral("sign-in"), found.message);
        if (found.kind == CounterSession::LookUp::Choose)
            return fail(QStringLiteral("sign-in"), QStringLiteral("several members ") + card);
        // A pass code is taken as answered right: the station has no member to ask.
        const MemberSignIn::Member &m = found.found;
        const CounterAnswer in = session.signIn(m);
        if (in.result.failed())
            return fail(QStringLiteral("sign-in"), in.result.message);
        for (const CounterAnswer::Message &said : in.messages)
            if (said.icon == Msg::Critical)
                return fail(QStringLiteral("sign-in"), said.text);
        session.setBalances(MemberSignIn::check(m, m.boxes.value(18), m.card, ShopSettings.bkco, checkoutAt.date(),
                                                session.PointsRead, session.SignInRows));
        return true;
    }

    // The questions a scan or checkout asks, answered as a script: a book
    // rented before is rented again, a deposit overrun goes to the debt.
    CounterAnswer answered(CounterAnswer a, const QString &code)
    {
        while (a.asks()) {
            switch (a.ask) {
            case CounterAnswer::Ask::Repeat: a = session.answerRepeat(code, Msg::AnsYes, choices); break;
            case CounterAnswer::Ask::DepositOverrun: a = session.answerDepositOverrun(code, overrunAnswer, choices); break;
            case CounterAnswer::Ask::Hold: a = session.answerHold(Msg::AnsNo); break;
            case CounterAnswer::Ask::Receipt: a = session.answerReceipt(Msg::AnsYes); break;
            case CounterAnswer::Ask::None: break;
            }
        }
        return a;
    }

    void scan()
    {
        session.State.ScanMode = 1;
        session.State.ReadInReturnNow = returnAtCheckout ? -1 : 0;
        choices.takeOut = action == QStringLiteral("外租");
        choices.readIn = !choices.takeOut;
        choices.pledge = session.Member.pledge;
        choices.pledgeChoice = QStringLiteral("無");
        (void)session.refreshTotals();
        const int wanted = 1 + int(rng.bounded(4u));
        for (int i = 0; i < wanted; ++i) {
            // One pick in three goes for a single copy, which the stations fight over.
            const QStringList &from = !shop.singles.isEmpty() && rng.bounded(3u) == 0 ? shop.singles : shop.books;
            const QString code = from.at(int(rng.bounded(quint32(from.size()))));
            // The counter's own scan; a code already in the cart is passed over, not taken out.
            if (CartLine::inCart(code).value_or(true))
                continue;
            const CounterAnswer a = answered(session.scan(code, choices), code);
            // A stop (a monthly member's books used up) cancels the counter:
            // the cart goes, nothing is checked out.
            if (a.cancelCounter) {
                if (const CounterAnswer cleared = session.clearCart(); cleared.result.failed())
                    fail(QStringLiteral("clear cart"), cleared.result.message);
                (void)session.refreshTotals();
                ++totals.stops;
                return;
            }
            if (a.result.failed())
                fail(QStringLiteral("scan ") + code, a.result.message);
            else if (a.result.refused() && a.result.reason != CounterSession::OutOfStock
                     && a.result.reason != CounterSession::AlreadyInCart)
                fail(QStringLiteral("scan ") + code, a.result.message);
        }
    }

    // The refusal a checkout gets when the member's balance changed at
    // another station after the sign-in (the cart priced again on the
    // balance as stored), or free books another station used meanwhile:
    // the operator confirms again.
    static bool changedElsewhere(const PostingResult &r)
    {
        return r.refused() && (r.reason == Checkout::BalanceChanged || r.reason == Checkout::FreeBooksGone);
    }

    void checkout()
    {
        const qint64 lines = session.Totals.books;
        if (lines == 0)
            return;
        // A station whose partner at a shared member is signed in as well
        // checks out now: both read the balance before either spent it.
        awaitPartner();
        for (int confirmed = 0; confirmed < 2; ++confirmed) {
            (void)session.refreshTotals();
            const Checkout::Sale sale = session.sale(choices);
            const Money cash = checkoutCash(sale);
            // A points cart priced to leave the points below 0 (on credit,
            // 賒點, or on a balance already below 0), or to spend none.
            const bool onCredit = sale.member.is(MemberClass::Points)
                                  && (session.Totals.pointsAfter < Money() || session.Totals.rent <= Money());
            Transaction tx;
            const CounterAnswer a = answered(session.checkout(choices, true), {});
            const qint64 serial = a.checkout && a.checkout->serial ? *a.checkout->serial : -1;
            if (a.result.refused() && a.result.reason == Checkout::CopyGone) {
                ++totals.copyGone;
            } else if (changedElsewhere(a.result)) {
                ++totals.changedElsewhere;
                tx.rollback();
                continue;  // priced again on the balance as stored: confirmed once more
            } else if (!a.result) {
                fail(QStringLiteral("checkout"), a.result.message);
            } else if (const QString credit = onCredit ? LoadCheck::journalCredit(Clock::today(), serial, session.Member.card)
                                                       : QString();
                       !credit.isEmpty()) {
                fail(QStringLiteral("checkout"), QStringLiteral("the credit record did not land: ") + credit);
            } else if (keep(tx, QStringLiteral("checkout"), cash, Clock::today())) {
                ++totals.checkouts;
                totals.lines += lines;
                if (o.journal)
                    o.journal(QStringLiteral("C %1 %2 %3 %4").arg(Clock::todayText()).arg(serial).arg(session.Member.card).arg(lines));
            }
            tx.rollback();  // refused or failed: nothing of it stays
            break;
        }
        // As the counter does after the confirm (or the operator after a refusal).
        if (const SqlResult cleared = CounterCart::clear(); !cleared)
            fail(QStringLiteral("clear cart"), cleared.error);
    }

    // The cart adjuster's discount after the scans (刷書後優惠折讓), as the
    // window confirms it: a part of the rent the counter shows taken off,
    // on a member with a rate (the rate already in what is shown) or a
    // points member. The checkout then charges the rent confirmed.
    void adjustCart()
    {
        const bool rated = Money::leading(session.Member.ratePct) < Money::whole(100);
        if (session.Totals.books == 0 || session.Member.depositPayer
            || !(rated || session.Member.is(MemberClass::Points)))
            return;
        (void)session.refreshTotals();
        const Money base = session.Totals.rent;
        if (base <= Money())
            return;
        const Money off = Money::fromHundredths(std::min<qint64>(base.hundredths(), 50 * (1 + qint64(rng.bounded(8u)))));
        CartAdjust::Discount d;
        const PostingResult checked = CartAdjust::discountAfterScan(base.text(), off.text(), &d);
        if (!checked) {
            fail(QStringLiteral("cart adjuster"), checked.message);
            return;
        }
        if (const PostingResult confirmed = session.confirmDiscount(d); confirmed.failed())
            fail(QStringLiteral("cart adjuster"), confirmed.message);
    }

    // A pre-order of the member with a deposit (新增), on the cycle's order
    // day, and that day's takings registered as 交班統計 does it, both with
    // the cash journalled in one transaction; then, on the next day, the
    // station's oldest open order paid up (儲存) and handed over (取書), or
    // its deposit lowered, or the order deleted with its deposit given back.
    void preOrders()
    {
        const QString staff = StaffSession.StaffName;
        const QString card = session.Member.card;
        Clock::set(orderAt);
        {
            const qint64 amount = 100 + qint64(rng.bounded(300u));
            const qint64 deposit = 1 + qint64(rng.bounded(quint32(amount)));
            Transaction tx;
            const PostingResult r = PreOrders::add(
                card, {QStringLiteral("代購%1").arg(orderAt.time().toString()), QString::number(deposit),
                       QString::number(amount), QString()},
                staff);
            if (!r) {
                fail(QStringLiteral("pre-order"), r.message);
                return;
            }
            if (!registerDay(orderDay))
                return;
            if (!keep(tx, QStringLiteral("pre-order"), Money::whole(deposit), orderDay))
                return;
            ++totals.preOrders;
        }
        const QDateTime next(orderDay.addDays(1), kOpening.addSecs(3600 + 60 * int(rng.bounded(600u))));
        Clock::set(next);
        // One time in two the order is met at two counters on purpose: the
        // station joins an order another station has had on its screen for
        // a moment, or puts its own oldest on its screen and waits (a moment
        // at most) for a partner to read it too; both then post on what
        // they read, and the second is refused (changed or gone first).
        const bool meet = rng.bounded(2u) == 0;
        std::optional<ShownOrder> shown = meet ? joinOrderMeeting() : std::nullopt;
        const bool joined = shown.has_value();
        if (!shown) {
            shown = oldestOrder(staff);
            if (!shown)
                return;
            if (meet)
                openOrderMeeting(shown->rid);
        }
        const qint64 deposit = shown->deposit, amount = shown->amount;
        const QString &owner = shown->card, &title = shown->title;
        const unsigned road = rng.bounded(6u);
        if (meet && !joined)
            awaitOrderPartner(shown->rid);
        Transaction tx;
        PostingResult r;
        Money cash;
        QString kind;
        if (road == 0) {
            kind = QStringLiteral("pre-order deleted");
            r = PreOrders::remove(owner, shown->row(), staff);
            cash = -Money::whole(deposit);
        } else if (road == 1 && deposit > 1) {
            kind = QStringLiteral("pre-order lowered");
            const qint64 lower = deposit / 2;
            r = PreOrders::change(owner, shown->row(), {title, QString::number(lower), QString::number(amount), QString()}, staff);
            cash = Money::whole(lower - deposit);
        } else {
            kind = QStringLiteral("pre-order paid up");
            const PreOrders::Form full{title, QString::number(amount), QString::number(amount), QString()};
            r = PreOrders::change(owner, shown->row(), full, staff);
            // Picked again after the save, the row shows the deposit paid up.
            ShownOrder paid = *shown;
            paid.deposit = amount;
            if (r)
                r = PreOrders::collect(owner, paid.row(), full, staff);
            cash = Money::whole(amount - deposit);
        }
        if (meet && !joined)
            leaveOrderMeeting();
        // A refusal is a change of the order another posting made first
        // (its deposit moved, or it was handed over or deleted): nothing of
        // it lands, and the clerk would read the list again.
        if (r.failed())
            fail(kind, r.message);
        else if (r.refused() && r.reason != PreOrders::kOrderChanged && r.reason != PreOrders::kRowGone)
            fail(kind, r.message);
        else if (r.refused())
            ++totals.preOrdersRefused;
        else if (keep(tx, kind, cash, next.date()))
            ++totals.preOrderPayments;
    }

    // An open pre-order as a counter's screen shows it when picked.
    struct ShownOrder {
        qint64 rid = 0;
        QString card, title;
        qint64 deposit = 0, amount = 0;
        // The order as the window's list row carries it to a posting.
        PreOrders::Row row() const { return PreOrders::shownOrder(rid, deposit, amount); }
    };
    std::optional<ShownOrder> readOrder(const QString &where, const QVariantList &params)
    {
        const Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT rid, 卡號, 訂金, 預金, 名稱 FROM 預購記錄 WHERE 取書 = 'N' AND ") + where
                + QStringLiteral(" ORDER BY rid") + shopDb().dialect().limit(1),
            params);
        if (!rs.ok()) {
            fail(QStringLiteral("open pre-orders"), rs.error());
            return std::nullopt;
        }
        if (rs.rows().isEmpty())
            return std::nullopt;
        const QVariantList &row = rs.rows().first();
        return ShownOrder{rs.rowIds().first(), row.value(0).toString(), row.value(3).toString(), row.value(1).toLongLong(),
                          row.value(2).toLongLong()};
    }
    std::optional<ShownOrder> oldestOrder(const QString &staff) { return readOrder(QStringLiteral("員工 = ?"), {staff}); }

    // An order another station put on its screen within the last moment and
    // nobody has joined: read as this screen shows it, and this station
    // marked its partner.
    std::optional<ShownOrder> joinOrderMeeting()
    {
        const Recordset open = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT order_rid, station FROM %1 WHERE station <> ? AND partner IS NULL AND at > ? ORDER BY at")
                    .arg(LoadCheck::kOrderMeetings)
                + shopDb().dialect().limit(1),
            {o.cashId, QDateTime::currentMSecsSinceEpoch() - kMeetingMs});
        if (!open.ok()) {
            fail(QStringLiteral("order meeting"), open.error());
            return std::nullopt;
        }
        if (open.isEOF())
            return std::nullopt;
        const qint64 rid = open.integer(QStringLiteral("order_rid"));
        const QString opener = open.text(QStringLiteral("station"));
        std::optional<ShownOrder> shown = readOrder(QStringLiteral("rid = ?"), {rid});
        if (!shown)
            return std::nullopt;
        const SqlResult marked = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET partner = ? WHERE order_rid = ? AND station = ? AND partner IS NULL")
                .arg(LoadCheck::kOrderMeetings),
            {o.cashId, rid, opener});
        if (!marked) {
            fail(QStringLiteral("order meeting"), marked.error);
            return std::nullopt;
        }
        if (marked.rowsAffected == 1)
            ++totals.ordersMet;
        return shown;
    }

    void openOrderMeeting(qint64 rid)
    {
        SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE station = ?").arg(LoadCheck::kOrderMeetings), {o.cashId});
        if (r)
            r = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (order_rid, station, at) VALUES (?, ?, ?)").arg(LoadCheck::kOrderMeetings),
                                  {rid, o.cashId, QDateTime::currentMSecsSinceEpoch()});
        if (!r)
            fail(QStringLiteral("order meeting"), r.error);
    }

    void awaitOrderPartner(qint64 rid)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kPartnerWaitMs) {
            const QVariant partner = shopDb().scalar(
                QStringLiteral("SELECT partner FROM %1 WHERE order_rid = ? AND station = ?").arg(LoadCheck::kOrderMeetings),
                {rid, o.cashId});
            if (!partner.isNull() && !partner.toString().isEmpty())
                return;
            QThread::msleep(10);
        }
    }

    void leaveOrderMeeting()
    {
        if (const SqlResult r = MSSQLMod::ExecSql(
                QStringLiteral("DELETE FROM %1 WHERE station = ?").arg(LoadCheck::kOrderMeetings), {o.cashId});
            !r)
            fail(QStringLiteral("order meeting"), r.error);
    }

    // The shop's other money at the counter's side windows, each with the
    // cash it moves journalled: an expense paid out (店內支出), a member
    // joining or renewing the fee-only plan (方案), a title sold to a walk-in
    // reader by its condition record (書況 賣出, paid in cash).
    void otherMoney()
    {
        Clock::set(checkoutAt);
        const QString staff = StaffSession.StaffName;
        const unsigned kind = rng.bounded(3u);
        Transaction tx;
        if (kind == 0) {
            const Money paid = Money::fromHundredths(250 * (1 + qint64(rng.bounded(8u))));
            const PostingResult r = ShopExpenses::add(staff, QStringLiteral("雜支"), paid.text(), QString());
            if (!r)
                fail(QStringLiteral("expense"), r.message);
            else if (keep(tx, QStringLiteral("expense"), -paid, checkoutAt.date()))
                ++totals.otherPostings;
        } else if (kind == 1 && !walkIn) {
            FeePlans::PlanMembership plan;
            plan.setMember(session.Member.card, session.Member.className());
            if (const PostingResult read = plan.load(); !read) {
                fail(QStringLiteral("plan"), read.message);
                return;
            }
            const Recordset offered = MSSQLMod::OpenSqlRs(
                QStringLiteral("SELECT rid, 會費 FROM 會員方案 ORDER BY rid") + shopDb().dialect().limit(1));
            if (!offered.ok() || offered.rows().isEmpty()) {
                fail(QStringLiteral("plan"), offered.ok() ? QStringLiteral("no plan") : offered.error());
                return;
            }
            if (const PostingResult picked = plan.pick(offered.rowIds().first(), checkoutAt.date());
                !picked) {
                fail(QStringLiteral("plan"), picked.message);
                return;
            }
            const PostingResult r = plan.current().hasPlan ? plan.renew(checkoutAt) : plan.join(checkoutAt);
            // Refused: a discount card, or another station's join or renewal first.
            if (r.failed())
                fail(QStringLiteral("plan"), r.message);
            else if (r && keep(tx, QStringLiteral("plan"), Money::whole(offered.rows().first().value(0).toLongLong()),
                               checkoutAt.date()))
                ++totals.otherPostings;
        } else {
            BookCondition::Event e;
            e.staff = staff;
            e.day = checkoutAt.date();
            e.walkIn = true;
            e.code = LoadSeed::kSaleCode;
            e.title = QStringLiteral("畫冊");
            e.volume = Money::whole(1);
            e.price = Money::whole(120);
            e.rate = 80;
            e.condition = BookCondition::kSold;
            e.amount = Money::whole(96);
            const PostingResult r = BookCondition::record(e);
            if (!r)
                fail(QStringLiteral("condition sale"), r.message);
            else if (keep(tx, QStringLiteral("condition sale"), e.amount, checkoutAt.date()))
                ++totals.otherPostings;
        }
    }

    // 交班統計's registration of the staff's day: 營收金額 as the report
    // reads it now, registered as 電腦營收 (and 實際營收), in the caller's
    // transaction.
    bool registerDay(const QDate &day)
    {
        ShiftReport::Filter f;
        f.staff = StaffSession.StaffName;
        f.range = ShiftReport::Range::Day;
        f.day = f.month = f.from = f.to = day;
        const ShiftReport::Result shift = ShiftReport::run(f, f.staff);
        if (!shift.errors.isEmpty())
            return fail(QStringLiteral("shift report"), shift.errors.join(QStringLiteral("; ")));
        const QString revenue = shift.boxes[12].text();
        const PostingResult r = CashRegister::registerCash(
            {QStringLiteral("0"), revenue, QStringLiteral("0"), QStringLiteral("0"), QString()},
            CashRegister::Computed{f, shift.boxes[12], true}, f.staff);
        return r || fail(QStringLiteral("registration"), r.message);
    }

    // One cycle in six sells a membership with its receipt: a points member
    // served here tops up; otherwise a monthly member buys a month.
    void buyMembership()
    {
        Clock::set(checkoutAt);
        using namespace MembershipPurchase;
        // A shared member keeps its low balance and its terms.
        if (meeting)
            return;
        if (session.Member.is(MemberClass::Points)) {
            buyPoints();
            return;
        }
        // A zero-rent member may buy a discount card, and rents at its rate from then on.
        if (!walkIn && session.Member.is(MemberClass::ZeroRent) && rng.bounded(2u) == 0)
            purchase(TermPurchase::Kind::Disc, session.Member.card, QStringLiteral("discount card "));
        else if (!shop.monthly.isEmpty())
            purchase(TermPurchase::Kind::Month, shop.monthly.at(int(rng.bounded(quint32(shop.monthly.size())))),
                     QStringLiteral("monthly purchase "));
    }

    // The first package of a month or a discount card for the card, with
    // its receipt; false when it was refused or failed.
    bool purchase(MembershipPurchase::TermPurchase::Kind kind, const QString &card, const QString &what)
    {
        using namespace MembershipPurchase;
        Clock::set(checkoutAt);
        TermPurchase t(kind);
        if (const PostingResult read = t.load(card, checkoutAt.date()); !read || t.packages.isEmpty())
            return fail(what + card, read ? QStringLiteral("no package") : read.message);
        const TermPurchase::Pick pick = t.pick(0, checkoutAt.date());
        Transaction tx;
        return purchased(t.post(card, pick, true, checkoutAt), card, Money::parse(pick.amount).value_or(Money()), tx);
    }

    // A purchase posted: counted, its price journalled, its receipt told.
    bool purchased(const MembershipPurchase::Posted &out, const QString &card, Money cash, Transaction &tx)
    {
        if (out.result.refused()) {
            ++totals.purchasesRefused;  // another station opened or renewed it first
            return false;
        }
        if (!out.result)
            return fail(QStringLiteral("purchase ") + card, out.result.message);
        if (!keep(tx, QStringLiteral("membership"), cash, checkoutAt.date()))
            return false;
        ++totals.purchases;
        if (o.journal)
            o.journal(QStringLiteral("P %1 %2 %3").arg(Clock::todayText()).arg(out.serial.value_or(-1)).arg(card));
        return true;
    }

    // A points member served here tops up with the first package.
    void buyPoints()
    {
        using namespace MembershipPurchase;
        const QString card = session.Member.card;
        PointsPurchase p;
        if (const PostingResult read = p.load(card); !read || p.packages.isEmpty()) {
            fail(QStringLiteral("points purchase ") + card, read ? QStringLiteral("no package") : read.message);
            return;
        }
        PointsPurchase::Form f;
        const PointsPurchase::Package &pkg = p.packages.first();
        f.card = card;
        f.amount = pkg.amount;
        f.points = pkg.points;
        f.rate = pkg.rate;
        f.freeBooks = pkg.freeBooks;
        f.ticks = QList<bool>(p.categories.size(), true);
        Transaction tx;
        purchased(p.post(f, true, checkoutAt), card, Money::parse(f.amount).value_or(Money()), tx);
    }

    // Timed reading: a package for this member (in points for a points
    // member) and a reading started on the outer area, both on a token
    // another station may take first; then a reading of any station checked
    // out with its receipt (another station may check it out first) and now
    // and then a package closed.
    void readInTheShop()
    {
        using namespace TimedReading;
        Clock::set(checkoutAt);
        const QString card = walkIn ? QString() : session.Member.card;
        const bool points = !walkIn && session.Member.is(MemberClass::Points);
        const auto started = [&](Kind kind, bool receipt) {
            ReadingStart s;
            if (const PostingResult read = s.load(checkoutAt); !read) {
                fail(QStringLiteral("reading start"), read.message);
                return;
            }
            s.mode = kind == Kind::Package && points ? PayMode::Points : PayMode::Money;
            s.chooseKind(kind, checkoutAt);
            if (kind == Kind::Package && (!s.choosePackage(0, checkoutAt) || !s.package)) {
                fail(QStringLiteral("reading package"), QStringLiteral("no package"));
                return;
            }
            s.clickToken(1 + int(rng.bounded(108u)), checkoutAt);
            s.takeMember(card, session.Member.className(), {});
            // A package is paid at the start, in money or points; a timed reading at its checkout.
            const Money cash = kind == Kind::Package && s.mode == PayMode::Money && s.package
                                   ? Money::whole(s.package->price) : Money();
            Transaction tx;
            const Posted p = s.post(QStringLiteral("無"), QStringLiteral("無"), receipt, checkoutAt);
            if (p.result.refused() && p.result.reason == TokenTaken)
                ++totals.readingsRefused;
            else if (!p.result)
                fail(QStringLiteral("reading start ") + storedName(kind), p.result.message);
            else if (keep(tx, QStringLiteral("reading start"), cash, checkoutAt.date()) && receipt) {
                ++totals.readings;
                journalReading(p.serial, s.token);
            }
        };
        started(Kind::Package, true);
        started(Kind::Timed, false);

        ReadingCheckout c;
        if (const PostingResult read = c.load(); !read) {
            fail(QStringLiteral("reading checkout"), read.message);
            return;
        }
        QList<int> timed, packages;
        for (const Token &t : c.board.tokens)
            if (t.inUse)
                (t.kind == Kind::Package ? packages : timed) << t.number;
        if (!timed.isEmpty()) {
            const int token = timed.at(int(rng.bounded(quint32(timed.size()))));
            c.pick(token, checkoutAt);
            c.mode = c.panel.memberClass == kPoints ? PayMode::Points : PayMode::Money;
            const Money cash = c.mode == PayMode::Money ? Money::whole(c.panel.amount.value_or(0)) : Money();
            Transaction tx;
            const Posted p = c.checkout(true, checkoutAt);
            if (p.result.refused() && p.result.reason == TokenGone)
                ++totals.readingsRefused;
            else if (!p.result)
                fail(QStringLiteral("reading checkout %1").arg(token), p.result.message);
            else if (keep(tx, QStringLiteral("reading checkout"), cash, checkoutAt.date())) {
                ++totals.readings;
                journalReading(p.serial, token);
            }
        }
        if (!packages.isEmpty() && rng.bounded(2u) == 0) {
            const PostingResult closed = releasePackageToken(packages.at(int(rng.bounded(quint32(packages.size())))));
            if (closed.failed())
                fail(QStringLiteral("package close"), closed.message);
        }
    }

    // A stock-in batch of this station, two books at 80 %: saved in one
    // transaction, each book's record replaced, its stock left alone.
    void stockIn()
    {
        StockBatch batch(StockBatch::Kind::StockIn, StationSuffix());
        if (const PostingResult opened = batch.open(); !opened) {
            fail(QStringLiteral("stock-in open"), opened.message);
            return;
        }
        for (int i = 0; i < 2; ++i) {
            const QString code = shop.books.at(int(rng.bounded(quint32(shop.books.size()))));
            if (const PostingResult staged = batch.scan(code, QStringLiteral("80")); !staged) {
                fail(QStringLiteral("stock-in scan ") + code, staged.message);
                return;
            }
        }
        if (const PostingResult saved = batch.save(StaffSession.StaffName); !saved)
            fail(QStringLiteral("stock-in save"), saved.message);
        else
            ++totals.stockIns;
    }

    // Goods sold through the sales cart: a drink with a tag and a snack, to
    // the member served here (in points for a points member) or, for the
    // walk-in reader, without a card.
    void sellGoods()
    {
        Clock::set(checkoutAt);
        SalesSession s;
        if (const SalesAnswer loaded = s.load(); !loaded.result) {
            fail(QStringLiteral("sales"), loaded.result.message);
            return;
        }
        // One sale in four is goods brought back (↓減: a line of -1), the
        // money or points given back.
        const bool broughtBack = rng.bounded(4u) == 0;
        for (const GoodsCatalogue::Category &c : s.Categories) {
            if (const SalesAnswer chosen = s.chooseCategory(c.name); !chosen.result || s.Items.isEmpty())
                continue;
            const GoodsCatalogue::Item &item = s.Items.at(int(rng.bounded(quint32(s.Items.size()))));
            if (const SalesAnswer picked = s.pickItem(item.rowId); !picked.result) {
                fail(QStringLiteral("sales pick ") + item.name, picked.result.message);
                return;
            }
            if (broughtBack)
                s.quantityDown();
            else if (rng.bounded(2u) == 0)
                s.quantityUp();
            if (const SalesAnswer added = s.add(); !added.result) {
                fail(QStringLiteral("sales add ") + item.name, added.result.message);
                return;
            }
            (void)s.tag(int(rng.bounded(5u)), {s.Lines.last().id});
        }
        if (s.Lines.isEmpty())
            return;
        if (!walkIn) {
            const SalesAnswer found = s.lookUpMember(1, session.Member.card);
            if (!found.result || !s.Member.attached()) {
                fail(QStringLiteral("sales member ") + session.Member.card, found.result.message);
                return;
            }
            s.setPayInPoints(s.Member.mayPayInPoints);
        }
        const Money cash = s.PayInPoints ? Money() : Money::whole(s.total());
        Transaction tx;
        const SalesAnswer sold = s.checkout(true);
        if (sold.result.refused() && sold.result.reason == PostSale::PointsShort)
            ++totals.salesRefused;
        else if (!sold.result)
            fail(QStringLiteral("sale"), sold.result.message);
        else if (keep(tx, broughtBack ? QStringLiteral("goods back") : QStringLiteral("goods"), cash, checkoutAt.date()))
            ++(broughtBack ? totals.goodsBack : totals.sales);
    }

    // A booth: a session started on one of the few booths (another station
    // may hold it), a drink ordered for it, and a booth in use, this
    // station's or another's, checked out an hour later (another station
    // may check it out first, or order for it in between).
    void visitBooth()
    {
        Clock::set(checkoutAt);
        const int booths = qBound(1, ServerSettings.BoothCount, 27);
        const qint64 booth = rng.bounded(quint32(booths));
        const BoothSessions::Mode mode = rng.bounded(2u) == 0 ? BoothSessions::Mode::Timed : BoothSessions::Mode::Package;
        UserCHSMod::BoothSession session;
        const PostingResult started =
            BoothSessions::start(booth, {false, {}, mode, 1, 1 + qint64(rng.bounded(3u))}, checkoutAt, &session);
        if (started.refused()) {
            ++totals.boothsRefused;
        } else if (!started) {
            fail(QStringLiteral("booth start %1").arg(booth), started.message);
        } else {
            const qint64 quantity = 1 + rng.bounded(2u);
            const PostingResult ordered = UserCHSMod::AddFoodOrderItem(
                booth, session.start,
                {{LoadSeed::kMealCode, QStringLiteral("綠茶"), quantity, Money::whole(35), quantity * 35}});
            if (ordered.refused())
                ++totals.boothsRefused;  // checked out at another station in between
            else if (!ordered)
                fail(QStringLiteral("booth order %1").arg(booth), ordered.message);
        }
        QList<UserCHSMod::BoothTileRow> rows;
        QList<qint64> inUse;
        for (const UserCHSMod::BoothTileRow &row : UserCHSMod::LoadBoothTiles(booths))
            if (row.state == QStringLiteral("1")) {
                rows << row;
                inUse << row.serial;
            }
        if (inUse.isEmpty())
            return;
        if (rng.bounded(2u) == 0)
            addToBooth(rows.at(int(rng.bounded(quint32(rows.size())))));
        const qint64 closing = inUse.at(int(rng.bounded(quint32(inUse.size()))));
        const QDateTime at = checkoutAt.addSecs(3600);
        BoothCheckout c;
        if (const PostingResult read = c.load(closing, at); !read) {
            fail(QStringLiteral("booth bill %1").arg(closing), read.message);
            return;
        }
        const Money cash = Money::whole(c.due);
        Transaction tx;
        const PostingResult closed = c.close(staffOf(o.cashId), QString(), at);
        if (closed.refused())
            ++totals.boothsRefused;
        else if (!closed)
            fail(QStringLiteral("booth checkout %1").arg(closing), closed.message);
        else if (keep(tx, QStringLiteral("booth"), cash, at.date()))
            ++totals.boothBills;
    }

    // One of the shop's few oldest open lines of a points or zero-rent
    // member (every station picks among the same few), as the desk's rented
    // list gives it; none when there is none or they could not be read.
    std::optional<DeskPostings::Renewal> oneOfTheOldest(const QString &what)
    {
        Recordset open = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT l.rid, l.卡號, l.國際書碼, l.書名, c.類別 FROM 外租內閱 l JOIN 客戶資料 c ON c.卡號 = l.卡號 "
                           "WHERE l.租況 = '已租' AND c.類別 IN ('零租', '點數') AND l.限還日期 > l.日期 ORDER BY l.rid")
            + shopDb().dialect().limit(3));
        if (!open.ok()) {
            fail(what, open.error());
            return std::nullopt;
        }
        QList<DeskPostings::Renewal> lines;
        for (; !open.isEOF(); open.MoveNext())
            lines << lineAtTheDesk({QStringLiteral("外租內閱"), open.rowId()}, open.text(QStringLiteral("卡號")),
                                   open.text(QStringLiteral("類別")), open.text(QStringLiteral("國際書碼")),
                                   open.text(QStringLiteral("書名")));
        if (lines.isEmpty())
            return std::nullopt;
        return lines.at(int(rng.bounded(quint32(lines.size()))));
    }

    static DeskPostings::Renewal lineAtTheDesk(const MemberBookLists::LineRef &line, const QString &card,
                                               const QString &memberClass, const QString &code, const QString &name)
    {
        DeskPostings::Renewal r;
        r.line = line;
        r.card = card;
        r.memberClass = memberClass;
        r.bookCode = code;
        r.bookName = name;
        return r;
    }

    // The renewal as the desk proposes it on the day given; false for a line
    // gone to the history meanwhile, or one whose renewal would move no date
    // (the journal tells renewals apart by the due date they started from).
    bool proposeRenewal(DeskPostings::Renewal &r, const QDate &day)
    {
        const MemberBookLists::Proposal shown = MemberBookLists::propose(r.line, day);
        if (!shown.ok || shown.newDue <= shown.shown.due)
            return false;
        r.pointsRowId = DayMembers::summary(r.card, day).pointsRowId;
        r.shown = shown.shown;
        r.rentText = shown.rent.text();
        r.feeText = shown.fee.text();
        r.newDue = shown.newDue;
        r.newBox = shown.newBox;
        r.toDebt = r.memberClass == QStringLiteral("零租") && rng.bounded(2u) == 0;
        r.staff = StaffSession.StaffName;
        return true;
    }

    // The day member desk's manual renewal of a line several desks may show
    // at once: one of the shop's few oldest open lines (every station picks
    // among the same few), read as the desk reads it and renewed with the
    // rent and fee it proposes. One time in three a second desk here renews
    // it first from the same reading, and the first desk's renewal must then
    // be refused. A zero-rent member's charge is paid in cash or moved to the
    // debt; a points member's is points.
    void renewAtTwoDesks()
    {
        Clock::set(checkoutAt);
        std::optional<DeskPostings::Renewal> r = oneOfTheOldest(QStringLiteral("renewal lines"));
        if (!r || !proposeRenewal(*r, checkoutAt.date()))
            return;
        const bool secondDeskFirst = rng.bounded(3u) == 0;
        if (secondDeskFirst)
            renewOnce(*r, false);
        renewOnce(*r, secondDeskFirst);
    }

    // The desk's copy swap of a line: the member took another book on the
    // shelf home instead. No cash moves; the stock moves by the copies.
    void swapAtTheDesk(const DeskPostings::Renewal &r)
    {
        if (shop.books.isEmpty())
            return;
        DeskPostings::SwapBook book;
        const QString code = shop.books.at(int(rng.bounded(quint32(shop.books.size()))));
        const PostingResult found = DeskPostings::findSwapBook(code, &book);
        if (found.failed()) {
            fail(QStringLiteral("swap book ") + code, found.message);
            return;
        }
        if (!found)
            return;  // none of it on the shelf now
        Transaction tx;
        const PostingResult p = DeskPostings::swapCopy(r.card, r.line, book, StaffSession.StaffName, Clock::today());
        if (p.refused()) {
            ++totals.swapsRefused;  // the line taken back or swapped elsewhere first, or the copy gone
            return;
        }
        if (!p) {
            fail(QStringLiteral("swap ") + r.bookCode, p.message);
            return;
        }
        if (keep(tx, QStringLiteral("swap"), Money(), Clock::today()))
            ++totals.swaps;
    }

    void swapOneOfTheOldest()
    {
        Clock::set(checkoutAt);
        if (const std::optional<DeskPostings::Renewal> r = oneOfTheOldest(QStringLiteral("swap lines")))
            swapAtTheDesk(*r);
    }

    // The desk's undo of one of the shop's latest returns (every station
    // picks among the same few): the line is out again, its fee cleared and
    // left on the member's balance for the clerk to settle by hand; no cash
    // moves. The journal names the fee cleared, which the check finds on
    // the balance and no longer on the line.
    void undoOneOfTheLatest()
    {
        Clock::set(checkoutAt);
        Recordset latest = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT rid FROM 外租內閱 WHERE 租況 = '已還' AND 卡號 <> ? ORDER BY 還書時間 DESC, rid DESC")
                + shopDb().dialect().limit(3),
            {kWalkInCard});
        if (!latest.ok()) {
            fail(QStringLiteral("undo lines"), latest.error());
            return;
        }
        QList<qint64> rids;
        for (; !latest.isEOF(); latest.MoveNext())
            rids << latest.rowId();
        if (rids.isEmpty())
            return;
        const qint64 rid = rids.at(int(rng.bounded(quint32(rids.size()))));
        Transaction tx;
        // The fee as the undo clears it: read in the undo's own transaction.
        Recordset line = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 卡號, 會員類別, 扣金 FROM 外租內閱 WHERE rid = ? AND 租況 = '已還'")
                + shopDb().dialect().forUpdate(),
            {rid});
        if (!line.ok()) {
            fail(QStringLiteral("undo line"), line.error());
            return;
        }
        if (line.isEOF()) {
            ++totals.undosRefused;  // out again already
            return;
        }
        const QString card = line.text(QStringLiteral("卡號"));
        const QString cls = line.text(QStringLiteral("會員類別"));
        const Money fee = line.money(QStringLiteral("扣金"));
        const PostingResult p =
            DeskPostings::undoReturn(card, {QStringLiteral("外租內閱"), rid}, StaffSession.StaffName, Clock::today());
        if (p.refused()) {
            ++totals.undosRefused;  // no copy on the shelf to take off again
            return;
        }
        if (!p) {
            fail(QStringLiteral("undo ") + QString::number(rid), p.message);
            return;
        }
        if (keep(tx, QStringLiteral("undo"), Money(), Clock::today())) {
            ++totals.undos;
            if (o.journal)
                o.journal(QStringLiteral("U 外租內閱 %1 %2 %3 %4").arg(rid).arg(card, cls.isEmpty() ? QStringLiteral("-") : cls, fee.text()));
        }
    }

    // One desk's renewal, its cash journalled with it; renewedHere: this
    // station's other desk renewed the same reading first, so it must not land.
    void renewOnce(const DeskPostings::Renewal &r, bool renewedHere)
    {
        const Money charge = Money::parse(r.rentText).value_or(Money()) + Money::parse(r.feeText).value_or(Money());
        const Money cash = r.memberClass == QStringLiteral("零租") && !r.toDebt ? charge : Money();
        Transaction tx;
        const PostingResult p = DeskPostings::renew(r, Clock::today(), Clock::timeText());
        if (p.refused()) {
            ++totals.renewalsRefused;  // renewed or taken back elsewhere first, or the points short
            return;
        }
        if (!p) {
            fail(QStringLiteral("renewal ") + r.bookCode, p.message);
            return;
        }
        if (renewedHere)
            fail(QStringLiteral("renewal ") + r.bookCode, QStringLiteral("renewed twice from one reading"));
        if (keep(tx, QStringLiteral("renewal"), cash, Clock::today())) {
            ++totals.renewals;
            if (o.journal)
                o.journal(QStringLiteral("N %1 %2 %3").arg(r.line.table).arg(r.line.rid).arg(Clock::dateText(r.shown.due)));
        }
    }

    // A party seated, then a booth bill opened and 實收 typed (the next
    // hundred above 應收) while people are added to the booth: one time in two this station adds a
    // person after the bill was priced, as another station may at any time.
    // 結帳 is then refused, the bill priced again, and 找零 must be of the new
    // 應收 and the 實收 typed; the drawer keeps 應收.
    void checkOutBoothWhilePeopleAdded()
    {
        Clock::set(checkoutAt);
        const int booths = qBound(1, ServerSettings.BoothCount, 27);
        // A party seated first (the booth may be taken: then any in use).
        const PostingResult seated = BoothSessions::start(
            rng.bounded(quint32(booths)), {false, {}, BoothSessions::Mode::Timed, 1, 1 + qint64(rng.bounded(3u))}, checkoutAt);
        if (seated.failed())
            fail(QStringLiteral("booth start"), seated.message);
        QList<UserCHSMod::BoothTileRow> inUse;
        for (const UserCHSMod::BoothTileRow &row : UserCHSMod::LoadBoothTiles(booths))
            if (row.state == QStringLiteral("1"))
                inUse << row;
        if (inUse.isEmpty())
            return;
        const UserCHSMod::BoothTileRow row = inUse.at(int(rng.bounded(quint32(inUse.size()))));
        const QDateTime at = checkoutAt.addSecs(5400);
        BoothCheckout c;
        if (const PostingResult read = c.load(row.serial, at); !read) {
            fail(QStringLiteral("booth bill %1").arg(row.serial), read.message);
            return;
        }
        const auto typedFor = [](qint64 due) { return QString::number((due / 100 + 1) * 100); };
        QString paid = typedFor(c.due);
        if (rng.bounded(2u) == 0) {
            const PostingResult added = UserCHSMod::StepBoothPeople(row.serial, row.start, 1);
            if (added.failed())
                fail(QStringLiteral("booth %1 people").arg(row.serial), added.message);
        }
        for (int priced = 0; priced < 3 && !c.lines.isEmpty(); ++priced) {
            Transaction tx;
            const PostingResult closed = c.close(staffOf(o.cashId), paid, at);
            if (closed) {
                if (keep(tx, QStringLiteral("booth"), Money::whole(c.due), at.date()))
                    ++totals.boothBills;
                return;
            }
            tx.rollback();
            if (closed.failed()) {
                fail(QStringLiteral("booth checkout %1").arg(row.serial), closed.message);
                return;
            }
            if (closed.reason != BoothCheckout::SessionChanged) {
                ++totals.boothsRefused;  // checked out or ordered for elsewhere first
                return;
            }
            // Priced again, as the window does: 找零 follows the new 應收.
            ++totals.boothsRepriced;
            if (const PostingResult read = c.load(row.serial, at); !read) {
                fail(QStringLiteral("booth bill %1").arg(row.serial), read.message);
                return;
            }
            if (paid.toLongLong() < c.due)
                paid = typedFor(c.due);
            if (c.change(paid) != QString::number(paid.toLongLong() - c.due))
                fail(QStringLiteral("booth bill %1").arg(row.serial),
                     QStringLiteral("priced again at %1 with 實收 %2, 找零 %3").arg(c.due).arg(paid, c.change(paid)));
        }
    }

    // A payable to the load's supplier entered, and the supplier's newest
    // open payables of the day (every station's) settled as the search
    // listed them. One time in three a listed payable is edited first (here;
    // another station may at any time), and the settlement must then be
    // refused as changed elsewhere: searched again, it settles what is
    // stored. Payables are no takings: the cash journalled is 0.
    void settlePayables()
    {
        Clock::set(checkoutAt);
        const QDate day = checkoutAt.date();
        Payables::Form entry;
        entry.supplierChosen = true;
        entry.supplierCode = LoadSeed::kSupplierCode;
        entry.day = day;
        entry.number = o.cashId + QLatin1Char('-') + checkoutAt.time().toString(QStringLiteral("HHmmss"));
        entry.payable = QString::number(100 + rng.bounded(900u));
        entry.refund = entry.cash = QStringLiteral("0");
        if (const PostingResult added = Payables::add(StaffSession.StaffName, entry); !added) {
            fail(QStringLiteral("payable"), added.message);
            return;
        }
        const auto listed = [&]() -> std::optional<QList<Payables::Payable>> {
            QString error;
            const auto found = Payables::search(LoadSeed::kSupplierCode, day, day, &error);
            if (!found) {
                fail(QStringLiteral("payables search"), error);
                return std::nullopt;
            }
            return found->mid(0, 2);
        };
        std::optional<QList<Payables::Payable>> ticked = listed();
        if (!ticked)
            return;
        if (!ticked->isEmpty() && rng.bounded(3u) == 0) {
            const Payables::Payable &p = ticked->first();
            Payables::Form edit;
            edit.supplierChosen = true;
            edit.supplierCode = p.code;
            edit.day = p.day;
            edit.number = p.number;
            edit.payable = (p.payable + Money::whole(5)).text();
            edit.refund = p.refund.text();
            edit.cash = p.cash.text();
            edit.remark = p.remark;
            const PostingResult changed = Payables::change(p.rowId, StaffSession.StaffName, edit, p);
            if (changed.failed())
                fail(QStringLiteral("payable change"), changed.message);
        }
        for (int searched = 0; searched < 3 && ticked && !ticked->isEmpty(); ++searched) {
            Payables::Payment pay;
            pay.cash = Payables::sums(*ticked).unpaid.text();
            Transaction tx;
            const PostingResult settled = Payables::settle(StaffSession.StaffName, LoadSeed::kSupplierCode, *ticked, pay);
            if (settled) {
                if (keep(tx, QStringLiteral("settlement"), Money(), day))
                    ++totals.settlements;
                return;
            }
            tx.rollback();
            if (settled.failed()
                || (settled.reason != Payables::ChangedMeanwhile && settled.reason != Payables::SettledMeanwhile)) {
                fail(QStringLiteral("settlement"), settled.message);
                return;
            }
            ++totals.settlementsRefused;  // edited or settled elsewhere since the search
            ticked = listed();
        }
    }

    // The people, hours and order dialogs on a booth in use as its tile showed
    // it: each lands only while the booth still runs that session (another
    // station may have checked it out, and a bill opened before must then be
    // priced again).
    void addToBooth(const UserCHSMod::BoothTileRow &row)
    {
        const auto counted = [this, &row](const QString &what, const PostingResult &r) {
            if (r.refused())
                ++totals.boothEditsRefused;
            else if (!r)
                fail(QStringLiteral("booth %1 %2").arg(row.serial).arg(what), r.message);
            else
                ++totals.boothEdits;
        };
        counted(QStringLiteral("people"), UserCHSMod::StepBoothPeople(row.serial, row.start, 1));
        counted(QStringLiteral("hours"), UserCHSMod::MoveBoothDeadline(row.serial, row.start, 1, checkoutAt));
        counted(QStringLiteral("order"),
                UserCHSMod::AddFoodOrderItem(row.serial, row.start,
                                             {{LoadSeed::kMealCode, QStringLiteral("綠茶"), 1, Money::whole(35), 35}}));
    }

    // The arrears window (Frm_vipcoedit) opened on the member, a repayment
    // at the counter now and then before its save: half the debt shown is
    // typed, and lands only on the balance the window showed.
    void arrearsWindow()
    {
        using namespace AccountChanges;
        const QString card = session.Member.card;
        const Loaded shown = load(Kind::Arrears, card);
        if (!shown.result) {
            fail(QStringLiteral("arrears window ") + card, shown.result.message);
            return;
        }
        if (!shown.found)
            return;
        if (rng.bounded(2u) == 0)
            repay();
        // Half of it; the window takes no amount below 0 (a debt a fee cut
        // took below 0, its log saying so, is left as it is).
        const Money half = Money::fromHundredths(shown.found->amount.hundredths() / 2);
        if (half < Money())
            return;
        Change c;
        c.card = card;
        c.staff = StaffSession.StaffName;
        c.remark = QStringLiteral("load");
        c.shown = *shown.found;
        c.typed = half.text();
        const Saved saved = save(Kind::Arrears, c);
        if (saved.result.refused() && saved.result.reason == ChangedMeanwhile)
            ++totals.windowsRefused;
        else if (!saved.result)
            fail(QStringLiteral("arrears window ") + card, saved.result.message);
        else
            ++totals.windowSaves;
    }

    void journalReading(const std::optional<qint64> &serial, int token)
    {
        if (o.journal)
            o.journal(QStringLiteral("T %1 %2 %3").arg(Clock::todayText()).arg(serial.value_or(-1)).arg(token));
    }

    // The temporary return (F5) of one of the card's lines rented today, the
    // station's own or another's (which may take it back first): a zero-rent
    // member or an in-shop reader is handed the refund in cash, a points or
    // monthly member gets points or the book back. Of a deposit payer's
    // lines the one with the most of its rent owed (轉欠) goes first: only
    // what was paid for it in cash comes out of the drawer.
    void takeBackOne()
    {
        Clock::set(checkoutAt);
        QString error;
        std::optional<QList<TemporaryReturn::Line>> open = TemporaryReturn::openLinesOfCard(session.Member.card, &error);
        if (!open) {
            fail(QStringLiteral("temporary return"), error);
            return;
        }
        QHash<qint64, Money> owed;  // 轉欠 by the live table's row id
        if (session.Member.depositPayer) {
            const Recordset rs = MSSQLMod::OpenSqlRs(
                QStringLiteral("SELECT rid, 轉欠 FROM 外租內閱 WHERE 卡號 = ? AND 租況 = '已租' AND 轉欠 > 0"),
                {session.Member.card});
            if (!rs.ok()) {
                fail(QStringLiteral("temporary return"), rs.error());
                return;
            }
            for (qsizetype i = 0; i < rs.rows().size(); ++i)
                owed.insert(rs.rowIds().at(i), Money::fromColumn(rs.rows().at(i).value(0)));
            std::stable_sort(open->begin(), open->end(), [&owed](const TemporaryReturn::Line &a, const TemporaryReturn::Line &b) {
                return owed.value(a.table == QStringLiteral("外租內閱") ? a.rid : -1)
                       > owed.value(b.table == QStringLiteral("外租內閱") ? b.rid : -1);
            });
        }
        const QString memberClass = session.Member.className();
        for (const TemporaryReturn::Line &line : std::as_const(*open)) {
            if (!TemporaryReturn::takesBack(line, checkoutAt.date()))
                continue;
            Transaction tx;
            const TemporaryReturn::TakenBack t = TemporaryReturn::takeBack(line, memberClass, staffOf(o.cashId), checkoutAt);
            const bool inCash = memberClass == TemporaryReturn::kZeroRentClass || memberClass == QStringLiteral("內閱");
            if (t.result.refused())
                ++totals.closedElsewhere;
            else if (!t.result)
                fail(QStringLiteral("temporary return ") + line.code, t.result.message);
            else if (keep(tx, QStringLiteral("temporary return"), inCash ? -t.refund : Money(), checkoutAt.date())) {
                ++totals.takenBack;
                if (owed.value(line.table == QStringLiteral("外租內閱") ? line.rid : -1) > Money())
                    ++totals.takenBackOwed;
            }
            return;
        }
    }

    void returnSome()
    {
        // Some come back on time, some days late.
        const QDateTime at(o.checkoutDay.addDays(rng.bounded(8u)), kOpening.addSecs(int(rng.bounded(36000u))));
        Clock::set(at);
        if (const PostingResult filled = BookReturn::fillStaging(); !filled) {
            fail(QStringLiteral("return staging"), filled.message);
            return;
        }
        QString error;
        const std::optional<QList<BookReturn::StagedLine>> open = BookReturn::openLinesOfCard(session.Member.card, &error);
        if (!open) {
            fail(QStringLiteral("open lines"), error);
            return;
        }
        // One time in five the desk renews or swaps one of these lines after
        // the return read them, as a second clerk may while the member is
        // at the counter: the return then takes the line as it now stands.
        if (!open->isEmpty() && !walkIn && rng.bounded(5u) == 0) {
            const BookReturn::StagedLine &read = open->at(int(rng.bounded(quint32(open->size()))));
            if (read.sourceTable == QStringLiteral("外租內閱")) {
                DeskPostings::Renewal r = lineAtTheDesk({read.sourceTable, read.sourceRid}, read.card,
                                                        session.Member.className(), read.code, read.title);
                ++totals.deskDuringReturn;
                if (rng.bounded(2u) == 0) {
                    if ((r.memberClass == QStringLiteral("零租") || r.memberClass == kPoints) && proposeRenewal(r, at.date()))
                        renewOnce(r, false);
                } else {
                    swapAtTheDesk(r);
                }
                Clock::set(at);
            }
        }
        for (const BookReturn::StagedLine &line : *open) {
            if (rng.bounded(4u) == 0)
                continue;   // kept a while longer
            const BookReturn::Mode mode = rng.bounded(4u) == 0 ? BookReturn::BoxReturn : BookReturn::DirectReturn;
            // A fee goes to the member's debt (or points) and is paid with
            // the arrears: a return takes no cash.
            Transaction tx;
            const BookReturn::Returned r = BookReturn::returnLine(line, session.Member.className(), mode, at);
            if (r.result.refused()) {
                ++totals.closedElsewhere;
            } else if (!r.result) {
                fail(QStringLiteral("return ") + line.code, r.result.message);
            } else if (keep(tx, QStringLiteral("return"), Money(), at.date())) {
                ++totals.returns;
                totals.fees += r.fee.amount;
                if (o.journal)
                    o.journal(QStringLiteral("R %1 %2 %3").arg(line.sourceTable).arg(line.sourceRid).arg(r.fee.amount.text()));
                // One late return in three has its fee cut at the counter (調逾金).
                if (r.fee.amount > Money() && rng.bounded(3u) == 0)
                    cutFee(r.fee.amount, at.date());
            }
        }
    }

    // The overdue-fee cut of a return (Frm_user_vipco): the fee lowered to
    // half, the difference given back to the debt or the points with its
    // log. No cash moves: the fee went to the debt.
    void cutFee(Money fee, const QDate &day)
    {
        AccountPostings::FeeCut cut;
        cut.memberClass = session.Member.className();
        cut.card = session.Member.card;
        cut.fees = fee;
        cut.typed = Money::fromHundredths(fee.hundredths() / 2).text();
        cut.staff = StaffSession.StaffName;
        if (const QString refused = AccountPostings::feeCutRefusal(cut); !refused.isEmpty()) {
            fail(QStringLiteral("fee cut"), refused);
            return;
        }
        Transaction tx;
        const AccountPostings::Posted p = AccountPostings::cutFees(cut);
        if (p.result.refused())
            ++totals.feeCutsRefused;  // the debt or points went below the cut meanwhile
        else if (!p.result)
            fail(QStringLiteral("fee cut"), p.result.message);
        else if (keep(tx, QStringLiteral("fee cut"), Money(), day))
            ++totals.feeCuts;
    }

    // Part of the arrears stored now (Frm_user_Hco): another station's
    // repayment meanwhile may leave less, which is refused, never paid twice.
    void repay()
    {
        const AccountPostings::Found found = AccountPostings::accountByCard(session.Member.card);
        if (!found.result) {
            fail(QStringLiteral("arrears"), found.result.message);
            return;
        }
        if (!found.account || found.account->debt <= Money())
            return;
        const Money debt = found.account->debt;
        const Money paid = Money::fromHundredths(1 + qint64(rng.bounded(quint64(debt.hundredths()))));
        Transaction tx;
        const AccountPostings::Posted p =
            AccountPostings::repay(found.account->card, paid.text(), debt, StaffSession.StaffName);
        if (p.result.failed())
            fail(QStringLiteral("repay"), p.result.message);
        else if (p.result && keep(tx, QStringLiteral("repayment"), paid, Clock::today()))
            ++totals.repayments;
    }

    // A deposit and a pledge taken from a member who holds neither
    // (Frm_user_HobjGo), else part or all of it given back (Frm_user_Hobj).
    // Never the member this station serves: its checkout logs deposits itself.
    void depositWork(const QString &card)
    {
        if (card == session.Member.card)
            return;
        const AccountPostings::Found found = AccountPostings::accountByCard(card);
        if (!found.result) {
            fail(QStringLiteral("deposit"), found.result.message);
            return;
        }
        if (!found.account)
            return;
        const AccountPostings::Account &a = *found.account;
        const bool holds = a.deposit > Money() || !(a.pledge.isEmpty() || a.pledge == QStringLiteral("無"));
        AccountPostings::Posted p;
        Transaction tx;
        if (!holds) {
            const Money amount = Money::fromHundredths(100 * (1 + qint64(rng.bounded(200u))) + 50 * qint64(rng.bounded(2u)));
            p = AccountPostings::takeDeposit({a.card, a.memberClass, QStringLiteral("身分證"), amount.text(),
                                              StaffSession.StaffName, session.Member.card});
            if (p.result && keep(tx, QStringLiteral("deposit"), amount, Clock::today()))
                ++totals.deposits;
        } else {
            const bool all = rng.bounded(2u) == 0 || a.deposit <= Money();
            const Money refund = all ? a.deposit : Money::fromHundredths(1 + qint64(rng.bounded(quint64(a.deposit.hundredths()))));
            AccountPostings::DepositReturn r;
            r.card = a.card;
            r.memberClass = a.memberClass;
            r.pledge = all ? QStringLiteral("無") : a.pledge;
            r.typed = refund.text();
            r.shownDeposit = a.deposit;
            r.depositNull = a.depositNull;
            r.staff = StaffSession.StaffName;
            p = AccountPostings::returnDeposit(r);
            if (p.result && keep(tx, QStringLiteral("deposit back"), -refund, Clock::today()))
                ++totals.refunds;
        }
        // Refusals are another station's work meanwhile (a deposit taken or
        // given back first); only a failure is an error.
        if (p.result.failed())
            fail(QStringLiteral("deposit ") + card, p.result.message);
    }

    const Options &o;
    const Shop &shop;
    Totals &totals;
    QRandomGenerator64 rng;
    QDateTime checkoutAt;
    QDate orderDay;                 // the day of this cycle's pre-order
    QDateTime orderAt;
    int overrunAnswer = Msg::AnsNo; // the deposit payer's overrun question
    // This cycle's shared member: the opener signed it in first and waits at
    // the checkout for a partner; the joiner signed it in after the opener.
    struct Meeting {
        QString card, opener;
        bool joined = false;
    };
    std::optional<Meeting> meeting;
    static constexpr qint64 kMeetingMs = 1000;     // a meeting older than this is over
    static constexpr qint64 kPartnerWaitMs = 300;  // the opener's wait for its partner
    CounterSession session;         // the counter's own session, as the window drives it
    CounterChoices choices;         // what the operator would set: no deposit, no pledge
    QString action;                 // 外租 or 內閱, the line kind chosen at the counter
    bool returnAtCheckout = false;  // 自還: the walk-in reader's books entered as returned
    bool walkIn = false;            // this cycle serves the walk-in reader
};
}  // namespace

QString Totals::summary() const
{
    return QStringLiteral("cycles %1, checkouts %2 (%3 books), copy gone %4, returns %5 (fees %6), "
                          "returned elsewhere first %7, repayments %8, deposits taken %9, given back %10, "
                          "memberships sold %11 (changed elsewhere first %12), timed readings %13 (token taken or "
                          "checked out elsewhere first %14), stock-ins %15, goods sales %16 (points short %17), "
                          "booth bills %18 (booth taken or changed elsewhere first %19), booth people, hours and "
                          "drinks added %20 (session gone or changed first %21), arrears windows saved %22 (changed "
                          "elsewhere first %23), desk renewals %24 (renewed or taken back elsewhere first %25), "
                          "booth bills priced again %26, settlements %27 (payables edited or settled elsewhere "
                          "first %28), pre-orders %29 (paid up, lowered or deleted %30), expenses, plan fees "
                          "and condition sales %31, temporary returns %32 (of lines owed %33), shared members met at "
                          "two stations %34, checkouts refused as the member changed at another station %35, rebate "
                          "paid %36, goods brought back %37, fee cuts %38 (refused %39), monthly members served %40 "
                          "(stopped at the books left %41), pre-orders met at two stations %44 (refused as changed or gone "
                          "at the other first %45), desk swaps %46 (changed elsewhere first %47), desk undos %48 "
                          "(refused %49), lines the desk changed after the return read them %50, errors %42, outages %43")
        .arg(cycles).arg(checkouts).arg(lines).arg(copyGone).arg(returns).arg(fees.text()).arg(closedElsewhere)
        .arg(repayments).arg(deposits).arg(refunds).arg(purchases).arg(purchasesRefused)
        .arg(readings).arg(readingsRefused).arg(stockIns).arg(sales).arg(salesRefused)
        .arg(boothBills).arg(boothsRefused).arg(boothEdits).arg(boothEditsRefused).arg(windowSaves).arg(windowsRefused)
        .arg(renewals).arg(renewalsRefused).arg(boothsRepriced).arg(settlements).arg(settlementsRefused)
        .arg(preOrders).arg(preOrderPayments).arg(otherPostings).arg(takenBack).arg(takenBackOwed)
        .arg(meetings).arg(changedElsewhere).arg(rebatesUsed).arg(goodsBack).arg(feeCuts).arg(feeCutsRefused)
        .arg(monthlyVisits).arg(stops)
        .arg(errors.size()).arg(outages.size() / 2 + outages.size() % 2)
        .arg(ordersMet).arg(preOrdersRefused)
        .arg(swaps).arg(swapsRefused).arg(undos).arg(undosRefused).arg(deskDuringReturn);
}

QString staffOf(const QString &cashId) { return QStringLiteral("load") + cashId; }

Totals run(const Options &o)
{
    Totals totals;
    QString suffix;
    if (!StationNumber::suffixFor(o.cashId, &suffix)) {
        totals.errors << QStringLiteral("no station %1 (01 to 05)").arg(o.cashId);
        return totals;
    }
    ServerSettings.CASHID = o.cashId;
    ServerSettings.StationSuffix = suffix;
    StaffSession.StaffName = staffOf(o.cashId);
    Shop shop;
    QString error;
    if (!readShop(&shop, &error)) {
        totals.errors << error;
        return totals;
    }
    // The cash journal, made by the seed; a shop seeded before it had one gets it here.
    if (const QString made = LoadCheck::ensureCashJournal(); !made.isEmpty()) {
        totals.errors << made;
        return totals;
    }
    // A station that stopped mid-scan left its cart; entering the rental mode empties it.
    if (const SqlResult cleared = CounterCart::clear(); !cleared) {
        totals.errors << cleared.error;
        return totals;
    }
    const std::function<bool(QString *)> answers =
        o.serverAnswers ? o.serverAnswers : [](QString *why) {
            return !shopDb().scalar(QStringLiteral("SELECT 1"), {}, why).isNull() && why->isEmpty();
        };
    const std::function<void(int)> wait = o.wait ? o.wait : [](int ms) { QThread::msleep(ulong(ms)); };
    const int first = firstCycle(o);
    for (int n = first; n < first + o.cycles; ++n) {
        const qsizetype errorsBefore = totals.errors.size();
        Cycle(o, shop, n, totals).run();
        // A station whose number another PC took over writes nothing more: it stops.
        if (const QString run = shopDb().config().applicationName; StationClaim::lost(run)) {
            totals.errors << StationClaim::lostText(run);
            break;
        }
        QString why;
        if (totals.errors.size() == errorsBefore || answers(&why)) {
            ++totals.cycles;
            continue;
        }
        // The server is away: this cycle's failures are the outage, told once.
        // Wait, twice as long each time, until it answers; then start from an
        // empty cart and run the cycle again.
        totals.errors.resize(errorsBefore);
        totals.outages << QStringLiteral("cycle %1: the server is away (%2)").arg(n).arg(why);
        qint64 waited = 0;
        int next = std::max(1, o.firstWaitMs);
        do {
            Clock::reset();
            wait(next);
            waited += next;
            next = std::min(next * 2, std::max(next, o.maxWaitMs));
        } while (!answers(&why));
        totals.outages << QStringLiteral("cycle %1: the server answers again after %2 ms").arg(n).arg(waited);
        if (const SqlResult cleared = CounterCart::clear(); !cleared)
            totals.errors << cleared.error;
        --n;
    }
    Clock::reset();
    return totals;
}

}  // namespace StationRun
