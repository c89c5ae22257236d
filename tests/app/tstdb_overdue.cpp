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
const QDate kToday(2024, 6, 10);
const QString kStaff = QStringLiteral("早班員");

void addMember(const QString &card, const QString &kind, int rentRight, const QString &state = QStringLiteral("普通"))
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 租權, 租況) VALUES (?, ?, ?, ?)"),
                    {card, kind, rentRight, state}));
}

void addPoints(const QString &card, qint64 points)
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {card, Money::whole(points).toColumn()}));
}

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

void addLine(const LineSpec &l)
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 集數, 日期, 限還日期, 限還書箱, 租金, 續租, 次數, 停租, "
                                   "動作, 租況) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(l.table),
                    {l.card, l.code, QStringLiteral("海賊"), Money::whole(3).toColumn(), l.rentedOn, l.due,
                     l.boxDue.isEmpty() ? l.due : l.boxDue, l.rent.toColumn(), l.renew, l.renewals, l.suspendAfter, l.action,
                     l.state}));
}

QString memberState(const QString &card)
{
    return shopDb().scalar(QStringLiteral("SELECT 租況 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toString();
}

qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}

qint64 points(const QString &card)
{
    return wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card});
}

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
    const char *secondDue;    // a second line, not renewing, due then (empty: none)
    // after the run
    qint64 pointsAfter;
    const char *dueAfter;     // of the first line
    const char *stateAfter;
    int renewalsLogged;
    int suspensionsLogged;
};
const Kind kKinds[] = {
    {"K1", "renews on its points", "點數", 1, 100, true, "", 70, "2024-06-14", "普通", 1, 0},
    {"K2", "short of points", "點數", 1, 10, true, "", 10, "2024-06-05", "普通", 0, 0},
    {"K3", "suspended", "零租", 1, -1, false, "2024-05-01", -1, "2024-06-05", "停租", 0, 1},
    {"K4", "租權 2, never suspended", "零租", 2, -1, false, "2024-05-01", -1, "2024-06-05", "普通", 0, 0},
    {"K5", "renews and is suspended", "點數", 1, 100, true, "2024-05-01", 70, "2024-06-14", "停租", 1, 1},
    {"K6", "no member row", "", 1, -1, false, "2024-05-01", -1, "2024-06-05", "", 0, 0},
};

void clearRuns()
{
    for (const char *t : {"續租記錄", "點數會員", "客戶資料", "停租記錄", "外租內閱", "外租內閱歷史"})
        QVERIFY(ExecSql(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t)));
}

void addKinds()
{
    for (const Kind &k : kKinds) {
        const QString card = QString::fromLatin1(k.card);
        if (*k.memberClass)
            addMember(card, QString::fromUtf8(k.memberClass), k.rentRight);
        if (k.points >= 0)
            addPoints(card, k.points);
        LineSpec first;
        first.card = card;
        first.code = card + QStringLiteral("-1");
        first.due = QStringLiteral("2024-06-05");
        first.renew = k.renews ? 1 : 0;
        first.renewals = k.renews ? 1 : 0;
        first.suspendAfter = 30;
        addLine(first);
        if (*k.secondDue) {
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
    return QStringLiteral("points %1, due %2, state %3, renewals %4, suspensions %5")
        .arg(points(card))
        .arg(shopDb().scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE 國際書碼 = ?"), {card + QStringLiteral("-1")}).toString(),
             memberState(card))
        .arg(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄 WHERE 卡號 = ?"), {card}))
        .arg(count(QStringLiteral("SELECT COUNT(*) FROM 停租記錄 WHERE 卡號 = ?"), {card}));
}
QString expectedAfter(const Kind &k)
{
    return QStringLiteral("points %1, due %2, state %3, renewals %4, suspensions %5")
        .arg(k.points >= 0 ? k.pointsAfter : 0)
        .arg(QString::fromLatin1(k.dueAfter), QString::fromUtf8(k.stateAfter))
        .arg(k.renewalsLogged)
        .arg(k.suspensionsLogged);
}
QString untouched(const Kind &k)
{
    return QStringLiteral("points %1, due 2024-06-05, state %2, renewals 0, suspensions 0")
        .arg(k.points >= 0 ? k.points : 0)
        .arg(*k.memberClass ? QStringLiteral("普通") : QString());
}
}  // namespace

class TestOverdue : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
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
        const QString thirtyDaysLate = QStringLiteral("2024-05-11");
        const QString thirtyOneDaysLate = QStringLiteral("2024-05-10");
        for (const char *t : {"外租內閱", "外租內閱歷史"}) {
            const QString table = QString::fromUtf8(t);
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", t, name) << table; };
            row("neither renews nor suspends")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 0 << thirtyOneDaysLate << out << false;
            row("overdue, not past its 停租 days")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 30 << fiveDaysLate << out << false;
            row("exactly its 停租 days late")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 30 << thirtyDaysLate << out << false;
            row("a day past its 停租 days")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 30 << thirtyOneDaysLate << out << true;
            row("a due that is no date")
                << points << 1 << plain << true << 0 << 0 << QStringList() << 30 << "" << out << false;
            row("停租 0 never suspends")
                << zeroRent << 1 << plain << false << 0 << 0 << QStringList() << 0 << fiveDaysLate << out << false;
            row("already suspended")
                << points << 1 << suspended << true << 0 << 0 << QStringList() << 30 << thirtyOneDaysLate << out << false;
            row("租權 2 is never suspended")
                << points << 2 << plain << true << 0 << 0 << QStringList() << 30 << thirtyOneDaysLate << out << false;
            row("renews") << points << 1 << suspended << true << 1 << 2 << QStringList() << 0 << fiveDaysLate << out
                          << true;
            row("renews, one renewal left")
                << points << 1 << suspended << true << 1 << 2 << QStringList{"2024-06-03"} << 0 << fiveDaysLate << out
                << true;
            row("renewals used up")
                << points << 1 << suspended << true << 1 << 2 << QStringList{"2024-06-03", "2024-06-04"} << 0
                << fiveDaysLate << out << false;
            row("a renewal on the day it was rented counts")
                << points << 1 << suspended << true << 1 << 1 << QStringList{"2024-06-01"} << 0 << fiveDaysLate << out
                << false;
            row("renewals of an earlier rental of the book do not count")
                << points << 1 << suspended << true << 1 << 1 << QStringList{"2024-05-31"} << 0 << fiveDaysLate << out
                << true;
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
        if (pointsRow)
            addPoints(card, 1000);
        addLine(l);
        for (const QString &day : renewedOn)
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO 續租記錄 (卡號, 國際書碼, 備註, 續租日期) VALUES (?, ?, ?, ?)"),
                            {card, l.code, QStringLiteral("自動續租"), day}));
        // A renewal at the counter is not the run's: it never uses up the line's count.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 續租記錄 (卡號, 國際書碼, 備註, 續租日期) VALUES (?, ?, ?, ?)"),
                        {card, l.code, QStringLiteral("櫃台續租"), QStringLiteral("2024-06-02")}));
        const Recordset rs = MSSQLMod::OpenSqlRs(OverdueRun::overdueCardsQuery(table),
                                                 {QStringLiteral("已租"), Clock::dateText(kToday), Clock::dateText(kToday)});
        QVERIFY(rs.ok());
        QCOMPARE(rs.rows().size(), visited ? 1 : 0);

        // A card left out is one the run would not have changed.
        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(r.renewed + r.shortOfPoints + r.suspended > 0, visited);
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
        QTest::newRow("exactly 30 days") << "外租內閱" << 1 << "2024-05-11" << 30 << "已租" << false;
        QTest::newRow("in the history table") << "外租內閱歷史" << 1 << "2024-05-01" << 30 << "已租" << true;
        QTest::newRow("停租 0 never suspends") << "外租內閱" << 1 << "2023-01-01" << 0 << "已租" << false;
        QTest::newRow("租權 2 is never suspended") << "外租內閱" << 2 << "2024-01-01" << 30 << "已租" << false;
        QTest::newRow("租權 3 is left alone") << "外租內閱" << 3 << "2024-01-01" << 30 << "已租" << false;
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

        const QString card = QStringLiteral("S%1").arg(QTest::currentDataTag()).left(20);
        addMember(card, QStringLiteral("零租"), rentRight);
        LineSpec l;
        l.table = table;
        l.card = card;
        l.due = due;
        l.suspendAfter = suspendAfter;
        l.state = lineState;
        addLine(l);

        for (int run = 0; run < 2; ++run) {
            const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
            QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
            QCOMPARE(memberState(card), suspended ? QStringLiteral("停租") : QStringLiteral("普通"));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 停租記錄 WHERE 卡號 = ?"), {card}), suspended ? 1 : 0);
        }
        if (suspended) {
            const Recordset rs = OpenSqlRs(QStringLiteral("SELECT * FROM 停租記錄 WHERE 卡號 = ?"), {card});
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

        OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(r.renewed, 1);
        QCOMPARE(points(QStringLiteral("P1")), 70);
        const Recordset line = OpenSqlRs(QStringLiteral("SELECT * FROM 外租內閱 WHERE 卡號 = 'P1'"));
        QCOMPARE(line.text(QStringLiteral("限還日期")), QStringLiteral("2024-06-17"));
        QCOMPARE(line.text(QStringLiteral("限還書箱")), QStringLiteral("2024-06-18"));
        QCOMPARE(line.money(QStringLiteral("餘點")), Money::whole(70));
        QCOMPARE(line.text(QStringLiteral("日期")), QStringLiteral("2024-06-01"));
        QCOMPARE(line.text(QStringLiteral("備註")), QStringLiteral("06-10-2024-自動續租"));
        const Recordset log = OpenSqlRs(QStringLiteral("SELECT * FROM 續租記錄 WHERE 卡號 = 'P1'"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.text(QStringLiteral("員工")), kStaff);
        QCOMPARE(log.text(QStringLiteral("類別")), QStringLiteral("點數"));
        QCOMPARE(log.text(QStringLiteral("限還日期")), QStringLiteral("2024-06-17"));
        QCOMPARE(log.text(QStringLiteral("續租日期")), QStringLiteral("2024-06-10"));
        QCOMPARE(log.money(QStringLiteral("點數")), Money::whole(100));
        QCOMPARE(log.money(QStringLiteral("扣點")), Money::whole(30));
        QCOMPARE(log.money(QStringLiteral("餘點")), Money::whole(70));
        QCOMPARE(log.money(QStringLiteral("租金")), Money());
        QCOMPARE(log.text(QStringLiteral("備註")), QStringLiteral("自動續租"));

        // A second run the same day changes nothing.
        r = OverdueRun::run(kToday, kStaff);
        QCOMPARE(r.renewed, 0);
        QCOMPARE(points(QStringLiteral("P1")), 70);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄 WHERE 卡號 = 'P1'")), 1);

        // Overdue again: its one renewal is used up.
        const QDate later(2024, 6, 18);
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
        QCOMPARE(OverdueRun::run(QDate(2024, 6, 14), kStaff).renewed, 1);
        QCOMPARE(due(QStringLiteral("P2"), l.table), QStringLiteral("2024-06-17"));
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
        l.renewals = 3;
        l.action = action;
        addLine(l);

        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(due(card), QStringLiteral("2024-06-08"));
        QCOMPARE(points(card), balance);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄 WHERE 卡號 = ?"), {card}), 0);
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
        QCOMPARE(OverdueRun::run(kToday, kStaff).renewed, 1);
        QCOMPARE(memberState(QStringLiteral("P3")), QStringLiteral("普通"));

        addMember(QStringLiteral("P4"), QStringLiteral("點數"), 1);
        addPoints(QStringLiteral("P4"), 10);  // too few for the rent of 30
        LineSpec stuck = renewed;
        stuck.card = QStringLiteral("P4");
        addLine(stuck);
        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        QVERIFY(r.shortOfPoints >= 1);
        QVERIFY(r.suspended >= 1);
        QCOMPARE(memberState(QStringLiteral("P4")), QStringLiteral("停租"));
        QCOMPARE(points(QStringLiteral("P4")), 10);
    }

    void daysFirstLent()
    {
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
        QCOMPARE(r.renewed, 2);
        QCOMPARE(r.shortOfPoints, 1);
        QCOMPARE(r.suspended, 2);
        for (const Kind &k : kKinds)
            QCOMPARE(leftOf(QString::fromLatin1(k.card)), expectedAfter(k));
        // A second run on the same day changes nothing.
        const OverdueRun::Result again = OverdueRun::run(kToday, kStaff, perCommit);
        QVERIFY(again.errors.isEmpty());
        QCOMPARE(again.renewed + again.suspended, 0);
        for (const Kind &k : kKinds)
            QCOMPARE(leftOf(QString::fromLatin1(k.card)), expectedAfter(k));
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
        OverdueRun::setMemberHook([&](const QString &) { return ++seen < 3; });
        const OverdueRun::Result stopped = OverdueRun::run(kToday, kStaff, 2);
        OverdueRun::setMemberHook({});
        QCOMPARE(seen, 3);
        QVERIFY(stopped.errors.isEmpty());
        for (const Kind &k : kKinds) {
            const QString card = QString::fromLatin1(k.card);
            const bool done = card == QStringLiteral("K1") || card == QStringLiteral("K2");
            QCOMPARE(leftOf(card), done || !*k.memberClass || k.rentRight == 2 ? expectedAfter(k) : untouched(k));
        }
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
        QVERIFY(ExecSql(QStringLiteral("DROP TRIGGER 擋停租") + (TestShop::backend() == Backend::SQLite
                                                                  ? QString() : QStringLiteral(" ON 停租記錄"))));
        QCOMPARE(r.errors.size(), 1);
        QVERIFY2(r.errors.first().startsWith(QStringLiteral("K5: ")) && r.errors.first().contains(QStringLiteral("擋下")),
                 qPrintable(r.errors.first()));
        QCOMPARE(r.renewed, 1);
        QCOMPARE(r.suspended, 1);
        for (const Kind &k : kKinds) {
            const QString card = QString::fromLatin1(k.card);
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
        l.due = QStringLiteral("2024-04-08");
        l.renew = 1;
        l.renewals = 1;
        addLine(l);
        // The record is written last: points and due date have changed by then.
        QVERIFY(ExecSql(QStringLiteral("ALTER TABLE 續租記錄 DROP COLUMN 扣點")));

        const OverdueRun::Result r = OverdueRun::run(kToday, kStaff);
        QCOMPARE(r.errors.size(), 1);
        QVERIFY(r.errors.first().startsWith(QStringLiteral("P9: ")));
        QVERIFY(r.errors.first().contains(QStringLiteral("扣點")));
        QCOMPARE(points(QStringLiteral("P9")), 100);
        QCOMPARE(due(QStringLiteral("P9")), QStringLiteral("2024-04-08"));
        QCOMPARE(memberState(QStringLiteral("P9")), QStringLiteral("普通"));
    }
};

QTEST_MAIN(TestOverdue)
#include "tstdb_overdue.moc"
