/*
 * Shows a booth's priced bill, takes the sum paid and posts the checkout. readBooth has m_checkout
 * load the bill and keeps the outcome, loadBooth then draws it through showBill, and each edit of
 * the paid box recomputes the change through showChange. CloseBoothBill and Cmdprint_Click work on
 * that same m_checkout plus the paid text, so the bill has to be loaded before either runs. Both
 * copy what they need out of the widgets first, do the work inside offScreen and handle the result
 * once it has returned.
 */
#include "booths/Frm_chs_close.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/ReceiptPrinter.h"
#include "settings/ShopSettings.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_chs_close);

namespace {

// 找零 black, a shortfall red, on the money boxes' light yellow.
const QString kChangeStyle = QStringLiteral("QLineEdit { color: black; background: #ffffc0; }");
// Differs from kChangeStyle in the text colour alone; showChange swaps the two on the same box.
const QString kShortfallStyle = QStringLiteral("QLineEdit { color: red; background: #ffffc0; }");

// ClickFocus keeps the box out of the Tab chain while a click can still select its text for
// copying. The parent owns the box.
QLineEdit *readOnlyStyledBox(QWidget *parent, const QString &style)
{
    auto *b = new QLineEdit(parent);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setStyleSheet(style);
    return b;
}

}  // namespace

Frm_chs_close::Frm_chs_close() : BoothDialog(QStringLiteral("結帳"), QStringLiteral("結帳"))
{
    // Cmdclose is a second name for the base dialog's confirm button, not a new one, so a click on
    // it arrives at Cmdstart_Click, which runs CloseBoothBill.
    Cmdclose = Cmdstart;
    Cmdend->setCaption(QStringLiteral("Esc  取消"));

    // Four rows of labelled boxes: the member in white on dark blue, the rest dark blue on light yellow.
    const QString memberStyle = QStringLiteral("QLineEdit { color: white; background: #000080; }");
    const QString infoStyle = QStringLiteral("QLineEdit { color: #000080; background: #ffffc0; }");
    static const char *const captions[10] = {"會員卡號", "姓名", "類別/性別", "消費方式", "人數",
                                             "開始",     "截止", "結束",      "消費時間", "垮天"};
    // Indexes into captions and Txt by row and place, with -1 for an empty place. Each place takes
    // two grid columns, label then box: index 7 (結束) sits in row 2, place 2, so its label is in
    // column 4 and its box in column 5.
    static const int rows[4][3] = {{0, 1, 2}, {3, 4, -1}, {5, 6, 7}, {8, 9, -1}};
    auto *info = new QGridLayout;
    info->setHorizontalSpacing(6);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const int i = rows[r][c];
            if (i < 0)
                continue;
            Txt[size_t(i)] = readOnlyStyledBox(GradP1, i < 3 ? memberStyle : infoStyle);
            info->addWidget(new QLabel(QString::fromUtf8(captions[i]), GradP1), r, c * 2);
            info->addWidget(Txt[size_t(i)], r, c * 2 + 1);
        }
    // The odd columns hold the boxes, so they take the spare width and the labels keep theirs.
    for (int c : {1, 3, 5})
        info->setColumnStretch(c, 1);
    body()->addLayout(info);

    LView = new QTreeWidget(GradP1);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("消費項"), QStringLiteral("小計")});
    LView->setColumnWidth(0, twipsToPixels(700, this));
    LView->setColumnWidth(1, twipsToPixels(8000, this));
    LView->setColumnWidth(2, twipsToPixels(1400, this));
    body()->addWidget(LView, 1);

    // 應收, 實收, 找零 in large bold type, each with its button under it.
    static const char *const moneyCaptions[3] = {"應收", "實收", "找零"};
    const QString moneyStyles[3] = {QStringLiteral("QLineEdit { color: red; background: #ffffc0; }"),
                                    QStringLiteral("QLineEdit { color: blue; background: white; }"), kChangeStyle};
    auto *money = new QGridLayout;
    QFont large = font();
    large.setPointSize(large.pointSize() + 8);
    large.setBold(true);
    for (int i = 0; i < 3; ++i) {
        Txtco[size_t(i)] = readOnlyStyledBox(GradP1, moneyStyles[i]);
        Txtco[size_t(i)]->setFont(large);
        Txtco[size_t(i)]->setAlignment(Qt::AlignRight);
        money->addWidget(new QLabel(QString::fromUtf8(moneyCaptions[i]), GradP1), 0, i * 2);
        money->addWidget(Txtco[size_t(i)], 0, i * 2 + 1);
        money->setColumnStretch(i * 2 + 1, 1);
    }
    // The helper made all three boxes read-only; 實收 is the one the operator types in, so it is
    // opened again and put back in the Tab chain.
    Txtco[1]->setReadOnly(false);
    Txtco[1]->setFocusPolicy(Qt::StrongFocus);
    // Set before the textChanged connections below, so these first zeros set off no handler.
    Txtco[0]->setText(QStringLiteral("0"));
    Txtco[2]->setText(QStringLiteral("0"));
    Cmdprint = new GlossButton(QStringLiteral("列印收據"), GradP1);
    Cmdprint->setMinimumSize(100, 32);
    Cmdprint->setMaximumHeight(36);
    // A widget sits in one layout at a time: both buttons leave the base's row before they go
    // under their money boxes.
    buttonRow()->removeWidget(Cmdclose);
    buttonRow()->removeWidget(Cmdend);
    money->addWidget(Cmdclose, 1, 1);
    money->addWidget(Cmdprint, 1, 3);
    money->addWidget(Cmdend, 1, 5);
    body()->addLayout(money);

    connect(Cmdprint, &GlossButton::Click, this, [this] { Cmdprint_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(Txtco[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Txtco_Change(i); });
    publicMod::setTabOrder({Txtco[1], Cmdclose, Cmdprint, Cmdend, LView});
    place(QSize(900, 600));
}

// The bill as at the opening.
void Frm_chs_close::readBooth(const BoothDlgRecord &booth, const QDateTime &now)
{
    m_loaded = m_checkout.load(booth.SysId, now);
}

// Draws what readBooth stored, so readBooth must have run first.
void Frm_chs_close::loadBooth()
{
    showBill(m_loaded);
    Txtco[1]->setFocus();
}

// Also used after a refused checkout, so it clears the old rows and the old 應收 before filling. A
// failed load is reported but does not stop the drawing: the boxes then show whatever m_checkout
// holds.
void Frm_chs_close::showBill(const PostingResult &loaded)
{
    if (loaded.failed())
        showNotice(QStringLiteral("讀取包廂資料失敗:") + loaded.message, Msg::Critical);
    LView->clear();
    Txtco[0]->clear();
    for (size_t i = 0; i < Txt.size(); ++i)
        Txt[i]->setText(m_checkout.Txt[i]);
    for (const BoothBill::Line &line : m_checkout.lines) {
        auto *item = new QTreeWidgetItem(LView);
        item->setText(0, QString::number(line.number));
        item->setText(1, line.item);
        item->setText(2, QString::number(line.amount));
        item->setForeground(2, Qt::red);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The last line is taken as the total and brought into view. Without lines 應收 stays blank
    // instead of keeping the amount of an earlier bill.
    if (!m_checkout.lines.isEmpty()) {
        QTreeWidgetItem *total = LView->topLevelItem(LView->topLevelItemCount() - 1);
        LView->setCurrentItem(total);
        LView->scrollToItem(total);
        Txtco[0]->setText(QString::number(m_checkout.due));
    }
    // Priced again after a refusal: the change is of the new 應收 and the 實收 typed.
    showChange();
}

// 找零, or in red what the guest still owes ("不足 n").
void Frm_chs_close::showChange()
{
    // The colour hangs on the text: change() marks a shortfall by starting with 不足, so a new
    // wording there has to be matched here.
    const QString change = m_checkout.change(Txtco[1]->text());
    Txtco[2]->setText(change);
    Txtco[2]->setStyleSheet(change.startsWith(QStringLiteral("不足")) ? kShortfallStyle : kChangeStyle);
}

// The three money boxes are all connected here, but only 實收 (index 1) counts. showChange itself
// writes box 2, and that signal comes back here and is dropped.
void Frm_chs_close::Txtco_Change(int index)
{
    if (index != 1)
        return;
    showChange();
}

void Frm_chs_close::CloseBoothBill()
{
    // reloaded is filled for SessionChanged alone and is read under that same reason below.
    PostingResult r, reloaded;
    const QString staff = StaffSession.StaffName, paid = Txtco[1]->text();
    const qint64 serial = booth().SysId;
    const QDateTime now = Clock::now();
    offScreen(QStringLiteral("結帳存檔"), [&] {
        r = m_checkout.close(staff, paid, now);
        // People or hours added meanwhile: the bill priced again on them.
        if (r.reason == BoothCheckout::SessionChanged)
            reloaded = m_checkout.load(serial, Clock::now());
    });
    if (r) {
        confirmed();
        return;
    }
    // r is already known not to be a success, so the return value is not needed; the reason
    // decides what follows.
    landed(r);
    if (r.reason == BoothCheckout::NotInUse) {
        Cmdend_Click();  // another station closed it: nothing is left to do here
        return;
    }
    if (r.reason == BoothCheckout::SessionChanged)
        showBill(reloaded);  // priced again on the people and hours stored now
    // Reached with the dialog still open. showBill leaves 實收 as typed, so the operator can correct
    // the sum or confirm the new bill.
    Txtco[1]->setFocus();
}

// Prints from the bill in m_checkout and the sum typed so far, without posting the checkout.
void Frm_chs_close::Cmdprint_Click()
{
    BoothCheckout::Receipt receipt;
    const QString caption = GradP1->Caption(), paid = Txtco[1]->text();
    const QDateTime now = Clock::now();
    // The receipt's serial is drawn on the server.
    offScreen(QStringLiteral("收據取號"), [&] { receipt = m_checkout.receipt(caption, paid, now); });
    // Without a good result nothing is printed, and the focus returns to 實收.
    if (!landed(receipt.result)) {
        Txtco[1]->setFocus();
        return;
    }
    (void)PrinterMod::printReceipt(receipt.lines, currentReceiptStation(), PrinterMod::ReceiptKind::Booth);
}
