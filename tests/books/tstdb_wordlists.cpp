// The word-list editors and the picker, on both backends: rows picked, changed
// and deleted by row id (the second of two equal texts), the add mode, the
// catalogue fill, closing back to the menu, and the picker's filter and
// hand-back.
#include "TestShop.h"

#include "books/Frm_tools.h"
#include "books/Frm_toolse.h"
#include "books/WordLists.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "ui/FlexGrid.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/MaintenanceBar.h"
#include "ui/TextBoxGuard.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
// A window that takes picked texts, standing in for the member editor.
class ReceiverStandIn : public QWidget, public WordPickReceiver {
public:
    // Stays 0 until a word is handed over. The tests pick for targets 6, 8 and 11, so a 0 after
    // closing the picker shows that nothing was delivered.
    int code = 0;
    QString text;
    void receivePickedWord(int c, const QString &t) override
    {
        code = c;
        text = t;
    }
};
}  // namespace

// Every test runs against its own shop and drives the windows through their public buttons, boxes
// and handlers, then reads the tables back through WordLists to see what was really stored. The
// static helpers hold no state; the shop pointer is the one thing carried from init() to
// cleanup().
class TestWordLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // The table name doubles as the column name, so this fits only lists whose text column is
    // called like the table. The texts come in readList order, which the tests take to be the
    // order of entry.
    static QStringList words(const QString &table)
    {
        QStringList out;
        for (Recordset rs = WordLists::readList(table); !rs.isEOF(); rs.MoveNext())
            out << rs.text(table);
        return out;
    }
    // Same order as words(), so index n here belongs to the text at index n there. Tests use the
    // ids where two equal texts cannot be told apart.
    static QList<qint64> rowIds(const QString &table) { return WordLists::readList(table).rowIds(); }
    static void add(const QString &table, const QStringList &texts)
    {
        // A failing QVERIFY returns from this helper only: the remaining texts are not added and
        // the test is marked failed, but the calling test goes on with its next line.
        for (const QString &t : texts)
            QVERIFY(WordLists::addWord(table, t));
    }
    // With an empty history this gives an empty string, so a missing message shows up as a failed
    // comparison and last() is not called on an empty list.
    static QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }
    static QStringList column(FlexGrid *grid, int col)
    {
        QStringList out;
        // Row 0 holds the headings, so the entries start at row 1 and Rows() is one more than the
        // number of entries: three words give 4.
        for (int r = 1; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, col);
        return out;
    }
    static void processEvents()
    {
        // Repeated so that work queued while handling earlier events gets its turn too. The tests
        // that close a window call this before asking whether it is still loaded.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Words as the input method hands them to the box.
    static void typeWords(QWidget *box, const QString &words)
    {
        // A committed string goes in at the cursor and leaves the existing text standing, whereas
        // setText() replaces everything. Only this way can a test notice a leftover word in the
        // box.
        QInputMethodEvent commit;
        commit.setCommitString(words);
        QApplication::sendEvent(box, &commit);
    }

    // All seven editors are the same class; the registered name decides which list the window
    // works on. Tests that need rows in the grid add them before calling this, and the registry
    // keeps the window until it is unloaded.
    static Frm_tools *editor(const QString &name)
    {
        return WindowRegistry::window<Frm_tools>(name);
    }
    // Makes the row current and then runs the handler for a released mouse button, which does the
    // actual picking. Rows count from 1 here, as 0 is the heading.
    static void pick(Frm_tools *w, int row)
    {
        w->HFGrid->setRow(row);
        w->HFGrid_MouseUp();
    }

private slots:
    // Runs before each test function and again for each row of its _data table, so no row sees
    // words stored by an earlier one.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup()
    {
        // Windows are unloaded before the shop is released, so none of them outlives the database
        // it reads from. cleanup() also runs after a failed test, which keeps a window left open
        // there out of the next one.
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        shop.reset();
        resetRecords();
    }

    // An empty count marks the lists that have no matching column in the catalogue; for those the
    // test expects neither the count panel nor the fill button.
    void sevenEditors_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("count");
        QTest::newRow("類別") << "Frm_tools" << "常用辭庫工具 - 書籍類別編輯" << "書籍類別" << "書庫類別總計：1";
        QTest::newRow("櫃位") << "Frm_toolsa" << "常用辭庫工具 - 書籍排放櫃位" << "排放櫃位" << "書庫櫃位總計：1";
        QTest::newRow("系列") << "Frm_toolsb" << "常用辭庫工具 - 書籍系列" << "書籍系列" << "書庫系列總計：1";
        QTest::newRow("作者") << "Frm_toolsc" << "常用辭庫工具 - 書籍作者" << "書籍作者" << "書庫作者總計：1";
        // The wide spaces belong to the expected text: they pad 出版社, and 備註 below, to four
        // characters like the other labels.
        QTest::newRow("出版社") << "Frm_toolsd" << "常用辭庫工具 - 出版社" << "　出版社" << "書庫出版社總計：1";
        QTest::newRow("備註") << "Frm_toolsf" << "常用辭庫工具 - 備註" << "　　備註" << "";
        QTest::newRow("抵押物品") << "Frm_toolsg" << "常用辭庫工具 - 抵押物品" << "抵押物品" << "";
    }
    void sevenEditors()
    {
        QFETCH(QString, window);
        QFETCH(QString, count);
        // Four books, but the expected count is 1: the two x are the same word, and neither the
        // empty text nor NULL counts as one.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 類別, 櫃位, 系列, 作者, 出版社) "
                                                 "VALUES ('1', 'x', 'x', 'x', 'x', 'x'), ('2', 'x', 'x', 'x', 'x', 'x'), "
                                                 "('3', '', '', '', '', ''), ('4', NULL, NULL, NULL, NULL, NULL)")));
        Frm_tools *w = editor(window);
        QVERIFY(w);
        // QTEST fetches its expected value from the named data column itself, which is why caption
        // and label have no QFETCH above.
        QTEST(w->windowTitle(), "caption");
        QTEST(w->Label1->text(), "label");
        // The panel and the button exist only for lists that can be filled from the catalogue. The
        // other two editors leave these pointers null, hence the guards on Label2.
        QCOMPARE(w->GradPanel1 != nullptr, !count.isEmpty());
        QCOMPARE(w->CBut != nullptr, !count.isEmpty());
        if (w->Label2)
            QCOMPARE(w->Label2->text(), count);
        // The button indexes are 0 新增, 1 修改, 2 刪除, 4 儲存 and 5 取消. While browsing, 儲存 and 取消 are
        // hidden; starting an add swaps them in for 新增.
        QCOMPARE(w->CMDBut[4]->isHidden(), true);
        QCOMPARE(w->CMDBut[5]->isHidden(), true);
        QCOMPARE(w->CMDBut[0]->isHidden(), false);
        QVERIFY(w->Txt->text().isEmpty());

        // The editor's list is its own table.
        w->CMDBut_Click(0);
        w->Txt->setText(QStringLiteral("詞"));
        w->CMDBut_Click(4);
        QCOMPARE(words(w->listDef().table), QStringList{QStringLiteral("詞")});
        // Back to browsing with the new word picked; a second 儲存 adds nothing.
        QVERIFY(!w->Bar->editing());
        QCOMPARE(w->Bar->pickedPosition(), 1);
        QCOMPARE(w->Txt->text(), QStringLiteral("詞"));
        w->CMDBut_Click(4);
        QCOMPARE(words(w->listDef().table), QStringList{QStringLiteral("詞")});
        // The catalogue's count stays; the list's own count shows the add.
        if (w->Label2) {
            QCOMPARE(w->Label2->text(), count);
            QCOMPARE(w->Label3->text(), QStringLiteral("辭庫內共1筆"));
        }
    }

    // A word is picked into the book's column of the same name: a list holds
    // no word longer than that column takes, its box as many characters,
    // and a longer one is refused naming the box.
    void aWordIsNoLongerThanTheBooksColumn_data()
    {
        // The caption is the name the refusal uses. For 出版社 it comes without the wide space that
        // pads the window's label.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("most");
        QTest::addColumn<QString>("caption");
        QTest::newRow("類別") << "Frm_tools" << 20 << "書籍類別";
        QTest::newRow("系列") << "Frm_toolsb" << 100 << "書籍系列";
        QTest::newRow("作者") << "Frm_toolsc" << 100 << "書籍作者";
        QTest::newRow("出版社") << "Frm_toolsd" << 50 << "出版社";
    }
    void aWordIsNoLongerThanTheBooksColumn()
    {
        QFETCH(QString, window);
        QFETCH(int, most);
        QFETCH(QString, caption);
        Frm_tools *w = editor(window);
        QVERIFY(w);
        const QString table = w->listDef().table;
        // The column width, the limit of the box and the number in the refusal must be one and the
        // same; widening the column alone would make this test fail.
        QCOMPARE(Schema::textWidth(QStringLiteral("店內書籍"), table), most);
        QCOMPARE(TextBoxGuard::maxCharacters(w->Txt), most);
        // One character of four UTF-8 bytes, which a QString stores as two QChars. For 類別 the
        // longest allowed word is thus 20 characters but 40 QChars, so a limit that went by
        // QString::size() would wrongly refuse it.
        const QString wide = QString::fromUtf8("\xF0\xA0\x80\x8B");
        const QString refusal = QStringLiteral("〔%1〕最多 %2 個字").arg(caption).arg(most);
        // One character over the limit, 21 for 類別, is refused, while exactly 20 is accepted below.
        // changeWord has to keep the same limit, and its refusal must leave the stored word as it
        // was.
        const PostingResult added = WordLists::addWord(table, wide.repeated(most + 1));
        QVERIFY(added.refused());
        QCOMPARE(added.message, refusal);
        add(table, {wide.repeated(most)});
        const PostingResult changed = WordLists::changeWord(table, rowIds(table).first(), wide.repeated(most + 1));
        QVERIFY(changed.refused());
        QCOMPARE(changed.message, refusal);
        QCOMPARE(words(table), QStringList{wide.repeated(most)});
    }

    void secondOfTwoEqualEntries()
    {
        add(QStringLiteral("類別"), {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")});
        // Kept from before any change: after the edits and the deletion these ids tell which of
        // the equal rows was touched.
        const QList<qint64> ids = rowIds(QStringLiteral("類別"));
        Frm_tools *w = editor(QStringLiteral("Frm_tools"));
        QCOMPARE(column(w->HFGrid, 1), (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(column(w->HFGrid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

        // Change the second A.
        pick(w, 2);
        QCOMPARE(w->Bar->pickedPosition(), 2);
        QCOMPARE(w->Txt->text(), QStringLiteral("A"));
        w->CMDBut_Click(1);
        w->Txt->setText(QStringLiteral("A2"));
        // Emitting Click also tests that the button is connected to its handler; the direct
        // CMDBut_Click calls elsewhere test the handler alone.
        emit w->CMDBut[4]->Click();
        QCOMPARE(words(QStringLiteral("類別")), (QStringList{QStringLiteral("A"), QStringLiteral("A2"), QStringLiteral("B")}));
        // Unchanged ids show that the row was updated in place and not deleted and added again.
        QCOMPARE(rowIds(QStringLiteral("類別")), ids);
        // Browsing again, the changed row picked and shown; a second 儲存 writes nothing.
        QVERIFY(!w->Bar->editing());
        QCOMPARE(w->Bar->pickedPosition(), 2);
        QCOMPARE(w->Txt->text(), QStringLiteral("A2"));
        // Text put into the box while browsing is not an edit: without 修改 first, 儲存 must leave A2
        // in the table.
        w->Txt->setText(QStringLiteral("A9"));
        w->CMDBut_Click(4);
        QCOMPARE(words(QStringLiteral("類別")), (QStringList{QStringLiteral("A"), QStringLiteral("A2"), QStringLiteral("B")}));
        // 修改 again addresses the same row.
        w->CMDBut_Click(1);
        w->Txt->setText(QStringLiteral("A3"));
        w->CMDBut_Click(4);
        QCOMPARE(words(QStringLiteral("類別")), (QStringList{QStringLiteral("A"), QStringLiteral("A3"), QStringLiteral("B")}));

        // Delete the second of two equal entries again.
        w->CMDBut_Click(1);
        w->Txt->setText(QStringLiteral("A"));
        w->CMDBut_Click(4);
        pick(w, 2);
        emit w->CMDBut[2]->Click();
        QCOMPARE(words(QStringLiteral("類別")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        // The texts alone would read A, B whichever A was deleted. Only the ids show that the
        // first one stayed and the second one went.
        QCOMPARE(rowIds(QStringLiteral("類別")), (QList<qint64>{ids[0], ids[2]}));
        // Neither the changes nor the deletion has shown a message so far, so deleting a picked
        // row asks no question.
        QVERIFY(Msg::history().isEmpty());
        // The deleted row is no longer picked.
        w->CMDBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        QCOMPARE(words(QStringLiteral("類別")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    }

    void arrowKeyPicksTheRowBeforeTheMove()
    {
        add(QStringLiteral("櫃位"), {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
        Frm_tools *w = editor(QStringLiteral("Frm_toolsa"));
        w->HFGrid->setRow(2);
        // The key handler picks the current row before the grid moves on. Starting at row 2, the
        // box gets 二 and the picked position is 2, while the grid itself ends on row 3.
        QTest::keyClick(w->HFGrid, Qt::Key_Down);
        QCOMPARE(w->Txt->text(), QStringLiteral("二"));
        QCOMPARE(w->Bar->pickedPosition(), 2);
        QCOMPARE(w->HFGrid->Row(), 3);
    }

    void nothingPicked()
    {
        add(QStringLiteral("系列"), {QStringLiteral("A")});
        Frm_tools *w = editor(QStringLiteral("Frm_toolsb"));
        // The grid lists A, but no click or key has picked it. Changing and deleting must both
        // report that, and not fall back on the first or current row.
        w->CMDBut_Click(1);
        w->Txt->setText(QStringLiteral("X"));
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        w->CMDBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        QCOMPARE(words(QStringLiteral("系列")), QStringList{QStringLiteral("A")});
    }

    void aRowRemovedElsewhere()
    {
        add(QStringLiteral("作者"), {QStringLiteral("A"), QStringLiteral("B")});
        Frm_tools *w = editor(QStringLiteral("Frm_toolsc"));
        pick(w, 1);
        // Removes the picked row behind the editor's back, so the grid still shows it. Position 1
        // in the table is now B; saving must look for the remembered row id, find no such row and
        // give the same message as when nothing is picked.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 作者 WHERE 作者 = 'A'")));
        w->CMDBut_Click(1);
        w->Txt->setText(QStringLiteral("X"));
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        QCOMPARE(words(QStringLiteral("作者")), QStringList{QStringLiteral("B")});  // B is not overwritten
    }

    void eachAddTakesItsOwnClickOfAdd()
    {
        Frm_tools *w = editor(QStringLiteral("Frm_toolsd"));
        emit w->CMDBut[0]->Click();
        QVERIFY(w->CMDBut[0]->isHidden());
        QVERIFY(!w->CMDBut[4]->isHidden());
        w->Txt->setText(QStringLiteral("東立"));
        w->CMDBut_Click(4);
        // Saved: browsing, the new row highlighted; 儲存 again adds nothing.
        QVERIFY(!w->CMDBut[0]->isHidden());
        QVERIFY(w->CMDBut[4]->isHidden());
        QCOMPARE(w->HFGrid->Row(), 1);
        w->CMDBut_Click(4);
        QCOMPARE(words(QStringLiteral("出版社")), QStringList{QStringLiteral("東立")});
        // Equal texts are allowed in a list: a second 東立 becomes a row of its own and is not
        // merged with the first.
        emit w->CMDBut[0]->Click();
        w->Txt->setText(QStringLiteral("東立"));
        w->CMDBut_Click(4);
        emit w->CMDBut[0]->Click();
        w->Txt->clear();
        w->CMDBut_Click(4);  // an empty text is a row too
        QCOMPARE(words(QStringLiteral("出版社")), (QStringList{QStringLiteral("東立"), QStringLiteral("東立"), QString()}));
        // Three entries and the heading row. The highlight sits on row 3, the entry just added.
        QCOMPARE(w->HFGrid->Rows(), 4);
        QCOMPARE(w->HFGrid->Row(), 3);
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Browse);
    }

    // Words typed one after another, as an owner fills a list: each 新增
    // starts from an empty box (the word just saved stayed in it and the next
    // one was typed onto its end, "漫畫小說"); 取消 shows the picked word again.
    void eachAddStartsFromAnEmptyBox_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        // The rows come from the program's own table of lists, so a list added there is tested
        // here without further work.
        for (const WordLists::ListSpec &s : WordLists::lists())
            QTest::newRow(qPrintable(s.window)) << s.window << s.table;
    }
    void eachAddStartsFromAnEmptyBox()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        Frm_tools *w = editor(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (const QString &word : {QStringLiteral("漫畫"), QStringLiteral("小說")}) {
            emit w->CMDBut[0]->Click();  // 新增
            QVERIFY2(w->Txt->text().isEmpty(), qPrintable(w->Txt->text()));
            // focusWidget() gives the child that last asked for focus within this window, so the
            // check does not depend on the window being the active one on the desktop.
            QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->Txt));
            typeWords(w->Txt, word);
            emit w->CMDBut[4]->Click();  // 儲存
            QCOMPARE(w->Txt->text(), word);  // browsing, the saved word picked and shown
        }
        QCOMPARE(words(table), (QStringList{QStringLiteral("漫畫"), QStringLiteral("小說")}));
        emit w->CMDBut[0]->Click();
        typeWords(w->Txt, QStringLiteral("雜誌"));
        emit w->CMDBut[5]->Click();  // 取消
        // The typed 雜誌 is dropped, and the box returns to 小說, the word saved and picked last.
        QCOMPARE(w->Txt->text(), QStringLiteral("小說"));
        QCOMPARE(words(table), (QStringList{QStringLiteral("漫畫"), QStringLiteral("小說")}));
    }

    void fillFromTheCatalogue()
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 類別) VALUES ('1', '漫畫'), ('2', '小說'), "
                                                 "('3', '漫畫'), ('4', ''), ('5', NULL)")));
        add(QStringLiteral("類別"), {QStringLiteral("漫畫")});
        Frm_tools *w = editor(QStringLiteral("Frm_tools"));
        // Five books give two words: 漫畫 occurs twice and counts once, and the empty text and NULL
        // are left out.
        QCOMPARE(w->Label2->text(), QStringLiteral("書庫類別總計：2"));

        // Answers No to the question, so the fill has to stop there with the list still at its one
        // word.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        emit w->CBut->Click();
        QCOMPARE(lastMessage(), QStringLiteral("確定要從〔店內書籍〕抽取出〔類別〕資料？"));
        QCOMPARE(Msg::history().last().title, QStringLiteral("加入辭庫"));
        QCOMPARE(words(QStringLiteral("類別")).size(), 1);

        // Without a script the question gets its default answer, which lets the fill go ahead.
        Msg::setScript(nullptr);
        w->CBut_Click();
        QCOMPARE(lastMessage(), QStringLiteral("寫入完成!!"));
        // The fill appends each different catalogue word, here 小說 and 漫畫, without looking at what
        // the list already holds. The 漫畫 entered by hand therefore stays and a second one follows
        // it.
        QCOMPARE(words(QStringLiteral("類別")),
                 (QStringList{QStringLiteral("漫畫"), QStringLiteral("小說"), QStringLiteral("漫畫")}));
        QCOMPARE(w->HFGrid->Rows(), 4);
        QCOMPARE(w->Label2->text(), QStringLiteral("書庫類別總計：2"));
    }

    void aFailedFillIsReported()
    {
        Frm_tools *w = editor(QStringLiteral("Frm_tools"));
        // Dropped only after the editor is open, because the editor reads this table for its count
        // when it is set up.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DROP TABLE 店內書籍")));
        // Emptied so that the two messages counted below are exactly the question and the failure
        // report.
        Msg::history().clear();
        w->CBut_Click();
        QCOMPARE(Msg::history().size(), 2);
        QVERIFY(lastMessage().startsWith(QStringLiteral("辭庫寫入失敗!!")));
        QCOMPARE(Msg::history().last().icon, Msg::Critical);
    }

    void escapeClosesBackToTheMenu()
    {
        // A plain widget takes the place of the menu, as the test only needs something that can be
        // disabled and enabled again.
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
        QWidget *m = WindowRegistry::window(QStringLiteral("Frm_menu"));
        Frm_tools *w = WindowRegistry::window<Frm_tools>(QStringLiteral("Frm_toolsg"));
        // Showing the child disables its parent for as long as the child is open; Escape in the
        // text box must both unload the editor and enable the menu again.
        publicMod::ShowChildForm(m, w);
        QVERIFY(!m->isEnabled());
        QTest::keyClick(w->Txt, Qt::Key_Escape);
        processEvents();
        QVERIFY(m->isEnabled());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_toolsg")));
    }

    void pickerFilter()
    {
        add(QStringLiteral("備註"), {QStringLiteral("歐'尼爾"), QStringLiteral("押金已收"), QStringLiteral("Abc"),
                                     QStringLiteral("押身分證")});
        ReceiverStandIn opener;
        // The number names the field being filled and thereby the list: 8 opens 備註 and 11 opens
        // 抵押物品. It is handed back to the receiver with the picked text.
        WordLists::openPicker(&opener, 8);
        auto *p = WindowRegistry::find<Frm_toolse>(QStringLiteral("Frm_toolse"));
        QVERIFY(p);
        QCOMPARE(p->Label1[0]->text(), QStringLiteral("引用辭庫:備註　　〔表格連點,直接引用〕"));
        QCOMPARE(column(p->HFGrid, 1),
                 (QStringList{QStringLiteral("歐'尼爾"), QStringLiteral("押金已收"), QStringLiteral("Abc"),
                              QStringLiteral("押身分證")}));

        // Chinese text, sorted by the list's column.
        p->Txt->setText(QStringLiteral("押"));
        QStringList sorted = {QStringLiteral("押金已收"), QStringLiteral("押身分證")};
        // QString's < compares character codes and ignores the locale. 身 has a lower code than 金,
        // so 押身分證 comes first, the reverse of the order of entry, which shows that the filtered
        // list really is sorted.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(column(p->HFGrid, 1), sorted);
        // Column 0 numbers the rows shown, not the position in the full list, so the second match
        // reads 2.
        QCOMPARE(p->HFGrid->TextMatrix(2, 0), QStringLiteral("2"));

        // An apostrophe takes no part in the filter; only apostrophes list all.
        p->Txt->setText(QStringLiteral("'''"));
        QCOMPARE(p->HFGrid->Rows(), 5);
        p->Txt->setText(QStringLiteral("歐'"));
        QCOMPARE(column(p->HFGrid, 1), QStringList{QStringLiteral("歐'尼爾")});
        // With the apostrophe left out, the rest is looked up as ordinary text. No entry contains
        // it, so only the heading row remains, and the table still has its four words.
        p->Txt->setText(QStringLiteral("'; DROP TABLE 備註; --"));
        QCOMPARE(p->HFGrid->Rows(), 1);
        QCOMPARE(words(QStringLiteral("備註")).size(), 4);
        // Latin letters match in either case.
        p->Txt->setText(QStringLiteral("aB"));
        QCOMPARE(column(p->HFGrid, 1), QStringList{QStringLiteral("Abc")});

        // A click copies the row into the box, which filters by it; Enter picks.
        p->Txt->clear();
        // With the box cleared the full list is back in the order of entry, which puts Abc on row
        // 3.
        p->HFGrid->setRow(3);
        p->HFGrid_MouseUp();
        QCOMPARE(p->Txt->text(), QStringLiteral("Abc"));
        QCOMPARE(p->HFGrid->Rows(), 2);
        // Disabled by hand so that the isEnabled() check after Enter proves that picking gives the
        // opener back.
        opener.setEnabled(false);
        QTest::keyClick(p->Txt, Qt::Key_Return);
        QCOMPARE(opener.code, 8);
        QCOMPARE(opener.text, QStringLiteral("Abc"));
        QVERIFY(opener.isEnabled());
        processEvents();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_toolse")));
    }

    void pickerTypedTextAndCancel()
    {
        add(QStringLiteral("抵押物品"), {QStringLiteral("健保卡")});
        ReceiverStandIn opener;
        // A value already in the field: Escape must leave it alone, even though 健 has been typed
        // into the picker by then.
        opener.text = QStringLiteral("舊");
        WordLists::openPicker(&opener, 11);
        QVERIFY(!opener.isEnabled());
        auto *p = WindowRegistry::find<Frm_toolse>(QStringLiteral("Frm_toolse"));
        QCOMPARE(p->Label1[0]->text(), QStringLiteral("引用辭庫:抵押物品　　〔表格連點,直接引用〕"));
        p->Txt->setText(QStringLiteral("健"));
        QTest::keyClick(p->Txt, Qt::Key_Escape);
        QCOMPARE(opener.text, QStringLiteral("舊"));
        QCOMPARE(opener.code, 0);
        QVERIFY(opener.isEnabled());
        // Lets the closed picker go before the next one opens; the pointer is looked up afresh
        // after every opening because it belongs to one picker only.
        processEvents();

        // Part of an entry typed and picked is written as typed.
        WordLists::openPicker(&opener, 11);
        p = WindowRegistry::find<Frm_toolse>(QStringLiteral("Frm_toolse"));
        p->Txt->setText(QStringLiteral("健"));
        // In the picker button 0 picks, unlike in the editors, where it is 新增. It hands over the
        // text in the box and does not complete it to 健保卡.
        p->CMDBut_Click(0);
        QCOMPARE(opener.text, QStringLiteral("健"));
        processEvents();

        // An empty box clears the field.
        WordLists::openPicker(&opener, 11);
        p = WindowRegistry::find<Frm_toolse>(QStringLiteral("Frm_toolse"));
        // A double click also hands over the box and not the grid row. No click has filled the box
        // here, so the opener's 健 becomes empty although 健保卡 is listed.
        p->HFGrid_DblClick();
        QCOMPARE(opener.text, QString());
    }

    void pickerForAnotherFieldReplacesTheOpenOne()
    {
        ReceiverStandIn first, second;
        WordLists::openPicker(&first, 8);
        WordLists::openPicker(&second, 11);
        // Only one picker is open at a time. Opening it for another field must enable the first
        // opener again, which would otherwise stay locked with no picker left to release it.
        QVERIFY(first.isEnabled());
        QVERIFY(!second.isEnabled());
        auto *p = WindowRegistry::find<Frm_toolse>(QStringLiteral("Frm_toolse"));
        QVERIFY(p);
        QCOMPARE(p->target(), 11);
    }

    void supplierList()
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 書商 (書商代碼, 書商名稱) VALUES ('S02', '尖端出版'), "
                                                 "('S01', '東立出版')")));
        ReceiverStandIn opener;
        // Target 6 lists suppliers, with the code in column 1 and the name in column 2. The filter
        // goes by the name, but it is the code that is picked.
        WordLists::openPicker(&opener, 6);
        auto *p = WindowRegistry::find<Frm_toolse>(QStringLiteral("Frm_toolse"));
        QCOMPARE(p->HFGrid->TextMatrix(0, 1), QStringLiteral("書商代碼"));
        QCOMPARE(p->HFGrid->TextMatrix(0, 2), QStringLiteral("書商名稱"));
        QCOMPARE(column(p->HFGrid, 1), (QStringList{QStringLiteral("S02"), QStringLiteral("S01")}));
        p->Txt->setText(QStringLiteral("東立"));
        QCOMPARE(column(p->HFGrid, 1), QStringList{QStringLiteral("S01")});
        // A click copies the code, which filters the names: often nothing is left.
        p->HFGrid->setRow(1);
        p->HFGrid_MouseUp();
        QCOMPARE(p->Txt->text(), QStringLiteral("S01"));
        QCOMPARE(p->HFGrid->Rows(), 1);
        // The pick still works with no row left in the grid, since it takes the text from the box.
        p->CMDBut_Click(0);
        QCOMPARE(opener.text, QStringLiteral("S01"));
    }
};

// QTEST_MAIN supplies a main() with a QApplication, which the widgets need. The moc include has to
// follow the class because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestWordLists)
#include "tstdb_wordlists.moc"
