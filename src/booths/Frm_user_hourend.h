#pragma once
// 內閱計時結帳: lists every reading token with the details of those in use
// and the counts per kind; a click on a token line shows its member and its
// charge (ReadingCheckout::pick); 計時結帳 posts the reading, 包時關閉
// frees a package token. The boxes only show the pick: what is posted is the
// engine's pick and the member as stored at the posting.

#include "booths/ReadingCheckout.h"
#include "counter/TimedReadingMember.h"
#include "ui/MenuChildWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class Frm_user_hourend : public MenuChildWindow, public TimedReadingMember {
    Q_OBJECT
public:
    Frm_user_hourend();

    QTreeWidget *LView = nullptr;            // 牌號, 類別, 開始時間, 結束時間, 抵押物品, 備註, 卡號
    std::array<QLineEdit *, 11> Txt{};       // the pick: 牌號 類別 開始 結束 抵押 備註 計時 金額 卡號 類別 點數
    std::array<QLabel *, 10> Labid{};        // the member: 姓名： ... 備註：
    std::array<QRadioButton *, 2> Optb{};    // 扣元模式, 扣點模式
    QCheckBox *Chk = nullptr;                // 促銷活動是否啟動中
    std::array<QLabel *, 4> Labp{};          // in use per kind
    std::array<GlossButton *, 3> CMDBut{};   // 計時結帳, Esc 離開, 包時關閉
    GlossButton *Cmdb = nullptr;             // 會員登入
    QLabel *Label1_9 = nullptr;              // 元 or 點
    GradPanel *GradPanel1 = nullptr, *GradPanel2 = nullptr;

    void LView_ItemClick(int number);
    void Optb_Click(int index);
    void Cmdb_Click();
    void CMDBut_Click(int index);
    void LoadTokensAndTariffs();
    void ClearCheckoutPanel();

    void takeReadingMember(const QString &card, const QString &memberClass, const QString &points) override;

    const ReadingCheckout &session() const { return m_session; }

private:
    void showPanel();
    // The tokens and tariffs load() read, or its failure.
    void showTokens(const PostingResult &loaded);
    ReadingCheckout m_session;
};
