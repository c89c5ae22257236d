// 店內基本設定 through its controls: the row in the boxes, the save button
// with its messages, the member-code key filter, the colour bars and the
// background pictures, the test receipt on the serial printer (through a
// pseudo-terminal pair) and the system printer (into PDF), Esc, and every
// control inside the window on a 1024 x 768 screen.
#include "TestShop.h"
#include "WindowTesting.h"
#include "WindowRights.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "io/Cini.h"
#include "io/ReceiptPrinter.h"
#include "io/ShopFolder.h"
#include "settings/Frm_mybk.h"
#include "settings/MailPassword.h"
#include "settings/ShopSettings.h"
#include "ui/SystemPrinter.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A single screen at 96 dpi, handed to the main macro at the end of the file.
// noControlIsCutOn1024x768() takes its window size from the same numbers.
const char kScreen[] = R"({"screens": [
    {"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})";

// The boxes are filled when the window loads, so a test writes the row, the station file or the
// picture folder before its first call.
Frm_mybk *editor() { return WindowRegistry::window<Frm_mybk>(QStringLiteral("Frm_mybk")); }

// There is no WHERE, as 店內參數設定 is treated as a table of one row. The assignments go into the SQL
// as text and only the values are bound. A failing QVERIFY leaves just this helper: the failure is
// recorded, but the calling test runs on.
void set(const QString &assignments, const QVariantList &values = {})
{
    QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內參數設定 SET ") + assignments, values));
}

// The name is put into the SQL text because a column name can't be bound as a parameter.
QVariant column(const QString &name)
{
    return shopDb().scalar(QStringLiteral("SELECT %1 FROM 店內參數設定").arg(name));
}

QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

QStringList receiptLines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Writes one key to the station file in the shop folder. The serial tests map COM5 to the
// pseudo-terminal's path this way, so port number 5 in the window leads to the test's own reader.
void setStation(const QString &key, const QString &value)
{
    Cini ini;
    ini.FileName = ShopFolder::file(PrinterMod::kStationFile);
    ini.ApplicationKey = QStringLiteral("printer");
    QVERIFY(ini.SetValue(key, value));
}

}  // namespace

// The pseudo-terminal pair is started once for the whole class, while the shop is new for each
// test. Bytes can therefore outlast a test, which is why the serial tests clear the reader before
// they print.
class TestShopParametersWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Holds the two terminal links. It is declared before the process, so it is destroyed after
    // it, and the folder outlives the program that made the links.
    QTemporaryDir ptyDir;
    QProcess socat;
    QString printerEnd, readerEnd;

    // Collects bytes until the expected number is there or five seconds pass with nothing new. It
    // returns what came, so a short or overlong output shows up in the caller's comparison.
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
        // Both end names stay empty in this case, and an empty printerEnd is what the serial tests
        // look at before they skip.
        if (exe.isEmpty())
            return;  // the serial tests skip themselves
        printerEnd = ptyDir.filePath(QStringLiteral("printer"));
        readerEnd = ptyDir.filePath(QStringLiteral("reader"));
        // Raw mode without echo keeps the terminal from changing or repeating bytes, so the
        // receipt's control codes arrive as they were sent. The links give the two ends known
        // names, as the system picks the real device names itself.
        socat.start(exe, {QStringLiteral("-d"), QStringLiteral("-d"),
                          QStringLiteral("pty,raw,echo=0,link=") + printerEnd,
                          QStringLiteral("pty,raw,echo=0,link=") + readerEnd});
        QVERIFY(socat.waitForStarted());
        // A started process has not necessarily made its terminals yet, so this waits for both
        // links to appear.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(printerEnd) && QFile::exists(readerEnd), 10000);
    }
    void cleanupTestCase()
    {
        // The process never ran if socat is missing. Otherwise it is asked to end and given up to
        // five seconds, so that it is gone before its QProcess object is destroyed.
        if (socat.state() != QProcess::NotRunning) {
            socat.terminate();
            socat.waitForFinished(5000);
        }
    }
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // This makes the test station 01, the one whose printer boxes
        // aFreshShopSetsNameAndPrinter() fills in.
        ServerSettings.CASHID = QStringLiteral("01");
        StaffSession.StaffName = QStringLiteral("小明");
        grantWindowRights();
        Clock::set(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
        // The order matters to the tests: these become items 0, 1 and 2 of List1.
        for (const char *c : {"小說類", "漫畫類", "雜誌類"})
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {QString::fromUtf8(c)}));
        set(QStringLiteral("viplkbk = 0"));  // as the start of day leaves a new shop's row
        // Loaded only after the row is complete, since ShopSettings keeps what it read. The
        // history is cleared last, so that tests count only their own messages.
        QVERIFY(loadShopSettings(ShopSettingsLoad::Login));
        Msg::history().clear();
    }
    void cleanup()
    {
        // The window goes before the shop it reads from. The empty PDF path ends the redirection,
        // which would otherwise let testReceiptWithoutAnyPrinter() print into a folder that is
        // already gone.
        WindowRegistry::unload(QStringLiteral("Frm_mybk"));
        PrinterMod::setPdfOutput(QString());
        shop.reset();
    }

    void opensWithTheRowInItsBoxes()
    {
        set(QStringLiteral("SALES = 2, hourMod = NULL, SysR = 300, SysG = 128, volbk = ?, 書碼代碼 = 'A', "
                           "MAILPW = 'secret', PRINTYND = NULL, printnumD = NULL, PRINTCOMD = NULL, PRINTOKD = NULL"),
            {QStringLiteral("雜誌類,小說類 ,漫畫類")});
        Frm_mybk *w = editor();
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("店內基本設定"));
        QCOMPARE(w->SSTab1->currentIndex(), 3);
        QCOMPARE(w->SSTab1->tabText(3), QStringLiteral("列印和參數設定"));
        QVERIFY(!w->Optb[0]->isChecked() && !w->Optb[1]->isChecked());
        QVERIFY(w->Optc[1]->isChecked());
        // 300 is beyond what a colour bar takes. The box shows the row's number as it is, while
        // the bar stays at 0 and is not pushed to its upper end; 128 fits and sets both.
        QCOMPARE(w->TxtRGB[0]->text(), QStringLiteral("300"));
        QCOMPARE(w->HSc[0]->value(), 0);
        QCOMPARE(w->TxtRGB[1]->text(), QStringLiteral("128"));
        QCOMPARE(w->HSc[1]->value(), 128);
        QCOMPARE(w->Cmba->currentIndex(), 0);
        // One entry for each letter: A is index 0 and B is index 1, as the save test shows.
        QCOMPARE(w->Cmba->count(), 26);
        // 小說類 with a trailing space picks nothing.
        QCOMPARE(w->List1->selectedItems().size(), 2);
        // The stored names are split at the commas and compared without trimming, and their order
        // plays no part: 雜誌類 comes first in the text but is item 2 in the list.
        QVERIFY(w->List1->item(1)->isSelected() && w->List1->item(2)->isSelected());
        // The password stays out of sight and out of the box.
        QCOMPARE(w->Txt[12]->text(), QString());
        QCOMPARE(w->Txt[12]->echoMode(), QLineEdit::Password);
        // The columns set to NULL above leave these boxes empty, so a missing value can be told
        // from a stored 0.
        for (int i : {26, 27, 28, 33})
            QCOMPARE(w->Txt[size_t(i)]->text(), QString());
        QCOMPARE(w->Txt[29]->text(), QStringLiteral("1"));
        QCOMPARE(w->Cmbprinta_yn->count(), 2);
        QCOMPARE(w->Cmb_yn->currentText(), QStringLiteral("Y"));
        QCOMPARE(receiptLines(w->ListPrint).first(), QStringLiteral("流水：00001"));
        // The sixth line carries the staff name that init() put into StaffSession.
        QCOMPARE(receiptLines(w->ListPrint).at(5), QStringLiteral("試印：小明"));
    }

    void saveButtonWritesAndTellsToRestart()
    {
        Frm_mybk *w = editor();
        w->Txt[0]->setText(QStringLiteral("晴天書坊"));
        w->Cmba->setCurrentIndex(1);
        // The spaces are there to be trimmed: both the box and the check see "V" after the save.
        w->TxtV[0]->setText(QStringLiteral(" V "));
        w->TxtV[1]->setText(QStringLiteral("7"));
        w->TxtB->setText(QStringLiteral("6"));
        w->List1->item(0)->setSelected(true);
        w->List1->item(2)->setSelected(true);
        w->Txt[12]->setText(QStringLiteral("mail-pass"));
        // Emitting the button's signal also tests that it is connected to the save, which a direct
        // call of the handler would not.
        emit w->CMDBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("〔店內基本設定〕儲存OK\r\n當有異動參數值,請結束並重新啟動{租書軟體}!!"));
        QCOMPARE(w->TxtV[0]->text(), QStringLiteral("V"));
        QCOMPARE(w->Txt[12]->text(), QString());  // not kept in the window after the save
        QCOMPARE(column(QStringLiteral("店名")).toString(), QStringLiteral("晴天書坊"));
        QCOMPARE(column(QStringLiteral("書碼代碼")).toString(), QStringLiteral("B"));
        // The picked items are joined by commas in list order: items 0 and 2 give 小說類,雜誌類.
        QCOMPARE(column(QStringLiteral("volbk")).toString(), QStringLiteral("小說類,雜誌類"));
        // Kept sealed, never in the clear.
        const QString storedPassword = column(QStringLiteral("MAILPW")).toString();
        QVERIFY(storedPassword.startsWith(MailPassword::kPrefix));
        QVERIFY(!storedPassword.contains(QStringLiteral("mail-pass")));
        // open() returns an optional, so comparing it with a filled one fails both on a wrong
        // password and on a text that can't be opened.
        QCOMPARE(MailPassword::open(storedPassword), std::optional<QString>(QStringLiteral("mail-pass")));
        // The save refreshes the settings in memory too, although the message asks for a restart.
        QCOMPARE(ShopSettings.ShopName, QStringLiteral("晴天書坊"));
        QCOMPARE(ShopSettings.BkCodeLen, 6);
        QVERIFY(WindowRegistry::loaded().contains(QStringLiteral("Frm_mybk")));  // the window stays open
    }

    void refusalsKeepTheTrimmedPrefix()
    {
        Frm_mybk *w = editor();
        w->Cmba->setCurrentIndex(2);
        // The spaces are trimmed before the digit check, and the box keeps the trimmed text even
        // though the save is refused.
        w->TxtV[0]->setText(QStringLiteral(" 1 "));
        emit w->CMDBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("會員代碼不可包含 0~9 "));
        QCOMPARE(w->TxtV[0]->text(), QStringLiteral("1"));

        // A letter typed into the code list instead of chosen from it.
        w->TxtV[0]->setText(QStringLiteral("V"));
        // Selecting the text first makes the typed C replace the entry shown instead of being
        // added to it.
        w->Cmba->lineEdit()->selectAll();
        QTest::keyClicks(w->Cmba->lineEdit(), QStringLiteral("C"));
        emit w->CMDBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("書籍代碼選項請勿輸入其它文字或1碼以上"));
        // Two refused saves make two messages: each attempt stops at its first fault.
        QCOMPARE(Msg::history().size(), 2);
    }

    void memberCodeLettersBecomeCapitals()
    {
        Frm_mybk *w = editor();
        // The prefix from the row would use up some of the three places, so the box is emptied
        // first.
        w->TxtV[0]->clear();
        // Keys are sent one by one because the filter works on key presses; setText() would pass
        // it by.
        QTest::keyClicks(w->TxtV[0], QStringLiteral("abcd"));
        QCOMPARE(w->TxtV[0]->text(), QStringLiteral("ABC"));  // three characters at most
        w->TxtV[1]->clear();
        QTest::keyClicks(w->TxtV[1], QStringLiteral("78"));
        QCOMPARE(w->TxtV[1]->text(), QStringLiteral("7"));
    }

    void barsShowTheirNumberAndDragPaintsThePreview()
    {
        Frm_mybk *w = editor();
        // Setting the value in code copies the number into its box but is not a drag, so the
        // preview stays empty.
        w->HSc[0]->setValue(128);
        QCOMPARE(w->TxtRGB[0]->text(), QStringLiteral("128"));
        QVERIFY(w->Picture2->pixmap().isNull());  // a change alone repaints nothing

        w->HSc[5]->setValue(200);
        // Press, move and release stand for a drag with the mouse, and with it the preview is
        // painted.
        w->HSc[0]->setSliderDown(true);
        w->HSc[0]->setSliderPosition(250);
        w->HSc[0]->setSliderDown(false);
        const QImage preview = w->Picture2->pixmap().toImage();
        QVERIFY(!preview.isNull());
        // The preview runs from the colour of the first bars at the top to that of the last ones
        // at the bottom. HSc[0] is the red of the top and HSc[5] the blue of the bottom, so the
        // 200 set earlier without a drag appears here too.
        QCOMPARE(preview.pixelColor(0, 0), QColor(250, 0, 0));
        QCOMPARE(preview.pixelColor(0, preview.height() - 1), QColor(0, 0, 200));
        QCOMPARE(w->TxtRGB[0]->text(), QStringLiteral("250"));
    }

    void backgroundPicturesOfTheBackFolder()
    {
        QVERIFY(QDir(shop->folder()).mkpath(QStringLiteral("back")));
        QImage tile(16, 16, QImage::Format_RGB32);
        tile.fill(Qt::blue);
        QVERIFY(tile.save(ShopFolder::file(QStringLiteral("back/blue.png"))));
        // A file that is no picture, to show what the preview does with one. It must be closed
        // before the window reads it, or the text might still sit in the buffer.
        QFile broken(ShopFolder::file(QStringLiteral("back/notes.txt")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();

        Frm_mybk *w = editor();
        // The list shows every file placed in the folder, readable as a picture or not.
        QCOMPARE(w->File1->count(), 2);
        QCOMPARE(w->Txt[5]->text(), QString());  // the row's null filegif
        w->File1->setCurrentRow(0);
        w->File1_Click();
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("blue.png"));
        QVERIFY(!w->Picture2->pixmap().isNull());
        w->File1->setCurrentRow(1);
        w->File1_Click();
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("notes.txt"));
        // The old picture is taken away and a text stands in its place. No message box comes up,
        // and the file name still goes into the box.
        QVERIFY(w->Picture2->pixmap().isNull());
        QVERIFY(!w->Picture2->text().isEmpty());
        QVERIFY(Msg::history().isEmpty());
    }

    void testReceiptOnTheSerialPrinter()
    {
        if (printerEnd.isEmpty())
            QSKIP("socat is not installed");
        setStation(QStringLiteral("COM5"), printerEnd);
        set(QStringLiteral("PRINTCT = 3"));
        // init() has already loaded the settings with the old PRINTCT, so they are loaded again
        // after the change.
        QVERIFY(loadShopSettings(ShopSettingsLoad::Login));
        QSerialPort reader;
        reader.setPortName(readerEnd);
        QVERIFY2(reader.open(QIODevice::ReadOnly), qPrintable(reader.errorString()));
        // Drops what an earlier test may have left in the terminal.
        reader.clear();

        Frm_mybk *w = editor();
        const int at = w->CmbRS232->findText(QStringLiteral("5"));
        QVERIFY(at >= 0);
        w->CmbRS232->setCurrentIndex(at);
        w->CmbRS232_Click();
        QCOMPARE(w->Txt[7]->text(), QStringLiteral("5"));
        const QStringList lines = receiptLines(w->ListPrint);
        // The serial number on the test receipt is PRINTCT filled up to five digits: 3 gives
        // 00003.
        QCOMPARE(lines.first(), QStringLiteral("流水：00003"));
        emit w->Cmdtest[1]->Click();
        const QByteArray one = PrinterMod::receiptBytes(lines);
        // Asks for twice the length on purpose, so that a second copy would be read and break the
        // comparison. With one copy the read ends after its five seconds of silence.
        QCOMPARE(readPrinter(reader, 2 * one.size()), one);  // one copy whatever PRINTCT holds
        QVERIFY(Msg::history().isEmpty());
    }

    void testReceiptOnTheSystemPrinter()
    {
        QTemporaryDir out;
        // Sends the system printer's output into this folder as PDF, so the test needs no real
        // printer. cleanup() takes the setting back.
        PrinterMod::setPdfOutput(out.path());
        set(QStringLiteral("PRINTCT = 2"));
        QVERIFY(loadShopSettings(ShopSettingsLoad::Login));
        Frm_mybk *w = editor();
        emit w->Cmdtest[0]->Click();
        const QStringList pdfs = QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        // PRINTCT is 2 here, yet one file is made. The check also guards the call of first()
        // below, which needs a list that is not empty.
        QCOMPARE(pdfs.size(), 1);
        QFile f(QDir(out.path()).filePath(pdfs.first()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every PDF file begins with these five characters, so this tells a real document from an
        // empty or foreign file.
        QCOMPARE(f.read(5), QByteArray("%PDF-"));
        QVERIFY(Msg::history().isEmpty());
    }

    void testReceiptWithoutAnyPrinter()
    {
        // The failure can only be seen where the system knows no printer at all.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        Frm_mybk *w = editor();
        QCOMPARE(w->Cmbprint->count(), 0);
        QCOMPARE(w->Txt[6]->text(), QStringLiteral("0"));
        emit w->Cmdtest[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("測試列印失敗!! 原因：印表機無法偵測."));
        QCOMPARE(Msg::history().size(), 1);
    }

    // A new shop names itself and its receipt printer here; the next receipt
    // of this station carries both.
    void aFreshShopSetsNameAndPrinter()
    {
        if (printerEnd.isEmpty())
            QSKIP("socat is not installed");
        setStation(QStringLiteral("COM5"), printerEnd);
        QSerialPort reader;
        reader.setPortName(readerEnd);
        QVERIFY2(reader.open(QIODevice::ReadOnly), qPrintable(reader.errorString()));
        reader.clear();

        Frm_mybk *w = editor();
        w->Txt[0]->setText(QStringLiteral("晴天書坊"));
        w->Cmba->setCurrentIndex(0);
        w->TxtV[0]->setText(QStringLiteral("V"));
        w->TxtV[1]->setText(QStringLiteral("7"));
        w->TxtB->setText(QStringLiteral("7"));
        // The chain starts here: this 1 becomes PRINTA and then PrintYN of station 01, and the 5
        // in the next box becomes PrintCom. Printing then looks up COM5 in the station file and
        // finds the pseudo-terminal.
        w->Txt[14]->setText(QStringLiteral("1"));  // station 01: serial printer
        w->Txt[16]->setText(QStringLiteral("5"));
        w->Txt[29]->setText(QStringLiteral("1"));
        w->Txt[8]->setText(QStringLiteral("1"));
        w->ChkP[0]->setChecked(true);
        emit w->CMDBut[0]->Click();
        QVERIFY(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕儲存OK")));
        QCOMPARE(ShopSettings.PRINTA, 1);

        // Taken from the settings the save has just refreshed, with no new login in between.
        const ReceiptStation station = currentReceiptStation();
        QCOMPARE(station.PrintYN, 1);
        QCOMPARE(station.PrintCom, 5);
        const QStringList receipt{ShopSettings.ShopName, QStringLiteral("Total 120")};
        QVERIFY(PrinterMod::printReceipt(receipt, station));
        const QByteArray bytes = PrinterMod::receiptBytes(receipt);
        QCOMPARE(readPrinter(reader, bytes.size()), bytes);

        // The next opening's test receipt shows the new name.
        WindowRegistry::unload(QStringLiteral("Frm_mybk"));
        // The third line of the receipt holds the shop name. The window was unloaded before this,
        // so the name comes from the saved row and not from the old boxes.
        QCOMPARE(receiptLines(editor()->ListPrint).at(2), QStringLiteral("店名：晴天書坊"));
    }

    void boxesLieOnTheirTabs()
    {
        Frm_mybk *w = editor();
        // Finds the page that holds the box at any depth. A box on no page gives -1, which matches
        // no expected tab.
        auto tabOf = [w](QWidget *box) {
            for (int t = 0; t < w->SSTab1->count(); ++t)
                if (w->SSTab1->widget(t)->isAncestorOf(box))
                    return t;
            return -1;
        };
        for (int i = 0; i < 35; ++i) {
            // Boxes 0 to 4, 11 and 12 belong on tab 0, box 13 on tab 1, box 5 on tab 2 and the
            // others on tab 3: 12 gives 0, 14 gives 3.
            const int expected = (i <= 4 || i == 11 || i == 12) ? 0 : i == 13 ? 1 : i == 5 ? 2 : 3;
            QVERIFY2(tabOf(w->Txt[size_t(i)]) == expected, qPrintable(QStringLiteral("Txt(%1)").arg(i)));
        }
        for (QWidget *box : {static_cast<QWidget *>(w->Txtvol[0]), static_cast<QWidget *>(w->List1),
                             static_cast<QWidget *>(w->Txtdsc)})
            QCOMPARE(tabOf(box), 1);
        QCOMPARE(tabOf(w->TxtRGB[5]), 2);
        QCOMPARE(tabOf(w->Txtsp), 3);
    }

    void escCloses()
    {
        Frm_mybk *w = editor();
        w->show();
        // The key goes to a text box and not to the window, since Esc has to work while a control
        // has the focus. The window may be gone afterwards, so only the registry is asked and w is
        // not used again.
        QTest::keyClick(w->Txt[8], Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::loaded().contains(QStringLiteral("Frm_mybk")));
    }

    // On the free area of a 1024 x 768 screen (its menu strip is 200 high)
    // every control of every tab lies wholly inside the window and its
    // parents, and apart from the others.
    void noControlIsCutOn1024x768()
    {
        Frm_mybk *w = editor();
        // The height comes to 538, what is left of 768 after the strip's 200 and 30 more.
        w->resize(1024, 768 - 200 - 30);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (int tab = 0; tab < w->SSTab1->count(); ++tab) {
            // Controls on the other pages are not visible, so each tab is brought to the front,
            // and its pending layout work is done before anything is measured.
            w->SSTab1->setCurrentIndex(tab);
            QApplication::processEvents();
            QList<QWidget *> shown;
            for (QWidget *c : w->findChildren<QWidget *>()) {
                // Only controls a user sees or works with are measured. Plain containers are left
                // out, as they are meant to lie under their contents.
                if (!c->isVisible() || !(qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) ||
                                         qobject_cast<QAbstractButton *>(c) || qobject_cast<QLabel *>(c) ||
                                         qobject_cast<QListWidget *>(c) || qobject_cast<QScrollBar *>(c) ||
                                         qobject_cast<GlossButton *>(c)))
                    continue;
                if (qobject_cast<QScrollBar *>(c) && !w->HSc.empty() &&
                    std::find(w->HSc.begin(), w->HSc.end(), c) == w->HSc.end())
                    continue;  // a list's own scroll bar
                // Nor does it lie over another control of the tab.
                for (QWidget *o : shown) {
                    // A control and its own parts overlap by nature, such as a combo box and the
                    // line edit inside it.
                    if (o->isAncestorOf(c) || c->isAncestorOf(o))
                        continue;
                    // Both places are worked out in the window's coordinates, since the two
                    // controls may have different parents. Rectangles that only touch don't
                    // intersect: one covering x 0 to 99 and one starting at 100 pass.
                    const QRect a(c->mapTo(w, QPoint(0, 0)), c->size()), b(o->mapTo(w, QPoint(0, 0)), o->size());
                    QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("tab %1: %2 \"%3\" over %4 \"%5\" %6")
                                                              .arg(tab)
                                                              .arg(QString::fromLatin1(c->metaObject()->className()))
                                                              .arg(c->property("text").toString())
                                                              .arg(QString::fromLatin1(o->metaObject()->className()))
                                                              .arg(o->property("text").toString())
                                                              .arg(QStringLiteral("%1,%2").arg(a.x()).arg(a.y()))));
                }
                shown << c;
                // Checks every parent up to the window, because a control can lie inside the
                // window and still be cut off by a nearer frame.
                for (QWidget *p = c->parentWidget(); p; p = p->parentWidget()) {
                    const QRect inP(c->mapTo(p, QPoint(0, 0)), c->size());
                    QVERIFY2(p->rect().contains(inP),
                             qPrintable(QStringLiteral("tab %1: %2 \"%3\" cut by %4")
                                            .arg(tab)
                                            .arg(QString::fromLatin1(c->metaObject()->className()))
                                            .arg(c->property("text").toString())
                                            .arg(QString::fromLatin1(p->metaObject()->className()))));
                    if (p == w)
                        break;
                }
            }
        }
    }
};

TAMREL_WINDOW_TEST_MAIN(TestShopParametersWindow, kScreen)

#include "tstdb_frm_mybk.moc"
