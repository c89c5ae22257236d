/*
 * Reads a stored balance inside the posting's transaction and decides whether a change may land on
 * it. A posting calls locked() first, hands the value to covers(), and on a refusal tells the
 * clerk with one of the two messages.
 */
#include "db/StoredBalance.h"

#include "db/QueryFacade.h"
#include "db/ShopDb.h"

#include <algorithm>

namespace StoredBalance {

Read locked(const QString &table, const QString &column, const QString &where, const QVariantList &params)
{
    Read r;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where)
                                           + shopDb().dialect().forUpdate(),
                                       params);
    if (!rs.ok()) {
        r.error = rs.error();
        return r;
    }
    r.found = !rs.isEOF();
    if (r.found)
        r.value = rs.money(column);
    return r;
}

bool covers(Money stored, Money change, Money shown, bool onCredit)
{
    if (change >= Money())
        return true;
    // With 50 shown and 80 spent on credit the floor is -30: 50 stored leaves -30 and passes, 40
    // stored leaves -40 and is refused. Without credit the floor is zero.
    const Money after = stored + change;
    const Money floor = onCredit ? std::min(Money(), shown + change) : Money();
    return after >= floor;
}

QString changedMessage(const QString &member, const QString &what, Money shown, Money stored, const QString &unit)
{
    return QStringLiteral("會員 %1 的%2已在其他櫃台變更 (畫面上 %3 %5,現在 %4 %5),本次沒有寫入任何資料.")
        .arg(member, what, shown.text(), stored.text(), unit);
}

QString memberGoneMessage(const QString &card)
{
    return QStringLiteral("卡號 %1 的會員已被刪除(可能在其他工作站),本次沒有寫入任何資料.").arg(card);
}

}  // namespace StoredBalance
