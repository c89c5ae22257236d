// The counter's keys as X delivers them: the real counter window on Xvfb with
// openbox, keys from XTest at a scanner's, a person's and a fast typist's
// speed, each case also with two busy loops on the test's processors. No key
// is lost while the screen's thread posts or a box opens, a scan is never a
// box's answer nor money, and what a person types lands where it was typed.
#include "XScreen.h"

#include "BoxWatch.h"
#include "TestShop.h"
#include "CounterDesk.h"
#include "OtherStation.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "controls/GlossButton.h"
#include "counter/CounterModes.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_viptellme.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/StationLink.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kBook1 = QStringLiteral("9789861234567");
const QString kBook2 = QStringLiteral("9789867654321");
const QString kUnknown = QStringLiteral("9789860000028");

qint64 rentals() { return count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'V1'")); }

// The book rented to V1 yesterday, due in two days.
void rentedToV1(const QString &code)
{
    exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, 逾期金, 動作) "
                        "VALUES (?, '已租', 'V1', '零租', ?, ?, 1, ?, ?, 0, '外租')"),
         {Clock::dateText(kNow.date().addDays(-1)), code, code, Clock::dateText(kNow.date().addDays(2)),
          Clock::dateText(kNow.date().addDays(2))});
}
qint64 stillRented(const QString &code)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租' AND 國際書碼 = ?"), {code});
}

}  // namespace

class TestCounterXKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;
    std::unique_ptr<BoxWatch> boxes;

    void signIn()
    {
        w->Txt[1]->setText(QStringLiteral("V1"));
        w->Txt_KeyDown(1, 13, 0);
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
    }
    void atTheScanBox()
    {
        QVERIFY(XScreen::activate(w));
        w->TxtBar->setFocus();
        QTRY_VERIFY(w->TxtBar->hasFocus());
    }
    // The cases' columns: the cores busy or not.
    static void busyOrNot()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet") << false;
        QTest::newRow("busy cores") << true;
    }
    static std::unique_ptr<XScreen::BusyCores> cores(bool busy)
    {
        return busy ? std::make_unique<XScreen::BusyCores>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QTRY_VERIFY(TypeAhead::catchingWindowSystemKeys());
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        CounterDesk::demoCounterStaff();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::clearScript();
        InputBox::clearScript();
        Msg::history().clear();
        CounterDesk::zeroRentMember();
        CounterDesk::shelfBook(kBook1);
        CounterDesk::shelfBook(kBook2);
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        boxes = std::make_unique<BoxWatch>();
    }
    void cleanup()
    {
        QVERIFY2(!boxes || boxes->left.isEmpty(), qPrintable(boxes->left.join(QLatin1Char('|'))));
        boxes.reset();
        StationLink::stop();
        setStatementObserver({});
        WindowRegistry::unload(QStringLiteral("Frm_user_viptellme"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    // An unknown code and, at once, the next book: one refusal, naming the
    // code scanned; the book, whole, in the cart once a person's Enter closed
    // the refusal; the cursor back in the scan box.
    void scanRightBehindARefusal_data() { busyOrNot(); }
    void scanRightBehindARefusal()
    {
        QFETCH(bool, busy);
        signIn();
        atTheScanBox();
        const auto load = cores(busy);
        XScreen::Typist typing;
        typing.play(XScreen::Keys().scan(kUnknown).pause(30).scan(kBook1).pause(1500).person(QStringLiteral("\r")));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        QTRY_VERIFY(w->TxtBar->hasFocus());
        const QStringList shown = boxes->shown;
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(kUnknown), qPrintable(shown.first()));
        QCOMPARE(w->TxtBar->text(), QString());
    }

    // A zero-rent member's confirm waits on another station's write (on
    // PostgreSQL a lock on the member's row), held 0.4 s or 3 s; two scans
    // follow it (50 ms to 1.5 s after Shift+Enter). The 提示 box comes up
    // after the posting; a person's Enter closes it. Both codes wait for the
    // next customer, whole, and only the confirmed book is rented.
    void scansWhileThePostingWaits_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("afterMs");
        for (const bool busy : {false, true})
            for (const auto &[hold, after] : {std::pair{400, 50}, {400, 300}, {3000, 50}, {3000, 1500}}) {
                QTest::addRow("held %d ms, scans %d ms after%s", hold, after, busy ? " busy cores" : "")
                    << busy << hold << after;
            }
    }
    void scansWhileThePostingWaits()
    {
        QFETCH(bool, busy);
        QFETCH(int, holdMs);
        QFETCH(int, afterMs);
        signIn();
        CounterDesk::scan(w, kBook1);
        QCOMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        atTheScanBox();
        const auto load = cores(busy);
        XScreen::Typist typing;
        OtherStation other;
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        other.run(QStringLiteral("UPDATE 客戶資料 SET 備註 = 備註 WHERE 卡號 = 'V1'"), {}, [&] {
            typing.play(XScreen::Keys()
                            .key(Qt::Key_Return, 0, Qt::ShiftModifier)
                            .pause(afterMs)
                            .scan(kBook2)
                            .pause(200)
                            .scan(kUnknown)
                            .pause(holdMs + 2100)
                            .person(QStringLiteral("\r")));
            QVERIFY(typing.waitDone());
        }, holdMs);
        QCOMPARE(other.error, QString());
        QTRY_COMPARE(w->nextCustomerCodes(), (QStringList{kBook2, kUnknown}));
        QCOMPARE(rentals(), qint64(1));
        QCOMPARE(CounterDesk::cartCodes(), QStringList());
        QVERIFY(!QApplication::activeModalWidget());
        const QStringList shown = boxes->shown;
        QVERIFY2(shown.size() == 1 && !shown.first().contains(kUnknown), qPrintable(shown.join(QLatin1Char('|'))));
        // The 提示 box came up only once the other station let go.
        QVERIFY2(boxes->shownAt.first() - start >= holdMs - 50,
                 qPrintable(QStringLiteral("the box came up after %1 ms").arg(boxes->shownAt.first() - start)));
    }

    // A return scan waits on another station's write (on PostgreSQL a lock
    // on the book's rental line) while it posts on the station link's worker,
    // as in the program, held 0.4 s or 3 s; the next book is scanned 50 ms to
    // 1.5 s after. That scan waits, whole, behind the first and returns its
    // book once the first is back; nothing is said and the scan box is empty.
    void scansWhileAReturnWaits_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("afterMs");
        for (const auto &[hold, after] : {std::pair{400, 50}, {3000, 300}, {3000, 1500}})
            QTest::addRow("held %d ms, scans %d ms after", hold, after) << hold << after;
    }
    void scansWhileAReturnWaits()
    {
        QFETCH(int, holdMs);
        QFETCH(int, afterMs);
        for (const QString &code : {kBook1, kBook2})
            exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, 逾期金, 動作) "
                                "VALUES (?, '已租', 'V1', '零租', ?, ?, 1, ?, ?, 0, '外租')"),
                 {Clock::dateText(kNow.date().addDays(-1)), code, code, Clock::dateText(kNow.date().addDays(2)),
                  Clock::dateText(kNow.date().addDays(2))});
        const auto open = [](const QString &code) {
            return count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租' AND 國際書碼 = '") + code
                         + QLatin1Char('\''));
        };
        StationLink::start(shopDb().config());
        w->CMDBut_Click(6);
        QCOMPARE(w->State.ScanMode, 2);
        atTheScanBox();
        XScreen::Typist typing;
        OtherStation other;
        const qint64 sentFrom = ScreenSends::count();
        other.run(QStringLiteral("UPDATE 外租內閱 SET 數量 = 數量 WHERE 國際書碼 = ?"), {kBook1}, [&] {
            typing.play(XScreen::Keys().scan(kBook1).pause(afterMs).scan(kBook2).pause(holdMs + 2100));
            QVERIFY(typing.waitDone());
        }, holdMs);
        QCOMPARE(other.error, QString());
        // The returns' reads and postings ran on the link's worker: nothing
        // went to the server from the screen's thread over the keys.
        QVERIFY2(ScreenSends::count() == sentFrom, qPrintable(ScreenSends::since(sentFrom).join(QStringLiteral(" | "))));
        QTRY_COMPARE(open(kBook2), qint64(0));
        QCOMPARE(open(kBook1), qint64(0));
        QCOMPARE(w->Txt[24]->text(), QStringLiteral("2"));
        QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.join(QLatin1Char('|'))));
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // F3 and a book scanned; its return waits 3 s on the station link's
    // worker (its first statement on the rentals slowed). In its first 0.3 s
    // the clerk clicks F1外租計本, or into the card box: nothing happens, the
    // keyboard stays in the scan box, and the next book scanned after the
    // return lands there and is returned too.
    void aClickWhileAReturnWaits_data()
    {
        QTest::addColumn<bool>("onButton");
        QTest::addColumn<bool>("busy");
        for (const bool busy : {false, true}) {
            QTest::addRow("F1外租計本%s", busy ? ", busy cores" : "") << true << busy;
            QTest::addRow("the card box%s", busy ? ", busy cores" : "") << false << busy;
        }
    }
    void aClickWhileAReturnWaits()
    {
        QFETCH(bool, onButton);
        QFETCH(bool, busy);
        rentedToV1(kBook1);
        rentedToV1(kBook2);
        const auto armed = std::make_shared<std::atomic<bool>>(false);
        const QThread *screen = QThread::currentThread();
        // Set before the link's threads run, taken away after they ended (cleanup).
        setStatementObserver([armed, screen](const QString &sql, const QVariantList &, qint64) {
            if (QThread::currentThread() != screen && sql.contains(QStringLiteral("外租內閱")) && armed->exchange(false))
                QThread::msleep(3000);
        });
        StationLink::start(shopDb().config());
        w->CMDBut_Click(CounterModes::DirectReturn);
        QCOMPARE(w->State.ScanMode, 2);
        atTheScanBox();
        QTest::qWait(300);
        armed->store(true);
        const auto load = cores(busy);
        QWidget *target = onButton ? static_cast<QWidget *>(w->CMDBut[CounterModes::RentOut]) : w->Txt[1];
        QVERIFY(target->isVisible());
        XScreen::Typist typing;
        typing.play(XScreen::Keys().scan(kBook1).click(target, 100).pause(4000).scan(kBook2).pause(1500));
        QVERIFY(typing.waitDone());
        QVERIFY(!armed->load());
        QTRY_COMPARE(stillRented(kBook2), qint64(0));
        QCOMPARE(stillRented(kBook1), qint64(0));
        QCOMPARE(w->State.ScanMode, 2);
        QTRY_COMPARE(QApplication::focusWidget(), w->TxtBar);
        QCOMPARE(w->TxtBar->text(), QString());
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V1"));  // the holder the returns show
        QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.join(QLatin1Char('|'))));
    }

    // The screen's thread stands 2.5 s (as at a cable pull right after a
    // login) while the clerk presses a mode key and types a card into the
    // card box: the key is not acted on once the screen moves again (the
    // status bar would say so), the card lands whole and in order.
    void aModeKeyPressedWhileTheScreenStood_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("keysMode");  // the scan mode the key would put the counter in (-1: none)
        QTest::addColumn<bool>("busy");
        for (const bool busy : {false, true}) {
            QTest::addRow("F3%s", busy ? ", busy cores" : "") << int(Qt::Key_F3) << 2 << busy;
            QTest::addRow("F5%s", busy ? ", busy cores" : "") << int(Qt::Key_F5) << 4 << busy;
        }
        QTest::addRow("Home") << int(Qt::Key_Home) << -1 << false;
    }
    void aModeKeyPressedWhileTheScreenStood()
    {
        QFETCH(int, key);
        QFETCH(int, keysMode);
        QFETCH(bool, busy);
        QVERIFY(XScreen::activate(w));
        const auto load = cores(busy);
        // Into the card box first, a key typed and taken back: the program
        // has met the window system's clock at an idle moment.
        XScreen::Typist click;
        click.play(XScreen::Keys().click(w->Txt[1], 0).person(QStringLiteral("x\b")));
        QVERIFY(click.waitDone());
        QTRY_COMPARE(QApplication::focusWidget(), w->Txt[1]);
        QTRY_COMPARE(w->Txt[1]->text(), QString());
        QTest::qWait(300);
        const int dropped = TypeAhead::stoodKeysDropped();
        XScreen::Typist typing;
        typing.play(XScreen::Keys().pause(300).key(Qt::Key(key), 0).pause(300).person(QStringLiteral("LM0014")));
        QThread::msleep(2500);  // the screen's thread stands
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(w->Txt[1]->text(), QStringLiteral("LM0014"));
        QTest::qWait(500);
        QVERIFY2(w->State.ScanMode != keysMode, qPrintable(QString::number(w->State.ScanMode)));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_viptemp")));  // Home's day member desk
        QCOMPARE(TypeAhead::stoodKeysDropped(), dropped + 1);
        QCOMPARE(QApplication::focusWidget(), w->Txt[1]);
        QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.join(QLatin1Char('|'))));
    }

    // A box that asks for a code over the counter, a member signed in: the
    // scan is its answer, and nothing reaches the cart behind.
    void aBoxAskingForACodeTakesTheScan_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("code");
        for (const bool busy : {false, true}) {
            const char *b = busy ? " busy cores" : "";
            QTest::addRow("the desk's book to swap%s", b) << busy << "請刷入要更換的國際書碼" << kBook2;
            QTest::addRow("today's rentals' card%s", b)
                << busy << "請輸入非卡號(不在會員名單內){幽靈卡號}租書記錄\n系統會過濾(內閱)(是會員)無法刪除!!"
                << "12345678";
        }
    }
    void aBoxAskingForACodeTakesTheScan()
    {
        QFETCH(bool, busy);
        QFETCH(QString, prompt);
        QFETCH(QString, code);
        signIn();
        atTheScanBox();
        const auto load = cores(busy);
        XScreen::Typist typing;
        std::optional<QString> answer;
        QTimer::singleShot(0, this, [&] {
            typing.play(XScreen::Keys().pause(100).scan(code));
            answer = InputBox::ask(prompt, QStringLiteral("刷入"), QString(), w);
        });
        QTRY_VERIFY(answer.has_value());
        QVERIFY(typing.waitDone());
        QCOMPARE(*answer, code);
        QTest::qWait(200);
        QCOMPARE(CounterDesk::cartCodes(), QStringList());
        QCOMPARE(w->TxtBar->text(), QString());
    }

    // A question over the counter, answered by a person's keys: a key in its
    // first half second answers nothing and goes nowhere; Tab then Space
    // press the second button; a scan behind it is never its answer and goes
    // whole to the scan box.
    void aQuestionIsAnsweredOnlyByAPerson_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("scanned");
        for (const bool busy : {false, true}) {
            const char *b = busy ? " busy cores" : "";
            QTest::addRow("n at 0.3 s, n at 1.8 s%s", b) << busy << "n300 n1500" << int(Msg::AnsNo) << QStringList();
            QTest::addRow("Tab then Space%s", b) << busy << "tab900 space30" << int(Msg::AnsNo) << QStringList();
            QTest::addRow("a scan, then Esc%s", b) << busy << "scan700 esc900" << int(Msg::AnsNo) << QStringList{kBook1};
            QTest::addRow("Enter at 1 s%s", b) << busy << "enter1000" << int(Msg::AnsYes) << QStringList();
            QTest::addRow("Enter at 0.2 s, n at 0.8 s%s", b) << busy << "enter200 n600" << int(Msg::AnsNo) << QStringList();
        }
    }
    void aQuestionIsAnsweredOnlyByAPerson()
    {
        QFETCH(bool, busy);
        QFETCH(QString, keys);
        QFETCH(int, answer);
        QFETCH(QStringList, scanned);
        signIn();
        atTheScanBox();
        XScreen::Keys k;
        for (const QString &step : keys.split(QLatin1Char(' '))) {
            const int at = QStringView(step).mid(step.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt();
            if (step.startsWith(QLatin1String("scan")))
                k.pause(at).scan(kBook1);
            else if (step.startsWith(QLatin1String("tab")))
                k.key(Qt::Key_Tab, at);
            else if (step.startsWith(QLatin1String("space")))
                k.key(Qt::Key_Space, at);
            else if (step.startsWith(QLatin1String("esc")))
                k.key(Qt::Key_Escape, at);
            else if (step.startsWith(QLatin1String("enter")))
                k.key(Qt::Key_Return, at);
            else
                k.key(Qt::Key_N, at);
        }
        const auto load = cores(busy);
        XScreen::Typist typing;
        int got = -1;
        QTimer::singleShot(0, this, [&] {
            typing.play(k);
            got = Msg::show(QStringLiteral("是否列印租書收據?"), Msg::Question, QStringLiteral("列印收據"), Msg::YesNo, w);
        });
        QTRY_VERIFY(got != -1);
        QCOMPARE(got, answer);
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(CounterDesk::cartCodes(), scanned);
        QTest::qWait(300);
        QCOMPARE(CounterDesk::cartCodes(), scanned);
        QCOMPARE(w->TxtBar->text(), QString());
        QTRY_VERIFY(w->TxtBar->hasFocus());
    }

    // The first-login boxes for a new password, one after the other, typed at
    // every typist's speed, the second straight behind the first's Enter:
    // each box gets exactly what was typed at it.
    void passwordBoxesGetEveryKey_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("typist");
        for (const bool busy : {false, true})
            for (const char *t : {"person", "fast", "rolling"})
                QTest::addRow("%s%s", t, busy ? " busy cores" : "") << busy << QString::fromLatin1(t);
    }
    void passwordBoxesGetEveryKey()
    {
        QFETCH(bool, busy);
        QFETCH(QString, typist);
        atTheScanBox();
        const QString password = QStringLiteral("shopkeep2027");
        XScreen::Keys k;
        k.pause(150);
        for (int round = 0; round < 2; ++round) {
            if (typist == QLatin1String("person"))
                k.person(password + QLatin1Char('\r'));
            else if (typist == QLatin1String("fast"))
                k.fast(password + QLatin1Char('\r'));
            else
                k.rolling(password + QLatin1Char('\r'));
        }
        const auto load = cores(busy);
        XScreen::Typist typing;
        std::optional<QString> first, second;
        bool done = false;
        QTimer::singleShot(0, this, [&] {
            typing.play(k);
            first = InputBox::askSecret(QStringLiteral("請輸入新密碼:"), QStringLiteral("變更密碼"), w);
            second = InputBox::askSecret(QStringLiteral("請再輸入一次新密碼:"), QStringLiteral("變更密碼"), w);
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
        QVERIFY(typing.waitDone());
        QCOMPARE(first, std::optional<QString>(password));
        QCOMPARE(second, std::optional<QString>(password));
        QTest::qWait(200);
        QCOMPARE(w->TxtBar->text(), QString());
    }

    // 實收金額 typed fast (1250 and Enter, 26 ms a key) is money in its box,
    // never a code waiting for the next customer.
    void receivedTypedFastIsMoney_data() { busyOrNot(); }
    void receivedTypedFastIsMoney()
    {
        QFETCH(bool, busy);
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '零租' WHERE 卡號 = 'V1'"));
        signIn();
        CounterDesk::scan(w, kBook1);
        Msg::setScript(nullptr);  // the 提示 box of a zero-rent member
        w->CMDBut_Click(3);
        Msg::clearScript();
        auto *status = WindowRegistry::find<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
        QVERIFY(status);
        QVERIFY(XScreen::activate(status));
        status->Tco[1]->setFocus();
        QTRY_VERIFY(status->Tco[1]->hasFocus());
        QTest::qWait(600);  // past the window's first half second
        const auto load = cores(busy);
        XScreen::Typist typing;
        boxes->shown.clear();
        typing.play(XScreen::Keys().exactly(QStringLiteral("1250\r"), {100, 26, 26, 26, 26}));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(status->Tco[1]->text(), QStringLiteral("1250"));
        QTest::qWait(300);
        QCOMPARE(status->Tco[1]->text(), QStringLiteral("1250"));
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QVERIFY2(!boxes->shown.join(QLatin1Char('|')).contains(QStringLiteral("1250")),
                 qPrintable(boxes->shown.join(QLatin1Char('|'))));
    }

    // F2 (in-shop reading for a walk-in reader) asks whether the books are
    // taken back at once; a scan right behind F2 waits out the question and
    // goes whole into the reader's cart once a person answered it, the
    // cursor back in the scan box.
    void aScanRightBehindF2sQuestion_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("returnNow");
        for (const bool busy : {false, true}) {
            const char *b = busy ? " busy cores" : "";
            QTest::addRow("Enter: return at once%s", b) << busy << "\r" << -1;
            QTest::addRow("n: keep reading%s", b) << busy << "n" << 0;
        }
    }
    void aScanRightBehindF2sQuestion()
    {
        QFETCH(bool, busy);
        QFETCH(QString, answer);
        QFETCH(int, returnNow);
        CounterDesk::walkInRules();
        atTheScanBox();
        const auto load = cores(busy);
        XScreen::Typist typing;
        typing.play(XScreen::Keys().key(Qt::Key_F2).pause(20).scan(kBook1).pause(1500).person(answer));
        QVERIFY(typing.waitDone());
        QTRY_VERIFY2(CounterDesk::cartCodes() == QStringList{kBook1}, qPrintable(boxes->shown.join(QLatin1Char('|'))));
        QTRY_VERIFY(w->TxtBar->hasFocus());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("NOVIPCARD"));
        QCOMPARE(w->State.ReadInReturnNow, returnNow);
        const QStringList shown = boxes->shown;
        QVERIFY2(shown.size() == 1 && shown.first().startsWith(QStringLiteral("{內閱}確定租書後,是否直接作{還書}動作?")),
                 qPrintable(shown.join(QLatin1Char('|'))));
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(w->nextCustomerCodes().isEmpty());
    }
};

XSCREEN_TEST_MAIN(TestCounterXKeys)
#include "tstdb_counter_xkeys.moc"
