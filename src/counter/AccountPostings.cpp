/*
 * Moves money and pledges on a member's row: arrears repaid, deposits taken and returned, overdue
 * fees cut. The repayment and both deposit postings check the typed amount first, then open a
 * transaction, change the balance with an UPDATE that carries its own condition, write the log row
 * and commit. An UPDATE that changes nothing is turned into a refusal naming the cause. The fee
 * cut is handed to AccountChanges, and clearing a pledge is a single statement. Refusals carry a
 * reason code beside the message, while database errors come back as failures.
 */
#include "counter/AccountPostings.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/NumberBox.h"
#include "counter/MemberLookup.h"
#include "db/QueryFacade.h"
#include "db/StationLink.h"
#include "db/StoredBalance.h"
#include "db/Transaction.h"
#include "members/AccountChanges.h"

#include <atomic>
#include <limits>

namespace AccountPostings {

namespace {
// A card number may be on more than one row; the lowest rid is the one that is read, locked and
// updated, so these steps agree on the row. The clause takes one bound value, the card, which must
// stand in its place among the other values.
const QString kFirstRow = QStringLiteral("rid = (SELECT MIN(rid) FROM 客戶資料 WHERE 卡號 = ?)");

Posted refused(const QString &message, int reason)
{
    return {PostingResult::refusal(message, reason), {}, {}};
}

Posted failed(const QString &error)
{
    return {PostingResult::failure(error), {}, {}};
}

// After an update that changed no row: a member gone, or a stored balance
// that no longer allows the amount.
Posted notApplied(const QString &card, const QString &balanceRefusal)
{
    // The empty update alone does not tell why, so the card's rows are counted: none means the
    // member is gone, any means the condition on the balance failed. The caller words the second
    // case, but its reason is AboveBalance whatever the wording.
    QString error;
    const QVariant rows = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {card}, &error);
    if (!error.isEmpty())
        return failed(error);
    if (rows.toLongLong() == 0)
        return refused(StoredBalance::memberGoneMessage(card), NoMember);
    return refused(balanceRefusal, AboveBalance);
}

// The member row a deposit posting moves, found and held for its transaction
// (locked on PostgreSQL, as the member file's delete holds it): its deposit
// as stored, or the refusal of a member gone (nothing written).
struct HeldDeposit {
    std::optional<Money> deposit;
    Posted refusal;
};
// Call this with the Transaction already open, since the row is held for that transaction. Either
// deposit is set or refusal says why not, so callers test deposit before they use it.
HeldDeposit heldDeposit(const QString &card)
{
    const StoredBalance::Read held = StoredBalance::locked(QStringLiteral("客戶資料"), QStringLiteral("押金"), kFirstRow, {card});
    if (!held.ok())
        return {std::nullopt, failed(held.error)};
    if (!held.found)
        return {std::nullopt, refused(StoredBalance::memberGoneMessage(card), NoMember)};
    return {held.value, {}};
}

Found readAccount(Recordset &rs)
{
    // Three outcomes: a failed query sets a failure in result, no row leaves account unset without
    // a failure, and a row fills account. Callers have to tell the first two apart.
    Found f;
    if (!rs.ok()) {
        f.result = PostingResult::failure(QStringLiteral("查詢會員失敗：") + rs.error());
        return f;
    }
    if (rs.isEOF())
        return f;
    Account a;
    a.rowId = rs.rowId();
    a.card = rs.text(QStringLiteral("卡號"));
    a.memberClass = rs.text(QStringLiteral("類別"));
    a.name = rs.text(QStringLiteral("姓名"));
    a.pledge = rs.text(QStringLiteral("抵押"));
    a.debt = rs.money(QStringLiteral("租欠金額"));
    a.deposit = rs.money(QStringLiteral("押金"));
    // Kept beside the amount because returnDeposit refuses a deposit that is NULL, even for a
    // refund of 0.
    a.depositNull = rs.isNull(QStringLiteral("押金"));
    f.account = a;
    return f;
}

// Must name each column readAccount asks for. The trailing blank matters, as the WHERE clause is
// appended directly.
const QString kAccountColumns = QStringLiteral("SELECT rid, 卡號, 類別, 姓名, 抵押, 租欠金額, 押金 FROM 客戶資料 ");
const QString kRepayAbove = QStringLiteral("錯誤：清付金額〔大過〕原欠金額");
const QString kRepayNotAbove = QStringLiteral("錯誤：清付金額〔小於等於〕0 ");
const QString kRefundWrong = QStringLiteral("錯誤：退押金　大於　原押金 (或) 退押金　小於　0");
const QString kDepositNotANumber = QStringLiteral("預押金額必須是數值,請輸入正確!");
const QString kDepositPastPlaces = QStringLiteral("預押金額最多 2 位小數,請輸入正確!");
}  // namespace

Found accountByRowId(qint64 rowId)
{
    Recordset rs = MSSQLMod::OpenSqlRs(kAccountColumns + QStringLiteral("WHERE rid = ?"), {rowId});
    return readAccount(rs);
}

Found accountByCard(const QString &card)
{
    Recordset rs = MSSQLMod::OpenSqlRs(kAccountColumns + QStringLiteral("WHERE ") + kFirstRow, {card});
    return readAccount(rs);
}

QStringList pledgeWords(QString *error)
{
    // *error is written only on failure, so it should be empty before the call; an empty list
    // without an error means the table has no words.
    QStringList words;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 抵押物品 FROM 抵押物品 ORDER BY 抵押物品 ASC"));
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return words;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        words << rs.text(QStringLiteral("抵押物品"));
    return words;
}

void askPledgeWords(QObject *context, const std::function<void(const QStringList &, const QString &)> &shown)
{
    // One question per window made: a window made again while the last one's
    // answer is still out gets its own.
    static std::atomic<quint64> serial{0};
    const QString key = QStringLiteral("抵押物品列表/%1").arg(++serial);
    // The query runs first, and the function returned afterwards hands its words and error to
    // shown. Both are captured by value because the locals are gone by then.
    StationLink::ask(context, key, [shown]() -> StationLink::Answer {
        QString error;
        const QStringList words = pledgeWords(&error);
        return [shown, words, error] { shown(words, error); };
    });
}

// ---- the overdue-fee cut --------------------------------------------------------------

QString feeCutRefusal(const FeeCut &cut)
{
    const std::optional<Money> typed = Money::parse(cut.typed);
    if (!typed)
        return QStringLiteral("請輸入數字(金額)");
    // Both ends are allowed: with fees of 50, typed amounts from 0 to 50 pass and 60 is refused.
    // The parse above has to come first, since typed is dereferenced here.
    if (*typed > cut.fees || *typed < Money())
        return QStringLiteral("調整逾期金不可大於[原逾期金]或小於0");
    // Within the fees: only a third decimal is left to refuse, never cut.
    return FieldReader::read(FieldReader::amount(QStringLiteral("調整逾期金")), cut.typed).refusal;
}

QString feeCutQuestion(const QString &typed)
{
    return QStringLiteral("確定要調整本次逾期金為 ") + typed + QStringLiteral(" ?");
}

Posted cutFees(const FeeCut &cut)
{
    // The reason is taken from the opening of the message, so a rewording in feeCutRefusal must
    // keep this test in step.
    if (const QString why = feeCutRefusal(cut); !why.isEmpty())
        return refused(why, why.startsWith(QStringLiteral("請輸入")) ? NotANumber : AboveBalance);
    // The typed amount is the new fee, not the reduction: fees of 50 cut to 30 give back 20, which
    // is -20 on arrears or +20 on points. A member of any other class has no balance to correct
    // here, so the call succeeds with nothing written.
    const Money back = cut.fees - *Money::parse(cut.typed);
    AccountChanges::Kind kind;
    if (cut.memberClass == QStringLiteral("零租") || cut.memberClass == QStringLiteral("包月"))
        kind = AccountChanges::Kind::Arrears;
    else if (cut.memberClass == QStringLiteral("點數"))
        kind = AccountChanges::Kind::Points;
    else
        return {PostingResult::success(), {}, {}};
    // Arrears go down by what is given back, points up.
    const Money delta = kind == AccountChanges::Kind::Arrears ? -back : back;
    const AccountChanges::Saved s = AccountChanges::shift(kind, cut.card, delta, cut.staff, kFeeCutRemark);
    return {s.result, s.before.amount, s.after.amount};
}

// ---- the arrears repayment ------------------------------------------------------------

Posted repay(const QString &card, const QString &typedPaid, Money shownDebt, const QString &staff)
{
    // An empty box is answered as an amount not above zero, before the parser could call it no
    // number.
    if (typedPaid.trimmed().isEmpty())
        return refused(kRepayNotAbove, NotAboveZero);
    const std::optional<Money> paid = Money::parse(typedPaid);
    if (!paid)
        return refused(NumberBox::refusal(NumberBox::Kind::Amount, QStringLiteral("清付金額"), typedPaid), NotANumber);
    // This compares with the debt the window showed, which may be out of date; the condition in
    // the UPDATE below decides against the stored one.
    if (*paid > shownDebt)
        return refused(kRepayAbove, AboveBalance);
    if (*paid <= Money())
        return refused(kRepayNotAbove, NotAboveZero);
    // The field reader comes after the range checks, so an amount out of range gets its own
    // message. Left for it is text that Money::parse takes but an amount field does not.
    if (const FieldReader::Reading read = FieldReader::read(FieldReader::amount(QStringLiteral("清付金額")), typedPaid); !read)
        return refused(read.refusal, NotANumber);
    if (card.isEmpty())
        return refused(MemberLookup::notOnFile(QStringLiteral("卡號"), card), NoMember);

    // The new balance and its log row belong together: each early return below leaves before
    // commit(), so neither is kept without the other.
    Transaction tx;
    QString error;
    // Never more than the arrears stored now: a repayment taken at another
    // station meanwhile is not paid twice.
    const QVariant after = shopDb().scalar(
        QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 - ? WHERE ") + kFirstRow +
            QStringLiteral(" AND 租欠金額 >= ? RETURNING 租欠金額"),
        {paid->toColumn(), card, paid->toColumn()}, &error);
    if (!error.isEmpty())
        return failed(error);
    // RETURNING gives a value only for a row that was changed, so null means that the card or the
    // arrears condition did not match.
    if (after.isNull())
        return notApplied(card, kRepayAbove);
    // The old balance is worked back from the stored result, not taken from the window. If 100 was
    // shown but 80 is stored, paying 30 leaves 50, and before becomes 50 + 30 = 80, which is what
    // the log records.
    Posted p{PostingResult::success({}, 1), Money::fromColumn(after) + *paid, Money::fromColumn(after)};
    const SqlResult logged = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 租欠還金 (員工, 日期, 卡號, 原欠, 清還) VALUES (?, ?, ?, ?, ?)"),
        {staff, Clock::todayText(), card, p.before.toColumn(), paid->toColumn()});
    if (!logged)
        return failed(logged.error);
    if (!tx.commit())
        return failed(shopDb().lastError());
    return p;
}

// ---- deposits and pledges -------------------------------------------------------------

Posted takeDeposit(const Deposit &d)
{
    if (d.card.isEmpty())
        return refused(QStringLiteral("請先確定〔會員〕,再執行〔抵押物品 | 押金〕動作"), NoMember);
    const FieldReader::Reading read = FieldReader::read(FieldReader::amount(QStringLiteral("押金")), d.typed);
    // The reader's message for too many decimals is recognised by its exact text; any other
    // refusal is told as not a number. Both carry the same reason.
    if (!read)
        return refused(read.refusal == QStringLiteral("〔押金〕最多 2 位小數") ? kDepositPastPlaces : kDepositNotANumber,
                       NotANumber);
    const std::optional<Money> amount = read.money;
    // The counter's checkout logs the deposits of the member it serves.
    if (!d.counterCard.isEmpty() && d.counterCard == d.card)
        return refused(QStringLiteral("會員已登入,無法執行〔抵押物品 | 押金〕\n"
                                      "請先退出會員登入後,再執行! (防止租書重覆寫入[押金記錄])"),
                       SignedIn);

    Transaction tx;
    // Only the hold and the member's existence matter here; whether a deposit or pledge is already
    // held is left to the UPDATE's condition, where a NULL deposit counts as 0.
    if (const HeldDeposit held = heldDeposit(d.card); !held.deposit)
        return held.refusal;
    QString error;
    // Only while the member still holds neither: a deposit taken at another
    // station meanwhile is not overwritten.
    const QVariant after = shopDb().scalar(
        QStringLiteral("UPDATE 客戶資料 SET 抵押 = ?, 押金 = COALESCE(押金, 0) + ? WHERE ") + kFirstRow +
            QStringLiteral(" AND COALESCE(押金, 0) <= 0 AND (抵押 IS NULL OR 抵押 = '' OR 抵押 = '無') RETURNING 押金"),
        {d.pledge, amount->toColumn(), d.card}, &error);
    if (!error.isEmpty())
        return failed(error);
    if (after.isNull()) {
        Posted p = notApplied(d.card, QStringLiteral("會員已有抵押物品.押金,無法再執行! (執行條件->押物=無{或空白},押金=0)\n"
                                                    "請使用{退押金物}"));
        // notApplied reports AboveBalance for any member still on file. Here the condition that
        // failed is the one on deposit and pledge, so the reason is changed; a missing member or a
        // database error keeps its own.
        if (p.result.reason == AboveBalance)
            p.result.reason = AlreadyHeld;
        return p;
    }
    Posted p{PostingResult::success({}, 1), Money::fromColumn(after) - *amount, Money::fromColumn(after)};
    // A pledge may be taken without money: an amount of 0 still stores the pledge word but adds no
    // line to the deposit log.
    if (*amount > Money()) {
        const SqlResult logged = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 押金記錄 (員工, 日期, 卡號, 類別, 押金) VALUES (?, ?, ?, ?, ?)"),
            {d.staff, Clock::todayText(), d.card, d.memberClass, amount->toColumn()});
        if (!logged)
            return failed(logged.error);
    }
    if (!tx.commit())
        return failed(shopDb().lastError());
    return p;
}

Posted returnDeposit(const DepositReturn &r)
{
    if (r.card.isEmpty())
        return refused(QStringLiteral("請先確定〔會員〕,再執行〔退還抵押物品〕動作"), NoMember);
    // What is no amount ("1,200", full-width digits, a third decimal, an empty
    // box) is told as such; an amount past the deposit or below 0 by the range.
    const FieldReader::Reading typed = FieldReader::read(
        FieldReader::signedAmount(QStringLiteral("退押金"), Money::fromHundredths(std::numeric_limits<qint64>::max())),
        r.typed);
    if (!typed)
        return refused(typed.refusal, NotANumber);
    const std::optional<Money> refund = typed.money;
    // A refund of 0 is allowed, so a pledge can be handed back with the deposit left as it is; so
    // is the full deposit. With 500 shown, 0 to 500 pass, while -1 and 501 are refused.
    if (r.depositNull || *refund < Money() || *refund > r.shownDeposit)
        return refused(kRefundWrong, AboveBalance);

    Transaction tx;
    const HeldDeposit held = heldDeposit(r.card);
    // The stored deposit is read under the transaction before anything is written, so the refusal
    // below can name both the amount shown and the amount now held.
    if (!held.deposit)
        return held.refusal;
    // Never more than the deposit stored now: one spent or given back at
    // another station since the window read it is told as such.
    if (!StoredBalance::covers(*held.deposit, -*refund, r.shownDeposit))
        return refused(StoredBalance::changedMessage(r.card, QStringLiteral("押金"), r.shownDeposit, *held.deposit,
                                                     QStringLiteral("元")),
                       ChangedMeanwhile);
    QString error;
    // The UPDATE repeats the balance condition, so the deposit cannot go below zero through this
    // statement even where the read above took no lock.
    const QVariant after = shopDb().scalar(
        QStringLiteral("UPDATE 客戶資料 SET 抵押 = ?, 押金 = 押金 - ? WHERE ") + kFirstRow +
            QStringLiteral(" AND 押金 >= ? RETURNING 押金"),
        {r.pledge, refund->toColumn(), r.card, refund->toColumn()}, &error);
    if (!error.isEmpty())
        return failed(error);
    if (after.isNull())
        return notApplied(r.card, kRefundWrong);
    // As in repay, the old balance is the stored result plus the amount: 200 left after a refund
    // of 300 gives 500 as the original deposit in the log.
    Posted p{PostingResult::success({}, 1), Money::fromColumn(after) + *refund, Money::fromColumn(after)};
    // Handing back a pledge without money changes the member's row but leaves no refund line.
    if (*refund > Money()) {
        const SqlResult logged = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 退押金記錄 (員工, 日期, 卡號, 類別, 原押金, 退押金) VALUES (?, ?, ?, ?, ?, ?)"),
            {r.staff, Clock::todayText(), r.card, r.memberClass, p.before.toColumn(), refund->toColumn()});
        if (!logged)
            return failed(logged.error);
    }
    if (!tx.commit())
        return failed(shopDb().lastError());
    return p;
}

PostingResult clearPledge(const QString &card)
{
    if (card.isEmpty())
        return PostingResult::refusal(QStringLiteral("請先確認會員身份"), NoMember);
    // Only the pledge word changes; the deposit stays. A single statement with no log row needs no
    // Transaction around it.
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 抵押 = '無' WHERE ") + kFirstRow, {card});
    if (!r)
        return PostingResult::failure(r.error);
    // The clause sets no condition on the pledge itself, so no row changed can only mean that the
    // card is not on file.
    if (r.rowsAffected == 0)
        return PostingResult::refusal(StoredBalance::memberGoneMessage(card), NoMember);
    return PostingResult::success({}, 1);
}

}  // namespace AccountPostings
