// The book search window's catalogue look-up (contains, exact, the number
// columns, the whole set by the first match's title, the creation-date range)
// and one copy's detail (renters, history totals rounded half to even after
// each line, reservations, the record's boxes), on both backends.
#include "TestShop.h"
#include "ShopRows.h"

#include "books/BookPostings.h"
#include "core/Money.h"
#include "core/Records.h"
#include "counter/BookCopyDetail.h"
#include "counter/CatalogSearch.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QSet>
#include <QtTest>

using namespace ShopRows;

namespace {

// One row of the catalogue with defaults for what a test doesn't care about, so a book is written
// by naming only the leading fields. The order of the members matters: catalogue() fills them by
// position.
struct Book {
    QString code, title;
    qint64 volume = 1;
    QString author, created = QStringLiteral("2024-05-01");
    qint64 stock = 1, complete = 0, condition = 0;
};

// Writes one book through bound values, so titles and authors with apostrophes or LIKE signs are
// stored exactly as given. The volume goes through Money, because the column keeps it in Money's
// column form and not as the plain number; the statements further down that write 集數 themselves
// skip this step and give stored values such as 100.
void book(const Book &b)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 作者, 建檔日期, 庫存, 完篇, 書況) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {b.code, b.title, Money::whole(b.volume).toColumn(), b.author, b.created, b.stock, b.complete, b.condition});
}

// Five books laid out so each rule has a row that breaks it. B1 is entered before B2 but has the
// higher volume, so entry order and volume order differ; B3's title starts with the whole title of
// B1 and B2, which tells exact from contains; B4 carries an apostrophe, a percent sign and an
// underscore; B5 has another title and a date before all the others.
void catalogue()
{
    book({QStringLiteral("B1"), QStringLiteral("海賊王"), 2, QStringLiteral("尾田"), QStringLiteral("2024-05-01"), 1, 0, 0});
    book({QStringLiteral("B2"), QStringLiteral("海賊王"), 1, QStringLiteral("尾田"), QStringLiteral("2024-05-02"), 0, 0, 2});
    book({QStringLiteral("B3"), QStringLiteral("海賊王外傳"), 1, QStringLiteral("尾田"), QStringLiteral("2024-05-03"), 1, 1, 6});
    book({QStringLiteral("B4"), QStringLiteral("it's 100%_"), 3, QStringLiteral("O'Neil"), QStringLiteral("2024-05-03"), 2, 1, 0});
    book({QStringLiteral("B5"), QStringLiteral("火影"), 1, QStringLiteral("岸本"), QStringLiteral("2024-04-30"), 1, 0, 0});
}

// Reduces a result to its book codes in listed order. It relies on the code being the first column
// of every listed row.
QStringList codes(const CatalogSearch::Result &r)
{
    QStringList out;
    for (const QVariantList &row : r.rows)
        out << row.at(0).toString();
    return out;
}

// Texts typed into a contains search of the title: one character and two,
// digits, letters in either case (ASCII and not), LIKE's wildcards, a
// space, a character outside the basic plane, a whole title, and none.
const QStringList kTypedTitles{
    QStringLiteral("海"),   QStringLiteral("海賊"), QStringLiteral("賊王"), QStringLiteral("王"),
    QStringLiteral("海賊王"), QStringLiteral("ONE"),  QStringLiteral("one"),  QStringLiteral("e p"),
    QStringLiteral("PI"),   QStringLiteral("É"),    QStringLiteral("é"),    QStringLiteral("co"),
    QStringLiteral("%"),    QStringLiteral("0%"),   QStringLiteral("_"),    QStringLiteral("1"),
    QStringLiteral("00"),   QStringLiteral("2"),    QStringLiteral("哈哈"), QStringLiteral("哈"),
    QStringLiteral(" "),    QStringLiteral("𠀋"),   QStringLiteral("𠀋海"), QStringLiteral("夜"),
    QStringLiteral("長篇"), QStringLiteral("zz"),   QStringLiteral("one海"), QStringLiteral("外傳"),
    QStringLiteral("e"),    QStringLiteral("篇海2")};

// What a scan of every title lists for a typed text: the title compared with
// the search's case rules (letters folded as the backend's LIKE folds them),
// in the chosen order.
QStringList scanned(const QString &text, CatalogSearch::Order order)
{
    // Both orders end in rid, the order of entry, so books that tie on title and volume still have
    // one fixed place. Without it two correct lists could differ.
    const QString order_by = order == CatalogSearch::Order::TitleVolume ? QStringLiteral("書名, 集數, rid")
                                                                       : QStringLiteral("集數, rid");
    // The typed text is escaped by likeLiteral before the percent signs go round it, so a typed
    // "%" looks for a percent sign and doesn't match everything.
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼 FROM 店內書籍 WHERE %1 ORDER BY %2")
            .arg(shopDb().dialect().likeInsensitiveEscaped(QStringLiteral("書名"), QStringLiteral("?")), order_by),
        {QLatin1Char('%') + Dialect::likeLiteral(text) + QLatin1Char('%')});
    QStringList out;
    for (const QVariantList &row : rs.rows())
        out << row.at(0).toString();
    return out;
}

// Every row a contains search of the title lists, page after page, and its count.
QStringList searched(const QString &text, CatalogSearch::Order order, qint64 *counted)
{
    // Only the text and the order are set; the rest stays at the query's own defaults, which this
    // helper counts on being a contains search of the title.
    CatalogSearch::Query q;
    q.text = text;
    q.order = order;
    CatalogSearch::Result r = CatalogSearch::search(q);
    QStringList out = codes(r);
    // The number of codes gathered so far is the offset of the next page, so each page starts
    // right after the last row listed. The loop ends on the last page or at the first result that
    // isn't a list.
    while (r.kind == CatalogSearch::Result::Listed && r.more) {
        r = CatalogSearch::page(r.listing, out.size());
        out << codes(r);
    }
    // A failure is added as an entry of its own, so the list can't equal the scan's and the
    // message shows up in the warning of sameAsTheScan().
    if (r.kind != CatalogSearch::Result::Listed)
        out << QStringLiteral("failed: ") + r.message;
    *counted = CatalogSearch::count(r.listing);
    return out;
}

// The search lists what the scan lists, for every typed text and both orders.
bool sameAsTheScan(const char *after)
{
    // Thirty texts in two orders make sixty comparisons a call. Both lists are compared in order,
    // so a right set of books in a wrong order also fails.
    for (const QString &text : kTypedTitles)
        for (const CatalogSearch::Order order : {CatalogSearch::Order::TitleVolume, CatalogSearch::Order::Volume}) {
            qint64 counted = -1;
            const QStringList listed = searched(text, order, &counted);
            const QStringList expected = scanned(text, order);
            // The count is checked apart from the rows, since it comes from a call of its own and
            // could be wrong while the pages are right.
            if (listed != expected || counted != expected.size()) {
                // The caller's QVERIFY can only say that the result was false, so the first
                // difference is printed here with its text, its order and both lists.
                qWarning("after %s, \"%s\" by %s: listed %s (counted %lld), the scan %s", after, qPrintable(text),
                         order == CatalogSearch::Order::Volume ? "volume" : "title",
                         qPrintable(listed.join(QLatin1Char(','))), counted, qPrintable(expected.join(QLatin1Char(','))));
                return false;
            }
        }
    return true;
}

// The tricky titles, a volume apiece, and a long run of titles that share
// a piece, so a search spans pages.
void trickyTitles()
{
    const QList<std::pair<const char *, const char *>> titles{
        {"T01", "海"},         {"T02", "海賊"},  {"T03", "海賊王"},      {"T04", "賊海"},  {"T05", "ONE PIECE"},
        {"T06", "One Piece 2"}, {"T07", "piece"}, {"T08", "ÉCOLE"},       {"T09", "école"}, {"T10", "100%_"},
        {"T11", "1001夜"},     {"T12", "2"},     {"T13", "哈哈哈"},      {"T14", "a b"},   {"T16", ""},
        {"T17", "𠀋海"},       {"T18", "王"},    {"T19", "海賊王"},      {"T20", "夜海賊"}};
    // The volumes run 2, 10, 6, 8, 7 and then repeat (7 * 5 % 11 = 2, 2 * 5 % 11 = 10, and so on).
    // They are out of entry order and they collide: T03 and T19 share both the title 海賊王 and
    // volume 6, so only rid tells which comes first.
    qint64 volume = 7;
    for (const auto &[code, title] : titles) {
        Book b;
        b.code = QString::fromUtf8(code);
        b.title = QString::fromUtf8(title);
        b.volume = volume = (volume * 5) % 11;
        book(b);
    }
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 集數) VALUES ('T15', 300)"));  // no title
    // Three books more than two full pages, all with 海, 長篇 and 篇海 in the title, so those searches
    // need at least three pages. Only seven different volumes are used, which leaves long runs of
    // ties across the page borders.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO 店內書籍 (國際書碼, 書名, 集數) SELECT 'P' || i, '長篇海', (i % 7) * 100 FROM n")
             .arg(2 * CatalogSearch::kPageRows + 3));
}

}  // namespace

class TestCatalogSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // Qt Test runs init and cleanup round every test function and every data row, so each starts
    // with a new shop and has to write its own books.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void search_data()
    {
        // The column is the search's column number. The rows below use 0 for the title, 1 for the
        // code, 2 for the author, 6 for the complete mark and 8 for the stock; order 0 is title
        // then volume, anything else is volume.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("contains");
        QTest::addColumn<bool>("wholeSet");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        // B2 comes first as volume 1 of 海賊王, then B1 as volume 2, then the longer title of B3.
        QTest::newRow("contains title, by title then volume") << 0 << QStringLiteral("海賊") << true << false << 0
                                                             << QStringList{"B2", "B1", "B3"};
        // B2 and B3 both have volume 1 and keep their order of entry; B1 with volume 2 goes last.
        QTest::newRow("contains title, by volume") << 0 << QStringLiteral("海賊") << true << false << 1
                                                  << QStringList{"B2", "B3", "B1"};
        QTest::newRow("exact title") << 0 << QStringLiteral("海賊王") << false << false << 0 << QStringList{"B2", "B1"};
        QTest::newRow("apostrophe found as typed") << 2 << QStringLiteral("O'Neil") << false << false << 0
                                                   << QStringList{"B4"};
        QTest::newRow("percent and underscore are no wildcards") << 0 << QStringLiteral("0%_") << true << false << 0
                                                                 << QStringList{"B4"};
        // Taken as a wildcard, the sign would list all five books.
        QTest::newRow("percent alone finds only a percent") << 0 << QStringLiteral("%") << true << false << 0
                                                            << QStringList{"B4"};
        // Letters are found whatever their case; a text of characters
        // without case is matched as it is, with the same rows.
        QTest::newRow("contains, capitals find small letters") << 0 << QStringLiteral("IT'S") << true << false << 0
                                                               << QStringList{"B4"};
        QTest::newRow("contains, digits alone") << 0 << QStringLiteral("100") << true << false << 0
                                                << QStringList{"B4"};
        QTest::newRow("contains, an author in capitals") << 2 << QStringLiteral("o'nEIL") << true << false << 0
                                                         << QStringList{"B4"};
        // B3 and B4 are the complete ones, and B4 leads because its title starts with a Latin
        // letter.
        QTest::newRow("exact number column") << 6 << QStringLiteral("1") << false << false << 0
                                             << QStringList{"B4", "B3"};
        // Text that can't be a value of a number column gives an empty list and not a refusal, as
        // search() requires the kind to be Listed for every row here.
        QTest::newRow("number column, not a number") << 6 << QStringLiteral("abc") << false << false << 0 << none;
        QTest::newRow("number column, a fraction") << 8 << QStringLiteral("1.5") << false << false << 0 << none;
        // Three books have a stock of 1, so the empty list comes from the contains mode and not
        // from the data.
        QTest::newRow("number column, contains lists none") << 8 << QStringLiteral("1") << true << false << 0 << none;
        // B1 is found by its code, its title 海賊王 is taken, and every book with exactly that title
        // is listed. B3 stays out, since its title only begins the same way.
        QTest::newRow("whole set by the first match's title") << 1 << QStringLiteral("B1") << false << true << 0
                                                             << QStringList{"B2", "B1"};
        QTest::newRow("whole set of no match") << 1 << QStringLiteral("ZZ") << false << true << 0 << none;
        QTest::newRow("whole set ignored in contains mode") << 1 << QStringLiteral("B1") << true << true << 0
                                                           << QStringList{"B1"};
        // B2 is the only book with a stock of 0. Its title then brings in B1 as well, though B1
        // has a stock of 1: the typed text picks the title and no longer filters the list.
        QTest::newRow("stock as a number, whole set") << 8 << QStringLiteral("0") << false << true << 0
                                                      << QStringList{"B2", "B1"};
    }
    void search()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, contains);
        QFETCH(bool, wholeSet);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        catalogue();
        CatalogSearch::Query q;
        q.column = column;
        q.text = text;
        q.contains = contains;
        q.wholeSet = wholeSet;
        q.order = order == 0 ? CatalogSearch::Order::TitleVolume : CatalogSearch::Order::Volume;
        const CatalogSearch::Result r = CatalogSearch::search(q);
        // The kind is checked before the rows, because a refusal has no rows either and would pass
        // for the cases that expect an empty list.
        QCOMPARE(r.kind, CatalogSearch::Result::Listed);
        QCOMPARE(codes(r), expected);
    }

    // An empty title is a title like any other for a whole set: N2 leads to the books whose title
    // is the empty string. N3 with a title and N4 with a null title stay out, so null and empty
    // are not taken as the same.
    void wholeSetOfAnUntitledFirstMatch()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數) VALUES ('N1', '', 100), ('N2', '', 200), "
                            "('N3', 'x', 100)"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 集數) VALUES ('N4', 300)"));
        CatalogSearch::Query q;
        q.column = 1;
        q.text = QStringLiteral("N2");
        q.contains = false;
        q.wholeSet = true;
        QCOMPARE(codes(CatalogSearch::search(q)), (QStringList{"N1", "N2"}));
    }

    // A long list comes a page at a time in one order: the pages together
    // are every row once, the count is of every row, and a whole set keeps
    // the title its first match resolved to.
    void pagesOfALongList_data()
    {
        QTest::addColumn<bool>("wholeSet");
        QTest::newRow("contains") << false;
        QTest::newRow("whole set") << true;
    }
    void pagesOfALongList()
    {
        QFETCH(bool, wholeSet);
        // Two full pages and five books, so the first page must be full and must report more.
        const int books = 2 * CatalogSearch::kPageRows + 5;
        // Fifty different volumes are shared out among all the books, so many tie and the page
        // borders depend on the order of entry.
        exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO 店內書籍 (國際書碼, 書名, 集數) SELECT 'P' || i, '長篇', (i % 50) * 100 FROM n")
                 .arg(books));
        catalogue();
        CatalogSearch::Query q;
        // The same books are reached in two ways: by 長 in the title, or by the code P7, whose
        // title 長篇 then makes the set. None of the books of catalogue() fits either, so they must
        // not appear.
        q.column = wholeSet ? 1 : 0;
        q.text = wholeSet ? QStringLiteral("P7") : QStringLiteral("長");
        q.contains = !wholeSet;
        q.wholeSet = wholeSet;
        CatalogSearch::Result r = CatalogSearch::search(q);
        QCOMPARE(r.kind, CatalogSearch::Result::Listed);
        QCOMPARE(r.rows.size(), CatalogSearch::kPageRows);
        QVERIFY(r.more);
        // A book of the title added after the first page is read: the list
        // still reads by that title.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數) VALUES ('Q1', '長篇', 9900)"));
        // The new book's stored volume of 9900 is above the highest of the others, 49 * 100 =
        // 4900, so it sorts last. That matters because pages are found by offset: a row put in
        // before the part already read would push a listed book onto the next page and list it
        // twice.
        QStringList listed = codes(r);
        QList<qint64> ids = r.rowIds;
        while (r.more) {
            r = CatalogSearch::page(r.listing, listed.size());
            QCOMPARE(r.kind, CatalogSearch::Result::Listed);
            listed << codes(r);
            ids << r.rowIds;
        }
        // The one extra book is Q1, added while the list was being read; the count below takes it
        // in as well.
        QCOMPARE(listed.size(), books + 1);
        QCOMPARE(CatalogSearch::count(r.listing), qint64(books + 1));
        // A set drops repeats, so equal sizes show that no book was listed on two pages.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
        // The row ids run beside the rows, one for each.
        QCOMPARE(ids.size(), listed.size());
        // By title, then volume, then as entered.
        const Recordset all = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 國際書碼 FROM 店內書籍 WHERE 書名 = '長篇' ORDER BY 集數, rid"));
        QStringList expected;
        for (const QVariantList &row : all.rows())
            expected << row.at(0).toString();
        QCOMPARE(listed, expected);
    }

    // The first page of a title search spans titles, with titles that do not
    // match between them and the last title's books running past the page:
    // the rows are those of the whole list's order, and the next page goes on
    // from the first one's end.
    void firstPageAcrossTitles()
    {
        // The multiplier 7 shares no factor with 150, 50, 100 or 3, so every book of a title gets
        // its own volume, shuffled against the order of entry. The number must be filled in first:
        // it replaces both places of %1, and the next call then takes %2 and %3.
        const QString fill = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO 店內書籍 (國際書碼, 書名, 集數) SELECT '%2' || i, '%3', ((i * 7) % %1) * 100 FROM n");
        exec(fill.arg(150).arg(QStringLiteral("A"), QStringLiteral("A篇")));
        exec(fill.arg(50).arg(QStringLiteral("N"), QStringLiteral("B無")));
        exec(fill.arg(100).arg(QStringLiteral("C"), QStringLiteral("C篇")));
        exec(fill.arg(3).arg(QStringLiteral("D"), QStringLiteral("D篇")));
        CatalogSearch::Query q;
        // The order is left at the query's default, which has to be title then volume for the
        // comparison at the end to hold.
        q.text = QStringLiteral("篇");
        CatalogSearch::Result r = CatalogSearch::search(q);
        QCOMPARE(r.kind, CatalogSearch::Result::Listed);
        QVERIFY(r.more);
        QStringList listed = codes(r);
        QCOMPARE(listed.size(), CatalogSearch::kPageRows);
        r = CatalogSearch::page(r.listing, listed.size());
        // The second page must be the last one, so it has to carry everything the first page left
        // over.
        QVERIFY(!r.more);
        listed << codes(r);
        const Recordset all = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 國際書碼 FROM 店內書籍 WHERE 書名 LIKE '%篇%' ORDER BY 書名, 集數, rid"));
        QStringList expected;
        for (const QVariantList &row : all.rows())
            expected << row.at(0).toString();
        // 150 + 100 + 3 books match; the 50 titled B無 don't. The fixed number keeps the comparison
        // from passing on two lists that are both too short.
        QCOMPARE(expected.size(), 253);
        QCOMPARE(listed, expected);
    }

    // The search reads the titles' pieces, which triggers keep: after each
    // kind of write of the catalogue it lists what a scan of every title
    // lists, in both orders, and counts as many.
    void titleSearchAsAScanAfterEachWrite()
    {
        // Each step builds on the books left by the one before, so the order of the steps is part
        // of the test.
        trickyTitles();
        QVERIFY(sameAsTheScan("the books were added"));

        // These changes cover a title that grows, one that becomes null, one that replaces a null,
        // one that becomes empty, and many rows in one statement. The last makes titles such as
        // 長篇海2, which the typed text 篇海2 finds only from here on.
        exec(QStringLiteral("UPDATE 店內書籍 SET 書名 = '海賊王外傳' WHERE 國際書碼 = 'T02'"));
        exec(QStringLiteral("UPDATE 店內書籍 SET 書名 = NULL WHERE 國際書碼 = 'T03'"));
        exec(QStringLiteral("UPDATE 店內書籍 SET 書名 = 'one海' WHERE 國際書碼 = 'T15'"));
        exec(QStringLiteral("UPDATE 店內書籍 SET 書名 = '' WHERE 國際書碼 = 'T18'"));
        exec(QStringLiteral("UPDATE 店內書籍 SET 書名 = 書名 || '2' WHERE 國際書碼 LIKE 'P1%'"));
        QVERIFY(sameAsTheScan("titles were changed"));

        // Only volumes change here. The titles still match the same texts, but the books move
        // within the list, so volumes kept with the pieces have to follow. P4's null volume must
        // land where the scan's own ORDER BY puts it.
        exec(QStringLiteral("UPDATE 店內書籍 SET 集數 = 集數 + 5000 WHERE 國際書碼 IN ('T01', 'T19', 'P3', 'P30')"));
        exec(QStringLiteral("UPDATE 店內書籍 SET 集數 = NULL WHERE 國際書碼 = 'P4'"));
        QVERIFY(sameAsTheScan("volumes were changed"));

        // This names the title column without changing any title. The pieces must come out as they
        // were, neither doubled nor lost.
        exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 9, 書名 = 書名"));
        QVERIFY(sameAsTheScan("the stock and the titles as they were were written"));

        exec(QStringLiteral("DELETE FROM 店內書籍 WHERE 國際書碼 IN ('T04', 'T05') OR 國際書碼 LIKE 'P2%'"));
        QVERIFY(sameAsTheScan("books were deleted"));

        {
            // The block ends without a commit, so leaving it undoes all three writes. Pieces
            // changed by the triggers have to be undone together with the books.
            Transaction tx;
            exec(QStringLiteral("UPDATE 店內書籍 SET 書名 = '別的' WHERE 國際書碼 = 'T01'"));
            exec(QStringLiteral("DELETE FROM 店內書籍 WHERE 國際書碼 = 'T06'"));
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名) VALUES ('R1', '海賊')"));
        }
        // This shows that the rollback really took place. The comparison below would also pass if
        // the writes had been kept, since search and scan would then agree on the changed books.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'R1'")), 0);
        QVERIFY(sameAsTheScan("a transaction was rolled back"));

        // The book editor's add, change and delete.
        StaffSession.StaffName = QStringLiteral("店員甲");
        // Box 1 holds the code, box 5 the title and box 10 the volume, the same numbers that
        // record() reads back at the end of the file.
        BookBoxes boxes;
        boxes.Txt[0] = QStringLiteral("2025-01-02");
        boxes.Txt[1] = QStringLiteral("E1");
        boxes.Txt[5] = QStringLiteral("Zz海賊");
        boxes.Txt[10] = QStringLiteral("4");
        QVERIFY(BookPostings::insertBook(boxes, false).done());
        // The boxes are used again with only the code and title changed, so E2 also starts with
        // volume 4.
        boxes.Txt[1] = QStringLiteral("E2");
        boxes.Txt[5] = QStringLiteral("夜王");
        QVERIFY(BookPostings::insertBook(boxes, false).done());
        // Title and volume change in a single update of E2, so the pieces must be replaced and
        // moved at once.
        boxes.Txt[5] = QStringLiteral("ONE 夜");
        boxes.Txt[10] = QStringLiteral("1");
        QVERIFY(BookPostings::updateBook(QStringLiteral("E2"), boxes, false).done());
        QVERIFY(BookPostings::deleteBook(QStringLiteral("T07"), boxes).done());
        // The staff session is shared by the whole program, so it is emptied again for the tests
        // that follow.
        StaffSession.clear();
        QVERIFY(sameAsTheScan("the book editor wrote"));

        exec(QStringLiteral("DELETE FROM 店內書籍"));
        // The table of pieces is looked at directly, because pieces left behind by deleted books
        // need not show in any search.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書名字對")), 0);
        QVERIFY(sameAsTheScan("every book was deleted"));
    }

    // A shop an earlier build made has books and no pieces: the schema's
    // check makes the triggers and writes the pieces of every book, the same
    // pieces the triggers write.
    void piecesWrittenForTheBooksThere()
    {
        trickyTitles();
        // Sorting by book and then piece gives each row a fixed place, so the two sets can be
        // compared as plain lists.
        const QString pieces = QStringLiteral("SELECT 字對, 書名, 集數, 書籍 FROM 書名字對 ORDER BY 書籍, 字對");
        const QList<QVariantList> byTriggers = MSSQLMod::OpenSqlRs(pieces).rows();
        // The books titled 長篇海 alone number more than two pages and each has pieces. This check
        // keeps the comparison below from passing on two empty lists.
        QVERIFY(byTriggers.size() > 2 * CatalogSearch::kPageRows);
        // PostgreSQL needs the table named when a trigger is dropped; the other backend takes the
        // trigger's name alone.
        const bool server = shopDb().backend() == Backend::PostgreSQL;
        for (const char *event : {"新增", "修改", "刪除"})
            exec(QStringLiteral("DROP TRIGGER 店內書籍_書名字對_%1%2")
                     .arg(QString::fromUtf8(event), server ? QStringLiteral(" ON 店內書籍") : QString()));
        // The triggers have to be gone before the next two statements. Otherwise N1 would get its
        // pieces on the way in and show nothing about the schema's check.
        exec(QStringLiteral("DELETE FROM 書名字對"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數) VALUES ('N1', '海賊', 100)"));
        QString why;
        QVERIFY2(shopDb().ensureSchema(&why), qPrintable(why));
        QList<QVariantList> filled = MSSQLMod::OpenSqlRs(pieces).rows();
        const qint64 n1 = value(QStringLiteral("SELECT rid FROM 店內書籍 WHERE 國際書碼 = 'N1'")).toLongLong();
        QCOMPARE(filled.size(), byTriggers.size() + 3);  // 海, 賊, 海賊
        // N1 came after the first reading, so its pieces are taken out by its rid before the
        // comparison. The removal keeps the order of the remaining rows.
        filled.erase(std::remove_if(filled.begin(), filled.end(), [&](const QVariantList &r) { return r.at(3).toLongLong() == n1; }),
                     filled.end());
        // Title, volume and book must be equal for each piece, so later trigger writes can work on
        // filled rows just as on their own.
        QCOMPARE(filled, byTriggers);
        QVERIFY(sameAsTheScan("the pieces were written for the books there"));
        // The triggers are back.
        exec(QStringLiteral("UPDATE 店內書籍 SET 書名 = '王海' WHERE 國際書碼 = 'T01'"));
        // One update and one insert after the check: without the triggers a search for 王 would
        // miss both books.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數) VALUES ('N2', '海王', 100)"));
        QVERIFY(sameAsTheScan("the triggers were made again"));
    }

    void dateRange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        // B1 was created on the first day and B2 on the second. They are listed by title and
        // volume and not by date, so B2 leads.
        QTest::newRow("both days included") << QDate(2024, 5, 1) << QDate(2024, 5, 2) << QStringList{"B2", "B1"};
        QTest::newRow("one day") << QDate(2024, 5, 3) << QDate(2024, 5, 3) << QStringList{"B4", "B3"};
        QTest::newRow("start after end") << QDate(2024, 5, 3) << QDate(2024, 5, 1) << QStringList{};
    }
    void dateRange()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        catalogue();
        CatalogSearch::Query q;
        q.byDate = true;
        // No book contains this text, so a date search that also applied it would come back empty.
        q.text = QStringLiteral("ignored");
        q.from = from;
        q.to = to;
        QCOMPARE(codes(CatalogSearch::search(q)), expected);
    }

    void refusals()
    {
        catalogue();
        CatalogSearch::Query q;
        // A column of -1 stands for no valid choice, and it is refused although the text itself
        // would find books.
        q.column = -1;
        q.text = QStringLiteral("海");
        QCOMPARE(CatalogSearch::search(q).kind, CatalogSearch::Result::NoColumn);
        QCOMPARE(CatalogSearch::search(q).message, QStringLiteral("條件選項請勿輸入其它文字"));
        q.column = 0;
        // Two apostrophes and nothing else count as no text.
        q.text = QStringLiteral("''");
        QCOMPARE(CatalogSearch::search(q).kind, CatalogSearch::Result::NoText);
        // The text is still the one refused just above, yet the answer is now about the date: in
        // date mode the text isn't looked at. The start is a null date while the end is valid, so
        // one bad end is enough.
        q.byDate = true;
        q.from = QDate();
        q.to = QDate(2024, 5, 1);
        const CatalogSearch::Result bad = CatalogSearch::search(q);
        QCOMPARE(bad.kind, CatalogSearch::Result::BadDate);
        QVERIFY(bad.message.contains(QStringLiteral("建檔日期從")));
        QVERIFY(bad.rows.isEmpty());
        // A text past what both backends answer: refused in words, nothing searched.
        q.byDate = false;
        // The column is valid again and the missing start date no longer counts, which leaves the
        // length as the only reason to refuse. 50,001 characters are far past the 200 that the
        // message names.
        q.text = QString(50'001, QLatin1Char('_'));
        const CatalogSearch::Result tooLong = CatalogSearch::search(q);
        QCOMPARE(tooLong.kind, CatalogSearch::Result::TooLong);
        QCOMPARE(tooLong.message, QStringLiteral("〔查詢字串〕最多 200 個字"));
        QVERIFY(tooLong.rows.isEmpty());
    }

    void conditionWords_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marked");
        // An empty field reads as condition 0, normal and unmarked. A number stored as text is
        // understood as well, and a number without a word, such as 6, is shown as it is and left
        // unmarked.
        QTest::newRow("empty") << QVariant() << QStringLiteral("正常") << false;
        QTest::newRow("0") << QVariant(0) << QStringLiteral("正常") << false;
        QTest::newRow("2") << QVariant(2) << QStringLiteral("損毀") << true;
        QTest::newRow("5") << QVariant(QStringLiteral("5")) << QStringLiteral("其它") << true;
        QTest::newRow("6 kept") << QVariant(6) << QStringLiteral("6") << false;
    }
    void conditionWords()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(bool, marked);
        const CatalogSearch::Condition c = CatalogSearch::condition(stored);
        QCOMPARE(c.text, text);
        QCOMPARE(c.marked, marked);
    }

    void captions()
    {
        // With true the caption gives the count, even a count of 0. With false it gives advice on
        // using the list, and the 7 passed in doesn't appear.
        QCOMPARE(CatalogSearch::countCaption(true, 0), QStringLiteral("模糊比對　　書籍數計：0本"));
        QCOMPARE(CatalogSearch::countCaption(false, 7), QStringLiteral("模糊比對 (點選列表,可顯示單本書籍的狀態)"));
        QCOMPARE(CatalogSearch::hint(6), QStringLiteral("條件式：完篇<0:否,1:是,輸入數字>"));
        // The list shows two headings more than there are columns to search by, so a heading's
        // place is not always a valid search column; 租日 at 13 is the first one past them.
        QCOMPARE(CatalogSearch::columns().size(), 13);
        QCOMPARE(CatalogSearch::headings().size(), 15);
        QCOMPARE(CatalogSearch::headings().at(13), QStringLiteral("租日"));
    }

    void totalsRoundHalfToEvenAfterEachLine()
    {
        // A half goes to the even neighbour: 12.5 gives 12, then 12 + 13.5 = 25.5 gives 26.
        // Rounding halves up would give 13 and then 27. The last line shows that the sum is
        // rounded and not the amount: 5 - 2.5 = 2.5 gives 2, while rounding -2.5 first would give
        // 3.
        QCOMPARE(BookCopyDetail::addRounded(0, QStringLiteral("12.5")), 12);
        QCOMPARE(BookCopyDetail::addRounded(12, QStringLiteral("13.5")), 26);
        QCOMPARE(BookCopyDetail::addRounded(0, QStringLiteral("")), 0);
        QCOMPARE(BookCopyDetail::addRounded(5, QStringLiteral("-2.5")), 2);
    }

    void neverRented()
    {
        catalogue();
        // The title and volume in the line are the texts passed in, so the caller has to give them
        // in the form they are to be shown.
        QCOMPARE(BookCopyDetail::currentRenters(QStringLiteral("B1"), QStringLiteral("海賊王"), QStringLiteral("2")),
                 QStringList{QStringLiteral("海賊王 2集　〔未出租〕")});
        QCOMPARE(BookCopyDetail::pastRenters(QStringLiteral("B1"), QStringLiteral("海賊王"), QStringLiteral("2")),
                 QStringList{QStringLiteral("海賊王 2集　〔未被租借過〕")});
        const BookCopyDetail::History h = BookCopyDetail::history(QStringLiteral("B1"));
        // A book without rentals is a good answer with no rows, told from a failed reading by ok.
        // Headings and zero totals are there all the same.
        QVERIFY(h.ok);
        QCOMPARE(h.rows.size(), 0);
        QCOMPARE(h.headings.size(), 17);
        QCOMPARE(h.totalsCaptions(),
                 (QStringList{"　租次:0", "　租金:0", "　扣金:0", "回饋金:0"}));
        QCOMPARE(h.statusCaption(), QStringLiteral("書在店內"));
    }

    void rentersHistoryAndReservations()
    {
        catalogue();
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 性別, 電話, 手機, 地址) VALUES "
                            "('C1', '點數', '王小明', '男', '02-1', '0911', '台北市')"));
        // Six values are bound, in this order: card, rental state, rent, rental date, return date
        // and the new-book mark. The table name is filled in as text because a table can't be
        // bound.
        const QString insert = QStringLiteral(
            "INSERT INTO %1 (卡號, 會員類別, 國際書碼, 租況, 數量, 租金, 扣金, 回饋金, 日期, 限還日期, 還書日期, 新書) "
            "VALUES (?, '點數', 'B1', ?, 1, ?, 0, 0, ?, '2024-06-05', ?, ?)");
        exec(insert.arg(QStringLiteral("外租內閱歷史")),
             {QStringLiteral("C1"), QStringLiteral("已還"), Money::parse("12.5")->toColumn(), QStringLiteral("2024-06-01"),
              QStringLiteral("2024-06-03"), 1});
        exec(insert.arg(QStringLiteral("外租內閱")),
             {QStringLiteral("C1"), QStringLiteral("已租"), Money::parse("13.5")->toColumn(), QStringLiteral("2024-06-10"),
              QVariant(), 2});
        // A renter without a member record keeps the line, with empty member fields.
        exec(insert.arg(QStringLiteral("外租內閱歷史")),
             {QStringLiteral("GONE"), QStringLiteral("已租"), 0, QStringLiteral("2024-06-09"), QVariant(), 0});
        // The open rental of GONE sits in the history table and is still listed as current, so the
        // rental state decides and not the table. One heading and eight lines for the two renters
        // make nine.
        const QStringList current =
            BookCopyDetail::currentRenters(QStringLiteral("B1"), QStringLiteral("海賊王"), QStringLiteral("2"));
        QCOMPARE(current.size(), 9);
        QCOMPARE(current.at(0), QStringLiteral("海賊王 2集 〔已出租〕"));
        QVERIFY(current.contains(QStringLiteral("租書日:2024-06-10  限還日:2024-06-05 (舊書)")));
        QVERIFY(current.contains(QStringLiteral("王小明 - 男 -Tel:02-1 - 0911")));
        // This is the member line of GONE: the separators stay and the fields between them are
        // empty.
        QVERIFY(current.contains(QStringLiteral(" -  -Tel: - ")));
        const QStringList past =
            BookCopyDetail::pastRenters(QStringLiteral("B1"), QStringLiteral("海賊王"), QStringLiteral("2"));
        // Only the returned rental is listed; the one in the same table that is still out is not a
        // past one. The mark 1 reads as 新書, while the 2 of the current rental reads as 舊書.
        QCOMPARE(past, (QStringList{"海賊王 2集 〔已租借過〕", "租書日:2024-06-01  限還日:2024-06-05 (新書)",
                                    "1.卡號：C1-點數", "王小明 - 男 -Tel:02-1 - 0911", "台北市", ""}));
        const BookCopyDetail::History h = BookCopyDetail::history(QStringLiteral("B1"));
        // Rentals of both tables come in one list, newest first: 06-10, 06-09, 06-01. The middle
        // one is GONE, which is why its name is empty.
        QCOMPARE(h.rows.size(), 3);
        QCOMPARE(h.rows.at(0).at(0).toString(), QStringLiteral("2024-06-10"));
        QCOMPARE(h.rows.at(0).at(6).toString(), QStringLiteral("王小明"));
        QCOMPARE(h.rows.at(1).at(6).toString(), QString());
        QCOMPARE(h.rentals, 3);
        // In the listed order, 13.5 gives 14, adding 0 leaves 14, and 14 + 12.5 = 26.5 goes to the
        // even 26.
        QCOMPARE(h.rent, 26);
        QVERIFY(h.out);
        QCOMPARE(h.statusCaption(), QStringLiteral("書已出租"));

        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 書名, 預約日期) VALUES "
                            "('C1', '點數', 'B1', '海賊王', '2024-06-11 10:00:00'), "
                            "('GONE', '點數', 'B1', '海賊王', '2024-06-12 10:00:00')"));
        // Unlike the rentals, a reservation whose card has no member record is left out, so one of
        // the two rows remains.
        const BookCopyDetail::Reservations r = BookCopyDetail::reservations(QStringLiteral("B1"));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows.at(0).at(2).toString(), QStringLiteral("王小明"));
    }

    void record()
    {
        catalogue();
        // An unknown code gives an empty optional, which has to be checked before the boxes are
        // read.
        QVERIFY(!BookCopyDetail::record(QStringLiteral("NONE")));
        const std::optional<BookCopyDetail::Record> b3 = BookCopyDetail::record(QStringLiteral("B3"));
        QVERIFY(b3);
        QCOMPARE(b3->boxes[1], QStringLiteral("B3"));
        QCOMPARE(b3->boxes[5], QStringLiteral("海賊王外傳"));
        // The volume is shown as the plain number 1 and not in the form the column stores.
        QCOMPARE(b3->boxes[10], QStringLiteral("1"));
        QCOMPARE(b3->boxes[16], QStringLiteral("是"));
        QVERIFY(b3->complete);
        // catalogue() never writes a value for this mark, so 否 and false are what a book has when
        // nothing was said about it.
        QCOMPARE(b3->boxes[15], QStringLiteral("否"));
        QVERIFY(!b3->ageBarred);
    }
};

// The main function made here starts only a core application, so the tests run without a display.
// The moc file is included after the class because the class is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestCatalogSearch)
#include "tstdb_catalogsearch.moc"
