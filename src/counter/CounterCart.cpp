/*
 * Runs the SQL on the station's cart table outside the scan and words the messages that go with
 * it. For a hold, holdRefusal() comes first, then heldLineCount() feeds holdQuestion(), and hold()
 * copies the lines; the cart itself stays until clear() is called. The remaining functions sum the
 * cart's money and work out the deposit estimate from a percentage typed by the operator.
 */
#include "counter/CounterCart.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "core/WalkInCard.h"
#include "db/QueryFacade.h"

namespace CounterCart {

namespace {
// Used by both the count and the copy, so the number in the question and the rows written follow
// one rule. The leading space matters, as the text is joined straight onto the table name.
const QString kHeldLines = QStringLiteral(" WHERE 自還 = 'N' AND 點轉零 = 0");
const QString kRebateCode = QStringLiteral("FEEDBACK");
}  // namespace

QString table()
{
    return QStringLiteral("外租內閱暫存") + StationSuffix();
}

SqlResult clear()
{
    return MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + table());
}

std::optional<qint64> heldLineCount(QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table() + kHeldLines);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    // COUNT(*) yields a row even for an empty cart, so 0 means nothing to hold and an empty
    // optional means the read failed.
    return rs.integer(QStringLiteral("n"));
}

QString holdRefusal(const QString &card)
{
    if (card.trimmed().isEmpty())
        return QStringLiteral("無會員登入,無法保留租書記錄!!");
    if (isWalkInCard(card))
        return QStringLiteral("系統不允許{內閱計本}記錄");
    return {};
}

QString holdQuestion(const QString &card, qint64 lines)
{
    return QStringLiteral("確定要保留 ★會員:") + card + QStringLiteral(" 刷書本數:") + QString::number(lines)
        + QStringLiteral(" 的記錄!?\n系統只保留今日,隔日自動清除!!");
}

// Names the desk's button that brings the held cart back, by its caption.
QString holdDoneMessage()
{
    return QStringLiteral("系統已保留本次的租書記錄,★呼叫方式:利用熱鍵{Home}內的{租書保留帶入}來載入刷書記錄!!");
}

PostingResult hold(const QString &card)
{
    // One statement: the held rows are exactly the lines that qualify now.
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 租書保留 (日期, 卡號, 國際書碼) SELECT ?, ?, "
                                                         "COALESCE(國際書碼, '') FROM ")
                                              + table() + kHeldLines + QStringLiteral(" ORDER BY rid"),
                                          {Clock::todayText(), card});
    // Having no qualifying lines is not an SQL error: the result is then a success with count 0,
    // so count the lines beforehand.
    if (!r)
        return PostingResult::failure(QStringLiteral("租書保留失敗!!\n") + r.error);
    return PostingResult::success(holdDoneMessage(), r.rowsAffected);
}

Money listPriceTotal(QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT SUM(定價) AS total FROM ") + table());
    if (!rs.ok() && error)
        *error = rs.error();
    // A failed read also returns a plain Money value; only the error text tells it apart.
    return rs.ok() ? rs.money(QStringLiteral("total")) : Money();
}

qint64 depositEstimate(Money listPrices, qint64 pct)
{
    // One 100 undoes the hundredths, the other the percent: 250.00 at 50 gives 25000 * 50 / 10000
    // = 125.
    return Money::divide(listPrices.hundredths() * pct, 100 * 100);
}

Money rebateInCart(QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT SUM(租金) AS rebate FROM ") + table()
                                           + QStringLiteral(" WHERE 國際書碼 = ?"),
                                       {kRebateCode});
    if (!rs.ok() && error)
        *error = rs.error();
    return rs.ok() ? rs.money(QStringLiteral("rebate")) : Money();
}

PctAnswer readDepositPct(const QString &typed)
{
    PctAnswer a;
    const QString text = typed.trimmed();
    // Blank input stays Unchanged with no message, so the caller keeps its present percentage.
    if (text.isEmpty())
        return a;
    const std::optional<Money> value = Money::parse(text);
    if (!value) {
        a.kind = PctAnswer::NotNumber;
        a.message = QStringLiteral("折數必須是數值!");
        return a;
    }
    // The range is tested before rounding: 1000 passes, but 1000.4 is refused although it would
    // round to 1000.
    if (*value < Money::whole(0) || *value > Money::whole(1000)) {
        a.kind = PctAnswer::OutOfRange;
        a.message = QStringLiteral("折數必須界於 0 ~ 1000");
        return a;
    }
    a.kind = PctAnswer::Set;
    a.pct = value->roundedToWhole();
    a.message = QStringLiteral("現在預算押金折數設定為:") + typed;
    return a;
}

QString depositPctPrompt()
{
    return QStringLiteral("請輸入{預算押金}的{折數},預設100(依書價)");
}

QString depositPctTitle()
{
    return QStringLiteral("預算押金的折數");
}

}  // namespace CounterCart
