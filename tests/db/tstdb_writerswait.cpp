// Two writers on one shop database: a transaction that may write begins as
// the writer, so on SQLite it waits for another connection's commit instead
// of failing; the counter's postings land while a long job writes beside
// them (a book workbook import committing every book, on a connection of
// its own); and a posting that cannot get the database within its wait says
// so in words of its own, keeps the cart and writes nothing.
#include "TestShop.h"
#include "ShopRows.h"
#include "XlsxFixture.h"

#include "books/BookWorkbook.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "load/LoadCheck.h"
#include "load/LoadSeed.h"
#include "load/StationRun.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>

using namespace ShopRows;

namespace {

// A second station's connection on a thread of its own: it begins as the
// writer, runs sql, holds its transaction for holdMs while this station goes
// on, then commits. started is released once it holds the write lock.
class OtherWriter {
public:
    OtherWriter(const QString &sql, int holdMs)
    {
        m_thread = QThread::create([this, sql, holdMs] {
            {
                QSqlDatabase db = ShopDb::addConnection(shopDb().config(), QStringLiteral("other-writer"));
                QSqlQuery q(db);
                if (!db.open() || !q.exec(shopDb().dialect().beginStatement(true)) || !q.exec(sql)) {
                    error = db.lastError().text() + q.lastError().text();
                    started.release();
                } else {
                    started.release();
                    QThread::msleep(holdMs);
                    if (!db.commit())
                        error = db.lastError().text();
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other-writer"));
        });
        m_thread->start();
        started.acquire();
    }
    ~OtherWriter() { finish(); }
    void finish()
    {
        if (!m_thread)
            return;
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    QString error;

private:
    QSemaphore started;
    QThread *m_thread = nullptr;
};

constexpr int kImportedStock = 2;

QString importedCode(int i) { return QStringLiteral("IM%1").arg(i, 6, 10, QLatin1Char('0')); }

// A workbook row of the book import (its 28 columns), 庫存 kImportedStock.
QVariantList book(const QString &code)
{
    return {QStringLiteral("2024-03-01"), code, QStringLiteral("漫畫"), QStringLiteral("A1"), QStringLiteral("S01"),
            QVariant(), QStringLiteral("匯入的書") + code, QStringLiteral("海港"), QStringLiteral("某甲"),
            QStringLiteral("東立"), 3, 180, kImportedStock, QStringLiteral("-1"), QStringLiteral("22:00:00"), QStringLiteral("0"),
            QStringLiteral("0"), QVariant(), QStringLiteral("1"), QStringLiteral("0"), 50, 90, QStringLiteral("新臺幣"),
            12, QStringLiteral("0"), 5, QStringLiteral("2"), QStringLiteral("SR1")};
}

}  // namespace

class TestWritersWait : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QTemporaryDir dir;

private slots:
    void init()
    {
        resetRecords();
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::setScript(nullptr);
    }
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    // This station reads a balance and moves it while the other station
    // holds the member's row in a write of its own: the read waits for the
    // other's commit, and both moves land.
    void aReadThenWriteWaitsForTheOthersCommit()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 押金) VALUES ('V1', '甲', 1000)"));
        OtherWriter other(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 200 WHERE 卡號 = 'V1'"), 400);
        QCOMPARE(other.error, QString());
        {
            Transaction tx;
            const qint64 before = count(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'V1'") + shopDb().dialect().forUpdate());
            const SqlResult moved =
                MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 50 WHERE 卡號 = 'V1'"));
            QVERIFY2(moved.ok, qPrintable(moved.error));
            QVERIFY2(tx.commit(), qPrintable(shopDb().lastError()));
            // What this station read was the other's commit, not the row before it.
            QCOMPARE(before, 1200);
        }
        other.finish();
        QCOMPARE(other.error, QString());
        QCOMPARE(count(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'V1'")), 1250);
    }

    // The counter's cycles while a workbook import adds a book per posting
    // on a job's connection of its own: every posting lands, and the shop
    // holds every invariant and every imported book afterwards.
    void theCountersPostingsLandDuringAnImport()
    {
        LoadSeed::Size size;
        size.members = 40;
        size.books = 60;
        QVERIFY(LoadSeed::seed(size).done());
        QString error;
        const LoadCheck::Figures baseline = LoadCheck::measure(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // TAMREL_IMPORT_BOOKS and TAMREL_IMPORT_CYCLES scale the case by hand
        // (a shop's 30,000-book workbook beside 300 cycles).
        const int kBooks = qEnvironmentVariableIsSet("TAMREL_IMPORT_BOOKS") ? qEnvironmentVariableIntValue("TAMREL_IMPORT_BOOKS")
                                                                            : 1500;
        XlsxFixture::Rows rows{{}};
        for (const QString &name : BookWorkbook::columns())
            rows.first() << name;
        for (int i = 0; i < kBooks; ++i)
            rows << book(importedCode(i));
        const QString path = dir.filePath(QStringLiteral("books.xlsx"));
        QVERIFY(XlsxFixture::write(path, rows));

        QSemaphore importing;
        std::atomic<bool> importDone{false};
        BookWorkbook::Imported imported;
        QString importError;
        bool importOk = false;
        const DbConfig config = shopDb().config();
        QThread *job = QThread::create([&] {
            ShopDb::ThreadConnection own(config);
            bool told = false;
            importOk = BookWorkbook::import(path, &imported, &importError, [&](const BookWorkbook::Imported &) {
                if (!told)
                    importing.release();
                told = true;
            });
            if (!told)
                importing.release();
            importDone = true;
        });
        job->start();
        importing.acquire();  // the first books are in; the import goes on

        QStringList journal;
        StationRun::Options o;
        o.cycles = qEnvironmentVariableIsSet("TAMREL_IMPORT_CYCLES") ? qEnvironmentVariableIntValue("TAMREL_IMPORT_CYCLES") : 25;
        o.journal = [&journal](const QString &line) { journal << line; };
        const StationRun::Totals totals = StationRun::run(o);
        const bool overlapped = !importDone;
        job->wait();
        delete job;
        qInfo("%d books imported beside %d cycles: %lld checkouts, %d failed postings", kBooks, o.cycles,
              qint64(totals.checkouts), int(totals.errors.size()));

        QVERIFY2(importOk, qPrintable(importError));
        QCOMPARE(imported.imported, qint64(kBooks));
        QCOMPARE(imported.failed, qint64(0));
        QVERIFY2(totals.errors.isEmpty(), qPrintable(totals.errors.join(QLatin1Char('\n'))));
        QVERIFY(totals.checkouts > 0);
        if (!overlapped)
            qWarning("the import ended before the station's last cycle");
        // The imported books start as the workbook stocked them (the
        // station may rent them too).
        LoadCheck::Figures start = baseline;
        for (int i = 0; i < kBooks; ++i)
            start.stockPlusOpen[importedCode(i)] = kImportedStock;
        const LoadCheck::Report report = LoadCheck::check(start, journal);
        QVERIFY2(report.faults.isEmpty(), qPrintable(report.faults.mid(0, 5).join(QLatin1Char('\n'))));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 LIKE 'IM%'")), qint64(kBooks));
    }

    // Another program holds the shop's file past this station's wait: the
    // checkout says the database is busy with another task (no driver's
    // words), writes nothing and keeps the cart for the next try, which lands.
    void aCheckoutPastTheWaitIsRefusedInWords()
    {
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the server queues its writers; its lock time-out is the connection's own");
        Clock::set(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                            "VALUES ('零租', '全部', 0, 0, 0, 0, 0, 0, 1000, 1000)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('零租', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                            "借出, 年禁) VALUES ('B1', 'B1', '書B1', 100, '漫畫', 'A1', 1, '2025-01-01', 18000, 0, 0, -1, 0)"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 消費金額, 租書次數) VALUES ('V1', '林一', '零租', 0, 0, 0)"));

        DbConfig shortWait = shopDb().config();
        shortWait.busyTimeoutMs = 300;
        QString error;
        QVERIFY2(shopDb().open(shortWait, &error), qPrintable(error));

        CounterSession s;
        const CounterSession::LookUp found = s.lookUp(MemberSignIn::kindOfOption(0), QStringLiteral("V1"));
        QCOMPARE(int(found.kind), int(CounterSession::LookUp::Found));
        QVERIFY(s.signIn(found.found).result.done());
        s.State.ScanMode = 1;
        CounterChoices c;
        c.pledge = c.pledgeChoice = QStringLiteral("無");
        QVERIFY(s.scan(QStringLiteral("B1"), c).result.done());
        const QVariant serial = value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定"));

        {
            QSqlDatabase holder = ShopDb::addConnection(shortWait, QStringLiteral("holder"));
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            QVERIFY2(q.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(q.lastError().text()));
            const CounterAnswer refused = s.checkout(c, false);
            QVERIFY(refused.result.failed());
            QVERIFY2(refused.result.message.contains(ShopDb::kHeldByAnother), qPrintable(refused.result.message));
            QVERIFY2(!refused.result.message.contains(QStringLiteral("locked"), Qt::CaseInsensitive),
                     qPrintable(refused.result.message));
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")), 0);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT 租書次數 FROM 客戶資料 WHERE 卡號 = 'V1'")), 0);
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")), serial);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table()), 1);

        const CounterAnswer landed = s.checkout(c, false);
        QVERIFY2(landed.result.done(), qPrintable(landed.result.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'V1' AND 租況 = '已租'")), 1);
    }
};

QTEST_GUILESS_MAIN(TestWritersWait)
#include "tstdb_writerswait.moc"
