// The temporary return (F5, 臨時退書): Enter in the scan box takes the book
// back on the day it was rented, the holder into the member panel, the
// unreturned-books question (answered 〔是〕, the ticked books of today go
// back together), the refund totals and the grid of the lines taken back.
// What it reads and posts is TemporaryReturn.

#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/MemberSignIn.h"
#include "counter/ReturnNotice.h"
#include "counter/TemporaryReturn.h"
#include "ui/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
const QString kTitle = QStringLiteral("臨時退書");

void reportFailure(const QString &what, const QString &error)
{
    Msg::show(what + QStringLiteral("\n") + error, Msg::Critical, kTitle);
}
}  // namespace

void Frm_user_bk::CancelBk()
{
    Timer2->stop();
    const QString code = TxtBar->text();
    QString error;
    const std::optional<QList<TemporaryReturn::Line>> found = TemporaryReturn::openLinesOfCode(code, &error);
    if (!found) {
        reportFailure(QStringLiteral("租書資料讀取失敗!!"), error);
        return;
    }
    if (found->isEmpty()) {
        Msg::show(TemporaryReturn::notLentMessage(code));
        return;
    }
    // The history's line first: it names the holder and the day of the rental.
    const TemporaryReturn::Line &first = found->first();
    if (!TemporaryReturn::takesBack(first, Clock::today())) {
        Msg::show(TemporaryReturn::tooLateMessage(code, first.rentedOn));
        return;
    }
    const QString card = first.card;

    if (card != Txt[1]->text()) {
        for (int i = 0; i <= 21; ++i)
            Txt[size_t(i)]->clear();
        for (int i = 22; i <= 27; ++i)
            Txt[size_t(i)]->setText(QStringLiteral("0"));
    }
    Cmdfeed->setEnabled(false);
    const bool walkIn = card == BookReturn::kWalkInCard;
    if (walkIn) {
        Txt[0]->setText(BookReturn::kWalkInClass);
        Txt[1]->setText(card);
    } else if (!loadReturningMember(card, false)) {
        return;
    }
    ModeView.label30 = Txt[0]->text() == TemporaryReturn::kPointsClass ? QStringLiteral("退點：") : QStringLiteral("退金：");
    Label1[30]->setText(ModeView.label30);

    // The unreturned-books question, until it is settled for this stay in the mode.
    if (!menuAsksAllReturns())
        State.ReturnAskDone = -1;
    qint64 open = 0;
    bool ticked = false;
    if (State.ReturnAskDone == 0 && !walkIn) {
        const std::optional<QList<TemporaryReturn::Line>> lines = TemporaryReturn::openLinesOfCard(card, &error);
        if (!lines) {
            reportFailure(QStringLiteral("租書資料讀取失敗!!"), error);
            return;
        }
        open = lines->size();
        RetAllPrompt.Card = card;
        if (open > 1)
            ticked = AskAllBack(open, TemporaryReturn::noticeRows(*lines, code), ReturnNotice::kTakeBackCaption, card);
    }
    if (ticked)
        takeBackTicked(card);
    else if (walkIn || State.ReturnAskDone == -1 || open == 1)
        takeBackScanned(card);
}

void Frm_user_bk::takeBackScanned(const QString &card)
{
    // After 〔否〕 the notice handed back the scanned code; closed otherwise, none.
    const QString code = TxtBar->text();
    if (code.isEmpty())
        return;
    QString error;
    const std::optional<QList<TemporaryReturn::Line>> lines = TemporaryReturn::openLinesOfCode(code, &error);
    if (!lines) {
        reportFailure(QStringLiteral("租書資料讀取失敗!!"), error);
        return;
    }
    const auto line = std::find_if(lines->begin(), lines->end(),
                                   [&card](const TemporaryReturn::Line &l) { return l.card == card; });
    if (line == lines->end()) {
        Msg::show(TemporaryReturn::notLentMessage(code));
        return;
    }
    const QDateTime now = Clock::now();
    if (!TemporaryReturn::takesBack(*line, now.date())) {
        Msg::show(TemporaryReturn::tooLateMessage(code, line->rentedOn));
        return;
    }
    const TemporaryReturn::TakenBack t = TemporaryReturn::takeBack(*line, Txt[0]->text(), StaffSession.StaffName, now);
    if (t.result.failed()) {
        reportFailure(QStringLiteral("退書失敗!!"), t.result.message);
        return;
    }
    if (t.result.refused()) {
        Msg::show(t.result.message);
        return;
    }
    TemporaryReturn::Line shown = *line;
    shown.state = QStringLiteral("已退");
    shown.returnedOn = now.date();
    showTakenBack({shown});
    Txt[24]->setText(QString::number(Money::leading(Txt[24]->text()).roundedToWhole() + 1));
    Txt[25]->setText((Money::leading(Txt[25]->text()) + t.refund).text());
    refreshRefundFields(card, false);
}

void Frm_user_bk::takeBackTicked(const QString &card)
{
    QStringList codes;
    for (size_t i = 1; i < RetAllPrompt.BkCodes.size() && !RetAllPrompt.BkCodes[i].isEmpty(); ++i)
        codes << RetAllPrompt.BkCodes[i];
    const TemporaryReturn::Batch b =
        TemporaryReturn::takeBackTicked(card, Txt[0]->text(), codes, StaffSession.StaffName, Clock::now());
    showTakenBack(b.lines);
    Txt[24]->setText(QString::number(b.books));
    Txt[25]->setText(b.refunds.text());
    if (b.books > 0)
        refreshRefundFields(card, true);
    if (!b.error.isEmpty()) {
        reportFailure(QStringLiteral("退書失敗!!"), b.error);
        return;
    }
    if (!b.closedElsewhere.isEmpty())
        Msg::show(b.closedElsewhere.join(QLatin1Char(',')) + QStringLiteral("　已在其他櫃台退還,本次不再退費."));
    if (!b.earlier.isEmpty())
        Msg::show(TemporaryReturn::earlierDayMessage(b.earlier));
}

void Frm_user_bk::showTakenBack(const QList<TemporaryReturn::Line> &lines)
{
    HFGrid->setData(TemporaryReturn::gridHeaders(), TemporaryReturn::gridRows(lines));
    for (int i = 1; i <= int(lines.size()); ++i)
        HFGrid->setTextMatrix(i, 0, QString::number(i));
    // Dates shown as days; each column as wide as its texts in the grid's own
    // font, so no code or date is cut.
    MSHFGIRDMod::fitColumns(HFGrid, {.dates = MSHFGIRDMod::DateCells::DayOrTime, .measureShown = true});
    HFGrid->resizeColumnsToContents();
    for (int column : TemporaryReturn::kHiddenGridColumns)
        HFGrid->setColWidth(column, 0);
}

void Frm_user_bk::refreshRefundFields(const QString &card, bool withLastPurchase)
{
    const QString kind = Txt[0]->text();
    if (kind == TemporaryReturn::kPointsClass) {
        if (const auto points = MemberSignIn::pointsBalance(card))
            Txt[19]->setText(points->text());
        if (withLastPurchase)
            if (const auto bought = MemberSignIn::lastPurchasePoints(card))
                Txt[36]->setText(*bought);
    } else if (kind == TemporaryReturn::kMonthlyClass) {
        if (const auto month = MemberSignIn::monthlyAllowance(card)) {
            Txt[20]->setText(QString::number(month->books));
            Txt[21]->setText(month->endText);
        }
    } else if (kind == TemporaryReturn::kZeroRentClass) {
        Recordset rs = MemberSignIn::exactMembers(MemberSignIn::kindOfOption(0), card);
        if (!rs.isEOF())
            Txt[14]->setText(MemberSignIn::readMember(rs).boxes.value(14));
    }
}
