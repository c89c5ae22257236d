// The reading-profile strip's views without the window: a member's profile
// tree and the unread books of a clicked author, the hand-over's guards, the
// shop's stock tree and the new-book statistics with their periods, on both
// backends.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Money.h"
#include "history/ReadingProfile.h"
#include "history/StripPlacement.h"

#include <QtTest>

using namespace ShopRows;

namespace {

// Adds one catalogue row. The 集數 column is fixed at 100, which unreadBooks hands back as volume
// "1", so the column holds hundredths. The defaults (one copy, created 1 May 2024) serve cases
// where neither matters; newBookStats passes its own dates because the creation date decides what
// is new there.
void book(const QString &code, const QString &title, const QString &category, const QString &author,
          const QString &publisher, int stock = 1, const QString &created = QStringLiteral("2024-05-01"))
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 類別, 作者, 出版社, 庫存, 建檔日期) "
                        "VALUES (?, ?, 100, ?, ?, ?, ?, ?)"),
         {code, title, category, author, publisher, stock, created});
}

void line(const QString &table, const QString &card, const QString &code, const QString &category,
          const QString &state, int count = 1, const QString &day = QStringLiteral("2024-05-10"),
          const QString &cls = QStringLiteral("點數"), qint64 rentHundredths = 0, qint64 deductHundredths = 0)
{
    // The table name goes in as text because a bound parameter can't stand for a table; the nine
    // values after it are bound in the order of the column list.
    exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書籍類別, 租況, 數量, 日期, 會員類別, 租金, 扣金) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
             .arg(table),
         {card, code, category, state, count, day, cls, rentHundredths, deductHundredths});
}

// The two tables that line() writes to. The views under test read both, so most cases spread their
// rows over the two to show that the sums cross them.
const QString kLive = QStringLiteral("外租內閱");
const QString kPast = QStringLiteral("外租內閱歷史");

// Flattens a tree to its node texts in stored order, so one comparison checks the wording, the
// order and the number of nodes together.
QStringList texts(const TreeNodes &t)
{
    QStringList out;
    for (const TreeNode &n : t.nodes())
        out << n.text;
    return out;
}

}  // namespace

// Each test function, and each data row of one, gets a shop of its own through init() and
// cleanup(), so the rows one case inserts never add to the sums of another.
class TestReadingProfile : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        // The macro is handed the dereferenced pointer, so the shop must have been made on the
        // line before.
        TAMREL_OPEN_SHOP(*shop);
    }
    // Destroys the shop before the next init(). Without this, make_unique would build the new shop
    // while the old one was still alive, since the assignment drops the old one last.
    void cleanup() { shop.reset(); }

    // Member C1 has rows in both tables and in three states, and all of them count: 漫畫 is 1 live +
    // 2 past = 3, 小說 is 1 returned under 已退 + 1 for the uncatalogued book = 2.
    void profileTree()
    {
        book(QStringLiteral("A1"), QStringLiteral("甲1"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"));
        book(QStringLiteral("A2"), QStringLiteral("甲2"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"));
        book(QStringLiteral("B1"), QStringLiteral("乙1"), QStringLiteral("小說"), QStringLiteral("乙"), QStringLiteral("尖端"));
        line(kLive, QStringLiteral("C1"), QStringLiteral("A1"), QStringLiteral("漫畫"), QStringLiteral("已租"));
        line(kPast, QStringLiteral("C1"), QStringLiteral("A2"), QStringLiteral("漫畫"), QStringLiteral("已還"), 2);
        line(kPast, QStringLiteral("C1"), QStringLiteral("B1"), QStringLiteral("小說"), QStringLiteral("已退"));
        // A book no longer in the catalogue groups under an empty author and publisher.
        line(kPast, QStringLiteral("C1"), QStringLiteral("GONE"), QStringLiteral("小說"), QStringLiteral("已還"));
        // Another member's nine copies of the same book. If the card were not part of the
        // selection, 小說 would show 11 instead of 2.
        line(kPast, QStringLiteral("C2"), QStringLiteral("B1"), QStringLiteral("小說"), QStringLiteral("已還"), 9);
        const TreeNodes t = ReadingProfile::tree(QStringLiteral("C1"));
        QCOMPARE(texts(t), (QStringList{"類別", "【漫畫】3本", "「甲,東立」3本", "【小說】2本", "「,」1本", "「乙,尖端」1本"}));
        // The keys tie the tree together: the root's ends in the card number, a category's is K
        // and its name, and an author node finds its category through parentKey.
        QCOMPARE(t.nodes().at(0).key, QStringLiteral("RC1"));
        QCOMPARE(t.nodes().at(1).key, QStringLiteral("K漫畫"));
        QCOMPARE(t.nodes().at(2).parentKey, QStringLiteral("K漫畫"));
        // A card without rows still gets the root node, not an empty tree.
        QCOMPARE(texts(ReadingProfile::tree(QStringLiteral("NOBODY"))), QStringList{"類別"});
    }

    // The texts have the shapes tree() gives its nodes. Where isAuthor is false, the last two
    // columns are fillers that are never compared.
    void authorOfNodeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isAuthor");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("publisher");
        QTest::newRow("author node") << "「甲,東立」3本" << true << "甲" << "東立";
        // The pair is made of the first two pieces between commas, so 甲 and 乙 are expected here
        // and 東立 falls away.
        QTest::newRow("comma in the author") << "「甲,乙,東立」2本" << true << "甲" << "乙";
        // The node of books missing from the catalogue is still an author node: the result must
        // hold a value whose two strings are empty, which differs from holding no value.
        QTest::newRow("empty pair") << "「,」1本" << true << "" << "";
        QTest::newRow("category") << "【漫畫】3本" << false << "" << "";
        QTest::newRow("root") << "類別" << false << "" << "";
    }
    void authorOfNodeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, isAuthor);
        QFETCH(QString, author);
        QFETCH(QString, publisher);
        const std::optional<ReadingProfile::AuthorPick> p = ReadingProfile::authorOf(text);
        // Compared before the pick is opened, so a wrong yes or no ends the case here and the
        // branch below runs just for author nodes.
        QCOMPARE(bool(p), isAuthor);
        if (p) {
            QCOMPARE(p->author, author);
            QCOMPARE(p->publisher, publisher);
        }
    }

    // Four books by one author: A1 is hidden because C1 has had it, A4 because its publisher
    // differs, and A2 and A3 are left.
    void unreadBooks()
    {
        book(QStringLiteral("A1"), QStringLiteral("甲1"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"), 1,
             QStringLiteral("2024-05-01"));
        // Out of stock, yet still listed; the stock of 0 shows up as inStock being false.
        book(QStringLiteral("A2"), QStringLiteral("甲2"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"), 0,
             QStringLiteral("2024-05-03"));
        // Of another category than A1 and A2, since the list follows author and publisher across
        // categories.
        book(QStringLiteral("A3"), QStringLiteral("甲3"), QStringLiteral("小說"), QStringLiteral("甲"), QStringLiteral("東立"), 2,
             QStringLiteral("2024-05-02"));
        book(QStringLiteral("A4"), QStringLiteral("甲4"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("尖端"));
        // The row's category, 其他, is not the book's 漫畫. A1 must be hidden all the same, so the
        // match goes by code and not by category.
        line(kPast, QStringLiteral("C1"), QStringLiteral("A1"), QStringLiteral("其他"), QStringLiteral("已還"));
        // A line without a code hides nothing.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 數量) VALUES ('C1', '已租', 1)"));
        const QList<ReadingProfile::UnreadBook> books =
            ReadingProfile::unreadBooks(QStringLiteral("甲"), QStringLiteral("東立"), QStringLiteral("C1"));
        // In SQL, NOT IN over a list that holds a NULL is never true, so the row without a code
        // could have emptied the whole list. Finding two books shows that it does not. The size is
        // checked first because at() needs both entries.
        QCOMPARE(books.size(), 2);
        QCOMPARE(books.at(0).code, QStringLiteral("A2"));
        QVERIFY(!books.at(0).inStock);
        QCOMPARE(books.at(1).code, QStringLiteral("A3"));
        QVERIFY(books.at(1).inStock);
        QCOMPARE(books.at(1).volume, QStringLiteral("1"));
        // An author of nothing but a space counts as no author and gives no books.
        QVERIFY(ReadingProfile::unreadBooks(QStringLiteral(" "), QString(), QStringLiteral("C1")).isEmpty());
    }

    // The result has three outcomes that callers must tell apart: no value when a guard stops the
    // hand-over, an empty list when nothing was picked, and the picked codes.
    void handOverGuards()
    {
        const QStringList picked{QStringLiteral("A"), QStringLiteral("B")};
        // With 0 as the first argument nothing is handed over, even though codes are passed and a
        // member is signed in.
        QVERIFY(!ReadingProfile::handOver(0, picked, true));
        // No member signed in at the counter: nothing, and no message.
        QVERIFY(!ReadingProfile::handOver(2, picked, false));
        QCOMPARE(*ReadingProfile::handOver(2, picked, true), picked);
        // Both guards pass and nothing is picked: a value is there, and it is empty.
        QVERIFY(ReadingProfile::handOver(2, {}, true)->isEmpty());
        QStringList many;
        for (int i = 0; i < 600; ++i)
            many << QString::number(i);
        // 600 codes are cut to 500, the most that one hand-over carries.
        QCOMPARE(ReadingProfile::handOver(600, many, true)->size(), 500);
    }

    void stockTree()
    {
        // An empty shop gives a full totals line of zeros and a lone root, so the view has
        // something to show before the first book is entered.
        QCOMPARE(StockTree::build().totalsLine(), QStringLiteral("總計【店書數:0,已租:0,未租:0】"));
        QCOMPARE(texts(StockTree::build().nodes), QStringList{"店內書籍"});
        book(QStringLiteral("A1"), QStringLiteral("甲1"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"));
        book(QStringLiteral("A2"), QStringLiteral("甲2"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"));
        book(QStringLiteral("B1"), QStringLiteral("乙1"), QStringLiteral("小說"), QStringLiteral("乙"), QStringLiteral("尖端"));
        // The name holds a comma of its own. It is written into the node text unescaped, so that
        // text can't be split back into card, name and date by commas.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('C1', '王,小明')"));
        line(kLive, QStringLiteral("C1"), QStringLiteral("A1"), QStringLiteral("漫畫"), QStringLiteral("已租"), 1,
             QStringLiteral("2024-05-10"));
        // Rows in the past table that still stand at 已租 count as rented, with their quantity of 2.
        // The last row below, 已還 with 5, counts nowhere.
        line(kPast, QStringLiteral("C1"), QStringLiteral("A2"), QStringLiteral("漫畫"), QStringLiteral("已租"), 2,
             QStringLiteral("2024-05-12"));
        // This card has no row in 客戶資料. Its rental must still appear, with an empty name between
        // the commas; a plain inner join to the customers would lose it.
        line(kLive, QStringLiteral("NOVIPCARD"), QStringLiteral("A2"), QStringLiteral("漫畫"), QStringLiteral("已租"), 1,
             QStringLiteral("2024-05-11"));
        line(kPast, QStringLiteral("C1"), QStringLiteral("A2"), QStringLiteral("漫畫"), QStringLiteral("已還"), 5);
        const StockTree::Build b = StockTree::build();
        // Rented is 1 + 2 + 1 = 4 and not rented is 2 books - 4 = -2: the figure is a plain
        // difference and may fall below zero. The rentals follow with the latest date first, and
        // 小說, which has none, gets no rows beneath it.
        QCOMPARE(texts(b.nodes), (QStringList{"店內書籍", "【小說】1本", "【漫畫】2本", "●已租：4本", "○未租：-2本",
                                              "「C1,王,小明,2024-05-12」2本", "「NOVIPCARD,,2024-05-11」1本",
                                              "「C1,王,小明,2024-05-10」1本"}));
        QCOMPARE(b.totalsLine(), QStringLiteral("總計【店書數:3,已租:4,未租:-1】"));
        // The rental nodes carry running numbers in their keys, from 10 at index 5 to 12 at index
        // 7. Building again must start the numbering afresh, or a view could not find its node
        // after a reload.
        QCOMPARE(b.nodes.nodes().at(5).key, QStringLiteral("TcC10"));
        QCOMPARE(b.nodes.nodes().at(7).key, QStringLiteral("TcC12"));
        QCOMPARE(b.nodes.nodes().at(4).image, 0);
        // The same data twice: the same keys.
        QCOMPARE(StockTree::build().nodes.nodes().at(7).key, QStringLiteral("TcC12"));
    }

    // The start is the first day that still belongs to the period. The numbers 0 to 4 are the same
    // ones NewBookStats::build takes.
    void periodStarts_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::newRow("today") << 0 << QDate(2024, 3, 31) << QDate(2024, 3, 31);
        QTest::newRow("one week, eight days") << 1 << QDate(2024, 3, 31) << QDate(2024, 3, 24);
        QTest::newRow("two weeks") << 2 << QDate(2024, 3, 31) << QDate(2024, 3, 17);
        QTest::newRow("three weeks: 20 days back") << 3 << QDate(2024, 3, 31) << QDate(2024, 3, 11);
        // One month back from the 31st lands on a day that February lacks, so it becomes the last
        // day of that month: the 29th in 2024, the 28th in 2023.
        QTest::newRow("month from 31 March, leap year") << 4 << QDate(2024, 3, 31) << QDate(2024, 2, 29);
        QTest::newRow("month from 31 March") << 4 << QDate(2023, 3, 31) << QDate(2023, 2, 28);
        QTest::newRow("month from 15 January") << 4 << QDate(2024, 1, 15) << QDate(2023, 12, 15);
    }
    // The day is handed in and not read from the clock, so the results hold on whatever day the
    // test runs.
    void periodStarts()
    {
        QFETCH(int, period);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QCOMPARE(NewBookStats::periodStart(period, today), start);
    }

    // Books are chosen by their creation date, and their rentals are then summed by member class.
    // N1 is created on the day itself, N2 seven days before, which is the first day of the
    // one-week period, and N3 seventeen days before.
    void newBookStats()
    {
        const QDate today(2024, 5, 20);
        QCOMPARE(NewBookStats::build(0, today).totalsLine(), QStringLiteral("總計【新書數:0,租次:0,租金:0,逾期金:0】"));
        // The line shown at first differs from an empty result: its two money labels end in 點,
        // while build() writes them without it.
        QCOMPARE(NewBookStats::initialTotals(), QStringLiteral("總計【新書數:0,租次:0,租金點:0,逾期金點:0】"));
        book(QStringLiteral("N1"), QStringLiteral("新1"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"), 1,
             QStringLiteral("2024-05-20"));
        book(QStringLiteral("N2"), QStringLiteral("新2"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"), 1,
             QStringLiteral("2024-05-13"));
        book(QStringLiteral("N3"), QStringLiteral("新3"), QStringLiteral("小說"), QStringLiteral("乙"), QStringLiteral("尖端"), 1,
             QStringLiteral("2024-05-03"));
        line(kLive, QStringLiteral("C1"), QStringLiteral("N1"), QStringLiteral("漫畫"), QStringLiteral("已租"), 1,
             QStringLiteral("2024-05-20"), QStringLiteral("點數"), 1250);
        // The rent belongs to the row, not to the copy: 3000 hundredths with a quantity of 2 is
        // shown as 30 and not as 60.
        line(kPast, QStringLiteral("C2"), QStringLiteral("N2"), QStringLiteral("漫畫"), QStringLiteral("已退"), 2,
             QStringLiteral("2024-05-14"), QStringLiteral("零租"), 3000, 500);
        // No rent is passed, so the class 包月 shows a count with zero money and must not be left
        // out.
        line(kPast, QStringLiteral("C3"), QStringLiteral("N2"), QStringLiteral("漫畫"), QStringLiteral("已還"), 1,
             QStringLiteral("2024-05-15"), QStringLiteral("包月"));
        NewBookStats::Build b = NewBookStats::build(0, today);
        QCOMPARE(texts(b.nodes), (QStringList{"今日新書", "【漫畫】1本", "點數　●租次：1　租金：12.5　逾期金：0"}));
        // Seven days back brings in N2 with its two rows. Each member class gets a row of its own
        // under the category.
        b = NewBookStats::build(1, today);
        QCOMPARE(texts(b.nodes), (QStringList{"一週新書", "【漫畫】2本", "包月　●租次：1　租金：0　逾期金：0",
                                              "零租　●租次：2　租金：30　逾期金：5", "點數　●租次：1　租金：12.5　逾期金：0"}));
        // The class rows are numbered within the category and end in its name, so the third of
        // them is T3漫畫.
        QCOMPARE(b.nodes.nodes().at(2).key, QStringLiteral("T1漫畫"));
        QCOMPARE(b.nodes.nodes().at(4).key, QStringLiteral("T3漫畫"));
        // The totals add up the three class rows: 1 + 2 + 1 = 4 rentals, 0 + 30 + 12.5 = 42.5 in
        // rent and 5 in late fees.
        QCOMPARE(b.totalsLine(), QStringLiteral("總計【新書數:2,租次:4,租金:42.5,逾期金:5】"));
        // 14 days back starts on the 6th; the book of the 3rd comes in 20 days back.
        QCOMPARE(NewBookStats::build(2, today).books, 2);
        // Twenty days before 20 May is 30 April, which takes in N3 of 3 May.
        QCOMPARE(NewBookStats::build(3, today).books, 3);
    }

    // The new books' lines are summed for every category at once and shown
    // under the category the line itself was rented under: a new 漫畫 book's
    // line rented as 小說 counts under 【小說】, an old book's line counts
    // nowhere, a line with no category counts nowhere, and a category whose
    // new books were never rented has no class rows.
    void newBookLinesCountUnderTheirOwnCategory()
    {
        // The one-week period starts on 13 May, so N1, N2 and N3 are new and O1 of 2023 is not.
        const QDate today(2024, 5, 20);
        book(QStringLiteral("N1"), QStringLiteral("新1"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"), 1,
             QStringLiteral("2024-05-18"));
        book(QStringLiteral("N2"), QStringLiteral("新2"), QStringLiteral("小說"), QStringLiteral("乙"), QStringLiteral("尖端"), 1,
             QStringLiteral("2024-05-17"));
        book(QStringLiteral("N3"), QStringLiteral("新3"), QStringLiteral("武俠"), QStringLiteral("丙"), QStringLiteral("尖端"), 1,
             QStringLiteral("2024-05-16"));
        book(QStringLiteral("O1"), QStringLiteral("舊1"), QStringLiteral("漫畫"), QStringLiteral("甲"), QStringLiteral("東立"), 1,
             QStringLiteral("2023-01-01"));
        line(kLive, QStringLiteral("C1"), QStringLiteral("N1"), QStringLiteral("漫畫"), QStringLiteral("已租"), 1,
             QStringLiteral("2024-05-19"), QStringLiteral("零租"), 1000);
        // N1 is a 漫畫 book but this row says 小說. Its 2 copies, 5 in rent and 1 in late fees join
        // N2's row below: 2 + 1 = 3, 5 + 3 = 8 and 1.
        line(kPast, QStringLiteral("C2"), QStringLiteral("N1"), QStringLiteral("小說"), QStringLiteral("已還"), 2,
             QStringLiteral("2024-05-19"), QStringLiteral("零租"), 500, 100);
        line(kPast, QStringLiteral("C2"), QStringLiteral("N2"), QStringLiteral("小說"), QStringLiteral("已還"), 1,
             QStringLiteral("2024-05-19"), QStringLiteral("零租"), 300);
        // Large figures on purpose: had the old book's row been counted, 5 rentals and 99 in rent
        // would stand out in the sums.
        line(kPast, QStringLiteral("C3"), QStringLiteral("O1"), QStringLiteral("漫畫"), QStringLiteral("已還"), 5,
             QStringLiteral("2024-05-19"), QStringLiteral("零租"), 9900);
        // The statement leaves out 書籍類別, which line() can't do, so the column is NULL. Its
        // quantity of 7 and rent of 7 must be missing from the totals as well.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況, 數量, 日期, 會員類別, 租金) "
                            "VALUES ('C4', 'N2', '已租', 7, '2024-05-19', '零租', 700)"));
        const NewBookStats::Build b = NewBookStats::build(1, today);
        QCOMPARE(texts(b.nodes), (QStringList{"一週新書", "【小說】1本", "零租　●租次：3　租金：8　逾期金：1", "【武俠】1本",
                                              "【漫畫】1本", "零租　●租次：1　租金：10　逾期金：0"}));
        // 3 + 1 = 4 rentals and 8 + 10 = 18 in rent, the same sums as the class rows above.
        QCOMPARE(b.totalsLine(), QStringLiteral("總計【新書數:3,租次:4,租金:18,逾期金:1】"));
    }

    // Pure geometry: rect() turns a height in twips and the menu's place into screen pixels, so no
    // window is needed.
    void stripSitsOnTheMenu()
    {
        // The menu at the bottom of a 1024 x 768 screen, 200 pixels high.
        const QRect screen(0, 0, 1024, 768);
        const QRect menu(0, 568, 1024, 200);
        const QRect folded = StripPlacement::rect(menu, StripPlacement::kFoldedTwips, screen);
        QCOMPARE(folded.height(), 23);
        QCOMPARE(folded.width(), 547);
        QCOMPARE(folded.left(), 0);  // 30 twips left of the menu, kept on the screen
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The strip reaches
        // 43 pixels into the menu, from 588 up to 611.
        QCOMPARE(folded.bottom() + 1, menu.top() + 43);
        const QRect unfolded = StripPlacement::rect(menu, StripPlacement::kUnfoldedTwips, screen);
        QCOMPARE(unfolded.height(), 333);
        // Unfolding keeps the lower edge and grows upwards, so the top moves from 588 to 278.
        QCOMPARE(unfolded.bottom(), folded.bottom());
        QVERIFY(screen.contains(unfolded));
        // A menu high on the screen: the unfolded strip stays in sight.
        QCOMPARE(StripPlacement::rect(QRect(100, 10, 800, 200), StripPlacement::kUnfoldedTwips, screen).top(), 0);
        // Docked as the program docks it: on the menu's top edge, over none of its buttons.
        const QRect docked =
            StripPlacement::rect(menu, StripPlacement::kFoldedTwips, screen, StripPlacement::kDockedDepth);
        // With the docked depth the strip ends at 568, where the menu begins, and the two share no
        // row of pixels.
        QCOMPARE(docked.bottom() + 1, menu.top());
        QVERIFY(!docked.intersects(menu));
    }
};

QTEST_GUILESS_MAIN(TestReadingProfile)
#include "tstdb_readingprofile.moc"
