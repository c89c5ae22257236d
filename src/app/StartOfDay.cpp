#include "app/StartOfDay.h"

#include "app/OverdueRun.h"
#include "booths/UserCHSMod.h"
#include "core/Clock.h"
#include "counter/Bookings.h"
#include "db/BackgroundJob.h"
#include "members/RebateCrediting.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

namespace StartOfDay {

QList<Cleanup> cleanupStatements(const QDate &today)
{
    const QString day = Clock::dateText(today);
    QList<Cleanup> list;
    auto add = [&list](const QString &table, const QString &sql, const QVariantList &params = {}) {
        list.append(Cleanup{table, sql, params});
    };
    const QString rentals = QStringLiteral("外租內閱");

    // Rental lines that no counter window can address. The long cards are
    // looked for in an index that holds the card (a fraction of the rows'
    // width), not in the rows themselves: every login reads it whole.
    add(rentals,
        QStringLiteral("DELETE FROM 外租內閱 WHERE rid IN (SELECT rid FROM 外租內閱 WHERE LENGTH(卡號) > ?)"), {20});
    add(rentals, QStringLiteral("DELETE FROM 外租內閱 WHERE 限還日期 IS NULL"));
    add(QStringLiteral("點數會員"), QStringLiteral("DELETE FROM 點數會員 WHERE 卡號 IS NULL OR 卡號 = ?"),
        {QStringLiteral("")});
    // The day records hold today only (租還會員記錄.日期 is a date-time: today
    // is the range from today to tomorrow).
    add(QStringLiteral("租還會員記錄"),
        QStringLiteral("DELETE FROM 租還會員記錄 WHERE 日期 IS NULL OR 日期 < ? OR 日期 >= ?"),
        {day, Clock::dateText(today.addDays(1))});
    add(QStringLiteral("租書保留"), QStringLiteral("DELETE FROM 租書保留 WHERE 日期 IS NULL OR 日期 <> ?"), {day});
    add(QStringLiteral("客戶資料"), QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = -租欠金額 WHERE 租欠金額 < ?"), {0});
    add(QStringLiteral("租書折扣"), QStringLiteral("UPDATE 租書折扣 SET 書況 = ? WHERE 書況 IS NULL"),
        {QStringLiteral("0")});
    add(QStringLiteral("休息日"), QStringLiteral("UPDATE 休息日 SET 年 = ? WHERE 年 IS NULL"), {today.year()});
    add(QStringLiteral("休息日"), QStringLiteral("UPDATE 休息日 SET 月 = ? WHERE 月 IS NULL"), {today.month()});

    // Rule tables: nulls the editors can store become the values the counter reads.
    add(QStringLiteral("租書設定"),
        QStringLiteral("UPDATE 租書設定 SET 次新N1 = ?, 次新N2 = ?, 次限還 = ?, 次內閱 = ?, 次外租 = ?, 次逾期 = ?, "
                       "次損毀 = ? WHERE 次新N1 IS NULL"),
        {0, 0, 0, 0, 0, 0, 0});
    add(QStringLiteral("租書設定"), QStringLiteral("UPDATE 租書設定 SET 預繳金額 = ? WHERE 預繳金額 IS NULL"), {0});
    add(QStringLiteral("還書設定"), QStringLiteral("UPDATE 還書設定 SET 次新 = ? WHERE 次新 IS NULL"), {0});
    add(QStringLiteral("點數設定"), QStringLiteral("UPDATE 點數設定 SET 折數 = ? WHERE 折數 IS NULL"), {100});
    add(QStringLiteral("點數設定"), QStringLiteral("UPDATE 點數設定 SET 限類 = ? WHERE 限類 IS NULL"),
        {QStringLiteral("0")});
    add(QStringLiteral("點數設定"), QStringLiteral("UPDATE 點數設定 SET 免本 = ? WHERE 免本 IS NULL"), {0});
    add(QStringLiteral("點數設定"),
        QStringLiteral("UPDATE 點數設定 SET 新金 = ?, 次金 = ?, 舊金 = ? WHERE 新金 IS NULL"), {0, 0, 0});

    // The shop parameter row, one statement per column.
    const QString shop = QStringLiteral("店內參數設定");
    const QList<QPair<QString, QVariant>> shopDefaults = {
        {QStringLiteral("會員長度"), 9},   {QStringLiteral("書籍長度"), 9},  {QStringLiteral("bkco"), 0},
        {QStringLiteral("bkcoinfb"), 0},   {QStringLiteral("viplkbk"), 0},   {QStringLiteral("printa_yn"), 0},
        {QStringLiteral("vipmask"), 0},    {QStringLiteral("volvip"), 0},    {QStringLiteral("押金折數"), 100},
        {QStringLiteral("書名斷行"), QStringLiteral("Y")},
    };
    for (const auto &[column, value] : shopDefaults)
        add(shop, QStringLiteral("UPDATE 店內參數設定 SET %1 = ? WHERE %1 IS NULL").arg(column), {value});
    add(shop,
        QStringLiteral("UPDATE 店內參數設定 SET startvol = ?, volumepk = ?, volumeco = ?, volumecop = ?, volumeid = ? "
                       "WHERE startvol IS NULL"),
        {0, 0, 0, 0, QStringLiteral("")});
    // Only a row that changes is written: a login that finds nothing to mend
    // then commits nothing and waits for no sync of the disk.
    add(shop, QStringLiteral("UPDATE 店內參數設定 SET SPP = ? WHERE SPP = ?"), {0, 1});

    add(QStringLiteral("回饋優惠"), QStringLiteral("UPDATE 回饋優惠 SET 時間 = ?, 倍數 = ? WHERE 時間 IS NULL"),
        {QStringLiteral("12:00:00"), 1});

    // Sales lines: 原價 first, since 進價 copies it.
    add(QStringLiteral("商品銷售"),
        QStringLiteral("UPDATE 商品銷售 SET 折數 = ?, 折扣 = ?, 原價 = 單價 WHERE 原價 IS NULL"), {100, 0});
    add(QStringLiteral("商品銷售"), QStringLiteral("UPDATE 商品銷售 SET 進價 = 原價 WHERE 進價 IS NULL"));
    add(QStringLiteral("商品銷售"), QStringLiteral("UPDATE 商品銷售 SET 現點 = ? WHERE 現點 IS NULL"), {0});

    add(QStringLiteral("進書"), QStringLiteral("UPDATE 進書 SET 數量 = ? WHERE 數量 = ?"), {1, 0});
    return list;
}

QStringList runCleanups(const QDate &today)
{
    const QList<Cleanup> cleanups = cleanupStatements(today);
    // One commit (one sync of the disk) for them all. Most days every one
    // lands, and they go in one transaction as they are; when one fails,
    // that transaction is undone and they run again with a savepoint each,
    // so the one that fails is undone alone and the others still land.
    {
        Transaction tx;
        bool landedAll = true;
        for (const Cleanup &c : cleanups)
            if (!MSSQLMod::ExecSql(c.sql, c.params)) {
                landedAll = false;
                break;
            }
        if (landedAll && tx.commit())
            return {};
    }
    QStringList failures;
    QStringList landed;
    Transaction tx;
    for (const Cleanup &c : cleanups) {
        Savepoint part;
        const SqlResult r = MSSQLMod::ExecSql(c.sql, c.params);
        if (r && part.release())
            landed << c.table;
        else
            failures << c.table + QStringLiteral(": ") + (r ? shopDb().lastError() : r.error);
    }
    if (!tx.commit()) {
        const QString why = shopDb().lastError();
        for (const QString &table : std::as_const(landed))
            failures << table + QStringLiteral(": ") + why;
    }
    return failures;
}

QList<LogLine> runDay(const QDate &today, const QString &staffName, BackgroundJob *job)
{
    constexpr qint64 kSteps = 4;
    const auto step = [job](qint64 done) {
        if (job)
            job->progress(done, kSteps);
    };
    QList<LogLine> log;
    const auto say = [&log](const QString &text, int colour) { log.append(LogLine{text, colour}); };

    step(0);
    for (const QString &failure : runCleanups(today))
        say(QStringLiteral("【開機整理】失敗 ") + failure, 255);
    step(1);
    const SqlResult booths = UserCHSMod::EnsureBoothRows();
    if (!booths)
        say(QStringLiteral("【包廂設定】建立失敗 ") + booths.error, 255);
    step(2);
    for (const QString &e : RebateCrediting::BalkWriteFeed(QStringLiteral("Y"), QString(), today).errors)
        say(QStringLiteral("【回饋金】入帳失敗 ") + e, 255);
    step(3);
    const OverdueRun::Result overdue = OverdueRun::run(today, staffName);
    if (overdue.renewed > 0)
        say(QStringLiteral("【自動續租】") + QString::number(overdue.renewed) + QStringLiteral("本"), 1);
    if (overdue.shortOfPoints > 0)
        say(QStringLiteral("【自動續租】點數不足未續租:") + QString::number(overdue.shortOfPoints)
                + QStringLiteral("本"),
            2);
    if (overdue.suspended > 0)
        say(QStringLiteral("【逾期停租】") + QString::number(overdue.suspended) + QStringLiteral("位會員"), 1);
    for (const QString &failure : overdue.errors)
        say(QStringLiteral("【逾期處理】失敗 ") + failure, 255);
    step(kSteps);
    return log;
}

bool ResetBookingNotices()
{
    return Bookings::clearNotices().done();
}

}  // namespace StartOfDay
