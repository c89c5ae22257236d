#pragma once
// Receipt printing, the one way every receipt of the program is printed: the
// window collects its lines (its ListPrint) and hands them to printReceipt with
// this station's printer settings (from ShopSettings: PrintYN, PrintNum,
// PrintCom, PRINTCT).
//
// A serial receipt printer on COM n is reached through the device path that
// the shop folder's station.ini names for this station:
//
//   [printer]
//   COM1=/dev/ttyUSB0     ; default /dev/ttyS0 for COM1, /dev/ttyS1 for COM2 ...
//   encoding=big5         ; the printer's character set: big5 (default) or utf-8
//   flow=none             ; handshake: rtscts or none; unset, each kind of
//                         ; receipt has its own (see ReceiptKind)
//   pdf=receipts          ; a station with no system printer writes its
//                         ; system-printer receipts as PDF files here

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <functional>

struct ReceiptStation {
    int PrintYN = 0;   // 0 a system printer, 1 the serial receipt printer, else none
    int PrintNum = 0;  // the system printer's place in the system's list, from 0
    int PrintCom = 0;  // the serial printer's COM number
    int PRINTCT = 1;   // copies
};

namespace PrinterMod {

inline const QString kStationFile = QStringLiteral("station.ini");

// Which receipt is printed. Rental receipts go out without a handshake, since
// a printer or cable without the RTS/CTS line would stall each of them; booth
// receipts keep the RTS/CTS handshake their printers are set up for.
enum class ReceiptKind { Rental, Booth };
enum class Handshake { None, RtsCts };

// The handshake of a receipt: station.ini [printer] flow= (rtscts or none)
// when the shop set it, otherwise the kind's own.
Handshake handshakeFor(ReceiptKind kind, const QString &flowSetting);
// The same with this station's setting.
Handshake serialHandshake(ReceiptKind kind);

// The bytes a serial receipt printer gets for one copy: ESC 07, ESC "@", every
// line + LF, four lines of one blank + LF, ESC "i" (cut).
QByteArray receiptBytes(const QStringList &lines, bool utf8 = false);
// The device of COM n on this station.
QString comDevicePath(int com);
// The folder of station.ini's pdf= (within the shop folder when relative);
// empty when the station names none.
QString pdfFolder();

// How long a serial printer may hold the line before the copy is given up.
constexpr int kPrinterWaitMs = 10000;
// One copy on the serial printer at "19200,N,8,1"; a failure shows
// "列印收據失敗!! " + the port's cause in a sentence naming the device
// (serialFailureSentence), Qt's words and code on the 詳細 line, and returns false.
bool PrintListToCom(int com, const QStringList &lines, ReceiptKind kind = ReceiptKind::Rental);
// PRINTCT copies on this station's printer; false when a copy failed.
bool printReceipt(const QStringList &lines, const ReceiptStation &station, ReceiptKind kind = ReceiptKind::Rental);
// The sentence for a serial port's error code on the device named.
QString serialFailureSentence(QSerialPort::SerialPortError code, const QString &device);

// The system printers live in the UI library (Qt's printing pulls in widgets):
// ui/SystemPrinter installs them. Without them a receipt for a system printer
// fails with "列印收據失敗!! 原因：印表機無法偵測.".
struct SystemPrinter {
    std::function<bool()> available;                              // any printer at all
    std::function<bool(int index, const QStringList &lines)> print;  // one copy
};
void setSystemPrinter(SystemPrinter printer);
// Whether any system printer (or the test's PDF output) is there to print on.
bool systemPrinterAvailable();

}  // namespace PrinterMod
