// A power cut of the shop server (kill -9 of the postmaster and every
// backend) while two stations confirm their carts, each waiting on another
// session's hold of its books, and a third station only holds a cart: after
// the server comes back every cart is still there and posts once, the waiting
// cart takes one more book and posts all three, and no confirm says there is
// nothing to confirm. The server is a cluster of this test's own; each
// station is this program run again as that station (the cart table is the
// station's by a setting of the process), driving the counter's own session.
#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "OwnCluster.h"
#include "db/ShopDb.h"
#include "settings/ShopSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <csignal>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Both kinds of process, the test and its stations, connect through this. The port is read from
// the environment at each call, so TAMREL_CRASH_PORT has to be set before the first one:
// initTestCase puts it there and startStation hands it to the child.
DbConfig shopConfig()
{
    DbConfig c;
    c.backend = Backend::PostgreSQL;
    c.host = QStringLiteral("127.0.0.1");
    c.port = qEnvironmentVariableIntValue("TAMREL_CRASH_PORT");
    c.user = QStringLiteral("tamrel");
    c.database = QStringLiteral("shop");
    return c;
}

// The station: its cart is already in its table (as its scans left it); it
// shows it (the totals read), then takes "confirm" and "shown" lines on its
// input and answers each with one line.
int station(const QString &suffix, const QString &card)
{
    // The process-wide settings come before the database is opened and the session is built. The
    // clock is fixed at 14:05:09, later than the cart rows' 14:00:00 and 14:01:00 and before their
    // due date of 2026-03-13.
    ServerSettings.StationSuffix = suffix;
    StaffSession.account = StaffSessionRecord::Account::Demo;
    StaffSession.StaffName = QStringLiteral("店員甲");
    Clock::set(QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
    ShopSettings.PRINTA = 0;
    QString error;
    if (!shopDb().open(shopConfig(), &error)) {
        // A station that cannot connect still writes one line, so the test's wait for "shown 2"
        // ends with the reason in hand.
        std::cout << "failed " << error.simplified().toStdString() << std::endl;
        return 1;
    }
    CounterSession session;
    session.Member.cls = memberClassOf(QStringLiteral("零租"));
    session.Member.card = card;
    session.Member.pledge = QStringLiteral("無");
    session.Member.ratePct = QStringLiteral("100");
    CounterChoices choices;
    choices.pledge = QStringLiteral("無");
    choices.pledgeChoice = QStringLiteral("無");
    std::string line;
    bool first = true;
    // The first pass runs without reading input, so the station reports its totals unasked and the
    // test can wait for that as a sign of readiness. End of input or an unknown line ends the
    // loop. The same session and database handle serve before and after the crash; nothing here
    // reopens them.
    while (first || std::getline(std::cin, line)) {
        QString answer;
        if (first || line == "shown") {
            const PostingResult t = session.refreshTotals();
            answer = t.failed() ? QStringLiteral("failed ") + t.message : QStringLiteral("shown %1").arg(session.Totals.books);
            first = false;
        } else if (line == "confirm") {
            const CounterAnswer a = session.checkout(choices, false);
            // The first word tells the three outcomes apart: "done" carries the number posted,
            // "failed" and "refused" carry the session's message.
            answer = (a.result.done() ? QStringLiteral("done %1").arg(a.result.count)
                      : a.result.failed() ? QStringLiteral("failed ")
                                          : QStringLiteral("refused "))
                     + (a.result.done() ? QString() : a.result.message);
            // Only a posted cart is cleared. After a failed confirm the session stays as it was,
            // and a later "shown" or "confirm" works on the same cart.
            if (a.result.done())
                (void)session.clearCart();  // the counter's reset after a rental
        } else {
            break;
        }
        // simplified() folds line breaks inside a message into spaces, which keeps an answer to
        // one line. std::endl flushes; output to a pipe would otherwise stay in the buffer while
        // the test waits for it.
        std::cout << answer.simplified().toStdString() << std::endl;
    }
    shopDb().close();
    return 0;
}

}  // namespace

class TestServerCrash : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString bin, data;
    int port = 0;
    bool started = false;

    // Called once for the new cluster and again after the kill, with the same data directory and
    // port, so the stations' settings still lead to the restarted server. The -w switch makes
    // pg_ctl wait until the server is ready, for at most 120 seconds. The socket directory is the
    // test's own, and fsync=on has commits flushed to disk.
    bool startServer(QString *out)
    {
        return OwnCluster::run(bin + QStringLiteral("/pg_ctl"),
                   {QStringLiteral("-D"), data, QStringLiteral("-l"), dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                    QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-o"),
                    QStringLiteral("-h 127.0.0.1 -p %1 -k %2 -c fsync=on").arg(port).arg(dir.path()), QStringLiteral("start")},
                   out);
    }

    // The server's power cut: the postmaster and each of its backends, by id, at once.
    bool killServer()
    {
        QFile pidFile(data + QStringLiteral("/postmaster.pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return false;
        // The first line of postmaster.pid is the postmaster's process id.
        const pid_t postmaster = pid_t(QString::fromLatin1(pidFile.readLine()).trimmed().toLongLong());
        // Zero and negative ids address whole process groups in kill(), so they must never get as
        // far as the signal below.
        if (postmaster <= 0)
            return false;
        // The list is complete before any signal is sent. Once the postmaster is dead its children
        // get another parent, and the parent test below would no longer find them.
        QList<pid_t> all{postmaster};
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = pid_t(entry.toLongLong(&number));
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            // A process can end between the listing and this open; it is passed over.
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromLatin1(stat.readAll());
            // The line reads "id (name) state parent ...", and the name may itself hold spaces or
            // brackets, so the split starts after the last bracket. "812 (postgres) S 790 790"
            // leaves "S", "790", "790", and value(1) is the parent, 790. A line too short gives 0,
            // which never equals the postmaster.
            const QStringList after = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
            if (after.value(1).toLongLong() == postmaster)
                all << pid;
        }
        // SIGKILL cannot be caught, so no process gets to write a shutdown checkpoint or take
        // leave of its clients.
        for (pid_t pid : all)
            ::kill(pid, SIGKILL);
        // Signal 0 sends nothing and only asks whether the process still exists. The wait is at
        // most 100 times 50 ms, 5 seconds.
        for (int i = 0; i < 100 && ::kill(postmaster, 0) == 0; ++i)
            QThread::msleep(50);
        return true;
    }

    // The process sits behind a unique_ptr because a QProcess can be neither copied nor moved,
    // while a Station has to move into the vector.
    struct Station {
        std::unique_ptr<QProcess> process;
        // One line out, one line back. Each answer must be read before the next question, or it
        // would be taken for the answer to that one. An empty line sends nothing and only reads.
        QString say(const QString &line, int waitMs = 60000)
        {
            if (!line.isEmpty()) {
                process->write((line + QLatin1Char('\n')).toUtf8());
                process->waitForBytesWritten(5000);
            }
            return readLine(waitMs);
        }
        // Waits in slices of 200 ms until a whole line is there. On a timeout it returns what has
        // arrived so far, possibly nothing, and the caller's comparison fails on that text.
        QString readLine(int waitMs = 60000)
        {
            QElapsedTimer t;
            t.start();
            while (!process->canReadLine() && t.elapsed() < waitMs)
                process->waitForReadyRead(200);
            return QString::fromUtf8(process->readLine()).trimmed();
        }
    };
    Station startStation(const QString &suffix, const QString &card)
    {
        Station s;
        s.process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The first station's empty suffix travels as a dash, which main turns back into an empty
        // string.
        env.insert(QStringLiteral("TAMREL_CRASH_STATION"), suffix.isEmpty() ? QStringLiteral("-") : suffix);
        env.insert(QStringLiteral("TAMREL_CRASH_CARD"), card);
        env.insert(QStringLiteral("TAMREL_CRASH_PORT"), QString::number(port));
        s.process->setProcessEnvironment(env);
        // Error output goes to the test's own, so readLine sees nothing but the station's answers.
        s.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        s.process->start(QCoreApplication::applicationFilePath(), {});
        return s;
    }

    // Runs on the connection the query was made for, here the holder's, and ends the whole program
    // if the statement fails.
    static void exec(QSqlQuery &q, const QString &sql, const QVariantList &params = {})
    {
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    // Asks through this process's own shopDb(), which must be open at that moment.
    static qint64 count(const QString &sql)
    {
        const QVariant v = shopDb().scalar(sql);
        return v.toLongLong();
    }

private slots:
    void initTestCase()
    {
        bin = OwnCluster::bin();
        // Where this variable is 1, missing programs fail the test instead of skipping it.
        const bool required = qEnvironmentVariable("TAMREL_TEST_REQUIRE_PG") == QStringLiteral("1");
        if (bin.isEmpty()) {
            if (required)
                QFAIL("PostgreSQL's programs are missing");
            QSKIP("PostgreSQL's programs are missing");
        }
        QVERIFY(dir.isValid());
        QString out;
        data = OwnCluster::makeTrusting(bin, dir.path(), &out);
        QVERIFY2(!data.isEmpty(), qPrintable(out));
        port = OwnCluster::freePort();
        qputenv("TAMREL_CRASH_PORT", QByteArray::number(port));
        QVERIFY2(startServer(&out), qPrintable(out));
        // Set before the shop is made, so that cleanupTestCase stops the server even if that step
        // fails.
        started = true;
        const QString notMade = OwnCluster::openNewShop(shopConfig());
        QVERIFY2(notMade.isEmpty(), qPrintable(notMade));
    }
    void cleanupTestCase()
    {
        shopDb().close();
        if (started) {
            QString out;
            OwnCluster::run(bin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")}, &out);
        }
    }

    void cartsOutliveAServerCrash()
    {
        // Three members of no monthly fee, seven single copies; station 01
        // and 02 each confirm two books, station 03 holds two it has not
        // confirmed yet.
        QStringList codes;
        for (int i = 1; i <= 7; ++i) {
            codes << QStringLiteral("B%1").arg(i);
            // Each book has a stock of one, which lets the closing stock sum show whether every
            // copy went out.
            QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 集數) VALUES (?, ?, 1, ?)"),
                                  {codes.last(), QStringLiteral("書") + codes.last(), Money::whole(1).toColumn()}));
        }
        const QStringList cards{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")};
        const QStringList suffixes{QString(), QStringLiteral("A"), QStringLiteral("B")};
        for (int s = 0; s < 3; ++s) {
            QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數, 回饋金) "
                                                 "VALUES (?, '會員', '零租', 0, 0, 0, 0, 0, 0)"),
                                  {cards[s]}));
            // Station 0 gets B1 and B2, station 1 gets B3 and B4, station 2 gets B5 and B6. B7
            // stays free for the book added after the crash.
            for (int b = 0; b < 2; ++b)
                QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 外租內閱暫存%1 (卡號, 會員類別, 國際書碼, 書名, 集數, 動作, 租金, 限還日期, "
                                                     "日期, 自還, 點轉零, 回饋) VALUES (?, '零租', ?, ?, ?, '外租', ?, '2026-03-13', "
                                                     "'2026-03-10 14:00:00', 'N', 0, 'N')")
                                          .arg(suffixes[s]),
                                      {cards[s], codes[s * 2 + b], QStringLiteral("書") + codes[s * 2 + b],
                                       Money::whole(1).toColumn(), Money::whole(10).toColumn()}));
        }
        // The test gives up its own connection before the crash and opens a new one after the
        // restart.
        shopDb().close();

        std::vector<Station> stations;
        for (int s = 0; s < 3; ++s) {
            stations.push_back(startStation(suffixes[s], cards[s]));
            QCOMPARE(stations.back().readLine(), QStringLiteral("shown 2"));
        }

        // Another session holds the four books being confirmed.
        {
            QSqlDatabase holder = ShopDb::addConnection(shopConfig(), QStringLiteral("holder"));
            QVERIFY2(holder.open(), qPrintable(holder.lastError().text()));
            QSqlQuery q(holder);
            QVERIFY(holder.transaction());
            // The row locks last as long as the transaction, which is never committed; only the
            // server's death ends it.
            exec(q, QStringLiteral("SELECT 國際書碼 FROM 店內書籍 WHERE 國際書碼 IN ('B1', 'B2', 'B3', 'B4') FOR UPDATE"));
            for (int s = 0; s < 2; ++s) {
                // Written directly and not through say(), which would wait for an answer while the
                // rows are still held, and the second station would not get its turn.
                stations[size_t(s)].process->write("confirm\n");
                QVERIFY(stations[size_t(s)].process->waitForBytesWritten(5000));
            }
            QThread::msleep(2000);  // both wait on the held rows
            QVERIFY(killServer());
            for (int s = 0; s < 2; ++s) {
                const QString said = stations[size_t(s)].readLine(30000);
                QVERIFY2(said.startsWith(QStringLiteral("failed 租書確定失敗!! 本次租書沒有寫入任何資料")), qPrintable(said));
                // Told as a server gone, never as a network fault or in the driver's words alone.
                QVERIFY2(said.contains(QStringLiteral("伺服器已停止或重新啟動")) || said.contains(QStringLiteral("沒有資料庫服務")),
                         qPrintable(said));
            }
            holder.close();
        }
        // The block above has ended, so the holder's connection and query objects are gone; Qt
        // wants none left in use when a connection is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        QString out;
        // The server starts on the data directory as the kill left it and replays its write-ahead
        // log before it takes connections.
        QVERIFY2(startServer(&out), qPrintable(out));

        // Every cart came back with the server; the two confirmed post once.
        for (int s = 0; s < 3; ++s) {
            const QString shown = stations[size_t(s)].say(QStringLiteral("shown"));
            QVERIFY2(shown == QStringLiteral("shown 2"), qPrintable(QStringLiteral("station %1: ").arg(s + 1) + shown));
        }
        for (int s = 0; s < 2; ++s)
            QCOMPARE(stations[size_t(s)].say(QStringLiteral("confirm")), QStringLiteral("done 2"));
        // The waiting cart takes one more book (as its scan writes it) and keeps all three.
        QString error;
        QVERIFY2(shopDb().open(shopConfig(), &error), qPrintable(error));
        QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 外租內閱暫存B (卡號, 會員類別, 國際書碼, 書名, 集數, 動作, 租金, 限還日期, 日期, "
                                             "自還, 點轉零, 回饋) VALUES ('K3', '零租', 'B7', '書B7', ?, '外租', ?, '2026-03-13', "
                                             "'2026-03-10 14:01:00', 'N', 0, 'N')"),
                              {Money::whole(1).toColumn(), Money::whole(10).toColumn()}));
        // Three instead of two shows that the running session read its table again and did not
        // answer from the earlier totals.
        QCOMPARE(stations[2].say(QStringLiteral("shown")), QStringLiteral("shown 3"));
        QCOMPARE(stations[2].say(QStringLiteral("confirm")), QStringLiteral("done 3"));
        for (Station &s : stations) {
            // End of input stops the station's loop, and it closes its database and exits.
            s.process->closeWriteChannel();
            QVERIFY(s.process->waitForFinished(30000));
        }

        // 2 + 2 + 3 books make 7 rows. A book posted twice would give 8 rows with still 7 distinct
        // codes, so the two counts are checked together.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")), qint64(7));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT 國際書碼) FROM 外租內閱")), qint64(7));
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = '%1'").arg(cards[s])), qint64(s == 2 ? 3 : 2));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存") + suffixes[s]), qint64(0));
        }
        // Seven copies in stock less seven rented leaves 0.
        QCOMPARE(count(QStringLiteral("SELECT SUM(庫存) FROM 店內書籍")), qint64(0));
        shopDb().close();
    }
};

// The station branch has to come first: a child is this same program without arguments, and would
// otherwise run the test again and start stations of its own.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("TAMREL_CRASH_STATION")) {
        QCoreApplication app(argc, argv);
        const QString suffix = qEnvironmentVariable("TAMREL_CRASH_STATION");
        return station(suffix == QLatin1String("-") ? QString() : suffix, qEnvironmentVariable("TAMREL_CRASH_CARD"));
    }
    QCoreApplication app(argc, argv);
    TestServerCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_servercrash.moc"
