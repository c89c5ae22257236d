#include "maintenance/Frm_systs_a.h"

#include "core/Msg.h"
#include "core/Records.h"
#include "settings/RuleEditorParts.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_systs_a);

namespace Conv = MemberKindConversion;

namespace {
// Each row carries its card: the jobs take it from there, not from a cell.
constexpr int kMemberCardRole = Qt::UserRole;
}  // namespace

Frm_systs_a::Frm_systs_a() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("點數轉零租"));
    auto *outer = new QVBoxLayout(scrollingContent());
    LblRight = new QLabel(QStringLiteral("〔點數轉零租〕只在開發人員登入時使用."), this);
    LblRight->setStyleSheet(QStringLiteral("background: transparent; color: red;"));
    outer->addWidget(LblRight);
    auto *body = new QHBoxLayout;
    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumSize(420, 320);
    body->addWidget(LView, 1);
    auto *buttons = new QVBoxLayout;
    Cmdread = new QPushButton(QStringLiteral("讀取點數會員"), this);
    Cmdrada = new QPushButton(QStringLiteral("讀取客戶資料"), this);
    Cmdchk[0] = new QPushButton(QStringLiteral("全選"), this);
    Cmdchk[1] = new QPushButton(QStringLiteral("全否"), this);
    Cmdstart = new QPushButton(QStringLiteral("開始轉換"), this);
    Cmdstarta = new QPushButton(QStringLiteral("零租自動扣押金"), this);
    Command1 = new QPushButton(QStringLiteral("零租扣押金轉點數"), this);
    Cmdexit = new QPushButton(QStringLiteral("離開"), this);
    for (QPushButton *b : {Cmdread, Cmdrada, Cmdchk[0], Cmdchk[1], Cmdstart, Cmdstarta, Command1})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Cmdexit);
    body->addLayout(buttons);
    outer->addLayout(body, 1);
    Label1 = new QLabel(QStringLiteral("點數轉換：將會把｛正點數｝轉入｛押金｝, ｛負點數｝轉入｛租欠金額｝"), this);
    Label1->setStyleSheet(QStringLiteral("background: transparent;"));
    outer->addWidget(Label1);
    TxtMsg = new QPlainTextEdit(this);
    TxtMsg->setReadOnly(true);
    TxtMsg->setTabChangesFocus(true);
    TxtMsg->setMinimumHeight(140);
    outer->addWidget(TxtMsg);

    connect(Cmdread, &QPushButton::clicked, this, &Frm_systs_a::ReadPointsMembers);
    connect(Cmdrada, &QPushButton::clicked, this, &Frm_systs_a::ReadMembers);
    for (int i = 0; i < 2; ++i)
        connect(Cmdchk[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdchk_Click(i); });
    connect(Cmdstart, &QPushButton::clicked, this, &Frm_systs_a::Cmdstart_Click);
    connect(Cmdstarta, &QPushButton::clicked, this, &Frm_systs_a::Cmdstarta_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_systs_a::Command1_Click);
    connect(Cmdexit, &QPushButton::clicked, this, &Frm_systs_a::closeWindow);
    publicMod::setTabOrder({LView, Cmdread, Cmdrada, Cmdchk[0], Cmdchk[1], Cmdstart, Cmdstarta, Command1, Cmdexit, TxtMsg});

    // The menu offers it after the developer login only; opened otherwise it does nothing.
    const bool refused = !StaffSession.isDeveloper();
    LblRight->setVisible(refused);
    for (QPushButton *b : {Cmdread, Cmdrada, Cmdchk[0], Cmdchk[1], Cmdstart, Cmdstarta, Command1})
        b->setEnabled(!refused);
    resizeWithinScreen(QSize(680, 600));
    publicMod::CenterForm(this, 0, -500);
}

void Frm_systs_a::showList(const Conv::List &list)
{
    RuleEditorParts::setColumns(LView, list.columns);
    m_shown = list.kind;
    for (int i = 0; i < list.rows.size(); ++i) {
        auto *item = new QTreeWidgetItem(LView, list.rows.at(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kMemberCardRole, list.cards.at(i));
    }
    if (!list.error.isEmpty())
        Msg::show(QStringLiteral("資料讀取失敗:") + list.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_systs_a::ReadPointsMembers()
{
    showList(Conv::readPointsMembers());
}

void Frm_systs_a::ReadMembers()
{
    showList(Conv::readMembers());
}

void Frm_systs_a::Cmdchk_Click(int Index)
{
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        LView->topLevelItem(i)->setCheckState(0, Index == 0 ? Qt::Checked : Qt::Unchecked);
}

QList<Conv::Ticked> Frm_systs_a::ticked() const
{
    QList<Conv::Ticked> out;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out << Conv::Ticked{i + 1, item->data(0, kMemberCardRole).toString()};
    }
    return out;
}

void Frm_systs_a::showOutcome(const Conv::Outcome &o)
{
    TxtMsg->clear();
    for (const QString &line : o.log)
        TxtMsg->appendPlainText(line);
    if (o.result.failed())
        Msg::show(o.result.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_systs_a::Cmdstart_Click()
{
    const int rows = LView->topLevelItemCount();
    if (m_shown != Conv::ListKind::PointsMembers || rows == 0) {
        Msg::show(QStringLiteral("請先讀取點數會員,或並無點數會員"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Msg::show(Conv::pointsQuestion(), Msg::Question, QStringLiteral("會員轉換"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    showOutcome(Conv::pointsToZeroRent(m_shown, rows, ticked()));
    QCoreApplication::processEvents();
    ReadPointsMembers();
}

void Frm_systs_a::Cmdstarta_Click()
{
    const int rows = LView->topLevelItemCount();
    if (rows == 0) {
        Msg::show(QStringLiteral("請先讀取客戶資料,或並無客戶資料"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Msg::show(Conv::deductionQuestion(), Msg::Question, QStringLiteral("會員轉換屬性"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    showOutcome(Conv::depositDeductionOn(rows, ticked()));
    ReadMembers();
}

void Frm_systs_a::Command1_Click()
{
    showOutcome(Conv::zeroRentToPoints());
}
