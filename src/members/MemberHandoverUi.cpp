/*
 * Loads a registered window, passes the member's values to it through the MemberEditorChild
 * interface and only then shows it under the menu, so the window already has them when it appears.
 */
#include "members/MemberHandover.h"

#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QWidget>

namespace MemberHandovers {

void handOver(QWidget *window, const MemberHandover &h)
{
    auto *taker = dynamic_cast<MemberEditorChild *>(window);
    if (!taker)
        return;
    if (h.topUp != TopUpKind::None)
        taker->setTopUp(h.topUp, h.opener);
    if (!h.openerTag.isEmpty())
        taker->setOpenerTag(h.openerTag);
    // Presence decides, not text: a card that is given but empty still replaces what the box
    // holds.
    if (h.card)
        taker->setBoxText(h.cardBox, *h.card);
}

QWidget *open(const QString &window, const MemberHandover &h, const QString &caption)
{
    if (!WindowRegistry::has(window)) {
        publicMod::notAvailable(caption);
        return nullptr;
    }
    QWidget *child = WindowRegistry::window(window);
    if (!child)
        return nullptr;
    handOver(child, h);
    publicMod::ShowChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), child);
    return child;
}

}  // namespace MemberHandovers
