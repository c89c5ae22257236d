// 商家資料建立 on a real X screen (Xvfb at 1024 x 768, openbox, clicks and keys
// through XTest): a supplier typed and saved, another supplier's row clicked,
// 新增, the new one typed and saved. Each supplier is stored as typed, never
// run on into the row clicked before, and the window's frame as X has it keeps
// its width through every save, its close box on the screen.
#include "XScreen.h"

#include "CounterDesk.h"
#include "ShopRows.h"
#include "TestShop.h"
#include "WindowRights.h"
#include "WindowTesting.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "stock/Frm_sabkmy.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// The middle of a list row on the screen.
QPoint rowOnScreen(QTreeWidget *list, int row)
{
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    return list->viewport()->mapToGlobal(r.center());
}
}  // namespace

class TestXScreenSuppliers : public QObject {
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
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsOk); });
        Msg::history().clear();
    }
    void cleanup()
    {
        Msg::setScript(nullptr);
        WindowTesting::unloadWindowsBut();
        shop.reset();
    }

    void aNewSupplierAfterAPickIsTypedAloneAndTheWindowStays()
    {
        auto *w = WindowRegistry::window<Frm_sabkmy>(QStringLiteral("Frm_sabkmy"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        QTest::qWait(700);  // past a window's first half second
        XScreen::Frame opened;
        QTRY_VERIFY_WITH_TIMEOUT((opened = XScreen::frameOf(w)).inner.top() - opened.outer.top() > 4, 5000);
        const QRect screen = w->screen()->geometry();
        QVERIFY(screen.contains(opened.outer));

        // 新增 clicked; the code and name typed once 儲存 shows, and 儲存 clicked.
        const auto typeSupplier = [&](const QString &code, const QString &name) {
            XScreen::Typist add;
            add.play(XScreen::Keys().click(w->CMDBut[0]).pause(200));
            QVERIFY(add.waitDone());
            QTRY_VERIFY_WITH_TIMEOUT(w->CMDBut[4]->isVisible(), 5000);
            QTRY_COMPARE(QApplication::focusWidget(), w->Txt[0]);
            XScreen::Typist t;
            t.play(XScreen::Keys().person(code).key(Qt::Key_Tab, 100).person(name).pause(200).click(w->CMDBut[4]).pause(300));
            QVERIFY(t.waitDone());
            QTRY_VERIFY_WITH_TIMEOUT(w->CMDBut[0]->isVisible(), 5000);
        };
        typeSupplier(QStringLiteral("S01"), QStringLiteral("Tong Li"));
        QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商")), qint64(1));
        XScreen::shot(QStringLiteral("suppliers-first-saved"));

        // The first supplier's row clicked, then 新增: the boxes are empty for the next.
        {
            XScreen::Typist t;
            t.play(XScreen::Keys().click(rowOnScreen(w->LView, 0)).pause(300));
            QVERIFY(t.waitDone());
            QTRY_COMPARE(w->Txt[1]->text(), QStringLiteral("Tong Li"));
        }
        typeSupplier(QStringLiteral("S02"), QStringLiteral("Ching Win"));
        QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商")), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商 WHERE 書商代碼 = 'S01' AND 書商名稱 = 'Tong Li'")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商 WHERE 書商代碼 = 'S02' AND 書商名稱 = 'Ching Win'")), qint64(1));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(Msg::history().isEmpty() ? QString() : Msg::history().last().text));

        QTest::qWait(300);
        XScreen::shot(QStringLiteral("suppliers-second-saved"));
        const XScreen::Frame saved = XScreen::frameOf(w);
        QCOMPARE(saved.outer.width(), opened.outer.width());
        QVERIFY2(screen.contains(saved.outer), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                               .arg(saved.outer.x())
                                                               .arg(saved.outer.y())
                                                               .arg(saved.outer.width())
                                                               .arg(saved.outer.height())));
    }
};

XSCREEN_TEST_MAIN(TestXScreenSuppliers)
#include "tstdb_xscreen_suppliers.moc"
