// Every registered window on a 1024 x 768 screen, as the shop's smallest
// screen shows it, over a small shop's rows (members of each kind, books,
// rentals out and back, a booth in use, goods), with the reading-profile
// strip folded on the menu: the frame (title bar included) lies wholly in the
// free area above the strip's band (the main window, the menu and the strip
// on the screen); every enabled button, box and list that is shown has a
// size and lies in the window's visible area, or in a scroll area that
// scrolls to it, and its main buttons (save, confirm, close) in sight without
// scrolling; no box is narrower than the widest line it shows; no two shown
// sibling controls overlap, except where a window puts one in the place of
// another on purpose (listed below). The test moves as a person does: it
// looks at the window as it opens, after every page of a tab widget, and
// after a click on the main window behind it, when the window and every
// window it raised must still stand above the main window. A failure names
// the window and the control.
#include "ShopRows.h"
#include "SmallShop.h"
#include "TestShop.h"
#include "WindowTesting.h"
#include "WindowRights.h"

#include "app/Frm_menu.h"
#include "app/TamrelMDI.h"
#include "counter/Frm_user_bk.h"
#include "controls/CMDButton.h"
#include "controls/DrawnCheck.h"
#include "controls/GlossButton.h"
#include "controls/GroupFrame.h"
#include "controls/flatbutton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "booths/UserCHSMod.h"
#include "history/Frm_vipddc.h"
#include "ui/MainWindowLink.h"
#include "ui/MessageDialog.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTimer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

#include <optional>

namespace {
using WindowTesting::describe;
using WindowTesting::shownText;

// Faults still known, by "window: fault" as the test prints it (the start of
// the fault's text is enough). Each entry says why it stays.
const QStringList &knownFaults()
{
    static const QStringList known{};
    return known;
}

// Sibling controls a window puts in one place on purpose (one is shown while
// the other is hidden, or one is laid over the other): "window: a | b".
const QStringList &placedTogether()
{
    static const QStringList together{};
    return together;
}

// The windows that keep places of their own outside the free area: the
// backdrop, the menu strip and the reading-profile strip docked on it.
bool standsOutsideTheFreeArea(const QString &window)
{
    return window == QLatin1String("TamrelMDI") || window == QLatin1String("Frm_menu") ||
           window == QLatin1String("Frm_vipddc");
}

// The reading-profile strip folded on the menu, as a member looked up leaves
// it: its band above the menu stays free of the other windows.
Frm_vipddc *dockStrip()
{
    auto *strip = WindowRegistry::window<Frm_vipddc>(QStringLiteral("Frm_vipddc"));
    if (!strip->isVisible())
        strip->show();
    strip->Cmdup_Click(1);
    return strip;
}

QString nameOf(const QWidget *c)
{
    QString n = QString::fromLatin1(c->metaObject()->className());
    if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
        n += QLatin1Char(' ') + c->objectName();
    const QVariant index = c->property("boxIndex");
    if (index.isValid())
        n += QStringLiteral("[%1]").arg(index.toInt());
    const QString text = shownText(c).simplified();
    if (!text.isEmpty())
        n += QStringLiteral(" \"%1\"").arg(text.left(20));
    return n;
}

// A part of another control (a combo's line, a list's header or cells, a tab
// bar's scroll arrows), not a control of the window's own.
bool isPartOfAControl(const QWidget *c, const QWidget *window)
{
    for (const QWidget *p = c->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QTabBar *>(p) || qobject_cast<const GlossButton *>(p) ||
            qobject_cast<const flatbutton *>(p) || qobject_cast<const CMDButton *>(p) ||
            qobject_cast<const DrawnCheck *>(p))
            return true;
        if (qobject_cast<const QAbstractScrollArea *>(p) && !qobject_cast<const QScrollArea *>(p))
            return true;
    }
    return false;
}

// A button, a box or a list the operator works.
bool isControl(const QWidget *c)
{
    return qobject_cast<const QAbstractButton *>(c) || qobject_cast<const GlossButton *>(c) ||
           qobject_cast<const flatbutton *>(c) || qobject_cast<const CMDButton *>(c) ||
           qobject_cast<const DrawnCheck *>(c) || qobject_cast<const QLineEdit *>(c) ||
           qobject_cast<const QComboBox *>(c) || qobject_cast<const QAbstractSpinBox *>(c) ||
           qobject_cast<const QTextEdit *>(c) || qobject_cast<const QPlainTextEdit *>(c) ||
           (qobject_cast<const QAbstractItemView *>(c) && !qobject_cast<const QHeaderView *>(c));
}

bool enabled(const QWidget *c)
{
    if (auto *f = qobject_cast<const flatbutton *>(c))
        return f->isEnabled() && c->QWidget::isEnabled();
    if (auto *m = qobject_cast<const CMDButton *>(c))
        return m->isEnabled() && c->QWidget::isEnabled();
    if (auto *d = qobject_cast<const DrawnCheck *>(c))
        return d->isEnabled() && c->QWidget::isEnabled();
    if (auto *g = qobject_cast<const GlossButton *>(c))
        return g->property("Enabled").toBool() && c->QWidget::isEnabled();
    return c->isEnabled();
}

// The part of the window a control is seen through: the window, cut by every
// frame holding it, up to the content of a scroll area (which scrolls to any
// place of its content).
QRect seenThrough(const QWidget *c, const QWidget *window, bool *scrolls)
{
    *scrolls = false;
    QRect area(c->mapTo(window, QPoint(0, 0)), c->size());
    QRect room = area;
    for (const QWidget *p = c->parentWidget(); p; p = p->parentWidget()) {
        const QRect r(p->mapTo(window, QPoint(0, 0)), p->size());
        room &= r;
        if (p == window)
            break;
        if (p->parentWidget() && qobject_cast<const QScrollArea *>(p->parentWidget()->parentWidget())) {
            *scrolls = true;
            break;
        }
    }
    return room;
}

// A button that saves, confirms or closes: in sight without scrolling, the
// window's own and one of a page, a group or a panel alike (a tool's own 儲存
// or 確定) whenever its part is shown.
bool isMainButton(const QWidget *c)
{
    if (!qobject_cast<const QAbstractButton *>(c) && !qobject_cast<const GlossButton *>(c) &&
        !qobject_cast<const flatbutton *>(c) && !qobject_cast<const CMDButton *>(c))
        return false;
    static const QRegularExpression words(QStringLiteral("儲存|存檔|確定|確認|離開|關閉|結束|Esc"));
    return words.match(shownText(c)).hasMatch();
}

// The room a box gives its text, and the widest line it shows: a box
// narrower than its line cuts a figure or a name.
struct TextRoom {
    int room = 0, widest = 0;
    QString line;
};

std::optional<TextRoom> textRoom(const QWidget *c)
{
    if (auto *e = qobject_cast<const QLineEdit *>(c)) {
        if (e->echoMode() != QLineEdit::Normal || e->text().isEmpty())
            return std::nullopt;
        const QMargins m = e->textMargins();
        // The frame and the line edit's own 2 px on each side.
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        return TextRoom{e->width() - 2 * frame - 4 - m.left() - m.right(),
                        e->fontMetrics().horizontalAdvance(e->text()), e->text()};
    }
    if (auto *b = qobject_cast<const QComboBox *>(c)) {
        if (b->isEditable() || b->currentText().isEmpty())
            return std::nullopt;
        QStyleOptionComboBox o;
        o.initFrom(b);
        o.editable = false;
        const QRect field = b->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, b);
        return TextRoom{field.width(), b->fontMetrics().horizontalAdvance(b->currentText()), b->currentText()};
    }
    // A text box that does not wrap: its widest line against its page.
    auto widestLine = [](const QAbstractScrollArea *t, const QTextDocument *d, const QString &text) {
        TextRoom r{t->viewport()->width() - 2 * int(d->documentMargin()), 0, {}};
        for (const QString &l : text.split(QLatin1Char('\n')))
            if (const int w = t->fontMetrics().horizontalAdvance(l); w > r.widest)
                r = TextRoom{r.room, w, l};
        return r.widest > 0 ? std::optional(r) : std::nullopt;
    };
    if (auto *t = qobject_cast<const QPlainTextEdit *>(c))
        return t->lineWrapMode() == QPlainTextEdit::NoWrap ? widestLine(t, t->document(), t->toPlainText()) : std::nullopt;
    if (auto *t = qobject_cast<const QTextEdit *>(c))
        return t->lineWrapMode() == QTextEdit::NoWrap ? widestLine(t, t->document(), t->toPlainText()) : std::nullopt;
    return std::nullopt;
}

// Whether the window system keeps the window above the one it is transient
// for: X11 is told so of these kinds alone (a plain window's transient parent
// stays the toolkit's own affair).
bool keptAboveItsParent(const QWindow *w)
{
    switch (w->type()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Drawer: return true;
    default: return false;
    }
}

// Whether the window stands above `below` in the window system's order,
// whatever is clicked: it is a transient window of it, or of one that is.
bool standsAbove(const QWidget *w, const QWidget *below)
{
    const QWindow *target = below->windowHandle();
    for (const QWindow *at = w->windowHandle(); at && keptAboveItsParent(at); at = at->transientParent())
        if (at->transientParent() == target)
            return true;
    return false;
}

class Faults {
public:
    explicit Faults(const QString &window) : m_window(window) {}
    void add(const QString &fault)
    {
        const QString line = m_window + QStringLiteral(": ") + fault;
        if (m_seen.contains(line))
            return;
        m_seen << line;
        for (const QString &known : knownFaults())
            if (line.startsWith(known)) {
                m_allowed << line;
                return;
            }
        m_new << line;
    }
    QStringList found() const { return m_new; }
    QStringList allowed() const { return m_allowed; }

private:
    QString m_window;
    QSet<QString> m_seen;
    QStringList m_new, m_allowed;
};

void checkControls(QWidget *window, const QString &name, Faults &faults)
{
    QHash<QWidget *, QList<QWidget *>> byParent;
    for (QWidget *c : window->findChildren<QWidget *>()) {
        // The controls of the window's own (not of a window it holds, as the
        // main window holds the docked strip).
        if (c->window() != window || !c->isVisibleTo(window) || !isControl(c) || isPartOfAControl(c, window))
            continue;
        byParent[c->parentWidget()] << c;
        if (!enabled(c))
            continue;
        if (c->width() <= 0 || c->height() <= 0) {
            faults.add(nameOf(c) + QStringLiteral(" has no size (%1x%2)").arg(c->width()).arg(c->height()));
            continue;
        }
        bool scrolls = false;
        const QRect room = seenThrough(c, window, &scrolls);
        const QRect whole(c->mapTo(window, QPoint(0, 0)), c->size());
        if (room != whole)
            faults.add(nameOf(c) + QStringLiteral(" at %1 is seen only at %2").arg(describe(whole), describe(room)));
        if (scrolls && isMainButton(c)) {
            // In a scroll area: in sight only where its viewport shows it now.
            for (const QWidget *p = c->parentWidget(); p && p != window; p = p->parentWidget())
                if (auto *area = qobject_cast<const QScrollArea *>(p)) {
                    const QWidget *view = area->viewport();
                    const QRect inView(c->mapTo(view, QPoint(0, 0)), c->size());
                    if (!view->rect().contains(inView))
                        faults.add(nameOf(c) + QStringLiteral(" needs scrolling to be seen (at %1 in a view of %2)")
                                                   .arg(describe(inView), describe(view->rect())));
                    break;
                }
        }
    }
    // Every box shown, enabled or not: its text whole (a read-only figure too).
    for (QWidget *c : window->findChildren<QWidget *>()) {
        if (c->window() != window || !c->isVisibleTo(window) || isPartOfAControl(c, window))
            continue;
        if (const std::optional<TextRoom> r = textRoom(c); r && r->widest > r->room)
            faults.add(nameOf(c) + QStringLiteral(" is %1 px for \"%2\" (%3 px)")
                                       .arg(r->room)
                                       .arg(r->line.left(30))
                                       .arg(r->widest));
    }
    for (auto it = byParent.cbegin(); it != byParent.cend(); ++it) {
        const QList<QWidget *> &kids = it.value();
        for (qsizetype i = 0; i < kids.size(); ++i)
            for (qsizetype j = i + 1; j < kids.size(); ++j) {
                const QRect a = kids[i]->geometry(), b = kids[j]->geometry();
                if (!a.intersects(b) || a.intersected(b).isEmpty())
                    continue;
                const QString pair = nameOf(kids[i]) + QStringLiteral(" | ") + nameOf(kids[j]);
                const QString pairBack = nameOf(kids[j]) + QStringLiteral(" | ") + nameOf(kids[i]);
                if (placedTogether().contains(name + QStringLiteral(": ") + pair) ||
                    placedTogether().contains(name + QStringLiteral(": ") + pairBack))
                    continue;
                faults.add(pair + QStringLiteral(" overlap at ") + describe(a.intersected(b)));
            }
    }
}
}  // namespace

class TestEveryWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QStringList allowedSeen;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        WindowTesting::signInClerk();
        SmallShop::fill();
        // A window's notice answers its first button; an input box is cancelled.
        Msg::setScript(nullptr);
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(); });
        auto *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        mdi->showMaximized();
        auto *menu = WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"));
        menu->placeOnScreen(QGuiApplication::primaryScreen());
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The menu settles on the main window's status line once that is
        // laid out: a window opened before sized itself for a free area
        // that then shrank under it (the first window of the run failed).
        QTRY_COMPARE(menu->frameGeometry().bottom(), mdi->statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1);
        // The gated windows open (the menu keeps the buttons it showed).
        grantWindowRights();
    }
    // The backdrop, the menu and the strip stay, as through a working day.
    void cleanup()
    {
        WindowTesting::unloadWindowsBut(
            {QStringLiteral("TamrelMDI"), QStringLiteral("Frm_menu"), QStringLiteral("Frm_vipddc")});
    }
    void cleanupTestCase()
    {
        if (MainWindowLink *main = MainWindowLink::find())
            main->allowExit();
        WindowTesting::unloadWindowsBut();
        shop.reset();
        if (!allowedSeen.isEmpty())
            qInfo("%s", qPrintable(QStringLiteral("known faults still there:\n") + allowedSeen.join(QLatin1Char('\n'))));
    }

    // At a login the menu's load shows the strip while the menu is still being
    // built: the strip docks on that menu all the same, and follows it onto
    // the main window's status line (it stayed where a menu at the screen's
    // bottom would stand, inside the settled menu).
    void theStripShownAtALoginDocksOnTheMenu()
    {
        WindowRegistry::unload(QStringLiteral("Frm_vipddc"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        auto *menu = WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"));
        auto *strip = WindowRegistry::find<Frm_vipddc>(QStringLiteral("Frm_vipddc"));
        QVERIFY2(strip && strip->isVisible(), "the menu's load did not show the strip");
        menu->placeOnScreen(QGuiApplication::primaryScreen());
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QTRY_COMPARE(menu->frameGeometry().bottom(), mdi->statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1);
        QTRY_COMPARE(strip->frameGeometry().bottom() + 1, menu->frameGeometry().top());
        QVERIFY2(!strip->frameGeometry().intersects(menu->frameGeometry()),
                 qPrintable(describe(strip->frameGeometry()) + QStringLiteral(" over the menu at ") +
                            describe(menu->frameGeometry())));
        // The counter, raised whenever a member is cleared, stays above the
        // strip's band: it needed 21 px more than the room there and covered it.
        QWidget *counter = WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        counter->show();
        QVERIFY(QTest::qWaitForWindowExposed(counter));
        QTRY_COMPARE(counter->frameGeometry(), WindowPlacement::freeArea(QGuiApplication::primaryScreen()));
        QVERIFY2(!counter->frameGeometry().intersects(strip->frameGeometry()),
                 qPrintable(describe(counter->frameGeometry()) + QStringLiteral(" covers the strip at ") +
                            describe(strip->frameGeometry())));
        // So does 累加設定, whose least height was a few pixels more than the room.
        QWidget *rules = WindowRegistry::window(QStringLiteral("Frm_bk_addday"));
        rules->show();
        QVERIFY(QTest::qWaitForWindowExposed(rules));
        const QRect free = WindowPlacement::freeArea(QGuiApplication::primaryScreen());
        QVERIFY2(free.contains(rules->frameGeometry()),
                 qPrintable(describe(rules->frameGeometry()) + QStringLiteral(" outside ") + describe(free)));
    }

    // The reading-profile strip docks on the menu's top edge: over none of the
    // menu's buttons (it lay over the first row, or under the menu), and
    // the windows' free area leaves its folded band alone, so nothing covers it.
    void theStripDocksAboveTheMenu()
    {
        QWidget *menu = WindowRegistry::window(QStringLiteral("Frm_menu"));
        auto *strip = WindowRegistry::window<Frm_vipddc>(QStringLiteral("Frm_vipddc"));
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip));
        // Folded again ("-"), it places itself on the menu where that stands now.
        QTest::qWait(20);
        strip->Cmdup_Click(1);
        const QRect band = strip->frameGeometry();
        QVERIFY2(!band.intersects(menu->frameGeometry()),
                 qPrintable(describe(band) + QStringLiteral(" over the menu at ") + describe(menu->frameGeometry())));
        QCOMPARE(band.bottom() + 1, menu->frameGeometry().top());
        const QRect free = WindowPlacement::freeArea(QGuiApplication::primaryScreen());
        QVERIFY2(!free.intersects(band), qPrintable(describe(free) + QStringLiteral(" covers ") + describe(band)));
        strip->hide();
        QCOMPARE(WindowPlacement::freeArea(QGuiApplication::primaryScreen()).bottom() + 1, menu->frameGeometry().top());
    }

    // A prompt stays above the window it belongs to whatever is clicked:
    // 包月續包's member-card prompt over the counter (it opened under it,
    // which then stood greyed and dead with no prompt in sight), and the
    // login window over the main window (a click on the main window's
    // background sent it behind, leaving an empty grey screen).
    void aPromptStaysOnTopAfterAClickOnTheMainWindow()
    {
        auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI"));
        auto *counter = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(mdi && counter);
        counter->show();
        QVERIFY(QTest::qWaitForWindowExposed(counter));
        counter->CnewBut_Click(1);
        QWidget *prompt = WindowRegistry::find(QStringLiteral("Frm_user_input"));
        QVERIFY(prompt && prompt->isVisible());
        QVERIFY(!counter->isEnabled());
        for (QWidget *clicked : {static_cast<QWidget *>(mdi), static_cast<QWidget *>(counter), static_cast<QWidget *>(mdi)}) {
            QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(clicked->width() / 2, clicked->height() / 2));
            QCoreApplication::processEvents();
            QVERIFY(prompt->isVisible());
            QVERIFY2(standsAbove(prompt, counter), "the prompt can go behind the counter");
            QVERIFY2(standsAbove(prompt, mdi), "the prompt can go behind the main window");
        }
        WindowRegistry::unload(prompt);
        WindowRegistry::unload(counter);

        QWidget *login = WindowRegistry::window(QStringLiteral("Frm_login"));
        QVERIFY(login);
        login->show();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        QTest::mouseClick(mdi, Qt::LeftButton, {}, QPoint(mdi->width() / 2, mdi->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY(login->isVisible());
        QVERIFY2(standsAbove(login, mdi), "the login window can go behind the main window");
    }

    // Every message box, question and input box fits the screen: a refusal
    // listing 500 wrong cells (an import's) kept its 確定 below the screen's
    // edge in a box 1010 px high. The box lies in the screen with its
    // buttons whole, and its text scrolls to the last line inside it.
    void everyBoxFitsTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("scrolls");
        QStringList cells;
        for (int i = 1; i <= 500; ++i)
            cells << QStringLiteral("第 %1 列 C 欄(內租金):不是整數,請輸入整數的金額").arg(i + 1);
        const QString list = QStringLiteral("匯入失敗,未寫入任何書籍: 下列 500 個儲存格的內容不正確:\n") +
                             cells.join(QLatin1Char('\n'));
        QTest::newRow("a refusal of 500 lines") << list << int(Msg::Ok) << false << true;
        QTest::newRow("a question of 500 lines") << list + QStringLiteral("\n仍要繼續?") << int(Msg::YesNoCancel)
                                                 << false << true;
        QTest::newRow("an input box under 500 lines") << list << int(Msg::OkCancel) << true << true;
        QTest::newRow("a line without spaces") << QStringLiteral("無法寫入:") + QString(400, QLatin1Char('x'))
                                               << int(Msg::Ok) << false << false;
        QTest::newRow("a short notice") << QStringLiteral("已登記完成") << int(Msg::Ok) << false << false;
    }
    void everyBoxFitsTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(int, buttons);
        QFETCH(bool, input);
        QFETCH(bool, scrolls);
        Msg::clearScript();
        InputBox::clearScript();
        auto scriptAgain = qScopeGuard([] {
            Msg::setScript(nullptr);
            InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(); });
        });
        QWidget *menu = WindowRegistry::window(QStringLiteral("Frm_menu"));
        QStringList faults;
        bool looked = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *message = qobject_cast<MessageDialog *>(box);
            auto *text = box ? box->findChild<QScrollArea *>(QStringLiteral("tamrel_msgbox_text")) : nullptr;
            if (!box || !box->isVisible() || !text || (!message && !qobject_cast<InputDialog *>(box)))
                return;
            poll.stop();
            QTest::qWait(50);
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            if (!screen.contains(box->frameGeometry()))
                faults << QStringLiteral("frame %1 off the screen %2").arg(describe(box->frameGeometry()), describe(screen));
            Faults seen(QStringLiteral("MessageDialog"));
            checkControls(box, QStringLiteral("MessageDialog"), seen);
            faults << seen.found();
            QScrollBar *bar = text->verticalScrollBar();
            if (scrolls != (bar->maximum() > 0))
                faults << QStringLiteral("the text scrolls: %1 (range %2)").arg(bar->maximum() > 0).arg(bar->maximum());
            // Scrolled to its end, the last line is in sight.
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            const QWidget *label = text->widget();
            const QRect inView(label->mapTo(text->viewport(), QPoint(0, 0)), label->size());
            if (inView.bottom() > text->viewport()->height() + label->fontMetrics().lineSpacing())
                faults << QStringLiteral("its last line lies below the view (%1 in %2)")
                              .arg(describe(inView), describe(text->viewport()->rect()));
            if (!qEnvironmentVariableIsEmpty("TAMREL_SHOTS"))
                box->grab().save(QDir(qEnvironmentVariable("TAMREL_SHOTS"))
                                     .filePath(QStringLiteral("box-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
            QTest::qWait(600);  // past the keys typed ahead
            looked = true;
            if (message)
                message->answerButton(message->escapeAnswer())->click();
            else
                box->reject();
        });
        poll.start();
        if (input)
            QVERIFY(!InputBox::ask(text, QStringLiteral("輸入"), QString(), menu));
        else
            Msg::show(text, Msg::Warning, QStringLiteral("匯入書籍"), Msg::Buttons(buttons), menu);
        QVERIFY(looked);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyWindowIsWholeAndUsable_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : WindowRegistry::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyWindowIsWholeAndUsable()
    {
        QFETCH(QString, name);
        Frm_vipddc *strip = dockStrip();
        QVERIFY(QTest::qWaitForWindowExposed(strip));
        QWidget *w = WindowRegistry::window(name);
        QVERIFY(w);
        if (!w->isVisible())
            w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The strip shows its controls unfolded (folded, a band of tab captions).
        if (auto *strip = qobject_cast<Frm_vipddc *>(w))
            strip->Cmdup_Click(0);
        QCoreApplication::processEvents();
        Faults faults(name);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        auto lookOnce = [&](const QString &when, Faults &seen) {
            const QRect frame = w->frameGeometry();
            if (!screen.contains(frame))
                seen.add(QStringLiteral("frame %1 off the screen%2").arg(describe(frame), when));
            if (!strip->isVisible())
                seen.add(QStringLiteral("the reading-profile strip was hidden%1").arg(when));
            const QRect free = WindowPlacement::freeArea(QGuiApplication::primaryScreen());
            if (!standsOutsideTheFreeArea(name) && !free.contains(frame))
                seen.add(QStringLiteral("frame %1 outside the free area %2 above the strip%3")
                             .arg(describe(frame), describe(free), when));
            checkControls(w, name, seen);
        };
        // Frames that set their margins once drawn lay their controls out
        // again, later on a loaded machine: a fault counts when it is still
        // there after the window had two seconds to settle.
        auto look = [&](const QString &when) {
            QTest::qWait(20);
            QElapsedTimer settling;
            settling.start();
            for (;;) {
                Faults seen(name);
                lookOnce(when, seen);
                if (seen.found().isEmpty() || settling.elapsed() > 2000) {
                    for (const QString &line : seen.found() + seen.allowed())
                        faults.add(line.mid(name.size() + 2));
                    return;
                }
                QTest::qWait(50);
            }
        };
        look(QString());
        // A click on the main window's background, as a person's that missed
        // the window: the window and every window it raised stay above it,
        // and look the same after.
        auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI"));
        auto clickTheMainWindow = [&](const QString &when) {
            if (!mdi || w == mdi)
                return;
            QTest::mouseClick(mdi, Qt::LeftButton, {}, QPoint(mdi->width() / 2, mdi->height() / 2));
            QCoreApplication::processEvents();
            if (!w->isVisible())
                faults.add(QStringLiteral("closed by a click on the main window%1").arg(when));
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (!top->isVisible() || top == mdi || standsOutsideTheFreeArea(top->objectName()))
                    continue;
                if (!standsAbove(top, mdi))
                    faults.add(QStringLiteral("%1 goes behind the main window at a click on it%2")
                                   .arg(top == w ? QStringLiteral("it") : nameOf(top), when));
            }
            look(when);
        };
        clickTheMainWindow(QStringLiteral(" (after a click on the main window)"));
        // TAMREL_SHOTS=folder keeps a picture of each window as the test saw it.
        if (!qEnvironmentVariableIsEmpty("TAMREL_SHOTS"))
            w->grab().save(QDir(qEnvironmentVariable("TAMREL_SHOTS")).filePath(name + QStringLiteral(".png")));
        for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
            if (!tabs->isVisibleTo(w))
                continue;
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i)
                if (i != was && tabs->isTabEnabled(i)) {
                    tabs->setCurrentIndex(i);
                    look(QStringLiteral(" (page %1)").arg(tabs->tabText(i)));
                }
            tabs->setCurrentIndex(was);
            // Back on its first page after the others were shown (a page
            // shown once may leave the window taller than the screen).
            look(QStringLiteral(" (page %1 again)").arg(tabs->tabText(was)));
            clickTheMainWindow(QStringLiteral(" (page %1, after a click on the main window)").arg(tabs->tabText(was)));
        }
        // A group frame the window was designed with stands on it, in its stored look.
        for (const QString &instance : {QStringLiteral("GroupFrame1"), QStringLiteral("GroupFrame2")}) {
            bool stored = false;
            GroupFrame::storedSettings(QString::fromLatin1(w->metaObject()->className()), instance, &stored);
            if (stored && !w->findChild<GroupFrame *>(instance))
                faults.add(QStringLiteral("its group frame %1 is not placed").arg(instance));
        }
        allowedSeen << faults.allowed();
        QVERIFY2(faults.found().isEmpty(), qPrintable(faults.found().join(QLatin1Char('\n'))));
    }
};

TAMREL_WINDOW_TEST_MAIN(TestEveryWindow, WindowTesting::kSmallScreen)

#include "tstdb_everywindow.moc"
