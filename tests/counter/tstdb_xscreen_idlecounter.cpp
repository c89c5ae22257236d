// The idle counter as X delivers its keys: the real counter window on Xvfb
// with openbox, keys from XTest, each case also with two busy loops on the
// test's processors. After a login, Shift+Esc or a closed window the cursor
// is in the scan box and a book scanned there is taken back; F2 right after a
// closed window keeps the scan behind its question; a book scanned into F3's
// holder box is no holder's number: the box says so and asks again, and so
// does the member editor's book-limit choice.
#include "XScreen.h"

#include "BoxWatch.h"
#include "CounterDesk.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "counter/Frm_user_bk.h"
#include "db/StationLink.h"
#include "members/Frm_user_add.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kBook1 = QStringLiteral("9789861234567");
const QString kBook2 = QStringLiteral("9789867654321");
const QString kUnknown = QStringLiteral("9789860000028");
const QString kLogin = QStringLiteral("Frm_login");
const QString kArrears = QStringLiteral("Frm_user_Hco");  // 租欠還金
const QString kEditor = QStringLiteral("Frm_user_add");   // 新增客戶

QString day(int offset) { return Clock::dateText(kNow.date().addDays(offset)); }

// A line of kBook1 out with card, rented yesterday.
void rentedTo(const QString &card)
{
    exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, 逾期金, 動作) "
                        "VALUES (?, '已租', ?, '零租', ?, '書', 1, ?, ?, 0, '外租')"),
         {day(-1), card, kBook1, day(2), day(2)});
}

qint64 out(const QString &card)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租' AND 卡號 = ?"), {card});
}

// Every text the input boxes up showed, as the clerk read them.
class InputBoxWatch : public QObject {
public:
    InputBoxWatch()
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (const QLabel *l : box->findChildren<QLabel *>())
                if (l->isVisible() && !l->text().isEmpty() && !shown.contains(l->text()))
                    shown << l->text();
        });
        m_poll.start();
    }
    QStringList shown;

private:
    QTimer m_poll;
};
}  // namespace

class TestIdleCounter : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;
    std::unique_ptr<BoxWatch> boxes;

    static std::unique_ptr<XScreen::BusyCores> cores(bool busy)
    {
        return busy ? std::make_unique<XScreen::BusyCores>() : nullptr;
    }
    void openCounter()
    {
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        w->raise();
        w->activateWindow();
    }
    // 租欠還金 opened from the counter's toolbar (the counter and the menu
    // wait for it) and given the keyboard.
    void openArrears()
    {
        w->CnewBut_Click(4);
        QWidget *arrears = WindowRegistry::find(kArrears);
        QVERIFY(arrears && arrears->isVisible());
        QVERIFY(XScreen::activate(arrears));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QTRY_VERIFY(TypeAhead::catchingWindowSystemKeys());
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
        WindowRegistry::replace(kLogin, [] {
            auto *login = new QWidget;
            login->setWindowTitle(QStringLiteral("登入"));
            (new QLineEdit(login))->setFocus();
            return login;
        });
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
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本) VALUES ('V2', '李華', '零租', 0, 10)"));
        CounterDesk::shelfBook(kBook1);
        StationLink::start(shopDb().config());
        boxes = std::make_unique<BoxWatch>();
    }
    void cleanup()
    {
        QVERIFY2(!boxes || boxes->left.isEmpty(), qPrintable(boxes->left.join(QLatin1Char('|'))));
        boxes.reset();
        StationLink::stop();
        for (const QString &name : {kEditor, kArrears, QStringLiteral("Frm_user_bk"), QStringLiteral("Frm_menu"), kLogin})
            WindowRegistry::unload(name);
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    // A book out with V1 scanned at the idle counter: taken back, nothing
    // said, the cursor in the scan box, after the login window went, after
    // Shift+Esc ended V2's rental, after 租欠還金 was closed by its Esc, and
    // after V2's rental was posted and its status window closed.
    void theIdleCounterTakesABookBack_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("before");
        for (const bool busy : {false, true})
            for (const char *before : {"a login", "Shift+Esc", "a closed window", "a finished rental"})
                QTest::addRow("after %s%s", before, busy ? " busy cores" : "") << busy << QString::fromLatin1(before);
    }
    void theIdleCounterTakesABookBack()
    {
        QFETCH(bool, busy);
        QFETCH(QString, before);
        rentedTo(QStringLiteral("V1"));
        XScreen::Keys k;
        if (before == QLatin1String("a login")) {
            // The login window has the keyboard; it goes as the counter opens.
            QWidget *login = WindowRegistry::window(kLogin);
            login->show();
            QVERIFY(XScreen::activate(login));
            WindowRegistry::unload(kLogin);
            openCounter();
            k.pause(800);
        } else if (before == QLatin1String("Shift+Esc")) {
            openCounter();
            QVERIFY(XScreen::activate(w));
            w->Txt[1]->setFocus();
            QTRY_VERIFY(w->Txt[1]->hasFocus());
            k.person(QStringLiteral("V2\r")).pause(600).key(Qt::Key_Escape, 0, Qt::ShiftModifier).pause(600);
        } else if (before == QLatin1String("a finished rental")) {
            // V2 rents the second book: Shift+Enter, the 提示 box of a
            // zero-rent member closed by Enter, the status window by Esc.
            CounterDesk::shelfBook(kBook2);
            openCounter();
            QVERIFY(XScreen::activate(w));
            w->Txt[1]->setText(QStringLiteral("V2"));
            w->Txt_KeyDown(1, 13, 0);
            CounterDesk::scan(w, kBook2);
            QCOMPARE(CounterDesk::cartCodes(), QStringList{kBook2});
            w->TxtBar->setFocus();
            QTRY_VERIFY(w->TxtBar->hasFocus());
            k.key(Qt::Key_Return, 0, Qt::ShiftModifier).pause(1500).person(QStringLiteral("\r")).pause(1500)
                .person(QStringLiteral("\x1b")).pause(800);
        } else {
            openCounter();
            QVERIFY(XScreen::activate(w));
            openArrears();
            k.person(QStringLiteral("\x1b")).pause(800);
        }
        k.scan(kBook1).pause(1500);
        const auto load = cores(busy);
        XScreen::Typist typing;
        typing.play(k);
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(out(QStringLiteral("V1")), qint64(0));
        QVERIFY(!WindowRegistry::isLoaded(kArrears));
        const QWidget *status = WindowRegistry::find(QStringLiteral("Frm_user_viptellme"));
        QVERIFY(!status || !status->isVisible());
        if (before == QLatin1String("a finished rental"))
            QCOMPARE(out(QStringLiteral("V2")), qint64(1));
        QCOMPARE(w->State.ScanMode, 2);  // the idle counter's scan switched it to direct return
        QCOMPARE(w->Txt[24]->text(), QStringLiteral("1"));
        // Only the zero-rent member's 提示 box of the rental, answered before the scan.
        QVERIFY2(boxes->shown.size() == (before == QLatin1String("a finished rental") ? 1 : 0),
                 qPrintable(boxes->shown.join(QLatin1Char('|'))));
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QVERIFY(CounterDesk::cartCodes().isEmpty());
        QTRY_VERIFY(w->TxtBar->hasFocus());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A window closed by its Esc (租欠還金 over the counter, or a back-office
    // window of the menu, which gives the keyboard back to the menu), at
    // once F2 and a book 20 ms behind it: the question whether the reader's
    // books go back at once, answered by a person, and the book whole in the
    // reader's cart.
    void f2RightAfterAClosedWindow_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("backOffice");
        for (const bool busy : {false, true}) {
            QTest::addRow("租欠還金%s", busy ? " busy cores" : "") << busy << false;
            QTest::addRow("a back-office window%s", busy ? " busy cores" : "") << busy << true;
        }
    }
    void f2RightAfterAClosedWindow()
    {
        QFETCH(bool, busy);
        QFETCH(bool, backOffice);
        CounterDesk::walkInRules();
        openCounter();
        QVERIFY(XScreen::activate(w));
        std::unique_ptr<QDialog> window;
        if (backOffice) {
            QWidget *menu = WindowRegistry::find(QStringLiteral("Frm_menu"));
            QVERIFY(menu && menu->isVisible());
            QVERIFY(XScreen::activate(menu));
            window = std::make_unique<QDialog>(menu);
            window->setWindowTitle(QStringLiteral("店內書籍"));
            (new QLineEdit(window.get()))->setFocus();
            window->show();
            QVERIFY(XScreen::activate(window.get()));
        } else {
            openArrears();
        }
        const auto load = cores(busy);
        XScreen::Typist typing;
        // The person reads the question before answering it, however long a
        // busy machine takes to show it (it waits in a loop of its own: the
        // answer is typed from a timer that runs there).
        XScreen::Typist answering;
        QTimer reader;
        reader.setInterval(20);
        connect(&reader, &QTimer::timeout, this, [&] {
            if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                reader.stop();
                answering.play(XScreen::Keys().pause(1500).person(QStringLiteral("\r")));
            }
        });
        reader.start();
        typing.play(XScreen::Keys().person(QStringLiteral("\x1b")).key(Qt::Key_F2, 150).pause(20).scan(kBook1));
        QVERIFY(typing.waitDone());
        QTRY_VERIFY2(CounterDesk::cartCodes() == QStringList{kBook1}, qPrintable(boxes->shown.join(QLatin1Char('|'))));
        QVERIFY(!WindowRegistry::isLoaded(kArrears));
        QVERIFY(!window || !window->isVisible());
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("NOVIPCARD"));
        const QStringList shown = boxes->shown;
        QVERIFY2(shown.size() == 1 && shown.first().startsWith(QStringLiteral("{內閱}確定租書後,是否直接作{還書}動作?")),
                 qPrintable(shown.join(QLatin1Char('|'))));
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QTRY_VERIFY(w->TxtBar->hasFocus());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // F3, a book two members hold: the holder box asks which; an unknown
    // code scanned into it is refused naming it and the box asks again; the
    // clerk's "2" and Enter take the second holder's copy back, and only it.
    void aScanIntoTheHolderBoxIsNoNumber_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet") << false;
        QTest::newRow("busy cores") << true;
    }
    void aScanIntoTheHolderBoxIsNoNumber()
    {
        QFETCH(bool, busy);
        rentedTo(QStringLiteral("V1"));
        rentedTo(QStringLiteral("V2"));
        openCounter();
        QVERIFY(XScreen::activate(w));
        w->CMDBut_Click(6);
        QCOMPARE(w->State.ScanMode, 2);
        w->TxtBar->setFocus();
        QTRY_VERIFY(w->TxtBar->hasFocus());
        InputBoxWatch asked;
        const auto load = cores(busy);
        XScreen::Typist typing;
        typing.play(XScreen::Keys()
                        .scan(kBook1)
                        .pause(1500)
                        .scan(kUnknown)
                        .pause(900)
                        .person(QStringLiteral("2\r"))
                        .pause(1500));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(out(QStringLiteral("V1")) + out(QStringLiteral("V2")), qint64(1));
        QVERIFY(!QApplication::activeModalWidget());
        const QString shown = asked.shown.join(QLatin1Char('|'));
        QVERIFY2(shown.contains(InputBox::scanRefusal(kUnknown)), qPrintable(shown));
        // The second holder the box listed is the one whose copy came back.
        const int second = shown.indexOf(QStringLiteral("〔 2."));
        QVERIFY2(second >= 0, qPrintable(shown));
        const QString card = shown.mid(second + 4, 2);
        QCOMPARE(out(card), qint64(0));
        QCOMPARE(w->Txt[1]->text(), card);
        QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.join(QLatin1Char('|'))));
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QVERIFY(CounterDesk::cartCodes().isEmpty());
        QTRY_VERIFY(w->TxtBar->hasFocus());
    }

    // 新增客戶's 1.限制租書本數 2.限制新書本數 choice: a book scanned into it is
    // refused naming it and the box asks again; the clerk's "2" and Enter
    // set every member's 新書限本, and 限本 stays.
    void aScanIntoTheBookLimitBoxIsNoNumber_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet") << false;
        QTest::newRow("busy cores") << true;
    }
    void aScanIntoTheBookLimitBoxIsNoNumber()
    {
        QFETCH(bool, busy);
        exec(QStringLiteral("UPDATE 客戶資料 SET 限本 = 7, 新限本 = 7"));
        const qint64 members = count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"));
        auto *editor = WindowRegistry::window<Frm_user_add>(kEditor);
        QVERIFY(editor);
        editor->show();
        QVERIFY(XScreen::activate(editor));
        editor->setText(32, QStringLiteral("4"));
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        InputBoxWatch asked;
        const auto load = cores(busy);
        QTimer::singleShot(0, editor->Cmdbkuall, &QPushButton::click);
        XScreen::Typist typing;
        typing.play(XScreen::Keys().pause(1200).scan(kBook1).pause(900).person(QStringLiteral("2\r")).pause(1500));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 新限本 = 4")), members);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 限本 = 7")), members);
        QVERIFY(!QApplication::activeModalWidget());
        const QString shown = asked.shown.join(QLatin1Char('|')).remove(QLatin1Char('\n'));
        QVERIFY2(shown.contains(InputBox::scanRefusal(kBook1)), qPrintable(shown));
        QStringList said;
        for (const Msg::Shown &m : Msg::history())
            said << m.text;
        QCOMPARE(said.size(), 2);
        QCOMPARE(said.at(1), QStringLiteral("系統已完成〔全體設定限制租書本數〕"));
    }
};

XSCREEN_TEST_MAIN(TestIdleCounter)
#include "tstdb_xscreen_idlecounter.moc"
