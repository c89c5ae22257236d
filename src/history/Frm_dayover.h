#pragma once
// 租書日期超過正常日期: the start-up guard over the rental lines dated after
// the database's today. Every way out ends the program (the main window's
// start-up check stops once this window is gone).

#include "history/FutureRentals.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class QLabel;
class QPushButton;

class Frm_dayover : public ShopWindow {
    Q_OBJECT
public:
    Frm_dayover();

    std::array<QLabel *, 3> Label1{};
    std::array<QPushButton *, 3> Cmd{};
    FlexGrid *HFGrid = nullptr;

    void ListFutureDatedRentals();
    void ExportFutureRentalsText();
    void ResetFutureRentalDates();
    void Cmd_Click(int Index);

    const FutureRentals::List &listed() const { return m_list; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void endProgram();
    FutureRentals::List m_list;
    bool m_ending = false;
};
