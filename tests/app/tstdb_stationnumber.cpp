// One station number, one station: a station started with the CASHID a
// running station of the same shop database holds refuses to start, naming
// the number; another number starts, and a number given up is free again.
#include "TestShop.h"

#include "app/Startup.h"
#include "core/Records.h"
#include "db/ShopDb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

namespace {

// A second station's start on its own connection: whether it took the
// number, and the refusal it would show.
bool secondStationClaims(const QString &cashId, QString *refusal)
{
    bool took = false;
    const DbConfig config = shopDb().config();
    QThread *other = QThread::create([&] {
        ShopDb::ThreadConnection own(config);
        const QString before = ServerSettings.CASHID;
        ServerSettings.CASHID = cashId;
        took = Startup::claimStationNumber(refusal);
        ServerSettings.CASHID = before;
        Startup::releaseStationNumber();
    });
    other->start();
    other->wait();
    delete other;
    return took;
}

}  // namespace

class TestStationNumber : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup()
    {
        Startup::releaseStationNumber();
        shop.reset();
    }

    void aNumberInUseIsRefused()
    {
        ServerSettings.CASHID = QStringLiteral("01");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));

        QString second;
        QVERIFY(!secondStationClaims(QStringLiteral("01"), &second));
        QCOMPARE(second, Startup::stationNumberTakenText(QStringLiteral("01")));
        QVERIFY(second.contains(QStringLiteral("機台代號 01")));
        QVERIFY(second.contains(QStringLiteral("CASHID")));

        second.clear();
        QVERIFY2(secondStationClaims(QStringLiteral("02"), &second), qPrintable(second));
    }

    // The claim lives with the station's connection: a reconnect keeps it,
    // and the end of the run gives the number to the next station.
    void theNumberStaysWithTheRunningStation()
    {
        ServerSettings.CASHID = QStringLiteral("03");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));
        if (shopDb().backend() == Backend::PostgreSQL) {
            // The server drops the connection; the station's next statement reconnects.
            {
                QSqlDatabase other = ShopDb::addConnection(shopDb().config(), QStringLiteral("station-2"));
                QVERIFY(other.open());
                QSqlQuery q(other);
                QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                              "WHERE datname = current_database() AND pid <> pg_backend_pid()")));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
            QString error;
            QTRY_VERIFY(shopDb().scalar(QStringLiteral("SELECT 1"), {}, &error).toInt() == 1);
        }
        QString second;
        QVERIFY(!secondStationClaims(QStringLiteral("03"), &second));

        Startup::releaseStationNumber();
        shopDb().close();
        QVERIFY2(secondStationClaims(QStringLiteral("03"), &second), qPrintable(second));
    }
};

QTEST_GUILESS_MAIN(TestStationNumber)
#include "tstdb_stationnumber.moc"
