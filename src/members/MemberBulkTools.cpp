/*
 * Carries out the member editor's database work: settings for the whole member file, the birthday
 * rewrites, and the state and plan term of one member. The setting builders write nothing; they
 * return an AllMembersSetting, whose column and value apply turns into one UPDATE. Writes over the
 * whole file go through writeAll or rewriteBirthdays, and with a job both ask it to finish just
 * before they commit. A stop comes back as a failed result carrying BackgroundJob::kStopped.
 */
#include "members/MemberBulkTools.h"

#include "core/ChangedElsewhere.h"
#include "core/Clock.h"
#include "core/RocDate.h"
#include "core/StoredDate.h"
#include "db/BackgroundJob.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "members/MemberBirthdays.h"

#include <functional>

namespace MemberBulkTools {


namespace {

AllMembersSetting prompt(const QString &setting, const QString &column, bool yes)
{
    const QString value = yes ? QStringLiteral("Y") : QStringLiteral("N");
    return {QStringLiteral("確定要對全體會員執行{%1}設定為:%2").arg(setting, value),
            QStringLiteral("全體設定") + setting,
            column,
            value,
            false,
            QStringLiteral("系統已完成〔全體設定%1〕").arg(setting)};
}

SqlResult failed(const QString &error) { return SqlResult{false, error, 0, {}}; }

// One statement over the member file. Run as a job, in a transaction
// committed only once the job agreed to finish, so a stop (or its statement
// cut short) leaves every member as it was.
SqlResult writeAll(const QString &sql, const QVariantList &params, BackgroundJob *job)
{
    // Without a job there is nobody to stop the write, and the single statement runs without a
    // Transaction of its own.
    if (!job)
        return MSSQLMod::ExecSql(sql, params);
    Transaction tx;
    SqlResult r = MSSQLMod::ExecSql(sql, params);
    // A stop can cut the statement short, which then looks like a database error; asking the job
    // first reports it as a stop.
    if (!r)
        return job->stopAsked() ? failed(BackgroundJob::kStopped) : r;
    // Asked after the statement and before the commit, the last point where leaving still discards
    // the write. Returning here leaves tx uncommitted.
    if (!job->finishing())
        return failed(BackgroundJob::kStopped);
    if (!tx.commit())
        return failed(shopDb().lastError());
    return r;
}

// Every member's 生日 through rewrite, written where it changed; one
// transaction, so a failure part-way leaves every birthday as it was.
SqlResult rewriteBirthdays(const std::function<QString(const QVariant &)> &rewrite, BackgroundJob *job)
{
    // Every row is read before the transaction opens; the loop then walks the rows held in rs and
    // updates each by its row id.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1, 生日 FROM 客戶資料 ORDER BY %1").arg(kRowId));
    if (!rs.ok())
        return failed(job && job->stopAsked() ? BackgroundJob::kStopped : rs.error());
    Transaction tx;
    qint64 changed = 0;
    for (int i = 0; i < rs.rows().size(); ++i) {
        if (job) {
            if (job->stopAsked())
                return failed(BackgroundJob::kStopped);
            job->progress(i, rs.rows().size());
        }
        const QVariant stored = rs.rows().at(i).value(0);
        const QString rewritten = rewrite(stored);
        // The comparison uses the stored text untrimmed, so blanks around a birthday are enough to
        // have it written again. Null is tested apart because its toString() is empty, the same as
        // an empty text's.
        if (!stored.isNull() && stored.toString() == rewritten)
            continue;
        const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 生日 = ? WHERE %1 = ?").arg(kRowId),
                                              {rewritten, rs.rowIds().at(i)});
        if (!r)
            return job && job->stopAsked() ? failed(BackgroundJob::kStopped) : r;
        // Counts only rows that were updated; the total becomes rowsAffected of the result.
        ++changed;
    }
    if (job && !job->finishing())
        return failed(BackgroundJob::kStopped);
    if (!tx.commit())
        return failed(shopDb().lastError());
    return SqlResult{true, {}, changed, {}};
}

}  // namespace

AllMembersSetting repeatPrompt(bool yes) { return prompt(QStringLiteral("租書重複提示"), QStringLiteral("重複提示"), yes); }

AllMembersSetting depositPrompt(bool yes) { return prompt(QStringLiteral("租書押金提示"), QStringLiteral("押金提示"), yes); }

std::optional<AllMembersSetting> rentRight(int position, const QString &entryText)
{
    if (position < 0 || position > 2)
        return std::nullopt;
    // The stored right is the list position plus one, so positions 0 to 2 are written as 1 to 3.
    return AllMembersSetting{QStringLiteral("確定要對全體會員執行租書權限設定為:") + entryText + QStringLiteral(" ?"),
                             QStringLiteral("全體設定租書權限"),
                             QStringLiteral("租權"),
                             qint64(position + 1),
                             false,
                             QStringLiteral("系統已完成〔全體設定租書權限〕")};
}

QString bookLimitPrompt() { return QStringLiteral("請選擇 1.限制租書本數  2.限制新書本數 ?"); }

std::optional<AllMembersSetting> bookLimit(const std::optional<QString> &answer, const QString &limitBox,
                                           const QString &newLimitBox)
{
    // A cancelled prompt has no answer and becomes 0, which the next test turns away like any
    // other number but 1 and 2.
    const qint64 which = answer ? MemberRecords::boxNumber(*answer) : 0;
    if (which != 1 && which != 2)
        return std::nullopt;
    const bool books = which == 1;
    const QString box = books ? limitBox : newLimitBox;
    // The question shows the box text as it stands, while the value written is the number
    // boxNumber makes of it.
    return AllMembersSetting{
        QStringLiteral("確定要對全體會員執行[%1]為:").arg(books ? QStringLiteral("限制租書本數") : QStringLiteral("限制新書本數")) +
            box + QStringLiteral("本 ?"),
        QStringLiteral("全體設定限制租書本數"),
        books ? QStringLiteral("限本") : QStringLiteral("新限本"),
        MemberRecords::boxNumber(box),
        false,
        QStringLiteral("系統已完成〔全體設定限制租書本數〕")};
}

AllMembersSetting allNormal()
{
    // The true is reload: this setting asks for the member list to be read again, which the other
    // builders here do not.
    return {QStringLiteral("確定要對全體會員執行租況設定為:普通 ?"),
            QStringLiteral("全體設定租況"),
            QStringLiteral("租況"),
            QStringLiteral("普通"),
            true,
            QStringLiteral("系統已完成〔全體設定租況=普通〕")};
}

// A statement parameter can stand for a value but not for a column name, so the column is put into
// the text and only the value is bound.
SqlResult apply(const AllMembersSetting &setting, BackgroundJob *job)
{
    // The column is one of the settings above, never typed.
    return writeAll(QStringLiteral("UPDATE 客戶資料 SET %1 = ?").arg(setting.column), {setting.value}, job);
}

QString adultConditionRefusal(const QString &typedBirthday)
{
    // No ROC date: a text comparison would have judged it, a date comparison
    // cannot.
    if (!RocDate::fromRoc(typedBirthday).isValid())
        return QStringLiteral("生日格式必須正確(民國年月日) 921122");
    return {};
}

QString adultConditionQuestion(const QString &op, const QString &typedBirthday)
{
    return QStringLiteral("確定要執行{租書-解除18禁}設定 條件式 ") + op + typedBirthday + QStringLiteral(" ?");
}

SqlResult setAdultByBirthday(const QString &op, const QString &typedBirthday, bool unlocked, BackgroundJob *job)
{
    const QDate birthday = RocDate::fromRoc(typedBirthday);
    const QString condition = MemberBirthdays::birthdayCompareSql(shopDb().dialect(), QStringLiteral("生日"), op);
    // Both inputs are checked again, whatever the caller asked before. An unknown op yields an
    // empty condition, and the statement would then break off after WHERE.
    if (!birthday.isValid() || condition.isEmpty())
        return failed(QStringLiteral("生日格式必須正確(民國年月日) 921122"));
    // The values are bound in the order of their marks: first the new 年禁, then the date number,
    // 20031122 for "921122". Members whose birthday fits neither form match no op, not even <>,
    // and keep their 年禁.
    return writeAll(QStringLiteral("UPDATE 客戶資料 SET 年禁 = ? WHERE ") + condition,
                    {unlocked ? 1 : 0, MemberBirthdays::dateNumber(birthday)}, job);
}

SqlResult formatAllBirthdays(const QString &symbol, const QDate &today, BackgroundJob *job)
{
    // The lambda holds references to symbol and today, which is enough because rewriteBirthdays
    // calls it only before returning. One today for the whole run gives all blank birthdays the
    // same filler.
    return rewriteBirthdays(
        [&](const QVariant &stored) { return MemberBirthdays::formattedBirthday(stored, symbol, today); }, job);
}

SqlResult convertAllBirthdays(const QDate &today, BackgroundJob *job)
{
    return rewriteBirthdays([&](const QVariant &stored) { return MemberBirthdays::convertedBirthday(stored, today); },
                            job);
}

std::optional<qint64> pointsTotal(QString *error)
{
    QString why;
    const QVariant sum = shopDb().scalar(QStringLiteral("SELECT SUM(點數) AS suma FROM 點數會員"), {}, &why);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    // SUM over no rows is null, which counts as a total of 0; a failed read has already returned
    // nullopt above.
    return sum.isNull() ? 0 : sum.toLongLong();
}

PostingResult setMemberState(const QString &card, const QString &state)
{
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 租況 = ? WHERE 卡號 = ?"), {state, card});
    if (!r)
        return PostingResult::failure(QStringLiteral("租況無法設定!!\n") + r.error);
    return {};
}

QString planExpiry(const QString &card)
{
    // Takes the matching plan with the lowest row id, the same one savePlanExpiry finds first in
    // its ordered read. Without a plan MIN gives null, no row matches, and the result is empty.
    const QDate day = StoredDate::date(shopDb().scalar(
        QStringLiteral("SELECT 期限 FROM 會員入方案 WHERE %1 = (SELECT MIN(%1) FROM 會員入方案 WHERE 卡號 = ? "
                       "AND 方案 = 0 AND 模式 = 0)")
            .arg(kRowId),
        {card}));
    return day.isValid() ? Clock::dateText(day) : QString();
}

PostingResult savePlanExpiry(const QString &card, const QString &expiryText, const QString &shownExpiry)
{
    const Dialect &d = shopDb().dialect();
    // Opened before the read, so that reading the term, comparing it and writing it belong to one
    // transaction. Every return before the commit leaves the plan as it was.
    Transaction tx;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1, 期限 FROM 會員入方案 WHERE 卡號 = ? AND 方案 = 0 AND 模式 = 0 ORDER BY %1").arg(kRowId)
            + d.forUpdate(),
        {card});
    if (!rs.ok())
        return PostingResult::failure(QStringLiteral("有效期限無法異動!!\n") + rs.error());
    if (rs.isEOF())
        return PostingResult::refusal(QStringLiteral("此會員並未加入{純收會費且是有限}的方案,無法調整有效期限!!"));
    const QDate expiry = StoredDate::typed(expiryText);
    if (!expiry.isValid())
        return PostingResult::refusal(QStringLiteral("期限:") + expiryText + QStringLiteral("並非是日期格式,儲存失敗!!"));
    // Both sides are compared as dates, so a mere difference in how the same day is written does
    // not count as a change.
    if (StoredDate::date(rs.value(QStringLiteral("期限"))) != StoredDate::typed(shownExpiry))
        return PostingResult::refusal(changedElsewhereMessage(QStringLiteral("會員 ") + card), PlanChanged);
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 會員入方案 SET 期限 = ? WHERE %1 = ?").arg(kRowId),
                                          {Clock::dateText(expiry), rs.rowId()});
    if (!r)
        return PostingResult::failure(QStringLiteral("有效期限無法異動!!\n") + r.error);
    if (!tx.commit())
        return PostingResult::failure(QStringLiteral("有效期限無法異動!!\n") + shopDb().lastError());
    return PostingResult::success(QStringLiteral("有效期限已異動成功!!"));
}

}  // namespace MemberBulkTools
