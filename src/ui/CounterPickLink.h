#pragma once
// What the book-finding windows ask of this station's counter: the multi-book
// pick and the series-pick start hold the counter (and the menu) while they
// are open and hand their codes back when they close; the reading-profile
// strip hands the codes of its selected books to the feeder. The counter
// window Frm_user_bk implements this; the windows reach it by name.
// The strip itself is reached the same way (ProfileStripLink), so the
// counter's sign-in can show the member there.

#include "ui/WindowRegistry.h"

#include <QString>
#include <QStringList>
#include <optional>

class CounterPickLink {
public:
    virtual ~CounterPickLink() = default;

    // A pick window opens: queued codes are dropped and the feeder stops; the
    // counter and the menu wait until it closes.
    virtual void pickOpened() = 0;
    // It closes: the codes it handed over (none after a plain close) wait for
    // the feeder (Timer2), which scans them one by one with the set pick held
    // off; the counter and the menu take input again.
    virtual void pickClosed(const std::optional<QStringList> &handedOver) = 0;
    // The series-pick start's "帶入套租": the set pick on (IndexBK -1).
    virtual void setPickOn() = 0;
    // The strip's "租書帶入": the codes go to the second feeder (Timer5) when a
    // member is signed in; false (nothing queued) when none is.
    virtual bool feedProfileBooks(const QStringList &codes) = 0;
    virtual bool memberSignedIn() const = 0;

    static CounterPickLink *find()
    {
        return dynamic_cast<CounterPickLink *>(WindowRegistry::find(QStringLiteral("Frm_user_bk")));
    }
};

class ProfileStripLink {
public:
    virtual ~ProfileStripLink() = default;
    // The member signed in at the counter: card and name into the strip's
    // boxes, blanks removed, then its profile read afresh.
    virtual void showMember(const QString &card, const QString &name) = 0;

    static ProfileStripLink *find()
    {
        return dynamic_cast<ProfileStripLink *>(WindowRegistry::find(QStringLiteral("Frm_vipddc")));
    }
};
