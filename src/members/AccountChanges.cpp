/*
 * Sets or moves one balance of a member, writes a log row with each change, and reads back the
 * balance, its log and the member's returned rentals. A Def per Kind supplies the table and column
 * names, so the same SQL templates serve the three money balances, while the monthly kind branches
 * off because its book count and term travel together. A value set by hand goes from load to the
 * window and back through save, readTyped and setGuarded, which compares under a lock before it
 * writes. shift has no shown value to compare and adds a delta in the database instead. Both
 * writers open a Transaction, and every early return leaves it uncommitted; the one commit is in
 * committed, after the log insert.
 */
#include "members/AccountChanges.h"

#include "core/ChangedElsewhere.h"
#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/NumberBox.h"
#include "core/NumberText.h"
#include "core/StoredDate.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/StoredBalance.h"
#include "db/Transaction.h"

#include <algorithm>

namespace AccountChanges {

namespace {

// Where each kind keeps its balance and its log.
struct Def {
    QString table;     // the member row
    // For Month this names only the book count. The term column 期限 has no field here, so the
    // monthly branches spell it out in their own queries.
    QString column;    // the balance
    QString log;
    QString oldColumn, newColumn;  // the log's before and after
    // One header per value that history puts in a row, in the same order: six for the money kinds,
    // eight for Month. A column added to one must be added to the other.
    QStringList headers;           // the history grid's
};

// The definitions are function statics, built once and alive until the program ends, so callers
// may keep the reference. Rebate and Arrears share the table 客戶資料 and differ in their balance
// column and log.
const Def &def(Kind kind)
{
    static const Def points{QStringLiteral("點數會員"), QStringLiteral("點數"), QStringLiteral("點數異動記錄"),
                            QStringLiteral("原點數"), QStringLiteral("異點數"),
                            QStringLiteral("日期 卡號 原點 異點 員工 備註").split(QLatin1Char(' '))};
    static const Def month{QStringLiteral("包月會員"), QStringLiteral("書數"), QStringLiteral("包月異動記錄"),
                           QStringLiteral("原書數"), QStringLiteral("異書數"),
                           QStringLiteral("日期 卡號 原書數 原期限 異書數 異期限 員工 備註").split(QLatin1Char(' '))};
    static const Def rebate{QStringLiteral("客戶資料"), QStringLiteral("回饋金"), QStringLiteral("回饋金異動記錄"),
                            QStringLiteral("原回饋金"), QStringLiteral("異回饋金"),
                            QStringLiteral("日期 卡號 原回饋金 異回饋金 員工 備註").split(QLatin1Char(' '))};
    static const Def arrears{QStringLiteral("客戶資料"), QStringLiteral("租欠金額"), QStringLiteral("租欠異動記錄"),
                             QStringLiteral("原租欠"), QStringLiteral("異租欠"),
                             QStringLiteral("日期 卡號 原租欠 異租欠 員工 備註").split(QLatin1Char(' '))};
    switch (kind) {
    case Kind::Points: return points;
    case Kind::Month: return month;
    case Kind::Rebate: return rebate;
    case Kind::Arrears: break;
    }
    return arrears;
}

// The member's row of the kind's table: the first by row id.
QString firstRowOf(const QString &table)
{
    // Takes one bound value, the card, which has to come last in the bind list because this
    // condition ends each statement. If a card has rows 4 and 9, only row 4 is read, locked or
    // updated, so load and the writers agree on the row.
    return QStringLiteral("rid = (SELECT MIN(rid) FROM %1 WHERE 卡號 = ?)").arg(table);
}

QString memberGone(Kind kind, const QString &card)
{
    return QStringLiteral("卡號：") + card + QStringLiteral("　在") + def(kind).table +
           QStringLiteral("中未找到,無法異動.");
}

QString dayText(const QVariant &stored)
{
    const QDate d = StoredDate::date(stored);
    return d.isValid() ? Clock::dateText(d) : QString();
}

// A stored value that gives no valid date and time falls back to its day alone, and to an empty
// text when even the day cannot be read.
QString timeStamp(const QVariant &stored)
{
    const QDateTime t = StoredDate::dateTime(stored);
    return t.isValid() ? Clock::dateTimeText(t) : dayText(stored);
}

// An invalid date becomes a null value, so a member without a term is stored and logged with NULL
// rather than an empty text.
QVariant termColumn(const QDate &d)
{
    return d.isValid() ? QVariant(Clock::dateText(d)) : QVariant();
}

// After the log row: the commit, or why the change did not land.
PostingResult committed(Transaction &tx, const SqlResult &logged)
{
    // The log insert is checked before the commit: if it failed, returning here leaves the balance
    // update uncommitted too, so no balance changes without its log row.
    if (!logged)
        return PostingResult::failure(logged.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, 1);
}

QString changedMeanwhile(const QString &card)
{
    QString what = QStringLiteral("會員 ") + card;
    // The name only makes the message clearer. When the lookup gives nothing, the message names
    // the card alone.
    const QString name = shopDb().scalar(QStringLiteral("SELECT 姓名 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toString();
    if (!name.trimmed().isEmpty())
        what += QLatin1Char(' ') + name.trimmed();
    return changedElsewhereMessage(what);
}

// The typed value set while the member's row still holds what the window
// showed: the row is taken for the transaction first (SQLite's write lock,
// PostgreSQL's row lock), so nothing lands between the comparison and the
// update.
Saved setGuarded(Kind kind, const Change &c, const Balance &typed)
{
    Saved s;
    const Def &d = def(kind);
    const Dialect &dialect = shopDb().dialect();
    const bool month = kind == Kind::Month;
    // Opened before the SELECT, because the row lock has to last from the comparison to the
    // commit.
    Transaction tx;
    const QString columns = month ? QStringLiteral("rid, 書數, 期限") : QStringLiteral("rid, ") + d.column;
    Recordset row = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns, d.table, firstRowOf(d.table)) + dialect.forUpdate(),
        {c.card});
    if (!row.ok()) {
        s.result = PostingResult::failure(row.error());
        return s;
    }
    if (row.isEOF()) {
        s.result = PostingResult::refusal(memberGone(kind, c.card), MemberGone);
        return s;
    }
    // What was read under the lock becomes before, which is both compared with the shown value and
    // written to the log as the old balance.
    if (month) {
        s.before.books = row.integer(QStringLiteral("書數"));
        s.before.term = StoredDate::date(row.value(QStringLiteral("期限")));
    } else {
        s.before.amount = row.money(d.column);
    }
    // If the window showed 50 and a checkout has since made it 30, a typed 80 is refused, although
    // 80 itself is valid. Month needs both parts equal: the same book count with a renewed term is
    // refused as well. Two missing terms count as equal.
    const bool same = month ? s.before.books == c.shown.books && s.before.term == c.shown.term
                            : s.before.amount == c.shown.amount;
    if (!same) {
        s.result = PostingResult::refusal(changedMeanwhile(c.card), ChangedMeanwhile);
        return s;
    }
    // Filled in before the update runs, so a caller must look at result before using it.
    s.after = typed;
    // The row held is named as it was taken (the member's first row), so
    // every posting names a member's row one way.
    const SqlResult set = month
        ? MSSQLMod::ExecSql(QStringLiteral("UPDATE 包月會員 SET 書數 = ?, 期限 = ? WHERE %1").arg(firstRowOf(d.table)),
                            {typed.books, termColumn(typed.term), c.card})
        : MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(d.table, d.column, firstRowOf(d.table)),
                            {typed.amount.toColumn(), c.card});
    if (!set) {
        s.result = PostingResult::failure(set.error);
        return s;
    }
    const SqlResult logged = month
        ? MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 包月異動記錄 (員工, 日期, 卡號, 原書數, 原期限, 異書數, 異期限, 備註) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {c.staff, Clock::nowText(), c.card, s.before.books, termColumn(s.before.term), typed.books,
                             termColumn(typed.term), c.remark})
        : MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (員工, 日期, 卡號, %2, %3, 備註) VALUES (?, ?, ?, ?, ?, ?)")
                                .arg(d.log, d.oldColumn, d.newColumn),
                            {c.staff, Clock::nowText(), c.card, s.before.amount.toColumn(), typed.amount.toColumn(),
                             c.remark});
    s.result = committed(tx, logged);
    return s;
}

}  // namespace

// Three outcomes: a failed result when the query fails, an empty found when the card has no row,
// otherwise the balance. A caller has to check result first, since found is empty in the failed
// case too.
Loaded load(Kind kind, const QString &card)
{
    Loaded out;
    const Def &d = def(kind);
    const QString columns = kind == Kind::Month ? QStringLiteral("書數, 期限") : d.column;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns, d.table, firstRowOf(d.table)), {card});
    if (!rs.ok()) {
        out.result = PostingResult::failure(QStringLiteral("無法讀取") + d.table + QStringLiteral("!!\n") + rs.error());
        return out;
    }
    if (rs.isEOF())
        return out;
    Balance b;
    if (kind == Kind::Month) {
        b.books = rs.integer(QStringLiteral("書數"));
        b.term = StoredDate::date(rs.value(QStringLiteral("期限")));
    } else {
        b.amount = rs.money(d.column);
    }
    out.found = b;
    return out;
}

History history(Kind kind, const QString &card)
{
    History h;
    const Def &d = def(kind);
    // Set before the query, so the grid has its headers even when the log is empty or cannot be
    // read.
    h.headers = d.headers;
    const QString columns = kind == Kind::Month ? QStringLiteral("日期, 卡號, 原書數, 原期限, 異書數, 異期限, 員工, 備註")
                                                : QStringLiteral("日期, 卡號, %1, %2, 員工, 備註").arg(d.oldColumn, d.newColumn);
    // The row id settles the order of changes logged with the same 日期: the later insert comes
    // first.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2 WHERE 卡號 = ? ORDER BY 日期 DESC, rid DESC").arg(columns, d.log), {card});
    if (!rs.ok()) {
        h.result = PostingResult::failure(QStringLiteral("無法讀取") + d.log + QStringLiteral("!!\n") + rs.error());
        return h;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        // Values are appended by position, not by name, so their order must follow the kind's
        // headers: date and card, then the old and new values, then staff and remark.
        QVariantList row{timeStamp(rs.value(QStringLiteral("日期"))), rs.text(QStringLiteral("卡號"))};
        if (kind == Kind::Month)
            row << rs.integer(QStringLiteral("原書數")) << dayText(rs.value(QStringLiteral("原期限")))
                << rs.integer(QStringLiteral("異書數")) << dayText(rs.value(QStringLiteral("異期限")));
        else
            row << rs.money(d.oldColumn).text() << rs.money(d.newColumn).text();
        row << rs.text(QStringLiteral("員工")) << rs.text(QStringLiteral("備註"));
        h.rows << row;
    }
    return h;
}

QString typedRefusal(Kind kind)
{
    switch (kind) {
    case Kind::Points: return NumberBox::refusal(NumberBox::Kind::Amount, QStringLiteral("調點數為"), QString());
    case Kind::Month: return QStringLiteral("書數必須是整數且不小於0");
    case Kind::Rebate: return QStringLiteral("回饋金必須是數值且正數值");
    case Kind::Arrears: break;
    }
    return QStringLiteral("租欠金額必須是數值且正數值");
}

Typed readTyped(Kind kind, const QString &text)
{
    Typed t;
    if (kind == Kind::Month) {
        const FieldReader::Reading r =
            FieldReader::read(FieldReader::count(QStringLiteral("調書數為")).saying(typedRefusal(kind)), text);
        if (!r)
            t.refusal = r.refusal;
        else
            t.books = r.whole;
        return t;
    }
    // Only a points balance may go below 0, as the counter lets it; every
    // balance stays within the shop's money range, to the hundredth.
    FieldReader::Field f = kind == Kind::Points ? FieldReader::signedAmount(QStringLiteral("調點數為"))
                                                : FieldReader::amount(QString()).saying(typedRefusal(kind));
    // Points has two kinds of refusal: text that NumberBox does not accept as an amount gets the
    // kind's own words, while text it accepts but the reader still refuses keeps the reader's
    // message.
    if (kind == Kind::Points && !NumberBox::holds(NumberBox::Kind::Amount, text))
        f.saying(typedRefusal(kind));
    const FieldReader::Reading r = FieldReader::read(f, text);
    if (!r)
        t.refusal = r.refusal;
    else
        t.amount = r.money;
    return t;
}

Saved save(Kind kind, const Change &c)
{
    Saved s;
    // The text is checked before any transaction is opened, so a typing mistake takes no lock and
    // never reaches the database.
    const Typed t = readTyped(kind, c.typed);
    if (!t.ok()) {
        s.result = PostingResult::refusal(t.refusal, NotANumber);
        return s;
    }
    Balance typed;
    if (kind == Kind::Month) {
        typed.books = t.books;
        // The term comes from the window as a date and is not checked here; an invalid one clears
        // the stored term.
        typed.term = c.term;
    } else {
        typed.amount = *t.amount;
    }
    return setGuarded(kind, c, typed);
}

// For the money kinds only: Month would address the book count and a log whose term columns this
// insert does not fill. Since the change is relative, two shifts from different stations add up
// instead of one replacing the other.
Saved shift(Kind kind, const QString &card, Money delta, const QString &staff, const QString &remark)
{
    Saved s;
    const Def &d = def(kind);
    Transaction tx;
    QString error;
    // A balance lowered is lowered only while what is stored still holds it:
    // a debt repaid at another station meanwhile is not cut below nothing.
    if (delta < Money()) {
        // With a debt of 100 to be cut by 80, a repayment that leaves 50 in the meantime makes the
        // cut refuse as ChangedMeanwhile. The read locks the row inside the open transaction, so
        // the answer still holds when the update runs. A raise skips this step.
        const StoredBalance::Read held = StoredBalance::locked(d.table, d.column, firstRowOf(d.table), {card});
        if (!held.ok()) {
            s.result = PostingResult::failure(held.error);
            return s;
        }
        if (!held.found) {
            s.result = PostingResult::refusal(memberGone(kind, card), MemberGone);
            return s;
        }
        if (!StoredBalance::covers(held.value, delta, held.value)) {
            s.result = PostingResult::refusal(changedMeanwhile(card), ChangedMeanwhile);
            return s;
        }
    }
    // RETURNING hands back the new balance from the update itself, so no second read is needed. A
    // NULL balance counts as 0: NULL moved by 30 becomes 30. The delta is bound before the card,
    // as their places in the statement require.
    const QVariant after = shopDb().scalar(
        QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ? WHERE %3 RETURNING %2").arg(d.table, d.column, firstRowOf(d.table)),
        {delta.toColumn(), card}, &error);
    if (!error.isEmpty()) {
        s.result = PostingResult::failure(error);
        return s;
    }
    // COALESCE keeps an updated balance from being NULL, so a null here without an error means
    // that no row matched the card.
    if (after.isNull()) {
        s.result = PostingResult::refusal(memberGone(kind, card), MemberGone);
        return s;
    }
    // A balance moved past the money range (SQLite would turn it into a
    // float) is never stored: the transaction is left to roll back.
    const bool whole = after.typeId() != QMetaType::Double;
    s.after.amount = Money::fromColumn(after);
    // The range can be judged only once the database has added the delta, so the update has
    // already run at this point; returning without a commit is what undoes it.
    if (!whole || !MoneyRange::holds(s.after.amount)) {
        s.result = PostingResult::refusal(QStringLiteral("異動後金額超出範圍 (最多 %1),沒有寫入任何資料")
                                              .arg(MoneyRange::max().text()),
                                          OutOfRange);
        return s;
    }
    // The old balance is worked back from the new one: 130 after a delta of 30 gives 100. A
    // balance that was NULL is therefore logged as 0.
    s.before.amount = s.after.amount - delta;
    const SqlResult logged = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO %1 (員工, 日期, 卡號, %2, %3, 備註) VALUES (?, ?, ?, ?, ?, ?)").arg(d.log, d.oldColumn, d.newColumn),
        {staff, Clock::nowText(), card, s.before.amount.toColumn(), s.after.amount.toColumn(), remark});
    s.result = committed(tx, logged);
    return s;
}

// ---- returned rentals -------------------------------------------------------------

QString overdueDays(const QDate &due, const QDate &returned)
{
    // Due on the 3rd and returned on the 5th gives "2"; returned on the 3rd or earlier gives "--",
    // never "0".
    if (!due.isValid() || !returned.isValid() || returned <= due)
        return QStringLiteral("--");
    return QString::number(due.daysTo(returned));
}

QString returnedLinesQuery(const QString &table)
{
    return QStringLiteral("SELECT rid, 書籍類別, 書名, 集數, 日期, 限還日期, 還書日期 FROM %1 "
                          "WHERE 卡號 = ? AND 租況 = '已還' AND 還書日期 >= ? AND 還書日期 <= ?").arg(table);
}

Returned returnedLines(const QString &card, const QDate &from, const QDate &to)
{
    Returned out;
    // A missing day or a reversed range gives an empty list without a query and without a failure
    // set.
    if (!from.isValid() || !to.isValid() || from > to)
        return out;
    for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}) {
        Recordset rs = MSSQLMod::OpenSqlRs(returnedLinesQuery(table), {card, Clock::dateText(from), Clock::dateText(to)});
        if (!rs.ok()) {
            out.result = PostingResult::failure(QStringLiteral("無法讀取已還記錄!!\n") + rs.error());
            // Lines already taken from the first table are dropped when the second fails, so a
            // partial list is never passed on as the whole.
            out.lines.clear();
            return out;
        }
        for (; !rs.isEOF(); rs.MoveNext()) {
            ReturnedLine l;
            l.table = table;
            // A row id identifies a line only together with its table, as the lines come from two
            // tables.
            l.rowId = rs.rowId();
            l.category = rs.text(QStringLiteral("書籍類別"));
            l.title = rs.text(QStringLiteral("書名")) + QStringLiteral(" 第") + rs.money(QStringLiteral("集數")).text() +
                      QStringLiteral("集");
            const QDate due = StoredDate::date(rs.value(QStringLiteral("限還日期")));
            const QDate back = StoredDate::date(rs.value(QStringLiteral("還書日期")));
            l.overdue = overdueDays(due, back);
            // Depends on the exact "--" that overdueDays returns; the two texts must change
            // together.
            l.late = l.overdue != QStringLiteral("--");
            l.rentDay = dayText(rs.value(QStringLiteral("日期")));
            l.dueDay = dayText(rs.value(QStringLiteral("限還日期")));
            l.returnDay = dayText(rs.value(QStringLiteral("還書日期")));
            out.lines << l;
        }
    }
    // The days are compared as the text dayText produced, so their order rests on that format
    // sorting by date. Lines without a rental day come first, and full ties keep the order of
    // reading, history table first.
    std::stable_sort(out.lines.begin(), out.lines.end(), [](const ReturnedLine &a, const ReturnedLine &b) {
        return a.rentDay != b.rentDay ? a.rentDay < b.rentDay : a.title < b.title;
    });
    return out;
}

QString remarkLines(const QList<ReturnedLine> &ticked)
{
    // A line reads like "1.類別-書名 第3集 逾:2天"; one that is not late shows "--" in place of the 2.
    // Numbers follow the order of the list passed in, and an empty list gives an empty text.
    QString out;
    int n = 0;
    for (const ReturnedLine &l : ticked)
        out += QString::number(++n) + QLatin1Char('.') + l.category + QLatin1Char('-') + l.title + QStringLiteral(" 逾:") +
               l.overdue + QStringLiteral("天\r\n");
    return out;
}

}  // namespace AccountChanges
