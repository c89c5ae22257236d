#include "reports/CashRegister.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Recordset.h"

#include <optional>

namespace CashRegister {

PostingResult registerCash(const Entry &entry, const QString &staff)
{
    struct Box {
        int index;
        const char *caption;
        const QString *text;
    };
    const Box boxes[] = {{4, "零用金", &entry.pettyCash},
                         {2, "電腦營收", &entry.computed},
                         {3, "實際營收", &entry.actual},
                         {5, "支出", &entry.expenses},
                         {6, "差額", &entry.difference}};
    QVariantList amounts;
    for (const Box &b : boxes) {
        // Only the box that is wrong is named, with what is wrong with it.
        const FieldReader::Reading m = FieldReader::read(FieldReader::signedAmount(QString::fromUtf8(b.caption)), *b.text);
        if (!m)
            return PostingResult::refusal(m.refusal, b.index);
        amounts << m.money.toColumn();
    }
    return PostingResult::of(MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 每日銀收記錄 (員工, 日期, 零用金, 電腦營收, 實際營收, 支出, 差額, 備註) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {staff, Clock::nowText(), amounts[0], amounts[1], amounts[2], amounts[3], amounts[4],
         entry.remark.isNull() ? QStringLiteral("") : entry.remark}));
}

Records list(const ShiftReport::Filter &filter)
{
    Records out;
    out.headers = {QStringLiteral("員工"), QStringLiteral("日期"),     QStringLiteral("零用金"),
                   QStringLiteral("支出"), QStringLiteral("差額"),     QStringLiteral("電腦營收"),
                   QStringLiteral("實際營收"), QStringLiteral("備註")};
    QVariantList params;
    const QString where = ShiftReport::rangeCondition(filter, ShiftReport::periodOf(filter), QStringLiteral("日期"),
                                                      ShiftReport::DateKind::DateTime, QStringLiteral("員工"), params);
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 員工, 日期, 零用金, 支出, 差額, 電腦營收, 實際營收, 備註 FROM 每日銀收記錄 WHERE ") + where +
            QStringLiteral(" ORDER BY 員工 ASC, 日期 DESC, rid"),
        params);
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    const auto amount = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromColumn(v).text(); };
    for (const QVariantList &r : rs.rows()) {
        const QDateTime when = StoredDate::dateTime(r.value(1));
        out.rows << QStringList{r.value(0).toString(),
                                when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : r.value(1).toString(),
                                amount(r.value(2)), amount(r.value(3)), amount(r.value(4)), amount(r.value(5)),
                                amount(r.value(6)), r.value(7).toString()};
        out.expenses += Money::fromColumn(r.value(3));
        out.difference += Money::fromColumn(r.value(4));
        out.computed += Money::fromColumn(r.value(5));
        out.actual += Money::fromColumn(r.value(6));
    }
    return out;
}

QString totalCaption(const QString &prefix, Money total) { return prefix + total.text(); }

}  // namespace CashRegister
