/*
 * Runs a window of two tabs whose handlers gather the boxes, ask, call the BookCondition functions
 * and show the answer. On the first tab the look-ups put the card in Txt[1] and the book code in
 * Txt[2], a trial leaves its figure in m_amount, and the settlement collects these into one Event.
 * Beside it the batch lists a member's open rentals in LView and m_lines, which have to change
 * together, and settles the ticked ones in one call. The second tab shows statistics and a
 * filtered list of records.
 */
#include "books/Frm_bk_status.h"

#include "books/TextGridView.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "controls/GroupFrame.h"
#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Msg.h"
#include "core/NumberBox.h"
#include "core/Records.h"
#include "counter/CounterPrompts.h"
#include "ui/CounterMemberPanel.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/MemoBox.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Stands at file scope, so it takes effect before any instance of the window is made.
REGISTER_WINDOW(Frm_bk_status);

using namespace BookCondition;

namespace {

const QColor kFrameColour(234, 239, 219);
// 卡號 in the key-field list (姓名, 卡號, 電話, 手機, 生日, 身份證).
constexpr int kCardField = 1;

QLineEdit *entryBox(QWidget *parent, const QString &text, bool readOnly, bool right = false)
{
    auto *box = new QLineEdit(text, parent);
    box->setReadOnly(readOnly);
    if (right)
        box->setAlignment(Qt::AlignRight);
    return box;
}

// A child widget does not fill its own background by default, so the palette colour would stay
// unseen without autoFillBackground.
void paintFrame(QWidget *w)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kFrameColour);
    w->setPalette(p);
}

// A typed number box: its value, or the refusal naming its field.
std::optional<Money> amountIn(const QLineEdit *box, const QString &caption, QString *refusal)
{
    // Two gates in a row: NumberBox judges the raw text, then FieldReader reads it under the
    // caption's rule. The second writes its refusal out even when the reading succeeds, so callers
    // go by the returned optional and use the text only when that is empty. The refusal pointer is
    // written without a test and must not be null.
    if (!NumberBox::holds(NumberBox::Kind::Amount, box->text())) {
        *refusal = NumberBox::refusal(NumberBox::Kind::Amount, caption, box->text());
        return std::nullopt;
    }
    const FieldReader::Reading r = FieldReader::read(FieldReader::amount(caption), box->text());
    *refusal = r.refusal;
    return r ? std::optional<Money>(r.money) : std::nullopt;
}

// Works in the same two steps as amountIn, but yields a whole number. A box that is not a percent
// would need another rule than FieldReader::rate here.
std::optional<qint64> wholeIn(const QLineEdit *box, const QString &caption, QString *refusal)
{
    if (!NumberBox::holds(NumberBox::Kind::Whole, box->text())) {
        *refusal = NumberBox::refusal(NumberBox::Kind::Whole, caption, box->text());
        return std::nullopt;
    }
    // Every whole box of this window is a percent.
    const FieldReader::Reading r = FieldReader::read(FieldReader::rate(caption), box->text());
    *refusal = r.refusal;
    return r ? std::optional<qint64>(r.whole) : std::nullopt;
}

}  // namespace

// build() has to come first, since the lines after it set controls it creates. setChecked does not
// emit clicked, so none of the click handlers run here; the texts that go with the starting
// choices, such as 會員 in Txt[0] and the remark in Txt7, are therefore set where the boxes are
// built and must agree with the choices made below.
Frm_bk_status::Frm_bk_status() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("書況設定"));
    build();
    MainWindowLink::setFront(5);
    Cmba->addItems(MemberLookup::keyFields());
    Cmba->setCurrentIndex(1);
    Cmbc->setCurrentIndex(0);
    SSTab1->setCurrentIndex(0);
    DTPb->setDate(Clock::today());
    Cmbb->addItems(recordKinds());
    Cmbb->setCurrentIndex(0);
    Chk[0]->setChecked(true);
    Chk[1]->setChecked(true);
    Opt[0]->setChecked(true);
    Opta[2]->setChecked(true);
    Optb[0]->setChecked(true);
    Optc[0]->setChecked(true);
    showPanel(barePanel());
    resizeWithinScreen(QSize(1180, 760));
    publicMod::CenterForm(this, 0, -1200);
    TxtBar[0]->setFocus();
}

Frm_bk_status::~Frm_bk_status()
{
    // Undoes the constructor's setFront(5), so the main window does not keep this window's mark
    // after it is gone.
    MainWindowLink::setFront(0);
}

// Builds both pages first and the shared foot after them, then wires the keys and the tab order,
// which name controls of both.
void Frm_bk_status::build()
{
    auto *outer = new QVBoxLayout(scrollingContent());
    SSTab1 = new QTabWidget(this);
    SSTab1->addTab(buildEntry(), QStringLiteral("書況設定"));
    SSTab1->addTab(buildRecords(), QStringLiteral("書況記錄"));
    outer->addWidget(SSTab1, 1);
    // Esc 離開 stays in sight under the scrolling tabs on a small screen.
    QHBoxLayout *bottom = pinnedFoot();
    CeBut = new GlossButton(QStringLiteral(" Esc 離開"), this);
    CeBut->setMinimumSize(110, 32);
    Label1[7] = new QLabel(QStringLiteral("說明：書況設定後將影響＜書況,庫存,營收＞"), this);
    Label1[31] = new QLabel(QStringLiteral("賣出,遺失（庫存 - 1 ）"), this);
    bottom->addWidget(CeBut);
    bottom->addWidget(Label1[7]);
    bottom->addWidget(Label1[31]);
    bottom->addStretch();

    connect(CeBut, &GlossButton::Click, this, &Frm_bk_status::CeBut_Click);
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            CeBut_Click();
            return true;
        }
        if (code == Qt::Key_F12) {
            Form_KeyDown(123);
            return true;
        }
        if (code == 13 && target == TxtBar[0]) {
            // An Enter in the emptied box after a save (a key meant for the
            // question just answered) scans nothing and tells nothing.
            if (const QString typed = stripQuotes(TxtBar[0]->text()); !typed.trimmed().isEmpty())
                FindBookInStock(typed);
            return true;
        }
        // Unlike the book box, an empty key is not held back here: FindMember runs with it and
        // clears the card shown before it searches.
        if (code == 13 && target == TxtBar[1]) {
            FindMember(stripQuotes(TxtBar[1]->text()));
            return true;
        }
        return false;
    });
    // Needs all the controls listed to exist, so it stays last. It leaves out the controls of the
    // records tab.
    publicMod::setTabOrder({TxtBar[0], Opt[0], Opt[1], Cmba, TxtBar[1], Txt[5], Opta[0], Opta[1], Opta[2], Opta[3],
                            Opta[4], Txt[6], Txt7, Optb[0], Optb[1], CBut[0], CBut[1], Cmda, Optc[0], Txtq[0], Optc[1],
                            Txtq[1], Cmbc, Cmdc, Cmdb[0], Cmdb[1], LView, CeBut});
}

QWidget *Frm_bk_status::buildEntry()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);

    // The look-ups and the member panel.
    GradPanel1 = new GradPanel(page);
    GradPanel1->setHeaderVisible(false);
    auto *panel = new QGridLayout(GradPanel1);
    // The book code first: the box the window opens with the focus in.
    Label1[0] = new QLabel(QStringLiteral("書碼"), GradPanel1);
    TxtBar[0] = new QLineEdit(GradPanel1);
    publicMod::MakeUpperCaseBox(TxtBar[0]);
    panel->addWidget(Label1[0], 0, 0);
    panel->addWidget(TxtBar[0], 0, 1, 1, 2);
    Opt[0] = new QRadioButton(QStringLiteral("會員"), GradPanel1);
    Opt[1] = new QRadioButton(QStringLiteral("一般"), GradPanel1);
    Label1[8] = new QLabel(QStringLiteral("對象：會員"), GradPanel1);
    panel->addWidget(Label1[8], 1, 0);
    panel->addWidget(Opt[0], 1, 1);
    panel->addWidget(Opt[1], 1, 2);
    Cmba = new QComboBox(GradPanel1);
    Cmba->setEditable(true);
    TxtBar[1] = new QLineEdit(GradPanel1);
    TxtBar[1]->setToolTip(QStringLiteral("F12 - 引用記憶資料"));
    publicMod::MakeUpperCaseBox(TxtBar[1]);
    panel->addWidget(Cmba, 2, 0);
    panel->addWidget(TxtBar[1], 2, 1, 1, 2);
    // Places the seventeen lines showPanel fills, two to a grid row from row 3 on. Label 9 gives
    // at = 0 and goes to row 3, column 0; label 10 sits beside it over two columns; label 25 gives
    // at = 16 and ends alone in row 11. Row 12 takes the stretch, so further lines would have to
    // move that too.
    for (int i = 9; i <= 25; ++i) {
        Label1[size_t(i)] = new QLabel(GradPanel1);
        const int at = i - 9;
        panel->addWidget(Label1[size_t(i)], 3 + at / 2, at % 2 == 0 ? 0 : 1, 1, at % 2 == 0 ? 1 : 2);
    }
    panel->setRowStretch(12, 1);
    row->addWidget(GradPanel1, 2);

    // The entry: the book, the single event and the batch.
    GroupFrame1 = GroupFrame::placed(this, QStringLiteral("GroupFrame1"), page);
    auto *entry = new QGridLayout(GroupFrame1);
    // The frame keeps the size its controls need (its own least size is the
    // frame's alone): squeezed at 1024 x 768 it cut the rented-books list.
    entry->setSizeConstraint(QLayout::SetMinimumSize);
    Txt[0] = entryBox(GroupFrame1, QStringLiteral("會員"), true);
    Txt[1] = entryBox(GroupFrame1, {}, true);
    Txt[2] = entryBox(GroupFrame1, {}, true);
    Txt[3] = entryBox(GroupFrame1, {}, true);
    Txt[4] = entryBox(GroupFrame1, QStringLiteral("0"), true, true);
    Txt[5] = entryBox(GroupFrame1, QStringLiteral("0"), false, true);
    const char *captions[] = {"對象", "卡號", "書碼", "書名", "集數", "定價"};
    // Two caption and box pairs to a row: i = 5, 定價, lands in row 2 with its caption in column 2
    // and its box in column 3. The captions use Label1 from index 1 because Label1[0] already
    // belongs to the scan box.
    for (int i = 0; i < 6; ++i) {
        Label1[size_t(i + 1)] = new QLabel(QString::fromUtf8(captions[i]), GroupFrame1);
        entry->addWidget(Label1[size_t(i + 1)], i / 2, (i % 2) * 2);
        entry->addWidget(Txt[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }

    Frame1 = new QGroupBox(GroupFrame1);
    auto *single = new QGridLayout(Frame1);
    Label1[26] = new QLabel(QStringLiteral("書況"), Frame1);
    single->addWidget(Label1[26], 0, 0);
    auto *conditions = new QHBoxLayout;
    // Button i stands for condition code i + 1. Opta_Click and the settlement in CBut_Click rely
    // on the same shift, so the buttons must stay in the order of the codes.
    for (int i = 0; i < 5; ++i) {
        Opta[size_t(i)] = new QRadioButton(conditionName(i + 1), Frame1);
        conditions->addWidget(Opta[size_t(i)]);
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    }
    conditions->addStretch();
    single->addLayout(conditions, 0, 1, 1, 4);
    // 折數 and 金額 on one row, the settlement beside 試算 and 確定結帳: the
    // event fits the window's height at 1024 x 768 with the strip unfolded.
    Label1[27] = new QLabel(QStringLiteral("折數"), Frame1);
    Txt[6] = entryBox(Frame1, QStringLiteral("100"), false, true);
    Label1[28] = new QLabel(QStringLiteral("％"), Frame1);
    single->addWidget(Label1[27], 1, 0);
    single->addWidget(Txt[6], 1, 1);
    single->addWidget(Label1[28], 1, 2);
    Label1[30] = new QLabel(QStringLiteral("金額"), Frame1);
    Txt[8] = entryBox(Frame1, QStringLiteral("0"), true, true);
    Txt[8]->setStyleSheet(QStringLiteral("color: red;"));
    single->addWidget(Label1[30], 1, 3);
    single->addWidget(Txt[8], 1, 4);
    Label1[29] = new QLabel(QStringLiteral("備註本區開放輸入"), Frame1);
    Txt7 = new MemoBox(Frame1);
    Txt7->setText(QStringLiteral("賣出\r\n"));
    Txt7->setFixedHeight(48);
    single->addWidget(Label1[29], 2, 0);
    single->addWidget(Txt7, 2, 1, 1, 4);
    // Radio buttons exclude one another among the children of one parent. The two ways of settling
    // need this box of their own: as children of Frame1 they would join the five conditions, and
    // choosing one would clear the condition.
    Frame2 = new QGroupBox(Frame1);
    auto *settle = new QHBoxLayout(Frame2);
    settle->setContentsMargins(6, 2, 6, 2);
    Optb[0] = new QRadioButton(QStringLiteral("現金收入"), Frame2);
    Optb[1] = new QRadioButton(QStringLiteral("轉入租欠"), Frame2);
    settle->addWidget(Optb[0]);
    settle->addWidget(Optb[1]);
    single->addWidget(Frame2, 3, 0, 1, 2);
    CBut[0] = new GlossButton(QStringLiteral("試算　四捨五入"), Frame1);
    CBut[1] = new GlossButton(QStringLiteral("確定結帳"), Frame1);
    auto *buttons = new QHBoxLayout;
    for (GlossButton *b : CBut) {
        b->setMinimumWidth(120);
        b->setFixedHeight(34);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    single->addLayout(buttons, 3, 2, 1, 3);
    entry->addWidget(Frame1, 3, 0, 1, 4);
    entry->addWidget(buildBatch(), 0, 4, 4, 1);
    entry->setColumnStretch(4, 3);
    row->addWidget(GroupFrame1, 5);

    for (QWidget *w : std::initializer_list<QWidget *>{Frame1, Frame2, Opta[0], Opta[1], Opta[2], Opta[3], Opta[4],
                                                       Optb[0], Optb[1]})
        paintFrame(w);
    // clicked comes from the operator and not from setChecked, so code that changes one of these
    // choices has to call the handler itself where its effects are wanted, as ClearEntry does.
    for (int i = 0; i < 2; ++i) {
        connect(Opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });
        connect(Optb[size_t(i)], &QRadioButton::clicked, this, [this, i] { Optb_Click(i); });
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });
    }
    return page;
}

QWidget *Frm_bk_status::buildBatch()
{
    Frame3 = new QGroupBox(QStringLiteral("<輔助>批次書況設定"));
    auto *batch = new QGridLayout(Frame3);
    Cmda = new GlossButton(QStringLiteral("會員登入後讀取已租書"), Frame3);
    Cmda->setMinimumSize(180, 30);
    batch->addWidget(Cmda, 0, 0, 1, 3);
    Optc[0] = new QRadioButton(QStringLiteral("固定每本金額"), Frame3);
    Txtq[0] = entryBox(Frame3, QStringLiteral("0"), false, true);
    Optc[1] = new QRadioButton(QStringLiteral("依書籍定價,折數"), Frame3);
    Txtq[1] = entryBox(Frame3, QStringLiteral("100"), false, true);
    batch->addWidget(Optc[0], 1, 0);
    batch->addWidget(Txtq[0], 1, 1);
    batch->addWidget(Optc[1], 2, 0);
    batch->addWidget(Txtq[1], 2, 1);
    batch->addWidget(new QLabel(QStringLiteral("書況"), Frame3), 3, 0);
    Cmbc = new QComboBox(Frame3);
    // The code travels as the item's data and Cmdc_Click reads it from there, so the list can
    // begin at kMissingPages without any sum on the combo's index.
    for (int code = kMissingPages; code <= kOther; ++code)
        Cmbc->addItem(conditionName(code), code);
    batch->addWidget(Cmbc, 3, 1);
    batch->addWidget(new QLabel(QStringLiteral("合計現金收入"), Frame3), 4, 0);
    Txtq[2] = entryBox(Frame3, QStringLiteral("0"), true, true);
    Txtq[2]->setStyleSheet(QStringLiteral("color: red; background: #ffffe0; font: bold 18pt \"Arial\";"));
    batch->addWidget(Txtq[2], 4, 1);
    Cmdc = new GlossButton(QStringLiteral("勾選書籍確定結帳"), Frame3);
    Cmdc->setMinimumSize(160, 30);
    batch->addWidget(Cmdc, 5, 0, 1, 2);
    auto *ticks = new QHBoxLayout;
    Cmdb[0] = new GlossButton(QStringLiteral("全選"), Frame3);
    Cmdb[1] = new GlossButton(QStringLiteral("全否"), Frame3);
    Cmdb[0]->setMinimumSize(60, 26);
    Cmdb[1]->setMinimumSize(60, 26);
    ticks->addWidget(Cmdb[0]);
    ticks->addWidget(new QLabel(QStringLiteral("已租書籍列表"), Frame3));
    ticks->addWidget(Cmdb[1]);
    ticks->addStretch();
    batch->addLayout(ticks, 6, 0, 1, 3);
    LView = new QTreeWidget(Frame3);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels(rentalHeaders());
    // Widths are in twips and scaled to two thirds after conversion. They go by position and so
    // follow the order of rentalHeaders().
    const int widths[] = {1300, 1300, 2000, 700, 700, 1100, 700, 700};
    for (int i = 0; i < 8; ++i)
        LView->setColumnWidth(i, twipsToPixels(widths[i], this) * 2 / 3);
    LView->setMinimumHeight(100);  // under the group frame's header at 1024 x 768
    batch->addWidget(LView, 7, 0, 1, 3);
    batch->setRowStretch(7, 1);

    connect(Cmda, &GlossButton::Click, this, &Frm_bk_status::Cmda_Click);
    connect(Cmdc, &GlossButton::Click, this, &Frm_bk_status::Cmdc_Click);
    // The total follows the charge mode and both boxes as they are typed in, whichever mode is
    // chosen; RecomputeTotal picks the one that counts.
    for (int i = 0; i < 2; ++i) {
        connect(Cmdb[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdb_Click(i); });
        connect(Optc[size_t(i)], &QRadioButton::clicked, this, [this] { RecomputeTotal(); });
        connect(Txtq[size_t(i)], &QLineEdit::textChanged, this, [this] { RecomputeTotal(); });
    }
    // A tick is a change of column 0, the column that carries the check box. Code that ticks or
    // fills many rows blocks this signal and recomputes once at the end, or the total would be
    // worked out again for each row.
    connect(LView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0)
            RecomputeTotal();
    });
    return Frame3;
}

QWidget *Frm_bk_status::buildRecords()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    GradPanel2 = new GradPanel(page);
    GradPanel2->setHeaderVisible(false);
    auto *bar = new QHBoxLayout(GradPanel2);
    Chk[0] = new QCheckBox(QStringLiteral("統計項目"), GradPanel2);
    Cmbb = new QComboBox(GradPanel2);
    Cmbb->setEditable(true);
    Chk[1] = new QCheckBox(QStringLiteral("指定日期"), GradPanel2);
    DTPb = new QDateEdit(GradPanel2);
    DTPb->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPb->setCalendarPopup(true);
    CaBut = new GlossButton(QStringLiteral("確定"), GradPanel2);
    CaBut->setMinimumSize(90, 30);
    for (QWidget *w : std::initializer_list<QWidget *>{Chk[0], Cmbb, Chk[1], DTPb, CaBut})
        bar->addWidget(w);
    bar->addStretch();
    v->addWidget(GradPanel2);

    auto *labels = new QGridLayout;
    // Ten labels in two rows of five: label 7 goes to row 1, column 2. statisticLabels() has to
    // return at least ten texts, as the loops here and in CaBut_Click index it without a test.
    for (int i = 0; i < 10; ++i) {
        Label2[size_t(i)] = new QLabel(page);
        labels->addWidget(Label2[size_t(i)], i / 5, i % 5);
    }
    v->addLayout(labels);
    // An empty Statistics gives the labels their resting texts, the same ones CaBut_Click goes
    // back to before it reads.
    const QStringList rest = statisticLabels(Statistics{});
    for (int i = 0; i < 10; ++i)
        Label2[size_t(i)]->setText(rest[i]);

    auto *details = new QHBoxLayout;
    // The order of these captions is bound to the column list in HFGrid_RowPicked; change both or
    // neither.
    const char *captions[] = {"書碼", "書名", "備註", "方式", "金額"};
    for (int i = 0; i < 5; ++i) {
        Txta[size_t(i)] = new QLineEdit(page);
        Txta[size_t(i)]->setReadOnly(true);
        details->addWidget(new QLabel(QString::fromUtf8(captions[i]), page));
        details->addWidget(Txta[size_t(i)], i == 1 || i == 2 ? 2 : 1);
    }
    v->addLayout(details);
    HFGrid = new FlexGrid(page);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(HFGrid, 1);

    connect(CaBut, &GlossButton::Click, this, &Frm_bk_status::CaBut_Click);
    // Mouse events of an item view arrive at its viewport, key events at the view itself, hence
    // two hooks on different objects. Both wait for the release, when the press has already moved
    // the current row, and return false so that the grid still gets the event.
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        HFGrid_RowPicked();
        return false;
    });
    EventHook::on(HFGrid, QEvent::KeyRelease, [this](QEvent *e) {
        const int key = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        // 37 to 40 are the Windows key codes of the four arrows, the keys that move the row here;
        // other keys leave the detail boxes as they are.
        if (key >= 37 && key <= 40)
            HFGrid_RowPicked();
        return false;
    });
    return page;
}

// Fills the key box and starts no look-up. The member is found once the operator confirms the key,
// so until then Txt[1] still holds the card found before.
void Frm_bk_status::takeMemberKey(const QString &key)
{
    TxtBar[1]->setText(key);
}

// ---- the single event ---------------------------------------------------------------

void Frm_bk_status::showPanel(const MemberPanel &p)
{
    // Line i goes to label 9 + i, so p.lines must hold seventeen texts, blank ones included; a
    // shorter panel would be read past its end.
    for (int i = 0; i < 17; ++i)
        Label1[size_t(9 + i)]->setText(p.lines[size_t(i)]);
}

// Switches between a member and a walk-in customer. Both ways drop the card and empty the panel,
// so a member has to be looked up again after switching back, and even a click on the choice
// already made does so. A walk-in has no account to charge, so settling goes back to cash and 轉入租欠
// is disabled.
void Frm_bk_status::Opt_Click(int Index)
{
    const bool walkIn = Index == 1;
    // Does nothing after a click, which has already checked the button, but is needed when
    // ClearEntry calls this directly.
    Opt[size_t(Index)]->setChecked(true);
    Label1[8]->setText(walkIn ? QStringLiteral("對象：一般") : QStringLiteral("對象：會員"));
    Txt[0]->setText(walkIn ? QStringLiteral("一般") : QStringLiteral("會員"));
    Txt[1]->clear();
    TxtBar[1]->setEnabled(!walkIn);
    Optb[0]->setChecked(true);
    Optb[1]->setEnabled(!walkIn);
    showPanel(barePanel());
}

// Replaces the whole remark, so text typed before a change of condition does not survive it.
void Frm_bk_status::Opta_Click(int Index)
{
    Txt7->setText(conditionName(Index + 1));
}

// Gives notice and changes nothing: the choice itself is read from Optb[1] when the event is
// settled.
void Frm_bk_status::Optb_Click(int Index)
{
    if (Index == 1)
        Msg::show(QStringLiteral("提示：轉入租欠,本項金額將記錄到會員資料的〔租欠金額〕"), Msg::NoIcon, {}, Msg::Ok, this);
}

// Index 0 is the trial, which works out the amount and writes no record; any other index settles.
// Both read the price and rate boxes with the same checks.
void Frm_bk_status::CBut_Click(int Index)
{
    QString refusal;
    if (Index == 0) {
        const std::optional<Money> price = amountIn(Txt[5], QStringLiteral("定價"), &refusal);
        // The rate is read only after the price has passed. Both write to the same refusal, and a
        // second reading would replace the message about the price.
        const std::optional<qint64> rate = price ? wholeIn(Txt[6], QStringLiteral("折數"), &refusal) : std::nullopt;
        if (!price || !rate) {
            Msg::show(refusal, Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        // The figure is kept as Money beside its text, and the settlement takes it from m_amount
        // instead of reading Txt[8] back.
        m_amount = trialAmount(*price, *rate);
        Txt[8]->setText(m_amount.text());
        return;
    }
    Event e;
    e.staff = StaffSession.StaffName;
    e.day = Clock::today();
    e.walkIn = Opt[1]->isChecked();
    e.card = Txt[1]->text();
    e.code = Txt[2]->text();
    e.title = Txt[3]->text();
    e.volume = Money::leading(Txt[4]->text());
    // At most one of the five is checked, so the loop needs no break. The third button, i = 2,
    // gives condition 3.
    for (int i = 0; i < 5; ++i)
        if (Opta[size_t(i)]->isChecked())
            e.condition = i + 1;
    e.remark = Txt7->text();
    e.toArrears = Optb[1]->isChecked();
    e.amount = m_amount;
    // check sees the event before price and rate are filled in, so a rule that depends on either
    // has to stand further down or in record(). The result counts as true when nothing is wrong,
    // hence the negation.
    if (const PostingResult refused = check(e); !refused) {
        Msg::show(refused.message, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    const std::optional<Money> price = amountIn(Txt[5], QStringLiteral("定價"), &refusal);
    const std::optional<qint64> rate = price ? wholeIn(Txt[6], QStringLiteral("折數"), &refusal) : std::nullopt;
    if (!price || !rate) {
        Msg::show(refusal, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    e.price = *price;
    e.rate = *rate;
    // Nothing has been written up to here, and an answer other than Yes leaves the entry as typed.
    if (Msg::show(kConfirmQuestion, Msg::NoIcon, kConfirmTitle, Msg::YesNo, this) != Msg::AnsYes)
        return;
    const PostingResult r = record(e);
    // A refusal and a failure both return before ClearEntry, so the operator keeps the entry and
    // can correct it or try again. They differ in the tone of the message: plain for a refusal,
    // critical for a failure.
    if (r.refused()) {
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (r.failed()) {
        Msg::show(r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    if (!r.message.isEmpty())  // the holder's line of a lost copy was closed
        Msg::show(r.message, Msg::Information, {}, Msg::Ok, this);
    ClearEntry();
}

// Readies the window for the next book after a successful settlement. A member found earlier
// stays, card and panel, so several books of one member can follow without another look-up; a
// walk-in entry goes back to the member setting.
void Frm_bk_status::ClearEntry()
{
    if (!Opt[0]->isChecked())
        Opt_Click(0);
    Txt[2]->clear();
    Txt[3]->clear();
    Txt[4]->setText(QStringLiteral("0"));
    Txt[5]->setText(QStringLiteral("0"));
    Txt[6]->setText(QStringLiteral("100"));
    // The kept amount and its shown text are reset as a pair; otherwise the next event could carry
    // the last one's amount under a displayed 0.
    m_amount = Money();
    Txt[8]->setText(QStringLiteral("0"));
    TxtBar[0]->clear();
    // setChecked does not run the handler, so Opta_Click is called to bring the remark along. When
    // the third condition is already chosen the remark is left alone.
    if (!Opta[2]->isChecked()) {
        Opta[2]->setChecked(true);
        Opta_Click(2);
    }
    Optb[0]->setChecked(true);
    TxtBar[0]->setFocus();
}

// Finds the member for a key in the field chosen in Cmba and puts the card in Txt[1]. One match
// fills the panel at once, several go to the chooser, and none or an unreadable one ends with a
// bare panel and a message.
void Frm_bk_status::FindMember(const QString &key)
{
    const int field = Cmba->currentIndex();
    // The combo is editable, so its text may no longer be the entry its index points to. Searching
    // is refused unless the two agree, or the key would be looked up in a field other than the one
    // shown.
    if (field < 0 || Cmba->currentText() != Cmba->itemText(field)) {
        Msg::show(MemberLookup::kPickAField, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Cleared before the search, so that a search that fails, finds nobody or waits for a choice
    // does not leave the previous member's card for the settlement to pick up.
    Txt[1]->clear();
    const MemberLookup::Matches found = MemberLookup::find(field, key);
    if (!found.result) {
        Msg::show(found.result.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    if (found.members.size() > 1) {
        chooseAmong(field, key, found.members);
        return;
    }
    const QString fieldName = MemberLookup::keyFields().value(field);
    QString error;
    // No match leaves both the panel and the error empty, while a panel that could not be read may
    // bring an error. The text of error decides below between "not found" and a critical message.
    const std::optional<MemberPanel> panel =
        found.members.isEmpty() ? std::nullopt : memberPanel(found.members.first().card, &error);
    if (!panel) {
        showPanel(barePanel());
        if (!error.isEmpty())
            Msg::show(error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        else
            Msg::show(memberNotFound(fieldName, key), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    showPanel(*panel);
    Txt[1]->setText(panel->card);
}

// Several members share the key: the operator picks one, never the first by chance.
void Frm_bk_status::chooseAmong(int field, const QString &key, const QList<MemberLookup::Member> &members)
{
    // The cast tests whether the registered window can act as a chooser; if it cannot, or there is
    // no such window, the operator is told and the card stays empty.
    auto *chooser = dynamic_cast<CounterMemberChooser *>(WindowRegistry::window(QStringLiteral("Frm_user_rkey")));
    if (!chooser) {
        publicMod::notAvailable(QStringLiteral("會員重複"), this);
        return;
    }
    const QList<CounterMemberChooser::Candidate> listed = CounterMemberChooser::candidatesOf(members);
    // The answer may come after this window has been closed. The QPointer turns null when the
    // window is destroyed, which the callback tests before touching it.
    QPointer<Frm_bk_status> self(this);
    chooser->chooseAmong(MemberLookup::keyFields().value(field), key, listed,
                         [self, members](std::optional<qint64> rowId) {
                             // An answer without a row means that nobody was picked, and the card
                             // stays cleared as FindMember left it.
                             if (!self || !rowId)
                                 return;
                             // The pick is matched by row id, which tells apart members that share
                             // the key. The list was captured by value, because the reference
                             // passed in may be gone when the callback runs.
                             for (const MemberLookup::Member &m : members) {
                                 if (m.rowId != *rowId)
                                     continue;
                                 if (const std::optional<MemberPanel> p = memberPanel(m.card)) {
                                     self->showPanel(*p);
                                     self->Txt[1]->setText(p->card);
                                 }
                             }
                         });
}

// Reads a scanned code and ends in one of three ways: a read error leaves the book boxes as they
// were, a book fills them, and an unknown code empties them and returns the focus for another
// scan.
void Frm_bk_status::FindBookInStock(const QString &code)
{
    const BookFound found = bookInStock(code);
    if (!found.error.isEmpty()) {
        Msg::show(QStringLiteral("無法讀取書籍:\n") + found.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    if (found.book) {
        Txt[2]->setText(found.book->code);
        Txt[3]->setText(found.book->title);
        Txt[4]->setText(found.book->volume.text());
        Txt[5]->setText(found.book->price.text());
        // The trial figure belonged to the book shown before, so a new one starts from 0 and needs
        // its own trial.
        m_amount = Money();
        Txt[8]->setText(QStringLiteral("0"));
        // A copy out on rental: its holder is the member the event is for,
        // unless the member shown holds it too.
        if (!found.holders.isEmpty() && Opt[0]->isChecked() && !found.holders.contains(Txt[1]->text())) {
            // FindMember searches in the field the combo shows, so 卡號 has to be set before the
            // call. With holders A and B and B already shown, this is skipped and B stays; with no
            // member shown, A is looked up. In the walk-in setting the holders are ignored.
            Cmba->setCurrentIndex(kCardField);
            TxtBar[1]->setText(found.holders.first());
            FindMember(found.holders.first());
        }
        return;
    }
    Txt[2]->clear();
    Txt[3]->clear();
    Txt[4]->setText(QStringLiteral("0"));
    Txt[5]->setText(QStringLiteral("0"));
    Msg::show(bookRefusal(code), Msg::NoIcon, {}, Msg::Ok, this);
    TxtBar[0]->clear();
    TxtBar[0]->setFocus();
}

// Fetches the remembered key for the chosen field and searches with it at once, reading it back
// from the box through stripQuotes just as a typed key is read.
void Frm_bk_status::Form_KeyDown(int KeyCode)
{
    if (KeyCode != 123)
        return;
    const int field = Cmba->currentIndex();
    // The same test as in FindMember, made earlier because memberKey() already needs a valid
    // field.
    if (field < 0 || Cmba->currentText() != Cmba->itemText(field)) {
        Msg::show(MemberLookup::kPickAField, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    TxtBar[1]->setText(CounterLink::memberKey(field));
    FindMember(stripQuotes(TxtBar[1]->text()));
}

// Esc comes here through the key hook as well as through the button, so disabling the button would
// not be enough: the flag is what keeps the window open while a batch runs.
void Frm_bk_status::CeBut_Click()
{
    if (m_batchRunning)
        return;
    closeWindow();
}

// ---- the batch -----------------------------------------------------------------------

// The rentals of the member found, or of the key box's text taken as a card.
void Frm_bk_status::Cmda_Click()
{
    if (m_batchRunning)
        return;
    // A member already found takes precedence over the key box. With Txt[1] empty the typed key is
    // taken as a card number, whatever field Cmba shows.
    const QString card = Txt[1]->text().isEmpty() ? TxtBar[1]->text() : Txt[1]->text();
    if (card.trimmed().isEmpty()) {
        Msg::show(QStringLiteral("請先登入會員"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Both are emptied before the read, so a failure leaves an empty list and not another member's
    // rentals. clear() does not emit itemChanged, which is why the failure path recomputes the
    // total itself.
    LView->clear();
    m_lines.clear();
    const Rentals r = openRentals(card);
    if (!r.result) {
        Msg::show(r.result.message, r.result.failed() ? Msg::Critical : Msg::NoIcon,
                  r.result.failed() ? QStringLiteral("錯誤") : QString(), Msg::Ok, this);
        RecomputeTotal();
        return;
    }
    m_lines = r.lines;
    // Setting the check state below would otherwise emit itemChanged for each row while the list
    // is still being filled.
    const QSignalBlocker quiet(LView);
    for (int i = 0; i < m_lines.size(); ++i) {
        auto *item = new QTreeWidgetItem(LView, m_lines[i].texts());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // The item remembers its index in m_lines, and tickedLines() finds the rental through it
        // rather than through the item's place in the tree.
        item->setData(0, Qt::UserRole, i);
    }
    RecomputeTotal();
}

void Frm_bk_status::Cmdb_Click(int Index)
{
    if (m_batchRunning)
        return;
    {
        // The inner block ends the silence before the total is worked out, so one recomputation
        // stands for all the rows changed.
        const QSignalBlocker quiet(LView);
        for (int i = 0; i < LView->topLevelItemCount(); ++i)
            LView->topLevelItem(i)->setCheckState(0, Index == 0 ? Qt::Checked : Qt::Unchecked);
    }
    RecomputeTotal();
}

// Returns copies of the ticked rentals in the order of the tree. An index outside m_lines would
// give an empty RentalLine, not a crash, so a mismatch between the two lists would go unnoticed
// here.
QList<RentalLine> Frm_bk_status::tickedLines() const
{
    QList<RentalLine> out;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out << m_lines.value(item->data(0, Qt::UserRole).toInt());
    }
    return out;
}

// A preview that runs on half-typed boxes and therefore never refuses: it reads them through
// Money::leading. Cmdc_Click reads the box again with the strict checks before anything is
// settled.
void Frm_bk_status::RecomputeTotal()
{
    const Charge mode = Optc[0]->isChecked() ? Charge::Fixed : Charge::PriceTimesRate;
    const Money fixed = Money::leading(Txtq[0]->text());
    const qint64 rate = Money::leading(Txtq[1]->text()).roundedToWhole();
    Txtq[2]->setText(batchTotal(mode, tickedLines(), fixed, rate).text());
}

// Sets the flag the handlers test and disables the controls that could change the batch or close
// the window. The calls come in pairs around settle().
void Frm_bk_status::setBatchBusy(bool busy)
{
    m_batchRunning = busy;
    for (QWidget *w : std::initializer_list<QWidget *>{Cmda, Cmdc, Cmdb[0], Cmdb[1], LView, CeBut})
        w->setEnabled(!busy);
}

void Frm_bk_status::Cmdc_Click()
{
    if (m_batchRunning)
        return;
    Batch b;
    // The ticked rentals are copied into the batch here, so what is settled is what was ticked at
    // the click.
    b.ticked = tickedLines();
    if (b.ticked.isEmpty()) {
        Msg::show(QStringLiteral("未勾選書籍,無法進行批次書況設定"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    b.mode = Optc[0]->isChecked() ? Charge::Fixed : Charge::PriceTimesRate;
    QString refusal;
    // Only the box of the chosen mode is checked; a bad value in the other one does not stop the
    // batch, and its field in b keeps the default.
    if (b.mode == Charge::Fixed) {
        const std::optional<Money> fixed = amountIn(Txtq[0], QStringLiteral("固定每本金額"), &refusal);
        if (!fixed) {
            Msg::show(refusal, Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        b.fixed = *fixed;
    } else {
        const std::optional<qint64> rate = wholeIn(Txtq[1], QStringLiteral("折數"), &refusal);
        if (!rate) {
            Msg::show(refusal, Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        b.rate = *rate;
    }
    b.condition = Cmbc->currentData().toInt();
    if (Msg::show(batchQuestion(), Msg::NoIcon, kBatchTitle, Msg::YesNo, this) != Msg::AnsYes)
        return;
    b.staff = StaffSession.StaffName;
    // The time is taken after the question is answered, so a dialog left open does not age the
    // records.
    b.now = Clock::now();
    setBatchBusy(true);
    const BatchOutcome out = settle(b);
    setBatchBusy(false);
    // Refusal and failure both keep the list and its ticks, so the batch can be corrected and sent
    // again.
    if (out.result.refused()) {
        Msg::show(out.result.message, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (out.result.failed()) {
        Msg::show(QStringLiteral("批次書況設定失敗,沒有任何記錄被變更!!\n") + out.result.message, Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    // Overdue money or skipped books get the information icon and a title, so that the operator
    // notices there is more to read than a plain success.
    if (out.overdueTotal > Money() || out.skipped > 0)
        Msg::show(out.message, Msg::Information, QStringLiteral("提示"), Msg::Ok, this);
    else
        Msg::show(out.message, Msg::NoIcon, {}, Msg::Ok, this);
    // The settled rentals must not stay on offer for a second batch. The list is emptied as a
    // whole; rentals that were not ticked come back with another read through Cmda.
    LView->clear();
    m_lines.clear();
    RecomputeTotal();
}

// ---- the records tab -----------------------------------------------------------------

void Frm_bk_status::CaBut_Click()
{
    // The labels go back to rest first, so no earlier figures stay on view when neither box is
    // ticked and the handler stops below.
    const QStringList rest = statisticLabels(Statistics{});
    for (int i = 0; i < 10; ++i)
        Label2[size_t(i)]->setText(rest[i]);
    if (!Chk[0]->isChecked() && !Chk[1]->isChecked()) {
        Msg::show(kNothingTicked, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // statistics() is handed neither the ticks nor the date; those go to records() alone and
    // narrow the list, not the labels.
    const Statistics s = statistics();
    const QStringList labels = statisticLabels(s);
    for (int i = 0; i < 10; ++i)
        Label2[size_t(i)]->setText(labels[i]);
    // The kind is passed as the combo's text, not its index, so a kind typed into the editable box
    // reaches the query too.
    const TextGrid list = records({Chk[0]->isChecked(), Cmbb->currentText(), Chk[1]->isChecked(), DTPb->date()});
    showTextGrid(HFGrid, list);
    // Both results are shown even after an error, and one message is given: the statistics' error
    // if there is one, otherwise the list's.
    const QString error = !s.error.isEmpty() ? s.error : list.error;
    if (!error.isEmpty())
        Msg::show(QStringLiteral("無法讀取書況記錄:\n") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_bk_status::HFGrid_RowPicked()
{
    const int row = HFGrid->Row();
    // Row 0 is the heading, and a lower value means no row; in both cases the boxes keep what they
    // show.
    if (row < 1)
        return;
    // Grid columns in the order of the detail boxes: 書碼 from 13, 書名 from 5, 備註 from 10, 方式 from 11
    // and 金額 from 12. If records() returns its columns in another order, these numbers must
    // follow.
    const int columns[] = {13, 5, 10, 11, 12};
    for (int i = 0; i < 5; ++i)
        Txta[size_t(i)]->setText(HFGrid->TextMatrix(row, columns[i]));
}
