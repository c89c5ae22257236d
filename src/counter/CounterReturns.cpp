/*
 * Carries a scan at the return desk from the book's code to the closed rental line. enter() starts
 * a stay in a mode; scan() may stop for a just-rented question, otherwise scanNow() looks for the
 * holder, and chooseHolder() settles it if there are several. The caller then passes the member to
 * returnFor(), which closes the line or asks about the member's other books and leaves the work to
 * answerNotice(). The steps show nothing themselves: messages, questions and the result travel
 * back in a Step. Between them the object remembers the scan, the member, the totals and what has
 * been staged.
 */
#include "counter/CounterReturns.h"

#include "core/Clock.h"
#include "db/ShopDb.h"

#include <utility>

namespace {
const QString kReturnTitle = QStringLiteral("還書");
const QString kTakeBackTitle = QStringLiteral("臨時退書");

CounterReturns::Message critical(const QString &text, const QString &title)
{
    return {text, Msg::Critical, title};
}

CounterReturns::Message plain(const QString &text)
{
    return {text, Msg::NoIcon, {}};
}

// Puts one text in both the messages and the result. A refusal means the scan was turned down; a
// read or write that broke goes through fail() instead, and callers can tell the two apart by the
// result.
void refuse(CounterReturns::Step &out, const CounterReturns::Message &m)
{
    out.messages << m;
    out.result = PostingResult::refusal(m.text);
}

// A return's read that failed: headed by the return staging table's read,
// unless the server or the network is the cause (its sentence follows).
QString returnsUnread(const QString &error)
{
    return (ShopDb::isConnectionFailure(error) ? QStringLiteral("這次沒有還書!!\n") : QStringLiteral("還書預表讀取失敗!!\n")) + error;
}

void fail(CounterReturns::Step &out, const CounterReturns::Message &m)
{
    out.messages << m;
    out.result = PostingResult::failure(m.text);
}
}  // namespace

// Tells BookReturn whether this scan has already staged the lines wanted. A match on either the
// code or the card is enough. The empty checks matter because both remembered values are empty
// after a reset, and an empty argument would otherwise match them.
BookReturn::Staging CounterReturns::stagedThisScan(const QString &code, const QString &card) const
{
    const bool staged = (!code.isEmpty() && code == m_stagedCode) || (!card.isEmpty() && card == m_stagedCard);
    return staged ? BookReturn::Staging::StagedThisScan : BookReturn::Staging::Stage;
}

// Any mode but Box comes out as a direct return; the callers branch off Temporary before they get
// here.
BookReturn::Mode CounterReturns::bookMode() const
{
    return m_mode == Mode::Box ? BookReturn::BoxReturn : BookReturn::DirectReturn;
}

// Opens a new stay: the unreturned-books question is due again (m_askDone 0) and the last scan is
// forgotten. The totals are left alone, because holderFound() decides when they start over.
CounterReturns::Step CounterReturns::enter(Mode mode)
{
    Step out;
    m_mode = mode;
    m_askDone = 0;
    m_code.clear();
    m_holders.clear();
    m_stagedCode.clear();
    m_stagedCard.clear();
    m_codeLines.clear();
    // Temporary return reads its lines without the staging table, so there is nothing to reset for
    // it.
    if (mode != Mode::Direct && mode != Mode::Box)
        return out;
    // One instant for the whole stay, handed to the holder, line and grid reads so that they share
    // the same starting point.
    m_since = Clock::now();
    const PostingResult reset = BookReturn::resetStaging();
    // The mode is already set at this point, so the failure has to be remembered: scanNow()
    // refuses return scans until enter() is called again and the reset succeeds.
    m_stagingFailed = !reset;
    if (!reset)
        fail(out, critical(QStringLiteral("還書預表更新失敗,無法查出書籍的借閱會員;請重新進入還書模式!!\n") + reset.message,
                           kReturnTitle));
    return out;
}

CounterReturns::Step CounterReturns::scan(const QString &code, const QString &panelCard)
{
    // A new scan drops a just-rented question still waiting, so a late answer cannot return the
    // earlier book.
    m_askedJustRented.clear();
    if (m_mode == Mode::Direct || m_mode == Mode::Box || m_mode == Mode::Temporary) {
        // A book rented in the last minute is back only when the clerk says so:
        // a re-read of the book just handed over, or a code that waited for
        // the next customer, must not close the rental seconds after it.
        const QDateTime now = Clock::now();
        QString error;
        const std::optional<QList<BookReturn::JustRented>> recent = BookReturn::justRented(code, now, &error);
        const QString title = m_mode == Mode::Temporary ? kTakeBackTitle : kReturnTitle;
        // No value means the read failed, while an empty list means the book was not rented just
        // now. Only the second may go on.
        if (!recent) {
            Step out;
            // Worded as the scan's own read of the same tables would fail.
            fail(out, critical(m_mode == Mode::Temporary ? QStringLiteral("租書資料讀取失敗!!\n") + error : returnsUnread(error),
                               title));
            return out;
        }
        if (!recent->isEmpty()) {
            Step out;
            out.askJustRented = true;
            // The qualified name is needed because Step has a question of its own, the
            // unreturned-books notice, which hides this one.
            out.SessionAnswer::question = {BookReturn::justRentedQuestion(code, *recent, now), Msg::Question, title};
            out.buttons = Msg::YesNo;
            // The code and the panel's card are kept for answerJustRented(), since no holder has
            // been looked up yet. A code that is not empty marks the question as open.
            m_askedJustRented = code;
            m_askedJustRentedPanel = panelCard;
            return out;
        }
    }
    return scanNow(code, panelCard);
}

CounterReturns::Step CounterReturns::answerJustRented(bool yes)
{
    // Taking the code out closes the question, so a second answer finds it empty and is refused.
    const QString code = std::exchange(m_askedJustRented, {});
    if (code.isEmpty() || !yes) {
        Step out;
        out.result = PostingResult::refusal({});
        if (!code.isEmpty())
            out.note({QStringLiteral("〔") + code + QStringLiteral("〕剛租出,未還書")});
        return out;
    }
    // Goes straight to scanNow(), because scan() would ask the same question again.
    return scanNow(code, m_askedJustRentedPanel);
}

// Finds who holds the book but writes no return; that is left to returnFor(). The fields of the
// previous scan are cleared first, so no early exit can leave an older book's holders or lines
// behind.
CounterReturns::Step CounterReturns::scanNow(const QString &code, const QString &panelCard)
{
    Step out;
    m_code = code;
    m_panelCard = panelCard;
    m_holders.clear();
    m_stagedCode.clear();
    m_stagedCard.clear();
    m_codeLines.clear();
    if (m_mode == Mode::Temporary) {
        QString error;
        const std::optional<QList<TemporaryReturn::Line>> found = TemporaryReturn::openLinesOfCode(code, &error);
        if (!found) {
            fail(out, critical(QStringLiteral("租書資料讀取失敗!!\n") + error, kTakeBackTitle));
            return out;
        }
        if (found->isEmpty()) {
            refuse(out, plain(TemporaryReturn::notLentMessage(code)));
            return out;
        }
        // The history's line first: it names the holder and the day of the rental.
        const TemporaryReturn::Line &first = found->first();
        if (!TemporaryReturn::takesBack(first, Clock::today())) {
            refuse(out, plain(TemporaryReturn::tooLateMessage(code, first.rentedOn)));
            return out;
        }
        // takeBackScanned() reads the lines and checks the day again, since time passes between
        // this step and the posting.
        holderFound({first.card, first.memberClass}, out);
        return out;
    }
    // Not in a return mode: the counter routes no scan here.
    if (m_mode != Mode::Direct && m_mode != Mode::Box) {
        out.result = PostingResult::refusal({});
        return out;
    }
    // Without the series' staging every book would read as not lent out.
    if (m_stagingFailed) {
        refuse(out, critical(QStringLiteral("還書預表未能更新,請重新進入還書模式後再刷書!!"), kReturnTitle));
        return out;
    }
    QString error;
    // Besides the holders, this read fills m_codeLines, which returnScanned() uses later instead
    // of reading the same code again.
    const std::optional<QList<BookReturn::Holder>> found = BookReturn::holders(code, &error, m_since, &m_codeLines);
    if (!found) {
        fail(out, critical(returnsUnread(error), kReturnTitle));
        return out;
    }
    // Set only once the read has succeeded, so a failed one is never taken for staged.
    m_stagedCode = code;
    if (found->isEmpty()) {
        refuse(out, plain(BookReturn::notLentMessage(code)));
        return out;
    }
    if (found->size() > 1) {
        // The list is kept because the answer comes in a later call and picks from it by position.
        m_holders = *found;
        out.choice = HolderChoice{BookReturn::holderChoicePrompt(code, *found), BookReturn::kHolderChoiceTitle,
                                  QStringLiteral("1")};
        return out;
    }
    holderFound(found->first(), out);
    return out;
}

CounterReturns::Step CounterReturns::chooseHolder(const std::optional<QString> &answer)
{
    Step out;
    // A cancelled box is treated like an empty answer. The number that comes back is used directly
    // as a zero-based index into m_holders.
    const std::optional<int> chosen = BookReturn::chosenHolder(answer.value_or(QString()), int(m_holders.size()));
    if (!chosen) {
        // No holder named: nothing comes back, nothing is said.
        out.result = PostingResult::refusal({});
        return out;
    }
    holderFound(m_holders.at(*chosen), out);
    return out;
}

void CounterReturns::holderFound(const BookReturn::Holder &holder, Step &out)
{
    out.holder = holder;
    out.newHolder = holder.card != m_panelCard;
    // The totals run on only while the panel already shows this holder and they were counted for
    // the same card. With 2 books counted for the card on the panel, the next scan makes 3; if the
    // panel was emptied in between, counting starts again from zero.
    if (out.newHolder || m_totalsCard != holder.card) {
        m_totals = {};
        m_totalsCard = holder.card;
    }
    // Only the card is filled in here; returnFor() replaces this with the member the caller
    // passes.
    m_member = {holder.card, {}};
}

// Closes the scanned line, or first asks about the member's other open books. While m_askDone is 0
// the question is still due, and -1 settles it for the stay. With 3 open lines and 0, the notice
// may come up and nothing is closed yet; with 1 open line the book is closed at once and m_askDone
// stays 0, so the next scan counts again.
CounterReturns::Step CounterReturns::returnFor(const Member &member, bool askAll, const QString &staff)
{
    Step out;
    m_member = member;
    m_staff = staff;
    if (m_mode == Mode::Temporary) {
        const bool walkIn = isWalkInCard(member.card);
        if (!askAll)
            m_askDone = -1;
        qint64 open = 0;
        // The walk-in card stands for anonymous readers, so its open lines are not counted as one
        // customer's books.
        if (m_askDone == 0 && !walkIn) {
            QString error;
            const std::optional<QList<TemporaryReturn::Line>> lines =
                TemporaryReturn::openLinesOfCard(member.card, &error);
            if (!lines) {
                fail(out, critical(QStringLiteral("租書資料讀取失敗!!\n") + error, kTakeBackTitle));
                return out;
            }
            open = lines->size();
            if (open > 1) {
                if (ReturnNotice::shouldShow(open, m_askDone, member.card, m_askedCard)) {
                    out.question = ReturnNotice::Question{TemporaryReturn::noticeRows(*lines, m_code),
                                                          ReturnNotice::kTakeBackCaption, member.card};
                    // Nothing has been posted yet. answerNotice() continues with the member, staff
                    // and code stored so far.
                    return out;
                }
                m_askDone = -1;
            }
        }
        if (walkIn || m_askDone == -1 || open == 1)
            takeBackScanned(m_code, out);
        return out;
    }

    // The unreturned-books question, at the first scans of a stay in the mode.
    qint64 open = 0;
    if (m_askDone == 0) {
        if (!askAll) {
            m_askDone = -1;
        } else {
            QString error;
            const std::optional<QList<BookReturn::StagedLine>> lines =
                BookReturn::openLinesOfCard(member.card, &error, m_since);
            if (!lines)
                fail(out, critical(returnsUnread(error), kReturnTitle));
            else
                m_stagedCard = member.card;
            // A failed read counts as 0 open lines, so while the question is unsettled the scanned
            // book is not returned. finish() still runs and adds the grid to the error.
            open = lines ? lines->size() : 0;
            if (open > 1) {
                if (ReturnNotice::shouldShow(open, m_askDone, member.card, m_askedCard)) {
                    out.question = ReturnNotice::Question{ReturnNotice::rowsOf(*lines, m_code),
                                                          ReturnNotice::kReturnCaption, member.card};
                    // Leaves without finish(), which waits until the notice has been answered.
                    return out;
                }
                m_askDone = -1;
            }
        }
    }
    if (m_askDone == -1 || open == 1)
        returnScanned(m_code, out);
    finish(out);
    return out;
}

// Resumes what returnFor() broke off. Ticked codes are closed as a batch; any other answer goes by
// the scanned code and settles the question for the rest of the stay. After a ticked answer
// m_askDone is unchanged, so a later scan may count the open lines again.
CounterReturns::Step CounterReturns::answerNotice(const ReturnNotice::Answer &answer)
{
    Step out;
    m_askedCard = ReturnNotice::askedCardAfter(answer, m_member.card, m_askedCard);
    // 〔否〕 hands the scanned code back to the scan box; otherwise it is empty.
    const QString code = answer.button == ReturnNotice::Answer::No ? answer.scanCode : QString();
    out.scanBox = code;
    if (!answer.ticked())
        m_askDone = -1;
    if (m_mode == Mode::Temporary) {
        if (answer.ticked())
            takeBackTicked(answer.codes, out);
        else
            takeBackScanned(code, out);
        // A temporary return has no overdue check or return grid to refresh, so it skips finish().
        return out;
    }
    if (answer.ticked())
        returnTicked(answer.codes, out);
    else
        returnScanned(code, out);
    finish(out);
    return out;
}

// Closes one line of the code for the current member. If this scan's holder read covered the code,
// its lines are filtered by card instead of being read anew.
void CounterReturns::returnScanned(const QString &code, Step &out)
{
    QString error;
    // The holders' read of this scan's code gave its lines.
    const std::optional<QList<BookReturn::StagedLine>> lines =
        !code.isEmpty() && code == m_stagedCode
            ? BookReturn::openLinesAmong(m_codeLines, m_member.card)
            : BookReturn::openLines(m_member.card, code, &error, m_since, stagedThisScan(code, m_member.card));
    if (!lines) {
        fail(out, critical(returnsUnread(error), kReturnTitle));
        return;
    }
    // One scan, one copy: a second open copy of the code waits for its own scan.
    if (lines->isEmpty())
        return;
    const BookReturn::Returned r = BookReturn::returnLine(lines->first(), m_member.memberClass, bookMode(), Clock::now());
    if (r.result.failed()) {
        fail(out, critical(QStringLiteral("還書失敗!!\n") + r.result.message, kReturnTitle));
        return;
    }
    if (r.result.refused()) {
        refuse(out, plain(r.result.message));
        // refuse() builds a new result from the text alone, so the reason has to be copied after
        // it.
        out.result.reason = r.result.reason;
        return;
    }
    out.result = r.result;
    out.note(r.log);
    m_totals.books += 1;
    m_totals.fees += r.fee.amount;
    out.totalsChanged = true;
    // A book without a fee leaves the balances as they were, so no refresh is called for.
    out.balancesChanged = r.fee.amount > Money();
}

void CounterReturns::returnTicked(const QStringList &codes, Step &out)
{
    const BookReturn::TickedOutcome t =
        BookReturn::returnTicked(m_member.card, m_member.memberClass, codes, bookMode(), Clock::now(),
                                 stagedThisScan({}, m_member.card));
    // The batch's own count and fees replace the running totals, where a single scan adds to them.
    m_totals = {t.count, t.fees};
    out.totalsChanged = true;
    out.note(t.log);
    // Success is set first and an error then overwrites it. The totals and the log stay, so
    // whatever the batch counted is still shown beside the error.
    out.result = PostingResult::success({}, t.count);
    if (!t.error.isEmpty())
        fail(out, critical(QStringLiteral("還書失敗!!\n") + t.error, kReturnTitle));
    else if (!t.closedElsewhere.isEmpty())
        out.messages << plain(t.closedElsewhere.join(QLatin1Char(',')) + QStringLiteral("　已在其他櫃台還書,本次不再計費."));
    for (const QString &code : t.changed)
        out.messages << plain(BookReturn::lineChangedMessage(code));
    // Goes by the number of books rather than the fee, unlike a single scan.
    out.balancesChanged = t.count > 0;
}

// Gathers what the panel shows after a return and runs after failed ones too. Walk-in readers are
// left out of the overdue look-up. The grid is read last, so it reflects the lines just closed.
void CounterReturns::finish(Step &out) const
{
    out.finished = true;
    if (m_member.memberClass != BookReturn::kWalkInClass)
        out.pastOverdue = MemberSignIn::pastOverdue(m_member.card);
    out.returnGrid = BookReturn::returnGrid(m_member.card, Clock::today(), m_since, stagedThisScan({}, m_member.card));
    // Only a message is added: the result stays as it was, so a book already returned does not
    // turn into a failure because its list could not be read.
    if (!out.returnGrid->error.isEmpty())
        out.messages << critical(QStringLiteral("還書清單讀取失敗!!\n") + out.returnGrid->error, kReturnTitle);
}

void CounterReturns::takeBackScanned(const QString &code, Step &out)
{
    // After 〔否〕 the notice handed back the scanned code; closed otherwise, none.
    if (code.isEmpty())
        return;
    QString error;
    const std::optional<QList<TemporaryReturn::Line>> lines = TemporaryReturn::openLinesOfCode(code, &error);
    if (!lines) {
        fail(out, critical(QStringLiteral("租書資料讀取失敗!!\n") + error, kTakeBackTitle));
        return;
    }
    // The same code can be open under several cards, so the line has to belong to the current
    // member.
    const auto line = std::find_if(lines->begin(), lines->end(),
                                   [this](const TemporaryReturn::Line &l) { return l.card == m_member.card; });
    if (line == lines->end()) {
        refuse(out, plain(TemporaryReturn::notLentMessage(code)));
        return;
    }
    // The day check, the posting and the shown return date use this one instant, so a scan around
    // midnight cannot fall on two days.
    const QDateTime now = Clock::now();
    if (!TemporaryReturn::takesBack(*line, now.date())) {
        refuse(out, plain(TemporaryReturn::tooLateMessage(code, line->rentedOn)));
        return;
    }
    const TemporaryReturn::TakenBack t = TemporaryReturn::takeBack(*line, m_member.memberClass, m_staff, now);
    if (t.result.failed()) {
        fail(out, critical(QStringLiteral("退書失敗!!\n") + t.result.message, kTakeBackTitle));
        return;
    }
    if (t.result.refused()) {
        refuse(out, plain(t.result.message));
        out.result.reason = t.result.reason;
        return;
    }
    out.result = t.result;
    // A copy marked as returned is enough for the display and saves reading the line again.
    TemporaryReturn::Line shown = *line;
    shown.state = QStringLiteral("已退");
    shown.returnedOn = now.date();
    out.takenBack = QList<TemporaryReturn::Line>{shown};
    m_totals.books += 1;
    // In this mode the fees total holds the money refunded, not overdue fees.
    m_totals.fees += t.refund;
    out.totalsChanged = true;
    out.balancesChanged = true;
    // What went back to the member's accounts instead of out of the drawer.
    if (!t.owedBack.isZero())
        out.note({QStringLiteral("臨時退書:") + line->code + QStringLiteral(" 轉欠 ") + t.owedBack.text()
                  + QStringLiteral(" 退回租欠金額")});
    if (!t.depositBack.isZero())
        out.note({QStringLiteral("臨時退書:") + line->code + QStringLiteral(" 租金 ") + t.depositBack.text()
                  + QStringLiteral(" 退回押金")});
}

// Takes back the ticked books as one batch, whose counts replace the totals. Books, refunds and
// the amounts put back on accounts are noted before the error check, so they are reported even
// when the batch carries an error.
void CounterReturns::takeBackTicked(const QStringList &codes, Step &out)
{
    const TemporaryReturn::Batch b =
        TemporaryReturn::takeBackTicked(m_member.card, m_member.memberClass, codes, m_staff, Clock::now());
    out.takenBack = b.lines;
    m_totals = {b.books, b.refunds};
    if (!b.owedBack.isZero())
        out.note({QStringLiteral("臨時退書:轉欠 ") + b.owedBack.text() + QStringLiteral(" 退回租欠金額")});
    if (!b.depositBack.isZero())
        out.note({QStringLiteral("臨時退書:租金 ") + b.depositBack.text() + QStringLiteral(" 退回押金")});
    out.totalsChanged = true;
    out.balancesChanged = out.lastPurchaseChanged = b.books > 0;
    out.result = PostingResult::success({}, b.books);
    if (!b.error.isEmpty()) {
        fail(out, critical(QStringLiteral("退書失敗!!\n") + b.error, kTakeBackTitle));
        // An error ends the step here, so the notices below appear only for a batch that ran
        // without one.
        return;
    }
    if (!b.closedElsewhere.isEmpty())
        out.messages << plain(b.closedElsewhere.join(QLatin1Char(',')) + QStringLiteral("　已在其他櫃台退還,本次不再退費."));
    for (const QString &code : b.changed)
        out.messages << plain(BookReturn::lineChangedMessage(code));
    if (!b.earlier.isEmpty())
        out.messages << plain(TemporaryReturn::earlierDayMessage(b.earlier));
}

QString CounterReturns::feeAdjustRefusal(const QString &panelCard) const
{
    return feeAdjustRefusal(m_mode, m_totals.fees, panelCard);
}

// An empty text means the fee may be adjusted. The order of the checks picks the message: with no
// fee at all the first one answers, whatever the mode. A refund total of 50 from a temporary
// return passes that check and is stopped by the mode.
QString CounterReturns::feeAdjustRefusal(Mode mode, Money fees, const QString &card)
{
    if (fees.isZero())
        return QStringLiteral("沒有逾期金,無法調整!");
    if (mode != Mode::Direct && mode != Mode::Box)
        return QStringLiteral("非還書狀態,無法調整!");
    if (card.isEmpty())
        return QStringLiteral("沒有會員還書,無法調整!");
    return {};
}
