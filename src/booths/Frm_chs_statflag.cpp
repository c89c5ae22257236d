/*
 * Sets a booth's state from one of four radio buttons, with a note that can be typed for the
 * reservation choice. readBooth takes a snapshot of the stored booth into m_shown, loadBooth then
 * ticks the button matching the record's NewState, and Cmdstart_Click hands the choice to
 * UserCHSMod::SetBoothState together with that snapshot. The snapshot lets a change from another
 * station come back as BoothChanged instead of being overwritten.
 */
#include "booths/Frm_chs_statflag.h"

#include "booths/UserCHSMod.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/TextBoxGuard.h"

#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>

REGISTER_WINDOW(Frm_chs_statflag);

namespace {
// Indexed by button position, which is not the code: option 1 is "2" and option 2 is "3".
const char *const kCodes[4] = {"0", "2", "3", "4"};
}

// There is no range check, so option must be 0 to 3.
QString Frm_chs_statflag::codeOf(int option) { return QString::fromLatin1(kCodes[option]); }

Frm_chs_statflag::Frm_chs_statflag() : BoothDialog(QStringLiteral("狀態"), QStringLiteral("確定"))
{
    LabState = new QLabel(QStringLiteral("設定狀態"), GradP1);
    LabNote = new QLabel(QStringLiteral("預約備註"), GradP1);
    const char *const captions[4] = {"空包廂", "清潔中", "預約中", "停用中"};
    auto *grid = new QGridLayout;
    grid->addWidget(LabState, 0, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), GradP1);
        grid->addWidget(Opta[size_t(i)], 1, i);
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    }
    TxtMsg = new QPlainTextEdit(GradP1);
    TxtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtMsg->setMinimumHeight(90);
    grid->addWidget(LabNote, 2, 0, 1, 4);
    grid->addWidget(TxtMsg, 3, 0, 1, 4);
    body()->addLayout(grid);
    publicMod::setTabOrder({Opta[0], Opta[1], Opta[2], Opta[3], TxtMsg, Cmdstart, Cmdend});
    place(QSize(400, 280));
}

void Frm_chs_statflag::readBooth(const BoothDlgRecord &booth, const QDateTime &)
{
    m_shown = UserCHSMod::ReadBooth(booth.SysId).value_or(UserCHSMod::BoothShown{});
    if (booth.NewState == codeOf(2))
        m_note = UserCHSMod::GetBoothNote(booth.SysId, codeOf(2));
}

void Frm_chs_statflag::loadBooth()
{
    // Option 0 is the fallback for a NewState outside the table, such as "1". setChecked does not
    // emit clicked, so Opta_Click is called by hand to set up the note box.
    Opta[0]->setChecked(true);
    Opta_Click(0);
    for (int i = 0; i < 4; ++i)
        if (booth().NewState == codeOf(i)) {
            Opta[size_t(i)]->setChecked(true);
            Opta_Click(i);
            if (i == 2)
                TxtMsg->setPlainText(m_note);
        }
}

void Frm_chs_statflag::Opta_Click(int index)
{
    const bool note = index == 2;
    TxtMsg->setEnabled(note);
    QPalette p = TxtMsg->palette();
    // The colour comes from the dialog's palette, because the box's own Base is overwritten here
    // and could not restore the enabled look.
    p.setColor(QPalette::Base, palette().color(note ? QPalette::Base : QPalette::Button));
    TxtMsg->setPalette(p);
}

void Frm_chs_statflag::Cmdstart_Click()
{
    int chosen = 0;
    for (int i = 0; i < 4; ++i)
        if (Opta[size_t(i)]->isChecked())
            chosen = i;
    const QString code = codeOf(chosen);
    PostingResult r;
    const qint64 serial = booth().SysId;
    const int boothCount = ServerSettings.BoothCount;
    const QString note = TextBoxGuard::textOf(TxtMsg);
    offScreen(QStringLiteral("包廂狀態存檔"), [&] {
        // After BoothChanged the fresh snapshot replaces the old one, so a second confirm is
        // compared with the booth as it now stands.
        r = UserCHSMod::SetBoothState(serial, boothCount, code, note, m_shown);
        // Changed at another station: the booth as it stands now.
        if (r.reason == UserCHSMod::BoothChanged)
            m_shown = UserCHSMod::ReadBooth(serial).value_or(UserCHSMod::BoothShown{});
    });
    if (!landed(r))
        return;
    // Written once the save has landed, so a refused save leaves the record untouched.
    booth().NewState = code;
    confirmed();
}
