#pragma once
// 租書關鍵式索引書籍 || 或 || 整套書籍: the multi-book pick the counter opens
// for a book just added while the set pick is on. It lists the book's set or
// title (MultiBookPick), lets the operator tick rows or give a volume range
// and an author, and hands the chosen codes back to the counter, whose feeder
// scans them into the cart one by one.

#include "counter/MultiBookPick.h"
#include "ui/ShopWindow.h"

#include <array>
#include <optional>

class GlossButton;
class GradPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_bkindex : public ShopWindow {
    Q_OBJECT
public:
    Frm_user_bkindex();

    QLineEdit *Txt = nullptr;   // the start book's 書名
    QLineEdit *Txt1 = nullptr;  // its 國際書碼
    QLineEdit *Txt2 = nullptr;  // a set number
    QPushButton *Command1 = nullptr;
    std::array<QPushButton *, 2> Cmda{};    // 0 套裝搜尋, 1 關鍵搜尋
    GradPanel *ucC = nullptr;
    QLineEdit *Txtau = nullptr;
    std::array<QLineEdit *, 2> TxtIn{};
    QTreeWidget *LView = nullptr;
    std::array<QPushButton *, 2> Cmdall{};  // 0 全選, 1 全否
    std::array<GlossButton *, 2> CMDBut{};  // 0 Enter 引入租書, 1 ESC 取消
    std::array<QLabel *, 5> Label1{};
    std::array<QLabel *, 5> Label2{};

    // The activation's search (mode SetNumber: the start book's set, else its title).
    void Form_Activate();
    void Cmda_Click(int Index);
    void Command1_Click();
    void Cmdall_Click(int Index);
    void HandPickedBooksToCounter();
    void closeWindow();
    const QList<MultiBookPick::Row> &rows() const { return m_rows; }

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SearchBooksForPick();
    void showListing(const MultiBookPick::Listing &l);
    void itemChanged(QTreeWidgetItem *item, int column);
    void showTicks();
    void readTicks();
    int ask(const QString &text, const QString &title);
    void finish(const std::optional<QStringList> &codes);

    QList<MultiBookPick::Row> m_rows;
    // How this pick lists and hands over; each pick starts in the set mode.
    int m_mode = MultiBookPick::Series;
    bool m_filling = false;
    bool m_ownQuestion = false;  // an activation after our own message box searches nothing
    bool m_told = false;         // the counter was given back
};
