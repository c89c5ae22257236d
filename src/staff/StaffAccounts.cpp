/*
 * Keeps the accounts in 員工權限 and the rules that tie them together. Adding and updating check the
 * form's texts and password first, hash the password, and only then open a transaction for the
 * checks that depend on other rows. Updating and removing begin that transaction with the editors'
 * lock and read the account after it, so their decision about the last editor rests on what an
 * earlier holder saved. Expected obstacles come back as refusals with a code, database errors as
 * failures, and success is returned only once the commit has gone through.
 */
#include "staff/StaffAccounts.h"

#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "core/StaffPassword.h"
#include "staff/StaffLogin.h"

using namespace MSSQLMod;

namespace StaffAccounts {

namespace {

// The number serves three ways, which must stay in step: as the right's column, as its index in
// the form's ticks, and as the key of the editors' lock.
constexpr int kEditorRight = 21;

QString goneMessage()
{
    return QStringLiteral("此員工帳號已不存在(可能已被其他機台刪除)!!");
}

// Whether another account than rowId already uses the login name; nullopt
// when the query failed.
std::optional<bool> idTaken(const QString &id, qint64 rowId, QString *error)
{
    if (id.isEmpty())
        return false;  // accounts may go without a login name
    // Leaving out the account's own row lets it keep its login name on an update. A new account
    // passes -1, an id that update() and remove() refuse as not picked.
    const Recordset rs = OpenSqlRs(QStringLiteral("SELECT %1 FROM 員工權限 WHERE ID = ? AND %1 <> ?").arg(kRowId),
                                   {id, rowId});
    if (!rs.ok()) {
        *error = rs.error();
        return std::nullopt;
    }
    return !rs.isEOF();
}

// Whether an account other than rowId holds the editor's right.
std::optional<bool> otherEditorExists(qint64 rowId, QString *error)
{
    // In SQL a null right does not satisfy <> 0, so it counts as not held, just as update() and
    // remove() treat a null in the account itself.
    const Recordset rs = OpenSqlRs(
        QStringLiteral("SELECT %1 FROM 員工權限 WHERE %2 <> 0 AND %1 <> ?").arg(kRowId, StaffRights::column(kEditorRight)),
        {rowId});
    if (!rs.ok()) {
        *error = rs.error();
        return std::nullopt;
    }
    return !rs.isEOF();
}

// Taken first by every change that may take the editor's right from an
// account: two stations doing it at once run one after the other, so the
// second sees what the first saved and the last editor stays.
bool lockEditors(QString *error)
{
    const QString sql = editorsLock();
    // The key bound here is U21. The lock has to be taken inside the caller's transaction and
    // before the account is read; read earlier, the rights could be out of date by the time the
    // lock is granted.
    const SqlResult r = ExecSql(sql, {QStringLiteral("U%1").arg(kEditorRight)});
    if (!r)
        *error = r.error;
    return r.ok;
}

PostingResult noPasswordRefusal()
{
    return PostingResult::refusal(QStringLiteral("有登入帳號的員工必須設定密碼,請輸入密碼!!"), NoPassword);
}

// A password typed into the box that the login's rule refuses; none when
// the box was left empty (a change keeping the stored one).
std::optional<PostingResult> weakPasswordRefusal(const StaffForm &form)
{
    // Without this return an empty box would be refused as too short, and no account could be
    // changed without typing a new password. Whether a password is required at all is decided
    // separately by add() and update().
    if (form.password.isEmpty())
        return std::nullopt;
    const QString why = StaffLogin::passwordRefusal(form.password);
    if (why.isEmpty())
        return std::nullopt;
    return PostingResult::refusal(why, WeakPassword);
}

PostingResult idTakenRefusal(const QString &id)
{
    return PostingResult::refusal(QStringLiteral("帳號 %1 已有其他員工使用,請改用其他帳號!!").arg(id), IdTaken);
}

}  // namespace

// Gives only the statement's text; lockEditors() runs it and binds the key.
QString editorsLock() { return keyLockFirst(shopDb().dialect(), QStringLiteral("員工權限")); }

std::optional<QList<Entry>> list(QString *error)
{
    // The row id as second key keeps accounts of the same name in a steady order.
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT %1, 姓名 FROM 員工權限 ORDER BY 姓名, %1").arg(kRowId));
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Entry> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out.append({rs.rowId(), rs.text(QStringLiteral("姓名"))});
    return out;
}

std::optional<StaffForm> load(qint64 rowId, QString *error)
{
    // Cleared first because nullopt has two meanings here: an error text says that the query
    // failed, an empty one that the row is gone.
    if (error)
        error->clear();
    const Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 員工權限 WHERE %1 = ?").arg(kRowId), {rowId});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    if (rs.isEOF())
        return std::nullopt;
    StaffForm form;
    form.shift = rs.text(QStringLiteral("班次"));
    form.name = rs.text(QStringLiteral("姓名"));
    form.id = rs.text(QStringLiteral("ID"));
    // The password is never shown: the box stays empty and keeps the stored one.
    for (int n = 1; n <= StaffRights::kEdited; ++n)
        form.ticks[size_t(n)] = StaffRights::ticked(rs.value(StaffRights::column(n)));
    return form;
}

namespace {
// 班次, 姓名 and ID as typed: a control character or a text past its column is
// refused by name (the password is stored hashed).
std::optional<PostingResult> textRefusal(const StaffForm &form)
{
    if (const QString why = textValuesRefusal(QStringLiteral("員工權限"), {{QStringLiteral("班次"), form.shift},
                                                                         {QStringLiteral("姓名"), form.name},
                                                                         {QStringLiteral("ID"), form.id}});
        !why.isEmpty())
        return PostingResult::refusal(why, TextRefused);
    return std::nullopt;
}
}  // namespace

// The checks that need only the form come before the transaction, as does the hashing, so no
// transaction is open while they run. A refusal after that point returns without a commit.
PostingResult add(const StaffForm &form, qint64 *rowId)
{
    if (form.name.isEmpty())
        return PostingResult::refusal(QStringLiteral("員工姓名不可空白!!"), NoName);
    if (const std::optional<PostingResult> refused = textRefusal(form))
        return *refused;
    if (const std::optional<PostingResult> refused = weakPasswordRefusal(form))
        return *refused;
    // The box is hashed even when it is empty, which is allowed for an account without a login
    // name. An empty result therefore means that hashing failed, not that no password was typed.
    const QString hashed = StaffPassword::hash(form.password);
    if (hashed.isEmpty())
        return PostingResult::failure(QStringLiteral("密碼無法加密"));

    Transaction tx;
    QString error;
    const std::optional<bool> taken = idTaken(form.id, -1, &error);
    if (!taken)
        return PostingResult::failure(error);
    if (*taken)
        return idTakenRefusal(form.id);
    // Comes after the check for a taken name, so a form with both problems is told about the name
    // first.
    if (!form.id.isEmpty() && form.password.isEmpty())
        return noPasswordRefusal();

    QStringList columns{QStringLiteral("班次"), QStringLiteral("姓名"), QStringLiteral("ID"), QStringLiteral("pW")};
    QVariantList values{form.shift, form.name, form.id, hashed};
    // Every stored right gets a value. The test against kEdited comes first in the condition so
    // that ticks is not read past its end: right 47 becomes 0 without a look at ticks[47].
    for (int n = 1; n <= StaffRights::kStored; ++n) {
        columns << StaffRights::column(n);
        values << (n <= StaffRights::kEdited && form.ticks[size_t(n)] ? 1 : 0);
    }
    // Columns, values and marks are matched by position, so whatever is added to columns needs its
    // value at the same place: four texts and 50 rights make 54 of each.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // The insert is judged by whether error is still empty, so nothing from before may remain in
    // it.
    error.clear();
    const QVariant id = shopDb().scalar(QStringLiteral("INSERT INTO 員工權限 (%1) VALUES (%2) RETURNING %3")
                                            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), kRowId),
                                        values, &error);
    if (!error.isEmpty())
        return PostingResult::failure(error);
    // Handed over before the commit, so the id counts only when the result is a success.
    if (rowId)
        *rowId = id.toLongLong();
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, 1);
}

PostingResult update(qint64 rowId, const StaffForm &form)
{
    if (rowId < 0)
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要修改的員工姓名!!"), NotPicked);
    if (const std::optional<PostingResult> refused = textRefusal(form))
        return *refused;
    if (const std::optional<PostingResult> refused = weakPasswordRefusal(form))
        return *refused;
    // Stays empty when no password was typed; further down an empty hash means that the stored
    // password is left alone.
    QString hashed;
    if (!form.password.isEmpty()) {
        hashed = StaffPassword::hash(form.password);
        if (hashed.isEmpty())
            return PostingResult::failure(QStringLiteral("密碼無法加密"));
    }

    Transaction tx;
    QString error;
    if (!lockEditors(&error))
        return PostingResult::failure(error);
    const Recordset current =
        OpenSqlRs(QStringLiteral("SELECT * FROM 員工權限 WHERE %1 = ?").arg(kRowId), {rowId});
    if (!current.ok())
        return PostingResult::failure(current.error());
    if (current.isEOF())
        return PostingResult::refusal(goneMessage(), Gone);
    // With a login name and an empty box the stored password must be a real one, so a null pW or
    // one that StaffPassword counts as empty is refused. This is also what stops a login name
    // being given to an account that never had a password.
    if (!form.id.isEmpty() && hashed.isEmpty()
        && (current.isNull(QStringLiteral("pW")) || StaffPassword::isEmpty(current.text(QStringLiteral("pW")))))
        return noPasswordRefusal();
    const std::optional<bool> taken = idTaken(form.id, rowId, &error);
    if (!taken)
        return PostingResult::failure(error);
    if (*taken)
        return idTakenRefusal(form.id);
    // The search for another editor runs only when the account holds the right now and the form
    // takes it away. With editors A and B, unticking A passes because B remains; unticking B
    // afterwards finds nobody else and is refused.
    const QVariant editor = current.value(StaffRights::column(kEditorRight));
    if (!editor.isNull() && editor.toLongLong() != 0 && !form.ticks[kEditorRight]) {
        const std::optional<bool> other = otherEditorExists(rowId, &error);
        if (!other)
            return PostingResult::failure(error);
        if (!*other)
            return PostingResult::refusal(
                QStringLiteral("至少須有一個帳號保有〔員工權限設定〕,不可取消此帳號的這項權限!!"), LastEditor);
    }

    // The values follow the order of the SET parts, with the password only when there is a new
    // one. The row id must be appended last because its mark stands in the WHERE: 50 values
    // without a password, 51 with one.
    QStringList sets{QStringLiteral("班次 = ?"), QStringLiteral("姓名 = ?"), QStringLiteral("ID = ?")};
    QVariantList values{form.shift, form.name, form.id};
    if (!hashed.isEmpty()) {
        sets << QStringLiteral("pW = ?");
        values << hashed;
    }
    for (int n = 1; n <= StaffRights::kEdited; ++n) {
        sets << StaffRights::column(n) + QStringLiteral(" = ?");
        values << (form.ticks[size_t(n)] ? 1 : 0);
    }
    values << rowId;
    const SqlResult r = ExecSql(
        QStringLiteral("UPDATE 員工權限 SET %1 WHERE %2 = ?").arg(sets.join(QStringLiteral(", ")), kRowId), values);
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0)
        return PostingResult::refusal(goneMessage(), Gone);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, 1);
}

PostingResult remove(qint64 rowId)
{
    if (rowId < 0)
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要刪除的員工姓名!!"), NotPicked);
    Transaction tx;
    QString error;
    // Deleting takes the same lock as updating, so one station removing an editor and another
    // unticking the other editor cannot both pass the check below.
    if (!lockEditors(&error))
        return PostingResult::failure(error);
    const Recordset current =
        OpenSqlRs(QStringLiteral("SELECT * FROM 員工權限 WHERE %1 = ?").arg(kRowId), {rowId});
    if (!current.ok())
        return PostingResult::failure(current.error());
    if (current.isEOF())
        return PostingResult::refusal(goneMessage(), Gone);
    // No form is consulted here: deleting an account that holds the right always takes it away, so
    // another holder must exist.
    const QVariant editor = current.value(StaffRights::column(kEditorRight));
    if (!editor.isNull() && editor.toLongLong() != 0) {
        const std::optional<bool> other = otherEditorExists(rowId, &error);
        if (!other)
            return PostingResult::failure(error);
        if (!*other)
            return PostingResult::refusal(
                QStringLiteral("至少須有一個帳號保有〔員工權限設定〕,不可刪除此帳號!!"), LastEditor);
    }
    const SqlResult r = ExecSql(QStringLiteral("DELETE FROM 員工權限 WHERE %1 = ?").arg(kRowId), {rowId});
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0)
        return PostingResult::refusal(goneMessage(), Gone);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, 1);
}

}  // namespace StaffAccounts
