/*
 * Forwards SQL text and bound values to Recordset::open or the shop database's exec, and
 * translates ADO type codes. Nothing is cached here, and errors travel back in the returned
 * object.
 */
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
    // Positions outside the rows are clamped by the recordset: 0 or less stands before the first
    // row.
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
        // The caller gets a recordset that was never opened; the refused statement is recorded
        // with noteError.
        shopDb().noteError(sql, QStringLiteral("不支援的資料庫種類〔%1〕,這次沒有讀取任何資料;請把這個訊息告訴技術人員.").arg(dbKind));
        return none;
    }
    return Recordset::open(sql, params);
}

QString MapAdoType(int adoType)
{
    switch (adoType) {
    case 129:
    case 202: return QStringLiteral("202");
    case 201:
    case 203: return QStringLiteral("203");
    case 3:
    case 131: return QStringLiteral("3");
    case 7:
    case 133:
    case 135: return QStringLiteral("7");
    // Known codes are listed one by one so that any other reaches the message below: 72 gives
    // "72", while 1 is not listed and gives the empty text.
    case 0: case 2: case 4: case 5: case 6: case 8: case 9: case 10: case 11: case 12: case 13: case 14:
    case 16: case 17: case 18: case 19: case 20: case 21: case 72: case 128: case 130: case 132: case 134:
    case 200: case 204: case 205:
        return QString::number(adoType);
    default: break;
    }
    Msg::show(QStringLiteral("系統無法判別此資料型態"), Msg::Information, QStringLiteral("訊息"));
    return QString();
}

}  // namespace accessMod
