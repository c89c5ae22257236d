/*
 * Turns the cart's figures, and one read of 書籍預約, into what the counter is told after a scan. The
 * functions share no state: the asked flag that pointsTopUp returns has to come back as
 * askedBefore at the next scan, or the offer would open again.
 */
#include "counter/AfterScan.h"

#include "core/StoredDate.h"
#include "db/QueryFacade.h"

namespace AfterScan {

TopUp pointsTopUp(Money balance, Money toDeduct, bool askedBefore)
{
    TopUp t;
    t.asked = askedBefore || balance <= Money();
    // A balance of 30 against 50 to deduct opens the window once; 50 against 50 leaves asked
    // false, so a later book can still bring the offer.
    if (!t.asked && balance < toDeduct) {
        t.open = true;
        t.asked = true;
    }
    return t;
}

QStringList monthlyStops(qint64 booksLeft, qint64 cartBooks, const QString &endText, const QDate &today)
{
    QStringList out;
    if (booksLeft < cartBooks)
        out << QStringLiteral("〔包月會員〕目前剩餘書數:") + QString::number(booksLeft)
                   + QStringLiteral("〔租書數〕已超過;請〔續包〕");
    const QDate end = StoredDate::date(QVariant(endText.trimmed()));
    // The end date itself still rents; the stop begins the day after.
    if (end.isValid() && today > end)
        out << QStringLiteral("〔包月會員〕租書截止:") + endText + QStringLiteral(" ,〔租書日期〕已超過;請〔續包〕");
    return out;
}

std::optional<OtherReservation> reservedByOther(const QString &code, const QString &card)
{
    if (code.isEmpty())
        return std::nullopt;
    // The lowest rid wins, and 卡號 <> ? passes over a reservation whose card is NULL.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 卡號, 書名, 集數, 書籍類別, 會員類別 FROM 書籍預約 "
                                                      "WHERE 國際書碼 = ? AND 卡號 <> ? ORDER BY rid"),
                                       {code, card});
    if (!rs.ok() || rs.isEOF())
        return std::nullopt;
    const QString other = rs.text(QStringLiteral("卡號")), title = rs.text(QStringLiteral("書名")),
                  cls = rs.text(QStringLiteral("會員類別"));
    const QString whose = QStringLiteral("是卡號:") + other + QStringLiteral(" 類別:") + cls + QStringLiteral(" 預約的書");
    OtherReservation r;
    r.logLine = QStringLiteral("【預約書非本人】") + title + QStringLiteral(" ") + whose;
    r.tipTitle = QStringLiteral("【預約書非本人租借】");
    r.tipText = QStringLiteral("提示:\r\n【預約書非本人】\r\n● 書類:") + rs.text(QStringLiteral("書籍類別"))
                + QStringLiteral(" 書名:") + title + QStringLiteral(" 集數:") + rs.money(QStringLiteral("集數")).text()
                + QStringLiteral("\r\n★ ") + whose + QStringLiteral("\r\n\r\n<滑鼠點擊刷碼欄位或再刷碼即可關閉汽泡>");
    return r;
}

}  // namespace AfterScan
