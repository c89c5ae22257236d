#pragma once
// What the counter window's tests share: the main menu as the counter sees it
// (its 隱私 and 詢全還書 boxes, set by the test), a scan through the scan box,
// and the panel's two running totals.

#include "ui/MenuBoxes.h"
#include "counter/Frm_user_bk.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace CounterDesk {

// Registered as "Frm_menu"; each test sets the two boxes it needs in init().
class MenuStandIn : public QWidget, public MenuBoxes {
public:
    static inline bool privacy = false;
    static inline bool askAll = false;
    bool privacyOn() const override { return privacy; }
    bool askAllReturns() const override { return askAll; }
};

// A code typed into the scan box and Enter.
inline void scan(Frm_user_bk *w, const QString &code)
{
    w->TxtBar->setText(code);
    QTest::keyClick(w->TxtBar, Qt::Key_Return);
}

// Txt(24)|Txt(25): the books and the money of the mode so far.
inline QString totals(const Frm_user_bk *w)
{
    return w->Txt[24]->text() + QLatin1Char('|') + w->Txt[25]->text();
}

}  // namespace CounterDesk
