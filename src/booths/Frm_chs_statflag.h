#pragma once
// 狀態: sets a booth without a session to free, cleaning, reserved (with its
// note) or out of service. A booth in use is not changed here, nor one whose
// state or note another station changed since the dialog read it.

#include "booths/BoothDialog.h"
#include "booths/UserCHSMod.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

class Frm_chs_statflag : public BoothDialog {
    Q_OBJECT
public:
    Frm_chs_statflag();

    // 空包廂 "0", 清潔中 "2", 預約中 "3", 停用中 "4".
    std::array<QRadioButton *, 4> Opta{};
    QPlainTextEdit *TxtMsg = nullptr;  // the reservation note, enabled only for 預約中
    QLabel *LabState = nullptr, *LabNote = nullptr;

    static QString codeOf(int option);
    void Opta_Click(int index);
    void Cmdstart_Click() override;
    void loadBooth() override;
    void readBooth(const BoothDlgRecord &booth, const QDateTime &now) override;

private:
    // The booth's state and note as read: the save lands only while they stand.
    UserCHSMod::BoothShown m_shown;
    QString m_note;  // the stored note of the state the tile asks for, when it has one
};
