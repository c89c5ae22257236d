#include "reports/CashRegister.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "db/QueryFacade.h"

#include <optional>

namespace CashRegister {

PostingResult registerCash(const Entry &entry, const QString &staff)
{
    const std::pair<int, const QString *> boxes[] = {
        {4, &entry.pettyCash}, {2, &entry.computed}, {3, &entry.actual}, {5, &entry.expenses}, {6, &entry.difference}};
    QVariantList amounts;
    for (const auto &[box, text] : boxes) {
        const std::optional<Money> m = Money::parse(*text);
        if (!m)
            return PostingResult::refusal(kNotNumbers, box);
        amounts << m->toColumn();
    }
    return PostingResult::of(MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 每日銀收記錄 (員工, 日期, 零用金, 電腦營收, 實際營收, 支出, 差額, 備註) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {staff, Clock::nowText(), amounts[0], amounts[1], amounts[2], amounts[3], amounts[4],
         entry.remark.isNull() ? QStringLiteral("") : entry.remark}));
}

}  // namespace CashRegister
