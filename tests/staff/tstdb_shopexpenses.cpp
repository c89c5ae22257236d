// The shop expense journal: entries of a day, daily totals of a month or a
// period, and a change that reaches the picked entry while other stations add.
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "staff/ShopExpenses.h"

#include <QtTest>

using namespace MSSQLMod;

namespace {
// Pins the program's clock to one moment, which the journal then stores as the time of an entry or
// of a change. The text must match the pattern exactly, seconds included, since fromString gives
// an invalid date and time for anything else.
void at(const QString &moment)
{
    Clock::set(QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Adds an entry as if it were made at the given moment, always by the same staff name and without
// notes. QVERIFY returns from the function it stands in, so a refused entry ends this helper while
// the calling test runs on with the failure already recorded.
void addAt(const QString &moment, const QString &item, const QString &amount)
{
    at(moment);
    QVERIFY(ShopExpenses::add(QStringLiteral("店員"), item, amount, QString()).done());
}
}  // namespace

// Tests of the journal's functions without a window. Qt Test runs init and cleanup around each
// test function and around each row of a data table, so every case starts from its own shop and
// can count rows from zero.
class TestShopExpenses : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup()
    {
        // The clock is shared by the whole program, so a moment set by at() would otherwise last
        // into the next test.
        Clock::reset();
        shop.reset();
    }

    // The given day lies in the middle, on the first or on the last day of its month, since the
    // range must not depend on where in the month it falls.
    void monthRange_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("leap February") << QDate(2024, 2, 14) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February") << QDate(2023, 2, 14) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        // 2100 divides by 100 but not by 400, so it is no leap year and its February has 28 days.
        QTest::newRow("century not leap") << QDate(2100, 2, 1) << QDate(2100, 2, 1) << QDate(2100, 2, 28);
        QTest::newRow("30 days") << QDate(2024, 4, 30) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
        QTest::newRow("31 days") << QDate(2024, 12, 1) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    }
    void monthRange()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const ShopExpenses::Range r = ShopExpenses::monthRange(day);
        QCOMPARE(r.first, first);
        QCOMPARE(r.last, last);
    }

    // Entries are placed on the very edges of the month: one second before it starts, at its first
    // second, at the last second of the 29th and at the first second of March. A range that stops
    // at the midnight opening its last day would lose both entries of the 29th.
    void leapFebruaryTotalsRunToThe29th()
    {
        addAt(QStringLiteral("2024-01-31 23:59:59"), QStringLiteral("前月"), QStringLiteral("1"));
        addAt(QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("月初"), QStringLiteral("10"));
        // With the -0.50 inserted below, the 29th comes to 2050 - 50 = 2000 hundredths, shown as
        // 20 without decimals.
        addAt(QStringLiteral("2024-02-29 10:00:00"), QStringLiteral("月底"), QStringLiteral("20.5"));
        // A negative amount a box no longer takes, kept from older data.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES ('店員', '2024-02-29 23:59:59', '月底', ?)"),
                        {Money::fromHundredths(-50).toColumn()}));
        addAt(QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("次月"), QStringLiteral("100"));
        const ShopExpenses::Range r = ShopExpenses::monthRange(QDate(2024, 2, 10));
        const auto days = ShopExpenses::dailyTotals(r.first, r.last);
        QVERIFY(days);
        // Four entries lie around February 1 and 29 and two more outside the month; the two on the
        // 29th fold into one line, and the 28 days without an entry... give no line.
        QCOMPARE(days->size(), 2);
        QCOMPARE(days->at(0).day, QDate(2024, 2, 29));  // newest day first
        QCOMPARE(days->at(0).total.text(), QStringLiteral("20"));
        QCOMPARE(days->at(1).day, QDate(2024, 2, 1));
        // The sum over the daily lines: 20 for the 29th and 10 for the 1st.
        QCOMPARE(ShopExpenses::total(*days).text(), QStringLiteral("30"));
        // A period whose first day is after its last has no days.
        QCOMPARE(ShopExpenses::dailyTotals(QDate(2024, 2, 29), QDate(2024, 2, 1))->size(), 0);
    }

    // The last entry is inserted by SQL because add() refuses an empty amount, while a stored row
    // may still lack one.
    void dayEntriesNewestFirstWithTheirTotal()
    {
        addAt(QStringLiteral("2024-06-01 09:00:00"), QStringLiteral("文具"), QStringLiteral("35"));
        addAt(QStringLiteral("2024-06-01 12:00:00"), QStringLiteral("便當"), QStringLiteral("80.25"));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目) VALUES ('店員', '2024-06-01 13:00:00', '未填金額')")));
        const auto entries = ShopExpenses::dayEntries(QDate(2024, 6, 1));
        QVERIFY(entries);
        QCOMPARE(entries->size(), 3);
        QCOMPARE(entries->at(0).item, QStringLiteral("未填金額"));
        // A missing amount is read as an empty optional, not as zero, so a caller has to test it
        // before using it.
        QVERIFY(!entries->at(0).amount);
        QCOMPARE(entries->at(1).item, QStringLiteral("便當"));
        // The entry without an amount adds nothing: 35 + 80.25 = 115.25.
        QCOMPARE(ShopExpenses::total(*entries).text(), QStringLiteral("115.25"));
        // A day without entries is an empty list, not a failed read.
        QCOMPARE(ShopExpenses::dayEntries(QDate(2024, 6, 2))->size(), 0);
    }

    // An empty refusal marks a row that must be accepted; the other rows give the exact message
    // expected.
    void invalidEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        const QString missing = QStringLiteral("{項目}必須有值,{金額}必須是數值!!");
        // The amount here is good, yet the message names both boxes: it is the one text used for a
        // missing item.
        QTest::newRow("no item") << "" << "10" << missing;
        QTest::newRow("no amount") << "文具" << "" << "〔金額〕不可空白";
        QTest::newRow("amount not a number") << "文具" << "十元" << "〔金額〕必須是數字";
        // Zero is the lower end of the allowed range and is accepted, unlike an empty amount.
        QTest::newRow("zero") << "文具" << "0" << "";
        // Money paid out: a negative amount would raise the day's takings.
        QTest::newRow("negative") << "退款" << "-20" << "〔金額〕必須介於 0 至 99999999.99";
        QTest::newRow("decimals") << "郵資" << "12.5" << "";
    }
    void invalidEntriesAreRefused()
    {
        QFETCH(QString, item);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        const bool accepted = refusal.isEmpty();
        const PostingResult r = ShopExpenses::add(QStringLiteral("店員"), item, amount, QString());
        QCOMPARE(r.done(), accepted);
        QCOMPARE(r.message, refusal);
        // Each row has a fresh shop, so the count is 1 after an accepted entry and 0 after a
        // refused one.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")).toLongLong(), accepted ? 1 : 0);
    }

    // The operator picks the second line of the day; another station adds a
    // newer entry before the save, which shifts every line down by one. The
    // change still reaches the picked entry, keeps who added it and when, and
    // notes who changed it.
    void aChangeWhileAnotherStationAdds()
    {
        addAt(QStringLiteral("2024-06-01 09:00:00"), QStringLiteral("文具"), QStringLiteral("35"));
        addAt(QStringLiteral("2024-06-01 10:00:00"), QStringLiteral("便當"), QStringLiteral("80"));
        const auto shown = ShopExpenses::dayEntries(QDate(2024, 6, 1));
        const qint64 picked = shown->at(1).rowId;  // 文具
        QCOMPARE(shown->at(1).item, QStringLiteral("文具"));

        at(QStringLiteral("2024-06-01 10:30:00"));
        QVERIFY(ShopExpenses::add(QStringLiteral("另一台"), QStringLiteral("飲料"), QStringLiteral("50"), QString()).done());

        // The clock moves on before the change, so that the time of the change (11:00) can be told
        // from the time of the entry (09:00).
        at(QStringLiteral("2024-06-01 11:00:00"));
        QVERIFY(ShopExpenses::change(picked, QStringLiteral("店長"), QStringLiteral("文具紙張"), QStringLiteral("40"),
                                     QStringLiteral("A4\r\n兩包"))
                    .done());
        const auto after = ShopExpenses::dayEntries(QDate(2024, 6, 1));
        QCOMPARE(after->size(), 3);
        // The order is by time of entry, newest first: 10:30, 10:00, 09:00. The change at 11:00
        // does not move the picked entry up.
        QCOMPARE(after->at(0).item, QStringLiteral("飲料"));
        QCOMPARE(after->at(1).item, QStringLiteral("便當"));
        QCOMPARE(after->at(1).amount->text(), QStringLiteral("80"));
        QCOMPARE(after->at(2).item, QStringLiteral("文具紙張"));
        QCOMPARE(after->at(2).amount->text(), QStringLiteral("40"));
        // The line break inside the notes comes back unaltered.
        QCOMPARE(after->at(2).notes, QStringLiteral("A4\r\n兩包"));
        QCOMPARE(after->at(2).staff, QStringLiteral("店員"));
        QCOMPARE(after->at(2).at, QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        // Who changed the entry and when are kept in columns of their own, which leaves the
        // original staff name and time as they were.
        const Recordset rs = OpenSqlRs(QStringLiteral("SELECT 修改員工, 修改日期 FROM 店內支出記錄 WHERE rid = ?"), {picked});
        QCOMPARE(rs.text(QStringLiteral("修改員工")), QStringLiteral("店長"));
        QCOMPARE(rs.text(QStringLiteral("修改日期")), QStringLiteral("2024-06-01 11:00:00"));
    }

    void changeRefusals()
    {
        // -1 means that no line is picked and is refused with a request to pick one.
        const PostingResult none = ShopExpenses::change(-1, QStringLiteral("店長"), QStringLiteral("x"), QStringLiteral("1"), {});
        QVERIFY(none.refused());
        QCOMPARE(none.message, QStringLiteral("請先指定(選取)要修改的資料項!!"));
        // No entry was added in this test, so 999 looks like a picked row that has since been
        // deleted. That is a different reason from nothing picked.
        const PostingResult gone = ShopExpenses::change(999, QStringLiteral("店長"), QStringLiteral("x"), QStringLiteral("1"), {});
        QVERIFY(gone.refused());
        QCOMPARE(gone.reason, int(ShopExpenses::Gone));
    }
};

QTEST_MAIN(TestShopExpenses)
#include "tstdb_shopexpenses.moc"
