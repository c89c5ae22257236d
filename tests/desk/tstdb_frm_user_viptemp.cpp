// The day member desk driven through its buttons with a stand-in counter:
// the bring-in to the counter and to the other member windows, the held cart
// handed back, a renewal, a swap and an undo from the book panel.
#include "TestShop.h"
#include "MainWindowStandIn.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "ui/CounterDeskLink.h"
#include "ui/CounterMemberPanel.h"
#include "ui/CounterScanBox.h"
#include "desk/DeskPostings.h"
#include "desk/DeskQuickActions.h"
#include "counter/Frm_user_input.h"
#include "desk/Frm_user_viptemp.h"
#include "db/QueryFacade.h"
#include "db/StationLink.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QSemaphore>
#include <QtTest>

using namespace ShopRows;

namespace {

// Every date in these tests is counted from this day; init() sets the Clock to it at 14:30:05, so
// the due dates and renewal dates come out the same on whatever day the tests run.
const QDate kToday(2026, 3, 10);
const QString kDesk = QStringLiteral("Frm_user_viptemp");



// The ISO text of kToday moved by offset days, as the date columns and the desk's date fields are
// compared: day(-7) is 2026-03-03 and day(9) is 2026-03-19.
QString day(int offset)
{
    return kToday.addDays(offset).toString(Qt::ISODate);
}

// Questions and notices both count here, in the order shown, so a posting that succeeds without a
// notice still leaves its question in the list. desk() clears the history at its end, so a test
// sees what its own clicks brought up.
QStringList messages()
{
    QStringList out;
    for (const Msg::Shown &s : Msg::history())
        out << s.text;
    return out;
}

// This station's counter as far as the desk uses it. Its sign-in takes the
// card in Txt(1) unless told to refuse (then it cancels itself); its feeder
// scans each picked code into the cart, refusing the codes in refusedCodes.
class CounterStandIn : public QWidget, public CounterDeskLink, public CounterMemberPanel, public CounterScanBox {
public:
    static inline std::array<QString, 37> panel;
    static inline QStringList calls;
    static inline bool refuseSignIn = false;
    static inline bool letsEventsRun = false;  // as the counter's sign-in does (boxes, a pass code)
    static inline QStringList refusedCodes;
    static inline QStringList fed;  // the codes handed to the feeder
    // Only holds the text until TxtBar_KeyDown logs it: an entry "scan B5 13" shows that the code
    // was in the box before the key was sent.
    static inline QString scanBox;

    QString memberPanelText(int index) const override { return panel[size_t(index)]; }
    void setMemberPanelText(int index, const QString &text) override { panel[size_t(index)] = text; }
    // Button 2 empties the member panel and the cart table, which is what lets a test see whether
    // another member's line was removed or kept. The other indexes are only logged.
    void CMDBut_Click(int Index) override
    {
        calls << QStringLiteral("CMDBut %1").arg(Index);
        if (Index == 2) {
            panel.fill(QString());
            exec(QStringLiteral("DELETE FROM %1").arg(CounterCart::table()));
        }
    }
    // The sign-in is logged first, then events may run, and only then is a refusal applied. The
    // entry in calls therefore stands even if the sign-in is refused or other keys are handled
    // inside it.
    void Txt_KeyDown(int Index, int KeyCode, int Shift) override
    {
        calls << QStringLiteral("Txt_KeyDown %1 %2 %3").arg(Index).arg(KeyCode).arg(Shift);
        // Up to five rounds of the event loop run inside the desk's own call. A key posted behind
        // the Enter, such as Esc, can so reach the desk while its bring-in is still on the stack.
        for (int i = 0; letsEventsRun && i < 5; ++i)
            QCoreApplication::processEvents();
        // A refusal shows as an empty panel: signedInCard() reads panel[1] and gives no card
        // afterwards, whatever the desk had put there.
        if (refuseSignIn)
            panel.fill(QString());
    }
    void setRentalOff() override { calls << QStringLiteral("setRentalOff"); }
    // The feed runs to its end inside this call: each code not refused gets a cart row, then
    // afterFeed is run.
    void startHeldFeed(const QString &card, const QStringList &codes, std::function<PostingResult()> afterFeed) override
    {
        calls << QStringLiteral("feed ") + card;
        fed = codes;
        for (const QString &code : codes)
            if (!refusedCodes.contains(code))
                exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼) VALUES (?, ?)").arg(CounterCart::table()), {card, code});
        // This must come after the inserts, since the held rows are settled against what reached
        // the cart: with B1 fed and B2 refused, B1's held row goes and B2's stays. A failure here
        // marks the test as failed but leaves only this method.
        QVERIFY(afterFeed().done());
    }
    void focusScanBox() override { calls << QStringLiteral("focusScanBox"); }
    QString signedInCard() const override { return panel[1]; }
    QString memberKey(int) const override { return {}; }
    void setTxtBarText(const QString &code) override { scanBox = code; }
    void TxtBar_KeyDown(int KeyCode, int) override { calls << QStringLiteral("scan %1 %2").arg(scanBox).arg(KeyCode); }
};

// Keeps the one key the desk hands over, so a test can tell which of the member's fields was
// chosen.
class MemberFormStandIn : public QWidget, public DeskMemberTarget {
public:
    static inline QString taken;
    void takeMemberKey(const QString &key) override { taken = key; }
};

}  // namespace

class TestFrmUserViptemp : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Two members served today: 乙 (V2) the latest; V1 a points member with
    // two held books.
    void serveMembers()
    {
        // V1 has every field a bring-in can carry, each with a different value, so a field handed
        // over in the wrong place shows at once. The pass code holds the text "hash" so that a
        // test can look for it on the screen.
        exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 卡號, 類別, 姓名, 電話, 手機, 生日, 身份證, 密碼, 備註) "
                            "VALUES ('2026-01-05', 'V1', '點數', '甲', '02-1', '0911', '721122', 'A123', 'hash$x', '常客')"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 卡號, 類別, 姓名) VALUES ('2026-01-05', 'V2', '包月', '乙')"));
        // The column holds hundredths: 1000 is read back as 10 by wholeAmount and shown as 10 at
        // the desk, and a renewal at a rent of 3 leaves 7.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', 1000)"));
        // V1 was served at 11:00 and V2 at 09:00. The list puts the later one first, so V1 is row
        // 1 and V2 is row 2 in every test that picks by row.
        exec(QStringLiteral("INSERT INTO 租還會員記錄 (日期, 租況, 姓名, 卡號, 電話, 手機, 生日, 身份證) "
                            "VALUES (?, '外租 點數', '甲', 'V1', '02-1', '0911', '721122', 'A123')"),
             {day(0) + QStringLiteral(" 11:00:00")});
        exec(QStringLiteral("INSERT INTO 租還會員記錄 (日期, 租況, 姓名, 卡號) VALUES (?, '外租 包月', '乙', 'V2')"),
             {day(0) + QStringLiteral(" 09:00:00")});
        // Only V1 has held books; V2 has none, which is the case the refusal "無租書保留記錄" needs.
        for (const char *code : {"B1", "B2"})
            exec(QStringLiteral("INSERT INTO 租書保留 (日期, 卡號, 國際書碼) VALUES (?, 'V1', ?)"), {day(-1), QString::fromUtf8(code)});
    }

    // The desk's reads on the station link's worker (the member picked, the renewal of the line picked) answered.
    static void settle(Frm_user_viptemp *d)
    {
        // Runs the event loop until the desk has no read outstanding, for at most 10 seconds. A
        // timeout marks the test as failed but returns only from this helper, so the checks after
        // it still run.
        QVERIFY(QTest::qWaitFor([d] { return !d->reading(); }, 10000));
    }
    // PickMember only asks for the member's figures; the wait makes them readable. Tests that need
    // the moment before the answer call PickMember themselves.
    static void pick(Frm_user_viptemp *d, int row)
    {
        d->PickMember(row);
        settle(d);
    }

    // The station link's worker kept busy until gate is released.
    void holdWorker(QSemaphore *gate)
    {
        // Signals that the worker has really entered the job below. Without it a read asked next
        // might run before the hold took effect.
        QSemaphore holding;
        // The job blocks the worker on gate, so requests asked after it wait in line. The caller
        // must release gate, and keep it alive until then, before it settles the desk; otherwise
        // the reads never get their answers.
        StationLink::ask(this, QStringLiteral("test: hold the worker"), [gate, &holding]() -> StationLink::Answer {
            holding.release();
            gate->acquire();
            return {};
        });
        QVERIFY(holding.tryAcquire(1, 5000));
    }

    Frm_user_viptemp *desk()
    {
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        auto *d = WindowRegistry::window<Frm_user_viptemp>(kDesk);
        d->LoadDayMemberList();
        settle(d);
        Msg::history().clear();
        CounterStandIn::calls.clear();
        return d;
    }

    // The desk on member 1's rented list, its first line selected and its
    // renewal row filled.
    Frm_user_viptemp *deskOnFirstRentedLine()
    {
        // The rented lines must already be in the table, as the list is read in here. Row 1 is
        // member V1, and button 0 shows the lines still out.
        Frm_user_viptemp *d = desk();
        pick(d, 1);
        d->CdBut_Click(0);
        // The row is set before FillBookPanel, which fills the panel from the highlighted line and
        // asks for its renewal; settle then waits for that proposal, without which Cmdk is not
        // enabled.
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        settle(d);
        return d;
    }

    // The desk may close only once the event loop runs, so this waits up to 2 seconds for it to
    // leave the registry. A test that expects the desk to stay open spends the whole 2 seconds
    // here.
    static bool deskClosed()
    {
        return QTest::qWaitFor([] { return !WindowRegistry::isLoaded(kDesk); }, 2000);
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_user_bk"), [] { return static_cast<QWidget *>(new CounterStandIn); });
        WindowRegistry::replace(QStringLiteral("Frm_user_add"), [] { return static_cast<QWidget *>(new MemberFormStandIn); });
    }
    void init()
    {
        // Each test starts from its own shop database with the two members in it. The worker is
        // started last, from that shop's settings, when the rows it will read are there.
        resetRecords();
        MainWindowStandIn::open();
        StaffSession.StaffName = QStringLiteral("小王");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(14, 30, 5)));
        Msg::setScript(nullptr);  // every question answered Yes
        Msg::history().clear();
        CounterStandIn::panel.fill(QString());
        CounterStandIn::calls.clear();
        CounterStandIn::refuseSignIn = false;
        CounterStandIn::letsEventsRun = false;
        CounterStandIn::refusedCodes.clear();
        CounterStandIn::fed.clear();
        CounterStandIn::scanBox.clear();
        MemberFormStandIn::taken.clear();
        // Code 0 is the rental screen, the front window most tests want; those that bring a member
        // in elsewhere set another code before or after opening the desk.
        MainWindowLink::setFront(0);
        serveMembers();
        // The desk's postings run on the station link's worker, off the
        // screen's thread, as in the program.
        StationLink::start(shopDb().config());
    }
    void cleanup()
    {
        // The worker goes first, so that no read or posting is still running when the windows it
        // answers to are unloaded and the shop is closed. The Clock is given back at the very end.
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        for (const QString &w : {kDesk, QStringLiteral("Frm_user_input"), QStringLiteral("Frm_user_bk"), QStringLiteral("Frm_user_add")})
            WindowRegistry::unload(w);
        // An answer script left in place would reply to the next test's input box.
        InputBox::setScript(nullptr);
        shop.reset();
        Clock::reset();
    }

    void listPicksTheLatestMemberAndHidesThePassCode()
    {
        Frm_user_viptemp *d = desk();
        // Three rows are the heading and the two members served today; the same count of one
        // heading row applies to the other grids in these tests.
        QCOMPARE(d->HFGrid->Rows(), 3);
        QCOMPARE(d->HFGrid->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(d->Txt[1]->text(), QStringLiteral("V1"));
        QCOMPARE(d->Txt[19]->text(), QStringLiteral("2"));
        QVERIFY(d->Cmdbklog->isEnabled());
        QCOMPARE(d->TxtUser->text(), QStringLiteral("常客"));
        // The field shows that V1 has a pass code without showing any of the stored text; for V2,
        // who has none, it is empty.
        QVERIFY(!d->Txt[20]->text().isEmpty());
        QVERIFY(!d->Txt[20]->text().contains(QStringLiteral("hash")));
        QCOMPARE(d->TxtShow->text(), QStringLiteral("■租書視窗■"));
        pick(d, 2);
        QCOMPARE(d->Txt[1]->text(), QStringLiteral("V2"));
        QVERIFY(!d->Cmdbklog->isEnabled());
        QVERIFY(d->Txt[20]->text().isEmpty());
    }

    // A card, Enter and Esc typed into the desk before it handled the Enter:
    // the bring-in signs the member in (letting events run), and the desk
    // closes after it, never under it. A hundred times over.
    void escBehindEnterClosesTheDeskAfterTheBringIn()
    {
        serveMembers();
        CounterStandIn::letsEventsRun = true;
        for (int round = 0; round < 100; ++round) {
            Frm_user_viptemp *d = desk();
            d->show();
            d->Txt[1]->setText(QStringLiteral("V1"));
            d->Txt[1]->setFocus();
            // All four events are queued before any of them is handled, so the Esc is already
            // waiting when the Enter starts the bring-in. Qt's queue takes ownership of posted
            // events, which is why they are made with new.
            for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
                const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\x1b");
                QCoreApplication::postEvent(d->Txt[1], new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
                QCoreApplication::postEvent(d->Txt[1], new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
            }
            // The wait is what runs the event loop, so the keys are handled in here. The round
            // number tells after how many repeats a failure came.
            QVERIFY2(deskClosed(), qPrintable(QString::number(round)));
            QVERIFY(CounterStandIn::calls.contains(QStringLiteral("Txt_KeyDown 1 13 0")));
            // Events still queued are run off before the next round opens a new desk.
            QCoreApplication::processEvents();
        }
    }

    void bringInSignsTheMemberInAtTheCounter()
    {
        Frm_user_viptemp *d = desk();
        d->Opta_Click(0);  // the counter takes all keys whatever the choice
        d->CbBut_Click();
        // The counter is emptied first, then button 0 is pressed, and only then is Enter sent to
        // the card field; emptying later would wipe the member just written. Only the first three
        // calls are compared, so what the desk does after the sign-in is left open.
        QCOMPARE(CounterStandIn::calls.mid(0, 3), (QStringList{QStringLiteral("CMDBut 2"), QStringLiteral("CMDBut 0"),
                                                              QStringLiteral("Txt_KeyDown 1 13 0")}));
        const auto &p = CounterStandIn::panel;
        // The panel positions as the desk fills them: 2 name, 1 card, 7 phone, 8 mobile, 6
        // birthday and 9 identity number. Each value differs, so two swapped positions would fail.
        QCOMPARE((QStringList{p[2], p[1], p[7], p[8], p[6], p[9]}),
                 (QStringList{QStringLiteral("甲"), QStringLiteral("V1"), QStringLiteral("02-1"), QStringLiteral("0911"),
                              QStringLiteral("721122"), QStringLiteral("A123")}));
        QVERIFY(messages().isEmpty());
        QVERIFY(deskClosed());
    }

    // Down moves the highlight to the next member; the details and Enter
    // follow that row, and Up brings the first back.
    void arrowKeysPickTheRowTheyMoveTo()
    {
        Frm_user_viptemp *d = desk();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        d->HFGrid->setFocus();
        QCOMPARE(d->HFGrid->Row(), 1);
        QTest::keyClick(d->HFGrid, Qt::Key_Down);
        settle(d);
        QCOMPARE(d->HFGrid->Row(), 2);
        QCOMPARE(d->Txt[1]->text(), QStringLiteral("V2"));
        QCOMPARE(d->Txt[0]->text(), QStringLiteral("乙"));
        QCOMPARE(d->Txts[2]->text(), QStringLiteral("包月"));  // the summary's class
        QTest::keyClick(d->HFGrid, Qt::Key_Up);
        // Checked without waiting: the card comes with the row itself, and only the figures need
        // the worker's answer.
        QCOMPARE(d->Txt[1]->text(), QStringLiteral("V1"));
        QTest::keyClick(d->HFGrid, Qt::Key_Down);
        // Enter follows straight after the arrow, before the new member's read is waited for. The
        // bring-in must still take V2, the highlighted row, and not the member whose figures were
        // last complete.
        QTest::keyClick(d->HFGrid, Qt::Key_Return);
        QCOMPARE(CounterStandIn::panel[1], QStringLiteral("V2"));
        QCOMPARE(CounterStandIn::panel[2], QStringLiteral("乙"));
        QVERIFY(deskClosed());
    }

    // In the book list the renewal proposal follows the row an arrow moved to,
    // so 手動續租 posts the rent shown for the highlighted line.
    void arrowKeysInTheBookListProposeForTheHighlightedLine()
    {
        // The two lines have different rents, 3 for B5 and 2 for B6, so the rent proposed tells
        // which line it was worked out for.
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 租金, 限還日期, 限還書箱) "
                            "VALUES (?, '已租', 'V1', 'B5', '火影', ?, ?, ?), (?, '已租', 'V1', 'B6', '海賊', ?, ?, ?)"),
             {day(-7), Money::whole(3).toColumn(), day(1), day(-1), day(-6), Money::whole(2).toColumn(), day(2), day(0)});
        Frm_user_viptemp *d = desk();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        pick(d, 1);
        d->CdBut_Click(0);
        QCOMPARE(d->HFGrida->Rows(), 3);
        d->HFGrida->setFocus();
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        settle(d);
        // The test does not rely on the order of the list: it notes the first line's code and
        // later only asks that the second differs.
        const QString firstCode = d->Txt[10]->text();
        QTest::keyClick(d->HFGrida, Qt::Key_Down);
        settle(d);
        QCOMPARE(d->HFGrida->Row(), 2);
        QVERIFY(d->Txt[10]->text() != firstCode);
        // Column 13 of the book list is the book code, so this ties the panel to the row the arrow
        // highlighted.
        QCOMPARE(d->Txt[10]->text(), d->HFGrida->TextMatrix(2, 13));
        QCOMPARE(d->Txtk[0]->text(), d->Txt[10]->text() == QStringLiteral("B6") ? QStringLiteral("2") : QStringLiteral("3"));
        QVERIFY(d->Cmdk->isEnabled());
    }

    void walkInReaderIsNotReplaced()
    {
        Frm_user_viptemp *d = desk();
        // Set after the desk is open, because the state of the counter matters when the button is
        // pressed. 內閱 in position 0 is what makes the desk refuse.
        CounterStandIn::panel[0] = QStringLiteral("內閱");
        CounterStandIn::panel[1] = QStringLiteral("NOVIPCARD");
        d->CbBut_Click();
        QCOMPARE(messages(), QStringList{QStringLiteral("當租書狀態是〔內閱〕,無法帶入〔租書視窗〕")});
        QVERIFY(CounterStandIn::calls.isEmpty());
        // A close that had been queued would take effect here, so the check that follows proves
        // that none was asked for.
        QCoreApplication::processEvents();
        QVERIFY(WindowRegistry::isLoaded(kDesk));
    }

    void anotherMembersCartIsEmptiedOnlyAfterAsking_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<qint64>("linesLeft");
        QTest::newRow("No keeps the cart") << int(Msg::AnsNo) << qint64(1);
        QTest::newRow("Yes empties it") << int(Msg::AnsYes) << qint64(0);
    }
    void anotherMembersCartIsEmptiedOnlyAfterAsking()
    {
        QFETCH(int, answer);
        QFETCH(qint64, linesLeft);
        // A line of V9, who is not the member to be brought in, makes the cart another member's;
        // an empty cart brings up no question, as the plain bring-in test shows.
        exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼) VALUES ('V9', 'B7')").arg(CounterCart::table()));
        Frm_user_viptemp *d = desk();
        Msg::setScript([answer](const Msg::Shown &) { return answer; });
        d->CbBut_Click();
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().first().text.contains(QStringLiteral("V9")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(CounterCart::table())), linesLeft);
        QCOMPARE(CounterStandIn::calls.contains(QStringLiteral("CMDBut 2")), answer == Msg::AnsYes);
    }

    void bringInToOtherWindows()
    {
        // The member form in front takes the chosen key, here the mobile.
        WindowRegistry::window(QStringLiteral("Frm_user_add"));
        // Set before desk(), as the window name the desk shows is checked right after it opens.
        MainWindowLink::setFront(1);
        Frm_user_viptemp *d = desk();
        QCOMPARE(d->TxtShow->text(), QStringLiteral("■新增客戶視窗■"));
        // Choice 3 is the mobile and the label follows it; the member form gets only this one key,
        // while the counter gets all of them.
        d->Opta_Click(3);
        QCOMPARE(d->LabHeader->text(), QStringLiteral("引用:手機"));
        d->CbBut_Click();
        QCOMPARE(MemberFormStandIn::taken, QStringLiteral("0911"));
        QVERIFY(CounterStandIn::calls.isEmpty());
        QVERIFY(deskClosed());

        // The due-date editor takes nothing; the desk just closes.
        MainWindowLink::setFront(9);
        desk()->CbBut_Click();
        QVERIFY(messages().isEmpty());
        QVERIFY(deskClosed());

        // A code no window uses.
        MainWindowLink::setFront(42);
        desk()->CbBut_Click();
        QCOMPARE(messages(), QStringList{QStringLiteral("目前所在視窗,無法帶入{會員資料}")});
        QVERIFY(deskClosed());

        // A window not in this build answers with its notice; nothing is brought in.
        if (!WindowRegistry::has(QStringLiteral("Frm_user_Hco"))) {
            MainWindowLink::setFront(3);
            desk()->CbBut_Click();
            QCOMPARE(messages(), QStringList{QStringLiteral("〔會員帶入〕此功能尚未提供.")});
        }
    }

    void heldBooksComeBackAndGoOnlyWhenScanned()
    {
        Frm_user_viptemp *d = desk();
        // The refusal is the counter's: the desk still hands over both codes, and what became of
        // them is read from the cart afterwards.
        CounterStandIn::refusedCodes = {QStringLiteral("B2")};
        d->Cmdbklog_Click();
        // The whole list is compared, so a missing, added or moved call fails. The sign-in has to
        // come before the feed, since the books are scanned for the member signed in, and the scan
        // box gets the focus after the feed.
        QCOMPARE(CounterStandIn::calls,
                 (QStringList{QStringLiteral("setRentalOff"), QStringLiteral("CMDBut 2"), QStringLiteral("CMDBut 0"),
                              QStringLiteral("Txt_KeyDown 1 13 0"), QStringLiteral("feed V1"),
                              QStringLiteral("focusScanBox")}));
        QCOMPARE(CounterStandIn::fed, (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
        // B1 is in the cart and its held row is gone; B2 was refused and stays held.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書保留 WHERE 卡號 = 'V1'")), 1);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 國際書碼 FROM 租書保留")).toString(), QStringLiteral("B2"));
        QVERIFY(deskClosed());
    }

    void heldBooksStayWhenTheSignInIsRefused()
    {
        Frm_user_viptemp *d = desk();
        CounterStandIn::refuseSignIn = true;
        d->Cmdbklog_Click();
        QVERIFY(!CounterStandIn::calls.contains(QStringLiteral("feed V1")));
        QCOMPARE(messages().last(), HeldBooks::signInRefusedMessage());
        QVERIFY(CounterStandIn::fed.isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書保留 WHERE 卡號 = 'V1'")), 2);
    }

    void heldBooksRefusals()
    {
        // Two separate refusals: first the front window is not the rental screen, although V1 has
        // held books; then the screen is right but V2 has none. Neither may touch the counter.
        MainWindowLink::setFront(3);
        Frm_user_viptemp *d = desk();
        d->Cmdbklog_Click();
        QCOMPARE(messages(), QStringList{QStringLiteral("必須是在租書畫面,才能帶入")});
        MainWindowLink::setFront(0);
        pick(d, 2);
        // The first refusal is dropped so that the second can be compared as the only message.
        Msg::history().clear();
        d->Cmdbklog_Click();
        QCOMPARE(messages(), QStringList{QStringLiteral("無租書保留記錄,無法帶入!!")});
        QVERIFY(CounterStandIn::calls.isEmpty());
    }

    // The desk opens on the first member of the list with that member's
    // counts and their 閱 buttons, before any click.
    void theListOpensOnTheFirstMembersCounts()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 租金, 限還日期, 限還書箱) "
                            "VALUES (?, '已租', 'V1', 'B5', '火影', ?, ?, ?), (?, '已租', 'V1', 'B6', '海賊', ?, ?, ?)"),
             {day(-7), Money::whole(3).toColumn(), day(1), day(-1), day(-6), Money::whole(2).toColumn(), day(2), day(0)});
        Frm_user_viptemp *d = desk();
        QCOMPARE(d->HFGrid->Row(), 1);
        QCOMPARE(d->Txt[1]->text(), QStringLiteral("V1"));
        // Two lines are out for V1. No pick is made in this test, so the count can only come from
        // the read that opening the list started.
        QCOMPARE(d->Txt[6]->text(), QStringLiteral("2"));
        QVERIFY(d->CdBut[0]->isEnabled());
        QCOMPARE(d->Txts[2]->text(), QStringLiteral("點數"));
    }

    void selectionProposesWithoutWritingAndRenewalPosts()
    {
        // Rented on 03-03 at a rent of 3, due 03-11 and in the box by 03-09. That is 8 days to the
        // due date and 6 to the box date, the two terms the renewal proposes again.
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 租金, 限還日期, 限還書箱) "
                            "VALUES (?, '已租', 'V1', 'B5', '火影', ?, ?, ?)"),
             {day(-7), Money::whole(3).toColumn(), day(1), day(-1)});
        Frm_user_viptemp *d = desk();
        pick(d, 1);  // the summary: a points member may renew
        QCOMPARE(d->RenewAllowed, -1);
        QCOMPARE(d->Txt[6]->text(), QStringLiteral("1"));
        d->CdBut_Click(0);
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        settle(d);
        QCOMPARE(d->Txtk[0]->text(), QStringLiteral("3"));
        QCOMPARE(d->Txtk[1]->text(), QStringLiteral("8"));
        QCOMPARE(d->Txtk[2]->text(), QStringLiteral("6"));
        // The new dates are the old ones moved on by those terms: due 03-11 plus 8 days is 03-19,
        // and the box 03-09 plus 6 days is 03-15.
        QCOMPARE(d->Txtk[3]->text(), day(9));
        QCOMPARE(d->Txtk[4]->text(), day(5));
        QVERIFY(d->Cmdk->isEnabled());
        // Selecting a line only proposes. The line's 限還 column is still null, so nothing has been
        // written before the renewal is posted.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 限還 IS NULL")), 1);

        d->Cmdk_Click();
        QVERIFY2(messages().size() == 1, qPrintable(messages().join(QLatin1Char('|'))));  // the question alone
        // The rent of 3 is taken from V1's 10 points, leaving 7 both on the screen and in the
        // table.
        QCOMPARE(d->Txt[13]->text(), QStringLiteral("7"));
        QCOMPARE(d->LView->topLevelItemCount(), 1);
        QCOMPARE(d->Txtk[5]->text(), QStringLiteral("1"));
        QCOMPARE(d->Txtk[6]->text(), QStringLiteral("3"));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'V1'")), 7);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱")).toString(), day(9));
        QVERIFY(!d->Cmdk->isEnabled());  // the list again, nothing selected

        // An arrow counts the date from today: 12 book-box days from the rental, one less.
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        settle(d);
        // After the renewal the box date is 03-15, which is 12 days from the rental on 03-03. One
        // step down makes 11 days, and counted from today, 03-10, that gives 03-21.
        d->UpDownb_Click(-1);
        QCOMPARE(d->Txtk[2]->text(), QStringLiteral("11"));
        QCOMPARE(d->Txtk[4]->text(), day(11));
    }

    // Another desk renews the line after this one read it: the renewal is
    // refused as changed elsewhere, nothing is charged, and the list is read
    // again.
    void aLineRenewedAtAnotherDeskIsRefused()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 租金, 限還日期, 限還書箱) "
                            "VALUES (?, '已租', 'V1', 'B5', '火影', ?, ?, ?)"),
             {day(-7), Money::whole(3).toColumn(), day(1), day(-1)});
        Frm_user_viptemp *d = deskOnFirstRentedLine();
        QVERIFY(d->Cmdk->isEnabled());
        // Changed after this desk has read the line, so its panel still holds the old due date and
        // time. Nothing on the screen shows the change; it can only be found while posting.
        exec(QStringLiteral("UPDATE 外租內閱 SET 限還日期 = ?, 租書時間 = '14:00:00', 備註 = '手動續租'"), {day(9)});
        d->Cmdk_Click();
        QCOMPARE(messages().size(), 2);  // the question, then the refusal
        QCOMPARE(messages().last(), DeskPostings::lineChangedMessage(QStringLiteral("B5"), QStringLiteral("火影")));
        // The points and the empty 續租記錄 are what prove that nothing was posted. The due date alone
        // would not, since 03-19 is also the date this desk proposed.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'V1'")), 10);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄")), 0);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱")).toString(), day(9));
        QVERIFY(!d->Cmdk->isEnabled());  // the list read again, nothing selected
    }

    void monthlyMemberSeesButCannotRenew()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 限還日期) VALUES (?, '已租', 'V2', 'B5', ?)"),
             {day(-7), day(1)});
        Frm_user_viptemp *d = desk();
        pick(d, 2);
        d->CdBut_Click(0);
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        settle(d);
        // The book panel fills for V2 as for any member, but the rent proposed is 0 and neither
        // the renewal nor the swap is offered.
        QCOMPARE(d->Txtk[0]->text(), QStringLiteral("0"));
        QVERIFY(!d->Cmdk->isEnabled());
        QVERIFY(!d->Cmdchgbk->isEnabled());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 限還 IS NULL AND 限箱 IS NULL")), 1);
    }

    void summaryCreditsMaturedRebatesOnce()
    {
        // A rebate of 5 that took effect yesterday and is not yet marked as given, so the next
        // read of V1 has to credit it.
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 回饋金, 生效日期, 回饋) VALUES (?, '已還', 'V1', 'B5', ?, ?, 'N')"),
             {day(-3), Money::whole(5).toColumn(), day(-1)});
        Frm_user_viptemp *d = desk();
        // Opening the desk has already read V1 once, so these are the second and third reads. The
        // rebate still stands at 5 and not at 10 or 15.
        pick(d, 1);
        pick(d, 1);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = 'V1'")), 5);
        QCOMPARE(d->Txt[17]->text(), QStringLiteral("1"));
    }

    // The picked member's read runs on the station link's worker: an answer
    // for a member no longer picked is dropped (its figures never shown
    // beside another's keys) and the member picked now is read; the rebate
    // that read credited stays credited, once.
    void anAnswerForAMemberNoLongerPickedIsDropped()
    {
        // The rebate belongs to V2, the member whose answer will be dropped. It shows that
        // dropping an answer affects only the screen and not what the read posted.
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 回饋金, 生效日期, 回饋) VALUES (?, '已還', 'V2', 'B5', ?, ?, 'N')"),
             {day(-3), Money::whole(4).toColumn(), day(-1)});
        Frm_user_viptemp *d = desk();
        QCOMPARE(d->Txts[2]->text(), QStringLiteral("點數"));
        QStringList classes;
        // Every text the class field takes is noted, so V2's class would be caught even if it
        // stood there only for a moment before V1's replaced it.
        connect(d->Txts[2], &QLineEdit::textChanged, this, [&classes](const QString &t) { classes << t; });
        // The worker held, so the reads wait behind it.
        QSemaphore gate;
        holdWorker(&gate);
        // PickMember is called directly here, because pick() would wait for an answer that the
        // held worker cannot give.
        d->PickMember(2);  // V2 asked
        QVERIFY(d->reading());
        QCOMPARE(d->Txt[13]->text(), QString());  // nothing of V1 beside V2's keys meanwhile
        QVERIFY(!d->TxtUser->isEnabled());
        d->PickMember(1);  // V1 picked again before V2's answer
        gate.release();
        settle(d);
        QCOMPARE(d->Txt[1]->text(), QStringLiteral("V1"));
        QCOMPARE(d->Txts[2]->text(), QStringLiteral("點數"));
        QCOMPARE(d->Txt[13]->text(), QStringLiteral("10"));
        QCOMPARE(d->TxtUser->text(), QStringLiteral("常客"));
        QVERIFY2(!classes.contains(QStringLiteral("包月")), qPrintable(classes.join(QLatin1Char('|'))));
        // V2's read ran, and credited its rebate once.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = 'V2'")), 4);
        // V2 is read a second time, now with its answer shown. The rebate stays at 4, so the
        // dropped read had marked it as given.
        pick(d, 2);
        QCOMPARE(d->Txts[2]->text(), QStringLiteral("包月"));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = 'V2'")), 4);
        QVERIFY(messages().isEmpty());
    }

    // The renewal of a line no longer picked in the 已租 list is dropped: the
    // one shown, and the one 手動續租 posts, is the highlighted line's.
    void aRenewalReadForALineNoLongerPickedIsDropped()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 租金, 限還日期, 限還書箱) "
                            "VALUES (?, '已租', 'V1', 'B5', '火影', ?, ?, ?), (?, '已租', 'V1', 'B6', '海賊', ?, ?, ?)"),
             {day(-7), Money::whole(3).toColumn(), day(1), day(-1), day(-6), Money::whole(2).toColumn(), day(2), day(0)});
        Frm_user_viptemp *d = desk();
        d->CdBut_Click(0);
        QCOMPARE(d->HFGrida->Rows(), 3);
        QStringList rents;
        // Notes each rent shown from here on, so a proposal for the first line would be caught
        // even if the second line's replaced it at once.
        connect(d->Txtk[0], &QLineEdit::textChanged, this, [&rents](const QString &t) { rents << t; });
        QSemaphore gate;
        holdWorker(&gate);
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        // The first line's rent is told by its title in column 5, as the order of the list is not
        // assumed: 火影 costs 3 and 海賊 costs 2.
        const QString firstRent = d->HFGrida->TextMatrix(1, 5) == QStringLiteral("火影") ? QStringLiteral("3") : QStringLiteral("2");
        d->HFGrida->setRow(2);
        d->FillBookPanel();
        // Both proposals are still waiting behind the held worker, and until the one for the
        // highlighted line arrives no renewal can be posted.
        QVERIFY(!d->Cmdk->isEnabled());
        gate.release();
        settle(d);
        QVERIFY(d->Cmdk->isEnabled());
        QCOMPARE(d->Txt[10]->text(), d->HFGrida->TextMatrix(2, 13));
        QCOMPARE(d->Txtk[0]->text(), firstRent == QStringLiteral("3") ? QStringLiteral("2") : QStringLiteral("3"));
        QVERIFY2(!rents.contains(firstRent), qPrintable(rents.join(QLatin1Char('|'))));
    }

    // A read that fails is told once, not at each member picked; the desk
    // reads the picked member again by itself once it can.
    void aFailedReadIsToldOnceAndReadAgain()
    {
        Frm_user_viptemp *d = desk();
        // With this table gone the member read fails, while the list of members, already loaded,
        // can still be picked from.
        exec(QStringLiteral("ALTER TABLE 書籍預約 RENAME TO 書籍預約_gone"));
        for (int row : {2, 1, 2})
            pick(d, row);
        // Three failed reads, one message. The figures stay empty meanwhile, so no earlier
        // member's class is left beside V2's keys.
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().first().startsWith(QStringLiteral("會員統計讀取失敗!!")), qPrintable(messages().first()));
        QCOMPARE(d->Txts[2]->text(), QString());
        exec(QStringLiteral("ALTER TABLE 書籍預約_gone RENAME TO 書籍預約"));
        // No member is picked after the table is back: the figures must appear through the desk's
        // own further reading, within 8 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(d->Txts[2]->text(), QStringLiteral("包月"), 8000);
        QCOMPARE(messages().size(), 1);
    }

    void swapFromTheBookPanel()
    {
        // OLD is out, so its stock is 0, and NEW has the one copy on the shelf that the swap will
        // take.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 書況) VALUES ('OLD', '舊', 0, 0), ('NEW', '新', 1, 0)"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 集數, 限還日期) VALUES (?, '已租', 'V1', 'OLD', '舊', ?, ?)"),
             {day(-1), Money::whole(2).toColumn(), day(3)});
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(QStringLiteral("NEW")); });
        Frm_user_viptemp *d = deskOnFirstRentedLine();
        QVERIFY(d->Cmdchgbk->isEnabled());
        Msg::history().clear();
        d->Cmdchgbk_Click();
        QCOMPARE(messages().last(), QStringLiteral("已更換成功!!"));
        // The box names the book being replaced by code, title and volume; the 2 is the volume,
        // stored as hundredths like the amounts.
        QCOMPARE(InputBox::history().last().title, QStringLiteral("原租：OLD/舊/2"));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 國際書碼 FROM 外租內閱")).toString(), QStringLiteral("NEW"));

        // An empty answer changes nothing.
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(); });
        // The line is picked again so that the swap starts from a filled panel, as it did the
        // first time; only the answer to the box differs.
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        settle(d);
        d->Cmdchgbk_Click();
        QCOMPARE(messages().last(), QStringLiteral("請重新操作,必須刷入書碼!!"));
        // NEW's stock is 0 from the first swap, and the unanswered second try moves nothing.
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'NEW'")), 0);
    }

    void undoFromTheReturnedList()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES ('B5', '火影', 1)"));
        // A returned line kept in the history table rather than in the live one. The undo must
        // change the line where it lies.
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (日期, 租況, 卡號, 國際書碼, 書名, 扣金, 還書日期) VALUES (?, '已還', 'V1', 'B5', '火影', ?, ?)"),
             {day(-5), Money::whole(4).toColumn(), day(-1)});
        Frm_user_viptemp *d = desk();
        // Button 1 shows the returned lines, and the first is taken at once: the code and the undo
        // button are there without a row being chosen.
        d->CdBut_Click(1);
        QVERIFY(d->CmdNotHome->isEnabled());
        QCOMPARE(d->Txt[10]->text(), QStringLiteral("B5"));
        d->CmdNotHome_Click();
        QVERIFY(messages().first().startsWith(QStringLiteral("確定要更正 {書名:火影 / B5 / ")));
        // The undo reaches both places: the line is out again and the stock goes from 1 back to 0.
        // The list is then only its heading row.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 租況 FROM 外租內閱歷史")).toString(), QStringLiteral("已租"));
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍")), 0);
        QCOMPARE(d->HFGrida->Rows(), 1);  // the returned list without it
    }

    // Every statement of a renewal and of a swap goes through the station
    // link's worker: with the screen's own connection gone the line is
    // renewed and charged, the copy swapped and the list read again all the
    // same, and nothing but the questions is said.
    void postingsRunNoStatementOnTheScreensThread()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 書況) VALUES ('B5', '火影', 0, 0), ('NEW', '新', 1, 0)"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 租金, 集數, 限還日期, 限還書箱) "
                            "VALUES (?, '已租', 'V1', 'B5', '火影', ?, ?, ?, ?)"),
             {day(-7), Money::whole(3).toColumn(), Money::whole(2).toColumn(), day(1), day(-1)});
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(QStringLiteral("NEW")); });
        Frm_user_viptemp *d = deskOnFirstRentedLine();
        QVERIFY(d->Cmdk->isEnabled());
        // Kept before the connection is closed, as it is needed to open the same shop again for
        // the checks.
        const DbConfig config = shopDb().config();
        // From here on a statement on the screen's own connection would fail. What the desk shows
        // is put in local variables and checked only after the connection is open again, because
        // the checks read the tables over it, and a check that failed earlier would leave the test
        // with it closed.
        shopDb().close();
        d->Cmdk_Click();
        const QStringList renewSaid = messages();
        const QString renewedShown = d->Txt[13]->text();
        const int rowsAfterRenew = d->HFGrida->Rows();
        // The renewal reads the list again with nothing selected, so the line has to be picked
        // once more before it can be swapped.
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        settle(d);
        Msg::history().clear();
        d->Cmdchgbk_Click();
        const QStringList swapSaid = messages();
        const int rowsAfterSwap = d->HFGrida->Rows();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(renewSaid.size() == 1, qPrintable(renewSaid.join(QLatin1Char('|'))));  // the question alone
        QCOMPARE(renewedShown, QStringLiteral("7"));
        QCOMPARE(rowsAfterRenew, 2);  // the list read again
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'V1'")), 7);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄")), 1);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱")).toString(), day(9));
        // The worker posted the swap as a whole: the line now has NEW, whose stock went from 1 to
        // 0, and B5 is back on the shelf with a stock of 1.
        QVERIFY2(swapSaid.size() == 3 && swapSaid.last() == QStringLiteral("已更換成功!!"),
                 qPrintable(swapSaid.join(QLatin1Char('|'))));  // two questions, then done
        QCOMPARE(rowsAfterSwap, 2);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 國際書碼 FROM 外租內閱")).toString(), QStringLiteral("NEW"));
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'NEW'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B5'")), 1);
    }

    // The desk's reads (today's members, the member picked with its rebate
    // credited, the book list's search) run on the worker too: with the
    // screen's own connection closed they all read.
    void readsRunNoStatementOnTheScreensThread()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 租金, 限還日期, 限還書箱) "
                            "VALUES (?, '已租', 'V1', 'B5', '火影', ?, ?, ?), (?, '已租', 'V1', 'B6', '海賊', ?, ?, ?)"),
             {day(-7), Money::whole(3).toColumn(), day(1), day(-1), day(-6), Money::whole(2).toColumn(), day(2), day(0)});
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 回饋金, 生效日期, 回饋) VALUES (?, '已還', 'V2', 'B7', ?, ?, 'N')"),
             {day(-3), Money::whole(4).toColumn(), day(-1)});
        // The windows are opened by hand here and not through desk(), so that the connection can
        // be closed before the first list is read.
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        auto *d = WindowRegistry::window<Frm_user_viptemp>(kDesk);
        const DbConfig config = shopDb().config();
        shopDb().close();
        d->LoadDayMemberList();
        settle(d);
        const int members = d->HFGrid->Rows();
        const QString firstOut = d->Txt[6]->text();
        pick(d, 2);
        const QString secondClass = d->Txts[2]->text();
        pick(d, 1);
        d->CdBut_Click(0);
        // Only B6 has this title, so the search leaves the heading and one line, and the panel
        // shows that line's code.
        d->Txt[9]->setText(QStringLiteral("海賊"));
        d->Cmdfind_Click();
        const int found = d->HFGrida->Rows();
        const QString foundCode = d->Txt[10]->text();
        // The points trace, the period ledger and the record logs.
        d->CfBut_Click(6);
        const QString traced = d->TxtMsg->toPlainText();
        d->CfBut_Click(7);
        // The period starts on 03-03, the day B5 was rented, so both of V1's rented lines fall
        // inside it.
        d->DTPs[0]->setDate(kToday.addDays(-7));
        d->Cmds_Click(0);
        const int ledgerRows = d->LView1->topLevelItemCount();
        d->Cmds_Click(2);
        const int logRows = d->HFGridLog.value(QStringLiteral("HFGridLog_a"))->Rows();
        // Only messages that tell of a failure count against the test; questions may come up as
        // usual.
        const QStringList said = messages().filter(QStringLiteral("失敗"));
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('|'))));
        QCOMPARE(members, 3);
        QCOMPARE(firstOut, QStringLiteral("2"));
        QCOMPARE(secondClass, QStringLiteral("包月"));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = 'V2'")), 4);
        QCOMPARE(found, 2);
        QCOMPARE(foundCode, QStringLiteral("B6"));
        QVERIFY2(traced.startsWith(QStringLiteral("卡號：V1【點數】")), qPrintable(traced));
        QVERIFY(ledgerRows > 2);
        QCOMPARE(logRows, 3);  // the two lines rented
    }

    void bookBringInFeedsTheScanBox()
    {
        Frm_user_viptemp *d = desk();
        // Without a code there is nothing to scan, so the desk says so and leaves the counter
        // alone.
        d->Txt[10]->clear();
        d->CBKSBut_Click();
        QCOMPARE(messages(), QStringList{QStringLiteral("無書碼,無法帶入")});
        QCOMPARE(Msg::history().first().title, QStringLiteral("帶入書碼取代刷書"));
        QVERIFY(CounterStandIn::calls.isEmpty());
        d->Txt[10]->setText(QStringLiteral("B5"));
        d->CBKSBut_Click();
        QCOMPARE(CounterStandIn::calls, QStringList{QStringLiteral("scan B5 13")});
        // Unlike a member, a book is brought in with the desk staying open. Running the queue
        // shows that no close was left waiting.
        QCoreApplication::processEvents();
        QVERIFY(WindowRegistry::isLoaded(kDesk));
    }

    void escAndEnterActAnywhere()
    {
        Frm_user_viptemp *d = desk();
        d->show();
        d->TxtUser->setFocus();
        // The Enter is pressed in the remark field, not in a key field or the list, and still
        // brings the member in.
        QTest::keyClick(d->TxtUser, Qt::Key_Return);
        QVERIFY(CounterStandIn::calls.contains(QStringLiteral("Txt_KeyDown 1 13 0")));
        QVERIFY(deskClosed());
        Frm_user_viptemp *again = desk();
        again->show();
        QTest::keyClick(again->HFGrid, Qt::Key_Escape);
        // Esc brings nobody in: at most the counter's scan box is given the focus again.
        QVERIFY(CounterStandIn::calls.isEmpty() || CounterStandIn::calls == QStringList{QStringLiteral("focusScanBox")});
        QVERIFY(deskClosed());
    }

    // ---- quick buttons, trace, ledger and logs ------------------------------------

    void pledgeButtonRefusesAMemberWithADepositAndLeavesTheDeskOpen()
    {
        Frm_user_viptemp *d = desk();
        // One of the two conditions is enough to refuse: there is no pledged item, but the deposit
        // is not 0.
        d->Txt[22]->setText(QStringLiteral("100"));
        d->Txt[21]->setText(QStringLiteral("無"));
        d->CfBut_Click(8);
        QCOMPARE(messages(), QStringList{QStringLiteral("會員已有抵押物品.押金,無法再執行! (執行條件->押物=無{或空白},押金=0)\n請使用{退押金物}")});
        QCOMPARE(Msg::history().last().title, QStringLiteral("提示"));
        QVERIFY(!deskClosed());
    }

    void memberWindowsNotBuiltAnswerWithoutHandingOver()
    {
        Frm_user_viptemp *d = desk();
        MainWindowLink::setFront(0);
        // The window is looked up first, so the test holds both with and without it. The same goes
        // for the windows in the loop below.
        if (!WindowRegistry::has(DeskQuickActions::buttons().at(5).window)) {
            d->CfBut_Click(5);
            QCOMPARE(MainWindowLink::front(), 0);  // no code 9 left waiting for an editor that never opens
            QCOMPARE(messages().last(), QStringLiteral("〔調整還書日期〕此功能尚未提供."));
        }
        // A second window not in this build (the top-up prompt is built).
        for (int index : {3, 4}) {
            const QString window = DeskQuickActions::buttons().at(index).window;
            if (WindowRegistry::has(window))
                continue;
            d->CfBut_Click(index);
            // The button's caption, without the braces around its words.
            QCOMPARE(messages().last(), index == 3 ? QStringLiteral("〔租欠還金〕此功能尚未提供.")
                                                   : QStringLiteral("〔退押金物〕此功能尚未提供."));
            QVERIFY(!deskClosed());
            // One window that answers with its notice is enough; button 4 is tried only if the
            // window of button 3 exists.
            break;
        }
    }

    void topUpButtonsOpenThePromptWithTheMembersKey_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("points") << 0;
        QTest::newRow("monthly") << 1;
        QTest::newRow("discount card") << 2;
    }
    void topUpButtonsOpenThePromptWithTheMembersKey()
    {
        QFETCH(int, index);
        Frm_user_viptemp *d = desk();
        // Choice 2 is the phone, so the prompt must open with 02-1 and not with the card.
        d->Opta_Click(2);  // the phone
        d->CfBut_Click(index);
        auto *prompt = WindowRegistry::find<Frm_user_input>(QStringLiteral("Frm_user_input"));
        QVERIFY(prompt && prompt->isVisible());
        QCOMPARE(prompt->Txt->text(), QStringLiteral("02-1"));
        QCOMPARE(prompt->Cmba->currentText(), QStringLiteral("卡號"));  // the desk leaves the field list alone
        QCOMPARE(int(prompt->topUp()), index + 1);  // the purchase it serves
        // The front code moves to the prompt and the counter is disabled while it is open, and the
        // desk closes behind it.
        QCOMPARE(MainWindowLink::front(), 2);
        QVERIFY(!WindowRegistry::find(QStringLiteral("Frm_user_bk"))->isEnabled());
        QVERIFY(messages().isEmpty());
        QVERIFY(deskClosed());
    }

    void summaryEnablesDueDatesAndLedgerButtons()
    {
        Frm_user_viptemp *d = desk();
        pick(d, 1);
        // With no lines at all both buttons are off. A returned line in the history then turns on
        // the ledger, button 7, but not the due dates, button 5.
        QVERIFY(!d->CfBut[5]->isEnabled());
        QVERIFY(!d->CfBut[7]->isEnabled());
        QCOMPARE(d->Txts[2]->text(), QStringLiteral("點數"));
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 國際書碼, 租況, 日期) VALUES ('V1', 'B9', '已還', ?)"), {day(-1)});
        pick(d, 1);
        QVERIFY(!d->CfBut[5]->isEnabled());
        QVERIFY(d->CfBut[7]->isEnabled());
    }

    void ledgerPanelBuildsTheRangeAndShowsTheLogs()
    {
        Frm_user_viptemp *d = desk();
        // Put in after the desk is open: the ledger reads the table when its button is pressed,
        // not from what the desk read for the member.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況, 日期, 租金) VALUES ('V1', 'B9', '已租', ?, ?)"),
             {day(-1), Money::whole(12).toColumn()});
        d->CfBut_Click(7);
        QVERIFY(!d->GroupFrame2->isHidden());
        QVERIFY(d->GradPanel2->isHidden());
        QCOMPARE(d->Txts[1]->text(), QStringLiteral("V1"));
        d->DTPs[0]->setDate(kToday.addDays(-2));
        d->Cmds_Click(0);
        // Four rows for a single rental: the rental itself is at index 1, with its amount in
        // column 8, and the totals row 統計 is at index 3.
        QCOMPARE(d->LView1->topLevelItemCount(), 4);
        QCOMPARE(d->LView1->topLevelItem(1)->text(8), QStringLiteral("12"));
        QCOMPARE(d->LView1->topLevelItem(3)->text(1), QStringLiteral("統計"));
        QCOMPARE(d->LView1->topLevelItem(1)->foreground(8).color(), QColor(0, 0, 255));
        d->Cmds_Click(2);
        QVERIFY(!d->GradPanel2->isHidden());
        QCOMPARE(d->Labtabname->text(), QStringLiteral("所在頁籤名稱:租書記錄"));
        FlexGrid *rentals = d->HFGridLog.value(QStringLiteral("HFGridLog_a"));
        QCOMPARE(rentals->Rows(), 2);
        QCOMPARE(rentals->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(rentals->cell(1, 4)->background().color(), QColor(255, 255, 192));  // 租況 已租
        d->Cmds_Click(2);
        // The second press fills the grid afresh; rows added to the old ones would make 3.
        QCOMPARE(rentals->Rows(), 2);  // a second press, the same rows
        QCOMPARE(d->HFGridLog.size(), 19);
        QVERIFY(messages().isEmpty());
    }

    void ledgerRefusesWithoutAMember()
    {
        Frm_user_viptemp *d = desk();
        // The card is still filled in, so an empty name alone is enough for the refusal, and the
        // ledger panel does not open.
        d->Txt[0]->clear();
        d->CfBut_Click(7);
        QCOMPARE(messages(), QStringList{QStringLiteral("請先點選會員,再執行!! 會員{姓名}{卡號}不可空值!")});
        QVERIFY(d->GroupFrame2->isHidden());
    }

    void traceRefusesACardThatIsNoPointsMember()
    {
        Frm_user_viptemp *d = desk();
        pick(d, 2);  // V2, 包月
        Msg::history().clear();
        d->CfBut_Click(6);  // answered Yes
        // The question whether to trace comes first, so the refusal is the last message. The panel
        // stays shut and its text empty, so V2 gets no trace.
        QCOMPARE(messages().last(), QStringLiteral("所追蹤的卡號：V2 不是｛點數會員｝"));
        QVERIFY(d->GroupFrame1->isHidden());
        QVERIFY(d->TxtMsg->toPlainText().isEmpty());
        pick(d, 1);
        d->CfBut_Click(6);
        QVERIFY(!d->GroupFrame1->isHidden());
        QVERIFY(d->TxtMsg->toPlainText().startsWith(QStringLiteral("卡號：V1【點數】")));
        // The text is typed in rather than chosen from the box's options, which is what the button
        // refuses.
        d->Cmba->setEditText(QStringLiteral("地址"));
        d->CyBut_Click(1);
        QCOMPARE(messages().last(), QStringLiteral("條件選項請勿輸入其它文字"));
        d->CyBut_Click(0);
        QVERIFY(d->GroupFrame1->isHidden());
    }
};

// The tests build and show real widgets and send them keys, so they need the full application
// object and its event loop.
QTEST_MAIN(TestFrmUserViptemp)
#include "tstdb_frm_user_viptemp.moc"
