// The login and the first login's new-password boxes as X delivers the keys:
// the real login window on Xvfb with openbox, the name, the password and the
// new password twice typed through XTest at a person's, a fast typist's and a
// rolling typist's speed, also with two busy loops on the test's processors.
// Every key lands in the box it was typed into, so the password the owner
// typed is the one stored.
#include "XScreen.h"

#include "TestShop.h"

#include "app/Frm_login.h"
#include "app/TamrelMDI.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/StaffPassword.h"
#include "io/StationSettings.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <thread>

class TestLoginXKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    static TamrelMDI *mdi() { return WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI")); }
    static Frm_login *login() { return WindowRegistry::window<Frm_login>(QStringLiteral("Frm_login")); }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    void init()
    {
        resetRecords();
        Frm_login::resetClockMark();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        currentStation() = StationSettings();  // no outside host is asked
        ServerSettings.CASHID = QStringLiteral("01");
        Msg::clearScript();
        InputBox::clearScript();
    }
    void cleanup()
    {
        if (WindowRegistry::isLoaded(QStringLiteral("TamrelMDI")))
            mdi()->allowExit();
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        // The windows closed by the login go for good before the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shop.reset();
    }

    void firstLoginAtEveryTypistsSpeed_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("typist");
        for (const bool busy : {false, true})
            for (const char *t : {"person", "fast", "rolling"})
                QTest::addRow("%s%s", t, busy ? " busy cores" : "") << busy << QString::fromLatin1(t);
        QTest::addRow("xdotool") << false << QStringLiteral("xdotool");
    }
    // The developer's printed password, then a new one twice, each straight
    // behind the Enter before it: logged in, the new password stored as typed.
    void firstLoginAtEveryTypistsSpeed()
    {
        QFETCH(bool, busy);
        QFETCH(QString, typist);
        mdi();
        Frm_login *w = login();
        QVERIFY(w);
        QVERIFY(XScreen::activate(w));
        w->Txt[0]->setFocus();
        QTRY_VERIFY(w->Txt[0]->hasFocus());
        XScreen::Keys keys;
        keys.pause(100);
        for (const QString &line : {QStringLiteral("zelmo\r"), QStringLiteral("zelmo472\r"),
                                    QStringLiteral("shopkeep2027\r"), QStringLiteral("shopkeep2027\r")}) {
            if (typist == QLatin1String("person"))
                keys.person(line);
            else if (typist == QLatin1String("fast"))
                keys.fast(line);
            else
                keys.rolling(line);
        }
        // Boxes nobody should see (a refusal) are closed and named; so is a
        // box still asking once every key has long been typed, so that a key
        // lost fails the case instead of leaving it waiting.
        XScreen::Typist typing;
        std::atomic<bool> typed{false};
        QElapsedTimer sinceTyped;
        QStringList stray;
        // The input boxes seen asking: the new password is asked again in the
        // box that took it, which stays up, so no key typed between the two
        // meets the window manager moving the X focus from a closing box to
        // the next one (a key typed then never reaches the program).
        QList<QPointer<QWidget>> asking;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (qobject_cast<QInputDialog *>(modal) && !asking.contains(modal))
                asking << modal;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                stray << box->text();
                box->reject();
                return;
            }
            const bool done = typist == QLatin1String("xdotool") ? bool(typed) : !typing.playing();
            if (!done || !sinceTyped.isValid()) {
                if (done)
                    sinceTyped.start();
                return;
            }
            if (auto *box = qobject_cast<QDialog *>(modal); box && sinceTyped.elapsed() > 8000) {
                const auto *line = box->findChild<QLineEdit *>();
                stray << QStringLiteral("a box still asks, holding \"%1\"").arg(line ? line->text() : QString());
                box->reject();
            }
        });
        watch.start();
        std::unique_ptr<XScreen::BusyCores> cores;
        if (busy)
            cores = std::make_unique<XScreen::BusyCores>();
        if (typist == QLatin1String("xdotool")) {
            // xdotool's own typing, each line and its Enter a command of its
            // own, as a technician tries it by hand.
            std::thread xdotool([&typed] {
                const QByteArray d = "DISPLAY=" + XScreen::display().toLatin1() + " xdotool ";
                for (const char *line : {"zelmo", "zelmo472", "shopkeep2027", "shopkeep2027"}) {
                    (void)std::system((d + "type --delay 28 " + line).constData());
                    (void)std::system((d + "key Return").constData());
                }
                typed = true;
            });
            (void)QTest::qWaitFor([&typed] { return bool(typed); }, 30000);
            xdotool.join();
            QVERIFY(typed);
        } else {
            typing.play(keys);
            QVERIFY(typing.waitDone());
        }
        QTRY_VERIFY_WITH_TIMEOUT(StaffSession.loggedIn() || !stray.isEmpty(), 15000);
        cores.reset();
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('|'))));
        QCOMPARE(asking.size(), 1);
        QVERIFY(StaffSession.isDeveloper());
        QVERIFY(StaffPassword::verify(currentStation().developerPassword, QStringLiteral("SHOPKEEP2027")));
    }
};

XSCREEN_TEST_MAIN(TestLoginXKeys)
#include "tstdb_login_xkeys.moc"
