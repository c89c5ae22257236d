/*
 * Turns one staff member's clock records of a month into numbered lines and those lines into an
 * HTML page. lines() reads the records through TimeClock and works out texts and minutes; page()
 * takes the finished lines and reads no records itself. Failed queries come back as nullopt, which
 * keeps them apart from an empty result. The page is returned to the caller, which has to write
 * it.
 */
#include "staff/ClockReport.h"

#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "staff/TimeClock.h"

using namespace MSSQLMod;

namespace ClockReport {

namespace {
// An invalid time, as for a record still open, becomes an empty cell.
QString shown(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}
}  // namespace

qint64 minutesBetween(const QDateTime &in, const QDateTime &out)
{
    if (!in.isValid() || !out.isValid())
        return 0;
    // Numbers the minute a time lies in, counted from the start of 2000 and rounded down. Plain
    // division would round toward zero before 2000: one second earlier is -1, and -1 / 60 is 0,
    // whereas -((1 + 59) / 60) gives -1. Subtracting the two numbers counts the minute boundaries
    // passed, so seconds don't add up: 09:00:50 to 09:01:10 is 1.
    const auto minuteOf = [](const QDateTime &t) {
        const qint64 s = QDateTime(QDate(2000, 1, 1), QTime(0, 0)).secsTo(t);
        return s >= 0 ? s / 60 : -((-s + 59) / 60);
    };
    return minuteOf(out) - minuteOf(in);
}

QString hoursAndMinutes(qint64 minutes)
{
    // C++ division truncates toward zero, so both parts carry the sign.
    return QStringLiteral("%1時%2分").arg(minutes / 60).arg(minutes % 60);
}

std::optional<QStringList> staffNames(QString *error)
{
    const Recordset rs = OpenSqlRs(QStringLiteral("SELECT 姓名 FROM 員工權限 ORDER BY 姓名, rid"));
    // The error text is optional, so the pointer is tested before it is written.
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QStringList out;
    for (const QVariantList &row : rs.rows())
        out << row.at(0).toString();
    return out;
}

std::optional<QList<Line>> lines(const QString &name, const QDate &inMonth, QString *error)
{
    const std::optional<QList<TimeClock::Record>> records = TimeClock::monthRecords(name, inMonth, error);
    if (!records)
        return std::nullopt;
    QList<Line> out;
    int n = 0;
    // Numbers run from 1 in the order the records come. An open record keeps its line, with an
    // empty out text and 0 minutes.
    for (const TimeClock::Record &r : *records)
        out.append({++n, shown(r.in), shown(r.out), minutesBetween(r.in, r.out)});
    return out;
}

HtmlReport page(const QString &name, const QDate &inMonth, const QList<Line> &lines, const QString &operatorName)
{
    const TimeClock::Month m = TimeClock::monthOf(inMonth);
    HtmlReport page(QStringLiteral("員工上下班打卡記錄"));
    page.paragraph(QStringLiteral("員工上下班打卡記錄"));
    page.paragraph(QStringLiteral("列印日期:") + Clock::nowText());
    page.paragraph(QStringLiteral("系統操作:") + operatorName);
    // The three texts are filled in by one arg() call, so a name that itself contains a mark such
    // as %2 is not replaced again.
    page.paragraph(QStringLiteral("打卡統計範圍:%1/%2 ～ %3").arg(name, Clock::dateText(m.first), Clock::dateText(m.last)));
    page.beginTable();
    page.headerRow({QStringLiteral("編號"), QStringLiteral("上班日期時間"), QStringLiteral("下班日期時間"),
                    QStringLiteral("分鐘"), QStringLiteral("計")});
    for (const Line &l : lines)
        page.row({QString::number(l.number), l.in, l.out, QString::number(l.minutes), hoursAndMinutes(l.minutes)});
    page.endTable();
    page.paragraph(QStringLiteral("%1年%2月 上班計：%3天").arg(m.first.year()).arg(m.first.month()).arg(lines.size()));
    return page;
}

}  // namespace ClockReport
