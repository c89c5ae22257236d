// 每月優惠日設定: the window as it opens, add and change with their checks
// (the first failing message only, the fields kept), the picked rule changed
// and deleted by its row id, the day buttons, 清欄位, Esc, and FAVORABLE.TXT
// through its buttons.
#include "TestShop.h"
#include "WindowRights.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "db/QueryFacade.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "settings/Frm_user_fdayset.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {

// The name passed here is the one cleanup() unloads and escapeCloses() asks about, so the three
// have to stay the same.
Frm_user_fdayset *editor() { return WindowRegistry::window<Frm_user_fdayset>(QStringLiteral("Frm_user_fdayset")); }

// 類別|對象|新書|舊書|執行|限本|本起|本止|租金|折數|金折|days (1-based, joined by ","), by row id.
QStringList rules()
{
    QStringList out;
    // Ordered by row id, the rules come back in the order they were inserted, whatever order the
    // window lists them in, so a test can compare the table without knowing the list's sorting.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 優惠日設定 ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells;
        for (const char *c : {"類別", "對象", "新書", "舊書", "執行", "限本", "本起", "本止"})
            cells << rs.text(QString::fromUtf8(c));
        // 租金 goes through money() and comes back in whole units: the 300 that addRule() stores
        // reads as 3. 折數 and 金折 are taken as they stand.
        cells << rs.money(QStringLiteral("租金")).text() << rs.text(QStringLiteral("折數")) << rs.text(QStringLiteral("金折"));
        QStringList days;
        // The days are 31 separate columns, a1 to a31, gathered here into one cell. A column
        // holding 1 adds its number, so a20 = 1 alone gives "20", and a rule without days ends in
        // an empty cell.
        for (int d = 1; d <= 31; ++d)
            if (rs.integer(QStringLiteral("a%1").arg(d)) == 1)
                days << QString::number(d);
        cells << days.join(QLatin1Char(','));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Writes a rule straight into the table, past the window's checks and without a reload of an open
// list, so it can also play another station. For 漫畫類 and day 2, rules() then gives
// 漫畫類|2|0|1|0|0|1|5|3|100|0|2; limit goes to 限本.
void addRule(const QString &category, int day, qint64 limit = 0)
{
    // The day chooses a column name, which a bound parameter cannot supply, so it is put into the
    // statement's text; category and limit are bound.
    exec(QStringLiteral("INSERT INTO 優惠日設定 (對象, 類別, 新書, 舊書, 執行, 限本, 本起, 本止, 租金, 折數, 金折, a%1) "
                        "VALUES (2, ?, 0, 1, 0, ?, 1, 5, 300, 100, 0, 1)")
             .arg(day),
         {category, limit});
}

QStringList listColumn(const QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

}  // namespace

// Each test runs between its own init() and cleanup(), so it starts from a new shop with two
// categories and no rule, and adds the rules it needs itself.
class TestDiscountDayEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        // These have to exist before a test opens the window, whose category list then has four
        // entries: 生日, 全部書類 and these two.
        for (const char *c : {"漫畫類", "小說類"})
            exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {QString::fromUtf8(c)});
        Msg::history().clear();
    }
    void cleanup()
    {
        // The window is unloaded while its shop still exists, since it works on that shop's
        // database. The next test then gets a new window with the defaults, not the fields left by
        // this one.
        WindowRegistry::unload(QStringLiteral("Frm_user_fdayset"));
        shop.reset();
    }

    void opensWithTheFirstEntriesAndTheDefaults()
    {
        Frm_user_fdayset *w = editor();
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("每月優惠日設定"));
        QStringList categories;
        for (int i = 0; i < w->Cmba->count(); ++i)
            categories << w->Cmba->itemText(i);
        // The two fixed entries must come first. The shop's own categories are checked by the
        // total of four alone, because their order among themselves depends on the database's
        // sorting.
        QCOMPARE(categories.mid(0, 2), (QStringList{"生日", "全部書類"}));
        QCOMPARE(categories.size(), 4);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("生日"));
        QVERIFY(!w->Cmba->isEditable());
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("點數零租"));
        QCOMPARE(w->Cmbb->count(), 6);
        QStringList numbers;
        for (QLineEdit *box : w->Txt)
            numbers << box->text();
        // The last box starts at 100 where the others start at 0, and 清欄位 brings back the same
        // values. Later tests show Txt[2] to be 本止 and Txt[3] to be 租金.
        QCOMPARE(numbers, (QStringList{"0", "0", "0", "0", "100"}));
        QVERIFY(w->Opta[0]->isChecked() && w->Optb[0]->isChecked());
        QVERIFY(!w->Chka[0]->isChecked() && !w->Chka[1]->isChecked());
        for (QCheckBox *c : w->Chk)
            QVERIFY(!c->isChecked());
        QCOMPARE(w->Chk[0]->text(), QStringLiteral("01"));
        QCOMPARE(w->Chk[30]->text(), QStringLiteral("31"));
        QCOMPARE(w->LView->columnCount(), 13);
        QCOMPARE(w->LView->headerItem()->text(0), QStringLiteral("編號"));
        QCOMPARE(w->LView->headerItem()->text(12), QStringLiteral("優惠日"));
        QCOMPARE(w->Bar->pickedPosition(), 0);
        QCOMPARE(w->CaBut[4]->Caption(), QStringLiteral("清欄位"));
        QCOMPARE(w->CbBut[1]->Caption(), QStringLiteral("匯入"));
    }

    // As it opens (生日 with 單次優惠), 新增 after ticking a book box and a
    // day stops at the birthday check until 單日優惠 is chosen; the refusal
    // keeps what was typed.
    void addingABirthdayRuleNeedsTheSingleDay()
    {
        Frm_user_fdayset *w = editor();
        w->Chka[1]->setChecked(true);
        // The boxes count from 0 and the days from 1, so Chk[19] is day 20, stored in a20.
        w->Chk[19]->setChecked(true);
        w->Txt[3]->setText(QStringLiteral("3"));
        w->Cmbb->setCurrentIndex(2);
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("當執行{生日優惠},必須是採用{單日}為主"));
        QCOMPARE(rules(), QStringList());
        QVERIFY(w->Chk[19]->isChecked());
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("3"));

        Msg::history().clear();
        w->Opta[1]->setChecked(true);
        w->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // The row mirrors the controls: list index 2 is 對象 2, the second book box is 舊書 1, 單日 is
        // 執行 1, the typed 3 is 租金 and Chk[19] gives day 20. The untouched boxes give 0, 0, 0 and
        // 100.
        QCOMPARE(rules(), QStringList{QStringLiteral("生日|2|0|1|1|0|0|0|3|100|0|20")});
        QCOMPARE(listColumn(w->LView, 12), QStringList{QStringLiteral("20")});
        QCOMPARE(listColumn(w->LView, 5), QStringList{QStringLiteral("日")});
    }

    void severalFaultsShowTheFirstOnly()
    {
        // Five faults are set up together: no book box ticked, 單日 with a book category, a letter
        // in a number box, no day and no pick. Each step below mends the one just reported, so the
        // messages come out in the order of the checks, the pick last.
        Frm_user_fdayset *w = editor();
        w->Cmba->setCurrentIndex(1);  // 全部書類
        w->Opta[1]->setChecked(true);
        w->Txt[0]->setText(QStringLiteral("x"));
        w->CaBut_Click(2);  // nothing picked either
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("{新書}{舊書}必須有一項是{優惠}"));
        w->Chka[0]->setChecked(true);
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("當執行{書類優惠},必須是採用{單次}為主"));
        w->Opta[0]->setChecked(true);
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("同書類須滿N本,必須是數值"));
        w->Txt[0]->setText(QStringLiteral("0"));
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("沒有設定優惠日,{全部書類}無法增加!!"));
        w->Cmda_Click(0);  // 全選
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        QCOMPARE(rules(), QStringList());
    }

    // 儲存 changes the rule picked, by its row id, while another station adds
    // a rule that lists before it.
    void changeWritesThePickedRule()
    {
        addRule(QStringLiteral("小說類"), 1);
        addRule(QStringLiteral("漫畫類"), 2);
        Frm_user_fdayset *w = editor();
        // 編號 is the place in the list, not the row id; after a delete the lines are numbered from
        // 1 again.
        QCOMPARE(listColumn(w->LView, 0), (QStringList{"1", "2"}));
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->Bar->pickedPosition(), 2);
        // Which of the two categories lists second depends on the sorting, so the test reads it
        // from the window. 小說類 was given day 1 and 漫畫類 day 2, hence the choice between Chk[0] and
        // Chk[1] below.
        const QString picked = w->Cmba->currentText();
        QVERIFY(w->Chk[picked == QStringLiteral("小說類") ? 0 : 1]->isChecked());
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("零租外租"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("3"));
        addRule(QStringLiteral("全部書類"), 3);  // another station
        w->Txt[2]->setText(QStringLiteral("9"));
        // The list still shows two lines while the table holds three rules. A save that looked the
        // rule up again by its position could hit a neighbour; the row id taken at the pick cannot
        // shift.
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QStringList after = rules();
        QCOMPARE(after.size(), 3);
        QCOMPARE(after.filter(QStringLiteral("|1|5|3|")).size(), 2);  // the two not picked keep 本止 5
        // The picked rule differs from its old state in 本止 alone: 1|5|3 has become 1|9|3, and 對象,
        // the book boxes, 執行 and 限本 were written back unchanged.
        QCOMPARE(after.filter(picked + QStringLiteral("|2|0|1|0|0|1|9|3|")).size(), 1);
    }

    void aRuleGoneMeanwhileIsRefused()
    {
        addRule(QStringLiteral("漫畫類"), 2);
        Frm_user_fdayset *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        // The table is emptied behind the window's back, so the pick now refers to a row id that
        // no longer exists.
        exec(QStringLiteral("DELETE FROM 優惠日設定"));
        w->Txt[2]->setText(QStringLiteral("9"));
        w->CaBut_Click(2);
        QVERIFY2(lastMessage().contains(QStringLiteral("已不存在")), qPrintable(lastMessage()));
        QCOMPARE(rules(), QStringList());
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("9"));  // kept
        // Deleting it: refused the same way, nothing else removed.
        addRule(QStringLiteral("小說類"), 1);
        w->LoadRuleList();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        exec(QStringLiteral("DELETE FROM 優惠日設定"));
        // This new rule must survive: a delete working by list position, or by whatever row comes
        // first, would take it in place of the missing one.
        addRule(QStringLiteral("全部書類"), 4);
        Msg::history().clear();
        w->CaBut_Click(3);
        QVERIFY2(lastMessage().contains(QStringLiteral("已不存在")), qPrintable(lastMessage()));
        QCOMPARE(rules().size(), 1);
    }

    void deleteAsksForAPickButNeverConfirms()
    {
        addRule(QStringLiteral("小說類"), 1);
        addRule(QStringLiteral("漫畫類"), 2);
        Frm_user_fdayset *w = editor();
        w->CaBut_Click(3);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        QCOMPARE(rules().size(), 2);
        Msg::history().clear();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->CaBut_Click(4);  // 清欄位 keeps the pick
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("100"));
        QVERIFY(!w->Chk[0]->isChecked() && !w->Chk[1]->isChecked());
        w->CaBut_Click(3);
        // An empty history after the delete shows that no question was asked, as a confirmation
        // would have been recorded there.
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(rules().size(), 1);
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(0), QStringLiteral("1"));
        QCOMPARE(w->Bar->pickedPosition(), 0);
    }

    void clearKeepsTheListsAndTheKind()
    {
        // Every control is moved off its default first, so the checks afterwards tell what 清欄位
        // resets (books, numbers, Optb and the days) from what it leaves alone (both lists and the
        // 單次/單日 choice).
        Frm_user_fdayset *w = editor();
        w->Cmba->setCurrentIndex(2);
        w->Cmbb->setCurrentIndex(4);
        w->Opta[1]->setChecked(true);
        w->Optb[1]->setChecked(true);
        w->Chka[0]->setChecked(true);
        for (QLineEdit *box : w->Txt)
            box->setText(QStringLiteral("7"));
        w->Cmda_Click(0);
        w->CaBut_Click(4);
        QCOMPARE(w->Cmba->currentIndex(), 2);
        QCOMPARE(w->Cmbb->currentIndex(), 4);
        QVERIFY(w->Opta[1]->isChecked());
        QVERIFY(w->Optb[0]->isChecked());
        QVERIFY(!w->Chka[0]->isChecked());
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("0"));
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("100"));
        for (QCheckBox *c : w->Chk)
            QVERIFY(!c->isChecked());
    }

    void allAndNoDays()
    {
        Frm_user_fdayset *w = editor();
        w->Txt[1]->setText(QStringLiteral("4"));
        w->Cmda_Click(0);
        for (QCheckBox *c : w->Chk)
            QVERIFY(c->isChecked());
        w->Cmda_Click(1);
        for (QCheckBox *c : w->Chk)
            QVERIFY(!c->isChecked());
        // The day buttons touch the day boxes alone; a number already typed stays.
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("4"));
    }

    // A rule whose category left the word list shows it, so 儲存 keeps it.
    void aCategoryGoneFromTheWordListIsKept()
    {
        addRule(QStringLiteral("武俠類"), 6);
        Frm_user_fdayset *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("武俠類"));
        // Nothing is changed before saving, so the category written is the one the list shows. Had
        // the pick left 生日 there, the rule would have changed its category unnoticed.
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(rules().first().section(QLatin1Char('|'), 0, 0), QStringLiteral("武俠類"));
    }

    void fileButtons()
    {
        addRule(QStringLiteral("漫畫類"), 2);
        Frm_user_fdayset *w = editor();
        w->CbBut_Click(0);
        const QString path = ShopFolder::file(QStringLiteral("FAVORABLE.TXT"));
        QCOMPARE(Shell::opened(), QStringList{path});
        QVERIFY(Msg::history().isEmpty());
        // The rule is removed and the list emptied, so the one line counted at the end can have
        // come only from the file the first button wrote.
        exec(QStringLiteral("DELETE FROM 優惠日設定"));
        w->LoadRuleList();
        Shell::setScript([&](const QString &) { return path; });
        // Answers Yes to a yes/no question and OK to a plain message, so the import runs through
        // without a person; the script above hands it the exported file as the chosen one.
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        w->CbBut_Click(1);
        QCOMPARE(Msg::history().first().title, QStringLiteral("將每月優惠日設定匯入系統資料庫"));
        QVERIFY(lastMessage().startsWith(QStringLiteral("系統已成功匯入{每月優惠日設定}")));
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->Bar->pickedPosition(), 0);
        // The script belongs to Msg and not to this test, so it is taken off again before other
        // tests show messages.
        Msg::setScript(nullptr);
    }

    void escapeCloses()
    {
        Frm_user_fdayset *w = editor();
        w->show();
        QTest::keyClick(w->Txt[0], Qt::Key_Escape);
        // Waits with the event loop running, as the window need not be unloaded yet when keyClick
        // returns.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_fdayset")));
    }
};

// Makes the QApplication the widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDiscountDayEditor)
#include "tstdb_frm_user_fdayset.moc"
