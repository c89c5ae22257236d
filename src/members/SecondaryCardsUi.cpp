// The counter's secondary-card button, in the UI library: it opens the picker.

#include "members/SecondaryCards.h"

#include "ui/CounterSecondaryCard.h"
#include "members/Frm_bk_secvip.h"
#include "ui/WindowRegistry.h"

namespace SecondaryCards {

// Returns the picker, or null when the registry gives none. Without a counter the three texts stay
// empty and the picker is still asked for.
QWidget *openPicker()
{
    CounterSecondaryCard *counter = CounterSecondaryCard::find();
    // Panel texts 1, 2 and 6 are used as card number, name and birthday.
    const QString card = counter ? counter->memberPanelText(1) : QString();
    const QString name = counter ? counter->memberPanelText(2) : QString();
    const QString birthday = counter ? counter->memberPanelText(6) : QString();
    if (QWidget *w = WindowRegistry::find(QStringLiteral("Frm_user_bk")))
        w->setEnabled(false);
    if (QWidget *menu = WindowRegistry::find(QStringLiteral("Frm_menu")))
        menu->setEnabled(false);
    auto *picker = WindowRegistry::window<Frm_bk_secvip>(QStringLiteral("Frm_bk_secvip"));
    if (!picker)
        return nullptr;
    // The name appears only in the title; the card number is also put into field 0, and the
    // birthday into field 1.
    picker->setWindowTitle(QStringLiteral("正卡:") + card + QStringLiteral(" 姓名:") + name);
    picker->setText(0, card);
    picker->setText(1, birthday);
    picker->show();
    picker->raise();
    picker->activateWindow();
    return picker;
}

}  // namespace SecondaryCards
