#include "app/HourAlert.h"

#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "core/Records.h"
#include "settings/HourAlertSetting.h"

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
    const HourAlertSetting::Stored s = HourAlertSetting::stored();
    if (s.found)
        ShopSettings.HourAlertMode = int(s.mode.value_or(0));
}

}  // namespace HourAlert
