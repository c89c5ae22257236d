#pragma once
// 計時: starts a session on a free booth for a member (found by card, name,
// ID number, phone or mobile; several matches go to the chooser) or a walk-in
// guest, for 1 to 10 people, timed, as a package of 1 to 48 hours or
// overnight by the overnight tariff of the people count. What it decides is
// BoothSessions'; the tile takes the session from its exchange after -1.

#include "booths/BoothDialog.h"
#include "booths/BoothSessions.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class Frm_chs_start : public BoothDialog {
    Q_OBJECT
public:
    Frm_chs_start();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label12 = nullptr, *Label9 = nullptr, *Lablock = nullptr;
    std::array<QRadioButton *, 2> Opta{};  // 會員, 一般
    QLineEdit *Txt = nullptr;              // the member key
    // The found member: 卡號, 姓名, 身份證, 電話, 手機, 地址, 性別, 類別
    // (Label13, Label3 .. Label8, Label11).
    std::array<QLabel *, 8> MemberLabels{};
    std::array<QRadioButton *, 3> Optb{};  // 計時, 包時, 過夜
    QComboBox *CmbHour = nullptr, *CmbPepo = nullptr;
    std::array<QLabel *, 4> Label10{};     // 消費人數, 時數, 費用, 元
    QLineEdit *Txtoverday = nullptr, *Txtoverco = nullptr, *Txtoverhms = nullptr;
    GlossButton *CaButclear = nullptr;     // 清除會員
    bool VipFound = false;

    void Opta_Click(int index);
    void Optb_Click(int index);
    void CmbPepo_Click();
    void Txt_Enter();
    void CaButclear_Click();
    void Cmdstart_Click() override;
    void loadBooth() override;
    void readBooth(const BoothDlgRecord &booth, const QDateTime &now) override;

    QString foundCard() const { return m_card; }

private:
    void LoadOvernightTariff();
    void showMember(const BoothSessions::Member &m);
    void clearMember();
    qint64 people() const;

    QString m_card;
    BoothSessions::Opening m_opening;  // today's tariff of the booth, as read at the opening
};
