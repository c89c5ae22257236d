// The overdue run of the start of day: suspension of long-overdue members and
// the automatic renewal of points rentals, each member in one transaction.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "app/OverdueRun.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace MSSQLMod;

using ShopRows::wholeAmount;

namespace {
// The fixed day from which the due dates and days overdue in the tables below are counted; moving
// it invalidates their expected results.
const QDate kToday(2024, 6, 10);
const QString kStaff = QStringLiteral("早班員");

// QVERIFY returns without a value when it fails, so the helpers that use it are void. It leaves
// only the helper, with the test already marked as failed.
void addMember(const QString &card, const QString &kind, int rentRight, const QString &state = QStringLiteral("普通"))
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 租權, 租況) VALUES (?, ?, ?, ?)"),
                    {card, kind, rentRight, state}));
}

void addPoints(const QString &card, qint64 points)
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {card, Money::whole(points).toColumn()}));
}

// Unless told otherwise a line is out on rent at 30 points, does not renew, and suspends after 30
// days. There is no default for due or card, so each test sets them.
struct LineSpec {
    QString table = QStringLiteral("外租內閱");
    QString card;
    QString code = QStringLiteral("9789570000001");
    QString rentedOn = QStringLiteral("2024-06-01");
    QString due;
    QString boxDue;
    Money rent = Money::whole(30);
    int renew = 0;
    int renewals = 0;
    int suspendAfter = 30;
    QString action = QStringLiteral("外租");
    QString state = QStringLiteral("已租");
};

// The table name is put in with arg() because an identifier cannot be a bound parameter; the
// thirteen values are bound. An empty boxDue takes the due date. 餘點 is not written here, which is
// why lines that were not renewed are expected to show 0.
void addLine(const LineSpec &l)
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 集數, 日期, 限還日期, 限還書箱, 租金, 續租, 次數, 停租, "
                                   "動作, 租況) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(l.table),
                    {l.card, l.code, QStringLiteral("海賊"), Money::whole(3).toColumn(), l.rentedOn, l.due,
                     l.boxDue.isEmpty() ? l.due : l.boxDue, l.rent.toColumn(), l.renew, l.renewals, l.suspendAfter, l.action,
                     l.state}));
}

// A card without a member row reads as an empty text, which is what K6 and W13 expect for their
// state.
QString memberState(const QString &card)
{
    return shopDb().scalar(QStringLiteral("SELECT 租況 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toString();
}

qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}

// Cards without a points row are expected to read as 0, so expectedAfter and untouched turn their
// -1 into 0.
qint64 points(const QString &card)
{
    return wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card});
}

// Looks up by card alone, so it suits cards with a single line in the table; leftOf goes by book
// code because its members may have two.
QString due(const QString &card, const QString &table = QStringLiteral("外租內閱"))
{
    return shopDb().scalar(QStringLiteral("SELECT 限還日期 FROM %1 WHERE 卡號 = ?").arg(table), {card}).toString();
}

// A member of each kind the run meets, and what one run leaves of it. Today
// is 2024-06-10; lines are rented on 2024-06-01 and lent for four days.
struct Kind {
    const char *card;
    const char *what;
    const char *memberClass;  // empty: a card without a member row
    int rentRight;
    qint64 points;            // -1: no points row
    bool renews;              // its first line renews (次數 1)
    // Due 2024-05-01 is 40 days before the run, past the 30 days of the line, so this second line
    // is what can suspend the member.
    const char *secondDue;    // a second line, not renewing, due then (empty: none)
    // after the run
    qint64 pointsAfter;
    // A renewal counts the days lent from the day of the run: rented 06-01 and due 06-05 is four
    // days, so 06-10 gives 06-14.
    const char *dueAfter;     // of the first line
    const char *stateAfter;
    int renewalsLogged;
    int suspensionsLogged;
};
// K5 shows that renewing and suspending are separate: its first line renews for 30 of its 100
// points, while its second line, 40 days late, still suspends it. K2 has 10 points against a rent
// of 30, and at five days late it is not suspended either. K4 and K6 have the same late line as K3
// but must stay as they are.
const Kind kKinds[] = {
    {"K1", "renews on its points", "點數", 1, 100, true, "", 70, "2024-06-14", "普通", 1, 0},
    {"K2", "short of points", "點數", 1, 10, true, "", 10, "2024-06-05", "普通", 0, 0},
    {"K3", "suspended", "零租", 1, -1, false, "2024-05-01", -1, "2024-06-05", "停租", 0, 1},
    {"K4", "租權 2, never suspended", "零租", 2, -1, false, "2024-05-01", -1, "2024-06-05", "普通", 0, 0},
    {"K5", "renews and is suspended", "點數", 1, 100, true, "2024-05-01", 70, "2024-06-14", "停租", 1, 1},
    {"K6", "no member row", "", 1, -1, false, "2024-05-01", -1, "2024-06-05", "", 0, 0},
};

// The tests share one shop, so those that count results over the whole shop empty these tables
// first, or they would count members left by earlier tests.
void clearRuns()
{
    for (const char *t : {"續租記錄", "點數會員", "客戶資料", "停租記錄", "外租內閱", "外租內閱歷史"})
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t)));
}

void addKinds()
{
    for (const Kind &k : kKinds) {
        const QString card = QString::fromLatin1(k.card);
        // An empty class leaves the member row out altogether, so the run meets a rental whose
        // card belongs to nobody.
        if (*k.memberClass)
            addMember(card, QString::fromUtf8(k.memberClass), k.rentRight);
        // Only -1 means no points row; a 0 here would insert a row with a balance of 0, which is a
        // different case.
        if (k.points >= 0)
            addPoints(card, k.points);
        LineSpec first;
        first.card = card;
        // Each line gets its own book code, so leftOf can pick out the first, and a logged renewal
        // of one cannot count against the other.
        first.code = card + QStringLiteral("-1");
        first.due = QStringLiteral("2024-06-05");
        first.renew = k.renews ? 1 : 0;
        first.renewals = k.renews ? 1 : 0;
        first.suspendAfter = 30;
        addLine(first);
        if (*k.secondDue) {
            // The copy keeps the rental day, the rent and the 30 days before suspension. Setting
            // renew to 0 is enough to stop it renewing, though it keeps the renewals count of the
            // first.
            LineSpec second = first;
            second.code = card + QStringLiteral("-2");
            second.due = QString::fromLatin1(k.secondDue);
            second.renew = 0;
            addLine(second);
        }
    }
}

// What the run has left of a member, as one text to compare.
QString leftOf(const QString &card)
{
    // The text must match those of expectedAfter and untouched character by character. The due and
    // the state go in through one arg() call, so text in the first is not searched for further
    // place markers.
    return QStringLiteral("points %1, due %2, state %3, renewals %4, suspensions %5")
        .arg(points(card))
        .arg(shopDb().scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE 國際書碼 = ?"), {card + QStringLiteral("-1")}).toString(),
             memberState(card))
        .arg(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄 WHERE 卡號 = ?"), {card}))
        .arg(count(QStringLiteral("SELECT COUNT(*) FROM 停租記錄 WHERE 卡號 = ?"), {card}));
}
// Builds the text leftOf should give after a complete run, from the expected columns of the table.
QString expectedAfter(const Kind &k)
{
    return QStringLiteral("points %1, due %2, state %3, renewals %4, suspensions %5")
        .arg(k.points >= 0 ? k.pointsAfter : 0)
        .arg(QString::fromLatin1(k.dueAfter), QString::fromUtf8(k.stateAfter))
        .arg(k.renewalsLogged)
        .arg(k.suspensionsLogged);
}
// What leftOf should give when the run did nothing: the first line still has the 2024-06-05 set in
// addKinds, and a member row still has the default state of addMember.
QString untouched(const Kind &k)
{
    return QStringLiteral("points %1, due 2024-06-05, state %2, renewals 0, suspensions 0")
        .arg(k.points >= 0 ? k.points : 0)
        .arg(*k.memberClass ? QStringLiteral("普通") : QString());
}

// A seeded shop: members of every kind the run meets, several to a batch.
// Today is 2024-06-10; a line is 外租 of 海賊 第3集, 停租 30 unless said.
struct SeedLine {
    // Members left out of an initializer take the defaults, so {"W11a", "2024-04-24",
    // "2024-05-01", "30"} is a line in 外租內閱 that does not renew and suspends after 30 days.
    const char *code;
    const char *rentedOn;
    const char *due;
    const char *rent;
    int renewals = 0;  // 續租 1 with this many automatic renewals allowed; 0: 續租 0
    int suspendAfter = 30;
    const char *table = "外租內閱";
};
struct Seeded {
    const char *card;
    const char *memberClass;  // empty: no member row
    int rentRight;
    const char *state;
    const char *points;  // empty: no points row
    QList<SeedLine> lines;
    QStringList renewedBefore;  // "code|day" automatic renewals already logged
    // After the run: points | each line's code, due and 餘點 | state |
    // the renewals logged (code, due, points before, taken, left) | the suspension logged.
    const char *after;
};
// In W01 the first line costs 50 against 30 points and is passed over, yet the second, at 20,
// still renews and leaves 10. W02 renews both in turn, 100 to 92.5 to 80, each with its own days
// lent: two days give 06-12, four give 06-14. W07 is 36 days late on a line allowing 30 and 40
// days late on one allowing 60, so the first is recorded. W14 and W15 differ in balance only: 0
// covers a rent of 0, -5 does not.
const Seeded kSeeded[] = {
    {"W01", "點數", 1, "普通", "30",
     {{"W01a", "2024-06-01", "2024-06-03", "50", 1}, {"W01b", "2024-06-01", "2024-06-05", "20", 1}}, {},
     "30 → 10 | W01a 2024-06-03 0, W01b 2024-06-14 10 | 普通 | W01b 2024-06-14 30 20 10 | -"},
    {"W02", "點數", 1, "普通", "100",
     {{"W02a", "2024-06-01", "2024-06-03", "7.5", 1}, {"W02b", "2024-06-01", "2024-06-05", "12.5", 1}}, {},
     "100 → 80 | W02a 2024-06-12 92.5, W02b 2024-06-14 80 | 普通 | W02a 2024-06-12 100 7.5 92.5, W02b 2024-06-14 92.5 12.5 80 | -"},
    {"W03", "點數", 1, "普通", "100", {{"W03a", "2024-06-01", "2024-06-05", "30", 1}}, {"W03a|2024-06-02"},
     "100 → 100 | W03a 2024-06-05 0 | 普通 | - | -"},
    {"W04", "點數", 1, "普通", "100", {{"W04a", "2024-06-01", "2024-06-05", "30", 1}}, {"W04a|2024-05-20"},
     "100 → 70 | W04a 2024-06-14 70 | 普通 | W04a 2024-06-14 100 30 70 | -"},
    // The same book twice, one renewal each: the first line's renewal uses up the second's.
    {"W05", "點數", 1, "普通", "100",
     {{"W05a", "2024-06-01", "2024-06-03", "10", 1}, {"W05a", "2024-06-01", "2024-06-05", "10", 1}}, {},
     "100 → 90 | W05a 2024-06-12 90, W05a 2024-06-05 0 | 普通 | W05a 2024-06-12 100 10 90 | -"},
    {"W06", "點數", 1, "普通", "100", {{"W06a", "2024-06-01", "2024-06-05", "30", 1, 30, "外租內閱歷史"}}, {},
     "100 → 70 | W06a 2024-06-14 70 | 普通 | W06a 2024-06-14 100 30 70 | -"},
    // Suspended for the line past its own 停租 days, not for the earliest due.
    {"W07", "零租", 1, "普通", "",
     {{"W07a", "2024-04-28", "2024-05-05", "30", 0, 30}, {"W07b", "2024-04-24", "2024-05-01", "30", 0, 60}}, {},
     "- | W07a 2024-05-05 0, W07b 2024-05-01 0 | 停租 | - | 2024-05-05 30 海賊 第3集"},
    {"W08", "點數", 1, "普通", "100", {{"W08a", "2024-04-24", "2024-05-01", "30", 1}}, {},
     "100 → 70 | W08a 2024-06-17 70 | 普通 | W08a 2024-06-17 100 30 70 | -"},
    {"W09", "點數", 1, "普通", "10", {{"W09a", "2024-04-24", "2024-05-01", "30", 1}}, {},
     "10 → 10 | W09a 2024-05-01 0 | 停租 | - | 2024-05-01 30 海賊 第3集"},
    {"W10", "點數", 1, "普通", "", {{"W10a", "2024-04-24", "2024-05-01", "30", 1}}, {},
     "- | W10a 2024-05-01 0 | 停租 | - | 2024-05-01 30 海賊 第3集"},
    {"W11", "零租", 1, "停租", "", {{"W11a", "2024-04-24", "2024-05-01", "30"}}, {},
     "- | W11a 2024-05-01 0 | 停租 | - | -"},
    {"W12", "零租", 2, "普通", "", {{"W12a", "2024-04-24", "2024-05-01", "30"}}, {},
     "- | W12a 2024-05-01 0 | 普通 | - | -"},
    {"W13", "", 1, "", "", {{"W13a", "2024-04-24", "2024-05-01", "30"}}, {}, "- | W13a 2024-05-01 0 |  | - | -"},
    {"W14", "點數", 1, "普通", "0", {{"W14a", "2024-06-01", "2024-06-05", "0", 1}}, {},
     "0 → 0 | W14a 2024-06-14 0 | 普通 | W14a 2024-06-14 0 0 0 | -"},
    {"W15", "點數", 1, "普通", "-5", {{"W15a", "2024-06-01", "2024-06-05", "0", 1}}, {},
     "-5 → -5 | W15a 2024-06-05 0 | 普通 | - | -"},
};

void addSeeded()
{
    for (const Seeded &m : kSeeded) {
        const QString card = QString::fromLatin1(m.card);
        if (*m.memberClass)
            addMember(card, QString::fromUtf8(m.memberClass), m.rentRight, QString::fromUtf8(m.state));
        // The text is parsed as money so that a seed can hold "-5". The result is dereferenced
        // unchecked, so each points text in the table must be a valid amount.
        if (*m.points)
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"),
                            {card, Money::parse(QString::fromLatin1(m.points))->toColumn()}));
        for (const SeedLine &s : m.lines) {
            LineSpec l;
            l.table = QString::fromUtf8(s.table);
            l.card = card;
            l.code = QString::fromLatin1(s.code);
            l.rentedOn = QString::fromLatin1(s.rentedOn);
            l.due = QString::fromLatin1(s.due);
            l.rent = *Money::parse(QString::fromLatin1(s.rent));
            // A single number in the table drives two columns: renewals 1 gives 續租 1 with 次數 1,
            // and 0 turns renewal off.
            l.renew = s.renewals > 0 ? 1 : 0;
            l.renewals = s.renewals;
            l.suspendAfter = s.suspendAfter;
            addLine(l);
        }
        // "W03a|2024-06-02" splits at the bar into book code and day. The 備註 marks the entry as an
        // automatic renewal, the kind that counts against 次數. 日期 is left out, and seededLeft
        // relies on that to tell these entries from those of the run.
        for (const QString &r : m.renewedBefore)
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO 續租記錄 (卡號, 國際書碼, 備註, 續租日期) VALUES (?, ?, ?, ?)"),
                            {card, r.section(QLatin1Char('|'), 0, 0), QStringLiteral("自動續租"), r.section(QLatin1Char('|'), 1)}));
    }
}

// Turns a query into one text, with cells parted by spaces and rows by commas. Columns named in
// money are printed as amounts, so they come out as 92.5 in the form the table uses.
QString listed(const QString &sql, const QVariantList &params, const QStringList &columns, const QStringList &money)
{
    Recordset rs = OpenSqlRs(sql, params);
    // The database error becomes the result, so a query that fails shows its reason in the failed
    // comparison and is not taken for an empty list.
    if (!rs.ok())
        return rs.error();
    QStringList rows;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells;
        for (const QString &c : columns)
            cells << (money.contains(c) ? rs.money(c).text() : rs.text(c));
        rows << cells.join(QLatin1Char(' '));
    }
    // "-" stands for no rows, which keeps every part of the expected text in its place and lets
    // seededLeft skip a table without lines.
    return rows.isEmpty() ? QStringLiteral("-") : rows.join(QStringLiteral(", "));
}

// Builds the five parts of Seeded::after in the same order, joined by the same bars; a change to
// the format here means changing every expected text.
QString seededLeft(const Seeded &m)
{
    const QString card = QString::fromLatin1(m.card);
    QStringList parts;
    const Recordset p = OpenSqlRs(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card});
    // The figure before the arrow is the seeded text and only the one after it is read back, so
    // "30 → 10" checks the balance that is left.
    parts << (p.isEOF() ? QStringLiteral("-") : QString::fromLatin1(m.points) + QStringLiteral(" → ") + p.money(QStringLiteral("點數")).text());
    // Both rental tables are read because a member's line may be in either, as W06 has its line in
    // 外租內閱歷史. Ordering by rid keeps lines in the order they were added, which matters for W05 with
    // the same code twice.
    QStringList lines;
    for (const QString &table : {QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")})
        if (const QString l = listed(QStringLiteral("SELECT 國際書碼, 限還日期, 餘點 FROM %1 WHERE 卡號 = ? ORDER BY rid").arg(table),
                                     {card}, {QStringLiteral("國際書碼"), QStringLiteral("限還日期"), QStringLiteral("餘點")},
                                     {QStringLiteral("餘點")});
            l != QStringLiteral("-"))
            lines << l;
    parts << lines.join(QStringLiteral(", ")) << memberState(card);
    // The 日期 condition leaves out the renewals seeded as already logged, which have no 日期, so W03
    // shows "-" although its log has an entry.
    parts << listed(QStringLiteral("SELECT 國際書碼, 限還日期, 點數, 扣點, 餘點 FROM 續租記錄 WHERE 卡號 = ? AND 日期 = ? ORDER BY rid"),
                    {card, Clock::dateText(kToday)},
                    {QStringLiteral("國際書碼"), QStringLiteral("限還日期"), QStringLiteral("點數"), QStringLiteral("扣點"), QStringLiteral("餘點")},
                    {QStringLiteral("點數"), QStringLiteral("扣點"), QStringLiteral("餘點")});
    parts << listed(QStringLiteral("SELECT 限還日期, 停租期限, 備註 FROM 停租記錄 WHERE 卡號 = ? ORDER BY rid"), {card},
                    {QStringLiteral("限還日期"), QStringLiteral("停租期限"), QStringLiteral("備註")}, {});
    return parts.join(QStringLiteral(" | "));
}
}  // namespace

// One shop serves all the tests, which run in the order declared, and most leave their rows
// behind. A test therefore uses cards of its own or calls clearRuns first, and its totals hold
// only if earlier cards have nothing left to renew.
class TestOverdue : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The clock stays on this day throughout; tests that need a later day pass it to
        // OverdueRun::run.
        Clock::set(QDateTime(kToday, QTime(9, 0)));
    }
    void cleanupTestCase() { shop.reset(); }

    // The cards the run visits: only those with a line it will act on, in
    // either rental table; the others would come to nothing.
    void visitedCards_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rentRight");
        QTest::addColumn<QString>("memberState");
        QTest::addColumn<bool>("pointsRow");
        QTest::addColumn<int>("renew");
        QTest::addColumn<int>("renewals");
        QTest::addColumn<QStringList>("renewedOn");  // automatic renewals logged for the line, by day
        QTest::addColumn<int>("suspendAfter");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("visited");
        const QString points = QStringLiteral("點數");
        const QString zeroRent = QStringLiteral("零租");
        const QString plain = QStringLiteral("普通");
        const QString suspended = QStringLiteral("停租");
        const QString out = QStringLiteral("外租");
        // The lines are rented on 2024-06-01; today is 2024-06-10.
        const QString fiveDaysLate = QStringLiteral("2024-06-05");
        // May has 31 days, so from 05-11 to 06-10 is 30 days and from 05-10 is 31. The pair sits
        // on either side of a 停租 of 30.
        const QString thirtyDaysLate = QStringLiteral("2024-05-11");
        const QString thirtyOneDaysLate = QStringLiteral("2024-05-10");
        for (const char *t : {"外租內閱", "外租內閱歷史"}) {
            const QString table = QString::fromUtf8(t);
            // The lambda has already filled the table column, so each row below supplies the other
            // eleven in the order of the addColumn calls. The name gets the table in front, which
            // keeps the tags of the two passes distinct.
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", t, name) << table; };
            row("neither renews nor suspends")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 0 << thirtyOneDaysLate << out << false;
            row("overdue, not past its 停租 days")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 30 << fiveDaysLate << out << false;
            // The limit itself is still allowed: 30 days late against 30 must not suspend, only 31
            // does.
            row("exactly its 停租 days late")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 30 << thirtyDaysLate << out << false;
            row("a day past its 停租 days")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 30 << thirtyOneDaysLate << out << true;
            row("a due that is no date")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 30 << "" << out << false;
            // Five days late is more than 0, so a run that took 0 for a limit of no days would
            // suspend here.
            row("停租 0 never suspends")
                << zeroRent << 1 << plain << false << 0 << 0 << QStringList() << 0 << fiveDaysLate << out << false;
            row("already suspended")
                << points << 1 << suspended << true << 0 << 0 << QStringList() << 30 << thirtyOneDaysLate << out << false;
            row("租權 2 is never suspended")
                << points << 2 << plain << true << 0 << 0 << QStringList() << 30 << thirtyOneDaysLate << out << false;
            // The member is already suspended and 停租 is 0, so renewal is the only reason left for
            // a visit. The renewal rows below that use the suspended state rest on the same setup.
            row("renews") << points << 1 << suspended << true << 1 << 2 << QStringList() << 0 << fiveDaysLate << out
                          << true;
            row("renews, one renewal left")
                << points << 1 << suspended << true << 1 << 2 << QStringList{"2024-06-03"} << 0 << fiveDaysLate << out
                << true;
            // Two automatic renewals are logged since the rental day and 次數 is 2, so none is left;
            // the row before it has one logged and is still visited.
            row("renewals used up")
                << points << 1 << suspended << true << 1 << 2 << QStringList{"2024-06-03", "2024-06-04"} << 0
                << fiveDaysLate << out << false;
            // Together with the next row this fixes where counting starts: an entry on 2024-06-01,
            // the rental day, uses up the renewal, and one from 2024-05-31 does not.
            row("a renewal on the day it was rented counts")
                << points << 1 << suspended << true << 1 << 1 << QStringList{"2024-06-01"} << 0 << fiveDaysLate << out
                << false;
            row("renewals of an earlier rental of the book do not count")
                << points << 1 << suspended << true << 1 << 1 << QStringList{"2024-05-31"} << 0 << fiveDaysLate << out
                << true;
            // A line with no renewals left must still be picked up by the suspension rule, at 31
            // days late against 30.
            row("renews no more, but past its 停租 days")
                << points << 1 << plain << true << 1 << 1 << QStringList{"2024-06-02"} << 30 << thirtyOneDaysLate << out
                << true;
            row("renews without a points row")
                << points << 1 << suspended << false << 1 << 2 << QStringList() << 0 << fiveDaysLate << out << false;
            row("not a points member never renews")
                << zeroRent << 1 << suspended << true << 1 << 2 << QStringList() << 0 << fiveDaysLate << out << false;
            row("an in-shop line never renews")
                << points << 1 << plain << true << 1 << 2 << QStringList() << 0 << fiveDaysLate << "內閱" << false;
        }
    }
    void visitedCards()
    {
        QFETCH(QString, table);
        QFETCH(QString, kind);
        QFETCH(int, rentRight);
        QFETCH(QString, memberState);
        QFETCH(bool, pointsRow);
        QFETCH(int, renew);
        QFETCH(int, renewals);
        QFETCH(QStringList, renewedOn);
        QFETCH(int, suspendAfter);
        QFETCH(QString, due);
        QFETCH(QString, action);
        QFETCH(bool, visited);
        const QString card = QStringLiteral("VISIT1");
        LineSpec l;
        l.table = table;
        l.card = card;
        l.due = due;
        l.renew = renew;
        l.renewals = renewals;
        l.suspendAfter = suspendAfter;
        l.action = action;
        addMember(card, kind, rentRight, memberState);
        // With 1000 points against a rent of 30, a visited card that may renew can pay for it, so
        // a lack of points does not blur the result.
        if (pointsRow)
            addPoints(card, 1000);
        addLine(l);
        for (const QString &day : renewedOn)
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO 續租記錄 (卡號, 國際書碼, 備註, 續租日期) VALUES (?, ?, ?, ?)"),
                            {card, l.code, QStringLiteral("自動續租"), day}));
        // A renewal at the counter is not the run's: it never uses up the line's count.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 續租記錄 (卡號, 國際書碼, 備註, 續租日期) VALUES (?, ?, ?, ?)"),
                        {card, l.code, QStringLiteral("櫃台續租"), QStringLiteral("2024-06-02")}));
        // The three values fill the placeholders of the query in order: the state of a line still
        // out, then the day twice.
        const Recordset rs = MSSQLMod::OpenSqlRs(OverdueRun::overdueCardsQuery(table),
                                                 {QStringLiteral("已租"), Clock::dateText(kToday), Clock::dateText(kToday)});
        QVERIFY(rs.ok());
        QCOMPARE(rs.rows().size(), visited ? 1 : 0);

        // A card left out is one the run would not have changed.
        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        QVERIFY(r.errors.isEmpty());
        // Checks both directions. A card the query leaves out must give a run with nothing done,
        // and one it returns must give at least one result.
        QCOMPARE(r.renewed + r.shortOfPoints + r.suspended > 0, visited);
        // All rows use the same card, so its rental, log and member rows have to go before the
        // next row adds them again.
        for (const char *t : {"續租記錄", "點數會員", "客戶資料", "停租記錄", "外租內閱", "外租內閱歷史"})
            QVERIFY(ExecSql(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t)));
    }

    void suspension_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rentRight");
        QTest::addColumn<QString>("due");
        QTest::addColumn<int>("suspendAfter");
        QTest::addColumn<QString>("lineState");
        QTest::addColumn<bool>("suspended");

        QTest::newRow("31 days past 30") << "外租內閱" << 1 << "2024-05-10" << 30 << "已租" << true;
        // 2024-05-11 to 2024-06-10 is exactly 30 days, and a line is late enough only from day 31.
        QTest::newRow("exactly 30 days") << "外租內閱" << 1 << "2024-05-11" << 30 << "已租" << false;
        QTest::newRow("in the history table") << "外租內閱歷史" << 1 << "2024-05-01" << 30 << "已租" << true;
        // More than a year late, so only the 0 can be what keeps this member from being suspended.
        QTest::newRow("停租 0 never suspends") << "外租內閱" << 1 << "2023-01-01" << 0 << "已租" << false;
        QTest::newRow("租權 2 is never suspended") << "外租內閱" << 2 << "2024-01-01" << 30 << "已租" << false;
        QTest::newRow("租權 3 is left alone") << "外租內閱" << 3 << "2024-01-01" << 30 << "已租" << false;
        // The due date alone would suspend; the line state 已還 must take it out of the count.
        QTest::newRow("a returned line does not count") << "外租內閱" << 1 << "2024-01-01" << 30 << "已還" << false;
    }
    void suspension()
    {
        QFETCH(QString, table);
        QFETCH(int, rentRight);
        QFETCH(QString, due);
        QFETCH(int, suspendAfter);
        QFETCH(QString, lineState);
        QFETCH(bool, suspended);

        // Each row gets its own card from its tag, since members of earlier rows stay in the shop.
        // Tags must still differ within the first 19 characters, as the card is cut to 20 with the
        // S in front.
        const QString card = QStringLiteral("S%1").arg(QTest::currentDataTag()).left(20);
        addMember(card, QStringLiteral("零租"), rentRight);
        LineSpec l;
        l.table = table;
        l.card = card;
        l.due = due;
        l.suspendAfter = suspendAfter;
        l.state = lineState;
        addLine(l);

        // The second pass shows that a member already suspended is left alone: the state stays and
        // the log still holds one record, not two.
        for (int run = 0; run < 2; ++run) {
            const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
            QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
            QCOMPARE(memberState(card), suspended ? QStringLiteral("停租") : QStringLiteral("普通"));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 停租記錄 WHERE 卡號 = ?"), {card}), suspended ? 1 : 0);
        }
        if (suspended) {
            const Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 停租記錄 WHERE 卡號 = ?"), {card});
            // The record describes the line that caused the suspension: its due date, its title
            // and volume, and its own number of days, with the day of the run as the day of
            // suspension.
            QCOMPARE(rs.text(QStringLiteral("限還日期")), due);
            QCOMPARE(rs.text(QStringLiteral("備註")), QStringLiteral("海賊 第3集"));
            QCOMPARE(rs.text(QStringLiteral("停租日期")), QStringLiteral("2024-06-10"));
            QCOMPARE(rs.integer(QStringLiteral("停租期限")), suspendAfter);
        }
    }

    void renewalWithEnoughPoints()
    {
        addMember(QStringLiteral("P1"), QStringLiteral("點數"), 1);
        addPoints(QStringLiteral("P1"), 100);
        LineSpec l;
        l.card = QStringLiteral("P1");
        l.due = QStringLiteral("2024-06-08");     // lent for 7 days
        l.boxDue = QStringLiteral("2024-06-09");  // the book box one day more
        l.renew = 1;
        l.renewals = 1;
        addLine(l);

        // Seven days lent, counted from 06-10, give 06-17. The book box keeps its extra day and
        // moves to 06-18, and the rent of 30 brings 100 points down to 70.
        OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(r.renewed, 1);
        QCOMPARE(points(QStringLiteral("P1")), 70);
        const Recordset line = OpenSqlRs(QStringLiteral("SELECT * FROM 外租內閱 WHERE 卡號 = 'P1'"));
        QCOMPARE(line.text(QStringLiteral("限還日期")), QStringLiteral("2024-06-17"));
        QCOMPARE(line.text(QStringLiteral("限還書箱")), QStringLiteral("2024-06-18"));
        QCOMPARE(line.money(QStringLiteral("餘點")), Money::whole(70));
        // The rental day must not move with the renewal: logged renewals are counted from it, and
        // moving it would give the line its renewals back.
        QCOMPARE(line.text(QStringLiteral("日期")), QStringLiteral("2024-06-01"));
        QCOMPARE(line.text(QStringLiteral("備註")), QStringLiteral("06-10-2024-自動續租"));
        const Recordset log = OpenSqlRs(QStringLiteral("SELECT * FROM 續租記錄 WHERE 卡號 = 'P1'"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.text(QStringLiteral("員工")), kStaff);
        QCOMPARE(log.text(QStringLiteral("類別")), QStringLiteral("點數"));
        QCOMPARE(log.text(QStringLiteral("限還日期")), QStringLiteral("2024-06-17"));
        QCOMPARE(log.text(QStringLiteral("續租日期")), QStringLiteral("2024-06-10"));
        // The log holds the balance before, the points taken and the balance after, 100, 30 and
        // 70. 租金 stays zero because the renewal is paid in points.
        QCOMPARE(log.money(QStringLiteral("點數")), Money::whole(100));
        QCOMPARE(log.money(QStringLiteral("扣點")), Money::whole(30));
        QCOMPARE(log.money(QStringLiteral("餘點")), Money::whole(70));
        QCOMPARE(log.money(QStringLiteral("租金")), Money());
        QCOMPARE(log.text(QStringLiteral("備註")), QStringLiteral("自動續租"));

        // A second run the same day changes nothing.
        r = OverdueRun::run(kToday, kStaff);
        // The new due date, 06-17, is still ahead, so the line is no longer overdue and no second
        // 30 points are taken.
        QCOMPARE(r.renewed, 0);
        QCOMPARE(points(QStringLiteral("P1")), 70);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄 WHERE 卡號 = 'P1'")), 1);

        // Overdue again: its one renewal is used up.
        const QDate later(2024, 6, 18);
        // One day past the new due date. The entry logged on 06-10 falls after the rental day and
        // uses up the 次數 of 1, so due date and points stay put.
        r = OverdueRun::run(later, kStaff);
        QCOMPARE(r.renewed, 0);
        QCOMPARE(due(QStringLiteral("P1")), QStringLiteral("2024-06-17"));
        QCOMPARE(points(QStringLiteral("P1")), 70);
    }

    void renewalsAsManyAsAllowed()
    {
        addMember(QStringLiteral("P2"), QStringLiteral("點數"), 1);
        addPoints(QStringLiteral("P2"), 100);
        LineSpec l;
        l.table = QStringLiteral("外租內閱歷史");
        l.card = QStringLiteral("P2");
        l.due = QStringLiteral("2024-06-04");  // lent for 3 days
        l.renew = 1;
        l.renewals = 2;
        l.rent = Money::whole(10);
        addLine(l);

        QCOMPARE(OverdueRun::run(kToday, kStaff).renewed, 1);
        QCOMPARE(due(QStringLiteral("P2"), l.table), QStringLiteral("2024-06-13"));
        // The second renewal must again last three days, from 06-14 to 06-17. Measured from the
        // rental day to the current due date, 06-13, it would be twelve, so the days first lent
        // have to outlive the first renewal.
        QCOMPARE(OverdueRun::run(QDate(2024, 6, 14), kStaff).renewed, 1);
        QCOMPARE(due(QStringLiteral("P2"), l.table), QStringLiteral("2024-06-17"));
        // Overdue once more, but both renewals are logged. Two at 10 points each leave 80 of the
        // 100.
        QCOMPARE(OverdueRun::run(QDate(2024, 6, 18), kStaff).renewed, 0);
        QCOMPARE(points(QStringLiteral("P2")), 80);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄 WHERE 卡號 = 'P2'")), 2);
    }

    // Points are whole: a rent of 10.5 costs 10 (a half to the even neighbour), 11.5 costs 12.
    // A renewal takes the line's rent to the hundredth, as the line records it.
    void aRentWithDecimalsCostsExactlyThatMany_data()
    {
        QTest::addColumn<QString>("rent");
        QTest::newRow("a half") << "10.5";
        QTest::newRow("another half") << "11.5";
        QTest::newRow("below the half") << "10.49";
        QTest::newRow("above the half") << "10.51";
    }
    void aRentWithDecimalsCostsExactlyThatMany()
    {
        QFETCH(QString, rent);
        const Money cost = *Money::parse(rent);
        // The rent is part of the card, so each data row has a member of its own and the balance
        // always starts at 100.
        const QString card = QStringLiteral("PR") + rent;
        addMember(card, QStringLiteral("點數"), 1);
        addPoints(card, 100);
        LineSpec l;
        l.card = card;
        l.due = QStringLiteral("2024-06-08");
        l.renew = 1;
        l.renewals = 1;
        l.rent = cost;
        addLine(l);
        QCOMPARE(OverdueRun::run(kToday, kStaff).renewed, 1);
        // Read through Money and not through points(), because the balance has decimals here: a
        // rent of 10.49 must leave 89.51, with no rounding on the way.
        QCOMPARE(Money::fromColumn(shopDb().scalar(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card})),
                 Money::whole(100) - cost);
        const Recordset log = OpenSqlRs(QStringLiteral("SELECT * FROM 續租記錄 WHERE 卡號 = ?"), {card});
        QCOMPARE(log.money(QStringLiteral("扣點")), cost);
        QCOMPARE(log.money(QStringLiteral("餘點")), Money::whole(100) - cost);
    }

    void noRenewal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<int>("renew");
        QTest::addColumn<QString>("action");

        // One point short of the rent of 30. The other rows have 100 points, so each of them fails
        // to renew for the single reason in its name.
        QTest::newRow("too few points") << "點數" << qint64(29) << 1 << "外租";
        QTest::newRow("renewal not set") << "點數" << qint64(100) << 0 << "外租";
        QTest::newRow("not a points member") << "零租" << qint64(100) << 1 << "外租";
        QTest::newRow("in-shop reading") << "點數" << qint64(100) << 1 << "內閱";
    }
    void noRenewal()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, balance);
        QFETCH(int, renew);
        QFETCH(QString, action);

        const QString card = QStringLiteral("N%1").arg(QTest::currentDataTag()).left(20);
        addMember(card, kind, 1);
        addPoints(card, balance);
        LineSpec l;
        l.card = card;
        l.due = QStringLiteral("2024-06-08");
        l.renew = renew;
        // Three renewals allowed and none logged, so a used-up count cannot be why the line stays
        // as it is.
        l.renewals = 3;
        l.action = action;
        addLine(l);

        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(due(card), QStringLiteral("2024-06-08"));
        QCOMPARE(points(card), balance);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄 WHERE 卡號 = ?"), {card}), 0);
        // Two days late is well within the default of 30, so a line that fails to renew must not
        // suspend the member by itself.
        QCOMPARE(memberState(card), QStringLiteral("普通"));
    }

    void renewedLineNoLongerSuspends()
    {
        // Both lines 40 days overdue: the renewed one is not, the other suspends.
        addMember(QStringLiteral("P3"), QStringLiteral("點數"), 1);
        addPoints(QStringLiteral("P3"), 50);
        LineSpec renewed;
        renewed.card = QStringLiteral("P3");
        renewed.rentedOn = QStringLiteral("2024-04-24");
        renewed.due = QStringLiteral("2024-05-01");
        renewed.renew = 1;
        renewed.renewals = 1;
        addLine(renewed);
        // Renewal has to come before the suspension check: seven days from 06-10 move the due date
        // to 06-17, and the line that was 40 days late no longer counts as late.
        QCOMPARE(OverdueRun::run(kToday, kStaff).renewed, 1);
        QCOMPARE(memberState(QStringLiteral("P3")), QStringLiteral("普通"));

        addMember(QStringLiteral("P4"), QStringLiteral("點數"), 1);
        addPoints(QStringLiteral("P4"), 10);  // too few for the rent of 30
        // Same dates and same rent as P3; only the card and its 10 points differ, so the shortage
        // alone leads to the suspension.
        LineSpec stuck = renewed;
        stuck.card = QStringLiteral("P4");
        addLine(stuck);
        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        // At least one and not exactly one, because the card noRenewal left with 29 points is
        // short in this run as well.
        QVERIFY(r.shortOfPoints >= 1);
        QVERIFY(r.suspended >= 1);
        QCOMPARE(memberState(QStringLiteral("P4")), QStringLiteral("停租"));
        QCOMPARE(points(QStringLiteral("P4")), 10);
    }

    void daysFirstLent()
    {
        // A recorded number of days wins over the dates, 5 and not the 19 between them. Without
        // one, or with 0, the days between the two dates are taken: 7 and 2.
        QCOMPARE(OverdueRun::daysFirstLent(5, QDate(2024, 6, 1), QDate(2024, 6, 20)), 5);
        QCOMPARE(OverdueRun::daysFirstLent(QVariant(), QDate(2024, 6, 1), QDate(2024, 6, 8)), 7);
        QCOMPARE(OverdueRun::daysFirstLent(0, QDate(2024, 6, 1), QDate(2024, 6, 3)), 2);
    }

    // Members are committed in batches, each member a savepoint: whatever
    // the batch, every kind of member comes out as it did with a commit per
    // member (a batch of one), and the counts agree.
    void batchesLeaveTheSameResults_data()
    {
        QTest::addColumn<int>("perCommit");
        QTest::newRow("a commit per member") << 1;
        QTest::newRow("two per commit") << 2;
        QTest::newRow("three per commit") << 3;
        QTest::newRow("all in one") << OverdueRun::kMembersPerCommit;
    }
    void batchesLeaveTheSameResults()
    {
        QFETCH(int, perCommit);
        clearRuns();
        addKinds();
        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff, perCommit);
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
        // K1 and K5 renew, K2 is short, and K3 and K5 are suspended. K5 counts under both, so the
        // totals are of results and not of members.
        QCOMPARE(r.renewed, 2);
        QCOMPARE(r.shortOfPoints, 1);
        QCOMPARE(r.suspended, 2);
        for (const Kind &k : kKinds)
            QCOMPARE(leftOf(QString::fromLatin1(k.card)), expectedAfter(k));
        // A second run on the same day changes nothing.
        const OverdueRun::Result again = OverdueRun::run(kToday, kStaff, perCommit);
        QVERIFY(again.errors.isEmpty());
        // shortOfPoints is left out of the sum because K2 still has 10 points for a rent of 30 and
        // comes up short again in each run.
        QCOMPARE(again.renewed + again.suspended, 0);
        for (const Kind &k : kKinds)
            QCOMPARE(leftOf(QString::fromLatin1(k.card)), expectedAfter(k));
    }

    // The seeded shop after one run: every kind of member as the rules say,
    // whether a batch's changes are written together or member by member
    // (the way a batch goes when they cannot be), whatever the batch.
    void aSeededShopComesOutTheSameEitherWay_data()
    {
        QTest::addColumn<int>("perCommit");
        QTest::addColumn<bool>("whole");
        // The statements that log the renewals and the suspensions: one per
        // batch that has any when a batch is written together.
        QTest::addColumn<int>("renewalLogs");
        QTest::addColumn<int>("suspensionLogs");
        // Visited in card order, three to a batch: W01 W02 W04 | W05 W06 W07 | W08 W09 W10 | W14 W15.
        QTest::newRow("whole batches, all in one") << OverdueRun::kMembersPerCommit << true << 1 << 1;
        // Each of the four batches has a renewal to log, but only two have a suspension: W07 in
        // the second, W09 and W10 in the third.
        QTest::newRow("whole batches of three") << 3 << true << 4 << 2;
        // Without whole batches each result is logged by a statement of its own: eight renewals,
        // two of them from W02, and three suspensions, for W07, W09 and W10.
        QTest::newRow("member by member") << OverdueRun::kMembersPerCommit << false << 8 << 3;
        QTest::newRow("member by member, a commit each") << 1 << false << 8 << 3;
    }
    void aSeededShopComesOutTheSameEitherWay()
    {
        QFETCH(int, perCommit);
        QFETCH(bool, whole);
        QFETCH(int, renewalLogs);
        QFETCH(int, suspensionLogs);
        clearRuns();
        addSeeded();
        // The setting outlives the call, so it is switched back to true further down, after the
        // second run has also used the chosen way.
        OverdueRun::setWholeBatches(whole);
        int renewalInserts = 0, suspensionInserts = 0;
        // Attached only after seeding, because addSeeded inserts into 續租記錄 too and those
        // statements would be counted. Statements are recognised by how their text begins, so the
        // counts depend on the run writing its inserts in this form.
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            renewalInserts += sql.startsWith(QStringLiteral("INSERT INTO 續租記錄")) ? 1 : 0;
            suspensionInserts += sql.startsWith(QStringLiteral("INSERT INTO 停租記錄")) ? 1 : 0;
        });
        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff, perCommit);
        // The observer refers to local counters and has to be gone before the function returns; it
        // is removed ahead of the checks, since a failed one returns at once.
        setStatementObserver({});
        QCOMPARE(renewalInserts, renewalLogs);
        QCOMPARE(suspensionInserts, suspensionLogs);
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
        QCOMPARE(r.renewed, 8);
        QCOMPARE(r.shortOfPoints, 3);
        QCOMPARE(r.suspended, 3);
        for (const Seeded &m : kSeeded)
            QCOMPARE(seededLeft(m), QString::fromUtf8(m.after));
        // A second run on the same day changes nothing.
        const OverdueRun::Result again = OverdueRun::run(kToday, kStaff, perCommit);
        OverdueRun::setWholeBatches(true);
        QVERIFY(again.errors.isEmpty());
        QCOMPARE(again.renewed + again.suspended, 0);
        for (const Seeded &m : kSeeded)
            QCOMPARE(seededLeft(m), QString::fromUtf8(m.after));
        clearRuns();
    }

    // The program killed mid-run: the batches committed before are done, the
    // open batch's members untouched (also the one whose savepoint was
    // released), none half done; the next login's run finishes them.
    void aRunStoppedMidBatchLeavesMembersWholeOrUntouched()
    {
        clearRuns();
        addKinds();
        // Visited in card order: K1, K2 (the first batch), K3, K5 (the second).
        int seen = 0;
        // The hook returns true for K1 and K2 and false for K3, which stops the run. With two
        // members to a commit, K1 and K2 are already committed and K3 is in the open batch.
        OverdueRun::setMemberHook([&](const QString &) { return ++seen < 3; });
        const OverdueRun::Result stopped = OverdueRun::run(kToday, kStaff, 2);
        // The hook refers to the local counter, and the run that finishes the work must not be
        // stopped by it.
        OverdueRun::setMemberHook({});
        QCOMPARE(seen, 3);
        // A stopped run is not a failed one, so no member is reported.
        QVERIFY(stopped.errors.isEmpty());
        for (const Kind &k : kKinds) {
            const QString card = QString::fromLatin1(k.card);
            const bool done = card == QStringLiteral("K1") || card == QStringLiteral("K2");
            // K4 and K6 have nothing to be done, so their expected state already holds at this
            // point. K3 and K5 must read as seeded, with no points taken and nothing logged.
            QCOMPARE(leftOf(card), done || !*k.memberClass || k.rentRight == 2 ? expectedAfter(k) : untouched(k));
        }
        // The next run picks up K3 and K5, while K1 and K2 must not be charged or logged twice.
        QVERIFY(OverdueRun::run(kToday, kStaff, 2).errors.isEmpty());
        for (const Kind &k : kKinds)
            QCOMPARE(leftOf(QString::fromLatin1(k.card)), expectedAfter(k));
    }

    // A member that fails amid a batch (its suspension record refused after
    // its renewal and its suspension were written) is undone whole and
    // reported; the members before and after it in the same commit are done.
    void aFailedMemberAmidABatchIsUndoneAlone()
    {
        clearRuns();
        addKinds();
        // The trigger refuses the suspension record of K5 alone. SQLite can raise the error inside
        // the trigger, while the other backend needs a function for the trigger to call.
        if (TestShop::backend() == Backend::SQLite) {
            QVERIFY(ExecSql(QStringLiteral("CREATE TRIGGER 擋停租 BEFORE INSERT ON 停租記錄 WHEN NEW.卡號 = 'K5' "
                                           "BEGIN SELECT RAISE(ABORT, '擋下'); END")));
        } else {
            QVERIFY(ExecSql(QStringLiteral("CREATE FUNCTION 擋停租() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                           "IF NEW.卡號 = 'K5' THEN RAISE EXCEPTION '擋下'; END IF; RETURN NEW; END $$")));
            QVERIFY(ExecSql(QStringLiteral("CREATE TRIGGER 擋停租 BEFORE INSERT ON 停租記錄 FOR EACH ROW "
                                           "EXECUTE FUNCTION 擋停租()")));
        }
        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff, OverdueRun::kMembersPerCommit);
        // Dropped before the checks, so that a failed check does not leave it to block later
        // tests. SQLite drops a trigger by name alone; the other form has to name its table.
        QVERIFY(ExecSql(QStringLiteral("DROP TRIGGER 擋停租") + (TestShop::backend() == Backend::SQLite
                                                                  ? QString() : QStringLiteral(" ON 停租記錄"))));
        QCOMPARE(r.errors.size(), 1);
        QVERIFY2(r.errors.first().startsWith(QStringLiteral("K5: ")) && r.errors.first().contains(QStringLiteral("擋下")),
                 qPrintable(r.errors.first()));
        // Only K1 and K3 count. The renewal and suspension of K5 were undone with it, so they must
        // not appear in the totals either.
        QCOMPARE(r.renewed, 1);
        QCOMPARE(r.suspended, 1);
        for (const Kind &k : kKinds) {
            const QString card = QString::fromLatin1(k.card);
            // K5 gets its 100 points and its old due date back, although its renewal had gone
            // through before the suspension record was refused.
            QCOMPARE(leftOf(card), card == QStringLiteral("K5") ? untouched(k) : expectedAfter(k));
        }
        clearRuns();
    }

    // Last: it breaks the renewal log.
    void aFailedMemberIsRolledBackWhole()
    {
        addMember(QStringLiteral("P9"), QStringLiteral("點數"), 1);
        addPoints(QStringLiteral("P9"), 100);
        LineSpec l;
        l.card = QStringLiteral("P9");
        l.rentedOn = QStringLiteral("2024-04-01");
        // 63 days late against a limit of 30, so if the failed renewal were merely skipped the
        // member would be suspended. The state 普通 at the end shows that nothing about the member
        // was kept.
        l.due = QStringLiteral("2024-04-08");
        l.renew = 1;
        l.renewals = 1;
        addLine(l);
        // The record is written last: points and due date have changed by then.
        QVERIFY(ExecSql(QStringLiteral("ALTER TABLE 續租記錄 DROP COLUMN 扣點")));

        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        // Exactly one error is expected because the test before it emptied the tables, leaving P9
        // as the only member. The dropped column is not put back, so a test that logs renewals
        // must come before this one.
        QCOMPARE(r.errors.size(), 1);
        QVERIFY(r.errors.first().startsWith(QStringLiteral("P9: ")));
        // The message carries the card in front and the database's own reason behind it, here the
        // name of the missing column.
        QVERIFY(r.errors.first().contains(QStringLiteral("扣點")));
        QCOMPARE(points(QStringLiteral("P9")), 100);
        QCOMPARE(due(QStringLiteral("P9")), QStringLiteral("2024-04-08"));
        QCOMPARE(memberState(QStringLiteral("P9")), QStringLiteral("普通"));
    }
};

QTEST_MAIN(TestOverdue)
#include "tstdb_overdue.moc"
