// The member sign-in at the counter window: Enter in a key box, the
// refusals and the state each leaves, the pass code asked before anything of
// the member shows, the duplicate chooser, the reset only before a look-up,
// the stored card kept for the visit, and the remarks unmasked by the staff
// password.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "history/Frm_user_bkdir.h"
#include "counter/Frm_user_pw.h"
#include "counter/Frm_user_rkey.h"
#include "counter/Frm_user_tellbk.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "db/StationLink.h"
#include "members/MemberRecords.h"
#include "core/StaffPassword.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDate kToday(2026, 3, 12);


QStringList messages()
{
    QStringList out;
    for (const auto &m : Msg::history())
        out << m.text;
    return out;
}
}  // namespace

class TestFrmUserBkSignIn : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void signIn(int box, const QString &key)
    {
        w->Txt[size_t(box)]->setText(key);
        w->Txt_KeyDown(box, 13, 0);
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        CounterDesk::MenuStandIn::privacy = false;
        CounterDesk::MenuStandIn::askAll = false;
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 0)));
        Msg::setScript(nullptr);
        Msg::history().clear();
        InputBox::setScript(nullptr);
        InputBox::history().clear();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }
    void cleanup()
    {
        if (StationLink::running())
            StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    void enterInAnIdleCounterSignsTheMemberIn()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本, 租扣押, 押金, 生日) "
                            "VALUES ('V 7', '王明', '零租', 0, 4, 1, 30000, '650312')"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 日期, 限還日期, 逾期金, 動作, 書名, 數量, 新書) "
                            "VALUES ('V 7', '已租', '2026-03-01', '2026-03-09', 500, '外租', '海賊王', 1, 1)"));
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名, 生日) SELECT 編號, 'S1', '王一', '700101' FROM 客戶資料"));
        w->State.BksOut = 9;
        signIn(1, QStringLiteral("V 7"));
        QCOMPARE(w->Session.State.Modes.RentKind, 1);
        QCOMPARE(w->State.ScanMode, 1);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V7"));
        QCOMPARE(w->State.StoredCard, QStringLiteral("V 7"));
        QCOMPARE(w->signedInCard(), QStringLiteral("V 7"));
        QCOMPARE(w->memberKey(1), QStringLiteral("V 7"));
        QCOMPARE(w->State.BkLimit, 4);
        QCOMPARE(w->State.BksOut, 1);
        QCOMPARE(w->State.NewBksOut, 1);
        QVERIFY(w->Txt[29]->isVisibleTo(w));
        QCOMPARE(w->Txt[29]->text(), QStringLiteral("300"));
        QCOMPARE(w->Txt[24]->text(), QStringLiteral("1"));
        QCOMPARE(w->Txt[25]->text(), QStringLiteral("15"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 2), QStringLiteral("■★海賊王"));
        QCOMPARE(w->Txt[35]->text(), QStringLiteral("0"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("無"));
        QVERIFY(w->Timer2->isActive());
        QVERIFY(w->CsecvipBut->isEnabled());
        QVERIFY(w->Txt[1]->isReadOnly());
        QVERIFY(!w->Txt[12]->isReadOnly());
        // Birthday today: the member's greeting; the visit is logged under the stored card.
        QCOMPARE(messages(), QStringList{QStringLiteral("卡號:V7 姓名:王明\r\n 今天生日:650312")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄 WHERE 卡號 = 'V 7' AND 租況 = '租書-零租'")), 1);
    }

    // With the menu's 隱私 box ticked the private boxes show "*"; the mask goes
    // with the member, so the next one, signed in with the box unticked, shows.
    void privacyMasksGoWithTheMember()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 電話, 地址) VALUES "
                            "('V1', '王明', '零租', 0, '0222', '台北'), ('V2', '李華', '零租', 0, '0333', '台中')"));
        CounterDesk::MenuStandIn::privacy = true;
        signIn(1, QStringLiteral("V1"));
        QCOMPARE(w->Txt[7]->text(), QStringLiteral("0222"));
        for (int i : {6, 7, 8, 9, 11})
            QCOMPARE(w->Txt[size_t(i)]->echoMode(), QLineEdit::Password);
        QCOMPARE(w->Txt[2]->echoMode(), QLineEdit::Normal);
        QTest::keyClick(w->TxtBar, Qt::Key_Escape, Qt::ShiftModifier);
        CounterDesk::MenuStandIn::privacy = false;
        signIn(1, QStringLiteral("V2"));
        QCOMPARE(w->Txt[7]->text(), QStringLiteral("0333"));
        for (int i : {6, 7, 8, 9, 11})
            QCOMPARE(w->Txt[size_t(i)]->echoMode(), QLineEdit::Normal);
    }

    void emptyAndUnknownKeys_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty card") << 0 << " '' " << "卡號是空白,請重新輸入." << "輸入會員資料";
        QTest::newRow("empty name") << 5 << "" << "姓名是空白,請重新輸入." << "輸入會員資料";
        QTest::newRow("unknown phone") << 3 << "5555"
                                       << "〔客戶資料〕查無　電話：5555\r\n請輸入正確的會員資料!!" << "核對會員";
    }
    void emptyAndUnknownKeys()
    {
        QFETCH(int, option);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QString, title);
        const int box = std::array{1, 9, 6, 7, 8, 2}[size_t(option)];
        w->Optuser[size_t(option)]->setChecked(true);
        signIn(box, key);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(Msg::history().last().title, title);
        QCOMPARE(Msg::history().last().icon, Msg::Critical);
        QVERIFY(w->Txt[0]->text().isEmpty());
    }

    void refusalsLeaveTheCounter_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("barred") << "零租" << 3 << "停租" << "" << true;
        QTest::newRow("suspended") << "零租" << 1 << "停租" << "" << true;
        QTest::newRow("points without a row") << "點數" << 1 << "普通" << "" << true;
        QTest::newRow("monthly without a row stays") << "包月" << 1 << "普通" << "" << false;
        QTest::newRow("monthly used up") << "包月" << 1 << "普通"
                                         << "INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES ('V1', 0, '2026-12-31')" << true;
        QTest::newRow("limited plan expired")
            << "零租" << 1 << "普通"
            << "INSERT INTO 會員入方案 (卡號, 模式, 期限) VALUES ('V1', 0, '2026-03-11')" << true;
    }
    void refusalsLeaveTheCounter()
    {
        QFETCH(QString, kind);
        QFETCH(int, right);
        QFETCH(QString, state);
        QFETCH(QString, setup);
        QFETCH(bool, cancelled);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 租權, 租況, 保密) VALUES ('V1', ?, ?, ?, 0)"),
             {kind, right, state});
        if (!setup.isEmpty())
            exec(setup);
        signIn(1, QStringLiteral("V1"));
        QCOMPARE(Msg::history().size(), 1);
        // Refused members are still logged as served today.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄 WHERE 卡號 = 'V1'")), 1);
        if (cancelled) {
            QCOMPARE(w->State.ScanMode, 0);
            QCOMPARE(w->Session.State.Modes.RentKind, 0);
            QVERIFY(w->Txt[1]->text().isEmpty());
            QVERIFY(!w->Timer2->isActive());
        } else {
            QCOMPARE(w->State.ScanMode, 1);
            QCOMPARE(w->Txt[1]->text(), QStringLiteral("V1"));
            QVERIFY(w->Timer1->isActive());
            QCOMPARE(w->Txt[24]->text(), QStringLiteral("0"));
        }
    }

    void pointsUsedUpHandsTheStoredCardToThePurchase()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 保密) VALUES ('P 1', '點數', 0)"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 免本, 免類) VALUES ('P 1', 0, 2, '漫畫')"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        signIn(1, QStringLiteral("P 1"));
        QCOMPARE(w->pointsPurchaseHandover().card.value_or(QString()), QStringLiteral("P 1"));
        QCOMPARE(w->pointsPurchaseHandover().opener, 3);
        QCOMPARE(w->State.UseFreeBks, QStringLiteral("Y"));
        QCOMPARE(w->State.FreeBksLeft, 2);
        QCOMPARE(Msg::history().first().text, QStringLiteral("提示:\r\n免費優惠書類:漫畫 尚有:2本,是否本次使用?"));
        QCOMPARE(w->Txt[19]->text(), QStringLiteral("0"));
        QVERIFY(w->Txt[30]->isVisibleTo(w));
        QCOMPARE(w->Label1[27]->text(), QStringLiteral("扣點："));
        // The rest of the sign-in ran behind the purchase window.
        QCOMPARE(w->State.ScanMode, 1);
        QCOMPARE(w->Txt[24]->text(), QStringLiteral("0"));
    }

    // The counter acts for the member the sign-in read: key boxes edited by
    // hand afterwards change neither the card, the class, the reservation list
    // the toolbar shows nor the scan's card check.
    void boxesEditedAfterTheSignInAreNotRead()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('V 7', '王明', '零租', 0)"));
        signIn(1, QStringLiteral("V 7"));
        QCOMPARE(w->State.ScanMode, 1);
        w->Txt[1]->clear();
        w->Txt[0]->setText(QStringLiteral("點數"));
        QCOMPARE(w->signedInCard(), QStringLiteral("V 7"));
        QCOMPARE(w->memberClassText(), QStringLiteral("零租"));
        // With the card box empty the toolbar would list the shop's bookings.
        w->CnewBut_Click(3);
        QCOMPARE(w->RecallGridKind, 1);
        // A card of 21 typed over the signed-in one does not refuse the scan.
        w->Txt[1]->setText(QString(21, QLatin1Char('1')));
        Msg::history().clear();
        CounterDesk::scan(w, QStringLiteral("B1"));
        QVERIFY(!lastMessage().startsWith(QStringLiteral("會員卡號：")));
        QCOMPARE(w->Session.Member.card, QStringLiteral("V 7"));
    }

    // 租書記錄 from the toolbar opens on the member signed in at the counter
    // (it opened on the list of every member); with nobody signed in, on the list.
    void rentalRecordsOpenOnTheSignedInMember()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('V1', '王明', '零租', 0), "
                            "('V2', '林美', '零租', 0)"));
        w->CnewBut_Click(5);
        auto *records = WindowRegistry::find<Frm_user_bkdir>(QStringLiteral("Frm_user_bkdir"));
        QVERIFY(records);
        QVERIFY(records->TxtValue->text().isEmpty());
        WindowRegistry::unload(QStringLiteral("Frm_user_bkdir"));
        signIn(1, QStringLiteral("V2"));
        w->CnewBut_Click(5);
        records = WindowRegistry::find<Frm_user_bkdir>(QStringLiteral("Frm_user_bkdir"));
        QVERIFY(records);
        QCOMPARE(records->TxtValue->text(), QStringLiteral("V2"));
        QCOMPARE(records->Cmba->currentText(), QStringLiteral("卡號"));
        bool shown = false;
        for (const QLineEdit *box : records->Txt)
            shown = shown || (box && box->text() == QStringLiteral("林美"));
        QVERIFY2(shown, "the signed-in member is not shown");
        WindowRegistry::unload(QStringLiteral("Frm_user_bkdir"));
    }

    void reservationPageLooksUpFirst()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('V1', '王明', '零租', 0)"));
        w->BKTab->setCurrentIndex(1);
        QCOMPARE(w->State.BookingLookup, -1);
        signIn(1, QStringLiteral("V9"));
        QCOMPARE(messages(), (QStringList{QStringLiteral("〔客戶資料〕查無　卡號：V9"),
                                          QStringLiteral("〔客戶資料〕查無　卡號：V9\r\n請輸入正確的會員資料!!")}));
        Msg::history().clear();
        signIn(1, QStringLiteral("V1"));
        QVERIFY(messages().isEmpty());
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("王明"));
        // On the reservation page the key boxes stay open.
        QVERIFY(!w->Txt[2]->isReadOnly());
    }

    // The reservation page's look-up with the member table unreadable (a
    // failure of the server, as a cut or a stopped server gives): one
    // message, the failure's own with the critical icon, never "not on
    // file"; the key stays open, and Enter again once the server reads finds
    // the member. With the screen's own connection closed and the station
    // link started the page's look-up and sign-in run on the link: nothing
    // is said.
    void reservationPageTellsAFailedReadApart_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("the member table unreadable") << true;
        QTest::newRow("only the link's connection") << false;
    }
    void reservationPageTellsAFailedReadApart()
    {
        QFETCH(bool, unreadable);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('V1', '王明', '零租', 0)"));
        w->BKTab->setCurrentIndex(1);
        QCOMPARE(w->State.BookingLookup, -1);
        StationLink::start(shopDb().config());
        Msg::history().clear();
        const DbConfig config = shopDb().config();
        if (unreadable) {
            exec(QStringLiteral("ALTER TABLE 客戶資料 RENAME TO 客戶資料舊"));
            signIn(1, QStringLiteral("V1"));
            QCOMPARE(Msg::history().size(), 1);
            const Msg::Shown told = Msg::history().first();
            QCOMPARE(told.icon, Msg::Critical);
            QVERIFY2(!told.text.contains(QStringLiteral("查無")), qPrintable(told.text));
            QCOMPARE(w->Txt[1]->text(), QStringLiteral("V1"));
            QVERIFY(!w->Txt[1]->isReadOnly());
            QVERIFY(w->signedInCard().isEmpty());
            QVERIFY(w->Txt[2]->text().isEmpty());
            exec(QStringLiteral("ALTER TABLE 客戶資料舊 RENAME TO 客戶資料"));
            Msg::history().clear();
            w->Txt_KeyDown(1, 13, 0);
        } else {
            shopDb().close();
            signIn(1, QStringLiteral("V1"));
        }
        const QStringList said = messages();
        if (!unreadable) {
            QString error;
            QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        }
        StationLink::stop();
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("王明"));
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
    }

    // The last-returns note opened by a sign-in with 租書,顯近30次還書 ticked
    // reads on the station link's worker: with the screen's own connection
    // closed it shows the last return day's books, its totals and the return
    // days, a day picked in its list shows that day's books, and nothing is said.
    void lastReturnsNoteRunsNoStatementOnTheScreensThread()
    {
        CounterDesk::zeroRentMember();
        const QString line = QStringLiteral(
            "INSERT INTO 外租內閱 (卡號, 國際書碼, 書名, 租況, 日期, 限還日期, 還書日期, 租金, 扣金, 數量) "
            "VALUES ('V1', ?, ?, '已還', ?, ?, ?, ?, ?, 1)");
        exec(line, {QStringLiteral("B1"), QStringLiteral("書一"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-04"),
                    QStringLiteral("2026-03-05"), Money::whole(10).toColumn(), Money::whole(0).toColumn()});
        exec(line, {QStringLiteral("B2"), QStringLiteral("書二"), QStringLiteral("2026-03-06"), QStringLiteral("2026-03-09"),
                    QStringLiteral("2026-03-11"), Money::whole(15).toColumn(), Money::whole(5).toColumn()});
        exec(line, {QStringLiteral("B3"), QStringLiteral("書三"), QStringLiteral("2026-03-07"), QStringLiteral("2026-03-10"),
                    QStringLiteral("2026-03-11"), Money::whole(20).toColumn(), Money::whole(0).toColumn()});
        w->Chklasthmbk->setChecked(true);
        StationLink::start(shopDb().config());
        Msg::history().clear();
        const DbConfig config = shopDb().config();
        shopDb().close();
        signIn(1, QStringLiteral("V1"));
        auto *note = WindowRegistry::find<Frm_user_tellbk>(QStringLiteral("Frm_user_tellbk"));
        QVERIFY(note);
        QVERIFY(note->isVisible());
        const int lastDayRows = note->HFGrid->Rows();
        const QString lastDayBooks = note->Labme[0]->text(), lastDayRent = note->Labme[1]->text();
        const QString fees = note->Labme[2]->text();
        QTRY_COMPARE(note->List1->count(), 2);
        const QString newest = note->List1->item(0)->text();
        note->List1->setCurrentRow(1);
        note->List1_Click();
        const int firstDayRows = note->HFGrid->Rows();
        const QString firstDayBooks = note->Labme[0]->text();
        const QStringList said = messages();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_tellbk"));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        QCOMPARE(lastDayRows, 3);
        QCOMPARE(lastDayBooks, QStringLiteral("書數計：2 本"));
        QCOMPARE(lastDayRent, QStringLiteral("租金計：35 元"));
        QCOMPARE(fees, QStringLiteral("扣金計：5 元"));
        QCOMPARE(newest, QStringLiteral("2026-03-11 扣:5"));
        QCOMPARE(firstDayRows, 2);
        QCOMPARE(firstDayBooks, QStringLiteral("書數計：1 本"));
    }

    void passCodeComesBeforeTheMember()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 密碼) VALUES ('V1', '王明', '零租', 1, ?)"),
             {MemberRecords::hashSecret(QStringLiteral("2468"))});
        signIn(1, QStringLiteral("V1"));
        auto *pw = WindowRegistry::find<Frm_user_pw>(QStringLiteral("Frm_user_pw"));
        QVERIFY(pw && pw->isVisible());
        QVERIFY(!w->isEnabled());
        QVERIFY(w->Txt[2]->text().isEmpty());
        pw->Txt0->setText(QStringLiteral("1111"));
        pw->CMDBut_Click(1);
        QCOMPARE(messages(), QStringList{QStringLiteral("密碼輸入錯誤!!")});
        QVERIFY(w->Txt[2]->text().isEmpty());
        pw->Txt0->setText(QStringLiteral("2468"));
        pw->CMDBut_Click(1);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_pw")));
        QVERIFY(w->isEnabled());
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("王明"));
        QVERIFY(w->Txt[4]->text() != QStringLiteral("2468"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("Y"));
        QCOMPARE(w->State.ScanMode, 1);
    }

    void passCodeCancelledClearsTheCounter()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 密碼) VALUES ('V1', '王明', '零租', 1, ?)"),
             {MemberRecords::hashSecret(QStringLiteral("2468"))});
        signIn(1, QStringLiteral("V1"));
        auto *pw = WindowRegistry::find<Frm_user_pw>(QStringLiteral("Frm_user_pw"));
        QVERIFY(pw);
        pw->CMDBut_Click(0);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_pw")));
        QVERIFY(w->isEnabled());
        QCOMPARE(w->State.ScanMode, 0);
        QVERIFY(w->Txt[2]->text().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄")), 0);
    }

    // F9 after a sign-in: the deposit box holds "0" and is selected whole, so
    // a typed deposit replaces it instead of following it ("1000" for "100").
    void depositTypedAfterF9ReplacesTheZero()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('V1', '王明', '零租', 0)"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        signIn(1, QStringLiteral("V1"));
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("0"));
        w->focusDepositBox();
        QTRY_VERIFY(w->Txt[28]->hasFocus());
        QCoreApplication::processEvents();
        QTest::keyClicks(w->Txt[28], QStringLiteral("100"));
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("100"));
        QCOMPARE(w->choices().depositTyped, QStringLiteral("100"));
    }

    // The same with the keys already queued when F9 moves the focus (a fast
    // typist after a slow sign-in, a keyboard wedge): they reach the box
    // before any timer runs, and still replace the "0".
    void depositTypedAheadOfF9ReplacesTheZero()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('V1', '王明', '零租', 0)"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        signIn(1, QStringLiteral("V1"));
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("0"));
        w->focusDepositBox();
        QVERIFY(w->Txt[28]->hasFocus());
        for (const QChar c : QStringLiteral("100")) {
            const int key = Qt::Key_0 + c.digitValue();
            QCoreApplication::postEvent(w->Txt[28], new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
            QCoreApplication::postEvent(w->Txt[28], new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
        }
        QCoreApplication::sendPostedEvents(w->Txt[28]);
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("100"));
        QCoreApplication::processEvents();
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("100"));
        QCOMPARE(w->choices().depositTyped, QStringLiteral("100"));
    }

    // F10 after a sign-in by phone takes a card: the card kind is ticked and
    // its box open, so the card typed is the one looked up.
    void f10AfterAPhoneSignInTakesACard()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 類別, 保密) VALUES "
                            "('V1', '王明', '0221234', '零租', 0), ('V8', '林美', '0339999', '零租', 0)"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->Optuser[3]->setChecked(true);
        signIn(7, QStringLiteral("0221234"));
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        w->focusCardBox();
        QTRY_VERIFY(w->Txt[1]->hasFocus());
        QTest::keyClicks(w->Txt[1], QStringLiteral("V8"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V8"));
        QTest::keyClick(w->Txt[1], Qt::Key_Return);
        QVERIFY2(!messages().contains(QStringLiteral("卡號是空白,請重新輸入.")), qPrintable(messages().join(QLatin1Char('|'))));
        QCOMPARE(w->signedInCard(), QStringLiteral("V8"));
        QCOMPARE(w->Session.Member.name, QStringLiteral("林美"));
    }

    // The member is read once into the session: class, stored card, balances
    // and a points member's rates; the cancel forgets all of it.
    void theSessionHoldsTheMemberUntilTheCancel()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 租欠金額) VALUES ('P 1', '點點', '點數', 0, 2000)"));  // 租欠金額 20.00
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 新金, 次金, 舊金, 折數) VALUES ('P 1', 10000, 5, 4, 3, '90')"));
        signIn(1, QStringLiteral("P 1"));
        const CounterMember &m = w->Session.Member;
        QCOMPARE(int(m.cls), int(MemberClass::Points));
        QCOMPARE(m.card, QStringLiteral("P 1"));
        QCOMPARE(m.points, Money::whole(100));
        QCOMPARE(m.debt, Money::whole(20));
        QCOMPARE(m.ratePct, QStringLiteral("90"));
        QCOMPARE(m.vip.NewRate, 5);
        QCOMPARE(m.vip.OldRate, 3);
        w->CMDBut_Click(CounterModes::Cancel);
        QVERIFY(!w->Session.Member.signedIn());
        QCOMPARE(w->Session.Member.vip.NewRate, 0);
        QCOMPARE(w->Session.Member.card, QString());
    }

    // The member signed in stands in the station's row of 櫃台登入 (the
    // member file's delete reads it at every station) until the cancel. A
    // counter that opens has nobody signed in: a row an earlier counter of
    // the station left (killed with a member) goes, another station's stays.
    void theSignedInRowLastsAsLongAsTheMember()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('P 1', '點點', '零租', 0)"));
        const QString signedInHere = QStringLiteral("SELECT 卡號 FROM 櫃台登入") + StationSuffix();
        const QString other = StationSuffix().isEmpty() ? QStringLiteral("櫃台登入A") : QStringLiteral("櫃台登入");
        signIn(1, QStringLiteral("P 1"));
        QCOMPARE(value(signedInHere).toString(), QStringLiteral("P 1"));
        w->CMDBut_Click(CounterModes::Cancel);
        QCOMPARE(value(signedInHere).toString(), QString());

        signIn(1, QStringLiteral("P 1"));
        exec(QStringLiteral("INSERT INTO %1 (卡號, 日期) VALUES ('V 9', '2026-03-12 09:00:00')").arg(other));
        // The counter goes without a word (as a killed one would), and opens again.
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        QCOMPARE(value(signedInHere).toString(), QStringLiteral("P 1"));
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入") + StationSuffix()), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + other), 1);
    }

    // The panel shows the signed-in member's own figures: a zero-rent member
    // signed in after a points member shows no points, no books left and no
    // term of the one before.
    void thePanelShowsOnlyTheMembersOwnFigures()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES ('P 1', '點點', '點數', 0), ('Z 1', '零零', '零租', 0)"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('P 1', 98500)"));
        signIn(1, QStringLiteral("P 1"));
        QCOMPARE(w->Txt[19]->text(), QStringLiteral("985"));
        QVERIFY(w->Txt[30]->isVisibleTo(w));
        w->Txt[20]->setText(QStringLiteral("7"));  // as a monthly member before would have left it
        w->Txt[21]->setText(QStringLiteral("2026/04/01"));
        Msg::history().clear();
        signIn(1, QStringLiteral("Z 1"));
        QCOMPARE(w->Session.Member.card, QStringLiteral("Z 1"));
        QCOMPARE(w->Txt[19]->text(), QString());
        QCOMPARE(w->Txt[20]->text(), QString());
        QCOMPARE(w->Txt[21]->text(), QString());
        QVERIFY(!w->Txt[30]->isVisibleTo(w));
    }

    void severalMatchesGoToTheChooser()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 類別, 保密) VALUES "
                            "('V1', '王明', '0221234', '零租', 0), ('V2', '林美', '0331234', '零租', 0)"));
        w->Optuser[3]->setChecked(true);
        signIn(7, QStringLiteral("1234"));
        auto *chooser = WindowRegistry::find<Frm_user_rkey>(QStringLiteral("Frm_user_rkey"));
        QVERIFY(chooser && chooser->isVisible());
        QVERIFY(!w->isEnabled());
        // The chooser was given the key kind and the key as typed.
        QCOMPARE(chooser->Txt[0]->text(), QStringLiteral("電話"));
        QCOMPARE(chooser->Txt[1]->text(), QStringLiteral("1234"));
        QCOMPARE(chooser->LView->topLevelItemCount(), 2);
        QTreeWidgetItem *second = chooser->LView->topLevelItem(0)->text(3) == QStringLiteral("V2")
                                      ? chooser->LView->topLevelItem(0)
                                      : chooser->LView->topLevelItem(1);
        chooser->LView->setCurrentItem(second);
        chooser->CaBut_Click(1);
        QTRY_COMPARE(w->signedInCard(), QStringLiteral("V2"));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_rkey")));
        QVERIFY(w->isEnabled());
        QCOMPARE(w->State.DupPending, 0);
        QVERIFY(w->Optuser[0]->isChecked());
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("林美"));
    }

    void otherKeysKeepTheMembersState()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 保密) VALUES ('V1', '零租', 0)"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 日期, 限還日期, 數量) VALUES ('V1', '已租', '2026-03-12', '2026-03-19', 1)"));
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名) SELECT 編號, 'S1', '王一' FROM 客戶資料"));
        signIn(1, QStringLiteral("V1"));
        QCOMPARE(w->State.BksOut, 1);
        w->TxtvipB[1]->setText(QStringLiteral("S1"));
        w->State.DepositToCash = -1;
        w->Txt[12]->setFocus();
        QTest::keyClicks(w->Txt[12], QStringLiteral("abc"));
        QTest::keyClick(w->Txt[12], Qt::Key_Return);
        QTest::keyClicks(w->Txt[28], QStringLiteral("5"));
        QTest::keyClick(w->Txt[28], Qt::Key_Return);
        QCOMPARE(w->State.BksOut, 1);
        QCOMPARE(w->State.DepositToCash, -1);
        QCOMPARE(w->TxtvipB[1]->text(), QStringLiteral("S1"));
        QVERIFY(w->CsecvipBut->isEnabled());
    }

    void typingIntoAnIdleCounterStartsARental()
    {
        QCOMPARE(w->Session.State.Modes.RentKind, 0);
        w->Txt[1]->setFocus();
        QTest::keyClick(w->Txt[1], Qt::Key_V);
        QCOMPARE(w->Session.State.Modes.RentKind, 1);
        QCOMPARE(w->Txt[1]->text().toUpper(), QStringLiteral("V"));
    }

    // Every read and write of a scan into the cart goes through the station
    // link's worker: with the screen's own connection gone two books are
    // scanned in, the grid, the totals and the set panel show them, and
    // nothing is said.
    void rentalScansRunNoStatementOnTheScreensThread()
    {
        const QString a = QStringLiteral("9789860000011"), b = QStringLiteral("9789860000028");
        CounterDesk::zeroRentMember();
        CounterDesk::shelfBook(a);
        CounterDesk::shelfBook(b);
        // The scans read and post on the station link's worker, as in the program.
        StationLink::start(shopDb().config());
        signIn(1, QStringLiteral("V1"));
        QCOMPARE(w->State.ScanMode, 1);
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        w->ChkDispInBK->setChecked(true);
        Msg::history().clear();
        const DbConfig config = shopDb().config();
        shopDb().close();
        CounterDesk::scan(w, a);
        CounterDesk::scan(w, b);
        const QStringList said = messages();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        StationLink::stop();
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        QCOMPARE(CounterDesk::cartCodes(), (QStringList{a, b}));
        QCOMPARE(w->HFGrid->Rows(), 3);
        QCOMPARE(w->HFGrid->TextMatrix(1, 1), b);
        QCOMPARE(w->HFGrid->TextMatrix(2, 1), a);
        QCOMPARE(w->Txt[22]->text(), QStringLiteral("2"));
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("20"));
        QCOMPARE(w->LabCoB->text(), QStringLiteral("0"));
        QVERIFY(w->GroupFrame1->isVisible());
        QCOMPARE(w->List4->count(), 1);
        QVERIFY(w->List4->item(0)->text().contains(b));
        QCOMPARE(w->gfFTxt[1]->text(), QStringLiteral("0"));
        QVERIFY(w->TxtBar->text().isEmpty());
    }

    // The sign-in reads through the station link's worker too, from the
    // first key typed into an idle counter's key box (the cart emptied for
    // the rental it starts) to the panel, the open lines, the pre-order
    // deposits, the reservations and the recommendations; a book scanned
    // after it goes into the cart. The walk-in reader likewise. The screen's
    // own connection is closed before the first key: nothing may be said.
    void signInRunsNoStatementOnTheScreensThread_data()
    {
        QTest::addColumn<bool>("walkIn");
        QTest::newRow("by card") << false;
        QTest::newRow("walk-in reader") << true;
    }
    void signInRunsNoStatementOnTheScreensThread()
    {
        QFETCH(bool, walkIn);
        const QString a = QStringLiteral("9789860000011");
        CounterDesk::zeroRentMember();
        CounterDesk::shelfBook(a);
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況, 日期, 限還日期, 數量) "
                            "VALUES ('V1', '9789860000099', '已租', '2026-03-12', '2026-03-19', 1)"));
        // A line left in the station's cart by the last customer.
        exec(QStringLiteral("INSERT INTO ") + CounterCart::table()
             + QStringLiteral(" (卡號, 國際書碼) VALUES ('V9', '9789860000042')"));
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                            "VALUES ('內閱', '全部', 0, 0, 0, 0, 1000, 1000, 1000, 1000)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('內閱', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        // The walk-in's question whether its books go back at the confirm.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->Chkpush->setChecked(true);
        StationLink::start(shopDb().config());
        Msg::history().clear();
        const DbConfig config = shopDb().config();
        shopDb().close();
        if (walkIn) {
            w->CMDBut_Click(CounterModes::ReadIn);
        } else {
            w->Txt[1]->setFocus();
            QTest::keyClicks(w->Txt[1], QStringLiteral("V1"));
            QTest::keyClick(w->Txt[1], Qt::Key_Return);
        }
        CounterDesk::scan(w, a);
        QStringList said = messages();
        said.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("{內閱}確定租書後")); });
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        StationLink::stop();
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        // The last customer's line is gone, the book scanned in.
        QCOMPARE(CounterDesk::cartCodes(), QStringList{a});
        QCOMPARE(w->State.ScanMode, 1);
        if (walkIn) {
            QCOMPARE(w->Txt[0]->text(), QStringLiteral("內閱"));
            return;
        }
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("王明"));
        QCOMPARE(w->State.BksOut, 1);
        QCOMPARE(w->Txt[24]->text(), QStringLiteral("1"));
        QCOMPARE(w->Txt[35]->text(), QStringLiteral("0"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 1), a);
        QVERIFY(w->TxtBar->text().isEmpty());
    }

    void walkInReaderSignsNobodyIn()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 保密) VALUES ('V1', '零租', 0)"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CMDBut_Click(1);
        Msg::history().clear();
        signIn(1, QStringLiteral("V1"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("內閱"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄")), 0);
    }

    void remarksUnmaskWithTheStaffPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clear");
        QTest::newRow("the staff password") << "s3cret" << true;
        QTest::newRow("another text") << "S3CRET" << false;
    }
    void remarksUnmaskWithTheStaffPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, clear);
        StaffSession.pW = StaffPassword::hash(QStringLiteral("s3cret"));
        ShopSettings.vipmask = 1;
        w->Txt[12]->setEchoMode(QLineEdit::Password);
        InputBox::setScript([&](const InputBox::Asked &) { return std::optional<QString>(typed); });
        w->Txt_GotFocus(12);
        QCOMPARE(w->Txt[12]->echoMode() == QLineEdit::Normal, clear);
        // The stored hash is what is compared, never the typed text against itself.
        QVERIFY(StaffSession.pW != typed);
    }
};

QTEST_MAIN(TestFrmUserBkSignIn)
#include "tstdb_frm_user_bk_signin.moc"
