#pragma once
// A window the member form opens for a member or its purchase records (the
// fee plan window, the purchase log editors): the member form disables itself
// before showing it; however the window closes (its exit button, Esc, the
// title bar, Esc anywhere in it) it enables the member form once and unloads
// after the event.

#include "members/MemberEditorChild.h"
#include "ui/ShopWindow.h"

class MemberChildWindow : public ShopWindow, public MemberEditorChild {
    Q_OBJECT
public:
    MemberChildWindow();
    void setBoxText(int index, const QString &text) override
    {
        (void)index;
        (void)text;
    }
    // Esc anywhere in the window (27) closes it, as its exit button does.
    void Form_KeyPress(int KeyAscii);

protected:
    void closeWindow();
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};
