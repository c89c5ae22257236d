/*
 * Keeps the pre-orders in 預購記錄, where 取書 is 'N' for an open order and 'Y' for a collected one. The
 * postings check the form first, then work inside one Transaction that also journals the deposit
 * money moved into kDepositTable. add holds the member row and inserts; change, remove and collect
 * share onShownOrder, which locks the order and compares its money with what the window showed
 * before it writes. A return before commit is how a refusal or an error leaves nothing posted.
 */
#include "counter/PreOrders.h"

#include "core/ChangedElsewhere.h"
#include "core/Clock.h"
#include "core/FieldReader.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/StoredBalance.h"
#include "db/Transaction.h"

namespace PreOrders {

namespace {

// The table name is spelled out because allOpen joins 客戶資料, which has a 卡號 of its own. rowOf finds
// the columns by name, so their order here is free.
const QString kOpenColumns =
    QStringLiteral("預購記錄.rid, 預購記錄.員工, 預購記錄.日期, 預購記錄.卡號, 預購記錄.訂金, 預購記錄.預金, 預購記錄.差金, "
                   "預購記錄.名稱, 預購記錄.備註");
const QString kGone = QStringLiteral("此筆預購記錄已不在<未取書>列表(可能已被其他工作站修改、取書或刪除),請重新選取!!");

// Null is kept apart from 0, so a blank amount can be shown blank and orderChangedMessage can tell
// the two apart.
std::optional<qint64> wholeOrNull(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// A row of the lists by column name; the row id comes with the recordset.
Row rowOf(const Recordset &rs, int i, bool withMember)
{
    // The row is taken by index, not from the recordset's cursor, so the caller must make sure
    // that it exists. withMember may be true only when the query also selected 姓名, 電話 and 手機.
    const QVariantList &r = rs.rows().at(i);
    const auto at = [&](const char *name) { return r.value(rs.fieldIndex(QString::fromUtf8(name))); };
    Row row;
    row.rowId = rs.rowIds().value(i);
    row.staff = at("員工").toString();
    row.takenAt = at("日期").toString();
    row.card = at("卡號").toString();
    row.deposit = wholeOrNull(at("訂金"));
    row.amount = wholeOrNull(at("預金"));
    row.balance = wholeOrNull(at("差金"));
    row.title = at("名稱").toString();
    row.notes = at("備註").toString();
    if (withMember) {
        row.name = at("姓名").toString();
        row.phone = at("電話").toString();
        row.mobile = at("手機").toString();
    }
    return row;
}

Rows rowsOf(const Recordset &rs, bool withMember)
{
    Rows out;
    // A failed read is reported through ok and error, so the caller can tell it from a card
    // without orders.
    if (!rs.ok()) {
        out.ok = false;
        out.error = rs.error();
        return out;
    }
    for (int i = 0; i < rs.rows().size(); ++i)
        out.rows << rowOf(rs, i, withMember);
    return out;
}

// A box's amount in whole 元, from 0 to the shop's range (the columns hold
// whole 元): the refusal naming the box when it holds anything else.
struct Amount {
    qint64 value = 0;
    std::optional<PostingResult> refusal;
};

Amount amountOf(const QString &text, const QString &caption, Box box)
{
    const FieldReader::Reading r = FieldReader::read(FieldReader::wholeAmount(caption), text);
    if (!r)
        return {0, PostingResult::refusal(r.refusal, box)};
    return {r.whole, std::nullopt};
}

struct Amounts {
    qint64 deposit = 0, amount = 0;
    std::optional<PostingResult> refusal;
};

// The deposit is read first, so when both boxes are bad the refusal names the deposit box. The
// figures are 0 on a refusal, so refusal has to be looked at before they are used.
Amounts amountsOf(const Form &form)
{
    const Amount deposit = amountOf(form.deposit, QStringLiteral("已收訂金"), DepositBox);
    if (deposit.refusal)
        return {0, 0, deposit.refusal};
    const Amount amount = amountOf(form.amount, QStringLiteral("預購金額"), AmountBox);
    if (amount.refusal)
        return {0, 0, amount.refusal};
    return {deposit.value, amount.value, std::nullopt};
}

// One statement on the card's open row; refused when it is gone meanwhile.
PostingResult onOpenRow(const QString &sql, QVariantList params, const QString &card, qint64 rowId)
{
    // The row id and card are bound last because the WHERE is appended to sql. The statement
    // passed in must therefore have no WHERE of its own, and params must hold just its own values
    // in order.
    params << rowId << card;
    const SqlResult r = MSSQLMod::ExecSql(sql + QStringLiteral(" WHERE rid = ? AND 卡號 = ? AND 取書 = 'N'"), params);
    if (!r)
        return PostingResult::failure(r.error);
    // No row touched means that the order was deleted, collected or is not this card's; the
    // condition on 取書 keeps a collected order from being changed.
    if (r.rowsAffected == 0)
        return PostingResult::refusal(kGone, kRowGone);
    return PostingResult::success({}, r.rowsAffected);
}

// The card's open row locked for this posting, its money as stored now.
std::optional<Row> lockedOrder(const QString &card, qint64 rowId, PostingResult *why)
{
    // Setting 訂金 to itself changes no value but takes the write lock, and RETURNING reads the
    // money in the same statement. Inside the caller's transaction no other posting can then alter
    // the figures between this read and the write that follows.
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("UPDATE 預購記錄 SET 訂金 = 訂金 WHERE rid = ? AND 卡號 = ? AND 取書 = 'N' RETURNING 訂金, 預金, 差金, 名稱"),
        {rowId, card});
    if (!rs.ok()) {
        *why = PostingResult::failure(rs.error());
        return std::nullopt;
    }
    if (rs.rows().isEmpty()) {
        *why = PostingResult::refusal(kGone, kRowGone);
        return std::nullopt;
    }
    // The values come by position, in the order of the RETURNING list. Only the money and the
    // title are filled, which is what orderChangedMessage needs.
    const QVariantList &r = rs.rows().first();
    Row now;
    now.rowId = rowId;
    now.card = card;
    now.deposit = wholeOrNull(r.value(0));
    now.amount = wholeOrNull(r.value(1));
    now.balance = wholeOrNull(r.value(2));
    now.title = r.value(3).toString();
    return now;
}

// The member row a posting takes money for, found and held (on PostgreSQL
// locked, as the member file's delete locks it) before the order's row: a
// delete either waits for this posting and then sees its order, or went
// first and the posting is refused.
std::optional<PostingResult> memberRefusal(const QString &card)
{
    // The balance read here is not used; what matters is that the row exists and stays held until
    // the transaction ends.
    const StoredBalance::Read held =
        StoredBalance::locked(QStringLiteral("客戶資料"), QStringLiteral("押金"), QStringLiteral("卡號 = ?"), {card});
    if (!held.ok())
        return PostingResult::failure(held.error);
    if (!held.found)
        return PostingResult::refusal(StoredBalance::memberGoneMessage(card), kMemberGone);
    return std::nullopt;
}

// The money a posting took for the order (given back when below 0), dated now.
SqlResult journalDeposit(const QString &staff, const QString &card, qint64 rowId, qint64 amount)
{
    // A posting that moves no money, such as a change of title alone, succeeds here without a
    // journal line.
    if (amount == 0)
        return SqlResult{true, {}, 0, {}};
    // 預購 takes the order's rid, which ties the line to its order. Money given back is stored as a
    // negative 金額.
    return MSSQLMod::ExecSql(QStringLiteral("INSERT INTO ") + kDepositTable
                                 + QStringLiteral(" (員工, 日期, 卡號, 預購, 金額, 備註) VALUES (?, ?, ?, ?, ?, ?)"),
                             {staff, Clock::nowText(), card, rowId, amount, amount > 0 ? kTaken : kGivenBack});
}

enum class ForMember { Needed, NotNeeded };

// One posting on the card's open row as the window showed it: the member
// row held (when the posting takes money for the member), the order locked,
// every money figure still the one shown (else refused, nothing written),
// its statement, and the money this clerk took or gave back journalled, all
// or nothing.
PostingResult onShownOrder(const QString &sql, QVariantList params, const QString &card, const Row &shown,
                           std::optional<qint64> newDeposit, const QString &staff, ForMember member)
{
    // The transaction has to be open before the first lock, since the locks must last until the
    // commit.
    Transaction tx;
    if (member == ForMember::Needed)
        if (const std::optional<PostingResult> refused = memberRefusal(card))
            return *refused;
    PostingResult why;
    const std::optional<Row> now = lockedOrder(card, shown.rowId, &why);
    if (!now)
        return why;
    // The comparison comes after the lock; done earlier, another station could change the order
    // between the check and the write.
    if (const QString changed = orderChangedMessage(shown, *now); !changed.isEmpty())
        return PostingResult::refusal(changed, kOrderChanged);
    const PostingResult done = onOpenRow(sql, params, card, shown.rowId);
    if (!done)
        return done;
    // The journal gets the difference, not the new deposit: from 300 to 500 it is 200, from 300 to
    // 100 it is -200, and for a delete, which passes no new deposit, it is -300. The shown deposit
    // can stand for the stored one because the check above found them equal.
    const qint64 shownDeposit = shown.deposit.value_or(0);
    if (const SqlResult j = journalDeposit(staff, card, shown.rowId, newDeposit.value_or(0) - shownDeposit); !j)
        return PostingResult::failure(j.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return done;
}

}  // namespace

Rows openOf(const QString &card)
{
    return rowsOf(MSSQLMod::OpenSqlRs(QStringLiteral("SELECT ") + kOpenColumns
                                          + QStringLiteral(" FROM 預購記錄 WHERE 卡號 = ? AND 取書 = 'N' ORDER BY 日期, rid"),
                                      {card}),
                  false);
}

// No row is answered both for a failed read and for an order that is gone or collected; the error
// text is there to tell them apart. A caller that doesn't care may pass a null pointer.
std::optional<Row> openRow(const QString &card, qint64 rowId, QString *error)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT ") + kOpenColumns + QStringLiteral(" FROM 預購記錄 WHERE rid = ? AND 卡號 = ? AND 取書 = 'N'"),
        {rowId, card});
    if (error)
        *error = rs.error();
    if (!rs.ok() || rs.rows().isEmpty())
        return std::nullopt;
    return rowOf(rs, 0, false);
}

// The stored values go out as they are, with the column names as headers. Unlike the open lists,
// the newest collection comes first.
Grid collectedOf(const QString &card)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 備註, 取書, 取書日期 FROM 預購記錄 "
                       "WHERE 卡號 = ? AND 取書 = 'Y' ORDER BY 取書日期 DESC, rid DESC"),
        {card});
    Grid g;
    g.headers = rs.fieldNames();
    g.ok = rs.ok();
    g.error = rs.error();
    g.rows = rs.rows();
    return g;
}

OpenList allOpen()
{
    // The LEFT JOIN keeps orders whose member has been deleted, with name and phones empty, so
    // their deposits still count in the total.
    OpenList out;
    out.list = rowsOf(MSSQLMod::OpenSqlRs(QStringLiteral("SELECT ") + kOpenColumns
                                              + QStringLiteral(", 客戶資料.姓名, 客戶資料.電話, 客戶資料.手機 FROM 預購記錄 "
                                                               "LEFT JOIN 客戶資料 ON 客戶資料.卡號 = 預購記錄.卡號 "
                                                               "WHERE 預購記錄.取書 = 'N' ORDER BY 預購記錄.日期, 預購記錄.rid")),
                      true);
    // A null deposit adds nothing.
    for (const Row &r : out.list.rows)
        out.depositTotal += r.deposit.value_or(0);
    return out;
}

// Builds the "as shown" side of the comparison from the window's figures. The balance is derived
// as add and change store it: 500 less 200 gives 300. The title stays empty because it is not
// compared.
Row shownOrder(qint64 rowId, qint64 deposit, qint64 amount)
{
    Row r;
    r.rowId = rowId;
    r.deposit = deposit;
    r.amount = amount;
    r.balance = amount - deposit;
    return r;
}

QString orderChangedMessage(const Row &shown, const Row &now)
{
    const auto text = [](const std::optional<qint64> &v) { return v ? QString::number(*v) + QStringLiteral(" 元") : QStringLiteral("(空白)"); };
    QStringList moved;
    const auto figure = [&](const char *caption, const std::optional<qint64> &was, const std::optional<qint64> &is) {
        // The optionals are compared as such, so a null against 0 counts as a change and is
        // reported as (空白) against 0 元.
        if (was != is)
            moved << QString::fromUtf8(caption) + QStringLiteral(":畫面上 ") + text(was) + QStringLiteral(",現在 ") + text(is);
    };
    figure("已收訂金", shown.deposit, now.deposit);
    figure("預購金額", shown.amount, now.amount);
    figure("尚差金額", shown.balance, now.balance);
    // An empty text means that nothing moved; onShownOrder relies on this to go on.
    if (moved.isEmpty())
        return {};
    return changedElsewhereMessage(QStringLiteral("預購記錄〔") + now.title + QStringLiteral("〕")) + QStringLiteral("\n")
           + moved.join(QStringLiteral("\n")) + QStringLiteral("\n本次沒有寫入任何資料.");
}

QString depositTotalText(qint64 total)
{
    return QStringLiteral("訂金合計：") + QString::number(total);
}

QString balanceText(const QString &deposit, const QString &amount)
{
    // The difference is shown without its sign: a deposit of 500 against an amount of 300 gives
    // 200.
    const Money d = Money::leading(amount) - Money::leading(deposit);
    return (d < Money() ? -d : d).text();
}

// The percentage is first rounded to a whole number, so 33.4 counts as 33. An amount of 250 at 30
// is 25000 × 30 = 750000, and divided by 10000 gives 75.
Deposit deposit(const QString &amount, const QString &percent)
{
    const std::optional<Money> p = Money::parse(percent);
    if (!p)
        return {std::nullopt, QStringLiteral("折數必須是數值")};
    const qint64 wholePercent = Money::divide(p->hundredths(), 100);
    // hundredths × percent / (100 × 100): whole 元, half to even.
    qint64 product = 0;
    // The product is checked before use because a signed overflow would be undefined; a sum too
    // large is refused with a message.
    if (__builtin_mul_overflow(Money::leading(amount).hundredths(), wholePercent, &product))
        return {std::nullopt, QStringLiteral("預購金額過大,無法計算訂金")};
    return {Money::whole(Money::divide(product, 10000)).text(), {}};
}

// Adds the price of a scanned book to the amount and writes a note line for it. A blank code, an
// unknown one or a failed read gives the amount back exactly as typed; found and error tell which
// case it was.
Scan scan(const QString &code, const QString &amount)
{
    Scan s;
    s.amount = amount;
    if (code.trimmed().isEmpty())
        return s;
    const Recordset rs =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼, 書名, 集數, 定價 FROM 店內書籍 WHERE 國際書碼 = ? ORDER BY rid"), {code});
    if (!rs.ok()) {
        s.error = rs.error();
        return s;
    }
    Money total = Money::leading(amount);
    // Each row with the code adds its price: two rows at 100 on an amount of 50 give 250. A null
    // price adds nothing but still gets its note line.
    for (const QVariantList &r : rs.rows()) {
        s.found = true;
        const QVariant price = r.value(3);
        if (!price.isNull())
            total += Money::fromColumn(price);
        const auto money = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromColumn(v).text(); };
        s.noteLines += QStringLiteral("書碼:") + r.value(0).toString() + QStringLiteral(" 書名:") + r.value(1).toString()
                       + QStringLiteral(" 集數:") + money(r.value(2)) + QStringLiteral(" 定價:") + money(price)
                       + QStringLiteral("\r\n");
    }
    if (s.found)
        s.amount = total.text();
    return s;
}

// The first failure decides the message and the box, in the order title, notes, amounts, then
// deposit against amount.
PostingResult checkForm(const Form &form)
{
    if (form.title.trimmed().isEmpty())
        return PostingResult::refusal(QStringLiteral("請輸入代購標題!!"), TitleBox);
    if (const QString why = textValuesRefusal(QStringLiteral("預購記錄"), {{QStringLiteral("名稱"), form.title}});
        !why.isEmpty())
        return PostingResult::refusal(why, TitleBox);
    if (const QString why = textValuesRefusal(QStringLiteral("預購記錄"), {{QStringLiteral("備註"), form.notes}});
        !why.isEmpty())
        return PostingResult::refusal(why);
    const Amounts a = amountsOf(form);
    if (a.refusal)
        return *a.refusal;
    // Equal figures pass: a fully paid order is what checkCollect later asks for.
    if (a.amount < a.deposit)
        return PostingResult::refusal(QStringLiteral("<訂金>不可大於<預購金額>"), DepositBox);
    return PostingResult::success();
}

PostingResult add(const QString &card, const Form &form, const QString &staff)
{
    if (card.trimmed().isEmpty())
        return PostingResult::refusal(QStringLiteral("無會員卡號,無法新增!!"));
    if (const PostingResult c = checkForm(form); !c)
        return c;
    // checkForm has already accepted these boxes, so the refusal needs no second look. The
    // transaction opens only after the checks, so a refused form takes no lock.
    const Amounts a = amountsOf(form);
    Transaction tx;
    if (const std::optional<PostingResult> refused = memberRefusal(card))
        return *refused;
    // RETURNING hands back the new rid, which the journal line needs.
    const Recordset r = MSSQLMod::OpenSqlRs(
        QStringLiteral("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 備註, 取書) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N') "
                       "RETURNING rid"),
        {staff, Clock::nowText(), card, a.deposit, a.amount, a.amount - a.deposit, form.title, form.notes});
    // A missing id counts as a failure even when the insert reports none, because the deposit
    // could not be tied to its order.
    if (!r.ok() || r.rowIds().isEmpty())
        return PostingResult::failure(r.ok() ? shopDb().lastError() : r.error());
    if (const SqlResult j = journalDeposit(staff, card, r.rowIds().first(), a.deposit); !j)
        return PostingResult::failure(j.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, 1);
}

// shown holds the figures the window displayed and serves only to find and compare the row; form
// holds the values to store.
PostingResult change(const QString &card, const Row &shown, const Form &form, const QString &staff)
{
    if (shown.rowId <= 0)
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要修改的資料項!!"));
    if (card.trimmed().isEmpty())
        return PostingResult::refusal(QStringLiteral("無會員卡號,無法修改!!"));
    if (const PostingResult c = checkForm(form); !c)
        return c;
    const Amounts a = amountsOf(form);
    return onShownOrder(QStringLiteral("UPDATE 預購記錄 SET 訂金 = ?, 預金 = ?, 差金 = ?, 名稱 = ?, 備註 = ?"),
                        {a.deposit, a.amount, a.amount - a.deposit, form.title, form.notes}, card, shown, a.deposit, staff,
                        ForMember::Needed);
}

QString deleteQuestion(const Row &row)
{
    // A null deposit leaves the figure blank in front of 元.
    return QStringLiteral("確定要刪除此筆預購記錄?\n代購標題:") + row.title + QStringLiteral("\n已收訂金:")
           + (row.deposit ? QString::number(*row.deposit) : QString()) + QStringLiteral(" 元");
}

// A delete only gives money back: it needs no member row (an order whose
// member is gone can still be given back).
PostingResult remove(const QString &card, const Row &shown, const QString &staff)
{
    if (shown.rowId <= 0)
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要刪除的資料項!!"));
    // Without a new deposit the whole shown one is journalled as given back.
    return onShownOrder(QStringLiteral("DELETE FROM 預購記錄"), {}, card, shown, std::nullopt, staff, ForMember::NotNeeded);
}

// The notes and the length of the title are not checked, since collect writes neither.
PostingResult checkCollect(const QString &card, bool picked, const Form &form)
{
    if (!picked)
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要<取書>的資料項!!"));
    if (card.trimmed().isEmpty())
        return PostingResult::refusal(QStringLiteral("無會員卡號,無法<取書>!!"));
    if (form.title.trimmed().isEmpty())
        return PostingResult::refusal(QStringLiteral("代購標題是空值,無法<取書>!!"), TitleBox);
    const Amounts a = amountsOf(form);
    if (a.refusal)
        return *a.refusal;
    // Collecting needs full payment: 500 against 500 passes, 300 against 500 is refused. This
    // equality is what lets collect store 差金 as a plain 0.
    if (a.amount != a.deposit)
        return PostingResult::refusal(QStringLiteral("請調整<訂金>金額\r\n取書:<訂金>須等於<預購金額>;才能進行<取書>動作!!\r\n"
                                                     "取書:<訂金>相當於<本次代預購金額>,表示金額已收!"),
                                      DepositBox);
    return PostingResult::success();
}

PostingResult collect(const QString &card, const Row &shown, const Form &form, const QString &staff)
{
    if (const PostingResult c = checkCollect(card, shown.rowId > 0, form); !c)
        return c;
    const Amounts a = amountsOf(form);
    // A deposit raised at the counter is journalled with the same posting: from 200 to 500 it
    // records 300. Setting 取書 to 'Y' takes the row out of the open ones, so a second collection of
    // the same order finds nothing and is refused. A title or notes edited in the form are not
    // saved here.
    return onShownOrder(QStringLiteral("UPDATE 預購記錄 SET 訂金 = ?, 預金 = ?, 差金 = 0, 取書 = 'Y', 取書日期 = ?"),
                        {a.deposit, a.amount, Clock::nowText()}, card, shown, a.deposit, staff, ForMember::Needed);
}

}  // namespace PreOrders
