#pragma once
// 本日租書-還書-{會員資料}暫存區: the day member desk beside the counter. It
// lists the members served today, keeps one picked, shows its summary and
// book lists, renews, swaps and un-returns a book by hand, and hands the
// member, one book or the member's held cart to the counter (or the member
// to whichever member window the main window has in front). It disables
// nothing and stays above the other windows while its list is loaded.
//
// What it decides lives in DayMembers, MemberBookLists, DeskPostings and
// HeldBooks; its quick buttons, points trace, period ledger and record logs
// (Frm_user_viptemp_logs.cpp) in DeskQuickActions, PointsTrace, MemberLedger
// and MemberRecordLogs; the counter is reached through CounterDeskLink.

#include "controls/GroupFrame.h"
#include "desk/DayMembers.h"
#include "desk/MemberBookLists.h"
#include "ui/ShopWindow.h"

#include <QMap>
#include <array>
#include <functional>

class FlexGrid;
class GlossButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QPlainTextEdit;
class QTabWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QWidget;

class Frm_user_viptemp : public ShopWindow {
    Q_OBJECT
public:
    Frm_user_viptemp();
    ~Frm_user_viptemp() override;

    // Txt(0..5) the picked member's keys, (6..8, 11..15, 17, 18) the summary,
    // (9, 10, 16) the selected book, (19) held books, (20) pass code shown as
    // set or not, (21) pledge, (22) deposit.
    std::array<QLineEdit *, 23> Txt{};
    std::array<QLineEdit *, 10> Txtk{};  // the renewal row (0..4, 9) and its tally (5..8)
    QLineEdit *TxtUser = nullptr, *TxtShow = nullptr;
    QLabel *LabHeader = nullptr;         // "引用:" + the key field
    std::array<QLabel *, 2> Labk{};
    QLabel *Labtmp22 = nullptr, *Labtmp23 = nullptr, *Labtmp33 = nullptr;
    QCheckBox *Chk = nullptr;
    std::array<QRadioButton *, 6> Opta{};
    FlexGrid *HFGrid = nullptr, *HFGrida = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr;
    QTreeWidget *LView = nullptr;
    QProgressBar *ProBar = nullptr;
    GlossButton *CbBut = nullptr, *CaBut = nullptr, *Cmdbklog = nullptr, *Cmduser = nullptr, *Cmdfind = nullptr,
                *CeBut = nullptr, *Cmdk = nullptr, *Cmdchgbk = nullptr, *CmdNotHome = nullptr, *CBKSBut = nullptr;
    std::array<GlossButton *, 6> CdBut{};
    std::array<GlossButton *, 2> UpDowna{}, UpDownb{};  // up, down
    QTimer *Timer1 = nullptr, *Timer2 = nullptr;

    int BookListKind = 0;
    int RenewAllowed = 0;  // -1 for a 點數 or 零租 member, set by the summary

    // ---- the desk and today's members -----------------------------------------
    void LoadDayMemberList();
    void PickMember(int row);  // a click or an arrow in HFGrid
    void Opta_Click(int Index);
    void Timer1_Timer();
    void CaBut_Click();

    // ---- the summary and the remark -------------------------------------------
    // The picked member's record and (with Chk) figures read again, off the
    // screen's thread: the boxes are emptied now and filled when the answer
    // comes, while that member is still the one picked.
    void ReadPickedMember();
    // A read of the member picked, or of the renewal of the book line picked, is on its way.
    bool reading() const { return m_reading || m_proposing; }
    void Cmduser_Click();

    // ---- the bring-in ----------------------------------------------------------
    void CbBut_Click();

    // ---- book lists -------------------------------------------------------------
    void CdBut_Click(int Index);
    void FillBookPanel();
    void Cmdfind_Click();
    void CeBut_Click();
    // The member's book list shown in the place of today's members, or hidden.
    void showBookPanel(bool shown);
    // The line of the grid's current row (invalid outside the rental lists).
    MemberBookLists::LineRef currentLine() const;

    // ---- book actions -----------------------------------------------------------
    void Cmdk_Click();
    void UpDowna_Click(int step);
    void UpDownb_Click(int step);
    void Cmdchgbk_Click();
    void CmdNotHome_Click();
    void Cmdbklog_Click();
    void CBKSBut_Click();

    // ---- quick buttons, points trace, period ledger, record logs -----------------
    std::array<GlossButton *, 9> CfBut{};
    GroupFrame *GroupFrame1 = nullptr;  // the points trace panel
    QPlainTextEdit *TxtMsg = nullptr;
    QComboBox *Cmba = nullptr;
    QLineEdit *TxtIn = nullptr;
    std::array<GlossButton *, 2> CyBut{};
    GroupFrame *GroupFrame2 = nullptr;  // the period ledger panel
    QLabel *Labvip = nullptr;
    std::array<QLineEdit *, 3> Txts{};  // name, card, member class
    std::array<QDateEdit *, 2> DTPs{};
    QTreeWidget *LView1 = nullptr;
    QProgressBar *LedgerBar = nullptr;
    std::array<GlossButton *, 4> Cmds{};
    QFrame *GradPanel2 = nullptr;  // the record logs, inside the ledger panel
    QLabel *Labtabname = nullptr;
    QTabWidget *SSTab1 = nullptr, *SSTab2 = nullptr, *SSTab3 = nullptr;
    QMap<QString, FlexGrid *> HFGridLog;  // by grid name: HFGridLog_a ... HFGridLog_s

    void CfBut_Click(int Index);
    void TracePointsByCard(const QString &card);
    void TracePointsByCondition();
    void HideTracePanel();
    void CyBut_Click(int Index);
    void SetUpLedgerPanel();
    void HideLedgerPanel();
    void BuildMemberDailyLedger();
    void Cmds_Click(int Index);
    void LoadMemberRecordLogs();
    void SSTab1_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTop(QWidget *parent, class QVBoxLayout *outer);
    QWidget *buildBookPanel();
    QWidget *buildSummary();
    QWidget *buildMemberBand();
    void setBookBoxesFromRow(int row);
    void showBookList();     // m_list into HFGrida, rows numbered
    void reportListError();
    void setRenewalEnabled(bool on);  // Cmdk, Cmdchgbk and the arrows together
    void stepDays(int box, int step);
    void copyKeysToCounter(class CounterDeskLink *counter);
    bool askBeforeEmptyingCart();
    // A posting's statements (and the list read after it) off the screen's
    // thread on the station link's worker, in the counting box, keys and
    // clicks on the desk held meanwhile (ui/PostingWait::runHeld).
    void offScreen(const QString &what, const std::function<void()> &work);
    QString card() const;
    QWidget *buildQuickButtons();
    void buildTracePanel();
    void buildLedgerPanel();
    QWidget *buildRecordLogs(QWidget *parent);
    void placePanels();
    void openMemberWindow(int index);
    // The picked member's read: asked on the station link's worker (one at a
    // time; the member picked meanwhile is asked when it is answered), and
    // its answer shown or dropped.
    void askPickedMember();
    void pickedMemberRead(const DayMembers::Picked &read);
    void showMemberRecord(const DayMembers::MemberRecord &m);
    void showSummary(const DayMembers::Summary &s);
    // The renewal of the line picked in the 已租 list, computed on the worker
    // the same way (one at a time, shown only while that line is picked).
    void askProposal();
    void proposalRead(const MemberBookLists::LineRef &line, const MemberBookLists::Proposal &p);

    MemberBookLists::List m_list;
    qint64 m_pointsRowId = -1;  // the points record the summary shows
    // The rented line the renewal row was filled for, and the line as read.
    MemberBookLists::LineRef m_renewalLine;
    MemberBookLists::LineShown m_renewalShown;
    bool m_topMost = false;
    // The key field a bring-in hands to a window other than the counter
    // (0 姓名 ... 5 身份證), as the operator last chose it here.
    int m_keyField = 1;
    bool m_closing = false;
    // The member whose read the desk wants (card, figures too), and whether one is on its way.
    QString m_wantedCard;
    bool m_wantedFigures = false;
    bool m_reading = false;
    const QString m_readKey;  // this desk's own on the station link
    // A read that failed is told once, until one reads again; it is asked
    // again by this timer meanwhile (the server away: once it answers).
    bool m_readFailureTold = false;
    QTimer *m_readAgain = nullptr;
    MemberBookLists::LineRef m_proposalWanted;  // invalid: none wanted
    bool m_proposing = false;
};
