#pragma once
// The booth table's shared routines.

#include "db/ShopDb.h"

#include <array>

namespace UserCHSMod {

// Creates the 66 booth rows (序號 0 to 65, number "000", name "一般包廂", free)
// when 包廂設定 holds no row; a table with any row is left alone. The rows go
// in together or not at all, so a failed attempt is made again at the next
// login instead of leaving a half-filled table behind.
SqlResult EnsureBoothRows();

inline constexpr int kBoothRows = 66;

// The ten booth counters above the tiles, over the booths in use (序號 below
// BoothCount): 0 booths run, 1 free, 2 in use, 3 cleaning, 4 reserved, 5 out
// of service; of those in use 6 timed, 7 a package of hours, 8 overnight,
// 9 on a member card. All 0 when the table cannot be read.
std::array<qint64, 10> CountBoothStates(int boothCount);

}  // namespace UserCHSMod
