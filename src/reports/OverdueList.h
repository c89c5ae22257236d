#pragma once
// The overdue follow-up's engine: the members holding open rentals past (or
// on) their due date over both rental tables, each card's last contact, the
// registration of contacts (the member's lines marked 聯否 "1" / 聯人 and a
// row of 逾期聯絡記錄, one transaction per member) and the report page
// order-c.html of the ticked members.

#include "db/PostingResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class BackgroundJob;

namespace OverdueList {

inline constexpr int kNoteLength = 100;
inline const QString kReportFile = QStringLiteral("order-c.html");

// Which lines are listed: the window's options 依逾期數, 依限還日期,
// 依今日到期, or the day the date box names (whatever option is selected).
enum class Option { ByCount = 0, ByDueDate = 1, DueToday = 2 };

struct Choice {
    Option option = Option::ByCount;
    bool withContacted = false;        // 含聯絡 (else 不含聯絡)
    std::optional<QDate> chosenDay;    // (限還日期)指定日期 ticked
    bool latestFirst = false;          // 負排 (else 正排), the report's book order
};

// Whether the list groups by due date and shows the 限還日期 column.
bool byDueDate(const Choice &choice);

struct Line {
    QString card, memberClass, name, memberState;
    qint64 books = 0;
    QDate due;                // only when byDueDate
    QString lastContact;      // "日期 聯絡人:name", empty when never contacted
};

struct Listing {
    PostingResult result;     // Failed when the query failed (the list is then empty)
    QList<Line> lines;
};

// One query over 外租內閱歷史 and 外租內閱 (open lines, 租況 已租), a card
// without a member record counted with empty name and state. With
// 不含聯絡 a line whose 聯否 is null, empty or "0" counts as not contacted.
Listing read(const Choice &choice, const QDate &today);

struct Contact {
    QDateTime when;
    QString staff, note;
};
std::optional<Contact> lastContact(const QString &card);
QString lastContactText(const std::optional<Contact> &contact);

// The note as it is kept: at most kNoteLength characters.
QString keptNote(const QString &note);

// Registers one contact: marks the card's open lines of 外租內閱 that pass
// the choice's date test (with 不含聯絡 only those whose 聯否 is null or
// empty; "0" here counts as contacted) and appends the log row, both in one
// transaction; the log row is written even when no line is marked. Done
// carries the number of lines marked in count; a failure names the card.
PostingResult registerContact(const QString &card, const QString &note, const Choice &choice,
                              const QString &staff, const QDateTime &now);

// The contact fields the report may add, in the page's order (the window's
// boxes 姓名, 地址, 地址1, 信箱, 生日, 身份證, 電話, 手機).
enum class Field { Name, Address, Address1, Email, Birthday, IdNumber, Phone, Mobile };
inline constexpr int kFields = 8;
using Fields = std::array<bool, kFields>;

struct ReportLine {
    QString card;
    QDate due;  // the line's due date, used with 依限還日期
};

struct Report {
    PostingResult result;      // Refused when no line was ticked; Failed when the page was not written
    QStringList skippedCards;  // ticked cards without a member record
    QString path;              // where the page was written
};

// Writes the page for the ticked lines into folder/order-c.html, readable by
// its owner only (it holds ID numbers, birthdays and addresses). Nothing is
// written when no line is ticked. A failed query or write fails the report.
// Each member's block goes to the file as it is read (io/HtmlPageFile), the
// page put in place only whole. Run as a job (the window runs it so, off the screen's thread), it counts the
// members done and leaves at a stop, refused with BackgroundJob::kStopped and
// nothing written (the earlier page stays).
Report writeReport(const QList<ReportLine> &ticked, const Choice &choice, const Fields &fields,
                   const QDate &today, const QString &fileName = kReportFile, BackgroundJob *job = nullptr);

// The messages of the window and its report.
QString noMemberRecordMessage(const QString &card);

}  // namespace OverdueList
