// 暢銷統計 and 行事曆 as the staff use them: the rankings window opens on
// 類別 全部 and all time, Enter ranks, a fixed report replaces the grid, a
// failed one leaves an empty grid and says why, report 22 refuses a period
// without ",", report 20's row opens the member list; the calendar writes a
// note on the day picked, asks before a delete naming the note, and deletes
// the note picked even after another station wrote one before it.
#include "ShopRows.h"
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Records.h"
#include "reports/Frm_bk_dir.h"
#include "reports/Frm_bk_month.h"
#include "ui/FlexGrid.h"
#include "ui/MemoBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// A Tuesday in a month of 31 days. The rentals written by init fall one and two days before it, so
// 2026-03-08 must come out as 星期日 in report 20, and the calendar must list 31 rows.
const QDate kToday(2026, 3, 10);
}  // namespace

// The cases call the windows' handlers directly, with the button or row index as argument, and
// read the outcome from the widgets, the message history and the tables. Questions are answered by
// the scripts set on Msg and InputBox, so no case waits for a user.
class TestFrmBkDir : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // The unique_ptr is the owner. With WA_DeleteOnClose left on, closing the window would delete
    // it and the pointer would delete it a second time.
    template <class W> std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    // Starts at row 1 because row 0 holds the headings; a grid with headings alone gives an empty
    // list.
    static QStringList column(FlexGrid *g, int c)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, c);
        return out;
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        resetRecords();
        StaffSession.clear();
        StaffSession.StaffName = QStringLiteral("小美");
        Clock::set(QDateTime(kToday, QTime(15, 30, 5)));
        Msg::history().clear();
        Msg::setScript(nullptr);
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES ('漫畫'), ('小說')"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 類別) VALUES "
                            "('B1', '海賊王', 100, '漫畫'), ('B2', '三國', 200, '小說')"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 性別, 租欠金額, 租況, 租書次數) VALUES "
                            "('C1', '零租', '王小明', '男', 0, '普通', 3)"));
        // Both books have one rental row, with quantity 1 for 海賊王 and 2 for 三國. Only 海賊王 is still
        // 已租, which is why report 20 leads to a single book, and its 新書 flag of 1 is what shows as
        // 新.
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 租金, 租況, 新書, "
                            "限還日期) VALUES ('2026-03-08', 'C1', '零租', 'B1', '海賊王', 100, 1, 1000, '已租', 1, "
                            "'2026-03-11'), ('2026-03-09', 'C1', '零租', 'B2', '三國', 200, 2, 500, '已還', 0, "
                            "'2026-03-12')"));
    }
    // Scripts and clock outlive a test object's case, so they are put back here. A case's window
    // is a local and is gone before this runs, even after a failed check, so the shop is closed
    // after its windows.
    void cleanup()
    {
        Msg::clearScript();
        InputBox::setScript({});
        Clock::reset();
        shop.reset();
    }

    void opensOnEveryCategoryAndRanks()
    {
        auto w = open<Frm_bk_dir>();
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("類別"));
        QCOMPARE(w->Txt->text(), QStringLiteral("全部"));
        QVERIFY(w->Opta[2]->isChecked());
        QVERIFY(w->Optb[0]->isChecked());
        // The two categories from init plus one more entry; 漫畫 is at index 1.
        QCOMPARE(w->Cmbb->count(), 3);
        QVERIFY(w->List1->selectedItems().isEmpty());
        QVERIFY(w->Frame2->isHidden());
        QTest::keyClick(w->Txt, Qt::Key_Return);
        QCOMPARE(column(w->HFGrid, 1), QStringList({"三國", "海賊王"}));
        QCOMPARE(column(w->HFGrid, 0), QStringList({"1", "2"}));
        QCOMPARE(w->HFGrid->TextMatrix(0, 7), QStringLiteral("租閱次數"));

        // A category picked becomes the search text.
        w->Cmbb->setCurrentIndex(1);
        // Called by hand because setCurrentIndex does not emit activated, the signal Qt keeps for
        // a user's choice.
        w->Cmbb_Click();
        QCOMPARE(w->Txt->text(), QStringLiteral("漫畫"));
        w->CaBut_Click(0);
        QCOMPARE(column(w->HFGrid, 1), QStringList({"海賊王"}));
        // Emptied by 清除內容: Enter leaves the grid.
        w->CaBut_Click(3);
        w->CaBut_Click(0);
        QCOMPARE(column(w->HFGrid, 1), QStringList({"海賊王"}));
    }

    void failedReportLeavesNoOldRows()
    {
        auto w = open<Frm_bk_dir>();
        w->CaBut_Click(0);
        // Heading plus two books. The grid must be filled first, or the single row expected after
        // the failure would prove nothing.
        QCOMPARE(w->HFGrid->Rows(), 3);
        exec(QStringLiteral("DROP TABLE 客戶資料"));
        // List rows count from 0, so report n is row n - 1: row 6 is 07, row 21 is 22 and row 19
        // is 20.
        w->List1->setCurrentRow(6);  // 07.會員租書次數前10名
        w->CaBut_Click(2);
        QCOMPARE(w->HFGrid->Rows(), 1);
        // The old headings must go too, not just the data rows.
        QVERIFY(w->HFGrid->TextMatrix(0, 1).isEmpty());
        QVERIFY(lastMessage().startsWith(QStringLiteral("統計無法完成:")));
    }

    void periodWithoutCommaIsRefused()
    {
        auto w = open<Frm_bk_dir>();
        w->CaBut_Click(0);
        // Answers with the part of the offered period before its first comma, so "a,b" comes back
        // as "a": the comma is what is lacking.
        InputBox::setScript([](const InputBox::Asked &a) -> std::optional<QString> {
            return a.defaultText.section(QLatin1Char(','), 0, 0);
        });
        w->List1->setCurrentRow(21);
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("輸入統計分析日期範圍,必須使用 ',' 分開;請重新輸入!!"));
        QCOMPARE(column(w->HFGrid, 1), QStringList({"三國", "海賊王"}));  // as it was
        // The unchanged default is accepted, and report 22 is still selected, so the same button
        // now replaces the grid.
        InputBox::setScript([](const InputBox::Asked &a) -> std::optional<QString> { return a.defaultText; });
        w->CaBut_Click(2);
        QCOMPARE(w->HFGrid->TextMatrix(0, 4), QStringLiteral("年齡層"));
    }

    void openBooksRowOpensTheMemberList()
    {
        auto w = open<Frm_bk_dir>();
        w->List1->setCurrentRow(19);
        w->CaBut_Click(2);
        QCOMPARE(w->HFGrid->TextMatrix(1, 2), QStringLiteral("星期日"));
        w->HFGrid_Picked(1);
        QVERIFY(!w->Frame2->isHidden());
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(2), QStringLiteral("新"));
        QCOMPARE(w->LView->topLevelItem(0)->foreground(2).color(), QColor(255, 0, 0));
        QVERIFY(w->LabVip->text().startsWith(QStringLiteral("卡號：C1　姓名：王小明")));
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->Txtbk[0]->text(), QStringLiteral("B1"));
        QCOMPARE(w->Txtbk[1]->text(), QStringLiteral("海賊王"));
        w->HFGrid_Picked(0);  // the header row opens nothing new
        // The button that empties the search text also closes the member list.
        w->CaBut_Click(3);
        QVERIFY(w->Frame2->isHidden());
        // Another report selected: a click opens nothing.
        w->List1->setCurrentRow(0);
        // No report is run after the selection changes, so the selected report decides what a
        // click does.
        w->HFGrid_Picked(1);
        QVERIFY(w->Frame2->isHidden());
    }

    void calendarAddAskAndDelete()
    {
        auto w = open<Frm_bk_month>();
        QCOMPARE(w->LView->topLevelItemCount(), 31);
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("2026-03-10"));
        w->CaBut_Click(1);
        // The memo is still empty, so the write is refused.
        QCOMPARE(lastMessage(), ShopCalendar::kNoContent);
        // Pick the 12th, a symbol and a colour, and write.
        w->LView_ItemClick(w->LView->topLevelItem(11));
        w->Opt_Click(0);
        w->selcolPic_Click(1);
        w->Memo->setText(QStringLiteral("進貨"));
        w->CaBut_Click(1);
        // 16711680 is 255 × 65536: blue sits in the high byte and red in the low one, so the list
        // must show QColor(0, 0, 255). Read as RGB it would be red.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 行事曆 WHERE 日期 = '2026-03-12' AND 員工 = '小美' "
                                      "AND 符號 = '★' AND 顏色 = 16711680")),
                 1);
        QTreeWidgetItem *row = w->LView->topLevelItem(11);
        QCOMPARE(row->text(0), QStringLiteral("12●"));
        QCOMPARE(row->text(3), QStringLiteral("1"));
        QCOMPARE(row->foreground(5).color(), QColor(0, 0, 255));
        QVERIFY(w->Memo->text().isEmpty());

        // Another station writes a note earlier in the month; the one picked is still the one deleted.
        w->LView_ItemClick(row);
        // Written behind the window's back, so its list is out of date. By date this note now
        // comes before 進貨, and a delete by position would hit the wrong one.
        exec(QStringLiteral("INSERT INTO 行事曆 (員工, 日期, 時間, 內容) VALUES ('小李', '2026-03-02', '09:00:00', '盤點')"));
        QList<Msg::Shown> asked;
        Msg::setScript([&](const Msg::Shown &s) {
            asked << s;
            return int(Msg::AnsNo);
        });
        // Answered with No: both notes stay, and the pick stays too, since the next delete works
        // without picking again.
        w->CaBut_Click(4);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().text.contains(QStringLiteral("進貨")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 行事曆")), 2);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        w->CaBut_Click(4);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 行事曆 WHERE 內容 = '進貨'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 行事曆 WHERE 內容 = '盤點'")), 1);
        // Row 1 is the 2nd. The delete refreshed the list, so the other station's note now shows.
        QCOMPARE(w->LView->topLevelItem(1)->text(5), QStringLiteral("盤點"));
        // Nothing picked now.
        Msg::setScript(nullptr);
        w->CaBut_Click(4);
        QCOMPARE(lastMessage(), ShopCalendar::kNothingPicked);
    }
};

// Supplies main with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_MAIN(TestFrmBkDir)
#include "tstdb_frm_bk_dir.moc"
