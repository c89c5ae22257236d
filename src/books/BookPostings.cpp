/*
 * Adds, changes, deletes and transfers books in 店內書籍 and keeps the matching 進書 and 退書 records in
 * step. Each posting checks its input first, then opens a Transaction, looks at the stored book,
 * writes, and commits last; a return before the commit drops everything written since. A refusal
 * means the input or the stored state does not allow the posting, a failure means a database step
 * or the stock total went wrong. Prices are computed into the caller's boxes before rows are built
 * from them. The stock-in writers open no transaction themselves, so a caller combining them with
 * other writes must hold one.
 */
#include "books/BookPostings.h"

#include "core/ChangedElsewhere.h"
#include "core/KeyText.h"
#include "db/Dialect.h"
#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "core/Records.h"
#include "db/Transaction.h"
#include "db/NextFreeCode.h"
#include "db/Schema.h"

#include <algorithm>

namespace BookPostings {

namespace {

using Columns = QList<QPair<QString, QVariant>>;

// Names go into the statement text and values are bound, both in list order: two columns give "(a,
// b) VALUES (?, ?)". Table and column names must therefore come from the code and not from typed
// text.
SqlResult insertRow(const QString &table, const Columns &columns)
{
    QStringList names, marks;
    QVariantList params;
    for (const auto &c : columns) {
        names << c.first;
        marks << QStringLiteral("?");
        params << c.second;
    }
    return MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             params);
}

// A text of the boxes that holds a control character or is past its column,
// named; nothing when every text may be written.
std::optional<PostingResult> textRefusal(const BookBoxes &boxes, bool stockIn)
{
    // The book's texts are checked first, then those of the 進書 row if one will be written. A stock
    // total that does not fit passes here without a word, because the stock writers report it
    // themselves.
    if (const QString why = textValuesRefusal(QStringLiteral("店內書籍"), boxes.bookColumns()); !why.isEmpty())
        return PostingResult::refusal(why, TextRefused);
    Columns stock;
    if (stockIn && boxes.stockRecord(&stock))
        if (const QString why = textValuesRefusal(QStringLiteral("進書"), stock); !why.isEmpty())
            return PostingResult::refusal(why, TextRefused);
    return std::nullopt;
}

// An empty text stands for the connection's last error. The commit paths pass {} because commit()
// gives only true or false.
PostingResult failed(const QString &error)
{
    return PostingResult::failure(error.isEmpty() ? shopDb().lastError() : error);
}

PostingResult done() { return PostingResult::success(); }

PostingResult emptyCode() { return PostingResult::refusal(QStringLiteral("國際書碼不可空白!!"), EmptyCode); }

// An empty code or one holding a control character, refused; nothing else.
std::optional<PostingResult> codeRefusal(const QString &code)
{
    // Expects a code that is already trimmed, as BookBoxes::code() returns it; a code of blanks
    // alone then counts as empty.
    if (code.isEmpty())
        return emptyCode();
    if (const QString r = KeyText::controlRefusal(QStringLiteral("國際書碼"), code); !r.isEmpty())
        return PostingResult::refusal(r, ControlInCode);
    return std::nullopt;
}

PostingResult notFound(const QString &code)
{
    return PostingResult::refusal(QStringLiteral("系統未找到〔國際書碼：") + code + QStringLiteral("〕詳細資料."), NotFound);
}

// How many books carry a code; -1 when the look-up failed.
qint64 booksWithCode(const QString &code, QString *error)
{
    // error must point to a string, as it is read right after the query. The -1 keeps a failed
    // look-up from passing for "no such book", which would let an add go ahead.
    const QVariant n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ?"), {code}, error);
    return error->isEmpty() ? n.toLongLong() : -1;
}

// The stock-in and return records keep one row per book: the latest.
SqlResult replaceStockRow(const QString &table, const QString &code, const Columns &row)
{
    // Deleting nothing is no failure, so the first record of a book takes the same path. Run both
    // steps inside a transaction: if the insert failed on its own, the former row would already be
    // gone. The row must carry the same 國際書碼 as code, or the next replacement will not find it.
    const SqlResult cleared = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE 國際書碼 = ?").arg(table), {code});
    if (!cleared)
        return cleared;
    return insertRow(table, row);
}

// Gives an overflowing total the same return type as a failed statement, so callers handle both in
// one way.
SqlResult tooLarge()
{
    SqlResult r;
    r.error = QStringLiteral("數量 x 單價 超出範圍");
    return r;
}

}  // namespace

QString nextBookCode()
{
    return Codes::nextFreeCode(QStringLiteral("店內書籍"), QStringLiteral("店內書碼"), ShopSettings.BkCodePrefix,
                                   ShopSettings.BkCodeLen);
}

// Removes books whose code is null, empty or only spaces, across the whole table and without a 退書
// record.
SqlResult purgeBlankIsbn()
{
    return MSSQLMod::ExecSql(
        QStringLiteral("DELETE FROM 店內書籍 WHERE 國際書碼 IS NULL OR LENGTH(TRIM(國際書碼)) = 0"));
}

// Either blank is enough: a book with a valid code but an empty title goes too. TRIM of a null
// compares as unknown, so a book with a null title stays unless its code is blank.
SqlResult purgeBlankTitles()
{
    // A null does not count as blank here.
    return MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內書籍 WHERE TRIM(書名) = '' OR TRIM(國際書碼) = ''"));
}

// An empty text with a true result means that no book has a 套書 value; only the return value tells
// a failure. The error is collected locally because the caller may pass a null pointer, while text
// must not be null.
bool maxSetNumber(QString *text, QString *error)
{
    QString why;
    const QVariant v = shopDb().scalar(QStringLiteral("SELECT MAX(套書) FROM 店內書籍"), {}, &why);
    if (error)
        *error = why;
    *text = v.isNull() ? QString() : v.toString();
    return why.isEmpty();
}

QString findBookQuery(int by)
{
    static const char *const columns[] = {"國際書碼", "店內書碼", "書名"};
    // A column name cannot be bound as a value, so it is picked from the fixed list. Positions
    // outside it are clamped: -1 searches 國際書碼 and 7 searches 書名.
    const QString column = QString::fromUtf8(columns[qBound(0, by, 2)]);
    return QStringLiteral("SELECT * FROM 店內書籍 WHERE %1 = ? ORDER BY rid").arg(column);
}

Recordset findBook(int by, const QString &text)
{
    return MSSQLMod::OpenSqlRs(findBookQuery(by), {text});
}

Recordset listBooks()
{
    return MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別, 書名, 集數, 國際書碼 FROM 店內書籍 ORDER BY 類別 ASC, 建檔日期 DESC, rid"));
}

// Changes the boxes: the price must be in them before stockRecord builds the row. List price 130
// at rate 75 puts 98 in the cost box; a rate of "abc" becomes "100" and the cost 130. Any earlier
// 進書 row of the code is replaced.
SqlResult writeStockIn(BookBoxes &boxes)
{
    BookNumbers::calcBkCost(boxes.Txt[11], boxes.Txt[18], boxes.Txt[19]);
    Columns row;
    if (!boxes.stockRecord(&row))
        return tooLarge();
    return replaceStockRow(QStringLiteral("進書"), boxes.code(), row);
}

// Takes the price as the boxes show it, without computing it from the rate, and leaves the code's
// other 進書 rows alone.
SqlResult appendStockIn(const BookBoxes &boxes)
{
    Columns row;
    if (!boxes.stockRecord(&row))
        return tooLarge();
    return insertRow(QStringLiteral("進書"), row);
}

namespace {
// Derived from the callers' stockIn flag: insertBook turns true into Replace, addBookIfAbsent
// turns it into Append.
enum class StockIn { None, Append, Replace };

// The one way a book is added: the code's lock, the look-up and the insert in
// one transaction, so two stations adding one code (or one code twice in a
// list) add one row and the second is told of the first. Replace writes the
// editor's stock-in record (its purchase price computed into the boxes first);
// Append adds one stock-in row beside any the code has.
PostingResult addUnlessPresent(BookBoxes &boxes, StockIn stock, const QString &duplicate)
{
    // Code and texts are checked before the transaction opens, so refused input takes no lock.
    const QString code = boxes.code();
    if (const std::optional<PostingResult> refused = codeRefusal(code))
        return *refused;
    if (const std::optional<PostingResult> refused = textRefusal(boxes, stock != StockIn::None))
        return *refused;
    Transaction tx;
    // Has to come before the count. If the lock were taken afterwards, two stations could both
    // count 0 and both insert.
    const SqlResult locked = MSSQLMod::ExecSql(keyLockFirst(shopDb().dialect(), QStringLiteral("店內書籍")), {code});
    if (!locked)
        return failed(locked.error);
    QString error;
    const qint64 present = booksWithCode(code, &error);
    if (present < 0)
        return failed(error);
    if (present > 0)
        return PostingResult::refusal(duplicate, Duplicate);
    // Done before the book is inserted, so that 店內書籍 and 進書 are written from the same boxes.
    // writeStockIn computes again with the same result, since the cost comes from the list price
    // and not from the former cost.
    if (stock == StockIn::Replace)
        BookNumbers::calcBkCost(boxes.Txt[11], boxes.Txt[18], boxes.Txt[19]);
    const SqlResult added = insertRow(QStringLiteral("店內書籍"), boxes.bookColumns());
    if (!added)
        return failed(added.error);
    if (stock != StockIn::None) {
        const SqlResult in = stock == StockIn::Replace ? writeStockIn(boxes) : appendStockIn(boxes);
        if (!in)
            return failed(in.error);
    }
    if (!tx.commit())
        return failed({});
    return done();
}
}  // namespace

// Works on a copy, so the caller's boxes stay as they were.
PostingResult addBookIfAbsent(const BookBoxes &boxes, bool stockIn)
{
    BookBoxes b = boxes;
    return addUnlessPresent(b, stockIn ? StockIn::Append : StockIn::None, QStringLiteral("〔國際書碼〕 已重複,無法〔新增〕!!"));
}

// The caller's boxes can come back with a new rate and cost when stockIn is set, even if a later
// statement fails, so the editor should show them again afterwards.
PostingResult insertBook(BookBoxes &boxes, bool stockIn)
{
    return addUnlessPresent(boxes, stockIn ? StockIn::Replace : StockIn::None,
                            QStringLiteral("〔國際書碼〕 已重複,無法〔新增〕!!\n若要增加〔書籍庫存量〕請使用〔修改〕功能"));
}

// selected is the code the book is stored under and the code box may hold a new one, so this also
// renames a book. Without loaded every book column is written and the check on the shelf count is
// skipped.
PostingResult updateBook(const QString &selected, BookBoxes &boxes, bool stockIn, const BookBoxes *loaded)
{
    const QString code = boxes.code();
    if (const std::optional<PostingResult> refused = codeRefusal(code))
        return *refused;
    if (const std::optional<PostingResult> refused = textRefusal(boxes, stockIn))
        return *refused;
    const QString key = selected.isEmpty() ? code : selected;
    const Dialect &dialect = shopDb().dialect();
    Transaction tx;
    // Read inside the transaction with the dialect's own locking text, because the 庫存 comparison
    // and the Update below both rely on this row.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = ? ORDER BY rid") + dialect.forUpdate(), {key});
    if (!rs.ok())
        return failed(rs.error());
    if (rs.isEOF())
        return notFound(key);
    // Checked only for a rename, as an unchanged code would find the book itself and always be
    // refused.
    if (code != key) {
        QString error;
        const qint64 taken = booksWithCode(code, &error);
        if (taken < 0)
            return failed(error);
        if (taken > 0)
            return PostingResult::refusal(
                QStringLiteral("〔國際書碼〕 ") + code + QStringLiteral(" 已重複,無法〔修改〕!!"), Duplicate);
    }
    // Must run before the columns are gathered, so that a newly computed rate or cost counts as a
    // change against loaded.
    if (stockIn)
        BookNumbers::calcBkCost(boxes.Txt[11], boxes.Txt[18], boxes.Txt[19]);
    const Columns columns = loaded ? boxes.changedBookColumns(*loaded) : boxes.bookColumns();
    // The shelf count moves with every rental and return at the counter: a
    // count typed over the one shown lands only while the book still holds it.
    const bool stockTyped = std::any_of(columns.begin(), columns.end(),
                                        [](const auto &c) { return c.first == QStringLiteral("庫存"); });
    // Compares the stored count with the one first shown, not with the one typed. Shown 3 and
    // typed 5: if the book still holds 3, 5 is written; if a rental made it 2, the change is
    // refused. With the count left at 3, 庫存 is not among the columns and the stored 2 stays.
    if (loaded && stockTyped && rs.integer(QStringLiteral("庫存")) != BookNumbers::whole(loaded->Txt[12]))
        return PostingResult::refusal(
            changedElsewhereMessage((QStringLiteral("書籍 ") + key + QLatin1Char(' ') + rs.text(QStringLiteral("書名")))
                                        .trimmed()),
            ChangedMeanwhile);
    // The renter columns stay as the counter stored them.
    for (const auto &c : columns)
        rs.setValue(c.first, c.second);
    // With no changed column there is nothing to save, yet the stock-in record below is still
    // written.
    if (rs.editing()) {
        const SqlResult saved = rs.Update();
        if (!saved)
            return failed(saved.error);
    }
    if (stockIn) {
        const SqlResult in = writeStockIn(boxes);
        if (!in)
            return failed(in.error);
    }
    if (!tx.commit())
        return failed({});
    return done();
}

// The book is identified by selected alone; the boxes only supply the contents of the 退書 row.
PostingResult deleteBook(const QString &selected, const BookBoxes &boxes)
{
    if (selected.isEmpty())
        return PostingResult::refusal(QStringLiteral("請先指定(選取)要刪除的資料項!!"), NothingSelected);
    Columns row;
    // Built before the transaction, so a total that does not fit stops the deletion before
    // anything is written.
    if (!boxes.stockRecord(&row))
        return failed(tooLarge().error);
    // The return record belongs to the book that goes, whatever the box shows.
    for (auto &c : row)
        if (c.first == QStringLiteral("國際書碼"))
            c.second = selected;
    Transaction tx;
    const SqlResult returned = replaceStockRow(QStringLiteral("退書"), selected, row);
    if (!returned)
        return failed(returned.error);
    const SqlResult gone = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內書籍 WHERE 國際書碼 = ?"), {selected});
    if (!gone)
        return failed(gone.error);
    // No row deleted means the book was already gone, for instance removed at another station.
    if (gone.rowsAffected == 0)
        return notFound(selected);  // leaving the scope drops the 退書 row again
    if (!tx.commit())
        return failed({});
    return done();
}

// ---- transfers ---------------------------------------------------------------

TransferProposal transferProposal(int action, const QDate &day)
{
    // Month first: 5 March 2024 becomes "03-05-2024".
    const QString date = day.toString(QStringLiteral("MM-dd-yyyy"));
    const QString crlf = QStringLiteral("\r\n");
    // Each proposal pairs a stock text with a note: 0 for a book going out, 1 for one coming in.
    // Any other action is a return to stock, with 1 and an empty note.
    switch (action) {
    case TransferOut:
        return {QStringLiteral("0"), QStringLiteral("調出至:xx店") + crlf + QStringLiteral("調出日期:") + date + crlf
                                         + QStringLiteral("識別碼:0")};
    case TransferIn:
        return {QStringLiteral("1"), QStringLiteral("從:xx店調入") + crlf + QStringLiteral("調入日期:") + date + crlf
                                         + QStringLiteral("識別碼:1")};
    default:
        return {QStringLiteral("1"), QString()};
    }
}

PostingResult transferBook(int action, const QString &code, const QString &stock, const QString &note)
{
    // Must precede leading(), which reads "abc" as 0 and "1abc" as 1 and would let both through.
    if (!BookNumbers::isNumber(stock))
        return PostingResult::refusal(QStringLiteral("庫存量必須是數值"), StockNotNumber);
    const double value = BookNumbers::leading(stock);
    // "1.0" passes and 0.5 is refused, so the conversion to a whole number in the UPDATE loses
    // nothing.
    if (value != 0 && value != 1)
        return PostingResult::refusal(QStringLiteral("庫存量必須是 1 或 0"), StockNot01);
    if (const QString why = textValuesRefusal(QStringLiteral("店內書籍"), {{QStringLiteral("備註"), note}}); !why.isEmpty())
        return PostingResult::refusal(why, TextRefused);

    QString condition, refusal;
    const QString missing = QStringLiteral("系統未找到國際書碼:") + code + QStringLiteral(",請先建立書籍資料!!");
    // Going out needs a copy on the shelf and coming in needs none; a null 庫存 meets neither
    // condition. The count cannot tell a missing book from one with the wrong stock, so the
    // message names both. A return to stock asks only that the book exists.
    switch (action) {
    case TransferOut:
        condition = QStringLiteral(" AND 庫存 > 0");
        refusal = QStringLiteral("書籍 {調出} 庫存量必須 > 0\n(或)") + missing;
        break;
    case TransferIn:
        condition = QStringLiteral(" AND 庫存 < 1");
        refusal = QStringLiteral("書籍 {調入} 庫存量必須 < 1\n(或)") + missing;
        break;
    default:
        refusal = QStringLiteral("書籍 {回庫} \n") + missing;
        break;
    }

    Transaction tx;
    QString error;
    const qint64 qualifying =
        shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ?") + condition, {code}, &error)
            .toLongLong();
    if (!error.isEmpty())
        return PostingResult::failure(error);
    if (qualifying == 0)
        return PostingResult::refusal(refusal, StockDoesNotQualify);
    // Sets the count instead of adjusting it: a book with 庫存 3 sent out with "0" holds 0
    // afterwards, not 2. The note replaces the former 備註.
    const SqlResult set = MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 庫存 = ?, 備註 = ? WHERE 國際書碼 = ?"),
                                            {qint64(value), note, code});
    if (!set)
        return PostingResult::failure(set.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success();
}

}  // namespace BookPostings
