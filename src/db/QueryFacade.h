#pragma once
// The calls every window uses to reach the shop database, under the names the
// windows know them by. A recordset is released when it goes out of scope (or
// by Close*); several may be open at once, so a loop over one can query another.
// Every value a user typed, scanned or picked travels as a bound parameter.

#include "db/Recordset.h"

namespace MSSQLMod {

Recordset OpenSqlRs(const QString &sql, const QVariantList &params = {});
inline Recordset OpenSqlRs2(const QString &sql, const QVariantList &params = {}) { return OpenSqlRs(sql, params); }
inline Recordset OpenSqlRs3(const QString &sql, const QVariantList &params = {}) { return OpenSqlRs(sql, params); }
inline Recordset OpenSqlRs4(const QString &sql, const QVariantList &params = {}) { return OpenSqlRs(sql, params); }
inline void CloseSqlRs(Recordset &rs) { rs.close(); }

// Moves to the n-th row (1-based). On an empty recordset it shows
// "ERROR:0..請聯絡開發人員!!" and does not move; past the last row it stands at EOF.
void MoveSqlRs(Recordset &rs, int n);
inline void MoveSqlRs4(Recordset &rs, int n) { MoveSqlRs(rs, n); }

// Runs one statement; a failure is returned (and noted), never swallowed.
SqlResult ExecSql(const QString &sql, const QVariantList &params = {});

}  // namespace MSSQLMod

// The same pair under the names of the table-editor windows. Database kind "1"
// is the shop database; kind "0" (a local file) is not available here.
namespace accessMod {
Recordset OpenAccRs(const QString &sql, const QVariantList &params = {}, const QString &dbKind = QStringLiteral("1"));
inline void CloseAccRs(Recordset &rs) { rs.close(); }
}  // namespace accessMod

namespace adoeditMod {
inline Recordset OpenEditRs(const QString &sql, const QVariantList &params = {}, const QString &dbKind = QStringLiteral("1"))
{
    return accessMod::OpenAccRs(sql, params, dbKind);
}
inline Recordset OpenEditRs2(const QString &sql, const QVariantList &params = {}, const QString &dbKind = QStringLiteral("1"))
{
    return accessMod::OpenAccRs(sql, params, dbKind);
}
inline void CloseEditRs(Recordset &rs) { rs.close(); }
inline void CloseEditRs2(Recordset &rs) { rs.close(); }
}  // namespace adoeditMod

