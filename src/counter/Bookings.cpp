/*
 * Reads and writes 書籍預約 from the counter's reserve step through checkout and return to the
 * back-in-stock notice. The table is the only state these functions share: 預約期限 decides whether a
 * row is valid, and 數量 and 次數 carry the news of a returned copy from flagOnReturn to the notice.
 * Dates are bound through Clock::dateText, so stored days and compared days have one form. Loops
 * over separately chosen rows go on past a failure and report it at the end, while checkout
 * settlement and closing a notice put their statements in one Transaction.
 */
#include "counter/Bookings.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/Msg.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

#include <QSet>

namespace Bookings {

namespace {

// A null 集數 stays empty text and is not read as an amount, so a book without a volume shows a
// blank.
QString volumeText(const QVariant &v)
{
    return v.isNull() ? QString() : Money::fromColumn(v).text();
}

QString cellText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Failures of a loop that goes on past them, told once at the end.
PostingResult outcome(const QStringList &errors, qint64 done)
{
    PostingResult r = errors.isEmpty() ? PostingResult::success({}, done) : PostingResult::failure(errors.join(QLatin1Char('\n')));
    // failure() is given only the joined messages, so the count is set afterwards for both
    // outcomes: three rows with one failing give a failed result whose count is still 2.
    r.count = done;
    return r;
}

// Spliced between a select list and a WHERE, hence the space at both ends. Both tables have a 卡號,
// so queries using this must qualify their columns.
const QString kMemberJoin = QStringLiteral(" FROM 書籍預約 INNER JOIN 客戶資料 ON 書籍預約.卡號 = 客戶資料.卡號 ");

}  // namespace

// ---- reserving ------------------------------------------------------------------

QString noBooksListedMessage()
{
    return QStringLiteral("並未搜尋到書籍,無法使用〔預約書籍〕〔全選〕〔全否〕功能.");
}

// The order of the tests decides which message is shown when several apply: an empty list also has
// nothing ticked, but is reported as NoBooksListed. 內閱 is tested before the card, so a walk-in
// reader without a card gets the walk-in message and not the request to log in.
std::optional<PostingResult> reserveRefusal(int listedRows, int tickedRows, const QString &memberClass,
                                            const QString &card)
{
    if (listedRows <= 0)
        return PostingResult::refusal(noBooksListedMessage(), NoBooksListed);
    if (tickedRows <= 0)
        return PostingResult::refusal(QStringLiteral("尚未選擇預約的書籍,系統無法執行."), NothingTicked);
    if (memberClass == QStringLiteral("內閱"))
        return PostingResult::refusal(QStringLiteral("〔內閱〕無法預約書籍."), WalkInReader);
    if (card.isEmpty() || memberClass.isEmpty())
        return PostingResult::refusal(QStringLiteral("請先登入選擇指定會員\n1.直接輸入會員卡號或其它來登入\n"
                                                     "2.利用{HOME}選取會員帶入"),
                                      NoMember);
    return std::nullopt;
}

QDate validUntil(const QDate &from, int periodIndex)
{
    // The index is clamped before 1 is added: item 0 chosen on 1 March gives 2 March, item 59
    // gives 60 days. An index of -1 counts as item 0, and 75 as item 59. The day returned is still
    // valid, since the lists test 預約期限 with >=.
    return from.addDays(qBound(0, periodIndex, 59) + 1);
}

// No Transaction spans the loop: rows already written stay when a later book fails. The end date
// is worked out once, so all books of one request get the same 預約期限.
PostingResult reserve(const QList<qint64> &bookRowIds, const Request &request)
{
    const QString until = Clock::dateText(validUntil(request.from, request.periodIndex));
    QStringList errors;
    qint64 done = 0;
    for (qint64 bookRowId : bookRowIds) {
        // The book is read again by row id, so the reservation copies its present title, volume
        // and shelf and not what the list showed earlier.
        const Recordset book = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位 FROM 店內書籍 WHERE rid = ?"), {bookRowId});
        if (!book.ok()) {
            errors << book.error();
            continue;
        }
        if (book.isEOF())
            continue;  // taken out of the catalogue since it was listed
        const QString code = book.text(QStringLiteral("國際書碼"));
        // 預約期限 is not part of this test, so an expired reservation of the same card that was not
        // deleted also raises the question, and Yes makes it valid again. Should several rows
        // match, the lowest rid is the one named and rewritten.
        const Recordset held = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT rid, 書名, 卡號 FROM 書籍預約 WHERE 國際書碼 = ? AND 卡號 = ? ORDER BY rid"),
            {code, request.card});
        if (!held.ok()) {
            errors << held.error();
            continue;
        }
        if (!held.isEOF()) {
            const QString question = QStringLiteral("書名〔") + held.text(QStringLiteral("書名")) + QStringLiteral("〕已被卡號〔")
                + held.text(QStringLiteral("卡號"))
                + QStringLiteral("〕預約了,系統發現〔單一本書籍被同一人〕重覆預約.\n是否要改寫預約期限?");
            // Any answer but Yes leaves the old row as it is; the book is neither counted nor
            // reported as an error.
            if (Msg::show(question, Msg::Question, QStringLiteral("重覆預約"), Msg::YesNo) != Msg::AnsYes)
                continue;
            const SqlResult r =
                MSSQLMod::ExecSql(QStringLiteral("UPDATE 書籍預約 SET 預約期限 = ? WHERE rid = ?"), {until, held.rowId()});
            if (r)
                ++done;
            else
                errors << r.error;
            continue;
        }
        // Both flags start at 0: no copy has come back and no notice is pending. 預約日期 carries the
        // time as well, which orders reservations of one day, while 預約期限 is a bare day so that its
        // comparison with today covers the whole last day.
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 店內書碼, 書名, 集數, 書籍類別, 排放櫃位, 數量, "
                           "次數, 預約日期, 預約期限) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {request.card, request.memberClass, code, book.value(QStringLiteral("店內書碼")),
             book.value(QStringLiteral("書名")), book.value(QStringLiteral("集數")), book.value(QStringLiteral("類別")),
             book.value(QStringLiteral("櫃位")), 0, 0,
             Clock::dateText(request.from) + QLatin1Char(' ') + Clock::timeText(), until});
        if (r)
            ++done;
        else
            errors << r.error;
    }
    return outcome(errors, done);
}

// ---- the reservation list ---------------------------------------------------------

QStringList ListRow::cells() const
{
    return {card, phone, mobile, memberClass, bookedAt, validUntil, code, title, volume, category, shelf, back};
}

std::optional<QList<ListRow>> list(Scope scope, const QString &card, const QDate &today, QString *error)
{
    QString where;
    // Each scope's condition has the 預約期限 placeholder first, so today can be bound before the
    // switch; only Member adds a second value, and it must follow in that order.
    QVariantList params{Clock::dateText(today)};
    switch (scope) {
    case Scope::Valid: where = QStringLiteral("書籍預約.預約期限 >= ?"); break;
    case Scope::Expired: where = QStringLiteral("書籍預約.預約期限 < ?"); break;
    case Scope::Member:
        where = QStringLiteral("書籍預約.預約期限 >= ? AND 書籍預約.卡號 = ?");
        params << card;
        break;
    }
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 書籍預約.rid, 書籍預約.卡號, 客戶資料.電話, 客戶資料.手機, 書籍預約.會員類別, 書籍預約.預約日期, "
                       "書籍預約.預約期限, 書籍預約.國際書碼, 書籍預約.書名, 書籍預約.集數, 書籍預約.書籍類別, "
                       "書籍預約.排放櫃位, 書籍預約.數量")
            + kMemberJoin + QStringLiteral("WHERE ") + where
            + QStringLiteral(" ORDER BY 書籍預約.預約日期 DESC, 書籍預約.rid DESC"),
        params);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<ListRow> rows;
    for (int i = 0; i < rs.rows().size(); ++i) {
        const QVariantList &r = rs.rows().at(i);
        ListRow row;
        // The rid that leads the SELECT is handed over by rowIds(), not in the row, so index 0 is
        // 卡號 and 11 is 數量. A column added to the SELECT shifts the indexes after it.
        row.rowId = rs.rowIds().at(i);
        row.card = cellText(r.at(0));
        row.phone = cellText(r.at(1));
        row.mobile = cellText(r.at(2));
        row.memberClass = cellText(r.at(3));
        row.bookedAt = cellText(r.at(4));
        row.validUntil = cellText(r.at(5));
        row.code = cellText(r.at(6));
        row.title = cellText(r.at(7));
        row.volume = volumeText(r.at(8));
        row.category = cellText(r.at(9));
        row.shelf = cellText(r.at(10));
        // Kept as text: ListRow::isBack() compares it with "1".
        row.back = cellText(r.at(11));
        rows << row;
    }
    return rows;
}

QString countCaption(Scope scope, qint64 rows)
{
    switch (scope) {
    case Scope::Valid: return QStringLiteral("預約期內書數：%1本").arg(rows);
    case Scope::Expired: return QStringLiteral("預約過期書數：%1本").arg(rows);
    case Scope::Member: break;
    }
    return {};
}

QStringList sortChoices()
{
    return {QStringLiteral("會員卡號"), QStringLiteral("預約日期"), QStringLiteral("預約期限"),
            QStringLiteral("中文書名"), QStringLiteral("書籍類別"), QStringLiteral("排放櫃位")};
}

int sortColumn(const QString &choice)
{
    // Runs parallel to sortChoices(), so the two lists must change together. The numbers count the
    // running number as column 0, one more than the index in ListRow::cells(): 預約日期 is cell 4 and
    // column 5.
    static const int columns[] = {1, 5, 6, 8, 10, 11};
    const int i = int(sortChoices().indexOf(choice));
    return i < 0 ? -1 : columns[i];
}

// ---- removing -------------------------------------------------------------------------

PostingResult deleteExpired(const QDate &today)
{
    // Strictly before today, the same boundary as Scope::Expired, so a reservation ending today is
    // kept.
    return PostingResult::of(
        MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 書籍預約 WHERE 預約期限 < ?"), {Clock::dateText(today)}));
}

PostingResult deleteRows(const QList<qint64> &rowIds)
{
    QStringList errors;
    qint64 done = 0;
    for (qint64 id : rowIds) {
        const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 書籍預約 WHERE rid = ?"), {id});
        // Adds the rows really deleted: one that is already gone adds 0 and is no error.
        if (r)
            done += r.rowsAffected;
        else
            errors << r.error;
    }
    return outcome(errors, done);
}

PostingResult clearCard(const QString &card)
{
    return PostingResult::of(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 書籍預約 WHERE 卡號 = ?"), {card}));
}

// ---- the panel on the rental page ---------------------------------------------------

namespace {
// volumeColumn counts without the leading rid, as do the headers, whose order must match the
// select list. In readyList 集數 is the tenth selected column but index 8.
std::optional<GridRows> gridOf(const QString &sql, const QVariantList &params, const QStringList &headers,
                               int volumeColumn, QString *error)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    GridRows g;
    g.headers = headers;
    g.rowIds = rs.rowIds();
    for (QVariantList r : rs.rows()) {
        // A null volume stays a null value here, unlike the empty text that list() gives.
        r[volumeColumn] = r.at(volumeColumn).isNull() ? QVariant() : QVariant(volumeText(r.at(volumeColumn)));
        g.rows << r;
    }
    return g;
}
}  // namespace

// Selects on 預約期限 alone; 數量 is not tested, so books still rented out are listed too.
std::optional<GridRows> readyList(const QDate &today, QString *error)
{
    return gridOf(QStringLiteral("SELECT 書籍預約.rid, 書籍預約.卡號, 客戶資料.姓名, 客戶資料.電話, 客戶資料.手機, 客戶資料.性別, "
                                 "書籍預約.會員類別, 書籍預約.預約日期, 書籍預約.書名, 書籍預約.集數, 書籍預約.借書日期, "
                                 "書籍預約.國際書碼")
                      + kMemberJoin
                      + QStringLiteral("WHERE 書籍預約.預約期限 >= ? ORDER BY 書籍預約.預約日期, 書籍預約.rid"),
                  {Clock::dateText(today)},
                  {QStringLiteral("卡號"), QStringLiteral("姓名"), QStringLiteral("電話"), QStringLiteral("手機"),
                   QStringLiteral("性別"), QStringLiteral("會員類別"), QStringLiteral("預約日期"), QStringLiteral("書名"),
                   QStringLiteral("集數"), QStringLiteral("可借到書日期"), QStringLiteral("國際書碼")},
                  8, error);
}

std::optional<GridRows> memberList(const QString &card, QString *error)
{
    return gridOf(QStringLiteral("SELECT rid, 預約日期, 書名, 集數, 借書日期, 國際書碼 FROM 書籍預約 WHERE 卡號 = ? "
                                 "ORDER BY 預約日期, rid"),
                  {card},
                  {QStringLiteral("預約日期"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("可借到書日期"),
                   QStringLiteral("國際書碼")},
                  2, error);
}

Pick pick(qint64 rowId)
{
    const Recordset rs =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼, 書名, 集數 FROM 書籍預約 WHERE rid = ?"), {rowId});
    if (rs.isEOF())
        return {};
    // With a null volume the name still keeps its frame: the title followed by " / 集".
    return {rs.text(QStringLiteral("國際書碼")), rs.text(QStringLiteral("書名")) + QStringLiteral(" / ")
                + volumeText(rs.value(QStringLiteral("集數"))) + QStringLiteral("集")};
}

// ---- checkout, returns, notices ---------------------------------------------------------

PostingResult settleOnCheckout(const QString &card, const QString &code, const QDate &due)
{
    Transaction tx;
    // The member's own rows go first, so the update below, which names no card, meets only other
    // members' reservations. A failure returns before commit(), so the deletion is not committed
    // without the update.
    const SqlResult own =
        MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 書籍預約 WHERE 國際書碼 = ? AND 卡號 = ?"), {code, card});
    if (!own)
        return PostingResult::failure(own.error);
    // 次數 is left alone: a notice still pending drops out of the reservation notice anyway, because
    // BookingsBack asks for 數量 1 as well. Expired rows are changed too.
    const SqlResult others = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 書籍預約 SET 借書日期 = ?, 數量 = ? WHERE 國際書碼 = ?"),
        {due.isValid() ? QVariant(Clock::dateText(due)) : QVariant(), 0, code});
    if (!others)
        return PostingResult::failure(others.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, own.rowsAffected + others.rowsAffected);
}

PostingResult settleOnCheckout(const QString &card, const QList<std::pair<QString, QDate>> &books)
{
    QStringList codes;
    for (const auto &book : books)
        if (!codes.contains(book.first))
            codes << book.first;
    // Without this return an empty cart would build "IN ()", which is not valid SQL.
    if (codes.isEmpty())
        return PostingResult::success({}, 0);
    QVariantList params;
    for (const QString &code : std::as_const(codes))
        params << code;
    // One placeholder is made per distinct code, so three codes give "IN (?, ?, ?)" and the codes
    // themselves are bound, never written into the text.
    const Recordset booked = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT DISTINCT 國際書碼 FROM 書籍預約 WHERE 國際書碼 IN (%1)")
            .arg(QStringList(codes.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        params);
    if (!booked.ok())
        return PostingResult::failure(booked.error());
    QSet<QString> reserved;
    for (const QVariantList &row : booked.rows())
        reserved.insert(row.value(0).toString());
    // Spans the whole cart: when one book fails, the return skips this commit and the books
    // settled before it are not committed either.
    Transaction tx;
    qint64 changed = 0;
    // Walks the cart and not the distinct codes, so for a code that occurs twice the later line's
    // due date is the one that stays.
    for (const auto &[code, due] : books) {
        if (!reserved.contains(code))
            continue;
        const PostingResult one = settleOnCheckout(card, code, due);
        if (!one)
            return one;
        changed += one.count;
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, changed);
}

// The values must keep the order of the placeholders: 數量, 次數, 借書日期, then the code. Expired
// reservations are flagged as well, but the notice filters them out by 預約期限.
std::pair<QString, QVariantList> flagOnReturnStatement(const QString &code, const QDate &returnDay)
{
    return {QStringLiteral("UPDATE 書籍預約 SET 數量 = ?, 次數 = ?, 借書日期 = ? WHERE 國際書碼 = ?"),
            {1, 1, Clock::dateText(returnDay), code}};
}

PostingResult flagOnReturn(const QString &code, const QDate &returnDay)
{
    const auto [sql, params] = flagOnReturnStatement(code, returnDay);
    return PostingResult::of(MSSQLMod::ExecSql(sql, params));
}

// Since 次數 stays as it was, a row whose notice was already seen (次數 0) raises no new one, while
// one still at 1 is listed again.
PostingResult flagOnTemporaryReturn(const QString &code)
{
    return PostingResult::of(
        MSSQLMod::ExecSql(QStringLiteral("UPDATE 書籍預約 SET 數量 = ? WHERE 國際書碼 = ?"), {1, code}));
}

PostingResult clearNotices()
{
    // The test on 次數 makes the result count the notices cleared and not the whole table.
    return PostingResult::of(MSSQLMod::ExecSql(QStringLiteral("UPDATE 書籍預約 SET 次數 = ? WHERE 次數 = ?"), {0, 1}));
}

PostingResult closeNotice(const QList<qint64> &listed)
{
    Transaction tx;
    qint64 cleared = 0;
    for (qint64 rowId : listed) {
        // A listed row whose notice was cleared in the meantime matches nothing and adds 0. If any
        // statement fails, the return skips the commit, so the notices stay pending together.
        const SqlResult r =
            MSSQLMod::ExecSql(QStringLiteral("UPDATE 書籍預約 SET 次數 = ? WHERE rid = ? AND 次數 = ?"), {0, rowId, 1});
        if (!r)
            return PostingResult::failure(r.error);
        cleared += r.rowsAffected;
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, cleared);
}

// 預約期限 is not tested, so an expired reservation counts until it is deleted. A failed read gives an
// empty value, which converts to 0 and so to false.
bool reservedByAnother(const QString &code, const QString &card)
{
    return shopDb()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 國際書碼 = ? AND 卡號 <> ?"), {code, card})
               .toLongLong()
        > 0;
}

}  // namespace Bookings
