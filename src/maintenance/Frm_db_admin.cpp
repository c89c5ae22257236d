/*
 * Shows the table list and lets staff with the right empty ticked tables or force open rentals
 * closed. The constructor builds the controls, connects them to their handlers and then either
 * loads the list or locks the window. A job checks its input if it has some, asks, calls
 * DatabaseAdmin between setBusy(true) and setBusy(false), and then shows how it went. m_busy and
 * m_refused guard this path, and m_counts carries the counts of the last load into the emptying
 * question. The SQL stays in DatabaseAdmin; texts, questions and their order are kept here.
 */
#include "maintenance/Frm_db_admin.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "maintenance/DatabaseAdmin.h"
#include "reports/CashRegister.h"
#include "settings/RuleEditorParts.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_db_admin);

namespace {
constexpr int kDbAdminRight = 17;  // U17 資料庫管理
const QString kDbAdminCaption = QStringLiteral("資料庫管理");
// Each row carries its entry's number: the emptying finds entries by it.
constexpr int kEntryRole = Qt::UserRole;

// Called for results that are not done. A refusal is a plain message without icon or title; a
// failure gets the critical icon and the title 錯誤.
void showJobResult(const PostingResult &r, QWidget *parent)
{
    Msg::show(r.message, r.refused() ? Msg::NoIcon : Msg::Critical, r.refused() ? QString() : QStringLiteral("錯誤"),
              Msg::Ok, parent);
}
}  // namespace

// Creates the widgets first, connects them next and checks the right last, because setBusy and
// LoadTableList work on widgets that must exist by then.
Frm_db_admin::Frm_db_admin() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(kDbAdminCaption);
    auto *outer = new QVBoxLayout(scrollingContent());
    LblRight = FormRGBMod::transparentLabel(noRightText(kDbAdminCaption), this);
    LblRight->setStyleSheet(QStringLiteral("background: transparent; color: red;"));
    outer->addWidget(LblRight);

    // The table list.
    auto *head = new QHBoxLayout;
    Label1 = FormRGBMod::transparentLabel(QStringLiteral("資料表計：0個"), this);
    head->addWidget(Label1);
    head->addStretch();
    Label2[0] = FormRGBMod::transparentLabel(QStringLiteral("位置"), this);
    dbTxt = new QLineEdit(this);
    dbTxt->setReadOnly(true);
    Label2[1] = FormRGBMod::transparentLabel(QStringLiteral("指標"), this);
    PtrTxt = new QLineEdit(QStringLiteral("0"), this);
    PtrTxt->setReadOnly(true);
    PtrTxt->setMaximumWidth(60);
    head->addWidget(Label2[0]);
    head->addWidget(dbTxt);
    head->addWidget(Label2[1]);
    head->addWidget(PtrTxt);
    outer->addLayout(head);
    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumHeight(240);
    outer->addWidget(LView, 1);
    auto *ticks = new QHBoxLayout;
    Cmdall[0] = new QPushButton(QStringLiteral("全選"), this);
    Cmdall[1] = new QPushButton(QStringLiteral("全否"), this);
    CMDButt[1] = new QPushButton(QStringLiteral("資料歸零"), this);
    Label2[2] = FormRGBMod::transparentLabel(QStringLiteral("所選資料表 - 記錄清空歸零"), this);
    ticks->addWidget(Cmdall[0]);
    ticks->addWidget(Cmdall[1]);
    ticks->addStretch();
    ticks->addWidget(CMDButt[1]);
    ticks->addWidget(Label2[2]);
    outer->addLayout(ticks);

    // The overdue forced return, with the exit to its right.
    auto *overdueRow = new QHBoxLayout;
    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    auto *overdue = new QGridLayout(GradPanel1);
    overdue->setContentsMargins(10, 10, 10, 10);
    Label3[0] = FormRGBMod::transparentLabel(QStringLiteral("書籍逾期日期"), GradPanel1);
    // Starts at today. The overdue condition is <=, so books due today are included unless an
    // earlier day is chosen.
    DTPa = new QDateEdit(Clock::today(), GradPanel1);
    DTPa->setCalendarPopup(true);
    DTPa->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    CaBut[0] = new GlossButton(QStringLiteral("查尋書數"), GradPanel1);
    Label3[1] = FormRGBMod::transparentLabel(QStringLiteral("逾期書數計：0本"), GradPanel1);
    Label3[2] = FormRGBMod::transparentLabel(QStringLiteral("執行書籍歸還備註原因"), GradPanel1);
    Txtmark = new QLineEdit(QStringLiteral("請輸入原因"), GradPanel1);
    // Limits the typed reason only; the 執行人 prefix and the staff name that reasonNote adds come on
    // top of these 50 characters.
    Txtmark->setMaxLength(50);
    Txtmark->setStyleSheet(QStringLiteral("color: red;"));
    CaBut[1] = new GlossButton(QStringLiteral("執行歸還"), GradPanel1);
    for (GlossButton *b : CaBut)
        b->setMinimumSize(100, 30);
    overdue->addWidget(Label3[0], 0, 0);
    overdue->addWidget(DTPa, 0, 1);
    overdue->addWidget(CaBut[0], 0, 2);
    overdue->addWidget(Label3[1], 0, 3);
    overdue->addWidget(Label3[2], 1, 0);
    overdue->addWidget(Txtmark, 1, 1, 1, 2);
    overdue->addWidget(CaBut[1], 1, 3);
    // The panel draws itself and does not ask its layout for room.
    GradPanel1->setMinimumHeight(overdue->minimumSize().height());
    overdueRow->addWidget(GradPanel1, 1);
    CMDButt[0] = new QPushButton(QStringLiteral("Esc 離開"), this);
    CMDButt[0]->setMinimumSize(100, 50);
    overdueRow->addWidget(CMDButt[0]);
    outer->addLayout(overdueRow);

    // The member forced return.
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto *member = new QHBoxLayout(Frame1);
    Label3[3] = FormRGBMod::transparentLabel(QStringLiteral("會員卡號"), Frame1);
    Txtv[0] = new QLineEdit(Frame1);
    Label3[4] = FormRGBMod::transparentLabel(QStringLiteral("原因"), Frame1);
    Txtv[1] = new QLineEdit(Frame1);
    Command1 = new QPushButton(QStringLiteral("執行歸還"), Frame1);
    member->addWidget(Label3[3]);
    member->addWidget(Txtv[0]);
    member->addWidget(Label3[4]);
    member->addWidget(Txtv[1], 1);
    member->addWidget(Command1);
    outer->addWidget(Frame1);

    LblNotice = FormRGBMod::transparentLabel(QStringLiteral("強制歸還只將租書記錄改為已還:不收逾期金、不回存庫存、不處理預約。"), this);
    LblNotice->setStyleSheet(QStringLiteral("background: transparent; color: #800000;"));
    outer->addWidget(LblNotice);

    auto *foot = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("特殊:沒限還日期做歸還動作"), this);
    Command3 = new QPushButton(QStringLiteral("清除歷史租書記錄"), this);
    foot->addWidget(Command2);
    foot->addStretch();
    foot->addWidget(Command3);
    outer->addLayout(foot);

    // i is captured by value, so each button keeps its own index: Cmdall 0 ticks all and 1 unticks
    // all, CMDButt 0 leaves and 1 empties, CaBut 0 counts and 1 returns.
    for (int i = 0; i < 2; ++i) {
        connect(Cmdall[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdall_Click(i); });
        connect(CMDButt[size_t(i)], &QPushButton::clicked, this, [this, i] { CMDButt_Click(i); });
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    connect(Command1, &QPushButton::clicked, this, &Frm_db_admin::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frm_db_admin::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frm_db_admin::Command3_Click);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    // 27 is the Escape key. It takes the same path as the exit button, so the busy check in
    // CMDButt_Click holds for it too.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        CMDButt_Click(0);
        return true;
    });
    publicMod::setTabOrder({LView, Cmdall[0], Cmdall[1], CMDButt[1], DTPa, CaBut[0], Txtmark, CaBut[1], CMDButt[0],
                            Txtv[0], Txtv[1], Command1, Command2, Command3});

    // Without the right nothing is read or written; only the exit works.
    m_refused = !StaffSession.right(kDbAdminRight);
    LblRight->setVisible(m_refused);
    // Locking through the busy state also makes the handlers return at their m_busy check, not
    // just the buttons go grey. The list stays empty, as LoadTableList is not called.
    if (m_refused)
        setBusy(true);
    else
        LoadTableList();
    resizeWithinScreen(QSize(760, 720));
    publicMod::CenterForm(this, 0, -900);
}

// Locks the controls before a job and frees them after it. Without the right, m_refused keeps
// m_busy true even on setBusy(false), so the window stays locked. The exit is enabled when idle,
// disabled during a job, and enabled again when the right is missing.
void Frm_db_admin::setBusy(bool busy)
{
    m_busy = busy || m_refused;
    const bool on = !m_busy;
    for (QWidget *w : std::initializer_list<QWidget *>{LView, Cmdall[0], Cmdall[1], CMDButt[1], DTPa, Txtmark, Txtv[0],
                                                       Txtv[1], Command1, Command2, Command3})
        w->setEnabled(on);
    for (GlossButton *b : CaBut)
        b->setEnabled(on);
    // The exit waits for a running job, but is always there without the right.
    CMDButt[0]->setEnabled(on || m_refused);
}

// Keeps the window open while a job runs. Without the right m_busy stays true, so m_refused has to
// be tested as well or the window could not be closed.
void Frm_db_admin::closeEvent(QCloseEvent *event)
{
    if (m_busy && !m_refused) {
        event->ignore();
        return;
    }
    MenuChildWindow::closeEvent(event);
}

// Runs at the start and again after an emptying or an overdue return. The new rows come unticked
// and the 位置 and 指標 fields are reset.
void Frm_db_admin::LoadTableList()
{
    RuleEditorParts::setColumns(LView, {{QStringLiteral("編號"), 700}, {QStringLiteral("資料表名稱"), 3200},
                                        {QStringLiteral("記錄筆"), 1500}, {QStringLiteral("欄位數"), 1500}});
    const DatabaseAdmin::Counts counts = DatabaseAdmin::countAll();
    // Kept for clearQuestion, so the question quotes the numbers the list shows; rows added since
    // this load are not in them.
    m_counts = counts.counts;
    for (const DatabaseAdmin::Entry &e : DatabaseAdmin::entries()) {
        // Numbers start at 1 and the counts at index 0, so entry 32 reads index 31. The fourth
        // column shows "--" for a table that could be read and stays empty for one that could not.
        const qint64 n = counts.counts.value(e.number - 1, -1);
        // A count that could not be read shows "--" where the count stands.
        auto *item = new QTreeWidgetItem(LView, {QString::number(e.number), e.label,
                                                 n < 0 ? QStringLiteral("--") : QString::number(n),
                                                 n < 0 ? QString() : QStringLiteral("--")});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kEntryRole, e.number);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    Label1->setText(QStringLiteral("資料表計：") + QString::number(LView->topLevelItemCount()) + QStringLiteral(" 個"));
    dbTxt->clear();
    PtrTxt->setText(QStringLiteral("0"));
}

// Only displays the label and number of the clicked row; the emptying goes by the ticks, not by
// this row.
void Frm_db_admin::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    dbTxt->setText(item->text(1));
    PtrTxt->setText(item->text(0));
}

// Rows whose count could not be read are ticked too; clearEntries passes over those whose table
// does not exist.
void Frm_db_admin::Cmdall_Click(int Index)
{
    if (m_busy)
        return;
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        LView->topLevelItem(i)->setCheckState(0, Index == 0 ? Qt::Checked : Qt::Unchecked);
}

void Frm_db_admin::CMDButt_Click(int Index)
{
    if (Index == 0) {
        // The same rule as in closeEvent: leaving is refused only while a job runs.
        if (!m_busy || m_refused)
            closeWindow();
        return;
    }
    if (!m_busy)
        ClearTickedTables();
}

// Gathers the ticks, looks for registered days, asks, deletes and reloads, in that order; nothing
// is deleted before a yes.
void Frm_db_admin::ClearTickedTables()
{
    QList<int> numbers;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView->topLevelItem(i);
        // Rows are read from the top, so ticks on 3, 32 and 47 give the numbers in that order,
        // which the question and the deletes then follow.
        if (item->checkState(0) == Qt::Checked)
            numbers << item->data(0, kEntryRole).toInt();
    }
    if (numbers.isEmpty()) {
        Msg::show(QStringLiteral("尚未勾選資料表,無需進行〔記錄歸零〕動作"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    QString why;
    const std::optional<QList<QDate>> registered = DatabaseAdmin::registeredDaysMoved(numbers, &why);
    // Stops when the days could not be read, because the question would otherwise lack a warning
    // it may need. An empty list is a valid answer: no registered day is moved.
    if (!registered) {
        Msg::show(QStringLiteral("交班統計登記日期讀取失敗:") + why, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    QString question = DatabaseAdmin::clearQuestion(numbers, m_counts);
    if (const QString warning = CashRegister::registeredDaysWarning(*registered); !warning.isEmpty())
        question += QStringLiteral("\r\n") + warning;
    if (Msg::show(question, Msg::Warning, QStringLiteral("資料歸零"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    setBusy(true);
    const PostingResult r = DatabaseAdmin::clearEntries(numbers);
    setBusy(false);
    // Success brings no message, as the reloaded list shows the new counts. The reload follows a
    // failure too, which also clears the ticks.
    if (!r.done())
        showJobResult(r, this);
    LoadTableList();
}

void Frm_db_admin::CaBut_Click(int Index)
{
    if (m_busy)
        return;
    const QDate day = DTPa->date();
    if (Index == 0) {
        QString error;
        const qint64 n = DatabaseAdmin::countOverdue(day, &error);
        if (n < 0) {
            Msg::show(QStringLiteral("逾期書數讀取失敗:") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
            return;
        }
        Label3[1]->setText(QStringLiteral("逾期書數計：") + QString::number(n) + QStringLiteral("本"));
        return;
    }
    const QString reason = Txtmark->text();
    // The same test as in returnOverdue, made before the question so that nobody confirms a job
    // that would then be refused. A reason made only of apostrophes counts as empty.
    if (QString(reason).remove(QLatin1Char('\'')).isEmpty()) {
        Msg::show(QStringLiteral("執行{逾期書籍歸還｝,請務必輸入原因!!"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Taken once, so the question and the result name the same day that goes to returnOverdue.
    const QString dayText = Clock::dateText(day);
    if (Msg::show(QStringLiteral("確定執行在：") + dayText + QStringLiteral("　以前逾期的書籍歸還？\r\n歸還原因：") + reason
                       + QStringLiteral("\r\n執行人：") + StaffSession.StaffName,
                  Msg::Information, QStringLiteral("執行逾期還書作業"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    setBusy(true);
    const PostingResult r = DatabaseAdmin::returnOverdue(day, reason, StaffSession.StaffName);
    setBusy(false);
    if (!r.done()) {
        showJobResult(r, this);
        return;
    }
    Msg::show(QStringLiteral("系統執行完成{逾期書籍在〔") + dayText + QStringLiteral("〕以前的書籍}\r\n共歸還 ")
                  + QString::number(r.count) + QStringLiteral(" 本"),
              Msg::NoIcon, {}, Msg::Ok, this);
    // Closing moves lines between entries: with 5 closed, entry 32 falls from 20 to 15 and entry
    // 33 rises from 100 to 105, while entry 3 stays at 120.
    LoadTableList();
}

// Looks the member up to put the name into the question. returnMember looks the card up again
// before it writes, so a card removed in between is refused there.
void Frm_db_admin::Command1_Click()
{
    if (m_busy)
        return;
    const QString card = Txtv[0]->text();
    const QString reason = Txtv[1]->text();
    if (card.isEmpty() || reason.isEmpty()) {
        Msg::show(DatabaseAdmin::missingCardOrReason(), Msg::NoIcon, {}, Msg::Ok, this);
        Txtv[0]->setFocus();
        return;
    }
    const DatabaseAdmin::MemberLookup member = DatabaseAdmin::lookUpMember(card);
    // Tested before the summary, since a failed look-up leaves that empty too and would pass for
    // an unknown card.
    if (!member.error.isEmpty()) {
        Msg::show(QStringLiteral("會員資料讀取失敗:") + member.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    if (member.summary.isEmpty()) {
        Msg::show(DatabaseAdmin::cardNotFound(card), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Msg::show(QStringLiteral("確定要將") + member.summary + QStringLiteral("\r\n歸還原因：") + reason
                      + QStringLiteral("\r\n執行人：") + StaffSession.StaffName,
                  Msg::Information, QStringLiteral("執行指定會員-還書作業"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    setBusy(true);
    const PostingResult r = DatabaseAdmin::returnMember(card, reason, StaffSession.StaffName);
    setBusy(false);
    if (!r.done()) {
        showJobResult(r, this);
        return;
    }
    // r.message is the member summary returnMember built; r.count adds up the lines closed in both
    // rental tables.
    Msg::show(QStringLiteral("系統執行完成{") + r.message + QStringLiteral("}\r\n共歸還 ") + QString::number(r.count)
                  + QStringLiteral(" 本"),
              Msg::NoIcon, {}, Msg::Ok, this);
}

// There is no input to check, so the question is the only step before the write. It reaches the
// lines the overdue return leaves out for want of a due date.
void Frm_db_admin::Command2_Click()
{
    if (m_busy)
        return;
    if (Msg::show(QStringLiteral("確定要將{沒有限還日期的書~全部做歸還動作}?"), Msg::NoIcon, QStringLiteral("執行還書作業"),
                  Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    setBusy(true);
    const PostingResult r = DatabaseAdmin::returnUndated(StaffSession.StaffName);
    setBusy(false);
    if (!r.done()) {
        showJobResult(r, this);
        return;
    }
    Msg::show(QStringLiteral("系統執行完成{沒有限還日期的書~全部做歸還動作}\r\n共歸還 ") + QString::number(r.count)
                  + QStringLiteral(" 本"),
              Msg::NoIcon, {}, Msg::Ok, this);
}

// Deletes nothing itself: it only opens the window registered under the name Frm_db_bklogclear.
void Frm_db_admin::Command3_Click()
{
    if (m_busy)
        return;
    QWidget *purge = WindowRegistry::window(QStringLiteral("Frm_db_bklogclear"));
    // Without such a window the message names the job by the button's own caption, and this window
    // stays usable.
    if (!purge) {
        publicMod::notAvailable(Command3->text(), this);
        return;
    }
    // Disabled before the other window comes up, so that no job can be started here by mouse or
    // key while it is open.
    setEnabled(false);
    purge->show();
    purge->raise();
    purge->activateWindow();
}
