#include "counter/CounterSession.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/AfterScan.h"
#include "counter/BookScan.h"
#include "counter/CartLine.h"
#include "counter/CounterCart.h"
#include "counter/DueDates.h"
#include "counter/FeeQuote.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "members/MemberRecords.h"

#include <optional>

namespace {
const QString kScanTitle = QStringLiteral("刷入國際書碼");
const QString kZeroRent = QStringLiteral("零租");
const QString kPoints = QStringLiteral("點數");
const QString kMonthly = QStringLiteral("包月");
const QString kWalkIn = QStringLiteral("內閱");
}  // namespace

MemberClass memberClassOf(const QString &stored)
{
    const QString c = stored.trimmed();
    if (c == kZeroRent)
        return MemberClass::ZeroRent;
    if (c == kPoints)
        return MemberClass::Points;
    if (c == kMonthly)
        return MemberClass::Monthly;
    if (c == kWalkIn)
        return MemberClass::WalkIn;
    return MemberClass::None;
}

QString memberClassName(MemberClass c)
{
    switch (c) {
    case MemberClass::ZeroRent: return kZeroRent;
    case MemberClass::Points: return kPoints;
    case MemberClass::Monthly: return kMonthly;
    case MemberClass::WalkIn: return kWalkIn;
    case MemberClass::None: break;
    }
    return {};
}

// ---- sign-in ---------------------------------------------------------------------

CounterSession::LookUp CounterSession::lookUp(const MemberSignIn::KeyKind &kind, const QString &typed)
{
    LookUp l;
    State.SearchField = kind.column;
    State.SearchValue = typed;
    State.DupPending = 0;
    Recordset found = MemberSignIn::matchingMembers(kind, typed);
    if (!found.ok()) {
        // Out of reach is not "not found".
        l.kind = LookUp::Failed;
        l.message = found.error();
        return l;
    }
    if (found.RecordCount() >= 2) {
        State.DupPending = -1;
        l.kind = LookUp::Choose;
        return l;
    }
    if (found.isEOF()) {
        l.kind = LookUp::NotFound;
        l.message = MemberSignIn::notFoundMessage(kind, typed);
        return l;
    }
    l.found = MemberSignIn::readMember(found);
    l.kind = l.found.hasPassCode ? LookUp::AskPassCode : LookUp::Found;
    return l;
}

CounterAnswer CounterSession::signIn(const MemberSignIn::Member &m)
{
    CounterAnswer a;
    m_signingIn = true;
    signOut();
    m_signingIn = false;
    CounterMember &v = Member;
    v.cls = memberClassOf(m.kind);
    v.card = m.card;
    v.number = m.number;
    v.name = m.keys[0];
    v.birthday = m.boxes.value(6);
    v.debt = Money::leading(m.boxes.value(16));
    v.pledge = m.boxes.value(17);
    v.depositHeld = Money::leading(m.boxes.value(26));
    v.rebate = Money::leading(m.boxes.value(33));
    v.ratePct = m.boxes.value(27);
    v.depositPayer = m.depositPayer;
    v.depositBalance = v.depositPayer ? Money::leading(m.deposit) : Money();
    State.StoredCard = m.card;
    State.MemberNumber = m.number;
    State.BkLimit = m.bkLimit;
    State.NewBkLimit = m.newBkLimit;
    State.AgeBarred = m.ageBarred;
    State.RepeatWarn = m.repeatWarn;
    State.DepositWarn = m.depositWarn;
    if (v.is(MemberClass::Points)) {
        const MemberSignIn::PointsTerms t = MemberSignIn::pointsTerms(m.card);
        PointsRead = t;
        if (t.found) {
            v.ratePct = t.discount;
            State.FreeCats = t.freeCats;
            State.FreeBksLeft = t.freeLeft;
            v.vip = {t.newRate, t.nextRate, t.oldRate, t.prepaid};
        }
    }

    // On a server, what the sign-in reads next in one statement, the cart's
    // lines among them.
    const std::optional<MemberSignIn::SignInRows> read = MemberSignIn::signInRows(m);

    // Lines another card left in this station's cart (an unconfirmed cart, a
    // crash between scan and checkout) are never posted under this member.
    const MemberSignIn::CartLinesRead cart = MemberSignIn::cartLines(read);
    if (!cart.ok) {
        a.result = PostingResult::failure(QStringLiteral("刷書清單讀取失敗!!\n") + cart.error);
        a.say(a.result.message, Msg::Critical, kScanTitle);
        return a;
    }
    QList<CounterAnswer::LogLine> cleared;
    bool ownLines = false;
    for (const QVariantList &line : cart.rows) {  // 卡號, 國際書碼, 書名
        // As the clear's 卡號 <> ? takes them: a line without a card stays.
        if (line.value(0).isNull() || line.value(0).toString() == m.card) {
            ownLines = true;
            continue;
        }
        cleared.append({QStringLiteral("清除前一會員未確定的刷書:卡號%1 書碼%2 %3")
                            .arg(line.value(0).toString(), line.value(1).toString(), line.value(2).toString().trimmed()),
                        255});
    }
    {
        // The stale lines go with the visit log, in one transaction; the
        // visit log alone is a transaction of its own.
        std::optional<Transaction> tx;
        if (!cleared.isEmpty()) {
            tx.emplace(Transaction::NoSyncWait);
            const SqlResult r = MSSQLMod::ExecSql(
                QStringLiteral("DELETE FROM ") + CounterCart::table() + QStringLiteral(" WHERE 卡號 <> ?"), {m.card});
            if (!r) {
                a.result = PostingResult::failure(QStringLiteral("清除刷書清單失敗!!\n") + r.error);
                a.say(a.result.message, Msg::Critical, kScanTitle);
                return a;
            }
        }
        PostingResult logged = MemberSignIn::logVisit(m, v.className());
        if (logged && tx && !tx->commit())
            logged = PostingResult::failure(shopDb().lastError());
        if (!logged) {
            const QString visitFailed = QStringLiteral("租還會員記錄寫入失敗!!\n") + logged.message;
            // Undone with the visit log, the stale lines are still there.
            if (!cleared.isEmpty()) {
                a.result = PostingResult::failure(QStringLiteral("清除刷書清單失敗!!\n") + logged.message);
                a.say(a.result.message, Msg::Critical, kScanTitle);
                return a;
            }
            a.say(visitFailed, Msg::Critical, QStringLiteral("錯誤"));
        }
    }
    if (!cleared.isEmpty()) {
        a.log = cleared;
        a.cartChanged = true;
    }
    Figures = MemberSignIn::cardFigures(m.card, ShopSettings.startvol, ShopSettings.volumepk, Clock::today());
    SignInRows = read;
    // The totals of the member's own lines still in the cart (a cart held
    // over a sign-in again); an empty cart has none to read.
    if (const PostingResult t = ownLines ? refreshTotals() : totalsOf({}); t.failed()) {
        a.result = t;
        a.say(t.message, Msg::Critical, kScanTitle);
        return a;
    }
    markSignedIn(m.card);
    a.result = PostingResult::success({}, cleared.size());
    return a;
}

void CounterSession::markSignedIn(const QString &card)
{
    const QString table = MemberRecords::kSignedInTable + StationSuffix();
    const QString update = QStringLiteral("UPDATE %1 SET 卡號 = ?, 日期 = ?").arg(table);
    const QString insert = QStringLiteral("INSERT INTO %1 (卡號, 日期) SELECT ?, ?").arg(table);
    const QVariantList params{card, Clock::nowText()};
    // On a server one statement of its own (the row is scratch: nothing
    // waits for the disk); else the update, and the insert the first time.
    bool ok = false;
    if (const QString one = shopDb().dialect().updateElseInsert(update, insert, true);
        !one.isEmpty() && shopDb().transactionDepth() == 0) {
        QString error;
        (void)shopDb().scalar(one, params + params, &error);
        ok = error.isEmpty();
    } else {
        SqlResult r = MSSQLMod::ExecSql(update, params);
        if (r && r.rowsAffected == 0)
            r = MSSQLMod::ExecSql(insert, params);
        ok = r.ok;
    }
    if (ok)
        m_markedCard = card;
}

bool CounterSession::clearSignedIn(const QString &suffix, QString *error)
{
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1").arg(MemberRecords::kSignedInTable + suffix));
    if (!r && error)
        *error = r.error;
    return r.ok;
}

void CounterSession::setBalances(const MemberSignIn::Checks &c)
{
    if (c.points)
        Member.points = Money::leading(*c.points);
    if (c.monthBooks) {
        Member.monthBooks = Money::leading(*c.monthBooks).roundedToWhole();
        Member.monthEnd = c.monthEnd.value_or(QString());
    }
    if (c.refusal == MemberSignIn::Refusal::None || c.refusal == MemberSignIn::Refusal::PlanExpired)
        Member.plan = c.plan;
    State.PlanJoined = c.planJoined;
    State.PlanExpired = c.planExpired;
}

void CounterSession::clearMember()
{
    // A sign-in writes the next member over it.
    if (!m_markedCard.isEmpty() && !m_signingIn)
        markSignedIn(QString());
    Member = CounterMember();
    Figures = MemberSignIn::CardFigures();
    SignInRows.reset();
    PointsRead.reset();
    Totals = CartTotals::Totals();
    SpendDiscount = Money();
    m_confirmed.reset();
    m_overrun.reset();
    m_receiptChoices.reset();
    m_holdLines = 0;
    m_typedDeposit = Money();
}

bool CounterSession::membershipBought(const QString &card)
{
    if (!Member.signedIn() || card.isEmpty() || card != Member.card)
        return false;
    if (Member.is(MemberClass::Points)) {
        if (const auto points = MemberSignIn::pointsBalance(card))
            Member.points = *points;
        const MemberSignIn::PointsTerms t = MemberSignIn::pointsTerms(card);
        PointsRead = t;
        if (t.found) {
            Member.ratePct = t.discount;
            State.FreeCats = t.freeCats;
            State.FreeBksLeft = t.freeLeft;
            Member.vip = {t.newRate, t.nextRate, t.oldRate, t.prepaid};
        }
    } else if (Member.is(MemberClass::Monthly)) {
        if (const auto month = MemberSignIn::monthlyAllowance(card)) {
            Member.monthBooks = month->books;
            Member.monthEnd = month->endText;
        }
    }
    return true;
}

void CounterSession::signInWalkIn()
{
    clearMember();
    Member.cls = MemberClass::WalkIn;
    Member.card = kWalkInCard;
    Member.ratePct = QStringLiteral("100");
}

void CounterSession::signOut()
{
    clearMember();
    State.clearMemberFields();
    State.clearCartAnswers();
    State.BksOut = State.NewBksOut = State.AgeBarred = 0;
    State.BkLimit = State.NewBkLimit = 0;
    State.RepeatAllowAll = 0;
    State.PlanJoined = State.PlanExpired = 0;
}

// ---- the scan ----------------------------------------------------------------------

CartPricing::CouponTerms CounterSession::couponTerms() const
{
    return {ShopSettings.startvol, ShopSettings.volumepk, ShopSettings.volumeid, ShopSettings.volumeco,
            ShopSettings.volumecop, ShopSettings.volvip, ShopSettings.volbk};
}

bool CounterSession::couponInForce() const
{
    return ShopSettings.startvol == 1 && State.VoucherUsed == 0 && State.VoucherScanned != 0;
}

void CounterSession::noteTypedDeposit(const QString &typed)
{
    const Money m = typedAmount(typed).value_or(Money());
    // A minus sign typed still adds.
    m_typedDeposit = m < Money() ? -m : m;
}

Money CounterSession::depositAvailable() const
{
    return Member.depositPayer ? Member.depositBalance + m_typedDeposit : Money();
}

CounterAnswer CounterSession::scan(const QString &code, const CounterChoices &c)
{
    noteTypedDeposit(c.depositTyped);
    // Whether the code is there and the new-book count of the checks, in one read.
    const CartLine::Counts cart = CartLine::counts(code);
    if (cart.holdsCode && *cart.holdsCode)
        return remove(code, c);
    return addFrom(code, c, false, cart.holdsCode ? &cart : nullptr);
}

CounterAnswer CounterSession::addFrom(const QString &code, const CounterChoices &c, bool repeatSettled,
                                      const CartLine::Counts *cart)
{
    using namespace BookScan;
    CounterAnswer a;
    const QString memberClass = Member.className();
    const QString &card = Member.card;
    const QString &name = Member.name;
    const QDateTime now = Clock::now();
    auto refuse = [&a](const QString &text, int icon = Msg::NoIcon, const QString &title = {}, int reason = 0) {
        a.result = PostingResult::refusal(text, reason);
        a.say(text, icon, title);
        return a;
    };
    if (!repeatSettled) {
        const CartPricing::CouponTerms coupon = couponTerms();
        switch (CartPricing::couponScan(coupon, memberClass, code, State.VoucherUsed != 0)) {
        case CartPricing::CouponScan::UsedInPeriod:
            return refuse(CartPricing::couponUsedMessage(coupon.period), Msg::Critical,
                          CartPricing::couponUsedTitle(coupon));
        case CartPricing::CouponScan::Accepted:
            State.VoucherScanned = -1;
            a.say(CartPricing::couponAcceptedMessage(coupon), Msg::Information, QStringLiteral("憑卷租書"));
            return a;
        case CartPricing::CouponScan::NotCoupon:
            break;
        }

        const DepositGate gate{State.DepositWarn,
                               memberClass,
                               c.pledgeChoice,
                               ShopSettings.bkco,
                               ShopSettings.bkcoinfb,
                               typedAmount(c.depositTyped).value_or(Money()),
                               Member.depositHeld,
                               Member.points};
        if (depositMissing(gate)) {
            a.focus = CounterAnswer::Focus::DepositBox;
            return refuse(depositMessage(), Msg::Information, depositTitle());
        }
        if (overBookLimit(State.BkLimit, State.BksOut, Totals.books, memberClass)) {
            a.clearPicked = true;
            return refuse(bookLimitMessage(card, name, State.BkLimit, State.BksOut, QString::number(Totals.books)));
        }
        if (State.NewBkLimit > 0) {
            const qint64 newInCart = cart ? cart->newLines : CartLine::newLineCount();
            if (overNewBookLimit(State.NewBkLimit, State.NewBksOut, newInCart, memberClass)) {
                a.clearPicked = true;
                return refuse(newBookLimitMessage(card, name, State.NewBkLimit, State.NewBksOut, newInCart));
            }
        }
        if (memberClass != kWalkIn && State.RepeatWarn == QStringLiteral("Y") && State.RepeatAllowAll == 0) {
            if (const std::optional<RentedBefore> before = rentedBefore(card, code)) {
                a.ask = CounterAnswer::Ask::Repeat;
                a.question = {repeatQuestion(code, *before), Msg::NoIcon, repeatTitle()};
                a.buttons = Msg::YesNoCancel;
                return a;
            }
        }
    }

    QString error;
    std::optional<Book> book = readBook(code, &error);
    if (!book) {
        if (!error.isEmpty()) {
            a.result = PostingResult::failure(QStringLiteral("書籍資料讀取失敗!!\n") + error);
            a.say(a.result.message, Msg::Critical, kScanTitle);
            return a;
        }
        return refuse(notCataloguedMessage(code), Msg::Critical, kScanTitle);
    }
    if (book->stock < 1)
        return refuse(outOfStockMessage(code, *book), Msg::Information, kScanTitle, OutOfStock);
    if (const QString refusal = conditionMessage(*book); !refusal.isEmpty())
        return refuse(refusal);
    const AgeCheck age = ageCheck(*book, Member.birthday, State.AgeBarred, now.date());
    if (age == AgeCheck::Refused)
        return refuse(ageMessage(age, *book, name, Member.birthday));
    if (age != AgeCheck::Passes)
        a.say(ageMessage(age, *book, name, Member.birthday));
    if (inShopOnly(*book, memberClass, c.takeOut, now))
        return refuse(inShopOnlyMessage(*book));
    book->title.remove(QLatin1Char('\''));

    FeeQuote::Quote quote = FeeQuote::lookUp(memberClass, book->terms(), Member.vip.PrepaidAmt, now.date());
    if (!quote.found)
        return refuse(FeeQuote::noRuleMessage(memberClass, book->category));
    // A rent the rule leaves null is refused naming the rule, never rented for 0.
    if (const QString &column = c.takeOut ? quote.nullTakeOut : quote.nullInShop; !column.isEmpty())
        return refuse(FeeQuote::noRentMessage(quote, column));
    // A code the cart cannot be asked about counts as already there. Asked
    // once per scan: nothing writes the station's cart in between.
    const std::optional<bool> there = cart ? std::optional<bool>(false) : CartLine::inCart(code);
    if (!there || *there) {
        a.result = PostingResult::refusal(CartLine::duplicateMessage(code), AlreadyInCart);
        if (!c.feeding)
            a.say(a.result.message);
        return a;
    }
    FeeQuote::applyOverrides(quote, memberClass, book->terms(),
                             {Member.vip.NewRate, Member.vip.NextRate, Member.vip.OldRate, Member.vip.PrepaidAmt});

    const CartLine::Member line{card,
                                memberClass,
                                Member.ratePct,
                                Member.secondaryCard,
                                CartLine::action(c.takeOut, c.takeOutCaption),
                                State.ReadInReturnNow != 0};
    const CartPricing::DiscountDayTerms days{memberClass,      c.takeOut,       c.readIn,     Member.birthday,
                                             State.CouponAToday != 0, book->category, Clock::today()};
    if (const QString dayRefusal = CartPricing::discountDayRefusal(days, {line.action, quote.newMark()});
        !dayRefusal.isEmpty())
        return refuse(dayRefusal);
    // While the deposit pays the rent the operator may still call the scan
    // off: the cart as it stood is kept to put back.
    const bool depositAsks = Member.depositPayer && State.DepositToCash == 0 && State.DepositToDebt == 0;
    PendingOverrun pending{code, book->category, quote.newMark(),
                           depositAsks ? CartPricing::snapshot() : CartPricing::Snapshot{}, Member.plan[4]};
    const PostingResult added = CartLine::addToCart(*book, quote, line, now, c.cumulative && State.AddRulesOn != 0);
    if (added.refused())
        return refuse(added.message);
    if (added.failed()) {
        a.result = PostingResult::failure(QStringLiteral("刷書失敗,書籍未加入!!\n") + added.message);
        a.say(a.result.message, Msg::Critical, kScanTitle);
        return a;
    }
    a.cartChanged = true;

    // The member's fee plan on the line just scanned; the free book is counted
    // off only once the line holds it.
    if ((Member.is(MemberClass::ZeroRent) || Member.is(MemberClass::Points)) && State.PlanJoined != 0
        && State.PlanExpired == 0) {
        const auto &p = Member.plan;
        const CartPricing::PlanFields plan{p[0], p[3], p[4], p[5], p[6], p[7], p[8]};
        const std::optional<CartPricing::PlanPrice> price =
            CartPricing::planPrice(plan, line.action == QStringLiteral("外租"), CartLine::rentOf(quote, line));
        if (price && CartPricing::storePlanPrice(code, *price) && price->free)
            Member.plan[4] = price->freeBooksAfter;
    }
    if (CartPricing::applyDiscountDays(days) > 0 && State.DiscountNoticeShown == 0) {
        State.DiscountNoticeShown = -1;
        a.say(CartPricing::discountDayNotice());
    }
    if (depositAsks) {
        // The book's own rent after the plan and the discount days decides.
        // Totals is still the cart before this scan.
        const std::optional<CartPricing::LineRent> own = CartPricing::lineRent(code);
        if (depositAvailable() < Totals.rent + (own ? own->rent : Money())) {
            askOverrun(a, 0);
            m_overrun = pending;
            return a;
        }
    }
    pending.before = {};
    m_overrun = pending;
    return finishAdd(code, c, a);
}

CounterAnswer CounterSession::finishAdd(const QString &code, const CounterChoices &, CounterAnswer a)
{
    const PendingOverrun p = m_overrun.value_or(PendingOverrun{code, {}, 0, {}, {}});
    m_overrun.reset();
    const QString memberClass = Member.className();
    if (Member.is(MemberClass::Points) && !Member.card.isEmpty() && State.FreeBksLeft > 0
        && State.UseFreeBks == QStringLiteral("Y"))
        State.FreeBksLeft -= CartPricing::applyFreeCategory(State.FreeCats, State.FreeBksLeft);
    applySpendDiscount(a);
    for (const QString &l : CartPricing::applyRebates(memberClass, p.category, p.newMark, Clock::today()))
        a.log.append({l, 0});
    if (couponInForce())
        CartPricing::applyCouponRents(couponTerms());
    a.cartChanged = true;
    if (const PostingResult t = refreshTotals(); t.failed()) {
        a.result = t;
        a.say(t.message, Msg::Critical, kScanTitle);
        return a;
    }
    a.result = PostingResult::success();
    afterScan(code, a);
    return a;
}

void CounterSession::applySpendDiscount(CounterAnswer &a)
{
    QString error;
    const std::optional<CartPricing::SpendDiscount> d = CartPricing::applySpendDiscount(Member.className(), &error);
    if (!d)
        return;
    if (d->reached)
        a.log.append({d->logLine(), 2});
    SpendDiscount = Money::whole(d->total);
}

void CounterSession::afterScan(const QString &code, CounterAnswer &a)
{
    if (Member.is(MemberClass::Points)) {
        const AfterScan::TopUp t = AfterScan::pointsTopUp(Member.points, Totals.rent, State.TopUpAsked != 0);
        State.TopUpAsked = t.asked ? -1 : 0;
        a.openTopUp = t.open;
    } else if (Member.is(MemberClass::Monthly)) {
        const QStringList stops = AfterScan::monthlyStops(Member.monthBooks, Totals.books, Member.monthEnd, Clock::today());
        // One stop cancels the rental; nothing after it runs on the cleared counter.
        if (!stops.isEmpty()) {
            a.say(stops.first());
            a.cancelCounter = true;
            return;
        }
    }
    if (const std::optional<AfterScan::OtherReservation> r = AfterScan::reservedByOther(code, Member.card)) {
        a.log.append({r->logLine, 255});
        a.reservationTip = CounterAnswer::ReservationTip{r->tipTitle, r->tipText};
    }
}

CounterAnswer CounterSession::answerRepeat(const QString &code, int answer, const CounterChoices &c)
{
    if (answer == Msg::AnsNo) {
        CounterAnswer a;
        a.result = PostingResult::refusal({});
        return a;
    }
    if (answer == Msg::AnsCancel)
        State.RepeatAllowAll = -1;
    return addFrom(code, c, true);
}

CounterAnswer CounterSession::answerDepositOverrun(const QString &code, int answer, const CounterChoices &c)
{
    CounterAnswer a;
    a.cartChanged = true;
    if (!m_overrun || m_overrun->code != code) {
        a.result = PostingResult::refusal({});
        return a;
    }
    if (const int refusal = m_overrun->checkoutRefusal) {
        // Asked at the confirm: the choice is made for the cart as it is, and
        // the operator confirms again on the totals it leaves (the balances
        // as the refused confirm read them).
        m_overrun.reset();
        a.balancesRead = refusal == Checkout::BalanceChanged;
        if (answer == Msg::AnsYes) {
            State.DepositToCash = -1;
            State.DepositToDebt = 0;
            a.depositUseEnded = true;
        } else if (answer == Msg::AnsNo) {
            State.DepositToDebt = -1;
            State.DepositToCash = 0;
        }
        if (const PostingResult t = refreshTotals(); t.failed()) {
            a.result = t;
            a.say(t.message, Msg::Critical, kScanTitle);
            return a;
        }
        a.result = PostingResult::refusal({}, refusal);
        return a;
    }
    if (answer == Msg::AnsYes) {
        State.DepositToCash = -1;
        State.DepositToDebt = 0;
        a.depositUseEnded = true;
        return finishAdd(code, c, a);
    }
    if (answer == Msg::AnsNo) {
        State.DepositToDebt = -1;
        State.DepositToCash = 0;
        return finishAdd(code, c, a);
    }
    // Cancel: the cart goes back to what it was, the plan's free book with it.
    const PendingOverrun p = *m_overrun;
    m_overrun.reset();
    if (!CartPricing::restore(p.before))
        (void)MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + CounterCart::table() + QStringLiteral(" WHERE 國際書碼 = ?"),
                                {code});
    if (!CartPricing::lineRent(code))
        Member.plan[4] = p.freeBooksBefore;
    (void)refreshTotals();
    a.result = PostingResult::refusal({});
    return a;
}

CounterAnswer CounterSession::remove(const QString &code, const CounterChoices &c)
{
    noteTypedDeposit(c.depositTyped);
    CounterAnswer a;
    CartLine::Removed removed;
    const PostingResult taken = CartLine::removeFromCart(code, Member.className(), Clock::today(),
                                                         c.cumulative && State.AddRulesOn != 0, &removed);
    if (taken.failed()) {
        a.result = PostingResult::failure(QStringLiteral("退出刷書失敗,書籍仍在清單中!!\n") + taken.message);
        a.say(a.result.message, Msg::Critical, kScanTitle);
        return a;
    }
    // A free book goes back to the visit's allowance.
    if (removed.planFree && Member.plan[0] == QStringLiteral("免費書數"))
        Member.plan[4] = QString::number(Money::leading(Member.plan[4]).roundedToWhole() + 1);
    if (removed.categoryFree)
        ++State.FreeBksLeft;
    // The threshold and the category's rebates follow the smaller cart, by the
    // same rules as an add.
    applySpendDiscount(a);
    for (const QString &l : CartPricing::applyRebates(Member.className(), removed.category, removed.newMark, Clock::today()))
        a.log.append({l, 0});
    a.cartChanged = true;
    a.result = refreshTotals();
    if (a.result.failed())
        a.say(a.result.message, Msg::Critical, kScanTitle);
    return a;
}

bool CounterSession::moveLine(const QString &code, int key)
{
    if (State.ScanMode != 1 || code.isEmpty())
        return false;
    const qint64 days = key == 37 ? 1 : key == 39 ? -1 : 0;
    if (days == 0)
        return false;
    return bool(DueDates::moveLine(code, days));
}

PostingResult CounterSession::refreshTotals(QList<CartTotals::Line> *shown)
{
    QString error;
    const QList<CartTotals::Line> lines = CartTotals::lines(&error);
    if (!error.isEmpty())
        return PostingResult::failure(QStringLiteral("刷書清單讀取失敗!!\n") + error);
    if (shown)
        *shown = lines;
    return totalsOf(lines);
}

PostingResult CounterSession::totalsOf(const QList<CartTotals::Line> &lines)
{
    CartTotals::Terms terms;
    terms.memberClass = Member.className();
    terms.card = Member.card;
    terms.discount = SpendDiscount;
    terms.depositToCash = State.DepositToCash != 0;
    terms.deposit = depositAvailable();
    terms.rateText = Member.ratePct;
    terms.couponInForce = couponInForce();
    terms.pointsLeft = Member.points;
    // The points row's categories only tell which lines take no rate.
    if (!lines.isEmpty())
        CartTotals::readPointsTerms(terms);
    Totals = CartTotals::compute(lines, terms);
    if (Totals.rentBeforeRate)
        State.RentBeforeDisc = *Totals.rentBeforeRate;
    if (m_confirmed && m_confirmed->lines == cartKey(lines)) {
        // The cart the adjuster confirmed: its rent, not the rate's; the
        // rent before any rate stays the lines', and the rent the adjuster
        // took its discount from is kept beside it.
        State.RentBeforeDisc = Totals.rentBeforeRate.value_or(Totals.rent);
        State.AdjustedFrom = m_confirmed->before;
        State.RateBeforeAdjust = m_confirmed->rateBefore;
        Totals.rent = m_confirmed->rent;
        if (Totals.points) {
            Totals.pointsAfter = terms.pointsLeft - Totals.rent;
            Totals.onCredit = Totals.rent > Money() && Totals.pointsAfter < Money();
        }
    } else {
        m_confirmed.reset();
        State.AdjustedFrom.reset();
    }
    State.PointsOnCredit = Totals.onCredit ? -1 : 0;
    return PostingResult::success({}, Totals.books);
}

PostingResult CounterSession::setCartRate(qint64 ratePct)
{
    Member.ratePct = QString::number(ratePct);
    m_confirmed.reset();
    return refreshTotals();
}

QStringList CounterSession::cartKey(const QList<CartTotals::Line> &lines)
{
    QStringList key;
    for (const CartTotals::Line &l : lines)
        key << l.code + QLatin1Char('|') + QString::number(l.rent.hundredths()) + QLatin1Char('|') +
                   QString::number(l.toCash);
    return key;
}

PostingResult CounterSession::confirmDiscount(const CartAdjust::Discount &d)
{
    const qint64 rateBefore = Money::leading(Member.ratePct).roundedToWhole();
    Member.ratePct = QString::number(d.rate);
    QString error;
    const QList<CartTotals::Line> lines = CartTotals::lines(&error);
    if (!error.isEmpty()) {
        m_confirmed.reset();
        return PostingResult::failure(QStringLiteral("刷書清單讀取失敗!!\n") + error);
    }
    m_confirmed = ConfirmedDiscount{cartKey(lines), d.before, d.newRent, rateBefore};
    return totalsOf(lines);
}

CounterAnswer CounterSession::clearCart()
{
    CounterAnswer a;
    a.cartChanged = true;
    const bool hadBooks = Totals.books > 0;
    Totals = CartTotals::Totals();
    SpendDiscount = Money();
    const SqlResult cleared = CounterCart::clear();
    a.result = PostingResult::of(cleared);
    if (!cleared) {
        // The lines stay; the next sign-in clears those of another card.
        // An empty cart is not said to hold books.
        a.result = PostingResult::failure((hadBooks ? QStringLiteral("刷書清單清除失敗!! 書籍仍在清單中.\n")
                                                    : QStringLiteral("刷書清單清除失敗!!\n"))
                                          + cleared.error);
        a.say(a.result.message, Msg::Critical, kScanTitle);
    }
    return a;
}

// ---- checkout and holding a cart ----------------------------------------------------

std::optional<Money> CounterSession::typedAmount(const QString &typed)
{
    if (typed.trimmed().isEmpty() || pastTwoPlaces(typed))
        return std::nullopt;
    return Money::parse(typed.trimmed());
}

bool CounterSession::pastTwoPlaces(const QString &typed)
{
    // The reader refuses places past the second before it looks at the range.
    const QString caption = QStringLiteral("F9押金");
    return FieldReader::read(FieldReader::signedAmount(caption), typed.trimmed()).refusal
           == QStringLiteral("〔%1〕最多 2 位小數").arg(caption);
}

Checkout::Sale CounterSession::sale(const CounterChoices &c) const
{
    Checkout::Sale s;
    s.member = Member;
    // The deposit a payer's rent comes from: what is held plus what is typed now.
    s.member.depositBalance = depositAvailable();
    s.books = Totals.books;
    s.rent = Totals.rent;
    s.rentOutOfRange = Totals.outOfRange;
    s.pointsAfter = Totals.pointsAfter;
    s.spendDiscount = SpendDiscount;
    s.depositTyped = typedAmount(c.depositTyped).value_or(Money());
    s.pledge = c.pledge;
    s.pledgeChoice = c.pledgeChoice;
    s.remark = c.remark;
    s.DepositWarn = State.DepositWarn;
    s.UseFreeBks = State.UseFreeBks;
    s.PointsOnCredit = State.PointsOnCredit;
    s.RentBeforeDisc = State.RentBeforeDisc;
    s.AdjustedFrom = State.AdjustedFrom;
    s.RateBeforeAdjust = State.RateBeforeAdjust;
    s.DepositToCash = State.DepositToCash;
    s.DepositToDebt = State.DepositToDebt;
    return s;
}

CounterAnswer CounterSession::checkout(const CounterChoices &c, std::optional<bool> printReceipt)
{
    CounterAnswer a;
    const std::optional<Money> typed = typedAmount(c.depositTyped);
    // What is no amount ("1,200", full-width digits, letters) says so; an
    // amount below 0 is told by its range.
    if (!typed && !c.depositTyped.trimmed().isEmpty()) {
        a.result = PostingResult::refusal(pastTwoPlaces(c.depositTyped)
                                              ? QStringLiteral("F9押金：最多 2 位小數!!")
                                              : QStringLiteral("F9押金：必須是數字 (不可含逗號或全形數字)!!"),
                                          Checkout::DepositNotNumber);
        a.say(a.result.message);
        a.focus = CounterAnswer::Focus::DepositBox;
        return a;
    }
    if (!typed || *typed < Money()) {
        a.result = PostingResult::refusal(QStringLiteral("租書押金不得小於 0 "), Checkout::DepositNotNumber);
        a.say(a.result.message);
        a.focus = CounterAnswer::Focus::DepositBox;
        return a;
    }
    if (*typed > kMaxTypedAmount) {
        a.result = PostingResult::refusal(QStringLiteral("F9押金：金額超出範圍 (最多 %1)!!").arg(kMaxTypedAmount.text()),
                                          Checkout::DepositOutOfRange);
        a.say(a.result.message);
        a.focus = CounterAnswer::Focus::DepositBox;
        return a;
    }
    noteTypedDeposit(c.depositTyped);
    // The totals the checkout posts are the cart table's, read afresh.
    const qint64 shownBooks = Totals.books;
    if (const PostingResult t = refreshTotals(); t.failed()) {
        a.result = PostingResult::failure(QStringLiteral("租書確定失敗!! 無法讀取刷入的書籍.\n原因：") + t.message);
        a.say(a.result.message, Msg::Critical, QStringLiteral("租書確定"));
        return a;
    }
    // The screen shows books the station's cart no longer holds (a cart
    // emptied while the screen could not follow it): never "nothing to
    // confirm" beside a cart on the screen.
    if (shownBooks > 0 && Totals.books == 0) {
        a.result = PostingResult::refusal(
            QStringLiteral("畫面上的 %1 本書已不在這台電腦的刷書清單中,本次沒有寫入任何資料.\n"
                           "請先查看會員〔%2〕的租書記錄,已經租出的書不要再租;沒有租出的書請重新刷入,再按確定租書.")
                .arg(shownBooks)
                .arg(Member.card),
            Checkout::CartLost);
        a.say(a.result.message, Msg::Warning, QStringLiteral("租書確定"));
        a.cartChanged = true;
        return a;
    }
    const Checkout::Sale s = sale(c);
    if (const PostingResult checked = Checkout::check(s); !checked) {
        a.result = checked;
        if (checked.reason == Checkout::DepositShort) {
            askOverrun(a, Checkout::DepositShort);
            return a;
        }
        if (checked.reason == Checkout::DepositDemanded) {
            a.say(checked.message, Msg::Information, QStringLiteral("押金"));
            a.focus = CounterAnswer::Focus::DepositBox;
        } else {
            a.say(checked.message);
        }
        return a;
    }
    // An empty cart is told before the receipt question and before a serial is drawn.
    if (Totals.books == 0) {
        a.result = PostingResult::refusal(QStringLiteral("尚未租借書籍,不需〔確定租書〕"), Checkout::EmptyCart);
        a.say(a.result.message);
        return a;
    }
    // With printa_yn the operator is asked first; a caller that knows (the
    // headless station) says so.
    if (!printReceipt && ShopSettings.PRINTA == 1 && ShopSettings.printa_yn == 1) {
        m_receiptChoices = c;
        a.result = PostingResult::success();
        a.ask = CounterAnswer::Ask::Receipt;
        a.question = {QStringLiteral("是否列印租書收據?"), Msg::Question, QStringLiteral("列印收據")};
        a.buttons = Msg::YesNo;
        return a;
    }
    return post(c, printReceipt.value_or(ShopSettings.PRINTA == 1));
}

CounterAnswer CounterSession::answerReceipt(int answer)
{
    if (!m_receiptChoices) {
        CounterAnswer a;
        a.result = PostingResult::refusal({});
        return a;
    }
    const CounterChoices c = *m_receiptChoices;
    m_receiptChoices.reset();
    return post(c, answer == Msg::AnsYes);
}

CounterAnswer CounterSession::post(const CounterChoices &c, bool printReceipt)
{
    CounterAnswer a;
    // The last confirm's commit lost its answer on the network: whether it
    // landed is found out first, so a cart is never posted twice.
    switch (shopDb().settleDoubt()) {
    case ShopDb::Doubt::Landed:
        a.result = PostingResult::refusal(
            QStringLiteral("上一次〔確定租書〕在連線中斷前已經存檔,這次不再存檔.\n"
                           "請在〔租書記錄〕查看這位會員的租書,再按 Shift+Esc 取消刷書清單."),
            Checkout::PostedBefore);
        a.say(a.result.message, Msg::Warning, QStringLiteral("租書確定"));
        return a;
    case ShopDb::Doubt::Unknown:
        a.result = PostingResult::refusal(
            QStringLiteral("還無法確認上一次〔確定租書〕是否已存檔(商店資料庫尚未回應),這次不存檔;請稍候再按一次."),
            Checkout::PostedBefore);
        a.say(a.result.message, Msg::Warning, QStringLiteral("租書確定"));
        return a;
    case ShopDb::Doubt::NotLanded:
    case ShopDb::Doubt::None: break;
    }
    const Checkout::Sale s = sale(c);
    Checkout::Outcome out = Checkout::post(s, printReceipt);
    a.result = out.result;
    if (!out.result) {
        if (out.result.failed())
            a.say(out.result.message, Msg::Critical, QStringLiteral("租書確定"));
        else
            a.say(out.result.message);
        if (out.result.reason == Checkout::BalanceChanged)
            repriceOnStored(a);
        return a;
    }
    State.ReadInReturnNow = 0;
    a.status = Checkout::statusFigures(s);
    a.checkout = std::move(out);
    return a;
}

void CounterSession::repriceOnStored(CounterAnswer &a)
{
    QString error;
    const std::optional<Checkout::StoredBalances> b = Checkout::storedBalances(Member.card, Member.cls, &error);
    if (!b) {
        a.say(QStringLiteral("會員餘額讀取失敗!!\n") + error, Msg::Critical, QStringLiteral("租書確定"));
        return;
    }
    Member.depositHeld = b->deposit;
    if (Member.depositPayer)
        Member.depositBalance = b->deposit;
    Member.debt = b->debt;
    Member.rebate = b->rebate;
    Member.points = b->points;
    Member.monthBooks = b->monthBooks;
    a.balancesRead = true;
    a.cartChanged = true;
    // Rebate money paid on the cart comes down to what is left of it.
    QString rebateError;
    const QVariant used = shopDb().scalar(
        QStringLiteral("SELECT SUM(租金) FROM ") + CounterCart::table() + QStringLiteral(" WHERE 國際書碼 = ?"),
        {Checkout::kRebateLine}, &rebateError);
    if (rebateError.isEmpty() && !used.isNull() && -Money::fromColumn(used) > Member.rebate) {
        const SqlResult cut = Member.rebate > Money()
            ? MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET 租金 = ? WHERE 國際書碼 = ?"),
                                {(-Member.rebate).toColumn(), Checkout::kRebateLine})
            : MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + CounterCart::table() + QStringLiteral(" WHERE 國際書碼 = ?"),
                                {Checkout::kRebateLine});
        if (!cut)
            a.say(QStringLiteral("刷書清單更新失敗!!\n") + cut.error, Msg::Critical, QStringLiteral("租書確定"));
    }
    // The rest of a deposit payer's rent is asked again on the deposit there is now.
    if (Member.depositPayer && State.DepositToCash == 0)
        State.DepositToDebt = 0;
    if (const PostingResult t = refreshTotals(); t.failed()) {
        a.say(t.message, Msg::Critical, kScanTitle);
        return;
    }
    if (Member.is(MemberClass::Monthly)) {
        const QStringList stops = AfterScan::monthlyStops(Member.monthBooks, Totals.books, Member.monthEnd, Clock::today());
        if (!stops.isEmpty())
            a.say(stops.first());
    }
    if (Member.depositPayer && State.DepositToCash == 0 && depositAvailable() < Totals.rent)
        askOverrun(a, Checkout::BalanceChanged);
}

void CounterSession::askOverrun(CounterAnswer &a, int refusal)
{
    PendingOverrun p;
    p.checkoutRefusal = refusal;
    m_overrun = p;
    a.ask = CounterAnswer::Ask::DepositOverrun;
    a.question = {QStringLiteral("租金〔已大於〕押金,進入機制尋問:\n[是:押金抵至0,並轉付現金]\n"
                                 "[否:押金抵至0,並轉租欠金額]\n[取消:補足金額後,才能續租]"),
                  Msg::NoIcon, QStringLiteral("〔零租〕採〔租書由押金扣除〕")};
    a.buttons = Msg::YesNoCancel;
}

CounterAnswer CounterSession::hold()
{
    CounterAnswer a;
    a.focus = CounterAnswer::Focus::ScanBox;
    const QString &card = Member.card;
    if (const QString refusal = CounterCart::holdRefusal(card); !refusal.isEmpty()) {
        a.result = PostingResult::refusal(refusal);
        a.say(refusal);
        return a;
    }
    QString error;
    const std::optional<qint64> lines = CounterCart::heldLineCount(&error);
    if (!lines) {
        a.result = PostingResult::failure(QStringLiteral("租書保留失敗!!\n") + error);
        a.say(a.result.message, Msg::Critical, QStringLiteral("租書保留"));
        return a;
    }
    if (*lines == 0) {
        a.result = PostingResult::refusal(QStringLiteral("尚未刷入任何書籍,不需保留租書記錄!!"));
        a.say(a.result.message);
        return a;
    }
    m_holdLines = *lines;
    a.ask = CounterAnswer::Ask::Hold;
    a.question = {CounterCart::holdQuestion(card, *lines), Msg::Question, QStringLiteral("租書保留")};
    a.buttons = Msg::YesNo;
    return a;
}

CounterAnswer CounterSession::answerHold(int answer)
{
    CounterAnswer a;
    a.focus = CounterAnswer::Focus::ScanBox;
    if (answer != Msg::AnsYes || m_holdLines == 0) {
        a.result = PostingResult::refusal({});
        return a;
    }
    m_holdLines = 0;
    a.result = CounterCart::hold(Member.card);
    if (!a.result) {
        // The cart stays as it was, for another try.
        a.say(a.result.message, Msg::Critical, QStringLiteral("租書保留"));
        return a;
    }
    a.say(a.result.message);
    a.cancelCounter = true;
    a.focus = CounterAnswer::Focus::None;
    return a;
}
