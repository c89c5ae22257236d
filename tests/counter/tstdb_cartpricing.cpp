// The rules that price the whole cart: the spend-threshold discount spread
// over the lines, and the monthly discount days (which rule a scan picks, whom
// it serves, the positions it reprices, the birthday percentage taken once).
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CartPricing.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace ShopRows;

namespace {
// Several expected values hang on this day: the birthday 921122 ends in its month and day, dayRule
// sets the flag of the 22nd, and a rebate that starts after 7 days is dated 2026-11-29.
const QDate kToday(2026, 11, 22);


// Adds one line for card V1, by default an old 漫畫 book taken out, with no discount mark. Lines are
// numbered by rid, so the order of the calls is the scan order that position windows and free
// books go by.
void line(const QString &code, qint64 rent, const char *category = "漫畫", const char *action = "外租",
          int newMark = 0, const char *mark = "")
{
    exec(QStringLiteral("INSERT INTO ") + CounterCart::table()
             + QStringLiteral(" (卡號, 國際書碼, 書籍類別, 動作, 新書, 租金, 優惠碼) VALUES ('V1', ?, ?, ?, ?, ?, ?)"),
         {code, QString::fromUtf8(category), QString::fromUtf8(action), newMark, Money::whole(rent).toColumn(),
          QString::fromUtf8(mark)});
}

// The amount goes in as a plain number while rents are stored in hundredths, so 30 here is met by
// rents that add up to 3000 in the cart's column. The other two values are the percentages still
// to be paid, by points members and by zero-rent members.
void threshold(qint64 amount, qint64 points, qint64 zeroRent)
{
    exec(QStringLiteral("INSERT INTO 租滿額折扣 (滿金額, 點數折扣, 零租折扣) VALUES (?, ?, ?)"), {amount, points, zeroRent});
}

// "rent/mark" of every line in scan order, and their shares.
QString cart(const QString &column = QStringLiteral("租金"))
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table()
                                       + QStringLiteral(" ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        QString cell = rs.money(column).text();
        // The mark is added only when the rent is read, so checks of 折扣金 or 回饋金 compare bare
        // amounts.
        if (column == QStringLiteral("租金") && !rs.text(QStringLiteral("優惠碼")).isEmpty())
            cell += QStringLiteral("/") + rs.text(QStringLiteral("優惠碼"));
        out << cell;
    }
    return out.join(QLatin1Char(' '));
}

// A discount-day rule with defaults that fit widely: the whole catalogue, target 0, positions 1 to
// 10, new and old books, valid today. Each test changes only the fields it is about. With
// byPercent at 0 the rule sets rent as the price; otherwise it takes pct of the line's own rent.
struct Rule {
    const char *category = "全部書類";
    qint64 target = 0, least = 0, from = 1, to = 10;
    qint64 rent = 0, pct = 0, byPercent = 0;
    qint64 newBooks = 1, oldBooks = 1, mark = 0;
    bool today = true;
};

// The rent is stored in hundredths, the percentage as it stands. The today flag goes into a22
// because kToday is the 22nd; a kToday on another day of the month needs that day's column here.
void dayRule(const Rule &r)
{
    QString cols = QStringLiteral("類別, 對象, 限本, 本起, 本止, 租金, 折數, 金折, 新書, 舊書, 執行, a22");
    exec(QStringLiteral("INSERT INTO 優惠日設定 (") + cols + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QString::fromUtf8(r.category), r.target, r.least, r.from, r.to, Money::whole(r.rent).toColumn(), r.pct,
          r.byPercent, r.newBooks, r.oldBooks, r.mark, r.today ? 1 : 0});
}

// Describes the member and the scanned book for applyDiscountDays. The out flag sets exactly one
// of the two options, take-out or read-in, so the case with neither is built by hand in
// memberTarget. The texts are copied, which lets callers pass pointers into temporaries.
CartPricing::DiscountDayTerms member(const char *cls = "點數", bool out = true, const char *birthday = "",
                                     const char *category = "漫畫")
{
    return {QString::fromUtf8(cls), out, !out, QString::fromUtf8(birthday), false, QString::fromUtf8(category),
            kToday};
}
}  // namespace

// Most tests follow one path: store rules, add lines with line(), call the pricing function after
// a scan as the counter would, then compare the whole cart as one string. Each test and each data
// row has a new shop, so no rule or line carries over.
class TestCartPricing : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void spendThresholdSpreadsOverLines()
    {
        line(QStringLiteral("B1"), 20);
        line(QStringLiteral("B2"), 15);
        line(QStringLiteral("B3"), 10);
        threshold(30, 100, 90);
        threshold(40, 100, 80);
        // The rents add up to 45, which reaches both thresholds. The higher one wins, so 80 % is
        // paid and 20 % of 45, or 9, comes off. By line that is 4, 3 and 2.
        const std::optional<CartPricing::SpendDiscount> d = CartPricing::applySpendDiscount(QStringLiteral("零租"));
        QVERIFY(d && d->reached);
        QCOMPARE(d->percent, 80);
        QCOMPARE(d->total, 9);
        QCOMPARE(d->logLine(), QStringLiteral("【租滿額折扣】折扣:80％ 計折扣金:9"));
        QCOMPARE(cart(QStringLiteral("折扣金")), QStringLiteral("4 3 2"));
    }

    void spendThresholds_data()
    {
        QTest::addColumn<QList<qint64>>("rents");
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("shares");
        // 滿金額 30: 點數 100 (nothing), 零租 90; 50: 點數 70, 零租 100.
        QTest::newRow("exactly on a threshold") << QList<qint64>{20, 10} << "零租" << qint64(3) << "2 1";
        // The rents make 55 and reach the 50 row, but its 100 % for zero-rent members means no
        // discount, so the 30 row is used with 90 %. The total of 5.5 is cut to 5, while the
        // shares keep their fractions: 3 and 2.5.
        QTest::newRow("100 passes over to a lower row") << QList<qint64>{30, 25} << "零租" << qint64(5) << "3 2.5";
        QTest::newRow("points column") << QList<qint64>{30, 25} << "點數" << qint64(16) << "9 7.5";
        QTest::newRow("below every threshold") << QList<qint64>{20, 5} << "零租" << qint64(0) << "0 0";
        QTest::newRow("only 100 for the class") << QList<qint64>{20, 15} << "點數" << qint64(0) << "0 0";
        // The line without rent counts nothing towards the sum, and its share is 10 % of zero. The
        // other line reaches 50 alone, passes over the 100 % row and gets 5 off.
        QTest::newRow("a free line gets nothing") << QList<qint64>{0, 50} << "零租" << qint64(5) << "0 5";
        // The sum 67 gives 6.7, cut to 6, although the shares 3.3, 3.3 and 0.1 still add up to
        // 6.7. The total and the sum of the shares may therefore differ.
        QTest::newRow("total truncated") << QList<qint64>{33, 33, 1} << "零租" << qint64(6) << "3.3 3.3 0.1";
    }
    void spendThresholds()
    {
        QFETCH(QList<qint64>, rents);
        QFETCH(QString, memberClass);
        threshold(30, 100, 90);
        threshold(50, 70, 100);
        for (int i = 0; i < rents.size(); ++i)
            line(QStringLiteral("B%1").arg(i), rents.at(i));
        // Every line begins with an old share of 7. The rows that expect 0 thus show that shares
        // are cleared when no threshold gives a discount, not merely left unset.
        exec(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET 折扣金 = 700"));
        const std::optional<CartPricing::SpendDiscount> d = CartPricing::applySpendDiscount(memberClass);
        QVERIFY(d);
        QTEST(d->total, "total");
        QTEST(cart(QStringLiteral("折扣金")), "shares");
    }

    void monthlyAndReadersKeepTheirShares()
    {
        threshold(1, 50, 50);
        line(QStringLiteral("B1"), 20);
        exec(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET 折扣金 = 700"));
        // These two classes return no result at all, which differs from a result with a total of
        // 0: the shares in the cart are not even cleared and the old 7 stays. The threshold of 1
        // would otherwise have been reached.
        QVERIFY(!CartPricing::applySpendDiscount(QStringLiteral("包月")));
        QVERIFY(!CartPricing::applySpendDiscount(QStringLiteral("內閱")));
        QCOMPARE(cart(QStringLiteral("折扣金")), QStringLiteral("7"));
    }

    void memberTarget_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("out");
        QTest::addColumn<bool>("in");
        QTest::addColumn<int>("code");
        QTest::newRow("points out") << "點數" << true << false << 1;
        QTest::newRow("zero-rent out") << "零租" << true << false << 2;
        // A walk-in reader gets code 3 with neither option chosen. The points and zero-rent
        // classes need one of the options, and a monthly member gets 0 even with take-out chosen.
        QTest::newRow("reader") << "內閱" << false << false << 3;
        QTest::newRow("points in") << "點數" << false << true << 4;
        QTest::newRow("zero-rent in") << "零租" << false << true << 5;
        QTest::newRow("no option") << "點數" << false << false << 0;
        QTest::newRow("monthly") << "包月" << true << false << 0;
    }
    void memberTarget()
    {
        QFETCH(QString, cls);
        QFETCH(bool, out);
        QFETCH(bool, in);
        CartPricing::DiscountDayTerms t;
        t.memberClass = cls;
        t.takeOutChosen = out;
        t.readInChosen = in;
        QTEST(CartPricing::memberTarget(t), "code");
    }

    // A catalogue rule with 限本 3 over five books scanned one by one.
    void leastCountThenOnlyNewLines()
    {
        Rule r;
        r.least = 3;
        r.from = 1;
        r.to = 5;
        r.rent = 5;
        dayRule(r);
        // Number of lines changed by each scan. The first two are short of the least count; the
        // third brings it to 3 and reprices all three lines at once. The fourth and fifth change
        // only themselves, as lines already repriced are not counted again, and the sixth lies
        // past the window's end.
        const QList<qint64> changed{0, 0, 3, 1, 1, 0};
        for (int i = 0; i < changed.size(); ++i) {
            line(QStringLiteral("B%1").arg(i), 20);
            QCOMPARE(CartPricing::applyDiscountDays(member()), changed.at(i));
        }
        QCOMPARE(cart(), QStringLiteral("5/B 5/B 5/B 5/B 5/B 20"));
    }

    void windowPositions()
    {
        // The window counts positions in the cart from 1, with both ends included, so only the
        // second and third of the four lines get the rent of 7.
        Rule r;
        r.from = 2;
        r.to = 3;
        r.rent = 7;
        dayRule(r);
        for (int i = 0; i < 4; ++i) {
            line(QStringLiteral("B%1").arg(i), 20);
            CartPricing::applyDiscountDays(member());
        }
        QCOMPARE(cart(), QStringLiteral("20 7/B 7/B 20"));
    }

    void birthdayPercentageAppliedOnce()
    {
        Rule r;
        r.category = "生日";
        r.pct = 80;
        r.byPercent = 1;
        r.mark = 1;
        dayRule(r);
        line(QStringLiteral("B1"), 20);
        QCOMPARE(CartPricing::applyDiscountDays(member("點數", true, "921122")), 1);
        line(QStringLiteral("B2"), 25);
        // The second call sees both lines again. The first already carries the mark A and stays at
        // 16, where taking 80 % once more would lower it to about 13; the new line goes from 25 to
        // 20.
        CartPricing::applyDiscountDays(member("點數", true, "921122"));
        QCOMPARE(cart(), QStringLiteral("16/A 20/A"));
    }

    // Rules are looked up in steps, birthday, then catalogue, then category, and a rule found in
    // one step closes the later ones even if it then fails to fit. That is why several rows expect
    // the full 20 although another stored rule would have served the member.
    void ruleChoice_data()
    {
        QTest::addColumn<QString>("rules");     // category:target:rent[:off] ; the first row stored first
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QString>("expected");  // the one line's rent/mark
        QTest::newRow("birthday shuts out the catalogue")
            << "生日:0:3,全部書類:0:5" << "點數" << true << "921122" << "3/A";
        QTest::newRow("four birthday digits never match")
            << "生日:0:3,全部書類:0:5" << "點數" << true << "1122" << "5/B";
        // The birthday rule is for target 2, zero-rent members taking out, and the member here has
        // points. It gives nothing, yet the catalogue rule is not tried in its place.
        QTest::newRow("birthday rule that does not fit still shuts out")
            << "生日:2:3,全部書類:0:5" << "點數" << true << "921122" << "20";
        QTest::newRow("catalogue shuts out category even off today")
            << "全部書類:0:5:off,漫畫:0:4" << "點數" << true << "" << "20";
        // The member's target is 1, so the row stored for 1 is taken although the row for target 0
        // was stored first and would serve him too.
        QTest::newRow("own target rows only") << "全部書類:0:5,全部書類:1:6" << "點數" << true << "" << "6/B";
        // No row has the member's own target 1, so the first row whose window fits is taken,
        // whatever its target. That is the row for target 2, which does not serve him, and the row
        // for target 0 behind it is not reached.
        QTest::newRow("first fitting window of any target, another's")
            << "全部書類:2:5,全部書類:0:6" << "點數" << true << "" << "20";
        QTest::newRow("category ignores target in the lookup, then fails the fit")
            << "漫畫:4:5" << "點數" << true << "" << "20";
        QTest::newRow("category rule") << "漫畫:0:5" << "零租" << true << "" << "5/B";
        QTest::newRow("target 0 does not serve the reader") << "全部書類:0:5" << "內閱" << false << "" << "20";
        QTest::newRow("monthly gets nothing") << "全部書類:0:5" << "包月" << true << "" << "20";
        // The member chose reading in the shop and so matches target 4, but the line in the cart
        // was added as 外租. The line's own action must fit the target as well.
        QTest::newRow("in-shop member, take-out line") << "全部書類:4:5" << "點數" << false << "" << "20";
    }
    void ruleChoice()
    {
        QFETCH(QString, rules);
        QFETCH(QString, cls);
        QFETCH(bool, out);
        QFETCH(QString, birthday);
        for (const QString &rule : rules.split(QLatin1Char(','))) {
            const QStringList p = rule.split(QLatin1Char(':'));
            // The rule keeps only a pointer to its category, so these bytes need a name that lives
            // until dayRule has stored the row.
            const QByteArray category = p.at(0).toUtf8();
            Rule r;
            r.category = category.constData();
            r.target = p.at(1).toLongLong();
            r.rent = p.at(2).toLongLong();
            // A fourth part, "off", makes a rule that is stored but not valid today.
            r.today = p.size() < 4;
            r.mark = p.at(0) == QStringLiteral("生日") ? 1 : 0;
            dayRule(r);
        }
        line(QStringLiteral("B1"), 20);
        CartPricing::applyDiscountDays(member(cls.toUtf8().constData(), out, birthday.toUtf8().constData()));
        QTEST(cart(), "expected");
    }

    // The line at 0 lies inside the rule's window and would otherwise go up to 5. It keeps both
    // its rent and its mark C, while the paid line next to it is repriced.
    void freeLinesAreNeverRepriced()
    {
        Rule r;
        r.rent = 5;
        dayRule(r);
        line(QStringLiteral("B1"), 0, "漫畫", "外租", 0, "C");
        line(QStringLiteral("B2"), 20);
        CartPricing::applyDiscountDays(member());
        QCOMPARE(cart(), QStringLiteral("0/C 5/B"));
    }

    // A rule kept from before without its price (租金, or 折數 by percent)
    // refuses the scan it would reprice, naming the rule; the cart stays.
    void ruleWithoutItsPrice_data()
    {
        QTest::addColumn<qint64>("byPercent");
        QTest::addColumn<QString>("nulled");
        QTest::addColumn<qint64>("from");   // the window: the scan is the second line
        QTest::addColumn<QString>("refusal");
        const QString amount = QStringLiteral("在〔優惠日設定〕中,〔類別 =全部書類,對象 =0〕的〔租金〕未設定(空白),無法計算租金.");
        const QString percent = QStringLiteral("在〔優惠日設定〕中,〔類別 =全部書類,對象 =0〕的〔折數〕未設定(空白),無法計算租金.");
        QTest::newRow("rent null") << qint64(0) << "租金" << qint64(1) << amount;
        QTest::newRow("percent null") << qint64(1) << "折數" << qint64(1) << percent;
        // The scan would be the second line and the window starts at the third, so the rule's
        // missing price is not needed and nothing is refused.
        QTest::newRow("window past the scan") << qint64(0) << "租金" << qint64(3) << QString();
        // A rule by percent does not use its fixed rent, so an empty 租金 is no obstacle and both
        // lines come to 80 % of 20, which is 16.
        QTest::newRow("rent null, by percent") << qint64(1) << "租金" << qint64(1) << QString();
    }
    void ruleWithoutItsPrice()
    {
        QFETCH(qint64, byPercent);
        QFETCH(QString, nulled);
        QFETCH(qint64, from);
        Rule r;
        r.rent = 5;
        r.pct = 80;
        r.byPercent = byPercent;
        r.from = from;
        dayRule(r);
        exec(QStringLiteral("UPDATE 優惠日設定 SET %1 = NULL").arg(nulled));
        line(QStringLiteral("B1"), 20);
        // Asked while the cart holds only the first line, because the refusal has to come before
        // the scanned book is added; the function itself counts the coming line as the second. The
        // second line goes in afterwards to show what pricing does with the same rule.
        QTEST(CartPricing::discountDayRefusal(member(), {QStringLiteral("外租"), 0}), "refusal");
        line(QStringLiteral("B2"), 20);
        CartPricing::applyDiscountDays(member());
        QCOMPARE(cart(), byPercent != 0 && nulled == QStringLiteral("租金") ? QStringLiteral("16/B 16/B")
                                                                                : QStringLiteral("20 20"));
    }

    void planPrice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("takeOut");
        QTest::addColumn<qint64>("ruleRent");
        QTest::addColumn<QString>("expected");  // rent|remark|free books after, or "-" for no change
        QTest::newRow("single discount") << "單本折扣" << true << qint64(20) << "16|單本折扣 原:20 折:80 計:16|";
        QTest::newRow("single discount, small rent") << "單本折扣" << true << qint64(5) << "4|單本折扣 原:5 折:80 計:4|";
        QTest::newRow("free book") << "免費書數" << true << qint64(20) << "0|免費書數 原:20 免費本數:2 餘:1|1";
        QTest::newRow("fixed take-out") << "內閱外租一律N金點" << true << qint64(20) << "5|內閱外租一律N金點 原:20 外一律:5|";
        QTest::newRow("fixed in-shop") << "內閱外租一律N金點" << false << qint64(20) << "3|內閱外租一律N金點 原:20 內一律:3|";
        QTest::newRow("percent take-out")
            << "內閱外租一律N折扣" << true << qint64(15) << "14|內閱外租一律N折扣 原:15 折:90 外計:14|";
        // Halves go to the even number here too: 15 at 50 % is 7.5 and becomes 8, as 13.5 in the
        // row above becomes 14.
        QTest::newRow("percent in-shop")
            << "內閱外租一律N折扣" << false << qint64(15) << "8|內閱外租一律N折扣 原:15 折:50 內計:8|";
        // A plan of this kind sets no price, so there is no result, and the test writes that as
        // "-". A result with a rent of 0 means a free book and must not be mixed up with it.
        QTest::newRow("pure fee") << "純收會費" << true << qint64(20) << "-";
    }
    void planPrice()
    {
        QFETCH(QString, kind);
        QFETCH(bool, takeOut);
        QFETCH(qint64, ruleRent);
        // One set of fields serves all rows, and the kind decides which are read: 80 % for a
        // single book, 2 free books, 90 % out and 50 % in the shop, then the fixed rents 5 out and
        // 3 in.
        const CartPricing::PlanFields plan{kind, QStringLiteral("80"), QStringLiteral("2"), QStringLiteral("90"),
                                           QStringLiteral("50"), QStringLiteral("5"), QStringLiteral("3")};
        const std::optional<CartPricing::PlanPrice> p = CartPricing::planPrice(plan, takeOut, Money::whole(ruleRent));
        QTEST(p ? p->rent.text() + QLatin1Char('|') + p->remark + QLatin1Char('|') + p->freeBooksAfter : QStringLiteral("-"),
              "expected");
    }

    void planLeavesTheRentWithoutFreeBooksOrFixedRent()
    {
        // With no free books left, or with the fixed rent empty, the plan gives no price and the
        // rule's rent stands. An empty fixed rent must not be read as 0, which would give the book
        // away.
        CartPricing::PlanFields plan{QStringLiteral("免費書數"), {}, QStringLiteral("0"), {}, {}, {}, {}};
        QVERIFY(!CartPricing::planPrice(plan, true, Money::whole(20)));
        plan.kind = QStringLiteral("內閱外租一律N金點");
        QVERIFY(!CartPricing::planPrice(plan, true, Money::whole(20)));
    }

    void freeCategoryWhileFreeBooksLast()
    {
        line(QStringLiteral("B1"), 20, "小說");
        line(QStringLiteral("B2"), 0, "漫畫");  // already free: uses none up
        line(QStringLiteral("B3"), 15, "漫畫");
        line(QStringLiteral("B4"), 12, "漫畫");
        line(QStringLiteral("B5"), 12, "漫畫");
        // Free books go to the category's lines in scan order. B1 is of another category and B2
        // already costs nothing, so the two are spent on B3 and B4, and B5 still pays 12. The
        // result is the number of lines made free.
        QCOMPARE(CartPricing::applyFreeCategory(QStringLiteral("漫畫"), 2), 2);
        QCOMPARE(cart(), QStringLiteral("20 0 0 0 12"));
        QCOMPARE(CartPricing::applyFreeCategory(QStringLiteral("漫畫"), 0), 0);
    }

    void snapshotPutsTheCartBack()
    {
        line(QStringLiteral("B1"), 20);
        line(QStringLiteral("B2"), 15);
        const CartPricing::Snapshot before = CartPricing::snapshot();
        line(QStringLiteral("B3"), 10);
        // Three kinds of change have to be undone: a line added after the snapshot, changed rents,
        // and a mark on lines that had none. The comparison covers them all, since cart() would
        // show an extra line or a "/B".
        exec(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET 租金 = 5, 優惠碼 = 'B'"));
        QVERIFY(CartPricing::restore(before));
        QCOMPARE(cart(), QStringLiteral("20 15"));
    }

    void rebatesByCount_data()
    {
        QTest::addColumn<qint64>("newBooks");
        QTest::addColumn<qint64>("oldBooks");
        QTest::addColumn<QList<int>>("marks");     // log lines at each of four scans
        QTest::addColumn<QString>("rebates");      // 回饋金 of the lines after the fourth
        // The rule runs from the second to the third book. The second scan also gives the first
        // line its rebate, so two lines are logged, and the third scan logs three. The fourth
        // count is outside the range: nothing is logged, and the rebates already given stay.
        QTest::newRow("new and old books, 2 to 3") << qint64(1) << qint64(1) << QList<int>{0, 2, 3, 0} << "5 5 5 0";
        QTest::newRow("new books only, old scanned") << qint64(1) << qint64(0) << QList<int>{0, 0, 0, 0} << "0 0 0 0";
    }
    void rebatesByCount()
    {
        QFETCH(qint64, newBooks);
        QFETCH(qint64, oldBooks);
        QFETCH(QList<int>, marks);
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數) "
                            "VALUES (1, '漫畫', ?, ?, 0, 2, 3, 9, 5, 7)"),
             {newBooks, oldBooks});
        // Two rows that must not be used, one switched off and one with 條件 1. Both cover counts
        // from 1 to 9 and would give 1 each, so if either were taken the first scan would already
        // log a line.
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數) "
                            "VALUES (0, '漫畫', 1, 1, 0, 1, 9, 1, 1, 0), (1, '漫畫', 1, 1, 1, 1, 9, 1, 1, 0)"));
        for (int i = 0; i < marks.size(); ++i) {
            line(QStringLiteral("B%1").arg(i), 10);
            const QStringList log = CartPricing::applyRebates(QStringLiteral("零租"), QStringLiteral("漫畫"), 0, kToday);
            QCOMPARE(log.size(), marks.at(i));
        }
        QTEST(cart(QStringLiteral("回饋金")), "rebates");
    }

    void rebateLineAndFreeRemark()
    {
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數) "
                            "VALUES (1, '漫畫', 1, 1, 0, 1, 3, 9, 5, 7)"));
        line(QStringLiteral("B1"), 0);
        exec(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET 方案備註 = ?"),
             {CartPricing::kFreeCategoryRemark});
        line(QStringLiteral("B2"), 10);
        // One call covers both lines although it comes only after the second scan. A points member
        // gets the 點數金 of 9, and the start date is kToday plus 7 days. B1 gets its rebate even
        // with a rent of 0.
        QCOMPARE(CartPricing::applyRebates(QStringLiteral("點數"), QStringLiteral("漫畫"), 0, kToday),
                 (QStringList{"【租書回饋】國際書碼:B1 回饋金=9 生效日期=2026-11-29",
                              "【租書回饋】國際書碼:B2 回饋金=9 生效日期=2026-11-29"}));
        QCOMPARE(cart(QStringLiteral("回饋金")), QStringLiteral("9 9"));
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 方案備註, 回饋 FROM ") + CounterCart::table()
                                           + QStringLiteral(" ORDER BY rid"));
        // A remark already on the line is kept; only the line with an empty remark gets the rebate
        // text.
        QCOMPARE(rs.text(QStringLiteral("方案備註")), CartPricing::kFreeCategoryRemark);
        rs.MoveNext();
        QCOMPARE(rs.text(QStringLiteral("方案備註")), QStringLiteral("【租書回饋】"));
        QCOMPARE(rs.text(QStringLiteral("回饋")), QStringLiteral("N"));
        QVERIFY(CartPricing::applyRebates(QStringLiteral("包月"), QStringLiteral("漫畫"), 0, kToday).isEmpty());
    }

    void couponScan_data()
    {
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("used");
        QTest::addColumn<int>("result");  // 0 not the coupon, 1 used, 2 accepted
        // The code is compared without regard to letter case: the setting is Vol-A1 and the scan
        // vol-a1.
        QTest::newRow("small letters") << 0 << 0 << "點數" << "vol-a1" << false << 2;
        QTest::newRow("used today") << 0 << 0 << "零租" << "VOL-A1" << true << 1;
        QTest::newRow("used this year") << 0 << 2 << "零租" << "VOL-A1" << true << 1;
        // Periods 0 and 2 report a used coupon as used. A period with no known meaning does not,
        // and the code is then treated like that of a book.
        QTest::newRow("used, unknown period: a book code") << 0 << 5 << "零租" << "VOL-A1" << true << 0;
        QTest::newRow("monthly member: a book code") << 0 << 0 << "包月" << "VOL-A1" << false << 0;
        QTest::newRow("walk-in reader: a book code") << 0 << 0 << "內閱" << "VOL-A1" << false << 0;
        // Classes 0 admits points and zero-rent members, 1 only zero-rent and 2 only points. A
        // member who is not admitted does not hear that the coupon is used or barred; the scan
        // simply counts as a book code.
        QTest::newRow("zero-rent only, points member") << 1 << 0 << "點數" << "VOL-A1" << false << 0;
        QTest::newRow("points only") << 2 << 0 << "點數" << "VOL-A1" << false << 2;
        QTest::newRow("another code") << 0 << 0 << "點數" << "B1" << false << 0;
    }
    void couponScan()
    {
        QFETCH(int, classes);
        QFETCH(int, period);
        QFETCH(QString, cls);
        QFETCH(QString, code);
        QFETCH(bool, used);
        CartPricing::CouponTerms t{1, period, QStringLiteral("Vol-A1"), 8, 10, classes, QStringLiteral("漫畫,小說")};
        QTEST(int(CartPricing::couponScan(t, cls, code, used)), "result");
        // With the coupon switched off, every row must come out as no coupon, whatever the member,
        // the code or earlier use.
        t.on = 0;
        QCOMPARE(CartPricing::couponScan(t, cls, code, used), CartPricing::CouponScan::NotCoupon);
    }

    void couponMessages()
    {
        // The rent of -1 for new books is printed as it stands, and the last line of the message
        // explains it. The code appears in capitals in both texts, although it was set as Vol-A1.
        const CartPricing::CouponTerms t{1, 1, QStringLiteral("Vol-A1"), -1, 10, 0, QStringLiteral("漫畫,小說")};
        QCOMPARE(CartPricing::couponUsedMessage(1), QStringLiteral("{本月}已使用過{憑卷租書},不可再使用!!"));
        QCOMPARE(CartPricing::couponUsedTitle(t), QStringLiteral("刷入憑卷號碼:VOL-A1"));
        QCOMPARE(CartPricing::couponAcceptedMessage(t),
                 QStringLiteral("刷入憑卷號碼:VOL-A1{確認},請刷入書碼進行優惠!!\n優惠書類:漫畫,小說\n新書一律:-1 元/點\n"
                                "舊書一律:10 元/點\n\n當標示-1:表示依原租金"));
    }

    void couponRents_data()
    {
        QTest::addColumn<qint64>("newRent");
        QTest::addColumn<qint64>("oldRent");
        QTest::addColumn<QString>("rents");  // 漫畫 old, 漫畫 new, 雜誌 old, 小 old (part of 小說)
        // A rent of -1 leaves the line's own rent. The category is looked for inside the coupon's
        // list as text, so 小 is found within 小說 and gets the coupon's rent, while 雜誌 is not in the
        // list and stays at 20.
        QTest::newRow("old books only") << qint64(-1) << qint64(10) << "10 20 20 10";
        QTest::newRow("both") << qint64(8) << qint64(10) << "10 8 20 10";
        QTest::newRow("neither") << qint64(-1) << qint64(-1) << "20 20 20 20";
    }
    void couponRents()
    {
        QFETCH(qint64, newRent);
        QFETCH(qint64, oldRent);
        line(QStringLiteral("B1"), 20, "漫畫");
        line(QStringLiteral("B2"), 20, "漫畫", "外租", 1);
        line(QStringLiteral("B3"), 20, "雜誌");
        line(QStringLiteral("B4"), 20, "小");
        // Gives each line a discount of 3 and a rate of 80 beforehand. A line priced by the coupon
        // must lose both, going to 0 and 100, so that no earlier discount is taken on top of the
        // coupon's rent.
        exec(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET 折扣金 = 300, 折數 = 80"));
        CartPricing::applyCouponRents({1, 0, QStringLiteral("V"), newRent, oldRent, 0, QStringLiteral("漫畫,小說")});
        QTEST(cart(), "rents");
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table()
                                           + QStringLiteral(" WHERE 國際書碼 = 'B1'"));
        // B1 is an old book, so only the coupon's rent for old books decides whether it was
        // priced. Unpriced, it keeps its discount, its rate and an empty remark.
        const bool priced = oldRent >= 0;
        QCOMPARE(rs.text(QStringLiteral("方案備註")), priced ? QStringLiteral("憑卷租書") : QString());
        QCOMPARE(rs.money(QStringLiteral("折扣金")).text(), priced ? QStringLiteral("0") : QStringLiteral("3"));
        QCOMPARE(rs.integer(QStringLiteral("折數")), priced ? 100 : 80);
    }

    void percentageRounding_data()
    {
        QTest::addColumn<qint64>("rent");
        QTest::addColumn<qint64>("pct");
        QTest::addColumn<QString>("result");
        // Halves go to the even number: 22.5 becomes 22 and 13.5 becomes 14. The 75 % row needs no
        // rounding and would show an error in the percentage itself.
        QTest::newRow("25 at 90") << qint64(25) << qint64(90) << "22/B";
        QTest::newRow("15 at 90") << qint64(15) << qint64(90) << "14/B";
        QTest::newRow("20 at 75") << qint64(20) << qint64(75) << "15/B";
    }
    void percentageRounding()
    {
        QFETCH(qint64, rent);
        QFETCH(qint64, pct);
        Rule r;
        r.pct = pct;
        r.byPercent = 1;
        dayRule(r);
        line(QStringLiteral("B1"), rent);
        CartPricing::applyDiscountDays(member());
        QTEST(cart(), "result");
    }
};

// Starts the tests under a QCoreApplication, without a display. A test added here that builds
// windows or widgets would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestCartPricing)
#include "tstdb_cartpricing.moc"
