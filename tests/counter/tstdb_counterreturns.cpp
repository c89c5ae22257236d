// The counter's return side without a window: the staging by code and card
// answers as the old snapshot of every open line did (holders, the card's
// open lines, the grid), a line returned elsewhere after the mode was entered
// still answers "returned elsewhere", the notice's question and answer kept
// per counter (two counters in one process do not share them), the member's
// class taken from the call, and the temporary return's ticked books.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CounterReturns.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace ShopRows;

namespace {
const QString kAnn = QStringLiteral("R0001"), kBen = QStringLiteral("R0002"), kCat = QStringLiteral("R0003");
const QString kA = QStringLiteral("9789860000011"), kB = QStringLiteral("9789860000028");
const QString kC = QStringLiteral("9789860000035"), kD = QStringLiteral("9789860000042");
const QDate kToday(2026, 5, 20);
const QString kStaff = QStringLiteral("店員");

void member(const QString &card, const QString &kind)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 租欠金額, 逾期次數) VALUES (?, ?, ?, 0, 0)"),
         {card, kind, QStringLiteral("會員") + card});
}

// An open line rented daysAgo, due dueAgo days ago at 10 a day.
void rent(const QString &card, const QString &code, int dueAgo, int daysAgo = 7,
          const QString &table = QStringLiteral("外租內閱"), const QString &time = QStringLiteral("10:00:00"))
{
    exec(QStringLiteral("INSERT INTO %1 (日期, 租書時間, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 限還日期, 限還書箱, "
                        "逾期金, 動作, 租金, 書籍類別) VALUES (?, ?, '已租', ?, '零租', ?, ?, ?, 1, ?, ?, ?, '外租', ?, '漫畫')")
             .arg(table),
         {Clock::dateText(kToday.addDays(-daysAgo)), time, card, code, QStringLiteral("書") + code.right(2),
          Money::whole(code.right(1).toInt()).toColumn(), Clock::dateText(kToday.addDays(-dueAgo)),
          Clock::dateText(kToday.addDays(-dueAgo)), Money::whole(10).toColumn(), Money::whole(10).toColumn()});
}

QString state(const QString &card, const QString &code)
{
    return value(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE 卡號 = ? AND 國際書碼 = ? ORDER BY rid"), {card, code})
        .toString();
}

// How the return side once filled the staging table on entering the mode:
// every open line of the shop, the history's copy of a line open in both.
void fillWholeSnapshot()
{
    const QString columns = QStringLiteral(
        "租況, 卡號, 國際書碼, 會員類別, 書籍類別, 書名, 集數, 限還日期, 限還書箱, 排放櫃位, 動作, 扣金, 日期, 新書, "
        "逾期金, 逾期停止, 回饋金");
    exec(QStringLiteral("DELETE FROM 刷書預表") + StationSuffix());
    exec(QStringLiteral("INSERT INTO %1 (%2, 來源表, 來源列) "
                        "SELECT %2, '外租內閱歷史', rid FROM 外租內閱歷史 WHERE 租況 = '已租' "
                        "UNION ALL "
                        "SELECT %2, '外租內閱', rid FROM 外租內閱 l WHERE 租況 = '已租' AND NOT EXISTS ("
                        "SELECT 1 FROM 外租內閱歷史 h WHERE h.租況 = '已租' AND h.卡號 = l.卡號 AND h.國際書碼 = l.國際書碼 "
                        "AND COALESCE(h.日期, '') = COALESCE(l.日期, '') "
                        "AND COALESCE(h.租書時間, '') = COALESCE(l.租書時間, ''))")
             .arg(QStringLiteral("刷書預表") + StationSuffix(), columns));
}

// What a station answers for the codes and cards, in one text each.
QStringList answers(const QStringList &codes, const QStringList &cards)
{
    QStringList out;
    for (const QString &code : codes) {
        QStringList h;
        const QList<BookReturn::Holder> holders = BookReturn::holders(code).value();
        for (const BookReturn::Holder &holder : holders)
            h << holder.card + QLatin1Char('/') + holder.memberClass;
        out << code + QStringLiteral(": ") + h.join(QLatin1Char(','));
    }
    for (const QString &card : cards) {
        QStringList l;
        const QList<BookReturn::StagedLine> open = BookReturn::openLinesOfCard(card).value();
        for (const BookReturn::StagedLine &line : open)
            l << QStringList{line.sourceTable, QString::number(line.sourceRid), line.code, line.volume.text(),
                             Clock::dateText(line.due), line.rate.text()}
                     .join(QLatin1Char('|'));
        out << card + QStringLiteral(" open: ") + l.join(QLatin1Char(','));
        QStringList g;
        const BookReturn::ReturnGrid grid = BookReturn::returnGrid(card, kToday);
        for (const BookReturn::GridLine &line : grid.lines) {
            QStringList cells;
            for (const QVariant &c : line.cells)
                cells << c.toString();
            g << cells.join(QLatin1Char('|'));
        }
        out << card + QStringLiteral(" grid: ") + g.join(QLatin1Char(','));
    }
    return out;
}

CounterReturns::Member zeroRent(const QString &card) { return {card, QStringLiteral("零租")}; }
}  // namespace

class TestCounterReturns : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        ServerSettings.StationSuffix.clear();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(11, 0)));
        ReturnNotice::clearScript();
        for (const QString &card : {kAnn, kBen, kCat})
            member(card, QStringLiteral("零租"));
        for (const QString &code : {kA, kB, kC, kD})
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES (?, ?, 0)"), {code, code});
    }
    void cleanup()
    {
        ReturnNotice::clearScript();
        ServerSettings.StationSuffix.clear();
        Clock::reset();
        shop.reset();
    }

    // A code rented less than a minute ago is taken back, by any return
    // road, only after a question naming its member; 〔否〕 leaves the line
    // open, 〔是〕 returns it. Older lines (or yesterday's, just before
    // midnight, past the minute) go back at once.
    void justRentedAsksNamingTheMember_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("rentedAt");  // day offset and time
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("asks");
        const int direct = int(CounterReturns::Mode::Direct), box = int(CounterReturns::Mode::Box),
                  temp = int(CounterReturns::Mode::Temporary);
        const QString live = QStringLiteral("外租內閱"), history = QStringLiteral("外租內閱歷史");
        QTest::newRow("direct, 0 s") << direct << "0 11:00:00" << QTime(11, 0) << live << true;
        QTest::newRow("direct, 60 s") << direct << "0 10:59:00" << QTime(11, 0) << live << true;
        QTest::newRow("direct, 61 s") << direct << "0 10:58:59" << QTime(11, 0) << live << false;
        QTest::newRow("direct, in the history") << direct << "0 10:59:50" << QTime(11, 0) << history << true;
        QTest::newRow("box, 20 s") << box << "0 10:59:40" << QTime(11, 0) << live << true;
        QTest::newRow("temporary, 30 s") << temp << "0 10:59:30" << QTime(11, 0) << live << true;
        QTest::newRow("temporary, an hour") << temp << "0 10:00:00" << QTime(11, 0) << live << false;
        QTest::newRow("over midnight, 20 s") << direct << "-1 23:59:50" << QTime(0, 0, 10) << live << true;
        QTest::newRow("over midnight, a day") << direct << "-1 00:00:05" << QTime(0, 0, 10) << live << false;
    }
    void justRentedAsksNamingTheMember()
    {
        QFETCH(int, mode);
        QFETCH(QString, rentedAt);
        QFETCH(QTime, now);
        QFETCH(QString, table);
        QFETCH(bool, asks);
        const int dayOffset = rentedAt.section(QLatin1Char(' '), 0, 0).toInt();
        Clock::set(QDateTime(kToday, now));
        rent(kAnn, kA, -3, -dayOffset, table, rentedAt.section(QLatin1Char(' '), 1));
        for (const bool yes : {false, true}) {
            CounterReturns station;
            station.enter(CounterReturns::Mode(mode));
            CounterReturns::Step s = station.scan(kA, QString());
            QCOMPARE(s.askJustRented, asks);
            if (asks) {
                const QString q = s.SessionAnswer::question.text;
                QVERIFY2(q.contains(kA) && q.contains(QStringLiteral("會員") + kAnn) && q.contains(kAnn), qPrintable(q));
                QCOMPARE(s.buttons, int(Msg::YesNo));
                QVERIFY(!s.holder);
                s = station.answerJustRented(yes);
                if (!yes) {
                    QVERIFY(!s.holder);
                    QVERIFY(!s.result);
                    QCOMPARE(value(QStringLiteral("SELECT 租況 FROM %1 WHERE 國際書碼 = ?").arg(table), {kA}).toString(),
                             QStringLiteral("已租"));
                    continue;
                }
            }
            // Taken on: the holder is found and the return goes on as before.
            QVERIFY(s.holder);
            QCOMPARE(s.holder->card, kAnn);
            break;
        }
    }

    // A shop of lines in both tables (a line open in both, a closed one, one
    // card's two copies of a code, two holders of a code): the station that
    // stages by code and card answers as the station that copied everything
    // up front, before and after a return.
    void stagingAnswersAsTheWholeSnapshot()
    {
        rent(kAnn, kA, 3);
        rent(kAnn, kA, 1, 2);
        rent(kAnn, kB, 0);
        rent(kBen, kB, -2);
        rent(kBen, kC, 4, 9, QStringLiteral("外租內閱歷史"));
        rent(kBen, kC, 4, 9, QStringLiteral("外租內閱"));  // left open in both tables
        rent(kCat, kD, 1);
        exec(QStringLiteral("INSERT INTO 外租內閱 (租況, 卡號, 國際書碼) VALUES ('已還', ?, ?)"), {kCat, kA});
        const QStringList codes{kA, kB, kC, kD, QStringLiteral("9789869999999")};
        const QStringList cards{kAnn, kBen, kCat};

        ServerSettings.StationSuffix = QStringLiteral("A");
        fillWholeSnapshot();
        const QStringList whole = answers(codes, cards);
        ServerSettings.StationSuffix.clear();
        CounterReturns station;
        QVERIFY(station.enter(CounterReturns::Mode::Direct).result);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 刷書預表")).toLongLong(), qint64(0));
        QCOMPARE(answers(codes, cards), whole);

        // Ben's book back at both stations: the same lines and grids after.
        for (const QString &suffix : {QStringLiteral("A"), QString()}) {
            ServerSettings.StationSuffix = suffix;
            const BookReturn::StagedLine line = BookReturn::openLines(kBen, kC).value().first();
            QVERIFY(BookReturn::returnLine(line, QStringLiteral("零租"), BookReturn::DirectReturn, Clock::now()).result);
            exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已租' WHERE 卡號 = ? AND 國際書碼 = ?"), {kBen, kC});
            exec(QStringLiteral("UPDATE 外租內閱歷史 SET 租況 = '已租' WHERE 卡號 = ? AND 國際書碼 = ?"), {kBen, kC});
        }
        ServerSettings.StationSuffix = QStringLiteral("A");
        const QStringList wholeAfter = answers(codes, cards);
        ServerSettings.StationSuffix.clear();
        QCOMPARE(answers(codes, cards), wholeAfter);
    }

    // A line another station returns after this one entered the mode is still
    // this series' line: the scan answers "returned elsewhere", not "not lent
    // out", and charges nothing; one returned before the mode is not lent out.
    void returnedElsewhereAfterEntering()
    {
        rent(kAnn, kA, 3);
        rent(kBen, kB, 3);
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還', 還書時間 = ? WHERE 國際書碼 = ?"),
             {Clock::dateTimeText(Clock::now().addSecs(-60)), kB});
        CounterReturns station;
        QVERIFY(station.enter(CounterReturns::Mode::Direct).result);
        Clock::set(Clock::now().addSecs(120));
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還', 扣金 = 3000, 還書時間 = ? WHERE 國際書碼 = ?"),
             {Clock::nowText(), kA});

        CounterReturns::Step s = station.scan(kA, QString());
        QVERIFY(s.holder);
        QCOMPARE(s.holder->card, kAnn);
        s = station.returnFor(zeroRent(kAnn), false, kStaff);
        QVERIFY(s.result.refused());
        QCOMPARE(s.result.reason, int(BookReturn::ClosedElsewhere));
        QCOMPARE(s.messages.size(), 1);
        QCOMPARE(s.messages.first().text, BookReturn::closedElsewhereMessage(kA));
        QCOMPARE(station.totals().books, qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {kAnn}).toLongLong(), qint64(0));

        s = station.scan(kB, QString());
        QVERIFY(!s.holder);
        QCOMPARE(s.messages.first().text, BookReturn::notLentMessage(kB));
    }

    // The class comes with the call: the line says 零租, the member is 點數 now,
    // so the fee is taken from the points and no debt is booked.
    void memberClassComesWithTheCall()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '點數' WHERE 卡號 = ?"), {kAnn});
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kAnn, Money::whole(100).toColumn()});
        rent(kAnn, kA, 3);
        CounterReturns station;
        QVERIFY(station.enter(CounterReturns::Mode::Direct).result);
        CounterReturns::Step s = station.scan(kA, QString());
        QVERIFY(s.holder);
        QCOMPARE(s.holder->memberClass, QStringLiteral("零租"));
        QVERIFY(s.newHolder);
        s = station.returnFor({kAnn, QStringLiteral("點數")}, true, kStaff);
        QVERIFY2(s.result.done(), qPrintable(s.result.message));
        QVERIFY(s.finished);
        QCOMPARE(station.totals().books, qint64(1));
        QCOMPARE(station.totals().fees.text(), QStringLiteral("30"));
        QVERIFY(s.balancesChanged);
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {kAnn})), Money::whole(70));
        QCOMPARE(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {kAnn}).toLongLong(), qint64(0));
        QVERIFY(s.returnGrid);
        QCOMPARE(s.returnGrid->lines.size(), 1);
    }

    // The notice's question goes out with the answer to the scan and comes
    // back by a call; what it settles stays with the counter that asked.
    void noticeRoundTripPerCounter()
    {
        rent(kAnn, kA, 3);
        rent(kAnn, kB, 1);
        rent(kAnn, kC, 0);
        CounterReturns one, two;
        QVERIFY(one.enter(CounterReturns::Mode::Direct).result);
        CounterReturns::Step s = one.scan(kB, QString());
        QVERIFY(s.holder);
        s = one.returnFor(zeroRent(kAnn), true, kStaff);
        QVERIFY(s.question);
        QCOMPARE(s.question->card, kAnn);
        QCOMPARE(s.question->caption, ReturnNotice::kReturnCaption);
        QCOMPARE(s.question->rows.size(), 3);
        QVERIFY(ReturnNotice::scannedRow(s.question->rows));
        QCOMPARE(ReturnNotice::scannedRow(s.question->rows)->code, kB);
        QCOMPARE(state(kAnn, kB), QStringLiteral("已租"));  // nothing before the answer

        s = one.answerNotice(ReturnNotice::answerNo(kB));
        QCOMPARE(s.scanBox, std::optional<QString>(kB));
        QCOMPARE(state(kAnn, kB), QStringLiteral("已還"));
        QCOMPARE(state(kAnn, kA), QStringLiteral("已租"));
        QCOMPARE(one.askedCard(), kAnn);
        QCOMPARE(one.askDone(), -1);

        // The other counter has its own question open.
        Clock::set(Clock::now().addSecs(60));
        QVERIFY(two.enter(CounterReturns::Mode::Direct).result);
        QVERIFY(two.scan(kA, QString()).holder);
        s = two.returnFor(zeroRent(kAnn), true, kStaff);
        QVERIFY(s.question);
        QCOMPARE(s.question->rows.size(), 2);
        s = two.answerNotice(ReturnNotice::answerYes({kA, kC}));
        QCOMPARE(s.scanBox, std::optional<QString>(QString()));
        QVERIFY2(s.result.done(), qPrintable(s.result.message));
        QCOMPARE(s.result.count, qint64(2));
        QCOMPARE(two.totals().books, qint64(2));
        QCOMPARE(two.totals().fees.text(), QStringLiteral("30"));
        QCOMPARE(state(kAnn, kA), QStringLiteral("已還"));
        QCOMPARE(state(kAnn, kC), QStringLiteral("已還"));
        QCOMPARE(two.askedCard(), QString());
        QCOMPARE(one.askedCard(), kAnn);

        // A new stay in the mode does not ask the member who said 〔否〕 again.
        rent(kAnn, kD, 0);
        rent(kAnn, kA, 0, 1);
        QVERIFY(one.enter(CounterReturns::Mode::Direct).result);
        QCOMPARE(one.askDone(), 0);
        QVERIFY(one.scan(kD, kAnn).holder);
        s = one.returnFor(zeroRent(kAnn), true, kStaff);
        QVERIFY(!s.question);
        QCOMPARE(state(kAnn, kD), QStringLiteral("已還"));
    }

    // Closed without a button: nothing comes back and the question is settled
    // for the stay; the scanned book waits for the next scan.
    void noticeClosedWithoutAButton()
    {
        rent(kAnn, kA, 3);
        rent(kAnn, kB, 1);
        CounterReturns station;
        QVERIFY(station.enter(CounterReturns::Mode::Box).result);
        QVERIFY(station.scan(kA, QString()).holder);
        CounterReturns::Step s = station.returnFor(zeroRent(kAnn), true, kStaff);
        QVERIFY(s.question);
        s = station.answerNotice(ReturnNotice::Answer{});
        QCOMPARE(state(kAnn, kA), QStringLiteral("已租"));
        QCOMPARE(station.askDone(), -1);
        QCOMPARE(station.askedCard(), QString());
        QVERIFY(s.finished);
        QVERIFY(station.scan(kA, kAnn).holder);
        s = station.returnFor(zeroRent(kAnn), true, kStaff);
        QVERIFY(!s.question);
        QCOMPARE(state(kAnn, kA), QStringLiteral("已還"));
        QCOMPARE(station.totals().books, qint64(1));
    }

    // The temporary return: the ticked books of today come back with their
    // refunds; the holder's running totals start again with another member.
    void temporaryReturnOfTheTickedBooks()
    {
        rent(kAnn, kA, -7, 0);
        rent(kAnn, kB, -7, 0);
        rent(kAnn, kC, -7, 0);
        rent(kBen, kD, -7, 0);
        CounterReturns station;
        QVERIFY(station.enter(CounterReturns::Mode::Temporary).result);
        CounterReturns::Step s = station.scan(kB, QString());
        QVERIFY(s.holder);
        s = station.returnFor(zeroRent(kAnn), true, kStaff);
        QVERIFY(s.question);
        QCOMPARE(s.question->caption, ReturnNotice::kTakeBackCaption);
        s = station.answerNotice(ReturnNotice::answerYes({kA, kB}));
        QVERIFY2(s.result.done(), qPrintable(s.result.message));
        QVERIFY(s.takenBack);
        QCOMPARE(s.takenBack->size(), 2);
        QCOMPARE(station.totals().books, qint64(2));
        QCOMPARE(station.totals().fees.text(), QStringLiteral("20"));
        QCOMPARE(state(kAnn, kA), QStringLiteral("已退"));
        QCOMPARE(state(kAnn, kC), QStringLiteral("已租"));

        s = station.scan(kD, kAnn);
        QVERIFY(s.newHolder);
        QCOMPARE(station.totals().books, qint64(0));
        s = station.returnFor(zeroRent(kBen), true, kStaff);
        QVERIFY(!s.question);
        QCOMPARE(station.totals().books, qint64(1));
        QCOMPARE(state(kBen, kD), QStringLiteral("已退"));
    }

    void feeAdjustRefusal_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("fees");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message");
        using M = CounterReturns::Mode;
        QTest::newRow("no fee") << int(M::Direct) << "0" << kAnn << "沒有逾期金,無法調整!";
        QTest::newRow("renting, a fee left from a return") << int(M::None) << "30" << kAnn << "非還書狀態,無法調整!";
        QTest::newRow("temporary return") << int(M::Temporary) << "30" << kAnn << "非還書狀態,無法調整!";
        QTest::newRow("no member") << int(M::Box) << "30" << "" << "沒有會員還書,無法調整!";
        QTest::newRow("book box, a fee") << int(M::Box) << "0.5" << kAnn << "";
    }
    void feeAdjustRefusal()
    {
        QFETCH(int, mode);
        QFETCH(QString, fees);
        QFETCH(QString, card);
        QFETCH(QString, message);
        QCOMPARE(CounterReturns::feeAdjustRefusal(CounterReturns::Mode(mode), *Money::parse(fees), card), message);
    }
};

QTEST_GUILESS_MAIN(TestCounterReturns)
#include "tstdb_counterreturns.moc"
