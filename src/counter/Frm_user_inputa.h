#pragma once
// 會員卡號 for timed reading: the start or checkout window (HourInputMode 1 or
// 2) disables itself and asks; the prompt finds the member by one key field
// and writes card, class and a points member's balance into that window
// (TimedReadingMember), then closes and enables it again. The checkout's token
// line searches without showing the prompt.

#include "counter/MemberLookupPrompt.h"

class Frm_user_inputa : public MemberLookupPrompt {
    Q_OBJECT
public:
    Frm_user_inputa();

    void FindMemberForTimedReading();

protected:
    void search() override { FindMemberForTimedReading(); }
    void cancel() override { closePrompt(); }

private:
    void serve(const MemberLookup::Member &m);
    void closePrompt();
};
