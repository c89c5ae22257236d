#include "scale/ShopGenerator.h"

#include "core/Money.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <random>
#include <vector>

namespace ShopGenerator {

namespace {

// Rows go in many to a statement: one prepared multi-row INSERT per full
// batch keeps a million lines to a few thousand round trips. Both backends
// take well over this many bound values in one statement.
constexpr int kMaxValuesPerStatement = 6000;

class BulkInsert {
public:
    BulkInsert(QString table, QStringList columns)
        : m_table(std::move(table)), m_columns(std::move(columns)),
          m_batch(std::max<int>(1, kMaxValuesPerStatement / int(m_columns.size()))), m_full(shopDb().connection())
    {
        m_pending.reserve(m_batch * m_columns.size());
    }

    bool add(const QVariantList &row)
    {
        Q_ASSERT(row.size() == m_columns.size());
        m_pending += row;
        if (m_pending.size() >= qsizetype(m_batch) * m_columns.size())
            return flush();
        return m_error.isEmpty();
    }

    bool flush()
    {
        if (m_pending.isEmpty() || !m_error.isEmpty())
            return m_error.isEmpty();
        const int rows = int(m_pending.size() / m_columns.size());
        QSqlQuery partial(shopDb().connection());
        QSqlQuery &q = rows == m_batch ? m_full : partial;
        if ((rows != m_batch || !m_prepared) && !q.prepare(statement(rows))) {
            m_error = m_table + QStringLiteral(": ") + shopDb().failureText(q);
            return false;
        }
        m_prepared = m_prepared || rows == m_batch;
        for (const QVariant &v : std::as_const(m_pending))
            q.addBindValue(v);
        if (!q.exec()) {
            m_error = m_table + QStringLiteral(": ") + shopDb().failureText(q);
            return false;
        }
        m_written += rows;
        m_pending.clear();
        return true;
    }

    QString error() const { return m_error; }
    qint64 written() const { return m_written; }

private:
    QString statement(int rows) const
    {
        const QString one = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(','))
                            + QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_table, m_columns.join(QLatin1Char(',')))
               + QStringList(rows, one).join(QLatin1Char(','));
    }

    QString m_table;
    QStringList m_columns;
    int m_batch;
    QSqlQuery m_full;
    bool m_prepared = false;
    QVariantList m_pending;
    QString m_error;
    qint64 m_written = 0;
};

// The seed's stream of choices; every table draws from it in a fixed order.
class Dice {
public:
    explicit Dice(quint64 seed) : m_engine(seed) {}
    qint64 range(qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(m_engine); }
    bool chance(int percent) { return range(0, 99) < percent; }
    template <typename T, size_t N> const T &pick(const std::array<T, N> &from) { return from[size_t(range(0, N - 1))]; }

private:
    std::mt19937_64 m_engine;
};

const std::array<const char *, 6> kCategories{"漫畫", "小說", "武俠", "言情", "雜誌", "輕小說"};
const std::array<const char *, 8> kShelves{"A1", "A2", "B1", "B2", "C1", "C2", "D1", "D2"};
const std::array<const char *, 12> kSurnames{"陳", "林", "黃", "張", "李", "王", "吳", "劉", "蔡", "楊", "許", "鄭"};
const std::array<const char *, 12> kGiven{"志明", "春嬌", "家豪", "雅婷", "冠宇", "怡君", "俊傑", "淑芬", "建宏", "美玲",
                                          "宗翰", "佳穎"};
const std::array<const char *, 10> kTitleWords{"海賊", "火影", "名偵探", "灌籃", "鋼之", "進擊", "魔法", "星際", "江湖",
                                               "青春"};
const std::array<const char *, 8> kTitleEnds{"王", "忍者", "少年", "高手", "傳說", "物語", "戰記", "日記"};

enum class MemberClass { ZeroRent, DepositPayer, Points, Monthly };

QString className(MemberClass c)
{
    switch (c) {
    case MemberClass::Points:
        return QStringLiteral("點數");
    case MemberClass::Monthly:
        return QStringLiteral("包月");
    default:
        return QStringLiteral("零租");
    }
}

QString text(const char *s) { return QString::fromUtf8(s); }
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QVariant money(qint64 whole) { return Money::whole(whole).toColumn(); }

struct BookRow {
    QString code, shopCode, title, category, shelf;
    qint64 volume = 1, price = 0, copies = 1, open = 0;
    QDate created;
};

struct MemberRow {
    QString card;
    MemberClass cls = MemberClass::ZeroRent;
};

PostingResult failed(const QString &error) { return PostingResult::failure(error); }

// One table in one transaction.
template <typename Fill> PostingResult table(const QString &name, const QStringList &columns, Fill fill,
                                             const std::function<void(const QString &)> &progress)
{
    Transaction tx;
    BulkInsert out(name, columns);
    fill(out);
    if (!out.flush() || !tx.commit())
        return failed(out.error().isEmpty() ? name + QStringLiteral(": ") + shopDb().lastError() : out.error());
    if (progress)
        progress(QStringLiteral("%1: %2").arg(name).arg(out.written()));
    return PostingResult::success({}, out.written());
}

}  // namespace

Size shopScale() { return {100000, 20000, 1000000}; }
Size tenthScale() { return {10000, 2000, 100000}; }

QString memberCard(qint64 n) { return QStringLiteral("V%1").arg(n + 1, 7, 10, QLatin1Char('0')); }
// Distinct over the first 10,000 members in the last four digits; beyond
// that a last four is shared by a few members, as in a real shop.
QString memberPhone(qint64 n) { return QStringLiteral("02-2%1").arg((n * 7919 + 1234) % 10000000, 7, 10, QLatin1Char('0')); }
QString bookCode(qint64 n) { return QStringLiteral("978%1").arg(n + 1, 10, 10, QLatin1Char('0')); }

PostingResult generate(const Size &size, quint64 seed, const QDate &today, Shop *shopOut,
                       const std::function<void(const QString &)> &progress)
{
    Dice dice(seed);
    Shop shop;
    shop.size = size;
    qint64 total = 0;
    auto step = [&](const PostingResult &r) {
        total += r.count;
        return r.done();
    };

    // ---- books ----
    std::vector<BookRow> books(size_t(std::max<qint64>(size.books, 1)));
    for (qint64 i = 0; i < size.books; ++i) {
        BookRow &b = books[size_t(i)];
        b.code = bookCode(i);
        b.shopCode = QStringLiteral("S%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        // Series of about ten volumes share a title.
        const qint64 series = i / 10;
        b.title = text(kTitleWords[size_t(series % 10)]) + text(kTitleEnds[size_t((series / 10) % 8)])
                  + QString::number(series / 80 + 1);
        b.volume = i % 10 + 1;
        b.category = text(dice.pick(kCategories));
        b.shelf = text(dice.pick(kShelves));
        b.price = dice.range(60, 400);
        b.copies = dice.chance(20) ? dice.range(2, 4) : 1;
        // A few new books: within the week, the rest over ten years.
        b.created = today.addDays(-(dice.chance(2) ? dice.range(0, 6) : dice.range(7, 3650)));
        shop.copies += b.copies;
    }

    // ---- members ----
    std::vector<MemberRow> members(size_t(std::max<qint64>(size.members, 1)));
    for (qint64 i = 0; i < size.members; ++i) {
        const qint64 r = dice.range(0, 99);
        members[size_t(i)] = {memberCard(i), r < 40   ? MemberClass::ZeroRent
                                             : r < 55 ? MemberClass::DepositPayer
                                             : r < 80 ? MemberClass::Points
                                                      : MemberClass::Monthly};
    }

    // ---- rental lines: decided first, so the books' stock follows them ----
    // About one line in twenty is still out, a good part of those overdue;
    // one or two in a hundred carry a rebate, the recent ones still pending.
    struct Line {
        qint64 member, book;
        QDate rented, due, returned;
        bool open, rebate, rebateDone, live;
        QDate rebateDay;
        qint64 renewals, suspendAfter;
    };
    std::vector<Line> lines;
    lines.reserve(size_t(size.rentals));
    const qint64 days = 3 * 365;
    for (qint64 i = 0; i < size.rentals && size.books > 0 && size.members > 0; ++i) {
        Line l{};
        l.member = dice.range(0, size.members - 1);
        l.book = dice.range(0, size.books - 1);
        const bool recent = dice.chance(8);
        l.rented = today.addDays(-(recent ? dice.range(0, 20) : dice.range(21, days)));
        l.due = l.rented.addDays(dice.range(2, 7));
        l.open = recent && dice.chance(60);
        // Some lines renew themselves when overdue (points members), some
        // suspend the member two weeks past due.
        l.renewals = members[size_t(l.member)].cls == MemberClass::Points && dice.chance(20) ? 2 : 0;
        l.suspendAfter = dice.chance(10) ? 14 : 0;
        if (l.open) {
            // Taken out only while a copy is in: else the nearest book with one.
            qint64 b = l.book;
            for (qint64 tries = 0; tries < size.books && books[size_t(b)].open >= books[size_t(b)].copies; ++tries)
                b = (b + 1) % size.books;
            if (books[size_t(b)].open >= books[size_t(b)].copies)
                l.open = false;
            else
                l.book = b, ++books[size_t(b)].open;
        }
        if (!l.open)
            l.returned = std::min(today, l.rented.addDays(dice.range(0, 9)));
        // Rebates mature within a month: recent lines carry more, so some are pending.
        l.rebate = !l.open && dice.chance(recent ? 10 : 1);
        if (l.rebate) {
            l.rebateDay = l.returned.addDays(dice.range(1, 30));
            l.rebateDone = l.rebateDay < today.addDays(-3) || dice.chance(20);
        }
        // Live: open lines, rebates not yet credited, today's returns.
        l.live = l.open || (l.rebate && !l.rebateDone) || l.returned == today;
        shop.openLines += l.open;
        shop.overdueLines += l.open && l.due < today;
        shop.liveLines += l.live;
        shop.pendingRebates += l.rebate && !l.rebateDone && l.rebateDay > today;
        shop.maturedRebates += l.rebate && !l.rebateDone && l.rebateDay <= today;
        shop.settledToday += l.live && !l.open && !(l.rebate && !l.rebateDone);
        lines.push_back(l);
    }
    shop.historyLines = qint64(lines.size()) - shop.liveLines;

    if (progress)
        progress(QStringLiteral("decided %1 lines").arg(lines.size()));

    // ---- the rules: every class, every category, new and old books ----
    const QStringList feeColumns{QStringLiteral("會員類別"), QStringLiteral("書籍類別"), QStringLiteral("書價"),
                                 QStringLiteral("預繳金額"), QStringLiteral("新舊"), QStringLiteral("新限還"),
                                 QStringLiteral("外租"), QStringLiteral("內閱"), QStringLiteral("逾期"),
                                 QStringLiteral("損毀"), QStringLiteral("舊外租"), QStringLiteral("舊內閱"),
                                 QStringLiteral("舊逾期"), QStringLiteral("舊損毀")};
    const QStringList classes{QStringLiteral("零租"), QStringLiteral("點數"), QStringLiteral("包月"), QStringLiteral("內閱")};
    PostingResult r = table(QStringLiteral("租書設定"), feeColumns, [&](BulkInsert &out) {
            for (const QString &cls : classes) {
                out.add({cls, QStringLiteral("全部"), 0, 0, 7, 2, money(15), money(10), money(10), money(50), money(10),
                         money(5), money(5), money(50)});
                for (const char *cat : kCategories)
                    out.add({cls, text(cat), 0, 0, 14, 3, money(20), money(12), money(10), money(60), money(8), money(5),
                             money(5), money(60)});
            }
        }, progress);
    if (!step(r))
        return r;

    const QStringList dueColumns{QStringLiteral("會員類別"), QStringLiteral("書籍類別"), QStringLiteral("書數N1"),
                                 QStringLiteral("書數N2"), QStringLiteral("限天"), QStringLiteral("書箱"),
                                 QStringLiteral("續租"), QStringLiteral("次數"), QStringLiteral("停租"), QStringLiteral("次新")};
    r = table(QStringLiteral("還書設定"), dueColumns, [&](BulkInsert &out) {
        for (const QString &cls : classes) {
            out.add({cls, QStringLiteral("全部"), 1, 5, 3, 4, 0, 0, 0, 0});
            out.add({cls, QStringLiteral("全部"), 6, 999, 5, 6, 0, 0, 0, 0});
        }
    }, progress);
    if (!step(r))
        return r;

    r = table(QStringLiteral("回饋優惠"),
              {QStringLiteral("啟動"), QStringLiteral("類別"), QStringLiteral("新書"), QStringLiteral("舊書"),
               QStringLiteral("條件"), QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("點數金"),
               QStringLiteral("零租金"), QStringLiteral("生效天數")},
              [&](BulkInsert &out) {
                  out.add({1, QStringLiteral("漫畫"), 1, 1, 0, 5, 9, 2, 2, 7});
                  out.add({1, QStringLiteral("小說"), 1, 0, 0, 3, 9, 1, 1, 7});
              }, progress);
    if (!step(r))
        return r;

    // ---- books ----
    r = table(QStringLiteral("店內書籍"),
              {QStringLiteral("建檔日期"), QStringLiteral("國際書碼"), QStringLiteral("類別"), QStringLiteral("櫃位"),
               QStringLiteral("店內書碼"), QStringLiteral("書名"), QStringLiteral("系列"), QStringLiteral("集數"),
               QStringLiteral("定價"), QStringLiteral("庫存"), QStringLiteral("借出"), QStringLiteral("書況"),
               QStringLiteral("年禁"), QStringLiteral("完篇")},
              [&](BulkInsert &out) {
                  for (qint64 i = 0; i < size.books; ++i) {
                      const BookRow &b = books[size_t(i)];
                      if (!out.add({day(b.created), b.code, b.category, b.shelf, b.shopCode, b.title, b.title,
                                    money(b.volume), money(b.price), b.copies - b.open, -1, 0, 0, b.volume == 10 ? 1 : 0}))
                          return;
                  }
              }, progress);
    if (!step(r))
        return r;

    // ---- members and their class rows ----
    r = table(QStringLiteral("客戶資料"),
              {QStringLiteral("日期"), QStringLiteral("類別"), QStringLiteral("卡號"), QStringLiteral("姓名"),
               QStringLiteral("性別"), QStringLiteral("生日"), QStringLiteral("身份證"), QStringLiteral("電話"),
               QStringLiteral("手機"), QStringLiteral("地址"), QStringLiteral("租書次數"), QStringLiteral("消費金額"),
               QStringLiteral("押金"), QStringLiteral("租扣押"), QStringLiteral("抵押"), QStringLiteral("回饋金"),
               QStringLiteral("租欠金額"), QStringLiteral("限本"), QStringLiteral("押金提示")},
              [&](BulkInsert &out) {
                  for (qint64 i = 0; i < size.members; ++i) {
                      const MemberRow &m = members[size_t(i)];
                      const bool payer = m.cls == MemberClass::DepositPayer;
                      const QDate born = today.addYears(-dice.range(12, 70)).addDays(-dice.range(0, 364));
                      const QString birthday = QStringLiteral("%1%2%3")
                                                   .arg(born.year() - 1911, 3, 10, QLatin1Char('0'))
                                                   .arg(born.month(), 2, 10, QLatin1Char('0'))
                                                   .arg(born.day(), 2, 10, QLatin1Char('0'));
                      if (!out.add({day(today.addDays(-dice.range(0, 3650))), className(m.cls), m.card,
                                    text(dice.pick(kSurnames)) + text(dice.pick(kGiven)),
                                    dice.chance(50) ? QStringLiteral("男") : QStringLiteral("女"), birthday,
                                    QStringLiteral("A%1").arg(100000000 + i, 9, 10, QLatin1Char('0')), memberPhone(i),
                                    QStringLiteral("09%1").arg(dice.range(0, 99999999), 8, 10, QLatin1Char('0')),
                                    QStringLiteral("台北市"), dice.range(0, 500), dice.range(0, 20000) * 100,
                                    payer ? dice.range(100, 1000) * 100 : 0, payer ? 1 : 0,
                                    payer ? QStringLiteral("押金") : QStringLiteral("無"), 0,
                                    dice.chance(5) ? dice.range(10, 200) * 100 : 0, 0, QStringLiteral("N")}))
                          return;
                  }
              }, progress);
    if (!step(r))
        return r;

    r = table(QStringLiteral("點數會員"),
              {QStringLiteral("卡號"), QStringLiteral("點數"), QStringLiteral("折數"), QStringLiteral("新金"),
               QStringLiteral("次金"), QStringLiteral("舊金"), QStringLiteral("預繳金額")},
              [&](BulkInsert &out) {
                  for (const MemberRow &m : members)
                      if (m.cls == MemberClass::Points && !m.card.isEmpty())
                          out.add({m.card, dice.range(0, 3000) * 100, 100, 0, 0, 0, 0});
              }, progress);
    if (!step(r))
        return r;

    r = table(QStringLiteral("包月會員"), {QStringLiteral("卡號"), QStringLiteral("書數"), QStringLiteral("期限")},
              [&](BulkInsert &out) {
                  for (const MemberRow &m : members)
                      if (m.cls == MemberClass::Monthly && !m.card.isEmpty())
                          out.add({m.card, dice.range(10, 60), day(today.addDays(dice.range(-10, 90)))});
              }, progress);
    if (!step(r))
        return r;

    // Fee plans for about one member in ten.
    r = table(QStringLiteral("會員入方案"),
              {QStringLiteral("卡號"), QStringLiteral("模式"), QStringLiteral("方案"), QStringLiteral("期限"),
               QStringLiteral("單折扣"), QStringLiteral("免書數")},
              [&](BulkInsert &out) {
                  for (size_t i = 0; i < size_t(size.members); i += 10)
                      out.add({members[i].card, 1, 1, day(today.addDays(dice.range(-30, 180))), 90, dice.range(0, 5)});
              }, progress);
    if (!step(r))
        return r;

    // ---- the rental lines ----
    const QStringList lineColumns{
        QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("租況"), QStringLiteral("卡號"),
        QStringLiteral("會員類別"), QStringLiteral("國際書碼"), QStringLiteral("店內書碼"), QStringLiteral("書名"),
        QStringLiteral("集數"), QStringLiteral("數量"), QStringLiteral("書籍類別"), QStringLiteral("排放櫃位"),
        QStringLiteral("動作"), QStringLiteral("租金"), QStringLiteral("逾期金"), QStringLiteral("損毀金"),
        QStringLiteral("限還日期"), QStringLiteral("限還書箱"), QStringLiteral("回饋金"), QStringLiteral("生效日期"),
        QStringLiteral("回饋"), QStringLiteral("租書時間"), QStringLiteral("還書日期"), QStringLiteral("還書時間"),
        QStringLiteral("扣金"), QStringLiteral("新書"), QStringLiteral("續租"), QStringLiteral("次數"),
        QStringLiteral("停租")};
    auto writeLines = [&](const QString &name, bool live) {
        return table(name, lineColumns, [&](BulkInsert &out) {
            for (const Line &l : lines) {
                if (l.live != live)
                    continue;
                const BookRow &b = books[size_t(l.book)];
                const MemberRow &m = members[size_t(l.member)];
                const qint64 overdueDays = l.open ? 0 : std::max<qint64>(0, l.due.daysTo(l.returned));
                if (!out.add({QStringLiteral("店員"), day(l.rented), l.open ? QStringLiteral("已租") : QStringLiteral("已還"),
                              m.card, className(m.cls), b.code, b.shopCode, b.title, money(b.volume), 1, b.category,
                              b.shelf, QStringLiteral("外租"), money(m.cls == MemberClass::Monthly ? 0 : 15), money(10),
                              money(50), day(l.due), day(l.due.addDays(1)), money(l.rebate ? 2 : 0),
                              l.rebate ? QVariant(day(l.rebateDay)) : QVariant(),
                              l.rebateDone ? QStringLiteral("Y") : QStringLiteral("N"), QStringLiteral("14:30:00"),
                              l.open ? QVariant() : QVariant(day(l.returned)),
                              l.open ? QVariant() : QVariant(day(l.returned) + QStringLiteral(" 15:00:00")),
                              money(overdueDays * 10), 0, l.renewals > 0 ? 1 : 0, l.renewals, l.suspendAfter}))
                    return;
            }
        }, progress);
    };
    if (!step(r = writeLines(QStringLiteral("外租內閱歷史"), false)) || !step(r = writeLines(QStringLiteral("外租內閱"), true)))
        return r;

    if (shopOut)
        *shopOut = shop;
    return PostingResult::success({}, total);
}

}  // namespace ShopGenerator
