// The shared book library on its own server: look-ups by code and by day, the
// count and newest date, and a server that is off or refuses the login. The
// server is a throwaway database on the test cluster holding the library table.
#include "TestShop.h"

#include "io/StationSettings.h"
#include "core/Records.h"
#include "counter/BookLibrary.h"
#include "io/Cini.h"
#include "io/ShopFolder.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// No column is unique, so one code may stand in several rows, and the date may be null. The tests
// of shared codes and of undated records rely on both.
const QString kTable = QStringLiteral(
    "CREATE TABLE STOREBKS (CRDATE date, INTERBKBAR varchar(20), CLASSES varchar(40), ARKS varchar(20), "
    "STOREBKBAR varchar(20), SHANGCODE varchar(20), BKNAME varchar(200), ASERIES varchar(100), "
    "PENSTER varchar(100), BKCONCERN varchar(100), PORGY numeric(10,2), MARKSPRICE numeric(10,2), "
    "REPERTORY integer, BKCREATE varchar(60))");

// Builds one INSERT. Day and author go in as SQL expressions and bring their own quotes, so a
// caller can pass NULL. Code and title are quoted here and must not contain a quote themselves.
// Volume and price go in bare and must be numbers.
QString record(const QString &day, const QString &code, const QString &title, const QString &volume,
               const QString &price, const QString &author = QStringLiteral("'某作者'"))
{
    return QStringLiteral("INSERT INTO STOREBKS (CRDATE, INTERBKBAR, CLASSES, BKNAME, ASERIES, PENSTER, BKCONCERN, "
                          "PORGY, MARKSPRICE, REPERTORY) VALUES (%1, '%2', '漫畫', '%3', '系列甲', %6, '出版社乙', "
                          "%4, %5, 1)")
        .arg(day, code, title, volume, price, author);
}

// A port on loopback that nothing listens on: taken and given back at once.
quint16 closedPort()
{
    QTcpServer s;
    // Port 0 lets the system choose a free port, which is known only after listen().
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}
}  // namespace

// One throwaway database serves the whole run. initTestCase() creates it and fills the login,
// init() gives each test an empty table, fill() adds the records, and cleanupTestCase() drops the
// database. Tests that need a different login change a copy, so the shared one stays valid for the
// next test.
class TestBookLibrary : public QObject {
    Q_OBJECT
    DbConfig server;
    // Empty as long as the database was not created; cleanupTestCase() drops something only when a
    // name stands here.
    QString database;
    BookLibrary::Login login;
    // Why there is no library server to test with; empty means there is one. init() reports it for
    // each test that needs the server.
    QString pgWhy;
    // Decides whether a missing server skips the tests or fails them.
    bool pgSkip = false;

    // Runs the statements in order on a connection of its own, apart from the ones the library
    // look-up opens.
    void fill(const QStringList &statements)
    {
        DbConfig lib = server;
        const QString name = QStringLiteral("libfill");
        {
            QSqlDatabase db = ShopDb::addConnection(lib, name);
            // The login from the test server names another database, so the throwaway one has to
            // be set before opening.
            db.setDatabaseName(database);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            for (const QString &sql : statements)
                QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
            db.close();
        }
        // The inner block has destroyed the query and the connection handle by now. Qt warns that
        // a connection is still in use when it is removed while such objects live.
        QSqlDatabase::removeDatabase(name);
    }

private slots:
    void initTestCase()
    {
        // Returns without failing, as two of the tests need no server and should still run. The
        // reason waits in pgWhy for init().
        if (!TestShop::pgServer(&server, &pgWhy, &pgSkip))
            return;
        // The process id keeps runs at the same time on one cluster apart.
        database = QStringLiteral("tamrel_lib%1").arg(QCoreApplication::applicationPid());
        // The drop comes first because process ids are used again, and a broken run may have left
        // a database of this name. PostgreSQL needs template0 when the wanted encoding may differ
        // from that of the default template.
        pgWhy = TestShop::adminExec(server, {QStringLiteral("DROP DATABASE IF EXISTS ") + database,
                                             QStringLiteral("CREATE DATABASE ") + database
                                                 + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0")});
        // The name is cleared so that the clean-up does not try to drop a database that was not
        // created.
        if (!pgWhy.isEmpty())
            database.clear();
        login.host = server.host;
        login.port = server.port;
        login.database = database;
        login.user = server.user;
        login.sslmode = QStringLiteral("disable");  // the test cluster speaks no TLS
    }
    void cleanupTestCase()
    {
        if (!database.isEmpty())
            TestShop::adminExec(server, {QStringLiteral("DROP DATABASE IF EXISTS ") + database});
    }
    // Each test that needs the library server starts with a fresh table.
    void init()
    {
        // The two tests without a server are known by their names as text, so renaming either slot
        // means changing it here too.
        const QString test = QString::fromLatin1(QTest::currentTestFunction());
        if (test == QStringLiteral("cleanCode") || test == QStringLiteral("stationLoginFromSettings"))
            return;
        if (!pgWhy.isEmpty()) {
            if (pgSkip)
                QSKIP(qPrintable(pgWhy));
            QFAIL(qPrintable(pgWhy));
        }
        // init() also runs before each row of a table, so the records of one row are gone before
        // the next is filled.
        fill({QStringLiteral("DROP TABLE IF EXISTS STOREBKS"), kTable});
    }

    void emptyLibrary()
    {
        const BookLibrary::Summary s = BookLibrary::summary(login);
        // A library without records is an answer, not a failure: the status is Ok, the newest date
        // is empty and there is no message.
        QCOMPARE(s.status, BookLibrary::Status::Ok);
        QCOMPARE(s.count, 0);
        QCOMPARE(s.newest, QString());
        QVERIFY(s.message.isEmpty());
    }

    void countAndNewest()
    {
        fill({record(QStringLiteral("'2024-03-01'"), QStringLiteral("9789570000001"), QStringLiteral("甲"),
                     QStringLiteral("1"), QStringLiteral("90")),
              record(QStringLiteral("'2024-05-20'"), QStringLiteral("9789570000002"), QStringLiteral("乙"),
                     QStringLiteral("2"), QStringLiteral("90")),
              record(QStringLiteral("NULL"), QStringLiteral("9789570000003"), QStringLiteral("丙"),
                     QStringLiteral("3"), QStringLiteral("90"))});
        const BookLibrary::Summary s = BookLibrary::summary(login);
        QCOMPARE(s.status, BookLibrary::Status::Ok);
        // The undated record is counted, although it plays no part in the newest date. PostgreSQL
        // puts nulls first in a descending sort, so simply taking the top row would return it.
        QCOMPARE(s.count, 3);
        QCOMPARE(s.newest, QStringLiteral("2024-05-20"));  // a record without a date is never the newest
    }

    void lookUpOneCode_data()
    {
        // A row gives the records to insert, the code to look up, the rows expected in order of
        // date, and the message, which is empty when something was found.
        QTest::addColumn<QStringList>("seed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("message");
        const QString a = record(QStringLiteral("'2023-07-04'"), QStringLiteral("9789570000001"),
                                 QStringLiteral("海港物語"), QStringLiteral("3"), QStringLiteral("95.5"));
        // Each record comes back as nine texts in this order: date, code, class, title, series,
        // author, publisher, volume, price. The columns have two decimals, yet 3 and 95.5 are
        // expected, not 3.00 and 95.50.
        const QStringList first{QStringLiteral("2023-07-04"), QStringLiteral("9789570000001"), QStringLiteral("漫畫"),
                                QStringLiteral("海港物語"), QStringLiteral("系列甲"), QStringLiteral("某作者"),
                                QStringLiteral("出版社乙"), QStringLiteral("3"), QStringLiteral("95.5")};
        QTest::newRow("found") << QStringList{a} << QStringLiteral("9789570000001") << QList<QStringList>{first}
                               << QString();
        // Finding nothing is still status Ok; the empty rows and the message naming the code tell
        // the caller.
        QTest::newRow("not found") << QStringList{a} << QStringLiteral("9789570009999") << QList<QStringList>{}
                                   << QStringLiteral("總書庫找不到國際書碼〔9789570009999〕的相關書籍資料");
        // Two shops shared the same code: both rows come back, nulls as empty texts.
        QStringList second = first;
        // The second record differs from the first in date, title and author. Its author is NULL
        // in the table and must come back as an empty text, so the list keeps its nine places.
        second[0] = QStringLiteral("2023-08-01");
        second[3] = QStringLiteral("海港物語 新版");
        second[5] = QString();
        QTest::newRow("two rows for one code")
            << QStringList{a, record(QStringLiteral("'2023-08-01'"), QStringLiteral("9789570000001"),
                                     QStringLiteral("海港物語 新版"), QStringLiteral("3"), QStringLiteral("95.5"),
                                     QStringLiteral("NULL"))}
            << QStringLiteral("9789570000001") << QList<QStringList>{first, second} << QString();
        // A quote in the code is a value, never part of the statement.
        QTest::newRow("quote in the code") << QStringList{a} << QStringLiteral("97895'00")
                                           << QList<QStringList>{}
                                           << QStringLiteral("總書庫找不到國際書碼〔97895'00〕的相關書籍資料");
    }
    void lookUpOneCode()
    {
        QFETCH(QStringList, seed);
        QFETCH(QString, code);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        fill(seed);
        BookLibrary::Records r = BookLibrary::byCode(login, code);
        QCOMPARE(r.status, BookLibrary::Status::Ok);
        QCOMPARE(r.message, message);
        // The order in which rows arrive is not part of the test. Dates written year first sort
        // correctly as text, which gives the order the table expects.
        std::sort(r.rows.begin(), r.rows.end(), [](const QStringList &x, const QStringList &y) { return x[0] < y[0]; });
        QCOMPARE(r.rows, rows);
    }

    void recordsOfOneDay()
    {
        fill({record(QStringLiteral("'2024-01-02'"), QStringLiteral("A1"), QStringLiteral("甲"), QStringLiteral("1"),
                     QStringLiteral("80")),
              record(QStringLiteral("'2024-01-02'"), QStringLiteral("A2"), QStringLiteral("甲"), QStringLiteral("2"),
                     QStringLiteral("80")),
              record(QStringLiteral("'2024-01-03'"), QStringLiteral("A3"), QStringLiteral("甲"), QStringLiteral("3"),
                     QStringLiteral("80"))});
        BookLibrary::Records r = BookLibrary::byDay(login, QDate(2024, 1, 2));
        QCOMPARE(r.status, BookLibrary::Status::Ok);
        QStringList codes;
        // Place 1 of a row is the code.
        for (const QStringList &row : r.rows)
            codes << row.value(1);
        codes.sort();
        QCOMPARE(codes, (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));

        // A day without records is answered like an unknown code: status Ok, no rows, and a
        // message that names the day.
        r = BookLibrary::byDay(login, QDate(2024, 1, 5));
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(r.message, QStringLiteral("總書庫找不到指定建檔日期〔2024-01-05〕的相關書籍資料"));
    }

    void serverOutOfReach_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Left to itself, the PostgreSQL client library takes an empty host to mean the local
        // machine, where a server might well answer. The empty address must count as out of reach
        // instead.
        QTest::newRow("no address (DBIP empty)") << QString() << 5432;
        // The port is found when the table is built, before the rows run.
        QTest::newRow("port closed") << QStringLiteral("127.0.0.1") << int(closedPort());
        // The ending .invalid is reserved and never resolves, so the row does not depend on the
        // network it runs in.
        QTest::newRow("name that does not resolve") << QStringLiteral("no-such-host.invalid") << 5432;
    }
    void serverOutOfReach()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        BookLibrary::Login off = login;
        off.host = host;
        off.port = port;
        // A short probe time keeps the rows quick where an address gives no answer at all.
        off.probeMs = 300;
        const BookLibrary::Records r = BookLibrary::byCode(off, QStringLiteral("9789570000001"));
        QCOMPARE(r.status, BookLibrary::Status::Unreachable);
        QCOMPARE(r.message, QStringLiteral("遠端伺服器正在維護中,請稍後再試"));
        QVERIFY(r.rows.isEmpty());
        // The summary must report the same status and sentence as the look-up.
        const BookLibrary::Summary s = BookLibrary::summary(off);
        QCOMPARE(s.status, BookLibrary::Status::Unreachable);
        QCOMPARE(s.message, QStringLiteral("遠端伺服器正在維護中,請稍後再試"));
    }

    void serverAnswersButRefusesTheLogin()
    {
        // The port answers, the database does not exist: a clear failure by
        // its cause, the driver's words on the detail line, no rows.
        BookLibrary::Login wrong = login;
        // Host and port stay right, so the server is reached and only the login fails. That has to
        // be Failed, not Unreachable, as the operator needs another remedy.
        wrong.database = QStringLiteral("no_such_library");
        wrong.password = QStringLiteral("s3cret-never-shown");
        const BookLibrary::Records r = BookLibrary::byDay(wrong, QDate(2024, 1, 2));
        QCOMPARE(r.status, BookLibrary::Status::Failed);
        // Only the start of the message and the mark of the detail line are compared, because the
        // driver's own words change with its version and language.
        QVERIFY2(r.message.startsWith(QStringLiteral("無法連接書庫伺服器: 書庫伺服器上沒有書庫 no_such_library,")),
                 qPrintable(r.message));
        QVERIFY2(r.message.contains(QStringLiteral("\n(詳細: ")), qPrintable(r.message));
        // The message quotes the driver and is shown to the operator, so it must not carry the
        // password along.
        QVERIFY(!r.message.contains(wrong.password));
        QVERIFY(r.rows.isEmpty());
    }

    // Another connection holds a lock on the library table: the look-up gives
    // up after the statement time-out with one clear message, and the
    // caller's thread keeps running its timers while it waits.
    void aLockedLibraryTimesOut()
    {
        fill({record(QStringLiteral("'2024-01-02'"), QStringLiteral("A1"), QStringLiteral("甲"), QStringLiteral("1"),
                     QStringLiteral("80"))});
        const QString name = QStringLiteral("libholder");
        {
            // The lock has to be held by a connection other than the one the look-up uses, since a
            // session is not blocked by its own lock.
            QSqlDatabase holder = ShopDb::addConnection(server, name);
            holder.setDatabaseName(database);
            QVERIFY2(holder.open(), qPrintable(holder.lastError().text()));
            QSqlQuery q(holder);
            // A table lock lasts until its transaction ends, and PostgreSQL refuses LOCK TABLE
            // outside a transaction.
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            // The one lock mode that also blocks a plain SELECT; with a weaker one the look-up
            // would simply succeed.
            QVERIFY2(q.exec(QStringLiteral("LOCK TABLE STOREBKS IN ACCESS EXCLUSIVE MODE")), qPrintable(q.lastError().text()));

            BookLibrary::Login busy = login;
            // Long enough for the 20 ms timer below to fire, about 15 times at best, and short
            // enough not to hold up the run.
            busy.statementMs = 300;
            int ticks = 0;
            QTimer clock;
            // The timer belongs to this thread and fires only while its event loop turns. Ticks
            // after byCode() returns therefore show that the look-up waited without blocking the
            // caller.
            clock.setInterval(20);
            connect(&clock, &QTimer::timeout, this, [&ticks] { ++ticks; });
            clock.start();
            const BookLibrary::Records r = BookLibrary::byCode(busy, QStringLiteral("A1"));
            QCOMPARE(r.status, BookLibrary::Status::Failed);
            // The status Failed is shared with a refused login; this flag is what tells a time-out
            // apart.
            QVERIFY(r.timedOut);
            QCOMPARE(r.message, BookLibrary::kTimedOut);
            QVERIFY(r.rows.isEmpty());
            // One tick is enough. Asking for a certain number would make the test depend on how
            // busy the machine is.
            QVERIFY2(ticks > 0, "the caller's timers stood still during the look-up");
            const BookLibrary::Summary s = BookLibrary::summary(busy);
            QCOMPARE(s.status, BookLibrary::Status::Failed);
            QVERIFY(s.timedOut);
            QCOMPARE(s.message, BookLibrary::kTimedOut);
            clock.stop();

            // Ends the transaction and with it the lock. The same login with the same short limit
            // must now succeed, so a time-out leaves nothing behind that spoils the next look-up.
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            const BookLibrary::Records after = BookLibrary::byCode(busy, QStringLiteral("A1"));
            QCOMPARE(after.status, BookLibrary::Status::Ok);
            QVERIFY(!after.timedOut);
            QCOMPARE(after.rows.size(), 1);
            holder.close();
        }
        // As in fill(), the connection is removed only after the block has destroyed its handle
        // and query.
        QSqlDatabase::removeDatabase(name);
    }

    void cleanCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("plain") << QStringLiteral("9789570000001") << QStringLiteral("9789570000001");
        // Single and double quotes, the backtick, the semicolon and the colon are dropped, and the
        // digits close up in their order: 97, 89, 57, 00, 0, 1 give 9789570001.
        QTest::newRow("quotes and colons") << QStringLiteral("97'89\"57`00;0:1") << QStringLiteral("9789570001");
    }
    void cleanCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QCOMPARE(BookLibrary::cleanCode(typed), code);
    }

    void stationLoginFromSettings()
    {
        // The settings file is written to a folder of its own, which is removed when the test
        // ends.
        QTemporaryDir folder;
        ShopFolder::setPath(folder.path());
        StationSettings::load();  // writes the file with its defaults
        // The second load finds the file that the first one wrote, so the defaults checked below
        // have been through the file once.
        StationSettings defaults = StationSettings::load();
        QCOMPARE(defaults.libraryDatabase, QStringLiteral("FREEBKS"));
        QCOMPARE(defaults.libraryUser, QStringLiteral("tamrel"));
        QCOMPARE(defaults.libraryPort, 5432);
        QCOMPARE(defaults.libraryPassword, QString());
        QCOMPARE(defaults.librarySslMode, QStringLiteral("require"));

        // Changes two keys in the same file, under the section the library settings are read from.
        // The others keep their defaults.
        Cini ini;
        ini.FileName = ShopFolder::file(StationSettings::kFileName);
        ini.ApplicationKey = QStringLiteral("library");
        ini.SetValue(QStringLiteral("password"), QStringLiteral("lib-pw"));
        ini.SetValue(QStringLiteral("port"), QStringLiteral("6543"));
        // stationLogin() takes no arguments and reads the current station and the server settings,
        // so both have to be set before it is called.
        currentStation() = StationSettings::load();
        ServerSettings.DBIP = QStringLiteral("10.0.0.9");
        const BookLibrary::Login l = BookLibrary::stationLogin();
        // The host comes from the server settings, everything else from the station's file. Port
        // and password show the changed values, database and TLS mode the defaults.
        QCOMPARE(l.host, QStringLiteral("10.0.0.9"));
        QCOMPARE(l.port, 6543);
        QCOMPARE(l.password, QStringLiteral("lib-pw"));
        QCOMPARE(l.database, QStringLiteral("FREEBKS"));
        QCOMPARE(l.sslmode, QStringLiteral("require"));
    }
};

QTEST_GUILESS_MAIN(TestBookLibrary)
#include "tst_booklibrary.moc"
