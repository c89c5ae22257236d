// The counter session without a window: the scan's rules in their order,
// one row per rule that refuses, asks or reprices, with the cart before and
// after; the stale lines of another card cleared at the sign-in; the
// "AB 12" card from sign-in to return by the one stored card.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/BookReturn.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "db/QueryFacade.h"

#include <QtTest>
#include <functional>

using namespace ShopRows;

using SessionSetup = std::function<void(CounterSession &)>;
// Lets each data row carry its own setup function: addColumn and QFETCH move values through Qt's
// meta-type system, which must know the type first.
Q_DECLARE_METATYPE(SessionSetup)

namespace {
// The one fixed moment of these tests. init() sets the clock to it, and catalogue dates are
// counted back from it, so the rows that depend on a book's age do not drift with the real date.
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));

// Amounts are stored as whole hundredths, so "10" becomes 1000. The parse result is used without a
// check, so pass only literals that parse.
qint64 hundredths(const char *amount) { return Money::parse(QString::fromLatin1(amount))->hundredths(); }

// A book that passes the scan's rules as it stands: in stock, undamaged, no age mark, and
// catalogued 400 days back so it is not new. Rows then spoil one property with setBook().
void book(const char *code, const char *category = "漫畫")
{
    // The same code fills both code columns. 定價 is in hundredths as well, so 18000 is a price of
    // 180.
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                        "借出, 年禁) VALUES (?, ?, ?, 100, ?, 'A1', 1, ?, 18000, 0, 0, -1, 0)"),
         {QString::fromLatin1(code), QString::fromLatin1(code), QStringLiteral("書") + QString::fromLatin1(code),
          QString::fromUtf8(category), Clock::dateText(kNow.date().addDays(-400))});
}

// The assignments go into the statement as written, and params fill their question marks in order.
// Only the catalogue changes: a line already in the cart keeps what it copied at its scan, so a
// test that needs both must update the cart too.
void setBook(const char *code, const QString &assignments, const QVariantList &params = {})
{
    exec(QStringLiteral("UPDATE 店內書籍 SET ") + assignments + QStringLiteral(" WHERE 國際書碼 = '")
             + QString::fromLatin1(code) + QStringLiteral("'"),
         params);
}

// Only the two columns for old books get the rent, the others stay 0. That prices the 400-day-old
// books from book(), while a book that counts as new would not find this rent.
void feeRule(const char *cls, const char *rent)
{
    exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                        "VALUES (?, '全部', 0, 0, 0, 0, 0, 0, ?, ?)"),
         {QString::fromUtf8(cls), hundredths(rent), hundredths(rent)});
}

// One rule for 1 to 30 books with a limit of 3 days, for the whole range of categories. Without a
// matching row a scan cannot give the line a due date and is refused.
void dueRule(const char *cls)
{
    exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                        "VALUES (?, '全部', 1, 30, 3, 0, 0, 0, 0, 0)"),
         {QString::fromUtf8(cls)});
}

// The cart as "code:rent" lines, oldest first; a line's spend-discount share
// follows as "-share", its rebate as "+rebate".
QString cart()
{
    // An empty cart gives an empty string. Codes used here must hold no blank, because scanRules()
    // counts the lines by splitting this text on blanks.
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table() + QStringLiteral(" ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        QString line = rs.text(QStringLiteral("國際書碼")) + QLatin1Char(':') + rs.money(QStringLiteral("租金")).text();
        // Share and rebate are left out at zero, but the rent is printed even then, so a free book
        // reads "B1:0" and a discounted one "B0:10-1".
        if (const Money share = rs.money(QStringLiteral("折扣金")); !share.isZero())
            line += QLatin1Char('-') + share.text();
        if (const Money rebate = rs.money(QStringLiteral("回饋金")); !rebate.isZero())
            line += QLatin1Char('+') + rebate.text();
        out << line;
    }
    return out.join(QLatin1Char(' '));
}

// Unscoped so that rows can pass it through an int column. Asks is what remains when a result is
// neither refused nor done; no row expects it.
enum Outcome { Refused, Asks, Done };
}  // namespace

// The tests drive a CounterSession directly and answer its questions by further calls, so no
// dialog is needed. The cart lives in a database table, which is why checks read it back from
// there rather than from the session.
class TestCounterSession : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // A zero-rent member signed in as the session reads one, renting out.
    static void member(CounterSession &s)
    {
        // Fills the session by hand instead of signing in, so the scan tests need no row in 客戶資料.
        // ScanMode has to be set as well, since it is what puts the session into renting.
        s.Member.cls = MemberClass::ZeroRent;
        s.Member.card = QStringLiteral("V1");
        s.Member.name = QStringLiteral("王大");
        s.Member.birthday = QStringLiteral("0850312");
        s.State.ScanMode = 1;
    }

private slots:
    // QtTest calls this before each data row too, not just each test function. Rows may therefore
    // delete rules or change global settings without upsetting the next one. The shop must be open
    // before the rules and books are inserted.
    void init()
    {
        resetRecords();
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        feeRule("零租", "10");
        dueRule("零租");
        book("B0");
        book("B1");
    }
    // Also runs after a failed check, so the fixed clock does not leak into the next test.
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    // B0 is in the cart; B1 (or the row's code) is scanned after the row's
    // setup. The rules run in the counter's order, so each row's setup
    // passes every rule before its own.
    void scanRules_data()
    {
        QTest::addColumn<SessionSetup>("setup");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");   // to the question the scan asks (0: none asked)
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("cartAfter");
        const QString before = QStringLiteral("B0:10");
        const auto none = [](CounterSession &) {};
        // The scanned text equals the shop's volumeid, so it is taken as a coupon, not a book; CP1
        // is in no catalogue row. VoucherUsed alone turns the acceptance of the next row into a
        // refusal.
        QTest::newRow("coupon used in the period") << SessionSetup([](CounterSession &s) {
            ShopSettings.startvol = 1;
            ShopSettings.volumeid = QStringLiteral("CP1");
            s.State.VoucherUsed = -1;
        }) << "CP1" << 0 << int(Refused) << before;
        // Done with an unchanged cart: a coupon is accepted without adding a line.
        QTest::newRow("coupon accepted") << SessionSetup([](CounterSession &s) {
            ShopSettings.startvol = 1;
            ShopSettings.volumeid = QStringLiteral("CP1");
            Q_UNUSED(s);
        }) << "CP1" << 0 << int(Done) << before;
        QTest::newRow("deposit gate") << SessionSetup([](CounterSession &s) {
            s.State.DepositWarn = QStringLiteral("Y");
            ShopSettings.bkco = 1;
        }) << "B1" << 0 << int(Refused) << before;
        // One book out plus B0 in the cart makes 2, which already fills the limit of 2, so B1
        // would be the third.
        QTest::newRow("book limit") << SessionSetup([](CounterSession &s) {
            s.State.BkLimit = 2;
            s.State.BksOut = 1;
        }) << "B1" << 0 << int(Refused) << before;
        // B0 was scanned as an old book, so its cart line has to be marked new separately from the
        // catalogue. With 0 out and 1 in the cart the limit of 1 is full.
        QTest::newRow("new-book limit") << SessionSetup([](CounterSession &s) {
            setBook("B0", QStringLiteral("建檔日期 = ?"), {Clock::dateText(kNow.date())});
            exec(QStringLiteral("UPDATE 外租內閱暫存 SET 新書 = 1"));
            s.State.NewBkLimit = 1;
            s.State.NewBksOut = 0;
        }) << "B1" << 0 << int(Refused) << before;
        QTest::newRow("rented before, No") << SessionSetup([](CounterSession &s) {
            s.State.RepeatWarn = QStringLiteral("Y");
            exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 國際書碼, 書名, 集數) VALUES ('V1', '已還', 'B1', 'x', 100)"));
        }) << "B1" << int(Msg::AnsNo) << int(Refused) << before;
        QTest::newRow("rented before, Yes") << SessionSetup([](CounterSession &s) {
            s.State.RepeatWarn = QStringLiteral("Y");
            exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 國際書碼, 書名, 集數) VALUES ('V1', '已還', 'B1', 'x', 100)"));
        }) << "B1" << int(Msg::AnsYes) << int(Done) << before + QStringLiteral(" B1:10");
        QTest::newRow("not catalogued") << SessionSetup(none) << "NOPE" << 0 << int(Refused) << before;
        QTest::newRow("out of stock") << SessionSetup([](CounterSession &) { setBook("B1", QStringLiteral("庫存 = 0")); })
                                      << "B1" << 0 << int(Refused) << before;
        QTest::newRow("damaged") << SessionSetup([](CounterSession &) { setBook("B1", QStringLiteral("書況 = 2")); })
                                 << "B1" << 0 << int(Refused) << before;
        QTest::newRow("under age") << SessionSetup([](CounterSession &s) {
            setBook("B1", QStringLiteral("年禁 = 1"));
            s.Member.birthday = QStringLiteral("1000101");
        }) << "B1" << 0 << int(Refused) << before;
        QTest::newRow("in the shop only while new") << SessionSetup([](CounterSession &) {
            setBook("B1", QStringLiteral("借出 = 3, 建檔日期 = ?"), {Clock::dateText(kNow.date().addDays(-1))});
        }) << "B1" << 0 << int(Refused) << before;
        // The rule is moved to another category rather than deleted, so the member's class still
        // has a rule but none that covers B1. B0 was priced before and keeps its line.
        QTest::newRow("no fee rule") << SessionSetup([](CounterSession &) {
            exec(QStringLiteral("UPDATE 租書設定 SET 書籍類別 = '小說'"));
        }) << "B1" << 0 << int(Refused) << before;
        QTest::newRow("no due-day rule: the insert is refused") << SessionSetup([](CounterSession &) {
            exec(QStringLiteral("DELETE FROM 還書設定"));
        }) << "B1" << 0 << int(Refused) << before;
        QTest::newRow("the fee rule prices it") << SessionSetup(none) << "B1" << 0 << int(Done)
                                                << before + QStringLiteral(" B1:10");
        // B0 was scanned before the plan was joined and keeps its 10; only the new line is free.
        QTest::newRow("plan: a free book") << SessionSetup([](CounterSession &s) {
            s.State.PlanJoined = -1;
            s.Member.plan[0] = QStringLiteral("免費書數");
            s.Member.plan[4] = QStringLiteral("1");
        }) << "B1" << 0 << int(Done) << before + QStringLiteral(" B1:0");
        // B0 at 10 fits the deposit of 15, but B1 brings the cart to 20, 5 too much, and the scan
        // asks.
        QTest::newRow("deposit overrun, Cancel") << SessionSetup([](CounterSession &s) {
            s.Member.depositPayer = true;
            s.Member.depositBalance = Money::whole(15);
        }) << "B1" << int(Msg::AnsCancel) << int(Refused) << before;
        QTest::newRow("deposit overrun, No: to the debt") << SessionSetup([](CounterSession &s) {
            s.Member.depositPayer = true;
            s.Member.depositBalance = Money::whole(15);
        }) << "B1" << int(Msg::AnsNo) << int(Done) << before + QStringLiteral(" B1:10");
        // The second book brings the total to the threshold of 20. At 90 percent the discount is
        // 2, split as 1 on each line, while the rents stay at 10.
        QTest::newRow("spend discount") << SessionSetup([](CounterSession &) {
            exec(QStringLiteral("INSERT INTO 租滿額折扣 (滿金額, 點數折扣, 零租折扣) VALUES (20, 100, 90)"));
        }) << "B1" << 0 << int(Done) << QStringLiteral("B0:10-1 B1:10-1");
        // A zero-rent member gets the 零租金 of 5, not the 點數金 of 4. B0 gains it too, so a scan
        // reprices lines already in the cart.
        QTest::newRow("rebates") << SessionSetup([](CounterSession &) {
            exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數) "
                                "VALUES (1, '漫畫', 1, 1, 0, 2, 5, 4, 5, 7)"));
        }) << "B1" << 0 << int(Done) << QStringLiteral("B0:10+5 B1:10+5");
    }
    void scanRules()
    {
        QFETCH(SessionSetup, setup);
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(int, outcome);
        CounterSession s;
        member(s);
        CounterChoices c;
        c.pledgeChoice = QStringLiteral("押金");  // the deposit gate's own condition on the pledge
        const CounterAnswer first = s.scan(QStringLiteral("B0"), c);
        QVERIFY2(first.result.done(), qPrintable(first.result.message));
        QCOMPARE(cart(), QStringLiteral("B0:10"));
        // The setup must come after B0's scan: many rows would refuse or reprice B0 as well, and
        // the starting cart would not be the same for each row.
        setup(s);
        CounterAnswer a = s.scan(code, c);
        QCOMPARE(a.asks(), answer != 0);
        // The question is answered by a call that passes the code again. The answer may let the
        // scan go on, but a second question fails the check below.
        if (a.ask == CounterAnswer::Ask::Repeat)
            a = s.answerRepeat(code, answer, c);
        else if (a.ask == CounterAnswer::Ask::DepositOverrun)
            a = s.answerDepositOverrun(code, answer, c);
        QVERIFY(!a.asks());
        QCOMPARE(int(a.result.refused() ? Refused : a.result.done() ? Done : Asks), outcome);
        QTEST(cart(), "cartAfter");
        // The totals are the cart table's.
        QCOMPARE(s.Totals.books, qint64(cart().isEmpty() ? 0 : cart().split(QLatin1Char(' ')).size()));
    }

    // Lines another card left in the station's cart are cleared when a member
    // signs in, each with a line for the activity log; the member's own stay.
    void signInClearsLinesOfAnotherCard()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('V1', '王大', '零租', 0)"));
        const QString insert = QStringLiteral("INSERT INTO ") + CounterCart::table()
                               + QStringLiteral(" (卡號, 會員類別, 國際書碼, 書名, 集數, 動作, 租金, 日期, 自還, 點轉零, 回饋) "
                                                "VALUES (?, '零租', ?, ?, 0, '外租', 1000, '2026-05-20 09:00:00', 'N', 0, 'N')");
        // Both lines are written straight into the table, as no scan would put two cards in one
        // cart. The rent of 1000 hundredths reads back as 10.
        exec(insert, {QStringLiteral("OLD1"), QStringLiteral("B0"), QStringLiteral("書B0")});
        exec(insert, {QStringLiteral("V1"), QStringLiteral("B1"), QStringLiteral("書B1")});
        CounterSession s;
        const CounterSession::LookUp found = s.lookUp(MemberSignIn::kindOfOption(0), QStringLiteral("V1"));
        QCOMPARE(int(found.kind), int(CounterSession::LookUp::Found));
        const CounterAnswer a = s.signIn(found.found);
        QVERIFY2(a.result.done(), qPrintable(a.result.message));
        QCOMPARE(a.result.count, qint64(1));
        QCOMPARE(a.log.size(), 1);
        QVERIFY2(a.log.first().text.contains(QStringLiteral("OLD1")), qPrintable(a.log.first().text));
        QCOMPARE(cart(), QStringLiteral("B1:10"));
    }

    void aFailedCartClearIsReported()
    {
        // Dropping the table is a sure way to make the clear fail. init() builds a new shop, so
        // later tests are not affected.
        exec(QStringLiteral("DROP TABLE ") + CounterCart::table());
        CounterSession s;
        const CounterAnswer a = s.clearCart();
        QVERIFY(a.result.failed());
        QCOMPARE(a.messages.size(), 1);
        QVERIFY2(a.messages.first().text.startsWith(QStringLiteral("刷書清單清除失敗!!")), qPrintable(a.messages.first().text));
        QCOMPARE(a.messages.first().icon, int(Msg::Critical));
    }

    // The card stored with a blank reaches the rental row and the balances by
    // the one road of the member record, and the book comes back.
    void aCardWithABlankFromSignInToReturn()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 消費金額, 租書次數) VALUES ('AB 12', '林一', '零租', 0, 50000, 3)"));  // 消費金額 500, in hundredths
        CounterSession s;
        const CounterSession::LookUp found = s.lookUp(MemberSignIn::kindOfOption(0), QStringLiteral("AB 12"));
        QCOMPARE(int(found.kind), int(CounterSession::LookUp::Found));
        QVERIFY(s.signIn(found.found).result.done());
        QCOMPARE(s.Member.card, QStringLiteral("AB 12"));
        // Signing in does not replace this step here: the test chooses renting itself before it
        // scans.
        s.State.ScanMode = 1;
        CounterChoices c;
        c.pledge = c.pledgeChoice = QStringLiteral("無");
        QVERIFY(s.scan(QStringLiteral("B1"), c).result.done());
        const CounterAnswer out = s.checkout(c, false);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'AB 12' AND 租況 = '已租'")), 1);
        // 3 rentals before, plus this one. The spending below grows likewise by the rent of 10,
        // from 50000 to 51000 hundredths.
        QCOMPARE(count(QStringLiteral("SELECT 租書次數 FROM 客戶資料 WHERE 卡號 = 'AB 12'")), 4);
        QCOMPARE(count(QStringLiteral("SELECT 消費金額 FROM 客戶資料 WHERE 卡號 = 'AB 12'")), 51000);  // 510.00
        QVERIFY(out.status);
        QCOMPARE(out.status->card, QStringLiteral("AB 12"));
        QVERIFY(CounterCart::clear());

        // The return works on staged lines, so the staging is filled after the checkout; earlier
        // it could not hold the new rental.
        QVERIFY(BookReturn::fillStaging().done());
        QString error;
        const auto open = BookReturn::openLinesOfCard(QStringLiteral("AB 12"), &error);
        QVERIFY2(open && open->size() == 1, qPrintable(error));
        const BookReturn::Returned r =
            BookReturn::returnLine(open->first(), s.Member.className(), BookReturn::DirectReturn, Clock::now());
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'AB 12' AND 租況 = '已還'")), 1);
        // book() starts the stock at 1, so 1 here means that rental and return cancel out.
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")), 1);
    }
};

// Runs with a core application only, without a GUI. The moc file is included below because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestCounterSession)
#include "tstdb_countersession.moc"
