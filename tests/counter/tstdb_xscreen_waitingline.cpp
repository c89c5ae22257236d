// The counter on a real X screen (Xvfb, openbox, keys through XTest): the
// codes scanned behind a confirm wait in a line that names them and are used
// only once the clerk said so; a book rented seconds ago is taken back only
// after a question naming its member; and the counter's keys reach it after a
// click on another window of the program or after a window opened from there
// closed: F10 and a card sign the member in, F11 and a scan fill the cart.
#include "XScreen.h"

#include "BoxWatch.h"
#include "OtherStation.h"
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_viptellme.h"
#include "db/QueryFacade.h"
#include "db/StationLink.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kRented = QStringLiteral("9789861234567");    // handed over at the confirm, then read again
const QString kForgotten = QStringLiteral("9789867654321");  // the member's forgotten book, scanned behind it

void book(const QString &code) { CounterDesk::shelfBook(code); }
QStringList cart() { return CounterDesk::cartCodes(); }

QString stateOf(const QString &code)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 租況, 卡號 FROM 外租內閱 WHERE 國際書碼 = ? ORDER BY rid"), {code});
    QStringList out;
    for (; !rs.isEOF(); rs.MoveNext())
        out << rs.text(QStringLiteral("卡號")) + QLatin1Char(' ') + rs.text(QStringLiteral("租況"));
    return out.join(QLatin1Char(','));
}

// The menu strip as the counter meets it: another window of the program at
// the foot of the screen, with its tabs; windows open from it (交班統計).
class MenuStrip : public QWidget {
public:
    MenuStrip()
    {
        setWindowTitle(QStringLiteral("主選單"));
        auto *layout = new QVBoxLayout(this);
        tabs = new QTabBar(this);
        tabs->addTab(QStringLiteral("系統設定"));
        tabs->addTab(QStringLiteral("櫃檯作業"));
        tabs->addTab(QStringLiteral("報表"));
        layout->addWidget(tabs);
        setGeometry(0, 680, 1024, 50);
    }
    QTabBar *tabs = nullptr;
};
}  // namespace

class TestXScreenWaitingLine : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;
    MenuStrip *menu = nullptr;

    // The boxes met, in order: each is read once it is up and answered by
    // the next of the keys given, a person's key after a moment (a box takes
    // no key in its first half second). It runs inside the box's own event
    // loop, as a person at the counter does.
    class Answers : public QObject {
    public:
        explicit Answers(QList<Qt::Key> keys) : m_keys(std::move(keys))
        {
            connect(&m_poll, &QTimer::timeout, this, [this] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box || !box->isVisible() || m_met.contains(box) || m_keys.isEmpty() || m_typist.playing())
                    return;
                m_met << box;
                texts << box->text();
                XScreen::shot(QStringLiteral("box-%1").arg(++m_shots));
                m_typist.play(XScreen::Keys().pause(700).key(m_keys.takeFirst()));
            });
            m_poll.start(20);
        }
        QStringList texts;
        QString text(int i) const { return i < texts.size() ? texts.at(i) : QStringLiteral("(no box %1)").arg(i); }

    private:
        QList<Qt::Key> m_keys;
        QList<QPointer<QMessageBox>> m_met;
        static inline int m_shots = 0;
        XScreen::Typist m_typist;
        QTimer m_poll;
    };

    // Ann (V1) rents the first book; 50 ms after Shift+Enter the clerk scans
    // her forgotten book, and at 0.35 s the book just rented reads again.
    void rentThenTwoScansBehind()
    {
        w->Txt[1]->setText(QStringLiteral("V1"));
        w->Txt_KeyDown(1, 13, 0);
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        CounterDesk::scan(w, kRented);
        QCOMPARE(cart(), QStringList{kRented});
        w->TxtBar->setFocus();
        QVERIFY(XScreen::activate(w));
        XScreen::Typist t;
        t.play(XScreen::Keys().key(Qt::Key_Return, 0, Qt::ShiftModifier).pause(50).scan(kForgotten).pause(
            350 - 50 - 60).scan(kRented));
        QVERIFY(t.waitDone());
        QTRY_COMPARE(w->nextCustomerCodes(), (QStringList{kForgotten, kRented}));
        QCOMPARE(stateOf(kRented), QStringLiteral("V1 已租"));
        QCOMPARE(stateOf(kForgotten), QString());
        // The line names its codes where the clerk looks.
        QTRY_VERIFY(w->LabNext->isVisible());
        QVERIFY2(w->LabNext->text().contains(kForgotten) && w->LabNext->text().contains(kRented),
                 qPrintable(w->LabNext->text()));
        // The status window goes; the counter is idle with the line waiting.
        QTRY_VERIFY(WindowRegistry::find(QStringLiteral("Frm_user_viptellme")));
        QTest::qWait(600);
        if (auto *status = WindowRegistry::find<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme")))
            status->CaBut_Click();
        QTRY_VERIFY(!WindowRegistry::find(QStringLiteral("Frm_user_viptellme")));
        QVERIFY(XScreen::activate(w));
        w->TxtBar->setFocus();
        QCOMPARE(w->nextCustomerCodes().size(), 2);
        QTest::qWait(100);
        XScreen::shot(QStringLiteral("waiting-line"));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        CounterDesk::demoCounterStaff();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::clearScript();
        Msg::history().clear();
        // Ann pays in points: no box follows her confirm.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本) VALUES ('V1', '王明', '點數', 0, 10)"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 免本) VALUES ('V1', 100000, 0)"));
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                            "VALUES ('點數', '全部', 0, 0, 0, 0, 1000, 1000, 1000, 1000)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('點數', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本) VALUES ('V2', '林美', '零租', 0, 10)"));
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                            "VALUES ('零租', '全部', 0, 0, 0, 0, 750, 750, 750, 750)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('零租', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        book(kRented);
        book(kForgotten);
        menu = new MenuStrip;
        WindowPlacement::setMenu(menu);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
    }
    void cleanup()
    {
        Msg::setScript(nullptr);
        StationLink::stop();
        setStatementObserver({});
        WindowRegistry::unload(QStringLiteral("Frm_user_viptellme"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowPlacement::setMenu(nullptr);
        delete menu;
        w = nullptr;
        menu = nullptr;
        shop.reset();
        Clock::reset();
    }

    // The next member signs in with F10 and her card: one question names
    // both codes and her; 〔否〕 leaves her cart empty and the line cleared.
    // 〔是〕 puts the forgotten book into her cart (the book rented seconds
    // ago is out, and says so).
    void nextMemberIsAskedBeforeTheLineIsUsed_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("busy");
        QTest::newRow("no") << false << false;
        QTest::newRow("no, busy cores") << false << true;
        QTest::newRow("yes") << true << false;
    }
    void nextMemberIsAskedBeforeTheLineIsUsed()
    {
        QFETCH(bool, yes);
        QFETCH(bool, busy);
        std::unique_ptr<XScreen::BusyCores> cores;
        if (busy)
            cores = std::make_unique<XScreen::BusyCores>(2);
        rentThenTwoScansBehind();
        Answers answers(yes ? QList<Qt::Key>{Qt::Key_Y, Qt::Key_Return} : QList<Qt::Key>{Qt::Key_N});
        XScreen::Typist t;
        t.play(XScreen::Keys().key(Qt::Key_F10, 0).person(QStringLiteral("V2\r")));
        QTRY_COMPARE(w->signedInCard(), QStringLiteral("V2"));
        QTRY_VERIFY_WITH_TIMEOUT(!answers.texts.isEmpty(), 10000);
        const QString asked = answers.text(0);
        QVERIFY2(asked.contains(kForgotten) && asked.contains(kRented) && asked.contains(QStringLiteral("林美")),
                 qPrintable(asked));
        if (yes) {
            // The re-read book is rented to Ann: the refusal names it.
            QTRY_VERIFY_WITH_TIMEOUT(answers.texts.size() == 2, 10000);
            QVERIFY2(answers.text(1).contains(kRented), qPrintable(answers.text(1)));
            QTRY_COMPARE(cart(), QStringList{kForgotten});
        } else {
            QTest::qWait(300);
            QCOMPARE(cart(), QStringList());
        }
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QVERIFY(!w->LabNext->isVisible());
        QCOMPARE(stateOf(kRented), QStringLiteral("V1 已租"));
        QTRY_COMPARE(QApplication::focusWidget(), w->TxtBar);
    }

    // F3 (or F5) for a return customer instead: the question names the
    // codes; taken, the forgotten book is not lent out, and the book rented
    // seconds ago asks again, naming Ann: 〔否〕 and it stays rented to her,
    // with nothing refunded.
    void returnKeyAsksForTheLineAndForTheJustRentedBook_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mode");
        QTest::newRow("F3 direct return") << int(Qt::Key_F3) << 2;
        QTest::newRow("F4 book-box return") << int(Qt::Key_F4) << 3;
        QTest::newRow("F5 temporary return") << int(Qt::Key_F5) << 4;
    }
    void returnKeyAsksForTheLineAndForTheJustRentedBook()
    {
        QFETCH(int, key);
        QFETCH(int, mode);
        rentThenTwoScansBehind();
        const qint64 points = count(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'V1'"));
        Answers answers({Qt::Key_Y, Qt::Key_Return, Qt::Key_N});
        XScreen::Typist t;
        t.play(XScreen::Keys().key(Qt::Key(key), 0));
        QTRY_COMPARE(w->State.ScanMode, mode);
        QTRY_VERIFY_WITH_TIMEOUT(answers.texts.size() == 3, 15000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(answers.text(0).contains(kForgotten) && answers.text(0).contains(kRented), qPrintable(answers.text(0)));
        QVERIFY2(answers.text(1).contains(kForgotten), qPrintable(answers.text(1)));
        QVERIFY2(answers.text(2).contains(kRented) && answers.text(2).contains(QStringLiteral("王明")),
                 qPrintable(answers.text(2)));
        QTest::qWait(300);
        QCOMPARE(stateOf(kRented), QStringLiteral("V1 已租"));
        QCOMPARE(count(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'V1'")), points);
        QVERIFY(w->nextCustomerCodes().isEmpty());
        // Asked again and answered 〔是〕: the clerk may still take it back.
        Answers second({Qt::Key_Y});
        XScreen::Typist again;
        again.play(XScreen::Keys().key(Qt::Key_F11, 0).scan(kRented));
        QTRY_VERIFY_WITH_TIMEOUT(second.texts.size() == 1, 10000);
        QVERIFY2(second.text(0).contains(QStringLiteral("王明")), qPrintable(second.text(0)));
        QTRY_VERIFY2(!stateOf(kRented).endsWith(QStringLiteral("已租")), qPrintable(stateOf(kRented)));
    }

    // The same road while the screen waits 2 s for a posting on the station
    // link's worker (the first statement on the counter's staging, or on the
    // member file for the sign-in, slowed) and another station holds the
    // next member's row and the rented book's: the line's question is asked
    // only once the posting has ended, never under its counting box, and
    // every question is answered; the rows as before.
    void theLineWaitsForAHeldPosting_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("slowed");  // the table whose first statement off the screen's thread waits
        QTest::addColumn<bool>("busy");
        for (const bool busy : {false, true}) {
            const char *b = busy ? ", busy cores" : "";
            QTest::addRow("F3 direct return%s", b) << int(Qt::Key_F3) << 2 << QStringLiteral("刷書預表") << busy;
            QTest::addRow("F5 temporary return%s", b) << int(Qt::Key_F5) << 4 << QStringLiteral("外租內閱") << busy;
            QTest::addRow("F10 and a sign-in%s", b) << int(Qt::Key_F10) << 1 << QStringLiteral("客戶資料") << busy;
        }
    }
    void theLineWaitsForAHeldPosting()
    {
        QFETCH(int, key);
        QFETCH(int, mode);
        QFETCH(QString, slowed);
        QFETCH(bool, busy);
        std::unique_ptr<XScreen::BusyCores> cores;
        if (busy)
            cores = std::make_unique<XScreen::BusyCores>(2);
        rentThenTwoScansBehind();
        const bool signIn = key == int(Qt::Key_F10);
        // Set before the link's threads run, taken away after they ended (cleanup).
        const auto slowedOnce = std::make_shared<std::atomic<bool>>(false);
        const QThread *screen = QThread::currentThread();
        setStatementObserver([slowed, slowedOnce, screen](const QString &sql, const QVariantList &, qint64) {
            if (QThread::currentThread() != screen && sql.contains(slowed) && !slowedOnce->exchange(true))
                QThread::msleep(2000);
        });
        StationLink::start(shopDb().config());
        QTest::qWait(300);  // the link's connections open
        BoxWatch boxes;
        Answers answers(signIn ? QList<Qt::Key>{Qt::Key_N} : QList<Qt::Key>{Qt::Key_Y, Qt::Key_Return, Qt::Key_N});
        OtherStation other;
        other.run({{QStringLiteral("UPDATE 客戶資料 SET 限本 = 限本 WHERE 卡號 = 'V2'"), {}},
                   {QStringLiteral("UPDATE 外租內閱 SET 數量 = 數量 WHERE 國際書碼 = ?"), {kRented}}},
                  [&] {
                      XScreen::Typist t;
                      XScreen::Keys keys;
                      keys.key(Qt::Key(key), 0);
                      if (signIn)
                          keys.person(QStringLiteral("V2\r"));
                      t.play(keys);
                      QVERIFY(t.waitDone());
                      QTest::qWait(2300);  // the screen's loop runs while the other station holds
                  },
                  2000);
        QVERIFY(slowedOnce->load());
        QVERIFY2(other.error.isEmpty(), qPrintable(QStringLiteral("%1 after %2 statements").arg(other.error).arg(other.counts.size())));
        const int questions = signIn ? 1 : 3;
        QTRY_VERIFY_WITH_TIMEOUT(answers.texts.size() == questions, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
        QVERIFY2(boxes.covered.isEmpty(), qPrintable(boxes.covered.join(QLatin1Char('|'))));
        QVERIFY2(boxes.left.isEmpty(), qPrintable(boxes.left.join(QLatin1Char('|'))));
        QCOMPARE(w->State.ScanMode, mode);
        QVERIFY2(answers.text(0).contains(kForgotten) && answers.text(0).contains(kRented), qPrintable(answers.text(0)));
        if (signIn) {
            QCOMPARE(w->signedInCard(), QStringLiteral("V2"));
            QVERIFY2(answers.text(0).contains(QStringLiteral("林美")), qPrintable(answers.text(0)));
            QCOMPARE(cart(), QStringList());
        } else {
            QVERIFY2(answers.text(2).contains(kRented) && answers.text(2).contains(QStringLiteral("王明")),
                     qPrintable(answers.text(2)));
        }
        QTest::qWait(300);
        QCOMPARE(stateOf(kRented), QStringLiteral("V1 已租"));
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), w->TxtBar);
    }

    // Shift+Esc, or a click on the line, clears it; nothing is scanned.
    void shiftEscapeOrAClickClearsTheLine_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Shift+Esc") << false;
        QTest::newRow("click") << true;
    }
    void shiftEscapeOrAClickClearsTheLine()
    {
        QFETCH(bool, click);
        rentThenTwoScansBehind();
        XScreen::Typist t;
        if (click)
            t.play(XScreen::Keys().click(w->LabNext, 0));
        else
            t.play(XScreen::Keys().key(Qt::Key_Escape, 0, Qt::ShiftModifier));
        QVERIFY(t.waitDone());
        QTRY_VERIFY(w->nextCustomerCodes().isEmpty());
        QTRY_VERIFY(!w->LabNext->isVisible());
        // The next member signs in: nothing is asked, her cart is empty.
        XScreen::Typist next;
        next.play(XScreen::Keys().key(Qt::Key_F10, 0).person(QStringLiteral("V2\r")));
        QVERIFY(next.waitDone());
        QTRY_COMPARE(w->signedInCard(), QStringLiteral("V2"));
        QTest::qWait(700);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(cart(), QStringList());
    }

    // A click on the menu strip's 櫃檯作業 tab, or a window opened from the
    // menu and closed again: the keyboard is another window's. F1, F10 and a
    // card sign the member in; F11 and a scan put the book in her cart.
    void counterKeysAfterAnotherWindowHadTheKeyboard_data()
    {
        QTest::addColumn<bool>("closedWindow");
        QTest::addColumn<QString>("typist");
        QTest::addColumn<bool>("busy");
        for (const bool closed : {false, true})
            for (const char *typist : {"person", "fast"})
                for (const bool busy : {false, true})
                    QTest::addRow("%s, %s%s", closed ? "window closed" : "menu tab clicked", typist,
                                  busy ? ", busy cores" : "")
                        << closed << QString::fromLatin1(typist) << busy;
    }
    void counterKeysAfterAnotherWindowHadTheKeyboard()
    {
        QFETCH(bool, closedWindow);
        QFETCH(QString, typist);
        QFETCH(bool, busy);
        std::unique_ptr<XScreen::BusyCores> cores;
        if (busy)
            cores = std::make_unique<XScreen::BusyCores>(2);
        if (closedWindow) {
            auto *shift = new QDialog(menu);
            shift->setAttribute(Qt::WA_DeleteOnClose);
            shift->setWindowTitle(QStringLiteral("交班統計"));
            shift->resize(400, 300);
            // Closed, it gives the keyboard back to the menu that opened it.
            connect(shift, &QDialog::finished, menu, [this] { menu->activateWindow(); });
            shift->show();
            QVERIFY(XScreen::activate(shift));
            XScreen::Typist esc;
            esc.play(XScreen::Keys().key(Qt::Key_Escape, 0));
            QVERIFY(esc.waitDone());
            QTRY_VERIFY(menu->isActiveWindow());
            QTest::qWait(200);
        } else {
            XScreen::Typist click;
            click.play(XScreen::Keys().click(menu->tabs->mapToGlobal(menu->tabs->tabRect(1).center()), 0));
            QVERIFY(click.waitDone());
            QTRY_VERIFY(menu->isActiveWindow());
        }
        QVERIFY(!w->isActiveWindow());
        XScreen::Keys keys;
        keys.key(Qt::Key_F1, 0).key(Qt::Key_F10, 200);
        if (typist == QStringLiteral("fast"))
            keys.fast(QStringLiteral("V1\r"));
        else
            keys.person(QStringLiteral("V1\r"));
        keys.key(Qt::Key_F11, 300).pause(100).scan(kRented);
        XScreen::Typist t;
        t.play(keys);
        QVERIFY(t.waitDone());
        QTRY_COMPARE(w->signedInCard(), QStringLiteral("V1"));
        QTRY_COMPARE(cart(), QStringList{kRented});
        QVERIFY(w->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), w->TxtBar);
        QCOMPARE(w->TxtBar->text(), QString());
        XScreen::shot(QStringLiteral("counter-keys-after-menu"));
    }

    // A member signed in, a click on the menu strip's tab, and a book scanned
    // without F11: the scan is the counter's and lands in her cart.
    void scanAfterAClickOnTheMenuStrip_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("idle cores") << false;
        QTest::newRow("busy cores") << true;
    }
    void scanAfterAClickOnTheMenuStrip()
    {
        QFETCH(bool, busy);
        std::unique_ptr<XScreen::BusyCores> cores;
        if (busy)
            cores = std::make_unique<XScreen::BusyCores>(2);
        w->Txt[1]->setText(QStringLiteral("V1"));
        w->Txt_KeyDown(1, 13, 0);
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        w->TxtBar->setFocus();
        XScreen::Typist click;
        click.play(XScreen::Keys().click(menu->tabs->mapToGlobal(menu->tabs->tabRect(1).center()), 0));
        QVERIFY(click.waitDone());
        QTRY_VERIFY(menu->isActiveWindow());
        XScreen::Typist t;
        t.play(XScreen::Keys().pause(300).scan(kRented));
        QVERIFY(t.waitDone());
        QTRY_COMPARE(cart(), QStringList{kRented});
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), w->TxtBar);
        QCOMPARE(w->TxtBar->text(), QString());
    }
};

XSCREEN_TEST_MAIN(TestXScreenWaitingLine)
#include "tstdb_xscreen_waitingline.moc"
