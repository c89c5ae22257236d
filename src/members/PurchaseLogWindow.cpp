/*
 * Builds the window, fills its list and turns a typed amount into a correction. The constructor
 * lays out the controls and loads the list once; a click on a row copies its cells into the boxes,
 * stores its row id in m_picked and enables 儲存; CBut_Click then hands that id and the text of
 * Txt[3] to PurchaseLogs::correct. The pick and the button change together: each place that resets
 * m_picked to -1 also disables CBut[1]. The SQL and the checks of the amount lie in PurchaseLogs,
 * and the window shows the message that comes back.
 */
#include "members/PurchaseLogWindow.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "settings/RuleEditorParts.h"
#include "ui/publicMod.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// One box is made for each label. At least four labels are needed because Txt[3] is used below,
// and a click on a row needs one for each box that boxOfCell names: ten for Points, nine for
// Month.
PurchaseLogWindow::PurchaseLogWindow(PurchaseLogs::Log log, const QString &caption, const QStringList &boxLabels)
    : m_log(log), m_month(Clock::today())
{
    setWindowTitle(caption);
    auto *outer = new QVBoxLayout(this);

    // For Month DTPa and Command1 stay null, which the tab order below and Command1_Click test
    // for.
    if (log == PurchaseLogs::Log::Points) {
        auto *pick = new QHBoxLayout;
        pick->addWidget(new QLabel(QStringLiteral("指定讀取年月"), this));
        DTPa = new QDateEdit(Clock::today(), this);
        DTPa->setDisplayFormat(QStringLiteral("yyyyMM"));
        DTPa->setCalendarPopup(true);
        pick->addWidget(DTPa);
        Command1 = new QPushButton(QStringLiteral("讀取"), this);
        pick->addWidget(Command1);
        pick->addStretch();
        connect(Command1, &QPushButton::clicked, this, &PurchaseLogWindow::Command1_Click);
        outer->addLayout(pick);
    }

    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumHeight(200);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    outer->addWidget(LView, 1);

    auto *panel = new GradPanel(this);
    panel->setHeaderVisible(false);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 8, 10, 8);
    for (int i = 0; i < boxLabels.size(); ++i) {
        auto *box = new QLineEdit(panel);
        const bool amount = i == 3;
        box->setReadOnly(!amount);
        if (amount)
            box->setStyleSheet(QStringLiteral("color: red;"));
        else {
            box->setFocusPolicy(Qt::NoFocus);
            box->setStyleSheet(QStringLiteral("background: #f0f0e0;"));
        }
        Txt << box;
        // Five to a row, in the order of the boxes' numbers.
        grid->addWidget(new QLabel(boxLabels.at(i), panel), (i / 5), (i % 5) * 2, Qt::AlignRight);
        // Each box takes two grid columns, label then field: box 7 goes to row 7 / 5 = 1, its
        // label in column 2 * 2 = 4 and its field in column 5.
        grid->addWidget(box, (i / 5), (i % 5) * 2 + 1);
    }
    Txt[3]->setText(QStringLiteral("0"));
    outer->addWidget(panel);

    auto *buttons = new QHBoxLayout;
    CBut[1] = new GlossButton(QStringLiteral("儲存"), this);
    CBut[0] = new GlossButton(QStringLiteral("Esc 離開"), this);
    buttons->addStretch();
    for (GlossButton *b : {CBut[1], CBut[0]}) {
        b->setMinimumSize(100, 32);
        buttons->addWidget(b);
    }
    for (int i = 0; i < 2; ++i)
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });
    CBut[1]->setEnabled(false);
    outer->addLayout(buttons);

    if (DTPa)
        publicMod::setTabOrder({DTPa, Command1, LView, Txt[3], CBut[1], CBut[0]});
    else
        publicMod::setTabOrder({LView, Txt[3], CBut[1], CBut[0]});

    LoadList();
    resize(1000, 600);
    publicMod::CenterForm(this, 0, -500);
}

// On a failed read the headers stand over an empty list. Selecting a row from code does not raise
// itemClicked, so a reload leaves the boxes, m_picked and 儲存 as they are.
void PurchaseLogWindow::LoadList(qint64 selectRowId)
{
    LView->clear();
    QList<QPair<QString, int>> headers{{QStringLiteral("編號"), 600}};
    headers << PurchaseLogs::headers(m_log);
    RuleEditorParts::setColumns(LView, headers);
    const PurchaseLogs::Listed listed = PurchaseLogs::list(m_log, m_month);
    if (listed.result.failed()) {
        Msg::show(QStringLiteral("記錄無法讀取:") + listed.result.message, Msg::Critical, QStringLiteral("錯誤"),
                  Msg::Ok, this);
        return;
    }
    const QList<int> red = PurchaseLogs::redCells(m_log);
    QList<QTreeWidgetItem *> items;
    QTreeWidgetItem *selected = nullptr;
    int n = 0;
    for (const PurchaseLogs::Row &row : listed.rows) {
        // Column 0 holds the running number, so cell c stands in column c + 1. The number is only
        // the position in this listing; the row is known by the id stored on the item.
        auto *item = new QTreeWidgetItem(QStringList{QString::number(++n)} + row.cells);
        RuleEditorParts::setRowId(item, row.rowId);
        for (int c : red)
            item->setForeground(c + 1, Qt::red);
        if (row.rowId == selectRowId)
            selected = item;
        items << item;
    }
    LView->addTopLevelItems(items);
    if (selected) {
        LView->setCurrentItem(selected);
        LView->scrollToItem(selected);
        LView->setFocus();
    }
}

void PurchaseLogWindow::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_picked = RuleEditorParts::rowId(item);
    const QList<int> boxes = PurchaseLogs::boxOfCell(m_log);
    // The box of cell c is boxes.at(c). For Points c = 4 takes column 5, the amount, into Txt[3].
    for (int c = 0; c < boxes.size(); ++c)
        Txt[boxes.at(c)]->setText(item->text(c + 1));
    CBut[1]->setEnabled(true);
}

void PurchaseLogWindow::Command1_Click()
{
    if (!DTPa)
        return;
    m_month = DTPa->date();
    // A new list forgets the pick: 儲存 waits for a row of it.
    m_picked = -1;
    CBut[1]->setEnabled(false);
    LoadList();
}

void PurchaseLogWindow::CBut_Click(int index)
{
    if (index == 0) {
        closeWindow();
        return;
    }
    if (index != 1 || !CBut[1]->isEnabled() || m_picked < 0)
        return;
    // Kept in a local because m_picked is reset before LoadList gets the id to select.
    const qint64 row = m_picked;
    const PostingResult r = PurchaseLogs::correct(m_log, row, Txt[3]->text());
    if (r.refused()) {
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        // The purchase no longer exists, so the pick is dropped and the list read again. Any other
        // refusal keeps the pick and puts the cursor back in the amount.
        if (r.message == PurchaseLogs::goneMessage()) {
            m_picked = -1;
            CBut[1]->setEnabled(false);
            LoadList();
        } else {
            Txt[3]->setFocus();
        }
        return;
    }
    // A failure keeps the pick and leaves 儲存 enabled, so the same correction can be tried again.
    if (r.failed()) {
        Msg::show(r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    // The saved row is selected again but not picked: another correction needs a new click on a
    // row.
    m_picked = -1;
    CBut[1]->setEnabled(false);
    LoadList(row);
}
