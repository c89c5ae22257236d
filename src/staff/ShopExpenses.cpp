/*
 * Reads and writes the rows of 店內支出記錄. The reading side builds a query over a span of whole days,
 * turns the rows into entries or per-day sums, and hands back nullopt with an error text when the
 * query fails. The writing side passes the typed texts through one shared check before it touches
 * the database, so a new entry and a changed one obey the same limits. A change also asks
 * CashRegister whether the entry's day is registered, and does so in the same transaction as its
 * update.
 */
#include "staff/ShopExpenses.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "reports/CashRegister.h"

#include <QMap>

using namespace MSSQLMod;

namespace ShopExpenses {

namespace {

PostingResult invalid()
{
    return PostingResult::refusal(QStringLiteral("{項目}必須有值,{金額}必須是數值!!"), Invalid);
}

// 金額 as the box holds it: money paid out, 0 to the shop's range with at
// most two decimals (a refund is no expense: it would raise the takings).
std::optional<Money> typedAmount(const QString &item, const QString &amount, PostingResult *refusal)
{
    if (item.isEmpty()) {
        *refusal = invalid();
        return std::nullopt;
    }
    const FieldReader::Reading r = FieldReader::read(FieldReader::amount(QStringLiteral("金額")), amount);
    if (!r) {
        *refusal = PostingResult::refusal(r.refusal, BadAmount);
        return std::nullopt;
    }
    return r.money;
}

// Entries of the days from first to last: a date-time column is compared by
// a range, so its index serves.
Recordset entriesBetween(const QDate &first, const QDate &last, const QString &columns)
{
    // The upper bound is the day after last and is excluded, so every time on the last day counts:
    // for 1 to 31 March the bounds are 1 March and 1 April. The row id breaks ties between entries
    // of the same moment.
    return OpenSqlRs(QStringLiteral("SELECT %1 FROM 店內支出記錄 WHERE 日期 >= ? AND 日期 < ? "
                                    "ORDER BY 日期 DESC, %2 DESC")
                         .arg(columns, kRowId),
                     {Clock::dateText(first), Clock::dateText(last.addDays(1))});
}

}  // namespace

Range monthRange(const QDate &day)
{
    // For 10 February 2024 this gives 1 and 29 February, since daysInMonth knows leap years.
    const QDate first(day.year(), day.month(), 1);
    return {first, QDate(day.year(), day.month(), day.daysInMonth())};
}

std::optional<QList<Entry>> dayEntries(const QDate &day, QString *error)
{
    // Passing the same day twice makes a window of exactly one day. The row id is read along
    // because it is what change() needs to find the entry again.
    Recordset rs = entriesBetween(day, day, QStringLiteral("%1, 員工, 日期, 項目, 金額, 內容").arg(kRowId));
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Entry> out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        Entry e{rs.rowId(), rs.text(QStringLiteral("員工")), rs.dateTime(QStringLiteral("日期")),
                rs.text(QStringLiteral("項目")), std::nullopt, rs.text(QStringLiteral("內容"))};
        // A null 金額 leaves the amount unset, so a caller can tell it from an entry of 0.
        if (!rs.isNull(QStringLiteral("金額")))
            e.amount = rs.money(QStringLiteral("金額"));
        out.append(e);
    }
    return out;
}

Money total(const QList<Entry> &entries)
{
    // An entry without an amount adds nothing: 120, none and 30.5 give 150.5.
    Money sum;
    for (const Entry &e : entries)
        sum += e.amount.value_or(Money());
    return sum;
}

std::optional<QList<DayTotal>> dailyTotals(const QDate &first, const QDate &last, QString *error)
{
    // A reversed span is an empty result and no error; the database is not asked.
    if (first > last)
        return QList<DayTotal>{};
    Recordset rs = entriesBetween(first, last, QStringLiteral("日期, 金額"));
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    // The map keeps its days in ascending order and starts a new day's sum from an empty Money.
    QMap<QDate, Money> byDay;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QDate day = StoredDate::day(rs.value(QStringLiteral("日期")));
        if (day.isValid())
            byDay[day] += rs.money(QStringLiteral("金額"));
    }
    QList<DayTotal> out;
    // Walks the map backwards to list the newest day first. The step back comes before the read
    // because constEnd() points past the last element; with an empty map the loop never starts.
    for (auto it = byDay.constEnd(); it != byDay.constBegin();) {
        --it;
        out.append({it.key(), it.value()});
    }
    return out;
}

Money total(const QList<DayTotal> &days)
{
    Money sum;
    for (const DayTotal &d : days)
        sum += d.total;
    return sum;
}

QString amountText(const Money &m)
{
    return m.text();
}

PostingResult add(const QString &staff, const QString &item, const QString &amount, const QString &notes)
{
    PostingResult refusal;
    const std::optional<Money> m = typedAmount(item, amount, &refusal);
    if (!m)
        return refusal;
    return PostingResult::of(
        ExecSql(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額, 內容) VALUES (?, ?, ?, ?, ?)"),
                {staff, Clock::nowText(), item, m->toColumn(), notes}));
}

PostingResult change(qint64 rowId, const QString &staff, const QString &item, const QString &amount,
                     const QString &notes)
{
    // A negative id means no row was picked, as in a fresh Entry, whose rowId is -1.
    if (rowId < 0)
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要修改的資料項!!"), NotPicked);
    PostingResult refusal;
    const std::optional<Money> m = typedAmount(item, amount, &refusal);
    if (!m)
        return refusal;
    // An expense of a day registered in the shift accounts keeps its amount:
    // the update lands only on the amount it has, or on an unregistered day.
    Transaction tx;
    // Read inside the transaction and with the dialect's forUpdate() text, so the amount compared
    // below belongs to the same unit of work as the update.
    const Recordset row = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 員工, 日期, 金額 FROM 店內支出記錄 WHERE %1 = ?").arg(kRowId) + shopDb().dialect().forUpdate(),
        {rowId});
    if (!row.ok())
        return PostingResult::failure(row.error());
    // Only a different amount needs the register check: 150 saved again as 150 with new notes
    // passes on a registered day, 150 to 180 does not. A missing row skips the check and is
    // reported as Gone by the update's row count.
    if (!row.isEOF() && row.money(QStringLiteral("金額")) != *m) {
        const QDate day = StoredDate::day(row.value(QStringLiteral("日期")));
        QString why;
        // Asks with the staff and day stored in the row, not with the person making the change,
        // whose name goes to 修改員工.
        const std::optional<bool> registered = CashRegister::registeredOn(row.text(QStringLiteral("員工")), day, &why);
        if (!registered)
            return PostingResult::failure(why);
        if (*registered)
            return PostingResult::refusal(CashRegister::registeredRefusal(day), Registered);
    }
    const SqlResult r = ExecSql(QStringLiteral("UPDATE 店內支出記錄 SET 項目 = ?, 金額 = ?, 內容 = ?, 修改員工 = ?, "
                                               "修改日期 = ? WHERE %1 = ?")
                                    .arg(kRowId),
                                {item, m->toColumn(), notes, staff, Clock::nowText(), rowId});
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0)
        return PostingResult::refusal(QStringLiteral("此筆支出記錄已不存在(可能已被刪除)!!"), Gone);
    // Success is reported only after the commit; every earlier return leaves the transaction
    // uncommitted.
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, 1);
}

}  // namespace ShopExpenses
