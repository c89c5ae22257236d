#pragma once
// A window opened for a member (purchases, adjustments, the fee plan, the card
// move, the due-date editor, the look-up prompts) takes what its opener hands
// it through this interface, as arguments once it is loaded: the card into
// its box, who opened it, and for a top-up which purchase. The opener finds
// the window by name and never includes its class (MemberHandover).
//
// The member editor disables itself before it shows such a window; the window
// enables the editor (WindowRegistry::find("Frm_user_add")) when it closes.

#include <QString>

// Which purchase a top-up serves.
enum class TopUpKind { None, Points, Month, Disc };

class MemberEditorChild {
public:
    virtual ~MemberEditorChild() = default;
    // The window's box Txt(index) (its single card box, where it has no array: 0).
    virtual void setBoxText(int index, const QString &text) = 0;
    // The tag that tells the window who opened it ("1": the member editor).
    virtual void setOpenerTag(const QString &tag) { (void)tag; }
    virtual void focusBox(int index) { (void)index; }
    // The top-up prompt: the purchase it serves. A purchase window: its kind
    // and who opened it (1 the member form, 2 the top-up prompt, 3 the counter).
    virtual void setTopUp(TopUpKind kind, int opener)
    {
        (void)kind;
        (void)opener;
    }
};
