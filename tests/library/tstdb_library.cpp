// The shared book library on both shop backends: this shop's copy (STOREBKS
// of the shop database) and the library server, a database of the test
// cluster set up by scripts/library-server.sql with a login for one shop.
// The editor's look-up with its six outcomes, the upload's mapping, the
// download stopped part-way, and two stations adding one code; the upload and
// the download also as a window runs them (off the screen's thread, on
// connections of their own) and stopped there between records.
#include "TestShop.h"
#include "RunAsJob.h"
#include "ShopRows.h"

#include "books/BookPostings.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "db/BackgroundJob.h"
#include "db/Dialect.h"
#include "db/KeyLock.h"
#include "library/LibraryExchange.h"
#include "library/LibraryLookup.h"
#include "library/LibraryStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <functional>

using namespace ShopRows;

namespace {

// Builds a complete library row from a few arguments. Volume and price are text, as the record
// type holds them, so tests that read a row back compare strings such as "3" and "100". BKCREATE
// stays unset: the sharing shop's name has to come from the server's side.
LibraryRecord record(const QString &code, const QString &title, const QString &category = QStringLiteral("漫畫"),
                     const QDate &made = QDate(2020, 1, 2), const QString &volume = QStringLiteral("3"),
                     const QString &price = QStringLiteral("100"))
{
    LibraryRecord r;
    r.CRDATE = made;
    r.INTERBKBAR = code;
    r.CLASSES = category;
    r.BKName = title;
    r.ASERIES = QStringLiteral("系列甲");
    r.PENSTER = QStringLiteral("某作者");
    r.BKCONCERN = QStringLiteral("出版社乙");
    r.PORGY = volume;
    r.MARKSPRICE = price;
    // Stock 3 and shelf A1 are values the automatic save must not copy.
    // automaticSaveWritesTheNewRow expects 庫存 1 and an empty 櫃位, so a default of 1 or an empty
    // shelf here would make those checks prove nothing.
    r.REPERTORY = QStringLiteral("3");
    r.ARKS = QStringLiteral("A1");
    r.STOREBKBAR = QString();
    return r;
}

// The editor's boxes right after its clearing step.
BookBoxes cleared()
{
    BookBoxes b;
    b.Txt[0] = QStringLiteral("2026-12-17");
    // The shop code already in the boxes. A look-up that finds nothing must blank it, while one
    // run with keepShopCode must save it in place of the record's own code.
    b.Txt[4] = QStringLiteral("B0001");
    b.Txt[10] = QStringLiteral("0");
    b.Txt[11] = QStringLiteral("0");
    b.Txt[12] = QStringLiteral("1");
    b.Txt[13] = QStringLiteral("-1");
    b.Txt[14] = QStringLiteral("22:00:00");
    b.Txt[15] = QStringLiteral("0");
    b.Txt[17] = QStringLiteral("0");
    // The purchase rate in percent. With a record priced 100 it gives the purchase price 75 that
    // automaticSaveWritesTheNewRow expects in both the catalogue and the stock-in row.
    b.Txt[18] = QStringLiteral("75");
    b.Txt[19] = QStringLiteral("0");
    b.Txt[20] = QStringLiteral("新臺幣");
    b.Txt[21] = QStringLiteral("0");
    b.Txt[22] = QStringLiteral("0");
    b.Txt[23] = QStringLiteral("0");
    return b;
}

// Counts the catalogue rows stored under exactly this code. The tests use it to tell one row from
// none and from a double entry.
qint64 books(const QString &code)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ?"), {code});
}
qint64 stockIns(const QString &code)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = ?"), {code});
}

}  // namespace

// Each test gets a fresh shop from init, while the library database on the cluster lives from
// initTestCase to cleanupTestCase and only has its STOREBKS rows deleted in between. Tests that
// use the server call needServer first; the rest work on the shop's own copy and do not depend on
// the cluster. A connection is used on the thread that made it, so the job variants build their
// stores inside the job.
class TestLibrary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    DbConfig server;
    // Why the server cannot be used, or empty when it is ready. initTestCase sets it at whichever
    // step goes wrong; init and needServer test it before touching the server.
    QString pgWhy;
    bool pgSkip = false;
    // Names that carry this run's tag. An empty database name means initTestCase returned before
    // choosing one, and cleanupTestCase then drops nothing.
    QString database, group, shopLogin;
    LibraryServer::Login login;   // the shop's own library login
    LibraryServer::Login keeper;  // the cluster's owner, to read what landed

    // Runs the statements inside the library database and returns the error text, empty on
    // success, which is why callers test the result with isEmpty().
    QString admin(const QStringList &statements) { return TestShop::execIn(server, database, statements); }
    // Reads as the cluster's owner, so what a test sees does not depend on what the shop's login
    // may select. Each call opens its own connection. A failed read only warns and returns the
    // list as it stands, so it shows up in the caller's comparison of sizes or values.
    QList<QVariantList> serverRows(const QString &sql, const QVariantList &params = {})
    {
        LibraryServer::Connection c(keeper);
        QList<QVariantList> rows;
        QString why;
        if (!c.rows(sql, params, &rows, &why))
            qWarning("%s", qPrintable(why));
        return rows;
    }
    // Reports the reason initTestCase left: as a skip when pgServer said the server may be absent,
    // as a failure otherwise. With an empty reason it does nothing.
    void needServer()
    {
        if (!pgWhy.isEmpty()) {
            if (pgSkip)
                QSKIP(qPrintable(pgWhy));
            QFAIL(qPrintable(pgWhy));
        }
    }

private slots:
    void initTestCase()
    {
        StaffSession.StaffName = QStringLiteral("測試員");
        // Returning here leaves pgWhy set without failing the test case, so the tests of the local
        // copy still run when there is no cluster.
        if (!TestShop::pgServer(&server, &pgWhy, &pgSkip))
            return;
        // Roles belong to the whole cluster, not to one database. The process id together with a
        // letter for the shop backend keeps runs going on at the same time from dropping or
        // reusing each other's database and roles.
        const QString tag = QStringLiteral("%1_%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(TestShop::backend() == Backend::SQLite ? QStringLiteral("s") : QStringLiteral("p"));
        database = QStringLiteral("tamrel_freebks_") + tag;
        group = QStringLiteral("library_shops_") + tag;
        shopLogin = QStringLiteral("shop_") + tag;
        // The drop clears a database left behind by an earlier process that had the same id.
        // template0 is named because PostgreSQL lets a new database differ in encoding from
        // template1 only when it is copied from template0.
        pgWhy = TestShop::adminExec(server, {QStringLiteral("DROP DATABASE IF EXISTS ") + database,
                                             QStringLiteral("CREATE DATABASE ") + database
                                                 + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0")});
        if (!pgWhy.isEmpty())
            return;
        // The server as the README sets it up, with one shop's login.
        QFile file(QStringLiteral(TAMREL_SOURCE_DIR "/../scripts/library-server.sql"));
        if (!file.open(QIODevice::ReadOnly)) {
            pgWhy = QStringLiteral("scripts/library-server.sql missing");
            return;
        }
        // Cuts the script into single statements for admin(). A statement ends at a line whose
        // last visible character is a semicolon, so a semicolon in the middle of a line does not
        // split, and the script's last statement must close its line with one to be run.
        QStringList statements;
        QString current;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // Comment lines are dropped before the semicolon test. Otherwise a comment ending in a
            // semicolon would cut the statement around it in two.
            if (line.trimmed().startsWith(QStringLiteral("--")))
                continue;
            current += line + QLatin1Char('\n');
            if (line.trimmed().endsWith(QLatin1Char(';'))) {
                // The script's group name is swapped for this run's tagged one wherever it occurs
                // in the statement, so grants and role creation agree. replace() changes current
                // in place and the list takes a copy, which is why clearing it afterwards is
                // harmless.
                statements << current.replace(QStringLiteral("library_shops"), group);
                current.clear();
            }
        }
        // These two come after the script because they need its group role and its LIBRARYSHOPS
        // table. The row ties the login to 甲書店, the name the upload and store tests later expect
        // in BKCREATE.
        statements << QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(shopLogin, group)
                    << QStringLiteral("INSERT INTO LIBRARYSHOPS (LOGIN, SHOPNAME) VALUES ('%1', '甲書店')").arg(shopLogin);
        pgWhy = admin(statements);
        // The owner's login is filled first and then copied, so the shop's login differs from it
        // in the user name alone and both reach the same database.
        keeper.host = server.host;
        keeper.port = server.port;
        keeper.database = database;
        keeper.user = server.user;
        keeper.sslmode = QStringLiteral("disable");  // the test cluster speaks no TLS
        login = keeper;
        login.user = shopLogin;
    }
    void cleanupTestCase()
    {
        // The database goes first: PostgreSQL refuses to drop a role while a database still holds
        // privileges granted to it. The test on the names covers a run in which initTestCase
        // stopped early.
        if (!database.isEmpty() && !server.host.isEmpty()) {
            TestShop::adminExec(server, {QStringLiteral("DROP DATABASE IF EXISTS ") + database});
            TestShop::adminExec(server, {QStringLiteral("DROP ROLE IF EXISTS ") + shopLogin,
                                         QStringLiteral("DROP ROLE IF EXISTS ") + group});
        }
    }
    void init()
    {
        // Every test, and every data row of a test, starts from a new shop, so codes such as
        // 9789570000001 can be used again without meeting an older row.
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Answers each message with OK, so a test does not depend on anyone being there to close
        // it.
        Msg::setScript([](const Msg::Shown &) { return Msg::AnsOk; });
        // The server's table outlives the single test, so it is emptied here. The shop's entry in
        // LIBRARYSHOPS is left alone, since later inserts need it to find the shop's name.
        if (pgWhy.isEmpty())
            QVERIFY2(admin({QStringLiteral("DELETE FROM STOREBKS")}).isEmpty(), "server table not emptied");
    }
    void cleanup() { shop.reset(); }

    // ---- the stores --------------------------------------------------------------

    void localCopyAddsOnlyAbsentCodes()
    {
        Library::LocalStore local;
        QCOMPARE(local.addIfAbsent(record(QStringLiteral("9789570000001"), QStringLiteral("海港物語"))),
                 Library::Added::Added);
        // The same code with another title and category must be reported as a repeat and must not
        // overwrite. The reads below still find 海港物語 and 漫畫, the values of the first call.
        QCOMPARE(local.addIfAbsent(record(QStringLiteral("9789570000001"), QStringLiteral("別的書名"),
                                          QStringLiteral("小說"))),
                 Library::Added::Repeat);
        QList<LibraryRecord> found;
        QVERIFY(local.byCode(QStringLiteral("9789570000001"), &found));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().BKName, QStringLiteral("海港物語"));
        QCOMPARE(found.first().CLASSES, QStringLiteral("漫畫"));
        QCOMPARE(found.first().PORGY, QStringLiteral("3"));
        QCOMPARE(found.first().CRDATE, QDate(2020, 1, 2));
        // The code's unique index holds against a plain insert too.
        QVERIFY(!MSSQLMod::ExecSql(QStringLiteral("INSERT INTO STOREBKS (INTERBKBAR) VALUES ('9789570000001')")));
    }

    void serverAddsOnlyAbsentCodesInTheLoginsName()
    {
        needServer();
        Library::ServerStore store(login);
        QVERIFY2(store.isOpen(), qPrintable(store.error()));
        LibraryRecord r = record(QStringLiteral("9789570000001"), QStringLiteral("海港物語"));
        r.BKCREATE = QStringLiteral("冒名的店");  // never sent
        QCOMPARE(store.addIfAbsent(r), Library::Added::Added);
        QCOMPARE(store.addIfAbsent(record(QStringLiteral("9789570000001"), QStringLiteral("別的書名"))),
                 Library::Added::Repeat);
        // Read through the owner's connection: one row, with the first title, and with the name
        // registered for the login in place of the one put into the record above.
        const QList<QVariantList> rows =
            serverRows(QStringLiteral("SELECT BKNAME, BKCREATE FROM STOREBKS WHERE INTERBKBAR = '9789570000001'"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), QStringLiteral("海港物語"));
        QCOMPARE(rows.first().value(1).toString(), QStringLiteral("甲書店"));
        // The shop's login may neither name the sharing shop nor change a record.
        LibraryServer::Connection c(login);
        QString why;
        QVERIFY(!c.exec(QStringLiteral("INSERT INTO STOREBKS (INTERBKBAR, BKCREATE) VALUES ('1', 'x')"), {}, nullptr, &why));
        QVERIFY(!c.exec(QStringLiteral("UPDATE STOREBKS SET BKNAME = 'x'"), {}, nullptr, &why));
        QVERIFY(!c.exec(QStringLiteral("DELETE FROM STOREBKS"), {}, nullptr, &why));
    }

    // ---- the editor's look-up --------------------------------------------------------

    void lookupOutcomes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<bool>("warnRepeat");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<qint64>("booksAfter");
        QTest::addColumn<qint64>("stockInsAfter");
        QTest::addColumn<bool>("unticked");
        // lookupOutcomes puts the first three codes into the library and the first of them into
        // the catalogue as well. The fourth is in neither, so its look-up has to end as not found.
        const QString inShop = QStringLiteral("9789570000003"), newOne = QStringLiteral("9789570000001"),
                      noCategory = QStringLiteral("9789570000002"), missing = QStringLiteral("9789570009999");
        using O = LibraryLookup::Outcome;
        QTest::newRow("in the catalogue, repeat box ticked")
            << inShop << true << true << int(O::Repeat) << QStringLiteral("書碼：9789570000003 , 重複!!") << qint64(1)
            << qint64(1) << false;
        QTest::newRow("no record in the library")
            << missing << true << false << int(O::NotFound) << QStringLiteral("書碼：9789570009999 , 不存在!!")
            << qint64(0) << qint64(0) << false;
        // The book's own purchase history stays: no stock-in row for a code the shop holds.
        QTest::newRow("found, in the catalogue, repeat box unticked")
            << inShop << true << false << int(O::Found) << QString() << qint64(1) << qint64(1) << false;
        // With continuous off, a found book only fills the boxes: neither a catalogue row nor a
        // stock-in row may appear.
        QTest::newRow("found, new, continuous unticked")
            << newOne << false << false << int(O::Found) << QString() << qint64(0) << qint64(0) << false;
        // The one case here that writes: the code is new to the shop, continuous is on and the
        // record has a category, so one catalogue row and one stock-in row come into being.
        QTest::newRow("found, new, continuous, category given")
            << newOne << true << false << int(O::Found) << QString() << qint64(1) << qint64(1) << false;
        // An empty category holds back the automatic save. The result asks for the continuous box
        // to be unticked and carries a notice, so that the book can be completed and saved by
        // hand.
        QTest::newRow("found, new, continuous, category empty")
            << noCategory << true << false << int(O::Found) << QString() << qint64(0) << qint64(0) << true;
    }
    void lookupOutcomes()
    {
        QFETCH(QString, code);
        QFETCH(bool, continuous);
        QFETCH(bool, warnRepeat);
        QFETCH(int, outcome);
        QFETCH(QString, warning);
        QFETCH(qint64, booksAfter);
        QFETCH(qint64, stockInsAfter);
        QFETCH(bool, unticked);
        Library::LocalStore local;
        QCOMPARE(local.addIfAbsent(record(QStringLiteral("9789570000001"), QStringLiteral("海港物語"))),
                 Library::Added::Added);
        QCOMPARE(local.addIfAbsent(record(QStringLiteral("9789570000002"), QStringLiteral("無類之書"), QString())),
                 Library::Added::Added);
        QCOMPARE(local.addIfAbsent(record(QStringLiteral("9789570000003"), QStringLiteral("店裡有的書"))),
                 Library::Added::Added);
        // This code is in the library and in the catalogue, so whether its look-up ends as a
        // repeat or as found depends on warnRepeat alone.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES ('9789570000003', '店裡有的書', 1)"));
        // The price 60 marks this purchase as the old one. An automatic stock-in of the same book
        // would cost 75 (100 at 75 %), so the later count on 單價 = 60 shows that the row was
        // neither replaced nor changed.
        exec(QStringLiteral("INSERT INTO 進書 (國際書碼, 書名, 數量, 單價, 合計, 日期) "
                            "VALUES ('9789570000003', '店裡有的書', 1, 60, 60, '2019-05-05')"));

        LibraryLookup::Options o;
        o.continuous = continuous;
        o.warnRepeat = warnRepeat;
        const LibraryLookup::Result r =
            LibraryLookup::scan(LibraryLookup::Source::Local, code, o, cleared(), local);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.warning, warning);
        QCOMPARE(books(code), booksAfter);
        QCOMPARE(stockIns(code), stockInsAfter);
        QCOMPARE(r.untickContinuous, unticked);
        if (unticked)
            QCOMPARE(r.notices, QStringList{QStringLiteral("書類=空值,請調整後{再手動儲存}!!")});
        // The old purchase row of the shop's book is the one there was.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '9789570000003' AND 單價 = 60")),
                 qint64(1));
        // recordDate is not set in these options, so the date box must show today although the
        // record is dated 2020-01-02. automaticSaveWritesTheNewRow covers the case with the option
        // on.
        if (r.outcome == LibraryLookup::Outcome::Found) {
            QCOMPARE(r.boxes.Txt[1], code);
            QCOMPARE(r.boxes.Txt[0], Clock::todayText());  // 本日
            QCOMPARE(r.boxes.Txt[25], QStringLiteral("測試員"));
        }
        // A code that is not found blanks the code box and the shop code, which cleared() had set
        // to B0001, so neither is carried on to the next book. The other boxes keep their values.
        if (r.outcome == LibraryLookup::Outcome::NotFound) {
            QCOMPARE(r.boxes.Txt[1], QString());
            QCOMPARE(r.boxes.Txt[4], QString());
            QCOMPARE(r.boxes.Txt[13], QStringLiteral("-1"));
            QCOMPARE(r.boxes.Txt[18], QStringLiteral("75"));  // left as it was
        }
        // Only a repeat is announced by a warning that has to be answered. The not-found warning
        // has text too but is not modal, so scanning can go on.
        QCOMPARE(r.warningModal, outcome == int(LibraryLookup::Outcome::Repeat));
    }

    void automaticSaveWritesTheNewRow()
    {
        Library::LocalStore local;
        LibraryRecord rec = record(QStringLiteral("9789570000001"), QStringLiteral("海港物語"));
        rec.CRDATE = QDate();  // no date: today, with the message
        // A shop code of the record's own, competing with the B0001 in the boxes. With
        // keepShopCode on, B0001 must be the one stored.
        rec.STOREBKBAR = QStringLiteral("S-77");
        QCOMPARE(local.addIfAbsent(rec), Library::Added::Added);
        // Each option is paired with data that would show if it were ignored: recordDate with a
        // record that has no date, keepShopCode with S-77, and keepShelf with the record's shelf
        // A1.
        LibraryLookup::Options o;
        o.continuous = true;
        o.recordDate = true;
        o.keepShopCode = true;
        o.keepShelf = true;
        const LibraryLookup::Result r = LibraryLookup::scan(LibraryLookup::Source::Local,
                                                            QStringLiteral("9789570000001"), o, cleared(), local);
        QVERIFY(r.added);
        QCOMPARE(r.status, QStringLiteral("海港物語 第3集〔引用-新增〕成功!!"));
        QCOMPARE(r.dateNotice, QStringLiteral("總書庫的書籍建檔日期是空值,系統自動將本書建檔日期填本日!"));
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = '9789570000001'"));
        QVERIFY(!rs.isEOF());
        QCOMPARE(rs.text(QStringLiteral("建檔日期")), Clock::todayText());
        QCOMPARE(rs.text(QStringLiteral("店內書碼")), QStringLiteral("B0001"));  // the generated code kept
        QCOMPARE(rs.text(QStringLiteral("櫃位")), QString());                  // the shelf not taken
        QCOMPARE(rs.integer(QStringLiteral("庫存")), 1);                       // whatever the record's stock
        QCOMPARE(rs.integer(QStringLiteral("借出")), 0);
        QCOMPARE(rs.integer(QStringLiteral("進價金額")), 75);                  // 100 at 75 %
        QCOMPARE(rs.money(QStringLiteral("定價")), Money::whole(100));
        QCOMPARE(rs.text(QStringLiteral("異動")), QStringLiteral("測試員"));
        Recordset in = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 進書 WHERE 國際書碼 = '9789570000001'"));
        QCOMPARE(in.RecordCount(), 1);
        QCOMPARE(in.integer(QStringLiteral("數量")), 1);
        QCOMPARE(in.integer(QStringLiteral("單價")), 75);
        QCOMPARE(in.integer(QStringLiteral("合計")), 75);  // 數量 x 單價
        // Scanning it again only fills the editor: one row, one purchase.
        const LibraryLookup::Result again = LibraryLookup::scan(LibraryLookup::Source::Local,
                                                                QStringLiteral("9789570000001"), o, cleared(), local);
        QVERIFY(!again.added);
        QCOMPARE(books(QStringLiteral("9789570000001")), 1);
        QCOMPARE(stockIns(QStringLiteral("9789570000001")), 1);
    }

    void malformedCodeWritesNothing_data()
    {
        // One code for each reason to refuse: a quote, a blank within the code, and 21 characters.
        QTest::addColumn<QString>("code");
        QTest::newRow("quote") << QStringLiteral("97895'0001");
        QTest::newRow("blank inside") << QStringLiteral("9789 570001");
        QTest::newRow("too long") << QStringLiteral("978957000000100000001");
    }
    void malformedCodeWritesNothing()
    {
        QFETCH(QString, code);
        // The library stays empty on purpose. A code that passed the format check would end as not
        // found, so the outcome Malformed shows that the check comes before any search.
        Library::LocalStore local;
        LibraryLookup::Options o;
        o.continuous = true;
        const LibraryLookup::Result r = LibraryLookup::scan(LibraryLookup::Source::Local, code, o, cleared(), local);
        QCOMPARE(r.outcome, LibraryLookup::Outcome::Malformed);
        QCOMPARE(r.notices.size(), 1);
        QVERIFY(r.notices.first().startsWith(QStringLiteral("〔引用總書庫建立〔店內書籍〕〕的書碼格式不正確:")));
        QVERIFY(r.warning.isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }

    // Two stations saving one new code at the same moment: one row.
    void twoStationsAddOneCode()
    {
        const QString code = QStringLiteral("9789570000042");
        // holding is released when the second station has its row inserted but not yet committed.
        // Only then does this thread try to add the same code, which makes the two meet every time
        // instead of by luck.
        QSemaphore holding, done;
        QString otherWhy;
        // The settings are copied so that the other thread can open a connection of its own; a Qt
        // database connection may be used only on the thread that created it.
        const DbConfig config = shopDb().config();
        std::unique_ptr<QThread> other(QThread::create([&] {
            const QString name = QStringLiteral("secondstation");
            {
                QSqlDatabase db = ShopDb::addConnection(config, name);
                if (!db.open()) {
                    otherWhy = db.lastError().text();
                    // Released on failure too, or acquire() below would wait for ever. The reason
                    // in otherWhy is written before the release, so the first thread can read it
                    // safely after acquiring.
                    holding.release();
                    return;
                }
                QSqlQuery q(db);
                db.transaction();
                q.prepare(keyLockFirst(shopDb().dialect(), QStringLiteral("店內書籍")));
                q.addBindValue(code);
                if (!q.exec())
                    otherWhy = q.lastError().text();
                if (!q.exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES ('%1', '先到', 1)").arg(code)))
                    otherWhy = q.lastError().text();
                // Releasing before the commit is the point of the test. addBookIfAbsent then runs
                // during the pause, while the other row is still uncommitted, and has to wait for
                // it rather than conclude that the code is free.
                holding.release();
                QThread::msleep(300);  // the first station still deciding
                db.commit();
                db.close();
            }
            // The connection may be removed only after db and q are gone, since Qt warns about a
            // connection still in use; the inner block ends their lives just before.
            QSqlDatabase::removeDatabase(name);
            done.release();
        }));
        other->start();
        holding.acquire();
        QVERIFY2(otherWhy.isEmpty(), qPrintable(otherWhy));
        BookBoxes b = cleared();
        b.Txt[1] = code;
        b.Txt[5] = QStringLiteral("後到");
        const PostingResult r = BookPostings::addBookIfAbsent(b, true);
        // Waits until the other station has committed and closed before the rows are counted.
        other->wait();
        QVERIFY2(r.refused(), qPrintable(r.message));
        // The later station is refused as a duplicate, which also means no stock-in row from it,
        // and the title stays the first station's 先到.
        QCOMPARE(r.reason, int(BookPostings::Duplicate));
        QCOMPARE(books(code), 1);
        QCOMPARE(stockIns(code), 0);
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = ?"), {code}).toString(),
                 QStringLiteral("先到"));
    }

    // ---- upload ---------------------------------------------------------------------

    void uploadMapsTheShopsBooks_data()
    {
        QTest::addColumn<bool>("asJob");
        QTest::newRow("here") << false;
        QTest::newRow("as a job") << true;
    }
    void uploadMapsTheShopsBooks()
    {
        QFETCH(bool, asJob);
        needServer();
        // Each text column holds an apostrophe (doubled in the SQL literals), which the upload
        // must take out: O'類 arrives as O類. Stock is 4 so that the 1 expected on the server cannot
        // be a copy of it.
        const auto add = [](const QString &made, const QString &code, const QString &title, qint64 price) {
            exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 系列, 作者, 出版社, 集數, 定價, 庫存) "
                                "VALUES (?, ?, 'O''類', ?, '系''列', '作''者', '出''版', ?, ?, 4)"),
                 {made, code, title, Money::whole(2).toColumn(), Money::whole(price).toColumn()});
        };
        // This code has 13 characters counting the apostrophe and is therefore listed. Without the
        // apostrophe it reaches the server as 978957000001, which has 12. The book below it,
        // stored with 12 characters, is not listed at all.
        add(QStringLiteral("2017-04-24"), QStringLiteral("9789570000'01"), QStringLiteral("It's 書"), 120);
        add(QStringLiteral("2017-04-24"), QStringLiteral("978957000002"), QStringLiteral("十二碼"), 120);  // 12 characters
        add(QStringLiteral("2017-04-24"), QStringLiteral("9789570000003"), QString(), 120);               // no title
        add(QStringLiteral("2017-04-24"), QStringLiteral("9789570000004"), QStringLiteral("無價"), 0);     // no price
        add(QStringLiteral("2017-04-25"), QStringLiteral("9789570000005"), QStringLiteral("次日"), 120);   // after the range
        add(QStringLiteral("2017-04-23"), QStringLiteral("9789570000006"), QStringLiteral("前日"), 90);
        // Of the six books, the short code, the missing title, the zero price and the date after
        // the range each rule out one. The two left are dated the 24th and the 23rd, so both ends
        // of the range count.
        const QList<ShopBookRow> listed = LibraryExchange::booksToShare(QDate(2017, 4, 23), QDate(2017, 4, 24));
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.first().code, QStringLiteral("9789570000'01"));  // newest first

        QStringList lines;
        // Collects the log line of each step. Its result tells the exchange whether to go on, so
        // returning true lets the whole list through.
        const auto keep = [&](const LibraryExchange::Step &s) {
            lines << s.logLine;
            return true;
        };
        LibraryExchange::Totals first;
        runMaybeAsJob(asJob, [&](BackgroundJob *job) {
            Library::ServerStore own(login);  // a connection serves the thread that made it
            first = LibraryExchange::upload(listed, own, keep, job);
        });
        // A second store, made on this thread. The one inside the lambda may have belonged to the
        // job's thread and is gone with it.
        Library::ServerStore store(login);
        QCOMPARE(first.added, 2);
        QCOMPARE(first.repeats, 0);
        QVERIFY(lines.first().endsWith(QStringLiteral(" ●1.978957000001〔新增〕\r\n")));
        const QList<QVariantList> rows = serverRows(QStringLiteral(
            "SELECT CAST(CRDATE AS text), INTERBKBAR, CLASSES, ARKS, STOREBKBAR, SHANGCODE, BKNAME, ASERIES, PENSTER, "
            "BKCONCERN, CAST(PORGY AS integer), CAST(MARKSPRICE AS integer), REPERTORY, BKCREATE "
            "FROM STOREBKS WHERE INTERBKBAR = '978957000001'"));
        QCOMPARE(rows.size(), 1);
        const QVariantList &r = rows.first();
        QCOMPARE(r.value(0).toString(), QStringLiteral("2017-04-24"));
        QCOMPARE(r.value(2).toString(), QStringLiteral("O類"));
        QCOMPARE(r.value(3).toString(), QString());
        QCOMPARE(r.value(4).toString(), QString());
        QCOMPARE(r.value(5).toString(), QString());
        QCOMPARE(r.value(6).toString(), QStringLiteral("Its 書"));
        QCOMPARE(r.value(7).toString(), QStringLiteral("系列"));
        QCOMPARE(r.value(8).toString(), QStringLiteral("作者"));
        QCOMPARE(r.value(9).toString(), QStringLiteral("出版"));
        QCOMPARE(r.value(10).toInt(), 2);
        QCOMPARE(r.value(11).toInt(), 120);
        QCOMPARE(r.value(12).toInt(), 1);  // stock 1, not the shop's 4
        QCOMPARE(r.value(13).toString(), QStringLiteral("甲書店"));

        // The same list again: only repeats, nothing added.
        lines.clear();
        // listed still holds the code with its apostrophe. That it counts as a repeat shows that
        // the cleaned code, not the stored one, is compared with the server.
        const LibraryExchange::Totals second = LibraryExchange::upload(listed, store, keep);
        QCOMPARE(second.added, 0);
        QCOMPARE(second.repeats, 2);
        QVERIFY(lines.at(1).endsWith(QStringLiteral(" ◇2.9789570000006〔重複〕\r\n")));
        QVERIFY(LibraryExchange::uploadClosing(store, second).contains(QStringLiteral("〔已上傳書籍資料完畢,計{新增:0筆};感謝您的分享!!〕")));
        QCOMPARE(serverRows(QStringLiteral("SELECT COUNT(*) FROM STOREBKS")).first().value(0).toInt(), 2);
    }

    // A job's stop asked once the second book is on the server: the two stay,
    // the third is not sent, and the totals count what was handled.
    void uploadStoppedBetweenBooks()
    {
        needServer();
        // Three books dated the 21st to the 23rd with codes ending in 101 to 103. As the newest
        // goes first, a stop after two leaves out 9789570000101.
        for (int i = 1; i <= 3; ++i)
            exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 集數, 定價) "
                                "VALUES (?, ?, '漫畫', ?, ?, ?)"),
                 {QStringLiteral("2017-04-2%1").arg(i), QStringLiteral("978957000010%1").arg(i),
                  QStringLiteral("書%1").arg(i), Money::whole(1).toColumn(), Money::whole(90).toColumn()});
        const QList<ShopBookRow> listed = LibraryExchange::booksToShare(QDate(2017, 4, 21), QDate(2017, 4, 23));
        QCOMPARE(listed.size(), 3);
        LibraryExchange::Totals t;
        BackgroundJob job;
        const BackgroundJob::Outcome outcome = job.run([&](BackgroundJob &j) {
            Library::ServerStore own(login);
            t = LibraryExchange::upload(listed, own, [&](const LibraryExchange::Step &s) {
                // The step is reported after its book has been sent, so a stop asked at number 2
                // keeps that book. The callback still returns true, which leaves the job's stop as
                // the only thing that can end the upload.
                if (s.number == 2)
                    j.stop();
                return true;
            }, &j);
        });
        QCOMPARE(outcome, BackgroundJob::Outcome::Stopped);
        QVERIFY(t.stopped);
        QCOMPARE(t.processed, 2);
        QCOMPARE(t.added, 2);
        QCOMPARE(serverRows(QStringLiteral("SELECT COUNT(*) FROM STOREBKS")).first().value(0).toInt(), 2);
        QCOMPARE(serverRows(QStringLiteral("SELECT COUNT(*) FROM STOREBKS WHERE INTERBKBAR = '9789570000101'"))
                     .first().value(0).toInt(), 0);  // newest first: the 23rd and the 22nd went
    }

    // ---- download -------------------------------------------------------------------

    void downloadStoppedKeepsWhatWasHandled_data()
    {
        QTest::addColumn<bool>("asJob");
        QTest::newRow("asked by the caller") << false;
        QTest::newRow("a job's stop") << true;
    }
    void downloadStoppedKeepsWhatWasHandled()
    {
        QFETCH(bool, asJob);
        needServer();
        Library::ServerStore store(login);
        // Five records dated 1 to 5 March, with codes 9789570000001 to 9789570000005 from the
        // zero-filled number. The April record added next must never be counted or downloaded.
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(store.addIfAbsent(record(QStringLiteral("97895700000%1").arg(i, 2, 10, QLatin1Char('0')),
                                              QStringLiteral("書%1").arg(i), QStringLiteral("漫畫"), QDate(2024, 3, i))),
                     Library::Added::Added);
        QCOMPARE(store.addIfAbsent(record(QStringLiteral("9789570000099"), QStringLiteral("範圍外"),
                                          QStringLiteral("漫畫"), QDate(2024, 4, 1))),
                 Library::Added::Added);
        qint64 target = -1;
        QVERIFY(store.countRange(QDate(2024, 3, 1), QDate(2024, 3, 31), &target));
        QCOMPARE(target, 5);
        QVERIFY(store.countRange(QDate(2024, 3, 31), QDate(2024, 3, 1), &target));
        QCOMPARE(target, 0);  // a reversed range: nothing to download

        Library::LocalStore local;
        QStringList lines;
        LibraryExchange::Totals stopped;
        runMaybeAsJob(asJob, [&](BackgroundJob *job) {
            Library::ServerStore own(login);  // a connection serves the thread that made it
            Library::LocalStore here;
            stopped = LibraryExchange::download(own, here, QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                [&](const LibraryExchange::Step &s) {
                                                    lines << s.logLine;
                                                    // Two ways to end after the third record. In a job,
                                                    // stop() is called and the callback goes on
                                                    // returning true; without a job, 3 < 3 is false and
                                                    // the callback itself says stop. Either way the
                                                    // third record is already stored, hence three added.
                                                    if (job && s.number == 3)
                                                        job->stop();
                                                    return job || s.number < 3;
                                                },
                                                job);
        });
        QVERIFY(stopped.stopped);
        QCOMPARE(stopped.added, 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS")), 3);
        QCOMPARE(lines.first(), QStringLiteral(" ●1.9789570000001〔新增〕\r\n"));

        // The same range again needs no note of where the first run ended: the three records
        // already here count as repeats and the two others are added.
        const LibraryExchange::Totals rest = LibraryExchange::download(
            store, local, QDate(2024, 3, 1), QDate(2024, 3, 31), [](const LibraryExchange::Step &) { return true; });
        QCOMPARE(rest.added, 2);
        QCOMPARE(rest.repeats, 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOREBKS")), 5);
        // Every column copied.
        QList<LibraryRecord> got;
        // One of the two records that only the second run brought. Its BKCREATE shows that the
        // sharing shop's name comes down with the record.
        QVERIFY(local.byCode(QStringLiteral("9789570000004"), &got));
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().BKName, QStringLiteral("書4"));
        QCOMPARE(got.first().CRDATE, QDate(2024, 3, 4));
        QCOMPARE(got.first().MARKSPRICE, QStringLiteral("100"));
        QCOMPARE(got.first().ARKS, QStringLiteral("A1"));
        QCOMPARE(got.first().BKCREATE, QStringLiteral("甲書店"));
    }

    // A walk whose rows stop coming (the server ended the session half-way)
    // is a failure, never the end of the range: the download says the
    // server could not be read. A walk that ends whole leaves the
    // connection's statement limit as it found it.
    void downloadCutByTheServerIsAFailure()
    {
        needServer();
        // Rows 1 to 60000 are spread over 28 days by n % 28, with 13-character codes and titles of
        // more than 60 characters. That is enough data for the server still to be sending when the
        // session is ended at the tenth record.
        QVERIFY(admin({QStringLiteral("INSERT INTO STOREBKS (CRDATE, INTERBKBAR, CLASSES, BKNAME, BKCREATE) "
                                      "SELECT DATE '2024-03-01' + (n % 28), 'X' || lpad(n::text, 12, '0'), '漫畫', "
                                      "repeat('書', 60) || n, '甲書店' FROM generate_series(1, 60000) n")})
                      .isEmpty());
        {
            Library::ServerStore whole(login);
            qint64 seen = 0;
            // 1 March takes the rows whose number divides by 28, a small part of the whole, and
            // the callback lets the walk reach its end.
            QVERIFY(whole.eachInRange(QDate(2024, 3, 1), QDate(2024, 3, 1), [&](const LibraryRecord &) {
                ++seen;
                return true;
            }));
            QVERIFY(seen > 0);
            QList<QVariantList> limit;
            // Asked on the very connection that did the walk, since statement_timeout belongs to a
            // session and another connection would tell nothing about it.
            QVERIFY(whole.connection().rows(QStringLiteral("SELECT current_setting('statement_timeout')"), {}, &limit, nullptr));
            QCOMPARE(limit.value(0).value(0).toString(), QStringLiteral("4s"));
        }

        Library::ServerStore store(login);
        Library::LocalStore local;
        bool cut = false;
        QString cutWhy;
        const LibraryExchange::Totals t = LibraryExchange::download(
            store, local, QDate(2024, 3, 1), QDate(2024, 3, 31), [&](const LibraryExchange::Step &s) {
                // The flag lets the session be ended once only. The callback returns true
                // throughout, so if the download ends early it is because the rows stopped coming.
                if (s.number == 10 && !cut) {
                    cut = true;
                    // Ends the sessions of the shop's login on this database. The statement itself
                    // runs under the cluster's own user and so does not match; the earlier store
                    // is already closed at the end of its block.
                    cutWhy = admin({QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                   "WHERE usename = '%1' AND datname = '%2'")
                                        .arg(shopLogin, database)});
                }
                return true;
            });
        // Checked first: without a session that was really ended, the checks below would say
        // nothing about a cut connection.
        QVERIFY2(cut && cutWhy.isEmpty(), qPrintable(cutWhy));
        QVERIFY2(t.processed < 60000, qPrintable(QString::number(t.processed)));
        // The three results belong together: a message for the user, unread set because the range
        // was not read to its end, and stopped left false because nobody asked for a stop.
        QVERIFY2(t.failure.startsWith(QStringLiteral("伺服器書籍資料讀取失敗:\n")), qPrintable(t.failure));
        QVERIFY(t.unread);
        QVERIFY(!t.stopped);
    }
};

// Runs the tests with a QCoreApplication, so no screen is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLibrary)
#include "tstdb_library.moc"
