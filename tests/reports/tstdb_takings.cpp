// The shop's one takings sum: each posting kind and payment mode alone on a
// day adds the same to 營收金額 (and so 電腦營收) as to report 41's 單日營收
// and report 53's 單月營收; the summary marks name exactly its terms; and a
// day of deposits paying rents, a renewal on the debt repaid later, goods for
// points, a condition charge moved to the debt, a temporary return at a rate
// and a booth bill comes to the cash the till took, the booth bill on its own
// line beside it.
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "reports/MoneyReport.h"
#include "reports/ShiftReport.h"
#include "reports/ShiftSummary.h"
#include "reports/Takings.h"

#include <QtTest>

using ShopRows::exec;

namespace {
const QDate kDay(2024, 2, 29);
const QString kDayText = QStringLiteral("2024-02-29");

ShiftReport::Filter dayFilter(bool byStaff = false)
{
    ShiftReport::Filter f;
    f.byStaff = byStaff;
    f.staff = QStringLiteral("小美");
    f.range = ShiftReport::Range::Day;
    f.day = f.month = f.from = f.to = kDay;
    return f;
}

Money amount(const QString &text) { return *Money::parse(text); }
}  // namespace

class TestTakings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // 營收金額, report 41's day and report 53's month: all three.
    void compareAll(const Money &expected, const ShiftReport::Result &shift)
    {
        QCOMPARE(shift.boxes[12].text(), expected.text());
        const MoneyReport::Report byDay = MoneyReport::build(MoneyReport::Unit::Day, kDay, kDay);
        QVERIFY2(byDay.result.done(), qPrintable(byDay.result.message));
        QCOMPARE(byDay.total.text(), expected.text());
        QCOMPARE(byDay.grid().at(1).at(17), expected.text());
        const MoneyReport::Report byMonth = MoneyReport::build(MoneyReport::Unit::Month, kDay, kDay);
        QCOMPARE(byMonth.total.text(), expected.text());
    }

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kDay, QTime(21, 30)));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 押金) VALUES ('Z1', '零租', 0), ('P1', '點數', 0)"));
    }
    void cleanup()
    {
        Clock::reset();
        shop.reset();
    }

    // The terms and their signs: what is taken off.
    void signs()
    {
        using namespace Takings;
        QList<Term> off;
        for (int t = 0; t < TermCount; ++t)
            if (subtracted(Term(t)))
                off << Term(t);
        QCOMPARE(off, (QList<Term>{DepositsReturned, DepositRents, RentDiscount, Expenses, SpendDiscount}));
        Amounts a{};
        a[ZeroRent] = Money::whole(100);
        a[DepositsTaken] = Money::whole(100);
        a[DepositRents] = Money::whole(21);
        a[DepositsReturned] = Money::whole(79);
        QCOMPARE(total(a), Money::whole(100));
    }

    // One posting kind and payment mode at a time, on the day, by 小美.
    void eachKind_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("adds");
        const auto row = [](const char *sql) { return QString::fromUtf8(sql); };
        QTest::newRow("points bought") << QStringList{row("INSERT INTO 購點記錄 (員工, 日期, 卡號, 購買金額) VALUES ('小美', '2024-02-29', 'P1', 500)")} << "500";
        QTest::newRow("monthly bought") << QStringList{row("INSERT INTO 購包記錄 (員工, 日期, 卡號, 購買金額) VALUES ('小美', '2024-02-29', 'M1', 300)")} << "300";
        QTest::newRow("discount card bought") << QStringList{row("INSERT INTO 折數記錄 (員工, 日期, 卡號, 元) VALUES ('小美', '2024-02-29', 'Z1', 100)")} << "100";
        QTest::newRow("zero-rent rental") << QStringList{row("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已租', 'Z1', '零租', 1250)")} << "12.5";
        QTest::newRow("zero-rent rental returned") << QStringList{row("INSERT INTO 外租內閱歷史 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已還', 'Z1', '零租', 1250)")} << "12.5";
        QTest::newRow("points rental") << QStringList{row("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已租', 'P1', '點數', 800)")} << "0";
        QTest::newRow("in-shop reading") << QStringList{row("INSERT INTO 外租內閱歷史 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已還', 'NOVIPCARD', '內閱', 300)")} << "3";
        QTest::newRow("checkout discount at 90 %")
            << QStringList{row("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已租', 'Z1', '零租', 1000)"),
                           row("INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES ('小美', '2024-02-29', 'Z1', '零租', 1000, 90, 900, '0')")}
            << "9";
        // Rent 10 taken back at 50 %: 5 given back, 5 kept.
        QTest::newRow("temporary return at a rate")
            << QStringList{row("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已退', 'Z1', '零租', 1000)"),
                           row("INSERT INTO 臨時退書記錄 (員工, 日期, 卡號, 會員類別, 租書日期, 租金) VALUES ('小美', '2024-02-29 16:00:00', 'Z1', '零租', '2024-02-29', 1000)"),
                           row("INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES ('小美', '2024-02-29', 'Z1', '零租', 1000, 50, 500, '1')")}
            << "5";
        QTest::newRow("renewal paid") << QStringList{row("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 租金, 轉欠) VALUES ('小美', '2024-02-29', 'Z1', '零租', 1050, 0)")} << "10.5";
        QTest::newRow("renewal from before the mark") << QStringList{row("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 租金, 轉欠) VALUES ('小美', '2024-02-29', 'Z1', '零租', 1050, NULL)")} << "10.5";
        QTest::newRow("renewal to the debt") << QStringList{row("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 租金, 轉欠) VALUES ('小美', '2024-02-29', 'Z1', '零租', 1050, 1)")} << "0";
        QTest::newRow("points renewal") << QStringList{row("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 扣點, 租金) VALUES ('小美', '2024-02-29', 'P1', '點數', 500, 0)")} << "0";
        QTest::newRow("debt repaid") << QStringList{row("INSERT INTO 租欠還金 (員工, 日期, 卡號, 清還) VALUES ('小美', '2024-02-29', 'Z1', 1050)")} << "10.5";
        QTest::newRow("deposit taken") << QStringList{row("INSERT INTO 押金記錄 (員工, 日期, 卡號, 押金) VALUES ('小美', '2024-02-29', 'Z1', 10000)")} << "100";
        QTest::newRow("deposit given back") << QStringList{row("INSERT INTO 退押金記錄 (員工, 日期, 卡號, 退押金) VALUES ('小美', '2024-02-29', 'Z1', 7900)")} << "-79";
        // The rent itself is a rental line; the deposit paid it, not the till.
        QTest::newRow("rent paid from a deposit")
            << QStringList{row("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已租', 'Z1', '零租', 2100)"),
                           row("INSERT INTO 零租扣押金記錄 (員工, 日期, 卡號, 類別, 租金, 原押金, 餘押金) VALUES ('小美', '2024-02-29', 'Z1', '零租', 2100, 10000, 7900)")}
            << "0";
        QTest::newRow("goods for money") << QStringList{row("INSERT INTO 商品銷售 (員工, 日期, 金額, 現點) VALUES ('小美', '2024-02-29', 60, 0)")} << "60";
        QTest::newRow("goods for points") << QStringList{row("INSERT INTO 商品銷售 (員工, 日期, 金額, 現點) VALUES ('小美', '2024-02-29', 295, 1)")} << "0";
        QTest::newRow("timed reading in money") << QStringList{row("INSERT INTO 計時記錄 (員工, 日期, 元, 付款方式) VALUES ('小美', '2024-02-29', 30, 0)")} << "30";
        QTest::newRow("timed reading in points") << QStringList{row("INSERT INTO 計時記錄 (員工, 日期, 元, 付款方式) VALUES ('小美', '2024-02-29', 30, 1)")} << "0";
        QTest::newRow("condition paid in cash") << QStringList{row("INSERT INTO 書況記錄 (員工, 日期, 卡號, 收入, 金額) VALUES ('小美', '2024-02-29', 'Z1', 0, 3050)")} << "30.5";
        QTest::newRow("condition moved to the debt") << QStringList{row("INSERT INTO 書況記錄 (員工, 日期, 卡號, 收入, 金額) VALUES ('小美', '2024-02-29', 'Z1', 1, 3050)")} << "0";
        QTest::newRow("plan fee") << QStringList{row("INSERT INTO 會員入方案記錄 (員工, 日期, 卡號, 會費) VALUES ('小美', '2024-02-29 20:00:00', 'Z1', 1000)")} << "1000";
        QTest::newRow("pre-order deposit received") << QStringList{row("INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) VALUES ('小美', '2024-02-29 12:00:00', 'Z1', 1, 200, '收訂金')")} << "200";
        QTest::newRow("pre-order deposit given back") << QStringList{row("INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) VALUES ('小美', '2024-02-29 12:00:00', 'Z1', 1, -50, '退訂金')")} << "-50";
        // The order's own row is no money: its deposits are, each on its day.
        QTest::newRow("pre-order row open") << QStringList{row("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 取書) VALUES ('小美', '2024-02-29 12:00:00', 'Z1', 200, 'N')")} << "0";
        QTest::newRow("pre-order row picked up") << QStringList{row("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 取書) VALUES ('小美', '2024-02-29 12:00:00', 'Z1', 200, 'Y')")} << "0";
        QTest::newRow("rent partly moved to the debt") << QStringList{row("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金, 轉欠) VALUES ('小美', '2024-02-29', '已租', 'Z1', '零租', 1050, 50)")} << "10";
        QTest::newRow("expense") << QStringList{row("INSERT INTO 店內支出記錄 (員工, 日期, 金額) VALUES ('小美', '2024-02-29 22:00:00', 5000)")} << "-50";
        QTest::newRow("spend discount of a 零租 member") << QStringList{row("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 折扣金) VALUES ('小美', '2024-02-29 20:00:00', 'Z1', 100)")} << "-1";
        QTest::newRow("stock in") << QStringList{row("INSERT INTO 進書 (員工, 日期, 書名, 合計) VALUES ('小美', '2024-02-29', '海賊', 800)")} << "0";
        QTest::newRow("booth bill") << QStringList{row("INSERT INTO 包廂消費記錄 (序號, 員工, 日期, 編號, 金額) VALUES (0, '小美', '2024-02-29', 1, 4080)")} << "0";
    }
    void eachKind()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, adds);
        for (const QString &sql : rows)
            exec(sql);
        const ShiftReport::Result shift = ShiftReport::run(dayFilter(), QStringLiteral("小美"));
        QVERIFY2(shift.errors.isEmpty(), qPrintable(shift.errors.join(QLatin1Char('\n'))));
        compareAll(amount(adds), shift);
        // The same staff alone: the same.
        QCOMPARE(ShiftReport::run(dayFilter(true), QStringLiteral("小美")).boxes[12].text(), amount(adds).text());
    }

    // The summary's marks are the sum's terms: 扣押金 now taken off.
    void summaryMarks()
    {
        const auto &a = ShiftSummary::tables()[0];
        const ShiftSummary::Column &fromDeposit = a.at(18);
        QCOMPARE(fromDeposit.heading, QStringLiteral("扣押金"));
        QCOMPARE(fromDeposit.mark, QStringLiteral("減收項"));
        QCOMPARE(fromDeposit.colour, ShiftSummary::Colour::Blue);
        for (const auto &table : ShiftSummary::tables())
            for (const ShiftSummary::Column &c : table) {
                if (c.box < 0 || c.box == 12)
                    continue;
                const std::optional<Takings::Term> term = ShiftReport::takingsTerm(c.box);
                QCOMPARE(c.mark.isEmpty(), !term.has_value());
                if (term)
                    QCOMPARE(c.mark == QStringLiteral("營收項"), !Takings::subtracted(*term));
            }
    }

    // A day at the counter, the cash counted by hand beside it.
    void aDayComesToTheCash()
    {
        const QStringList rows{
            // Deposit 100 taken; rents 21 paid from it (two lines); 79 given back.
            "INSERT INTO 押金記錄 (員工, 日期, 卡號, 押金) VALUES ('小美', '2024-02-29', 'Z1', 10000)",
            "INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已租', 'Z1', '零租', 1250)",
            "INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已租', 'Z1', '零租', 850)",
            "INSERT INTO 零租扣押金記錄 (員工, 日期, 卡號, 類別, 租金, 原押金, 餘押金) VALUES ('小美', '2024-02-29', 'Z1', '零租', 2100, 10000, 7900)",
            "INSERT INTO 退押金記錄 (員工, 日期, 卡號, 退押金) VALUES ('小美', '2024-02-29', 'Z1', 7900)",
            // A renewal of 10.50 on the debt, repaid the same day.
            "INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 租金, 轉欠) VALUES ('小美', '2024-02-29', 'Z1', '零租', 1050, 1)",
            "INSERT INTO 租欠還金 (員工, 日期, 卡號, 清還) VALUES ('小美', '2024-02-29', 'Z1', 1050)",
            // Goods: 60 in money, 295 in points.
            "INSERT INTO 商品銷售 (員工, 日期, 金額, 現點) VALUES ('小美', '2024-02-29', 60, 0)",
            "INSERT INTO 商品銷售 (員工, 日期, 卡號, 金額, 現點) VALUES ('小美', '2024-02-29', 'P1', 295, 1)",
            // A condition charge of 30.5 moved to the debt.
            "INSERT INTO 書況記錄 (員工, 日期, 卡號, 收入, 金額) VALUES ('小美', '2024-02-29', 'Z1', 1, 3050)",
            // Rent 10 taken in cash, taken back at 50 %: 5 given back.
            "INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 租金) VALUES ('小美', '2024-02-29', '已退', 'Z1', '零租', 1000)",
            "INSERT INTO 臨時退書記錄 (員工, 日期, 卡號, 會員類別, 租書日期, 租金) VALUES ('小美', '2024-02-29 16:00:00', 'Z1', '零租', '2024-02-29', 1000)",
            "INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES ('小美', '2024-02-29', 'Z1', '零租', 1000, 50, 500, '1')",
            // A booth bill with drinks, and one of another staff member.
            "INSERT INTO 包廂消費記錄 (序號, 員工, 日期, 編號, 金額) VALUES (0, '小美', '2024-02-29', 1, 4080)",
            "INSERT INTO 包廂消費記錄 (序號, 員工, 日期, 編號, 金額) VALUES (1, '阿強', '2024-02-29', 1, 150)",
        };
        for (const QString &sql : rows)
            exec(sql);
        // The till: +100 deposit, −79 back, +10.5 repaid, +60 goods, +10 −5
        // the returned book; the rents from the deposit and the debts none.
        const Money cash = amount(QStringLiteral("96.5"));

        const ShiftReport::Result shift = ShiftReport::run(dayFilter(true), QStringLiteral("小美"));
        QVERIFY2(shift.errors.isEmpty(), qPrintable(shift.errors.join(QLatin1Char('\n'))));
        compareAll(cash, shift);
        QCOMPARE(shift.boxes[22].text(), QStringLiteral("21"));
        QCOMPARE(shift.boxes[2].text(), QStringLiteral("21"));  // the renewal on the debt left out
        // 電腦營收 is 營收金額's text.
        QCOMPARE(ShiftSummary::textsOf(shift)[12], QStringLiteral("96.5"));
        // The booth line: the same staff and day, outside 營收金額.
        QCOMPARE(ShiftReport::boothText(shift), QStringLiteral("4080"));
        QCOMPARE(ShiftReport::boothText(ShiftReport::run(dayFilter(false), {})), QStringLiteral("4230"));
        const HtmlReport page = ShiftSummary::page(dayFilter(true), ShiftSummary::textsOf(shift), QStringLiteral("小美"),
                                                   QStringLiteral("02-29-2024 21:30:00"), ShiftReport::boothText(shift));
        QVERIFY(page.html().contains(QStringLiteral("包廂帳目(另計)：4080元 (不含於營收金額)")));

        // Report 41's columns: 零租 21, 店內押金 100 − 79 − 21, 租欠還金
        // 10.5, 商品 60, 書況收現 0, the discount column netted (−5).
        const QStringList day = MoneyReport::build(MoneyReport::Unit::Day, kDay, kDay).grid().at(1);
        QCOMPARE(day.at(2), QStringLiteral("-5"));
        QCOMPARE(day.at(6), QStringLiteral("21"));
        QCOMPARE(day.at(8), QStringLiteral("0"));
        QCOMPARE(day.at(9), QStringLiteral("10.5"));
        QCOMPARE(day.at(10), QStringLiteral("60"));
        QCOMPARE(day.at(13), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestTakings)
#include "tstdb_takings.moc"
