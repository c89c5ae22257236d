/*
 * Chooses a box's colour: inAlert judges boxes 16, 19 and 28 by number and box 12 by any text, and
 * colour looks at the timer only when that holds.
 */
#include "counter/PanelAlerts.h"

#include "core/NumberText.h"

namespace PanelAlerts {

bool inAlert(int box, const QString &text)
{
    switch (box) {
    case 16: case 28: return NumberText::Val(text) > 0;  // the leading number; no number reads 0
    case 19: return NumberText::Val(text) < 0;
    case 12: return !text.isEmpty();
    default: return false;
    }
}

unsigned colour(int box, const QString &text, int timer)
{
    if (!inAlert(box, text))
        return kWhite;
    if (timer == 3)
        return kYellow;
    return box == 12 ? kPink : kBlue;
}

}  // namespace PanelAlerts
