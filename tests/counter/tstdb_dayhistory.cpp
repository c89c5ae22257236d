// The day rental history on the shop database: the four lists' cards over
// both rental tables, walk-in and orphan cards, the period's newest day per
// member, a member's lines, the hand-over key, and the guarded removal of a
// non-member card's lines.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/DayHistory.h"
#include "db/Transaction.h"

#include <QtTest>

using namespace ShopRows;
using DayHistory::List;

namespace {

// The day that each date in these tests is counted from. init() sets the Clock to it, so results
// do not depend on the day the tests run: an offset of -3 is 11 March 2026 and 1 is 15 March.
const QDate kToday(2026, 3, 14);

// Goes through Clock::dateText() so that the text stored by line() and the text expected from a
// listing have the same form; a date written out by hand in a test could differ from it.
QString day(int offset)
{
    return Clock::dateText(kToday.addDays(offset));
}

// The identity number is built as "A1" plus the card, so V1 gets A1V1, which the row check and the
// by-ID click expect. Without points no row goes into 點數會員 at all, which is a different case from
// a balance of 0.
void member(const QString &card, const QString &name, const QString &kind, std::optional<qint64> points = {})
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 性別, 生日, 身份證, 電話, 手機) "
                        "VALUES (?, ?, ?, '女', '0800101', ?, '02-1234', '0912')"),
         {card, name, kind, QStringLiteral("A1") + card});
    // Points are stored in hundredths: 120 goes in as 12000 and the period listing must show it as
    // 120 again.
    if (points)
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {card, *points * 100});
}

// One rental line, by default a returned one in the history table with a rent of 10 and no charge.
// Tests fill it with designated initializers, which must follow the order of the fields, so moving
// a field breaks calls that name it together with another.
struct Line {
    QString table = QStringLiteral("外租內閱歷史");
    QString card;
    int rentedOn = 0;                  // day offset of 日期
    std::optional<int> returnedOn = std::nullopt;  // day offset of 還書日期
    QString state = QStringLiteral("已還");
    qint64 rent = 10, fee = 0, count = 1;
    QString returnedAt = QString();
};

// Writes the line into either rental table; both take the same columns. A line without returnedOn
// gets NULL for return date and time but keeps the state 已還 unless told otherwise, so a test that
// needs a book still out must set 已租 itself. The due date is three days after the rental.
void line(const Line &l)
{
    const QVariant returned = l.returnedOn ? QVariant(day(*l.returnedOn)) : QVariant();
    // An explicit time wins, then noon of the return day, then NULL. The noon default is what the
    // tests expect as the last column of a day's returns.
    const QVariant at = l.returnedAt.isEmpty() ? (l.returnedOn ? QVariant(day(*l.returnedOn) + QStringLiteral(" 12:00:00"))
                                                               : QVariant())
                                               : QVariant(l.returnedAt);
    // The table name is put in with arg() because SQL cannot bind a name as a parameter; the
    // values are bound. Rent and charge are multiplied by 100 like the points, so a rent of 10 is
    // stored as 1000.
    exec(QStringLiteral("INSERT INTO %1 (員工, 卡號, 日期, 租書時間, 還書日期, 還書時間, 租況, 租金, 扣金, 數量, 國際書碼, 書名, 集數, "
                        "動作, 限還日期) VALUES ('店員', ?, ?, '10:00:00', ?, ?, ?, ?, ?, ?, 'B1', '書', 100, '外租', ?)")
             .arg(l.table),
         {l.card, day(l.rentedOn), returned, at, l.state, l.rent * 100, l.fee * 100, l.count, day(l.rentedOn + 3)});
}

// Keeps the listing's order and any repeats, so comparing the result checks three things at once:
// which cards are there, that each comes once, and how they are sorted.
QStringList cardsOf(const DayHistory::Listing &listing)
{
    QStringList cards;
    for (const QStringList &row : listing.rows)
        cards << row.value(0);
    return cards;
}

// Gives the first row of the card, or an empty list if there is none; calling last() on that empty
// list is not allowed. Qt treats a null and an empty QString as equal, so asking for QString()
// finds a row whose card is either.
QStringList rowOf(const DayHistory::Listing &listing, const QString &card)
{
    for (const QStringList &row : listing.rows)
        if (row.value(0) == card)
            return row;
    return {};
}

}  // namespace

// Qt Test runs init() and cleanup() around each test slot, and around each data row of a
// data-driven one, so every case starts with a shop holding just V1 and V2.
class TestDayHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // The members come last because exec() needs the opened shop. V1 is a 零租 member without points
    // and V2 a 點數 member with 120, the two cases the 餘點 column has to tell apart.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 30, 0)));
        Msg::setScript(nullptr);
        Msg::history().clear();
        member(QStringLiteral("V1"), QStringLiteral("王小明"), QStringLiteral("零租"));
        member(QStringLiteral("V2"), QStringLiteral("陳美麗"), QStringLiteral("點數"), 120);
    }
    // Runs after a failed check too, so the fixed clock does not stay set for the next test.
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    void theListsTakeEachCardOnceFromBothTables()
    {
        // V1 returned on the day in both tables, V2 and a walk-in and a card
        // without a member in one each; V2's other return is another day.
        line({.card = QStringLiteral("V1"), .rentedOn = -3, .returnedOn = 0});
        // V1 now has a return today in each table. Two lines must still give one row, so the read
        // has to merge the tables by card instead of listing them one after the other.
        line({.table = QStringLiteral("外租內閱"), .card = QStringLiteral("V1"), .rentedOn = -2, .returnedOn = 0});
        line({.card = QStringLiteral("V2"), .rentedOn = -4, .returnedOn = 0, .returnedAt = day(0) + QStringLiteral(" 09:15:00")});
        line({.card = QStringLiteral("V2"), .rentedOn = -4, .returnedOn = 0, .returnedAt = day(0) + QStringLiteral(" 16:40:00")});
        line({.card = QStringLiteral("V2"), .rentedOn = -5, .returnedOn = -1});
        line({.card = QStringLiteral("NOVIPCARD"), .rentedOn = 0, .returnedOn = 0});
        // The only line in the state 已退. It belongs to the day's returns as well as to the
        // cancellations, which is why GHOST is expected in both lists below.
        line({.table = QStringLiteral("外租內閱"), .card = QStringLiteral("GHOST"), .rentedOn = -1, .returnedOn = 0,
              .state = QStringLiteral("已退")});

        const DayHistory::Listing returns = DayHistory::read(List::Returns, DayHistory::Range::day(kToday));
        QVERIFY2(returns.ok, qPrintable(returns.error));
        // Seven lines come down to four cards, sorted by card and not by time or by table.
        QCOMPARE(cardsOf(returns),
                 (QStringList{QStringLiteral("GHOST"), QStringLiteral("NOVIPCARD"), QStringLiteral("V1"), QStringLiteral("V2")}));
        QCOMPARE(rowOf(returns, QStringLiteral("V1")),
                 (QStringList{QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("王小明"), QStringLiteral("女"),
                              QStringLiteral("0800101"), QStringLiteral("A1V1"), QStringLiteral("02-1234"),
                              QStringLiteral("0912"), day(0) + QStringLiteral(" 12:00:00")}));
        // The latest return time of the newest day.
        QCOMPARE(rowOf(returns, QStringLiteral("V2")).last(), day(0) + QStringLiteral(" 16:40:00"));
        // The walk-in card has no member row, yet it must show as 內閱 with "--" for the name, not
        // as 遺失 like another card without a member.
        const QStringList walkIn = rowOf(returns, QStringLiteral("NOVIPCARD"));
        QCOMPARE(walkIn.mid(1, 2), (QStringList{QStringLiteral("內閱"), QStringLiteral("--")}));
        QCOMPARE(walkIn.last(), day(0) + QStringLiteral(" 12:00:00"));  // the second pass fills it
        // Columns 1 to 7 are the member's: the category reads 遺失 and the six after it, from name
        // to mobile, each show "--" instead of staying empty.
        const QStringList orphan = rowOf(returns, QStringLiteral("GHOST"));
        QCOMPARE(orphan.mid(1, 7), (QStringList{QStringLiteral("遺失")} + QStringList(6, QStringLiteral("--"))));

        const DayHistory::Listing cancelled = DayHistory::read(List::Cancellations, DayHistory::Range::day(kToday));
        QCOMPARE(cardsOf(cancelled), QStringList{QStringLiteral("GHOST")});
        QCOMPARE(DayHistory::countLabel(List::Cancellations, cancelled.rows.size()), QStringLiteral("退書人次：1"));
    }

    void thePeriodShowsEachMembersNewestDay()
    {
        // V2 rented on three days of the period: the newest day's books and rent.
        line({.card = QStringLiteral("V2"), .rentedOn = -6, .rent = 7});
        // Day -2 is V2's newest day inside the period and has a line in each table. Books add up
        // to 2 + 1 = 3 and rent to 5 + 3 = 8; the lines of days -6 and -4 must add nothing.
        line({.table = QStringLiteral("外租內閱"), .card = QStringLiteral("V2"), .rentedOn = -2, .rent = 5, .count = 2});
        line({.card = QStringLiteral("V2"), .rentedOn = -2, .rent = 3});
        line({.card = QStringLiteral("V2"), .rentedOn = -4, .rent = 9});
        line({.card = QStringLiteral("V2"), .rentedOn = 1, .rent = 99});  // after the period
        // Overdue: only lines with a charge count, by 還書日期.
        line({.card = QStringLiteral("V1"), .rentedOn = -9, .returnedOn = -3, .fee = 4});
        // Returned later than the two charged lines but without a charge. If it counted, V1's
        // newest day would be -1 instead of -3. The charged lines give 2 books and 4 + 6 = 10,
        // though they were rented before the period began.
        line({.card = QStringLiteral("V1"), .rentedOn = -9, .returnedOn = -1, .fee = 0});
        line({.table = QStringLiteral("外租內閱"), .card = QStringLiteral("V1"), .rentedOn = -8, .returnedOn = -3, .fee = 6});

        const DayHistory::Range period = DayHistory::Range::period(kToday.addDays(-7), kToday);
        const DayHistory::Listing rentals = DayHistory::read(List::Rentals, period);
        // In a period's listing the columns from 8 on are points, newest day, number of books and
        // amount. In a day's listing column 8 is the time instead.
        QCOMPARE(rowOf(rentals, QStringLiteral("V2")).mid(8),
                 (QStringList{QStringLiteral("120"), day(-2), QStringLiteral("3"), QStringLiteral("8")}));
        const DayHistory::Listing overdue = DayHistory::read(List::Overdue, period);
        QCOMPARE(cardsOf(overdue), QStringList{QStringLiteral("V1")});
        // A 零租 member without a points row: 餘點 empty.
        QCOMPARE(rowOf(overdue, QStringLiteral("V1")).mid(8),
                 (QStringList{QString(), day(-3), QStringLiteral("2"), QStringLiteral("10")}));

        // A period whose first day is after its last: nothing.
        const DayHistory::Listing none =
            DayHistory::read(List::Rentals, DayHistory::Range::period(kToday, kToday.addDays(-7)));
        // A reversed period is an empty result and not an error, so callers can show a count of 0
        // without a message.
        QVERIFY(none.ok);
        QVERIFY(none.rows.isEmpty());
        QCOMPARE(DayHistory::countLabel(List::Rentals, 0), QStringLiteral("租書人次：0"));
    }

    // The members are read for the cards the lines gave, by their keys for
    // a day's few hundred cards, from the whole member file for a busy
    // period's: either way every card meets its member, a card two member
    // rows share shows the first, and a line without a card meets no member
    // (not even one whose card is the empty text), while a line whose card is
    // the empty text does.
    void everyCardMeetsItsMemberByKeyOrWholeFile()
    {
        // A second member row with V1's card. The lists must go on showing 王小明, the row that was
        // added first.
        member(QStringLiteral("V1"), QStringLiteral("後來的"), QStringLiteral("零租"));
        {
            // One transaction holds all 2200 inserts, so they are committed together and the lists
            // are read only after that.
            Transaction tx;
            for (int i = 0; i < 1100; ++i) {
                const QString card = QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'));
                exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES (?, ?, '零租')"), {card, QStringLiteral("會員") + card});
                // i % 3 spreads the cards over today and the two days before. Today gets i = 0, 3,
                // ... 1098, which is 367 cards, while the period covers all 1100.
                line({.card = card, .rentedOn = -(i % 3)});
            }
            QVERIFY(tx.commit());
        }
        line({.card = QStringLiteral("V1"), .rentedOn = 0});
        // A member whose card is the empty text, there to be met by mistake: the line whose card
        // is NULL must not pick up the name 空卡.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES ('', '空卡', '零租')"));
        // Written with a card first and then set to NULL by the update, so the column surely holds
        // NULL and not an empty text.
        line({.card = QStringLiteral("NOCARD"), .rentedOn = 0});
        exec(QStringLiteral("UPDATE 外租內閱歷史 SET 卡號 = NULL WHERE 卡號 = 'NOCARD'"));

        const DayHistory::Range today = DayHistory::Range::day(kToday);
        const DayHistory::Range period = DayHistory::Range::period(kToday.addDays(-7), kToday);
        // The 2 added to each number are V1's line and the line without a card. The day is the
        // small case and the period the large one, and both must give the same members.
        for (const auto &[range, cards] : {std::pair{today, 367 + 2}, std::pair{period, 1100 + 2}}) {
            const DayHistory::Listing rentals = DayHistory::read(List::Rentals, range);
            QVERIFY2(rentals.ok, qPrintable(rentals.error));
            QCOMPARE(rentals.rows.size(), cards);
            for (const QStringList &row : std::as_const(rentals.rows))
                if (row.value(0).startsWith(QLatin1Char('M')))
                    QVERIFY2(row.value(2) == QStringLiteral("會員") + row.value(0), qPrintable(row.join(QLatin1Char('/'))));
            QCOMPARE(rowOf(rentals, QStringLiteral("V1")).value(2), QStringLiteral("王小明"));
            // So far only the NULL card reads as empty, so this finds that line, and it must count
            // as 遺失.
            QCOMPARE(rowOf(rentals, QString()).value(1), QStringLiteral("遺失"));
        }
        // An empty but not null text. From here two kinds of line read as an empty card to
        // rowOf(), which returns the first, so the check below holds only if that first row
        // carries the member 空卡.
        line({.card = QString(QLatin1String("")), .rentedOn = 0});
        for (const DayHistory::Range &range : {today, period}) {
            const DayHistory::Listing rentals = DayHistory::read(List::Rentals, range);
            QCOMPARE(rowOf(rentals, QString()).value(2), QStringLiteral("空卡"));
        }
    }

    // Lines stored under the walk-in card in small letters are the walk-in
    // reader's, not a lost member's, and hand nothing over when clicked.
    void theWalkInCardInAnyCase()
    {
        line({.card = QStringLiteral("novipcard"), .rentedOn = 0, .returnedOn = 0});
        const DayHistory::Listing returns = DayHistory::read(List::Returns, DayHistory::Range::day(kToday));
        QVERIFY2(returns.ok, qPrintable(returns.error));
        QStringList row = rowOf(returns, QStringLiteral("novipcard"));
        QCOMPARE(row.mid(1, 2), (QStringList{QStringLiteral("內閱"), QStringLiteral("--")}));
        // click() takes the row as the grid shows it, with 編號 in front, while read() gives rows
        // without it. Left out, each field would be looked up one column off.
        row.prepend(QStringLiteral("1"));
        QVERIFY(!DayHistory::click(List::Returns, row, 0).handOver);
    }

    // The list is a number cast to List, so these rows depend on the order of that enum: 0 has to
    // be the returns and 1 the rentals. The options used are 0 for the card, 1 for the ID, 5 for
    // the name and -1 for none.
    void aRowClickPicksTheKeyOfTheChosenField_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("handOver");
        QTest::addColumn<QString>("key");  // "(kept)": no key picked
        QTest::newRow("returns, by name") << 0 << "V1" << 5 << true << "王小明";
        QTest::newRow("returns, by card") << 0 << "V1" << 0 << true << "V1";
        QTest::newRow("returns, by ID") << 0 << "V1" << 1 << true << "A1V1";
        QTest::newRow("rentals never hand over") << 1 << "V1" << 5 << false << "(kept)";
        QTest::newRow("the walk-in card") << 3 << "NOVIPCARD" << 0 << false << "(kept)";
        QTest::newRow("an orphan card, by card") << 2 << "GHOST" << 0 << true << "GHOST";
        QTest::newRow("an orphan card, by name") << 2 << "GHOST" << 5 << true << "--";
        // Handing over and picking a key are separate answers: with no field chosen the click
        // still hands over, but its key is an empty optional.
        QTest::newRow("no key field chosen") << 0 << "V1" << -1 << true << "(kept)";
    }
    void aRowClickPicksTheKeyOfTheChosenField()
    {
        QFETCH(int, list);
        QFETCH(QString, card);
        QFETCH(int, option);
        QFETCH(bool, handOver);
        QFETCH(QString, key);
        // Returned today and with a charge, so that these cards appear in the day's returns and in
        // its overdue list alike.
        line({.card = QStringLiteral("V1"), .rentedOn = -1, .returnedOn = 0, .fee = 3});
        line({.card = QStringLiteral("GHOST"), .rentedOn = -1, .returnedOn = 0, .fee = 3});
        const DayHistory::Listing listing = DayHistory::read(List(list), DayHistory::Range::day(kToday));
        QStringList row = rowOf(listing, card);
        // Stands in where the list has no row for the card, as with NOVIPCARD, for which this test
        // writes no line. Two columns are enough to show click() the card and its category.
        if (row.isEmpty())
            row = {card, QStringLiteral("內閱")};
        row.prepend(QStringLiteral("1"));  // 編號
        const DayHistory::Click c = DayHistory::click(List(list), row, option);
        QCOMPARE(c.handOver, handOver);
        QCOMPARE(c.key.value_or(QStringLiteral("(kept)")), key);
    }

    void aMembersLinesComeFromBothTablesNewestFirst()
    {
        line({.card = QStringLiteral("V1"), .rentedOn = -5, .returnedOn = -2, .fee = 2});
        // Returned last but kept in the other table, so it comes first only if the rows of both
        // tables are sorted together. The order goes by return day: this line and the one of day
        // -2 were rented in the opposite order of neither table's contents.
        line({.table = QStringLiteral("外租內閱"), .card = QStringLiteral("V1"), .rentedOn = -4, .returnedOn = 0, .fee = 5});
        line({.card = QStringLiteral("V1"), .rentedOn = -4, .returnedOn = -1, .fee = 0});
        line({.card = QStringLiteral("V2"), .rentedOn = -4, .returnedOn = -1, .fee = 8});
        const DayHistory::Range period = DayHistory::Range::period(kToday.addDays(-3), kToday);
        const DayHistory::Lines overdue = DayHistory::lines(List::Overdue, QStringLiteral("V1"), period);
        QVERIFY2(overdue.ok, qPrintable(overdue.error));
        QCOMPARE(overdue.headers.value(11), QStringLiteral("扣金"));
        QCOMPARE(overdue.headers.last(), QStringLiteral("還書日期"));
        // Of V1's three lines the one without a charge is left out, and V2's charged line must not
        // appear.
        QCOMPARE(overdue.rows.size(), 2);
        QCOMPARE(overdue.rows.at(0).last().toString(), day(0));
        QCOMPARE(overdue.rows.at(0).value(11).toString(), QStringLiteral("5"));
        QCOMPARE(overdue.rows.at(1).last().toString(), day(-2));
        // The same period without the condition on the charge gives all three. The 扣金 column
        // exists for the overdue list only, so a column number past 10 does not mean the same in
        // both.
        const DayHistory::Lines returns = DayHistory::lines(List::Returns, QStringLiteral("V1"), period);
        QCOMPARE(returns.rows.size(), 3);
        QVERIFY(!returns.headers.contains(QStringLiteral("扣金")));
        QCOMPARE(returns.rows.at(0).value(10).toString(), QStringLiteral("10"));  // 租金 as an amount
    }

    // ---- removing a non-member card's lines ---------------------------------------

    void theRemovalRefuses_data()
    {
        // deletionRefusesToo is false for two rows. deleteCard() is not given the user's right, so
        // only checkDelete() can refuse for that; and for a card without lines the test asks
        // nothing of the deletion.
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("deletionRefusesToo");
        // GHOST has no lines in this test, yet the message is about the right: the right is
        // checked before the lines are counted.
        QTest::newRow("no right") << "GHOST" << false
                                  << "您沒有〔資料庫管理〕的使用權限,無法刪除租書記錄,請洽店長在〔權限設定〕開放." << false;
        QTest::newRow("nothing typed") << "" << true << "請輸入租書記錄的卡號,才能正確刪除!!" << true;
        QTest::newRow("the walk-in card") << "NOVIPCARD" << true << "{NOVIPCARD}是{內閱}無法刪除" << true;
        QTest::newRow("the walk-in card, small letters") << "novipcard" << true << "{NOVIPCARD}是{內閱}無法刪除" << true;
        QTest::newRow("the walk-in card, mixed") << "NoVipCard" << true << "{NOVIPCARD}是{內閱}無法刪除" << true;
        QTest::newRow("a member's card") << "V2" << true << "卡號:V2 類別:點數 姓名:陳美麗\n此租書記錄無法刪除!!" << true;
        QTest::newRow("a book still out") << "OUT" << true << "卡號:OUT 尚有 1 本書未還(已租),此租書記錄無法刪除!!" << true;
        QTest::newRow("no lines at all") << "NONE" << true << "卡號:{NONE} 沒有任何租書記錄,未刪除任何記錄." << false;
    }
    void theRemovalRefuses()
    {
        QFETCH(QString, card);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QFETCH(bool, deletionRefusesToo);
        // The member's, the rented-out and the walk-in cards all have lines here, so a refusal
        // that deleted anyway would show in the total, which is 4 + 1 = 5.
        line({.card = QStringLiteral("V2"), .rentedOn = -2, .returnedOn = 0});
        line({.card = QStringLiteral("OUT"), .rentedOn = -2, .returnedOn = 0});
        line({.table = QStringLiteral("外租內閱"), .card = QStringLiteral("OUT"), .rentedOn = -1, .state = QStringLiteral("已租")});
        line({.card = QStringLiteral("novipcard"), .rentedOn = -2, .returnedOn = 0});
        line({.card = QStringLiteral("NoVipCard"), .rentedOn = -2, .returnedOn = 0});
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史")) + count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱"));
        const PostingResult r = DayHistory::checkDelete(card, right);
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
        // The check and the deletion are two calls, so the deletion cannot rely on the first
        // having been made.
        if (deletionRefusesToo)  // the deletion itself checks again
            QVERIFY(DayHistory::deleteCard(card).refused());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史")) + count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")),
                 before);
    }

    void theRemovalAsksWithTheCountAndDeletesBothTables()
    {
        line({.card = QStringLiteral("GHOST"), .rentedOn = -9, .returnedOn = -5});
        line({.card = QStringLiteral("GHOST"), .rentedOn = -9, .returnedOn = -4});
        line({.table = QStringLiteral("外租內閱"), .card = QStringLiteral("GHOST"), .rentedOn = -2, .returnedOn = -1,
              .state = QStringLiteral("已退")});
        // Differs from GHOST in case and by a blank at the end. A comparison that ignored either
        // would count 4 lines instead of 3 and delete this one too.
        line({.card = QStringLiteral("ghost "), .rentedOn = -9, .returnedOn = -5});  // another card
        line({.card = QStringLiteral("V1"), .rentedOn = -9, .returnedOn = -5});
        // The check only counts: 2 lines in the history and 1 in the other table. Nothing is
        // deleted until deleteCard() is called.
        const PostingResult asked = DayHistory::checkDelete(QStringLiteral("GHOST"), true);
        QVERIFY(asked.done());
        QCOMPARE(asked.count, qint64(3));
        QVERIFY(asked.message.contains(QStringLiteral("3 筆")));
        const PostingResult deleted = DayHistory::deleteCard(QStringLiteral("GHOST"));
        QVERIFY2(deleted.done(), qPrintable(deleted.message));
        QCOMPARE(deleted.count, qint64(3));
        QCOMPARE(deleted.message, QStringLiteral("系統已刪除 卡號:{GHOST} 租書記錄 3 筆,請重新按{讀取記錄}即可"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 卡號 = 'GHOST'"))
                     + count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'GHOST'")),
                 qint64(0));
        // What remains is the line of "ghost " and the one of V1.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史")), qint64(2));
    }

    void aBookRentedAfterTheQuestionKeepsEveryLine()
    {
        line({.card = QStringLiteral("GHOST"), .rentedOn = -9, .returnedOn = -5});
        QVERIFY(DayHistory::checkDelete(QStringLiteral("GHOST"), true).done());
        // Another station rents the card a book before the answer.
        line({.table = QStringLiteral("外租內閱"), .card = QStringLiteral("GHOST"), .rentedOn = 0, .state = QStringLiteral("已租")});
        // The earlier yes is out of date by now. deleteCard() has to look for books still out
        // itself, and must refuse before it touches either table, so the history line stays as
        // well.
        const PostingResult r = DayHistory::deleteCard(QStringLiteral("GHOST"));
        QVERIFY(r.refused());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 卡號 = 'GHOST'")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'GHOST'")), qint64(1));
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this .cpp and not in a header.
QTEST_MAIN(TestDayHistory)
#include "tstdb_dayhistory.moc"
