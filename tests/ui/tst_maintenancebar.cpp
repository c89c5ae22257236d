// The maintenance bar: its modes, the refusal of a change or delete with
// nothing picked, the swap of the edit state and the way out (離開 and Esc).
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A maintenance window as the shop's windows build one: a box and the six
// buttons, the bar recording which of the window's steps it ran.
class Frm_maint_probe : public QWidget {
public:
    Frm_maint_probe()
    {
        auto *v = new QVBoxLayout(this);
        Box = new QLineEdit(this);
        v->addWidget(Box);
        Buttons = MaintenanceBar::makeButtons(this);
        for (GlossButton *b : Buttons)
            v->addWidget(b);
        // Handlers go in by position: add, modify, remove, leave. The sixth, empty here, would
        // answer whether something is picked; without it the bar goes by its own pick(), as
        // clicks_data() relies on.
        Bar = new MaintenanceBar(this, QStringLiteral("Frm_opener_probe"),
                                 {[this] { Ran << QStringLiteral("add"); }, [this] { Ran << QStringLiteral("modify"); },
                                  [this] { Ran << QStringLiteral("remove"); }, [this] { Ran << QStringLiteral("leave"); },
                                  {}, {}});
        Bar->setButtons(Buttons);
    }
    QLineEdit *Box = nullptr;
    std::array<GlossButton *, 6> Buttons{};
    MaintenanceBar *Bar = nullptr;
    QStringList Ran;
};
class Frm_opener_probe : public QWidget {};
REGISTER_WINDOW(Frm_maint_probe);
REGISTER_WINDOW(Frm_opener_probe);

// The cast holds because REGISTER_WINDOW ties this name to this class. cleanup() unloads the
// window, so the first call in a test or data row gives a new probe.
Frm_maint_probe *probe()
{
    return static_cast<Frm_maint_probe *>(WindowRegistry::window(QStringLiteral("Frm_maint_probe")));
}

// The buttons shown, by index: "0,1,2,3" in browse state.
QString shownButtons(const Frm_maint_probe *w)
{
    QStringList shown;
    // Asks isHidden() and not isVisible(): some tests never show the probe, and a child of an
    // unshown window is not visible whatever the bar did to it.
    for (size_t i = 0; i < w->Buttons.size(); ++i)
        if (!w->Buttons[i]->isHidden())
            shown << QString::number(i);
    return shown.join(QLatin1Char(','));
}

QStringList messages()
{
    QStringList out;
    for (const Msg::Shown &m : Msg::history())
        out << m.text;
    return out;
}

const QString kModifyRefusal = QStringLiteral("請先指定(選取)要修改的資料項!!");
const QString kDeleteRefusal = QStringLiteral("請先指定(選取)要刪除的資料項!!");

}  // namespace

class TestMaintenanceBar : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Msg::setScript(nullptr);
        Msg::history().clear();
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_maint_probe"));
        WindowRegistry::unload(QStringLiteral("Frm_opener_probe"));
        Msg::clearScript();
    }

    // Clicks are button indices in order; the row picked first, when any, is
    // position 2 with row id 7.
    void clicks_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("ran");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<qint64>("rowIdAfter");
        QTest::addColumn<QStringList>("shown");

        using B = MaintenanceBar;
        const QStringList none;
        QTest::newRow("opened") << false << QList<int>{} << none << int(B::Mode::Browse) << false << qint64(-1) << none;
        // A save keeps both the mode and the edit state, so the second 儲存 adds again without
        // another 新增.
        QTest::newRow("新增 then 儲存 adds, twice")
            << false << QList<int>{B::Add, B::Save, B::Save} << QStringList{"add", "add"} << int(B::Mode::Add) << true
            << qint64(-1) << none;
        QTest::newRow("新增 drops the pick") << true << QList<int>{B::Add, B::Save} << QStringList{"add"}
                                             << int(B::Mode::Add) << true << qint64(-1) << none;
        QTest::newRow("修改 then 儲存 changes the picked row")
            << true << QList<int>{B::Modify, B::Save} << QStringList{"modify"} << int(B::Mode::Modify) << true
            << qint64(7) << none;
        // 修改 itself accepts the empty pick and enters the edit state; the check comes at 儲存, which
        // shows the refusal and stays in the edit state.
        QTest::newRow("修改 with nothing picked is refused at 儲存")
            << false << QList<int>{B::Modify, B::Save} << none << int(B::Mode::Modify) << true << qint64(-1)
            << QStringList{kModifyRefusal};
        // Deleting acts at once from browse state, without 儲存, and the bar does not drop the pick
        // afterwards: the row id is still 7.
        QTest::newRow("刪除 deletes the picked row")
            << true << QList<int>{B::Delete} << QStringList{"remove"} << int(B::Mode::Browse) << false << qint64(7)
            << none;
        QTest::newRow("刪除 with nothing picked is refused")
            << false << QList<int>{B::Delete} << none << int(B::Mode::Browse) << false << qint64(-1)
            << QStringList{kDeleteRefusal};
        QTest::newRow("取消 leaves the edit state, the mode stays")
            << true << QList<int>{B::Modify, B::Cancel} << none << int(B::Mode::Modify) << false << qint64(7) << none;
        // With the mode still Browse there is nothing to save, even with a row picked, and no
        // message is shown.
        QTest::newRow("儲存 before any mode does nothing")
            << true << QList<int>{B::Save} << none << int(B::Mode::Browse) << false << qint64(7) << none;
    }
    void clicks()
    {
        QFETCH(bool, picked);
        QFETCH(QList<int>, clicks);
        QFETCH(int, mode);
        QFETCH(bool, editing);
        QFETCH(qint64, rowIdAfter);
        Frm_maint_probe *w = probe();
        if (picked)
            w->Bar->pick(2, 7);
        // Emits the signal itself, so a button that is hidden in the current state can be clicked
        // too, as 儲存 is in the last row of the table.
        for (int b : clicks)
            emit w->Buttons[size_t(b)]->Click();
        QTEST(w->Ran, "ran");
        QCOMPARE(int(w->Bar->mode()), mode);
        QCOMPARE(w->Bar->editing(), editing);
        QCOMPARE(w->Bar->pickedRowId(), rowIdAfter);
        QCOMPARE(w->Bar->pickedPosition(), rowIdAfter < 0 ? 0 : 2);
        QTEST(messages(), "shown");
    }

    void editStateSwapsTheButtons()
    {
        Frm_maint_probe *w = probe();
        QCOMPARE(shownButtons(w), QStringLiteral("0,1,2,3"));
        emit w->Buttons[MaintenanceBar::Add]->Click();
        QCOMPARE(shownButtons(w), QStringLiteral("4,5"));
        emit w->Buttons[MaintenanceBar::Cancel]->Click();
        QCOMPARE(shownButtons(w), QStringLiteral("0,1,2,3"));
        emit w->Buttons[MaintenanceBar::Modify]->Click();
        QCOMPARE(shownButtons(w), QStringLiteral("4,5"));
        // A save keeps the edit state for the next row.
        w->Bar->pick(1, 3);
        // The mode is still Modify, so without the pick just made (position 1, row id 3) this
        // would test the refused save and not the one that goes through.
        emit w->Buttons[MaintenanceBar::Save]->Click();
        QCOMPARE(shownButtons(w), QStringLiteral("4,5"));
    }

    void windowsWithoutSomeButtons()
    {
        // The bar drives the buttons it was given; one that keeps the pick on
        // 新增 and picks by a key of its own.
        QWidget window;
        QString key;
        QStringList ran;
        // Here the sixth handler takes the place of pick(): the bar counts something as picked
        // once key is not empty. The lambdas hold references, so key and ran are declared before
        // the bar and outlive it.
        MaintenanceBar::Handlers h{[&] { ran << QStringLiteral("add"); }, [&] { ran << QStringLiteral("modify"); },
                                   [&] { ran << QStringLiteral("remove"); }, {}, {}, [&] { return !key.isEmpty(); }};
        h.addDropsPick = false;
        MaintenanceBar bar(&window, {}, h);
        auto *leave = new GlossButton(QStringLiteral("Esc 離開"), &window);
        bar.setButton(MaintenanceBar::Leave, leave);
        bar.setEditing(true);
        QVERIFY(leave->isHidden());
        bar.setEditing(false);
        QVERIFY(!leave->isHidden());

        bar.click(MaintenanceBar::Delete);
        QCOMPARE(messages(), QStringList{kDeleteRefusal});
        key = QStringLiteral("A1");
        bar.click(MaintenanceBar::Add);
        bar.click(MaintenanceBar::Modify);
        bar.click(MaintenanceBar::Save);
        bar.click(MaintenanceBar::Delete);
        // 新增 by itself runs no handler, and 修改 after it changes the mode to Modify, so the one 儲存
        // gives modify and not add. 刪除 runs even in the edit state.
        QCOMPARE(ran, (QStringList{QStringLiteral("modify"), QStringLiteral("remove")}));

        // A window whose change needs no pick (it saves the typed code).
        MaintenanceBar::Handlers free{{}, [&] { ran << QStringLiteral("typed"); }, {}, {}, {}, [] { return false; }};
        free.modifyNeedsPick = false;
        MaintenanceBar typed(&window, {}, free);
        // save() takes the mode as an argument, so no button need be clicked first. The pick
        // handler answers false, yet the change runs; the message count stays at 1, the refusal
        // from the 刪除 above.
        typed.save(MaintenanceBar::Mode::Modify);
        QCOMPARE(ran.last(), QStringLiteral("typed"));
        QCOMPARE(messages().size(), 1);
    }

    void escLeavesFromAnyBoxAndGivesTheOpenerBack()
    {
        auto *opener = WindowRegistry::window(QStringLiteral("Frm_opener_probe"));
        // Disabled like an opener waiting behind its window; the bar knows it by the name given in
        // the probe's constructor and must enable it again on leaving.
        opener->setEnabled(false);
        Frm_maint_probe *w = probe();
        w->show();
        emit w->Buttons[MaintenanceBar::Modify]->Click();  // also while editing
        // The key goes to the box and not to the window, which shows that the bar picks up Esc
        // from the window's children.
        QTest::keyClick(w->Box, Qt::Key_Escape);
        QCOMPARE(w->Ran, QStringList{QStringLiteral("leave")});
        QVERIFY(w->isHidden());
        // Unloaded once the key has finished.
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_maint_probe")));
        // QTRY_VERIFY keeps the event loop running while it waits, which the delayed unload needs.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_maint_probe")));
        QVERIFY(opener->isEnabled());
    }

    void otherKeysAndOtherWindowsAreLeftAlone()
    {
        Frm_maint_probe *w = probe();
        w->show();
        QTest::keyClick(w->Box, Qt::Key_A);
        QCOMPARE(w->Box->text(), QStringLiteral("a"));
        // A top-level window of its own, outside the probe: Esc there must not run the probe's
        // leave step.
        QLineEdit elsewhere;
        elsewhere.show();
        QTest::keyClick(&elsewhere, Qt::Key_Escape);
        QVERIFY(w->Ran.isEmpty());
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_maint_probe")));
    }

    void leaveButtonClosesOnce()
    {
        Frm_maint_probe *w = probe();
        w->show();
        emit w->Buttons[MaintenanceBar::Leave]->Click();
        // The unload waits for the event loop, so the probe still exists here and w may be used;
        // this second close must not run the leave step again.
        w->Bar->close();
        QCOMPARE(w->Ran, QStringList{QStringLiteral("leave")});
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_maint_probe")));
    }
};

QTEST_MAIN(TestMaintenanceBar)
#include "tst_maintenancebar.moc"
