#pragma once
// The booth table's shared routines.

#include "db/ShopDb.h"

namespace UserCHSMod {

// Creates the 66 booth rows (序號 0 to 65, number "000", name "一般包廂", free)
// when 包廂設定 holds no row; a table with any row is left alone. The rows go
// in together or not at all, so a failed attempt is made again at the next
// login instead of leaving a half-filled table behind.
SqlResult EnsureBoothRows();

inline constexpr int kBoothRows = 66;

}  // namespace UserCHSMod
