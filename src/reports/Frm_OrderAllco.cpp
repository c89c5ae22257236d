/*
 * Computes the accounts of a shift, shows them and books the counted cash against them. The
 * controls become a ShiftReport::Filter, runStatistics carries it through a background job, and
 * the result lands in the boxes, the text page and m_computed. Command1_Click registers cash from
 * m_computed, which a finished run sets and which a new run, a stop or a completed registration
 * empties. The two report buttons depend on the state the last run left: m_stopped blocks both,
 * m_writeError the detailed page, and m_boxTexts feeds the summary page.
 */
#include "reports/Frm_OrderAllco.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "reports/CashRegister.h"
#include "io/objectMod.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/TextFileView.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_OrderAllco);

namespace {

const QString kNoStaff = QStringLiteral("員工姓名請勿加入其它文字");
const QString kStopped = QStringLiteral("〔開始統計〕已停止:本次統計未完成,沒有留下任何金額與報表,不能登記;請再按〔開始統計〕.");
const QString kStoppedState = QStringLiteral("統計已停止,未留下任何結果");

// The index is the slot in Txt and TxtLabel; where the entry stands in kColumns decides its place
// on screen. The two are independent, so a box can be moved without changing what it shows.
struct BoxPlace {
    int index;
    const char *label;
};
// Three columns of twelve, each box beside its label.
const BoxPlace kColumns[3][12] = {
    {{0, "點數金額"}, {1, "包月金額"}, {2, "零租金額"}, {28, "內閱金額"}, {3, "租書點數"}, {4, "包月書數"},
     {15, "總計押金"}, {16, "租書押金"}, {17, "退還押金"}, {25, "異動點數"}, {30, "異動租欠"}, {32, "滿額折點"}},
    {{5, "逾期扣金"}, {6, "逾期扣點"}, {7, "退租書數"}, {8, "租欠還金"}, {9, "商品金額"}, {18, "租書折金"},
     {19, "租書折點"}, {21, "折數金額"}, {27, "店內支出"}, {26, "總原點數"}, {31, "總原租欠"}, {33, "滿額折金"}},
    {{13, "計時金額"}, {14, "計時點數"}, {10, "進書金額"}, {11, "退書金額"}, {20, "續租書點"}, {22, "租扣押金"},
     {23, "書況轉欠"}, {24, "書況收現"}, {29, "方案金額"}, {34, "代購訂金"}, {35, "商品點數"}, {12, "營收金額"}},
};

// The grid's totals, beside the pages' tabs.
const std::pair<int, const char *> kTotals[] = {{40, "電營收:"}, {42, "實營收:"}, {44, "支出金:"}, {45, "差額金:"}};

QDateEdit *formattedDatePicker(const QString &format, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(format);
    d->setCalendarPopup(true);
    return d;
}

}  // namespace

Frm_OrderAllco::Frm_OrderAllco()
{
    setWindowTitle(QStringLiteral("交班統計帳目"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    outer->addLayout(top);

    // Range, staff and the second half's choices.
    auto *choices = new QGridLayout;
    top->addLayout(choices);
    Opta[0] = new QRadioButton(QStringLiteral("單日統計"), this);
    Opta[1] = new QRadioButton(QStringLiteral("單月統計"), this);
    Opta[2] = new QRadioButton(QStringLiteral("期間統計"), this);
    DTPa[0] = formattedDatePicker(QStringLiteral("yyyy-MM-dd"), this);
    DTPa[1] = formattedDatePicker(QStringLiteral("yyyy-MM"), this);
    DTPa[2] = formattedDatePicker(QStringLiteral("yyyy-MM-dd"), this);
    DTPa[3] = formattedDatePicker(QStringLiteral("yyyy-MM-dd"), this);
    choices->addWidget(Opta[0], 0, 0);
    choices->addWidget(DTPa[0], 0, 1);
    choices->addWidget(Opta[1], 1, 0);
    choices->addWidget(DTPa[1], 1, 1);
    choices->addWidget(Opta[2], 2, 0);
    choices->addWidget(DTPa[2], 2, 1);
    choices->addWidget(new QLabel(QStringLiteral("至"), this), 3, 0, Qt::AlignRight);
    choices->addWidget(DTPa[3], 3, 1);
    Chk = new QCheckBox(QStringLiteral("員工方式統計"), this);
    Cmba = new QComboBox(this);
    Cmba->setMinimumContentsLength(8);
    choices->addWidget(Chk, 4, 0);
    choices->addWidget(Cmba, 4, 1);
    Chka[0] = new QCheckBox(QStringLiteral("加入進書金額"), this);
    Chka[1] = new QCheckBox(QStringLiteral("加入退書金額"), this);
    choices->addWidget(Chka[0], 5, 0, 1, 2);
    choices->addWidget(Chka[1], 6, 0, 1, 2);
    choices->setRowStretch(7, 1);
    // The clicked signal comes from the user's clicks and not from setChecked, so code that sets
    // the box has to call Chk_Click itself to bring the caption into line.
    connect(Chk, &QCheckBox::clicked, this, [this] { Chk_Click(); });

    // The buttons, one column from the top.
    auto *buttons = new QVBoxLayout;
    top->addLayout(buttons);
    const char *captions[] = {"Esc 離開", "顯示詳細報表", "開始統計", "顯示項目金額"};
    for (int i = 0; i < 4; ++i) {
        CMDBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CMDBut[size_t(i)]->setMinimumSize(112, 36);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    // The screen order differs from the index order: 開始統計 stands second but keeps index 2, the
    // number CMDBut_Click switches on.
    for (int i : {0, 2, 1, 3})
        buttons->addWidget(CMDBut[size_t(i)]);
    buttons->addStretch(1);

    // The amount boxes.
    auto *amounts = new QGridLayout;
    amounts->setVerticalSpacing(2);
    top->addLayout(amounts, 1);
    // Each table column takes two layout columns, label then box: the entry for index 28 at c = 0,
    // r = 3 goes to row 3, columns 0 and 1. The table has to name every index from 0 to 35 once,
    // because runStatistics and clearFigures use all of Txt without a null check.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 12; ++r) {
            const BoxPlace &place = kColumns[c][r];
            auto *label = new QLabel(QString::fromUtf8(place.label), this);
            auto *box = new QLineEdit(QStringLiteral("0"), this);
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::ClickFocus);  // Tab goes through the choices only
            box->setAlignment(Qt::AlignRight);
            // Measured from a sample amount in the box's own font, so the width follows the font
            // in use.
            box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-0000000.00")) + 8);
            label->setBuddy(box);
            TxtLabel[size_t(place.index)] = label;
            Txt[size_t(place.index)] = box;
            amounts->addWidget(label, r, c * 2, Qt::AlignRight);
            amounts->addWidget(box, r, c * 2 + 1);
        }
    }
    {
        auto *label = new QLabel(ShiftReport::kBoothCaption, this);
        TxtBooth = new QLineEdit(QStringLiteral("0"), this);
        TxtBooth->setReadOnly(true);
        TxtBooth->setFocusPolicy(Qt::ClickFocus);
        TxtBooth->setAlignment(Qt::AlignRight);
        TxtBooth->setToolTip(QStringLiteral("不含於營收金額"));
        label->setBuddy(TxtBooth);
        // Row 12 is the first one below the twelve box rows, which puts this pair directly under
        // 營收金額 in the third column.
        amounts->addWidget(label, 12, 4, Qt::AlignRight);
        amounts->addWidget(TxtBooth, 12, 5);
    }

    // The text report and the cash registrations, each on a page of the
    // window's whole width: a report line reads whole (wrapped) and every
    // figure of a registration shows. Beside the pages' tabs, in sight on
    // both: what the figures belong to, and the grid's totals.
    Pages = new QTabWidget(this);
    outer->addWidget(Pages, 1);
    RTBox = new TextFileView(Pages);
    Pages->addTab(RTBox, QStringLiteral("詳細報表"));
    HFGrid = new FlexGrid(Pages);
    Pages->addTab(HFGrid, QStringLiteral("實際營收登記記錄"));
    auto *totals = new QWidget(Pages);
    auto *totalsRow = new QHBoxLayout(totals);
    totalsRow->setContentsMargins(4, 0, 4, 0);
    RunState = new QLabel(QStringLiteral("尚未〔開始統計〕"), totals);
    totalsRow->addWidget(RunState);
    totalsRow->addSpacing(16);
    // Only the slots named in kTotals get a label and the rest of Label2 stays null, so loops must
    // go over kTotals and not over the array.
    for (const auto &[index, caption] : kTotals) {
        Label2[size_t(index)] = new QLabel(QString::fromUtf8(caption) + QLatin1Char('0'), totals);
        totalsRow->addWidget(Label2[size_t(index)]);
    }
    Pages->setCornerWidget(totals, Qt::TopRightCorner);

    // The cash counted at the end of the shift, beside the amount boxes: the
    // text report and the grid below take the window's whole width.
    auto *register_ = new QGroupBox(QStringLiteral("每班(日)實際營收-登記"), this);
    top->addWidget(register_);
    auto *form = new QGridLayout(register_);
    form->setVerticalSpacing(2);
    // One pair a row: 員工, 日期, 零用金, 電腦營收, 支出金, 實際營收, 差額金, 備註.
    const std::pair<int, const char *> boxes[] = {{0, "員工"},   {1, "日期"},   {4, "零用金"}, {2, "電腦營收"},
                                                  {5, "支出金"}, {3, "實際營收"}, {6, "差額金"}, {7, "備註"}};
    int place = 0;
    for (const auto &[index, caption] : boxes) {
        auto *box = new QLineEdit(index == 7 ? QString() : QStringLiteral("0"), register_);
        // Slots 2 to 6 hold amounts and are aligned as numbers; slot 7 is the free note and starts
        // empty instead of at 0.
        if (index >= 2 && index <= 6)
            box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 12);
        Txtco[size_t(index)] = box;
        auto *label = new QLabel(QString::fromUtf8(caption), register_);
        label->setBuddy(box);
        form->addWidget(label, place, 0, Qt::AlignRight);
        form->addWidget(box, place, 1);
        ++place;
    }
    // 電腦營收 is the last run's, never typed.
    for (int i : {0, 1, 2}) {
        Txtco[size_t(i)]->setReadOnly(true);
        Txtco[size_t(i)]->setFocusPolicy(Qt::ClickFocus);
    }
    Txtco[2]->setToolTip(QStringLiteral("由〔開始統計〕算出"));
    Command1 = new QPushButton(QStringLiteral("登記-實際營收"), register_);
    form->addWidget(Command1, 8, 0, 1, 2);
    form->setRowStretch(9, 1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CMDBut_Click(0);
        return true;
    });
    // The registration fields follow their order on the form, 4, 5, 3, 6, 7, and leave out the
    // read-only 0, 1 and 2.
    publicMod::setTabOrder({Opta[0], DTPa[0], Opta[1], DTPa[1], Opta[2], DTPa[2], DTPa[3], Chk, Cmba, Chka[0], Chka[1],
                           Txtco[4], Txtco[5], Txtco[3], Txtco[6], Txtco[7], Command1});

    // Load: today everywhere, staff mode, one day.
    for (QDateEdit *d : DTPa)
        d->setDate(Clock::today());
    Chk->setChecked(true);
    Opta[0]->setChecked(true);
    LoadStaffList();
    Txtco[0]->setText(StaffSession.StaffName);
    Txtco[1]->setText(Clock::todayText());
    if (StaffSession.right(39)) {
        // 交班統計鎖定個人: the own accounts only.
        Chk->setChecked(true);
        // The lock relies on the entry LoadStaffList has just selected, since a disabled combo box
        // keeps its current entry.
        Chk->setEnabled(false);
        Cmba->setEnabled(false);
    }
    // Needed even though the box was set above, because setChecked does not lead to Chk_Click.
    Chk_Click();
    resize(sizeHint().expandedTo(QSize(980, 640)));
    publicMod::CenterForm(this, 0, -600);
}

Frm_OrderAllco::~Frm_OrderAllco() = default;

// Fills the staff box and selects an entry. A failed read is reported but does not end the method:
// the entries are then built from an empty list and the logged-in name, so the window stays
// usable.
void Frm_OrderAllco::LoadStaffList()
{
    Cmba->clear();
    QString error;
    const std::optional<QStringList> names = ShiftReport::staffNames(&error);
    if (!names)
        Msg::show(QStringLiteral("員工名單無法讀取:") + error, Msg::Warning, {}, Msg::Ok, this);
    const QStringList entries = ShiftReport::staffEntries(names.value_or(QStringList{}), StaffSession.StaffName);
    Cmba->addItems(entries);
    // The person who closes the shift, else the first name.
    const int own = StaffSession.StaffName.isEmpty() ? -1 : int(entries.indexOf(StaffSession.StaffName));
    Cmba->setCurrentIndex(own >= 0 ? own : (Cmba->count() > 0 ? 0 : -1));
}

void Frm_OrderAllco::Chk_Click()
{
    Chk->setText(Chk->isChecked() ? QStringLiteral("員工方式統計") : QStringLiteral("日期方式統計"));
}

// Copies the state of the controls without any message. All four dates are filled in whatever the
// range, and f.range tells which of them count; with neither month nor period checked the range is
// a single day.
ShiftReport::Filter Frm_OrderAllco::choices() const
{
    ShiftReport::Filter f;
    f.byStaff = Chk->isChecked();
    f.staff = Cmba->currentIndex() < 0 ? QString() : Cmba->itemText(Cmba->currentIndex());
    f.range = Opta[1]->isChecked()   ? ShiftReport::Range::Month
              : Opta[2]->isChecked() ? ShiftReport::Range::Period
                                     : ShiftReport::Range::Day;
    f.day = DTPa[0]->date();
    f.month = DTPa[1]->date();
    f.from = DTPa[2]->date();
    f.to = DTPa[3]->date();
    f.withStockIn = Chka[0]->isChecked();
    f.withReturns = Chka[1]->isChecked();
    return f;
}

std::optional<ShiftReport::Filter> Frm_OrderAllco::filter()
{
    // This applies in date mode too, whereas ListCashRecords asks for a chosen entry in staff mode
    // only.
    if (Cmba->currentIndex() < 0) {
        Msg::show(kNoStaff, Msg::NoIcon, {}, Msg::Ok, this);
        return std::nullopt;
    }
    return choices();
}

// Runs in stages that must keep their order: take the filter, clear the old figures, compute in
// the background, then either mark the run as stopped or publish its result. Members that describe
// a result are set only after the job has returned, on the window's thread.
void Frm_OrderAllco::runStatistics()
{
    const std::optional<ShiftReport::Filter> f = filter();
    if (!f) {
        // No earlier run's text without a staff member, but the registrations all the same.
        RTBox->clear();
        ListCashRecords();
        return;
    }
    // Off the screen's thread: a year of the shop's records takes a while.
    // Both files are written as the rows are read and put in place only by
    // a run that was not stopped; meanwhile the text's first page shows.
    ShiftReport::FileRun run;
    // Read before the job starts, so the worker uses a fixed name and does not touch the session.
    // The job's lambda holds this, the filter and run by reference, which works because all three
    // live in this function until the job is over.
    const QString staffName = StaffSession.StaffName;
    // The first page arrives from the run's thread; once the run is over a
    // late one is not shown.
    const auto running = std::make_shared<bool>(true);
    // A queued call can arrive after this function has returned or the window is gone. The guarded
    // pointer covers the window, and the shared flag outlives the function's own variables.
    const QPointer<Frm_OrderAllco> self(this);
    // While it runs nothing of the run before stays in sight.
    clearFigures();
    // Comes after clearFigures, which leaves this label alone; each caller says for itself why the
    // figures are blank.
    RunState->setText(QStringLiteral("統計中:") + ShiftReport::rangeText(*f, ShiftReport::periodOf(*f)));
    RunState->setStyleSheet(QString());
    const BackgroundJob::Outcome outcome = JobProgress::run(this, windowTitle(), [&](BackgroundJob &job) {
        run = ShiftReport::runIntoFiles(*f, staffName, &job, [self, running](const QStringList &lines) {
            // Widgets may be touched only on their own thread, so the page is queued to the
            // window. The lines are captured by value because the reference need not last until
            // the call runs. The flag is both read and written on the window's thread and needs no
            // lock.
            QMetaObject::invokeMethod(
                self.data(),
                [self, running, lines] {
                    if (self && *running)
                        self->RTBox->setLines(lines);
                },
                Qt::QueuedConnection);
        });
    });
    *running = false;
    // A stop can show in the job's outcome or in the report's own result, and either one is enough
    // to discard everything.
    if (outcome != BackgroundJob::Outcome::Done || run.result.stopped) {
        // The run's first page goes too: nothing of it is kept.
        m_stopped = true;
        clearFigures();
        // Must follow clearFigures, which empties this view and would wipe the notice.
        RTBox->setLines({kStopped});
        RunState->setText(kStoppedState);
        RunState->setStyleSheet(QStringLiteral("color: #C00000;"));
        return;
    }
    m_stopped = false;
    const ShiftReport::Result &result = run.result;
    // Amounts and texts are kept side by side: boxes() hands out the amounts, while the screen and
    // the summary page share the same texts and so cannot differ in rounding or format.
    m_boxes = result.boxes;
    m_boxTexts = ShiftSummary::textsOf(result);
    for (int i = 0; i < ShiftReport::kBoxCount; ++i)
        Txt[size_t(i)]->setText(m_boxTexts[size_t(i)]);
    // The computed takings, and the counted ones for the clerk to correct.
    m_computed = CashRegister::Computed{*f, result.boxes[12], result.errors.isEmpty()};
    // Slot 12 is 營收金額. Both fields start from the same text, so with takings of 3500 the clerk
    // finds 3500 in 實際營收 and changes it only if the till holds something else.
    Txtco[2]->setText(m_boxTexts[12]);
    Txtco[3]->setText(m_boxTexts[12]);
    m_boothText = ShiftReport::boothText(result);
    TxtBooth->setText(m_boothText);
    RunState->setText(QStringLiteral("統計結果:") + ShiftReport::rangeText(*f, result.period));
    RunState->setStyleSheet(QString());
    // A failed write does not undo the run: boxes and m_computed stay. The error text is kept so
    // that showDetailPage can refuse, and the view stays empty because the file on disk may not
    // belong to this run.
    if (!run.written) {
        m_writeError = run.error;
        RTBox->clear();
        Msg::show(QStringLiteral("詳細報表無法寫入:\n") + run.error, Msg::Warning, {}, Msg::Ok, this);
    } else {
        m_writeError.clear();
        RTBox->open(ShiftReport::textFilePath());
    }
    // The figures are already in place at this point; the message names the sections whose amounts
    // they lack.
    if (!result.errors.isEmpty())
        Msg::show(QStringLiteral("下列項目無法讀取,其金額未計入:\n") + result.errors.join(QLatin1Char('\n')),
                  Msg::Warning, {}, Msg::Ok, this);
    // The grid was emptied before the run, so it has to be read again even if no registration has
    // changed.
    ListCashRecords();
}

// Resets what a run produced and nothing else. 零用金, 支出金, 差額金 and 備註 keep what the clerk typed, and
// m_stopped, m_writeError and RunState are left to the caller.
void Frm_OrderAllco::clearFigures()
{
    m_computed.reset();
    m_boxes = {};
    // Blank texts rather than zeros, so the boxes cannot be taken for a run whose amounts came to
    // 0.
    m_boxTexts = {};
    for (QLineEdit *box : Txt)
        box->clear();
    m_boothText.clear();
    TxtBooth->clear();
    for (int i : {2, 3})
        Txtco[size_t(i)]->clear();
    RTBox->clear();
    HFGrid->setData(CashRegister::headers(), {});
    showRegistrationCount(0);
    for (const auto &[index, caption] : kTotals)
        Label2[size_t(index)]->setText(QString::fromUtf8(caption));
}

// Lists the registrations for what the controls say now, not for the filter of the last run. It
// needs no finished run, which lets runStatistics call it even when no staff entry is chosen.
void Frm_OrderAllco::ListCashRecords()
{
    const ShiftReport::Filter f = choices();
    CashRegister::Records records;
    if (f.byStaff && Cmba->currentIndex() < 0)
        records.headers = CashRegister::headers();  // nobody chosen: nothing listed
    else
        records = CashRegister::list(f);
    QList<QVariantList> rows;
    for (const QStringList &r : records.rows) {
        QVariantList row;
        for (const QString &cell : r)
            row << cell;
        rows << row;
    }
    HFGrid->setData(records.headers, rows);
    // Row 0 holds the headings, so three records are numbered 1 to 3 in rows 1 to 3. This has to
    // follow setData, which puts the cells in place.
    for (int i = 1; i < HFGrid->Rows(); ++i)
        HFGrid->setTextMatrix(i, 0, QString::number(i));
    MSHFGIRDMod::fitColumns(HFGrid);
    showRegistrationCount(int(records.rows.size()));
    Label2[40]->setText(CashRegister::totalCaption(QStringLiteral("電營收:"), records.computed));
    Label2[42]->setText(CashRegister::totalCaption(QStringLiteral("實營收:"), records.actual));
    Label2[44]->setText(CashRegister::totalCaption(QStringLiteral("支出金:"), records.expenses));
    Label2[45]->setText(CashRegister::totalCaption(QStringLiteral("差額金:"), records.difference));
    // Reported last, when the grid, the count and the totals already match what was read.
    if (!records.error.isEmpty())
        Msg::show(QStringLiteral("實際營收登記記錄無法讀取:\n") + records.error, Msg::Warning, {}, Msg::Ok, this);
}

// Page 1 is the second one added in the constructor, so the order of the addTab calls matters
// here. A count of 12 gives 實際營收登記記錄(12筆).
void Frm_OrderAllco::showRegistrationCount(int rows)
{
    Pages->setTabText(1, QStringLiteral("實際營收登記記錄(%1筆)").arg(rows));
}

// Books the counted cash in four steps: check the run, confirm with the user, register, then use
// up the run. Any refusal, failure or 否 returns early with m_computed and the typed amounts
// unchanged, so the clerk can correct them and try again.
void Frm_OrderAllco::Command1_Click()
{
    // Nothing to ask about when the run cannot be registered.
    if (const PostingResult r = CashRegister::registrable(m_computed, StaffSession.StaffName); r.refused()) {
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // The fields are filled by position: 零用金, 實際營收, 支出金, 差額金, 備註. That is neither the index order
    // nor the form's order, and a swap would compile and book amounts under the wrong heading.
    const CashRegister::Entry entry{Txtco[4]->text(), Txtco[3]->text(), Txtco[5]->text(), Txtco[6]->text(),
                                    Txtco[7]->text()};
    // A difference that is not what the two takings give is asked about
    // with both figures; 否 goes back to 差額金.
    if (const QString odd = CashRegister::differenceQuestion(entry, m_computed); !odd.isEmpty()) {
        if (!Msg::ask(odd, QStringLiteral("每班(日)實際營收"), this)) {
            Txtco[6]->setFocus();
            Txtco[6]->selectAll();
            return;
        }
    } else if (!Msg::ask(QStringLiteral("確定要登記<每班(日)實際營收>?"), QStringLiteral("每班(日)實際營收"), this)) {
        return;
    }
    // The takings come from m_computed and not from the text in 電腦營收, so the display plays no part
    // in what is booked.
    const PostingResult r = CashRegister::registerCash(entry, m_computed, StaffSession.StaffName);
    if (r.refused()) {
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        // Reasons 3 to 6 double as slots of Txtco: reason 5 puts the cursor in 支出金. Other reasons
        // point to no field and leave the focus alone.
        if (r.reason >= 3 && r.reason <= 6)
            Txtco[size_t(r.reason)]->setFocus();
        return;
    }
    if (r.failed()) {
        // The counted cash stays in the boxes for another try.
        Msg::show(QStringLiteral("實際營收未能登記,請再試一次:\n") + r.message, Msg::Warning, {}, Msg::Ok, this);
        return;
    }
    // Registered once: another registration needs another run.
    m_computed.reset();
    // Slots 0 and 1 name the person and the day and stay as they are. The amount boxes and the
    // text report also remain, since only the registration is used up.
    for (int i = 2; i <= 6; ++i)
        Txtco[size_t(i)]->setText(QStringLiteral("0"));
    Txtco[7]->clear();
    Msg::show(QStringLiteral("已登記完成,欲查詢;請執行{開始統計}"), Msg::NoIcon, {}, Msg::Ok, this);
}

// Writes the summary page afresh from the stored texts on each click and then opens it. The stop
// check comes first because the texts are blank after a stop.
void Frm_OrderAllco::WriteSummaryReport()
{
    if (m_stopped) {
        Msg::show(kStopped, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    const std::optional<ShiftReport::Filter> f = filter();
    if (!f)
        return;  // nothing written, and no earlier page opened in its place
    QString error;
    if (!ShiftSummary::writePage(*f, m_boxTexts, StaffSession.StaffName, &error, m_boothText)) {
        Msg::show(QStringLiteral("項目金額報表無法寫入:\n") + error, Msg::Warning, {}, Msg::Ok, this);
        return;
    }
    objectMod::ShellOpenFile(ShiftSummary::pagePath());
}

// Opens the page a run has written and computes nothing itself. The state of the last run is
// checked before the disk, since a file that exists proves nothing about that run.
void Frm_OrderAllco::showDetailPage()
{
    // The page on disk is an earlier run's.
    if (m_stopped) {
        Msg::show(kStopped, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // The error stays set until a later run writes its files, so repeated clicks give the same
    // answer.
    if (!m_writeError.isEmpty()) {
        Msg::show(QStringLiteral("詳細報表未能寫入,無法顯示:\n") + m_writeError, Msg::Warning, {}, Msg::Ok, this);
        return;
    }
    const QString path = ShiftReport::pagePath();
    if (!QFileInfo(path).isFile()) {
        Msg::show(QStringLiteral("尚無詳細報表,請先〔開始統計〕."), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    objectMod::ShellOpenFile(path);
}

// The index is the button's place in the constructor's captions, not on screen. Escape comes
// through here with 0 as well.
void Frm_OrderAllco::CMDBut_Click(int index)
{
    switch (index) {
    case 0: closeWindow(); return;
    case 1: showDetailPage(); return;
    case 2: runStatistics(); return;
    case 3: WriteSummaryReport(); return;
    default: return;
    }
}
