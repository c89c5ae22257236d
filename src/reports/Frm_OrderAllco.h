#pragma once
// 交班統計帳目: the shift accounts of one staff member or of all staff for a
// day, a month or a period. 開始統計 runs the detailed report
// (reports/ShiftReport) into the 36 amount boxes, order-b.html and
// ALL_orderFile.txt, and shows the text in RTBox; 顯示詳細報表 opens the page.
// 顯示項目金額 writes and opens the summary page order-a.html of the boxes as
// they stand; the registration area books the counted cash (每日銀收記錄)
// and the grid lists the registrations of the staff and range with totals.
// 加入進書金額 and 加入退書金額 add the stock-in and supplier-return sections;
// unticked, their boxes show empty.
// Opened by the main menu's 交班統計 (no right) on the logged-in staff
// member, also a built-in login's; right U39 locks the staff filter to them.
// A stopped run leaves nothing of an earlier one: the boxes empty, the text
// and the grid cleared, the window saying so; 電腦營收 is the figure of the
// last run that went to its end, and only such a run of the logged-in staff
// member up to today can be registered.

#include "reports/CashRegister.h"
#include "reports/ShiftReport.h"
#include "reports/ShiftSummary.h"
#include "ui/MenuChildWindow.h"

#include <array>
#include <memory>

class FlexGrid;
class GlossButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TextFileView;

class Frm_OrderAllco : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_OrderAllco();
    ~Frm_OrderAllco() override;

    std::array<QRadioButton *, 3> Opta{};  // 單日統計, 單月統計, 期間統計
    std::array<QDateEdit *, 4> DTPa{};     // day, month, period from, period to
    QCheckBox *Chk = nullptr;              // 員工方式統計 / 日期方式統計
    QComboBox *Cmba = nullptr;             // the staff member
    std::array<QCheckBox *, 2> Chka{};     // 加入進書金額, 加入退書金額 (the second half's)
    std::array<GlossButton *, 4> CMDBut{}; // Esc 離開, 顯示詳細報表, 開始統計, 顯示項目金額
    std::array<QLineEdit *, ShiftReport::kBoxCount> Txt{};
    std::array<QLabel *, ShiftReport::kBoxCount> TxtLabel{};
    // Beside 營收金額 and outside it: the booth and food bills of the same
    // staff and days (包廂帳目(另計)), for the clerk counting the till.
    QLineEdit *TxtBooth = nullptr;
    // The text report, read from its file as it is scrolled to.
    TextFileView *RTBox = nullptr;
    // What the figures shown belong to: the last run's staff and range, or
    // that the last run was stopped and left nothing.
    QLabel *RunState = nullptr;
    FlexGrid *HFGrid = nullptr;            // the cash registrations
    QTabWidget *Pages = nullptr;           // the text report, the registrations
    std::array<QLabel *, 46> Label2{};     // 40, 42, 44, 45: the grid's totals
    // 每班(日)實際營收-登記: 0 員工 and 1 日期 shown only; 4 零用金, 2 電腦營收,
    // 5 支出金, 3 實際營收, 6 差額金, 7 備註.
    std::array<QLineEdit *, 8> Txtco{};
    QPushButton *Command1 = nullptr;       // 登記-實際營收

    void LoadStaffList();
    void Chk_Click();
    void CMDBut_Click(int index);
    void Command1_Click();
    void WriteSummaryReport();
    void ListCashRecords();
    // The filter the controls make; nullopt (after the message) when no staff entry is chosen.
    std::optional<ShiftReport::Filter> filter();
    // The same without the message; the staff is empty when none is chosen.
    ShiftReport::Filter choices() const;
    // The amounts of the last run, as the boxes show them.
    const ShiftReport::Boxes &boxes() const { return m_boxes; }
    // The run whose 營收金額 a registration takes; none after a stop.
    const std::optional<CashRegister::Computed> &computed() const { return m_computed; }

private:
    void runStatistics();
    void showDetailPage();
    // Nothing of a run in sight: the boxes empty, the text and the grid of
    // registrations cleared, nothing to register.
    void clearFigures();
    // The registrations' page names how many it lists.
    void showRegistrationCount(int rows);

    ShiftReport::Boxes m_boxes{};
    ShiftSummary::BoxTexts m_boxTexts = ShiftSummary::zeros();
    QString m_boothText = QStringLiteral("0");
    QString m_writeError;  // the last run's files could not be written
    std::optional<CashRegister::Computed> m_computed;
    bool m_stopped = false;  // the last run was stopped: no pages of it to show
};
