#pragma once
// What the three membership purchase windows share: who opened them (the
// member form, the top-up prompt or the counter) and the hand-back to it on a
// purchase or a cancel (取消, Esc or the title bar alike), the busy state from
// the question to the hand-back (a second press, Esc or a close then does
// nothing) and the printing of the purchase receipt on this station's printer.

#include "members/MemberEditorChild.h"
#include "members/MembershipPurchase.h"
#include "ui/ShopWindow.h"

class PurchaseWindow : public ShopWindow, public MemberEditorChild {
    Q_OBJECT
public:
    explicit PurchaseWindow(TopUpKind kind);

    void setTopUp(TopUpKind kind, int opener) override;
    int opener() const { return m_opener; }
    bool busy() const { return m_busy; }
    // The cancel: the hand-back without a purchase, the window unloaded.
    void cancel();

protected:
    // A purchase runs between begin and finish; false when one already runs.
    bool begin();
    void end() { m_busy = false; }
    // After a posting: the receipt printed when there is one, then the hand-back.
    void purchased(const QStringList &receipt, bool topUpPosted = false);
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void handBack(bool bought, bool topUpPosted);
    TopUpKind m_kind;
    int m_opener = 0;
    bool m_busy = false;
    bool m_handedBack = false;
};
