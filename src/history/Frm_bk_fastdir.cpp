/*
 * Finds the books rented in a chosen period and, for a book the user picks, lists its single
 * rentals below. The constructor builds the widgets and fills the filter lists. flatbut_Click then
 * gathers the inputs into one Filters value, lets check() refuse it or hands it to search(), and
 * fills the grid and the ten totals. A picked row goes through pickRow to ListBookRentals, which
 * makes its own read for that book. A filter's number ties together its checkbox, its value box
 * and its place in Filters, so those orders must change together.
 */
#include "history/Frm_bk_fastdir.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "history/ReportListUi.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_fastdir);

using namespace QuickLookup;

namespace {
// Indexed like Labsum and totalPrefixes(): entry 2, red, colours the third total. A new total
// needs an entry here, a prefix and a larger Labsum.
const char *const kTotalColours[10] = {"#ffffff", "#ffffff", "#ff0000", "#ffc0ff", "#ffffff",
                                       "#ffffc0", "#c0ffc0", "#c0ffff", "#ffe0c0", "#e0e0e0"};
}  // namespace

Frm_bk_fastdir::Frm_bk_fastdir() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("租書速查"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    GradPanel1->setBackColor1(QColor(0, 128, 0));
    GradPanel1->setBackColor2(QColor(0, 128, 0));
    GradPanel1->setBordercolor(Qt::white);
    GradPanel1->setBorderWidth(2);
    GradPanel1->setStyleSheet(QStringLiteral("QLabel, QCheckBox { color: white; }"));
    top->addWidget(GradPanel1, 1);
    CaBut = new GlossButton(QStringLiteral("Esc 離開"), this);
    CaBut->setMinimumSize(100, 32);
    top->addWidget(CaBut, 0, Qt::AlignTop);
    outer->addLayout(top);

    auto *panel = new QHBoxLayout(GradPanel1);
    panel->setContentsMargins(8, 6, 8, 6);
    auto *filters = new QGridLayout;
    Label1[0] = new QLabel(QStringLiteral("租書日期"), GradPanel1);
    Label1[1] = new QLabel(QStringLiteral("～"), GradPanel1);
    for (int i = 0; i < 2; ++i) {
        // Both ends start at today, so a lookup with untouched dates covers a single day.
        DTPa[size_t(i)] = new QDateEdit(Clock::today(), GradPanel1);
        DTPa[size_t(i)]->setCalendarPopup(true);
        DTPa[size_t(i)]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    // The position of a caption is the filter number by which flatbut_Click reads the tick, so
    // this order has to follow the Filter values and not the layout. The last one, 指定租況, is shown
    // up in the date row.
    const char *const captions[5] = {"指定卡號", "指定書碼", "指定書類", "關鍵書名", "指定租況"};
    for (int i = 0; i < 5; ++i)
        Chk[size_t(i)] = new QCheckBox(QString::fromUtf8(captions[i]), GradPanel1);
    for (int i : {0, 1, 2}) {
        Txt[size_t(i)] = new QLineEdit(GradPanel1);
    }
    // Keeps the input method out of the book code box, so keystrokes arrive as typed and are not
    // composed into Chinese characters.
    Txt[1]->setAttribute(Qt::WA_InputMethodEnabled, false);
    Cmbb = new QComboBox(GradPanel1);
    Cmba = new QComboBox(GradPanel1);
    flatbut = new flatbutton(GradPanel1);
    flatbut->setObjectName(QStringLiteral("flatbut"));
    flatbut->setCaption(QStringLiteral("開始查詢(&S)"));
    flatbut->setMinimumHeight(30);
    filters->addWidget(Label1[0], 0, 0);
    auto *period = new QHBoxLayout;
    period->addWidget(DTPa[0]);
    period->addWidget(Label1[1]);
    period->addWidget(DTPa[1]);
    period->addSpacing(12);
    period->addWidget(Chk[4]);
    period->addWidget(Cmba);
    period->addStretch();
    filters->addLayout(period, 0, 1, 1, 2);
    filters->addWidget(Chk[0], 1, 0);
    filters->addWidget(Txt[0], 1, 1);
    filters->addWidget(Chk[1], 2, 0);
    filters->addWidget(Txt[1], 2, 1);
    filters->addWidget(Chk[2], 3, 0);
    filters->addWidget(Cmbb, 3, 1);
    filters->addWidget(Chk[3], 4, 0);
    filters->addWidget(Txt[2], 4, 1);
    filters->addWidget(flatbut, 4, 2);
    filters->setColumnStretch(1, 1);
    panel->addLayout(filters, 3);
    auto *line = new QFrame(GradPanel1);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: white;"));
    panel->addWidget(line);
    auto *sums = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        Labsum[size_t(i)] = new QLabel(totalPrefixes().at(i) + QStringLiteral("0"), GradPanel1);
        // The label's own style sheet wins over the white that GradPanel1 sets for the labels
        // inside it.
        Labsum[size_t(i)]->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(kTotalColours[i])));
        // The first four totals fill the left column and the other six the right one: i = 4 lands
        // in row 0 and i = 9 in row 5 of column 1.
        if (i < 4)
            sums->addWidget(Labsum[size_t(i)], i, 0);
        else
            sums->addWidget(Labsum[size_t(i)], i - 4, 1);
    }
    panel->addLayout(sums, 2);

    auto *picked = new QHBoxLayout;
    Label2[0] = new QLabel(QStringLiteral("書碼"), this);
    Label2[1] = new QLabel(QStringLiteral("書名"), this);
    Txt[3] = new QLineEdit(this);
    Txt[4] = new QLineEdit(this);
    Txt[3]->setReadOnly(true);
    Txt[4]->setReadOnly(true);
    picked->addWidget(Label2[0]);
    picked->addWidget(Txt[3], 1);
    picked->addWidget(Label2[1]);
    picked->addWidget(Txt[4], 2);
    outer->addLayout(picked);

    HFGrid = new FlexGrid(this);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Headers without rows, so the columns are already visible before the first lookup.
    HFGrid->setData(bookHeaders(), {});
    outer->addWidget(HFGrid, 3);
    LView = new QTreeWidget(this);
    outer->addWidget(LView, 2);
    // One column for the running number, then ten for the fields of a rental line. ListBookRentals
    // puts the number in front of each row, so a field's column here is its index in the row plus
    // one.
    ReportList::setColumns(LView, {{QStringLiteral("編號"), 700},
                                   {QStringLiteral("卡號"), 1400},
                                   {QStringLiteral("類別"), 900},
                                   {QStringLiteral("租況"), 700},
                                   {QStringLiteral("租金"), 700},
                                   {QStringLiteral("國際書碼"), 1800},
                                   {QStringLiteral("書籍類別"), 1100},
                                   {QStringLiteral("書名"), 2400},
                                   {QStringLiteral("集數"), 700},
                                   {QStringLiteral("限還日期"), 1100},
                                   {QStringLiteral("還書日期"), 1100}});

    // Mouse, access key, Space or Enter: the lookup runs whichever it was.
    connect(flatbut, &flatbutton::Click, this, [this](int) { flatbut_Click(); });
    connect(CaBut, &GlossButton::Click, this, &Frm_bk_fastdir::closeWindow);
    // An arrow picks the row it moved to.
    EventHook::onRowPick(HFGrid, QEvent::KeyRelease, [this] { pickRow(HFGrid->Row()); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            closeWindow();
            return true;
        }
        return false;
    });
    // Set by hand because the state filter was created after the other filters but sits beside the
    // dates, and should be reached right after them.
    publicMod::setTabOrder({DTPa[0], DTPa[1], Chk[4], Cmba, Chk[0], Txt[0], Chk[1], Txt[1], Chk[2], Cmbb, Chk[3], Txt[2],
                            flatbut, CaBut, HFGrid, LView});
    LoadFilterLists();
    resize(1000, 640);
    publicMod::CenterForm(this, 0, -1000);
}

// Empties each box before filling it, so a second call does not double the entries. The category
// list may be empty; Cmbb then has no current item and its currentText() is an empty string.
void Frm_bk_fastdir::LoadFilterLists()
{
    Cmbb->clear();
    Cmbb->addItems(categories());
    if (Cmbb->count() > 0)
        Cmbb->setCurrentIndex(0);
    Cmba->clear();
    Cmba->addItems(states());
    Cmba->setCurrentIndex(0);
}

// Maps a filter to the widget its value is typed or chosen in, so a refusal can put the cursor
// there. The pairs have to agree with the order of f.values in flatbut_Click. FilterCount is no
// filter and gives nullptr, which the caller tests for.
QWidget *Frm_bk_fastdir::valueBox(Filter filter) const
{
    switch (filter) {
    case Card: return Txt[0];
    case Code: return Txt[1];
    case Category: return Cmbb;
    case Title: return Txt[2];
    case State: return Cmba;
    case FilterCount: break;
    }
    return nullptr;
}

// Runs one lookup from the current state of the boxes. A refused input ends it before search(), so
// the grid and totals of the previous lookup stay on screen.
void Frm_bk_fastdir::flatbut_Click()
{
    Filters f;
    f.from = DTPa[0]->date();
    f.to = DTPa[1]->date();
    for (int i = 0; i < FilterCount; ++i)
        f.ticked[size_t(i)] = Chk[size_t(i)]->isChecked();
    // Listed in filter order, the same as ticked: position 2 is the category from Cmbb, position 3
    // the title from Txt[2]. Values are passed along even when their box is not ticked.
    f.values = {Txt[0]->text(), Txt[1]->text(), Cmbb->currentText(), Txt[2]->text(), Cmba->currentText()};
    if (const std::optional<Refusal> refused = check(f)) {
        Msg::show(refused->message, Msg::NoIcon, QString(), Msg::Ok, this);
        if (QWidget *box = valueBox(refused->filter))
            box->setFocus();
        return;
    }
    const Result r = search(f);
    QList<QStringList> rows;
    for (const Book &b : r.books)
        rows << bookTexts(b);
    // Each row gets a number in column 0, which moves the book's own texts one column to the
    // right; pickRow counts on that shift.
    MSHFGIRDMod::showNumberedRows(HFGrid, bookHeaders(), rows, ReportList::kGridFit);
    const QStringList totals = totalTexts(r);
    for (int i = 0; i < 10; ++i)
        Labsum[size_t(i)]->setText(totals.at(i));
    // Said last, after the grid and totals already show what the result holds, so the message does
    // not sit over figures from the previous lookup.
    if (!r.error.isEmpty())
        Msg::show(QStringLiteral("查詢失敗:\n") + r.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

// Row 0 is the header and a grid without books has no other row, so both bounds are needed. The
// code is read from column 1 and the title from column 3, column 0 being the row number.
void Frm_bk_fastdir::pickRow(int row)
{
    if (row < 1 || row >= HFGrid->Rows())
        return;
    ListBookRentals(HFGrid->TextMatrix(row, 1), HFGrid->TextMatrix(row, 3));
}

// Shows the picked book and its rentals. The period comes from the date boxes as they stand at the
// moment of the pick.
void Frm_bk_fastdir::ListBookRentals(const QString &code, const QString &title)
{
    Txt[3]->setText(code);
    Txt[4]->setText(title);
    LView->clear();
    const Lines lines = bookLines(code, DTPa[0]->date(), DTPa[1]->date());
    int n = 0;
    for (const QStringList &row : lines.rows) {
        // Keys are display columns. The state is row.at(2) in the loaded line, but the number put
        // in front moves it to column 3. Rented is red, returned blue, withdrawn green, and
        // another state keeps the default colour.
        QMap<int, QColor> colour;
        const QString &state = row.at(2);
        if (state == QStringLiteral("已租"))
            colour[3] = QColor(255, 0, 0);
        else if (state == QStringLiteral("已還"))
            colour[3] = QColor(0, 0, 255);
        else if (state == QStringLiteral("已退"))
            colour[3] = QColor(0, 128, 0);
        ReportList::addLine(LView, QStringList{QString::number(++n)} + row, colour);
    }
    ReportList::widenToContents(LView);
    if (!lines.error.isEmpty())
        Msg::show(QStringLiteral("查詢失敗:\n") + lines.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_bk_fastdir::closeWindow()
{
    publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}
