#include "ui/SystemPrinter.h"

#include "core/Msg.h"
#include "io/ReceiptPrinter.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrinterMod {

namespace {
QString &pdfDir()
{
    static QString dir;
    return dir;
}
}  // namespace

namespace {
bool printPages(QPrinter &printer, const QStringList &lines)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    QFont font = p.font();
    font.setPointSize(10);
    p.setFont(font);
    const QFontMetrics fm(font, &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int y = 0;
    for (const QString &line : lines) {
        if (y + fm.height() > page.height() && y > 0) {
            printer.newPage();
            y = 0;
        }
        p.drawText(0, y + fm.ascent(), line);
        y += fm.lineSpacing();
    }
    return p.end();
}
}  // namespace

bool PrintListToPrinter(int index, const QStringList &lines)
{
    if (!pdfDir().isEmpty()) {
        static int job = 0;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(pdfDir()).filePath(QStringLiteral("receipt-%1.pdf").arg(++job)));
        return printPages(printer, lines);
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (index < 0 || index >= printers.size()) {
        Msg::show(QStringLiteral("列印收據失敗!! 原因：印表機無法偵測."));
        return false;
    }
    QPrinter printer(printers.at(index), QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("收據"));
    return printPages(printer, lines);
}

void setPdfOutput(const QString &dir) { pdfDir() = dir; }

namespace {
const bool installed = [] {
    setSystemPrinter({[] { return !pdfDir().isEmpty() || !QPrinterInfo::availablePrinters().isEmpty(); },
                      PrintListToPrinter});
    return true;
}();
}  // namespace

}  // namespace PrinterMod
