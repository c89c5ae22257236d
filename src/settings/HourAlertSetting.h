#pragma once
// How the main menu announces a reading package whose time is up: 方式 of the
// one row of 包時提示設定 (0 none, 1 the reminder window with its sound, 2 the
// sound alone), held on each station as ShopSettings.HourAlertMode. Free of widgets.

#include "db/PostingResult.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace HourAlertSetting {

struct Stored {
    bool found = false;            // the table has its row and could be read
    std::optional<qint64> mode;    // 方式; nothing when null
    bool operator==(const Stored &) const = default;
};
// The first row's 方式; error, when given, says why it could not be read
// (empty when it was).
Stored stored(QString *error = nullptr);

// Stores the chosen mode in the row (nothing chosen keeps the stored one), in
// one transaction that reads the row first and keeps it from other writers:
// a mode no longer as shown (another station stored its own meanwhile) is
// refused with changedElsewhere() and nothing is written. Touches no setting
// of this station: once it is done, modeNow holds the stored mode for
// takeEffect. Without the row, or when the store fails, the result says why;
// on success its message is "計時〔提醒方式〕儲存 OK".
PostingResult store(std::optional<int> chosen, const Stored &shown, qint64 *modeNow);
// This station's ShopSettings.HourAlertMode set to a stored mode (on the
// screen's thread): the announcement follows it from the menu's next check.
void takeEffect(qint64 mode);

// The refusal when another station stored the mode after it was read.
QString changedElsewhere();

}  // namespace HourAlertSetting
