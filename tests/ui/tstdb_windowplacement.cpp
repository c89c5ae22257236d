// Where windows open: every registered window, on a 1024 x 768 and a
// 1280 x 1024 screen, opens wholly inside the screen's free area, centred,
// clear of the menu strip; the menu fits the narrower screen; the windows stay
// above the main window.
#include "TestShop.h"
#include "WindowTesting.h"
#include "WindowRights.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "ui/MainWindowLink.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "app/Frm_menu.h"
#include "app/TamrelMDI.h"
#include "ShopRows.h"
#include "controls/GlossButton.h"
#include "counter/CounterCart.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_addday.h"
#include "counter/Frm_user_viptellme.h"
#include "desk/Frm_user_viptemp.h"
#include "ui/FlexGrid.h"
#include "history/StripPlacement.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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

// Windows that place themselves: the backdrop, the menu strip and the
// reading-profile strip docked on the menu's top edge.
bool placesItself(const QString &name)
{
    return name == QStringLiteral("TamrelMDI") || name == QStringLiteral("Frm_menu")
        || name == QStringLiteral("Frm_vipddc");
}

// Pixels a window opens above the centre of the free area.
int raisedBy(const QString &name)
{
    return name == QStringLiteral("Frm_user_hour") || name == QStringLiteral("Frm_user_hourend") ? 80 : 0;
}

using WindowTesting::describe;
using WindowTesting::shownText;

// The controls a window shows that are cut: outside the window or one of the
// frames holding them, or too narrow for their text.
QStringList cutControls(QWidget *w)
{
    QStringList faults;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(w) || c->isWindow())
            continue;
        const bool label = qobject_cast<QLabel *>(c), box = qobject_cast<QLineEdit *>(c),
                   gloss = qobject_cast<GlossButton *>(c), button = qobject_cast<QAbstractButton *>(c),
                   view = qobject_cast<QAbstractItemView *>(c);
        if (!label && !box && !gloss && !button && !view)
            continue;
        bool inView = false;
        for (QWidget *p = c->parentWidget(); p && p != w; p = p->parentWidget())
            inView = inView || (qobject_cast<QAbstractScrollArea *>(p) && !qobject_cast<QScrollArea *>(p));
        if (inView)
            continue;  // a list's own cells and editors scroll
        const QString name = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(c->metaObject()->className()), shownText(c));
        // Inside every frame that holds it, up to the window (or the content
        // of a window that scrolls up and down).
        for (QWidget *p = c->parentWidget(); p; p = p->parentWidget()) {
            if (p->parentWidget() && qobject_cast<QScrollArea *>(p->parentWidget()->parentWidget()))
                break;
            const QRect r(c->mapTo(p, QPoint(0, 0)), c->size());
            if (!p->rect().contains(r)) {
                faults << name + QStringLiteral(" at ") + describe(r) + QStringLiteral(" outside ") +
                              QString::fromLatin1(p->metaObject()->className()) + QLatin1Char(' ') + describe(p->rect());
                break;
            }
            if (p == w)
                break;
        }
        const QFontMetrics fm = c->fontMetrics();
        const QString text = shownText(c);
        if (text.isEmpty())
            continue;
        if (label) {
            auto *l = static_cast<QLabel *>(c);
            if (!l->wordWrap() && l->textFormat() != Qt::RichText && c->width() < l->sizeHint().width())
                faults << name + QStringLiteral(" cut: %1 of %2 px").arg(c->width()).arg(l->sizeHint().width());
        } else if (box) {
            if (fm.horizontalAdvance(text) + 8 > c->width())
                faults << name + QStringLiteral(" cut: %1 px for %2").arg(c->width()).arg(fm.horizontalAdvance(text));
        } else if (gloss || button) {
            if (fm.horizontalAdvance(text) + 6 > c->width())
                faults << name + QStringLiteral(" cut: %1 px for %2").arg(c->width()).arg(fm.horizontalAdvance(text));
        }
    }
    return faults;
}

// A grid's columns as wide as the texts they show (hidden columns aside).
QStringList cutColumns(const FlexGrid *g)
{
    QStringList faults;
    const QFontMetrics fm = g->fontMetrics();
    for (int col = 0; col < g->columnCount(); ++col) {
        if (g->isColumnHidden(col) || g->columnWidth(col) == 0)
            continue;
        for (int row = 0; row < std::min(g->rowCount(), 50); ++row) {
            const QTableWidgetItem *item = g->item(row, col);
            const QString text = item ? item->text() : QString();
            if (!text.isEmpty() && fm.horizontalAdvance(text) + 4 > g->columnWidth(col)) {
                faults << QStringLiteral("column %1 \"%2\" cut: %3 px for %4")
                              .arg(col)
                              .arg(text)
                              .arg(g->columnWidth(col))
                              .arg(fm.horizontalAdvance(text));
                break;
            }
        }
    }
    return faults;
}
}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // The program on one screen: the main window and the menu strip.
    // A points member served today, as a checkout leaves it: 470 points, a
    // monthly end date, a book out with a long remark, the cart of the rental.
    void memberOfTheDay()
    {
        for (const char *table : {"客戶資料", "點數會員", "包月會員", "租還會員記錄", "外租內閱", "租書保留"})
            ShopRows::exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        ShopRows::exec(QStringLiteral("DELETE FROM ") + CounterCart::table());
        ShopRows::exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 卡號, 類別, 姓名, 性別, 電話, 手機, 生日, 身份證, 備註) VALUES "
                                      "('2024-01-05', 'V1', '點數', '王大明', '男', '02-27654321', '0912345678', "
                                      "'0721122', 'A123456789', '常客')"));
        ShopRows::exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', 47000)"));
        ShopRows::exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES ('V1', 12, '2027-01-15')"));
        ShopRows::exec(QStringLiteral("INSERT INTO 租還會員記錄 (日期, 租況, 姓名, 卡號, 電話, 手機, 生日, 身份證) VALUES "
                                      "('2024-06-10 09:30:00', '外租 點數', '王大明', 'V1', '02-27654321', '0912345678', "
                                      "'0721122', 'A123456789'), "
                                      "('2024-06-10 09:10:00', '外租 點數', '林美', 'V2', '03-3331234', '0922333444', "
                                      "'0800101', 'B223456789')"));
        ShopRows::exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 集數, 租金, 限還日期, 限還書箱, 備註) "
                                      "VALUES ('2024-06-08 15:00:00', '已租', 'V1', '9789570000001', '海港物語 新版', ?, ?, "
                                      "'2024-06-12', '2024-06-12', '06-10-2024-手動續租,租金與逾期金另計')"),
                       {Money::whole(12).toColumn(), Money::whole(5).toColumn()});
        cartLineOfTheDay();
    }

    // The member's rental in the station's cart.
    void cartLineOfTheDay()
    {
        ShopRows::exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 書籍類別, 集數, 動作, 租金, 日期, 限還日期, 限還書箱) "
                                      "VALUES ('V1', '9789570000002', '火影忍者 疾風傳 特別篇', '漫畫', ?, '外租', ?, '2024-06-10 10:00:00', "
                                      "'2024-06-13', '2024-06-13')")
                           .arg(CounterCart::table()),
                       {Money::whole(3).toColumn(), Money::whole(12).toColumn()});
    }

    Frm_menu *menuOn(QScreen *screen)
    {
        QWidget *mdi = WindowRegistry::window(QStringLiteral("TamrelMDI"));
        mdi->windowHandle()->setScreen(screen);
        mdi->setGeometry(screen->availableGeometry());
        auto *menu = WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"));
        menu->placeOnScreen(screen);
        menu->show();
        // The strip settles on the main window's status line once that is laid out.
        auto *main = static_cast<TamrelMDI *>(mdi);
        const bool settled = QTest::qWaitFor([&] {
            return menu->frameGeometry().bottom() == main->statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1;
        });
        if (!settled)
            qWarning("the menu strip did not settle on the status line");
        return menu;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(screenNamed(QStringLiteral("small")) && screenNamed(QStringLiteral("large")),
                 "the offscreen platform did not take the screen list");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        WindowTesting::signInClerk();
        grantWindowRights();
        WindowRegistry::window(QStringLiteral("TamrelMDI"))->showMaximized();
    }
    void cleanup() { WindowTesting::unloadWindowsBut({QStringLiteral("TamrelMDI"), QStringLiteral("Frm_menu")}); }
    void cleanupTestCase()
    {
        if (MainWindowLink *main = MainWindowLink::find())
            main->allowExit();
        WindowTesting::unloadWindowsBut();
        shop.reset();
    }

    void centredInAnArea_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("shift");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("smaller: centred") << QSize(400, 300) << QRect(0, 0, 1024, 568) << QPoint()
                                          << QRect(312, 134, 400, 300);
        QTest::newRow("area off the origin") << QSize(100, 100) << QRect(1024, 0, 1280, 758) << QPoint()
                                             << QRect(1614, 329, 100, 100);
        QTest::newRow("taller: cut to the area") << QSize(1000, 800) << QRect(0, 0, 1024, 568) << QPoint()
                                                 << QRect(12, 0, 1000, 568);
        QTest::newRow("wider and taller") << QSize(1400, 900) << QRect(0, 0, 1024, 568) << QPoint()
                                          << QRect(0, 0, 1024, 568);
        // 計時開始 and 計時結帳 open 1200 twips (80 px) above the centre, never
        // with the title bar above the area.
        QTest::newRow("80 px above the centre") << QSize(400, 300) << QRect(0, 0, 1024, 568) << QPoint(0, -80)
                                                << QRect(312, 54, 400, 300);
        QTest::newRow("above the centre, stops at the top") << QSize(980, 500) << QRect(0, 0, 1024, 568)
                                                            << QPoint(0, -80) << QRect(22, 0, 980, 500);
        QTest::newRow("area off the origin, stops at its top") << QSize(980, 700) << QRect(1024, 100, 1280, 800)
                                                               << QPoint(0, -80) << QRect(1174, 100, 980, 700);
        QTest::newRow("as tall as the area") << QSize(980, 900) << QRect(0, 0, 1024, 568) << QPoint(0, -80)
                                             << QRect(22, 0, 980, 568);
        QTest::newRow("shifted past the right edge") << QSize(400, 300) << QRect(0, 0, 1024, 568) << QPoint(500, 0)
                                                     << QRect(624, 134, 400, 300);
    }
    void centredInAnArea()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, shift);
        QTEST(WindowPlacement::centred(frame, area, shift), "expected");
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
        // The rest of the screen is left to the windows, less the band of the
        // reading-profile strip docked on the menu when it is shown.
        int top = menu->frameGeometry().top();
        if (const QWidget *strip = WindowRegistry::find(QStringLiteral("Frm_vipddc")); strip && strip->isVisible())
            top -= StripPlacement::kFoldedTwips / StripPlacement::kTwipsPerPixel;
        QCOMPARE(WindowPlacement::freeArea(s), QRect(area.topLeft(), QPoint(area.right(), top - 1)));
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

    // The login window at one place: centred by its frame whether it opens
    // at a start (before the main window is mapped, when the window
    // manager's frame is not known yet) or after a logout (it sat 10 px
    // lower at a start, so a click aimed at 帳號 landed in 密碼).
    void theLoginOpensInOnePlace()
    {
        auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(mdi);
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        auto openLogin = [] {
            WindowRegistry::unload(QStringLiteral("Frm_login"));
            QWidget *login = WindowRegistry::window(QStringLiteral("Frm_login"));
            login->show();
            login->raise();
            (void)QTest::qWaitForWindowExposed(login);
            QTest::qWait(700);  // past the window manager's frame
            return login->frameGeometry();
        };
        mdi->hide();
        const QRect atStart = openLogin();
        mdi->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        const QRect afterLogout = openLogin();
        QCOMPARE(atStart, afterLogout);
        const QRect area = WindowPlacement::freeArea(mdi->screen());
        QVERIFY2(qAbs(afterLogout.center().x() - area.center().x()) <= 1 &&
                     qAbs(afterLogout.center().y() - area.center().y()) <= 1,
                 qPrintable(describe(afterLogout) + QStringLiteral(" not centred in ") + describe(area)));
        WindowRegistry::unload(QStringLiteral("Frm_login"));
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
        // The timed-reading windows open 80 px above the centre, as far as the
        // area lets them.
        const int raised = raisedBy(name);
        const int top = std::max(area.top(), area.top() + (area.height() - frame.height()) / 2 - raised);
        QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1 && qAbs(frame.top() - top) <= 1,
                 qPrintable(describe(frame) + QStringLiteral(" not centred in ") + describe(area)));
    }

    // ---- windows opened from the counter and the desk, after their own resizes ----

    void counterAndDeskWindowsFitAfterTheirOwnResizes_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("screen");
        for (const char *scene : {"status after a checkout", "desk with its book list", "cart adjuster"})
            for (const char *screen : {"small", "large"})
                QTest::newRow(qPrintable(QString::fromUtf8(scene) + QLatin1Char(' ') + QLatin1String(screen)))
                    << QString::fromUtf8(scene) << QString::fromLatin1(screen);
    }
    void counterAndDeskWindowsFitAfterTheirOwnResizes()
    {
        QFETCH(QString, scene);
        QFETCH(QString, screen);
        QScreen *s = screenNamed(screen);
        Frm_menu *menu = menuOn(s);
        memberOfTheDay();
        QWidget *w = nullptr;
        auto onScreen = [s](QWidget *window) {
            window->winId();
            window->windowHandle()->setScreen(s);
            window->show();
            return QTest::qWaitForWindowExposed(window);
        };
        if (scene == QStringLiteral("status after a checkout")) {
            auto *status = WindowRegistry::window<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
            QVERIFY(onScreen(status));
            Checkout::StatusFigures f;
            f.card = QStringLiteral("V1");
            f.due = QStringLiteral("12");
            f.Txtaco = {QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("0")};
            status->showRentalStatus(f);
            QCOMPARE(status->Labme[16]->text(), QStringLiteral("狀態：470點"));
            for (QWidget *b : std::initializer_list<QWidget *>{status->Command1, status->Cmdco, status->CanBut,
                                                               status->CanButa, status->CaBut})
                QVERIFY(b->isVisible());
            // The cart's books, a long title read whole (the list scrolls sideways to the rest).
            QCOMPARE(status->HFGrid->TextMatrix(1, 3), QStringLiteral("火影忍者 疾風傳 特別篇"));
            const QStringList cut = cutColumns(status->HFGrid);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
            w = status;
        } else if (scene == QStringLiteral("desk with its book list")) {
            auto *desk = WindowRegistry::window<Frm_user_viptemp>(QStringLiteral("Frm_user_viptemp"));
            QVERIFY(onScreen(desk));
            // Rows as tall as the shop's screen font draws them (30 px under X,
            // taller than the offscreen platform's).
            for (FlexGrid *g : {desk->HFGrid, desk->HFGrida})
                g->verticalHeader()->setDefaultSectionSize(30);
            desk->LoadDayMemberList();
            desk->PickMember(1);
            // The 逾期 list says where 手動續租 takes its books from: the 已租 list.
            desk->CdBut_Click(2);
            QVERIFY2(desk->Frame2->title().contains(QStringLiteral("由〔已租〕列表")), qPrintable(desk->Frame2->title()));
            QVERIFY(!desk->HFGrid->isVisible());
            desk->CeBut_Click();
            QVERIFY(desk->HFGrid->isVisible());
            desk->CdBut_Click(0);
            desk->HFGrida->setRow(1);
            desk->FillBookPanel();
            QCoreApplication::processEvents();
            QCOMPARE(desk->Txt[15]->text(), QStringLiteral("2027-01-15"));
            // The list of today's members and the member's books show three
            // rows each, with room for the sideways scroll bar a narrower font
            // or a longer text brings (on the shop's screen the lists showed
            // one and two rows).
            // Checked at the smallest height the layout may give them, where
            // the window's controls scroll.
            for (const FlexGrid *g : {desk->HFGrid, desk->HFGrida}) {
                const int least = std::max(g->minimumHeight(), g->minimumSizeHint().height());
                const int rows = least - g->horizontalHeader()->height() - 2 * g->frameWidth() -
                                 g->horizontalScrollBar()->sizeHint().height();
                QVERIFY2(rows >= 3 * g->rowHeight(0),
                         qPrintable(QStringLiteral("%1 px for rows of %2").arg(rows).arg(g->rowHeight(0))));
            }
            for (const FlexGrid *g : {desk->HFGrid, desk->HFGrida}) {
                if (!g->isVisible())
                    continue;  // the member's books stand in the place of today's members
                const QStringList cut = cutColumns(g);
                QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
            }
            w = desk;
        } else {
            auto *adjuster = WindowRegistry::window<Frm_user_addday>(QStringLiteral("Frm_user_addday"));
            QVERIFY(onScreen(adjuster));
            adjuster->LoadCartForAdjust();
            w = adjuster;
        }
        QCoreApplication::processEvents();
        QCOMPARE(w->screen(), s);
        const QRect frame = w->frameGeometry();
        const QRect area = WindowPlacement::freeArea(s);
        QVERIFY2(area.contains(frame), qPrintable(describe(frame) + QStringLiteral(" outside ") + describe(area) +
                                                  QStringLiteral(", needs ") + describe(QRect(QPoint(), w->minimumSizeHint()))));
        QVERIFY(!frame.intersects(menu->frameGeometry()));
        if (!qEnvironmentVariableIsEmpty("TAMREL_SHOTS"))
            w->grab().save(QDir(qEnvironmentVariable("TAMREL_SHOTS"))
                               .filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) +
                                         QStringLiteral(".png")));
        const QStringList cut = cutControls(w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // A window whose controls scroll does so up and down only, and not at
        // all where the screen has room.
        if (auto *scroll = w->findChild<QScrollArea *>(); scroll && scroll->widget()) {
            const QSize need = scroll->widget()->minimumSizeHint();
            const QSize room = scroll->viewport()->size();
            QVERIFY2(need.width() <= room.width(),
                     qPrintable(QStringLiteral("needs %1 px wide, has %2").arg(need.width()).arg(room.width())));
            // The desk with a book list open fits 1024 x 768 too: the list
            // stands in the place of today's members, and the quick buttons and
            // member boxes stay in sight (they fell below the window's edge).
            if (screen == QStringLiteral("large") || scene == QStringLiteral("desk with its book list"))
                QVERIFY2(need.height() <= room.height(),
                         qPrintable(QStringLiteral("needs %1 px high, has %2").arg(need.height()).arg(room.height())));
        }
    }

    // The counter fills the free area above the menu strip, and follows the
    // strip when it settles or moves after the counter was shown (at 1024 x 768
    // it reached 3 px under the strip that settled after it).
    void theCounterFillsTheFreeArea_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1024 x 768") << QStringLiteral("small");
        QTest::newRow("1280 x 1024") << QStringLiteral("large");
    }
    void theCounterFillsTheFreeArea()
    {
        QFETCH(QString, screen);
        QScreen *s = screenNamed(screen);
        Frm_menu *menu = menuOn(s);
        auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI"));
        auto *w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->winId();
        w->windowHandle()->setScreen(s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_COMPARE(w->frameGeometry(), WindowPlacement::freeArea(s));
        QVERIFY(!w->frameGeometry().intersects(menu->frameGeometry()));
        // The main window's status line moves up: the strip follows it, the counter the strip.
        mdi->setGeometry(s->availableGeometry().adjusted(0, 0, 0, -3));
        QTRY_COMPARE(menu->frameGeometry().bottom(), mdi->statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1);
        QTRY_COMPARE(w->frameGeometry(), WindowPlacement::freeArea(s));
        QVERIFY2(!w->frameGeometry().intersects(menu->frameGeometry()),
                 qPrintable(describe(w->frameGeometry()) + QStringLiteral(" under the strip at ") +
                            describe(menu->frameGeometry())));
        mdi->setGeometry(s->availableGeometry());
        QTRY_COMPARE(menu->frameGeometry().bottom(), mdi->statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1);
        QTRY_COMPARE(w->frameGeometry(), WindowPlacement::freeArea(s));
    }

    // The counter itself, a member signed in with a cart line: the member
    // panel shows 截止日 and the mobile number whole, and the cart's columns
    // (code, title, dates) are as wide as their texts.
    void theCounterShowsAMemberWhole_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1024 x 768") << QStringLiteral("small");
        QTest::newRow("1280 x 1024") << QStringLiteral("large");
    }
    void theCounterShowsAMemberWhole()
    {
        QFETCH(QString, screen);
        QScreen *s = screenNamed(screen);
        menuOn(s);
        auto *w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->winId();
        w->windowHandle()->setScreen(s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        memberOfTheDay();  // after the counter's load, which starts from an empty cart
        // The cart's font follows the screen's width from 1024 (the counter
        // is made on the first screen here): on the wider screen it is drawn
        // larger than the window's font the columns were measured in.
        if (screen == QStringLiteral("large")) {
            QFont larger = w->HFGrid->font();
            larger.setPointSizeF(larger.pointSizeF() * 1.25);
            w->HFGrid->setFont(larger);
        }
        w->Txt[1]->setText(QStringLiteral("V1"));
        w->Txt_KeyDown(1, 13, 0);
        w->ReloadCart();
        QCoreApplication::processEvents();
        // The panel's boxes at their full length, whatever the sign-in filled.
        w->Txt[21]->setText(QStringLiteral("2027-01-15"));
        w->Txt[8]->setText(QStringLiteral("0912345678"));
        // The rent mode the sign-in enters starts from an empty cart: the book
        // is scanned in after it (before, the cart came up empty at 1024 x 768).
        if (ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table()) == 0)
            cartLineOfTheDay();
        w->ReloadCart();
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(w->HFGrid->TextMatrix(1, 2), QStringLiteral("火影忍者 疾風傳 特別篇"));
        QCOMPARE(w->screen(), s);
        QStringList cut;
        for (int i : {1, 2, 6, 7, 8, 9, 21}) {
            const QLineEdit *box = w->Txt[size_t(i)];
            if (box->fontMetrics().horizontalAdvance(box->text()) + 8 > box->width())
                cut << QStringLiteral("Txt(%1) \"%2\" cut: %3 px for %4")
                           .arg(i)
                           .arg(box->text())
                           .arg(box->width())
                           .arg(box->fontMetrics().horizontalAdvance(box->text()));
        }
        cut << cutColumns(w->HFGrid);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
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
                                 "Frm_tools", "Frm_work_power", "Frm_user_fdayset", "Frm_feedbackset", "Frm_amtover_set"})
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
            // Every button of the first page is as tall as its caption (the
            // status panel's row was squeezed to half a line).
            QStringList squeezed;
            for (QWidget *b : w->findChildren<QWidget *>()) {
                if (!b->isVisibleTo(w) || !(qobject_cast<QAbstractButton *>(b) || qobject_cast<GlossButton *>(b)) ||
                    qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b) || shownText(b).isEmpty())
                    continue;
                if (b->height() < b->fontMetrics().height())
                    squeezed << QStringLiteral("\"%1\" %2 px high").arg(shownText(b)).arg(b->height());
            }
            QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join(QLatin1Char('\n'))));
            // Nothing lies outside the frame holding it (the status panel's
            // buttons hung below the tab page).
            const QStringList cut = cutControls(w);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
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

TAMREL_WINDOW_TEST_MAIN(TestWindowPlacement, kScreens)

#include "tstdb_windowplacement.moc"
