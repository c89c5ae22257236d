// The temporary return (F5, 臨時退書) as a view over CounterReturns: Enter
// in the scan box takes the book back on the day it was rented, the holder
// into the member panel, the unreturned-books question (answered 〔是〕, the
// ticked books of today go back together), the refund totals and the grid of
// the lines taken back. What it reads and posts is TemporaryReturn.

#include "counter/Frm_user_bk.h"

#include "counter/MemberSignIn.h"
#include "counter/TemporaryReturn.h"
#include "ui/FlexGrid.h"

#include <QLineEdit>

void Frm_user_bk::CancelBk(const QString &code)
{
    // The same road as the direct return; CounterReturns in the temporary
    // mode answers with the lines taken back and their refunds.
    ReturnBk(code);
}

void Frm_user_bk::showTakenBack(const QList<TemporaryReturn::Line> &lines)
{
    HFGrid->setData(TemporaryReturn::gridHeaders(), TemporaryReturn::gridRows(lines));
    for (int i = 1; i <= int(lines.size()); ++i)
        HFGrid->setTextMatrix(i, 0, QString::number(i));
    // Dates shown as days; each column as wide as its texts in the grid's own
    // font, so no code or date is cut.
    MSHFGIRDMod::fitColumns(HFGrid, {.dates = MSHFGIRDMod::DateCells::DayOrTime, .measureShown = true});
    HFGrid->resizeColumnsToContents();
    for (int column : TemporaryReturn::kHiddenGridColumns)
        HFGrid->setColWidth(column, 0);
}

void Frm_user_bk::refreshRefundFields(const CounterReturns::Member &member, bool withLastPurchase)
{
    const QString &card = member.card;
    const QString &kind = member.memberClass;
    std::optional<Money> points;
    std::optional<QString> bought;
    std::optional<MemberSignIn::MonthlyAllowance> month;
    std::optional<MemberSignIn::Member> m;
    // Read off the screen's thread, as the take-back itself.
    offScreen([&] {
        if (kind == TemporaryReturn::kPointsClass) {
            points = MemberSignIn::pointsBalance(card);
            if (withLastPurchase)
                bought = MemberSignIn::lastPurchasePoints(card);
        } else if (kind == TemporaryReturn::kMonthlyClass) {
            month = MemberSignIn::monthlyAllowance(card);
        } else if (kind == TemporaryReturn::kZeroRentClass) {
            Recordset rs = MemberSignIn::exactMembers(MemberSignIn::kindOfOption(0), card);
            if (!rs.isEOF())
                m = MemberSignIn::readMember(rs);
        }
    });
    if (points)
        Txt[19]->setText(points->text());
    if (bought)
        Txt[36]->setText(*bought);
    if (month) {
        Txt[20]->setText(QString::number(month->books));
        Txt[21]->setText(month->endText);
    }
    // The spending, and the debt and deposit an owed or deposit-paid line went back to.
    if (m)
        for (const int box : {14, 16, 26})
            Txt[box]->setText(m->boxes.value(box));
}
