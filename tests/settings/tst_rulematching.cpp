// What the counter asks of the rule tables: a book's age for a fee rule, which
// fee rules serve a rental, and which due-day rule gives a book its days.
#include "settings/DueDayRules.h"
#include "settings/FeeRules.h"

#include <QtTest>

using FeeRules::BookAge;
using DueDayRules::Level;

// Checks how books and rentals are matched to rules, using rules built in memory. Each slot ending
// in _data fills a table, and Qt Test runs the slot of the same name once for each row; that slot
// fetches the columns by name, so names and types must agree in both. The age and level enums are
// registered as metatypes here because they are used as column types. Slots without a table build
// their own input, and no state passes from one test to the next.
Q_DECLARE_METATYPE(FeeRules::BookAge)
Q_DECLARE_METATYPE(DueDayRules::Level)

namespace {

// Builds one due-day rule for a band of book counts, with both ends included. The default nextNew
// of 0 makes a rule for ordinary books, 1 makes a 次新 rule, and std::nullopt leaves the field null
// as an unfilled row would.
DueDayRules::DueDayRule rule(const char *cls, const char *category, qint64 from, qint64 to, qint64 days,
                             std::optional<qint64> nextNew = 0)
{
    DueDayRules::DueDayRule r;
    r.memberClass = QString::fromUtf8(cls);
    r.category = QString::fromUtf8(category);
    r.booksFrom = from;
    r.booksTo = to;
    r.dueDays = days;
    r.nextNew = nextNew;
    return r;
}

}  // namespace

class TestRuleMatching : public QObject {
    Q_OBJECT
private slots:
    // Ages are in days before today. The rows sit on both sides of each limit, so a swapped < and
    // <= shows up.
    void bookAge_data()
    {
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<int>("newDays");
        QTest::addColumn<int>("nextFrom");
        QTest::addColumn<int>("nextTo");
        QTest::addColumn<BookAge>("age");
        // Without a next-new period 新舊 decides.
        QTest::newRow("created today") << 0 << 30 << 0 << 0 << BookAge::New;
        // The last day counts as new: 30 is within 30, while 31 in the next row is already old.
        QTest::newRow("last new day") << 30 << 30 << 0 << 0 << BookAge::New;
        QTest::newRow("first old day") << 31 << 30 << 0 << 0 << BookAge::Old;
        QTest::newRow("新舊 0: new on the first day only") << 1 << 0 << 0 << 0 << BookAge::Old;
        // Taken as a real period, 0 to 0 would make a book of 10 days old. Here the 30 new days
        // still decide.
        QTest::newRow("次新 0 to 0 is no period") << 10 << 30 << 0 << 0 << BookAge::New;
        // A period of 31 to 60 replaces 新舊.
        QTest::newRow("period: 新舊 ignored") << 20 << 5 << 31 << 60 << BookAge::New;
        // The start day itself still belongs to new, so next-new runs from 32 to 60. The 5 new
        // days would have made this book old.
        QTest::newRow("period: last new day") << 31 << 5 << 31 << 60 << BookAge::New;
        QTest::newRow("period: first next-new day") << 32 << 5 << 31 << 60 << BookAge::NextNew;
        QTest::newRow("period: last next-new day") << 60 << 5 << 31 << 60 << BookAge::NextNew;
        QTest::newRow("period: first old day") << 61 << 5 << 31 << 60 << BookAge::Old;
        // With 31 to 31 no day is after the start and not after the end, so day 32 goes straight
        // from new to old. The period still counts as set, since 90 new days would have given New.
        QTest::newRow("end not above start: new then old") << 32 << 90 << 31 << 31 << BookAge::Old;
        QTest::newRow("created after today (clock set back)") << -3 << 0 << 0 << 0 << BookAge::New;
    }
    void bookAge()
    {
        QFETCH(int, daysOld);
        QFETCH(int, newDays);
        QFETCH(int, nextFrom);
        QFETCH(int, nextTo);
        // A fixed day keeps the result independent of the clock. The creation date is counted back
        // from it, so an age of 31 gives 2024-01-30 and an age of -3 gives 2024-03-04.
        const QDate today(2024, 3, 1);
        QTEST(FeeRules::bookAge(today.addDays(-daysOld), today, newDays, nextFrom, nextTo), "age");
    }

    void bookWithoutCreationDateIsOld()
    {
        // An invalid QDate gives 0 from daysTo, which would pass for a book created today, so the
        // missing date needs its own answer.
        QCOMPARE(FeeRules::bookAge(QDate(), QDate(2024, 3, 1), 30, 0, 0), BookAge::Old);
    }

    // The rule under test has class 點數 and a price band of 100 to 200 in every row; the rows vary
    // its category, its use of the price and its prepaid amount.
    void feeRuleServes_data()
    {
        QTest::addColumn<QString>("ruleCategory");
        QTest::addColumn<bool>("usesPrice");
        QTest::addColumn<qint64>("rulePrepaid");
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QString>("bookCategory");
        QTest::addColumn<QString>("listPrice");
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<bool>("serves");
        // The price of 90 lies outside the band, yet the rule serves because usesPrice is false.
        QTest::newRow("own category") << "漫畫" << false << qint64(0) << "點數" << "漫畫" << "90" << qint64(0) << true;
        QTest::newRow("other category") << "漫畫" << false << qint64(0) << "點數" << "小說" << "90" << qint64(0)
                                        << false;
        QTest::newRow("全部") << "全部" << false << qint64(0) << "點數" << "小說" << "90" << qint64(0) << true;
        QTest::newRow("other class") << "全部" << false << qint64(0) << "零租" << "小說" << "90" << qint64(0) << false;
        QTest::newRow("band low edge") << "全部" << true << qint64(0) << "點數" << "小說" << "100" << qint64(0) << true;
        QTest::newRow("band high edge") << "全部" << true << qint64(0) << "點數" << "小說" << "200" << qint64(0) << true;
        // Half units show that the price is compared unrounded: 99.5 rounded up would reach the
        // band.
        QTest::newRow("below band") << "全部" << true << qint64(0) << "點數" << "小說" << "99.5" << qint64(0) << false;
        QTest::newRow("above band") << "全部" << true << qint64(0) << "點數" << "小說" << "200.5" << qint64(0) << false;
        // The prepaid amount must be equal, not merely covered: a rule for 3000 does not serve a
        // rental with 1000.
        QTest::newRow("prepaid matches") << "全部" << false << qint64(3000) << "點數" << "小說" << "90" << qint64(3000)
                                         << true;
        QTest::newRow("prepaid differs") << "全部" << false << qint64(3000) << "點數" << "小說" << "90" << qint64(1000)
                                         << false;
    }
    void feeRuleServes()
    {
        QFETCH(QString, ruleCategory);
        QFETCH(bool, usesPrice);
        QFETCH(qint64, rulePrepaid);
        QFETCH(QString, memberClass);
        QFETCH(QString, bookCategory);
        QFETCH(QString, listPrice);
        QFETCH(qint64, prepaid);
        FeeRules::FeeRule r;
        r.memberClass = QStringLiteral("點數");
        r.category = ruleCategory;
        r.usesPrice = usesPrice;
        r.priceLow = Money::whole(100);
        r.priceHigh = Money::whole(200);
        r.prepaid = rulePrepaid;
        // The parsed price is dereferenced without a check, so every listPrice in the table has to
        // be a readable amount.
        QTEST(r.serves(memberClass, bookCategory, *Money::parse(listPrice), prepaid), "serves");
    }

    // categoryBooks is held against the bands of the book's category, takeOutBooks against the 累加
    // band.
    void dueDayMatch_data()
    {
        QTest::addColumn<bool>("nextNew");
        QTest::addColumn<qint64>("categoryBooks");
        QTest::addColumn<qint64>("takeOutBooks");
        QTest::addColumn<Level>("level");
        QTest::addColumn<qint64>("days");
        // Rules: 點數 小說 bands 1..1 (2), 2..7 (4), 8..30 (15); 累加 10..30 (20);
        // 次新 小說 1..30 (3); 零租 全部 1..30 (7).
        QTest::newRow("band low edge") << false << qint64(1) << qint64(1) << Level::Category << qint64(2);
        QTest::newRow("next band low edge") << false << qint64(2) << qint64(2) << Level::Category << qint64(4);
        QTest::newRow("band high edge") << false << qint64(7) << qint64(7) << Level::Category << qint64(4);
        // takeOutBooks stays at 9, just under the 累加 band, which would otherwise win with 20 days.
        QTest::newRow("top band high edge") << false << qint64(30) << qint64(9) << Level::Category << qint64(15);
        QTest::newRow("beyond every band") << false << qint64(31) << qint64(31) << Level::None << qint64(0);
        QTest::newRow("no book counted") << false << qint64(0) << qint64(0) << Level::None << qint64(0);
        // Two books of the category alone would give 4 days, but the 10 taken out reach the 累加
        // band, which is asked first.
        QTest::newRow("累加 before category") << false << qint64(2) << qint64(10) << Level::Cumulative << qint64(20);
        QTest::newRow("累加 edge") << false << qint64(2) << qint64(30) << Level::Cumulative << qint64(20);
        // Ten books taken out would reach the 累加 band, but that rule has nextNew 0 and is passed
        // over for a next-new book.
        QTest::newRow("next-new book: 次新 rule only") << true << qint64(2) << qint64(10) << Level::Category
                                                       << qint64(3);
        QTest::newRow("next-new book beyond its band") << true << qint64(31) << qint64(0) << Level::None << qint64(0);
    }
    void dueDayMatch()
    {
        QFETCH(bool, nextNew);
        QFETCH(qint64, categoryBooks);
        QFETCH(qint64, takeOutBooks);
        // The 零租 rule guards the class check: if it were ignored, its 全部 band would give 7 days to
        // ordinary books that should get another answer.
        const QList<DueDayRules::DueDayRule> rules{
            rule("點數", "小說", 1, 1, 2),   rule("點數", "小說", 2, 7, 4),      rule("點數", "小說", 8, 30, 15),
            rule("點數", "累加", 10, 30, 20), rule("點數", "小說", 1, 30, 3, 1), rule("零租", "全部", 1, 30, 7)};
        const DueDayRules::Match m = DueDayRules::match(rules, QStringLiteral("點數"), QStringLiteral("小說"), nextNew,
                                                        categoryBooks, takeOutBooks);
        QTEST(m.level, "level");
        // Without a match there is no rule to read, so the 0 days in the Level::None rows are not
        // compared.
        if (m.found())
            QTEST(m.rule.dueDays, "days");
    }

    // All three rules hold for one book and 全部 stands last in the list, so the level decides and
    // not the order of the rows.
    void allCategoriesComesFirst()
    {
        const QList<DueDayRules::DueDayRule> rules{rule("點數", "小說", 1, 30, 2), rule("點數", "累加", 1, 30, 5),
                                                   rule("點數", "全部", 1, 30, 9)};
        const auto m = DueDayRules::match(rules, QStringLiteral("點數"), QStringLiteral("小說"), false, 1, 1);
        QCOMPARE(m.level, Level::All);
        QCOMPARE(m.rule.dueDays, qint64(9));
        // A 全部 band that does not hold hands over to the next level.
        const QList<DueDayRules::DueDayRule> narrow{rule("點數", "全部", 5, 30, 9), rule("點數", "小說", 1, 30, 2)};
        // One book is below the 5 to 30 band of 全部, so the 小說 rule answers.
        QCOMPARE(DueDayRules::match(narrow, QStringLiteral("點數"), QStringLiteral("小說"), false, 1, 1).level,
                 Level::Category);
    }

    // Each row is matched alone with a count of 4, for ordinary and next-new books, so no other
    // rule can hide a wrong match.
    void unusableRowsNeverMatch()
    {
        auto nullBand = rule("點數", "小說", 1, 1, 2);
        // With the upper end null, the band must not be read as open-ended, which would let 4 in.
        nullBand.booksTo.reset();
        // The band 1 to 30 holds 4, so only the null nextNew can turn this row down.
        auto nullNextNew = rule("點數", "小說", 1, 30, 3, std::nullopt);
        // Swapping the ends would give 3 to 5 and hold 4; a reversed band has to stay empty.
        const auto reversed = rule("點數", "小說", 5, 3, 4);
        for (const auto &r : {nullBand, nullNextNew, reversed})
            for (bool nextNew : {false, true})
                QVERIFY(!DueDayRules::match({r}, QStringLiteral("點數"), QStringLiteral("小說"), nextNew, 4, 4).found());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for the
// program to link.
QTEST_MAIN(TestRuleMatching)
#include "tst_rulematching.moc"
