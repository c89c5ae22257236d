// Every registered window whose buttons read 新增, 修改 or 刪除 drives them
// through a MaintenanceBar: the mode, the pick and its refusals, the way out
// are the bar's, never a window's own copy.
#include "TestShop.h"
#include "WindowTesting.h"
#include "WindowRights.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "ui/MainWindowLink.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QtTest>

namespace {

// The match is on the whole caption once mnemonic ampersands and outer spaces are gone: " &新增 "
// counts, while a longer caption that merely contains 新增 does not.
bool maintenanceCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    return text == QStringLiteral("新增") || text == QStringLiteral("修改") || text == QStringLiteral("刪除");
}

QList<const MaintenanceBar *> barsOf(QWidget *window)
{
    QList<const MaintenanceBar *> bars;
    // The search covers the window's whole object tree, not just its widgets, so a bar owned by a
    // nested panel is found too; a bar parented outside the window is not.
    for (QObject *o : window->findChildren<QObject *>())
        if (auto *bar = dynamic_cast<const MaintenanceBar *>(o))
            bars << bar;
    return bars;
}

}  // namespace

class TestMaintenanceBars : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        WindowTesting::signInClerk();
        grantWindowRights();
    }
    // QtTest calls this after each data row, so one window's row is cleared up before the next
    // begins.
    void cleanup() { WindowTesting::unloadWindowsBut(); }
    void cleanupTestCase()
    {
        if (MainWindowLink *main = MainWindowLink::find())
            main->allowExit();
        cleanup();
        // The shop goes last, after the windows have been unloaded.
        shop.reset();
    }

    void maintenanceButtonsAreTheBars_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : WindowRegistry::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void maintenanceButtonsAreTheBars()
    {
        QFETCH(QString, name);
        QWidget *window = WindowRegistry::window(name);
        QVERIFY(window);
        const QList<const MaintenanceBar *> bars = barsOf(window);
        QStringList loose;
        int found = 0;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (maintenanceCaption(b->text())) {
                ++found;
                // A plain Qt button with such a caption is loose at once, without asking the bars;
                // only a GlossButton can pass.
                loose << b->text() + QStringLiteral(" (not a bar's button)");
            }
        for (GlossButton *b : window->findChildren<GlossButton *>()) {
            if (!maintenanceCaption(b->Caption()))
                continue;
            ++found;
            // With no bars any_of gives false, so a window that has such a button but no bar
            // fails.
            const bool driven = std::any_of(bars.begin(), bars.end(), [b](const MaintenanceBar *bar) {
                return bar->drives(b);
            });
            if (!driven)
                loose << b->Caption();
        }
        // Without this skip a window with no such button would pass with nothing checked, as loose
        // is empty then too.
        if (found == 0)
            QSKIP("no 新增, 修改 or 刪除 button");
        QVERIFY2(loose.isEmpty(), qPrintable(loose.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestMaintenanceBars)
#include "tstdb_maintenancebars.moc"
