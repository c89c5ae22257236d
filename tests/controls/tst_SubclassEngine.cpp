#include "controls/SubclassEngine.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>

namespace {

const QEvent::Type kPing = QEvent::Type(QEvent::User + 1);
const QEvent::Type kPong = QEvent::Type(QEvent::User + 2);

QStringList g_log;
QStringList g_reports;

// A widget that writes down the events it handles itself.
class Probe : public QWidget {
public:
    explicit Probe(QString name = QStringLiteral("widget"), QWidget *parent = nullptr)
        : QWidget(parent), m_name(std::move(name)) {}
    bool acceptPing = true;
    int mousePresses = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == kPing || e->type() == kPong) {
            g_log << m_name + QStringLiteral(" ") + QString::number(e->type());
            e->setAccepted(acceptPing);
            return true;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        ++mousePresses;
        e->accept();
    }

private:
    QString m_name;
};

// An owner that writes down its callbacks and lets a test act inside them.
class Owner : public SubclassOwner {
public:
    explicit Owner(QString name) : m_name(std::move(name)) {}
    std::function<void(bool before, bool &handled, bool &result, QWidget *w, int &userValue)> act;

    void HandleMessage(bool before, bool &handled, bool &result, QWidget *window, QEvent *message,
                       int &userValue) override
    {
        g_log << QStringLiteral("%1 %2 %3 result=%4")
                     .arg(m_name, before ? QStringLiteral("before") : QStringLiteral("after"))
                     .arg(message->type())
                     .arg(int(result));
        if (act)
            act(before, handled, result, window, userValue);
    }

private:
    QString m_name;
};

bool send(QWidget *w, QEvent::Type type, bool *accepted = nullptr)
{
    QEvent e(type);
    const bool r = QCoreApplication::sendEvent(w, &e);
    if (accepted)
        *accepted = e.isAccepted();
    return r;
}

QString entry(const char *who, const char *phase, QEvent::Type type, bool result)
{
    return QStringLiteral("%1 %2 %3 result=%4").arg(QLatin1String(who), QLatin1String(phase)).arg(type).arg(int(result));
}

const QString kWidgetPing = QStringLiteral("widget %1").arg(kPing);

}  // namespace

class TestSubclassEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SubclassEngine::setReporter([](const QString &cls, const QString &routine, const QString &text) {
            g_reports << cls + QStringLiteral(".") + routine + QStringLiteral(": ") + text;
        });
    }
    void init()
    {
        g_log.clear();
        g_reports.clear();
    }

    void watchedEventsReachTheOwnerAroundTheWidget_data()
    {
        QTest::addColumn<int>("when");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("before") << int(WHEN_BEFORE) << QStringList{entry("A", "before", kPing, true), kWidgetPing};
        QTest::newRow("after") << int(WHEN_AFTER) << QStringList{kWidgetPing, entry("A", "after", kPing, true)};
        QTest::newRow("both") << int(WHEN_BOTH)
                              << QStringList{entry("A", "before", kPing, true), kWidgetPing,
                                             entry("A", "after", kPing, true)};
    }
    void watchedEventsReachTheOwnerAroundTheWidget()
    {
        QFETCH(int, when);
        QFETCH(QStringList, expected);
        Probe w;
        Owner a(QStringLiteral("A"));
        SubclassEngine engine(QStringLiteral("Test"), &a);
        QVERIFY(engine.hk_Attach(&w));
        engine.hk_WatchMsg(&w, kPing, when);
        g_log.clear();
        QVERIFY(send(&w, kPing));
        QCOMPARE(g_log, expected);

        g_log.clear();
        send(&w, kPong);  // not listed: straight to the widget
        QCOMPARE(g_log, QStringList{QStringLiteral("widget %1").arg(kPong)});
        QVERIFY(g_reports.isEmpty());
    }

    void beforePhaseConsumesTheEvent()
    {
        Probe w;
        Owner a(QStringLiteral("A"));
        a.act = [](bool before, bool &handled, bool &result, QWidget *, int &) {
            if (before) {
                handled = true;
                result = false;
            }
        };
        SubclassEngine engine(QStringLiteral("Test"), &a);
        engine.hk_Attach(&w);
        engine.hk_WatchMsg(&w, kPing, WHEN_BOTH);
        bool accepted = true;
        QVERIFY(send(&w, kPing, &accepted));
        QCOMPARE(g_log, QStringList{entry("A", "before", kPing, true)});  // no widget, no after phase
        QCOMPARE(accepted, false);  // the result the owner left
    }

    void afterPhaseSeesTheWidgetsResult_data()
    {
        QTest::addColumn<bool>("widgetAccepts");
        QTest::addColumn<int>("replaceWith");  // -1: keep
        QTest::addColumn<bool>("finallyAccepted");
        QTest::newRow("accepted, kept") << true << -1 << true;
        QTest::newRow("ignored, kept") << false << -1 << false;
        QTest::newRow("ignored, replaced") << false << 1 << true;
        QTest::newRow("accepted, replaced") << true << 0 << false;
    }
    void afterPhaseSeesTheWidgetsResult()
    {
        QFETCH(bool, widgetAccepts);
        QFETCH(int, replaceWith);
        QFETCH(bool, finallyAccepted);
        Probe w;
        w.acceptPing = widgetAccepts;
        Owner a(QStringLiteral("A"));
        bool seen = !widgetAccepts;
        a.act = [&](bool, bool &, bool &result, QWidget *, int &) {
            seen = result;
            if (replaceWith >= 0)
                result = replaceWith == 1;
        };
        SubclassEngine engine(QStringLiteral("Test"), &a);
        engine.hk_Attach(&w);
        engine.hk_WatchMsg(&w, kPing, WHEN_AFTER);
        bool accepted = !finallyAccepted;
        send(&w, kPing, &accepted);
        QCOMPARE(seen, widgetAccepts);
        QCOMPARE(accepted, finallyAccepted);
        QCOMPARE(g_log.count(kWidgetPing), 1);  // delivered once only
    }

    void unacceptedMouseEventTravelsToTheParent()
    {
        Probe parent(QStringLiteral("parent"));
        Probe child(QStringLiteral("child"), &parent);
        child.setGeometry(10, 10, 50, 50);
        Owner a(QStringLiteral("A"));
        a.act = [](bool before, bool &handled, bool &result, QWidget *, int &) {
            if (before) {
                handled = true;
                result = false;  // consumed here, yet left to the parent
            }
        };
        SubclassEngine engine(QStringLiteral("Test"), &a);
        engine.hk_Attach(&child);
        engine.hk_WatchMsg(&child, QEvent::MouseButtonPress, WHEN_BEFORE);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(15, 15), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&child, &press);
        QCOMPARE(child.mousePresses, 0);
        QCOMPARE(parent.mousePresses, 1);
    }

    void allMessagesUntilASingleOneIsAdded()
    {
        Probe w;
        Owner a(QStringLiteral("A"));
        SubclassEngine engine(QStringLiteral("Test"), &a);
        engine.hk_Attach(&w);
        engine.hk_WatchMsg(&w, ALL_MESSAGES, WHEN_BEFORE);
        send(&w, kPing);
        send(&w, kPong);
        QCOMPARE(g_log.filter(QStringLiteral("A before")).size(), 2);

        // A table that takes everything counts as empty when one message is added.
        engine.hk_WatchMsg(&w, kPong, WHEN_BEFORE);
        g_log.clear();
        send(&w, kPing);
        send(&w, kPong);
        QCOMPARE(g_log.filter(QStringLiteral("A before")), QStringList{entry("A", "before", kPong, true)});

        // Removing every message leaves nothing watched, and no report.
        engine.hk_UnwatchMsg(&w, ALL_MESSAGES, WHEN_BEFORE);
        g_log.clear();
        send(&w, kPong);
        QCOMPARE(g_log, QStringList{QStringLiteral("widget %1").arg(kPong)});
        QVERIFY(g_reports.isEmpty());
    }

    void messageTableRules()
    {
        Probe w;
        Owner a(QStringLiteral("A"));
        SubclassEngine engine(QStringLiteral("GlossButton"), &a);
        engine.hk_Attach(&w);
        const QString overflow = QStringLiteral(
            "GlossButton.hkAddMsg: Message table overflow. Either increase the value of Const "
            "MSG_ENTRIES or use ALL_MESSAGES instead of specific message values");
        auto add = [&](int m) { engine.hk_WatchMsg(&w, m, WHEN_BEFORE); };
        auto del = [&](int m) { engine.hk_UnwatchMsg(&w, m, WHEN_BEFORE); };

        for (int m = 1001; m <= 1031; ++m)
            add(m);  // 31 entries
        add(1001);   // already listed: no new entry
        del(1005);
        add(2000);   // takes the deleted entry: still 31 in use
        QVERIFY(g_reports.isEmpty());
        add(2001);   // entry 32
        QVERIFY(g_reports.isEmpty());
        add(2002);
        QCOMPARE(g_reports, QStringList{overflow});
        // Full means full: even a listed message, even with a deleted entry free.
        del(2001);
        g_reports.clear();
        add(2001);
        QCOMPARE(g_reports, QStringList{overflow});

        // The deleted message no longer reaches the owner; the reused entry does.
        g_log.clear();
        send(&w, QEvent::Type(1005));
        send(&w, QEvent::Type(2000));
        QCOMPARE(g_log.filter(QStringLiteral("A before")), QStringList{entry("A", "before", QEvent::Type(2000), true)});

        // Emptying the table makes room again.
        g_reports.clear();
        del(ALL_MESSAGES);
        add(2002);
        QVERIFY(g_reports.isEmpty());

        del(675);
        QCOMPARE(g_reports, QStringList{QStringLiteral("GlossButton.hkDelMsg: Message &H2A3 not found in table")});
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("report");
        QTest::newRow("attach no widget") << "attachNull" << "T.hk_Attach: Invalid window handle";
        QTest::newRow("attach no owner") << "attachNoOwner" << "T.hk_Attach: Callback method not found";
        QTest::newRow("detach before start") << "detach" << "T.hk_Detach: Window handle isn't subclassed";
        QTest::newRow("watch before start") << "watch" << "T.hkMapWindow: Subclassing hasn't been started";
        QTest::newRow("watch other widget") << "watchOther" << "T.hkMapWindow: Window handle isn't subclassed";
        QTest::newRow("attach twice") << "attachTwice" << "T.hk_Attach: Window handle is already subclassed";
    }
    void failuresAreReported()
    {
        QFETCH(QString, step);
        QFETCH(QString, report);
        Probe w, other;
        Owner a(QStringLiteral("A"));
        SubclassEngine noOwner(QStringLiteral("T"));
        SubclassEngine engine(QStringLiteral("T"), &a);
        bool ok = true;
        if (step == "attachNull")
            ok = engine.hk_Attach(nullptr);
        else if (step == "attachNoOwner")
            ok = noOwner.hk_Attach(&w);
        else if (step == "detach")
            engine.hk_Detach(&w);
        else if (step == "watch")
            engine.hk_WatchMsg(&w, kPing, WHEN_BEFORE);
        else if (step == "watchOther") {
            engine.hk_Attach(&w);
            engine.hk_WatchMsg(&other, kPing, WHEN_BEFORE);
        } else if (step == "attachTwice") {
            engine.hk_Attach(&w);
            engine.hk_WatchMsg(&w, kPing, WHEN_BEFORE);
            ok = engine.hk_Attach(&w);
            send(&w, kPing);  // still reaches the owner once, through the first hook
            QCOMPARE(g_log.filter(QStringLiteral("A before")).size(), 1);
        }
        QCOMPARE(g_reports, QStringList{report});
        if (step.startsWith("attach"))
            QVERIFY(!ok);
        if (step == "attachNoOwner" || step == "attachNull")
            QVERIFY(!noOwner.isStarted() && !engine.isStarted());
    }

    void eachEngineKeepsItsOwnRegister()
    {
        Probe w1(QStringLiteral("w1")), w2(QStringLiteral("w2"));
        Owner a(QStringLiteral("A")), b(QStringLiteral("B"));
        SubclassEngine engineA(QStringLiteral("T"), &a);
        SubclassEngine engineB(QStringLiteral("T"), &b);
        QVERIFY(engineA.hk_Attach(&w1));
        QVERIFY(engineA.hk_Attach(&w2));
        QVERIFY(engineB.hk_Attach(&w1));  // another control may hook the same widget
        QCOMPARE(engineA.subclassedWindows(), (QList<QWidget *>{&w1, &w2}));
        QCOMPARE(engineB.subclassedWindows(), (QList<QWidget *>{&w1}));

        engineA.hk_WatchMsg(&w1, kPing, WHEN_BOTH);
        engineB.hk_WatchMsg(&w1, kPing, WHEN_BOTH);
        g_log.clear();
        send(&w1, kPing);
        // The newer hook wraps the older one.
        QCOMPARE(g_log, (QStringList{entry("B", "before", kPing, true), entry("A", "before", kPing, true),
                                     QStringLiteral("w1 %1").arg(kPing), entry("A", "after", kPing, true),
                                     entry("B", "after", kPing, true)}));

        engineA.hk_DetachAll();
        QVERIFY(!engineA.isStarted());
        QCOMPARE(engineB.subclassedWindows(), (QList<QWidget *>{&w1}));
        g_log.clear();
        send(&w1, kPing);
        QCOMPARE(g_log, (QStringList{entry("B", "before", kPing, true), QStringLiteral("w1 %1").arg(kPing),
                                     entry("B", "after", kPing, true)}));
        QVERIFY(g_reports.isEmpty());
    }

    void userValueStaysWithEachWidget()
    {
        Probe w1, w2;
        Owner a(QStringLiteral("A"));
        a.act = [](bool, bool &, bool &, QWidget *, int &userValue) { userValue += 1; };
        SubclassEngine engine(QStringLiteral("T"), &a);
        engine.hk_Attach(&w1, 5);
        engine.hk_Attach(&w2, 70);
        engine.hk_WatchMsg(&w1, kPing, WHEN_BOTH);
        engine.hk_WatchMsg(&w2, kPing, WHEN_AFTER);
        send(&w1, kPing);
        send(&w2, kPing);
        send(&w2, kPing);
        QCOMPARE(engine.hk_UserValue(&w1), 7);
        QCOMPARE(engine.hk_UserValue(&w2), 72);
        engine.hk_UserValue(&w1, 100);
        send(&w1, kPing);
        QCOMPARE(engine.hk_UserValue(&w1), 102);
    }

    void detachStopsTheCallbacks()
    {
        Probe w;
        Owner a(QStringLiteral("A"));
        SubclassEngine engine(QStringLiteral("T"), &a);
        engine.hk_Attach(&w);
        engine.hk_WatchMsg(&w, kPing, WHEN_BOTH);
        engine.hk_Detach(&w);
        QVERIFY(engine.subclassedWindows().isEmpty());
        g_log.clear();
        send(&w, kPing);
        QCOMPARE(g_log, QStringList{kWidgetPing});
        engine.hk_Detach(&w);
        QCOMPARE(g_reports, QStringList{QStringLiteral("T.hkMapWindow: Window handle isn't subclassed")});
        // A released widget can be hooked again.
        QVERIFY(engine.hk_Attach(&w));
    }

    void detachFromInsideTheBeforePhase()
    {
        Probe w;
        Owner a(QStringLiteral("A"));
        SubclassEngine engine(QStringLiteral("T"), &a);
        a.act = [&](bool before, bool &, bool &, QWidget *window, int &) {
            if (before)
                engine.hk_Detach(window);
        };
        engine.hk_Attach(&w);
        engine.hk_WatchMsg(&w, kPing, WHEN_BOTH);
        g_log.clear();
        send(&w, kPing);
        // The widget still handles this event; there is no after phase.
        QCOMPARE(g_log, (QStringList{entry("A", "before", kPing, true), kWidgetPing}));
        g_log.clear();
        send(&w, kPing);
        QCOMPARE(g_log, QStringList{kWidgetPing});
        QVERIFY(g_reports.isEmpty());
    }

    void callPrevProcRunsTheWidgetNow()
    {
        Probe w;
        Owner a(QStringLiteral("A"));
        SubclassEngine engine(QStringLiteral("T"), &a);
        bool prevResult = false;
        a.act = [&](bool before, bool &handled, bool &, QWidget *window, int &) {
            if (!before)
                return;
            QEvent again(kPing);
            prevResult = engine.hk_CallPrevProc(window, &again);
            g_log << QStringLiteral("owner goes on");
            handled = true;
        };
        engine.hk_Attach(&w);
        engine.hk_WatchMsg(&w, kPing, WHEN_BEFORE);
        g_log.clear();
        send(&w, kPing);
        QCOMPARE(g_log, (QStringList{entry("A", "before", kPing, true), kWidgetPing, QStringLiteral("owner goes on")}));
        QVERIFY(prevResult);
    }

    void destroyedWidgetLeavesTheRegister()
    {
        Owner a(QStringLiteral("A"));
        SubclassEngine engine(QStringLiteral("T"), &a);
        auto *w = new Probe;
        Probe keep;
        engine.hk_Attach(w);
        engine.hk_Attach(&keep);
        delete w;
        QCOMPARE(engine.subclassedWindows(), (QList<QWidget *>{&keep}));
        engine.hk_DetachAll();
        QVERIFY(g_reports.isEmpty());
    }

    void destroyedEngineNoLongerCallsItsOwner()
    {
        Probe w;
        {
            Owner a(QStringLiteral("A"));
            SubclassEngine engine(QStringLiteral("T"), &a);
            engine.hk_Attach(&w);
            engine.hk_WatchMsg(&w, ALL_MESSAGES, WHEN_BOTH);
        }
        g_log.clear();
        send(&w, kPing);  // the owner is gone; calling it would crash
        QCOMPARE(g_log, QStringList{kWidgetPing});
    }
};

QTEST_MAIN(TestSubclassEngine)
#include "tst_SubclassEngine.moc"
