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
    QHash<QString, QList<Line>> lines;
};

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
        QStringLiteral("SELECT 卡號, rid FROM 點數會員 WHERE 卡號") + inList(keys.size()) + QStringLiteral(" ORDER BY rid"),
        keys);
    if (!p.ok()) {
        *error = p.error();
        return false;
    }
    for (int i = 0; i < p.rows().size(); ++i)
        if (!b->pointsRows.contains(p.rows().at(i).value(0).toString()))
            b->pointsRows.insert(p.rows().at(i).value(0).toString(), p.rowIds().at(i));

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
    return true;
}

QStringList overdueCards(const QDate &today, QString *error)
{
    // The query asks the backend's dialect for its day count.
    if (!shopDb().isOpen()) {
        *error = QStringLiteral("shop database is not open");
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

        const int days = std::max(1, daysFirstLent(l.recordedDays, l.rentedOn, l.due));
        int boxDays = days;
        if (l.recordedBoxDays.toLongLong() > 0)
            boxDays = int(l.recordedBoxDays.toLongLong());
        else if (l.boxDue.isValid() && l.rentedOn.isValid())
            boxDays = int(l.rentedOn.daysTo(l.boxDue));
        boxDays = std::max(boxDays, days);
        const QString newDue = Clock::dateText(today.addDays(days));
        const QString newBoxDue = Clock::dateText(today.addDays(boxDays));

        // The line must still be out and due as read: another station may have
        // renewed or taken it back since.
        const SqlResult moved = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET 限還日期 = ?, 限還書箱 = ?, 限還 = ?, 限箱 = ?, 租書時間 = ?, 餘點 = ?, 備註 = ? "
                           "WHERE rid = ? AND 租況 = ? AND 限還日期 = ?")
                .arg(l.table),
            {newDue, newBoxDue, days, boxDays, Clock::timeText(), after.toColumn(),
             today.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("-") + kAutoRenewal, l.rowId, kOut,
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
        const Line *behind = nullptr;
        for (const Line &l : lines)
            if (l.suspendAfter > 0 && l.due.daysTo(today) > l.suspendAfter) {
                behind = &l;
                break;
            }
        if (!behind)
            return Outcome::Done;
        const SqlResult marked = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 租況 = ? WHERE 卡號 = ? AND 租權 = ? AND (租況 IS NULL OR 租況 <> ?)"),
            {QStringLiteral("停租"), card, 1, QStringLiteral("停租")});
        if (!marked)
            return fail(marked);
        if (marked.rowsAffected == 0)
            return Outcome::Raced;
        const QString note = behind->volume.isEmpty() ? behind->title
                                                      : behind->title + QStringLiteral(" 第") + behind->volume
                                                            + QStringLiteral("集");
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
            QList<Line> stillOverdue;
            for (const Line &l : lines)
                if (l.due < today)
                    stillOverdue << l;
            const Outcome o = suspend(card, memberClass, stillOverdue);
            if (o != Outcome::Done)
                return o;
        }
        if (!tx.release())
            return fail(shopDb().lastError());
        return Outcome::Done;
    }
};

std::function<bool(const QString &)> &memberHook()
{
    static std::function<bool(const QString &)> hook;
    return hook;
}
}  // namespace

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
    // Members in batches, one commit (one sync of the disk) per batch; each
    // member is a savepoint of it, so a member that fails or races is undone
    // alone. A run that stops mid-batch (the program killed) leaves that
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
        for (const QString &card : part) {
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
