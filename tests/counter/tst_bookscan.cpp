// The checks of a scanned book before it is priced: the member's deposit and
// limits, 18+ books by the full birthday, new stock kept in the shop.
#include "counter/BookScan.h"

#include <QtTest>

using BookScan::AgeCheck;
// Checks the rules a scanned book must meet before it is priced, by feeding fixed tables of input
// to the BookScan functions and comparing their answers. Each `_data` slot fills the table for the
// slot of the same name, which Qt Test runs once per row and which fetches its columns by name.
// Today's date and the clock are passed in as arguments, so the results do not depend on the day
// the test runs. Each run builds its own Book or gate, so no row affects the next.
Q_DECLARE_METATYPE(BookScan::AgeCheck)

class TestBookScan : public QObject {
    Q_OBJECT
private slots:
    void age_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<int>("lifted");
        // addColumn needs a metatype for the enum, which Q_DECLARE_METATYPE above provides.
        QTest::addColumn<AgeCheck>("check");
        // Today is 2026-05-20 (ROC 115).
        QTest::newRow("18 today") << "0970520" << 0 << AgeCheck::Passes;
        // ROC year 97 is 97 + 1911 = 2008, so the 18th birthday falls on 2026-05-21, one day after
        // today. Subtracting years alone, 2026 - 2008 = 18, would let the book through.
        QTest::newRow("18 tomorrow, same birth year") << "0970521" << 0 << AgeCheck::Refused;
        QTest::newRow("born in the threshold year, late") << "971231" << 0 << AgeCheck::Refused;
        // Six digits leave two for the ROC year: 85 is 1996, so the member is 30.
        QTest::newRow("six digits, year 85") << "850312" << 0 << AgeCheck::Passes;
        QTest::newRow("six digits, year 99") << "990101" << 0 << AgeCheck::Refused;
        // Seven digits give the year three: 100 is 2011, so the member is 15.
        QTest::newRow("seven digits, year 100") << "1000101" << 0 << AgeCheck::Refused;
        QTest::newRow("card's AD form") << "2008/05/20" << 0 << AgeCheck::Passes;
        QTest::newRow("card's AD form, a day short") << "2008/05/21" << 0 << AgeCheck::Refused;
        // Lifted is an answer of its own, so a caller can tell a waived refusal from a member who
        // is old enough.
        QTest::newRow("under 18, lifted") << "0990101" << 1 << AgeCheck::Lifted;
        QTest::newRow("empty") << "" << 0 << AgeCheck::BirthdayIncomplete;
        QTest::newRow("too short") << "8503" << 0 << AgeCheck::BirthdayIncomplete;
        // The length is right, but month 13 and day 41 do not exist, so the digits must also form
        // a real date.
        QTest::newRow("no date") << "0991341" << 0 << AgeCheck::BirthdayIncomplete;
    }
    void age()
    {
        QFETCH(QString, birthday);
        QFETCH(int, lifted);
        BookScan::Book b;
        b.adultsOnly = true;
        QTEST(BookScan::ageCheck(b, birthday, lifted, QDate(2026, 5, 20)), "check");
        // Without the adults-only mark the answer is Passes in every row, even for an empty or
        // impossible birthday and for the lifted row.
        b.adultsOnly = false;
        QCOMPARE(BookScan::ageCheck(b, birthday, lifted, QDate(2026, 5, 20)), AgeCheck::Passes);
    }

    void inShopOnly_data()
    {
        QTest::addColumn<int>("days");      // 借出
        QTest::addColumn<int>("age");       // days since 建檔日期
        QTest::addColumn<QString>("time");  // now
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<bool>("takingOut");
        QTest::addColumn<bool>("refused");
        QTest::newRow("0 days, before the time") << 0 << 0 << "13:59:59" << "零租" << true << true;
        // The release time itself is already free: 13:59:59 is refused, 14:00:00 is not.
        QTest::newRow("0 days, at the time") << 0 << 0 << "14:00:00" << "零租" << true << false;
        QTest::newRow("3 days, day 0") << 3 << 0 << "23:00:00" << "零租" << true << true;
        QTest::newRow("3 days, day 2") << 3 << 2 << "23:00:00" << "零租" << true << true;
        QTest::newRow("3 days, day 3 before the time") << 3 << 3 << "09:00:00" << "零租" << true << true;
        // The book is released at the release time on the filing date plus its days: filed
        // 2026-05-17 with 3 days, it may leave from 2026-05-20 14:00. On day 4 the hour no longer
        // matters.
        QTest::newRow("3 days, day 3 after the time") << 3 << 3 << "15:00:00" << "零租" << true << false;
        QTest::newRow("3 days, day 4") << 3 << 4 << "09:00:00" << "零租" << true << false;
        // -1 means no holding period, while 0 still keeps the book in until the release time of
        // its filing day.
        QTest::newRow("no period") << -1 << 0 << "09:00:00" << "零租" << true << false;
        QTest::newRow("reading in the shop") << 3 << 0 << "09:00:00" << "零租" << false << false;
        QTest::newRow("walk-in reader") << 3 << 0 << "09:00:00" << "內閱" << true << false;
    }
    void inShopOnly()
    {
        QFETCH(int, days);
        QFETCH(int, age);
        QFETCH(QString, time);
        QFETCH(QString, memberClass);
        QFETCH(bool, takingOut);
        const QDate today(2026, 5, 20);
        BookScan::Book b;
        b.inShopDays = days;
        b.created = today.addDays(-age);
        b.releaseTime = QTime(14, 0);
        const QDateTime now(today, QTime::fromString(time, QStringLiteral("HH:mm:ss")));
        QTEST(BookScan::inShopOnly(b, memberClass, takingOut, now), "refused");
    }

    void limits_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("inCart");
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<bool>("refused");
        // The scanned book counts as well: 2 out + 1 in the cart + 1 scanned = 4, over the limit
        // of 3. The next row comes to exactly 3 and is allowed.
        QTest::newRow("would pass the limit") << 3 << 2 << 1 << "零租" << true;
        QTest::newRow("reaches it") << 3 << 2 << 0 << "零租" << false;
        QTest::newRow("no limit") << 0 << 20 << 20 << "零租" << false;
        QTest::newRow("walk-in reader") << 1 << 5 << 5 << "內閱" << false;
    }
    void limits()
    {
        QFETCH(int, limit);
        QFETCH(int, out);
        QFETCH(int, inCart);
        QFETCH(QString, memberClass);
        QTEST(BookScan::overBookLimit(limit, out, inCart, memberClass), "refused");
        // Both limits follow the same arithmetic, so they share one table; a change to one alone
        // fails here.
        QTEST(BookScan::overNewBookLimit(limit, out, inCart, memberClass), "refused");
    }

    void deposit_data()
    {
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QString>("warn");
        QTest::addColumn<int>("atCheckout");
        QTest::addColumn<QString>("pledge");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("standing");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("missing");
        // The 50 points do not stand in for a deposit, because this class must pay in money.
        QTest::newRow("zero-rent, nothing paid") << "零租" << "Y" << 0 << "押金" << 0 << 0 << 50 << true;
        QTest::newRow("zero-rent, typed") << "零租" << "Y" << 0 << "押金" << 100 << 0 << 0 << false;
        QTest::newRow("zero-rent, standing deposit") << "零租" << "Y" << 0 << "押金" << 0 << 300 << 0 << false;
        QTest::newRow("pledge not money") << "包月" << "Y" << 0 << "身份證" << 0 << 0 << 0 << false;
        // For this class the points balance decides: 100 typed does not help at 0 points, while
        // the next row passes with 5 points and nothing typed.
        QTest::newRow("points, none left") << "點數" << "Y" << 0 << "押金" << 100 << 0 << 0 << true;
        QTest::newRow("points left") << "點數" << "Y" << 0 << "押金" << 0 << 0 << 5 << false;
        QTest::newRow("member not asked") << "零租" << "N" << 0 << "押金" << 0 << 0 << 0 << false;
        QTest::newRow("asked at checkout") << "零租" << "Y" << 1 << "押金" << 0 << 0 << 0 << false;
        QTest::newRow("walk-in reader") << "內閱" << "Y" << 0 << "押金" << 0 << 0 << 0 << false;
    }
    void deposit()
    {
        QFETCH(QString, memberClass);
        QFETCH(QString, warn);
        QFETCH(int, atCheckout);
        QFETCH(QString, pledge);
        QFETCH(int, typed);
        QFETCH(int, standing);
        QFETCH(int, points);
        // The braces fill DepositGate by position, and in another order than the columns: warn
        // comes before the class. Swapping two neighbours of the same type would still compile and
        // test the wrong thing.
        const BookScan::DepositGate g{warn,        memberClass,          pledge,
                                      1,           atCheckout,           Money::whole(typed),
                                      Money::whole(standing), Money::whole(points)};
        QTEST(BookScan::depositMissing(g), "missing");
    }

    void conditionWords_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("line");
        QTest::newRow("normal") << 0 << "";
        QTest::newRow("pages missing") << 1 << "書況：缺頁 〔無法被租閱〕";
        QTest::newRow("taken off") << 6 << "書況：下架 〔無法被租閱〕";
        // A condition without a word of its own still refuses the book; only the word is left
        // blank.
        QTest::newRow("unknown") << 7 << "書況： 〔無法被租閱〕";
    }
    void conditionWords()
    {
        QFETCH(int, condition);
        QFETCH(QString, line);
        BookScan::Book b;
        b.code = QStringLiteral("B1");
        b.title = QStringLiteral("T");
        b.condition = condition;
        const QString message = BookScan::conditionMessage(b);
        QCOMPARE(message.isEmpty(), line.isEmpty());
        // The condition is the third line of the message. value(2) gives an empty string if there
        // are fewer lines, so a shorter message fails the comparison instead of reading past the
        // end.
        if (!line.isEmpty())
            QCOMPARE(message.split(QLatin1Char('\n')).value(2), line);
    }
};

QTEST_GUILESS_MAIN(TestBookScan)
#include "tst_bookscan.moc"
