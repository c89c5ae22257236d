/*
 * Runs the staged batch of one station: scanned books go line by line into a staging table and are
 * later posted to the records. The database holds the batch, and Lines, Copies and Amount are only
 * a copy that reload() refreshes after open, clear, scan and save. A scan looks the book up,
 * checks the discount, then either raises the copies of the staged line or prices a new one
 * through StockPricing::unitPrice. save() rereads the staging table, locks the books, replaces
 * their records, lowers stock for a return and empties the staging table, with one commit at the
 * end.
 */
#include "stock/StockBatch.h"

#include "core/Clock.h"
#include "core/MoneyRange.h"
#include "db/Dialect.h"
#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "db/RowIdTable.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QtNumeric>

#include <algorithm>

using namespace MSSQLMod;

namespace StockPricing {

// Multiplies before dividing, so the fraction is cut once, at the end. 199 at 72.5 % is 19900 ×
// 7250 = 144275000, and dividing by 1000000 gives 144.
std::optional<qint64> unitPrice(Money base, qint64 discountHundredths)
{
    // base in hundredths of a 元 × discount in hundredths of a percent: one
    // whole 元 at 100 % is 100 × 10000.
    qint64 product = 0;
    if (qMulOverflow(qAbs(base.hundredths()), qAbs(discountHundredths), &product))
        return std::nullopt;
    return product / 1000000;
}

}  // namespace StockPricing

namespace {

// Both INSERTs bind their thirteen values by position in this order, so a column added or moved
// here must change in scan() and save() too. reload() reads by name.
const QString kColumns = QStringLiteral("員工, 日期, 書商代碼, 國際書碼, 店內書碼, 書名, 集數, 定價, 數量, 折數, 單價, 合計, 備註");

// Falls back to the connection's last error when the statement itself brought no text.
PostingResult failedPosting(const QString &error)
{
    return PostingResult::failure(error.isEmpty() ? shopDb().lastError() : error);
}

}  // namespace

StockBatch::StockBatch(Kind kind, QString stationSuffix) : m_kind(kind), m_suffix(std::move(stationSuffix)) {}

// This word builds the table names as well as the labels and messages, so changing it changes
// which tables are read and written.
QString StockBatch::word() const
{
    return m_kind == Kind::StockIn ? QStringLiteral("進書") : QStringLiteral("退書");
}

// A suffix of "1" gives 進書暫存1 for a stock-in.
QString StockBatch::stagingTable() const { return word() + QStringLiteral("暫存") + m_suffix; }

// Carries no station suffix: all stations write the same record table, which is why save() takes
// locks.
QString StockBatch::recordTable() const { return word(); }

QString StockBatch::copiesLabel() const { return word() + QStringLiteral("數量：") + QString::number(Copies); }

QString StockBatch::amountLabel() const { return word() + QStringLiteral("總計金額：") + QString::number(Amount); }

// Gathers rows and totals in locals and assigns them together at the end, so a failed query leaves
// the previous list and its matching totals in place.
PostingResult StockBatch::reload()
{
    Recordset r = OpenSqlRs(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY 日期 DESC, %1 DESC")
                                       .arg(kRowId, kColumns, stagingTable()));
    if (!r.ok())
        return failedPosting(r.error());
    QList<Line> lines;
    qint64 copies = 0;
    qint64 amount = 0;
    for (; !r.isEOF(); r.MoveNext()) {
        Line l;
        l.rowId = r.rowId();
        l.supplier = r.text(QStringLiteral("書商代碼"));
        l.code = r.text(QStringLiteral("國際書碼"));
        l.shopCode = r.text(QStringLiteral("店內書碼"));
        l.title = r.text(QStringLiteral("書名"));
        l.volume = r.money(QStringLiteral("集數"));
        l.base = r.money(QStringLiteral("定價"));
        l.copies = r.integer(QStringLiteral("數量"));
        l.discount = r.money(QStringLiteral("折數"));
        l.unitPrice = r.integer(QStringLiteral("單價"));
        l.total = r.integer(QStringLiteral("合計"));
        l.remark = r.text(QStringLiteral("備註"));
        copies += l.copies;
        amount += l.total;
        lines.append(l);
    }
    Lines = lines;
    Copies = copies;
    Amount = amount;
    return PostingResult::success();
}

PostingResult StockBatch::open() { return clear(); }

// Rereads after deleting so that Lines and both totals become empty along with the table.
PostingResult StockBatch::clear()
{
    const SqlResult r = ExecSql(QStringLiteral("DELETE FROM %1").arg(stagingTable()));
    if (!r)
        return failedPosting(r.error);
    return reload();
}

// The book and discount checks run on every scan, so a negative discount refuses a further copy
// too, although that copy would not use the discount.
PostingResult StockBatch::scan(const QString &code, const QString &discountText, bool byPurchasePrice)
{
    const bool in = m_kind == Kind::StockIn;
    const QString notFound = QStringLiteral("〔國際書碼/店內書碼：") + code + QStringLiteral("〕不存在,請先確定此書是被建立在〔")
                             + (in ? QStringLiteral("店內書籍") : QStringLiteral("進書")) + QStringLiteral("〕");
    // The kinds differ in table and price column: a stock-in reads 進價金額 from the catalogue, a
    // return reads 數量 and 單價 from the stock-in record. If a code has several rows, the one with
    // the lowest row id is used.
    const Recordset source =
        in ? OpenSqlRs(QStringLiteral("SELECT 書商代碼, 國際書碼, 店內書碼, 書名, 集數, 定價, 進價金額 FROM 店內書籍 "
                                      "WHERE 國際書碼 = ? ORDER BY %1")
                           .arg(kRowId),
                       {code})
           : OpenSqlRs(QStringLiteral("SELECT 書商代碼, 國際書碼, 店內書碼, 書名, 集數, 定價, 數量, 單價 FROM 進書 "
                                      "WHERE 國際書碼 = ? ORDER BY %1")
                           .arg(kRowId),
                       {code});
    if (!source.ok())
        return failedPosting(source.error());
    if (source.isEOF())
        return PostingResult::refusal(notFound, in ? NotInCatalogue : NoStockIn);
    if (!in && source.integer(QStringLiteral("數量")) == 0)
        return PostingResult::refusal(QStringLiteral("〔國際書碼/店內書碼：") + code
                                          + QStringLiteral("〕進書量：0　,　無法進行〔退書〕動作"),
                                      NoCopiesIn);
    const Money discount = Money::leading(discountText);
    if (discount < Money())
        return PostingResult::refusal(QStringLiteral("〔") + word() + QStringLiteral("折數〕不可小於：0　,　無法進行〔")
                                          + word() + QStringLiteral("〕動作"),
                                      NegativeDiscount);
    if (!MoneyRange::holds(discount))
        return PostingResult::refusal(QStringLiteral("〔") + word() + QStringLiteral("折數〕過大,金額超出範圍"), OutOfRange);

    const PostingResult tooLarge = PostingResult::refusal(
        QStringLiteral("〔") + word() + QStringLiteral("折數〕過大,金額超出範圍"), OutOfRange);
    Transaction tx;
    // A line's total stays within the shop's money range, as every total does.
    const Recordset staged = OpenSqlRs(
        QStringLiteral("SELECT 合計, 單價 FROM %1 WHERE 國際書碼 = ?").arg(stagingTable()), {code});
    if (!staged.ok())
        return failedPosting(staged.error());
    // Tests the total this scan would produce before anything is written: 298 staged at 149 would
    // become 447. With no staged line the test is skipped and the price check further down
    // applies.
    qint64 next = 0;
    if (!staged.isEOF()
        && (qAddOverflow(staged.integer(QStringLiteral("合計")), staged.integer(QStringLiteral("單價")), &next)
            || next > MoneyRange::kMaxWhole))
        return tooLarge;
    // Adds the stored unit price, not one from the discount now typed: 2 copies at 149 become 3
    // copies and 447 whatever the box says.
    const SqlResult more = ExecSql(
        QStringLiteral("UPDATE %1 SET 數量 = 數量 + 1, 合計 = 合計 + 單價 WHERE 國際書碼 = ?").arg(stagingTable()), {code});
    if (!more)
        return failedPosting(more.error);
    // No row updated means this is the book's first scan, so the line is priced and inserted.
    if (more.rowsAffected == 0) {
        Money base;
        Money listed = source.money(QStringLiteral("定價"));
        if (in)
            base = byPurchasePrice ? Money::whole(source.integer(QStringLiteral("進價金額"))) : listed;
        else
            base = Money::whole(source.integer(QStringLiteral("單價")));
        if (in)
            listed = base;  // the price the unit price came from
        // An overflowing product and a price above the money range end in the same refusal.
        const std::optional<qint64> price = StockPricing::unitPrice(base, discount.hundredths());
        if (!price || *price > MoneyRange::kMaxWhole)
            return tooLarge;
        // The price is bound twice because one copy's 合計 equals its 單價. 員工 stays empty here;
        // save() writes its own staff argument into the record.
        const SqlResult added = ExecSql(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(stagingTable(), kColumns),
            {QString(), Clock::todayText(), source.text(QStringLiteral("書商代碼")), source.text(QStringLiteral("國際書碼")),
             source.text(QStringLiteral("店內書碼")), source.text(QStringLiteral("書名")),
             source.money(QStringLiteral("集數")).toColumn(), listed.toColumn(), 1, discount.toColumn(), *price, *price,
             QStringLiteral("無")});
        if (!added)
            return failedPosting(added.error);
    }
    if (!tx.commit())
        return failedPosting(shopDb().lastError());
    return reload();
}

// Starts from a fresh read, so what is posted is the staging table's content and not an older copy
// in memory.
PostingResult StockBatch::save(const QString &staff)
{
    if (const PostingResult r = reload(); !r)
        return r;
    if (Lines.isEmpty())
        return PostingResult::refusal(QStringLiteral("尚無〔") + word() + QStringLiteral("記錄〕,　無法進行〔儲存本次")
                                          + word() + QStringLiteral("〕"),
                                      Empty);
    const QString today = Clock::todayText();
    const QString stamp = QStringLiteral("已退書 ") + Clock::today().toString(QStringLiteral("MM-dd-yyyy"))
                          + QStringLiteral(" ") + Clock::timeText();
    Transaction tx;
    // Two stations saving one book leave one record of it: SQLite has one
    // writer at a time; on PostgreSQL each book's code is locked first, in
    // code order, so two saves of one book wait for each other even when it
    // has no record yet (a book made by an import), and no other posting is
    // held up. The record's rows are locked too, for the book editor's writes.
    const Dialect &d = shopDb().dialect();
    QStringList codes;
    for (const Line &l : std::as_const(Lines))
        codes << l.code;
    // One common order prevents a deadlock in which one save holds book A and waits for B while
    // another holds B and waits for A. Codes B, A, B become A, B.
    codes.sort();
    codes.removeDuplicates();
    for (const QString &code : std::as_const(codes))
        if (const SqlResult r = ExecSql(keyLockFirst(d, recordTable()), {code}); !r)
            return failedPosting(r.error);
    // The row ids are not used; the query runs for the lock that forUpdate() adds.
    for (const QString &code : std::as_const(codes)) {
        const Recordset locked = OpenSqlRs(QStringLiteral("SELECT %1 FROM %2 WHERE 國際書碼 = ? ORDER BY %1")
                                               .arg(kRowId, recordTable())
                                               + d.forUpdate(),
                                           {code});
        if (!locked.ok())
            return failedPosting(locked.error());
    }
    // Deleting before inserting replaces the quantity instead of adding to it: a record of 5
    // copies followed by a batch of 2 leaves 2.
    for (const Line &l : std::as_const(Lines)) {
        const SqlResult cleared = ExecSql(QStringLiteral("DELETE FROM %1 WHERE 國際書碼 = ?").arg(recordTable()), {l.code});
        if (!cleared)
            return failedPosting(cleared.error);
        // The record keeps a whole percent; the unit price was computed from the exact one.
        const SqlResult added = ExecSql(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(recordTable(), kColumns),
            {staff, today, l.supplier, l.code, l.shopCode, l.title, l.volume.toColumn(), l.base.toColumn(), l.copies,
             Money::divide(l.discount.hundredths(), 100), l.unitPrice, l.total, l.remark});
        if (!added)
            return failedPosting(added.error);
    }
    // A return to the supplier takes the books' rows in code order, as every
    // posting takes them.
    QList<const Line *> byCode;
    // Holds pointers into Lines, so Lines must not change until the stock loop ends. For a
    // stock-in the list stays empty, and the sort and loop below do nothing.
    if (m_kind == Kind::Return)
        for (const Line &l : std::as_const(Lines))
            byCode << &l;
    std::stable_sort(byCode.begin(), byCode.end(), [](const Line *a, const Line *b) { return a->code < b->code; });
    for (const Line *l : std::as_const(byCode)) {
        // Stock stops at 0: returning 5 of 3 leaves 0, and a null stock counts as 0. The CASE on
        // 備註 is needed because joining text to null gives null, which would lose the stamp.
        const SqlResult stock = ExecSql(
            QStringLiteral("UPDATE 店內書籍 SET 庫存 = CASE WHEN COALESCE(庫存, 0) - ? > 0 THEN COALESCE(庫存, 0) - ? "
                           "ELSE 0 END, 備註 = CASE WHEN 備註 IS NULL OR 備註 = '' THEN ? ELSE 備註 || ' ' || ? END "
                           "WHERE 國際書碼 = ?"),
            {l->copies, l->copies, stamp, stamp, l->code});
        if (!stock)
            return failedPosting(stock.error);
    }
    // Emptied before the commit, so the records and the cleared batch take effect together and a
    // batch cannot be posted twice.
    const SqlResult emptied = ExecSql(QStringLiteral("DELETE FROM %1").arg(stagingTable()));
    if (!emptied)
        return failedPosting(emptied.error);
    if (!tx.commit())
        return failedPosting(shopDb().lastError());
    // Counted before reload() replaces Lines with the emptied table.
    const qint64 books = Lines.size();
    (void)reload();
    return PostingResult::success(QStringLiteral("本次") + word() + QStringLiteral("：") + QString::number(books)
                                      + QStringLiteral("筆　,　已成功寫入"),
                                  books);
}

// A failed query gives nullopt and fills error if one was passed; no matching books gives an empty
// list.
std::optional<QList<StockBatch::PickBook>> StockBatch::categoryBooks(const QString &category, const QDate &first,
                                                                     const QDate &last, QString *error)
{
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT %1, 建檔日期, 類別, 書名, 集數, 定價, 進價金額, 國際書碼 FROM 店內書籍 "
                                            "WHERE 類別 = ? AND 建檔日期 >= ? AND 建檔日期 <= ? ORDER BY 建檔日期, %1")
                                 .arg(kRowId),
                             {category, Clock::dateText(first), Clock::dateText(last)});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<PickBook> out;
    // Values follow PickBook's field order, so reordering that struct means reordering them here.
    for (; !rs.isEOF(); rs.MoveNext())
        out.append({rs.rowId(), rs.date(QStringLiteral("建檔日期")), rs.text(QStringLiteral("類別")),
                    rs.text(QStringLiteral("書名")), rs.money(QStringLiteral("集數")), rs.money(QStringLiteral("定價")),
                    rs.integer(QStringLiteral("進價金額")), rs.text(QStringLiteral("國際書碼"))});
    return out;
}

QStringList StockBatch::categories() { return RuleTables::categories(); }
