#include "members/RebateCrediting.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

namespace RebateCrediting {

QString maturedRebatesQuery(bool allCards)
{
    // Served by the (回饋, 生效日期) index of the rental lines.
    return QStringLiteral("SELECT rid, 卡號, 回饋金 FROM 外租內閱 WHERE 回饋 = ? AND 生效日期 IS NOT NULL "
                          "AND 生效日期 <= ?%1 ORDER BY rid")
        .arg(allCards ? QString() : QStringLiteral(" AND 卡號 = ?"));
}

FeedResult BalkWriteFeed(const QString &mode, const QString &card, const QDate &today)
{
    FeedResult result;
    const bool allCards = mode == QStringLiteral("Y");
    if (!allCards && card.isEmpty())
        return result;

    const QString sql = maturedRebatesQuery(allCards);
    QVariantList params{QStringLiteral("N"), Clock::dateText(today)};
    if (!allCards)
        params << card;
    const Recordset due = MSSQLMod::OpenSqlRs(sql, params);
    if (!due.ok()) {
        result.errors << due.error();
        return result;
    }

    const int cardField = due.fieldIndex(QStringLiteral("卡號"));
    const int amountField = due.fieldIndex(QStringLiteral("回饋金"));
    // One commit for the day's lines, each line a savepoint of it.
    Transaction all;
    qint64 credited = 0;
    for (int i = 0; i < due.rows().size(); ++i) {
        const qint64 rowId = due.rowIds().at(i);
        const QString lineCard = due.rows().at(i).at(cardField).toString();
        // The member's rebate money grows by the line's rebate to the hundredth.
        const Money read = Money::fromColumn(due.rows().at(i).at(amountField));

        Savepoint tx;
        // Only the line as it was read: a return that added its rebate to the
        // line (and moved its day) meanwhile is credited whole at its own day.
        const SqlResult mark = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 外租內閱 SET 回饋 = ? WHERE rid = ? AND 回饋 = ? AND COALESCE(回饋金, 0) = ? "
                           "AND 生效日期 <= ?"),
            {QStringLiteral("Y"), rowId, QStringLiteral("N"), read.toColumn(), Clock::dateText(today)});
        if (!mark) {
            result.errors << mark.error;
            continue;
        }
        if (mark.rowsAffected != 1)
            continue;  // credited or changed meanwhile by another station
        const SqlResult credit = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 回饋金 = COALESCE(回饋金, 0) + ? WHERE 卡號 = ?"), {read.toColumn(), lineCard});
        if (!credit || !tx.release()) {
            result.errors << (credit ? shopDb().lastError() : credit.error);
            continue;
        }
        ++credited;
    }
    if (!all.commit() && credited > 0)
        result.errors << shopDb().lastError();
    else
        result.credited = credited;
    return result;
}

}  // namespace RebateCrediting
