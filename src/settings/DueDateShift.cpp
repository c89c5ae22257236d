/*
 * Moves due dates by first selecting the matching rentals of each table and then updating them one
 * by one, all under a single transaction that is committed only after both tables are done. Every
 * failure returns before that commit.
 */
#include "settings/DueDateShift.h"

#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "core/NumberText.h"
#include "db/Transaction.h"

#include <cmath>

namespace DueDateShift {

namespace {

// Far more than any shop would move a due date; keeps absurd input in range.
constexpr qint64 kMostDays = 99999;

const QString kOut = QStringLiteral("已租");
const QString kTakeOut = QStringLiteral("外租");

bool inRange(const QDate &d) { return d.isValid() && d.year() >= 1 && d.year() <= 9999; }

}  // namespace

qint64 boxDays(const QString &text)
{
    // The comparison is written negated so that a value that is not a number also ends at the
    // limit and never reaches the cast. "-12.7" gives 12 and "250000" gives 99999.
    const double v = std::fabs(NumberText::Val(text));
    if (!(v < double(kMostDays)))
        return kMostDays;
    return qint64(v);
}

SqlResult shift(const QDate &day, qint64 days)
{
    const QString dayText = Clock::dateText(day);
    const QDate moved = day.addDays(days);
    // Tested before anything is read or written; an invalid starting day also ends here, because
    // adding days to it stays invalid.
    if (!inRange(moved))
        return SqlResult{false, QStringLiteral("調整後的日期超出範圍"), 0, {}};
    qint64 count = 0;
    Transaction tx;
    for (const QString &table : {QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")}) {
        const Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT %1, 限還書箱 FROM %2 WHERE 限還日期 = ? AND 租況 = ? AND 動作 = ?").arg(kRowId, table),
            {dayText, kOut, kTakeOut});
        if (!rs.ok())
            return SqlResult{false, rs.error(), 0, {}};
        for (int i = 0; i < rs.rows().size(); ++i) {
            const QVariant storedBox = rs.rows().at(i).value(0);
            // A book-box date that is missing or unreadable stays as it is.
            const QDate box = StoredDate::date(storedBox);
            // The box date moves from its own value, so its distance from the due date is kept:
            // due on the 10th and box on the 12th, moved by 3, become the 13th and 15th.
            const QDate boxMoved = box.isValid() ? box.addDays(days) : QDate();
            // One box date out of range refuses the whole shift, even when other rentals were
            // already updated in this transaction.
            if (box.isValid() && !inRange(boxMoved))
                return SqlResult{false, QStringLiteral("調整後的日期超出範圍"), 0, {}};
            // The conditions again: a rental returned at another station
            // meanwhile is no longer moved.
            const QString where = QStringLiteral(" WHERE %1 = ? AND 限還日期 = ? AND 租況 = ? AND 動作 = ?").arg(kRowId);
            // These values follow the order of the placeholders in the condition and must come
            // after those of the SET part.
            const QVariantList keys{rs.rowIds().at(i), dayText, kOut, kTakeOut};
            const SqlResult r =
                box.isValid()
                    ? MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET 限還日期 = ?, 限還書箱 = ?").arg(table) + where,
                                        QVariantList{Clock::dateText(moved), Clock::dateText(boxMoved)} + keys)
                    : MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET 限還日期 = ?").arg(table) + where,
                                        QVariantList{Clock::dateText(moved)} + keys);
            if (!r)
                return r;
            // A row that no longer meets the conditions adds 0, so the total counts rentals really
            // changed, not those selected.
            count += r.rowsAffected;
        }
    }
    if (!tx.commit())
        return SqlResult{false, shopDb().lastError(), 0, {}};
    return SqlResult{true, {}, count, {}};
}

}  // namespace DueDateShift
