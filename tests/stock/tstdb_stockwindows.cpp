// The stock and supplier windows as a shop uses them: a supplier entered,
// five books stocked in (scanned and picked), two returned, a payable
// entered and settled, and the records page opened in the browser.
#include "TestShop.h"
#include "WindowRights.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "stock/Frm_bk_in_out.h"
#include "stock/Frm_book_out.h"
#include "stock/Frm_books_in.h"
#include "stock/Frm_sabkmy.h"
#include "stock/Frm_spayamt.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QDateEdit>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {

// Shows the window the registry gives for a name. No test deletes the pointer: cleanup() unloads
// the windows by the same names, so a case that opens another window needs its name added there.
template <class W> W *open(const char *name)
{
    W *w = WindowRegistry::window<W>(QString::fromLatin1(name));
    w->show();
    return w;
}

// setText replaces whatever the last scan left in the box, so two codes can't run together; the
// Return key then sets off the lookup, as at the end of a scan.
void scan(QLineEdit *box, const QString &code)
{
    box->setText(code);
    QTest::keyClick(box, Qt::Key_Return);
}

// The texts of one column, top row first, for comparing a whole list at once. Child items are not
// visited, and an empty list gives an empty QStringList.
QStringList column(QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

}  // namespace

// Qt Test runs init() and cleanup() around each case, and around each data row of a case that has
// a _data partner, so every run starts with a shop of its own and nothing carries over.
class TestStockWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The fixed day shows up in later results: the settlement code 2026051801 and the page
        // heading 05-18-2026 both come from it.
        Clock::set(QDateTime(QDate(2026, 5, 18), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員");
        grantWindowRights();
        // Each message is answered Yes at once, so no question holds a case up, and a confirmation
        // always goes ahead.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        Shell::setScript();
        // Codes 978001 to 978005, three copies each, so the stock adds up to 15. The first two are
        // 漫畫, which the stock-in case finds by category, and the other three are scanned. Prices
        // are in hundredths: 10000 is 100.00.
        for (int i = 1; i <= 5; ++i)
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 書商代碼, 類別, 建檔日期, 定價, 進價金額, 庫存) "
                                "VALUES (?, ?, 'S01', ?, '2026-05-10', 10000, 60, 3)"),
                 {QStringLiteral("97800%1").arg(i), QStringLiteral("書%1").arg(i),
                  i <= 2 ? QStringLiteral("漫畫") : QStringLiteral("小說")});
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES ('小說'), ('漫畫')"));
    }
    void cleanup()
    {
        // The names cover the windows the cases open. They are unloaded first, while the shop is
        // still there and the message script still answers, and the shop itself goes last.
        for (const char *name : {"Frm_sabkmy", "Frm_books_in", "Frm_book_out", "Frm_spayamt", "Frm_bk_in_out"})
            WindowRegistry::unload(QString::fromLatin1(name));
        Shell::clearScript();
        Msg::setScript({});
        Clock::reset();
        shop.reset();
    }

    void aSupplierIsEnteredOnceByItsCode()
    {
        auto *w = open<Frm_sabkmy>("Frm_sabkmy");
        // Click is emitted on the button rather than made with the mouse, so the handler runs
        // whether or not the button is on show or enabled.
        emit w->CMDBut[0]->Click();  // 新增
        // The list is locked while an entry is open and freed by the save, so that no other row
        // can be picked halfway through.
        QVERIFY(!w->LView->isEnabled());
        // Typed in lower case: the box itself has to turn it into S01, before any save.
        QTest::keyClicks(w->Txt[0], QStringLiteral("s01"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("S01"));
        w->Txt[1]->setText(QStringLiteral("東立"));
        emit w->CMDBut[4]->Click();  // 儲存
        QCOMPARE(column(w->LView, 1), QStringList{QStringLiteral("S01")});
        QVERIFY(w->LView->isEnabled());
        emit w->CMDBut[4]->Click();  // a second 儲存 adds nothing
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商")), 1);

        // The name differs this time, so it is the code alone that gets the entry refused, and the
        // first supplier stays the only one.
        emit w->CMDBut[0]->Click();
        QTest::keyClicks(w->Txt[0], QStringLiteral("S01"));
        w->Txt[1]->setText(QStringLiteral("另一家"));
        emit w->CMDBut[4]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("〔商家代碼：S01〕已被其他商家使用,不可重複!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商")), 1);
    }

    // 新增 after a supplier was picked (its row clicked, or the one just
    // saved) starts from empty boxes: what is typed is the new supplier
    // alone, the one picked stays as it was; and the window keeps its size
    // through every save and 取消 (the bar's six buttons never all shown at
    // once, which widened it).
    void aNewSupplierStartsFromEmptyBoxes_data()
    {
        QTest::addColumn<bool>("clicked");  // the row clicked, else the one just saved left picked
        QTest::newRow("a row clicked") << true;
        QTest::newRow("the supplier just saved") << false;
    }
    void aNewSupplierStartsFromEmptyBoxes()
    {
        QFETCH(bool, clicked);
        auto *w = open<Frm_sabkmy>("Frm_sabkmy");
        // Taken before the first click, as the width to hold the window to after both saves and
        // the 取消.
        const QSize size = w->size();
        emit w->CMDBut[0]->Click();  // 新增
        QTest::keyClicks(w->Txt[0], QStringLiteral("S01"));
        // insert() adds at the cursor and keeps what is already in the box, where setText would
        // wipe it. Text left over from the supplier before would therefore show up in the stored
        // name.
        w->Txt[1]->insert(QStringLiteral("東立出版社"));  // typed where the cursor stands
        w->Txt[7]->insert(QStringLiteral("台北市"));
        emit w->CMDBut[4]->Click();  // 儲存
        // The saved supplier is still in the boxes after 儲存. That is the state the second data row
        // goes on from.
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("S01"));
        QCOMPARE(w->size(), size);
        if (clicked) {
            w->LView->setCurrentItem(w->LView->topLevelItem(0));
            // setCurrentItem does not emit itemClicked, so the click handler is called by hand to
            // fill the boxes from the row.
            w->LView_ItemClick(w->LView->topLevelItem(0));
            QCOMPARE(w->Txt[1]->text(), QStringLiteral("東立出版社"));
        }
        emit w->CMDBut[0]->Click();  // 新增
        // Checked before anything is typed, over every box and not just the two filled in next.
        for (QLineEdit *box : w->Txt)
            QCOMPARE(box->text(), QString());
        QTest::keyClicks(w->Txt[0], QStringLiteral("S02"));
        w->Txt[1]->insert(QStringLiteral("青文出版"));
        emit w->CMDBut[4]->Click();  // 儲存
        QCOMPARE(column(w->LView, 1), (QStringList{QStringLiteral("S01"), QStringLiteral("S02")}));
        QCOMPARE(column(w->LView, 2), (QStringList{QStringLiteral("東立出版社"), QStringLiteral("青文出版")}));
        // The empty 地址 shows that 台北市, typed for S01, did not come along into S02.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商 WHERE 書商代碼 = 'S02' AND 書商名稱 = '青文出版' AND 地址 = ''")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商 WHERE 書商代碼 = 'S01' AND 書商名稱 = '東立出版社' AND 地址 = '台北市'")), 1);
        QCOMPARE(w->size(), size);
        emit w->CMDBut[0]->Click();  // 新增, then 取消
        emit w->CMDBut[5]->Click();
        QVERIFY(w->CMDBut[3]->isVisible());
        QCOMPARE(w->size(), size);
    }

    // One working day in a single case, because the steps feed each other: the returns take the
    // stock-in's price, and the records window at the end lists both the books in and the books
    // back.
    void fiveBooksInTwoBackAPayableSettledAndTheRecordsPage()
    {
        exec(QStringLiteral("INSERT INTO 書商 (書商代碼, 書商名稱) VALUES ('S01', '東立')"));

        // Stock in: three scanned, two picked by category and brought in ticked.
        auto *in = open<Frm_books_in>("Frm_books_in");
        // The percentage of the list price, set before the first scan: 75% of 100.00 is 75 a book,
        // and five books make the 375 checked below. The 60 on the books' own records would have
        // given 300.
        in->Txt->setText(QStringLiteral("75"));
        for (const char *code : {"978003", "978004", "978005"})
            scan(in->BarTxt, QString::fromLatin1(code));
        // A code that no book has is reported and adds no row, so the list still holds three books
        // after it.
        scan(in->BarTxt, QStringLiteral("999"));
        QCOMPARE(lastMessage(), QStringLiteral("〔國際書碼/店內書碼：999〕不存在,請先確定此書是被建立在〔店內書籍〕"));
        in->Cmba->setCurrentText(QStringLiteral("漫畫"));
        // The books were filed on 10 May, so a date of 1 May keeps them in the search.
        in->DTPa[0]->setDate(QDate(2026, 5, 1));
        in->Cmdb[0]->click();
        QCOMPARE(in->LView1->topLevelItemCount(), 2);
        // These two clicks bring the two comics listed in LView1 over to the three scanned books:
        // 3 + 2 = 5 rows.
        in->Cmda[0]->click();
        in->Cmdb[1]->click();
        QCOMPARE(in->LView->topLevelItemCount(), 5);
        QCOMPARE(in->Label1[2]->text(), QStringLiteral("進書數量：5"));
        QCOMPARE(in->Label1[3]->text(), QStringLiteral("進書總計金額：375"));
        // Saving writes one 進書 row a book and empties the list for the next batch.
        emit in->CMDBut[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("本次進書：5筆　,　已成功寫入"));
        QCOMPARE(in->LView->topLevelItemCount(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 5);
        QCOMPARE(count(QStringLiteral("SELECT SUM(庫存) FROM 店內書籍")), 15);  // a stock-in leaves the stock

        // Two go back.
        auto *out = open<Frm_book_out>("Frm_book_out");
        scan(out->BarTxt, QStringLiteral("978001"));
        scan(out->BarTxt, QStringLiteral("978002"));
        // 75 is the price the books just came in at, neither the 60 on their records nor the list
        // price of 100.
        QCOMPARE(column(out->LView, 8), QStringList({"75", "75"}));
        emit out->CMDBut[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("本次退書：2筆　,　已成功寫入"));
        // Unlike a stock-in, a return does move the stock: 15 - 2 = 13.
        QCOMPARE(count(QStringLiteral("SELECT SUM(庫存) FROM 店內書籍")), 13);

        // A payable entered and settled.
        auto *pay = open<Frm_spayamt>("Frm_spayamt");
        QCOMPARE(pay->Cmba->currentText(), QStringLiteral("S01 東立"));
        // The balance box makes do with the leading digits and shows 1000, but the save insists on
        // a plain number and refuses the same text.
        pay->Txt[1]->setText(QStringLiteral("1000元"));
        QCOMPARE(pay->Txt[4]->text(), QStringLiteral("1000"));
        emit pay->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("應付金額,必須是數值"));
        pay->Txt[1]->setText(QStringLiteral("1000"));
        pay->Txt[3]->setText(QStringLiteral("300"));
        // Still owed: 1000 - 300 = 700. This is the sum the settlement further down has to match.
        QCOMPARE(pay->Txt[4]->text(), QStringLiteral("700"));
        emit pay->CaBut[1]->Click();
        QCOMPARE(pay->LView->topLevelItemCount(), 1);
        QCOMPARE(pay->Txt[1]->text(), QStringLiteral("0"));
        pay->SSTab1->setCurrentIndex(1);
        // Nothing has been listed yet, so the settlement stops before it looks at any amount.
        pay->Cmdcotoclose->click();
        QCOMPARE(lastMessage(), QStringLiteral("請先指定本次要沖銷的應付帳款"));
        pay->Cmda->click();
        QCOMPARE(pay->LView1->topLevelItemCount(), 1);
        // Txta[9] adds up the payables marked for settling. A freshly listed one counts at once,
        // Cmdb[1] takes it out and Cmdb[0] puts it back.
        QCOMPARE(pay->Txta[9]->text(), QStringLiteral("700"));
        pay->Cmdb[1]->click();
        QCOMPARE(pay->Txta[9]->text(), QStringLiteral("0"));
        pay->Cmdb[0]->click();
        pay->Txta[4]->setText(QStringLiteral("500"));
        // Txta[11] is what the payment leaves uncovered: 700 - 500 = 200. The settlement is
        // refused until it is 0.
        QCOMPARE(pay->Txta[11]->text(), QStringLiteral("200"));
        pay->Cmdcotoclose->click();
        QCOMPARE(lastMessage(), QStringLiteral("應付金額{不相等}沖銷金額;無法結轉!!"));
        // Balanced by a cheque below 0: refused naming the box, before the question.
        pay->Txta[4]->setText(QStringLiteral("900"));
        pay->Txta[6]->setText(QStringLiteral("-200"));
        // 900 - 200 = 700, so the sums agree and only the range of the cheque box is left to
        // refuse it.
        QCOMPARE(pay->Txta[11]->text(), QStringLiteral("0"));
        // Exactly one message more than this count means that the refusal came alone and the
        // confirming question was never put.
        const qsizetype asked = Msg::history().size();
        pay->Cmdcotoclose->click();
        QCOMPARE(lastMessage(), QStringLiteral("〔支票金額〕必須介於 0 至 99999999.99"));
        QCOMPARE(Msg::history().size(), asked + 1);
        pay->Txta[4]->setText(QStringLiteral("500"));
        pay->Txta[6]->setText(QStringLiteral("200"));
        pay->Cmdcotoclose->click();
        // 500 + 200 = 700 goes through. The question is the message before last, answered Yes by
        // the script from init(), and the last one reports the settlement done.
        QCOMPARE(Msg::history().at(Msg::history().size() - 2).title, QStringLiteral("應付帳沖銷結轉"));
        QCOMPARE(lastMessage(), QStringLiteral("已完成結轉"));
        QCOMPARE(pay->LView1->topLevelItemCount(), 0);
        // The day set in init() followed by 01.
        QCOMPARE(value(QStringLiteral("SELECT 結轉代碼 FROM 應付帳款")).toString(), QStringLiteral("2026051801"));
        pay->SSTab1->setCurrentIndex(2);
        QCOMPARE(pay->HFGrid->Rows(), 2);
        // Column 1 of the grid's row holds the settlement code, by which the payables settled
        // under it are listed.
        pay->ListSettledPayables(pay->HFGrid->TextMatrix(1, 1));
        QCOMPARE(pay->LView2->topLevelItemCount(), 1);
        pay->SSTab1->setCurrentIndex(0);
        QCOMPARE(pay->LView->topLevelItemCount(), 0);  // settled: frozen

        // The records of the day, side by side, as order.html in the browser.
        auto *records = open<Frm_bk_in_out>("Frm_bk_in_out");
        // With nothing listed the page is refused and no browser opened; CMDBut[1] has to fill the
        // list first.
        emit records->CMDBut[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("無資料在表格,系統無法製作報表"));
        QVERIFY(Shell::opened().isEmpty());
        emit records->CMDBut[1]->Click();
        // Five books in and two back fit into 6 rows because the two kinds share rows.
        QCOMPARE(records->LView->topLevelItemCount(), 6);
        QCOMPARE(records->LView->columnCount(), 11);
        emit records->CMDBut[2]->Click();
        const QString path = ShopFolder::file(QStringLiteral("order.html"));
        // Exactly one page opened, so the refused attempt before it left nothing behind.
        QCOMPARE(Shell::opened(), QStringList{path});
        QFile page(path);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral("05-18-2026　進書-退書綜合記錄")));
        QVERIFY(html.contains(QStringLiteral("Formal.css")));
    }

    // The three payables lists show an amount with its tenths and a slip
    // number whole (they read "1234…" and "INV-2026-…" in the design widths).
    // The rows come as a station with a longer amount box would write them.
    void payablesListsShowAmountsAndSlipNumbersWhole()
    {
        exec(QStringLiteral("INSERT INTO 書商 (書商代碼, 書商名稱) VALUES ('S01', '東立')"));
        const QVariant amount = Money::parse(QStringLiteral("12345.5"))->toColumn();
        // The row without a 結轉代碼 is still open and shows in the first two lists; the one settled
        // under 2026051701 shows in the third. The one amount is bound four times, as 應付 and 未付 of
        // both rows.
        exec(QStringLiteral("INSERT INTO 應付帳款 (員工, 日期, 書商代碼, 單號, 應付, 退款, 付現, 未付, 備註, 結轉代碼) "
                            "VALUES ('店員', '2026-05-18', 'S01', 'INV-2026-0001', ?, 0, 0, ?, '', NULL), "
                            "('店員', '2026-05-17', 'S01', 'INV-2026-0001', ?, 0, 0, ?, '', '2026051701')"),
             {amount, amount, amount, amount});
        auto *pay = open<Frm_spayamt>("Frm_spayamt");
        // The widths below are real pixels, so the window has to be on the screen and laid out
        // before they are measured.
        QVERIFY(QTest::qWaitForWindowExposed(pay));
        QCOMPARE(pay->LView->topLevelItemCount(), 1);
        // Each tab is opened and its list filled before the measuring starts.
        pay->SSTab1->setCurrentIndex(1);
        pay->Cmda->click();
        QCOMPARE(pay->LView1->topLevelItemCount(), 1);
        pay->SSTab1->setCurrentIndex(2);
        pay->ListSettledPayables(QStringLiteral("2026051701"));
        QCOMPARE(pay->LView2->topLevelItemCount(), 1);

        const struct {
            const char *name;
            QTreeWidget *list;
        } lists[] = {{"應付帳款", pay->LView}, {"帳款沖銷結轉", pay->LView1}, {"已結轉記錄", pay->LView2}};
        for (const auto &l : lists) {
            QTreeWidget *list = l.list;
            const QTreeWidgetItem *row = list->topLevelItem(0);
            QCOMPARE(row->text(3), QStringLiteral("INV-2026-0001"));
            QCOMPARE(row->text(4), QStringLiteral("12345.5"));
            // Columns 單號, 應付 and 未付.
            for (int c : {3, 4, 7}) {
                const QString text = row->text(c);
                // visualItemRect spans the whole row; cutting it with the column's section leaves
                // the one cell, as far as it is in view.
                const QRect cell = list->visualItemRect(row).intersected(
                    QRect(list->header()->sectionViewportPosition(c), 0, list->columnWidth(c), list->viewport()->height()));
                // The room the list's cells leave the text (a margin each side).
                const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
                // elidedText gives the text back unchanged when it fits and shortens it with an
                // ellipsis when it doesn't, so comparing the two tells whether the clerk reads it
                // whole. With a style margin of 2, each side loses 3 px and a 90 px cell leaves 84
                // for the text.
                const QString shown = list->fontMetrics().elidedText(text, list->textElideMode(), cell.width() - 2 * margin);
                QVERIFY2(shown == text, qPrintable(QStringLiteral("%1 column %2: \"%3\" shows as \"%4\" in %5 px")
                                                       .arg(QString::fromUtf8(l.name))
                                                       .arg(c)
                                                       .arg(text, shown)
                                                       .arg(cell.width())));
            }
        }
    }

    void escapeClosesTheBatchWindowAndAnotherStationsBatchStays()
    {
        // The same book waits in the batch table of another station, which 清除重刷進書 here must not
        // touch.
        exec(QStringLiteral("INSERT INTO 進書暫存A (國際書碼, 數量, 單價, 合計) VALUES ('978001', 1, 100, 100)"));
        auto *in = open<Frm_books_in>("Frm_books_in");
        scan(in->BarTxt, QStringLiteral("978001"));
        emit in->CMDBut[1]->Click();  // 清除重刷進書
        QCOMPARE(in->LView->topLevelItemCount(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書暫存A")), 1);
        // The key goes to the scan box, not the window, so the box must not keep Escape to itself.
        QTest::keyClick(in->BarTxt, Qt::Key_Escape);
        QVERIFY(!in->isVisible());
    }
};

QTEST_MAIN(TestStockWindows)
#include "tstdb_stockwindows.moc"
