#pragma once
// Reservations (書籍預約): a member reserves books of the shop and is told
// when a copy comes back. One row per member and book; rows are addressed by
// row id once listed, by 卡號 + 國際書碼 for the duplicate check, by 國際書碼
// for the book-wide changes of checkout and return. A reservation is valid
// while 預約期限 is today or later.
//
// 數量 1: a copy came back since the book was last rented out; 次數 1: the
// back-in-stock notice is pending for the row.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>

namespace Bookings {

// ---- reserving (the counter's "確定預約書籍") --------------------------------

// Why the reserve buttons refuse, before anything is written.
enum Refusal { NoBooksListed = 1, NothingTicked, WalkInReader, NoMember };

// The refusal of "確定預約書籍" for the page as it stands, or nothing.
// NoMember's message is three lines; the window stops its focus keeper
// while it shows.
std::optional<PostingResult> reserveRefusal(int listedRows, int tickedRows, const QString &memberClass,
                                            const QString &card);
// The message of "全選"/"全否" and "確定預約書籍" on an empty result list.
QString noBooksListedMessage();

// The reserving member and period: the picker's day and the n-th period
// item (0 = 1 day .. 59 = 60 days).
struct Request {
    QString card, memberClass;
    QDate from;
    int periodIndex = 1;
};
// The last valid day of a reservation made on `from` for the period item.
QDate validUntil(const QDate &from, int periodIndex);

// Reserves each book (店內書籍 row ids, in list order) for the member. A book
// the member has reserved already is asked about (title "重覆預約"): Yes
// rewrites only its 預約期限. A book gone from the catalogue meanwhile is
// skipped. count = the rows inserted or rewritten; a failed statement is
// reported after the others have run.
PostingResult reserve(const QList<qint64> &bookRowIds, const Request &request);

// ---- the reservation list of page 1 (LView3) -------------------------------

enum class Scope { Valid = 1, Expired = 2, Member = 3 };

// One listed reservation; rowId addresses it for the delete.
struct ListRow {
    qint64 rowId = -1;
    QString card, phone, mobile, memberClass, bookedAt, validUntil, code, title, volume, category, shelf, back;
    bool isBack() const { return back == QLatin1String("1"); }
    // The twelve cells after the running number, as the list shows them.
    QStringList cells() const;
};
// 書籍預約 joined with the member (a card without a member row is not
// listed), newest 預約日期 first. Member: the valid rows of `card`.
// Nothing, with the reason, when the query fails.
std::optional<QList<ListRow>> list(Scope scope, const QString &card, const QDate &today, QString *error = nullptr);
// "預約期內書數：n本" / "預約過期書數：n本"; empty for Scope::Member.
QString countCaption(Scope scope, qint64 rows);

// The column of LView3 a sort choice names (會員卡號 1, 預約日期 5, ...); -1 none.
int sortColumn(const QString &choice);
QStringList sortChoices();

// ---- removing ----------------------------------------------------------------

// Every row with 預約期限 before today, of any card.
PostingResult deleteExpired(const QDate &today);
// The ticked rows of the list, by row id.
PostingResult deleteRows(const QList<qint64> &rowIds);
// Every row of one card ("個人預約表清除").
PostingResult clearCard(const QString &card);

// ---- the panel on the rental page (HFGrida) -----------------------------------

// Rows for a grid: headers, values (volumes as text), row ids.
struct GridRows {
    QStringList headers;
    QList<QVariantList> rows;
    QList<qint64> rowIds;
};
// Every valid reservation with its member, oldest 預約日期 first:
// 卡號 姓名 電話 手機 性別 會員類別 預約日期 書名 集數 可借到書日期 國際書碼.
std::optional<GridRows> readyList(const QDate &today, QString *error = nullptr);
// All reservations of one card, expired ones too, oldest first:
// 預約日期 書名 集數 可借到書日期 國際書碼.
std::optional<GridRows> memberList(const QString &card, QString *error = nullptr);
// A picked reservation's code and "書名 / 集數集" for the scan-box hand-over;
// empty when the row is gone.
struct Pick {
    QString code, name;
};
Pick pick(qint64 rowId);

// ---- what checkout, returns, the notice and logout do to reservations --------

// A book rented out to `card`: the member's own reservation of it is gone,
// every other one waits until the new due date (借書日期 = due, or empty
// when the line has none; 數量 0). Joins the caller's Transaction.
PostingResult settleOnCheckout(const QString &card, const QString &code, const QDate &due);
// The same for a cart's books, in the cart's order: one look-up finds the
// books anyone has reserved, and only those are settled.
PostingResult settleOnCheckout(const QString &card, const QList<std::pair<QString, QDate>> &books);
// A copy returned (direct or book-box return): every reservation of the
// book is back with its notice pending (數量 1, 次數 1, 借書日期 = the day).
PostingResult flagOnReturn(const QString &code, const QDate &returnDay);
// The same write as a statement and its bound values (an UPDATE ending in
// its WHERE), for a posting that sends its writes together.
std::pair<QString, QVariantList> flagOnReturnStatement(const QString &code, const QDate &returnDay);
// A copy taken back by the temporary return: 數量 1 only.
PostingResult flagOnTemporaryReturn(const QString &code);
// The notices seen: every 次數 1 back to 0 (notice closed, logout).
PostingResult clearNotices();
// The reservation notice closing: the notices it listed (by row id) are
// cleared; a return flagged while it was open stays pending for the next
// notice. (Its "繼續提示" box goes to the main window's watch.)
PostingResult closeNotice(const QList<qint64> &listed);

// Whether a reservation of the book belongs to another card than `card`
// (the scan's warning); false when it cannot be read.
bool reservedByAnother(const QString &code, const QString &card);

}  // namespace Bookings
