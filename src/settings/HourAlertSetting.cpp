#include "settings/HourAlertSetting.h"

#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

namespace HourAlertSetting {

namespace {
// Every reader takes the first row.
QString firstRowQuery()
{
    return QStringLiteral("SELECT * FROM 包時提示設定 ORDER BY rid") + shopDb().dialect().limit(1);
}

Stored storedOf(const Recordset &rs)
{
    Stored s;
    if (!rs.ok() || rs.isEOF())
        return s;
    s.found = true;
    if (!rs.isNull(QStringLiteral("方式")))
        s.mode = rs.integer(QStringLiteral("方式"));
    return s;
}

const QString kNotStored = QStringLiteral("計時〔提醒方式〕未儲存:");
}  // namespace

Stored stored(QString *error)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(firstRowQuery());
    if (error)
        *error = rs.ok() ? QString() : rs.error();
    return storedOf(rs);
}

QString changedElsewhere()
{
    return kNotStored + QStringLiteral("開啟本視窗後,其他工作站已變更了提醒方式。已重新讀取目前的提醒方式,請確認後再儲存!!");
}

PostingResult store(std::optional<int> chosen, const Stored &shown, qint64 *modeNow)
{
    Transaction tx;
    const Recordset rs = MSSQLMod::OpenSqlRs(firstRowQuery() + shopDb().dialect().forUpdate());
    if (!rs.ok())
        return PostingResult::failure(kNotStored + rs.error());
    if (rs.isEOF())
        return PostingResult::refusal(kNotStored + QStringLiteral("〔包時提示設定〕沒有設定資料,請聯絡開發人員!!"));
    if (storedOf(rs) != shown)
        return PostingResult::refusal(changedElsewhere());
    qint64 mode = rs.integer(QStringLiteral("方式"));
    if (chosen) {
        const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 包時提示設定 SET 方式 = ? WHERE rid = ?"),
                                              {*chosen, rs.rowId()});
        if (!r)
            return PostingResult::failure(kNotStored + r.error);
        mode = *chosen;
    }
    if (!tx.commit())
        return PostingResult::failure(kNotStored + shopDb().lastError());
    if (modeNow)
        *modeNow = mode;
    return PostingResult::success(QStringLiteral("計時〔提醒方式〕儲存 OK"));
}

void takeEffect(qint64 mode)
{
    ShopSettings.HourAlertMode = int(mode);
}

}  // namespace HourAlertSetting
