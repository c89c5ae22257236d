#include "counter/ReturnNotice.h"

#include "core/Records.h"

namespace ReturnNotice {

namespace {
struct Seam {
    Presenter presenter;
    Presenter script;
    bool scripted = false;
    QList<QList<Row>> history;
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
        rows[i].scanned = !scannedCode.isEmpty() && rows[i].code == scannedCode;
    }
}

QList<Row> rowsOf(const QList<BookReturn::StagedLine> &lines, const QString &scannedCode)
{
    QList<Row> rows;
    for (const BookReturn::StagedLine &l : lines) {
        Row r;
        r.card = l.card;
        r.memberClass = l.memberClass;
        r.category = l.category;
        r.title = l.title;
        r.volume = l.volume;
        r.due = l.due;
        r.state = QStringLiteral("已租");
        r.code = l.code;
        r.rate = l.rate;
        r.stop = l.stop;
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

const Row *scannedRow(const QList<Row> &rows)
{
    const Row *found = nullptr;
    for (const Row &r : rows)
        if (r.scanned)
            found = &r;
    return found;
}

bool shouldShow(qint64 openLines, int askDone, const QString &card)
{
    return openLines > 1 && askDone == 0 && RetAllPrompt.AskedCard != card;
}

void load(const QString &card)
{
    RetAllPrompt.Answer = 0;
    RetAllPrompt.Card = card;
}

void activate()
{
    for (QString &code : RetAllPrompt.BkCodes)
        code.clear();
    RetAllPrompt.ScanCode.clear();
}

void answerYes(const QStringList &tickedCodes)
{
    activate();
    for (int k = 0; k < tickedCodes.size() && k < kMaxCodes; ++k)
        RetAllPrompt.BkCodes[size_t(k + 1)] = tickedCodes.at(k);
    RetAllPrompt.Answer = kAnswerTicked;
    RetAllPrompt.AskedCard.clear();
}

void answerNo(const QString &scannedCode)
{
    RetAllPrompt.Answer = 0;
    // The walk-in card is never remembered: the next stay in the mode asks again.
    if (RetAllPrompt.Card != BookReturn::kWalkInCard)
        RetAllPrompt.AskedCard = RetAllPrompt.Card;
    if (!scannedCode.isEmpty())
        RetAllPrompt.ScanCode = scannedCode;
}

void ask(const QList<Row> &rows, const QString &caption, const QString &card)
{
    load(card);
    activate();
    Seam &s = seam();
    if (s.scripted) {
        s.history << rows;
        if (s.script)
            s.script(rows, caption);
        return;
    }
    if (s.presenter)
        s.presenter(rows, caption);
}

void setPresenter(Presenter presenter) { seam().presenter = std::move(presenter); }

void setScript(Presenter script)
{
    seam().scripted = true;
    seam().script = std::move(script);
}

void clearScript()
{
    Seam &s = seam();
    s.scripted = false;
    s.script = nullptr;
    s.history.clear();
}

QList<QList<Row>> &history() { return seam().history; }

}  // namespace ReturnNotice
