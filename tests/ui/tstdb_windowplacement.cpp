// Where windows open: every registered window, on a 1024 x 768 and a
// 1280 x 1024 screen, opens wholly inside the screen's free area, centred,
// clear of the menu strip; the menu fits the narrower screen; the windows stay
// above the main window.
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "app/Frm_menu.h"
#include "app/TamrelMDI.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {
// The offscreen platform's two screens, side by side; the test reads them by size.
const char kScreens[] = R"({"windowFrameMargins": true, "screens": [
    {"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96},
    {"name": "large", "x": 1024, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}]})";

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// Windows that place themselves: the backdrop and the menu strip.
bool placesItself(const QString &name)
{
    return name == QStringLiteral("TamrelMDI") || name == QStringLiteral("Frm_menu");
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // The program on one screen: the main window and the menu strip.
    Frm_menu *menuOn(QScreen *screen)
    {
        QWidget *mdi = WindowRegistry::window(QStringLiteral("TamrelMDI"));
        mdi->windowHandle()->setScreen(screen);
        mdi->setGeometry(screen->availableGeometry());
        auto *menu = WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"));
        menu->placeOnScreen(screen);
        menu->show();
        return menu;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(screenNamed(QStringLiteral("small")) && screenNamed(QStringLiteral("large")),
                 "the offscreen platform did not take the screen list");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        resetRecords();
        ServerSettings.CASHID = QStringLiteral("01");
        StaffSession.clear();
        StaffSession.account = StaffSessionRecord::Account::Table;
        StaffSession.StaffName = QStringLiteral("店員");
        StaffSession.ID = QStringLiteral("S1");
        Clock::set(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
        WindowRegistry::window(QStringLiteral("TamrelMDI"))->showMaximized();
    }
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            if (name != QStringLiteral("TamrelMDI") && name != QStringLiteral("Frm_menu"))
                WindowRegistry::unload(name);
    }
    void cleanupTestCase()
    {
        ExitAllowed = 1;
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        shop.reset();
    }

    void centredInAnArea_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("smaller: centred") << QSize(400, 300) << QRect(0, 0, 1024, 568) << QRect(312, 134, 400, 300);
        QTest::newRow("area off the origin") << QSize(100, 100) << QRect(1024, 0, 1280, 758)
                                             << QRect(1614, 329, 100, 100);
        QTest::newRow("taller: cut to the area") << QSize(1000, 800) << QRect(0, 0, 1024, 568)
                                                 << QRect(12, 0, 1000, 568);
        QTest::newRow("wider and taller") << QSize(1400, 900) << QRect(0, 0, 1024, 568) << QRect(0, 0, 1024, 568);
    }
    void centredInAnArea()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, area);
        QTEST(WindowPlacement::centred(frame, area), "expected");
    }

    void theMenuFitsTheScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1024 x 768") << QStringLiteral("small");
        QTest::newRow("1280 x 1024") << QStringLiteral("large");
    }
    void theMenuFitsTheScreen()
    {
        QFETCH(QString, screen);
        QScreen *s = screenNamed(screen);
        Frm_menu *menu = menuOn(s);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(mdi);
        // The strip follows the main window's status line once it is laid out.
        QTRY_COMPARE(menu->frameGeometry().bottom(),
                     mdi->statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1);
        const QRect area = s->availableGeometry();
        QVERIFY2(area.contains(menu->frameGeometry()),
                 qPrintable(describe(menu->frameGeometry()) + QStringLiteral(" outside ") + describe(area)));
        QCOMPARE(menu->frameGeometry().width(), area.width());
        // Right above the main window's status line, which stays in sight.
        QVERIFY(mdi->statusBar()->isVisible());
        const QRect statusLine(mdi->statusBar()->mapToGlobal(QPoint(0, 0)), mdi->statusBar()->size());
        QVERIFY2(!menu->frameGeometry().intersects(statusLine),
                 qPrintable(describe(menu->frameGeometry()) + QStringLiteral(" covers ") + describe(statusLine)));
        QCOMPARE(menu->frameGeometry().bottom(), statusLine.top() - 1);
        // The rest of the screen is left to the windows.
        QCOMPARE(WindowPlacement::freeArea(s), QRect(area.topLeft(), QPoint(area.right(), menu->frameGeometry().top() - 1)));
    }

    // A menu unloaded at a logout leaves nothing behind on the main window: the
    // next menu follows the status line, and the old one's hook does nothing.
    void aMenuAfterALogoutFollowsTheStatusLine()
    {
        QScreen *s = screenNamed(QStringLiteral("small"));
        menuOn(s);
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(mdi);
        Frm_menu *menu = menuOn(s);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        mdi->setGeometry(s->availableGeometry().adjusted(0, 0, 0, -40));
        QTRY_COMPARE(menu->frameGeometry().bottom(), mdi->statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1);
        mdi->setGeometry(s->availableGeometry());
        QTRY_COMPARE(menu->frameGeometry().bottom(), mdi->statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1);
    }

    void everyWindowOpensInTheFreeArea_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("screen");
        for (const QString &name : WindowRegistry::names()) {
            if (placesItself(name))
                continue;
            for (const char *screen : {"small", "large"})
                QTest::newRow(qPrintable(name + QLatin1Char(' ') + QLatin1String(screen)))
                    << name << QString::fromLatin1(screen);
        }
    }
    void everyWindowOpensInTheFreeArea()
    {
        QFETCH(QString, name);
        QFETCH(QString, screen);
        QScreen *s = screenNamed(screen);
        Frm_menu *menu = menuOn(s);
        QWidget *w = WindowRegistry::window(name);
        QVERIFY(w);
        w->winId();
        w->windowHandle()->setScreen(s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->screen(), s);

        const QRect frame = w->frameGeometry();
        const QRect area = WindowPlacement::freeArea(s);
        QVERIFY2(area.contains(frame), qPrintable(describe(frame) + QStringLiteral(" outside ") + describe(area)));
        QVERIFY(!frame.intersects(menu->frameGeometry()));
        QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1 && qAbs(frame.center().y() - area.center().y()) <= 1,
                 qPrintable(describe(frame) + QStringLiteral(" not centred in ") + describe(area)));
    }

    // The editors opened from the menu, as the menu opens them, after their own
    // resizes (every tab page shown once): the whole frame, title bar included,
    // stays in the free area, and the member editor reaches its class and
    // bottom buttons without sideways scrolling.
    void editorsFromTheMenuAfterTheirOwnResizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("screen");
        for (const char *name : {"Frm_bk_setco", "Frm_bk_sethome", "Frm_bk_addday", "Frm_user_add", "Frm_mybk",
                                 "Frm_tools", "Frm_work_power"})
            for (const char *screen : {"small", "large"})
                QTest::newRow(qPrintable(QLatin1String(name) + QLatin1Char(' ') + QLatin1String(screen)))
                    << QString::fromLatin1(name) << QString::fromLatin1(screen);
    }
    void editorsFromTheMenuAfterTheirOwnResizes()
    {
        QFETCH(QString, name);
        QFETCH(QString, screen);
        QScreen *s = screenNamed(screen);
        Frm_menu *menu = menuOn(s);
        QWidget *w = WindowRegistry::window(name);
        QVERIFY(w);
        w->winId();
        w->windowHandle()->setScreen(s);
        publicMod::ShowChildForm(menu, w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect area = WindowPlacement::freeArea(s);
        auto inArea = [&](const QString &when) {
            QCoreApplication::processEvents();
            const QRect frame = w->frameGeometry();
            QVERIFY2(area.contains(frame),
                     qPrintable(when + QStringLiteral(": ") + describe(frame) + QStringLiteral(" outside ") + describe(area)));
        };
        inArea(QStringLiteral("opened"));
        for (QTabWidget *tabs : w->findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                inArea(QStringLiteral("page ") + tabs->tabText(i));
            }
        if (name == QStringLiteral("Frm_user_add")) {
            for (QScrollArea *scroll : w->findChildren<QScrollArea *>())
                QVERIFY2(scroll->horizontalScrollBar()->maximum() == 0,
                         qPrintable(QStringLiteral("sideways scrolling of %1 px").arg(scroll->horizontalScrollBar()->maximum())));
        }
        publicMod::CloseChildForm(menu, w);
    }

    void windowsStayAboveTheMainWindow()
    {
        auto *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        Frm_menu *menu = menuOn(screenNamed(QStringLiteral("small")));
        for (const QString &name : WindowRegistry::names()) {
            if (name == QStringLiteral("TamrelMDI"))
                continue;
            QWidget *w = WindowRegistry::window(name);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY2(w->isWindow(), qPrintable(name));
            QVERIFY2(w->windowHandle()->transientParent() == mdi->windowHandle(), qPrintable(name));
            if (w != menu)
                WindowRegistry::unload(name);
        }
        // A click on the backdrop leaves the menu shown.
        mdi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mdi));
        QVERIFY(menu->isVisible());
        QVERIFY(!menu->isMinimized());
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly) || f.write(kScreens) < 0)
        return 2;
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tstdb_windowplacement.moc"
