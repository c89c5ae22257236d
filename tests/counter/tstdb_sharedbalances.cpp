// One member at two counters: station 2 spends the member's deposit, points,
// rebate money or monthly books between this station's scan and confirm,
// its transaction still open when this one confirms. The checkout reads the
// balance where it spends it: while what is stored still covers the cart it
// posts on what is stored; otherwise it writes nothing, says so, and prices
// the cart again on the balance there is now (the deposit question asked
// again), and the next confirm posts that. No balance is left below zero.
// A member deleted at station 2 meanwhile (its row gone) stops the checkout,
// nothing written and nothing in the drawer; the member file refuses to
// delete a member signed in at another station's counter, naming it.
#include "TestShop.h"
#include "ShopRows.h"
#include "OtherStation.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/AccountPostings.h"
#include "counter/Checkout.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "counter/MemberSignIn.h"
#include "db/QueryFacade.h"
#include "members/MemberRecords.h"
#include "reports/MoneyReport.h"

#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kCard = QStringLiteral("V1");

void book(const QString &code)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                        "借出, 年禁) VALUES (?, ?, ?, 100, '漫畫', 'A1', 5, ?, 18000, 0, 0, -1, 0)"),
         {code, code, QStringLiteral("書") + code, Clock::dateText(kNow.date().addDays(-400))});
}

void rules(const QString &cls, Money rent)
{
    exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                        "VALUES (?, '全部', 0, 0, 0, 0, 0, 0, ?, ?)"),
         {cls, rent.toColumn(), rent.toColumn()});
    exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                        "VALUES (?, '全部', 1, 30, 3, 0, 0, 0, 0, 0)"),
         {cls});
}

Money money(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

struct Balance {
    QString table{}, column{};
};

// What a case sets up and what each confirm leaves.
struct Case {
    QString cls{};            // 零租 (a deposit payer unless no deposit), 點數, 包月
    QString held{};           // the balance at sign-in, as stored then
    QString spentThere{};     // what station 2 takes from it meanwhile
    int books = 2;          // books scanned here, at 10.5 each (a monthly member's rent is 0)
    QString rebateUsed{};     // rebate money paid on the cart
    bool firstPosts = false;      // the first confirm posts (what is stored still covers it)
    int overrunAnswer = 0;        // the deposit question asked again after the refusal (0: none)
    QString afterFirst{};           // the balance after the first confirm
    bool secondPosts = false;     // a second confirm (after the re-pricing) posts
    QString afterSecond{};          // the balance after it
    QString debtAfter = QStringLiteral("0");
    QString log{};                  // the deposit's log row after the posting: 租金|原押金|餘押金|備註
};
}  // namespace
Q_DECLARE_METATYPE(Case)

class TestSharedBalances : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    static Balance balanceOf(const Case &c)
    {
        if (c.cls == QStringLiteral("點數"))
            return {QStringLiteral("點數會員"), QStringLiteral("點數")};
        if (c.cls == QStringLiteral("包月"))
            return {QStringLiteral("包月會員"), QStringLiteral("書數")};
        if (!c.rebateUsed.isEmpty())
            return {QStringLiteral("客戶資料"), QStringLiteral("回饋金")};
        return {QStringLiteral("客戶資料"), QStringLiteral("押金")};
    }
    static QString stored(const Case &c)
    {
        const Balance b = balanceOf(c);
        const QVariant v = value(QStringLiteral("SELECT %1 FROM %2 WHERE 卡號 = ?").arg(b.column, b.table), {kCard});
        return c.cls == QStringLiteral("包月") ? v.toString() : Money::fromColumn(v).text();
    }

private slots:
    void init()
    {
        resetRecords();
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        for (const char *code : {"B0", "B1", "B2"})
            book(QString::fromLatin1(code));
    }
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    void twoStations_data()
    {
        QTest::addColumn<Case>("c");
        // 30 held, 21 here, 21 there: the deposit no longer covers the cart.
        // Asked again, the rest goes to the debt: 9 paid from the deposit, 12 owed.
        QTest::newRow("deposit spent there, rest to the debt")
            << Case{.cls = QStringLiteral("零租"), .held = QStringLiteral("30"), .spentThere = QStringLiteral("21"),
                    .overrunAnswer = Msg::AnsNo, .afterFirst = QStringLiteral("9"), .secondPosts = true,
                    .afterSecond = QStringLiteral("0"), .debtAfter = QStringLiteral("12"),
                    .log = QStringLiteral("9|9|0|轉租欠金額")};
        // The same answered 取消: nothing more is posted until the operator acts.
        QTest::newRow("deposit spent there, question cancelled")
            << Case{.cls = QStringLiteral("零租"), .held = QStringLiteral("30"), .spentThere = QStringLiteral("21"),
                    .overrunAnswer = Msg::AnsCancel, .afterFirst = QStringLiteral("9"), .secondPosts = false,
                    .afterSecond = QStringLiteral("9")};
        // 50 held, 21 there: 29 still covers 21; the log row says what was stored.
        QTest::newRow("deposit spent there, still covers")
            << Case{.cls = QStringLiteral("零租"), .held = QStringLiteral("50"), .spentThere = QStringLiteral("21"),
                    .firstPosts = true, .afterFirst = QStringLiteral("8"), .log = QStringLiteral("21|29|8|")};
        // 20 points held, 15 here and 15 there: refused, then priced on the 5
        // left, and the next confirm takes the member on credit as shown.
        QTest::newRow("points spent there")
            << Case{.cls = QStringLiteral("點數"), .held = QStringLiteral("20"), .spentThere = QStringLiteral("15"),
                    .books = 1, .afterFirst = QStringLiteral("5"), .secondPosts = true,
                    .afterSecond = QStringLiteral("-5.5")};
        QTest::newRow("points spent there, still covers")
            << Case{.cls = QStringLiteral("點數"), .held = QStringLiteral("40"), .spentThere = QStringLiteral("15"),
                    .firstPosts = true, .afterFirst = QStringLiteral("4")};
        // 5 of rebate money used here and there: refused; the cart's rebate
        // line goes with the money, and the next confirm charges the rent.
        QTest::newRow("rebate spent there")
            << Case{.cls = QStringLiteral("零租"), .held = QStringLiteral("5"), .spentThere = QStringLiteral("5"),
                    .rebateUsed = QStringLiteral("5"), .afterFirst = QStringLiteral("0"), .secondPosts = true,
                    .afterSecond = QStringLiteral("0")};
        // 3 books left, 2 here and 2 there: refused, and the next confirm too
        // while the cart holds more than is left.
        QTest::newRow("monthly books spent there")
            << Case{.cls = QStringLiteral("包月"), .held = QStringLiteral("3"), .spentThere = QStringLiteral("2"),
                    .afterFirst = QStringLiteral("1"), .secondPosts = false, .afterSecond = QStringLiteral("1")};
    }
    void twoStations()
    {
        QFETCH(Case, c);
        const bool points = c.cls == QStringLiteral("點數"), monthly = c.cls == QStringLiteral("包月");
        const bool payer = c.cls == QStringLiteral("零租") && c.rebateUsed.isEmpty();
        const Money perBook = monthly ? Money() : money("10.5");
        rules(c.cls, perBook);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數, 回饋金) "
                            "VALUES (?, '王大', ?, ?, 0, 0, ?, 0, ?)"),
             {kCard, c.cls, (payer ? money(qPrintable(c.held)) : Money()).toColumn(), payer ? 1 : 0,
              (c.rebateUsed.isEmpty() ? Money() : money(qPrintable(c.held))).toColumn()});
        if (points)
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 免本) VALUES (?, ?, 100, 0)"),
                 {kCard, money(qPrintable(c.held)).toColumn()});
        if (monthly)
            exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES (?, ?, '2026-12-31')"),
                 {kCard, c.held.toLongLong()});

        // Signed in here as the session reads the member.
        CounterSession s;
        s.Member.cls = memberClassOf(c.cls);
        s.Member.card = kCard;
        s.Member.name = QStringLiteral("王大");
        s.Member.birthday = QStringLiteral("0850312");
        s.State.ScanMode = 1;
        const Money held = monthly ? Money() : money(qPrintable(c.held));
        if (payer) {
            s.Member.depositPayer = true;
            s.Member.depositHeld = held;
            s.Member.depositBalance = held;
        }
        if (points)
            s.Member.points = held;
        if (!c.rebateUsed.isEmpty())
            s.Member.rebate = held;
        if (monthly) {
            s.Member.monthBooks = c.held.toLongLong();
            s.Member.monthEnd = QStringLiteral("2026-12-31");
        }
        CounterChoices choices;
        choices.pledge = QStringLiteral("無");
        choices.pledgeChoice = QStringLiteral("無");
        for (int i = 0; i < c.books; ++i) {
            const CounterAnswer a = s.scan(QStringLiteral("B%1").arg(i), choices);
            QVERIFY2(a.result && !a.asks(), qPrintable(a.result.message));
        }
        if (!c.rebateUsed.isEmpty())
            exec(QStringLiteral("INSERT INTO ") + CounterCart::table()
                     + QStringLiteral(" (卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 租金, 動作, 日期) "
                                      "VALUES (?, '零租', ?, '使用回饋金支付', 0, 1, ?, '回饋', ?)"),
                 {kCard, Checkout::kRebateLine, (-money(qPrintable(c.rebateUsed))).toColumn(), Clock::nowText()});
        QVERIFY(s.refreshTotals());

        // Station 2 spends the same balance; its transaction is open when this station confirms.
        const Balance b = balanceOf(c);
        OtherStation there;
        CounterAnswer first;
        there.run(QStringLiteral("UPDATE %1 SET %2 = %2 - ? WHERE 卡號 = ?").arg(b.table, b.column),
                  {monthly ? QVariant(c.spentThere.toLongLong()) : money(qPrintable(c.spentThere)).toColumn(), kCard},
                  [&] { first = s.checkout(choices, false); });
        QVERIFY2(there.error.isEmpty(), qPrintable(there.error));
        QCOMPARE(there.rows, qint64(1));

        const qint64 lines = value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong();
        QCOMPARE(bool(first.result), c.firstPosts);
        QCOMPARE(stored(c), c.afterFirst);
        if (c.firstPosts) {
            QCOMPARE(lines, qint64(c.books));
        } else {
            QCOMPARE(first.result.reason, int(Checkout::BalanceChanged));
            QVERIFY2(first.result.message.contains(QStringLiteral("已在其他櫃台變更")), qPrintable(first.result.message));
            QCOMPARE(lines, qint64(0));
            QVERIFY(first.balancesRead);
            // Asked again where the deposit no longer covers the cart.
            QCOMPARE(first.ask == CounterAnswer::Ask::DepositOverrun, c.overrunAnswer != 0);
            if (first.asks()) {
                const CounterAnswer answered = s.answerDepositOverrun({}, c.overrunAnswer, choices);
                QVERIFY(!answered.result);
                QVERIFY(!answered.asks());
            }
            // The cart is priced on what is stored now.
            if (points)
                QCOMPARE(s.Totals.pointsAfter.text(), c.afterSecond);
            CounterAnswer second = s.checkout(choices, false);
            if (second.asks() && second.ask == CounterAnswer::Ask::DepositOverrun)
                second = s.answerDepositOverrun({}, Msg::AnsCancel, choices);
            QCOMPARE(bool(second.result), c.secondPosts);
            QCOMPARE(stored(c), c.afterSecond);
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租'")).toLongLong(),
                     c.secondPosts ? qint64(c.books) : qint64(0));
        }
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {kCard})).text(),
                 c.debtAfter);
        if (!c.log.isEmpty()) {
            Recordset log = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 租金, 原押金, 餘押金, 備註 FROM 零租扣押金記錄"));
            QVERIFY(log.ok() && !log.isEOF());
            QCOMPARE(QStringList({log.money(QStringLiteral("租金")).text(), log.money(QStringLiteral("原押金")).text(),
                                  log.money(QStringLiteral("餘押金")).text(), log.text(QStringLiteral("備註"))})
                         .join(QLatin1Char('|')),
                     c.log);
        }
        // No balance of the member below zero but points lent as shown.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 押金 < 0 OR 回饋金 < 0 OR 租欠金額 < 0")).toLongLong(),
                 qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 包月會員 WHERE 書數 < 0")).toLongLong(), qint64(0));
    }

    // The program's own posting at station 2: 20 of a payer's 30 given back
    // at the deposit window while this station confirms a cart of 21 paid
    // from the deposit. The refund lands first; the cart is refused and,
    // answered 否 to the question asked again, takes the 10 left and owes 11.
    void aDepositGivenBackThereMeanwhile()
    {
        rules(QStringLiteral("零租"), money("10.5"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數, 回饋金, 抵押) "
                            "VALUES (?, '王大', '零租', ?, 0, 0, 1, 0, 0, '押金')"),
             {kCard, money("30").toColumn()});
        CounterSession s;
        s.Member.cls = MemberClass::ZeroRent;
        s.Member.card = kCard;
        s.Member.depositPayer = true;
        s.Member.depositHeld = s.Member.depositBalance = money("30");
        s.State.ScanMode = 1;
        CounterChoices choices;
        choices.pledge = choices.pledgeChoice = QStringLiteral("押金");
        for (const char *code : {"B0", "B1"})
            QVERIFY(s.scan(QString::fromLatin1(code), choices).result);
        OtherStation there;
        CounterAnswer here;
        const PostingResult refunded = there.post(
            [] {
                return AccountPostings::returnDeposit({kCard, QStringLiteral("零租"), QStringLiteral("押金"),
                                                       QStringLiteral("20"), money("30"), false, QStringLiteral("店員乙")})
                    .result;
            },
            [&] { here = s.checkout(choices, false); });
        QVERIFY2(refunded.done(), qPrintable(refunded.message));
        QCOMPARE(here.result.reason, int(Checkout::BalanceChanged));
        QCOMPARE(here.ask, CounterAnswer::Ask::DepositOverrun);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")), qint64(0));
        QVERIFY(!s.answerDepositOverrun({}, Msg::AnsNo, choices).result);
        QVERIFY(s.checkout(choices, false).result.done());
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 押金 FROM 客戶資料"))).text(), QStringLiteral("0"));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料"))).text(), QStringLiteral("11"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退押金記錄")), qint64(1));
    }

    // Station 2 deletes the member row (its transaction open) while this
    // station confirms a cart of two books: a deposit payer paying from 30,
    // a points member holding 20, a cash member, a monthly member with 3
    // books. The checkout waits, finds the member gone and writes nothing:
    // no line, no stock moved, no deposit or points log, no serial; the
    // day's takings stay 0.
    void aMemberDeletedThereMeanwhile_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("payer");
        QTest::newRow("deposit payer") << QStringLiteral("零租") << true;
        QTest::newRow("cash") << QStringLiteral("零租") << false;
        QTest::newRow("points") << QStringLiteral("點數") << false;
        QTest::newRow("monthly") << QStringLiteral("包月") << false;
    }
    void aMemberDeletedThereMeanwhile()
    {
        QFETCH(QString, cls);
        QFETCH(bool, payer);
        const bool points = cls == QStringLiteral("點數"), monthly = cls == QStringLiteral("包月");
        rules(cls, monthly ? Money() : money("10.5"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數, 回饋金) "
                            "VALUES (?, '王大', ?, ?, 0, 0, ?, 0, 0)"),
             {kCard, cls, (payer ? money("30") : Money()).toColumn(), payer ? 1 : 0});
        if (points)
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 免本) VALUES (?, ?, 100, 0)"), {kCard, money("20").toColumn()});
        if (monthly)
            exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES (?, 3, '2026-12-31')"), {kCard});
        CounterSession s;
        s.Member.cls = memberClassOf(cls);
        s.Member.card = kCard;
        s.Member.name = QStringLiteral("王大");
        s.State.ScanMode = 1;
        if (payer) {
            s.Member.depositPayer = true;
            s.Member.depositHeld = s.Member.depositBalance = money("30");
        }
        if (points)
            s.Member.points = money("20");
        if (monthly) {
            s.Member.monthBooks = 3;
            s.Member.monthEnd = QStringLiteral("2026-12-31");
        }
        CounterChoices choices;
        choices.pledge = choices.pledgeChoice = QStringLiteral("無");
        for (const char *code : {"B0", "B1"}) {
            const CounterAnswer a = s.scan(QString::fromLatin1(code), choices);
            QVERIFY2(a.result && !a.asks(), qPrintable(a.result.message));
        }
        const qint64 serial = value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong();
        OtherStation there;
        CounterAnswer here;
        there.run(QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = ?"), {kCard}, [&] { here = s.checkout(choices, true); });
        QVERIFY2(there.error.isEmpty(), qPrintable(there.error));
        QCOMPARE(there.rows, qint64(1));
        QVERIFY(here.result.refused());
        QCOMPARE(here.result.reason, int(Checkout::MemberGone));
        QVERIFY2(here.result.message.contains(QStringLiteral("會員已被刪除")), qPrintable(here.result.message));
        for (const char *table : {"外租內閱", "零租扣押金記錄", "押金記錄", "租欠異動記錄", "租書折扣"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(table))), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT SUM(庫存) FROM 店內書籍")), qint64(15));
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(), serial);
        if (points)
            QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員"))).text(), QStringLiteral("20"));
        if (monthly)
            QCOMPARE(count(QStringLiteral("SELECT 書數 FROM 包月會員")), qint64(3));
        const MoneyReport::Report day = MoneyReport::build(MoneyReport::Unit::Day, kNow.date(), kNow.date());
        QVERIFY2(day.result.done(), qPrintable(day.result.message));
        QCOMPARE(day.total.text(), QStringLiteral("0"));
    }

    // A member signed in at station 02's counter: the member file at station
    // 01 refuses its delete naming station 02, until station 02 signs the
    // member out (or another in).
    void aMemberSignedInThereIsNotDeleted()
    {
        rules(QStringLiteral("零租"), money("10.5"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數, 回饋金) "
                            "VALUES (?, '王大', '零租', 0, 0, 0, 0, 0, 0), ('V2', '李四', '零租', 0, 0, 0, 0, 0, 0)"),
             {kCard});
        const auto signIn = [](CounterSession &s, const QString &card) {
            const CounterSession::LookUp found = s.lookUp(MemberSignIn::kindOfOption(0), card);
            QCOMPARE(int(found.kind), int(CounterSession::LookUp::Found));
            QVERIFY2(s.signIn(found.found).result.done(), qPrintable(card));
        };
        const QString refusal = QStringLiteral("卡號:V1 , 正登入於機台 02 的租還櫃台;請先在該機台清除會員後再刪除;無法刪除!");
        CounterSession station2;
        ServerSettings.StationSuffix = QStringLiteral("A");
        signIn(station2, kCard);
        ServerSettings.StationSuffix = QString();
        QCOMPARE(MemberRecords::deleteRefusal(kCard, {}), refusal);
        QCOMPARE(MemberRecords::deleteMember(kCard).message, refusal);
        // Another member signed in there: the first may go.
        ServerSettings.StationSuffix = QStringLiteral("A");
        signIn(station2, QStringLiteral("V2"));
        ServerSettings.StationSuffix = QString();
        QCOMPARE(MemberRecords::deleteRefusal(kCard, {}), QString());
        QVERIFY(MemberRecords::deleteRefusal(QStringLiteral("V2"), {}).contains(QStringLiteral("機台 02")));
        ServerSettings.StationSuffix = QStringLiteral("A");
        station2.signOut();
        ServerSettings.StationSuffix = QString();
        QCOMPARE(MemberRecords::deleteRefusal(QStringLiteral("V2"), {}), QString());
        QVERIFY(MemberRecords::deleteMember(kCard).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {kCard}), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestSharedBalances)
#include "tstdb_sharedbalances.moc"
