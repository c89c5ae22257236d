/*
 * Moves a card's due dates off the shop's rest days and books changes to a member's debt. Each
 * writing function checks its refusals or reasons to do nothing first, then opens a Transaction,
 * and reaches commit only after its statements have succeeded. Debt goes through addToDebt, whose
 * affected-row count shows whether the card has a member record, before any log row is inserted.
 * The cash checkout splits deciding from writing: settleCash works out the figures without
 * touching the database, and checkOutCash stores them.
 */
#include "counter/RentalStatus.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/NumberText.h"
#include "core/StoredDate.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "settings/RestDays.h"

namespace RentalStatus {

namespace {
const QString kOut = QStringLiteral("已租");
const QString kTakeOut = QStringLiteral("外租");

// before and after are logged as the caller passes them and are not read back from 客戶資料, while
// addToDebt changes the stored value relatively.
SqlResult logDebtChange(const QString &card, const QString &staff, Money before, Money after, const QString &remark)
{
    return MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠, 備註) VALUES (?, ?, ?, ?, ?, ?)"),
        {staff, Clock::nowText(), card, before.toColumn(), after.toColumn(), remark});
}

// The member's debt changes relative to the stored value, so another
// station's change in between stays in the total.
SqlResult addToDebt(const QString &card, Money amount)
{
    return MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + ? WHERE 卡號 = ?"),
                             {amount.toColumn(), card});
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString padded(int n) { return n < 10 ? QString::number(n) + QLatin1Char(' ') : QString::number(n); }
}  // namespace

// ---- rest days ------------------------------------------------------------------

QList<QDate> activeRestDays()
{
    QList<QDate> out;
    for (const RestDays::Row &r : RestDays::load()) {
        if (r.active.toLongLong() != 1)
            continue;
        // Year, month and day are stored separately and may not form a date; day 31 in a 30-day
        // month makes an invalid QDate and is dropped below.
        const QDate d(int(r.year.toLongLong()), int(r.month.toLongLong()), r.day);
        if (d.isValid())
            out << d;
    }
    return out;
}

QString restDayLines(const QList<QDate> &days)
{
    QString out;
    for (const QDate &d : days)
        out += QString::number(d.year()) + QLatin1Char('/') + twoDigits(d.month()) + QLatin1Char('/') +
               twoDigits(d.day()) + QStringLiteral(" \r\n");
    return out;
}

QString restDayText(const QDate &day)
{
    return QString::number(day.year()) + QLatin1Char('/') + padded(day.month()) + QLatin1Char('/') + padded(day.day());
}

// Counts forward from due, so the result depends on where in the run it falls. With rest days on
// the 5th, 6th and 7th, a due date on the 5th gives 3 and one on the 6th gives 2; both land on the
// 8th. A due date that is no rest day gives 0.
qint64 daysPastRun(const QList<QDate> &restDays, const QDate &due)
{
    if (!restDays.contains(due))
        return 0;
    qint64 k = 1;
    // The month test ends the run at the month's end: a due date on the 31st stops at k = 1 and
    // moves to the 1st.
    while (restDays.contains(due.addDays(k)) && due.addDays(k).month() == due.month())
        ++k;
    return k;
}

PostingResult shiftOffRestDays(const QString &card, QList<MovedRental> *moved)
{
    // The list is emptied first and filled only after the commit, so a caller never sees moves
    // from a call that failed.
    if (moved)
        moved->clear();
    if (isWalkInCard(card))
        return PostingResult::success();
    const QList<QDate> restDays = activeRestDays();
    if (restDays.isEmpty())
        return PostingResult::success();
    Transaction tx;
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1, 國際書碼, 書名, 集數, 限還日期, 限還書箱 FROM 外租內閱 "
                       "WHERE 卡號 = ? AND 租況 = ? AND 動作 = ? AND 休息日 = 0")
            .arg(kRowId),
        {card, kOut, kTakeOut});
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    QList<MovedRental> done;
    for (int i = 0; i < rs.rows().size(); ++i) {
        const QVariantList &row = rs.rows().at(i);
        MovedRental m;
        // The row id selected first is taken through rowIds(), so value(0) is 國際書碼, and the
        // indexes follow the named columns.
        m.code = row.value(0).toString();
        m.title = row.value(1).toString();
        m.volume = Money::fromColumn(row.value(2)).text();
        m.due = StoredDate::date(row.value(3));
        m.box = StoredDate::date(row.value(4));
        // A missing due date is invalid and so never among the rest days, which activeRestDays
        // limits to valid dates; such a rental gives 0 and is left alone.
        const qint64 k = daysPastRun(restDays, m.due);
        if (k == 0)
            continue;
        m.restDay = m.due;
        m.newDue = m.due.addDays(k);
        // The box date moves by the same k as the due date, whether or not it is a rest day
        // itself, so the distance between the two stays the same.
        m.newBox = m.box.isValid() ? m.box.addDays(k) : QDate();
        // 休息日 = 0 again: a row another station moved meanwhile moves once only.
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 外租內閱 SET 休息日 = 1, 限還日期 = ?, 限還書箱 = ? WHERE %1 = ? AND 休息日 = 0")
                .arg(kRowId),
            {Clock::dateText(m.newDue), m.newBox.isValid() ? QVariant(Clock::dateText(m.newBox)) : QVariant(),
             rs.rowIds().at(i)});
        if (!r)
            return PostingResult::failure(r.error);
        // No row changed means the rental no longer had 休息日 = 0. Its cart lines must then stay as
        // they are and it is not reported as moved.
        if (r.rowsAffected == 0)
            continue;
        const Recordset lines = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT %1, 限還日期, 限還書箱 FROM %2 WHERE 卡號 = ? AND 國際書碼 = ?")
                .arg(kRowId, CounterCart::table()),
            {card, m.code});
        if (!lines.ok())
            return PostingResult::failure(lines.error());
        for (int j = 0; j < lines.rows().size(); ++j) {
            // Cart lines are shifted from their own dates, not set to the rental's new ones; a
            // date that is missing is written back as missing.
            const QDate due = StoredDate::date(lines.rows().at(j).value(0));
            const QDate box = StoredDate::date(lines.rows().at(j).value(1));
            const SqlResult c = MSSQLMod::ExecSql(
                QStringLiteral("UPDATE %1 SET 限還日期 = ?, 限還書箱 = ? WHERE %2 = ?").arg(CounterCart::table(), kRowId),
                {due.isValid() ? QVariant(Clock::dateText(due.addDays(k))) : QVariant(),
                 box.isValid() ? QVariant(Clock::dateText(box.addDays(k))) : QVariant(), lines.rowIds().at(j)});
            if (!c)
                return PostingResult::failure(c.error);
        }
        done << m;
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    if (moved)
        *moved = done;
    return PostingResult::success({}, done.size());
}

// ---- debt ---------------------------------------------------------------------

std::optional<qint64> typedDebt(const QString &text)
{
    const std::optional<qint64> n = NumberText::wholeNumber(text);
    if (!n || *n <= 0)
        return std::nullopt;
    return n;
}

QString debtQuestion(const QString &typed)
{
    return QStringLiteral("確定寫入此會員本次租欠金額:") + typed + QStringLiteral(" ? ");
}

QString debtWrittenMessage(const QString &typed)
{
    return QStringLiteral("系統已將租欠金額:") + typed + QStringLiteral(" , 累加儲存至會員內並寫入1筆異動記錄!!\r\n") +
           QStringLiteral("確定後視窗自動關閉!!");
}

PostingResult writeDebt(const QString &card, qint64 amount, Money debtShown, const QString &staff)
{
    if (amount <= 0)
        return PostingResult::refusal(kDebtNotPositive);
    Transaction tx;
    const SqlResult r = addToDebt(card, Money::whole(amount));
    if (!r)
        return PostingResult::failure(r.error);
    // An UPDATE that matches no row is no SQL error, so only the count reveals a card without a
    // member record.
    if (r.rowsAffected == 0)
        return PostingResult::refusal(kNoMemberRecord);
    const SqlResult logged =
        logDebtChange(card, staff, debtShown, debtShown + Money::whole(amount), QStringLiteral("本次租書-欠:") + QString::number(amount));
    if (!logged)
        return PostingResult::failure(logged.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, amount);
}

// ---- zero-rent cash checkout ----------------------------------------------------

CashSettlement settleCash(const CashFigures &f)
{
    // Works in whole amounts and leaves the defaults, meaning nothing to write, when no debt
    // arises or is paid. In the examples below the rent is 50 and the deposit 0.
    CashSettlement s;
    const qint64 debt = f.debt.roundedToWhole();
    // What the cash leaves over once rent and deposit are paid, by the shop's rounding.
    const qint64 d = (f.received - f.rent - f.deposit).roundedToWhole();
    // Without earlier debt only a shortfall counts: received 30 gives d = -20 and a new debt of
    // 20, while received 60 leaves 10 over and writes nothing.
    if (f.debt.isZero()) {
        if (d < 0) {
            s.debtChange = -d;
            s.logChange = true;
            s.before = 0;
            s.after = -d;
            s.remark = QStringLiteral("本次租書-加欠:") + QString::number(-d);
        }
        return s;
    }
    if (debt < 0)
        return s;
    // The cash does not cover rent, deposit and the old debt together. With a debt of 100,
    // received 30 gives d = -20 and a debt of 120; received 80 gives d = 30, so 30 is repaid and
    // 70 remains. At d = 0 the debt stays 100, yet a log row is still requested.
    if (f.rent + f.deposit + f.debt > f.received) {
        if (d <= 0) {
            s.debtChange = -d;
            s.logChange = true;
            s.before = debt;
            s.after = debt - d;
            s.remark = QStringLiteral("本次租書-加欠:") + QString::number(-d);
        } else {
            s.debtChange = -d;
            s.logChange = true;
            s.before = debt;
            s.after = debt - d;
            s.remark = QStringLiteral("本次租書-還欠:") + QString::number(d);
            s.repaid = d;
        }
        return s;
    }
    // The cash covers everything, so the whole debt is cleared: with a debt of 100, received 200
    // repays 100, and the other 50 is not part of the settlement. logChange stays false, so only
    // the repayment row is written.
    s.debtChange = -debt;
    s.before = debt;
    s.repaid = debt;
    return s;
}

PostingResult checkOutCash(const QString &card, const CashFigures &f, const QString &staff)
{
    if (f.memberClass == QStringLiteral("點數"))
        return PostingResult::refusal(kPointsNoCash);
    // Only the deposit must be covered in cash; rent left unpaid is not refused but becomes debt
    // in settleCash.
    if (f.received < f.deposit)
        return PostingResult::refusal(kReceivedBelowDeposit);
    const CashSettlement s = settleCash(f);
    // Returning here also means that a checkout which leaves the debt alone needs no member
    // record.
    if (!s.logChange && s.repaid == 0)
        return PostingResult::success();
    Transaction tx;
    const SqlResult r = addToDebt(card, Money::whole(s.debtChange));
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0)
        return PostingResult::refusal(kNoMemberRecord);
    if (s.logChange) {
        const SqlResult logged = logDebtChange(card, staff, Money::whole(s.before), Money::whole(s.after), s.remark);
        if (!logged)
            return PostingResult::failure(logged.error);
    }
    // A partial repayment writes both this row and the change log; full repayment writes this row
    // alone.
    if (s.repaid > 0) {
        const SqlResult repaid = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 租欠還金 (員工, 日期, 卡號, 原欠, 清還) VALUES (?, ?, ?, ?, ?)"),
            {staff, Clock::todayText(), card, Money::whole(s.before).toColumn(), Money::whole(s.repaid).toColumn()});
        if (!repaid)
            return PostingResult::failure(repaid.error);
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success();
}

Money changeDue(const QString &receivedText, const QString &dueText)
{
    // Nothing past the money range is read: a scanned code is no amount.
    const FieldReader::Reading received = FieldReader::read(FieldReader::amount(kReceivedCaption), receivedText);
    // An unreadable, zero or negative entry shows 0. A readable amount below the due one gives a
    // negative result: 30 against 50 gives -20.
    if (!received || received.money <= Money())
        return Money();
    return received.money - Money::leading(dueText);
}

}  // namespace RentalStatus
