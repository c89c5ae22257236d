#include "maintenance/RentalHistory.h"

#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QStringList>

namespace RentalHistory {

namespace {
const QString kLive = QStringLiteral("外租內閱");
const QString kHistory = QStringLiteral("外租內閱歷史");

// A count that cannot be read is -1 with its reason, never 0.
qint64 count(const QString &sql, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(sql);
    if (!rs.ok()) {
        if (error && error->isEmpty())
            *error = rs.error();
        return -1;
    }
    return rs.isEOF() ? 0 : rs.integer(QStringLiteral("suma"));
}

// The columns both tables share, without the row id (history numbers its own).
QString sharedColumns()
{
    const TableDef *live = Schema::table(kLive);
    const TableDef *history = Schema::table(kHistory);
    QStringList names;
    if (live && history)
        for (const Column &c : live->columns)
            if (history->find(c.name))
                names << c.name;
    return names.join(QStringLiteral(", "));
}
}  // namespace

QString settledCondition()
{
    return QStringLiteral("(租況='已還' or 租況='已退') and ((回饋='Y' and 生效日期 is not null) or "
                          "(回饋='N' and 生效日期 is null ))");
}

QString settledLinesQuery()
{
    return QStringLiteral("SELECT rid FROM 外租內閱 WHERE ") + settledCondition() + QStringLiteral(" ORDER BY rid");
}

QStringList settledIndexColumns()
{
    return {QStringLiteral("租況"), QStringLiteral("回饋"), QStringLiteral("生效日期"), kRowId};
}

qint64 settledCount(QString *error)
{
    return count(QStringLiteral("select count(0) as suma from 外租內閱 where ") + settledCondition(), error);
}

Counts counts()
{
    Counts c;
    c.liveSettled = settledCount(&c.error);
    c.liveOut = count(QStringLiteral("select count(0) as suma from 外租內閱 where 租況='已租'"), &c.error);
    c.historyBack = count(QStringLiteral("select count(0) as suma from 外租內閱歷史 where (租況='已還' or 租況='已退')"),
                          &c.error);
    c.historyOut = count(QStringLiteral("select count(0) as suma from 外租內閱歷史 where 租況='已租'"), &c.error);
    return c;
}

namespace {
std::function<void(const QString &)> &stepHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
void step(const QString &name)
{
    if (stepHook())
        stepHook()(name);
}

// Row ids go into a statement as bound values, so many at a time.
constexpr int kIdsPerStatement = 500;

QVariantList idChunk(const QList<qint64> &ids, qsizetype from)
{
    QVariantList chunk;
    for (qsizetype i = from; i < qMin(ids.size(), from + kIdsPerStatement); ++i)
        chunk << ids.at(i);
    return chunk;
}

QString inIds(const QVariantList &chunk)
{
    return QStringLiteral(" WHERE rid IN (%1)").arg(QStringList(chunk.size(), QStringLiteral("?")).join(QLatin1Char(',')));
}

bool tryMove(PostingResult &result)
{
    const QString columns = sharedColumns();
    Transaction tx;
    // The claim: the settled lines' row ids, kept from other writers until the
    // commit (on PostgreSQL those rows alone; the embedded database has one
    // writer). Only these lines move, whatever else other stations settle or
    // add meanwhile, and no line the move leaves is written.
    const Dialect &dialect = shopDb().dialect();
    // The settled lines are read from their own index first, then locked by
    // row id: a server asked to read and lock in one statement reads every
    // returned line its statistics expect to be settled. Those another
    // station moved or changed meanwhile are no longer settled once locked.
    Recordset found = MSSQLMod::OpenSqlRs(settledLinesQuery());
    if (!found.ok()) {
        result = PostingResult::failure(found.error());
        return false;
    }
    QList<qint64> ids;
    for (; !found.isEOF(); found.MoveNext())
        ids << found.rowId();
    step(QStringLiteral("found"));
    if (!dialect.forUpdate().isEmpty()) {
        QList<qint64> locked;
        for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
            const QVariantList chunk = idChunk(ids, from);
            Recordset claim = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid FROM 外租內閱") + inIds(chunk)
                                                  + QStringLiteral(" AND ") + settledCondition()
                                                  + QStringLiteral(" ORDER BY rid") + dialect.forUpdate(),
                                                  chunk);
            if (!claim.ok()) {
                result = PostingResult::failure(claim.error());
                return false;
            }
            for (; !claim.isEOF(); claim.MoveNext())
                locked << claim.rowId();
        }
        ids = locked;
    }
    step(QStringLiteral("claim"));
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        const QVariantList chunk = idChunk(ids, from);
        const QString in = inIds(chunk);
        const SqlResult copy = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 外租內閱歷史 (%1) SELECT %1 FROM 外租內閱").arg(columns) + in + QStringLiteral(" ORDER BY rid"),
            chunk);
        if (!copy) {
            result = PostingResult::failure(copy.error);
            return false;
        }
        step(QStringLiteral("copy"));
        const SqlResult remove = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 外租內閱") + in, chunk);
        if (!remove) {
            result = PostingResult::failure(remove.error);
            return false;
        }
        // Claimed lines stay until the commit; a count that differs is a fault, not a race.
        if (copy.rowsAffected != chunk.size() || remove.rowsAffected != chunk.size()) {
            result = PostingResult::failure(QStringLiteral("移到歷史的租書記錄沒有全部複製並刪除,這次沒有移動任何記錄;請再執行一次,仍然如此請告訴技術人員."));
            return false;
        }
    }
    if (!tx.commit()) {
        result = PostingResult::failure(shopDb().lastError());
        return false;
    }
    result = PostingResult::success({}, ids.size());
    return true;
}
}  // namespace

void setStepHook(std::function<void(const QString &)> hook)
{
    stepHook() = std::move(hook);
}

PostingResult moveSettledRentalsToHistory()
{
    PostingResult result;
    // A database that fails a try (busy with another station's move) is asked again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = PostingResult();
        if (tryMove(result))
            return result;
    }
    return result;
}

QString minutesText(qint64 milliseconds)
{
    // Hundredths of a minute: ms / 600, a half going to the even digit.
    qint64 q = milliseconds / 600;
    const qint64 r = milliseconds % 600;
    if (2 * r > 600 || (2 * r == 600 && (q % 2) != 0))
        ++q;
    QString text = QString::number(q / 100);
    const qint64 cents = q % 100;
    if (cents != 0) {
        text += QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

}  // namespace RentalHistory
