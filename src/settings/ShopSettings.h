#pragma once
// Loading ShopSettings from the one row of 店內參數設定.
//
// Two loads fill it: the main window's at start-up (every column but the mail
// account) and the login window's at each showing (every column but 會員長度).
// Both pick this station's printer columns by ServerSettings.CASHID, hold the
// receipt kinds PRINTA..PRINTG only when this station's PRINTOK column is 1,
// and write the defaults of the printer, receipt and timed-reading columns
// into the row where they find a null. The window background values are
// copied into the painters' record where the windows are wired to it.

#include <QString>

enum class ShopSettingsLoad { MainWindow, Login };

// Fills ShopSettings; false when the row could not be read (or there is none),
// in which case ShopSettings keeps what it held. Failures of single columns
// are passed over.
bool loadShopSettings(ShopSettingsLoad which);

// The columns of one station's receipt printer: base name + station suffix.
QString stationColumn(const QString &base, const QString &suffix);
