/*
 * Lists members that share a key and hands back the one picked, for two kinds of asker.
 * chooseMember fills the list from the database and answers with a box number and a key to sign in
 * with; chooseAmong shows the list it is given and answers with a row id or nothing. Both go
 * through open and finish, and finish tells them apart by whether m_chosen is set.
 */
#include "counter/Frm_user_rkey.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/ScreenTurn.h"
#include "counter/MemberSignIn.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_rkey);

namespace {
// The values are the tree's column indexes, so their order must match the header labels.
enum CardKeyColumn { Number, Name, Item, Card, IdNumber, Kind };
const QString kBusy = QStringLiteral("〔會員重複〕視窗使用中,請先完成或取消");
}

Frm_user_rkey::Frm_user_rkey() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(CounterPrompts::kChooserTitle);
    auto *outer = new QVBoxLayout(this);
    auto *boxes = new QGridLayout;
    for (QLineEdit *&box : Txt) {
        box = new QLineEdit(this);
        box->setReadOnly(true);
    }
    for (int i : {2, 3})
        Txt[size_t(i)]->setStyleSheet(QStringLiteral("background-color: #ffffc0;"));
    boxes->addWidget(new QLabel(QStringLiteral("輸入重複項"), this), 0, 0);
    boxes->addWidget(Txt[0], 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("指定"), this), 0, 2);
    boxes->addWidget(Txt[2], 0, 3);
    boxes->addWidget(Txt[4], 0, 4);
    boxes->addWidget(new QLabel(QStringLiteral("輸入重複值"), this), 1, 0);
    boxes->addWidget(Txt[1], 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("指定"), this), 1, 2);
    boxes->addWidget(Txt[3], 1, 3);
    boxes->addWidget(Txt[5], 1, 4);
    outer->addLayout(boxes);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("姓名"), QStringLiteral("項目"),
                            QStringLiteral("卡號"), QStringLiteral("身份證"), QStringLiteral("類別")});
    // Widths in twips, 1440 to the inch: 1200 is 80 pixels on a 96 dpi screen.
    const std::array<int, 6> twips{700, 1200, 2000, 1600, 1600, 700};
    for (int c = 0; c < 6; ++c)
        LView->setColumnWidth(c, twipsToPixels(twips[size_t(c)], this));
    outer->addWidget(LView, 1);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    // The arrow keys and setCurrentItem move the current row without a click, so this signal runs
    // the same handler and the boxes follow the highlighted row.
    connect(LView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { LView_ItemClick(item); });

    auto *buttons = new QHBoxLayout;
    CaBut[0] = new GlossButton(QStringLiteral("Esc 取消"), this);
    CaBut[1] = new GlossButton(QStringLiteral("Enter 確定"), this);
    Chkvip = new QCheckBox(QStringLiteral("改帶入會員卡號,避免重複"), this);
    Chkvip->setChecked(true);
    buttons->addWidget(CaBut[0]);
    buttons->addWidget(Chkvip, 1, Qt::AlignCenter);
    buttons->addWidget(CaBut[1]);
    for (int i = 0; i < 2; ++i) {
        CaBut[size_t(i)]->setMinimumSize(100, 30);
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    outer->addLayout(buttons);
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27 || code == 13) {
            CaBut_Click(code == 13 ? 1 : 0);
            return true;
        }
        return false;
    });
    resize(640, 320);
    publicMod::CenterForm(this, 0, -500);
}

// keyBox tells which kind of key was searched; the list is read by it, and it is handed back when
// Chkvip is unticked. m_chosen has to be empty here because finish tests it first and would
// otherwise answer the wrong asker.
void Frm_user_rkey::chooseMember(const QString &column, const QString &value, int keyBox,
                                 std::function<void(int, const QString &)> signIn)
{
    Txt[0]->setText(column);
    Txt[1]->setText(value);
    m_keyBox = keyBox;
    m_signIn = std::move(signIn);
    m_chosen = nullptr;
    Chkvip->show();
    ListDuplicateMembers();
    open();
}

void Frm_user_rkey::chooseAmong(const QString &column, const QString &value, const QList<Candidate> &members,
                                std::function<void(std::optional<qint64>)> chosen)
{
    // Still choosing for the counter's sign-in: that choice is not taken away.
    if (!m_done) {
        Msg::show(kBusy, Msg::NoIcon, CounterPrompts::kChooserTitle, Msg::Ok, this);
        // The refused asker is still answered, at once and inside this call, so it is not left
        // waiting.
        chosen(std::nullopt);
        return;
    }
    Txt[0]->setText(column);
    Txt[1]->setText(value);
    m_keyBox = 0;
    m_signIn = nullptr;
    m_chosen = std::move(chosen);
    // The member is handed back as the row picked, so card or key makes no difference.
    Chkvip->hide();
    LView->clear();
    for (int i = 2; i < 6; ++i)
        Txt[size_t(i)]->clear();
    for (int n = 0; n < members.size(); ++n)
        addRow(n + 1, members.at(n));
    // Making the first row current fills boxes 2 to 5 through currentItemChanged, so Enter pressed
    // straight away takes the first member.
    if (LView->topLevelItemCount() > 0)
        LView->setCurrentItem(LView->topLevelItem(0));
    open();
}

void Frm_user_rkey::open()
{
    // From here an answer is owed and closing counts as a cancel, so both callers set their
    // callback and fill the list before they call this.
    m_done = false;
    show();
    raise();
    activateWindow();
    LView->setFocus();
}

void Frm_user_rkey::addRow(int number, const Candidate &member)
{
    auto *item = new QTreeWidgetItem(LView);
    item->setText(Number, QString::number(number));
    item->setText(Name, member.name);
    item->setText(Item, member.key);
    item->setText(Card, member.card);
    item->setText(IdNumber, member.idNumber);
    item->setText(Kind, member.memberClass);
    // finish hands back this id and not the number shown, which is only the position in the list.
    item->setData(Number, Qt::UserRole, member.rowId);
}

void Frm_user_rkey::ListDuplicateMembers()
{
    LView->clear();
    for (int i = 2; i < 6; ++i)
        Txt[size_t(i)]->clear();
    const MemberSignIn::KeyKind *kind = MemberSignIn::kindOfBox(m_keyBox);
    // The list stays empty unless the box number has a key kind whose column is the one named in
    // box 0.
    if (!kind || kind->column != Txt[0]->text())
        return;
    // The same rule the counter matched by, so the list holds exactly those members.
    Recordset rs = MemberSignIn::matchingMembers(*kind, Txt[1]->text());
    // The third value is the member's own content of the searched column; finish signs in with it
    // when Chkvip is unticked.
    for (int n = 1; !rs.isEOF(); rs.MoveNext(), ++n)
        addRow(n, {rs.rowId(), rs.text(QStringLiteral("姓名")), rs.text(kind->column), rs.text(QStringLiteral("卡號")),
                   rs.text(QStringLiteral("身份證")), rs.text(QStringLiteral("類別"))});
    if (LView->topLevelItemCount() > 0)
        LView->setCurrentItem(LView->topLevelItem(0));
}

void Frm_user_rkey::LView_ItemClick(QTreeWidgetItem *item)
{
    // currentItemChanged passes null when no row is current. The boxes keep their texts then,
    // which is why both fills clear boxes 2 to 5 themselves.
    if (!item)
        return;
    Txt[2]->setText(item->text(Name));
    Txt[3]->setText(item->text(Item));
    Txt[4]->setText(item->text(Card));
    Txt[5]->setText(item->text(IdNumber));
}

void Frm_user_rkey::CaBut_Click(int Index)
{
    // A second key or click while the closing still waits for its turn finds m_done set and does
    // nothing.
    if (m_done || (Index != 0 && Index != 1))
        return;
    finish(Index == 1);
}

void Frm_user_rkey::finish(bool confirmed)
{
    m_done = true;
    QPointer<Frm_user_rkey> self(this);
    if (m_chosen) {
        auto chosen = std::move(m_chosen);
        m_chosen = nullptr;
        std::optional<qint64> rowId;
        // A cancel, or a confirm with no current row, leaves rowId empty and the asker gets
        // nullopt.
        if (confirmed && LView->currentItem())
            rowId = LView->currentItem()->data(Number, Qt::UserRole).toLongLong();
        hide();
        // The prompt that asked keeps the counter and the menu as they are.
        ScreenTurn::soon(qApp, [self, chosen, rowId] {
            if (self)
                WindowRegistry::unload(self);
            chosen(rowId);
        });
        return;
    }
    auto signIn = std::move(m_signIn);
    m_signIn = nullptr;
    const bool byCard = Chkvip->isChecked();
    // Example: after a search with keyBox 3, a ticked Chkvip gives box 1 with the card from
    // Txt[4]; unticked it gives box 3 with the value from Txt[3]. Both are read now because the
    // window may be gone when signIn runs.
    const int box = byCard ? 1 : m_keyBox;
    const QString key = byCard ? Txt[4]->text() : Txt[3]->text();
    hide();
    // This chooser is gone before the counter signs in again, so a sign-in that
    // finds several members once more opens a fresh chooser that stays.
    ScreenTurn::soon(qApp, [self, signIn, confirmed, box, key] {
        if (self)
            publicMod::CloseChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), self);
        // A cancel calls nothing here, unlike the look-up prompts' branch above, which always
        // answers.
        if (confirmed && signIn)
            signIn(box, key);
    });
}

void Frm_user_rkey::closeEvent(QCloseEvent *event)
{
    if (!m_done)
        finish(false);
    ShopWindow::closeEvent(event);
}
