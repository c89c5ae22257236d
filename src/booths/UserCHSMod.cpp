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

std::array<qint64, 10> CountBoothStates(int boothCount)
{
    std::array<qint64, 10> counts{};
    counts[0] = boothCount;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 狀態, 方式, 卡號 FROM 包廂設定 WHERE 序號 < ?"), {boothCount});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString state = rs.text(QStringLiteral("狀態")).trimmed();
        const int s = state.size() == 1 ? state.at(0).digitValue() : -1;
        if (s >= 0 && s <= 4)
            ++counts[size_t(1 + s)];
        if (s != 1)
            continue;
        const QString way = rs.text(QStringLiteral("方式")).trimmed();
        if (way == QStringLiteral("0"))
            ++counts[6];
        else if (way == QStringLiteral("1"))
            ++counts[7];
        else if (way == QStringLiteral("2"))
            ++counts[8];
        if (!rs.text(QStringLiteral("卡號")).trimmed().isEmpty())
            ++counts[9];
    }
    return counts;
}

}  // namespace UserCHSMod
