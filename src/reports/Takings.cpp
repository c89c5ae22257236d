/*
 * Adds up one amount per term into the takings, negating those that subtracted names, and gives
 * each term its caption.
 */
#include "reports/Takings.h"

namespace Takings {

bool subtracted(Term term)
{
    switch (term) {
    case DepositsReturned:
    case DepositRents:
    case RentDiscount:
    case Expenses:
    case SpendDiscount:
        return true;
    default:
        return false;
    }
}

QString caption(Term term)
{
    // Indexed by Term, so the captions must keep the order of the enum.
    static const char *const captions[TermCount] = {
        "點數金額", "包月金額", "零租金額", "內閱金額", "租書押金", "退還押金", "租扣押金", "租欠還金", "商品金額",
        "折數金額", "計時金額", "書況收現", "方案金額", "代購訂金", "租書折金", "店內支出", "滿額折金"};
    return term >= 0 && term < TermCount ? QString::fromUtf8(captions[term]) : QString();
}

Money total(const Amounts &amounts)
{
    Money sum;
    for (int t = 0; t < TermCount; ++t)
        sum += subtracted(Term(t)) ? -amounts[size_t(t)] : amounts[size_t(t)];
    return sum;
}

}  // namespace Takings
