/*
 * Shows a dialog that previews and stores a new head count for a running session. m_shown holds
 * the booth as last read; showBooth() and ComputeNewPeople() derive both read-only boxes from it.
 * Confirming sends the signed step, not the previewed total, to changePeople() together with the
 * session's start, and the outcome goes back to the opener through booth().People.
 */
#include "booths/Frm_chs_addpepo.h"

#include "booths/BoothSessions.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

REGISTER_WINDOW(Frm_chs_addpepo);

using namespace BoothSessions;

Frm_chs_addpepo::Frm_chs_addpepo() : BoothDialog(QStringLiteral("調整人數"), QStringLiteral("確定"))
{
    const char *const captions[3] = {"現在人數", "人數", "現在人數"};
    for (int i = 0; i < 3; ++i)
        Labels[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), GradP1);
    for (auto &box : Txt) {
        box = new QLineEdit(QStringLiteral("0"), GradP1);
        box->setReadOnly(true);
        box->setMaximumWidth(80);
    }
    CmbPepo = new QComboBox(GradP1);
    // step() relies on this order: index 0 must stand for one person.
    for (int p = 1; p <= kMaxPeople; ++p)
        CmbPepo->addItem(QString::number(p));
    Opta[0] = new QRadioButton(QStringLiteral("加"), GradP1);
    Opta[1] = new QRadioButton(QStringLiteral("減"), GradP1);
    Opta[0]->setChecked(true);
    auto *grid = new QGridLayout;
    grid->addWidget(Labels[0], 0, 0, Qt::AlignRight);
    grid->addWidget(Txt[0], 0, 1);
    grid->addWidget(Opta[0], 1, 1);
    grid->addWidget(Opta[1], 1, 2);
    grid->addWidget(Labels[1], 2, 0, Qt::AlignRight);
    grid->addWidget(CmbPepo, 2, 1);
    grid->addWidget(Labels[2], 3, 0, Qt::AlignRight);
    grid->addWidget(Txt[1], 3, 1);
    grid->setColumnStretch(3, 1);
    body()->addLayout(grid);
    for (QRadioButton *o : Opta)
        connect(o, &QRadioButton::clicked, this, [this] { ComputeNewPeople(); });
    connect(CmbPepo, &QComboBox::currentIndexChanged, this, [this] { ComputeNewPeople(); });
    publicMod::setTabOrder({Opta[0], Opta[1], CmbPepo, Cmdstart, Cmdend});
    place(QSize(360, 230));
}

void Frm_chs_addpepo::readBooth(const BoothDlgRecord &booth, const QDateTime &)
{
    if (const std::optional<UserCHSMod::BoothShown> b = UserCHSMod::ReadBooth(booth.SysId))
        m_shown = *b;
}

void Frm_chs_addpepo::loadBooth()
{
    showBooth();
    CmbPepo->setFocus();
}

// Runs on loading and again after a BoothChanged refusal, so the stored count and the preview stay
// in step with m_shown.
void Frm_chs_addpepo::showBooth()
{
    Txt[0]->setText(m_shown.people);
    ComputeNewPeople();
}

// With 減 selected and the fourth entry chosen, the index is 3, n is 4 and the result is -4.
qint64 Frm_chs_addpepo::step() const
{
    const qint64 n = CmbPepo->currentIndex() + 1;
    return Opta[1]->isChecked() ? -n : n;
}

// Display only: the stored count comes from changePeople(), so this box is not read back when
// saving.
void Frm_chs_addpepo::ComputeNewPeople()
{
    Txt[1]->setText(QString::number(changedPeople(m_shown.people, step())));
}

void Frm_chs_addpepo::Cmdstart_Click()
{
    qint64 people = 0;
    PostingResult r;
    const qint64 serial = booth().SysId, by = step();
    const QString start = m_shown.start;
    offScreen(QStringLiteral("調整人數存檔"), [&] {
        // The start time identifies the session the dialog opened on; if the booth has changed
        // since, the reason is BoothChanged and the row is read again within the same wait.
        r = changePeople(serial, start, by, &people);
        // Changed at another station: the booth as it stands now.
        if (r.reason == UserCHSMod::BoothChanged)
            if (const std::optional<UserCHSMod::BoothShown> b = UserCHSMod::ReadBooth(serial))
                m_shown = *b;
    });
    // Falling short of one person is shown as critical, other refusals as information; People
    // stays untouched in either case.
    if (!landed(r, r.reason == TooFewPeople ? Msg::Critical : Msg::Information)) {
        if (r.reason == UserCHSMod::BoothChanged)
            showBooth();
        return;
    }
    booth().People = int(people);
    confirmed();
}

// Leaving sets People to 0, a count that a confirmed change can't produce, so the two outcomes can
// be told apart.
void Frm_chs_addpepo::Cmdend_Click()
{
    booth().People = 0;
    BoothDialog::Cmdend_Click();
}
