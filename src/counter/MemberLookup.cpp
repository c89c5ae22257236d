#include "counter/MemberLookup.h"

#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

namespace MemberLookup {

namespace {
const QString kPoints = QStringLiteral("點數");
const QString kZeroRent = QStringLiteral("零租");
const QString kMonthly = QStringLiteral("包月");

// Field + "：" + value + "　並非〔...〕", the refusals of both prompts.
QString notA(int field, const QString &value, const QString &what)
{
    return keyField(field).value_or(QString()) + QStringLiteral("：") + value + QStringLiteral("　並非〔") + what
        + QStringLiteral("〕");
}

PostingResult lookupFailed(const QString &error)
{
    return PostingResult::failure(QStringLiteral("查詢會員失敗：") + error);
}
}  // namespace

const QStringList &keyFields()
{
    static const QStringList fields{QStringLiteral("姓名"), QStringLiteral("卡號"), QStringLiteral("電話"),
                                    QStringLiteral("手機"), QStringLiteral("生日"), QStringLiteral("身份證")};
    return fields;
}

std::optional<QString> keyField(int index)
{
    if (index < 0 || index >= keyFields().size())
        return std::nullopt;
    return keyFields().at(index);
}

Matches find(int field, const QString &value, const QString &memberClass)
{
    Matches m;
    const std::optional<QString> column = keyField(field);
    if (!column) {
        m.result = PostingResult::refusal(kPickAField);
        return m;
    }
    QString sql = QStringLiteral("SELECT * FROM 客戶資料 WHERE %1 = ?").arg(*column);
    QVariantList params{value};
    if (!memberClass.isEmpty()) {
        sql += QStringLiteral(" AND 類別 = ?");
        params << memberClass;
    }
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        m.result = lookupFailed(rs.error());
        return m;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        Member one;
        one.rowId = rs.rowId();
        one.card = rs.text(QStringLiteral("卡號"));
        one.name = rs.text(QStringLiteral("姓名"));
        one.memberClass = rs.text(QStringLiteral("類別"));
        one.idNumber = rs.text(QStringLiteral("身份證"));
        one.key = rs.text(*column);
        m.members << one;
    }
    return m;
}

// ---- top-ups -------------------------------------------------------------------

TopUpSearch searchTopUp(TopUp kind, int field, const QString &value)
{
    TopUpSearch s;
    if (!keyField(field)) {
        s.result = PostingResult::refusal(kPickAField);
        return s;
    }
    // Each top-up serves one class; a points top-up falls back on 零租 members
    // only when the key finds no points member at all.
    QString memberClass, refusal;
    switch (kind) {
    case TopUp::None: s.result = PostingResult::refusal({}); return s;
    case TopUp::Points: memberClass = kPoints; break;
    case TopUp::Month:
        memberClass = kMonthly;
        refusal = notA(field, value, QStringLiteral("包月會員"));
        break;
    case TopUp::Disc:
        memberClass = kZeroRent;
        refusal = notA(field, value, QStringLiteral("零租會員"));
        break;
    }
    Matches m = find(field, value, memberClass);
    if (kind == TopUp::Points && m.result && m.members.isEmpty()) {
        m = find(field, value, kZeroRent);
        s.needsConversion = true;
        refusal = notA(field, value, QStringLiteral("點數會員或(零租會員可支援轉點數會員)"));
    }
    if (!m.result) {
        s.result = m.result;
        return s;
    }
    if (m.members.isEmpty()) {
        s.result = PostingResult::refusal(refusal);
        s.needsConversion = false;
        return s;
    }
    s.members = m.members;
    return s;
}

QString conversionQuestion(int field, const QString &value)
{
    return notA(field, value, QStringLiteral("點數會員")) + QStringLiteral("\r\n系統支援{零租}轉{點數}會員,是否要進行轉換?")
        + QStringLiteral("\r\n當確定{零租}轉{點數},★現在若是{租書狀態};請一定要重新登入會員★");
}

PostingResult convertToPoints(const Member &m)
{
    Transaction tx;
    // Only the row chosen, and only while it is still 零租 (another station may
    // have changed it since the search).
    const SqlResult changed =
        MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 類別 = ? WHERE rid = ? AND 類別 = ?"),
                          {kPoints, m.rowId, kZeroRent});
    if (!changed)
        return PostingResult::failure(QStringLiteral("零租轉點數失敗：") + changed.error);
    if (changed.rowsAffected == 0)
        return PostingResult::refusal(QStringLiteral("卡號：") + m.card + QStringLiteral("　已非〔零租會員〕,未轉換"));
    // A balance the card already has is the member's money: it stays.
    const SqlResult added = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) SELECT ?, 0, 100 "
                       "WHERE NOT EXISTS (SELECT 1 FROM 點數會員 WHERE 卡號 = ?)"),
        {m.card, m.card});
    if (!added)
        return PostingResult::failure(QStringLiteral("零租轉點數失敗：") + added.error);
    if (!tx.commit())
        return PostingResult::failure(QStringLiteral("零租轉點數失敗：") + shopDb().lastError());
    return PostingResult::success({}, added.rowsAffected);
}

QString purchaseWindow(TopUp kind)
{
    switch (kind) {
    case TopUp::Points: return QStringLiteral("Frm_user_vipadd");
    case TopUp::Month: return QStringLiteral("Frm_user_monadd");
    case TopUp::Disc: return QStringLiteral("Frm_user_discadd");
    case TopUp::None: break;
    }
    return {};
}

// ---- timed reading -------------------------------------------------------------

Matches searchReading(int field, const QString &value)
{
    Matches m = find(field, value);
    if (m.result && m.members.isEmpty())
        m.result = PostingResult::refusal(notA(field, value, QStringLiteral("會員")));
    return m;
}

ReadingOutcome readingFill(const Member &m)
{
    ReadingOutcome o;
    if (m.memberClass != kPoints) {
        o.fill = ReadingFill{m.card, m.memberClass, QStringLiteral("0")};
        return o;
    }
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 卡號, 點數 FROM 點數會員 WHERE 卡號 = ?"), {m.card});
    if (!rs.ok()) {
        o.result = lookupFailed(rs.error());
        return o;
    }
    if (rs.isEOF()) {
        o.fill = ReadingFill{m.card, kPoints, QStringLiteral("0")};
        o.result = PostingResult::refusal(QStringLiteral("系統在〔點數會員〕未找到卡號：") + m.card);
        return o;
    }
    o.fill = ReadingFill{rs.text(QStringLiteral("卡號")), kPoints, rs.money(QStringLiteral("點數")).text()};
    return o;
}

QString readingWindow(int readingMode)
{
    if (readingMode == 1)
        return QStringLiteral("Frm_user_hour");
    if (readingMode == 2)
        return QStringLiteral("Frm_user_hourend");
    return {};
}

std::optional<std::array<int, 3>> readingBoxes(int readingMode)
{
    if (readingMode == 1)
        return std::array<int, 3>{7, 8, 9};
    if (readingMode == 2)
        return std::array<int, 3>{8, 9, 10};
    return std::nullopt;
}

}  // namespace MemberLookup
