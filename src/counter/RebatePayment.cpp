/*
 * Turns a typed amount into a negative-rent line in the cart table, stopping at the first check
 * that fails. The cart itself records the rebate already used, so each call to pay sums it before
 * inserting. The insert is the only write; the held balance is just compared. A refusal carries a
 * reason number that refusalTitle turns into a caption.
 */
#include "counter/RebatePayment.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "counter/Checkout.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"

namespace RebatePayment {

QString refusalTitle(int reason)
{
    switch (reason) {
    case AboveRent:
        return QStringLiteral("租書金額");
    case AboveHeldWithUsed:
        return QStringLiteral("超過累積回饋金");
    // NotANumber and ZeroOrAboveHeld share this title with any unlisted number.
    default:
        return QStringLiteral("輸入回饋金");
    }
}

PostingResult pay(const Request &r)
{
    const std::optional<qint64> typed = NumberText::wholeNumber(r.typed.trimmed());
    if (!typed)
        return PostingResult::refusal(QStringLiteral("回饋金--輸入金額錯誤!!"), NotANumber);
    const Money amount = Money::whole(*typed);
    // A negative amount would add a positive rent and hand rebate back: refused with zero.
    if (amount <= Money() || r.held < amount)
        return PostingResult::refusal(QStringLiteral("回饋金--不可等於 0 或 大於{現在累積回饋金}!!"), ZeroOrAboveHeld);
    const Recordset sums = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT SUM(租金) AS rent, SUM(CASE WHEN 國際書碼 = ? THEN 租金 ELSE 0 END) AS used FROM %1")
            .arg(CounterCart::table()),
        {Checkout::kRebateLine});
    if (!sums.ok())
        return PostingResult::failure(sums.error());
    // Already net of earlier rebate lines, since their negative rents are in the sum: rentals of
    // 100 with 30 paid by rebate leave 70.
    const Money rent = sums.money(QStringLiteral("rent"));
    Money used = sums.money(QStringLiteral("used"));
    // Rebate lines sum to a negative rent; the check against the held rebate needs the positive
    // figure.
    if (used < Money())
        used = -used;
    if (amount > rent)
        return PostingResult::refusal(QStringLiteral("{使用回饋金}不可大於{租金點}!!"), AboveRent);
    // With 50 held and 30 used, 25 passes the first check but is refused here, as 55 exceeds 50.
    if (r.held < amount + used)
        return PostingResult::refusal(QStringLiteral("{使用回饋金}不可大於{累積的回饋金}!!"), AboveHeldWithUsed);
    const QString code = Checkout::kRebateLine;
    const SqlResult added = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO %1 (卡號, 會員類別, 國際書碼, 店內書碼, 書名, 集數, 數量, 書籍類別, 排放櫃位, 租金, 動作, "
                       "逾期金, 損毀金, 限還日期, 限還書箱, 續租, 停租, 次數, 逾期停止, 日期, 新書, 點轉零, 方案備註, "
                       "優惠碼, 自還, 回饋金, 回饋, 折扣金, 租書時間) VALUES (?, ?, ?, ?, ?, 0, 1, ?, ?, ?, ?, 0, 0, ?, ?, "
                       "0, 0, 0, 0, ?, 0, 0, '', '', 'N', 0, 'N', 0, ?)")
            .arg(CounterCart::table()),
        {r.card, r.memberClass, code, code, QStringLiteral("使用回饋金支付"), code, code, (-amount).toColumn(),
         QStringLiteral("回饋"), Clock::todayText(), Clock::todayText(), Clock::nowText(), Clock::timeText()});
    if (!added)
        return PostingResult::failure(added.error);
    return PostingResult::success({}, *typed);
}

}  // namespace RebatePayment
