#pragma once
// 轉至其他包廂: moves the running session with its open order to a free booth
// of the board. The move is UserCHSMod::MoveBoothSession; after it landed the
// target tile takes the session here and the source tile clears itself.

#include "booths/BoothDialog.h"
#include "booths/UserCHSMod.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_chs_tosysid : public BoothDialog {
    Q_OBJECT
public:
    Frm_chs_tosysid();

    QTreeWidget *LView = nullptr;  // 編號, 序號, 號碼, 名稱, 狀態
    QLabel *Label1 = nullptr;      // "轉至包廂編號：" and the picked booth's 號碼
    qint64 PickedSysId = -1;       // -1: none picked (序號 0 is a booth)

    void LView_ItemClick(QTreeWidgetItem *item);
    void Cmdstart_Click() override;
    void loadBooth() override;
    void readBooth(const BoothDlgRecord &booth, const QDateTime &now) override;

private:
    void showFreeBooths(const QList<UserCHSMod::FreeBooth> &free);
    const int m_boothCount;
    QList<UserCHSMod::FreeBooth> m_free;  // as read at the opening
};
