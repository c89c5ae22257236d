#pragma once
// 會員卡號 for timed reading: the start or checkout window disables itself,
// opens the prompt and tells it who asked (its opener tag: "1" the start, "2"
// the checkout); the prompt finds the member by one key field
// and writes card, class and a points member's balance into that window
// (TimedReadingMember), then closes and enables it again. The checkout's token
// line searches without showing the prompt. The look-up runs off the screen's
// thread (ui/PostingWait::readHeld): a scan or keys typed meanwhile wait for
// the box that has the focus once it ended.

#include "counter/MemberLookupPrompt.h"

class Frm_user_inputa : public MemberLookupPrompt {
    Q_OBJECT
public:
    Frm_user_inputa();

    void FindMemberForTimedReading();

    void setOpenerTag(const QString &tag) override { m_readingMode = tag.toInt(); }
    int readingMode() const { return m_readingMode; }

protected:
    void search() override { FindMemberForTimedReading(); }
    void cancel() override { closePrompt(); }

private:
    void serve(const MemberLookup::Member &m);
    void serveOutcome(const MemberLookup::ReadingOutcome &outcome);
    void closePrompt();
    int m_readingMode = 0;  // 1 the start window, 2 the checkout window
};
