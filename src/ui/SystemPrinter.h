#pragma once
// Receipts on the system's printers (Qt's printing), installed behind the one
// receipt routine PrinterMod::printReceipt when the UI library loads.

#include <QString>
#include <QStringList>

namespace PrinterMod {

// One copy (one print job) on the system printer at place index, font size 10.
// With no printer at all: "列印收據失敗!! 原因：印表機無法偵測.".
bool PrintListToPrinter(int index, const QStringList &lines);

// Test seam: system-printer jobs go to PDF files receipt-1.pdf, receipt-2.pdf ...
// in dir (an empty dir ends it).
void setPdfOutput(const QString &dir);

}  // namespace PrinterMod
