#include "counter/BookReturn.h"

#include "core/ChangedElsewhere.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "counter/Bookings.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/StoredBalance.h"
#include "db/Transaction.h"

#include <algorithm>
#include <map>

namespace BookReturn {

namespace {
const QString kLive = QStringLiteral("外租內閱");
const QString kHistory = QStringLiteral("外租內閱歷史");
const QString kPointsClass = QStringLiteral("點數");
const QString kZeroRentClass = QStringLiteral("零租");

QString staging()
{
    return QStringLiteral("刷書預表") + StationSuffix();
}

// Staged rows in the order of the rental rows they came from (the history's
// first), whichever scan staged them first.
const QString kSourceOrder = QStringLiteral("CASE 來源表 WHEN '外租內閱歷史' THEN 0 ELSE 1 END, 來源列");

QString otherTable(const QString &table)
{
    return table == kLive ? kHistory : kLive;
}

// The snapshot names only these two tables; anything else would be spliced
// into a statement.
bool isRentalTable(const QString &table)
{
    return table == kLive || table == kHistory;
}

std::optional<QList<StagedLine>> linesOf(const QString &sql, const QVariantList &params, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<StagedLine> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out << RentalLine::read(rs);
    return out;
}

// After a line turned out closed: the snapshot row shows the rental row as it
// now is, so the return grid and the holder look-up stop offering it.
void showClosedLine(const StagedLine &line)
{
    const QStringList shown{QStringLiteral("租況"), QStringLiteral("扣金"), QStringLiteral("還書日期"), QStringLiteral("還書時間")};
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2 WHERE rid = ?").arg(shown.join(QStringLiteral(", ")), line.sourceTable),
        {line.sourceRid});
    if (rs.isEOF()) {
        (void)MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET 租況 = '已還' WHERE rid = ?").arg(staging()), {line.rid});
        return;
    }
    (void)MSSQLMod::ExecSql(
        QStringLiteral("UPDATE %1 SET 租況 = ?, 扣金 = ?, 還書日期 = ?, 還書時間 = ? WHERE rid = ?").arg(staging()),
        RentalLine::read(rs).values(shown) << line.rid);
}

QString dayText(const QDate &d)
{
    return d.isValid() ? Clock::dateText(d) : QString();
}

// One write of a posting: an UPDATE ending in its WHERE, and its values.
struct Write {
    QString sql;
    QVariantList params;
};

// The open copy of a rental row in the other rental table (the history
// move's leftover), matched by card, code and rental stamps.
Write twinWrite(const QString &table, qint64 rowId, const QVariant &fee, const QString &day, const QString &stamp,
                const QString &remark)
{
    return {QStringLiteral("UPDATE %1 SET 扣金 = ?, 租況 = '已還', 還書日期 = ?, 還書時間 = ?, 備註 = ? WHERE rid = ("
                           "SELECT o.rid FROM %1 o, %2 s WHERE s.rid = ? AND o.租況 = '已租' AND o.卡號 = s.卡號 "
                           "AND o.國際書碼 = s.國際書碼 AND COALESCE(o.日期, '') = COALESCE(s.日期, '') "
                           "AND COALESCE(o.租書時間, '') = COALESCE(s.租書時間, '') ORDER BY o.rid%3)")
                .arg(otherTable(table), table, shopDb().dialect().limit(1)),
            {fee, day, stamp, remark, rowId}};
}

// The writes as one statement of WITH parts, for a backend that has them:
// each part waits for the one before it (its WHERE counts that part's rows,
// which runs it to its end first), so the rows are locked in the order
// written, and writes only when the first part changed a row. The
// statement's one value is the first part's count of rows changed.
Write asOneStatement(const QList<Write> &writes)
{
    Write one;
    QStringList parts;
    for (qsizetype i = 0; i < writes.size(); ++i) {
        QString sql = writes.at(i).sql;
        if (i > 0)
            sql += QStringLiteral(" AND (SELECT COUNT(*) FROM w0) > 0 AND (SELECT COUNT(*) FROM w%1) >= 0").arg(i - 1);
        parts << QStringLiteral("w%1 AS (%2 RETURNING 1)").arg(i).arg(sql);
        one.params += writes.at(i).params;
    }
    one.sql = QStringLiteral("WITH ") + parts.join(QStringLiteral(", "))
              + QStringLiteral(" SELECT COUNT(*) FROM w0 WHERE (SELECT COUNT(*) FROM w%1) >= 0").arg(writes.size() - 1);
    return one;
}

// Puts the return rebate (the last applied rule's) onto the returned line of
// 外租內閱 and its snapshot row, inside the return's transaction, and gives
// the log lines. A rent rebate still pending is added, not replaced: the
// member was promised it, and neither is paid before its day.
std::optional<QStringList> putRebateOnLine(const StagedLine &line, const QList<Rebate> &rebates, Money *onLine,
                                           QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 回饋, 生效日期, 回饋金 FROM 外租內閱 WHERE rid = ?"),
                                       {line.sourceRid});
    if (!rs.ok()) {
        *error = rs.error();
        return std::nullopt;
    }
    Rebate pending;
    if (!rs.isEOF() && rs.text(QStringLiteral("回饋")) == QStringLiteral("N") && rs.money(QStringLiteral("回饋金")) > Money()
        && rs.date(QStringLiteral("生效日期")).isValid())
        pending = {rs.money(QStringLiteral("回饋金")), rs.date(QStringLiteral("生效日期"))};

    QStringList log;
    Rebate total;
    for (const Rebate &r : rebates) {
        total = r;
        if (pending.effective.isValid()) {
            total.amount = r.amount + pending.amount;
            total.effective = std::max(r.effective, pending.effective);
        }
        log << rebateLogLine(line.card, line.code, r, pending, total);
    }
    const SqlResult put = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 外租內閱 SET 方案備註 = ?, 生效日期 = ?, 回饋金 = ?, 回饋 = 'N' WHERE rid = ?"),
        {kReturnRebateRemark, Clock::dateText(total.effective), total.amount.toColumn(), line.sourceRid});
    if (!put) {
        *error = put.error;
        return std::nullopt;
    }
    const SqlResult staged = MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET 回饋金 = ? WHERE rid = ?").arg(staging()),
                                               {total.amount.toColumn(), line.rid});
    if (!staged) {
        *error = staged.error;
        return std::nullopt;
    }
    *onLine = total.amount;
    return log;
}
}  // namespace

// ---- the staging table ------------------------------------------------------------

namespace {
// The columns a staged line copies from its rental row.
const QStringList &stagedColumns()
{
    static const QStringList columns{
        QStringLiteral("卡號"),   QStringLiteral("國際書碼"), QStringLiteral("會員類別"), QStringLiteral("書籍類別"),
        QStringLiteral("書名"),   QStringLiteral("集數"),     QStringLiteral("限還日期"), QStringLiteral("限還書箱"),
        QStringLiteral("排放櫃位"), QStringLiteral("動作"),   QStringLiteral("日期"),     QStringLiteral("新書"),
        QStringLiteral("逾期金"), QStringLiteral("逾期停止"), QStringLiteral("回饋金")};
    return columns;
}

// Copies the lines of both rental tables whose column (卡號 or 國際書碼) holds
// value and that were open at since (open now, or closed at since or later;
// an invalid since: open now) into the staging table as open lines, by the
// tables' indexes, leaving out the rows staged already: a staged row keeps
// what this station knows of it (returned here, or seen closed elsewhere)
// until its rental row is out again or out with other values (refreshWrites).
Write stagingWrite(const QString &column, const QString &value, const QDateTime &since)
{
    static const QString columns = stagedColumns().join(QStringLiteral(", "));
    // A line closed since is staged as it stood then: open, nothing charged.
    static const QString copied = columns + QStringLiteral(", '已租', CASE WHEN 租況 = '已租' THEN 扣金 ELSE 0 END");
    const auto openAtSince = [&since](const QString &alias) {
        return since.isValid() ? QStringLiteral("(%1.租況 = '已租' OR (%1.租況 <> '已租' AND %1.還書時間 >= ?))").arg(alias)
                               : QStringLiteral("%1.租況 = '已租'").arg(alias);
    };
    // The history's copy is taken; an open live row with the same card, code
    // and rental day and time is the same line and is closed with it.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, 租況, 扣金, 來源表, 來源列) "
                       "SELECT %3, '外租內閱歷史', rid FROM 外租內閱歷史 h WHERE h.%4 = ? AND %5 "
                       "AND NOT EXISTS (SELECT 1 FROM %1 s WHERE s.來源列 = h.rid AND s.來源表 = '外租內閱歷史') "
                       "UNION ALL "
                       "SELECT %3, '外租內閱', rid FROM 外租內閱 l WHERE l.%4 = ? AND %6 AND NOT EXISTS ("
                       "SELECT 1 FROM 外租內閱歷史 h WHERE %5 AND h.卡號 = l.卡號 AND h.國際書碼 = l.國際書碼 "
                       "AND COALESCE(h.日期, '') = COALESCE(l.日期, '') "
                       "AND COALESCE(h.租書時間, '') = COALESCE(l.租書時間, '')) "
                       "AND NOT EXISTS (SELECT 1 FROM %1 s WHERE s.來源列 = l.rid AND s.來源表 = '外租內閱')")
            .arg(staging(), columns, copied, column, openAtSince(QStringLiteral("h")), openAtSince(QStringLiteral("l")));
    QVariantList params;
    const QString sinceText = since.isValid() ? Clock::dateTimeText(since) : QString();
    const auto add = [&](bool withValue) {
        if (withValue)
            params << value;
        if (since.isValid())
            params << sinceText;
    };
    add(true);   // the history's rows
    add(true);   // the live rows
    add(false);  // their history twins
    return {sql, params};
}

// Staged lines whose rental row is out now are brought up to that row, where
// the condition (on the staged row s and the rental row r) holds: a line
// renewed, swapped or set back to out (the desk's undo of a return) at any
// window or station since it was staged is this station's as it now stands.
// A line closed since keeps what it was staged as, so its scan still answers
// "returned elsewhere".
QList<Write> refreshWrites(const QString &where, const QVariantList &params)
{
    QStringList set;
    for (const QString &c : stagedColumns())
        set << c + QStringLiteral(" = r.") + c;
    set << QStringLiteral("租況 = '已租'") << QStringLiteral("扣金 = r.扣金") << QStringLiteral("還書日期 = NULL")
        << QStringLiteral("還書時間 = NULL");
    QList<Write> out;
    for (const QString &table : {kHistory, kLive})
        out << Write{QStringLiteral("UPDATE %1 SET %2 FROM %3 r WHERE r.rid = %1.來源列 AND %1.來源表 = '%3' "
                                    "AND r.租況 = '已租' AND (%4)")
                         .arg(staging(), set.join(QStringLiteral(", ")), table,
                              QString(where).replace(QStringLiteral("s."), staging() + QLatin1Char('.'))),
                     params};
    return out;
}

PostingResult runWrites(const QList<Write> &writes)
{
    for (const Write &w : writes)
        if (const SqlResult r = MSSQLMod::ExecSql(w.sql, w.params); !r)
            return PostingResult::of(r);
    return PostingResult::success();
}

// The staged lines of a code or card, and those whose rental row now holds
// it (a copy swapped in), brought up to their rental rows.
PostingResult refreshWhere(const QString &column, const QString &value)
{
    return runWrites(refreshWrites(QStringLiteral("r.%1 = ? OR s.%1 = ?").arg(column), {value, value}));
}

// One staged line (by its staging row) brought up to its rental row, when out.
PostingResult refreshStagedLine(qint64 stagingRid)
{
    return runWrites(refreshWrites(QStringLiteral("s.rid = ?"), {stagingRid}));
}

PostingResult stageWhere(const QString &column, const QString &value, const QDateTime &since)
{
    if (const PostingResult refreshed = refreshWhere(column, value); !refreshed)
        return refreshed;
    const Write w = stagingWrite(column, value, since);
    return PostingResult::of(MSSQLMod::ExecSql(w.sql, w.params));
}

// The lines of column's value staged, then a query of the staging table
// ("%1" in it stands for the table): on a server that writes in WITH
// queries one statement, reading the rows the staging adds from its
// RETURNING beside those staged before. nullopt (with the error) when the
// lines could not be staged or read.
std::optional<Recordset> stagedRead(const QString &column, const QString &value, const QDateTime &since,
                                    const QString &query, const QVariantList &params, QString *error)
{
    if (const PostingResult refreshed = refreshWhere(column, value); !refreshed) {
        if (error)
            *error = refreshed.message;
        return std::nullopt;
    }
    const Write w = stagingWrite(column, value, since);
    std::optional<Recordset> rs;
    if (shopDb().dialect().writesInWith()) {
        rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("WITH staged AS (%1 RETURNING *) ").arg(w.sql)
                + query.arg(QStringLiteral("(SELECT * FROM %1 UNION ALL SELECT * FROM staged) s").arg(staging())),
            w.params + params);
    } else if (const SqlResult staged = MSSQLMod::ExecSql(w.sql, w.params); !staged) {
        if (error)
            *error = staged.error;
        return std::nullopt;
    } else {
        rs = MSSQLMod::OpenSqlRs(query.arg(staging()), params);
    }
    if (!rs->ok()) {
        if (error)
            *error = rs->error();
        return std::nullopt;
    }
    return rs;
}
}  // namespace

PostingResult resetStaging()
{
    return PostingResult::of(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + staging()));
}

PostingResult stageCode(const QString &code, const QDateTime &since)
{
    return stageWhere(QStringLiteral("國際書碼"), code, since);
}

PostingResult stageCard(const QString &card, const QDateTime &since)
{
    return stageWhere(QStringLiteral("卡號"), card, since);
}

// ---- who holds the book -----------------------------------------------------------

std::optional<QList<Holder>> holders(const QString &code, QString *error, const QDateTime &since,
                                     QList<RentalLine> *codeLines)
{
    if (!codeLines) {
        std::optional<Recordset> rs = stagedRead(QStringLiteral("國際書碼"), code, since,
                                                 QStringLiteral("SELECT 卡號, 會員類別 FROM %1 WHERE 國際書碼 = ? AND 租況 = '已租' "
                                                                "GROUP BY 卡號, 會員類別 ORDER BY 卡號, 會員類別"),
                                                 {code}, error);
        if (!rs)
            return std::nullopt;
        QList<Holder> out;
        for (; !rs->isEOF() && out.size() < kMaxHolders; rs->MoveNext())
            out << Holder{rs->text(QStringLiteral("卡號")), rs->text(QStringLiteral("會員類別"))};
        return out;
    }
    // The lines in openLines' order within each card; each holder's place
    // in the holders' order (card, class) beside them.
    std::optional<Recordset> rs = stagedRead(
        QStringLiteral("國際書碼"), code, since,
        QStringLiteral("SELECT *, DENSE_RANK() OVER (ORDER BY 卡號, 會員類別) AS 持有序 FROM %1 WHERE 國際書碼 = ? "
                       "AND 租況 = '已租' ORDER BY 卡號, 日期, ")
            + kSourceOrder,
        {code}, error);
    if (!rs)
        return std::nullopt;
    std::map<qint64, Holder> byPlace;
    codeLines->clear();
    for (; !rs->isEOF(); rs->MoveNext()) {
        byPlace.try_emplace(rs->integer(QStringLiteral("持有序")),
                            Holder{rs->text(QStringLiteral("卡號")), rs->text(QStringLiteral("會員類別"))});
        *codeLines << RentalLine::read(*rs);
    }
    QList<Holder> out;
    for (auto it = byPlace.begin(); it != byPlace.end() && out.size() < kMaxHolders; ++it)
        out << it->second;
    return out;
}

QList<StagedLine> openLinesAmong(const QList<StagedLine> &codeLines, const QString &card)
{
    QList<StagedLine> out;
    for (const StagedLine &l : codeLines)
        if (l.card == card)
            out << l;
    return out;
}

std::optional<QList<JustRented>> justRented(const QString &code, const QDateTime &now, QString *error)
{
    // Today's and, just past midnight, yesterday's lines; the time decides.
    const QDate today = now.date();
    const QString part = QStringLiteral(
        "SELECT r.卡號, r.日期, r.租書時間, (SELECT MIN(c.姓名) FROM 客戶資料 c WHERE c.卡號 = r.卡號) AS 姓名 "
        "FROM %1 r WHERE (r.國際書碼 = ? OR r.店內書碼 = ?) AND r.租況 = '已租' AND r.日期 IN (?, ?)");
    const QVariantList args{code, code, Clock::dateText(today), Clock::dateText(today.addDays(-1))};
    Recordset rs = MSSQLMod::OpenSqlRs(part.arg(kHistory) + QStringLiteral(" UNION ALL ") + part.arg(kLive),
                                       args + args);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<JustRented> out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const RentalLine l = RentalLine::read(rs);
        if (!l.rentedOn.isValid() || !l.rentedAt.isValid())
            continue;
        const QDateTime at(l.rentedOn, l.rentedAt);
        const qint64 ago = at.secsTo(now);
        // A line stamped a little ahead (another station's clock) counts too.
        if (ago > kJustRentedSecs || ago < -kJustRentedSecs)
            continue;
        // The same line in both tables (left behind by the history move) is named once.
        const bool named = std::any_of(out.begin(), out.end(), [&](const JustRented &j) {
            return j.card == l.card && j.rentedAt == at;
        });
        if (!named)
            out.append({l.card, rs.text(QStringLiteral("姓名")), at});
    }
    return out;
}

QString justRentedQuestion(const QString &code, const QList<JustRented> &lines, const QDateTime &now)
{
    QStringList who;
    for (const JustRented &j : lines) {
        const QString name = j.name.trimmed().isEmpty() ? j.card : j.name.trimmed() + QStringLiteral("　") + j.card;
        who << QStringLiteral("〔%1〕(%2,%3 秒前)")
                   .arg(name, j.rentedAt.time().toString(QStringLiteral("HH:mm:ss")))
                   .arg(std::max<qint64>(0, j.rentedAt.secsTo(now)));
    }
    return QStringLiteral("〔國際書碼/店內書碼〕：") + code + QStringLiteral("\n剛租給") + who.join(QStringLiteral("、"))
         + QStringLiteral("\n\n確定要還這本書嗎?");
}

QString notLentMessage(const QString &code)
{
    return QStringLiteral("〔國際書碼/店內書碼〕：") + code + QStringLiteral("　未被借出.");
}

QString holderChoicePrompt(const QString &code, const QList<Holder> &list)
{
    QString text = QStringLiteral("國際書碼：") + code + QStringLiteral("　同時被\n");
    for (int i = 0; i < list.size(); ++i)
        text += QStringLiteral("〔 %1.%2 〕{%3}\n").arg(i + 1).arg(list.at(i).card, list.at(i).memberClass);
    return text + QStringLiteral(" 借閱,必須選擇一位歸還書籍");
}

std::optional<int> chosenHolder(const QString &answer, int count)
{
    if (answer.isEmpty())
        return std::nullopt;
    const qint64 hundredths = Money::leading(answer).hundredths();
    if (hundredths <= 0 || hundredths > qint64(count) * 100)
        return std::nullopt;
    const qint64 n = Money::divide(hundredths, 100);
    if (n < 1 || n > count)
        return std::nullopt;
    return int(n - 1);
}

QString memberNotFoundMessage(const QString &card)
{
    return QStringLiteral("在〔客戶資料〕中未找到卡號：") + card + QStringLiteral(" 的會員,請先確認後;再執行〔還書動作〕");
}

// ---- the overdue fee ---------------------------------------------------------------

QString capRemark(qint64 stop)
{
    return QStringLiteral("逾期計算至停租日 - ") + QString::number(stop) + QStringLiteral("天");
}

Fee overdueFee(Money rate, qint64 stop, const QDate &due, const QDate &today, const QString &card)
{
    Fee f;
    if (!due.isValid() || today <= due)
        return f;
    const qint64 days = due.daysTo(today);
    const Money perDay = rate < Money() ? -rate : rate;
    if (stop > 0 && days > stop) {
        f.amount = perDay * stop;
        if (!isWalkInCard(card))
            f.remark = capRemark(stop);
    } else {
        f.amount = perDay * days;
    }
    return f;
}

SqlResult closeTwin(const QString &table, qint64 rowId, const QVariant &fee, const QString &day, const QString &stamp,
                    const QString &remark)
{
    const Write w = twinWrite(table, rowId, fee, day, stamp, remark);
    return MSSQLMod::ExecSql(w.sql, w.params);
}

// ---- the open lines of a member -----------------------------------------------------

std::optional<QList<StagedLine>> openLines(const QString &card, const QString &code, QString *error,
                                          const QDateTime &since, Staging stage)
{
    if (const PostingResult staged = stage == Staging::Stage ? stageCode(code, since) : PostingResult::success({});
        !staged) {
        if (error)
            *error = staged.message;
        return std::nullopt;
    }
    return linesOf(QStringLiteral("SELECT * FROM %1 WHERE 卡號 = ? AND 國際書碼 = ? AND 租況 = '已租' ORDER BY 日期, %2")
                       .arg(staging(), kSourceOrder),
                   {card, code}, error);
}

std::optional<QList<StagedLine>> openLinesOfCard(const QString &card, QString *error, const QDateTime &since)
{
    if (const PostingResult staged = stageCard(card, since); !staged) {
        if (error)
            *error = staged.message;
        return std::nullopt;
    }
    return linesOf(
        QStringLiteral("SELECT * FROM %1 WHERE 卡號 = ? AND 租況 = '已租' ORDER BY 限還日期, 書名, 集數, %2")
            .arg(staging(), kSourceOrder),
        {card}, error);
}

// ---- return rebates -----------------------------------------------------------------

std::optional<QList<Rebate>> returnRebates(const StagedLine &line, const QString &memberClass, const QDateTime &now,
                                           QString *error)
{
    const QDate today = now.date();
    if (memberClass != kPointsClass && memberClass != kZeroRentClass)
        return QList<Rebate>{};
    if (!line.due.isValid() || line.due < today || !line.rentedOn.isValid() || line.rentedOn > today)
        return QList<Rebate>{};
    Recordset rules = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM 回饋優惠 WHERE 啟動 = 1 AND 類別 = ? AND 條件 = 1 ORDER BY rid"), {line.category});
    if (!rules.ok()) {
        if (error)
            *error = rules.error();
        return std::nullopt;
    }
    // 1 all books, 2 new books only (a new line), 3 old books only (an old line).
    int kind = 0;
    for (; !rules.isEOF() && kind == 0; rules.MoveNext()) {
        const qint64 n = rules.integer(QStringLiteral("新書")), o = rules.integer(QStringLiteral("舊書"));
        if (n == 1 && o == 1)
            kind = 1;
        else if (n == 1 && o == 0 && line.age == 1)
            kind = 2;
        else if (n == 0 && o == 1 && line.age == 0)
            kind = 3;
    }
    if (kind == 0)
        return QList<Rebate>{};
    const qint64 wantNew = kind == 3 ? 0 : 1, wantOld = kind == 2 ? 0 : 1;
    const qint64 kept = line.rentedOn.daysTo(today);
    const QString amountColumn = memberClass == kPointsClass ? QStringLiteral("點數金") : QStringLiteral("零租金");
    QList<Rebate> out;
    for (rules.MoveFirst(); !rules.isEOF(); rules.MoveNext()) {
        if (rules.integer(QStringLiteral("新書")) != wantNew || rules.integer(QStringLiteral("舊書")) != wantOld
            || kept < rules.integer(QStringLiteral("n1")) || kept > rules.integer(QStringLiteral("n2")))
            continue;
        // Back before the rule's time of day pays its multiple; a rule without a time never does.
        const QTime until = StoredDate::time(rules.value(QStringLiteral("時間")));
        const qint64 multiplier = until.isValid() && now.time() < until ? rules.integer(QStringLiteral("倍數")) : 1;
        out << Rebate{Money::whole(rules.integer(amountColumn) * multiplier),
                      today.addDays(rules.integer(QStringLiteral("生效天數")))};
    }
    return out;
}

QString rebateLogLine(const QString &card, const QString &code, const Rebate &rebate, const Rebate &pending,
                      const Rebate &total)
{
    QString text = kReturnRebateRemark + QStringLiteral("卡號:") + card + QStringLiteral(" 國際書碼:") + code
                   + QStringLiteral(" 回饋金=") + rebate.amount.text() + QStringLiteral(" 生效日期=")
                   + dayText(rebate.effective);
    if (pending.effective.isValid())
        text += QStringLiteral(" 另租書回饋金=") + pending.amount.text() + QStringLiteral(" 生效日期=")
                + dayText(pending.effective) + QStringLiteral(" 合計=") + total.amount.text()
                + QStringLiteral(" 入帳日期=") + dayText(total.effective);
    return text;
}

// ---- the return of one line -----------------------------------------------------------

QString closedElsewhereMessage(const QString &code)
{
    return QStringLiteral("〔國際書碼/店內書碼〕：") + code + QStringLiteral("　已在其他櫃台還書,本次不再計費.");
}

namespace {
// What a return charges and restocks is worked out from these columns of a
// line: a line whose rental row holds others now is returned as it stands.
bool sameCharge(const StagedLine &a, const StagedLine &b)
{
    return a.card == b.card && a.code == b.code && a.due == b.due && a.boxDue == b.boxDue && a.rentedOn == b.rentedOn
           && a.rate == b.rate && a.stop == b.stop && a.age == b.age && a.category == b.category;
}

Returned returnAsItStands(const StagedLine &line, const QString &memberClass, Mode mode, const QDateTime &now,
                          Back back);
}  // namespace

QString lineChangedMessage(const QString &code)
{
    return changedElsewhereMessage(QStringLiteral("〔國際書碼/店內書碼〕：") + code) + QStringLiteral(",本次未還書.");
}

Returned returnLine(const StagedLine &staged, const QString &memberClass, Mode mode, const QDateTime &now, Back back)
{
    Returned out;
    if (!isRentalTable(staged.sourceTable) || staged.sourceRid <= 0) {
        out.result = PostingResult::failure(QStringLiteral("還書預表的資料不完整,請重新進入還書模式"));
        return out;
    }
    // The line as its rental row holds it now, read in the return's own
    // transaction (locked on a server, the writer's on SQLite): renewed or
    // re-dated since it was staged, it is returned as it now stands; holding
    // another copy or card (swapped), the book scanned is not the one it
    // holds and the return is refused by name. Either way the staged copy
    // shows the line as it is.
    Transaction tx;
    Recordset stored = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM %1 WHERE rid = ?").arg(staged.sourceTable) + shopDb().dialect().forUpdate(),
        {staged.sourceRid});
    if (!stored.ok()) {
        out.result = PostingResult::failure(stored.error());
        return out;
    }
    StagedLine line = staged;
    if (!stored.isEOF() && stored.text(QStringLiteral("租況")) == QStringLiteral("已租")) {
        StagedLine stands = RentalLine::read(stored);
        stands.rid = staged.rid;
        stands.sourceTable = staged.sourceTable;
        stands.sourceRid = staged.sourceRid;
        if (!sameCharge(stands, staged)) {
            if (const PostingResult refreshed = refreshStagedLine(staged.rid); !refreshed) {
                out.result = refreshed;
                return out;
            }
            if (stands.card != staged.card || stands.code != staged.code) {
                out.result = tx.commit() ? PostingResult::refusal(lineChangedMessage(staged.code), LineChanged)
                                         : PostingResult::failure(shopDb().lastError());
                return out;
            }
            line = stands;
        }
    }
    out = returnAsItStands(line, memberClass, mode, now, back);
    if (out.result.failed())
        return out;
    // A refusal keeps what it showed of the line in the staged copy.
    if (!tx.commit()) {
        out.result = PostingResult::failure(shopDb().lastError());
        out.fee = {};
        out.rebate = {};
        out.log.clear();
    }
    return out;
}

namespace {
Returned returnAsItStands(const StagedLine &line, const QString &memberClass, Mode mode, const QDateTime &now,
                          Back back)
{
    Returned out;
    const QDate today = now.date();
    out.fee = overdueFee(line.rate, line.stop, mode == BoxReturn ? line.boxDue : line.due, today, line.card);
    const QString day = Clock::dateText(today);
    const QString stamp = Clock::dateTimeText(now);
    const QVariant fee = out.fee.amount.toColumn();

    // Only a line of the live table earns a return rebate; the rules are
    // settings, read before anything is written.
    QList<Rebate> rebates;
    if (line.sourceTable == kLive && back == Back::Returned) {
        QString error;
        const std::optional<QList<Rebate>> rules = returnRebates(line, memberClass, now, &error);
        if (!rules) {
            out.result = PostingResult::failure(error);
            return out;
        }
        rebates = *rules;
    }

    // The rental row, guarded on still being open: every write after it
    // happens only when it changed the row. Then its open copy in the other
    // rental table, the reservations, the stock, the member and the points
    // (the rows in the order every posting takes them), the snapshot row last.
    // A fee is booked against the member: the row is marked only while the
    // member row is still there (in the same statement), so a member deleted
    // meanwhile is charged nothing and the return is refused.
    const bool charges = out.fee.amount > Money() && !isWalkInCard(line.card);
    Write marked{QStringLiteral("UPDATE %1 SET 扣金 = ?, 租況 = '已還', 還書日期 = ?, 還書時間 = ?, 備註 = ? "
                                "WHERE rid = ? AND 租況 = '已租'")
                     .arg(line.sourceTable),
                 {fee, day, stamp, out.fee.remark, line.sourceRid}};
    if (charges) {
        marked.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM 客戶資料 WHERE 卡號 = ?)");
        marked.params << line.card;
    }
    QList<Write> rest;
    if (back == Back::Returned) {
        const auto [reservations, told] = Bookings::flagOnReturnStatement(line.code, today);
        rest << Write{reservations, told};
    }
    rest << Write{QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 1, 租書日期 = NULL, 限還日期 = NULL, 卡號 = '' "
                                 "WHERE 國際書碼 = ?"),
                  {line.code}};
    // Debt and points move by the line's fee to the hundredth.
    if (out.fee.amount > Money() && !isWalkInCard(line.card)) {
        if (memberClass == kPointsClass)
            rest << Write{QStringLiteral("UPDATE 客戶資料 SET 逾期次數 = 逾期次數 + 1 WHERE 卡號 = ?"), {line.card}}
                 << Write{QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - ? WHERE 卡號 = ?"), {fee, line.card}};
        else
            rest << Write{QStringLiteral("UPDATE 客戶資料 SET 逾期次數 = 逾期次數 + 1, 租欠金額 = 租欠金額 + ? WHERE 卡號 = ?"),
                          {fee, line.card}};
    }
    rest << Write{QStringLiteral("UPDATE %1 SET 扣金 = ?, 租況 = '已還', 還書日期 = ?, 還書時間 = ? WHERE rid = ?").arg(staging()),
                  {fee, day, stamp, line.rid}};
    const Write twin = twinWrite(line.sourceTable, line.sourceRid, fee, day, stamp, out.fee.remark);

    bool returned = false;
    if (rebates.isEmpty() && shopDb().dialect().writesInWith()) {
        // On a server the return is one statement: one round trip, and a
        // transaction of its own unless the caller has one open.
        const Write one = asOneStatement(QList<Write>{marked, twin} + rest);
        const Recordset done = MSSQLMod::OpenSqlRs(one.sql, one.params);
        if (!done.ok()) {
            out.result = PostingResult::failure(done.error());
            return out;
        }
        returned = !done.isEOF() && done.value(0).toLongLong() > 0;
    } else {
        Transaction tx;
        const SqlResult first = MSSQLMod::ExecSql(marked.sql, marked.params);
        if (!first) {
            out.result = PostingResult::failure(first.error);
            return out;
        }
        returned = first.rowsAffected == 1;
        // Nothing written: the guard ends clean, so the caller's transaction
        // may go on to the line as it now stands.
        if (!returned && !tx.commit()) {
            out.result = PostingResult::failure(shopDb().lastError());
            return out;
        }
        if (returned) {
            const SqlResult closed = MSSQLMod::ExecSql(twin.sql, twin.params);
            if (!closed) {
                out.result = PostingResult::failure(closed.error);
                return out;
            }
            // Its log lines are handed out only once the return has landed.
            Money rebate;
            QStringList log;
            if (!rebates.isEmpty()) {
                QString error;
                const std::optional<QStringList> put = putRebateOnLine(line, rebates, &rebate, &error);
                if (!put) {
                    out.result = PostingResult::failure(error);
                    return out;
                }
                log = *put;
            }
            for (const Write &w : std::as_const(rest))
                if (const SqlResult r = MSSQLMod::ExecSql(w.sql, w.params); !r) {
                    out.result = PostingResult::failure(r.error);
                    return out;
                }
            if (!tx.commit()) {
                out.result = PostingResult::failure(shopDb().lastError());
                return out;
            }
            out.rebate = rebate;
            out.log = log;
        }
    }
    if (returned) {
        out.result = PostingResult::success({}, 1);
        return out;
    }
    if (charges) {
        QString error;
        const QVariant member = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {line.card}, &error);
        if (!error.isEmpty()) {
            out.result = PostingResult::failure(error);
            return out;
        }
        if (member.toLongLong() == 0) {
            out.result = PostingResult::refusal(StoredBalance::memberGoneMessage(line.card), MemberGone);
            out.fee = {};
            return out;
        }
    }
    // Another station returned (or took back) the line after this snapshot was taken.
    showClosedLine(line);
    out.result = PostingResult::refusal(closedElsewhereMessage(line.code), ClosedElsewhere);
    out.fee = {};
    return out;
}
}  // namespace

TickedOutcome returnTicked(const QString &card, const QString &memberClass, const QStringList &codes, Mode mode,
                           const QDateTime &now, Staging stage)
{
    TickedOutcome out;
    for (const QString &code : codes) {
        if (code.isEmpty())
            break;
        QString error;
        const std::optional<QList<StagedLine>> lines = openLines(card, code, &error, {}, stage);
        if (!lines) {
            out.error = error;
            return out;
        }
        // Ticked while the card held it, no longer its copy: swapped since.
        if (lines->isEmpty() && !out.changed.contains(code))
            out.changed << code;
        for (const StagedLine &line : *lines) {
            const Returned r = returnLine(line, memberClass, mode, now);
            if (r.result.failed()) {
                out.error = r.result.message;
                return out;
            }
            if (r.result.refused()) {
                QStringList &refused = r.result.reason == LineChanged ? out.changed : out.closedElsewhere;
                if (!refused.contains(code))
                    refused << code;
                continue;
            }
            ++out.count;
            out.fees += r.fee.amount;
            out.log += r.log;
        }
    }
    return out;
}

// ---- the return grid ----------------------------------------------------------------

QStringList returnGridHeaders()
{
    return {QStringLiteral("計本"),     QStringLiteral("租況"),     QStringLiteral("國際書碼"), QStringLiteral("書名"),
            QStringLiteral("集數"),     QStringLiteral("扣金"),     QStringLiteral("限還日期"), QStringLiteral("還書時間"),
            QStringLiteral("租書日期"), QStringLiteral("書籍類別"), QStringLiteral("排放櫃位"), QStringLiteral("動作"),
            QStringLiteral("新書"),     QStringLiteral("回饋金")};
}

QString markedTitle(const QString &title, qint64 age, Money fee, Money rebate)
{
    QString t = title;
    if (age >= 1)
        t += QStringLiteral("★");
    if (fee > Money())
        t += QStringLiteral("■");
    if (rebate > Money())
        t += QStringLiteral("㊣");
    return t;
}

ReturnGrid returnGrid(const QString &card, const QDate &today, const QDateTime &since, Staging stage)
{
    ReturnGrid out;
    const QString query =
        QStringLiteral("SELECT 租況, 國際書碼, 書名, 集數, 扣金, 限還日期, 還書時間, 日期, 書籍類別, 排放櫃位, 動作, 新書, 回饋金 "
                       "FROM %1 WHERE 卡號 = ? ORDER BY 租況, 還書時間 DESC, ")
        + kSourceOrder;
    std::optional<Recordset> read;
    if (stage == Staging::Stage) {
        read = stagedRead(QStringLiteral("卡號"), card, since, query, {card}, &out.error);
    } else if (Recordset rs = MSSQLMod::OpenSqlRs(query.arg(staging()), {card}); rs.ok()) {
        read = std::move(rs);
    } else {
        out.error = rs.error();
    }
    if (!read)
        return out;
    Recordset &rs = *read;
    qint64 open = 0, returned = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        GridLine l;
        l.open = rs.text(QStringLiteral("租況")) != QStringLiteral("已還");
        const QDate due = rs.date(QStringLiteral("限還日期"));
        l.overdue = l.open && due.isValid() && today > due;
        const Money fee = rs.money(QStringLiteral("扣金")), rebate = rs.money(QStringLiteral("回饋金"));
        l.charged = fee > Money();
        const qint64 age = rs.integer(QStringLiteral("新書"));
        const QDateTime back = rs.dateTime(QStringLiteral("還書時間"));
        l.cells = {l.open ? ++open : ++returned,
                   rs.text(QStringLiteral("租況")),
                   rs.text(QStringLiteral("國際書碼")),
                   markedTitle(rs.text(QStringLiteral("書名")), age, fee, rebate),
                   rs.isNull(QStringLiteral("集數")) ? QString() : rs.money(QStringLiteral("集數")).text(),
                   fee.text(),
                   dayText(due),
                   back.isValid() ? back.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(),
                   dayText(rs.date(QStringLiteral("日期"))),
                   rs.text(QStringLiteral("書籍類別")),
                   rs.text(QStringLiteral("排放櫃位")),
                   rs.text(QStringLiteral("動作")),
                   age,
                   rebate.text()};
        out.lines << l;
    }
    return out;
}

}  // namespace BookReturn
