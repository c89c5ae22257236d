// The staff login against 員工權限 and the built-in accounts; passwords as hashes.
#include "TestShop.h"

#include "db/QueryFacade.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "staff/StaffLogin.h"
#include "core/StaffPassword.h"

#include <QtTest>

using namespace MSSQLMod;

class TestStaffLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    static BuiltInAccounts builtIn()
    {
        return {true, QStringLiteral("TRUVO538"), true, QStringLiteral("ZELMO472")};
    }
    // An account row; rights given as column → value.
    static qint64 addStaff(const QString &name, const QString &id, const QString &storedPw,
                           const QList<QPair<int, QVariant>> &rights = {})
    {
        QString cols = QStringLiteral("班次, 姓名, ID, pW");
        QString marks = QStringLiteral("?, ?, ?, ?");
        QVariantList values{QStringLiteral("早班"), name, id, storedPw};
        for (const auto &r : rights) {
            cols += QStringLiteral(", U%1").arg(r.first);
            marks += QStringLiteral(", ?");
            values << r.second;
        }
        if (!ExecSql(QStringLiteral("INSERT INTO 員工權限 (%1) VALUES (%2)").arg(cols, marks), values))
            return -1;
        return shopDb().scalar(QStringLiteral("SELECT MAX(rid) FROM 員工權限")).toLongLong();
    }

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void tableAccountWithHashedPassword()
    {
        const qint64 rid = addStaff(QStringLiteral("王小明"), QStringLiteral("A01"), QString(),
                                    {{1, 0}, {2, 1}, {3, 5}, {50, 1}});
        QVERIFY(rid > 0);
        QVERIFY(StaffLogin::setPassword(rid, QStringLiteral("SECRET")));
        const QString stored = shopDb().scalar(QStringLiteral("SELECT pW FROM 員工權限")).toString();
        QVERIFY(StaffPassword::isHash(stored));
        QVERIFY(!stored.contains(QStringLiteral("SECRET")));

        QVERIFY(StaffLogin::login(QStringLiteral("A01"), QStringLiteral("SECRET"), builtIn()));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("王小明"));
        QCOMPARE(StaffSession.Shift, QStringLiteral("早班"));
        QCOMPARE(StaffSession.ID, QStringLiteral("A01"));
        QCOMPARE(StaffSession.pW, stored);
        QCOMPARE(StaffSession.U[1], 0);
        QCOMPARE(StaffSession.U[2], -1);
        QCOMPARE(StaffSession.U[3], -1);  // any non-zero value grants
        QCOMPARE(StaffSession.U[4], 0);   // column default 0
        QCOMPARE(StaffSession.U[50], -1);
        QVERIFY(StaffSession.account == StaffSessionRecord::Account::Table);
        QVERIFY(!StaffSession.isDeveloper());
        // A password typed again is checked against the hash.
        QVERIFY(StaffSession.passwordMatches(QStringLiteral("SECRET")));
        QVERIFY(!StaffSession.passwordMatches(QStringLiteral("secret")));

        // A wrong password fails and leaves the session as it was.
        QVERIFY(!StaffLogin::login(QStringLiteral("A01"), QStringLiteral("SECRE"), builtIn()));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("王小明"));
        QVERIFY(!StaffLogin::login(QStringLiteral("A02"), QStringLiteral("SECRET"), builtIn()));
    }

    void nullRightIsNotGrantedAndOldPasswordIsHashedAtLogin()
    {
        QVERIFY(addStaff(QStringLiteral("李四"), QStringLiteral("B7"), QStringLiteral("PW1"), {{5, QVariant()}}) > 0);
        QVERIFY(StaffLogin::login(QStringLiteral("B7"), QStringLiteral("PW1"), builtIn()));
        QCOMPARE(StaffSession.U[5], 0);
        const QString stored = shopDb().scalar(QStringLiteral("SELECT pW FROM 員工權限")).toString();
        QVERIFY(StaffPassword::isHash(stored));
        QCOMPARE(StaffSession.pW, stored);
    }

    void builtInAccounts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("demoOn");
        QTest::addColumn<bool>("developerOn");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::newRow("demonstration") << "TRUVO" << "TRUVO538" << true << true << true << "展示者";
        QTest::newRow("developer") << "ZELMO" << "ZELMO472" << true << true << true << "開發者";
        QTest::newRow("demonstration switched off") << "TRUVO" << "TRUVO538" << false << true << false << "";
        QTest::newRow("developer switched off") << "ZELMO" << "ZELMO472" << true << false << false << "";
        QTest::newRow("wrong password") << "TRUVO" << "ZELMO472" << true << true << false << "";
        QTest::newRow("small letters") << "truvo" << "truvo538" << true << true << false << "";
    }
    void builtInAccounts()
    {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(bool, demoOn);
        QFETCH(bool, developerOn);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        BuiltInAccounts b = builtIn();
        b.demoEnabled = demoOn;
        b.developerEnabled = developerOn;
        QCOMPARE(StaffLogin::login(id, password, b), accepted);
        if (!accepted) {
            QVERIFY(!StaffSession.loggedIn());
            return;
        }
        QCOMPARE(StaffSession.StaffName, name);
        QCOMPARE(StaffSession.Shift, QStringLiteral("全日班"));
        QCOMPARE(StaffSession.ID, id);
        QCOMPARE(StaffSession.U[1], 0);
        for (int n = 2; n <= 50; ++n)
            QCOMPARE(StaffSession.U[size_t(n)], -1);
        QCOMPARE(StaffSession.isDeveloper(), id == QStringLiteral("ZELMO"));
        QVERIFY(StaffPassword::isHash(StaffSession.pW));
    }

    void tableIsAskedBeforeTheBuiltInAccounts()
    {
        QVERIFY(addStaff(QStringLiteral("店長"), QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"), {{1, 1}}) > 0);
        QVERIFY(StaffLogin::login(QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"), builtIn()));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("店長"));
        QCOMPARE(StaffSession.U[1], -1);
    }

    void typedTextIsNeverPartOfTheQuery()
    {
        QVERIFY(addStaff(QStringLiteral("甲"), QStringLiteral("X"), QStringLiteral("Y")) > 0);
        QVERIFY(!StaffLogin::login(QStringLiteral("' OR '1'='1"), QStringLiteral("' OR '1'='1"), builtIn()));
        QVERIFY(!StaffSession.loggedIn());
    }
};

QTEST_MAIN(TestStaffLogin)
#include "tstdb_stafflogin.moc"
