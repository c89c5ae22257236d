// Stock-in and return batches: scans priced exactly, refusals that stage
// nothing, each station's own batch, saves in one transaction, the return's
// stock and remark.
#include "TestShop.h"
#include "OtherStation.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "db/KeyLock.h"
#include "stock/StockBatch.h"

#include <QtTest>

using namespace ShopRows;
using Kind = StockBatch::Kind;

namespace {

void book(const QString &code, qint64 listHundredths, qint64 purchase, const QVariant &stock = 3,
          const QString &remark = {})
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 書商代碼, 集數, 定價, 進價金額, 庫存, 備註, 類別, 建檔日期) "
                        "VALUES (?, ?, ?, 'S01', 100, ?, ?, ?, ?, '漫畫', '2026-05-01')"),
         {code, QStringLiteral("B") + code, QStringLiteral("書") + code, listHundredths, purchase, stock,
          remark.isEmpty() ? QVariant() : QVariant(remark)});
}

// Writes a stock-in record straight into 進書 without going through StockBatch, so a test can choose
// any count, including 0, a negative or NULL. Each call adds a row, even for a code already there.
// 定價 is fixed at 12000 hundredths whatever book() stored, which lets a test tell which table a
// price came from.
void stockedIn(const QString &code, const QVariant &copies, const QVariant &unitPrice)
{
    exec(QStringLiteral("INSERT INTO 進書 (日期, 國際書碼, 書名, 定價, 數量, 單價, 合計) VALUES ('2026-05-02', ?, ?, 12000, ?, ?, 0)"),
         {code, QStringLiteral("書") + code, copies, unitPrice});
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function and, for a data-driven one, around
// each row. Every case therefore gets its own TestShop and inserts the books and records it needs
// itself.
class TestStockBatch : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The fixed time shows up in expected values: a saved stock-in carries the day 2026-05-18,
        // and a return's remark ends with 09:05:03.
        Clock::set(QDateTime(QDate(2026, 5, 18), QTime(9, 5, 3)));
    }
    void cleanup()
    {
        // The clock is set for the whole process, so it is put back here rather than left fixed
        // for whatever runs next.
        Clock::reset();
        shop.reset();
    }

    void stockInPricesByTheChosenBase_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("byPurchase");
        QTest::addColumn<qint64>("unitPrice");
        QTest::addColumn<qint64>("base");  // hundredths
        QTest::addColumn<QString>("shownDiscount");
        // The price is the base times the percentage, with the fraction dropped: 199.00 at 75 is
        // 149.25, kept as 149.
        QTest::newRow("list price 75") << "75" << false << qint64(149) << qint64(19900) << "75";
        // With byPurchase the base is the purchase price: 120 at 75 gives 90, and the base is
        // reported as 12000 hundredths.
        QTest::newRow("purchase price 75") << "75" << true << qint64(90) << qint64(12000) << "75";
        QTest::newRow("fractional 72.5") << "72.5" << false << qint64(144) << qint64(19900) << "72.5";
        // A discount that is not a number does not refuse the scan. It counts as 0, so the copy is
        // staged at price 0 and the line shows "0".
        QTest::newRow("letters read 0") << "abc" << false << qint64(0) << qint64(19900) << "0";
        QTest::newRow("empty reads 0") << "" << false << qint64(0) << qint64(19900) << "0";
        // A discount above 100 is accepted. 199.00 at 150 is 298.5, which becomes 298 and not 299.
        QTest::newRow("150 percent") << "150" << false << qint64(298) << qint64(19900) << "150";
    }
    void stockInPricesByTheChosenBase()
    {
        QFETCH(QString, discount);
        QFETCH(bool, byPurchase);
        QFETCH(qint64, unitPrice);
        QFETCH(qint64, base);
        QFETCH(QString, shownDiscount);
        book(QStringLiteral("978A"), 19900, 120);
        StockBatch in(Kind::StockIn, {});
        QVERIFY(in.open().done());
        QVERIFY(in.scan(QStringLiteral("978A"), discount, byPurchase).done());
        QCOMPARE(in.Lines.size(), 1);
        QCOMPARE(in.Lines[0].unitPrice, unitPrice);
        QCOMPARE(in.Lines[0].base.hundredths(), base);
        QCOMPARE(in.Lines[0].discount.text(), shownDiscount);
        // One copy is staged, so the line's total equals its unit price.
        QCOMPARE(in.Lines[0].total, unitPrice);
        // book() stored no remark here, and the staged line shows 無 in its place.
        QCOMPARE(in.Lines[0].remark, QStringLiteral("無"));
    }

    void repeatScanAddsACopyAtTheFirstPrice()
    {
        book(QStringLiteral("978A"), 19900, 120);
        StockBatch in(Kind::StockIn, {});
        QVERIFY(in.scan(QStringLiteral("978A"), QStringLiteral("75")).done());
        // On its own this scan would price the book at 60, half of the purchase price 120. The
        // line already exists, so both the new discount and the new base are ignored and only the
        // count rises: 2 copies at 149 make 298.
        QVERIFY(in.scan(QStringLiteral("978A"), QStringLiteral("50"), true).done());
        QCOMPARE(in.Lines.size(), 1);
        QCOMPARE(in.Lines[0].copies, 2);
        QCOMPARE(in.Lines[0].unitPrice, 149);
        QCOMPARE(in.Lines[0].total, 298);
        QCOMPARE(in.copiesLabel(), QStringLiteral("進書數量：2"));
        QCOMPARE(in.amountLabel(), QStringLiteral("進書總計金額：298"));
    }

    void badScansStageNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("message");
        QTest::newRow("not in the catalogue") << int(Kind::StockIn) << "999" << "100"
                                              << "〔國際書碼/店內書碼：999〕不存在,請先確定此書是被建立在〔店內書籍〕";
        QTest::newRow("negative stock-in discount") << int(Kind::StockIn) << "978A" << "-1"
                                                    << "〔進書折數〕不可小於：0　,　無法進行〔進書〕動作";
        // 978B is in the catalogue but has no 進書 row. A return looks its code up among the
        // stock-ins, and the message names that table.
        QTest::newRow("return without a stock-in") << int(Kind::Return) << "978B" << "100"
                                                   << "〔國際書碼/店內書碼：978B〕不存在,請先確定此書是被建立在〔進書〕";
        QTest::newRow("stock-in of 0 copies") << int(Kind::Return) << "978Z" << "100"
                                              << "〔國際書碼/店內書碼：978Z〕進書量：0　,　無法進行〔退書〕動作";
        // A NULL count is treated like 0, down to the same wording in the message.
        QTest::newRow("stock-in of null copies") << int(Kind::Return) << "978N" << "100"
                                                 << "〔國際書碼/店內書碼：978N〕進書量：0　,　無法進行〔退書〕動作";
        // The sign is checked before any fraction is lost: -0.5 is refused, not cut to 0 and let
        // through.
        QTest::newRow("negative return discount") << int(Kind::Return) << "978A" << "-0.5"
                                                  << "〔退書折數〕不可小於：0　,　無法進行〔退書〕動作";
        // Past 64 bits once in hundredths: refused, never read as 0.
        QTest::newRow("return discount past the range") << int(Kind::Return) << "978A" << "99999999999999999"
                                                        << "〔退書折數〕過大,金額超出範圍";
        // This one fits in 64 bits but prices too high: 100.00 元 at 100000000 percent is
        // 100,000,000 元, the same amount aLineStaysWithinTheMoneyRange() sees refused for 978H.
        QTest::newRow("stock-in discount past the range") << int(Kind::StockIn) << "978B" << "100000000"
                                                          << "〔進書折數〕過大,金額超出範圍";
    }
    void badScansStageNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, discount);
        QFETCH(QString, message);
        // All four books are shelved, so the refusals for 978B, 978Z and 978N come from their
        // stock-in records and not from the catalogue.
        for (const char *c : {"978A", "978B", "978Z", "978N"})
            book(QString::fromLatin1(c), 10000, 60);
        stockedIn(QStringLiteral("978A"), 2, 60);
        stockedIn(QStringLiteral("978Z"), 0, 60);
        stockedIn(QStringLiteral("978N"), QVariant(), 60);
        StockBatch batch(Kind(kind), {});
        // A copy already staged keeps its count when a later scan is refused.
        QVERIFY(batch.scan(QStringLiteral("978A"), QStringLiteral("100")).done());
        const PostingResult r = batch.scan(code, discount);
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
        // Both checks are needed. A wrongly accepted scan of another code would add a row, while
        // one of 978A would only raise the count of the row already there.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + batch.stagingTable()), 1);
        QCOMPARE(count(QStringLiteral("SELECT 數量 FROM ") + batch.stagingTable()), 1);
    }

    // A unit price or a line's total past the shop's money range is refused,
    // and the copies staged before stay as they were.
    void aLineStaysWithinTheMoneyRange()
    {
        book(QStringLiteral("978H"), 100'000'000, 0);  // 1,000,000 元
        book(QStringLiteral("978S"), 6'000'000'000, 0);  // 60,000,000 元
        StockBatch in(Kind::StockIn, {});
        // 10000 percent is a hundredfold: 1,000,000 元 becomes a unit price of 100,000,000, refused
        // on the first copy.
        PostingResult r = in.scan(QStringLiteral("978H"), QStringLiteral("10000"));
        QVERIFY(r.refused());
        QCOMPARE(r.message, QStringLiteral("〔進書折數〕過大,金額超出範圍"));
        QVERIFY(in.scan(QStringLiteral("978S"), QStringLiteral("100")).done());
        // The unit price of 60,000,000 passed a moment ago. It is the second copy that fails,
        // because the line's total would reach 120,000,000.
        r = in.scan(QStringLiteral("978S"), QStringLiteral("100"));
        QVERIFY(r.refused());
        QCOMPARE(r.message, QStringLiteral("〔進書折數〕過大,金額超出範圍"));
        QCOMPARE(in.Lines.size(), 1);
        QCOMPARE(in.Lines[0].copies, 1);
        // The refused copy must not reach the running amount either, so it still equals one copy.
        QCOMPARE(in.Amount, 60'000'000);
    }

    void returnPricesFromTheStockInUnitPrice()
    {
        book(QStringLiteral("978A"), 19900, 120);
        stockedIn(QStringLiteral("978A"), -2, 87);  // any count but 0 passes
        StockBatch back(Kind::Return, {});
        // A return discounts the stock-in's 單價: 87 at 85 percent is 73.95, cut to 73.
        QVERIFY(back.scan(QStringLiteral("978A"), QStringLiteral("85")).done());
        // The later discount of 10 changes nothing: the line keeps 73 and two copies total 146.
        QVERIFY(back.scan(QStringLiteral("978A"), QStringLiteral("10")).done());
        QCOMPARE(back.Lines[0].unitPrice, 73);
        QCOMPARE(back.Lines[0].copies, 2);
        QCOMPARE(back.Lines[0].total, 146);
        // The base shown comes from the stock-in record, not from the catalogue's 19900, and it is
        // not the figure the unit price was worked out from.
        QCOMPARE(back.Lines[0].base.hundredths(), 12000);  // the stock-in's 定價
    }

    void twoStationsStageApart()
    {
        book(QStringLiteral("978A"), 10000, 60);
        book(QStringLiteral("978B"), 20000, 60);
        StockBatch first(Kind::StockIn, {});
        StockBatch second(Kind::StockIn, QStringLiteral("A"));
        QVERIFY(first.open().done());
        QVERIFY(first.scan(QStringLiteral("978A"), QStringLiteral("100")).done());
        QVERIFY(second.open().done());  // opening at the second station leaves the first's batch
        QVERIFY(second.scan(QStringLiteral("978B"), QStringLiteral("100")).done());
        QVERIFY(second.scan(QStringLiteral("978A"), QStringLiteral("50")).done());
        // reload() reads the staged lines back from the database, so this would show any copy the
        // second station had mixed into the first one's batch: 978A is staged at both, at
        // different discounts.
        QVERIFY(first.reload().done());
        QCOMPARE(first.Copies, 1);
        QCOMPARE(first.Amount, 100);

        const PostingResult saved = second.save(QStringLiteral("乙"));
        QVERIFY2(saved.done(), qPrintable(saved.message));
        QCOMPARE(saved.message, QStringLiteral("本次進書：2筆　,　已成功寫入"));
        QVERIFY(first.reload().done());
        QCOMPARE(first.Lines.size(), 1);  // the second's save wrote only its own batch
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 2);
        // Clearing is limited to the station's own lines as well; the first batch must still be
        // there afterwards.
        QVERIFY(second.clear().done());
        QVERIFY(first.reload().done());
        QCOMPARE(first.Lines.size(), 1);
        // The second station's save already wrote a 978A record. This save replaces it, which is
        // why the employee read below is 甲.
        QVERIFY(first.save(QStringLiteral("甲")).done());
        // One record per book: the latest stock-in of 978A, by the first station.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '978A'")), 1);
        QCOMPARE(value(QStringLiteral("SELECT 員工 FROM 進書 WHERE 國際書碼 = '978A'")).toString(), QStringLiteral("甲"));
    }

    void stockInSaveReplacesTheRecordAndLeavesTheBook()
    {
        book(QStringLiteral("978A"), 19900, 120, 4, QStringLiteral("舊"));
        book(QStringLiteral("978B"), 10000, 60, 1);
        book(QStringLiteral("978C"), 10000, 60, 1);
        // Two earlier records for one code: the save has to remove both, not just one, to leave a
        // single row.
        stockedIn(QStringLiteral("978A"), 9, 1);
        stockedIn(QStringLiteral("978A"), 8, 1);
        StockBatch in(Kind::StockIn, {});
        // Seven scans of three books: two copies of 978A, one of 978B and four of 978C. Copies
        // counts 7, while the saved message and r.count give 3, one per book.
        for (const char *c : {"978A", "978A", "978B", "978C", "978C", "978C", "978C"})
            QVERIFY(in.scan(QString::fromLatin1(c), QStringLiteral("75")).done());
        QCOMPARE(in.Copies, 7);
        const PostingResult r = in.save(QStringLiteral("店員"));
        QCOMPARE(r.message, QStringLiteral("本次進書：3筆　,　已成功寫入"));
        QCOMPARE(r.count, 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '978A'")), 1);
        // The new record holds only this batch's 2 copies; the 9 and 8 of the old records are not
        // added to it. Its total is 2 times 149, or 298.
        QCOMPARE(value(QStringLiteral("SELECT 數量 FROM 進書 WHERE 國際書碼 = '978A'")).toLongLong(), 2);
        QCOMPARE(value(QStringLiteral("SELECT 合計 FROM 進書 WHERE 國際書碼 = '978A'")).toLongLong(), 298);
        QCOMPARE(value(QStringLiteral("SELECT 日期 FROM 進書 WHERE 國際書碼 = '978A'")).toString(), QStringLiteral("2026-05-18"));
        // The book record stays as it was, its stock included.
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '978A'")), 4);
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 店內書籍 WHERE 國際書碼 = '978A'")).toString(), QStringLiteral("舊"));
        // A finished save empties the staging table and the lines in memory together, so the same
        // batch cannot be written twice.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書暫存")), 0);
        QVERIFY(in.Lines.isEmpty());
    }

    // A book with no stock-in record yet (made by an import): another station
    // saves its first record (its transaction still open, the code's lock
    // taken as a save takes it) while this station saves one: this save
    // waits and replaces it; one record.
    void twoStationsSavingABooksFirstRecordLeaveOne()
    {
        book(QStringLiteral("978N"), 10000, 60, 1);
        StockBatch in(Kind::StockIn, {});
        QVERIFY(in.scan(QStringLiteral("978N"), QStringLiteral("75")).done());
        OtherStation other;
        PostingResult mine;
        other.run({{keyLockFirst(shopDb().dialect(), QStringLiteral("進書")), {QStringLiteral("978N")}},
                   {QStringLiteral("INSERT INTO 進書 (日期, 國際書碼, 書名, 數量) VALUES ('2026-05-18', '978N', '對面', 5)"), {}}},
                  [&] { mine = in.save(QStringLiteral("店員")); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY2(mine.done(), qPrintable(mine.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '978N'")), 1);
        // The other station's row had 5 copies and this one scanned 1, so the value shows whose
        // record remained.
        QCOMPARE(count(QStringLiteral("SELECT 數量 FROM 進書 WHERE 國際書碼 = '978N'")), 1);
    }

    void emptySaveIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("stock-in") << int(Kind::StockIn) << "尚無〔進書記錄〕,　無法進行〔儲存本次進書〕";
        QTest::newRow("return") << int(Kind::Return) << "尚無〔退書記錄〕,　無法進行〔儲存本次退書〕";
    }
    void emptySaveIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        StockBatch batch(Kind(kind), {});
        const PostingResult r = batch.save(QStringLiteral("店員"));
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
        // A refused save leaves the record table of its kind untouched.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + batch.recordTable()), 0);
    }

    void returnLowersStockAndStampsTheRemark_data()
    {
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<int>("returned");
        QTest::addColumn<qint64>("left");
        QTest::newRow("5 less 2") << QVariant(5) << 2 << qint64(3);
        // The stock left by a return does not go below 0: -5 less 2 gives 0, and so does 1 less 3.
        QTest::newRow("-5 less 2") << QVariant(-5) << 2 << qint64(0);
        QTest::newRow("1 less 3") << QVariant(1) << 3 << qint64(0);
        // A NULL stock counts as 0 and is written back as 0, not left NULL.
        QTest::newRow("null less 1") << QVariant() << 1 << qint64(0);
    }
    void returnLowersStockAndStampsTheRemark()
    {
        QFETCH(QVariant, stock);
        QFETCH(int, returned);
        QFETCH(qint64, left);
        book(QStringLiteral("978A"), 10000, 60, stock, QStringLiteral("書況良好"));
        stockedIn(QStringLiteral("978A"), 5, 60);
        // An earlier return of the same book. The save replaces it, so the table ends with one row
        // holding the copies returned now, not 7 more.
        exec(QStringLiteral("INSERT INTO 退書 (國際書碼, 數量) VALUES ('978A', 7)"));
        StockBatch back(Kind::Return, {});
        for (int i = 0; i < returned; ++i)
            QVERIFY(back.scan(QStringLiteral("978A"), QStringLiteral("100")).done());
        const PostingResult r = back.save(QStringLiteral("店員"));
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("本次退書：1筆　,　已成功寫入"));
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍")), left);
        // The stamp is appended after the old remark and a space, with the month first, using the
        // time fixed in init().
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 店內書籍")).toString(),
                 QStringLiteral("書況良好 已退書 05-18-2026 09:05:03"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退書")), 1);
        QCOMPARE(count(QStringLiteral("SELECT 數量 FROM 退書")), returned);
        QCOMPARE(count(QStringLiteral("SELECT 合計 FROM 退書")), 60 * returned);
    }

    void returnOfABookGoneFromTheCatalogueKeepsItsRecord()
    {
        stockedIn(QStringLiteral("978G"), 1, 50);
        StockBatch back(Kind::Return, {});
        // The scan succeeds with no catalogue row, since a return is looked up in 進書. At the save
        // there is no book whose stock could be lowered, yet the record is written and counted.
        QVERIFY(back.scan(QStringLiteral("978G"), QStringLiteral("100")).done());
        const PostingResult r = back.save(QStringLiteral("店員"));
        QVERIFY(r.done());
        QCOMPARE(r.count, 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退書")), 1);
    }

    void aFailedReturnSaveWritesNothingAndKeepsTheBatch()
    {
        book(QStringLiteral("978A"), 10000, 60, 4);
        book(QStringLiteral("978B"), 10000, 60, 4);
        stockedIn(QStringLiteral("978A"), 1, 60);
        stockedIn(QStringLiteral("978B"), 1, 60);
        StockBatch back(Kind::Return, {});
        QVERIFY(back.scan(QStringLiteral("978A"), QStringLiteral("100")).done());
        QVERIFY(back.scan(QStringLiteral("978B"), QStringLiteral("100")).done());
        // The stock pass cannot run: the records written before it go too.
        exec(QStringLiteral("INSERT INTO 退書 (國際書碼, 數量) VALUES ('978B', 1)"));
        // A missing book alone does not fail a return, as the test above shows; a missing table
        // does.
        exec(QStringLiteral("DROP TABLE 店內書籍"));
        const PostingResult r = back.save(QStringLiteral("店員"));
        QVERIFY(r.failed());
        // The single row is the 978B record inserted by hand. Had the save's writes remained,
        // there would be two, one for each book; had only its removal of the old record remained,
        // there would be none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退書")), 1);
        // Both staged lines survive the failure, so the batch can be saved again without
        // rescanning.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退書暫存")), 2);
    }

    void pickListByCategoryAndCreationDay()
    {
        book(QStringLiteral("978A"), 10000, 60);
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 類別, 建檔日期) VALUES ('978X', '小說', '2026-05-01'), "
                            "('978Y', '漫畫', '2026-04-30')"));
        // The first day belongs to the range, since 978A was created on 2026-05-01 itself. 978Y
        // misses it by one day, and 978X has the right day but another category.
        const auto books = StockBatch::categoryBooks(QStringLiteral("漫畫"), QDate(2026, 5, 1), QDate(2026, 5, 31));
        QVERIFY(books);
        QCOMPARE(books->size(), 1);
        QCOMPARE(books->at(0).code, QStringLiteral("978A"));
        QCOMPARE(books->at(0).purchasePrice, 60);
        // Days in reverse order are not an error: the result is present but empty, which is
        // different from a query that failed.
        const auto none = StockBatch::categoryBooks(QStringLiteral("漫畫"), QDate(2026, 5, 31), QDate(2026, 5, 1));
        QVERIFY(none && none->isEmpty());
    }
};

// The tests run without a GUI application, so StockBatch and what it uses here must not need
// widgets.
QTEST_GUILESS_MAIN(TestStockBatch)
#include "tstdb_stockbatch.moc"
