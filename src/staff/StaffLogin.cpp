#include "staff/StaffLogin.h"

#include "db/QueryFacade.h"
#include "core/Records.h"
#include "db/Schema.h"
#include "core/StaffPassword.h"

namespace StaffLogin {

namespace {

bool builtInLogin(const QString &id, const QString &password, const BuiltInAccounts &b)
{
    struct Candidate {
        const QString &id;
        bool enabled;
        const QString &password;
        const char *name;
        StaffSessionRecord::Account account;
    };
    const Candidate candidates[] = {
        {kDemoId, b.demoEnabled, b.demoPassword, "展示者", StaffSessionRecord::Account::Demo},
        {kDeveloperId, b.developerEnabled, b.developerPassword, "開發者", StaffSessionRecord::Account::Developer},
    };
    for (const Candidate &c : candidates) {
        if (!c.enabled || id != c.id || c.password.isEmpty() || !StaffPassword::verify(c.password, password))
            continue;
        const QString hashed = StaffPassword::isHash(c.password) ? c.password : StaffPassword::hash(password);
        StaffSession.clear();
        StaffSession.Shift = QStringLiteral("全日班");
        StaffSession.StaffName = QString::fromUtf8(c.name);
        StaffSession.ID = c.id;
        StaffSession.pW = hashed;
        for (int n = 2; n <= 50; ++n)
            StaffSession.U[size_t(n)] = -1;
        StaffSession.account = c.account;
        return true;
    }
    return false;
}

}  // namespace

bool login(const QString &id, const QString &password, const BuiltInAccounts &builtIn)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 員工權限 WHERE ID = ? ORDER BY %1").arg(kRowId),
                                       {id});
    for (; !rs.isEOF(); rs.MoveNext()) {
        QString stored = rs.text(QStringLiteral("pW"));
        if (rs.isNull(QStringLiteral("pW")) || !StaffPassword::verify(stored, password))
            continue;
        if (!StaffPassword::isHash(stored)) {
            const QString hashed = StaffPassword::hash(password);
            if (!hashed.isEmpty()) {
                rs.setValue(QStringLiteral("pW"), hashed);
                if (rs.Update())
                    stored = hashed;
            }
        }
        StaffSession.clear();
        StaffSession.Shift = rs.text(QStringLiteral("班次"));
        StaffSession.StaffName = rs.text(QStringLiteral("姓名"));
        StaffSession.ID = rs.text(QStringLiteral("ID"));
        StaffSession.pW = stored;
        for (int n = 1; n <= 50; ++n) {
            const QVariant v = rs.value(QStringLiteral("U%1").arg(n));
            StaffSession.U[size_t(n)] = !v.isNull() && v.toLongLong() != 0 ? -1 : 0;
        }
        StaffSession.account = StaffSessionRecord::Account::Table;
        return true;
    }
    return builtInLogin(id, password, builtIn);
}

bool setPassword(qint64 rowId, const QString &password)
{
    const QString hashed = StaffPassword::hash(password);
    if (hashed.isEmpty())
        return false;
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 員工權限 SET pW = ? WHERE %1 = ?").arg(kRowId),
                                          {hashed, rowId});
    return r.ok && r.rowsAffected == 1;
}

}  // namespace StaffLogin
