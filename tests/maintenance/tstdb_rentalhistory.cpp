// Moving settled rentals into history: which lines move, that each moves once,
// and the two roads to it (the exit and the login window's 轉歷史記錄).
#include "TestShop.h"
#include "ShopRows.h"

#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "app/Session.h"
#include "app/TamrelMDI.h"
#include "ui/WindowRegistry.h"
#include "maintenance/Frm_db_clear.h"
#include "maintenance/RentalHistory.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPushButton>
#include <QtTest>

using namespace MSSQLMod;

class TestRentalHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    static void addLine(const QString &code, const QString &state, const QVariant &rebate, const QVariant &effective)
    {
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 國際書碼, 書名, 租況, 回饋, 生效日期, 租金) "
                                       "VALUES ('2024-03-01', 'C001', ?, ?, ?, ?, ?, 1250)"),
                        {code, QStringLiteral("書") + code, state, rebate, effective}));
    }
    // Every line of a table as text, one line per row in row-id order.
    static QString rowsOf(const QString &table)
    {
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT rid, 國際書碼, 租況, 回饋, 生效日期, 租金, 備註 FROM %1 ORDER BY rid")
                                     .arg(table));
        QStringList out;
        for (; !rs.isEOF(); rs.MoveNext()) {
            QStringList cells{QString::number(rs.rowId())};
            for (const char *c : {"國際書碼", "租況", "回饋", "生效日期", "租金", "備註"})
                cells << rs.value(QString::fromUtf8(c)).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }
    static QStringList codes(const QString &table)
    {
        Recordset rs = OpenSqlRs(QStringLiteral("SELECT 國際書碼 FROM %1 ORDER BY 國際書碼").arg(table));
        QStringList out;
        for (; !rs.isEOF(); rs.MoveNext())
            out << rs.text(QStringLiteral("國際書碼"));
        return out;
    }
    // One line for each row of the settled table; the code says whether it moves.
    static void addFixture()
    {
        const QVariant none;
        addLine(QStringLiteral("M1"), QStringLiteral("已還"), QStringLiteral("Y"), QStringLiteral("2024-03-05"));
        addLine(QStringLiteral("M2"), QStringLiteral("已還"), QStringLiteral("N"), none);
        addLine(QStringLiteral("M3"), QStringLiteral("已退"), QStringLiteral("N"), none);
        addLine(QStringLiteral("M4"), QStringLiteral("已退"), QStringLiteral("Y"), QStringLiteral("2024-03-02"));
        addLine(QStringLiteral("S1"), QStringLiteral("已還"), QStringLiteral("N"), QStringLiteral("2024-04-01"));
        addLine(QStringLiteral("S2"), QStringLiteral("已還"), QStringLiteral("Y"), none);
        addLine(QStringLiteral("S3"), QStringLiteral("已還"), none, none);
        addLine(QStringLiteral("S4"), QStringLiteral("已還"), QStringLiteral("X"), none);
        addLine(QStringLiteral("S5"), QStringLiteral("已租"), QStringLiteral("N"), none);
        addLine(QStringLiteral("S6"), QStringLiteral("已租"), QStringLiteral("Y"), QStringLiteral("2024-03-02"));
    }
    static const QStringList &moving()
    {
        static const QStringList m{"M1", "M2", "M3", "M4"};
        return m;
    }
    static const QStringList &staying()
    {
        static const QStringList s{"S1", "S2", "S3", "S4", "S5", "S6"};
        return s;
    }

    // Another station on a connection of its own, which waits only briefly
    // for what the move holds.
    struct StationB {
        QSqlDatabase db;
        bool opened = false;
        StationB()
        {
            const DbConfig c = shopDb().config();
            db = ShopDb::addConnection(c, QStringLiteral("station-b"));
            if (c.backend == Backend::SQLite)
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
            opened = db.open()
                     && (c.backend != Backend::PostgreSQL || QSqlQuery(db).exec(QStringLiteral("SET lock_timeout = '300ms'")));
        }
        ~StationB()
        {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("station-b"));
        }
    };

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::history().clear();
    }
    void cleanup() { shop.reset(); }

    void settledLinesMoveOnce()
    {
        addFixture();
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 外租內閱歷史 (國際書碼, 租況) VALUES ('H1', '已租'), ('H2', '已還')")));
        RentalHistory::Counts c = RentalHistory::counts();
        QCOMPARE(c.liveSettled, 4);
        QCOMPARE(c.liveOut, 2);
        QCOMPARE(c.historyBack, 1);
        QCOMPARE(c.historyOut, 1);

        const PostingResult r = RentalHistory::moveSettledRentalsToHistory();
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 4);
        QCOMPARE(codes(QStringLiteral("外租內閱")), staying());
        QCOMPARE(codes(QStringLiteral("外租內閱歷史")), QStringList({"H1", "H2"}) + moving());
        // Whole lines are copied, state and amounts included.
        Recordset m1 = OpenSqlRs(QStringLiteral("SELECT * FROM 外租內閱歷史 WHERE 國際書碼 = 'M1'"));
        QCOMPARE(m1.text(QStringLiteral("租況")), QStringLiteral("已還"));
        QCOMPARE(m1.text(QStringLiteral("書名")), QStringLiteral("書M1"));
        QCOMPARE(m1.money(QStringLiteral("租金")).text(), QStringLiteral("12.5"));
        QCOMPARE(m1.text(QStringLiteral("生效日期")), QStringLiteral("2024-03-05"));

        c = RentalHistory::counts();
        QCOMPARE(c.liveSettled, 0);
        QCOMPARE(c.historyBack, 5);

        // Nothing left to move: a second move moves nothing and copies nothing twice.
        const PostingResult again = RentalHistory::moveSettledRentalsToHistory();
        QVERIFY(again.done());
        QCOMPARE(again.count, 0);
        QCOMPARE(codes(QStringLiteral("外租內閱歷史")).size(), 6);

        // A rebate credited later lets its line go with the next move.
        QVERIFY(ExecSql(QStringLiteral("UPDATE 外租內閱 SET 回饋 = 'Y' WHERE 國際書碼 = 'S1'")));
        QCOMPARE(RentalHistory::moveSettledRentalsToHistory().count, 1);
        QVERIFY(!codes(QStringLiteral("外租內閱")).contains(QStringLiteral("S1")));
    }

    // Another station at work while this one moves: it cannot change a claimed
    // line, and a line it settles or adds meanwhile stays for the next move;
    // this station moves the lines it took without starting over.
    void anotherStationDuringTheMove()
    {
        addFixture();
        const bool server = TestShop::backend() == Backend::PostgreSQL;
        {
            StationB stationB;
            QVERIFY(stationB.opened);
            QSqlDatabase &other = stationB.db;

            bool claimedLineLocked = false;
            bool otherLineSettled = false;
            bool lineAdded = false;
            int claims = 0;
            RentalHistory::setStepHook([&](const QString &step) {
                if (step != QStringLiteral("claim") || ++claims > 1)
                    return;
                QSqlQuery b(other);
                claimedLineLocked = !b.exec(QStringLiteral("UPDATE 外租內閱 SET 備註 = 'b' WHERE 國際書碼 = 'M1'"));
                otherLineSettled = b.exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還' WHERE 國際書碼 = 'S5'"));
                lineAdded = b.exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 國際書碼, 租況, 回饋) "
                                                  "VALUES ('2024-03-01', 'C002', 'N1', '已還', 'N')"));
            });
            const PostingResult r = RentalHistory::moveSettledRentalsToHistory();
            RentalHistory::setStepHook({});
            QVERIFY2(r.done(), qPrintable(r.message));
            QVERIFY(claimedLineLocked);
            // A database server lets the other station work between statements;
            // the embedded database lets no other writer in during the move.
            QCOMPARE(otherLineSettled, server);
            QCOMPARE(lineAdded, server);
            QCOMPARE(claims, 1);
            QCOMPARE(r.count, 4);
            QCOMPARE(codes(QStringLiteral("外租內閱歷史")), moving());
            QVERIFY(shopDb().scalar(QStringLiteral("SELECT 備註 FROM 外租內閱歷史 WHERE 國際書碼 = 'M1'")).isNull());
            if (otherLineSettled)
                QCOMPARE(codes(QStringLiteral("外租內閱")), QStringList{QStringLiteral("N1")} + staying());
            else
                QCOMPARE(codes(QStringLiteral("外租內閱")), staying());
        }
    }

    // A line another station changes after the move has read the settled
    // lines and before it locks them is judged as it stands once locked: on
    // a server it stays (its rebate is pending now); the embedded database
    // lets no other writer in during the move, so there it moves as read.
    void aLineChangedBeforeTheLockIsJudgedAsItStands()
    {
        addFixture();
        const bool server = TestShop::backend() == Backend::PostgreSQL;
        {
            StationB stationB;
            QVERIFY(stationB.opened);
            QSqlDatabase &other = stationB.db;
            int found = 0;
            bool changed = false;
            RentalHistory::setStepHook([&](const QString &step) {
                if (step != QStringLiteral("found") || ++found > 1)
                    return;
                QSqlQuery b(other);
                changed = b.exec(QStringLiteral("UPDATE 外租內閱 SET 生效日期 = '2024-05-01' WHERE 國際書碼 = 'M2'"));
            });
            const PostingResult r = RentalHistory::moveSettledRentalsToHistory();
            RentalHistory::setStepHook({});
            QVERIFY2(r.done(), qPrintable(r.message));
            QCOMPARE(found, 1);
            QCOMPARE(changed, server);
            if (changed) {
                QCOMPARE(r.count, 3);
                QCOMPARE(codes(QStringLiteral("外租內閱歷史")), (QStringList{"M1", "M3", "M4"}));
                QCOMPARE(codes(QStringLiteral("外租內閱")), QStringList{QStringLiteral("M2")} + staying());
            } else {
                QCOMPARE(r.count, 4);
                QCOMPARE(codes(QStringLiteral("外租內閱歷史")), moving());
            }
        }
    }

    // Lines settled or added after the move took its row ids, before its copy
    // or between its copy and its delete, wait for the next move: the move
    // moves exactly the lines it took, at its first try.
    void workDuringTheMoveWaitsForTheNext_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("take and copy") << QStringLiteral("claim");
        QTest::newRow("copy and delete") << QStringLiteral("copy");
    }
    void workDuringTheMoveWaitsForTheNext()
    {
        QFETCH(QString, between);
        addFixture();
        int claims = 0;
        bool worked = false;
        RentalHistory::setStepHook([&](const QString &step) {
            if (step == QStringLiteral("claim"))
                ++claims;
            if (step != between || worked)
                return;
            worked = true;
            // On the move's own connection, so both backends let it in.
            QVERIFY(ExecSql(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還' WHERE 國際書碼 = 'S5'")));
            addLine(QStringLiteral("N1"), QStringLiteral("已還"), QStringLiteral("N"), QVariant());
        });
        const PostingResult r = RentalHistory::moveSettledRentalsToHistory();
        RentalHistory::setStepHook({});
        QVERIFY2(r.done(), qPrintable(r.message));
        QVERIFY(worked);
        QCOMPARE(claims, 1);
        QCOMPARE(r.count, 4);
        QCOMPARE(codes(QStringLiteral("外租內閱歷史")), moving());
        QCOMPARE(codes(QStringLiteral("外租內閱")), QStringList{QStringLiteral("N1")} + staying());
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE 國際書碼 = 'S5'")).toString(),
                 QStringLiteral("已還"));

        const PostingResult next = RentalHistory::moveSettledRentalsToHistory();
        QVERIFY2(next.done(), qPrintable(next.message));
        QCOMPARE(next.count, 2);
        QCOMPARE(codes(QStringLiteral("外租內閱歷史")), (moving() + QStringList{QStringLiteral("N1"), QStringLiteral("S5")}));
    }

    // The move copies and deletes the lines it takes and writes no line: a
    // trigger notes every update of the live table, and none comes, neither
    // to the lines that stay (a return rebate still pending, a line out) nor
    // to those that go. Lines already in history are left as they were.
    void moveWritesNoLineItLeaves()
    {
        addFixture();
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 外租內閱歷史 (國際書碼, 租況, 備註) VALUES ('H1', '已還', 'h')")));
        QVERIFY(ExecSql(QStringLiteral("CREATE TABLE 改寫記錄 (改寫列 BIGINT)")));
        if (TestShop::backend() == Backend::SQLite) {
            QVERIFY(ExecSql(QStringLiteral("CREATE TRIGGER 改寫 AFTER UPDATE ON 外租內閱 "
                                           "BEGIN INSERT INTO 改寫記錄 VALUES (old.rid); END")));
        } else {
            QVERIFY(ExecSql(QStringLiteral("CREATE FUNCTION 記下改寫() RETURNS trigger LANGUAGE plpgsql AS "
                                           "$$ BEGIN INSERT INTO 改寫記錄 VALUES (OLD.rid); RETURN NEW; END $$")));
            QVERIFY(ExecSql(QStringLiteral("CREATE TRIGGER 改寫 AFTER UPDATE ON 外租內閱 FOR EACH ROW "
                                           "EXECUTE FUNCTION 記下改寫()")));
        }
        const QString before = rowsOf(QStringLiteral("外租內閱"));
        const PostingResult r = RentalHistory::moveSettledRentalsToHistory();
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 4);
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 改寫記錄")), 0);
        QCOMPARE(codes(QStringLiteral("外租內閱")), staying());
        // The lines that stay are as they were, row ids and all.
        QString stayed;
        for (const QString &line : before.split(QLatin1Char('\n')))
            if (staying().contains(line.section(QLatin1Char('|'), 1, 1)))
                stayed += line + QLatin1Char('\n');
        QCOMPARE(rowsOf(QStringLiteral("外租內閱")) + QLatin1Char('\n'), stayed);
        QCOMPARE(ShopRows::value(QStringLiteral("SELECT 備註 FROM 外租內閱歷史 WHERE 國際書碼 = 'H1'")).toString(),
                 QStringLiteral("h"));
    }

    void exitMovesWithItsMessages()
    {
        addFixture();
        TamrelMDI *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        mdi->setWatchingBookings(true);
        QVERIFY(Session::exitWork());
        QVERIFY(mdi->exitAllowed());
        QVERIFY(!mdi->watchingBookings());
        QCOMPARE(Msg::history().size(), 2);
        QCOMPARE(Msg::history().at(0).text,
                 QStringLiteral("租書已還記錄:4筆,將自動轉入歷史!!\n轉入歷史租書記錄完成後,將自動結束!!"));
        QVERIFY(Msg::history().at(1).text.startsWith(QStringLiteral("系統已完成{租書記錄轉歷史記錄}\n總計花費時間:")));
        QVERIFY(Msg::history().at(1).text.endsWith(QStringLiteral("分")));
        QCOMPARE(codes(QStringLiteral("外租內閱")), staying());

        // With nothing settled the exit says nothing.
        Msg::history().clear();
        WindowRegistry::unload(mdi);
        mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(Session::exitWork());
        QVERIFY(Msg::history().isEmpty());
        QVERIFY(mdi->exitAllowed());
        WindowRegistry::unload(mdi);
    }

    // The database gone at the exit: the clerk is told the rentals stay where
    // they are and why, instead of an exit that says nothing.
    void exitWithTheDatabaseGoneSaysWhy()
    {
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the lost database is staged with the SQLite file");
        addFixture();
        LostDatabase lost;
        QVERIFY(lost.staged());
        TamrelMDI *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        QVERIFY(!Session::exitWork());
        QVERIFY(mdi->exitAllowed());
        WindowRegistry::unload(mdi);
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(Msg::history().at(0).text.startsWith(
                     QStringLiteral("租書記錄轉歷史記錄未完成,租書記錄維持原狀!!\n無法連接商店資料庫: ")),
                 qPrintable(Msg::history().at(0).text));
        QVERIFY(lost.restore());
        QCOMPARE(codes(QStringLiteral("外租內閱")).size(), moving().size() + staying().size());
    }

    void moveWindow()
    {
        addFixture();
        auto *w = new Frm_db_clear;
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("4"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("2"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("0"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("0"));

        // No: nothing moves, the buttons come back.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CMDBut[0]->click();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("確定要將{租書已還總筆數=4}轉入{歷史租書記錄}?"));
        QCOMPARE(Msg::history().first().title, QStringLiteral("租書記錄轉歷史記錄"));
        QVERIFY(w->CMDBut[0]->isEnabled() && w->CMDBut[1]->isEnabled());
        QCOMPARE(RentalHistory::settledCount(), 4);

        // Yes: the move, the recount and the report.
        Msg::setScript(nullptr);
        Msg::history().clear();
        w->CMDBut[0]->click();
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("0"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("4"));
        QCOMPARE(w->Textw->text(), QStringLiteral("轉入歷史筆數:4"));
        QCOMPARE(Msg::history().size(), 2);
        QVERIFY(Msg::history().at(1).text.startsWith(QStringLiteral("系統已完成{租書記錄轉歷史記錄}\n總計花費時間:")));
        QVERIFY(Msg::history().at(1).text.endsWith(
            QStringLiteral("分\n如果是第一次轉入歷史記錄,請一定要結束租書軟體後;重新啟動並執行{資料庫壓縮修復}")));

        // Again: the zero message, no question.
        Msg::history().clear();
        w->CMDBut[0]->click();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("租書已還總筆數=0 , 不需轉入歷史租書記錄!!"));
        QVERIFY(w->CMDBut[0]->isEnabled());
        delete w;
    }

    void minutes_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("45 s") << qint64(45000) << "0.75";
        QTest::newRow("2 min") << qint64(120000) << "2";
        QTest::newRow("nothing") << qint64(0) << "0";
        QTest::newRow("66 s") << qint64(66000) << "1.1";
        QTest::newRow("half to even, down") << qint64(300) << "0";
        QTest::newRow("half to even, up") << qint64(900) << "0.02";
        QTest::newRow("just over half") << qint64(301) << "0.01";
    }
    void minutes()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(RentalHistory::minutesText(ms), text);
    }
};

QTEST_MAIN(TestRentalHistory)
#include "tstdb_rentalhistory.moc"
