#include "members/MemberRebates.h"

#include "db/QueryFacade.h"
#include "core/Money.h"

namespace MemberRebates {

namespace {

// The same selection from the live rentals and from their history.
QString bothTables(const QString &select)
{
    return select.arg(QStringLiteral("外租內閱")) + QStringLiteral(" UNION ALL ") +
           select.arg(QStringLiteral("外租內閱歷史")) + QStringLiteral(" ORDER BY 日期 DESC, rid DESC");
}

// Each line counts with the amount the start of day credits for it
// (RebateCrediting::BalkWriteFeed), to the hundredth, so the totals match the balance.
void add(Money &sum, const QVariant &amount)
{
    sum += Money::fromColumn(amount);
}

}  // namespace

Recordset rebateRows(const QString &card)
{
    const QString select = QStringLiteral(
        "SELECT 員工, 日期, 租況, 扣金, 書籍類別, 排放櫃位, 國際書碼, 書名, 集數, 租金, 限還日期, 限還書箱, "
        "還書日期, 回饋金, 生效日期, 回饋 AS 回饋否, rid FROM %1 "
        "WHERE 卡號 = ? AND 生效日期 IS NOT NULL AND COALESCE(國際書碼, '') <> 'FEEDBACK'");
    return MSSQLMod::OpenSqlRs(bothTables(select), {card, card});
}

Recordset useRows(const QString &card)
{
    const QString select = QStringLiteral(
        "SELECT 員工, 日期, 動作, 國際書碼, 書名, -租金 AS 使用回饋金, 限還日期, 限還書箱, 還書日期, rid FROM %1 "
        "WHERE 卡號 = ? AND 國際書碼 = 'FEEDBACK'");
    return MSSQLMod::OpenSqlRs(bothTables(select), {card, card});
}

Totals totals(const Recordset &rebates, const Recordset &uses)
{
    Totals t;
    const int amount = rebates.fieldIndex(QStringLiteral("回饋金"));
    const int state = rebates.fieldIndex(QStringLiteral("回饋否"));
    for (const QVariantList &row : rebates.rows()) {
        const QVariant v = row.value(amount);
        add(t.earned, v);
        const QString credited = row.value(state).toString();
        if (credited == QLatin1String("Y"))
            add(t.credited, v);
        else if (credited == QLatin1String("N"))
            add(t.pending, v);
    }
    const int used = uses.fieldIndex(QStringLiteral("使用回饋金"));
    for (const QVariantList &row : uses.rows())
        add(t.used, row.value(used));
    return t;
}

}  // namespace MemberRebates
