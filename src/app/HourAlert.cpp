#include "app/HourAlert.h"

#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "core/Records.h"

namespace HourAlert {

int expiredPackages(const QDateTime &now)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 結束 FROM 計時動作 WHERE 類別 = ? AND 動作 = ?"),
                                             {QStringLiteral("包時"), 1});
    if (!rs.ok())
        return -1;
    int expired = 0;
    for (const QVariantList &row : rs.rows()) {
        const QDateTime end = StoredDate::dateTime(row.value(0));
        if (end.isValid() && end < now)
            ++expired;
    }
    return expired;
}

void loadMode()
{
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 方式 FROM 包時提示設定 ORDER BY rid"));
    if (rs.ok() && !rs.isEOF())
        HourAlertMode = int(rs.integer(QStringLiteral("方式")));
}

}  // namespace HourAlert
