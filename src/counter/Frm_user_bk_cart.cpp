// The counter's book scan: a code scanned while renting goes through the
// checks, is priced and dated into this station's cart, and the cart grid
// and totals are shown afresh. The decisions are the engines' (BookScan,
// FeeQuote, CartLine, DueDates, CartTotals); this file moves values between
// them and the window.

#include "counter/Frm_user_bk.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/BookScan.h"
#include "counter/CartLine.h"
#include "counter/CartTotals.h"
#include "settings/CumulativeRules.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidgetItem>
#include <QTimer>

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

void Frm_user_bk::RemoveBkFromCart(const QString &)
{
    Msg::show(QStringLiteral("退出刷書: 此功能尚未提供 (not available yet)"), Msg::Information, QStringLiteral("訊息"));
}

void Frm_user_bk::AddBkToCart(const QString &code)
{
    using namespace BookScan;
    Timer2->stop();
    const QString memberClass = Txt[0]->text(), card = Txt[1]->text(), name = Txt[2]->text();
    const QDateTime now = Clock::now();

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
    const PostingResult added = CartLine::addToCart(*book, quote, member, now, cumulative);
    if (added.refused()) {
        Msg::show(added.message);
        return;
    }
    if (added.failed()) {
        Msg::show(QStringLiteral("刷書失敗,書籍未加入!!\n") + added.message, Msg::Critical, kScanTitle);
        return;
    }
    ReloadCart();
    ShowSetBks(card, code);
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
    terms.couponInForce = ShopSettings.startvol == 1 && State.VoucherUsed == 0 && State.VoucherScanned != 0;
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
    ShowDepositEstimate();
}

void Frm_user_bk::SetAddDaysCheck()
{
    ChkStartAdd->setChecked(CumulativeRules::any());
}
