/*
 * Shows a member's fee plan and its history, and lets the user pick a plan to join or renew. Card
 * and class come in through setBoxText, which passes them to m_plan and loads; a click in the plan
 * list places a pick there, and the two action buttons send it the current time. A load refills
 * boxes, grid and labels from m_plan, a successful pick only the boxes, and both end in showOffer,
 * which sets the action buttons. Becoming active again repeats the load once a card is known.
 */
#include "members/Frm_user_vippjt.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "settings/RuleEditorParts.h"
#include "ui/DisableClose.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_vippjt);

namespace {

// The order is that of the cells in a history row: ShowHistoryRow joins caption i to cell i, so a
// caption moved here would label the wrong value.
const char *const kShowCaptions[14] = {"員工：", "日期：", "卡號：", "方案：", "會費：", "模式：", "月數：",
                                       "期限：", "單折扣：", "免書數：", "內金點：", "外金點：", "內折扣：", "外折扣："};

QString feeTotalText(qint64 total)
{
    return QStringLiteral("方案費累計：") + QString::number(total) + QStringLiteral("元");
}

}  // namespace

Frm_user_vippjt::Frm_user_vippjt()
{
    setWindowTitle(QStringLiteral("會員加續{方案}"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);

    // The plan boxes, all read-only: the member and the picked plan.
    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    auto *grid = new QGridLayout(GradPanel1);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(6);
    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(GradPanel1);
        Txt[i]->setReadOnly(true);
        Txt[i]->setFocusPolicy(Qt::NoFocus);
        Txt[i]->setMinimumWidth(60);
    }
    Txt[1]->setMinimumWidth(150);
    Txt[3]->setMinimumWidth(100);
    // Never placed in the grid; it only keeps the current plan's term, apart from box 3, which a
    // pick overwrites.
    Txt[12]->hide();
    const auto place = [&](int row, int col, const char *label, QLineEdit *box, const char *unit) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), GradPanel1), row, col, Qt::AlignRight);
        grid->addWidget(box, row, col + 1);
        if (unit && *unit)
            grid->addWidget(new QLabel(QString::fromUtf8(unit), GradPanel1), row, col + 2);
    };
    place(0, 0, "卡號", Txt[0], "");
    // The class has no caption of its own. It takes columns 2 and 3, free because the card's empty
    // unit text creates no label in column 2.
    grid->addWidget(Txt[13], 0, 2, 1, 2);
    place(0, 4, "加入方案", Txt[1], "");
    place(0, 7, "模式", Txt[2], "");
    place(0, 10, "截止日期", Txt[3], "");
    place(1, 0, "單本一律折扣", Txt[4], "％");
    place(1, 4, "免費贈閱書數", Txt[5], "");
    place(1, 7, "會費", Txt[10], "元");
    place(1, 10, "月數", Txt[11], "");
    place(2, 0, "內閱單本一律N金點", Txt[6], "");
    place(2, 4, "外閱單本一律N金點", Txt[7], "");
    place(3, 0, "內閱單本一律N折扣", Txt[8], "％");
    place(3, 4, "外閱單本一律N折扣", Txt[9], "％");
    grid->setColumnStretch(13, 1);
    outer->addWidget(GradPanel1);

    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumHeight(130);
    QList<QPair<QString, int>> headers{{QStringLiteral("編號"), 700}};
    headers << FeePlans::listHeaders();
    RuleEditorParts::setColumns(LView, headers);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    outer->addWidget(LView, 2);

    // The history with the picked row's details beside it.
    auto *history = new QHBoxLayout;
    HFGrid = new FlexGrid(this);
    HFGrid->setMinimumHeight(140);
    history->addWidget(HFGrid, 3);
    auto *details = new QGridLayout;
    details->setVerticalSpacing(1);
    for (int i = 0; i < 14; ++i) {
        Lshow[size_t(i)] = new QLabel(QString::fromUtf8(kShowCaptions[i]), this);
        Lshow[size_t(i)]->setMinimumWidth(150);
        // Seven rows in two columns: caption 9 lands in row 2, column 1.
        details->addWidget(Lshow[size_t(i)], i % 7, i / 7);
    }
    Lshow[14] = new QLabel(feeTotalText(0), this);
    Lshow[14]->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    details->addWidget(Lshow[14], 7, 0, 1, 2);
    details->setRowStretch(8, 1);
    history->addLayout(details, 2);
    outer->addLayout(history, 3);
    // The table counts data rows from 0 while ShowHistoryRow counts the fixed heading rows too,
    // hence the added FixedRows. Row -1 means that no cell is current, as when the grid is
    // emptied.
    connect(HFGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            ShowHistoryRow(row + HFGrid->FixedRows());
    });
    // Clicking the cell that is already current does not raise currentCellChanged. Without this
    // second connection, details blanked by a reload could not be brought back by clicking the
    // same cell.
    connect(HFGrid, &QTableWidget::cellClicked, this, [this](int row) { ShowHistoryRow(row + HFGrid->FixedRows()); });

    TxtMsg = new QPlainTextEdit(this);
    TxtMsg->setReadOnly(true);
    TxtMsg->setPlainText(QStringLiteral("會員加入方案說明:\n點數會員,零租會員 支援全部方案\n包月會員")
                         + QString(19, QLatin1Char(' ')) + QStringLiteral("限使用:純收會費,可無限或有限日期\n")
                         + QStringLiteral("{純收會費且是有限日期-時間一過自動停租,允許手動開啟}"));
    TxtMsg->setMaximumHeight(90);
    TxtMsg->hide();
    outer->addWidget(TxtMsg);

    auto *buttons = new QHBoxLayout;
    const char *commands[] = {"說明", "關閉"};
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)] = new QPushButton(QString::fromUtf8(commands[i]), this);
        buttons->addWidget(Command1[size_t(i)]);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    buttons->addStretch();
    const char *captions[] = {"Esc 離開", "加入方案", "續入方案"};
    for (int i = 0; i < 3; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CaBut[size_t(i)]->setMinimumSize(110, 34);
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    buttons->addWidget(CaBut[1]);
    buttons->addWidget(CaBut[2]);
    buttons->addSpacing(20);
    buttons->addWidget(CaBut[0]);
    outer->addLayout(buttons);

    publicMod::setTabOrder({LView, HFGrid, Command1[0], Command1[1], CaBut[1], CaBut[2], CaBut[0]});

    LoadPlanList();
    // Without a card both action buttons stay disabled, whatever the offer says.
    showOffer();
    resize(1000, 700);
    publicMod::CenterForm(this, 0, -500);
}

// Takes only box 0 (card) and box 13 (class). Each call hands both boxes to m_plan and loads, so
// they may arrive in either order: the first load works with the other box as it stands, the
// second with both.
void Frm_user_vippjt::setBoxText(int index, const QString &text)
{
    if (index != 0 && index != 13)
        return;
    Txt[size_t(index)]->setText(text);
    m_plan.setMember(Txt[0]->text(), Txt[13]->text());
    LoadMemberPlan();
}

bool Frm_user_vippjt::event(QEvent *e)
{
    // Whenever the window becomes active again the member's plan is read afresh.
    if (e->type() == QEvent::WindowActivate && !m_plan.card().isEmpty())
        LoadMemberPlan();
    return MemberChildWindow::event(e);
}

void Frm_user_vippjt::LoadPlanList()
{
    // Cleared before the read, so after a failure the list is empty instead of offering old plans.
    LView->clear();
    Recordset rs = RuleTables::list(FeePlans::table());
    if (!rs.ok()) {
        Msg::show(QStringLiteral("方案設定無法讀取:") + rs.error(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    RuleEditorParts::fill(LView, rs, FeePlans::listCells);
    RuleEditorParts::colourCells(LView, 1, FeePlans::kindColourOf);
}

void Frm_user_vippjt::LoadMemberPlan()
{
    const PostingResult r = m_plan.load();
    // A read that keeps failing is said once, not again at every activation
    // the message box itself brings about.
    if (r.failed() && r.message != m_failure)
        Msg::show(QStringLiteral("會員方案無法讀取:") + r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    // A successful read empties this, so the same failure is reported again if it returns later.
    m_failure = r.failed() ? r.message : QString();
    const FeePlans::PlanMembership::Current &c = m_plan.current();
    if (c.hasPlan) {
        Txt[1]->setText(c.kind);
        Txt[2]->setText(c.mode);
        Txt[3]->setText(c.term);
        Txt[12]->setText(c.term);
        // Six values fill boxes 4 to 9 in order; values[2], for example, goes to box 6.
        // LView_ItemClick uses the same mapping for a picked plan.
        for (size_t i = 0; i < 6; ++i)
            Txt[4 + i]->setText(c.values[i]);
        // Fee and months are shown for a picked plan only, so the member's current plan leaves
        // them blank.
        Txt[10]->clear();
        Txt[11]->clear();
    } else {
        // With no current plan only the term boxes are touched; the others keep what they show,
        // such as a plan just picked.
        Txt[12]->clear();
        Txt[3]->setText(m_plan.termText());
    }
    QList<QVariantList> rows;
    QList<qint64> ids;
    for (const auto &h : m_plan.history()) {
        QVariantList cells;
        for (const QString &cell : h.cells)
            cells << cell;
        rows << cells;
        ids << h.rowId;
    }
    HFGrid->setData(FeePlans::PlanMembership::historyHeaders(), rows, ids);
    // Row 0 is the heading, so numbering starts at 1 and the number equals the row that
    // ShowHistoryRow expects.
    for (int r = 1; r < HFGrid->Rows(); ++r)
        HFGrid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(HFGrid);
    // Back to bare captions, because the details shown so far belong to a row of the replaced
    // history.
    for (int i = 0; i < 14; ++i)
        Lshow[size_t(i)]->setText(QString::fromUtf8(kShowCaptions[i]));
    Lshow[14]->setText(feeTotalText(m_plan.feeTotal()));
    showOffer();
}

// Must run after every change to the member or the pick, since the offer is read from m_plan at
// that moment and nothing else updates the buttons.
void Frm_user_vippjt::showOffer()
{
    const FeePlans::Offer o = m_plan.offer();
    CaBut[1]->setEnabled(!m_plan.card().isEmpty() && o.join);
    CaBut[2]->setEnabled(!m_plan.card().isEmpty() && o.renew);
}

void Frm_user_vippjt::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const PostingResult r = m_plan.pick(RuleEditorParts::rowId(item), Clock::today());
    // Covers refusals as well as failures. Either way the boxes stay as they were, and picked() is
    // dereferenced only beyond this point.
    if (!r) {
        Msg::show(r.message, r.failed() ? Msg::Critical : Msg::NoIcon, {}, Msg::Ok, this);
        // The clicked row no longer matches a stored plan, so the list is read again to drop it.
        if (r.reason == FeePlans::PlanMembership::PlanGone)
            LoadPlanList();
        return;
    }
    const FeePlans::PlanMembership::Plan &p = *m_plan.picked();
    Txt[1]->setText(FeePlans::kindText(p.kind));
    Txt[2]->setText(FeePlans::modeText(p.mode));
    Txt[3]->setText(m_plan.termText());
    for (size_t i = 0; i < 6; ++i)
        Txt[4 + i]->setText(QString::number(p.values[i]));
    Txt[10]->setText(QString::number(p.fee));
    Txt[11]->setText(QString::number(p.months));
    showOffer();
}

void Frm_user_vippjt::ShowHistoryRow(int row)
{
    // Grid row 1 is history entry 0. The heading row and rows beyond the history are ignored,
    // which keeps the at() below in range.
    if (row < 1 || row > m_plan.history().size())
        return;
    const FeePlans::PlanMembership::HistoryRow &h = m_plan.history().at(row - 1);
    for (int i = 0; i < 14; ++i) {
        QString cell = h.cells.value(i);
        // Date and term have their own texts for the detail view, in place of the grid's cells; a
        // cell missing from the row shows as empty.
        if (i == 1)
            cell = h.detailDate;
        else if (i == 7)
            cell = h.detailTerm;
        Lshow[size_t(i)]->setText(QString::fromUtf8(kShowCaptions[i]) + cell);
    }
}

// Common ending of join and renew. Success gives no message; the reloaded plan and history show
// it. A failure or refusal also reloads, except when nothing was picked, as then the display has
// no reason to change.
void Frm_user_vippjt::operationDone(const PostingResult &r)
{
    if (r.failed())
        Msg::show(r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    else if (r.refused())
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
    if (r.reason != FeePlans::PlanMembership::NoPick)
        LoadMemberPlan();
}

void Frm_user_vippjt::CaBut_Click(int index)
{
    switch (index) {
    case 0: closeWindow(); break;
    case 1:
        // This method is public, so the offer is checked here too and not left to the button's own
        // handling of clicks.
        if (CaBut[1]->isEnabled())
            operationDone(m_plan.join(Clock::now()));
        break;
    case 2:
        if (CaBut[2]->isEnabled())
            operationDone(m_plan.renew(Clock::now()));
        break;
    default: break;
    }
}

void Frm_user_vippjt::Command1_Click(int index)
{
    // Button 0 opens the explanation and button 1 closes it; the window itself is left through
    // CaBut(0).
    TxtMsg->setVisible(index == 0);
}
