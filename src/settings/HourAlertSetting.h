#pragma once
// How the main menu announces a reading package whose time is up: 方式 of the
// one row of 包時提示設定 (0 none, 1 the reminder window with its sound, 2 the
// sound alone), held on each station as ShopSettings.HourAlertMode. Free of widgets.

#include "db/PostingResult.h"

#include <QtGlobal>
#include <optional>

namespace HourAlertSetting {

struct Stored {
    bool found = false;            // the table has its row and could be read
    std::optional<qint64> mode;    // 方式; nothing when null
};
// The first row's 方式.
Stored stored();

// Stores the chosen mode in the row (nothing chosen keeps the stored one)
// and, once the row is stored, sets this station's ShopSettings.HourAlertMode to it: the
// announcement follows it from the menu's next check. Without the row, or
// when the store fails, nothing changes and the result says why; on success
// its message is "計時〔提醒方式〕儲存 OK".
PostingResult save(std::optional<int> chosen);

}  // namespace HourAlertSetting
