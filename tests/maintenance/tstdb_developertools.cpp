// The developer's tools without a screen: the member-kind conversion, the
// query tool and the lost-book write-back, on both backends.
#include "RefusingTrigger.h"
#include "RunAsJob.h"
#include "ShopRows.h"
#include "TestShop.h"
#include "XlsxFixture.h"

#include "core/Records.h"
#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "maintenance/LostBooks.h"
#include "maintenance/MemberKindConversion.h"
#include "maintenance/QueryTool.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ShopRows;
namespace Conv = MemberKindConversion;

class TestDeveloperTools : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    static void addMember(const QString &card, const QString &kind, qint64 deposit, qint64 debt, int deduction = 0)
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 租扣押) VALUES (?, 'x', ?, ?, ?, ?)"),
             {card, kind, Money::whole(deposit).toColumn(), Money::whole(debt).toColumn(), deduction});
    }
    static void addPoints(const QString &card, qint64 points)
    {
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {card, Money::whole(points).toColumn()});
    }
    static qint64 balance(const QString &card, const QString &column)
    {
        return wholeAmount(QStringLiteral("SELECT %1 FROM 客戶資料 WHERE 卡號 = ?").arg(column), {card});
    }

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::history().clear();
    }
    void cleanup() { shop.reset(); }

    // Points to zero-rent: positive points to the deposit, negative to the
    // debt, none changes neither; the points come from the points rows (two
    // rows of one card add up), never from the list's cells.
    void pointsToZeroRentSigns_data()
    {
        QTest::addColumn<QList<qint64>>("points");
        QTest::addColumn<qint64>("deposit");
        QTest::addColumn<qint64>("debt");
        QTest::addColumn<QString>("line");
        QTest::newRow("120") << QList<qint64>{120} << qint64(420) << qint64(7) << QStringLiteral("1.卡號：P1 點數：120 , 寫入〔押金〕");
        QTest::newRow("-5") << QList<qint64>{-5} << qint64(300) << qint64(12) << QStringLiteral("1.卡號：P1 點數：-5 , 寫入〔租欠金額〕");
        QTest::newRow("0") << QList<qint64>{0} << qint64(300) << qint64(7) << QStringLiteral("1.卡號：P1 點數：0 , 寫入〔押金〕");
        QTest::newRow("two rows") << QList<qint64>{100, 40000} << qint64(40400) << qint64(7)
                                  << QStringLiteral("1.卡號：P1 點數：40100 , 寫入〔押金〕");
    }
    void pointsToZeroRentSigns()
    {
        QFETCH(QList<qint64>, points);
        QFETCH(qint64, deposit);
        QFETCH(qint64, debt);
        QFETCH(QString, line);
        addMember(QStringLiteral("P1"), QStringLiteral("點數"), 300, 7);
        addMember(QStringLiteral("P2"), QStringLiteral("點數"), 10, 0);
        for (qint64 p : points)
            addPoints(QStringLiteral("P1"), p);
        addPoints(QStringLiteral("P2"), 50);
        const Conv::List list = Conv::readPointsMembers();
        const Conv::Outcome o = Conv::pointsToZeroRent(list.kind, int(list.rows.size()), {{1, QStringLiteral("P1")}});
        QVERIFY2(o.result.done(), qPrintable(o.result.message));
        QCOMPARE(o.result.count, 1);
        QCOMPARE(o.log, QStringList({line, QStringLiteral("卡號：P1 已從｛點數會員｝中刪除")}));
        QCOMPARE(balance(QStringLiteral("P1"), QStringLiteral("押金")), deposit);
        QCOMPARE(balance(QStringLiteral("P1"), QStringLiteral("租欠金額")), debt);
        QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = 'P1'")).toString(), QStringLiteral("零租"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 點數會員 WHERE 卡號 = 'P1'")), 0);
        // The unticked member is left alone.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 點數會員 WHERE 卡號 = 'P2'")), 1);
        QCOMPARE(balance(QStringLiteral("P2"), QStringLiteral("押金")), 10);
    }

    // With the member list shown (third column 租扣押) job 1 refuses; a card
    // without a member keeps its points row.
    void pointsToZeroRentRefusals()
    {
        addMember(QStringLiteral("P1"), QStringLiteral("點數"), 0, 0, 1);
        addPoints(QStringLiteral("P1"), 30);
        addPoints(QStringLiteral("Q9"), 20);
        const Conv::List members = Conv::readMembers();
        const qsizetype p1 = members.cards.indexOf(QStringLiteral("P1"));
        QVERIFY(p1 >= 0);
        QCOMPARE(members.rows.at(p1), QStringList({QString::number(p1 + 1), "P1", "1", "0", "0"}));
        Conv::Outcome o = Conv::pointsToZeroRent(members.kind, int(members.rows.size()), {{1, QStringLiteral("P1")}});
        QVERIFY(o.result.refused());
        QCOMPARE(o.result.message, QStringLiteral("請先讀取點數會員,或並無點數會員"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 點數會員")), 2);

        const Conv::List points = Conv::readPointsMembers();
        QCOMPARE(points.rows.at(0), QStringList({"1", "P1", "30"}));
        o = Conv::pointsToZeroRent(points.kind, int(points.rows.size()), {{2, QStringLiteral("Q9")}});
        QCOMPARE(o.log, QStringList{QStringLiteral("卡號：Q9 在客戶資料中,不存在!!")});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 點數會員 WHERE 卡號 = 'Q9'")), 1);
    }

    void depositDeductionOn()
    {
        addMember(QStringLiteral("M1"), QStringLiteral("包月"), 0, 0);
        const Conv::Outcome o = Conv::depositDeductionOn(2, {{1, QStringLiteral("M1")}, {2, QStringLiteral("Z9")}});
        QCOMPARE(o.log, QStringList({QStringLiteral("1.卡號：M1 已轉屬性為{租書自動從押金扣除}"),
                                     QStringLiteral("2.卡號：Z9 在客戶資料中,不存在!!")}));
        QCOMPARE(value(QStringLiteral("SELECT 租扣押 FROM 客戶資料 WHERE 卡號 = 'M1'")).toInt(), 1);
        QVERIFY(Conv::depositDeductionOn(0, {}).result.refused());
    }

    // Zero-rent with deduction back to points: the deposit goes onto an
    // existing points row (no second row), or a new one; the member's own
    // row is cleared by its card; members that do not qualify stay.
    void zeroRentToPoints()
    {
        addMember(QStringLiteral("Z1"), QStringLiteral("零租"), 200, 0, 1);
        addPoints(QStringLiteral("Z1"), 15);
        addMember(QStringLiteral("Z2"), QStringLiteral("零租"), 80, 0, 1);
        addMember(QStringLiteral("Z3"), QStringLiteral("零租"), 0, 0, 1);
        addMember(QStringLiteral("Z4"), QStringLiteral("零租"), 90, 0, 0);
        const Conv::Outcome o = Conv::zeroRentToPoints();
        QVERIFY2(o.result.done(), qPrintable(o.result.message));
        QCOMPARE(o.result.count, 2);
        QCOMPARE(o.log, QStringList({QStringLiteral("1.卡號：Z1 [零租轉點數] 點數:200"),
                                     QStringLiteral("2.卡號：Z2 [零租轉點數] 點數:80")}));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 點數會員 WHERE 卡號 = 'Z1'")), 1);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'Z1'")), 215);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'Z2'")), 80);
        for (const char *card : {"Z1", "Z2"}) {
            QCOMPARE(balance(QString::fromUtf8(card), QStringLiteral("押金")), 0);
            QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ?"), {QString::fromUtf8(card)}).toString(),
                     QStringLiteral("點數"));
        }
        QCOMPARE(balance(QStringLiteral("Z4"), QStringLiteral("押金")), 90);
        QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = 'Z3'")).toString(), QStringLiteral("零租"));
    }

    // A member whose step fails is rolled back alone and named; the next goes on.
    void conversionFailureIsPerMember()
    {
        addMember(QStringLiteral("Z1"), QStringLiteral("零租"), 200, 0, 1);
        RefusingTrigger::plant(QStringLiteral("點數會員"), QStringLiteral("INSERT"));
        const Conv::Outcome o = Conv::zeroRentToPoints();
        QVERIFY(o.result.failed());
        QCOMPARE(o.log.size(), 1);
        QVERIFY(o.log.at(0).startsWith(QStringLiteral("1.卡號：Z1 轉換失敗:")));
        QCOMPARE(balance(QStringLiteral("Z1"), QStringLiteral("押金")), 200);
        QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = 'Z1'")).toString(), QStringLiteral("零租"));
    }

    void queryToolClassifies_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("single");
        QTest::newRow("select") << QStringLiteral("  select * from 店內書籍 ;") << true;
        QTest::newRow("upper") << QStringLiteral("SELECT 1") << true;
        QTest::newRow("semicolon in text") << QStringLiteral("select ';' ") << true;
        QTest::newRow("two statements") << QStringLiteral("select 1; delete from 客戶資料") << false;
        QTest::newRow("update") << QStringLiteral("update 客戶資料 set 押金 = 0") << false;
        QTest::newRow("with") << QStringLiteral("with a as (select 1) delete from 客戶資料") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dollar quote hides a quote") << QStringLiteral("select $$'$$; delete from 客戶資料; select $$'$$") << false;
        QTest::newRow("comment hides a quote") << QStringLiteral("select 1 -- it's\n; delete from 客戶資料; select 'x'") << false;
        QTest::newRow("semicolon in dollar quote") << QStringLiteral("select $a$;$a$") << true;
        QTest::newRow("semicolon in comments") << QStringLiteral("select 1 /* ; */ -- ;") << true;
        QTest::newRow("unclosed comment") << QStringLiteral("select 1 /* ; delete from 客戶資料") << false;
    }
    void queryToolClassifies()
    {
        QFETCH(QString, sql);
        QFETCH(bool, single);
        QCOMPARE(QueryTool::isSingleSelect(sql), single);
    }

    // The log: rows read for a SELECT, rows changed for a statement without
    // rows, the error for a failure, whose statement is rolled back.
    void queryToolRuns()
    {
        addMember(QStringLiteral("A"), QStringLiteral("零租"), 1, 0);
        addMember(QStringLiteral("B"), QStringLiteral("零租"), 2, 0);
        QueryTool::Run r = QueryTool::run(QStringLiteral("select 卡號 from 客戶資料 order by 卡號"));
        QVERIFY(r.ok);
        QVERIFY(r.hasRows);
        QCOMPARE(r.logLine, QStringLiteral("執行取得:2 筆"));
        QCOMPARE(r.columns, QStringList{"卡號"});

        r = QueryTool::run(QStringLiteral("select * from 客戶資料 where 卡號 = 'none'"));
        QCOMPARE(r.logLine, QStringLiteral("執行取得:0 筆"));
        QVERIFY(r.hasRows);

        r = QueryTool::run(QStringLiteral("update 客戶資料 set 姓名 = 'y'"));
        QVERIFY(r.ok);
        QCOMPARE(r.logLine, QStringLiteral("執行完成:異動 2 筆"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料 WHERE 姓名 = 'y'")), 2);

        r = QueryTool::run(QStringLiteral("select * from 沒有這表"));
        QVERIFY(!r.ok);
        QVERIFY(r.logLine.startsWith(QStringLiteral("執行發生錯誤代碼:(")));
        QVERIFY(QueryTool::run(QString()).logLine.startsWith(QStringLiteral("執行發生錯誤代碼:(")));

        RefusingTrigger::plant(QStringLiteral("客戶資料"), QStringLiteral("UPDATE"));
        r = QueryTool::run(QStringLiteral("update 客戶資料 set 姓名 = 'z'"));
        QVERIFY(!r.ok);
        QVERIFY(r.logLine.contains(QStringLiteral("refused")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料 WHERE 姓名 = 'y'")), 2);
    }

    // What runs without the question cannot write data, however the text is
    // made: a function that writes, or a second statement and a COMMIT hidden
    // behind a dollar quote or a comment. Each is refused; the rows and the
    // row-id sequence stay as they were, and the connection writes again after.
    void queryToolUnaskedRunCannotWrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("setval") << QStringLiteral("select setval(pg_get_serial_sequence('客戶資料', 'rid'), 1)");
        QTest::newRow("behind a dollar quote")
            << QStringLiteral("select $$'$$; delete from 客戶資料; commit; select $$'$$");
        QTest::newRow("behind a comment") << QStringLiteral("select 1 -- it's\n; delete from 客戶資料; commit; select 'x'");
        QTest::newRow("second statement") << QStringLiteral("select 1; commit; delete from 客戶資料");
        QTest::newRow("delete returning") << QStringLiteral("delete from 客戶資料 returning 卡號");
    }
    void queryToolUnaskedRunCannotWrite()
    {
        QFETCH(QString, sql);
        addMember(QStringLiteral("A"), QStringLiteral("零租"), 1, 0);
        addMember(QStringLiteral("B"), QStringLiteral("零租"), 2, 0);
        const QueryTool::Run r = QueryTool::readOnlyRun(sql);
        QVERIFY2(!r.ok, qPrintable(r.logLine));
        QVERIFY(r.logLine.startsWith(QStringLiteral("執行發生錯誤代碼:(-1)")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料")), 2);
        // The next row id is still free, and the station writes as before.
        addMember(QStringLiteral("C"), QStringLiteral("零租"), 3, 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料")), 3);
        // A plain SELECT still reads, in the same way.
        const QueryTool::Run read = QueryTool::readOnlyRun(QStringLiteral("select 卡號 from 客戶資料 order by 卡號;"));
        QVERIFY2(read.ok, qPrintable(read.logLine));
        QCOMPARE(read.logLine, QStringLiteral("執行取得:3 筆"));
    }

    // Nothing an unquestioned SELECT takes for its session outlives the run,
    // whether it ran on the station's own connection or as the window runs
    // it (a job): another station takes the advisory lock at once, and the
    // session's settings are the station's again.
    void queryToolUnaskedRunHoldsNothing_data()
    {
        QTest::addColumn<bool>("asJob");
        QTest::newRow("station's connection") << false;
        QTest::newRow("as a job") << true;
    }
    void queryToolUnaskedRunHoldsNothing()
    {
        QFETCH(bool, asJob);
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("session locks and settings of the shop server");
        const QString lock = QStringLiteral("select pg_advisory_lock(hashtext('客戶資料'), hashtext(CAST('C9' AS text)))");
        QueryTool::Run r;
        runMaybeAsJob(asJob, [&](BackgroundJob *job) { r = QueryTool::run(lock, job); });
        QVERIFY2(r.ok, qPrintable(r.logLine));
        QCOMPARE(r.logLine, QStringLiteral("執行取得:1 筆"));
        {
            QSqlDatabase other = ShopDb::addConnection(shopDb().config(), QStringLiteral("station-2"));
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("SELECT pg_try_advisory_lock(hashtext('客戶資料'), hashtext(CAST('C9' AS text)))")));
            QVERIFY(q.next());
            QVERIFY2(q.value(0).toBool(), "the lock outlived the run");
            q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("station-2"));

        runMaybeAsJob(asJob, [&](BackgroundJob *job) {
            r = QueryTool::run(QStringLiteral("select set_config('lock_timeout', '0', false), "
                                              "set_config('search_path', 'nowhere', false)"),
                               job);
        });
        QVERIFY2(r.ok, qPrintable(r.logLine));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(),
                 QStringLiteral("%1s").arg(Dialect::kLockWaitSeconds));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料")), 0);
    }

    // The grid keeps the first rows; the log counts them all and says how
    // many it left out.
    void queryToolShowsAtMostItsRows()
    {
        const QString sql = QStringLiteral("select x from (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                           "FROM n WHERE x < %1) SELECT x FROM n) q")
                                .arg(QueryTool::kShownRows + 500);
        QueryTool::Run r;
        runMaybeAsJob(true, [&](BackgroundJob *job) { r = QueryTool::run(sql, job); });
        QVERIFY2(r.ok, qPrintable(r.logLine));
        QCOMPARE(r.count, QueryTool::kShownRows + 500);
        QCOMPARE(qint64(r.rows.size()), QueryTool::kShownRows);
        QCOMPARE(r.leftOut, 500);
        QCOMPARE(r.logLine, QueryTool::countEntry(QueryTool::kShownRows + 500)
                                + QueryTool::leftOutNote(QueryTool::kShownRows, 500));
        QCOMPARE(r.rows.last().value(0).toLongLong(), QueryTool::kShownRows);
    }

    // A long statement is cut short by the stop, and leaves no result.
    void queryToolRunStops()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a statement that sleeps on the shop server");
        BackgroundJob job;
        QueryTool::Run r;
        QTimer::singleShot(300, [&] { job.stop(); });
        QElapsedTimer clock;
        clock.start();
        const BackgroundJob::Outcome o = job.run([&](BackgroundJob &j) { r = QueryTool::run(QStringLiteral("select pg_sleep(60)"), &j); });
        QCOMPARE(o, BackgroundJob::Outcome::Stopped);
        QVERIFY(!r.ok);
        QVERIFY(clock.elapsed() < 30000);
    }

    // Every value is cut as it is read, to one character past what a cell
    // shows (bytes for binary), unasked and asked alike: a huge value never
    // reaches the grid whole, and its length read beside it is whole.
    void queryToolCutsValuesAsRead_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::newRow("a single SELECT") << false;
        QTest::newRow("an asked statement with rows") << true;
    }
    void queryToolCutsValuesAsRead()
    {
        QFETCH(bool, asked);
        const bool lite = shopDb().backend() == Backend::SQLite;
        const QString values = lite ? QStringLiteral("select replace(hex(zeroblob(60000)), '00', '書') AS t, "
                                                     "zeroblob(90000) AS b, 60000 AS n")
                                    : QStringLiteral("select repeat('書', 60000) AS t, "
                                                     "decode(repeat('00', 90000), 'hex') AS b, 60000 AS n");
        const QString sql = asked ? QStringLiteral("with q as (%1) select * from q").arg(values) : values;
        QCOMPARE(QueryTool::isSingleSelect(sql), !asked);
        QueryTool::Run r;
        runMaybeAsJob(true, [&](BackgroundJob *job) { r = QueryTool::run(sql, job); });
        QVERIFY2(r.ok, qPrintable(r.logLine));
        QCOMPARE(r.columns, (QStringList{"t", "b", "n"}));
        QCOMPARE(r.rows.size(), 1);
        const QString text = r.rows.first().value(0).toString();
        QCOMPARE(text.size(), QueryTool::kCellCharacters + 1);
        QCOMPARE(text, QString(QueryTool::kCellCharacters + 1, QChar(0x66f8)));
        QCOMPARE(r.rows.first().value(1).toByteArray().size(), QueryTool::kCellCharacters + 1);
        QCOMPARE(r.rows.first().value(2).toLongLong(), 60000);
    }

    // 停止 cuts short an asked statement that writes, on both backends: the
    // run ends at once, nothing it did stays, and another station writes
    // right after (on SQLite the write lock is not held to the statement's end).
    void queryToolStopCutsAnAskedWriteShort()
    {
        addMember(QStringLiteral("A"), QStringLiteral("零租"), 1, 0);
        const QString sql = QStringLiteral(
            "delete from 客戶資料 where (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
            "WHERE x < 2000000000) SELECT count(*) FROM n) > 0");
        QVERIFY(!QueryTool::isSingleSelect(sql));
        BackgroundJob job;
        QueryTool::Run r;
        QTimer::singleShot(300, [&] { job.stop(); });
        QElapsedTimer clock;
        clock.start();
        const BackgroundJob::Outcome o = job.run([&](BackgroundJob &j) { r = QueryTool::run(sql, &j); });
        QCOMPARE(o, BackgroundJob::Outcome::Stopped);
        QVERIFY(!r.ok);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料")), 1);
        QString why;
        {
            DbConfig other = shopDb().config();
            other.busyTimeoutMs = 500;
            QSqlDatabase second = ShopDb::addConnection(other, QStringLiteral("station-2"));
            QVERIFY(second.open());
            QSqlQuery q(second);
            if (!q.exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('B', 'b')")))
                why = q.lastError().text();
            second.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // An asked statement that cannot write (on SQLite as the compiled
    // statement says) runs as a reader: while it reads, another station posts.
    void queryToolAskedReadLetsOthersWrite()
    {
        if (shopDb().backend() != Backend::SQLite)
            QSKIP("SQLite's one writer at a time");
        const QString sql = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                           "WHERE x < 2000000000) SELECT count(*) FROM n");
        QVERIFY(!QueryTool::isSingleSelect(sql));
        BackgroundJob job;
        QueryTool::Run r;
        QString why = QStringLiteral("not tried");
        QTimer::singleShot(300, [&] {
            {
                DbConfig other = shopDb().config();
                other.busyTimeoutMs = 500;
                QSqlDatabase second = ShopDb::addConnection(other, QStringLiteral("station-2"));
                QVERIFY(second.open());
                QSqlQuery q(second);
                why = q.exec(QStringLiteral("BEGIN IMMEDIATE")) && q.exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('B', 'b')"))
                              && q.exec(QStringLiteral("COMMIT"))
                          ? QString()
                          : q.lastError().text();
                second.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
            job.stop();
        });
        QCOMPARE(job.run([&](BackgroundJob &j) { r = QueryTool::run(sql, &j); }), BackgroundJob::Outcome::Stopped);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料 WHERE 卡號 = 'B'")), 1);
    }

    // The write-back counts the books it marked; codes lose quotes and
    // colons; an empty or unknown code marks nothing and is named.
    void lostBooksWriteBack()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 書況) VALUES ('B1', 'a', 0), ('B2', 'b', 0), "
                            "('B3', 'c', 4), ('B4', 'd', 0)"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lost.xlsx"));
        QVERIFY(XlsxFixture::write(path, {{QStringLiteral("書碼")}, {QStringLiteral("B1")}, {QStringLiteral("'B:2\"")},
                                          {QStringLiteral("B3")}, {QStringLiteral("NONE")}, {QVariant(), QStringLiteral("x")}}));
        const LostBooks::Outcome o = LostBooks::writeBack(path);
        QVERIFY2(o.result.done(), qPrintable(o.result.message));
        QCOMPARE(o.rowsRead, 5);
        QCOMPARE(o.result.count, 3);
        QCOMPARE(o.unmatched, 2);
        QCOMPARE(LostBooks::doneText(o),
                 QStringLiteral("系統已成功回寫 〔3〕 筆書籍資料的書況(遺失)\r\n工作表共 5 筆,其中 2 筆書碼找不到書籍"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 店內書籍 WHERE 書況 = 4")), 3);
        QCOMPARE(value(QStringLiteral("SELECT 書況 FROM 店內書籍 WHERE 國際書碼 = 'B4'")).toInt(), 0);
    }

    void lostBooksFailures()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 書況) VALUES ('B1', 'a', 0), ('B2', 'b', 0)"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lost.xlsx"));
        QVERIFY(XlsxFixture::write(path, {{QStringLiteral("書碼")}, {QStringLiteral("B1")}, {QStringLiteral("B2")}}));
        // Not a workbook: refused, nothing written.
        const QString bad = dir.filePath(QStringLiteral("bad.xls"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
        f.close();
        QVERIFY(LostBooks::writeBack(bad).result.refused());
        // A failing update rolls every book back and names the row.
        RefusingTrigger::plant(QStringLiteral("店內書籍"), QStringLiteral("UPDATE"));
        const LostBooks::Outcome o = LostBooks::writeBack(path);
        QVERIFY(o.result.failed());
        QVERIFY(o.result.message.contains(QStringLiteral("B1")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 店內書籍 WHERE 書況 = 4")), 0);
    }
};

QTEST_GUILESS_MAIN(TestDeveloperTools)
#include "tstdb_developertools.moc"
