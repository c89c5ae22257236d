// The temporary return's engine on a real database: which line names the
// holder, the same-day rule, the refund by rate and by member class with its
// discount log, a class row missing, a pending rent rebate cancelled, a line
// another station took back first, the ticked lines of an answered notice
// (one of an earlier day stays out), and a failed step leaving nothing done.
#include "TestShop.h"
#include "ShopRows.h"

#include "members/RebateCrediting.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "counter/TemporaryReturn.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace ShopRows;

namespace {
// The rows of all the tests hang on these values. kCard is the default holder in book() and
// Rental, kOther a second card interested in the same copy, and kToday the day the clock is set
// to. The last two digits of a code end up in the book's title, so kB reads 書28 in an expected
// message.
const QString kCard = QStringLiteral("R0001");
const QString kOther = QStringLiteral("R0002");
const QString kA = QStringLiteral("9789860000011"), kB = QStringLiteral("9789860000028"),
              kC = QStringLiteral("9789860000035");
const QDate kToday(2026, 5, 20);
const QString kStaff = QStringLiteral("小美");


// Money columns hold hundredths: the 50000 stored as 消費金額 reads back as 500. Taking back the
// default rental therefore leaves 487, a figure several tests compare with.
void member(const QString &card, const QString &kind)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 消費金額, 保密) VALUES (?, ?, ?, 50000, 0)"),
         {card, kind, QStringLiteral("會員") + card});
}

// Stock starts at 0, as if the only copy were out, so the stock afterwards counts how many times a
// return put the book back.
void book(const QString &code)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 卡號) VALUES (?, ?, 0, ?)"),
         {code, QStringLiteral("書") + code.right(2), kCard});
}

struct Rental {
    QString table = QStringLiteral("外租內閱");
    QString card = kCard;
    QString code = kA;
    QString cls = QStringLiteral("零租");
    QString action = QStringLiteral("外租");
    QString rent = QStringLiteral("15");
    QVariant pct = 90;  // 折數; a null QVariant for none
    qint64 count = 1;
    QString note;
    QDate rented = kToday;
    QString time = QStringLiteral("10:00:00");
};

// Writes the line as open (已租) and due back three days after its rental day. The table name is put
// in as text because a table cannot be a bound parameter; the values are bound. r.rent must be
// text Money can parse, since the result is dereferenced without a check.
void rent(const Rental &r)
{
    exec(QStringLiteral("INSERT INTO %1 (日期, 租書時間, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 動作, 租金, 折數, "
                        "方案備註, 限還日期) VALUES (?, ?, '已租', ?, ?, ?, ?, 100, ?, ?, ?, ?, ?, ?)")
             .arg(r.table),
         {Clock::dateText(r.rented), r.time, r.card, r.cls, r.code, QStringLiteral("書") + r.code.right(2), r.count,
          r.action, Money::parse(r.rent)->toColumn(), r.pct, r.note, Clock::dateText(r.rented.addDays(3))});
}

// A failed read comes back as an empty list, the same as no open line. Tests that go on to first()
// need a line to be there, because first() on an empty list is not allowed.
QList<TemporaryReturn::Line> openOf(const QString &code = kA)
{
    const auto lines = TemporaryReturn::openLinesOfCode(code);
    return lines.value_or(QList<TemporaryReturn::Line>());
}

qint64 stock(const QString &code = kA)
{
    return value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {code}).toLongLong();
}

// Looks up by code alone, not by card, so the answer is definite only where the table holds a
// single line of that code. With two holders in one table, count by card instead, as the twin test
// does.
QString state(const QString &table = QStringLiteral("外租內閱"), const QString &code = kA)
{
    return value(QStringLiteral("SELECT 租況 FROM %1 WHERE 國際書碼 = ?").arg(table), {code}).toString();
}
}  // namespace

// Qt Test runs init() and cleanup() around every test function and around each row of its _data
// function, so no test or row builds on what an earlier one stored.
class TestTemporaryReturn : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // The time handed to takeBack() and the time the clock is set to are the same, so the dates
    // and times written to the line and the log can be compared exactly.
    QDateTime now() const { return QDateTime(kToday, QTime(15, 0)); }

private slots:
    void init()
    {
        // The records are reset before the shop opens. The books are added last, since they need
        // the open database; member and class rows are left to each test because their absence is
        // a case of its own.
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(now());
        for (const QString &code : {kA, kB, kC})
            book(code);
    }
    void cleanup()
    {
        // The fixed time must not outlast the test.
        Clock::reset();
        shop.reset();
    }

    void messages()
    {
        // The texts are compared whole, including the full-width spaces around the variable part.
        // The date is written without leading zeros: 9 May 2026 is 2026/5/9.
        QCOMPARE(TemporaryReturn::notLentMessage(kA), QStringLiteral("〔國際書碼/店內書碼〕：") + kA + QStringLiteral("　未被借出."));
        QCOMPARE(TemporaryReturn::tooLateMessage(kA, QDate(2026, 5, 9)),
                 QStringLiteral("〔國際書碼/店內書碼〕：") + kA + QStringLiteral("　於：2026/5/9　借閱,已超過退書時間."));
    }

    void sameDayRule_data()
    {
        QTest::addColumn<QDate>("rented");
        QTest::addColumn<QString>("rentedAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("takesBack");
        // The rule goes by calendar day, not by hours passed. Rented at 08:00 and returned at
        // 23:59 is accepted after almost sixteen hours, while 23:58 to 00:01 is refused after
        // three minutes. A line dated tomorrow is accepted, so the check is for an earlier day and
        // not for an equal one.
        QTest::newRow("rented this morning") << kToday << "08:00:00" << QDateTime(kToday, QTime(23, 59)) << true;
        QTest::newRow("yesterday") << kToday.addDays(-1) << "10:00:00" << QDateTime(kToday, QTime(10, 0)) << false;
        QTest::newRow("23:58, now 00:01") << kToday.addDays(-1) << "23:58:00" << QDateTime(kToday, QTime(0, 1)) << false;
        QTest::newRow("dated tomorrow") << kToday.addDays(1) << "10:00:00" << QDateTime(kToday, QTime(10, 0)) << true;
    }
    void sameDayRule()
    {
        QFETCH(QDate, rented);
        QFETCH(QString, rentedAt);
        QFETCH(QDateTime, now);
        QFETCH(bool, takesBack);
        Rental r;
        r.rented = rented;
        r.time = rentedAt;
        rent(r);
        const auto lines = openOf();
        // The line is found whether or not it may still be taken back: the lookup does not apply
        // the day rule, takesBack() does. A caller that skips the second check would get lines of
        // earlier days too.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(TemporaryReturn::takesBack(lines.first(), now.date()), takesBack);
    }

    // The history's open line names the holder; a live copy of the same
    // rental (same card, code, day and time) is the same line, listed once
    // and closed with it.
    void historyLineDecidesAndTwinsCloseTogether()
    {
        member(kCard, QStringLiteral("零租"));
        member(kOther, QStringLiteral("零租"));
        // The other card's live line goes in first, so the history line cannot come out on top
        // just by order of insertion.
        Rental other;
        other.card = kOther;
        rent(other);
        Rental history;
        history.table = QStringLiteral("外租內閱歷史");
        rent(history);
        Rental twin;  // the history's line left open in the live table too
        rent(twin);
        const auto lines = openOf();
        // Three rows were stored but two lines are listed: the history line and its live twin
        // count as one, the other holder's line as the second.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first().table, QStringLiteral("外租內閱歷史"));
        QCOMPARE(lines.first().card, kCard);
        QCOMPARE(lines.at(1).card, kOther);

        const TemporaryReturn::TakenBack t =
            TemporaryReturn::takeBack(lines.first(), QStringLiteral("零租"), kStaff, now());
        QVERIFY2(t.result.done(), qPrintable(t.result.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = ? AND 租況 = '已退'"), {kCard}), qint64(1));
        QCOMPARE(state(QStringLiteral("外租內閱歷史")), QStringLiteral("已退"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = ? AND 租況 = '已租'"), {kOther}), qint64(1));
        // Two rows were closed, yet the book is restocked once and the rent refunded once: stock
        // goes from 0 to 1 and spending from 500 to 487. Handling each row on its own would give 2
        // and 474.
        QCOMPARE(stock(), qint64(1));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 消費金額 FROM 客戶資料 WHERE 卡號 = ?"), {kCard})).text(),
                 QStringLiteral("487"));
    }

    void refundByRate_data()
    {
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QVariant>("pct");
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QString>("refund");
        // Below 100 the refund is rent times rate, cut to whole: 15 at 90 is 13.5 and gives 13,
        // 7.5 at 90 is 6.75 and gives 6. At a rate of 100 nothing is cut. A line without a rate
        // counts as 100, and so does an 內閱 line even though it carries 90.
        QTest::newRow("15 at 90") << "15" << QVariant(90) << "外租" << qint64(90) << "13";
        QTest::newRow("9.99 at 50 is cut, not rounded") << "9.99" << QVariant(50) << "外租" << qint64(50) << "4";
        QTest::newRow("at 100") << "15" << QVariant(100) << "外租" << qint64(100) << "15";
        QTest::newRow("no rate") << "15" << QVariant() << "外租" << qint64(100) << "15";
        QTest::newRow("in-shop line in full") << "15" << QVariant(90) << "內閱" << qint64(100) << "15";
        QTest::newRow("free line") << "0" << QVariant(90) << "外租" << qint64(90) << "0";
        // In full, what was taken comes back to the hundredth (7.5 once gave back 7).
        QTest::newRow("7.5 at 100") << "7.5" << QVariant(100) << "外租" << qint64(100) << "7.5";
        QTest::newRow("12.5 without a rate") << "12.5" << QVariant() << "外租" << qint64(100) << "12.5";
        QTest::newRow("7.5 at 90 is cut") << "7.5" << QVariant(90) << "外租" << qint64(90) << "6";
    }
    void refundByRate()
    {
        QFETCH(QString, rent);
        QFETCH(QVariant, pct);
        QFETCH(QString, action);
        QFETCH(qint64, rate);
        QFETCH(QString, refund);
        member(kCard, QStringLiteral("零租"));
        Rental r;
        r.rent = rent;
        // A row without a rate is bound as a null of integer type, so the column holds a real NULL
        // and not 0, which would be a rate of its own.
        r.pct = pct.isValid() ? pct : QVariant(QMetaType(QMetaType::LongLong));
        r.action = action;
        ::rent(r);
        const auto lines = openOf();
        QCOMPARE(TemporaryReturn::refundRate(lines.first()), rate);
        const TemporaryReturn::TakenBack t =
            TemporaryReturn::takeBack(lines.first(), QStringLiteral("零租"), kStaff, now());
        QVERIFY2(t.result.done(), qPrintable(t.result.message));
        QCOMPARE(t.refund.text(), refund);
        // 500 is the spending member() stores; the refund is taken off it to the hundredth, so 7.5
        // in full leaves 492.5.
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 消費金額 FROM 客戶資料 WHERE 卡號 = ?"), {kCard})),
                 Money::whole(500) - *Money::parse(refund));
        // The discount log depends on the rate and not on the amount: a free line at 90 still gets
        // its row with a refund of 0, while a full refund leaves none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書折扣")), qint64(rate == 100 ? 0 : 1));
        if (rate != 100) {
            Recordset log = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 租書折扣"));
            QCOMPARE(log.text(QStringLiteral("員工")), kStaff);
            QCOMPARE(log.text(QStringLiteral("日期")), Clock::dateText(kToday));
            QCOMPARE(log.text(QStringLiteral("卡號")), kCard);
            QCOMPARE(log.text(QStringLiteral("類別")), QStringLiteral("零租"));
            // The log keeps both amounts, the rent as charged and the part given back, for example
            // 15 and 13.
            QCOMPARE(log.money(QStringLiteral("原租金")).text(), rent);
            QCOMPARE(log.integer(QStringLiteral("折數")), rate);
            QCOMPARE(log.money(QStringLiteral("折租金")).text(), refund);
            QCOMPARE(log.text(QStringLiteral("書況")), QStringLiteral("1"));
        }
        // The line itself: taken back today, at this time.
        Recordset line = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 租況, 還書日期, 還書時間 FROM 外租內閱"));
        QCOMPARE(line.text(QStringLiteral("租況")), QStringLiteral("已退"));
        QCOMPARE(line.text(QStringLiteral("還書日期")), Clock::dateText(kToday));
        // Despite its name, 還書時間 takes the date together with the time; 還書日期 holds the date alone.
        QCOMPARE(line.text(QStringLiteral("還書時間")), Clock::dateTimeText(now()));
    }

    void refundByClass_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("after");  // 點數/免本, 書數 or 消費金額 afterwards; "-" nothing
        // Each class gets back what it paid with. Points: 100 + 13 = 113 with the free books still
        // 2. A line with the free-book note: free books 2 + 1 = 3, points unchanged. Monthly: 10 +
        // 2 = 12 books. 零租: spending 500 - 13 = 487. The walk-in's "-" is never compared, as all
        // three balances must then keep their starting values.
        QTest::newRow("points back") << "點數" << kCard << "" << "15" << qint64(1) << "113/2";
        QTest::newRow("free book back") << "點數" << kCard << "免費優惠書類,0元" << "0" << qint64(1) << "100/3";
        QTest::newRow("monthly, two books") << "包月" << kCard << "" << "0" << qint64(2) << "12";
        QTest::newRow("zero-rent spending") << "零租" << kCard << "" << "15" << qint64(1) << "487";
        QTest::newRow("points back, fractional at 90") << "點數" << kCard << "" << "7.5" << qint64(1) << "106/2";
        QTest::newRow("walk-in reader") << "內閱" << "NOVIPCARD" << "" << "15" << qint64(1) << "-";
    }
    void refundByClass()
    {
        QFETCH(QString, kind);
        QFETCH(QString, card);
        QFETCH(QString, note);
        QFETCH(QString, rent);
        QFETCH(qint64, count);
        QFETCH(QString, after);
        member(card, kind);
        // The card gets a points row and a monthly row whatever its class, so a refund that lands
        // in the wrong class's table shows up below.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 免本) VALUES (?, 10000, 2)"), {card});
        exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES (?, 10, ?)"), {card, Clock::dateText(kToday)});
        Rental r;
        r.card = card;
        r.cls = kind;
        r.note = note;
        r.rent = rent;
        r.count = count;
        ::rent(r);
        const TemporaryReturn::TakenBack t = TemporaryReturn::takeBack(openOf().first(), kind, kStaff, now());
        QVERIFY2(t.result.done(), qPrintable(t.result.message));
        // books is the quantity on the line, not the number of lines: the monthly case has one
        // line and gives 2.
        QCOMPARE(t.books, count);
        const QString points = Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員"))).text() + QLatin1Char('/')
                             + value(QStringLiteral("SELECT 免本 FROM 點數會員")).toString();
        const QString books = value(QStringLiteral("SELECT 書數 FROM 包月會員")).toString();
        const QString spent = Money::fromColumn(value(QStringLiteral("SELECT 消費金額 FROM 客戶資料"))).text();
        // The balances of the two classes not under test must equal what was stored at the start:
        // 100 points with 2 free books, 10 monthly books, 500 spent.
        QCOMPARE(points, kind == QStringLiteral("點數") ? after : QStringLiteral("100/2"));
        QCOMPARE(books, kind == QStringLiteral("包月") ? after : QStringLiteral("10"));
        QCOMPARE(spent, kind == QStringLiteral("零租") ? after : QStringLiteral("500"));
        // Every discounted line is logged, the walk-in reader's as 內閱.
        if (rent != QStringLiteral("0"))
            QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 租書折扣")).toString(), kind);
    }

    // No row in the class table: the book is still taken back and restocked.
    void classRowMissing()
    {
        // The member is of class 點數 but has no row in 點數會員, so there is nowhere to put the points.
        // That must not count as a failed step, or the book could not be returned at all.
        member(kCard, QStringLiteral("點數"));
        rent(Rental{});
        const TemporaryReturn::TakenBack t =
            TemporaryReturn::takeBack(openOf().first(), QStringLiteral("點數"), kStaff, now());
        QVERIFY2(t.result.done(), qPrintable(t.result.message));
        QCOMPARE(state(), QStringLiteral("已退"));
        QCOMPARE(stock(), qint64(1));
    }

    void reservationsToldACopyIsBack()
    {
        member(kCard, QStringLiteral("零租"));
        rent(Rental{});
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量, 次數) VALUES (?, ?, 0, 0)"), {kOther, kA});
        QVERIFY(TemporaryReturn::takeBack(openOf().first(), QStringLiteral("零租"), kStaff, now()).result.done());
        // The reservation of another card for the same code has its 數量 raised from 0 to 1 by the
        // return, while 次數 is left alone.
        QCOMPARE(value(QStringLiteral("SELECT 數量 FROM 書籍預約")).toLongLong(), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 次數 FROM 書籍預約")).toLongLong(), qint64(0));
    }

    // The rent rebate of a line taken back is not paid later; one already
    // credited stays as it is.
    void pendingRebateCancelled_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("amount");  // 回饋金 afterwards
        QTest::addColumn<bool>("dayKept");
        // The flag 回饋 tells the two cases apart. With N the amount goes to 0 and the effective
        // date to null; with Y both stay. The flag itself is not changed in either case.
        QTest::newRow("pending") << "N" << "0" << false;
        QTest::newRow("credited") << "Y" << "5" << true;
    }
    void pendingRebateCancelled()
    {
        QFETCH(QString, flag);
        QFETCH(QString, amount);
        QFETCH(bool, dayKept);
        member(kCard, QStringLiteral("零租"));
        rent(Rental{});
        exec(QStringLiteral("UPDATE 外租內閱 SET 回饋金 = ?, 生效日期 = ?, 回饋 = ?"),
             {Money::whole(5).toColumn(), Clock::dateText(kToday.addDays(2)), flag});
        QVERIFY(TemporaryReturn::takeBack(openOf().first(), QStringLiteral("零租"), kStaff, now()).result.done());
        Recordset line = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 回饋金, 生效日期, 回饋 FROM 外租內閱"));
        QCOMPARE(line.money(QStringLiteral("回饋金")).text(), amount);
        QCOMPARE(!line.value(QStringLiteral("生效日期")).isNull(), dayKept);
        QCOMPARE(line.text(QStringLiteral("回饋")), flag);
        // The crediting run is given a date three days after the rebate's effective date. The
        // member's balance must still be 0 afterwards: the cancelled rebate is not paid, and the
        // one marked as credited is not paid again.
        const RebateCrediting::FeedResult fed = RebateCrediting::BalkWriteFeed(QStringLiteral("Y"), QString(), kToday.addDays(5));
        QVERIFY(fed.errors.isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT 回饋金 FROM 客戶資料")).toLongLong(), qint64(0));
    }

    // Another station took the line back after it was read here: nothing is
    // restocked or refunded twice.
    void takenBackElsewhereFirst()
    {
        member(kCard, QStringLiteral("零租"));
        rent(Rental{});
        // The line is read once and used for both calls, so the second call holds a copy that
        // still looks open. The refusal can only come from what is stored by then.
        const TemporaryReturn::Line line = openOf().first();
        QVERIFY(TemporaryReturn::takeBack(line, QStringLiteral("零租"), kStaff, now()).result.done());
        const TemporaryReturn::TakenBack again = TemporaryReturn::takeBack(line, QStringLiteral("零租"), kStaff, now());
        // This is a refusal with a reason and a message for the operator, not a failure. The
        // figures below are those of a single return: stock 1, spending 487, one log row.
        QVERIFY(again.result.refused());
        QCOMPARE(again.result.reason, int(TemporaryReturn::ClosedElsewhere));
        QCOMPARE(again.result.message, TemporaryReturn::closedElsewhereMessage(kA));
        QCOMPARE(stock(), qint64(1));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 消費金額 FROM 客戶資料"))).text(), QStringLiteral("487"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書折扣")), qint64(1));
    }

    // A failed step leaves the line open and nothing else changed.
    void failedStepChangesNothing()
    {
        member(kCard, QStringLiteral("零租"));
        rent(Rental{});
        // Without its table the discount log cannot be written. This works as the failing step
        // only because the default rate is 90; at 100 no log row would be written and the return
        // would go through.
        exec(QStringLiteral("DROP TABLE 租書折扣"));
        const TemporaryReturn::TakenBack t =
            TemporaryReturn::takeBack(openOf().first(), QStringLiteral("零租"), kStaff, now());
        QVERIFY(t.result.failed());
        QVERIFY(!t.result.message.isEmpty());
        // The line, the stock and the spending all have their old values, so the steps of a return
        // must stand or fall together in one transaction.
        QCOMPARE(state(), QStringLiteral("已租"));
        QCOMPARE(stock(), qint64(0));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 消費金額 FROM 客戶資料"))).text(), QStringLiteral("500"));
    }

    // 〔是〕 takes the ticked lines of today; a ticked line of an earlier day
    // stays out and is named; an unticked line stays out unnamed.
    void tickedLinesOfToday()
    {
        member(kCard, QStringLiteral("包月"));
        exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES (?, 10, ?)"), {kCard, Clock::dateText(kToday)});
        Rental a;
        a.count = 2;
        rent(a);
        Rental b;
        b.code = kB;
        b.rented = kToday.addDays(-2);
        rent(b);
        Rental c;
        c.code = kC;
        rent(c);
        const TemporaryReturn::Batch batch = TemporaryReturn::takeBackTicked(
            kCard, QStringLiteral("包月"), {kA, kB, QString(), kC}, kStaff, now());
        QVERIFY2(batch.error.isEmpty(), qPrintable(batch.error));
        QCOMPARE(batch.books, qint64(2));
        // The rent belongs to the line and is not multiplied by its quantity: two books on one
        // line at 15 and 90 refund 13, while the books given back count 2, taking the monthly
        // balance from 10 to 12.
        QCOMPARE(batch.refunds.text(), QStringLiteral("13"));
        QCOMPARE(batch.earlier.size(), 1);
        QCOMPARE(batch.earlier.first().code, kB);
        QCOMPARE(batch.lines.size(), 2);
        QCOMPARE(state(QStringLiteral("外租內閱"), kA), QStringLiteral("已退"));
        QCOMPARE(state(QStringLiteral("外租內閱"), kB), QStringLiteral("已租"));
        QCOMPARE(state(QStringLiteral("外租內閱"), kC), QStringLiteral("已租"));
        QCOMPARE(value(QStringLiteral("SELECT 書數 FROM 包月會員")).toLongLong(), qint64(12));
        // The message is built from the stored line: the stored volume 100 is shown as 第1集, and
        // two days before 20 May is 2026/5/18. With no earlier line the text is empty, so a caller
        // can test it to decide whether to show anything.
        QCOMPARE(TemporaryReturn::earlierDayMessage(batch.earlier),
                 QStringLiteral("下列書籍非今日借閱,已超過退書時間,未退還:\n〔") + kB
                     + QStringLiteral("〕書28 / 第1集　於：2026/5/18　借閱"));
        QVERIFY(TemporaryReturn::earlierDayMessage({}).isEmpty());
    }

    void severalLinesRefundedPerClass()
    {
        member(kCard, QStringLiteral("點數"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 免本) VALUES (?, 10000, 0)"), {kCard});
        Rental a;
        rent(a);
        Rental b;
        b.code = kB;
        b.rent = QStringLiteral("20");
        b.pct = 100;
        rent(b);
        Rental free;
        free.code = kC;
        free.rent = QStringLiteral("0");
        free.note = TemporaryReturn::kFreeBookNote;
        rent(free);
        // The lines carry Rental's default class 零租, yet the refund goes to points: the line's own
        // 會員類別 does not choose the balance.
        const TemporaryReturn::Batch batch =
            TemporaryReturn::takeBackTicked(kCard, QStringLiteral("點數"), {kA, kB, kC}, kStaff, now());
        QVERIFY2(batch.error.isEmpty(), qPrintable(batch.error));
        QCOMPARE(batch.books, qint64(3));
        // 13 for the line at 90, 20 for the one at 100 and 0 for the free one make 33, so points
        // go from 100 to 133. The free line gives back one free book instead, 0 to 1.
        QCOMPARE(batch.refunds.text(), QStringLiteral("33"));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員"))).text(), QStringLiteral("133"));
        QCOMPARE(value(QStringLiteral("SELECT 免本 FROM 點數會員")).toLongLong(), qint64(1));
        QCOMPARE(stock(kA) + stock(kB) + stock(kC), qint64(3));
    }
};

// The tests need no window, so a plain core application runs them. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTemporaryReturn)
#include "tstdb_temporaryreturn.moc"
