// The return engine on a real database: the snapshot of open lines, who holds
// a book, the overdue fee as the line, the member and the stock receive it, a
// line returned first at another station, two open copies of one code on one
// card, a line left open in both rental tables, and a snapshot that could
// not be taken.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/BookReturn.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace ShopRows;

namespace {
const QString kCard = QStringLiteral("R0001");
const QString kOther = QStringLiteral("R0002");
const QString kCode = QStringLiteral("9789860000011");
const QDate kToday(2026, 5, 20);


QVariant value(const QString &sql, const QVariantList &params = {}) { return shopDb().scalar(sql, params); }

void member(const QString &card, const QString &kind, qint64 debt = 0)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 租欠金額, 逾期次數) VALUES (?, ?, ?, ?, 0)"),
         {card, kind, QStringLiteral("會員") + card, debt});
}

void book(const QString &code, qint64 stock = 0)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 卡號) VALUES (?, ?, ?, ?)"),
         {code, QStringLiteral("書") + code.right(2), stock, kCard});
}

struct Rental {
    QString card = kCard;
    QString code = kCode;
    QString cls = QStringLiteral("零租");
    QDate due = kToday;
    QDate boxDue = kToday;
    QString rate = QStringLiteral("10");
    qint64 stop = 0;
    QString table = QStringLiteral("外租內閱");
    QDate rented = kToday.addDays(-3);
    QString time = QStringLiteral("10:00:00");
};

void rent(const Rental &r)
{
    exec(QStringLiteral("INSERT INTO %1 (日期, 租書時間, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, "
                        "逾期金, 逾期停止, 動作, 備註) VALUES (?, ?, '已租', ?, ?, ?, ?, 1, ?, ?, ?, ?, '外租', '舊備註')")
             .arg(r.table),
         {Clock::dateText(r.rented), r.time, r.card, r.cls, r.code, QStringLiteral("書"), Clock::dateText(r.due),
          Clock::dateText(r.boxDue), Money::parse(r.rate)->toColumn(), r.stop});
}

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
    const auto open = BookReturn::openLines(card, code);
    if (!open || open->isEmpty())
        qFatal("no open line");
    return open->first();
}

QDateTime at(const QDate &day) { return QDateTime(day, QTime(15, 30, 5)); }
}  // namespace

class TestBookReturn : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        ServerSettings.StationSuffix.clear();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(at(kToday));
    }
    void cleanup()
    {
        Clock::reset();
        ServerSettings.StationSuffix.clear();
        shop.reset();
    }

    void overdueFee_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<int>("daysLate");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("remark");
        const QString cap = QStringLiteral("逾期計算至停租日 - 7天");
        QTest::newRow("on the due day") << "10" << qint64(0) << 0 << kCard << "0" << "";
        QTest::newRow("returned early") << "10" << qint64(0) << -2 << kCard << "0" << "";
        QTest::newRow("3 days, no cap") << "10" << qint64(0) << 3 << kCard << "30" << "";
        QTest::newRow("10 days, cap 7") << "10" << qint64(7) << 10 << kCard << "70" << cap;
        QTest::newRow("10 days, cap 7, walk-in") << "10" << qint64(7) << 10 << BookReturn::kWalkInCard << "70" << "";
        QTest::newRow("7 days, cap 7: not capped") << "10" << qint64(7) << 7 << kCard << "70" << "";
        QTest::newRow("negative rate") << "-10" << qint64(0) << 2 << kCard << "20" << "";
        QTest::newRow("rate with a fraction") << "2.5" << qint64(0) << 3 << kCard << "7.5" << "";
        QTest::newRow("negative cap: no cap") << "10" << qint64(-1) << 4 << kCard << "40" << "";
    }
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
        QTest::addColumn<int>("dueAgo");
        QTest::addColumn<int>("boxDueAgo");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<QString>("line");    // 租況|扣金|備註|還書日期
        QTest::addColumn<QString>("member");  // 逾期次數|租欠金額, or 點數 for a points member
        const QString day = Clock::dateText(kToday);
        using BookReturn::BoxReturn;
        using BookReturn::DirectReturn;
        QTest::newRow("direct, on time") << "零租" << kCard << int(DirectReturn) << 0 << 0 << qint64(0)
                                         << "已還|0||" + day << "0|5";
        QTest::newRow("direct, 3 days late") << "零租" << kCard << int(DirectReturn) << 3 << 3 << qint64(0)
                                             << "已還|30||" + day << "1|35";
        QTest::newRow("box, one day after the due day, two days of box grace")
            << "零租" << kCard << int(BoxReturn) << 1 << -1 << qint64(0) << "已還|0||" + day << "0|5";
        QTest::newRow("direct, the same line costs a day") << "零租" << kCard << int(DirectReturn) << 1 << -1 << qint64(0)
                                                           << "已還|10||" + day << "1|15";
        QTest::newRow("direct, 10 days, cap 7") << "包月" << kCard << int(DirectReturn) << 10 << 10 << qint64(7)
                                                << "已還|70|逾期計算至停租日 - 7天|" + day << "1|75";
        QTest::newRow("points member pays in points") << "點數" << kCard << int(DirectReturn) << 3 << 3 << qint64(0)
                                                      << "已還|30||" + day << "1|5|-20";
        QTest::newRow("walk-in: no member posting") << "內閱" << BookReturn::kWalkInCard << int(DirectReturn) << 10 << 10
                                                    << qint64(7) << "已還|70||" + day << "0|5";
    }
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
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, 10)"), {card});
        book(kCode, 2);
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量, 次數) VALUES (?, ?, 0, 0)"), {kOther, kCode});
        Rental r;
        r.card = card;
        r.cls = cls;
        r.due = kToday.addDays(-dueAgo);
        r.boxDue = kToday.addDays(-boxDueAgo);
        r.stop = stop;
        rent(r);
        QVERIFY(BookReturn::fillStaging());

        const BookReturn::Returned done =
            BookReturn::returnLine(firstOpen(card), cls, BookReturn::Mode(mode), at(kToday));
        QVERIFY2(done.result.done(), qPrintable(done.result.message));
        QCOMPARE(lines(QStringLiteral("外租內閱")), QStringList{line});
        QCOMPARE(value(QStringLiteral("SELECT 扣金 FROM 刷書預表")).toLongLong(), done.fee.amount.hundredths());
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 刷書預表")).toString(), QStringLiteral("已還"));
        QCOMPARE(value(QStringLiteral("SELECT 還書時間 FROM 外租內閱")).toString(), QStringLiteral("2026-05-20 15:30:05"));
        QString got = value(QStringLiteral("SELECT 逾期次數 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toString() + "|"
                      + value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toString();
        if (cls == QStringLiteral("點數"))
            got += "|" + value(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card}).toString();
        QCOMPARE(got, member);
        QCOMPARE(stock(), qint64(3));
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 店內書籍")).toString(), QString());
        QCOMPARE(value(QStringLiteral("SELECT 數量 || '|' || 次數 || '|' || 借書日期 FROM 書籍預約")).toString(),
                 QStringLiteral("1|1|") + Clock::dateText(kToday));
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
        QVERIFY(BookReturn::fillStaging());
        const BookReturn::StagedLine here = firstOpen();

        ServerSettings.StationSuffix = QStringLiteral("A");
        QVERIFY(BookReturn::fillStaging());
        Clock::set(at(kToday).addSecs(-600));
        QVERIFY(BookReturn::returnLine(firstOpen(), QStringLiteral("零租"), BookReturn::DirectReturn, Clock::now())
                    .result.done());

        ServerSettings.StationSuffix.clear();
        Clock::set(at(kToday.addDays(2)));
        const BookReturn::Returned late =
            BookReturn::returnLine(here, QStringLiteral("零租"), BookReturn::DirectReturn, Clock::now());
        QVERIFY(late.result.refused());
        QCOMPARE(late.result.reason, int(BookReturn::ClosedElsewhere));
        QCOMPARE(late.result.message, BookReturn::closedElsewhereMessage(kCode));
        QCOMPARE(lines(QStringLiteral("外租內閱")), QStringList{"已還|30||2026-05-20"});
        QCOMPARE(stock(), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")).toLongLong(), qint64(30));
        QCOMPARE(value(QStringLiteral("SELECT 逾期次數 FROM 客戶資料")).toLongLong(), qint64(1));
        // This station's snapshot now shows the line as the other station left it.
        QCOMPARE(value(QStringLiteral("SELECT 租況 || '|' || 扣金 FROM 刷書預表")).toString(), QStringLiteral("已還|3000"));
        const auto holders = BookReturn::holders(kCode);
        QVERIFY(holders && holders->isEmpty());
    }

    // Two open copies of one code on one card: each scan returns one copy.
    void twoCopiesOfOneCodeOnOneCard()
    {
        member(kCard, QStringLiteral("零租"));
        book(kCode, 0);
        Rental first;
        first.due = kToday.addDays(-2);
        first.rented = kToday.addDays(-9);
        rent(first);
        Rental second;
        second.rented = kToday.addDays(-1);
        rent(second);
        QVERIFY(BookReturn::fillStaging());
        QCOMPARE(BookReturn::holders(kCode)->size(), 1);

        QVERIFY(BookReturn::returnLine(firstOpen(), QStringLiteral("零租"), BookReturn::DirectReturn, at(kToday))
                    .result.done());
        QCOMPARE(lines(QStringLiteral("外租內閱")),
                 (QStringList{"已還|20||2026-05-20", "已租|0|舊備註|"}));
        QCOMPARE(stock(), qint64(1));
        QCOMPARE(BookReturn::openLines(kCard, kCode)->size(), 1);

        QVERIFY(BookReturn::returnLine(firstOpen(), QStringLiteral("零租"), BookReturn::DirectReturn, at(kToday))
                    .result.done());
        QCOMPARE(lines(QStringLiteral("外租內閱")), (QStringList{"已還|20||2026-05-20", "已還|0||2026-05-20"}));
        QCOMPARE(stock(), qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")).toLongLong(), qint64(20));
    }

    // The ticked books of the notice: both copies of a ticked code come back.
    void tickedCodes()
    {
        member(kCard, QStringLiteral("零租"));
        const QString b = QStringLiteral("9789860000028"), c = QStringLiteral("9789860000035");
        for (const QString &code : {kCode, b, c})
            book(code, 0);
        Rental r;
        rent(r);
        r.rented = kToday.addDays(-1);
        rent(r);
        r.code = b;
        r.due = kToday.addDays(-1);
        rent(r);
        r.code = c;
        rent(r);
        QVERIFY(BookReturn::fillStaging());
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
        r.table = QStringLiteral("外租內閱歷史");
        rent(r);
        QCOMPARE(BookReturn::fillStaging().count, qint64(1));
        QVERIFY(BookReturn::returnLine(firstOpen(), QStringLiteral("零租"), BookReturn::DirectReturn, at(kToday))
                    .result.done());
        QCOMPARE(lines(QStringLiteral("外租內閱")), QStringList{"已還|10||2026-05-20"});
        QCOMPARE(lines(QStringLiteral("外租內閱歷史")), QStringList{"已還|10||2026-05-20"});
        QCOMPARE(stock(), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")).toLongLong(), qint64(10));
        QVERIFY(BookReturn::openLines(kCard, kCode)->isEmpty());
    }

    // Entering the mode twice gives the same snapshot; other stations' tables stay.
    void refillIsASnapshot()
    {
        Rental r;
        rent(r);
        r.card = kOther;
        r.table = QStringLiteral("外租內閱歷史");
        rent(r);
        exec(QStringLiteral("INSERT INTO 外租內閱 (租況, 卡號, 國際書碼) VALUES ('已還', ?, ?)"), {kCard, kCode});
        QCOMPARE(BookReturn::fillStaging().count, qint64(2));
        QCOMPARE(BookReturn::fillStaging().count, qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 刷書預表")).toLongLong(), qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 刷書預表A")).toLongLong(), qint64(0));
        const auto holders = BookReturn::holders(kCode);
        QVERIFY(holders);
        QCOMPARE(holders->size(), 2);
        QCOMPARE(holders->at(1).card, kOther);
    }

    // A snapshot that could not be taken is a failure, not an empty table.
    void failedRefillIsReported()
    {
        rent(Rental{});
        QVERIFY(BookReturn::fillStaging());
        exec(QStringLiteral("DROP TABLE 外租內閱歷史"));
        const PostingResult failed = BookReturn::fillStaging();
        QVERIFY(failed.failed());
        QVERIFY(!failed.message.isEmpty());
        // The earlier snapshot is kept whole.
        QCOMPARE(BookReturn::holders(kCode)->size(), 1);
        exec(QStringLiteral("DROP TABLE 刷書預表"));
        QString error;
        QVERIFY(!BookReturn::holders(kCode, &error));
        QVERIFY(!error.isEmpty());
    }

    void chosenHolder_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("chosen");  // -1: none
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("2") << "2" << 1;
        QTest::newRow("leading number") << "2號" << 1;
        QTest::newRow("1.5 rounds to even: 2") << "1.5" << 1;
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
        QCOMPARE(BookReturn::chosenHolder(answer, 2).value_or(-1), chosen);
    }
};

QTEST_GUILESS_MAIN(TestBookReturn)
#include "tstdb_bookreturn.moc"
