// 包廂設定 driven through its buttons on both backends: the window as it
// opens, the booth's number and name, the tariff boxes' checks in their
// order, rows changed and deleted by row id, a second row for a booth and
// weekday refused, and BOXCHS.TXT out and back in (every booth's rows, comment
// lines, a longer line, blank lines), a bad or doubled line leaving the
// tariffs as they were.
#include "TestShop.h"
#include "WindowRights.h"
#include "ShopRows.h"

#include "booths/BoothTariffs.h"
#include "booths/Frm_chs_baseset.h"
#include "booths/UserCHSMod.h"
#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/StationLink.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "settings/SettingsTextFile.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {

// Runs one query and flattens the result to a string per record, cells joined by |, so a test can
// compare whole records at once. A NULL comes out as <null>, which keeps it apart from an empty
// text.
QStringList rows(const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Every tariff row as the file writes it, in the file's order.
QStringList tariffs()
{
    // The lines come from the same table description that export and import use, so a comparison
    // here also covers how money is written: a stored 99.5 reads back as 99.5.
    QStringList lines;
    QString error;
    // The function returns a value, so QVERIFY, which leaves with a bare return, cannot be used
    // here. qFatal ends the run instead of passing an empty list on as if the table were empty.
    if (!SettingsTextFile::fileLines(BoothTariffs::file(), &lines, &error))
        qFatal("%s", qPrintable(error));
    // The first three lines are the comment header, so an empty table gives an empty list.
    return lines.mid(3);
}

// Writes straight to the table, past the window's checks and without redrawing its lists, which is
// how the tests play another station. tariff(3, "三") reads back as
// 3,三,1,0,0,0,0,0,0,30,50,100,0,0,0,30. The price goes through Money because the column holds
// money in its own form, not as the plain number.
void tariff(int serial, const char *weekday, const char *mode = "1", int minutes = 30, int price = 50)
{
    exec(QStringLiteral("INSERT INTO 包廂計費設定 (序號, 星期, 計費方式, 最低消費時, 最低消費元, 第1層每超過分鐘, 第1層加收, "
                        "第2層每超過分鐘, 第2層加收, 計時分鐘, 計時元, 會員折扣, 分內不計費, 每包小時, 小時元, 提醒) "
                        "VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, 100, 0, 0, 0, 30)"),
         {serial, QString::fromUtf8(weekday), QString::fromUtf8(mode), minutes, Money::whole(price).toColumn()});
}

// Positions count from 1 as the user sees the rows, while Qt counts from 0. In the booth list
// position 4 is therefore 序號 3. A position past the end gives a null item.
QTreeWidgetItem *line(QTreeWidget *list, int position) { return list->topLevelItem(position - 1); }

}  // namespace

// Qt Test runs the private slots by itself, with init before and cleanup after each test function
// and each row of its data, so no test sees another's tariffs. The helpers stand outside the slots
// so that they are not run as tests.
class TestFrmChsBaseset : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Borrowed from WindowRegistry, not owned. The pointer is dead once the window is unloaded, so
    // it has to be fetched again through open().
    Frm_chs_baseset *w = nullptr;

    void open()
    {
        // Unloading first makes the registry build a new window, which then reads the booth count
        // and the tables afresh. Without it a test that opens the window a second time could go on
        // looking at the old lists.
        WindowRegistry::unload(QStringLiteral("Frm_chs_baseset"));
        w = WindowRegistry::window<Frm_chs_baseset>(QStringLiteral("Frm_chs_baseset"));
    }
    // Calls the click handler directly, so no mouse event or visible window is needed. The handler
    // fills the number and name boxes and lists the booth's tariffs.
    void pickBooth(int position) { w->LView_ItemClick(line(w->LView, position)); }

private slots:
    void init()
    {
        resetRecords();
        // Four booths give 序號 0 to 3, which the list positions and counts in the tests rely on. It
        // is set before the window opens, as the list is drawn from it then.
        ServerSettings.BoothCount = 4;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        QVERIFY(UserCHSMod::EnsureBoothRows());
        // Answers Yes to a yes/no question and OK to the rest, so deletes and imports go ahead and
        // no test waits on a dialog. The messages shown are read back later through
        // Msg::history().
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        Msg::history().clear();
        Shell::setScript();
        // The window's postings run on the station link's worker, off the
        // screen's thread, as in the program.
        StationLink::start(shopDb().config());
        // Comes after StationLink::start because the window already reads its lists on that worker
        // while opening.
        open();
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init: the window that posts to the worker,
        // then the worker that uses the shop's database, then the shop itself.
        WindowRegistry::unload(QStringLiteral("Frm_chs_baseset"));
        StationLink::stop();
        Shell::setScript();
        shop.reset();
    }

    void opensAsTheShopFirstSeesIt()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("包廂設定"));
        QCOMPARE(w->LView->topLevelItemCount(), 4);
        // Column 1 is 序號, counted from 0, and column 2 is the booth's number, counted from 1: the
        // fourth row shows 3 and 004.
        QCOMPARE(line(w->LView, 4)->text(1), QStringLiteral("3"));
        QCOMPARE(line(w->LView, 4)->text(2), QStringLiteral("004"));
        QCOMPARE(w->LView1->topLevelItemCount(), 0);
        QCOMPARE(w->LView1->columnCount(), 17);
        // Two boxes checked in one go: 0 and 0 joined give 00.
        QCOMPARE(w->Txt[0]->text() + w->Txt[3]->text(), QStringLiteral("00"));
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("一"));
        QVERIFY(w->Opta[0]->isChecked());
        QStringList enabled;
        // Boxes 4 to 16 are the tariff boxes, numbered like the fields of a line in BOXCHS.TXT, so
        // Txt[11] is the 11th field, 計時元. With Opta[0] chosen, 4 to 9 and 13 are on, and 10 to 12
        // and 14 to 16 are off.
        for (int i = 4; i <= 16; ++i)
            enabled << (w->Txt[size_t(i)]->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        QCOMPARE(enabled, (QStringList{"on", "on", "on", "on", "on", "on", "off", "off", "off", "on", "off", "off", "off"}));
        QCOMPARE(w->Txt[16]->text(), QStringLiteral("0"));
        // The window opens with zeros. Button 5 puts in the starting values, such as 30 for 提醒,
        // 100 for 會員折扣 and 1 for 最低消費時, which is why other tests press it before they fill boxes.
        w->CaBut_Click(5);
        QCOMPARE(w->Txt[16]->text(), QStringLiteral("30"));
        QCOMPARE(w->Txt[12]->text(), QStringLiteral("100"));
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("1"));
        // 計費 enables the timed boxes, 分內不計費 stays on either way.
        w->Opta[1]->click();
        QVERIFY(w->Txt[11]->isEnabled());
        QVERIFY(!w->Txt[5]->isEnabled());
        QVERIFY(w->Txt[13]->isEnabled());
    }

    // The boxes are checked in box order, enabled or not, before the pick.
    void checksInTheirOrder_data()
    {
        // Button 2 adds a tariff, 3 saves the picked one and 4 deletes it. The nth text goes into
        // the nth box listed.
        QTest::addColumn<int>("button");
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in a disabled box") << 2 << QList<int>{11} << QStringList{"5x"} << "計時元,必須是數值";
        // Box 16 is filled first and box 4 second, yet the message names box 4: the order of the
        // boxes counts, not the order of typing.
        QTest::newRow("the first of two") << 2 << QList<int>{16, 4} << QStringList{"", "a"} << "最低消費時,必須是數值";
        QTest::newRow("an empty box") << 2 << QList<int>{9} << QStringList{""} << "第2層加收,必須是數值";
        QTest::newRow("a fraction of a percent") << 2 << QList<int>{12} << QStringList{"95.5"} << "會員折扣,必須是整數";
        QTest::newRow("a fraction of a minute") << 2 << QList<int>{13} << QStringList{"1.5"} << "分內不計費,必須是整數";
        QTest::newRow("the last") << 2 << QList<int>{16} << QStringList{"abc"} << "提醒,必須是數值";
        // A number that parses but is too large gets the range message, so the range is a check of
        // its own beside the one for digits.
        QTest::newRow("past the file's range") << 2 << QList<int>{5} << QStringList{"2000000"}
                                               << "〔最低消費元〕必須介於 0 至 1000000";
        QTest::newRow("a charge below 0") << 2 << QList<int>{11} << QStringList{"-5"} << "〔計時元〕必須介於 0 至 1000000";
        QTest::newRow("free minutes below 0") << 2 << QList<int>{13} << QStringList{"-10"}
                                              << "〔分內不計費〕必須介於 0 至 1000000";
        QTest::newRow("a member rate below 0") << 2 << QList<int>{12} << QStringList{"-90"} << "〔會員折扣〕必須介於 0 至 100";
        QTest::newRow("a member rate above 100") << 2 << QList<int>{12} << QStringList{"150"} << "〔會員折扣〕必須介於 0 至 100";
        QTest::newRow("a third decimal") << 2 << QList<int>{5} << QStringList{"99.125"} << "〔最低消費元〕最多 2 位小數";
        QTest::newRow("save: a box before the pick") << 3 << QList<int>{6} << QStringList{"x"} << "第1層每超過分鐘,必須是數值";
        QTest::newRow("save: nothing picked") << 3 << QList<int>{} << QStringList{} << "請先指定(選取)要修改的資料項!!";
        // Delete skips the box checks: the x in box 4 draws no message, only the missing pick
        // does.
        QTest::newRow("delete: nothing picked") << 4 << QList<int>{4} << QStringList{"x"} << "請先指定(選取)要刪除的資料項!!";
    }
    void checksInTheirOrder()
    {
        QFETCH(int, button);
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        w->CaBut_Click(5);
        // Goes over to the timed mode while the texts are put in and back to Opta[0] before the
        // button is pressed. Boxes 10 to 12 are then disabled but still hold their text, which is
        // the state the first data row needs.
        w->Opta[1]->click();
        for (int i = 0; i < boxes.size(); ++i)
            w->Txt[size_t(boxes.at(i))]->setText(texts.at(i));
        w->Opta[0]->click();
        w->CaBut_Click(button);
        // Exactly one message shows that checking stops at the first fault instead of reporting
        // them all.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂計費設定")), 0);
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(w->Txt[size_t(boxes.at(i))]->text(), texts.at(i));  // kept for the correction
    }

    // Decimals pass where the column takes them; a charge below 0 never does
    // (a surcharge of -5 once billed a member below nothing).
    void decimalsPassWhereTheColumnTakesThem()
    {
        w->CaBut_Click(5);
        w->Txt[5]->setText(QStringLiteral("99.5"));
        w->Txt[7]->setText(QStringLiteral("5"));
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // No booth was picked, so the tariff goes to 序號 0. Box 5 is the fifth field, 99.5, and box
        // 7 the seventh, 5; the other values are those button 5 put in.
        QCOMPARE(tariffs(), QStringList{QStringLiteral("0,一,0,1,99.5,0,5,0,0,0,0,100,0,0,0,30")});
    }

    void tariffRowsByRowId()
    {
        pickBooth(4);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("3"));
        // The pick also fills Txt[3], the tariff side's 序號, so a tariff added next belongs to
        // booth 3.
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("3"));
        // Monday, timed 30 minutes for 50.
        w->CaBut_Click(5);
        w->Opta[1]->click();
        w->Txt[10]->setText(QStringLiteral("30"));
        w->Txt[11]->setText(QStringLiteral("50"));
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(tariffs(), QStringList{QStringLiteral("3,一,1,1,0,0,0,0,0,30,50,100,0,0,0,30")});
        // Only the tariff boxes are cleared; the booth, the weekday and the timed mode stay. That
        // is why pressing add again at once runs into the Monday just stored.
        QCOMPARE(w->Txt[10]->text(), QStringLiteral("0"));  // cleared after the add

        // A second Monday for booth 3 is refused, naming the one there.
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("序號 3 星期一 已有計費設定(編號 1),同一包廂同一星期只能有一筆計費設定!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂計費設定")), 1);

        // Another weekday for the same booth is allowed. Sunday gets the other mode and a minimum
        // of 200, so the two rows are easy to tell apart below.
        w->Cmba->setCurrentText(QStringLiteral("日"));
        w->Opta[0]->click();
        w->Txt[5]->setText(QStringLiteral("200"));
        Msg::history().clear();
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w->LView1->topLevelItemCount(), 2);
        // The rows follow the order of the week, not the order of the characters or of adding.
        QCOMPARE(line(w->LView1, 2)->text(2), QStringLiteral("日"));  // Monday first, Sunday last

        // Sunday picked and moved onto Monday: refused; onto Tuesday: changed in place.
        w->LView1_ItemClick(line(w->LView1, 2));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("200"));
        QVERIFY(w->Opta[0]->isChecked());
        w->Cmba->setCurrentText(QStringLiteral("一"));
        w->CaBut_Click(3);
        // The clash check holds for a save as well as for an add, so changing a row cannot create
        // the pair that adding refuses.
        QVERIFY(lastMessage().startsWith(QStringLiteral("序號 3 星期一 已有計費設定")));
        w->Cmba->setCurrentText(QStringLiteral("二"));
        Msg::history().clear();
        w->CaBut_Click(3);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // Still two rows: the Sunday line has become the Tuesday line and kept its 200, so the
        // save updated the picked row and did not insert another.
        QCOMPARE(tariffs(), (QStringList{"3,一,1,1,0,0,0,0,0,30,50,100,0,0,0,30", "3,二,0,1,200,0,0,0,0,0,0,100,0,0,0,30"}));

        // Another station deletes Monday and adds Wednesday meanwhile: the
        // picked Tuesday (second in the list as drawn) is still the row deleted.
        w->LView1_ItemClick(line(w->LView1, 2));
        // These two statements bypass the window, so its list still shows Monday and Tuesday. The
        // table now holds Tuesday and Wednesday; a delete that went by position 2 would take
        // Wednesday.
        exec(QStringLiteral("DELETE FROM 包廂計費設定 WHERE 星期 = '一'"));
        tariff(3, "三");
        w->CaBut_Click(4);
        QCOMPARE(tariffs(), QStringList{QStringLiteral("3,三,1,0,0,0,0,0,0,30,50,100,0,0,0,30")});
        // Nothing picked after the delete.
        Msg::history().clear();
        w->CaBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));

        // A picked row deleted at another station meanwhile: the save is refused.
        w->LView1_ItemClick(line(w->LView1, 1));
        exec(QStringLiteral("DELETE FROM 包廂計費設定"));
        w->CaBut_Click(3);
        // The count stays 0, so a save whose row is gone does not quietly insert it again.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂計費設定")), 0);
        QVERIFY(lastMessage().contains(QStringLiteral("已不存在")));
    }

    // The booths listed as the window opens, a booth picked (its number,
    // name and tariffs) and a tariff row picked (its boxes): all read on the
    // station link's worker. With the screen's own connection closed the
    // window opens and both picks show, and nothing is said.
    void listsAndPicksReadNothingOnTheScreensThread()
    {
        tariff(3, "一");
        // Kept before the close, because the same settings are needed to open the connection again
        // below.
        const DbConfig config = shopDb().config();
        Msg::history().clear();
        shopDb().close();
        open();
        // What the window shows is gathered first and compared at the end. A failing QCOMPARE
        // leaves the function at once, which here would leave the connection closed for cleanup.
        QStringList shown{QString::number(w->LView->topLevelItemCount())};
        pickBooth(4);
        shown << w->Txt[1]->text() << QString::number(w->LView1->topLevelItemCount());
        // With an empty list there is no item to click. Skipping the click lets the comparison
        // below report the missing row instead of handing the handler a null item.
        if (w->LView1->topLevelItemCount() > 0)
            w->LView1_ItemClick(line(w->LView1, 1));
        shown << w->Cmba->currentText() << w->Txt[10]->text() << w->Txt[11]->text();
        // Taken before the connection is opened again, so it covers just the time the screen had
        // none.
        const QString said = Msg::history().isEmpty() ? QString() : lastMessage();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(said.isEmpty(), qPrintable(said));
        // In order: four booths, the number of the fourth, its one tariff, then that tariff's
        // weekday, minutes and price.
        QCOMPARE(shown, (QStringList{"4", "004", "1", "一", "30", "50"}));
    }

    // Rows beyond the booths run, and their tariffs, are not listed.
    void onlyTheBoothsRun()
    {
        // 序號 5 lies beyond the four booths run, while 序號 1 is the booth at position 2.
        tariff(5, "一");
        tariff(1, "一");
        pickBooth(2);
        QCOMPARE(w->LView1->topLevelItemCount(), 1);
        // The count is read as the window opens, so the window has to be opened again before the
        // list grows from four to six.
        ServerSettings.BoothCount = 6;
        open();
        QCOMPARE(w->LView->topLevelItemCount(), 6);
    }

    void boothNumberAndName()
    {
        // The number is checked before the pick. With nothing picked, an empty number gets the
        // number message, and only a valid 001 gets as far as the message about the missing pick.
        w->Txt[1]->setText(QString());
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("號碼必須是數值"));
        w->Txt[1]->setText(QStringLiteral("001"));
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        pickBooth(2);
        w->Txt[1]->setText(QStringLiteral("0a1"));
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("號碼必須是數值"));
        w->Txt[1]->setText(QStringLiteral("001"));
        w->Txt[2]->setText(QStringLiteral("海景包廂"));
        Msg::history().clear();
        w->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // Position 2 is 序號 1. The number is stored as text, so its leading zeros survive.
        QCOMPARE(rows(QStringLiteral("SELECT 號碼, 名稱 FROM 包廂設定 WHERE 序號 = 1")), QStringList{"001|海景包廂"});
        QCOMPARE(line(w->LView, 2)->text(2), QStringLiteral("001"));
        // The pick is gone with the redrawn list.
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        // The length limits are asked of the rule itself, without the window: four digits are one
        // too many for a number, and 31 characters one too many for a name.
        QCOMPARE(BoothTariffs::boothRefusal(QStringLiteral("0012"), {}), QStringLiteral("號碼必須是數值(最多 3 碼)"));
        QCOMPARE(BoothTariffs::boothRefusal(QStringLiteral("1"), QString(31, QLatin1Char('x'))),
                 QStringLiteral("名稱最多 30 個字"));
    }

    void fileExportsEveryBoothAndLoadsBack()
    {
        QString path, error;
        QVERIFY(SettingsTextFile::exportTable(BoothTariffs::file(), &path, &error));
        QCOMPARE(path, ShopFolder::file(QStringLiteral("BOXCHS.TXT")));
        QStringList lines;
        QVERIFY(TextFiles::readCheckedLines(path, SettingsTextFile::kMaxFileBytes, &lines, &error));
        QCOMPARE(lines.size(), 3);  // an empty table: the comment lines alone
        QCOMPARE(lines.at(0), QStringLiteral("//<--表示備註 欄位計:16個"));
        QCOMPARE(lines.at(1), QStringLiteral("//序號,星期,計費方式,最低消費時,最低消費元,第1層每超過分鐘,第1層加收,第2層每超過分鐘,"
                                             "第2層加收,計時分鐘,計時元,會員折扣,分內不計費,每包小時,小時元,提醒"));
        // Counts characters after decoding, not bytes in the file.
        QCOMPARE(lines.at(2).size(), 157);

        // Booths 0 to 26, every weekday for some.
        for (int serial = 0; serial <= 26; ++serial)
            tariff(serial, "一", "1", 30, 50 + serial);
        // Six more weekdays for booth 3 bring the table to 27 + 6 = 33 rows.
        for (const char *day : {"二", "三", "四", "五", "六", "日"})
            tariff(3, day, "0", 0, 0);
        const QStringList before = tariffs();
        QVERIFY(before.contains(QStringLiteral("3,一,1,0,0,0,0,0,0,30,53,100,0,0,0,30")));

        // The button writes the file and then opens it through Shell, whose script records the
        // path instead of starting an editor.
        w->CbBut_Click(0);
        QCOMPARE(Shell::opened(), QStringList{path});
        QByteArray bytes;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        QVERIFY(bytes.endsWith("\r\n"));
        // Three header lines and 33 rows, each ended by CR LF.
        QCOMPARE(bytes.count("\r\n"), 3 + 33);
        // As the shop edits it: a note line, a longer line, blank lines at the end.
        bytes.replace("26,一,", "//booth 26 follows\r\n26,一,");
        // Only booth 0 has the price 50, so this matches one line, although 10,一 and 20,一 also end
        // in 0,一. The added 17th field must be ignored on import.
        bytes.replace("0,一,1,0,0,0,0,0,0,30,50,100,0,0,0,30\r\n", "0,一,1,0,0,0,0,0,0,30,50,100,0,0,0,30,note\r\n");
        bytes += "\r\n\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        // Emptied so that whatever is there after the import can only have come from the file.
        exec(QStringLiteral("DELETE FROM 包廂計費設定"));
        Shell::setScript([&](const QString &) { return path; });
        // Booth 3 is picked before the import to see its list redrawn afterwards: Monday and six
        // more days make the seven rows checked at the end.
        pickBooth(4);
        w->CbBut_Click(1);
        // The first message is the question before the import, answered Yes by the script from
        // init; the last one reports the result.
        QCOMPARE(Msg::history().first().title, QStringLiteral("將包廂計費設定匯入系統資料庫"));
        QVERIFY2(lastMessage().startsWith(QStringLiteral("系統已成功匯入{包廂計費設定}")), qPrintable(lastMessage()));
        QCOMPARE(tariffs(), before);
        QCOMPARE(w->LView1->topLevelItemCount(), 7);
    }

    void badLinesLeaveTheTariffs_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fault");
        QTest::newRow("letters") << QByteArray("1,一,1,0,0,0,0,0,0,30,5x,100,0,0,0,30\r\n")
                                 << QStringLiteral("第4行:第11個欄位〔計時元〕應為數字,卻是「5x」");
        QTest::newRow("too few fields") << QByteArray("1,一,1,0,0\r\n")
                                        << QStringLiteral("第4行:欄位數不足,應有16個欄位,只有5個");
        QTest::newRow("no weekday") << QByteArray("1,七,1,0,0,0,0,0,0,30,5,100,0,0,0,30\r\n")
                                    << QStringLiteral("第4行:第2個欄位〔星期〕應為一,二,三,四,五,六,日之一,卻是「七」");
        // The file may name 序號 up to 65, whatever the number of booths run; 66 is the first one
        // refused.
        QTest::newRow("past the booth rows") << QByteArray("66,一,1,0,0,0,0,0,0,30,5,100,0,0,0,30\r\n")
                                             << QStringLiteral("第4行:第1個欄位〔序號〕應在-1至65之間,卻是「66」");
        QTest::newRow("a booth and weekday twice")
            << QByteArray("1,一,1,0,0,0,0,0,0,30,5,100,0,0,0,30\r\n2,一,1,0,0,0,0,0,0,30,5,100,0,0,0,30\r\n"
                          "\r\n1,一,0,1,9,0,0,0,0,0,0,100,0,0,0,30\r\n")
            << QStringLiteral("第7行:與第4行的〔序號,星期〕相同(1,一),同一〔序號,星期〕只能有一行");
    }
    void badLinesLeaveTheTariffs()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, fault);
        // One tariff stored beforehand, so an import that emptied the table before finding the
        // fault would be noticed.
        tariff(2, "五");
        const QStringList before = tariffs();
        // A name with something in front and a small-letter ending gets past the name check, so
        // the message that follows is about the line and not about the file.
        const QString path = shop->folder() + QStringLiteral("/OLD_BOXCHS.txt");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QStringList header = SettingsTextFile::headerLines(BoothTariffs::file());
            f.write((header.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8() + body);
        }
        Shell::setScript([&](const QString &) { return path; });
        w->CbBut_Click(1);
        QVERIFY2(lastMessage().endsWith(fault), qPrintable(lastMessage()));
        QVERIFY(lastMessage().contains(QStringLiteral("原本設定未變更")));
        QCOMPARE(tariffs(), before);
    }

    // Booth -1 imports, as a line the shop's file may hold; names that are not the file's are refused.
    void serialsAndNames()
    {
        // The name is in small letters and the file has no header lines; both are accepted.
        const QString path = shop->folder() + QStringLiteral("/boxchs.txt");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("-1,日,0,1,0,0,0,0,0,0,0,100,0,0,0,30\r\n17,日,0,1,0,0,0,0,0,0,0,100,0,0,0,30\r\n");
        }
        // Calls the import directly, without the window and its question.
        QVERIFY(SettingsTextFile::importChosen(BoothTariffs::file(), path));
        QCOMPARE(tariffs(), (QStringList{"-1,日,0,1,0,0,0,0,0,0,0,100,0,0,0,30", "17,日,0,1,0,0,0,0,0,0,0,100,0,0,0,30"}));
        // Neither file is created, so the refusal comes from the name alone.
        for (const char *name : {"/BOXCHS.TXT.BAK", "/BOXCHS.CSV"}) {
            const PostingResult r = SettingsTextFile::importChosen(BoothTariffs::file(), shop->folder() + QString::fromLatin1(name));
            QVERIFY(r.refused());
            QVERIFY(r.message.startsWith(QStringLiteral("包廂計費設定檔指定錯誤.")));
        }
    }
};

// Supplies main() with an application object, which widgets need. The moc include below is needed
// because a class with Q_OBJECT is defined in a .cpp.
QTEST_MAIN(TestFrmChsBaseset)
#include "tstdb_frm_chs_baseset.moc"
