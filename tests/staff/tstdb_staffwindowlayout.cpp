// The staff windows on a 1024 x 768 screen with the menu strip: every control
// shows whole, inside its window, no smaller than it needs, and every label's
// text fits.
#include "TestShop.h"
#include "WindowTesting.h"
#include "WindowRights.h"

#include "app/Frm_menu.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString describe(const QWidget *w)
{
    // Only labels and buttons have their text shown; for other controls the quotes stay empty, and
    // the class and object name have to identify them.
    const QString text = qobject_cast<const QLabel *>(w)           ? qobject_cast<const QLabel *>(w)->text()
                         : qobject_cast<const QAbstractButton *>(w) ? qobject_cast<const QAbstractButton *>(w)->text()
                                                                    : QString();
    return QStringLiteral("%1 %2 \"%3\" %4x%5").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
        .arg(w->width())
        .arg(w->height());
}
}  // namespace

// One shop and one signed-in clerk serve all rows, as the rows only measure. Each row opens a
// window by its registry name, compares the place and size of its controls with what they need,
// and unloads it.
class TestStaffWindowLayout : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Session and rights are in place before the first window opens, so the windows are
        // measured as this clerk sees them.
        WindowTesting::signInClerk();
        grantWindowRights();
        // This row keeps the staff table from being empty when the windows open.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 員工權限 (姓名, ID, U21) VALUES ('店長', 'A1', 1)")));
        WindowRegistry::window(QStringLiteral("TamrelMDI"))->showMaximized();
        WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"))->show();
    }

    void controlsShowWhole_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Frm_work_power", "Frm_work_go", "Frm_work_godir", "Frm_user_payout"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void controlsShowWhole()
    {
        QFETCH(QString, name);
        QWidget *w = WindowRegistry::window(name);
        QVERIFY(w);
        w->show();
        // Sizes are read only once the window is on screen, since layouts may not have placed the
        // controls before that.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The search goes through all levels and so also finds the inner parts of compound
        // controls. A widget inside a view's viewport has the view as its grandparent, which is
        // why the filter looks two levels up.
        const QList<QWidget *> controls = w->findChildren<QWidget *>();
        int checked = 0;
        for (QWidget *c : controls) {
            const bool control = qobject_cast<QLabel *>(c) || qobject_cast<QAbstractButton *>(c)
                                 || qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c)
                                 || qobject_cast<QDateEdit *>(c) || qobject_cast<QAbstractItemView *>(c)
                                 || qobject_cast<QPlainTextEdit *>(c)
                                 || QByteArray(c->metaObject()->className()) == "GlossButton";
            // Parts of other controls (a spin box's line edit, a view's header) go with them.
            if (!control || !c->isVisibleTo(w) || qobject_cast<QAbstractItemView *>(c->parentWidget())
                || qobject_cast<QComboBox *>(c->parentWidget()) || qobject_cast<QDateEdit *>(c->parentWidget())
                || (c->parentWidget() && c->parentWidget()->parentWidget()
                    && qobject_cast<QAbstractItemView *>(c->parentWidget()->parentWidget())))
                continue;
            ++checked;
            // A control's own position counts from its parent. One at 10,5 in a frame at 100,50
            // lies at 110,55 in the window, and that is the place to compare.
            const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
            QVERIFY2(w->rect().contains(inWindow), qPrintable(describe(c) + QStringLiteral(" leaves the window")));
            // A label must have its full sizeHint(), or its text could be cut. Other controls may
            // be smaller than they would like, down to minimumSizeHint(); one without such a hint
            // reports -1 x -1, which every size meets.
            const QSize need = qobject_cast<QLabel *>(c) ? c->sizeHint() : c->minimumSizeHint();
            QVERIFY2(c->width() >= need.width() && c->height() >= need.height(),
                     qPrintable(describe(c) + QStringLiteral(" needs %1x%2").arg(need.width()).arg(need.height())));
        }
        // At least six controls must have been measured, so a row cannot pass because the filter
        // skipped nearly everything.
        QVERIFY(checked > 5);
        WindowRegistry::unload(name);
    }
};

TAMREL_WINDOW_TEST_MAIN(TestStaffWindowLayout, WindowTesting::kSmallScreen)

#include "tstdb_staffwindowlayout.moc"
