// The counter's feeders of picked book codes (the session's Picked list): the
// day member desk hands a list over, and the feeders scan it into the cart one
// code at a time, as if each were scanned.

#include "counter/Frm_user_bk.h"

#include "core/Msg.h"
#include "core/Records.h"
#include "counter/MultiBookPick.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <utility>

void Frm_user_bk::Timer2_Timer()
{
    FeedPickedBks();
}

void Frm_user_bk::Timer5_Timer()
{
    FeedPickedBks();
    if (!Session.pickedWaiting())
        Timer5->stop();
}

void Frm_user_bk::FeedPickedBks()
{
    // A scan can open a question box whose event loop fires the timers again:
    // the list is fed once, by the feeder that started it.
    if (m_feeding || !Session.pickedWaiting() || !TxtBar->text().isEmpty())
        return;
    m_feeding = true;
    // Each code's scan runs off the screen's thread; what is typed meanwhile
    // waits for the end of the whole list, never into the box a code is fed through.
    TypeAhead::Hold feeding(TxtBar);
    // The fed codes are scanned one by one without opening the pick again.
    const int setPick = std::exchange(State.SetRentOn, 0);
    // A refusal may drop the list while it is fed (the answer's clearPicked).
    for (int i = 0; i < Session.Picked.size(); ++i) {
        const QString code = Session.Picked.at(i);
        TxtBar->setText(code);
        NewBkBarCode(code);
        TxtBar->clear();
        // A refusal that cancelled the counter ends the list.
        if (State.ScanMode != 1)
            break;
    }
    Session.Picked.clear();
    State.SetRentOn = setPick;
    m_feeding = false;
    TxtBar->setFocus();
    if (m_heldFeedDone) {
        const std::function<PostingResult()> done = std::exchange(m_heldFeedDone, nullptr);
        // A held book stays held until it is in the cart.
        const PostingResult dropped = done();
        if (dropped.failed())
            Msg::show(dropped.message, Msg::Critical, QStringLiteral("租書保留"));
    }
}

void Frm_user_bk::pickOpened()
{
    Session.Picked.clear();
    Timer2->stop();
    setEnabled(false);
    if (QWidget *m = WindowRegistry::find(QStringLiteral("Frm_menu")))
        m->setEnabled(false);
}

void Frm_user_bk::pickClosed(const std::optional<QStringList> &handedOver)
{
    if (handedOver)
        Session.Picked = handedOver->mid(0, CounterSession::kMaxPicked);
    setEnabled(true);
    if (QWidget *m = WindowRegistry::find(QStringLiteral("Frm_menu")))
        m->setEnabled(true);
    TxtBar->setFocus();
    Timer2->start();
}

void Frm_user_bk::setPickOn()
{
    State.SetRentOn = -1;
}

bool Frm_user_bk::feedProfileBooks(const QStringList &codes)
{
    if (!memberSignedIn())
        return false;
    Session.Picked = codes.mid(0, CounterSession::kMaxPicked);
    Timer5->start();
    if (Session.Picked.isEmpty())
        TxtBar->setFocus();
    return true;
}

bool Frm_user_bk::memberSignedIn() const
{
    return Session.Member.signedIn();
}

void Frm_user_bk::OpenBookPick(const QString &code)
{
    const std::optional<MultiBookPick::CartBook> added = MultiBookPick::cartBook(code);
    if (!added)
        return;
    pickOpened();
    QWidget *pick = WindowRegistry::window(QStringLiteral("Frm_user_bkindex"));
    if (!pick) {
        pickClosed(std::nullopt);
        return;
    }
    if (auto *title = pick->findChild<QLineEdit *>(QStringLiteral("Txt")))
        title->setText(added->title);
    if (auto *book = pick->findChild<QLineEdit *>(QStringLiteral("Txt1")))
        book->setText(added->code);
    pick->show();
    pick->raise();
    pick->activateWindow();
}

void Frm_user_bk::setRentalOff()
{
    Chkonebk->setChecked(false);
    Chkonebk->setText(QStringLiteral("套裝 OFF"));
    State.SetRentOn = 0;
}

void Frm_user_bk::startHeldFeed(const QString &, const QStringList &codes, std::function<PostingResult()> afterFeed)
{
    Session.Picked = codes.mid(0, CounterSession::kMaxPicked);
    m_heldFeedDone = std::move(afterFeed);
    Timer5->start();
}
