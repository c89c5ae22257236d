#pragma once
// The unreturned-books notice: when a member hands one book back and still
// has others out, the counter lists every open line of the member (all
// ticked), marks the scanned one, shows what each would cost in overdue fees
// if it came back today, and asks whether they all come back now. The
// question (Question) goes out with the counter's answer to a scan
// (CounterReturns) and the answer (Answer) comes back by a second call:
// 〔是〕 with the ticked codes, 〔否〕 with the scanned code alone, or closed
// without a button. Nothing here writes to the database or keeps state.
//
// The window (Frm_ShowMsg) is the UI's presenter of ask(); without it (an
// engine test) the notice reads as closed without a button: no code.

#include "core/Money.h"
#include "counter/BookReturn.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ReturnNotice {

// The captions of the notice's header: the direct and book-box returns ask
// whether the books are returned, the temporary return whether they are taken back.
inline const QString kReturnCaption = QStringLiteral("借閱書籍是否全部歸還");
inline const QString kTakeBackCaption = QStringLiteral("借閱書籍是否全部退還");
inline const QString kYes = QStringLiteral("〔是〕");
inline const QString kNo = QStringLiteral("〔否〕");
inline constexpr int kAnswerTicked = 6;
inline constexpr int kMaxCodes = 500;

// One open line of the member, in the opener's order.
struct Row {
    int number = 0;  // 1, 2, ... in list order
    QString card, memberClass, category, title;
    Money volume;
    QDate due;       // 限還日期
    QString state, code;
    QDate rentedOn;  // 日期
    Money rate;      // 逾期金 per day
    qint64 stop = 0; // 逾期停止: counting stops after this many days (0: never)
    bool scanned = false;  // the book just scanned
};
// A row with the fields every return's line has (card to due, code, rate,
// stop); the state and the day rented are the caller's.
template <class Line> Row rowOf(const Line &l)
{
    Row r;
    r.card = l.card;
    r.memberClass = l.memberClass;
    r.category = l.category;
    r.title = l.title;
    r.volume = l.volume;
    r.due = l.due;
    r.code = l.code;
    r.rate = l.rate;
    r.stop = l.stop;
    return r;
}
// Numbers the rows from 1 and marks those whose code is the scanned one.
void numberRows(QList<Row> &rows, const QString &scannedCode);
// The rows of a member's open lines in the return snapshot.
QList<Row> rowsOf(const QList<BookReturn::StagedLine> &lines, const QString &scannedCode);

// What a line would cost if it came back today, counted from its due date
// whatever the mode: the rate is taken to a whole number by the shop's
// rounding first, and the cap (stop days) applies only past it.
struct TrialFee {
    qint64 days = 0;      // 逾期天數, 0 when not overdue
    qint64 capped = 0;    // 停止逾金
    qint64 uncapped = 0;  // 截今逾金
    bool overdue() const { return days > 0; }
};
TrialFee trialFee(const Row &row, const QDate &today);

// "未歸還：n 本"
QString countLabel(qint64 books);
// "試算逾期金合計  停止:a , 截今:b", the sums of the rows' trial fees.
QString feesLabel(const QList<Row> &rows, const QDate &today);
// The scanned book as its name box shows it: "書名 / 第n集".
QString scannedName(const Row &row);
// The last scanned row, or nullptr when the scanned code is not among them.
const Row *scannedRow(const QList<Row> &rows);

// What the counter asks: the member's rows, the header's caption, the card.
struct Question {
    QList<Row> rows;
    QString caption;
    QString card;
};

// What the notice answered.
struct Answer {
    enum Button { Closed, Yes, No };
    Button button = Closed;  // Closed: closed without a button
    QStringList codes;       // 〔是〕: the ticked codes, in list order, at most kMaxCodes
    QString scanCode;        // 〔否〕: the scanned code handed back
    bool ticked() const { return button == Yes; }
};
Answer answerYes(const QStringList &tickedCodes);  // cut at kMaxCodes and at the first empty code
Answer answerNo(const QString &scannedCode);

// The opener's test: the member has several open lines, the question of this
// stay in the mode is still open and the member did not answer 〔否〕 last
// (askedCard: the card that did).
bool shouldShow(qint64 openLines, int askDone, const QString &card, const QString &askedCard);
// The card remembered after an answer: 〔否〕 remembers the member's card
// (never the walk-in card), 〔是〕 forgets, a close keeps what was remembered.
QString askedCardAfter(const Answer &answer, const QString &card, const QString &askedBefore);

// Shows the notice modally and returns its answer when it has closed.
Answer ask(const Question &question);

// The window's presenter (ui); tests script it the same way: the script is
// called instead of the window and gives the answer.
using Presenter = std::function<Answer(const Question &question)>;
void setPresenter(Presenter presenter);
void setScript(Presenter script);
void clearScript();
// Every notice asked since the script was set.
QList<Question> &history();

}  // namespace ReturnNotice
