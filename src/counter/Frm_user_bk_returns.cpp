// The direct and book-box returns: refilling this station's staging table
// when a return mode is entered, and Enter in the scan box in those modes:
// who holds the book, that member into the panel, the unreturned-books
// question, the return of the line, the panel's running totals, the rebate
// log lines and the coloured return grid. What it asks and decides is
// BookReturn (and MemberSignIn for the member panel).

#include "counter/Frm_user_bk.h"

#include "ui/MenuBoxes.h"
#include "members/RebateCrediting.h"
#include "controls/GlossButton.h"
#include "core/ActivityLog.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/BookReturn.h"
#include "counter/MemberSignIn.h"
#include "counter/ReturnNotice.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
const QString kReturnTitle = QStringLiteral("還書");
const QString kPoints = QStringLiteral("點數");
}  // namespace

void Frm_user_bk::FillReturnStaging()
{
    const PostingResult filled = BookReturn::fillStaging();
    State.StagingFailed = !filled;
    if (!filled)
        Msg::show(QStringLiteral("還書預表更新失敗,無法查出書籍的借閱會員;請重新進入還書模式!!\n") + filled.message,
                  Msg::Critical, kReturnTitle);
}

void Frm_user_bk::ReturnBk()
{
    Timer2->stop();
    const BookReturn::Mode mode = State.ScanMode == BookReturn::BoxReturn ? BookReturn::BoxReturn
                                                                          : BookReturn::DirectReturn;
    const QString code = TxtBar->text();
    // Without a fresh snapshot every book would read as not lent out.
    if (State.StagingFailed) {
        Msg::show(QStringLiteral("還書預表未能更新,請重新進入還書模式後再刷書!!"), Msg::Critical, kReturnTitle);
        return;
    }
    QString error;
    const std::optional<QList<BookReturn::Holder>> found = BookReturn::holders(code, &error);
    if (!found) {
        Msg::show(QStringLiteral("還書預表讀取失敗!!\n") + error, Msg::Critical, kReturnTitle);
        return;
    }
    if (found->isEmpty()) {
        Msg::show(BookReturn::notLentMessage(code));
        return;
    }
    int pick = 0;
    if (found->size() > 1) {
        const std::optional<QString> answer = InputBox::ask(BookReturn::holderChoicePrompt(code, *found),
                                                            BookReturn::kHolderChoiceTitle, QStringLiteral("1"));
        const std::optional<int> chosen = BookReturn::chosenHolder(answer.value_or(QString()), int(found->size()));
        if (!chosen)
            return;
        pick = *chosen;
    }
    const BookReturn::Holder holder = found->at(pick);

    if (holder.card != Txt[1]->text()) {
        for (int i = 0; i <= 21; ++i)
            Txt[size_t(i)]->clear();
        for (int i = 22; i <= 27; ++i)
            Txt[size_t(i)]->setText(QStringLiteral("0"));
    }
    Cmdfeed->setEnabled(false);
    if (holder.card == BookReturn::kWalkInCard) {
        Txt[0]->setText(BookReturn::kWalkInClass);
        Txt[1]->setText(BookReturn::kWalkInCard);
    } else if (!loadReturningMember(holder.card)) {
        return;
    }
    ModeView.label30 = Txt[0]->text() == kPoints ? QStringLiteral("扣點：") : QStringLiteral("扣金：");
    Label1[30]->setText(ModeView.label30);

    // The unreturned-books question, at the first scans of a stay in the mode.
    qint64 open = 0;
    if (State.ReturnAskDone == 0) {
        if (!menuAsksAllReturns()) {
            State.ReturnAskDone = -1;
        } else {
            const std::optional<QList<BookReturn::StagedLine>> lines = BookReturn::openLinesOfCard(holder.card, &error);
            if (!lines)
                Msg::show(QStringLiteral("還書預表讀取失敗!!\n") + error, Msg::Critical, kReturnTitle);
            open = lines ? lines->size() : 0;
            RetAllPrompt.Card = holder.card;
            if (open > 1)
                (void)AskAllBack(open, ReturnNotice::rowsOf(*lines, code), ReturnNotice::kReturnCaption, holder.card);
        }
    }

    if (State.ReturnAskDone == -1 || open == 1) {
        returnScannedBook(holder.card, TxtBar->text(), mode);
    } else if (open > 1 && RetAllPrompt.Answer == 6) {
        QStringList codes;
        for (size_t i = 1; i < RetAllPrompt.BkCodes.size() && !RetAllPrompt.BkCodes[i].isEmpty(); ++i)
            codes << RetAllPrompt.BkCodes[i];
        const BookReturn::TickedOutcome t =
            BookReturn::returnTicked(holder.card, Txt[0]->text(), codes, mode, Clock::now());
        Txt[24]->setText(QString::number(t.count));
        Txt[25]->setText(t.fees.text());
        logRebates(t.log);
        if (!t.error.isEmpty())
            Msg::show(QStringLiteral("還書失敗!!\n") + t.error, Msg::Critical, kReturnTitle);
        else if (!t.closedElsewhere.isEmpty())
            Msg::show(t.closedElsewhere.join(QLatin1Char(',')) + QStringLiteral("　已在其他櫃台還書,本次不再計費."));
        if (t.count > 0)
            refreshMemberBalances(holder.card);
    }
    closeReturn(holder.card);
}

bool Frm_user_bk::menuAsksAllReturns() const
{
    const auto *menu = dynamic_cast<const MenuBoxes *>(WindowRegistry::find(QStringLiteral("Frm_menu")));
    return menu && menu->askAllReturns();
}

// The unreturned-books notice for a holder with several open lines, unless it
// is settled for this stay in the mode or the holder last kept the others out.
// The scan box takes the answer's code (none after 〔是〕); any answer but 〔是〕
// settles the question until the mode is chosen again. True: take the ticked.
bool Frm_user_bk::AskAllBack(qint64 open, const QList<ReturnNotice::Row> &rows, const QString &caption,
                             const QString &card)
{
    if (ReturnNotice::shouldShow(open, State.ReturnAskDone, card)) {
        ReturnNotice::ask(rows, caption, card);
        if (RetAllPrompt.Answer != 0)
            TxtBar->clear();
        else
            TxtBar->setText(RetAllPrompt.ScanCode);
    } else {
        RetAllPrompt.Answer = 0;
    }
    const bool ticked = RetAllPrompt.Answer == ReturnNotice::kAnswerTicked;
    if (!ticked)
        State.ReturnAskDone = -1;
    return ticked;
}

bool Frm_user_bk::loadReturningMember(const QString &card, bool logVisit)
{
    Recordset rs = MemberSignIn::exactMembers(MemberSignIn::kindOfOption(0), card);
    if (!rs.ok()) {
        Msg::show(QStringLiteral("會員資料讀取失敗!!\n") + rs.error(), Msg::Critical, kReturnTitle);
        return false;
    }
    if (rs.isEOF()) {
        Msg::show(BookReturn::memberNotFoundMessage(card));
        return false;
    }
    const MemberSignIn::Member m = MemberSignIn::readMember(rs);
    rs.close();
    State.StoredCard = m.card;
    State.MemberNumber = m.number;
    for (auto it = m.boxes.begin(); it != m.boxes.end(); ++it)
        Txt[size_t(it.key())]->setText(it.value());
    for (int i : {19, 20, 21, 36})
        Txt[size_t(i)]->clear();
    CounterVip.Keys = m.keys;
    MaskVipFields();
    if (m.kind == kPoints) {
        if (const auto points = MemberSignIn::pointsBalance(m.card))
            Txt[19]->setText(points->text());
        if (const auto bought = MemberSignIn::lastPurchasePoints(m.card))
            Txt[36]->setText(*bought);
    } else if (m.kind == QStringLiteral("包月")) {
        if (const auto month = MemberSignIn::monthlyAllowance(m.card)) {
            Txt[20]->setText(QString::number(month->books));
            Txt[21]->setText(month->endText);
        }
    }
    if (!logVisit)
        return true;
    if (const PostingResult logged = MemberSignIn::logVisit(m, m.kind, MemberSignIn::kReturnVisit); !logged)
        Msg::show(QStringLiteral("租還會員記錄寫入失敗!!\n") + logged.message, Msg::Critical, QStringLiteral("錯誤"));
    return true;
}

void Frm_user_bk::returnScannedBook(const QString &card, const QString &code, BookReturn::Mode mode)
{
    QString error;
    const std::optional<QList<BookReturn::StagedLine>> lines = BookReturn::openLines(card, code, &error);
    if (!lines) {
        Msg::show(QStringLiteral("還書預表讀取失敗!!\n") + error, Msg::Critical, kReturnTitle);
        return;
    }
    // One scan, one copy: a second open copy of the code waits for its own scan.
    if (lines->isEmpty())
        return;
    const BookReturn::Returned r = BookReturn::returnLine(lines->first(), Txt[0]->text(), mode, Clock::now());
    if (r.result.failed()) {
        Msg::show(QStringLiteral("還書失敗!!\n") + r.result.message, Msg::Critical, kReturnTitle);
        return;
    }
    if (r.result.refused()) {
        Msg::show(r.result.message);
        return;
    }
    logRebates(r.log);
    Txt[24]->setText(QString::number(Money::leading(Txt[24]->text()).roundedToWhole() + 1));
    Txt[25]->setText((Money::leading(Txt[25]->text()) + r.fee.amount).text());
    if (r.fee.amount > Money())
        refreshMemberBalances(card);
}

void Frm_user_bk::refreshMemberBalances(const QString &card)
{
    if (card == BookReturn::kWalkInCard)
        return;
    Recordset rs = MemberSignIn::exactMembers(MemberSignIn::kindOfOption(0), card);
    if (!rs.isEOF()) {
        const MemberSignIn::Member m = MemberSignIn::readMember(rs);
        Txt[15]->setText(m.boxes.value(15));
        Txt[16]->setText(m.boxes.value(16));
    }
    if (Txt[0]->text() == kPoints)
        if (const auto points = MemberSignIn::pointsBalance(card))
            Txt[19]->setText(points->text());
}

void Frm_user_bk::closeReturn(const QString &card)
{
    Txt[31]->setText(QStringLiteral("0"));
    Txt[32]->setText(QStringLiteral("0"));
    if (Txt[0]->text() != BookReturn::kWalkInClass) {
        if (const auto past = MemberSignIn::pastOverdue(card)) {
            Txt[31]->setText(past->books);
            Txt[32]->setText(past->fees);
        }
    }
    ShowReturnGrid();
    // A book back today shows its reservations as borrowable at once.
    ListRecallBks();
    const RebateCrediting::FeedResult fed = RebateCrediting::BalkWriteFeed(QStringLiteral("N"), card, Clock::today());
    if (!fed.errors.isEmpty())
        Msg::show(QStringLiteral("【回饋金】入帳失敗 ") + fed.errors.join(QLatin1Char('\n')), Msg::Critical, kReturnTitle);
}

void Frm_user_bk::logRebates(const QStringList &lines)
{
    for (const QString &l : lines)
        ActivityLog::write(l, 0);
}

void Frm_user_bk::ShowReturnGrid()
{
    const BookReturn::ReturnGrid grid = BookReturn::returnGrid(Txt[1]->text(), Clock::today());
    if (!grid.error.isEmpty()) {
        HFGrid->setData(BookReturn::returnGridHeaders(), {});
        Msg::show(QStringLiteral("還書清單讀取失敗!!\n") + grid.error, Msg::Critical, kReturnTitle);
        return;
    }
    QList<QVariantList> rows;
    for (const BookReturn::GridLine &l : grid.lines)
        rows << l.cells;
    HFGrid->setData(BookReturn::returnGridHeaders(), rows);
    for (int i = 0; i < grid.lines.size(); ++i) {
        const BookReturn::GridLine &l = grid.lines.at(i);
        const int row = i + 1;
        HFGrid->setTextMatrix(row, 0, QString::number(row));
        if (l.open)
            HFGrid->cell(row, BookReturn::kGridCountColumn)->setBackground(QColor(192, 255, 192));
        if (l.overdue) {
            QTableWidgetItem *due = HFGrid->cell(row, BookReturn::kGridDueColumn);
            due->setBackground(QColor(255, 0, 0));
            due->setForeground(QColor(255, 255, 255));
        }
        if (l.charged) {
            QTableWidgetItem *fee = HFGrid->cell(row, BookReturn::kGridFeeColumn);
            fee->setBackground(QColor(255, 255, 0));
            fee->setForeground(QColor(255, 0, 0));
        }
    }
    MSHFGIRDMod::fitColumns(HFGrid, {.dates = MSHFGIRDMod::DateCells::DayOrDateTime, .measureShown = true});
    for (int col = BookReturn::kGridFirstHiddenColumn; col < HFGrid->Cols(); ++col)
        HFGrid->setColWidth(col, 0);
}

void Frm_user_bk::Command8_Click()
{
    const QString refusal = BookReturn::feeAdjustRefusal(Txt[25]->text(), BKTab->tabText(0), Txt[1]->text());
    if (!refusal.isEmpty()) {
        Msg::show(refusal, Msg::Information, BookReturn::kFeeAdjustTitle);
        return;
    }
    // The adjustment window takes the class, the card and the fee total from
    // the counter's boxes and writes the new total back into Txt(25).
    publicMod::ShowChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), QStringLiteral("Frm_user_vipco"));
}
