#pragma once
// 內閱計時開始收費: hands a free token to a reader. The operator clicks a
// token on the board, chooses the kind, the payment mode, the member (through
// the look-up prompt), the pledge and the remark, and for a package the
// package; 開始計時 marks the token in use, charges and records a package and
// prints the start receipt. The window stays open for the next reader. What
// it decides is ReadingStart's; the window forwards clicks and shows.

#include "booths/ReadingStart.h"
#include "books/WordLists.h"
#include "counter/TimedReadingMember.h"
#include "ui/MenuChildWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QWidget;

// The strip both reading windows open with: 扣元模式/扣點模式 and the
// promotion box (shown, never changed by hand). Returns its layout, for the
// window's own counts after them.
QHBoxLayout *buildReadingModes(QWidget *owner, GradPanel *&panel, std::array<QRadioButton *, 2> &modes,
                               QCheckBox *&promotion);

class Frm_user_hour : public MenuChildWindow, public TimedReadingMember, public WordPickReceiver {
    Q_OBJECT
public:
    Frm_user_hour();

    GradPanel *GradPanel1 = nullptr, *GradPanel2 = nullptr, *GradPanel3 = nullptr;
    std::array<QLabel *, 108> Lhour{};        // token n is label n - 1; shown while free
    std::array<QRadioButton *, 4> Opta{};     // 包時內閱, 外場內閱, 包廂內閱, 計點內閱
    std::array<QRadioButton *, 2> Optb{};     // 扣元模式, 扣點模式
    std::array<QLineEdit *, 10> Txt{};        // 0 小時 1 元/點 2 開始 3 結束 4 抵押 5 備註 6 牌號 7 卡號 8 類別 9 點數
    std::array<GlossButton *, 2> Cmda{};      // 選取: 0 the pledge list, 1 the remark list
    GlossButton *Cmdb = nullptr;              // 會員登入
    std::array<GlossButton *, 2> CMDBut{};    // 開始計時, Esc 離開
    QTreeWidget *LView = nullptr;             // the packages
    QCheckBox *Chk = nullptr;                 // 促銷活動是否啟動中 (shown, never changed by hand)
    std::array<QLabel *, 4> Labp{};           // in use per kind
    QLabel *Label1_2 = nullptr;               // 元 or 點

    void Lhour_Click(int index);
    void LView_ItemClick(int index);
    void Opta_Click(int index);
    void Optb_Click(int index);
    void Cmda_Click(int index);
    void Cmdb_Click();
    void CMDBut_Click(int index);

    void takeReadingMember(const QString &card, const QString &memberClass, const QString &points) override;
    void receivePickedWord(int code, const QString &text) override;

    const ReadingStart &session() const { return m_session; }

private:
    void showFields();
    void showTokenBoard(const TimedReading::Board &b);
    void LoadPackageList();
    ReadingStart m_session;
};
