/*
 * Shows a dialog that previews and stores a shifted session deadline. readBooth() fills m_shown,
 * loadBooth() displays it, and a change of direction or hours recomputes the preview from m_shown.
 * Cmdstart_Click() passes the start time held in m_shown to changeHours() along with the signed
 * step; on BoothChanged the booth is read again and redisplayed, and the dialog waits for another
 * confirmation.
 */
#include "booths/Frm_chs_addhours.h"

#include "booths/BoothSessions.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

REGISTER_WINDOW(Frm_chs_addhours);

using namespace BoothSessions;

Frm_chs_addhours::Frm_chs_addhours() : BoothDialog(QStringLiteral("加減時數"), QStringLiteral("確定"))
{
    const char *const captions[3] = {"現在截止時間", "時數", "最新截止時間"};
    for (int i = 0; i < 3; ++i)
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), GradP1);
    Txtend = new QLineEdit(GradP1);
    Txtnend = new QLineEdit(GradP1);
    for (QLineEdit *box : {Txtend, Txtnend}) {
        box->setReadOnly(true);
        box->setMinimumWidth(190);
    }
    Opta[0] = new QRadioButton(QStringLiteral("加"), GradP1);
    Opta[1] = new QRadioButton(QStringLiteral("減"), GradP1);
    Opta[0]->setChecked(true);
    CmbHour = new QComboBox(GradP1);
    // Entries run upward from 1 without gaps, because hours() takes the list index plus one as the
    // number of hours.
    for (int h = 1; h <= kMaxPackageHours; ++h)
        CmbHour->addItem(QString::number(h));
    auto *grid = new QGridLayout;
    grid->addWidget(Label1[0], 0, 0, Qt::AlignRight);
    grid->addWidget(Txtend, 0, 1, 1, 3);
    grid->addWidget(Opta[0], 1, 1);
    grid->addWidget(Opta[1], 1, 2);
    grid->addWidget(Label1[1], 2, 0, Qt::AlignRight);
    grid->addWidget(CmbHour, 2, 1);
    grid->addWidget(Label1[2], 3, 0, Qt::AlignRight);
    grid->addWidget(Txtnend, 3, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    body()->addLayout(grid);
    // Connected after the first radio button is checked and the list is filled, so building the
    // dialog triggers no preview before a booth is read.
    for (QRadioButton *o : Opta)
        connect(o, &QRadioButton::clicked, this, [this] { ShowNewDeadline(); });
    connect(CmbHour, &QComboBox::currentIndexChanged, this, [this] { ShowNewDeadline(); });
    publicMod::setTabOrder({Opta[0], Opta[1], CmbHour, Cmdstart, Cmdend});
    place(QSize(420, 240));
}

// A booth that can't be read leaves an empty m_shown, not the values of the one before.
void Frm_chs_addhours::readBooth(const BoothDlgRecord &booth, const QDateTime &)
{
    m_shown = UserCHSMod::ReadBooth(booth.SysId).value_or(UserCHSMod::BoothShown{});
}

void Frm_chs_addhours::loadBooth()
{
    showBooth();
    CmbHour->setFocus();
}

void Frm_chs_addhours::showBooth()
{
    Txtend->setText(m_shown.deadline);
    ShowNewDeadline();
}

// The sign carries the direction: the third entry with 減 selected is index 2, h = 3, result -3.
qint64 Frm_chs_addhours::hours() const
{
    const qint64 h = CmbHour->currentIndex() + 1;
    return Opta[1]->isChecked() ? -h : h;
}

void Frm_chs_addhours::ShowNewDeadline()
{
    Txtnend->setText(movedDeadline(m_shown.deadline, hours()));
}

void Frm_chs_addhours::Cmdstart_Click()
{
    QString moved;
    PostingResult r;
    // Widgets and m_shown are read into locals before the block runs; r and moved are needed right
    // after it.
    const qint64 serial = booth().SysId, step = hours();
    const QString start = m_shown.start;
    const QDateTime now = Clock::now();
    offScreen(QStringLiteral("加減時數存檔"), [&] {
        r = changeHours(serial, start, step, now, &moved);
        // Changed at another station: the booth as it stands now.
        if (r.reason == UserCHSMod::BoothChanged)
            m_shown = UserCHSMod::ReadBooth(serial).value_or(UserCHSMod::BoothShown{});
    });
    if (!landed(r, r.reason == BeforeNow ? Msg::Critical : Msg::Information)) {
        if (r.reason == UserCHSMod::BoothChanged)
            showBooth();
        return;
    }
    // The record takes the deadline changeHours() reported, not the previewed text, before
    // confirmed() runs.
    booth().EndTime = moved;
    confirmed();
}
