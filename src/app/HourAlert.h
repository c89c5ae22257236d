#pragma once
// The reading-package alert of the main menu's 10 s timer: reading tokens of
// a package of hours (計時動作, 類別 "包時", in use) whose end has passed.

#include <QDateTime>
#include <QObject>
#include <QString>

namespace HourAlert {

// Packages in use whose 結束 (a stored date-time) lies strictly before now;
// -1 when the tokens cannot be read.
int expiredPackages(const QDateTime &now);

// ShopSettings.HourAlertMode from the first row of 包時提示設定; unchanged when there is
// no row or it cannot be read. Read on the station link's worker, the mode set
// on context's thread when the answer comes (at once without the link).
void loadMode(QObject *context);

}  // namespace HourAlert
