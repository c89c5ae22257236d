// The unreturned-books notice without a screen: the rows of a member's open
// lines from the return snapshot with the scanned one marked, the trial fees
// and their sums, the labels, and what each answer hands back.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/BookReturn.h"
#include "counter/ReturnNotice.h"

#include <QtTest>

using namespace ShopRows;

namespace {
const QString kCard = QStringLiteral("R0001");
// The clock is set to this day in init, and the fee functions receive it as an argument, so
// results do not depend on the day the tests run.
const QDate kToday(2026, 5, 20);

// Sets just the due date, rate and stop, which is all the fee tests vary. A negative daysLate puts
// the due date in the future: -1 means due tomorrow.
ReturnNotice::Row overdueRow(qint64 daysLate, const QString &rate, qint64 stop)
{
    ReturnNotice::Row r;
    r.due = kToday.addDays(-daysLate);
    r.rate = *Money::parse(rate);
    r.stop = stop;
    return r;
}
}  // namespace

class TestReturnNotice : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 0)));
        // The script is shared state, so it is cleared both before and after each test; an answer
        // left behind would otherwise reply to the next ask().
        ReturnNotice::clearScript();
    }
    void cleanup()
    {
        ReturnNotice::clearScript();
        Clock::reset();
        shop.reset();
    }

    // Three open books, the second scanned: three rows in the snapshot's
    // order (due date, title, volume), only the scanned one marked.
    void threeOpenBooksOneScanned()
    {
        const QStringList codes{QStringLiteral("9789860000011"), QStringLiteral("9789860000028"),
                                QStringLiteral("9789860000035")};
        // The due dates are yesterday, today and tomorrow, so sorting by due date gives the order
        // of codes. The volumes are 1 to 3, and the rate of 500 is stored in hundredths, meaning
        // 5.
        for (int i = 0; i < 3; ++i)
            exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 限還日期, 逾期金) "
                                "VALUES (?, '已租', ?, '零租', ?, ?, ?, 1, ?, 500)"),
                 {Clock::dateText(kToday.addDays(-7)), kCard, codes.at(i), QStringLiteral("海賊王"),
                  Money::whole(i + 1).toColumn(), Clock::dateText(kToday.addDays(i - 1))});
        QVERIFY(BookReturn::resetStaging());
        const auto lines = BookReturn::openLinesOfCard(kCard);
        // The lines come back in a wrapper that can be empty, so it is tested before it is
        // dereferenced.
        QVERIFY(lines);
        // The scanned row is found by comparing codes; the row numbers start at 1, not 0.
        const QList<ReturnNotice::Row> rows = ReturnNotice::rowsOf(*lines, codes.at(1));
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows.at(i).number, i + 1);
            QCOMPARE(rows.at(i).code, codes.at(i));
            QCOMPARE(rows.at(i).scanned, i == 1);
        }
        const ReturnNotice::Row *scanned = ReturnNotice::scannedRow(rows);
        QVERIFY(scanned);
        QCOMPARE(ReturnNotice::scannedName(*scanned), QStringLiteral("海賊王 / 第2集"));
        QCOMPARE(ReturnNotice::countLabel(rows.size()), QStringLiteral("未歸還：3 本"));
        // Only the first is past its due date: one day at 5.
        QCOMPARE(ReturnNotice::feesLabel(rows, kToday), QStringLiteral("試算逾期金合計  停止:5 , 截今:5"));
        // A scanned code that is not among the open lines marks no row, and scannedRow then
        // returns null, which callers have to check.
        QVERIFY(!ReturnNotice::scannedRow(ReturnNotice::rowsOf(*lines, QStringLiteral("9789869999999"))));
    }

    // Capped fees count at most stop days and uncapped fees count all of them: 10 days at 5 with a
    // stop of 7 give 7 x 5 = 35 and 10 x 5 = 50. The day count itself is not capped.
    void trialFee_data()
    {
        QTest::addColumn<qint64>("daysLate");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<QString>("fee");  // days/capped/uncapped
        QTest::newRow("10 days at 5, stop 7") << qint64(10) << "5" << qint64(7) << "10/35/50";
        // A stop of 0 means no limit, not a fee of zero.
        QTest::newRow("no stop") << qint64(10) << "5" << qint64(0) << "10/50/50";
        QTest::newRow("days at the stop") << qint64(7) << "5" << qint64(7) << "7/35/35";
        QTest::newRow("due today") << qint64(0) << "5" << qint64(0) << "0/0/0";
        // A due date in the future counts as 0 days, so it cannot give a negative fee.
        QTest::newRow("due tomorrow") << qint64(-1) << "5" << qint64(0) << "0/0/0";
        // The rate is rounded before it is multiplied, halves going to the even number: 2.5
        // becomes 2 and 2 x 2 = 4, whereas rounding the product would give 5. In the next row 3.5
        // becomes 4, giving 8 and not 7.
        QTest::newRow("rate 2.5 to even") << qint64(2) << "2.5" << qint64(0) << "2/4/4";
        QTest::newRow("rate 3.5 to even") << qint64(2) << "3.5" << qint64(0) << "2/8/8";
        // The sign of the rate is dropped: 3 days at -10 cost 30.
        QTest::newRow("negative rate") << qint64(3) << "-10" << qint64(0) << "3/30/30";
    }
    void trialFee()
    {
        QFETCH(qint64, daysLate);
        QFETCH(QString, rate);
        QFETCH(qint64, stop);
        QFETCH(QString, fee);
        const ReturnNotice::TrialFee f = ReturnNotice::trialFee(overdueRow(daysLate, rate, stop), kToday);
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(f.days).arg(f.capped).arg(f.uncapped), fee);
    }

    void sums()
    {
        const QList<ReturnNotice::Row> rows{overdueRow(10, QStringLiteral("5"), 7), overdueRow(2, QStringLiteral("10"), 0),
                                            overdueRow(-3, QStringLiteral("10"), 0)};
        // The first row gives 35 capped and 50 uncapped, the second 20 for both, and the third is
        // not due yet and adds 0: 55 and 70.
        QCOMPARE(ReturnNotice::feesLabel(rows, kToday), QStringLiteral("試算逾期金合計  停止:55 , 截今:70"));
        QCOMPARE(ReturnNotice::feesLabel({}, kToday), QStringLiteral("試算逾期金合計  停止:0 , 截今:0"));
    }

    void yesHandsBackTheTickedCodes()
    {
        const ReturnNotice::Answer a = ReturnNotice::answerYes({QStringLiteral("A1"), QStringLiteral("C3")});
        QVERIFY(a.ticked());
        QCOMPARE(a.codes, (QStringList{QStringLiteral("A1"), QStringLiteral("C3")}));
        // A yes clears the remembered card, even though R0009 was remembered before.
        QCOMPARE(ReturnNotice::askedCardAfter(a, kCard, QStringLiteral("R0009")), QString());
        QVERIFY(a.scanCode.isEmpty());
    }

    // One code over the limit shows which end is cut: the first 500 are kept in order and "501" is
    // dropped.
    void yesKeepsAtMost500()
    {
        QStringList codes;
        for (int i = 1; i <= 501; ++i)
            codes << QString::number(i);
        const ReturnNotice::Answer a = ReturnNotice::answerYes(codes);
        QCOMPARE(a.codes.last(), QStringLiteral("500"));
        QCOMPARE(a.codes.size(), 500);
    }

    void no_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("askedAfter");
        QTest::newRow("a member card is remembered") << kCard << kCard;
        // The walk-in card is not remembered after a no, so the earlier R0009 stays in place.
        QTest::newRow("the walk-in card never") << "NOVIPCARD" << "R0009";
    }
    void no()
    {
        QFETCH(QString, card);
        QFETCH(QString, askedAfter);
        const ReturnNotice::Answer a = ReturnNotice::answerNo(QStringLiteral("9789860000028"));
        QVERIFY(!a.ticked());
        QCOMPARE(ReturnNotice::askedCardAfter(a, card, QStringLiteral("R0009")), askedAfter);
        // A no hands back the scanned code and no ticked ones, the reverse of a yes.
        QCOMPARE(a.scanCode, QStringLiteral("9789860000028"));
        QVERIFY(a.codes.isEmpty());
    }

    // Without the window (or a script answering) the notice reads as closed
    // without a button: no code, the remembered card unchanged.
    void closedWithoutAButton()
    {
        ReturnNotice::setScript(nullptr);
        const ReturnNotice::Answer a = ReturnNotice::ask({{}, ReturnNotice::kTakeBackCaption, kCard});
        // The question is recorded even though nobody answered it.
        QCOMPARE(ReturnNotice::history().size(), 1);
        QCOMPARE(a.button, ReturnNotice::Answer::Closed);
        QVERIFY(!a.ticked());
        QVERIFY(a.scanCode.isEmpty());
        QVERIFY(a.codes.isEmpty());
        QCOMPARE(ReturnNotice::askedCardAfter(a, kCard, QStringLiteral("R0009")), QStringLiteral("R0009"));
    }

    // Apart from the last, each row after the first breaks one condition: at least two open books,
    // askDone not -1, and a card other than the one remembered. The last row shows that a
    // different remembered card does not hold the notice back.
    void shouldShow_data()
    {
        QTest::addColumn<qint64>("open");
        QTest::addColumn<int>("askDone");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("shows");
        QTest::newRow("two open") << qint64(2) << 0 << "" << true;
        QTest::newRow("one open") << qint64(1) << 0 << "" << false;
        QTest::newRow("settled in this mode") << qint64(3) << -1 << "" << false;
        QTest::newRow("answered 否 last") << qint64(3) << 0 << kCard << false;
        QTest::newRow("another card answered 否") << qint64(3) << 0 << "R0009" << true;
    }
    void shouldShow()
    {
        QFETCH(qint64, open);
        QFETCH(int, askDone);
        QFETCH(QString, asked);
        QFETCH(bool, shows);
        QCOMPARE(ReturnNotice::shouldShow(open, askDone, kCard, asked), shows);
    }
};

QTEST_GUILESS_MAIN(TestReturnNotice)
#include "tstdb_returnnotice.moc"
