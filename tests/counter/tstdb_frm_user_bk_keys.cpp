// Keys at the counter as a keyboard and a scanner deliver them: typed ahead
// while the counter is still handling an earlier Enter, each key reaching the
// box that has the focus when the event loop gets to it. Every scan and card
// lands in the order typed; the confirm key works again after a refusal.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"
#include "Typing.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_viptellme.h"
#include "ui/FlexGrid.h"
#include "OtherStation.h"
#include "RealBox.h"
#include "db/QueryFacade.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kBook1 = QStringLiteral("9789861234567");
const QString kBook2 = QStringLiteral("9789867654321");

// Keys queued now and handed, one by one as the event loop reaches them, to
// the widget that has the focus at that moment, as the window system does.
class TypedAhead : public QObject {
public:
    explicit TypedAhead(QWidget *window) : m_window(window) {}

    void type(const QString &text)
    {
        for (const QChar c : text)
            post(Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
    }
    void enter(Qt::KeyboardModifiers m = Qt::NoModifier) { post(Qt::Key_Return, m, QStringLiteral("\r")); }
    void press(Qt::Key key) { post(key, Qt::NoModifier, {}); }

    // Runs the event loop until every queued key was delivered.
    void deliver()
    {
        for (int round = 0; m_waiting > 0 && round < 1000; ++round)
            QCoreApplication::processEvents();
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != kType)
            return QObject::event(e);
        const auto *k = static_cast<const Key *>(e);
        --m_waiting;
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window->focusWidget();
        if (target) {
            QKeyEvent press(QEvent::KeyPress, k->key, k->modifiers, k->text);
            press.setTimestamp(k->stamp);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, k->key, k->modifiers, k->text);
            release.setTimestamp(k->stamp);
            QApplication::sendEvent(target, &release);
        }
        return true;
    }

private:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 91);
    struct Key : QEvent {
        Key(int k, Qt::KeyboardModifiers m, const QString &t, quint64 s)
            : QEvent(kType), key(k), modifiers(m), text(t), stamp(s)
        {
        }
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        quint64 stamp;
    };
    // Stamped as typed: the keys queued together are a run 5 ms a key.
    void post(int key, Qt::KeyboardModifiers m, const QString &text)
    {
        const quint64 stamp = Typing::nextStamp(5, m_posted == 0);
        ++m_posted;
        ++m_waiting;
        QCoreApplication::postEvent(this, new Key(key, m, text, stamp));
    }
    QWidget *m_window;
    int m_waiting = 0;
    int m_posted = 0;
};

QStringList cart() { return CounterDesk::cartCodes(); }

qint64 rentals()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'V1'"));
}
}  // namespace

class TestFrmUserBkKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void signIn()
    {
        w->Txt[1]->setText(QStringLiteral("V1"));
        w->Txt_KeyDown(1, 13, 0);
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        CounterDesk::demoCounterStaff();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        CounterDesk::zeroRentMember();
        CounterDesk::shelfBook(kBook1);
        CounterDesk::shelfBook(kBook2);
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_viptellme"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    // Two scanner bursts queued before the first Enter is handled.
    // Keys given back to a panel box that no longer has the focus (typed into
    // the card box while the screen stood, the scan box focused since) land in
    // the order typed; a value the counter writes into the box still shows
    // from its first character.
    void keysGivenBackToABoxWithoutTheFocus_data()
    {
        QTest::addColumn<int>("box");
        QTest::newRow("the card box") << 1;
        QTest::newRow("the name box") << 2;
    }
    void keysGivenBackToABoxWithoutTheFocus()
    {
        QFETCH(int, box);
        QLineEdit *typedInto = w->Txt[size_t(box)];
        QVERIFY(!typedInto->isReadOnly());
        w->TxtBar->setFocus();
        QTRY_VERIFY(w->TxtBar->hasFocus());
        for (const QChar c : QStringLiteral("LM0014")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key(c.unicode()), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier,
                            QString(c));
            QApplication::sendEvent(typedInto, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key(c.unicode()), press.modifiers(), QString(c));
            QApplication::sendEvent(typedInto, &release);
        }
        QCOMPARE(typedInto->text(), QStringLiteral("LM0014"));
        QVERIFY(w->TxtBar->hasFocus());
        typedInto->setText(QStringLiteral("V123456789"));
        QCOMPARE(typedInto->cursorPosition(), 0);
    }

    void twoScansTypedAheadBothReachTheCart()
    {
        signIn();
        w->TxtBar->setFocus();
        Msg::history().clear();
        TypedAhead keys(w);
        keys.type(kBook1);
        keys.enter();
        keys.type(kBook2);
        keys.enter();
        keys.deliver();
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(CounterDesk::cartCodes(), (QStringList{kBook1, kBook2}));
        QCOMPARE(w->TxtBar->text(), QString());
    }

    // A card, its Enter and a book burst typed into an idle counter: the card
    // box gets the card alone, the book the scan box.
    void cardThenScanLandInOrder()
    {
        w->Txt[1]->setFocus();
        TypedAhead keys(w);
        keys.type(QStringLiteral("V1"));
        keys.enter();
        keys.type(kBook1);
        keys.enter();
        keys.deliver();
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V1"));
        QCOMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
    }

    // The next customer's book scanned behind the confirm: while the cart is
    // posted (with a write that waits for another station's lock, or not),
    // and into the status window at its opening and later. Only the confirmed
    // book is rented and shown; the scanned one is no money and waits beside
    // the scan box, and joins the next sign-in's cart.
    void scanBehindTheConfirmWaitsForTheNextCustomer_data()
    {
        QTest::addColumn<bool>("slowWrite");
        QTest::addColumn<int>("afterMs");  // -1: typed while the confirm is posted
        QTest::newRow("during the posting") << false << -1;
        QTest::newRow("during a slow posting") << true << -1;
        QTest::newRow("status window 0.05 s") << false << 50;
        QTest::newRow("status window 0.5 s") << false << 500;
        QTest::newRow("status window 0.9 s") << false << 900;
        QTest::newRow("status window 3 s") << false << 3000;
    }
    void scanBehindTheConfirmWaitsForTheNextCustomer()
    {
        QFETCH(bool, slowWrite);
        QFETCH(int, afterMs);
        signIn();
        CounterDesk::scan(w, kBook1);
        QCOMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        w->TxtBar->setFocus();
        const auto confirmAndScan = [&] {
            TypedAhead keys(w);
            keys.enter(Qt::ShiftModifier);
            if (afterMs < 0) {
                keys.type(kBook2);
                keys.enter();
            }
            keys.deliver();
            if (afterMs >= 0) {
                QTest::qWait(afterMs);
                TypedAhead later(w);
                later.type(kBook2);
                later.enter();
                later.deliver();
            }
        };
        if (slowWrite) {
            OtherStation other;
            other.run(QStringLiteral("UPDATE 客戶資料 SET 備註 = 備註 WHERE 卡號 = 'V1'"), {}, confirmAndScan);
            QCOMPARE(other.error, QString());
        } else {
            confirmAndScan();
        }
        QTRY_COMPARE(w->nextCustomerCodes(), QStringList{kBook2});
        QCOMPARE(rentals(), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 國際書碼 = ?"), {kBook1}), qint64(1));
        QCOMPARE(CounterDesk::cartCodes(), QStringList());
        auto *status = WindowRegistry::find<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
        QVERIFY(status);
        QCOMPARE(status->Labbks[0]->text(), QStringLiteral("本次書數：1"));
        QCOMPARE(status->HFGrid->Rows(), 2);  // the heading and the one book posted
        QCOMPARE(status->Tco[1]->text(), QString());
        QVERIFY2(w->LabNext->text().contains(kBook2), qPrintable(w->LabNext->text()));
        // The next customer signs in: asked once, naming the book and her, the
        // waiting book joins that cart.
        QStringList asked;
        Msg::setScript([&](const Msg::Shown &m) {
            asked << m.text;
            return int(Msg::AnsYes);
        });
        signIn();
        QTRY_COMPARE(cart(), QStringList{kBook2});
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(kBook2) && asked.first().contains(QStringLiteral("王明")), qPrintable(asked.first()));
        QVERIFY(w->nextCustomerCodes().isEmpty());
    }

    // What the received box holds goes through the reader: a scanned code
    // typed there by hand is refused, and nothing is repaid.
    void receivedBeyondTheMoneyRangeIsRefused()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 3000 WHERE 卡號 = 'V1'"));
        signIn();
        CounterDesk::scan(w, kBook1);
        w->CMDBut_Click(3);
        auto *status = WindowRegistry::find<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
        QVERIFY(status);
        status->Tco[1]->setText(QStringLiteral("9789860000028"));
        QCOMPARE(status->Labbks[6]->text(), QStringLiteral("找零金額：0"));
        Msg::history().clear();
        status->Command1_Click();
        QVERIFY2(lastMessage().contains(QStringLiteral("實收金額")), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠還金")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'V1'")), qint64(3000));
    }

    // A book scanned while the focus is in F9押金 is a scan: the book goes into
    // the cart and the deposit box keeps what it held. An amount typed by a
    // person stays an amount.
    void scanIntoTheDepositBoxIsAScan()
    {
        signIn();
        w->Txt[28]->setFocus();
        w->Txt[28]->setText(QStringLiteral("5"));
        w->Txt[28]->setCursorPosition(1);
        TypedAhead keys(w);
        keys.type(kBook1);
        keys.enter();
        keys.deliver();
        QTRY_COMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("5"));
        w->Txt[28]->setFocus();
        Typing::person(w->Txt[28], Qt::Key_0, 80);
        QCOMPARE(w->Txt[28]->text(), QStringLiteral("50"));
    }

    // F5, then the member's card typed into the card box: the counter stays in
    // the temporary return, and her book rented today is taken back, never
    // put into a rental cart.
    void signInKeepsTheTemporaryReturn()
    {
        signIn();
        CounterDesk::scan(w, kBook1);
        w->CMDBut_Click(3);
        QCOMPARE(rentals(), qint64(1));
        WindowRegistry::unload(QStringLiteral("Frm_user_viptellme"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        HotKeyMod::Dispatch(6, w);  // F5
        QCOMPARE(w->State.ScanMode, 4);
        const QString caption = w->BKTab->tabText(0);
        w->Txt[1]->setFocus();
        TypedAhead keys(w);
        keys.type(QStringLiteral("V1"));
        keys.enter();
        keys.deliver();
        QCOMPARE(w->State.ScanMode, 4);
        QCOMPARE(w->BKTab->tabText(0), caption);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V1"));
        w->TxtBar->setFocus();
        CounterDesk::scan(w, kBook1);
        QCOMPARE(CounterDesk::cartCodes(), QStringList());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已退'")), qint64(1));
    }

    // An unknown code scanned and a known one behind it, at a scanner's speed
    // or once the refusal is up: the refusal stays until a person answers it,
    // and the known code then lands in the cart.
    void scanBehindARefusalLandsAfterIt_data()
    {
        QTest::addColumn<int>("behindMs");  // -1: 5 ms behind, typed before the box could be seen
        QTest::newRow("5 ms behind") << -1;
        QTest::newRow("0.8 s behind") << 800;
    }
    void scanBehindARefusalLandsAfterIt()
    {
        QFETCH(int, behindMs);
        signIn();
        w->TxtBar->setFocus();
        Msg::clearScript();
        bool upAfterScan = false;
        RealBox meet([&](QMessageBox *box) {
            if (behindMs >= 0) {
                QTest::qWait(behindMs);
                RealBox::scan(box, kBook2);
            } else {
                QTest::qWait(700);
            }
            upAfterScan = box->isVisible();
            RealBox::answer(box);
        });
        TypedAhead keys(w);
        keys.type(QStringLiteral("9789860000099"));
        keys.enter();
        if (behindMs < 0) {
            keys.type(kBook2);
            keys.enter();
        }
        keys.deliver();
        QTRY_COMPARE(CounterDesk::cartCodes(), QStringList{kBook2});
        QVERIFY(upAfterScan);
        QCOMPARE(meet.boxes, 1);
        QCOMPARE(w->TxtBar->text(), QString());
        Msg::setScript(nullptr);
    }

    // F2's question, and F5 pressed behind it: the question waits for a
    // person's answer, then F5 takes effect and the mode line says so.
    void functionKeyBehindAQuestionTakesEffectAfterIt()
    {
        w->TxtBar->setFocus();
        Msg::clearScript();
        bool upAfterF5 = false;
        RealBox meet([&](QMessageBox *box) {
            QTest::qWait(700);
            upAfterF5 = box->isVisible();
            RealBox::answer(box);
        });
        TypedAhead keys(w);
        keys.press(Qt::Key_F2);
        keys.press(Qt::Key_F5);
        keys.deliver();
        QTRY_COMPARE(w->State.ScanMode, 4);
        QVERIFY(upAfterF5);
        QCOMPARE(meet.boxes, 1);
        QCOMPARE(w->BKTab->tabText(0), QStringLiteral("★F5 臨時退書"));
        Msg::setScript(nullptr);
    }

    // The round a counter makes all day, many times over, for each kind of
    // member and each way out of the status window: a rental confirmed with Shift+Enter, the next
    // customer's book scanned while the status window is up (it waits beside
    // the scan box), the status window closed, F5, and the rented book scanned
    // behind the waiting one. Every round ends with the book taken back and
    // the counter alive.
    void confirmStatusWindowThenTemporaryReturnRounds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("escape");  // false: the window's 離開 button
        QTest::newRow("zero rent, Esc") << QStringLiteral("零租") << true;
        QTest::newRow("zero rent, button") << QStringLiteral("零租") << false;
        QTest::newRow("deposit payer, Esc") << QStringLiteral("押金") << true;
        QTest::newRow("points, button") << QStringLiteral("點數") << false;
    }
    void confirmStatusWindowThenTemporaryReturnRounds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, escape);
        if (kind == QStringLiteral("押金"))
            exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 100000 WHERE 卡號 = 'V1'"));
        if (kind == QStringLiteral("點數")) {
            exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '點數' WHERE 卡號 = 'V1'"));
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 免本) VALUES ('V1', 100000, 0)"));
            exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                                "VALUES ('點數', '全部', 0, 0, 0, 0, 1000, 1000, 1000, 1000)"));
            exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                                "VALUES ('點數', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        }
        for (int round = 0; round < 3; ++round) {
            const QString at = QStringLiteral("round %1").arg(round);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            signIn();
            w->TxtBar->setFocus();
            CounterDesk::scan(w, kBook1);
            QVERIFY2(CounterDesk::cartCodes() == QStringList{kBook1}, qPrintable(at));
            TypedAhead confirm(w);
            confirm.enter(Qt::ShiftModifier);
            confirm.deliver();
            // The next customer's book, into the window's first half second or later.
            QTest::qWait(round % 2 ? 700 : 40);
            TypedAhead next(w);
            next.type(kBook2);
            next.enter();
            next.deliver();
            QTRY_VERIFY2(w->nextCustomerCodes() == QStringList{kBook2}, qPrintable(at));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租'")), qint64(1));
            auto *status = WindowRegistry::find<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
            QVERIFY2(status, qPrintable(at));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QTest::qWait(600);
            if (escape) {
                status->activateWindow();
                // Pressed and let go as a keyboard does: the release reaches
                // whatever has the focus then.
                QTest::keyPress(QApplication::focusWidget() ? QApplication::focusWidget() : status, Qt::Key_Escape);
                QTest::qWait(80);
                if (QWidget *focus = QApplication::focusWidget())
                    QTest::keyRelease(focus, Qt::Key_Escape);
            } else {
                status->CaBut_Click();
            }
            QTRY_VERIFY2(!WindowRegistry::find(QStringLiteral("Frm_user_viptellme")), qPrintable(at));
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            w->TxtBar->setFocus();
            TypedAhead f5(w);
            f5.press(Qt::Key_F5);
            f5.type(kBook1);
            f5.enter();
            f5.deliver();
            QTRY_COMPARE(w->State.ScanMode, 4);
            QTRY_VERIFY2(w->nextCustomerCodes().isEmpty(), qPrintable(at));
            QTRY_VERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租'")) == 0, qPrintable(at));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            w->CMDBut_Click(CounterModes::Cancel);
        }
    }

    // A deposit refused at the confirm: the message, nothing posted; the
    // confirm key, pressed again with a right deposit, posts the cart.
    void confirmKeyWorksAfterARefusal_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("message");
        QTest::newRow("out of range") << "100000000" << "F9押金：金額超出範圍 (最多 99999999.99)!!";
        QTest::newRow("negative") << "-5" << "租書押金不得小於 0 ";
    }
    void confirmKeyWorksAfterARefusal()
    {
        QFETCH(QString, deposit);
        signIn();
        CounterDesk::scan(w, kBook1);
        QCOMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        w->Txt[28]->setText(deposit);
        Msg::history().clear();
        TypedAhead keys(w);
        keys.enter(Qt::ShiftModifier);
        keys.deliver();
        QTEST(lastMessage(), "message");
        QCOMPARE(rentals(), qint64(0));
        QCOMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        // Twice: a second refusal leaves the key working too.
        keys.enter(Qt::ShiftModifier);
        keys.deliver();
        QCOMPARE(rentals(), qint64(0));
        w->Txt[28]->setText(QStringLiteral("0"));
        keys.enter(Qt::ShiftModifier);
        keys.deliver();
        QCOMPARE(rentals(), qint64(1));
        QCOMPARE(CounterDesk::cartCodes(), QStringList());
    }
};

QTEST_MAIN(TestFrmUserBkKeys)
#include "tstdb_frm_user_bk_keys.moc"
