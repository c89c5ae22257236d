// Windows on a real X screen (Xvfb, openbox, keys and clicks through XTest):
// every window that asks for no close box, where openbox draws one anyway,
// closes by it and by Alt+F4 as its Esc 離開 does; Home in a date box moves
// the cursor there and opens no day member desk.
#include "XScreen.h"

#include "CounterDesk.h"
#include "TestShop.h"
#include "WindowRights.h"
#include "WindowTesting.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "db/ShopDb.h"
#include "db/StationLink.h"
#include "settings/Frm_fastedit.h"
#include "settings/TableEditor.h"
#include "ui/PostingWait.h"
#include "ui/TextBoxGuard.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QPointer>
#include <QThread>
#include <QtTest>

namespace {
// The close box: at the right end of openbox's title bar, above the window.
// The frame as X has it: Qt's frame geometry can stay unframed under load.
QPoint closeBox(const XScreen::Frame &f)
{
    const int title = f.inner.top() - f.outer.top();
    return {f.outer.right() - title / 2 - 2, f.outer.top() + title / 2};
}

// The box of the window whose caption is the given text.
QLineEdit *boxCaptioned(QWidget *w, const QString &caption)
{
    for (QLineEdit *box : w->findChildren<QLineEdit *>())
        if (box->isVisible() && TextBoxGuard::captionOf(box) == caption)
            return box;
    return nullptr;
}
}  // namespace

class TestXScreenCloseBoxes : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        WindowTesting::signInClerk();
        grantWindowRights();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::clearScript();
        Msg::history().clear();
    }
    void cleanup()
    {
        Msg::setScript(nullptr);
        WindowTesting::unloadWindowsBut();
        shop.reset();
        Clock::reset();
    }

    // Each window with the close box it was not meant to have: a click on
    // it, or Alt+F4, leaves the window as Esc does. Nothing is asked of a
    // window left unchanged.
    void closeBoxAndAltF4LeaveAsEsc_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("closeBoxClick");
        for (const char *name : {"Frm_mybk", "Frm_books", "Frm_user_add", "Frm_tools", "Frm_spayamt", "Frm_books_sum",
                                 "Frm_toolse", "Frm_bk_in_out"})
            for (const bool click : {true, false})
                QTest::addRow("%s, %s", name, click ? "close box" : "Alt+F4") << QString::fromLatin1(name) << click;
    }
    void closeBoxAndAltF4LeaveAsEsc()
    {
        QFETCH(QString, window);
        QFETCH(bool, closeBoxClick);
        QPointer<QWidget> w = WindowRegistry::window(window);
        QVERIFY2(w, qPrintable(window));
        w->show();
        QVERIFY(XScreen::activate(w));
        QTest::qWait(700);  // past a window's first half second
        XScreen::shot(window + QStringLiteral("-open"));
        XScreen::Typist t;
        XScreen::Frame frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = XScreen::frameOf(w)).inner.top() - frame.outer.top() > 4, 5000);
        if (closeBoxClick)
            t.play(XScreen::Keys().click(closeBox(frame)));
        else
            t.play(XScreen::Keys().key(Qt::Key_F4, 0, Qt::AltModifier));
        QVERIFY(t.waitDone());
        QTRY_VERIFY2_WITH_TIMEOUT(!w || !w->isVisible(), qPrintable(window + QStringLiteral(" still open")), 5000);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(Msg::history().isEmpty() ? QString() : Msg::history().last().text));
    }

    // 進階編輯 while its list comes: its close box, or Alt+F4 (which reaches
    // the progress window the read shows over it), stops the read, and the
    // window leaves as its Esc leaves once the read has stopped.
    void theTableEditorsCloseBoxStopsItsRead_data()
    {
        QTest::addColumn<bool>("closeBoxClick");
        QTest::newRow("close box") << true;
        QTest::newRow("Alt+F4") << false;
    }
    void theTableEditorsCloseBoxStopsItsRead()
    {
        QFETCH(bool, closeBoxClick);
        constexpr int kRows = 600000;
        QVERIFY(shopDb().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                             "INSERT INTO 櫃位 (櫃位) SELECT 'A' || substr(CAST(1000000 + i AS TEXT), 2) FROM n")
                                  .arg(kRows)));
        for (int right : {25, 26, 27, 43})
            StaffSession.U[size_t(right)] = -1;
        QPointer<Frm_fastedit> w = WindowRegistry::window<Frm_fastedit>(QStringLiteral("Frm_fastedit"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        QTest::qWait(700);  // past a window's first half second
        XScreen::Frame frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = XScreen::frameOf(w)).inner.top() - frame.outer.top() > 4, 5000);
        // The close is sent from the read's own wait, once its first rows show.
        XScreen::Typist t;
        bool sent = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (sent || !w || w->HFGrid->model()->rowCount() < TableEditor::kFirstRows)
                return;
            sent = true;
            if (closeBoxClick)
                t.play(XScreen::Keys().click(closeBox(frame)));
            else
                t.play(XScreen::Keys().key(Qt::Key_F4, 0, Qt::AltModifier));
        });
        watch.start();
        w->CBut_Click(6);
        watch.stop();
        QVERIFY(sent);
        const int listed = w ? w->HFGrid->model()->rowCount() : -1;
        const bool closedBeforeTheEnd = !t.playing();
        QVERIFY(t.waitDone());
        if (listed == kRows && !closedBeforeTheEnd)
            QSKIP("the list came whole before the close was sent: nothing to stop");
        QVERIFY2(listed < kRows, qPrintable(QStringLiteral("%1 rows listed after the close").arg(listed)));
        QTRY_VERIFY2_WITH_TIMEOUT(!w || !w->isVisible(), "進階編輯 still open", 5000);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(Msg::history().isEmpty() ? QString() : Msg::history().last().text));
    }

    // The counting box of a posting that waits draws no title bar, so no
    // close box that would do nothing.
    void theCountingBoxDrawsNoCloseBox()
    {
        StationLink::start(shopDb().config());
        auto *counter = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(counter);
        counter->show();
        QVERIFY(XScreen::activate(counter));
        QPointer<QWidget> box;
        int titleBar = -1;
        QTimer::singleShot(1200, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == PostingWait::kObjectName && w->isVisible())
                    box = w;
            if (box) {
                const XScreen::Frame frame = XScreen::frameOf(box);
                titleBar = frame.inner.top() - frame.outer.top();
            }
            XScreen::shot(QStringLiteral("counting-box"));
        });
        PostingWait::runHeld(counter, QStringLiteral("還書存檔"), [] { QThread::msleep(2000); });
        StationLink::stop();
        QVERIFY(!box);  // gone with the posting
        QCOMPARE(titleBar, 0);
    }

    // Home in 新增書籍's 建檔日期 moves the cursor to the start of the date,
    // with the counter (and its hot keys) loaded; no day member desk opens.
    void homeInADateBoxMovesTheCursor()
    {
        auto *counter = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(counter);
        counter->show();
        QWidget *books = WindowRegistry::window(QStringLiteral("Frm_books"));
        QVERIFY(books);
        books->show();
        QVERIFY(XScreen::activate(books));
        QLineEdit *date = boxCaptioned(books, QStringLiteral("建檔日期"));
        QVERIFY(date);
        date->setFocus();
        date->setText(QStringLiteral("2026-05-20"));
        date->end(false);
        QTest::qWait(700);
        XScreen::Typist t;
        t.play(XScreen::Keys().key(Qt::Key_Home, 0));
        QVERIFY(t.waitDone());
        QTest::qWait(300);
        QTRY_COMPARE(date->cursorPosition(), 0);
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_viptemp")));
        QCOMPARE(date->text(), QStringLiteral("2026-05-20"));
        QCOMPARE(QApplication::focusWidget(), date);
        // Elsewhere (the code box) Home still opens the desk.
        QLineEdit *code = boxCaptioned(books, QStringLiteral("國際書碼"));
        QVERIFY(code);
        code->setFocus();
        XScreen::Typist home;
        home.play(XScreen::Keys().key(Qt::Key_Home, 100));
        QVERIFY(home.waitDone());
        QTRY_VERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_user_viptemp")));
    }
};

XSCREEN_TEST_MAIN(TestXScreenCloseBoxes)
#include "tstdb_xscreen_closeboxes.moc"
