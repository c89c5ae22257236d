#pragma once
// 會員 - 內閱 租書記錄: a member's history on eleven tabs, the walk-in readers'
// (內閱) and every member's (綜合). Opened from the counter's toolbar; the day
// member desk can bring a member's key into the value box. Reads only.

#include "history/MemberHistory.h"
#include "ui/CounterDeskLink.h"
#include "ui/ShopWindow.h"

#include <array>
#include <functional>

class FlexGrid;
class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class Frm_user_bkdir : public ShopWindow, public DeskMemberTarget {
    Q_OBJECT
public:
    Frm_user_bkdir();
    ~Frm_user_bkdir() override;

    void takeMemberKey(const QString &key) override;

    QTabWidget *SSTabBk = nullptr;
    FlexGrid *HFGrid = nullptr;
    GlossButton *CMDBut0 = nullptr;  // CMDBut(0)
    GradPanel *GradPanel1 = nullptr;
    std::array<QLabel *, 24> Label1{};
    std::array<QRadioButton *, 3> Opta{};
    QCheckBox *Chk = nullptr;
    QComboBox *Cmba = nullptr;
    QLineEdit *TxtValue = nullptr;
    std::array<QLineEdit *, 16> Txt{};
    QGroupBox *Frame1 = nullptr;
    QPlainTextEdit *TxtMsg = nullptr;
    std::array<QLineEdit *, 18> Txtco{};
    FlexGrid *HFGrid1 = nullptr, *HFGrid2 = nullptr, *HFGrid3 = nullptr, *HFGrid4 = nullptr, *HFGrid5 = nullptr,
             *HFGrid6 = nullptr;
    QTreeWidget *LView1 = nullptr, *LView2 = nullptr, *LView4 = nullptr;
    QListWidget *List2 = nullptr, *List3 = nullptr;

    void LoadMemberCounts();
    void LookupMember();
    void ShowPickedMember(const QString &card);
    // Opened from the counter with a member signed in: that member's records,
    // looked up by 卡號 as if typed (it opened on the list of every member).
    void showCounterMember(const QString &card);
    void Opta_Click(int Index);
    void Form_KeyDown(int KeyCode);
    void CMDBut_Click(int Index);

    void LoadPurchaseTab(const QString &card);
    void LoadOnLoanTab(const QString &card);
    void LoadOverdueTab(const QString &card);
    void LoadReturnedTab(const QString &card, const QString &memberClass);
    void LoadWithdrawnTab(const QString &card);
    void LoadArrearsTab(const QString &card);
    void LoadTimedUseTab(const QString &card);
    void LoadMerchandiseTab(const QString &card);
    void LoadBookConditionTab(const QString &card);
    void LoadPlanRecordsTab(const QString &card);
    void LoadAllMembersView();

    QString shownCard() const { return m_card; }
    // The combined view's lists and grids read this many rows at a time.
    static constexpr qint64 kPage = 500;

private:
    void chooseAmong(int key, const QString &value, const QList<MemberLookup::Member> &members);
    void showFound(const MemberHistory::Found &found, int key, const QString &value);
    using Loader = std::function<MemberHistory::Tab(qint64 offset)>;
    struct Pager {
        Loader next;
        qint64 offset = 0;
        bool more = false;
    };
    void showMember(const MemberHistory::Member &m);
    // A tab's view and its total boxes from Txtco(firstTotal) on.
    void showTab(QWidget *view, const MemberHistory::Tab &tab, int firstTotal);
    void loadTabs();
    void showList(QTreeWidget *list, const MemberHistory::Tab &tab, bool append = false);
    void showGrid(FlexGrid *grid, const MemberHistory::Tab &tab, bool append = false);
    void showLines(QListWidget *list, const MemberHistory::Tab &tab);
    void showTotals(int first, const MemberHistory::Tab &tab);
    void reportFailure(const MemberHistory::Tab &tab);
    void showFailures();
    // A list or grid of the combined view reads its next page when scrolled to its end.
    void nextPage(QWidget *view);
    void build();
    QWidget *tabPage(int index, QWidget *view, const QList<QPair<int, QString>> &totals, QWidget *second = nullptr);

    QString m_card, m_class;
    QHash<QWidget *, Pager> m_pagers;
    QStringList m_failures;
};
