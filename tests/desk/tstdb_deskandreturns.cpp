// The day member desk and the counter's returns on one member's lines: F3 is
// pressed for the member, the desk renews, swaps or undoes the return of one
// of the lines (at another station, or at this station's desk), and the books
// are then scanned in the same F3 session. Each book comes back as its line
// now stands: a renewed line is not charged the fee the renewal took, a
// swapped copy is taken back (not "未被借出"), a line set back to out comes
// back again; the debt, the fees, the lines and the stock are as worked out
// by hand, and 營收金額, reports 41 and 53 hold the cash taken and no more.
// A return or a take-back worked out from a line read before the desk changed
// it (a scan, or a book ticked in the unreturned-books notice) is posted as
// the line now stands, or refused by name.
#include "OtherStation.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterReturns.h"
#include "counter/TemporaryReturn.h"
#include "db/QueryFacade.h"
#include "desk/DeskPostings.h"
#include "reports/MoneyReport.h"
#include "reports/ShiftReport.h"

#include <QtTest>
#include <functional>

using namespace ShopRows;
using MemberBookLists::LineRef;

namespace {
const QDate kToday(2026, 6, 9);
const QString kStaff = QStringLiteral("店員甲");
const QString kLive = QStringLiteral("外租內閱");
const QString kCard = QStringLiteral("V1");

Money money(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// An open line of V1, rented on the day given and due on another, its rent
// and its overdue fee a day; the row id.
qint64 rent(const QString &code, const QDate &rented, const QDate &due, const char *rentText, const char *rate)
{
    exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租書時間, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 限還日期, "
                        "限還書箱, 逾期金, 動作, 租金, 書籍類別, 扣金) "
                        "VALUES (?, ?, '10:00:00', '已租', ?, '零租', ?, ?, 1, 1, ?, ?, ?, '外租', ?, '漫畫', 0)"),
         {kStaff, Clock::dateText(rented), kCard, code, QStringLiteral("書") + code, Clock::dateText(due),
          Clock::dateText(due), money(rate).toColumn(), money(rentText).toColumn()});
    return value(QStringLiteral("SELECT MAX(rid) FROM 外租內閱")).toLongLong();
}

qint64 stock(const QString &code)
{
    return value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {code}).toLongLong();
}

Money debt()
{
    return Money::fromColumn(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {kCard}));
}

// V1's lines as "code 租況 扣金 限還日期", by row id.
QStringList lines()
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 租況, 扣金, 限還日期 FROM 外租內閱 WHERE 卡號 = ? ORDER BY rid"), {kCard});
    QStringList out;
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext())
        out << QStringList{rs.text(QStringLiteral("國際書碼")), rs.text(QStringLiteral("租況")),
                           rs.money(QStringLiteral("扣金")).text(), rs.text(QStringLiteral("限還日期"))}
                   .join(QLatin1Char(' '));
    return out;
}

Money revenueOfToday()
{
    ShiftReport::Filter f;
    f.byStaff = true;
    f.staff = kStaff;
    f.range = ShiftReport::Range::Day;
    f.day = f.month = f.from = f.to = kToday;
    const ShiftReport::Result r = ShiftReport::run(f, kStaff);
    if (!r.errors.isEmpty())
        qFatal("shift report: %s", qPrintable(r.errors.join(QLatin1Char('\n'))));
    return r.boxes[12];
}

// 營收金額 | report 41's day | report 53's month.
QString takings()
{
    const MoneyReport::Report day = MoneyReport::build(MoneyReport::Unit::Day, kToday, kToday);
    const MoneyReport::Report month = MoneyReport::build(MoneyReport::Unit::Month, kToday, kToday);
    if (!day.result.done() || !month.result.done())
        qFatal("money report: %s %s", qPrintable(day.result.message), qPrintable(month.result.message));
    return QStringList{revenueOfToday().text(), day.total.text(), month.total.text()}.join(QLatin1Char('|'));
}

// One scan of the F3 session for V1: the messages it showed (empty when the
// book came back without a word).
QStringList scanBack(CounterReturns &f3, const QString &code, const QString &panelCard)
{
    CounterReturns::Step s = f3.scan(code, panelCard);
    QStringList said;
    if (s.holder)
        s = f3.returnFor({s.holder->card, QStringLiteral("零租")}, false, kStaff);
    for (const SessionAnswer::Message &m : s.messages)
        said << m.text;
    return said;
}

using DeskAction = std::function<PostingResult()>;
}  // namespace

class TestDeskAndReturns : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    qint64 m_c1 = 0, m_c2 = 0, m_c3 = 0;

    // The desk's renewal of C1 as the desk read it: rent 10.5 and the fee of
    // two days late, 12.5, taken in cash; due 06-12 from now.
    PostingResult renewC1()
    {
        DeskPostings::Renewal r;
        r.card = kCard;
        r.memberClass = QStringLiteral("零租");
        r.line = {kLive, m_c1};
        r.shown = {QDate(2026, 6, 7), QStringLiteral("10:00:00"), QString()};
        r.bookCode = QStringLiteral("C1");
        r.bookName = QStringLiteral("書C1");
        r.rentText = QStringLiteral("10.5");
        r.feeText = QStringLiteral("12.5");
        r.newDue = r.newBox = QDate(2026, 6, 12);
        r.staff = kStaff;
        return DeskPostings::renew(r, kToday, QStringLiteral("11:00:00"));
    }
    PostingResult swapC2()
    {
        DeskPostings::SwapBook b;
        if (const PostingResult found = DeskPostings::findSwapBook(QStringLiteral("C2X"), &b); !found)
            return found;
        return DeskPostings::swapCopy(kCard, {kLive, m_c2}, b, kStaff, kToday);
    }
    PostingResult undoC3() { return DeskPostings::undoReturn(kCard, {kLive, m_c3}, kStaff, kToday); }

private slots:
    void init()
    {
        resetRecords();
        StaffSession.StaffName = kStaff;
        ServerSettings.StationSuffix.clear();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::setScript(nullptr);
        Clock::set(QDateTime(kToday, QTime(10, 30)));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租書次數, 逾期次數) "
                            "VALUES (?, '王大', '零租', 0, 0, 0, 0, 0)"),
             {kCard});
        const QList<std::pair<QString, int>> books{
            {QStringLiteral("C1"), 0}, {QStringLiteral("C2"), 0}, {QStringLiteral("C2X"), 1}, {QStringLiteral("C3"), 0},
            {QStringLiteral("C4"), 0}};
        for (const auto &[code, onShelf] : books)
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 書況) "
                                "VALUES (?, ?, ?, 1, '漫畫', 'A1', ?, 0)"),
                 {code, code, QStringLiteral("書") + code, onShelf});
        // Rented in May (their rents are May's takings): C1 two days late
        // at 6.25 a day; C2 and C4 not due yet; C3 a day late at 10.
        const QDate rented(2026, 5, 30);
        m_c1 = rent(QStringLiteral("C1"), rented, QDate(2026, 6, 7), "10.5", "6.25");
        m_c2 = rent(QStringLiteral("C2"), rented, QDate(2026, 6, 12), "10.5", "6.25");
        m_c3 = rent(QStringLiteral("C3"), rented, QDate(2026, 6, 8), "10.5", "10");
        rent(QStringLiteral("C4"), rented, QDate(2026, 6, 12), "10.5", "6.25");
    }
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    // F3 for V1: C4 comes back first (the mode now holds V1's lines), then
    // C3 with its fee of 10; then the desk acts, then the books are scanned.
    void deskActsDuringTheReturn_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("otherStation");
        QTest::addColumn<QStringList>("scanned");
        QTest::addColumn<QStringList>("said");     // the scans' messages, joined per scan by "/"
        QTest::addColumn<QStringList>("after");    // V1's lines
        QTest::addColumn<QString>("stock");        // C1|C2|C2X|C3
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("takings");      // 營收金額|41|53: the cash taken
        for (const bool other : {true, false}) {
            const char *where = other ? "at another station" : "at this station's desk";
            // Renewed with its fee paid (23 in cash): back on 06-09, due 06-12, no fee.
            QTest::newRow(qPrintable(QStringLiteral("renewal ") + QLatin1String(where)))
                << "renew" << other << QStringList{QStringLiteral("C1")} << QStringList{QString()}
                << QStringList{"C1 已還 0 2026-06-12", "C2 已租 0 2026-06-12", "C3 已還 10 2026-06-08",
                               "C4 已還 0 2026-06-12"}
                << "1|0|1|1" << "10" << "23|23|23";
            // The copy swapped in comes back; the one swapped out is on the shelf.
            QTest::newRow(qPrintable(QStringLiteral("swap ") + QLatin1String(where)))
                << "swap" << other << QStringList{QStringLiteral("C2X"), QStringLiteral("C2")}
                << QStringList{QString(), BookReturn::notLentMessage(QStringLiteral("C2"))}
                << QStringList{"C1 已租 0 2026-06-07", "C2X 已還 0 2026-06-12", "C3 已還 10 2026-06-08",
                               "C4 已還 0 2026-06-12"}
                << "0|1|1|1" << "10" << "0|0|0";
            // Set back to out: it comes back again, with its fee as it now
            // stands; the first fee stays on the debt for the clerk to give
            // back by hand, as the undo's question says. No cash moved.
            QTest::newRow(qPrintable(QStringLiteral("undo ") + QLatin1String(where)))
                << "undo" << other << QStringList{QStringLiteral("C3")} << QStringList{QString()}
                << QStringList{"C1 已租 0 2026-06-07", "C2 已租 0 2026-06-12", "C3 已還 10 2026-06-08",
                               "C4 已還 0 2026-06-12"}
                << "0|0|1|1" << "20" << "0|0|0";
        }
    }
    void deskActsDuringTheReturn()
    {
        QFETCH(QString, action);
        QFETCH(bool, otherStation);
        QFETCH(QStringList, scanned);
        QFETCH(QStringList, said);
        QFETCH(QStringList, after);
        QFETCH(QString, stock);
        QFETCH(QString, debt);
        QFETCH(QString, takings);

        CounterReturns f3;
        QVERIFY(f3.enter(CounterReturns::Mode::Direct).result);
        QCOMPARE(scanBack(f3, QStringLiteral("C4"), QString()), QStringList());
        QCOMPARE(scanBack(f3, QStringLiteral("C3"), kCard), QStringList());
        QCOMPARE(::debt().text(), QStringLiteral("10"));

        Clock::set(QDateTime(kToday, QTime(11, 0)));
        const DeskAction desk = action == QStringLiteral("renew") ? DeskAction([this] { return renewC1(); })
                                : action == QStringLiteral("swap") ? DeskAction([this] { return swapC2(); })
                                                                   : DeskAction([this] { return undoC3(); });
        PostingResult posted;
        if (otherStation) {
            OtherStation other;
            posted = other.post(desk, [] {});
            QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        } else {
            posted = desk();
        }
        QVERIFY2(posted.done(), qPrintable(posted.message));

        Clock::set(QDateTime(kToday, QTime(11, 30)));
        QStringList saidNow;
        for (const QString &code : scanned)
            saidNow << scanBack(f3, code, kCard).join(QLatin1Char('/'));
        QCOMPARE(saidNow, said);
        QCOMPARE(lines(), after);
        QCOMPARE(QStringList({QString::number(::stock(QStringLiteral("C1"))), QString::number(::stock(QStringLiteral("C2"))),
                              QString::number(::stock(QStringLiteral("C2X"))), QString::number(::stock(QStringLiteral("C3")))})
                     .join(QLatin1Char('|')),
                 stock);
        QCOMPARE(::debt().text(), debt);
        QCOMPARE(::takings(), takings);
        // The desk's log rows carry no money.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 金額 <> 0")).toLongLong(), qint64(0));
    }

    // The desk's undo of a return with a fee of 10 takes no money: the shift
    // report's 營收金額 and reports 41 and 53 stay at the cash taken (none),
    // the fee stays on the debt for the clerk to give back by hand.
    void undoTakesNoMoney_data()
    {
        QTest::addColumn<bool>("otherStation");
        QTest::newRow("at another station") << true;
        QTest::newRow("at this station's desk") << false;
    }
    void undoTakesNoMoney()
    {
        QFETCH(bool, otherStation);
        CounterReturns f3;
        QVERIFY(f3.enter(CounterReturns::Mode::Direct).result);
        QCOMPARE(scanBack(f3, QStringLiteral("C3"), QString()), QStringList());
        QCOMPARE(::takings(), QStringLiteral("0|0|0"));
        Clock::set(QDateTime(kToday, QTime(11, 0)));
        PostingResult undone;
        if (otherStation) {
            OtherStation other;
            undone = other.post([this] { return undoC3(); }, [] {});
            QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        } else {
            undone = undoC3();
        }
        QVERIFY2(undone.done(), qPrintable(undone.message));
        QCOMPARE(lines().at(2), QStringLiteral("C3 已租 0 2026-06-08"));
        QCOMPARE(::stock(QStringLiteral("C3")), qint64(0));
        QCOMPARE(::debt().text(), QStringLiteral("10"));
        QCOMPARE(::takings(), QStringLiteral("0|0|0"));
    }

    // The unreturned-books notice lists V1's lines; the desk swaps C2 for
    // C2X before the clerk ticks C2 and C4: C4 comes back, nothing comes
    // back for C2 and the clerk is told so by name; C2X is still out.
    void aTickedLineSwappedMeanwhile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("direct return") << int(CounterReturns::Mode::Direct);
        QTest::newRow("temporary return") << int(CounterReturns::Mode::Temporary);
    }
    void aTickedLineSwappedMeanwhile()
    {
        QFETCH(int, mode);
        // Rented this morning, so the temporary return takes them too.
        exec(QStringLiteral("UPDATE 外租內閱 SET 日期 = ?"), {Clock::dateText(kToday)});
        CounterReturns counter;
        QVERIFY(counter.enter(CounterReturns::Mode(mode)).result);
        CounterReturns::Step s = counter.scan(QStringLiteral("C4"), QString());
        QVERIFY(s.holder);
        s = counter.returnFor({kCard, QStringLiteral("零租")}, true, kStaff);
        QVERIFY(s.question);
        QVERIFY(swapC2().done());
        s = counter.answerNotice(ReturnNotice::answerYes({QStringLiteral("C2"), QStringLiteral("C4")}));
        QStringList said;
        for (const SessionAnswer::Message &m : s.messages)
            said << m.text;
        QCOMPARE(said, QStringList{BookReturn::lineChangedMessage(QStringLiteral("C2"))});
        QCOMPARE(counter.totals().books, qint64(1));
        QCOMPARE(lines().at(1), QStringLiteral("C2X 已租 0 2026-06-12"));
        QCOMPARE(lines().at(3).section(QLatin1Char(' '), 0, 1),
                 mode == int(CounterReturns::Mode::Temporary) ? QStringLiteral("C4 已退") : QStringLiteral("C4 已還"));
        QCOMPARE(::stock(QStringLiteral("C2")), qint64(1));
        QCOMPARE(::stock(QStringLiteral("C2X")), qint64(0));
        QCOMPARE(::stock(QStringLiteral("C4")), qint64(1));
    }

    // The renewal meets the return: another station renews C1 and holds its
    // transaction open while this station's F3 takes C1 back. Whichever
    // order the two land in, the fee the renewal took is not charged again.
    void renewalMeetsTheReturn()
    {
        CounterReturns f3;
        QVERIFY(f3.enter(CounterReturns::Mode::Direct).result);
        QCOMPARE(scanBack(f3, QStringLiteral("C4"), QString()), QStringList());
        Clock::set(QDateTime(kToday, QTime(11, 0)));
        OtherStation other;
        QStringList said;
        const PostingResult posted = other.post([this] { return renewC1(); },
                                                [&] { said = scanBack(f3, QStringLiteral("C1"), kCard); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY2(posted.done(), qPrintable(posted.message));
        QCOMPARE(said, QStringList());
        QCOMPARE(lines().first(), QStringLiteral("C1 已還 0 2026-06-12"));
        QCOMPARE(::debt().text(), QStringLiteral("0"));
        QCOMPARE(::stock(QStringLiteral("C1")), qint64(1));
        QCOMPARE(::takings(), QStringLiteral("23|23|23"));
    }

    // A return or a take-back worked out from a line read before the desk
    // renewed or swapped it: the renewed line is returned as it now stands
    // (no fee), the swapped one is refused by name and nothing is restocked.
    void postingFromALineReadBeforeTheDesk_data()
    {
        QTest::addColumn<QString>("road");     // return or take-back
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("line");     // C1's or C2's line after
        QTest::addColumn<QString>("stock");    // C1|C2|C2X
        QTest::addColumn<QString>("debt");
        QTest::newRow("return after a renewal") << "return" << "renew" << true << "C1 已還 0 2026-06-12" << "1|0|1" << "0";
        QTest::newRow("return after a swap") << "return" << "swap" << false << "C2X 已租 0 2026-06-12" << "0|1|0" << "0";
        QTest::newRow("take-back after a swap") << "take-back" << "swap" << false << "C2X 已租 0 2026-06-12" << "0|1|0" << "0";
    }
    void postingFromALineReadBeforeTheDesk()
    {
        QFETCH(QString, road);
        QFETCH(QString, action);
        QFETCH(bool, done);
        QFETCH(QString, line);
        QFETCH(QString, stock);
        QFETCH(QString, debt);
        const QString code = action == QStringLiteral("renew") ? QStringLiteral("C1") : QStringLiteral("C2");
        // Both lines rented today, so the temporary return takes them.
        exec(QStringLiteral("UPDATE 外租內閱 SET 日期 = ? WHERE rid IN (?, ?)"), {Clock::dateText(kToday), m_c1, m_c2});
        const QDateTime now(kToday, QTime(11, 30));
        PostingResult result;
        if (road == QStringLiteral("return")) {
            const QList<BookReturn::StagedLine> read = BookReturn::openLines(kCard, code).value();
            QCOMPARE(read.size(), 1);
            QVERIFY((action == QStringLiteral("renew") ? renewC1() : swapC2()).done());
            result = BookReturn::returnLine(read.first(), QStringLiteral("零租"), BookReturn::DirectReturn, now).result;
            if (!done)
                QCOMPARE(result.reason, int(BookReturn::LineChanged));
        } else {
            const QList<TemporaryReturn::Line> read = TemporaryReturn::openLinesOfCode(code).value();
            QCOMPARE(read.size(), 1);
            QVERIFY(swapC2().done());
            result = TemporaryReturn::takeBack(read.first(), QStringLiteral("零租"), kStaff, now).result;
            QVERIFY2(result.refused(), qPrintable(result.message));
            QCOMPARE(result.reason, int(TemporaryReturn::LineChanged));
        }
        QCOMPARE(result.done(), done);
        if (!done)
            QCOMPARE(result.message, BookReturn::lineChangedMessage(code));
        QCOMPARE(lines().at(code == QStringLiteral("C1") ? 0 : 1), line);
        QCOMPARE(QStringList({QString::number(::stock(QStringLiteral("C1"))), QString::number(::stock(QStringLiteral("C2"))),
                              QString::number(::stock(QStringLiteral("C2X")))})
                     .join(QLatin1Char('|')),
                 stock);
        QCOMPARE(::debt().text(), debt);
    }
};

QTEST_GUILESS_MAIN(TestDeskAndReturns)
#include "tstdb_deskandreturns.moc"
