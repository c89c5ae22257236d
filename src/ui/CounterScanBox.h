#pragma once
// The counter's scan box as other windows use it: a book code written into
// TxtBar and handed to its Enter handling is treated as if it had been scanned
// at the counter, in the counter's present mode. The counter window
// Frm_user_bk implements this; other windows reach it by name and need not
// bring it to the front.

#include "ui/WindowRegistry.h"

#include <QString>

class CounterScanBox {
public:
    virtual ~CounterScanBox() = default;

    virtual void setTxtBarText(const QString &code) = 0;
    // Acts only for KeyCode 13 (Enter).
    virtual void TxtBar_KeyDown(int KeyCode, int Shift) = 0;

    // The open counter window, or nullptr when it is not open.
    static CounterScanBox *find()
    {
        return dynamic_cast<CounterScanBox *>(WindowRegistry::find(QStringLiteral("Frm_user_bk")));
    }
};
