/*
 * Charges a running token or closes a package, working on one ReadingCheckout, m_session, whose
 * board feeds the list and whose panel feeds the boxes and buttons. A click in the list picks a
 * token into the panel, a member or another payment mode can then be set, and the checkout or
 * close button posts it. After a posting that went through, the board is read again, the list
 * redrawn and the panel emptied for the next reader. The boxes are read-only throughout, so what
 * is posted comes from the session and not from the screen.
 */
#include "booths/Frm_user_hourend.h"

#include "booths/Frm_user_hour.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "io/ReceiptPrinter.h"
#include "members/MemberHandover.h"
#include "settings/ShopSettings.h"
#include "ui/KeyPreview.h"
#include "ui/PostingWait.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_hourend);

using namespace TimedReading;

namespace {
// The position of 卡號 in the header labels; showTokens colours this column by kind, so the constant
// has to move with the column.
constexpr int kCardColumn = 6;
}

Frm_user_hourend::Frm_user_hourend() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("內閱計時結帳"));
    auto *outer = new QVBoxLayout(scrollingContent());

    QHBoxLayout *modes = buildReadingModes(this, GradPanel1, Optb, Chk);
    // Created without text; the first showTokens fills them through countLabels, whether or not
    // the load succeeded.
    for (auto &l : Labp) {
        l = new QLabel(GradPanel1);
        l->setMinimumWidth(64);
        modes->addWidget(l);
    }
    outer->addWidget(GradPanel1);
    for (int i = 0; i < 2; ++i)
        connect(Optb[size_t(i)], &QRadioButton::clicked, this, [this, i] { Optb_Click(i); });

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("牌號"), QStringLiteral("類別"), QStringLiteral("開始時間"),
                            QStringLiteral("結束時間"), QStringLiteral("抵押物品"), QStringLiteral("備註"),
                            QStringLiteral("卡號")});
    const int widths[7] = {50, 50, 150, 150, 100, 150, 90};
    for (int i = 0; i < 7; ++i)
        LView->setColumnWidth(i, widths[i]);
    LView->setMinimumHeight(180);
    // Passes the token number stored with the row, not the row's position, so the pick stays right
    // if token numbers have gaps or the rows are reordered.
    connect(LView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { LView_ItemClick(item->data(0, Qt::UserRole).toInt()); });
    outer->addWidget(LView, 1);

    GradPanel2 = new GradPanel(this);
    GradPanel2->setHeaderVisible(false);
    auto *panel = new QHBoxLayout(GradPanel2);
    panel->setContentsMargins(8, 6, 8, 6);
    auto *grid = new QGridLayout;
    for (auto &box : Txt) {
        box = new QLineEdit(GradPanel2);
        box->setReadOnly(true);
    }
    const auto caption = [this](const QString &text) {
        auto *l = new QLabel(text, GradPanel2);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(caption(QStringLiteral("牌號")), 0, 0);
    grid->addWidget(Txt[0], 0, 1);
    grid->addWidget(caption(QStringLiteral("類別")), 0, 2);
    grid->addWidget(Txt[1], 0, 3);
    grid->addWidget(caption(QStringLiteral("開始")), 1, 0);
    grid->addWidget(Txt[2], 1, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("結束")), 2, 0);
    grid->addWidget(Txt[3], 2, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("抵押")), 3, 0);
    grid->addWidget(Txt[4], 3, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("備註")), 4, 0);
    grid->addWidget(Txt[5], 4, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("計時")), 5, 0);
    auto *minutes = new QHBoxLayout;
    minutes->addWidget(Txt[6]);
    minutes->addWidget(new QLabel(QStringLiteral("分"), GradPanel2));
    grid->addLayout(minutes, 5, 1);
    grid->addWidget(caption(QStringLiteral("金額")), 5, 2);
    auto *amount = new QHBoxLayout;
    amount->addWidget(Txt[7]);
    Label1_9 = new QLabel(QStringLiteral("元"), GradPanel2);
    amount->addWidget(Label1_9);
    grid->addLayout(amount, 5, 3);
    grid->addWidget(caption(QStringLiteral("卡號")), 6, 0);
    grid->addWidget(Txt[8], 6, 1);
    grid->addWidget(caption(QStringLiteral("類別")), 6, 2);
    grid->addWidget(Txt[9], 6, 3);
    grid->addWidget(caption(QStringLiteral("點數")), 7, 0);
    grid->addWidget(Txt[10], 7, 1);
    Cmdb = new GlossButton(QStringLiteral("會員登入"), GradPanel2);
    Cmdb->setMinimumSize(100, 28);
    connect(Cmdb, &GlossButton::Click, this, [this] { Cmdb_Click(); });
    grid->addWidget(Cmdb, 7, 3);
    panel->addLayout(grid, 3);

    auto *member = new QVBoxLayout;
    const QStringList captions = ReadingCheckout::memberCaptions();
    for (int i = 0; i < 10; ++i) {
        // The captions stand in only while the window is built; showPanel replaces each text with
        // the panel's member line.
        Labid[size_t(i)] = new QLabel(captions.at(i), GradPanel2);
        Labid[size_t(i)]->setMinimumWidth(180);
        member->addWidget(Labid[size_t(i)]);
    }
    member->addStretch();
    panel->addLayout(member, 2);

    auto *buttons = new QVBoxLayout;
    CMDBut[0] = new GlossButton(QStringLiteral("計時結帳"), GradPanel2);
    CMDBut[2] = new GlossButton(QStringLiteral("包時關閉"), GradPanel2);
    CMDBut[1] = new GlossButton(QStringLiteral("Esc 離開"), GradPanel2);
    // The order on screen is 0, 2, 1, but the index keeps its meaning: 1 is Esc 離開 here as in the
    // start window, and CMDBut_Click depends on it.
    for (int i : {0, 2, 1}) {
        CMDBut[size_t(i)]->setMinimumSize(110, 34);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
        buttons->addWidget(CMDBut[size_t(i)]);
    }
    buttons->addStretch();
    panel->addLayout(buttons);
    outer->addWidget(GradPanel2);

    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CMDBut_Click(1);
        return true;
    });
    publicMod::setTabOrder({LView, Cmdb, CMDBut[0], CMDBut[2], CMDBut[1], Optb[0], Optb[1]});

    m_session.takeSettings();
    Chk->setChecked(m_session.promotions);
    Optb[m_session.mode == PayMode::Points ? 1 : 0]->setChecked(true);
    LoadTokensAndTariffs();
    // Runs after the load so that the window opens with the panel empty and both posting buttons
    // set from it, before a token has been picked.
    ClearCheckoutPanel();
    resizeWithinScreen(QSize(980, 640));
    // Opens 1200 twips above the centre; on a short screen no higher than
    // the free area's top, so its title bar stays in sight.
    WindowPlacement::keepShift(this, QPoint(0, twipsToPixels(-1200, this)));
}

void Frm_user_hourend::LoadTokensAndTariffs()
{
    // The tokens and the tariffs read off the screen's thread in one run; at
    // the opening, before the window shows, the box counting over the window
    // it is opened from (whose keys and clicks wait meanwhile).
    PostingResult loaded;
    PostingWait::readHeld(this, QStringLiteral("計時資料讀取"),
                         [&] { loaded = m_session.load(); });
    showTokens(loaded);
}

// Redraws the list and the counts from m_session.board. A failed load is reported first, and the
// list is then still drawn from whatever the board holds.
void Frm_user_hourend::showTokens(const PostingResult &r)
{
    if (!r)
        Msg::show(r.message, Msg::Critical, {}, Msg::Ok, this);
    LView->clear();
    for (const Token &t : m_session.board.tokens) {
        auto *item = new QTreeWidgetItem({QString::number(t.number)});
        // The number is kept as data because LView_ItemClick needs it as an integer; the column
        // text is for display.
        item->setData(0, Qt::UserRole, t.number);
        // A free token shows its number alone. For one in use, the end time appears only for a
        // package; the other kinds have the column blank.
        if (t.inUse) {
            item->setText(1, t.kindText);
            item->setText(2, screenText(t.start));
            item->setText(3, t.kind == Kind::Package ? screenText(t.end) : QString());
            item->setText(4, t.pledge);
            item->setText(5, t.note);
            item->setText(kCardColumn, t.card);
            // Red marks the card of a package and blue that of a points reader; the remaining
            // kinds keep the default colour.
            if (t.kind == Kind::Package)
                item->setForeground(kCardColumn, Qt::red);
            else if (t.kind == Kind::Points)
                item->setForeground(kCardColumn, Qt::blue);
        }
        LView->addTopLevelItem(item);
    }
    const QStringList labels = countLabels(m_session.board.inUse);
    for (int i = 0; i < 4; ++i)
        Labp[size_t(i)]->setText(labels.at(i));
}

// Empties the session and repaints from it; clearing the boxes alone would leave the old token
// picked and chargeable.
void Frm_user_hourend::ClearCheckoutPanel()
{
    m_session.clear();
    showPanel();
}

// The single way from the panel to the screen, used after a pick, a member and a clear, so boxes,
// buttons and payment mode always change together.
void Frm_user_hourend::showPanel()
{
    const ReadingCheckout::Panel &p = m_session.panel;
    const bool shown = p.filled;
    // QString::number never gives an empty text, so without the check an empty panel would show a
    // token number.
    Txt[0]->setText(shown ? QString::number(p.token.number) : QString());
    Txt[1]->setText(p.token.kindText);
    Txt[2]->setText(screenText(p.token.start));
    Txt[3]->setText(screenText(p.end));
    Txt[4]->setText(p.token.pledge);
    Txt[5]->setText(p.note);
    // Minutes and amount may be absent, which is different from zero: an amount of 0 is shown as
    // 0, a missing one as a blank box.
    Txt[6]->setText(p.minutes ? QString::number(*p.minutes) : QString());
    Txt[7]->setText(p.amount ? QString::number(*p.amount) : QString());
    Txt[8]->setText(p.card);
    Txt[9]->setText(p.memberClass);
    Txt[10]->setText(p.points);
    for (int i = 0; i < 10; ++i)
        Labid[size_t(i)]->setText(p.member.value(i));
    CMDBut[0]->setEnabled(p.canCheckout);
    CMDBut[2]->setEnabled(p.canClose);
    // setChecked does not emit clicked, so following the session's mode here does not run
    // Optb_Click.
    Optb[m_session.mode == PayMode::Points ? 1 : 0]->setChecked(true);
    Label1_9->setText(unitOf(m_session.mode));
}

void Frm_user_hourend::LView_ItemClick(int number)
{
    // The member and the promotion of the pick read off the screen's thread.
    const QDateTime now = Clock::now();
    ReadingCheckout::Picked picked;
    PostingWait::runHeld(this, QStringLiteral("計時資料讀取"), [&] { picked = m_session.pick(number, now); });
    // The panel is painted before the messages, so the operator sees the picked token behind each
    // box that has to be answered.
    showPanel();
    for (const QString &m : picked.messages)
        Msg::show(m, Msg::NoIcon, {}, Msg::Ok, this);
}

// Rewrites the unit only, unlike the start window, which repaints all its fields; the picked token
// stays as it is.
void Frm_user_hourend::Optb_Click(int index)
{
    m_session.mode = index == 1 ? PayMode::Points : PayMode::Money;
    Label1_9->setText(unitOf(m_session.mode));
}

void Frm_user_hourend::Cmdb_Click()
{
    QWidget *prompt = WindowRegistry::window(QStringLiteral("Frm_user_inputa"));
    if (!prompt)
        return;
    MemberHandover h;
    // Tag 2 names the checkout as the opener; the start window uses 1. The window is disabled
    // while the prompt is open, so the picked token cannot be changed during the look-up.
    h.openerTag = QStringLiteral("2");
    MemberHandovers::handOver(prompt, h);
    setEnabled(false);
    prompt->show();
    prompt->raise();
}

void Frm_user_hourend::CMDBut_Click(int index)
{
    if (index == 1) {
        closeWindow();
        return;
    }
    // Nothing picked to charge or to close: nothing happens.
    if ((index == 0 && !m_session.panel.canCheckout) || (index == 2 && !m_session.panel.canClose))
        return;
    PostingResult result, loaded;
    QStringList receipt;
    // Only a checkout can produce a receipt. For a package being closed, receipt stays empty and
    // the printing step below is passed over.
    const bool prints = index == 0 && checkoutPrints();
    const QDateTime now = Clock::now();
    // The posting and the tokens read after it (as they stand now) off the
    // screen's thread.
    PostingWait::runHeld(this, index == 0 ? QStringLiteral("計時結帳存檔") : QStringLiteral("包時關閉存檔"), [&] {
        if (index == 0) {
            const Posted p = m_session.checkout(prints, now);
            result = p.result;
            receipt = p.receipt;
        } else {
            result = m_session.releasePackage();
        }
        // The tokens are read again only in the two cases that reach showTokens below: a posting
        // that went through, and a refusal because the token is gone. Other outcomes return early
        // and keep the list as it is.
        if (result || (result.refused() && result.reason == TokenGone))
            loaded = m_session.load();
    });
    if (!result) {
        Msg::show(result.message, result.refused() ? Msg::NoIcon : Msg::Critical, {}, Msg::Ok, this);
        // Only the points box is renewed; the token, the member and the mode stay picked for
        // another try.
        if (result.reason == PointsChanged)
            Txt[10]->setText(m_session.panel.points);  // as stored now
        // The mode or the member can be changed and tried again; a token
        // gone at another station is shown as it is now.
        if (result.failed() || result.reason != TokenGone)
            return;
    }
    if (!receipt.isEmpty())
        (void)PrinterMod::printReceipt(receipt, currentReceiptStation(), PrinterMod::ReceiptKind::Booth);
    // loaded is the result of the second read, not of the posting. If that read fails, its message
    // appears here on its own, after the charge has been stored.
    showTokens(loaded);
    // Comes last so that the buttons no longer refer to the token just charged or closed.
    ClearCheckoutPanel();
}

// Repaints the whole panel and not just the three member boxes, so anything else the session
// changes for this member, such as the amount or the buttons, reaches the screen too.
void Frm_user_hourend::takeReadingMember(const QString &card, const QString &memberClass, const QString &points)
{
    m_session.takeMember(card, memberClass, points);
    showPanel();
}
