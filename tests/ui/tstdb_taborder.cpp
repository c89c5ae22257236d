// The Tab key in every registered window: from the first box it runs through
// every editable box once, in reading order, and comes back round; no box
// keeps the focus. (The pages of a tab widget shown at opening are walked.)
#include "TestShop.h"
#include "WindowTesting.h"
#include "WindowRights.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "ui/MainWindowLink.h"
#include "ui/WindowRegistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

namespace {
// Windows with no boxes of their own to walk: the backdrop, the menu and the
// reading-profile strip (its boxes are shown, not typed into, and it never
// takes the activation).
bool hasNoEditor(const QString &name)
{
    return name == QStringLiteral("TamrelMDI") || name == QStringLiteral("Frm_menu")
        || name == QStringLiteral("Frm_vipddc");
}

// A box the operator types into or ticks, shown and enabled now.
bool isEditableBox(QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        // The line of a combo or spin box is walked as that box.
        QWidget *p = line->parentWidget();
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return false;
        return !line->isReadOnly();
    }
    if (auto *text = qobject_cast<QPlainTextEdit *>(w))
        return !text->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(w))
        return !text->isReadOnly();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    return qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w);
}

// Boxes on different pages of a tab or stacked widget are walked page by page:
// the page a box lies on, outermost first.
QList<int> pagePath(QWidget *box, QWidget *window)
{
    QList<int> path;
    for (QWidget *w = box; w && w != window; w = w->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            path.prepend(stack->indexOf(w));
    return path;
}

// `a` reads before `b`: on an earlier page; or on the same row (centres within
// half a box) and further left; or above it in the same column (their widths
// overlap). Boxes side by side in separate panes are not ordered by this, so
// a pane may be walked down before the next one.
// Places are taken before the walk: a window that scrolls moves its boxes
// while the focus goes round.
using Places = QHash<QWidget *, QRect>;
bool readsBefore(QWidget *a, QWidget *b, QWidget *window, const Places &places)
{
    const QList<int> pa = pagePath(a, window), pb = pagePath(b, window);
    if (pa != pb)
        return pa < pb;
    const QRect ra = places.value(a), rb = places.value(b);
    const int tolerance = std::min(ra.height(), rb.height()) / 2;
    if (qAbs(ra.center().y() - rb.center().y()) <= tolerance)
        return ra.left() < rb.left();
    const bool sameColumn = ra.left() <= rb.right() && rb.left() <= ra.right();
    return sameColumn && ra.center().y() < rb.center().y();
}

QString nameOf(QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    const QVariant index = w->property("boxIndex");
    if (index.isValid())
        n += QStringLiteral("[%1]").arg(index.toInt());
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return n + QStringLiteral("@%1,%2").arg(at.x()).arg(at.y());
}
}  // namespace

class TestTabOrder : public QObject {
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
    void cleanup() { WindowTesting::unloadWindowsBut(); }
    void cleanupTestCase()
    {
        if (MainWindowLink *main = MainWindowLink::find())
            main->allowExit();
        cleanup();
        shop.reset();
    }

    void tabRunsThroughEveryBoxInReadingOrder_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : WindowRegistry::names())
            if (!hasNoEditor(name))
                QTest::newRow(qPrintable(name)) << name;
    }
    void tabRunsThroughEveryBoxInReadingOrder()
    {
        QFETCH(QString, name);
        QWidget *window = WindowRegistry::window(name);
        QVERIFY(window);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        QList<QWidget *> boxes;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (isEditableBox(w))
                boxes << w;
        if (boxes.isEmpty())
            QSKIP("no editable box");
        Places places;
        for (QWidget *box : boxes)
            places.insert(box, QRect(box->mapTo(window, QPoint(0, 0)), box->size()));
        // The walk starts at the topmost box (the leftmost of those).
        QWidget *first = *std::min_element(boxes.begin(), boxes.end(), [&](QWidget *a, QWidget *b) {
            return std::pair(places[a].y(), places[a].x()) < std::pair(places[b].y(), places[b].x());
        });
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);

        // Tab until the focus is back on the first box; a box that keeps the
        // focus, or a loop that never returns, ends the walk.
        QList<QWidget *> walked{first};
        const int limit = 4 * int(window->findChildren<QWidget *>().size()) + 8;
        for (int step = 0; step < limit; ++step) {
            QWidget *from = QApplication::focusWidget();
            // A date box takes Tab to its next part (year, month, day) first.
            auto *date = qobject_cast<QDateTimeEdit *>(from);
            const bool datePartsLeft = date && date->currentSectionIndex() < date->sectionCount() - 1;
            QTest::keyClick(from, Qt::Key_Tab);
            QWidget *to = QApplication::focusWidget();
            if (to == from && datePartsLeft)
                continue;
            QVERIFY2(to != from, qPrintable(QStringLiteral("Tab stays on ") + nameOf(from)));
            QVERIFY2(to && to->window() == window, qPrintable(QStringLiteral("Tab leaves the window from ") + nameOf(from)));
            if (to == first)
                break;
            walked << to;
        }
        QVERIFY2(QApplication::focusWidget() == first, "Tab never comes back to the first box");

        QList<QWidget *> visited;
        for (QWidget *w : walked)
            if (boxes.contains(w))
                visited << w;
        for (QWidget *box : boxes)
            QVERIFY2(visited.count(box) == 1,
                     qPrintable(nameOf(box) + QStringLiteral(" is reached %1 times").arg(visited.count(box))));
        // The chain is a ring: it reads in order from some box on (the first
        // of a pane may sit lower than the top of the pane beside it).
        auto firstDisorder = [&](qsizetype start) -> QString {
            const qsizetype n = visited.size();
            for (qsizetype i = 0; i < n; ++i)
                for (qsizetype j = i + 1; j < n; ++j) {
                    QWidget *earlier = visited[(start + i) % n], *later = visited[(start + j) % n];
                    if (readsBefore(later, earlier, window, places))
                        return nameOf(later) + QStringLiteral(" comes after ") + nameOf(earlier);
                }
            return QString();
        };
        QString disorder = firstDisorder(0);
        for (qsizetype start = 1; start < visited.size() && !disorder.isEmpty(); ++start)
            if (firstDisorder(start).isEmpty())
                disorder.clear();
        QVERIFY2(disorder.isEmpty(), qPrintable(disorder));
    }
};

QTEST_MAIN(TestTabOrder)
#include "tstdb_taborder.moc"
