#include "app/HourAlert.h"

#include "db/QueryFacade.h"
#include "core/Records.h"

namespace HourAlert {

QDateTime parseSessionTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("MM-dd-yyyy HH:mm:ss")}) {
        const QDateTime d = QDateTime::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return {};
}

int expiredPackages(const QDateTime &now)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 結束 FROM 計時動作 WHERE 類別 = ? AND 動作 = ?"),
                                             {QStringLiteral("包時"), 1});
    if (!rs.ok())
        return -1;
    int expired = 0;
    for (const QVariantList &row : rs.rows()) {
        const QDateTime end = parseSessionTime(row.value(0).toString());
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
