/*
 * Moves a booth's session to a free booth picked from a list. readBooth fetches the free booths,
 * loadBooth lists them, a click stores the pick in PickedSysId, and Cmdstart_Click passes it to
 * UserCHSMod::MoveBoothSession. A refused or failed move relists the booths and drops the pick; a
 * landed one copies the returned row onto the target's tile.
 */
#include "booths/Frm_chs_tosysid.h"

#include "booths/UserCHSMod.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "controls/UserCHS.h"
#include "core/BoothTileState.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_chs_tosysid);

namespace {
// Must stay in the order of the header labels. The Serial column also carries data:
// LView_ItemClick reads the booth back from its text.
enum SeatColumn { Number, Serial, Id, Name, State };

// The counter's tile of a booth, when the counter is open.
UserCHS *tileOf(qint64 serial)
{
    // Ids are compared as numbers after trimming, so a tile holding " 7 " is found for serial 7.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *tile = qobject_cast<UserCHS *>(w); tile && tile->osysid().trimmed().toLongLong() == serial)
            return tile;
    return nullptr;
}
}  // namespace

Frm_chs_tosysid::Frm_chs_tosysid()
    : BoothDialog(QStringLiteral("轉至其他包廂"), QStringLiteral("確定")), m_boothCount(ServerSettings.BoothCount)
{
    LView = new QTreeWidget(GradP1);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("序號"), QStringLiteral("號碼"), QStringLiteral("名稱"),
                            QStringLiteral("狀態")});
    // Widths are in twips, 1440 to the inch: 700 is about 47 pixels at 96 dpi.
    const int widths[5] = {700, 700, 700, 3000, 1200};
    for (int c = 0; c < 5; ++c)
        LView->setColumnWidth(c, twipsToPixels(widths[c], this));
    LView->setMinimumHeight(180);
    Label1 = new QLabel(QStringLiteral("轉至包廂編號："), GradP1);
    body()->addWidget(LView, 1);
    body()->addWidget(Label1);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    publicMod::setTabOrder({LView, Cmdstart, Cmdend});
    place(QSize(460, 320));
}

void Frm_chs_tosysid::readBooth(const BoothDlgRecord &booth, const QDateTime &)
{
    m_free = UserCHSMod::ListFreeBooths(m_boothCount, booth.SysId);
}

void Frm_chs_tosysid::loadBooth()
{
    showFreeBooths(m_free);
    LView->setFocus();
}

void Frm_chs_tosysid::showFreeBooths(const QList<UserCHSMod::FreeBooth> &free)
{
    LView->clear();
    // The pick goes with the list it was made from, so after a refresh the user has to choose
    // again.
    PickedSysId = -1;
    Label1->setText(QStringLiteral("轉至包廂編號："));
    int n = 0;
    for (const UserCHSMod::FreeBooth &b : free) {
        auto *item = new QTreeWidgetItem(LView);
        item->setText(Number, QString::number(++n));
        item->setText(Serial, QString::number(b.serial));
        item->setText(Id, b.number);
        item->setText(Name, b.name);
        // Each row gets the name of state "0", since the list holds free booths.
        item->setText(State, BoothTileState::stateName(QStringLiteral("0")));
    }
}

void Frm_chs_tosysid::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    PickedSysId = item->text(Serial).toLongLong();
    booth().ToSysId = PickedSysId;
    Label1->setText(QStringLiteral("轉至包廂編號：") + item->text(Id));
}

void Frm_chs_tosysid::Cmdstart_Click()
{
    if (PickedSysId < 0) {
        showNotice(QStringLiteral("請先選擇要轉至其他包廂的編號!"), Msg::Information);
        return;
    }
    UserCHSMod::BoothTileRow moved;
    PostingResult r;
    QList<UserCHSMod::FreeBooth> free;
    // Plain copies are taken first, so that the work off the screen's thread reads neither the
    // widgets nor the dialog's fields.
    const qint64 from = booth().SysId, to = PickedSysId;
    const int boothCount = m_boothCount;
    offScreen(QStringLiteral("轉包廂存檔"), [&] {
        r = UserCHSMod::MoveBoothSession(from, to, boothCount, &moved);
        // The new list is fetched within the same run, so a failed move needs no second wait.
        if (!r)
            free = UserCHSMod::ListFreeBooths(boothCount, from);  // the booths as they stand now
    });
    if (!landed(r)) {
        showFreeBooths(free);
        return;
    }
    // The move is already stored at this point, so a missing tile is no error and there is simply
    // nothing to repaint.
    if (UserCHS *target = tileOf(moved.serial)) {
        target->setOpepo(moved.people);
        target->setOstarthms(moved.start);
        target->setOendhms(moved.end);
        target->setOstartflag(moved.state);
        target->setOremind(moved.remind);
        target->setOmode(moved.mode);
        // A state without a name leaves the tile's present caption standing.
        if (const QString name = BoothTileState::stateName(moved.state); !name.isEmpty())
            target->setOflag(name);
    }
    confirmed();
}
