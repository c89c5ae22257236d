#pragma once
// 進階資訊: the reading-profile strip docked on the top edge of the main
// menu. Folded it shows its tab captions and "+"; unfolded it grows upwards
// and shows the tab: the signed-in member's reading profile with the unread
// books of a favourite author (handed to the counter's feeder), the shop's
// stock tree, and the new-book statistics. It never takes the activation
// from the window the operator works in.

#include "history/TreeNodes.h"
#include "ui/CounterPickLink.h"
#include "ui/ShopWindow.h"

#include <QPointer>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_vipddc : public ShopWindow, public ProfileStripLink {
    Q_OBJECT
public:
    Frm_vipddc();
    ~Frm_vipddc() override;

    QTabWidget *SSTab1 = nullptr;
    std::array<QPushButton *, 2> Cmdup{};    // "+" unfolds, "-" folds
    QPushButton *Cmdbkin = nullptr;          // 租書帶入
    QTimer *Timer1 = nullptr;                // the pointer watch
    QTreeWidget *TV1 = nullptr, *TV2 = nullptr, *TV3 = nullptr;
    std::array<QPushButton *, 6> Cmdtree{};  // 展開 / 收合 of the three trees
    std::array<QLineEdit *, 4> Txt{};        // card, name, author, publisher
    std::array<QLabel *, 6> Label1{};
    QTreeWidget *LView = nullptr;
    QPushButton *Cmdmybk = nullptr;          // 更新
    std::array<QPushButton *, 5> Cmdnewblk{};
    QFrame *Frame1 = nullptr;
    QLabel *Label2 = nullptr;
    bool PointerWatch = false;

    void PlaceStrip(int heightTwips);
    void Cmdup_Click(int Index);
    void Timer1_Timer();
    void SSTab1_Click();
    void Cmdtree_Click(int Index);
    void read_vipbks();
    void TV1_NodeClick(QTreeWidgetItem *node);
    void Cmdbkin_Click();
    void Cmdmybk_Click();
    void Cmdnewblk_Click(int Index);
    // ProfileStripLink: the counter's sign-in.
    void showMember(const QString &card, const QString &name) override;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<QWidget> m_followed;  // the menu the strip follows
    void fillTree(QTreeWidget *tree, const TreeNodes &nodes);
};
