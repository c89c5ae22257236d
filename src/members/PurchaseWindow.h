#pragma once
// What the three membership purchase windows share: who opened them (the
// member form, the top-up prompt or the counter) and the hand-back to it on a
// purchase or a cancel (取消, Esc or the title bar alike), the busy state from
// the question to the hand-back (a second press, Esc or a close then does
// nothing) and the printing of the purchase receipt on this station's printer.

#include "members/MemberEditorChild.h"
#include "members/MembershipPurchase.h"
#include "ui/ShopWindow.h"

#include <functional>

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
    // The buttons of the windows that open or renew: 開通購買 (0) or 續..購買
    // (1) posts when it is the one the member's state calls for (opening when
    // the member has no row yet); Esc 取消 (2) cancels.
    void openOrRenewClick(int index, bool opening, const std::function<void()> &post);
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
