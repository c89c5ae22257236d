// The counter's book scan: a code scanned while renting goes through the
// checks, is priced and dated into this station's cart, and the cart grid
// and totals are shown afresh. The decisions are the engines' (BookScan,
// FeeQuote, CartLine, DueDates, CartPricing, CartTotals, AfterScan); this
// file moves values between them and the window.

#include "counter/Frm_user_bk.h"

#include "core/ActivityLog.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/AfterScan.h"
#include "counter/BookScan.h"
#include "counter/CartPricing.h"
#include "counter/CartLine.h"
#include "counter/CartTotals.h"
#include "counter/CounterCart.h"
#include "counter/DueDates.h"
#include "db/QueryFacade.h"
#include "settings/CumulativeRules.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidgetItem>
#include <QKeyEvent>
#include <QTimer>
#include <QToolTip>

namespace {
const QString kScanTitle = QStringLiteral("刷入國際書碼");

void clearPickedBks()
{
    PickedBks.Count = 0;
    for (QString &c : PickedBks.Codes)
        c.clear();
}
}  // namespace

void Frm_user_bk::NewBkBarCode(const QString &code)
{
    const std::optional<bool> there = CartLine::inCart(code);
    if (there && *there)
        RemoveBkFromCart(code);
    else
        AddBkToCart(code);
    TxtBar->clear();
}

void Frm_user_bk::RemoveBkFromCart(const QString &code)
{
    CartLine::Removed removed;
    const bool cumulative = ChkStartAdd->isChecked() && State.AddRulesOn != 0;
    const PostingResult taken =
        CartLine::removeFromCart(code, Txt[0]->text(), Clock::today(), cumulative, &removed);
    if (taken.failed()) {
        Msg::show(QStringLiteral("退出刷書失敗,書籍仍在清單中!!\n") + taken.message, Msg::Critical, kScanTitle);
        return;
    }
    // A free book goes back to the visit's allowance.
    if (removed.planFree && Txtv[0]->text() == QStringLiteral("免費書數"))
        Txtv[4]->setText(QString::number(Money::leading(Txtv[4]->text()).roundedToWhole() + 1));
    if (removed.categoryFree)
        ++State.FreeBksLeft;
    // The threshold and the category's rebates follow the smaller cart, by the
    // same rules as an add.
    ApplySpendDiscount();
    for (const QString &l : CartPricing::applyRebates(Txt[0]->text(), removed.category, removed.newMark, Clock::today()))
        ActivityLog::write(l, 0);
    // The same grid and totals as after an add.
    ReloadCart();
    ShowSetBks(Txt[1]->text(), code);
}

void Frm_user_bk::AddBkToCart(const QString &code)
{
    using namespace BookScan;
    Timer2->stop();
    const QString memberClass = Txt[0]->text(), card = Txt[1]->text(), name = Txt[2]->text();
    const QDateTime now = Clock::now();
    const CartPricing::CouponTerms coupon = couponTerms();
    switch (CartPricing::couponScan(coupon, memberClass, code, State.VoucherUsed != 0)) {
    case CartPricing::CouponScan::UsedInPeriod:
        Msg::show(CartPricing::couponUsedMessage(coupon.period), Msg::Critical, CartPricing::couponUsedTitle(coupon));
        return;
    case CartPricing::CouponScan::Accepted:
        State.VoucherScanned = -1;
        Msg::show(CartPricing::couponAcceptedMessage(coupon), Msg::Information, QStringLiteral("憑卷租書"));
        return;
    case CartPricing::CouponScan::NotCoupon:
        break;
    }

    const DepositGate gate{State.DepositWarn,
                           memberClass,
                           Combo1->currentText(),
                           ShopSettings.bkco,
                           ShopSettings.bkcoinfb,
                           Money::leading(Txt[28]->text()),
                           Money::leading(Txt[26]->text()),
                           Money::leading(Txt[19]->text())};
    if (depositMissing(gate)) {
        Msg::show(depositMessage(), Msg::Information, depositTitle());
        Txt[28]->setFocus();
        return;
    }
    const qint64 cartBooks = Money::leading(Txt[22]->text()).roundedToWhole();
    if (overBookLimit(State.BkLimit, State.BksOut, cartBooks, memberClass)) {
        clearPickedBks();
        Msg::show(bookLimitMessage(card, name, State.BkLimit, State.BksOut, Txt[22]->text()));
        return;
    }
    if (State.NewBkLimit > 0) {
        const qint64 newInCart = CartLine::newLineCount();
        if (overNewBookLimit(State.NewBkLimit, State.NewBksOut, newInCart, memberClass)) {
            clearPickedBks();
            Msg::show(newBookLimitMessage(card, name, State.NewBkLimit, State.NewBksOut, newInCart));
            return;
        }
    }
    if (memberClass != QStringLiteral("內閱") && State.RepeatWarn == QStringLiteral("Y") && State.RepeatAllowAll == 0) {
        // The card as the member record stores it, when the sign-in found one.
        const QString storedCard = State.StoredCard.isEmpty() ? card : State.StoredCard;
        if (const std::optional<RentedBefore> before = rentedBefore(storedCard, code)) {
            const int answer = Msg::show(repeatQuestion(code, *before), Msg::NoIcon, repeatTitle(), Msg::YesNoCancel);
            if (answer == Msg::AnsNo)
                return;
            if (answer == Msg::AnsCancel)
                State.RepeatAllowAll = -1;
        }
    }

    QString error;
    std::optional<Book> book = readBook(code, &error);
    if (!book) {
        if (!error.isEmpty())
            Msg::show(QStringLiteral("書籍資料讀取失敗!!\n") + error, Msg::Critical, kScanTitle);
        else
            Msg::show(notCataloguedMessage(code), Msg::Critical, kScanTitle);
        return;
    }
    if (book->stock < 1) {
        Msg::show(outOfStockMessage(code, *book), Msg::Information, kScanTitle);
        return;
    }
    if (const QString refusal = conditionMessage(*book); !refusal.isEmpty()) {
        Msg::show(refusal);
        return;
    }
    const AgeCheck age = ageCheck(*book, Txt[6]->text(), State.AgeBarred, now.date());
    if (age != AgeCheck::Passes)
        Msg::show(ageMessage(age, *book, name, Txt[6]->text()));
    if (age == AgeCheck::Refused)
        return;
    const bool takingOut = Optbkio[0]->isChecked();
    if (inShopOnly(*book, memberClass, takingOut, now)) {
        Msg::show(inShopOnlyMessage(*book));
        return;
    }
    book->title.remove(QLatin1Char('\''));

    FeeQuote::Quote quote = FeeQuote::lookUp(memberClass, book->terms(), CounterVip.PrepaidAmt, now.date());
    if (!quote.found) {
        Msg::show(FeeQuote::noRuleMessage(memberClass, book->category));
        return;
    }
    // A code the cart cannot be asked about counts as already there.
    const std::optional<bool> there = CartLine::inCart(code);
    if (!there || *there) {
        if (PickedBks.Ready == 0)
            Msg::show(CartLine::duplicateMessage(code));
        return;
    }
    FeeQuote::applyOverrides(quote, memberClass, book->terms(),
                             {CounterVip.NewRate, CounterVip.NextRate, CounterVip.OldRate, CounterVip.PrepaidAmt});

    const CartLine::Member member{card,
                                  memberClass,
                                  Txt[27]->text(),
                                  TxtvipB[1]->text(),
                                  CartLine::action(Optbkio[0]->isChecked(), Optbkio[0]->text()),
                                  State.ReadInReturnNow != 0};
    const bool cumulative = ChkStartAdd->isChecked() && State.AddRulesOn != 0;
    // While the deposit pays the rent the operator may still call the scan
    // off: the cart as it stood is kept to put back.
    const bool depositAsks =
        Txt[29]->isVisibleTo(this) && State.DepositToCash == 0 && State.DepositToDebt == 0;
    const CartPricing::Snapshot before = depositAsks ? CartPricing::snapshot() : CartPricing::Snapshot{};
    const QString freeBooksBefore = Txtv[4]->text();
    const PostingResult added = CartLine::addToCart(*book, quote, member, now, cumulative);
    if (added.refused()) {
        Msg::show(added.message);
        return;
    }
    if (added.failed()) {
        Msg::show(QStringLiteral("刷書失敗,書籍未加入!!\n") + added.message, Msg::Critical, kScanTitle);
        return;
    }
    ApplyPlanPricing(code, member.action == QStringLiteral("外租"), CartLine::rentOf(quote, member));
    ApplyDiscountDays(book->category);
    if (depositAsks && !CheckDepositOverrun(code, before, freeBooksBefore))
        return;
    ApplyFreeCategory();
    ApplySpendDiscount();
    for (const QString &l : CartPricing::applyRebates(Txt[0]->text(), book->category, quote.newMark(), Clock::today()))
        ActivityLog::write(l, 0);
    if (couponInForce())
        CartPricing::applyCouponRents(couponTerms());
    ReloadCart();
    AfterScanPrompts(code);
}

void Frm_user_bk::AfterScanPrompts(const QString &code)
{
    const QString memberClass = Txt[0]->text();
    if (memberClass == QStringLiteral("點數")) {
        const AfterScan::TopUp t = AfterScan::pointsTopUp(Money::leading(Txt[19]->text()),
                                                          Money::leading(Txt[23]->text()), State.TopUpAsked != 0);
        State.TopUpAsked = t.asked ? -1 : 0;
        if (t.open) {
            Timer2->stop();
            HandoverCard = Txt[1]->text();
            TopUpModes.PointsOpener = 3;
            publicMod::ShowChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), QStringLiteral("Frm_user_vipadd"));
        }
    } else if (memberClass == QStringLiteral("包月")) {
        const QStringList stops = AfterScan::monthlyStops(Money::leading(Txt[20]->text()).roundedToWhole(),
                                                          Money::leading(Txt[22]->text()).roundedToWhole(),
                                                          Txt[21]->text(), Clock::today());
        // One stop cancels the rental; nothing after it runs on the cleared counter.
        if (!stops.isEmpty()) {
            Msg::show(stops.first(), Msg::NoIcon, QString());
            CMDBut_Click(CounterModes::Cancel);
            return;
        }
    }
    const std::optional<AfterScan::OtherReservation> r = AfterScan::reservedByOther(code, Txt[1]->text());
    ShowSetBks(Txt[1]->text(), code);
    if (r) {
        ActivityLog::write(r->logLine, 255);
        QToolTip::showText(TxtBar->mapToGlobal(QPoint(0, 0)), r->tipTitle + QStringLiteral("\n") + r->tipText, TxtBar);
    }
}

CartPricing::CouponTerms Frm_user_bk::couponTerms() const
{
    return {ShopSettings.startvol, ShopSettings.volumepk, ShopSettings.volumeid, ShopSettings.volumeco,
            ShopSettings.volumecop, ShopSettings.volvip, ShopSettings.volbk};
}

bool Frm_user_bk::couponInForce() const
{
    return ShopSettings.startvol == 1 && State.VoucherUsed == 0 && State.VoucherScanned != 0;
}

void Frm_user_bk::ApplyPlanPricing(const QString &code, bool takeOut, Money ruleRent)
{
    const QString memberClass = Txt[0]->text();
    if ((memberClass != QStringLiteral("零租") && memberClass != QStringLiteral("點數")) || State.PlanJoined == 0
        || State.PlanExpired != 0)
        return;
    const CartPricing::PlanFields plan{Txtv[0]->text(), Txtv[3]->text(), Txtv[4]->text(), Txtv[5]->text(),
                                       Txtv[6]->text(), Txtv[7]->text(), Txtv[8]->text()};
    const std::optional<CartPricing::PlanPrice> price = CartPricing::planPrice(plan, takeOut, ruleRent);
    // The free book is counted off only once the line holds it.
    if (price && CartPricing::storePlanPrice(code, *price) && price->free)
        Txtv[4]->setText(price->freeBooksAfter);
}

void Frm_user_bk::ApplyDiscountDays(const QString &scannedCategory)
{
    const CartPricing::DiscountDayTerms days{Txt[0]->text(),       Optbkio[0]->isChecked(), Optbkio[1]->isChecked(),
                                             Txt[6]->text(),       State.CouponAToday != 0, scannedCategory,
                                             Clock::today()};
    if (CartPricing::applyDiscountDays(days) > 0 && State.DiscountNoticeShown == 0) {
        State.DiscountNoticeShown = -1;
        Msg::show(CartPricing::discountDayNotice(), Msg::NoIcon, QString());
    }
}

bool Frm_user_bk::CheckDepositOverrun(const QString &code, const CartPricing::Snapshot &before,
                                      const QString &freeBooksBefore)
{
    // The book's own rent after the plan and the discount days decides.
    const std::optional<CartPricing::LineRent> line = CartPricing::lineRent(code);
    const Money rent = line ? line->rent : Money();
    if (Money::leading(Txt[29]->text()) >= Money::leading(Txt[23]->text()) + rent)
        return true;
    const int answer = Msg::show(QStringLiteral("租金〔已大於〕押金,進入機制尋問:\n[是:押金抵至0,並轉付現金]\n"
                                                "[否:押金抵至0,並轉租欠金額]\n[取消:補足金額後,才能續租]"),
                                 Msg::NoIcon, QStringLiteral("〔零租〕採〔租書由押金扣除〕"), Msg::YesNoCancel);
    if (answer == Msg::AnsYes) {
        State.DepositToCash = -1;
        State.DepositToDebt = 0;
        Txt[29]->setVisible(false);
        Label1[31]->setVisible(false);
        return true;
    }
    if (answer == Msg::AnsNo) {
        State.DepositToDebt = -1;
        State.DepositToCash = 0;
        return true;
    }
    // Cancel: the cart goes back to what it was, the plan's free book with it.
    if (!CartPricing::restore(before))
        (void)MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + CounterCart::table()
                                    + QStringLiteral(" WHERE 國際書碼 = ?"),
                                {code});
    if (!CartPricing::lineRent(code))
        Txtv[4]->setText(freeBooksBefore);
    return false;
}

void Frm_user_bk::ApplyFreeCategory()
{
    if (Txt[0]->text() != QStringLiteral("點數") || Txt[1]->text().isEmpty() || State.FreeBksLeft <= 0
        || State.UseFreeBks != QStringLiteral("Y"))
        return;
    State.FreeBksLeft -= CartPricing::applyFreeCategory(State.FreeCats, State.FreeBksLeft);
}

void Frm_user_bk::ApplySpendDiscount()
{
    QString error;
    const std::optional<CartPricing::SpendDiscount> d = CartPricing::applySpendDiscount(Txt[0]->text(), &error);
    if (!d)
        return;
    if (d->reached)
        ActivityLog::write(d->logLine(), 2);
    Txt[34]->setText(QString::number(d->total));
}

void Frm_user_bk::ReloadCart()
{
    QString error;
    const QList<CartTotals::Line> lines = CartTotals::lines(&error);
    if (!error.isEmpty()) {
        Msg::show(QStringLiteral("刷書清單讀取失敗!!\n") + error, Msg::Critical, kScanTitle);
        return;
    }
    QList<QVariantList> rows;
    QList<qint64> ids;
    for (const CartTotals::Line &l : lines) {
        rows << CartTotals::gridRow(l);
        ids << l.rowId;
    }
    HFGrid->setData(CartTotals::gridHeaders(), rows, ids);
    for (int i = 0; i < lines.size(); ++i) {
        const int row = i + 1;
        HFGrid->setTextMatrix(row, 0, QString::number(row));
        HFGrid->cell(row, 7)->setForeground(QColor::fromRgb(CartTotals::kRentColour));
        if (const unsigned bg = CartTotals::titleBackground(lines.at(i)))
            HFGrid->cell(row, 2)->setBackground(QColor::fromRgb(bg));
    }
    // The dates are whole days; every cell is measured as shown, so a due date
    // is read in full.
    MSHFGIRDMod::fitColumns(HFGrid, {.dates = MSHFGIRDMod::DateCells::DayOrTime, .measureShown = true});
    for (int col = CartTotals::kFirstHiddenColumn; col < HFGrid->Cols(); ++col)
        HFGrid->setColWidth(col, 0);

    CartTotals::Terms terms;
    terms.memberClass = Txt[0]->text();
    terms.card = State.StoredCard.isEmpty() ? Txt[1]->text() : State.StoredCard;
    terms.discount = Money::leading(Txt[34]->text());
    terms.depositToCash = State.DepositToCash != 0;
    terms.deposit = Money::leading(Txt[29]->text());
    terms.rateText = Txt[27]->text();
    terms.couponInForce = couponInForce();
    terms.pointsLeft = Money::leading(Txt[19]->text());
    CartTotals::readPointsTerms(terms);
    const CartTotals::Totals totals = CartTotals::compute(lines, terms);
    Txt[22]->setText(QString::number(totals.books));
    Txt[23]->setText(totals.rent.text());
    Label1[27]->setText(totals.points ? QStringLiteral("扣點：") : QStringLiteral("租金："));
    Label1[45]->setText(totals.points ? QStringLiteral("折點：") : QStringLiteral("折金："));
    if (totals.rentBeforeRate)
        State.RentBeforeDisc = *totals.rentBeforeRate;
    if (totals.points)
        Txt[30]->setText(totals.pointsAfter.text());
    State.PointsOnCredit = totals.onCredit ? -1 : 0;
    ShowDepositEstimate();
}

void Frm_user_bk::hookCartGridKeys()
{
    // Left makes the current line a day later, Right a day earlier; the key
    // still moves the grid's selection afterwards.
    EventHook::on(HFGrid, QEvent::KeyPress, [this](QEvent *e) {
        if (State.ScanMode != 1)
            return false;
        const int key = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        const QString code = HFGrid->Row() < 1 ? QString() : HFGrid->TextMatrix(HFGrid->Row(), 1);
        if (code.isEmpty())
            return false;
        const qint64 days = key == 37 ? 1 : key == 39 ? -1 : 0;
        if (DueDates::moveLine(code, days))
            ReloadCart();
        return false;
    }, this);
}

void Frm_user_bk::SetAddDaysCheck()
{
    ChkStartAdd->setChecked(CumulativeRules::any());
}
