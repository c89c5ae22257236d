/*
 * Prints receipts either through system printer functions installed at run time or as raw bytes on
 * a serial port. printReceipt chooses by PrintYN and repeats per copy; for the serial way
 * PrintListToCom finds the device, opens and sets up the port, and sends what receiptBytes made.
 * Device, encoding and handshake are looked up through stationValue at each use. A serial failure
 * is shown to the user where it happens and goes up as false, so callers need no message of their
 * own. setSystemPrinter has to run before a system printer can be used.
 */
#include "io/ReceiptPrinter.h"

#include "io/Cini.h"
#include "db/ShopDb.h"
#include "core/Msg.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"

#include <QDir>
#include <QSerialPort>

namespace PrinterMod {

namespace {
// Callers take an empty text as "not set" and use their own default.
QString stationValue(const QString &key)
{
    Cini ini;
    ini.FileName = ShopFolder::file(kStationFile);
    ini.ApplicationKey = QStringLiteral("printer");
    return ini.GetValue(key).trimmed();
}

// Built at first use, so it exists however early setSystemPrinter is called. Until then both its
// functions are empty.
SystemPrinter &systemPrinter()
{
    static SystemPrinter printer;
    return printer;
}

// The result is false in every case, so a caller can show the message and fail in one return
// statement.
bool serialFailure(const QString &sentence, const QString &detail = {})
{
    Msg::show(QStringLiteral("列印收據失敗!! ") + sentence + ShopDb::detailLine(detail));
    return false;
}

// Reads the error out of the port, so call it right after the failed step, before another
// operation replaces the error.
bool portFailure(const QSerialPort &port, const QString &device)
{
    return serialFailure(serialFailureSentence(port.error(), device),
                         QStringLiteral("%1 (%2)").arg(port.errorString()).arg(int(port.error())));
}
}  // namespace

QString serialFailureSentence(QSerialPort::SerialPortError code, const QString &device)
{
    switch (code) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("收據印表機的連接埠 %1 不存在(印表機沒有接上,或連接埠設錯);"
                              "請確認印表機的連接線,以及 %2 的 [printer] 設定.")
            .arg(device, kStationFile);
    case QSerialPort::PermissionError:
        return QStringLiteral("收據印表機的連接埠 %1 無法使用:正被另一個程式使用中,或這台電腦的登入帳號沒有使用它的權限;"
                              "請關閉使用它的程式,或請技術人員開放權限(dialout 群組).")
            .arg(device);
    case QSerialPort::OpenError:
        return QStringLiteral("收據印表機的連接埠 %1 已在使用中;請稍候再印一次.").arg(device);
    case QSerialPort::ResourceError:
        return QStringLiteral("收據印表機的連接埠 %1 不見了(連接線被拔除,或印表機、轉接器關閉);"
                              "請接好印表機後再印一次.")
            .arg(device);
    case QSerialPort::TimeoutError:
        // The seconds come from kPrinterWaitMs: 10000 gives 10.
        return QStringLiteral("收據印表機(連接埠 %1)%2 秒沒有收下資料(缺紙、上蓋打開、離線或關機);"
                              "請檢查印表機後再印一次.")
            .arg(device)
            .arg(kPrinterWaitMs / 1000);
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("%1 不是序列埠,無法設定收據印表機的傳輸速度;請確認 %2 的 [printer] 設定.")
            .arg(device, kStationFile);
    // These codes have no sentence of their own and share the general one below. The switch has no
    // default, so a compiler can warn about a code not listed.
    case QSerialPort::WriteError:
    case QSerialPort::ReadError:
    case QSerialPort::NoError:
    case QSerialPort::NotOpenError:
    case QSerialPort::UnknownError:
        break;
    }
    return QStringLiteral("送資料到收據印表機(連接埠 %1)時發生錯誤;請檢查印表機與連接線後再印一次.").arg(device);
}

// The reset comes before the text and the cut after it. An empty list still gives 14 bytes: 4 of
// start, 8 of blank lines and 2 of cut.
QByteArray receiptBytes(const QStringList &lines, bool utf8)
{
    QByteArray out;
    out += "\x1b\x07";  // ESC 07
    out += "\x1b@";     // ESC "@": reset
    for (const QString &line : lines) {
        out += utf8 ? line.toUtf8() : TextFiles::toBig5(line);
        out += '\n';
    }
    for (int i = 0; i < 4; ++i)
        out += " \n";
    // "i" is no hexadecimal digit, so the \x1b escape ends before it; a letter from a to f would
    // be read as part of the number.
    out += "\x1bi";     // ESC "i": cut
    return out;
}

QString pdfFolder()
{
    const QString set = stationValue(QStringLiteral("pdf"));
    // An absolute path is kept as it is; "receipts" becomes a folder within the shop folder.
    return set.isEmpty() ? QString() : QDir(ShopFolder::path()).absoluteFilePath(set);
}

QString comDevicePath(int com)
{
    // The empty path tells PrintListToCom that the number is invalid.
    if (com <= 0)
        return {};
    const QString set = stationValue(QStringLiteral("COM%1").arg(com));
    // COM numbers start at 1 and ttyS numbers at 0: COM3 without a setting is /dev/ttyS2.
    return set.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(com - 1) : set;
}

Handshake handshakeFor(ReceiptKind kind, const QString &flowSetting)
{
    const QString flow = flowSetting.trimmed();
    if (flow.compare(QLatin1String("rtscts"), Qt::CaseInsensitive) == 0)
        return Handshake::RtsCts;
    if (flow.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return Handshake::None;
    // Reached when flow is unset or holds any other word.
    return kind == ReceiptKind::Booth ? Handshake::RtsCts : Handshake::None;
}

Handshake serialHandshake(ReceiptKind kind)
{
    return handshakeFor(kind, stationValue(QStringLiteral("flow")));
}

// Opens and closes the port for each copy. On an early return the QSerialPort destructor closes
// it.
bool PrintListToCom(int com, const QStringList &lines, ReceiptKind kind)
{
    const QString device = comDevicePath(com);
    if (device.isEmpty())
        return serialFailure(QStringLiteral("收據印表機的連接埠號碼 COM%1 不正確(沒有這個連接埠);請確認這台機台的收據印表機連接埠設定.")
                                 .arg(com));
    QSerialPort port;
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return portFailure(port, device);
    const bool rtscts = serialHandshake(kind) == Handshake::RtsCts;
    // The chain stops at the first setting refused, so the error shown belongs to that setting.
    if (!port.setBaudRate(QSerialPort::Baud19200) || !port.setParity(QSerialPort::NoParity) ||
        !port.setDataBits(QSerialPort::Data8) || !port.setStopBits(QSerialPort::OneStop) ||
        !port.setFlowControl(rtscts ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl))
        return portFailure(port, device);
    // Any value but utf-8, an unset one included, gives Big5.
    const bool utf8 = stationValue(QStringLiteral("encoding")).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0;
    const QByteArray bytes = receiptBytes(lines, utf8);
    // write only fills Qt's buffer; the loop below does the sending, with no event loop needed.
    if (port.write(bytes) != bytes.size())
        return portFailure(port, device);
    // A printer holding the line (out of paper, cover open) gives no progress.
    while (port.bytesToWrite() > 0)
        if (!port.waitForBytesWritten(kPrinterWaitMs))
            return portFailure(port, device);
    port.close();
    return true;
}

// A PrintYN other than 0 or 1 prints nothing and counts as success, as does a PRINTCT of 0.
bool printReceipt(const QStringList &lines, const ReceiptStation &station, ReceiptKind kind)
{
    bool ok = true;
    if (station.PrintYN == 0) {
        // With no printer the notice comes once, not once per copy.
        const SystemPrinter &printer = systemPrinter();
        // Calling an empty std::function throws, so both are tested before available is called.
        if (!printer.print || !printer.available || !printer.available()) {
            Msg::show(QStringLiteral("列印收據失敗!! 原因：印表機無法偵測."));
            return false;
        }
        for (int copy = 0; copy < station.PRINTCT; ++copy)
            ok = printer.print(station.PrintNum, lines) && ok;
    } else if (station.PrintYN == 1) {
        for (int copy = 0; copy < station.PRINTCT; ++copy)
            if (!PrintListToCom(station.PrintCom, lines, kind))
                return false;  // the port's failure was shown; no second box per copy
    }
    return ok;
}

void setSystemPrinter(SystemPrinter printer) { systemPrinter() = std::move(printer); }

// The same test as in printReceipt, but without a message.
bool systemPrinterAvailable()
{
    const SystemPrinter &printer = systemPrinter();
    return printer.print && printer.available && printer.available();
}

}  // namespace PrinterMod
