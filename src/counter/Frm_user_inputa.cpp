#include "counter/Frm_user_inputa.h"

#include "counter/TimedReadingMember.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>

REGISTER_WINDOW(Frm_user_inputa);

Frm_user_inputa::Frm_user_inputa() : MemberLookupPrompt(8)
{
}

void Frm_user_inputa::FindMemberForTimedReading()
{
    const int field = selectedField();
    if (field < 0) {
        showMessage(MemberLookup::kPickAField);
        return;
    }
    const MemberLookup::Matches found = MemberLookup::searchReading(field, Txt->text());
    if (!found.result) {
        showMessage(found.result.message);
        return;
    }
    choose(found.members, [this](const MemberLookup::Member &m) { serve(m); });
}

void Frm_user_inputa::serve(const MemberLookup::Member &m)
{
    const MemberLookup::ReadingOutcome outcome = MemberLookup::readingFill(m);
    // A points member without its points row still shows card and class; a
    // failed query writes nothing.
    if (outcome.fill)
        if (auto *served = dynamic_cast<TimedReadingMember *>(
                WindowRegistry::find(MemberLookup::readingWindow(m_readingMode))))
            served->takeReadingMember(outcome.fill->card, outcome.fill->memberClass, outcome.fill->points);
    if (!outcome.result) {
        showMessage(outcome.result.message);
        return;
    }
    closePrompt();
}

void Frm_user_inputa::closePrompt()
{
    if (QWidget *served = WindowRegistry::find(MemberLookup::readingWindow(m_readingMode)))
        served->setEnabled(true);
    unloadLater();
}
