#include "reports/Frm_bk_notmail.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

REGISTER_WINDOW(Frm_bk_notmail);

Frm_bk_notmail::Frm_bk_notmail()
    : MailWindow(QStringLiteral("E-Mail 催書"), 19, QStringLiteral("逾期EM催書"), QStringLiteral("租書逾期未還的客戶名單"))
{
    finishLayout({QStringLiteral("收件者姓名"), QStringLiteral("收件者信箱"), QStringLiteral("標題"), QStringLiteral("內容")});
    publicMod::setTabOrder({LView, Cmda[0], Cmda[1], TxtTo[0], TxtTo[1], TxtTo[2], TxtBody, CMDBut[1], CMDBut[0]});
    resizeWithinScreen(QSize(900, 640));
    publicMod::CenterForm(this, 0, -500);
}

void Frm_bk_notmail::loadList()
{
    if (!takeListing({{QStringLiteral("編號"), 700}, {QStringLiteral("卡號"), 1400}, {QStringLiteral("類別"), 700},
                      {QStringLiteral("逾期書數"), 1200}, {QStringLiteral("說明"), 1200},
                      {QStringLiteral("電子信箱"), 2000}, {QStringLiteral("姓名"), 900}, {QStringLiteral("傳送"), 900}},
                     MailRuns::overdueMembers(Clock::today()), QStringLiteral("逾期名單讀取失敗:")))
        return;
    for (int i = 0; i < m_members.size(); ++i) {
        const MailRuns::Member &m = m_members.at(i);
        addLine({QString::number(i + 1), m.card, m.memberClass, MailRuns::booksText(m.books),
                 m.walkIn ? QStringLiteral("不需Mail") : QString(), m.address, m.name},
                i);
        LView->topLevelItem(i)->setForeground(3, Qt::red);
    }
}

void Frm_bk_notmail::startSending()
{
    const QList<MailRuns::Member> to = readyRecipients(QStringLiteral("無人租書逾期,不需執行Mail催書動作"));
    if (to.isEmpty())
        return;
    const QDate today = Clock::today();
    sendRun(to, [this, today](const MailRuns::Member &m, QString *why) -> std::optional<MailSender::Message> {
        TxtTo[2]->setText(QStringLiteral("逾期：") + MailRuns::booksText(m.books));
        const std::optional<QString> page = MailRuns::reminderPage(m.card, today);
        if (!page) {
            *why = QStringLiteral("逾期書籍讀取失敗");
            return std::nullopt;
        }
        const QString body = MailRuns::reminderBody(m.name, ShopSettings, *page);
        TxtBody->setPlainText(bodyAsText(body));  // sent as HTML, shown as its text
        return MailSender::Message{m.address, MailRuns::reminderSubject(ShopSettings.ShopName, m.books), body,
                                   MailSender::Body::Html};
    });
}
