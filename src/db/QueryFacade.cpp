#include "db/QueryFacade.h"

#include "core/Msg.h"

namespace MSSQLMod {

Recordset OpenSqlRs(const QString &sql, const QVariantList &params)
{
    return Recordset::open(sql, params);
}

void MoveSqlRs(Recordset &rs, int n)
{
    if (rs.isBOF() && rs.isEOF()) {
        Msg::show(QStringLiteral("ERROR:0..請聯絡開發人員!!"));
        return;
    }
    rs.setAbsolutePosition(n);
}

SqlResult ExecSql(const QString &sql, const QVariantList &params)
{
    return shopDb().exec(sql, params);
}

}  // namespace MSSQLMod

namespace accessMod {

Recordset OpenAccRs(const QString &sql, const QVariantList &params, const QString &dbKind)
{
    if (dbKind != QStringLiteral("1")) {
        Recordset none;
        shopDb().noteError(sql, QStringLiteral("database kind %1 is not available").arg(dbKind));
        return none;
    }
    return Recordset::open(sql, params);
}

}  // namespace accessMod
