// The screen's one turn without a screen: what is put off while the screen
// waits runs once the outermost wait has ended, after the waiting handler
// returned, in the order it came, and not at all when its owner is gone; one
// that waits itself holds back the rest.
#include "core/ScreenTurn.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

// The log every scenario writes to. Calls that were put off add their words after the scenario has
// returned, so the list has to outlive it.
QStringList &said()
{
    static QStringList s;
    return s;
}
// The word is captured by value because the closure may run long after the caller's text is gone.
std::function<void()> say(const QString &word)
{
    return [word] { said() << word; };
}
// Turns the event loop several times, as a call run in one pass may post another for a later one.
// The fixed count lets it end even if something keeps posting.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

using Scenario = std::function<void()>;

}  // namespace

// Lets a std::function travel as a test column. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Scenario)

class TestScreenTurn : public QObject {
    Q_OBJECT

private slots:
    // Runs before each row as well as each slot, so no row sees the words of the one before.
    void init() { said().clear(); }

    void putOffRunsAfterTheWait_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no wait: at once") << Scenario([] {
            ScreenTurn::later(nullptr, say(QStringLiteral("A")));
            said() << QStringLiteral("next");
        }) << QStringList{"A", "next"};
        QTest::newRow("in a wait: after the waiting handler") << Scenario([] {
            {
                // The inner braces end the wait before the handler logs its last word. A still
                // comes after that word, so the end of the wait must not run the call on the spot
                // but leave it to the event loop.
                const ScreenTurn::Wait wait;
                ScreenTurn::later(nullptr, say(QStringLiteral("A")));
                settle();  // the wait's own loop turns
                said() << QStringLiteral("posted");
            }
            said() << QStringLiteral("handler done");
        }) << QStringList{"posted", "handler done", "A"};
        QTest::newRow("nested waits: after the outermost") << Scenario([] {
            const ScreenTurn::Wait outer;
            {
                const ScreenTurn::Wait inner;
                ScreenTurn::later(nullptr, say(QStringLiteral("A")));
            }
            // The inner wait is over but the outer one is not. If the end of any wait released the
            // calls, A would be logged here, ahead of the next word.
            settle();
            said() << QStringLiteral("outer still waits");
        }) << QStringList{"outer still waits", "A"};
        QTest::newRow("a zero timer's call in a wait waits too") << Scenario([] {
            const ScreenTurn::Wait wait;
            // The loop turns in settle() while the wait is open, so the call's turn does come, and
            // it still has to be held until the wait ends.
            ScreenTurn::soon(nullptr, say(QStringLiteral("asked")));
            settle();
            said() << QStringLiteral("posted");
        }) << QStringList{"posted", "asked"};
        QTest::newRow("in the order they came") << Scenario([] {
            const ScreenTurn::Wait wait;
            ScreenTurn::later(nullptr, say(QStringLiteral("A")));
            // No loop turns inside this wait, so B is still on its way when A and C are already
            // put off. That is why the expected order is A, C, B and not the order of the lines.
            ScreenTurn::soon(nullptr, say(QStringLiteral("B")));  // delivered only after the wait
            ScreenTurn::later(nullptr, say(QStringLiteral("C")));
        }) << QStringList{"A", "C", "B"};
        QTest::newRow("a queued call behind what was put off") << Scenario([] {
            {
                const ScreenTurn::Wait wait;
                ScreenTurn::later(nullptr, say(QStringLiteral("A")));
            }
            // The wait has ended but A has not run yet. B, asked for now, must not overtake it.
            ScreenTurn::soon(nullptr, say(QStringLiteral("B")));
        }) << QStringList{"A", "B"};
        QTest::newRow("its owner gone: dropped") << Scenario([] {
            auto *owner = new QObject;
            {
                const ScreenTurn::Wait wait;
                ScreenTurn::later(owner, say(QStringLiteral("A")));
                ScreenTurn::soon(owner, say(QStringLiteral("B")));
                ScreenTurn::later(nullptr, say(QStringLiteral("C")));
                // The owner goes while both of its calls are pending. C has no owner and still
                // runs, so only the owner's calls are dropped, not the whole queue.
                delete owner;
            }
        }) << QStringList{"C"};
        QTest::newRow("one that waits holds back the next") << Scenario([] {
            const ScreenTurn::Wait wait;
            ScreenTurn::later(nullptr, [] {
                said() << QStringLiteral("A begins");
                {
                    // A runs after the outer wait has ended, so this one is an outermost wait of
                    // its own. Its end must not start B, since A has not returned. X, put off in
                    // here, goes behind B.
                    const ScreenTurn::Wait again;
                    ScreenTurn::later(nullptr, say(QStringLiteral("X")));
                    settle();
                }
                // The loop turns with no wait open, yet B and X must stay back until A is done.
                settle();
                said() << QStringLiteral("A ends");
            });
            ScreenTurn::later(nullptr, say(QStringLiteral("B")));
        }) << QStringList{"A begins", "A ends", "B", "X"};
    }
    void putOffRunsAfterTheWait()
    {
        QFETCH(Scenario, scenario);
        QFETCH(QStringList, expected);
        scenario();
        // The scenario has returned, so its waits are closed and what they held back can run now.
        settle();
        QCOMPARE(said(), expected);
        // The turn is shared by the whole process, so a wait or a call left over here would spoil
        // the next row.
        QVERIFY(!ScreenTurn::busy());
        QCOMPARE(ScreenTurn::waiting(), 0);
    }

    // The watcher hears the outermost wait only; a wait on another thread
    // is not the screen's.
    void theWatcherHearsTheOutermostWait()
    {
        QStringList heard;
        ScreenTurn::setWatcher([&](bool waits) { heard << (waits ? QStringLiteral("begins") : QStringLiteral("ends")); });
        {
            const ScreenTurn::Wait outer;
            QVERIFY(ScreenTurn::busy());
            // Destroyed before outer, in reverse order of creation. It must add nothing to what
            // was heard.
            const ScreenTurn::Wait inner;
        }
        // Starts as true, so the check below passes only if the other thread really ran and wrote
        // false.
        bool busyThere = true;
        std::unique_ptr<QThread> other(QThread::create([&] {
            const ScreenTurn::Wait there;
            busyThere = ScreenTurn::busy();
        }));
        other->start();
        // Once the thread has ended, its write to busyThere is complete and may be read here.
        QVERIFY(other->wait(5000));
        // The watcher refers to the local list, so it is taken off before the list goes out of
        // scope.
        ScreenTurn::setWatcher({});
        QCOMPARE(heard, (QStringList{"begins", "ends"}));
        QVERIFY(!busyThere);
        QVERIFY(!ScreenTurn::busy());
    }
};

QTEST_GUILESS_MAIN(TestScreenTurn)
#include "tst_screenturn.moc"
