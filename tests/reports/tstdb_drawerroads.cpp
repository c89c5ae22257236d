// The roads into the drawer posted through the counter's own engines, the
// drawer worked out by hand for each day beside them: a cart on a member
// with a rate, one discounted in the cart adjuster (on a rated member, on
// one without a rate, on a points member), a deposit payer's cart within the
// deposit and past it (the rest in cash, or owed and repaid the next day),
// and pre-orders with a deposit paid up and handed over, lowered or deleted
// on a later day. Each day's 營收金額 (by the staff and all staff), report
// 41's day and report 53's month equal the drawer; a line taken back by the
// temporary return, in full or at its rate, owed or paid from a deposit,
// moves the takings by what the drawer handed out. A day registered in the shift accounts keeps its 營收金額
// after a later pay-up and hand-over, and after another staff member takes
// one of its lines back; an edit of an amount on it is refused. One order at
// two counters: a save, a hand-over or a delete from a screen another
// station overtook is refused, and each drawer holds its own takings.
#include "OtherStation.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/AccountPostings.h"
#include "counter/CartAdjust.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "counter/PreOrders.h"
#include "counter/TemporaryReturn.h"
#include "members/PurchaseLogs.h"
#include "reports/CashRegister.h"
#include "reports/MoneyReport.h"
#include "reports/ShiftReport.h"
#include "staff/ShopExpenses.h"

#include <QtTest>
#include <functional>

using namespace ShopRows;

namespace {
const QDate kDay(2024, 5, 12);
const QString kStaff = QStringLiteral("店員甲");

Money amount(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

struct Cart {
    MemberClass cls = MemberClass::ZeroRent;
    QString card = QStringLiteral("Z1");
    QString rate = QStringLiteral("100");
    bool depositPayer = false;
    Money deposit;
    int books = 2;
    std::optional<Money> adjusterOff;  // the cart adjuster's discount after the scans
    int overrun = Msg::AnsNo;          // the answer to the deposit overrun question
};

// A cart of the member checked out at the counter on the day given (from kDay).
void checkout(const Cart &c, int day = 0)
{
    Clock::set(QDateTime(kDay.addDays(day), QTime(10, 0)));
    CounterSession s;
    s.Member.cls = c.cls;
    s.Member.card = c.card;
    s.Member.ratePct = c.rate;
    s.Member.depositPayer = c.depositPayer;
    s.Member.depositHeld = s.Member.depositBalance = c.deposit;
    if (c.cls == MemberClass::Points)
        s.Member.points = Money::whole(1000);
    s.State.ScanMode = 1;
    CounterChoices choices;
    for (int i = 0; i < c.books; ++i) {
        const QString code = QStringLiteral("B%1").arg(i);
        CounterAnswer a = s.scan(code, choices);
        if (a.ask == CounterAnswer::Ask::DepositOverrun)
            a = s.answerDepositOverrun(code, c.overrun, choices);
        QVERIFY2(a.result.done(), qPrintable(code + QLatin1Char(' ') + a.result.message));
    }
    QVERIFY(s.refreshTotals().done());
    if (c.adjusterOff) {
        CartAdjust::Discount d;
        QVERIFY(CartAdjust::discountAfterScan(s.Totals.rent.text(), c.adjusterOff->text(), &d).done());
        QVERIFY(s.confirmDiscount(d).done());
    }
    const CounterAnswer out = s.checkout(choices, false);
    QVERIFY2(out.result.done(), qPrintable(out.result.message));
    QVERIFY(CounterCart::clear().ok);
}

void repay(const QString &card, const char *paid, int day)
{
    Clock::set(QDateTime(kDay.addDays(day), QTime(11, 0)));
    const AccountPostings::Found found = AccountPostings::accountByCard(card);
    QVERIFY(found.result && found.account);
    QVERIFY(AccountPostings::repay(card, QString::fromLatin1(paid), found.account->debt, kStaff).result.done());
}

qint64 order(const char *deposit, const char *amountText, int day)
{
    Clock::set(QDateTime(kDay.addDays(day), QTime(12, 0)));
    const PostingResult r = PreOrders::add(QStringLiteral("Z1"),
                                           {QStringLiteral("代購"), QString::fromLatin1(deposit),
                                            QString::fromLatin1(amountText), QString()},
                                           kStaff);
    if (!r)
        qFatal("order: %s", qPrintable(r.message));
    return count(QStringLiteral("SELECT MAX(rid) FROM 預購記錄"));
}

// An order of Z1 as a screen that picked it showed it: its money then.
PreOrders::Row onScreen(qint64 rid, qint64 deposit, qint64 amount) { return PreOrders::shownOrder(rid, deposit, amount); }

// An open order of Z1 as the window shows it once picked.
PreOrders::Row picked(qint64 rid)
{
    const std::optional<PreOrders::Row> row = PreOrders::openRow(QStringLiteral("Z1"), rid);
    if (!row)
        qFatal("order %lld is not open", rid);
    return *row;
}

PreOrders::Form form(const char *deposit, const char *amountText)
{
    return {QStringLiteral("代購"), QString::fromLatin1(deposit), QString::fromLatin1(amountText), QString()};
}

void onDay(int day) { Clock::set(QDateTime(kDay.addDays(day), QTime(15, 0))); }

ShiftReport::Filter dayFilter(const QDate &day, bool byStaff)
{
    ShiftReport::Filter f;
    f.byStaff = byStaff;
    f.staff = kStaff;
    f.range = ShiftReport::Range::Day;
    f.day = f.month = f.from = f.to = day;
    return f;
}

Money revenueOf(const QDate &day, bool byStaff = true, const QString &staff = kStaff)
{
    ShiftReport::Filter f = dayFilter(day, byStaff);
    f.staff = staff;
    const ShiftReport::Result r = ShiftReport::run(f, staff);
    if (!r.errors.isEmpty())
        qFatal("shift report: %s", qPrintable(r.errors.join(QLatin1Char('\n'))));
    return r.boxes[12];
}

// The temporary return of Z1's first open line, on kDay at the time given, by
// the staff given; the refund it gave.
Money takeBackFirst(const QTime &at, const QString &staff = kStaff)
{
    const QDateTime now(kDay, at);
    Clock::set(now);
    const std::optional<QList<TemporaryReturn::Line>> open = TemporaryReturn::openLinesOfCard(QStringLiteral("Z1"));
    if (!open || open->isEmpty())
        qFatal("no open line to take back");
    const TemporaryReturn::TakenBack t =
        TemporaryReturn::takeBack(open->first(), TemporaryReturn::kZeroRentClass, staff, now);
    if (!t.result.done())
        qFatal("temporary return: %s", qPrintable(t.result.message));
    return t.refund;
}

// The temporary return of Z1's open line of the book given.
TemporaryReturn::TakenBack takeBackBook(const QString &code, const QTime &at)
{
    const QDateTime now(kDay, at);
    Clock::set(now);
    const std::optional<QList<TemporaryReturn::Line>> open = TemporaryReturn::openLinesOfCard(QStringLiteral("Z1"));
    if (!open)
        qFatal("open lines unreadable");
    for (const TemporaryReturn::Line &l : *open)
        if (l.code == code)
            return TemporaryReturn::takeBack(l, TemporaryReturn::kZeroRentClass, kStaff, now);
    qFatal("no open line of %s", qPrintable(code));
}

// Z1's 押金|租欠金額 as stored.
QString depositAndDebt()
{
    return Money::fromColumn(value(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'Z1'"))).text() + QLatin1Char('|')
           + Money::fromColumn(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'Z1'"))).text();
}

// The day's rent terms as reports 41/53 read them, "零租金額|租書折金|店內押金|租欠還金"
// (租書折金 taken off, the others added).
QString rentTerms(int day = 0)
{
    const QDate d = kDay.addDays(day);
    const MoneyReport::Report r = MoneyReport::build(MoneyReport::Unit::Day, d, d);
    if (!r.result.done() || r.amounts.isEmpty())
        qFatal("money report: %s", qPrintable(r.result.message));
    const MoneyReport::Amounts &a = r.amounts.first();
    return QStringList{a[MoneyReport::ZeroRent].text(), a[MoneyReport::RentDiscount].text(),
                       a[MoneyReport::Deposits].text(), a[MoneyReport::Repaid].text()}
        .join(QLatin1Char('|'));
}

// What Z1's take-backs took off the takings (臨時退書記錄.租金), in order.
QString takenOff()
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 租金 FROM 臨時退書記錄 WHERE 卡號 = 'Z1' ORDER BY rid"));
    QStringList out;
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext())
        out << rs.money(QStringLiteral("租金")).text();
    return out.join(QLatin1Char('|'));
}

// A deposit payer holding the deposit given, and the cart the counter builds for it.
Cart payerCart(const char *deposit)
{
    exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = ?, 租扣押 = 1 WHERE 卡號 = 'Z1'"), {amount(deposit).toColumn()});
    Cart c;
    c.depositPayer = true;
    c.deposit = amount(deposit);
    return c;
}

// 交班統計's registration of kDay late that evening: its 營收金額 as 電腦營收.
Money registerDay()
{
    Clock::set(QDateTime(kDay, QTime(22, 0)));
    const Money revenue = revenueOf(kDay);
    ShiftReport::Filter f;
    f.staff = kStaff;
    f.range = ShiftReport::Range::Day;
    f.day = f.month = f.from = f.to = kDay;
    const PostingResult r = CashRegister::registerCash(
        {QStringLiteral("0"), revenue.text(), QStringLiteral("0"), QStringLiteral("0"), QString()},
        CashRegister::Computed{f, revenue, true}, kStaff);
    if (!r)
        qFatal("registration: %s", qPrintable(r.message));
    return revenue;
}

using Road = std::function<void()>;
using OrderPosting = std::function<PostingResult(qint64 rid)>;
// The drawer of each day, "day:amount" with the day counted from kDay.
using Drawer = QStringList;
}  // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(OrderPosting)

class TestDrawerRoads : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        StaffSession.StaffName = kStaff;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::setScript(nullptr);
        Msg::history().clear();
        // Rents of 10.50 (7.5 points); two copies of each book.
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                            "VALUES ('零租', '全部', 0, 0, 0, 0, 0, 0, 1050, 1050), ('點數', '全部', 0, 0, 0, 0, 0, 0, 750, 750)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('零租', '全部', 1, 30, 3, 0, 0, 0, 0, 0), ('點數', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        for (int i = 0; i < 4; ++i)
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, "
                                "書況, 借出, 年禁) VALUES (?, ?, ?, 100, '漫畫', 'A1', 2, '2020-01-01', 18000, 0, 0, -1, 0)"),
                 {QStringLiteral("B%1").arg(i), QStringLiteral("B%1").arg(i), QStringLiteral("書%1").arg(i)});
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租書次數, 租扣押) "
                            "VALUES ('Z1', '王大', '零租', 0, 0, 0, 0, 0), ('P1', '李四', '點數', 0, 0, 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('P1', 100000)"));
    }
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    void drawer_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Drawer>("drawer");
        QTest::newRow("cart, no rate") << Road([] { checkout({}); }) << Drawer{"0:21"};
        // 21 at 90 % is 18.9, the fraction dropped.
        QTest::newRow("cart at a rate") << Road([] {
            Cart c;
            c.rate = QStringLiteral("90");
            checkout(c);
        }) << Drawer{"0:18"};
        QTest::newRow("adjuster, no rate") << Road([] {
            Cart c;
            c.adjusterOff = amount("3");
            checkout(c);
        }) << Drawer{"0:18"};
        // The counter shows 18; the adjuster takes 3 off it.
        QTest::newRow("adjuster on a rated member") << Road([] {
            Cart c;
            c.rate = QStringLiteral("90");
            c.adjusterOff = amount("3");
            checkout(c);
        }) << Drawer{"0:15"};
        QTest::newRow("adjuster on a points member") << Road([] {
            Cart c;
            c.cls = MemberClass::Points;
            c.card = QStringLiteral("P1");
            c.adjusterOff = amount("2.5");
            checkout(c);
        }) << Drawer{"0:0"};
        // One of the two lines of 10.50 taken back the same day: 10.50 handed back.
        QTest::newRow("temporary return in full") << Road([] {
            checkout({});
            QCOMPARE(takeBackFirst(QTime(16, 0)).text(), QStringLiteral("10.5"));
        }) << Drawer{"0:10.5"};
        // At 90 % the cart took 18; the line's 10.50 at 90 % gives back 9 (9.45 cut down).
        QTest::newRow("temporary return at a rate") << Road([] {
            Cart c;
            c.rate = QStringLiteral("90");
            checkout(c);
            QCOMPARE(takeBackFirst(QTime(16, 0)).text(), QStringLiteral("9"));
        }) << Drawer{"0:9"};
        QTest::newRow("deposit pays the cart") << Road([] { checkout(payerCart("30")); }) << Drawer{"0:0"};
        // 10 held, two books of 10.50 past it answered 否: 10 from the
        // deposit, 11 owed (轉欠 0.50 on the first line, 10.50 on the
        // second). The owed line comes back with nothing handed out and its
        // 10.50 off the debt; the other gives its 10 back to the deposit and
        // its 0.50 off the debt.
        QTest::newRow("owed line taken back") << Road([] {
            checkout(payerCart("10"));  // 10 from the deposit; 轉欠 0.50 and 10.50
            QCOMPARE(depositAndDebt(), QStringLiteral("0|11"));
            const TemporaryReturn::TakenBack owed = takeBackBook(QStringLiteral("B1"), QTime(16, 0));
            QVERIFY2(owed.result.done(), qPrintable(owed.result.message));
            QCOMPARE(owed.refund.text(), QStringLiteral("0"));
            QCOMPARE(owed.owedBack.text(), QStringLiteral("10.5"));
            QCOMPARE(depositAndDebt(), QStringLiteral("0|0.5"));
            const TemporaryReturn::TakenBack paid = takeBackBook(QStringLiteral("B0"), QTime(16, 5));
            QVERIFY2(paid.result.done(), qPrintable(paid.result.message));
            QCOMPARE(paid.refund.text(), QStringLiteral("0"));
            QCOMPARE(paid.depositBack.text(), QStringLiteral("10"));
            QCOMPARE(depositAndDebt(), QStringLiteral("10|0"));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠異動記錄 WHERE 備註 LIKE '臨時退書%'")), qint64(2));
        }) << Drawer{"0:0"};
        // The 11 owed is repaid in cash before the owed line comes back: the
        // 10.50 is then handed out, the drawer keeping the 0.50 still rented.
        QTest::newRow("owed line repaid, then taken back") << Road([] {
            checkout(payerCart("10"));
            repay(QStringLiteral("Z1"), "11", 0);
            const TemporaryReturn::TakenBack t = takeBackBook(QStringLiteral("B1"), QTime(16, 0));
            QVERIFY2(t.result.done(), qPrintable(t.result.message));
            QCOMPARE(t.refund.text(), QStringLiteral("10.5"));
            QCOMPARE(depositAndDebt(), QStringLiteral("0|0"));
        }) << Drawer{"0:0.5"};
        // At 90 % a deposit payer holding 5 is charged 18 (18.9 cut down):
        // 5 from the deposit, 13 owed (轉欠 2.50 on B0, 10.50 on B1). The
        // day's terms after the checkout: 零租金額 21 − 13, the rate's 3 off,
        // the 5 the deposit paid off.
        // B1, wholly owed, comes back at the rate: its 9 comes off the debt
        // (13 → 4), nothing is handed out, and the 1.50 the rate keeps stays
        // owed. Its 租書折扣 row (10.50 → 9) puts 1.50 back, so the rent
        // taken off is 1.50 too (10.50 less the 9 off the debt): the takings
        // do not move.
        // B0, paid 5 by the deposit and 3 by the rate, 2.50 owed: its 9 is
        // 2.50 off the debt (4 → 1.50) and 6.50 into the deposit, nothing
        // handed out; 8 taken off (10.50 less 2.50), 1.50 put back, 6.50 of
        // deposit rent given back. The 1.50 still owed counts the day it is
        // repaid in cash, and no other.
        QTest::newRow("owed line taken back at a rate") << Road([] {
            Cart c = payerCart("5");
            c.rate = QStringLiteral("90");
            checkout(c);
            QCOMPARE(depositAndDebt(), QStringLiteral("0|13"));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'Z1' AND 國際書碼 = 'B1' AND 轉欠 = 1050")),
                     qint64(1));
            QCOMPARE(rentTerms(), QStringLiteral("8|3|-5|0"));
            const TemporaryReturn::TakenBack owed = takeBackBook(QStringLiteral("B1"), QTime(16, 0));
            QVERIFY2(owed.result.done(), qPrintable(owed.result.message));
            QCOMPARE(owed.refund.text(), QStringLiteral("0"));
            QCOMPARE(owed.owedBack.text(), QStringLiteral("9"));
            QCOMPARE(owed.depositBack.text(), QStringLiteral("0"));
            QCOMPARE(depositAndDebt(), QStringLiteral("0|4"));
            QCOMPARE(takenOff(), QStringLiteral("1.5"));
            QCOMPARE(rentTerms(), QStringLiteral("6.5|1.5|-5|0"));
            const TemporaryReturn::TakenBack paid = takeBackBook(QStringLiteral("B0"), QTime(16, 5));
            QVERIFY2(paid.result.done(), qPrintable(paid.result.message));
            QCOMPARE(paid.refund.text(), QStringLiteral("0"));
            QCOMPARE(paid.owedBack.text(), QStringLiteral("2.5"));
            QCOMPARE(paid.depositBack.text(), QStringLiteral("6.5"));
            QCOMPARE(depositAndDebt(), QStringLiteral("6.5|1.5"));
            QCOMPARE(takenOff(), QStringLiteral("1.5|8"));
            QCOMPARE(rentTerms(), QStringLiteral("-1.5|0|1.5|0"));
            // Each take-back's rate row keeps the member's spending whole: 18 − 9 − 9.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書折扣 WHERE 卡號 = 'Z1' AND 書況 = '1' AND 原租金 = 1050 "
                                          "AND 折租金 = 900")),
                     qint64(2));
            QCOMPARE(wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料 WHERE 卡號 = 'Z1'")), qint64(0));
            repay(QStringLiteral("Z1"), "1.5", 1);
            QCOMPARE(rentTerms(1), QStringLiteral("0|0|0|1.5"));
        }) << Drawer{"0:0", "1:1.5"};
        // The same cart, the 13 owed repaid in cash before the lines come
        // back: B1's 9 and B0's 2.50 (its 轉欠, repaid) are handed out, B0's
        // other 6.50 goes into the deposit. Each line's whole rent leaves the
        // takings, the rate's part coming back: 13 − 9 − 2.50 in the drawer.
        QTest::newRow("owed line repaid, then taken back at a rate") << Road([] {
            Cart c = payerCart("5");
            c.rate = QStringLiteral("90");
            checkout(c);
            repay(QStringLiteral("Z1"), "13", 0);
            QCOMPARE(rentTerms(), QStringLiteral("8|3|-5|13"));
            const TemporaryReturn::TakenBack owed = takeBackBook(QStringLiteral("B1"), QTime(16, 0));
            QVERIFY2(owed.result.done(), qPrintable(owed.result.message));
            QCOMPARE(owed.refund.text(), QStringLiteral("9"));
            QCOMPARE(owed.owedBack.text(), QStringLiteral("0"));
            QCOMPARE(rentTerms(), QStringLiteral("-2.5|1.5|-5|13"));
            const TemporaryReturn::TakenBack paid = takeBackBook(QStringLiteral("B0"), QTime(16, 5));
            QVERIFY2(paid.result.done(), qPrintable(paid.result.message));
            QCOMPARE(paid.refund.text(), QStringLiteral("2.5"));
            QCOMPARE(paid.depositBack.text(), QStringLiteral("6.5"));
            QCOMPARE(depositAndDebt(), QStringLiteral("6.5|0"));
            QCOMPARE(takenOff(), QStringLiteral("10.5|10.5"));
            QCOMPARE(rentTerms(), QStringLiteral("-13|0|1.5|13"));
        }) << Drawer{"0:1.5"};
        // Deposit 10, rents 21: 11 in cash (是).
        QTest::newRow("past the deposit, the rest in cash") << Road([] {
            Cart c = payerCart("10");
            c.overrun = Msg::AnsYes;
            checkout(c);
        }) << Drawer{"0:11"};
        // Deposit 10, rents 21: 11 owed (否), repaid two days later.
        QTest::newRow("past the deposit, owed and repaid") << Road([] {
            checkout(payerCart("10"));
            repay(QStringLiteral("Z1"), "11", 2);
        }) << Drawer{"0:0", "2:11"};
        // At 90 %: 18 charged, 10 from the deposit, 8 owed and repaid.
        QTest::newRow("rated, past the deposit, owed") << Road([] {
            Cart c = payerCart("10");
            c.rate = QStringLiteral("90");
            checkout(c);
            repay(QStringLiteral("Z1"), "8", 1);
        }) << Drawer{"0:0", "1:8"};
        // 320 ordered with 80 down; the rest paid two days later, then handed over.
        QTest::newRow("pre-order paid up and handed over") << Road([] {
            const qint64 rid = order("80", "320", 0);
            onDay(2);
            QVERIFY(PreOrders::change(QStringLiteral("Z1"), picked(rid), form("320", "320"), kStaff).done());
            QVERIFY(PreOrders::collect(QStringLiteral("Z1"), picked(rid), form("320", "320"), kStaff).done());
        }) << Drawer{"0:80", "2:240"};
        // Handed over with the rest paid at the hand-over itself.
        QTest::newRow("pre-order paid at the hand-over") << Road([] {
            const qint64 rid = order("80", "320", 0);
            onDay(1);
            QVERIFY(PreOrders::collect(QStringLiteral("Z1"), picked(rid), form("320", "320"), kStaff).done());
        }) << Drawer{"0:80", "1:240"};
        QTest::newRow("pre-order deposit lowered") << Road([] {
            const qint64 rid = order("80", "320", 0);
            onDay(1);
            QVERIFY(PreOrders::change(QStringLiteral("Z1"), picked(rid), form("50", "320"), kStaff).done());
        }) << Drawer{"0:80", "1:-30"};
        QTest::newRow("pre-order deleted") << Road([] {
            const qint64 rid = order("80", "320", 0);
            onDay(2);
            QVERIFY(PreOrders::remove(QStringLiteral("Z1"), picked(rid), kStaff).done());
        }) << Drawer{"0:80", "2:-80"};
        QTest::newRow("pre-order changed and deleted the same day") << Road([] {
            const qint64 rid = order("80", "320", 0);
            QVERIFY(PreOrders::change(QStringLiteral("Z1"), picked(rid), form("100", "320"), kStaff).done());
            QVERIFY(PreOrders::remove(QStringLiteral("Z1"), picked(rid), kStaff).done());
        }) << Drawer{"0:0"};
    }
    void drawer()
    {
        QFETCH(Road, road);
        QFETCH(Drawer, drawer);
        road();
        if (QTest::currentTestFailed())
            return;
        Money month;
        for (const QString &entry : drawer) {
            const QStringList part = entry.split(QLatin1Char(':'));
            const QDate day = kDay.addDays(part.at(0).toInt());
            const Money cash = *Money::parse(part.at(1));
            month += cash;
            QCOMPARE(revenueOf(day).text(), cash.text());
            QCOMPARE(revenueOf(day, false).text(), cash.text());
            const MoneyReport::Report byDay = MoneyReport::build(MoneyReport::Unit::Day, day, day);
            QVERIFY2(byDay.result.done(), qPrintable(byDay.result.message));
            QCOMPARE(byDay.total.text(), cash.text());
        }
        const MoneyReport::Report byMonth = MoneyReport::build(MoneyReport::Unit::Month, kDay, kDay);
        QVERIFY2(byMonth.result.done(), qPrintable(byMonth.result.message));
        QCOMPARE(byMonth.total.text(), month.text());
    }

    // The rows explain the charge: the lines less the rate's part less the
    // adjuster's part is what was charged, in money and in points.
    void adjusterRowsExplainTheCharge()
    {
        Cart rated;
        rated.rate = QStringLiteral("90");
        rated.adjusterOff = amount("3");
        checkout(rated);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書折扣 WHERE 卡號 = 'Z1'")), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書折扣 WHERE 卡號 = 'Z1' AND 原租金 = 2100 AND 折數 = 90 "
                                      "AND 折租金 = 1800")),
                 qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書折扣 WHERE 卡號 = 'Z1' AND 原租金 = 1800 AND 折數 = 83 "
                                      "AND 折租金 = 1500")),
                 qint64(1));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料 WHERE 卡號 = 'Z1'")), qint64(15));

        Cart points;
        points.cls = MemberClass::Points;
        points.card = QStringLiteral("P1");
        points.adjusterOff = amount("2.5");
        checkout(points);
        // Bought less the lines' rents plus the discounts is the balance: 1000 − 15 + 2.5.
        const Money lines = Money::fromColumn(value(QStringLiteral("SELECT SUM(租金) FROM 外租內閱 WHERE 卡號 = 'P1'")));
        const Money discounts =
            Money::fromColumn(value(QStringLiteral("SELECT SUM(原租金 - 折租金) FROM 租書折扣 WHERE 卡號 = 'P1'")));
        const Money left = Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'P1'")));
        QCOMPARE(lines.text(), QStringLiteral("15"));
        QCOMPARE((Money::whole(1000) - lines + discounts).text(), left.text());
        QCOMPARE(left.text(), QStringLiteral("987.5"));
    }

    // Rent moved to the debt at checkout: the lines carry the part owed, and
    // the arrears log records the debt raised.
    void rentToTheDebtIsMarked()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 500 WHERE 卡號 = 'Z1'"));
        checkout(payerCart("10"));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'Z1'")), qint64(16));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'Z1'")), qint64(0));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT SUM(轉欠) FROM 外租內閱 WHERE 卡號 = 'Z1'")), qint64(11));
        // The deposit paid the first line and half a yuan of the second.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'Z1' AND 轉欠 = 1050")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'Z1' AND 轉欠 = 50")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠異動記錄 WHERE 卡號 = 'Z1' AND 原租欠 = 500 AND 異租欠 = 1600")),
                 qint64(1));
    }

    // A day registered in the shift accounts is read again after a pay-up,
    // a hand-over and a give-back on later days: its 營收金額 is what was
    // registered.
    void registeredDayStays()
    {
        checkout({});
        const qint64 rid = order("80", "320", 0);
        const qint64 other = order("50", "100", 0);
        const Money registered = registerDay();
        QCOMPARE(registered.text(), QStringLiteral("151"));
        onDay(2);
        QVERIFY(PreOrders::change(QStringLiteral("Z1"), picked(rid), form("320", "320"), kStaff).done());
        QVERIFY(PreOrders::collect(QStringLiteral("Z1"), picked(rid), form("320", "320"), kStaff).done());
        QVERIFY(PreOrders::remove(QStringLiteral("Z1"), picked(other), kStaff).done());
        QCOMPARE(revenueOf(kDay).text(),
                 Money::fromColumn(value(QStringLiteral("SELECT 電腦營收 FROM 每日銀收記錄 WHERE 員工 = ?"), {kStaff})).text());
        QCOMPARE(revenueOf(kDay).text(), QStringLiteral("151"));
        QCOMPARE(revenueOf(kDay.addDays(2)).text(), QStringLiteral("190"));
        // Each deposit row names its order: the order's 80 and the pay-up's 240.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購訂金記錄 WHERE 預購 = ?"), {rid}), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄 WHERE 預購 = ?"), {rid}), qint64(320));
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄 WHERE 預購 = ?"), {other}), qint64(0));
    }

    // A rated cart checked out and the day registered; later that evening
    // another staff member takes one of its lines back at the rate. The
    // registered day keeps its figure; the 9 handed back is the other staff
    // member's, on the same day; the shop's day is what the drawer holds.
    void registeredDayStaysAfterATemporaryReturn()
    {
        Cart c;
        c.rate = QStringLiteral("90");
        checkout(c);
        QCOMPARE(registerDay().text(), QStringLiteral("18"));
        const QString other = QStringLiteral("店員乙");
        QCOMPARE(takeBackFirst(QTime(23, 0), other).text(), QStringLiteral("9"));
        QCOMPARE(revenueOf(kDay).text(),
                 Money::fromColumn(value(QStringLiteral("SELECT 電腦營收 FROM 每日銀收記錄 WHERE 員工 = ?"), {kStaff})).text());
        QCOMPARE(revenueOf(kDay).text(), QStringLiteral("18"));
        QCOMPARE(revenueOf(kDay, true, other).text(), QStringLiteral("-9"));
        QCOMPARE(revenueOf(kDay, false).text(), QStringLiteral("9"));
        const MoneyReport::Report byDay = MoneyReport::build(MoneyReport::Unit::Day, kDay, kDay);
        QVERIFY2(byDay.result.done(), qPrintable(byDay.result.message));
        QCOMPARE(byDay.total.text(), QStringLiteral("9"));
        // The row of the take-back: its staff and day, the rent the line took.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 臨時退書記錄 WHERE 員工 = ? AND 租書日期 = ? AND 租金 = 1050 "
                                      "AND 日期 LIKE ?"),
                       {other, Clock::dateText(kDay), Clock::dateText(kDay) + QStringLiteral(" 23:00%")}),
                 qint64(1));
    }

    // One order of 120 with 30 paid, at two counters: station 2 pays it up
    // (takes 90) while station 1, its screen still showing 30, raises it to
    // 60, hands it over (takes 90) or deletes it (gives back 30). Station 1's
    // posting waits for station 2's and is refused, nothing written: the
    // order holds what the customer paid, and each drawer its takings.
    // Picked again, the screen shows 120: the hand-over then takes nothing,
    // the delete gives back 120.
    void twoStationsOnOneOrder_data()
    {
        QTest::addColumn<OrderPosting>("stale");   // station 1 on the screen that showed 30
        QTest::addColumn<OrderPosting>("again");   // the same on the screen read again (none for the raise)
        QTest::addColumn<QString>("takings");      // station 1's takings of the day after it
        QTest::newRow("raise") << OrderPosting([](qint64 rid) {
            return PreOrders::change(QStringLiteral("Z1"), onScreen(rid, 30, 120), form("60", "120"), kStaff);
        }) << OrderPosting() << "0";
        QTest::newRow("pick-up") << OrderPosting([](qint64 rid) {
            return PreOrders::collect(QStringLiteral("Z1"), onScreen(rid, 30, 120), form("120", "120"), kStaff);
        }) << OrderPosting([](qint64 rid) {
            return PreOrders::collect(QStringLiteral("Z1"), picked(rid), form("120", "120"), kStaff);
        }) << "0";
        QTest::newRow("delete") << OrderPosting([](qint64 rid) {
            return PreOrders::remove(QStringLiteral("Z1"), onScreen(rid, 30, 120), kStaff);
        }) << OrderPosting([](qint64 rid) {
            return PreOrders::remove(QStringLiteral("Z1"), picked(rid), kStaff);
        }) << "-120";
    }
    void twoStationsOnOneOrder()
    {
        QFETCH(OrderPosting, stale);
        QFETCH(OrderPosting, again);
        QFETCH(QString, takings);
        const QString other = QStringLiteral("店員乙");
        const qint64 rid = order("30", "120", 0);
        onDay(1);
        OtherStation station2;
        PostingResult mine;
        const PostingResult theirs = station2.post(
            [&] { return PreOrders::change(QStringLiteral("Z1"), onScreen(rid, 30, 120), form("120", "120"), other); },
            [&] { mine = stale(rid); });
        QVERIFY2(station2.error.isEmpty(), qPrintable(station2.error));
        QVERIFY2(theirs.done(), qPrintable(theirs.message));
        QVERIFY2(mine.refused(), qPrintable(mine.message));
        QCOMPARE(mine.reason, PreOrders::kOrderChanged);
        QVERIFY2(mine.message.contains(QStringLiteral("已被其他工作站變更")), qPrintable(mine.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE rid = ? AND 訂金 = 120 AND 差金 = 0 AND 取書 = 'N'"), {rid}),
                 qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購訂金記錄 WHERE 預購 = ?"), {rid}), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄 WHERE 預購 = ?"), {rid}), qint64(120));
        const QDate day = kDay.addDays(1);
        QCOMPARE(revenueOf(day).text(), QStringLiteral("0"));
        QCOMPARE(revenueOf(day, true, other).text(), QStringLiteral("90"));
        QCOMPARE(revenueOf(day, false).text(), QStringLiteral("90"));
        QCOMPARE(MoneyReport::build(MoneyReport::Unit::Day, day, day).total.text(), QStringLiteral("90"));

        if (again) {
            const PostingResult r = again(rid);
            QVERIFY2(r.done(), qPrintable(r.message));
        }
        QCOMPARE(revenueOf(day).text(), takings);
        QCOMPARE(revenueOf(day, false).text(), (Money::whole(90) + *Money::parse(takings)).text());
        QCOMPARE(MoneyReport::build(MoneyReport::Unit::Day, day, day).total.text(),
                 (Money::whole(90) + *Money::parse(takings)).text());
        // What is left of the order is what its deposit rows add up to.
        const qint64 left = count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE rid = ?"), {rid}) == 0
                                ? 0
                                : count(QStringLiteral("SELECT 訂金 FROM 預購記錄 WHERE rid = ?"), {rid});
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄 WHERE 預購 = ?"), {rid}), left);
    }

    // An edit of an amount on a registered day is refused, nothing written;
    // the same edits on a day not registered land.
    void editsOfARegisteredDayAreRefused()
    {
        Clock::set(QDateTime(kDay, QTime(9, 0)));
        exec(QStringLiteral("INSERT INTO 購點記錄 (員工, 日期, 卡號, 購買金額, 配發點數) VALUES (?, ?, 'P1', 500, 600), "
                            "(?, ?, 'P1', 500, 600)"),
             {kStaff, Clock::dateText(kDay), kStaff, Clock::dateText(kDay.addDays(1))});
        QVERIFY(ShopExpenses::add(kStaff, QStringLiteral("文具"), QStringLiteral("20"), QString()).done());
        const qint64 bought = count(QStringLiteral("SELECT MIN(rid) FROM 購點記錄"));
        const qint64 later = count(QStringLiteral("SELECT MAX(rid) FROM 購點記錄"));
        const qint64 expense = count(QStringLiteral("SELECT MAX(rid) FROM 店內支出記錄"));
        const Money registered = registerDay();
        QCOMPARE(registered.text(), QStringLiteral("480"));
        onDay(3);
        const PostingResult corrected = PurchaseLogs::correct(PurchaseLogs::Log::Points, bought, QStringLiteral("400"));
        QVERIFY(corrected.refused());
        QCOMPARE(corrected.message, CashRegister::registeredRefusal(kDay));
        const PostingResult changed =
            ShopExpenses::change(expense, kStaff, QStringLiteral("文具"), QStringLiteral("50"), QString());
        QVERIFY(changed.refused());
        QCOMPARE(changed.reason, int(ShopExpenses::Registered));
        // Its words may change, not its amount.
        QVERIFY(ShopExpenses::change(expense, kStaff, QStringLiteral("文具紙張"), QStringLiteral("20"), QString()).done());
        QCOMPARE(revenueOf(kDay).text(), registered.text());
        // The next day was not registered.
        QVERIFY(PurchaseLogs::correct(PurchaseLogs::Log::Points, later, QStringLiteral("400")).done());
        QCOMPARE(revenueOf(kDay.addDays(1)).text(), QStringLiteral("400"));
    }
};

QTEST_MAIN(TestDrawerRoads)
#include "tstdb_drawerroads.moc"
