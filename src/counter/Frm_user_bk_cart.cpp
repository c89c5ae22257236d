// The counter's book scan as the window sees it: a scanned code goes to the
// counter session (CounterSession::scan, which runs the rules and answers),
// the window shows what it answers, asks its questions and hands the answers
// back, and draws the cart grid and totals the session summed.

#include "counter/Frm_user_bk.h"

#include "controls/BalloonTips.h"

#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CartTotals.h"
#include "counter/CounterButtons.h"
#include "counter/CounterCart.h"
#include "settings/CumulativeRules.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/PostingWait.h"
#include "ui/SessionAnswerView.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidgetItem>
#include <QKeyEvent>
#include <QTimer>
#include <optional>

CounterChoices Frm_user_bk::choices() const
{
    CounterChoices c;
    c.depositTyped = Txt[28]->text();
    c.pledge = Txt[17]->text();
    c.pledgeChoice = Combo1->currentText();
    c.takeOut = Optbkio[0]->isChecked();
    c.readIn = Optbkio[1]->isChecked();
    c.takeOutCaption = Optbkio[0]->text();
    c.cumulative = ChkStartAdd->isChecked();
    c.feeding = Session.pickedWaiting();
    // The remark as the operator left it; untouched, another station's change stays.
    if (Txt[12]->isModified())
        c.remark = Txt[12]->text();
    return c;
}

CounterAnswer Frm_user_bk::showAnswer(CounterAnswer a, const QString &code)
{
    // A question is answered by the session's second call; its answer may ask again.
    for (;;) {
        SessionAnswerView::show(a);
        if (a.clearPicked)
            Session.Picked.clear();
        if (a.depositUseEnded) {
            Txt[29]->setVisible(false);
            Label1[31]->setVisible(false);
        }
        // Balances read again (another station spent them): shown before the question they raise.
        if (a.balancesRead && a.asks()) {
            showStoredBalances();
            ReloadCart();
        }
        if (!a.asks())
            break;
        const int answer = SessionAnswerView::ask(a);
        // The boxes are read here, on the screen's thread; the session's
        // second call runs off it (the confirm's in its posting box).
        const CounterChoices c = choices();
        const auto scanned = [this](const std::function<CounterAnswer()> &call) {
            CounterAnswer next;
            scanRun([&] { next = call(); });
            return next;
        };
        switch (a.ask) {
        case CounterAnswer::Ask::Repeat: a = scanned([&] { return Session.answerRepeat(code, answer, c); }); break;
        case CounterAnswer::Ask::DepositOverrun:
            a = posted([&] { return Session.answerDepositOverrun(code, answer, c); });
            break;
        case CounterAnswer::Ask::Hold: a = scanned([&] { return Session.answerHold(answer); }); break;
        case CounterAnswer::Ask::Receipt: a = posted([&] { return Session.answerReceipt(answer); }); break;
        case CounterAnswer::Ask::None: break;
        }
    }
    SessionAnswerView::moveFocus(a, {TxtBar, Txt[28], Txt[1]});
    return a;
}

void Frm_user_bk::NewBkBarCode(const QString &code)
{
    closeReservationBalloon();
    Timer2->stop();
    CounterAnswer a;
    {
        // The scan is one turn of the counter: keys typed while it reads and
        // posts are kept and given back to the scan box once it is over, so a
        // scanner's next code lands whole behind it. Each call of the session,
        // with the reads that show its cart, runs off the screen's thread
        // while a box counts the seconds; the questions between are asked here.
        TypeAhead::Hold scanning(TxtBar);
        const CounterChoices c = choices();
        const QString card = signedInCard();
        const bool setPanel = showsSetPanel();
        std::optional<CartRead> cart;
        std::optional<SetPanelRead> set;
        const auto readShown = [&] {
            if (!a.cartChanged)
                return;
            if (!cart)
                cart = readCart();
            if (setPanel && !set && !a.cancelCounter)
                set = readSetPanel(card, code);
        };
        scanRun([&] {
            a = Session.scan(code, c);
            // A question comes first: what it answers may change the cart again.
            if (!a.asks())
                readShown();
        });
        if (a.asks()) {
            a = showAnswer(std::move(a), code);
            cart.reset();
            if (a.cartChanged)
                scanRun(readShown);
        } else {
            a = showAnswer(std::move(a), code);
        }
        if (a.cartChanged && cart)
            showCart(*cart);
        if (a.cancelCounter) {
            CMDBut_Click(CounterModes::Cancel);
            return;
        }
        // The set panel as the counter shows it now (a list fed from a pick
        // shows none; the answer may have ended the list).
        if (a.cartChanged && showsSetPanel()) {
            if (!set)
                scanRun([&] { set = readSetPanel(card, code); });
            ShowSetBks(*set);
        }
    }
    // The set pick: a book added by hand (not fed from a pick) opens the pick for its set.
    if (a.cartChanged && State.SetRentOn == -1 && !m_feeding && WindowRegistry::has(QStringLiteral("Frm_user_bkindex")))
        OpenBookPick(code);
    if (a.openTopUp) {
        Timer2->stop();
        MemberHandovers::open(QStringLiteral("Frm_user_vipadd"), pointsPurchaseHandover(),
                              CounterButtons::toolbar().at(0).caption);  // 點數續點
    }
    if (a.reservationTip)
        showReservationBalloon(a.reservationTip->title, a.reservationTip->text);
}

void Frm_user_bk::showReservationBalloon(const QString &title, const QString &text)
{
    // One balloon for the window's whole life, made on first use.
    if (!m_balloon)
        m_balloon = new BalloonTips(this);
    m_balloon->setStyle(BalloonTips::StyleBalloon);
    m_balloon->setIcon(BalloonTips::IconInfo);
    m_balloon->setTitle(title);
    m_balloon->setTipText(text);
    m_balloon->setPopupOnDemand(true);
    m_balloon->CreateToolTip(TxtBar);
    m_balloon->Show(0, 0);
}

void Frm_user_bk::closeReservationBalloon()
{
    if (m_balloon)
        m_balloon->Destroy();
}

void Frm_user_bk::scanRun(const std::function<void()> &work)
{
    PostingWait::runHeld(this, QStringLiteral("刷書存檔"), work);
}

void Frm_user_bk::memberRun(const std::function<void()> &work)
{
    PostingWait::runHeld(this, QStringLiteral("會員資料讀取"), work);
}

Frm_user_bk::CartRead Frm_user_bk::readCart()
{
    CartRead out;
    out.read = Session.refreshTotals(&out.lines);
    if (out.read)
        out.listPrices = CounterCart::listPriceTotal();
    return out;
}

void Frm_user_bk::ReloadCart()
{
    CartRead read;
    scanRun([&] { read = readCart(); });
    showCart(read);
}

void Frm_user_bk::showCart(const CartRead &read)
{
    if (read.read.failed()) {
        Msg::show(read.read.message, Msg::Critical, QStringLiteral("刷入國際書碼"));
        return;
    }
    const QList<CartTotals::Line> &lines = read.lines;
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
    // The fit measures the text of most characters in the window's font; the
    // grid shows every cell in its own, where a shorter title of wide
    // characters can be the wider one. No column is left narrower than its
    // widest cell.
    const QFontMetrics shown = HFGrid->fontMetrics();
    for (int col = 0; col < CartTotals::kFirstHiddenColumn && col < HFGrid->Cols(); ++col) {
        int widest = 0;
        for (int row = 0; row < HFGrid->Rows(); ++row)
            widest = qMax(widest, shown.horizontalAdvance(HFGrid->TextMatrix(row, col)) + 8);
        if (twipsToPixels(HFGrid->ColWidth(col), HFGrid) < widest)
            HFGrid->setColWidth(col, pixelsToTwips(widest, HFGrid) + 15);
    }
    for (int col = CartTotals::kFirstHiddenColumn; col < HFGrid->Cols(); ++col)
        HFGrid->setColWidth(col, 0);

    // The panel shows what the session summed; nothing is read back from it.
    const CartTotals::Totals &totals = Session.Totals;
    Txt[22]->setText(QString::number(totals.books));
    Txt[23]->setText(totals.rent.text());
    Txt[34]->setText(Session.SpendDiscount.text());
    Txtv[4]->setText(Session.Member.plan[4]);
    Label1[27]->setText(totals.points ? QStringLiteral("扣點：") : QStringLiteral("租金："));
    Label1[45]->setText(totals.points ? QStringLiteral("折點：") : QStringLiteral("折金："));
    if (totals.points)
        Txt[30]->setText(totals.pointsAfter.text());
    LabCoB->setText(QString::number(CounterCart::depositEstimate(read.listPrices, State.DepositPct)));
}

void Frm_user_bk::hookCartGridKeys()
{
    // Left makes the current line a day later, Right a day earlier; the key
    // still moves the grid's selection afterwards.
    EventHook::on(HFGrid, QEvent::KeyPress, [this](QEvent *e) {
        const int key = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        const QString code = HFGrid->Row() < 1 ? QString() : HFGrid->TextMatrix(HFGrid->Row(), 1);
        if (Session.moveLine(code, key))
            ReloadCart();
        return false;
    }, this);
}

void Frm_user_bk::SetAddDaysCheck()
{
    ChkStartAdd->setChecked(CumulativeRules::any());
}
