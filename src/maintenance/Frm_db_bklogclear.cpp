#include "maintenance/Frm_db_bklogclear.h"

#include "core/Msg.h"
#include "reports/CashRegister.h"
#include "settings/RuleEditorParts.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

REGISTER_WINDOW(Frm_db_bklogclear);

namespace {
const QString kAdmin = QStringLiteral("Frm_db_admin");
// Each row carries its place in the year list.
constexpr int kYearRole = Qt::UserRole;
}  // namespace

Frm_db_bklogclear::Frm_db_bklogclear()
{
    setWindowTitle(QStringLiteral("清除歷史租書記錄"));
    // No close box: Esc or Esc 離開 close it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *grid = new QGridLayout(this);
    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumSize(520, 260);
    grid->addWidget(LView, 0, 0, 1, 2);
    Labcount = new QLabel(HistoryPurge::totalText(0), this);
    CMDButt[0] = new QPushButton(QStringLiteral("勾選項清除"), this);
    Label1 = new QLabel(QStringLiteral("清除歷史租書記錄:只會清除{已還}的租書記錄,並依據所勾選的項目年份來執行  "
                                       "((執行本項功能,請務必勾選正確))    系統在執行{清除}時,請務必等它跑完後會出現提示訊息!!"),
                        this);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: #800000;"));
    CMDButt[1] = new QPushButton(QStringLiteral("Esc 離開"), this);
    for (QPushButton *b : CMDButt)
        b->setMinimumSize(110, 34);
    grid->addWidget(Labcount, 1, 0);
    grid->addWidget(CMDButt[0], 1, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(CMDButt[1], 2, 1);
    grid->setColumnStretch(0, 1);

    connect(CMDButt[0], &QPushButton::clicked, this, &Frm_db_bklogclear::DeleteTickedYears);
    connect(CMDButt[1], &QPushButton::clicked, this, [this] { QTimer::singleShot(0, this, &Frm_db_bklogclear::leave); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        if (!m_busy)
            QTimer::singleShot(0, this, &Frm_db_bklogclear::leave);
        return true;
    });
    publicMod::setTabOrder({LView, CMDButt[0], CMDButt[1]});

    ListYears();
    resize(620, 420);
    publicMod::CenterForm(this, 0, -900);
}

void Frm_db_bklogclear::ListYears()
{
    RuleEditorParts::setColumns(LView, {{QStringLiteral("編號"), 700}, {QStringLiteral("年份租書記錄"), 3200},
                                        {QStringLiteral("記錄筆"), 1500}});
    const HistoryPurge::Listing listing = HistoryPurge::listYears();
    m_years = listing.years;
    for (int i = 0; i < m_years.size(); ++i) {
        const HistoryPurge::Year &y = m_years.at(i);
        auto *item = new QTreeWidgetItem(LView, {QString::number(i + 1), y.year, QString::number(y.count)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kYearRole, i);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    Labcount->setText(HistoryPurge::totalText(listing.total));
    if (!listing.error.isEmpty())
        Msg::show(QStringLiteral("歷史租書記錄讀取失敗:") + listing.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_db_bklogclear::DeleteTickedYears()
{
    if (m_busy)
        return;
    QList<HistoryPurge::Year> ticked;
    qint64 records = 0;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const HistoryPurge::Year &y = m_years.at(item->data(0, kYearRole).toInt());
        ticked << y;
        records += y.count;
    }
    if (ticked.isEmpty()) {
        Msg::show(HistoryPurge::nothingTicked(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    QString why;
    const std::optional<QList<QDate>> registered = HistoryPurge::registeredDays(ticked, &why);
    if (!registered) {
        Msg::show(QStringLiteral("交班統計登記日期讀取失敗:") + why, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    const QString question = HistoryPurge::question(int(ticked.size()), records)
                             + CashRegister::registeredDaysWarning(*registered);
    if (Msg::show(question, Msg::NoIcon, QStringLiteral("年份歷史已還租書記錄"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    m_busy = true;
    for (QPushButton *b : CMDButt)
        b->setEnabled(false);
    LView->setEnabled(false);
    const PostingResult r = HistoryPurge::purge(ticked);
    m_busy = false;
    for (QPushButton *b : CMDButt)
        b->setEnabled(true);
    LView->setEnabled(true);
    if (r.done())
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
    else
        Msg::show(r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    ListYears();
}

void Frm_db_bklogclear::leave()
{
    if (QWidget *admin = WindowRegistry::find(kAdmin))
        admin->setEnabled(true);
    WindowRegistry::unload(this);
}

void Frm_db_bklogclear::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    if (event->spontaneous()) {
        event->ignore();
        QTimer::singleShot(0, this, &Frm_db_bklogclear::leave);
        return;
    }
    if (QWidget *admin = WindowRegistry::find(kAdmin))
        admin->setEnabled(true);
    event->accept();
}
