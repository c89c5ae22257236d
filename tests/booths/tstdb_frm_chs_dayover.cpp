// 包廂過夜設定 driven through its buttons on both backends: the boxes as it
// opens, the checks in their order, 時間 stored as typed, rows by row id,
// and a second row for a people count refused.
#include "TestShop.h"
#include "WindowRights.h"
#include "ShopRows.h"

#include "booths/Frm_chs_dayover.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/StationLink.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {

// Reads the table as stored, by people count. 費用 appears in the column's own form, in hundredths:
// 500.5 typed in the window comes back as 50050.
QStringList overnight()
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 人數, 小時, 費用, 強制, 時間, 提醒 FROM 包廂過夜設定 ORDER BY 人數"));
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The rows as the window shows them, with all columns, so a test can hold what is drawn against
// what overnight() finds stored. Here the same fee reads 500.5.
QStringList listed(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

// The slots run as separate tests, each on a new shop with an empty table and a new window, so the
// row positions used in one do not depend on another.
class TestFrmChsDayover : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Belongs to WindowRegistry; it is set in init and no longer valid once cleanup has unloaded
    // the window.
    Frm_chs_dayover *w = nullptr;

    // Box order is people, hours, fee, time, reminder. value(i) gives an empty text where the list
    // is short, and the tick is cleared unless asked for, so nothing is left over from the row
    // filled before.
    void fill(const QStringList &texts, bool forced = false)
    {
        for (int i = 0; i < 5; ++i)
            w->Txt[size_t(i)]->setText(texts.value(i));
        w->Chk->setChecked(forced);
    }

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        // OK is the answer to every message, so refusals do not hold up the test.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsOk); });
        Msg::history().clear();
        // The window's postings run on the station link's worker, off the
        // screen's thread, as in the program.
        StationLink::start(shopDb().config());
        w = WindowRegistry::window<Frm_chs_dayover>(QStringLiteral("Frm_chs_dayover"));
    }
    void cleanup()
    {
        // The window goes before the worker it posts to, and the worker before the shop whose
        // database it uses.
        WindowRegistry::unload(QStringLiteral("Frm_chs_dayover"));
        StationLink::stop();
        shop.reset();
    }

    void opensEmptyAndAddsTheClearedRow()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("包廂過夜設定"));
        QCOMPARE(w->LView->columnCount(), 7);
        QCOMPARE(w->LView->headerItem()->text(5), QStringLiteral("時間"));
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        QStringList boxes;
        for (QLineEdit *b : w->Txt)
            boxes << b->text();
        // The time is the one box that does not open at 0, since a bare 0 would not do as a time.
        QCOMPARE(boxes, (QStringList{"0", "0", "0", "23:00:00", "0"}));
        QVERIFY(!w->Chk->isChecked());
        // The opening values pass the box checks, so save and delete get as far as the missing
        // pick.
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        w->CaBut_Click(3);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        Msg::history().clear();
        w->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // A row for 0 people is accepted, so the opening values can be stored as they stand.
        QCOMPARE(overnight(), QStringList{QStringLiteral("0|0|0|0|23:00:00|0")});
    }

    void checksInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        // Five bad boxes, yet only the first is named. The rows below put one box after another
        // right, so that the fault moves on to the next.
        QTest::newRow("all bad") << QStringList{"x", "x", "x", "x", "x"} << "人數,必須是數值";
        QTest::newRow("people with a unit") << QStringList{"2人", "8", "500", "23:00", "30"} << "人數,必須是數值";
        QTest::newRow("hours") << QStringList{"2", "", "x", "x", "x"} << "小時,必須是數值";
        QTest::newRow("fee") << QStringList{"2", "8", "abc", "x", "x"} << "費用,必須是數值";
        QTest::newRow("25:00") << QStringList{"2", "8", "500", "25:00", "x"} << "時間,必須是時間(24HR)";
        QTest::newRow("an empty time") << QStringList{"2", "8", "500", "", "x"} << "時間,必須是時間(24HR)";
        // A valid date is still refused, because the box takes a time of day only.
        QTest::newRow("a date") << QStringList{"2", "8", "500", "2026-05-20", "x"} << "時間,必須是時間(24HR)";
        QTest::newRow("reminder empty") << QStringList{"2", "8", "500", "23:00", ""} << "提醒,必須是數值";
        QTest::newRow("hours in a fraction") << QStringList{"2", "1.5", "500", "23:00", "0"} << "小時,必須是整數";
        QTest::newRow("people below 0") << QStringList{"-3", "8", "500", "23:00", "0"} << "〔人數〕必須介於 0 至 1000000";
        QTest::newRow("a fee below 0") << QStringList{"2", "8", "-500", "23:00", "0"} << "〔費用〕必須介於 0 至 1000000";
    }
    void checksInTheirOrder()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        fill(boxes);
        // Add and save share the same checks. Nothing is picked here, so the save also shows that
        // the boxes are checked before the pick.
        for (int button : {1, 2}) {
            Msg::history().clear();
            w->CaBut_Click(button);
            QCOMPARE(Msg::history().size(), 1);
            QCOMPARE(lastMessage(), message);
        }
        QCOMPARE(overnight(), QStringList());
        // The time stays as typed after the refusal, even when it was the box at fault.
        QCOMPARE(w->Txt[3]->text(), boxes.at(3));
    }

    void rowsByRowIdAndOnePerPeopleCount()
    {
        // Added in the order 10, 2, 1 to show that the list sorts by number: sorted as text, 10
        // would come before 2.
        fill({"10", "10", "1500", "22:30", "15"}, true);
        w->CaBut_Click(1);
        fill({"2", "8", "500.5", "23:00:00", "30"});
        w->CaBut_Click(1);
        fill({"1", "8", "300", "23:00", "30"});
        w->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // The time keeps the form it was typed in, 23:00 in one row and 23:00:00 in the next. The
        // first column just numbers the rows as listed.
        QCOMPARE(listed(w->LView), (QStringList{"1|1|8|300|0|23:00|30", "2|2|8|500.5|0|23:00:00|30",
                                                "3|10|10|1500|1|22:30|15"}));
        // A second row for two people is refused, naming the one there.
        fill({"2", "9", "600", "23:00", "30"});
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("人數 2 已有過夜設定(編號 2),同一人數只能有一筆過夜設定!!"));
        QCOMPARE(overnight().size(), 3);

        // The row for ten people picked; another station deletes the one-person
        // row meanwhile: the change still lands on the ten-person row.
        w->LView_ItemClick(w->LView->topLevelItem(2));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("22:30"));
        QVERIFY(w->Chk->isChecked());
        // Done behind the window's back, so its list still has three rows. The ten-person row is
        // now second in the table, and a save that went by position 3 would miss it.
        exec(QStringLiteral("DELETE FROM 包廂過夜設定 WHERE 人數 = 1"));
        w->Txt[2]->setText(QStringLiteral("1600"));
        Msg::history().clear();
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // 1600 is stored as 160000, and the row for two people is untouched.
        QCOMPARE(overnight(), (QStringList{"2|8|50050|0|23:00:00|30", "10|10|160000|1|22:30|15"}));
        // Changing its count onto two people is refused; its own count is not a clash.
        w->LView_ItemClick(w->LView->topLevelItem(1));
        w->Txt[0]->setText(QStringLiteral("2"));
        w->CaBut_Click(2);
        QVERIFY(lastMessage().startsWith(QStringLiteral("人數 2 已有過夜設定")));
        // Back to its own count, with only the reminder changed. The clash check must leave out
        // the picked row itself, or no row could be saved without a new people count.
        w->Txt[0]->setText(QStringLiteral("10"));
        w->Txt[4]->setText(QStringLiteral("20"));
        Msg::history().clear();
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(overnight().last(), QStringLiteral("10|10|160000|1|22:30|20"));

        // 清欄位 keeps the pick: 儲存 then writes the cleared values into it.
        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->CaBut_Click(4);
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("23:00:00"));
        // Clearing also set the people count to 0, so 2 is typed again; the other boxes keep their
        // cleared values.
        w->Txt[0]->setText(QStringLiteral("2"));
        w->CaBut_Click(2);
        // The old 8 hours and 50050 are overwritten by zeros in the same row, which shows that the
        // pick outlived the clearing.
        QCOMPARE(overnight().first(), QStringLiteral("2|0|0|0|23:00:00|0"));
        w->LView_ItemClick(w->LView->topLevelItem(0));
        // The row is picked again after the redraw, and only the ten-person row is left.
        w->CaBut_Click(3);
        QCOMPARE(overnight(), QStringList{QStringLiteral("10|10|160000|1|22:30|20")});
    }
};

// Gives this test its own main(), so it is built as a program apart from the other tests.
QTEST_MAIN(TestFrmChsDayover)
#include "tstdb_frm_chs_dayover.moc"
