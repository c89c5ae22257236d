#pragma once
// What the day member desk (Frm_user_viptemp) asks of this station's counter:
// the member panel's key boxes, the mode buttons, the sign-in by the card box,
// the set-rental switch and the feeder of picked book codes. The counter
// window Frm_user_bk implements this; the desk reaches it by name, so it need
// not know the counter's class. A book fed one at a time goes through
// CounterScanBox; whether the sign-in took the member, through
// CounterMemberPanel::signedInCard().

#include "db/PostingResult.h"
#include "ui/WindowRegistry.h"

#include <QString>
#include <QStringList>
#include <functional>

class CounterDeskLink {
public:
    virtual ~CounterDeskLink() = default;

    // The member panel's Txt(index): 0 the member class ("內閱" for an
    // in-shop reader), 1 card, 2 name, 6 birthday, 7 phone, 8 mobile, 9 ID.
    virtual QString memberPanelText(int index) const = 0;
    virtual void setMemberPanelText(int index, const QString &text) = 0;

    // The mode buttons as clicked: 2 cancels (member panel, scan box and this
    // station's cart emptied), 0 member rent-out.
    virtual void CMDBut_Click(int Index) = 0;
    // The sign-in as if KeyCode had gone down in the key box Txt(Index):
    // (1, 13, 0) signs in the card written into Txt(1).
    virtual void Txt_KeyDown(int Index, int KeyCode, int Shift) = 0;

    // Untick the set-rental switch Chkonebk (caption "套裝OFF", set-book pick
    // mode off), so each held code is scanned as one book.
    virtual void setRentalOff() = 0;
    // Start the feeder (Timer5) over the held codes (at most 500, oldest
    // first). When the feeder has run through the list it must call
    // afterFeed (the desk's HeldBooks::dropScannedRows(card), so a held row
    // goes only once its book is in the cart) and show a failure it reports.
    virtual void startHeldFeed(const QString &card, const QStringList &codes,
                               std::function<PostingResult()> afterFeed) = 0;

    virtual void focusScanBox() = 0;

    // The open counter window, or nullptr when it is not open.
    static CounterDeskLink *find()
    {
        return dynamic_cast<CounterDeskLink *>(WindowRegistry::find(QStringLiteral("Frm_user_bk")));
    }
};

// A member-facing window other than the counter takes the desk's chosen key
// (its key field option) into its member search box; the member form also starts
// its search. Found by the window's name (DayMembers::bringInTarget).
class DeskMemberTarget {
public:
    virtual ~DeskMemberTarget() = default;
    virtual void takeMemberKey(const QString &key) = 0;
    // A member named by the card number, which is unique: the counter takes
    // it into its card box whatever key kind it had ticked.
    virtual void takeMemberCard(const QString &card) { takeMemberKey(card); }
};
