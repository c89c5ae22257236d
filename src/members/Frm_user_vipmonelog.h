#pragma once
// 編輯{購續包月-金額}記錄: every monthly purchase (購包記錄), the amount of
// the picked one corrected; see PurchaseLogWindow.

#include "members/PurchaseLogWindow.h"

class Frm_user_vipmonelog : public PurchaseLogWindow {
    Q_OBJECT
public:
    Frm_user_vipmonelog();
};
