#include "members/Frm_feedbacklog.h"

#include "controls/GlossButton.h"
#include "core/Money.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/FlexGrid.h"
#include "db/Recordset.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "members/MemberRebates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_feedbacklog);

Frm_feedbacklog::Frm_feedbacklog() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("回饋記錄"));
    auto *outer = new QVBoxLayout(this);

    auto *totals = new QGridLayout;
    const char *const labels[] = {"總累積回饋金", "已生效回饋金", "未生效回饋金", "已使用回饋金", "現剩餘回饋金"};
    for (int i = 0; i < 5; ++i) {
        Txt[size_t(i)] = new QLineEdit(QStringLiteral("0"), this);
        Txt[size_t(i)]->setReadOnly(true);
        Txt[size_t(i)]->setAlignment(Qt::AlignRight);
        // 0 to 2 in the left column, 3 and 4 in the right one.
        const int row = i < 3 ? i : i - 3;
        const int col = i < 3 ? 0 : 2;
        totals->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), row, col);
        totals->addWidget(Txt[size_t(i)], row, col + 1);
    }
    CMDBut = new GlossButton(QStringLiteral("Esc 離開"), this);
    CMDBut->setFixedSize(100, 30);
    totals->addWidget(CMDBut, 2, 3, Qt::AlignRight);
    outer->addLayout(totals);

    outer->addWidget(new QLabel(QStringLiteral("已用記錄"), this));
    HFGrid = new FlexGrid(this);
    outer->addWidget(HFGrid, 1);
    outer->addWidget(new QLabel(QStringLiteral("租還回饋優惠記錄"), this));
    HFGrida = new FlexGrid(this);
    outer->addWidget(HFGrida, 2);

    connect(CMDBut, &GlossButton::Click, this, &Frm_feedbacklog::Leave);
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        Leave();
        return true;
    });

    // The load.
    resize(900, 600);
    publicMod::CenterForm(this, 0, -500);
}

Frm_feedbacklog::~Frm_feedbacklog()
{
}

void Frm_feedbacklog::showRows(FlexGrid *grid, const Recordset &rs)
{
    // The amounts (and volumes) as such, not as the hundredths the rental lines store.
    QList<QVariantList> rows = rs.rows();
    for (const char *name : {"扣金", "集數", "租金", "回饋金", "使用回饋金"}) {
        const int i = rs.fieldIndex(QString::fromUtf8(name));
        if (i < 0)
            continue;
        for (QVariantList &row : rows)
            if (!row.at(i).isNull())
                row[i] = Money::fromColumn(row.at(i)).text();
    }
    grid->setData(rs.fieldNames(), rows, rs.rowIds());
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(grid, MSHFGIRDMod::kMidnightAsDay);
}

void Frm_feedbacklog::fill(const Recordset &rebates, const Recordset &uses)
{
    const MemberRebates::Totals t = MemberRebates::totals(rebates, uses);
    showRows(HFGrida, rebates);
    showRows(HFGrid, uses);
    const Money values[] = {t.earned, t.credited, t.pending, t.used, t.remaining()};
    for (int i = 0; i < 5; ++i)
        Txt[size_t(i)]->setText(values[i].text());
}

void Frm_feedbacklog::Leave()
{
    if (QWidget *editor = WindowRegistry::find(QStringLiteral("Frm_user_add")))
        editor->setEnabled(true);
    // Unloaded once the click or key that asked for it has finished.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
