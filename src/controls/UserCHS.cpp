/*
 * Shows one booth as a fixed-size tile of labels and eight buttons. m_state holds the data:
 * setters, timer ticks and confirmed dialogs change it, and render copies it to the labels, the
 * button visibility and Timer1. A click goes to openDialog, which fills m_exchange, hands it to a
 * dialog from WindowRegistry and waits in a local event loop until that dialog hides or is
 * destroyed; a Result of -1 then takes the exchange into m_state and emits confirmed.
 */
#include "controls/UserCHS.h"

#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "ui/EventHook.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QEventLoop>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

using Button = BoothTileState::Button;

// 細明體 where the shop has it; sizes in pixels, the design's points at 96 dpi.
QFont tileFont(int pixels, bool bold, bool latin = false)
{
    QFont f;
    if (latin)
        f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    else
        f.setFamilies({QStringLiteral("細明體"), QStringLiteral("MingLiU"), QStringLiteral("PMingLiU"),
                       QStringLiteral("Noto Sans CJK TC")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Takes 0xRRGGBB, not the byte order of OLE colours. Zero padding keeps six digits, so 0x0000FF
// gives #0000ff; a value above 0xFFFFFF would give more than six.
QString rgb(quint32 colour) { return QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0')); }

// A label with a thin border; background "" for transparent.
QLabel *placedLabel(QWidget *parent, QRect place, const QString &text, const QFont &font, const QString &background,
                    const QString &foreground = QStringLiteral("#000000"), bool right = false)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(font);
    l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // Both colours are kept on the label so that setBackground can compare the old background and
    // rebuild the whole style sheet with the same text colour.
    l->setProperty("background", background);
    l->setProperty("foreground", foreground);
    l->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #404040; padding: 0 1px; color: %1; background: %2; }")
                         .arg(foreground, background.isEmpty() ? QStringLiteral("transparent") : background));
    return l;
}

void setBackground(QLabel *l, const QString &background)
{
    // render comes here about once a second; an unchanged colour returns early and spares Qt
    // parsing and applying the style sheet again.
    if (l->property("background").toString() == background)
        return;
    l->setProperty("background", background);
    l->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #404040; padding: 0 1px; color: %1; background: %2; }")
                         .arg(l->property("foreground").toString(),
                              background.isEmpty() ? QStringLiteral("transparent") : background));
}

QPushButton *tileButton(QWidget *parent, QRect place, const QString &caption, quint32 colour, int pixels,
                    const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(place);
    b->setFont(tileFont(pixels, true));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::TabFocus);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #606060; border-radius: 2px; "
                                    "padding: 0; } QPushButton:pressed { background: #c0c0c0; }")
                         .arg(rgb(colour)));
    return b;
}

}  // namespace

UserCHS::UserCHS(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    const QFont big = tileFont(21, true), middle = tileFont(16, true), plain = tileFont(16, false);
    const QString white = QStringLiteral("#ffffff");

    // Places are fixed pixels, and neighbours in the label rows leave a gap of one: the label at x
    // 2 is 45 wide and fills 2 to 46, so the next starts at 48. These rows end at x 316, so
    // widening one label means moving or narrowing others in its row.
    LabTitle = placedLabel(this, {2, 2, 315, 25}, {}, big, {});
    LabId = placedLabel(this, {2, 28, 45, 25}, QStringLiteral("0"), tileFont(18, true, true), white,
                  QStringLiteral("#0000ff"), true);
    LabFlag = placedLabel(this, {48, 28, 143, 25}, {}, big, white);
    Label1 = placedLabel(this, {193, 28, 46, 25}, QStringLiteral("人數"), tileFont(19, true), {}, QStringLiteral("#000000"),
                   true);
    LabPepo = placedLabel(this, {240, 28, 47, 25}, QStringLiteral("0"), big, {}, QStringLiteral("#000000"), true);
    Cmdaddpepo = tileButton(this, {288, 28, 29, 25}, QStringLiteral("調"), 0xFFFFFF, 15, QStringLiteral("包廂增加人數"));
    Label2 = placedLabel(this, {2, 54, 45, 21}, QStringLiteral("開始:"), plain, white, QStringLiteral("#0000ff"));
    LabStart = placedLabel(this, {48, 54, 191, 21}, {}, middle, {});
    LabMode = placedLabel(this, {240, 54, 77, 21}, {}, middle, {}, QStringLiteral("#ff0000"));
    Label3 = placedLabel(this, {2, 76, 45, 21}, QStringLiteral("截止:"), plain, white, QStringLiteral("#ff0000"));
    LabEnd = placedLabel(this, {48, 76, 191, 21}, {}, middle, {});
    Cmdaddhour = tileButton(this, {240, 76, 77, 21}, QStringLiteral("加減時數"), 0xFFFFFF, 13, QStringLiteral("包時增加時數"));
    Label4 = placedLabel(this, {2, 98, 45, 21}, QStringLiteral("經過:"), plain, white);
    LabHave = placedLabel(this, {48, 98, 191, 21}, m_state.elapsed, middle, {});
    LabRemind = placedLabel(this, {240, 98, 77, 21}, {}, middle, {}, QStringLiteral("#ff0000"));
    Cmdstart = tileButton(this, {2, 122, 45, 25}, QStringLiteral("計時"), 0xFFC0C0, 15, QStringLiteral("計時"));
    Cmdstat = tileButton(this, {62, 122, 47, 25}, QStringLiteral("狀態"), 0xFFFFFF, 15, QStringLiteral("包廂現在狀態設定"));
    Cmdconvert = tileButton(this, {112, 122, 47, 25}, QStringLiteral("轉廂"), 0xFFFFFF, 15, QStringLiteral("轉至其他包廂"));
    Cmdshop = tileButton(this, {172, 122, 47, 25}, QStringLiteral("點餐"), 0xFFE0C0, 15, QStringLiteral("購買餐飲商品"));
    Cmdtrans = tileButton(this, {222, 122, 45, 25}, QStringLiteral("明細"), 0xFFFFFF, 15, QStringLiteral("包廂歷史消費記錄"));
    Cmdend = tileButton(this, {270, 122, 47, 25}, QStringLiteral("結帳"), 0xFFC0C0, 15, QStringLiteral("結束包廂使用,並結帳"));

    for (Button b : {Button::AddPeople, Button::AddHour, Button::Start, Button::State, Button::Convert, Button::Shop,
                     Button::Trans, Button::End})
        connect(button(b), &QPushButton::clicked, this, [this, b] { openDialog(b); });
    // Reading order: the people button, the hours button, then the bottom row.
    setTabOrder(Cmdaddpepo, Cmdaddhour);
    setTabOrder(Cmdaddhour, Cmdstart);
    setTabOrder(Cmdstart, Cmdstat);
    setTabOrder(Cmdstat, Cmdconvert);
    setTabOrder(Cmdconvert, Cmdshop);
    setTabOrder(Cmdshop, Cmdtrans);
    setTabOrder(Cmdtrans, Cmdend);

    // Left stopped here; render starts and stops it to follow m_state.clockOn, whereas Timer2 runs
    // for the life of the tile.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &UserCHS::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &UserCHS::Timer2_Timer);
    Timer2->start();
    render();
}

QPushButton *UserCHS::button(Button b) const
{
    // A new button needs a case here and in dialogOf, and a place in the button lists of the
    // constructor and render, which use the result without a null check.
    switch (b) {
    case Button::AddPeople: return Cmdaddpepo;
    case Button::AddHour: return Cmdaddhour;
    case Button::Start: return Cmdstart;
    case Button::State: return Cmdstat;
    case Button::Convert: return Cmdconvert;
    case Button::Shop: return Cmdshop;
    case Button::Trans: return Cmdtrans;
    case Button::End: return Cmdend;
    }
    return nullptr;
}

QString UserCHS::dialogOf(Button b)
{
    switch (b) {
    case Button::Start: return QStringLiteral("Frm_chs_start");
    case Button::AddHour: return QStringLiteral("Frm_chs_addhours");
    case Button::AddPeople: return QStringLiteral("Frm_chs_addpepo");
    case Button::State: return QStringLiteral("Frm_chs_statflag");
    case Button::Convert: return QStringLiteral("Frm_chs_tosysid");
    case Button::Shop: return QStringLiteral("Frm_chs_shop");
    case Button::Trans: return QStringLiteral("Frm_chs_translog");
    case Button::End: return QStringLiteral("Frm_chs_close");
    }
    return {};
}

void UserCHS::setOid(const QString &v)
{
    m_state.id = v;
    render();
}

void UserCHS::setOtitle(const QString &v)
{
    m_state.title = v;
    render();
}

void UserCHS::setOpepo(const QString &v)
{
    m_state.people = v;
    render();
}

void UserCHS::setOstarthms(const QString &v)
{
    m_state.start = v;
    render();
}

void UserCHS::setOendhms(const QString &v)
{
    m_state.end = v;
    render();
}

void UserCHS::setOflag(const QString &v)
{
    m_state.flag = v;
    render();
}

QString UserCHS::panelCaption() const
{
    // The id goes through a number to lose blanks and leading zeros: " 0012 " gives #12. Text that
    // isn't a number, or is empty, gives #0.
    return QStringLiteral("#") + QString::number(m_state.sysId.trimmed().toLongLong()) + QStringLiteral(" 編號：")
        + m_state.id + QStringLiteral(" 名稱：") + m_state.title;
}

void UserCHS::Timer1_Timer()
{
    m_state.clockTick(Clock::now());
    render();
}

void UserCHS::Timer2_Timer()
{
    m_state.keeperTick(Clock::now());
    render();
}

void UserCHS::openDialog(Button b)
{
    m_state.prepare(b, m_exchange);
    const QString name = dialogOf(b);
    if (!WindowRegistry::has(name)) {
        publicMod::notAvailable(button(b)->text(), window());
        return;
    }
    // A QPointer, because the calls below may run code that destroys the dialog; it is checked
    // again after openFor, show and the wait.
    QPointer<QWidget> dialog = WindowRegistry::window(name);
    if (!dialog)
        return;
    // The exchange can be handed just to a window that implements BoothTileDialog; another kind is
    // unloaded and the click ends there.
    auto *seat = dynamic_cast<BoothTileDialog *>(dialog.data());
    if (!seat) {
        WindowRegistry::unload(name);
        return;
    }
    // Owned by the window of the tile: when it closes the window manager
    // gives the focus back to the counter, which stays above the main window
    // (owned by the main window, closing it raised that over the counter).
    // Owned before it reads its booth, so the box that counts while it reads
    // stands over the counter, whose clicks wait meanwhile.
    if (QWidget *owner = window(); owner && dialog->parentWidget() != owner)
        dialog->setParent(owner, dialog->windowFlags() | Qt::Window);
    // The dialog gets a pointer to m_exchange, so what it writes there can still be read once the
    // dialog is unloaded.
    seat->openFor(&m_exchange);
    if (!dialog)
        return;
    if (auto *panel = dialog->findChild<GradPanel *>(QStringLiteral("GradP1")))
        panel->setCaption(panelCaption());
    dialog->setWindowModality(Qt::ApplicationModal);
    // The local loop holds this method until the dialog is finished while events go on being
    // processed, so both timers can keep the tile up to date meanwhile.
    QEventLoop wait;
    EventHook::on(dialog, QEvent::Hide, [&wait](QEvent *) {
        wait.quit();
        return false;
    }, &wait);
    // A dialog deleted outright may send no Hide event, and the loop would then wait without end.
    connect(dialog, &QObject::destroyed, &wait, &QEventLoop::quit);
    dialog->show();
    // A dialog that closed itself during show has already called quit, which has no effect on a
    // loop not yet running; entering exec then would wait for a second end.
    if (dialog && dialog->isVisible())
        wait.exec();
    if (dialog)
        WindowRegistry::unload(name);
    // -1 is the one Result that counts as confirmed; with another value the exchange isn't taken
    // over into m_state.
    if (m_exchange.Result != -1)
        return;
    // State and labels are brought up to date before the signal, so a slot connected to it reads
    // the new values.
    m_state.confirmed(b, m_exchange, Clock::now());
    render();
    emit confirmed();
}

void UserCHS::render()
{
    LabTitle->setText(m_state.title);
    LabId->setText(m_state.id);
    LabFlag->setText(m_state.flag);
    LabPepo->setText(m_state.people);
    LabStart->setText(m_state.start);
    LabEnd->setText(m_state.end);
    LabHave->setText(m_state.elapsed);
    LabMode->setText(m_state.modeName);
    LabRemind->setText(m_state.reminder);
    setBackground(LabFlag, rgb(m_state.flagColour));
    setBackground(LabRemind, m_state.reminderShown ? rgb(m_state.reminderColour) : QString());
    for (Button b : {Button::AddPeople, Button::AddHour, Button::Start, Button::State, Button::Convert, Button::Shop,
                     Button::Trans, Button::End})
        button(b)->setVisible(m_state.shown(b));
    // Starting a running QTimer begins its interval anew. As render also runs on Timer2's ticks,
    // an unconditional start could keep pushing Timer1's timeout back, so it is touched only when
    // its state differs.
    if (m_state.clockOn != Timer1->isActive()) {
        if (m_state.clockOn)
            Timer1->start();
        else
            Timer1->stop();
    }
}

void UserCHS::paintEvent(QPaintEvent *)
{
    // A shade from green at the left to near-white at the right.
    QPainter p(this);
    // The end points follow the current width, and colours between are mixed: halfway across it is
    // (168, 220, 168).
    QLinearGradient shade(0, 0, width(), 0);
    shade.setColorAt(0, QColor(96, 192, 96));
    shade.setColorAt(1, QColor(240, 248, 240));
    p.fillRect(rect(), shade);
}
