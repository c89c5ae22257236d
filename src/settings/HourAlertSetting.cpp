#include "settings/HourAlertSetting.h"

#include "core/Records.h"
#include "db/QueryFacade.h"

namespace HourAlertSetting {

namespace {
// Every reader takes the first row.
Recordset firstRow()
{
    return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 包時提示設定 ORDER BY rid"));
}
}  // namespace

Stored stored()
{
    const Recordset rs = firstRow();
    Stored s;
    if (!rs.ok() || rs.isEOF())
        return s;
    s.found = true;
    if (!rs.isNull(QStringLiteral("方式")))
        s.mode = rs.integer(QStringLiteral("方式"));
    return s;
}

PostingResult save(std::optional<int> chosen)
{
    Recordset rs = firstRow();
    if (!rs.ok())
        return PostingResult::failure(QStringLiteral("計時〔提醒方式〕未儲存:") + rs.error());
    if (rs.isEOF())
        return PostingResult::refusal(QStringLiteral("計時〔提醒方式〕未儲存:〔包時提示設定〕沒有設定資料,請聯絡開發人員!!"));
    if (chosen) {
        rs.setValue(QStringLiteral("方式"), *chosen);
        const SqlResult r = rs.Update();
        if (!r)
            return PostingResult::failure(QStringLiteral("計時〔提醒方式〕未儲存:") + r.error);
    }
    ShopSettings.HourAlertMode = int(rs.integer(QStringLiteral("方式")));
    return PostingResult::success(QStringLiteral("計時〔提醒方式〕儲存 OK"));
}

}  // namespace HourAlertSetting
