/*
 * Builds a window that lists stock movements for a chosen span and kind, and exports the list as a
 * report. The radio buttons and date boxes hold the choice; kind() and range() read them afresh
 * for each listing, and StockRecords supplies the headers, widths, lines and colours to show. The
 * export takes its rows from LView as it stands, so a listing has to come before a report.
 */
#include "stock/Frm_bk_in_out.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "io/HtmlReport.h"
#include "io/ShopFolder.h"
#include "io/objectMod.h"
#include "ui/DisableClose.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/c_Listview.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_in_out, 13, "進退統計");

using namespace StockRecords;

Frm_bk_in_out::Frm_bk_in_out()
{
    setWindowTitle(QStringLiteral("店內〔進書〕〔退書〕管理"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    outer->addLayout(top);

    Frame[0] = new QGroupBox(QStringLiteral("日期設定"), this);
    auto *dates = new QGridLayout(Frame[0]);
    const char *spans[] = {"單日", "單月", "期間"};
    auto *spanGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(spans[i]), Frame[0]);
        spanGroup->addButton(Opta[size_t(i)]);
        dates->addWidget(Opta[size_t(i)], i, 0);
    }
    // The box at index 1 shows year and month but still holds a full date, whose day goes along
    // unseen to StockRecords::range.
    for (size_t i = 0; i < DTPd.size(); ++i) {
        DTPd[i] = new QDateEdit(Frame[0]);
        DTPd[i]->setDisplayFormat(i == 1 ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
        DTPd[i]->setCalendarPopup(true);
    }
    Label1 = new QLabel(QStringLiteral("至"), Frame[0]);
    dates->addWidget(DTPd[0], 0, 1);
    dates->addWidget(DTPd[1], 1, 1);
    dates->addWidget(DTPd[2], 2, 1);
    dates->addWidget(Label1, 2, 2);
    dates->addWidget(DTPd[3], 2, 3);
    top->addWidget(Frame[0]);

    Frame[1] = new QGroupBox(QStringLiteral("進｜退〔書籍〕設定"), this);
    auto *kinds = new QVBoxLayout(Frame[1]);
    const char *kindCaptions[] = {"進書記錄", "退書記錄", "進和退書統計"};
    auto *kindGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Optb[size_t(i)] = new QRadioButton(QString::fromUtf8(kindCaptions[i]), Frame[1]);
        kindGroup->addButton(Optb[size_t(i)]);
        kinds->addWidget(Optb[size_t(i)]);
    }
    top->addWidget(Frame[1]);

    Frame[2] = new QGroupBox(this);
    auto *buttons = new QGridLayout(Frame[2]);
    const char *captions[] = {"簡易統計", "詳細統計", "顯示報表", "Esc 離開"};
    for (int i = 0; i < 4; ++i) {
        CMDBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), Frame[2]);
        CMDBut[size_t(i)]->setMinimumSize(twipsToPixels(1575, this), 34);
        // The index captured here is the case CMDBut_Click switches on, so the order of the
        // captions and that switch must stay matched. The grid below places the buttons in another
        // order, which does not affect the index.
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    buttons->addWidget(CMDBut[0], 0, 0);
    buttons->addWidget(CMDBut[3], 0, 1);
    buttons->addWidget(CMDBut[1], 1, 0);
    buttons->addWidget(CMDBut[2], 1, 1);
    top->addWidget(Frame[2]);
    top->addStretch();

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    outer->addWidget(LView, 1);

    // Escape takes the path of button 3, so leaving by key and leaving by click do the same.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CMDBut_Click(3);
        return true;
    });
    publicMod::setTabOrder({Opta[0], DTPd[0], Opta[1], DTPd[1], Opta[2], DTPd[2], DTPd[3], Optb[0], Optb[1], Optb[2]});
    resize(twipsToPixels(13365, this), twipsToPixels(7140, this));
    publicMod::CenterForm(this, 0, -500);
    // Comes after the radio buttons and date boxes exist, since it sets them. It lists nothing:
    // LView stays empty until a statistics button is pressed.
    SetDefaultChoices();
}

void Frm_bk_in_out::SetDefaultChoices()
{
    // Checking one button clears the others of its group, so the window starts with the month and
    // both kinds chosen. Today in every box makes an untouched period one day long.
    Opta[1]->setChecked(true);
    Optb[2]->setChecked(true);
    for (QDateEdit *d : DTPd)
        d->setDate(Clock::today());
}

Kind Frm_bk_in_out::kind() const
{
    // Both is the fallback when neither of the first two buttons is checked; range() falls back to
    // the period in the same way.
    return Optb[0]->isChecked() ? Kind::StockIn : Optb[1]->isChecked() ? Kind::Return : Kind::Both;
}

Range Frm_bk_in_out::range() const
{
    const Span span = Opta[0]->isChecked() ? Span::Day : Opta[1]->isChecked() ? Span::Month : Span::Period;
    // The four dates go along whatever the span is, and the span tells StockRecords::range which
    // of them count.
    return StockRecords::range(span, DTPd[0]->date(), DTPd[1]->date(), DTPd[2]->date(), DTPd[3]->date());
}

void Frm_bk_in_out::ShowListing(bool detail)
{
    // Cleared before the read, so that after a failure no rows of the former listing remain to be
    // taken for the new one.
    LView->clear();
    const Listing l = detail ? details(kind(), range()) : dailyTotals(kind(), range());
    LView->setColumnCount(int(l.headers.size()));
    LView->setHeaderLabels(l.headers);
    for (int i = 0; i < l.widths.size(); ++i)
        LView->header()->resizeSection(i, twipsToPixels(l.widths[i], this));
    if (!l.error.isEmpty()) {
        Msg::show(QStringLiteral("進退書記錄無法讀取:") + l.error, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    for (const Line &line : l.lines) {
        auto *item = new QTreeWidgetItem(LView, line.cells);
        // The loop runs over the colours, not the cells: columns past the end of that list, and
        // colours other than blue and red, keep the default text colour.
        for (int c = 0; c < line.colours.size(); ++c) {
            if (line.colours[c] == Colour::Blue)
                item->setForeground(c, QColor(0, 0, 255));
            else if (line.colours[c] == Colour::Red)
                item->setForeground(c, QColor(255, 0, 0));
        }
    }
    // Never narrower than the widest cell, so codes and titles show whole.
    for (int i = 0; i < l.widths.size(); ++i) {
        // Measured once the rows are in, because the contents decide the width. With 60 pixels
        // asked for, contents of 90 give a column of 98, while contents of 40 give 48 and the
        // column stays at 60.
        LView->resizeColumnToContents(i);
        LView->header()->resizeSection(i, std::max(twipsToPixels(l.widths[i], this), LView->columnWidth(i) + 8));
    }
    // This message goes with a read that worked, and the rows stay listed behind it; a failed read
    // has already returned above.
    if (!l.message.isEmpty())
        Msg::show(l.message, Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_bk_in_out::ShowReport()
{
    // The name is fixed, so every report of this window goes to the same path.
    const QString path = ShopFolder::file(QStringLiteral("order.html"));
    QString error;
    c_Listview exporter;
    if (!exporter.Export_LisviewToHTML(LView, path, reportTitle(Clock::today(), kind()), HtmlReport::kFormalCss,
                                       &error)) {
        // A failed export without an error text is reported as an empty report, one with a text as
        // a file that could not be written. Returning here keeps an order.html left from an
        // earlier report from being opened as if it were this one.
        Msg::show(error.isEmpty() ? kEmptyReport : QStringLiteral("報表檔無法寫入:") + error, Msg::NoIcon, {}, Msg::Ok,
                  this);
        return;
    }
    objectMod::ShellOpenFile(path);
}

void Frm_bk_in_out::CMDBut_Click(int index)
{
    switch (index) {
    case 0: ShowListing(false); return;
    case 1: ShowListing(true); return;
    case 2: ShowReport(); return;
    case 3:
        // The call comes from a child's click or from a key press, where deleting the window
        // outright could destroy the sender while its signal is still being handled. So the window
        // is hidden here and CloseChildFormLater is given the rest.
        hide();
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
        return;
    default: return;
    }
}
