#include "counter/TemporaryReturn.h"

#include "core/Clock.h"
#include "core/StoredDate.h"
#include "counter/BookReturn.h"
#include "counter/Bookings.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <algorithm>

namespace TemporaryReturn {

namespace {
const QString kLive = QStringLiteral("外租內閱");
const QString kHistory = QStringLiteral("外租內閱歷史");
const QString kTakeOut = QStringLiteral("外租");

const QString kColumns = QStringLiteral(
    "rid, 日期, 卡號, 會員類別, 國際書碼, 店內書碼, 書名, 集數, 書籍類別, 排放櫃位, 動作, 租金, 租況, 還書日期, 數量, "
    "方案備註, 折數, 限還日期, 逾期金, 逾期停止");

// A live row with the same card, code and rental day and time as an open
// history row is the same line, left behind by the history move.
const QString kTwinInHistory = QStringLiteral(
    "EXISTS (SELECT 1 FROM 外租內閱歷史 h WHERE h.租況 = '已租' AND h.卡號 = l.卡號 AND h.國際書碼 = l.國際書碼 "
    "AND COALESCE(h.日期, '') = COALESCE(l.日期, '') AND COALESCE(h.租書時間, '') = COALESCE(l.租書時間, ''))");

Line readLine(const Recordset &rs)
{
    Line l = RentalLine::read(rs);
    l.table = rs.integer(QStringLiteral("來源序")) == 0 ? kHistory : kLive;
    return l;
}

std::optional<QList<Line>> openLines(const QString &column, const QString &value, QString *error)
{
    const QString sql = QStringLiteral("SELECT 0 AS 來源序, %1 FROM 外租內閱歷史 WHERE %2 = ? AND 租況 = '已租' "
                                       "UNION ALL "
                                       "SELECT 1 AS 來源序, %1 FROM 外租內閱 l WHERE l.%2 = ? AND l.租況 = '已租' "
                                       "AND NOT %3 ORDER BY 來源序, rid")
                            .arg(kColumns, column, kTwinInHistory);
    Recordset rs = MSSQLMod::OpenSqlRs(sql, {value, value});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Line> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out << readLine(rs);
    return out;
}

PostingResult failed(const SqlResult &r) { return PostingResult::failure(r.error); }
}  // namespace

std::optional<QList<Line>> openLinesOfCode(const QString &code, QString *error)
{
    return openLines(QStringLiteral("國際書碼"), code, error);
}

std::optional<QList<Line>> openLinesOfCard(const QString &card, QString *error)
{
    return openLines(QStringLiteral("卡號"), card, error);
}

QString notLentMessage(const QString &code)
{
    return BookReturn::notLentMessage(code);
}

QString tooLateMessage(const QString &code, const QDate &rentedOn)
{
    return QStringLiteral("〔國際書碼/店內書碼〕：") + code + QStringLiteral("　於：") + rentedOn.toString(QStringLiteral("yyyy/M/d"))
         + QStringLiteral("　借閱,已超過退書時間.");
}

bool takesBack(const Line &line, const QDate &today)
{
    return !line.rentedOn.isValid() || today <= line.rentedOn;
}

qint64 refundRate(const Line &line)
{
    if (!line.discountPct || *line.discountPct == 100 || line.action != kTakeOut)
        return 100;
    return *line.discountPct;
}

Money refund(Money rent, qint64 rate)
{
    // In full the rent comes back to the hundredth, as it was taken. At a
    // rate it is cut down, not rounded: the member gets back no more than the
    // whole 元 or points the rate leaves (integer division truncates toward zero).
    if (rate == 100)
        return rent;
    return Money::whole(rent.hundredths() * rate / 10000);
}

QString closedElsewhereMessage(const QString &code)
{
    return QStringLiteral("〔國際書碼/店內書碼〕：") + code + QStringLiteral("　已在其他櫃台退還,本次不再退費.");
}

TakenBack takeBack(const Line &line, const QString &memberClass, const QString &staff, const QDateTime &now)
{
    TakenBack out;
    if ((line.table != kLive && line.table != kHistory) || line.rid <= 0) {
        out.result = PostingResult::failure(QStringLiteral("退書資料不完整"));
        return out;
    }
    const QString day = Clock::dateText(now.date());
    const QString stamp = Clock::dateTimeText(now);
    const qint64 rate = refundRate(line);
    const Money back = refund(line.rent, rate);
    const QString other = line.table == kLive ? kHistory : kLive;
    // A rent rebate not credited yet goes with the rental; a credited one stays.
    const QString close = QStringLiteral(
        "SET 租況 = '已退', 還書日期 = ?, 還書時間 = ?, "
        "回饋金 = CASE WHEN COALESCE(回饋, '') = 'Y' THEN 回饋金 ELSE 0 END, "
        "生效日期 = CASE WHEN COALESCE(回饋, '') = 'Y' THEN 生效日期 ELSE NULL END");

    Transaction tx;
    // The refund and the copy restocked are the line's as it was read: it is
    // closed only while it still holds that card, copy and rent.
    const SqlResult closed = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE %1 %2 WHERE rid = ? AND 租況 = '已租' AND 卡號 = ? AND 國際書碼 = ? AND COALESCE(租金, 0) = ?")
            .arg(line.table, close),
        {day, stamp, line.rid, line.card, line.code, line.rent.toColumn()});
    if (!closed) {
        out.result = failed(closed);
        return out;
    }
    if (closed.rowsAffected != 1) {
        QString why;
        const QVariant state =
            shopDb().scalar(QStringLiteral("SELECT 租況 FROM %1 WHERE rid = ?").arg(line.table), {line.rid}, &why);
        if (!why.isEmpty())
            out.result = PostingResult::failure(why);
        else if (state.toString() == QStringLiteral("已租"))
            out.result = PostingResult::refusal(BookReturn::lineChangedMessage(line.code), LineChanged);
        else
            out.result = PostingResult::refusal(closedElsewhereMessage(line.code), ClosedElsewhere);
        return out;
    }
    // The twin's card, code and times are each the line's own, read by its
    // row id: the server then seeks the card's open lines of that code in
    // the card's index. Joined to the line instead, PostgreSQL walked every
    // open line of the other table from its state index.
    const QString own = QStringLiteral("(SELECT %1 FROM ") + line.table + QStringLiteral(" WHERE rid = ?)");
    const SqlResult twin = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE %1 %2 WHERE rid = (SELECT o.rid FROM %1 o WHERE o.租況 = '已租' "
                       "AND o.卡號 = %3 AND o.國際書碼 = %4 AND COALESCE(o.日期, '') = %5 "
                       "AND COALESCE(o.租書時間, '') = %6 ORDER BY o.rid%7)")
            .arg(other, close, own.arg(QStringLiteral("卡號")), own.arg(QStringLiteral("國際書碼")),
                 own.arg(QStringLiteral("COALESCE(日期, '')")), own.arg(QStringLiteral("COALESCE(租書時間, '')")),
                 shopDb().dialect().limit(1)),
        {day, stamp, line.rid, line.rid, line.rid, line.rid});
    if (!twin) {
        out.result = failed(twin);
        return out;
    }
    if (rate != 100) {
        const SqlResult logged = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, '1')"),
            {staff, day, line.card, memberClass, line.rent.toColumn(), rate, back.toColumn()});
        if (!logged) {
            out.result = failed(logged);
            return out;
        }
    }
    if (const PostingResult flagged = Bookings::flagOnTemporaryReturn(line.code); !flagged) {
        out.result = flagged;
        return out;
    }
    const SqlResult restocked = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 1, 租書日期 = NULL, 限還日期 = NULL, 卡號 = '' WHERE 國際書碼 = ?"),
        {line.code});
    if (!restocked) {
        out.result = failed(restocked);
        return out;
    }
    // The member's first row of the class table; none: the refund is skipped.
    const QString first = QStringLiteral("rid = (SELECT rid FROM %1 WHERE 卡號 = ? ORDER BY rid%2)");
    const QString limit = shopDb().dialect().limit(1);
    SqlResult refunded{true, {}, 0, {}};  // a class without a table: nothing to give back
    if (memberClass == kPointsClass) {
        refunded = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 + ?, 免本 = 免本 + ? WHERE ")
                + first.arg(QStringLiteral("點數會員"), limit),
            {back.toColumn(), line.planNote == kFreeBookNote ? 1 : 0, line.card});
    } else if (memberClass == kMonthlyClass) {
        refunded = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 包月會員 SET 書數 = 書數 + ? WHERE ") + first.arg(QStringLiteral("包月會員"), limit),
            {line.count, line.card});
    } else if (memberClass == kZeroRentClass) {
        refunded = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 客戶資料 SET 消費金額 = 消費金額 - ? WHERE ") + first.arg(QStringLiteral("客戶資料"), limit),
            {back.toColumn(), line.card});
    }
    if (!refunded) {
        out.result = failed(refunded);
        return out;
    }
    // What the checkout moved to the debt (轉欠) was never paid: it comes off
    // the debt, as far as the debt still holds it. A deposit payer's rent
    // came out of the deposit and goes back into it. Only the rest of the
    // refund is handed out.
    Money marked, owedBack, depositBack;
    if (memberClass == kZeroRentClass) {
        QString why;
        const QVariant owed = shopDb().scalar(
            QStringLiteral("SELECT COALESCE(轉欠, 0) FROM %1 WHERE rid = ? AND 會員類別 = ?").arg(line.table),
            {line.rid, kZeroRentClass}, &why);
        if (!why.isEmpty()) {
            out.result = PostingResult::failure(why);
            return out;
        }
        marked = std::min(Money::fromColumn(owed), back);
        const QString memberRow = first.arg(QStringLiteral("客戶資料"), limit);
        Recordset member = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 租扣押, 押金, 租欠金額 FROM 客戶資料 WHERE ") + memberRow + shopDb().dialect().forUpdate(),
            {line.card});
        if (!member.ok()) {
            out.result = PostingResult::failure(member.error());
            return out;
        }
        if (!member.isEOF()) {
            const Money debt = member.money(QStringLiteral("租欠金額"));
            const Money held = member.money(QStringLiteral("押金"));
            owedBack = std::clamp(debt, Money(), marked);
            if (member.integer(QStringLiteral("租扣押")) == 1)
                depositBack = back - marked;
            if (owedBack > Money() || depositBack > Money()) {
                const SqlResult moved = MSSQLMod::ExecSql(
                    QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 - ?, 押金 = 押金 + ? WHERE ") + memberRow,
                    {owedBack.toColumn(), depositBack.toColumn(), line.card});
                if (!moved) {
                    out.result = failed(moved);
                    return out;
                }
            }
            if (owedBack > Money()) {
                const SqlResult logged = MSSQLMod::ExecSql(
                    QStringLiteral("INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠, 備註) VALUES (?, ?, ?, ?, ?, ?)"),
                    {staff, stamp, line.card, debt.toColumn(), (debt - owedBack).toColumn(),
                     QStringLiteral("臨時退書,退回轉欠金額:") + owedBack.text()});
                if (!logged) {
                    out.result = failed(logged);
                    return out;
                }
            }
            // The deposit's own log: the rent it paid, given back (a negative 租金).
            if (depositBack > Money()) {
                const SqlResult logged = MSSQLMod::ExecSql(
                    QStringLiteral("INSERT INTO 零租扣押金記錄 (員工, 日期, 卡號, 類別, 租金, 原押金, 餘押金, 備註) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {staff, day, line.card, memberClass, (-depositBack).toColumn(), held.toColumn(),
                     (held + depositBack).toColumn(), QStringLiteral("臨時退書,退回押金")});
                if (!logged) {
                    out.result = failed(logged);
                    return out;
                }
            }
        }
    }
    // The line's rent leaves the takings today, under this staff (the line's
    // own day keeps what it counted), all but the part the refund took off
    // the debt: that part was never in the drawer. What the rate keeps is
    // put back by the 租書折扣 row above, so the takings move by the cash
    // handed out alone. At a rate the refund may be less than the line's
    // 轉欠: the rest of it stays owed and counts only when repaid, so it
    // leaves here too, against the kept part the 租書折扣 row puts back
    // (which the member's spending keeps whole). A 轉欠 repaid since is no
    // longer on the debt: it goes back in cash and leaves the takings.
    const SqlResult dated = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 臨時退書記錄 (員工, 日期, 卡號, 會員類別, 國際書碼, 租書日期, 租金) "
                       "SELECT ?, ?, 卡號, 會員類別, 國際書碼, 日期, COALESCE(租金, 0) - CASE WHEN 會員類別 = '零租' "
                       "THEN ? ELSE 0 END FROM %1 WHERE rid = ? AND 會員類別 IN ('零租', '內閱')")
            .arg(line.table),
        {staff, stamp, owedBack.toColumn(), line.rid});
    if (!dated) {
        out.result = failed(dated);
        return out;
    }
    if (!tx.commit()) {
        out.result = PostingResult::failure(shopDb().lastError());
        return out;
    }
    out.result = PostingResult::success({}, 1);
    out.refund = back - owedBack - depositBack;
    out.owedBack = owedBack;
    out.depositBack = depositBack;
    out.books = line.count;
    return out;
}

Batch takeBackTicked(const QString &card, const QString &memberClass, const QStringList &codes,
                     const QString &staff, const QDateTime &now)
{
    Batch out;
    QStringList ticked;
    for (const QString &code : codes) {
        if (code.isEmpty())
            break;
        ticked << code;
    }
    QString error;
    const std::optional<QList<Line>> open = openLinesOfCard(card, &error);
    if (!open) {
        out.error = error;
        return out;
    }
    // Ticked while the card held it, no copy of it out now: changed since.
    for (const QString &code : std::as_const(ticked))
        if (std::none_of(open->begin(), open->end(), [&code](const Line &l) { return l.code == code; })
            && !out.changed.contains(code))
            out.changed << code;
    for (Line line : *open) {
        if (!ticked.contains(line.code))
            continue;
        if (!takesBack(line, now.date())) {
            out.earlier << line;
            out.lines << line;
            continue;
        }
        const TakenBack t = takeBack(line, memberClass, staff, now);
        if (t.result.failed()) {
            out.error = t.result.message;
            return out;
        }
        if (t.result.refused()) {
            QStringList &refused = t.result.reason == LineChanged ? out.changed : out.closedElsewhere;
            if (!refused.contains(line.code))
                refused << line.code;
            continue;
        }
        line.state = QStringLiteral("已退");
        line.returnedOn = now.date();
        out.lines << line;
        out.books += t.books;
        out.refunds += t.refund;
        out.owedBack += t.owedBack;
        out.depositBack += t.depositBack;
    }
    return out;
}

QString earlierDayMessage(const QList<Line> &earlier)
{
    if (earlier.isEmpty())
        return {};
    QString text = QStringLiteral("下列書籍非今日借閱,已超過退書時間,未退還:");
    for (const Line &l : earlier)
        text += QStringLiteral("\n〔") + l.code + QStringLiteral("〕") + l.title + QStringLiteral(" / 第")
              + l.volume.text() + QStringLiteral("集　於：") + l.rentedOn.toString(QStringLiteral("yyyy/M/d"))
              + QStringLiteral("　借閱");
    return text;
}

QList<ReturnNotice::Row> noticeRows(const QList<Line> &lines, const QString &scannedCode)
{
    QList<ReturnNotice::Row> rows;
    for (const Line &l : lines) {
        ReturnNotice::Row r = ReturnNotice::rowOf(l);
        r.state = l.state;
        r.rentedOn = l.rentedOn;
        rows << r;
    }
    ReturnNotice::numberRows(rows, scannedCode);
    return rows;
}

QStringList gridHeaders()
{
    return {QStringLiteral("國際書碼"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("書籍類別"),
            QStringLiteral("排放櫃位"), QStringLiteral("動作"), QStringLiteral("租金"), QStringLiteral("租況"),
            QStringLiteral("還書日期"), QStringLiteral("店內書碼"), QStringLiteral("數量"), QStringLiteral("方案備註"),
            QStringLiteral("折數")};
}

QList<QVariantList> gridRows(const QList<Line> &lines)
{
    QList<QVariantList> rows;
    for (const Line &l : lines)
        rows << QVariantList{l.code, l.title, l.volume.text(), l.category, l.shelf, l.action, l.rent.text(), l.state,
                             l.returnedOn.isValid() ? Clock::dateText(l.returnedOn) : QString(), l.shopCode, l.count,
                             l.planNote, l.discountPct ? QVariant(*l.discountPct) : QVariant(QString())};
    return rows;
}

}  // namespace TemporaryReturn
