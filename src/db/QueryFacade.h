#pragma once
// The calls every window uses to reach the shop database, under the names the
// windows know them by. A recordset is released when it goes out of scope (or
// by Close*); several may be open at once, so a loop over one can query another.
// Every value a user typed, scanned or picked travels as a bound parameter.

#include "db/Recordset.h"

namespace MSSQLMod {

Recordset OpenSqlRs(const QString &sql, const QVariantList &params = {});

// Moves to the n-th row (1-based). On an empty recordset it shows
// "ERROR:0..請聯絡開發人員!!" and does not move; past the last row it stands at EOF.
void MoveSqlRs(Recordset &rs, int n);

// Runs one statement; a failure is returned (and noted), never swallowed.
SqlResult ExecSql(const QString &sql, const QVariantList &params = {});

}  // namespace MSSQLMod

// The same under the name of the table-editor windows. Database kind "1"
// is the shop database; kind "0" (a local file) is not available here.
namespace accessMod {
Recordset OpenAccRs(const QString &sql, const QVariantList &params = {}, const QString &dbKind = QStringLiteral("1"));
// The type code a column of an ADO field type takes in an exported table, as
// text: 129/202 give "202", 201/203 "203", 3/131 "3", 7/133/135 "7", the other
// known codes themselves; an unknown code shows "系統無法判別此資料型態" and
// gives the empty text.
QString MapAdoType(int adoType);
}  // namespace accessMod
