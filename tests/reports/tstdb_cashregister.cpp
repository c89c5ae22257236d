// The cash registration: one row per registration under the logged-in staff
// member, the five amounts checked first, a failed insert reported.
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "reports/CashRegister.h"

#include <QtTest>

using namespace CashRegister;
using ShopRows::count;
using ShopRows::exec;
using ShopRows::value;

namespace {
Entry counted(const QString &remark = {})
{
    return Entry{QStringLiteral("1000"), QStringLiteral("2350.5"), QStringLiteral("2300"), QStringLiteral("120"),
                 QStringLiteral("-50"), remark};
}
}  // namespace

class TestCashRegister : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(21, 30, 5)));
    }
    void cleanup()
    {
        Clock::reset();
        shop.reset();
    }

    void twoRegistrationsWriteTwoRows()
    {
        QVERIFY(registerCash(counted(QStringLiteral("晚班")), QStringLiteral("小美")).done());
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(22, 0, 0)));
        QVERIFY(registerCash(counted(), QStringLiteral("小美")).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 員工 = '小美'")), 2);
        QCOMPARE(value(QStringLiteral("SELECT 日期 FROM 每日銀收記錄 WHERE 備註 = '晚班'")).toString(),
                 QStringLiteral("2024-02-29 21:30:05"));
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT SUM(電腦營收) FROM 每日銀收記錄")), 4701);
        // A negative difference is stored as typed; an empty remark as empty text.
        QCOMPARE(value(QStringLiteral("SELECT 差額 FROM 每日銀收記錄 WHERE 備註 = '晚班'")).toLongLong(), -5000);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 備註 = ''")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 備註 IS NULL")), 0);
    }

    void aBoxThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<int>("field");  // which of the five, in the message's order
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("box");
        QTest::newRow("empty petty cash") << 0 << "" << 4;
        QTest::newRow("computed with letters") << 1 << "12a" << 2;
        QTest::newRow("actual with grouping") << 2 << "1,000" << 3;
        QTest::newRow("expenses blank") << 3 << " " << 5;
        QTest::newRow("difference a dash") << 4 << "-" << 6;
    }
    void aBoxThatIsNoNumberIsRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, box);
        Entry e = counted();
        QString *fields[] = {&e.pettyCash, &e.computed, &e.actual, &e.expenses, &e.difference};
        *fields[field] = text;
        const PostingResult r = registerCash(e, QStringLiteral("小美"));
        QVERIFY(r.refused());
        QCOMPARE(r.message, kNotNumbers);
        QCOMPARE(r.reason, box);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄")), 0);
    }

    // A row that cannot be written is a failure, never a registration.
    void aFailedInsertIsReported()
    {
        exec(QStringLiteral("DROP TABLE 每日銀收記錄"));
        const PostingResult r = registerCash(counted(), QStringLiteral("小美"));
        QVERIFY(r.failed());
        QVERIFY(!r.message.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCashRegister)
#include "tstdb_cashregister.moc"
