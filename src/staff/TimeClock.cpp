/*
 * Keeps the records of 上下班 with single SQL statements, 記錄 = 1 marking a stint still open. Clocking
 * in inserts such a record and clocking out sets it to 0, and both tell from the rows affected
 * whether the name was in the right state. The readers return nullopt for a failed read, which
 * keeps it apart from an empty month or a name not clocked in.
 */
#include "staff/TimeClock.h"

#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

using namespace MSSQLMod;

namespace TimeClock {

Month monthOf(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    // Going to the next month's first day and back by one copes with month lengths and leap years:
    // 2024-02-10 gives 2024-02-01, then 2024-03-01 less a day, 2024-02-29, and 29 days.
    return {first, first.addMonths(1).addDays(-1), day.daysInMonth()};
}

QString dayHeading(const QDate &today)
{
    return QStringLiteral("%1年%2月%3日,本月共%4天")
        .arg(today.year())
        .arg(today.month())
        .arg(today.day())
        .arg(today.daysInMonth());
}

std::optional<QList<Record>> monthRecords(const QString &name, const QDate &inMonth, QString *error)
{
    const Month m = monthOf(inMonth);
    // Both ends of the month are included. A stint past midnight counts under the day it began,
    // and the row id orders several stints of one day.
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT %1, 上班, 下班, 上班日, 記錄 FROM 上下班 "
                                                  "WHERE 姓名 = ? AND 上班日 >= ? AND 上班日 <= ? "
                                                  "ORDER BY 上班日 DESC, %1 DESC")
                                       .arg(kRowId),
                                   {name, Clock::dateText(m.first), Clock::dateText(m.last)});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Record> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out.append({rs.rowId(), rs.dateTime(QStringLiteral("上班")), rs.dateTime(QStringLiteral("下班")),
                    rs.date(QStringLiteral("上班日")), rs.integer(QStringLiteral("記錄")) == 1});
    return out;
}

// Test the optional before its value: a plain if on the result asks whether the read worked, not
// whether the name is clocked in.
std::optional<bool> isClockedIn(const QString &name, QString *error)
{
    const Recordset rs =
        OpenSqlRs(QStringLiteral("SELECT %1 FROM 上下班 WHERE 姓名 = ? AND 記錄 = 1").arg(kRowId), {name});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    return !rs.isEOF();
}

PostingResult clockIn(const QString &name)
{
    // One reading of the clock fills both 上班 and 上班日, so a clock-in at midnight cannot pair one
    // day's time with another day's date.
    const QDateTime now = Clock::now();
    const SqlResult r = ExecSql(QStringLiteral("INSERT INTO 上下班 (姓名, 上班, 上班日, 記錄) SELECT ?, ?, ?, 1 "
                                               "WHERE NOT EXISTS (SELECT 1 FROM 上下班 WHERE 姓名 = ? AND 記錄 = 1)"),
                                {name, Clock::dateTimeText(now), Clock::dateText(now.date()), name});
    const PostingResult alreadyIn =
        PostingResult::refusal(QStringLiteral("系統已有: %1 〔上班時間〕,請先執行〔下班〕").arg(name), AlreadyIn);
    // No row inserted and no error means that NOT EXISTS found an open record.
    if (r)
        return r.rowsAffected == 1 ? PostingResult::success({}, 1) : alreadyIn;
    // Another station's clock-in of the name landed between the check and
    // the insert: the unique index refused the second open record.
    if (isClockedIn(name).value_or(false))
        return alreadyIn;
    return PostingResult::failure(r.error);
}

PostingResult clockOut(const QString &name)
{
    // No day is asked for, so a stint left open yesterday is closed with the present time; closed
    // records are not touched.
    const SqlResult r = ExecSql(QStringLiteral("UPDATE 上下班 SET 下班 = ?, 記錄 = 0 WHERE 姓名 = ? AND 記錄 = 1"),
                                {Clock::nowText(), name});
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0)
        return PostingResult::refusal(
            QStringLiteral("系統未找到: ") + name + QStringLiteral(" 〔上班時間〕,無法執行〔下班〕"), NotIn);
    return PostingResult::success({}, r.rowsAffected);
}

}  // namespace TimeClock
