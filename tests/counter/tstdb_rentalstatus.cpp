// What the post-rental status window writes: due dates moved off the month's
// rest days (once), a debt written for this rental, and a zero-rent member's
// cash settled against the debt, with their log rows.
#include "TestShop.h"
#include "ShopRows.h"
#include "OtherStation.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "counter/CounterCart.h"
#include "counter/RentalStatus.h"
#include "db/QueryFacade.h"
#include "settings/RestDays.h"

#include <QtTest>

using namespace ShopRows;

namespace {

// Many callers select without a WHERE clause. That works because init stores a single member and
// those tests leave one row in the table they read.
QVariant scalar(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params);
}

// Day d is stored at index d - 1, so day 10 sets flags[9]. Days must lie within 1 to 31, as the
// index is not checked.
void restDays(int year, int month, const QList<int> &days)
{
    std::array<bool, 31> flags{};
    for (int d : days)
        flags[size_t(d - 1)] = true;
    // QVERIFY returns from this helper only; the calling test goes on, although the failure is
    // recorded.
    QVERIFY(RestDays::save(year, month, flags).done());
}

// The defaults describe an open take-out rental, the sort that shiftOffRestDays moves.
// onlyOpenTakeOutRentalsMove changes one of the two at a time.
void rental(const QString &code, const QString &due, const QString &box, const QString &kind = QStringLiteral("外租"),
            const QString &state = QStringLiteral("已租"))
{
    exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 書名, 租況, 動作, 限還日期, 限還書箱, 數量) "
                        "VALUES ('V1', ?, '海賊王', ?, ?, ?, ?, 1)"),
         {code, state, kind, due, box});
}
}  // namespace

class TestRentalStatus : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The fixed day lies before the due dates used below, so none of those rentals is overdue.
        Clock::set(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        // Amounts are stored in hundredths: 800 is a debt of 8, the figure the tests below start
        // from.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 租欠金額) VALUES ('V1', '王明', '零租', 800)"));
    }
    void cleanup()
    {
        shop.reset();
        // The clock is shared by the whole process, so the fixed time must not outlive the test.
        Clock::reset();
    }

    void dueDatesMoveOffRestDays_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QList<int>>("rest");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("newDue");
        QTest::addColumn<QString>("newBox");
        // The due date steps over 10, 11 and 12 to the 13th, three days on. The box date moves by
        // the same three days, from 11 to 14; looked up by itself it would have stopped at 13.
        QTest::newRow("run of three") << 3 << QList<int>{10, 11, 12} << "2026-03-10" << "2026-03-11"
                                      << "2026-03-13" << "2026-03-14";
        // The walk ends at the first open day: 10 moves to 11, and the rest day on the 12th plays
        // no part.
        QTest::newRow("gap ends the run") << 3 << QList<int>{10, 12} << "2026-03-10" << "2026-03-10"
                                          << "2026-03-11" << "2026-03-11";
        QTest::newRow("due after the rest day") << 3 << QList<int>{10} << "2026-03-11" << "2026-03-11"
                                                << "2026-03-11" << "2026-03-11";
        // The walk may leave the month: past 30 and 31 it lands on 1 April, for which no rest days
        // are saved.
        QTest::newRow("month end") << 3 << QList<int>{30, 31} << "2026-03-30" << "2026-03-30"
                                   << "2026-04-01" << "2026-04-01";
        // The rest day is 10 April and the due date 10 March, so matching on the day number alone
        // would move it wrongly.
        QTest::newRow("other month") << 4 << QList<int>{10} << "2026-03-10" << "2026-03-10"
                                     << "2026-03-10" << "2026-03-10";
    }
    void dueDatesMoveOffRestDays()
    {
        QFETCH(int, month);
        QFETCH(QList<int>, rest);
        QFETCH(QString, due);
        QFETCH(QString, box);
        QFETCH(QString, newDue);
        QFETCH(QString, newBox);
        restDays(2026, month, rest);
        rental(QStringLiteral("B1"), due, box);
        // The same rental is put in the counter cart, whose table name is only known at run time.
        // Both tables must end up with the same dates.
        exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 限還日期, 限還書箱) VALUES ('V1', 'B1', ?, ?)")
                 .arg(CounterCart::table()),
             {due, box});
        QList<RentalStatus::MovedRental> moved;
        QVERIFY(RentalStatus::shiftOffRestDays(QStringLiteral("V1"), &moved).done());
        // A row whose due date stays where it was is not reported as moved.
        QCOMPARE(moved.size(), due == newDue ? 0 : 1);
        QCOMPARE(Clock::dateText(StoredDate::date(scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱")))), newDue);
        QCOMPARE(Clock::dateText(StoredDate::date(scalar(QStringLiteral("SELECT 限還書箱 FROM 外租內閱")))), newBox);
        const QString cart = CounterCart::table();
        QCOMPARE(Clock::dateText(StoredDate::date(scalar(QStringLiteral("SELECT 限還日期 FROM %1").arg(cart)))), newDue);
        QCOMPARE(Clock::dateText(StoredDate::date(scalar(QStringLiteral("SELECT 限還書箱 FROM %1").arg(cart)))), newBox);
        // 休息日 is set to 1 on a moved rental and stays 0 on one that did not need to move.
        QCOMPARE(scalar(QStringLiteral("SELECT 休息日 FROM 外租內閱")).toLongLong(), due == newDue ? 0 : 1);
        // Moved once only.
        QVERIFY(RentalStatus::shiftOffRestDays(QStringLiteral("V1"), &moved).done());
        // The list still held the first call's entry in the rows that moved, so this also shows
        // that a call replaces the list and does not append to it.
        QVERIFY(moved.isEmpty());
        QCOMPARE(Clock::dateText(StoredDate::date(scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱")))), newDue);
    }

    // Both rentals fall due on a rest day, so only the kind 內閱 of R1 and the state 已還 of R2 can
    // keep them where they are.
    void onlyOpenTakeOutRentalsMove()
    {
        restDays(2026, 3, {10});
        rental(QStringLiteral("R1"), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-10"), QStringLiteral("內閱"));
        rental(QStringLiteral("R2"), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-10"), QStringLiteral("外租"),
               QStringLiteral("已還"));
        QList<RentalStatus::MovedRental> moved;
        QVERIFY(RentalStatus::shiftOffRestDays(QStringLiteral("V1"), &moved).done());
        QVERIFY(moved.isEmpty());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 休息日 = 1")).toLongLong(), 0);
    }

    void restDayTexts()
    {
        // Month and day are filled up to two places with a blank on the right, so 3 becomes "3 "
        // while 11 and 25 stay as they are.
        QCOMPARE(RentalStatus::restDayText(QDate(2026, 3, 5)), QStringLiteral("2026/3 /5 "));
        QCOMPARE(RentalStatus::restDayText(QDate(2026, 11, 25)), QStringLiteral("2026/11/25"));
        // The line form differs from restDayText: zero-padded numbers, then a blank and a CR LF
        // after the date.
        QCOMPARE(RentalStatus::restDayLines({QDate(2026, 3, 5)}), QStringLiteral("2026/03/05 \r\n"));
    }

    void debtWriteBackAddsAndLogs()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 1200 WHERE 卡號 = 'V1'"));  // another station meanwhile
        QVERIFY(RentalStatus::writeDebt(QStringLiteral("V1"), 5, Money::whole(8), QStringLiteral("小陳")).done());
        // The new debt is added to what is stored now, 12 + 5 = 17, so the other station's change
        // is kept. Writing back the shown debt of 8 plus 5 would have lost it.
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")), 17);
        // The log's figure is built from the debt handed in, 8 + 5 = 13, and not from the stored
        // 12.
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 異租欠 FROM 租欠異動記錄")), 13);
        QCOMPARE(scalar(QStringLiteral("SELECT 備註 FROM 租欠異動記錄")).toString(), QStringLiteral("本次租書-欠:5"));
    }

    // Zero, negative and non-numeric input yields no value at all. An unknown card is refused with
    // a message and leaves no log row.
    void debtWriteBackRefusals()
    {
        QVERIFY(!RentalStatus::typedDebt(QStringLiteral("0")));
        QVERIFY(!RentalStatus::typedDebt(QStringLiteral("-3")));
        QVERIFY(!RentalStatus::typedDebt(QStringLiteral("abc")));
        QCOMPARE(RentalStatus::typedDebt(QStringLiteral("5")).value_or(0), 5);
        const PostingResult r = RentalStatus::writeDebt(QStringLiteral("NOONE"), 5, Money(), QStringLiteral("小陳"));
        QVERIFY(r.refused());
        QCOMPARE(r.message, RentalStatus::kNoMemberRecord);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 租欠異動記錄")).toLongLong(), 0);
    }

    void debtWriteBackFailureWritesNothing()
    {
        // With the log table gone the log row cannot be written, which forces a failure partway
        // through writeDebt.
        exec(QStringLiteral("DROP TABLE 租欠異動記錄"));
        const PostingResult r = RentalStatus::writeDebt(QStringLiteral("V1"), 5, Money::whole(8), QStringLiteral("小陳"));
        QVERIFY(r.failed());
        // The debt is still 8 and not 13: the debt and its log row are written together or not at
        // all.
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")), 8);
    }

    // What is left of the cash after rent and deposit goes against the debt. For "part of the
    // debt", 95 - 12 - 80 = 3, so 8 falls to 5 and 3 is logged as repaid. For "short by 2", 90 -
    // 92 = -2, so 8 rises to 10. A debt that ends at 0 leaves no 租欠異動記錄 row.
    void cashCheckout_data()
    {
        QTest::addColumn<int>("debt");
        QTest::addColumn<int>("rent");
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("debtAfter");
        QTest::addColumn<QString>("remark");   // empty: no 租欠異動記錄 row
        QTest::addColumn<int>("repaid");       // 0: no 租欠還金 row
        // deposit 80 throughout
        QTest::newRow("all paid") << 8 << 12 << 100 << 0 << "" << 8;
        QTest::newRow("short by 2") << 8 << 12 << 90 << 10 << "本次租書-加欠:2" << 0;
        // 150 - 22 - 80 leaves 48, but only the 8 owed is booked as repaid; the other 40 does not
        // enter the debt.
        QTest::newRow("overpaid") << 8 << 22 << 150 << 0 << "" << 8;
        // Nothing is left over for the debt, yet a change row is still written, with an added debt
        // of 0.
        QTest::newRow("rent and deposit only") << 8 << 12 << 92 << 8 << "本次租書-加欠:0" << 0;
        QTest::newRow("part of the debt") << 8 << 12 << 95 << 5 << "本次租書-還欠:3" << 3;
        QTest::newRow("no debt, short") << 0 << 12 << 85 << 7 << "本次租書-加欠:7" << 0;
        QTest::newRow("no debt, paid") << 0 << 12 << 100 << 0 << "" << 0;
    }
    void cashCheckout()
    {
        QFETCH(int, debt);
        QFETCH(int, rent);
        QFETCH(int, received);
        QFETCH(int, debtAfter);
        QFETCH(QString, remark);
        QFETCH(int, repaid);
        // The stored debt and the one in the figures start out equal here; the racing test below
        // pulls them apart.
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = ?"), {Money::whole(debt).toColumn()});
        const RentalStatus::CashFigures f{QStringLiteral("零租"), Money::whole(rent), Money::whole(80), Money::whole(debt),
                                          Money::whole(received)};
        QVERIFY(RentalStatus::checkOutCash(QStringLiteral("V1"), f, QStringLiteral("小陳")).done());
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")), qint64(debtAfter));
        // With no log row the scalar turns into an empty text, which is how an empty remark stands
        // for "no row".
        QCOMPARE(scalar(QStringLiteral("SELECT 備註 FROM 租欠異動記錄")).toString(), remark);
        if (!remark.isEmpty())
            QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 異租欠 FROM 租欠異動記錄")), qint64(debtAfter));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 租欠還金")).toLongLong(), repaid ? 1 : 0);
        if (repaid)
            QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 清還 FROM 租欠還金")), qint64(repaid));
    }

    // The debt shown (8) is repaid at another station while this one settles:
    // paying it off here again would leave the member owed 8 by the shop.
    // While what is stored still holds what is paid off (5 of 12), it lands.
    void cashCheckoutRacingARepayment_data()
    {
        QTest::addColumn<int>("debtThere");   // what station 2 leaves of the debt
        QTest::addColumn<int>("received");
        QTest::addColumn<bool>("posts");
        QTest::addColumn<int>("debtAfter");
        // 100 - 92 pays off 8. That is more than the 0 or 3 left in these two rows, so the
        // checkout is refused and the other station's figure stays.
        QTest::newRow("repaid there first") << 0 << 100 << false << 0;
        QTest::newRow("part repaid there") << 3 << 100 << false << 3;
        // 95 - 92 pays off only 3, which the stored 12 still covers, leaving 9. A changed debt is
        // thus no reason to refuse by itself.
        QTest::newRow("raised there, still covers") << 12 << 95 << true << 9;
    }
    void cashCheckoutRacingARepayment()
    {
        QFETCH(int, debtThere);
        QFETCH(int, received);
        QFETCH(bool, posts);
        QFETCH(int, debtAfter);
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = ?"), {Money::whole(8).toColumn()});
        // The figures keep the debt of 8 that was shown, whatever the other station stores.
        const RentalStatus::CashFigures f{QStringLiteral("零租"), Money::whole(12), Money::whole(80), Money::whole(8),
                                          Money::whole(received)};
        OtherStation there;
        PostingResult r;
        // The checkout runs inside the callback, so its result is carried out through r, captured
        // by reference.
        there.run(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = ? WHERE 卡號 = 'V1'"), {Money::whole(debtThere).toColumn()},
                  [&] { r = RentalStatus::checkOutCash(QStringLiteral("V1"), f, QStringLiteral("小陳")); });
        // Checked first, so that a failed update at the other station is not taken for a refusal
        // of the checkout.
        QVERIFY2(there.error.isEmpty(), qPrintable(there.error));
        QCOMPARE(r.done(), posts);
        if (!posts) {
            QCOMPARE(r.reason, int(RentalStatus::DebtChanged));
            QVERIFY2(r.message.contains(QStringLiteral("已在其他櫃台變更")), qPrintable(r.message));
        }
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")), qint64(debtAfter));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 租欠還金")).toLongLong(), posts ? 1 : 0);
        // The log's earlier debt is the stored 12, not the 8 in the figures.
        if (posts)  // the log reads the debt as stored
            QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 原租欠 FROM 租欠異動記錄")), qint64(debtThere));
    }

    void cashCheckoutRefusals()
    {
        // 50 does not even cover the deposit of 80, which is refused before any debt is reckoned.
        RentalStatus::CashFigures f{QStringLiteral("零租"), Money::whole(12), Money::whole(80), Money::whole(8),
                                    Money::whole(50)};
        QCOMPARE(RentalStatus::checkOutCash(QStringLiteral("V1"), f, {}).message, RentalStatus::kReceivedBelowDeposit);
        f.memberClass = QStringLiteral("點數");
        // Raised to 200 so that the deposit rule is met and only the member class can cause the
        // refusal.
        f.received = Money::whole(200);
        QCOMPARE(RentalStatus::checkOutCash(QStringLiteral("V1"), f, {}).message, RentalStatus::kPointsNoCash);
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")), 8);
    }

    void changeDue()
    {
        // The first text is the cash received and the second the sum due, so too little cash gives
        // a negative result: 90 - 100 = -10.
        QCOMPARE(RentalStatus::changeDue(QStringLiteral("150"), QStringLiteral("110")).text(), QStringLiteral("40"));
        QCOMPARE(RentalStatus::changeDue(QStringLiteral("90"), QStringLiteral("100")).text(), QStringLiteral("-10"));
        // Cash that is unreadable or empty gives 0, and not -100 as it would if it counted as
        // zero.
        QCOMPARE(RentalStatus::changeDue(QStringLiteral("abc"), QStringLiteral("100")).text(), QStringLiteral("0"));
        QCOMPARE(RentalStatus::changeDue(QString(), QStringLiteral("100")).text(), QStringLiteral("0"));
    }
};

// Unlike the other tests of this folder shown with a guiless main, this one starts a GUI-capable
// application object.
QTEST_MAIN(TestRentalStatus)
#include "tstdb_rentalstatus.moc"
