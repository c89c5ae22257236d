#include "load/LoadCheck.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/StoredDate.h"
#include "core/WalkInCard.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "reports/MoneyReport.h"
#include "reports/ShiftReport.h"
#include "sales/SalesSession.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSet>

namespace LoadCheck {

namespace {
const QString kPoints = QStringLiteral("點數");
const QString kZeroRent = QStringLiteral("零租");

// The balances a checkout or a return changes, with their 客戶資料 / 點數會員 column.
const QStringList kBalances{QStringLiteral("租欠金額"), QStringLiteral("逾期次數"), QStringLiteral("消費金額"),
                            QStringLiteral("租書次數"), QStringLiteral("點數"), QStringLiteral("押金"),
                            QStringLiteral("回饋金")};
const QStringList kCounts{QStringLiteral("逾期次數"), QStringLiteral("租書次數")};

// Money balances and amounts in hundredths, so a drift of one shows.
qint64 hundredths(const Recordset &rs, const QString &column) { return rs.money(column).hundredths(); }

// What the money logs record per card, in hundredths, added to recorded:
// each SELECT gives 卡號 and the change (amount) its rows made to balance.
bool addLogs(QMap<QString, QMap<QString, qint64>> &recorded, QString *error)
{
    const QList<QPair<QString, QString>> logs{
        // Deposits taken, rents paid out of the deposit, deposits paid back.
        {QStringLiteral("押金"), QStringLiteral("SELECT 卡號, 押金 AS amount FROM 押金記錄")},
        {QStringLiteral("押金"), QStringLiteral("SELECT 卡號, -租金 AS amount FROM 零租扣押金記錄")},
        {QStringLiteral("押金"), QStringLiteral("SELECT 卡號, -退押金 AS amount FROM 退押金記錄")},
        // Points bought (whole points), changed by hand, taken by renewals.
        {QStringLiteral("點數"), QStringLiteral("SELECT 卡號, 配發點數 * 100 AS amount FROM 購點記錄")},
        {QStringLiteral("點數"), QStringLiteral("SELECT 卡號, 異點數 - 原點數 AS amount FROM 點數異動記錄")},
        {QStringLiteral("點數"), QStringLiteral("SELECT 卡號, -扣點 AS amount FROM 續租記錄")},
        // Timed readings paid in points (whole points), by the card that paid.
        {QStringLiteral("點數"),
         QStringLiteral("SELECT 付款卡號 AS 卡號, -元 * 100 AS amount FROM 計時記錄 WHERE 付款方式 = 1")},
        // Memberships bought (whole 元): points, monthly, discount cards.
        {QStringLiteral("消費金額"), QStringLiteral("SELECT 卡號, 購買金額 * 100 AS amount FROM 購點記錄")},
        {QStringLiteral("消費金額"), QStringLiteral("SELECT 卡號, 購買金額 * 100 AS amount FROM 購包記錄")},
        {QStringLiteral("消費金額"), QStringLiteral("SELECT 卡號, 元 * 100 AS amount FROM 折數記錄")},
        // Goods and books sold (whole 元): spending by every member's sale,
        // points by a sale paid in points.
        {QStringLiteral("消費金額"), QStringLiteral("SELECT 卡號, 金額 * 100 AS amount FROM 商品銷售 WHERE 卡號 <> ''")},
        {QStringLiteral("點數"), QStringLiteral("SELECT 卡號, -金額 * 100 AS amount FROM 商品銷售 WHERE 現點 = 1")},
        // Renewals whose charge went to the debt (counted when repaid).
        {QStringLiteral("租欠金額"), QStringLiteral("SELECT 卡號, 租金 AS amount FROM 續租記錄 WHERE 轉欠 = 1")},
        // Arrears changed, each change with the debt before and after.
        {QStringLiteral("租欠金額"), QStringLiteral("SELECT 卡號, 異租欠 - 原租欠 AS amount FROM 租欠異動記錄")},
        // Rebate money changed in the balance window.
        {QStringLiteral("回饋金"), QStringLiteral("SELECT 卡號, 異回饋金 - 原回饋金 AS amount FROM 回饋金異動記錄")},
        // Arrears paid off.
        {QStringLiteral("租欠金額"), QStringLiteral("SELECT 卡號, -清還 AS amount FROM 租欠還金")},
        // Rental discounts (the member's rate, the adjuster's discount): a
        // points member paid that much fewer points, a zero-rent member
        // spent that much less than the lines' rents.
        {QStringLiteral("點數"), QStringLiteral("SELECT 卡號, CASE WHEN 書況 = '0' THEN 原租金 - 折租金 ELSE 折租金 - 原租金 END "
                                               "AS amount FROM 租書折扣 WHERE 類別 = '點數'")},
        {QStringLiteral("消費金額"), QStringLiteral("SELECT 卡號, CASE WHEN 書況 = '0' THEN 折租金 - 原租金 ELSE 原租金 - 折租金 END "
                                                 "AS amount FROM 租書折扣 WHERE 類別 = '零租'")},
        // Spend discounts: that much less spent, or that many fewer points paid.
        {QStringLiteral("消費金額"), QStringLiteral("SELECT a.卡號, -a.折扣金 AS amount FROM 滿額折扣記錄 a "
                                                 "JOIN 客戶資料 b ON b.卡號 = a.卡號 WHERE b.類別 = '零租'")},
        {QStringLiteral("點數"), QStringLiteral("SELECT a.卡號, a.折扣金 AS amount FROM 滿額折扣記錄 a "
                                               "JOIN 客戶資料 b ON b.卡號 = a.卡號 WHERE b.類別 = '點數'")},
        // A deposit payer who turned to paying cash spent only the cash part.
        {QStringLiteral("消費金額"), QStringLiteral("SELECT 卡號, -租金 AS amount FROM 零租扣押金記錄 "
                                                 "WHERE 備註 = '轉一般零租付現,並取消自動扣押金'")},
    };
    for (const auto &[balance, sql] : logs) {
        Recordset rs = MSSQLMod::OpenSqlRs(sql);
        if (!rs.ok()) {
            *error = rs.error();
            return false;
        }
        for (; !rs.isEOF(); rs.MoveNext())
            recorded[rs.text(QStringLiteral("卡號"))][balance] += hundredths(rs, QStringLiteral("amount"));
    }
    return true;
}

// A settlement is whole: the paid amounts are none below 0 and make its
// 已沖金額, which is its 應沖金額 and 計未付, the 未付 of the payables stamped
// with its code (the load's payables are whole amounts, so the running sums
// round nothing), as stored now: a payable edited after the search the
// settlement was made on would show here.
bool addSettlementFaults(QStringList &faults, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT t.結轉代碼, t.計未付, t.應沖金額, t.已沖金額, t.現金付款, t.折讓金額, t.支票金額, "
        "(SELECT COALESCE(SUM(p.未付), 0) FROM 應付帳款 p WHERE p.結轉代碼 = t.結轉代碼) AS stamped "
        "FROM 應付帳沖銷結轉 t ORDER BY t.結轉代碼"));
    if (!rs.ok()) {
        *error = rs.error();
        return false;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        const Money unpaid = rs.money(QStringLiteral("計未付")), due = rs.money(QStringLiteral("應沖金額"));
        const Money settled = rs.money(QStringLiteral("已沖金額")), stamped = rs.money(QStringLiteral("stamped"));
        const Money cash = rs.money(QStringLiteral("現金付款")), allowance = rs.money(QStringLiteral("折讓金額"));
        const Money cheque = rs.money(QStringLiteral("支票金額"));
        if (unpaid != stamped || due != unpaid || settled != due || cash + allowance + cheque != settled
            || cash < Money() || allowance < Money() || cheque < Money())
            faults << QStringLiteral("settlement %1: 計未付 %2 of payables holding %3 now, 應沖金額 %4, 已沖金額 %5 "
                                     "(cash %6, allowance %7, cheque %8)")
                          .arg(rs.text(QStringLiteral("結轉代碼")), unpaid.text(), stamped.text(), due.text(),
                               settled.text(), cash.text(), allowance.text(), cheque.text());
    }
    return true;
}

// A points checkout leaving the balance below 0 (餘點 of its lines) is one
// the counter priced on credit, as the station recorded it with the
// posting (kCreditJournal); any other spent points that were no longer
// there: another station spent them after this one read the balance. A
// shop without the record (no station of the load posted) is not asked.
bool addCreditFaults(QStringList &faults, QString *error)
{
    if (!shopDb().connection().tables(QSql::Tables).contains(kCreditJournal))
        return true;
    Recordset credit = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT day, serial, card FROM %1").arg(kCreditJournal));
    Recordset below = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT 卡號, 日期, 收據號, MIN(餘點) AS left_after FROM (SELECT 卡號, 日期, 收據號, 餘點 FROM 外租內閱 "
        "WHERE 會員類別 = '點數' AND 餘點 < 0 AND 收據號 IS NOT NULL UNION ALL SELECT 卡號, 日期, 收據號, 餘點 "
        "FROM 外租內閱歷史 WHERE 會員類別 = '點數' AND 餘點 < 0 AND 收據號 IS NOT NULL) l GROUP BY 卡號, 日期, 收據號 "
        "ORDER BY 卡號, 收據號"));
    for (const Recordset *rs : {&credit, &below})
        if (!rs->ok()) {
            *error = rs->error();
            return false;
        }
    QSet<QString> onCredit;
    for (; !credit.isEOF(); credit.MoveNext())
        onCredit.insert(credit.text(QStringLiteral("day")) + QLatin1Char('|') + credit.text(QStringLiteral("serial"))
                        + QLatin1Char('|') + credit.text(QStringLiteral("card")));
    for (; !below.isEOF(); below.MoveNext()) {
        const QString day = Clock::dateText(StoredDate::day(below.value(QStringLiteral("日期"))));
        const QString serial = QString::number(below.integer(QStringLiteral("收據號")));
        const QString card = below.text(QStringLiteral("卡號"));
        if (!onCredit.contains(day + QLatin1Char('|') + serial + QLatin1Char('|') + card))
            faults << QStringLiteral("member %1: 點數 left at %2 by the checkout of receipt %3 of %4, priced to be "
                                     "covered (spent at another station meanwhile)")
                          .arg(card, below.money(QStringLiteral("left_after")).text(), serial, day);
    }
    return true;
}

std::function<void(const QString &)> &readHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

Figures readFigures(QString *error)
{
    Figures f;
    Recordset books = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT b.國際書碼, b.庫存, (SELECT COUNT(*) FROM 外租內閱 l WHERE l.國際書碼 = b.國際書碼 AND l.租況 = '已租') "
        "+ (SELECT COUNT(*) FROM 外租內閱歷史 h WHERE h.國際書碼 = b.國際書碼 AND h.租況 = '已租') "
        "+ (SELECT COALESCE(SUM(f.數量), 0) FROM 點餐記錄 f WHERE f.條碼 = b.國際書碼) AS out_lines "
        "FROM 店內書籍 b ORDER BY b.國際書碼"));
    Recordset members = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT c.卡號, c.類別, c.租欠金額, c.逾期次數, c.消費金額, c.租書次數, c.押金, c.回饋金, p.點數 "
        "FROM 客戶資料 c LEFT JOIN 點數會員 p ON p.卡號 = c.卡號 ORDER BY c.卡號"));
    if (readHook())
        readHook()(QStringLiteral("members"));
    // Both rental tables; a copy left open in both by a history move is not
    // expected during a run.
    const QString lineColumns = QStringLiteral("卡號, 會員類別, 員工, 日期, 租書時間, 租況, 租金, 扣金, 動作, 收據號, 回饋, 回饋金");
    Recordset lines = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM 外租內閱 UNION ALL SELECT %1 FROM 外租內閱歷史")
                                              .arg(lineColumns));
    Recordset serial = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT PRINTDAY, PRINTOUTX FROM 店內參數設定 WHERE rid = (SELECT MIN(rid) FROM 店內參數設定)"));
    // A stock-in save replaces the book's record: one 進書 row per book.
    Recordset stockIns = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, COUNT(*) AS n FROM 進書 GROUP BY 國際書碼 HAVING COUNT(*) > 1"));
    for (const Recordset *rs : {&books, &members, &lines, &serial, &stockIns})
        if (!rs->ok()) {
            *error = rs->error();
            return f;
        }

    for (; !books.isEOF(); books.MoveNext()) {
        const QString code = books.text(QStringLiteral("國際書碼"));
        const qint64 stock = books.integer(QStringLiteral("庫存"));
        if (stock < 0)
            f.faults << QStringLiteral("book %1: stock %2 below zero").arg(code).arg(stock);
        f.stockPlusOpen[code] += stock + books.integer(QStringLiteral("out_lines"));
    }
    // A copy sold or lost by its condition record left the stock for good.
    Recordset gone = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT 國際書碼, COUNT(*) AS n FROM 書況記錄 WHERE 書況 IN (3, 4) GROUP BY 國際書碼 ORDER BY 國際書碼"));
    if (!gone.ok()) {
        *error = gone.error();
        return f;
    }
    for (; !gone.isEOF(); gone.MoveNext())
        f.stockPlusOpen[gone.text(QStringLiteral("國際書碼"))] += gone.integer(QStringLiteral("n"));

    // A booth bill is whole: its total line and its other lines make its
    // amount, and its food rows belong to it.
    Recordset bills = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT b.序號, b.日期, b.編號, b.金額, "
        "(SELECT COALESCE(SUM(d.金額), 0) FROM 包廂消費明細記錄 d WHERE d.序號 = b.序號 AND d.日期 = b.日期 "
        "AND d.編號 = b.編號 AND d.項目 <> '合計') AS lines, "
        "(SELECT MAX(d.金額) FROM 包廂消費明細記錄 d WHERE d.序號 = b.序號 AND d.日期 = b.日期 AND d.編號 = b.編號 "
        "AND d.項目 = '合計') AS total FROM 包廂消費記錄 b"));
    Recordset strayFood = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT f.序號, f.日期, f.編號 FROM 點餐記錄 f WHERE NOT EXISTS (SELECT 1 FROM 包廂消費記錄 b "
        "WHERE b.序號 = f.序號 AND b.日期 = f.日期 AND b.編號 = f.編號)"));
    // Every food row a bill took was ordered for the bill's own session (a
    // row from before order lines carried their session has none).
    Recordset otherSession = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT f.序號, f.日期, f.編號, f.開始, b.開始 AS 帳開始 FROM 點餐記錄 f JOIN 包廂消費記錄 b "
        "ON b.序號 = f.序號 AND b.日期 = f.日期 AND b.編號 = f.編號 "
        "WHERE f.開始 IS NOT NULL AND f.開始 <> COALESCE(b.開始, '')"));
    // A balance below 0 only where a row says so: the balance window's log
    // with a value typed below 0, for points also a rental line leaving the
    // balance below 0 or a fee the return took in points.
    Recordset belowZero = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT c.卡號, '租欠金額' AS balance, c.租欠金額 AS amount FROM 客戶資料 c WHERE c.租欠金額 < 0 "
        "AND NOT EXISTS (SELECT 1 FROM 租欠異動記錄 g WHERE g.卡號 = c.卡號 AND g.異租欠 < 0) "
        "UNION ALL SELECT c.卡號, '回饋金', c.回饋金 FROM 客戶資料 c WHERE c.回饋金 < 0 "
        "AND NOT EXISTS (SELECT 1 FROM 回饋金異動記錄 g WHERE g.卡號 = c.卡號 AND g.異回饋金 < 0) "
        "UNION ALL SELECT c.卡號, '押金', c.押金 FROM 客戶資料 c WHERE c.押金 < 0 "
        "UNION ALL SELECT m.卡號, '書數', m.書數 * 100 FROM 包月會員 m WHERE m.書數 < 0 "
        "AND NOT EXISTS (SELECT 1 FROM 包月異動記錄 g WHERE g.卡號 = m.卡號 AND g.異書數 < 0) "
        "UNION ALL SELECT p.卡號, '點數', p.點數 FROM 點數會員 p WHERE p.點數 < 0 "
        "AND NOT EXISTS (SELECT 1 FROM 點數異動記錄 g WHERE g.卡號 = p.卡號 AND g.異點數 < 0) "
        "AND NOT EXISTS (SELECT 1 FROM 外租內閱 l WHERE l.卡號 = p.卡號 AND (l.餘點 < 0 OR l.扣金 > 0)) "
        "AND NOT EXISTS (SELECT 1 FROM 外租內閱歷史 l WHERE l.卡號 = p.卡號 AND (l.餘點 < 0 OR l.扣金 > 0))"));
    for (const Recordset *rs : {&bills, &strayFood, &otherSession, &belowZero})
        if (!rs->ok()) {
            *error = rs->error();
            return f;
        }
    for (; !bills.isEOF(); bills.MoveNext()) {
        const qint64 amount = bills.integer(QStringLiteral("金額"));
        if (bills.integer(QStringLiteral("lines")) != amount || bills.isNull(QStringLiteral("total"))
            || bills.integer(QStringLiteral("total")) != amount)
            f.faults << QStringLiteral("booth bill %1/%2/%3: amount %4, lines %5, total line %6")
                            .arg(bills.text(QStringLiteral("序號")), Clock::dateText(StoredDate::day(bills.value(QStringLiteral("日期")))),
                                 bills.text(QStringLiteral("編號")))
                            .arg(amount)
                            .arg(bills.integer(QStringLiteral("lines")))
                            .arg(bills.text(QStringLiteral("total")));
    }
    for (; !strayFood.isEOF(); strayFood.MoveNext())
        f.faults << QStringLiteral("booth food of bill %1/%2/%3 without its bill")
                        .arg(strayFood.text(QStringLiteral("序號")),
                             Clock::dateText(StoredDate::day(strayFood.value(QStringLiteral("日期")))),
                             strayFood.text(QStringLiteral("編號")));

    for (; !otherSession.isEOF(); otherSession.MoveNext())
        f.faults << QStringLiteral("booth bill %1/%2/%3 (session %4) carries an order of session %5")
                        .arg(otherSession.text(QStringLiteral("序號")),
                             Clock::dateText(StoredDate::day(otherSession.value(QStringLiteral("日期")))),
                             otherSession.text(QStringLiteral("編號")), otherSession.text(QStringLiteral("帳開始")),
                             otherSession.text(QStringLiteral("開始")));
    for (; !belowZero.isEOF(); belowZero.MoveNext())
        f.unexplainedBelowZero << QStringList{belowZero.text(QStringLiteral("卡號")), belowZero.text(QStringLiteral("balance")),
                                              QString::number(belowZero.integer(QStringLiteral("amount")))};
    if (!addCreditFaults(f.faults, error))
        return f;
    for (; !stockIns.isEOF(); stockIns.MoveNext())
        f.faults << QStringLiteral("book %1: %2 stock-in records")
                        .arg(stockIns.text(QStringLiteral("國際書碼")))
                        .arg(stockIns.integer(QStringLiteral("n")));
    // Goods: each item's stock and the goods lines sold of it (the item's
    // name with any drink tags taken off).
    Recordset goods = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別, 項目, 庫存 FROM 商品項目"));
    Recordset sold = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別, 項目, 數量 FROM 商品銷售 WHERE 國際書碼 IS NULL OR 國際書碼 = ''"));
    for (const Recordset *rs : {&goods, &sold})
        if (!rs->ok()) {
            *error = rs->error();
            return f;
        }
    for (; !goods.isEOF(); goods.MoveNext())
        f.goodsPlusSold[goods.text(QStringLiteral("類別")) + QLatin1Char('|') + goods.text(QStringLiteral("項目"))] +=
            goods.integer(QStringLiteral("庫存"));
    for (; !sold.isEOF(); sold.MoveNext()) {
        QString name = sold.text(QStringLiteral("項目"));
        for (const QString &tag : SalesSession::tags())
            name.remove(tag);
        const QString key = sold.text(QStringLiteral("類別")) + QLatin1Char('|') + name;
        if (f.goodsPlusSold.contains(key))
            f.goodsPlusSold[key] += sold.integer(QStringLiteral("數量"));
    }

    // What the lines record per card, in the balances' units (hundredths for money).
    QMap<QString, QMap<QString, qint64>> recorded;
    QMap<QString, QSet<QString>> checkouts;   // card: its checkouts
    QMap<QString, QSet<QString>> perDay;      // day: its checkouts
    // A checkout is its receipt serial (of its day); a line written without
    // a receipt by its staff, day and time. Every line of a serial belongs to
    // one checkout: one member, one station. (Not one time: a renewal at the
    // desk gives its line the time of the renewal.)
    QMap<QString, QString> serialOwner;       // day|serial: card|staff of its first line
    for (; !lines.isEOF(); lines.MoveNext()) {
        const QString card = lines.text(QStringLiteral("卡號"));
        const bool points = lines.text(QStringLiteral("會員類別")) == kPoints;
        const QString day = Clock::dateText(StoredDate::day(lines.value(QStringLiteral("日期"))));
        const QString owner = card + QLatin1Char('|') + lines.text(QStringLiteral("員工"));
        QString id;
        if (lines.isNull(QStringLiteral("收據號"))) {
            id = QStringLiteral("no receipt|") + day + QLatin1Char('|') + owner + QLatin1Char('|')
                 + lines.text(QStringLiteral("租書時間"));
        } else {
            const QString serial = QString::number(lines.integer(QStringLiteral("收據號")));
            id = day + QLatin1Char('|') + serial;
            const auto first = serialOwner.constFind(id);
            if (first == serialOwner.cend())
                serialOwner.insert(id, owner);
            else if (*first != owner && !f.faults.contains(QStringLiteral("receipt serial %1 of %2 on two checkouts").arg(serial, day)))
                f.faults << QStringLiteral("receipt serial %1 of %2 on two checkouts").arg(serial, day);
        }
        checkouts[card].insert(id);
        perDay[day].insert(id);
        QMap<QString, qint64> &r = recorded[card];
        // A line taken back the day it was rented charged nothing it kept:
        // the part kept at a rate is its 租書折扣 row (書況 "1"), below.
        const qint64 rent = lines.text(QStringLiteral("租況")) == QStringLiteral("已退")
                                ? 0
                                : hundredths(lines, QStringLiteral("租金"));
        const qint64 fee = hundredths(lines, QStringLiteral("扣金"));
        if (points)
            r[QStringLiteral("點數")] -= rent;
        else if (lines.text(QStringLiteral("會員類別")) == kZeroRent)
            r[QStringLiteral("消費金額")] += rent;
        // Rebate money paid at the counter is a line of its own (動作 回饋,
        // its rent below 0); a line's rent rebate, once credited, is the
        // member's.
        if (lines.text(QStringLiteral("動作")) == QStringLiteral("回饋"))
            r[QStringLiteral("回饋金")] += hundredths(lines, QStringLiteral("租金"));
        else if (lines.text(QStringLiteral("回饋")) == QStringLiteral("Y"))
            r[QStringLiteral("回饋金")] += hundredths(lines, QStringLiteral("回饋金"));
        if (lines.text(QStringLiteral("租況")) == QStringLiteral("已還") && fee > 0 && !isWalkInCard(card)) {
            r[QStringLiteral("逾期次數")] += 1;
            r[points ? QStringLiteral("點數") : QStringLiteral("租欠金額")] += points ? -fee : fee;
        }
    }
    for (auto it = checkouts.cbegin(); it != checkouts.cend(); ++it)
        recorded[it.key()][QStringLiteral("租書次數")] = it.value().size();
    if (!addLogs(recorded, error) || !addSettlementFaults(f.faults, error))
        return f;
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
        f.checkoutsPerDay[it.key()] = it.value().size();
    // Every membership purchase of the load printed its receipt: one serial each.
    for (const char *log : {"購點記錄", "購包記錄", "折數記錄"}) {
        Recordset bought = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 日期 FROM ") + QString::fromUtf8(log));
        if (!bought.ok()) {
            *error = bought.error();
            return f;
        }
        for (; !bought.isEOF(); bought.MoveNext())
            ++f.purchasesPerDay[Clock::dateText(StoredDate::day(bought.value(QStringLiteral("日期"))))];
    }

    // Each pre-order's deposit against its dated deposit rows; a deleted
    // order's rows add up to nothing.
    Recordset orders = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 訂金, 預金, 取書 FROM 預購記錄"));
    Recordset orderRows = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 預購, SUM(金額) AS taken FROM 預購訂金記錄 WHERE 預購 IS NOT NULL GROUP BY 預購"));
    for (const Recordset *rs : {&orders, &orderRows})
        if (!rs->ok()) {
            *error = rs->error();
            return f;
        }
    for (; !orderRows.isEOF(); orderRows.MoveNext())
        f.orderDrift[QString::number(orderRows.integer(QStringLiteral("預購")))] -= orderRows.integer(QStringLiteral("taken"));
    // The row id comes with the recordset, beside the columns 訂金, 預金, 取書.
    for (int i = 0; i < orders.rows().size(); ++i) {
        const QVariantList &row = orders.rows().at(i);
        const QString rid = QString::number(orders.rowIds().value(i));
        const qint64 deposit = row.value(0).toLongLong(), amount = row.value(1).toLongLong();
        f.orderDrift[rid] += deposit;
        if (row.value(2).toString() == QStringLiteral("Y") && deposit != amount)
            f.faults << QStringLiteral("pre-order %1: collected with 訂金 %2 of 預金 %3").arg(rid).arg(deposit).arg(amount);
    }

    // Every timed reading the load recorded printed its receipt: one serial each.
    Recordset readings = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 日期 FROM 計時記錄"));
    if (!readings.ok()) {
        *error = readings.error();
        return f;
    }
    for (; !readings.isEOF(); readings.MoveNext())
        ++f.readingsPerDay[Clock::dateText(StoredDate::day(readings.value(QStringLiteral("日期"))))];

    for (; !members.isEOF(); members.MoveNext()) {
        const QString card = members.text(QStringLiteral("卡號"));
        const QMap<QString, qint64> &r = recorded[card];
        QMap<QString, qint64> &d = f.drift[card];
        for (const QString &balance : kBalances) {
            if (balance == QStringLiteral("點數") && members.isNull(balance))
                continue;  // no points account
            const qint64 now = kCounts.contains(balance) ? members.integer(balance) : hundredths(members, balance);
            d[balance] = now - r.value(balance);
        }
    }
    if (!serial.isEOF()) {
        f.serialDay = serial.date(QStringLiteral("PRINTDAY"));
        f.serial = serial.integer(QStringLiteral("PRINTOUTX"));
    }
    return f;
}
}  // namespace

void setReadHook(std::function<void(const QString &)> hook)
{
    readHook() = std::move(hook);
}

namespace {
// Runs read in one snapshot: a posting committed while it reads (a killed
// station's last commit can land after the station is gone) is in all it
// reads or in none. Inside a caller's transaction the caller's reads are
// what is read. error is set when the snapshot could not be had or ended.
void inOneSnapshot(const std::function<void()> &read, QString *error)
{
    const bool own = shopDb().transactionDepth() == 0;
    Transaction snapshot(Transaction::Reads);
    if (own) {
        if (const QString first = shopDb().dialect().oneSnapshotFirst(); !first.isEmpty())
            if (const SqlResult set = MSSQLMod::ExecSql(first); !set) {
                *error = set.error;
                return;
            }
    }
    read();
    if (!snapshot.commit() && error->isEmpty())
        *error = shopDb().lastError();
}
}  // namespace

Figures measure(QString *error)
{
    Figures f;
    inOneSnapshot([&] { f = readFigures(error); }, error);
    return f;
}

QString ensureCashJournal()
{
    for (const QString &sql :
         {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (staff VARCHAR(20) NOT NULL, day VARCHAR(10) NOT NULL, "
                         "kind VARCHAR(20) NOT NULL, cash BIGINT NOT NULL)")
              .arg(kCashJournal),
          QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (day VARCHAR(10) NOT NULL, serial BIGINT NOT NULL, "
                         "card VARCHAR(20) NOT NULL)")
              .arg(kCreditJournal),
          QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (card VARCHAR(20) NOT NULL, station VARCHAR(2) NOT NULL, "
                         "at BIGINT NOT NULL, partner VARCHAR(2))")
              .arg(kMeetings),
          QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (order_rid BIGINT NOT NULL, station VARCHAR(2) NOT NULL, "
                         "at BIGINT NOT NULL, partner VARCHAR(2))")
              .arg(kOrderMeetings)})
        if (const SqlResult made = MSSQLMod::ExecSql(sql); !made)
            return made.error;
    return {};
}

QString journalCredit(const QDate &day, qint64 serial, const QString &card)
{
    const SqlResult put = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO %1 (day, serial, card) VALUES (?, ?, ?)").arg(kCreditJournal),
        {Clock::dateText(day), serial, card});
    return put ? QString() : put.error;
}

QString journalCash(const QString &staff, const QDate &day, const QString &kind, Money cash)
{
    const SqlResult put = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO %1 (staff, day, kind, cash) VALUES (?, ?, ?, ?)").arg(kCashJournal),
        {staff, Clock::dateText(day), kind, cash.hundredths()});
    return put ? QString() : put.error;
}

QJsonObject toJson(const Figures &f)
{
    QJsonObject books, members, days, purchases;
    for (auto it = f.stockPlusOpen.cbegin(); it != f.stockPlusOpen.cend(); ++it)
        books[it.key()] = it.value();
    QJsonObject goods;
    for (auto it = f.goodsPlusSold.cbegin(); it != f.goodsPlusSold.cend(); ++it)
        goods[it.key()] = it.value();
    for (auto it = f.drift.cbegin(); it != f.drift.cend(); ++it) {
        QJsonObject m;
        for (auto b = it.value().cbegin(); b != it.value().cend(); ++b)
            m[b.key()] = b.value();
        members[it.key()] = m;
    }
    for (auto it = f.checkoutsPerDay.cbegin(); it != f.checkoutsPerDay.cend(); ++it)
        days[it.key()] = it.value();
    for (auto it = f.purchasesPerDay.cbegin(); it != f.purchasesPerDay.cend(); ++it)
        purchases[it.key()] = it.value();
    QJsonObject readings;
    for (auto it = f.readingsPerDay.cbegin(); it != f.readingsPerDay.cend(); ++it)
        readings[it.key()] = it.value();
    QJsonObject orders;
    for (auto it = f.orderDrift.cbegin(); it != f.orderDrift.cend(); ++it)
        orders[it.key()] = it.value();
    return {{QStringLiteral("books"), books},
            {QStringLiteral("goods"), goods},
            {QStringLiteral("readingsPerDay"), readings},
            {QStringLiteral("orders"), orders},
            {QStringLiteral("purchasesPerDay"), purchases},
            {QStringLiteral("members"), members},
            {QStringLiteral("checkoutsPerDay"), days},
            {QStringLiteral("serialDay"), Clock::dateText(f.serialDay)},
            {QStringLiteral("serial"), f.serial}};
}

Figures fromJson(const QJsonObject &o)
{
    Figures f;
    const QJsonObject books = o.value(QStringLiteral("books")).toObject();
    for (auto it = books.begin(); it != books.end(); ++it)
        f.stockPlusOpen[it.key()] = it.value().toInteger();
    const QJsonObject goods = o.value(QStringLiteral("goods")).toObject();
    for (auto it = goods.begin(); it != goods.end(); ++it)
        f.goodsPlusSold[it.key()] = it.value().toInteger();
    const QJsonObject members = o.value(QStringLiteral("members")).toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const QJsonObject m = it.value().toObject();
        for (auto b = m.begin(); b != m.end(); ++b)
            f.drift[it.key()][b.key()] = b.value().toInteger();
    }
    const QJsonObject days = o.value(QStringLiteral("checkoutsPerDay")).toObject();
    for (auto it = days.begin(); it != days.end(); ++it)
        f.checkoutsPerDay[it.key()] = it.value().toInteger();
    const QJsonObject purchases = o.value(QStringLiteral("purchasesPerDay")).toObject();
    for (auto it = purchases.begin(); it != purchases.end(); ++it)
        f.purchasesPerDay[it.key()] = it.value().toInteger();
    const QJsonObject readings = o.value(QStringLiteral("readingsPerDay")).toObject();
    for (auto it = readings.begin(); it != readings.end(); ++it)
        f.readingsPerDay[it.key()] = it.value().toInteger();
    const QJsonObject orders = o.value(QStringLiteral("orders")).toObject();
    for (auto it = orders.begin(); it != orders.end(); ++it)
        f.orderDrift[it.key()] = it.value().toInteger();
    f.serialDay = StoredDate::date(o.value(QStringLiteral("serialDay")).toString());
    f.serial = o.value(QStringLiteral("serial")).toInteger();
    return f;
}

QString Report::summary() const
{
    return QStringLiteral("%1 books, %2 members, %3 checkouts, %4 receipt serials, %5 membership purchases, "
                          "%6 timed readings, %7 returns journalled, %9 desk renewals journalled: %8")
        .arg(books).arg(members).arg(checkouts).arg(serials).arg(purchases).arg(readings).arg(returnsJournalled)
        .arg(faults.isEmpty() ? QStringLiteral("all invariants hold")
                              : QStringLiteral("%1 faults").arg(faults.size()))
        .arg(renewals)
        + QStringLiteral(" (report 41 against 營收金額 on %1 days; 營收金額 and the booth line against the cash "
                         "journalled, %2, on %3 station-days; %4 registered days read again)")
              .arg(takingsDays).arg(cash.text()).arg(stationDays).arg(registeredDays)
        + QStringLiteral(" (%1 pre-orders held to their deposit rows; %2 desk undos journalled)").arg(orders).arg(undos);
}

namespace {

// Every day something was posted: report 41's day takings against 營收金額
// of all staff. The two differ by design only where the period report reads
// the member's class as it is now (spend discounts of members no longer
// 零租) or counts another class's rental discounts; such a difference is
// named, any other is a fault.
void checkTakings(const Figures &now, const QMap<QString, QMap<QString, Money>> &cash, Report &report)
{
    QSet<QString> days;
    for (const QMap<QString, qint64> *perDay : {&now.checkoutsPerDay, &now.purchasesPerDay, &now.readingsPerDay})
        for (auto it = perDay->cbegin(); it != perDay->cend(); ++it)
            days.insert(it.key());
    for (const QMap<QString, Money> &perDay : cash)
        for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
            days.insert(it.key());
    QStringList ordered(days.cbegin(), days.cend());
    ordered.sort();
    for (const QString &text : ordered) {
        const QDate day = StoredDate::day(text);
        if (!day.isValid())
            continue;
        ShiftReport::Filter f;
        f.byStaff = false;
        f.range = ShiftReport::Range::Day;
        f.day = f.month = f.from = f.to = day;
        const ShiftReport::Result shift = ShiftReport::run(f, QString());
        const MoneyReport::Report byDay = MoneyReport::build(MoneyReport::Unit::Day, day, day);
        if (!shift.errors.isEmpty() || !byDay.result.done()) {
            report.faults << QStringLiteral("takings of %1 could not be read: %2")
                                 .arg(text, (shift.errors + byDay.errors).join(QStringLiteral("; ")));
            continue;
        }
        ++report.takingsDays;
        const Money revenue = shift.boxes[12];
        const Money gap = byDay.total - revenue;
        if (gap.isZero())
            continue;
        const Money spend = shift.boxes[33] - byDay.totals[MoneyReport::SpendDiscount];
        const Money discounts = shift.boxes[18] - byDay.totals[MoneyReport::RentDiscount];
        const QString line = QStringLiteral("day %1: report 41 %2, 營收金額 %3; spend discounts of members not now "
                                            "零租 %4, rental discounts of classes other than 零租 %5")
                                 .arg(text, byDay.total.text(), revenue.text(), spend.text(), (-discounts).text());
        if (gap == spend + discounts)
            report.notes << line;
        else
            report.faults << line;
    }
}

// The cash journal by staff and day; false (with the error) when it could
// not be read. A shop without the journal has no stations' cash to hold
// the takings to.
bool readCash(QMap<QString, QMap<QString, Money>> *cash, QString *error)
{
    if (!shopDb().connection().tables(QSql::Tables).contains(kCashJournal))
        return true;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT staff, day, SUM(cash) AS cash FROM %1 GROUP BY staff, day").arg(kCashJournal));
    if (!rs.ok()) {
        *error = rs.error();
        return false;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        (*cash)[rs.text(QStringLiteral("staff"))][rs.text(QStringLiteral("day"))] =
            Money::fromHundredths(rs.integer(QStringLiteral("cash")));
    return true;
}

// Each station's day: 營收金額 of its staff plus its booth line is the cash
// its postings journalled.
void checkStationCash(const QMap<QString, QMap<QString, Money>> &cash, Report &report)
{
    for (auto staff = cash.cbegin(); staff != cash.cend(); ++staff)
        for (auto it = staff.value().cbegin(); it != staff.value().cend(); ++it) {
            const QDate day = StoredDate::day(it.key());
            ShiftReport::Filter f;
            f.staff = staff.key();
            f.range = ShiftReport::Range::Day;
            f.day = f.month = f.from = f.to = day;
            const ShiftReport::Result shift = ShiftReport::run(f, QString());
            if (!day.isValid() || !shift.errors.isEmpty() || !shift.booths) {
                report.faults << QStringLiteral("takings of %1 on %2 could not be read: %3")
                                     .arg(staff.key(), it.key(), shift.errors.join(QStringLiteral("; ")));
                continue;
            }
            ++report.stationDays;
            report.cash += it.value();
            const Money revenue = shift.boxes[12];
            if (revenue + *shift.booths != it.value())
                report.faults << QStringLiteral("%1 on %2: 營收金額 %3 and 包廂帳目(另計) %4, the cash its postings took %5")
                                     .arg(staff.key(), it.key(), revenue.text(), shift.booths->text(), it.value().text());
        }
}

// Each staff-day registered in the shift accounts: the newest registration's
// 電腦營收 against the day's 營收金額 read again now.
void checkRegisteredDays(Report &report)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 員工, 日期, 電腦營收, rid FROM 每日銀收記錄 ORDER BY rid"));
    if (!rs.ok()) {
        report.faults << QStringLiteral("the registrations could not be read: ") + rs.error();
        return;
    }
    QMap<QPair<QString, QDate>, Money> registered;  // the newest row of each staff and day
    for (; !rs.isEOF(); rs.MoveNext())
        registered[{rs.text(QStringLiteral("員工")), StoredDate::day(rs.value(QStringLiteral("日期")))}] =
            rs.money(QStringLiteral("電腦營收"));
    for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
        ShiftReport::Filter f;
        f.staff = it.key().first;
        f.range = ShiftReport::Range::Day;
        f.day = f.month = f.from = f.to = it.key().second;
        const ShiftReport::Result shift = ShiftReport::run(f, QString());
        if (!shift.errors.isEmpty()) {
            report.faults << QStringLiteral("takings of %1 on %2 could not be read: %3")
                                 .arg(f.staff, Clock::dateText(f.day), shift.errors.join(QStringLiteral("; ")));
            continue;
        }
        ++report.registeredDays;
        if (shift.boxes[12] != it.value())
            report.faults << QStringLiteral("%1 on %2: registered 電腦營收 %3, 營收金額 now %4")
                                 .arg(f.staff, Clock::dateText(f.day), it.value().text(), shift.boxes[12].text());
    }
}

// What the run took in each takings term and in the booth line, all staff
// over every day cash was journalled on; with everyTerm a term left at zero
// is a fault.
void checkTermsCarried(const QMap<QString, QMap<QString, Money>> &cash, bool everyTerm, Report &report)
{
    QDate first, last;
    for (const QMap<QString, Money> &perDay : cash)
        for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
            const QDate day = StoredDate::day(it.key());
            if (!day.isValid())
                continue;
            first = first.isValid() ? std::min(first, day) : day;
            last = last.isValid() ? std::max(last, day) : day;
        }
    if (!first.isValid())
        return;
    ShiftReport::Filter f;
    f.byStaff = false;
    f.range = ShiftReport::Range::Period;
    f.day = f.month = f.from = first;
    f.to = last;
    const ShiftReport::Result shift = ShiftReport::run(f, QString());
    if (!shift.errors.isEmpty() || !shift.booths) {
        report.faults << QStringLiteral("the takings of the run could not be read: ") + shift.errors.join(QStringLiteral("; "));
        return;
    }
    const Takings::Amounts terms = ShiftReport::takingsOf(shift.boxes);
    QStringList zero;
    for (int t = 0; t < Takings::TermCount; ++t) {
        const Money m = terms[size_t(t)];
        report.terms << Takings::caption(Takings::Term(t)) + QLatin1Char(' ') + m.text();
        if (m.isZero())
            zero << Takings::caption(Takings::Term(t));
    }
    report.terms << ShiftReport::kBoothCaption + QLatin1Char(' ') + shift.booths->text();
    if (shift.booths->isZero())
        zero << ShiftReport::kBoothCaption;
    if (zero.isEmpty())
        return;
    const QString line = QStringLiteral("the run left %1 at zero").arg(zero.join(QStringLiteral(", ")));
    (everyTerm ? report.faults : report.notes) << line;
}

}  // namespace

Report check(const Figures &baseline, const QStringList &journal, bool everyTerm)
{
    Report report;
    QString error;
    const Figures now = measure(&error);
    if (!error.isEmpty()) {
        report.faults << QStringLiteral("the shop could not be read: ") + error;
        return report;
    }
    report.faults += now.faults;

    for (auto it = now.stockPlusOpen.cbegin(); it != now.stockPlusOpen.cend(); ++it) {
        ++report.books;
        const qint64 start = baseline.stockPlusOpen.value(it.key());
        if (it.value() != start)
            report.faults << QStringLiteral("book %1: stock + open lines %2, at the start %3")
                                 .arg(it.key()).arg(it.value()).arg(start);
    }
    for (auto it = now.goodsPlusSold.cbegin(); it != now.goodsPlusSold.cend(); ++it) {
        ++report.goods;
        const qint64 start = baseline.goodsPlusSold.value(it.key());
        if (it.value() != start)
            report.faults << QStringLiteral("goods %1: stock + sold %2, at the start %3")
                                 .arg(it.key()).arg(it.value()).arg(start);
    }
    // A desk's undo of a return clears the line's fee and leaves it on the
    // member's debt or points (and the late return counted) for the clerk to
    // settle by hand: what each undo cleared, by the journal.
    QMap<QString, QMap<QString, qint64>> undone;
    for (const QString &line : journal) {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.size() < 6 || w.at(0) != QStringLiteral("U"))
            continue;
        const qint64 fee = Money::parse(w.at(5)).value_or(Money()).hundredths();
        if (fee <= 0 || isWalkInCard(w.at(3)))
            continue;
        QMap<QString, qint64> &u = undone[w.at(3)];
        u[QStringLiteral("逾期次數")] += 1;
        if (w.at(4) == kPoints)
            u[QStringLiteral("點數")] -= fee;
        else
            u[QStringLiteral("租欠金額")] += fee;
    }
    // Points a return took below 0, whose line's fee an undo then cleared,
    // are left so by the undo (its journal line says so): no further below 0
    // than the fees its undos left.
    for (const QStringList &b : now.unexplainedBelowZero)
        if (!(b.at(1) == QStringLiteral("點數")
              && b.at(2).toLongLong() - undone.value(b.at(0)).value(QStringLiteral("點數")) >= 0))
            report.faults << QStringLiteral("member %1: %2 below 0 (%3 hundredths) with no row that says so")
                                 .arg(b.at(0), b.at(1), b.at(2));
    for (auto it = now.drift.cbegin(); it != now.drift.cend(); ++it) {
        ++report.members;
        const QMap<QString, qint64> start = baseline.drift.value(it.key());
        for (const QString &balance : kBalances) {
            if (!it.value().contains(balance))
                continue;
            const qint64 moved =
                it.value().value(balance) - start.value(balance) - undone.value(it.key()).value(balance);
            if (moved != 0)
                report.faults << QStringLiteral("member %1: %2 moved %3 %4 more than its rental lines record")
                                     .arg(it.key(), balance)
                                     .arg(moved)
                                     .arg(kCounts.contains(balance) ? QString() : QStringLiteral("hundredths"));
        }
    }

    for (auto it = now.orderDrift.cbegin(); it != now.orderDrift.cend(); ++it) {
        ++report.orders;
        const qint64 moved = it.value() - baseline.orderDrift.value(it.key());
        if (moved != 0)
            report.faults << QStringLiteral("pre-order %1: 訂金 moved %2 more than its deposit rows record")
                                 .arg(it.key())
                                 .arg(moved);
    }

    // One serial per checkout and per membership purchase of the serial's
    // day, every one with its own.
    const QString day = Clock::dateText(now.serialDay);
    const qint64 checkouts =
        now.checkoutsPerDay.value(day) + now.purchasesPerDay.value(day) + now.readingsPerDay.value(day);
    const qint64 drawn = now.serialDay == baseline.serialDay
                             ? now.serial - baseline.serial + baseline.checkoutsPerDay.value(day)
                                   + baseline.purchasesPerDay.value(day) + baseline.readingsPerDay.value(day)
                             : now.serial;
    if (now.serialDay.isValid() && drawn != checkouts)
        report.faults << QStringLiteral("receipt serial of %1 is %2: %3 checkouts, timed readings and "
                                        "membership purchases were posted that day")
                             .arg(day).arg(now.serial).arg(checkouts - (drawn - now.serial));
    for (auto it = now.checkoutsPerDay.cbegin(); it != now.checkoutsPerDay.cend(); ++it)
        report.checkouts += it.value() - baseline.checkoutsPerDay.value(it.key());

    QSet<QString> serials, renewed;
    QMap<QString, qint64> returns, undos;  // per rental line
    for (const QString &line : journal) {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.size() >= 3 && (w.at(0) == QStringLiteral("C") || w.at(0) == QStringLiteral("P")
                              || w.at(0) == QStringLiteral("T"))) {
            ++(w.at(0) == QStringLiteral("C")   ? report.serials
               : w.at(0) == QStringLiteral("P") ? report.purchases
                                                : report.readings);
            const QString key = w.at(1) + QLatin1Char(' ') + w.at(2);
            if (serials.contains(key))
                report.faults << QStringLiteral("receipt serial %1 of %2 given twice").arg(w.at(2), w.at(1));
            serials.insert(key);
        } else if (w.size() >= 3 && w.at(0) == QStringLiteral("R")) {
            ++report.returnsJournalled;
            ++returns[w.at(1) + QLatin1Char(' ') + w.at(2)];
        } else if (w.size() >= 3 && w.at(0) == QStringLiteral("U")) {
            ++report.undos;
            ++undos[w.at(1) + QLatin1Char(' ') + w.at(2)];
        } else if (w.size() >= 4 && w.at(0) == QStringLiteral("N")) {
            // Two desks renewing a line as both showed it: one lands.
            ++report.renewals;
            const QString key = w.mid(1, 3).join(QLatin1Char(' '));
            if (renewed.contains(key))
                report.faults << QStringLiteral("rental line %1 %2 renewed twice from its due date %3")
                                     .arg(w.at(1), w.at(2), w.at(3));
            renewed.insert(key);
        }
    }
    // A line is returned once, and once more after each undo of its return
    // (the last return stands while the line is closed, not once it is out
    // again).
    for (auto it = returns.cbegin(); it != returns.cend(); ++it) {
        qint64 allowed = 1;
        if (const qint64 undone = undos.value(it.key()); undone > 0) {
            const QString table = it.key().section(QLatin1Char(' '), 0, 0);
            if (table != QStringLiteral("外租內閱") && table != QStringLiteral("外租內閱歷史"))
                continue;
            const QVariant state = shopDb().scalar(QStringLiteral("SELECT 租況 FROM %1 WHERE rid = ?").arg(table),
                                                   {it.key().section(QLatin1Char(' '), 1, 1).toLongLong()}, &error);
            if (!error.isEmpty()) {
                report.faults << QStringLiteral("rental line %1 could not be read: ").arg(it.key()) + error;
                error.clear();
                continue;
            }
            allowed = std::max<qint64>(1, undone + (state.toString() == QStringLiteral("已租") ? 0 : 1));
        }
        if (it.value() > allowed)
            report.faults << QStringLiteral("rental line %1 returned twice").arg(it.key());
    }
    // The takings and the cash journalled, read in one snapshot.
    inOneSnapshot(
        [&] {
            QMap<QString, QMap<QString, Money>> cash;
            if (!readCash(&cash, &error)) {
                report.faults << QStringLiteral("the cash journal could not be read: ") + error;
                error.clear();
            }
            checkStationCash(cash, report);
            checkTakings(now, cash, report);
            checkRegisteredDays(report);
            checkTermsCarried(cash, everyTerm, report);
        },
        &error);
    if (!error.isEmpty())
        report.faults << QStringLiteral("the takings could not be read: ") + error;
    return report;
}

}  // namespace LoadCheck
