/*
 * Posts a finished sale to the database and holds the money-range rule that limits a sale's total.
 * post() makes the checks that need no database first, then runs its statements inside one
 * Transaction and commits last, so a return on the way leaves the sale uncommitted. The total that
 * passed checkedTotal() is the amount added to the member's spending and, for a points sale, taken
 * from the points. A rule that says no comes back as a refusal with a Refusal code, a database
 * error as a failure with its text.
 */
#include "sales/PostSale.h"

#include "core/Money.h"
#include "core/MoneyRange.h"
#include "core/WalkInCard.h"
#include "db/QueryFacade.h"
#include "db/StoredBalance.h"
#include "db/Transaction.h"

#include <algorithm>

qint64 PostSale::total(const QList<SalesLine> &lines)
{
    // An out-of-range list gives 0 here, the same as a list that adds up to 0; a caller that must
    // tell them apart needs checkedTotal().
    return checkedTotal(lines).value_or(0);
}

FieldReader::Field PostSale::lineField()
{
    // The range runs equally far below zero because the amount of a return is negative.
    const qint64 most = MoneyRange::kMaxWhole;
    return FieldReader::wholeAmount(QStringLiteral("金額"), -most, most);
}

std::optional<qint64> PostSale::checkedTotal(const QList<SalesLine> &lines)
{
    const Money most = Money::whole(MoneyRange::kMaxWhole);
    Money sum;
    for (const SalesLine &l : lines) {
        // The line is tested before it is added and the running sum after it, so list order
        // counts. With a limit of M, the lines M, 1, -1 give no total: the sum passes M at the
        // second line, although the third would bring it back.
        if (l.amount > most.roundedToWhole() || l.amount < -most.roundedToWhole())
            return std::nullopt;
        sum += Money::whole(l.amount);  // each line within the range: no wrap
        if (sum > most || sum < -most)
            return std::nullopt;
    }
    return sum.roundedToWhole();
}

QString PostSale::totalOutOfRangeMessage()
{
    return QStringLiteral("〔購物清單〕合計金額超出範圍 (最多 %1)").arg(MoneyRange::kMaxWhole);
}

QString PostSale::pointsShortMessage(const QString &balance, qint64 total)
{
    return QStringLiteral("會員點數不足,無法〔點數結帳〕!!\n目前點數：%1　本次結帳：%2").arg(balance).arg(total);
}

namespace {
// An empty text column stays an empty text, never null: the readers compare with ''.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
}  // namespace

PostingResult PostSale::post() const
{
    if (lines.isEmpty())
        return PostingResult::refusal(QStringLiteral("購物清單列表為 0 件,無法〔交易結帳〕!!"), EmptyList);
    const std::optional<qint64> checked = checkedTotal(lines);
    if (!checked)
        return PostingResult::refusal(totalOutOfRangeMessage() + QStringLiteral(",無法〔交易結帳〕!!"), OutOfRange);
    const qint64 sum = *checked;
    const bool member = !card.isEmpty();
    // Points are found by card number, so a points sale without a card has no balance to draw on.
    if (inPoints && !member)
        return PostingResult::refusal(QStringLiteral("非〔點數會員〕,無法〔點數結帳〕!!"), NotPointsMember);

    auto failed = [](const SqlResult &r) {
        return PostingResult::failure(QStringLiteral("商品結帳失敗,本次結帳沒有寫入任何資料：") + r.error);
    };
    Transaction tx;
    for (const SalesLine &l : lines) {
        const SqlResult row = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 商品銷售 (員工, 日期, 類別, 項目, 單價, 數量, 金額, 卡號, 國際書碼, 折數, 原價, "
                           "折扣, 進價, 現點) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {stored(staff), day, stored(l.category), stored(l.name), l.unitPrice, l.quantity, l.amount, stored(card),
             stored(l.bookCode), l.percent,
             l.listPrice, l.discount, l.cost, inPoints ? 1 : 0});
        if (!row)
            return failed(row);
    }
    // The stock rows as every posting takes them: the books' in code order,
    // then the goods' in row order, then the member's rows. Two stations
    // selling the same two items in turn queue instead of deadlocking.
    QList<const SalesLine *> byBook, byItem;
    // The sorted lists hold pointers into lines, which stay valid because post() is const and
    // leaves lines alone. A line with neither a book code nor an item row id moves no stock.
    for (const SalesLine &l : lines) {
        if (!l.bookCode.isEmpty())
            byBook << &l;
        if (l.itemRowId >= 0)
            byItem << &l;
    }
    // Lines with the same book code or row id keep their list order, since the sort is stable.
    std::stable_sort(byBook.begin(), byBook.end(), [](const SalesLine *a, const SalesLine *b) { return a->bookCode < b->bookCode; });
    std::stable_sort(byItem.begin(), byItem.end(), [](const SalesLine *a, const SalesLine *b) { return a->itemRowId < b->itemRowId; });
    for (const SalesLine *l : std::as_const(byBook)) {
        // Only a copy still in stock is taken; one sold elsewhere meanwhile leaves 庫存 as it is.
        const SqlResult book = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - ? WHERE 國際書碼 = ? AND 庫存 >= 1"), {l->quantity, l->bookCode});
        if (!book)
            return failed(book);
    }
    // Subtracting covers returns too: a quantity of -2 turns a stock of 5 into 7.
    for (const SalesLine *l : std::as_const(byItem)) {
        const SqlResult stock = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 商品項目 SET 庫存 = 庫存 - ? WHERE %1 = ?").arg(kRowId), {l->quantity, l->itemRowId});
        if (!stock)
            return failed(stock);
    }
    if (member) {
        // The row count tells whether the card still exists. A walk-in card may match no row here
        // and the sale goes on.
        const SqlResult spend = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 消費金額 = 消費金額 + ? WHERE 卡號 = ?"),
            {Money::whole(sum).toColumn(), card});
        if (!spend)
            return failed(spend);
        // A member deleted since it was signed in: the sale is refused, nothing written.
        if (spend.rowsAffected == 0 && !isWalkInCard(card))
            return PostingResult::refusal(StoredBalance::memberGoneMessage(card), MemberGone);
    }
    if (inPoints) {
        const Money points = Money::whole(sum);
        // Test and deduction are one statement, so two stations cannot both spend the same points:
        // with 50 points and a total of 80 no row matches. A negative total passes the test and
        // gives points back: 10 points and a total of -30 leave 40.
        const SqlResult taken = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - ? WHERE 卡號 = ? AND 點數 >= ?"),
            {points.toColumn(), card, points.toColumn()});
        if (!taken)
            return failed(taken);
        // No row taken means either no points account or too small a balance; the read below tells
        // which, and supplies the balance for the message.
        if (taken.rowsAffected == 0) {
            Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card});
            if (!rs.ok())
                return PostingResult::failure(rs.error());
            if (rs.isEOF())
                return PostingResult::refusal(QStringLiteral("非〔點數會員〕,無法〔點數結帳〕!!"), NotPointsMember);
            return PostingResult::refusal(pointsShortMessage(rs.money(QStringLiteral("點數")).text(), sum), PointsShort);
        }
    }
    if (!tx.commit())
        return PostingResult::failure(QStringLiteral("商品結帳失敗,本次結帳沒有寫入任何資料：")
                                      + shopDb().lastError());
    return PostingResult::success({}, lines.size());
}
