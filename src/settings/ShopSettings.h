#pragma once
// Loading ShopSettings from the one row of 店內參數設定.
//
// Two loads fill it: the main window's at start-up (every column but the mail
// account) and the login window's at each showing (every column but 會員長度).
// Both pick this station's printer columns by ServerSettings.CASHID, hold the
// receipt kinds PRINTA..PRINTG only when this station's PRINTOK column is 1,
// and write the defaults of the printer, receipt and timed-reading columns
// into the row where they find a null. Each load repaints the windows with
// the shop's background.

#include "io/ReceiptPrinter.h"

#include <QString>

enum class ShopSettingsLoad { MainWindow, Login };

// Fills ShopSettings; false when the row could not be read (or there is none),
// in which case ShopSettings keeps what it held. Failures of single columns
// are passed over.
bool loadShopSettings(ShopSettingsLoad which);

// The columns of one station's receipt printer: base name + station suffix.
QString stationColumn(const QString &base, const QString &suffix);

// Hands the background values of ShopSettings to the window painters (each
// load does; the shop parameters window does after a save).
void applyWindowBackground();

// This station's receipt printer, for PrinterMod::printReceipt.
ReceiptStation currentReceiptStation();
