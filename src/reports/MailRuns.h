#pragma once
// What the two mail windows decide: the overdue reminders (逾期EM催書) and
// the new-book notices (新書EM推薦). The lists they show, the checks of the
// shop's mail settings and of the ticked members' addresses (all before any
// mail goes), the messages they compose, and the internet check. Sending is
// io/MailSender's.

#include "core/Records.h"
#include "db/PostingResult.h"
#include "io/MailSender.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace MailRuns {

inline const QString kOffline = QStringLiteral("目前無上網能力,無法執行E-Mail對外的功能");

// One ICMP echo to the station's internet-check address (station.ini
// [online] online_test); false when nobody answered or no address is set.
bool online();
// The message when offline, naming the setting when it is empty.
QString offlineMessage();

// The shop's mail settings in the order the windows check them; the first
// refusal's message, or empty when all pass. A missing SMTP server is named
// too (the sender could not do without it).
QString checkShopMail(const ShopSettingsRecord &shop);

MailSender::Account account(const ShopSettingsRecord &shop);

// A member line of either list: what the check and the send need.
struct Member {
    QString card, memberClass, name, address;
    qint64 books = 0;       // the overdue count (reminders only)
    bool walkIn = false;    // the walk-in reader's card, in any letter case: never mailed
    int line = -1;          // the window's list line it was ticked on
};

// The ticked lines the run mails, in list order: the walk-in card skipped.
QList<Member> recipients(const QList<Member> &ticked);
// "卡號：<card> 的信箱不正確,無法執行." for the first recipient whose address
// the check refuses; empty when all pass.
QString firstBadAddress(const QList<Member> &recipients);

// The overdue reminders: members with open lines due before today over both
// rental tables, per card and member class, most overdue books first.
struct Listing {
    PostingResult result;
    QList<Member> members;
};
Listing overdueMembers(const QDate &today);

QString booksText(qint64 books);  // "3本"
QString reminderSubject(const QString &shopName, qint64 books);
// The XHTML list of the card's overdue books, values escaped.
std::optional<QString> reminderPage(const QString &card, const QDate &today);
QString reminderBody(const QString &name, const ShopSettingsRecord &shop, const QString &page);

// The new-book notices: every member.
Listing allMembers();
// The line a scanned code adds ("\r\n書名--第集數集--類別"); no value when no
// book has the code.
std::optional<QString> bookLine(const QString &code);
QString notFoundMessage(const QString &code);
QString noticeBody(const QString &text, const ShopSettingsRecord &shop);

// The subject and body checks of the notice, in order; empty when they pass.
QString checkNotice(const QString &subject, const QString &text);

// The outcome of a run, one line per member, and the closing message.
struct Outcome {
    QStringList lines;       // "卡號 ... <address>: 已寄出" / "未寄出 (...)"
    QStringList failed;      // the cards whose message did not go
    int sent = 0;
};
QString sentLine(const Member &m);
QString failedLine(const Member &m, const QString &why);
QString summary(const Outcome &o);

}  // namespace MailRuns
