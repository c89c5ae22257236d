// 租費設定: the fee-rule editor's list, filter, pick, add, modify and delete
// (by row id), the fee calculator and the bulk changes.
#include "TestShop.h"
#include "WindowRights.h"

#include "controls/GlossButton.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "settings/FeeRules.h"
#include "settings/Frm_bk_setco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

Frm_bk_setco *editor() { return WindowRegistry::window<Frm_bk_setco>(QStringLiteral("Frm_bk_setco")); }

void addCategory(const QString &c)
{
    QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {c}));
}

// An amount as a test writes it: 100 or "2.5".
struct Amount {
    // A literal 0 is an exact match for int, so a call such as addRule(cls, category, 0) takes
    // this constructor and not the one for text.
    Amount(int whole) : money(Money::whole(whole)) {}
    // The parse result is used without a check, so the text must be a valid amount in plain ASCII
    // digits, such as 2.5.
    Amount(const char *text) : money(*Money::parse(QString::fromLatin1(text))) {}
    // Lets an Amount stand directly in the list of bound values, already in the form the money
    // columns take.
    operator QVariant() const { return money.toColumn(); }
    Money money;
};

// A rule with its class, category, low price and overdue fees; the rest 0.
void addRule(const QString &cls, const QString &category, Amount low, Amount overdue = 0, Amount oldOverdue = 0,
             qint64 newDays = 30)
{
    // The values are bound in the order of the columns, not of the parameters, and overdue is
    // bound twice, for 逾期 and 次逾期. A test that needs the two to differ has to update one
    // afterwards. 新限還 is fixed at 7, and 書價 at 0, which the editor shows as an unticked 採用書價租金.
    QVERIFY(MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 內閱, 外租, 本數, 月份, 逾期, 損毀, 新舊, 新限還, 新數還, "
                       "舊內閱, 舊外租, 舊逾期, 舊損毀, 書價, 書低價, 書高價, 次新N1, 次新N2, 次限還, 次內閱, 次外租, "
                       "次逾期, 次損毀, 預繳金額) VALUES (?, ?, 0, 0, 0, 0, ?, 0, ?, 7, 0, 0, 0, ?, 0, 0, ?, 0, 0, 0, 0, "
                       "0, 0, ?, 0, 0)"),
        {cls, category, overdue, newDays, oldOverdue, low, overdue}));
}

// Column values of every rule in the list order, joined by "|".
QStringList rules(const QString &columns)
{
    QStringList out;
    // Rules that agree in class, category and low price fall back to rid, the order they were
    // added in. The result is not sorted again here, so expected lists follow the database order:
    // 零租 before 點數, then rising prices.
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM 租書設定 ORDER BY 會員類別, 書籍類別, 書低價, rid")
                                                 .arg(columns));
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i) {
            // The result of the lookup is used at once, so columns may hold only plain column
            // names of 租書設定, with no alias or expression. The type found decides the format: money
            // goes through the money formatter, so 12.5 reads the same however the backend returns
            // it.
            const Column *c = Schema::table(QStringLiteral("租書設定"))->find(rs.fieldName(i));
            const QVariant &v = row.at(i);
            cells << (v.isNull() ? QStringLiteral("<null>")
                                 : fieldText(c->type == ColType::Money ? FieldKind::Money : FieldKind::Text, v));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Column 0 is the running number, and the table's columns follow from 1 in the order of
// addRule()'s INSERT. So 7 is 逾期, 17 is 書低價 and 26 is 預繳金額.
QStringList listColumn(QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

}  // namespace

// The tests drive the window by button number: CMDBut_Click takes 0 for 新增, 1 for modify, 2 for
// 刪除, 4 for 儲存 and 5 to leave the edit state without saving. Buttons 0 and 1 only open the edit
// state, and nothing reaches the table until 4. Each test and data row has its own shop and
// window.
class TestFeeRuleEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        for (const char *c : {"小說類", "漫畫類", "武俠類"})
            addCategory(QString::fromUtf8(c));
        Msg::history().clear();
    }
    // The window is unloaded while its shop still exists. The order matters because some tests end
    // in the edit state with the window still open.
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_bk_setco"));
        shop.reset();
    }

    void opensInTheBrowseState()
    {
        // The one rule belongs to 點數 while the class box is expected to show 零租, so the test would
        // notice if opening the window loaded the first rule into the boxes.
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 0);
        Frm_bk_setco *w = editor();
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->columnCount(), 27);
        QCOMPARE(w->LView->headerItem()->text(9), QStringLiteral("新轉舊"));
        QCOMPARE(w->Bar->pickedPosition(), 0);
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Browse);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("零租"));
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("全部"));
        // Four entries are 全部 and the three categories from init(). The filter's box has the three
        // alone.
        QCOMPARE(w->Cmbb->count(), 4);
        QCOMPARE(w->Cmbc->itemText(0), QStringLiteral("小說類"));  // no 全部 in the filter
        QCOMPARE(w->Cmbc->count(), 3);
        for (int i = 1; i <= 22; ++i)
            QCOMPARE(w->Txt[size_t(i)]->text(), QStringLiteral("0"));
        QVERIFY(w->Txt[23]->text().isEmpty());
        QVERIFY(w->Chk->isChecked());
        QVERIFY(!w->Check1->isChecked());
        QVERIFY(w->Optb[0]->isChecked());
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("書籍類別"));
        QCOMPARE(w->Cmbe->currentText(), QStringLiteral("新書轉舊"));
        QCOMPARE(w->SSTab1->currentIndex(), 0);
        // isHidden() tells whether a button itself was hidden. isVisible() would also be false for
        // a button whose window is not on screen.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!w->CMDBut[size_t(i)]->isHidden());
        QVERIFY(w->CMDBut[4]->isHidden());
        QVERIFY(w->CMDBut[5]->isHidden());
    }

    void withoutCategoriesOnlyAllIsOffered()
    {
        // The categories from init() have to go before the window opens, since the list of
        // categories and the message are checked right after opening. 全部 is still offered, so Cmbb
        // has one entry and the filter none.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 類別")));
        Frm_bk_setco *w = editor();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("請先建立[類別]資料,才能設定資料"));
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("提示"));
        QCOMPARE(Msg::history().at(0).icon, Msg::Information);
        QCOMPARE(w->Cmbb->count(), 1);
        QCOMPARE(w->Cmbc->count(), 0);
    }

    void addWritesWhatTheBoxesHoldOnceThenBrowsesWithTheNewRule()
    {
        Frm_bk_setco *w = editor();
        w->CMDBut_Click(0);
        QVERIFY(w->CMDBut[0]->isHidden());
        QVERIFY(!w->CMDBut[4]->isHidden());
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Add);
        // click() sends clicked() as a user would, while setChecked() would only change the state.
        // The saved rule shows the effect: its class is 點數 instead of the 零租 the window opens
        // with.
        w->Opta[1]->click();
        w->Cmbb->setEditText(QStringLiteral("漫畫類"));
        w->Txt[13]->setText(QStringLiteral("300"));  // 採用書價租金 is ticked: a band of 0 to 300
        w->Txt[1]->setText(QStringLiteral("12.5"));
        // Both old rents are set above 0 so that the save is not held up by the question about old
        // books rented for nothing; the test expects an empty history.
        w->Txt[8]->setText(QStringLiteral("10"));  // the old books' rents
        w->Txt[9]->setText(QStringLiteral("2"));
        w->Txt[2]->setText(QStringLiteral("abc"));  // no number: refused, nothing written
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("外租必須是數字!!"));
        QCOMPARE(rules(QStringLiteral("外租")), QStringList());
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("abc"));  // kept for the correction
        Msg::history().clear();
        w->Txt[2]->setText(QStringLiteral("3"));
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // Right after opening the prepaid amount is empty: written as null.
        QCOMPARE(rules(QStringLiteral("會員類別, 書籍類別, 內閱, 外租, 書價, 預繳金額")),
                 QStringList{QStringLiteral("點數|漫畫類|12.5|3|1|<null>")});
        QCOMPARE(w->LView->topLevelItem(0)->text(26), QString());
        // Back to browsing, the new rule highlighted, picked and shown.
        QVERIFY(!w->CMDBut[0]->isHidden());
        QVERIFY(w->CMDBut[4]->isHidden());
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Browse);
        QCOMPARE(w->LView->currentItem(), w->LView->topLevelItem(0));
        QCOMPARE(w->Bar->pickedPosition(), 1);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("12.5"));

        // A second click of 儲存 adds nothing.
        w->CMDBut_Click(4);
        QCOMPARE(rules(QStringLiteral("會員類別, 書籍類別, 內閱, 外租")), QStringList{QStringLiteral("點數|漫畫類|12.5|3")});
        QVERIFY(Msg::history().isEmpty());
    }

    // New-book rents typed, the old books' left at 0: every book would rent
    // for nothing once old (from the next day with 新舊 0). Asked first; No
    // writes nothing and goes to the old rent.
    void aRuleThatRentsOldBooksForNothingIsAskedAbout_data()
    {
        // The question names only the old rents that are 0. In the first row both boxes are 0 and
        // both names appear; in the second 舊外租 is 5, so only 舊內閱 is named. 新舊 0 is worded as the
        // day after the book is entered, and 30 as after 30 days.
        QTest::addColumn<QString>("newDays");
        QTest::addColumn<QString>("oldTakeOut");
        QTest::addColumn<QString>("question");  // empty: not asked
        QTest::newRow("old rents 0, 新舊 0")
            << "0" << "0"
            << "〔舊外租〕〔舊內閱〕未設定(0 元),書籍建檔次日起即轉為舊書,將以 0 元出租!!\n確定要儲存這筆租書設定?";
        QTest::newRow("old take-out only, 新舊 30")
            << "30" << "5" << "〔舊內閱〕未設定(0 元),書籍建檔 30 天後即轉為舊書,將以 0 元出租!!\n確定要儲存這筆租書設定?";
    }
    void aRuleThatRentsOldBooksForNothingIsAskedAbout()
    {
        QFETCH(QString, newDays);
        QFETCH(QString, oldTakeOut);
        QFETCH(QString, question);
        Frm_bk_setco *w = editor();
        // No comes first, on the same window, so the count of 0 shows that it wrote nothing. The
        // Yes pass starts 新增 again and ends with exactly one rule.
        for (const int answer : {int(Msg::AnsNo), int(Msg::AnsYes)}) {
            Msg::history().clear();
            Msg::setScript([answer](const Msg::Shown &) { return answer; });
            w->CMDBut_Click(0);
            // Unticked because the price band is left at 0 to 0, which would be refused before the
            // question could be asked.
            w->Chk->setChecked(false);  // by every price
            w->Txt[1]->setText(QStringLiteral("10"));  // 內閱
            w->Txt[2]->setText(QStringLiteral("20"));  // 外租
            w->Txt[7]->setText(newDays);
            w->Txt[9]->setText(oldTakeOut);
            // Txt[8], the old reading rent, is never filled in, so it stays 0 in both rows and the
            // question always has something to ask about.
            w->CMDBut_Click(4);
            QCOMPARE(lastMessage(), question);
            QCOMPARE(rules(QStringLiteral("內閱, 外租")).size(), answer == int(Msg::AnsYes) ? 1 : 0);
            if (answer == int(Msg::AnsNo))
                QVERIFY(w->Bar->editing());
        }
        // Takes the fixed answer away again, so that no later question is answered by it.
        Msg::setScript(nullptr);
    }

    void aBookPriceRuleNeedsABandSomePriceFallsIn_data()
    {
        QTest::addColumn<bool>("byPrice");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("refusal");
        const QString none;
        // A band is accepted if at least one price above 0 can fall in it. So 80 to 80 passes, as
        // the price 80 fits, while 0 to 0 and 200 to 100.5 do not. The band counts only when the
        // rule goes by book price, but the limit of 0 to 1000000 holds either way, as the -10 row
        // shows.
        QTest::newRow("the defaults: 0 to 0") << true << "0" << "0"
            << "採用書價租金:區間價〔0 至 0〕沒有任何書價落在其間,請設定區間價的高價(大於0且不小於低價),或取消〔採用書價租金〕!!";
        QTest::newRow("reversed band") << true << "200" << "100.5"
            << "採用書價租金:區間價〔200 至 100.5〕沒有任何書價落在其間,請設定區間價的高價(大於0且不小於低價),或取消〔採用書價租金〕!!";
        QTest::newRow("0 to 100") << true << "0" << "100" << none;
        QTest::newRow("one price") << true << "80" << "80" << none;
        QTest::newRow("not by price, 0 to 0") << false << "0" << "0" << none;
        QTest::newRow("a price below 0") << false << "-10" << "0" << "〔書低價〕必須介於 0 至 1000000";
    }
    void aBookPriceRuleNeedsABandSomePriceFallsIn()
    {
        QFETCH(bool, byPrice);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, refusal);
        Frm_bk_setco *w = editor();
        w->CMDBut_Click(0);
        w->Chk->setChecked(byPrice);
        w->Txt[12]->setText(low);
        w->Txt[13]->setText(high);
        // All the rents are still 0 here, and that alone brings up no question: it is asked only
        // when new books have a rent and old ones do not. An accepted row therefore leaves no
        // message, and lastMessage() is empty like its refusal.
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), refusal);
        QCOMPARE(rules(QStringLiteral("書低價, 書高價")).size(), refusal.isEmpty() ? 1 : 0);
        // A refused save stays in the edit state so that the entry can be corrected; an accepted
        // one leaves it.
        QCOMPARE(w->Bar->editing(), !refusal.isEmpty());
    }

    void pickThenAddAppendsACopy()
    {
        addRule(QStringLiteral("包月"), QStringLiteral("全部"), 50, 3);
        Frm_bk_setco *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->Bar->pickedPosition(), 1);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("包月"));
        // The pick fills the class box but does not move the option buttons. The copy saved below
        // is 包月, so the class comes from Txt[0] and not from the checked option.
        QVERIFY(w->Opta[0]->isChecked());  // the options keep their choice
        QCOMPARE(w->Txt[12]->text(), QStringLiteral("50"));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("3"));
        QVERIFY(!w->Chk->isChecked());
        // 新增 drops the pick but leaves the boxes as they are, which is what makes the next save a
        // copy. The band of 50 to 0 is accepted because the picked rule left 採用書價租金 unticked.
        w->CMDBut_Click(0);
        QCOMPARE(w->Bar->pickedPosition(), 0);
        w->CMDBut_Click(4);
        QCOMPARE(rules(QStringLiteral("會員類別, 書籍類別, 書低價, 逾期, 書價")),
                 (QStringList{QStringLiteral("包月|全部|50|3|0"), QStringLiteral("包月|全部|50|3|0")}));
    }

    void modifyChangesThePickedRuleByItsRowId()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 100);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 200);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 300);
        Frm_bk_setco *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->Txt[12]->text(), QStringLiteral("200"));
        // Another station adds a rule that sorts before the picked one.
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 150);
        w->CMDBut_Click(1);
        w->Txt[5]->setText(QStringLiteral("9"));
        w->Txt[6]->setText(QString());  // empty: refused, the rule untouched
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("損毀不可空白!!"));
        // Index 2 is the picked rule among the four. Its 逾期 is still 0 although 9 was typed, so
        // one bad box keeps the whole rule from being written.
        QCOMPARE(rules(QStringLiteral("書低價, 逾期")).at(2), QStringLiteral("200|0"));
        Msg::history().clear();
        w->Txt[6]->setText(QStringLiteral("0"));
        w->CMDBut_Click(4);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(rules(QStringLiteral("書低價, 逾期, 損毀")),
                 (QStringList{QStringLiteral("100|0|0"), QStringLiteral("150|0|0"), QStringLiteral("200|9|0"),
                              QStringLiteral("300|0|0")}));
        // The changed rule stays highlighted at its place; 儲存 again changes nothing.
        QCOMPARE(w->Bar->pickedPosition(), 3);
        QCOMPARE(w->LView->currentItem(), w->LView->topLevelItem(2));
        QVERIFY(!w->Bar->editing());
        w->CMDBut_Click(4);
        QVERIFY(Msg::history().isEmpty());
    }

    void deleteTakesTheHighlightedRuleHoweverItWasReached()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 100);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 200);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 300);
        Frm_bk_setco *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->CMDBut_Click(0);  // 新增 clears the highlight with the pick
        // With the highlight gone, no row looks chosen while a new rule is being entered.
        QCOMPARE(w->LView->currentItem(), nullptr);
        w->CMDBut_Click(5);
        // The arrow keys move the highlight to the second rule.
        w->LView->setFocus();
        w->LView->setCurrentItem(w->LView->topLevelItem(0));
        // The current row moves without a click, yet Txt[12] must show 200. The pick therefore
        // follows the highlight, and 刪除 takes the rule the user sees marked rather than the last
        // one clicked.
        QTest::keyClick(w->LView, Qt::Key_Down);
        QCOMPARE(w->LView->currentItem(), w->LView->topLevelItem(1));
        QCOMPARE(w->Txt[12]->text(), QStringLiteral("200"));
        w->CMDBut_Click(2);
        QCOMPARE(rules(QStringLiteral("書低價")), (QStringList{QStringLiteral("100"), QStringLiteral("300")}));
    }

    void filterCountsWithinTheFilteredList()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 100);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 100);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 200);
        addRule(QStringLiteral("零租"), QStringLiteral("漫畫類"), 100);
        Frm_bk_setco *w = editor();
        QCOMPARE(w->LView->topLevelItemCount(), 4);
        w->Cmbd->setCurrentText(QStringLiteral("點數"));
        w->Cmbc->setCurrentText(QStringLiteral("漫畫類"));
        w->Check1->setChecked(true);
        // setChecked() sends no clicked(), so the handler is called directly once both boxes and
        // the tick are set.
        w->Filter_Click();
        QCOMPARE(listColumn(w->LView, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(listColumn(w->LView, 17), (QStringList{QStringLiteral("100"), QStringLiteral("200")}));
        // The second row of the filtered list is the fourth rule of the table. Counted in the full
        // list, position 2 would be the 點數 rule for 小說類, so the 4 typed below would land there if
        // the save went by position.
        w->LView_ItemClick(w->LView->topLevelItem(1));
        w->CMDBut_Click(1);
        w->Txt[5]->setText(QStringLiteral("4"));
        w->CMDBut_Click(4);
        QCOMPARE(rules(QStringLiteral("會員類別, 書籍類別, 書低價, 逾期")),
                 (QStringList{QStringLiteral("零租|漫畫類|100|0"), QStringLiteral("點數|小說類|100|0"),
                              QStringLiteral("點數|漫畫類|100|0"), QStringLiteral("點數|漫畫類|200|4")}));
        // Unticking shows every rule again and clears the pick.
        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->Check1->setChecked(false);
        w->Filter_Click();
        QCOMPARE(w->LView->topLevelItemCount(), 4);
        QCOMPARE(w->Bar->pickedPosition(), 0);
    }

    void nextNewDaysAreChecked_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        // A range of 0 to 0 is allowed, but an end without a start is not: 0 to 30 is refused with
        // this text. Blank, non-numeric and out-of-range entries are refused with the name of the
        // box, and a blank start is not read as 0.
        const QString wrongDays = QStringLiteral("次新天數設定錯誤!! 起值=0,迄值不可大於零(>0)");
        QTest::newRow("0 to 0") << "0" << "0" << true << QString();
        QTest::newRow("31 to 60") << "31" << "60" << true << QString();
        QTest::newRow("0 to 30") << "0" << "30" << false << wrongDays;
        QTest::newRow("empty start") << "" << "0" << false << "次新N1不可空白!!";
        QTest::newRow("letters") << "31" << "六十" << false << "次新N2必須是整數!!";
        QTest::newRow("a start below 0") << "-1" << "0" << false << "〔次新N1〕必須介於 0 至 1000000";
        QTest::newRow("an end below 0") << "31" << "-5" << false << "〔次新N2〕必須介於 0 至 1000000";
    }
    void nextNewDaysAreChecked()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        // Both ways into the edit state are tried, 1 for 新增 and 2 for modify, since the same
        // limits must hold for each. The table is emptied at the start of each pass because an
        // accepted add leaves a second rule behind.
        for (int mode : {1, 2}) {
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 租書設定")));
            addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 100);
            Msg::history().clear();
            Frm_bk_setco *w = editor();
            w->LView_ItemClick(w->LView->topLevelItem(0));
            w->CMDBut_Click(mode == 1 ? 0 : 1);
            w->Txt[16]->setText(from);
            w->Txt[17]->setText(to);
            w->CMDBut_Click(4);
            // Only an accepted add makes a second rule. A modify, and any refused save, leaves the
            // one rule from the start of the pass.
            QCOMPARE(MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 租書設定")).RecordCount(),
                     qint64(mode == 1 && saved ? 2 : 1));
            if (saved) {
                QVERIFY(Msg::history().isEmpty());
            } else {
                QCOMPARE(lastMessage(), message);
                QCOMPARE(w->Txt[17]->text(), to);  // the fields keep their text
            }
            // After a refusal the window is still in the edit state with the wrong text in its
            // boxes. Unloading it gives the next pass a new window that browses.
            WindowRegistry::unload(QStringLiteral("Frm_bk_setco"));
        }
    }

    void deleteRemovesThePickedRuleAtOnce()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 100);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 200);
        Frm_bk_setco *w = editor();
        // Nothing is picked yet, so the button only shows the message and both rules stay.
        w->CMDBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        Msg::history().clear();
        w->LView_ItemClick(w->LView->topLevelItem(1));
        w->CMDBut_Click(2);
        QVERIFY(Msg::history().isEmpty());  // no question
        QCOMPARE(rules(QStringLiteral("書低價")), QStringList{QStringLiteral("100")});
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->Bar->pickedPosition(), 0);
    }

    void aRuleDeletedAtAnotherStationIsNotReplacedByItsNeighbour()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 100);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 200);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 300);
        Frm_bk_setco *w = editor();
        w->LView_ItemClick(w->LView->topLevelItem(1));
        // The low price is bound in its column form so that the comparison finds the stored
        // amount.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 租書設定 WHERE 書低價 = ?"), {Money::whole(200).toColumn()}));
        w->CMDBut_Click(1);
        w->Txt[5]->setText(QStringLiteral("9"));
        // The pick still holds the row id of the 200 rule. No row has that id any more, so the
        // save reports it, and the 9 must not end up in the 100 or the 300 rule.
        w->CMDBut_Click(4);
        QVERIFY(lastMessage().contains(QStringLiteral("指定的資料已不存在")));
        w->LView_ItemClick(w->LView->topLevelItem(1));  // the list was reloaded: now 300
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 租書設定 WHERE 書低價 = ?"), {Money::whole(300).toColumn()}));
        w->CMDBut_Click(2);
        // The delete also finds its rule gone and must not take the remaining one instead. The 0
        // shows that the earlier 9 was not written to it either.
        QCOMPARE(rules(QStringLiteral("書低價, 逾期")), QStringList{QStringLiteral("100|0")});
    }

    void exportAndImportButtonsReloadTheList()
    {
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 100, "2.5");
        Frm_bk_setco *w = editor();
        // The signal is sent instead of calling a handler, so the test also covers the connection
        // between the button and its action.
        emit w->CBut[0]->Click();
        QCOMPARE(Shell::opened(), QStringList{ShopFolder::file(QStringLiteral("BKSETCO.TXT"))});
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 租書設定")));
        w->LoadRuleList();
        // A click that hits no row passes a null item, which the handler has to accept.
        w->LView_ItemClick(nullptr);
        Shell::setScript([](const QString &) { return ShopFolder::file(QStringLiteral("BKSETCO.TXT")); });
        // The import first asks and then reports, so the script answers Yes where Yes and No are
        // offered and OK for the rest.
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        emit w->CBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("系統已成功匯入租書設定!\n")
                                    + QDir::toNativeSeparators(ShopFolder::file(QStringLiteral("BKSETCO.TXT"))));
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        // Column 7 is 逾期. The fraction in 2.5 has to survive both the trip into the text file and
        // the way back.
        QCOMPARE(w->LView->topLevelItem(0)->text(7), QStringLiteral("2.5"));
    }

    void escapeClosesTheWindow()
    {
        Frm_bk_setco *w = editor();
        w->CMDBut_Click(0);  // also in the edit state
        QTest::keyClick(w, Qt::Key_Escape);
        // Pending events are run first, so that a close going through the event loop has taken
        // effect before the check.
        QCoreApplication::processEvents();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_setco")));
    }

    void calculatorFillsTheFeeBoxes()
    {
        Frm_bk_setco *w = editor();
        // With the defaults either button writes the band, 10 and 5.
        emit w->GlossButton2->Click();
        QCOMPARE(w->Txt[12]->text(), QStringLiteral("100"));
        QCOMPARE(w->Txt[13]->text(), QStringLiteral("100"));
        for (int i : {1, 2, 5, 6})
            QCOMPARE(w->Txt[size_t(i)]->text(), QStringLiteral("10"));
        for (int i : {8, 9, 10, 11, 18, 19, 20, 21})
            QCOMPARE(w->Txt[size_t(i)]->text(), QStringLiteral("5"));

        // With different prices the buttons part: GlossButton1 reckons from the low price, 10
        // percent of 100 being 10, and GlossButton2 from the high one, 10 percent of 200 being 20.
        // Either one writes both ends of the band.
        w->HighPrice->setText(QStringLiteral("200"));
        emit w->GlossButton1->Click();
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("10"));
        QCOMPARE(w->Txt[13]->text(), QStringLiteral("200"));
        emit w->GlossButton2->Click();
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("20"));
        QCOMPARE(w->Txt[12]->text(), QStringLiteral("100"));

        // 次新 and 舊 columns take their own percentages; the mode applies to all.
        w->LowPrice->setText(QStringLiteral("25"));
        // The first index is the fee and the second the age of the book, with 1 for 次新 and 2 for
        // old. From a price of 25 the new and 次新 fees are 10 percent, 2.5, and the old one 5
        // percent, 1.25. A percent sign is accepted, and letters count as 0, so Txt[11] becomes 0.
        w->Percent[0][1]->setText(QStringLiteral("10%"));
        w->Percent[3][2]->setText(QStringLiteral("letters"));
        w->Optb[2]->setChecked(true);
        emit w->GlossButton1->Click();
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("2.5"));
        QCOMPARE(w->Txt[18]->text(), QStringLiteral("2.5"));
        QCOMPARE(w->Txt[8]->text(), QStringLiteral("1.25"));
        QCOMPARE(w->Txt[11]->text(), QStringLiteral("0"));

        // An empty price box: every fee 0, its band box empty.
        w->LowPrice->setText(QString());
        emit w->GlossButton1->Click();
        QCOMPARE(w->Txt[12]->text(), QString());
        QCOMPARE(w->Txt[13]->text(), QStringLiteral("200"));
        for (int i : {1, 2, 5, 6, 8, 9, 10, 11, 18, 19, 20, 21})
            QCOMPARE(w->Txt[size_t(i)]->text(), QStringLiteral("0"));
        QVERIFY(Msg::history().isEmpty());
        // The calculator only fills boxes. No rule appears in the list until the user saves one.
        QCOMPARE(w->LView->topLevelItemCount(), 0);
    }

    void bulkChangeA_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QStringList>("after");  // 會員類別|書籍類別|逾期|舊逾期|次逾期 per rule
        // Rows follow the order of rules(). The first rule has 10 in all three fees, so a change
        // to 新逾期金 must turn it into 15|10|10 and leave the other two columns alone.
        const QStringList before{"零租|小說類|10|10|10", "零租|漫畫類|0|10|0", "點數|小說類|10|0|0"};
        QTest::newRow("新逾期金 10 to 15")
            << "新逾期金" << "10" << "15"
            << QStringList{"零租|小說類|15|10|10", "零租|漫畫類|0|10|0", "點數|小說類|15|0|0"};
        // Text without a number is read as 0, so this change hits the one rule whose 逾期 is 0 and
        // sets it to 7. In the next row the digits at the start count, and 15元 is stored as 15.
        QTest::newRow("abc reads 0") << "新逾期金" << "abc" << "7"
                                     << QStringList{"零租|小說類|10|10|10", "零租|漫畫類|7|10|0", "點數|小說類|10|0|0"};
        QTest::newRow("15元 stored as 15")
            << "舊逾期金" << "10" << "15元"
            << QStringList{"零租|小說類|10|15|10", "零租|漫畫類|0|15|0", "點數|小說類|10|0|0"};
        QTest::newRow("two decimals") << "新逾期金" << "10" << "2.5"
                                      << QStringList{"零租|小說類|2.5|10|10", "零租|漫畫類|0|10|0", "點數|小說類|2.5|0|0"};
        QTest::newRow("category renamed in every class")
            << "書籍類別" << "小說類" << "武俠類"
            << QStringList{"零租|武俠類|10|10|10", "零租|漫畫類|0|10|0", "點數|武俠類|10|0|0"};
        // An empty current value matches no rule, so nothing changes, though the question and the
        // closing message are still shown.
        QTest::newRow("empty text matches no null") << "書籍類別" << "" << "武俠類" << before;
        QTest::newRow("class") << "會員類別" << "零租" << "內閱"
                               << QStringList{"內閱|小說類|10|10|10", "內閱|漫畫類|0|10|0", "點數|小說類|10|0|0"};
    }
    void bulkChangeA()
    {
        QFETCH(QString, entry);
        QFETCH(QString, current);
        QFETCH(QString, replacement);
        addRule(QStringLiteral("零租"), QStringLiteral("小說類"), 0, 10, 10);
        addRule(QStringLiteral("零租"), QStringLiteral("漫畫類"), 0, 0, 10);
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 0, 10, 0);
        // addRule() put the 10 into 次逾期 as well. Setting it to 0 here leaves this rule with 10 in
        // 逾期 alone.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 租書設定 SET 次逾期 = 0 WHERE 會員類別 = '點數'")));
        Frm_bk_setco *w = editor();
        // The filter does not narrow the change.
        w->Cmbd->setCurrentText(QStringLiteral("點數"));
        w->Check1->setChecked(true);
        w->Filter_Click();
        w->Cmba->setCurrentText(entry);
        w->Txta[0]->setText(current);
        w->Txta[1]->setText(replacement);
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        emit w->CButa->Click();
        QCOMPARE(Msg::history().size(), 2);
        // The question repeats the text as typed, such as abc or 15元, not the number it is read
        // as.
        QCOMPARE(Msg::history().at(0).text,
                 QStringLiteral("確定要將〔") + entry + QStringLiteral("值=") + current + QStringLiteral("〕調整為〔")
                     + replacement + QStringLiteral("〕?"));
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("變更內容值"));
        QCOMPARE(Msg::history().at(1).text, QStringLiteral("系統已更動內容完成."));
        QTEST(rules(QStringLiteral("會員類別, 書籍類別, 逾期, 舊逾期, 次逾期")), "after");
    }

    void bulkChangeAnsweredNoChangesNothing()
    {
        addRule(QStringLiteral("零租"), QStringLiteral("小說類"), 0, 10);
        Frm_bk_setco *w = editor();
        w->Cmba->setCurrentText(QStringLiteral("新書限還"));
        w->Txta[0]->setText(QStringLiteral("7"));
        w->Txta[1]->setText(QStringLiteral("5"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        // This pick is a marker: a reload of the list would clear it, so finding it still there
        // shows that No stopped everything.
        w->LView_ItemClick(w->LView->topLevelItem(0));
        emit w->CButa->Click();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("確定要將〔新書限還值=7〕調整為〔5〕?"));
        QCOMPARE(rules(QStringLiteral("新限還")), QStringList{QStringLiteral("7")});
        QCOMPARE(w->Bar->pickedPosition(), 1);  // the list was not reloaded
    }

    void bulkChangeB_data()
    {
        QTest::addColumn<QString>("entryA");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");  // 書籍類別|新舊
        const QStringList before{"全部|30", "小說類|30", "小說類|30", "小說類|20", "漫畫類|30"};
        // Both values are empty here and the message is about the current one, so that box is
        // checked first. The next row fills it and gets the message about the new value.
        QTest::newRow("current empty") << "書籍類別" << "小說類" << "" << "" << "B項:欄位內容 , 必須有值!" << before;
        QTest::newRow("new empty") << "書籍類別" << "小說類" << "30" << "" << "B項:變更內容 , 必須有值!" << before;
        QTest::newRow("A not on 書籍類別") << "會員類別" << "小說類" << "30" << "45"
                                           << "B項:新書轉舊,A項必須指定是[書籍類別]" << before;
        // Category and current value must both match. The 小說類 rule at 20 and the 漫畫類 rule at 30
        // each match only one of them and stay as they are, and 45天 is stored as 45.
        QTest::newRow("小說類 30 to 45") << "書籍類別" << "小說類" << "30" << "45天" << "系統已更動內容完成."
                                         << QStringList{"全部|30", "小說類|45", "小說類|45", "小說類|20", "漫畫類|30"};
    }
    void bulkChangeB()
    {
        QFETCH(QString, entryA);
        QFETCH(QString, category);
        QFETCH(QString, current);
        QFETCH(QString, replacement);
        addRule(QStringLiteral("零租"), QStringLiteral("全部"), 0);
        addRule(QStringLiteral("零租"), QStringLiteral("小說類"), 0);
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 0);
        // The low price of 1 puts this rule after the other two of 小說類 in the query below, which
        // fixes the place of the 20 in the expected lists.
        addRule(QStringLiteral("點數"), QStringLiteral("小說類"), 1, 0, 0, 20);
        addRule(QStringLiteral("點數"), QStringLiteral("漫畫類"), 0);
        Frm_bk_setco *w = editor();
        w->Cmba->setCurrentText(entryA);
        w->Txta[0]->setText(category);
        w->Txta[2]->setText(current);
        w->Txta[3]->setText(replacement);
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        emit w->CButb->Click();
        QTEST(lastMessage(), "message");
        // A refusal comes without a question, so the text of the question is checked only when the
        // change went through. It shows 45天 as typed.
        if (lastMessage() == QStringLiteral("系統已更動內容完成."))
            QCOMPARE(Msg::history().at(0).text, QStringLiteral("確定要將〔書籍類別=小說類,新書轉舊值=30〕調整為〔45天〕?"));
        QStringList after;
        // Sorts by category first, unlike rules(), so that the three 小說類 rules stand together
        // whatever their class.
        const Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 書籍類別, 新舊 FROM 租書設定 ORDER BY 書籍類別, 書低價, 會員類別"));
        for (const QVariantList &row : rs.rows())
            after << row.at(0).toString() + QLatin1Char('|') + row.at(1).toString();
        // 全部 sorts before the categories in the backends' binary order.
        QTEST(after, "after");
    }
};

QTEST_MAIN(TestFeeRuleEditor)
#include "tstdb_bk_setco.moc"
