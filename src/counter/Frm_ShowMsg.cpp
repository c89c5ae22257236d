/*
 * Shows the counter a modal list of books with trial overdue fees and hands back a yes or no
 * answer. ReturnNotice reaches it through the presenter installed at start-up, which passes in the
 * question, shows the window and waits in a local event loop. Showing the window fills the list
 * from the stored rows, a button stores the answer and closes, and hiding emits Closed, which ends
 * the wait. The question must therefore be set before the window is shown, and the answer read
 * before it is unloaded.
 */
#include "counter/Frm_ShowMsg.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>

REGISTER_WINDOW(Frm_ShowMsg);

namespace {
const QColor kDarkRed(192, 0, 0);
// The list's columns as laid out, in twips.
constexpr std::array<int, 9> kColumnTwips{800, 1000, 2400, 700, 1500, 1000, 1200, 1200, 1200};

QFont boldFont(qreal points)
{
    QFont f(QStringLiteral("新細明體"));
    f.setFamilies({QStringLiteral("新細明體"), QStringLiteral("PMingLiU"), QStringLiteral("Noto Sans CJK TC")});
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// Places a control by its design rectangle in twips.
void placeInTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixels(left, w), twipsToPixels(top, w), twipsToPixels(width, w), twipsToPixels(height, w));
}

QLineEdit *shownCodeBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFont(boldFont(11.25));
    box->setStyleSheet(QStringLiteral("color: #ffff00; background-color: #000080;"));
    return box;
}

// The counter waits here until the notice has closed, by a button or not.
ReturnNotice::Answer showModally(const ReturnNotice::Question &question)
{
    const QString name = QStringLiteral("Frm_ShowMsg");
    // A guarded pointer, because the window can be destroyed while the loop below runs; it then
    // turns null and the caller gets an empty answer.
    QPointer<Frm_ShowMsg> w = WindowRegistry::window<Frm_ShowMsg>(name);
    if (!w)
        return {};
    w->setQuestion(question);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop wait;
    // Connected before the window is shown; destroyed is watched as well, so that a window deleted
    // without being hidden first still ends the wait.
    QObject::connect(w.data(), &Frm_ShowMsg::Closed, &wait, &QEventLoop::quit);
    QObject::connect(w.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
    w->show();
    w->raise();
    w->activateWindow();
    // A quit sent before exec has no effect, so waiting for a window that is already hidden would
    // never end.
    if (w && w->isVisible())
        wait.exec();
    if (!w)
        return {};
    const ReturnNotice::Answer answer = w->answer();
    WindowRegistry::unload(name);
    return answer;
}

// The flag exists only so that its initialiser runs with this unit's static objects and registers
// the presenter without a call from elsewhere.
const bool showMsgPresenterInstalled = [] {
    ReturnNotice::setPresenter(showModally);
    return true;
}();
}  // namespace

Frm_ShowMsg::Frm_ShowMsg() : ShopWindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setFixedSize(twipsToPixels(11670, this), twipsToPixels(6525, this));

    GradPanel1 = new GradPanel(ReturnNotice::kReturnCaption, this);
    placeInTwips(GradPanel1, 60, 60, 11550, 6390);

    Label2 = new QLabel(QStringLiteral("書碼刷入"), GradPanel1);
    Label2->setFont(boldFont(11.25));
    placeInTwips(Label2, 3390, 75, 960, 225);
    TmpTxtBar = shownCodeBox(GradPanel1);
    placeInTwips(TmpTxtBar, 4365, 45, 2490, 285);
    Txtbk = shownCodeBox(GradPanel1);
    placeInTwips(Txtbk, 6870, 45, 4620, 285);

    LView = new QTreeWidget(GradPanel1);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("書類"), QStringLiteral("書名"), QStringLiteral("集數"),
                            QStringLiteral("限還日期"), QStringLiteral("國際書碼"), QStringLiteral("逾期天數"),
                            QStringLiteral("停止逾金"), QStringLiteral("截今逾金")});
    for (int c = 0; c < int(kColumnTwips.size()); ++c)
        LView->setColumnWidth(c, twipsToPixels(kColumnTwips[size_t(c)], this));
    placeInTwips(LView, 90, 450, 11385, 5385);
    // itemChanged also fires for changes of text or colour; the tick box sits in the Number
    // column, so changes in other columns are ignored.
    connect(LView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == Number)
            LView_ItemCheck();
    });

    CBut[0] = new GlossButton(ReturnNotice::kYes, GradPanel1);
    placeInTwips(CBut[0], 90, 5895, 1155, 435);
    Label1 = new QLabel(ReturnNotice::countLabel(0), GradPanel1);
    Label1->setFont(boldFont(12));
    Label1->setStyleSheet(QStringLiteral("color: #0000ff;"));
    placeInTwips(Label1, 1305, 5985, 1485, 240);
    Labdisco = new QLabel(QStringLiteral("試算逾期金合計  停止:0 , 截今:0"), GradPanel1);
    Labdisco->setFont(boldFont(12));
    Labdisco->setStyleSheet(QStringLiteral("color: #ff0000;"));
    placeInTwips(Labdisco, 6735, 6000, 3600, 240);
    CBut[1] = new GlossButton(ReturnNotice::kNo, GradPanel1);
    placeInTwips(CBut[1], 10455, 5895, 1020, 435);
    // The index is captured by value, as i is gone by the time of a click; 0 is yes and 1 is no in
    // CBut_Click.
    for (int i = 0; i < 2; ++i)
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });

    publicMod::setTabOrder({TmpTxtBar, Txtbk, LView, CBut[0], CBut[1]});
}

// Only stores the rows; the list is built from them when the window is shown. The answer is
// emptied so that closing without a button does not return an earlier one.
void Frm_ShowMsg::setQuestion(const ReturnNotice::Question &question)
{
    m_rows = question.rows;
    m_answer = {};
    GradPanel1->setCaption(question.caption);
}

void Frm_ShowMsg::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    // Placed like every window: centred in the free area, which keeps it
    // above the menu strip (publicMod::CenterForm no longer shifts windows).
    if (!event->spontaneous())
        Form_Activate();
}

void Frm_ShowMsg::Form_Activate()
{
    m_answer = {};
    TmpTxtBar->clear();
    Txtbk->clear();
    // Each setCheckState below would otherwise send itemChanged and have the count label rewritten
    // from a half-filled list. The block lasts until the method returns.
    const QSignalBlocker quiet(LView);
    LView->clear();
    // Read once, so that the fees in the rows and their total in the label refer to the same day
    // even around midnight.
    const QDate today = Clock::today();
    for (const ReturnNotice::Row &r : m_rows) {
        const ReturnNotice::TrialFee fee = ReturnNotice::trialFee(r, today);
        auto *item = new QTreeWidgetItem(LView, {QString::number(r.number), r.category, r.title, r.volume.text(),
                                                 Clock::dateText(r.due), r.code, QString::number(fee.days),
                                                 QString::number(fee.capped), QString::number(fee.uncapped)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Number, Qt::Checked);
        item->setForeground(Volume, Qt::blue);
        item->setForeground(Due, Qt::red);
        if (r.scanned)
            for (int c : {Number, Category, Title})
                item->setForeground(c, Qt::blue);
        if (fee.overdue()) {
            item->setForeground(Days, Qt::blue);
            item->setForeground(Capped, Qt::red);
            item->setForeground(Uncapped, kDarkRed);
        }
    }
    // Without a scanned row both boxes stay empty, and a no answer then carries an empty code.
    if (const ReturnNotice::Row *scanned = ReturnNotice::scannedRow(m_rows)) {
        TmpTxtBar->setText(scanned->code);
        Txtbk->setText(ReturnNotice::scannedName(*scanned));
    }
    Label1->setText(ReturnNotice::countLabel(m_rows.size()));
    Labdisco->setText(ReturnNotice::feesLabel(m_rows, today));
    // The fitting measures the texts as they stand, so both calls must come after the labels and
    // rows are filled.
    fitLabels();
    fitColumns();
    TmpTxtBar->setFocus();
}

void Frm_ShowMsg::fitLabels()
{
    // Large sums outgrow the designed width: the label grows to the left,
    // ending where it was laid out to end, before the 〔否〕 button.
    for (QLabel *label : {Label1, Labdisco}) {
        const QRect r = label->geometry();
        const int width = std::max(r.width(), label->sizeHint().width());
        // right() is left + width - 1, hence the + 1: a label at 400 that is 240 wide ends at 639,
        // and widened to 300 it starts at 340 and still ends at 639. Label1 keeps its left edge
        // and grows to the right.
        label->setGeometry(label == Labdisco ? r.right() + 1 - width : r.left(), r.top(), width, r.height());
    }
}

void Frm_ShowMsg::fitColumns()
{
    // The designed widths, widened where a code or a number would be cut;
    // the title column gives the room back as far as its own texts allow.
    const QFontMetrics fm(LView->font());
    const int pad = fm.horizontalAdvance(QLatin1Char('M'));
    const int columns = LView->columnCount();
    // Widest text of each column, header included, plus the width of an M as margin. An empty list
    // still gets room for its headers.
    QList<int> need(columns, 0);
    for (int c = 0; c < columns; ++c) {
        need[c] = fm.horizontalAdvance(LView->headerItem()->text(c)) + pad;
        for (int i = 0; i < LView->topLevelItemCount(); ++i)
            need[c] = std::max(need[c], fm.horizontalAdvance(LView->topLevelItem(i)->text(c)) + pad);
    }
    // Room for the tick box in the first column.
    need[Number] += LView->style()->pixelMetric(QStyle::PM_IndicatorWidth) + pad;
    int excess = 0;
    for (int c = 0; c < columns; ++c) {
        // Starts from the designed width on each call, so repeated fitting does not add up. The
        // index relies on kColumnTwips having an entry for each header label.
        const int designed = twipsToPixels(kColumnTwips[size_t(c)], this);
        const int width = c == Title ? designed : std::max(designed, need[c]);
        excess += width - designed;
        LView->setColumnWidth(c, width);
    }
    if (excess > 0)
        LView->setColumnWidth(Title, std::max(need[Title], LView->columnWidth(Title) - excess));
}

void Frm_ShowMsg::LView_ItemCheck()
{
    int ticked = 0;
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        if (LView->topLevelItem(i)->checkState(Number) == Qt::Checked)
            ++ticked;
    Label1->setText(ReturnNotice::countLabel(LView->topLevelItemCount() - ticked));
}

void Frm_ShowMsg::CBut_Click(int Index)
{
    if (Index == 0) {
        QStringList codes;
        for (int i = 0; i < LView->topLevelItemCount(); ++i)
            if (LView->topLevelItem(i)->checkState(Number) == Qt::Checked)
                codes << LView->topLevelItem(i)->text(Code);
        m_answer = ReturnNotice::answerYes(codes);
    } else {
        m_answer = ReturnNotice::answerNo(TmpTxtBar->text());
    }
    // The answer must be stored by now: closing hides the window, and hideEvent then releases the
    // waiting showModally, which reads it.
    close();
}

void Frm_ShowMsg::hideEvent(QHideEvent *event)
{
    ShopWindow::hideEvent(event);
    // Minimising arrives as a spontaneous hide and must not end the wait; hiding by the program,
    // with or without a button, does.
    if (!event->spontaneous())
        emit Closed();
}
