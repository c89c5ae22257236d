// The shared helpers that work on the shop database: the next free code of a
// series and the daily receipt serial, on both backends.
#include "TestShop.h"

#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "db/ReceiptSerial.h"
#include "db/ShopDb.h"
#include "db/NextFreeCode.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <algorithm>

class TestDbHelpers : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    static void addCard(const QString &card)
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號) VALUES (?)"), {card}));
    }

    // A second station's own connection to the same shop database.
    static QSqlDatabase secondStation(const QString &name)
    {
        QSqlDatabase db = ShopDb::addConnection(shopDb().config(), name);
        db.open();
        return db;
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }

    // A station that asks for TLS from a server without it is refused, and
    // says so in words.
    void tlsAskedOfAServerWithoutIt()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("TLS of the shop server");
        DbConfig c = shopDb().config();
        QString ssl;
        {
            QSqlDatabase probe = ShopDb::addConnection(c, QStringLiteral("probe"));
            QVERIFY(probe.open());
            QSqlQuery q(probe);
            QVERIFY(q.exec(QStringLiteral("SHOW ssl")) && q.next());
            ssl = q.value(0).toString();
            probe.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        if (ssl == QLatin1String("on"))
            QSKIP("this server takes TLS");
        c.sslmode = QStringLiteral("require");
        QString error;
        {
            QSqlDatabase tls = ShopDb::addConnection(c, QStringLiteral("tls"));
            QVERIFY(!tls.open());
            error = ShopDb::connectFailureText(c, tls.lastError().text());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tls"));
        QVERIFY2(error.startsWith(QStringLiteral("無法連接商店資料庫: 加密連線無法建立")), qPrintable(error));
    }

    // A lock another connection keeps (here a session's advisory lock on a
    // member's key, as a stuck station holds it) ends the station's posting
    // after the lock wait, in words, instead of holding the counter.
    void aLockHeldElsewhereEndsThePostingInWords()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("SQLite's writers wait on the file's busy time-out");
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(),
                 QStringLiteral("%1s").arg(Dialect::kLockWaitSeconds));
        {
            QSqlDatabase other = ShopDb::addConnection(shopDb().config(), QStringLiteral("station-2"));
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext('客戶資料'), hashtext(CAST('C9' AS text)))")));
            // The wait shortened for the test.
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral("SET lock_timeout = '300ms'")));
            SqlResult r;
            {
                Transaction tx;
                r = MSSQLMod::ExecSql(keyLockFirst(shopDb().dialect(), QStringLiteral("客戶資料")), {QStringLiteral("C9")});
            }
            QVERIFY(!r.ok);
            QVERIFY2(r.error.startsWith(QStringLiteral("另一台機台正在使用同一筆資料")), qPrintable(r.error));
            QVERIFY2(r.error.contains(QStringLiteral("詳細")), qPrintable(r.error));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
        // Free again, the posting goes through.
        Transaction tx;
        QVERIFY(MSSQLMod::ExecSql(keyLockFirst(shopDb().dialect(), QStringLiteral("客戶資料")), {QStringLiteral("C9")}));
        QVERIFY(tx.commit());
    }
    void cleanup() { shop.reset(); }

    void nextFreeCardSkipsStoredCards()
    {
        const QString table = QStringLiteral("客戶資料");
        const QString column = QStringLiteral("卡號");
        QCOMPARE(Codes::nextFreeCode(table, column, QStringLiteral("V"), 9), QStringLiteral("V000000001"));

        addCard(QStringLiteral("V000000001"));
        addCard(QStringLiteral("V000000002"));
        addCard(QStringLiteral("VABCDEFGHI"));  // typed by hand: greatest in text order
        addCard(QStringLiteral("V0001"));       // another length: not of the series
        addCard(QStringLiteral("X000000009"));  // another prefix
        QCOMPARE(Codes::nextFreeCode(table, column, QStringLiteral("V"), 9), QStringLiteral("V000000003"));

        addCard(QStringLiteral("v000000003"));  // stored in lower case still counts
        QCOMPARE(Codes::nextFreeCode(table, column, QStringLiteral("v"), 9), QStringLiteral("V000000004"));

        addCard(QStringLiteral("V999999999"));
        addCard(QStringLiteral("V1000000000"));
        QCOMPARE(Codes::nextFreeCode(table, column, QStringLiteral("V"), 9), QStringLiteral("V1000000001"));
    }

    void receiptSerialCountsPerDay()
    {
        const QDate day(2026, 3, 14);
        QCOMPARE(ReceiptSerial::next(day), std::optional<qint64>(1));
        QCOMPARE(ReceiptSerial::next(day), std::optional<qint64>(2));
        QCOMPARE(ReceiptSerial::next(day), std::optional<qint64>(3));
        QCOMPARE(ReceiptSerial::text(3), QStringLiteral("流水：00003"));
        QCOMPARE(ReceiptSerial::text(12345), QStringLiteral("流水：12345"));

        // A new day restarts at 1 whatever the count held.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內參數設定 SET PRINTOUTX = 977")));
        QCOMPARE(ReceiptSerial::next(day.addDays(1)), std::optional<qint64>(1));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT PRINTDAY FROM 店內參數設定")).toString(),
                 QStringLiteral("2026-03-15"));
        // A station whose clock is behind goes on counting and keeps the day.
        QCOMPARE(ReceiptSerial::next(day), std::optional<qint64>(2));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT PRINTDAY FROM 店內參數設定")).toString(),
                 QStringLiteral("2026-03-15"));

        // Without the parameter row there is no number to draw.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內參數設定")));
        QCOMPARE(ReceiptSerial::next(day), std::nullopt);
    }

    void twoStationsNeverDrawTheSameSerial()
    {
        const QDate day(2026, 3, 14);
        const int draws = 60;
        QList<qint64> mine;
        QList<qint64> theirs;
        QString theirError;
        QThread *other = QThread::create([&] {
            {
                QSqlDatabase db = secondStation(QStringLiteral("station-2"));
                if (!db.isOpen()) {
                    theirError = db.lastError().text();
                } else {
                    for (int i = 0; i < draws; ++i) {
                        QString error;
                        const std::optional<qint64> n = ReceiptSerial::next(db, day, &error);
                        if (!n) {
                            theirError = error;
                            break;
                        }
                        theirs << *n;
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
        });
        other->start();
        for (int i = 0; i < draws; ++i) {
            QString error;
            const std::optional<qint64> n = ReceiptSerial::next(day, &error);
            QVERIFY2(n, qPrintable(error));
            mine << *n;
        }
        other->wait();
        delete other;
        QVERIFY2(theirError.isEmpty(), qPrintable(theirError));

        QList<qint64> all = mine + theirs;
        std::sort(all.begin(), all.end());
        QCOMPARE(all.size(), 2 * draws);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all.at(i), qint64(i + 1));  // each number once, none skipped
        // Each station's own numbers rise.
        QVERIFY(std::is_sorted(mine.begin(), mine.end()));
        QVERIFY(std::is_sorted(theirs.begin(), theirs.end()));

        // The next day restarts at 1 for either station.
        QSqlDatabase db = secondStation(QStringLiteral("station-2b"));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QCOMPARE(ReceiptSerial::next(db, day.addDays(1)), std::optional<qint64>(1));
        QCOMPARE(ReceiptSerial::next(day.addDays(1)), std::optional<qint64>(2));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("station-2b"));
    }

    // The server gone and the reconnect refused: every way of reaching the
    // database fails with the reason, never with an empty text a caller could
    // take for success, and never as an empty result.
    void aLostDatabaseAlwaysSaysWhy()
    {
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the lost database is staged with the SQLite file");
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號) VALUES ('C1')")));
        LostDatabase lost;
        QVERIFY(lost.staged());

        const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 姓名 = 'x'"));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("無法連接商店資料庫: ")), qPrintable(r.error));
        QVERIFY(r.error.size() > QStringLiteral("無法連接商店資料庫: ").size());

        QString error;
        QVERIFY(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"), {}, &error).isNull());
        QVERIFY2(error.startsWith(QStringLiteral("無法連接商店資料庫: ")), qPrintable(error));

        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料"));
        QVERIFY(!rs.ok());
        QVERIFY2(rs.error().startsWith(QStringLiteral("無法連接商店資料庫: ")), qPrintable(rs.error()));

        // An AddNew must not report a row it never wrote.
        Recordset add = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE 1 = 0"));
        add.AddNew();
        add.setValue(QStringLiteral("卡號"), QStringLiteral("C2"));
        const SqlResult added = add.Update();
        QVERIFY(!added.ok);
        QVERIFY(!added.error.isEmpty());

        // The server back: the next statement reconnects and works.
        QVERIFY(lost.restore());
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")).toLongLong(), 1);
    }
};

QTEST_MAIN(TestDbHelpers)
#include "tstdb_helpers.moc"
