/*
 * Extends the account change window by a term end. The constructor puts two more fields into the
 * base's grid and then loads, showBalance fills them from the stored balance, and change adds the
 * picked date to what the base collected.
 */
#include "members/Frm_user_monedit.h"

#include "core/Clock.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

REGISTER_WINDOW(Frm_user_monedit);

Frm_user_monedit::Frm_user_monedit()
    : AccountChangeWindow(AccountChanges::Kind::Month, QStringLiteral("包月會員〔書數異動〕作業"),
                          QStringLiteral("目前書數"), QStringLiteral("調書數為"), {3, 4, 5})
{
    QWidget *panel = Txt[0]->parentWidget();
    Txt[2] = new QLineEdit(panel);
    Txt[2]->setReadOnly(true);
    boxGrid()->addWidget(new QLabel(QStringLiteral("書數期限"), panel), 1, 2);
    boxGrid()->addWidget(Txt[2], 1, 3);
    DTPa = new QDateEdit(Clock::today(), panel);
    DTPa->setCalendarPopup(true);
    DTPa->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    boxGrid()->addWidget(new QLabel(QStringLiteral("調期限為"), panel), 4, 2);
    boxGrid()->addWidget(DTPa, 4, 3);
    publicMod::setTabOrder({Txt[4], DTPa, Txt[5]});
    // showBalance writes to Txt(2) and DTPa, so loading has to wait until both exist.
    LoadMemberAndHistory();
}

void Frm_user_monedit::showBalance(const std::optional<AccountChanges::Balance> &found)
{
    if (!found) {
        Txt[1]->setText(QStringLiteral("0"));
        Txt[2]->clear();
        return;  // the picker keeps its date
    }
    Txt[1]->setText(QString::number(found->books));
    // The new count starts at the stored one, so changing the term alone keeps the books as they
    // are.
    Txt[4]->setText(QString::number(found->books));
    Txt[2]->setText(found->term.isValid() ? Clock::dateText(found->term) : QString());
    if (found->term.isValid())
        DTPa->setDate(found->term);
}

AccountChanges::Change Frm_user_monedit::change() const
{
    AccountChanges::Change c = AccountChangeWindow::change();
    c.term = DTPa->date();
    return c;
}
