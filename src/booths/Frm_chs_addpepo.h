#pragma once
// 調整人數: raises or lowers the people of a running session by 1 to 10 from
// the count stored in the booth row; never below one person.

#include "booths/BoothDialog.h"
#include "booths/UserCHSMod.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class Frm_chs_addpepo : public BoothDialog {
    Q_OBJECT
public:
    Frm_chs_addpepo();

    std::array<QLineEdit *, 2> Txt{};      // 0 the stored count, 1 the count after the change
    std::array<QLabel *, 3> Labels{};      // 現在人數, 人數, 現在人數
    QComboBox *CmbPepo = nullptr;          // the step
    std::array<QRadioButton *, 2> Opta{};  // 加, 減

    void ComputeNewPeople();
    void Cmdstart_Click() override;
    void loadBooth() override;
    void readBooth(const BoothDlgRecord &booth, const QDateTime &now) override;
    void Cmdend_Click() override;

private:
    qint64 step() const;
    void showBooth();  // the booth as read into m_shown
    UserCHSMod::BoothShown m_shown;
};
