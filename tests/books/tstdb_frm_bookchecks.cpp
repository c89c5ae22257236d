// The book condition window and the catalogue check windows driven through
// their controls, offscreen: a lost book marked for a member (arrears raised,
// the other copies still rentable), the member's rentals settled in one
// batch, the record list, and the book record editor's three tool buttons.
#include "TestShop.h"
#include "MainWindowStandIn.h"
#include "ShopRows.h"

#include "books/Frm_bk_status.h"
#include "books/Frm_books.h"
#include "books/Frm_books_chk.h"
#include "books/Frm_books_log.h"
#include "books/Frm_books_volchk.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CounterPrompts.h"
#include "ui/FlexGrid.h"
#include "ui/MemoBox.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {

// The shop's today: init sets the clock to 15:00 of this day, and the due dates in the tests are
// chosen around it. A rental due 2024-06-10 is ten days late and one due 2024-06-30 is not late
// yet, so moving this date changes the expected overdue sums.
const QDate kToday(2024, 6, 20);

// The chooser among several members: picks the second one listed.
struct PickSecond : QWidget, CounterMemberChooser {
    // Static because the registry builds the chooser itself and the test holds no pointer to it.
    // The test sets it to zero before the lookup.
    static inline int asked = 0;
    void chooseMember(const QString &, const QString &, int, std::function<void(int, const QString &)>) override {}
    // Answers within the call instead of waiting for a click, so the result of FindMember can be
    // checked as soon as it returns. at(1) needs at least two candidates, which holds when two
    // members share the key looked up.
    void chooseAmong(const QString &, const QString &, const QList<Candidate> &members,
                     std::function<void(std::optional<qint64>)> chosen) override
    {
        ++asked;
        chosen(members.at(1).rowId);
    }
};

// The answer is captured by value because the script outlives this call and runs for the boxes
// shown later. A further call replaces the answer, which is how a test switches from No to Yes.
void answerAll(int answer)
{
    Msg::setScript([answer](const Msg::Shown &) { return answer; });
}

void processEvents()
{
    // Three rounds, since handling one event can post another. Tests call this after closing a
    // window and before asking whether the registry still holds it.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

// Each test runs against its own shop database, made in init and dropped in cleanup. Windows come
// from WindowRegistry under their names, are driven through their public controls, and are judged
// by three things: the control texts, the messages kept in Msg::history and the rows left in the
// database.
class TestFrmBookChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    Frm_bk_status *openStatus()
    {
        auto *w = WindowRegistry::window<Frm_bk_status>(QStringLiteral("Frm_bk_status"));
        w->show();
        return w;
    }

private slots:
    void init()
    {
        MainWindowStandIn::open();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(15, 0)));
        StaffSession.StaffName = QStringLiteral("店員");
        answerAll(Msg::AnsYes);
        Msg::history().clear();
        // Money is stored in hundredths: 1000 here is the 10 元 that the window shows as arrears.
        // Both members carry the phone 0911 so that a lookup by phone finds two of them.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 租欠金額, 電話) VALUES ('C1', '王小明', '零租', 1000, '0911'), "
                            "('C2', '李大同', '零租', 0, '0911')"));
        // 集數 is in hundredths too, so 100 is volume 1. B1 has three copies in stock and B2 has
        // none, which gives the tests one book that can be scanned and one that is refused.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 庫存, 定價, 集數, 書況) VALUES "
                            "('B1', '海賊', '漫畫', 3, 15000, 100, 0), ('B2', '火影', '漫畫', 0, 9000, 200, 0)"));
    }
    void cleanup()
    {
        // The main window goes first, then whatever is still loaded. The windows are closed and
        // their events handled while the scripted answers and the database still exist; only then
        // are script, clock and shop taken down.
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        processEvents();
        Msg::clearScript();
        Clock::reset();
        shop.reset();
    }

    void opensAsTheCountersConditionWindow()
    {
        Frm_bk_status *w = openStatus();
        // The main window link reports 5 while this window is in front and 0 once it has closed,
        // so the pair of checks shows that closing gives the place back.
        QCOMPARE(MainWindowLink::front(), 5);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("卡號"));
        QVERIFY(w->Opt[0]->isChecked());
        QVERIFY(w->Opta[2]->isChecked());
        QCOMPARE(w->Txt7->text(), QStringLiteral("賣出\r\n"));
        QCOMPARE(w->Label1[25]->text(), QStringLiteral("狀態："));
        QCOMPARE(w->Label2[0]->text(), QStringLiteral("缺頁本數：0"));
        w->CeBut->Click();
        processEvents();
        QCOMPARE(MainWindowLink::front(), 0);
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_status")));
    }

    // Follows one loss through to the database. The price is 150 and a rate of 50 gives 75, which
    // goes to the arrears: 10 + 75 = 85.
    void lostBookForAMember()
    {
        Frm_bk_status *w = openStatus();
        w->FindMember(QStringLiteral("C9"));
        QCOMPARE(lastMessage(), QStringLiteral("未找到所指定的項目：卡號,值：C9"));
        w->FindMember(QStringLiteral("C1"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("C1"));
        QCOMPARE(w->Label1[20]->text(), QStringLiteral("租欠金額：10"));
        w->FindBookInStock(QStringLiteral("B1"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("海賊"));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("150"));
        w->Opta[3]->click();
        QCOMPARE(w->Txt7->text(), QStringLiteral("遺失"));
        w->Optb[1]->click();
        QCOMPARE(lastMessage(), QStringLiteral("提示：轉入租欠,本項金額將記錄到會員資料的〔租欠金額〕"));
        w->Txt[6]->setText(QStringLiteral("50"));
        w->CBut[0]->Click();
        QCOMPARE(w->Txt[8]->text(), QStringLiteral("75"));
        w->Txt[6]->setText(QStringLiteral("80"));  // not tried again: the amount stays 75
        w->CBut[1]->Click();
        QCOMPARE(Msg::history().last().title, QStringLiteral("再次確認"));
        // One of three copies is lost, so the stock drops to 2 while 書況 stays 0. The book row is
        // not marked lost as long as other copies remain; the test of a sole copy below shows the
        // opposite case.
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(), qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT 書況 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(), qint64(0));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'C1'")), qint64(85));
        // The record takes the amount as last computed, 7500 for 75 元, together with the rate
        // standing in the box at the save, 80. The two need not agree, because changing the rate
        // alone does not recompute the amount.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 卡號 = 'C1' AND 金額 = 7500 AND 折數 = 80 "
                                      "AND 書況 = 4 AND 收入 = 1")),
                 qint64(1));
        // Ready for the member's next book; the other copies can still be scanned.
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("C1"));
        QCOMPARE(w->Txt[2]->text(), QString());
        QCOMPARE(w->Txt[8]->text(), QStringLiteral("0"));
        QVERIFY(w->Optb[0]->isChecked());
        w->FindBookInStock(QStringLiteral("B1"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("B1"));
    }

    // The number selects what the test leaves out or spoils. The last row has no message because
    // its case ends before anything is saved.
    void badInputWritesNothing_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("no member") << 0 << "當對象為〔會員〕時,必須要有卡號.";
        QTest::newRow("no book") << 1 << "請先刷入書碼(國際書碼),再確定結帳.";
        QTest::newRow("rate not a number") << 2 << "折數必須是數字!!必須是整數!!";
        QTest::newRow("walk-in to arrears refused by the option") << 3 << "";
    }
    void badInputWritesNothing()
    {
        QFETCH(int, which);
        QFETCH(QString, message);
        Frm_bk_status *w = openStatus();
        if (which != 0)
            w->FindMember(QStringLiteral("C1"));
        if (which != 1)
            w->FindBookInStock(QStringLiteral("B1"));
        if (which == 2)
            w->Txt[6]->setText(QStringLiteral("八十"));
        // With the other choice of Opt the arrears option and the member box are disabled and the
        // member already found is dropped, so this combination cannot be entered and there is
        // nothing to save.
        if (which == 3) {
            w->Opt[1]->click();
            QVERIFY(!w->Optb[1]->isEnabled());
            QVERIFY(!w->TxtBar[1]->isEnabled());
            QCOMPARE(w->Txt[1]->text(), QString());
            return;
        }
        // The lookups above may have shown messages of their own; from here on the last message
        // belongs to the save.
        Msg::history().clear();
        w->CBut[1]->Click();
        QVERIFY(!Msg::history().isEmpty());
        if (which == 2)
            QVERIFY2(lastMessage().startsWith(QStringLiteral("折數")), qPrintable(lastMessage()));
        else
            QCOMPARE(lastMessage(), message);
        // A refused save must leave both sides untouched: no condition record and still three
        // copies of B1.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄")), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(), qint64(3));
    }

    // B2 has no stock and no open rental, so the scan is refused and the scan box is emptied for
    // the next code. Compare the next test, where a book without stock is accepted because a
    // member holds it.
    void bookOutOfStockRefusedAtTheScan()
    {
        Frm_bk_status *w = openStatus();
        w->TxtBar[0]->setText(QStringLiteral("B2"));
        w->FindBookInStock(QStringLiteral("B2"));
        QCOMPARE(lastMessage(), QStringLiteral("刷入　國際書碼：B2 的書籍狀況不符合,條件：書況=正常 , 庫存量>=1"));
        QCOMPARE(w->TxtBar[0]->text(), QString());
        QCOMPARE(w->Txt[2]->text(), QString());
    }

    // The only copy of a book is out with C2; scanned as a scanner types it,
    // the window finds it and fills in its holder; her loss closes her line
    // (the window says so). Then an Enter in the emptied code box and Esc
    // 離開 close the window without another box.
    void aBookOutFillsInItsHolderAndItsLossClosesHerLine()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 庫存, 定價, 集數, 書況) VALUES "
                            "('9789861234567', '航海', '漫畫', 0, 10000, 100, 0)"));
        // Ten days late at 500 hundredths a day makes 50 元 overdue. An 逾期停止 of 0 sets no limit on
        // the days here; the batch test below uses 3.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 書名, 集數, 租況, 限還日期, 逾期停止, 逾期金, 會員類別, "
                            "書籍類別, 日期, 租金, 扣金, 數量) VALUES ('C2', '9789861234567', '航海', 100, '已租', "
                            "'2024-06-10', 0, 500, '零租', '漫畫', '2024-06-01', 0, 0, 1)"));
        Frm_bk_status *w = openStatus();
        // Typed key by key and ended with Enter, so the box's own key handling does the lookup
        // instead of a direct call to FindBookInStock.
        QTest::keyClicks(w->TxtBar[0], QStringLiteral("9789861234567"), Qt::NoModifier, 5);
        QTest::keyClick(w->TxtBar[0], Qt::Key_Return);
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("航海"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("C2"));
        QCOMPARE(w->TxtBar[1]->text(), QStringLiteral("C2"));
        QCOMPARE(w->Label1[10]->text(), QStringLiteral("姓名：李大同"));
        w->Opta[3]->click();
        w->CBut[0]->Click();
        QCOMPARE(w->Txt[8]->text(), QStringLiteral("100"));
        w->CBut[1]->Click();
        QCOMPARE(lastMessage(),
                 BookCondition::lostLineClosedMessage(QStringLiteral("C2"), QStringLiteral("航海"), Money::whole(50)));
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE 國際書碼 = '9789861234567'")).toString(),
                 QStringLiteral("已還"));
        // Only the overdue 50 reaches the arrears. The 100 for the book itself is not added, since
        // the arrears option was not chosen in this test.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'C2'")), qint64(50));
        // The sole copy is gone, so here the book row itself is marked lost.
        QCOMPARE(value(QStringLiteral("SELECT 書況 FROM 店內書籍 WHERE 國際書碼 = '9789861234567'")).toLongLong(),
                 qint64(BookCondition::kLost));

        // The count is taken before the two keys and compared after them, which catches a box of
        // whatever text.
        const qsizetype shown = Msg::history().size();
        QCOMPARE(w->TxtBar[0]->text(), QString());
        QTest::keyClick(w->TxtBar[0], Qt::Key_Return);
        QTest::keyClick(w->TxtBar[0], Qt::Key_Escape);
        processEvents();
        QCOMPARE(Msg::history().size(), shown);
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_status")));
    }

    void severalMembersShareTheKey()
    {
        // From here the registry builds PickSecond whenever the member chooser is asked for by
        // this name, so FindMember reaches it without a dialog waiting for input.
        WindowRegistry::replace(QStringLiteral("Frm_user_rkey"), [] { return static_cast<QWidget *>(new PickSecond); });
        PickSecond::asked = 0;
        Frm_bk_status *w = openStatus();
        w->Cmba->setCurrentIndex(2);  // 電話
        w->FindMember(QStringLiteral("0911"));
        QCOMPARE(PickSecond::asked, 1);
        // The order in which the two members are listed is not fixed, so either card number is
        // accepted. The point is that one of them was taken.
        QVERIFY(w->Txt[1]->text() == QStringLiteral("C1") || w->Txt[1]->text() == QStringLiteral("C2"));
        // The combo box can be typed into. A text that is none of its entries names no column to
        // search, so the lookup is refused.
        w->Cmba->setEditText(QStringLiteral("別的"));
        w->FindMember(QStringLiteral("0911"));
        QCOMPARE(lastMessage(), QStringLiteral("條件選項請勿輸入其它文字"));
    }

    void batchSettlesTheMembersRentals()
    {
        // One rental lies in the current table and one in the history table, and the batch must
        // find and close both. B1 is ten days late, but 逾期停止 3 limits the charge to three days: 3
        // x 5 = 15 元. B2 is not due yet and adds nothing.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 書名, 集數, 租況, 限還日期, 逾期停止, 逾期金) VALUES "
                            "('C1', 'B1', '海賊', 100, '已租', '2024-06-10', 3, 500)"));
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 國際書碼, 書名, 集數, 租況, 限還日期, 逾期停止, 逾期金) VALUES "
                            "('C1', 'B2', '火影', 200, '已租', '2024-06-30', 0, 500)"));
        Frm_bk_status *w = openStatus();
        w->Cmda->Click();
        QCOMPARE(lastMessage(), QStringLiteral("請先登入會員"));
        w->TxtBar[1]->setText(QStringLiteral("C1"));
        w->Cmda->Click();
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        w->Cmdc->Click();
        QCOMPARE(lastMessage(), QStringLiteral("未勾選書籍,無法進行批次書況設定"));
        w->Txtq[0]->setText(QStringLiteral("30"));
        w->Cmdb[0]->Click();
        // A fixed amount of 30 for each of two books makes 60. Next, a rate of 85 percent is
        // applied to the prices 150 and 90.
        QCOMPARE(w->Txtq[2]->text(), QStringLiteral("60"));
        w->Optc[1]->click();
        w->Txtq[1]->setText(QStringLiteral("85"));
        // Cutting each book first gives 203; taking 85 percent of the sum of 240 would give 204.
        QCOMPARE(w->Txtq[2]->text(), QStringLiteral("203"));  // 127 + 76, each cut to whole 元
        w->Cmbc->setCurrentIndex(1);  // 損毀
        w->Cmdc->Click();
        QCOMPARE(lastMessage(), QStringLiteral("會員逾期金計:15元,已自動轉入租欠金額!\n已完成<批次書況設定>"));
        QVERIFY(!w->batchRunning());
        QVERIFY(w->Cmdc->isEnabled());
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租'")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 租況 = '已租'")), qint64(0));
        // Arrears of 10 plus the overdue 15. The 203 charged for the damage is not part of it.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'C1'")), qint64(25));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 書況 = 2 AND 折數 = 85")), qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B2'")).toLongLong(), qint64(1));

        // The record list of the day.
        w->SSTab1->setCurrentIndex(1);
        w->CaBut->Click();
        QCOMPARE(w->Label2[1]->text(), QStringLiteral("損毀本數：2"));
        // Three rows are the heading and the two books.
        QCOMPARE(w->HFGrid->Rows(), 3);
        QCOMPARE(w->HFGrid->TextMatrix(1, 9), QStringLiteral("損毀"));
        w->Chk[0]->setChecked(false);
        w->Chk[1]->setChecked(false);
        w->CaBut->Click();
        // With neither condition ticked the query is refused. The counts go back to 0, yet the
        // grid keeps the rows of the query before.
        QCOMPARE(lastMessage(), QStringLiteral("統計項目或指定日期,必須有一項是勾選的"));
        QCOMPARE(w->Label2[1]->text(), QStringLiteral("損毀本數：0"));
        QCOMPARE(w->HFGrid->Rows(), 3);
    }

    void deskBringsTheMemberKey()
    {
        Frm_bk_status *w = openStatus();
        // The counter knows the window only through the DeskMemberTarget interface, so the test
        // reaches it the same way, by a cast from the registered widget.
        auto *target = dynamic_cast<DeskMemberTarget *>(WindowRegistry::find(QStringLiteral("Frm_bk_status")));
        QVERIFY(target);
        target->takeMemberKey(QStringLiteral("C1"));
        QCOMPARE(w->TxtBar[1]->text(), QStringLiteral("C1"));
        QCOMPARE(w->Txt[1]->text(), QString());  // looked up only on Enter
    }

    // ---- the book record editor's tools ---------------------------------------------------

    void stockCheckStartsUntickedAndAsks()
    {
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES ('漫畫'), ('商品')"));
        // B1 has a copy out with C1 and B2 has none. The check brings each stock to one copy less
        // those out: B1 goes from 3 to 1 - 1 = 0 and B2 from 0 to 1.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況) VALUES ('C1', 'B1', '已租')"));
        auto *books = WindowRegistry::window<Frm_books>(QStringLiteral("Frm_books"));
        books->show();
        books->CaButc->click();
        auto *w = WindowRegistry::find<Frm_books_chk>(QStringLiteral("Frm_books_chk"));
        QVERIFY(w);
        QVERIFY(!books->isEnabled());
        QCOMPARE(w->List1->count(), 2);
        for (int i = 0; i < w->List1->count(); ++i)
            QCOMPARE(w->List1->item(i)->checkState(), Qt::Unchecked);
        w->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("必須勾選要比對的類別書籍(商品類請勿勾選)"));
        w->List1->findItems(QStringLiteral("漫畫"), Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
        // The question must name the ticked category, and No must leave the stock at 3. The same
        // button is then answered with Yes.
        answerAll(Msg::AnsNo);
        w->CaBut[1]->Click();
        QVERIFY(Msg::history().last().text.contains(QStringLiteral("漫畫")));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(), qint64(3));
        answerAll(Msg::AnsYes);
        w->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("系統已完成｛調整庫存量｝"));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B2'")).toLongLong(), qint64(1));
        QVERIFY(w->TxtMsg->toPlainText().contains(QStringLiteral("1.書碼：B1 調整庫存量 -1")));
        w->close();
        processEvents();
        QVERIFY(books->isEnabled());
    }

    void volumeCheckFromTheEditor()
    {
        // Volumes 2 and 5 of a set are present, stored as 200 and 500. The highest is 5 and the
        // gaps below it are 1 and 3 to 4, which the list writes as 1-1,3-4.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數) VALUES ('V2', '三國', 200), ('V5', '三國', 500)"));
        auto *books = WindowRegistry::window<Frm_books>(QStringLiteral("Frm_books"));
        books->show();
        books->Command10->click();
        auto *w = WindowRegistry::find<Frm_books_volchk>(QStringLiteral("Frm_books_volchk"));
        QVERIFY(w);
        // The quote is taken out of the title before the search, and the box then shows the title
        // as searched.
        w->Txtfind->setText(QStringLiteral("三'國"));
        w->Txtfind_KeyDown(13);
        QCOMPARE(w->Txtfind->text(), QStringLiteral("三國"));
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(2), QStringLiteral("5"));
        QCOMPARE(w->LView->topLevelItem(0)->text(3), QStringLiteral("1-1,3-4"));
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("5"));
        w->Opta[2]->click();
        QCOMPARE(w->Label1->text(), QStringLiteral("出版社"));
        w->CaBut->Click();
        processEvents();
        QVERIFY(books->isEnabled());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_books_volchk")));
    }

    void historyFromTheEditorAndByScan()
    {
        // The rental of 12.5 was paid by a 點數 member and lies in the history table, the one of
        // 13.5 by a 零租 member and lies in the current table. The scan must list both but total
        // them in separate boxes.
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 國際書碼, 書名, 書籍類別, 集數, 租況, 日期, 會員類別, 租金) VALUES "
                            "('C1', 'B1', '海賊', '漫畫', 100, '已還', '2024-01-05', '點數', 1250)"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 書名, 書籍類別, 集數, 租況, 日期, 會員類別, 租金) VALUES "
                            "('C1', 'B1', '海賊', '漫畫', 100, '已租', '2024-06-20', '零租', 1350)"));
        auto *books = WindowRegistry::window<Frm_books>(QStringLiteral("Frm_books"));
        books->show();
        books->Command12->click();
        QCOMPARE(lastMessage(),
                 QStringLiteral("提示:國際書碼可刷入條碼(或點選書籍列表),即可閱覽所指定書籍的歷史交易記錄!!"));
        auto *w = WindowRegistry::find<Frm_books_log>(QStringLiteral("Frm_books_log"));
        QVERIFY(w);
        QVERIFY(!books->isEnabled());
        QCOMPARE(w->HFGrid->Rows(), 1);
        // An empty scan and an unknown code are answered in the label above the grid, not with a
        // message box.
        w->TxtBar_KeyDown(13);
        QCOMPARE(w->LabBar->text(), QStringLiteral("請刷入國際書碼(或輸入完後,按Enter)"));
        w->TxtBar->setText(QStringLiteral("NONE"));
        w->TxtBar_KeyDown(13);
        QCOMPARE(w->LabBar->text(), QStringLiteral("書庫中未找到書碼:NONE,請重新輸入"));
        w->Chka->setChecked(false);
        w->TxtBar->setText(QStringLiteral("B1"));
        w->TxtBar_KeyDown(13);
        QCOMPARE(w->HFGrid->Rows(), 3);
        QCOMPARE(w->Txtc[0]->text(), QStringLiteral("14"));  // 13.5 to the even 14
        QCOMPARE(w->Txtc[2]->text(), QStringLiteral("12"));  // 12.5 to the even 12
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("海賊"));
        QCOMPARE(w->TxtBar->text(), QString());
        w->Chk->setChecked(false);
        w->Opta[2]->click();
        w->Cmda->Click();
        QCOMPARE(lastMessage(), QStringLiteral("已完成{全部書類}查詢統計"));
        // Now one line under the heading, against two when the single book was scanned.
        QCOMPARE(w->HFGrid->Rows(), 2);
        w->CaBut->Click();
        processEvents();
        QVERIFY(books->isEnabled());
    }
};

// Supplies a main with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFrmBookChecks)
#include "tstdb_frm_bookchecks.moc"
