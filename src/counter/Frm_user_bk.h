#pragma once
// 租書系統: the rental counter, the window the staff work in all day. It lies
// over the main window above the menu strip from login to logout and holds
// the member panel, the toolbar, and six pages: the cart with the mode
// buttons and the scan box, reservations, rented-out tracking, the shared
// book library, reports and the booth tiles.
//
// The class is split over files by concern:
//   Frm_user_bk.cpp          load, pages, timers, hot keys, unload, hand-overs
//   Frm_user_bk_modes.cpp    the mode buttons, the scan box, holding a cart
//   Frm_user_bk_panel.cpp    the member panel, its timers and buttons
//   Frm_user_bk_signin.cpp   the member sign-in (engine: MemberSignIn)
//   Frm_user_bk_toolbar.cpp  the toolbar, the rebate button, the deposit estimate
//   Frm_user_bk_feeders.cpp  the feeders of picked book codes
//   Frm_user_bk_checkout.cpp the confirm: posting, receipt, status window, reset
//   Frm_user_bk_cart.cpp     the book scan into the cart, the cart grid and totals
//   Frm_user_bk_bookings.cpp pages 1 and 2 (reservations, the local book
//                            search, rented-out tracking), the reservation panel
//   Frm_user_bk_library.cpp  the library page, the recommendation bar, the
//                            set-book panel, the booth page
//   Frm_user_bk_returns.cpp  the returns (engine: CounterReturns)
//   Frm_user_bk_cancel.cpp   the temporary return's grid and refunds
//   Frm_user_bk_reports.cpp  page 4, the reports (engine: reports/CounterReports)
// The member, the cart and its totals, the scan's rules and the checkout are
// the counter session's (CounterSession): the window forwards keys and clicks
// to Session and shows what it answers; the returns are CounterReturns'. The
// rest it decides lives in the engines beside it (CounterModes, ScanDispatch,
// CounterCart, CounterButtons, PanelAlerts, MemberSignIn, Checkout; for the
// scan BookScan, FeeQuote, CartLine, DueDates, CartTotals; for the side
// panels Bookings, LocalBookSearch, RentedOutTracking, HolderCard,
// BookLibrary, Recommendations, BookHistory; for the returns CounterReturns
// over BookReturn, ReturnNotice and TemporaryReturn) and in the one CounterState.

#include "ui/HotKeyMod.h"
#include "counter/BookReturn.h"
#include "counter/BookHistory.h"
#include "counter/Bookings.h"
#include "counter/CartPricing.h"
#include "counter/Checkout.h"
#include "ui/CounterDeskLink.h"
#include "members/MemberHandover.h"
#include "ui/CounterMemberPanel.h"
#include "ui/CounterPickLink.h"
#include "counter/CounterModes.h"
#include "ui/CounterScanBox.h"
#include "ui/CounterSecondaryCard.h"
#include "counter/CounterReturns.h"
#include "counter/CounterSession.h"
#include "counter/CounterState.h"
#include "counter/ReturnNotice.h"
#include "reports/CounterReports.h"
#include "reports/MoneyReport.h"
#include "counter/TemporaryReturn.h"
#include "ui/ShopWindow.h"
#include "controls/GroupFrame.h"
#include "controls/slidebar.h"

#include <array>
#include <functional>

class BalloonTips;
class FlexGrid;
class GradPanel;
class MemoBox;
class GlossButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QTableView;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class UserCHS;
namespace CounterButtons { struct Button; }
namespace MemberSignIn { struct Member; }

class Frm_user_bk : public ShopWindow,
                    public HotKeyCounter,
                    public CounterScanBox,
                    public CounterSecondaryCard,
                    public CounterMemberPanel,
                    public CounterDeskLink,
                    public CounterPickLink,
                    public DeskMemberTarget {
    Q_OBJECT
public:
    Frm_user_bk();
    ~Frm_user_bk() override;

    // The counter window while it is open; nullptr when it is not.
    static Frm_user_bk *openCounter();

    // The counter's engine: the member, the cart and the counter's state. The
    // window forwards keys and clicks to it and shows what it answers.
    CounterSession Session;
    CounterState &State = Session.State;  // the counter's fields (ScanMode, BkLimit, ...)
    CounterModes::ModeView ModeView;

    // ---- the member panel -------------------------------------------------
    std::array<QLineEdit *, 37> Txt{};       // Txt(0) .. Txt(36)
    std::array<QLineEdit *, 9> Txtv{};       // the joined fee plan
    std::array<QLineEdit *, 3> TxtvipB{};    // the secondary card in use (hidden)
    std::array<QRadioButton *, 6> Optuser{}; // key kinds: 0 卡號 1 證號 2 生日 3 電話 4 手機 5 姓名
    std::array<QLabel *, 50> Label1{};
    QComboBox *Combo1 = nullptr;             // F8押物
    QWidget *GradPanel5 = nullptr;
    GlossButton *CandButHome = nullptr, *Cmdshop = nullptr, *Cmdshoplog = nullptr, *Cmdvipco = nullptr,
                *CsecvipBut = nullptr, *Cmdfeed = nullptr, *CmdBk = nullptr;

    // ---- page 0: the cart ---------------------------------------------------
    QTabWidget *BKTab = nullptr;
    std::array<GlossButton *, CounterModes::kButtons> CMDBut{};
    std::array<QRadioButton *, 2> Optbkio{};
    QLineEdit *TxtBar = nullptr;
    FlexGrid *HFGrid = nullptr;
    GlossButton *Cmdbklog = nullptr;
    QLabel *Cmdtodaybks = nullptr, *LabCo = nullptr, *LabCoB = nullptr;
    QCheckBox *ChkStartAdd = nullptr, *Chkonebk = nullptr, *ChkBE = nullptr;
    QWidget *PicVipBKS = nullptr;
    GroupFrame *GroupFrame1 = nullptr;  // the set-book panel
    slidebar *slidebar1 = nullptr;      // the recommendation bar
    FlexGrid *HFGrida = nullptr;

    // ---- the toolbar and the side pages ------------------------------------
    std::array<GlossButton *, 13> CnewBut{};
    std::array<QLabel *, 5> Label3{};        // page 1 counters
    std::array<QLabel *, 15> Label6{};       // page 2 member captions (1 to 10, 14)
    QComboBox *Cmbdirbk = nullptr, *CmbES = nullptr, *Combvip = nullptr;
    QLineEdit *Text2 = nullptr;
    std::array<QLineEdit *, 10> Txtchs{};

    QTimer *Timer1 = nullptr, *Timer2 = nullptr, *Timer3 = nullptr, *Timer4 = nullptr, *Timer5 = nullptr;

    // ---- life cycle and pages (Frm_user_bk.cpp) -----------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void BKTab_Click(int page);

    // ---- modes, scans, held carts (Frm_user_bk_modes.cpp) -------------------
    void CMDBut_Click(int Index) override;
    void Optbkio_Click(int Index);
    bool ClearCart();  // false when the cart's rows could not be deleted
    void TxtBar_KeyDown(int KeyCode, int Shift) override;
    void HoldCart();
    // The next customer's codes waiting beside the scan box, oldest first.
    QStringList nextCustomerCodes() const { return Session.Waiting.codes(); }
    QLabel *LabNext = nullptr;  // the waiting line: its codes; a click clears it

    // ---- member panel (Frm_user_bk_panel.cpp) --------------------------------
    void Timer1_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Txt_GotFocus(int Index);
    void Txt_LostFocus(int Index);
    void Txt_Change(int Index);
    void Combo1_Click();
    void CandButHome_Click();
    void Cmdshop_Click();
    void Cmdshoplog_Click();
    void Cmdvipco_Click();
    void CsecvipBut_Click();
    int keyKind() const;  // the ticked Optuser

    // ---- sign-in (Frm_user_bk_signin.cpp) -------------------------------------------
    QCheckBox *Chkvipbkfree = nullptr;  // 書類贈送: offer a points member's free books
    QCheckBox *ChkVipNsum = nullptr;    // 清除逾期金點: the past overdue fees shown as 0
    QCheckBox *Chklasthmbk = nullptr;   // 租書,顯近30次還書: the last-returns note
    QCheckBox *Chkpush = nullptr;       // 租書,推薦客戶書籍: the recommendation bar
    std::array<QRadioButton *, 2> Optpush{};  // 依作者推薦, 依系列推薦
    FlexGrid *TmpHFGrid = nullptr;      // the member's returned books (hidden)
    QLabel *Labpush = nullptr;
    QLineEdit *Txtpush = nullptr;
    QListWidget *List1 = nullptr;
    QTreeWidget *LViewpush = nullptr;
    // Enter in a key box signs a member in; other windows write a key into a
    // key box and call this with that box, 13, 0.
    void Txt_KeyDown(int Index, int KeyCode, int Shift) override;
    // The reservation page's plain look-up; false when the read failed (told).
    bool FindVipByField(int Index);
    void OpenRkeyChooser(int Index);
    void read_vip_shopamt();
    qint64 DaysSinceLastRental(const QString &card) const;
    void viptoremvip(const QString &card);  // signs in this card
    // The points purchase the counter opens for its member (the opener 3).
    MemberHandover pointsPurchaseHandover() const;
    // DeskMemberTarget: a key handed over by the day history waits in the
    // chosen key box of a fresh rent-out; the operator's Enter signs in.
    void takeMemberKey(const QString &key) override;
    void takeMemberCard(const QString &card) override;

    // ---- toolbar (Frm_user_bk_toolbar.cpp) -----------------------------------
    void CnewBut_Click(int Index);
    void Cmdfeed_Click();
    void LabCo_DblClick();
    void LabCoB_Click();
    void ShowDepositEstimate();  // after each change of the cart

    // ---- side panels: reservations and tracking (Frm_user_bk_bookings.cpp) ----
    // Page 1: the local book search, its result list, the reserve frame and
    // the reservation list.
    QLineEdit *Txtfbk = nullptr;
    std::array<QRadioButton *, 2> Optfbk{};  // 0 關鍵, 1 完全(可書碼)
    QCheckBox *Chkfbk = nullptr;             // 限顯示500本
    GlossButton *CMDButton1 = nullptr, *CMDButton2 = nullptr;
    QWidget *Frame4 = nullptr;               // the reserve frame
    QDateEdit *DTPES = nullptr;
    std::array<GlossButton *, 7> CMDButbk{};
    QTreeWidget *LView2 = nullptr, *LView3 = nullptr;
    QLabel *Label5 = nullptr;
    GlossButton *CButBE = nullptr, *Command5 = nullptr;
    std::array<GlossButton *, 2> CButBEa{};
    QComboBox *Combo2 = nullptr;
    std::array<QLineEdit *, 2> Txtpa{};      // the clicked reservation's card and book code
    // Page 2: rented-out tracking and the holder's card.
    std::array<GlossButton *, 9> CMDdBut{};
    QDateEdit *DTPicker3 = nullptr;
    QLineEdit *TxtFvip = nullptr, *Txtqvip = nullptr, *Text1 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QComboBox *Combo3 = nullptr;
    QTreeWidget *LView4 = nullptr;
    // Page 0's reservation panel PicVipBKS around HFGrida.
    QLineEdit *TxtrecallBK = nullptr, *TxtrecallName = nullptr;
    GlossButton *CBKSBut = nullptr, *GlossButclear = nullptr;
    int RecallGridKind = 0;  // what HFGrida holds: 0 the shop-wide list, 1 one member's

    void SetupBookingLists();
    void ListBookings(int kind);  // 1 valid, 2 expired, 3 the signed-in member's valid ones
    void DeleteExpiredBookings();
    void ListRecallBks();
    // The shop-wide reservations ready to lend into page 0's panel, as read
    // (none: the read failed, and the grid is emptied); a read that follows a
    // posting is made in the posting's run off the screen's thread.
    void showRecallBks(const std::optional<Bookings::GridRows> &rows);
    void ShowVipBookings();
    void SetupTrackLists();
    void SetupDueTrackList();
    void ListOutBks(int kind);
    void FindTrackRow(const QString &text, QTreeWidget *list, const QString &fieldName);
    void CMDButbk_Click(int Index);
    void CButBE_Click();
    void CButBEa_Click(int Index);
    void Command5_Click();
    void GlossButclear_Click();
    void CBKSBut_Click();
    void CMDButton1_Click();
    void CMDButton2_Click();
    void Cmbdirbk_Click();
    void CMDdBut_Click(int Index);
    void LView2_ItemCheck();
    void LView3_ItemClick(QTreeWidgetItem *item);
    void LView4_ItemClick(QTreeWidgetItem *item);
    void HFGrida_Pick();  // the grid's MouseUp and arrow KeyDown

    // ---- side panels: library, recommendations, set books, booths (Frm_user_bk_library.cpp)
    // Page 3, the shared book library on the library server.
    GlossButton *Command1 = nullptr, *Command2 = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QRadioButton *Option1 = nullptr;
    std::array<QLabel *, 14> Label7{};
    std::array<QLineEdit *, 9> TxtP{};
    FlexGrid *DHFGrid = nullptr;
    void Command1_Click();
    void Command2_Click();
    void Text2_KeyDown(int KeyCode);
    void DHFGrid_RowPicked();
    // The recommendation bar slidebar1 (its switches Chkpush and Optpush, and
    // Labpush, Txtpush, List1, LViewpush, are declared with the sign-in, which fills it).
    std::array<QRadioButton *, 2> Optp{};  // 依書名, 依集數
    GlossButton *Cmdpush = nullptr, *Cmdrepush = nullptr;
    std::array<GlossButton *, 2> Cmdmn{};
    void SetupPushList();
    void Cmdrepush_Click();
    void Cmdmn_Click(int Index);
    void Cmdpush_Click();
    void List1_Click();
    void LViewpush_ItemClick(QTreeWidgetItem *item);
    // The set-book panel GroupFrame1 with one book's history.
    QCheckBox *ChkDispInBK = nullptr;
    QLabel *LabBKNAME = nullptr, *Labbaz = nullptr;
    std::array<QLabel *, 2> Labvipk{};
    QListWidget *List3 = nullptr, *List4 = nullptr;
    std::array<QLineEdit *, 4> gfFTxt{};
    FlexGrid *HFGridb = nullptr;
    GlossButton *gfFcmd = nullptr, *gfFBut = nullptr;
    int SetBksFeeding = 0;  // -1 while the take-over feeds the scan box
    // One book's history as the set panel shows it, read wherever the caller
    // runs (off the screen's thread for a scan), and shown.
    struct BookHistoryRead {
        std::optional<QString> label;
        BookHistory::Totals totals;
        Recordset lines;
    };
    static BookHistoryRead readBookHistory(const QString &code);
    void showBookHistory(const BookHistoryRead &read);
    // The set panel of a book that went into the cart or out of it: whether
    // the counter shows it now, its reads (the set's volumes for the card and
    // the book's history) made wherever the caller runs, and the panel filled.
    struct SetPanelRead {
        SetBooks::SetView set;
        BookHistoryRead history;
    };
    bool showsSetPanel() const;
    static SetPanelRead readSetPanel(const QString &card, const QString &code);
    void ShowSetBks(const SetPanelRead &read);
    // The set panel read off the screen's thread and shown, when the counter shows it.
    void ShowSetBks(const QString &card, const QString &code);
    void ReadBkHistory(const QString &code);
    void List3_MouseUp(int Button);
    void List4_MouseUp(int Button);
    void gfFcmd_Click();
    void gfFBut_Click();
    void OpenSeriesPick();
    // Page 5, the booths.
    std::array<GlossButton *, 2> Cmdchs{};
    std::array<QLabel *, 10> Label13{};
    QWidget *PicMain = nullptr, *PicCHS = nullptr;
    std::array<UserCHS *, 27> UserCHS1{};  // tile i: the booth with 序號 i
    QScrollBar *VScroll1 = nullptr;
    void Cmdchs_Click(int Index);
    // The booth rows in use into their tiles; the others hidden.
    void LoadBoothTiles();
    void VScroll1_Change();

    // ---- the book scan (Frm_user_bk_cart.cpp) ------------------------------------
    // A scanned code goes to the session (a code in the cart is taken out, any
    // other added); the grid and totals follow every change of the cart.
    void NewBkBarCode(const QString &code);
    // The cart as the grid and the totals strip show it: read (the session's
    // totals summed from the cart table, the list prices of the deposit
    // estimate) wherever the caller runs, then shown. ReloadCart reads it off
    // the screen's thread in the scan's counting box and shows it.
    struct CartRead {
        PostingResult read = PostingResult::success({});
        QList<CartTotals::Line> lines;
        Money listPrices;
    };
    CartRead readCart();
    void showCart(const CartRead &read);
    void ReloadCart();
    // A read or posting of the book scan off the screen's thread, in
    // ui/PostingWait's box ("刷書存檔中…"), clicks on the counter held
    // meanwhile; keys are the caller's to hold (the scan's TypeAhead::Hold).
    void scanRun(const std::function<void()> &work);
    // A read of the member sign-in off the screen's thread, in the box
    // "會員資料讀取中…", clicks held meanwhile; the sign-in holds the keys.
    void memberRun(const std::function<void()> &work);
    // The operator's own choices on the counter, handed to each session call.
    CounterChoices choices() const;
    // Shows the session's answer: messages, log lines, the focus; asks its
    // questions and hands each answer back until none is left. code: the scan's.
    CounterAnswer showAnswer(CounterAnswer a, const QString &code = {});
    // A call of the session: while the counter posts (m_posting), run off the
    // screen's thread in ui/PostingWait's box; else here. A call that posted
    // the cart reads the reservations it settled in the same run, into
    // m_readyAfterCheckout.
    CounterAnswer posted(const std::function<CounterAnswer()> &call);
    std::optional<Bookings::GridRows> m_readyAfterCheckout;
    void SetAddDaysCheck();  // 累加天數 ticked while there are cumulative rules
    // The balloon on the scan box for a book another member reserved; it
    // closes at the next scan and at a press in the scan box.
    void showReservationBalloon(const QString &title, const QString &text);
    void closeReservationBalloon();
    BalloonTips *reservationBalloon() const { return m_balloon; }
    void hookCartGridKeys();  // Left and Right move the current line's due dates
    void LoadPledgeList();
    // The pledged-object list (抵押物品) in row-id order, read wherever the
    // caller runs, and shown in Combo1 (a failed read shows none).
    static QStringList readPledgeList();
    void showPledgeList(const QStringList &words);

    // ---- the picked-list feeders (Frm_user_bk_feeders.cpp) --------------------
    // Timer2 (while the scan box has the focus) and Timer5 (started by the
    // window that left the list) scan Session.Picked into the cart one by one.
    void Timer2_Timer();
    void Timer5_Timer();
    void FeedPickedBks();
    // CounterDeskLink: the day member desk's held books.
    void setRentalOff() override;
    void startHeldFeed(const QString &card, const QStringList &codes, std::function<PostingResult()> afterFeed) override;
    // CounterPickLink: the multi-book pick, the series-pick start and the strip.
    void pickOpened() override;
    void pickClosed(const std::optional<QStringList> &handedOver) override;
    void setPickOn() override;
    bool feedProfileBooks(const QStringList &codes) override;
    bool memberSignedIn() const override;
    // The set pick: a book just added to the cart opens the multi-book pick for it.
    void OpenBookPick(const QString &code);

    // ---- checkout (Frm_user_bk_checkout.cpp) -----------------------------------
    // The confirm button: posts the cart (Checkout), prints the receipt, hands
    // the figures to the status window and resets the counter.
    void Order_BK();
    void showStoredBalances();  // the member's balances as the session read them again

    // ---- returns (Frm_user_bk_returns.cpp, Frm_user_bk_cancel.cpp) ----------------
    // A view over Session.Returns: a mode button enters a return mode; Enter
    // in the scan box in a return mode hands the code over (CancelBk in F5).
    // ReturningMember is the member shown without a sign-in (the holder of a
    // return, or the reservation page's look-up) as its member record was read
    // (the card as stored, the class), for the return's and the panel's calls.
    CounterReturns::Member ReturningMember;
    // Enters the return mode of a mode button (off the screen's thread);
    // readPledges: the pledge list is read in the same run.
    void followReturnMode(int index, bool readPledges = false);
    void ReturnBk(const QString &code);
    GlossButton *Command8 = nullptr;  // 調逾金: lower the fee of this return
    void Command8_Click();
    void CancelBk(const QString &code);

    // ---- page 4, 綜合報表 (Frm_user_bk_reports.cpp) ---------------------------------
    QTreeWidget *LView5 = nullptr;
    GradPanel *ucsum = nullptr;
    QDateEdit *DTPa = nullptr, *DTPb = nullptr;
    QLineEdit *TxtSa = nullptr, *TxtSb = nullptr, *Textvip = nullptr, *Txtamt = nullptr;
    GlossButton *Command3 = nullptr, *Command4 = nullptr, *Command7 = nullptr;
    QComboBox *Cmbbk = nullptr, *Cmbvipalias = nullptr;
    QListWidget *List2 = nullptr;
    std::array<GlossButton *, 2> Cmduse{};
    std::array<GlossButton *, 3> CBut{};
    MemoBox *Txthelp = nullptr, *TxtSumMsg = nullptr;
    FlexGrid *SUMGrid = nullptr;
    // A report listing the rental lines of a period (CounterReports::Query::
    // paged) shows here in SUMGrid's place, a page read as the view reaches it.
    QTableView *SUMPages = nullptr;
    PagedListModel *SUMList = nullptr;
    CounterReports::Query PagedQuery;  // the report SUMPages shows, for its page
    int PagedReport = 0;               // its number; 0 while SUMGrid shows
    // A run longer than SUMGrid holds (ShownRows): its first rows show, and
    // its page reads the whole run again.
    CounterReports::Query CutQuery;
    int CutReport = 0;  // its number; 0 when SUMGrid holds the whole run
    qint64 ShownRows = CounterReports::kShownRows;
    void showPaged(bool paged);
    // A run that left nothing (stopped, failed): the grid, the paged list,
    // the total and the chart of an earlier run go, so none of its figures
    // stands under this report's caption.
    void clearReportGrid();
    int ReportNo = 0;       // the report clicked last; 0 before the first click
    QString ReportTitle;    // the title of the last run that got past its step
    int FavReportPos = -1;  // the favourite clicked since the list was filled
    void FillReportList();
    void LoadReportClasses();
    void LoadFavReports();
    void LView5_ItemClick(QTreeWidgetItem *item);
    void Cmduse_Click(int Index);
    void List2_Click(int position);
    void Command3_Click();
    void Command4_Click();
    void Command7_Click();
    void CBut_Click(int Index);
    // Reports 41 and 53: the takings of each day or month into the grid and Txtamt.
    void RunMoneyReport(MoneyReport::Unit unit);
    // 檢視圖表: the grid to the chart window.
    void ShowReportChart();
    // Every cell of SUMGrid as it shows, row 0 the headers.
    QList<QStringList> gridCells() const;

    // HotKeyCounter
    bool counterEnabled() const override;
    void showPage(int page) override;
    void clickMode(int index) override { CMDBut_Click(index); }
    QString memberClassText() const override;
    QString cardText() const override;
    bool feederRunning() const override;
    void focusDepositBox() override;
    void focusCardBox() override;
    void focusScanBox() override;
    int pledgeCount() const override;
    void focusPledgeList() override;
    CounterModeFlags &modeFlags() override { return Session.State.Modes; }
    void clearWaitingScans() override { clearNextCustomer(); }

    // CounterScanBox
    void setTxtBarText(const QString &code) override;
    // CounterSecondaryCard
    QString memberPanelText(int index) const override;
    void setMemberPanelText(int index, const QString &text) override;
    QString TxtvipBText(int index) const override;
    void setTxtvipBText(int index, const QString &text) override;
    void focusTxtBar() override { focusScanBox(); }
    // CounterMemberPanel
    QString signedInCard() const override;
    void showBalances(const MemberBalances &balances) override;
    std::optional<CounterReturnFees> returnFees() const override;
    void setReturnFees(Money fees) override;
    void membershipBought(const QString &card) override;
    void resumeFeeder() override;
    QString memberKey(int field) const override
    {
        return field >= 0 && field < int(Session.MemberKeys.size()) ? Session.MemberKeys[size_t(field)] : QString();
    }
    // The card a button looks up: the member's as stored, else the card the
    // operator typed in the key box.
    QString lookUpCard() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    BalloonTips *m_balloon = nullptr;
    QWidget *buildMemberPanel();
    QWidget *buildToolbar();
    QWidget *buildCartPage();
    void buildSidePages();
    void buildBookingPages();
    void buildBookingPanel();
    void applyModeView();
    void clearMemberPanel();
    void walkInReader();
    void MaskVipFields();
    void paintAlerts(int timer);
    void setKeyBoxesLocked(bool locked);
    void openFromCounter(const CounterButtons::Button &b);
    void fillFreeArea();
    // The idle counter always listens: with the focus nowhere it goes to the
    // scan box; a box to type in keeps it.
    void listenIfIdle();
    bool takesText(const QWidget *w) const;
    void buildSignInControls();
    void resetBeforeLookup();
    void signInMember(const MemberSignIn::Member &m);
    bool applyChecks(const MemberSignIn::Member &m);
    void showRentalContext(const MemberSignIn::Member &m);
    void showRecommendations(const QString &card);
    void closeSignIn(const MemberSignIn::Member &m);
    // A return's read or posting off the screen's thread, in the counting box,
    // clicks on the counter held meanwhile (Frm_user_bk_returns.cpp).
    void offScreen(const std::function<void()> &work);
    // The holder into the member panel; logVisit: the visit log notes a return.
    bool loadReturningMember(const QString &card, bool logVisit = true);
    bool menuAsksAllReturns() const;  // the menu's 詢全還書 box
    void showReturnStep(const CounterReturns::Step &step);
    void showTakenBack(const QList<TemporaryReturn::Line> &lines);
    void refreshRefundFields(const CounterReturns::Member &member, bool withLastPurchase);
    void refreshMemberBalances(const CounterReturns::Member &member);
    // The card's lines of this return mode on the counter's grid, marked and coloured.
    void showReturnGrid(const BookReturn::ReturnGrid &grid);
    // side panels (Frm_user_bk_library.cpp)
    QWidget *buildLibraryPage();
    QWidget *buildReportPage();
    QWidget *buildBoothPage();
    // The booth page's bar: its range the rows of the shop's booths less the frame.
    void fitBoothScroll();
    QWidget *buildSidePanelSwitches(QWidget *page);
    void buildRecommendationBar();
    void buildSetBookPanel();
    void loadSidePanels();

    bool m_unloaded = false;
    bool m_feeding = false;      // a feeder is running through Session.Picked
    // Codes taken from the scan box, waiting while an earlier one is handled.
    QStringList m_scansWaiting;
    bool m_scanning = false;
    void handleScan(const QString &code);
    // Codes scanned while a posting runs or its status window is up over an
    // idle counter wait in Session.Waiting, shown under the scan box, until
    // the counter takes scans (a member signed in, a return mode) and the
    // clerk confirmed them; never into the cart just posted.
    bool m_offeringWaiting = false;  // the waiting line's question is up
    bool m_posting = false;
    bool scansWaitForNextCustomer() const;
    bool inReturnMode() const;  // direct, book-box or temporary return
    void showNextCustomer();
    void clearNextCustomer();
    void feedNextCustomer();
    void drainScans();
    // A rental started by a key typed into a key box: the keys behind it are
    // still coming, so a cart that cannot be emptied is not said then
    // (a box would take those keys) but at the box's Enter, tried again.
    bool m_quietCartClear = false;
    bool m_cartClearOwed = false;
    std::function<PostingResult()> m_heldFeedDone;  // the held cart being fed: drops its rows
    int m_bookingSortColumn = 0;  // LView3's last sort column (編號 until one is chosen)
};
