/*
 * Builds the transaction history window and feeds its three lists and six totals from BookLog
 * queries. A code handed over by openFor or scanned into the box goes through LoadBookHistory, a
 * category search through Cmda_Click, and both end in showHistory, the one place that writes the
 * lists and totals. Each of the two search rows has its own range tick and date pair, so changing
 * one leaves the other search alone. The scan path looks the book up and fills the header boxes
 * before it reads the history.
 */
#include "books/Frm_books_log.h"

#include "books/CatalogueChecks.h"
#include "books/TextGridView.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_books_log);

namespace {

// Starts on today, so while the range boxes stay ticked, as the constructor leaves them, both ends
// of a period are today until someone picks other days.
QDateEdit *dayBox(QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    box->setDate(Clock::today());
    return box;
}

FlexGrid *listGrid(QWidget *parent)
{
    auto *grid = new FlexGrid(parent);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

}  // namespace

Frm_books_log::Frm_books_log() : BookToolWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("書籍歷史交易記錄"));
    auto *outer = new QVBoxLayout(scrollingContent());

    auto *bookRow = new QHBoxLayout;
    const char *captions[] = {"國際書碼", "書名", "書類", "集數"};
    // The position in captions is the position in Txt, and showHistory and TxtBar_KeyDown write by
    // that same order. The title box gets three times the stretch of the others.
    for (int i = 0; i < 4; ++i) {
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setReadOnly(true);
        bookRow->addWidget(new QLabel(QString::fromUtf8(captions[i]), this));
        bookRow->addWidget(Txt[size_t(i)], i == 1 ? 3 : 1);
    }
    CaBut = new GlossButton(QStringLiteral("Esc 離開"), this);
    CaBut->setMinimumSize(110, 32);
    bookRow->addWidget(CaBut);
    outer->addLayout(bookRow);

    GradP1 = new GradPanel(this);
    GradP1->setHeaderVisible(false);
    auto *areas = new QGridLayout(GradP1);
    TxtBar = new QLineEdit(GradP1);
    publicMod::MakeCodeBox(TxtBar);
    LabBar = new QLabel(GradP1);
    LabBar->setStyleSheet(QStringLiteral("color: #c00000;"));
    Chka = new QCheckBox(QStringLiteral("日期範圍"), GradP1);
    DTPb[0] = dayBox(GradP1);
    DTPb[1] = dayBox(GradP1);
    areas->addWidget(new QLabel(QStringLiteral("書碼查詢"), GradP1), 0, 0);
    areas->addWidget(TxtBar, 0, 1, 1, 2);
    areas->addWidget(Chka, 0, 3);
    areas->addWidget(DTPb[0], 0, 4);
    areas->addWidget(new QLabel(QStringLiteral("至"), GradP1), 0, 5);
    areas->addWidget(DTPb[1], 0, 6);
    areas->addWidget(LabBar, 0, 7, 1, 4);

    Cmba = new QComboBox(GradP1);
    Cmda = new GlossButton(QStringLiteral("確定"), GradP1);
    Cmda->setMinimumSize(80, 28);
    Chk = new QCheckBox(QStringLiteral("日期範圍"), GradP1);
    DTPa[0] = dayBox(GradP1);
    DTPa[1] = dayBox(GradP1);
    areas->addWidget(new QLabel(QStringLiteral("書類查詢"), GradP1), 1, 0);
    areas->addWidget(Cmba, 1, 1);
    areas->addWidget(Cmda, 1, 2);
    areas->addWidget(Chk, 1, 3);
    areas->addWidget(DTPa[0], 1, 4);
    areas->addWidget(new QLabel(QStringLiteral("至"), GradP1), 1, 5);
    areas->addWidget(DTPa[1], 1, 6);
    // The order matters: Cmda_Click reads button 1 as returned and button 2 as rented.
    const char *states[] = {"全部", "已還", "已租"};
    for (int i = 0; i < 3; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(states[i]), GradP1);
        areas->addWidget(Opta[size_t(i)], 1, 7 + i);
    }
    auto *note = new QLabel(QStringLiteral("書類查詢,當指定租況=已租.已還時;只影響租書記錄"), GradP1);
    areas->addWidget(note, 2, 7, 1, 4);
    areas->setColumnStretch(10, 1);
    areas->setContentsMargins(8, 6, 8, 6);
    // The panel does not ask its layout for room: three rows of boxes.
    GradP1->setMinimumHeight(3 * 34 + 12);
    GradP1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    outer->addWidget(GradP1);

    HFGrid = listGrid(this);
    HFGrida = listGrid(this);
    HFGridb = listGrid(this);
    // Same order as History::totals, which showHistory copies box by box: 0 to 3 belong to the
    // rentals, 4 to the sales, 5 to the condition records.
    const char *totals[] = {"合計租金", "合計扣金", "合計租點", "合計扣點", "銷售金額", "書況金額"};
    for (int i = 0; i < 6; ++i) {
        Txtc[size_t(i)] = new QLineEdit(QStringLiteral("0"), this);
        Txtc[size_t(i)]->setReadOnly(true);
        Txtc[size_t(i)]->setAlignment(Qt::AlignRight);
        Txtc[size_t(i)]->setMaximumWidth(110);
    }
    // Puts a caption and a run of total boxes above a grid. The rentals call with 0 and 4 takes
    // boxes 0 to 3, and its stretch of 3 gives that grid three shares of the spare height against
    // one for each of the others.
    auto section = [&](const QString &caption, FlexGrid *grid, int firstTotal, int totalCount, int stretch) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, this));
        row->addStretch();
        for (int i = firstTotal; i < firstTotal + totalCount; ++i) {
            row->addWidget(new QLabel(QString::fromUtf8(totals[i]), this));
            row->addWidget(Txtc[size_t(i)]);
        }
        outer->addLayout(row);
        grid->setMinimumHeight(110);
        outer->addWidget(grid, stretch);
    };
    section(QStringLiteral("租書記錄"), HFGrid, 0, 4, 3);
    section(QStringLiteral("銷售記錄"), HFGrida, 4, 1, 1);
    section(QStringLiteral("書況記錄"), HFGridb, 5, 1, 1);

    // Starting values.
    LabBar->clear();
    Chka->setChecked(true);
    Chk->setChecked(true);
    Cmba->clear();
    // The entry for all categories must come first, because index 0 is selected below as the
    // starting choice.
    Cmba->addItem(BookLog::kAllCategories);
    Cmba->addItems(StockCheck::categories());
    Cmba->setCurrentIndex(0);
    Opta[0]->setChecked(true);

    connect(CaBut, &GlossButton::Click, this, &Frm_books_log::CaBut_Click);
    connect(Cmda, &GlossButton::Click, this, &Frm_books_log::Cmda_Click);
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        // Esc closes the window whichever control has the key, so it is tested before the scan
        // box.
        if (code == 27) {
            CaBut_Click();
            return true;
        }
        if (target == TxtBar && key->type() == QEvent::KeyPress) {
            // With the box empty any key press goes on, so that TxtBar_KeyDown can show the scan
            // hint; once it holds text only Enter (13) does. Only Enter is reported as handled, so
            // ordinary typing still reaches the box.
            if (TxtBar->text().isEmpty() || code == 13) {
                TxtBar_KeyDown(code);
                return code == 13;
            }
        }
        return false;
    });
    publicMod::setTabOrder({TxtBar, Chka, DTPb[0], DTPb[1], Cmba, Cmda, Chk, DTPa[0], DTPa[1], Opta[0], Opta[1],
                            Opta[2], HFGrid, HFGrida, HFGridb, CaBut});
    resizeWithinScreen(QSize(1180, 760));
    publicMod::CenterForm(this, 0, -500);
    // The cursor waits in the code box, ready for a scan without a click.
    TxtBar->setFocus();
}

void Frm_books_log::openFor(const QString &code)
{
    if (code.isEmpty())
        Msg::show(BookLog::kEmptyCodeHint, Msg::NoIcon, BookLog::kEmptyCodeTitle, Msg::Ok);
    // The cast gives null both when no window came back and when it is of another class; either
    // way there is nothing to fill.
    auto *w = qobject_cast<Frm_books_log *>(BookToolWindow::openFromEditor(QStringLiteral("Frm_books_log"),
                                                                          QStringLiteral("歷史交易記錄")));
    if (!w)
        return;
    // Only the code is written here. Title, category and volume follow from the newest record in
    // showHistory, and false asks for the whole history although the range box starts ticked.
    w->Txt[0]->setText(code);
    w->LoadBookHistory(code, false);
}

// Writes whatever the result holds before reporting an error, so the message box appears over
// lists that already belong to this query.
void Frm_books_log::showHistory(const BookLog::History &h)
{
    showTextGrid(HFGrid, h.rentals);
    showTextGrid(HFGrida, h.sales);
    showTextGrid(HFGridb, h.conditions);
    for (int i = 0; i < 6; ++i)
        Txtc[size_t(i)]->setText(QString::number(h.totals[size_t(i)]));
    // The three values land one place further on: value 0 goes to Txt[1], value 2 to Txt[3].
    // Txt[0], the code, is not touched, and without a newest record the header boxes keep their
    // text.
    if (h.newest)
        for (int i = 0; i < 3; ++i)
            Txt[size_t(i + 1)]->setText((*h.newest)[size_t(i)]);
    if (!h.error.isEmpty())
        Msg::show(QStringLiteral("無法讀取交易記錄:\n") + h.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_books_log::LoadBookHistory(const QString &code, bool useRange)
{
    BookLog::Query q;
    q.code = code;
    // Left unset, the period puts no date limit on the query.
    if (useRange)
        q.period = BookLog::Period{DTPb[0]->date(), DTPb[1]->date()};
    showHistory(BookLog::read(q));
}

// Looks the code up on Enter and loads its history. On a read error or an unknown code it returns
// early, leaving the typed text, the header boxes and the lists as they were.
void Frm_books_log::TxtBar_KeyDown(int KeyCode)
{
    const QString code = TxtBar->text();
    if (code.isEmpty()) {
        LabBar->setText(BookLog::kScanHint);
        return;
    }
    if (KeyCode != 13)
        return;
    QString error;
    const std::optional<std::array<QString, 4>> book = BookLog::book(code, &error);
    // Tested before the book itself, so that a failed read is not reported as a code that does not
    // exist.
    if (!error.isEmpty()) {
        Msg::show(QStringLiteral("無法讀取書籍:\n") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    if (!book) {
        LabBar->setText(BookLog::notFound(code));
        return;
    }
    for (int i = 0; i < 4; ++i)
        Txt[size_t(i)]->setText((*book)[size_t(i)]);
    LabBar->clear();
    LoadBookHistory(code, Chka->isChecked());
    // Emptied only after the history is loaded, so the next scan starts in a clear box rather than
    // being added to the last code.
    TxtBar->clear();
    TxtBar->setFocus();
}

void Frm_books_log::Cmda_Click()
{
    const QString category = Cmba->currentText();
    if (Msg::show(BookLog::categoryQuestion(category), Msg::NoIcon, BookLog::kCategoryTitle, Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    BookLog::Query q;
    q.category = category;
    // Anything but buttons 1 and 2 means all: with 已租 chosen, Opta[1] is off and Opta[2] on, which
    // gives Rented.
    q.state = Opta[1]->isChecked() ? BookLog::State::Returned
              : Opta[2]->isChecked() ? BookLog::State::Rented
                                     : BookLog::State::All;
    if (Chk->isChecked())
        q.period = BookLog::Period{DTPa[0]->date(), DTPa[1]->date()};
    const BookLog::History h = BookLog::read(q);
    showHistory(h);
    // On an error showHistory has already shown its box, so the closing message is kept for a
    // successful read.
    if (h.error.isEmpty())
        Msg::show(BookLog::categoryDone(category), Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_books_log::CaBut_Click()
{
    closeWindow();
}
