#include "db/NextFreeCode.h"

#include "core/Codes.h"
#include "db/ShopDb.h"

namespace Codes {

QString nextFreeCode(const QString &table, const QString &column, const QString &prefix, int digits)
{
    // The greatest code of the series whose number part is all digits: with one
    // length, text order is number order. Codes typed by hand in another form
    // (letters in the number part) would otherwise restart the series at 1.
    const QString tail = QStringLiteral("SUBSTR(%1, %2)").arg(column).arg(prefix.size() + 1);
    const QString sql = QStringLiteral("SELECT MAX(UPPER(%1)) FROM %2 WHERE UPPER(SUBSTR(%1, 1, %3)) = ? "
                                       "AND LENGTH(%1) = ? AND %4")
                            .arg(column, table)
                            .arg(prefix.size())
                            .arg(shopDb().dialect().isNumeric(tail));
    const QString last = shopDb().scalar(sql, {prefix.toUpper(), prefix.size() + digits}).toString();
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(TRIM(%2)) = ?").arg(table, column);
    return nextFreeCode(last, prefix, digits, [&](const QString &code) {
        return shopDb().scalar(exists, {code}).toLongLong() > 0;
    });
}

}  // namespace Codes
