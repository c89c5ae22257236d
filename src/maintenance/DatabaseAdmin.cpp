/*
 * Counts, empties and force-closes records of the shop database, with the tables to count and
 * empty held in one fixed, numbered list. Callers pick entries by number, and the table and
 * condition behind an entry shape its count, its delete and its check for registered days. Failed
 * queries are reported by -1, nullopt or an error text, while writes run inside a Transaction and
 * answer with a PostingResult. The forced returns share one SET clause and one parameter order, so
 * the SQL text and the bound values must change together.
 */
#include "maintenance/DatabaseAdmin.h"

#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "reports/CashRegister.h"
#include "reports/MoneyReport.h"

#include <QSqlDatabase>
#include <algorithm>

namespace DatabaseAdmin {

namespace {
const QString kLive = QStringLiteral("外租內閱");
const QString kHistory = QStringLiteral("外租內閱歷史");
// Marks a line as still out. Both forced-return updates add it to their WHERE, so a line already
// returned keeps its first date and note.
const QString kOut = QStringLiteral("租況='已租'");
const QString kBack = QStringLiteral("租況='已還'");

// Gives what follows "from": entry 3 yields 外租內閱, entry 32 yields 外租內閱 where 租況='已租'. countAll and
// clearStatements both use it, so rows are counted and deleted by the same condition.
QString expression(const Entry &e)
{
    return e.condition.isEmpty() ? e.table : e.table + QStringLiteral(" where ") + e.condition;
}

// Takes the text by value, so the caller's copy keeps its apostrophes. A text of apostrophes alone
// comes back empty, which returnOverdue treats as no reason.
QString withoutApostrophes(QString text)
{
    return text.remove(QLatin1Char('\''));
}
}  // namespace

// Built once, on the first call, and then shared. The pointers from entry() point into this list
// and stay valid because it is static and const.
const QList<Entry> &entries()
{
    static const QList<Entry> list = [] {
        // Label, table, condition on 租況.
        const char *rows[][3] = {
            {"上下班", "上下班", ""},
            {"包月會員", "包月會員", ""},
            {"租書記錄", "外租內閱", ""},
            {"店內書籍", "店內書籍", ""},
            {"客戶資料", "客戶資料", ""},
            {"計時-包時記錄", "計時記錄", ""},
            {"書商資料", "書商", ""},
            {"租欠還金", "租欠還金", ""},
            {"店內進書記錄", "進書", ""},
            {"商品銷售記錄", "商品銷售", ""},
            {"店內退書記錄", "退書", ""},
            {"包月會員購買記錄", "購包記錄", ""},
            {"點數會員購買記錄", "購點記錄", ""},
            {"點數會員", "點數會員", ""},
            {"書籍預約", "書籍預約", ""},
            {"租書折扣", "租書折扣", ""},
            {"押金記錄", "押金記錄", ""},
            {"退押金記錄", "退押金記錄", ""},
            {"停租記錄", "停租記錄", ""},
            {"續租記錄", "續租記錄", ""},
            {"折數設定", "折數設定", ""},
            {"折數會員", "折數會員", ""},
            {"折數記錄", "折數記錄", ""},
            {"零租扣押金記錄", "零租扣押金記錄", ""},
            {"點數異動記錄", "點數異動記錄", ""},
            {"類別", "類別", ""},
            {"作者", "作者", ""},
            {"系列", "系列", ""},
            {"出版社", "出版社", ""},
            {"櫃位", "櫃位", ""},
            {"備註", "備註", ""},
            {"租書記錄-已租", "外租內閱", "租況='已租'"},
            {"租書記錄-已還", "外租內閱", "租況='已還'"},
            {"店內支出記錄", "店內支出記錄", ""},
            {"行事曆", "行事曆", ""},
            {"會員入方案", "會員入方案", ""},
            {"會員入方案記錄", "會員入方案記錄", ""},
            {"書況記錄", "書況記錄", ""},
            {"包月異動記錄", "包月異動記錄", ""},
            {"租欠異動記錄", "租欠異動記錄", ""},
            {"每日銀收記錄", "每日銀收記錄", ""},
            {"回饋金使用記錄", "回饋金使用記錄", ""},
            {"滿額折扣記錄", "滿額折扣記錄", ""},
            {"回饋金異動記錄", "回饋金異動記錄", ""},
            {"歷史租書記錄-已租", "外租內閱歷史", "租況='已租'"},
            {"歷史租書記錄-已還", "外租內閱歷史", "租況='已還'"},
            {"包廂消費記錄", "包廂消費記錄", ""},
        };
        QList<Entry> out;
        int n = 0;
        for (const auto &r : rows) {
            Entry e;
            // Numbers follow the order of the rows: 租書記錄 is the third row and gets 3. A row put in
            // the middle moves every later number.
            e.number = ++n;
            e.label = QString::fromUtf8(r[0]);
            e.table = QString::fromUtf8(r[1]);
            e.condition = QString::fromUtf8(r[2]);
            out << e;
        }
        // Goes by position, not by label: the booth entry has to stay the last row to keep its two
        // extra tables.
        out.last().alsoEmptied = {QStringLiteral("包廂消費明細記錄"), QStringLiteral("點餐記錄")};
        return out;
    }();
    return list;
}

// Turns a number into a list index: 1 gives index 0 and 47 gives index 46. Numbers outside the
// list, such as 0 or 48, give null, and the loops over chosen numbers skip them.
const Entry *entry(int number)
{
    const QList<Entry> &list = entries();
    return number >= 1 && number <= list.size() ? &list.at(number - 1) : nullptr;
}

// The entry's own table comes first and the extra tables follow in their stored order;
// clearEntries pairs statement i with table i by it. The condition applies to the entry's own
// table only.
QStringList clearStatements(const Entry &e)
{
    QStringList out{QStringLiteral("delete from ") + expression(e)};
    for (const QString &t : e.alsoEmptied)
        out << QStringLiteral("delete from ") + t;
    return out;
}

Counts countAll()
{
    Counts c;
    for (const Entry &e : entries()) {
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("select count(0) as suma from ") + expression(e));
        if (!rs.ok()) {
            if (c.firstError.isEmpty())
                c.firstError = rs.error();
            // A place is filled even on failure, so index n - 1 still belongs to entry n.
            c.counts << -1;
            continue;
        }
        c.counts << (rs.isEOF() ? 0 : rs.integer(QStringLiteral("suma")));
    }
    return c;
}

QString clearQuestion(const QList<int> &numbers, const QList<qint64> &counts)
{
    QStringList lines{QStringLiteral("確定要清空以下資料表的記錄?")};
    for (int n : numbers) {
        const Entry *e = entry(n);
        if (!e)
            continue;
        // The default of -1 also covers a list that is too short, so an absent count reads "--"
        // and not 0. With 15 rows, entry 32 reads "32. 租書記錄-已租 : 15 筆".
        const qint64 count = counts.value(n - 1, -1);
        QString line = QString::number(n) + QStringLiteral(". ") + e->label + QStringLiteral(" : ")
                       + (count < 0 ? QStringLiteral("--") : QString::number(count)) + QStringLiteral(" 筆");
        if (!e->alsoEmptied.isEmpty())
            line += QStringLiteral(" (連同 ") + e->alsoEmptied.join(QStringLiteral("、")) + QStringLiteral(")");
        lines << line;
    }
    lines << QStringLiteral("清空後無法復原!!");
    return lines.join(QStringLiteral("\r\n"));
}

std::optional<QList<QDate>> registeredDaysMoved(const QList<int> &numbers, QString *error)
{
    const QStringList read = MoneyReport::takingsTables();
    const QStringList existing = shopDb().connection().tables(QSql::Tables);
    QList<QDate> days;
    for (int n : numbers) {
        const Entry *e = entry(n);
        // Skips tables the takings do not read, since emptying them moves no day, and tables the
        // database lacks, since a select on those would fail and end the whole check.
        if (!e || !read.contains(e->table) || !existing.contains(e->table, Qt::CaseInsensitive))
            continue;
        const QString sql = QStringLiteral("SELECT DISTINCT SUBSTR(日期, 1, 10) AS 日 FROM %1 WHERE 日期 IS NOT NULL%2")
                                .arg(e->table, e->condition.isEmpty() ? QString() : QStringLiteral(" AND (") + e->condition + QLatin1Char(')'));
        const Recordset rs = MSSQLMod::OpenSqlRs(sql);
        if (!rs.ok()) {
            if (error)
                *error = e->label + QStringLiteral(": ") + rs.error();
            return std::nullopt;
        }
        // Text that is not an ISO date is left out. The contains test spans all entries, so a day
        // found in two tables, or through two entries on one table, is kept once.
        for (const QVariantList &row : rs.rows())
            if (const QDate d = QDate::fromString(row.value(0).toString(), Qt::ISODate); d.isValid() && !days.contains(d))
                days << d;
    }
    std::sort(days.begin(), days.end());
    return CashRegister::registeredAmong(days, error);
}

PostingResult clearEntries(const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return PostingResult::refusal(QStringLiteral("尚未勾選資料表,無需進行〔記錄歸零〕動作"));
    // A table the database does not have is passed over, found before the
    // transaction so no failing statement spoils it.
    const QStringList present = shopDb().connection().tables(QSql::Tables);
    auto has = [&present](const QString &table) {
        return present.contains(table, Qt::CaseInsensitive);
    };
    qint64 deleted = 0;
    // Opened once around all entries. The returns on failure leave before commit, so the
    // all-or-none rule rests on tx dropping its work when it goes out of scope.
    Transaction tx;
    for (int n : numbers) {
        const Entry *e = entry(n);
        if (!e)
            continue;
        const QStringList tables = QStringList{e->table} + e->alsoEmptied;
        const QStringList statements = clearStatements(*e);
        // For entry 47, index 0 is the booth table and 1 and 2 are its detail and order tables.
        // Each is tested alone, so a missing one does not hold up the others.
        for (int i = 0; i < statements.size(); ++i) {
            if (!has(tables.at(i)))
                continue;
            const SqlResult r = MSSQLMod::ExecSql(statements.at(i));
            if (!r)
                return PostingResult::failure(QStringLiteral("清空〔") + tables.at(i) + QStringLiteral("〕失敗,所有資料表維持原狀:")
                                              + r.error);
            // Overlapping entries do not count a row twice: with 100 rows in 外租內閱, entry 3 deletes
            // 100, entry 32 then finds 0, and the total is 100.
            deleted += r.rowsAffected;
        }
    }
    if (!tx.commit())
        return PostingResult::failure(QStringLiteral("資料歸零未完成,所有資料表維持原狀:") + shopDb().lastError());
    return PostingResult::success({}, deleted);
}

// ---- Forced returns -------------------------------------------------------

namespace {
// What a forced return writes on each line it closes.
const QString kClose = QStringLiteral("租況='已還', 還書日期=?, 還書時間=?, 備註=?");

// Values for the three placeholders of kClose, in its order: 還書日期, 還書時間, 備註. The clock is read
// once, so date and time cannot fall on either side of midnight.
QVariantList closing(const QString &note)
{
    const QDateTime now = Clock::now();
    return {Clock::dateText(now.date()), Clock::dateTimeText(now), note};
}

// Closes the open lines of one table that match where. The SET placeholders stand before those of
// where, so closing(note) must come first and params after it: for the overdue return that is
// date, time, note, due day. The failure texts begin with what.
PostingResult closeLines(const QString &table, const QString &where, const QString &note, const QVariantList &params,
                         const QString &what)
{
    Transaction tx;
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4").arg(table, kClose, where, kOut), closing(note) + params);
    if (!r)
        return PostingResult::failure(what + QStringLiteral("未完成,租書記錄維持原狀:") + r.error);
    if (!tx.commit())
        return PostingResult::failure(what + QStringLiteral("未完成,租書記錄維持原狀:") + shopDb().lastError());
    return PostingResult::success({}, r.rowsAffected);
}
}  // namespace

// Uses the same condition as returnOverdue, the day itself included, so it tells beforehand how
// many lines that return would close. A failed query gives -1, apart from 0 for no such lines.
qint64 countOverdue(const QDate &day, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("select count(0) as suma from 外租內閱 where 限還日期 <= ? and 租況='已租'"), {Clock::dateText(day)});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return -1;
    }
    return rs.isEOF() ? 0 : rs.integer(QStringLiteral("suma"));
}

// The reason "it's late" ends up in the note as "its late"; the staff name goes in unchanged.
QString reasonNote(const QString &staffName, const QString &reason)
{
    return QStringLiteral("執行人：") + staffName + QLatin1Char(' ') + withoutApostrophes(reason);
}

QString undatedNote(const QString &staffName)
{
    return QStringLiteral("執行人：") + staffName + QStringLiteral("-沒有限還日期的書");
}

// Both refusals come before any write. Lines without a due date are not touched, because NULL <= ?
// is not true in SQL; returnUndated closes those.
PostingResult returnOverdue(const QDate &day, const QString &reason, const QString &staffName)
{
    if (withoutApostrophes(reason).isEmpty())
        return PostingResult::refusal(QStringLiteral("執行{逾期書籍歸還｝,請務必輸入原因!!"));
    if (!day.isValid())
        return PostingResult::refusal(QStringLiteral("請選擇書籍逾期日期!!"));
    return closeLines(kLive, QStringLiteral("限還日期 <= ?"), reasonNote(staffName, reason), {Clock::dateText(day)},
                      QStringLiteral("逾期書籍歸還"));
}

QString missingCardOrReason()
{
    return QStringLiteral("必須輸入卡號和原因!!");
}

QString cardNotFound(const QString &card)
{
    return QStringLiteral("系統未找到卡號:") + card + QStringLiteral(" , 請輸入正確!!");
}

// An empty summary has two meanings: with an empty error no member has the card, with an error
// text the query failed.
MemberLookup lookUpMember(const QString &card)
{
    MemberLookup out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("select 卡號, 姓名 from 客戶資料 where 卡號 = ? order by 編號"), {card});
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    // Two members with one card: the last read names it.
    for (; !rs.isEOF(); rs.MoveNext())
        out.summary = QStringLiteral("卡號:") + rs.text(QStringLiteral("卡號")) + QStringLiteral("  姓名:")
                      + rs.text(QStringLiteral("姓名")) + QStringLiteral(" 已租書全部歸還!");
    return out;
}

PostingResult returnMember(const QString &card, const QString &reason, const QString &staffName)
{
    if (card.isEmpty() || reason.isEmpty())
        return PostingResult::refusal(missingCardOrReason());
    const MemberLookup member = lookUpMember(card);
    if (member.summary.isEmpty())
        return PostingResult::refusal(cardNotFound(card));
    // Open lines of the member stand in both rental tables (a line kept in
    // the history while still out); the counter shows both, so both close.
    const QVariantList params = closing(reasonNote(staffName, reason)) << card;
    Transaction tx;
    qint64 closed = 0;
    for (const QString &table : {kLive, kHistory}) {
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET %2 WHERE 卡號 = ? AND %3").arg(table, kClose, kOut), params);
        // A failure on the history table comes after the live table was updated, which is why both
        // updates stand in one transaction.
        if (!r)
            return PostingResult::failure(QStringLiteral("指定會員還書未完成,租書記錄維持原狀:") + r.error);
        closed += r.rowsAffected;
    }
    if (!tx.commit())
        return PostingResult::failure(QStringLiteral("指定會員還書未完成,租書記錄維持原狀:") + shopDb().lastError());
    return PostingResult::success(member.summary, closed);
}

// The condition has no placeholder, so the extra parameter list is empty and only the three
// closing values are bound.
PostingResult returnUndated(const QString &staffName)
{
    return closeLines(kLive, QStringLiteral("限還日期 IS NULL"), undatedNote(staffName), {},
                      QStringLiteral("沒有限還日期的書歸還"));
}

}  // namespace DatabaseAdmin
