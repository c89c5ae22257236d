/*
 * Judges an address by its form alone, without asking the network. The tests run from the whole
 * text to its parts: blank, forbidden characters, the single @, a dot in the domain, and last the
 * domain's ending or its form as four numbers. The first test that fails ends the check with its
 * reason.
 */
#include "core/EmailAddress.h"

#include "core/Msg.h"

#include <QSet>
#include <QStringList>

namespace basIsValidEmailAddress {

namespace {
bool refuse(QString *reason, const QString &why)
{
    // The caller may pass no place for the reason; the answer false is the same.
    if (reason)
        *reason = why;
    return false;
}

bool isDottedAddress(const QString &domain)
{
    const QStringList parts = domain.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QString &p = parts.at(i);
        // At most three characters, so toInt() below cannot overflow.
        if (p.isEmpty() || p.size() > 3)
            return false;
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (p.toInt() > (i == 0 ? 239 : 255))
            return false;
    }
    return true;
}

// The generic top-level domains the shop's mail meets, and every two-letter
// country domain.
bool knownTopLevel(const QString &label)
{
    static const QSet<QString> generic = {
        QStringLiteral("com"), QStringLiteral("net"), QStringLiteral("org"), QStringLiteral("edu"),
        QStringLiteral("gov"), QStringLiteral("mil"), QStringLiteral("int"), QStringLiteral("arpa"),
        QStringLiteral("biz"), QStringLiteral("info"), QStringLiteral("name"), QStringLiteral("pro"),
        QStringLiteral("aero"), QStringLiteral("coop"), QStringLiteral("museum"), QStringLiteral("mobi"),
        QStringLiteral("asia"), QStringLiteral("tel"), QStringLiteral("travel"), QStringLiteral("jobs"),
        QStringLiteral("cat"), QStringLiteral("post"), QStringLiteral("app"), QStringLiteral("dev"),
        QStringLiteral("shop"), QStringLiteral("online"), QStringLiteral("site"), QStringLiteral("store"),
        QStringLiteral("tech"), QStringLiteral("xyz"), QStringLiteral("top"), QStringLiteral("club")};
    const QString l = label.toLower();
    // Two letters pass without a list of countries, so a pair no country uses passes too.
    if (l.size() == 2)
        return l[0] >= QLatin1Char('a') && l[0] <= QLatin1Char('z') && l[1] >= QLatin1Char('a') &&
               l[1] <= QLatin1Char('z');
    return generic.contains(l);
}
}  // namespace

bool IsValidEmail(const QString &address, QString *reason)
{
    if (address.trimmed().isEmpty())
        return refuse(reason, QStringLiteral("信箱是空的"));
    static const QString forbidden = QStringLiteral("!#$%^&*()=+{}[]|\\;:'/?>,< ");
    // The address is tested untrimmed and the blank is among the forbidden characters, so a blank
    // before or after it is refused here.
    for (int i = 0; i < address.size(); ++i)
        if (forbidden.contains(address.at(i))) {
            Msg::show(QStringLiteral("Mail:") + address + QLatin1Char('\n') + QStringLiteral("第") +
                      QString::number(i + 1) + QStringLiteral("碼發是錯誤!!請調整"));
            return refuse(reason, QStringLiteral("信箱含有不可用的字元"));
        }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Covers both a missing @ (-1) and one in first place (0).
    if (at <= 0)
        return refuse(reason, QStringLiteral("信箱缺少 @ 或以 @ 開頭"));
    if (address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return refuse(reason, QStringLiteral("信箱有兩個 @"));
    const QString domain = address.mid(at + 1);
    if (!domain.contains(QLatin1Char('.')))
        return refuse(reason, QStringLiteral("信箱網域缺少 ."));
    // Only the part after the last dot is looked up: mail.example.com is judged by com, and a
    // domain ending in a dot has an empty part, which is refused.
    if (!isDottedAddress(domain) && !knownTopLevel(domain.section(QLatin1Char('.'), -1)))
        return refuse(reason, QStringLiteral("信箱網域不正確"));
    // A reason left from an earlier refusal must not outlive a passed check.
    if (reason)
        reason->clear();
    return true;
}

}  // namespace basIsValidEmailAddress
