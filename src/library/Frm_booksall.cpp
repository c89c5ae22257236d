/*
 * Finds records in the book library, stages chosen ones with adjusted attributes, and transfers
 * the staged rows into the shop's stock. A search fills m_found and the grid, whose row numbers
 * serve as indexes into m_found; staging turns the picked records into rows kept both in m_staged
 * and in LView. These two must stay in step, entry for entry, because deleting and clearing up
 * after a transfer work by position in both. The transfer runs on a worker with a copy of the
 * rows, and m_running holds back staging, deleting, a second transfer and leaving until it ends.
 */
#include "library/Frm_booksall.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "db/QueryFacade.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/ReportListView.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_booksall, 45, "總庫建書");

namespace {
// Auto-default is switched off because in a dialog Qt lets such a button answer the Enter key,
// which here belongs to the search box.
QPushButton *tallPlainButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setMinimumHeight(26);
    return b;
}
}  // namespace

Frm_booksall::Frm_booksall() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("總庫建書"));
    // Laid to fit a 1024 x 768 screen under the menu strip: captionless
    // strips with a thin header, the attribute boxes in two columns, the two
    // lists taking what height is left (they scroll).
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);

    auto *search = new GradPanel(QString(), this);
    search->setHeaderHeight(6);
    auto *s = new QHBoxLayout(search);
    s->setContentsMargins(6, search->HeaderHeight() + 4, 6, 4);
    const char *const options[] = {"國際書碼", "書名", "建檔日期(格式:2011/1/1)", "作者", "出版社", "類別"};
    // The order of the captions is a rule: criterion() turns the position of the checked button
    // straight into a LibraryStaging::Criterion. The buttons share one parent, so checking one
    // unchecks the others, and a click sends the cursor back to the input box.
    for (int i = 0; i < 6; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(options[i]), search);
        s->addWidget(Opta[size_t(i)]);
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this] { Txtbarcode->setFocus(); });
    }
    Opta[0]->setChecked(true);
    auto *input = new QVBoxLayout;
    input->setSpacing(2);
    DTPa = new QDateEdit(Clock::today(), search);
    DTPa->setDisplayFormat(QStringLiteral("yyyy/M/d"));
    DTPa->setCalendarPopup(true);
    Txtbarcode = new QLineEdit(search);
    QFont big(QStringLiteral("標楷體"));
    big.setBold(true);
    big.setPointSizeF(20.25);
    Txtbarcode->setFont(big);
    input->addWidget(DTPa);
    input->addWidget(Txtbarcode);
    s->addWidget(new QLabel(QStringLiteral("輸入"), search));
    s->addLayout(input, 1);
    Cmba = new QComboBox(search);
    Cmba->addItems({QStringLiteral("漫畫類"), QStringLiteral("小說類"), QStringLiteral("武俠類")});
    s->addWidget(Cmba);
    CaBut = new GlossButton(QStringLiteral("Esc 離開"), search);
    CaBut->setMinimumSize(90, 30);
    s->addWidget(CaBut);
    v->addWidget(search);

    HFGrid = new FlexGrid(this);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    HFGrid->setToolTip(QStringLiteral("選取方式:按Shift+滑鼠左鍵"));
    HFGrid->setRows(1);
    HFGrid->setCols(1);
    HFGrid->setMinimumHeight(80);
    v->addWidget(HFGrid, 1);

    auto *pick = new GradPanel(QString(), this);
    pick->setHeaderHeight(6);
    auto *p = new QHBoxLayout(pick);
    p->setContentsMargins(6, pick->HeaderHeight() + 3, 6, 3);
    Command1 = tallPlainButton(QStringLiteral("全選"), pick);
    Command2 = tallPlainButton(QStringLiteral("選取加入暫存區"), pick);
    Cmbb = new QComboBox(pick);
    TxtName = new QLineEdit(pick);
    TxtArks = new QLineEdit(pick);
    Command3 = tallPlainButton(QStringLiteral("調整清空"), pick);
    Label1[1] = new QLabel(QStringLiteral("總計:0本"), pick);
    p->addWidget(Command1);
    p->addWidget(Command2);
    p->addWidget(new QLabel(QStringLiteral("調書類"), pick));
    p->addWidget(Cmbb);
    p->addWidget(new QLabel(QStringLiteral("書名"), pick));
    p->addWidget(TxtName, 1);
    p->addWidget(new QLabel(QStringLiteral("櫃位"), pick));
    p->addWidget(TxtArks);
    p->addWidget(Command3);
    p->addWidget(Label1[1]);
    v->addWidget(pick);

    // The attribute boxes in the order 0 to 6, 12, 7, 8, 9, read down the
    // first column and on down the second, 單位 and 進價折數 side by side at
    // the foot of the second.
    auto *lower = new QHBoxLayout;
    auto *attributes = new QGroupBox(QStringLiteral("< 本次選取書{屬性調整} >"), this);
    auto *a = new QGridLayout(attributes);
    a->setContentsMargins(6, 2, 6, 4);
    a->setVerticalSpacing(1);
    a->setHorizontalSpacing(4);
    const char *const labels[] = {"庫存", "當日借出", "當日時間", "本書18禁", "書況", "完篇", "套書編號",
                                  "外借租金", "內閱租金", "是否折扣", "單位", "進價折數", "租金對象"};
    const char *const hints[] = {"", "-1:內外借,0:當日,2:2天後", "下午10點才可外借", "0:無,1:18禁",
                                 "0:正常,1:缺頁,2:損毀,3:賣出4:遺失,5:其它", "0:否,1:是", "", "0:依租費設定",
                                 "0:依租費設定", "0:否,1:是", "", "", "0:全部,1:零租,2:點數,3:內閱"};
    // The boxes start with the values of a fresh Attributes object. Command2_Click later fills
    // another such object from the boxes by the same 13 indexes, so labels, hints and boxes must
    // keep this numbering.
    const LibraryStaging::Attributes defaults;
    for (int i = 0; i < 13; ++i) {
        Txt[size_t(i)] = new QLineEdit(defaults.Txt[size_t(i)], attributes);
        Txt[size_t(i)]->setMaximumWidth(70);
    }
    // Holds box indexes by column and row; 11 is missing because it gets its own place below. Each
    // column takes three grid columns for label, box and hint: the second column's second row is
    // index 12, with its label in grid column 3, its box in 4 and its hint in 5.
    const std::array<std::array<int, 6>, 2> columns{{{0, 1, 2, 3, 4, 5}, {6, 12, 7, 8, 9, 10}}};
    for (int c = 0; c < 2; ++c)
        for (int row = 0; row < 6; ++row) {
            const int i = columns[size_t(c)][size_t(row)];
            a->addWidget(new QLabel(QString::fromUtf8(labels[i]), attributes), row, 3 * c);
            a->addWidget(Txt[size_t(i)], row, 3 * c + 1);
            // Tests the first character, so an empty hint adds no label and leaves its cell free.
            if (*hints[i])
                a->addWidget(new QLabel(QString::fromUtf8(hints[i]), attributes), row, 3 * c + 2);
        }
    auto *rate = new QHBoxLayout;
    rate->addWidget(new QLabel(QString::fromUtf8(labels[11]), attributes));
    rate->addWidget(Txt[11]);
    rate->addStretch();
    // This cell is the hint place of index 10, free because that hint is empty. A hint given to 10
    // would land in the same cell as this box.
    a->addLayout(rate, 5, 5);
    a->setColumnMinimumWidth(2, 6);
    a->setRowStretch(6, 1);
    lower->addWidget(attributes);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LView->setMinimumWidth(200);
    right->addWidget(LView, 1);
    // Shares the column with LView; setRunning shows one and hides the other, so the log stands
    // where the list was during a transfer.
    Frame2 = new QGroupBox(QStringLiteral("< 轉入店內書庫中,請稍後 >"), this);
    auto *f = new QVBoxLayout(Frame2);
    f->setContentsMargins(4, 2, 4, 2);
    TxtMsg = new QPlainTextEdit(Frame2);
    TxtMsg->setReadOnly(true);
    TxtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    f->addWidget(TxtMsg, 1);
    right->addWidget(Frame2, 1);
    // The staging strip in two rows, so the list keeps its width.
    Command4 = tallPlainButton(QStringLiteral("清空暫存"), this);
    Label1[2] = new QLabel(QStringLiteral("暫存:0本"), this);
    Command5 = tallPlainButton(QStringLiteral("單筆刪除"), this);
    Check1 = new QCheckBox(QStringLiteral("建立進書記錄"), this);
    Command6 = tallPlainButton(QStringLiteral("轉入店內書庫"), this);
    auto *staging = new QHBoxLayout;
    staging->addWidget(Command4);
    staging->addWidget(Label1[2]);
    staging->addStretch();
    staging->addWidget(Command5);
    right->addLayout(staging);
    auto *transferRow = new QHBoxLayout;
    transferRow->addStretch();
    transferRow->addWidget(Check1);
    transferRow->addWidget(Command6);
    right->addLayout(transferRow);
    lower->addLayout(right, 1);
    v->addLayout(lower);

    connect(CaBut, &GlossButton::Click, this, &Frm_booksall::CaBut_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_booksall::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frm_booksall::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frm_booksall::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Frm_booksall::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Frm_booksall::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Frm_booksall::Command6_Click);
    // activated fires on the user's choice, also when the same entry is picked again, so a
    // category can be put back into the box after the text was changed. With another search option
    // checked the choice has no effect.
    connect(Cmba, &QComboBox::activated, this, [this] {
        if (Opta[5]->isChecked())
            Txtbarcode->setText(Cmba->currentText());
    });
    // Used for a changed date and for the picker gaining focus. The second is needed because
    // dateChanged stays silent when the wanted date is the one already shown. The text has no
    // leading zeros, as in 2011/1/1.
    const auto dateIntoBox = [this] {
        if (Opta[2]->isChecked())
            Txtbarcode->setText(DTPa->date().toString(QStringLiteral("yyyy/M/d")));
    };
    connect(DTPa, &QDateEdit::dateChanged, this, dateIntoBox);
    EventHook::on(DTPa, QEvent::FocusIn, [dateIntoBox](QEvent *) {
        dateIntoBox();
        return false;
    }, this);
    EventHook::on(Txtbarcode, QEvent::FocusIn, [this](QEvent *) {
        Txtbarcode->setStyleSheet(QStringLiteral("background: rgb(255, 255, 192)"));
        return false;
    }, this);
    EventHook::on(Txtbarcode, QEvent::FocusOut, [this](QEvent *) {
        Txtbarcode->setStyleSheet(QString());
        return false;
    }, this);
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        if (key->key() == Qt::Key_Escape) {
            CaBut_Click();
            return true;
        }
        // Enter starts a search when the key was meant for the input box; both Enter keys are
        // passed on as 13, the one code Txtbarcode_KeyDown accepts.
        if (target == Txtbarcode && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Txtbarcode_KeyDown(13);
            return true;
        }
        return false;
    });

    Frame2->hide();
    // Wider than the first layout's 925 x 643, so the staging list beside the
    // attribute boxes shows more of its columns.
    resizeWithinScreen(QSize(1000, 643));
    publicMod::CenterForm(this, 0, -800);
    // Txtbarcode first; then the boxes as they read, down each column of
    // attributes; the date picker above the input box closes the round.
    publicMod::setTabOrder({Txtbarcode, Cmba, HFGrid, Command1, Command2, Cmbb, TxtName, TxtArks, Command3,
                            Txt[0], Txt[1], Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], Txt[12], Txt[7], Txt[8],
                            Txt[9], Txt[10], Txt[11], LView, Command4, Command5, Check1, Command6, DTPa});
    PrepareLists();
    Txtbarcode->setFocus();  // a code scanned as the window opens goes into the input box
}

// Loads the category choices and sets up an empty staging list with its headings.
void Frm_booksall::PrepareLists()
{
    Cmbb->clear();
    // The blank first entry means that the category is left unadjusted. Command2_Click relies on
    // its being at index 0.
    Cmbb->addItem(QString());
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 類別 WHERE 類別 <> '' ORDER BY 類別 ASC"));
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext())
        Cmbb->addItem(rs.text(QStringLiteral("類別")));
    Cmbb->setCurrentIndex(0);
    LView->clear();
    // Emptied together with LView, so that both start with no entries.
    m_staged.clear();
    QStringList headings;
    for (const LibraryStaging::Column &c : LibraryStaging::columns())
        headings << QString::fromUtf8(c.heading);
    LView->setHeaderLabels(headings);
    // Each listed width is divided by 15 in whole numbers, so 1500 becomes 100 pixels. The loop
    // reads 25 entries without a bounds check, so columns() has to hold at least that many.
    for (int i = 0; i < 25; ++i)
        LView->setColumnWidth(i, LibraryStaging::columns()[size_t(i)].width / 15);
}

LibraryStaging::Criterion Frm_booksall::criterion() const
{
    // The button's position is the criterion's value. With no button checked the search goes by
    // code.
    for (int i = 0; i < 6; ++i)
        if (Opta[size_t(i)]->isChecked())
            return LibraryStaging::Criterion(i);
    return LibraryStaging::Criterion::Code;
}

// Cleans the typed text, searches by the checked option and puts the result in m_found and the
// grid. Empty input leaves the present result as it is.
void Frm_booksall::Txtbarcode_KeyDown(int KeyCode)
{
    if (KeyCode != 13)
        return;
    QString text = Txtbarcode->text();
    // Single quotes are taken out before the emptiness test, so O'Neil is searched as ONeil and a
    // text of quotes alone counts as empty. Blanks are trimmed for the test but stay in the text
    // that is searched.
    text.remove(QLatin1Char('\''));
    if (text.trimmed().isEmpty())
        return;
    const LibraryStaging::Found f = LibraryStaging::search(criterion(), text);
    // Leaves before m_found is replaced, so the earlier result stays in the grid and can still be
    // staged.
    if (f.badDate) {
        Txtbarcode->setFocus();
        Msg::show(LibraryStaging::kBadDate, Msg::Critical, QStringLiteral("建檔日期"), Msg::Ok, this);
        return;
    }
    // The box is emptied after a search by code so that the next scanned code doesn't get appended
    // to this one. Other searches keep their text for changing.
    if (f.codeSearch)
        Txtbarcode->clear();
    if (!f.error.isEmpty())
        Msg::show(QStringLiteral("總書庫讀取失敗:\n") + f.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    // Taken over after an error too, so the grid shows whatever records the failed search returned
    // and not the previous result.
    m_found = f.records;
    showFound();
}

// Redraws the grid from m_found, one row for each record in the same order; the values of a row
// must follow the order of the headings given below.
void Frm_booksall::showFound()
{
    QList<QStringList> rows;
    for (const LibraryRecord &r : m_found)
        rows << QStringList{r.dateText(), r.INTERBKBAR, r.CLASSES,   r.ARKS,    r.BKName,
                            r.PORGY,      r.MARKSPRICE, r.ASERIES, r.PENSTER, r.BKCONCERN};
    // Midnight dates as days, every column as wide as its longest text (the
    // narrower fit of the record lists cut the dates and the codes short).
    MSHFGIRDMod::showNumberedRows(HFGrid,
                                  {QStringLiteral("建檔日期"), QStringLiteral("國際書碼"), QStringLiteral("類別"),
                                   QStringLiteral("櫃位"), QStringLiteral("書名"), QStringLiteral("集數"),
                                   QStringLiteral("定價"), QStringLiteral("系列"), QStringLiteral("作者"),
                                   QStringLiteral("出版社")},
                                  rows, MSHFGIRDMod::ColumnFit{.dates = MSHFGIRDMod::DateCells::MidnightAsDay});
    Label1[1]->setText(QStringLiteral("總計:") + QString::number(m_found.size()) + QStringLiteral("本"));
}

// Selects the whole result for staging; without a result it asks for a search first.
void Frm_booksall::Command1_Click()
{
    if (m_found.isEmpty()) {
        Msg::show(QStringLiteral("請先執行查詢"), Msg::Critical, QStringLiteral("全選"), Msg::Ok, this);
        return;
    }
    HFGrid->setRow(1);
    HFGrid->selectAll();
    HFGrid->setFocus();
}

// Appends to both lists, so the new row has the same position in m_staged and in LView. Adding to
// one of them alone would make later deletions hit the wrong book.
void Frm_booksall::addStagedRow(const LibraryStaging::StagedRow &row)
{
    m_staged.append(row);
    QStringList texts;
    for (const QString &t : row)
        texts << t;
    LView->addTopLevelItem(new QTreeWidgetItem(texts));
}

void Frm_booksall::showStagedCount()
{
    Label1[2]->setText(QStringLiteral("暫存:") + QString::number(m_staged.size()) + QStringLiteral("本"));
}

// Stages the selected records with the attribute values the boxes hold at this moment. Later
// changes to the boxes don't alter rows already staged.
void Frm_booksall::Command2_Click()
{
    if (m_running || m_found.isEmpty())
        return;
    // The picked rows in grid order, whichever way the selection was made.
    QList<int> picked;
    for (const QTableWidgetSelectionRange &range : HFGrid->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            if (!picked.contains(r))
                picked << r;
    // Without a selection the current row is taken, so a single book can be staged by just moving
    // to it.
    if (picked.isEmpty() && HFGrid->currentRow() >= 0)
        picked << HFGrid->currentRow();
    // Ranges need not come in row order: rows 5 to 6 picked before 2 to 3 may be gathered as 5, 6,
    // 2, 3 and are staged as 2, 3, 5, 6.
    std::sort(picked.begin(), picked.end());
    LibraryStaging::Attributes a;
    for (int i = 0; i < 13; ++i)
        a.Txt[size_t(i)] = Txt[size_t(i)]->text();
    // Index 0 is the blank entry and gives an empty category; a later index gives that entry's
    // text.
    a.category = Cmbb->currentIndex() > 0 ? Cmbb->currentText() : QString();
    a.title = TxtName->text();
    a.shelf = TxtArks->text();
    // A grid row that has no record behind it is passed over. The number given to stage() grows
    // along, as addStagedRow lengthens the list each time: with 4 rows staged, the next two get 5
    // and 6.
    for (int r : picked)
        if (r >= 0 && r < m_found.size())
            addStagedRow(LibraryStaging::stage(m_found[r], a, int(m_staged.size()) + 1, Clock::today()));
    ReportListView::fitColumns(LView);  // widened to what the rows show, never narrowed
    showStagedCount();
}

// Resets the three overrides for category, title and shelf. The attribute boxes and the rows
// already staged stay as they are.
void Frm_booksall::Command3_Click()
{
    Cmbb->setCurrentIndex(0);
    TxtName->clear();
    TxtArks->clear();
}

void Frm_booksall::Command4_Click()
{
    if (m_running)
        return;
    if (m_staged.isEmpty()) {
        Msg::show(QStringLiteral("暫存區無資料!!"), Msg::Information, QStringLiteral("清空暫存"), Msg::Ok, this);
        return;
    }
    m_staged.clear();
    // Removes and deletes the rows; QTreeWidget::clear leaves the headings in place.
    LView->clear();
    showStagedCount();
}

// Removes one row for each click, even if several are selected: the search runs from the bottom
// and stops at the first selected row. With rows 2 and 5 selected, 5 goes. With none selected
// nothing changes.
void Frm_booksall::Command5_Click()
{
    if (m_running)
        return;
    if (m_staged.isEmpty()) {
        Msg::show(QStringLiteral("暫存區無資料!!"), Msg::Information, QStringLiteral("單筆刪除"), Msg::Ok, this);
        return;
    }
    for (int i = LView->topLevelItemCount() - 1; i >= 0; --i)
        if (LView->topLevelItem(i)->isSelected()) {
            // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
            // The same index is then removed from m_staged to keep the two lists matched.
            delete LView->takeTopLevelItem(i);
            m_staged.removeAt(i);
            break;
        }
    showStagedCount();
}

// Called with true before a transfer and false after it. The flag is needed besides the disabled
// buttons, since Escape reaches CaBut_Click directly.
void Frm_booksall::setRunning(bool on)
{
    // While books go in, the list and its buttons wait (the run's progress
    // window over them offers 停止).
    m_running = on;
    for (QWidget *w : std::initializer_list<QWidget *>{Command2, Command4, Command5, Command6, CaBut, LView, Check1})
        w->setEnabled(!on);
    Frame2->setVisible(on);
    LView->setVisible(!on);
}

// Asks first, then transfers the staged rows, reports the totals and takes the handled rows off
// the list. An answer other than yes leaves everything as it was.
void Frm_booksall::Command6_Click()
{
    if (m_running)
        return;
    if (m_staged.isEmpty()) {
        Msg::show(QStringLiteral("暫存區無資料!!"), Msg::Information, QStringLiteral("轉入店內書庫"), Msg::Ok, this);
        return;
    }
    if (Msg::show(QStringLiteral("確定轉入書庫?\n當轉入完成後,將自動清除暫存資料!!"), Msg::Question,
                  QStringLiteral("轉入店內書庫"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    TxtMsg->clear();
    setRunning(true);
    // The transfer goes off the screen's thread, each book a posting of its
    // own; the log shows each row as the run hands it over, and 停止 ends the
    // run after the current book.
    const QList<LibraryStaging::StagedRow> rows = m_staged;
    // Like the copy of the rows, this is read before the job starts, because the worker may not
    // ask the check box.
    const bool stockIn = Check1->isChecked();
    LibraryStaging::Totals t;
    JobProgress::run(this, QStringLiteral("轉入店內書庫"), [&](BackgroundJob &job) {
        // The callback gets the whole log each time, and shown remembers how much of it has been
        // passed on. If the log grows from 40 to 65 characters, the 25 from position 40 are sent.
        // The length is taken from the log itself, before carriage returns are dropped, so the
        // positions keep fitting.
        qsizetype shown = 0;
        t = LibraryStaging::transfer(rows, stockIn, [&](const QString &log) {
            QString more = log.mid(shown).remove(QLatin1Char('\r'));
            shown = log.size();
            QMetaObject::invokeMethod(this, [this, more] {
                // insertPlainText writes at the cursor, which a click in the log may have moved,
                // so the cursor goes to the end first. The second move keeps the newest text in
                // view.
                TxtMsg->moveCursor(QTextCursor::End);
                TxtMsg->insertPlainText(more);
                TxtMsg->moveCursor(QTextCursor::End);
            }, Qt::QueuedConnection);
            return true;
        }, &job);
    });
    // The list is visible and the buttons are enabled again before the summary message appears.
    setRunning(false);
    Msg::show(LibraryStaging::summary(t), t.failed > 0 ? Msg::Warning : Msg::Information, QStringLiteral("轉入書庫"),
              Msg::Ok, this);
    TxtMsg->clear();
    // The rows handled leave the list; a stopped run keeps those not reached.
    const qsizetype handled = t.created + t.repeats + t.failed;
    // Counts on the rows being handled from the top of the list, with repeats and failures leaving
    // it as well. Of 10 rows, a run stopped after 3 created, 1 repeated and 1 failed drops the
    // first 5 and keeps the other 5. The test for an empty list guards removeFirst, which needs an
    // entry.
    for (qsizetype i = 0; i < handled && !m_staged.isEmpty(); ++i) {
        m_staged.removeFirst();
        delete LView->takeTopLevelItem(0);
    }
    showStagedCount();
}

void Frm_booksall::CaBut_Click()
{
    if (m_running)
        return;
    // The unloading waits for the event loop, so the click or key handler that called this has
    // returned before the window goes. With the window as context, the call is dropped if the
    // window is destroyed earlier.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
