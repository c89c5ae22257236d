/*
 * Reads and writes the payables in 應付帳款 and their settlements in 應付帳沖銷結轉. A payable is open while
 * its 結轉代碼 is NULL; settling writes a code there, and since changing, deleting and settling all
 * ask for the NULL, a settled payable stays as it is. Typed amounts and texts are checked before a
 * row is written. change and settle also take the payable as the user saw it, hold the stored row
 * inside a transaction, compare the two and commit only at the end.
 */
#include "stock/Payables.h"

#include "core/ChangedElsewhere.h"
#include "core/Clock.h"
#include "core/FieldReader.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QSet>
#include <algorithm>
#include <variant>

using namespace MSSQLMod;

namespace Payables {

namespace {

// A payable as stored, the supplier's name aside: the row id, 日期,
// 書商代碼, 單號, 應付, 退款, 付現, 未付 and 備註 of the current row.
Payable storedPayable(const Recordset &rs)
{
    // The supplier text stays empty here; read() adds it from its join. Columns are fetched by
    // name, so a SELECT may order them freely but has to contain each of them.
    Payable p;
    p.rowId = rs.rowId();
    p.day = rs.date(QStringLiteral("日期"));
    p.code = rs.text(QStringLiteral("書商代碼"));
    p.number = rs.text(QStringLiteral("單號"));
    p.payable = rs.money(QStringLiteral("應付"));
    p.refund = rs.money(QStringLiteral("退款"));
    p.cash = rs.money(QStringLiteral("付現"));
    p.unpaid = rs.money(QStringLiteral("未付"));
    p.remark = rs.text(QStringLiteral("備註"));
    return p;
}

// The payables with their supplier text, newest day first and, within a
// day, newest row first, so a list and its repeat agree.
std::optional<QList<Payable>> read(const QString &where, const QVariantList &params, QString *error)
{
    // The condition is spliced into the statement as text, so callers pass fixed conditions on
    // alias p and send their values through params. The LEFT JOIN keeps payables whose supplier is
    // not on file.
    Recordset rs = OpenSqlRs(
        QStringLiteral("SELECT p.%1 AS rid, p.日期, p.書商代碼, s.書商代碼 AS 商家, s.書商名稱, p.單號, p.應付, p.退款, "
                       "p.付現, p.未付, p.備註 FROM 應付帳款 p LEFT JOIN 書商 s ON s.書商代碼 = p.書商代碼 "
                       "WHERE %2 ORDER BY p.日期 DESC, p.%1 DESC")
            .arg(kRowId, where),
        params);
    // A failed read gives nullopt, while a read that finds nothing gives an empty list; callers
    // tell the two apart.
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Payable> out;
    QSet<qint64> seen;  // a supplier code held twice joins twice
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint64 id = rs.rowId();
        // Without this, a payable joined twice would be listed twice, and its amount summed twice
        // when ticked.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        Payable p = storedPayable(rs);
        // The supplier's own code is NULL when the join found no supplier, and the text then stays
        // empty.
        if (!rs.isNull(QStringLiteral("商家")))
            p.supplier = rs.text(QStringLiteral("商家")) + QStringLiteral(" ") + rs.text(QStringLiteral("書商名稱"));
        out.append(p);
    }
    return out;
}

// The form's amounts, checked in the order of the boxes.
struct Amounts {
    Money payable, refund, cash;
};

// Gives either the parsed amounts or the refusal to show. All three texts are parsed before any
// range is tested, so a cash text that is no number is reported ahead of a payable out of range.
std::variant<Amounts, PostingResult> amounts(const Form &f)
{
    if (!f.supplierChosen)
        return PostingResult::refusal(kNoSupplier, NoSupplier);
    const std::optional<Money> payable = Money::parse(f.payable);
    if (!payable)
        return PostingResult::refusal(QStringLiteral("應付金額,必須是數值"), NotNumber);
    const std::optional<Money> refund = Money::parse(f.refund);
    if (!refund)
        return PostingResult::refusal(QStringLiteral("退款金額,必須是數值"), NotNumber);
    const std::optional<Money> cash = Money::parse(f.cash);
    if (!cash)
        return PostingResult::refusal(QStringLiteral("付現金額,必須是數值"), NotNumber);
    // Each typed amount from 0 to the money range, to the hundredth; only the
    // computed 未付 goes below 0 (cash above the payable).
    for (const auto &[caption, typed] : {std::pair{QStringLiteral("應付金額"), f.payable},
                                         std::pair{QStringLiteral("退款金額"), f.refund},
                                         std::pair{QStringLiteral("付現金額"), f.cash}})
        if (const FieldReader::Reading r = FieldReader::read(FieldReader::amount(caption), typed); !r)
            return PostingResult::refusal(r.refusal, NotNumber);
    return Amounts{*payable, *refund, *cash};
}

// The order has to match the column lists of both the INSERT and the UPDATE. 未付 is worked out here
// and not taken from the screen: 1000 payable, 100 refund and 300 cash store 600.
QVariantList values(const QString &staff, const Form &f, const Amounts &a)
{
    return {staff, Clock::dateText(f.day), f.supplierCode, f.number, a.payable.toColumn(), a.refund.toColumn(),
            a.cash.toColumn(), (a.payable - a.refund - a.cash).toColumn(), f.remark};
}

// One text covers both cases, because a statement that asks for an open row can't tell a deleted
// payable from a settled one.
PostingResult gone()
{
    return PostingResult::refusal(QStringLiteral("指定的應付帳款已不存在或已結轉(可能已被其他工作站處理),請重新選取!!"), Gone);
}

// What the payables page shows of a payable, the supplier's name aside.
bool sameAsShown(const Payable &stored, const Payable &shown)
{
    // The row id is not compared, since both callers have already matched the rows by it.
    return stored.day == shown.day && stored.code == shown.code && stored.number == shown.number
        && stored.payable == shown.payable && stored.refund == shown.refund && stored.cash == shown.cash
        && stored.unpaid == shown.unpaid && stored.remark == shown.remark;
}

// Falls back on the connection's last error when the call itself brought no text.
PostingResult failed(const QString &error)
{
    return PostingResult::failure(error.isEmpty() ? shopDb().lastError() : error);
}

}  // namespace

std::optional<QList<Payable>> open(QString *error)
{
    return read(QStringLiteral("p.結轉代碼 IS NULL"), {}, error);
}

// Both days count as part of the period. A first day after the last one finds nothing and is no
// error.
std::optional<QList<Payable>> search(const QString &supplierCode, const QDate &first, const QDate &last, QString *error)
{
    return read(QStringLiteral("p.書商代碼 = ? AND p.日期 >= ? AND p.日期 <= ? AND p.結轉代碼 IS NULL"),
                {supplierCode, Clock::dateText(first), Clock::dateText(last)}, error);
}

std::optional<QList<Payable>> ofSettlement(const QString &settlementCode, QString *error)
{
    return read(QStringLiteral("p.結轉代碼 = ?"), {settlementCode}, error);
}

// Serves the live display: Money::leading gives an amount without a refusal, so the box can follow
// each keystroke, whereas amounts() decides what may be stored. 100 payable with 150 in cash comes
// to 50 below zero.
QString unpaidText(const QString &payable, const QString &refund, const QString &cash)
{
    return (Money::leading(payable) - Money::leading(refund) - Money::leading(cash)).text();
}

namespace {
// 單號 and 備註 as typed: a control character or a text past its column is refused by name.
std::optional<PostingResult> textRefusal(const Form &form)
{
    // An empty answer means that both texts may be stored.
    if (const QString why = textValuesRefusal(QStringLiteral("應付帳款"), {{QStringLiteral("單號"), form.number},
                                                                         {QStringLiteral("備註"), form.remark}});
        !why.isEmpty())
        return PostingResult::refusal(why);
    return std::nullopt;
}
}  // namespace

// A single INSERT, so no transaction is opened. It doesn't write 結轉代碼, the column that open()
// looks at.
PostingResult add(const QString &staff, const Form &form)
{
    const auto checked = amounts(form);
    if (const auto *refused = std::get_if<PostingResult>(&checked))
        return *refused;
    if (const std::optional<PostingResult> refused = textRefusal(form))
        return *refused;
    return PostingResult::of(
        ExecSql(QStringLiteral("INSERT INTO 應付帳款 (員工, 日期, 書商代碼, 單號, 應付, 退款, 付現, 未付, 備註) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values(staff, form, std::get<Amounts>(checked))));
}

// Refuses in a fixed order: the form first, then a missing pick, then a payable that is gone, and
// last one that has changed since it was shown.
PostingResult change(qint64 rowId, const QString &staff, const Form &form, const Payable &shown)
{
    const auto checked = amounts(form);
    if (const auto *refused = std::get_if<PostingResult>(&checked))
        return *refused;
    if (const std::optional<PostingResult> refused = textRefusal(form))
        return *refused;
    if (rowId < 0)
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要修改的資料項!!"), NotPicked);
    const Dialect &d = shopDb().dialect();
    // Opened before the first SELECT, because the row is held only until the transaction ends.
    Transaction tx;
    // The row held first, then read as the list reads it, so nothing lands
    // between the comparison and the update.
    Recordset held = OpenSqlRs(
        QStringLiteral("SELECT %1 FROM 應付帳款 WHERE %1 = ? AND 結轉代碼 IS NULL").arg(kRowId) + d.forUpdate(), {rowId});
    if (!held.ok())
        return failed(held.error());
    if (held.isEOF())
        return gone();
    QString error;
    // The condition leaves out 結轉代碼, as the held SELECT has just shown the row to be open.
    const auto stored = read(QStringLiteral("p.%1 = ?").arg(kRowId), {rowId}, &error);
    if (!stored)
        return failed(error);
    if (stored->isEmpty())
        return gone();
    // The UPDATE writes all columns, so it would also undo changes in boxes the user never
    // touched. If the payable was shown with cash 0 and another station has stored 200 since,
    // saving a new remark would put the 0 back; it is refused instead.
    if (!sameAsShown(stored->first(), shown))
        return PostingResult::refusal(
            changedElsewhereMessage(QStringLiteral("應付帳款 ") + (shown.code + QLatin1Char(' ') + shown.number).trimmed()),
            ChangedMeanwhile);
    QVariantList params = values(staff, form, std::get<Amounts>(checked));
    // The row id goes last, for the question mark in the WHERE.
    params << rowId;
    const SqlResult r = ExecSql(QStringLiteral("UPDATE 應付帳款 SET 員工 = ?, 日期 = ?, 書商代碼 = ?, 單號 = ?, 應付 = ?, "
                                               "退款 = ?, 付現 = ?, 未付 = ?, 備註 = ? WHERE %1 = ? AND 結轉代碼 IS NULL")
                                    .arg(kRowId),
                                params);
    if (!r)
        return failed(r.error);
    if (!tx.commit())
        return failed(shopDb().lastError());
    return PostingResult::of(r);
}

// Unlike change, this doesn't compare the payable with what was shown; it only has to be open
// still.
PostingResult remove(qint64 rowId)
{
    if (rowId < 0)
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要刪除的資料項!!"), NotPicked);
    const SqlResult r =
        ExecSql(QStringLiteral("DELETE FROM 應付帳款 WHERE %1 = ? AND 結轉代碼 IS NULL").arg(kRowId), {rowId});
    // The statement succeeds even when it matches nothing, so the row count is what tells that the
    // payable is gone. A database failure goes on to the return below.
    if (r && r.rowsAffected == 0)
        return gone();
    return PostingResult::of(r);
}

// Serves the ticked rows on screen and, in settle, the stored ones. 未付 is added up as stored, not
// worked out again from the other three.
Sums sums(const QList<Payable> &ticked)
{
    Sums s;
    // In hundredths, as the payables hold them: a half left unpaid is owed.
    for (const Payable &p : ticked) {
        s.payable += p.payable;
        s.refund += p.refund;
        s.cash += p.cash;
        s.unpaid += p.unpaid;
    }
    return s;
}

// For the display while typing; check and settle go through readPayment, which can refuse.
Money paid(const Payment &p)
{
    return Money::leading(p.cash) + Money::leading(p.allowance) + Money::leading(p.cheque);
}

// Number 3 gives the eight digits of the day followed by 03. The padding only fills up and never
// cuts, so number 100 keeps its three digits and the code grows to eleven characters.
QString settlementCode(const QDate &day, qint64 number)
{
    return day.toString(QStringLiteral("yyyyMMdd")) + QString::number(number).rightJustified(2, QLatin1Char('0'));
}

// An empty box counts as zero here. On a refusal the amounts before the faulty box are already
// filled in, so the caller uses them only after success.
PostingResult readPayment(const Payment &payment, PaidAmounts *amounts)
{
    const std::pair<QString, const QString *> boxes[] = {{QStringLiteral("現金付款"), &payment.cash},
                                                         {QStringLiteral("折讓金額"), &payment.allowance},
                                                         {QStringLiteral("支票金額"), &payment.cheque}};
    // Same order as boxes, since one index runs through both.
    Money *read[] = {&amounts->cash, &amounts->allowance, &amounts->cheque};
    for (size_t i = 0; i < std::size(boxes); ++i) {
        const FieldReader::Reading r = FieldReader::read(FieldReader::amount(boxes[i].first).orEmpty(), *boxes[i].second);
        if (!r)
            return PostingResult::refusal(r.refusal, NotNumber);
        *read[i] = r.empty ? Money() : r.money;
    }
    return PostingResult::success();
}

// The payment has to meet the unpaid sum exactly. For 1000 unpaid, 600 cash, 50 allowance and a
// cheque of 350 pass, while a cheque of 349 is refused. Where the unpaid sum is 0, a payment of 0
// passes.
PostingResult check(qsizetype ticked, const Sums &sums, const Payment &payment)
{
    if (ticked == 0)
        return PostingResult::refusal(QStringLiteral("請先指定本次要沖銷的應付帳款"), NothingTicked);
    PaidAmounts amounts;
    if (const PostingResult read = readPayment(payment, &amounts); !read)
        return read;
    const Money settled = amounts.total();
    // Tested before the inequality below, which would also catch it but with the less fitting
    // text.
    if (sums.unpaid > Money() && settled.isZero())
        return PostingResult::refusal(QStringLiteral("有應付金額,但沖銷金額{等於零};無法結轉!!"), NothingPaid);
    if (sums.unpaid != settled)
        return PostingResult::refusal(QStringLiteral("應付金額{不相等}沖銷金額;無法結轉!!"), Unbalanced);
    return PostingResult::success();
}

// The trim removes the trailing space when the payable has no slip number.
QString changedSinceSearchMessage(const Payable &shown)
{
    return changedElsewhereMessage(QStringLiteral("勾選的應付帳款 ") + (shown.code + QLatin1Char(' ') + shown.number).trimmed())
           + QStringLiteral(":請按〔確定搜尋〕重新搜尋後再結轉!!");
}

// Settles all the ticked payables or none. The rows are held and compared first, then the
// settlement is stored under a new code, and then each payable gets that code; returning before
// the commit leaves all of it uncommitted.
PostingResult settle(const QString &staff, const QString &supplierCode, const QList<Payable> &ticked,
                     const Payment &payment, QString *code)
{
    // Lets check() word the refusal, so the text for nothing ticked exists only once. An empty
    // list would also make an empty IN () below.
    if (ticked.isEmpty())
        return check(0, {}, payment);
    PaidAmounts amounts;
    if (const PostingResult read = readPayment(payment, &amounts); !read)
        return read;
    // 支票號碼 and 備註 as typed: a control character (a NUL the server refuses
    // the whole statement for) or a text past its column is refused by name.
    if (const QString why = textValuesRefusal(QStringLiteral("應付帳沖銷結轉"),
                                              {{QStringLiteral("支票號碼"), payment.chequeNo},
                                               {QStringLiteral("備註"), payment.remark}});
        !why.isEmpty())
        return PostingResult::refusal(why, TextRefused);
    const Dialect &d = shopDb().dialect();
    Transaction tx;

    // The ticked payables as stored now, held, each still open and still the
    // searched supplier's (another station may have moved one to another),
    // and each as the search listed it.
    QStringList marks;
    // One question mark for each payable, with the supplier code after them as in the WHERE: three
    // ticked rows make "?, ?, ?" and four values.
    QVariantList ids;
    for (const Payable &p : ticked) {
        marks << QStringLiteral("?");
        ids << p.rowId;
    }
    ids << supplierCode;
    Recordset rows = OpenSqlRs(QStringLiteral("SELECT %1, 日期, 書商代碼, 單號, 應付, 退款, 付現, 未付, 備註 FROM 應付帳款 "
                                              "WHERE %1 IN (%2) AND 結轉代碼 IS NULL AND 書商代碼 = ? "
                                              "ORDER BY 日期 DESC, %1 DESC")
                                   .arg(kRowId, marks.join(QStringLiteral(", ")))
                                   + d.forUpdate(),
                               ids);
    if (!rows.ok())
        return failed(rows.error());
    QList<Payable> stored;
    for (; !rows.isEOF(); rows.MoveNext())
        stored.append(storedPayable(rows));
    // The ids are distinct, as read() lists a payable once, so a smaller count means that at least
    // one is settled, deleted or now under another supplier.
    if (stored.size() != ticked.size())
        return PostingResult::refusal(QStringLiteral("勾選的應付帳款已被修改、刪除或結轉(可能是其他工作站),請重新搜尋!!"),
                                      SettledMeanwhile);
    for (const Payable &shown : ticked) {
        const auto now = std::find_if(stored.cbegin(), stored.cend(),
                                      [&shown](const Payable &p) { return p.rowId == shown.rowId; });
        if (now == stored.cend() || !sameAsShown(*now, shown))
            return PostingResult::refusal(changedSinceSearchMessage(shown), ChangedMeanwhile);
    }
    // Summed from the held rows and checked again, so the amounts written to the settlement are
    // those of the database and not of the screen.
    const Sums s = sums(stored);
    if (const PostingResult ok = check(stored.size(), s, payment); !ok)
        return ok;

    // The day's number: the settlements of the day counted, plus one; a code
    // another station took meanwhile is drawn again with the next number.
    const QDate today = Clock::today();
    QString error;
    // With four settlements stored today the count gives 4 and the first number tried is 5. The
    // count is only a starting point, because a number may be in use already.
    const QVariant counted = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 應付帳沖銷結轉 WHERE 結轉代碼 LIKE ?"),
                                             {today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%")}, &error);
    if (!error.isEmpty())
        return failed(error);
    const Money settled = amounts.total();
    QString drawn;
    // Any failed INSERT leads to the next number, not just a code already taken. After 21
    // attempts, tries running from 0 to 20, the last error is returned.
    for (qint64 n = counted.toLongLong() + 1, tries = 0; drawn.isEmpty(); ++n, ++tries) {
        const QString candidate = settlementCode(today, n);
        // On some databases a failed statement blocks the whole transaction. Going back to the
        // savepoint undoes only this attempt and keeps the payables held.
        Savepoint attempt;
        // 計未付 and 應沖金額 both take the unpaid sum, and 已沖金額 takes the total paid, which check() has
        // found equal to it.
        const SqlResult r = ExecSql(
            QStringLiteral("INSERT INTO 應付帳沖銷結轉 (結轉代碼, 員工, 日期, 書商代碼, 計應付, 計退款, 計付現, 計未付, "
                           "應沖金額, 已沖金額, 現金付款, 折讓金額, 支票號碼, 支票金額, 備註) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {candidate, staff, Clock::dateText(today), supplierCode, s.payable.toColumn(), s.refund.toColumn(),
             s.cash.toColumn(), s.unpaid.toColumn(), s.unpaid.toColumn(), settled.toColumn(),
             amounts.cash.toColumn(), amounts.allowance.toColumn(), payment.chequeNo, amounts.cheque.toColumn(),
             payment.remark});
        if (r) {
            if (!attempt.release())
                return failed(shopDb().lastError());
            drawn = candidate;
            break;
        }
        attempt.rollback();
        if (tries >= 20)
            return failed(r.error);
    }
    for (const Payable &p : ticked) {
        const SqlResult r = ExecSql(
            QStringLiteral("UPDATE 應付帳款 SET 結轉代碼 = ? WHERE %1 = ? AND 結轉代碼 IS NULL").arg(kRowId), {drawn, p.rowId});
        if (!r)
            return failed(r.error);
        // Exactly one open row has to be marked. Otherwise the return skips the commit, and
        // neither the settlement nor the rows marked before it are kept.
        if (r.rowsAffected != 1)
            return PostingResult::refusal(QStringLiteral("勾選的應付帳款已被修改、刪除或結轉(可能是其他工作站),請重新搜尋!!"),
                                          SettledMeanwhile);
    }
    if (!tx.commit())
        return failed(shopDb().lastError());
    // Handed out only after the commit, so a caller never receives the code of a settlement that
    // wasn't stored.
    if (code)
        *code = drawn;
    return PostingResult::success(QStringLiteral("已完成結轉"), ticked.size());
}

// Newest day first and, within a day, the highest code first.
std::optional<QList<Settlement>> settlements(QString *error)
{
    Recordset rs = OpenSqlRs(QStringLiteral(
        "SELECT t.結轉代碼, t.日期, t.書商代碼, s.書商名稱, t.計應付, t.計退款, t.計付現, t.計未付, t.應沖金額, t.已沖金額, "
        "t.現金付款, t.折讓金額, t.支票號碼, t.支票金額, t.備註 FROM 應付帳沖銷結轉 t "
        "LEFT JOIN 書商 s ON s.書商代碼 = t.書商代碼 ORDER BY t.日期 DESC, t.結轉代碼 DESC"));
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Settlement> out;
    QSet<QString> seen;
    for (; !rs.isEOF(); rs.MoveNext()) {
        Settlement t;
        t.code = rs.text(QStringLiteral("結轉代碼"));
        // The join repeats a settlement when its supplier code is held twice; the first row is
        // kept.
        if (seen.contains(t.code))
            continue;
        seen.insert(t.code);
        t.day = rs.date(QStringLiteral("日期"));
        // The code comes from the settlement itself, so it shows even when the supplier is no
        // longer on file, where read() leaves the text empty.
        t.supplier = rs.text(QStringLiteral("書商代碼")) + QStringLiteral(" ") + rs.text(QStringLiteral("書商名稱"));
        t.payable = rs.money(QStringLiteral("計應付"));
        t.refund = rs.money(QStringLiteral("計退款"));
        t.cash = rs.money(QStringLiteral("計付現"));
        t.unpaid = rs.money(QStringLiteral("計未付"));
        t.toSettle = rs.money(QStringLiteral("應沖金額"));
        t.settled = rs.money(QStringLiteral("已沖金額"));
        t.cashPaid = rs.money(QStringLiteral("現金付款"));
        t.allowance = rs.money(QStringLiteral("折讓金額"));
        t.chequeNo = rs.text(QStringLiteral("支票號碼"));
        t.cheque = rs.money(QStringLiteral("支票金額"));
        t.remark = rs.text(QStringLiteral("備註"));
        out.append(t);
    }
    return out;
}

}  // namespace Payables
