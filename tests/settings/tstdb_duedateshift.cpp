// 外借書籍 [限還日期(含書箱日期)] 統一調整: the shift moves only the open
// take-out rentals due on the day, in both rental tables, all or nothing.
#include "TestShop.h"

#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "settings/DueDateShift.h"
#include "settings/Frm_bk_bksday.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

namespace {

// The fixtures below spell this date out as text, so a different day here needs their strings
// changed too.
const QDate kDay(2024, 3, 10);

// The table name goes in through arg() because a name cannot be a bound parameter; the varying
// values are bound. A failed insert makes QVERIFY leave only this helper, so init() still runs its
// other inserts before Qt Test skips the test.
void addRental(const QString &table, const QString &code, const QString &state, const QString &action,
               const QVariant &due, const QVariant &box)
{
    QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 租況, 動作, 限還日期, 限還書箱) "
                                             "VALUES ('V001', ?, ?, ?, ?, ?)")
                                  .arg(table),
                              {code, state, action, due, box}));
}

// Every rental as "code due box", both tables, sorted by code.
QStringList dueDates()
{
    QStringList out;
    for (const QString &table : {QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")}) {
        const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼, 限還日期, 限還書箱 FROM %1").arg(table));
        // A null box date becomes "-", which keeps it distinct from an empty text.
        for (const QVariantList &r : rs.rows())
            out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(),
                                                  r.value(2).isNull() ? QStringLiteral("-") : r.value(2).toString());
    }
    // The queries have no ORDER BY. The codes start with A to F, so sorting gives each rental a
    // fixed place whatever its dates become.
    out.sort();
    return out;
}

// An empty history gives an empty text, so a missing message fails the comparison instead of
// reading from an empty list.
QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

Frm_bk_bksday *shiftWindow() { return WindowRegistry::window<Frm_bk_bksday>(QStringLiteral("Frm_bk_bksday")); }

}  // namespace

// Qt Test runs init() and cleanup() around each test and data row, so every run starts from a new
// shop with the same six rentals.
class TestDueDateShift : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Set before any window opens: dayBoxesStayExclusive() expects the date picker to start on
        // this day.
        Clock::set(QDateTime(kDay, QTime(10, 0)));
        const QString live = QStringLiteral("外租內閱"), history = QStringLiteral("外租內閱歷史");
        const QString out = QStringLiteral("已租"), back = QStringLiteral("已還");
        const QString takeOut = QStringLiteral("外租"), inShop = QStringLiteral("內閱");
        // The box date lies one day after the due date, so the results show that both move by the
        // same number of days and neither is copied from the other.
        addRental(live, QStringLiteral("A-open"), out, takeOut, QStringLiteral("2024-03-10"), QStringLiteral("2024-03-11"));
        addRental(live, QStringLiteral("B-inshop"), out, inShop, QStringLiteral("2024-03-10"), QStringLiteral("2024-03-10"));
        addRental(live, QStringLiteral("C-returned"), back, takeOut, QStringLiteral("2024-03-10"), QStringLiteral("2024-03-10"));
        // Here the box date falls on the day but the due date does not. The row must stay put,
        // which shows that 限還日期 alone picks the rentals.
        addRental(live, QStringLiteral("D-otherday"), out, takeOut, QStringLiteral("2024-03-11"), QStringLiteral("2024-03-10"));
        // The null box date must stay null while the due date moves.
        addRental(history, QStringLiteral("E-history"), out, takeOut, QStringLiteral("2024-03-10"), QVariant());
        addRental(history, QStringLiteral("F-historyback"), back, takeOut, QStringLiteral("2024-03-10"),
                  QStringLiteral("2024-03-12"));
        Msg::history().clear();
    }
    void cleanup()
    {
        // The window is unloaded before the shop is released, the reverse of the order in which
        // they were set up.
        WindowRegistry::unload(QStringLiteral("Frm_bk_bksday"));
        shop.reset();
    }

    void movesOnlyOpenTakeOutRentalsOfTheDay_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("two days earlier")
            << qint64(-2)
            << QStringList{"A-open 2024-03-08 2024-03-09", "B-inshop 2024-03-10 2024-03-10",
                           "C-returned 2024-03-10 2024-03-10", "D-otherday 2024-03-11 2024-03-10",
                           "E-history 2024-03-08 -", "F-historyback 2024-03-10 2024-03-12"};
        // March has 31 days, so 10 + 25 = 35 becomes April 4, and the box date of the 11th becomes
        // April 5.
        QTest::newRow("across the month end")
            << qint64(25)
            << QStringList{"A-open 2024-04-04 2024-04-05", "B-inshop 2024-03-10 2024-03-10",
                           "C-returned 2024-03-10 2024-03-10", "D-otherday 2024-03-11 2024-03-10",
                           "E-history 2024-04-04 -", "F-historyback 2024-03-10 2024-03-12"};
    }
    void movesOnlyOpenTakeOutRentalsOfTheDay()
    {
        QFETCH(qint64, days);
        const PostingResult r = DueDateShift::shift(kDay, days);
        QVERIFY2(r.done(), qPrintable(r.message));
        // The two are A-open and E-history, one from each table, so a shift that skipped a table
        // would give 1.
        QCOMPARE(r.count, qint64(2));
        QTEST(dueDates(), "after");
        // Again for the same day: the moved rentals no longer fall due on it.
        const QStringList once = dueDates();
        // Finding nothing to move is a count of 0.
        QCOMPARE(DueDateShift::shift(kDay, days).count, qint64(0));
        QCOMPARE(dueDates(), once);
    }

    void aFailureMovesNothing()
    {
        // Without the history table the shift cannot finish, although the live table is still
        // usable. A-open keeping its date proves that no half of the work remains.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DROP TABLE 外租內閱歷史")));
        const PostingResult r = DueDateShift::shift(kDay, 3);
        QVERIFY(r.failed());
        QVERIFY(!r.message.isEmpty());
        const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE 國際書碼 = 'A-open'"));
        QCOMPARE(rs.text(QStringLiteral("限還日期")), QStringLiteral("2024-03-10"));
    }

    void dayBoxesStayExclusive()
    {
        Frm_bk_bksday *w = shiftWindow();
        QCOMPARE(w->DTPicker1->date(), kDay);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("0"));
        // Txt[0] holds the days to take off and Txt[1] the days to add. Typing in one sets the
        // other back to 0, so the direction is never ambiguous.
        QTest::keyClicks(w->Txt[1], QStringLiteral("3"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("3"));
        w->Txt[0]->selectAll();
        // The minus sign is dropped, leaving 2, because the box itself already means earlier.
        QTest::keyClicks(w->Txt[0], QStringLiteral("-2"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("2"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("0"));
    }

    void bothBoxesZeroAsksForDays()
    {
        Frm_bk_bksday *w = shiftWindow();
        w->CaBut_Click(1);
        // One message means that the request for days came alone, with no confirmation question.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("請輸入要調整的天數(是調加或調減)"));
    }

    void answeringNoChangesNothing()
    {
        const QStringList before = dueDates();
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        Frm_bk_bksday *w = shiftWindow();
        w->Txt[1]->setText(QStringLiteral("4"));
        w->CaBut_Click(1);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().title, QStringLiteral("調整限還日期(含書箱日期)"));
        QCOMPARE(lastMessage(), QStringLiteral("確定限還日期=2024-03-10 要調加 4 天 ?"));
        QCOMPARE(dueDates(), before);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("4"));
        // Lets pending events run first, so a close that was merely queued would show up in the
        // next check.
        QTest::qWait(0);
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_bk_bksday")));
    }

    void shiftConfirmsAndCloses()
    {
        Frm_bk_bksday *w = shiftWindow();
        w->Txt[0]->setText(QStringLiteral("2"));
        w->CaBut_Click(1);
        // The question comes first and the completion notice second.
        QCOMPARE(Msg::history().size(), 2);
        QCOMPARE(Msg::history().first().text, QStringLiteral("確定限還日期=2024-03-10 要調減 2 天 ?"));
        QCOMPARE(lastMessage(), QStringLiteral("{限還日期(含書箱日期)}已調整完成!!"));
        QVERIFY(dueDates().contains(QStringLiteral("A-open 2024-03-08 2024-03-09")));
        // Closing may finish only in the event loop, so this polls; w must not be used afterwards.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_bksday")));
    }

    void aFailedShiftIsReportedAndTheWindowStays()
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DROP TABLE 外租內閱歷史")));
        Frm_bk_bksday *w = shiftWindow();
        w->Txt[0]->setText(QStringLiteral("2"));
        w->CaBut_Click(1);
        QCOMPARE(Msg::history().size(), 2);
        // Only the start is compared, as further text may follow it. The window stays open after
        // the failure.
        QVERIFY(lastMessage().startsWith(QStringLiteral("限還日期調整失敗")));
        const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE 國際書碼 = 'A-open'"));
        QCOMPARE(rs.text(QStringLiteral("限還日期")), QStringLiteral("2024-03-10"));
        QTest::qWait(0);
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_bk_bksday")));
    }
};

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDueDateShift)
#include "tstdb_duedateshift.moc"
