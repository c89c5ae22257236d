// Due dates of the cart's lines: the due-day rule of a book's group by the
// group's size (全部 before 累加 before the category), the book-box dates and
// renewal values, new books' own days, the refusals; the cumulative pass over
// the cart; a scan's writes as one transaction; the cart's counts a scan reads.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CartLine.h"
#include "counter/CounterCart.h"
#include "counter/DueDates.h"
#include "db/QueryFacade.h"

#include <QtTest>

using FeeRules::BookAge;

using namespace ShopRows;

namespace {
// Passed to the dating calls by hand; init() here does not set the Clock, which the helpers use
// only to turn dates into text.
const QDate kToday(2026, 5, 20);


// Terms for dueRule(), filled by position. Only renew, suspend and renewals are read there, so {0,
// 0, 1, 10, 2} means 續租 1, 停租 10 and 次數 2, and the two leading zeros have no effect.
struct Days {
    qint64 due = 0, box = 0, renew = 0, suspend = 0, renewals = 0;
};

// Adds one band of a class's rules: from `from` to `to` books, both included, the books are due
// after `days`. The table's columns run 續租, 次數, 停租 while Days has suspend before renewals, so the
// values are bound by name and not in the order of the struct.
void dueRule(const char *cls, const char *category, qint64 from, qint64 to, qint64 days, qint64 box = 0,
             qint64 nextNew = 0, Days renewal = {})
{
    exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QString::fromUtf8(cls), QString::fromUtf8(category), from, to, days, box, renewal.renew, renewal.renewals,
          renewal.suspend, nextNew});
}

// 零租 rules written as "category:from-to:days".
void zeroRentRules(const QStringList &rules)
{
    // "累加:2-10:4" becomes the category 累加, the band 2 to 10 and 4 days. There is no check on the
    // form, so a rule missing a part fails at at(). The pointer from toUtf8().constData() is good
    // only until the call ends, which is long enough here.
    for (const QString &r : rules) {
        const QStringList p = r.split(QLatin1Char(':'));
        const QStringList band = p.at(1).split(QLatin1Char('-'));
        dueRule("零租", p.at(0).toUtf8().constData(), band.at(0).toLongLong(), band.at(1).toLongLong(),
                p.at(2).toLongLong());
    }
}

// The categories are one text with commas between them. newBooks and oldBooks are flags for the
// kinds of line the rule dates, and 續租 1 and 次數 2 are fixed in the SQL, which is where the 1 and 2
// in the expected values of the cumulative test come from.
void cumulativeRule(const char *cls, const char *categories, qint64 from, qint64 to, int newBooks, int oldBooks,
                    qint64 days, qint64 box, qint64 suspend = 0)
{
    exec(QStringLiteral("INSERT INTO 累加設定 (會員類別, 書籍類別, 書數, 書止, 新書, 舊書, 限還, 書箱, 續租, 次數, 停租) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 2, ?)"),
         {QString::fromUtf8(cls), QString::fromUtf8(categories), from, to, newBooks, oldBooks, days, box, suspend});
}

// A line as the scan writes it, due today until dated.
void line(const QString &code, const char *category, int newMark = 0, const char *action = "外租",
          const char *cls = "零租", const char *selfReturn = "N")
{
    // Due date and book-box date both start as today, so a line that no dating has touched reads
    // "0 0" in dated(). The tests use this to show that a line was left alone.
    exec(QStringLiteral("INSERT INTO ") + CounterCart::table()
             + QStringLiteral(" (卡號, 會員類別, 國際書碼, 書籍類別, 動作, 新書, 自還, 限還日期, 限還書箱, 日期) "
                              "VALUES ('V1', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QString::fromUtf8(cls), code, QString::fromUtf8(category), QString::fromUtf8(action), newMark,
          QString::fromUtf8(selfReturn), Clock::dateText(kToday), Clock::dateText(kToday), Clock::dateText(kToday)});
}

// "due box 續租 停租 次數 逾期停止" of a line, the dates as days from today.
QString dated(const QString &code)
{
    // Puts six values into one text so that a single comparison covers them all. "3 5 1 10 2 10"
    // is due in 3 days, box in 5, 續租 1, 停租 10, 次數 2 and 逾期停止 10. Codes should be unique in a test,
    // since only the first line found is read.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table()
                                           + QStringLiteral(" WHERE 國際書碼 = ?"),
                                       {code});
    // Lets a test check that a line is not in the cart with the same comparison it uses for dates.
    if (rs.isEOF())
        return QStringLiteral("gone");
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(kToday.daysTo(rs.date(QStringLiteral("限還日期"))))
        .arg(kToday.daysTo(rs.date(QStringLiteral("限還書箱"))))
        .arg(rs.integer(QStringLiteral("續租")))
        .arg(rs.integer(QStringLiteral("停租")))
        .arg(rs.integer(QStringLiteral("次數")))
        .arg(rs.integer(QStringLiteral("逾期停止")));
}

// The zeros at the end are the book's own days, its days when there are several, and its 新書 mark:
// an old book has none and is dated by the rules alone.
DueDates::Scanned oldBook(const char *category, const char *action = "外租", const char *cls = "零租")
{
    return {QString::fromUtf8(cls), QString::fromUtf8(action), QString::fromUtf8(category), BookAge::Old, 0, 0, 0};
}

// The mark follows the days and not the age: a new book with 0 days of its own gets mark 0, so its
// line goes into the cart as an old one.
DueDates::Scanned newBook(const char *category, qint64 days, qint64 severalDays = 0)
{
    return {QStringLiteral("零租"), QStringLiteral("外租"), QString::fromUtf8(category), BookAge::New, days,
            severalDays, days > 0 ? 1 : 0};
}

// Adds a line and dates its group, as a scan does.
PostingResult scan(const QString &code, const DueDates::Scanned &book)
{
    // The line has to be in the cart before dateGroup() runs, because the group is counted from
    // the cart. The first scan of a category therefore counts 1 and not 0. If the dating refuses,
    // this line stays, as no transaction is opened here.
    line(code, book.category.toUtf8().constData(), book.newMark, book.action.toUtf8().constData(),
         book.memberClass.toUtf8().constData());
    return DueDates::dateGroup(book, kToday);
}
}  // namespace

// Each test slot, and each data row of one, gets its own shop from init(), so the rules and cart
// lines a case needs are written by that case.
class TestDueDates : public QObject {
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

    void aGroupMovesTogether()
    {
        // Two bands that meet between 2 and 3 books. The third scan changes the band, and the two
        // books already dated must move from 3 days to 5 with it.
        dueRule("零租", "漫畫", 1, 2, 3);
        dueRule("零租", "漫畫", 3, 30, 5);
        QVERIFY(scan(QStringLiteral("B1"), oldBook("漫畫")).done());
        QCOMPARE(dated(QStringLiteral("B1")), QStringLiteral("3 3 0 0 0 0"));
        QVERIFY(scan(QStringLiteral("B2"), oldBook("漫畫")).done());
        QCOMPARE(dated(QStringLiteral("B1")), QStringLiteral("3 3 0 0 0 0"));
        QVERIFY(scan(QStringLiteral("B3"), oldBook("漫畫")).done());
        for (const char *code : {"B1", "B2", "B3"})
            QCOMPARE(dated(QString::fromLatin1(code)), QStringLiteral("5 5 0 0 0 0"));
    }

    // The 小說 line N1 shows how far a rule reaches: 0 means it was left alone, and 4 that the 累加
    // rule dated it along with the scanned book.
    void precedence_data()
    {
        QTest::addColumn<QStringList>("rules");  // category:from-to:days
        QTest::addColumn<QString>("scanned");    // days of the scanned line
        QTest::addColumn<QString>("other");      // days of a 小說 take-out line already in the cart
        QTest::newRow("全部 over the category") << QStringList{"漫畫:1-30:3", "全部:1-30:7"} << "7" << "0";
        QTest::newRow("累加 over the category, all take-out lines")
            << QStringList{"漫畫:1-30:3", "累加:1-10:4"} << "4" << "4";
        QTest::newRow("全部 over 累加") << QStringList{"累加:1-10:4", "全部:1-30:7"} << "7" << "0";
        // The band starts at 2, which is reached only if N1 counts together with B1.
        QTest::newRow("累加 counts every category") << QStringList{"漫畫:1-30:3", "累加:2-10:4"} << "4" << "4";
        QTest::newRow("累加 band not reached") << QStringList{"漫畫:1-30:3", "累加:3-10:4"} << "3" << "0";
        // 全部 applies to any category but counts the scanned book's own: that is 1 here. Counting
        // N1 as well would reach the band and give 7.
        QTest::newRow("全部 band not reached") << QStringList{"漫畫:1-30:3", "全部:2-30:7"} << "3" << "0";
        QTest::newRow("bounds are inside") << QStringList{"漫畫:1-1:3"} << "3" << "0";
    }
    void precedence()
    {
        QFETCH(QStringList, rules);
        zeroRentRules(rules);
        // Put in without being dated, so any days it shows afterwards come from the scan of B1.
        line(QStringLiteral("N1"), "小說");
        QVERIFY(scan(QStringLiteral("B1"), oldBook("漫畫")).done());
        QFETCH(QString, scanned);
        QFETCH(QString, other);
        QCOMPARE(dated(QStringLiteral("B1")).section(QLatin1Char(' '), 0, 0), scanned);
        QCOMPARE(dated(QStringLiteral("N1")).section(QLatin1Char(' '), 0, 0), other);
    }

    // What the dating counts, with lines of every other kind in the cart: the
    // read-in line, the other category, the next-new and the new lines count
    // only where they belong.
    void whatAGroupCounts_data()
    {
        QTest::addColumn<QStringList>("rules");  // category:from-to:days, all of 零租
        QTest::addColumn<int>("age");            // of the scanned 漫畫 take-out book
        QTest::addColumn<QString>("days");       // its due days
        // Of the 漫畫 lines only C1 and B1 count. C2 is read in and C4 is next-new; with either of
        // them it would be 3 and the due days 8.
        QTest::newRow("an old book's category group: 2")
            << QStringList{"漫畫:1-1:3", "漫畫:2-2:5", "漫畫:3-30:8"} << int(BookAge::Old) << "5";
        // C1, C3 and B1: the category does not matter, but the marked lines C4 and C5 and the
        // read-in C2 stay out. The next row asks for 4 and so falls back to the category's 3 days.
        QTest::newRow("累加 takes the old take-out lines: 3")
            << QStringList{"漫畫:1-30:3", "累加:3-3:4"} << int(BookAge::Old) << "4";
        QTest::newRow("累加 band above them") << QStringList{"漫畫:1-30:3", "累加:4-30:4"} << int(BookAge::Old) << "3";
        // C5 is new but a 小說, so B1 is alone and gets its own 2 days. The rule starts at 5 books
        // and matches no count here; it only gives the class a rule.
        QTest::newRow("a new book alone in its category's new lines")
            << QStringList{"漫畫:5-30:3"} << int(BookAge::New) << "2";
        // C4 has the same mark and category, which makes two, so the 7 days for several books
        // apply in place of 2.
        QTest::newRow("a next-new book with another: the several-books days")
            << QStringList{"漫畫:5-30:3"} << int(BookAge::NextNew) << "7";
    }
    void whatAGroupCounts()
    {
        QFETCH(QStringList, rules);
        QFETCH(int, age);
        zeroRentRules(rules);
        line(QStringLiteral("C1"), "漫畫");
        line(QStringLiteral("C2"), "漫畫", 0, "內閱");
        line(QStringLiteral("C3"), "小說");
        line(QStringLiteral("C4"), "漫畫", 2);
        line(QStringLiteral("C5"), "小說", 1);
        const BookAge a = BookAge(age);
        // The value of the 新書 column: 0 for old, 1 for new, 2 for next-new. It has to agree with
        // the age, because the line is written with the mark while the dating is told both.
        const int mark = a == BookAge::NextNew ? 2 : a == BookAge::New ? 1 : 0;
        const DueDates::Scanned book{QStringLiteral("零租"), QStringLiteral("外租"), QStringLiteral("漫畫"), a,
                                     a == BookAge::Old ? 0 : 2, a == BookAge::Old ? 0 : 7, mark};
        QVERIFY(scan(QStringLiteral("B1"), book).done());
        QTEST(dated(QStringLiteral("B1")).section(QLatin1Char(' '), 0, 0), "days");
    }

    // The scan's one read of the cart answers as the three reads it stands for.
    void cartCounts_data()
    {
        // In the second row the four lines hold two with mark 1. B3 has mark 2 and must not count
        // as a new line, hence "1 4 2".
        QTest::addColumn<QStringList>("lines");  // code:新書
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("counts");     // holds lines newLines
        QTest::newRow("empty cart") << QStringList{} << "B1" << "0 0 0";
        QTest::newRow("the code there") << QStringList{"B1:0", "B2:1", "B3:2", "B4:1"} << "B2" << "1 4 2";
        QTest::newRow("the code not there") << QStringList{"B1:0", "B2:1", "B3:2"} << "B9" << "0 3 1";
        QTest::newRow("no new lines") << QStringList{"B1:0", "B3:2"} << "B3" << "1 2 0";
    }
    void cartCounts()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, code);
        for (const QString &l : lines)
            line(l.section(QLatin1Char(':'), 0, 0), "漫畫", l.section(QLatin1Char(':'), 1).toInt());
        const CartLine::Counts c = CartLine::counts(code);
        // Must come before the value is read further down, since an empty optional may not be
        // dereferenced.
        QVERIFY(c.holdsCode.has_value());
        // Compares with the three separate calls as well as with the expected text, so a change to
        // one side alone is noticed.
        QCOMPARE(c.holdsCode, CartLine::inCart(code));
        QCOMPARE(c.lines, CartLine::lineCount());
        QCOMPARE(c.newLines, CartLine::newLineCount());
        QTEST(QStringLiteral("%1 %2 %3").arg(int(*c.holdsCode)).arg(c.lines).arg(c.newLines), "counts");
    }
    // With the table gone the answer has to be an empty optional and not false: a cart that could
    // not be read is not a cart without the book. The two counts are plain numbers and read 0, so
    // a caller can tell the failure by holdsCode only.
    void cartCountsUnread()
    {
        exec(QStringLiteral("DROP TABLE ") + CounterCart::table());
        const CartLine::Counts c = CartLine::counts(QStringLiteral("B1"));
        QVERIFY(!c.holdsCode.has_value());
        QVERIFY(!CartLine::inCart(QStringLiteral("B1")).has_value());
        QCOMPARE(c.lines, 0);
        QCOMPARE(c.newLines, 0);
    }

    void bookBoxAndRenewal()
    {
        dueRule("點數", "漫畫", 1, 2, 3, 2, 0, {0, 0, 1, 10, 2});
        dueRule("點數", "漫畫", 3, 30, 6, 1);  // no suspension: the first band's terms
        QVERIFY(scan(QStringLiteral("B1"), oldBook("漫畫", "外租", "點數")).done());
        // The book-box days are added to the due days: 3 + 2 = 5. 逾期停止 takes the value of 停租, 10.
        QCOMPARE(dated(QStringLiteral("B1")), QStringLiteral("3 5 1 10 2 10"));
        QVERIFY(scan(QStringLiteral("B2"), oldBook("漫畫", "外租", "點數")).done());
        QVERIFY(scan(QStringLiteral("B3"), oldBook("漫畫", "外租", "點數")).done());
        // Three books reach the second band: 6 days, and 6 + 1 = 7 for the box, while the renewal
        // values stay as they were.
        QCOMPARE(dated(QStringLiteral("B1")), QStringLiteral("6 7 1 10 2 10"));
    }

    void readingIn()
    {
        dueRule("零租", "漫畫", 1, 30, 3, 2, 0, {0, 0, 1, 9, 1});
        // A member reading in the shop needs the shop's 內閱 rules: the
        // refusal names them (the member's own class has rules), in the
        // window the owner adds them in.
        const PostingResult refused = scan(QStringLiteral("B1"), oldBook("漫畫", "內閱"));
        // The refusal comes after scan() has written B1, which therefore stays in the cart. That
        // is why the next step calls dateGroup() directly: another scan would add a second line.
        QVERIFY(refused.refused());
        QCOMPARE(refused.reason, int(DueDates::NoRuleForClass));
        QCOMPARE(refused.message,
                 QStringLiteral("在〔天數設定〕中,無〔會員類別=內閱〕的歸還設定,系統無法設定〔還書日期〕."));
        dueRule("內閱", "漫畫", 1, 30, 1, 1);
        QVERIFY(DueDates::dateGroup(oldBook("漫畫", "內閱"), kToday).done());
        // The 內閱 rule must exist, yet its 1 day is not used: the member's line stays due today.
        // The renewal values 1, 9, 1 come from the rule of the member's own class.
        QCOMPARE(dated(QStringLiteral("B1")), QStringLiteral("0 0 1 9 1 9"));
        // The walk-in reader is dated by the 內閱 rules.
        exec(QStringLiteral("DELETE FROM ") + CounterCart::table());
        // Here 內閱 is the class as well as the action, and now the rule's days do apply: 1 for the
        // due date and 1 + 1 = 2 for the box.
        QVERIFY(scan(QStringLiteral("W1"), oldBook("漫畫", "內閱", "內閱")).done());
        QCOMPARE(dated(QStringLiteral("W1")), QStringLiteral("1 2 0 0 0 0"));
    }

    // The class has a rule but not for this category, so the reason is NoRule and the message
    // names both. A class without any rule gives NoRuleForClass, as in the reading-in test.
    void noRuleForAnOldBook()
    {
        dueRule("零租", "漫畫", 1, 2, 3);
        const PostingResult r = scan(QStringLiteral("B1"), oldBook("小說"));
        QVERIFY(r.refused());
        QCOMPARE(r.reason, int(DueDates::NoRule));
        QCOMPARE(r.message, QStringLiteral("在〔天數設定〕中,無〔會員類別=零租,書籍類別=小說〕的歸還設定,"
                                           "系統無法設定〔還書日期〕."));
    }

    void newBooks()
    {
        dueRule("零租", "漫畫", 5, 30, 3);  // matches no count of these scans
        QVERIFY(scan(QStringLiteral("N1"), newBook("漫畫", 2, 7)).done());
        // No band matches, so the book's own days are used and the box date falls one day after
        // the due date: 2 and 3, then 7 and 8 once there are two new books.
        QCOMPARE(dated(QStringLiteral("N1")), QStringLiteral("2 3 0 0 0 0"));
        QVERIFY(scan(QStringLiteral("N2"), newBook("漫畫", 2, 7)).done());
        QCOMPARE(dated(QStringLiteral("N1")), QStringLiteral("7 8 0 0 0 0"));
        QCOMPARE(dated(QStringLiteral("N2")), QStringLiteral("7 8 0 0 0 0"));
        // With a matching row the books keep their own days.
        dueRule("零租", "漫畫", 0, 4, 9, 0, 0, {0, 0, 1, 4, 1});
        QVERIFY(scan(QStringLiteral("N3"), newBook("漫畫", 2, 7)).done());
        // Three new books now match the band 0 to 4. They go back from 7 to their own 2 days, not
        // to the rule's 9, and take only the renewal values from the row.
        QCOMPARE(dated(QStringLiteral("N1")), QStringLiteral("2 3 1 4 1 4"));
        // A new book without days of its own is dated with the old ones.
        QVERIFY(scan(QStringLiteral("N4"), newBook("漫畫", 0)).done());
        QCOMPARE(dated(QStringLiteral("N4")), QStringLiteral("9 9 1 4 1 4"));
    }

    void cumulativePass()
    {
        // One rule for 1 to 4 lines that dates old ones only. The lines below are chosen so that
        // what counts toward the band and what gets dated are different sets.
        cumulativeRule("零租", "雜誌,漫畫", 1, 4, 0, 1, 5, 2, 8);
        line(QStringLiteral("M1"), "雜誌");
        line(QStringLiteral("M2"), "漫畫");
        line(QStringLiteral("G1"), "少女漫畫");       // not in the list though its name holds one
        line(QStringLiteral("Y1"), "雜誌", 0, "內閱", "零租", "Y");  // counts, not dated
        line(QStringLiteral("N1"), "雜誌", 1);        // a new line: the rule dates old ones only
        line(QStringLiteral("P1"), "雜誌", 0, "外租", "點數");  // another class
        PostingResult r = DueDates::applyCumulative(kToday);
        QVERIFY(r.done());
        // M1, M2, Y1, N1 and P1 are counted, P1 even though its class is another. Five is above
        // the band, so nothing is dated, and that is still a success with a count of 0.
        QCOMPARE(r.count, qint64(0));  // five lines in the list: outside 1-4
        exec(QStringLiteral("DELETE FROM ") + CounterCart::table() + QStringLiteral(" WHERE 國際書碼 = 'P1'"));
        r = DueDates::applyCumulative(kToday);
        // Four lines match, but Y1 is read in and N1 is new, which leaves M1 and M2 to be dated.
        QCOMPARE(r.count, qint64(2));
        // Unlike in dateGroup(), the box days count from today and are not added to the due days:
        // 5 and 2. 逾期停止 stays 0 although 停租 is 8.
        QCOMPARE(dated(QStringLiteral("M1")), QStringLiteral("5 2 1 8 2 0"));
        QCOMPARE(dated(QStringLiteral("M2")), QStringLiteral("5 2 1 8 2 0"));
        for (const char *kept : {"G1", "Y1", "N1"})
            QCOMPARE(dated(QString::fromLatin1(kept)), QStringLiteral("0 0 0 0 0 0"));
        // After the pass the scratch table holds two rows, as many as there were lines dated.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + DueDates::scratchTable()).toLongLong(), 2);

        // Two rules over a line: the later one stands.
        cumulativeRule("零租", "雜誌", 1, 9, 1, 1, 9, 9, 3);
        // The count adds up over the rules and not over the lines: M1 and M2 by the first, M1 and
        // N1 by the second. M1 is counted twice.
        QCOMPARE(DueDates::applyCumulative(kToday).count, qint64(4));
        QCOMPARE(dated(QStringLiteral("M1")), QStringLiteral("9 9 1 3 2 0"));
        QCOMPARE(dated(QStringLiteral("N1")), QStringLiteral("9 9 1 3 2 0"));
        // A 漫畫 line is not in the second rule's list, so it keeps the dates of the first.
        QCOMPARE(dated(QStringLiteral("M2")), QStringLiteral("5 2 1 8 2 0"));
    }

    void aRefusedScanLeavesTheCart()
    {
        // The band ends at 2 books. B1 and B2 fit in it; the third scan makes 3 and finds no rule,
        // which is what brings about the refusal.
        dueRule("零租", "漫畫", 1, 2, 3);
        line(QStringLiteral("B1"), "漫畫");
        line(QStringLiteral("B2"), "漫畫");
        QVERIFY(DueDates::dateGroup(oldBook("漫畫"), kToday).done());
        // Would set 11 days if it took effect, so dates left behind by a half-done scan would be
        // easy to see.
        cumulativeRule("零租", "漫畫", 1, 30, 0, 1, 11, 11);
        BookScan::Book book;
        book.code = QStringLiteral("B3");
        book.category = QStringLiteral("漫畫");
        FeeQuote::Quote quote;
        quote.found = true;
        const CartLine::Member member{QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("90"), {},
                                      QStringLiteral("外租"), false};
        const PostingResult r = CartLine::addToCart(book, quote, member, QDateTime(kToday, QTime(10, 0)), true);
        QVERIFY(r.refused());
        // The line of B3 is written before its group is dated, so its absence shows that the
        // insert was undone with the rest. B1 must still have its 3 days.
        QCOMPARE(dated(QStringLiteral("B3")), QStringLiteral("gone"));
        QCOMPARE(dated(QStringLiteral("B1")), QStringLiteral("3 3 0 0 0 0"));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table()).toLongLong(), 2);
    }

    void theLineAScanWrites_data()
    {
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("noDiscount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("returnAtOnce");
        QTest::addColumn<QString>("row");  // 動作 租金 折數 新書 自還
        // The book is the same in each row, with 12.5 for taking out and 4 for reading in the
        // shop; the member, the action and the discount flag decide what ends up in the line.
        QTest::newRow("take-out") << "零租" << "外租" << "0" << "90" << false << "外租 12.5 90 1 N";
        QTest::newRow("reading in") << "零租" << "內閱" << "0" << "90" << true << "內閱 4 90 1 Y";
        QTest::newRow("monthly member pays no rent") << "包月" << "外租" << "0" << "90" << false << "外租 0 90 1 N";
        // A book marked as without discount is written with 100 in place of the member's 90, while
        // an empty rate is written as 0. The rent itself is stored before any discount: it stays
        // 12.5 in both.
        QTest::newRow("a book without member discount") << "零租" << "外租" << "1" << "90" << false
                                                         << "外租 12.5 100 1 N";
        QTest::newRow("empty rate") << "零租" << "外租" << "0" << "" << false << "外租 12.5 0 1 N";
    }
    void theLineAScanWrites()
    {
        QFETCH(QString, memberClass);
        QFETCH(QString, action);
        QFETCH(QString, noDiscount);
        QFETCH(QString, rate);
        QFETCH(bool, returnAtOnce);
        // A band from 0 to 30 under 全部 fits any count, so the dating cannot refuse. The 內閱 rule
        // below it is needed for the row that reads in.
        dueRule(memberClass.toUtf8().constData(), "全部", 0, 30, 3);
        dueRule("內閱", "全部", 0, 30, 1);
        BookScan::Book book;
        book.code = QStringLiteral("B1");
        book.shopCode = QStringLiteral("S1");
        book.title = QStringLiteral("T");
        book.volume = *Money::parse(QStringLiteral("2.5"));
        book.category = QStringLiteral("漫畫");
        book.listPrice = Money::whole(180);
        book.noDiscount = noDiscount;
        FeeQuote::Quote quote;
        quote.found = true;
        // Age and days go together: with 2 days of its own the book is dated by those, and its
        // line gets the 新書 mark 1 expected in every row.
        quote.age = BookAge::New;
        quote.dueDays = 2;
        quote.takeOut = *Money::parse(QStringLiteral("12.5"));
        quote.inShop = Money::whole(4);
        quote.overdue = Money::whole(3);
        const CartLine::Member member{QStringLiteral("V1"), memberClass, rate, QStringLiteral("V1-2"), action,
                                      returnAtOnce};
        QVERIFY(CartLine::addToCart(book, quote, member, QDateTime(kToday, QTime(10, 5, 9)), false).done());
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table());
        QCOMPARE(rs.RecordCount(), 1);
        QTEST(QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(rs.text(QStringLiteral("動作")), rs.money(QStringLiteral("租金")).text())
                  .arg(rs.integer(QStringLiteral("折數")))
                  .arg(rs.integer(QStringLiteral("新書")))
                  .arg(rs.text(QStringLiteral("自還"))),
              "row");
        // A volume can be a fraction, so 集數 goes through Money and must come back as 2.5, not
        // rounded.
        QCOMPARE(rs.money(QStringLiteral("集數")).text(), QStringLiteral("2.5"));
        QCOMPARE(rs.money(QStringLiteral("逾期金")), Money::whole(3));
        QCOMPARE(rs.text(QStringLiteral("租書時間")), QStringLiteral("10:05:09"));
        QCOMPARE(rs.text(QStringLiteral("回饋")), QStringLiteral("N"));
        QVERIFY(rs.isNull(QStringLiteral("生效日期")));
        QCOMPARE(rs.text(QStringLiteral("副卡號")), QStringLiteral("V1-2"));
        // The book's own 2 days apply in every row, the one reading in included, and not the 3 or
        // 1 days of the rules.
        QCOMPARE(rs.date(QStringLiteral("限還日期")), kToday.addDays(2));
    }

    // Each case crosses a boundary that wrong date arithmetic would miss: 31 January to 1
    // February, 1 March back to the 29th in a leap year, and New Year's Day back to December.
    void moveLine_data()
    {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QDate>("moved");
        QTest::newRow("later across a month") << QDate(2027, 1, 31) << qint64(1) << QDate(2027, 2, 1);
        QTest::newRow("earlier into a leap February") << QDate(2028, 3, 1) << qint64(-1) << QDate(2028, 2, 29);
        QTest::newRow("earlier across a year") << QDate(2027, 1, 1) << qint64(-1) << QDate(2026, 12, 31);
        QTest::newRow("no change") << QDate(2027, 1, 1) << qint64(0) << QDate(2027, 1, 1);
    }
    void moveLine()
    {
        QFETCH(QDate, due);
        QFETCH(qint64, days);
        QFETCH(QDate, moved);
        line(QStringLiteral("B1"), "漫畫");
        // The box date is set two days after the due date, so that the test can see both move by
        // the same number of days and keep that gap.
        exec(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET 限還日期 = ?, 限還書箱 = ?"),
             {Clock::dateText(due), Clock::dateText(due.addDays(2))});
        const std::optional<SqlResult> r = DueDates::moveLine(QStringLiteral("B1"), days);
        // Two questions in one: the optional is empty if the code is not in the cart, and the
        // result inside tells whether the update worked.
        QVERIFY(r && *r);
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table());
        QCOMPARE(rs.date(QStringLiteral("限還日期")), moved);
        QCOMPARE(rs.date(QStringLiteral("限還書箱")), moved.addDays(2));
        // A code that is not in the cart gives an empty optional, not a failed result.
        QVERIFY(!DueDates::moveLine(QStringLiteral("NOPE"), 1));
    }
};

// The guiless form starts a QCoreApplication, so these tests need no display. The .moc include has
// to follow, as the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDueDates)
#include "tstdb_duedates.moc"
