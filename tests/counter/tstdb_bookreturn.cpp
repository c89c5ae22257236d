// The return engine on a real database: the staging of open lines by code and
// card, who holds a book, the overdue fee as the line, the member and the
// stock receive it, a line returned first at another station (before this
// station's return, or while it comes), two open copies
// of one code on one card, a line left open in both rental tables, lines that
// could not be staged, the return rebates a line earns and the return grid's
// marks.
#include "TestShop.h"
#include "OtherStation.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/BookReturn.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace ShopRows;

namespace {
// Default card of the helpers and of Rental, so a test names a card only when a second holder or
// the walk-in card matters.
const QString kCard = QStringLiteral("R0001");
const QString kOther = QStringLiteral("R0002");
const QString kCode = QStringLiteral("9789860000011");
// Fixed day on which the tests run. Due days, rental days and return days are offsets from it, so
// the expected fees and dates do not depend on the day of the run.
const QDate kToday(2026, 5, 20);



// Adds a member whose overdue count starts at 0. The debt is given in whole units and stored
// through Money. No 點數會員 row is made here, so a test that looks at points has to insert one
// itself.
void member(const QString &card, const QString &kind, qint64 debt = 0)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 租欠金額, 逾期次數) VALUES (?, ?, ?, ?, 0)"),
         {card, kind, QStringLiteral("會員") + card, Money::whole(debt).toColumn()});
}

// Adds a book with kCard as its recorded holder. The returnLine test relies on that start value
// when it checks that a return empties 卡號. The title ends in the last two digits of the code.
void book(const QString &code, qint64 stock = 0)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 卡號) VALUES (?, ?, ?, ?)"),
         {code, QStringLiteral("書") + code.right(2), stock, kCard});
}

// One open rental line. The defaults describe a line that costs nothing when returned on kToday:
// rented three days ago, due today, 10 a day, no cap. A test changes just the fields it is about.
struct Rental {
    QString card = kCard;
    QString code = kCode;
    QString cls = QStringLiteral("零租");
    QDate due = kToday;
    // Due day for a return through the book box, kept apart from the normal one because the return
    // mode decides which of the two the fee is counted from.
    QDate boxDue = kToday;
    QString rate = QStringLiteral("10");
    // Largest number of overdue days that is charged. 0 means no cap, and so does a negative
    // value.
    qint64 stop = 0;
    QString table = QStringLiteral("外租內閱");
    QDate rented = kToday.addDays(-3);
    QString time = QStringLiteral("10:00:00");
    QString category = QStringLiteral("漫畫");
    // 0 is an old book, 1 a new one and 2 a next-new one, as the rows of returnRebate_data use
    // them. The rebate rules choose by this value.
    qint64 age = 0;  // 新書
};

// Writes the line as open (已租) with the remark 舊備註. A finished return replaces that remark, even
// by an empty one, so finding 舊備註 afterwards shows that the engine did not write to the line.
void rent(const Rental &r)
{
    // The table name is put in with arg because SQL placeholders stand for values, not for table
    // names. The rate is dereferenced without a check, so Rental::rate must be text that Money can
    // parse.
    exec(QStringLiteral("INSERT INTO %1 (日期, 租書時間, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, "
                        "逾期金, 逾期停止, 動作, 備註, 書籍類別, 新書) "
                        "VALUES (?, ?, '已租', ?, ?, ?, ?, 1, ?, ?, ?, ?, '外租', '舊備註', ?, ?)")
             .arg(r.table),
         {Clock::dateText(r.rented), r.time, r.card, r.cls, r.code, QStringLiteral("書"), Clock::dateText(r.due),
          Clock::dateText(r.boxDue), Money::parse(r.rate)->toColumn(), r.stop, r.category, r.age});
}

// 逾期次數|租欠金額, and |點數 for a points member, as amounts.
QString balances(const QString &card, const QString &cls)
{
    QString got = value(QStringLiteral("SELECT 逾期次數 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toString() + "|"
                  + Money::fromColumn(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {card})).text();
    // Points are read for the 點數 class alone, so the expected text has three parts for a points
    // member and two for the others, whether or not a points row exists.
    if (cls == QStringLiteral("點數"))
        got += "|" + Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card})).text();
    return got;
}

// Gives each line as 租況|扣金|備註|還書日期 in rid order. For lines inserted one after the other that is
// the order of insertion, so a test can compare the whole list and see which of two copies was
// closed.
QStringList lines(const QString &table)
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 租況, 扣金, 備註, 還書日期 FROM %1 ORDER BY rid").arg(table));
    for (; !rs.isEOF(); rs.MoveNext())
        out << QStringList{rs.text(QStringLiteral("租況")), rs.money(QStringLiteral("扣金")).text(),
                           rs.text(QStringLiteral("備註")), rs.text(QStringLiteral("還書日期"))}
                   .join(QLatin1Char('|'));
    return out;
}

qint64 stock(const QString &code = kCode)
{
    return value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {code}).toLongLong();
}

// The one open line of the card and code in this station's snapshot.
BookReturn::StagedLine firstOpen(const QString &card = kCard, const QString &code = kCode)
{
    // An empty optional is a failed read and an empty list means nothing is open. Both end the run
    // through qFatal, because a return line must be handed back and a QVERIFY cannot return one
    // from here. The staging may still be empty at this point: openLines fills it itself.
    const auto open = BookReturn::openLines(card, code);
    if (!open || open->isEmpty())
        qFatal("no open line");
    return open->first();
}

// The time lies after the 12:00:00 used in the rebate rules, so tests about doubled rebates build
// their own return time.
QDateTime at(const QDate &day) { return QDateTime(day, QTime(15, 30, 5)); }

// A return rule of 回饋優惠 written as "新書舊書 n1 n2 點數金 零租金 倍數 時間 生效天數",
// e.g. "11 0 3 5 7 2 12:00:00 0" (時間 "-": none); an optional tenth word is
// the category, and "off" as the last word leaves the rule inactive.
void rule(const QString &words)
{
    // 新書 and 舊書 share the first word, which leaves n1 at index 1, the time at 6 and 生效天數 at 7. In
    // "11 0 3 5 7 1 12:00:00 0 小說" the category is therefore at index 8.
    const QStringList w = words.split(QLatin1Char(' '));
    const QString category = w.size() > 8 && w.at(8) != QStringLiteral("off") ? w.at(8) : QStringLiteral("漫畫");
    // Only the last word is tested, so "off" can follow the eight fixed words directly, and the
    // category then stays 漫畫.
    const qint64 active = w.last() == QStringLiteral("off") ? 0 : 1;
    // The first word is cut into its two flags: "10" gives 新書 1 and 舊書 0. The amounts go in as
    // plain whole numbers, not as hundredths like 回饋金 on the line: a 點數金 of 5 with 倍數 2 is
    // expected to pay 10.
    exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 倍數, 時間, 生效天數) "
                        "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
         {active, category, w.at(0).left(1).toLongLong(), w.at(0).mid(1).toLongLong(), w.at(1).toLongLong(),
          w.at(2).toLongLong(), w.at(3).toLongLong(), w.at(4).toLongLong(), w.at(5).toLongLong(),
          w.at(6) == QStringLiteral("-") ? QVariant() : QVariant(w.at(6)), w.at(7).toLongLong()});
}

// The rebate columns of the one 外租內閱 line: 回饋金|生效日期|回饋|方案備註.
QString rebateOnLine()
{
    // There is no WHERE and one row is read, so the result is meaningful only while 外租內閱 holds
    // exactly one line.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 回饋金, 生效日期, 回饋, 方案備註 FROM 外租內閱"));
    return QStringList{rs.money(QStringLiteral("回饋金")).text(), rs.text(QStringLiteral("生效日期")),
                       rs.text(QStringLiteral("回饋")), rs.text(QStringLiteral("方案備註"))}
        .join(QLatin1Char('|'));
}
}  // namespace

// QtTest calls init and cleanup around each test function and each data row, so every row works on
// a new shop and nothing written by one row reaches the next.
class TestBookReturn : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // An empty station suffix makes 刷書預表 this station's staging table, the one the tests query by
    // name. The clock is set to 15:30:05 on kToday, so code that reads Clock agrees with the times
    // the tests pass in.
    void init()
    {
        resetRecords();
        ServerSettings.StationSuffix.clear();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(at(kToday));
    }
    // QtTest runs this after a failed check too. A test that stops while it plays station A
    // therefore leaves neither the suffix nor a changed clock behind.
    void cleanup()
    {
        Clock::reset();
        ServerSettings.StationSuffix.clear();
        shop.reset();
    }

    // The rows fix the formula: days late times the amount of the rate, with the days cut to the
    // cap if they exceed it. The remark appears only when the cap really shortened the count.
    void overdueFee_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<int>("daysLate");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("remark");
        // Expected for a member's capped fee only. The walk-in row below has the same numbers and
        // expects no remark.
        const QString cap = QStringLiteral("逾期計算至停租日 - 7天");
        QTest::newRow("on the due day") << "10" << qint64(0) << 0 << kCard << "0" << "";
        QTest::newRow("returned early") << "10" << qint64(0) << -2 << kCard << "0" << "";
        QTest::newRow("3 days, no cap") << "10" << qint64(0) << 3 << kCard << "30" << "";
        // Ten days late against a cap of 7 charges 7 x 10 = 70.
        QTest::newRow("10 days, cap 7") << "10" << qint64(7) << 10 << kCard << "70" << cap;
        QTest::newRow("10 days, cap 7, walk-in") << "10" << qint64(7) << 10 << kWalkInCard << "70" << "";
        // Exactly at the cap nothing is cut off, so 7 x 10 = 70 comes without the remark. The
        // comparison has to be "more than", not "at least".
        QTest::newRow("7 days, cap 7: not capped") << "10" << qint64(7) << 7 << kCard << "70" << "";
        // The sign of the rate is dropped: two days at -10 cost 20 and do not become a credit.
        QTest::newRow("negative rate") << "-10" << qint64(0) << 2 << kCard << "20" << "";
        // 2.5 x 3 = 7.5, so the amount must not be rounded to whole units on the way.
        QTest::newRow("rate with a fraction") << "2.5" << qint64(0) << 3 << kCard << "7.5" << "";
        QTest::newRow("negative cap: no cap") << "10" << qint64(-1) << 4 << kCard << "40" << "";
    }
    // Calls the calculation alone and writes no rows. A negative daysLate puts the due day in the
    // future: -2 makes the line due on 22 May, and the fee has to stay at 0 instead of going
    // negative.
    void overdueFee()
    {
        QFETCH(QString, rate);
        QFETCH(qint64, stop);
        QFETCH(int, daysLate);
        QFETCH(QString, card);
        QFETCH(QString, fee);
        QFETCH(QString, remark);
        const BookReturn::Fee f =
            BookReturn::overdueFee(*Money::parse(rate), stop, kToday.addDays(-daysLate), kToday, card);
        QCOMPARE(f.amount.text(), fee);
        QCOMPARE(f.remark, remark);
    }

    // The fee as the line, the member and the stock receive it, by return mode.
    void returnLine_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("mode");
        // Days before today, so a positive number is overdue and -1 means due tomorrow. The same
        // holds for boxDueAgo.
        QTest::addColumn<int>("dueAgo");
        QTest::addColumn<int>("boxDueAgo");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<QString>("line");    // 租況|扣金|備註|還書日期
        // Each member starts with a debt of 5, an overdue count of 0 and 10 points, so the
        // expected values are those figures after the fee has been posted.
        QTest::addColumn<QString>("member");  // 逾期次數|租欠金額, or 點數 for a points member
        const QString day = Clock::dateText(kToday);
        using BookReturn::BoxReturn;
        using BookReturn::DirectReturn;
        QTest::newRow("direct, on time") << "零租" << kCard << int(DirectReturn) << 0 << 0 << qint64(0)
                                         << "已還|0||" + day << "0|5";
        // 3 x 10 = 30 goes on the line, the debt rises from 5 to 35 and the overdue count goes to
        // 1.
        QTest::newRow("direct, 3 days late") << "零租" << kCard << int(DirectReturn) << 3 << 3 << qint64(0)
                                             << "已還|30||" + day << "1|35";
        // A box return is measured against 限還書箱, which is tomorrow here, so a line that is already
        // past its normal due day costs nothing.
        QTest::newRow("box, one day after the due day, two days of box grace")
            << "零租" << kCard << int(BoxReturn) << 1 << -1 << qint64(0) << "已還|0||" + day << "0|5";
        // With the dates of the row above but over the counter, the normal due day counts: one
        // day, 10, and the debt goes from 5 to 15.
        QTest::newRow("direct, the same line costs a day") << "零租" << kCard << int(DirectReturn) << 1 << -1 << qint64(0)
                                                           << "已還|10||" + day << "1|15";
        // Seven charged days give 70, so the debt becomes 75 and the remark on the line explains
        // the cap.
        QTest::newRow("direct, 10 days, cap 7") << "包月" << kCard << int(DirectReturn) << 10 << 10 << qint64(7)
                                                << "已還|70|逾期計算至停租日 - 7天|" + day << "1|75";
        // The fee comes out of the points and the debt stays at 5. The balance may go below zero:
        // 10 - 30 = -20.
        QTest::newRow("points member pays in points") << "點數" << kCard << int(DirectReturn) << 3 << 3 << qint64(0)
                                                      << "已還|30||" + day << "1|5|-20";
        // The fee of 70 is recorded on the line, but the card's debt and overdue count stay as
        // they were, and the cap leaves no remark.
        QTest::newRow("walk-in: no member posting") << "內閱" << kWalkInCard << int(DirectReturn) << 10 << 10
                                                    << qint64(7) << "已還|70||" + day << "0|5";
    }
    // A fee with a fraction moves the debt or the points by exactly the fee
    // the line records (a 2.5 fee once took 2).
    void fractionalFeesToTheHundredth_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("dueAgo");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("member");  // 逾期次數|租欠金額, or |點數 after it for a points member
        // The debt goes from 5 to 7.5.
        QTest::newRow("zero-rent, 2.5 for one day") << "零租" << "2.5" << 1 << "2.5" << "1|7.5";
        // 0.62 x 2 = 1.24 uses both decimals, so the debt has to become 6.24 exactly.
        QTest::newRow("zero-rent, 0.62 for two days") << "零租" << "0.62" << 2 << "1.24" << "1|6.24";
        // 10 points less 7.5 leave 2.5, while the debt keeps its 5 and the overdue count still
        // rises.
        QTest::newRow("points, 2.5 for three days") << "點數" << "2.5" << 3 << "7.5" << "1|5|2.5";
    }
    void fractionalFeesToTheHundredth()
    {
        QFETCH(QString, cls);
        QFETCH(QString, rate);
        QFETCH(int, dueAgo);
        QFETCH(QString, fee);
        // This local variable hides the helper of the same name, which is why the helper is called
        // as ::member in this function and in returnLine.
        QFETCH(QString, member);
        ::member(kCard, cls, 5);
        // The points row is written for zero-rent members as well. It has no effect on their
        // result, because balances reads it for the 點數 class alone.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kCard, Money::whole(10).toColumn()});
        book(kCode, 2);
        Rental r;
        r.cls = cls;
        r.rate = rate;
        r.due = r.boxDue = kToday.addDays(-dueAgo);
        rent(r);
        QVERIFY(BookReturn::fillStaging());
        const BookReturn::Returned done =
            BookReturn::returnLine(firstOpen(kCard), cls, BookReturn::DirectReturn, at(kToday));
        QVERIFY2(done.result.done(), qPrintable(done.result.message));
        QCOMPARE(done.fee.amount.text(), fee);
        // Section 1 of the joined line is 扣金, so the fee handed back to the caller and the fee
        // stored on the line are both held to the same text.
        QCOMPARE(lines(QStringLiteral("外租內閱")).value(0).section(QLatin1Char('|'), 1, 1), fee);
        QCOMPARE(balances(kCard, cls), member);
    }

    // One return touches the rental line, the snapshot, the member, the book and the reservations.
    // The test checks all of them after a single call, so a posting that is dropped or done twice
    // shows up here.
    void returnLine()
    {
        QFETCH(QString, cls);
        QFETCH(QString, card);
        QFETCH(int, mode);
        QFETCH(int, dueAgo);
        QFETCH(int, boxDueAgo);
        QFETCH(qint64, stop);
        QFETCH(QString, line);
        QFETCH(QString, member);
        ::member(card, cls, 5);
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {card, Money::whole(10).toColumn()});
        book(kCode, 2);
        // Another card has reserved the returned code. Its counters start at 0, so the return must
        // raise 數量 and 次數 to 1 and put today in 借書日期.
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量, 次數) VALUES (?, ?, 0, 0)"), {kOther, kCode});
        Rental r;
        r.card = card;
        r.cls = cls;
        r.due = kToday.addDays(-dueAgo);
        r.boxDue = kToday.addDays(-boxDueAgo);
        r.stop = stop;
        rent(r);
        QVERIFY(BookReturn::resetStaging());

        const BookReturn::Returned done =
            BookReturn::returnLine(firstOpen(card), cls, BookReturn::Mode(mode), at(kToday));
        QVERIFY2(done.result.done(), qPrintable(done.result.message));
        QCOMPARE(lines(QStringLiteral("外租內閱")), QStringList{line});
        // The column keeps hundredths, so a fee of 30 is stored as 3000. The snapshot must agree
        // with the rental line, as it is a copy in a table of its own.
        QCOMPARE(value(QStringLiteral("SELECT 扣金 FROM 刷書預表")).toLongLong(), done.fee.amount.hundredths());
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 刷書預表")).toString(), QStringLiteral("已還"));
        QCOMPARE(value(QStringLiteral("SELECT 還書時間 FROM 外租內閱")).toString(), QStringLiteral("2026-05-20 15:30:05"));
        QCOMPARE(balances(card, cls), member);
        // Two copies in stock plus the one that came back.
        QCOMPARE(stock(), qint64(3));
        // book() recorded kCard as the holder, so an empty value shows that the return cleared it.
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 店內書籍")).toString(), QString());
        QCOMPARE(value(QStringLiteral("SELECT 數量 || '|' || 次數 || '|' || 借書日期 FROM 書籍預約")).toString(),
                 QStringLiteral("1|1|") + Clock::dateText(kToday));
    }

    // The member deleted (its row gone) after the snapshot: a late return,
    // which would book its fee against the member, is refused and writes
    // nothing; one on time (nothing to charge) brings the book back.
    void aMemberDeletedMeanwhile_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<int>("dueAgo");
        QTest::addColumn<bool>("returned");
        QTest::newRow("zero-rent, late") << "零租" << 3 << false;
        QTest::newRow("points, late") << "點數" << 3 << false;
        QTest::newRow("on time") << "零租" << 0 << true;
    }
    // The refusal depends on the fee and not on the missing member alone: a late line would charge
    // 30 to a row that is gone, while a line on time has nothing to post.
    void aMemberDeletedMeanwhile()
    {
        QFETCH(QString, cls);
        QFETCH(int, dueAgo);
        QFETCH(bool, returned);
        member(kCard, cls, 5);
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kCard, Money::whole(10).toColumn()});
        book(kCode, 2);
        Rental r;
        r.cls = cls;
        r.due = r.boxDue = kToday.addDays(-dueAgo);
        rent(r);
        QVERIFY(BookReturn::resetStaging());
        // The line has to be read before the delete, so that the return works from a snapshot
        // older than the member's removal.
        const BookReturn::StagedLine here = firstOpen();
        exec(QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = ?"), {kCard});
        const BookReturn::Returned r2 = BookReturn::returnLine(here, cls, BookReturn::DirectReturn, at(kToday));
        QCOMPARE(r2.result.done(), returned);
        QCOMPARE(stock(), returned ? qint64(3) : qint64(2));
        // The checks below describe a refused return and do not apply to the line returned on
        // time.
        if (returned)
            return;
        QCOMPARE(r2.result.reason, int(BookReturn::MemberGone));
        QVERIFY2(r2.result.message.contains(QStringLiteral("會員已被刪除")), qPrintable(r2.result.message));
        QCOMPARE(lines(QStringLiteral("外租內閱")).value(0).section(QLatin1Char('|'), 0, 1), QStringLiteral("已租|0"));
        // The points row outlives the deleted member, so a deduction could still have found it. A
        // balance of 10 shows that the points were left alone too.
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員"))).text(), QStringLiteral("10"));
    }

    // Station 01 took its snapshot; station 02 takes its own and returns the
    // book first. Station 01's scan then charges and restocks nothing.
    void returnRacingAnotherStation()
    {
        member(kCard, QStringLiteral("零租"));
        book(kCode, 0);
        Rental r;
        r.due = kToday.addDays(-3);
        rent(r);
        QVERIFY(BookReturn::resetStaging());
        // Kept across the other station's return. It still describes the line as open, and that
        // stale state is what the second return is given.
        const BookReturn::StagedLine here = firstOpen();

        // From here on the test acts as the other station: the suffix makes the engine use 刷書預表A,
        // while the rental, member and book tables are shared.
        ServerSettings.StationSuffix = QStringLiteral("A");
        QVERIFY(BookReturn::resetStaging());
        // Ten minutes before this station's time, 15:20:05 on the same day, so the first return is
        // three days late and charges 30.
        Clock::set(at(kToday).addSecs(-600));
        QVERIFY(BookReturn::returnLine(firstOpen(), QStringLiteral("零租"), BookReturn::DirectReturn, Clock::now())
                    .result.done());

        ServerSettings.StationSuffix.clear();
        // Two days later the same line would be five days late and cost 50. The expected 30 and
        // the return date of 20 May can therefore only come from the first return.
        Clock::set(at(kToday.addDays(2)));
        const BookReturn::Returned late =
            BookReturn::returnLine(here, QStringLiteral("零租"), BookReturn::DirectReturn, Clock::now());
        // Refused is a different outcome from failed: the engine worked and decided not to write.
        // Its reason code lets a caller tell this case from a deleted member.
        QVERIFY(late.result.refused());
        QCOMPARE(late.result.reason, int(BookReturn::ClosedElsewhere));
        QCOMPARE(late.result.message, BookReturn::closedElsewhereMessage(kCode));
        QCOMPARE(lines(QStringLiteral("外租內閱")), QStringList{"已還|30||2026-05-20"});
        QCOMPARE(stock(), qint64(1));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料"))), Money::whole(30));
        QCOMPARE(value(QStringLiteral("SELECT 逾期次數 FROM 客戶資料")).toLongLong(), qint64(1));
        // This station's snapshot now shows the line as the other station left it.
        QCOMPARE(value(QStringLiteral("SELECT 租況 || '|' || 扣金 FROM 刷書預表")).toString(), QStringLiteral("已還|3000"));
        // The refused scan must also leave nobody listed as holding the book, and the read itself
        // has to succeed, since an empty optional would mean an error.
        const auto holders = BookReturn::holders(kCode);
        QVERIFY(holders && holders->isEmpty());
    }

    // Another station returns the line and holds its transaction open as
    // this station's return comes: this one waits for it, then finds the
    // line closed and writes nothing, neither the fee nor the stock, the
    // reservations or the member; its snapshot shows the line as it is.
    void returnMeetingAnotherStationsOpenReturn_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::newRow("zero-rent member, a debt") << "零租";
        QTest::newRow("points member, points") << "點數";
    }
    void returnMeetingAnotherStationsOpenReturn()
    {
        QFETCH(QString, cls);
        member(kCard, cls);
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kCard, Money::whole(50).toColumn()});
        book(kCode, 0);
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量, 次數) VALUES (?, ?, 0, 0)"), {kOther, kCode});
        Rental r;
        r.cls = cls;
        r.due = kToday.addDays(-3);
        rent(r);
        QVERIFY(BookReturn::resetStaging());
        const BookReturn::StagedLine here = firstOpen();

        // Runs the given update as the other station and calls the function while that transaction
        // is still open, so the two returns really overlap.
        OtherStation other;
        BookReturn::Returned late;
        // The other station writes a fee of 0 and leaves the remark alone. This station would
        // charge 30 and clear the remark, so the line shows at once if the second return wrote
        // over the first.
        other.run(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還', 扣金 = 0, 還書日期 = ? WHERE rid = ?"),
                  {Clock::dateText(kToday), here.sourceRid},
                  [&] { late = BookReturn::returnLine(here, cls, BookReturn::DirectReturn, at(kToday)); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        // Makes sure the other station's update hit the line. Without this the refusal below could
        // have another cause.
        QCOMPARE(other.rows, qint64(1));
        QVERIFY2(late.result.refused(), qPrintable(late.result.message));
        QCOMPARE(late.result.reason, int(BookReturn::ClosedElsewhere));
        QCOMPARE(lines(QStringLiteral("外租內閱")), QStringList{"已還|0|舊備註|2026-05-20"});
        QCOMPARE(stock(), qint64(0));
        // No fee was taken from the 50 points or added to the debt, and the overdue count is still
        // 0.
        QCOMPARE(balances(kCard, cls), cls == QStringLiteral("點數") ? QStringLiteral("0|0|50") : QStringLiteral("0|0"));
        // 借書日期 was never filled, and joining a NULL with || would make the whole text NULL, so it
        // is replaced by an empty string.
        QCOMPARE(value(QStringLiteral("SELECT 數量 || '|' || 次數 || '|' || COALESCE(借書日期, '') FROM 書籍預約")).toString(),
                 QStringLiteral("0|0|"));
        QCOMPARE(value(QStringLiteral("SELECT 租況 || '|' || 扣金 FROM 刷書預表")).toString(), QStringLiteral("已還|0"));
    }

    // Two open copies of one code on one card: each scan returns one copy.
    void twoCopiesOfOneCodeOnOneCard()
    {
        member(kCard, QStringLiteral("零租"));
        book(kCode, 0);
        // The older copy is two days overdue and the newer one is due today. The different fees,
        // 20 and 0, show which copy a scan has closed.
        Rental first;
        first.due = kToday.addDays(-2);
        first.rented = kToday.addDays(-9);
        rent(first);
        Rental second;
        second.rented = kToday.addDays(-1);
        rent(second);
        QVERIFY(BookReturn::resetStaging());
        // Holders are people, not lines: two open copies on one card give one entry.
        QCOMPARE(BookReturn::holders(kCode)->size(), 1);

        // The first open line is the one rented earliest, so this scan closes the overdue copy at
        // 2 x 10 = 20 and leaves the other as it was.
        QVERIFY(BookReturn::returnLine(firstOpen(), QStringLiteral("零租"), BookReturn::DirectReturn, at(kToday))
                    .result.done());
        QCOMPARE(lines(QStringLiteral("外租內閱")),
                 (QStringList{"已還|20||2026-05-20", "已租|0|舊備註|"}));
        QCOMPARE(stock(), qint64(1));
        QCOMPARE(BookReturn::openLines(kCard, kCode)->size(), 1);

        // The line is read again because the earlier one is closed now. Passing the old snapshot
        // line would be refused, not applied to the second copy.
        QVERIFY(BookReturn::returnLine(firstOpen(), QStringLiteral("零租"), BookReturn::DirectReturn, at(kToday))
                    .result.done());
        QCOMPARE(lines(QStringLiteral("外租內閱")), (QStringList{"已還|20||2026-05-20", "已還|0||2026-05-20"}));
        QCOMPARE(stock(), qint64(2));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料"))), Money::whole(20));
    }

    // The ticked books of the notice: both copies of a ticked code come back.
    void tickedCodes()
    {
        member(kCard, QStringLiteral("零租"));
        const QString b = QStringLiteral("9789860000028"), c = QStringLiteral("9789860000035");
        for (const QString &code : {kCode, b, c})
            book(code, 0);
        Rental r;
        // Two copies of kCode, both due today and so free of charge. They differ in their rental
        // day, which keeps them apart as two lines.
        rent(r);
        r.rented = kToday.addDays(-1);
        rent(r);
        // Codes b and c are each one day overdue, so each would cost 10 if it came back.
        r.code = b;
        r.due = kToday.addDays(-1);
        rent(r);
        r.code = c;
        rent(r);
        QVERIFY(BookReturn::resetStaging());
        // The list ends at the empty entry, so c is not returned although it follows. The count is
        // 3, two copies of kCode and one of b, and the fees are 10. With c they would be 4 and 20.
        const BookReturn::TickedOutcome t = BookReturn::returnTicked(
            kCard, QStringLiteral("零租"), {kCode, b, QString(), c}, BookReturn::DirectReturn, at(kToday));
        QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
        QCOMPARE(t.count, qint64(3));
        QCOMPARE(t.fees.text(), QStringLiteral("10"));
        QCOMPARE(stock(kCode), qint64(2));
        QCOMPARE(stock(c), qint64(0));
    }

    // A line open in both rental tables is one line: one snapshot row, one
    // return that closes both copies, one restock.
    void lineInBothTables()
    {
        member(kCard, QStringLiteral("零租"));
        book(kCode, 0);
        Rental r;
        r.due = kToday.addDays(-1);
        rent(r);
        // The same rental again in the history table, with equal card, code, day and time, so the
        // engine has to see one line and not two copies.
        r.table = QStringLiteral("外租內閱歷史");
        rent(r);
        QVERIFY(BookReturn::resetStaging());
        QCOMPARE(BookReturn::stageCode(kCode).count, qint64(1));
        // The card's lines are already in the snapshot through the code, so staging by card adds
        // nothing.
        QCOMPARE(BookReturn::stageCard(kCard).count, qint64(0));
        QVERIFY(BookReturn::returnLine(firstOpen(), QStringLiteral("零租"), BookReturn::DirectReturn, at(kToday))
                    .result.done());
        QCOMPARE(lines(QStringLiteral("外租內閱")), QStringList{"已還|10||2026-05-20"});
        // Both tables carry the fee of 10, but the member owes 10 and not 20, and the stock rises
        // by one: the postings follow the line and not the number of rows closed.
        QCOMPARE(lines(QStringLiteral("外租內閱歷史")), QStringList{"已還|10||2026-05-20"});
        QCOMPARE(stock(), qint64(1));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料"))), Money::whole(10));
        QVERIFY(BookReturn::openLines(kCard, kCode)->isEmpty());
    }

    // Staging a code twice stages its lines once; a card's lines add what the
    // code did not; other stations' tables stay.
    void stagingSkipsRowsAlreadyStaged()
    {
        Rental r;
        rent(r);
        r.card = kOther;
        r.table = QStringLiteral("外租內閱歷史");
        rent(r);
        r.code = QStringLiteral("9789860000028");
        rent(r);
        // A line already returned. It has the right code and card but must never be staged, so the
        // count of 2 below leaves it out.
        exec(QStringLiteral("INSERT INTO 外租內閱 (租況, 卡號, 國際書碼) VALUES ('已還', ?, ?)"), {kCard, kCode});
        QVERIFY(BookReturn::resetStaging());
        // One open line from each rental table: kCard in the current one and kOther in the
        // history.
        QCOMPARE(BookReturn::stageCode(kCode).count, qint64(2));
        QCOMPARE(BookReturn::stageCode(kCode).count, qint64(0));
        // kOther has two open lines, but the one for kCode is staged already, so only the other
        // code is new.
        QCOMPARE(BookReturn::stageCard(kOther).count, qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 刷書預表")).toLongLong(), qint64(3));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 刷書預表A")).toLongLong(), qint64(0));
        const auto holders = BookReturn::holders(kCode);
        QVERIFY(holders);
        QCOMPARE(holders->size(), 2);
        QCOMPARE(holders->at(1).card, kOther);
        // Asking for the holders stages the code again by itself. The count is still 3, so reading
        // does not add rows.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 刷書預表")).toLongLong(), qint64(3));
        // A new return series starts empty.
        QVERIFY(BookReturn::resetStaging());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 刷書預表")).toLongLong(), qint64(0));
    }

    // The holders' read that also gives the code's lines: the same holders
    // (card, then class), and for each holder the lines openLines gives of
    // the code, in its order; a card of two classes is two holders.
    void holdersWithTheirLines()
    {
        // The rentals are inserted out of order and across both tables on purpose, so the expected
        // order of holders and lines has to come from the engine's sorting and not from the order
        // of insertion.
        const QString third = QStringLiteral("R0003");
        Rental r;
        r.card = kOther;
        r.rented = kToday.addDays(-2);
        rent(r);
        r.rented = kToday.addDays(-8);
        r.table = QStringLiteral("外租內閱歷史");
        rent(r);
        r.card = kCard;
        // The same card rents under a second class. That gives it two entries among the holders,
        // though its lines are still found together by card.
        r.cls = QStringLiteral("點數");
        rent(r);
        r.table = QStringLiteral("外租內閱");
        r.cls = QStringLiteral("零租");
        r.rented = kToday.addDays(-5);
        rent(r);
        r.card = third;
        rent(r);
        r.code = QStringLiteral("9789860000028");  // another code: not among them
        rent(r);
        QVERIFY(BookReturn::resetStaging());
        QList<BookReturn::StagedLine> codeLines;
        // The last argument collects the lines of the code in the same read. The holders must be
        // equal to those of the plain call, so a caller can use either form.
        const auto withLines = BookReturn::holders(kCode, nullptr, {}, &codeLines);
        const auto alone = BookReturn::holders(kCode);
        QVERIFY(withLines && alone);
        QStringList got, want;
        for (const BookReturn::Holder &h : *withLines)
            got << h.card + QLatin1Char('/') + h.memberClass;
        for (const BookReturn::Holder &h : *alone)
            want << h.card + QLatin1Char('/') + h.memberClass;
        QCOMPARE(got, want);
        // Sorted by card, then by class. Within kCard, 零租 comes before 點數.
        QCOMPARE(got, (QStringList{kCard + "/零租", kCard + "/點數", kOther + "/零租", third + "/零租"}));
        // Two lines of kOther, two of kCard and one of the third card. The sixth rental has
        // another code.
        QCOMPARE(codeLines.size(), 5);
        // The last card has rented nothing, so both ways of reading must give an empty list for it
        // and not an error.
        for (const QString &card : {kCard, kOther, third, QStringLiteral("R0009")}) {
            const auto read = BookReturn::openLines(card, kCode, nullptr, {}, BookReturn::Staging::StagedThisScan);
            QVERIFY(read);
            QList<qint64> readRows, heldRows;
            for (const BookReturn::StagedLine &l : *read)
                readRows << l.rid;
            for (const BookReturn::StagedLine &l : BookReturn::openLinesAmong(codeLines, card)) {
                // The ids are collected in the order given, so the comparison covers the order of
                // the lines as well as which lines they are.
                heldRows << l.rid;
                QCOMPARE(l.code, kCode);
                // The return finds the rental row again through its source table and source rid,
                // so lines taken from the shared read must carry both.
                QVERIFY(!l.sourceTable.isEmpty() && l.sourceRid > 0);
            }
            QCOMPARE(heldRows, readRows);
        }
        // Choosing by card ignores the class: the 點數 line and the 零租 line both count. The older
        // one, rented eight days ago, comes first although it lies in the history table.
        QCOMPARE(BookReturn::openLinesAmong(codeLines, kCard).size(), 2);
        QCOMPARE(BookReturn::openLinesAmong(codeLines, kCard).first().rentedOn, kToday.addDays(-8));
    }

    // Lines that could not be staged are a failure, never "not lent out".
    void failedStagingIsReported()
    {
        rent(Rental{});
        // Works while both tables exist, so the failures that follow come from the dropped table
        // and not from the test data.
        QCOMPARE(BookReturn::holders(kCode)->size(), 1);
        // Staging reads both rental tables. With one missing, the lines found in the other would
        // be an incomplete answer, so the whole staging has to fail.
        exec(QStringLiteral("DROP TABLE 外租內閱歷史"));
        const PostingResult failed = BookReturn::stageCode(kCode);
        QVERIFY(failed.failed());
        QVERIFY(!failed.message.isEmpty());
        QVERIFY(BookReturn::stageCard(kCard).failed());
        // The calls return optionals of different list types, which cannot share one initializer
        // list. Each is reduced to whether it holds a value.
        for (const auto &read : {BookReturn::holders(kCode).has_value(), BookReturn::openLinesOfCard(kCard).has_value(),
                                 BookReturn::openLines(kCard, kCode).has_value()})
            QVERIFY(!read);
        QString error;
        // The error text is optional for the caller: the loop above leaves it out, and here it
        // must be filled.
        QVERIFY(!BookReturn::holders(kCode, &error));
        QVERIFY(!error.isEmpty());
    }

    // Which lines a return rule pays, and how much: one line returned on
    // kToday at the given time, after the rules were written in row-id order.
    void returnRebate_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<int>("kept");      // days from the rental day to today
        QTest::addColumn<int>("dueIn");     // 限還日期 - today
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("time");  // of the return
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("rebate");  // the line's 回饋金, empty: none
        QTest::addColumn<int>("effectiveIn");
        QTest::addColumn<int>("logLines");
        using BookReturn::BoxReturn;
        using BookReturn::DirectReturn;
        const QString live = QStringLiteral("外租內閱"), history = QStringLiteral("外租內閱歷史");
        // For new and old books kept 0 to 3 days: 5 points or 7 for zero-rent members, doubled
        // before 12:00:00, effective on the day of return.
        const QStringList doubled{"11 0 3 5 7 2 12:00:00 0"};
        // Turns the literals into the exact column types, since QtTest matches the type streamed
        // into a row with the type of its column.
        const auto row = [&](const char *name, const char *cls, qint64 age, int kept, int dueIn, int mode,
                             const char *time, const QStringList &rules, const QString &table, const char *rebate,
                             int effectiveIn, int logs) {
            QTest::newRow(name) << QString::fromUtf8(cls) << age << kept << dueIn << mode << QString::fromUtf8(time)
                                << rules << table << QString::fromUtf8(rebate) << effectiveIn << logs;
        };
        // 5 x 2 = 10. The next row returns at exactly 12:00:00 and gets 5, so the time limit
        // itself no longer counts as before it.
        row("points, back before 12:00: doubled", "點數", 0, 2, 1, DirectReturn, "11:00:00", doubled, live, "10", 0, 1);
        row("points, back at 12:00:00: once", "點數", 0, 2, 1, DirectReturn, "12:00:00", doubled, live, "5", 0, 1);
        row("points, back in the afternoon: once", "點數", 0, 2, 1, DirectReturn, "15:30:05", doubled, live, "5", 0, 1);
        // Without a time there is nothing to be earlier than, so the 倍數 of 2 is not applied.
        row("a rule without a time: once", "點數", 0, 2, 1, DirectReturn, "11:00:00", {"11 0 3 5 7 2 - 0"}, live, "5", 0,
            1);
        row("back on the due day itself", "點數", 0, 2, 0, DirectReturn, "11:00:00", doubled, live, "10", 0, 1);
        row("a day overdue: none", "點數", 0, 2, -1, DirectReturn, "11:00:00", doubled, live, "", 0, 0);
        // The box grace saves the member from the fee but does not earn a rebate: that goes by
        // 限還日期 in both modes.
        row("book box after the due day, before the box's: none", "點數", 0, 2, -1, BoxReturn, "11:00:00", doubled, live,
            "", 0, 0);
        row("book box on the due day", "點數", 0, 2, 0, BoxReturn, "11:00:00", doubled, live, "10", 0, 1);
        // Both ends of the range count, so 0..0 pays a book brought back on its rental day and
        // nothing kept longer.
        row("range 0..0, back on the rental day", "點數", 0, 0, 1, DirectReturn, "11:00:00", {"11 0 0 5 7 2 12:00:00 0"},
            live, "10", 0, 1);
        row("range 0..0, kept a day: none", "點數", 0, 1, 1, DirectReturn, "11:00:00", {"11 0 0 5 7 2 12:00:00 0"}, live,
            "", 0, 0);
        row("kept longer than the range: none", "點數", 0, 4, 1, DirectReturn, "11:00:00", doubled, live, "", 0, 0);
        // Zero-rent members are paid from 零租金 and not from 點數金: 7 x 2 = 14.
        row("zero-rent member: 零租金", "零租", 0, 2, 1, DirectReturn, "11:00:00", doubled, live, "14", 0, 1);
        row("monthly member: none", "包月", 0, 2, 1, DirectReturn, "11:00:00", doubled, live, "", 0, 0);
        row("walk-in reader: none", "內閱", 0, 2, 1, DirectReturn, "11:00:00", doubled, live, "", 0, 0);
        row("effective three days on", "點數", 0, 2, 1, DirectReturn, "11:00:00", {"11 0 3 5 7 1 12:00:00 3"}, live, "5",
            3, 1);
        // Next-new is a kind of its own. Neither a new-only nor an old-only rule covers it, only a
        // rule with both flags set.
        row("next-new with new-only and old-only rules: none", "點數", 2, 2, 1, DirectReturn, "11:00:00",
            {"10 0 3 5 7 1 12:00:00 0", "01 0 3 5 7 1 12:00:00 0"}, live, "", 0, 0);
        row("next-new with an all-books rule", "點數", 2, 2, 1, DirectReturn, "11:00:00",
            {"10 0 3 9 9 1 12:00:00 0", "11 0 3 5 7 1 12:00:00 0"}, live, "5", 0, 1);
        row("old line: an old-only rule after a new-only one", "點數", 0, 2, 1, DirectReturn, "11:00:00",
            {"10 0 3 9 9 1 12:00:00 0", "01 0 3 5 7 1 12:00:00 0"}, live, "5", 0, 1);
        // The first rule covers the kind but wants 5 to 9 days, and the book was kept 2. It still
        // fixes the kind of rule for this line, so the new-only rule after it does not pay its 9.
        row("new line: the first fitting rule fixes the kind", "點數", 1, 2, 1, DirectReturn, "11:00:00",
            {"11 5 9 5 7 1 12:00:00 0", "10 0 3 9 9 1 12:00:00 0"}, live, "", 0, 0);
        // Both rules fit two days. The first gives 10, then the second replaces it with 8 and its
        // own start three days on. The amounts are not added up, but each rule leaves a log line.
        row("two all-books rules: the last stands", "點數", 0, 2, 1, DirectReturn, "11:00:00",
            {"11 0 3 5 7 2 12:00:00 0", "11 1 5 8 9 1 12:00:00 3"}, live, "8", 3, 2);
        // The three rules fail for different reasons: the category 小說, the "off" mark and both
        // flags at 0.
        row("rules of another category, inactive or neither kind: none", "點數", 0, 2, 1, DirectReturn, "11:00:00",
            {"11 0 3 5 7 1 12:00:00 0 小說", "11 0 3 5 7 1 12:00:00 0 off", "00 0 3 5 7 1 12:00:00 0"}, live, "", 0,
            0);
        row("a line of the history: none", "點數", 0, 2, 1, DirectReturn, "11:00:00", doubled, history, "", 0, 0);
    }
    void returnRebate()
    {
        QFETCH(QString, cls);
        QFETCH(qint64, age);
        QFETCH(int, kept);
        QFETCH(int, dueIn);
        QFETCH(int, mode);
        QFETCH(QString, time);
        QFETCH(QStringList, rules);
        QFETCH(QString, table);
        QFETCH(QString, rebate);
        QFETCH(int, effectiveIn);
        QFETCH(int, logLines);
        // The rules are inserted in the order of the list, and their row ids follow it. The rows
        // about the first or the last rule depend on this.
        for (const QString &r : rules)
            rule(r);
        // The walk-in class belongs to its own card, so the member, the rental and the lookup
        // below must all use that card.
        const QString card = cls == BookReturn::kWalkInClass ? kWalkInCard : kCard;
        member(card, cls);
        book(kCode);
        Rental r;
        r.card = card;
        r.cls = cls;
        r.age = age;
        r.rented = kToday.addDays(-kept);
        r.due = kToday.addDays(dueIn);
        // The box date always lies two days ahead, so in the box rows only 限還日期 can take the
        // rebate away.
        r.boxDue = kToday.addDays(2);
        r.table = table;
        rent(r);
        QVERIFY(BookReturn::resetStaging());

        const BookReturn::Returned done = BookReturn::returnLine(
            firstOpen(card), cls, BookReturn::Mode(mode), QDateTime(kToday, QTime::fromString(time, "HH:mm:ss")));
        QVERIFY2(done.result.done(), qPrintable(done.result.message));
        QCOMPARE(done.log.size(), logLines);
        // The snapshot has to carry the same rebate as the result, including 0 when no rule paid.
        QCOMPARE(value(QStringLiteral("SELECT 回饋金 FROM 刷書預表")).toLongLong(), done.rebate.hundredths());
        if (rebate.isEmpty()) {
            QVERIFY(done.rebate.isZero());
            // rebateOnLine reads 外租內閱 alone, which is empty when the line was put into the history
            // table, so the check is left out there.
            if (table == QStringLiteral("外租內閱"))
                QCOMPARE(rebateOnLine(), QStringLiteral("0|||"));
            return;
        }
        const QString effective = Clock::dateText(kToday.addDays(effectiveIn));
        QCOMPARE(done.rebate.text(), rebate);
        QCOMPARE(rebateOnLine(), rebate + "|" + effective + "|N|【還書回饋】");
        QCOMPARE(done.log.last(), QStringLiteral("【還書回饋】卡號:") + card + QStringLiteral(" 國際書碼:") + kCode
                                      + QStringLiteral(" 回饋金=") + rebate + QStringLiteral(" 生效日期=") + effective);
    }

    // A rent rebate the line still waits for is paid as well, from the later
    // day; one credited already stays credited and is not paid again.
    void returnRebateWithRentRebate_data()
    {
        QTest::addColumn<QString>("paid");  // 回饋 of the rent rebate
        QTest::addColumn<int>("rentIn");    // its 生效日期 - today
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("line");  // 回饋金|生效日期 offset|回饋|方案備註
        QTest::addColumn<QString>("log");   // the end of the log line
        // 10 from the return and 3 from the rent make 13. The sum is credited on the later of the
        // two days, 25 May instead of 20 May.
        QTest::newRow("pending, later than the return rebate")
            << "N" << 5 << "11 0 3 5 7 2 12:00:00 0" << "13|5|N|【還書回饋】"
            << " 回饋金=10 生效日期=2026-05-20 另租書回饋金=3 生效日期=2026-05-25 合計=13 入帳日期=2026-05-25";
        // Here the return rebate starts later, on 24 May against 21 May, so its day is used for
        // the whole 13.
        QTest::newRow("pending, earlier than the return rebate")
            << "N" << 1 << "11 0 3 5 7 2 12:00:00 4" << "13|4|N|【還書回饋】"
            << " 回饋金=10 生效日期=2026-05-24 另租書回饋金=3 生效日期=2026-05-21 合計=13 入帳日期=2026-05-24";
        // The 3 was paid out already. The line now shows the 10 alone, to be credited, and the log
        // does not mention the rent rebate.
        QTest::newRow("credited: the return rebate alone") << "Y" << -2 << "11 0 3 5 7 2 12:00:00 0"
                                                         << "10|0|N|【還書回饋】"
                                                         << " 回饋金=10 生效日期=2026-05-20";
        // The rule asks for 5 to 9 days and the book was kept 2, so nothing is earned. The pending
        // 3 keeps its amount, its day and its remark, and nothing is logged.
        QTest::newRow("no return rule: the rent rebate stays") << "N" << 5 << "11 5 9 5 7 2 12:00:00 0"
                                                               << "3|5|N|租書回饋" << "";
    }
    void returnRebateWithRentRebate()
    {
        QFETCH(QString, paid);
        QFETCH(int, rentIn);
        QFETCH(QString, rules);
        QFETCH(QString, line);
        QFETCH(QString, log);
        rule(rules);
        member(kCard, QStringLiteral("點數"));
        book(kCode);
        Rental r;
        r.cls = QStringLiteral("點數");
        r.rented = kToday.addDays(-2);
        r.due = kToday.addDays(1);
        rent(r);
        // Puts a rent rebate on the line before it is staged and read. There is no WHERE, as the
        // table holds just this one line.
        exec(QStringLiteral("UPDATE 外租內閱 SET 回饋金 = ?, 生效日期 = ?, 回饋 = ?, 方案備註 = '租書回饋'"),
             {Money::whole(3).toColumn(), Clock::dateText(kToday.addDays(rentIn)), paid});
        QVERIFY(BookReturn::resetStaging());

        const BookReturn::Returned done = BookReturn::returnLine(firstOpen(), QStringLiteral("點數"),
                                                                 BookReturn::DirectReturn, QDateTime(kToday, QTime(11, 0)));
        QVERIFY2(done.result.done(), qPrintable(done.result.message));
        const QStringList want = line.split(QLatin1Char('|'));
        // The second field of the expected text is a number of days from today and is turned into
        // a date here, while the other three are compared as they stand.
        QCOMPARE(rebateOnLine(), QStringList({want.at(0), Clock::dateText(kToday.addDays(want.at(1).toInt())), want.at(2),
                                              want.at(3)})
                                     .join(QLatin1Char('|')));
        if (log.isEmpty()) {
            QVERIFY(done.log.isEmpty());
        } else {
            QCOMPARE(done.log.size(), 1);
            QCOMPARE(done.log.first(), QStringLiteral("【還書回饋】卡號:") + kCard + QStringLiteral(" 國際書碼:") + kCode + log);
        }
    }

    // A return that fails after its rebate was worked out leaves the line
    // open, without the rebate, and gives no log line to write.
    void failedReturnLogsNoRebate()
    {
        rule(QStringLiteral("11 0 3 5 7 2 12:00:00 0"));
        member(kCard, QStringLiteral("點數"));
        book(kCode);
        Rental r;
        r.due = kToday.addDays(1);
        rent(r);
        QVERIFY(BookReturn::resetStaging());
        // Dropped after the rental was written. Staging does not need this table and still works,
        // but the return posts to it and so breaks off halfway. At 11:00 the rule would have paid
        // 5 x 2 = 10.
        exec(QStringLiteral("DROP TABLE 書籍預約"));
        const BookReturn::Returned failed = BookReturn::returnLine(firstOpen(), QStringLiteral("點數"),
                                                                   BookReturn::DirectReturn, QDateTime(kToday, QTime(11, 0)));
        QVERIFY(failed.result.failed());
        QVERIFY(failed.log.isEmpty());
        QVERIFY(failed.rebate.isZero());
        // The line has neither rebate nor return data, so what the return wrote before the failure
        // was taken back as a whole.
        QCOMPARE(rebateOnLine(), QStringLiteral("0|||"));
        QCOMPARE(lines(QStringLiteral("外租內閱")), QStringList{"已租|0|舊備註|"});
        QCOMPARE(value(QStringLiteral("SELECT 回饋金 FROM 刷書預表")).toLongLong(), qint64(0));
    }

    // The grid after two of four books came back: the open lines first and
    // numbered apart from the returned ones, latest return first, with marks.
    void returnGridAfterTwoOfFour()
    {
        rule(QStringLiteral("11 0 9 5 7 1 12:00:00 3"));
        member(kCard, QStringLiteral("零租"));
        const QStringList codes{kCode, QStringLiteral("9789860000028"), QStringLiteral("9789860000035"),
                                QStringLiteral("9789860000042")};
        // Days from today for each code. The first is two days late, and 2 x 10 = 20 is the fee
        // shown in the grid.
        const QList<int> dueIn{-2, 1, -1, 3};  // the first and the third come back late
        for (int i = 0; i < codes.size(); ++i) {
            book(codes.at(i));
            Rental r;
            r.code = codes.at(i);
            r.due = kToday.addDays(dueIn.at(i));
            r.age = i == 0 ? 1 : 0;
            rent(r);
        }
        // Another card holds the second code as well. Its line must not show up in the grid of
        // kCard.
        rent(Rental{.card = kOther, .code = codes.at(1)});
        QVERIFY(BookReturn::resetStaging());
        QVERIFY(BookReturn::returnLine(firstOpen(kCard, codes.at(0)), QStringLiteral("零租"), BookReturn::DirectReturn,
                                       QDateTime(kToday, QTime(10, 0)))
                    .result.done());
        // Returned an hour after the first book, which is why it is listed above it. It came back
        // on time and earns a rebate under the rule, and its title gets the mark ㊣.
        QVERIFY(BookReturn::returnLine(firstOpen(kCard, codes.at(1)), QStringLiteral("零租"), BookReturn::DirectReturn,
                                       QDateTime(kToday, QTime(11, 0)))
                    .result.done());

        const BookReturn::ReturnGrid grid = BookReturn::returnGrid(kCard, kToday);
        QVERIFY(grid.error.isEmpty());
        QStringList got;
        for (const BookReturn::GridLine &l : grid.lines) {
            QStringList cells;
            for (const QVariant &c : l.cells)
                cells << c.toString();
            // Only the first nine cells are compared, and the three flags are appended as 0 or 1.
            got << cells.mid(0, 9).join(QLatin1Char('|')) + QStringLiteral(" open=%1 overdue=%2 charged=%3")
                                                                 .arg(l.open)
                                                                 .arg(l.overdue)
                                                                 .arg(l.charged);
        }
        // The numbers start again at 1 for the returned lines. Overdue is set only for an open
        // line past its due day: the late book that came back shows charged instead, with ★■
        // behind its title.
        QCOMPARE(got, (QStringList{
                          "1|已租|9789860000035|書||0|2026-05-19||2026-05-17 open=1 overdue=1 charged=0",
                          "2|已租|9789860000042|書||0|2026-05-23||2026-05-17 open=1 overdue=0 charged=0",
                          "1|已還|9789860000028|書㊣||0|2026-05-21|2026-05-20 11:00:00|2026-05-17 open=0 overdue=0 "
                          "charged=0",
                          "2|已還|9789860000011|書★■||20|2026-05-18|2026-05-20 10:00:00|2026-05-17 open=0 overdue=0 "
                          "charged=1",
                      }));
        QCOMPARE(BookReturn::returnGridHeaders().size(), grid.lines.first().cells.size());
        // The column just before the first hidden one is 新書, so the constant must move along when
        // a visible column is added or removed.
        QCOMPARE(BookReturn::returnGridHeaders().at(BookReturn::kGridFirstHiddenColumn - 1), QStringLiteral("新書"));
    }

    void chosenHolder_data()
    {
        QTest::addColumn<QString>("answer");
        // The answer counts from 1 as the list shows it, while the result is an index from 0, so
        // "2" gives 1.
        QTest::addColumn<int>("chosen");  // -1: none
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("2") << "2" << 1;
        // Text after the number is ignored, but text without a number in front chooses nobody.
        QTest::newRow("leading number") << "2號" << 1;
        QTest::newRow("1.5 rounds to even: 2") << "1.5" << 1;
        // Rounding to even would turn 2.5 into 2, a valid line. The row expects none, so the
        // answer has to be held against the number of holders before it is rounded.
        QTest::newRow("2.5 is above two holders") << "2.5" << -1;
        QTest::newRow("1.6") << "1.6" << 1;
        QTest::newRow("0") << "0" << -1;
        QTest::newRow("0.4 rounds to no line") << "0.4" << -1;
        QTest::newRow("3 of two") << "3" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("text") << "abc" << -1;
    }
    void chosenHolder()
    {
        QFETCH(QString, answer);
        QFETCH(int, chosen);
        // Two holders are on offer in every row. The -1 stands for an empty optional and can never
        // be a real index.
        QCOMPARE(BookReturn::chosenHolder(answer, 2).value_or(-1), chosen);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBookReturn)
#include "tstdb_bookreturn.moc"
