#pragma once
// 副卡: the counter's secondary-card picker. It lists the secondary cards of
// the member signed in at the counter and hands the chosen one to the
// counter for the rental (租書登入), clears that choice (取消登入), or puts
// the holder's birthday into the counter's birthday box, saving the card's
// note on the way (更換生日). The counter and the main menu stay disabled
// while it is open; every way out enables both and puts the focus into the
// counter's scan box. Opened by SecondaryCards::openPicker.

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class MaintenanceBar;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_bk_secvip : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_secvip();
    ~Frm_bk_secvip() override;

    // Txt(0) main card, Txt(1) main birthday, Txt(2) 副卡號, Txt(3) 生日,
    // Txt(4) 備註 (the one box the operator edits; several lines), Txt(5) 序號,
    // Txt(6) 姓名. Use text()/setText().
    std::array<QWidget *, 7> Txt{};
    QTreeWidget *LView = nullptr;
    std::array<GlossButton *, 4> CaBut{};  // 0 更換生日 1 Esc 離開 2 租書登入 3 取消登入

    QString text(int index) const;
    void setText(int index, const QString &value);

    void LoadSecVipList();
    void LView_ItemClick(QTreeWidgetItem *item);
    void CaBut_Click(int Index);
    void UseHolderBirthday();
    void SignInSecVip();
    void CancelSecVip();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showCard(const QStringList &cells);
    void closeWindow();
    MaintenanceBar *Bar = nullptr;  // Esc 離開 and the way out

    bool m_closing = false;
    bool m_shown = false;
    bool m_lostToDialog = false;
};
