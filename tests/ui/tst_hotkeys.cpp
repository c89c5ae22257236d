// The counter's hot keys against a stand-in counter: the dispatcher's state
// machine and the application-wide key filter.
#include "TestShop.h"

#include "core/Msg.h"
#include "core/Records.h"
#include "ui/MainWindowLink.h"
#include "ui/WindowRegistry.h"
#include "ui/HotKeyMod.h"
#include "app/TamrelMDI.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Behaves as the counter's mode buttons do towards the shared flags.
class StandInCounter : public QWidget, public HotKeyCounter {
public:
    StandInCounter()
    {
        auto *layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        layout->addWidget(box);
    }

    QLineEdit *box = nullptr;
    // Log of the actions the dispatcher takes, in order. The queries such as counterEnabled() and
    // pledgeCount() leave no entry here.
    QStringList calls;
    bool enabled = true;
    QString memberClass, card;
    bool feeder = false;
    int pledges = 0;

    bool counterEnabled() const override { return enabled; }
    void showPage(int page) override { calls << QStringLiteral("page%1").arg(page); }
    void clickMode(int index) override
    {
        calls << QStringLiteral("click%1").arg(index);
        // Goes through the shared CounterModeFlags::only(), so a mode click leaves its own flag at
        // -1 and the other modes at 0; after F1 the list from flags() reads -1,0,0,0,0,0,0.
        auto only = [this](int CounterModeFlags::*flag) { modes.only(flag); };
        switch (index) {
        case 0: only(&CounterModeFlags::ModeRentOut); break;
        // In-shop reading is the one mode click that fills both boxes and starts the feeder, which
        // is all a waiting confirm looks for; aModeKeyDropsAWaitingConfirm() depends on this.
        case 1:
            only(&CounterModeFlags::ModeReadIn);
            memberClass = QStringLiteral("內閱");
            card = QStringLiteral("NOVIPCARD");
            feeder = true;
            break;
        case 2:  // cancel: cart and panel reset, the feeder stops, the flags stay
            memberClass.clear();
            card.clear();
            feeder = false;
            break;
        case 6: only(&CounterModeFlags::ModeReturn); break;
        case 7: only(&CounterModeFlags::ModeBoxReturn); break;
        case 9: only(&CounterModeFlags::ModeTempReturn); break;
        // Index 3, the confirm, lands here: it is logged and changes nothing, so flags found at 0
        // after a confirm were cleared by the dispatcher.
        default: break;
        }
    }
    QString memberClassText() const override { return memberClass; }
    QString cardText() const override { return card; }
    bool feederRunning() const override { return feeder; }
    void focusDepositBox() override { calls << QStringLiteral("deposit"); }
    void focusCardBox() override { calls << QStringLiteral("card"); }
    void focusScanBox() override { calls << QStringLiteral("scan"); }
    int pledgeCount() const override { return pledges; }
    void focusPledgeList() override { calls << QStringLiteral("pledge"); }
    // Handed out by reference: the dispatcher writes into the same modes object that the tests set
    // and read.
    CounterModeFlags &modeFlags() override { return modes; }
    void clearWaitingScans() override { calls << QStringLiteral("clearWaiting"); }
    CounterModeFlags modes;
};

// Counts on through the whole run and is not reset between tests, so a test notes the value first
// and compares against before + 1 or before + 2.
int desksMade = 0;
// The registry runs this lambda when it builds the desk, so desksMade tells a newly made window
// from an old one shown again.
const WindowStandIn registerDesk(QStringLiteral("Frm_user_viptemp"), [] {
    ++desksMade;
    return new QWidget;
});

const WindowStandIn registerCounter(QStringLiteral("Frm_user_bk"), [] { return new QWidget; });

// Five modes first, then HotConfirm and HotCancel; -1 is on and 0 is off. As a list, one
// comparison covers all seven and a failure names the position that differs.
QStringList flags(const CounterModeFlags &m)
{
    return {QString::number(m.ModeRentOut), QString::number(m.ModeReadIn), QString::number(m.ModeReturn),
            QString::number(m.ModeBoxReturn), QString::number(m.ModeTempReturn), QString::number(m.HotConfirm),
            QString::number(m.HotCancel)};
}
}  // namespace

class TestHotKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;  // scripted message boxes
    std::unique_ptr<StandInCounter> counter;

    // Enters behind the key filter, so these tests need neither RegisterHotKeys() nor the keyboard
    // focus.
    void press(int id) { HotKeyMod::Dispatch(id, counter.get()); }
    QStringList takeCalls() { return std::exchange(counter->calls, {}); }

private slots:
    // Qt Test runs this before each test function and each data row, so every row starts with a
    // new counter: flags 0, boxes empty, feeder stopped.
    void init()
    {
        shop = std::make_unique<TestShop>();
        resetRecords();
        counter = std::make_unique<StandInCounter>();
        Msg::history().clear();
    }
    void cleanup()
    {
        // RegisterHotKeys() was given plain pointers to the counter, so the keys are unregistered
        // before the counter is destroyed. Cleanup also runs after a failed check, when the test's
        // own unregistering was skipped.
        HotKeyMod::UnregisterHotKeys();
        HotKeyMod::setSuspended(false);
        WindowRegistry::unload(QStringLiteral("Frm_user_viptemp"));
        counter.reset();
        shop.reset();
    }

    void cancelThenAMode()
    {
        press(0);  // F1
        // The page comes first, then the cancel (2), then the mode; the cancel is clicked even
        // though no mode was on yet.
        QCOMPARE(takeCalls(), (QStringList{"page0", "click2", "click0"}));
        QCOMPARE(flags(counter->modes), (QStringList{"-1", "0", "0", "0", "0", "0", "0"}));

        press(3);  // Shift+Esc: the waiting line goes, one cancel per active mode, then every flag clear
        QCOMPARE(takeCalls(), (QStringList{"page0", "clearWaiting", "click2"}));
        QCOMPARE(flags(counter->modes), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));

        press(4);  // F3
        QCOMPARE(takeCalls(), (QStringList{"page0", "click2", "click6"}));
        QCOMPARE(flags(counter->modes), (QStringList{"0", "0", "-1", "0", "0", "0", "0"}));

        // Two modes left on by other windows: a cancel for each.
        counter->modes.ModeBoxReturn = -1;
        press(3);
        QCOMPARE(takeCalls(), (QStringList{"page0", "clearWaiting", "click2", "click2"}));
        QCOMPARE(flags(counter->modes), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));
    }

    void modeKeys_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("F2 in-shop reading") << 1 << QStringList{"page0", "click2", "click1"};
        QTest::newRow("F4 book-box return") << 5 << QStringList{"page0", "click2", "click7"};
        QTest::newRow("F5 temporary return") << 6 << QStringList{"page0", "click2", "click9"};
        QTest::newRow("F9 deposit box") << 7 << QStringList{"page0", "deposit"};
        QTest::newRow("F10 card box") << 8 << QStringList{"page0", "card"};
        QTest::newRow("F11 scan box") << 9 << QStringList{"page0", "scan"};
        // The pledge count is 0 here, so the key gets as far as turning the page and moves no
        // focus; the test after this table gives the other case.
        QTest::newRow("F8 with an empty pledge list") << 10 << QStringList{"page0"};
        QTest::newRow("F6 booth page") << 11 << QStringList{"page0", "page5"};
    }
    void modeKeys()
    {
        QFETCH(int, id);
        QFETCH(QStringList, calls);
        press(id);
        QCOMPARE(takeCalls(), calls);
    }

    void pledgeListTakesTheFocusWhenItHasItems()
    {
        counter->pledges = 2;
        press(10);
        QCOMPARE(takeCalls(), (QStringList{"page0", "pledge"}));
    }

    void confirmWaitsForAFilledMemberBox()
    {
        press(0);
        takeCalls();
        press(2);  // Shift+Enter with nobody signed in: waits
        QCOMPARE(takeCalls(), (QStringList{"page0"}));
        QCOMPARE(counter->modes.HotConfirm, -1);

        counter->memberClass = QStringLiteral("點數");  // a member signs in
        press(7);  // the next hot key, F9, confirms
        // The key's own action comes first and the waiting confirm (3) after it, so F9 is not
        // lost. The confirm then clears the mode F1 had set along with HotConfirm.
        QCOMPARE(takeCalls(), (QStringList{"page0", "deposit", "click3"}));
        QCOMPARE(flags(counter->modes), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));
    }

    void confirmAtOnceWhileTheFeederRuns()
    {
        press(1);  // F2 starts the feeder
        takeCalls();
        press(2);
        QCOMPARE(takeCalls(), (QStringList{"page0", "click3"}));
        QCOMPARE(counter->modes.HotConfirm, 0);
    }

    void confirmInAReturnModeKeepsWaiting()
    {
        press(4);
        counter->memberClass = QStringLiteral("零租");
        takeCalls();
        // The member box is filled as in confirmWaitsForAFilledMemberBox(), but the mode is
        // ModeReturn rather than ModeRentOut: neither this press nor the F10 after it brings
        // click3.
        press(2);
        press(8);
        QCOMPARE(takeCalls(), (QStringList{"page0", "page0", "card"}));
        QCOMPARE(counter->modes.HotConfirm, -1);
        press(3);  // Shift+Esc drops it
        QCOMPARE(counter->modes.HotConfirm, 0);
    }

    void aModeKeyDropsAWaitingConfirm()
    {
        press(2);  // nothing to confirm yet
        QCOMPARE(counter->modes.HotConfirm, -1);
        press(1);  // F2 fills the member box and starts the feeder: no confirm of the empty cart
        // The first page0 belongs to the confirm key, whose calls were not taken. Had HotConfirm
        // still been -1 after click1, a click3 would end this list.
        QCOMPARE(takeCalls(), (QStringList{"page0", "page0", "click2", "click1"}));
        QCOMPARE(counter->modes.HotConfirm, 0);
    }

    void disabledCounterIgnoresAllButHome()
    {
        counter->enabled = false;
        // Ids 0 to 11, everything below Home; a disabled counter is not even turned to page 0.
        for (int id = 0; id < HotKeyMod::kHomeId; ++id)
            press(id);
        QVERIFY(takeCalls().isEmpty());
        QCOMPARE(flags(counter->modes), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));

        const int before = desksMade;
        press(HotKeyMod::kHomeId);
        QCOMPARE(desksMade, before + 1);
        // A QPointer becomes null when its widget is destroyed, so it tells a replaced desk from
        // one merely hidden or raised.
        QPointer<QWidget> first = WindowRegistry::find(QStringLiteral("Frm_user_viptemp"));
        QVERIFY(first && first->isVisible());
        // Home again: a fresh desk.
        press(HotKeyMod::kHomeId);
        QCOMPARE(desksMade, before + 2);
        QVERIFY(!first);
        QVERIFY(WindowRegistry::find(QStringLiteral("Frm_user_viptemp"))->isVisible());
        QVERIFY(Msg::history().isEmpty());
    }

    void homeRefusedForAnAnonymousReader()
    {
        // Set by hand instead of with F2, which leaves the feeder stopped: class and card are
        // enough for the refusal, which shows one message and makes no desk.
        counter->memberClass = QStringLiteral("內閱");
        counter->card = QStringLiteral("NOVIPCARD");
        const int before = desksMade;
        press(HotKeyMod::kHomeId);
        QCOMPARE(desksMade, before);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("當租書狀態是〔內閱〕,無法執行〔HOME〕"));
    }

    void keyIds_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("id");
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << 0;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 2;
        // Qt adds KeypadModifier to keys from the number pad; it must be ignored here, while the
        // Control of Ctrl+F1 below must not be.
        QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier) << 2;
        QTest::newRow("Enter alone") << int(Qt::Key_Return) << int(Qt::NoModifier) << -1;
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << 3;
        QTest::newRow("Esc alone") << int(Qt::Key_Escape) << int(Qt::NoModifier) << -1;
        QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << -1;
        QTest::newRow("F7 is no hot key") << int(Qt::Key_F7) << int(Qt::NoModifier) << -1;
        QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << 12;
    }
    void keyIds()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, id);
        QCOMPARE(HotKeyMod::hotKeyId(key, Qt::KeyboardModifiers(modifiers)), id);
    }

    void keysActWhileTheProgramHasTheKeyboard()
    {
        counter->show();
        const auto ok = HotKeyMod::RegisterHotKeys(counter.get(), counter.get());
        QVERIFY(std::all_of(ok.begin(), ok.end(), [](bool b) { return b; }));

        // F1 in the card box goes to the counter, not into the box.
        QTest::keyClick(counter->box, Qt::Key_F1);
        QCOMPARE(takeCalls(), (QStringList{"page0", "click2", "click0"}));
        // Home is not the box's line start while it is a hot key.
        counter->box->setText(QStringLiteral("abc"));
        const int before = desksMade;
        // setText() left the cursor at 3, the end of abc. Had the box seen Home it would stand at
        // 0, and the x typed next would give xabc instead of abcx.
        QTest::keyClick(counter->box, Qt::Key_Home);
        QCOMPARE(desksMade, before + 1);
        QCOMPARE(counter->box->cursorPosition(), 3);
        // Other keys reach the box as typed.
        QTest::keyClick(counter->box, Qt::Key_X);
        QCOMPARE(counter->box->text(), QStringLiteral("abcx"));
        // A date box moves its cursor with Home: the desk stays shut.
        auto *date = new QDateEdit(QDate(2026, 5, 20), counter.get());
        date->show();
        date->setFocus();
        date->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(date, Qt::Key_Home);
        QCOMPARE(desksMade, before + 1);
        QCOMPARE(date->currentSectionIndex(), 0);
        delete date;

        // Main window minimised: the keys rest.
        HotKeyMod::setSuspended(true);
        QTest::keyClick(counter->box, Qt::Key_F3);
        QVERIFY(takeCalls().isEmpty());
        HotKeyMod::setSuspended(false);
        QTest::keyClick(counter->box, Qt::Key_F3);
        QCOMPARE(takeCalls(), (QStringList{"page0", "click2", "click6"}));

        // Gone with the counter's unload.
        HotKeyMod::UnregisterHotKeys();
        QVERIFY(!HotKeyMod::registered());
        QTest::keyClick(counter->box, Qt::Key_F3);
        QVERIFY(takeCalls().isEmpty());
    }

    void minimisedMainWindowRestsTheKeys()
    {
        auto *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        mdi->show();
        // Without a counter there is nothing to rest.
        mdi->setWindowState(Qt::WindowMinimized);
        QVERIFY(!HotKeyMod::suspended());
        mdi->setWindowState(Qt::WindowNoState);

        // With a window of this name loaded the same minimising does suspend the keys, and
        // maximising counts as coming back.
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        mdi->setWindowState(Qt::WindowMinimized);
        QVERIFY(HotKeyMod::suspended());
        mdi->setWindowState(Qt::WindowMaximized);
        QVERIFY(!HotKeyMod::suspended());

        if (MainWindowLink *main = MainWindowLink::find())

            main->allowExit();
        // cleanup() unloads just Frm_user_viptemp, so the two windows opened here are unloaded by
        // the test itself.
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(mdi);
    }
};

QTEST_MAIN(TestHotKeys)
#include "tst_hotkeys.moc"
