// Building and correcting the catalogue from this shop's copy of the shared
// book library, on both backends: the bar-code workbook, the correction by
// standard code, the staged purchase price and the staged transfer; the
// workbook and the transfer as they run in a window, off the screen's thread
// on a connection of their own, and the transfer stopped there part way.
#include "TestShop.h"
#include "RunAsJob.h"
#include "RefusingTrigger.h"
#include "ShopRows.h"
#include "XlsxFixture.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "books/BookWorkbook.h"
#include "counter/CatalogSearch.h"
#include "db/BackgroundJob.h"
#include "db/Transaction.h"
#include "library/BarcodeImport.h"
#include "library/CatalogueCorrection.h"
#include "library/LibraryStaging.h"
#include "library/LibraryStore.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace ShopRows;

namespace {

// Builds a complete library row. Stock 5, shelf A1 and shop code S1 are there to be noticed: the
// imports below expect other stock figures and an empty shop code, so a value copied by mistake
// shows up.
LibraryRecord record(const QString &code, const QString &title, const QDate &made = QDate(2020, 1, 2))
{
    LibraryRecord r;
    r.CRDATE = made;
    r.INTERBKBAR = code;
    r.CLASSES = QStringLiteral("漫畫");
    r.BKName = title;
    r.ASERIES = QStringLiteral("系列甲");
    r.PENSTER = QStringLiteral("某作者");
    r.BKCONCERN = QStringLiteral("出版社乙");
    r.PORGY = QStringLiteral("3");
    r.MARKSPRICE = QStringLiteral("100");
    r.REPERTORY = QStringLiteral("5");
    r.ARKS = QStringLiteral("A1");
    r.STOREBKBAR = QStringLiteral("S1");
    return r;
}

// Fills the shop's copy of the library. The codes of one call must differ from each other and from
// those already stored, because a repeat fails the comparison.
void library(const QList<LibraryRecord> &records)
{
    Library::LocalStore local;
    for (const LibraryRecord &r : records)
        QCOMPARE(local.addIfAbsent(r), Library::Added::Added);
}

// Compares the code exactly as stored, so a book kept as 978957/1000004 is not counted under
// 9789571000004.
qint64 books(const QString &code)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ?"), {code});
}

}  // namespace

// init gives each data row a new shop, a fixed clock and a staff name. Most tests first fill the
// library copy, then plant books or a workbook, run one operation and read the tables back. The
// temporary directory is shared by all tests, so a test writes its workbook before using it.
class TestLibraryCatalogue : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QTemporaryDir dir;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // A fixed day, so that a book made from a record without a date can be checked against the
        // literal 2025-05-06.
        Clock::set(QDateTime(QDate(2025, 5, 6), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員甲");
    }
    void cleanup() { shop.reset(); }

    // ---- the correction -------------------------------------------------------------

    void standardCode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("code");
        QTest::newRow("13 digits") << QStringLiteral("9789570000001") << QStringLiteral("9789570000001");
        QTest::newRow("12 digits") << QStringLiteral("978957000000") << QStringLiteral("978957000000");
        // One digit under the shorter accepted length. The empty result stands for "not a standard
        // code".
        QTest::newRow("11 digits") << QStringLiteral("97895700000") << QString();
        QTest::newRow("ten digits") << QStringLiteral("9570000001") << QString();
        // Outer blanks and the slash are removed before counting: six digits and seven digits make
        // 13.
        QTest::newRow("a slash taken out") << QStringLiteral(" 978957/0000001 ") << QStringLiteral("9789570000001");
        // 13 characters as stored, but 11 digits once the slashes are out, so the length has to be
        // judged after the removal and not before.
        QTest::newRow("slashes leave 11") << QStringLiteral("978/957/00000") << QString();
        // Hyphens are not taken out as slashes are, so this code is not standard although its
        // digits alone would number 11.
        QTest::newRow("hyphens") << QStringLiteral("978-957-00000-1") << QString();
        // 12 characters, a length that would pass, so it is the letter that rules the code out.
        QTest::newRow("closing X") << QStringLiteral("95700000000X") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void standardCode()
    {
        QFETCH(QString, stored);
        QFETCH(QString, code);
        QCOMPARE(CatalogueCorrection::standardCode(stored), code);
    }

    void correctionCountsAndKeepsTheShopsDate()
    {
        // The record has no date, its title has an apostrophe and its category differs from the
        // book's: three things the second book checks at once.
        LibraryRecord undated = record(QStringLiteral("9789570000002"), QStringLiteral("It's 新"), QDate());
        undated.CLASSES = QStringLiteral("小說");
        library({record(QStringLiteral("9789570000001"), QStringLiteral("正確書名")), undated});
        const auto add = [](const QString &code, const QString &title) {
            // Volume and price are stored in hundredths, so 100 is volume 1 and 5000 is a price of
            // 50. Shelf Z9 and stock 4 belong to the shop and must come through the correction
            // unchanged.
            exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 櫃位, 庫存, 集數, 定價) "
                                "VALUES ('2018-08-08', ?, '漫畫', ?, 'Z9', 4, 100, 5000)"),
                 {code, title});
        };
        add(QStringLiteral("9789570000001"), QStringLiteral("錯的書名"));
        add(QStringLiteral("9789570000002"), QStringLiteral("舊書名"));
        add(QStringLiteral("9789570000003"), QStringLiteral("總庫沒有"));  // standard, not in the library
        add(QStringLiteral("957-000"), QStringLiteral("非標準"));
        // An empty category walks the whole catalogue, and false leaves 類別 alone. Four books are
        // walked: three with standard codes, of which the library knows two, and one code that is
        // not standard.
        const CatalogueCorrection::Counts c = CatalogueCorrection::correct(QString(), false);
        QCOMPARE(c.corrected, 2);
        QCOMPARE(c.standard, 3);
        QCOMPARE(c.notStandard, 1);
        QCOMPARE(c.walked, 4);
        QCOMPARE(c.failed, 0);
        Recordset one = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = '9789570000001'"));
        QCOMPARE(one.text(QStringLiteral("書名")), QStringLiteral("正確書名"));
        QCOMPARE(one.text(QStringLiteral("建檔日期")), QStringLiteral("2020-01-02"));
        QCOMPARE(one.money(QStringLiteral("定價")), Money::whole(100));
        QCOMPARE(one.text(QStringLiteral("櫃位")), QStringLiteral("Z9"));
        QCOMPARE(one.integer(QStringLiteral("庫存")), 4);
        Recordset two = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = '9789570000002'"));
        QCOMPARE(two.text(QStringLiteral("書名")), QStringLiteral("Its 新"));
        QCOMPARE(two.text(QStringLiteral("建檔日期")), QStringLiteral("2018-08-08"));  // the library has none
        QCOMPARE(two.text(QStringLiteral("類別")), QStringLiteral("漫畫"));            // not by category
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = '9789570000003'")).toString(),
                 QStringLiteral("總庫沒有"));
        // The counter's title search finds the books by their new titles only.
        const auto found = [](const QString &text) {
            // Returns the codes found for a text. The search relies on the stored title pieces, so
            // a correction that changed 書名 without them would still find the old title and miss
            // the new one.
            CatalogSearch::Query q;
            q.text = text;
            QStringList codes;
            for (const QVariantList &row : CatalogSearch::search(q).rows)
                codes << row.at(0).toString();
            return codes;
        };
        QCOMPARE(found(QStringLiteral("正確")), QStringList{QStringLiteral("9789570000001")});
        // The search text is in lower case while the corrected title is "Its 新": letter case does
        // not matter, and the apostrophe is gone from the title.
        QCOMPARE(found(QStringLiteral("its")), QStringList{QStringLiteral("9789570000002")});
        QCOMPARE(found(QStringLiteral("錯")), QStringList{});
        QCOMPARE(found(QStringLiteral("舊書")), QStringList{});

        // By category: only that category's books, and 類別 taken too.
        const CatalogueCorrection::Counts k = CatalogueCorrection::correct(QStringLiteral("漫畫"), true);
        // The first run left every 類別 as it was, so all four books still belong to 漫畫. This run
        // then moves the second to 小說, the category of its record.
        QCOMPARE(k.walked, 4);
        QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 店內書籍 WHERE 國際書碼 = '9789570000002'")).toString(),
                 QStringLiteral("小說"));
    }

    // The library is read a batch of codes at a time: over several batches
    // each book still meets its own record, two books of one code both take
    // it, a stored code with a slash meets the record of its standard code,
    // and a code the library lacks keeps the book as it was.
    void correctionAcrossBatches()
    {
        // Two full batches and a part of a third, so a book matched to a record of the wrong batch
        // would be seen. The sum is even whatever the batch size, which the count n / 2 further
        // down relies on.
        const int n = CatalogueCorrection::kBatch * 2 + 200;
        const auto code = [](int i) { return QString::number(9789571000000LL + i); };
        QList<LibraryRecord> records;
        // Only even numbers get a record; the odd ones are the codes the library lacks, spread
        // through every batch.
        for (int i = 0; i < n; i += 2)
            records << record(code(i), QStringLiteral("新") + QString::number(i));
        library(records);
        {
            // One transaction around all the inserts saves a commit for each of them.
            Transaction tx;
            const auto add = [](const QString &stored) {
                exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 類別, 書名, 集數) VALUES (?, '漫畫', '舊', 100)"), {stored});
            };
            for (int i = 0; i < n; ++i)
                add(code(i));
            // A second book under a code already added. It is corrected only if the code has a
            // record, so the expected total needs kBatch to be even.
            add(code(CatalogueCorrection::kBatch));
            // Without its slash this is 9789571000004, the code of number 4, so the book must take
            // the title 新4 while its stored code keeps the slash.
            add(QStringLiteral("978957/1000004"));
            QVERIFY(tx.commit());
        }
        const CatalogueCorrection::Counts c = CatalogueCorrection::correct(QString(), false);
        // All n numbered books and the two extra ones are standard. Corrected are the n / 2 even
        // ones and both extras, whose codes have records.
        QCOMPARE(c.walked, n + 2);
        QCOMPARE(c.standard, n + 2);
        QCOMPARE(c.corrected, n / 2 + 2);
        QCOMPARE(c.failed, 0);
        // The first book of each kind, the number at a batch's length and the last two, where an
        // error in cutting the batches would show.
        for (const int i : {0, 1, CatalogueCorrection::kBatch, n - 2, n - 1}) {
            const QString want = i % 2 ? QStringLiteral("舊") : QStringLiteral("新") + QString::number(i);
            // Compares the books that have the wanted title with all the books of that code, so
            // for the doubled code both must be right, not just one.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ? AND 書名 = ?"), {code(i), want}),
                     books(code(i)));
        }
        QCOMPARE(books(code(CatalogueCorrection::kBatch)), 2);
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = '978957/1000004'")).toString(),
                 QStringLiteral("新4"));
    }

    // What a walk leaves when a book is in line with its record already or
    // differs in part: every corrected column as the record has it, whatever
    // else the book holds; a null text and an empty one kept apart either
    // way; a record without date, volume or price leaving the book's own; the
    // title pieces following a new title or volume. Each case is two books
    // of one batch, so books that change the same columns are written together.
    void correctionWritesWhatDiffers()
    {
        // Nulls that carry a type, bound as SQL NULL for a text and for a number. An empty string
        // would be a different value, and the cases below depend on the difference.
        const QVariant null = QVariant(QMetaType(QMetaType::QString));
        const QVariant noNumber = QVariant(QMetaType(QMetaType::LongLong));
        // 書名, 作者, 出版社, 系列, 建檔日期, 集數, 定價 (hundredths) of the book
        // before, of the record (BKName, PENSTER, BKCONCERN, ASERIES, CRDATE,
        // PORGY, MARKSPRICE) and of the book after.
        const QVariantList line{QStringLiteral("書"), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                                QStringLiteral("2020-01-02"), 300, 10000};
        // Returns a copy with one position changed. The list is taken by value, so line itself
        // stays the common starting point, and calls can be nested to change several columns.
        const auto with = [](QVariantList values, int at, const QVariant &v) {
            values[at] = v;
            return values;
        };
        // The three lists share one order of columns, so that a position means the same thing in
        // the book, the record and the expected result.
        struct Case {
            QString name;
            QVariantList book, record, after;
        };
        const QList<Case> cases{
            {QStringLiteral("in line"), line, line, line},
            {QStringLiteral("title"), with(line, 0, QStringLiteral("舊書")), line, line},
            {QStringLiteral("author"), with(line, 1, QStringLiteral("丁")), line, line},
            {QStringLiteral("volume"), with(line, 5, 100), line, line},
            {QStringLiteral("title and price"), with(with(line, 0, QStringLiteral("舊")), 6, 5000), line, line},
            {QStringLiteral("null series, empty in the record"), with(line, 3, null), with(line, 3, QStringLiteral("")),
             with(line, 3, QStringLiteral(""))},
            {QStringLiteral("empty series, null in the record"), with(line, 3, QStringLiteral("")), with(line, 3, null),
             with(line, 3, null)},
            {QStringLiteral("record without date, volume and price"),
             {QStringLiteral("舊"), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
              QStringLiteral("2018-08-08"), 100, 5000},
             with(with(with(line, 4, null), 5, noNumber), 6, noNumber),
             {QStringLiteral("書"), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
              QStringLiteral("2018-08-08"), 100, 5000}},
        };
        // Case number times ten plus the copy number: the case at position 3 has the codes
        // 9789572000030 and 9789572000031. No two books share a code.
        const auto code = [](qsizetype c, int copy) { return QString::number(9789572000000LL + c * 10 + copy); };
        {
            Transaction tx;
            for (qsizetype i = 0; i < cases.size(); ++i)
                for (int copy = 0; copy < 2; ++copy) {
                    // The code is appended to a copy of the case's values, to fill the eighth
                    // placeholder. The record below gets the same code in the same way, which is
                    // what pairs the two.
                    QVariantList book = cases.at(i).book;
                    book << code(i, copy);
                    exec(QStringLiteral("INSERT INTO 店內書籍 (書名, 作者, 出版社, 系列, 建檔日期, 集數, 定價, 國際書碼, 類別, 櫃位) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '漫畫', 'Z9')"),
                         book);
                    QVariantList record = cases.at(i).record;
                    record << code(i, copy);
                    exec(QStringLiteral("INSERT INTO STOREBKS (BKName, PENSTER, BKCONCERN, ASERIES, CRDATE, PORGY, "
                                        "MARKSPRICE, INTERBKBAR, CLASSES) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '小說')"),
                         record);
                }
            QVERIFY(tx.commit());
        }
        const CatalogueCorrection::Counts c = CatalogueCorrection::correct(QString(), false);
        // All eight cases count twice, giving 16. The pair that was in line from the start is
        // included: corrected means in agreement with the record, not written.
        QCOMPARE(c.corrected, 2 * cases.size());
        QCOMPARE(c.failed, 0);
        // Writes null as a bare word and texts in quotes, so a null and an empty text differ in
        // the comparison. toString() alone would make both of them empty.
        const auto shown = [](const QVariantList &values) {
            QStringList out;
            for (const QVariant &v : values)
                out << (v.isNull() ? QStringLiteral("null") : QLatin1Char('"') + v.toString() + QLatin1Char('"'));
            return out.join(QLatin1Char(' '));
        };
        for (qsizetype i = 0; i < cases.size(); ++i)
            for (int copy = 0; copy < 2; ++copy) {
                Recordset b = MSSQLMod::OpenSqlRs(
                    QStringLiteral("SELECT 書名, 作者, 出版社, 系列, 建檔日期, 集數, 定價, 類別, 櫃位 FROM 店內書籍 WHERE 國際書碼 = ?"),
                    {code(i, copy)});
                QVariantList now;
                // The first seven selected columns stand in the order of the case lists. The last
                // two, category and shelf, are checked on their own.
                for (int f = 0; f < 7; ++f)
                    now << b.value(f);
                QVariantList after = cases.at(i).after;
                // The case's name is part of both strings, so a failed comparison says which case
                // it was.
                QCOMPARE(QString(cases.at(i).name + QStringLiteral(": ") + shown(now)),
                         QString(cases.at(i).name + QStringLiteral(": ") + shown(after)));
                QCOMPARE(b.text(QStringLiteral("類別")), QStringLiteral("漫畫"));  // not by category
                QCOMPARE(b.text(QStringLiteral("櫃位")), QStringLiteral("Z9"));
            }
        // Every book's title pieces are those of its title and volume now:
        // "書" alone, or "舊" gone with the old title.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書名字對 p, 店內書籍 b WHERE b.rid = p.書籍 "
                                      "AND (p.書名 <> b.書名 OR p.集數 <> b.集數)")),
                 0);
        // The one-character title 書 gives a single piece, so 16 books have 16 of them. The same
        // total without the condition on the next line shows that no piece of an old title was
        // left behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書名字對 WHERE 字對 = '書'")), 2 * cases.size());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書名字對")), 2 * cases.size());
        // The pieces carry the volume too. Seven of the eight cases end at volume 300; the last
        // keeps the book's own volume of 100 because its record has none, which leaves 2 x 7 = 14.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書名字對 WHERE 集數 = 300")), 2 * (cases.size() - 1));
    }

    // A book in line with its record is not written at all: with every
    // change to the catalogue refused, the books in line are still counted
    // corrected, and the two whose title differs (written together, then
    // each alone) are counted failed with the first one's code and keep
    // their titles.
    void correctionLeavesBooksInLineUnwritten()
    {
        const auto code = [](int i) { return QString::number(9789573000000LL + i); };
        QList<LibraryRecord> records;
        for (int i = 0; i < 5; ++i)
            records << record(code(i), QStringLiteral("書") + QString::number(i));
        library(records);
        // Every column is written as record() would give it, with volume 3 as 300 and price 100 as
        // 10000. Only the titles of numbers 3 and 4 differ, so these two are the only books that
        // need an update.
        for (int i = 0; i < 5; ++i)
            exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 系列, 作者, 出版社, 集數, 定價) "
                                "VALUES ('2020-01-02', ?, '漫畫', ?, '系列甲', '某作者', '出版社乙', 300, 10000)"),
                 {code(i), (i < 3 ? QStringLiteral("書") : QStringLiteral("舊")) + QString::number(i)});
        // Planted after the inserts and set on updates, so the books can be prepared first and any
        // later change to one of them is refused.
        RefusingTrigger::plant(QStringLiteral("店內書籍"), QStringLiteral("UPDATE"));
        const CatalogueCorrection::Counts c = CatalogueCorrection::correct(QString(), false);
        QCOMPARE(c.walked, 5);
        // Numbers 0 to 2 can be counted as corrected only if no update was tried on them, since
        // the trigger would have refused it.
        QCOMPARE(c.corrected, 3);
        QCOMPARE(c.failed, 2);
        // The message starts with the code of the first book refused and goes on with the
        // database's own reason, here the trigger's text.
        QVERIFY2(c.failure.startsWith(code(3) + QStringLiteral(": ")), qPrintable(c.failure));
        QVERIFY2(c.failure.contains(QStringLiteral("refused")), qPrintable(c.failure));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 書名 LIKE '舊%'")), 2);
    }

    // ---- staging and the transfer ----------------------------------------------------

    void stagedPurchasePrice_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cost");
        // 50 % of 5 is 2.5 and becomes 2, while 50 % of 7 is 3.5 and becomes 4: a half goes to the
        // even neighbour. Ordinary rounding up would give 3 in the first case.
        QTest::newRow("50 % of 5: half to even") << QStringLiteral("50") << QStringLiteral("5") << QStringLiteral("2");
        QTest::newRow("50 % of 7: half to even") << QStringLiteral("50") << QStringLiteral("7") << QStringLiteral("4");
        QTest::newRow("100 % of 180") << QStringLiteral("100") << QStringLiteral("180") << QStringLiteral("180");
        QTest::newRow("price no number") << QStringLiteral("100") << QStringLiteral("abc") << QStringLiteral("0");
        // 40000 is more than a signed 16-bit number can hold, so the result must not be worked out
        // in one.
        QTest::newRow("past 16 bits") << QStringLiteral("100") << QStringLiteral("40000") << QStringLiteral("40000");
        // The leading number counts and the text after it does not: 75 % of 99.5 is 74.625,
        // rounded to 75.
        QTest::newRow("leading numbers") << QStringLiteral("75折") << QStringLiteral("99.5元") << QStringLiteral("75");
    }
    void stagedPurchasePrice()
    {
        QFETCH(QString, rate);
        QFETCH(QString, price);
        QFETCH(QString, cost);
        QCOMPARE(LibraryStaging::purchasePrice(rate, price), cost);
    }

    void stagingTakesOverridesAndDefaults()
    {
        LibraryStaging::Attributes a;
        // What the user sets for the whole list: stock 2 and a purchase rate of 90, with the title
        // and shelf overrides below. An attribute left empty lets the record's own value or a
        // default through, as with the category in row[3].
        a.Txt[0] = QStringLiteral("2");
        a.Txt[11] = QStringLiteral("90");
        a.title = QStringLiteral(" 新名 ");
        a.shelf = QStringLiteral("B2");
        const LibraryStaging::StagedRow row =
            LibraryStaging::stage(record(QStringLiteral("9789570000001"), QStringLiteral("原名"), QDate()), a, 7,
                                  QDate(2017, 3, 3));
        QCOMPARE(row[0], QStringLiteral("7"));
        // The record has no date, and the staged row takes this fixed day, not the day handed to
        // stage().
        QCOMPARE(row[1], QStringLiteral("2016/1/1"));
        QCOMPARE(row[3], QStringLiteral("漫畫"));
        QCOMPARE(row[4], QStringLiteral("B2"));
        QCOMPARE(row[5], QStringLiteral("新名"));
        // Stock 2 from the attributes, not the record's 5. The title above it has lost its
        // surrounding blanks.
        QCOMPARE(row[11], QStringLiteral("2"));
        QCOMPARE(row[22], QStringLiteral("90"));
        // The purchase price worked out from rate and price: 90 % of 100 is 90.
        QCOMPARE(row[23], QStringLiteral("90"));
        QCOMPARE(row[21], QStringLiteral("新臺幣"));
    }

    void transferAddsEachCodeOnce_data()
    {
        QTest::addColumn<bool>("asJob");
        QTest::newRow("here") << false;
        QTest::newRow("as a job") << true;
    }
    void transferAddsEachCodeOnce()
    {
        QFETCH(bool, asJob);
        // One code is in the catalogue already. The other has only a stock-in row, which must not
        // make it a repeat: presence is judged by the catalogue.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名) VALUES ('9789570000009', '店裡有')"));
        exec(QStringLiteral("INSERT INTO 進書 (國際書碼, 書名, 數量, 單價, 合計) VALUES ('9789570000001', '舊進書', 1, 10, 10)"));
        LibraryStaging::Attributes a;
        a.Txt[0] = QStringLiteral("2");
        a.Txt[11] = QStringLiteral("90");
        a.Txt[7] = QStringLiteral("15");
        a.Txt[8] = QStringLiteral("12");
        a.Txt[9] = QStringLiteral("1");
        QList<LibraryStaging::StagedRow> rows;
        // The same code twice and a code the shop holds. The second row must be found a repeat
        // although its book did not exist before the transfer began.
        rows << LibraryStaging::stage(record(QStringLiteral("9789570000001"), QStringLiteral("甲")), a, 1, Clock::today())
             << LibraryStaging::stage(record(QStringLiteral("9789570000001"), QStringLiteral("甲")), a, 2, Clock::today())
             << LibraryStaging::stage(record(QStringLiteral("9789570000009"), QStringLiteral("乙")), a, 3, Clock::today());
        QString log;
        LibraryStaging::Totals t;
        runMaybeAsJob(asJob, [&](BackgroundJob *job) {
            // The callback gets the whole log so far each time, not only the newest line, so
            // assigning it leaves the complete text at the end.
            t = LibraryStaging::transfer(rows, true, [&](const QString &l) {
                log = l;
                return true;
            }, job);
        });
        QCOMPARE(t.created, 1);
        QCOMPARE(t.repeats, 2);
        // Each staged row ends in exactly one of the three totals, so their sum is the number of
        // rows: 1 + 2 + 0 = 3.
        QCOMPARE(t.created + t.repeats + t.failed, qint64(rows.size()));
        QCOMPARE(LibraryStaging::summary(t), QStringLiteral("計  轉入:1本 , 重複:2本"));
        QCOMPARE(log, QStringLiteral("1.檢查<國際書碼:9789570000001>...o (建立) 甲/3集\r\n"
                                     "2.檢查<國際書碼:9789570000001>...x (重複)\r\n"
                                     "3.檢查<國際書碼:9789570000009>...x (重複)\r\n"));
        QCOMPARE(books(QStringLiteral("9789570000001")), 1);
        Recordset b = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = '9789570000001'"));
        // 15, 12 and 1 are the attributes 7, 8 and 9 set above; the stock of 2 is attribute 0. The
        // record's shop code S1 is not carried over.
        QCOMPARE(b.integer(QStringLiteral("租金")), 15);
        QCOMPARE(b.integer(QStringLiteral("內租金")), 12);
        QCOMPARE(b.integer(QStringLiteral("折扣")), 1);
        QCOMPARE(b.integer(QStringLiteral("庫存")), 2);
        QCOMPARE(b.text(QStringLiteral("店內書碼")), QString());
        // The earlier stock-in row stays; one row for the book added: 數量 x 單價.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '9789570000001'")), 2);
        // count() returns the single number a query yields, here the amount itself: 2 copies at 90
        // make 180.
        QCOMPARE(count(QStringLiteral("SELECT 合計 FROM 進書 WHERE 國際書碼 = '9789570000001' AND 書名 = '甲'")), 180);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '9789570000009'")), 0);
    }

    // A stop asked once the second book is in: the two books stay whole (each
    // with its stock-in row), the third is not written, and the totals count
    // the two rows handled.
    void transferStoppedBetweenBooks()
    {
        QList<LibraryStaging::StagedRow> rows;
        for (int i = 1; i <= 3; ++i)
            rows << LibraryStaging::stage(record(QStringLiteral("978957000000%1").arg(i), QStringLiteral("書%1").arg(i)),
                                          LibraryStaging::Attributes(), i, Clock::today());
        QString log;
        LibraryStaging::Totals t;
        BackgroundJob job;
        const BackgroundJob::Outcome outcome = job.run([&](BackgroundJob &j) {
            t = LibraryStaging::transfer(rows, true, [&](const QString &l) {
                log = l;
                // As the text holds all lines so far, two line ends mean that the second row has
                // just been handled. The callback goes on returning true, so only the job's stop
                // can end the transfer.
                if (l.count(QLatin1Char('\n')) == 2)
                    j.stop();
                return true;
            }, &j);
        });
        QCOMPARE(outcome, BackgroundJob::Outcome::Stopped);
        QCOMPARE(t.created, 2);
        QCOMPARE(t.created + t.repeats + t.failed, 2);
        QCOMPARE(log.count(QLatin1Char('\n')), 2);
        QCOMPARE(books(QStringLiteral("9789570000001")), 1);
        QCOMPARE(books(QStringLiteral("9789570000002")), 1);
        QCOMPARE(books(QStringLiteral("9789570000003")), 0);
        // One stock-in row for each of the two books: the stop fell between books and did not part
        // a book from its purchase.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 2);
    }

    // ---- the bar-code workbook --------------------------------------------------------

    // The same workbook as an Excel 97-2003 file (fixtures/codes.xls, made by
    // fixtures/make_codes.py) and as an .xlsx written here.
    void barcodeWorkbook_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asJob");
        QTest::newRow("xls") << QStringLiteral("xls") << false;
        QTest::newRow("xlsx") << QStringLiteral("xlsx") << false;
        QTest::newRow("xlsx as a job") << QStringLiteral("xlsx") << true;
    }
    void barcodeWorkbook()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asJob);
        // The first record has no date, so its book must get the clock's day. The second code ends
        // in X, which this import accepts, although standardCode above refuses a code with an X.
        library({record(QStringLiteral("9789570000001"), QStringLiteral("甲"), QDate()),
                 record(QStringLiteral("978957000000X"), QStringLiteral("乙"))});
        // In the catalogue but not in the library copy. The workbook names this code too, and the
        // import counts it both as present and as lost.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名) VALUES ('9789570000077', '店裡有')"));
        QString path = QFINDTESTDATA("fixtures/codes.xls");
        if (kind == QStringLiteral("xlsx")) {
            path = dir.filePath(QStringLiteral("codes.xlsx"));
            // Writes the sheet with a heading row, a number column and the codes in column B. The
            // six codes cover a new book, an X code, a repeat, a code of 12 characters, a book
            // only the shop has, and one found nowhere.
            QVERIFY(XlsxFixture::write(path, {qMakePair(QStringLiteral("條碼"),
                                                        XlsxFixture::Rows{{QStringLiteral("序"), QStringLiteral("書碼")},
                                                                          {1, QStringLiteral("9789570000001")},
                                                                          {2, QStringLiteral("978957000000X")},
                                                                          {3, QStringLiteral("9789570000001")},
                                                                          {4, QStringLiteral("978957000001")},
                                                                          {5, QStringLiteral("9789570000077")},
                                                                          {6, QStringLiteral("9789570000088")}})}));
        }
        QVERIFY(!path.isEmpty());
        BarcodeImport::Input in{path, QStringLiteral("條碼"), QStringLiteral("自訂類"), QStringLiteral("B")};
        QCOMPARE(BarcodeImport::check(in), QString());
        BarcodeImport::Counts c;
        QString error;
        bool read = false;
        // The counts and the error are filled on the job's thread in the third variant. They are
        // read only after runMaybeAsJob has returned.
        runMaybeAsJob(asJob, [&](BackgroundJob *job) { read = BarcodeImport::run(in, &c, &error, {}, job); });
        QVERIFY2(read, qPrintable(error));
        // Six rows, though the counts below add up to 7 (2 + 2 + 1 + 2), because 9789570000077 is
        // both present and lost. The counts are therefore not a division of the rows.
        QCOMPARE(c.rows, 6);
        QCOMPARE(c.created, 2);
        QCOMPARE(c.present, 2);  // the second 9789570000001 and 9789570000077
        QCOMPARE(c.invalid, 1);
        QCOMPARE(c.lost, 2);
        QCOMPARE(c.invalidList, QStringLiteral("1.無效書碼<978957000001>\r\n"));
        QCOMPARE(c.lostList, QStringLiteral("1.條碼<9789570000077>總書庫未找到,請手動建檔\r\n"
                                            "2.條碼<9789570000088>總書庫未找到,請手動建檔\r\n"));
        Recordset b = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = '9789570000001'"));
        QCOMPARE(b.RecordCount(), 1);
        // The day set in init. Category comes from the input and not from the record's 漫畫, while
        // shelf and shop code stay empty although the record has A1 and S1.
        QCOMPARE(b.text(QStringLiteral("建檔日期")), QStringLiteral("2025-05-06"));  // the record has no date
        QCOMPARE(b.text(QStringLiteral("類別")), QStringLiteral("自訂類"));
        QCOMPARE(b.text(QStringLiteral("櫃位")), QString());
        QCOMPARE(b.text(QStringLiteral("店內書碼")), QString());
        // One copy, not the record's stock of 5. The import makes catalogue entries without a
        // purchase, so the purchase price is 0 and 進書 stays empty.
        QCOMPARE(b.integer(QStringLiteral("庫存")), 1);
        QCOMPARE(b.integer(QStringLiteral("借出")), -1);
        QCOMPARE(b.integer(QStringLiteral("進價折數")), 100);
        QCOMPARE(b.integer(QStringLiteral("進價金額")), 0);
        QCOMPARE(b.text(QStringLiteral("時間")), QStringLiteral("00:00:00"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 0);

        // A sheet or a column that is not there: named, nothing written.
        BarcodeImport::Input noSheet = in;
        noSheet.sheet = QStringLiteral("沒有");
        QVERIFY(!BarcodeImport::run(noSheet, &c, &error));
        QVERIFY(error.contains(QStringLiteral("〔沒有〕")));
        BarcodeImport::Input noColumn = in;
        // A column number that is well formed, but the sheet has only two columns. This can be
        // known only once the workbook is open, so it is run() that reports it.
        noColumn.column = QStringLiteral("5");
        QVERIFY(!BarcodeImport::run(noColumn, &c, &error));
        QVERIFY(error.contains(QStringLiteral("沒有第5欄")));
        // The book planted at the start and the two created by the good run; the two refused runs
        // added nothing.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 3);
    }

    // Codes typed as numbers and shown with their leading zeros by the
    // cell's number format are the codes shown (0012345678905 was listed as
    // 無效書碼<12345678905>); LibreOffice-made (tests/io/fixtures/make_cells.py).
    void barcodeZerosOfTheFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << QFINDTESTDATA("fixtures/zeros.xls");
        QTest::newRow("xlsx") << QFINDTESTDATA("fixtures/zeros.xlsx");
    }
    void barcodeZerosOfTheFormat()
    {
        QFETCH(QString, file);
        // QFINDTESTDATA gives an empty path when the file is not found, so a missing fixture fails
        // here and not as a puzzling import error.
        QVERIFY(!file.isEmpty());
        library({record(QStringLiteral("0012345678905"), QStringLiteral("甲"), QDate()),
                 record(QStringLiteral("9789570000001"), QStringLiteral("乙"), QDate())});
        BarcodeImport::Input in{file, QStringLiteral("條碼"), QStringLiteral("自訂類"), QStringLiteral("A")};
        BarcodeImport::Counts c;
        QString error;
        QVERIFY2(BarcodeImport::run(in, &c, &error), qPrintable(error));
        // Both rows must be created with no code listed as invalid, and the book must be stored
        // with its two leading zeros, 13 characters in all.
        QCOMPARE(c.rows, 2);
        QCOMPARE(c.invalidList, QString());
        QCOMPARE(c.created, 2);
        QCOMPARE(books(QStringLiteral("0012345678905")), 1);
    }

    // A number cell that holds no code (a fraction, a number past 13 digits)
    // refuses the whole sheet, listing each; number cells of 13 digits are
    // codes, and nothing is written until every cell is read.
    void barcodeWorkbookWithWrongCells()
    {
        library({record(QStringLiteral("9789570000001"), QStringLiteral("甲"), QDate()),
                 record(QStringLiteral("9789570000002"), QStringLiteral("乙"), QDate())});
        const QString path = dir.filePath(QStringLiteral("wrong.xlsx"));
        // The data rows are a good code, a date, a fraction, an empty cell and a number of 14
        // digits. Only the fraction and the long number are named as wrong; the empty cell still
        // counts in the numbering, so the long number is row 5 and not row 4.
        QVERIFY(XlsxFixture::write(path, {qMakePair(QStringLiteral("條碼"),
                                                    XlsxFixture::Rows{{QStringLiteral("書碼")},
                                                                      {QStringLiteral("9789570000001")},
                                                                      {QDate(2024, 3, 5)},
                                                                      {1.5},
                                                                      {QVariant()},
                                                                      {99999999999999.0}})}));
        BarcodeImport::Input in{path, QStringLiteral("條碼"), QStringLiteral("自訂類"), QStringLiteral("1")};
        BarcodeImport::Counts c;
        QString error;
        QVERIFY(!BarcodeImport::run(in, &c, &error));
        QVERIFY2(error.startsWith(QStringLiteral("下列 2 個儲存格的內容不正確,沒有匯入任何資料:")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("第3筆資料(第1欄):〔條碼〕必須是整數")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("第5筆資料(第1欄):〔條碼〕必須介於 0 至 9999999999999")), qPrintable(error));
        // The good code in the first row was not written either: the refusal covers the whole
        // sheet.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);

        // The same file written again without wrong cells. A number of 12 digits lies within the
        // accepted range and so does not refuse the sheet, but as a code it is too short and goes
        // to the invalid list while the two others are created.
        QVERIFY(XlsxFixture::write(path, {qMakePair(QStringLiteral("條碼"),
                                                    XlsxFixture::Rows{{QStringLiteral("書碼")},
                                                                      {QStringLiteral("9789570000001")},
                                                                      {qint64(9789570000002)},
                                                                      {qint64(978957000003)}})}));
        QVERIFY2(BarcodeImport::run(in, &c, &error), qPrintable(error));
        QCOMPARE(c.created, 2);
        QCOMPARE(c.invalidList, QStringLiteral("1.無效書碼<978957000003>\r\n"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = '9789570000002'")), 1);
    }

    // A code a text formula gives, in an .xls LibreOffice saved with the
    // number 0 as its result: refused naming the cell (it was listed as
    // 無效書碼<0>), nothing written.
    void barcodeCellOfATextFormula()
    {
        library({record(QStringLiteral("9789570000022"), QStringLiteral("甲"), QDate())});
        const QString path = QFINDTESTDATA("../books/fixtures/cells_concatcode.xls");
        QVERIFY(!path.isEmpty());
        // The column can be given as a number: 2 is the column B that the refusal names.
        BarcodeImport::Input in{path, QStringLiteral("Sheet1"), QStringLiteral("自訂類"), QStringLiteral("2")};
        BarcodeImport::Counts c;
        QString error;
        QVERIFY(!BarcodeImport::run(in, &c, &error));
        // The expected text goes through wrongCellsMessage, so the test spells out only the line
        // about the cell and follows the frame that the book import puts around it.
        QCOMPARE(error, BookWorkbook::wrongCellsMessage({QStringLiteral(
            "第1筆資料(第2欄):〔條碼〕是文字公式,活頁簿卻存了數字做為它的結果:請在試算表中開啟活頁簿,另存為 .xlsx 格式後再匯入 "
            "(工作表 Sheet1 的儲存格 B2)")}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }

    // Cells LibreOffice saved (../books/fixtures/cells_*.xls and .xlsx) that
    // hold no code as the sheet shows it: refused naming the cell, nothing
    // written (#N/A was listed as 無效書碼<#N/A>). Columns named from 1 as the
    // book import names them (a column once read "第0欄").
    void barcodeRefusedCells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("refusal");
        // Each fixture exists in both formats. The same cell must be refused in both, though the
        // wording may depend on what the format stored.
        for (const QString &kind : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
            const bool xls = kind == QStringLiteral("xls");
            // The column is given as a letter here and as a number in the rows below; the message
            // names it by number either way.
            QTest::addRow("#N/A %s", qPrintable(kind))
                << "cells_nacode." + kind << "B"
                << "第1筆資料(第2欄):〔條碼〕是公式的錯誤值 #N/A,不是資料:請在試算表中改正這一格 (或改為它該有的值) 後再匯入 "
                   "(工作表 Sheet1 的儲存格 B2)";
            QTest::addRow("TRUE %s", qPrintable(kind))
                << "cells_truthtitle." + kind << "7" << "第1筆資料(第7欄):〔條碼〕必須是整數";
            // The two formats refuse a 17-digit number for different reasons: the .xls message
            // speaks of digits the sheet does not show, while the .xlsx number simply lies above
            // the highest 13-digit value.
            QTest::addRow("17 digits %s", qPrintable(kind))
                << "cells_digitscode." + kind << "2"
                << (xls ? QStringLiteral("第1筆資料(第2欄):〔條碼〕是 17 位數的數字,試算表只顯示它的前 15 位數:"
                                         "請在試算表中把這一欄設為文字格式,重新輸入後再匯入 (工作表 Sheet1 的儲存格 B2)")
                        : QStringLiteral("第1筆資料(第2欄):〔條碼〕必須介於 0 至 9999999999999"));
        }
    }
    void barcodeRefusedCells()
    {
        QFETCH(QString, file);
        QFETCH(QString, column);
        QFETCH(QString, refusal);
        const QString path = QFINDTESTDATA(QStringLiteral("../books/fixtures/") + file);
        QVERIFY(!path.isEmpty());
        library({record(QStringLiteral("9789570000021"), QStringLiteral("甲"), QDate())});
        BarcodeImport::Input in{path, QStringLiteral("Sheet1"), QStringLiteral("自訂類"), column};
        // The input passes check(), which shows that the refusal comes from the cells read by
        // run() and not from a wrong file, sheet or column.
        QCOMPARE(BarcodeImport::check(in), QString());
        BarcodeImport::Counts c;
        QString error;
        QVERIFY(!BarcodeImport::run(in, &c, &error));
        QCOMPARE(error, BookWorkbook::wrongCellsMessage({refusal}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }

    void barcodeChecks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        // An empty path in a row means the real file that barcodeChecks writes. This row names a
        // file that does not exist, with everything else valid, so only the file can be at fault.
        QTest::newRow("no file") << QStringLiteral("/nonexistent.xls") << QStringLiteral("S") << QStringLiteral("c")
                                 << QStringLiteral("1") << QStringLiteral("必須指定正確的 Excel 檔");
        // Column 0 is wrong as well, yet the message is about the sheet: the checks run in order
        // and the first one that fails is reported. The next row shows in the same way that the
        // category comes before the column.
        QTest::newRow("no sheet") << QString() << QString() << QStringLiteral("c") << QStringLiteral("0")
                                  << QStringLiteral("必須指定Excel - 工作表名稱");
        QTest::newRow("no category") << QString() << QStringLiteral("S") << QString() << QStringLiteral("0")
                                     << QStringLiteral("必須指定本批書碼將寫入哪一個{書籍類別}");
        QTest::newRow("column no number") << QString() << QStringLiteral("S") << QStringLiteral("c")
                                          << QStringLiteral("A1") << QStringLiteral("條碼所在欄位,必須指定正確!!");
        // Columns are named as the sheet names them: by letter, or from 1
        // (there is no column 0, which the box once took for A).
        QTest::newRow("column 0") << QString() << QStringLiteral("S") << QStringLiteral("c") << QStringLiteral("0")
                                  << QStringLiteral("條碼所在欄位,必須指定正確!!");
        // A small letter is taken like a capital one. An empty message means that the input
        // passes.
        QTest::newRow("column B") << QString() << QStringLiteral("S") << QStringLiteral("c") << QStringLiteral("b")
                                  << QString();
        // XFD is column 24 x 676 + 6 x 26 + 4 = 16384, the last an .xlsx sheet can have. XFE and
        // the number 16385 are the same column just past it, and both are refused.
        QTest::newRow("column XFD, the last") << QString() << QStringLiteral("S") << QStringLiteral("c")
                                              << QStringLiteral("XFD") << QString();
        QTest::newRow("column XFE") << QString() << QStringLiteral("S") << QStringLiteral("c") << QStringLiteral("XFE")
                                    << QStringLiteral("條碼所在欄位,必須指定正確!!");
        QTest::newRow("column 16385") << QString() << QStringLiteral("S") << QStringLiteral("c")
                                      << QStringLiteral("16385") << QStringLiteral("條碼所在欄位,必須指定正確!!");
        QTest::newRow("column below 0") << QString() << QStringLiteral("S") << QStringLiteral("c")
                                        << QStringLiteral("-1") << QStringLiteral("條碼所在欄位,必須指定正確!!");
        QTest::newRow("column a fraction") << QString() << QStringLiteral("S") << QStringLiteral("c")
                                           << QStringLiteral("1.5") << QStringLiteral("條碼所在欄位,必須指定正確!!");
        // The value is what counts: 1.0 is a whole number and passes, 1.5 is not.
        QTest::newRow("column 1.0 is 1") << QString() << QStringLiteral("S") << QStringLiteral("c")
                                         << QStringLiteral("1.0") << QString();
        // The books' 類別 column's limit, in characters.
        QTest::newRow("category past its column") << QString() << QStringLiteral("S") << QString(21, QChar(0x985E))
                                                  << QStringLiteral("1") << QStringLiteral("〔書籍類別〕最多 20 個字");
        // Each of these characters takes two QChars, so the category has a size() of 40 and still
        // passes. The limit of 20 has to be counted in characters, not in UTF-16 units.
        QTest::newRow("category of 20 Extension-B") << QString() << QStringLiteral("S")
                                                    << QString::fromUtf8("\xF0\xA0\x80\x8B").repeated(20)
                                                    << QStringLiteral("1") << QString();
    }
    void barcodeChecks()
    {
        QFETCH(QString, path);
        QFETCH(QString, sheet);
        QFETCH(QString, category);
        QFETCH(QString, column);
        QFETCH(QString, message);
        // A one-cell workbook is enough, since check() passes sheets and columns that this file
        // does not contain. What is really in the workbook is left to run().
        const QString file = dir.filePath(QStringLiteral("any.xlsx"));
        QVERIFY(XlsxFixture::write(file, XlsxFixture::Rows{{QStringLiteral("h")}}));
        QCOMPARE(BarcodeImport::check({path.isEmpty() ? file : path, sheet, category, column}), message);
    }
};

// Runs with a QCoreApplication and needs no screen. The moc output has to be included here because
// the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestLibraryCatalogue)
#include "tstdb_librarycatalogue.moc"
