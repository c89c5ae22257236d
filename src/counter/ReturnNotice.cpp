/*
 * Turns a member's open lines into numbered rows with trial overdue fees, and carries the question
 * about them to whoever answers it. ask() hands the Question to the script or the presenter, both
 * held in one process-wide Seam, and passes the Answer back unchanged. The fees, labels and
 * answers depend on their arguments alone.
 */
#include "counter/ReturnNotice.h"


namespace ReturnNotice {

namespace {
struct Seam {
    Presenter presenter;
    Presenter script;
    bool scripted = false;
    QList<Question> history;
};
Seam &seam()
{
    static Seam s;
    return s;
}
}  // namespace

void numberRows(QList<Row> &rows, const QString &scannedCode)
{
    for (int i = 0; i < rows.size(); ++i) {
        rows[i].number = i + 1;
        // Without the empty check, an empty scanned code would mark every row that has no code.
        rows[i].scanned = !scannedCode.isEmpty() && rows[i].code == scannedCode;
    }
}

QList<Row> rowsOf(const QList<BookReturn::StagedLine> &lines, const QString &scannedCode)
{
    QList<Row> rows;
    for (const BookReturn::StagedLine &l : lines) {
        Row r = rowOf(l);
        r.state = QStringLiteral("已租");
        rows << r;
    }
    numberRows(rows, scannedCode);
    return rows;
}

TrialFee trialFee(const Row &row, const QDate &today)
{
    TrialFee f;
    if (!row.due.isValid() || today <= row.due)
        return f;
    f.days = row.due.daysTo(today);
    // Rounding comes before the multiplication, so both fees are multiples of the same whole rate.
    // With rate 5, stop 7 and a book 10 days late, uncapped is 50 and capped is 35; at exactly 7
    // days both are 35.
    const qint64 rate = row.rate.roundedToWhole();
    f.uncapped = qAbs(f.days * rate);
    f.capped = row.stop > 0 && f.days > row.stop ? qAbs(row.stop * rate) : f.uncapped;
    return f;
}

QString countLabel(qint64 books)
{
    return QStringLiteral("未歸還：") + QString::number(books) + QStringLiteral(" 本");
}

QString feesLabel(const QList<Row> &rows, const QDate &today)
{
    qint64 stopSum = 0, todaySum = 0;
    for (const Row &r : rows) {
        const TrialFee f = trialFee(r, today);
        stopSum += f.capped;
        todaySum += f.uncapped;
    }
    return QStringLiteral("試算逾期金合計  停止:") + QString::number(stopSum) + QStringLiteral(" , 截今:")
         + QString::number(todaySum);
}

QString scannedName(const Row &row)
{
    return row.title + QStringLiteral(" / 第") + row.volume.text() + QStringLiteral("集");
}

// The pointer refers into rows, so it is valid only while that list lives unchanged.
const Row *scannedRow(const QList<Row> &rows)
{
    const Row *found = nullptr;
    for (const Row &r : rows)
        if (r.scanned)
            found = &r;
    return found;
}

Answer answerYes(const QStringList &tickedCodes)
{
    Answer a;
    a.button = Answer::Yes;
    for (const QString &code : tickedCodes) {
        // An empty code ends the list instead of being skipped: A, empty, B gives only A.
        if (code.isEmpty() || a.codes.size() == kMaxCodes)
            break;
        a.codes << code;
    }
    return a;
}

Answer answerNo(const QString &scannedCode)
{
    Answer a;
    a.button = Answer::No;
    a.scanCode = scannedCode;
    return a;
}

bool shouldShow(qint64 openLines, int askDone, const QString &card, const QString &askedCard)
{
    return openLines > 1 && askDone == 0 && askedCard != card;
}

QString askedCardAfter(const Answer &answer, const QString &card, const QString &askedBefore)
{
    switch (answer.button) {
    case Answer::Yes:
        return {};
    case Answer::No:
        // The walk-in card is never remembered: the next stay in the mode asks again.
        return isWalkInCard(card) ? askedBefore : card;
    case Answer::Closed:
        break;
    }
    return askedBefore;
}

Answer ask(const Question &question)
{
    Seam &s = seam();
    // The flag decides, not the script: an empty script still records the question and reads as
    // Closed, without falling back to the presenter.
    if (s.scripted) {
        s.history << question;
        return s.script ? s.script(question) : Answer{};
    }
    return s.presenter ? s.presenter(question) : Answer{};
}

void setPresenter(Presenter presenter) { seam().presenter = std::move(presenter); }

void setScript(Presenter script)
{
    seam().scripted = true;
    seam().script = std::move(script);
}

// The presenter stays set, so the next ask() goes to it again.
void clearScript()
{
    Seam &s = seam();
    s.scripted = false;
    s.script = nullptr;
    s.history.clear();
}

QList<Question> &history() { return seam().history; }

}  // namespace ReturnNotice
