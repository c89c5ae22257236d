/*
 * Checks a login name and password and, when they fit, fills StaffSession with the person and the
 * rights. The accounts in 員工權限 are tried first, the built-in ones from the station's settings only
 * when no row matched. A password that is empty, too weak or a published default does not open a
 * session: the user must choose another, and it must be stored before the session is filled. The
 * table work goes through the caller's runner, while the questions and messages stay on the
 * calling thread.
 */
#include "staff/StaffLogin.h"

#include "db/QueryFacade.h"
#include "core/Records.h"
#include "db/Schema.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/StaffPassword.h"

#include <algorithm>
#include <array>

namespace StaffLogin {

namespace {

const QString kChangeTitle = QStringLiteral("更換預設密碼");

// False has two meanings, told apart by why: left untouched, no built-in account matched; set to
// DefaultPasswordKept, one matched but its password was not replaced. login() relies on this to
// choose its own reason.
bool builtInLogin(const QString &id, const QString &password, const BuiltInAccounts &b, Refusal *why)
{
    // The references point at the constants and into the caller's settings, so a candidate is good
    // only during this call.
    struct Candidate {
        const QString &id;
        bool enabled;
        const QString &password;
        const QString &defaultPassword;
        StationSettings::BuiltIn which;
        const char *name;
        StaffSessionRecord::Account account;
    };
    const Candidate candidates[] = {
        {kDemoId, b.demoEnabled, b.demoPassword, StationSettings::kDefaultDemoPassword,
         StationSettings::BuiltIn::Demo, "展示者", StaffSessionRecord::Account::Demo},
        {kDeveloperId, b.developerEnabled, b.developerPassword, StationSettings::kDefaultDeveloperPassword,
         StationSettings::BuiltIn::Developer, "開發者", StaffSessionRecord::Account::Developer},
    };
    for (const Candidate &c : candidates) {
        // An account that is switched off or has no password configured cannot be entered,
        // whatever is typed.
        if (!c.enabled || id != c.id || c.password.isEmpty() || !StaffPassword::verify(c.password, password))
            continue;
        // The session carries a hash in either case. A password kept as plain text is hashed from
        // the typed one for the session only; the settings are rewritten only when it is replaced
        // below.
        QString hashed = StaffPassword::isHash(c.password) ? c.password : StaffPassword::hash(password);
        // Both defaults are printed for every shop: either only leads to its
        // replacement (a station.ini may hold the other account's).
        // So is a password the rule would refuse now.
        const bool published = isPublishedDefault(c.password);
        if (published || !passwordRefusal(password).isEmpty()) {
            const QString chosen = askNewPassword(published ? Replacing::Default : Replacing::Weak);
            // From here an empty hash stands for every way the replacement can fail: the question
            // was given up, hashing failed, or the settings could not be written. Each of them
            // ends in the same refused login.
            hashed = chosen.isEmpty() ? QString() : StaffPassword::hash(chosen);
            if (!hashed.isEmpty() && !StationSettings::storePasswordHash(c.which, hashed)) {
                Msg::show(QStringLiteral("新密碼無法寫入本機的 %1,請確認檔案可以寫入後再登入.")
                              .arg(StationSettings::kFileName),
                          Msg::Critical, kChangeTitle);
                hashed.clear();
            }
            if (hashed.isEmpty()) {
                if (why)
                    *why = Refusal::DefaultPasswordKept;
                return false;
            }
        }
        StaffSession.clear();
        StaffSession.Shift = QStringLiteral("全日班");
        StaffSession.StaffName = QString::fromUtf8(c.name);
        StaffSession.ID = c.id;
        StaffSession.pW = hashed;
        // -1 marks a right as granted, as in login(). The loop starts at 2, so U[1] keeps what
        // clear() gave it.
        for (int n = 2; n <= 50; ++n)
            StaffSession.U[size_t(n)] = -1;
        StaffSession.account = c.account;
        return true;
    }
    return false;
}

}  // namespace

bool isDefaultPassword(const QString &stored, const QString &defaultPassword)
{
    // Goes through verify() rather than comparing texts, so a default is recognised when it is
    // stored as a hash too.
    return StaffPassword::verify(stored, defaultPassword);
}

bool isPublishedDefault(const QString &stored)
{
    return isDefaultPassword(stored, StationSettings::kDefaultDemoPassword)
           || isDefaultPassword(stored, StationSettings::kDefaultDeveloperPassword);
}

QString passwordRefusal(const QString &password, const QString &what)
{
    // all_of is true for an empty text, hence the second condition: an empty password is reported
    // as too short, not as blank. The length is counted in code points, so four emoji, eight units
    // in a QString, count as four characters.
    if (std::all_of(password.cbegin(), password.cend(), [](QChar c) { return c.isSpace(); }) && !password.isEmpty())
        return QStringLiteral("%1不可只有空白,請重新輸入.").arg(what);
    // Characters as a person counts them: a character beyond the basic plane is one.
    if (password.toUcs4().size() < kMinPasswordLength)
        return QStringLiteral("%1至少要 %2 個字元,請重新輸入.").arg(what).arg(kMinPasswordLength);
    return {};
}

// Returns the chosen password in upper case, or an empty text when there is none. Each empty
// return has already been explained to the user by the closing message, so callers need not add
// one for it.
QString askNewPassword(Replacing replacing)
{
    const QString intro = replacing == Replacing::Default
                              ? QStringLiteral("這個帳號的密碼仍是出廠預設密碼,換成新密碼後才能登入.")
                          : replacing == Replacing::Empty
                              ? QStringLiteral("這個帳號還沒有設定密碼,設定密碼後才能登入.")
                              : QStringLiteral("這個帳號的密碼太短或只有空白(至少要 %1 個字元),換成新密碼後才能登入.")
                                    .arg(kMinPasswordLength);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<QString> first = InputBox::askSecret(
            intro + QStringLiteral("\r\n請輸入新密碼(至少 %1 個字元,英文字母一律為大寫):").arg(kMinPasswordLength),
            kChangeTitle);
        // Closing either box ends the question at once; a refused password or a repeat that
        // differs uses up one of the three attempts.
        if (!first)
            break;
        // As the login's password box types it, so the new password logs in.
        const QString chosen = first->toUpper();
        QString refusal = passwordRefusal(chosen, QStringLiteral("新密碼"));
        // The defaults are raised to upper case too, because chosen already is; otherwise a
        // default containing small letters would slip through.
        if (refusal.isEmpty()
            && (chosen == StationSettings::kDefaultDemoPassword.toUpper()
                || chosen == StationSettings::kDefaultDeveloperPassword.toUpper()))
            refusal = QStringLiteral("新密碼不可與出廠預設密碼相同,請重新輸入.");
        if (refusal.isEmpty()) {
            const std::optional<QString> again = InputBox::askSecret(QStringLiteral("請再輸入一次新密碼:"), kChangeTitle);
            if (!again)
                break;
            if (again->toUpper() == chosen)
                return chosen;
            refusal = QStringLiteral("兩次輸入的新密碼不同,請重新輸入.");
        }
        Msg::show(refusal, Msg::Warning, kChangeTitle);
    }
    Msg::show(replacing == Replacing::Default
                  ? QStringLiteral("預設密碼沒有更換,無法登入.\r\n下次以預設密碼登入時會再要求設定新密碼.")
              : replacing == Replacing::Empty
                  ? QStringLiteral("沒有設定密碼,無法登入.\r\n下次登入時會再要求設定密碼.")
                  : QStringLiteral("密碼沒有更換,無法登入.\r\n下次登入時會再要求更換密碼."),
              Msg::Warning, kChangeTitle);
    return {};
}

namespace {

// The 員工權限 row a login matched, as read.
struct TableAccount {
    // The other account fields mean something only when this is true.
    bool found = false;
    qint64 rowId = 0;
    QString stored;  // pW
    bool needsNew = false;  // empty, or a password the rule refuses now
    bool empty = false;
    QString shift, name, id;
    // One longer than the 50 rights so that the index is the right's own number; element 0 is
    // unused.
    std::array<bool, 51> rights{};
    QString error;  // why 員工權限 could not be read, when it could not
};

// The first row with the ID whose password matches, a password kept as typed
// stored as its hash on the way (one that must be replaced is left to the
// question). Reads and writes the database: the caller's runner puts it off
// the screen's thread.
TableAccount matchTableAccount(const QString &id, const QString &password)
{
    TableAccount a;
    // Several rows may carry the same ID; the order by row id makes the first match the same one
    // each time.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 員工權限 WHERE ID = ? ORDER BY %1").arg(kRowId),
                                       {id});
    for (; !rs.isEOF(); rs.MoveNext()) {
        QString stored = rs.text(QStringLiteral("pW"));
        // A row without a password or with another one is passed over, and the next row with the
        // same ID gets its chance.
        if (rs.isNull(QStringLiteral("pW")) || !StaffPassword::verify(stored, password))
            continue;
        a.found = true;
        a.rowId = rs.rowId();
        // An account without a password opens only once it has one, and one
        // whose password is too short or blank only once it has another.
        a.empty = StaffPassword::isEmpty(stored);
        a.needsNew = a.empty || !passwordRefusal(password).isEmpty();
        if (!a.needsNew && !StaffPassword::isHash(stored)) {
            const QString hashed = StaffPassword::hash(password);
            if (!hashed.isEmpty()) {
                rs.setValue(QStringLiteral("pW"), hashed);
                // The hash is taken over only when the row was saved, so stored agrees with the
                // table. A failed save does not stop the login; the next one tries again.
                if (rs.Update())
                    stored = hashed;
            }
        }
        a.stored = stored;
        a.shift = rs.text(QStringLiteral("班次"));
        a.name = rs.text(QStringLiteral("姓名"));
        a.id = rs.text(QStringLiteral("ID"));
        for (int n = 1; n <= 50; ++n) {
            const QVariant v = rs.value(QStringLiteral("U%1").arg(n));
            // A null right counts as not granted.
            a.rights[size_t(n)] = !v.isNull() && v.toLongLong() != 0;
        }
        return a;
    }
    // Reached without a match. The text tells login() whether the table could not be read or the
    // pair was simply wrong.
    a.error = rs.error();
    return a;
}

}  // namespace

bool login(const QString &id, const QString &password, const BuiltInAccounts &builtIn, Refusal *why,
           QString *failure, const OffScreen &offScreen)
{
    // Without a runner the work is done right here. A runner must not return before the work has
    // finished: the work writes to local variables by reference, and they are read straight
    // afterwards.
    const auto run = [&offScreen](const std::function<void()> &work) {
        if (offScreen)
            offScreen(work);
        else
            work();
    };
    // Starts at None so that the end can see whether builtInLogin() gave a reason of its own.
    if (why)
        *why = Refusal::None;
    TableAccount a;
    run([&] { a = matchTableAccount(id, password); });
    // A matching row settles the login: if its password is not replaced, the built-in accounts are
    // not tried.
    if (a.found) {
        if (a.needsNew) {
            const QString chosen = askNewPassword(a.empty ? Replacing::Empty : Replacing::Weak);
            bool stored = false;
            if (!chosen.isEmpty())
                run([&] {
                    // setPassword() makes the hash itself and reports only success, so the saved
                    // text is read back for the session.
                    stored = setPassword(a.rowId, chosen);
                    if (stored)
                        a.stored = shopDb()
                                       .scalar(QStringLiteral("SELECT pW FROM 員工權限 WHERE %1 = ?").arg(kRowId), {a.rowId})
                                       .toString();
                });
            // Covers both a question given up and a write that failed. Only the second gets a
            // message here, as askNewPassword() has already spoken about the first.
            if (!stored) {
                if (!chosen.isEmpty())
                    Msg::show(QStringLiteral("新密碼無法寫入商店資料庫,請稍後再登入."), Msg::Critical, kChangeTitle);
                if (why)
                    *why = Refusal::DefaultPasswordKept;
                return false;
            }
        }
        StaffSession.clear();
        StaffSession.Shift = a.shift;
        StaffSession.StaffName = a.name;
        StaffSession.ID = a.id;
        StaffSession.pW = a.stored;
        for (int n = 1; n <= 50; ++n)
            StaffSession.U[size_t(n)] = a.rights[size_t(n)] ? -1 : 0;
        StaffSession.account = StaffSessionRecord::Account::Table;
        return true;
    }
    if (builtInLogin(id, password, builtIn, why))
        return true;
    // A reason set by the built-in account is kept. Otherwise an unreadable table is reported as
    // NotRead, so the user is not told that the password was wrong when it could not be checked.
    if (why && *why == Refusal::None)
        *why = a.error.isEmpty() ? Refusal::WrongPair : Refusal::NotRead;
    if (failure)
        *failure = a.error;
    return false;
}

// Does not apply the password rule; the caller passes a password that has already been through it,
// as askNewPassword() ensures for login().
bool setPassword(qint64 rowId, const QString &password)
{
    const QString hashed = StaffPassword::hash(password);
    if (hashed.isEmpty())
        return false;
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 員工權限 SET pW = ? WHERE %1 = ?").arg(kRowId),
                                          {hashed, rowId});
    // Exactly one row must have changed: 0 means the account is no longer there, and the password
    // counts as not stored.
    return r.ok && r.rowsAffected == 1;
}

}  // namespace StaffLogin
