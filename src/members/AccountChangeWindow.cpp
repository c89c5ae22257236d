/*
 * Builds a window that shows one member's balance with its change log and posts a new balance
 * typed by the operator. Handing a card to setBoxText starts a load, which fills the boxes, keeps
 * the balance as read in m_shown and fills the grid. Confirming packs m_shown and the typed text
 * through change(), so the save can tell whether the balance moved since it was read. A successful
 * save runs afterSave and closes; a refused one leaves the window open. The virtual methods let a
 * derived window alter single steps of this path.
 */
#include "members/AccountChangeWindow.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/CounterMemberPanel.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QLineEdit *accountBox(QWidget *parent, bool readOnly, bool red)
{
    auto *b = new QLineEdit(parent);
    b->setReadOnly(readOnly);
    if (red)
        b->setStyleSheet(QStringLiteral("color: red;"));
    return b;
}
}  // namespace

// The numbers in boxes index Txt directly, so staff and newValue must lie between 2 and 5 and
// differ from each other; 0 and 1 are taken by the card and the current balance. Only remark may
// be negative, which leaves out its row.
AccountChangeWindow::AccountChangeWindow(AccountChanges::Kind kind, const QString &caption, const QString &currentLabel,
                                         const QString &newLabel, Boxes boxes)
    : ShopWindow(nullptr, Qt::Window), m_boxes(boxes), m_kind(kind)
{
    setWindowTitle(caption);
    auto *outer = new QHBoxLayout(this);
    m_left = new QVBoxLayout;
    outer->addLayout(m_left, 1);

    auto *panel = new QFrame(this);  // GradPanel
    panel->setFrameShape(QFrame::StyledPanel);
    m_grid = new QGridLayout(panel);
    const auto row = [this, panel](int r, const QString &label, QWidget *w) {
        m_grid->addWidget(new QLabel(label, panel), r, 0);
        m_grid->addWidget(w, r, 1);
    };
    Txt[0] = accountBox(panel, true, false);
    Txt[1] = accountBox(panel, true, true);
    Txt[size_t(boxes.staff)] = accountBox(panel, true, false);
    Txt[size_t(boxes.newValue)] = accountBox(panel, false, true);
    row(0, QStringLiteral("會員卡號"), Txt[0]);
    row(1, currentLabel, Txt[1]);
    // Row 2 is a window's own (the monthly term end).
    row(3, QStringLiteral("異動人員"), Txt[size_t(boxes.staff)]);
    row(4, newLabel, Txt[size_t(boxes.newValue)]);
    if (boxes.remark >= 0) {
        Txt[size_t(boxes.remark)] = accountBox(panel, false, false);
        row(5, QStringLiteral("異動備註"), Txt[size_t(boxes.remark)]);
    }
    m_grid->setColumnStretch(1, 1);
    m_left->addWidget(panel);

    auto *buttons = new QHBoxLayout;
    CBut[0] = new GlossButton(QStringLiteral("確定異動"), this);
    CBut[1] = new GlossButton(QStringLiteral("Esc  取消"), this);
    for (int i = 0; i < 2; ++i) {
        CBut[size_t(i)]->setMinimumSize(110, 32);
        buttons->addWidget(CBut[size_t(i)]);
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });
    }
    buttons->addStretch(1);
    m_left->addLayout(buttons);

    MHGrid = new FlexGrid(this);
    MHGrid->setFixedCols(1);
    m_left->addWidget(MHGrid, 1);

    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) == 27) {
            Form_KeyPress(27);
            return true;
        }
        return false;
    });
    resize(620, 520);
    publicMod::CenterForm(this, 0, -500);
    // The window's own constructor then runs LoadMemberAndHistory, once its boxes stand.
}

AccountChangeWindow::~AccountChangeWindow() = default;

// A window without a remark box yields an empty string here, and setRemark then does nothing.
QString AccountChangeWindow::remark() const
{
    return m_boxes.remark >= 0 ? Txt[size_t(m_boxes.remark)]->text() : QString();
}

void AccountChangeWindow::setRemark(const QString &text)
{
    if (m_boxes.remark >= 0)
        Txt[size_t(m_boxes.remark)]->setText(text);
}

void AccountChangeWindow::setBoxText(int index, const QString &text)
{
    if (index != 0)
        return;
    // The opener's card: the member and the history are read for it.
    if (text != m_card) {
        // Set before the load, which reads m_card. Handing over the same card again does not
        // reload, so a value being typed is kept.
        m_card = text;
        LoadMemberAndHistory();
    }
    Txt[0]->setText(text);
}

// With a balance found, the new value box starts from that amount. With none, only the current
// balance becomes 0; the load has already cleared the new value box.
void AccountChangeWindow::showBalance(const std::optional<AccountChanges::Balance> &found)
{
    QLineEdit *newBox = Txt[size_t(m_boxes.newValue)];
    if (!found) {
        Txt[1]->setText(QStringLiteral("0"));
        return;
    }
    Txt[1]->setText(found->amount.text());
    newBox->setText(found->amount.text());
}

void AccountChangeWindow::LoadMemberAndHistory()
{
    // Until the opener hands a card over the window shows no member.
    if (m_card.isEmpty())
        return;
    const AccountChanges::Loaded loaded = AccountChanges::load(m_kind, m_card);
    if (loaded.result.failed())
        Msg::show(loaded.result.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    // Falls back to a default balance, so that the previous card's balance does not stay behind as
    // the one shown.
    m_shown = loaded.found.value_or(AccountChanges::Balance{});
    Txt[0]->setText(m_card);
    if (loaded.found) {
        Txt[size_t(m_boxes.staff)]->setText(StaffSession.StaffName);
        setRemark(QStringLiteral("無"));
    } else {
        Txt[size_t(m_boxes.staff)]->clear();
        Txt[size_t(m_boxes.newValue)]->clear();
        setRemark(QString());
    }
    showBalance(loaded.found);
    // Without a loaded balance there is nothing to change, so confirming is blocked while
    // cancelling still works. The history below is read in either case.
    CBut[0]->setEnabled(loaded.found.has_value());
    CBut[1]->setEnabled(true);

    const AccountChanges::History h = AccountChanges::history(m_kind, m_card);
    if (h.result.failed())
        Msg::show(h.result.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    MHGrid->setData(h.headers, h.rows);
    // Row 0 is skipped and column 0 is the fixed one: with Rows() at 4, rows 1 to 3 are numbered
    // 1, 2, 3.
    for (int r = 1; r < MHGrid->Rows(); ++r)
        MHGrid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(MHGrid, {.dates = MSHFGIRDMod::DateCells::AsRead});
    afterHistory();
}

// The typed text goes along unparsed; a text that is no number comes back from the save as
// NotANumber.
AccountChanges::Change AccountChangeWindow::change() const
{
    AccountChanges::Change c;
    c.card = m_card;
    c.staff = StaffSession.StaffName;
    c.remark = remark();
    c.shown = m_shown;
    c.typed = Txt[size_t(m_boxes.newValue)]->text();
    return c;
}

void AccountChangeWindow::CBut_Click(int Index)
{
    if (Index == 1) {
        closeWindow();
        return;
    }
    if (Index != 0 || !CBut[0]->isEnabled())
        return;
    const AccountChanges::Saved saved = AccountChanges::save(m_kind, change());
    // A failure is shown as an error; any other refusal shows just its own message.
    if (!saved.result) {
        if (saved.result.failed())
            Msg::show(QStringLiteral("異動失敗!!\n") + saved.result.message, Msg::Critical, QStringLiteral("錯誤"),
                      Msg::Ok, this);
        else
            Msg::show(saved.result.message, Msg::NoIcon, QString(), Msg::Ok, this);
        if (saved.result.reason == AccountChanges::NotANumber)
            Txt[size_t(m_boxes.newValue)]->setFocus();
        if (saved.result.reason == AccountChanges::ChangedMeanwhile) {
            // The balance and its log read again; what the operator typed stays.
            const QString typed = Txt[size_t(m_boxes.newValue)]->text();
            // The reload overwrites both boxes, so their texts are taken first. Say 100 was shown,
            // 120 typed, and the balance is now 110: the reload sets m_shown and both boxes to
            // 110, then 120 is put back. The next confirm sends 110 as shown and 120 as typed.
            const QString typedRemark = remark();
            LoadMemberAndHistory();
            Txt[size_t(m_boxes.newValue)]->setText(typed);
            setRemark(typedRemark);
        }
        return;
    }
    afterSave(saved);
    closeWindow();
}

// Passes on the balance the save reports, not the typed text, and only for points and arrears;
// other kinds return before the counter is told.
void AccountChangeWindow::afterSave(const AccountChanges::Saved &saved)
{
    MemberBalances b;
    b.card = m_card;
    if (m_kind == AccountChanges::Kind::Points)
        b.points = saved.after.amount;
    else if (m_kind == AccountChanges::Kind::Arrears)
        b.debt = saved.after.amount;
    else
        return;
    CounterLink::showBalances(b);
}

void AccountChangeWindow::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 27)
        CBut_Click(1);
}

void AccountChangeWindow::enableOpener()
{
    if (QWidget *members = WindowRegistry::find(QStringLiteral("Frm_user_add")))
        members->setEnabled(true);
}

void AccountChangeWindow::closeWindow()
{
    if (m_closing)
        return;
    // Set first, so that a second Esc, click or close event before the unload does not start
    // another close.
    m_closing = true;
    enableOpener();
    hide();
    QPointer<AccountChangeWindow> self(this);
    // The call can come from this window's own button or close event, so unloading waits until
    // control is back in the event loop.
    QTimer::singleShot(0, this, [self] {
        if (self)
            WindowRegistry::unload(self);
    });
}

void AccountChangeWindow::closeEvent(QCloseEvent *event)
{
    // The title bar's close is the close button.
    if (!m_closing) {
        // The first close event is refused and turned into closeWindow, so the opener is enabled
        // on this way out too. Once m_closing is set, the event goes to the base class.
        event->ignore();
        closeWindow();
        return;
    }
    ShopWindow::closeEvent(event);
}

void AccountChangeWindow::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    QLineEdit *newBox = Txt[size_t(m_boxes.newValue)];
    newBox->setFocus();
    // Selects the prefilled amount so that typing replaces it: 120 typed over 100 gives 120, not
    // 100120.
    newBox->selectAll();
}
