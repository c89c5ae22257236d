#pragma once
// The code proposal the editors show, over the codes stored in a table.

#include <QString>

namespace Codes {

// The next code after the greatest stored code of the series that is not yet
// stored, so it never repeats a stored code. table and column name where the
// codes live (店內書籍.店內書碼, 客戶資料.卡號).
QString nextFreeCode(const QString &table, const QString &column, const QString &prefix, int digits);

}  // namespace Codes
