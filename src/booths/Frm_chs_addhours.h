#pragma once
// 加減時數: moves the deadline of a package session by 1 to 48 hours, later
// or earlier, counted from the stored deadline; never to before now. It works
// on the session it opened on: one checked out meanwhile is refused and the
// booth shown afresh.

#include "booths/BoothDialog.h"
#include "booths/UserCHSMod.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class Frm_chs_addhours : public BoothDialog {
    Q_OBJECT
public:
    Frm_chs_addhours();

    std::array<QLabel *, 3> Label1{};      // 現在截止時間, 時數, 最新截止時間
    QLineEdit *Txtend = nullptr;           // the stored deadline
    std::array<QRadioButton *, 2> Opta{};  // 加, 減
    QComboBox *CmbHour = nullptr;
    QLineEdit *Txtnend = nullptr;          // the new deadline

    void ShowNewDeadline();
    void Cmdstart_Click() override;
    void loadBooth() override;
    void readBooth(const BoothDlgRecord &booth, const QDateTime &now) override;

private:
    qint64 hours() const;
    void showBooth();  // the booth as read into m_shown
    UserCHSMod::BoothShown m_shown;
};
