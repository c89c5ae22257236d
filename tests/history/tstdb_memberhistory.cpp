// The member history browser: the mode/tab table, the member found by key
// (pass code never shown), overdue fees and days, points against money per
// tab, the loaders that an empty card stops, timed use by the exact card,
// and every member's view with its totals and its pages.
#include "TestShop.h"
#include "MainWindowStandIn.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "core/WalkInCard.h"
#include "history/Frm_user_bkdir.h"
#include "history/MemberHistory.h"
#include "history/ReportListUi.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;
using namespace MemberHistory;

namespace {
// init sets Clock to this day, and rental() counts its dates from it, so the overdue days and fees
// come out the same on whatever day the tests run.
const QDate kToday(2026, 5, 20);
// A plain QWidget given for the name Frm_menu. Being at namespace scope, it is in place before the
// first test starts.
const WindowStandIn menuStandIn(QStringLiteral("Frm_menu"), [] { return new QWidget; });

// Writes the 客戶資料 row with 保密 set to 1. The points balance is not part of it: a test that shows
// one adds a 點數會員 row of its own.
void member(const char *card, const char *cls, const char *name = "王小明", const char *pass = "")
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 密碼, 保密, 日期) VALUES (?, ?, ?, ?, 1, ?)"),
         {QString::fromUtf8(card), QString::fromUtf8(cls), QString::fromUtf8(name), QString::fromUtf8(pass),
          Clock::dateText(kToday)});
}

// The defaults describe a line of card V1 still out and due in three days; a test changes just the
// fields it is about. The money fields are whole units, which rental() turns into hundredths.
struct R {
    const char *table = "外租內閱";
    const char *card = "V1";
    const char *cls = "零租";
    const char *state = "已租";
    // Counted from kToday: 0 is due today, and -3 is three days overdue.
    int dueInDays = 3;
    qint64 rent = 10, perDay = 5, deduction = 0;
    const char *title = "海賊";
};

// Money is stored in hundredths, so a rent of 10 goes in as 1000. Each line is dated seven days
// back and gets a 還書日期 of yesterday, even one that is still 已租, so the loaders have to tell lent
// from returned by 租況 and not by whether that date is filled.
void rental(const R &r)
{
    exec(QStringLiteral("INSERT INTO %1 (日期, 卡號, 會員類別, 國際書碼, 書籍類別, 書名, 集數, 動作, 租況, 租金, 逾期金, 扣金, "
                        "限還日期, 還書日期) VALUES (?, ?, ?, 'B1', '漫畫', ?, 100, '外租', ?, ?, ?, ?, ?, ?)")
             .arg(QString::fromUtf8(r.table)),
         {Clock::dateText(kToday.addDays(-7)), QString::fromUtf8(r.card), QString::fromUtf8(r.cls),
          QString::fromUtf8(r.title), QString::fromUtf8(r.state), r.rent * 100, r.perDay * 100, r.deduction * 100,
          Clock::dateText(kToday.addDays(r.dueInDays)), Clock::dateText(kToday.addDays(-1))});
}

// Both ends are included: totals(w, 2, 4) gives three texts.
QStringList totals(Frm_user_bkdir *w, int from, int to)
{
    QStringList t;
    for (int i = from; i <= to; ++i)
        t << w->Txtco[size_t(i)]->text();
    return t;
}

}  // namespace

// Two layers are tested here. The MemberHistory functions take a Scope, one card or a page of
// everyone, and give back a Tab with rows, text lines and totals; the window shows those totals in
// Txtco. The boxes used below are 2 to 4 for the lines on loan, 5 to 7 for the overdue ones and 8
// to 11 for the returned ones, a count first in each group.
class TestMemberHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Goes through the registry, so the window is among those that cleanup unloads.
    Frm_user_bkdir *open()
    {
        return WindowRegistry::window<Frm_user_bkdir>(QStringLiteral("Frm_user_bkdir"));
    }

private slots:
    void init()
    {
        resetRecords();
        MainWindowStandIn::open();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 0)));
    }
    // Windows are unloaded before the shop they read from is dropped. The main window is named
    // first, and the loop takes whatever is still loaded after it.
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        shop.reset();
        Clock::reset();
    }

    // option is the mode, selected the tab it brings to the front, and on the tabs it leaves
    // enabled. 內閱 shuts tabs 0, 1 and 6, 綜合 shuts only tab 0, and 會員 shuts none.
    void modeTable_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("on");
        QTest::newRow("會員") << 0 << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("內閱") << 1 << 2 << QList<int>{2, 3, 4, 5, 7, 8, 9, 10};
        QTest::newRow("綜合") << 2 << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    }
    void modeTable()
    {
        QFETCH(int, option);
        QFETCH(QList<int>, on);
        Frm_user_bkdir *w = open();
        QCOMPARE(MainWindowLink::front(), 6);
        w->Opta_Click(option);
        QTEST(w->SSTabBk->currentIndex(), "selected");
        for (int tab = 0; tab < kTabCount; ++tab)
            QCOMPARE(w->SSTabBk->isTabEnabled(tab), on.contains(tab));
        // Going back to mode 0 has to enable the tabs again that the mode before it had shut.
        w->Opta_Click(0);
        for (int tab = 0; tab < kTabCount; ++tab)
            QVERIFY(w->SSTabBk->isTabEnabled(tab));
    }

    // A key several members share is not served to the first of them: the
    // operator is given the candidates.
    void aSharedKeyGivesTheCandidates()
    {
        member("V1", "點數", "王小明", "");
        member("V2", "零租", "王小明", "");
        member("V3", "零租", "李大同", "");
        // Key 0 matches the name. Two members are called 王小明, so member stays empty and both come
        // back as candidates; a caller has to test member before using it.
        const Found shared = findByKey(0, QStringLiteral("王小明"));
        QVERIFY(!shared.member);
        QCOMPARE(shared.candidates.size(), 2);
        // The opposite case: one hit fills member and leaves candidates empty.
        const Found one = findByKey(0, QStringLiteral("李大同"));
        QVERIFY(one.member);
        QCOMPARE(one.member->card, QStringLiteral("V3"));
        QVERIFY(one.candidates.isEmpty());
        QVERIFY(!findByKey(1, QStringLiteral("V9")).member);
    }

    void lookupShowsTheMemberAndItsTabs()
    {
        member("V1", "點數", "王小明", "secret");
        // The balance is in hundredths: 1250 is shown below as 12.5點.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', 1250)"));
        exec(QStringLiteral("INSERT INTO 停租記錄 (卡號, 限還日期, 備註, 停租日期) VALUES ('V1', '2026-04-01', '海賊 1', '2026-04-05')"));
        R due;
        due.cls = "點數";
        rental(due);
        R late;
        late.dueInDays = -3;  // 3 days at 5 a day
        rental(late);
        R latePoints;
        latePoints.cls = "點數";
        latePoints.dueInDays = -1;
        // Still 已租 although it lies in the history table, so the overdue tab has to read both
        // tables to reach its count of 2.
        latePoints.table = "外租內閱歷史";
        rental(latePoints);
        Frm_user_bkdir *w = open();
        w->TxtValue->setText(QStringLiteral("V1"));
        w->LookupMember();
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("V1"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("Y"));
        QVERIFY(!w->Txt[4]->text().contains(QStringLiteral("secret")));
        // Together with the check before it: the box must be filled, but not with the pass code.
        // Leaving it blank would fail as well.
        QVERIFY(!w->Txt[4]->text().isEmpty());
        QCOMPARE(w->Label1[23]->text(), QStringLiteral("會員狀態：12.5點"));
        QCOMPARE(suspensionsText(QStringLiteral("V1")), QStringLiteral("1.限:2026-04-01 - 海賊 1 停:2026-04-05\r\n"));
        QVERIFY(w->TxtMsg->toPlainText().startsWith(QStringLiteral("1.限:2026-04-01")));
        // A card without suspensions gives this text and not an empty string.
        QCOMPARE(suspensionsText(QStringLiteral("V9")), QStringLiteral("無停租記錄"));
        // On loan: the 點數 row's rent is points.
        QCOMPARE(totals(w, 2, 4), QStringList({"1", "0", "10"}));
        // Overdue: 15 in money, one day (5) in points; the history's line first.
        QCOMPARE(totals(w, 5, 7), QStringList({"2", "15", "5"}));
        QCOMPARE(w->LView2->topLevelItem(0)->text(6), QStringLiteral("5"));
        QCOMPARE(w->LView2->topLevelItem(1)->text(6), QStringLiteral("15"));
        QCOMPARE(w->LView2->topLevelItem(1)->foreground(6).color(), QColor(255, 0, 0));
        QCOMPARE(w->LView1->topLevelItem(0)->foreground(7).color(), QColor(0, 0, 255));
    }

    // The boundary between the two tabs. A line due today is on loan with nothing overdue, and the
    // first overdue day is the one after the due date, so due yesterday counts as 1. If the two
    // loaders drew this line differently, a book could show in both tabs or in neither.
    void aBookDueTodayIsOnLoan()
    {
        R today;
        today.dueInDays = 0;
        rental(today);
        const Tab loan = onLoan(Scope::of(QStringLiteral("V1")), kToday);
        QCOMPARE(loan.rows.size(), 1);
        QCOMPARE(overdue(Scope::of(QStringLiteral("V1")), kToday).rows.size(), 0);
        QCOMPARE(overdueDays(kToday.addDays(-1), kToday), qint64(1));
    }

    void returnedFollowsTheClassPassedIn()
    {
        R back;
        back.state = "已還";
        back.deduction = 4;
        rental(back);
        // The row itself says 零租, but the class passed in decides: the totals are count, money,
        // points and deduction, and the 10 moves to the points place. The deduction of 4 stays
        // where it is in both calls.
        const Tab asPoints = returned(Scope::of(QStringLiteral("V1")), QStringLiteral("點數"));
        QCOMPARE(asPoints.totals, QStringList({"1", "0", "10", "4"}));
        const Tab asMoney = returned(Scope::of(QStringLiteral("V1")), QStringLiteral("零租"));
        QCOMPARE(asMoney.totals, QStringList({"1", "10", "0", "4"}));
        // With one card's Scope the columns start at the title. The rows for everyone have the
        // card ahead of it.
        QCOMPARE(asMoney.headers.first(), QStringLiteral("書名"));
    }

    // Walk-in lines stored as "novipcard" (an older station) and as
    // "NOVIPCARD" are both the walk-in tabs' rows, on loan, overdue, returned
    // and withdrawn, in the window as in the engine; a member's card is still
    // matched exactly.
    void walkInTabsTakeTheCardInAnyCase()
    {
        // Each spelling gets four lines: one on loan, one two days late, one returned in the
        // history table and one 已退. Each tab therefore has to find 2; matching the exact text
        // would find 1.
        for (const char *card : {"novipcard", "NOVIPCARD"}) {
            R loan;
            loan.card = card;
            loan.cls = "內閱";
            rental(loan);
            // Copied from loan, so the spelling of the card and the class carry over to the other
            // three lines.
            R late = loan;
            late.dueInDays = -2;
            rental(late);
            R back = loan;
            back.table = "外租內閱歷史";
            back.state = "已還";
            rental(back);
            R out = loan;
            out.state = "已退";
            rental(out);
        }
        // A member's card in small letters: V1 must not find it below, while v1 finds its one
        // line. Ignoring case is for the walk-in card alone.
        R other;
        other.card = "v1";
        rental(other);

        const Scope walkIn = Scope::of(kWalkInCard);
        QCOMPARE(onLoan(walkIn, kToday).rows.size(), 2);
        QCOMPARE(overdue(walkIn, kToday).rows.size(), 2);
        QCOMPARE(returned(walkIn, QStringLiteral("內閱")).rows.size(), 2);
        QCOMPARE(withdrawn(walkIn).rows.size(), 2);
        QCOMPARE(onLoan(Scope::of(QStringLiteral("V1")), kToday).rows.size(), 0);
        QCOMPARE(onLoan(Scope::of(QStringLiteral("v1")), kToday).rows.size(), 1);

        Frm_user_bkdir *w = open();
        // No card is typed in; the mode itself brings up the walk-in lines.
        w->Opta_Click(WalkInOption);
        QCOMPARE(w->LView1->topLevelItemCount(), 2);
        QCOMPARE(w->LView2->topLevelItemCount(), 2);
        QCOMPARE(w->LView4->topLevelItemCount(), 2);
        QCOMPARE(w->Txtco[8]->text(), QStringLiteral("2"));
    }

    // Card 12 is the beginning of card 123, and the note "VIP 12" is also part of "VIP 123". A
    // search by part of the card or by the note would take in both rows and give 110 instead of
    // 40.
    void timedUseByTheExactCard()
    {
        exec(QStringLiteral("INSERT INTO 計時記錄 (員工, 日期, 類別, 牌號, 元, 卡號, 備註) VALUES ('甲', ?, '計時', 3, 40, '12', 'VIP 12')"),
             {Clock::dateText(kToday)});
        exec(QStringLiteral("INSERT INTO 計時記錄 (員工, 日期, 類別, 牌號, 元, 卡號, 備註) VALUES ('甲', ?, '計時', 4, 70, '123', 'VIP 123')"),
             {Clock::dateText(kToday)});
        const Tab t = timedUse(Scope::of(QStringLiteral("12")));
        QCOMPARE(t.totals, QStringList{"40"});
        QCOMPARE(t.lines.size(), 7);  // title, blank, three lines, blank, total
        QCOMPARE(t.lines.first(), QStringLiteral("■會員〔計時消費〕記錄■"));
        QCOMPARE(t.lines.last(), QStringLiteral("　消費合計：40 (點/元)"));
        QCOMPARE(timedUse(Scope::everyone(0, -1)).totals, QStringList{"110"});
    }

    void anEmptyCardStopsSomeLoaders()
    {
        // An event without a card. 金額 is in hundredths, so 300 shows as 3.
        exec(QStringLiteral("INSERT INTO 書況記錄 (員工, 卡號, 日期, 書名, 金額) VALUES ('甲', '', ?, '海賊', 300)"),
             {Clock::dateText(kToday)});
        Frm_user_bkdir *w = open();
        // A marker in every box: a loader that stops at the empty card leaves the 9 standing,
        // while one that ran and found nothing would have written over it.
        for (int i = 0; i < 18; ++i)
            w->Txtco[size_t(i)]->setText(QStringLiteral("9"));
        w->LoadPurchaseTab(QString());
        w->LoadOnLoanTab(QString());
        w->LoadReturnedTab(QString(), QString());
        w->LoadWithdrawnTab(QString());
        w->LoadArrearsTab(QString());
        w->LoadTimedUseTab(QString());
        w->LoadBookConditionTab(QString());
        // Totals kept where the card stops the loader; the book-condition grid reads the cardless events.
        QCOMPARE(totals(w, 0, 14), QStringList(15, QStringLiteral("9")));
        // The list has its eight columns although no lines were loaded into it.
        QCOMPARE(w->LView1->columnCount(), 8);
        QCOMPARE(w->Txtco[16]->text(), QStringLiteral("3"));
        // The header and the one event without a card.
        QCOMPARE(w->HFGrid5->Rows(), 2);
    }

    void arrearsLines()
    {
        // Hundredths again: 500 owed with 200 paid, then 300 owed with 300 paid. The difference is
        // 300 + 0, the total of 300 below.
        exec(QStringLiteral("INSERT INTO 租欠還金 (員工, 卡號, 日期, 原欠, 清還) VALUES ('甲', 'V1', '2026-05-01', 50000, 20000)"));
        exec(QStringLiteral("INSERT INTO 租欠還金 (員工, 卡號, 日期, 原欠, 清還) VALUES ('甲', 'V1', '2026-05-02', 30000, 30000)"));
        const Tab t = arrears(Scope::of(QStringLiteral("V1")));
        QCOMPARE(t.totals, QStringList{"300"});
        // The later date is listed first and gets number 1, after two lines that stand ahead of
        // the entries.
        QCOMPARE(t.lines.at(2), QStringLiteral("1　員工：甲　卡號：V1　日期：2026-05-02"));
        QCOMPARE(t.lines.at(3), QStringLiteral("　原租欠：300元　 已清付：300元"));
        QCOMPARE(t.lines.last(), QStringLiteral("　原租欠金額 (減) 清付金額 (尚差)：300元"));
        // A card without arrears gives no lines at all, not even a heading.
        QVERIFY(arrears(Scope::of(QStringLiteral("V2"))).lines.isEmpty());
    }

    // Rows of one day list by their row id on both backends, also after one
    // of them was changed (PostgreSQL then keeps it elsewhere on disk).
    void sameDayRowsInRowIdOrder()
    {
        for (const char *note : {"一", "二", "三"}) {
            exec(QStringLiteral("INSERT INTO 停租記錄 (卡號, 限還日期, 備註, 停租日期) VALUES ('V1', '2026-04-01', ?, '2026-04-05')"),
                 {QString::fromUtf8(note)});
            exec(QStringLiteral("INSERT INTO 商品銷售 (員工, 日期, 類別, 項目, 數量, 金額, 卡號) "
                                "VALUES ('甲', '2026-05-01', '飲料', ?, 1, 30, 'V1')"),
                 {QString::fromUtf8(note)});
        }
        // Changes the row that was written first. Without the row id in the sort, PostgreSQL could
        // now return it in another place; with it, 一 stays last in both lists, since the highest
        // id of the day comes first.
        exec(QStringLiteral("UPDATE 停租記錄 SET 限還日期 = '2026-04-02' WHERE 備註 = '一'"));
        exec(QStringLiteral("UPDATE 商品銷售 SET 數量 = 2 WHERE 項目 = '一'"));
        QCOMPARE(suspensionsText(QStringLiteral("V1")),
                 QStringLiteral("1.限:2026-04-01 - 三 停:2026-04-05\r\n2.限:2026-04-01 - 二 停:2026-04-05\r\n"
                                "3.限:2026-04-02 - 一 停:2026-04-05\r\n"));
        const Tab sold = merchandise(Scope::of(QStringLiteral("V1")));
        QCOMPARE(sold.rows.size(), 3);
        // The cells are picked out by their content, so the check does not depend on which column
        // holds 項目.
        const QStringList names{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
        QStringList items;
        for (const QStringList &row : sold.rows)
            for (const QString &cell : row)
                if (names.contains(cell))
                    items << cell;
        QCOMPARE(items, (QStringList{QStringLiteral("三"), QStringLiteral("二"), QStringLiteral("一")}));
    }

    void notFoundAndComboText()
    {
        Frm_user_bkdir *w = open();
        // An empty key is looked up like any other, and the message names the field with nothing
        // behind it.
        w->TxtValue->clear();
        w->LookupMember();
        QCOMPARE(lastMessage(), QStringLiteral("在〔客戶資料〕中 [無卡號：〕"));
        // Text typed into the combo that is not one of its entries gets its own message, and not
        // the one about a member who was not found.
        w->Cmba->setEditText(QStringLiteral("地址"));
        w->LookupMember();
        QCOMPARE(lastMessage(), kNoComboItem);
    }

    // One line on loan for V1, one of V2 two days late in points, and one returned by V1 in the
    // history table, besides a points purchase and a merchandise sale. The amounts of those last
    // two are written in whole units, unlike the rents.
    void everyMembersView()
    {
        member("V1", "零租");
        member("V2", "點數");
        R a;
        rental(a);
        R b;
        b.card = "V2";
        b.cls = "點數";
        b.dueInDays = -2;
        rental(b);
        R back;
        back.state = "已還";
        back.deduction = 2;
        back.table = "外租內閱歷史";
        rental(back);
        exec(QStringLiteral("INSERT INTO 購點記錄 (員工, 卡號, 日期, 購買金額) VALUES ('甲', 'V2', ?, 500)"), {Clock::dateText(kToday)});
        exec(QStringLiteral("INSERT INTO 商品銷售 (員工, 日期, 金額, 卡號) VALUES ('甲', ?, 30, 'V1')"), {Clock::dateText(kToday)});
        Frm_user_bkdir *w = open();
        w->Opta_Click(CombinedOption);
        // Box 0 is the purchase of 500. Boxes 2 to 4 are V1's line with 10 in money, and 5 to 7
        // are V2's with 2 days at 5, so 10 in points. Box 15 is the sale of 30. Boxes 8 to 11 stay
        // at 0 although a returned line exists, because Chk is not ticked.
        QCOMPARE(totals(w, 0, 16), QStringList({"500", "0", "1", "10", "0", "1", "0", "10", "0", "0", "0", "0", "0",
                                                "0", "0", "30", "0"}));
        QCOMPARE(w->LView1->topLevelItem(0)->text(1), QStringLiteral("V1"));
        // Ticking Chk and choosing the mode again fills in the returned lines: one, 10 in money,
        // none in points, 2 deducted.
        w->Chk->setChecked(true);
        w->Opta_Click(CombinedOption);
        QCOMPARE(totals(w, 8, 11), QStringList({"1", "10", "0", "2"}));
        QCOMPARE(w->HFGrid1->TextMatrix(0, 1), QStringLiteral("卡號"));
    }

    // Every member's returned lines come a page at a time, the newest return
    // day first, then by card, class and title, from both tables and with the
    // walk-in card's in any case; the totals are those of every returned line,
    // each by its own class; a line still out is in neither.
    void everyMembersReturnedLinesByPage()
    {
        // rental() gives every line the same 還書日期, so it is moved afterwards, with the title as
        // the key. Each call therefore needs a title of its own, or it would re-date an earlier
        // line as well.
        const auto back = [](const char *table, const char *card, const char *cls, const char *title, qint64 rent,
                             qint64 deduction, int returnedDaysAgo, const char *state = "已還") {
            R r;
            r.table = table;
            r.card = card;
            r.cls = cls;
            r.title = title;
            r.rent = rent;
            r.deduction = deduction;
            r.state = state;
            rental(r);
            exec(QStringLiteral("UPDATE %1 SET 還書日期 = ? WHERE 書名 = ?").arg(QString::fromUtf8(table)),
                 {Clock::dateText(kToday.addDays(-returnedDaysAgo)), QString::fromUtf8(title)});
        };
        back("外租內閱歷史", "V1", "零租", "甲", 10, 1, 1);
        back("外租內閱", "V2", "點數", "乙", 20, 2, 3);
        back("外租內閱歷史", "novipcard", "內閱", "丙", 5, 0, 1);
        back("外租內閱歷史", "V1", "零租", "丁", 1, 0, 1);
        // Has a return date like the others but is still 已租. Its 50 and its 9 would stand out in
        // the totals if the loaders went by the date.
        back("外租內閱", "V1", "零租", "戊", 50, 9, 1, "已租");
        const auto titles = [](const Tab &t) {
            QStringList out;
            for (const QStringList &row : t.rows)
                out << row.value(0) + QLatin1Char('/') + row.value(2);
            return out;
        };
        const Tab first = returned(Scope::everyone(0, 2), QString());
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        // 丁, 甲 and 丙 came back yesterday, 乙 three days ago. Within a day V1 comes before
        // novipcard, as a capital V sorts ahead of a small n; an order that ignored case would
        // turn them round and change both pages.
        QCOMPARE(titles(first), QStringList({"V1/丁", "V1/甲"}));
        QVERIFY(first.more);
        // Four returned lines. Money is 10 + 5 + 1 = 16, the 內閱 line included, points are the 20
        // of 乙, and deductions are 1 + 2 = 3.
        QCOMPARE(first.totals, QStringList({"4", "16", "20", "3"}));
        const Tab second = returned(Scope::everyone(2, 2), QString());
        QCOMPARE(titles(second), QStringList({"novipcard/丙", "V2/乙"}));
        QVERIFY(!second.more);
        QCOMPARE(second.totals, first.totals);
        // One card's: the member's class for every row.
        QCOMPARE(returned(Scope::of(QStringLiteral("V1")), QStringLiteral("零租")).totals,
                 QStringList({"2", "11", "0", "1"}));
        // The line is stored as novipcard and found through kWalkInCard.
        QCOMPARE(returned(Scope::of(kWalkInCard), QStringLiteral("內閱")).totals, QStringList({"1", "5", "0", "0"}));
    }

    // The first argument of everyone() is the number of rows to skip and the second the size of
    // the page. Of five lines, (0, 2) gives two with more to come, and (4, 2) gives the last one
    // with more switched off.
    void pages()
    {
        for (int i = 0; i < 5; ++i) {
            R r;
            r.card = i % 2 ? "V2" : "V1";
            rental(r);
        }
        const Tab first = onLoan(Scope::everyone(0, 2), kToday);
        QCOMPARE(first.rows.size(), 2);
        QVERIFY(first.more);
        QCOMPARE(first.totals.first(), QStringLiteral("5"));  // totals over every row, not the page
        const Tab last = onLoan(Scope::everyone(4, 2), kToday);
        QCOMPARE(last.rows.size(), 1);
        QVERIFY(!last.more);
        // The first cell is the running number. It goes on across pages, so the fifth line is 5
        // here and not 1.
        QCOMPARE(last.rows.first().first(), QStringLiteral("5"));
    }
};

QTEST_MAIN(TestMemberHistory)
#include "tstdb_memberhistory.moc"
