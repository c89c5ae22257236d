#pragma once
// 新書Mail推薦: every member in a list; scanned book codes add their lines to
// the notice, which goes as plain text to each ticked member.

#include "reports/MailWindow.h"

class QCheckBox;
class QTimer;

class Frm_bk_newmail : public MailWindow {
    Q_OBJECT
public:
    Frm_bk_newmail();

    QLineEdit *TxtBar = nullptr;   // 書碼
    QCheckBox *ChkBar = nullptr;   // 不感應條碼 / 感應條碼
    QTimer *Timer1 = nullptr;      // the scan tick, 400 ms

    void ChkBar_Click();
    void Timer1_Timer();

protected:
    void loadList() override;
    void startSending() override;

private:
    void AddScannedBook(const QString &code);
    bool m_inTick = false;
};
