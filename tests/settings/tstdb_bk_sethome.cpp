// 天數設定: the due-day editor's list, filter, selection, add, modify and
// delete (by row id) and its bulk change.
#include "TestShop.h"
#include "WindowRights.h"

#include "controls/GlossButton.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "settings/DueDayRules.h"
#include "settings/Frm_bk_sethome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// No test builds the window any other way, so the first call has to create it as well as find it.
// Rules that should be listed at opening are therefore inserted before this call.
Frm_bk_sethome *editor() { return WindowRegistry::window<Frm_bk_sethome>(QStringLiteral("Frm_bk_sethome")); }

// 書箱, 續租 and 次數 are fixed at 0 and 停租 at 30, so a call with 1, 1, 2 reads back as
// "1|1|2|0|0|0|30|0" after its two names. Passing QVariant() stores a null 次新. A failed QVERIFY in
// here marks the test failed but returns from this helper alone; the calling test runs on.
void addRule(const QString &cls, const QString &category, qint64 from, qint64 to, qint64 days,
             const QVariant &nextNew = 0)
{
    QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, "
                                             "次數, 停租, 次新) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 30, ?)"),
                              {cls, category, from, to, days, nextNew}));
}

// Reads the table itself and not the window's list, so a test sees what was really stored. The rid
// settles ties between rules with the same class, category and N1. In this order 零租 comes ahead of
// 點數.
QStringList rules()
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT 會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新 FROM 還書設定 "
        "ORDER BY 會員類別, 書籍類別, 書數N1, rid"));
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Gives an empty string when nothing was shown, because last() on an empty list is not allowed and
// QVERIFY2 may evaluate its text even when the check passes.
QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

}  // namespace

class TestDueDayEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // QtTest runs this before each test function and again before each row of a data-driven one,
    // so no rule or message carries over.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        // These two categories, together with the fixed words 全部 and 累加, account for the four
        // entries the tests expect in Cmbb and the two in Cmbc.
        for (const char *c : {"小說類", "漫畫類"})
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {QString::fromUtf8(c)}));
        // Cleared last, so that anything shown while the shop was set up does not spoil the later
        // checks for an empty history.
        Msg::history().clear();
    }
    void cleanup()
    {
        // The window goes before the shop because it works on the shop's database. After the
        // Escape test it is already closed, so unload is then called for a name that is no longer
        // loaded.
        WindowRegistry::unload(QStringLiteral("Frm_bk_sethome"));
        shop.reset();
    }

    void opensUnfilteredWithTheDefaults()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 1, 1, 2, QVariant());
        Frm_bk_sethome *w = editor();
        QVERIFY(Msg::history().isEmpty());
        // Column 0 holds the row number and columns 1 to 10 hold the table's columns in the order
        // rules() reads them, which puts 次數 at 8 and 次新 at 10.
        QCOMPARE(w->LView->columnCount(), 11);
        QCOMPARE(w->LView->headerItem()->text(8), QStringLiteral("次數"));
        QCOMPARE(w->LView->topLevelItem(0)->text(10), QString());  // a null 次新 shows empty
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("零租"));
        QCOMPARE(w->Cmbb->itemText(0), QStringLiteral("全部"));
        QCOMPARE(w->Cmbb->itemText(1), QStringLiteral("累加"));
        QCOMPARE(w->Cmbb->count(), 4);
        QCOMPARE(w->Cmbc->count(), 2);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("書籍類別"));
        // Inputs 1 to 5 are 書數N1, 書數N2, 限天, 書箱 and 停租. The 30 for 停租 is thus the fifth input,
        // although 次數 stands before 停租 in the table. Txt[0] holds the member class and is checked
        // apart.
        const QStringList inputs{"0", "0", "0", "0", "30", "0"};
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(w->Txt[size_t(i)]->text(), inputs.at(i - 1));
        QVERIFY(!w->Chka->isChecked());
        QVERIFY(!w->Chkb->isChecked());
        QVERIFY(w->Text1->toPlainText().contains(QStringLiteral("點數,累加,8,30,15,0,0,0,30")));
        QVERIFY(w->CMDBut[4]->isHidden());
    }

    void emptyWordListGivesNoMessage()
    {
        // The categories have to go before the window opens, as its lists are checked straight
        // after. Cmbb keeps its two fixed words, while Cmbc has none of its own and ends up empty.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 類別")));
        Frm_bk_sethome *w = editor();
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->Cmbb->count(), 2);
        QCOMPARE(w->Cmbc->count(), 0);
    }

    void addShowsTheRuleAtItsPlaceHighlightedAndBrowses()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 1, 1, 2);
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 8, 30, 15);
        Frm_bk_sethome *w = editor();
        // Button 0 starts an add. The refused save further down must leave the add running, since
        // the corrected value is saved without pressing this button again.
        w->CMDBut_Click(0);
        w->Opta[1]->click();
        w->Cmbb->setEditText(QStringLiteral("小說類"));
        w->Txt[1]->setText(QStringLiteral("5"));
        w->Txt[2]->setText(QStringLiteral("3"));  // a reversed band is stored as typed
        w->Txt[3]->setText(QStringLiteral("十"));  // not a number: refused, nothing written
        w->Txt[5]->setText(QStringLiteral("45"));
        w->Chka->setChecked(true);
        w->Chkb->setChecked(true);
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("限天必須是整數!!"));
        QCOMPARE(rules().size(), 2);
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("十"));
        // Without this the refusal would still be in the history and the check after the second
        // save could not show that it went through silently.
        Msg::history().clear();
        w->Txt[3]->setText(QStringLiteral("7"));
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // N1 decides the place: 5 falls between 1 and 8, so the new rule is the middle one. Chka
        // arrives as 續租 1, Txt[5] as 停租 45 and Chkb as 次新 1.
        QCOMPARE(rules(), (QStringList{"點數|小說類|1|1|2|0|0|0|30|0", "點數|小說類|5|3|7|0|1|0|45|1",
                                       "點數|小說類|8|30|15|0|0|0|30|0"}));
        QCOMPARE(w->LView->topLevelItem(1)->text(3), QStringLiteral("5"));
        // The 8 to 30 rule was number 2 before the add and must now be renumbered 3.
        QCOMPARE(w->LView->topLevelItem(2)->text(0), QStringLiteral("3"));
        // The new rule is highlighted, picked and shown; the window browses.
        QCOMPARE(w->LView->currentItem(), w->LView->topLevelItem(1));
        // Positions count from 1 while list items count from 0, so item 1 is position 2.
        QCOMPARE(w->Bar->pickedPosition(), 2);
        const QStringList inputs{"5", "3", "7", "0", "45", "0"};
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(w->Txt[size_t(i)]->text(), inputs.at(i - 1));
        QVERIFY(w->Chka->isChecked());
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("小說類"));
        QVERIFY(w->CMDBut[4]->isHidden());
        QVERIFY(!w->CMDBut[0]->isHidden());
        // A second 儲存 adds nothing.
        w->CMDBut_Click(4);
        QCOMPARE(rules().size(), 3);
        QVERIFY(Msg::history().isEmpty());
    }

    void afterCancelDeleteTakesTheRowThenHighlighted()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 1, 1, 2);
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 2, 2, 4);
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 3, 3, 6);
        Frm_bk_sethome *w = editor();
        // A rule is picked before the add is started and cancelled, so a remembered first row
        // would show up as the wrong rule being deleted later.
        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->CMDBut_Click(0);
        w->CMDBut_Click(5);  // 取消
        QCOMPARE(w->LView->currentItem(), nullptr);
        // Row 2 highlighted as a click does it: the list's own selection.
        w->LView->setCurrentItem(w->LView->topLevelItem(1));
        // A 限天 of 4 belongs to the second rule, which proves that the list's own selection reached
        // the inputs before the delete is pressed.
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("4"));
        w->CMDBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(rules(), (QStringList{"點數|小說類|1|1|2|0|0|0|30|0", "點數|小說類|3|3|6|0|0|0|30|0"}));
    }

    void selectionFillsTheInputsAndModifyHitsThatRule()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 1, 1, 2, QVariant());
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 2, 2, 4);
        addRule(QStringLiteral("零租"), QStringLiteral("小說類"), 1, 30, 7);
        Frm_bk_sethome *w = editor();
        // Ticked before the rule is picked, because a box that was already clear could not show
        // whether the null left it alone or cleared it.
        w->Chkb->setChecked(true);
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("點數"));
        // The picked rule is 點數, yet button 0 is the one checked, and the modify below still
        // stores 點數. The stored class therefore does not follow from this button.
        QVERIFY(w->Opta[0]->isChecked());
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("2"));
        QVERIFY(w->Chkb->isChecked());  // a null 次新 leaves the box as it was
        // Another station adds a rule that sorts before the selected one.
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 0, 0, 1);
        // The selected rule has moved from position 2 to 3 in the table. A modify that went by
        // position would now overwrite the 0 to 0 rule, so the row id has to decide.
        w->CMDBut_Click(1);
        w->Txt[3]->setText(QStringLiteral("3"));
        w->Txt[4]->setText(QString());  // empty: refused, the rule untouched
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("書箱不可空白!!"));
        QCOMPARE(rules().at(2), QStringLiteral("點數|小說類|1|1|2|0|0|0|30|<null>"));
        // A day count below 0: refused by name, the rule untouched.
        w->Txt[4]->setText(QStringLiteral("-1"));
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("〔限還至書箱可延N天〕必須介於 0 至 1000000"));
        QCOMPARE(rules().at(2), QStringLiteral("點數|小說類|1|1|2|0|0|0|30|<null>"));
        Msg::history().clear();
        w->Txt[4]->setText(QStringLiteral("0"));
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // The other station's rule keeps its 1 day and the selected one goes from 2 to 3. Its 次新
        // turns from null to 1 because the box was still ticked when it was saved.
        QCOMPARE(rules(), (QStringList{"零租|小說類|1|30|7|0|0|0|30|0", "點數|小說類|0|0|1|0|0|0|30|0",
                                       "點數|小說類|1|1|3|0|0|0|30|1", "點數|小說類|2|2|4|0|0|0|30|0"}));
        QCOMPARE(w->Bar->pickedPosition(), 3);
        QVERIFY(!w->Bar->editing());
    }

    void filterAndDeleteCountWithinTheFilteredRows()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 1, 1, 2);
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 2, 2, 4);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 1, 1, 2);
        addRule(QStringLiteral("零租"), QStringLiteral("小說類"), 1, 30, 7);
        Frm_bk_sethome *w = editor();
        // Nothing has been picked yet, so the delete must refuse with a message and leave all four
        // rules for the filter part.
        w->CMDBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        Msg::history().clear();
        w->Cmbd->setCurrentText(QStringLiteral("點數"));
        w->Cmbc->setCurrentText(QStringLiteral("小說類"));
        w->Check1->setChecked(true);
        w->Filter_Click();
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        // The second filtered row is the 2 to 2 rule, but the second row of the whole table is the
        // 1 to 1 rule. Deleting by an unfiltered position would take the wrong one.
        w->LView_ItemClick(w->LView->topLevelItem(1));
        w->CMDBut_Click(2);
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(rules(), (QStringList{"零租|小說類|1|30|7|0|0|0|30|0", "點數|小說類|1|1|2|0|0|0|30|0",
                                       "點數|漫畫類|1|1|2|0|0|0|30|0"}));
        QCOMPARE(w->LView->topLevelItemCount(), 1);
    }

    void bulkChange_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");
        // The refused cases expect this list back unchanged. It holds the three rules bulkChange()
        // inserts, in the order rules() returns them and not in the order of insertion.
        const QStringList before{"零租|小說類|1|30|7|0|0|0|30|0", "點數|小說類|1|1|7|0|0|0|30|0",
                                 "點數|漫畫類|1|1|2|0|0|0|30|0"};
        QTest::newRow("限天 7 to 10") << "限天" << "7" << "10" << "系統已更動內容完成."
                                      << QStringList{"零租|小說類|1|30|10|0|0|0|30|0", "點數|小說類|1|1|10|0|0|0|30|0",
                                                     "點數|漫畫類|1|1|2|0|0|0|30|0"};
        QTest::newRow("10天 is refused") << "限天" << "7" << "10天"
                                         << "變更未完成:變更內容〔10天〕必須是數字,資料未變更." << before;
        QTest::newRow("below 0 is refused") << "限天" << "7" << "-1"
                                            << "變更未完成:變更內容〔-1〕不可小於 0,資料未變更." << before;
        QTest::newRow("empty current is refused") << "停租" << "" << "10"
                                                  << "變更未完成:當欄位內容〔〕必須是數字,資料未變更." << before;
        // A text column skips the number checks, and the new word need not be in 類別: init() never
        // adds 武俠類.
        QTest::newRow("category") << "書籍類別" << "小說類" << "武俠類" << "系統已更動內容完成."
                                  << QStringList{"零租|武俠類|1|30|7|0|0|0|30|0", "點數|武俠類|1|1|7|0|0|0|30|0",
                                                 "點數|漫畫類|1|1|2|0|0|0|30|0"};
    }
    void bulkChange()
    {
        QFETCH(QString, entry);
        QFETCH(QString, current);
        QFETCH(QString, replacement);
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 1, 1, 7);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 1, 1, 2);
        addRule(QStringLiteral("零租"), QStringLiteral("小說類"), 1, 30, 7);
        Frm_bk_sethome *w = editor();
        w->Cmba->setCurrentText(entry);
        w->Txta[0]->setText(current);
        w->Txta[1]->setText(replacement);
        // Answers Yes to the question and OK to other messages, and has to be in place before the
        // button is pressed.
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        emit w->CButa->Click();
        // The question is the first message in every case, the refused ones included, so the
        // values are checked after the user confirms. The outcome is the last message.
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("確定要將〔") + entry + QStringLiteral("值=") + current
                                                + QStringLiteral("〕調整為〔") + replacement + QStringLiteral("〕?"));
        QTEST(lastMessage(), "message");
        QTEST(rules(), "after");
    }

    void escapeClosesTheWindowInEveryState()
    {
        Frm_bk_sethome *w = editor();
        w->CMDBut_Click(1);
        QTest::keyClick(w->Txt[1], Qt::Key_Escape);
        // Lets a close that was queued by the key press finish before the registry is asked.
        QCoreApplication::processEvents();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_sethome")));
    }
};

QTEST_MAIN(TestDueDayEditor)
#include "tstdb_bk_sethome.moc"
