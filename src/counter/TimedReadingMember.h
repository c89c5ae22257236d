#pragma once
// A timed-reading window (Frm_user_hour, the start; Frm_user_hourend, the
// checkout) takes the member its look-up prompt (Frm_user_inputa) found: the
// card, the member class and a points member's balance ("0" for any other
// class) go into the boxes MemberLookup::readingBoxes names for its reading
// mode. The prompt finds the window by MemberLookup::readingWindow.
//
// Opening the prompt: disable the window, show Frm_user_inputa with the
// opener tag "1" (start) or "2" (checkout); the prompt enables the window
// again when it closes. The
// checkout's pick of a 計點 token finds its member with the prompt's own
// search (MemberLookup::searchReading, readingFill) without the prompt.

#include <QString>

class TimedReadingMember {
public:
    virtual ~TimedReadingMember() = default;
    virtual void takeReadingMember(const QString &card, const QString &memberClass, const QString &points) = 0;
};
