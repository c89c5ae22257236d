#pragma once
// 每月休息日: the shop's rest days of one month. The ticks and the chosen year
// and month are stored together by 儲存; the window also leads on to the shift
// of due dates. Opened by the main menu's rest-day image.

#include "settings/RestDays.h"
#include "ui/ShopWindow.h"

#include <QList>
#include <array>

class GlossButton;
class GradPanel;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;

class Frm_bk_offday : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_offday();

    GradPanel *GradP = nullptr;            // its caption sums up today's month
    std::array<QCheckBox *, 31> Cday{};    // Cday[i] stands for day i + 1
    QComboBox *Cmba = nullptr;             // year
    QComboBox *Cmbb = nullptr;             // month
    QCalendarWidget *MonthView1 = nullptr; // today, for reference
    std::array<QLabel *, 2> Label1{};
    std::array<QLabel *, 2> Label2{};      // 年, 月
    // 0 Esc 離開, 1 儲存, 2 外借書籍 [限還日期] 統一調整.
    std::array<GlossButton *, 3> CaBut{};

    void CaBut_Click(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadRestDays();
    void SaveRestDays();

    QList<RestDays::Row> m_shown;  // the rows as read, or as last stored
};
