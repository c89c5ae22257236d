/*
 * Reads and stores the rest-day rows and works out the month and year texts shown with them.
 * load() and save() share one query and one reader, so the rows a window was given can be compared
 * directly with the rows found at saving time.
 */
#include "settings/RestDays.h"

#include "db/QueryFacade.h"
#include "db/Transaction.h"

namespace RestDays {

namespace {
// rowsOf() reads these columns by position, and the fixed order by 日 lets save() compare two lists
// row by row.
const QString kRows = QStringLiteral("SELECT 日, 啟動, 年, 月 FROM 休息日 ORDER BY 日");

QList<Row> rowsOf(const QString &sql, bool *ok, QString *error)
{
    QList<Row> out;
    const Recordset rs = MSSQLMod::OpenSqlRs(sql);
    if (ok)
        *ok = rs.ok();
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return out;
    }
    // A null 日 becomes 0, while the other columns stay as stored, so null and 0 remain different
    // in a comparison.
    for (const QVariantList &r : rs.rows())
        out << Row{r.value(0).isNull() ? 0 : int(r.value(0).toLongLong()), r.value(1), r.value(2), r.value(3)};
    return out;
}
}  // namespace

QList<Row> load(bool *ok, QString *error)
{
    return rowsOf(kRows, ok, error);
}

QString changedElsewhere()
{
    return QStringLiteral("{休息日設定}未儲存:開啟本視窗後,其他工作站已變更了休息日。\n"
                          "已重新讀取目前的休息日,請確認後再設定並儲存!!");
}

PostingResult save(int year, int month, const std::array<bool, 31> &restDays, const QList<Row> *shown,
                   QList<Row> *written)
{
    Transaction tx;
    if (shown) {
        // Read as the writer and kept from other writers until the commit.
        bool ok = false;
        QString error;
        const QList<Row> now = rowsOf(kRows + shopDb().dialect().forUpdate(), &ok, &error);
        if (!ok)
            return PostingResult::failure(error);
        // The lists differ on any changed field and also on a row added or removed.
        if (now != *shown)
            return PostingResult::refusal(changedElsewhere());
    }
    // All 31 rows are written even for a shorter month, so none keeps the year and month of an
    // earlier save.
    for (int day = 1; day <= 31; ++day) {
        const int active = restDays[size_t(day - 1)] ? 1 : 0;
        SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 休息日 SET 啟動 = ?, 年 = ?, 月 = ? WHERE 日 = ?"),
                                        {active, year, month, day});
        // No row updated means the day is missing; r is replaced so that the test below covers
        // either statement.
        if (r && r.rowsAffected == 0)
            r = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 休息日 (日, 啟動, 年, 月) VALUES (?, ?, ?, ?)"),
                                  {day, active, year, month});
        if (!r)
            return PostingResult::failure(r.error);
    }
    // Read before the commit, so *written is filled even if the commit then fails; use it only
    // after success.
    if (written) {
        bool ok = false;
        QString error;
        *written = rowsOf(kRows, &ok, &error);
        if (!ok)
            return PostingResult::failure(error);
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, 31);
}

int daysInMonth(const QDate &day)
{
    // Counting to the next first of the month covers leap years and December.
    const QDate first(day.year(), day.month(), 1);
    return int(first.daysTo(first.addMonths(1)));
}

QString monthCaption(const QDate &today)
{
    return QStringLiteral("%1年%2月,本月共%3天 【今日：%4】")
        .arg(today.year())
        .arg(today.month())
        .arg(daysInMonth(today))
        .arg(today.toString(QStringLiteral("MM-dd-yyyy")));
}

QList<int> offeredYears(const QDate &today)
{
    QList<int> years;
    // 2017 gives 2015 to 2025.
    for (int y = today.year() - 2; y <= today.year() + 8; ++y)
        years << y;
    return years;
}

}  // namespace RestDays
