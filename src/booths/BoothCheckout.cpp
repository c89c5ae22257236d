/*
 * Prices a booth's running session into a bill and later posts that same bill. load() fills the
 * text fields, the lines, the amount due and the private record of what was priced; close(),
 * change() and receipt() then work from that state and price nothing again. Before writing,
 * close() compares the record with the database, so a booth or order changed since load() is
 * refused instead of being posted with an old price. load() must therefore run first, and again
 * after a refusal that reports a change.
 */
#include "booths/BoothCheckout.h"

#include "booths/BoothTariffs.h"
#include "booths/TimedReading.h"
#include "booths/UserCHSMod.h"
#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Money.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/ReceiptSerial.h"
#include "db/Transaction.h"

#include <QHash>

#include <algorithm>

using BoothBill::Line;

namespace {

// A null column reads as an empty string, so a booth with a null card simply skips the member
// lookup.
QString textOf(const Recordset &rs, const QString &column) { return rs.isNull(column) ? QString() : rs.text(column); }


}  // namespace

// Code "A1", name "Tea", price "30" and quantity 2 give "A1#Tea $30 x 2".
QString BoothCheckout::foodItem(const QString &code, const QString &name, const QString &price, qint64 quantity)
{
    return code + QStringLiteral("#") + name + QStringLiteral(" $") + price + QStringLiteral(" x ")
        + QString::number(quantity);
}

// Resets the whole object first, so a second load() leaves no lines, food rows or refusal from the
// one before. Success means the bill could be read, not that it can be posted: a pricing problem
// goes into m_billRefusal, which only close() acts on.
PostingResult BoothCheckout::load(qint64 serial, const QDateTime &now)
{
    *this = BoothCheckout();
    m_serial = serial;
    Txt[8] = QStringLiteral("0天0時0分0秒");
    Txt[9] = QStringLiteral("否");

    // Only a row in state '1' counts as in use. Otherwise the session stays empty, m_inUse stays
    // false and no time lines are priced.
    const Recordset booth = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號, 方式, 人數, 開始, 包時 FROM 包廂設定 WHERE 序號 = ? AND 狀態 = '1'"), {serial});
    if (!booth.ok())
        return PostingResult::failure(booth.error());
    BoothBill::Session session;
    if (!booth.isEOF()) {
        m_inUse = true;
        session = {textOf(booth, QStringLiteral("卡號")), textOf(booth, QStringLiteral("方式")),
                   textOf(booth, QStringLiteral("人數")), textOf(booth, QStringLiteral("開始")),
                   textOf(booth, QStringLiteral("包時"))};
        m_start = session.start;
        m_people = booth.integer(QStringLiteral("人數"));
        // A null 包時 becomes an empty string here. close() binds it as a real "" because it is
        // compared with COALESCE(包時, ''), and a comparison with SQL NULL matches no row.
        m_deadline = booth.value(QStringLiteral("包時")).toString();
        Txt[0] = session.card;
        // Kept as the display name; close() turns it back into the code with modeCode() when it
        // writes the bill.
        Txt[3] = BoothBill::modeName(session.mode);
        Txt[4] = session.people;
        Txt[5] = session.start;
        Txt[6] = session.deadline;
        Txt[7] = Clock::sessionStartText(now);
        const QDateTime start = StoredDate::sessionTime(session.start);
        // A start that cannot be parsed leaves the defaults set above, zero elapsed time and "否".
        if (start.isValid()) {
            Txt[8] = BoothBill::elapsedText(start, now);
            Txt[9] = BoothBill::daysCrossed(start, now) > 0 ? QStringLiteral("是") : QStringLiteral("否");
        }
    }

    if (!Txt[0].isEmpty()) {
        const Recordset member = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 姓名, 類別, 性別 FROM 客戶資料 WHERE 卡號 = ? ORDER BY rid"), {Txt[0]});
        if (!member.ok())
            return PostingResult::failure(member.error());
        // When several member rows share the card, the one with the lowest rid is shown. A card
        // with no member leaves name and class blank and does not stop the bill.
        if (!member.isEOF()) {
            Txt[1] = textOf(member, QStringLiteral("姓名"));
            Txt[2] = textOf(member, QStringLiteral("類別")) + QStringLiteral("/") + textOf(member, QStringLiteral("性別"));
        }
    }

    if (m_inUse) {
        QHash<QString, BoothBill::Tariff> tariffs;
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 包廂計費設定 WHERE 序號 = ? ORDER BY rid"), {serial});
        if (!rs.ok())
            return PostingResult::failure(rs.error());
        for (; !rs.isEOF(); rs.MoveNext()) {
            const QString weekday = textOf(rs, QStringLiteral("星期")).trimmed();
            // The first row by rid wins for a weekday, so a duplicate tariff row further down has
            // no effect on the price.
            if (!tariffs.contains(weekday))
                tariffs.insert(weekday, BoothTariffs::billTariff(rs));
        }
        BoothBill::Overnight overnight;
        // The overnight price is looked up by the number of people, not by booth. With no matching
        // row, the default Overnight is passed on to timeLines().
        const Recordset night = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 小時, 費用 FROM 包廂過夜設定 WHERE 人數 = ? ORDER BY rid"),
            {BoothBill::peopleOf(session.people)});
        if (!night.ok())
            return PostingResult::failure(night.error());
        if (!night.isEOF())
            overnight = {night.integer(QStringLiteral("小時")), night.money(QStringLiteral("費用")).roundedToWhole()};
        // A price the bill needs that the row leaves null is never read as 0:
        // the bill is shown but not posted, naming the row.
        if (session.mode == QStringLiteral("2") && !night.isEOF() && night.isNull(QStringLiteral("費用")))
            m_billRefusal = unsetPriceMessage(QStringLiteral("包廂過夜設定"), QStringLiteral("人數 =") + session.people,
                                              QStringLiteral("費用"));
        // The lookup passed in does two jobs: it returns the tariff of the weekday asked for, and
        // it records a refusal if that tariff lacks a price this mode needs. Only weekdays the
        // pricing asks for are checked, so a gap in another day's row does not block the bill.
        lines = BoothBill::timeLines(
            session, now,
            [&](const QString &weekday) -> std::optional<BoothBill::Tariff> {
                const auto it = tariffs.constFind(weekday);
                if (it == tariffs.constEnd())
                    return std::nullopt;
                const QStringList unset = BoothBill::unsetPricesNeeded(*it, session.mode);
                // The first reason found is kept, so an overnight price refusal set above is not
                // replaced by one from a tariff row.
                if (m_billRefusal.isEmpty() && !unset.isEmpty())
                    m_billRefusal = unsetPriceMessage(QStringLiteral("包廂計費設定"), QStringLiteral("星期 =") + weekday,
                                                      unset.first());
                return *it;
            },
            overnight);
    }

    // The open order, whether or not the booth is still in use: 結帳 then refuses.
    Recordset food = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT rid, 條碼, 品名, 數量, 單價, 金額 FROM 點餐暫存 WHERE ") + UserCHSMod::kSessionOrder
            + QStringLiteral(" ORDER BY rid"),
        UserCHSMod::SessionOrderParams(serial, m_start));
    if (!food.ok())
        return PostingResult::failure(food.error());
    for (; !food.isEOF(); food.MoveNext()) {
        // The row ids are collected in rid order. close() reads the order again in the same
        // sequence and compares the two lists one by one.
        const FoodRow row{food.rowId(), textOf(food, QStringLiteral("條碼")), food.integer(QStringLiteral("數量"))};
        m_food << row;
        // Numbering carries on from the time lines: after two of them, the first food line is
        // number 3.
        lines << Line{lines.size() + 1,
                      foodItem(row.code, textOf(food, QStringLiteral("品名")), food.money(QStringLiteral("單價")).text(),
                               row.quantity),
                      food.integer(QStringLiteral("金額"))};
    }

    // An empty bill gets no total line, which lets close() test lines.isEmpty() to find that there
    // is nothing to pay.
    if (!lines.isEmpty()) {
        // Food lines below 0 are returns; the time lines never are.
        const qsizetype timeLines = lines.size() - m_food.size();
        Money sum;
        bool outOfRange = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Line &line = lines.at(i);
            if (i < timeLines && line.amount < 0 && m_billRefusal.isEmpty())
                m_billRefusal = negativeTimeMessage();
            // Each line goes through the range-checked arithmetic, so an overflow in the
            // conversion or the addition shows up as an empty optional instead of a wrapped sum.
            const std::optional<Money> amount = MoneyRange::multiply(Money::whole(1), line.amount);
            const std::optional<Money> next = amount ? MoneyRange::add(sum, *amount) : std::nullopt;
            if (!next || !MoneyRange::holds(*next)) {
                outOfRange = true;
                // Replaces a refusal set earlier, unlike the negative-time check above, which
                // keeps it.
                m_billRefusal = totalOutOfRangeMessage();
                break;
            }
            sum = *next;
        }
        // Out of range, the total line shows 0; the refusal set in the loop is what keeps that 0
        // from being posted.
        due = outOfRange ? 0 : sum.roundedToWhole();
        lines << Line{lines.size() + 1, QStringLiteral("合計"), due};
    }
    return PostingResult::success();
}

QString BoothCheckout::emptyBillMessage() { return QStringLiteral("沒有消費項目,無法結帳!"); }
QString BoothCheckout::notInUseMessage() { return QStringLiteral("目前包廂狀態不是{使用中},已無法使用!"); }
QString BoothCheckout::orderChangedMessage()
{
    return QStringLiteral("包廂的點餐已被其他工作站變更,請重新開啟結帳!");
}

QString BoothCheckout::negativeTimeMessage()
{
    return QStringLiteral("包廂計時金額小於 0,請先修正〔包廂設定〕的計費,無法結帳!");
}

QString BoothCheckout::unsetPriceMessage(const QString &table, const QString &row, const QString &column)
{
    return BoothTariffs::unsetPriceText(table, row, column, QStringLiteral("無法結帳!"));
}

QString BoothCheckout::totalOutOfRangeMessage()
{
    return QStringLiteral("〔應收〕合計金額超出範圍 (最多 %1),無法結帳!").arg(MoneyRange::kMaxWhole);
}

QString BoothCheckout::paidRefusal(const QString &paid)
{
    // An empty result means the input is accepted. Blank input is accepted here and later counts
    // as 0.
    if (paid.trimmed().isEmpty())
        return {};
    return FieldReader::read(FieldReader::amount(QStringLiteral("實收")), paid).refusal;
}

QString BoothCheckout::shortfallMessage(qint64 due, qint64 paid)
{
    // With 500 due and 300 paid, the missing amount shown is 200.
    return QStringLiteral("實收不足:應收 %1 元,實收 %2 元,尚差 %3 元,無法結帳!").arg(due).arg(paid).arg(due - paid);
}

namespace {
// 實收 as the change is figured from it: to the nearest whole 元, 0 when
// nothing was typed (the guest paid what is due).
qint64 paidWhole(const QString &paid) { return Money::leading(paid).roundedToWhole(); }
}  // namespace

// Checks what load() left in memory first, then does all its writing in one transaction. Each
// return before tx.commit() leaves the closing uncommitted, and `number` is set only after the
// commit.
PostingResult BoothCheckout::close(const QString &staff, const QString &paid, const QDateTime &now, qint64 *number)
{
    if (lines.isEmpty())
        return PostingResult::refusal(emptyBillMessage(), EmptyBill);
    if (const QString no = paidRefusal(paid); !no.isEmpty())
        return PostingResult::refusal(no, PaidNotANumber);
    // Cash typed below 應收 (the bill priced again above it) is a shortfall,
    // never change: the guest pays the rest first.
    if (const qint64 p = paidWhole(paid); p != 0 && p < due)
        return PostingResult::refusal(shortfallMessage(due, p), Shortfall);
    if (!m_inUse)
        return PostingResult::refusal(notInUseMessage(), NotInUse);
    if (!m_billRefusal.isEmpty())
        return PostingResult::refusal(m_billRefusal, BillOutOfRange);

    Transaction tx;
    // The booth first, and as the first statement: its row lock (the
    // database's write lock on SQLite) is what a second station closing the
    // same booth waits on, and then finds the booth no longer in use.
    SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 包廂設定 SET 開始 = '', 包時 = '', 人數 = 0, 狀態 = '0', 卡號 = '', "
                                                   "方式 = '0', 備註 = '', 提醒 = 0 "
                                                   "WHERE 序號 = ? AND 狀態 = '1' AND COALESCE(開始, '') = ? "
                                                   "AND COALESCE(人數, 0) = ? AND COALESCE(包時, '') = ?"),
                                    {m_serial, m_start, m_people, m_deadline.isEmpty() ? QStringLiteral("") : m_deadline});
    if (!r)
        return PostingResult::failure(r.error);
    // No row matched, so the state, start, people or deadline differs from what load() saw. The
    // query below tells the cases apart by leaving out people and deadline.
    if (r.rowsAffected == 0) {
        // The same group with a person or hours added since the opening: the
        // bill is priced again; another group or a free booth: not in use.
        const QVariant same = shopDb().scalar(
            QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 序號 = ? AND 狀態 = '1' AND COALESCE(開始, '') = ?"),
            {m_serial, m_start});
        if (same.toLongLong() > 0)
            return PostingResult::refusal(UserCHSMod::sessionChangedMessage(m_serial), SessionChanged);
        return PostingResult::refusal(notInUseMessage(), NotInUse);
    }

    // The order billed must be the order moved: a line ordered at another
    // station since the opening would otherwise leave unpaid.
    const QVariantList session = UserCHSMod::SessionOrderParams(m_serial, m_start);
    Recordset order = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT rid FROM 點餐暫存 WHERE ") + UserCHSMod::kSessionOrder + QStringLiteral(" ORDER BY rid"), session);
    if (!order.ok())
        return PostingResult::failure(order.error());
    QList<qint64> stored;
    for (; !order.isEOF(); order.MoveNext())
        stored << order.rowId();
    QList<qint64> billed;
    for (const FoodRow &row : std::as_const(m_food))
        billed << row.rowId;
    // Length and order both count: billed rows 4, 7 against stored rows 4, 7, 9 are refused.
    if (stored != billed)
        return PostingResult::refusal(orderChangedMessage(), OrderChanged);

    const QString day = Clock::dateText(now.date());
    const Recordset last = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT COALESCE(MAX(編號), 0) AS 編號 FROM 包廂消費記錄 WHERE 序號 = ? AND 日期 = ?"), {m_serial, day});
    if (!last.ok())
        return PostingResult::failure(last.error());
    // Numbers start again at 1 for each booth and day; after a highest number of 7 the next bill
    // is 8. The maximum is read after the booth's UPDATE, so a second closing of this booth is
    // already waiting and cannot take the same number.
    const qint64 bill = (last.isEOF() ? 0 : last.integer(QStringLiteral("編號"))) + 1;

    // The end time in Txt[7] was fixed when load() priced the bill, while the date comes from the
    // `now` given to close(). The texts are taken from the public Txt array, so changing an entry
    // after load() changes what is stored.
    r = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 包廂消費記錄 (序號, 員工, 日期, 編號, 金額, 開始, 包時, 結束, 人數, 卡號, 方式, 備註) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                          {m_serial, staff, day, bill, due, Txt[5], Txt[6], Txt[7], BoothBill::peopleOf(Txt[4]), Txt[0],
                           BoothBill::modeCode(Txt[3])});
    if (!r)
        return PostingResult::failure(r.error);
    // The total line is stored as a detail row too. A bill with lines of 300 and 60 also has a row
    // of 360, so adding up its detail rows gives twice the amount.
    for (const Line &line : std::as_const(lines)) {
        r = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 包廂消費明細記錄 (序號, 日期, 編號, 水號, 項目, 金額) VALUES (?, ?, ?, ?, ?, ?)"),
                              {m_serial, day, bill, line.number, line.item, line.amount});
        if (!r)
            return PostingResult::failure(r.error);
    }
    // The items' rows in code order, as every posting takes them.
    QList<const FoodRow *> byCode;
    for (const FoodRow &row : std::as_const(m_food))
        byCode << &row;
    // One fixed order lets two postings that share items update them in the same sequence, so
    // neither holds a row the other needs while waiting for it. Rows with the same code keep their
    // rid order.
    std::stable_sort(byCode.begin(), byCode.end(), [](const FoodRow *a, const FoodRow *b) { return a->code < b->code; });
    for (const FoodRow *row : std::as_const(byCode)) {
        // A returned item has a negative quantity, so -1 puts one back into stock. A code with no
        // stock row updates nothing and does not stop the closing, since only a failed statement
        // is checked.
        r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 庫存 = COALESCE(庫存, 0) - ? WHERE 國際書碼 = ?"),
                              {row->quantity, row->code});
        if (!r)
            return PostingResult::failure(r.error);
    }
    // The copy must come before the DELETE below, which removes its source rows. The day and bill
    // number are bound ahead of the session values because their placeholders stand in the SELECT
    // list, before the WHERE.
    r = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 點餐記錄 (序號, 日期, 編號, 條碼, 品名, 數量, 單價, 金額, 開始) "
                                         "SELECT 序號, ?, ?, 條碼, 品名, 數量, 單價, 金額, 開始 FROM 點餐暫存 WHERE ")
                              + UserCHSMod::kSessionOrder + QStringLiteral(" ORDER BY rid"),
                          QVariantList{day, bill} + session);
    if (!r)
        return PostingResult::failure(r.error);
    r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 點餐暫存 WHERE ") + UserCHSMod::kSessionOrder, session);
    if (!r)
        return PostingResult::failure(r.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    // Cleared only after the commit, so a second close() on this object is refused. The lines and
    // the amount due stay, so the receipt can still be made.
    m_inUse = false;
    if (number)
        *number = bill;
    return PostingResult::success({}, 1);
}

QString BoothCheckout::change(const QString &paid) const
{
    // With 500 due, a typed 300 reads "不足 200"; blank or 0 is left to changeText().
    if (const qint64 p = paidWhole(paid); p != 0 && p < due)
        return QStringLiteral("不足 ") + QString::number(due - p);
    return BoothBill::changeText(QString::number(due), paid);
}

QStringList BoothCheckout::receiptLines(qint64 serial, const QDateTime &now, const QString &caption,
                                        const QList<Line> &lines, qint64 due, const QString &paid)
{
    QStringList out = TimedReading::receiptHead(serial, now);
    out << caption;
    for (const Line &line : lines)
        out << QString::number(line.number) + QStringLiteral(".") + line.item + QStringLiteral("：")
                   + QString::number(line.amount) + QStringLiteral(" 元");
    out << TimedReading::receiptRule();
    const QString dueText = QString::number(due);
    out << QStringLiteral("應收：") + dueText + QStringLiteral(" 元");
    const QString change = BoothBill::changeText(dueText, paid);
    // Exact payment prints neither line. The comparison uses the rounded amount, but the receipt
    // shows 實收 as it was typed.
    if (paidWhole(paid) > due)
        out << QStringLiteral("實收：") + paid + QStringLiteral(" 元") << QStringLiteral("找零：") + change + QStringLiteral(" 元");
    return out;
}

BoothCheckout::Receipt BoothCheckout::receipt(const QString &caption, const QString &paid, const QDateTime &now) const
{
    Receipt out;
    if (const QString no = paidRefusal(paid); !no.isEmpty()) {
        out.result = PostingResult::refusal(no, PaidNotANumber);
        return out;
    }
    // PRINTOUTX is shared station state and is updated before the lines are built from it. If no
    // serial is drawn, it keeps its value.
    if (const std::optional<qint64> serial = ReceiptSerial::next(now.date()))
        ShopSettings.PRINTOUTX = *serial;
    out.lines = receiptLines(ShopSettings.PRINTOUTX, now, caption, lines, due, paid);
    out.result = PostingResult::success();
    return out;
}
