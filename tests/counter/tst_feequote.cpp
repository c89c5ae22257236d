// What a scanned book costs: the fee rule that decides among several that fit,
// the book's age under it, a points member's rates and the book's fixed rents.
#include "counter/FeeQuote.h"

#include <QtTest>

using FeeRules::BookAge;
// Makes BookAge a type QVariant can hold, since the age column of the data table stores it that
// way and QFETCH(BookAge, age) reads it back. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FeeRules::BookAge)

namespace {
// Passed to lookUp as the current day and used by book() to count back from, so the ages in the
// tables do not depend on the day the test runs.
const QDate kToday(2026, 5, 20);

// Rule k's rents tell it apart: take-out new k*10+1, next-new k*10+2, old
// k*10+3; in-shop new k*10+5, next-new k*10+6, old k*10+7; overdue fee new
// k, next-new k+1000, old k+2000.
FeeRules::FeeRule rule(qint64 k, const char *cls, const char *category, qint64 prepaid = 0)
{
    FeeRules::FeeRule r;
    r.rowId = k;
    r.memberClass = QString::fromUtf8(cls);
    r.category = QString::fromUtf8(category);
    r.prepaid = prepaid;
    r.takeOut = Money::whole(k * 10 + 1);
    r.nextTakeOut = Money::whole(k * 10 + 2);
    r.oldTakeOut = Money::whole(k * 10 + 3);
    r.inShop = Money::whole(k * 10 + 5);
    r.nextInShop = Money::whole(k * 10 + 6);
    r.oldInShop = Money::whole(k * 10 + 7);
    r.overdue = Money::whole(k);
    r.nextOverdue = Money::whole(k + 1000);
    r.oldOverdue = Money::whole(k + 2000);
    // A rule from here is new through day 30 and has no next-new range; callers that need other
    // ages change the returned copy. The non-zero due days matter too: they give a new book its
    // mark of 1 and its new rate.
    r.newDays = 30;
    r.newDueDays = 5;
    return r;
}

// Works on its own copy, so a rule can be built and banded in one expression. Both limits belong
// to the band: with 100 and 200, prices 100 and 200 fit and 201 does not.
FeeRules::FeeRule band(FeeRules::FeeRule r, qint64 low, qint64 high)
{
    r.usesPrice = true;
    r.priceLow = Money::whole(low);
    r.priceHigh = Money::whole(high);
    return r;
}

// The order of the rows is part of the test, as rules 2 and 8 fit the same books. The list is
// built afresh on each call, so overrides() can append to its own without touching another test.
QList<FeeRules::FeeRule> rules()
{
    QList<FeeRules::FeeRule> out;
    out << rule(1, "零租", "全部");
    FeeRules::FeeRule comics = rule(2, "零租", "漫畫");
    comics.newDays = 0;  // new only on the day it is entered
    out << comics;
    out << band(rule(3, "零租", "全部"), 100, 200);
    out << band(rule(4, "零租", "小說"), 100, 200);
    out << rule(5, "點數", "全部");
    // Differs from rule 5 only by the prepaid amount, so a member with 3000 prepaid gets this one
    // while 1000 or 0 falls back to rule 5.
    out << rule(6, "點數", "全部", 3000);
    out << band(rule(7, "點數", "漫畫", 3000), 0, 500);
    out << rule(8, "零租", "漫畫");  // fits as rule 2 does: the earlier row decides
    FeeRules::FeeRule magazines = rule(9, "零租", "雜誌");
    // The lower end is not itself next-new: a book of 30 days still counts as new, one of 31 to 60
    // days as next-new, and one of 61 as old.
    magazines.nextNewFrom = 30;
    magazines.nextNewTo = 60;
    magazines.nextDueDays = 4;
    out << magazines;
    FeeRules::FeeRule tales = rule(10, "零租", "童話");
    // With no due days of its own the rule still calls a 3-day-old book new and charges the new
    // rents, but newMark() is expected to be 0.
    tales.newDueDays = 0;
    out << tales;
    FeeRules::FeeRule pointMagazines = rule(11, "點數", "雜誌");
    // For a points member the missing due days change the price as well: a 3-day-old magazine is
    // charged the member's old rate of 5, not the new rate of 8.
    pointMagazines.newDueDays = 0;
    out << pointMagazines;
    FeeRules::FeeRule pointTales = rule(12, "點數", "童話");
    // The range starts inside the 30 new days, so a 20-day-old book fits both ages. The rate
    // expected for it is the next-new 6, so next-new wins over new where they overlap.
    pointTales.nextNewFrom = 10;
    pointTales.nextNewTo = 60;
    pointTales.nextDueDays = 0;
    out << pointTales;
    return out;
}

// Leaves the fixed-rent fields as BookTerms sets them; overrides() fills them in itself. An age of
// 0 days means the book was entered on kToday.
FeeQuote::BookTerms book(const QString &category, qint64 price, qint64 daysOld)
{
    FeeQuote::BookTerms b;
    b.category = category;
    b.listPrice = Money::whole(price);
    b.created = kToday.addDays(-daysOld);
    return b;
}
}  // namespace

class TestFeeQuote : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with decidingRule() by the _data suffix and runs that once per row.
    // Values are streamed in column order and their types must match the columns, which is why the
    // numbers are int and not qint64.
    void decidingRule_data()
    {
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<int>("prepaid");
        QTest::addColumn<int>("rule");  // -1: none
        QTest::addColumn<BookAge>("age");
        QTest::addColumn<int>("newMark");

        // A price of 50 lies below the 100 to 200 bands, which keeps rules 3 and 4 out of the rows
        // that are about flat rules.
        QTest::newRow("only the flat 全部 rule") << "零租" << "童書" << 50 << 5 << 0 << 1 << BookAge::New << 1;
        QTest::newRow("old under it") << "零租" << "童書" << 50 << 31 << 0 << 1 << BookAge::Old << 0;
        QTest::newRow("new on its last day") << "零租" << "童書" << 50 << 30 << 0 << 1 << BookAge::New << 1;
        QTest::newRow("category beats 全部; first row by id") << "零租" << "漫畫" << 50 << 0 << 0 << 2 << BookAge::New << 1;
        // At 10 days the book is old under rule 2, whose new days are 0, but would be new under
        // rules 1 and 8 with their 30.
        QTest::newRow("the deciding rule's age, not the first's")
            << "零租" << "漫畫" << 50 << 10 << 0 << 2 << BookAge::Old << 0;
        QTest::newRow("price band 全部 beats a flat category rule")
            << "零租" << "漫畫" << 150 << 40 << 0 << 3 << BookAge::Old << 0;
        QTest::newRow("band category") << "零租" << "小說" << 150 << 40 << 0 << 4 << BookAge::Old << 0;
        QTest::newRow("band lower bound inside") << "零租" << "小說" << 100 << 40 << 0 << 4 << BookAge::Old << 0;
        QTest::newRow("band upper bound inside") << "零租" << "小說" << 200 << 40 << 0 << 4 << BookAge::Old << 0;
        QTest::newRow("above the band") << "零租" << "小說" << 201 << 40 << 0 << 1 << BookAge::Old << 0;
        // Rules 5, 6 and 7 all fit here; the band of 0 to 500 together with the category puts 7
        // ahead of the flat rule 6.
        QTest::newRow("points: own prepaid band rule") << "點數" << "漫畫" << 150 << 40 << 3000 << 7 << BookAge::Old << 0;
        QTest::newRow("points: own prepaid flat rule") << "點數" << "小說" << 150 << 40 << 3000 << 6 << BookAge::Old << 0;
        QTest::newRow("points: no rule of the amount") << "點數" << "小說" << 150 << 40 << 1000 << 5 << BookAge::Old << 0;
        QTest::newRow("points: nothing prepaid") << "點數" << "漫畫" << 150 << 40 << 0 << 5 << BookAge::Old << 0;
        QTest::newRow("prepaid rules serve points members only")
            << "零租" << "漫畫" << 150 << 40 << 3000 << 3 << BookAge::Old << 0;
        QTest::newRow("next-new: new to day 30") << "零租" << "雜誌" << 50 << 30 << 0 << 9 << BookAge::New << 1;
        QTest::newRow("next-new from day 31") << "零租" << "雜誌" << 50 << 31 << 0 << 9 << BookAge::NextNew << 2;
        QTest::newRow("next-new to day 60") << "零租" << "雜誌" << 50 << 60 << 0 << 9 << BookAge::NextNew << 2;
        QTest::newRow("old from day 61") << "零租" << "雜誌" << 50 << 61 << 0 << 9 << BookAge::Old << 0;
        QTest::newRow("new without days of its own") << "零租" << "童話" << 50 << 3 << 0 << 10 << BookAge::New << 0;
        // Only the missing rule is checked for this row: the test returns before it compares the
        // age and the mark, so those two values are fillers.
        QTest::newRow("no rule for the class") << "包月" << "漫畫" << 50 << 3 << 0 << -1 << BookAge::Old << 0;
    }
    void decidingRule()
    {
        QFETCH(QString, memberClass);
        QFETCH(QString, category);
        QFETCH(int, price);
        QFETCH(int, daysOld);
        QFETCH(int, prepaid);
        // Hides the helper rule() inside this test; the rules come from rules() instead.
        QFETCH(int, rule);
        QFETCH(BookAge, age);
        QFETCH(int, newMark);
        const FeeQuote::Quote q = FeeQuote::lookUp(rules(), memberClass, book(category, price, daysOld), prepaid, kToday);
        QCOMPARE(q.found, rule > 0);
        if (rule < 0)
            return;
        QCOMPARE(q.ruleRowId, qint64(rule));
        QCOMPARE(q.age, age);
        QCOMPARE(q.newMark(), newMark);
        // Turns the age into the last digit of the rents. For rule 9 and a next-new book step is
        // 2, so the take-out rent must be 92, the in-shop rent 96 and the overdue fee 1009.
        const qint64 step = age == BookAge::New ? 1 : age == BookAge::NextNew ? 2 : 3;
        QCOMPARE(q.takeOut, Money::whole(rule * 10 + step));
        QCOMPARE(q.inShop, Money::whole(rule * 10 + step + 4));
        QCOMPARE(q.overdue, Money::whole(rule + (step - 1) * 1000));
    }

    void overrides_data()
    {
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<int>("prepaid");
        QTest::addColumn<int>("fixedFor");
        QTest::addColumn<int>("fixedTakeOut");
        QTest::addColumn<int>("fixedInShop");
        QTest::addColumn<int>("takeOut");
        QTest::addColumn<int>("inShop");
        // The member's rates: new 8, next-new 6, old 5.
        QTest::newRow("new book, rule with days: the new rate") << "點數" << "小說" << 3 << 1000 << 9 << 0 << 0 << 8 << 8;
        QTest::newRow("old book: the old rate") << "點數" << "小說" << 40 << 1000 << 9 << 0 << 0 << 5 << 5;
        QTest::newRow("new book, rule without days: the old rate")
            << "點數" << "雜誌" << 3 << 1000 << 9 << 0 << 0 << 5 << 5;
        QTest::newRow("next-new without days: the next-new rate")
            << "點數" << "童話" << 20 << 1000 << 9 << 0 << 0 << 6 << 6;
        // The prepaid amount has its own rule 6, so its old rents of 63 and 67 stand and the
        // member's rates are left aside.
        QTest::newRow("own prepaid rule: no rates") << "點數" << "小說" << 40 << 3000 << 9 << 0 << 0 << 63 << 67;
        QTest::newRow("nothing prepaid: the rule's rents") << "點數" << "小說" << 40 << 0 << 9 << 0 << 0 << 53 << 57;
        QTest::newRow("fixed rents for 零租 only") << "點數" << "小說" << 40 << 1000 << 1 << 25 << 25 << 5 << 5;
        // A fixedFor of 0 reaches each class, and a fixed rent of 0 fixes nothing: take-out stays
        // at the member's 5 while in-shop becomes 15.
        QTest::newRow("fixed in-shop rent for all") << "點數" << "小說" << 40 << 1000 << 0 << 0 << 15 << 5 << 15;
        QTest::newRow("fixed rents beat the rates") << "點數" << "小說" << 3 << 1000 << 2 << 30 << 12 << 30 << 12;
        // The in-shop rent is not fixed, so rule 1's old rent of 17 is kept beside the fixed 25.
        QTest::newRow("零租: fixed take-out rent") << "零租" << "童書" << 40 << 0 << 1 << 25 << 0 << 25 << 17;
        QTest::newRow("內閱: fixed rents of another class") << "內閱" << "童書" << 40 << 0 << 2 << 25 << 9 << 133 << 137;
    }
    void overrides()
    {
        QFETCH(QString, memberClass);
        QFETCH(QString, category);
        QFETCH(int, daysOld);
        QFETCH(int, prepaid);
        QFETCH(int, fixedFor);
        QFETCH(int, fixedTakeOut);
        QFETCH(int, fixedInShop);
        QFETCH(int, takeOut);
        QFETCH(int, inShop);
        QList<FeeRules::FeeRule> all = rules();
        // rules() has nothing for this class, so without the extra rule the look-up would find
        // none and the last row would stop at QVERIFY. Its old rents are the 133 and 137 expected
        // there.
        all << rule(13, "內閱", "全部");
        FeeQuote::BookTerms b = book(category, 50, daysOld);
        b.fixedFor = fixedFor;
        b.fixedTakeOut = fixedTakeOut;
        b.fixedInShop = fixedInShop;
        FeeQuote::Quote q = FeeQuote::lookUp(all, memberClass, b, prepaid, kToday);
        QVERIFY(q.found);
        // Copied first because applyOverrides changes the quote in place.
        const Money overdue = q.overdue;
        FeeQuote::applyOverrides(q, memberClass, b, {8, 6, 5, prepaid});
        QCOMPARE(q.takeOut, Money::whole(takeOut));
        QCOMPARE(q.inShop, Money::whole(inShop));
        QCOMPARE(q.overdue, overdue);  // fees stay the rule's
    }

    void rateOfZeroLeavesTheRents()
    {
        FeeQuote::BookTerms b = book(QStringLiteral("小說"), 50, 40);
        // With 1000 prepaid and no rule of that amount the member's rates would normally apply;
        // here the old rate is 0, so rule 5's old rent of 53 must survive.
        FeeQuote::Quote q = FeeQuote::lookUp(rules(), QStringLiteral("點數"), b, 1000, kToday);
        FeeQuote::applyOverrides(q, QStringLiteral("點數"), b, {0, 0, 0, 1000});
        QCOMPARE(q.takeOut, Money::whole(53));
    }

    void noRuleMessage()
    {
        QCOMPARE(FeeQuote::noRuleMessage(QStringLiteral("包月"), QStringLiteral("漫畫")),
                 QStringLiteral("在〔租費設定〕中,尚未設定〔會員類別 =包月,書籍類別 =漫畫〕收費方式."));
    }
};

// Nothing here needs a window, so the test runs on a plain QCoreApplication. The moc include after
// it is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFeeQuote)
#include "tst_feequote.moc"
