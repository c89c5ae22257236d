#pragma once
// 警告:國際書碼引用狀況提示: the small top-most warning of the book editor's
// library look-up (a code already in 店內書籍, a code the library lacks). One
// window, reused by the next warning; a warning sound starts again every
// second until Esc or the button closes it.

#include "ui/ShopWindow.h"

class GlossButton;
class QLabel;
class QSoundEffect;
class QTimer;

class Frm_bk_Repeat : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_Repeat();
    ~Frm_bk_Repeat() override;

    QLabel *LabRepeat = nullptr;
    GlossButton *CMDBut = nullptr;
    QTimer *Timer1 = nullptr;

    void CMDBut_Click();
    void Timer1_Timer();

    // The opener's step: the text into the one window, shown modeless, or
    // modally (returns once it is closed) unless it is open already.
    static void warn(const QString &text, bool modal);
    // How many times the sound has been started in this run (tests).
    static int soundsStarted();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QSoundEffect *MMC1 = nullptr;
};
