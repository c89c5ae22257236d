/*
 * Runs the operations on 會員副卡 as SQL with bound values, addressed by 序號 alone for the lists and by
 * 序號 with 副卡號 for a single card. memberNumber supplies the number the other functions take as seq.
 * add and modify check the fields before they touch the database; they and remove return a failure
 * for an SQL error and an empty result for success. Nothing is kept between calls, so each one
 * sees the table as it is then.
 */
#include "members/SecondaryCards.h"

#include "core/RocDate.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

namespace SecondaryCards {

namespace {

PostingResult refused(const QString &message) { return PostingResult::refusal(message); }
// The text in what names the action that broke off; the database error follows on a second line.
PostingResult failed(const QString &what, const QString &error)
{
    return PostingResult::failure(what + QStringLiteral("\n錯誤:") + error);
}

// The three checks of add and modify, in their order; "" when all pass.
// Empty means the empty text: nothing is trimmed.
QString missingField(const CardFields &f)
{
    if (f.card.isEmpty())
        return QStringLiteral("請輸入副卡號");
    if (f.name.isEmpty())
        return QStringLiteral("請輸入姓名");
    if (f.sex.isEmpty())
        return QStringLiteral("請選擇性別");
    return {};
}

}  // namespace

Recordset listOf(qint64 seq)
{
    return MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 序號, 副卡號, 姓名, 日期 AS 最後登入時間, 正卡點數 AS 當時正卡點數 FROM 會員副卡 "
                       "WHERE 序號 = ? ORDER BY 副卡號, rid"),
        {seq});
}

Recordset cardsOf(qint64 seq)
{
    return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 序號, 副卡號, 姓名, 性別, 生日, 正副關係, 備註 FROM 會員副卡 "
                                              "WHERE 序號 = ? ORDER BY 副卡號, %1")
                                   .arg(kRowId),
                               {seq});
}

// 0 also stands for a failed query, so a caller cannot tell that from an unknown card. If several
// rows carry the number, the first by row id counts.
qint64 memberNumber(const QString &mainCard)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 編號 FROM 客戶資料 WHERE 卡號 = ? ORDER BY %1").arg(kRowId), {mainCard});
    return rs.ok() && !rs.isEOF() ? rs.integer(QStringLiteral("編號")) : 0;
}

PostingResult add(qint64 seq, const CardFields &f)
{
    if (const QString missing = missingField(f); !missing.isEmpty())
        return refused(missing);
    if (const QString r = RocDate::typedRefusal(QStringLiteral("生日"), f.birthday); !r.isEmpty())
        return refused(r);
    // The duplicate check and the INSERT share this transaction; a refusal in between leaves
    // without a commit.
    Transaction tx;
    {
        // UPPER on both sides ignores case: with AB12 stored, ab12 is refused. 序號 is left out of
        // the condition because a number may be used only once across all members, and the message
        // shows the number as it is stored.
        Recordset held = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 副卡號, 姓名 FROM 會員副卡 WHERE UPPER(副卡號) = UPPER(?) ORDER BY %1").arg(kRowId), {f.card});
        if (!held.ok())
            return failed(QStringLiteral("副卡新增失敗!!"), held.error());
        if (!held.isEOF())
            return refused(QStringLiteral("重覆 {副卡號:") + held.text(QStringLiteral("副卡號")) +
                           QStringLiteral(" , 姓名:") + held.text(QStringLiteral("姓名")) +
                           QStringLiteral("} 已使用! 請更換"));
    }
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名, 性別, 生日, 正副關係, 備註) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {seq, f.card, f.name, f.sex, f.birthday, f.relation, f.remark});
    // If the INSERT fails, the commit is skipped and the error comes from r; if only the commit
    // fails, it comes from the connection.
    if (!r || !tx.commit())
        return failed(QStringLiteral("副卡新增失敗!!"), r ? shopDb().lastError() : r.error);
    return {};
}

PostingResult modify(qint64 seq, const CardFields &f)
{
    if (const QString missing = missingField(f); !missing.isEmpty())
        return refused(missing);
    {
        // An UPDATE that matches no row is no SQL error, so this look-up is what catches a changed
        // card number. A number held under another member is refused the same way.
        Recordset own = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 副卡號 FROM 會員副卡 WHERE 副卡號 = ? AND 序號 = ?"), {f.card, seq});
        if (!own.ok())
            return failed(QStringLiteral("副卡修改失敗!!"), own.error());
        if (own.isEOF())
            return refused(QStringLiteral("所輸入 {副卡號:") + f.card +
                           QStringLiteral("} 不存在原正卡內,請勿修改副卡號"));
    }
    // Both halves of the address stand only in the WHERE, so their values are bound last, after
    // the five new ones.
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 會員副卡 SET 姓名 = ?, 性別 = ?, 生日 = ?, 正副關係 = ?, 備註 = ? "
                       "WHERE 副卡號 = ? AND 序號 = ?"),
        {f.name, f.sex, f.birthday, f.relation, f.remark, f.card, seq});
    if (!r)
        return failed(QStringLiteral("副卡修改失敗!!"), r.error);
    return {};
}

// Only an SQL error fails; deleting a card that is already gone counts as success.
PostingResult remove(qint64 seq, const QString &card)
{
    const SqlResult r =
        MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 會員副卡 WHERE 副卡號 = ? AND 序號 = ?"), {card, seq});
    if (!r)
        return failed(QStringLiteral("副卡刪除失敗!!"), r.error);
    return {};
}

// A failed query and a missing card both come back as nullopt.
std::optional<CardFields> find(qint64 seq, const QString &card)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM 會員副卡 WHERE 副卡號 = ? AND 序號 = ? ORDER BY %1").arg(kRowId), {card, seq});
    if (!rs.ok() || rs.isEOF())
        return std::nullopt;
    auto v = [&rs](const char *column) { return MemberRecords::shownValue(rs.value(QString::fromUtf8(column))); };
    // CardFields is filled by position, so this order must follow the order of the struct's
    // members.
    return CardFields{v("副卡號"), v("姓名"), v("性別"), v("生日"), v("正副關係"), v("備註")};
}

// Success means only that the statement ran: a pair that matches no card changes nothing and is no
// error.
SqlResult saveRemark(qint64 seq, const QString &card, const QString &remark)
{
    return MSSQLMod::ExecSql(QStringLiteral("UPDATE 會員副卡 SET 備註 = ? WHERE 副卡號 = ? AND 序號 = ?"),
                             {remark, card, seq});
}

}  // namespace SecondaryCards
