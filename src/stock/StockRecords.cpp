/*
 * Turns a kind and a range of days into a finished Listing of headers, widths, numbered lines and
 * colours. dailyTotals() and details() both go through build(), which reads one Side per table and
 * then lays it out, either alone or with stock-in on the left and returns on the right. The layout
 * relies on the last two columns of a side being copies and amount, because the totals are placed
 * by counting back from the end. Nothing is kept between calls.
 */
#include "stock/StockRecords.h"

#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

using namespace MSSQLMod;

namespace StockRecords {

namespace {

// One side's rows: the cells of each row and the two sums (數量, 合計).
struct Side {
    QList<QStringList> rows;
    qint64 copies = 0;
    qint64 amount = 0;
    // Set only when the query failed, in which case rows and both sums are still empty.
    QString error;
};

QString tableOf(Kind kind) { return kind == Kind::Return ? QStringLiteral("退書") : QStringLiteral("進書"); }
QString word(Kind kind) { return kind == Kind::Return ? QStringLiteral("退書") : QStringLiteral("進書"); }

// A stored value that does not parse as a date is shown as it stands, so the row stays visible
// instead of getting a blank day.
QString dayText(const QVariant &stored)
{
    const QDate d = StoredDate::date(stored);
    return d.isValid() ? Clock::dateText(d) : stored.toString();
}

// A null gives an empty cell, which keeps it apart from a real 0.
QString number(const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); }

Side readTotals(Kind kind, const Range &r)
{
    Side s;
    // A first day after the last skips the query and returns an empty side without an error, so
    // build() treats it as nothing found.
    if (r.first > r.last)
        return s;
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT 日期, SUM(數量) AS 書數, SUM(合計) AS 總計 FROM %1 "
                                            "WHERE 日期 >= ? AND 日期 <= ? GROUP BY 日期 ORDER BY 日期")
                                 .arg(tableOf(kind)),
                             {Clock::dateText(r.first), Clock::dateText(r.last)});
    if (!rs.ok()) {
        s.error = rs.error();
        return s;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        s.rows.append({dayText(rs.value(QStringLiteral("日期"))), number(rs.value(QStringLiteral("書數"))),
                       number(rs.value(QStringLiteral("總計")))});
        // The grand totals are added up from the day rows just read, so they cannot differ from
        // the lines above them.
        s.copies += rs.integer(QStringLiteral("書數"));
        s.amount += rs.integer(QStringLiteral("總計"));
    }
    return s;
}

Side readDetails(Kind kind, const Range &r)
{
    Side s;
    if (r.first > r.last)
        return s;
    // The row id as second sort key gives records of one day a fixed order; by day alone the
    // database could return them in any order.
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT 日期, 國際書碼, 書名, 集數, 數量, 合計 FROM %1 "
                                            "WHERE 日期 >= ? AND 日期 <= ? ORDER BY 日期, %2")
                                 .arg(tableOf(kind), kRowId),
                             {Clock::dateText(r.first), Clock::dateText(r.last)});
    if (!rs.ok()) {
        s.error = rs.error();
        return s;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        // A null volume still leaves the slash, so the cell reads "title/" rather than "title/3".
        const QString volume = rs.isNull(QStringLiteral("集數")) ? QString() : rs.money(QStringLiteral("集數")).text();
        s.rows.append({dayText(rs.value(QStringLiteral("日期"))), rs.text(QStringLiteral("國際書碼")),
                       rs.text(QStringLiteral("書名")) + QStringLiteral("/") + volume,
                       number(rs.value(QStringLiteral("數量"))), number(rs.value(QStringLiteral("合計")))});
        s.copies += rs.integer(QStringLiteral("數量"));
        s.amount += rs.integer(QStringLiteral("合計"));
    }
    return s;
}

// The columns of one kind: the day, (code and title,) copies and amount.
QStringList sideHeaders(Kind kind, bool detail)
{
    // Five columns with detail, three without. sideWidths() must return the same number, and
    // copies and amount must stay last for the totals in build().
    if (detail)
        return {word(kind) + QStringLiteral("日期"), QStringLiteral("國際書碼"), QStringLiteral("中文書名"),
                QStringLiteral("數量"), word(kind) + QStringLiteral("金額")};
    return {word(kind) + QStringLiteral("日期"), QStringLiteral("數量"), QStringLiteral("總") + word(kind) + QStringLiteral("價")};
}

QList<int> sideWidths(bool detail)
{
    return detail ? QList<int>{1200, 1200, 1200, 700, 1200} : QList<int>{1200, 700, 1200};
}

// Works in two branches: a single kind appends its lines as it goes, while both kinds first create
// blank lines and then fill in each side. On a failed query the headers and widths are set but
// lines stays empty.
Listing build(Kind kind, const Range &range, bool detail)
{
    Listing out;
    const auto read = [&](Kind k) { return detail ? readDetails(k, range) : readTotals(k, range); };
    out.headers << QStringLiteral("編號");
    out.widths << 800;
    if (kind != Kind::Both) {
        out.headers << sideHeaders(kind, detail);
        out.widths << sideWidths(detail);
        const Side s = read(kind);
        if (!s.error.isEmpty()) {
            out.error = s.error;
            return out;
        }
        const int width = int(out.headers.size());
        for (const QStringList &row : s.rows) {
            Line l{QStringList{QString::number(out.lines.size() + 1)} + row, {}};
            l.colours = QList<Colour>(width, Colour::Normal);
            out.lines.append(l);
        }
        // The totals take the next number and fill the last two cells. Without detail width is 1 +
        // 3 = 4, so copies go to cell 2 and amount to cell 3; with detail width is 6 and they go
        // to cells 4 and 5.
        QStringList totals(width);
        totals[0] = QString::number(out.lines.size() + 1);
        totals[width - 2] = QString::number(s.copies);
        totals[width - 1] = QString::number(s.amount);
        out.lines.append({totals, QList<Colour>(width, Colour::Normal)});
        // Tested on the rows read, not on out.lines, which already holds the totals line and is
        // never empty here.
        if (s.rows.isEmpty())
            out.message = kNoRecords;
        return out;
    }

    out.headers << sideHeaders(Kind::StockIn, detail) << sideHeaders(Kind::Return, detail);
    out.widths << sideWidths(detail) << sideWidths(detail);
    const Side in = read(Kind::StockIn);
    const Side back = read(Kind::Return);
    // Either failure drops both sides, so half a comparison is never listed; when both fail, the
    // stock-in error is the one reported.
    if (!in.error.isEmpty() || !back.error.isEmpty()) {
        out.error = in.error.isEmpty() ? back.error : in.error;
        return out;
    }
    const int width = int(out.headers.size());
    const int per = int(sideHeaders(Kind::StockIn, detail).size());
    const qsizetype count = std::max(in.rows.size(), back.rows.size()) + 1;
    for (qsizetype i = 0; i < count; ++i) {
        Line l{QStringList(width), QList<Colour>(width, Colour::Normal)};
        l.cells[0] = QString::number(i + 1);
        out.lines.append(l);
    }
    // Lines pair by position, not by day: each side runs from the top, its
    // totals on the line below its last row.
    const auto fill = [&](const Side &s, int offset, Colour colour) {
        // An empty side stays blank, without zero totals, unlike the listing of a single kind.
        if (s.rows.isEmpty())
            return;
        for (qsizetype r = 0; r < s.rows.size(); ++r)
            for (int c = 0; c < per; ++c) {
                out.lines[r].cells[offset + c] = s.rows[r].value(c);
                out.lines[r].colours[offset + c] = colour;
            }
        Line &t = out.lines[s.rows.size()];
        t.cells[offset + per - 2] = QString::number(s.copies);
        t.cells[offset + per - 1] = QString::number(s.amount);
        t.colours[offset + per - 2] = t.colours[offset + per - 1] = Colour::Blue;
    };
    // Cell 0 is the line number, so stock-in starts at 1 and returns start right after it: cells 1
    // to 3 and 4 to 6 without detail, 1 to 5 and 6 to 10 with it.
    fill(in, 1, Colour::Blue);
    fill(back, 1 + per, Colour::Red);
    return out;
}

}  // namespace

Range range(Span span, const QDate &day, const QDate &month, const QDate &from, const QDate &to)
{
    switch (span) {
    case Span::Day: return {day, day};
    // Any day of the month will do: 15 February 2024 gives 1 to 29 February.
    case Span::Month: return {QDate(month.year(), month.month(), 1), QDate(month.year(), month.month(), month.daysInMonth())};
    case Span::Period: break;
    }
    // The period is passed on unchecked, even when reversed; the two read functions deal with
    // that.
    return {from, to};
}

Listing dailyTotals(Kind kind, const Range &range) { return build(kind, range, false); }

Listing details(Kind kind, const Range &range) { return build(kind, range, true); }

QString reportTitle(const QDate &today, Kind kind)
{
    const QString what = kind == Kind::StockIn  ? QStringLiteral("　進書記錄")
                         : kind == Kind::Return ? QStringLiteral("　退書記錄")
                                                : QStringLiteral("　進書-退書綜合記錄");
    return today.toString(QStringLiteral("MM-dd-yyyy")) + what;
}

}  // namespace StockRecords
