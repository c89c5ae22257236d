#include "counter/Frm_user_inputa.h"

#include "counter/TimedReadingMember.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>

REGISTER_WINDOW(Frm_user_inputa);

namespace {
const QString kReadingMemberLookUp = QStringLiteral("會員資料讀取");
}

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
    const QString key = Txt->text();
    // The matches, and the fill of a single one, in one run off the screen's
    // thread; keys typed or scanned meanwhile are held for the box that has
    // the focus once it ended (the prompt's, or the served window's once the
    // prompt closed).
    MemberLookup::Matches found;
    std::optional<MemberLookup::ReadingOutcome> one;
    PostingWait::readHeld(this, kReadingMemberLookUp, [&] {
        found = MemberLookup::searchReading(field, key);
        if (found.result && found.members.size() == 1)
            one = MemberLookup::readingFill(found.members.first());
    });
    if (!found.result) {
        showMessage(found.result.message);
        return;
    }
    if (one) {
        serveOutcome(*one);
        return;
    }
    choose(found.members, [this](const MemberLookup::Member &m) { serve(m); });
}

void Frm_user_inputa::serve(const MemberLookup::Member &m)
{
    MemberLookup::ReadingOutcome outcome;
    PostingWait::readHeld(this, kReadingMemberLookUp, [&] { outcome = MemberLookup::readingFill(m); });
    serveOutcome(outcome);
}

void Frm_user_inputa::serveOutcome(const MemberLookup::ReadingOutcome &outcome)
{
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
