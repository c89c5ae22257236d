// The day member desk's quick buttons, its points trace panel, its member
// period ledger panel and the record logs inside it.
#include "desk/Frm_user_viptemp.h"

#include "controls/GlossButton.h"
#include "controls/GroupFrame.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "counter/CounterButtons.h"
#include "desk/DeskQuickActions.h"
#include "desk/MemberLedger.h"
#include "desk/MemberRecordLogs.h"
#include "desk/PointsTrace.h"
#include "members/MemberHandover.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/MainWindowLink.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The minimum width is the caption measured in the button's own font plus 24 pixels, so a long
// caption is not cut off. Both sizes are minimums: a layout may stretch the button, and
// buildQuickButtons lowers the height to 22.
GlossButton *panelButton(const QString &caption, QWidget *parent)
{
    auto *b = new GlossButton(caption, parent);
    b->setMinimumSize(b->fontMetrics().horizontalAdvance(caption) + 24, 26);
    return b;
}

// A panel laid over the window's lists, hidden until asked for.
GroupFrame *overlay(QWidget *window, const QString &instance)
{
    GroupFrame *f = GroupFrame::placed(window, instance);
    f->hide();
    return f;
}

// Plain falls out of the switch to an invalid QColor. Callers test isValid() and then leave the
// cell in its default colour, so black is never forced on it.
QColor tintColour(MemberLedger::Tint tint)
{
    switch (tint) {
    case MemberLedger::Tint::Red: return QColor(255, 0, 0);
    case MemberLedger::Tint::Blue: return QColor(0, 0, 255);
    case MemberLedger::Tint::Green: return QColor(0, 128, 0);
    case MemberLedger::Tint::Plain: break;
    }
    return {};
}

// The overload for the record logs follows the same convention: None gives an invalid QColor,
// which LoadMemberRecordLogs takes as "do not colour".
QColor tintColour(MemberRecordLogs::Tint tint)
{
    switch (tint) {
    case MemberRecordLogs::Tint::Red: return QColor(255, 0, 0);
    case MemberRecordLogs::Tint::Green: return QColor(0, 128, 0);
    case MemberRecordLogs::Tint::Magenta: return QColor(255, 0, 255);
    case MemberRecordLogs::Tint::None: break;
    }
    return {};
}


}  // namespace

// ---- the quick buttons -------------------------------------------------------------

QWidget *Frm_user_viptemp::buildQuickButtons()
{
    auto *column = new QWidget(this);
    auto *g = new QGridLayout(column);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(2);
    for (const DeskQuickActions::Button &b : DeskQuickActions::buttons()) {
        // b.index is the slot in CfBut here and the position in buttons() when CfBut_Click looks
        // the action up, so the two must agree and stay below the nine slots of CfBut.
        CfBut[size_t(b.index)] = panelButton(b.caption, column);
        CfBut[size_t(b.index)]->setMinimumHeight(22);
        const int index = b.index;
        connect(CfBut[size_t(index)], &GlossButton::Click, this, [this, index] { CfBut_Click(index); });
    }
    // Nine in three columns, read down each column: low enough that the list
    // of today's members keeps its rows on a 1024 x 768 screen.
    const QList<int> order = DeskQuickActions::indicesInColumnOrder();
    for (int i = 0; i < order.size(); ++i)
        g->addWidget(CfBut[size_t(order.at(i))], i % 3, i / 3);
    // Row 3 holds no button. It takes up the spare height, so the three button rows stay together
    // at the top.
    g->setRowStretch(3, 1);
    return column;
}

// The points trace and the ledger are panels of this desk, so their cases return here. Every other
// action goes on to openMemberWindow, the pledge only after its check.
void Frm_user_viptemp::CfBut_Click(int Index)
{
    using DeskQuickActions::Action;
    if (Index < 0 || Index >= DeskQuickActions::buttons().size())
        return;
    const DeskQuickActions::Button &b = DeskQuickActions::buttons().at(Index);
    switch (b.action) {
    case Action::PointsTrace: TracePointsByCard(card()); return;
    case Action::Ledger:
        // The record logs may still be open from an earlier use of the ledger panel. Hiding them
        // first makes the panel open on the ledger list alone.
        GradPanel2->hide();
        SetUpLedgerPanel();
        return;
    case Action::TakePledge:
        // The deposit box (22) goes first and the pledge box (21) second. Any result but Allowed
        // gives the same refusal and opens no window.
        if (DeskQuickActions::checkPledge(Txt[22]->text(), Txt[21]->text()) != DeskQuickActions::PledgeCheck::Allowed) {
            Msg::show(DeskQuickActions::pledgeRefusal(), Msg::Information, DeskQuickActions::pledgeRefusalTitle(), Msg::Ok,
                      this);
            return;
        }
        break;
    default: break;
    }
    openMemberWindow(Index);
}

// Opens the window of another subsystem for the picked member; the counter
// and the menu wait for it, and the desk closes. A window not in this build
// answers with its notice before anything is handed over, so no hand-over
// record is left waiting for a window that never loads.
void Frm_user_viptemp::openMemberWindow(int index)
{
    using DeskQuickActions::Action;
    const DeskQuickActions::Button &b = DeskQuickActions::buttons().at(index);
    if (!WindowRegistry::has(b.window)) {
        // The caption's braces are stripped for the notice, so "{X}" is named there as "X".
        publicMod::notAvailable(QString(b.caption).remove(QLatin1Char('{')).remove(QLatin1Char('}')), this);
        return;
    }
    if (b.action == Action::DueDates)
        MainWindowLink::setFront(9);
    QWidget *child = WindowRegistry::window(b.window);
    // Without a window nothing has been handed over yet, and the desk stays open with its member
    // still picked.
    if (!child)
        return;
    // The hand-over is recorded before the window is shown, so that it is already there when the
    // window loads. The card is also taken here, while the desk is still open.
    MemberHandovers::handOver(child, DeskQuickActions::handoverFor(b.action, card()));
    publicMod::ShowChildForm(WindowRegistry::find(publicMod::kMenuWindow), child);
    // The order matters: the bring-in goes to whichever window is in front, so it has to follow
    // ShowChildForm. For due dates and the pledge this step is skipped, and the hand-over record
    // is all this method gives them.
    if (b.action != Action::DueDates && b.action != Action::TakePledge)
        CbBut_Click();  // the window's load named itself the front window
    CaBut_Click();
}

// ---- the points trace --------------------------------------------------------------

void Frm_user_viptemp::buildTracePanel()
{
    GroupFrame1 = overlay(this, QStringLiteral("GroupFrame1"));
    auto *v = new QVBoxLayout(GroupFrame1);
    TxtMsg = new QPlainTextEdit(GroupFrame1);
    TxtMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->addWidget(TxtMsg, 1);
    auto *bottom = new QHBoxLayout;
    Cmba = new QComboBox(GroupFrame1);
    // An editable box lets the operator type a field that is not in the list, which is why
    // TracePointsByCondition checks the text before it searches.
    Cmba->setEditable(true);
    Cmba->addItems(PointsTrace::conditionFields());
    TxtIn = new QLineEdit(GroupFrame1);
    // The slot numbers are the ones CyBut_Click switches on: 1 starts a trace, 0 closes the panel.
    CyBut[1] = panelButton(QStringLiteral("開始追蹤"), GroupFrame1);
    CyBut[0] = panelButton(QStringLiteral("關閉"), GroupFrame1);
    bottom->addWidget(Cmba);
    bottom->addWidget(TxtIn, 1);
    bottom->addWidget(CyBut[1]);
    bottom->addStretch();
    bottom->addWidget(CyBut[0]);
    v->addLayout(bottom);
    for (int i : {0, 1})
        connect(CyBut[size_t(i)], &GlossButton::Click, this, [this, i] { CyBut_Click(i); });
}

void Frm_user_viptemp::CyBut_Click(int Index)
{
    if (Index == 0)
        HideTracePanel();
    else if (Index == 1)
        TracePointsByCondition();
}

// Answering yes means the card must belong to a points member: the trace is then read only if
// memberSection finds one. Answering no reads the trace whatever memberSection finds.
void Frm_user_viptemp::TracePointsByCard(const QString &memberCard)
{
    TxtMsg->clear();
    const bool yes = Msg::show(PointsTrace::askCardQuestion(memberCard), Msg::Information, PointsTrace::askCardTitle(),
                               Msg::YesNo, this) == Msg::AnsYes;
    PointsTrace::Trace member, t;
    // The work fills local variables by reference and they are used right after this call, so
    // offScreen must not return before the work has ended. The work touches no widget, since Qt
    // widgets may be used only on the GUI thread.
    offScreen(QStringLiteral("點數記錄讀取"), [&] {
        member = PointsTrace::memberSection(memberCard);
        if (!yes || member.memberFound)
            t = PointsTrace::trace(memberCard, PointsTrace::Form::Long);
    });
    // Not found has two causes that must be told apart: the read itself failed, or the card is not
    // a points member. In both cases the trace panel is not opened.
    if (yes && !member.memberFound) {
        if (!member.errors.isEmpty())
            Msg::show(QStringLiteral("讀取會員資料失敗!!\n") + member.errors.join(QLatin1Char('\n')), Msg::Critical,
                      QStringLiteral("錯誤"), Msg::Ok, this);
        else
            Msg::show(PointsTrace::notPointsMemberMessage(memberCard), Msg::Critical, PointsTrace::notPointsMemberTitle(),
                      Msg::Ok, this);
        return;
    }
    TxtMsg->setPlainText(PointsTrace::text(t.lines));
    // The panel lies outside any layout, so it is given its place before it is shown, then raised
    // over the lists.
    placePanels();
    GroupFrame1->show();
    GroupFrame1->raise();
    // The error comes after the panel is up, so the lines that could be read are visible behind
    // the message.
    if (!t.errors.isEmpty())
        Msg::show(QStringLiteral("讀取點數記錄失敗!!\n") + t.errors.join(QLatin1Char('\n')), Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_user_viptemp::TracePointsByCondition()
{
    // Finding the text in the box is not enough. By default an editable QComboBox adds typed text
    // to its own items when Enter is pressed, so findText can succeed for a made-up field. The
    // second test, against conditionFields(), still rejects it.
    const int picked = Cmba->findText(Cmba->currentText());
    if (picked < 0 || !PointsTrace::conditionFields().contains(Cmba->currentText())) {
        Msg::show(PointsTrace::typedFieldMessage(), Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    // Both inputs are copied out of their widgets here, because the search below runs on another
    // thread.
    const QString field = Cmba->currentText();
    const QString typed = TxtIn->text();
    PointsTrace::Found found;
    PointsTrace::Trace t;
    offScreen(QStringLiteral("點數記錄讀取"), [&] {
        found = PointsTrace::findByCondition(field, typed);
        // The trace needs the card that the search returns, so it is read only after a search that
        // succeeded and matched. Otherwise t stays empty and one of the returns below is taken.
        if (found.error.isEmpty() && found.found)
            t = PointsTrace::trace(found.card, PointsTrace::Form::Short);
    });
    // The error is tested before found, so that a failed read is not reported as a member who does
    // not exist. Either return leaves the text of the previous trace in the panel.
    if (!found.error.isEmpty()) {
        Msg::show(QStringLiteral("讀取會員資料失敗!!\n") + found.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    if (!found.found) {
        Msg::show(PointsTrace::conditionNotFoundMessage(field, TxtIn->text()), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    TxtMsg->setPlainText(PointsTrace::text(t.lines));
    if (!t.errors.isEmpty())
        Msg::show(QStringLiteral("讀取點數記錄失敗!!\n") + t.errors.join(QLatin1Char('\n')), Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_user_viptemp::HideTracePanel()
{
    // Only hidden, not emptied: the chosen field and the typed value are still there next time,
    // while TracePointsByCard clears the text itself.
    GroupFrame1->hide();
}

// ---- the period ledger ---------------------------------------------------------------

void Frm_user_viptemp::buildLedgerPanel()
{
    GroupFrame2 = overlay(this, QStringLiteral("GroupFrame2"));
    auto *v = new QVBoxLayout(GroupFrame2);
    Labvip = new QLabel(QStringLiteral("會員期間各項目金額記錄"), GroupFrame2);
    Txts[2] = new QLineEdit(GroupFrame2);
    Txts[2]->setReadOnly(true);
    Txts[2]->setMaximumWidth(100);
    auto *title = new QHBoxLayout;
    title->addWidget(Labvip);
    title->addWidget(Txts[2]);
    title->addStretch();
    v->addLayout(title);

    LView1 = new QTreeWidget(GroupFrame2);
    LView1->setRootIsDecorated(false);
    LView1->setHeaderLabels(MemberLedger::headers());
    v->addWidget(LView1, 1);
    GradPanel2 = new QFrame(GroupFrame2);
    GradPanel2->setFrameShape(QFrame::StyledPanel);
    GradPanel2->hide();
    // This creates Cmds[3], the button that closes the logs. It has to run before the loop at the
    // end of this method, which connects all four Cmds and would otherwise meet a null pointer.
    buildRecordLogs(GradPanel2);
    // The logs share this layout with the ledger list at equal stretch, so showing them shrinks
    // the list instead of covering it.
    v->addWidget(GradPanel2, 1);
    LedgerBar = new QProgressBar(GroupFrame2);
    LedgerBar->setRange(0, MemberLedger::stepCount());
    LedgerBar->setValue(0);
    LedgerBar->setMaximumHeight(10);
    LedgerBar->setTextVisible(false);
    v->addWidget(LedgerBar);

    auto *bottom = new QHBoxLayout;
    const char *captions[] = {"會員姓名", "會員卡號", "查詢租書日期從", "至"};
    for (int i = 0; i < 2; ++i) {
        Txts[size_t(i)] = new QLineEdit(GroupFrame2);
        Txts[size_t(i)]->setReadOnly(true);
        bottom->addWidget(new QLabel(QString::fromUtf8(captions[i]), GroupFrame2));
        bottom->addWidget(Txts[size_t(i)]);
    }
    for (int i = 0; i < 2; ++i) {
        DTPs[size_t(i)] = new QDateEdit(Clock::today(), GroupFrame2);
        DTPs[size_t(i)]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        DTPs[size_t(i)]->setCalendarPopup(true);
        // The first two captions belong to the text boxes and the last two to the dates: i = 1
        // takes captions[3], "至".
        bottom->addWidget(new QLabel(QString::fromUtf8(captions[2 + i]), GroupFrame2));
        bottom->addWidget(DTPs[size_t(i)]);
    }
    Cmds[0] = panelButton(QStringLiteral("開始統計"), GroupFrame2);
    Cmds[2] = panelButton(QStringLiteral("顯示各項記錄"), GroupFrame2);
    Cmds[1] = panelButton(QStringLiteral("關閉"), GroupFrame2);
    for (int i : {0, 2, 1})
        bottom->addWidget(Cmds[size_t(i)]);
    bottom->addStretch();
    v->addLayout(bottom);
    for (int i = 0; i < 4; ++i)
        connect(Cmds[size_t(i)], &GlossButton::Click, this, [this, i] { Cmds_Click(i); });
}

// The panels follow the window by hand, 3 pixels in from each edge: a 1000 x 700 window gives them
// 994 x 694 at (3, 3). resizeEvent calls this as well, so both panels must have been built before
// the first resize event arrives.
void Frm_user_viptemp::placePanels()
{
    const QRect area = rect().adjusted(3, 3, -3, -3);
    GroupFrame1->setGeometry(area);
    GroupFrame2->setGeometry(area);
}

void Frm_user_viptemp::resizeEvent(QResizeEvent *event)
{
    ShopWindow::resizeEvent(event);
    placePanels();
}

void Frm_user_viptemp::SetUpLedgerPanel()
{
    if (Txt[1]->text().isEmpty() || Txt[0]->text().isEmpty()) {
        Msg::show(QStringLiteral("請先點選會員,再執行!! 會員{姓名}{卡號}不可空值!"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Name and card are copied into the panel's own read-only boxes. The ledger and the record
    // logs read the card from there, so they stay with this member until the panel is set up
    // again.
    Txts[0]->setText(Txt[0]->text());
    Txts[1]->setText(Txt[1]->text());
    placePanels();
    GroupFrame2->show();
    GroupFrame2->raise();
    // Each opening sets both dates back to today, a period of one day, and drops the rows of the
    // member shown before.
    DTPs[0]->setDate(Clock::today());
    DTPs[1]->setDate(Clock::today());
    LView1->clear();
    LView1->setHeaderLabels(MemberLedger::headers());
    LedgerBar->setValue(0);
}

void Frm_user_viptemp::HideLedgerPanel()
{
    GroupFrame2->hide();
}

void Frm_user_viptemp::BuildMemberDailyLedger()
{
    LView1->clear();
    LedgerBar->setValue(0);
    // The range is read a source at a time, off the screen's thread; the bar
    // shows how far it has come (the desk lives while it waits for the read).
    MemberLedger::Ledger ledger;
    const QString c = Txts[1]->text();
    const QDate from = DTPs[0]->date(), to = DTPs[1]->date();
    QProgressBar *bar = LedgerBar;
    offScreen(QStringLiteral("期間記錄讀取"), [&] {
        ledger = MemberLedger::build(c, from, to, [bar](int done, int steps) {
            // The progress callback runs on the worker thread, so it only posts the update to the
            // thread of the bar. done and steps are captured by value because the callback has
            // returned by the time the update runs.
            QMetaObject::invokeMethod(
                bar,
                [bar, done, steps] {
                    // The maximum goes first, because QProgressBar ignores a value outside its
                    // current range.
                    bar->setMaximum(steps);
                    bar->setValue(done);
                },
                Qt::QueuedConnection);
        });
    });
    // Ledger rows count from 1, so the loop includes rowCount itself; a ledger with no rows leaves
    // the list empty.
    for (int k = 1; k <= MemberLedger::rowCount(ledger); ++k) {
        auto *item = new QTreeWidgetItem(MemberLedger::rowTexts(ledger, k));
        // The tint depends on the column alone, so a column has one colour all the way down. This
        // c is the column and hides the card number of the same name above.
        for (int c = 0; c < item->columnCount(); ++c)
            if (const QColor colour = tintColour(MemberLedger::tint(c)); colour.isValid())
                item->setForeground(c, colour);
        // The list owns the item from here on, and the clear() at the next build deletes it.
        LView1->addTopLevelItem(item);
    }
    if (!ledger.errors.isEmpty())
        Msg::show(QStringLiteral("期間記錄讀取失敗!!\n") + ledger.errors.join(QLatin1Char('\n')), Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_user_viptemp::Cmds_Click(int Index)
{
    switch (Index) {
    case 0: BuildMemberDailyLedger(); break;
    case 1: HideLedgerPanel(); break;
    case 2:
        GradPanel2->show();
        SSTab1->setCurrentIndex(0);
        SSTab2->setCurrentIndex(0);
        SSTab3->setCurrentIndex(0);
        // Called directly because currentChanged is not sent when the first tab is already the
        // current one, and the label would then keep its old text, or none on the first opening.
        SSTab1_Click();
        LoadMemberRecordLogs();
        break;
    case 3: GradPanel2->hide(); break;
    default: break;
    }
}

// ---- the record logs -------------------------------------------------------------------

QWidget *Frm_user_viptemp::buildRecordLogs(QWidget *parent)
{
    auto *v = new QVBoxLayout(parent);
    auto *top = new QHBoxLayout;
    Labtabname = new QLabel(parent);
    Cmds[3] = panelButton(QStringLiteral("關閉各項記錄"), parent);
    top->addWidget(Labtabname, 1);
    top->addWidget(Cmds[3]);
    v->addLayout(top);
    SSTab1 = new QTabWidget(parent);
    v->addWidget(SSTab1, 1);
    // Each outer tab holds its log's grid, or a tab control of its logs' grids.
    const QStringList outer = MemberRecordLogs::outerTabs();
    for (int i = 0; i < outer.size(); ++i) {
        QTabWidget *inner = nullptr;
        if (!MemberRecordLogs::innerTabs(i).isEmpty()) {
            inner = new QTabWidget(SSTab1);
            SSTab1->addTab(inner, outer.at(i));
            (i == 1 ? SSTab2 : SSTab3) = inner;
        }
        for (const MemberRecordLogs::LogDef &log : MemberRecordLogs::logs()) {
            // A log finds its tab by text: its first caption must equal an outer caption exactly.
            // A log that matched none would get no grid, and LoadMemberRecordLogs expects one for
            // each log.
            if (log.tabs.first() != outer.at(i))
                continue;
            auto *grid = new FlexGrid(parent);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // The grid name is the key LoadMemberRecordLogs looks up later, so it must be unique:
            // a second insert under the same name would replace the first grid.
            HFGridLog.insert(log.grid, grid);
            if (inner)
                inner->addTab(grid, log.tabs.at(1));
            else
                SSTab1->addTab(grid, outer.at(i));
        }
    }
    // Connected only after the tabs are added, since adding the first tab already sends
    // currentChanged.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    return parent;
}

void Frm_user_viptemp::SSTab1_Click()
{
    Labtabname->setText(QStringLiteral("所在頁籤名稱:") + SSTab1->tabText(SSTab1->currentIndex()));
}

void Frm_user_viptemp::LoadMemberRecordLogs()
{
    QStringList errors;
    // The logs read off the screen's thread, then shown.
    QList<MemberRecordLogs::Log> logs;
    const QString c = Txts[1]->text();
    const QDate from = DTPs[0]->date(), to = DTPs[1]->date();
    offScreen(QStringLiteral("各項記錄讀取"), [&] {
        for (const MemberRecordLogs::LogDef &def : MemberRecordLogs::logs())
            logs << MemberRecordLogs::load(def, c, from, to);
    });
    for (qsizetype i = 0; i < MemberRecordLogs::logs().size(); ++i) {
        const MemberRecordLogs::LogDef &def = MemberRecordLogs::logs().at(i);
        FlexGrid *grid = HFGridLog.value(def.grid);
        const MemberRecordLogs::Log &log = logs.at(i);
        if (!log.error.isEmpty())
            errors << def.table + QStringLiteral(": ") + log.error;
        // setData takes plain values, so only the text is passed on here. The colours are set cell
        // by cell once the grid has been filled.
        QList<QVariantList> rows;
        for (const QList<MemberRecordLogs::Cell> &row : log.rows) {
            QVariantList cells;
            for (const MemberRecordLogs::Cell &c : row)
                cells << c.text;
            rows << cells;
        }
        grid->setData(log.headers, rows);
        // Grid row 0 is the header and column 0 the running number, so data is shifted by one both
        // ways: the third cell of the first record (row 0, c = 2) sits at grid cell (1, 3).
        for (int r = 1; r <= log.rows.size(); ++r) {
            grid->setTextMatrix(r, 0, QString::number(r));
            const QList<MemberRecordLogs::Cell> &row = log.rows.at(r - 1);
            for (int c = 0; c < row.size(); ++c) {
                if (const QColor colour = tintColour(row.at(c).tint); colour.isValid())
                    grid->cell(r, c + 1)->setForeground(colour);
                // The yellow background is independent of the text colour, so one cell may carry
                // both.
                if (row.at(c).yellow)
                    grid->cell(r, c + 1)->setBackground(QColor(255, 255, 192));
            }
        }
        // Widths are fitted last, when the texts and the row numbers are in place to be measured.
        MSHFGIRDMod::fitColumns(grid, MSHFGIRDMod::ColumnFit{.dates = MSHFGIRDMod::DateCells::DayOrTime});
    }
    // Failures are collected with their table names and told in one message, after the logs that
    // could be read are on screen.
    if (!errors.isEmpty())
        Msg::show(QStringLiteral("各項記錄讀取失敗!!\n") + errors.join(QLatin1Char('\n')), Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
}
