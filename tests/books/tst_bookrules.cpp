// The book editor's box rules: leading numbers, 加1集, the purchase price and
// its rounding, the columns a save writes, the stock records and the transfer
// proposals.
#include "books/BookFields.h"
#include "books/BookPostings.h"
#include "core/Clock.h"
#include "core/Records.h"

#include <QtTest>

// Checks the editor's number, price and column rules on plain strings and BookBoxes values, with
// no database. Table-driven tests take typed texts from their data functions, and the others fill
// numbered boxes and look the resulting columns up by name. Clock and StaffSession are shared by
// the whole process: cleanup puts the clock back, while a test that sets a staff name clears it as
// its last step.
class TestBookRules : public QObject {
    Q_OBJECT

    static QVariant column(const QList<QPair<QString, QVariant>> &cols, const QString &name)
    {
        // A linear search that returns the first column of that name; a second one of the same
        // name would go unnoticed here.
        for (const auto &c : cols)
            if (c.first == name)
                return c.second;
        // A text that no real column holds, so an absent column fails a comparison visibly. The
        // renter check in saveColumns relies on it to prove that 卡號 is not written.
        return QStringLiteral("<missing>");
    }

private slots:
    // QtTest runs this after each test and each data row. Without it the day fixed in saveColumns
    // would still be today for the tests that follow.
    void cleanup() { Clock::reset(); }

    void leadingNumber_data()
    {
        // The three results differ on purpose: leading reads the number a text starts with, whole
        // rounds that to an integer with halves to even, and isNumber asks whether the entire
        // text, blanks aside, is a number. So 12abc leads with 12 but is no number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("leading");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<bool>("isNumber");
        QTest::newRow("plain") << "12" << 12.0 << qint64(12) << true;
        QTest::newRow("digits then letters") << "12abc" << 12.0 << qint64(12) << false;
        QTest::newRow("empty") << "" << 0.0 << qint64(0) << false;
        QTest::newRow("letters") << "abc" << 0.0 << qint64(0) << false;
        QTest::newRow("blanks before") << "  7" << 7.0 << qint64(7) << true;
        QTest::newRow("negative") << "-1" << -1.0 << qint64(-1) << true;
        QTest::newRow("fraction") << "2.5" << 2.5 << qint64(2) << true;
        // 3.5 goes up to 4 while 2.5 above goes down to 2. The pair tells rounding to even from
        // rounding half up (2.5 to 3) and from cutting (3.5 to 3).
        QTest::newRow("half rounds to even up") << "3.5" << 3.5 << qint64(4) << true;
        QTest::newRow("above half") << "2.51" << 2.51 << qint64(3) << true;
        QTest::newRow("one point zero") << "1.0" << 1.0 << qint64(1) << true;
        QTest::newRow("blanks around") << " 75 " << 75.0 << qint64(75) << true;
        // Only whole is capped, at eighteen nines, because the value is past what a qint64 can
        // hold (about 9.2 times 10 to the 18). The leading double stays as typed.
        QTest::newRow("huge is capped") << "123456789012345678901" << 123456789012345678901.0
                                        << qint64(999999999999999999LL) << true;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, leading);
        QCOMPARE(BookNumbers::leading(text), leading);
        // QTEST takes the expected value from the data column named here, so the name must match
        // its addColumn text exactly.
        QTEST(BookNumbers::whole(text), "whole");
        QTEST(BookNumbers::isNumber(text), "isNumber");
    }

    void addOneVolume_data()
    {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("next");
        // One is added to the leading number and its fraction survives; a text without a number
        // counts as 0. Thus 12abc becomes 13, losing its letters, and abc becomes 1.
        QTest::newRow("3") << "3" << "4";
        QTest::newRow("empty") << "" << "1";
        QTest::newRow("half volume") << "2.5" << "3.5";
        QTest::newRow("digits then letters") << "12abc" << "13";
        QTest::newRow("letters") << "abc" << "1";
        QTest::newRow("blanks before") << "  9" << "10";
    }
    void addOneVolume()
    {
        QFETCH(QString, volume);
        QTEST(BookNumbers::plusOne(volume), "next");
    }

    void purchasePrice_data()
    {
        // The cost is price times rate over 100, rounded half to even. Rate and cost each have a
        // before and an after because the call may rewrite both.
        QTest::addColumn<QString>("listPrice");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("costBefore");
        QTest::addColumn<QString>("rateAfter");
        QTest::addColumn<QString>("costAfter");
        QTest::newRow("97.5 to even 98") << "130" << "75" << "0" << "75" << "98";
        QTest::newRow("82.5 to even 82") << "110" << "75" << "0" << "75" << "82";
        QTest::newRow("112.5 to even 112") << "150" << "75" << "0" << "75" << "112";
        QTest::newRow("exact") << "200" << "60" << "0" << "60" << "120";
        // 76.5 exactly: to even; a floating-point rate 0.45 would give 77.
        QTest::newRow("no floating-point drift") << "170" << "45" << "0" << "45" << "76";
        // The cost before is 9 so that a calculation which left the box alone could not pass as a
        // right result.
        QTest::newRow("above 16 bits") << "50000" << "100" << "9" << "100" << "50000";
        QTest::newRow("above 16 bits, rate") << "70000" << "75" << "9" << "75" << "52500";
        // A rate without a number is replaced by 100 in the rate box itself, so the full price
        // becomes the cost.
        QTest::newRow("empty rate becomes 100") << "130" << "" << "9" << "100" << "130";
        QTest::newRow("letters in rate become 100") << "80" << "x" << "9" << "100" << "80";
        QTest::newRow("empty price keeps the cost") << "" << "75" << "42" << "75" << "42";
        // The leading 12 is not used here: 12 at 75 would give 9, but the text is not wholly a
        // number, so the cost stays 42.
        QTest::newRow("price not a whole number keeps the cost") << "12abc" << "75" << "42" << "75" << "42";
        // 99.9 at 50 is 49.95, which rounds to 50.
        QTest::newRow("decimal price") << "99.9" << "50" << "0" << "50" << "50";
        // Zero is a valid price and overwrites the cost of 5, unlike an empty box, which keeps it.
        QTest::newRow("zero price") << "0" << "75" << "5" << "75" << "0";
    }
    void purchasePrice()
    {
        QFETCH(QString, listPrice);
        QFETCH(QString, rate);
        QFETCH(QString, costBefore);
        QString cost = costBefore;
        // Rate and cost are changed in place; the fetched rate is a local copy, so the data row
        // itself stays intact.
        BookNumbers::calcBkCost(listPrice, rate, cost);
        QTEST(rate, "rateAfter");
        QTEST(cost, "costAfter");
    }

    // 集數 and 定價 are stored as money (hundredths), fractions kept.
    void volumeAndPriceKeepFractions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "7" << qint64(700) << "7";
        QTest::newRow("half volume") << "2.5" << qint64(250) << "2.5";
        QTest::newRow("price with cents") << "99.5" << qint64(9950) << "99.5";
        QTest::newRow("blanks around") << " 12.25 " << qint64(1225) << "12.25";
        // 0.625 is 62.5 hundredths, which goes to the even 62 and so reads back as 0.62.
        QTest::newRow("past the hundredths, to even") << "0.625" << qint64(62) << "0.62";
        QTest::newRow("empty") << "" << qint64(0) << "0";
        QTest::newRow("leading number of a text") << "12.5x" << qint64(1250) << "12.5";
        QTest::newRow("no number") << "abc" << qint64(0) << "0";
    }
    void volumeAndPriceKeepFractions()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        BookBoxes b;
        // The same text goes into the volume box (10) and the list price box (11), as both follow
        // one storing rule.
        b.Txt[10] = typed;
        b.Txt[11] = typed;
        // Two copies at a unit price of 80 make the 合計 of 160 checked below. That total is in
        // whole units, while 定價 in the same record is in hundredths.
        b.Txt[12] = QStringLiteral("2");
        b.Txt[19] = QStringLiteral("80");
        const auto cols = b.bookColumns();
        QCOMPARE(column(cols, QStringLiteral("集數")), QVariant(stored));
        QCOMPARE(column(cols, QStringLiteral("定價")), QVariant(stored));
        QList<QPair<QString, QVariant>> stock;
        QVERIFY(b.stockRecord(&stock));
        QCOMPARE(column(stock, QStringLiteral("集數")), QVariant(stored));
        QCOMPARE(column(stock, QStringLiteral("定價")), QVariant(stored));
        QCOMPARE(column(stock, QStringLiteral("合計")), QVariant(qint64(160)));
        QTEST(Money::fromColumn(stored).text(), "shown");
    }

    // What a change writes: the columns that differ from the boxes as loaded,
    // with 異動 when any does.
    void changedColumns()
    {
        // Set before the columns are built, since 異動 takes the name from the session.
        StaffSession.StaffName = QStringLiteral("小明");
        BookBoxes loaded;
        loaded.Txt[0] = QStringLiteral("2025-01-02");
        loaded.Txt[5] = QStringLiteral("書");
        loaded.Txt[10] = QStringLiteral("2.5");
        BookBoxes now = loaded;
        QVERIFY(now.changedBookColumns(loaded).isEmpty());
        // Both texts store 250, so the comparison must be on column values and not on the typed
        // text.
        now.Txt[10] = QStringLiteral("2.50");  // the same volume
        QVERIFY(now.changedBookColumns(loaded).isEmpty());
        now.Txt[5] = QStringLiteral("書二");
        now.Chkend = true;
        const auto cols = now.changedBookColumns(loaded);
        // The title, the 完篇 tick and the 異動 that accompanies any change; the volume stays out.
        QCOMPARE(cols.size(), 3);
        QCOMPARE(column(cols, QStringLiteral("書名")), QVariant(QStringLiteral("書二")));
        QCOMPARE(column(cols, QStringLiteral("完篇")), QVariant(qint64(1)));
        QCOMPARE(column(cols, QStringLiteral("異動")), QVariant(QStringLiteral("小明")));
        // cleanup resets only the clock, so the staff name has to be cleared here.
        StaffSession.clear();
    }

    void saveColumns()
    {
        Clock::set(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
        StaffSession.StaffName = QStringLiteral("小明");
        BookBoxes b;
        b.Txt[0] = QStringLiteral("2024-02-30");  // no such day
        b.Txt[1] = QStringLiteral("  978X  ");
        b.Txt[5] = QStringLiteral(" 書 ");
        b.Txt[10] = QStringLiteral("12abc");
        b.Txt[13] = QStringLiteral("-1");
        b.Txt[14] = QStringLiteral(" 22:00:00");
        b.Txt[16] = QStringLiteral(" 備 ");
        b.Txt[25] = QStringLiteral("someone else");
        b.Chky = true;
        const auto cols = b.bookColumns();
        // A date that does not exist is replaced by today, which is the day set on the clock
        // above.
        QCOMPARE(column(cols, QStringLiteral("建檔日期")), QVariant(QStringLiteral("2025-03-04")));
        QCOMPARE(column(cols, QStringLiteral("國際書碼")), QVariant(QStringLiteral("978X")));
        QCOMPARE(column(cols, QStringLiteral("書名")), QVariant(QStringLiteral("書")));
        QCOMPARE(column(cols, QStringLiteral("集數")), QVariant(qint64(1200)));  // hundredths
        QCOMPARE(column(cols, QStringLiteral("借出")), QVariant(qint64(-1)));
        // The code and title lose their outer blanks, but the time and the remark are stored
        // exactly as typed.
        QCOMPARE(column(cols, QStringLiteral("時間")), QVariant(QStringLiteral(" 22:00:00")));
        QCOMPARE(column(cols, QStringLiteral("備註")), QVariant(QStringLiteral(" 備 ")));
        // The name comes from the session; the text put in box 25 has no effect on it.
        QCOMPARE(column(cols, QStringLiteral("異動")), QVariant(QStringLiteral("小明")));
        QCOMPARE(column(cols, QStringLiteral("年禁")), QVariant(qint64(1)));
        QCOMPARE(column(cols, QStringLiteral("完篇")), QVariant(qint64(0)));
        // The renter columns are the counter's.
        QCOMPARE(column(cols, QStringLiteral("卡號")), QVariant(QStringLiteral("<missing>")));

        // Slashes and single digits are accepted and normalised to the ISO form.
        b.Txt[0] = QStringLiteral("2024/2/9");
        QCOMPARE(column(b.bookColumns(), QStringLiteral("建檔日期")), QVariant(QStringLiteral("2024-02-09")));
        StaffSession.clear();
    }

    void stockRecordCarriesCopiesTimesPrice()
    {
        BookBoxes b;
        b.Txt[1] = QStringLiteral("978A ");
        b.Txt[12] = QStringLiteral("4");
        b.Txt[18] = QStringLiteral("75");
        b.Txt[19] = QStringLiteral("75");
        QList<QPair<QString, QVariant>> row;
        QVERIFY(b.stockRecord(&row));
        QCOMPARE(column(row, QStringLiteral("數量")), QVariant(qint64(4)));
        QCOMPARE(column(row, QStringLiteral("單價")), QVariant(qint64(75)));
        QCOMPARE(column(row, QStringLiteral("合計")), QVariant(qint64(300)));
        // With the remark box left empty the stock record carries 無.
        QCOMPARE(column(row, QStringLiteral("備註")), QVariant(QStringLiteral("無")));
        QCOMPARE(column(row, QStringLiteral("國際書碼")), QVariant(QStringLiteral("978A")));

        // The product of these two is near 10 to the 36, far past a qint64, so the record is
        // refused instead of carrying a wrapped total.
        b.Txt[12] = QStringLiteral("999999999999999999");
        b.Txt[19] = QStringLiteral("999999999999999999");
        QVERIFY(!b.stockRecord(&row));
    }

    void transferProposals()
    {
        // Day and month are both below 13, so a note with the two swapped would read 08-07 and
        // fail.
        const QDate day(2025, 7, 8);
        using namespace BookPostings;
        // Out proposes a stock of 0, in and back propose 1. The 識別碼 in the note repeats that
        // figure, and a transfer back proposes no note.
        QCOMPARE(transferProposal(TransferOut, day).stock, QStringLiteral("0"));
        QCOMPARE(transferProposal(TransferOut, day).note,
                 QStringLiteral("調出至:xx店\r\n調出日期:07-08-2025\r\n識別碼:0"));
        QCOMPARE(transferProposal(TransferIn, day).stock, QStringLiteral("1"));
        QCOMPARE(transferProposal(TransferIn, day).note,
                 QStringLiteral("從:xx店調入\r\n調入日期:07-08-2025\r\n識別碼:1"));
        QCOMPARE(transferProposal(TransferBack, day).stock, QStringLiteral("1"));
        QCOMPARE(transferProposal(TransferBack, day).note, QString());
    }
};

// The moc include after this line supplies the meta-object code for a Q_OBJECT class defined in a
// cpp file; without it the program would not link.
QTEST_MAIN(TestBookRules)
#include "tst_bookrules.moc"
