#pragma once
// What the counter reads of the main menu's two check boxes (隱私 and
// 詢全還書): the menu implements this interface and the counter finds it
// through the window registry, so it need not know the menu's class.

class MenuBoxes {
public:
    virtual ~MenuBoxes() = default;
    virtual bool privacyOn() const = 0;
    virtual bool askAllReturns() const = 0;
};
