// 回饋金優惠設定 and 租滿額折扣設定: each window as it opens, its checks
// through the buttons, the pick changed by row id; and what the counter makes
// of rules added here at its next scan: the spend-threshold example rows,
// and a shop that sets up a birthday discount, a rebate and a threshold,
// carries the two files over and scans.
#include "TestShop.h"
#include "WindowRights.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "db/QueryFacade.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "settings/Frm_amtover_set.h"
#include "settings/Frm_feedbackset.h"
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
// All the tests run at this moment. setUpCarryOverAndScan() depends on it: the birthday 0850520
// there is 20 May of year 85 (1996), so month and day match. Move this date and that text has to
// move with it.
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));

template <class W> W *open(const char *name) { return WindowRegistry::window<W>(QString::fromLatin1(name)); }

// Gives one text per row with the cells joined by a bar, so a whole table compares as a string
// list. A null cell reads as <null> and can't pass for an empty text.
QStringList rows(const QString &sql)
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(sql);
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// rid only sorts here and is not among the columns, so rules that come back from a file under new
// numbers still compare equal. The order of the columns is the order of the cells in the expected
// strings, from 啟動 to 倍數.
QStringList rebates()
{
    return rows(QStringLiteral("SELECT 啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數, 時間, 倍數 FROM 回饋優惠 "
                               "ORDER BY rid"));
}

// A row typed as 0, 100, 100 reads "0|100|100".
QStringList thresholds() { return rows(QStringLiteral("SELECT 滿金額, 點數折扣, 零租折扣 FROM 租滿額折扣 ORDER BY rid")); }

// The same code goes in as 國際書碼 and 店內書碼. The filing date lies 400 days before the clock, at 15
// April 2025, which makes the book an old one: feeRule() puts its rent in 舊外租 and leaves 外租 at 0,
// and the carts show that rent.
void book(const char *code, const char *category = "漫畫")
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                        "借出, 年禁) VALUES (?, ?, ?, 100, ?, 'A1', 1, ?, 18000, 0, 0, -1, 0)"),
         {QString::fromLatin1(code), QString::fromLatin1(code), QStringLiteral("書") + QString::fromLatin1(code),
          QString::fromUtf8(category), Clock::dateText(kNow.date().addDays(-400))});
}

void feeRule(const char *cls, const char *rent)
{
    // The rent is stored in hundredths: "10" becomes 1000 and "149.5" becomes 14950. The result of
    // parse() is used without a check, so callers must pass a readable amount.
    const qint64 h = Money::parse(QString::fromLatin1(rent))->hundredths();
    exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                        "VALUES (?, '全部', 0, 0, 0, 0, 0, 0, ?, ?)"),
         {QString::fromUtf8(cls), h, h});
    // The class gets its return rule along with its rent. Its range of 1 to 30 books covers the
    // carts of one or two books scanned here.
    exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                        "VALUES (?, '全部', 1, 30, 3, 0, 0, 0, 0, 0)"),
         {QString::fromUtf8(cls)});
}

// The cart as "code:rent" lines, oldest first, "-share" for a spend
// discount, "+rebate" for a rent rebate.
QString cart()
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table() + QStringLiteral(" ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        // The rent is the amount before the discount: 300 with 30 off reads "B0:300-30", not 270.
        // A zero discount or rebate adds nothing, so a plain line ends after the rent.
        QString line = rs.text(QStringLiteral("國際書碼")) + QLatin1Char(':') + rs.money(QStringLiteral("租金")).text();
        if (const Money share = rs.money(QStringLiteral("折扣金")); !share.isZero())
            line += QLatin1Char('-') + share.text();
        if (const Money rebate = rs.money(QStringLiteral("回饋金")); !rebate.isZero())
            line += QLatin1Char('+') + rebate.text();
        out << line;
    }
    return out.join(QLatin1Char(' '));
}

// A member of the class as the counter reads one, renting out, scanning the codes.
QString scanned(MemberClass cls, const QString &birthday, const QStringList &codes)
{
    // Empties the cart first, because lines from an earlier call would count towards the spend
    // total and the number of books.
    exec(QStringLiteral("DELETE FROM ") + CounterCart::table());
    CounterSession s;
    s.Member.cls = cls;
    s.Member.card = QStringLiteral("V1");
    s.Member.name = QStringLiteral("王大");
    s.Member.birthday = birthday;
    s.State.ScanMode = 1;
    // One set of choices and one session serve all the codes, so the books form a single rental
    // and the rules see them together.
    CounterChoices c;
    for (const QString &code : codes) {
        const CounterAnswer a = s.scan(code, c);
        // The first refusal ends the scan and its message is returned in place of the cart, so a
        // failed comparison shows the reason.
        if (!a.result.done())
            return QStringLiteral("refused: ") + a.result.message;
    }
    return cart();
}

}  // namespace

// Each test works on its own shop, made in init() and dropped in cleanup(). Handlers such as
// CaBut_Click() are called directly with the button's index: 1 adds, 2 saves the picked rule, 3
// deletes and 4 clears; CbBut_Click(0) writes the file and CbBut_Click(1) reads it back.
class TestRebateEditors : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        // The records are global and outlive a test, so they are reset before the staff name and
        // the rights are filled in.
        resetRecords();
        StaffSession.StaffName = QStringLiteral("店員甲");
        grantWindowRights();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        for (const char *c : {"漫畫", "小說"})
            exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {QString::fromUtf8(c)});
        // A script left by an earlier test would go on answering messages, and old history would
        // spoil the checks on its size and on its being empty.
        Msg::setScript(nullptr);
        Msg::history().clear();
    }
    void cleanup()
    {
        // The windows go before the shop whose tables they show. QtTest also calls this after a
        // failed test, so an open window doesn't reach the next one.
        for (const char *name : {"Frm_feedbackset", "Frm_amtover_set", "Frm_user_fdayset"})
            WindowRegistry::unload(QString::fromLatin1(name));
        shop.reset();
        Clock::reset();
    }

    // ---- 回饋金優惠設定 -------------------------------------------------------------

    void rebateEditorOpensWithItsDefaults()
    {
        auto *w = open<Frm_feedbackset>("Frm_feedbackset");
        QCOMPARE(w->windowTitle(), QStringLiteral("回饋金優惠設定"));
        // The box opens on 小說 although init() inserts 漫畫 first. rebateAddSaveAndRefusals() relies
        // on this: it picks no category and expects 小說 in the stored rule.
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("小說"));
        QCOMPARE(w->Cmba->count(), 2);
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("0:單次書數"));
        QStringList boxes;
        for (QLineEdit *b : w->Txt)
            boxes << b->text();
        // Txt follows the columns from n1 on: the two range numbers, 點數金, 零租金, 生效天數, 時間 and 倍數.
        QCOMPARE(boxes, (QStringList{"0", "0", "0", "0", "0", "12:00:00", "1"}));
        for (QCheckBox *c : w->Chk)
            QVERIFY(!c->isChecked());
        // The list has one column in front of the twelve that rebates() reads, so a field sits one
        // place further right here: 時間 is cell 10 there and column 11 here.
        QCOMPARE(w->LView->columnCount(), 13);
        QCOMPARE(w->LView->headerItem()->text(11), QStringLiteral("時間"));
    }

    void rebateAddSaveAndRefusals()
    {
        auto *w = open<Frm_feedbackset>("Frm_feedbackset");
        w->Chk[0]->setChecked(true);
        w->Chk[1]->setChecked(true);
        w->Cmbb->setCurrentIndex(1);
        w->Txt[0]->setText(QStringLiteral("3"));
        w->Txt[5]->setText(QStringLiteral("noon"));
        w->Txt[6]->setText(QStringLiteral("x"));
        // Two boxes are wrong, the time and the factor, but only one message comes: the checks
        // stop at the first bad box, and the time is checked before the factor.
        w->CaBut_Click(1);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("時間,必須是時間24hr制(例:12:00:00)"));
        QCOMPARE(rebates(), QStringList());
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("noon"));  // kept for the correction
        w->Txt[5]->setText(QStringLiteral("9:30"));
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("倍數,必須是數值"));
        w->Txt[6]->setText(QStringLiteral("2"));
        Msg::history().clear();
        w->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // The pieces traced: Chk[0] gives 啟動 1, Chk[1] gives 新書 1, index 1 of Cmbb gives 條件 1, and
        // Txt[0] gives 3. The time typed as 9:30 is stored as 09:30:00.
        QCOMPARE(rebates(), QStringList{QStringLiteral("1|小說|1|0|1|3|0|0|0|0|09:30:00|2")});
        QCOMPARE(w->LView->topLevelItem(0)->text(5), QStringLiteral("早還天數"));

        // 儲存 with nothing picked asks for a pick only after the boxes pass.
        w->LoadRuleList();
        w->Txt[1]->setText(QString());
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("範圍從N2,必須是數值"));
        w->Txt[1]->setText(QStringLiteral("0"));
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));

        // Picked, cleared and saved: the defaults go into that rule alone.
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數, 時間, 倍數) "
                            "VALUES (1, '漫畫', 1, 1, 0, 2, 5, 4, 5, 7, '12:00:00', 1)"));
        // The second rule went in by SQL behind the window's back, so the list must be read again
        // before the rule can be picked.
        w->LoadRuleList();
        QTreeWidgetItem *comic = nullptr;
        // Looks the row up by its category in column 2, so the test doesn't depend on how the list
        // is sorted.
        for (int i = 0; i < w->LView->topLevelItemCount(); ++i)
            if (w->LView->topLevelItem(i)->text(2) == QStringLiteral("漫畫"))
                comic = w->LView->topLevelItem(i);
        QVERIFY(comic);
        w->LView_ItemClick(comic);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("漫畫"));
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("7"));
        // Clearing resets the boxes but keeps both the pick and the category. Without the pick,
        // button 2 would ask for one; with the category reset, the stored rule would read 小說
        // instead of 漫畫.
        w->CaBut_Click(4);
        Msg::history().clear();
        w->CaBut_Click(2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(rebates(), (QStringList{"1|小說|1|0|1|3|0|0|0|0|09:30:00|2", "0|漫畫|0|0|0|0|0|0|0|0|12:00:00|1"}));
    }

    void rebateFileButtons()
    {
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數, 時間, 倍數) "
                            "VALUES (1, '漫畫', 1, 1, 0, 2, 5, 4, 5, 7, '12:00:00', 1)"));
        auto *w = open<Frm_feedbackset>("Frm_feedbackset");
        // Writing the file also opens it through Shell, which records the path instead of a
        // program being checked.
        w->CbBut_Click(0);
        const QString path = ShopFolder::file(QStringLiteral("FEEDBACK.TXT"));
        QCOMPARE(Shell::opened(), QStringList{path});
        const QStringList before = rebates();
        exec(QStringLiteral("DELETE FROM 回饋優惠"));
        // Empties the list on screen as well, so the single row at the end can only come from the
        // import.
        w->LoadRuleList();
        Shell::setScript([&](const QString &) { return path; });
        // The import asks a yes/no question before it touches the table and reports at the end.
        // Yes answers the first, OK any message without that pair of buttons.
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        w->CbBut_Click(1);
        QCOMPARE(Msg::history().first().title, QStringLiteral("將回饋設定匯入系統資料庫"));
        QVERIFY(lastMessage().startsWith(QStringLiteral("系統已成功匯入{回饋設定}")));
        QCOMPARE(rebates(), before);
        QCOMPARE(w->LView->topLevelItemCount(), 1);
    }

    // ---- 租滿額折扣設定 -------------------------------------------------------------

    // It opens with 0, 100, 100: 新增 at once stores a threshold no cart uses.
    void spendEditorOpensWithAThresholdThatGivesNothing()
    {
        auto *w = open<Frm_amtover_set>("Frm_amtover_set");
        QCOMPARE(w->windowTitle(), QStringLiteral("租滿額折扣設定"));
        // The three texts are joined for one comparison: "0", "100" and "100" give "0100100".
        QCOMPARE(w->Txt[0]->text() + w->Txt[1]->text() + w->Txt[2]->text(), QStringLiteral("0100100"));
        QCOMPARE(w->LView->columnCount(), 4);
        w->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(thresholds(), QStringList{QStringLiteral("0|100|100")});
        feeRule("零租", "10");
        book("B0");
        QCOMPARE(scanned(MemberClass::ZeroRent, {}, {QStringLiteral("B0")}), QStringLiteral("B0:10"));
    }

    void spendRefusalsKeepTheBoxes()
    {
        auto *w = open<Frm_amtover_set>("Frm_amtover_set");
        w->Txt[0]->setText(QStringLiteral("500"));
        w->Txt[1]->setText(QStringLiteral("100.5"));
        w->Txt[2]->setText(QStringLiteral("-1"));
        // Both percentages are out of range, and the points one is reported first. 100.5 lies just
        // above the limit, while 100 itself passes further down.
        w->CaBut_Click(1);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("點數會員,折扣範圍界於 0~100"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("100.5"));
        w->Txt[1]->setText(QStringLiteral("80"));
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("零租會員,折扣範圍界於 0~100"));
        QCOMPARE(thresholds(), QStringList());
        w->Txt[2]->setText(QStringLiteral("100"));
        // With all three boxes valid, the missing pick is what stops saving, and deleting in the
        // next step.
        w->CaBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
        w->CaBut_Click(3);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
    }

    // The example rows, typed into the window, at the counter's next scans:
    // (300, 100, 90) and (500, 80, 100).
    void spendThresholdsAtTheCounter_data()
    {
        // The class travels as an int and is cast back in the test. The rent stays text, so 149.5
        // reaches Money::parse() exactly as written.
        QTest::addColumn<int>("cls");
        QTest::addColumn<QString>("rent");  // of each of the two books
        QTest::addColumn<QString>("cart");
        // Two books at 300 make 600. Both rows are reached, but the 500 row holds 100 for this
        // class and does not shut out the 300 row: 90 % takes 60 off, 30 on each book.
        QTest::newRow("零租, 600: 90 % (the 500 row holds 100 for 零租)")
            << int(MemberClass::ZeroRent) << "300" << "B0:300-30 B1:300-30";
        // The 500 row holds 80 for this class: 20 % of 600 is 120, so 60 on each book.
        QTest::newRow("點數, 600: 80 %") << int(MemberClass::Points) << "300" << "B0:300-60 B1:300-60";
        QTest::newRow("點數, 400: nothing (the 300 row holds 100 for 點數)") << int(MemberClass::Points) << "200"
                                                                        << "B0:200 B1:200";
        // Twice 149.5 is 299, one short of the lowest threshold.
        QTest::newRow("零租, 299: nothing") << int(MemberClass::ZeroRent) << "149.5" << "B0:149.5 B1:149.5";
    }
    void spendThresholdsAtTheCounter()
    {
        QFETCH(int, cls);
        QFETCH(QString, rent);
        auto *w = open<Frm_amtover_set>("Frm_amtover_set");
        // The larger amount is typed first, so finding 300 at the top of the list shows sorting by
        // amount and not by entry.
        for (const auto &[amount, points, zero] : {std::tuple{"500", "80", "100"}, std::tuple{"300", "100", "90"}}) {
            w->Txt[0]->setText(QString::fromLatin1(amount));
            w->Txt[1]->setText(QString::fromLatin1(points));
            w->Txt[2]->setText(QString::fromLatin1(zero));
            w->CaBut_Click(1);
        }
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w->LView->topLevelItem(0)->text(1), QStringLiteral("300"));  // listed by 滿金額
        feeRule(cls == int(MemberClass::Points) ? "點數" : "零租", qPrintable(rent));
        book("B0");
        book("B1");
        QTEST(scanned(MemberClass(cls), {}, {QStringLiteral("B0"), QStringLiteral("B1")}), "cart");
    }

    // A new user sets up a birthday discount, a rebate and a threshold, carries
    // both files to a fresh set of rules, and the next scan shows the prices.
    void setUpCarryOverAndScan()
    {
        feeRule("零租", "10");
        book("B0");
        book("B1");
        const QString birthday = QStringLiteral("0850520");  // today's month and day
        const QStringList codes{QStringLiteral("B0"), QStringLiteral("B1")};
        // The starting point: with no discount rules a birthday changes nothing, and both books
        // cost the fee rule's 10.
        QCOMPARE(scanned(MemberClass::ZeroRent, birthday, codes), QStringLiteral("B0:10 B1:10"));

        auto *days = open<Frm_user_fdayset>("Frm_user_fdayset");
        days->Cmbb->setCurrentIndex(2);  // 零租外租
        days->Chka[1]->setChecked(true);
        days->Opta[1]->setChecked(true);
        days->Txt[1]->setText(QStringLiteral("1"));
        days->Txt[2]->setText(QStringLiteral("5"));
        // This 3 is the birthday rent that shows up in the cart in place of 10.
        days->Txt[3]->setText(QStringLiteral("3"));
        days->Chk[19]->setChecked(true);
        days->CaBut_Click(1);
        auto *feedback = open<Frm_feedbackset>("Frm_feedbackset");
        // The category must be picked, because the window opens on 小說 and both books are 漫畫.
        feedback->Cmba->setCurrentText(QStringLiteral("漫畫"));
        feedback->Chk[0]->setChecked(true);
        feedback->Chk[1]->setChecked(true);
        feedback->Chk[2]->setChecked(true);
        // The condition stays at its default, 0:單次書數, so the range 2 to 5 is met by the two books
        // scanned together. The 5 in Txt[3] is the 零租金 each book then earns.
        feedback->Txt[0]->setText(QStringLiteral("2"));
        feedback->Txt[1]->setText(QStringLiteral("5"));
        feedback->Txt[3]->setText(QStringLiteral("5"));
        feedback->Txt[4]->setText(QStringLiteral("7"));
        feedback->CaBut_Click(1);
        auto *spend = open<Frm_amtover_set>("Frm_amtover_set");
        spend->Txt[0]->setText(QStringLiteral("5"));
        spend->Txt[2]->setText(QStringLiteral("50"));
        spend->CaBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // On the birthday the rents are 3 + 3 = 6, which reaches the threshold of 5; 50 % takes 3
        // off, 1.5 on each book, and the rebate adds 5 to each. On another day the total is 20, so
        // 10 comes off, 5 on each.
        const QString priced = QStringLiteral("B0:3-1.5+5 B1:3-1.5+5");
        QCOMPARE(scanned(MemberClass::ZeroRent, birthday, codes), priced);
        // Not the birthday: the fee rule's price, still the threshold and the rebate.
        QCOMPARE(scanned(MemberClass::ZeroRent, QStringLiteral("0850312"), codes), QStringLiteral("B0:10-5+5 B1:10-5+5"));

        // Both files out, the rules gone, both files back in.
        days->CbBut_Click(0);
        feedback->CbBut_Click(0);
        exec(QStringLiteral("DELETE FROM 優惠日設定"));
        exec(QStringLiteral("DELETE FROM 回饋優惠"));
        // The threshold is in neither file and was not deleted, so its 5 stays while the birthday
        // rent and the rebate vanish. This shows that the scan reads the rules afresh.
        QCOMPARE(scanned(MemberClass::ZeroRent, birthday, codes), QStringLiteral("B0:10-5 B1:10-5"));
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        QString chosen = ShopFolder::file(QStringLiteral("FAVORABLE.TXT"));
        // The script holds chosen by reference, so giving it another path below is enough to hand
        // the second import its own file.
        Shell::setScript([&](const QString &) { return chosen; });
        days->CbBut_Click(1);
        chosen = ShopFolder::file(QStringLiteral("FEEDBACK.TXT"));
        feedback->CbBut_Click(1);
        QCOMPARE(days->LView->topLevelItemCount(), 1);
        QCOMPARE(feedback->LView->topLevelItemCount(), 1);
        QCOMPARE(scanned(MemberClass::ZeroRent, birthday, codes), priced);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc file has to be included after it.
QTEST_MAIN(TestRebateEditors)
#include "tstdb_frm_feedbackset.moc"
