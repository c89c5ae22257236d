// The book window's catalogue tools without a window, on both backends: the
// conditional search's statements, the date range, the duplicate removal, the
// creation-date tools, the three bulk update forms, the workbook and database
// file exports read back, and the rental-income analyses with their stop flag.
#include "TestShop.h"
#include "ShopRows.h"

#include "books/BulkUpdates.h"
#include "books/BookWorkbook.h"
#include "books/CatalogueExport.h"
#include "books/CatalogueRepairs.h"
#include "books/CatalogueSearch.h"
#include "books/RentalIncome.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "io/XlsRecordset.h"
#include "io/ZipReader.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <algorithm>

using BulkUpdates::Form;
using ShopRows::count;

// Qt Test calls init() and cleanup() around each test function and each data row, so a test starts
// on a shop holding just what it inserts itself. The slots ending in _data fill the table from
// which the slot of the same name fetches its arguments. Helpers that contain QVERIFY return void,
// because the macro leaves the enclosing function with a plain return.
class TestCatalogueTools : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Reads the first value of a statement directly from the shop's database, so a result is
    // checked against the stored rows and not through the tool that wrote them.
    static QVariant value(const QString &sql, const QVariantList &params = {}) { return shopDb().scalar(sql, params); }
    // Inside the class this member hides the count brought in from ShopRows by the using line
    // above. A value that is null or no number converts to 0.
    static qint64 count(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toLongLong(); }

    // code, title, category, 建檔日期, 庫存, 定價 (元), 套書, 年禁
    static void addBook(const QString &code, const QString &title, const QString &category, const QVariant &created,
                        int stock = 1, int price = 100, int set = 0, int adult = 0)
    {
        // Amounts are stored in hundredths: a price of 90 goes in as 9000 and the fixed 集數 of 100
        // stands for volume 1. B3 gets a null remark and the other codes a text, which the two
        // remark searches rely on. Adding a code twice repeats its 店內書碼 as well, since that is
        // derived from the code.
        QVERIFY(MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 櫃位, 建檔日期, 庫存, 定價, 集數, 套書, 年禁, 備註, 店內書碼, 時間) "
                           "VALUES (?, ?, ?, 'A1', ?, ?, ?, 100, ?, ?, ?, ?, '00:00:00')"),
            {code, title, category, created, stock, price * 100, set, adult,
             code == QStringLiteral("B3") ? QVariant() : QVariant(QStringLiteral("識別碼:0")), QStringLiteral("S") + code}));
    }
    // The small catalogue the search rows are checked against.
    static void catalogue()
    {
        // The set numbers 1, 10, 21 and 3 are chosen so that a search containing 1 finds three
        // books while an exact 1 finds this one alone.
        addBook(QStringLiteral("B1"), QStringLiteral("海賊王"), QStringLiteral("漫畫"), QStringLiteral("2011-05-20"), 1, 100, 1);
        // The title carries a literal percent sign for the wildcard row, and the leap day is what
        // the year changes of the bulk updates work on.
        addBook(QStringLiteral("B2"), QStringLiteral("海底100%"), QStringLiteral("漫畫"), QStringLiteral("2012-02-29"), 2, 90, 10);
        addBook(QStringLiteral("B3"), QStringLiteral("火影"), QStringLiteral("小說"), QStringLiteral("2012-03-01"), 1, 80, 21, 1);
        // The null creation date and the stock of 0 make this the book that date searches, date
        // ranges and date normalising have to leave out.
        addBook(QStringLiteral("B4"), QStringLiteral("妖怪"), QStringLiteral("小說"), QVariant(), 0, 100, 3);
    }
    // Looks the code column up by name, because the grid and export statements place it
    // differently, and sorts the result so that a comparison does not depend on the order in which
    // the database returns rows.
    static QStringList codesOf(Recordset &rs)
    {
        QStringList out;
        const int i = rs.fieldIndex(QStringLiteral("國際書碼"));
        for (const QVariantList &row : rs.rows())
            out << row.value(i).toString();
        out.sort();
        return out;
    }
    // Takes a snapshot of a record as "name=value" texts, so two snapshots differ if a column
    // changes. A null and an empty text look alike here. The table name is spliced in because SQL
    // cannot bind an identifier; the row id is bound.
    static QStringList row(const QString &table, qint64 rid)
    {
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 WHERE rid = ?").arg(table), {rid});
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldName(i) + QLatin1Char('=') + rs.value(i).toString();
        return out;
    }
    // Adds one rental line of volume 1 to either the history table or the current one, since both
    // take the same columns. Rent and fee are given in hundredths as stored, unlike the price of
    // addBook: 750 means 7.5.
    static void rental(const QString &table, const QString &code, const QString &title, qint64 rent, qint64 fee,
                       int copies, const QString &status = QStringLiteral("已還"))
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (國際書碼, 書名, 集數, 租金, 扣金, 數量, 租況, 日期, 卡號) "
                                                 "VALUES (?, ?, 100, ?, ?, ?, ?, '2025-01-02', 'V1')")
                                      .arg(table),
                                  {code, title, rent, fee, copies, status}));
    }

private slots:
    // The fixed clock keeps results that use the current day repeatable, and the script answers
    // message boxes with OK so that a test does not wait for an operator.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2025, 5, 6), QTime(9, 0)));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsOk); });
    }
    // The shop goes first, while the script is still in place, so a message raised during closing
    // would still find its answer. Script and records are shared beyond this object and have to be
    // cleared for the next test.
    void cleanup()
    {
        shop.reset();
        Msg::clearScript();
        resetRecords();
    }

    // ---- the conditional search ----------------------------------------------------

    void search_data()
    {
        // The entry is the position in the list of search conditions and exact is the match box.
        // The codes column serves two purposes: for a search that is refused it holds the expected
        // message, otherwise the books found. The last flag tells which of two column sets the
        // export statement must have.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("codes");    // sorted, ","; or the refusal
        QTest::addColumn<bool>("exportColumns");

        QTest::newRow("title contains") << 0 << QStringLiteral("海") << false << QStringLiteral("B1,B2") << true;
        // An exact match on 海 finds nothing, since both titles that contain it are longer. An
        // empty list is a valid result here and not a refusal.
        QTest::newRow("title exact") << 0 << QStringLiteral("海") << true << QString() << true;
        QTest::newRow("percent typed is a percent") << 0 << QStringLiteral("0%") << false << QStringLiteral("B2") << true;
        // An underscore left as a LIKE wildcard would match any title of at least one character
        // and list the whole catalogue, so the empty result shows that it is escaped.
        QTest::newRow("underscore typed matches itself") << 0 << QStringLiteral("_") << false << QString() << true;
        QTest::newRow("category exact") << 1 << QStringLiteral("小說") << true << QStringLiteral("B3,B4") << true;
        QTest::newRow("adult flag as text") << 6 << QStringLiteral("1") << false << QStringLiteral("B3") << true;
        // Entry 0 insists on content, while the tool entries such as 11 further down run with
        // none. The refusal comes from build(), before a statement reaches the database.
        QTest::newRow("empty content below 10") << 0 << QString() << false << QStringLiteral("內容必須有值.") << true;
        // Stock is compared as a number: of the stocks 1, 2, 1 and 0 the value 1 picks B1 and B3,
        // although the match box is off.
        QTest::newRow("stock number, match box ignored") << 7 << QStringLiteral("1") << false << QStringLiteral("B1,B3") << true;
        QTest::newRow("stock not a number") << 7 << QStringLiteral("abc") << false
                                            << QStringLiteral("〔內容〕必須是數值,請重新輸入!!") << true;
        // The operator types dollars and the column holds hundredths, so 90 has to be turned into
        // 9000 before it can meet B2's price.
        QTest::newRow("price as an amount") << 12 << QStringLiteral("90") << false << QStringLiteral("B2") << true;
        QTest::newRow("price empty") << 12 << QString() << false << QStringLiteral("〔內容〕必須是數值,請重新輸入!!") << true;
        // The typed form with slashes and a single-digit month is brought to 2011-05-20, the form
        // in which the date is stored, before the comparison.
        QTest::newRow("creation date exact") << 13 << QStringLiteral("2011/5/20") << false << QStringLiteral("B1") << false;
        QTest::newRow("creation date no date") << 13 << QStringLiteral("x") << false
                                               << QStringLiteral("〔內容〕必須是日期(例:2011-01-01),請重新輸入!!") << false;
        QTest::newRow("creation year") << 23 << QStringLiteral("2012") << false << QStringLiteral("B2,B3") << false;
        QTest::newRow("no creation date") << 11 << QString() << false << QStringLiteral("B4") << false;
        // Contains works on the digits of the set number: 1, 10 and 21 have a 1 in them and 3 has
        // not, so B4 stays out.
        QTest::newRow("set number contains") << 15 << QStringLiteral("1") << false << QStringLiteral("B1,B2,B3") << true;
        QTest::newRow("set number exact") << 15 << QStringLiteral("1") << true << QStringLiteral("B1") << true;
        QTest::newRow("set number zero") << 15 << QStringLiteral("0") << false
                                         << QStringLiteral("套書編號必須大於 0 且須為數值") << true;
        // An empty text searched as "contains" matches any remark that is not null, which leaves
        // out B3. The exact form in the next row asks for an empty remark, and a null does not
        // equal one, so B3 is not found there either.
        QTest::newRow("remark empty lists non-null") << 17 << QString() << false << QStringLiteral("B1,B2,B4") << true;
        QTest::newRow("remark empty exact") << 17 << QString() << true << QString() << true;
        QTest::newRow("no entry") << -1 << QStringLiteral("x") << false << QStringLiteral("條件選項請勿輸入其它文字") << true;
    }
    // Builds both statements of a search from one row of the table, then runs the grid form and
    // the export form and expects the same books from each. A refused search ends after its
    // message is compared, as it has no statement to run.
    void search()
    {
        QFETCH(int, entry);
        QFETCH(QString, content);
        QFETCH(bool, exact);
        QFETCH(QString, codes);
        QFETCH(bool, exportColumns);
        catalogue();
        const CatalogueSearch::Search s = CatalogueSearch::build(entry, content, exact);
        if (!s.ok()) {
            QCOMPARE(s.refusal, codes);
            return;
        }
        // Two contents are exempt from the check: an empty text is contained in any string, and
        // the digit 1 may well be part of the statement itself.
        QVERIFY2(!s.grid.sql.contains(content) || content.isEmpty() || content == QStringLiteral("1"),
                 "typed text goes as a parameter");
        Recordset grid = CatalogueSearch::run(s.grid);
        QVERIFY2(grid.ok(), qPrintable(grid.error()));
        QCOMPARE(codesOf(grid).join(QLatin1Char(',')), codes);
        // The position is pinned because the window reads the code by column number; index 3 is
        // the fourth column counted from 1.
        QCOMPARE(grid.fieldIndex(QStringLiteral("國際書碼")), 3);  // grid column 4
        Recordset exported = CatalogueSearch::run(s.exported);
        QVERIFY2(exported.ok(), qPrintable(exported.error()));
        QCOMPARE(codesOf(exported).join(QLatin1Char(',')), codes);
        // The searches about creation dates export the short form of 4 columns and the others the
        // full 13.
        QCOMPARE(exported.fieldCount(), exportColumns ? 13 : 4);
    }

    void toolListings()
    {
        catalogue();
        // B1 is entered again with identical values and B2 with a stock of 5 instead of 2, so just
        // one of the two repeated codes is a repeated record for entry 10.
        addBook(QStringLiteral("B1"), QStringLiteral("海賊王"), QStringLiteral("漫畫"), QStringLiteral("2011-05-20"), 1, 100, 1);
        addBook(QStringLiteral("B2"), QStringLiteral("海底100%"), QStringLiteral("漫畫"), QStringLiteral("2012-02-29"), 5, 90, 10);
        Recordset repeated = CatalogueSearch::run(CatalogueSearch::build(10, QString(), false).grid);
        QVERIFY2(repeated.ok(), qPrintable(repeated.error()));
        // The two equal B1 rows come back as a single line.
        QCOMPARE(repeated.RecordCount(), 1);  // B2 differs in 庫存
        QCOMPARE(repeated.value(3).toString(), QStringLiteral("B1"));
        Recordset groups = CatalogueSearch::run(CatalogueSearch::build(16, QString(), false).grid);
        QVERIFY2(groups.ok(), qPrintable(groups.error()));
        QCOMPARE(groups.fieldNames(), QStringList({QStringLiteral("書名"), QStringLiteral("套書編號")}));
        // Six rows hold the sets 1, 10, 21 and 3, with B1 and B2 each there twice, so grouping by
        // title and set number leaves four lines, the first of them set 1.
        QCOMPARE(groups.RecordCount(), 4);
        QCOMPARE(groups.rows().first().value(1).toLongLong(), 1);
    }

    void dateRange_data()
    {
        // The answer is what the operator typed in the range box. A row with a refusal leaves the
        // codes empty, because reading stops before a search is built.
        QTest::addColumn<QString>("answer");  // "<cancel>" for a cancelled box
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("codes");
        QTest::newRow("cancelled") << QStringLiteral("<cancel>") << QString() << QString();
        // Blanks count as cancelling, so the operator gets no format message for an empty answer.
        QTest::newRow("blank") << QStringLiteral("  ") << QString() << QString();
        QTest::newRow("no comma") << QStringLiteral("2012-01-01") << QStringLiteral("輸入書籍建檔日期範圍,必須使用 ',' 分開;請重新輸入!!")
                                  << QString();
        QTest::newRow("first no date") << QStringLiteral("x,2012-01-01")
                                       << QStringLiteral("輸入的第1個日期並非日期格式,請重新輸入!!") << QString();
        // The comma is present, so the answer does split in two; the empty second part then fails
        // as a date and the message names that part.
        QTest::newRow("second empty") << QStringLiteral("2012-01-01,")
                                      << QStringLiteral("輸入的第2個日期並非日期格式,請重新輸入!!") << QString();
        // The range runs from B2's day to B3's day, and both books are expected, so neither end
        // may be compared with a strict less-than.
        QTest::newRow("both days included") << QStringLiteral("2012-02-29,2012-03-01") << QString() << QStringLiteral("B2,B3");
        QTest::newRow("third part ignored") << QStringLiteral("2011/5/20 , 2012-02-29,zzz") << QString() << QStringLiteral("B1,B2");
        // A range whose start lies after its end is accepted as it stands: the ends are not
        // swapped and no message appears, the search merely finds nothing.
        QTest::newRow("reversed lists nothing") << QStringLiteral("2012-03-01,2011-01-01") << QString() << QString();
    }
    void dateRange()
    {
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        QFETCH(QString, codes);
        catalogue();
        // A cancelled box is passed as an empty optional, which keeps it apart from a text the
        // operator really entered.
        const CatalogueSearch::RangeReading r = CatalogueSearch::readRange(
            answer == QStringLiteral("<cancel>") ? std::nullopt : std::optional<QString>(answer));
        if (answer.trimmed().isEmpty() || answer == QStringLiteral("<cancel>")) {
            QVERIFY(r.cancelled);
            return;
        }
        // Compared for good and bad answers alike: a good one must leave the refusal empty. Only
        // after that may the range be handed to build().
        QCOMPARE(r.refusal, refusal);
        if (!r.ok())
            return;
        const CatalogueSearch::Search s = CatalogueSearch::build(CatalogueSearch::kDateRange, QString(), false, r.range);
        Recordset rs = CatalogueSearch::run(s.grid);
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(codesOf(rs).join(QLatin1Char(',')), codes);
        QCOMPARE(rs.fieldCount(), 5);
        // The box is offered with the same day at both ends, so accepting it unchanged searches
        // that one day.
        QCOMPARE(CatalogueSearch::rangeDefault(QDate(2025, 5, 6)), QStringLiteral("2025-05-06,2025-05-06"));
    }

    // ---- duplicate removal -----------------------------------------------------------

    void duplicatesKeepTheRentedCopyWhole()
    {
        // The creation dates differ just to tell the copies of a code apart: they are how the row
        // ids are looked up below. Six rows with three codes are entered.
        addBook(QStringLiteral("D1"), QStringLiteral("甲"), QStringLiteral("漫畫"), QStringLiteral("2020-01-01"));
        addBook(QStringLiteral("D1"), QStringLiteral("甲"), QStringLiteral("漫畫"), QStringLiteral("2020-01-02"));
        addBook(QStringLiteral("D1"), QStringLiteral("甲"), QStringLiteral("漫畫"), QStringLiteral("2020-01-03"));
        addBook(QStringLiteral("D2"), QStringLiteral("乙"), QStringLiteral("漫畫"), QStringLiteral("2020-01-04"));
        addBook(QStringLiteral("D2"), QStringLiteral("乙"), QStringLiteral("漫畫"), QStringLiteral("2020-01-05"));
        addBook(QStringLiteral("D3"), QStringLiteral("丙"), QStringLiteral("漫畫"), QStringLiteral("2020-01-06"));
        // The second D1 is out: renter, due date and its own rents.
        const qint64 rented = value(QStringLiteral("SELECT rid FROM 店內書籍 WHERE 建檔日期 = '2020-01-02'")).toLongLong();
        // The rented copy is the middle one of the three, so a rule that kept the first or the
        // last D1 would fail the test. The other columns are filled with values of their own to
        // show whether anything is merged from or into the copies.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 卡號 = 'V9', 租書日期 = '2025-05-01', "
                                                 "限還日期 = '2025-05-08', 租金 = 30, 內租金 = 10, 系列代碼 = 'K', 套書 = 7 "
                                                 "WHERE rid = ?"),
                                  {rented}));
        const QStringList before = row(QStringLiteral("店內書籍"), rented);
        // No copy of D2 is rented, so here the choice falls to the order of entry and the earlier
        // row is the one expected to stay.
        const qint64 firstD2 = value(QStringLiteral("SELECT rid FROM 店內書籍 WHERE 建檔日期 = '2020-01-04'")).toLongLong();
        const QStringList d2 = row(QStringLiteral("店內書籍"), firstD2);

        const PostingResult r = CatalogueRepairs::removeDuplicateCodes();
        QVERIFY2(r.done(), qPrintable(r.message));
        // Two of the three D1 rows and one of the two D2 rows go, which makes 3; D3 has no second
        // copy and is left alone.
        QCOMPARE(r.count, 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'D1'")), 1);
        QCOMPARE(row(QStringLiteral("店內書籍"), rented), before);  // every column, row id and all
        QCOMPARE(row(QStringLiteral("店內書籍"), firstD2), d2);     // none out: the first entered
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 3);
        // The search for repeated records must agree with the removal and list nothing any more.
        Recordset repeated = CatalogueSearch::run(CatalogueSearch::build(10, QString(), false).grid);
        QCOMPARE(repeated.RecordCount(), 0);

        // A second run on a catalogue without duplicates is a success with a count of 0, not a
        // refusal.
        const PostingResult again = CatalogueRepairs::removeDuplicateCodes();
        QVERIFY(again.done());
        QCOMPARE(again.count, 0);
    }

    // ---- creation dates ------------------------------------------------------------------

    void creationDates()
    {
        catalogue();
        // Two ways in which a stored date can stray from the plain form: a time of day behind it,
        // and, in the next statement, slashes without leading zeros.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 建檔日期 = '2011-05-20 13:45:00' WHERE 國際書碼 = 'B1'")));
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 建檔日期 = '2012/3/1' WHERE 國際書碼 = 'B3'")));
        PostingResult r = CatalogueRepairs::normaliseCreationDates();
        QVERIFY2(r.done(), qPrintable(r.message));
        // Counts the rows rewritten. B2 is already in the plain form and B4 has no date, so
        // neither adds to the 2.
        QCOMPARE(r.count, 2);
        QCOMPARE(value(QStringLiteral("SELECT 建檔日期 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toString(),
                 QStringLiteral("2011-05-20"));
        QCOMPARE(value(QStringLiteral("SELECT 建檔日期 FROM 店內書籍 WHERE 國際書碼 = 'B3'")).toString(),
                 QStringLiteral("2012-03-01"));
        // The exact date search is repeated because it compares with the plain form; with the time
        // of day still attached, B1 would not equal 2011-05-20.
        Recordset exact = CatalogueSearch::run(CatalogueSearch::build(13, QStringLiteral("2011-05-20"), false).grid);
        QCOMPARE(exact.RecordCount(), 1);

        r = CatalogueRepairs::setCreationDate(QStringLiteral("B2"), QDate(2024, 1, 2));
        QVERIFY(r.done());
        QCOMPARE(r.count, 1);
        r = CatalogueRepairs::setAllCreationDates(QDate(2024, 1, 2));
        QVERIFY(r.done());
        // The count leaves out rows that already hold the date, so after B2 was set on its own
        // just B1 and B3 change.
        QCOMPARE(r.count, 2);  // B2 has it already, B4 has none
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 建檔日期 = '2024-01-02'")), 3);
        // B4 keeps its null: setting the date for the whole catalogue does not give one to a book
        // that had none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 建檔日期 IS NULL")), 1);
    }

    // ---- bulk updates --------------------------------------------------------------------

    void bulkUpdates_data()
    {
        // Form 0 is A, 1 is B and 2 is C. A replaces valueA by the new value in one field, B finds
        // books by field a and writes into field b, and C needs both a and b to match and writes
        // into field c. A position of -1 means that the form does not use it. Lists number their
        // fields differently: the category is 2 in the first and 0 in the second.
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("a");
        QTest::addColumn<QString>("valueA");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("valueB");
        QTest::addColumn<int>("c");
        QTest::addColumn<QString>("newValue");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<qint64>("changed");
        QTest::addColumn<QString>("check");    // a query whose first value must read `expected`
        QTest::addColumn<QString>("expected");

        // No book starts on shelf Z9, so this count reads 0 after a refusal and otherwise gives
        // the number of books moved.
        const QString cat = QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 櫃位 = 'Z9'");
        QTest::newRow("A category renamed") << 0 << 2 << QStringLiteral("漫畫") << -1 << QString() << -1
                                            << QStringLiteral("Z9") << QString() << qint64(2)
                                            << QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 類別 = 'Z9'")
                                            << QStringLiteral("2");
        // The check looks for 300 because volume 3 would be stored as that; finding none shows
        // that the refused plan wrote nothing.
        QTest::newRow("A volume abc refused") << 0 << 8 << QStringLiteral("abc") << -1 << QString() << -1
                                              << QStringLiteral("3") << QStringLiteral("A項當欄位內容〔集數〕必須是數字!!")
                                              << qint64(0) << QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 集數 = 300")
                                              << QStringLiteral("0");
        // Stock takes whole numbers, unlike the volume in the next row, where 2.5 is accepted. B1
        // and B3 still have their stock of 1 afterwards.
        QTest::newRow("A stock 2.5 refused") << 0 << 9 << QStringLiteral("1") << -1 << QString() << -1
                                             << QStringLiteral("2.5") << QStringLiteral("A項變更內容為〔庫存〕必須是整數!!")
                                             << qint64(0) << QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 庫存 = 1")
                                             << QStringLiteral("2");
        // Both values are scaled by 100: the condition 1 finds the stored 100 and 2.5 is written
        // as 250. The smallest volume is read because it is 250 only if no book was left behind.
        QTest::newRow("A volume 1 to 2.5") << 0 << 8 << QStringLiteral("1") << -1 << QString() << -1
                                           << QStringLiteral("2.5") << QString() << qint64(4)
                                           << QStringLiteral("SELECT MIN(集數) FROM 店內書籍") << QStringLiteral("250");
        // The text has the right shape but 30 February is no day, so the calendar is checked and
        // not just the pattern.
        QTest::newRow("A date bad") << 0 << 19 << QStringLiteral("2011/5/20") << -1 << QString() << -1
                                    << QStringLiteral("2011/2/30") << QStringLiteral("格式錯誤,請輸入正確格式(例:2011/1/1)")
                                    << qint64(0) << cat << QStringLiteral("0");
        QTest::newRow("A date") << 0 << 19 << QStringLiteral("2011/5/20") << -1 << QString() << -1
                                << QStringLiteral("2013/1/2") << QString() << qint64(1)
                                << QStringLiteral("SELECT 建檔日期 FROM 店內書籍 WHERE 國際書碼 = 'B1'")
                                << QStringLiteral("2013-01-02");
        // Only the year part is replaced: 2011-05-20 becomes 2012-05-20 with month and day kept.
        QTest::newRow("A year keeps the day") << 0 << 20 << QStringLiteral("2011") << -1 << QString() << -1
                                              << QStringLiteral("2012") << QString() << qint64(1)
                                              << QStringLiteral("SELECT 建檔日期 FROM 店內書籍 WHERE 國際書碼 = 'B1'")
                                              << QStringLiteral("2012-05-20");
        // B2 was created on 29 February 2012 and 2013 has no such day, so it moves back to the
        // 28th instead of becoming an invalid date or 1 March. B3 is the second row in the count.
        QTest::newRow("A year moves 29 February") << 0 << 20 << QStringLiteral("2012") << -1 << QString() << -1
                                                  << QStringLiteral("2013") << QString() << qint64(2)
                                                  << QStringLiteral("SELECT 建檔日期 FROM 店內書籍 WHERE 國際書碼 = 'B2'")
                                                  << QStringLiteral("2013-02-28");
        QTest::newRow("A year to a leap year") << 0 << 20 << QStringLiteral("2012") << -1 << QString() << -1
                                               << QStringLiteral("2016") << QString() << qint64(2)
                                               << QStringLiteral("SELECT 建檔日期 FROM 店內書籍 WHERE 國際書碼 = 'B2'")
                                               << QStringLiteral("2016-02-29");
        QTest::newRow("A year not a number") << 0 << 20 << QStringLiteral("2012") << -1 << QString() << -1
                                             << QStringLiteral("x") << QStringLiteral("格式錯誤,請輸入正確格式(例:2011)")
                                             << qint64(0) << cat << QStringLiteral("0");
        // Form A accepts an empty value as a condition and runs, here without finding a book. Form
        // B refuses an empty value, as its own row below shows.
        QTest::newRow("A empty text matches empty only") << 0 << 4 << QString() << -1 << QString() << -1
                                                         << QStringLiteral("系") << QString() << qint64(0) << cat
                                                         << QStringLiteral("0");
        // The short form 0:00 is brought to 00:00:00, otherwise it would not match the text stored
        // by addBook, and the new time is padded in the same way.
        QTest::newRow("A lending time") << 0 << 1 << QStringLiteral("0:00") << -1 << QString() << -1
                                        << QStringLiteral("22:00") << QString() << qint64(4)
                                        << QStringLiteral("SELECT MIN(時間) FROM 店內書籍") << QStringLiteral("22:00:00");
        QTest::newRow("B refuses 借出時間") << 1 << 1 << QStringLiteral("1") << 0 << QString() << -1 << QStringLiteral("x")
                                          << QStringLiteral("A+B項 , A項不可使用<借出時間>") << qint64(0) << cat
                                          << QStringLiteral("0");
        QTest::newRow("B empty") << 1 << 2 << QString() << 1 << QString() << -1 << QStringLiteral("x")
                                 << QStringLiteral("A項內容值 or B項內容值 , 必須是字串有值") << qint64(0) << cat
                                 << QStringLiteral("0");
        // The condition is read leniently in this form: 2012年 counts as the year 2012 and finds B2
        // and B3. A new value gets no such leniency, as 9x in the next row shows.
        QTest::newRow("B year with a word") << 1 << 20 << QStringLiteral("2012年") << 1 << QString() << -1
                                            << QStringLiteral("Z9") << QString() << qint64(2) << cat << QStringLiteral("2");
        QTest::newRow("B number strict") << 1 << 2 << QStringLiteral("漫畫") << 5 << QString() << -1
                                         << QStringLiteral("9x") << QStringLiteral("B項變更內容為〔定價〕必須是數字!!")
                                         << qint64(0) << cat << QStringLiteral("0");
        QTest::newRow("B price below 0") << 1 << 2 << QStringLiteral("漫畫") << 5 << QString() << -1
                                         << QStringLiteral("-10") << QStringLiteral("B項變更內容為〔定價〕必須介於 0 至 99999999.99")
                                         << qint64(0) << cat << QStringLiteral("0");
        // Amounts are kept in whole hundredths, so 12.345 has no exact stored form and is refused
        // rather than rounded.
        QTest::newRow("B price, a third decimal") << 1 << 2 << QStringLiteral("漫畫") << 5 << QString() << -1
                                                  << QStringLiteral("12.345") << QStringLiteral("B項變更內容為〔定價〕最多 2 位小數")
                                                  << qint64(0) << cat << QStringLiteral("0");
        // B3 and B4 go to 1250. The highest price still reads 10000 because B1, in the other
        // category, keeps its 100 dollars.
        QTest::newRow("B price by category") << 1 << 2 << QStringLiteral("小說") << 5 << QString() << -1
                                             << QStringLiteral("12.5") << QString() << qint64(2)
                                             << QStringLiteral("SELECT MAX(定價) FROM 店內書籍") << QStringLiteral("10000");
        QTest::newRow("B date condition bad") << 1 << 19 << QStringLiteral("x") << 0 << QString() << -1
                                              << QStringLiteral("Z9") << QStringLiteral("{建檔日期},格式必須正確(例:2011/1/1)")
                                              << qint64(0) << cat << QStringLiteral("0");
        // Position 2 in the first list and 0 in the second are the same field, so the equality has
        // to be noticed by field and not by position.
        QTest::newRow("C same A and B") << 2 << 2 << QStringLiteral("漫畫") << 0 << QStringLiteral("漫畫") << 1
                                        << QStringLiteral("Z9") << QStringLiteral("A項和B項不可一樣!!\r\n若要一樣,請使用B項變更方式")
                                        << qint64(0) << cat << QStringLiteral("0");
        // Both conditions have to hold. B3 and B4 are novels on shelf A1, and B4 receives a date
        // although it had none.
        QTest::newRow("C date by category and shelf") << 2 << 2 << QStringLiteral("小說") << 1 << QStringLiteral("A1") << 13
                                                      << QStringLiteral("2020/2/3") << QString() << qint64(2)
                                                      << QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 建檔日期 = '2020-02-03'")
                                                      << QStringLiteral("2");
        QTest::newRow("C matches nothing") << 2 << 2 << QStringLiteral("小說") << 1 << QStringLiteral("A2") << 0
                                           << QStringLiteral("Z9") << QString() << qint64(0) << cat << QStringLiteral("0");
        // Value B and the new value are both bad, and the message expected is the one for a
        // condition, which fixes the order in which they are checked.
        QTest::newRow("C date order: value B first") << 2 << 2 << QStringLiteral("x") << 13 << QStringLiteral("bad") << 13
                                                     << QStringLiteral("bad") << QStringLiteral("{建檔日期},格式必須正確(例:2011/1/1)")
                                                     << qint64(0) << cat << QStringLiteral("0");
    }
    // Plans the update first and runs it only if the plan allows that. The check query is read in
    // either case, so for a refused row it shows that the catalogue is as it was.
    void bulkUpdates()
    {
        QFETCH(int, form);
        QFETCH(int, a);
        QFETCH(QString, valueA);
        QFETCH(int, b);
        QFETCH(QString, valueB);
        QFETCH(int, c);
        QFETCH(QString, newValue);
        QFETCH(QString, refusal);
        QFETCH(qint64, changed);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        catalogue();
        BulkUpdates::Request q;
        q.fieldA = a;
        q.valueA = valueA;
        q.fieldB = b;
        q.valueB = valueB;
        q.fieldC = c;
        (form == 0 ? q.newA : form == 1 ? q.newB : q.newC) = newValue;
        const BulkUpdates::Plan p = BulkUpdates::plan(Form(form), q);
        QCOMPARE(p.refusal, refusal);
        if (p.runs()) {
            // The question ends with the new value in brackets, and this is checked for form A
            // alone.
            if (form == 0)
                QCOMPARE(p.question.endsWith(QStringLiteral("〕?")), true);
            const PostingResult r = BulkUpdates::run(p);
            QVERIFY2(r.done(), qPrintable(r.message));
            QCOMPARE(r.count, changed);
        }
        QCOMPARE(value(check).toString(), expected);
    }

    void bulkQuestionAndDefaults()
    {
        BulkUpdates::Request q;
        q.fieldA = 2;
        q.valueA = QStringLiteral("漫畫");
        q.newA = QStringLiteral("小說");
        QCOMPARE(BulkUpdates::plan(Form::A, q).question, QStringLiteral("確定要將〔書籍類別值=漫畫〕調整為〔小說〕?"));
        q.fieldA = 22;
        // The first list has 22 entries, numbered 0 to 21, so position 22 lies just past its end.
        // Such a choice yields a silent plan.
        QVERIFY(BulkUpdates::plan(Form::A, q).silent);
        QCOMPARE(BulkUpdates::listA().size(), 22);
        QCOMPARE(BulkUpdates::listB().size(), 19);
        QCOMPARE(BulkUpdates::listC().size(), 18);
        QCOMPARE(BulkUpdates::defaultsOf(0).newValue, QStringLiteral("-1"));
        QCOMPARE(BulkUpdates::defaultsOf(1).value, QStringLiteral("00:00:00"));
        QVERIFY(BulkUpdates::defaultsOf(2).value.isEmpty());
    }

    // ---- exports -----------------------------------------------------------------------------

    void workbookOfTheCatalogue()
    {
        catalogue();
        // Volume 2.5 is set so that the division by 100 shows in the file: a whole volume would
        // not tell a fraction from a truncated number.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 集數 = 250 WHERE 國際書碼 = 'B3'")));
        const QString path = shop->folder() + QStringLiteral("/all.xlsx");
        const PostingResult r = CatalogueExport::writeCatalogue(path);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 4);
        XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [Sheet1$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.fieldNames(), CatalogueExport::workbookColumns());
        QCOMPARE(rs.RecordCount(), 4);
        for (const QVariantList &row : rs.rows())
            if (row.at(1).toString() == QStringLiteral("B3")) {
                // The cells hold amounts as people read them: the stored 250 appears as 2.5 and
                // the stored 8000 as 80.
                QCOMPARE(row.at(10).toDouble(), 2.5);      // 集數
                QCOMPARE(row.at(11).toDouble(), 80.0);     // 定價
                QCOMPARE(row.at(0).toString(), QStringLiteral("2012-03-01"));
            }
        // The export is written beside its target under this name, so a file still there after
        // success would mean that the final step did not happen.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    // Texts as the shop typed them (markup characters, spaces at either end,
    // a line break, a control character, wide characters, one beyond the
    // 16-bit plane), amounts with
    // cents and below zero, empty cells: the shop's importer reads each cell
    // back as it is stored; the heading is bold and each column as wide as
    // its longest text.
    void workbookCellsReadBackAsStored()
    {
        // The code 0012 would lose its zeros if it were written as a number, and the stock lies
        // beyond the range of 32 bits. The null remark has to stay an empty cell and not become an
        // empty text.
        QVERIFY(MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 系列, 作者, 出版社, 集數, 定價, 庫存, 借出, "
                           "時間, 備註, 進價金額) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("2012-03-01"), QStringLiteral("0012"), QStringLiteral("漫畫"),
             QStringLiteral("A&B <C> \"D\" 'E'"), QStringLiteral("  前後空白  "), QStringLiteral("兩行\n作者"),
             QStringLiteral("控制\x01字\U00020000"), 250, -1234, qint64(9'007'199'254), -1, QStringLiteral("22:00:00"), QString(), 5}));
        // Most columns are left to the table's defaults here, which shows how nulls and default
        // numbers travel; the long title decides the width of its column.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別) VALUES ('X2', "
                                                 "'一本很長很長很長很長很長很長很長很長很長的書名', '小說')")));
        const QString path = shop->folder() + QStringLiteral("/cells.xlsx");
        const PostingResult r = CatalogueExport::writeCatalogue(path);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 2);
        XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [Sheet1$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.fieldNames(), CatalogueExport::workbookColumns());
        QStringList cells;
        for (const QVariantList &row : rs.rows()) {
            QStringList texts;
            // The type name is put before the value so that a number that came back as text would
            // not pass as equal. Empty cells become a dash.
            for (const QVariant &v : row)
                texts << (v.isNull() ? QStringLiteral("-")
                                     : QString::fromLatin1(v.metaType().name()) + QLatin1Char(':') + v.toString());
            cells << texts.join(QLatin1Char('|'));
        }
        // The row order matters in this comparison, and X2, which has no date, comes first. Whole
        // amounts read back as integers and others as doubles, so volume 0 is a qlonglong while
        // 250 becomes the double 2.5.
        QCOMPARE(cells,
                 QStringList({QStringLiteral("-|QString:X2|QString:小說|-|-|-|QString:一本很長很長很長很長很長很長很長很長很長的書名|"
                                             "-|-|-|qlonglong:0|qlonglong:0|qlonglong:0|qlonglong:-1|-|qlonglong:0|"
                                             "qlonglong:0|-|qlonglong:0|qlonglong:0|qlonglong:100|qlonglong:0|-|"
                                             "qlonglong:0|qlonglong:0|qlonglong:0|qlonglong:0|-"),
                              QStringLiteral("QString:2012-03-01|QString:0012|QString:漫畫|-|-|-|QString:A&B <C> \"D\" 'E'|"
                                             "QString:  前後空白  |QString:兩行\n作者|QString:控制\x01字\U00020000|double:2.5|"
                                             "double:-12.34|qlonglong:9007199254|qlonglong:-1|QString:22:00:00|"
                                             "qlonglong:0|qlonglong:0|-|qlonglong:0|qlonglong:0|qlonglong:100|"
                                             "qlonglong:5|-|qlonglong:0|qlonglong:0|qlonglong:0|qlonglong:0|-")}));
        // The heading in the bold style; column G (書名) as wide as the long
        // title (46 units and 2), as Excel states a width.
        ZipReader zip;
        QString why;
        QVERIFY2(zip.open(path, &why), qPrintable(why));
        const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml"));
        // 28 columns end at AB, and the heading adds one row to the two books.
        QVERIFY(sheet.contains("<dimension ref=\"A1:AB3\"/>"));
        // The width is the 46 units of the title, plus 2, plus the fixed fraction 0.7109375 that
        // the other columns carry as well.
        QVERIFY(sheet.contains("<col min=\"7\" max=\"7\" width=\"48.7109375\" customWidth=\"1\"/>"));
        // 出版社 "控制\x01字" and one character past the 16-bit plane: 2, 2, 1, 2
        // and 3 (its two halves), 10 and 2.
        QVERIFY(sheet.contains("<col min=\"10\" max=\"10\" width=\"12.7109375\" customWidth=\"1\"/>"));
        // Numbers as wide as their text: 定價 "-12.34" (6 and 2), 庫存 "9007199254" (10 and 2).
        QVERIFY(sheet.contains("<col min=\"12\" max=\"12\" width=\"8.7109375\" customWidth=\"1\"/>"));
        QVERIFY(sheet.contains("<col min=\"13\" max=\"13\" width=\"12.7109375\" customWidth=\"1\"/>"));
        // The texts stand in the cells themselves as inline strings, and s="1" refers to the style
        // that carries the bold font checked next.
        QVERIFY(sheet.contains("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>建檔日期</t></is></c>"));
        QVERIFY(zip.read(QStringLiteral("xl/styles.xml")).contains("<font><b/>"));
    }

    // A catalogue whose sheet is deflated in many pieces (several chunks of
    // XML, each its own deflate stream joined into one): read back whole.
    void largeWorkbookReadsBackWhole()
    {
        // The recursive query numbers the books 1 to 4000 in one statement. The price equals the
        // number, the stock cycles from 0 to 6, and the ampersand in each title has to be escaped
        // in the XML, so a damaged joint between pieces has something to show up in.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
            "INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 庫存, 定價) "
            "SELECT 'C' || i, '第' || i || '本書 & 其他', '漫畫', i % 7, i FROM n")));
        const QString path = shop->folder() + QStringLiteral("/large.xlsx");
        const PostingResult r = CatalogueExport::writeCatalogue(path);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 4000);
        ZipReader zip;
        QString why;
        QVERIFY2(zip.open(path, &why), qPrintable(why));
        QVERIFY(zip.read(QStringLiteral("xl/worksheets/sheet1.xml")).size() > 2 * 1024 * 1024);  // three pieces or more
        XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [Sheet1$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 4000);
        // Sums and a set stand in for comparing 4000 rows: a lost, repeated or shifted row changes
        // at least one of them.
        qint64 stock = 0;
        double prices = 0;
        QSet<QString> titles;
        for (const QVariantList &row : rs.rows()) {
            stock += row.at(12).toLongLong();
            prices += row.at(11).toDouble();
            titles.insert(row.at(6).toString());
        }
        QCOMPARE(stock, count(QStringLiteral("SELECT SUM(庫存) FROM 店內書籍")));
        // The numbers 1 to 4000 add up to 8,002,000 hundredths, which is 80,020. QCOMPARE allows
        // doubles a small relative difference, which the summed fractions need.
        QCOMPARE(prices, 4000.0 * 4001 / 2 / 100);
        QCOMPARE(titles.size(), 4000);
        QVERIFY(titles.contains(QStringLiteral("第3999本書 & 其他")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        // A second temporary file holds the rows while the sheet is built, and it has to be gone
        // as well.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part.rows")));
    }

    void workbookOfTheLastSearch()
    {
        catalogue();
        // A code with a leading zero is put in before the search, to see whether the export keeps
        // it as text.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 國際書碼 = '0123' WHERE 國際書碼 = 'B1'")));
        const CatalogueSearch::Search s = CatalogueSearch::build(1, QStringLiteral("漫畫"), true);
        const QString path = shop->folder() + QStringLiteral("/search.xlsx");
        const PostingResult r = CatalogueExport::writeSearch(path, s.exported, QDate(2025, 5, 6));
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(CatalogueExport::workbookFileName(QDate(2025, 5, 6)), QStringLiteral("05-06-2025 書籍資料.xlsx"));
        // The sheet is named after the workbook without its extension, and the dollar sign marks a
        // whole sheet in the query, as with Sheet1$.
        XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [05-06-2025 書籍資料$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.fieldName(1), QStringLiteral("國際書碼"));
        QCOMPARE(rs.RecordCount(), 2);
        QStringList codes;
        for (const QVariantList &row : rs.rows())
            codes << row.at(1).toString();
        QVERIFY(codes.contains(QStringLiteral("0123")));  // text, the leading 0 kept

        // A search after the tool 建檔日期空白: column B (書名) as text as well.
        const CatalogueSearch::Search noDate = CatalogueSearch::build(11, QString(), false);
        // Written to the same path as before, so this also shows that an existing workbook is
        // replaced and not added to.
        QVERIFY(CatalogueExport::writeSearch(path, noDate.exported, QDate(2025, 5, 6)).done());
        XlsRecordset second = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [05-06-2025 書籍資料$]"));
        QCOMPARE(second.fieldNames().join(QLatin1Char(',')), QStringLiteral("類別,書名,集數,國際書碼"));
        QCOMPARE(second.RecordCount(), 1);
    }

    // Odd texts through the catalogue export and the book import, and through
    // the search export: each comes back as it was stored (a literal escape
    // with its underscore escaped, characters past the 16-bit plane whole, a
    // no-break space, spaces at the ends of a title, a U+FEFF inside).
    void oddTextsComeBack_data()
    {
        // The text itself names the row, which makes a failure readable. It goes through a %s
        // format because addRow takes a printf-style pattern.
        QTest::addColumn<QString>("text");
        // In spreadsheet XML the form _x0041_ stands for the character with that code, so the
        // first text would come back as 底線A字 if its underscore were not written as _x005F_. Texts
        // that already look like that escape need the same treatment, or each round trip would
        // strip a layer.
        for (const QString &t : {QStringLiteral("底線_x0041_字"), QStringLiteral("_x005F_"), QStringLiteral("_xD83D_"),
                                 QStringLiteral("_x005f_x0041_"), QStringLiteral("笑\U0001F600臉"),
                                 QStringLiteral("\U00020000\U0002A6D6"), QStringLiteral("不\u00A0斷"),
                                 QStringLiteral(" 前後 "), QStringLiteral("書\uFEFF名")})
            QTest::addRow("%s", qPrintable(t)) << t;
    }
    void oddTextsComeBack()
    {
        QFETCH(QString, text);
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 作者, 備註) VALUES ('R1', ?, '漫畫', ?, ?)"),
                                  {text, text, text}));
        const QStringList columns{QStringLiteral("書名"), QStringLiteral("作者"), QStringLiteral("備註")};
        // Reads the three columns anew on each call, so the same lambda serves before the export
        // and after the import.
        const auto stored = [&] {
            QStringList out;
            for (const QString &c : columns)
                out << value(QStringLiteral("SELECT %1 FROM 店內書籍 WHERE 國際書碼 = 'R1'").arg(c)).toString();
            return out;
        };
        const QStringList before = stored();
        // First makes sure that the database itself keeps the text, so that a later difference can
        // be put down to the workbook.
        QCOMPARE(before, (QStringList{text, text, text}));

        const QString path = shop->folder() + QStringLiteral("/odd.xlsx");
        const PostingResult r = CatalogueExport::writeCatalogue(path);
        QVERIFY2(r.done(), qPrintable(r.message));
        // An export that succeeds has something to say only if a text was cut, so the message must
        // be empty here.
        QCOMPARE(r.message, QString());
        // The table is emptied so that what is read afterwards can have come from the workbook
        // alone.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內書籍")));
        BookWorkbook::Imported imported;
        QString error;
        QVERIFY2(BookWorkbook::import(path, &imported, &error), qPrintable(error));
        QCOMPARE(imported.imported, 1);
        QCOMPARE(stored(), before);

        // The search export is a separate writer with its own sheet name, so it gets the same
        // text, this time read back without the importer.
        const CatalogueSearch::Search s = CatalogueSearch::build(1, QStringLiteral("漫畫"), true);
        QVERIFY(CatalogueExport::writeSearch(path, s.exported, QDate(2025, 5, 6)).done());
        const XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT 書名 FROM [05-06-2025 書籍資料$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.rows().first().value(0).toString(), text);
    }

    // A text past the 32,767 characters a cell holds (a note of 32,768, one
    // of 40,000) is written cut to them, and the export's confirmation names
    // each such cell; the rest of the workbook is whole.
    void aTextPastACellIsCutAndSaid()
    {
        // L1 is one character too long, which tests the limit itself, and L2 is well past it with
        // wide characters, which shows that characters are counted and not bytes. L3 is the
        // neighbour that must stay whole.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 備註) VALUES "
                                                 "('L1', '甲', '漫畫', ?), ('L2', '乙', '漫畫', ?), ('L3', '丙', '漫畫', '短')"),
                                  {QString(32768, QLatin1Char('x')), QString(40000, QChar(0x9577))}));
        const QString path = shop->folder() + QStringLiteral("/long.xlsx");
        const PostingResult r = CatalogueExport::writeCatalogue(path);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 3);
        // Cells are named as the sheet shows them: the remark is the 18th column, R, and the books
        // start in row 2 below the heading. The export still counts as done, and the message is a
        // notice.
        QCOMPARE(r.message, QStringLiteral("下列 2 格的文字超過試算表一格可容納的 32767 字,只匯出了前 32767 字:R2、R3"));
        const XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT 國際書碼, 備註 FROM [Sheet1$] ORDER BY 國際書碼"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 3);
        QCOMPARE(rs.rows().at(0).value(1).toString(), QString(32767, QLatin1Char('x')));
        QCOMPARE(rs.rows().at(1).value(1).toString(), QString(32767, QChar(0x9577)));
        QCOMPARE(rs.rows().at(2).value(1).toString(), QStringLiteral("短"));
    }

    // The folder does not exist, so the file cannot be created. This has to arrive as a failed
    // result with a text for the operator.
    void workbookFailureIsReported()
    {
        catalogue();
        const PostingResult r = CatalogueExport::writeCatalogue(shop->folder() + QStringLiteral("/no/such/dir/x.xlsx"));
        QVERIFY(r.failed());
        QVERIFY(!r.message.isEmpty());
    }

    void mapAdoType_data()
    {
        // The mapped code is a text and goes on to declaredType(), which names the SQLite column
        // type. Some codes are folded into another, as 129 into 202, and others such as 203 keep
        // their own. An unknown code gives an empty text at both steps.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("mapped");
        QTest::addColumn<QString>("declared");
        QTest::newRow("129") << 129 << QStringLiteral("202") << QStringLiteral("TEXT");
        QTest::newRow("203") << 203 << QStringLiteral("203") << QStringLiteral("TEXT");
        QTest::newRow("131") << 131 << QStringLiteral("3") << QStringLiteral("INTEGER");
        QTest::newRow("135") << 135 << QStringLiteral("7") << QStringLiteral("TEXT");
        QTest::newRow("20") << 20 << QStringLiteral("20") << QStringLiteral("INTEGER");
        QTest::newRow("6") << 6 << QStringLiteral("6") << QStringLiteral("REAL");
        QTest::newRow("205") << 205 << QStringLiteral("205") << QStringLiteral("BLOB");
        QTest::newRow("unknown") << 999 << QString() << QString();
    }
    void mapAdoType()
    {
        QFETCH(int, code);
        QFETCH(QString, mapped);
        QFETCH(QString, declared);
        // Cleared so that the size below counts the messages of this row alone.
        Msg::history().clear();
        QCOMPARE(accessMod::MapAdoType(code), mapped);
        QCOMPARE(CatalogueExport::declaredType(mapped), declared);
        // One message for an unknown code and none for the others. It is counted after both calls,
        // so declaredType() must not add one of its own for the empty code.
        QCOMPARE(Msg::history().size(), mapped.isEmpty() ? 1 : 0);
        if (mapped.isEmpty())
            QCOMPARE(Msg::history().last().text, QStringLiteral("系統無法判別此資料型態"));
    }

    void databaseFile()
    {
        catalogue();
        // Brings the 4 books to 120, which is past two progress reports and ends between them.
        for (int i = 0; i < 116; ++i)
            addBook(QStringLiteral("M%1").arg(i), QStringLiteral("多"), QStringLiteral("雜誌"), QStringLiteral("2020-01-01"));
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 集數 = 250 WHERE 國際書碼 = 'B3'")));
        const QString path = shop->folder() + QStringLiteral("/books.sqlite");
        // A file that is not a database already occupies the path. The export must replace it;
        // opening it as SQLite would fail.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a database");
        old.close();

        // The layout carries the columns and the row count, read before writing starts, so that
        // the writer knows its total in advance.
        const CatalogueExport::FileLayout layout = CatalogueExport::readLayout();
        QVERIFY2(layout.error.isEmpty(), qPrintable(layout.error));
        QCOMPARE(layout.rows, 120);
        QList<qint64> seen;
        const PostingResult r = CatalogueExport::writeDatabaseFile(path, layout, [&](qint64 n) { seen << n; });
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 120);
        // Progress is reported after each 50 rows, so 120 rows give two calls and the remaining 20
        // none.
        QCOMPARE(seen, QList<qint64>({50, 100}));
        {
            // The inner block ends the life of the query and the database handle before
            // removeDatabase() is called; Qt warns about a connection still in use if one of them
            // survives.
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readback"));
            file.setDatabaseName(path);
            QVERIFY(file.open());
            QSqlQuery q(file);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM 書庫")) && q.next());
            QCOMPARE(q.value(0).toLongLong(), 120);
            QVERIFY(q.exec(QStringLiteral(
                "SELECT 集數, 定價, 庫存, 建檔日期, 備註, typeof(庫存), typeof(備註) FROM 書庫 WHERE 國際書碼 = 'B3'")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toDouble(), 2.5);
            QCOMPARE(q.value(1).toDouble(), 80.0);
            QCOMPARE(q.value(2).toLongLong(), 1);
            QCOMPARE(q.value(3).toString(), QStringLiteral("2012-03-01"));
            QCOMPARE(q.value(4), QVariant(QString()));  // a null text as the empty text
            QCOMPARE(q.value(5).toString(), QStringLiteral("integer"));
            QCOMPARE(q.value(6).toString(), QStringLiteral("text"));
            QVERIFY(q.exec(QStringLiteral("SELECT 建檔日期 FROM 書庫 WHERE 國際書碼 = 'B4'")) && q.next());
            // A missing date stays null in the file, in contrast to a missing remark, which is
            // turned into an empty text.
            QVERIFY(q.value(0).isNull());
            // The row id belongs to the shop's own table and is left out of the file, so the
            // column count has to equal that of the layout.
            QVERIFY(!file.record(QStringLiteral("書庫")).contains(QStringLiteral("rid")));
            QCOMPARE(file.record(QStringLiteral("書庫")).count(), layout.columns.size());
            file.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("readback"));
    }

    // The file as SQLite copies it on a SQLite shop (the file attached to
    // the shop's connection) and as the rows are copied one by one (what a
    // shop on PostgreSQL does, and a SQLite shop whose connection is inside a
    // transaction): the same values of the same types, cell by cell.
    void databaseFileCopiesAgree()
    {
        catalogue();
        // The awkward values for two ways of copying: quotes inside texts, nulls in text columns
        // and in the date, and negative numbers both scaled and whole.
        QVERIFY(MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 集數, 定價, 庫存, 借出, 時間, 備註) "
                           "VALUES (NULL, 'Q''1', NULL, 'It''s \"書\"', -250, 1, -3, -1, '22:00:00', NULL)")));
        const CatalogueExport::FileLayout layout = CatalogueExport::readLayout();
        // Turns each row of the file into one text of type and value per column. COALESCE is
        // needed because joining a null with || would make the whole row null. Sorting removes the
        // row order, which may differ between the two copies. A file that does not open gives an
        // empty list.
        const auto cells = [](const QString &path) {
            QStringList out;
            {
                QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readback"));
                file.setDatabaseName(path);
                if (file.open()) {
                    const QSqlRecord columns = file.record(QStringLiteral("書庫"));
                    QStringList typed;
                    for (int i = 0; i < columns.count(); ++i)
                        typed << QStringLiteral("typeof(\"%1\") || ':' || COALESCE(CAST(\"%1\" AS TEXT), 'null')")
                                     .arg(columns.fieldName(i));
                    QSqlQuery q(file);
                    if (q.exec(QStringLiteral("SELECT %1 FROM 書庫").arg(typed.join(QStringLiteral(" || '|' || ")))))
                        while (q.next())
                            out << q.value(0).toString();
                    file.close();
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("readback"));
            out.sort();
            return out;
        };
        const QString attached = shop->folder() + QStringLiteral("/attached.sqlite");
        QVERIFY(CatalogueExport::writeDatabaseFile(attached, layout).done());
        const QString byRow = shop->folder() + QStringLiteral("/byrow.sqlite");
        {
            // An open transaction on the shop's connection forces the row by row path, since
            // SQLite cannot attach a file inside one. It is rolled back at the end, as the export
            // has nothing to keep in the shop.
            Transaction open;
            const PostingResult r = CatalogueExport::writeDatabaseFile(byRow, layout);
            QVERIFY2(r.done(), qPrintable(r.message));
            open.rollback();
        }
        const QStringList a = cells(attached), b = cells(byRow);
        // The four books and the extra one. Without this size, two lists that were both empty
        // would pass as equal.
        QCOMPARE(a.size(), 5);
        QCOMPARE(a, b);
        // Checks one row by its values, since two copies could agree on the same wrong ones: the
        // volume -250 has to be the real -2.5 and the stock the integer -3.
        QVERIFY(std::any_of(a.cbegin(), a.cend(), [](const QString &row) {
            return row.contains(QStringLiteral("text:It's \"書\"")) && row.contains(QStringLiteral("real:-2.5"))
                && row.contains(QStringLiteral("integer:-3"));
        }));
    }

    // Run as a job and stopped half way (after 50 of 120 rows): the earlier
    // file stays as it was and nothing is left beside it; run to its end, the
    // file takes its place and the job heard the rows of the whole.
    void stoppedDatabaseFileLeavesTheEarlierOne()
    {
        catalogue();
        for (int i = 0; i < 116; ++i)
            addBook(QStringLiteral("M%1").arg(i), QStringLiteral("多"), QStringLiteral("雜誌"), QStringLiteral("2020-01-01"));
        const QString path = shop->folder() + QStringLiteral("/books.sqlite");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the earlier export");
        old.close();
        const CatalogueExport::FileLayout layout = CatalogueExport::readLayout();

        BackgroundJob job;
        PostingResult r;
        // The job is handed to the writer as well as to the callback: the callback asks for the
        // stop at row 50, and the writer has to notice it through the same object.
        QCOMPARE(job.run([&](BackgroundJob &j) {
                     r = CatalogueExport::writeDatabaseFile(path, layout, [&j](qint64 n) {
                         if (n == 50)
                             j.stop();  // as the operator's 停止
                     }, &j);
                 }),
                 BackgroundJob::Outcome::Stopped);
        // A stop is a refusal and not a failure, which lets the caller tell the operator's wish
        // from an error.
        QVERIFY(r.refused());
        QCOMPARE(r.message, BackgroundJob::kStopped);
        // Old content under the final name shows that rows go to the .part file and that the
        // target is exchanged only at the end.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the earlier export"));
        old.close();
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));

        qint64 heard = 0, of = 0;
        job.setOnProgress([&](qint64 done, qint64 total) {
            heard = done;
            of = total;
        });
        // The same job object is used again, so the stop asked for in the first run must not carry
        // over into this one. The empty callback is allowed; progress then reaches the job alone.
        QCOMPARE(job.run([&](BackgroundJob &j) { r = CatalogueExport::writeDatabaseFile(path, layout, {}, &j); }),
                 BackgroundJob::Outcome::Done);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 120);
        // The last report comes at row 100, as in the run without a job, so the heard count stays
        // below the total of 120 even though the export finished.
        QCOMPARE(heard, 100);
        QCOMPARE(of, 120);
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        {
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readback"));
            file.setDatabaseName(path);
            QVERIFY(file.open());
            QSqlQuery q(file);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM 書庫")) && q.next());
            QCOMPARE(q.value(0).toLongLong(), 120);
            file.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("readback"));
    }

    // The target's folder does not exist, so the writer fails before there is a file to fill, and
    // it must not leave one under the final name.
    void databaseFileFailureLeavesNothing()
    {
        catalogue();
        const QString path = shop->folder() + QStringLiteral("/missing/books.sqlite");
        const PostingResult r = CatalogueExport::writeDatabaseFile(path, CatalogueExport::readLayout());
        QVERIFY(r.failed());
        QVERIFY(!QFile::exists(path));
    }

    // ---- rental income -------------------------------------------------------------------------

    void incomeOfOneBook()
    {
        catalogue();
        // Three lines of the same book, two from the history and one still out, in three different
        // states. The second has a quantity of 2, to show how copies are counted.
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("B1"), QStringLiteral("海賊王"), 1000, 500, 1);
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("B1"), QStringLiteral("海賊王"), 750, 0, 2, QStringLiteral("已退"));
        rental(QStringLiteral("外租內閱"), QStringLiteral("B1"), QStringLiteral("海賊王"), 1000, 0, 1, QStringLiteral("已租"));
        const RentalIncome::BookTotals t = RentalIncome::ofBook(QStringLiteral("B1"));
        QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
        QVERIFY(t.row);
        // The rents add up to 2750, shown as 27.5, so rent is not multiplied by the quantity. The
        // fee of 500 becomes 5, and the quantities 1, 2 and 1 make 4.
        QCOMPARE(t.row->cells(), QStringList({QStringLiteral("B1"), QStringLiteral("海賊王"), QStringLiteral("1"),
                                              QStringLiteral("27.5"), QStringLiteral("5"), QStringLiteral("4")}));
        // A book without rentals gives no row at all, and since this is no error the caller has to
        // test the row before using it.
        QVERIFY(!RentalIncome::ofBook(QStringLiteral("B2")).row);
    }

    void incomeByCreationDates()
    {
        catalogue();
        // The rental lines carry an old title on purpose, to show which of the two titles the
        // analysis prints.
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("B3"), QStringLiteral("舊名"), 500, 100, 1);
        rental(QStringLiteral("外租內閱"), QStringLiteral("B3"), QStringLiteral("舊名"), 500, 0, 1, QStringLiteral("已租"));
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("B1"), QStringLiteral("海賊王"), 200, 0, 1);
        // The last day is B3's creation date and counts as inside. B4 has no creation date and
        // cannot fall into a range.
        const RentalIncome::RangeTotals t = RentalIncome::byCreationDates(QDate(2011, 1, 1), QDate(2012, 3, 1));
        QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
        QCOMPARE(t.rows.size(), 3);
        // B3 earned 500 twice, which is 10, and a fee of 1, over 2 copies from both tables. The
        // title is the one from the catalogue, not the one on the rental lines.
        QCOMPARE(t.rows.at(0).cells(), QStringList({QStringLiteral("B3"), QStringLiteral("火影"), QStringLiteral("1"),
                                                    QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(t.rows.at(1).code, QStringLiteral("B1"));
        // B2 has no rentals but is listed with zeros, unlike in the analysis of one book. It
        // stands last, behind 10 and 2, the rents of B3 and B1.
        QCOMPARE(t.rows.at(2).cells().mid(3), QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
        QVERIFY(RentalIncome::byCreationDates(QDate(2012, 3, 1), QDate(2011, 1, 1)).rows.isEmpty());
    }

    void sweepStopsBetweenBooks()
    {
        catalogue();
        // B2 alone has a rental, so the first and third book have nothing to fill in.
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("B2"), QStringLiteral("海底"), 300, 0, 1);
        std::stop_source stop;
        QStringList started, filled;
        // The sink is how a sweep talks to the window: started comes before a book is worked out,
        // filled only if the book has a row, and between after it, where a window can handle its
        // events and ask for the stop.
        RentalIncome::Sweep sink;
        sink.started = [&](int n, const QString &code) { started << QString::number(n) + code; };
        sink.filled = [&](int n, const RentalIncome::Row &r) { filled << QString::number(n) + r.code; };
        sink.between = [&] {
            if (started.size() == 2)
                stop.request_stop();  // the window closed while the second book ran
        };
        const int done =
            RentalIncome::sweep({QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")}, sink, stop.get_token());
        // The stop asked for after the second book ends the sweep before B3, and the return value
        // counts the books finished, with or without income.
        QCOMPARE(done, 2);
        QCOMPARE(started, QStringList({QStringLiteral("1B1"), QStringLiteral("2B2")}));
        // The number given is the position in the list, so B2 arrives as 2 although it is the
        // first to be filled.
        QCOMPARE(filled, QStringList({QStringLiteral("2B2")}));
        // The next sweep has a token of its own: the earlier stop does not reach it.
        sink.between = {};
        started.clear();
        // Called without a token, the sweep cannot be stopped and goes through the three books.
        QCOMPARE(RentalIncome::sweep({QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")}, sink), 3);
        // A token already stopped still lets the book in hand finish.
        started.clear();
        // The token is looked at after a book and not before it, so a sweep with a stopped token
        // still does one.
        QCOMPARE(RentalIncome::sweep({QStringLiteral("B1"), QStringLiteral("B2")}, sink, stop.get_token()), 1);
        QCOMPARE(started, QStringList{QStringLiteral("1B1")});
    }

    void historyOfABook()
    {
        catalogue();
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 性別) VALUES ('V1', '王小明', '男')")));
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("B1"), QStringLiteral("海賊王"), 100, 0, 1);
        // The card of this rental has no customer record, while V1 in the history has one. The two
        // lines also come from different tables and months.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 外租內閱 (國際書碼, 日期, 卡號, 租況, 租金) "
                                                 "VALUES ('B1', '2025-03-01', 'NOVIPCARD', '已租', 100)")));
        Recordset rs = RentalIncome::history(QStringLiteral("B1"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.fieldNames().join(QLatin1Char(',')), QStringLiteral("日期,租況,卡號,會員類別,姓名,性別,限還日期,還書日期,扣金,租金"));
        QCOMPARE(rs.RecordCount(), 2);
        // The line from March comes before the one from January, so the newest rental is at the
        // top.
        QCOMPARE(rs.text(QStringLiteral("卡號")), QStringLiteral("NOVIPCARD"));
        // A rental without a customer record must not drop out of the list; it stays, with the
        // customer's columns null.
        QVERIFY(rs.isNull(QStringLiteral("姓名")));
        rs.MoveNext();
        QCOMPARE(rs.text(QStringLiteral("姓名")), QStringLiteral("王小明"));
    }
};

// The guiless main creates no graphical application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCatalogueTools)
#include "tstdb_cataloguetools.moc"
