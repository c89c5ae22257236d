// Receipt printing: the byte stream of the serial receipt printer through a
// pseudo-terminal pair, the system-printer path into PDF, and the one receipt
// routine with its copies.
#include "TestShop.h"

#include "io/Cini.h"
#include "core/Msg.h"
#include "io/ReceiptPrinter.h"
#include "ui/SystemPrinter.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Sends receipts through PrinterMod and compares what comes out: exact bytes, PDF files on disk,
// or the messages kept in Msg::history(). One socat process, started before the first test, holds
// two linked pseudo-terminals, so bytes the program writes at one end can be read back at the
// other. Before each test, or each row of a data table, init() makes a new TestShop and empties
// the message history. Settings written to the station file through setStation() then steer the
// choice of device, handshake and PDF folder. The two enums are declared as metatypes so that a
// data table can hold them.
Q_DECLARE_METATYPE(PrinterMod::ReceiptKind)
Q_DECLARE_METATYPE(PrinterMod::Handshake)

class TestReceipts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Declared before socat and therefore destroyed after it, so the directory with the device
    // links outlives the process object.
    QTemporaryDir ptyDir;
    QProcess socat;
    // Stays empty when socat is not found, which the serial test takes as its sign to skip.
    QString printerEnd;  // the program writes here
    QString readerEnd;   // the test reads the printer's bytes here

    const QStringList lines{QStringLiteral("測試書店"), QStringLiteral("流水：00001"),
                            QStringLiteral("Total 120")};

    // Writes one key of the printer section into the station file of the current shop folder, so
    // it can run only after init() has made the shop.
    void setStation(const QString &key, const QString &value)
    {
        Cini ini;
        ini.FileName = ShopFolder::file(PrinterMod::kStationFile);
        ini.ApplicationKey = QStringLiteral("printer");
        QVERIFY(ini.SetValue(key, value));
    }

    // Collects until the expected count is reached or 5 seconds pass with nothing new; the wait
    // starts afresh after each arrival. What came is returned uncut, so both missing and surplus
    // bytes show up in the caller's comparison.
    QByteArray readPrinter(QSerialPort &port, qsizetype expected)
    {
        QByteArray got = port.readAll();
        while (got.size() < expected && port.waitForReadyRead(5000))
            got += port.readAll();
        return got;
    }

private slots:
    void initTestCase()
    {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (exe.isEmpty())
            return;  // the serial tests skip themselves
        printerEnd = ptyDir.filePath(QStringLiteral("printer"));
        readerEnd = ptyDir.filePath(QStringLiteral("reader"));
        // raw and echo=0 keep the terminals from translating line ends or sending bytes back;
        // without them a lone LF could arrive as CR LF. link= gives each terminal a path known
        // beforehand.
        socat.start(exe, {QStringLiteral("-d"), QStringLiteral("-d"),
                          QStringLiteral("pty,raw,echo=0,link=") + printerEnd,
                          QStringLiteral("pty,raw,echo=0,link=") + readerEnd});
        QVERIFY(socat.waitForStarted());
        // A started process has not yet made its links, so their appearance is polled for.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(printerEnd) && QFile::exists(readerEnd), 10000);
    }
    void cleanupTestCase()
    {
        if (socat.state() != QProcess::NotRunning) {
            socat.terminate();
            socat.waitForFinished(5000);
        }
    }
    void init()
    {
        shop = std::make_unique<TestShop>();
        Msg::history().clear();
    }
    void cleanup()
    {
        // The PDF folder is held by PrinterMod and not by the shop, so a new shop alone would not
        // undo what one test has set.
        PrinterMod::setPdfOutput(QString());
        shop.reset();
    }

    void byteStreamOfOneCopy()
    {
        // Lead-in of 4 bytes, then the lines in Big5 with a single LF after each (9, 12 and 10
        // bytes), then a tail of 10 bytes: 45 in all for the three sample lines.
        QByteArray expected("\x1b\x07\x1b@");
        expected += QByteArray::fromHex("b4fab8d5aed1a9b1") + '\n';  // 測試書店 in Big5
        expected += QByteArray::fromHex("ac79a4f4a1473030303031") + '\n';
        expected += "Total 120\n";
        expected += " \n \n \n \n\x1bi";
        QCOMPARE(PrinterMod::receiptBytes(lines), expected);
        // No lines still give the lead-in and the tail.
        QCOMPARE(PrinterMod::receiptBytes({}), QByteArray("\x1b\x07\x1b@ \n \n \n \n\x1bi"));
    }

    void comPortsMapToDevicesOfTheStation()
    {
        // Without a station entry, COM n is the serial device n - 1; an entry named after the port
        // replaces that rule, and port 0 has no device at all.
        QCOMPARE(PrinterMod::comDevicePath(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(PrinterMod::comDevicePath(4), QStringLiteral("/dev/ttyS3"));
        setStation(QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(PrinterMod::comDevicePath(2), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(PrinterMod::comDevicePath(0), QString());
    }

    // Rental receipts need no handshake line; booth receipts keep RTS/CTS;
    // station.ini's flow= decides for both when the shop set it.
    void handshakeOfEachReceipt_data()
    {
        QTest::addColumn<PrinterMod::ReceiptKind>("kind");
        QTest::addColumn<QString>("flow");  // "-": no flow= line
        QTest::addColumn<PrinterMod::Handshake>("handshake");
        using K = PrinterMod::ReceiptKind;
        using H = PrinterMod::Handshake;
        QTest::newRow("rental, unset") << K::Rental << "-" << H::None;
        QTest::newRow("booth, unset") << K::Booth << "-" << H::RtsCts;
        QTest::newRow("rental, rtscts") << K::Rental << "rtscts" << H::RtsCts;
        QTest::newRow("booth, none") << K::Booth << "none" << H::None;
        // Case and surrounding blanks do not matter in the flow value. An empty or unknown word
        // counts as unset, so the two receipt kinds fall back to their different defaults.
        QTest::newRow("rental, RTSCTS with blanks") << K::Rental << " RTSCTS " << H::RtsCts;
        QTest::newRow("booth, NONE") << K::Booth << "NONE" << H::None;
        QTest::newRow("rental, empty") << K::Rental << "" << H::None;
        QTest::newRow("booth, empty") << K::Booth << "" << H::RtsCts;
        QTest::newRow("rental, unknown word") << K::Rental << "xonxoff" << H::None;
        QTest::newRow("booth, unknown word") << K::Booth << "xonxoff" << H::RtsCts;
    }
    void handshakeOfEachReceipt()
    {
        QFETCH(PrinterMod::ReceiptKind, kind);
        QFETCH(QString, flow);
        QFETCH(PrinterMod::Handshake, handshake);
        // The key is left unwritten for "-", which differs from writing an empty value. No value
        // leaks from an earlier row, since init() runs again for each one.
        if (flow != QLatin1String("-"))
            setStation(QStringLiteral("flow"), flow);
        QCOMPARE(PrinterMod::serialHandshake(kind), handshake);
    }

    void serialPrinterGetsTheStreamOncePerCopy()
    {
        if (printerEnd.isEmpty())
            QSKIP("socat is not installed");
        setStation(QStringLiteral("COM3"), printerEnd);
        QSerialPort reader;
        reader.setPortName(readerEnd);
        QVERIFY2(reader.open(QIODevice::ReadOnly), qPrintable(reader.errorString()));
        // Drops anything already waiting, so that the first comparison starts at the first byte of
        // the receipt.
        reader.clear();

        QVERIFY(PrinterMod::PrintListToCom(3, lines));
        const QByteArray one = PrinterMod::receiptBytes(lines);
        QCOMPARE(readPrinter(reader, one.size()), one);

        ReceiptStation station;
        station.PrintYN = 1;
        station.PrintCom = 3;
        station.PRINTCT = 2;
        QVERIFY(PrinterMod::printReceipt(lines, station));
        // PRINTCT 2 gives 2 x 45 = 90 bytes, the whole stream twice with nothing between the
        // copies.
        QCOMPARE(readPrinter(reader, 2 * one.size()), one + one);
        QVERIFY(Msg::history().isEmpty());
    }

    void serialFailureIsShownOnce()
    {
        ReceiptStation station;
        station.PrintYN = 1;
        station.PrintCom = 0;
        station.PRINTCT = 3;
        QVERIFY(!PrinterMod::printReceipt(lines, station));
        // Three copies are asked for, yet one message appears: the failure is not told again per
        // copy.
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().first().text.startsWith(QStringLiteral("列印收據失敗!! 收據印表機的連接埠號碼 COM0 不正確")));

        Msg::history().clear();
        // The number 7 is valid here but its device does not exist, which gives another text than
        // the bad number 0 above.
        setStation(QStringLiteral("COM7"), shop->folder() + QStringLiteral("/no-such-port"));
        QVERIFY(!PrinterMod::PrintListToCom(7, lines));
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().first().text.startsWith(QStringLiteral("列印收據失敗!! 收據印表機的連接埠 ")));
    }

    void systemPrinterPrintsEachCopyAsAJob()
    {
        QTemporaryDir out;
        // With an output folder set, the system-printer path writes PDF files there, so the test
        // needs no printer.
        PrinterMod::setPdfOutput(out.path());
        ReceiptStation station;
        station.PrintYN = 0;
        station.PRINTCT = 2;
        QVERIFY(PrinterMod::printReceipt(lines, station));
        const QStringList pdfs = QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pdfs.size(), 2);
        for (const QString &name : pdfs) {
            QFile f(QDir(out.path()).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(5) == "%PDF-");
            QVERIFY(f.size() > 500);
        }
        QVERIFY(Msg::history().isEmpty());
    }

    void noSystemPrinterIsToldOnce()
    {
        // With a real printer present the receipt would go to paper and the call would not fail.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        ReceiptStation station;
        station.PrintYN = 0;
        station.PRINTCT = 3;
        QVERIFY(!PrinterMod::printReceipt(lines, station));
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("列印收據失敗!! 原因：印表機無法偵測."));
    }

    void stationWithoutPrinterKeepsReceiptsAsPdf()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        // A relative folder name is resolved inside the shop folder.
        setStation(QStringLiteral("pdf"), QStringLiteral("receipts"));
        QCOMPARE(PrinterMod::pdfFolder(), QDir(shop->folder()).filePath(QStringLiteral("receipts")));
        ReceiptStation station;
        station.PrintYN = 0;
        station.PRINTCT = 2;
        QVERIFY(PrinterMod::printReceipt(lines, station));
        const QDir folder(PrinterMod::pdfFolder());
        const QStringList pdfs = folder.entryList({QStringLiteral("receipt-*.pdf")}, QDir::Files);
        QCOMPARE(pdfs.size(), 2);  // each copy its own file
        QFile f(folder.filePath(pdfs.first()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(Msg::history().isEmpty());
    }

    void otherPrinterKindPrintsNothing()
    {
        // PrintYN 0 is the system printer and 1 the serial one; another value prints nothing,
        // counts as success and tells the operator nothing.
        ReceiptStation station;
        station.PrintYN = 2;
        QVERIFY(PrinterMod::printReceipt(lines, station));
        QVERIFY(Msg::history().isEmpty());
    }
};

QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
