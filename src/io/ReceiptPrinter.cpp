#include "io/ReceiptPrinter.h"

#include "io/Cini.h"
#include "core/Msg.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"

#include <QDir>
#include <QSerialPort>

namespace PrinterMod {

namespace {
QString stationValue(const QString &key)
{
    Cini ini;
    ini.FileName = ShopFolder::file(kStationFile);
    ini.ApplicationKey = QStringLiteral("printer");
    return ini.GetValue(key).trimmed();
}

SystemPrinter &systemPrinter()
{
    static SystemPrinter printer;
    return printer;
}

bool serialFailure(const QString &reason, int number)
{
    Msg::show(QStringLiteral("錯誤:") + reason + QString::number(number));
    return false;
}
}  // namespace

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
    out += "\x1bi";     // ESC "i": cut
    return out;
}

QString pdfFolder()
{
    const QString set = stationValue(QStringLiteral("pdf"));
    return set.isEmpty() ? QString() : QDir(ShopFolder::path()).absoluteFilePath(set);
}

QString comDevicePath(int com)
{
    if (com <= 0)
        return {};
    const QString set = stationValue(QStringLiteral("COM%1").arg(com));
    return set.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(com - 1) : set;
}

Handshake handshakeFor(ReceiptKind kind, const QString &flowSetting)
{
    const QString flow = flowSetting.trimmed();
    if (flow.compare(QLatin1String("rtscts"), Qt::CaseInsensitive) == 0)
        return Handshake::RtsCts;
    if (flow.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return Handshake::None;
    return kind == ReceiptKind::Booth ? Handshake::RtsCts : Handshake::None;
}

Handshake serialHandshake(ReceiptKind kind)
{
    return handshakeFor(kind, stationValue(QStringLiteral("flow")));
}

bool PrintListToCom(int com, const QStringList &lines, ReceiptKind kind)
{
    const QString device = comDevicePath(com);
    if (device.isEmpty())
        return serialFailure(QStringLiteral("無效的連接埠號碼 COM%1 ").arg(com), int(QSerialPort::DeviceNotFoundError));
    QSerialPort port;
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return serialFailure(port.errorString() + QLatin1Char(' '), int(port.error()));
    const bool rtscts = serialHandshake(kind) == Handshake::RtsCts;
    if (!port.setBaudRate(QSerialPort::Baud19200) || !port.setParity(QSerialPort::NoParity) ||
        !port.setDataBits(QSerialPort::Data8) || !port.setStopBits(QSerialPort::OneStop) ||
        !port.setFlowControl(rtscts ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl))
        return serialFailure(port.errorString() + QLatin1Char(' '), int(port.error()));
    const bool utf8 = stationValue(QStringLiteral("encoding")).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0;
    const QByteArray bytes = receiptBytes(lines, utf8);
    if (port.write(bytes) != bytes.size())
        return serialFailure(port.errorString() + QLatin1Char(' '), int(port.error()));
    // A printer holding the line (out of paper, cover open) gives no progress.
    while (port.bytesToWrite() > 0)
        if (!port.waitForBytesWritten(10000))
            return serialFailure(QStringLiteral("印表機沒有回應 ") + port.errorString() + QLatin1Char(' '),
                                 int(port.error()));
    port.close();
    return true;
}

bool printReceipt(const QStringList &lines, const ReceiptStation &station, ReceiptKind kind)
{
    bool ok = true;
    if (station.PrintYN == 0) {
        // With no printer the notice comes once, not once per copy.
        const SystemPrinter &printer = systemPrinter();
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

bool systemPrinterAvailable()
{
    const SystemPrinter &printer = systemPrinter();
    return printer.print && printer.available && printer.available();
}

}  // namespace PrinterMod
