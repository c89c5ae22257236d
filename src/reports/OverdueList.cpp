/*
 * Turns a Choice into SQL conditions and runs them for three jobs: the grouped list, the marking
 * of a contacted card's lines, and the page of ticked members. dateTest gives all three their date
 * condition, while the not-contacted condition differs between the registration and the other two.
 * Values are bound as parameters, so the order in which they are added must follow the question
 * marks in the joined text. Nothing is kept between calls: the caller brings the ticked lines, the
 * choice and the day each time.
 */
#include "reports/OverdueList.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "io/HtmlReport.h"

#include <QHash>

using namespace MSSQLMod;

namespace OverdueList {

namespace {

// The list and the page read both tables through one UNION ALL, so each table named here must have
// every column those queries select. The registration does not use this list; it updates 外租內閱
// alone.
const QStringList kRentalTables{QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")};

// The due-date test of a choice, with its parameter; 限還日期 is compared
// bare so the (租況, 限還日期) index serves.
struct DateTest {
    // Holds exactly one question mark, so each use of the text needs day bound once, at the
    // matching place.
    QString sql;
    QVariant day;
};

// The order of the tests decides: a chosen day wins over whatever option is set, then DueToday,
// and both ByCount and ByDueDate fall through to the last line.
DateTest dateTest(const Choice &choice, const QDate &today)
{
    if (choice.chosenDay)
        return {QStringLiteral("限還日期 = ?"), Clock::dateText(*choice.chosenDay)};
    if (choice.option == Option::DueToday)
        return {QStringLiteral("限還日期 = ?"), Clock::dateText(today)};
    // Strictly before today: with today the 10th, a line due on the 9th is listed and one due on
    // the 10th is not.
    return {QStringLiteral("限還日期 < ?"), Clock::dateText(today)};
}

// 不含聯絡 in the list and the report: "0" counts as not contacted there.
const QString kNotContactedListed = QStringLiteral(" AND (聯否 IS NULL OR 聯否 = '' OR 聯否 = '0')");
// 不含聯絡 in the registration: only a line never marked.
const QString kNotContactedMarked = QStringLiteral(" AND (聯否 IS NULL OR 聯否 = '')");

// A stored value that gives no valid date becomes an empty text, and so an empty cell on the page.
QString dateText(const QVariant &stored)
{
    const QDate d = StoredDate::date(stored);
    return d.isValid() ? Clock::dateText(d) : QString();
}

}  // namespace

// A chosen day makes the list dated even under ByCount, since the day then replaces the option's
// own test.
bool byDueDate(const Choice &choice)
{
    return choice.chosenDay.has_value() || choice.option != Option::ByCount;
}

// Sums each table by itself, then adds the sums per card and class: 2 books in one table and 3 in
// the other give one line of 5. UNION ALL is needed for this, as a plain UNION would merge two
// equal branch rows and count 2 and 2 as 2.
Listing read(const Choice &choice, const QDate &today)
{
    const bool dated = byDueDate(choice);
    const DateTest test = dateTest(choice, today);
    // Empty when the list is not dated, which drops the column from both the SELECT and the GROUP
    // BY. A card with books due on two days then has one line instead of two.
    const QString due = dated ? QStringLiteral(", 限還日期") : QString();
    QStringList parts;
    QVariantList params;
    for (const QString &table : kRentalTables) {
        parts << QStringLiteral("SELECT 卡號, 會員類別%1, SUM(數量) AS 書數 FROM %2 WHERE 租況 = '已租' AND %3%4 "
                                "GROUP BY 卡號, 會員類別%1")
                     .arg(due, table, test.sql, choice.withContacted ? QString() : kNotContactedListed);
        // One day per branch, as each branch carries its own copy of the test.
        params << test.day;
    }
    // The same column for the outer query, where it needs the t. prefix.
    const QString tdue = dated ? QStringLiteral(", t.限還日期") : QString();
    const QString sql = QStringLiteral("SELECT t.卡號, t.會員類別, c.姓名, c.租況%1, SUM(t.書數) AS 書數 FROM (%2) t "
                                       "LEFT JOIN 客戶資料 c ON c.卡號 = t.卡號 "
                                       "GROUP BY t.卡號, t.會員類別, c.姓名, c.租況%1 ORDER BY %3")
                            .arg(tdue, parts.join(QStringLiteral(" UNION ALL ")),
                                 dated ? QStringLiteral("t.限還日期, t.卡號, t.會員類別")
                                       : QStringLiteral("SUM(t.書數) DESC, t.卡號, t.會員類別"));
    Listing listing;
    Recordset rs = OpenSqlRs(sql, params);
    if (!rs.ok()) {
        listing.result = PostingResult::failure(rs.error());
        return listing;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        Line line;
        line.card = rs.text(QStringLiteral("卡號"));
        line.memberClass = rs.text(QStringLiteral("會員類別"));
        line.name = rs.text(QStringLiteral("姓名"));
        line.memberState = rs.text(QStringLiteral("租況"));
        line.books = rs.integer(QStringLiteral("書數"));
        // The column is in the result only when dated; otherwise due stays an invalid date.
        if (dated)
            line.due = rs.date(QStringLiteral("限還日期"));
        listing.lines << line;
    }
    // Each card's last contact, read in one go: the newest row per card.
    if (listing.lines.isEmpty())
        return listing;
    Recordset contacts = OpenSqlRs(QStringLiteral("SELECT l.卡號, l.日期, l.聯絡人 FROM 逾期聯絡記錄 l JOIN "
                                                  "(SELECT 卡號, MAX(日期) AS 最後 FROM 逾期聯絡記錄 GROUP BY 卡號) m "
                                                  "ON m.卡號 = l.卡號 AND m.最後 = l.日期"));
    if (!contacts.ok()) {
        // The lines already gathered are dropped as well, so that members are not shown as never
        // contacted just because the contacts could not be read.
        listing.result = PostingResult::failure(contacts.error());
        listing.lines.clear();
        return listing;
    }
    // The contact text by card. The note is left empty here because lastContactText does not print
    // it.
    QHash<QString, QString> last;
    for (; !contacts.isEOF(); contacts.MoveNext())
        last.insert(contacts.text(QStringLiteral("卡號")),
                    lastContactText(Contact{contacts.dateTime(QStringLiteral("日期")), contacts.text(QStringLiteral("聯絡人")), {}}));
    // A card without an entry gets an empty text, the same as lastContactText gives for no
    // contact.
    for (Line &line : listing.lines)
        line.lastContact = last.value(line.card);
    return listing;
}

// Of several rows with the same time, the one with the highest rid is taken.
std::optional<Contact> lastContact(const QString &card)
{
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT 日期, 聯絡人, 備註 FROM 逾期聯絡記錄 WHERE 卡號 = ? ORDER BY 日期 DESC, rid DESC") +
                                 shopDb().dialect().limit(1),
                             {card});
    if (rs.isEOF())
        return std::nullopt;
    return Contact{rs.dateTime(QStringLiteral("日期")), rs.text(QStringLiteral("聯絡人")), rs.text(QStringLiteral("備註"))};
}

QString lastContactText(const std::optional<Contact> &contact)
{
    if (!contact)
        return {};
    return Clock::dateTimeText(contact->when) + QStringLiteral(" 聯絡人:") + contact->staff;
}

// A note of 120 characters keeps its first 100; one of 40 is unchanged. The count is in QString's
// UTF-16 units, so a character outside the basic plane takes two.
QString keptNote(const QString &note)
{
    return note.left(kNoteLength);
}

PostingResult registerContact(const QString &card, const QString &note, const Choice &choice,
                              const QString &staff, const QDateTime &now)
{
    // The day tested comes from the same now that is written to the log row, so the two cannot
    // fall on different days around midnight.
    const DateTest test = dateTest(choice, now.date());
    Transaction tx;
    // The state is tested in the update itself: a line another station
    // returned in the meantime is not marked.
    const SqlResult marked =
        ExecSql(QStringLiteral("UPDATE 外租內閱 SET 聯否 = '1', 聯人 = ? WHERE 卡號 = ? AND 租況 = '已租' AND %1%2")
                    .arg(test.sql, choice.withContacted ? QString() : kNotContactedMarked),
                {staff, card, test.day});
    // The insert is tried only after a successful update; otherwise the failed result is passed
    // on.
    const SqlResult logged = marked ? ExecSql(QStringLiteral("INSERT INTO 逾期聯絡記錄 (卡號, 日期, 聯絡人, 備註) VALUES (?, ?, ?, ?)"),
                                              {card, Clock::dateTimeText(now), staff, keptNote(note)})
                                    : marked;
    // The tests run left to right, so the commit is reached only when both statements succeeded.
    // The error is picked in the same order, and the connection's last error is read only for a
    // failed commit.
    if (!marked || !logged || !tx.commit()) {
        const QString error = !marked ? marked.error : !logged ? logged.error : shopDb().lastError();
        return PostingResult::failure(QStringLiteral("卡號：%1 的聯絡登記未寫入:%2").arg(card, error));
    }
    return PostingResult::success({}, marked.rowsAffected);
}

QString noMemberRecordMessage(const QString &card)
{
    return QStringLiteral("客戶資料中,無卡號：") + card + QStringLiteral("的資料;此客戶無法製作逾期報表");
}

namespace {

// Entry i belongs to fields[i], so the table below must keep the order of enum Field. A missing
// entry would still compile and leave null pointers.
struct FieldSpec {
    const char *label;
    const char *column;
};
// In the page's order.
constexpr std::array<FieldSpec, kFields> kFieldSpecs{{{"姓名", "姓名"},
                                                      {"地址", "地址"},
                                                      {"地址1", "地址1"},
                                                      {"信箱", "信箱"},
                                                      {"生日", "生日"},
                                                      {"身份證", "身份證"},
                                                      {"電話", "電話"},
                                                      {"手機", "手機"}}};

// Escapes its text, so callers pass plain text; markup passed in would be printed as text.
QString p(const QString &text)
{
    return QStringLiteral("<p>") + HtmlReport::escape(text) + QStringLiteral("</p>\n");
}

// Escapes as p does, which is why the red due-date cells are put together by hand in writeReport.
QString td(const QString &text)
{
    return QStringLiteral("<td>") + HtmlReport::escape(text) + QStringLiteral("</td>\n");
}

}  // namespace

// Works by ticked line, not by card: a card ticked on two lines gets two blocks, which under
// ByDueDate hold the books of one due date each. Any failed query ends the run before the commit,
// while a card without a member record is only noted and passed over.
Report writeReport(const QList<ReportLine> &ticked, const Choice &choice, const Fields &fields, const QDate &today,
                   const QString &fileName, BackgroundJob *job)
{
    Report report;
    if (ticked.isEmpty()) {
        report.result = PostingResult::refusal(QStringLiteral("請先選取要製作逾期的客戶名單"));
        return report;
    }
    HtmlReport page(QStringLiteral("逾期名單"));
    page.setOwnerOnly(true);
    // Written as it is made, each member's block once it is read; put in
    // place only whole, so a stopped or failed run leaves the earlier page.
    HtmlPageFile file(page, fileName);
    qint64 done = 0;
    for (const ReportLine &line : ticked) {
        if (job) {
            if (job->stopAsked()) {
                report.result = PostingResult::refusal(BackgroundJob::kStopped);
                return report;
            }
            // Counted before the member is read, so skipped cards count too: three ticked lines
            // report 0, 1 and 2 of 3.
            job->progress(done++, ticked.size());
        }
        Recordset member = OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE 卡號 = ?"), {line.card});
        if (!member.ok()) {
            report.result = PostingResult::failure(member.error());
            return report;
        }
        if (member.isEOF()) {
            report.skippedCards << line.card;
            continue;
        }
        // The block is built as a string and handed to the page only when complete, so leaving the
        // loop early adds no half-open table. The tags opened here are closed at the end of the
        // round.
        QString block = QStringLiteral("<table border='1' width='50%' cellspacing='0' cellpadding='0' "
                                       "style='border-collapse: collapse' id='table1'>\n<tr>\n<td>\n");
        block += p(member.text(QStringLiteral("姓名")) + QStringLiteral(" - (") + member.text(QStringLiteral("性別")) +
                   QStringLiteral(")") + member.text(QStringLiteral("卡號")) + QStringLiteral("-") +
                   member.text(QStringLiteral("類別")));
        for (int i = 0; i < kFields; ++i) {
            if (fields[size_t(i)])
                block += p(QString::fromUtf8(kFieldSpecs[size_t(i)].label) + QStringLiteral("：") +
                           member.text(QString::fromUtf8(kFieldSpecs[size_t(i)].column)));
        }
        const std::optional<Contact> contact = lastContact(line.card);
        if (!contact) {
            block += p(QStringLiteral("最後逾期聯絡記錄：無"));
        } else {
            block += p(QStringLiteral("最後逾期聯絡記錄：") + lastContactText(contact));
            block += p(QStringLiteral("備註：") + contact->note);
        }

        // A copy for this line alone, so that one line's due date does not carry over to the next.
        // Under ByDueDate the test becomes equal to that date instead of before today.
        Choice books = choice;
        if (!choice.chosenDay && choice.option == Option::ByDueDate)
            books.chosenDay = line.due;  // the due date of the line that was ticked
        const DateTest test = dateTest(books, today);
        QStringList parts;
        QVariantList params;
        for (const QString &table : kRentalTables) {
            parts << QStringLiteral("SELECT 國際書碼, 書名, 書籍類別, 集數, 日期, 限還日期, rid FROM %1 "
                                    "WHERE 卡號 = ? AND 租況 = '已租' AND %2%3")
                         .arg(table, test.sql, choice.withContacted ? QString() : kNotContactedListed);
            // Two values per branch, card then day, giving card, day, card, day for the joined
            // query.
            params << line.card << test.day;
        }
        // The ORDER BY applies to the whole union, so both its columns must stay in the SELECT
        // list; rid is there for this and is not printed.
        Recordset rs = OpenSqlRs(parts.join(QStringLiteral(" UNION ALL ")) + (choice.latestFirst ? QStringLiteral(" ORDER BY 限還日期 DESC, rid DESC")
                                                        : QStringLiteral(" ORDER BY 限還日期, rid")),
                                 params);
        if (!rs.ok()) {
            report.result = PostingResult::failure(rs.error());
            return report;
        }
        // A member with no matching book left, say because they came back after the list was read,
        // still gets a block, but without the book table.
        if (!rs.isEOF()) {
            block += QStringLiteral("<table border='1' width='100%' cellspacing='0' cellpadding='0' "
                                    "style='border-collapse: collapse' id='table2'>\n<tr>\n<td>編號</td>\n"
                                    "<td>國際書碼</td>\n<td>書名</td>\n<td>類別</td>\n<td>集數</td>\n<td>租書日期</td>\n"
                                    "<td><font color='#FF0000'>限還日期</font></td>\n</tr>\n");
            // Numbers the books from 1 again for each block.
            int k = 0;
            for (; !rs.isEOF(); rs.MoveNext()) {
                // A null volume gives an empty cell instead of a figure.
                const QVariant volume = rs.value(QStringLiteral("集數"));
                block += QStringLiteral("<tr>\n") + td(QString::number(++k)) + td(rs.text(QStringLiteral("國際書碼"))) +
                         td(rs.text(QStringLiteral("書名"))) + td(rs.text(QStringLiteral("書籍類別"))) +
                         td(volume.isNull() ? QString() : Money::fromColumn(volume).text()) +
                         td(dateText(rs.value(QStringLiteral("日期")))) + QStringLiteral("<td><font color='#FF0000'>") +
                         HtmlReport::escape(dateText(rs.value(QStringLiteral("限還日期")))) +
                         QStringLiteral("</font></td>\n</tr>\n");
            }
            block += QStringLiteral("</table>\n");
        }
        block += QStringLiteral("</td>\n</tr>\n</table>\n<p>　</p>\n");
        // Taken as markup, so every stored text in the block must already have passed through p,
        // td or escape.
        page.raw(block);
        file.rowAdded();
    }
    // A stop asked before the page is written leaves the earlier page as it was.
    if (job && !job->finishing()) {
        report.result = PostingResult::refusal(BackgroundJob::kStopped);
        return report;
    }
    QString error;
    if (!file.commit(&error, &report.path)) {
        report.result = PostingResult::failure(QStringLiteral("逾期報表 %1 無法寫入:%2").arg(fileName, error));
        return report;
    }
    report.result = PostingResult::success();
    return report;
}

}  // namespace OverdueList
