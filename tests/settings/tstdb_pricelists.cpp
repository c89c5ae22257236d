// The price-list editors (預繳設定, 包月設定, 折數收費設定, 包時收費/提示設定,
// 計時收費設定, 促銷活動設定): the frame's modes and pick, the number boxes and
// their blank values, rows gone at another station, the points packages'
// category ticks, the alert mode and each editor's own controls.
#include "TestShop.h"
#include "WindowRights.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "settings/Frm_bk_setdisc.h"
#include "settings/Frm_bk_sethour.h"
#include "settings/Frm_bk_setmin.h"
#include "settings/Frm_bk_setmon.h"
#include "settings/Frm_bk_setvip.h"
#include "settings/Frm_user_sales.h"
#include "settings/PriceLists.h"
#include "settings/RuleEditorParts.h"
#include "settings/SettingsTextFile.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using ShopRows::exec;
using ShopRows::lastMessage;

namespace {

// The registry names of the six editors. cleanup() unloads each of them whichever one a test
// opened, so a new editor tested here belongs in this list too.
const QStringList kEditors{"Frm_bk_setvip", "Frm_bk_setmon",  "Frm_bk_setdisc",
                           "Frm_bk_sethour", "Frm_bk_setmin", "Frm_user_sales"};

// Gives the editor as its own class, for tests that use controls of its own such as Txt, Opta or
// Cmb1; openEditor() gives the shared base class for tests that run over all the editors.
template <class W>
W *open(const char *name)
{
    return WindowRegistry::window<W>(QString::fromUtf8(name));
}

PriceListWindow *openEditor(const QString &name)
{
    // Null when the registered window is not a PriceListWindow, which the opening test checks
    // before using the result.
    return qobject_cast<PriceListWindow *>(WindowRegistry::window(name));
}

// The entry boxes of an editor, as its Txt array holds them.
QList<QLineEdit *> boxesOf(QWidget *w)
{
    // Each editor has its own Txt array and the sizes differ, from two boxes to seven, so a
    // generic lambda copies any of them into one kind of list.
    auto list = [](const auto &txt) { return QList<QLineEdit *>(txt.begin(), txt.end()); };
    if (auto *e = qobject_cast<Frm_bk_setvip *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_bk_setmon *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_bk_setdisc *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_bk_sethour *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_bk_setmin *>(w))
        return list(e->Txt);
    if (auto *e = qobject_cast<Frm_user_sales *>(w))
        return list(e->Txt);
    // A widget that is none of the six has no boxes here; an editor missing from the chain above
    // would make boxes.at() fail in the table-driven tests.
    return {};
}

// Joins the boxes with "|" in array order, so n boxes give n - 1 bars: "||" is three empty boxes,
// "0|0" two boxes with 0.
QString boxTexts(QWidget *w)
{
    QStringList texts;
    for (QLineEdit *box : boxesOf(w))
        texts << box->text();
    return texts.join(QLatin1Char('|'));
}

// The rows of a table in the given order, columns joined by "|", a money
// column as its amount and null as <null>.
QStringList rows(const QString &table, const QString &columns, const QString &order)
{
    QStringList out;
    // The row id breaks ties, so two rows with the same price come back in the order they were
    // added and a comparison stays stable.
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, rid").arg(columns, table, order));
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i) {
            // The column's type is looked up by field name, since a money column is stored in
            // hundredths: 4000 in 元 must read as 40, while a plain count like 306 stays as it is.
            const Column *c = Schema::table(table)->find(rs.fieldName(i));
            const QVariant &v = row.at(i);
            // Null gets a text of its own, because an empty box may be stored as null or as an
            // empty string and the tests need to tell these apart.
            cells << (v.isNull() ? QStringLiteral("<null>")
                                 : fieldText(c->type == ColType::Money ? FieldKind::Money : FieldKind::Text, v));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList monthly() { return rows(QStringLiteral("包月設定"), QStringLiteral("元, 月"), QStringLiteral("元")); }

QStringList listColumn(QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// Position counts from 1, like the list's 編號 and Bar->pickedPosition(), hence the step back to the
// item index. The click handler is called directly, without a mouse event.
void pick(PriceListWindow *w, int position)
{
    w->LView_ItemClick(w->LView->topLevelItem(position - 1));
}

// Clicks the line of the row (whatever its place in the list).
void pickRow(PriceListWindow *w, qint64 rowId)
{
    // The count is read again on every turn because a click on a row that is gone reloads the
    // list. The item must not be used after the click, and here it is fetched afresh each time.
    for (int i = 0; i < w->LView->topLevelItemCount(); ++i)
        if (RuleEditorParts::rowId(w->LView->topLevelItem(i)) == rowId)
            w->LView_ItemClick(w->LView->topLevelItem(i));
}

// Categories whose order is the same under any collation: a Latin first
// letter before Han, and a name before a longer one it begins.
const QStringList kCategories{"A小說", "漫畫", "漫畫週刊"};

QTreeWidgetItem *category(Frm_bk_setvip *w, const QString &name)
{
    // Column 0 of the category list carries the tick and column 1 the name. A name not listed
    // gives null, so callers ask for names inserted by init().
    for (int i = 0; i < w->LView1->topLevelItemCount(); ++i)
        if (w->LView1->topLevelItem(i)->text(1) == name)
            return w->LView1->topLevelItem(i);
    return nullptr;
}

QStringList tickedNames(Frm_bk_setvip *w)
{
    QStringList out;
    for (int i = 0; i < w->LView1->topLevelItemCount(); ++i)
        if (w->LView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << w->LView1->topLevelItem(i)->text(1);
    return out;
}

QStringList points()
{
    // Ten columns in the order of the expected texts: price, points, discount, then 限類 and 不折 for
    // the ticks, 免類 for the chosen free category, 免本 and the three 金 amounts.
    return rows(QStringLiteral("點數設定"), QStringLiteral("元, 點, 折數, 限類, 不折, 免類, 免本, 新金, 次金, 舊金"),
                QStringLiteral("元"));
}

}  // namespace

// The tests share one way of working: buttons are pressed through CMDBut_Click with 0 add, 1
// modify, 2 delete, 4 save and 5 cancel, and the outcome is read from the table, the bar, the
// boxes and the last message.
class TestPriceLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        // Inserted before any editor opens, as the points editor fills its category ticks and its
        // free-category list from this table.
        for (const QString &c : kCategories)
            exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {c});
        Msg::history().clear();
    }
    void cleanup()
    {
        // The windows go first, while the database they work on still exists; the shop is dropped
        // after them.
        for (const QString &name : kEditors)
            WindowRegistry::unload(name);
        shop.reset();
    }

    void everyEditorOpensInTheBrowseState_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("boxes");
        // The third box is 折數 and starts at 100, where the amounts and counts start at 0.
        QTest::newRow("points") << "Frm_bk_setvip" << "預繳設定"
                                << QStringList{"編號", "購買金額", "配發點數", "折數", "限類", "不折扣類", "免類",
                                               "免本", "新金", "次金", "舊金"}
                                << "0|0|100|0|0|0|0";
        QTest::newRow("monthly") << "Frm_bk_setmon" << "包月設定" << QStringList{"編號", "預付金額", "包N月"} << "0|0";
        QTest::newRow("discount card") << "Frm_bk_setdisc" << "折數收費設定"
                                       << QStringList{"編號", "購買金額", "租書折數", "有效月份"} << "||";
        QTest::newRow("package hours") << "Frm_bk_sethour" << "包時收費/提示設定" << QStringList{"編號", "小時", "元/點"}
                                       << "0|0";
        // Four bars stand for five empty boxes. This editor and the discount card start blank, the
        // others with figures.
        QTest::newRow("per time") << "Frm_bk_setmin" << "計時收費設定"
                                  << QStringList{"編號", "項目", "分鐘", "元/點", "未滿", "已滿", "折數", "基數"}
                                  << "||||";
        // The first box holds the item's name, not a number, and follows the option chosen; 包時 is
        // the first option.
        QTest::newRow("promotions") << "Frm_user_sales" << "促銷活動設定" << QStringList{"編號", "項目", "滿N時.分", "折扣%"}
                                    << "包時|0|0";
    }
    void everyEditorOpensInTheBrowseState()
    {
        QFETCH(QString, window);
        QFETCH(QString, title);
        QFETCH(QStringList, headers);
        QFETCH(QString, boxes);
        PriceListWindow *w = openEditor(window);
        QVERIFY(w);
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->windowTitle(), title);
        QStringList shown;
        for (int i = 0; i < w->LView->columnCount(); ++i)
            shown << w->LView->headerItem()->text(i);
        QCOMPARE(shown, headers);
        QCOMPARE(boxTexts(w), boxes);
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Browse);
        QCOMPARE(w->Bar->pickedPosition(), 0);
        // isHidden() tells whether a button itself was hidden, so it works although the window is
        // not shown here; isVisible() would be false for all of them.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!w->CMDBut[size_t(i)]->isHidden());
        QVERIFY(w->CMDBut[4]->isHidden() && w->CMDBut[5]->isHidden());
    }

    // The frame's modes and pick on 包月設定, as steps: "pick N" (list
    // position), "add", "modify", "save", "cancel", "delete", "type 元,月".
    void modesAndPick_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("stored");  // 元|月 by 元
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("mode");            // MaintenanceBar::Mode
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("message");
        const int browse = int(MaintenanceBar::Mode::Browse), add = int(MaintenanceBar::Mode::Add),
                  modify = int(MaintenanceBar::Mode::Modify);
        // The three starting rows as monthly() gives them, by price. List positions 1, 2 and 3 are
        // therefore the prices 100, 200 and 300.
        const QStringList start{"100|1", "200|2", "300|3"};
        const QString none;
        const QString noModifyPick = QStringLiteral("請先指定(選取)要修改的資料項!!");
        // After a save the window is ready for the next row: still in add mode, nothing picked and
        // the boxes back at 0|0.
        QTest::newRow("save keeps add mode, clears the boxes")
            << QStringList{"add", "type 500,6", "save"} << (start + QStringList{"500|6"}) << true << add << 0 << "0|0"
            << none;
        // The boxes cleared after a save hold a package of no price and no term.
        QTest::newRow("a second save with the blank boxes is refused")
            << QStringList{"add", "type 500,6", "save", "type ,", "save"} << (start + QStringList{"500|6"})
            << true << add << 0 << "|" << "預付金額不可空白!!";
        // In add mode a click fills the boxes with 300|3 but makes no pick, so the save inserts a
        // second row in place of changing the third.
        QTest::newRow("a click in add mode copies the row")
            << QStringList{"add", "pick 3", "save"} << (start + QStringList{"300|3"}) << true << add << 0 << "0|0"
            << none;
        // The pick put 100|1 in the boxes and add leaves them there, so saving at once writes a
        // copy of the first row.
        QTest::newRow("add forgets the pick, not the boxes")
            << QStringList{"pick 1", "add", "save"} << QStringList{"100|1", "100|1", "200|2", "300|3"} << true << add
            << 0 << "0|0" << none;
        // A price is no key: 200|9 goes in beside 200|2 and neither replaces the other, which is
        // why rows are known by their row id.
        QTest::newRow("equal prices stay two rows")
            << QStringList{"add", "type 200,9", "save"} << QStringList{"100|1", "200|2", "200|9", "300|3"} << true
            << add << 0 << "0|0" << none;
        QTest::newRow("save keeps modify mode and forgets the pick")
            << QStringList{"pick 2", "modify", "type 250,5", "save"} << QStringList{"100|1", "250|5", "300|3"} << true
            << modify << 0 << "0|0" << none;
        // The first save drops the pick, so the second has no row to write to. The missing pick is
        // reported even though 0 months would be refused as well: it is checked before the boxes.
        QTest::newRow("a second modify save needs a new pick")
            << QStringList{"pick 2", "modify", "type 250,5", "save", "save"} << QStringList{"100|1", "250|5", "300|3"}
            << true << modify << 0 << "0|0" << noModifyPick;
        // A refused save leaves the typed 9|9 and the modify mode as they are, so a row can still
        // be picked.
        QTest::newRow("modify without a pick") << QStringList{"modify", "type 9,9", "save"} << start << true << modify
                                               << 0 << "9|9" << noModifyPick;
        // Raising 100 to 400 moves the row from place 1 to place 3 of the reloaded list. Picking 3
        // and typing 50 must then change that same row, leaving 200 and 300 alone.
        QTest::newRow("a moved price is picked at its new place")
            << QStringList{"pick 1", "modify", "type 400,1", "save", "pick 3", "type 50,1", "save"}
            << QStringList{"50|1", "200|2", "300|3"} << true << modify << 0 << "0|0" << none;
        // Cancel ends the editing and clears the boxes but keeps the pick, so delete removes the
        // row with price 100. The bar's mode() still reads Modify then; editing() is what tells
        // whether an edit is open.
        QTest::newRow("cancel keeps the pick") << QStringList{"pick 1", "modify", "cancel", "delete"}
                                               << QStringList{"200|2", "300|3"} << false << modify << 0 << "0|0"
                                               << none;
        QTest::newRow("delete without a pick") << QStringList{"delete"} << start << false << browse << 0 << "0|0"
                                               << "請先指定(選取)要刪除的資料項!!";
        QTest::newRow("a pick shows the row") << QStringList{"pick 2"} << start << false << browse << 2 << "200|2"
                                              << none;
    }
    void modesAndPick()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stored);
        QFETCH(bool, editing);
        QFETCH(int, mode);
        QFETCH(int, picked);
        QFETCH(QString, boxes);
        QFETCH(QString, message);
        // Inserted out of order on purpose: the positions in the steps hold only if the window
        // sorts its list by price.
        exec(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (300, 3), (100, 1), (200, 2)"));
        auto *w = open<Frm_bk_setmon>("Frm_bk_setmon");
        // Step names to button numbers. A name missing here would be read as 0, the add button, so
        // a new kind of step needs its own entry.
        const QHash<QString, int> buttons{{"add", 0}, {"modify", 1}, {"delete", 2}, {"save", 4}, {"cancel", 5}};
        for (const QString &step : steps) {
            if (step.startsWith(QStringLiteral("pick "))) {
                pick(w, step.mid(5).toInt());
            } else if (step.startsWith(QStringLiteral("type "))) {
                // The text must hold a comma. "type ," splits into two empty strings and so
                // empties both boxes, which is how the blank-box case is made.
                const QStringList values = step.mid(5).split(QLatin1Char(','));
                w->Txt[0]->setText(values.at(0));
                w->Txt[1]->setText(values.at(1));
            } else {
                w->CMDBut_Click(buttons.value(step));
            }
        }
        QCOMPARE(monthly(), stored);
        QCOMPARE(w->Bar->editing(), editing);
        QCOMPARE(int(w->Bar->mode()), mode);
        QCOMPARE(w->Bar->pickedPosition(), picked);
        QCOMPARE(boxTexts(w), boxes);
        QCOMPARE(lastMessage(), message);
        // The list has to agree with the table after the last step: as many lines as rows, and a
        // last 編號 equal to their number.
        QCOMPARE(listColumn(w->LView, 1).size(), stored.size());
        QCOMPARE(listColumn(w->LView, 0).last(), QString::number(stored.size()));
        // While editing, save shows and add is hidden; outside it the other way round. It follows
        // editing() and not mode(), as the cancel case shows.
        QCOMPARE(w->CMDBut[4]->isHidden(), !editing);
        QCOMPARE(w->CMDBut[0]->isHidden(), editing);
    }

    void escapeClosesInAnyMode()
    {
        // -1 presses no button and so stays in the browse state; 0 and 1 enter add and modify.
        // Each turn opens the window again after the last one closed.
        for (int button : {-1, 0, 1}) {
            auto *w = open<Frm_bk_setmon>("Frm_bk_setmon");
            if (button >= 0)
                w->CMDBut_Click(button);
            w->Txt[0]->setText(QStringLiteral("700"));
            QTest::keyClick(w->Txt[0], Qt::Key_Escape);
            // Lets pending events run, so a close that is finished through the event loop is done
            // before the registry is asked.
            QCoreApplication::processEvents();
            QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_setmon")));
            QCOMPARE(monthly(), QStringList());  // nothing typed is kept
        }
    }

    // A new row: each box checked, a refusal naming the field and nothing
    // written; an empty box takes the field's blank value.
    void numberBoxes_data()
    {
        // One case types into one box of one editor. An accepted value has an empty message and
        // gives the stored text; a refused one gives the message and leaves stored empty, as
        // nothing is written.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        const QString ok;
        QTest::newRow("monthly: letters in the price") << "Frm_bk_setmon" << 0 << "abc" << "預付金額必須是整數!!" << "包月設定" << "元" << "";
        QTest::newRow("monthly: a fraction of months") << "Frm_bk_setmon" << 1 << "1.5" << "月數必須是整數!!" << "包月設定" << "月" << "";
        QTest::newRow("monthly: empty price") << "Frm_bk_setmon" << 0 << "" << "預付金額不可空白!!" << "包月設定" << "元" << "";
        QTest::newRow("monthly: empty months") << "Frm_bk_setmon" << 1 << "" << "月數不可空白!!" << "包月設定" << "月" << "";
        // A month count starts at 1, so 0 is refused as out of range and not as blank. An empty
        // box has a message of its own.
        QTest::newRow("monthly: no month") << "Frm_bk_setmon" << 1 << "0" << "〔月數〕必須介於 1 至 1200" << "包月設定" << "月" << "";
        // Blanks around a number are dropped before it is read, so " 6 " is stored as 6.
        QTest::newRow("monthly: blanks around") << "Frm_bk_setmon" << 1 << " 6 " << ok << "包月設定" << "月" << "6";
        // A discount runs from 0 to 100 with both ends allowed, as the cases for 0 and 100 below
        // show, and its range message is worded differently from that of the other boxes.
        QTest::newRow("card: 折數 101") << "Frm_bk_setdisc" << 1 << "101" << "折數必須界於 0～100 範圍內" << "折數設定" << "折數" << "";
        QTest::newRow("card: 折數 -1") << "Frm_bk_setdisc" << 1 << "-1" << "折數必須界於 0～100 範圍內" << "折數設定" << "折數" << "";
        QTest::newRow("card: 折數 letters") << "Frm_bk_setdisc" << 1 << "八折" << "租書折數必須是整數!!" << "折數設定" << "折數" << "";
        QTest::newRow("card: 折數 empty") << "Frm_bk_setdisc" << 1 << "" << "租書折數不可空白!!" << "折數設定" << "折數" << "";
        QTest::newRow("card: 折數 80.5") << "Frm_bk_setdisc" << 1 << "80.5" << "租書折數必須是整數!!" << "折數設定" << "折數" << "";
        QTest::newRow("card: 折數 0") << "Frm_bk_setdisc" << 1 << "0" << ok << "折數設定" << "折數" << "0";
        QTest::newRow("card: 折數 100") << "Frm_bk_setdisc" << 1 << "100" << ok << "折數設定" << "折數" << "100";
        QTest::newRow("card: empty price") << "Frm_bk_setdisc" << 0 << "" << "購買金額不可空白!!" << "折數設定" << "元" << "";
        QTest::newRow("card: empty months") << "Frm_bk_setdisc" << 2 << "" << "有效月份不可空白!!" << "折數設定" << "月份" << "";
        QTest::newRow("card: no month") << "Frm_bk_setdisc" << 2 << "0" << "〔有效月份〕必須介於 1 至 1200" << "折數設定" << "月份" << "";
        QTest::newRow("card: months a fraction") << "Frm_bk_setdisc" << 2 << "1.5" << "有效月份必須是整數!!" << "折數設定" << "月份" << "";
        QTest::newRow("hours: letters") << "Frm_bk_sethour" << 0 << "two" << "小時必須是整數!!" << "包時收費設定" << "時" << "";
        QTest::newRow("hours: price a fraction") << "Frm_bk_sethour" << 1 << "2.5" << "元/點必須是整數!!" << "包時收費設定" << "元" << "";
        QTest::newRow("hours: empty price") << "Frm_bk_sethour" << 1 << "" << "元/點不可空白!!" << "包時收費設定" << "元" << "";
        QTest::newRow("hours: empty hours") << "Frm_bk_sethour" << 0 << "" << "小時不可空白!!" << "包時收費設定" << "時" << "";
        QTest::newRow("per time: empty price") << "Frm_bk_setmin" << 1 << "" << "元/點不可空白!!" << "計時收費設定" << "元" << "";
        QTest::newRow("per time: empty minutes") << "Frm_bk_setmin" << 0 << "" << "分鐘不可空白!!" << "計時收費設定" << "分" << "";
        // Minutes and price of this editor take up to two decimals, unlike the whole-number boxes
        // of the others: 7.5 is held as 750 hundredths.
        QTest::newRow("per time: minutes with a fraction") << "Frm_bk_setmin" << 0 << "7.5" << ok << "計時收費設定" << "分" << "7.5";
        QTest::newRow("per time: price with a fraction") << "Frm_bk_setmin" << 1 << "0.25" << ok << "計時收費設定" << "元" << "0.25";
        QTest::newRow("per time: 分 0 means no tariff") << "Frm_bk_setmin" << 0 << "0" << ok << "計時收費設定" << "分" << "0";
        QTest::newRow("per time: letters in 分") << "Frm_bk_setmin" << 0 << "六十" << "分鐘必須是數字!!" << "計時收費設定" << "分" << "";
        QTest::newRow("per time: free minutes a fraction") << "Frm_bk_setmin" << 2 << "2.5" << "未滿必須是整數!!" << "計時收費設定" << "未滿" << "";
        QTest::newRow("per time: 折數 letters") << "Frm_bk_setmin" << 4 << "9O" << "折數必須是整數!!" << "計時收費設定" << "折數" << "";
        // This box may be left empty, and empty is stored as null, which is not the same as a
        // typed 0.
        QTest::newRow("per time: empty is none") << "Frm_bk_setmin" << 3 << "" << ok << "計時收費設定" << "滿分" << "<null>";
        QTest::newRow("promotion: threshold a fraction") << "Frm_user_sales" << 1 << "1.5" << "滿時分必須是整數!!" << "折扣設定" << "滿分" << "";
        // Here an empty box stands for 0, so what a blank means is settled field by field:
        // refused, null or 0.
        QTest::newRow("promotion: empty discount is 0") << "Frm_user_sales" << 2 << "" << ok << "折扣設定" << "折扣" << "0";
        // Values past their kind's range, once stored as typed.
        QTest::newRow("monthly: price below 0") << "Frm_bk_setmon" << 0 << "-600" << "〔預付金額〕必須介於 0 至 99999999"
                                                << "包月設定" << "元" << "";
        // The largest value a 64-bit integer holds. It reads as a number without trouble and fails
        // on the range alone.
        QTest::newRow("monthly: price 2^63 - 1") << "Frm_bk_setmon" << 0 << "9223372036854775807"
                                                 << "〔預付金額〕必須介於 0 至 99999999" << "包月設定" << "元" << "";
        // One more than a 64-bit integer can hold. It must still be called out of range; reading
        // it straight into an integer would fail and report that it is no integer.
        QTest::newRow("monthly: price 2^63") << "Frm_bk_setmon" << 0 << "9223372036854775808"
                                             << "〔預付金額〕必須介於 0 至 99999999" << "包月設定" << "元" << "";
        QTest::newRow("per time: price 2^63") << "Frm_bk_setmin" << 1 << "9223372036854775808"
                                              << "〔元/點〕必須介於 0 至 99999999.99" << "計時收費設定" << "元" << "";
        QTest::newRow("monthly: months below 0") << "Frm_bk_setmon" << 1 << "-1" << "〔月數〕必須介於 1 至 1200"
                                                 << "包月設定" << "月" << "";
        QTest::newRow("card: months below 0") << "Frm_bk_setdisc" << 2 << "-3" << "〔有效月份〕必須介於 1 至 1200"
                                              << "折數設定" << "月份" << "";
        QTest::newRow("hours: below 0") << "Frm_bk_sethour" << 0 << "-2" << "〔小時〕必須介於 0 至 99999999"
                                        << "包時收費設定" << "時" << "";
        QTest::newRow("hours: price below 0") << "Frm_bk_sethour" << 1 << "-70" << "〔元/點〕必須介於 0 至 99999999"
                                              << "包時收費設定" << "元" << "";
        QTest::newRow("per time: 分 below 0") << "Frm_bk_setmin" << 0 << "-60" << "〔分鐘〕必須介於 0 至 99999999.99"
                                              << "計時收費設定" << "分" << "";
        // 0.125 would be 12.5 hundredths, which the column cannot hold, so it is refused with its
        // own message and not rounded.
        QTest::newRow("per time: price a third decimal") << "Frm_bk_setmin" << 1 << "0.125" << "〔元/點〕最多 2 位小數"
                                                         << "計時收費設定" << "元" << "";
        QTest::newRow("per time: 折數 150") << "Frm_bk_setmin" << 4 << "150" << "折數必須界於 0～100 範圍內"
                                            << "計時收費設定" << "折數" << "";
        QTest::newRow("promotion: 折扣 -10") << "Frm_user_sales" << 2 << "-10" << "折數必須界於 0～100 範圍內"
                                             << "折扣設定" << "折扣" << "";
        QTest::newRow("promotion: threshold below 0") << "Frm_user_sales" << 1 << "-60" << "〔滿時分〕必須介於 0 至 99999999"
                                                      << "折扣設定" << "滿分" << "";
    }
    void numberBoxes()
    {
        QFETCH(QString, window);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        PriceListWindow *w = openEditor(window);
        // The window has to be shown and active, because focusWidget() below gives a box only
        // inside the active window.
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QList<QLineEdit *> boxes = boxesOf(w);
        w->CMDBut_Click(0);
        // The boxes a row needs filled right; the box of the case as typed.
        const QHash<QString, QStringList> filled{{QStringLiteral("Frm_bk_setmon"), {"600", "1"}},
                                                 {QStringLiteral("Frm_bk_setdisc"), {"1000", "80", "1"}},
                                                 {QStringLiteral("Frm_bk_sethour"), {"2", "70"}},
                                                 {QStringLiteral("Frm_bk_setmin"), {"60", "40"}}};
        // The promotions editor has no entry, so its list is empty and its boxes keep the values
        // they open with. The per-time editor fills the first two of its five boxes and leaves the
        // rest blank.
        const QStringList fill = filled.value(window);
        for (int i = 0; i < fill.size(); ++i)
            boxes.at(i)->setText(fill.at(i));
        // Typed after the filling, so it replaces the good value in the box under test and every
        // other box stays valid; the message can then come from this box alone.
        boxes.at(box)->setText(typed);
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), message);
        if (message.isEmpty()) {
            // Exactly one row with the expected value. The table was empty before, so the row read
            // is the one just added.
            QCOMPARE(rows(table, column, QStringLiteral("rid")), QStringList{stored});
        } else {
            QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0);
            QCOMPARE(boxes.at(box)->text(), typed);  // kept for the correction
            // The focus goes to the refused box, so the wrong value can be corrected at once while
            // add mode is still on.
            QCOMPARE(QApplication::focusWidget(), boxes.at(box));
            QVERIFY(w->Bar->editing());
        }
    }

    // The engine itself, whoever calls it: a row without its price, points or
    // term is refused naming the field and nothing is written; a change that
    // empties one is refused too.
    void blankPricesAreRefusedAtSave_data()
    {
        // These cases call RuleTables::save() without a window. The texts give values by column
        // name, and a column left out counts as blank in a new row.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("texts");  // column=text;…
        QTest::addColumn<QString>("message");
        QTest::newRow("points: no 元") << "點數設定" << "點=100;折數=100" << "〔購買金額〕不可空白";
        QTest::newRow("points: 元 blank") << "點數設定" << "元= ;點=100" << "〔購買金額〕不可空白";
        QTest::newRow("points: no 點") << "點數設定" << "元=500;點=" << "〔配發點數〕不可空白";
        QTest::newRow("monthly: no 元") << "包月設定" << "月=1" << "〔預付金額〕不可空白";
        QTest::newRow("monthly: no 月") << "包月設定" << "元=600" << "〔月數〕不可空白";
        QTest::newRow("monthly: 月 0") << "包月設定" << "元=600;月=0" << "〔月數〕必須介於 1 至 1200";
        QTest::newRow("card: no 元") << "折數設定" << "折數=80;月份=1" << "〔購買金額〕不可空白";
        QTest::newRow("card: no 折數") << "折數設定" << "元=1000;月份=1" << "〔租書折數〕不可空白";
        QTest::newRow("card: 月份 0") << "折數設定" << "元=1000;折數=80;月份=0" << "〔有效月份〕必須介於 1 至 1200";
        QTest::newRow("hours: no 元/點") << "包時收費設定" << "時=2" << "〔元/點〕不可空白";
        QTest::newRow("per time: no 元/點") << "計時收費設定" << "項目=計時;分=60" << "〔元/點〕不可空白";
        QTest::newRow("per time: no 分") << "計時收費設定" << "項目=計時;元=40" << "〔分鐘〕不可空白";
        QTest::newRow("points: whole") << "點數設定" << "元=500;點=600" << "";
        // A typed 0 is a price and is accepted; what is refused is a price left blank.
        QTest::newRow("monthly: whole, 元 0 typed") << "包月設定" << "元=0;月=1" << "";
        QTest::newRow("card: whole") << "折數設定" << "元=1000;折數=80;月份=1" << "";
    }
    void blankPricesAreRefusedAtSave()
    {
        QFETCH(QString, table);
        QFETCH(QString, texts);
        QFETCH(QString, message);
        // The rule table behind each of five price lists, found by its database name. Promotions
        // are absent, and no case names them.
        const QHash<QString, const RowIdTable *> tables{{QStringLiteral("點數設定"), &PriceLists::pointPackages()},
                                                        {QStringLiteral("包月設定"), &PriceLists::monthlyPackages()},
                                                        {QStringLiteral("折數設定"), &PriceLists::discountCards()},
                                                        {QStringLiteral("包時收費設定"), &PriceLists::hourPackages()},
                                                        {QStringLiteral("計時收費設定"), &PriceLists::timeCharges()}};
        QHash<QString, QString> typed;
        // Each part is split at "=": "點=" gives an empty text and "元= " a single blank, and both
        // must be refused like a column that is not given.
        for (const QString &pair : texts.split(QLatin1Char(';')))
            typed.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        const RowIdTable &t = *tables.value(table);
        // The row id -1 asks for a new row; a real row id, as further down, asks for a change.
        const PostingResult r = RuleTables::save(t, -1, typed);
        QCOMPARE(r.message, message);
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty())
            return;
        // A change that empties a required box keeps the row as it was.
        const qint64 rowId = ShopRows::count(QStringLiteral("SELECT MAX(rid) FROM %1").arg(table));
        // Only 元 is handed over, holding a blank. The other columns are not mentioned and must not
        // be the reason for the refusal.
        const PostingResult change = RuleTables::save(t, rowId, {{QStringLiteral("元"), QStringLiteral(" ")}});
        QVERIFY(change.refused());
        QVERIFY(change.message.endsWith(QStringLiteral("〕不可空白")));
        // The refused change must not have reached the table: no row of it has lost its price.
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 元 IS NULL").arg(table)), 0);
    }

    void aChangedRowKeepsTheValueOfAnEmptyBox()
    {
        // Written in stored form: 分 and 元 are in hundredths, so 6000 and 4000 show as 60 and 40,
        // while 5, 306 and 90 show unchanged.
        exec(QStringLiteral("INSERT INTO 計時收費設定 (項目, 分, 元, 未滿, 滿分, 折數, 基數) VALUES "
                            "('計時', 6000, 4000, 5, 306, 90, 1)"));
        auto *w = open<Frm_bk_setmin>("Frm_bk_setmin");
        pick(w, 1);
        QCOMPARE(boxTexts(w), QStringLiteral("60|40|5|306|90"));
        w->CMDBut_Click(1);
        w->Txt[1]->setText(QStringLiteral("42.5"));
        // In a change an empty box means the stored value is left alone, so 未滿 stays 5. In a new
        // row the same empty box would be stored as null or refused, depending on the field.
        w->Txt[2]->clear();
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // 元 is the one column that changed. 基數 keeps its 1 too, as the pick ticked its box and the
        // save wrote it back.
        QCOMPARE(rows(QStringLiteral("計時收費設定"), QStringLiteral("項目, 分, 元, 未滿, 滿分, 折數, 基數"),
                      QStringLiteral("分")),
                 QStringList{QStringLiteral("計時|60|42.5|5|306|90|1")});
        QCOMPARE(listColumn(w->LView, 3), QStringList{QStringLiteral("42.5")});
    }

    // A row deleted at another station after the list was filled: a click
    // names it and reloads, a save or delete is refused and changes no other
    // row.
    void aRowGoneAtAnotherStation_data()
    {
        // The table column also carries the column list, ready to be put between INSERT INTO and
        // VALUES; the test cuts the bare name off at the first blank.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("values");  // two rows, the first sorting first
        QTest::addColumn<QString>("notFound");
        QTest::newRow("points") << "Frm_bk_setvip" << "點數設定 (元, 點, 折數, 限類, 免本, 新金, 次金, 舊金)"
                                << "(100, 10, 100, '0', 0, 0, 0, 0), (200, 25, 100, '0', 0, 0, 0, 0)"
                                << "系統未找到〔點數購買：100〕元的設定值.";
        QTest::newRow("monthly") << "Frm_bk_setmon" << "包月設定 (元, 月)" << "(100, 1), (200, 2)"
                                 << "系統未找到〔預付金額：100〕元的包月設定值.";
        QTest::newRow("card") << "Frm_bk_setdisc" << "折數設定 (元, 折數, 月份)" << "(100, 80, 1), (200, 70, 2)"
                              << "系統未找到〔折數購買：100〕元的設定值.";
        QTest::newRow("hours") << "Frm_bk_sethour" << "包時收費設定 (時, 元)" << "(1, 40), (2, 70)"
                               << "系統未找到〔包時收費：1〕小時的設定值.";
        // 6000 in 分 is 60 minutes, and the message must name the 60 the user sees.
        QTest::newRow("per time") << "Frm_bk_setmin" << "計時收費設定 (項目, 分, 元)" << "('計時', 6000, 4000), ('包廂', 9000, 6000)"
                                  << "系統未找到〔計時收費：60〕分鐘的設定值.";
        QTest::newRow("promotion") << "Frm_user_sales" << "折扣設定 (項目, 滿分, 折扣)" << "('包時', 3, 80), ('計時', 30, 90)"
                                   << "系統未找到〔折扣設定：包時〕項目的設定值.";
    }
    void aRowGoneAtAnotherStation()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, values);
        QFETCH(QString, notFound);
        const QString tableName = table.section(QLatin1Char(' '), 0, 0);
        exec(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, values));
        // Row ids grow as rows are added, so the smallest belongs to the first row of values and
        // the largest to the second.
        const qint64 first = ShopRows::count(QStringLiteral("SELECT MIN(rid) FROM %1").arg(tableName));
        const qint64 second = ShopRows::count(QStringLiteral("SELECT MAX(rid) FROM %1").arg(tableName));
        auto gone = [&](qint64 rid) { exec(QStringLiteral("DELETE FROM %1 WHERE rid = ?").arg(tableName), {rid}); };
        auto left = [&] { return ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tableName)); };

        // A click on a line whose row went meanwhile.
        PriceListWindow *w = openEditor(window);
        gone(first);
        pickRow(w, first);
        QCOMPARE(lastMessage(), notFound);
        // The click reloaded the list, so the missing line is gone from it and the other row
        // remains, with no pick made.
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->Bar->pickedPosition(), 0);

        // 儲存 of a change to a row deleted after it was picked: refused, the
        // typed boxes kept, the list reloaded, the mode kept.
        exec(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, values));
        // The second row of the first insert is still there and two more were added, so three
        // lines are listed now. They are clicked by row id, because equal rows make the position
        // uncertain.
        w->LoadList();
        pickRow(w, second);
        const qint64 picked = second;
        w->CMDBut_Click(1);
        QList<QLineEdit *> boxes = boxesOf(w);
        // The first box of the promotions editor is read-only and the second is its threshold, so
        // its discount box is used. 55 is valid in each editor's box, so the save gets past the
        // number checks to the missing row.
        const int typedBox = window == QStringLiteral("Frm_user_sales") ? 2 : 1;
        boxes.at(typedBox)->setText(QStringLiteral("55"));
        const QString typed = boxTexts(w);
        const qint64 before = left();
        gone(picked);
        Msg::history().clear();
        w->CMDBut_Click(4);
        QVERIFY2(lastMessage().contains(QStringLiteral("指定的資料已不存在")), qPrintable(lastMessage()));
        // Three rows less the deleted one leaves two. A save that inserted the row when its update
        // found nothing would leave three.
        QCOMPARE(left(), before - 1);  // nothing added in its place
        QCOMPARE(boxTexts(w), typed);
        QCOMPARE(w->LView->topLevelItemCount(), int(before - 1));
        QVERIFY(w->Bar->editing());

        // 刪除 of a row deleted after it was picked: refused, no other row goes.
        w->CMDBut_Click(5);
        pick(w, 1);
        // The bar gives the row id of the pick, so exactly the row about to be deleted in the
        // window is taken away first.
        gone(w->Bar->pickedRowId());
        const qint64 remaining = left();
        Msg::history().clear();
        w->CMDBut_Click(2);
        QVERIFY2(lastMessage().contains(QStringLiteral("指定的資料已不存在")), qPrintable(lastMessage()));
        // One row is left, and the refused delete must not take it in place of the one that is
        // gone.
        QCOMPARE(left(), remaining);
        QCOMPARE(w->LView->topLevelItemCount(), int(remaining));
    }

    void pointsPackageKeepsItsTicks()
    {
        auto *w = open<Frm_bk_setvip>("Frm_bk_setvip");
        // A new package discounts every category, so all are ticked when the window opens;
        // unticking makes the exceptions.
        QCOMPARE(tickedNames(w), kCategories);
        QCOMPARE(w->Cmb1->count(), 3);
        QCOMPARE(w->Cmb1->currentText(), kCategories.first());
        QVERIFY(!w->Cmb1->isEditable());

        w->CMDBut_Click(0);
        // In box order: price 1000, points 120, discount 90, free books 2, then 5, 4 and 3 for 新金,
        // 次金 and 舊金. All differ, so two boxes swapped on the way to the table would show.
        for (int i = 0; i < 7; ++i)
            w->Txt[size_t(i)]->setText(QStringList{"1000", "120", "90", "2", "5", "4", "3"}.at(i));
        category(w, QStringLiteral("漫畫"))->setCheckState(0, Qt::Unchecked);
        category(w, QStringLiteral("漫畫週刊"))->setCheckState(0, Qt::Unchecked);
        w->Cmb1->setCurrentText(QStringLiteral("漫畫週刊"));
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // With something unticked 限類 is 1, and 不折 lists the unticked names, not the ticked ones,
        // joined by a comma. 漫畫週刊 comes a second time as 免類, the category chosen for the free
        // books.
        QCOMPARE(points(), QStringList{QStringLiteral("1000|120|90|1|漫畫,漫畫週刊|漫畫週刊|2|5|4|3")});
        // The mode stays; every category is ticked again and the first is free.
        QVERIFY(w->Bar->editing());
        QCOMPARE(tickedNames(w), kCategories);
        QCOMPARE(w->Cmb1->currentText(), kCategories.first());
        QCOMPARE(boxTexts(w), QStringLiteral("0|0|100|0|0|0|0"));

        // Reopened, the package shows as typed.
        WindowRegistry::unload(QStringLiteral("Frm_bk_setvip"));
        w = open<Frm_bk_setvip>("Frm_bk_setvip");
        QCOMPARE(listColumn(w->LView, 5), QStringList{QStringLiteral("漫畫,漫畫週刊")});
        pick(w, 1);
        QCOMPARE(boxTexts(w), QStringLiteral("1000|120|90|2|5|4|3"));
        // The ticks are worked out backwards from 不折: the two names stored there are unticked and
        // the remaining category is ticked.
        QCOMPARE(tickedNames(w), QStringList{QStringLiteral("A小說")});
        QCOMPARE(w->Cmb1->currentText(), QStringLiteral("漫畫週刊"));
        // The name's colour follows its tick: blue when ticked, black when not.
        QCOMPARE(category(w, QStringLiteral("A小說"))->foreground(1).color(), QColor(0, 0, 255));
        QCOMPARE(category(w, QStringLiteral("漫畫"))->foreground(1).color(), QColor(0, 0, 0));
    }

    void unticksAreReadAsWholeNames_data()
    {
        QTest::addColumn<QString>("limited");
        QTest::addColumn<QString>("unticked");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("saved");  // 限類|不折 after saving the row again
        QTest::newRow("a name inside a longer one stays ticked")
            << "1" << "漫畫週刊" << QStringList{"A小說", "漫畫"} << "1|漫畫週刊";
        // 0 means the discount is not limited to some categories, so the stored 漫畫 is passed over.
        // Saving again writes what is shown, all ticked, and so empties 不折.
        QTest::newRow("限類 0 ticks all, whatever 不折 holds") << "0" << "漫畫" << kCategories << "0|";
        // A null 限類 does not count as 0: the stored exceptions still apply, and the next save
        // fills it with 1.
        QTest::newRow("限類 null reads 不折") << "<null>" << "A小說" << QStringList{"漫畫", "漫畫週刊"} << "1|A小說";
    }
    void unticksAreReadAsWholeNames()
    {
        QFETCH(QString, limited);
        QFETCH(QString, unticked);
        QFETCH(QStringList, ticked);
        QFETCH(QString, saved);
        // Written by SQL, since the window would not produce some of these states, such as 限類 0
        // together with a name in 不折.
        exec(QStringLiteral("INSERT INTO 點數設定 (元, 點, 折數, 限類, 不折, 免類, 免本, 新金, 次金, 舊金) VALUES "
                            "(500, 50, 100, ?, ?, '', 0, 0, 0, 0)"),
             {limited == QStringLiteral("<null>") ? QVariant(QMetaType::fromType<QString>()) : QVariant(limited),
              unticked});
        auto *w = open<Frm_bk_setvip>("Frm_bk_setvip");
        // Moved off the first entry, so it can be seen that picking a package with an empty 免類
        // leaves the choice alone and does not reset it.
        w->Cmb1->setCurrentIndex(1);
        pick(w, 1);
        QCOMPARE(tickedNames(w), ticked);
        QCOMPARE(w->Cmb1->currentText(), QStringLiteral("漫畫"));  // an empty 免類 leaves the choice
        w->CMDBut_Click(1);
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // The save stores whatever the free-category list shows, so the package that had no 免類 now
        // has 漫畫.
        QCOMPARE(rows(QStringLiteral("點數設定"), QStringLiteral("限類, 不折, 免類"), QStringLiteral("元")),
                 QStringList{saved + QStringLiteral("|漫畫")});
    }

    void pointsChecksRefuseInTheWindow()
    {
        auto *w = open<Frm_bk_setvip>("Frm_bk_setvip");
        // Shown and activated because the focus is checked several times below.
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Modify without a pick asks for one before any check.
        w->CMDBut_Click(1);
        w->Txt[2]->setText(QStringLiteral("x"));
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        w->CMDBut_Click(5);
        w->CMDBut_Click(0);
        // Two faults together: a discount of 120 and an empty free-book count. The count is
        // reported first, so that check comes before the discount's range.
        w->Txt[2]->setText(QStringLiteral("120"));
        w->Txt[3]->clear();
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("免費本數必須是數值"));
        w->Txt[3]->setText(QStringLiteral("1"));
        // The signal is sent as a click on the button would send it, which also tests that the
        // button is connected.
        emit w->Cmdb[1]->Click();  // 全否
        QVERIFY(tickedNames(w).isEmpty());
        // The discount is still 120 and now no category is ticked either. The discount is named
        // and gets the focus; the ticks are checked after it.
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("折數必須界於 0～100 範圍內"));
        QCOMPARE(QApplication::focusWidget(), w->Txt[2]);
        w->Txt[2]->setText(QStringLiteral("80"));
        // Put on another box first, so it can be seen that the message about the ticks moves the
        // focus nowhere: that fault belongs to no box.
        w->Txt[5]->setFocus();
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("指定書類折扣必須1個書類(含)以上"));
        QCOMPARE(QApplication::focusWidget(), w->Txt[5]);  // the focus stays
        emit w->Cmdb[0]->Click();  // 全選
        // The whole-number check of the price comes after the window's own checks on discount and
        // ticks, so it shows only now that those pass.
        w->Txt[0]->setText(QStringLiteral("99.5"));
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("購買金額必須是整數!!"));
        QCOMPARE(points(), QStringList());
        // An empty 購買金額 or 配發點數 is no package: refused, never saved as 0.
        w->Txt[0]->setText(QStringLiteral("100"));
        const QString typedPoints = w->Txt[1]->text();
        w->Txt[1]->clear();
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("〔配發點數〕不可空白"));
        QCOMPARE(QApplication::focusWidget(), w->Txt[1]);
        QCOMPARE(points(), QStringList());
        w->Txt[1]->setText(typedPoints);
        Msg::history().clear();
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // All categories are ticked, so 限類 is 0 and 不折 is empty. The 0 points were in the box as a
        // figure and are accepted, where an empty box was refused just before.
        QCOMPARE(points(), QStringList{QStringLiteral("100|0|80|0||A小說|1|0|0|0")});
    }

    void withoutCategoriesEverySaveIsRefused()
    {
        // Removed before the window opens, so its category list is empty and the free-category
        // list has nothing to select.
        exec(QStringLiteral("DELETE FROM 類別"));
        auto *w = open<Frm_bk_setvip>("Frm_bk_setvip");
        QCOMPARE(w->LView1->topLevelItemCount(), 0);
        QCOMPARE(w->Cmb1->currentIndex(), -1);
        w->CMDBut_Click(0);
        w->CMDBut_Click(4);
        // With no category there can be no tick, and a package needs one at least, so no package
        // can be saved until the shop has categories.
        QCOMPARE(lastMessage(), QStringLiteral("指定書類折扣必須1個書類(含)以上"));
        QCOMPARE(points(), QStringList());
    }

    void alertModeIsStoredInAnyState_data()
    {
        QTest::addColumn<int>("button");  // -1 browse, 0 add, 1 modify
        QTest::newRow("browse") << -1;
        QTest::newRow("add") << 0;
        QTest::newRow("modify") << 1;
    }
    void alertModeIsStoredInAnyState()
    {
        QFETCH(int, button);
        // The mode lives in two places, the table and the running program's ShopSettings. Both
        // start at 1 here, so the test can see each of them change.
        exec(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 1"));
        ShopSettings.HourAlertMode = 1;
        auto *w = open<Frm_bk_sethour>("Frm_bk_sethour");
        QVERIFY(w->Opta[1]->isChecked());
        if (button >= 0)
            w->CMDBut_Click(button);
        w->Txt[0]->setText(QStringLiteral("3"));
        w->Opta[2]->setChecked(true);
        // Storing the mode has its own button, apart from the price row's save, and works whether
        // or not a row is being edited.
        emit w->CMDButa->Click();
        QCOMPARE(lastMessage(), QStringLiteral("計時〔提醒方式〕儲存 OK"));
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT 方式 FROM 包時提示設定")), 2);
        QCOMPARE(ShopSettings.HourAlertMode, 2);  // this station announces by it from now on
        // The add or modify state is the same as before, and the 3 typed for a price row was
        // neither cleared nor saved.
        QCOMPARE(w->Bar->editing(), button >= 0);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("3"));  // the price boxes untouched
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 包時收費設定")), 0);

        // Mode 0 is a real choice and is stored like the others, not taken for a missing value.
        w->Opta[0]->setChecked(true);
        emit w->CMDButa->Click();
        QCOMPARE(ShopSettings.HourAlertMode, 0);
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT 方式 FROM 包時提示設定")), 0);
    }

    void alertModeWithoutItsRowIsNotStored()
    {
        auto *w = open<Frm_bk_sethour>("Frm_bk_sethour");
        // The row is deleted with the window already open. The mode is written by updating that
        // row, so without it nothing can be stored, and this must not pass for success.
        exec(QStringLiteral("DELETE FROM 包時提示設定"));
        ShopSettings.HourAlertMode = 1;
        w->Opta[0]->setChecked(true);
        emit w->CMDButa->Click();
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().contains(QStringLiteral("未儲存")), qPrintable(lastMessage()));
        QVERIFY(!lastMessage().contains(QStringLiteral("OK")));
        // The running setting keeps the old mode, so the program does not act on one that the
        // table does not hold.
        QCOMPARE(ShopSettings.HourAlertMode, 1);
    }

    void aChosenModeNotStoredGivesWayToTheStoredOne()
    {
        exec(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 2"));
        auto *w = open<Frm_bk_sethour>("Frm_bk_sethour");
        QVERIFY(w->Opta[2]->isChecked());
        // Chosen but not stored with its button. Saving a price row must not store it as a side
        // effect, and the reload after that save brings the option back to the stored 2.
        w->Opta[0]->setChecked(true);
        w->CMDBut_Click(0);
        w->Txt[0]->setText(QStringLiteral("2"));
        w->Txt[1]->setText(QStringLiteral("70"));
        w->CMDBut_Click(4);
        QCOMPARE(rows(QStringLiteral("包時收費設定"), QStringLiteral("時, 元"), QStringLiteral("時")),
                 QStringList{QStringLiteral("2|70")});
        QVERIFY(w->Opta[2]->isChecked());
        QCOMPARE(boxTexts(w), QStringLiteral("0|0"));

        // A stored mode of no option selects none.
        WindowRegistry::unload(QStringLiteral("Frm_bk_sethour"));
        // 7 matches none of the three options. Leaving all of them off is expected, not falling
        // back to the first.
        exec(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 7"));
        w = open<Frm_bk_sethour>("Frm_bk_sethour");
        for (QRadioButton *o : w->Opta)
            QVERIFY(!o->isChecked());
    }

    void perTimeKindsAndBase()
    {
        // A row the window could not have made: its kind is not one of the three options and 基數 is
        // null. The stored 3000 and 1000 are 30 minutes and 10 元.
        exec(QStringLiteral("INSERT INTO 計時收費設定 (項目, 分, 元, 基數) VALUES ('其他', 3000, 1000, NULL)"));
        auto *w = open<Frm_bk_setmin>("Frm_bk_setmin");
        QVERIFY(w->Opta[0]->isChecked());
        QVERIFY(!w->Chk->isChecked());
        w->CMDBut_Click(0);
        w->Opta[1]->setChecked(true);
        w->Chk->setChecked(true);
        w->Txt[0]->setText(QStringLiteral("60"));
        w->Txt[1]->setText(QStringLiteral("60"));
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(listColumn(w->LView, 1), (QStringList{QStringLiteral("其他"), QStringLiteral("包廂")}));
        // A null 基數 is shown as an empty cell, and a ticked box as 1.
        QCOMPARE(listColumn(w->LView, 7), (QStringList{QString(), QStringLiteral("1")}));
        QVERIFY(w->Opta[0]->isChecked());  // cleared: 計時, unticked
        QVERIFY(!w->Chk->isChecked());
        // A second row of the same kind is kept (its price typed again: a
        // row without one is refused).
        w->Opta[1]->setChecked(true);
        w->Txt[0]->setText(QStringLiteral("90"));
        w->Txt[1]->setText(QStringLiteral("60"));
        w->CMDBut_Click(4);
        // By minutes the rows are 30, 60 and 90. The untouched one keeps its null, and the two
        // saved from the window hold 1 and 0, so an unticked box is written as 0 and not as null.
        QCOMPARE(rows(QStringLiteral("計時收費設定"), QStringLiteral("項目, 分, 基數"), QStringLiteral("分")),
                 (QStringList{QStringLiteral("其他|30|<null>"), QStringLiteral("包廂|60|1"), QStringLiteral("包廂|90|0")}));

        // A kind none of the three leaves the choice; a null 基數 the box.
        w->CMDBut_Click(5);
        w->Opta[2]->setChecked(true);
        w->Chk->setChecked(true);
        // The third option and the tick are set beforehand, so it can be seen that this row
        // changes neither: its kind has no option and its 基數 gives no answer.
        pick(w, 1);
        QVERIFY(w->Opta[2]->isChecked());
        QVERIFY(w->Chk->isChecked());
        QCOMPARE(boxTexts(w), QStringLiteral("30|10|||"));
        // Here the stored 包廂 selects the second option, and the stored 0, unlike null, takes the
        // tick away.
        pick(w, 3);
        QVERIFY(w->Opta[1]->isChecked());
        QVERIFY(!w->Chk->isChecked());
    }

    void promotionItemsAndUnits()
    {
        exec(QStringLiteral("INSERT INTO 折扣設定 (項目, 滿分, 折扣) VALUES ('計時', 30, 90), ('包時', 3, 80), "
                            "('其他', 5, 70)"));
        auto *w = open<Frm_user_sales>("Frm_user_sales");
        QVERIFY(w->Opta[0]->isChecked());
        QCOMPARE(w->Label1[3]->text(), QStringLiteral("(單位：時)"));
        QVERIFY(w->Txt[0]->isReadOnly());
        QCOMPARE(w->SSTab1->tabText(0), QStringLiteral("促銷活動 - 折扣%"));
        // Goes by each line's item and not by its place, so the test does not depend on how the
        // list sorts the items.
        for (int i = 0; i < w->LView->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = w->LView->topLevelItem(i);
            const bool hours = item->text(1) == QStringLiteral("包時");
            // The threshold is stored as a bare number and gets its unit from the item: hours for
            // 包時, in red, and minutes for any other, in blue. So 3 shows as 3小時 and 5 of 其他 as
            // 5分鐘.
            QCOMPARE(item->text(2).endsWith(hours ? QStringLiteral("小時") : QStringLiteral("分鐘")), true);
            QCOMPARE(item->foreground(2).color(), hours ? QColor(255, 0, 0) : QColor(0, 0, 255));
            // The percent sign stands in the column's heading, so the cells hold the number alone.
            QVERIFY(!item->text(3).contains(QLatin1Char('%')));
        }
        QVERIFY(listColumn(w->LView, 2).contains(QStringLiteral("3小時")));
        QVERIFY(listColumn(w->LView, 2).contains(QStringLiteral("30分鐘")));
        QVERIFY(listColumn(w->LView, 2).contains(QStringLiteral("5分鐘")));

        // Choosing 計時 after typing changes only the item and the unit.
        w->CMDBut_Click(0);
        w->Txt[1]->setText(QStringLiteral("45"));
        // click() acts like a user's click and sends the option's clicked signal, which
        // setChecked() would not do.
        w->Opta[1]->click();
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("計時"));
        QCOMPARE(w->Label1[3]->text(), QStringLiteral("(單位：分)"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("45"));
        w->CMDBut_Click(4);
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 折扣設定 WHERE 項目 = '計時' AND 滿分 = 45")), 1);
        // The save clears the entry back to its opening state, where the item is 包時.
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("包時"));

        // A row of another item selects no option and keeps the item box.
        w->CMDBut_Click(5);
        w->Opta[2]->click();
        // indexOf() counts from 0 and pick() from 1, hence the + 1 below. The row is searched for
        // by its item, as its place depends on the sorting.
        const int other = int(listColumn(w->LView, 1).indexOf(QStringLiteral("其他")));
        pick(w, other + 1);
        QVERIFY(w->Opta[2]->isChecked());
        // 包廂 comes from the option clicked just before. The picked row's threshold is shown, but
        // its item 其他 has no option, so the item box is left as it was.
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("包廂"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("5"));
    }
};

// The window tests need a QApplication, which this creates before running the slots and their data
// rows.
QTEST_MAIN(TestPriceLists)
#include "tstdb_pricelists.moc"
