/*
 * Posts a member desk's changes to rental lines and builds the operator texts that go with them.
 * The renewal, swap and undo share one path: check the input, open a Transaction, update the line
 * under a WHERE that repeats the expected state, and read rowsAffected to learn whether it still
 * held. Points, debt or stock and a log row follow, and the commit comes last. Any earlier return
 * leaves the work uncommitted, so a step may refuse after others have run. A failure carries the
 * database error, a refusal an operator message. The held-cart functions list held codes and
 * delete those that reached the cart.
 */
#include "desk/DeskPostings.h"

#include "core/ChangedElsewhere.h"
#include "core/FieldReader.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

namespace DeskPostings {

namespace {

// Only the two rental tables are addressed; anything else is no line.
QString rentalTable(const LineRef &line)
{
    // The name is put into the SQL text with arg(), because a placeholder cannot stand for a
    // table. Comparing against these two literals keeps other text out of the statements.
    if (line.table == QStringLiteral("外租內閱") || line.table == QStringLiteral("外租內閱歷史"))
        return line.table;
    // The empty name is the signal the three postings test with isEmpty() before they open a
    // transaction.
    return {};
}

QVariant dateOrNull(const QDate &d)
{
    // An invalid date is bound as a null of string type, so the column gets NULL and not an empty
    // text. A valid one goes in ISO form, for example 2024-06-08.
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}

PostingResult failed(const QString &what, const QString &error)
{
    // The operator's sentence stands on the first line and the database error on the next.
    return PostingResult::failure(what + QStringLiteral("\n") + error);
}

// The book-condition log, which the member ledger lists: a swap and an undo
// are recorded there as member events on a book (對象 0, 書況 0).
SqlResult logBookEvent(const QString &staff, const QDate &today, const QString &card, const QString &code,
                       const QString &name, Money volume, const QString &remark, Money amount)
{
    // The fixed zeros fill 對象, 書況 and 收入; only 金額 comes from the caller. The placeholders follow
    // the column list, so a new column must be added to both lists at the same place.
    return MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 書況記錄 (員工, 日期, 卡號, 對象, 國際書碼, 書名, 集數, 書況, 備註, "
                                            "收入, 金額) VALUES (?, ?, ?, 0, ?, ?, ?, 0, ?, 0, ?)"),
                             {staff, today.toString(Qt::ISODate), card, code, name, volume.toColumn(), remark,
                              amount.toColumn()});
}

}  // namespace

// ---- manual renewal ---------------------------------------------------------------

PostingResult checkRenewalBoxes(const QString &rentText, const QString &feeText)
{
    // Parsing gives no value for text that is not a number, so the optional is tested before it is
    // dereferenced. The rent is judged before the fee, and the reason code tells the desk which
    // box gets the cursor.
    const std::optional<Money> rent = Money::parse(rentText.trimmed());
    if (!rent || *rent < Money())
        return PostingResult::refusal(QStringLiteral("租金必須是數值且>=0"), RentNotNumber);
    // Zero is accepted for both boxes; only a missing or negative amount is refused.
    const std::optional<Money> fee = Money::parse(feeText.trimmed());
    if (!fee || *fee < Money())
        return PostingResult::refusal(QStringLiteral("扣金必須是數值"), FeeNotNumber);
    // Read as money too: a third decimal or an amount past the range is refused, never cut.
    if (const FieldReader::Reading r = FieldReader::read(FieldReader::amount(QStringLiteral("租金")), rentText); !r)
        return PostingResult::refusal(r.refusal, RentNotNumber);
    // A false reading carries its own refusal text, which is passed on under the same reason as
    // the plain check of that box.
    if (const FieldReader::Reading r = FieldReader::read(FieldReader::amount(QStringLiteral("扣金")), feeText); !r)
        return PostingResult::refusal(r.refusal, FeeNotNumber);
    // Once success is returned, both texts are known to parse, which renew relies on when it
    // dereferences them untested.
    return PostingResult::success();
}

QString renewQuestion(const QString &bookName)
{
    return QStringLiteral("書籍：{") + bookName + QStringLiteral("}　確定要續租？");
}

QString debtQuestion()
{
    return QStringLiteral("{零租}的續租金額,是否自動轉入{租欠金額}?");
}

// The charge is rent and fee together, so the operator sees the sum that was added to the debt and
// not the rent alone.
QString debtMessage(Money charge)
{
    return QStringLiteral("租金+租欠 轉至會員的租欠金額:") + charge.text() + QStringLiteral("元");
}

// On 8 June 2024 the text is 06-08-2024-手動續租. It replaces the line's 備註, so a desk still holding
// the older remark no longer matches the line.
QString renewalRemark(const QDate &today)
{
    return today.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("-手動續租");
}

// Trimming removes the space left at the end when the book name is empty.
QString lineChangedMessage(const QString &bookCode, const QString &bookName)
{
    return changedElsewhereMessage((QStringLiteral("租書 ") + bookCode + QLatin1Char(' ') + bookName).trimmed())
           + QStringLiteral(",未續租");
}

// Renews one line and books its charge. The line is updated first and acts as the gate: if it
// changed since the desk read it, nothing is charged. A points member then pays from the points
// record, a 零租 member by the logged rent and, if asked, the debt. Any refusal or failure on the
// way returns without a commit.
PostingResult renew(const Renewal &r, const QDate &today, const QString &timeText)
{
    // The checks run again although the desk has already made them, because the two dereferences
    // below are valid only after they pass.
    const PostingResult boxes = checkRenewalBoxes(r.rentText, r.feeText);
    if (!boxes)
        return boxes;
    const Money rent = *Money::parse(r.rentText.trimmed());
    const Money fee = *Money::parse(r.feeText.trimmed());
    // With rent 30 and fee 5 the charge is 35, taken as 35 points or booked as 35 of rent.
    const Money charge = rent + fee;
    const bool points = r.memberClass == QStringLiteral("點數");
    // Just two classes can pay here; any other is refused before the database is touched.
    if (!points && r.memberClass != QStringLiteral("零租"))
        return PostingResult::refusal(QStringLiteral("只有{零租}或{點數}會員可以續租"), ClassNotAllowed);
    const QString table = rentalTable(r.line);
    // A negative rid is the mark of no line selected.
    if (table.isEmpty() || r.line.rid < 0)
        return PostingResult::refusal(QStringLiteral("必須先選取要續租的書籍"), LineNotOut);
    // Points and debt keep hundredths: the charge is taken as typed.
    Transaction tx;
    // The line first, as a return takes it: out and holding what the desk
    // read of it, or another desk renewed it (or took it back) first and
    // nothing is charged. Two desks renewing one line thus renew it once.
    const SqlResult line = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE %1 SET 租書時間 = ?, 餘點 = 0, 限還日期 = ?, 限還書箱 = ?, 備註 = ? "
                       "WHERE rid = ? AND 卡號 = ? AND 租況 = '已租' AND 限還日期 = ? AND COALESCE(租書時間, '') = COALESCE(?, '') "
                       "AND COALESCE(備註, '') = COALESCE(?, '')")
            .arg(table),
        {timeText, dateOrNull(r.newDue), dateOrNull(r.newBox), renewalRemark(today), r.line.rid, r.card,
         dateOrNull(r.shown.due), r.shown.time, r.shown.remark});
    // A statement that failed is kept apart from one that ran and matched no row; the latter is
    // explained below.
    if (!line)
        return failed(QStringLiteral("續租失敗!!"), line.error);
    // The update does not say which condition missed, so the state is read to choose the message.
    // If another desk moved the due date from 2024-06-08 to 2024-06-15, the line is still 已租 and
    // the answer is LineChanged. A returned line gives LineNotOut.
    if (line.rowsAffected != 1) {
        QString error;
        const QVariant state = shopDb().scalar(QStringLiteral("SELECT 租況 FROM %1 WHERE rid = ? AND 卡號 = ?").arg(table),
                                               {r.line.rid, r.card}, &error);
        // Tested before the state is used: an unread state would otherwise look like a book
        // already returned.
        if (!error.isEmpty())
            return failed(QStringLiteral("續租失敗!!"), error);
        // A row that is gone, or belongs to another card, gives an empty state and lands here too.
        if (state.toString() != QStringLiteral("已租"))
            return PostingResult::refusal(QStringLiteral("此書已不在租借中(可能已在其他櫃台歸還),未續租"), LineNotOut);
        return PostingResult::refusal(lineChangedMessage(r.bookCode, r.bookName), LineChanged);
    }

    // Both stay zero for a 零租 member, and the log row then carries zero balances.
    Money before, after;
    if (points) {
        // Only the points record the desk shows, by its row id: a card with
        // two records is charged once.
        const SqlResult taken = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - ? WHERE rid = ? AND 卡號 = ? AND 點數 >= ?"),
            {charge.toColumn(), r.pointsRowId, r.card, charge.toColumn()});
        // No row taken is not an error yet; the balance read next tells a missing record from a
        // short one.
        if (!taken)
            return failed(QStringLiteral("續租失敗!!"), taken.error);
        // Read inside the same transaction, so it shows the balance after the charge, or the
        // untouched balance when the update took nothing.
        Recordset balance = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 點數 FROM 點數會員 WHERE rid = ? AND 卡號 = ?"), {r.pointsRowId, r.card});
        if (!balance.ok())
            return failed(QStringLiteral("續租失敗!!"), balance.error());
        // Must come before the rowsAffected test, since a missing record also gives zero rows and
        // would be reported as too few points.
        if (balance.isEOF())
            return PostingResult::refusal(QStringLiteral("查無此會員的點數資料,無法續租"), NoPointsRecord);
        after = balance.money(QStringLiteral("點數"));
        // With 20 points and a charge of 35 the condition 點數 >= 35 fails, and the message shows
        // the 20 that remain.
        if (taken.rowsAffected == 0)
            return PostingResult::refusal(QStringLiteral("目前點數餘：") + after.text() +
                                              QStringLiteral(" 點,不足續租 ; 請先{續點數}後再執行續租動作!!"),
                                          PointsShort);
        // The earlier balance is worked back from the new one: 65 left after a charge of 35 means
        // 100 before.
        before = after + charge;
        // The line shows the balance the renewal left.
        const SqlResult left = MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET 餘點 = ? WHERE rid = ?").arg(table),
                                                 {after.toColumn(), r.line.rid});
        if (!left)
            return failed(QStringLiteral("續租失敗!!"), left.error);
    }

    // The log's amount columns hold the sum only, so a renewal with a fee spells out both parts
    // here. Without a fee the remark is empty.
    const QString remark = fee.isZero() ? QString()
                                        : QStringLiteral("租金:") + rent.text() + QStringLiteral(",逾期金:") + fee.text();
    // The charge goes into 扣點 for a points member and into 租金 for a 零租 member, with zero in the
    // other column, so it is not counted twice. 轉欠 is 1 only when the debt below is really raised.
    const SqlResult logged = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 國際書碼, 書名, 限還日期, 續租日期, 點數, 扣點, 餘點, "
                       "租金, 備註, 轉欠) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.staff, today.toString(Qt::ISODate), r.card, r.memberClass, r.bookCode, r.bookName, dateOrNull(r.newDue),
         today.toString(Qt::ISODate), before.toColumn(), (points ? charge : Money()).toColumn(),
         after.toColumn(), (points ? Money() : charge).toColumn(), remark, (!points && r.toDebt) ? 1 : 0});
    if (!logged)
        return failed(QStringLiteral("續租失敗!!"), logged.error);

    // The flag counts only for 零租 members; a points member has paid already, whatever toDebt says.
    if (!points && r.toDebt) {
        const SqlResult debt = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + ? WHERE 卡號 = ?"), {charge.toColumn(), r.card});
        if (!debt)
            return failed(QStringLiteral("續租失敗!!"), debt.error);
        // No customer row means the debt has nowhere to go. Refusing here also drops the renewed
        // line and its log row, as nothing is committed yet.
        if (debt.rowsAffected == 0)
            return PostingResult::refusal(QStringLiteral("查無此會員資料,無法轉入租欠金額"), NoPointsRecord);
    }
    if (!tx.commit())
        return failed(QStringLiteral("續租失敗!!"), shopDb().lastError());
    // The count is in hundredths, so a balance of 65 comes back as 6500 and the desk turns it back
    // with Money::fromHundredths.
    return PostingResult::success({}, (points ? after : charge).hundredths());
}

// ---- copy swap --------------------------------------------------------------------

QString swapQuestion(const QString &oldCode, const QString &title, const QString &volume)
{
    // A rule of 40 underscores parts the book's details from the question.
    return QStringLiteral("書碼：") + oldCode + QStringLiteral("\n書籍：") + title + QStringLiteral("\n集數：") + volume +
           QStringLiteral("\n") + QString(40, QLatin1Char('_')) + QStringLiteral("\n\n確定要更換其它書籍？\n (換書：租金,天數 {不變})");
}

QString swapPrompt()
{
    return QStringLiteral("請刷入要更換的國際書碼");
}

QString swapPromptTitle(const QString &oldCode, const QString &title, const QString &volume)
{
    return QStringLiteral("原租：") + oldCode + QLatin1Char('/') + title + QLatin1Char('/') + volume;
}

QString swapNoCodeMessage()
{
    return QStringLiteral("請重新操作,必須刷入書碼!!");
}

// One code may stand on several rows. They are walked in rid order and the first with stock and
// condition 0 is taken; book is written only then and must not be null. With rid 5 out of stock,
// rid 9 in condition 1 and rid 12 in order, rid 12 is the result.
PostingResult findSwapBook(const QString &code, SwapBook *book)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 國際書碼, 書名, 類別, 櫃位, 集數, 庫存, 書況 "
                                                      "FROM 店內書籍 WHERE 國際書碼 = ? ORDER BY rid"),
                                       {code});
    if (!rs.ok())
        return failed(QStringLiteral("讀取書庫失敗!!"), rs.error());
    // Remembers that stock was seen in some condition, which decides between the two refusals
    // after the loop.
    bool onShelf = false;
    for (; !rs.isEOF(); rs.MoveNext()) {
        if (rs.integer(QStringLiteral("庫存")) < 1)
            continue;
        onShelf = true;
        if (rs.integer(QStringLiteral("書況")) != 0)
            continue;
        book->rid = rs.rowId();
        book->code = rs.text(QStringLiteral("國際書碼"));
        book->name = rs.text(QStringLiteral("書名"));
        book->kind = rs.text(QStringLiteral("類別"));
        book->shelf = rs.text(QStringLiteral("櫃位"));
        book->volume = rs.money(QStringLiteral("集數"));
        return PostingResult::success();
    }
    // Copies exist but none is in condition 0, a different answer from a code with no stock at
    // all.
    if (onShelf)
        return PostingResult::refusal(QStringLiteral("刷入的書碼:") + code +
                                      QStringLiteral(" ,書況不是{正常},不能出租!! 無法更換書籍!"));
    return PostingResult::refusal(QStringLiteral("刷入的書碼:") + code +
                                  QStringLiteral(" ,在書庫中未找到(或庫存量<=0)!! 無法更換書籍!)"));
}

QString swapConfirmQuestion(const SwapBook &book)
{
    return QStringLiteral("確定要換租此書？\n書碼:") + book.code + QStringLiteral("\n書名:") + book.name +
           QStringLiteral("\n集數:") + book.volume.text() + QStringLiteral("\n");
}

QString swapDoneMessage()
{
    return QStringLiteral("已更換成功!!");
}

// Puts another book on an open line while rent and days stay as they are. The old code is read,
// the line changed only if it still holds that code, then one copy leaves stock, one returns, and
// the swap is logged.
PostingResult swapCopy(const QString &card, const LineRef &line, const SwapBook &book, const QString &staff,
                       const QDate &today)
{
    const QString table = rentalTable(line);
    if (table.isEmpty() || book.rid < 0)
        return PostingResult::refusal(QStringLiteral("必須先選取要更換的書籍"));
    Transaction tx;
    // The code to give back comes from the database, not from the desk's list, which may be older.
    Recordset old = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼 FROM %1 WHERE rid = ?").arg(table), {line.rid});
    if (!old.ok())
        return failed(QStringLiteral("換書失敗!!"), old.error());
    // A missing row gives an empty code; the update then matches nothing and the state check below
    // refuses.
    const QString oldCode = old.isEOF() ? QString() : old.text(QStringLiteral("國際書碼"));

    const SqlResult changed = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE %1 SET 國際書碼 = ?, 書名 = ?, 書籍類別 = ?, 排放櫃位 = ?, 集數 = ? "
                       "WHERE rid = ? AND 卡號 = ? AND 租況 = '已租' AND COALESCE(國際書碼, '') = ?")
            .arg(table),
        {book.code, book.name, book.kind, book.shelf, book.volume.toColumn(), line.rid, card, oldCode});
    // The update compares the old code as well as card and state, so two desks swapping one line
    // cannot both return the same copy.
    if (!changed)
        return failed(QStringLiteral("換書失敗!!"), changed.error);
    if (changed.rowsAffected != 1) {
        // Swapped at another desk between the read and the change: the copy
        // it now holds is the one to give back, so nothing is moved here.
        QString error;
        const QVariant state = shopDb().scalar(QStringLiteral("SELECT 租況 FROM %1 WHERE rid = ? AND 卡號 = ?").arg(table),
                                               {line.rid, card}, &error);
        if (!error.isEmpty())
            return failed(QStringLiteral("換書失敗!!"), error);
        // The line is still out for this card, so its code is what differs.
        if (state.toString() == QStringLiteral("已租"))
            return PostingResult::refusal(changedElsewhereMessage(QStringLiteral("租書 ") + oldCode) + QStringLiteral(",未換書"));
        return PostingResult::refusal(QStringLiteral("此書已不在租借中(可能已在其他櫃台歸還),未換書"));
    }

    // Stock and condition are tested again, because the operator was asked to confirm after
    // findSwapBook had read them.
    const SqlResult out = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE rid = ? AND 庫存 >= 1 AND 書況 = 0"), {book.rid});
    if (!out)
        return failed(QStringLiteral("換書失敗!!"), out.error);
    // The line already holds the new book at this point; returning without a commit undoes that
    // too.
    if (out.rowsAffected != 1)
        return PostingResult::refusal(QStringLiteral("刷入的書碼:") + book.code +
                                      QStringLiteral(" ,已無庫存(或書況已變更)!! 無法更換書籍!"));
    // The copy returns to the row with the lowest rid only. Adding to each row of the code would
    // count one copy several times.
    const SqlResult back = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 1 WHERE rid = (SELECT MIN(b.rid) FROM 店內書籍 b WHERE b.國際書碼 = ?)"),
        {oldCode});
    if (!back)
        return failed(QStringLiteral("換書失敗!!"), back.error);
    // The row is filed under the new book, and the remark keeps the old code.
    const SqlResult logged = logBookEvent(staff, today, card, book.code, book.name, book.volume,
                                          QStringLiteral("手動換書:原書碼 ") + oldCode, Money());
    if (!logged)
        return failed(QStringLiteral("換書失敗!!"), logged.error);
    if (!tx.commit())
        return failed(QStringLiteral("換書失敗!!"), shopDb().lastError());
    return PostingResult::success(swapDoneMessage(), 1);
}

// ---- undo of a return -------------------------------------------------------------

QString undoQuestion(const QString &title, const QString &code, const QString &rentalDate)
{
    return QStringLiteral("確定要更正 {書名:") + title + QStringLiteral(" / ") + code + QStringLiteral(" / ") + rentalDate +
           QStringLiteral("}為{未歸還}狀態?\n＊注意:若有扣金,須手動調整並{退補還}被扣點數或租欠金＊\n此筆記錄扣金,系統自動清除{歸零}");
}

QString undoNoBookMessage()
{
    return QStringLiteral("必須先選取要{更正的書籍}");
}

QString undoNoStockMessage(const QString &code)
{
    return QStringLiteral("書碼:") + code + QStringLiteral(" ,在書庫中已無庫存(可能已再租出)!! 無法更正為{未歸還}");
}

// Turns a returned line back to out. The values needed for the log are read first, then the line,
// the stock and the log row are written in one transaction.
PostingResult undoReturn(const QString &card, const LineRef &line, const QString &staff, const QDate &today)
{
    const QString table = rentalTable(line);
    if (table.isEmpty())
        return PostingResult::refusal(undoNoBookMessage());
    Transaction tx;
    // 扣金 has to be read before the update, which sets it to 0; the log remark needs the amount.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 集數, 扣金 FROM %1 WHERE rid = ?").arg(table), {line.rid});
    if (!rs.ok())
        return failed(QStringLiteral("更正失敗!!"), rs.error());
    if (rs.isEOF())
        return PostingResult::refusal(QStringLiteral("此筆記錄已不是{已還}狀態,未更正"));
    const QString code = rs.text(QStringLiteral("國際書碼"));
    const Money charged = rs.money(QStringLiteral("扣金"));

    // The state 已還 in the WHERE makes a second undo of the same line match no row, so stock is not
    // reduced twice.
    const SqlResult back = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE %1 SET 租況 = '已租', 扣金 = 0, 還書日期 = NULL, 還書時間 = NULL "
                       "WHERE rid = ? AND 卡號 = ? AND 租況 = '已還'")
            .arg(table),
        {line.rid, card});
    if (!back)
        return failed(QStringLiteral("更正失敗!!"), back.error);
    if (back.rowsAffected != 1)
        return PostingResult::refusal(QStringLiteral("此筆記錄已不是{已還}狀態,未更正"));
    // The copy goes out again only if one is on the shelf: since the return it
    // may have been rented to someone else.
    const SqlResult stock = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 庫存 >= 1 AND rid = "
                       "(SELECT MIN(b.rid) FROM 店內書籍 b WHERE b.國際書碼 = ? AND b.庫存 >= 1)"),
        {code});
    if (!stock)
        return failed(QStringLiteral("更正失敗!!"), stock.error);
    // A refusal here also leaves the line returned, since its update was never committed.
    if (stock.rowsAffected != 1)
        return PostingResult::refusal(undoNoStockMessage(code), UndoNoStock);
    // The points or debt that the return charged stay: the operator settles
    // them by hand, and the log row's remark keeps the amount cleared.
    const QString remark = charged.isZero()
                               ? QStringLiteral("更正{未還}:無扣金")
                               : QStringLiteral("更正{未還}:清除扣金 ") + charged.text() +
                                     QStringLiteral(",被扣點數或租欠金未退還,須手動調整");
    // No money changed hands: the row names the fee cleared and carries none,
    // so no takings figure moves by it.
    const SqlResult logged = logBookEvent(staff, today, card, code, rs.text(QStringLiteral("書名")),
                                          rs.money(QStringLiteral("集數")), remark, Money());
    if (!logged)
        return failed(QStringLiteral("更正失敗!!"), logged.error);
    if (!tx.commit())
        return failed(QStringLiteral("更正失敗!!"), shopDb().lastError());
    // The log remark doubles as the result's message.
    return PostingResult::success(remark, 1);
}

}  // namespace DeskPostings

namespace HeldBooks {

QString notAtCounterMessage()
{
    return QStringLiteral("必須是在租書畫面,才能帶入");
}

QString noHeldMessage()
{
    return QStringLiteral("無租書保留記錄,無法帶入!!");
}

QString bringQuestion(const QString &card, const QString &count)
{
    return QStringLiteral("確定要帶入 ★會員:") + card + QStringLiteral(" ,租書保留書數:") + count + QStringLiteral("本的記錄?");
}

QString resetQuestion()
{
    return QStringLiteral("是否要恢復預設值後,再帶入?");
}

// Gives the codes in rid order. An empty list may mean none held or a failed read, so a caller
// that must tell them apart passes error.
QStringList heldCodes(const QString &card, QString *error)
{
    QStringList codes;
    // The row limit is written by the database dialect and comes last, after the ORDER BY, so the
    // earliest held rows are the ones kept.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼 FROM 租書保留 WHERE 卡號 = ? ORDER BY rid") +
                                           shopDb().dialect().limit(CounterSession::kMaxPicked),
                                       {card});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return codes;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        codes << rs.text(QStringLiteral("國際書碼"));
    return codes;
}

// Deletes by comparing with the cart's contents, not with the list that was sent, so a code the
// counter did not take keeps its held row.
PostingResult dropScannedRows(const QString &card)
{
    return PostingResult::of(MSSQLMod::ExecSql(
        QStringLiteral("DELETE FROM 租書保留 WHERE 卡號 = ? AND 國際書碼 IN (SELECT c.國際書碼 FROM %1 c)")
            .arg(CounterCart::table()),
        {card}));
}

QString signInRefusedMessage()
{
    return QStringLiteral("租書畫面未登入此會員,租書保留記錄仍保留,未帶入。");
}

QString noBookCodeMessage()
{
    return QStringLiteral("無書碼,無法帶入");
}

QString bookBringInTitle()
{
    return QStringLiteral("帶入書碼取代刷書");
}

}  // namespace HeldBooks
