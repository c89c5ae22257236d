#include "reports/Rankings.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/RocDate.h"
#include "core/StoredDate.h"
#include "core/WalkInCard.h"
#include "db/BackgroundJob.h"
#include "db/ForwardRows.h"
#include "db/PlanHints.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "history/FutureRentals.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace Rankings {

using CounterReports::Query;
using CounterReports::Rows;
using CounterReports::Union;

namespace {

QString dateParam(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

QString limit(int n)
{
    return QStringLiteral(" LIMIT %1").arg(n);
}

// The longest period a ranking reads through the date's index: half a
// year. Sorting a line by its book code costs SQLite some six times reading
// one in an index, so once a period holds a sixth or so of the lines (half
// a year of a shop that keeps three years of history) reading every line in
// code order is cheaper; a shop with a longer history pays a little more for
// a long period that way, a younger one less.
constexpr qint64 kDateIndexDays = 183;

// ---- the fixed reports, described once ------------------------------------

enum class Family { Titles, Members, SexAge, OpenBooks, FinalVolumes, Period };

struct Fixed {
    const char *caption;
    Family family;
    const char *order = "";  // the column ranked by, descending
    int rows = 0;            // 0: all
};

const Fixed kFixed[kFixedCount] = {
    {"01.前10本暢銷書籍", Family::Titles, "租閱次數", 10},
    {"02.前50本暢銷書籍", Family::Titles, "租閱次數", 50},
    {"03.前100本暢銷書籍", Family::Titles, "租閱次數", 100},
    {"04.前10本高收入", Family::Titles, "總金點", 10},
    {"05.前50本高收入", Family::Titles, "總金點", 50},
    {"06.前100本高收入", Family::Titles, "總金點", 100},
    {"07.會員租書次數前10名", Family::Members, "租次", 10},
    {"08.會員租書次數前50名", Family::Members, "租次", 50},
    {"09.會員租書次數前100名", Family::Members, "租次", 100},
    {"10.會員消費金額前10名", Family::Members, "消金", 10},
    {"11.會員消費金額前50名", Family::Members, "消金", 50},
    {"12.會員消費金額前100名", Family::Members, "消金", 100},
    {"13.會員逾期次數前10名", Family::Members, "逾次", 10},
    {"14.會員逾期次數前50名", Family::Members, "逾次", 50},
    {"15.會員逾期次數前100名", Family::Members, "逾次", 100},
    {"16.會員租欠金額前10名", Family::Members, "欠金", 10},
    {"17.會員租欠金額前50名", Family::Members, "欠金", 50},
    {"18.會員租欠金額前100名", Family::Members, "欠金", 100},
    {"19.男女年齡層分析", Family::SexAge},
    {"20.每日租書未還書數", Family::OpenBooks},
    {"21.完結篇暢銷統計", Family::FinalVolumes},
    {"22.各書類統計分析會員性別年齡", Family::Period},
};

// The catalogue with one row per book code, the first kept: a code on two
// rows (catalogues carried over from older data, which the duplicate removal
// is for) counted each of its rental lines twice (租閱次數 72 for 36).
QString catalogueByCode()
{
    return QStringLiteral("(SELECT * FROM 店內書籍 WHERE %1 IN (SELECT MIN(%1) FROM 店內書籍 GROUP BY 國際書碼))")
        .arg(kRowId);
}

// Titles by rentals or income (01 to 06): a title is its name, volume,
// category and kind of rental.
Query titles(const Fixed &f)
{
    const QString key = QStringLiteral("書名, 集數, 書籍類別, 動作");
    Union u;
    u.branch = key + QStringLiteral(", SUM(數量) AS 租閱次數1, SUM(租金) AS 總金點1");
    u.group = key;
    u.outer = QStringLiteral("書名, 集數, SUM(租閱次數1) AS 租閱次數, 書籍類別, 動作, SUM(總金點1) AS 總金點");
    u.outerGroup = key;
    u.order = QString::fromUtf8(f.order) + QStringLiteral(" DESC NULLS LAST") + limit(f.rows);
    u.amounts = {QStringLiteral("總金點")};
    return CounterReports::rentalBranches(u);
}

// Members by the member file's running counters (07 to 18), suspended ones too.
Query members(const Fixed &f)
{
    return Query{QStringLiteral("SELECT 類別, 卡號, 姓名, 性別, SUM(租書次數) AS 租次, SUM(消費金額) AS 消金, "
                                "SUM(逾期次數) AS 逾次, SUM(租欠金額) AS 欠金 FROM 客戶資料 "
                                "GROUP BY 類別, 卡號, 姓名, 性別 ORDER BY %1 DESC NULLS LAST")
                         .arg(QString::fromUtf8(f.order))
                     + limit(f.rows),
                 {},
                 {QStringLiteral("客戶資料")},
                 {QStringLiteral("消金"), QStringLiteral("欠金")}};
}

// The books still out per day and member (20); the weekday is named after.
Query openBooks()
{
    Union u;
    u.from = QStringLiteral("%1 a LEFT JOIN 客戶資料 c ON c.卡號 = a.卡號");
    u.branch = QStringLiteral("a.日期, a.卡號, a.會員類別 AS 類別, SUM(a.數量) AS 書數1, c.租況");
    u.where = QStringLiteral("a.租況 = '已租'");
    u.group = QStringLiteral("a.日期, a.卡號, a.會員類別, c.租況");
    u.outer = QStringLiteral("日期, 卡號, 類別, SUM(書數1) AS 書數, 租況");
    u.outerGroup = QStringLiteral("日期, 卡號, 類別, 租況");
    u.order = QStringLiteral("日期 DESC, 卡號");
    return CounterReports::rentalBranches(u);
}

// The books marked 完結篇 with their rentals (21); one never rented comes last.
Query finalVolumes()
{
    const QString key = QStringLiteral("國際書碼, 類別, 書名, 集數, 系列, 作者, 出版社");
    Union u;
    u.from = catalogueByCode() + QStringLiteral(" b LEFT JOIN %1 a ON a.國際書碼 = b.國際書碼");
    u.branch = QStringLiteral("b.國際書碼, b.類別, b.書名, b.集數, b.系列, b.作者, b.出版社, "
                              "SUM(a.數量) AS 租次1, SUM(a.租金) AS 總租金點1, SUM(a.扣金) AS 總逾期金點1");
    u.where = QStringLiteral("b.完篇 = 1");
    u.group = QStringLiteral("b.國際書碼, b.類別, b.書名, b.集數, b.系列, b.作者, b.出版社");
    u.outer = key + QStringLiteral(", SUM(租次1) AS 租次, SUM(總租金點1) AS 總租金點, SUM(總逾期金點1) AS 總逾期金點");
    u.outerGroup = key;
    u.order = QStringLiteral("租次 DESC NULLS LAST, 國際書碼");
    u.amounts = {QStringLiteral("總租金點"), QStringLiteral("總逾期金點")};
    Query q = CounterReports::rentalBranches(u);
    q.tables = {QStringLiteral("店內書籍")};
    return q;
}

// Empty texts sort first, as nulls do in the server's ascending order.
bool textBefore(const QString &a, const QString &b)
{
    return a < b;
}

// Members counted by sex and age (19): the birthdays are grouped in the
// database, the ages worked out here through the one birthday reader.
// Whether a job's stop came: the rows are dropped and the refusal answered.
// Else the job hears how far the loop over the read rows is.
bool stoppedAt(BackgroundJob *job, qint64 done, qint64 total, Rows &out)
{
    if (!job)
        return false;
    if (job->stopAsked()) {
        out.rows.clear();
        out.result = PostingResult::refusal(BackgroundJob::kStopped);
        return true;
    }
    job->progress(done, total);
    return false;
}

Rows sexAndAge(BackgroundJob *job)
{
    Rows out;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 性別, 生日, COUNT(*) AS 人數 FROM 客戶資料 GROUP BY 性別, 生日"));
    if (!rs.ok()) {
        // A stop cuts the read short.
        out.result = job && job->stopAsked() ? PostingResult::refusal(BackgroundJob::kStopped)
                                             : PostingResult::failure(rs.error());
        return out;
    }
    const int year = Clock::today().year() - 1911;
    QMap<std::pair<QString, int>, qint64> counts;
    for (qint64 done = 0; !rs.isEOF(); rs.MoveNext(), ++done) {
        if (stoppedAt(job, done, rs.RecordCount(), out))
            return out;
        const std::optional<int> a = age(rs.text(QStringLiteral("生日")), year);
        if (a)
            counts[{rs.text(QStringLiteral("性別")), *a}] += rs.integer(QStringLiteral("人數"));
    }
    if (job)
        job->progress(rs.RecordCount(), rs.RecordCount());
    out.headers = {QStringLiteral("性別"), QStringLiteral("年齡"), QStringLiteral("人數")};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out.rows << QStringList{it.key().first, QString::number(it.key().second), QString::number(it.value())};
    out.result = PostingResult::success({}, out.rows.size());
    return out;
}

// Report 22's first grouping: a line's category and class and the person
// (an index into the distinct sexes and ages) its card counts under.
struct Grouping {
    QString category, memberClass;
    int person = 0;
    bool operator==(const Grouping &o) const
    {
        return person == o.person && category == o.category && memberClass == o.memberClass;
    }
};
size_t qHash(const Grouping &g, size_t seed = 0)
{
    return qHashMulti(seed, g.category, g.memberClass, g.person);
}

// A period's rentals by book category, member class, sex and age (22). The
// members' sex and birthday are read once, the ages worked out here with the
// database server's year; then the period's lines of each table are read
// from the date's covering index (joining the member to every line is what
// grows with the shop) and summed here by category, class and the person
// their card counts under. PostgreSQL sums each card's lines per category
// and class first, so that fewer rows cross to the station; SQLite hands
// each line over, as sorting a year of lines to group them costs it more
// than the sums here. A card with no member counts without sex and age; a
// card that several member rows share counts once for each, as a join would.
Rows periodBreakdown(const Period &period, BackgroundJob *job)
{
    Rows out;
    QString why;
    const QDate serverToday = FutureRentals::databaseToday(&why);
    if (!serverToday.isValid()) {
        out.result = PostingResult::failure(why);
        return out;
    }
    Recordset members = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 卡號, 性別, 生日 FROM 客戶資料"));
    if (!members.ok()) {
        out.result = job && job->stopAsked() ? PostingResult::refusal(BackgroundJob::kStopped)
                                             : PostingResult::failure(members.error());
        return out;
    }
    // The members as the distinct (sex, age) they count under, by card.
    const int year = serverToday.year() - 1911;
    struct Person {
        QString sex;
        std::optional<int> age;
        bool operator==(const Person &o) const { return sex == o.sex && age == o.age; }
    };
    QList<Person> persons{Person{}};  // 0: no member
    QHash<QString, QList<int>> people;
    {
        QHash<QString, std::optional<int>> ageOf;  // by the birthday as stored
        for (const QVariantList &m : members.rows()) {
            if (m.value(0).isNull())
                continue;  // a member row without a card meets no line
            const QString birthday = m.value(2).toString();
            auto known = ageOf.constFind(birthday);
            if (known == ageOf.cend())
                known = ageOf.insert(birthday, age(birthday, year));
            const Person p{m.value(1).toString(), *known};
            qsizetype at = persons.indexOf(p);
            if (at < 0) {
                at = persons.size();
                persons << p;
            }
            people[m.value(0).toString()].append(int(at));
        }
    }
    const bool perLine = shopDb().backend() == Backend::SQLite;
    Union u;
    u.branch = perLine ? QStringLiteral("卡號, 書籍類別, 會員類別, 數量 AS 總租次, 租金 AS 總租金點, 扣金 AS 總扣金點")
                       : QStringLiteral("卡號, 書籍類別, 會員類別, SUM(數量) AS 總租次, SUM(租金) AS 總租金點, "
                                        "SUM(扣金) AS 總扣金點");
    u.where = QStringLiteral("日期 >= ? AND 日期 <= ?");
    u.params = {dateParam(period.from), dateParam(period.to)};
    if (!perLine)
        u.group = QStringLiteral("卡號, 書籍類別, 會員類別");
    u.outer = QStringLiteral("*");
    const Query q = CounterReports::rentalBranches(u);
    const QList<int> nobody{0};
    struct Sums {
        qint64 rentals = 0;
        Money rent, fees;
    };
    // Summed by category, class and person first, then ordered as shown.
    QHash<Grouping, Sums> sums;
    qint64 done = 0;
    {
        ForwardRows rs(q.sql, q.params);
        while (rs.next()) {
            if (stoppedAt(job, done++, 0, out))
                return out;
            // A line without a card meets no member.
            const QVariant card = rs.value(0);
            const auto found = card.isNull() ? people.cend() : people.constFind(card.toString());
            const QString category = rs.value(1).toString();
            const QString memberClass = rs.value(2).toString();
            const qint64 rentals = rs.value(3).toLongLong();
            const Money rent = Money::fromColumn(rs.value(4));
            const Money fees = Money::fromColumn(rs.value(5));
            for (int person : found == people.cend() ? nobody : *found) {
                Sums &s = sums[Grouping{category, memberClass, person}];
                s.rentals += rentals;
                s.rent = s.rent + rent;
                s.fees = s.fees + fees;
            }
        }
        if (!rs.ok()) {
            out.result = job && job->stopAsked() ? PostingResult::refusal(BackgroundJob::kStopped)
                                                 : PostingResult::failure(rs.error());
            return out;
        }
    }
    struct Key {
        QString category, memberClass, sex;
        std::optional<int> age;
        bool operator<(const Key &o) const
        {
            if (category != o.category)
                return textBefore(category, o.category);
            if (age != o.age)
                return age < o.age;  // none first
            if (memberClass != o.memberClass)
                return textBefore(memberClass, o.memberClass);
            return textBefore(sex, o.sex);
        }
    };
    QMap<Key, Sums> groups;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const Person &p = persons.at(it.key().person);
        Sums &s = groups[Key{it.key().category, it.key().memberClass, p.sex, p.age}];
        s.rentals += it->rentals;
        s.rent = s.rent + it->rent;
        s.fees = s.fees + it->fees;
    }
    if (job)
        job->progress(done, done);
    out.headers = {QStringLiteral("書籍類別"), QStringLiteral("會員類別"), QStringLiteral("性別"),
                   QStringLiteral("年齡層"), QStringLiteral("總租次"), QStringLiteral("總租金點"),
                   QStringLiteral("總扣金點")};
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const Key &k = it.key();
        out.rows << QStringList{k.category, k.memberClass, k.sex, k.age ? QString::number(*k.age) : QString(),
                                QString::number(it->rentals), it->rent.text(), it->fees.text()};
    }
    out.result = PostingResult::success({}, out.rows.size());
    return out;
}

// The search condition of 查尋項目 on the catalogue record.
const char *const kSearchColumns[] = {"國際書碼", "書名", "作者", "類別", "系列", "出版社"};

}  // namespace

const QStringList &searchItems()
{
    static const QStringList items = [] {
        QStringList l;
        for (const char *c : kSearchColumns)
            l << QString::fromUtf8(c);
        return l;
    }();
    return items;
}

const QList<int> &topChoices()
{
    static const QList<int> choices{10, 50, 100, 500, 1000};
    return choices;
}

QString topCaption(int n)
{
    return QStringLiteral("取 TOP %1").arg(n);
}

QStringList categories()
{
    QStringList out{QStringLiteral("全部")};
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 類別 ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext())
        out << rs.text(QStringLiteral("類別"));
    return out;
}

std::optional<Query> rankingQuery(const Filter &filter)
{
    QString text = filter.text;
    text.remove(QLatin1Char('\''));
    if (filter.item < 0 || filter.item >= searchItems().size() || text.isEmpty() || !topChoices().contains(filter.top))
        return std::nullopt;

    // Each table's lines summed per book code first, so the catalogue is
    // joined once per code rather than once per line; a code the catalogue
    // does not hold counts nowhere.
    Union u;
    u.branch = QStringLiteral("國際書碼, SUM(數量) AS 租閱次數1, SUM(租金) AS 總金點1");
    u.group = QStringLiteral("國際書碼");
    switch (filter.dates) {
    case Dates::Day:
        u.where = QStringLiteral("日期 = ?");
        u.params = {dateParam(filter.day)};
        break;
    case Dates::Period: {
        // A short period's lines come through the date's index. A longer
        // one's are too many to sort by code: every line is read instead
        // from the (國際書碼, 日期, 數量, 租金) index, already in code order,
        // the date tested in it (written so that SQLite leaves the date's
        // index alone, db/PlanHints.h).
        const QString day = filter.from.daysTo(filter.to) > kDateIndexDays ? PlanHints::unindexed(QStringLiteral("日期"))
                                                                             : QStringLiteral("日期");
        u.where = QStringLiteral("%1 >= ? AND %1 <= ?").arg(day);
        u.params = {dateParam(filter.from), dateParam(filter.to)};
        break;
    }
    case Dates::AllTime:
        break;
    }
    const QString column = QStringLiteral("b.") + searchItems().at(filter.item);
    QString where;
    if (filter.item == kCategoryItem && text == QStringLiteral("全部")) {
        where = column + QStringLiteral(" <> ?");  // every category; a book without one is left out
    } else {
        where = column + QStringLiteral(" = ?");
    }
    if (filter.finalVolumes)
        where += QStringLiteral(" AND b.完篇 = 1");
    const QString key = QStringLiteral("b.書名, b.集數, b.類別, b.系列, b.作者, b.出版社");
    u.outer = QStringLiteral("*");
    const Query lines = CounterReports::rentalBranches(u);
    const QString sql =
        QStringLiteral("SELECT %1, SUM(t.租閱次數1) AS 租閱次數, SUM(t.總金點1) AS 總金點 FROM (%2) t "
                       "JOIN %4 b ON b.國際書碼 = t.國際書碼 WHERE %3 GROUP BY %1 "
                       "ORDER BY SUM(t.租閱次數1) DESC")
            .arg(key, lines.sql, where, catalogueByCode())
        + limit(filter.top);
    return Query{sql, lines.params + QVariantList{text}, {QStringLiteral("店內書籍")}, {QStringLiteral("總金點")}};
}

const QStringList &fixedCaptions()
{
    static const QStringList captions = [] {
        QStringList l;
        for (const Fixed &f : kFixed)
            l << QString::fromUtf8(f.caption);
        return l;
    }();
    return captions;
}

PeriodQuestion periodQuestion(const QDate &today)
{
    const QString day = today.toString(QStringLiteral("MM-dd-yyyy"));
    return {QStringLiteral("請輸入統計分析的日期範圍\n輸入格式：2010-08-01,2010-08-31\n"),
            QStringLiteral("各書類統計分析會員性別年齡"), day + QStringLiteral(",") + day};
}

Period readPeriod(const std::optional<QString> &answer)
{
    Period p;
    const QString text = answer ? answer->trimmed() : QString();
    if (text.isEmpty())
        return p;
    if (!text.contains(QLatin1Char(','))) {
        p.refusal = QStringLiteral("輸入統計分析日期範圍,必須使用 ',' 分開;請重新輸入!!");
        return p;
    }
    const QStringList parts = text.split(QLatin1Char(','));
    p.from = StoredDate::typed(parts.at(0).trimmed());
    if (!p.from.isValid()) {
        p.refusal = QStringLiteral("輸入的第1個日期並非日期格式,請重新輸入!!");
        return p;
    }
    p.to = StoredDate::typed(parts.at(1).trimmed());
    if (!p.to.isValid()) {
        p.refusal = QStringLiteral("輸入的第2個日期並非日期格式,請重新輸入!!");
        return p;
    }
    p.given = true;
    return p;
}

Rows runFixed(int report, const Period &period, BackgroundJob *job)
{
    if (report < 1 || report > kFixedCount) {
        Rows none;
        none.result = PostingResult::refusal({});
        return none;
    }
    const Fixed &f = kFixed[report - 1];
    switch (f.family) {
    case Family::Titles: return CounterReports::rows(titles(f), job);
    case Family::Members: return CounterReports::rows(members(f), job);
    case Family::SexAge: return sexAndAge(job);
    case Family::FinalVolumes: return CounterReports::rows(finalVolumes(), job);
    case Family::Period: return periodBreakdown(period, job);
    case Family::OpenBooks: break;
    }
    Rows out = CounterReports::rows(openBooks(), job);
    if (!out.result)
        return out;
    out.headers.insert(1, QStringLiteral("星期"));
    for (QStringList &row : out.rows) {
        const QDate d = StoredDate::date(row.value(0));
        row.insert(1, d.isValid() ? weekdayName(d.dayOfWeek() % 7 + 1) : QString());
    }
    return out;
}

QString weekdayName(int dayOfWeekFromSunday)
{
    static const char *const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    if (dayOfWeekFromSunday < 1 || dayOfWeekFromSunday > 7)
        return {};
    return QString::fromUtf8(names[dayOfWeekFromSunday - 1]);
}

std::optional<int> age(const QString &birthday, int rocYear)
{
    const std::optional<int> born = RocDate::rocYear(birthday);
    if (!born)
        return std::nullopt;
    return rocYear - *born;
}

OutBooks outBooks(const QString &day, const QString &card)
{
    OutBooks out;
    QString key = card;
    key.remove(QLatin1Char('\''));
    if (key.isEmpty()) {
        out.result = PostingResult::refusal({});
        return out;
    }
    const bool walkIn = isWalkInCard(key);
    Union u;
    u.branch = QStringLiteral("a.日期, a.新書, a.書名, a.集數, a.租金, a.限還日期, a.國際書碼");
    if (walkIn) {
        u.from = QStringLiteral("%1 a");
    } else {
        u.from = QStringLiteral("%1 a JOIN 客戶資料 c ON c.卡號 = a.卡號");
        u.branch += QStringLiteral(", c.姓名, c.性別, c.租欠金額");
    }
    const CardMatch match = cardMatch(QStringLiteral("a.卡號"), key);
    u.where = QStringLiteral("a.日期 = ? AND %1 AND a.租況 = '已租'").arg(match.sql);
    u.params = {day, match.value};
    u.outer = QStringLiteral("*");
    const Query q = CounterReports::rentalBranches(u);
    Recordset rs = MSSQLMod::OpenSqlRs(q.sql, q.params);
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        OutBook b;
        b.day = StoredDate::date(rs.value(QStringLiteral("日期"))).toString(Qt::ISODate);
        b.isNew = rs.integer(QStringLiteral("新書")) != 0;
        b.title = rs.text(QStringLiteral("書名"));
        b.volume = rs.value(QStringLiteral("集數")).isNull() ? QString() : rs.money(QStringLiteral("集數")).text();
        b.rent = rs.money(QStringLiteral("租金")).text();
        b.due = rs.text(QStringLiteral("限還日期"));
        b.code = rs.text(QStringLiteral("國際書碼"));
        out.books << b;
        const QString sep = QStringLiteral("　");
        out.memberLine = walkIn ? QStringLiteral("卡號：") + key + sep + QStringLiteral("姓名：內閱")
                                : QStringLiteral("卡號：") + key + sep + QStringLiteral("姓名：")
                                      + rs.text(QStringLiteral("姓名")) + sep + QStringLiteral("性別：")
                                      + rs.text(QStringLiteral("性別")) + sep + QStringLiteral("租欠金額：")
                                      + rs.money(QStringLiteral("租欠金額")).text();
    }
    out.result = PostingResult::success({}, out.books.size());
    return out;
}

PostingResult exportPage(const QList<QStringList> &grid)
{
    return CounterReports::exportPage(kPageTitle, grid, kPageFile);
}

}  // namespace Rankings
