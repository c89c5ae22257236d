#pragma once
// Ways of writing a condition that steer SQLite's planner where it would
// choose badly; each reads the same on PostgreSQL.

#include <QString>

namespace PlanHints {

// A text column compared in a way no index serves. SQLite, with no
// statistics, prefers an index that matches more terms or spares a sort
// (the history's (租況, 日期): every returned line of the shop in date order)
// to the selective one (a card's); with the state written so, it takes the
// card's index. A TEXT cast to TEXT is no cast at all to PostgreSQL, which
// keeps planning by its statistics.
inline QString unindexed(const QString &textColumn)
{
    return QStringLiteral("CAST(%1 AS TEXT)").arg(textColumn);
}

}  // namespace PlanHints
