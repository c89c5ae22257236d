/*
 * Adds a scanned book to the station's cart table, takes one out again, and answers the questions
 * a scan asks about the cart. The table is the shared state, and nothing is cached between calls.
 * addToCart and removeFromCart each open a Transaction, change the lines, hand the dating to
 * DueDates and commit last, so a return before the commit gives up the whole change.
 */
#include "counter/CartLine.h"

#include "counter/CounterCart.h"
#include "counter/DueDates.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

namespace CartLine {

// A failed read comes through as an empty optional, which is not the same as false: test for a
// value before taking the code as absent.
std::optional<bool> inCart(const QString &code)
{
    return counts(code).holdsCode;
}

QString duplicateMessage(const QString &code)
{
    return QStringLiteral("〔國際書碼〕 ：") + code + QStringLiteral("　, 系統不允許重覆刷同一本書籍.");
}

// A failed read also gives 0, so 0 does not prove the cart empty.
qint64 lineCount()
{
    return counts({}).lines;
}

qint64 newLineCount()
{
    return counts({}).newLines;
}

Counts counts(const QString &code)
{
    // COUNT skips NULL, and a CASE without ELSE is NULL for a line that does not match, so one
    // pass yields all three: 5 lines, 2 of them new books and one with the code, give 1, 5 and 2.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT COUNT(CASE WHEN 國際書碼 = ? THEN 1 END) AS n_code, COUNT(*) AS n_all, "
                                                      "COUNT(CASE WHEN 新書 = 1 THEN 1 END) AS n_new FROM ")
                                           + CounterCart::table(),
                                       {code});
    if (!rs.ok())
        return {};
    return {rs.integer(QStringLiteral("n_code")) > 0, rs.integer(QStringLiteral("n_all")),
            rs.integer(QStringLiteral("n_new"))};
}

QString action(bool takeOutChosen, const QString &takeOutCaption)
{
    return takeOutChosen && takeOutCaption == QStringLiteral("會員外租") ? QStringLiteral("外租") : QStringLiteral("內閱");
}

Money rentOf(const FeeQuote::Quote &quote, const Member &member)
{
    if (member.memberClass == QStringLiteral("包月"))
        return Money();
    return member.action == QStringLiteral("外租") ? quote.takeOut : quote.inShop;
}

SqlResult insert(const BookScan::Book &book, const FeeQuote::Quote &quote, const Member &member, const QDateTime &now)
{
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    // A book marked for no discount is held at 100 whatever the member's rate is.
    const qint64 rate = book.noDiscount == QStringLiteral("1") ? 100 : Money::leading(member.rateText).roundedToWhole();
    // Values are bound by position: a new column needs its place in the column list, in VALUES
    // and, unless it is a literal, in the bound list.
    return MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO ") + CounterCart::table()
            + QStringLiteral(" (卡號, 會員類別, 國際書碼, 店內書碼, 書名, 集數, 數量, 書籍類別, 排放櫃位, 動作, 租金, "
                             "逾期金, 損毀金, 限還日期, 限還書箱, 日期, 新書, 點轉零, 方案備註, 優惠碼, 自還, 回饋金, "
                             "生效日期, 回饋, 折扣金, 租書時間, 定價, 折扣, 折數, 副卡號) "
                             "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '', ?, 0, NULL, 'N', 0, "
                             "?, ?, ?, ?, ?)"),
        {member.card, member.memberClass, book.code, book.shopCode, book.title, book.volume.toColumn(), book.category,
         book.shelf, member.action, rentOf(quote, member).toColumn(), quote.overdue.toColumn(), quote.damage.toColumn(),
         today, today, today + QStringLiteral(" 00:00:00"), quote.newMark(),
         member.returnAtCheckout ? QStringLiteral("Y") : QStringLiteral("N"), now.time().toString(QStringLiteral("HH:mm:ss")),
         book.listPrice.toColumn(), book.noDiscount, rate, member.secondaryCard});
}

PostingResult addToCart(const BookScan::Book &book, const FeeQuote::Quote &quote, const Member &member,
                        const QDateTime &now, bool cumulativeDates)
{
    Transaction tx;
    if (const SqlResult r = insert(book, quote, member, now); !r)
        return PostingResult::failure(r.error);
    const DueDates::Scanned scanned{member.memberClass, member.action, book.category, quote.age,
                                    quote.dueDays, quote.severalNewDays, quote.newMark()};
    // Any result short of success ends the scan here, a refusal for want of a due-day rule
    // included, and the inserted line goes with it.
    if (PostingResult dated = DueDates::dateGroup(scanned, now.date()); !dated)
        return dated;
    if (cumulativeDates)
        if (PostingResult r = DueDates::applyCumulative(now.date()); !r)
            return r;
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success();
}

PostingResult removeFromCart(const QString &code, const QString &memberClass, const QDate &today,
                             bool cumulativeDates, Removed *removed)
{
    Transaction tx;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書籍類別, 新書, 動作, 優惠碼, 方案備註 FROM ")
                                           + CounterCart::table() + QStringLiteral(" WHERE 國際書碼 = ? ORDER BY rid"),
                                       {code});
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    // Nothing to remove is a success with 0 rows, and *removed stays as the caller passed it.
    if (rs.isEOF())
        return PostingResult::success({}, 0);
    const QString category = rs.text(QStringLiteral("書籍類別"));
    const qint64 newMark = rs.integer(QStringLiteral("新書"));
    const QString action = rs.text(QStringLiteral("動作"));
    // Filled before the delete, so it can hold values even when a later step fails; the result
    // tells whether the line is gone.
    if (removed) {
        removed->planFree = rs.text(QStringLiteral("優惠碼")) == QStringLiteral("C");
        removed->categoryFree = rs.text(QStringLiteral("方案備註")) == kCategoryFreeNote;
        removed->category = category;
        removed->newMark = newMark;
    }
    rs.close();
    const SqlResult gone =
        MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + CounterCart::table() + QStringLiteral(" WHERE 國際書碼 = ?"),
                          {code});
    if (!gone)
        return PostingResult::failure(gone.error);
    const SqlResult cleared = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE ") + CounterCart::table()
            + QStringLiteral(" SET 生效日期 = NULL, 回饋金 = 0, 回饋 = 'N' WHERE COALESCE(書籍類別, '') = ?"),
        {category});
    if (!cleared)
        return PostingResult::failure(cleared.error);
    // A new book's group runs on its own days, which a removal does not change.
    if (newMark != 1) {
        // Mark 2 is dated as next-new, any other mark that gets here as old. The zeros stand where
        // addToCart passes the quote's dueDays and severalNewDays.
        const DueDates::Scanned group{memberClass, action, category,
                                      newMark == 2 ? FeeRules::BookAge::NextNew : FeeRules::BookAge::Old,
                                      0, 0, int(newMark)};
        // Tests failed(), where addToCart tests for success: a refusal keeps the group's dates and
        // the removal still goes through.
        if (PostingResult dated = DueDates::dateGroup(group, today); dated.failed())
            return dated;
    }
    if (cumulativeDates)
        if (PostingResult r = DueDates::applyCumulative(today); r.failed())
            return r;
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, gone.rowsAffected);
}

}  // namespace CartLine
