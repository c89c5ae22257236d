/*
 * Reads the two purchase tables for display and corrects one amount in them. headers, columnsOf,
 * boxOfCell and amountCell count in the same column order, so a column added or moved in one has
 * to be followed in the others. list builds one SELECT from those names and returns the cells as
 * text with each row's id; correct takes such an id, locks the row, and writes the purchase, the
 * member's spending and the trace row under one commit. Both report through PostingResult: a
 * refusal for input or a state the rules reject, a failure for work that could not be carried out.
 */
#include "members/PurchaseLogs.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "reports/CashRegister.h"
#include "settings/SettingsTextFile.h"

namespace PurchaseLogs {

namespace {

// The name goes into the SQL text through arg(), since a table name cannot be a bound parameter;
// it is one of two fixed literals, never typed text.
QString tableOf(Log log)
{
    return log == Log::Points ? QStringLiteral("購點記錄") : QStringLiteral("購包記錄");
}

// The listed columns in the order of headers().
QStringList columnsOf(Log log)
{
    if (log == Log::Points)
        return {QStringLiteral("員工"),   QStringLiteral("卡號"),   QStringLiteral("日期"),   QStringLiteral("時間"),
                QStringLiteral("購買金額"), QStringLiteral("配發點數"), QStringLiteral("原點數"), QStringLiteral("新點數"),
                QStringLiteral("原折數"), QStringLiteral("新折數")};
    return {QStringLiteral("員工"),   QStringLiteral("卡號"),   QStringLiteral("日期"),
            QStringLiteral("購買金額"), QStringLiteral("配發月數"), QStringLiteral("原期限"),
            QStringLiteral("原書數"), QStringLiteral("新期限"), QStringLiteral("新書數")};
}

}  // namespace

// Entry i titles entry i of columnsOf(). Some titles are shorter than the stored names: 購買金額 is
// shown as 金額, 配發點數 as 配點數.
QList<QPair<QString, int>> headers(Log log)
{
    if (log == Log::Points)
        return {{QStringLiteral("員工"), 800},    {QStringLiteral("卡號"), 1300},   {QStringLiteral("日期"), 1300},
                {QStringLiteral("時間"), 1200},   {QStringLiteral("金額"), 800},    {QStringLiteral("配點數"), 1300},
                {QStringLiteral("原點數"), 1300}, {QStringLiteral("新點數"), 1300}, {QStringLiteral("原折數"), 1300},
                {QStringLiteral("新折數"), 1300}};
    return {{QStringLiteral("員工"), 800},    {QStringLiteral("卡號"), 1300},   {QStringLiteral("日期"), 1300},
            {QStringLiteral("金額"), 800},    {QStringLiteral("配月數"), 1300}, {QStringLiteral("原期限"), 1300},
            {QStringLiteral("原書數"), 1300}, {QStringLiteral("新期限"), 1300}, {QStringLiteral("新書數"), 1300}};
}

// The index is the cell, the value its box. For Points the time, cell 3, goes to the last box,
// which moves each later cell one box down: cell 4 to box 3, cell 9 to box 8.
QList<int> boxOfCell(Log log)
{
    if (log == Log::Points)
        return {0, 1, 2, 9, 3, 4, 5, 6, 7, 8};
    return {0, 1, 2, 3, 4, 5, 6, 7, 8};
}

int amountCell(Log log) { return log == Log::Points ? 4 : 3; }

QList<int> redCells(Log log)
{
    return log == Log::Points ? QList<int>{3, 8} : QList<int>{3};
}

// Gives the rows in display order, or a failed result without rows. Points needs a valid month to
// build its range; the row limit applies to Month alone.
Listed list(Log log, const QDate &month)
{
    Listed out;
    const QStringList columns = columnsOf(log);
    const QString table = tableOf(log);
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(columns.join(QStringLiteral(", ")), kRowId, table);
    QVariantList params;
    if (log == Log::Points) {
        // The month as a range of the stored day, so the index on 日期 serves.
        const QDate first(month.year(), month.month(), 1);
        // A half-open range: for any day of December 2024 the bounds are 1 December 2024,
        // included, and 1 January 2025, excluded, so the month's last day never has to be worked
        // out.
        sql += QStringLiteral(" WHERE 日期 >= ? AND 日期 < ?");
        params << Clock::dateText(first) << Clock::dateText(first.addMonths(1));
        sql += QStringLiteral(" ORDER BY 日期 DESC, 時間 DESC, %1 DESC").arg(kRowId);
    } else {
        sql += QStringLiteral(" ORDER BY 日期 DESC, %1 DESC").arg(kRowId) + shopDb().dialect().limit(kMostListed);
    }
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    const TableDef *def = Schema::table(table);
    for (; !rs.isEOF(); rs.MoveNext()) {
        Row row;
        row.rowId = rs.rowId();
        for (const QString &c : columns) {
            // The schema's column type picks the format: Money columns are written as money, the
            // others, and columns the schema does not know, as text.
            const Column *column = def ? def->find(c) : nullptr;
            row.cells << fieldText(column && column->type == ColType::Money ? FieldKind::Money : FieldKind::Text,
                                   rs.value(c));
        }
        out.rows << row;
    }
    return out;
}

QString amountRefusal() { return QStringLiteral("金額必須是{數字型態}或{不得小於0}"); }
QString wholeRefusal() { return QStringLiteral("金額必須是{整數},以元為單位"); }
QString goneMessage() { return QStringLiteral("此筆記錄已在其他工作站刪除,沒有寫入任何資料."); }

PostingResult correct(Log log, qint64 rowId, const QString &typedAmount)
{
    const QString text = typedAmount.trimmed();
    // The checks go from general to narrow so that the message fits the mistake: empty text, text
    // that is no number and -5 stop here, 12.5 stops at wholeNumber, and a whole number outside
    // the field's rule stops at FieldReader. All of them come before the transaction, so a
    // rejected amount never locks a row.
    if (text.isEmpty() || !Money::parse(text) || *Money::parse(text) < Money::whole(0))
        return PostingResult::refusal(amountRefusal());
    const std::optional<qint64> amount = NumberText::wholeNumber(text);
    if (!amount)
        return PostingResult::refusal(wholeRefusal());
    if (const FieldReader::Reading r = FieldReader::read(FieldReader::wholeAmount(QStringLiteral("金額")), text); !r)
        return PostingResult::refusal(r.refusal);

    const QString table = tableOf(log);
    const Dialect &d = shopDb().dialect();
    const auto failure = [](const QString &why) {
        return PostingResult::failure(QStringLiteral("金額沒有修改,沒有寫入任何資料：") + why);
    };
    // Opened before the read so that the row lock from forUpdate() lasts until the end. A return
    // ahead of the commit leaves the writes uncommitted, which the wording of failure relies on.
    Transaction tx;
    // The row, then the member: a correction of the same row at another
    // station waits here and then moves the spending from what this one stored.
    const Recordset row = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 員工, 卡號, 日期, 購買金額 FROM %1 WHERE %2 = ?").arg(table, kRowId) + d.forUpdate(), {rowId});
    if (!row.ok())
        return failure(row.error());
    if (row.isEOF())
        return PostingResult::refusal(goneMessage());
    // Measured against the amount stored now, not the one in the list: 300 stored and 500 typed
    // give 200, but 0 if another station has stored 500 meanwhile. Zero skips the shift check and
    // the member's update.
    const qint64 difference = *amount - row.integer(QStringLiteral("購買金額"));
    // The purchase's day, once registered in the shift accounts, keeps its takings.
    if (difference != 0) {
        const QDate day = StoredDate::day(row.value(QStringLiteral("日期")));
        QString why;
        const std::optional<bool> registered = CashRegister::registeredOn(row.text(QStringLiteral("員工")), day, &why);
        // An empty optional means the shift accounts could not be consulted; that stops the
        // correction instead of counting as not registered.
        if (!registered)
            return failure(why);
        if (*registered)
            return PostingResult::refusal(CashRegister::registeredRefusal(day));
    }
    if (const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET 購買金額 = ? WHERE %2 = ?").arg(table, kRowId), {*amount, rowId});
        !r)
        return failure(r.error);
    // The difference is signed, so 300 corrected to 100 takes 200 off the spending. COALESCE
    // counts a NULL total as 0, as NULL plus a number would stay NULL.
    if (difference != 0)
        if (const SqlResult r = MSSQLMod::ExecSql(
                QStringLiteral("UPDATE 客戶資料 SET 消費金額 = COALESCE(消費金額, 0) + ? WHERE 卡號 = ?"),
                {Money::whole(difference).toColumn(), row.text(QStringLiteral("卡號"))});
            !r)
            return failure(r.error);
    const qint64 before = row.integer(QStringLiteral("購買金額"));
    // Written even when the amount is unchanged, with the same value before and after. A failure
    // here also keeps the correction from being committed.
    if (const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 購買金額修正記錄 (員工, 日期, 表名, 列號, 卡號, 購買日期, 原金額, 新金額) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {StaffSession.StaffName, Clock::nowText(), table, rowId, row.text(QStringLiteral("卡號")),
             row.value(QStringLiteral("日期")), before, *amount});
        !r)
        return failure(r.error);
    if (!tx.commit())
        return failure(shopDb().lastError());
    return PostingResult::success({}, difference);
}

}  // namespace PurchaseLogs
