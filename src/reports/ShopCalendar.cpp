/*
 * Loads a month of notes from the table 行事曆 as display rows, and adds or deletes single notes.
 * load reads the month in one query, groups the notes by day and then walks the calendar, so days
 * without notes get a row too. add and remove write straight to the database and report through
 * PostingResult. Neither touches a Month already loaded, so a list on screen has to be loaded
 * again to show the change.
 */
#include "reports/ShopCalendar.h"

#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

#include <QMap>

namespace ShopCalendar {

namespace {

// noteOf reads its fields by these names, so a column dropped here is missing there.
const QString kColumns = QStringLiteral("rid, 員工, 日期, 時間, 符號, 顏色, 內容");

Note noteOf(const Recordset &rs)
{
    Note n;
    n.rowId = rs.rowId();
    n.staff = rs.text(QStringLiteral("員工"));
    n.day = StoredDate::date(rs.value(QStringLiteral("日期")));
    n.time = rs.text(QStringLiteral("時間"));
    n.symbol = rs.text(QStringLiteral("符號"));
    // Colour 0 is black, a real choice, so hasColour is needed to tell it from a note stored
    // without one.
    const QVariant colour = rs.value(QStringLiteral("顏色"));
    n.hasColour = !colour.isNull();
    n.colour = colour.toLongLong();
    n.content = rs.text(QStringLiteral("內容"));
    return n;
}

}  // namespace

QString weekdayCharacter(const QDate &day)
{
    static const char *const names[] = {"一", "二", "三", "四", "五", "六", "日"};
    // Qt counts Monday as 1 and Sunday as 7, and gives 0 for an invalid date, which would index
    // before the array.
    return day.isValid() ? QString::fromUtf8(names[day.dayOfWeek() - 1]) : QString();
}

QString label(const QDate &first, const QDate &today, int notes)
{
    return QStringLiteral("%1年%2月,本月共%3天 【今日：%4】 總計『%5』則")
        .arg(first.year())
        .arg(first.month())
        .arg(first.daysInMonth())
        .arg(today.toString(QStringLiteral("MM-dd-yyyy")))
        .arg(notes);
}

Month load(const QDate &month, const QDate &entryDay, const QDate &today)
{
    Month m;
    // Any day of the month will do: 2017-04-24 gives 04-01 here and, 29 days later, 04-30 as the
    // last day.
    m.first = QDate(month.year(), month.month(), 1);
    m.last = m.first.addDays(m.first.daysInMonth() - 1);

    // The whole month in one read: by day, the newest note of a day first.
    QMap<QDate, QList<Note>> byDay;
    // Both ends are included. rid settles the order of notes with the same day and time.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM 行事曆 WHERE 日期 >= ? AND 日期 <= ? "
                                                      "ORDER BY 日期, 時間 DESC, rid DESC")
                                           .arg(kColumns),
                                       {m.first.toString(Qt::ISODate), m.last.toString(Qt::ISODate)});
    if (rs.ok()) {
        for (; !rs.isEOF(); rs.MoveNext()) {
            const Note n = noteOf(rs);
            byDay[n.day] << n;
        }
        m.result = PostingResult::success();
    } else {
        // byDay stays empty on a failed read; the loop below still runs and the label counts 0
        // notes.
        m.result = PostingResult::failure(rs.error());
    }

    for (QDate d = m.first; d <= m.last; d = d.addDays(1)) {
        const QList<Note> notes = byDay.value(d);
        Row dayRow;
        dayRow.day = d;
        dayRow.weekday = weekdayCharacter(d);
        if (notes.isEmpty()) {
            // The number counts rows, not days: with three notes on the 1st, the 2nd starts at row
            // 4.
            dayRow.number = QString::number(m.rows.size() + 1);
            m.rows << dayRow;
            continue;
        }
        for (qsizetype k = 0; k < notes.size(); ++k) {
            // Only a day's first note copies the day and weekday; the further rows keep them
            // empty.
            Row r = k == 0 ? dayRow : Row{};
            // The counter gives the note its place and ends as the month's total, which is why the
            // label is made after the loop.
            r.position = ++m.notes;
            r.note = notes.at(k);
            r.number = QString::number(m.rows.size() + 1) + (d == entryDay ? QStringLiteral("●") : QString());
            m.rows << r;
        }
    }
    m.label = label(m.first, today, m.notes);
    return m;
}

const QStringList &symbols()
{
    static const QStringList list{QStringLiteral("★"), QStringLiteral("◆"), QStringLiteral("■"),
                                  QStringLiteral("●"), QStringLiteral("▲")};
    return list;
}

const QList<Swatch> &swatches()
{
    static const QList<Swatch> list{
        {QStringLiteral("點選紅色"), 255},        {QStringLiteral("點選藍色"), 16711680},
        {QStringLiteral("點選黑色"), 0},          {QStringLiteral("點選綠色"), 32768},
        {QStringLiteral("點選紫色"), 12583104},   {QStringLiteral("點選褐色"), 128},
    };
    return list;
}

// The lowest byte is red, the next green, the third blue: 12583104 gives 192, 0 and 192.
int red(qint64 colour)
{
    return int(colour & 255);
}

int green(qint64 colour)
{
    return int((colour >> 8) & 255);
}

int blue(qint64 colour)
{
    return int((colour >> 16) & 255);
}

qint64 colourValue(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    // Only ASCII digits count, since isDigit alone accepts those of other scripts. Ten digits at
    // most keep the number within qint64; "255x" gives 255 and "-5" gives 0.
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128 && end < 10)
        ++end;
    return end == 0 ? 0 : t.left(end).toLongLong();
}

// The day is the one the note is for, while only the time is taken from now. The refusals come
// first, so a refused note never reaches the database.
PostingResult add(const QString &staff, const QDate &day, const QDateTime &now, const QString &symbol,
                  const QString &colourText, const QString &content)
{
    if (content.isEmpty())
        return PostingResult::refusal(kNoContent);
    if (const QString why = textValuesRefusal(QStringLiteral("行事曆"), {{QStringLiteral("內容"), content},
                                                                        {QStringLiteral("符號"), symbol}});
        !why.isEmpty())
        return PostingResult::refusal(why);
    return PostingResult::of(MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 行事曆 (員工, 日期, 時間, 符號, 顏色, 內容) VALUES (?, ?, ?, ?, ?, ?)"),
        {staff, day.toString(Qt::ISODate), now.time().toString(QStringLiteral("HH:mm:ss")), symbol,
         colourValue(colourText), content}));
}

QString deleteQuestion(const Note &note)
{
    QString content = note.content;
    content.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // A content of 41 characters is cut to its first 40 plus the ellipsis, which keeps the
    // question short.
    if (content.size() > 40)
        content = content.left(40) + QStringLiteral("…");
    // One arg call with all five texts fills the places in a single pass, so a "%1" written in the
    // note is not replaced.
    return QStringLiteral("確定要刪除 %1 %2 %3 所寫的這則行事曆?\n%4 %5")
        .arg(note.day.toString(Qt::ISODate), note.time, note.staff, note.symbol, content);
}

PostingResult remove(const std::optional<Note> &shown)
{
    // rowId is -1 in a Note that was not read from the table.
    if (!shown || shown->rowId < 0)
        return PostingResult::refusal(kNothingPicked);
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 行事曆 WHERE rid = ?"), {shown->rowId});
    if (!r)
        return PostingResult::failure(r.error);
    // The statement succeeded but matched no row, so this is a refusal and not a database failure.
    if (r.rowsAffected == 0)
        return PostingResult::refusal(kAlreadyGone);
    return PostingResult::success({}, r.rowsAffected);
}

}  // namespace ShopCalendar
