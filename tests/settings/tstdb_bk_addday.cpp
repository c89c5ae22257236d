// 書數累加設定天數: the cumulative rules editor's list, pick, add, save and
// delete (by row id), and BKDAYADD.TXT out and back in.
#include "TestShop.h"
#include "WindowRights.h"

#include "controls/GlossButton.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "settings/CumulativeRules.h"
#include "settings/Frm_bk_addday.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Rules a test wants listed go into the table before this call, because the tests then pick rows
// from the list with no reload in between.
Frm_bk_addday *editor() { return WindowRegistry::window<Frm_bk_addday>(QStringLiteral("Frm_bk_addday")); }

// Only the class, categories, range and 限還 vary; the other columns are fixed, and the expected
// rows rely on them. A call with 點數, 小說類, 1, 5 reads back through rules() as
// 點數|小說類|1|5|1|0|5|1|0|0|30. A failing QVERIFY leaves this helper only, so the calling test still
// runs on.
void addRule(const QString &cls, const QString &categories, qint64 from, qint64 to, qint64 days = 5)
{
    QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 累加設定 (會員類別, 書籍類別, 書數, 書止, 新書, 舊書, 限還, 書箱, "
                                             "續租, 次數, 停租) VALUES (?, ?, ?, ?, 1, 0, ?, 1, 0, 0, 30)"),
                              {cls, categories, from, to, days}));
}

// The rules, values joined by "|" ("<null>" for a null), sorted as text so
// that no backend's collation decides the order.
QStringList rules()
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT 會員類別, 書籍類別, 書數, 書止, 新書, 舊書, 限還, 書箱, 續租, 次數, 停租 FROM 累加設定 "
        "ORDER BY rid"));
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting goes by character code: 包月 before 零租 before 點數, and 小說類 before 漫畫類 before 雜誌類.
    // Expected lists have to be written in that order, whatever order the rules were added in.
    out.sort();
    return out;
}

// Names come back in the order of the list, not in the order they were selected or stored.
QStringList selected(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out << list->item(i)->text();
    return out;
}

// Adds to the selection without clearing it first. Each name must be in the list, since first()
// may not be called on an empty result.
void select(QListWidget *list, const QStringList &names)
{
    for (const QString &n : names)
        list->findItems(n, Qt::MatchExactly).first()->setSelected(true);
}

// An empty text means that no message was shown, so this can be called without checking the
// history first.
QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

// The file is opened without the Text flag, so line ends arrive as the bytes on disk. A file that
// cannot be opened gives an empty array, which fails the caller's endsWith() check.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each test, and each data row, gets its own shop and window through init() and cleanup(). The
// tests press buttons by number: CaBut_Click takes 1 to add, 2 to save, 3 to delete, 4 to clear, 5
// for 全否 and 6 for 全選; CBut_Click takes 0 to export and 1 to import.
class TestCumulativeEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        // Stored out of order: the list shows them ascending.
        for (const char *c : {"漫畫類", "小說類", "雜誌類"})
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {QString::fromUtf8(c)}));
        // The history is shared by the whole program, so it is emptied last in the setup; tests
        // that expect no message would otherwise trip over one left from before.
        Msg::history().clear();
    }
    // Runs after a failed test too. The window goes first, while the shop it works on still
    // exists, and the next editor() call then starts with a fresh window.
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_bk_addday"));
        shop.reset();
    }

    void opensWithEmptyFieldsAndTheLists()
    {
        Frm_bk_addday *w = editor();
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("書數累加設定天數"));
        QCOMPARE(w->LView->columnCount(), 12);
        QCOMPARE(w->LView->headerItem()->text(3), QStringLiteral("書數起"));
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        QCOMPARE(w->Cmba->count(), 3);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("零租"));
        QStringList categories;
        for (int i = 0; i < w->List1->count(); ++i)
            categories << w->List1->item(i)->text();
        QCOMPARE(categories, QStringList({"小說類", "漫畫類", "雜誌類"}));
        for (QLineEdit *box : w->Txt)
            QCOMPARE(box->text(), QStringLiteral("0"));
        QVERIFY(w->Text1->toPlainText().contains(QStringLiteral("{累加設定N1-N2,1-1:限5天}")));
        // Picked positions count from 1 while topLevelItem() counts from 0, so 0 here means that
        // nothing is picked.
        QCOMPARE(w->Bar->pickedPosition(), 0);
    }

    void addNeedsACategory()
    {
        Frm_bk_addday *w = editor();
        // The upper bound is filled in and the other boxes hold 0, so the missing category is the
        // only thing left to refuse.
        w->Txt[5]->setText(QStringLiteral("5"));
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要累加的書籍類別"));
        QCOMPARE(rules(), QStringList());
    }

    void addAllCategoriesStoresThemAscending()
    {
        Frm_bk_addday *w = editor();
        w->Cmba->setCurrentText(QStringLiteral("點數"));
        w->CaBut_Click(6);  // 全選
        // The box numbers do not follow the column order. Txt[0] is 書數, Txt[5] 書止, Txt[1] 限還,
        // Txt[2] 書箱, Txt[3] 次數 and Txt[4] 停租; Chk[0], Chk[1] and Chk[2] are 新書, 舊書 and 續租. That
        // gives 6|2|1|0|7|8|1|2|30 after the class and the categories.
        w->Txt[0]->setText(QStringLiteral("6"));
        w->Txt[5]->setText(QStringLiteral("2"));  // a reversed range is stored as entered
        w->Txt[1]->setText(QStringLiteral("7"));
        w->Txt[2]->setText(QStringLiteral("8"));
        w->Txt[3]->setText(QStringLiteral("2"));
        w->Txt[4]->setText(QStringLiteral("30"));
        w->Chk[0]->setChecked(true);
        w->Chk[2]->setChecked(true);
        w->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(rules(), QStringList{QStringLiteral("點數|小說類,漫畫類,雜誌類|6|2|1|0|7|8|1|2|30")});
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(0), QStringLiteral("1"));
        QCOMPARE(w->LView->topLevelItem(0)->text(2), QStringLiteral("小說類,漫畫類,雜誌類"));
        // The new rule is highlighted, picked and shown.
        QCOMPARE(w->LView->currentItem(), w->LView->topLevelItem(0));
        QCOMPARE(w->Bar->pickedPosition(), 1);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("6"));
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("30"));
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("點數"));
        QVERIFY(w->Chk[0]->isChecked());
        QCOMPARE(selected(w->List1), QStringList({"小說類", "漫畫類", "雜誌類"}));
        // 刪除 takes that rule.
        w->CaBut_Click(3);
        QCOMPARE(rules(), QStringList());
    }

    // Each row spoils one box and leaves the others valid. An empty box has its own wording, and
    // 1.5 is refused rather than rounded.
    void numberBoxesTakeWholeNumbersOnly_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << 1 << "七" << "限還天數必須是整數!!";
        QTest::newRow("empty") << 5 << "" << "書數止不可空白!!";
        QTest::newRow("fraction") << 4 << "1.5" << "逾期超過天數必須是整數!!";
    }
    void numberBoxesTakeWholeNumbersOnly()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        Frm_bk_addday *w = editor();
        // With a category selected, the missing-category message cannot come up in place of the
        // one under test.
        select(w->List1, {QStringLiteral("小說類")});
        w->Txt[size_t(box)]->setText(typed);
        w->CaBut_Click(1);
        QTEST(lastMessage(), "message");
        QCOMPARE(rules(), QStringList());
        QCOMPARE(selected(w->List1), QStringList{QStringLiteral("小說類")});  // kept for the correction
    }

    void pickLoadsTheRuleAndSaveWritesThatRule()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 1, 5);
        // The categories are stored against the list order on purpose: the save must rewrite
        // 雜誌類,漫畫類 as 漫畫類,雜誌類.
        addRule(QStringLiteral("點數"), QStringLiteral("雜誌類,漫畫類"), 3, 9, 6);
        Frm_bk_addday *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->Bar->pickedPosition(), 2);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("點數"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("3"));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("9"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("6"));
        QVERIFY(w->Chk[0]->isChecked());
        QCOMPARE(selected(w->List1), QStringList({"漫畫類", "雜誌類"}));

        // Another station adds a rule that lists before the picked one.
        addRule(QStringLiteral("包月"), QStringLiteral("小說類"), 1, 1);
        w->Txt[1]->setText(QStringLiteral("10"));
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // The categories as the list orders them.
        QCOMPARE(rules(), (QStringList{"包月|小說類|1|1|1|0|5|1|0|0|30", "點數|小說類|1|5|1|0|5|1|0|0|30",
                                       "點數|漫畫類,雜誌類|3|9|1|0|10|1|0|0|30"}));
        // The pick moved from position 2 to 3 because the 包月 rule now lists first. Position 2
        // holds the 小說類 rule by then, so a save that went by position would have put the 10 days
        // into the wrong rule.
        QCOMPARE(w->Bar->pickedPosition(), 3);
        QCOMPARE(w->LView->topLevelItemCount(), 3);
    }

    void deleteRemovesThePickedRuleWithoutAQuestion()
    {
        addRule(QStringLiteral("零租"), QStringLiteral("小說類"), 1, 5);
        addRule(QStringLiteral("零租"), QStringLiteral("漫畫類"), 1, 5);
        Frm_bk_addday *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(1));
        // Another station deletes the first rule: the pick still names the second.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 累加設定 WHERE 書籍類別 = ?"), {QStringLiteral("小說類")}));
        // The pick was made on the second row, but the table now has only one. The delete must
        // still find its rule by row id and then drop the pick.
        w->CaBut_Click(3);
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(rules(), QStringList());
        QCOMPARE(w->Bar->pickedPosition(), 0);
    }

    void savingARuleGoneMeanwhileWritesNothing()
    {
        addRule(QStringLiteral("零租"), QStringLiteral("小說類"), 1, 5);
        Frm_bk_addday *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 累加設定")));
        // A save whose rule is gone must not put it back as a new one. The list is reloaded as
        // well, so the vanished row is no longer shown.
        w->CaBut_Click(2);
        QVERIFY(lastMessage().contains(QStringLiteral("已不存在")));
        QCOMPARE(rules(), QStringList());
        QCOMPARE(w->LView->topLevelItemCount(), 0);
    }

    void aCategoryNoLongerListedIsDroppedOnSave()
    {
        // 武俠類 is not among the categories that init() stores, so it has no list item to select.
        // The pick says nothing about it, and a save without any edit still shortens the rule,
        // because the selected items are what gets written.
        addRule(QStringLiteral("零租"), QStringLiteral("小說類,武俠類,漫畫類"), 1, 5);
        Frm_bk_addday *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(selected(w->List1), QStringList({"小說類", "漫畫類"}));
        w->CaBut_Click(2);
        QCOMPARE(rules(), QStringList{QStringLiteral("零租|小說類,漫畫類|1|5|1|0|5|1|0|0|30")});
    }

    void clearKeepsTheUpperBoundTheClassAndThePick()
    {
        addRule(QStringLiteral("包月"), QStringLiteral("小說類"), 2, 7);
        Frm_bk_addday *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        // addRule() stores 舊書 as 0, so this box is ticked by hand to give the clear button
        // something to untick besides 新書.
        w->Chk[1]->setChecked(true);
        w->CaBut_Click(4);
        for (size_t i = 0; i <= 4; ++i)
            QCOMPARE(w->Txt[i]->text(), QStringLiteral("0"));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("7"));
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("包月"));
        for (QCheckBox *c : w->Chk)
            QVERIFY(!c->isChecked());
        QCOMPARE(selected(w->List1), QStringList());
        QCOMPARE(w->Bar->pickedPosition(), 1);
        w->CaBut_Click(5);  // 全否 on nothing picked changes nothing
        QCOMPARE(w->Bar->pickedPosition(), 1);
    }

    void fileRoundTripWritesTheCategoriesWithBars()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("小說類,漫畫類"), 1, 5);
        addRule(QStringLiteral("零租"), QStringLiteral("雜誌類"), 2, 9, 3);
        // In the file a bar separates categories, so a name that holds a bar itself changes on the
        // way: A|B goes out as it is and comes back as A,B.
        addRule(QStringLiteral("點數"), QStringLiteral("A|B"), 1, 2);
        Frm_bk_addday *w = editor();
        w->CBut_Click(0);
        const QString path = ShopFolder::file(QStringLiteral("BKDAYADD.TXT"));
        QCOMPARE(Shell::opened(), QStringList{path});
        QVERIFY(Msg::history().isEmpty());
        QStringList expected = SettingsTextFile::headerLines(CumulativeRules::file());
        expected << "點數,A|B,1,2,1,0,5,1,0,0,30"
                 << "點數,小說類|漫畫類,1,5,1,0,5,1,0,0,30"
                 << "零租,雜誌類,2,9,1,0,3,1,0,0,30";
        // The order of the member classes depends on the backend's collation.
        QStringList lines;
        QVERIFY(TextFiles::readLines(path, &lines));
        // The first three lines are the header, compared in order. Only the rules after them are
        // sorted before comparing.
        QCOMPARE(lines.mid(0, 3), expected.mid(0, 3));
        QStringList sortedLines = lines.mid(3), sortedExpected = expected.mid(3);
        sortedLines.sort();
        sortedExpected.sort();
        QCOMPARE(sortedLines, sortedExpected);
        QVERIFY(readBytes(path).endsWith("30\r\n"));

        // Back in through the window: the rules come back, "|" as ",".
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 累加設定")));
        addRule(QStringLiteral("包月"), QStringLiteral("小說類"), 1, 1);
        Shell::setScript([&](const QString &) { return path; });
        w->CBut_Click(1);
        QCOMPARE(Msg::history().first().title, QStringLiteral("將累加設定匯入系統資料庫"));
        QCOMPARE(lastMessage(), QStringLiteral("系統已成功匯入累加設定!\n") + QDir::toNativeSeparators(path));
        QCOMPARE(rules(), (QStringList{"零租|雜誌類|2|9|1|0|3|1|0|0|30", "點數|A,B|1|2|1|0|5|1|0|0|30",
                                       "點數|小說類,漫畫類|1|5|1|0|5|1|0|0|30"}));
        QCOMPARE(w->Bar->pickedPosition(), 0);
        QCOMPARE(w->LView->topLevelItemCount(), 3);
    }

    void emptyTableGivesTheCommentLinesOnly()
    {
        QString path, error;
        QVERIFY(SettingsTextFile::exportTable(CumulativeRules::file(), &path, &error));
        QStringList lines;
        QVERIFY(TextFiles::readLines(path, &lines));
        QCOMPARE(lines, SettingsTextFile::headerLines(CumulativeRules::file()));
    }

    // The first row has a valid line under a wrong file name, so only the name can be refused. The
    // second shows that a name with a prefix and in lower case passes that check and fails on its
    // ten fields, one short of eleven. The header takes three lines, hence 第4行.
    void importRefusesAnotherFileAndABadLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("another window's file") << "BKSETHOME.TXT" << "點數,小說類,1,5,1,0,5,1,0,0,30"
                                                << "累加設定檔指定錯誤.";
        QTest::newRow("ten fields") << "old bkdayadd.txt" << "點數,小說類,1,5,1,0,5,1,0,0"
                                    << "第4行:欄位數不足";
        QTest::newRow("letters for days") << "BKDAYADD.TXT" << "點數,小說類,1,5,1,0,五,1,0,0,30" << "第4行:第7個欄位";
    }
    void importRefusesAnotherFileAndABadLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, line);
        QFETCH(QString, message);
        // One rule is in place beforehand to show that a refused import leaves the table as it was
        // instead of emptying it first.
        addRule(QStringLiteral("包月"), QStringLiteral("小說類"), 1, 1);
        const QStringList before = rules();
        const QString path = shop->folder() + QLatin1Char('/') + name;
        QVERIFY(TextFiles::writeLines(path, SettingsTextFile::headerLines(CumulativeRules::file()) << line));
        Shell::setScript([&](const QString &) { return path; });
        Frm_bk_addday *w = editor();
        w->CBut_Click(1);
        QVERIFY2(lastMessage().contains(message), qPrintable(lastMessage()));
        QCOMPARE(rules(), before);
    }

    void answeringNoToTheImportChangesNothing()
    {
        addRule(QStringLiteral("包月"), QStringLiteral("小說類"), 1, 1);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        bool asked = false;
        // The script records whether a file was asked for at all. No must end the import before
        // that point, with the question as the only message.
        Shell::setScript([&](const QString &) { asked = true; return QString(); });
        editor()->CBut_Click(1);
        QVERIFY(!asked);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(rules().size(), 1);
    }
};

QTEST_MAIN(TestCumulativeEditor)
#include "tstdb_bk_addday.moc"
