/*
 * Sends a receipt's lines to one of three places, tried in order: the folder set by setPdfOutput,
 * a system printer, or, when no printer is found, PDF files in pdfFolder(). Each route ends in
 * printPages, whose result goes back to the caller. A static initialiser registers the routine
 * with setSystemPrinter at load.
 */
#include "ui/SystemPrinter.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "io/ReceiptPrinter.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrinterMod {

namespace {
QString &pdfDir()
{
    // Built on first use, so it is ready even if called while other static objects are still being
    // initialised.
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
    // Measured against the printer, because screen metrics would give the wrong line heights at
    // its resolution.
    const QFontMetrics fm(font, &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int y = 0;
    for (const QString &line : lines) {
        // With a page height of 100, font height 30 and spacing 32, lines start at 0, 32 and 64;
        // 96 + 30 passes 100, so the fourth opens a new page. The y > 0 test stops a line taller
        // than the page from leaving a blank one.
        if (y + fm.height() > page.height() && y > 0) {
            printer.newPage();
            y = 0;
        }
        p.drawText(0, y + fm.ascent(), line);
        y += fm.lineSpacing();
    }
    return p.end();
}

bool printToPdf(const QString &path, const QStringList &lines)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return printPages(printer, lines);
}
}  // namespace

bool PrintListToPrinter(int index, const QStringList &lines)
{
    if (!pdfDir().isEmpty()) {
        // Counts on for the life of the process, even when the folder changes.
        static int job = 0;
        return printToPdf(QDir(pdfDir()).filePath(QStringLiteral("receipt-%1.pdf").arg(++job)), lines);
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) {
        // A station without a printer that names a receipt folder keeps its receipts there.
        const QString folder = pdfFolder();
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QString path = QDir(folder).filePath(QStringLiteral("receipt-%1.pdf").arg(stamp));
            // The stamp is only exact to the second, so a second receipt within it gets "-2", the
            // next "-3".
            for (int n = 2; QFile::exists(path); ++n)
                path = QDir(folder).filePath(QStringLiteral("receipt-%1-%2.pdf").arg(stamp).arg(n));
            return printToPdf(path, lines);
        }
        Msg::show(QStringLiteral("列印收據失敗!! 原因：印表機無法偵測."));
        return false;
    }
    // A place that names no printer (one removed since) leaves the default printer in use.
    QPrinter printer(index >= 0 && index < printers.size() ? printers.at(index) : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("收據"));
    return printPages(printer, lines);
}

void setPdfOutput(const QString &dir) { pdfDir() = dir; }

namespace {
const bool installed = [] {
    // The availability test mirrors the three destinations in PrintListToPrinter; change both
    // together.
    setSystemPrinter({[] {
                           return !pdfDir().isEmpty() || !QPrinterInfo::availablePrinters().isEmpty()
                                  || !pdfFolder().isEmpty();
                       },
                      PrintListToPrinter});
    return true;
}();
}  // namespace

}  // namespace PrinterMod
