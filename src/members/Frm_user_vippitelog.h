#pragma once
// 編輯{購續點數-金額}記錄: a month's points purchases (購點記錄), the amount
// of the picked one corrected; see PurchaseLogWindow.

#include "members/PurchaseLogWindow.h"

class Frm_user_vippitelog : public PurchaseLogWindow {
    Q_OBJECT
public:
    Frm_user_vippitelog();
};
