#include "counter/BookReturn.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "counter/Bookings.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

namespace BookReturn {

namespace {
const QString kLive = QStringLiteral("外租內閱");
const QString kHistory = QStringLiteral("外租內閱歷史");
const QString kPointsClass = QStringLiteral("點數");

QString staging()
{
    return QStringLiteral("刷書預表") + StationSuffix();
}

QString otherTable(const QString &table)
{
    return table == kLive ? kHistory : kLive;
}

// The snapshot names only these two tables; anything else would be spliced
// into a statement.
bool isRentalTable(const QString &table)
{
    return table == kLive || table == kHistory;
}

StagedLine readLine(const Recordset &rs)
{
    StagedLine l;
    l.rid = rs.rowId();
    l.sourceTable = rs.text(QStringLiteral("來源表"));
    l.sourceRid = rs.integer(QStringLiteral("來源列"));
    l.card = rs.text(QStringLiteral("卡號"));
    l.memberClass = rs.text(QStringLiteral("會員類別"));
    l.code = rs.text(QStringLiteral("國際書碼"));
    l.category = rs.text(QStringLiteral("書籍類別"));
    l.title = rs.text(QStringLiteral("書名"));
    l.volume = rs.money(QStringLiteral("集數"));
    l.due = StoredDate::date(rs.value(QStringLiteral("限還日期")));
    l.boxDue = StoredDate::date(rs.value(QStringLiteral("限還書箱")));
    l.rate = rs.money(QStringLiteral("逾期金"));
    l.stop = rs.integer(QStringLiteral("逾期停止"));
    l.age = rs.integer(QStringLiteral("新書"));
    return l;
}

std::optional<QList<StagedLine>> linesOf(const QString &sql, const QVariantList &params, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<StagedLine> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out << readLine(rs);
    return out;
}

// After a line turned out closed: the snapshot row shows the rental row as it
// now is, so the return grid and the holder look-up stop offering it.
void showClosedLine(const StagedLine &line)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 租況, 扣金, 還書日期, 還書時間 FROM %1 WHERE rid = ?").arg(line.sourceTable), {line.sourceRid});
    if (rs.isEOF()) {
        (void)MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET 租況 = '已還' WHERE rid = ?").arg(staging()), {line.rid});
        return;
    }
    (void)MSSQLMod::ExecSql(
        QStringLiteral("UPDATE %1 SET 租況 = ?, 扣金 = ?, 還書日期 = ?, 還書時間 = ? WHERE rid = ?").arg(staging()),
        {rs.value(QStringLiteral("租況")), rs.value(QStringLiteral("扣金")), rs.value(QStringLiteral("還書日期")),
         rs.value(QStringLiteral("還書時間")), line.rid});
}
}  // namespace

// ---- the staging table ------------------------------------------------------------

PostingResult fillStaging()
{
    static const QString columns = QStringLiteral(
        "租況, 卡號, 國際書碼, 會員類別, 書籍類別, 書名, 集數, 限還日期, 限還書箱, 排放櫃位, 動作, 扣金, 日期, 新書, "
        "逾期金, 逾期停止, 回饋金");
    // The history's copy is taken; an open live row with the same card, code
    // and rental day and time is the same line and is closed with it.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, 來源表, 來源列) "
                       "SELECT %2, '外租內閱歷史', rid FROM 外租內閱歷史 WHERE 租況 = '已租' "
                       "UNION ALL "
                       "SELECT %2, '外租內閱', rid FROM 外租內閱 l WHERE 租況 = '已租' AND NOT EXISTS ("
                       "SELECT 1 FROM 外租內閱歷史 h WHERE h.租況 = '已租' AND h.卡號 = l.卡號 AND h.國際書碼 = l.國際書碼 "
                       "AND COALESCE(h.日期, '') = COALESCE(l.日期, '') "
                       "AND COALESCE(h.租書時間, '') = COALESCE(l.租書時間, ''))")
            .arg(staging(), columns);
    Transaction tx;
    const SqlResult emptied = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + staging());
    if (!emptied)
        return PostingResult::failure(emptied.error);
    const SqlResult filled = MSSQLMod::ExecSql(sql);
    if (!filled)
        return PostingResult::failure(filled.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, filled.rowsAffected);
}

// ---- who holds the book -----------------------------------------------------------

std::optional<QList<Holder>> holders(const QString &code, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 卡號, 會員類別 FROM %1 WHERE 國際書碼 = ? AND 租況 = '已租' "
                                                      "GROUP BY 卡號, 會員類別 ORDER BY 卡號, 會員類別")
                                           .arg(staging()),
                                       {code});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Holder> out;
    for (; !rs.isEOF() && out.size() < kMaxHolders; rs.MoveNext())
        out << Holder{rs.text(QStringLiteral("卡號")), rs.text(QStringLiteral("會員類別"))};
    return out;
}

QString notLentMessage(const QString &code)
{
    return QStringLiteral("〔國際書碼/店內書碼〕：") + code + QStringLiteral("　未被借出.");
}

QString holderChoicePrompt(const QString &code, const QList<Holder> &list)
{
    QString text = QStringLiteral("國際書碼：") + code + QStringLiteral("　同時被\n");
    for (int i = 0; i < list.size(); ++i)
        text += QStringLiteral("〔 %1.%2 〕{%3}\n").arg(i + 1).arg(list.at(i).card, list.at(i).memberClass);
    return text + QStringLiteral(" 借閱,必須選擇一位歸還書籍");
}

std::optional<int> chosenHolder(const QString &answer, int count)
{
    if (answer.isEmpty())
        return std::nullopt;
    const qint64 hundredths = Money::leading(answer).hundredths();
    if (hundredths <= 0 || hundredths > qint64(count) * 100)
        return std::nullopt;
    const qint64 n = Money::divide(hundredths, 100);
    if (n < 1 || n > count)
        return std::nullopt;
    return int(n - 1);
}

QString memberNotFoundMessage(const QString &card)
{
    return QStringLiteral("在〔客戶資料〕中未找到卡號：") + card + QStringLiteral(" 的會員,請先確認後;再執行〔還書動作〕");
}

QString feeAdjustRefusal(const QString &feeText, const QString &pageCaption, const QString &card)
{
    if (Money::leading(feeText).isZero())
        return QStringLiteral("沒有逾期金,無法調整!");
    if (pageCaption != QStringLiteral("★F3 直接還書") && pageCaption != QStringLiteral("★F4 書箱還書"))
        return QStringLiteral("非還書狀態,無法調整!");
    if (card.isEmpty())
        return QStringLiteral("沒有會員還書,無法調整!");
    return {};
}

// ---- the overdue fee ---------------------------------------------------------------

QString capRemark(qint64 stop)
{
    return QStringLiteral("逾期計算至停租日 - ") + QString::number(stop) + QStringLiteral("天");
}

Fee overdueFee(Money rate, qint64 stop, const QDate &due, const QDate &today, const QString &card)
{
    Fee f;
    if (!due.isValid() || today <= due)
        return f;
    const qint64 days = due.daysTo(today);
    const Money perDay = rate < Money() ? -rate : rate;
    if (stop > 0 && days > stop) {
        f.amount = perDay * stop;
        if (card != kWalkInCard)
            f.remark = capRemark(stop);
    } else {
        f.amount = perDay * days;
    }
    return f;
}

// ---- the open lines of a member -----------------------------------------------------

std::optional<QList<StagedLine>> openLines(const QString &card, const QString &code, QString *error)
{
    return linesOf(QStringLiteral("SELECT * FROM %1 WHERE 卡號 = ? AND 國際書碼 = ? AND 租況 = '已租' ORDER BY 日期, rid")
                       .arg(staging()),
                   {card, code}, error);
}

std::optional<QList<StagedLine>> openLinesOfCard(const QString &card, QString *error)
{
    return linesOf(
        QStringLiteral("SELECT * FROM %1 WHERE 卡號 = ? AND 租況 = '已租' ORDER BY 限還日期, 書名, 集數, rid").arg(staging()),
        {card}, error);
}

// ---- the return of one line -----------------------------------------------------------

QString closedElsewhereMessage(const QString &code)
{
    return QStringLiteral("〔國際書碼/店內書碼〕：") + code + QStringLiteral("　已在其他櫃台還書,本次不再計費.");
}

Returned returnLine(const StagedLine &line, const QString &memberClass, Mode mode, const QDateTime &now)
{
    Returned out;
    if (!isRentalTable(line.sourceTable) || line.sourceRid <= 0) {
        out.result = PostingResult::failure(QStringLiteral("還書預表的資料不完整,請重新進入還書模式"));
        return out;
    }
    const QDate today = now.date();
    out.fee = overdueFee(line.rate, line.stop, mode == BoxReturn ? line.boxDue : line.due, today, line.card);
    const QString day = Clock::dateText(today);
    const QString stamp = Clock::dateTimeText(now);
    const QVariant fee = out.fee.amount.toColumn();

    {
        Transaction tx;
        const SqlResult marked = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET 扣金 = ?, 租況 = '已還', 還書日期 = ?, 還書時間 = ?, 備註 = ? "
                           "WHERE rid = ? AND 租況 = '已租'")
                .arg(line.sourceTable),
            {fee, day, stamp, out.fee.remark, line.sourceRid});
        if (!marked) {
            out.result = PostingResult::failure(marked.error);
            return out;
        }
        if (marked.rowsAffected == 1) {
            // Its open copy in the other rental table, when the history move left one.
            const QString other = otherTable(line.sourceTable);
            const SqlResult twin = MSSQLMod::ExecSql(
                QStringLiteral("UPDATE %1 SET 扣金 = ?, 租況 = '已還', 還書日期 = ?, 還書時間 = ?, 備註 = ? WHERE rid = ("
                               "SELECT o.rid FROM %1 o, %2 s WHERE s.rid = ? AND o.租況 = '已租' AND o.卡號 = s.卡號 "
                               "AND o.國際書碼 = s.國際書碼 AND COALESCE(o.日期, '') = COALESCE(s.日期, '') "
                               "AND COALESCE(o.租書時間, '') = COALESCE(s.租書時間, '') ORDER BY o.rid%3)")
                    .arg(other, line.sourceTable, shopDb().dialect().limit(1)),
                {fee, day, stamp, out.fee.remark, line.sourceRid});
            if (!twin) {
                out.result = PostingResult::failure(twin.error);
                return out;
            }
            if (const PostingResult back = Bookings::flagOnReturn(line.code, today); !back) {
                out.result = back;
                return out;
            }
            const SqlResult restocked = MSSQLMod::ExecSql(
                QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 1, 租書日期 = NULL, 限還日期 = NULL, 卡號 = '' "
                               "WHERE 國際書碼 = ?"),
                {line.code});
            if (!restocked) {
                out.result = PostingResult::failure(restocked.error);
                return out;
            }
            // Debt and points are whole; the line keeps its exact fee.
            const qint64 whole = out.fee.amount.roundedToWhole();
            if (out.fee.amount > Money() && line.card != kWalkInCard) {
                const bool points = memberClass == kPointsClass;
                const SqlResult member = MSSQLMod::ExecSql(
                    points ? QStringLiteral("UPDATE 客戶資料 SET 逾期次數 = 逾期次數 + 1 WHERE 卡號 = ?")
                           : QStringLiteral("UPDATE 客戶資料 SET 逾期次數 = 逾期次數 + 1, 租欠金額 = 租欠金額 + ? WHERE 卡號 = ?"),
                    points ? QVariantList{line.card} : QVariantList{whole, line.card});
                if (!member) {
                    out.result = PostingResult::failure(member.error);
                    return out;
                }
                if (points) {
                    const SqlResult taken = MSSQLMod::ExecSql(
                        QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - ? WHERE 卡號 = ?"), {whole, line.card});
                    if (!taken) {
                        out.result = PostingResult::failure(taken.error);
                        return out;
                    }
                }
            }
            const SqlResult staged = MSSQLMod::ExecSql(
                QStringLiteral("UPDATE %1 SET 扣金 = ?, 租況 = '已還', 還書日期 = ?, 還書時間 = ? WHERE rid = ?").arg(staging()),
                {fee, day, stamp, line.rid});
            if (!staged) {
                out.result = PostingResult::failure(staged.error);
                return out;
            }
            if (!tx.commit()) {
                out.result = PostingResult::failure(shopDb().lastError());
                return out;
            }
            out.result = PostingResult::success({}, 1);
            return out;
        }
    }
    // Another station returned (or took back) the line after this snapshot was taken.
    showClosedLine(line);
    out.result = PostingResult::refusal(closedElsewhereMessage(line.code), ClosedElsewhere);
    out.fee = {};
    return out;
}

TickedOutcome returnTicked(const QString &card, const QString &memberClass, const QStringList &codes, Mode mode,
                           const QDateTime &now)
{
    TickedOutcome out;
    for (const QString &code : codes) {
        if (code.isEmpty())
            break;
        QString error;
        const std::optional<QList<StagedLine>> lines = openLines(card, code, &error);
        if (!lines) {
            out.error = error;
            return out;
        }
        for (const StagedLine &line : *lines) {
            const Returned r = returnLine(line, memberClass, mode, now);
            if (r.result.failed()) {
                out.error = r.result.message;
                return out;
            }
            if (r.result.refused()) {
                if (!out.closedElsewhere.contains(code))
                    out.closedElsewhere << code;
                continue;
            }
            ++out.count;
            out.fees += r.fee.amount;
        }
    }
    return out;
}

Recordset returnGrid(const QString &card)
{
    return MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 租況, 國際書碼, 書名, 集數, 扣金, 限還日期, 還書時間, 日期 AS 租書日期, 書籍類別, 排放櫃位, 動作, "
                       "新書, 回饋金 FROM %1 WHERE 卡號 = ? ORDER BY 租況, 還書時間 DESC, rid")
            .arg(staging()),
        {card});
}

}  // namespace BookReturn
