#pragma once
// The points trace of the day member desk: a plain-text account of one points
// member (類別 "點數") for checking points by eye: the member, the member's
// 點數會員 rows (warning when there is none or more than one), the points
// purchases and the manual points changes, newest first. It only reads.

#include <QStringList>

namespace PointsTrace {

// The card trace writes the long lines, the trace by a member field the short ones.
enum class Form { Long, Short };

// The member fields a trace may be looked for by, in the list's order; each is
// also the 客戶資料 column it matches, so nothing else ever reaches the query.
const QStringList &conditionFields();

struct Trace {
    bool memberFound = false;  // 客戶資料 has the card as a points member
    QStringList lines;         // each is written followed by CR LF
    QStringList errors;        // a query that failed reads as one without rows
};
// The member section alone (the card trace asks it first, to refuse a non-member).
Trace memberSection(const QString &card);
// The whole trace: the member section, then the points rows, purchases and changes.
Trace trace(const QString &card, Form form);
// The lines as the text box holds them.
QString text(const QStringList &lines);

struct Found {
    bool found = false;
    QString card;   // the first points member found
    QString error;  // the look-up failed
};
// The points member whose field equals the value (apostrophes removed); a
// field not in conditionFields() finds nothing.
Found findByCondition(const QString &field, const QString &value);

QString askCardQuestion(const QString &card);
QString askCardTitle();
QString notPointsMemberMessage(const QString &card);
QString notPointsMemberTitle();
QString typedFieldMessage();
QString conditionNotFoundMessage(const QString &field, const QString &typed);

}  // namespace PointsTrace
