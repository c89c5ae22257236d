#include "load/LoadSeed.h"

#include "load/LoadCheck.h"

#include "booths/UserCHSMod.h"
#include "core/Money.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

namespace LoadSeed {

namespace {
const QStringList kClasses{QStringLiteral("零租"), QStringLiteral("點數")};
// The walk-in reader's class has rules but no members.
const QStringList kRuled{QStringLiteral("零租"), QStringLiteral("點數"), QStringLiteral("內閱")};
const QStringList kCategories{QStringLiteral("漫畫"), QStringLiteral("小說")};

// A whole amount as a money column.
QVariant amount(qint64 whole) { return Money::whole(whole).toColumn(); }
QVariant fraction(qint64 hundredths) { return Money::fromHundredths(hundredths).toColumn(); }
}  // namespace

QList<SharedMember> sharedMembers()
{
    return {{kMemberPrefix + QStringLiteral("S1"), SharedMember::Deposit},
            {kMemberPrefix + QStringLiteral("S2"), SharedMember::Deposit},
            {kMemberPrefix + QStringLiteral("S3"), SharedMember::Points},
            {kMemberPrefix + QStringLiteral("S4"), SharedMember::Points},
            {kMemberPrefix + QStringLiteral("S5"), SharedMember::Rebate},
            {kMemberPrefix + QStringLiteral("S6"), SharedMember::Rebate},
            {kMemberPrefix + QStringLiteral("S7"), SharedMember::MonthlyBooks}};
}

PostingResult seed(const Size &size)
{
    const QVariant seeded = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 LIKE ?"),
                                            {kMemberPrefix + QStringLiteral("%")});
    if (seeded.toLongLong() > 0)
        return PostingResult::refusal(QStringLiteral("the shop already holds the load members"));

    Transaction tx;
    auto run = [](const QString &sql, const QVariantList &params) {
        const SqlResult r = MSSQLMod::ExecSql(sql, params);
        return r.ok ? QString() : r.error;
    };
    QString error;
    // Old books only (made years ago), with fractional rents and fees (7.5
    // points, 2.5 a day late), so the balances must move to the hundredth.
    for (const QString &cls : kRuled) {
        const bool points = cls == QStringLiteral("點數");
        error = run(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 書低價, 書高價, 預繳金額, 新舊, "
                                   "舊外租, 舊內閱, 舊逾期, 舊損毀) VALUES (?, '全部', 0, 0, 0, 0, 0, ?, ?, ?, 0)"),
                    {cls, fraction(points ? 750 : 1050), fraction(points ? 150 : 550), fraction(points ? 250 : 250)});
        if (error.isEmpty())
            error = run(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, "
                                       "停租, 次新) VALUES (?, '全部', 1, 99, 3, 3, 0, 0, 0, 0)"),
                        {cls});
        if (!error.isEmpty())
            return PostingResult::failure(error);
    }
    // What the stations sell: a points package, a one-month package with the
    // books it grants, and the categories a points package ticks.
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 點數設定 (元, 點, 折數, 限類, 不折, 免類, 免本, 新金, 次金, 舊金) "
                                   "VALUES (500, 600, 100, '0', '', '', 0, 0, 0, 0)"),
                    {});
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (300, 1)"), {});
    // A discount card (90 % for a month), a fee-only plan, and a spend
    // discount on carts of 30 and more (95 % for zero-rent members).
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 折數設定 (元, 折數, 月份) VALUES (200, 90, 1)"), {});
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 會員方案 (方案, 會費, 模式, 月數, 單折扣, 免書數, 內金點, 外金點, 內折扣, 外折扣) "
                                   "VALUES (0, 100, 1, 0, 100, 0, 0, 0, 100, 100)"),
                    {});
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 租滿額折扣 (滿金額, 點數折扣, 零租折扣) VALUES (30, 100, 95)"), {});
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 月份, 本數, 書價, 書低價, 書高價, 預繳金額, 新舊, "
                                   "舊外租, 舊內閱, 舊逾期, 舊損毀) VALUES ('包月', '全部', 1, 30, 0, 0, 0, 0, 0, 0, 0, ?, 0)"),
                    {fraction(250)});
    // A monthly member rents from the month's books at the counter, late at 2.5 a day.
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, "
                                   "停租, 次新) VALUES ('包月', '全部', 1, 99, 3, 3, 0, 0, 0, 0)"),
                    {});
    // Timed reading: a two-hour package, and the outer area by the minute
    // (60 minutes at 50, charged in proportion).
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 包時收費設定 (時, 元) VALUES (2, 100)"), {});
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 計時收費設定 (項目, 分, 元, 未滿, 滿分, 折數, 基數) "
                                   "VALUES ('計時', ?, ?, 5, 120, 90, 0)"),
                    {amount(60), amount(50)});
    for (const QString &category : kCategories)
        if (error.isEmpty())
            error = run(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {category});
    // The goods the stations sell: two drinks and two snacks, stock enough for any run.
    for (const char *category : {"飲料", "零食"})
        if (error.isEmpty())
            error = run(QStringLiteral("INSERT INTO 商品類別 (類別) VALUES (?)"), {QString::fromUtf8(category)});
    const struct {
        const char *category, *name;
        int price;
    } goods[] = {{"飲料", "紅茶", 30}, {"飲料", "奶茶", 45}, {"零食", "餅乾", 25}, {"零食", "洋芋片", 35}};
    for (const auto &g : goods)
        if (error.isEmpty())
            error = run(QStringLiteral("INSERT INTO 商品項目 (類別, 項目, 單價, 庫存) VALUES (?, ?, ?, 100000)"),
                        {QString::fromUtf8(g.category), QString::fromUtf8(g.name), g.price});
    for (int i = 1; i <= size.members && error.isEmpty(); ++i) {
        const QString card = kMemberPrefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        // Every third a points member, some others monthly members (bought at the desk, never served here).
        const QString cls = i % 3 == 0 ? kClasses.at(1) : i % 10 == 5 ? QStringLiteral("包月") : kClasses.at(0);
        // Some zero-rent members rent at a rate (90 %), some pay their rents
        // out of a deposit of 30 (and are asked, when a cart outgrows it,
        // whether to pay the rest in cash or owe it).
        const bool zeroRent = cls == kClasses.at(0);
        const qint64 rate = zeroRent && i % 7 == 1 ? 90 : 100;
        const bool depositPayer = zeroRent && i % 11 == 2;
        error = run(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租書次數, 逾期次數, "
                                   "租扣押, 回饋金, 折扣) VALUES (?, ?, ?, ?, 0, 0, 0, 0, ?, 0, ?)"),
                    {card, QStringLiteral("會員%1").arg(i), cls, amount(depositPayer ? 30 : 0), depositPayer ? 1 : 0, rate});
        if (error.isEmpty() && cls == QStringLiteral("點數"))
            error = run(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {card, amount(1000)});
    }
    // The shared members, each with its balance low.
    for (const SharedMember &m : sharedMembers()) {
        if (!error.isEmpty())
            break;
        const bool points = m.balance == SharedMember::Points;
        const bool monthly = m.balance == SharedMember::MonthlyBooks;
        error = run(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租書次數, 逾期次數, "
                                   "租扣押, 回饋金, 折扣) VALUES (?, ?, ?, ?, 0, 0, 0, 0, ?, ?, 100)"),
                    {m.card, QStringLiteral("共用") + m.card,
                     points ? kClasses.at(1) : monthly ? QStringLiteral("包月") : kClasses.at(0),
                     amount(m.balance == SharedMember::Deposit ? kSharedDeposit : 0),
                     m.balance == SharedMember::Deposit ? 1 : 0,
                     amount(m.balance == SharedMember::Rebate ? kSharedRebate : 0)});
        if (error.isEmpty() && points)
            error = run(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {m.card, amount(kSharedPoints)});
        if (error.isEmpty() && monthly)
            error = run(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES (?, ?, '2030-12-31')"),
                        {m.card, kSharedBooks});
    }
    for (int i = 1; i <= size.books && error.isEmpty(); ++i) {
        const QString code = kBookPrefix + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        const qint64 copies = size.singleCopyEvery > 0 && i % size.singleCopyEvery == 0 ? 1 : 2 + i % 2;
        error = run(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, "
                                   "借出, 年禁, 書況, 卡號) VALUES (?, ?, ?, ?, ?, 'A1', ?, '2020-01-01', ?, -1, 0, 0, '')"),
                    {code, code, QStringLiteral("書%1").arg(i / 10 + 1), amount(i % 10 + 1),
                     kCategories.at(i % kCategories.size()), copies, amount(100)});
        // Its stock-in record, as the book editor writes it with a new book.
        if (error.isEmpty())
            error = run(QStringLiteral("INSERT INTO 進書 (員工, 日期, 國際書碼, 店內書碼, 書名, 數量, 單價, 合計) "
                                       "VALUES ('load', '2020-01-01', ?, ?, ?, ?, 80, ?)"),
                        {code, code, QStringLiteral("書%1").arg(i / 10 + 1), copies, copies * 80});
    }
    // Booths: the rows, a tariff on every weekday (30 minutes for 40, packages
    // of 2 hours for 150) and the drink they order, stock enough for any run.
    if (error.isEmpty()) {
        const SqlResult rows = UserCHSMod::EnsureBoothRows();
        if (!rows)
            error = rows.error;
    }
    for (int booth = 0; booth < 27 && error.isEmpty(); ++booth)
        for (const char *day : {"日", "一", "二", "三", "四", "五", "六"})
            if (error.isEmpty())
                error = run(QStringLiteral("INSERT INTO 包廂計費設定 (序號, 星期, 計費方式, 計時分鐘, 計時元, 會員折扣, 分內不計費, "
                                           "每包小時, 小時元, 提醒) VALUES (?, ?, '1', 30, ?, 90, 10, 2, ?, 10)"),
                            {booth, QString::fromUtf8(day), amount(40), amount(150)});
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 類別, 櫃位, 庫存, 建檔日期, 定價, 借出, 年禁, 書況, 卡號) "
                                   "VALUES (?, ?, '綠茶', '飲料', 'A1', 100000, '2020-01-01', ?, -1, 0, 0, '')"),
                    {kMealCode, kMealCode, amount(35)});
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 書商 (書商代碼, 書商名稱) VALUES (?, '載入書商')"), {kSupplierCode});
    if (error.isEmpty())
        error = run(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 類別, 櫃位, 庫存, 建檔日期, 定價, 借出, 年禁, 書況, 卡號) "
                                   "VALUES (?, ?, '畫冊', '漫畫', 'A1', 100000, '2020-01-01', ?, -1, 0, 0, '')"),
                    {kSaleCode, kSaleCode, amount(120)});
    if (error.isEmpty())
        error = LoadCheck::ensureCashJournal();
    if (!error.isEmpty())
        return PostingResult::failure(error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, size.members + size.books);
}

}  // namespace LoadSeed
