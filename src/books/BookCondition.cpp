/*
 * Records what happened to a shop book (missing pages, damaged, sold, lost, other) and keeps
 * stock, rentals and member arrears in step with it. One path posts a single event: bookInStock
 * and memberPanel look things up, check refuses bad input, and record writes. The other works on a
 * member's open rentals: openRentals lists them, batchTotal prices the ticked ones, and settle
 * closes them in one transaction. Both paths write 書況記錄 through insertRecord, and statistics and
 * records read that table back. Broken rules come back as refusals, while database errors come
 * back as failures or in an error field.
 */
#include "books/BookCondition.h"

#include "books/CopiesOwned.h"
#include "core/Clock.h"
#include "core/FieldReader.h"
#include "counter/BookReturn.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <algorithm>

namespace BookCondition {

namespace {

// A rental line still out (租況 '已租') can sit in either table, so a search for open lines has to ask
// both.
const QString kLive = QStringLiteral("外租內閱");
const QString kPast = QStringLiteral("外租內閱歷史");

// 對象 is kept as a code: 0 a member, 1 a walk-in customer.
constexpr int kMemberSubject = 0, kWalkInSubject = 1;

// The first line of the message says which step went wrong and the second carries the database's
// own text.
PostingResult failed(const QString &what, const QString &error)
{
    return PostingResult::failure(what + QStringLiteral("\n") + error);
}

// Writes one row for one copy: 數量 is the literal 1 between 折數 and 書況, which is why fourteen
// columns take thirteen bound values. Keep the bound list in column order when adding a field. The
// SUM(數量) in statistics relies on that 1 to count books.
SqlResult insertRecord(const QString &staff, const QDate &day, int subject, const QString &card, const QString &code,
                       const QString &title, Money volume, Money price, qint64 rate, int condition,
                       const QString &remark, int income, Money amount)
{
    return MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 書況記錄 (員工, 日期, 對象, 卡號, 國際書碼, 書名, 集數, 訂價, 折數, 數量, 書況, 備註, "
                       "收入, 金額) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
        {staff, Clock::dateText(day), subject, card, code, title, volume.toColumn(), price.toColumn(), rate, condition,
         remark, income, amount.toColumn()});
}

}  // namespace

// The position in the array is the stored code, so the order must not change. A code outside 0 to
// 5 gives an empty string, which check uses to recognise an invalid condition.
QString conditionName(qint64 code)
{
    static const char *names[] = {"正常", "缺頁", "損毀", "賣出", "遺失", "其它"};
    return code >= 0 && code <= 5 ? QString::fromUtf8(names[code]) : QString();
}

// Decides in both record and settle whether stock is reduced or a title is merely marked, so the
// two paths must keep sharing it.
bool takesCopyAway(int code)
{
    return code == kSold || code == kLost;
}

// Drops the five characters without putting anything in their place: It's "A:B" becomes Its AB.
QString stripQuotes(const QString &text)
{
    QString out = text;
    for (const QChar c : {QLatin1Char('"'), QLatin1Char('\''), QLatin1Char('`'), QLatin1Char(';'), QLatin1Char(':')})
        out.remove(c);
    return out;
}

// An unknown code is shown as its number, so a row with an odd 對象 still appears in the list.
QString subjectName(qint64 code)
{
    return code == kMemberSubject ? QStringLiteral("會員") : code == kWalkInSubject ? QStringLiteral("一般") : QString::number(code);
}

// ---- one event ------------------------------------------------------------------

Money trialAmount(Money price, qint64 ratePercent)
{
    // Hundredths times percent carries a factor of 100 × 100, which the divisor removes to leave
    // whole units: 250.00 at 70 is 25000 × 70 = 1750000, and divided by 10000 gives 175. Rounding
    // is left to Money::divide, whereas lineAmount cuts the fraction off.
    return Money::whole(Money::divide(price.hundredths() * ratePercent, 100 * 100));
}

BookFound bookInStock(const QString &code)
{
    BookFound f;
    // Who holds the code open, oldest line first (either rental table).
    const QString open = QStringLiteral("SELECT 卡號, 日期, rid FROM %1 WHERE 國際書碼 = ? AND 租況 = '已租'");
    // The code is bound twice because each half of the UNION ALL has its own placeholder. Ordering
    // by 日期 and then rid puts the longest-standing holder first across both tables.
    Recordset out = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 卡號 FROM (") + open.arg(kPast) + QStringLiteral(" UNION ALL ")
                                            + open.arg(kLive) + QStringLiteral(") lines ORDER BY 日期, rid"),
                                        {code, code});
    if (!out.ok()) {
        f.error = out.error();
        return f;
    }
    // A member with several open lines of this code is listed once, at the place of the oldest
    // line, and lines without a card are passed over.
    for (; !out.isEOF(); out.MoveNext())
        if (const QString card = out.text(QStringLiteral("卡號")); !card.isEmpty() && !f.holders.contains(card))
            f.holders << card;
    // The stock condition applies only when nobody holds the code. With the single copy out on
    // rental 庫存 may be 0, and the title must still be found so that its holder can report it lost.
    // Finding it here doesn't promise a posting: record tests the stock again in its UPDATE.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼, 書名, 集數, 定價 FROM 店內書籍 "
                                                      "WHERE 國際書碼 = ? AND 書況 = 0")
                                           + (f.holders.isEmpty() ? QStringLiteral(" AND 庫存 >= 1") : QString()),
                                       {code});
    if (!rs.ok()) {
        f.error = rs.error();
        return f;
    }
    // Both book and error stay unset here, which is how a caller tells "no such book in stock"
    // from a failed query.
    if (rs.isEOF())
        return f;
    f.book = Book{rs.text(QStringLiteral("國際書碼")), rs.text(QStringLiteral("書名")),
                  rs.money(QStringLiteral("集數")), rs.money(QStringLiteral("定價"))};
    return f;
}

QString bookRefusal(const QString &code)
{
    return QStringLiteral("刷入　國際書碼：") + code
           + QStringLiteral(" 的書籍狀況不符合,條件：書況=正常 , 庫存量>=1");
}

MemberPanel barePanel()
{
    // The loop below runs over p.lines, so there must be at least as many captions as lines.
    // memberPanel appends by fixed index up to 16, so moving a caption means moving its index
    // there too.
    static const char *captions[] = {"類別：", "姓名：", "性別：", "生日：", "身份證：", "電話：",
                                     "手機：", "備註：", "租書次數：", "消費金額：", "逾期次數：", "租欠金額：",
                                     "抵押：", "租況：", "押金：", "折扣：", "狀態："};
    MemberPanel p;
    for (size_t i = 0; i < p.lines.size(); ++i)
        p.lines[i] = QString::fromUtf8(captions[i]);
    return p;
}

// An unknown card gives nullopt and leaves error untouched; error is written only when the query
// failed, so clear it before the call.
std::optional<MemberPanel> memberPanel(const QString &card, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE 卡號 = ?"), {card});
    if (!rs.ok() && error)
        *error = rs.error();
    if (rs.isEOF())
        return std::nullopt;
    MemberPanel p = barePanel();
    p.card = rs.text(QStringLiteral("卡號"));
    // These columns follow the order of the first eight captions, since the loop appends column i
    // to line i.
    static const char *columns[] = {"類別", "姓名", "性別", "生日", "身份證", "電話", "手機", "備註"};
    for (size_t i = 0; i < 8; ++i)
        p.lines[i] += rs.text(QString::fromUtf8(columns[i]));
    p.lines[8] += rs.text(QStringLiteral("租書次數"));
    p.lines[9] += rs.money(QStringLiteral("消費金額")).text();
    p.lines[10] += rs.text(QStringLiteral("逾期次數"));
    p.lines[11] += rs.money(QStringLiteral("租欠金額")).text();
    p.lines[12] += rs.text(QStringLiteral("抵押"));
    p.lines[13] += rs.text(QStringLiteral("租況"));
    p.lines[14] += rs.money(QStringLiteral("押金")).text();
    // A null 折扣 leaves the bare caption, so that no lone percent sign appears.
    if (!rs.isNull(QStringLiteral("折扣")))
        p.lines[15] += rs.text(QStringLiteral("折扣")) + QStringLiteral("％");
    // The default status. The three classes below replace the whole line, caption included, and
    // only when the member has a row in the table of that class.
    p.lines[16] = QStringLiteral("狀態：一般");

    const QString memberClass = rs.text(QStringLiteral("類別"));
    if (memberClass == QStringLiteral("零租")) {
        Recordset c = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 折數, 日期 FROM 折數會員 WHERE 卡號 = ?"), {p.card});
        if (!c.isEOF())
            p.lines[16] = QStringLiteral("狀態：") + c.text(QStringLiteral("折數")) + QStringLiteral("％ / ")
                          + Clock::dateText(c.date(QStringLiteral("日期")));
    } else if (memberClass == QStringLiteral("點數")) {
        Recordset c = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {p.card});
        if (!c.isEOF())
            p.lines[16] = QStringLiteral("狀態：") + c.money(QStringLiteral("點數")).text() + QStringLiteral("點");
    } else if (memberClass == QStringLiteral("包月")) {
        Recordset c = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書數, 期限 FROM 包月會員 WHERE 卡號 = ?"), {p.card});
        if (!c.isEOF())
            p.lines[16] = QStringLiteral("狀態：") + c.text(QStringLiteral("書數")) + QStringLiteral("本 / ")
                          + Clock::dateText(c.date(QStringLiteral("期限")));
    }
    return p;
}

QString memberNotFound(const QString &field, const QString &key)
{
    return QStringLiteral("未找到所指定的項目：") + field + QStringLiteral(",值：") + key;
}

// The first broken rule decides the answer, so the order of the tests is the order in which the
// user hears of problems. Nothing is read from the database here; whether the book and the member
// exist shows up later, in record's updates.
PostingResult check(const Event &e)
{
    if (!e.walkIn && e.card.isEmpty())
        return PostingResult::refusal(QStringLiteral("當對象為〔會員〕時,必須要有卡號."), NoCard);
    if (e.walkIn && e.toArrears)
        return PostingResult::refusal(QStringLiteral("當對象為〔一般〕時,不可使用〔轉入租欠〕"), WalkInArrears);
    if (e.code.isEmpty())
        return PostingResult::refusal(QStringLiteral("請先刷入書碼(國際書碼),再確定結帳."), NoBook);
    // Code 0 (正常) has a name but is refused as well, because an event must report something other
    // than a normal book.
    if (conditionName(e.condition).isEmpty() || e.condition == 0)
        return PostingResult::refusal(QStringLiteral("請選擇書況."), BadCondition);
    // A charge, never a credit: an amount below 0 would lower the arrears.
    for (const auto &[caption, value] : {std::pair{QStringLiteral("定價"), e.price}, std::pair{QStringLiteral("金額"), e.amount}})
        if (value < Money() || !MoneyRange::holds(value))
            return PostingResult::refusal(FieldReader::rangeRefusal(FieldReader::amount(caption)), BadAmount);
    if (e.rate < 0 || e.rate > 100)
        return PostingResult::refusal(FieldReader::rangeRefusal(FieldReader::rate(QStringLiteral("折數"))), BadAmount);
    return PostingResult::success();
}

namespace {

// The member's oldest open line of the code, as a line the return engine
// settles (not staged: no snapshot row is marked); none when she holds none.
std::optional<::RentalLine> heldLine(const QString &card, const QString &code, QString *error)
{
    // The tables are asked in turn, not merged: an open line in 外租內閱 is taken even when 外租內閱歷史
    // holds an older one. Within one table the oldest comes first.
    for (const QString &table : {kLive, kPast}) {
        const Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT * FROM %1 WHERE 卡號 = ? AND 國際書碼 = ? AND 租況 = '已租' ORDER BY 日期, rid").arg(table),
            {card, code});
        if (!rs.ok()) {
            *error = rs.error();
            return std::nullopt;
        }
        if (rs.isEOF())
            continue;
        ::RentalLine line = ::RentalLine::read(rs);
        // The return engine needs to know which stored row to settle, so the line carries its
        // table and row id.
        line.sourceTable = table;
        line.sourceRid = rs.rowId();
        line.rid = 0;
        return line;
    }
    return std::nullopt;
}

}  // namespace

// The wording follows the member's class: for 點數 the fee is reported as points deducted, for the
// others as money added to the arrears. A fee of zero adds no second line.
QString lostLineClosedMessage(const QString &card, const QString &title, Money fee, const QString &memberClass)
{
    QString text = QStringLiteral("會員〔") + card + QStringLiteral("〕租借中的〔") + title
                   + QStringLiteral("〕已記錄遺失,該筆租書已結清(不再列為已租)");
    if (fee > Money())
        text += QStringLiteral("\n逾期金 ") + fee.text()
                + (memberClass == QStringLiteral("點數") ? QStringLiteral(" 點已自會員點數扣除") : QStringLiteral(" 元已轉入租欠金額"));
    return text;
}

PostingResult record(const Event &e)
{
    if (const PostingResult refused = check(e); !refused)
        return refused;
    // The closing of the line, the stock, the arrears and the log entry stand or fall together.
    // The error and refusal returns below all leave before tx.commit().
    Transaction tx;
    // A copy the member lost while she holds it: her line is closed first,
    // as returned, so the copy counted back is the one taken off below.
    QString closedMessage;
    if (e.condition == kLost && !e.walkIn) {
        QString error;
        const std::optional<::RentalLine> held = heldLine(e.card, e.code, &error);
        // Test error before held: heldLine returns nullopt both for a failed read and for a member
        // who simply has no open line of this code.
        if (!error.isEmpty())
            return failed(QStringLiteral("讀取已租書失敗!!"), error);
        if (held) {
            const QString memberClass =
                shopDb().scalar(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ?"), {e.card}, &error).toString();
            if (!error.isEmpty())
                return failed(QStringLiteral("讀取會員資料失敗!!"), error);
            const BookReturn::Returned back =
                BookReturn::returnLine(*held, memberClass, BookReturn::DirectReturn, Clock::now(), BookReturn::Back::Lost);
            if (back.result.failed())
                return failed(QStringLiteral("租書記錄更新失敗!!"), back.result.message);
            // A return that was refused without failing does not stop the event. It leaves the
            // message empty, and the stock update below then decides whether the posting goes
            // through.
            if (back.result)
                closedMessage = lostLineClosedMessage(e.card, e.title.isEmpty() ? held->title : e.title, back.fee.amount,
                                                      memberClass);
        }
    }
    // A sale or a loss takes one copy off the shelf; the title is marked only
    // once no copy is left, on the shelf or out on rental.
    const SqlResult book = MSSQLMod::ExecSql(
        takesCopyAway(e.condition)
            ? QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1, 書況 = CASE WHEN %1 - 1 <= 0 THEN ? ELSE 書況 END "
                             "WHERE 國際書碼 = ? AND 書況 = 0 AND 庫存 >= 1").arg(CopiesOwned::sql())
            : QStringLiteral("UPDATE 店內書籍 SET 書況 = ? WHERE 國際書碼 = ? AND 書況 = 0 AND 庫存 >= 1"),
        {e.condition, e.code});
    // In the first statement the CASE sees the row as it was before the update, hence the "- 1":
    // with one copy owned, 1 - 1 = 0 and the title is marked; with two, 1 is left and 書況 stays 0.
    // The second statement marks the whole title and leaves 庫存 alone, so bookInStock no longer
    // finds it while 書況 is not 0.
    if (!book)
        return failed(QStringLiteral("書籍更新失敗!!"), book.error);
    // The WHERE clause is itself the stock check. Testing and changing in one statement leaves no
    // gap in which another counter could take the last copy. No row means the code is unknown, the
    // title is not 正常 or the shelf is empty.
    if (book.rowsAffected == 0)
        return PostingResult::refusal(bookRefusal(e.code), BookNotInStock);
    const bool arrears = e.toArrears && !e.walkIn;
    if (arrears) {
        // The database does the addition, so an amount posted by another station in the meantime
        // is not overwritten by a stale total.
        const SqlResult owed = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + ? WHERE 卡號 = ?"), {e.amount.toColumn(), e.card});
        if (!owed)
            return failed(QStringLiteral("會員租欠金額更新失敗!!"), owed.error);
        // An UPDATE that matches no row is no SQL error, so a card that has gone must be caught by
        // the row count; otherwise the charge would be logged but owed by nobody.
        if (owed.rowsAffected == 0)
            return PostingResult::refusal(memberNotFound(QStringLiteral("卡號"), e.card), MemberGone);
    }
    // A walk-in is stored with an empty card even if the event carries one. 收入 is 1 when the
    // amount went to the arrears and 0 otherwise, which records shows as 轉欠 and 收現.
    const SqlResult logged =
        insertRecord(e.staff, e.day, e.walkIn ? kWalkInSubject : kMemberSubject, e.walkIn ? QString() : e.card, e.code,
                     e.title, e.volume, e.price, e.rate, e.condition, e.remark, arrears ? 1 : 0, e.amount);
    if (!logged)
        return failed(QStringLiteral("書況記錄寫入失敗!!"), logged.error);
    if (!tx.commit())
        return failed(QStringLiteral("書況記錄寫入失敗!!"), shopDb().lastError());
    return PostingResult::success(closedMessage, 1);
}

// ---- the batch ------------------------------------------------------------------

QStringList RentalLine::texts() const
{
    // The cells stand in the order of rentalHeaders, so change both together. A missing price or
    // an invalid due date gives an empty cell.
    return {card,
            code,
            title,
            volume.text(),
            price ? price->text() : QString(),
            due.isValid() ? Clock::dateText(due) : QString(),
            QString::number(stop),
            rate.text()};
}

QStringList rentalHeaders()
{
    return {QStringLiteral("卡號"), QStringLiteral("國際書碼"), QStringLiteral("書名"),     QStringLiteral("集數"),
            QStringLiteral("定價"), QStringLiteral("限還日期"), QStringLiteral("逾期停止"), QStringLiteral("逾期金")};
}

Rentals openRentals(const QString &card)
{
    Rentals r;
    // Trimming serves only this test; the query uses the card exactly as it was given.
    if (card.trimmed().isEmpty()) {
        r.result = PostingResult::refusal(QStringLiteral("請先登入會員"));
        return r;
    }
    // arg fills both %1 marks, so every row also carries the name of its table. A rid identifies a
    // row only within one table, and settle needs the pair to update the right one. The LEFT JOIN
    // keeps rentals whose book has no row in 店內書籍.
    const QString one = QStringLiteral(
        "SELECT '%1' AS 來源, r.rid AS 列號, r.卡號, r.國際書碼, r.書名, r.集數, r.限還日期, r.逾期停止, r.逾期金, "
        "b.定價 FROM %1 r LEFT JOIN 店內書籍 b ON b.國際書碼 = r.國際書碼 WHERE r.卡號 = ? AND r.租況 = '已租'");
    Recordset rs = MSSQLMod::OpenSqlRs(one.arg(kPast) + QStringLiteral(" UNION ALL ") + one.arg(kLive), {card, card});
    if (!rs.ok()) {
        r.result = failed(QStringLiteral("讀取已租書失敗!!"), rs.error());
        return r;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        RentalLine l;
        l.table = rs.text(QStringLiteral("來源"));
        l.rowId = rs.integer(QStringLiteral("列號"));
        l.card = rs.text(QStringLiteral("卡號"));
        l.code = rs.text(QStringLiteral("國際書碼"));
        l.title = rs.text(QStringLiteral("書名"));
        l.volume = rs.money(QStringLiteral("集數"));
        // A null 定價 leaves price unset, so the list can show a blank where a stored price of 0
        // would show a figure; lineAmount counts it as 0.
        if (!rs.isNull(QStringLiteral("定價")))
            l.price = rs.money(QStringLiteral("定價"));
        l.due = rs.date(QStringLiteral("限還日期"));
        l.stop = rs.integer(QStringLiteral("逾期停止"));
        l.rate = rs.money(QStringLiteral("逾期金"));
        r.lines << l;
    }
    if (r.lines.isEmpty())
        r.result = PostingResult::refusal(QStringLiteral("輸入的會員卡號〔") + card + QStringLiteral("〕未租書!!"));
    return r;
}

// 95.00 at 70 percent is 9500 × 70 = 665000, which divided by 10000 gives 66; the remaining half
// is dropped.
Money lineAmount(const RentalLine &line, qint64 ratePercent)
{
    const qint64 hundredths = line.price.value_or(Money()).hundredths() * ratePercent;
    return Money::whole(hundredths / (100 * 100));  // C++ division cuts toward zero
}

// A fixed charge is per book: 30 for three ticked lines is 90. Otherwise the fraction is cut line
// by line, so the total matches the amounts settle logs: two books at 95.00 and 70 percent make 66
// + 66 = 132, not 133.
Money batchTotal(Charge mode, const QList<RentalLine> &ticked, Money fixed, qint64 ratePercent)
{
    if (mode == Charge::Fixed)
        return fixed * ticked.size();
    Money total;
    for (const RentalLine &l : ticked)
        total += lineAmount(l, ratePercent);
    return total;
}

// The daily rate is rounded to a whole amount before the days are applied, so the rounding is
// multiplied along with it.
Money batchFee(const RentalLine &line, const QDate &today)
{
    const Money perDay = Money::whole(line.rate.roundedToWhole());
    return BookReturn::overdueFee(perDay, line.stop, line.due, today, line.card).amount;
}

QString batchQuestion()
{
    return QStringLiteral("確定要進行<批次書況設定>?\n已租記錄--->自動設定{已還,備註:書況設定還書}\n");
}

BatchOutcome settle(const Batch &b)
{
    BatchOutcome out;
    if (b.ticked.isEmpty()) {
        out.result = PostingResult::refusal(QStringLiteral("未勾選書籍,無法進行批次書況設定"));
        return out;
    }
    const QString name = conditionName(b.condition);
    // The range starts above 正常, so code 0 is refused here although conditionName knows it.
    if (b.condition < kMissingPages || b.condition > kOther) {
        out.result = PostingResult::refusal(QStringLiteral("請選擇書況."), BadCondition);
        return out;
    }
    // Day, time and fee all come from b.now, so the lines of one batch agree even when it runs
    // across midnight.
    const QDate today = b.now.date();
    const QString day = Clock::dateText(today);
    const QString stamp = Clock::dateTimeText(b.now);
    const QString remark = QStringLiteral("批次書況設定(") + name + QStringLiteral(")還書");

    // The rental rows first, then the books, then the member (the counter's
    // order), so a return posted meanwhile at a counter never waits on this
    // batch while it waits on the return.
    Transaction tx;
    QList<RentalLine> closed;
    QList<Money> fees;
    for (const RentalLine &l : b.ticked) {
        // The table name is spliced into the SQL text because a name can't be a bound value, so
        // nothing but the two known names may get through.
        if (l.table != kLive && l.table != kPast) {
            out.result = PostingResult::failure(QStringLiteral("未知的租書表：") + l.table);
            return out;
        }
        const Money fee = batchFee(l, today);
        // Repeating 租況 = '已租' in the WHERE clause means a line already returned elsewhere is not
        // closed again or charged twice.
        const SqlResult done = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET 扣金 = ?, 租況 = '已還', 還書日期 = ?, 還書時間 = ?, 備註 = ? "
                           "WHERE rid = ? AND 卡號 = ? AND 租況 = '已租'")
                .arg(l.table),
            {fee.toColumn(), day, stamp, remark, l.rowId, l.card});
        if (!done) {
            out.result = failed(QStringLiteral("租書記錄更新失敗!!"), done.error);
            return out;
        }
        if (done.rowsAffected == 0) {
            ++out.skipped;  // returned at a counter after the list was read
            continue;
        }
        // Reached only for a row this batch has just closed, and given the same fee, times and
        // remark; a skipped line keeps what its own return wrote.
        const SqlResult twin = BookReturn::closeTwin(l.table, l.rowId, fee.toColumn(), day, stamp, remark);
        if (!twin) {
            out.result = failed(QStringLiteral("租書記錄更新失敗!!"), twin.error);
            return out;
        }
        // closed and fees grow together, and the steps below pair them by index. Lines that were
        // skipped are in neither, so they change no stock, arrears or log.
        closed << l;
        fees << fee;
    }

    QStringList codes;
    for (const RentalLine &l : closed)
        codes << l.code;
    // A fixed order keeps two batches running at once from locking the same book rows in opposite
    // order. Duplicates stay in on purpose: two returned copies of one title must raise 庫存 twice,
    // say from 1 to 3.
    std::sort(codes.begin(), codes.end());
    for (const QString &code : codes) {
        // A copy with missing pages, damaged or other comes back to the shelf;
        // a sold or lost one stays gone, and the title is marked only when no
        // copy is left, on the shelf or out on rental (its line is closed by now).
        const SqlResult book = MSSQLMod::ExecSql(
            takesCopyAway(b.condition)
                ? QStringLiteral("UPDATE 店內書籍 SET 書況 = CASE WHEN %1 <= 0 THEN ? ELSE 書況 END WHERE 國際書碼 = ?")
                      .arg(CopiesOwned::sql())
                : QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 1, 書況 = ? WHERE 國際書碼 = ?"),
            {b.condition, code});
        // Unlike in record, the first statement subtracts nothing: a rented copy is not on the
        // shelf, and its line is already closed. A code without a row in 店內書籍 matches nothing and
        // does not stop the batch.
        if (!book) {
            out.result = failed(QStringLiteral("書籍更新失敗!!"), book.error);
            return out;
        }
    }

    for (const Money &fee : fees)
        if (fee > Money())
            out.overdueTotal += fee;
    QStringList cards;
    for (int i = 0; i < closed.size(); ++i)
        if (fees[i] > Money() && !cards.contains(closed[i].card))
            cards << closed[i].card;
    // The arrears are raised once per member with the sum of the fees: 20, 0 and 15 on one card
    // give a single update of 35. Members without a fee are left alone.
    for (const QString &card : cards) {
        Money owed;
        for (int i = 0; i < closed.size(); ++i)
            if (closed[i].card == card && fees[i] > Money())
                owed += fees[i];
        const SqlResult member = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + ? WHERE 卡號 = ?"), {owed.toColumn(), card});
        if (!member) {
            out.result = failed(QStringLiteral("會員租欠金額更新失敗!!"), member.error);
            return out;
        }
    }

    for (const RentalLine &l : closed) {
        const bool fixed = b.mode == Charge::Fixed;
        // With a fixed charge the price is logged as the fixed amount at 100 percent, so price,
        // rate and amount still agree in the record. Otherwise the book's own price and the batch
        // rate are logged, with an unknown price as 0.
        const SqlResult logged = insertRecord(
            b.staff, today, kMemberSubject, l.card, l.code, l.title, l.volume,
            fixed ? b.fixed : l.price.value_or(Money()), fixed ? 100 : b.rate, b.condition,
            name + (fixed ? QStringLiteral(" 採用:固定價") : QStringLiteral(" 採用:定價x折數")), 0,
            fixed ? b.fixed : lineAmount(l, b.rate));
        if (!logged) {
            out.result = failed(QStringLiteral("書況記錄寫入失敗!!"), logged.error);
            return out;
        }
    }
    if (!tx.commit()) {
        out.result = failed(QStringLiteral("批次書況設定失敗!!"), shopDb().lastError());
        return out;
    }
    // Even when every line was skipped this is a success, with a count of 0, and the message says
    // how many had already been returned.
    out.result = PostingResult::success({}, closed.size());
    QStringList lines;
    if (out.overdueTotal > Money())
        lines << QStringLiteral("會員逾期金計:") + out.overdueTotal.text() + QStringLiteral("元,已自動轉入租欠金額!");
    if (out.skipped > 0)
        lines << QString::number(out.skipped) + QStringLiteral("本書已在櫃台還書,未再結帳.");
    lines << QStringLiteral("已完成<批次書況設定>");
    out.message = lines.join(QLatin1Char('\n'));
    out.result.message = out.message;
    return out;
}

// ---- statistics ------------------------------------------------------------------

Statistics statistics()
{
    Statistics s;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書況, SUM(數量) AS 總本數, SUM(金額) AS 總金額 FROM 書況記錄 "
                                                      "GROUP BY 書況 ORDER BY 書況"));
    if (!rs.ok())
        s.error = rs.error();
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint64 code = rs.integer(QStringLiteral("書況"));
        // The code becomes an array index just below, so a stored value outside the range has to
        // be passed over; its books and money are then missing from the figures.
        if (code < kMissingPages || code > kOther)
            continue;
        s.byCondition[size_t(code - 1)] = {rs.integer(QStringLiteral("總本數")), rs.money(QStringLiteral("總金額"))};
    }
    return s;
}

// The counts come first and the amounts after them, both in code order, so a condition's amount
// stands half the list further on than its count.
QStringList statisticLabels(const Statistics &s)
{
    QStringList counts, amounts;
    for (int code = kMissingPages; code <= kOther; ++code) {
        const Figure &f = s.byCondition[size_t(code - 1)];
        counts << conditionName(code) + QStringLiteral("本數：") + QString::number(f.books);
        amounts << conditionName(code) + QStringLiteral("金額：") + f.amount.text();
    }
    return counts + amounts;
}

// records works from the positions, not the words: 0 is no restriction, 1 and 2 choose the 對象, and
// from 3 on the position less 2 is the condition code, so 賣出記錄 at 5 gives code 3. Changing the
// order changes what the filter finds.
QStringList recordKinds()
{
    return {QStringLiteral("全部記錄"), QStringLiteral("會員記錄"), QStringLiteral("一般記錄"),
            QStringLiteral("缺頁記錄"), QStringLiteral("損毀記錄"), QStringLiteral("賣出記錄"),
            QStringLiteral("遺失記錄"), QStringLiteral("其它記錄")};
}

TextGrid records(const RecordFilter &f)
{
    TextGrid g;
    g.headers = {QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("對象"), QStringLiteral("卡號"),
                 QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("訂價"), QStringLiteral("折數"),
                 QStringLiteral("書況"), QStringLiteral("備註"), QStringLiteral("方式"), QStringLiteral("金額"),
                 QStringLiteral("國際書碼")};
    // Conditions and values are added in step because the placeholders are bound by position. They
    // are joined with AND, so a kind and a day narrow the list together.
    QStringList where;
    QVariantList params;
    bool dayApplies = f.byDay;
    if (f.byKind) {
        // indexOf gives -1 for a text that is not in the list, and the last branch below handles
        // that.
        const int kind = int(recordKinds().indexOf(f.kind));
        if (kind == 1 || kind == 2) {
            where << QStringLiteral("對象 = ?");
            params << (kind == 1 ? kMemberSubject : kWalkInSubject);
        } else if (kind >= 3) {
            where << QStringLiteral("書況 = ?");
            params << kind - 2;
        } else if (kind < 0) {
            dayApplies = false;  // a typed kind lists every record
        }
    }
    if (dayApplies) {
        where << QStringLiteral("日期 = ?");
        params << Clock::dateText(f.day);
    }
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 員工, 日期, 對象, 卡號, 書名, 集數, 訂價, 折數, 書況, 備註, 收入, 金額, 國際書碼 FROM 書況記錄")
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
            + QStringLiteral(" ORDER BY 日期 DESC, 對象, 書況, rid"),
        params);
    if (!rs.ok())
        g.error = rs.error();
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint64 subject = rs.integer(QStringLiteral("對象"));
        const qint64 code = rs.integer(QStringLiteral("書況"));
        const qint64 income = rs.integer(QStringLiteral("收入"));
        // The cells must keep the order of g.headers. Codes that have no name here are shown as
        // plain numbers, so unusual rows remain visible.
        g.rows << QStringList{rs.text(QStringLiteral("員工")),
                              Clock::dateText(rs.date(QStringLiteral("日期"))),
                              subjectName(subject),
                              rs.text(QStringLiteral("卡號")),
                              rs.text(QStringLiteral("書名")),
                              rs.money(QStringLiteral("集數")).text(),
                              rs.money(QStringLiteral("訂價")).text(),
                              rs.text(QStringLiteral("折數")),
                              code >= kMissingPages && code <= kOther ? conditionName(code) : QString::number(code),
                              rs.text(QStringLiteral("備註")),
                              income == 0   ? QStringLiteral("收現")
                              : income == 1 ? QStringLiteral("轉欠")
                                            : QString::number(income),
                              rs.money(QStringLiteral("金額")).text(),
                              rs.text(QStringLiteral("國際書碼"))};
    }
    return g;
}

}  // namespace BookCondition
