/*
 * Moves members between the points kind and the zero-rent kind, and switches on deposit deduction.
 * The two list readers fill what the window shows; the ticked rows come back as Ticked, of which
 * the card finds the member and the number just labels the log. Each job opens a Transaction
 * inside its loop, so leaving an iteration early with continue rolls back that member alone and
 * the next one starts clean. summary then turns the counts into one result, while the log keeps
 * the detail per member.
 */
#include "maintenance/MemberKindConversion.h"

#include "core/Money.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

namespace MemberKindConversion {

namespace {
const QString kMembers = QStringLiteral("客戶資料");

// The member's first row by card, locked for the change; 0 when none.
qint64 memberRow(const QString &card, QString *error)
{
    // Where several rows share a card, the one with the lowest 編號 is taken, so repeated runs
    // change the same row.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid FROM 客戶資料 WHERE 卡號 = ? ORDER BY 編號")
                                           + shopDb().dialect().limit(1) + shopDb().dialect().forUpdate(),
                                       {card});
    if (!rs.ok()) {
        *error = rs.error();
        // 0 also means that no member has the card, so callers must look at error before they
        // trust it.
        return 0;
    }
    return rs.isEOF() ? 0 : rs.rowId();
}

// One failure makes the whole result a failure, although the other members stay converted: with 3
// ticked and 1 failed, the message names 1 and the 2 committed ones show in the log alone.
PostingResult summary(qint64 done, int failed, const QString &what)
{
    if (failed > 0)
        return PostingResult::failure(QString::number(failed) + QStringLiteral(" 位會員") + what
                                      + QStringLiteral("失敗,維持原狀(見訊息)"));
    return PostingResult::success({}, done);
}

// Builds both lists. columns has one entry more than fields, for the running number put in front
// of each row, and rows and cards must stay in step because a row's card is found by its index.
List read(ListKind kind, const QString &sql, const QList<QPair<QString, int>> &columns, const QStringList &fields)
{
    List out;
    out.kind = kind;
    out.columns = columns;
    Recordset rs = MSSQLMod::OpenSqlRs(sql);
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    int n = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells{QString::number(++n)};
        // The card and the 租扣押 flag are shown as stored; the other fields are amounts, and a NULL
        // amount stays blank so that it differs from a real zero.
        for (const QString &f : fields)
            cells << (f == QStringLiteral("卡號") || f == QStringLiteral("租扣押") ? rs.text(f)
                      : rs.isNull(f)                                        ? QString()
                                                                            : rs.money(f).text());
        out.rows << cells;
        out.cards << rs.text(QStringLiteral("卡號"));
    }
    return out;
}
}  // namespace

List readPointsMembers()
{
    return read(ListKind::PointsMembers, QStringLiteral("select * from 點數會員 order by 卡號 asc"),
                {{QStringLiteral("編號"), 700}, {QStringLiteral("卡號"), 1200}, {QStringLiteral("點數"), 1200}},
                {QStringLiteral("卡號"), QStringLiteral("點數")});
}

List readMembers()
{
    return read(ListKind::Members, QStringLiteral("select * from 客戶資料 order by 卡號 asc"),
                {{QStringLiteral("編號"), 700}, {QStringLiteral("卡號"), 1200}, {QStringLiteral("租扣押"), 1200},
                 {QStringLiteral("押金"), 700}, {QStringLiteral("租欠金"), 1000}},
                {QStringLiteral("卡號"), QStringLiteral("租扣押"), QStringLiteral("押金"), QStringLiteral("租欠金額")});
}

QString pointsQuestion()
{
    return QStringLiteral("確定要將｛點數會員｝轉成｛零租會員｝?");
}

QString deductionQuestion()
{
    return QStringLiteral("確定要將｛零租會員｝轉成｛租書自動從押金扣除｝?");
}

// Takes each ticked member through lock, sum, credit and delete. The points are read again under
// lock, so a change made after the list was shown is carried over. A missing member or missing
// points row is logged but not counted as a failure.
Outcome pointsToZeroRent(ListKind shown, int rowsShown, const QList<Ticked> &ticked)
{
    Outcome out;
    // The points come from the points members alone: with the member list
    // shown its third column is 租扣押, not points.
    if (shown != ListKind::PointsMembers || rowsShown == 0) {
        out.result = PostingResult::refusal(QStringLiteral("請先讀取點數會員,或並無點數會員"));
        return out;
    }
    qint64 converted = 0;
    int failed = 0;
    for (const Ticked &t : ticked) {
        const QString prefix = QString::number(t.number) + QStringLiteral(".卡號：") + t.card;
        QString error;
        Transaction tx;
        const qint64 member = memberRow(t.card, &error);
        if (!error.isEmpty()) {
            out.log << prefix + QStringLiteral(" 轉換失敗:") + error;
            ++failed;
            continue;
        }
        // Stops before the points are touched, so points without a member row stay where they are.
        if (member == 0) {
            out.log << QStringLiteral("卡號：") + t.card + QStringLiteral(" 在客戶資料中,不存在!!");
            continue;
        }
        Recordset points = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT rid, 點數 FROM 點數會員 WHERE 卡號 = ?") + shopDb().dialect().forUpdate(), {t.card});
        if (!points.ok()) {
            out.log << prefix + QStringLiteral(" 轉換失敗:") + points.error();
            ++failed;
            continue;
        }
        if (points.isEOF()) {
            out.log << QStringLiteral("卡號：") + t.card + QStringLiteral(" 在點數會員中,不存在!!");
            continue;
        }
        // A card may have several points rows. They are summed into one amount, as the DELETE
        // below removes every row of that card.
        Money total;
        for (; !points.isEOF(); points.MoveNext())
            total = total + points.money(QStringLiteral("點數"));
        // A total of -30 adds 30 to 租欠金額, and 45 adds 45 to 押金. Zero counts as no debt: it adds
        // nothing, but the member still changes kind and the points row still goes.
        const bool debt = total < Money();
        const QString column = debt ? QStringLiteral("租欠金額") : QStringLiteral("押金");
        const Money added = debt ? -total : total;
        // The column name is put in as text because a placeholder can stand only for a value.
        // COALESCE is needed since NULL plus an amount would stay NULL and lose the points.
        const SqlResult changed = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET %1 = COALESCE(%1, 0) + ?, 類別 = '零租' WHERE rid = ?").arg(column),
            {added.toColumn(), member});
        // Runs only after a successful update; otherwise removed takes over the update's error, so
        // the one test below covers both statements.
        const SqlResult removed = changed ? MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 點數會員 WHERE 卡號 = ?"), {t.card})
                                          : changed;
        if (!removed || !tx.commit()) {
            out.log << prefix + QStringLiteral(" 轉換失敗:") + (removed ? shopDb().lastError() : removed.error);
            ++failed;
            continue;
        }
        // Logged after the commit, so the log never claims a conversion that was rolled back.
        out.log << prefix + QStringLiteral(" 點數：") + total.text()
                       + (debt ? QStringLiteral(" , 寫入〔租欠金額〕") : QStringLiteral(" , 寫入〔押金〕"));
        out.log << QStringLiteral("卡號：") + t.card + QStringLiteral(" 已從｛點數會員｝中刪除");
        ++converted;
    }
    out.result = summary(converted, failed, QStringLiteral("轉換"));
    return out;
}

// Sets the flag by card and needs nothing else from the list. A member who already has it is set
// again and counted as changed.
Outcome depositDeductionOn(int rowsShown, const QList<Ticked> &ticked)
{
    Outcome out;
    if (rowsShown == 0) {
        out.result = PostingResult::refusal(QStringLiteral("請先讀取客戶資料,或並無客戶資料"));
        return out;
    }
    qint64 changed = 0;
    int failed = 0;
    for (const Ticked &t : ticked) {
        const QString prefix = QString::number(t.number) + QStringLiteral(".卡號：") + t.card;
        QString error;
        Transaction tx;
        const qint64 member = memberRow(t.card, &error);
        // A read error is let through to the shared failure branch below; only a card that was
        // looked up and not found is skipped here.
        if (error.isEmpty() && member == 0) {
            out.log << prefix + QStringLiteral(" 在客戶資料中,不存在!!");
            continue;
        }
        SqlResult r;
        if (error.isEmpty()) {
            r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 租扣押 = 1 WHERE rid = ?"), {member});
            if (!r)
                error = r.error;
            else if (!tx.commit())
                error = shopDb().lastError();
        }
        if (!error.isEmpty()) {
            out.log << prefix + QStringLiteral(" 轉換失敗:") + error;
            ++failed;
            continue;
        }
        out.log << prefix + QStringLiteral(" 已轉屬性為{租書自動從押金扣除}");
        ++changed;
    }
    out.result = summary(changed, failed, QStringLiteral("轉換"));
    return out;
}

// Works in two passes: an unlocked read collects the candidates, then each one is tested again and
// locked in its own transaction. A converted member no longer meets the condition, so running the
// job again does not move the deposit twice.
Outcome zeroRentToPoints()
{
    Outcome out;
    const QString qualifies = QStringLiteral("租扣押 = 1 AND 押金 > 0 AND 類別 = '零租'");
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 卡號 FROM 客戶資料 WHERE ") + qualifies
                                       + QStringLiteral(" ORDER BY 編號"));
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    qint64 converted = 0;
    int failed = 0;
    int i = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint64 member = rs.rowId();
        const QString card = rs.text(QStringLiteral("卡號"));
        const QString prefix = QString::number(++i) + QStringLiteral(".卡號：") + card;
        QString error;
        Transaction tx;
        // Only logs and counts; the continue after each call is what ends the iteration and rolls
        // back.
        auto fail = [&](const QString &why) {
            out.log << prefix + QStringLiteral(" 轉換失敗:") + why;
            ++failed;
        };
        // The deposit as it stands now, by the member's row; a member that no
        // longer qualifies (changed at another station) is left alone.
        Recordset now = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE rid = ? AND ") + qualifies
                                                + shopDb().dialect().forUpdate(),
                                            {member});
        if (!now.ok()) {
            fail(now.error());
            continue;
        }
        // Skipped without a log line, but its number is already used, so the numbers in the log
        // can have gaps.
        if (now.isEOF())
            continue;
        const Money deposit = now.money(QStringLiteral("押金"));
        Recordset points = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid FROM 點數會員 WHERE 卡號 = ? ORDER BY rid")
                                                   + shopDb().dialect().limit(1) + shopDb().dialect().forUpdate(),
                                               {card});
        if (!points.ok()) {
            fail(points.error());
            continue;
        }
        // Adds to the points row with the lowest rid, or makes one if the card has none. A deposit
        // of 500 on top of 20 points gives 520.
        const SqlResult added =
            points.isEOF()
                ? MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {card, deposit.toColumn()})
                : MSSQLMod::ExecSql(QStringLiteral("UPDATE 點數會員 SET 點數 = COALESCE(點數, 0) + ? WHERE rid = ?"),
                                    {deposit.toColumn(), points.rowId()});
        if (!added) {
            fail(added.error);
            continue;
        }
        // Subtracts exactly the amount credited above, so points and deposit move by the same
        // figure and a deposit of 500 ends at 0.
        const SqlResult cleared = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 租扣押 = 0, 押金 = 押金 - ?, 類別 = '點數' WHERE rid = ?"),
            {deposit.toColumn(), member});
        if (!cleared || !tx.commit()) {
            fail(cleared ? shopDb().lastError() : cleared.error);
            continue;
        }
        out.log << prefix + QStringLiteral(" [零租轉點數] 點數:") + deposit.text();
        ++converted;
    }
    out.result = summary(converted, failed, QStringLiteral("轉換"));
    return out;
}

}  // namespace MemberKindConversion
