// The booth tile without a screen: the clock from a stored start in either
// form, the reminder in whole clock minutes, the button sets by state and
// what a confirmed dialog does to the tile.
#include "core/BoothTileState.h"
#include "core/Records.h"

#include <QtTest>

using Button = BoothTileState::Button;

namespace {

// The seconds are not zero, so the reminder rows can show that they are dropped.
const QDateTime kNow(QDate(2026, 5, 20), QTime(14, 30, 20));

// A tile as the counter loads a running session into it.
BoothTileState running(const QString &start, const QString &end, const QString &mode, const QString &remind)
{
    // Gives the tile a pending state: keeperTick() takes up startFlag, and until then the clock
    // and the mode name are not set. The flag's name is derived from the same code so that the two
    // agree.
    BoothTileState t;
    t.sysId = QStringLiteral("3");
    t.start = start;
    t.end = end;
    t.mode = mode;
    t.remind = remind;
    t.startFlag = QStringLiteral("1");
    t.flag = BoothTileState::stateName(QStringLiteral("1"));
    return t;
}

QStringList shownButtons(const BoothTileState &t)
{
    // Must stay in the order of the Button enum, because the loop uses one index for both.
    const char *names[] = {"調", "加減時數", "計時", "狀態", "轉廂", "點餐", "明細", "結帳"};
    QStringList out;
    for (int b = 0; b < 8; ++b)
        if (t.shown(Button(b)))
            out << QString::fromUtf8(names[b]);
    return out;
}

}  // namespace

class TestBoothTileState : public QObject {
    Q_OBJECT
private slots:
    void init() { resetRecords(); }

    // The stored start is read in either form; the next clock tick shows it.
    void clockFromTheStoredStart_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("month first, as the table keeps it") << QStringLiteral("05-20-2026 13:00:20");
        QTest::newRow("year first") << QStringLiteral("2026-05-20 13:00:20");
    }
    void clockFromTheStoredStart()
    {
        QFETCH(QString, start);
        BoothTileState t = running(start, QStringLiteral("2026-05-20 15:00:00"), QStringLiteral("1"), QStringLiteral("10"));
        t.keeperTick(kNow);
        QVERIFY(t.clockOn);
        // The pending code is used up by the tick, so the next tick doesn't start the session
        // again.
        QVERIFY(t.startFlag.isEmpty());
        QCOMPARE(t.flagColour, quint32(0xFFC0C0));
        QCOMPARE(t.modeName, QStringLiteral("包時"));
        QCOMPARE(shownButtons(t), (QStringList{"調", "加減時數", "轉廂", "點餐", "明細", "結帳"}));
        t.clockTick(kNow.addSecs(1));
        // keeperTick() works out 1:30:00 from 13:00:20 to 14:30:20, and the clock tick adds one
        // second.
        QCOMPARE(t.elapsed, QStringLiteral("0天01時30分01秒"));
    }

    void aStartThatIsNoTimeLeavesTheClock()
    {
        // Slashes and missing seconds fit neither stored form. The session still starts, but its
        // clock counts from zero.
        BoothTileState t = running(QStringLiteral("2026/05/20 13:00"), {}, QStringLiteral("0"), QStringLiteral("0"));
        t.keeperTick(kNow);
        QVERIFY(t.clockOn);
        t.clockTick(kNow);
        // The tick is given the same moment as the keeper and still shows one second: it adds a
        // second to its own count and doesn't measure from the time passed in.
        QCOMPARE(t.elapsed, QStringLiteral("0天00時00分01秒"));
    }

    void clockCarriesOverADay()
    {
        BoothTileState t;
        // No start or state is set, so the result comes from these four counters alone. One more
        // second carries through minutes and hours into the day.
        t.days = 0, t.hours = 23, t.minutes = 59, t.seconds = 59;
        t.clockTick(kNow);
        QCOMPARE(t.elapsed, QStringLiteral("1天00時00分00秒"));
    }

    // Whole clock minutes: the seconds of both times are dropped.
    void reminder_data()
    {
        QTest::addColumn<QString>("deadline");
        QTest::addColumn<QString>("remind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<quint32>("light");
        QTest::newRow("five minutes ahead") << QStringLiteral("2026-05-20 14:35:00") << QStringLiteral("10")
                                            << QStringLiteral("剩:5") << quint32(BoothTileState::kLightYellow);
        // 14:35:59 is still five minutes from 14:30:20, because 35 - 30 is 5 once the seconds are
        // dropped. The month-first form is read here as well.
        QTest::newRow("ahead in the month-first form") << QStringLiteral("05-20-2026 14:35:59") << QStringLiteral("10")
                                                       << QStringLiteral("剩:5") << quint32(BoothTileState::kLightYellow);
        // The deadline is 39 seconds away, but both times fall in minute 30, so the difference is
        // 0 and already counts as over.
        QTest::newRow("the deadline's own minute") << QStringLiteral("2026-05-20 14:30:59") << QStringLiteral("10")
                                                   << QStringLiteral("超:0") << quint32(BoothTileState::kPink);
        QTest::newRow("one minute past") << QStringLiteral("2026-05-20 14:29:00") << QStringLiteral("10")
                                         << QStringLiteral("超:1") << quint32(BoothTileState::kPink);
        // Exactly 10 minutes ahead with a reminder of 10 shows nothing; the remaining time has to
        // be less than the reminder.
        QTest::newRow("not yet within the reminder") << QStringLiteral("2026-05-20 14:40:00") << QStringLiteral("10")
                                                     << QString() << quint32(0);
        // A reminder of 0 turns the notice off, even a minute past the deadline.
        QTest::newRow("reminder 0") << QStringLiteral("2026-05-20 14:29:00") << QStringLiteral("0") << QString()
                                    << quint32(0);
        QTest::newRow("a timed session has no deadline") << QString() << QStringLiteral("10") << QString() << quint32(0);
    }
    void reminder()
    {
        QFETCH(QString, deadline);
        QFETCH(QString, remind);
        QFETCH(QString, shown);
        QFETCH(quint32, light);
        BoothTileState t = running(QStringLiteral("05-20-2026 13:00:00"), deadline, QStringLiteral("1"), remind);
        t.keeperTick(kNow);
        t.clockTick(kNow);
        QCOMPARE(t.reminder, shown);
        QCOMPARE(t.reminderShown, !shown.isEmpty());
        // In rows without a reminder the colour is a filler, so it is not compared.
        if (shown.isEmpty())
            return;
        // Light and blue by turns, light first.
        QCOMPARE(t.reminderColour, light);
        // All three ticks stay within minute 14:30, so the colour changes while the text would
        // not.
        t.clockTick(kNow.addSecs(1));
        QCOMPARE(t.reminderColour, quint32(BoothTileState::kBlue));
        t.clockTick(kNow.addSecs(2));
        QCOMPARE(t.reminderColour, light);
    }

    void buttonSetsByPendingState_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("free") << QStringLiteral("0") << QStringList{"計時", "狀態", "明細"} << quint32(0xFFFFFF);
        QTest::newRow("cleaning") << QStringLiteral("2") << QStringList{"狀態", "明細"} << quint32(0xC0FFC0);
        QTest::newRow("reserved") << QStringLiteral("3") << QStringList{"狀態", "明細"} << quint32(0xFFC0FF);
        QTest::newRow("out of service") << QStringLiteral("4") << QStringList{"狀態", "明細"} << quint32(0xE0E0E0);
        // Compared with mode "1", the overnight mode leaves out 加減時數, so five buttons remain
        // instead of six.
        QTest::newRow("overnight in use") << QStringLiteral("1") << QStringList{"調", "轉廂", "點餐", "明細", "結帳"}
                                          << quint32(0xFFC0C0);
    }
    void buttonSetsByPendingState()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, buttons);
        QFETCH(quint32, colour);
        BoothTileState t;
        t.startFlag = code;
        t.flag = BoothTileState::stateName(code);
        // Set for each row, though it has an effect only on the one in use: the other states must
        // ignore it and leave the mode name empty.
        t.mode = QStringLiteral("2");
        t.start = QStringLiteral("05-20-2026 14:00:00");
        t.keeperTick(kNow);
        QCOMPARE(shownButtons(t), buttons);
        QCOMPARE(t.flagColour, colour);
        QCOMPARE(t.modeName, code == QStringLiteral("1") ? QStringLiteral("過夜") : QString());
    }

    // A code none of the five leaves the name, the buttons and the colour.
    void anUnknownStateChangesNothing()
    {
        BoothTileState t;
        t.flag = QStringLiteral("清潔中");
        // There is no pending code here, and the tick still colours the tile from the name alone.
        // The buttons don't follow the name, which is why the starting set is still there at the
        // end.
        t.keeperTick(kNow);
        t.startFlag = QStringLiteral("9");
        t.flag = QStringLiteral("9");
        t.keeperTick(kNow);
        QCOMPARE(t.flagColour, quint32(0xC0FFC0));
        // An unknown code is not used up as a known one is; it stays pending.
        QCOMPARE(t.startFlag, QStringLiteral("9"));
        QCOMPARE(shownButtons(t), (QStringList{"計時", "狀態", "明細"}));
        QVERIFY(BoothTileState::stateName(QStringLiteral("9")).isEmpty());
    }

    void confirmedStartCheckoutAndState()
    {
        BoothTileState t;
        t.sysId = QStringLiteral("3");
        t.flag = BoothTileState::stateName(QStringLiteral("0"));
        BoothDlgRecord dlg;
        t.prepare(Button::Start, dlg);
        // prepare() turns the tile's text id "3" into a number for the dialog.
        QCOMPARE(dlg.SysId, 3);
        QCOMPARE(dlg.Result, 0);
        // From here to the mode the test plays the dialog, filling in what a user would have
        // confirmed.
        dlg.Result = -1;
        dlg.EndTime = QStringLiteral("2026-05-20 16:30:20");
        dlg.People = 4;
        dlg.RemindMin = 15;
        dlg.Mode = QStringLiteral("1");
        t.confirmed(Button::Start, dlg, kNow);
        // The start is the time passed to confirmed(), stored month first, while the end is taken
        // over as the dialog wrote it.
        QCOMPARE(t.start, QStringLiteral("05-20-2026 14:30:20"));
        QCOMPARE(t.end, QStringLiteral("2026-05-20 16:30:20"));
        QCOMPARE(t.people, QStringLiteral("4"));
        QCOMPARE(t.flag, QStringLiteral("使用中"));
        QVERIFY(t.clockOn);
        // confirmed() empties the end time in the record, so it must be read from the tile
        // afterwards.
        QVERIFY(dlg.EndTime.isEmpty());
        // The mode name is filled in by the keeper tick, not by the confirmation.
        t.keeperTick(kNow);
        QCOMPARE(t.modeName, QStringLiteral("包時"));

        // The people dialog is handed the shown count.
        t.prepare(Button::AddPeople, dlg);
        // The tile keeps the count as the text "4", and prepare() converts it back to a number.
        QCOMPARE(dlg.People, 4);

        t.confirmed(Button::End, dlg, kNow);
        // After a checkout this tick brings back the free state's buttons, which are checked below
        // together with the cleared clock.
        t.keeperTick(kNow);
        QCOMPARE(t.elapsed, QStringLiteral("0天0時0分0秒"));
        QCOMPARE(shownButtons(t), (QStringList{"計時", "狀態", "明細"}));
        QVERIFY(!t.clockOn);
        QVERIFY(t.reminder.isEmpty());

        // The state dialog: handed the shown state's code, a confirmed "3" reserves at once.
        t.prepare(Button::State, dlg);
        // The tile holds a state name, and prepare() maps it back to its code: 空包廂 gives "0".
        QCOMPARE(dlg.NewState, QStringLiteral("0"));
        dlg.NewState = QStringLiteral("3");
        dlg.Result = -1;
        t.confirmed(Button::State, dlg, kNow);
        QCOMPARE(t.flag, QStringLiteral("預約中"));
        // Name and buttons are already right before the next tick; the colour is checked after it.
        QCOMPARE(shownButtons(t), (QStringList{"狀態", "明細"}));
        t.keeperTick(kNow);
        QCOMPARE(t.flagColour, quint32(0xFFC0FF));
    }
};

// No application object is created: the state class gets its times as arguments and needs neither
// widgets nor an event loop.
QTEST_APPLESS_MAIN(TestBoothTileState)
#include "tst_boothtilestate.moc"
