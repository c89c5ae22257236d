#pragma once
// 包時閱書時間到 --- 提醒: the reading packages in use whose end has passed,
// with the member holding each, above every other window; time.wav plays at
// each activation and every 8 seconds while it is open. The main menu's alert
// opens it; 包時關閉 in the checkout frees the tokens.

#include "booths/TimedReading.h"
#include "ui/ShopWindow.h"

class GlossButton;
class QTimer;
class QTreeWidget;

class Frm_hourtalk : public ShopWindow {
    Q_OBJECT
public:
    Frm_hourtalk();

    QTreeWidget *LView = nullptr;  // 牌號, 結束時間, 卡號, 姓名, 性別
    QTimer *Timer1 = nullptr;      // 8 s: the sound again
    GlossButton *CMDBut = nullptr; // Esc 離開

    // Asks for the list off the screen's thread; LView is filled when the
    // answer comes.
    void ListExpiredPackages();
    void CMDBut_Click();

protected:
    bool event(QEvent *e) override;

private:
    void showExpiredPackages(const QList<TimedReading::ExpiredPackage> &expired);
    bool m_closing = false;
};
