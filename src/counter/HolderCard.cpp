#include "counter/HolderCard.h"

#include "core/Money.h"
#include "db/QueryFacade.h"

namespace HolderCard {

Card read(const QString &card)
{
    Card c;
    const Recordset m = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號, 姓名, 電話, 手機, 租書次數, 消費金額, 逾期次數, 租欠金額, 抵押, 租況, 折扣, 押金 "
                       "FROM 客戶資料 WHERE 卡號 = ? ORDER BY rid"),
        {card});
    if (!m.isEOF()) {
        c.found = true;
        QString *fields[] = {&c.card, &c.name,  &c.phone,  &c.mobile,   &c.rents,   &c.spent,
                             &c.overdue, &c.debt, &c.pledge, &c.state, &c.discount, &c.deposit};
        for (int i = 0; i < 12; ++i)
            *fields[i] = m.value(i).toString();
        // 消費金額, 租欠金額 and 押金 are money columns.
        for (int i : {5, 7, 11})
            if (!m.value(i).isNull())
                *fields[i] = Money::fromColumn(m.value(i)).text();
    }
    const Recordset p =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ? ORDER BY rid"), {card});
    c.status = p.isEOF() ? QStringLiteral("會員狀態：一般")
                         : QStringLiteral("會員狀態：") + p.money(QStringLiteral("點數")).text() + QStringLiteral("點");
    return c;
}

QString tooltip(const Card &c)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (c.found) {
        const QList<std::pair<const char *, QString>> lines{
            {"卡號：", c.card},    {"姓名：", c.name},      {"電話：", c.phone},   {"手機：", c.mobile},
            {"租次：", c.rents},   {"消費金：", c.spent},   {"逾次：", c.overdue}, {"租欠金：", c.debt},
            {"抵押：", c.pledge},  {"租況：", c.state},     {"租折數：", c.discount}, {"租押金：", c.deposit}};
        for (const auto &[label, value] : lines)
            text += QString::fromUtf8(label) + value + crlf;
    }
    return text + c.status + crlf;
}

QStringList trackingLabels(const Card &c)
{
    return {QStringLiteral("姓名：") + c.name,       QStringLiteral("租書次數：") + c.rents,
            QStringLiteral("消費金額：") + c.spent,  QStringLiteral("逾期次數：") + c.overdue,
            QStringLiteral("租欠金額：") + c.debt,   QStringLiteral("抵押：") + c.pledge,
            QStringLiteral("租況：") + c.state,      QStringLiteral("租書折數：") + c.discount,
            QStringLiteral("租書押金：") + c.deposit};
}

QStringList bareTrackingLabels()
{
    return {QStringLiteral("卡號："),   QStringLiteral("姓名："),     QStringLiteral("租書次數："), QStringLiteral("消費金額："),
            QStringLiteral("逾期次數："), QStringLiteral("租欠金額："), QStringLiteral("抵押："),     QStringLiteral("租況："),
            QStringLiteral("租書折數："), QStringLiteral("租書押金：")};
}

}  // namespace HolderCard
