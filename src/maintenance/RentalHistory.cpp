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

qint64 count(const QString &sql)
{
    Recordset rs = MSSQLMod::OpenSqlRs(sql);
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

qint64 settledCount()
{
    return count(QStringLiteral("select count(0) as suma from 外租內閱 where ") + settledCondition());
}

Counts counts()
{
    Counts c;
    c.liveSettled = settledCount();
    c.liveOut = count(QStringLiteral("select count(0) as suma from 外租內閱 where 租況='已租'"));
    c.historyBack = count(QStringLiteral("select count(0) as suma from 外租內閱歷史 where (租況='已還' or 租況='已退')"));
    c.historyOut = count(QStringLiteral("select count(0) as suma from 外租內閱歷史 where 租況='已租'"));
    return c;
}

namespace {
enum class Attempt { Done, Raced, Failed };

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

Attempt tryMove(PostingResult &result)
{
    const QString where = QStringLiteral(" WHERE ") + settledCondition();
    const QString columns = sharedColumns();
    Transaction tx;
    // The claim: an update that changes nothing but locks the settled lines
    // (on PostgreSQL) until the commit, so no other station can change them
    // between the copy and the delete.
    const SqlResult claim = MSSQLMod::ExecSql(QStringLiteral("UPDATE 外租內閱 SET 租況 = 租況") + where);
    if (!claim) {
        result = PostingResult::failure(claim.error);
        return Attempt::Failed;
    }
    step(QStringLiteral("claim"));
    if (claim.rowsAffected == 0) {
        if (!tx.commit()) {
            result = PostingResult::failure(shopDb().lastError());
            return Attempt::Failed;
        }
        result = PostingResult::success();
        return Attempt::Done;
    }
    const SqlResult copy = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 外租內閱歷史 (%1) SELECT %1 FROM 外租內閱")
                                                 .arg(columns)
                                             + where);
    if (!copy) {
        result = PostingResult::failure(copy.error);
        return Attempt::Failed;
    }
    step(QStringLiteral("copy"));
    const SqlResult remove = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 外租內閱") + where);
    if (!remove) {
        result = PostingResult::failure(remove.error);
        return Attempt::Failed;
    }
    // Claimed lines cannot change, so equal counts mean the same lines.
    if (copy.rowsAffected != claim.rowsAffected || remove.rowsAffected != claim.rowsAffected) {
        tx.rollback();
        return Attempt::Raced;
    }
    if (!tx.commit()) {
        result = PostingResult::failure(shopDb().lastError());
        return Attempt::Failed;
    }
    result = PostingResult::success({}, claim.rowsAffected);
    return Attempt::Done;
}
}  // namespace

void setStepHook(std::function<void(const QString &)> hook)
{
    stepHook() = std::move(hook);
}

PostingResult moveSettledRentalsToHistory()
{
    PostingResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = PostingResult();
        switch (tryMove(result)) {
        case Attempt::Done:
            return result;
        case Attempt::Failed:
            // A busy database (another station moving at the same time) is tried again.
            continue;
        case Attempt::Raced:
            result = PostingResult::failure(QStringLiteral("rental lines changed during the move"));
            continue;
        }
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
