// Book condition events, the batch settlement of a member's rentals, the
// condition figures, and the catalogue checks: stock against rentals, missing
// volumes, and a book's or a category's history.
#include "OtherStation.h"
#include "TestShop.h"
#include "RefusingTrigger.h"
#include "ShopRows.h"

#include "books/BookCondition.h"
#include "books/BookLog.h"
#include "books/CatalogueChecks.h"
#include "books/CopiesOwned.h"
#include "core/Clock.h"
#include "reports/OverdueList.h"

#include <QtTest>

using namespace ShopRows;
using namespace BookCondition;

namespace {

// Exercises condition events, batch settlement, statistics, stock and volume checks and book
// history against a TestShop database created before each test and destroyed after it. The helpers
// insert rows with plain SQL and read them back, while memberEvent and batchOf build the input for
// record() and settle(). A test seeds its rows, calls the code, then compares the tables as well
// as the returned result. Today is fixed at this date through the shared Clock, on which the
// overdue days depend.
const QDate kToday(2024, 6, 20);
// Open lines (租況 已租) may stand in this table or in the history table below, so tests put rentals
// in both and expect both to count.
const QString kLive = QStringLiteral("外租內閱");
const QString kPast = QStringLiteral("外租內閱歷史");

// Stock is the number of copies on the shelf and leaves out those on rental. Price and volume are
// in hundredths, so the defaults mean a price of 150 and volume 1. Condition 0 is the normal
// state.
void book(const QString &code, const QString &title, int stock, const QString &category = QStringLiteral("漫畫"),
          qint64 priceHundredths = 15000, qint64 volumeHundredths = 100, int condition = 0)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 庫存, 定價, 集數, 書況, 建檔日期) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, '2024-01-01')"),
         {code, title, category, stock, priceHundredths, volumeHundredths, condition});
}

// Arrears start at 0, so whatever arrears() later returns was charged by the test itself.
void member(const QString &card, const QString &name = QStringLiteral("王小明"),
            const QString &memberClass = QStringLiteral("零租"))
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 租欠金額) VALUES (?, ?, ?, 0)"), {card, name, memberClass});
}

// The defaults describe an open line of C1, ten days overdue on kToday at 5 a day without a cap,
// hence a fee of 50. Tests name only the fields that differ; designated initialisers must follow
// the declaration order, so moving a field here breaks them.
struct Rental {
    QString table = QStringLiteral("外租內閱");
    QString card = QStringLiteral("C1");
    QString code;
    QString due = QStringLiteral("2024-06-10");
    // The most overdue days that are charged; 0 means no cap.
    int stop = 0;
    qint64 rateHundredths = 500;
    QString status = QStringLiteral("已租");
    QString memberClass = QStringLiteral("零租");
    QString category = QStringLiteral("漫畫");
    QString day = QStringLiteral("2024-06-01");
    // Hundredths, like the daily rate above. They matter to the history totals, which add up rent
    // and deductions.
    qint64 rentHundredths = 0, deductHundredths = 0;
};

qint64 rental(const Rental &r)
{
    // The table name goes in through arg because a placeholder can bind values but not
    // identifiers. Volume is fixed at 1 and the title is 書 plus the code, which differs from the
    // catalogue title and so shows where a displayed title came from. No catalogue record is
    // needed.
    exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 集數, 租況, 限還日期, 逾期停止, 逾期金, 會員類別, 書籍類別, "
                        "日期, 租金, 扣金, 數量) VALUES (?, ?, ?, 100, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
             .arg(r.table),
         {r.card, r.code, QStringLiteral("書") + r.code, r.status, r.due, r.stop, r.rateHundredths, r.memberClass,
          r.category, r.day, r.rentHundredths, r.deductHundredths});
    // The highest rid is the line just inserted, as nothing else writes in between. It was read
    // from r.table, so later lookups by rid must name the same table.
    return value(QStringLiteral("SELECT MAX(rid) FROM %1").arg(r.table)).toLongLong();
}

qint64 stock(const QString &code)
{
    return value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {code}).toLongLong();
}

qint64 condition(const QString &code)
{
    return value(QStringLiteral("SELECT 書況 FROM 店內書籍 WHERE 國際書碼 = ?"), {code}).toLongLong();
}

// wholeAmount turns the stored hundredths into units: 5000 in the column is returned as 50.
qint64 arrears(const QString &card)
{
    return wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {card});
}

// The record list under test is also called records but takes a filter; a call without arguments
// picks this count.
qint64 records()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄"));
}

// A complete event by member C1, valid once C1 and the book exist. With toArrears the amount is
// added to her debt, otherwise it is cash. The amount stands on its own and is not derived from
// price and rate: 52 is accepted beside a price of 150 at 100.
Event memberEvent(const QString &code, int cond, bool toArrears, qint64 amount)
{
    Event e;
    e.staff = QStringLiteral("店員");
    e.day = kToday;
    e.card = QStringLiteral("C1");
    e.code = code;
    e.title = QStringLiteral("書") + code;
    e.volume = Money::whole(1);
    e.price = Money::whole(150);
    e.rate = 100;
    e.condition = cond;
    e.remark = conditionName(cond);
    e.toArrears = toArrears;
    e.amount = Money::whole(amount);
    return e;
}

// Settles all the lines passed in as ticked. The fixed amount counts under Charge::Fixed and the
// rate under Charge::PriceTimesRate, yet the rate is written to 折數 in both modes.
Batch batchOf(const QList<RentalLine> &lines, int cond, Charge mode = Charge::Fixed, qint64 fixed = 30, qint64 rate = 100)
{
    Batch b;
    b.staff = QStringLiteral("店員");
    // The same moment that init puts on the clock; settle() stamps it on the closed lines as 還書時間.
    b.now = QDateTime(kToday, QTime(15, 30, 0));
    b.condition = cond;
    b.mode = mode;
    b.fixed = Money::whole(fixed);
    b.rate = rate;
    b.ticked = lines;
    return b;
}

}  // namespace

class TestBookCondition : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Overdue days are counted from this day, so on the real date the expected fees would
        // change daily.
        Clock::set(QDateTime(kToday, QTime(15, 30, 0)));
        Msg::setScript({});
    }
    void cleanup()
    {
        Clock::reset();
        // Drops the database now, not when the next init replaces it, so nothing stays open after
        // the last test.
        shop.reset();
    }

    // ---- amounts ----------------------------------------------------------------------

    void trial_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("12.5 to the even 12") << qint64(25) << qint64(50) << qint64(12);
        QTest::newRow("37.5 to the even 38") << qint64(75) << qint64(50) << qint64(38);
        QTest::newRow("150 at 80") << qint64(150) << qint64(80) << qint64(120);
        // A rate of 0 gives 0; it is not taken as a missing rate meaning full price.
        QTest::newRow("no rate") << qint64(150) << qint64(0) << qint64(0);
        QTest::newRow("past 16 bits") << qint64(90000) << qint64(100) << qint64(90000);
        // In hundredths the product before dividing is 75,000,000,000, which would overflow 32
        // bits. A rate of 250 is computed here, although record() refuses rates above 100.
        QTest::newRow("large") << qint64(3000000) << qint64(250) << qint64(7500000);
    }
    void trial()
    {
        QFETCH(qint64, price);
        QFETCH(qint64, rate);
        QFETCH(qint64, amount);
        QCOMPARE(trialAmount(Money::whole(price), rate), Money::whole(amount));
    }

    void overdueFee_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<int>("stop");
        QTest::addColumn<qint64>("rateHundredths");
        QTest::addColumn<qint64>("fee");
        // The fee is the days overdue, cut to the cap if there is one, times the daily rate. From
        // the 10th to the 20th is 10 days, capped to 3, at 5 a day: 15.
        QTest::newRow("10 days, cap 3, 5 a day") << "2024-06-10" << 3 << qint64(500) << qint64(15);
        QTest::newRow("10 days, no cap") << "2024-06-10" << 0 << qint64(500) << qint64(50);
        // The due day itself is not overdue; charging begins the day after.
        QTest::newRow("due today") << "2024-06-20" << 3 << qint64(500) << qint64(0);
        QTest::newRow("not yet due") << "2024-06-25" << 0 << qint64(500) << qint64(0);
        // The daily rate is rounded to even before it is multiplied: two days at 4.5 give 2 times
        // 4, not 9. In the next row 5.5 becomes 6 and gives 12, not 11.
        QTest::newRow("4.5 a day taken as 4") << "2024-06-18" << 0 << qint64(450) << qint64(8);
        QTest::newRow("5.5 a day taken as 6") << "2024-06-18" << 0 << qint64(550) << qint64(12);
    }
    void overdueFee()
    {
        QFETCH(QString, due);
        QFETCH(int, stop);
        QFETCH(qint64, rateHundredths);
        QFETCH(qint64, fee);
        RentalLine l;
        l.card = QStringLiteral("C1");
        l.due = QDate::fromString(due, Qt::ISODate);
        l.stop = stop;
        l.rate = Money::fromHundredths(rateHundredths);
        QCOMPARE(batchFee(l, kToday), Money::whole(fee));
    }

    void cashTotals()
    {
        // The third line keeps a default price, as a rental without a catalogue record would.
        RentalLine a, b, none;
        a.price = Money::whole(150);
        b.price = Money::fromHundredths(9950);
        // trialAmount would round the same 127.5 to 128; the batch cuts the fraction instead, so
        // the two must not share one rounding.
        QCOMPARE(lineAmount(a, 85), Money::whole(127));  // 127.5 cut, not rounded
        QCOMPARE(lineAmount(b, 50), Money::whole(49));   // 49.75 cut
        QCOMPARE(lineAmount(none, 85), Money());
        // The fixed amount is charged for each ticked line, including the one without a price: 3
        // times 30. The rate of 85 plays no part.
        QCOMPARE(batchTotal(Charge::Fixed, {a, b, none}, Money::whole(30), 85), Money::whole(90));
        // A fixed amount keeps its cents: twice 12.5 is 25, where cutting each line first would
        // give 24.
        QCOMPARE(batchTotal(Charge::Fixed, {a, b}, Money::fromHundredths(1250), 85), Money::whole(25));
        // Each line is cut before adding. 99.5 at 85 is 84.575, cut to 84, so the total is 211;
        // cutting only the sum of 212.075 would give 212.
        QCOMPARE(batchTotal(Charge::PriceTimesRate, {a, b, none}, Money::whole(30), 85), Money::whole(127 + 84));
        QCOMPARE(batchTotal(Charge::PriceTimesRate, {}, Money::whole(30), 85), Money());
    }

    // ---- one event --------------------------------------------------------------------

    void lostCopyLeavesTheOthersRentable()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("海賊"), 3);
        const PostingResult r = record(memberEvent(QStringLiteral("B1"), kLost, true, 52));
        QVERIFY2(r.done(), qPrintable(r.message));
        // One of three copies goes, and since two remain the title stays at condition 0 and can
        // still be found for renting.
        QCOMPARE(stock(QStringLiteral("B1")), qint64(2));
        QCOMPARE(condition(QStringLiteral("B1")), qint64(0));
        QVERIFY(bookInStock(QStringLiteral("B1")).book.has_value());
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(52));
        // The stored codes: 書況 4 is lost, 收入 1 is an amount moved to the arrears, 對象 0 is a
        // member. The 52 is kept as 5200 hundredths.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 卡號 = 'C1' AND 書況 = 4 AND 收入 = 1 "
                                      "AND 金額 = 5200 AND 數量 = 1 AND 對象 = 0 AND 國際書碼 = 'B1'")),
                 qint64(1));
    }

    void lastCopySoldMarksTheTitle()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("海賊"), 1);
        QVERIFY(record(memberEvent(QStringLiteral("B1"), kSold, false, 120)).done());
        QCOMPARE(stock(QStringLiteral("B1")), qint64(0));
        QCOMPARE(condition(QStringLiteral("B1")), qint64(kSold));
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(0));  // cash
        // With an empty shelf and nothing out on rental the scan no longer offers the book. The
        // holder's loss test below covers the other case, an empty shelf with a copy out.
        QVERIFY(!bookInStock(QStringLiteral("B1")).book.has_value());
    }

    // A title is marked sold or lost only when no copy is left: the shelf's
    // and those out on rental in either table. Book L has copies out; the
    // last shelf copy sold or lost, or one copy out lost in the batch, leaves
    // it 正常 so the copies out can be rented again once back.
    void copiesOutKeepTheTitle_data()
    {
        QTest::addColumn<QString>("how");     // "event" or "batch"
        QTest::addColumn<int>("cond");
        QTest::addColumn<int>("shelf");       // 庫存 before
        QTest::addColumn<QStringList>("out"); // the tables of the open lines
        QTest::addColumn<int>("marked");      // 書況 after
        const QStringList none;
        QTest::newRow("last shelf copy lost, one out") << "event" << kLost << 1 << QStringList{kLive} << 0;
        // An open line in the history table must keep the title just as one in the current table
        // does; counting a single table would mark it sold.
        QTest::newRow("last shelf copy sold, one out in the history") << "event" << kSold << 1 << QStringList{kPast} << 0;
        QTest::newRow("last shelf copy sold, none out") << "event" << kSold << 1 << none << kSold;
        // C1 loses the first copy while C2 still holds the second, so the title stays normal. The
        // next row takes C2's copy away and the title is marked.
        QTest::newRow("batch: one of two out lost") << "batch" << kLost << 0 << QStringList{kLive, kPast} << 0;
        QTest::newRow("batch: the only copy out lost") << "batch" << kLost << 0 << QStringList{kLive} << kLost;
    }
    void copiesOutKeepTheTitle()
    {
        QFETCH(QString, how);
        QFETCH(int, cond);
        QFETCH(int, shelf);
        QFETCH(QStringList, out);
        QFETCH(int, marked);
        member(QStringLiteral("C1"));
        member(QStringLiteral("C2"));
        book(QStringLiteral("L"), QStringLiteral("遺失"), shelf);
        // The first copy out is C1's when the batch settles it, the others C2's
        // (an event of C1's is then the shelf copy: she holds none).
        for (int i = 0; i < out.size(); ++i)
            rental({.table = out[i],
                    .card = i == 0 && how == QStringLiteral("batch") ? QStringLiteral("C1") : QStringLiteral("C2"),
                    .code = QStringLiteral("L"),
                    .due = QStringLiteral("2024-06-30")});
        // Copies owned are the shelf plus the open lines of both tables, for example 1 on the
        // shelf and 1 out make 2.
        QCOMPARE(*CopiesOwned::of(QStringLiteral("L")), qint64(shelf + out.size()));
        if (how == QStringLiteral("event")) {
            const PostingResult r = record(memberEvent(QStringLiteral("L"), cond, false, 100));
            QVERIFY2(r.done(), qPrintable(r.message));
        } else {
            // openRentals lists C1's lines only, so the batch settles one copy even when C2 holds
            // another.
            const BatchOutcome b = settle(batchOf(openRentals(QStringLiteral("C1")).lines, cond));
            QVERIFY2(b.result.done(), qPrintable(b.result.message));
        }
        // The event takes the one shelf copy away. In the batch the lost copy was out and must not
        // be put on the shelf, so the stock stays at 0.
        QCOMPARE(stock(QStringLiteral("L")), qint64(0));
        QCOMPARE(condition(QStringLiteral("L")), qint64(marked));
        // An event leaves the lines of C2 open, so the copies out still count; the batch closed
        // one line and so owns one fewer.
        QCOMPARE(*CopiesOwned::of(QStringLiteral("L")), qint64(out.size() - (how == QStringLiteral("batch") ? 1 : 0)));
    }

    // The only copy is out with C1, ten days overdue at 5 a day, and she has
    // lost it: the scan finds the book and its holder, the loss (100 in
    // cash) closes her line as a return would (the fee of 50 to her debt, no
    // return rebate), the title is marked lost, and she leaves the overdue list.
    void aLossByTheHolderClosesHerLine()
    {
        member(QStringLiteral("C1"));
        member(QStringLiteral("C2"), QStringLiteral("李大同"));
        book(QStringLiteral("B1"), QStringLiteral("海賊"), 0);
        const qint64 line = rental({.code = QStringLiteral("B1")});
        // A second overdue line that the loss must not touch. It shows below that only C1 leaves
        // the overdue list.
        rental({.card = QStringLiteral("C2"), .code = QStringLiteral("B2")});
        // C2 waits for the book: a lost copy is no copy back for her.
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 書名, 數量, 次數) VALUES ('C2', 'B1', '海賊', 0, 0)"));
        // A lambda because the list is read twice, before and after the loss, and has to come
        // fresh from the tables each time.
        const auto overdueCards = [] {
            QStringList cards;
            const OverdueList::Listing listing = OverdueList::read({}, kToday);
            for (const OverdueList::Line &l : listing.lines)
                cards << l.card;
            return cards;
        };
        QCOMPARE(overdueCards(), (QStringList{"C1", "C2"}));

        // The shelf is empty, yet the book is found because a copy is out, and the holder is named
        // with it. Otherwise a loss by the holder of the last copy could not be entered.
        const BookFound found = bookInStock(QStringLiteral("B1"));
        QVERIFY(found.book);
        QCOMPARE(found.holders, QStringList{QStringLiteral("C1")});

        const PostingResult r = record(memberEvent(QStringLiteral("B1"), kLost, false, 100));
        QVERIFY2(r.done(), qPrintable(r.message));
        // The message is how staff learn that a line was closed too. It carries the fee of 10 days
        // at 5, and stays empty when no line was closed.
        QCOMPARE(r.message, lostLineClosedMessage(QStringLiteral("C1"), QStringLiteral("書B1"), Money::whole(50)));
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE rid = ?"), {line}).toString(), QStringLiteral("已還"));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 扣金 FROM 外租內閱 WHERE rid = ?"), {line}), qint64(50));
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(50));  // the fee; the 100 was cash
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 外租內閱 WHERE rid = ?"), {line}), qint64(0));
        // The lost copy was out and not on the shelf, so the stock stays at 0 and does not drop to
        // -1.
        QCOMPARE(stock(QStringLiteral("B1")), qint64(0));
        QCOMPARE(condition(QStringLiteral("B1")), qint64(kLost));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 卡號 = 'C1' AND 書況 = 4 AND 收入 = 0 AND 金額 = 10000")),
                 qint64(1));
        QCOMPARE(overdueCards(), QStringList{QStringLiteral("C2")});
        // A return would serve the waiting reservation; here its quantity, count and date must all
        // be untouched.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 數量 = 0 AND 次數 = 0 AND 借書日期 IS NULL")),
                 qint64(1));
    }

    // The book comes back at a counter while 書況設定 records its loss: the
    // line is closed once (the counter's fee stands, never charged twice),
    // and the loss takes the returned copy off the stock.
    void aLossWhileTheCounterTakesTheBookBack()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("海賊"), 0);
        const qint64 line = rental({.code = QStringLiteral("B1")});
        PostingResult mine;
        OtherStation counter;
        // The other station's statements form a complete return: close the line with a fee of 50,
        // put the copy on the shelf, add the fee to the debt. Its first update applies only while
        // the line is still open. The loss is posted from the callback.
        counter.run({{QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還', 扣金 = 5000 WHERE rid = ? AND 租況 = '已租'"), {line}},
                     {QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 1 WHERE 國際書碼 = 'B1'"), {}},
                     {QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + 5000 WHERE 卡號 = 'C1'"), {}}},
                    [&] { mine = record(memberEvent(QStringLiteral("B1"), kLost, false, 100)); });
        QVERIFY2(counter.error.isEmpty(), qPrintable(counter.error));
        QVERIFY2(mine.done(), qPrintable(mine.message));
        QVERIFY(mine.message.isEmpty());  // the counter closed the line, not the loss
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 扣金 FROM 外租內閱 WHERE rid = ?"), {line}), qint64(50));
        // 50 and not 100: the fee was charged by the counter, and the loss must find the line
        // closed and add none of its own.
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(50));
        // The counter's return raised the stock from 0 to 1 and the loss took it back to 0. With
        // no copy left anywhere, the title is then marked lost.
        QCOMPARE(stock(QStringLiteral("B1")), qint64(0));
        QCOMPARE(condition(QStringLiteral("B1")), qint64(kLost));
        QCOMPARE(records(), qint64(1));
    }

    // A walk-in's loss, or a member's of a copy she does not hold, closes no line.
    void aLossByAnotherClosesNoLine()
    {
        member(QStringLiteral("C1"));
        member(QStringLiteral("C2"), QStringLiteral("李大同"));
        book(QStringLiteral("B1"), QStringLiteral("海賊"), 1);
        // The open line is C2's while the event below is C1's. Matching on the book code alone
        // would close the wrong member's line.
        const qint64 line = rental({.card = QStringLiteral("C2"), .code = QStringLiteral("B1")});
        const PostingResult r = record(memberEvent(QStringLiteral("B1"), kLost, false, 100));
        QVERIFY2(r.done(), qPrintable(r.message));
        QVERIFY(r.message.isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE rid = ?"), {line}).toString(), QStringLiteral("已租"));
        // C1 holds no copy, so the lost one is taken to be the shelf copy: 1 becomes 0.
        QCOMPARE(stock(QStringLiteral("B1")), qint64(0));
        QCOMPARE(condition(QStringLiteral("B1")), qint64(0));  // C2's copy is still the shop's
    }

    void damageMarksTheTitleAndKeepsTheStock()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("海賊"), 3);
        QVERIFY(record(memberEvent(QStringLiteral("B1"), kDamaged, false, 0)).done());
        QCOMPARE(stock(QStringLiteral("B1")), qint64(3));
        // Damage marks the title at once although three copies are in stock. Only sold and lost
        // wait until the last copy is gone.
        QCOMPARE(condition(QStringLiteral("B1")), qint64(kDamaged));
    }

    void refusals_data()
    {
        // The number selects the one field that refusals() spoils in an otherwise valid event.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("member without card") << 0 << "當對象為〔會員〕時,必須要有卡號.";
        QTest::newRow("walk-in to arrears") << 1 << "當對象為〔一般〕時,不可使用〔轉入租欠〕";
        QTest::newRow("no book scanned") << 2 << "請先刷入書碼(國際書碼),再確定結帳.";
        // B0 has no copy on the shelf and none on rental; a copy out would make it acceptable.
        QTest::newRow("book out of stock") << 3 << bookRefusal(QStringLiteral("B0"));
        QTest::newRow("member gone") << 4 << memberNotFound(QStringLiteral("卡號"), QStringLiteral("C9"));
        // A negative amount to the arrears once lowered them.
        QTest::newRow("amount below 0") << 5 << "〔金額〕必須介於 0 至 99999999.99";
        QTest::newRow("price below 0") << 6 << "〔定價〕必須介於 0 至 99999999.99";
        QTest::newRow("rate below 0") << 7 << "〔折數〕必須介於 0 至 100";
    }
    void refusals()
    {
        QFETCH(int, which);
        QFETCH(QString, message);
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("海賊"), 2);
        book(QStringLiteral("B0"), QStringLiteral("缺貨"), 0);
        // Starts from an event that would be accepted, so the field changed below is the only
        // reason for a refusal. It already charges to the arrears, which is why turning it into a
        // walk-in is enough for case 1.
        Event e = memberEvent(QStringLiteral("B1"), kLost, true, 52);
        if (which == 0)
            e.card.clear();
        if (which == 1)
            e.walkIn = true;
        if (which == 2)
            e.code.clear();
        if (which == 3)
            e.code = QStringLiteral("B0");
        if (which == 4)
            e.card = QStringLiteral("C9");
        if (which == 5)
            e.amount = Money::whole(-500);
        if (which == 6)
            e.price = Money::whole(-10);
        if (which == 7)
            e.rate = -20;
        const PostingResult r = record(e);
        // Refused means that a rule rejected the input, as opposed to failed, where the database
        // did.
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
        // A refusal must leave no trace: no record, and neither the stock nor the arrears changed.
        QCOMPARE(records(), qint64(0));
        QCOMPARE(stock(QStringLiteral("B1")), qint64(2));
        QCOMPARE(stock(QStringLiteral("B0")), qint64(0));
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(0));
    }

    void failedRecordWritesNothing()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("海賊"), 2);
        // Makes the insert of the condition record fail, so the posting breaks off partway through
        // its writes.
        RefusingTrigger::plant(QStringLiteral("書況記錄"), QStringLiteral("INSERT"));
        const PostingResult r = record(memberEvent(QStringLiteral("B1"), kLost, true, 52));
        QVERIFY(r.failed());
        // Stock and debt are as before, so all writes of one event must share a transaction that
        // is rolled back as a whole.
        QCOMPARE(stock(QStringLiteral("B1")), qint64(2));
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(0));
    }

    void memberPanelShowsClassStatus()
    {
        member(QStringLiteral("C1"), QStringLiteral("王小明"), QStringLiteral("點數"));
        // Points are in hundredths too: 1250 is shown as 12.5點 in the status line. The status
        // depends on the member's class, so the class and this row belong together.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('C1', 1250)"));
        const std::optional<MemberPanel> p = memberPanel(QStringLiteral("C1"));
        QVERIFY(p);
        QCOMPARE(p->card, QStringLiteral("C1"));
        QCOMPARE(p->lines[1], QStringLiteral("姓名：王小明"));
        QCOMPARE(p->lines[16], QStringLiteral("狀態：12.5點"));
        // An unknown card yields an empty optional, not a panel of blank lines.
        QVERIFY(!memberPanel(QStringLiteral("C9")));
    }

    // ---- the batch ----------------------------------------------------------------------

    void listsOpenRentalsOfBothTables()
    {
        book(QStringLiteral("B1"), QStringLiteral("一"), 0);
        // Of these four lines only the first two belong in the list. The third is already returned
        // and the fourth is another member's.
        rental({.table = kPast, .code = QStringLiteral("B1")});
        rental({.code = QStringLiteral("NOBOOK")});
        rental({.code = QStringLiteral("B1"), .status = QStringLiteral("已還")});
        rental({.card = QStringLiteral("C2"), .code = QStringLiteral("B1")});
        const Rentals r = openRentals(QStringLiteral("C1"));
        QVERIFY(r.result.done());
        QCOMPARE(r.lines.size(), 2);
        // The line from the history table comes first. Each line remembers its table, which
        // settle() needs in order to close it in the right place.
        QCOMPARE(r.lines[0].table, kPast);
        QCOMPARE(r.lines[0].texts().value(4), QStringLiteral("150"));
        // A rental whose book has left the catalogue is still listed, with an empty price rather
        // than 0, so that it can be settled.
        QCOMPARE(r.lines[1].texts().value(4), QString());  // no catalogue record
        // A blank card gets its own message, different from the one for a card without open
        // rentals.
        QCOMPARE(openRentals(QStringLiteral("  ")).result.message, QStringLiteral("請先登入會員"));
        QCOMPARE(openRentals(QStringLiteral("C9")).result.message, QStringLiteral("輸入的會員卡號〔C9〕未租書!!"));
    }

    void settleClosesChargesAndRecords()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("一"), 1);
        book(QStringLiteral("B2"), QStringLiteral("二"), 0);
        book(QStringLiteral("B3"), QStringLiteral("三"), 2);
        // fees 15 and 20; one line not yet due
        const qint64 one = rental({.code = QStringLiteral("B1"), .stop = 3});
        const qint64 two = rental({.table = kPast, .code = QStringLiteral("B2"), .stop = 4});
        rental({.code = QStringLiteral("B3"), .due = QStringLiteral("2024-06-30")});
        const Rentals listed = openRentals(QStringLiteral("C1"));
        QCOMPARE(listed.lines.size(), 3);
        const BatchOutcome out = settle(batchOf(listed.lines, kMissingPages));
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        QCOMPARE(out.result.count, qint64(3));
        QCOMPARE(out.overdueTotal, Money::whole(35));
        QCOMPARE(out.message, QStringLiteral("會員逾期金計:35元,已自動轉入租欠金額!\n已完成<批次書況設定>"));
        // Only the overdue fees go to the debt. The fixed charge of 30 for each of the three books
        // is cash, recorded with 收入 0, and must not appear here.
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(35));
        // each copy comes back: one more on the shelf
        QCOMPARE(stock(QStringLiteral("B1")), qint64(2));
        QCOMPARE(stock(QStringLiteral("B2")), qint64(1));
        QCOMPARE(stock(QStringLiteral("B3")), qint64(3));
        // Missing pages mark the title at once, whatever the number of copies, as damage does.
        QCOMPARE(condition(QStringLiteral("B1")), qint64(kMissingPages));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 扣金 FROM 外租內閱 WHERE rid = ?"), {one}), qint64(15));
        // The second line lives in the history table, so its fee must be written there and not to
        // the current one.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 扣金 FROM 外租內閱歷史 WHERE rid = ?"), {two}), qint64(20));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 外租內閱 WHERE rid = ?"), {one}).toString(),
                 QStringLiteral("批次書況設定(缺頁)還書"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租'")), qint64(0));
        // Two, because the third settled line is in the history table. The line that was not yet
        // due is closed and stamped as well.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 還書時間 = '2024-06-20 15:30:00'")), qint64(2));
        // With a fixed charge the amount of 30 stands in both 訂價 and 金額; the list price of 150 is
        // not recorded.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 訂價 = 3000 AND 折數 = 100 AND 金額 = 3000 "
                                      "AND 收入 = 0 AND 對象 = 0 AND 書況 = 1 AND 備註 = '缺頁 採用:固定價'")),
                 qint64(3));
    }

    void soldInBatchKeepsStockAndMarksOnlyTheLastCopy()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("一"), 0);  // the only copy is the one out
        book(QStringLiteral("B2"), QStringLiteral("二"), 2);  // two more on the shelf
        rental({.code = QStringLiteral("B1"), .due = QStringLiteral("2024-06-30")});
        rental({.code = QStringLiteral("B2"), .due = QStringLiteral("2024-06-30")});
        // The fixed amount is 0 here, so a charge can come only from the list price and the rate.
        const BatchOutcome out =
            settle(batchOf(openRentals(QStringLiteral("C1")).lines, kSold, Charge::PriceTimesRate, 0, 85));
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        // No line is overdue, so the part of the message about overdue fees is left out
        // altogether.
        QCOMPARE(out.message, QStringLiteral("已完成<批次書況設定>"));
        QCOMPARE(stock(QStringLiteral("B1")), qint64(0));
        QCOMPARE(condition(QStringLiteral("B1")), qint64(kSold));
        // A sold copy does not return to the shelf, so the two there stay two, and as they are
        // still the shop's the title is not marked.
        QCOMPARE(stock(QStringLiteral("B2")), qint64(2));
        QCOMPARE(condition(QStringLiteral("B2")), qint64(0));
        // The price of 150 at 85 is 127.5, cut to 127 and stored as 12700. Here 訂價 holds the list
        // price, unlike in fixed mode.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 訂價 = 15000 AND 折數 = 85 AND 金額 = 12700 "
                                      "AND 備註 = '賣出 採用:定價x折數'")),
                 qint64(2));
    }

    void batchRacingACounterReturn()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("一"), 0);
        book(QStringLiteral("B2"), QStringLiteral("二"), 0);
        const qint64 returned = rental({.code = QStringLiteral("B1")});
        rental({.code = QStringLiteral("B2"), .stop = 3});
        // Read before the counter's return below, so this list still shows B1 as open when it is
        // settled.
        const Rentals listed = openRentals(QStringLiteral("C1"));
        // The counter takes B1 back after the list was read: fee 50, stock + 1.
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還', 扣金 = 5000, 備註 = '櫃台' WHERE rid = ?"), {returned});
        exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 1 WHERE 國際書碼 = 'B1'"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + 5000 WHERE 卡號 = 'C1'"));
        const BatchOutcome out = settle(batchOf(listed.lines, kDamaged));
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        // settle() has to check each line again in the database: B2 is closed, B1 is counted as
        // skipped, and the batch still succeeds.
        QCOMPARE(out.result.count, qint64(1));
        QCOMPARE(out.skipped, qint64(1));
        // 50 charged by the counter for B1, plus 15 for B2, which is three capped days at 5.
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(50 + 15));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 外租內閱 WHERE rid = ?"), {returned}).toString(),
                 QStringLiteral("櫃台"));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 扣金 FROM 外租內閱 WHERE rid = ?"), {returned}), qint64(50));
        QCOMPARE(stock(QStringLiteral("B1")), qint64(1));
        // A skipped line has no effect on its book: no mark, no further copy on the shelf and no
        // condition record, although it was ticked.
        QCOMPARE(condition(QStringLiteral("B1")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 國際書碼 = 'B1'")), qint64(0));
        // Run again: nothing left to settle, nothing charged twice.
        const BatchOutcome again = settle(batchOf(listed.lines, kDamaged));
        // The lines are closed by now, so the same old list settles none. A repeated confirmation
        // therefore charges nothing, and the one record is still that of the first run.
        QCOMPARE(again.result.count, qint64(0));
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(65));
        QCOMPARE(records(), qint64(1));
    }

    void failureMidBatchLeavesNothing()
    {
        member(QStringLiteral("C1"));
        book(QStringLiteral("B1"), QStringLiteral("一"), 0);
        book(QStringLiteral("B2"), QStringLiteral("二"), 0);
        rental({.code = QStringLiteral("B1")});
        // One line in each table, so the rollback is shown to cover both.
        rental({.table = kPast, .code = QStringLiteral("B2")});
        RefusingTrigger::plant(QStringLiteral("書況記錄"), QStringLiteral("INSERT"));
        const BatchOutcome out = settle(batchOf(openRentals(QStringLiteral("C1")).lines, kLost));
        QVERIFY(out.result.failed());
        // The lines are open again, no fee is owed and the title is unmarked: the batch is one
        // transaction, and a failure on any book undoes it all.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租'")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 租況 = '已租'")), qint64(1));
        QCOMPARE(arrears(QStringLiteral("C1")), qint64(0));
        QCOMPARE(condition(QStringLiteral("B1")), qint64(0));
    }

    void nothingTickedRefused()
    {
        const BatchOutcome out = settle(batchOf({}, kLost));
        // Refused before any member or book is needed; none exist in this test.
        QVERIFY(out.result.refused());
        QCOMPARE(out.result.message, QStringLiteral("未勾選書籍,無法進行批次書況設定"));
    }

    // ---- statistics ----------------------------------------------------------------------

    void statisticsOverAllRecords()
    {
        exec(QStringLiteral("INSERT INTO 書況記錄 (日期, 對象, 書況, 數量, 金額, 收入) VALUES "
                            "('2024-06-20', 0, 1, 1, 1000, 0), ('2024-06-19', 1, 1, 2, 550, 1), "
                            "('2024-06-20', 0, 4, 1, 12000, 1), ('2024-06-20', 0, 7, 1, 100, 0)"));
        const QStringList labels = statisticLabels(statistics());
        // Five counts come first, then the five amounts in the same order, so an amount stands
        // five places after its count.
        QCOMPARE(labels.size(), 10);
        // The count adds up 數量 and not the records: 1 and 2 make 3.
        QCOMPARE(labels[0], QStringLiteral("缺頁本數：3"));
        QCOMPARE(labels[1], QStringLiteral("損毀本數：0"));
        QCOMPARE(labels[3], QStringLiteral("遺失本數：1"));
        // 10 and 5.5 make 15.5. The amount is that of the whole record and is not multiplied by
        // its quantity of 2.
        QCOMPARE(labels[5], QStringLiteral("缺頁金額：15.5"));
        QCOMPARE(labels[8], QStringLiteral("遺失金額：120"));
        // The record with the unlisted code 7 is not gathered under 其它, which stays at 0.
        QCOMPARE(labels[9], QStringLiteral("其它金額：0"));
    }

    void recordFilter_data()
    {
        QTest::addColumn<bool>("byKind");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byDay");
        QTest::addColumn<int>("rows");
        // With byKind off the kind is ignored, so the three records of the day are listed and not
        // just the one with missing pages.
        QTest::newRow("day only") << false << "缺頁記錄" << true << 3;
        QTest::newRow("all, every day") << true << "全部記錄" << false << 5;
        QTest::newRow("all, the day") << true << "全部記錄" << true << 3;
        // 對象 0 is a member and 1 a walk-in. Three of the five records below carry 0.
        QTest::newRow("members, every day") << true << "會員記錄" << false << 3;
        QTest::newRow("walk-ins, the day") << true << "一般記錄" << true << 1;
        QTest::newRow("missing pages, every day") << true << "缺頁記錄" << false << 2;
        QTest::newRow("missing pages, the day") << true << "缺頁記錄" << true << 1;
        QTest::newRow("lost, the day") << true << "遺失記錄" << true << 1;
        QTest::newRow("other") << true << "其它記錄" << false << 1;
        // A kind that is not on the list drops the day as well: all five records come back
        // although the day is ticked.
        QTest::newRow("typed text lists all") << true << "別的" << true << 5;
    }
    void recordFilter()
    {
        QFETCH(bool, byKind);
        QFETCH(QString, kind);
        QFETCH(bool, byDay);
        QFETCH(int, rows);
        exec(QStringLiteral("INSERT INTO 書況記錄 (日期, 對象, 書況, 數量, 金額, 收入) VALUES "
                            "('2024-06-20', 0, 1, 1, 1000, 0), ('2024-06-19', 1, 1, 1, 550, 1), "
                            "('2024-06-20', 0, 4, 1, 12000, 1), ('2024-06-20', 1, 2, 1, 0, 0), "
                            "('2024-06-18', 0, 5, 1, 0, 0)"));
        const TextGrid g = records({byKind, kind, byDay, kToday});
        QVERIFY(g.error.isEmpty());
        QCOMPARE(g.rows.size(), rows);
        QCOMPARE(g.headers.size(), 13);
    }

    void recordListNamesCodes()
    {
        // The second record carries a condition of 9 and a 收入 of 3, neither of which has a name.
        exec(QStringLiteral("INSERT INTO 書況記錄 (日期, 對象, 書況, 數量, 金額, 收入, 國際書碼) VALUES "
                            "('2024-06-20', 0, 4, 1, 12000, 1, 'B1'), ('2024-06-19', 1, 9, 1, 550, 3, 'B2')"));
        const TextGrid g = records({true, QStringLiteral("全部記錄"), false, kToday});
        QCOMPARE(g.rows.size(), 2);
        QCOMPARE(g.rows[0][2], QStringLiteral("會員"));
        QCOMPARE(g.rows[0][8], QStringLiteral("遺失"));
        QCOMPARE(g.rows[0][10], QStringLiteral("轉欠"));
        QCOMPARE(g.rows[0][11], QStringLiteral("120"));
        // Codes without a name are shown as their number, so an odd record stays visible instead
        // of showing a blank or a wrong name.
        QCOMPARE(g.rows[1][8], QStringLiteral("9"));
        QCOMPARE(g.rows[1][10], QStringLiteral("3"));
    }

    // ---- stock check ------------------------------------------------------------------------

    void stockCheckSetsOneLessOpenRentalsNotBelowZero()
    {
        // The check assumes one copy of each title: the stock becomes 1 less the open rentals, but
        // not below 0. The starting figures are deliberately wrong, so each result proves that the
        // stock was rewritten.
        book(QStringLiteral("B1"), QStringLiteral("兩本都租出"), 7);
        book(QStringLiteral("B2"), QStringLiteral("無租"), 0);
        book(QStringLiteral("B3"), QStringLiteral("賣出"), 5, QStringLiteral("漫畫"), 0, 100, kSold);
        book(QStringLiteral("G1"), QStringLiteral("商品"), 40, QStringLiteral("商品"));
        // B1 has an open line in each table, which makes 2 out. The returned line of B2 must not
        // count, and G1 is open but belongs to a category that is not ticked.
        rental({.code = QStringLiteral("B1")});
        rental({.table = kPast, .code = QStringLiteral("B1")});
        rental({.code = QStringLiteral("G1")});
        rental({.code = QStringLiteral("B2"), .status = QStringLiteral("已還")});
        const StockCheck::Plan p = StockCheck::plan({QStringLiteral("漫畫")});
        QCOMPARE(p.books, qint64(3));
        QVERIFY(StockCheck::question({QStringLiteral("漫畫")}, 3).contains(QStringLiteral("漫畫")));
        const StockCheck::Run r = StockCheck::run({QStringLiteral("漫畫")});
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(stock(QStringLiteral("B1")), qint64(0));
        QCOMPARE(stock(QStringLiteral("B2")), qint64(1));
        // A sold title is not exempt: B3 has no open rental and goes from 5 to 1.
        QCOMPARE(stock(QStringLiteral("B3")), qint64(1));
        QCOMPARE(stock(QStringLiteral("G1")), qint64(40));  // not ticked
        // Both are B1's lines; the open rental of G1 is left out with its category.
        QCOMPARE(r.rentals.rows.size(), 2);
        QCOMPARE(r.progress.value(0), QStringLiteral("目前被租量：2"));
        // The progress text reports the computed figure, 1 less 2, while the stock is stored as 0.
        QCOMPARE(r.progress.value(2), QStringLiteral("1.書碼：B1 調整庫存量 -1"));
        QCOMPARE(r.books.rows.size(), 3);
    }

    void stockCheckWithoutRentalsWritesNothing()
    {
        book(QStringLiteral("B1"), QStringLiteral("一"), 7);
        rental({.code = QStringLiteral("B1"), .status = QStringLiteral("已還")});
        const StockCheck::Run r = StockCheck::run({QStringLiteral("漫畫")});
        // Without a single open rental there is nothing to compare with, and the run stops before
        // writing. Otherwise each stock would be set to 1.
        QVERIFY(r.result.refused());
        QCOMPARE(r.result.message, QStringLiteral("並無出租量,系統無法比對!!"));
        QCOMPARE(stock(QStringLiteral("B1")), qint64(7));
        const StockCheck::Run none = StockCheck::run({});
        // An empty choice of categories is refused with its own message; it does not mean all
        // categories.
        QCOMPARE(none.result.message, QStringLiteral("必須勾選要比對的類別書籍(商品類請勿勾選)"));
    }

    // ---- volume check -----------------------------------------------------------------------

    void gaps_data()
    {
        QTest::addColumn<QList<qint64>>("heldHundredths");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<QString>("missing");
        // Numbering starts at volume 1, so a gap before the first held volume counts too. A run is
        // written from-to, and a single volume as 1-1.
        QTest::newRow("2 and 3") << QList<qint64>{200, 300} << qint64(3) << "1-1";
        QTest::newRow("runs") << QList<qint64>{100, 200, 500, 600, 900} << qint64(9) << "3-4,7-8";
        QTest::newRow("single gap") << QList<qint64>{100, 200, 300, 500} << qint64(5) << "4-4";
        QTest::newRow("complete") << QList<qint64>{100, 200, 300} << qint64(3) << "";
        QTest::newRow("top 1") << QList<qint64>{100} << qint64(1) << "";
        // Only the whole volumes 1 and 4 count, leaving 2-3. The 0, the 2.5 and the 12 are passed
        // over, and the top volume 5 is not reported although it is not held.
        QTest::newRow("fraction, zero and above top ignored")
            << QList<qint64>{0, 100, 250, 400, 1200} << qint64(5) << "2-3";
        // Volume 7 lies above the top of 5, so no held volume is left to measure from, and the
        // answer is empty rather than 1-5.
        QTest::newRow("nothing below top held") << QList<qint64>{700} << qint64(5) << "";
    }
    void gaps()
    {
        QFETCH(QList<qint64>, heldHundredths);
        QFETCH(qint64, top);
        QFETCH(QString, missing);
        // missingVolumes takes Money, as the volume column does, which is why fractional volumes
        // can reach it at all.
        QList<Money> held;
        for (qint64 h : heldHundredths)
            held << Money::fromHundredths(h);
        QCOMPARE(VolumeCheck::missingVolumes(held, top), missing);
    }

    void volumeSearchByPublisher()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 出版社) VALUES ('V1', ' 海賊 ', 100, '東立'), "
                            "('V2', ' 海賊 ', 400, '東立'), ('V3', ' 海賊 ', 900, '尖端'), ('V4', '火影', 300, '東立')"));
        // Gives the three rows one identical title, so that they are grouped as a single series.
        exec(QStringLiteral("UPDATE 店內書籍 SET 書名 = '海賊' WHERE 國際書碼 IN ('V1', 'V2', 'V3')"));
        const VolumeCheck::Result r = VolumeCheck::search(2, QStringLiteral("東立"));
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.titles.size(), 2);
        // The order of the two titles is not part of the rule, so the test finds out which one
        // came first.
        const int pirates = r.titles[0].title == QStringLiteral("海賊") ? 0 : 1;
        QCOMPARE(r.titles[pirates].title, QStringLiteral("海賊"));
        // Volume 9 belongs to another publisher, so the newest volume within this search is 4.
        QCOMPARE(r.titles[pirates].newest, QStringLiteral("4"));
        QCOMPARE(r.titles[pirates].missing, QStringLiteral("2-3"));  // volume 9 is above 新集
        // Only volume 3 is held of the other title, so the two before it are missing.
        QCOMPARE(r.titles[1 - pirates].missing, QStringLiteral("1-2"));
        // Mode 0 with only the beginning of a title finds nothing.
        QVERIFY(VolumeCheck::search(0, QStringLiteral("海")).titles.isEmpty());
    }

    // ---- history ------------------------------------------------------------------------------

    void bookHistoryTotalsSplitByPoints()
    {
        book(QStringLiteral("B1"), QStringLiteral("一"), 1);
        // points lines: 5 then 7.5 make 12.5, kept as 12; money lines: 6 then 7.5 make 13.5, kept as 14
        rental({.code = QStringLiteral("B1"), .memberClass = QStringLiteral("點數"), .rentHundredths = 500});
        rental({.table = kPast, .code = QStringLiteral("B1"), .memberClass = QStringLiteral("點數"),
                .day = QStringLiteral("2024-05-01"), .rentHundredths = 750, .deductHundredths = 250});
        rental({.code = QStringLiteral("B1"), .day = QStringLiteral("2024-06-05"), .rentHundredths = 600});
        // A line without a member class counts as money, together with the 零租 line above; only 點數
        // goes to the points totals.
        rental({.table = kPast, .code = QStringLiteral("B1"), .memberClass = QString(), .day = QStringLiteral("2024-04-01"),
                .rentHundredths = 750, .deductHundredths = 350});
        rental({.code = QStringLiteral("B2"), .rentHundredths = 9900});
        // Sales amounts are in whole units, unlike rentals and condition records, which are in
        // hundredths. So 120 here is a total of 120, while 1250 below is 12.5.
        exec(QStringLiteral("INSERT INTO 商品銷售 (日期, 國際書碼, 金額) VALUES ('2024-06-01', 'B1', 120), "
                            "('2024-06-02', 'X', 30)"));
        exec(QStringLiteral("INSERT INTO 書況記錄 (日期, 國際書碼, 書況, 金額, 對象) VALUES ('2024-06-03', 'B1', 4, 1250, 0)"));
        const BookLog::History h = BookLog::read({.code = QStringLiteral("B1")});
        QVERIFY(h.error.isEmpty());
        QCOMPARE(h.rentals.rows.size(), 4);
        QCOMPARE(h.rentals.headers.size(), 24);
        QCOMPARE(h.rentals.rows[0][1], QStringLiteral("2024-06-05"));  // newest first across both tables
        // The order of the totals: money rent, money deductions, points rent, points deductions,
        // sales, condition amounts.
        QCOMPARE(h.totals[0], qint64(14));
        QCOMPARE(h.totals[1], qint64(4));   // 3.5 to the even 4
        // 5 and 7.5 make 12.5, which goes to the even 12. Rounding 7.5 to 8 before adding would
        // give 13.
        QCOMPARE(h.totals[2], qint64(12));
        QCOMPARE(h.totals[3], qint64(2));   // 2.5 to the even 2
        QCOMPARE(h.totals[4], qint64(120));
        // The 12.5 of the condition record, again to the even 12.
        QCOMPARE(h.totals[5], qint64(12));
        QCOMPARE(h.conditions.rows[0][10], QStringLiteral("遺失"));
        QVERIFY(h.newest);
        // The title comes from the rental line; the catalogue calls this book 一.
        QCOMPARE((*h.newest)[0], QStringLiteral("書B1"));

        const BookLog::History period =
            BookLog::read({.code = QStringLiteral("B1"), .period = BookLog::Period{QDate(2024, 6, 2), QDate(2024, 6, 5)}});
        // Both ends of the period are included: the rental of the 5th is in, while the rental and
        // the sale of the 1st fall just outside.
        QCOMPARE(period.rentals.rows.size(), 1);
        QCOMPARE(period.sales.rows.size(), 0);
        QCOMPARE(period.conditions.rows.size(), 1);
        // A period whose end lies before its start selects nothing; the two days are not swapped.
        const BookLog::History backwards =
            BookLog::read({.code = QStringLiteral("B1"), .period = BookLog::Period{QDate(2024, 6, 5), QDate(2024, 6, 2)}});
        QCOMPARE(backwards.rentals.rows.size() + backwards.sales.rows.size() + backwards.conditions.rows.size(), 0);
    }

    void categoryFilter_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("period");
        QTest::addColumn<int>("rentals");
        QTest::addColumn<int>("sales");
        QTest::addColumn<int>("conditions");
        // All five rentals are listed, but only two of the three sales and two of the three
        // condition records: GOODS and GONE have no catalogue record and drop out.
        QTest::newRow("everything") << "全部書類" << 0 << false << 5 << 2 << 2;
        // Rentals are filtered by the category on the line, sales and conditions by the book's
        // present category. So the B1 line rented as 小說 is left out, while B1's sale and condition
        // record are in.
        QTest::newRow("a category") << "漫畫" << 0 << false << 3 << 1 << 1;
        // The state narrows the rentals from 3 to 2 and leaves sales and conditions as they were,
        // since they have no such state.
        QTest::newRow("rented of a category") << "漫畫" << 2 << false << 2 << 1 << 1;
        // Only the returned line of June 11 fits. The other returned one is from May 1, and the
        // period goes by the day of rental.
        QTest::newRow("returned, period by rental day") << "全部書類" << 1 << true << 1 << 1 << 1;
        QTest::newRow("a period") << "全部書類" << 0 << true << 2 << 1 << 1;
        // Put unescaped into the SQL text, the apostrophe would end the literal early and the
        // query would fail. The rental is found although B9 is not in the catalogue, because the
        // category stands on the line.
        QTest::newRow("category with apostrophe") << "O'Neil" << 0 << false << 1 << 0 << 0;
    }
    void categoryFilter()
    {
        QFETCH(QString, category);
        QFETCH(int, state);
        QFETCH(bool, period);
        QFETCH(int, rentals);
        QFETCH(int, sales);
        QFETCH(int, conditions);
        book(QStringLiteral("B1"), QStringLiteral("一"), 1, QStringLiteral("漫畫"));
        book(QStringLiteral("B2"), QStringLiteral("二"), 1, QStringLiteral("小說"));
        // The rental keeps the category it had when rented (B1 was 小說 once).
        rental({.code = QStringLiteral("B1"), .day = QStringLiteral("2024-06-10")});
        rental({.table = kPast, .code = QStringLiteral("B1"), .status = QStringLiteral("已還"),
                .day = QStringLiteral("2024-05-01")});
        // One day past the period's end on the 11th, so the period rows must leave it out.
        rental({.table = kPast, .code = QStringLiteral("B1"), .day = QStringLiteral("2024-06-12")});
        rental({.code = QStringLiteral("B1"), .status = QStringLiteral("已還"), .category = QStringLiteral("小說"),
                .day = QStringLiteral("2024-06-11")});
        rental({.code = QStringLiteral("B9"), .category = QStringLiteral("O'Neil"), .day = QStringLiteral("2024-01-01")});
        exec(QStringLiteral("INSERT INTO 商品銷售 (日期, 國際書碼, 金額) VALUES ('2024-06-01', 'B1', 120), "
                            "('2024-05-02', 'B2', 30), ('2024-06-02', 'GOODS', 30)"));
        exec(QStringLiteral("INSERT INTO 書況記錄 (日期, 國際書碼, 書況, 金額, 對象) VALUES ('2024-06-03', 'B1', 4, 1250, 0), "
                            "('2024-05-03', 'B2', 1, 100, 1), ('2024-06-03', 'GONE', 1, 100, 1)"));
        // No code is set, so the category decides which rows are read, unlike in the single-book
        // test above.
        BookLog::Query q;
        q.category = category;
        // The data table carries the state as a plain int: 0 for all, 1 for returned, 2 for
        // rented. Reordering the enum would silently change what the rows test.
        q.state = BookLog::State(state);
        if (period)
            q.period = BookLog::Period{QDate(2024, 6, 1), QDate(2024, 6, 11)};
        const BookLog::History h = BookLog::read(q);
        QVERIFY2(h.error.isEmpty(), qPrintable(h.error));
        QCOMPARE(h.rentals.rows.size(), rentals);
        QCOMPARE(h.sales.rows.size(), sales);
        QCOMPARE(h.conditions.rows.size(), conditions);
    }
};

// The guiless main creates a QCoreApplication only, so these tests run without a display and must
// not create widgets.
QTEST_GUILESS_MAIN(TestBookCondition)
#include "tstdb_bookcondition.moc"
