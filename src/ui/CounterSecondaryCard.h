#pragma once
// The counter's member panel as the secondary-card picker (Frm_bk_secvip)
// uses it: the counter window Frm_user_bk implements this, and the picker
// reaches it by name, so it need not know the counter's class.

#include "ui/WindowRegistry.h"

#include <QString>

class CounterSecondaryCard {
public:
    virtual ~CounterSecondaryCard() = default;

    // The member panel's Txt(index): 1 the signed-in card, 2 the name, 6 the
    // birthday (ROC digits), which the age check of every scanned book reads.
    virtual QString memberPanelText(int index) const = 0;
    // The picker writes only Txt(6), with a holder's birthday.
    virtual void setMemberPanelText(int index, const QString &text) = 0;

    // TxtvipB(0), TxtvipB(1), TxtvipB(2): 序號, 副卡號 and holder name of the
    // secondary card chosen for the current rental; all empty: none. The cart
    // copies TxtvipB(1) into each line it adds, the checkout stamps the card.
    virtual QString TxtvipBText(int index) const = 0;
    virtual void setTxtvipBText(int index, const QString &text) = 0;

    // Puts the focus into the scan box TxtBar.
    virtual void focusTxtBar() = 0;

    // The open counter window, or nullptr when it is not open.
    static CounterSecondaryCard *find()
    {
        return dynamic_cast<CounterSecondaryCard *>(WindowRegistry::find(QStringLiteral("Frm_user_bk")));
    }
};
