#pragma once
// 書籍查詢: the counter's catalogue search (CatalogSearch) with the detail of
// a picked copy (BookCopyDetail): renters, rental history with totals,
// reservations and the record. "帶入" hands the copy's code to the counter's
// scan box as if it were scanned. Reads only.

#include "counter/CatalogSearch.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GroupFrame;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

class Frm_user_csbkdir : public ShopWindow {
    Q_OBJECT
public:
    Frm_user_csbkdir();

    QComboBox *Cmba = nullptr;
    QLineEdit *Txtfind = nullptr;
    QCheckBox *Chk = nullptr;
    QCheckBox *chkonly = nullptr;
    std::array<QRadioButton *, 2> Opta{};
    std::array<QRadioButton *, 2> Optb{};
    std::array<QDateEdit *, 2> DTPa{};
    std::array<GlossButton *, 2> CMDBut{};
    std::array<QLabel *, 20> Label1{};
    FlexGrid *HFGrid = nullptr;
    std::array<QLineEdit *, 23> Txt{};
    GroupFrame *GroupFrame1 = nullptr;
    std::array<QLabel *, 5> Labsum{};
    QListWidget *List1 = nullptr;  // current renters
    QListWidget *List2 = nullptr;  // past renters
    FlexGrid *MSHFlexGrid1 = nullptr;
    FlexGrid *MSHFlexGrid2 = nullptr;
    QTabWidget *SSTab1 = nullptr;
    GlossButton *CBKSBut = nullptr;
    QPushButton *Cmdstore = nullptr;

    void Cmba_Click();
    void Chk_Click();
    void SearchBooks();
    void ShowBookCopyDetail(const QString &code, const QString &title, const QString &volume);
    void CBKSBut_Click();
    void Cmdstore_Click();
    void closeWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void pickRow(int row);
    // The found rows a page at a time: the next page once the grid is
    // scrolled to the end of those read; the count after the first page shows.
    void showRows(const CatalogSearch::Result &r, int firstRow);
    void readMoreWhenAtEnd();
    void showCount(bool contains, int searchNumber);
    CatalogSearch::Listing m_listing;
    bool m_more = false;
    int m_searchNumber = 0;
    void giveCounterBack();
    CatalogSearch::Query query() const;
};
