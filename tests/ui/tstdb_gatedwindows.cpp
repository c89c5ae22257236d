// Every window the menu offers behind a staff right (U4 and above) checks
// that right where it opens, not only on the menu's button: asked for by
// name, as a desk button, a hot key or another window asks, by a login
// holding every other right but that one it shows the no-right notice and
// opens nothing (or, for the windows that say so inside themselves, opens
// showing only the notice); with that right alone it opens.
#include "TestShop.h"
#include "WindowRights.h"

#include "app/Frm_menu.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/MainWindowLink.h"
#include "ui/MenuChildWindow.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLabel>
#include <QtTest>

namespace {

QList<int> everyRightBut(int right)
{
    QList<int> rights;
    for (int n = 1; n <= 50; ++n)
        if (n != right)
            rights << n;
    return rights;
}

// The no-right notice a window that opens anyway shows inside itself.
bool showsNotice(const QWidget *w, const QString &notice)
{
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w) && l->text() == notice)
            return true;
    return false;
}

}  // namespace

class TestGatedWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QWidget opener;

private slots:
    void initTestCase()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        resetRecords();
        ServerSettings.CASHID = QStringLiteral("01");
        Clock::set(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
        Msg::setScript(nullptr);
        opener.show();
    }
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        opener.setEnabled(true);
        Msg::history().clear();
    }
    void cleanupTestCase()
    {
        if (MainWindowLink *main = MainWindowLink::find())
            main->allowExit();
        cleanup();
        Msg::clearScript();
        shop.reset();
    }

    void gatedWindows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("caption");
        int rows = 0;
        for (const Frm_menu::ButtonSpec &def : Frm_menu::buttonSpecs())
            if (def.right >= 4 && WindowRegistry::has(def.window)) {
                QTest::newRow(qPrintable(def.window)) << def.window << def.right << def.caption;
                ++rows;
            }
        QVERIFY(rows >= 30);
    }
    void gatedWindows()
    {
        QFETCH(QString, name);
        QFETCH(int, right);
        QFETCH(QString, caption);
        const QString notice = MenuChildWindow::noRightText(caption);

        staffWith(everyRightBut(right));
        QWidget *w = publicMod::ShowChildForm(&opener, name, caption);
        if (w) {
            // Opened anyway: only the notice, as the window's own test shows in full.
            QVERIFY2(showsNotice(w, notice), qPrintable(name + QStringLiteral(" opened without U%1").arg(right)));
            WindowRegistry::unload(name);
        } else {
            QCOMPARE(WindowRegistry::gate(name).right, right);
            QVERIFY(!WindowRegistry::isLoaded(name));
            QVERIFY(opener.isEnabled());
            QCOMPARE(Msg::history().size(), 1);
            QCOMPARE(Msg::history().constFirst().text, notice);
        }
        cleanup();

        staffWith({right});
        w = publicMod::ShowChildForm(&opener, name, caption);
        QVERIFY(w);
        QVERIFY(WindowRegistry::isLoaded(name));
        QVERIFY(!showsNotice(w, notice));
        for (const Msg::Shown &s : Msg::history())
            QVERIFY2(s.text != notice, qPrintable(name));
    }
};

QTEST_MAIN(TestGatedWindows)
#include "tstdb_gatedwindows.moc"
