// The advanced table editor window: the rights on its buttons, the messages
// with no table, a rule changed through the cell editor and saved (and what
// the counter then reads), a refused value keeping the typed texts, the
// delete's question, and the word panel writing into the current field.
#include "TestShop.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "settings/DueDayRules.h"
#include "settings/Frm_fastedit.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QtTest>

using ShopRows::count;
using ShopRows::exec;
using ShopRows::lastMessage;
using ShopRows::value;

namespace {

// The name is the registry's key, so cleanup() and the isLoaded() checks must use the same text.
Frm_fastedit *open()
{
    return WindowRegistry::window<Frm_fastedit>(QStringLiteral("Frm_fastedit"));
}

void grant(std::initializer_list<int> rights)
{
    // Clearing first makes each call replace the earlier rights, not add to them; -1 marks a right
    // as held.
    StaffSession.U.fill(0);
    for (int r : rights)
        StaffSession.U[size_t(r)] = -1;
}

// Positions count from 1 as in the window's captions, while model rows count from 0: position 2 is
// model row 1. Setting the index sends no mouse event, so the handler is called directly.
void pickRow(Frm_fastedit *w, int position)
{
    w->HFGrid->setCurrentIndex(w->HFGrid->model()->index(position - 1, 0));
    w->HFGrid_MouseUp();
}

// Types into a value cell through the cell editor and Enter.
void type(Frm_fastedit *w, int row, const QString &text)
{
    // TextMatrix() counts the heading as row 0 but setCurrentCell() does not, so field row 5 is
    // cell row 4. Column 1 holds the values.
    w->FGrid->setCurrentCell(row - 1, 1);
    w->FGrid_Click();
    // A child of a window that was never shown is not visible either, so the editor's visibility
    // is checked only when the window is on screen.
    QVERIFY(w->txtDrug->isVisible() || !w->isVisible());
    w->txtDrug->setText(text);
    w->txtDrug_KeyPress(13);
}

// Only the book category and the days vary. The fixed 99 in 書數N2 is what
// aRefusedValueKeepsTheTypedTexts() expects to find unchanged.
void addDueRule(const QString &category, int days)
{
    exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                        "VALUES ('零租', ?, 1, 99, ?, 0, 0, 0, 0, 0)"),
         {category, days});
}

}  // namespace

class TestFrmFastedit : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        resetRecords();
        // Granted after resetRecords(), so the reset cannot undo it. The tests tie 25, 26 and 27
        // to add, save and delete, and 43 to using the editor at all.
        grant({25, 26, 27, 43});
        Clock::set(QDateTime(QDate(2024, 2, 10), QTime(10, 0)));
        Msg::setScript(nullptr);
        Msg::history().clear();
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_fastedit"));
        // Removes the scripted answers, so a Yes or No set by one test does not answer questions
        // in the next.
        Msg::clearScript();
        shop.reset();
    }

    void rightsOnTheEditButtons_data()
    {
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<int>("table");
        QTest::addColumn<QList<bool>>("enabled");  // 新增, 儲存, 刪除
        QTest::newRow("all, members") << QList<int>{25, 26, 27, 43} << 18 << QList<bool>{true, true, true};
        QTest::newRow("all, rental lines") << QList<int>{25, 26, 27, 43} << 21 << QList<bool>{false, true, true};
        // A negative number means open that table first and then table 1. Here -21 opens 21, which
        // turns 新增 off, and the move to table 1 must turn it on again.
        QTest::newRow("all, back from rental lines") << QList<int>{25, 26, 27, 43} << -21 << QList<bool>{true, true, true};
        QTest::newRow("no U25") << QList<int>{26, 27, 43} << 18 << QList<bool>{false, true, true};
        QTest::newRow("no U26, U27") << QList<int>{25, 43} << 2 << QList<bool>{true, false, false};
    }
    void rightsOnTheEditButtons()
    {
        QFETCH(QList<int>, rights);
        QFETCH(int, table);
        QFETCH(QList<bool>, enabled);
        // grant() takes an initializer list, which a QList cannot supply, so the rights are filled
        // in by hand, before the window opens.
        StaffSession.U.fill(0);
        for (int r : rights)
            StaffSession.U[size_t(r)] = -1;
        Frm_fastedit *w = open();
        if (table < 0) {
            w->CBut_Click(-table);
            table = 1;
        }
        w->CBut_Click(table);
        QCOMPARE(w->CMDBut[1]->isEnabled(), enabled.at(0));
        QCOMPARE(w->CMDBut[2]->isEnabled(), enabled.at(1));
        QCOMPARE(w->CMDBut[3]->isEnabled(), enabled.at(2));
        QVERIFY(w->CMDBut[0]->isEnabled());
    }

    // Opened by a login without 進階編輯 (not through the menu's guard): it
    // reads no table and changes no row; only its exit works, and it says why.
    void withoutItsRightOnlyTheExitWorks()
    {
        // Gives the table one row, so the count of 1 further down can show that the delete button
        // removed nothing.
        addDueRule(QStringLiteral("漫畫"), 3);
        grant({25, 26, 27});
        Frm_fastedit *w = open();
        // isVisible() is false for any child of a hidden window, so the notice can be checked only
        // after show().
        w->show();
        QVERIFY(w->LblRight->isVisible());
        QCOMPARE(w->LblRight->text(), QStringLiteral("您沒有〔進階編輯〕的使用權限,請洽店長在〔權限設定〕開放."));
        for (int i = 1; i < 22; ++i)
            QVERIFY(!w->CBut[size_t(i)]->isEnabled());
        QVERIFY(w->CBut[0]->isEnabled());
        // A direct call bypasses the disabled button and tests the handler's own check: no table
        // code is set and no rows are loaded.
        w->CBut_Click(2);
        QCOMPARE(w->editor().tableCode(), 0);
        QCOMPARE(w->HFGrid->model()->rowCount(), 0);
        Msg::history().clear();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!w->CMDBut[size_t(i)]->isEnabled());
            w->CMDBut_Click(i);
        }
        // The silence matters: with the right but no table open, the same four calls each ask for
        // a table.
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 還書設定")), 1);
        w->CBut_Click(0);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_fastedit")));

        // With the right the notice is gone and the tables open.
        grant({43});
        // The earlier window has been unloaded, so the old pointer is dead and a new one must be
        // fetched.
        w = open();
        w->show();
        QVERIFY(!w->LblRight->isVisible());
        w->CBut_Click(2);
        QVERIFY(w->editor().tableCode() != 0);
    }

    void everyButtonAsksForATableFirst()
    {
        Frm_fastedit *w = open();
        QCOMPARE(w->GradPanel2->Caption(), QStringLiteral("編輯指標:無   筆數:0"));
        for (int i = 0; i < 4; ++i) {
            Msg::history().clear();
            w->CMDBut_Click(i);
            QCOMPARE(lastMessage(), QStringLiteral("請先點選欲編輯之〔資料區〕"));
        }
        pickRow(w, 1);  // nothing to load
        // Only the heading row is left, as there is no table whose fields could be listed.
        QCOMPARE(w->FGrid->Rows(), 1);
    }

    void aDueRuleChangedHereIsWhatTheCounterReads()
    {
        addDueRule(QStringLiteral("全部"), 3);
        addDueRule(QStringLiteral("漫畫"), 4);
        Frm_fastedit *w = open();
        w->CBut_Click(20);
        QCOMPARE(w->GradPanel2->Caption(), QStringLiteral("編輯指標:還書設定   筆數:2"));
        // The heading plus nine field rows.
        QCOMPARE(w->FGrid->Rows(), 10);
        QCOMPARE(w->FGrid->TextMatrix(0, 1), QStringLiteral("　　　內容　　　"));
        pickRow(w, 1);
        QCOMPARE(w->GradPanel3->Caption(), QStringLiteral("編輯欄位指標〔1〕"));
        QCOMPARE(w->FGrid->TextMatrix(2, 1), QStringLiteral("全部"));
        QCOMPARE(w->FGrid->TextMatrix(5, 0), QStringLiteral("限還天數*(數字)"));
        type(w, 5, QStringLiteral("7"));
        QCOMPARE(w->FGrid->TextMatrix(5, 1), QStringLiteral("7"));
        // Enter stores the 7 and moves the editor from row 5 to row 6, so the text set next
        // belongs to row 6.
        QCOMPARE(w->FGrid->Row(), 6);  // the editor moved on
        w->txtDrug->setText(QStringLiteral("99"));  // typed, not entered: not saved
        w->CMDBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // A successful save puts the pointer back to 0, so a row must be picked again before the
        // next save.
        QCOMPARE(w->GradPanel3->Caption(), QStringLiteral("編輯欄位指標〔0〕"));
        QCOMPARE(value(QStringLiteral("SELECT 限天 FROM 還書設定 WHERE 書籍類別 = '全部'")).toLongLong(), qint64(7));
        // Still 0, so the 99 left in the editor did not reach the row.
        QCOMPARE(value(QStringLiteral("SELECT 書箱 FROM 還書設定 WHERE 書籍類別 = '全部'")).toLongLong(), qint64(0));
        // 小說 has no rule of its own, so the match falls to the 全部 rule and returns the new 7 days.
        // The 漫畫 rule with 4 days does not apply.
        const auto m = DueDayRules::match(DueDayRules::rulesByRowId(QStringLiteral("零租")), QStringLiteral("零租"),
                                          QStringLiteral("小說"), false, 1, 1);
        QCOMPARE(m.rule.dueDays, qint64(7));

        // 儲存 again with no row: the pointer message, nothing written.
        w->CMDBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("目前指標為 0 , 系統無法〔儲存/修改〕資料."));
    }

    void aRefusedValueKeepsTheTypedTexts()
    {
        addDueRule(QStringLiteral("全部"), 3);
        Frm_fastedit *w = open();
        w->CBut_Click(20);
        pickRow(w, 1);
        // 50 is valid for 書數N2 and only abc in the next field is refused. The save must still
        // write neither, so the stored value stays 99.
        type(w, 4, QStringLiteral("50"));
        type(w, 5, QStringLiteral("abc"));
        w->CMDBut_Click(2);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("錯誤代碼:13 原因:〔限還天數〕")), qPrintable(lastMessage()));
        QCOMPARE(w->FGrid->TextMatrix(4, 1), QStringLiteral("50"));
        QCOMPARE(w->FGrid->TextMatrix(5, 1), QStringLiteral("abc"));
        // The pointer stays on row 1, so the user can correct the text and save again without
        // picking the row anew.
        QCOMPARE(w->GradPanel3->Caption(), QStringLiteral("編輯欄位指標〔1〕"));
        QCOMPARE(value(QStringLiteral("SELECT 書數N2 FROM 還書設定")).toLongLong(), qint64(99));
    }

    void theDeleteAsksNamingTheRow()
    {
        exec(QStringLiteral("INSERT INTO 櫃位 (櫃位) VALUES ('A1')"));
        exec(QStringLiteral("INSERT INTO 櫃位 (櫃位) VALUES ('B2')"));
        Frm_fastedit *w = open();
        w->CBut_Click(6);
        pickRow(w, 2);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CMDBut_Click(3);
        // The question names the table, the position and the row's value, so the user can see
        // which row will go.
        QCOMPARE(lastMessage(), QStringLiteral("確定要刪除〔櫃位〕第 2 筆資料:B2 ?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 櫃位")), 2);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        // Answering No left the pointer on row 2, so the second click needs no new pick.
        w->CMDBut_Click(3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 櫃位 WHERE 櫃位 = 'B2'")), 0);
        QCOMPARE(w->GradPanel2->Caption(), QStringLiteral("編輯指標:櫃位   筆數:1"));
        // The deleted row's value is cleared from the field grid, and the pointer is back at 0, as
        // the next message shows.
        QCOMPARE(w->FGrid->TextMatrix(1, 1), QString());
        Msg::history().clear();
        w->CMDBut_Click(3);
        QCOMPARE(lastMessage(), QStringLiteral("目前指標為 0 , 系統無法〔刪除〕資料."));
    }

    void theWordPanelWritesIntoTheCurrentField()
    {
        Frm_fastedit *w = open();
        QCOMPARE(w->ListSel->count(), 14);
        QCOMPARE(w->LabSel->text(), QStringLiteral("點選辭庫"));
        w->CBut_Click(16);
        w->FGrid->setCurrentCell(1, 1);  // field row 2
        w->ListSel->setCurrentRow(7);    // 08.日期
        QCOMPARE(w->LabSel->text(), QStringLiteral("日期"));
        // The clock stands in February 2024, a leap year, and the list has one entry for each of
        // its 29 days.
        QCOMPARE(w->ListHelp->count(), 29);
        w->ListSel->setCurrentRow(8);  // 09.時間
        QCOMPARE(w->ListHelp->count(), 24);
        w->ListHelp->setCurrentRow(0);
        QCOMPARE(w->FGrid->TextMatrix(2, 1), QStringLiteral("01:00:00"));
        // Changing the current word is enough to write it. The list starts at 01:00:00, so index
        // 21 gives 22:00:00.
        w->ListHelp->setCurrentRow(21);
        QCOMPARE(w->FGrid->TextMatrix(2, 1), QStringLiteral("22:00:00"));
        QCOMPARE(w->txtDrug->text(), QStringLiteral("22:00:00"));
        // The same word again, clicked, into another field row.
        w->FGrid->setCurrentCell(5, 1);
        // Selecting the word that is already current changes nothing and sends no row signal, so
        // the click signal is emitted to write it into field row 6.
        emit w->ListHelp->itemClicked(w->ListHelp->currentItem());
        QCOMPARE(w->FGrid->TextMatrix(6, 1), QStringLiteral("22:00:00"));
    }
};

QTEST_MAIN(TestFrmFastedit)
#include "tstdb_frm_fastedit.moc"
