/*
 * Lists the counter's cart as tickable rows and changes due dates, rents or the whole rent's
 * discount. Rows come from CartTotals::lines; the ticked rows' book codes go back to CartAdjust,
 * which makes the change, and then the list and the counter are both loaded again, so neither is
 * patched by hand. The discount takes another path: it is confirmed in the counter's session and
 * closes the window. openFromCounter stops the counter's Timer2 and CloseWindow starts it again,
 * so the two belong together.
 */
#include "counter/Frm_user_addday.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CartAdjust.h"
#include "counter/Frm_user_bk.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// openFromCounter looks the window up by this same name as a string, so a rename has to change
// both.
REGISTER_WINDOW(Frm_user_addday);

namespace {
// The values are column positions in LView and must keep the order of the header labels set in the
// constructor. Number also carries the row's tick box, and Code is the key by which ticked rows
// are found in the cart again.
enum AddDayColumn { Number, Code, Title, Volume, Category, Shelf, Action, Rent, Due, Box, DueDay, BoxDay, ToCash };
}  // namespace

void Frm_user_addday::openFromCounter(Frm_user_bk *bk)
{
    // A missing counter gets the same message as a counter in the wrong mode.
    if (!bk || (!bk->Session.State.Modes.ModeRentOut && !bk->Session.State.Modes.ModeReadIn)) {
        Msg::show(QStringLiteral("非租書狀態(F1),無法直行書籍累加的動作!!"));
        return;
    }
    auto *w = WindowRegistry::window<Frm_user_addday>(QStringLiteral("Frm_user_addday"));
    if (!w)
        return;
    // Stopped only once the window exists: the early return above leaves the counter feeding as
    // before.
    bk->Timer2->stop();
    w->Txtdsc[0]->setText(bk->Txt[22]->text());
    w->Txtdsc[1]->setText(bk->Txt[23]->text());
    publicMod::ShowChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), w);
    w->LoadCartForAdjust();
}

Frm_user_addday::Frm_user_addday() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("租書  |  |  書籍累加書數,設定還書日期"));
    auto *outer = new QVBoxLayout(this);
    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("國際書碼"), QStringLiteral("中文書名"),
                            QStringLiteral("集數"), QStringLiteral("書籍類別"), QStringLiteral("排放櫃位"),
                            QStringLiteral("動作"), QStringLiteral("租金"), QStringLiteral("限還日期"),
                            QStringLiteral("限還書箱"), QStringLiteral("限星期"), QStringLiteral("箱星期"),
                            QStringLiteral("點轉零")});
    outer->addWidget(LView, 1);

    auto *ticks = new QHBoxLayout;
    const std::array<const char *, 2> allCaptions{"全選", "全否"};
    // Each handler captures i by value and so keeps its own button's index; by reference it would
    // outlive the loop variable.
    for (int i = 0; i < 2; ++i) {
        Cmdall[size_t(i)] = new GlossButton(QString::fromUtf8(allCaptions[size_t(i)]), this);
        ticks->addWidget(Cmdall[size_t(i)]);
        connect(Cmdall[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdall_Click(i); });
    }
    // The position of a caption is the button's index in CBut, and the connects further down rely
    // on it: 0 applies dates, 1 closes, 2 changes rents, 3 and 4 tick by action.
    const std::array<const char *, 5> captions{"Enter 還書日期", "ESC 取消", "確定異動租金", "內閱-勾選", "外租-勾選"};
    for (int i = 0; i < 5; ++i)
        CBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[size_t(i)]), this);
    ticks->addWidget(CBut[3]);
    ticks->addWidget(CBut[4]);
    Labnew = new QLabel(QStringLiteral("新書：0本"), this);
    Labold = new QLabel(QStringLiteral("舊書：0本"), this);
    ticks->addWidget(Labnew);
    ticks->addWidget(Labold);
    ticks->addStretch();
    ticks->addWidget(CBut[1]);
    outer->addLayout(ticks);

    auto *panels = new QGridLayout;
    for (size_t i = 0; i < Txt.size(); ++i)
        Txt[i] = new QLineEdit(this);
    Txt[0]->setText(QStringLiteral("1"));
    Txt[1]->setText(QStringLiteral("1"));
    Txt[2]->setText(QStringLiteral("50"));
    Txt[3]->setText(QStringLiteral("80"));
    Txt[4]->setText(QStringLiteral("0"));
    Txt[4]->setReadOnly(true);
    Opta[0] = new QRadioButton(QStringLiteral("限還日期/限還書箱 天"), this);
    Opta[1] = new QRadioButton(QStringLiteral("限還日期/限還書箱 日期"), this);
    Opta[0]->setChecked(true);
    // An early starting date that works as a floor: LoadCartForAdjust only replaces it with a
    // line's date that is the same or later.
    DTPaday = new QDateEdit(QDate(2008, 5, 10), this);
    DTPbday = new QDateEdit(QDate(2008, 5, 10), this);
    for (QDateEdit *d : {DTPaday, DTPbday})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    panels->addWidget(Opta[0], 0, 0);
    panels->addWidget(Txt[0], 0, 1);
    panels->addWidget(Txt[1], 0, 2);
    panels->addWidget(Opta[1], 1, 0);
    panels->addWidget(DTPaday, 1, 1);
    panels->addWidget(DTPbday, 1, 2);
    panels->addWidget(CBut[0], 0, 3, 2, 1);
    // Radio buttons with the same parent exclude one another. The rent pair gets a parent of its
    // own, otherwise choosing a rent mode would untick the choice between days and dates.
    auto *rentGroup = new QWidget(this);
    auto *rentRows = new QGridLayout(rentGroup);
    rentRows->setContentsMargins(0, 0, 0, 0);
    Optb[0] = new QRadioButton(QStringLiteral("勾選項異動租金,採用指定價"), rentGroup);
    Optb[1] = new QRadioButton(QStringLiteral("勾選項異動租金,採用折數％"), rentGroup);
    Optb[0]->setChecked(true);
    rentRows->addWidget(Optb[0], 0, 0);
    rentRows->addWidget(Txt[2], 0, 1);
    rentRows->addWidget(Optb[1], 1, 0);
    rentRows->addWidget(Txt[3], 1, 1);
    rentRows->addWidget(CBut[2], 0, 2, 2, 1);
    rentRows->addWidget(new QLabel(QStringLiteral("總計租金："), rentGroup), 2, 0);
    rentRows->addWidget(Txt[4], 2, 1);
    panels->addWidget(rentGroup, 2, 0, 1, 4);
    const std::array<const char *, 3> dscLabels{"書數:", "租金:", "折讓"};
    auto *dsc = new QHBoxLayout;
    dsc->addWidget(new QLabel(QStringLiteral("租書折讓 "), this));
    for (size_t i = 0; i < Txtdsc.size(); ++i) {
        Txtdsc[i] = new QLineEdit(QStringLiteral("0"), this);
        Txtdsc[i]->setReadOnly(i != 2);
        dsc->addWidget(new QLabel(QString::fromUtf8(dscLabels[i]), this));
        dsc->addWidget(Txtdsc[i]);
    }
    Command1 = new GlossButton(QStringLiteral("確定折讓"), this);
    dsc->addWidget(Command1);
    outer->addLayout(panels);
    outer->addLayout(dsc);
    outer->addWidget(new QLabel(QStringLiteral(" (請在刷完書後;做折讓優惠!! 折讓自動轉換折數-租書折扣方式)\u3000{當再刷書,系統依折數計算} \u3000建議:直接結帳"), this));

    connect(CBut[0], &GlossButton::Click, this, &Frm_user_addday::ApplyDueDatesToTicked);
    connect(CBut[1], &GlossButton::Click, this, &Frm_user_addday::CloseWindow);
    connect(CBut[2], &GlossButton::Click, this, &Frm_user_addday::ChangeRentOfTicked);
    connect(CBut[3], &GlossButton::Click, this, [this] { TickByAction(0); });
    connect(CBut[4], &GlossButton::Click, this, [this] { TickByAction(1); });
    connect(Command1, &GlossButton::Click, this, &Frm_user_addday::Command1_Click);
    // Enter applies the due dates whichever box has the focus, the rent and discount boxes
    // included; those two changes are made only by their own buttons. Returning false lets any
    // other key go on to the focused box.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            CloseWindow();
            return true;
        }
        if (code == 13) {
            ApplyDueDatesToTicked();
            return true;
        }
        return false;
    });
    // A gloss button has no size of its own: each is given room for its caption.
    for (GlossButton *b : {Cmdall[0], Cmdall[1], CBut[0], CBut[1], CBut[2], CBut[3], CBut[4], Command1})
        b->setMinimumSize(b->fontMetrics().horizontalAdvance(b->Caption()) + 24, 28);
    publicMod::setTabOrder({Txt[0], Txt[1], DTPaday, DTPbday, Txt[2], Txt[3], Txt[4], Txtdsc[0], Txtdsc[1], Txtdsc[2]});
    resizeWithinScreen(QSize(980, 560));
    publicMod::CenterForm(this, 0, -1000);
}

// Rebuilds the list from the cart. Clearing it drops the operator's ticks, and tickedAfterLoad
// decides each row's tick anew.
void Frm_user_addday::LoadCartForAdjust()
{
    LView->clear();
    QString error;
    const QList<CartTotals::Line> lines = CartTotals::lines(&error);
    int n = 0, fresh = 0, old = 0;
    for (const CartTotals::Line &l : lines) {
        auto *item = new QTreeWidgetItem(LView);
        item->setText(Number, QString::number(++n));
        item->setText(Code, l.code);
        QString title = l.title;
        // Only a mark of 1 counts as new, anything else as old, so the two counts add up to the
        // number of rows: marks 1, 0, 1 give 2 new and 1 old. A title can carry both ★ and ●.
        if (l.newMark == 1) {
            title += QStringLiteral("★");
            ++fresh;
        } else {
            ++old;
        }
        if (l.toCash == 1)
            title += QStringLiteral("●");
        item->setText(Title, title);
        item->setText(Volume, l.volume.text());
        item->setText(Category, l.category);
        item->setText(Shelf, l.shelf);
        item->setText(Action, l.action);
        item->setText(Rent, l.rent.text());
        item->setText(Due, l.due.isValid() ? Clock::dateText(l.due) : QString());
        item->setText(Box, l.boxDue.isValid() ? Clock::dateText(l.boxDue) : QString());
        item->setForeground(Due, Qt::red);
        item->setForeground(Box, Qt::blue);
        item->setText(DueDay, CartAdjust::weekdayName(l.due));
        item->setText(BoxDay, CartAdjust::weekdayName(l.boxDue));
        item->setText(ToCash, l.toCash == 1 ? QStringLiteral("是") : QString());
        item->setCheckState(Number, CartAdjust::tickedAfterLoad(l) ? Qt::Checked : Qt::Unchecked);
        const QDate today = Clock::today();
        // Keeps the latest due date met so far, with the days box following it. With today the
        // 10th and lines due on the 12th, 15th and 13th, the picker goes to the 12th, then the
        // 15th, skips the 13th, and the box ends at 5. An equal date also passes, so a reload
        // writes the days again though the picker stands still.
        if (l.due.isValid() && l.due >= DTPaday->date()) {
            DTPaday->setDate(l.due);
            Txt[0]->setText(QString::number(today.daysTo(l.due)));
        }
        if (l.boxDue.isValid() && l.boxDue >= DTPbday->date()) {
            DTPbday->setDate(l.boxDue);
            Txt[1]->setText(QString::number(today.daysTo(l.boxDue)));
        }
    }
    Labnew->setText(QStringLiteral("新書：%1本").arg(fresh));
    Labold->setText(QStringLiteral("舊書：%1本").arg(old));
    // Sums every line of the cart, ticked or not.
    const Money total = CartAdjust::rentTotal(lines);
    Txt[4]->setText(total.text());
    // The window's own list is complete by now; without a counter only the counter's refresh is
    // left out.
    Frm_user_bk *bk = Frm_user_bk::openCounter();
    if (!bk)
        return;
    // The counter's totals are the session's, summed again from the cart.
    bk->ReloadCart();
}

QStringList Frm_user_addday::tickedCodes() const
{
    QStringList codes;
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        if (LView->topLevelItem(i)->checkState(Number) == Qt::Checked)
            codes << LView->topLevelItem(i)->text(Code);
    return codes;
}

void Frm_user_addday::ApplyDueDatesToTicked()
{
    const QDate today = Clock::today();
    // One choice governs both dates: either both are reckoned from the days boxes or both are
    // taken from the date pickers.
    const bool byDays = Opta[0]->isChecked();
    const QDate due = byDays ? CartAdjust::dayFromToday(Txt[0]->text(), today) : DTPaday->date();
    const QDate box = byDays ? CartAdjust::dayFromToday(Txt[1]->text(), today) : DTPbday->date();
    const PostingResult r = CartAdjust::setDueDates(tickedCodes(), due, box);
    // A refusal is told but does not return: the reloads below still run, so the screen shows what
    // the cart really holds.
    if (!r)
        Msg::show(r.message, Msg::Critical, QStringLiteral("限還日期"), Msg::Ok, this);
    if (Frm_user_bk *bk = Frm_user_bk::openCounter())
        bk->ReloadCart();
    LoadCartForAdjust();
}

// Works in two steps: planRents checks the input and words the question, and applyRents makes the
// change only after a Yes. A refusal or a No returns before the reload, so the ticks stay for
// another try.
void Frm_user_addday::ChangeRentOfTicked()
{
    // The cart is read afresh and matched by code, so the plan works from the lines as they are
    // now, not from the texts in the list; a ticked book no longer in the cart drops out.
    const QList<CartTotals::Line> all = CartTotals::lines();
    const QStringList codes = tickedCodes();
    QList<CartTotals::Line> ticked;
    for (const CartTotals::Line &l : all)
        if (codes.contains(l.code))
            ticked << l;
    Frm_user_bk *bk = Frm_user_bk::openCounter();
    const bool fixed = Optb[0]->isChecked();
    CartAdjust::RentPlan plan;
    // Only the box of the chosen mode is passed on, so what stands in the other one has no effect.
    // With no counter open the member class is empty.
    const PostingResult planned =
        CartAdjust::planRents(bk ? bk->memberClassText() : QString(), fixed ? CartAdjust::RentMode::Fixed : CartAdjust::RentMode::Percent,
                              fixed ? Txt[2]->text() : Txt[3]->text(), ticked, &plan);
    if (!planned) {
        Msg::show(planned.message, planned.reason == CartAdjust::MonthlyMember ? Msg::Critical : Msg::NoIcon,
                  CartAdjust::refusalTitle(planned.reason), Msg::Ok, this);
        return;
    }
    if (Msg::show(plan.question, Msg::Information, CartAdjust::kRentTitle, Msg::YesNo, this) != Msg::AnsYes)
        return;
    const PostingResult r = CartAdjust::applyRents(plan);
    if (!r)
        Msg::show(QStringLiteral("異動租金失敗!!\r\n") + r.message, Msg::Critical, CartAdjust::kRentTitle, Msg::Ok, this);
    if (bk)
        bk->ReloadCart();
    LoadCartForAdjust();
}

// Sets every row's tick rather than adding to the ticks there: with rows 內閱, 外租, 內閱, mode 0 ticks
// the first and third and unticks the second. Any other mode than 0 or 1 leaves the ticks alone.
void Frm_user_addday::TickByAction(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    const QString action = mode == 0 ? QStringLiteral("內閱") : QStringLiteral("外租");
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView->topLevelItem(i);
        item->setCheckState(Number, item->text(Action) == action ? Qt::Checked : Qt::Unchecked);
    }
}

void Frm_user_addday::Cmdall_Click(int Index)
{
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        LView->topLevelItem(i)->setCheckState(Number, Index == 0 ? Qt::Checked : Qt::Unchecked);
}

// Turns the typed discount into a rate for the whole cart; the row ticks play no part. A refused
// amount puts the cursor back in the discount box, and a No leaves the window open with the amount
// kept.
void Frm_user_addday::Command1_Click()
{
    CartAdjust::Discount d;
    const PostingResult checked = CartAdjust::discountAfterScan(Txtdsc[1]->text(), Txtdsc[2]->text(), &d);
    if (!checked) {
        Msg::show(checked.message, Msg::NoIcon, CartAdjust::kDiscountTitle, Msg::Ok, this);
        Txtdsc[2]->setFocus();
        return;
    }
    if (Msg::show(CartAdjust::discountQuestion(Txtdsc[1]->text(), Txtdsc[2]->text(), d), Msg::NoIcon,
                  CartAdjust::kDiscountTitle, Msg::YesNo, this) != Msg::AnsYes)
        return;
    if (Frm_user_bk *bk = Frm_user_bk::openCounter()) {
        // The session charges the confirmed rent (and records the rent the
        // discount came off) until the cart changes; the panel shows its totals.
        (void)bk->Session.confirmDiscount(d);  // a failed read is reported by the reload below
        // The reload has to follow confirmDiscount, because it shows the session's totals; the
        // other way round the panel would show those from before the discount.
        bk->Txt[27]->setText(QString::number(d.rate));
        bk->ReloadCart();
    }
    CloseWindow();
}

void Frm_user_addday::CloseWindow()
{
    if (Frm_user_bk *bk = Frm_user_bk::openCounter()) {
        // Runs once control is back in the event loop, after the current click or key is handled.
        // With bk as the context object, Qt drops the call if the counter is destroyed first, so
        // the captured pointer is not used after that.
        QTimer::singleShot(0, bk, [bk] {
            bk->Timer2->start();
            bk->TxtBar->setFocus();
        });
    }
    publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}
