#include "reports/Frm_bk_nothome.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/objectMod.h"
#include "settings/RuleEditorParts.h"
#include "ui/EventHook.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_nothome);

namespace {

constexpr int kOverdueRight = 20;  // U20 逾期名單
const QString kOverdueCaption = QStringLiteral("逾期名單");

// The line's card and due date travel with the line, not in its text.
constexpr int kOverdueCardRole = Qt::UserRole;
constexpr int kDueRole = Qt::UserRole + 1;

const QColor kDarkBlue(0, 0, 192);

void tickAll(QTreeWidget *list, bool ticked)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

bool ticked(const QTreeWidgetItem *item)
{
    return item->checkState(0) == Qt::Checked;
}

}  // namespace

Frm_bk_nothome::Frm_bk_nothome() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("逾期名單製作"));
    auto *outer = new QVBoxLayout(scrollingContent());
    LblRight = FormRGBMod::transparentLabel(noRightText(kOverdueCaption), this);
    LblRight->setStyleSheet(QStringLiteral("background: transparent; color: red;"));
    outer->addWidget(LblRight);

    // The overdue list and its choices.
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(FormRGBMod::transparentLabel(QStringLiteral("租書逾期未還的客戶名單"), this));
    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumSize(520, 220);
    left->addWidget(LView, 1);
    auto *ticks = new QHBoxLayout;
    Cmda[0] = new QPushButton(QStringLiteral("名單全選"), this);
    Cmda[1] = new QPushButton(QStringLiteral("名單全否"), this);
    Cmdu = new QPushButton(QStringLiteral("→ 已勾選名單加入聯絡列表"), this);
    ticks->addWidget(Cmda[0]);
    ticks->addWidget(Cmda[1]);
    ticks->addStretch();
    ticks->addWidget(Cmdu);
    left->addLayout(ticks);
    top->addLayout(left, 1);

    auto *choices = new QVBoxLayout;
    CaBut = new GlossButton(QStringLiteral("開始讀取"), this);
    CaBut->setMinimumSize(120, 34);
    choices->addWidget(CaBut);
    auto *options = new QGroupBox(this);
    auto *optionLines = new QVBoxLayout(options);
    const char *optaCaptions[] = {"依逾期數", "依限還日期", "依今日到期"};
    for (int i = 0; i < 3; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(optaCaptions[i]), options);
        optionLines->addWidget(Opta[size_t(i)]);
    }
    Opta[0]->setChecked(true);
    choices->addWidget(options);
    auto *contacted = new QGroupBox(this);
    auto *contactedLine = new QHBoxLayout(contacted);
    contactedLine->addWidget(FormRGBMod::transparentLabel(QStringLiteral("逾期"), contacted));
    Optu[0] = new QRadioButton(QStringLiteral("不含聯絡"), contacted);
    Optu[1] = new QRadioButton(QStringLiteral("含聯絡"), contacted);
    contactedLine->addWidget(Optu[0]);
    contactedLine->addWidget(Optu[1]);
    Optu[0]->setChecked(true);
    choices->addWidget(contacted);
    Chkday = new QCheckBox(QStringLiteral("(限還日期)指定日期"), this);
    DTPa = new QDateEdit(Clock::today(), this);
    DTPa->setCalendarPopup(true);
    DTPa->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    choices->addWidget(Chkday);
    choices->addWidget(DTPa);
    choices->addWidget(FormRGBMod::transparentLabel(QStringLiteral("限還日期排序"), this));
    Cmb1 = new QComboBox(this);
    Cmb1->addItems({QStringLiteral("正排"), QStringLiteral("負排")});
    choices->addWidget(Cmb1);
    auto *fields = new QGroupBox(QStringLiteral("當製作報表時,加入客戶聯絡項目"), this);
    auto *fieldGrid = new QGridLayout(fields);
    const char *chkCaptions[] = {"地址", "信箱", "生日", "身份證", "電話", "手機", "姓名", "地址1"};
    for (int i = 0; i < 8; ++i) {
        Chk[size_t(i)] = new QCheckBox(QString::fromUtf8(chkCaptions[i]), fields);
        fieldGrid->addWidget(Chk[size_t(i)], i / 2, i % 2);
    }
    choices->addStretch();
    top->addLayout(choices);
    outer->addLayout(top, 1);

    // The contact list, its note and the registration.
    auto *bottom = new QHBoxLayout;
    auto *contactSide = new QVBoxLayout;
    contactSide->addWidget(FormRGBMod::transparentLabel(QStringLiteral("登記逾期聯絡記錄"), this));
    LView1 = RuleEditorParts::makeRuleList(this);
    LView1->setMinimumSize(520, 150);
    contactSide->addWidget(LView1, 1);
    bottom->addLayout(contactSide, 1);
    // The report's contact items beside the contact list: the choices above
    // are then no taller than the overdue list, and the registration stays
    // in sight on a 1024 x 768 screen.
    bottom->addWidget(fields, 0, Qt::AlignTop);
    auto *noteSide = new QVBoxLayout;
    auto *noteFrame = new QGroupBox(QStringLiteral("聯絡備註編輯(點選上面列表名單)"), this);
    auto *noteLines = new QVBoxLayout(noteFrame);
    TxtMsg = new QLineEdit(noteFrame);
    TxtMsg->setMaxLength(OverdueList::kNoteLength);
    Command1 = new QPushButton(QStringLiteral("暫存備註在表"), noteFrame);
    noteLines->addWidget(TxtMsg);
    noteLines->addWidget(Command1);
    noteSide->addWidget(noteFrame);
    noteSide->addStretch();
    bottom->addLayout(noteSide);
    outer->addLayout(bottom);

    // The contact list's two buttons, the progress and the report and close
    // buttons stay in sight under the lists (under the note editor the
    // registration lay 70 px below the window's edge on a 1024 x 768 screen).
    QHBoxLayout *foot = pinnedFoot();
    Cmdua[0] = new QPushButton(QStringLiteral("清除聯絡列表"), this);
    Cmdua[1] = new QPushButton(QStringLiteral("登記已聯絡+備註"), this);
    for (QPushButton *b : Cmdua) {
        b->setMinimumHeight(34);
        foot->addWidget(b);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    foot->addWidget(ProgressBar1, 1);
    CMDBut[0] = new GlossButton(QStringLiteral("Esc 離開"), this);
    CMDBut[1] = new GlossButton(QStringLiteral("製作報表"), this);
    for (int i = 0; i < 2; ++i) {
        CMDBut[size_t(i)]->setMinimumSize(110, 34);
        foot->addWidget(CMDBut[size_t(i)]);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }

    connect(CaBut, &GlossButton::Click, this, &Frm_bk_nothome::CaBut_Click);
    for (int i = 0; i < 2; ++i) {
        connect(Cmda[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmda_Click(i); });
        connect(Cmdua[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdua_Click(i); });
    }
    connect(Cmdu, &QPushButton::clicked, this, &Frm_bk_nothome::Cmdu_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_bk_nothome::Command1_Click);
    connect(LView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView1_ItemClick(item); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) == 27) {
            Form_KeyPress(27);
            return true;
        }
        return false;
    });
    publicMod::setTabOrder({CaBut, Opta[0], Opta[1], Opta[2], Optu[0], Optu[1], Chkday, DTPa, Cmb1, LView, Cmda[0],
                            Cmda[1], Cmdu, LView1, Chk[0], Chk[1], Chk[2], Chk[3], Chk[4], Chk[5], Chk[6], Chk[7],
                            TxtMsg, Command1, Cmdua[0], Cmdua[1], CMDBut[1], CMDBut[0]});

    resetContactList();
    // Without the right (U20) nothing is read or written; only the close works.
    m_refused = !StaffSession.right(kOverdueRight);
    LblRight->setVisible(m_refused);
    if (m_refused) {
        setBusy(true);
        CMDBut[0]->setEnabled(true);
    }
    resizeWithinScreen(QSize(980, 660));
    publicMod::CenterForm(this, 0, -500);
}

void Frm_bk_nothome::closeEvent(QCloseEvent *event)
{
    // A registration or a report under way finishes first.
    if (m_busy && !m_refused) {
        event->ignore();
        return;
    }
    MenuChildWindow::closeEvent(event);
}

OverdueList::Choice Frm_bk_nothome::choice() const
{
    OverdueList::Choice c;
    c.option = Opta[2]->isChecked()   ? OverdueList::Option::DueToday
               : Opta[1]->isChecked() ? OverdueList::Option::ByDueDate
                                      : OverdueList::Option::ByCount;
    c.withContacted = Optu[1]->isChecked();
    if (Chkday->isChecked())
        c.chosenDay = DTPa->date();
    c.latestFirst = Cmb1->currentIndex() == 1;
    return c;
}

void Frm_bk_nothome::setBusy(bool busy)
{
    m_busy = busy || m_refused;
    busy = m_busy;
    // GlossButton keeps its own enabled state (its setEnabled is not virtual).
    for (GlossButton *b : {CaBut, CMDBut[0], CMDBut[1]})
        b->setEnabled(!busy);
    for (QPushButton *b : {Cmdu, Cmdua[0], Cmdua[1]})
        b->setEnabled(!busy);
}

void Frm_bk_nothome::CaBut_Click()
{
    if (m_busy)
        return;
    ListOverdueMembers();
}

void Frm_bk_nothome::ListOverdueMembers()
{
    const OverdueList::Choice c = choice();
    const bool dated = OverdueList::byDueDate(c);
    // Read off the screen's thread, on a job's own connection, with its
    // progress and 停止 (over both rental tables of a large shop it takes
    // seconds); a stopped read keeps the list shown before.
    OverdueList::Listing listing;
    const QDate today = Clock::today();
    if (JobProgress::run(this, QStringLiteral("逾期名單讀取"),
                         [&listing, c, today](BackgroundJob &) { listing = OverdueList::read(c, today); })
        == BackgroundJob::Outcome::Stopped)
        return;
    LView->clear();
    QList<QPair<QString, int>> columns{{QStringLiteral("編號"), 700}, {QStringLiteral("卡號"), 2000},
                                       {QStringLiteral("類別"), 800}, {QStringLiteral("姓名"), 1000},
                                       {QStringLiteral("逾期書數"), 1200}, {QStringLiteral("租況"), 1000}};
    if (dated)
        columns << qMakePair(QStringLiteral("限還日期"), 2000);
    columns << qMakePair(QStringLiteral("最後聯絡記錄"), 6000);
    RuleEditorParts::setColumns(LView, columns);
    if (listing.result.failed()) {
        Msg::show(QStringLiteral("逾期名單讀取失敗:") + listing.result.message, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    ProgressBar1->setMaximum(std::max<int>(1, int(listing.lines.size())));
    QList<QTreeWidgetItem *> items;
    items.reserve(listing.lines.size());
    int n = 0;
    for (const OverdueList::Line &line : std::as_const(listing.lines)) {
        QStringList cells{QString::number(++n), line.card, line.memberClass, line.name,
                          QString::number(line.books) + QStringLiteral("本"), line.memberState};
        if (dated)
            cells << (line.due.isValid() ? Clock::dateText(line.due) : QString());
        cells << line.lastContact;
        auto *item = new QTreeWidgetItem(cells);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kOverdueCardRole, line.card);
        item->setData(0, kDueRole, line.due);
        item->setForeground(4, Qt::red);
        if (line.memberState == QLatin1String("普通"))
            item->setForeground(5, kDarkBlue);
        if (dated)
            item->setForeground(6, Qt::red);
        items << item;
    }
    LView->addTopLevelItems(items);
    ProgressBar1->setValue(n);
}

void Frm_bk_nothome::Cmda_Click(int Index)
{
    tickAll(LView, Index == 0);
}

void Frm_bk_nothome::resetContactList()
{
    LView1->clear();
    RuleEditorParts::setColumns(LView1, {{QStringLiteral("編號"), 700}, {QStringLiteral("卡號"), 1000},
                                         {QStringLiteral("類別"), 800}, {QStringLiteral("姓名"), 900},
                                         {QStringLiteral("備註"), 3000}});
    ContactLineNo = 0;
}

void Frm_bk_nothome::Cmdu_Click()
{
    if (m_busy)
        return;
    if (LView->topLevelItemCount() == 0) {
        Msg::show(QStringLiteral("無書籍逾期未還的記錄,無法加入{登記逾期聯絡列表}"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    int n = LView1->topLevelItemCount();
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *line = LView->topLevelItem(i);
        if (!ticked(line))
            continue;
        auto *item = new QTreeWidgetItem(LView1, {QString::number(++n), line->text(1), line->text(2), line->text(3), QString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        item->setData(0, kOverdueCardRole, line->data(0, kOverdueCardRole));
    }
}

void Frm_bk_nothome::LView1_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    ContactLineNo = item->text(0).toInt();
    TxtMsg->setText(item->text(4));
}

void Frm_bk_nothome::Command1_Click()
{
    if (ContactLineNo == 0 || ContactLineNo > LView1->topLevelItemCount()) {
        Msg::show(QStringLiteral("請先點選上面名單列表"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    LView1->topLevelItem(ContactLineNo - 1)->setText(4, OverdueList::keptNote(TxtMsg->text()));
}

void Frm_bk_nothome::Cmdua_Click(int Index)
{
    if (m_busy)
        return;  // a registration under way finishes first
    if (Index == 0) {
        resetContactList();
        return;
    }
    RegisterContacts();
}

void Frm_bk_nothome::RegisterContacts()
{
    if (LView1->topLevelItemCount() == 0) {
        Msg::show(QStringLiteral("無{登記逾期聯絡}的記錄,無法執行{登記}"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // The choices as they stand now, for every member of the run.
    const OverdueList::Choice c = choice();
    setBusy(true);
    QStringList done, failed;
    for (int i = 0; i < LView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView1->topLevelItem(i);
        if (!ticked(item))
            continue;
        const QString card = item->data(0, kOverdueCardRole).toString();
        const PostingResult r =
            OverdueList::registerContact(card, item->text(4), c, StaffSession.StaffName, Clock::now());
        if (r.done()) {
            item->setForeground(0, Qt::red);
            item->setCheckState(0, Qt::Unchecked);
            done << QStringLiteral("卡號：%1 標記 %2 本").arg(card).arg(r.count);
        } else {
            failed << r.message;  // the line stays ticked, to be registered again
        }
        QApplication::processEvents();
    }
    ContactLineNo = 0;
    setBusy(false);
    if (!failed.isEmpty()) {
        Msg::show(QStringLiteral("下列聯絡未登記:\n") + failed.join(QLatin1Char('\n')) +
                      (done.isEmpty() ? QString() : QStringLiteral("\n\n已登記:\n") + done.join(QLatin1Char('\n'))),
                  Msg::Critical, QStringLiteral("登記"), Msg::Ok, this);
        return;
    }
    Msg::show(QStringLiteral("已完成寫入本次{逾期聯絡寫入}") +
                  (done.isEmpty() ? QString() : QStringLiteral("\n") + done.join(QLatin1Char('\n'))),
              Msg::Information, QStringLiteral("登記"), Msg::Ok, this);
}

void Frm_bk_nothome::CMDBut_Click(int Index)
{
    if (m_busy && !(m_refused && Index == 0))
        return;
    if (Index == 0) {
        closeWindow();
        return;
    }
    if (LView->topLevelItemCount() == 0) {
        Msg::show(QStringLiteral("無書籍逾期未還的記錄,不需製作報表"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    WriteOverdueReport();
}

void Frm_bk_nothome::WriteOverdueReport()
{
    QList<OverdueList::ReportLine> lines;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView->topLevelItem(i);
        if (ticked(item))
            lines << OverdueList::ReportLine{item->data(0, kOverdueCardRole).toString(), item->data(0, kDueRole).toDate()};
    }
    // The boxes in the page's order: 姓名, 地址, 地址1, 信箱, 生日, 身份證, 電話, 手機.
    const OverdueList::Fields fields{Chk[6]->isChecked(), Chk[0]->isChecked(), Chk[7]->isChecked(), Chk[1]->isChecked(),
                                     Chk[2]->isChecked(), Chk[3]->isChecked(), Chk[4]->isChecked(), Chk[5]->isChecked()};
    // The members and their books are read off the screen's thread, the
    // members counted with 停止; a stopped run writes no page.
    const OverdueList::Choice c = choice();
    const QDate today = Clock::today();
    OverdueList::Report report;
    setBusy(true);
    ProgressBar1->setMaximum(std::max<int>(1, int(lines.size())));
    ProgressBar1->setValue(0);
    const BackgroundJob::Outcome outcome =
        JobProgress::run(this, QStringLiteral("製作逾期報表"), [&](BackgroundJob &job) {
            report = OverdueList::writeReport(lines, c, fields, today, OverdueList::kReportFile, &job);
        });
    setBusy(false);
    if (outcome != BackgroundJob::Outcome::Done || report.result.message == BackgroundJob::kStopped)
        return;  // stopped: nothing written, nothing to say
    ProgressBar1->setValue(ProgressBar1->maximum());
    for (const QString &card : report.skippedCards)
        Msg::show(OverdueList::noMemberRecordMessage(card), Msg::NoIcon, {}, Msg::Ok, this);
    if (report.result.refused()) {
        Msg::show(report.result.message, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (report.result.failed()) {
        Msg::show(report.result.message, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    objectMod::ShellOpenFile(report.path, this);
}

void Frm_bk_nothome::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 27)
        CMDBut_Click(0);
}
