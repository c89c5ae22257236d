#pragma once
// A window the member editor opens for a member (purchases, adjustments, the
// fee plan, the card move, the due-date editor) takes the editor's values
// into its boxes through this interface; the editor finds it by the window's
// name and never includes the window's class. A window that does not
// implement it reads the hand-over records (HandoverCard, TopUpModes) alone.
//
// The editor disables itself before it shows such a window; the window
// enables the editor (WindowRegistry::find("Frm_user_add")) when it closes.

#include <QString>

class MemberEditorChild {
public:
    virtual ~MemberEditorChild() = default;
    // The window's box Txt(index) (its single card box, where it has no array: 0).
    virtual void setBoxText(int index, const QString &text) = 0;
    // The tag that tells the window who opened it ("1": the member editor).
    virtual void setOpenerTag(const QString &tag) { (void)tag; }
    virtual void focusBox(int index) { (void)index; }
};
