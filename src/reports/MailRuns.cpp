#include "reports/MailRuns.h"

#include "core/Clock.h"
#include "core/EmailAddress.h"
#include "core/Money.h"
#include "core/StoredDate.h"
#include "core/WalkInCard.h"
#include "db/QueryFacade.h"
#include "io/HtmlReport.h"
#include "io/StationSettings.h"
#include "io/modPing.h"

using namespace MSSQLMod;

namespace MailRuns {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString cannotMail(const QString &what)
{
    return QStringLiteral("〔%1〕,系統無法執行E-Mail功能").arg(what);
}
}  // namespace

bool online()
{
    const QString address = currentStation().onlineTest;
    if (address.isEmpty())
        return false;
    modPing::EchoReply reply;
    modPing::PingHost(address, reply, 200);
    return reply.DataSize > 0;
}

QString offlineMessage()
{
    if (currentStation().onlineTest.isEmpty())
        return kOffline + QStringLiteral("\n(未設定網路檢測位址: station.ini [online] online_test)");
    return kOffline;
}

QString checkShopMail(const ShopSettingsRecord &shop)
{
    if (shop.smtp.trimmed().isEmpty())
        return cannotMail(QStringLiteral("店內專用發信的 SMTP伺服器 未設定"));
    if (!basIsValidEmailAddress::IsValidEmail(shop.MAIL))
        return cannotMail(QStringLiteral("店內專用發信的 Mail 不正確"));
    if (!basIsValidEmailAddress::IsValidEmail(shop.MAILID))
        return cannotMail(QStringLiteral("店內專用發信的 Mail帳號 不正確"));
    if (shop.MAILPW.isEmpty())
        return cannotMail(QStringLiteral("店內專用發信的 Mail密碼 不正確"));
    if (shop.ShopName.trimmed().isEmpty())
        return cannotMail(QStringLiteral("店名尚未輸入"));
    return {};
}

MailSender::Account account(const ShopSettingsRecord &shop)
{
    return MailSender::fromSettings(shop.smtp, shop.MAIL, shop.MAILID, shop.MAILPW, shop.MAILSSL);
}

QList<Member> recipients(const QList<Member> &ticked)
{
    QList<Member> out;
    for (const Member &m : ticked)
        if (!m.walkIn)
            out << m;
    return out;
}

QString firstBadAddress(const QList<Member> &recipients)
{
    for (const Member &m : recipients)
        if (!basIsValidEmailAddress::IsValidEmail(m.address))
            return QStringLiteral("卡號：") + m.card + QStringLiteral(" 的信箱不正確,無法執行.");
    return {};
}

Listing overdueMembers(const QDate &today)
{
    Listing listing;
    const QString perTable = QStringLiteral("SELECT 卡號, 會員類別, SUM(數量) AS 逾期書數1 FROM %1 "
                                            "WHERE 租況 = '已租' AND 限還日期 < ? GROUP BY 卡號, 會員類別");
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT t.卡號, t.會員類別, SUM(t.逾期書數1) AS 逾期書數, c.姓名, c.信箱 "
                                            "FROM (%1 UNION ALL %2) t LEFT JOIN 客戶資料 c ON c.卡號 = t.卡號 "
                                            "GROUP BY t.卡號, t.會員類別, c.姓名, c.信箱 "
                                            "ORDER BY SUM(t.逾期書數1) DESC, t.卡號, t.會員類別")
                                 .arg(perTable.arg(QStringLiteral("外租內閱歷史")), perTable.arg(QStringLiteral("外租內閱"))),
                             {Clock::dateText(today), Clock::dateText(today)});
    if (!rs.ok()) {
        listing.result = PostingResult::failure(rs.error());
        return listing;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        Member m;
        m.card = rs.text(QStringLiteral("卡號"));
        m.memberClass = rs.text(QStringLiteral("會員類別"));
        m.books = rs.integer(QStringLiteral("逾期書數"));
        m.walkIn = isWalkInCard(m.card);
        if (!m.walkIn) {
            m.name = rs.text(QStringLiteral("姓名"));
            m.address = rs.text(QStringLiteral("信箱"));
        }
        listing.members << m;
    }
    return listing;
}

QString booksText(qint64 books)
{
    return QString::number(books) + QStringLiteral("本");
}

QString reminderSubject(const QString &shopName, qint64 books)
{
    return QStringLiteral("您在:") + shopName + QStringLiteral(" 外借書籍,逾期：") + booksText(books) + QStringLiteral(" 通知");
}

std::optional<QString> reminderPage(const QString &card, const QDate &today)
{
    const QString perTable = QStringLiteral("SELECT 書名, 集數, 書籍類別, 限還日期 FROM %1 "
                                            "WHERE 卡號 = ? AND 限還日期 < ? AND 租況 = '已租'");
    Recordset rs = OpenSqlRs(perTable.arg(QStringLiteral("外租內閱歷史")) + QStringLiteral(" UNION ALL ") +
                                 perTable.arg(QStringLiteral("外租內閱")),
                             {card, Clock::dateText(today), card, Clock::dateText(today)});
    if (!rs.ok())
        return std::nullopt;
    QString page = QStringLiteral(
        "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Transitional//EN' "
        "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd'>"
        "<html xmlns='http://www.w3.org/1999/xhtml'>"
        "<head><meta http-equiv='Content-Type' content='text/html; charset=utf-8' />"
        "<title>逾期書籍列表</title></head><body>"
        "<table width='100%' border='1'  bgcolor='#99CC66'>"
        "<tr><td>編號</td><td>書名</td><td>集數</td><td>書類</td><td>限還日期</td></tr>");
    int n = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QVariant volume = rs.value(QStringLiteral("集數"));
        const QDate due = rs.date(QStringLiteral("限還日期"));
        page += QStringLiteral("<tr style='color:#00F'><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                    .arg(QString::number(++n), HtmlReport::escape(rs.text(QStringLiteral("書名"))),
                         volume.isNull() ? QString() : HtmlReport::escape(Money::fromColumn(volume).text()),
                         HtmlReport::escape(rs.text(QStringLiteral("書籍類別"))),
                         due.isValid() ? Clock::dateText(due) : QString());
    }
    page += QStringLiteral("</table></body></html>");
    return page;
}

QString reminderBody(const QString &name, const ShopSettingsRecord &shop, const QString &page)
{
    // An HTML body: the member's and the shop's words are escaped too.
    const auto e = [](const QString &s) { return HtmlReport::escape(s); };
    return QStringLiteral("親愛的") + e(name) + QStringLiteral("　您好：") + kCrLf + QStringLiteral("您　在〔") +
           e(shop.ShopName) + QStringLiteral("〕外租已逾期的書籍如下：") + kCrLf + page + kCrLf +
           QStringLiteral("請您盡速歸還,謝謝您的合作") + kCrLf + kCrLf + e(shop.ShopName) + QStringLiteral("　TEL：") +
           e(shop.ShopTel) + kCrLf + QStringLiteral("地址：") + e(shop.ShopAddr);
}

Listing allMembers()
{
    Listing listing;
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT 卡號, 類別, 姓名, 信箱 FROM 客戶資料 ORDER BY 卡號 ASC, 類別 ASC, rid"));
    if (!rs.ok()) {
        listing.result = PostingResult::failure(rs.error());
        return listing;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        Member m;
        m.card = rs.text(QStringLiteral("卡號"));
        m.memberClass = rs.text(QStringLiteral("類別"));
        m.name = rs.text(QStringLiteral("姓名"));
        m.address = rs.text(QStringLiteral("信箱"));
        listing.members << m;
    }
    return listing;
}

std::optional<QString> bookLine(const QString &code)
{
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT 書名, 集數, 類別 FROM 店內書籍 WHERE 國際書碼 = ?"), {code});
    if (rs.isEOF())
        return std::nullopt;
    const QVariant volume = rs.value(QStringLiteral("集數"));
    return kCrLf + rs.text(QStringLiteral("書名")) + QStringLiteral("--第") +
           (volume.isNull() ? QString() : Money::fromColumn(volume).text()) + QStringLiteral("集--") +
           rs.text(QStringLiteral("類別"));
}

QString notFoundMessage(const QString &code)
{
    return QStringLiteral("店內書籍,無條碼為：") + code + QStringLiteral(" 的書籍");
}

QString noticeBody(const QString &text, const ShopSettingsRecord &shop)
{
    return text + kCrLf + shop.ShopName + QStringLiteral("　TEL：") + shop.ShopTel + kCrLf + QStringLiteral("地址：") +
           shop.ShopAddr;
}

QString checkNotice(const QString &subject, const QString &text)
{
    if (subject.isEmpty())
        return QStringLiteral("信件標題不可空白");
    if (text.isEmpty())
        return QStringLiteral("信件內容不可空白");
    return {};
}

QString sentLine(const Member &m)
{
    return QStringLiteral("卡號：%1 %2 <%3> 已寄出").arg(m.card, m.name, m.address);
}

QString failedLine(const Member &m, const QString &why)
{
    return QStringLiteral("卡號：%1 %2 <%3> 未寄出:%4").arg(m.card, m.name, m.address, why);
}

QString summary(const Outcome &o)
{
    if (o.failed.isEmpty())
        return QStringLiteral("已寄出 %1 封信件.").arg(o.sent);
    return QStringLiteral("已寄出 %1 封信件;下列卡號的信件未寄出:\n%2").arg(o.sent).arg(o.failed.join(QLatin1Char('\n')));
}

}  // namespace MailRuns
