// The counter's toolbar CnewBut(0..12), the rebate button, the deposit
// estimate, the side pages 3 to 5, and the opening of neighbouring windows.

#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_today.h"

#include "controls/GlossButton.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/NumberText.h"
#include "core/Records.h"
#include "counter/CounterButtons.h"
#include "counter/CounterCart.h"
#include "core/WalkInCard.h"
#include "history/Frm_user_bkdir.h"
#include "members/MemberHandover.h"
#include "members/SecondaryCards.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

QWidget *Frm_user_bk::buildToolbar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const CounterButtons::Button &def : CounterButtons::toolbar()) {
        auto *b = new GlossButton(def.caption, bar);
        b->setMinimumSize(68, 26);
        b->setEnabled(CounterButtons::allowed(def, StaffSession));
        CnewBut[size_t(def.index)] = b;
        row->addWidget(b, 1);
        const int index = def.index;
        connect(b, &GlossButton::Click, this, [this, index] { CnewBut_Click(index); });
    }
    return bar;
}

void Frm_user_bk::buildSidePages()
{
    // Pages 1 and 2: reservations and the local book search, rented-out tracking.
    buildBookingPages();

    // Page 3: the shared book library (Frm_user_bk_library.cpp).
    BKTab->addTab(buildLibraryPage(), QStringLiteral("新書上下傳"));

    // Page 4: the counter reports (Frm_user_bk_reports.cpp).
    BKTab->addTab(buildReportPage(), QStringLiteral("綜合報表"));

    // Page 5: the booth tiles and their counts (Frm_user_bk_library.cpp).
    BKTab->addTab(buildBoothPage(), QStringLiteral("★F6.品餐計時"));
}

void Frm_user_bk::openFromCounter(const CounterButtons::Button &b)
{
    // The card as stored: the windows it goes to find the member by it.
    const QString card = lookUpCard();
    if (b.window == QStringLiteral("Frm_bk_secvip")) {
        SecondaryCards::openPicker();
        return;
    }
    if (!WindowRegistry::has(b.window)) {
        publicMod::ShowChildForm(nullptr, b.window, b.caption);  // its notice: not in this build
        return;
    }
    if (b.window == QStringLiteral("Frm_user_viptemp")) {
        // Every Home opens a fresh desk beside the counter, which stays usable.
        QCoreApplication::processEvents();
        WindowRegistry::unload(b.window);
        QCoreApplication::processEvents();
    }
    QWidget *child = WindowRegistry::window(b.window);
    if (!child)
        return;
    MemberHandovers::handOver(child, CounterButtons::handoverFor(b, card));
    // 租書記錄 opens on the member signed in here (a walk-in reader has no record).
    if (auto *records = qobject_cast<Frm_user_bkdir *>(child))
        if (const QString member = signedInCard(); !member.isEmpty() && !isWalkInCard(member))
            records->showCounterMember(member);
    if (b.handover == CounterButtons::Handover::KeyKinds)
        if (auto *today = qobject_cast<Frm_user_today *>(child))
            today->presetKeyField(keyKind());
    if (b.disablesCounter) {
        publicMod::ShowChildForm(WindowRegistry::find(publicMod::kMenuWindow), child);
    } else {
        child->showNormal();
        child->raise();
        child->activateWindow();
    }
}

void Frm_user_bk::CnewBut_Click(int Index)
{
    const CounterButtons::Button *b = CounterButtons::toolbarButton(Index);
    if (!b || !CounterButtons::allowed(*b, StaffSession))
        return;
    if (b->handover == CounterButtons::Handover::ReservationPanel) {
        if (PicVipBKS->isVisible()) {
            PicVipBKS->hide();
            CnewBut[3]->setCaption(QStringLiteral("顯預約表"));
            CnewBut[3]->setForeColor(Qt::black);
        } else {
            if (signedInCard().trimmed().isEmpty())
                ListRecallBks();
            else
                ShowVipBookings();
            PicVipBKS->show();
            CnewBut[3]->setCaption(QStringLiteral("隱預約表"));
            CnewBut[3]->setForeColor(Qt::blue);
        }
        TxtBar->setFocus();
        return;
    }
    openFromCounter(*b);
}

void Frm_user_bk::Cmdfeed_Click()
{
    // The rebate money the member held at the sign-in, never the box.
    const Money held = Session.Member.rebate;
    if (held.isZero())
        Cmdfeed->setEnabled(false);
    Money paid = CounterCart::rebateInCart();
    if (paid < Money())
        paid = -paid;
    if (!WindowRegistry::has(QStringLiteral("Frm_feedbackuse"))) {
        publicMod::ShowChildForm(nullptr, QStringLiteral("Frm_feedbackuse"), Cmdfeed->Caption());
        return;
    }
    QWidget *w = WindowRegistry::window(QStringLiteral("Frm_feedbackuse"));
    if (auto *taker = dynamic_cast<MemberEditorChild *>(w)) {
        taker->setBoxText(0, held.text());
        taker->setBoxText(1, held.text());
        taker->setBoxText(2, paid.text());
        taker->setBoxText(3, (held - paid).text());
    }
    publicMod::ShowChildForm(WindowRegistry::find(publicMod::kMenuWindow), w);
}

void Frm_user_bk::LabCo_DblClick()
{
    const std::optional<QString> typed = InputBox::askNumber(CounterCart::depositPctPrompt(), CounterCart::depositPctTitle(),
                                                             QString::number(State.DepositPct), this);
    if (!typed)
        return;
    const CounterCart::PctAnswer a = CounterCart::readDepositPct(*typed);
    if (a.kind == CounterCart::PctAnswer::Set)
        State.DepositPct = a.pct;
    if (!a.message.isEmpty())
        Msg::show(a.message);
}

void Frm_user_bk::LabCoB_Click()
{
    if (signedInCard().isEmpty() || State.ScanMode != 1) {
        Msg::show(QStringLiteral("目前非租書模式,無法填入押金!"), Msg::Information, QStringLiteral("提示"));
        return;
    }
    if (NumberText::Val(Txt[28]->text()) != 0)
        Txt[28]->setText(QStringLiteral("0"));
    else
        Txt[28]->setText(LabCoB->text());
}

void Frm_user_bk::ShowDepositEstimate()
{
    LabCoB->setText(QString::number(CounterCart::depositEstimate(CounterCart::listPriceTotal(), State.DepositPct)));
}
