/*
 * Drives one stock batch, in or out, from the scan box to the saved records. The constructor only
 * builds the widgets, so openBatch() has to run afterwards to start the batch and fill the list.
 * From then on, each scan and the clear and save buttons follow one path: call Batch, report its
 * PostingResult through showResult(), then redraw with ShowStaged(). The window keeps no copy of
 * the lines; what it shows is read from Batch on every redraw.
 */
#include "stock/StockBatchWindow.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/DisableClose.h"
#include "ui/KeyPreview.h"
#include "ui/publicMod.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

StockBatchWindow::StockBatchWindow(StockBatch::Kind kind) : Batch(kind, StationSuffix())
{
    const bool in = kind == StockBatch::Kind::StockIn;
    const QString word = in ? QStringLiteral("進書") : QStringLiteral("退書");
    setWindowTitle(in ? QStringLiteral("店內〔進書〕建立") : QStringLiteral("店內〔退書〕建立"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);
    Top = new QGridLayout;
    outer->addLayout(Top);

    Label1[0] = new QLabel(QStringLiteral("國際書碼〔店內書碼〕"), this);
    Label1[1] = new QLabel(word + QStringLiteral("折數〔百分比％〕"), this);
    Label1[2] = new QLabel(this);
    Label1[3] = new QLabel(this);
    BarTxt = new QLineEdit(this);
    BarTxt->setMinimumWidth(twipsToPixels(3855, this));
    publicMod::MakeCodeBox(BarTxt);
    Txt = new QLineEdit(QStringLiteral("100"), this);
    Txt->setMaximumWidth(twipsToPixels(900, this));
    Top->addWidget(Label1[0], 0, 0);
    Top->addWidget(BarTxt, 0, 1, 1, 2);
    Top->addWidget(Label1[1], 1, 0);
    Top->addWidget(Txt, 1, 1);
    // Only the return window gets the fifth label; for stock-in Label1[4] stays nullptr, so test
    // it before use.
    if (!in) {
        Label1[4] = new QLabel(QStringLiteral("若依原進書成本價,請保留100%"), this);
        Top->addWidget(Label1[4], 1, 2);
    }
    Top->addWidget(Label1[2], 2, 0);
    Top->addWidget(Label1[3], 2, 1, 1, 2);
    const QString captions[] = {QStringLiteral("Esc 離開"), QStringLiteral("清除重刷") + word,
                                QStringLiteral("儲存本次") + word};
    // The index is both the slot in CMDBut and the case in CMDBut_Click(), so the captions must
    // keep this order. The places in the grid are independent of it: save (2) stands above clear
    // (1), with leave (0) to the right.
    for (int i = 0; i < 3; ++i) {
        CMDBut[size_t(i)] = new GlossButton(captions[i], this);
        CMDBut[size_t(i)]->setMinimumSize(twipsToPixels(1815, this), 34);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    Top->addWidget(CMDBut[2], 0, 4);
    Top->addWidget(CMDBut[1], 1, 4);
    Top->addWidget(CMDBut[0], 0, 6);
    Top->setColumnStretch(3, 1);
    Top->setColumnStretch(5, 1);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    LView->setColumnCount(11);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("書商代碼"), QStringLiteral("國際書碼"),
                            QStringLiteral("中文書名"), QStringLiteral("集數"), QStringLiteral("定價"),
                            QStringLiteral("數量"), QStringLiteral("折數"), QStringLiteral("單價"),
                            QStringLiteral("合計"), QStringLiteral("備註")});
    const int widths[] = {800, 1200, 1800, 3000, 700, 700, 700, 700, 700, 1200, 1200};
    for (int i = 0; i < 11; ++i)
        LView->header()->resizeSection(i, twipsToPixels(widths[i], this));
    outer->addWidget(LView, 1);

    connect(BarTxt, &QLineEdit::returnPressed, this, &StockBatchWindow::BarTxt_Enter);
    // Escape takes the same path as the leave button, whichever control has the focus; other keys
    // are not claimed.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CMDBut_Click(0);
        return true;
    });
}

void StockBatchWindow::openBatch()
{
    showResult(Batch.open());
    ShowStaged();
}

// Three outcomes: a failure gets the critical box with the database text, any other result with a
// message gets a plain box, and a result without a message stays silent.
void StockBatchWindow::showResult(const PostingResult &r)
{
    if (r.failed())
        Msg::show(QStringLiteral("資料庫作業失敗,沒有寫入任何資料:") + r.message, Msg::Critical, {}, Msg::Ok, this);
    else if (!r.message.isEmpty())
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
}

// Rebuilds the whole list rather than patching it, so the lines and both totals match Batch after
// a success, a refusal or a failure alike.
void StockBatchWindow::ShowStaged()
{
    LView->clear();
    const bool in = Batch.kind() == StockBatch::Kind::StockIn;
    int n = 0;
    for (const StockBatch::Line &l : std::as_const(Batch.Lines)) {
        auto *item = new QTreeWidgetItem(
            LView, {QString::number(++n), l.supplier, l.code, l.title, l.volume.text(), l.base.text(),
                    QString::number(l.copies), l.discount.text(), QString::number(l.unitPrice), QString::number(l.total),
                    l.remark});
        // The number shown is just the position and restarts at 1 on each redraw; the row id kept
        // here is what identifies the staged row.
        item->setData(0, Qt::UserRole, l.rowId);
        if (in) {
            item->setForeground(7, QColor(0, 0, 255));
            item->setForeground(9, QColor(255, 0, 0));
        }
    }
    Label1[2]->setText(Batch.copiesLabel());
    Label1[3]->setText(Batch.amountLabel());
}

void StockBatchWindow::BarTxt_Enter()
{
    const QString code = BarTxt->text();
    if (code.isEmpty())
        return;
    // The discount goes to Batch as typed, without a check here. The scan box is emptied whatever
    // the result, so the next scan never runs on from the last code.
    showResult(Batch.scan(code, Txt->text(), byPurchasePrice()));
    ShowStaged();
    BarTxt->clear();
    BarTxt->setFocus();
}

void StockBatchWindow::CMDBut_Click(int index)
{
    switch (index) {
    case 0:
        // Leaving neither saves nor clears the staged lines on this path.
        hide();
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
        return;
    case 1:
        showResult(Batch.clear());
        ShowStaged();
        return;
    case 2:
        // Delivers events already queued before the save starts, so the batch saved is the one
        // their handlers leave behind.
        QCoreApplication::processEvents();
        showResult(Batch.save(StaffSession.StaffName));
        ShowStaged();
        return;
    default:
        return;
    }
}
