#include "reports/Frm_OrderAllco.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "reports/CashRegister.h"
#include "io/TextFiles.h"
#include "io/objectMod.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

REGISTER_WINDOW(Frm_OrderAllco);

namespace {

const QString kNoStaff = QStringLiteral("員工姓名請勿加入其它文字");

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

// The text report's least width, and how much of a registration's remark the
// grid beside it shows before it scrolls.
constexpr int kTextLeast = 368;
constexpr int kRemarkShown = 80;

QDateEdit *datePicker(const QString &format, QWidget *parent)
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
    DTPa[0] = datePicker(QStringLiteral("yyyy-MM-dd"), this);
    DTPa[1] = datePicker(QStringLiteral("yyyy-MM"), this);
    DTPa[2] = datePicker(QStringLiteral("yyyy-MM-dd"), this);
    DTPa[3] = datePicker(QStringLiteral("yyyy-MM-dd"), this);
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
    for (int i : {0, 2, 1, 3})
        buttons->addWidget(CMDBut[size_t(i)]);
    buttons->addStretch(1);

    // The amount boxes.
    auto *amounts = new QGridLayout;
    amounts->setVerticalSpacing(2);
    top->addLayout(amounts, 1);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 12; ++r) {
            const BoxPlace &place = kColumns[c][r];
            auto *label = new QLabel(QString::fromUtf8(place.label), this);
            auto *box = new QLineEdit(QStringLiteral("0"), this);
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::ClickFocus);  // Tab goes through the choices only
            box->setAlignment(Qt::AlignRight);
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
        amounts->addWidget(label, 12, 4, Qt::AlignRight);
        amounts->addWidget(TxtBooth, 12, 5);
    }

    // The text report and the cash registrations.
    auto *bottom = new QHBoxLayout;
    m_bottom = bottom;
    outer->addLayout(bottom, 1);
    RTBox = new QPlainTextEdit(this);
    RTBox->setReadOnly(true);
    RTBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    RTBox->setUndoRedoEnabled(false);  // shown only: a year's text keeps no undo steps
    RTBox->setMinimumWidth(kTextLeast);
    m_loading = new QTimer(this);
    m_loading->setInterval(0);
    connect(m_loading, &QTimer::timeout, this, [this] { loadPiece(); });
    bottom->addWidget(RTBox, 1);
    auto *cash = new QVBoxLayout;
    bottom->addLayout(cash, 1);
    HFGrid = new FlexGrid(this);
    // The grid's texts never widen it over the text beside it (the text
    // shrank to a third of its lines once the grid had a row): it takes the
    // width of its figures once listed (fitCashGrid), and scrolls.
    HFGrid->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    cash->addWidget(HFGrid, 1);
    auto *totals = new QHBoxLayout;
    cash->addLayout(totals);
    const std::pair<int, const char *> labels[] = {{40, "電營收:0"}, {42, "實營收:0"}, {44, "支出金:0"}, {45, "差額金:0"}};
    for (const auto &[index, caption] : labels) {
        Label2[size_t(index)] = new QLabel(QString::fromUtf8(caption), this);
        totals->addWidget(Label2[size_t(index)]);
    }
    totals->addStretch(1);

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
    for (int i : {0, 1}) {
        Txtco[size_t(i)]->setReadOnly(true);
        Txtco[size_t(i)]->setFocusPolicy(Qt::ClickFocus);
    }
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
    publicMod::setTabOrder({Opta[0], DTPa[0], Opta[1], DTPa[1], Opta[2], DTPa[2], DTPa[3], Chk, Cmba, Chka[0], Chka[1],
                           Txtco[4], Txtco[2], Txtco[5], Txtco[3], Txtco[6], Txtco[7], Command1});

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
        Cmba->setCurrentIndex(Cmba->findText(StaffSession.StaffName, Qt::MatchExactly));
        Chk->setEnabled(false);
        Cmba->setEnabled(false);
    }
    Chk_Click();
    resize(sizeHint().expandedTo(QSize(980, 640)));
    publicMod::CenterForm(this, 0, -600);
}

Frm_OrderAllco::~Frm_OrderAllco() = default;

void Frm_OrderAllco::LoadStaffList()
{
    Cmba->clear();
    QString error;
    const std::optional<QStringList> names = ShiftReport::staffNames(&error);
    if (!names)
        Msg::show(QStringLiteral("員工名單無法讀取:") + error, Msg::Warning, {}, Msg::Ok, this);
    Cmba->addItems(names.value_or(QStringList{}));
    Cmba->setCurrentIndex(Cmba->count() > 0 ? 0 : -1);
}

void Frm_OrderAllco::Chk_Click()
{
    Chk->setText(Chk->isChecked() ? QStringLiteral("員工方式統計") : QStringLiteral("日期方式統計"));
}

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
    if (Cmba->currentIndex() < 0) {
        Msg::show(kNoStaff, Msg::NoIcon, {}, Msg::Ok, this);
        return std::nullopt;
    }
    return choices();
}

void Frm_OrderAllco::runStatistics()
{
    const std::optional<ShiftReport::Filter> f = filter();
    if (f) {
        // Off the screen's thread: a year of the shop's records takes a while.
        // Both files are written as the rows are read and put in place only
        // by a run that was not stopped; meanwhile the text's first page
        // shows. A stopped run leaves the boxes, the text and the files of
        // the last one.
        stopLoading();
        ShiftReport::FileRun run;
        const QString staffName = StaffSession.StaffName;
        // The first page arrives from the run's thread; once the run is over
        // a late one is not shown.
        const auto running = std::make_shared<bool>(true);
        const QPointer<Frm_OrderAllco> self(this);
        const BackgroundJob::Outcome outcome = JobProgress::run(this, windowTitle(), [&](BackgroundJob &job) {
            run = ShiftReport::runIntoFiles(*f, staffName, &job, [self, running](const QStringList &lines) {
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, running, lines] {
                        if (self && *running)
                            self->showFirstPage(lines);
                    },
                    Qt::QueuedConnection);
            });
        });
        *running = false;
        const bool stopped = outcome != BackgroundJob::Outcome::Done || run.result.stopped;
        endFirstPage(stopped);
        if (stopped)
            return;
        const ShiftReport::Result &result = run.result;
        m_boxes = result.boxes;
        m_boxTexts = ShiftSummary::textsOf(result);
        for (int i = 0; i < ShiftReport::kBoxCount; ++i)
            Txt[size_t(i)]->setText(m_boxTexts[size_t(i)]);
        // The computed takings, and the counted ones for the clerk to correct.
        Txtco[2]->setText(m_boxTexts[12]);
        Txtco[3]->setText(m_boxTexts[12]);
        m_boothText = ShiftReport::boothText(result);
        TxtBooth->setText(m_boothText);
        if (!run.written) {
            m_writeError = run.error;
            Msg::show(QStringLiteral("詳細報表無法寫入:\n") + run.error, Msg::Warning, {}, Msg::Ok, this);
        } else {
            m_writeError.clear();
        }
        loadText();
        if (!result.errors.isEmpty())
            Msg::show(QStringLiteral("下列項目無法讀取,其金額未計入:\n") + result.errors.join(QLatin1Char('\n')),
                      Msg::Warning, {}, Msg::Ok, this);
    } else {
        stopLoading();
        RTBox->clear();
    }
    // No earlier run's text without a staff member, but the registrations all the same.
    ListCashRecords();
}

void Frm_OrderAllco::showFirstPage(const QStringList &lines)
{
    if (m_keptText)
        return;
    // The shown text set aside whole (the box would drop its own document).
    m_keptText = RTBox->document();
    m_keptText->setParent(this);
    auto *page = new QTextDocument(this);
    page->setDocumentLayout(new QPlainTextDocumentLayout(page));
    page->setUndoRedoEnabled(false);
    page->setPlainText(lines.join(QLatin1Char('\n')));
    RTBox->setDocument(page);
}

void Frm_OrderAllco::endFirstPage(bool stopped)
{
    if (!m_keptText)
        return;
    QTextDocument *page = RTBox->document();
    if (stopped) {
        RTBox->setDocument(m_keptText);
        delete page;
    } else {
        delete m_keptText;
    }
    m_keptText = nullptr;
}

void Frm_OrderAllco::stopLoading()
{
    m_loading->stop();
    m_reader.reset();
}

void Frm_OrderAllco::loadText()
{
    stopLoading();
    RTBox->clear();
    const QString path = ShiftReport::textFilePath();
    if (!QFileInfo(path).isFile())
        return;
    m_reader = std::make_unique<TextFiles::LegacyReader>(path);
    if (!m_reader->open()) {
        m_reader.reset();
        return;
    }
    loadPiece();
}

void Frm_OrderAllco::loadPiece()
{
    QString piece;
    if (!m_reader || !m_reader->next(&piece)) {
        stopLoading();
        return;
    }
    if (RTBox->document()->isEmpty()) {
        RTBox->setPlainText(piece);
    } else {
        // At the end, the operator's place in the text left where it is.
        QTextCursor end(RTBox->document());
        end.movePosition(QTextCursor::End);
        end.insertText(piece);
    }
    if (m_reader->atEnd())
        stopLoading();
    else if (!m_loading->isActive())
        m_loading->start();
}

void Frm_OrderAllco::ListCashRecords()
{
    const ShiftReport::Filter f = choices();
    CashRegister::Records records;
    if (f.byStaff && Cmba->currentIndex() < 0)
        records.headers = CashRegister::list(ShiftReport::Filter{}).headers;  // nobody chosen: nothing listed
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
    for (int i = 1; i < HFGrid->Rows(); ++i)
        HFGrid->setTextMatrix(i, 0, QString::number(i));
    MSHFGIRDMod::fitColumns(HFGrid);
    fitCashGrid();
    Label2[40]->setText(CashRegister::totalCaption(QStringLiteral("電營收:"), records.computed));
    Label2[42]->setText(CashRegister::totalCaption(QStringLiteral("實營收:"), records.actual));
    Label2[44]->setText(CashRegister::totalCaption(QStringLiteral("支出金:"), records.expenses));
    Label2[45]->setText(CashRegister::totalCaption(QStringLiteral("差額金:"), records.difference));
    if (!records.error.isEmpty())
        Msg::show(QStringLiteral("實際營收登記記錄無法讀取:\n") + records.error, Msg::Warning, {}, Msg::Ok, this);
}

void Frm_OrderAllco::fitCashGrid()
{
    // Every figure of a registration in sight, up to 實際營收; the remark,
    // last, shows its start and scrolls. The text keeps its least width and
    // the window its size (a wider grid would push it off a small screen).
    const int cols = HFGrid->columnCount();
    int need = 2 * HFGrid->frameWidth() + HFGrid->verticalScrollBar()->sizeHint().width();
    if (HFGrid->verticalHeader()->isVisible())
        need += HFGrid->verticalHeader()->width();
    for (int c = 0; c < cols; ++c)
        need += c + 1 < cols ? HFGrid->columnWidth(c) : std::min(HFGrid->columnWidth(c), kRemarkShown);
    const int room = m_bottom->geometry().width() - kTextLeast - std::max(0, m_bottom->spacing());
    HFGrid->setMinimumWidth(std::max(0, std::min(need, room)));
}

void Frm_OrderAllco::Command1_Click()
{
    if (!Msg::ask(QStringLiteral("確定要登記<每班(日)實際營收>?"), QStringLiteral("每班(日)實際營收"), this))
        return;
    const CashRegister::Entry entry{Txtco[4]->text(), Txtco[2]->text(), Txtco[3]->text(),
                                    Txtco[5]->text(), Txtco[6]->text(), Txtco[7]->text()};
    const PostingResult r = CashRegister::registerCash(entry, StaffSession.StaffName);
    if (r.refused()) {
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        if (r.reason >= 2 && r.reason <= 6)
            Txtco[size_t(r.reason)]->setFocus();
        return;
    }
    if (r.failed()) {
        // The counted cash stays in the boxes for another try.
        Msg::show(QStringLiteral("實際營收未能登記,請再試一次:\n") + r.message, Msg::Warning, {}, Msg::Ok, this);
        return;
    }
    for (int i = 2; i <= 6; ++i)
        Txtco[size_t(i)]->setText(QStringLiteral("0"));
    Txtco[7]->clear();
    Msg::show(QStringLiteral("已登記完成,欲查詢;請執行{開始統計}"), Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_OrderAllco::WriteSummaryReport()
{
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

void Frm_OrderAllco::showDetailPage()
{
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
