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

Money total(const Amounts &amounts)
{
    Money sum;
    for (int t = 0; t < TermCount; ++t)
        sum += subtracted(Term(t)) ? -amounts[size_t(t)] : amounts[size_t(t)];
    return sum;
}

}  // namespace Takings
