// The sales window and the goods catalogue driven through their buttons and
// keys on both backends: a new shop sets up a drink and a snack, sells a
// tagged drink and a book to a points member in points with a receipt (PDF
// without a printer, bytes through a pty to a serial printer), the card
// question, the member from F12 and from the day member desk; the catalogue's
// modes staying after a save and its refusals.
#include "ShopRows.h"
#include "MainWindowStandIn.h"
#include "TestShop.h"
#include "WindowRights.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/Cini.h"
#include "io/ReceiptPrinter.h"
#include "io/ShopFolder.h"
#include "sales/Frm_shop_co.h"
#include "sales/Frm_shop_set.h"
#include "sales/SalesReceipt.h"
#include "db/RowIdTable.h"
#include "db/StationLink.h"
#include "ui/SystemPrinter.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// The member that init() seeds, with 300 of spend and 200 points; the sale in points is checked
// against those two figures.
const QString kCard = QStringLiteral("P001");

// Turns a list into one string per top-level row, its first `columns` cells joined with '|', so a
// whole list is compared at once: "1|奶茶|45|20". An empty list gives an empty QStringList, and
// cells past `columns` are not checked.
QStringList listed(const QTreeWidget *list, int columns)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The texts of the messages shown since init() cleared the history, oldest first. Tests compare
// the whole list, so an unexpected extra message fails them too.
QStringList messages()
{
    QStringList out;
    for (const Msg::Shown &m : Msg::history())
        out << m.text;
    return out;
}
}  // namespace

class TestFrmShop : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Shared by all slots for the life of the test object; init() empties it, so pdfCount() counts
    // the current test's receipts only.
    QTemporaryDir pdfDir;
    // The reply given to each message. The script set in init() reads it when a message comes up,
    // so a test changes the operator's answer by assigning here before the click.
    int answer = Msg::AnsOk;

    int pdfCount() { return int(QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size()); }

    Frm_shop_set *catalogue() { return WindowRegistry::window<Frm_shop_set>(QStringLiteral("Frm_shop_set")); }
    Frm_shop_co *till() { return WindowRegistry::window<Frm_shop_co>(QStringLiteral("Frm_shop_co")); }

    // Sets up the catalogue through its window: two categories, a drink and a snack.
    void setUpCatalogue()
    {
        Frm_shop_set *w = catalogue();
        w->CMDBut_Click(0);  // 新增
        // The first click above entered the adding mode once; each pass only fills the box and
        // saves, because a save empties the box and keeps the mode.
        for (const char *name : {"飲料", "零食"}) {
            w->Txt[0]->setText(QString::fromUtf8(name));
            w->CMDBut_Click(4);  // 儲存: the mode stays for the next one
        }
        // Leaves the adding mode. The category list is disabled until then, and the items below
        // need a category picked from it.
        w->CMDBut_Click(5);
        const struct {
            int row;
            const char *name, *price, *stock;
        } items[] = {{1, "奶茶", "45", "20"}, {2, "餅乾", "20", "8"}};
        for (const auto &it : items) {
            // Rows count from 1. The category is picked before the item add starts, since the list
            // ignores clicks during an add; for the same reason each pass ends with
            // CMDButa_Click(4).
            w->LView1_ItemClick(it.row);
            w->CMDButa_Click(0);
            w->Txt[2]->setText(QString::fromUtf8(it.name));
            w->Txt[3]->setText(QString::fromUtf8(it.price));
            w->Txt[4]->setText(QString::fromUtf8(it.stock));
            w->CMDButa_Click(3);
            w->CMDButa_Click(4);
        }
        WindowRegistry::unload(QStringLiteral("Frm_shop_set"));
    }

private slots:
    void initTestCase()
    {
        // Replaces the menu window with a bare widget, so that a request for Frm_menu builds
        // nothing more. Done once, ahead of all the slots.
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        resetRecords();
        MainWindowStandIn::open();
        StaffSession.StaffName = QStringLiteral("店員甲");
        grantWindowRights();
        ShopSettings.ShopName = QStringLiteral("漫畫小站");
        ShopSettings.ShopTel = QStringLiteral("02-1234");
        ShopSettings.ShopAddr = QStringLiteral("台北市");
        // With PrintYN 0 the receipt goes to PDF files in pdfDir, and PRINTCT 2 makes each print
        // two of them. The serial test turns both settings round.
        ShopSettings.PrintYN = 0;
        ShopSettings.PRINTCT = 2;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
        for (const QString &f : QDir(pdfDir.path()).entryList(QDir::Files))
            QFile::remove(QDir(pdfDir.path()).filePath(f));
        PrinterMod::setPdfOutput(pdfDir.path());
        answer = Msg::AnsOk;
        Msg::setScript([this](const Msg::Shown &) { return answer; });
        Msg::history().clear();
        // The spend starts at 300 and the points at 200, so a points sale of 84 must leave 384 and
        // 116.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES (?, '王小明', '點數', ?)"),
             {kCard, Money::whole(300).toColumn()});
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kCard, Money::whole(200).toColumn()});
        // The book costs 40 and its purchase price is 60 % of that, 24. Two copies are in stock,
        // so selling one leaves 1.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 類別, 書名, 集數, 定價, 庫存, 進價折數, 進價金額) "
                            "VALUES ('9789570002', '小說', '三體', ?, ?, 2, 60, 24)"),
             {Money::whole(1).toColumn(), Money::whole(40).toColumn()});
    }
    void cleanup()
    {
        // The windows work on the shop's database, so they are unloaded before the shop is
        // destroyed.
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        WindowRegistry::unload(QStringLiteral("Frm_shop_co"));
        WindowRegistry::unload(QStringLiteral("Frm_shop_set"));
        shop.reset();
    }

    void catalogueModesStayAfterASave()
    {
        Frm_shop_set *w = catalogue();
        QCOMPARE(w->windowTitle(), QStringLiteral("商品項目設定"));
        w->CMDBut_Click(0);
        w->Txt[0]->setText(QStringLiteral("飲料"));
        w->CMDBut_Click(4);
        QVERIFY(w->CMDBut[4]->isVisibleTo(w));  // still adding
        QVERIFY(w->CMDBut[3]->isVisibleTo(w));  // and the way out stays
        QVERIFY(!w->LView1->isEnabled());
        QCOMPARE(w->Txt[0]->text(), QString());
        // The box is empty after the first save, so this one is refused with a message and the
        // list below still holds a single row.
        w->CMDBut_Click(4);  // a second save from the emptied box
        QCOMPARE(messages(), QStringList{QStringLiteral("商品類別名稱不可空白")});
        QCOMPARE(listed(w->LView1, 2), QStringList{QStringLiteral("1|飲料")});
        w->CMDBut_Click(5);
        QVERIFY(w->LView1->isEnabled());
        // Item add with no category picked, then with a price that is no number.
        w->CMDButa_Click(0);
        w->Txt[2]->setText(QStringLiteral("紅茶"));
        w->CMDButa_Click(3);
        // Refusing the save left the item panel adding, so this click must not fill in a category.
        // Only after CMDButa_Click(4) does the same click take effect.
        w->LView1_ItemClick(1);  // the list is locked while adding
        QCOMPARE(w->Txt[1]->text(), QString());
        w->CMDButa_Click(4);
        w->LView1_ItemClick(1);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("飲料"));
        w->CMDButa_Click(0);
        w->Txt[2]->setText(QStringLiteral("紅茶"));
        w->Txt[3]->setText(QStringLiteral("三十"));
        w->CMDButa_Click(3);
        // The refusal kept the mode and the typed name: only price and stock are entered again,
        // and the row is saved as 紅茶.
        w->Txt[3]->setText(QStringLiteral("30"));
        w->Txt[4]->setText(QStringLiteral("10"));
        w->CMDButa_Click(3);
        QCOMPARE(messages().mid(1), (QStringList{QStringLiteral("請先設定商品類別."), QStringLiteral("單價必須是整數!!")}));
        QCOMPARE(listed(w->LView, 4), QStringList{QStringLiteral("1|紅茶|30|10")});
        w->CMDButa_Click(4);
        // Modify the picked item; another station deleted it meanwhile.
        w->LView_ItemClick(1);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("紅茶"));
        w->CMDButa_Click(1);
        // Deletes the row behind the window's back while it is open for changing. The save must
        // report it gone and must not insert it anew, hence the count of 0.
        exec(QStringLiteral("DELETE FROM 商品項目"));
        w->Txt[3]->setText(QStringLiteral("32"));
        w->CMDButa_Click(3);
        QCOMPARE(lastMessage(), RuleTables::goneMessage());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品項目")), qint64(0));
        w->CMDButa_Click(4);
        // The vanished item is no longer picked once the mode is left, so a delete asks for a
        // selection first.
        w->CMDButa_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
    }

    void windowsOpenFromTheirButtons()
    {
        QVERIFY(WindowRegistry::has(QStringLiteral("Frm_shop_set")));
        QVERIFY(WindowRegistry::has(QStringLiteral("Frm_shop_co")));
        // The member desk hands its card over through this interface. The call to till() also
        // opens the window, which the front() check after it relies on.
        QVERIFY(dynamic_cast<DeskMemberTarget *>(till()));
        QCOMPARE(MainWindowLink::front(), 4);
        WindowRegistry::unload(QStringLiteral("Frm_shop_co"));
        QCOMPARE(MainWindowLink::front(), 0);
    }

    // A new shop sells a tagged drink and a catalogue book to a points member in points.
    void newShopSellsInPoints()
    {
        setUpCatalogue();
        Frm_shop_co *w = till();
        QCOMPARE(w->TxtSitem[0]->text(), QStringLiteral("類別：2項"));
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("飲料"));
        QCOMPARE(listed(w->LView, 4), QStringList{QStringLiteral("1|奶茶|45|20")});
        // Opta[1] is payment in points. It stays disabled until a member who has points is
        // attached.
        QVERIFY(w->Opta[0]->isChecked());
        QVERIFY(!w->Opta[1]->isEnabled());

        w->LView_ItemClick(w->LView->topLevelItem(0));
        // Selects the old percentage so that the typed 50 replaces it instead of being added to
        // its digits.
        w->Txt[6]->selectAll();
        QTest::keyClicks(w->Txt[6], QStringLiteral("50"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("22"));  // 22.5 to the even 22
        w->Cmdnum_Click(0);
        // The button raises the quantity to 2. The unit price is rounded before it is multiplied:
        // 22 x 2 = 44, and the discount is 45 x 2 - 44 = 46.
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("44"));
        QCOMPARE(w->Txt[8]->text(), QStringLiteral("46"));
        w->CMDBut_Click(1);
        // The tag buttons act on the selected lines, so the drink is selected before 半糖 and 去冰 are
        // put on it.
        w->LView1->topLevelItem(0)->setSelected(true);
        w->Cmdadd_Click(0);
        w->Cmdadd_Click(3);
        QTest::keyClicks(w->TxtBk[0], QStringLiteral("9789570002"));
        QTest::keyClick(w->TxtBk[0], Qt::Key_Return);
        QCOMPARE(w->TxtBk[2]->text(), QStringLiteral("三體"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("小說"));
        w->CMDBut_Click(1);
        // The drink's 50 % does not carry over to the book, which goes in at its full 40; the
        // total is 44 + 40 = 84.
        QCOMPARE(listed(w->LView1, 6), (QStringList{QStringLiteral("1|飲料|奶茶|半糖|去冰|22|2|44"),
                                                    QStringLiteral("2|小說|三體|40|1|40")}));
        QCOMPARE(w->Txta[1]->text(), QStringLiteral("84"));

        w->Cmbb->setCurrentIndex(1);
        // Typed in small letters on purpose: the box turns the card number into capitals before
        // the look-up.
        QTest::keyClicks(w->Txtfind, QStringLiteral("p001"));
        QCOMPARE(w->Txtfind->text(), kCard);
        QTest::keyClick(w->Txtfind, Qt::Key_Return);
        QCOMPARE(w->Txta[0]->text(), kCard);
        QCOMPARE(w->Txta[2]->text(), QStringLiteral("點數"));
        QCOMPARE(w->Txta[3]->text(), QStringLiteral("200"));
        QVERIFY(w->Opta[1]->isEnabled());
        QVERIFY(w->Txtfind->text().isEmpty());
        w->Opta[1]->setChecked(true);

        // Printing comes before the checkout, because the checkout empties the list that the
        // receipt is made from.
        w->Cmdprint_Click();
        QCOMPARE(pdfCount(), 2);  // PRINTCT copies
        // The date, four shop lines and the rule fill 0 to 5, so the card is at 6, the two items
        // at 7 and 8, a second rule at 9 and the total at 10.
        QCOMPARE(w->ListPrint.value(6), QStringLiteral("會員卡號：P001"));
        // The name has 20 places: these 8 characters and 12 spaces. Price, quantity and amount
        // follow in 3, 2 and 4 places.
        QCOMPARE(w->ListPrint.value(7), QStringLiteral("01.奶茶|半糖|去冰") + QString(12, QLatin1Char(' '))
                                            + QStringLiteral(" 22 x2 =44  "));
        QCOMPARE(w->ListPrint.value(10), QStringLiteral("合計：84"));

        w->CBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售 WHERE 卡號 = ? AND 現點 = 1"), {kCard}), qint64(2));
        // 20 - 2 = 18: the drink's stock is lowered although its line's name carries tags and no
        // longer equals the item's name.
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 商品項目 WHERE 項目 = '奶茶'")).toLongLong(), qint64(18));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 商品項目 WHERE 項目 = '餅乾'")).toLongLong(), qint64(8));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍")).toLongLong(), qint64(1));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員")), qint64(116));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料")), qint64(384));
        // Reset for the next sale.
        QCOMPARE(w->LView1->topLevelItemCount(), 0);
        QCOMPARE(w->Txta[1]->text(), QStringLiteral("0"));
        QCOMPARE(w->Txta[0]->text(), QString());
        QVERIFY(w->Opta[0]->isChecked());
        QVERIFY(!w->Opta[1]->isEnabled());
        // Printing the emptied list gives a message and no file, so the count stays at the two
        // copies from before.
        w->Cmdprint_Click();
        QCOMPARE(lastMessage(), SalesReceipt::kEmptyList);
        QCOMPARE(pdfCount(), 2);
    }

    // Every read and write of the catalogue and of the till runs on the
    // station link's worker: with the screen's own connection closed the
    // catalogue opens, adds, changes and deletes, and the till opens, lists,
    // finds a book and a member and posts the sale; nothing is said.
    void catalogueAndTillRunNothingOnTheScreensThread()
    {
        const DbConfig config = shopDb().config();
        StationLink::start(config);
        // From here a query on the screen's own connection would fail. The configuration was
        // copied first, for the link and for opening the connection again.
        shopDb().close();
        setUpCatalogue();
        Frm_shop_set *set = catalogue();
        set->LView1_ItemClick(1);
        set->LView_ItemClick(1);
        const QString picked = set->Txt[2]->text();
        set->CMDButa_Click(1);  // 修改
        set->Txt[3]->setText(QStringLiteral("50"));
        set->CMDButa_Click(3);
        set->CMDButa_Click(4);
        set->LView1_ItemClick(2);
        set->LView_ItemClick(1);
        set->CMDButa_Click(2);  // 刪除 the snack
        // Results are kept in local variables and compared at the end. A failed QCOMPARE returns
        // from the slot at once and would leave the link running and the connection closed.
        const QStringList snacksLeft = listed(set->LView, 4);
        WindowRegistry::unload(QStringLiteral("Frm_shop_set"));

        Frm_shop_co *w = till();
        const QStringList drinks = listed(w->LView, 4);
        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->CMDBut_Click(1);
        QTest::keyClicks(w->TxtBk[0], QStringLiteral("9789570002"));
        QTest::keyClick(w->TxtBk[0], Qt::Key_Return);
        w->CMDBut_Click(1);
        w->Cmbb->setCurrentIndex(1);
        w->Txtfind->setText(kCard);
        QTest::keyClick(w->Txtfind, Qt::Key_Return);
        const QString card = w->Txta[0]->text();
        w->CBut_Click(2);
        const QStringList said = messages();
        const int linesAfter = w->LView1->topLevelItemCount();
        StationLink::stop();
        QString error;
        // The checks below read through the screen's connection, so it is opened again once the
        // link has stopped.
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('|'))));
        QCOMPARE(picked, QStringLiteral("奶茶"));
        QCOMPARE(snacksLeft, QStringList());
        QCOMPARE(drinks, QStringList{QStringLiteral("1|奶茶|50|20")});
        QCOMPARE(card, kCard);
        QCOMPARE(linesAfter, 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售 WHERE 卡號 = ?"), {kCard}), qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 商品項目 WHERE 項目 = '奶茶'")).toLongLong(), qint64(19));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品項目 WHERE 項目 = '餅乾'")), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍")).toLongLong(), qint64(1));
    }

    void saleWithoutACardAsksFirst()
    {
        setUpCatalogue();
        Frm_shop_co *w = till();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->CMDBut_Click(1);
        // Refusing the question must write nothing and keep the line, so that the same sale can be
        // posted on the second try.
        answer = Msg::AnsNo;
        w->CBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("確定不記錄〔會員卡號〕？"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售")), qint64(0));
        QCOMPARE(w->LView1->topLevelItemCount(), 1);
        answer = Msg::AnsYes;
        w->CBut_Click(2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售 WHERE 卡號 = ''")), qint64(1));
        QCOMPARE(w->LView1->topLevelItemCount(), 0);
    }

    void memberKeyFromF12AndTheDesk()
    {
        Frm_shop_co *w = till();
        w->Form_KeyDown(Qt::Key_F12);  // no counter: the empty key is looked up
        QCOMPARE(lastMessage(), QStringLiteral("系統無法找到指定〔卡號=〕的客戶資料"));
        // The handed-over key only fills the search box; the member is attached when Return runs
        // the look-up.
        w->takeMemberKey(kCard);
        QCOMPARE(w->Txtfind->text(), kCard);
        QTest::keyClick(w->Txtfind, Qt::Key_Return);
        QCOMPARE(w->Txta[0]->text(), kCard);
        // A text typed over the combo box's entries is no valid search field. The look-up is
        // refused even for an existing card, and payment in points is disabled again.
        w->Cmbb->setEditText(QStringLiteral("綽號"));
        w->Txtfind->setText(kCard);
        QTest::keyClick(w->Txtfind, Qt::Key_Return);
        QCOMPARE(lastMessage(), QStringLiteral("不正確的〔查尋項目〕,系統無法正確找尋客戶資料!!"));
        QVERIFY(!w->Opta[1]->isEnabled());
    }

    // The receipt's bytes reach a serial receipt printer (a pty pair).
    void receiptReachesTheSerialPrinter()
    {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (exe.isEmpty())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        const QString printer = dir.filePath(QStringLiteral("printer")), reader = dir.filePath(QStringLiteral("reader"));
        QProcess socat;
        // Joins two pseudo-terminals and links them under the two names. In raw mode without echo
        // the bytes pass unchanged.
        socat.start(exe, {QStringLiteral("pty,raw,echo=0,link=") + printer, QStringLiteral("pty,raw,echo=0,link=") + reader});
        QVERIFY(socat.waitForStarted());
        // The links appear some time after the process has started, so both are awaited before a
        // port is opened.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(printer) && QFile::exists(reader), 10000);
        Cini ini;
        ini.FileName = ShopFolder::file(PrinterMod::kStationFile);
        ini.ApplicationKey = QStringLiteral("printer");
        // Maps the port name COM3 to the pseudo-terminal for this station; PrintCom = 3 below then
        // selects that entry.
        QVERIFY(ini.SetValue(QStringLiteral("COM3"), printer));
        ShopSettings.PrintYN = 1;
        ShopSettings.PrintCom = 3;
        ShopSettings.PRINTCT = 1;
        QSerialPort port;
        port.setPortName(reader);
        QVERIFY(port.open(QIODevice::ReadOnly));

        Frm_shop_co *w = till();
        QTest::keyClicks(w->TxtBk[0], QStringLiteral("9789570002"));
        QTest::keyClick(w->TxtBk[0], Qt::Key_Return);
        w->CMDBut_Click(1);
        w->Cmdprint_Click();
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        const QByteArray expected = PrinterMod::receiptBytes(w->ListPrint);
        QByteArray got = port.readAll();
        // Serial data arrives in pieces: reading goes on until the expected length is there or
        // nothing comes for five seconds.
        while (got.size() < expected.size() && port.waitForReadyRead(5000))
            got += port.readAll();
        QCOMPARE(got, expected);
        QCOMPARE(pdfCount(), 0);
        socat.terminate();
        socat.waitForFinished(5000);
    }
};

// The windows need a full GUI application, which this macro creates.
QTEST_MAIN(TestFrmShop)
#include "tstdb_frm_shop_co.moc"
