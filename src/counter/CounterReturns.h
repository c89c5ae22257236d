#pragma once
// The counter's return side as calls, without a screen: the direct return,
// the book-box return and the temporary return (F5). The counter enters a
// mode, hands over each scanned code, and answers what a call asks by a
// second call: the holder choice (chooseHolder), the member (returnFor: the
// window signs the holder in and gives the member's class, never a box's
// text), the unreturned-books notice (answerNotice). Every call answers with
// a Step: a PostingResult, the messages in order, the question to ask, the
// activity-log lines, the running totals and the grid; nothing here opens a
// window. The notice's state (settled for this stay in the mode, the card
// that last answered 〔否〕) lives here, not in a process-wide record.
//
// The postings are BookReturn::returnLine/returnTicked and
// TemporaryReturn::takeBack/takeBackTicked, each line one transaction.

#include "core/Money.h"
#include "core/Msg.h"
#include "counter/BookReturn.h"
#include "counter/MemberSignIn.h"
#include "counter/ReturnNotice.h"
#include "counter/TemporaryReturn.h"
#include "db/PostingResult.h"
#include "db/SessionAnswer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CounterReturns {
public:
    enum class Mode { None, Direct, Box, Temporary };

    // The member a return is for, as the counter knows it.
    struct Member {
        QString card;
        QString memberClass;  // 零租, 點數, 包月, or 內閱 for the walk-in reader
    };

    using Message = SessionAnswer::Message;

    // The holder choice when several cards hold the scanned code: an input
    // box (prompt, title, default answer) answered through chooseHolder.
    struct HolderChoice {
        QString prompt;
        QString title;
        QString defaultAnswer;
    };

    // The books and fees (refunds in the temporary return) of this holder's
    // returns, as the panel shows them.
    struct Totals {
        qint64 books = 0;
        Money fees;
    };

    // The result says why a call was refused or failed; the log lines come
    // after the postings. A step asks through its own windows, not a message
    // box: the holder choice (an input box) and the unreturned-books notice,
    // which stands in for the shared question.
    struct Step : SessionAnswer {
        std::optional<HolderChoice> choice;      // ask, then chooseHolder
        std::optional<BookReturn::Holder> holder;  // sign in, then returnFor
        bool newHolder = false;                  // not the member on the panel: the panel starts empty
        std::optional<ReturnNotice::Question> question;  // ask, then answerNotice
        std::optional<QString> scanBox;          // the scan box's new text
        bool totalsChanged = false;              // totals() changed
        bool balancesChanged = false;            // the member's balances moved: the panel reads them again
        bool lastPurchaseChanged = false;        // and the last points purchase (temporary return)
        std::optional<BookReturn::ReturnGrid> returnGrid;           // direct and book-box returns
        std::optional<QList<TemporaryReturn::Line>> takenBack;      // the temporary return's lines
        std::optional<MemberSignIn::PastOverdue> pastOverdue;       // the member's earlier late returns
        bool finished = false;  // the scan's return is over (the window refreshes what follows a return)
        // The code was rented moments ago: the question (naming the member it
        // is rented to) is asked with Yes/No, then answerJustRented.
        bool askJustRented = false;
    };

    // Enters a mode: the notice's question is open again; a direct or
    // book-box return starts a new staging series now. A failed start is
    // reported and the scans refuse until a mode is entered again. "Now" and
    // "today" are Clock's.
    Step enter(Mode mode);
    Mode mode() const { return m_mode; }

    // A scanned code; panelCard is the member the panel shows now.
    Step scan(const QString &code, const QString &panelCard);
    // The just-rented question's answer: 〔是〕 goes on with the scan, 〔否〕
    // returns nothing.
    Step answerJustRented(bool yes);
    // The holder choice's answer (nullopt: cancelled).
    Step chooseHolder(const std::optional<QString> &answer);
    // The holder, signed in; askAll is the menu's 詢全還書 box; staff who
    // takes the books back (the temporary return logs it).
    Step returnFor(const Member &member, bool askAll, const QString &staff);
    // The unreturned-books notice's answer.
    Step answerNotice(const ReturnNotice::Answer &answer);
    // The member of the scan under way.
    const Member &member() const { return m_member; }

    // The 調逾金 button: why this return's fee cannot be adjusted, or empty.
    QString feeAdjustRefusal(const QString &panelCard) const;
    static QString feeAdjustRefusal(Mode mode, Money fees, const QString &card);

    const Totals &totals() const { return m_totals; }
    // 調逾金 lowered this return's fees (the member's balance took the difference back).
    void feesCut(Money fees) { m_totals.fees = fees; }
    int askDone() const { return m_askDone; }            // 0 open, -1 settled for this stay in the mode
    const QString &askedCard() const { return m_askedCard; }  // the card that last answered 〔否〕

private:
    Step scanNow(const QString &code, const QString &panelCard);
    void returnScanned(const QString &code, Step &out);
    void returnTicked(const QStringList &codes, Step &out);
    void takeBackScanned(const QString &code, Step &out);
    void takeBackTicked(const QStringList &codes, Step &out);
    void finish(Step &out) const;
    void holderFound(const BookReturn::Holder &holder, Step &out);
    BookReturn::Mode bookMode() const;
    BookReturn::Staging stagedThisScan(const QString &code, const QString &card) const;

    Mode m_mode = Mode::None;
    QString m_askedJustRented;  // the code whose just-rented question is open, and its panel card
    QString m_askedJustRentedPanel;
    QDateTime m_since;          // the staging series' start
    bool m_stagingFailed = false;
    int m_askDone = 0;
    QString m_askedCard;
    // The scan under way.
    QString m_code, m_panelCard, m_staff;
    QList<BookReturn::Holder> m_holders;
    // What the scan under way has staged: the code (its holders), the card
    // (its notice); the reads after it in the same scan need not stage again.
    QString m_stagedCode, m_stagedCard;
    QList<BookReturn::StagedLine> m_codeLines;  // the open lines of m_stagedCode, read with its holders
    Member m_member;
    Totals m_totals;
    QString m_totalsCard;
};
