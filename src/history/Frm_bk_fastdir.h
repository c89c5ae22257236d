#pragma once
// 租書速查: the rentals of a period, book by book, with ten totals, and the
// lines of a picked book. Opened from the main menu; reads only.

#include "controls/flatbutton.h"
#include "history/QuickLookup.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class Frm_bk_fastdir : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_fastdir();

    GradPanel *GradPanel1 = nullptr;
    GlossButton *CaBut = nullptr;
    std::array<QLabel *, 2> Label1{};
    std::array<QLabel *, 2> Label2{};
    std::array<QDateEdit *, 2> DTPa{};
    std::array<QCheckBox *, 5> Chk{};
    std::array<QLineEdit *, 5> Txt{};
    QComboBox *Cmba = nullptr;
    QComboBox *Cmbb = nullptr;
    flatbutton *flatbut = nullptr;  // 開始查詢
    std::array<QLabel *, 10> Labsum{};
    FlexGrid *HFGrid = nullptr;
    QTreeWidget *LView = nullptr;

    void LoadFilterLists();
    void flatbut_Click();
    void ListBookRentals(const QString &code, const QString &title);
    void pickRow(int row);

private:
    QWidget *valueBox(QuickLookup::Filter filter) const;
    void closeWindow();
};
