// database.ini's [network] group: the bounds by which the station's
// connections find a lost network, read through the reader of whole numbers
// with their ranges, absent for the shop's own, and refused naming the key
// when out of range, no whole number, or when the watch would find a cut only
// after the connections gave up by themselves. What is read reaches the
// connection's options and its session's settings on the server.
#include "TestShop.h"

#include "db/Dialect.h"
#include "io/DbSettings.h"
#include "io/ShopFolder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

namespace {
// Filled by position in the data rows, so the order of the members must stay as it is. Silence and
// user are in milliseconds, connect, idle and interval in seconds, and count is a number of
// probes.
struct Bounds {
    int silence, connect, idle, interval, count, user;
};
// The bounds expected for each key that is absent or left empty, and the ones that the refusals
// quote as defaults.
const Bounds kShops{4000, 10, 5, 2, 3, 10000};
}  // namespace
// Lets QTest carry Bounds in a data column. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Bounds)

class TestDbSettings : public QObject {
    Q_OBJECT
private slots:
    // network: the [network] lines; read: the bounds read when nothing is
    // refused; refused: the parts the refusal holds (the key and what is
    // wrong), empty when none.
    void networkBounds_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<Bounds>("read");
        QTest::addColumn<QStringList>("refused");
        // The null string matters: networkBounds() then writes no [network] group at all, while
        // the next row writes the group with its keys left blank.
        QTest::newRow("absent: the shop's") << QString() << kShops << QStringList();
        QTest::newRow("empty values: the shop's")
            << "silence_ms=\nconnect_timeout_s=\nkeepalive_idle_s=\nkeepalive_interval_s=\nkeepalive_count=\nuser_timeout_ms=\n"
            << kShops << QStringList();
        QTest::newRow("every key set (the cut tests' bounds)")
            << "silence_ms=1500\nconnect_timeout_s=3\nkeepalive_idle_s=1\nkeepalive_interval_s=1\nkeepalive_count=2\n"
               "user_timeout_ms=5000\n"
            << Bounds{1500, 3, 1, 1, 2, 5000} << QStringList();
        QTest::newRow("one key set, the rest the shop's")
            << "user_timeout_ms=20000\n" << Bounds{4000, 10, 5, 2, 3, 20000} << QStringList();
        // Accepted because the value is whole; 1.5 further down is refused.
        QTest::newRow("a whole number written with places") << "keepalive_count=4.0\n" << Bounds{4000, 10, 5, 2, 4, 10000}
                                                            << QStringList();
        QTest::newRow("the ends of the ranges") << "silence_ms=500\nconnect_timeout_s=60\nkeepalive_idle_s=600\n"
                                                   "keepalive_interval_s=60\nkeepalive_count=20\nuser_timeout_ms=600000\n"
                                                << Bounds{500, 60, 600, 60, 20, 600000} << QStringList();
        // A silence this long passes only beside a user time-out that is longer still, so that one
        // stands at its upper end.
        QTest::newRow("the longest silence") << "silence_ms=60000\nconnect_timeout_s=2\nkeepalive_idle_s=1\n"
                                                "keepalive_interval_s=1\nkeepalive_count=1\nuser_timeout_ms=600000\n"
                                             << Bounds{60000, 2, 1, 1, 1, 600000} << QStringList();
        QTest::newRow("silence below its range") << "silence_ms=499\n" << kShops
                                                 << QStringList{"database.ini [network]", "〔silence_ms〕必須介於 500 至 60000", "預設值 4000"};
        QTest::newRow("user time-out above its range")
            << "user_timeout_ms=600001\n" << kShops
            << QStringList{"database.ini [network]", "〔user_timeout_ms〕必須介於 1000 至 600000", "預設值 10000"};
        QTest::newRow("connect time-out below libpq's least")
            << "connect_timeout_s=1\n" << kShops << QStringList{"〔connect_timeout_s〕必須介於 2 至 60"};
        QTest::newRow("no keepalive") << "keepalive_count=0\n" << kShops << QStringList{"〔keepalive_count〕必須介於 1 至 20"};
        QTest::newRow("not a number") << "keepalive_idle_s=five\n" << kShops << QStringList{"〔keepalive_idle_s〕必須是整數"};
        QTest::newRow("a fraction") << "keepalive_interval_s=1.5\n" << kShops << QStringList{"〔keepalive_interval_s〕必須是整數"};
        QTest::newRow("a number with a unit") << "silence_ms=4000ms\n" << kShops << QStringList{"〔silence_ms〕必須是整數"};
        QTest::newRow("thousands grouped") << "user_timeout_ms=10,000\n" << kShops << QStringList{"〔user_timeout_ms〕必須是整數"};
        // The shop's keepalives end an idle connection 6 s after a cut at the
        // soonest; the watch finds the cut within the silence bound and 1.25 s.
        QTest::newRow("silence just short enough") << "silence_ms=4749\n" << Bounds{4749, 10, 5, 2, 3, 10000} << QStringList();
        // 4750 + 1250 = 6000 is not sooner than 6000 and is refused, while 4749 + 1250 = 5999
        // passes: the watch must be strictly faster than the connection.
        QTest::newRow("silence past the keepalives")
            << "silence_ms=4750\n" << kShops
            << QStringList{"silence_ms=4750 太長", "最晚 6000 毫秒", "最快 6000 毫秒", "user_timeout_ms=10000"};
        QTest::newRow("silence past the user time-out")
            << "silence_ms=12000\n" << kShops << QStringList{"silence_ms=12000 太長", "最快 6000 毫秒"};
        // The longer user time-out lets the connection live longer, so 8000 + 1250 = 9250, which
        // would be too late with the shop's 10000, is now soon enough.
        QTest::newRow("a longer silence with a longer user time-out")
            << "silence_ms=8000\nuser_timeout_ms=20000\n" << Bounds{8000, 10, 5, 2, 3, 20000} << QStringList();
        // Each value is within its own range and the combination is refused: the watch needs 1500
        // + 1250 = 2750 ms, but the connection may give up after 2000.
        QTest::newRow("keepalives as short as the silence")
            << "silence_ms=1500\nkeepalive_idle_s=1\nkeepalive_interval_s=1\nuser_timeout_ms=3000\n" << kShops
            << QStringList{"silence_ms=1500 太長", "最晚 2750 毫秒", "最快 2000 毫秒"};
        // Both keys are wrong, and the message has to name the silence.
        QTest::newRow("the first refusal is told")
            << "silence_ms=100\nkeepalive_count=many\n" << kShops << QStringList{"〔silence_ms〕"};
    }
    // Writes a database.ini, loads it, and follows the bounds into the connection's options and
    // the session's statements, so a value that is read but not passed on fails too.
    void networkBounds()
    {
        QFETCH(QString, network);
        QFETCH(Bounds, read);
        QFETCH(QStringList, refused);
        TestShop shop;
        QFile file(ShopFolder::file(DbSettings::kFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[database]\nbackend=postgresql\n" + (network.isNull() ? QString() : "\n[network]\n" + network)).toUtf8());
        // Closed before loading, so that the buffered text is in the file when load() opens it.
        file.close();
        QString error;
        const DbConfig c = DbSettings::load(QStringLiteral("shopserver"), QStringLiteral("TAMREL"), &error);
        // For a refusal the column read is not looked at. Each listed part must be in the message,
        // and the message must end by telling the user to start the program again.
        if (!refused.isEmpty()) {
            for (const QString &part : refused)
                QVERIFY2(error.contains(part), qPrintable(error));
            QVERIFY2(error.endsWith(QStringLiteral("重新啟動程式.")), qPrintable(error));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const NetworkBounds &n = c.network;
        QCOMPARE(n.silenceMs, read.silence);
        QCOMPARE(n.connectTimeoutSeconds, read.connect);
        QCOMPARE(n.keepaliveIdleSeconds, read.idle);
        QCOMPARE(n.keepaliveIntervalSeconds, read.interval);
        QCOMPARE(n.keepaliveCount, read.count);
        QCOMPARE(n.userTimeoutMs, read.user);
        // What was read is what the connection asks of libpq and of the server.
        const QString options = ShopDb::addConnection(c, QStringLiteral("bounds")).connectOptions();
        // The handle addConnection returned was a temporary and is gone by now. Qt warns when a
        // connection is removed while a handle to it is alive, and a name left behind would meet
        // the next data row's.
        QSqlDatabase::removeDatabase(QStringLiteral("bounds"));
        // Split so that options are compared whole: searched for as plain text, keepalives_count=2
        // would also be found in keepalives_count=20.
        const QStringList given = options.split(QLatin1Char(';'));
        for (const QString &option : {QStringLiteral("connect_timeout=%1").arg(read.connect),
                                      QStringLiteral("keepalives_idle=%1").arg(read.idle),
                                      QStringLiteral("keepalives_interval=%1").arg(read.interval),
                                      QStringLiteral("keepalives_count=%1").arg(read.count),
                                      QStringLiteral("tcp_user_timeout=%1").arg(read.user)})
            QVERIFY2(given.contains(option), qPrintable(options));
        const QStringList session = Dialect::create(Backend::PostgreSQL)->sessionStatements(c);
        // The server gets the same bounds for its own end of the connection. The interval is used
        // twice, the second time as the client check with its unit written out, as in '2s'.
        for (const QString &setting : {QStringLiteral("SET tcp_keepalives_idle = %1").arg(read.idle),
                                       QStringLiteral("SET tcp_keepalives_interval = %1").arg(read.interval),
                                       QStringLiteral("SET tcp_keepalives_count = %1").arg(read.count),
                                       QStringLiteral("SET tcp_user_timeout = %1").arg(read.user),
                                       QStringLiteral("SET client_connection_check_interval = '%1s'").arg(read.interval)})
            QVERIFY2(session.contains(setting), qPrintable(session.join(QStringLiteral(" | "))));
    }
};

QTEST_GUILESS_MAIN(TestDbSettings)
#include "tst_dbsettings.moc"
