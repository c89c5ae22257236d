#include "counter/DueDates.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "settings/CumulativeRules.h"
#include "settings/DueDayRules.h"

namespace DueDates {

namespace {
const QString kWalkIn = QStringLiteral("內閱");
const QString kTakeOut = QStringLiteral("外租");

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The counts the dating of a group reads, in one statement: the lines of
// the group (ofGroup, with groupParams), the take-out lines of its age group,
// and the lines of the category at the book's own new mark (sameAge). A cart
// that cannot be read counts none.
struct GroupCounts {
    qint64 group = 0, takeOut = 0, sameAge = 0;
};

GroupCounts countLines(const QString &ofGroup, const QVariantList &groupParams, qint64 ageGroup,
                       const QString &category, qint64 mark)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT COUNT(CASE WHEN ") + ofGroup
            + QStringLiteral(" THEN 1 END) AS n_group, COUNT(CASE WHEN 動作 = '外租' AND 新書 = ? THEN 1 END) AS n_takeout, "
                             "COUNT(CASE WHEN 書籍類別 = ? AND 新書 = ? THEN 1 END) AS n_same FROM ")
            + CounterCart::table(),
        groupParams + QVariantList{ageGroup, category, mark});
    return {rs.integer(QStringLiteral("n_group")), rs.integer(QStringLiteral("n_takeout")),
            rs.integer(QStringLiteral("n_same"))};
}

struct Dating {
    QDate due, box;
    qint64 renew = 0, suspend = 0, renewals = 0;
};

SqlResult dateLines(const Dating &d, const QString &condition, const QVariantList &params)
{
    QVariantList all{dayText(d.due), dayText(d.box), d.renew, d.suspend, d.renewals, d.suspend};
    all << params;
    return MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                 + QStringLiteral(" SET 限還日期 = ?, 限還書箱 = ?, 續租 = ?, 停租 = ?, 次數 = ?, 逾期停止 = ? "
                                                  "WHERE ")
                                 + condition,
                             all);
}
}  // namespace

QString scratchTable()
{
    return QStringLiteral("累加暫存") + StationSuffix();
}

PostingResult dateGroup(const Scanned &book, const QDate &today)
{
    using FeeRules::BookAge;
    const bool walkIn = book.memberClass == kWalkIn;
    const bool takeOut = !walkIn && book.action == kTakeOut;
    const bool readingIn = !walkIn && !takeOut;
    const bool nextNew = book.age == BookAge::NextNew;
    // New books with days of their own (新書 1) are dated apart; the rest by age group.
    const qint64 group = nextNew ? 2 : 0;

    QString kind;
    if (takeOut)
        kind = QStringLiteral(" AND 動作 = '外租'");
    else if (readingIn)
        kind = QStringLiteral(" AND 動作 = '內閱'");
    const QString ofCategory = QStringLiteral("書籍類別 = ? AND 新書 = ?") + kind;
    // A new (or next-new) book with days of its own is dated by its mark.
    const qint64 mark = nextNew ? 2 : 1;
    const GroupCounts counted = countLines(ofCategory, {book.category, group}, group, book.category, mark);
    const qint64 categoryBooks = counted.group;
    const qint64 takeOutBooks = takeOut ? counted.takeOut : 0;

    // A member reading in the shop needs the shop's 內閱 rules to exist, but
    // is dated by the rules of the member's own class (read once when the two
    // are the same).
    // The refusal names the window the owner sets the rules in, and the
    // class whose rules are missing (內閱 for a member reading in the shop).
    const auto noRuleForClass = [](const QString &memberClass) {
        return PostingResult::refusal(QStringLiteral("在〔天數設定〕中,無〔會員類別=") + memberClass
                                          + QStringLiteral("〕的歸還設定,系統無法設定〔還書日期〕."),
                                      NoRuleForClass);
    };
    if (readingIn && DueDayRules::rulesByRowId(kWalkIn).isEmpty())
        return noRuleForClass(kWalkIn);
    const QList<DueDayRules::DueDayRule> rules = DueDayRules::rulesByRowId(book.memberClass);
    if (!readingIn && rules.isEmpty())
        return noRuleForClass(book.memberClass);
    const DueDayRules::Match m =
        DueDayRules::match(rules, book.memberClass, book.category, nextNew, categoryBooks, takeOutBooks);
    Dating d;
    if (m.found()) {
        d.renew = m.rule.renew ? 1 : 0;
        d.suspend = m.rule.suspendDays;
        d.renewals = m.rule.renewals;
        // A band without a suspension takes the renewal terms of its level's
        // first band (the one that holds a single book).
        if (d.suspend == 0) {
            const QString level = m.level == DueDayRules::Level::All          ? DueDayRules::allCategories()
                                  : m.level == DueDayRules::Level::Cumulative ? DueDayRules::cumulative()
                                                                              : book.category;
            if (const auto one = DueDayRules::first(rules, book.memberClass, level, nextNew, 1)) {
                d.renew = one->renew ? 1 : 0;
                d.suspend = one->suspendDays;
                d.renewals = one->renewals;
            }
        }
    } else if (book.age == BookAge::Old) {
        return PostingResult::refusal(QStringLiteral("在〔天數設定〕中,無〔會員類別=") + book.memberClass
                                          + QStringLiteral(",書籍類別=") + book.category
                                          + QStringLiteral("〕的歸還設定,系統無法設定〔還書日期〕."),
                                      NoRule);
    }

    SqlResult r;
    if (book.age == BookAge::Old || book.dueDays <= 0) {
        d.due = readingIn ? today : today.addDays(m.rule.dueDays);
        d.box = readingIn ? today : today.addDays(m.rule.dueDays + m.rule.boxDays);
        if (!m.found())
            d.due = d.box = today;
        if (takeOut && m.level == DueDayRules::Level::Cumulative)
            r = dateLines(d, QStringLiteral("動作 = '外租' AND 新書 = ?"), {group});
        else
            r = dateLines(d, ofCategory, {book.category, group});
    } else {
        // A new (or next-new) book's own days; two or more of them in the
        // category take the several-books days when no rule matched.
        const qint64 days =
            book.severalNewDays != 0 && counted.sameAge >= 2 && !m.found() ? book.severalNewDays : book.dueDays;
        d.due = today.addDays(days);
        d.box = today.addDays(days + 1);
        r = dateLines(d, QStringLiteral("書籍類別 = ? AND 新書 = ?"), {book.category, mark});
    }
    return PostingResult::of(r);
}

PostingResult applyCumulative(const QDate &today)
{
    struct Line {
        QString code, category, memberClass;
        qint64 newMark = 0;
        bool returnedAtOnce = false;
    };
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼, 書籍類別, 新書, 自還, 會員類別 FROM ")
                                       + CounterCart::table() + QStringLiteral(" ORDER BY rid"));
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    QList<Line> lines;
    for (; !rs.isEOF(); rs.MoveNext())
        lines << Line{rs.text(QStringLiteral("國際書碼")), rs.text(QStringLiteral("書籍類別")),
                      rs.text(QStringLiteral("會員類別")), rs.integer(QStringLiteral("新書")),
                      rs.text(QStringLiteral("自還")) != QStringLiteral("N")};
    const QList<CumulativeRules::CumulativeRule> rules = CumulativeRules::rulesByRowId();
    QList<const CumulativeRules::CumulativeRule *> holding;  // rules whose band holds the cart's count
    for (const CumulativeRules::CumulativeRule &rule : rules) {
        qint64 books = 0;
        for (const Line &l : lines)
            books += rule.covers(l.category) ? 1 : 0;
        if (rule.booksFrom <= books && books <= rule.booksTo)
            holding << &rule;
    }

    Transaction tx;
    const SqlResult cleared = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + scratchTable());
    if (!cleared)
        return PostingResult::failure(cleared.error);
    qint64 written = 0;
    for (const Line &l : lines) {
        if (l.returnedAtOnce)
            continue;
        for (const CumulativeRules::CumulativeRule *rule : holding) {
            if (!rule->covers(l.category) || rule->memberClass != l.memberClass)
                continue;
            if (!(rule->newBooks && l.newMark >= 1) && !(rule->oldBooks && l.newMark == 0))
                continue;
            const SqlResult r = MSSQLMod::ExecSql(
                QStringLiteral("INSERT INTO ") + scratchTable()
                    + QStringLiteral(" (國際書碼, 限還日期, 限還書箱, 續租, 停租, 次數) VALUES (?, ?, ?, ?, ?, ?)"),
                {l.code, dayText(today.addDays(rule->dueDays)), dayText(today.addDays(rule->boxDays)), rule->renew,
                 rule->suspendDays, rule->renewals});
            if (!r)
                return PostingResult::failure(r.error);
            ++written;
        }
    }
    if (written > 0) {
        Recordset scratch = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + scratchTable()
                                                + QStringLiteral(" ORDER BY rid"));
        if (!scratch.ok())
            return PostingResult::failure(scratch.error());
        for (; !scratch.isEOF(); scratch.MoveNext()) {
            const SqlResult r = MSSQLMod::ExecSql(
                QStringLiteral("UPDATE ") + CounterCart::table()
                    + QStringLiteral(" SET 限還日期 = ?, 限還書箱 = ?, 續租 = ?, 停租 = ?, 次數 = ? WHERE 國際書碼 = ?"),
                {dayText(scratch.date(QStringLiteral("限還日期"))), dayText(scratch.date(QStringLiteral("限還書箱"))),
                 scratch.integer(QStringLiteral("續租")), scratch.integer(QStringLiteral("停租")),
                 scratch.integer(QStringLiteral("次數")), scratch.text(QStringLiteral("國際書碼"))});
            if (!r)
                return PostingResult::failure(r.error);
        }
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, written);
}

std::optional<SqlResult> moveLine(const QString &code, qint64 days)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 限還日期, 限還書箱 FROM ") + CounterCart::table()
                                           + QStringLiteral(" WHERE 國際書碼 = ? ORDER BY rid"),
                                       {code});
    if (!rs.ok() || rs.isEOF())
        return std::nullopt;
    const QDate due = rs.date(QStringLiteral("限還日期")), box = rs.date(QStringLiteral("限還書箱"));
    return MSSQLMod::ExecSql(QStringLiteral("UPDATE ") + CounterCart::table()
                                 + QStringLiteral(" SET 限還日期 = ?, 限還書箱 = ? WHERE rid = ?"),
                             {Clock::dateText(due.addDays(days)), Clock::dateText(box.addDays(days)), rs.rowId()});
}

}  // namespace DueDates
