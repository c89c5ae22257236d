#include "booths/UserCHSMod.h"

#include "db/QueryFacade.h"
#include "db/Transaction.h"

namespace UserCHSMod {

namespace {
SqlResult outcome(bool ok, const QString &error = {})
{
    SqlResult r;
    r.ok = ok;
    r.error = error;
    return r;
}
}  // namespace

SqlResult EnsureBoothRows()
{
    QString error;
    const QVariant rows = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 包廂設定"), {}, &error);
    if (!error.isEmpty())
        return outcome(false, error);
    if (rows.toLongLong() != 0)
        return outcome(true);

    const QString empty = QStringLiteral("");  // "" rather than null: a free booth holds empty texts
    Transaction tx;
    for (int serial = 0; serial < kBoothRows; ++serial) {
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 包廂設定 (序號, 號碼, 名稱, 開始, 包時, 人數, 狀態, 卡號, 方式, 備註, 提醒) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {serial, QStringLiteral("000"), QStringLiteral("一般包廂"), empty, empty, 0, QStringLiteral("0"), empty,
             QStringLiteral("0"), empty, 0});
        if (!r)
            return r;
    }
    if (!tx.commit())
        return outcome(false, shopDb().lastError());
    return outcome(true);
}

}  // namespace UserCHSMod
