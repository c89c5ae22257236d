// The multi-book pick without its window: the four searches (set of the start
// book or its title, keyword, whole series, set number) with stock and
// renters, the tick rule, select-all's limit, and the hand-over by mode
// (range read half to even, author filter, start book and out-of-stock rows
// skipped, the 500 cap, a range box that holds no number refused).
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Money.h"
#include "core/Records.h"
#include "counter/MultiBookPick.h"

#include <QtTest>

using namespace ShopRows;
using MultiBookPick::Row;

namespace {

// Inserts one stock row for the database tests. The volume is passed as text and goes through
// Money::parse to reach its column form, and the result is dereferenced unchecked, so it must be a
// readable number. Leaving out the set stores 0, which startBookSet treats as having no set.
void book(const QString &code, const QString &title, const QString &volume, const QString &author, int stock,
          int set = 0)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 作者, 庫存, 套書) VALUES (?, ?, ?, ?, ?, ?)"),
         {code, title, Money::parse(volume)->toColumn(), author, stock, set});
}

// Keeps the order of the rows, so comparing its result checks the sort order as well as which
// books were found.
QStringList codesOf(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.code;
    return out;
}

// Builds a row in memory, with no database behind it. The defaults describe a book that can be
// picked, in stock and unticked, so a test spells out only what should make a row differ.
Row row(const QString &code, const QString &volume, const QString &stock = QStringLiteral("1"),
        const QString &author = QStringLiteral("甲"), bool ticked = false)
{
    Row r;
    r.code = code;
    r.volume = volume;
    r.stock = stock;
    r.author = author;
    r.ticked = ticked;
    return r;
}

}  // namespace

class TestMultiBookPick : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // QtTest runs this before each test function and again for each data row, so codes such as A
    // and B can be inserted anew every time.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    // Runs after a failed comparison too. Dropping the shop here means the old one is gone before
    // init builds the next; the assignment there would otherwise construct the new shop first.
    void cleanup() { shop.reset(); }

    void searches()
    {
        book(QStringLiteral("S1"), QStringLiteral("灌籃高手"), QStringLiteral("1"), QStringLiteral("井上"), 1);
        book(QStringLiteral("S3"), QStringLiteral("灌籃高手"), QStringLiteral("3"), QStringLiteral("井上"), 0);
        // Volume 2 goes in after volume 3, so the expected S1, S2, S3 cannot come from insertion
        // order.
        book(QStringLiteral("S2"), QStringLiteral("灌籃高手"), QStringLiteral("2"), QStringLiteral("井上"), 2);
        book(QStringLiteral("K1"), QStringLiteral("灌籃外傳"), QStringLiteral("1"), QStringLiteral("某"), 1);
        // T1 and T2 share set 7 but have different titles, so finding both shows that the set was
        // matched and not the title.
        book(QStringLiteral("T1"), QStringLiteral("三國"), QStringLiteral("1"), QStringLiteral("橫山"), 0, 7);
        book(QStringLiteral("T2"), QStringLiteral("三國志"), QStringLiteral("2"), QStringLiteral("橫山"), 1, 7);
        // Gives S3, which has stock 0, an open rental line. T1 also has stock 0 but no such line,
        // which separates a rented book from a lost one.
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 會員類別, 國際書碼, 租況) VALUES ('C9', '點數', 'S3', '已租')"));

        // A start book without a set lists its title's volumes.
        MultiBookPick::Listing l = MultiBookPick::startBookSet(QStringLiteral("S1"), QStringLiteral("灌籃高手"));
        QCOMPARE(l.mode, int(MultiBookPick::Series));
        QCOMPARE(codesOf(l.rows), (QStringList{"S1", "S2", "S3"}));
        QCOMPARE(l.rows.at(2).renter, QStringLiteral("點數 - C9"));
        QCOMPARE(l.rows.at(0).renter, QString());
        QCOMPARE(*l.firstVolume, QStringLiteral("1"));
        QCOMPARE(*l.lastVolume, QStringLiteral("3"));
        // One with a set lists the set, and a book out without an open line is lost.
        l = MultiBookPick::startBookSet(QStringLiteral("T2"), QStringLiteral("三國志"));
        QCOMPARE(l.mode, int(MultiBookPick::SetNumber));
        QCOMPARE(codesOf(l.rows), (QStringList{"T1", "T2"}));
        QCOMPARE(l.rows.at(0).renter, QStringLiteral("遺失"));
        // Keyword: the first three characters of the title.
        l = MultiBookPick::keyword(QStringLiteral("灌籃高手"));
        // The four-character title is cut to 灌籃高, which leaves out K1, 灌籃外傳. The two-character
        // keyword below is used whole and matches both titles.
        QCOMPARE(codesOf(l.rows), (QStringList{"S1", "S2", "S3"}));
        l = MultiBookPick::keyword(QStringLiteral("灌籃"));
        QCOMPARE(codesOf(l.rows), (QStringList{"K1", "S1", "S2", "S3"}));
        // One row writes only the first volume.
        l = MultiBookPick::series(QStringLiteral("灌籃外傳"));
        QVERIFY(l.firstVolume && !l.lastVolume);
        QCOMPARE(MultiBookPick::modeCaption(l.mode), QStringLiteral("模式:套裝引書"));
    }

    void setNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        const QString refusal = QStringLiteral("套書編號必須是數值且大於 0");
        QTest::newRow("0") << QStringLiteral("0") << true << refusal << 0;
        QTest::newRow("-2") << QStringLiteral("-2") << true << refusal << 0;
        QTest::newRow("abc") << QStringLiteral("abc") << true << refusal << 0;
        QTest::newRow("empty") << QString() << true << refusal << 0;
        // A valid number that finds nothing is not a refusal: unchanged stays false, the mode
        // becomes SetNumber and the listing is empty with a message.
        QTest::newRow("no such set") << QStringLiteral("7") << false << QStringLiteral("輸入的套書編號〔7〕不存在!!") << 0;
        QTest::newRow("found") << QStringLiteral("5") << false << QString() << 2;
    }
    void setNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, unchanged);
        QFETCH(QString, message);
        QFETCH(int, rows);
        book(QStringLiteral("A"), QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("x"), 1, 5);
        book(QStringLiteral("B"), QStringLiteral("甲"), QStringLiteral("2"), QStringLiteral("x"), 1, 5);
        const MultiBookPick::Listing l = MultiBookPick::setNumber(typed);
        QCOMPARE(l.unchanged, unchanged);
        QCOMPARE(l.message, message);
        QCOMPARE(l.rows.size(), rows);
        // The mode is checked only when the search went ahead; for refused input the test makes no
        // demand on it.
        if (!unchanged)
            QCOMPARE(l.mode, int(MultiBookPick::SetNumber));
    }

    void tickRuleAndSelectAll()
    {
        QList<Row> rows{row("A", "1", "0", "甲", true), row("B", "2", "", "甲", true), row("C", "3")};
        // A has stock 0 and loses its tick, B has blank stock and keeps it, and C was never
        // ticked, so the count is 1. Blank stock does not count as out of stock.
        QCOMPARE(MultiBookPick::applyTickRule(rows), 1);
        QVERIFY(!rows.at(0).ticked);
        QCOMPARE(MultiBookPick::pickedCaption(1), QStringLiteral("已選：1本"));
        MultiBookPick::SelectAll s = MultiBookPick::selectAll(rows);
        QVERIFY(!s.refusal);
        // B and C make up the 2; A stays out because of its stock of 0.
        QCOMPARE(s.ticked, 2);
        // The limit is inclusive: 100 rows are all ticked, while 101 are refused and the list is
        // left unticked.
        QList<Row> hundred(100, row("X", "1"));
        QCOMPARE(MultiBookPick::selectAll(hundred).ticked, 100);
        QList<Row> more(101, row("X", "1"));
        s = MultiBookPick::selectAll(more);
        QCOMPARE(*s.refusal, QStringLiteral("目前書數：101本,已超過系統預設值"));
        QVERIFY(!more.at(0).ticked);
    }

    // Modes are plain numbers here: 1 is keyword, 2 series and 3 set number. An empty refusal
    // column means that none is expected.
    void handOver_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("refusal");
        // Rows: A1 vol 1 (the start book), A2 vol 2, A3 vol 3 out of stock, A35 vol 3.5,
        // A4 vol 4, B4 vol 4 by another author, A5 vol 5 ticked by hand.
        QTest::newRow("series 2 to 4") << 2 << "2" << "4" << "" << QStringList{"A2", "A4", "B4"} << "";
        QTest::newRow("set mode with author") << 3 << "2" << "4" << "甲" << QStringList{"A2", "A4"} << "";
        QTest::newRow("start book never handed over") << 2 << "1" << "2" << "" << QStringList{"A2"} << "";
        // 2.5 becomes 2, giving the range 2 to 2 and A2. Rounding up would give 3, where the only
        // book is out of stock, and the list would be empty.
        QTest::newRow("a half rounds down to even") << 2 << "2.5" << "2.5" << "" << QStringList{"A2"} << "";
        QTest::newRow("a half rounds up to even") << 2 << "1.5" << "1.5" << "" << QStringList{"A2"} << "";
        // A reversed range is not refused; it just matches nothing.
        QTest::newRow("first above last") << 2 << "5" << "2" << "" << QStringList{} << "";
        QTest::newRow("past 16 bits") << 2 << "-99999999999" << "99999999999" << "甲"
                                      << QStringList{"A2", "A4", "A5"} << "";
        // Keyword mode never reads the range boxes, so the x causes no refusal.
        QTest::newRow("keyword keeps the ticks") << 1 << "x" << "" << "" << QStringList{"A5"} << "";
        QTest::newRow("empty first box") << 2 << "" << "4" << "" << QStringList{} << "套裝集數必須是數字!!";
        QTest::newRow("letters in the last box") << 3 << "1" << "4x" << "" << QStringList{}
                                                 << "套裝集數(至)必須是數字!!";
    }
    void handOver()
    {
        QFETCH(int, mode);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, author);
        QFETCH(QStringList, codes);
        QFETCH(QString, refusal);
        QList<Row> rows{row("A1", "1"), row("A2", "2"), row("A3", "3", "0"), row("A35", "3.5"),
                        row("A4", "4"), row("B4", "4", "1", "乙"), row("A5", "5", "1", "甲", true)};
        const MultiBookPick::HandOver h =
            MultiBookPick::handOver(rows, mode, {first, last, author}, QStringLiteral("A1"));
        // A missing refusal is compared as an empty string, which is how the data rows write it.
        QCOMPARE(h.refusal.value_or(QString()), refusal);
        QCOMPARE(h.codes, codes);
        QCOMPARE(h.count, codes.size());
    }

    void handOverCapsAt500()
    {
        QList<Row> rows;
        for (int i = 0; i < 600; ++i)
            rows << row(QStringLiteral("C%1").arg(i), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("甲"), true);
        // No row has the code X, so the start book rule removes nothing and only the cap shortens
        // the list.
        const MultiBookPick::HandOver h = MultiBookPick::handOver(rows, MultiBookPick::Keyword, {}, QStringLiteral("X"));
        // The count reports all 600 picked books, while codes holds the first 500 in row order, C0
        // to C499. Below the cap the two agree.
        QCOMPARE(h.count, 600);
        QCOMPARE(h.codes.size(), 500);
        QCOMPARE(h.codes.last(), QStringLiteral("C499"));
        // An empty list with a valid range gives an empty hand-over, not a refusal.
        QList<Row> none;
        const MultiBookPick::HandOver empty =
            MultiBookPick::handOver(none, MultiBookPick::Series, {QStringLiteral("1"), QStringLiteral("3"), {}}, {});
        QVERIFY(!empty.refusal);
        QVERIFY(empty.codes.isEmpty());
    }

    void cartBooksNewestFirst()
    {
        // The cart table's name ends in the station suffix, so the rows must go into the table for
        // the current setting.
        const QString cart = QStringLiteral("外租內閱暫存") + ServerSettings.StationSuffix;
        // Volumes are stored in hundredths here: 250 must come back as 2.5. B has the later time
        // and is expected first.
        exec(QStringLiteral("INSERT INTO %1 (國際書碼, 書名, 集數, 租書時間) VALUES ('A', '甲', 100, '10:00:00'), "
                            "('B', '乙', 250, '11:00:00')").arg(cart));
        const QList<MultiBookPick::CartBook> books = MultiBookPick::cartBooks();
        QCOMPARE(books.size(), 2);
        QCOMPARE(books.at(0).code, QStringLiteral("B"));
        QCOMPARE(books.at(0).volume, QStringLiteral("2.5"));
    }
};

// Starts the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestMultiBookPick)
#include "tstdb_multibookpick.moc"
