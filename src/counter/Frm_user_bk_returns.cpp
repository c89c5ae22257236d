// The counter's returns as a view over CounterReturns: the mode buttons
// enter a return mode, Enter in the scan box hands the code over (the
// direct and book-box returns, and the temporary return F5), and the window
// asks what the engine asks (the holder choice, the unreturned-books notice)
// between the engine's calls, which read and post off the screen's thread,
// signs the holder into the member panel and shows the answer: messages, the
// panel's totals and balances, the rebate log lines and the coloured grid.

#include "counter/Frm_user_bk.h"

#include "ui/MenuBoxes.h"
#include "members/RebateCrediting.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/MemberSignIn.h"
#include "ui/FlexGrid.h"
#include "ui/PostingWait.h"
#include "ui/SessionAnswerView.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>

namespace {
const QString kReturnTitle = QStringLiteral("還書");
const QString kPointsWord = QStringLiteral("點數");

// The member the returns act for: the holder last read for a return, else the
// member signed in for a rental; both as their records were read, never a box.
CounterReturns::Member returnsMember(const Frm_user_bk &w)
{
    if (w.ReturningMember.card.isEmpty() && w.Session.Member.signedIn())
        return {w.Session.Member.card, w.Session.Member.className()};
    return w.ReturningMember;
}

// What the counting box says while a return reads or posts.
QString returnWhat(CounterReturns::Mode mode)
{
    return mode == CounterReturns::Mode::Temporary ? QStringLiteral("退書存檔") : QStringLiteral("還書存檔");
}

// The holder's record and figures as the member panel shows them, read in
// one go off the screen's thread; the visit noted when asked.
struct HolderRead {
    bool ok = true;
    QString error;
    std::optional<MemberSignIn::Member> member;  // none: no such card
    std::optional<Money> points;
    std::optional<QString> lastPurchase;
    std::optional<MemberSignIn::MonthlyAllowance> month;
    PostingResult visit = PostingResult::success({});
};

HolderRead readHolder(const QString &card, bool logVisit)
{
    HolderRead out;
    Recordset rs = MemberSignIn::exactMembers(MemberSignIn::kindOfOption(0), card);
    if (!rs.ok()) {
        out.ok = false;
        out.error = rs.error();
        return out;
    }
    if (rs.isEOF())
        return out;
    const MemberSignIn::Member m = MemberSignIn::readMember(rs);
    rs.close();
    out.member = m;
    if (m.kind == kPointsWord) {
        out.points = MemberSignIn::pointsBalance(m.card);
        out.lastPurchase = MemberSignIn::lastPurchasePoints(m.card);
    } else if (m.kind == QStringLiteral("包月")) {
        out.month = MemberSignIn::monthlyAllowance(m.card);
    }
    if (logVisit)
        out.visit = MemberSignIn::logVisit(m, m.kind, MemberSignIn::kReturnVisit);
    return out;
}
}  // namespace

void Frm_user_bk::followReturnMode(int index, bool readPledges)
{
    const CounterReturns::Mode mode = index == CounterModes::DirectReturn ? CounterReturns::Mode::Direct
                                      : index == CounterModes::BoxReturn  ? CounterReturns::Mode::Box
                                      : index == CounterModes::TempReturn ? CounterReturns::Mode::Temporary
                                                                          : CounterReturns::Mode::None;
    // Other buttons (the confirm, a window) leave a return mode as it is.
    const bool stillReturning = State.ScanMode >= 2 && State.ScanMode <= 4;
    if (mode == CounterReturns::Mode::None && (stillReturning || Session.Returns.mode() == CounterReturns::Mode::None))
        return;
    // Entering a return mode empties the station's staging on the server.
    CounterReturns::Step entered;
    std::optional<QStringList> pledges;
    offScreen([&] {
        entered = Session.Returns.enter(mode);
        if (readPledges)
            pledges = readPledgeList();
    });
    if (pledges)
        showPledgeList(*pledges);
    showReturnStep(entered);
}

void Frm_user_bk::ReturnBk(const QString &code)
{
    Timer2->stop();
    // The scan is one return: keys typed while it reads and posts are kept
    // and given back to the scan box once it is over, where they wait their
    // turn behind it. Each call of the engine runs off the screen's thread
    // while a box counts the seconds (ui/PostingWait); the questions between
    // them are asked here.
    TypeAhead::Hold returning(TxtBar);
    const auto posted = [&](const std::function<CounterReturns::Step()> &call) {
        CounterReturns::Step s;
        offScreen([&] { s = call(); });
        return s;
    };
    const QString panelCard = returnsMember(*this).card;
    CounterReturns::Step step = posted([&] { return Session.Returns.scan(code, panelCard); });
    if (step.askJustRented) {
        const bool yes = SessionAnswerView::ask(step, this) == Msg::AnsYes;
        step = posted([&] { return Session.Returns.answerJustRented(yes); });
    }
    if (step.choice) {
        const std::optional<QString> holder = InputBox::askNumber(step.choice->prompt, step.choice->title,
                                                                  step.choice->defaultAnswer, this);
        step = posted([&] { return Session.Returns.chooseHolder(holder); });
    }
    if (!step.holder) {
        showReturnStep(step);
        return;
    }
    const QString card = step.holder->card;
    const bool temporary = Session.Returns.mode() == CounterReturns::Mode::Temporary;
    if (step.newHolder) {
        for (int i = 0; i <= 21; ++i)
            Txt[size_t(i)]->clear();
        for (int i = 22; i <= 27; ++i)
            Txt[size_t(i)]->setText(QStringLiteral("0"));
    }
    Cmdfeed->setEnabled(false);
    if (isWalkInCard(card)) {
        Txt[0]->setText(BookReturn::kWalkInClass);
        Txt[1]->setText(card);
        ReturningMember = {card, BookReturn::kWalkInClass};
    } else if (!loadReturningMember(card, !temporary)) {
        return;
    }
    const CounterReturns::Member member = returnsMember(*this);
    const bool points = member.memberClass == kPointsWord;
    ModeView.label30 = temporary ? (points ? QStringLiteral("退點：") : QStringLiteral("退金："))
                                 : (points ? QStringLiteral("扣點：") : QStringLiteral("扣金："));
    Label1[30]->setText(ModeView.label30);

    const bool askAll = menuAsksAllReturns();
    const QString staff = StaffSession.StaffName;
    step = posted([&] { return Session.Returns.returnFor(member, askAll, staff); });
    if (step.question) {
        const ReturnNotice::Answer answer = ReturnNotice::ask(*step.question);
        step = posted([&] { return Session.Returns.answerNotice(answer); });
    }
    showReturnStep(step);
}

void Frm_user_bk::showReturnStep(const CounterReturns::Step &step)
{
    const CounterReturns::Member &member = Session.Returns.member();
    const bool temporary = Session.Returns.mode() == CounterReturns::Mode::Temporary;
    if (step.scanBox)
        TxtBar->setText(*step.scanBox);
    if (step.takenBack)
        showTakenBack(*step.takenBack);
    SessionAnswerView::writeLog(step);
    if (step.totalsChanged) {
        Txt[24]->setText(QString::number(Session.Returns.totals().books));
        Txt[25]->setText(Session.Returns.totals().fees.text());
    }
    if (step.balancesChanged) {
        if (temporary)
            refreshRefundFields(member, step.lastPurchaseChanged);
        else
            refreshMemberBalances(member);
    }
    if (step.finished) {
        Txt[31]->setText(step.pastOverdue ? step.pastOverdue->books : QStringLiteral("0"));
        Txt[32]->setText(step.pastOverdue ? step.pastOverdue->fees : QStringLiteral("0"));
    }
    if (step.returnGrid)
        showReturnGrid(*step.returnGrid);
    SessionAnswerView::showMessages(step);
    if (!step.finished)
        return;
    // A book back today shows its reservations as borrowable at once; they
    // are read in the run that credits the rebate.
    std::optional<Bookings::GridRows> ready;
    RebateCrediting::FeedResult fed;
    const QDate today = Clock::today();
    offScreen([&] {
        ready = Bookings::readyList(today);
        fed = RebateCrediting::BalkWriteFeed(QStringLiteral("N"), member.card, today);
    });
    showRecallBks(ready);
    if (!fed.errors.isEmpty())
        Msg::show(QStringLiteral("【回饋金】入帳失敗 ") + fed.errors.join(QLatin1Char('\n')), Msg::Critical, kReturnTitle);
}

bool Frm_user_bk::menuAsksAllReturns() const
{
    const auto *menu = dynamic_cast<const MenuBoxes *>(WindowRegistry::find(QStringLiteral("Frm_menu")));
    return menu && menu->askAllReturns();
}

void Frm_user_bk::offScreen(const std::function<void()> &work)
{
    // Keys are held by the caller (the scan's hold); clicks on the counter
    // wait with them, so no button acts half way through a return.
    PostingWait::runHeld(this, returnWhat(Session.Returns.mode()), work);
}

bool Frm_user_bk::loadReturningMember(const QString &card, bool logVisit)
{
    HolderRead read;
    offScreen([&] { read = readHolder(card, logVisit); });
    if (!read.ok) {
        Msg::show(QStringLiteral("會員資料讀取失敗!!\n") + read.error, Msg::Critical, kReturnTitle);
        return false;
    }
    if (!read.member) {
        Msg::show(BookReturn::memberNotFoundMessage(card));
        return false;
    }
    const MemberSignIn::Member &m = *read.member;
    ReturningMember = {m.card, m.kind};
    State.StoredCard = m.card;
    State.MemberNumber = m.number;
    for (auto it = m.boxes.begin(); it != m.boxes.end(); ++it)
        Txt[size_t(it.key())]->setText(it.value());
    for (int i : {19, 20, 21, 36})
        Txt[size_t(i)]->clear();
    Session.MemberKeys = m.keys;
    MaskVipFields();
    if (read.points)
        Txt[19]->setText(read.points->text());
    if (read.lastPurchase)
        Txt[36]->setText(*read.lastPurchase);
    if (read.month) {
        Txt[20]->setText(QString::number(read.month->books));
        Txt[21]->setText(read.month->endText);
    }
    if (!read.visit)
        Msg::show(QStringLiteral("租還會員記錄寫入失敗!!\n") + read.visit.message, Msg::Critical, QStringLiteral("錯誤"));
    return true;
}

void Frm_user_bk::refreshMemberBalances(const CounterReturns::Member &member)
{
    if (isWalkInCard(member.card))
        return;
    std::optional<MemberSignIn::Member> m;
    std::optional<Money> points;
    offScreen([&] {
        Recordset rs = MemberSignIn::exactMembers(MemberSignIn::kindOfOption(0), member.card);
        if (!rs.isEOF())
            m = MemberSignIn::readMember(rs);
        if (member.memberClass == kPointsWord)
            points = MemberSignIn::pointsBalance(member.card);
    });
    if (m) {
        Txt[15]->setText(m->boxes.value(15));
        Txt[16]->setText(m->boxes.value(16));
    }
    if (points)
        Txt[19]->setText(points->text());
}

void Frm_user_bk::showReturnGrid(const BookReturn::ReturnGrid &grid)
{
    if (!grid.error.isEmpty()) {
        HFGrid->setData(BookReturn::returnGridHeaders(), {});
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

std::optional<CounterReturnFees> Frm_user_bk::returnFees() const
{
    const CounterReturns::Member member = returnsMember(*this);
    if (!Session.Returns.feeAdjustRefusal(member.card).isEmpty())
        return std::nullopt;
    return CounterReturnFees{member.memberClass, member.card, Session.Returns.totals().fees};
}

void Frm_user_bk::setReturnFees(Money fees)
{
    Session.Returns.feesCut(fees);
    Txt[25]->setText(fees.text());
}

void Frm_user_bk::Command8_Click()
{
    const QString refusal = Session.Returns.feeAdjustRefusal(returnsMember(*this).card);
    if (!refusal.isEmpty()) {
        Msg::show(refusal, Msg::Information, BookReturn::kFeeAdjustTitle);
        return;
    }
    // The adjustment window asks the counter for the class, the card and the
    // fee total (returnFees) and gives back the new total (setReturnFees).
    publicMod::ShowChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), QStringLiteral("Frm_user_vipco"),
                             Command8->Caption());
}
