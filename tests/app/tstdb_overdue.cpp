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
    void aRentWithDecimalsCostsWholePoints_data()
    {
        QTest::addColumn<QString>("rent");
        QTest::addColumn<qint64>("cost");
        QTest::newRow("half to even, down") << "10.5" << qint64(10);
        QTest::newRow("half to even, up") << "11.5" << qint64(12);
        QTest::newRow("below the half") << "10.49" << qint64(10);
        QTest::newRow("above the half") << "10.51" << qint64(11);
    }
    void aRentWithDecimalsCostsWholePoints()
    {
        QFETCH(QString, rent);
        QFETCH(qint64, cost);
        const QString card = QStringLiteral("PR") + rent;
        addMember(card, QStringLiteral("點數"), 1);
        addPoints(card, 100);
        LineSpec l;
        l.card = card;
        l.due = QStringLiteral("2024-06-08");
        l.renew = 1;
        l.renewals = 1;
        l.rent = *Money::parse(rent);
        addLine(l);
        QCOMPARE(OverdueRun::run(kToday, kStaff).renewed, 1);
        QCOMPARE(points(card), 100 - cost);
        const Recordset log = OpenSqlRs(QStringLiteral("SELECT * FROM 續租記錄 WHERE 卡號 = ?"), {card});
        QCOMPARE(log.money(QStringLiteral("扣點")), Money::whole(cost));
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
