// The counter's book scan through its scan box: each refusal with its exact
// message and the cart left as it was, the group of a category re-dated as it
// grows, the grid and the totals strip after a scan.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "controls/BalloonTips.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/Frm_user_bk.h"
#include "db/QueryFacade.h"
#include "desk/DeskPostings.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using Setup = std::function<void(Frm_user_bk *)>;
// QFETCH and addColumn can only carry a Setup once it is a known metatype, so this stands at
// global scope and ahead of the first table that uses it.
Q_DECLARE_METATYPE(Setup)

using namespace ShopRows;

namespace {
// Due dates, filing dates and ages in the tests are all worked out from this one day, so moving it
// also breaks the literal birthdays and the 2026-05-19 in the expected messages.
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));


// The parse result is dereferenced unchecked, so the amount must be a well-formed number. Fees and
// list prices are written to the tables through this.
qint64 hundredths(const char *amount)
{
    return Money::parse(QString::fromLatin1(amount))->hundredths();
}

// The defaults describe a book that passes the refusals tested below: one in stock, 書況 0, 年禁 0, 借出
// -1. It is filed 400 days back, so it counts as old under a 30-day new-book rule. The volume is
// stored as 100 and shown as 1 in messages. The last argument goes to 折扣 as a plain integer, not
// through hundredths().
void book(const char *code, const char *category = "漫畫", const char *price = "180", const char *fixed = "0")
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                        "借出, 年禁) VALUES (?, ?, ?, 100, ?, 'A1', 1, ?, ?, ?, 0, -1, 0)"),
         {QString::fromLatin1(code), QString::fromLatin1(code), QStringLiteral("書") + QString::fromLatin1(code),
          QString::fromUtf8(category), Clock::dateText(kNow.date().addDays(-400)), hundredths(price),
          QString::fromLatin1(fixed).toLongLong()});
}

// The assignments are pasted into the SQL as text, and each ? in them takes the next entry of
// params. The WHERE clause adds no placeholder of its own, so params must match the assignments
// exactly.
void setBook(const char *code, const QString &assignments, const QVariantList &params = {})
{
    exec(QStringLiteral("UPDATE 店內書籍 SET ") + assignments + QStringLiteral(" WHERE 國際書碼 = '")
             + QString::fromLatin1(code) + QStringLiteral("'"),
         params);
}

// A flat 全部 rule; old take-out rent `rent`, new books new for newDays
// with due days newDue (rent `newRent`).
void feeRule(const char *cls, const char *rent, qint64 newDays = 0, qint64 newDue = 0, const char *newRent = "0")
{
    // The take-out and in-shop columns get the same amount, first the new pair and then the old
    // pair. The bound values must keep the column order, because swapping the pairs would give old
    // books the new rent.
    exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                        "VALUES (?, '全部', 0, 0, ?, ?, ?, ?, ?, ?)"),
         {QString::fromUtf8(cls), newDays, newDue, hundredths(newRent), hundredths(newRent), hundredths(rent),
          hundredths(rent)});
}

// Both ends of the count range are inclusive: 1 to 2 gives days for one or two books, and a
// following rule starts at 3.
void dueRule(const char *cls, const char *category, qint64 from, qint64 to, qint64 days)
{
    exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                        "VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
         {QString::fromUtf8(cls), QString::fromUtf8(category), from, to, days});
}

// The cart as "code:due-in-days:rent" lines, oldest first.
QString cart()
{
    // Days are counted from kNow and not from the running clock, so Clock::advance() doesn't
    // change the result. An empty cart gives an empty string, which compares equal to QString().
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table()
                                       + QStringLiteral(" ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext())
        out << QStringLiteral("%1:%2:%3")
                   .arg(rs.text(QStringLiteral("國際書碼")))
                   .arg(kNow.date().daysTo(rs.date(QStringLiteral("限還日期"))))
                   .arg(rs.money(QStringLiteral("租金")).text());
    return out.join(QLatin1Char(' '));
}

}  // namespace

// QtTest runs init() and cleanup() around every test and every data row, so each starts with an
// empty cart, a fresh shop and books B0 and B1. Scanning toggles: a code already in the cart is
// taken out by its next scan, so the number of scans of a code matters in every test.
class TestFrmUserBkCart : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Borrowed from the window registry and valid only between init() and cleanup(), which unloads
    // the window and clears this pointer.
    Frm_user_bk *w = nullptr;

    void scan(const char *code) { CounterDesk::scan(w, QString::fromLatin1(code)); }

private slots:
    void initTestCase()
    {
        // A bare QWidget stands in for the menu window during the whole run. The registration is
        // made once, while cleanup() unloads the window itself after each test.
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        // Session, settings, clock and message script are global, so they are put back here before
        // the window is fetched; otherwise a value left by one test would reach the next.
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        ShopSettings.DepositRate = 100;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        // F1 puts the desk into scan mode 1, in which a scanned book goes into the cart. Without
        // it the scans below would not be rentals.
        QTest::keyClick(w->TxtBar, Qt::Key_F1);
        QCOMPARE(w->State.ScanMode, 1);
        // The member as the sign-in leaves the panel.
        w->Session.Member.cls = memberClassOf(QStringLiteral("零租"));
        w->Session.Member.card = QStringLiteral("V1");
        w->Session.Member.name = QStringLiteral("王大");
        w->Session.Member.birthday = QStringLiteral("0850312");
        w->Session.Member.ratePct = QStringLiteral("100");
        // Both classes get a fee rule but only 零租 gets a due-day rule. The "no due-day rule"
        // refusal depends on that gap, so adding a due rule for 點數 here would break it.
        feeRule("零租", "10");
        feeRule("點數", "10");
        dueRule("零租", "全部", 1, 30, 3);
        book("B0");
        book("B1");
        // Cleared a second time so that a message raised while the window was set up isn't counted
        // by tests that check the history size.
        Msg::history().clear();
    }
    void cleanup()
    {
        // The windows go first, while the shop they work on is still open, and only then are the
        // shop and the fixed clock released.
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    // A book another member reserved: the balloon on the scan box, closed by
    // the next scan and by a press in the scan box.
    void reservedBookShowsTheBalloon()
    {
        // The reservation belongs to card V2 while the signed-in member is V1, which is what makes
        // B1 a book reserved by someone else.
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 書名, 集數, 書籍類別) "
                            "VALUES ('V2', '零租', 'B1', '書B1', 100, '漫畫')"));
        scan("B0");
        // The balloon object may not exist before the first reserved book, so both no object and
        // an object without a tip window count as nothing shown.
        QVERIFY(!w->reservationBalloon() || !w->reservationBalloon()->TipWindow());
        scan("B1");
        QVERIFY(w->reservationBalloon());
        const BalloonTipWindow *tip = w->reservationBalloon()->TipWindow();
        QVERIFY(tip && tip->isVisible());
        QVERIFY(tip->isBalloon());
        QCOMPARE(tip->title(), QStringLiteral("【預約書非本人租借】"));
        QCOMPARE(tip->icon(), int(BalloonTips::IconInfo));
        QVERIFY(tip->text().startsWith(QStringLiteral("提示:\r\n【預約書非本人】")));
        QVERIFY(tip->text().endsWith(QStringLiteral("<滑鼠點擊刷碼欄位或再刷碼即可關閉汽泡>")));
        QCOMPARE(tip->pointsAt(), w->TxtBar->mapToGlobal(QPoint(-32, 32)));
        QTest::mouseClick(w->TxtBar, Qt::LeftButton);
        QVERIFY(!w->reservationBalloon()->TipWindow());
        scan("B1");  // out of the cart again
        scan("B1");
        QVERIFY(w->reservationBalloon()->TipWindow());
        // B0 has been in the cart since the first scan, so this one takes it out. The balloon
        // closes on that scan as well, not only on one that adds a book.
        scan("B0");
        QVERIFY(!w->reservationBalloon()->TipWindow());
    }

    void spendDiscountAfterEachScan()
    {
        // The percentages are what is left to pay. Two books at 15 make 30, so 90 percent applies:
        // 3 off, 27 to pay. Three make 45, which passes both thresholds, and the higher one wins:
        // 80 percent gives 9 off and 36 to pay.
        exec(QStringLiteral("INSERT INTO 租滿額折扣 (滿金額, 點數折扣, 零租折扣) VALUES (30, 100, 90), (40, 100, 80)"));
        exec(QStringLiteral("DELETE FROM 租書設定 WHERE 會員類別 = '零租'"));
        feeRule("零租", "15");
        book("B2");
        scan("B0");
        scan("B1");
        QCOMPARE(w->Txt[34]->text(), QStringLiteral("3"));
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("27"));
        scan("B2");
        QCOMPARE(w->Txt[34]->text(), QStringLiteral("9"));
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("36"));
    }

    // Deposit 25 and rents of 10: the third book passes the deposit.
    void depositQuestion_data()
    {
        // The flags use -1 for set and 0 for not set. Yes and No both let the third book in and
        // differ in where the shortfall goes; only Yes hides the deposit box.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("cartAfter");
        QTest::addColumn<int>("toCash");
        QTest::addColumn<int>("toDebt");
        QTest::addColumn<bool>("depositShown");
        QTest::newRow("Yes: cash") << int(Msg::AnsYes) << "B0:3:10 B1:3:10 B2:3:10" << -1 << 0 << false;
        QTest::newRow("No: debt") << int(Msg::AnsNo) << "B0:3:10 B1:3:10 B2:3:10" << 0 << -1 << true;
        QTest::newRow("Cancel: the cart as before") << int(Msg::AnsCancel) << "B0:3:10 B1:3:10" << 0 << 0 << true;
    }
    void depositQuestion()
    {
        QFETCH(int, answer);
        book("B2");
        book("B3");
        // The sign-in is skipped here, so the deposit label and box are shown by hand. Otherwise
        // depositShown could not tell a box hidden by the answer from one never shown.
        w->Label1[31]->setVisible(true);
        w->Txt[29]->setVisible(true);
        w->Session.Member.depositPayer = true;
        w->Session.Member.depositBalance = Money::whole(25);
        Msg::setScript([answer](const Msg::Shown &) { return answer; });
        scan("B0");
        scan("B1");
        // Two books cost 20, still within the deposit of 25, so no question comes up before the
        // third brings the rent to 30.
        QVERIFY(Msg::history().isEmpty());
        scan("B2");
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().last().title, QStringLiteral("〔零租〕採〔租書由押金扣除〕"));
        QCOMPARE(Msg::history().last().text, QStringLiteral("租金〔已大於〕押金,進入機制尋問:\n[是:押金抵至0,並轉付現金]\n"
                                                            "[否:押金抵至0,並轉租欠金額]\n[取消:補足金額後,才能續租]"));
        QTEST(cart(), "cartAfter");
        QTEST(w->State.DepositToCash, "toCash");
        QTEST(w->State.DepositToDebt, "toDebt");
        QTEST(w->Txt[29]->isVisibleTo(w), "depositShown");
        // Asked again only while no choice was made.
        scan("B3");
        // After Cancel the cart is still at 20, so B3 brings it to 30 again and the question
        // returns, making two messages. After Yes or No the stored choice holds and the count
        // stays at one.
        QCOMPARE(Msg::history().size(), answer == Msg::AnsCancel ? 2 : 1);
    }

    // A book the member's free-books plan pays for costs nothing, so it never
    // passes the deposit by the rule's rent.
    void freeBookWithinTheDeposit()
    {
        // The deposit of 5 is less than the rule's rent of 10, so the scan would raise the
        // question if the check used the rule's rent and not the 0 the plan leaves to pay.
        w->State.PlanJoined = -1;
        w->Session.Member.plan[0] = QStringLiteral("免費書數");
        w->Session.Member.plan[4] = QStringLiteral("1");
        w->Label1[31]->setVisible(true);
        w->Txt[29]->setVisible(true);
        w->Session.Member.depositPayer = true;
        w->Session.Member.depositBalance = Money::whole(5);
        scan("B0");
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(cart(), QStringLiteral("B0:3:0"));
        QCOMPARE(w->Txtv[4]->text(), QStringLiteral("0"));
    }

    void gridKeysMoveTheCurrentLine()
    {
        scan("B0");
        scan("B1");
        // The latest scan first: row 1 is B1.
        w->HFGrid->setFocus();
        // setCurrentCell() counts from the first data row, while TextMatrix() counts the heading
        // as row 0. Cell row 0 is therefore B1 and cell row 1 is B0.
        w->HFGrid->setCurrentCell(0, 1);
        QTest::keyClick(w->HFGrid, Qt::Key_Left);
        QCOMPARE(cart(), QStringLiteral("B0:3:10 B1:4:10"));
        // Left adds a day and Right takes one away, so two presses bring B0 from 3 days to 1. The
        // cell is chosen again before each press so that both land on B0 wherever the selection
        // went.
        for (int i = 0; i < 2; ++i) {
            w->HFGrid->setCurrentCell(1, 1);
            QTest::keyClick(w->HFGrid, Qt::Key_Right);
        }
        QCOMPARE(cart(), QStringLiteral("B0:1:10 B1:4:10"));
        w->State.ScanMode = 2;  // returning: the keys only move the selection
        w->HFGrid->setCurrentCell(1, 1);
        QTest::keyClick(w->HFGrid, Qt::Key_Left);
        QCOMPARE(cart(), QStringLiteral("B0:1:10 B1:4:10"));
    }

    void refusals_data()
    {
        // Each setup runs after B0 is already in the cart as a new book, so the limits below count
        // one book in hand. A setup should change only what its own refusal needs, since an
        // earlier check that fails would give another message.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("not catalogued") << Setup([](Frm_user_bk *) {}) << "NOPE"
                                        << "〔國際書碼〕：NOPE　尚未建檔.\n請先建立書籍資料!";
        QTest::newRow("out of stock") << Setup([](Frm_user_bk *) { setBook("B1", QStringLiteral("庫存 = 0")); }) << "B1"
                                      << "國際書碼：B1　庫存量<=0\n書　　名：書B1　集數：1\n書籍已借出!";
        QTest::newRow("damaged") << Setup([](Frm_user_bk *) { setBook("B1", QStringLiteral("書況 = 2")); }) << "B1"
                                 << "書碼：B1\n書名：書B1\n書況：損毀 〔無法被租閱〕\n書況只有是{正常}，才能出租!";
        // Two books out and B0 in the cart already make 3, the limit, so B1 would be the fourth.
        QTest::newRow("book limit") << Setup([](Frm_user_bk *w) {
            w->State.BkLimit = 3;
            w->State.BksOut = 2;
        }) << "B1" << "會員〔V1 - 王大〕限制租出書數：3\n已租數：2　　現租書：1\n已超過限制書數,不得再租出書籍";
        // B0 was filed today and counts as new: one out and one in the cart stand against a limit
        // of 1.
        QTest::newRow("new-book limit") << Setup([](Frm_user_bk *w) {
            w->State.NewBkLimit = 1;
            w->State.NewBksOut = 1;
        }) << "B1" << "會員〔V1 - 王大〕限制新書租出書數：1\n已租數：1　　現租書：1\n已超過限制書數,不得再租出新書籍";
        // The history row has another code, X9, but the same title and volume as B1, so the match
        // here is by title and volume. Only No refuses; the message offers both Yes and Cancel as
        // ways to rent.
        QTest::newRow("rented before, No") << Setup([](Frm_user_bk *w) {
            w->State.RepeatWarn = QStringLiteral("Y");
            exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 租況, 國際書碼, 書名, 集數) VALUES ('V1', '已還', 'X9', '書B1', 100)"));
            Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        }) << "B1"
           << "書碼：B1\n書名： 書B1\n集數：1\n 已〔租閱過〕,是否要重覆租借?\n" + QString(42, QLatin1Char('_'))
                  + "\n\n[Y]是,要租!!\n[N]否,離開!!\n[取消],都要租!!";
        // The birthday is in the ROC calendar: year 97 is 2008, so the member turns 18 on
        // 2026-05-21, one day after kNow. One day earlier and the book would no longer be barred
        // by age.
        QTest::newRow("18+ under age by the day") << Setup([](Frm_user_bk *w) {
            setBook("B1", QStringLiteral("年禁 = 1"));
            w->Session.Member.birthday = QStringLiteral("0970521");
        }) << "B1" << "王大 未滿18歲,禁止-租閱〔書B1〕本書被列為18禁.";
        // 借出 = 3 keeps the book in the shop for three days after filing. Filed on 2026-05-19, it
        // is only one day old at the scan.
        QTest::newRow("kept in the shop while new") << Setup([](Frm_user_bk *) {
            setBook("B1", QStringLiteral("借出 = 3, 建檔日期 = ?"), {Clock::dateText(kNow.date().addDays(-1))});
        }) << "B1" << "書名〔書B1〕被限制〔內閱〕無法外租\n建檔日期:2026-05-19   系統限制第:3天 後,才能外借!!";
        QTest::newRow("no fee rule") << Setup([](Frm_user_bk *w) { w->Session.Member.cls = memberClassOf(QStringLiteral("包月")); })
                                     << "B1" << "在〔租費設定〕中,尚未設定〔會員類別 =包月,書籍類別 =漫畫〕收費方式.";
        // B1 is an old book, so its rent comes from 舊外租. A NULL there is refused and not taken as
        // a rent of 0. The message names 全部, the category of the rule found, and not the book's
        // own.
        QTest::newRow("old rent not stored") << Setup([](Frm_user_bk *) {
            exec(QStringLiteral("UPDATE 租書設定 SET 舊外租 = NULL WHERE 會員類別 = '零租'"));
        }) << "B1" << "在〔租費設定〕中,〔會員類別 =零租,書籍類別 =全部〕的〔舊外租〕未設定(空白),無法計算租金.";
        // The fee rule for 點數 comes from init() and refusals() removes only the 零租 one, so the
        // scan gets past the rent and stops at the due days.
        QTest::newRow("no due-day rule") << Setup([](Frm_user_bk *w) { w->Session.Member.cls = memberClassOf(QStringLiteral("點數")); })
                                         << "B1"
                                         << "在〔天數設定〕中,無〔會員類別=點數〕的歸還設定,系統無法設定〔還書日期〕.";
        // The entry is added first because a combo box that isn't editable ignores
        // setCurrentText() for a text it doesn't hold.
        QTest::newRow("no deposit") << Setup([](Frm_user_bk *w) {
            w->State.DepositWarn = QStringLiteral("Y");
            ShopSettings.bkco = 1;
            w->Combo1->addItem(QStringLiteral("押金"));
            w->Combo1->setCurrentText(QStringLiteral("押金"));
        }) << "B1" << "請先輸入本次押金後,再刷書碼!!\n或將{F8押物設定:無}";
    }
    void refusals()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, code);
        QFETCH(QString, message);
        // Filed today, B0 falls under the 30-day new-book terms and goes in at rent 15 for 2 days,
        // where the plain rules would give 10 and 3. A refusal that re-dated or re-priced the line
        // would therefore show up.
        setBook("B0", QStringLiteral("建檔日期 = ?"), {Clock::dateText(kNow.date())});
        exec(QStringLiteral("DELETE FROM 租書設定 WHERE 會員類別 = '零租'"));
        feeRule("零租", "10", 30, 2, "15");  // B0 is a new book, due in 2 days
        scan("B0");
        QCOMPARE(lastMessage(), QString());
        const QString before = cart();
        QCOMPARE(before, QStringLiteral("B0:2:15"));
        QCOMPARE(w->Txt[22]->text(), QStringLiteral("1"));
        // Must come after the first scan: several setups, such as the changed member class, would
        // otherwise refuse B0 too and leave no cart to compare.
        setup(w);
        scan(code.toLatin1().constData());
        QCOMPARE(lastMessage(), message);
        QCOMPARE(cart(), before);
        QCOMPARE(w->Txt[22]->text(), QStringLiteral("1"));
        // The scan box is emptied after a refusal too, so the next code doesn't run on from the
        // refused one.
        QCOMPARE(w->TxtBar->text(), QString());
    }

    void aGroupIsReDatedAsItGrows()
    {
        // The 全部 rule from init() goes first, leaving only the two 漫畫 ranges to decide: one or two
        // books get 3 days, three or more get 5.
        exec(QStringLiteral("DELETE FROM 還書設定"));
        dueRule("零租", "漫畫", 1, 2, 3);
        dueRule("零租", "漫畫", 3, 30, 5);
        book("B2");
        scan("B0");
        scan("B1");
        QCOMPARE(cart(), QStringLiteral("B0:3:10 B1:3:10"));
        scan("B2");
        QCOMPARE(cart(), QStringLiteral("B0:5:10 B1:5:10 B2:5:10"));
        QVERIFY(Msg::history().isEmpty());
        // Three books and the heading row. Column 9 holds the due date, which must have changed on
        // the two earlier lines as well.
        QCOMPARE(w->HFGrid->Rows(), 4);
        const QString due = Clock::dateText(kNow.date().addDays(5));
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(w->HFGrid->TextMatrix(row, 9), due);
    }

    void answeringCancelStopsTheQuestion()
    {
        w->State.RepeatWarn = QStringLiteral("Y");
        // The titles x and y differ from the books' own, so these rows can match only by code. B1
        // has a row too; without it the second scan would stay silent whether or not Cancel was
        // remembered.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 國際書碼, 書名, 集數) VALUES ('V1', '已還', 'B0', 'x', 100)"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 國際書碼, 書名, 集數) VALUES ('V1', '已還', 'B1', 'y', 100)"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsCancel); });
        scan("B0");
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().last().title, QStringLiteral("重覆租閱"));
        QCOMPARE(w->State.RepeatAllowAll, -1);
        scan("B1");
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(cart(), QStringLiteral("B0:3:10 B1:3:10"));
    }

    void underAgeLiftedIsToldAndScanned()
    {
        setBook("B1", QStringLiteral("年禁 = 1"));
        // ROC year 100 is 2011, so the member is 15. With AgeBarred at 1 the scan gives a notice
        // in place of the refusal, and the book still goes in.
        w->Session.Member.birthday = QStringLiteral("1000101");
        w->State.AgeBarred = 1;
        scan("B1");
        QCOMPARE(lastMessage(), QStringLiteral("王大 未滿18歲,開放-租閱〔書B1〕本書被列為18禁."));
        QCOMPARE(cart(), QStringLiteral("B1:3:10"));
    }

    void gridAndTotals()
    {
        // Rent 30 on a book without member discount, 25 on another, rate 90.
        exec(QStringLiteral("DELETE FROM 租書設定"));
        feeRule("零租", "25");
        // The book's own 租金 of 30 takes the place of the rule's 25, and 折扣 = 1 keeps the member
        // rate off it. 租金 is written as plain 30, unlike 定價, which goes through hundredths().
        setBook("B0", QStringLiteral("租金 = 30, 折扣 = 1, 定價 = ?"), {hundredths("180")});
        setBook("B1", QStringLiteral("定價 = ?"), {hundredths("200")});
        w->Session.Member.ratePct = QStringLiteral("90");
        scan("B0");
        w->Session.Member.card = QStringLiteral("V1");
        Clock::advance(5);
        scan("B1");
        QCOMPARE(w->Txt[22]->text(), QStringLiteral("2"));
        // B0 stays at 30 and B1 is 25 at 90 percent, or 22.5; the sum of 52.5 is shown as 52.
        // Before discount it is 55, and LabCoB adds the list prices, 180 and 200.
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("52"));
        QCOMPARE(w->State.RentBeforeDisc, Money::whole(55));
        QCOMPARE(w->LabCoB->text(), QStringLiteral("380"));
        QCOMPARE(w->Label1[27]->text(), QStringLiteral("租金："));
        // The latest scan first, numbered, with the hidden columns at width 0.
        QCOMPARE(w->HFGrid->TextMatrix(1, 1), QStringLiteral("B1"));
        QCOMPARE(w->HFGrid->TextMatrix(2, 1), QStringLiteral("B0"));
        QCOMPARE(w->HFGrid->TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(w->HFGrid->TextMatrix(2, 7), QStringLiteral("30"));
        QCOMPARE(w->HFGrid->ColWidth(11), qint64(0));
        QVERIFY(w->HFGrid->ColWidth(10) > 0);
    }

    // A re-scan takes the book out: the cart, the grid and the totals are as
    // before it was scanned.
    void addThenRemoveRestoresTheCart()
    {
        exec(QStringLiteral("DELETE FROM 租書設定"));
        feeRule("零租", "25");
        setBook("B0", QStringLiteral("租金 = 30, 折扣 = 1, 定價 = ?"), {hundredths("180")});
        setBook("B1", QStringLiteral("定價 = ?"), {hundredths("200")});
        w->Session.Member.ratePct = QStringLiteral("90");
        scan("B0");
        // Taken with one line in the cart, so a removal that cleared everything would not pass as
        // a restored state.
        const QStringList before{cart(), w->Txt[22]->text(), w->Txt[23]->text(), w->LabCoB->text(),
                                 w->State.RentBeforeDisc.text(), QString::number(w->HFGrid->Rows())};
        Clock::advance(5);
        scan("B1");
        QCOMPARE(w->Txt[22]->text(), QStringLiteral("2"));
        scan("B1");
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        const QStringList after{cart(), w->Txt[22]->text(), w->Txt[23]->text(), w->LabCoB->text(),
                                w->State.RentBeforeDisc.text(), QString::number(w->HFGrid->Rows())};
        QCOMPARE(after, before);
        QCOMPARE(w->HFGrid->TextMatrix(1, 1), QStringLiteral("B0"));

        // The last line out: an empty cart and nothing to pay.
        scan("B0");
        // With the last line gone the totals must read 0, not keep the figures of the book just
        // removed.
        QCOMPARE(cart(), QString());
        QCOMPARE(w->Txt[22]->text(), QStringLiteral("0"));
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("0"));
        QCOMPARE(w->LabCoB->text(), QStringLiteral("0"));
    }

    // The books left behind fall back under the rule for their new count.
    void aGroupIsReDatedAsItShrinks()
    {
        exec(QStringLiteral("DELETE FROM 還書設定"));
        dueRule("零租", "漫畫", 1, 2, 3);
        dueRule("零租", "漫畫", 3, 30, 5);
        book("B2");
        scan("B0");
        scan("B1");
        scan("B2");
        QCOMPARE(cart(), QStringLiteral("B0:5:10 B1:5:10 B2:5:10"));
        // Taking out B1 leaves two books, which moves B0 and B2 from the 5-day rule back to the
        // 3-day one. B2 was scanned last, so it is grid row 1.
        scan("B1");
        QCOMPARE(cart(), QStringLiteral("B0:3:10 B2:3:10"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 9), Clock::dateText(kNow.date().addDays(3)));
        // A group left without a rule for its count keeps its dates.
        exec(QStringLiteral("DELETE FROM 還書設定 WHERE 書數N1 = 1"));
        dueRule("零租", "漫畫", 2, 2, 4);
        scan("B0");
        QCOMPARE(cart(), QStringLiteral("B2:3:10"));
        QVERIFY(Msg::history().isEmpty());
    }

    // A removal works the category's rent rebates out again for the smaller
    // count: three books still earn them, two no longer.
    void rebatesFollowTheShrinkingCount()
    {
        // The rebate applies to 3 to 5 books of 小說. A 零租 member earns 5 a book, the 零租金 column and
        // not the 4 of 點數金, and it takes effect 7 days after the scan.
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數) "
                            "VALUES (1, '小說', 1, 1, 0, 3, 5, 4, 5, 7)"));
        for (const char *code : {"N1", "N2", "N3", "N4"})
            book(code, "小說");
        for (const char *code : {"N1", "N2", "N3", "N4"})
            scan(code);
        const auto rebates = [] {
            QStringList out;
            Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼, 回饋金, 生效日期 FROM ") + CounterCart::table()
                                               + QStringLiteral(" ORDER BY rid"));
            for (; !rs.isEOF(); rs.MoveNext())
                out << rs.text(QStringLiteral("國際書碼")) + QLatin1Char(':') + rs.money(QStringLiteral("回饋金")).text()
                           + QLatin1Char(':') + rs.text(QStringLiteral("生效日期")).left(10);
            return out.join(QLatin1Char(' '));
        };
        const QString due = Clock::dateText(kNow.date().addDays(7));
        QCOMPARE(rebates(), QStringLiteral("N1:5:%1 N2:5:%1 N3:5:%1 N4:5:%1").arg(due));
        scan("N2");
        QCOMPARE(rebates(), QStringLiteral("N1:5:%1 N3:5:%1 N4:5:%1").arg(due));
        scan("N3");
        // Four and then three books are within the range; two are below it. The rebate goes back
        // to 0 and its date is emptied, which is why nothing follows the last colon.
        QCOMPARE(rebates(), QStringLiteral("N1:0: N4:0:"));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
    }

    void newBooksAreMarked()
    {
        setBook("B1", QStringLiteral("建檔日期 = ?"), {Clock::dateText(kNow.date())});
        exec(QStringLiteral("DELETE FROM 租書設定 WHERE 會員類別 = '點數'"));
        // For a 點數 member the rent is paid in points: B1, filed today, costs the new-book 15,
        // leaving 85 of 100.
        feeRule("點數", "10", 30, 2, "15");
        w->Session.Member.cls = memberClassOf(QStringLiteral("點數"));
        w->Session.Member.points = Money::whole(100);
        dueRule("點數", "全部", 0, 30, 3);
        scan("B1");
        QCOMPARE(w->HFGrid->TextMatrix(1, 2), QStringLiteral("書B1★"));
        QCOMPARE(w->Label1[27]->text(), QStringLiteral("扣點："));
        QCOMPARE(w->Txt[30]->text(), QStringLiteral("85"));
    }

    // The feeders scan a picked list once each; the held rows of the day
    // member desk go only once their books are in the cart.
    void heldListIsFedOnce()
    {
        book("B1");
        for (const char *code : {"B0", "B1", "NOPE"})
            exec(QStringLiteral("INSERT INTO 租書保留 (日期, 卡號, 國際書碼) VALUES (?, 'V1', ?)"),
                 {Clock::todayText(), QString::fromLatin1(code)});
        w->TxtBar->clear();
        // The callback removes held rows only for books that reached the cart. NOPE stands between
        // two good codes to show that a refusal doesn't stop the rest of the list.
        w->startHeldFeed(QStringLiteral("V1"), {QStringLiteral("B0"), QStringLiteral("NOPE"), QStringLiteral("B1")},
                         [] { return HeldBooks::dropScannedRows(QStringLiteral("V1")); });
        QVERIFY(w->Timer5->isActive());
        // The tick is called directly, with no wait for the timer, and a single one feeds the
        // whole list.
        w->Timer5_Timer();
        QCOMPARE(cart(), QStringLiteral("B0:3:10 B1:3:10"));
        QVERIFY(!w->Session.pickedWaiting());
        QVERIFY(!w->Timer5->isActive());
        QCOMPARE(lastMessage(), QStringLiteral("〔國際書碼〕：NOPE　尚未建檔.\n請先建立書籍資料!"));
        Recordset held = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼 FROM 租書保留"));
        // Only the refused code keeps its held row; those of B0 and B1 are gone.
        QCOMPARE(held.text(QStringLiteral("國際書碼")), QStringLiteral("NOPE"));
        held.MoveNext();
        QVERIFY(held.isEOF());
        // A second tick finds nothing to feed.
        w->Timer2_Timer();
        QCOMPARE(cart(), QStringLiteral("B0:3:10 B1:3:10"));
    }
};

// QTEST_MAIN supplies the application object the widgets need. The class with Q_OBJECT is defined
// in a .cpp, so the .moc include has to follow it for QtTest to find the slots.
QTEST_MAIN(TestFrmUserBkCart)
#include "tstdb_frm_user_bk_cart.moc"
