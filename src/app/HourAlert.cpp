/*
 * Counts the packages that have run out by comparing dates here rather than in the SQL, and
 * separately brings the stored alert mode into ShopSettings without holding up the screen.
 */
#include "app/HourAlert.h"

#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/StationLink.h"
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
        // An invalid QDateTime sorts before a valid one, so without isValid() a row with an empty
        // or unreadable end would count as expired.
        if (end.isValid() && end < now)
            ++expired;
    }
    return expired;
}

void loadMode(QObject *context)
{
    // Read off the screen's thread (db/StationLink); the mode is set on it,
    // unless a settings save set another meanwhile.
    const int before = ShopSettings.HourAlertMode;
    StationLink::ask(context, QStringLiteral("reading alert mode"), [before]() -> StationLink::Answer {
        const HourAlertSetting::Stored s = HourAlertSetting::stored();
        if (!s.found)
            return {};
        // A row whose mode is NULL sets 0, unlike a missing row, which changes nothing.
        const int mode = int(s.mode.value_or(0));
        return [before, mode] {
            if (ShopSettings.HourAlertMode == before)
                ShopSettings.HourAlertMode = mode;
        };
    });
}

}  // namespace HourAlert
