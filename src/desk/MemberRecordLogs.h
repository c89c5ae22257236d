#pragma once
// The nineteen record logs of a member over the ledger's date range, each
// described once (grid, tabs, source, columns, range test, marks and code
// texts) and all shown by one routine. No widgets: the desk binds what load()
// returns to its grids.

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>

namespace MemberRecordLogs {

// How a log's 日期 is matched to the range: a day stored alone is compared
// bare; a date with its time of day by the day it falls on.
enum class Range { AsStored, ByDay };

enum class Tint { None, Red, Green, Magenta };

// What a rule does to the cell of its column in each row, in the order listed.
struct Rule {
    enum Kind {
        Positive,  // the leading number above 0: the text gets the tint
        Equals,    // the text equals `equals`: light-yellow background
        Codes,     // the leading number (empty: 0) shown as its text
    } kind = Positive;
    QString column;
    Tint tint = Tint::Red;
    QString equals;
    QMap<qint64, QString> texts;  // Codes: the code's text; a code not listed keeps its text...
    QString otherCodes;           // ...unless this is set (then every unlisted code shows it)
    bool yellowAtZero = false;    // Codes: code 0 also gets the light-yellow background
};

struct LogDef {
    QString grid;        // HFGridLog_a ...
    QStringList tabs;    // the SSTab1 caption, then the inner tab's caption
    QString table;       // the rental log reads 外租內閱 and 外租內閱歷史 together
    Range range = Range::AsStored;
    QStringList columns;
    QList<Rule> rules;
    bool rentalLines = false;
};

// The logs in loading order (HFGridLog_a first).
const QList<LogDef> &logs();
// SSTab1's captions, and the inner tabs of SSTab1's tab 1 and 2.
QStringList outerTabs();
QStringList innerTabs(int outerTab);

struct Cell {
    QString text;
    Tint tint = Tint::None;
    bool yellow = false;
};
struct Log {
    QStringList headers;     // the log's columns
    QList<QList<Cell>> rows; // newest first
    QString error;           // the query failed: no rows
};
Log load(const LogDef &log, const QString &card, const QDate &first, const QDate &last);

// A rule applied to one cell (the rows come out of load() with their rules applied).
void apply(const Rule &rule, Cell &cell);
// The leading number of a cell's text (empty or no number: 0), hundredths kept.
bool isPositive(const QString &text);

}  // namespace MemberRecordLogs
