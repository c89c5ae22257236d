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
    if (kind == TemporaryReturn::kPointsClass) {
        if (const auto points = MemberSignIn::pointsBalance(card))
            Txt[19]->setText(points->text());
        if (withLastPurchase)
            if (const auto bought = MemberSignIn::lastPurchasePoints(card))
                Txt[36]->setText(*bought);
    } else if (kind == TemporaryReturn::kMonthlyClass) {
        if (const auto month = MemberSignIn::monthlyAllowance(card)) {
            Txt[20]->setText(QString::number(month->books));
            Txt[21]->setText(month->endText);
        }
    } else if (kind == TemporaryReturn::kZeroRentClass) {
        Recordset rs = MemberSignIn::exactMembers(MemberSignIn::kindOfOption(0), card);
        if (!rs.isEOF()) {
            // The spending, and the debt and deposit an owed or deposit-paid line went back to.
            const MemberSignIn::Member m = MemberSignIn::readMember(rs);
            for (const int box : {14, 16, 26})
                Txt[box]->setText(m.boxes.value(box));
        }
    }
}
