/*
 * Prices the lines of the cart table in place, one kind of offer at a time: spend-threshold
 * shares, discount days, fee plans, free categories, rebates and coupons. The passes share no
 * variables. They work from what the cart holds at the call and leave their rent, 優惠碼 mark or 方案備註
 * note in it for a later pass to find, so the order of the calls changes the result. A snapshot
 * taken before pricing lets restore drop the lines added since and put the old prices back on the
 * others.
 */
#include "counter/CartPricing.h"

#include "core/Clock.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "db/ShopDb.h"

#include <QList>
#include <algorithm>
#include <array>
#include <limits>

namespace CartPricing {

namespace {
const QString kPoints = QStringLiteral("點數");
const QString kZeroRent = QStringLiteral("零租");
const QString kReader = QStringLiteral("內閱");
const QString kTakeOut = QStringLiteral("外租");

// num / den to the nearest whole number, an exact half away from zero.
qint64 roundHalfAway(qint64 num, qint64 den)
{
    // The remainder takes the sign of num, so its size is compared and the step away from zero
    // follows num; den must be positive. 12550 / 100 gives q 125 and r 50, hence 126, and -12550 /
    // 100 gives -126.
    const qint64 q = num / den, r = num % den;
    if (2 * (r < 0 ? -r : r) >= den)
        return q + (num < 0 ? -1 : 1);
    return q;
}
}  // namespace

// ---- spend-threshold discount ----------------------------------------------

QString SpendDiscount::logLine() const
{
    return QStringLiteral("【租滿額折扣】折扣:") + QString::number(percent) + QStringLiteral("％ 計折扣金:")
           + QString::number(total);
}

// Also the gate for applyRebates: both offers keep separate columns for points and zero-rent
// members and have none for other classes.
bool spendDiscountApplies(const QString &memberClass)
{
    return memberClass == kPoints || memberClass == kZeroRent;
}

// Returns nothing when the class takes no part or a read fails; *error is set in the second case.
// A result with reached false means no threshold was met. *error can also be set beside a result,
// when a write failed.
std::optional<SpendDiscount> applySpendDiscount(const QString &memberClass, QString *error)
{
    if (!spendDiscountApplies(memberClass))
        return std::nullopt;
    Recordset cart = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 租金 FROM ") + CounterCart::table()
                                         + QStringLiteral(" ORDER BY rid"));
    if (!cart.ok()) {
        if (error)
            *error = cart.error();
        return std::nullopt;
    }
    Money sum;
    for (cart.MoveFirst(); !cart.isEOF(); cart.MoveNext())
        sum += cart.money(QStringLiteral("租金"));

    // The threshold compares with the rent in whole 元 or points; a total with
    // cents reaches a threshold only once it passes it.
    const QString column = memberClass == kPoints ? QStringLiteral("點數折扣") : QStringLiteral("零租折扣");
    // The highest threshold reached comes first and wins: with thresholds of 100 and 300, a total
    // of 250.50 is 25050 hundredths, which passes 10000 but not 30000. Rules at 100 percent take
    // nothing off and are passed over, so a lower threshold may serve instead. The column name is
    // joined into the text because a name cannot be bound; it is one of the two fixed names above.
    Recordset rule = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT ") + column + QStringLiteral(" AS p FROM 租滿額折扣 WHERE "
                                                                                         "COALESCE(滿金額, 0) * 100 <= ? "
                                                                                         "AND COALESCE(")
                                             + column + QStringLiteral(", 0) <> 100 ORDER BY 滿金額 DESC, rid"),
                                         {sum.hundredths()});
    if (!rule.ok()) {
        if (error)
            *error = rule.error();
        return std::nullopt;
    }
    SpendDiscount d;
    // With no rule left to apply, shares from an earlier call are cleared, or a cart that has
    // shrunk below the threshold would keep its discount.
    if (rule.isEOF()) {
        if (const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                                  + QStringLiteral(" SET 折扣金 = 0"));
            !r && error)
            *error = r.error;
        return d;
    }
    d.reached = true;
    d.percent = rule.integer(QStringLiteral("p"));
    // The stored percent is the part still paid: 90 leaves 10 off.
    const qint64 off = 100 - d.percent;
    // Shares in ten-thousandths of a unit are exact: rent (hundredths) × off (percent).
    qint64 unrounded = 0;
    for (cart.MoveFirst(); !cart.isEOF(); cart.MoveNext()) {
        // A rent of 12.55 with 10 off is 1255 × 10 = 12550 ten-thousandths, or 1.255, and is
        // stored as 1.26.
        const qint64 share = cart.money(QStringLiteral("租金")).hundredths() * off;
        unrounded += share;
        const Money rounded = Money::fromHundredths(roundHalfAway(share, 100));
        // A failed line keeps its previous share; the others are still written.
        if (const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                                  + QStringLiteral(" SET 折扣金 = ? WHERE rid = ?"),
                                              {rounded.toColumn(), cart.rowId()});
            !r && error)
            *error = r.error;
    }
    // Summed from the exact shares, so it can differ from the sum of the stored column: three
    // lines of 12.55 with 10 off add up to 37650, a total of 3, while the lines hold 1.26 each.
    d.total = unrounded / 10000;  // toward zero
    return d;
}

// ---- monthly discount days --------------------------------------------------

namespace {
// One row of 優惠日設定, cut down to the day asked for. from and to serve twice: as a window on the
// number of lines when a rule is chosen, and as the first and last position repriced.
struct DayRule {
    qint64 target = 0;
    QString category;
    qint64 newBooks = 0, oldBooks = 0, birthdayMark = 0, least = 0, from = 0, to = 0;
    Money rent;
    qint64 pct = 0, byPercent = 0;
    bool today = false;
    bool priced = true;  // the price it gives (租金, or 折數 by percent) is stored
};

// Rules come in rid order, which decides between several that fit. A failed read gives an empty
// list, the same as having no rules.
QList<DayRule> rulesOf(const QString &category, const QDate &today)
{
    QList<DayRule> out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 優惠日設定 WHERE 類別 = ? ORDER BY rid"), {category});
    // The table has a column for each day of the month, named without padding: the 7th reads a7.
    const QString dayColumn = QStringLiteral("a") + QString::number(today.day());
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext()) {
        DayRule r;
        r.target = rs.integer(QStringLiteral("對象"));
        r.category = rs.text(QStringLiteral("類別"));
        r.newBooks = rs.integer(QStringLiteral("新書"));
        r.oldBooks = rs.integer(QStringLiteral("舊書"));
        r.birthdayMark = rs.integer(QStringLiteral("執行"));
        r.least = rs.integer(QStringLiteral("限本"));
        r.from = rs.integer(QStringLiteral("本起"));
        r.to = rs.integer(QStringLiteral("本止"));
        r.rent = rs.money(QStringLiteral("租金"));
        r.pct = rs.integer(QStringLiteral("折數"));
        r.byPercent = rs.integer(QStringLiteral("金折"));
        r.today = rs.integer(dayColumn) == 1;
        // Checks the column that byPercent selects and not the other one. This keeps an unset
        // price apart from a price of 0, which is a valid one.
        r.priced = !rs.isNull(r.byPercent != 0 ? QStringLiteral("折數") : QStringLiteral("租金"));
        out << r;
    }
    return out;
}

// One count inside the window is enough, ends included: with 3 to 5, counts of 6 in all, 4
// take-out and 2 in-shop hold through the 4.
bool windowHolds(const DayRule &r, const std::array<qint64, 3> &counts)
{
    for (const qint64 n : counts)
        if (r.from <= n && n <= r.to)
            return true;
    return false;
}

// rowId stays -1 for a line not yet in the cart, which is how discountDayRefusal finds the scanned
// book again.
struct CartRow {
    qint64 rowId = -1;
    QString category, action, mark;
    qint64 newMark = 0;
    Money rent;
};
}  // namespace

// Gives the code a rule's 對象 is compared with: 1 points and 2 zero-rent for take-out, 4 and 5 for
// the same classes reading in, 3 for the walk-in reader whichever option is chosen, and 0 when
// nothing matches. Take-out is tested first and wins if both options are set.
int memberTarget(const DiscountDayTerms &t)
{
    if (t.memberClass == kReader)
        return 3;
    const int base = t.memberClass == kPoints ? 1 : t.memberClass == kZeroRent ? 2 : 0;
    if (base == 0)
        return 0;
    if (t.takeOutChosen)
        return base;
    if (t.readInChosen)
        return base + 3;
    return 0;
}

QString discountDayNotice()
{
    return QStringLiteral("優惠日啟動,優惠書名識別符號：生日{◆},書類{▲}");
}

namespace {
// The rid order fixes each line's position for the from and to of a rule. The mark is trimmed so
// that a blank-padded column still counts as unmarked. The braces fill CartRow by field order,
// which differs from the order of the SELECT.
QList<CartRow> cartRows()
{
    QList<CartRow> cart;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 書籍類別, 動作, 新書, 優惠碼, 租金 FROM ")
                                       + CounterCart::table() + QStringLiteral(" ORDER BY rid"));
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext())
        cart << CartRow{rs.rowId(), rs.text(QStringLiteral("書籍類別")), rs.text(QStringLiteral("動作")),
                        rs.text(QStringLiteral("優惠碼")).trimmed(), rs.integer(QStringLiteral("新書")),
                        rs.money(QStringLiteral("租金"))};
    return cart;
}

// The day's rule that reprices lines of the cart, with those lines; nothing
// when no rule applies to the member and the cart today.
struct DayChoice {
    DayRule rule;
    bool birthday = false;
    QList<CartRow> eligible;
};

// Picks one rule and then tests it. The birthday rule goes before the whole-catalogue rules, and
// those before the rules of the scanned category. If the picked rule fails a later test, such as
// not being on today, the result is nothing; the next rule is not tried.
std::optional<DayChoice> chooseDayRule(const DiscountDayTerms &t, const QList<CartRow> &cart)
{
    if (t.memberClass != kZeroRent && t.memberClass != kPoints && t.memberClass != kReader)
        return std::nullopt;
    const QString monthDay = t.today.toString(QStringLiteral("MMdd"));
    // Month and day are matched on the last four characters, and a text of four or fewer is turned
    // down. Without a birthday rule on file the member falls through to the ordinary rules.
    const bool birthday = !t.birthdayUsedToday && t.birthday.size() >= 5 && t.birthday.right(4) == monthDay
                          && !rulesOf(QStringLiteral("生日"), t.today).isEmpty();
    const QList<DayRule> catalogue = birthday ? QList<DayRule>() : rulesOf(QStringLiteral("全部書類"), t.today);
    const bool wholeCatalogue = !birthday && !catalogue.isEmpty();

    // Whole-catalogue and birthday choices count the full cart; a category choice counts the
    // scanned category's lines.
    std::array<qint64, 3> counts{};  // all, take-out, in-shop
    for (const CartRow &l : cart) {
        if (!wholeCatalogue && !birthday && l.category != t.category)
            continue;
        ++counts[0];
        ++counts[l.action == kTakeOut ? 1 : 2];
    }

    std::optional<DayRule> rule;
    if (birthday) {
        rule = rulesOf(QStringLiteral("生日"), t.today).first();
    } else if (wholeCatalogue) {
        // The same codes as memberTarget, except that anything other than take-out counts as
        // reading in: a points member gives 1 or 4, a zero-rent member 2 or 5.
        const qint64 code = t.memberClass == kReader ? 3
                            : (t.memberClass == kPoints ? 1 : 2) + (t.takeOutChosen ? 0 : 3);
        const bool anyOfCode = std::any_of(catalogue.begin(), catalogue.end(),
                                           [&](const DayRule &r) { return r.target == code; });
        // Rules written for this member's code shut out the rest. If there are none, the first
        // rule whose window holds is taken whatever its target, and the target test below decides
        // whether it stands.
        for (const DayRule &r : catalogue)
            if ((!anyOfCode || r.target == code) && windowHolds(r, counts)) {
                rule = r;
                break;
            }
    } else {
        for (const DayRule &r : rulesOf(t.category, t.today))
            if (windowHolds(r, counts)) {
                rule = r;
                break;
            }
    }
    if (!rule)
        return std::nullopt;

    const int target = memberTarget(t);
    // Target 0 covers points and zero-rent members for both kinds of line, but not the walk-in
    // reader, who needs a rule with target 3.
    const bool anyMember = rule->target == 0 && (t.memberClass == kPoints || t.memberClass == kZeroRent);
    if (!(anyMember || (target != 0 && rule->target == target)) || !rule->today)
        return std::nullopt;
    const bool newOnes = rule->newBooks > 0, oldOnes = rule->oldBooks == 1;
    if (!newOnes && !oldOnes)
        return std::nullopt;

    DayChoice choice{*rule, birthday, {}};
    for (const CartRow &l : cart) {
        // Next-new books (新書 2) go with the new ones here, since any mark above 0 counts as new.
        if (!(l.newMark > 0 ? newOnes : oldOnes))
            continue;
        // Lines marked C were made free by the fee plan and stay out of the offer. Lines marked A
        // are left out of an ordinary day but kept on a birthday, where they still hold their
        // position although applyDiscountDays does not price them again.
        if (l.mark == QStringLiteral("C") || (!birthday && l.mark == QStringLiteral("A")))
            continue;
        if (!birthday && !wholeCatalogue && l.category != rule->category)
            continue;
        // Targets 1 and 2 reach the take-out lines, 4 and 5 the others. A rule for any member, or
        // for the walk-in reader, takes both kinds.
        if (!anyMember && target != 3 && (l.action == kTakeOut) != (target == 1 || target == 2))
            continue;
        choice.eligible << l;
    }
    const qint64 n = choice.eligible.size();
    if (rule->least > 0 ? n < rule->least : !(n >= rule->from || n <= rule->to))
        return std::nullopt;
    return choice;
}
}  // namespace

// Runs the scan's choice ahead of time, with the book added as if it were already the last line,
// and returns an empty text when there is nothing to refuse. It writes nothing, so it can be
// called before the line is inserted.
QString discountDayRefusal(const DiscountDayTerms &t, const DiscountDayLine &line)
{
    QList<CartRow> cart = cartRows();
    cart << CartRow{-1, t.category, line.action, QString(), line.newMark, Money()};
    const std::optional<DayChoice> choice = chooseDayRule(t, cart);
    if (!choice || choice->rule.priced)
        return {};
    const bool scanned = std::any_of(choice->eligible.begin(), choice->eligible.end(), [](const CartRow &l) {
        return l.rowId == -1;
    });
    // The scanned line was appended last, so if it is eligible its position is the size of the
    // list. With from 2 and to 4, a third eligible book is refused and a fifth is let through,
    // since the rule would not price it.
    const qint64 pos = choice->eligible.size();
    if (!scanned || pos < choice->rule.from || pos > choice->rule.to)
        return {};
    return QStringLiteral("在〔優惠日設定〕中,〔類別 =%1,對象 =%2〕的〔%3〕未設定(空白),無法計算租金.")
        .arg(choice->rule.category, QString::number(choice->rule.target),
             choice->rule.byPercent != 0 ? QStringLiteral("折數") : QStringLiteral("租金"));
}

// Returns the number of lines written; a failed update is not counted. Calling it again after the
// next scan leaves the lines already marked alone.
qint64 applyDiscountDays(const DiscountDayTerms &t)
{
    const std::optional<DayChoice> choice = chooseDayRule(t, cartRows());
    // A rule without its price (an old row) is refused at the scan
    // (discountDayRefusal) and prices nothing here: never read as 0.
    if (!choice || !choice->rule.priced)
        return 0;
    const DayRule *const rule = &choice->rule;
    const QList<CartRow> &eligible = choice->eligible;
    const qint64 n = eligible.size();

    // The mark follows the rule's own 執行 column, not the way the rule was chosen.
    const QString mark = rule->birthdayMark != 0 ? QStringLiteral("A") : QStringLiteral("B");
    qint64 repriced = 0;
    // Positions start at 1 and both ends count: with from 2 and to 3, four eligible lines have the
    // second and third repriced. A line skipped for its mark still uses up its position.
    for (qint64 pos = 1; pos <= n; ++pos) {
        const CartRow &l = eligible.at(pos - 1);
        // A marked line keeps the price it was given: a birthday percentage
        // is taken once from the line's own rent, never again from its result.
        if (pos < rule->from || pos > rule->to || !l.mark.isEmpty())
            continue;
        Money rent = rule->rent;
        if (rule->byPercent != 0) {
            // Hundredths times percent over 10000 gives whole units: 15.00 at 80 is 1500 × 80 /
            // 10000 = 12. A result beyond 16 bits leaves the rent as it was, but the line still
            // gets the mark.
            const qint64 whole = Money::divide(l.rent.hundredths() * rule->pct, 10000);
            rent = whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max()
                       ? l.rent
                       : Money::whole(whole);
        }
        if (MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                  + QStringLiteral(" SET 租金 = ?, 優惠碼 = ? WHERE rid = ?"),
                              {rent.toColumn(), mark, l.rowId}))
            ++repriced;
    }
    return repriced;
}

// ---- fee plan ------------------------------------------------------------------

namespace {
// P percent of a whole rent, to the nearest whole number, an exact half to the even neighbour.
Money percentOf(const QString &pctText, qint64 rent)
{
    // The percent is taken in hundredths, hence the 10000: 90 percent of 25 is 9000 × 25 / 10000 =
    // 22.5, which goes to the even 22.
    return Money::whole(Money::divide(Money::leading(pctText).hundredths() * rent, 10000));
}
}  // namespace

// Works out the price without writing it; storePlanPrice does that. Nothing is returned when the
// plan has no price to give, and the line then keeps its rent. The rule's rent is rounded to a
// whole number first, and both the percentage and the remark use that figure.
std::optional<PlanPrice> planPrice(const PlanFields &plan, bool takeOut, Money ruleRent)
{
    const qint64 r = ruleRent.roundedToWhole();
    const QString head = plan.kind + QStringLiteral(" 原:") + QString::number(r);
    PlanPrice p;
    if (plan.kind == QStringLiteral("單本折扣")) {
        p.rent = percentOf(plan.single, r);
        p.remark = head + QStringLiteral(" 折:") + plan.single + QStringLiteral(" 計:") + p.rent.text();
    } else if (plan.kind == QStringLiteral("免費書數")) {
        // The rent stays at its starting zero and one book is used up: 3 left gives a remainder of
        // 2. The new remainder goes back in freeBooksAfter for the caller and is not stored here.
        // With none left the plan does not price the book.
        const qint64 left = Money::leading(plan.freeBooks).roundedToWhole();
        if (left <= 0)
            return std::nullopt;
        p.free = true;
        p.freeBooksAfter = QString::number(left - 1);
        p.remark = head + QStringLiteral(" 免費本數:") + plan.freeBooks + QStringLiteral(" 餘:") + p.freeBooksAfter;
    } else if (plan.kind == QStringLiteral("內閱外租一律N金點")) {
        const QString fixed = takeOut ? plan.outFixed : plan.inFixed;
        // A blank field means no fixed price, not a price of 0; a written 0 does make the book
        // free.
        if (fixed.trimmed().isEmpty())
            return std::nullopt;
        p.rent = Money::whole(Money::leading(fixed).roundedToWhole());
        p.remark = head + (takeOut ? QStringLiteral(" 外一律:") : QStringLiteral(" 內一律:")) + fixed;
    } else if (plan.kind == QStringLiteral("內閱外租一律N折扣")) {
        const QString pct = takeOut ? plan.outPct : plan.inPct;
        p.rent = percentOf(pct, r);
        p.remark = head + QStringLiteral(" 折:") + pct + (takeOut ? QStringLiteral(" 外計:") : QStringLiteral(" 內計:"))
                   + p.rent.text();
    } else {
        return std::nullopt;  // 純收會費 and anything unknown
    }
    return p;
}

// A free book alone gets the C mark, which keeps discount days off the line and tells
// removeFromCart that a free book was used. Other plan prices leave 優惠碼 untouched.
SqlResult storePlanPrice(const QString &code, const PlanPrice &price)
{
    if (price.free)
        return MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                     + QStringLiteral(" SET 租金 = ?, 方案備註 = ?, 優惠碼 = 'C' WHERE 國際書碼 = ?"),
                                 {price.rent.toColumn(), price.remark, code});
    return MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                 + QStringLiteral(" SET 租金 = ?, 方案備註 = ? WHERE 國際書碼 = ?"),
                             {price.rent.toColumn(), price.remark, code});
}

// ---- free category ------------------------------------------------------------

qint64 applyFreeCategory(const QString &category, qint64 freeLeft)
{
    if (category.isEmpty() || freeLeft <= 0)
        return 0;
    // Lines already at 0 are not selected, so they use up none of the allowance.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid FROM ") + CounterCart::table()
                                           + QStringLiteral(" WHERE 書籍類別 = ? AND 租金 > 0 ORDER BY rid"),
                                       {category});
    qint64 made = 0;
    // With 2 free books left and three paid lines, the two with the lowest rid become free. A
    // failed update does not count, so the next line may take its place.
    for (; rs.ok() && !rs.isEOF() && made < freeLeft; rs.MoveNext())
        if (MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                  + QStringLiteral(" SET 租金 = 0, 方案備註 = ? WHERE rid = ?"),
                              {kFreeCategoryRemark, rs.rowId()}))
            ++made;
    return made;
}

// ---- rebates -----------------------------------------------------------------------

QStringList applyRebates(const QString &memberClass, const QString &category, qint64 scannedNewMark,
                         const QDate &today)
{
    if (!spendDiscountApplies(memberClass))
        return {};
    Recordset rules = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 回饋優惠 WHERE 啟動 = 1 AND 類別 = ? AND 條件 = 0 "
                                                         "ORDER BY rid"),
                                          {category});
    // 1 new and old books, 2 new books only (a new book scanned), 3 old books only.
    int kind = 0;
    // The first rule that fits the scanned book settles the kind for the whole call. A next-new
    // book (新書 2) matches neither the new-only nor the old-only case and needs a rule for both.
    for (; rules.ok() && !rules.isEOF() && kind == 0; rules.MoveNext()) {
        const qint64 n = rules.integer(QStringLiteral("新書")), o = rules.integer(QStringLiteral("舊書"));
        if (n == 1 && o == 1)
            kind = 1;
        else if (n == 1 && o == 0 && scannedNewMark == 1)
            kind = 2;
        else if (n == 0 && o == 1 && scannedNewMark == 0)
            kind = 3;
    }
    if (kind == 0)
        return {};
    // Applies the kind to the lines already in the cart, so that the count covers the same sort of
    // book as the rule.
    const auto fits = [kind](qint64 newMark) { return kind == 1 || (kind == 2 ? newMark == 1 : newMark == 0); };
    Recordset cart = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 國際書碼, 新書, 方案備註 FROM ") + CounterCart::table()
                                             + QStringLiteral(" WHERE 書籍類別 = ? ORDER BY rid"),
                                         {category});
    if (!cart.ok())
        return {};
    struct Fitting {
        qint64 rowId;
        QString code, remark;
    };
    QList<Fitting> lines;
    for (; !cart.isEOF(); cart.MoveNext())
        if (fits(cart.integer(QStringLiteral("新書"))))
            lines << Fitting{cart.rowId(), cart.text(QStringLiteral("國際書碼")), cart.text(QStringLiteral("方案備註"))};
    const qint64 count = lines.size();
    // Turns the kind back into the flags a rule must carry: 1 needs both, 2 new without old, 3 old
    // without new.
    const qint64 wantNew = kind == 3 ? 0 : 1, wantOld = kind == 2 ? 0 : 1;
    const QString amountColumn = memberClass == kPoints ? QStringLiteral("點數金") : QStringLiteral("零租金");

    QStringList log;
    // Second walk over the same rules, now with the count known; n1 and n2 are both included. If
    // several rules match, each writes over the one before, so the last in rid order stays on the
    // lines while the log lists them all.
    for (rules.MoveFirst(); !rules.isEOF(); rules.MoveNext()) {
        if (rules.integer(QStringLiteral("新書")) != wantNew || rules.integer(QStringLiteral("舊書")) != wantOld
            || count < rules.integer(QStringLiteral("n1")) || count > rules.integer(QStringLiteral("n2")))
            continue;
        const qint64 amount = rules.integer(amountColumn);
        const QDate from = today.addDays(rules.integer(QStringLiteral("生效天數")));
        for (const Fitting &l : lines) {
            log << kRebateRemark + QStringLiteral("國際書碼:") + l.code + QStringLiteral(" 回饋金=") + QString::number(amount)
                       + QStringLiteral(" 生效日期=") + Clock::dateText(from);
            // The free-category note is kept, so the line still shows why its rent is 0.
            const QString remark = l.remark == kFreeCategoryRemark ? l.remark : kRebateRemark;
            (void)MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                        + QStringLiteral(" SET 方案備註 = ?, 生效日期 = ?, 回饋金 = ?, 回饋 = 'N' WHERE rid = ?"),
                                    {remark, Clock::dateText(from), Money::whole(amount).toColumn(),
                                     l.rowId});
        }
    }
    return log;
}

// ---- coupon --------------------------------------------------------------------------

CouponScan couponScan(const CouponTerms &t, const QString &memberClass, const QString &code, bool usedInPeriod)
{
    // Class setting 1 admits zero-rent members, 2 points members, and 0 the member's own class
    // unless that is the walk-in reader or 包月. Any other setting leaves the class empty and the
    // scan is not a coupon.
    QString couponClass;
    if (t.classes == 1)
        couponClass = kZeroRent;
    else if (t.classes == 2)
        couponClass = kPoints;
    else if (t.classes == 0 && memberClass != kReader && memberClass != QStringLiteral("包月"))
        couponClass = memberClass;
    if (couponClass.isEmpty() || couponClass != memberClass || t.on != 1)
        return CouponScan::NotCoupon;
    if (code.toUpper() != t.number.toUpper())
        return CouponScan::NotCoupon;
    if (!usedInPeriod)
        return CouponScan::Accepted;
    // Periods 0, 1 and 2 are those couponUsedMessage has words for. With another period, a coupon
    // already used is treated as no coupon.
    return t.period >= 0 && t.period <= 2 ? CouponScan::UsedInPeriod : CouponScan::NotCoupon;
}

QString couponUsedMessage(int period)
{
    static const QStringList when{QStringLiteral("本日"), QStringLiteral("本月"), QStringLiteral("本年")};
    return QLatin1Char('{') + when.value(period) + QStringLiteral("}已使用過{憑卷租書},不可再使用!!");
}

QString couponUsedTitle(const CouponTerms &t)
{
    return QStringLiteral("刷入憑卷號碼:") + t.number.toUpper();
}

QString couponAcceptedMessage(const CouponTerms &t)
{
    return QStringLiteral("刷入憑卷號碼:") + t.number.toUpper() + QStringLiteral("{確認},請刷入書碼進行優惠!!\n優惠書類:")
           + t.categories + QStringLiteral("\n新書一律:") + QString::number(t.newRent) + QStringLiteral(" 元/點\n舊書一律:")
           + QString::number(t.oldRent) + QStringLiteral(" 元/點\n\n當標示-1:表示依原租金");
}

// Goes over the whole cart, so it also reprices lines scanned before the coupon. A negative rent
// means the line keeps its own.
void applyCouponRents(const CouponTerms &t)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 書籍類別, 新書 FROM ") + CounterCart::table()
                                       + QStringLiteral(" ORDER BY rid"));
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext()) {
        const QString category = rs.text(QStringLiteral("書籍類別"));
        const qint64 rent = rs.integer(QStringLiteral("新書")) > 0 ? t.newRent : t.oldRent;
        // The category name is looked for anywhere in the coupon's text. An empty name would be
        // found in any text, so it is ruled out first.
        if (rent < 0 || category.isEmpty() || !t.categories.contains(category))
            continue;
        (void)MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                    + QStringLiteral(" SET 租金 = ?, 折扣金 = 0, 折數 = 100, 方案備註 = ? WHERE rid = ?"),
                                {Money::whole(rent).toColumn(), kCouponRemark, rs.rowId()});
    }
}

// ---- snapshot -------------------------------------------------------------------

namespace {
// snapshot reads these columns and restore writes them back by position, so both must use this one
// list. A column that pricing changes and that is missing here would not be undone.
const QStringList kScanColumns{QStringLiteral("租金"),     QStringLiteral("優惠碼"),   QStringLiteral("方案備註"),
                               QStringLiteral("限還日期"), QStringLiteral("限還書箱"), QStringLiteral("續租"),
                               QStringLiteral("停租"),     QStringLiteral("次數"),     QStringLiteral("逾期停止"),
                               QStringLiteral("折扣金"),   QStringLiteral("回饋金"),   QStringLiteral("生效日期"),
                               QStringLiteral("回饋")};
}  // namespace

// rows and rowIds run in parallel. ok is set after the read, so an empty cart (ok, no rows) can be
// told from a failed read.
Snapshot snapshot()
{
    Snapshot s;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, ") + kScanColumns.join(QStringLiteral(", "))
                                       + QStringLiteral(" FROM ") + CounterCart::table() + QStringLiteral(" ORDER BY rid"));
    if (!rs.ok())
        return s;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QVariantList row;
        for (const QString &c : kScanColumns)
            row << rs.value(c);
        s.rows << row;
        s.rowIds << rs.rowId();
    }
    s.ok = true;
    return s;
}

bool restore(const Snapshot &before)
{
    // A failed snapshot has no ids, and going on with it would delete the whole cart.
    if (!before.ok)
        return false;
    Transaction tx;
    QStringList kept;
    QVariantList ids;
    for (qint64 id : before.rowIds) {
        kept << QStringLiteral("?");
        ids << id;
    }
    // An empty snapshot drops the WHERE, because NOT IN with an empty list is not valid SQL; every
    // line then was added since and goes.
    const QString drop = QStringLiteral("DELETE FROM ") + CounterCart::table()
                         + (kept.isEmpty() ? QString() : QStringLiteral(" WHERE rid NOT IN (") + kept.join(QLatin1Char(',')) + QLatin1Char(')'));
    if (!MSSQLMod::ExecSql(drop, ids))
        return false;
    QStringList sets;
    for (const QString &c : kScanColumns)
        sets << c + QStringLiteral(" = ?");
    // The values follow the order of sets, with the rid last for the WHERE. A line removed since
    // the snapshot is not brought back: its update matches no row.
    for (int i = 0; i < before.rows.size(); ++i) {
        QVariantList params = before.rows.at(i);
        params << before.rowIds.at(i);
        if (!MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET ")
                                   + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rid = ?"),
                               params))
            return false;
    }
    return tx.commit();
}

// A failed read and a code not in the cart both give nothing.
std::optional<LineRent> lineRent(const QString &code)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 租金, 優惠碼 FROM ") + CounterCart::table()
                                           + QStringLiteral(" WHERE 國際書碼 = ?"),
                                       {code});
    if (!rs.ok() || rs.isEOF())
        return std::nullopt;
    return LineRent{rs.money(QStringLiteral("租金")), rs.text(QStringLiteral("優惠碼")).trimmed()};
}

}  // namespace CartPricing
