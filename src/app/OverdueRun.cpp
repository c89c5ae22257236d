#include "app/OverdueRun.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace OverdueRun {

namespace {
const QStringList kRentalTables{QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")};
const QString kOut = QStringLiteral("已租");
const QString kAutoRenewal = QStringLiteral("自動續租");

// An open line of one of the rental tables, read for the run.
struct Line {
    QString table;
    qint64 rowId = -1;
    QString code, title, volume;
    QVariant dueText;  // 限還日期 as stored: the guard of the renewal's update
    QDate rentedOn, due, boxDue;
    QVariant recordedDays, recordedBoxDays;
    Money rent;
    bool renews = false;
    qint64 renewalsAllowed = 0;
    qint64 suspendAfter = 0;
};

// " IN (?, ?, ...)" for n values.
QString inList(qsizetype n)
{
    return QStringLiteral(" IN (%1)").arg(QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")));
}

// What the run reads of a batch of members, one statement per table for the
// whole batch: each card's member row (the first by row id), its first
// points row, its open overdue lines (by due date, then row id).
struct Batch {
    struct Member {
        QString memberClass;
        qint64 rentRight = 0;
        QString state;
    };
    QHash<QString, Member> members;
    QHash<QString, qint64> pointsRows;
    QHash<QString, Money> pointsHeld;  // the balance of each card's first points row, as read
    QHash<QString, QList<Line>> lines;
    // The days of the automatic renewals logged for each card and code.
    QHash<QString, QList<QDate>> autoRenewals;
    bool autoRenewalsRead = false;
};

QString renewalKey(const QString &card, const QString &code)
{
    return card + QChar(0x1f) + code;
}

bool readBatch(const QStringList &cards, const QDate &today, Batch *b, QString *error)
{
    QVariantList keys;
    for (const QString &card : cards)
        keys << card;
    const Recordset m = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號, 類別, 租權, 租況 FROM 客戶資料 WHERE 卡號") + inList(keys.size())
            + QStringLiteral(" ORDER BY rid"),
        keys);
    if (!m.ok()) {
        *error = m.error();
        return false;
    }
    for (const QVariantList &row : m.rows())
        if (!b->members.contains(row.value(0).toString()))
            b->members.insert(row.value(0).toString(),
                              {row.value(1).toString(), row.value(2).toLongLong(), row.value(3).toString()});
    const Recordset p = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號, rid, 點數 FROM 點數會員 WHERE 卡號") + inList(keys.size()) + QStringLiteral(" ORDER BY rid"),
        keys);
    if (!p.ok()) {
        *error = p.error();
        return false;
    }
    for (int i = 0; i < p.rows().size(); ++i)
        if (const QString card = p.rows().at(i).value(0).toString(); !b->pointsRows.contains(card)) {
            b->pointsRows.insert(card, p.rowIds().at(i));
            b->pointsHeld.insert(card, Money::fromColumn(p.rows().at(i).value(1)));
        }

    for (const QString &table : kRentalTables) {
        const Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT rid, 卡號, 國際書碼, 書名, 集數, 動作, 日期, 限還日期, 限還書箱, 限還, 限箱, 租金, 續租, "
                           "次數, 停租 FROM %1 WHERE 租況 = ? AND 限還日期 IS NOT NULL AND 限還日期 < ? AND 卡號")
                    .arg(table)
                + inList(keys.size()),
            QVariantList{kOut, Clock::dateText(today)} + keys);
        if (!rs.ok()) {
            *error = rs.error();
            return false;
        }
        for (int i = 0; i < rs.rows().size(); ++i) {
            const QVariantList &row = rs.rows().at(i);
            auto at = [&](const char *name) { return row.value(rs.fieldIndex(QString::fromUtf8(name))); };
            Line l;
            l.table = table;
            l.rowId = rs.rowIds().at(i);
            l.code = at("國際書碼").toString();
            l.title = at("書名").toString();
            l.volume = at("集數").isNull() ? QString() : Money::fromColumn(at("集數")).text();
            l.dueText = at("限還日期");
            l.rentedOn = StoredDate::date(at("日期"));
            l.due = StoredDate::date(l.dueText);
            l.boxDue = StoredDate::date(at("限還書箱"));
            l.recordedDays = at("限還");
            l.recordedBoxDays = at("限箱");
            l.rent = Money::fromColumn(at("租金"));
            l.renews = at("動作").toString() == QStringLiteral("外租") && at("續租").toLongLong() == 1;
            l.renewalsAllowed = at("次數").toLongLong();
            l.suspendAfter = at("停租").toLongLong();
            if (l.due.isValid())
                b->lines[at("卡號").toString()] << l;
        }
    }
    for (QList<Line> &lines : b->lines)
        std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
            return a.due != b.due ? a.due < b.due : a.rowId < b.rowId;
        });

    // The automatic renewals already logged, for the cards with a line that may renew.
    QVariantList renewing;
    for (auto it = b->lines.cbegin(); it != b->lines.cend(); ++it)
        if (b->pointsRows.contains(it.key())
            && std::any_of(it->cbegin(), it->cend(), [](const Line &l) { return l.renews; }))
            renewing << it.key();
    if (!renewing.isEmpty()) {
        const Recordset k = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 卡號, 國際書碼, 續租日期 FROM 續租記錄 WHERE 備註 = ? AND 卡號") + inList(renewing.size()),
            QVariantList{kAutoRenewal} + renewing);
        if (!k.ok()) {
            *error = k.error();
            return false;
        }
        for (const QVariantList &row : k.rows())
            b->autoRenewals[renewalKey(row.value(0).toString(), row.value(1).toString())]
                << StoredDate::date(row.value(2));
    }
    b->autoRenewalsRead = true;
    return true;
}

QStringList overdueCards(const QDate &today, QString *error)
{
    // The query asks the backend's dialect for its day count.
    if (!shopDb().isOpen()) {
        *error = ShopDb::kNotOpen;
        return {};
    }
    QSet<QString> cards;
    for (const QString &table : kRentalTables) {
        const Recordset rs =
            MSSQLMod::OpenSqlRs(overdueCardsQuery(table), {kOut, Clock::dateText(today), Clock::dateText(today)});
        if (!rs.ok()) {
            *error = rs.error();
            return {};
        }
        for (const QVariantList &row : rs.rows())
            if (!row.value(0).toString().isEmpty())
                cards.insert(row.value(0).toString());
    }
    QStringList sorted(cards.begin(), cards.end());
    sorted.sort();
    return sorted;
}

enum class Outcome { Done, Raced, Failed };

// The days a renewed line is lent again, and its book box (never fewer).
std::pair<int, int> renewedFor(const Line &l)
{
    const int days = std::max(1, daysFirstLent(l.recordedDays, l.rentedOn, l.due));
    int boxDays = days;
    if (l.recordedBoxDays.toLongLong() > 0)
        boxDays = int(l.recordedBoxDays.toLongLong());
    else if (l.boxDue.isValid() && l.rentedOn.isValid())
        boxDays = int(l.rentedOn.daysTo(l.boxDue));
    return {days, std::max(boxDays, days)};
}

QString suspensionNote(const Line &l)
{
    return l.volume.isEmpty() ? l.title : l.title + QStringLiteral(" 第") + l.volume + QStringLiteral("集");
}

QString renewalRemark(const QDate &today)
{
    return today.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("-") + kAutoRenewal;
}

// The line the member is suspended for: the first (by due date) still overdue
// by more than its 停租 days; none: the member is not suspended.
const Line *suspendedFor(const QList<Line> &lines, const QDate &today)
{
    for (const Line &l : lines)
        if (l.due < today && l.suspendAfter > 0 && l.due.daysTo(today) > l.suspendAfter)
            return &l;
    return nullptr;
}

struct MemberRun {
    const QDate today;
    const QString staff;
    QString error;
    int renewed = 0, shortOfPoints = 0, suspended = 0;

    Outcome fail(const QString &why)
    {
        error = why;
        return Outcome::Failed;
    }
    Outcome fail(const SqlResult &r) { return fail(r.error.isEmpty() ? shopDb().lastError() : r.error); }

    qint64 renewalsMade(const QString &card, const Line &l)
    {
        QString e;
        const QVariant n = shopDb().scalar(
            QStringLiteral("SELECT COUNT(*) FROM 續租記錄 WHERE 卡號 = ? AND 國際書碼 = ? AND 備註 = ? AND 續租日期 >= ?"),
            {card, l.code, kAutoRenewal, Clock::dateText(l.rentedOn)}, &e);
        if (!e.isEmpty()) {
            error = e;
            return -1;
        }
        return n.toLongLong();
    }

    Outcome renew(const QString &card, const QString &memberClass, qint64 pointsRowId, Line &l)
    {
        const qint64 made = renewalsMade(card, l);
        if (made < 0)
            return Outcome::Failed;
        if (made >= l.renewalsAllowed)
            return Outcome::Done;

        // The renewal takes the line's rent to the hundredth.
        const Money rent = std::max(Money(), l.rent);
        // The balance the update leaves comes back with it; no row: too few points.
        QString e;
        const QVariant left = shopDb().scalar(
            QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - ? WHERE rid = ? AND 點數 >= ? RETURNING 點數"),
            {rent.toColumn(), pointsRowId, rent.toColumn()}, &e);
        if (!e.isEmpty())
            return fail(e);
        if (left.isNull()) {
            ++shortOfPoints;
            return Outcome::Done;
        }
        const Money after = Money::fromColumn(left);
        const Money before = after + rent;

        const auto [days, boxDays] = renewedFor(l);
        const QString newDue = Clock::dateText(today.addDays(days));
        const QString newBoxDue = Clock::dateText(today.addDays(boxDays));

        // The line must still be out and due as read: another station may have
        // renewed or taken it back since.
        const SqlResult moved = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET 限還日期 = ?, 限還書箱 = ?, 限還 = ?, 限箱 = ?, 租書時間 = ?, 餘點 = ?, 備註 = ? "
                           "WHERE rid = ? AND 租況 = ? AND 限還日期 = ?")
                .arg(l.table),
            {newDue, newBoxDue, days, boxDays, Clock::timeText(), after.toColumn(),
             renewalRemark(today), l.rowId, kOut,
             l.dueText});
        if (!moved)
            return fail(moved);
        if (moved.rowsAffected != 1)
            return Outcome::Raced;

        const SqlResult logged = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 國際書碼, 書名, 限還日期, 續租日期, 點數, 扣點, "
                           "餘點, 租金, 備註) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {staff, Clock::dateText(today), card, memberClass, l.code, l.title, newDue, Clock::dateText(today),
             before.toColumn(), rent.toColumn(), after.toColumn(),
             Money().toColumn(), kAutoRenewal});
        if (!logged)
            return fail(logged);
        l.due = today.addDays(days);
        ++renewed;
        return Outcome::Done;
    }

    Outcome suspend(const QString &card, const QString &memberClass, const QList<Line> &lines)
    {
        const Line *behind = suspendedFor(lines, today);
        if (!behind)
            return Outcome::Done;
        const SqlResult marked = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 租況 = ? WHERE 卡號 = ? AND 租權 = ? AND (租況 IS NULL OR 租況 <> ?)"),
            {QStringLiteral("停租"), card, 1, QStringLiteral("停租")});
        if (!marked)
            return fail(marked);
        if (marked.rowsAffected == 0)
            return Outcome::Raced;
        const QString note = suspensionNote(*behind);
        const SqlResult logged = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 停租記錄 (日期, 卡號, 類別, 限還日期, 停租期限, 停租日期, 備註) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {Clock::dateText(today), card, memberClass, Clock::dateText(behind->due), behind->suspendAfter,
             Clock::dateText(today), note});
        if (!logged)
            return fail(logged);
        ++suspended;
        return Outcome::Done;
    }

    // One member, all or nothing: a savepoint of the batch's transaction.
    Outcome member(const QString &card, const Batch &batch)
    {
        Savepoint tx;
        const auto m = batch.members.constFind(card);
        if (m == batch.members.cend())
            return Outcome::Done;  // walk-in readers and cards without a member row
        const QString memberClass = m->memberClass;
        const bool mayBeSuspended = m->rentRight == 1 && m->state != QStringLiteral("停租");

        QList<Line> lines = batch.lines.value(card);
        if (memberClass == QStringLiteral("點數")) {
            const auto points = batch.pointsRows.constFind(card);
            if (points != batch.pointsRows.cend())
                for (Line &l : lines)
                    if (l.renews) {
                        const Outcome o = renew(card, memberClass, *points, l);
                        if (o != Outcome::Done)
                            return o;
                    }
        }

        if (mayBeSuspended) {
            const Outcome o = suspend(card, memberClass, lines);
            if (o != Outcome::Done)
                return o;
        }
        if (!tx.release())
            return fail(shopDb().lastError());
        return Outcome::Done;
    }
};

// The whole batch at once: what each member's own run would do, worked out
// from the batch's reading, then written with a few statements for all the
// batch's members (one per table and kind of change). Every statement checks
// that the rows are still as read: the points balance the plan started from,
// the line still out and due as read, the member not suspended meanwhile. Any
// difference (another station at work, a refused row) undoes the batch's
// statements and the members go one by one, each all or nothing, as before.
struct BatchPlan {
    struct Renewal {
        QString card, memberClass;
        Line line;
        Money rent, after;
        int days = 0, boxDays = 0;
    };
    struct Suspension {
        QString card, memberClass;
        Line behind;
    };
    QList<Renewal> renewals;
    QList<Suspension> suspensions;
    // Each points row that pays for a renewal: the balance read, the rent taken.
    QHash<qint64, std::pair<Money, Money>> points;
    int shortOfPoints = 0;
};

// False: a member the plan cannot speak for (a renewing line without its
// rental day); the batch then goes member by member.
bool planBatch(const QStringList &cards, const Batch &batch, const QDate &today, BatchPlan *plan)
{
    if (!batch.autoRenewalsRead)
        return false;
    QHash<QString, QList<QDate>> renewedNow;
    for (const QString &card : cards) {
        const auto m = batch.members.constFind(card);
        if (m == batch.members.cend())
            continue;  // walk-in readers and cards without a member row
        QList<Line> lines = batch.lines.value(card);
        const auto points = batch.pointsRows.constFind(card);
        if (m->memberClass == QStringLiteral("點數") && points != batch.pointsRows.cend()) {
            const Money held = batch.pointsHeld.value(card);
            Money balance = held;
            bool renewed = false;
            for (Line &l : lines) {
                if (!l.renews)
                    continue;
                if (!l.rentedOn.isValid())
                    return false;
                const QString key = renewalKey(card, l.code);
                qint64 made = 0;
                for (const QList<QDate> &days : {batch.autoRenewals.value(key), renewedNow.value(key)})
                    for (const QDate &d : days)
                        if (d.isValid() && d >= l.rentedOn)
                            ++made;
                if (made >= l.renewalsAllowed)
                    continue;
                const Money rent = std::max(Money(), l.rent);
                if (balance < rent) {
                    ++plan->shortOfPoints;
                    continue;
                }
                balance = balance - rent;
                const auto [days, boxDays] = renewedFor(l);
                plan->renewals.append({card, m->memberClass, l, rent, balance, days, boxDays});
                renewed = true;
                l.due = today.addDays(days);
                renewedNow[key] << today;
            }
            // A member short of points for every line is not written at all.
            if (renewed)
                plan->points.insert(*points, {held, held - balance});
        }
        if (m->rentRight == 1 && m->state != QStringLiteral("停租"))
            if (const Line *behind = suspendedFor(lines, today))
                plan->suspensions.append({card, m->memberClass, *behind});
    }
    return true;
}

// Rows go into one statement this many at a time.
constexpr qsizetype kRowsPerStatement = 100;

// "CASE rid WHEN ? THEN ? ... ELSE column END" with the values of each row
// id: the column's own value in the ELSE gives the bound values its type.
QString byRowId(const QString &column, qsizetype n)
{
    QString sql = QStringLiteral("CASE rid");
    for (qsizetype i = 0; i < n; ++i)
        sql += QStringLiteral(" WHEN ? THEN ?");
    return sql + QStringLiteral(" ELSE ") + column + QStringLiteral(" END");
}

// Writes the plan; false when a statement fails or finds a row changed since
// it was read (the caller undoes the lot).
bool applyPlan(const BatchPlan &plan, const QDate &today, const QString &staff)
{
    // Points: each balance must still be the one the plan started from.
    const QList<qint64> pointsRows = plan.points.keys();
    for (qsizetype from = 0; from < pointsRows.size(); from += kRowsPerStatement) {
        const QList<qint64> part = pointsRows.mid(from, kRowsPerStatement);
        QVariantList taken, ids;
        for (const qint64 rid : part) {
            taken << rid << plan.points.value(rid).second.toColumn();
            ids << rid;
        }
        QString less = QStringLiteral("CASE rid");
        for (qsizetype i = 0; i < part.size(); ++i)
            less += QStringLiteral(" WHEN ? THEN 點數 - ?");
        const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("UPDATE 點數會員 SET 點數 = ") + less
                                                     + QStringLiteral(" ELSE 點數 END WHERE rid") + inList(part.size())
                                                     + QStringLiteral(" RETURNING rid, 點數"),
                                                 taken + ids);
        if (!rs.ok() || rs.rows().size() != part.size())
            return false;
        for (int i = 0; i < rs.rows().size(); ++i) {
            const auto [held, rent] = plan.points.value(rs.rowIds().at(i));
            if (Money::fromColumn(rs.rows().at(i).value(0)) != held - rent)
                return false;
        }
    }

    // The renewed lines, still out and due as read, each table by itself.
    const QString remark = renewalRemark(today);
    const QString now = Clock::timeText();
    for (const QString &table : kRentalTables) {
        QList<const BatchPlan::Renewal *> ofTable;
        for (const BatchPlan::Renewal &r : plan.renewals)
            if (r.line.table == table)
                ofTable << &r;
        for (qsizetype from = 0; from < ofTable.size(); from += kRowsPerStatement) {
            const QList<const BatchPlan::Renewal *> part = ofTable.mid(from, kRowsPerStatement);
            QVariantList due, boxDue, days, boxDays, left, wasDue, ids;
            for (const BatchPlan::Renewal *r : part) {
                const qint64 rid = r->line.rowId;
                due << rid << Clock::dateText(today.addDays(r->days));
                boxDue << rid << Clock::dateText(today.addDays(r->boxDays));
                days << rid << r->days;
                boxDays << rid << r->boxDays;
                left << rid << r->after.toColumn();
                wasDue << rid << r->line.dueText;
                ids << rid;
            }
            const qsizetype n = part.size();
            // By row id: 租況 goes through COALESCE so that the embedded
            // database, which has no statistics, does not read every open
            // line through the (租況, 限還日期) index instead.
            const SqlResult moved = MSSQLMod::ExecSql(
                QStringLiteral("UPDATE %1 SET 限還日期 = %2, 限還書箱 = %3, 限還 = %4, 限箱 = %5, 租書時間 = ?, 餘點 = %6, 備註 = ? "
                               "WHERE rid%7 AND COALESCE(租況, '') = ? AND 限還日期 = %8")
                    .arg(table, byRowId(QStringLiteral("限還日期"), n), byRowId(QStringLiteral("限還書箱"), n),
                         byRowId(QStringLiteral("限還"), n), byRowId(QStringLiteral("限箱"), n),
                         byRowId(QStringLiteral("餘點"), n), inList(n), byRowId(QStringLiteral("限還日期"), n)),
                due + boxDue + days + boxDays + QVariantList{now} + left + QVariantList{remark} + ids
                    + QVariantList{kOut} + wasDue);
            if (!moved || moved.rowsAffected != n)
                return false;
        }
    }
    const QString day = Clock::dateText(today);
    for (qsizetype from = 0; from < plan.renewals.size(); from += kRowsPerStatement) {
        const QList<BatchPlan::Renewal> part = plan.renewals.mid(from, kRowsPerStatement);
        QStringList rows;
        QVariantList values;
        for (const BatchPlan::Renewal &r : part) {
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            values << staff << day << r.card << r.memberClass << r.line.code << r.line.title
                   << Clock::dateText(today.addDays(r.days)) << day << (r.after + r.rent).toColumn() << r.rent.toColumn()
                   << r.after.toColumn() << Money().toColumn() << kAutoRenewal;
        }
        if (!MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 國際書碼, 書名, 限還日期, 續租日期, 點數, "
                                              "扣點, 餘點, 租金, 備註) VALUES ")
                                   + rows.join(QStringLiteral(", ")),
                               values))
            return false;
    }

    // Suspensions: every member planned, none suspended meanwhile.
    for (qsizetype from = 0; from < plan.suspensions.size(); from += kRowsPerStatement) {
        const QList<BatchPlan::Suspension> part = plan.suspensions.mid(from, kRowsPerStatement);
        QVariantList cards;
        QSet<QString> expected;
        QStringList rows;
        QVariantList values;
        for (const BatchPlan::Suspension &s : part) {
            cards << s.card;
            expected.insert(s.card);
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
            values << day << s.card << s.memberClass << Clock::dateText(s.behind.due) << s.behind.suspendAfter << day
                   << suspensionNote(s.behind);
        }
        const Recordset marked = MSSQLMod::OpenSqlRs(
            QStringLiteral("UPDATE 客戶資料 SET 租況 = ? WHERE 卡號") + inList(cards.size())
                + QStringLiteral(" AND 租權 = ? AND (租況 IS NULL OR 租況 <> ?) RETURNING 卡號"),
            QVariantList{QStringLiteral("停租")} + cards + QVariantList{1, QStringLiteral("停租")});
        if (!marked.ok())
            return false;
        QSet<QString> got;
        for (const QVariantList &row : marked.rows())
            got.insert(row.value(0).toString());
        if (got != expected)
            return false;
        if (!MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 停租記錄 (日期, 卡號, 類別, 限還日期, 停租期限, 停租日期, 備註) VALUES ")
                                   + rows.join(QStringLiteral(", ")),
                               values))
            return false;
    }
    return true;
}

std::function<bool(const QString &)> &memberHook()
{
    static std::function<bool(const QString &)> hook;
    return hook;
}
bool wholeBatches = true;
}  // namespace

void setWholeBatches(bool on)
{
    wholeBatches = on;
}

void setMemberHook(std::function<bool(const QString &card)> hook)
{
    memberHook() = std::move(hook);
}

QString overdueCardsQuery(const QString &table)
{
    // Only lines the run will act on: one that renews (外租 with 續租 1 of a
    // points member with a points row, renewals left by the count of its
    // automatic renewals since it was rented), or one past its 停租 days of a
    // member who may still be suspended. A shop has thousands of other overdue
    // members at every login. The member's own checks are taken as the run
    // takes them, from any of its rows: the run still decides line by line.
    // No DISTINCT: a card may come once per line (the caller keeps each once),
    // and asking for distinct cards led PostgreSQL to read the whole index
    // that leads with 卡號 instead of the range of (租況, 限還日期).
    const QString overdueDays = shopDb().dialect().daysBetween(QStringLiteral("r.限還日期"), QStringLiteral("?"));
    return QStringLiteral(
               "SELECT r.卡號 FROM %1 r WHERE r.租況 = ? AND r.限還日期 IS NOT NULL AND r.限還日期 < ? AND ("
               "(r.續租 = 1 AND r.動作 = '外租' "
               "AND EXISTS (SELECT 1 FROM 客戶資料 m WHERE m.卡號 = r.卡號 AND m.類別 = '點數') "
               "AND EXISTS (SELECT 1 FROM 點數會員 p WHERE p.卡號 = r.卡號) "
               "AND r.次數 > (SELECT COUNT(*) FROM 續租記錄 k WHERE k.卡號 = r.卡號 AND k.國際書碼 = r.國際書碼 "
               "AND k.備註 = '%2' AND k.續租日期 >= r.日期)) "
               "OR (r.停租 > 0 AND %3 > r.停租 AND EXISTS (SELECT 1 FROM 客戶資料 m "
               "WHERE m.卡號 = r.卡號 AND m.租權 = 1 AND (m.租況 IS NULL OR m.租況 <> '停租'))))")
        .arg(table, kAutoRenewal, overdueDays);
}

int daysFirstLent(const QVariant &recorded, const QDate &rentedOn, const QDate &due)
{
    if (recorded.toLongLong() > 0)
        return int(recorded.toLongLong());
    if (!rentedOn.isValid() || !due.isValid())
        return 0;
    return int(rentedOn.daysTo(due));
}

Result run(const QDate &today, const QString &staffName, int membersPerCommit)
{
    Result result;
    QString error;
    const QStringList cards = overdueCards(today, &error);
    if (!error.isEmpty()) {
        result.errors << error;
        return result;
    }
    // Members in batches, one commit (one sync of the disk) per batch, the
    // batch's changes written together; when they cannot be (a member that
    // fails or races), each member is a savepoint of it and is undone alone. A run that stops mid-batch (the program killed) leaves that
    // batch's members untouched, the batches before it done.
    const qsizetype perCommit = std::max(1, membersPerCommit);
    for (qsizetype from = 0; from < cards.size(); from += perCommit) {
        const QStringList part = cards.mid(from, perCommit);
        Transaction tx;
        Batch read;
        if (!readBatch(part, today, &read, &error)) {
            for (const QString &card : part)
                result.errors << card + QStringLiteral(": ") + error;
            continue;
        }
        Result batch;
        QStringList done;
        // The batch's members at once when the plan holds; else one by one.
        bool together = false;
        if (BatchPlan plan; wholeBatches && planBatch(part, read, today, &plan)) {
            if (plan.renewals.isEmpty() && plan.suspensions.isEmpty() && plan.points.isEmpty()) {
                together = true;
            } else {
                Savepoint whole;
                together = applyPlan(plan, today, staffName) && whole.release();
            }
            if (together) {
                batch.renewed = int(plan.renewals.size());
                batch.shortOfPoints = plan.shortOfPoints;
                batch.suspended = int(plan.suspensions.size());
                done = part;
            }
        }
        for (const QString &card : part) {
            if (together) {
                if (memberHook() && !memberHook()(card))
                    return result;
                continue;
            }
            MemberRun one{today, staffName, {}};
            switch (one.member(card, read)) {
            case Outcome::Done:
                batch.renewed += one.renewed;
                batch.shortOfPoints += one.shortOfPoints;
                batch.suspended += one.suspended;
                done << card;
                break;
            case Outcome::Raced:
                break;  // another station worked on this member at the same time
            case Outcome::Failed:
                result.errors << card + QStringLiteral(": ") + one.error;
                break;
            }
            if (memberHook() && !memberHook()(card))
                return result;
        }
        if (!tx.commit()) {
            const QString why = shopDb().lastError();
            for (const QString &card : std::as_const(done))
                result.errors << card + QStringLiteral(": ") + why;
            continue;
        }
        result.renewed += batch.renewed;
        result.shortOfPoints += batch.shortOfPoints;
        result.suspended += batch.suspended;
    }
    return result;
}

}  // namespace OverdueRun
