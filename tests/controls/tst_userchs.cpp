// The booth tile on a screen: its buttons open their dialog by name with the
// booth handed over, a confirmed dialog changes the tile, a cancelled one
// does not, and a dialog not in the build answers with the button's notice.
#include "controls/GradPanel.h"
#include "controls/UserCHS.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Tests move on from this moment with Clock::advance, so the expected times don't depend on the
// machine's clock.
const QDateTime kNow(QDate(2026, 5, 20), QTime(14, 30, 20));

// What a stand-in dialog saw when it was created, and how it answers.
struct DialogScript {
    // No tile here has this id, so -1 left in place means that no dialog was opened.
    qint64 sysIdAtLoad = -1;
    BoothDlgRecord *exchange = nullptr;  // the tile's, handed to the dialog
    QString caption;
    bool confirm = false;
    std::function<void(BoothDlgRecord &)> answer;
};
// Global because standIn is registered as a plain function and can take no arguments. init()
// resets it before each test.
DialogScript script;

// A booth dialog: its panel GradP1, an answer in the tile's exchange once
// shown, then it closes.
struct StandIn : QWidget, BoothTileDialog {
    // Borrowed from the tile, not owned. It must be set through openFor before the timer in
    // standIn fires, since a confirming answer writes through it.
    BoothDlgRecord *exchange = nullptr;
    void openFor(BoothDlgRecord *e) override
    {
        exchange = e;
        script.exchange = e;
        // The id is copied at this moment, while script.exchange keeps pointing at the live record
        // and shows later changes.
        script.sysIdAtLoad = e->SysId;
    }
};

QWidget *standIn()
{
    auto *w = new StandIn;
    auto *panel = new GradPanel(w);
    panel->setObjectName(QStringLiteral("GradP1"));
    // A zero timer fires once an event loop runs, by which time the opener has called openFor and
    // set the panel's caption. With w as its context, the timer is dropped if the dialog is
    // destroyed first. The tests check results right after click(), so they rely on click()
    // returning after the dialog has closed.
    QTimer::singleShot(0, w, [w, panel] {
        script.caption = panel->Caption();
        if (script.confirm) {
            // -1 is the mark of a confirmed dialog.
            w->exchange->Result = -1;
            // A confirmation may have no answer, as at the checkout; calling an empty
            // std::function would throw.
            if (script.answer)
                script.answer(*w->exchange);
        }
        w->close();
    });
    return w;
}

QStringList shownButtons(const UserCHS &t)
{
    QStringList out;
    // Goes through the buttons in enum order, so expected lists must use that order. isHidden()
    // reads the button's own flag and doesn't depend on the tile being on screen.
    for (int b = 0; b < 8; ++b)
        if (!t.button(BoothTileState::Button(b))->isHidden())
            out << t.button(BoothTileState::Button(b))->text();
    return out;
}

}  // namespace

class TestUserCHS : public QObject {
    Q_OBJECT
    std::unique_ptr<UserCHS> tile;

private slots:
    void init()
    {
        resetRecords();
        script = {};
        Clock::set(kNow);
        // Notices are answered in code, so no message box waits for a user.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsOk); });
        Msg::history().clear();
        tile = std::make_unique<UserCHS>();
        tile->setOsysid(QStringLiteral("3"));
        tile->setOid(QStringLiteral("003"));
        tile->setOtitle(QStringLiteral("一般包廂"));
        tile->setOstartflag(QStringLiteral("0"));
        tile->setOflag(QStringLiteral("空包廂"));
        tile->show();
        // Called by hand, so the loaded values take effect now and not when the timer next fires.
        tile->Timer2_Timer();
    }
    void cleanup()
    {
        // The tile goes first, while the clock and the message script it may use are still in
        // place.
        tile.reset();
        for (int b = 0; b < 8; ++b)
            WindowRegistry::withdraw(UserCHS::dialogOf(BoothTileState::Button(b)));
        Clock::reset();
        Msg::clearScript();
    }

    void freeTileAsLoaded()
    {
        QCOMPARE(tile->LabTitle->text(), QStringLiteral("一般包廂"));
        QCOMPARE(tile->LabId->text(), QStringLiteral("003"));
        QCOMPARE(tile->LabFlag->text(), QStringLiteral("空包廂"));
        // The idle clock is written without leading zeros, unlike a ticking one, which pads hours,
        // minutes and seconds to two digits.
        QCOMPARE(tile->LabHave->text(), QStringLiteral("0天0時0分0秒"));
        QCOMPARE(shownButtons(*tile), (QStringList{"計時", "狀態", "明細"}));
        QVERIFY(!tile->Timer1->isActive());
        QVERIFY(tile->Timer2->isActive());
        QCOMPARE(tile->size(), QSize(321, 153));
    }

    void aConfirmedStartRunsTheClock()
    {
        WindowRegistry::replace(QStringLiteral("Frm_chs_start"), standIn);
        script.confirm = true;
        script.answer = [](BoothDlgRecord &dlg) {
            dlg.EndTime = QStringLiteral("2026-05-20 14:35:00");
            dlg.People = 2;
            dlg.RemindMin = 10;
            dlg.Mode = QStringLiteral("1");
        };
        tile->Cmdstart->click();
        QCOMPARE(script.sysIdAtLoad, 3);
        QCOMPARE(script.caption, QStringLiteral("#3 編號：003 名稱：一般包廂"));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_chs_start")));
        QCOMPARE(tile->LabFlag->text(), QStringLiteral("使用中"));
        // The start is the clock's time written month first; the end below stays exactly as the
        // dialog gave it, year first.
        QCOMPARE(tile->LabStart->text(), QStringLiteral("05-20-2026 14:30:20"));
        QCOMPARE(tile->LabEnd->text(), QStringLiteral("2026-05-20 14:35:00"));
        QCOMPARE(tile->LabPepo->text(), QStringLiteral("2"));
        QVERIFY(tile->Timer1->isActive());
        QCOMPARE(script.exchange->Result, 0);

        // The mode name and the button set follow on this timer, so they are checked after it and
        // not straight after the click.
        tile->Timer2_Timer();
        QCOMPARE(tile->LabMode->text(), QStringLiteral("包時"));
        QCOMPARE(shownButtons(*tile), (QStringList{"調", "加減時數", "轉廂", "點餐", "明細", "結帳"}));
        Clock::advance(1);
        tile->Timer1_Timer();
        QCOMPARE(tile->LabHave->text(), QStringLiteral("0天00時00分01秒"));
        // From 14:30 to 14:35 in whole minutes is 5, which lies within the 10 minutes asked for.
        QCOMPARE(tile->LabRemind->text(), QStringLiteral("剩:5"));

        // The checkout confirmed: free at once, the reminder gone within a second.
        WindowRegistry::replace(QStringLiteral("Frm_chs_close"), standIn);
        // Only the answer is cleared; confirm is still true, so the checkout dialog confirms
        // without filling in anything.
        script.answer = {};
        tile->Cmdend->click();
        QCOMPARE(tile->LabFlag->text(), QStringLiteral("空包廂"));
        QCOMPARE(tile->LabHave->text(), QStringLiteral("0天0時0分0秒"));
        QVERIFY(!tile->Timer1->isActive());
        tile->Timer2_Timer();
        QVERIFY(tile->LabRemind->text().isEmpty());
        QCOMPARE(shownButtons(*tile), (QStringList{"計時", "狀態", "明細"}));
    }

    void aCancelledDialogLeavesTheTile()
    {
        WindowRegistry::replace(QStringLiteral("Frm_chs_start"), standIn);
        tile->Cmdstart->click();
        // Shows that the dialog really opened; without this, an unchanged tile would prove
        // nothing.
        QCOMPARE(script.sysIdAtLoad, 3);
        QCOMPARE(tile->LabFlag->text(), QStringLiteral("空包廂"));
        QVERIFY(!tile->Timer1->isActive());
        QCOMPARE(shownButtons(*tile), (QStringList{"計時", "狀態", "明細"}));
    }

    void aDialogNotBuiltAnswersWithTheButtonsNotice_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("notice");
        QTest::newRow("計時") << int(BoothTileState::Button::Start) << QStringLiteral("〔計時〕此功能尚未提供.");
        QTest::newRow("狀態") << int(BoothTileState::Button::State) << QStringLiteral("〔狀態〕此功能尚未提供.");
        QTest::newRow("明細") << int(BoothTileState::Button::Trans) << QStringLiteral("〔明細〕此功能尚未提供.");
    }
    void aDialogNotBuiltAnswersWithTheButtonsNotice()
    {
        QFETCH(int, button);
        QFETCH(QString, notice);
        WindowRegistry::withdraw(UserCHS::dialogOf(BoothTileState::Button(button)));  // as in a build without it
        tile->button(BoothTileState::Button(button))->click();
        // init() cleared the history, so this one entry comes from the click above.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().last().text, notice);
        QCOMPARE(tile->LabFlag->text(), QStringLiteral("空包廂"));
    }

    void aConfirmedStateDialogClosesTheBooth()
    {
        WindowRegistry::replace(QStringLiteral("Frm_chs_statflag"), standIn);
        script.confirm = true;
        QString handed;
        // Reads the code before overwriting it. The captured local is still alive, because the
        // answer runs inside click().
        script.answer = [&handed](BoothDlgRecord &dlg) {
            handed = dlg.NewState;
            dlg.NewState = QStringLiteral("3");
        };
        tile->Cmdstat->click();
        QCOMPARE(handed, QStringLiteral("0"));
        QCOMPARE(tile->LabFlag->text(), QStringLiteral("預約中"));
        // The buttons change with the confirmation itself; no timer is called in between.
        QCOMPARE(shownButtons(*tile), (QStringList{"狀態", "明細"}));
    }

    // A running session loaded by the counter: the tile does the rest within a second.
    void aLoadedSessionStartsOnTheNextTick()
    {
        tile->setOpepo(QStringLiteral("3"));
        tile->setOstarthms(QStringLiteral("05-20-2026 13:00:20"));
        tile->setOendhms(QStringLiteral("2026-05-20 15:00:00"));
        tile->setOstartflag(QStringLiteral("1"));
        tile->setOremind(QStringLiteral("10"));
        tile->setOmode(QStringLiteral("1"));
        tile->setOflag(QStringLiteral("使用中"));
        tile->Timer2_Timer();
        QVERIFY(tile->Timer1->isActive());
        QCOMPARE(tile->LabMode->text(), QStringLiteral("包時"));
        Clock::advance(1);
        tile->Timer1_Timer();
        // 13:00:20 to 14:30:20 is an hour and a half, and the one tick adds the last second.
        QCOMPARE(tile->LabHave->text(), QStringLiteral("0天01時30分01秒"));
    }
};

QTEST_MAIN(TestUserCHS)
#include "tst_userchs.moc"
