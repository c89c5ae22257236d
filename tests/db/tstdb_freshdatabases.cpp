// The test programs' own fresh databases on PostgreSQL: a database a test
// function leaves as it was made is reset for the next one, and must then
// read as a fresh copy would: the tables written in empty, the schema's own
// rows back in their order, every sequence where it stood (also one moved
// without a row written). A database whose make-up was changed,
// or that another session still holds, is not handed on.
#include "FreshDatabases.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "db/ShopDb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace ShopRows;

namespace {

// What a fresh copy shows: the schema's own rows in their stored order, the
// members, and the row id the next member would get (read and rolled back).
struct Seen {
    QString holidays;
    QString timedActions;
    QString parameters;
    qint64 members = -1;
    qint64 nextMemberId = -1;
    bool operator==(const Seen &) const = default;
};

Seen look()
{
    Seen s;
    s.holidays = value(QStringLiteral("SELECT string_agg(t::text, '|') FROM 休息日 t")).toString();
    s.timedActions = value(QStringLiteral("SELECT string_agg(t::text, '|') FROM 計時動作 t")).toString();
    s.parameters = value(QStringLiteral("SELECT string_agg(t::text, '|') FROM 店內參數設定 t")).toString();
    s.members = count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"));
    QSqlDatabase db = shopDb().connection();
    db.transaction();
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES ('F0', '看', '零租', 0) RETURNING rid"));
        if (q.next())
            s.nextMemberId = q.value(0).toLongLong();
    }
    db.rollback();
    return s;
}

} // namespace

class TestFreshDatabases : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (TestShop::backend() != Backend::PostgreSQL)
            QSKIP("the databases are handed on only on PostgreSQL");
    }

    void aWrittenDatabaseReadsFreshAgain()
    {
        TestShop shop;
        TAMREL_OPEN_SHOP(shop);
        const QString first = shopDb().config().database;
        const Seen fresh = look();
        QVERIFY(!fresh.holidays.isEmpty());
        QVERIFY(!fresh.timedActions.isEmpty());

        // Rows added and taken out again, the schema's rows changed and taken
        // out, and the member sequence moved without a row written.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES ('F1', '王小明', '零租', 0)"));
        exec(QStringLiteral("UPDATE 店內參數設定 SET 店名 = '改過的店'"));
        exec(QStringLiteral("DELETE FROM 休息日 WHERE 日 <= 3"));
        exec(QStringLiteral("DELETE FROM 客戶資料"));
        (void)shopDb().scalar(QStringLiteral("SELECT nextval(pg_get_serial_sequence('客戶資料', 'rid'))"));

        QString why;
        QVERIFY2(shop.open(&why), qPrintable(why));
        QCOMPARE(shopDb().config().database, first);
        QCOMPARE(look(), fresh);
    }

    void aChangedMakeUpIsNotHandedOn()
    {
        TestShop shop;
        TAMREL_OPEN_SHOP(shop);
        const QString first = shopDb().config().database;
        exec(QStringLiteral("ALTER TABLE 客戶資料 ADD COLUMN 測試欄 INTEGER"));
        QString why;
        QVERIFY2(shop.open(&why), qPrintable(why));
        QVERIFY(shopDb().config().database != first);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM information_schema.columns "
                                      "WHERE table_name = '客戶資料' AND column_name = '測試欄'")),
                 0);
    }

    void aDatabaseStillInUseIsNotHandedOn()
    {
        TestShop shop;
        TAMREL_OPEN_SHOP(shop);
        const DbConfig config = shopDb().config();
        const QString other = QStringLiteral("fresh-other-station");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), other);
            db.setHostName(config.host);
            db.setPort(config.port);
            db.setUserName(config.user);
            db.setDatabaseName(config.database);
            QVERIFY(db.open());
            QVERIFY(!FreshDatabases::giveBack(config));
            db.close();
        }
        QSqlDatabase::removeDatabase(other);
    }
};

QTEST_MAIN(TestFreshDatabases)
#include "tstdb_freshdatabases.moc"
