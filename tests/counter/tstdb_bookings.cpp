// Reservations, the local book search, rented-out tracking and the holder's
// card on the shop database: the validity boundary, the duplicate question,
// what checkout, return, temporary return and the notice do to a reservation,
// literal keywords and the cap, runs of one card and kind 8's counts against
// the rental tables.
#include "TestShop.h"
#include "ShopRows.h"

#include "counter/BookingsBack.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Bookings.h"
#include "counter/HolderCard.h"
#include "counter/LocalBookSearch.h"
#include "counter/RentedOutTracking.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

#include <QtTest>

using namespace ShopRows;

namespace {

// Clock, fixtures and expected values all count from this one fixed day, so results don't depend
// on the date the suite runs. init() sets the shop clock to it, and tests also pass it wherever a
// function takes the current day as an argument. Moving it shifts every relative date together.
const QDate kToday(2026, 3, 14);



// Day text relative to kToday: day(0) is 14 March 2026 and day(-1) is the 13th. Inserted and
// expected dates both go through here, so the tests hold whatever format Clock::dateText uses, as
// long as it is the one the program stores.
QString day(int offset)
{
    return Clock::dateText(kToday.addDays(offset));
}

// Volumes are kept in hundredths, so the default 100 reads as volume 1, 250 as 2.5 and 1050 as
// 10.5. The shop code is the book code with an S in front, which lets a test tell the two columns
// apart.
qint64 addBook(const QString &code, const QString &title, qint64 stock = 1, const QVariant &volumeHundredths = 100)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 出版社) "
                        "VALUES (?, ?, ?, ?, '漫畫', 'A1', ?, '東立')"),
         {code, QStringLiteral("S") + code, title, volumeHundredths, stock});
    // The highest rid is the row just inserted, which holds only while nothing else adds books
    // between the two statements. Tests pass it on as the book's row id.
    return count(QStringLiteral("SELECT MAX(rid) FROM 店內書籍"));
}

// The member gets class 點數 but no row in 點數會員, which is a separate table that the holder's card
// reads for its points.
void addMember(const QString &card, const QString &name, const QString &phone = QString())
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 類別) VALUES (?, ?, ?, '點數')"), {card, name, phone});
}

// Writes the reservation directly, past Bookings::reserve, so a test can stage states such as an
// expired period. The argument back goes into 數量 and notice into 次數. The title is made from the
// code (B gives 書B), and 借書日期, the category and the shelf stay unset, which is why they come out
// blank in expected rows. No member is created here; the lists that need one must be given it with
// addMember.
void addBooking(const QString &card, const QString &code, const QString &bookedAt, const QString &until,
                int back = 0, int notice = 0)
{
    exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 次數, 預約日期, 預約期限) "
                        "VALUES (?, '點數', ?, ?, 100, ?, ?, ?, ?)"),
         {card, code, QStringLiteral("書") + code, back, notice, bookedAt, until});
}

// Reduces rows to card/code in the order received, so comparing the result checks the sorting as
// well as the content.
QStringList cards(const QList<Bookings::ListRow> &rows)
{
    QStringList out;
    for (const Bookings::ListRow &r : rows)
        out << r.card + QLatin1Char('/') + r.code;
    return out;
}

// Serves both 外租內閱 and 外租內閱歷史. A table name can't be a bound parameter, hence the arg() call; the
// other varying values are bound. Each line is dated three days back, and its book code is B- plus
// the title, so 三 can be found as B-三.
void rental(const QString &table, const QString &card, const QString &memberClass, const QString &action,
            const QString &title, const QString &due, const QString &state = QStringLiteral("已租"), int newBook = 0)
{
    exec(QStringLiteral("INSERT INTO %1 (卡號, 會員類別, 動作, 書名, 集數, 書籍類別, 排放櫃位, 日期, 限還日期, 國際書碼, 租況, 新書) "
                        "VALUES (?, ?, ?, ?, 100, '漫畫', 'A1', ?, ?, ?, ?, ?)")
             .arg(table),
         {card, memberClass, action, title, day(-3), due, QStringLiteral("B-") + title, state, newBook});
}

}  // namespace

// Qt Test calls the private slots by itself. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row, and init() and cleanup() surround each of those
// runs. Tests therefore share no shop rows and may be run in any order or singly.
class TestBookings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // The time 10:30 matters as well as the day: it is the time of day expected in 預約日期 after a
    // reservation. The shop must be open before a test inserts its fixtures.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 30, 0)));
        // cleanup() leaves the message script and history alone, so they are reset here. Otherwise
        // an answer scripted by one test would serve the next, and a check such as
        // history().size() being 1 would count older questions.
        Msg::setScript(nullptr);
        Msg::history().clear();
    }
    // Runs after a failed test too, so the shop is closed and the fixed clock given up whichever
    // way the test ended.
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    // ---- reserving ------------------------------------------------------------

    void reservingCopiesTheBookAndCountsFromThePicker_data()
    {
        // periodIndex is the zero-based position in the period choice, so it stands for index + 1
        // days, counted from the picker's day and not from today. Two days back with index 1 gives
        // -2 + 2 = 0, a period ending today, which still counts as valid; five days back gives -5
        // + 2 = -3, expired as soon as it is written.
        QTest::addColumn<int>("fromOffset");
        QTest::addColumn<int>("periodIndex");
        QTest::addColumn<int>("untilOffset");
        QTest::addColumn<bool>("valid");
        QTest::newRow("1 day from today") << 0 << 0 << 1 << true;
        QTest::newRow("60 days from today") << 0 << 59 << 60 << true;
        QTest::newRow("2 days from a picker day 2 days back: valid today") << -2 << 1 << 0 << true;
        QTest::newRow("2 days from a picker day 5 days back: expired already") << -5 << 1 << -3 << false;
    }
    void reservingCopiesTheBookAndCountsFromThePicker()
    {
        QFETCH(int, fromOffset);
        QFETCH(int, periodIndex);
        QFETCH(int, untilOffset);
        QFETCH(bool, valid);
        addMember(QStringLiteral("V1"), QStringLiteral("王小明"), QStringLiteral("021234"));
        // Out of stock or on the shelf: reserved alike, 數量 0 until a copy comes back.
        const qint64 onShelf = addBook(QStringLiteral("9789570001"), QStringLiteral("海賊王"), 3, 250);
        const qint64 allOut = addBook(QStringLiteral("9789570002"), QStringLiteral("火影"), 0);
        const PostingResult r = Bookings::reserve(
            {onShelf, allOut}, {QStringLiteral("V1"), QStringLiteral("點數"), kToday.addDays(fromOffset), periodIndex});
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, qint64(2));
        // Sorting by code makes the first record the book with three in stock, so the field checks
        // below read 9789570001. Its 數量 is still expected to be 0: that column tells whether a
        // copy has come back for the member, not what is on the shelf.
        const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約 ORDER BY 國際書碼"));
        QCOMPARE(rs.RecordCount(), qint64(2));
        QCOMPARE(rs.text(QStringLiteral("卡號")), QStringLiteral("V1"));
        QCOMPARE(rs.text(QStringLiteral("會員類別")), QStringLiteral("點數"));
        QCOMPARE(rs.text(QStringLiteral("店內書碼")), QStringLiteral("S9789570001"));
        QCOMPARE(rs.text(QStringLiteral("書名")), QStringLiteral("海賊王"));
        QCOMPARE(rs.money(QStringLiteral("集數")).text(), QStringLiteral("2.5"));
        QCOMPARE(rs.text(QStringLiteral("書籍類別")), QStringLiteral("漫畫"));
        QCOMPARE(rs.text(QStringLiteral("排放櫃位")), QStringLiteral("A1"));
        QCOMPARE(rs.integer(QStringLiteral("數量")), qint64(0));
        QCOMPARE(rs.integer(QStringLiteral("次數")), qint64(0));
        QVERIFY(rs.isNull(QStringLiteral("借書日期")));
        // The stored moment joins the picker's day to the clock's time of day, while the end of
        // the period is a day without a time.
        QCOMPARE(rs.text(QStringLiteral("預約日期")), day(fromOffset) + QStringLiteral(" 10:30:00"));
        QCOMPARE(rs.text(QStringLiteral("預約期限")), day(untilOffset));

        // The two scopes must split the reservations between them with none in both or neither, so
        // a valid pair shows 2 and 0 and an expired pair 0 and 2. The results are tested before
        // they are dereferenced because a failed read gives an empty one.
        const auto validList = Bookings::list(Bookings::Scope::Valid, {}, kToday);
        const auto expiredList = Bookings::list(Bookings::Scope::Expired, {}, kToday);
        QVERIFY(validList && expiredList);
        QCOMPARE(validList->size(), valid ? 2 : 0);
        QCOMPARE(expiredList->size(), valid ? 0 : 2);
    }

    void aBookReservedAgainAsksOnceForThatBook_data()
    {
        // Three books are reserved and one of them is a repeat. Answering No writes the two new
        // rows; Yes also counts the rewritten one, making 3, and moves its end to day(2), which is
        // today plus the two days of period index 1.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("untilOfTheRepeat");
        QTest::addColumn<qint64>("written");
        QTest::newRow("No keeps the row") << int(Msg::AnsNo) << day(-1) << qint64(2);
        QTest::newRow("Yes rewrites the period only") << int(Msg::AnsYes) << day(2) << qint64(3);
    }
    void aBookReservedAgainAsksOnceForThatBook()
    {
        QFETCH(int, answer);
        addMember(QStringLiteral("V1"), QStringLiteral("王小明"));
        const qint64 a = addBook(QStringLiteral("A"), QStringLiteral("甲"));
        const qint64 b = addBook(QStringLiteral("B"), QStringLiteral("乙"));
        const qint64 c = addBook(QStringLiteral("C"), QStringLiteral("丙"));
        // An expired reservation of B by this member, and one of A by someone else.
        addBooking(QStringLiteral("V1"), QStringLiteral("B"), day(-9) + QStringLiteral(" 09:00:00"), day(-1), 1, 0);
        addBooking(QStringLiteral("V2"), QStringLiteral("A"), day(-1) + QStringLiteral(" 09:00:00"), day(3));
        Msg::setScript([answer](const Msg::Shown &) { return answer; });
        const PostingResult r =
            Bookings::reserve({a, b, c}, {QStringLiteral("V1"), QStringLiteral("點數"), kToday, 1});
        QVERIFY(r.done());
        QTEST(r.count, "written");
        // One question for three books shows that A and C passed silently. The title in it is 書B,
        // the one stored in the old reservation, not 乙 from the book table.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().title, QStringLiteral("重覆預約"));
        QCOMPARE(Msg::history().first().text,
                 QStringLiteral("書名〔書B〕已被卡號〔V1〕預約了,系統發現〔單一本書籍被同一人〕重覆預約.\n是否要改寫預約期限?"));
        // Either answer leaves three rows for V1: the old B plus the new A and C. A Yes updates B
        // in place and never adds a second row for it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 卡號 = 'V1'")), qint64(3));
        const Recordset repeat = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 書籍預約 WHERE 卡號 = 'V1' AND 國際書碼 = 'B'"));
        QCOMPARE(repeat.RecordCount(), qint64(1));
        QTEST(repeat.text(QStringLiteral("預約期限")), "untilOfTheRepeat");
        // Only the end of the period may change. The original booking time keeps the member's
        // place in date order, and 數量 1 keeps the fact that a copy is already back.
        QCOMPARE(repeat.text(QStringLiteral("預約日期")), day(-9) + QStringLiteral(" 09:00:00"));
        QCOMPARE(repeat.integer(QStringLiteral("數量")), qint64(1));
    }

    void refusalsBeforeAnythingIsWritten_data()
    {
        // With nothing listed, nothing can be ticked either, so the first row also fixes the order
        // of the checks: the empty list is reported ahead of the missing tick. The walk-in row has
        // a card number and is still refused, and a missing class is treated like a missing card.
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("reason");
        QTest::newRow("nothing listed") << 0 << 0 << "點數" << "V1" << int(Bookings::NoBooksListed);
        QTest::newRow("nothing ticked") << 3 << 0 << "點數" << "V1" << int(Bookings::NothingTicked);
        QTest::newRow("walk-in reader") << 3 << 1 << "內閱" << "NOVIPCARD" << int(Bookings::WalkInReader);
        QTest::newRow("no card") << 3 << 1 << "點數" << "" << int(Bookings::NoMember);
        QTest::newRow("no class") << 3 << 1 << "" << "V1" << int(Bookings::NoMember);
        QTest::newRow("a member") << 3 << 1 << "點數" << "V1" << 0;
    }
    void refusalsBeforeAnythingIsWritten()
    {
        QFETCH(int, listed);
        QFETCH(int, ticked);
        QFETCH(QString, memberClass);
        QFETCH(QString, card);
        QFETCH(int, reason);
        const auto refusal = Bookings::reserveRefusal(listed, ticked, memberClass, card);
        // Zero stands for no refusal, so this comparison relies on the reason codes being
        // non-zero. The function works from its four arguments alone, which is why no member or
        // book is set up.
        QCOMPARE(refusal ? refusal->reason : 0, reason);
        if (reason == Bookings::NoMember)
            QCOMPARE(refusal->message, QStringLiteral("請先登入選擇指定會員\n1.直接輸入會員卡號或其它來登入\n2.利用{HOME}選取會員帶入"));
    }

    // ---- lists and removal ----------------------------------------------------------

    void validityIsByDayWithTodayValid()
    {
        // T ends today and Y ended yesterday, one on each side of the boundary. The time of day
        // plays no part: at 10:30 today, T is still valid.
        addMember(QStringLiteral("V1"), QStringLiteral("王"), QStringLiteral("02-1"));
        addMember(QStringLiteral("V2"), QStringLiteral("李"));
        addBooking(QStringLiteral("V1"), QStringLiteral("T"), day(-2) + QStringLiteral(" 08:00:00"), day(0));
        addBooking(QStringLiteral("V1"), QStringLiteral("Y"), day(-3) + QStringLiteral(" 08:00:00"), day(-1));
        addBooking(QStringLiteral("V2"), QStringLiteral("N"), day(-1) + QStringLiteral(" 08:00:00"), day(5), 1);
        // A card without a member row: listed by no kind, deleted once expired.
        addBooking(QStringLiteral("GONE"), QStringLiteral("G"), day(-1) + QStringLiteral(" 08:00:00"), day(5));
        addBooking(QStringLiteral("GONE"), QStringLiteral("H"), day(-4) + QStringLiteral(" 08:00:00"), day(-2));

        // The newest booking comes first, so N, booked yesterday, stands before T, booked the day
        // before. The member scope also leaves out expired rows, so V1 shows T but not Y.
        QCOMPARE(cards(*Bookings::list(Bookings::Scope::Valid, {}, kToday)), (QStringList{"V2/N", "V1/T"}));
        QCOMPARE(cards(*Bookings::list(Bookings::Scope::Expired, {}, kToday)), (QStringList{"V1/Y"}));
        QCOMPARE(cards(*Bookings::list(Bookings::Scope::Member, QStringLiteral("V1"), kToday)), (QStringList{"V1/T"}));
        const Bookings::ListRow first = Bookings::list(Bookings::Scope::Valid, {}, kToday)->first();
        QVERIFY(first.isBack());
        // The blanks are fields the fixture didn't fill, and the member's name 李 is not among the
        // cells. The last cell is 數量, the 1 that makes isBack() true.
        QCOMPARE(first.cells(), (QStringList{"V2", "", "", "點數", day(-1) + " 08:00:00", day(5), "N", "書N", "1", "", "",
                                             "1"}));

        // Of five rows, Y and H have run out and go, leaving T, N and G. The deletion looks at the
        // period alone, so H goes although no list could show it for want of a member row.
        QVERIFY(Bookings::deleteExpired(kToday).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約")), qint64(3));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 國際書碼 IN ('Y', 'H')")), qint64(0));
        QCOMPARE(Bookings::countCaption(Bookings::Scope::Valid, 2), QStringLiteral("預約期內書數：2本"));
        QCOMPARE(Bookings::countCaption(Bookings::Scope::Expired, 0), QStringLiteral("預約過期書數：0本"));
        QVERIFY(Bookings::countCaption(Bookings::Scope::Member, 4).isEmpty());
    }

    // The ids are taken from a list read earlier, while the table changes underneath. Deleting by
    // position in a freshly read list would hit the wrong rows here.
    void tickedReservationsAreDeletedByRowId()
    {
        addMember(QStringLiteral("V1"), QStringLiteral("王"));
        for (const char *code : {"A", "B", "C"})
            addBooking(QStringLiteral("V1"), QString::fromLatin1(code), day(0) + QStringLiteral(" 08:00:00"), day(3));
        const QList<Bookings::ListRow> shown = *Bookings::list(Bookings::Scope::Valid, {}, kToday);
        // Another station adds one and deletes B meanwhile: the ticked rows stay the ticked rows.
        addBooking(QStringLiteral("V1"), QStringLiteral("D"), day(0) + QStringLiteral(" 09:00:00"), day(3));
        exec(QStringLiteral("DELETE FROM 書籍預約 WHERE 國際書碼 = 'B'"));
        QList<qint64> ticked;
        // B and C are ticked, but B is already gone when the deletion runs. A missing row is no
        // error, and the result counts rows really deleted, so it is 1 and not 2. D, added later
        // and never ticked, must survive.
        for (const Bookings::ListRow &r : shown)
            if (r.code != QStringLiteral("A"))
                ticked << r.rowId;
        const PostingResult r = Bookings::deleteRows(ticked);
        QVERIFY(r.done());
        QCOMPARE(r.count, qint64(1));
        QCOMPARE(cards(*Bookings::list(Bookings::Scope::Valid, {}, kToday)), (QStringList{"V1/D", "V1/A"}));
    }

    // The numbers are grid columns, each one above the position in ListRow::cells(): the card is
    // cell 0 but column 1, and the shelf is cell 10 but column 11. A change to the order of the
    // cells has to be carried over here. A name that is no sort choice gives -1.
    void sortChoicesNameTheirColumns()
    {
        QCOMPARE(Bookings::sortColumn(QStringLiteral("會員卡號")), 1);
        QCOMPARE(Bookings::sortColumn(QStringLiteral("預約日期")), 5);
        QCOMPARE(Bookings::sortColumn(QStringLiteral("預約期限")), 6);
        QCOMPARE(Bookings::sortColumn(QStringLiteral("中文書名")), 8);
        QCOMPARE(Bookings::sortColumn(QStringLiteral("書籍類別")), 10);
        QCOMPARE(Bookings::sortColumn(QStringLiteral("排放櫃位")), 11);
        QCOMPARE(Bookings::sortColumn(QStringLiteral("電話")), -1);
    }

    void theReadyListAndTheMembersOwn()
    {
        addMember(QStringLiteral("V1"), QStringLiteral("王"));
        addBooking(QStringLiteral("V1"), QStringLiteral("NEW"), day(0) + QStringLiteral(" 08:00:00"), day(3));
        addBooking(QStringLiteral("V1"), QStringLiteral("OLD"), day(-5) + QStringLiteral(" 08:00:00"), day(-1));
        addBooking(QStringLiteral("V1"), QStringLiteral("MID"), day(-1) + QStringLiteral(" 08:00:00"), day(0));
        addBooking(QStringLiteral("GONE"), QStringLiteral("X"), day(-1) + QStringLiteral(" 08:00:00"), day(3));
        // MID gets the awkward values: no volume, and a date on which the book can be expected
        // back. Its period ends today, so it must still make the ready list.
        exec(QStringLiteral("UPDATE 書籍預約 SET 集數 = NULL, 借書日期 = ? WHERE 國際書碼 = 'MID'"), {day(2)});

        const auto ready = Bookings::readyList(kToday);
        QVERIFY(ready);
        QCOMPARE(ready->headers.size(), 11);
        QCOMPARE(ready->headers.at(9), QStringLiteral("可借到書日期"));
        QCOMPARE(ready->rows.size(), 2);  // oldest first, expired and memberless left out
        // Booked yesterday, MID precedes NEW, booked today; this list runs oldest first, the
        // reverse of Bookings::list. In the second row the volume 100 is shown as 1.
        QCOMPARE(ready->rows.at(0).at(10).toString(), QStringLiteral("MID"));
        QCOMPARE(ready->rows.at(0).at(9).toString(), day(2));
        QCOMPARE(ready->rows.at(1).at(8).toString(), QStringLiteral("1"));

        // rowIds runs parallel to rows, so index 1 is MID and index 2 is NEW. Sorting or filtering
        // one without the other would pick the wrong reservation.
        const auto mine = Bookings::memberList(QStringLiteral("V1"));
        QVERIFY(mine);
        QCOMPARE(mine->rows.size(), 3);  // the expired one too
        QCOMPARE(mine->rows.at(0).at(4).toString(), QStringLiteral("OLD"));
        // A pick is read by row id: an empty volume shows nothing between " / " and "集".
        const Bookings::Pick p = Bookings::pick(mine->rowIds.at(1));
        QCOMPARE(p.code, QStringLiteral("MID"));
        QCOMPARE(p.name, QStringLiteral("書MID / 集"));
        QCOMPARE(Bookings::pick(mine->rowIds.at(2)).name, QStringLiteral("書NEW / 1集"));
        // A row can vanish between showing the list and picking from it. The pick then comes back
        // with an empty code, which is how a caller can tell.
        exec(QStringLiteral("DELETE FROM 書籍預約 WHERE 國際書碼 = 'NEW'"));
        QVERIFY(Bookings::pick(mine->rowIds.at(2)).code.isEmpty());
    }

    // ---- checkout, return, temporary return, notice ----------------------------------

    void aReservationFollowsItsBookOutAndBack()
    {
        // Both members hold B with 數量 1, as if a copy were waiting, so the checkout has something
        // to take back from V2. OTHER is there to show that the updates go by book code.
        addMember(QStringLiteral("V1"), QStringLiteral("王"));
        addMember(QStringLiteral("V2"), QStringLiteral("李"));
        addBooking(QStringLiteral("V1"), QStringLiteral("B"), day(0) + QStringLiteral(" 08:00:00"), day(5), 1, 0);
        addBooking(QStringLiteral("V2"), QStringLiteral("B"), day(0) + QStringLiteral(" 09:00:00"), day(5), 1, 0);
        addBooking(QStringLiteral("V2"), QStringLiteral("OTHER"), day(0) + QStringLiteral(" 09:00:00"), day(5));
        // Puts a card's reservation of B into one text: 數量, 次數, 借書日期. So "1 1" with a date means a
        // copy is back and its notice is pending, "1 0" that it is back with nothing to announce,
        // and "0 0" that it is out until that date.
        auto state = [](const QString &card) {
            const Recordset rs = MSSQLMod::OpenSqlRs(
                QStringLiteral("SELECT 數量, 次數, 借書日期 FROM 書籍預約 WHERE 卡號 = ? AND 國際書碼 = 'B'"), {card});
            return rs.isEOF() ? QStringLiteral("gone")
                              : QStringLiteral("%1 %2 %3").arg(rs.integer(QStringLiteral("數量")))
                                    .arg(rs.integer(QStringLiteral("次數")))
                                    .arg(rs.text(QStringLiteral("借書日期")));
        };

        // V1 rents B: V1's own reservation goes, V2's waits until the due date.
        {
            // The settling joins the checkout's transaction and takes effect with its commit. The
            // reservation of the renting card is deleted; those of other cards on the same book
            // drop to 數量 0 and take the new due date.
            Transaction tx;
            QVERIFY(Bookings::settleOnCheckout(QStringLiteral("V1"), QStringLiteral("B"), kToday.addDays(7)).done());
            QVERIFY(tx.commit());
        }
        QCOMPARE(state(QStringLiteral("V1")), QStringLiteral("gone"));
        QCOMPARE(state(QStringLiteral("V2")), QStringLiteral("0 0 ") + day(7));
        QCOMPARE(BookingsBack::count(kToday), qint64(0));

        // B comes back two days later: the notice is pending.
        QVERIFY(Bookings::flagOnReturn(QStringLiteral("B"), kToday.addDays(2)).done());
        QCOMPARE(state(QStringLiteral("V2")), QStringLiteral("1 1 ") + day(2));
        QCOMPARE(BookingsBack::count(kToday), qint64(1));
        QCOMPARE(BookingsBack::list(kToday).first().card, QStringLiteral("V2"));

        // The notice closes with its box cleared: seen, and no more notices.
        QVERIFY(Bookings::closeNotice({BookingsBack::list(kToday).first().rowId}).done());
        QCOMPARE(state(QStringLiteral("V2")), QStringLiteral("1 0 ") + day(2));
        QCOMPARE(BookingsBack::count(kToday), qint64(0));

        // Rented again by someone else, then taken back the same day.
        QVERIFY(Bookings::settleOnCheckout(QStringLiteral("V3"), QStringLiteral("B"), kToday.addDays(4)).done());
        QCOMPARE(state(QStringLiteral("V2")), QStringLiteral("0 0 ") + day(4));
        // A temporary return brings 數量 back to 1 but leaves 次數 at 0 and the date alone, so unlike
        // flagOnReturn it announces nothing.
        QVERIFY(Bookings::flagOnTemporaryReturn(QStringLiteral("B")).done());
        QCOMPARE(state(QStringLiteral("V2")), QStringLiteral("1 0 ") + day(4));

        // Other books' reservations are not touched by any of it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 國際書碼 = 'OTHER' AND 數量 = 0 "
                                      "AND 次數 = 0 AND 借書日期 IS NULL")),
                 qint64(1));

        // Logout clears pending notices the same way.
        QVERIFY(Bookings::flagOnReturn(QStringLiteral("OTHER"), kToday).done());
        QVERIFY(Bookings::clearNotices().done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 次數 = 1")), qint64(0));
        // V2 still holds B and OTHER, and V1's row went at the first checkout, so clearing this
        // one card empties the table.
        QVERIFY(Bookings::clearCard(QStringLiteral("V2")).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約")), qint64(0));
    }

    // Settling must not commit on its own. The inner block ends without commit(), the transaction
    // is rolled back as tx is destroyed, and the row has to be there again when it is counted
    // after the block.
    void aCheckoutInsideAFailedPostingLeavesTheReservations()
    {
        addBooking(QStringLiteral("V1"), QStringLiteral("B"), day(0) + QStringLiteral(" 08:00:00"), day(5));
        {
            Transaction tx;
            QVERIFY(Bookings::settleOnCheckout(QStringLiteral("V1"), QStringLiteral("B"), kToday).done());
            // The checkout's next step fails: nothing of it lands.
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 卡號 = 'V1'")), qint64(1));
    }

    // A member's own reservation gives no warning, and neither does a book nobody has reserved.
    // The table alone decides, so no member rows are needed.
    void theScanWarnsOfAnotherMembersReservation()
    {
        addBooking(QStringLiteral("V1"), QStringLiteral("B"), day(0) + QStringLiteral(" 08:00:00"), day(5));
        QVERIFY(!Bookings::reservedByAnother(QStringLiteral("B"), QStringLiteral("V1")));
        QVERIFY(Bookings::reservedByAnother(QStringLiteral("B"), QStringLiteral("V2")));
        QVERIFY(!Bookings::reservedByAnother(QStringLiteral("C"), QStringLiteral("V2")));
    }

    // ---- the local book search ------------------------------------------------------

    void searchFindsTheTextAsTyped_data()
    {
        // Most rows come with a near miss in the fixture. 1000純愛 would match 100% if the percent
        // sign acted as a wildcard, AXB would match A_B if the underscore did, and 海賊王 would turn
        // up for " 王" if the blank were trimmed. Titles are expected in the order the books were
        // inserted.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keyword");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("keyword in a title") << "書名" << "海賊" << true << QStringList{"海賊王", "海賊船"};
        QTest::newRow("percent matched literally") << "書名" << "100%" << true << QStringList{"100%純愛"};
        QTest::newRow("underscore matched literally") << "書名" << "A_B" << true << QStringList{"A_B"};
        QTest::newRow("backslash matched literally") << "書名" << "C\\D" << true << QStringList{"C\\D"};
        QTest::newRow("apostrophe is a letter") << "書名" << "O'N" << true << QStringList{"O'Neil"};
        QTest::newRow("letters of either case") << "書名" << "a_b" << true << QStringList{"A_B"};
        QTest::newRow("blanks are kept") << "書名" << " 王" << true << QStringList{};
        QTest::newRow("empty keyword: every non-null field") << "出版社" << "" << true
                                                           << QStringList{"海賊王", "海賊船", "火影", "100%純愛",
                                                                          "1000純愛", "A_B", "AXB", "C\\D", "O'Neil",
                                                                          "無出版社"};
        QTest::newRow("exact title") << "書名" << "海賊王" << false << QStringList{"海賊王"};
        QTest::newRow("exact part finds nothing") << "書名" << "海賊" << false << QStringList{};
        QTest::newRow("exact code") << "國際書碼" << "9789570003" << false << QStringList{"火影"};
        QTest::newRow("exact empty text") << "出版社" << "" << false << QStringList{"無出版社"};
        // Only the book whose 系列 is 50% may match. As a wildcard the sign would also bring in 海賊王,
        // whose 系列 is 全套; the other books have none at all.
        QTest::newRow("a percent sign alone") << "系列" << "%" << true << QStringList{"無出版社"};
    }
    void searchFindsTheTextAsTyped()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, keyword);
        QFETCH(QStringList, titles);
        // The counter is padded to two digits, so codes run from 9789570001 in the order of the
        // titles, and 火影, third in line, has the 9789570003 that the exact code search looks for.
        int n = 0;
        for (const char *title : {"海賊王", "海賊船", "火影", "100%純愛", "1000純愛", "A_B", "AXB", "C\\D", "O'Neil"})
            addBook(QStringLiteral("97895700%1").arg(++n, 2, 10, QLatin1Char('0')).left(10), QString::fromUtf8(title));
        exec(QStringLiteral("UPDATE 店內書籍 SET 國際書碼 = '9789570003' WHERE 書名 = '火影'"));
        // This book has an empty 出版社, not a null one, which is what both searches for empty text
        // depend on.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 出版社, 系列) VALUES ('X', '無出版社', '', '50%')"));
        exec(QStringLiteral("UPDATE 店內書籍 SET 系列 = '全套' WHERE 書名 = '海賊王'"));
        const LocalBookSearch::Result r = LocalBookSearch::search({field, text, keyword, true});
        QCOMPARE(r.kind, LocalBookSearch::Result::Listed);
        QStringList found;
        for (const LocalBookSearch::Book &b : r.books)
            found << b.title;
        QCOMPARE(found, titles);
    }

    // Stock 0 shows as Y in the last cell and makes allOut() true, while a stock of 2 does not.
    // The volume 1050 appears as 10.5.
    void searchListsStockAndCode()
    {
        addBook(QStringLiteral("9789570001"), QStringLiteral("海賊王"), 0, 1050);
        addBook(QStringLiteral("9789570002"), QStringLiteral("火影"), 2);
        const LocalBookSearch::Result r =
            LocalBookSearch::search({QStringLiteral("國際書碼"), QStringLiteral("9789570001"), false, true});
        QCOMPARE(r.books.size(), 1);
        const LocalBookSearch::Book &b = r.books.first();
        QVERIFY(b.rowId > 0);
        QVERIFY(b.allOut());
        QCOMPARE(b.cells(), (QStringList{"9789570001", "S9789570001", "海賊王", "10.5", "漫畫", "A1", "0", "Y"}));
        QVERIFY(!LocalBookSearch::search({QStringLiteral("書名"), QStringLiteral("火影"), false, true}).books.first().allOut());
    }

    // The two failures differ in kind: a keyword search on 國際書碼 is refused with a text for the
    // user, while a name outside the searchable fields gives NotAField. An exact search on the
    // same code field is allowed.
    void searchRefusesAKeywordOnTheCodeAndAnUnknownField()
    {
        const LocalBookSearch::Result code =
            LocalBookSearch::search({QStringLiteral("國際書碼"), QStringLiteral("978"), true, true});
        QCOMPARE(code.kind, LocalBookSearch::Result::Refused);
        QCOMPARE(code.message, QStringLiteral("關鍵搜尋-無法使用國際書碼"));
        QCOMPARE(LocalBookSearch::search({QStringLiteral("定價"), QStringLiteral("1"), false, true}).kind,
                 LocalBookSearch::Result::NotAField);
    }

    void searchIsCappedAt500WhileTicked()
    {
        {
            // All 520 books go in under one commit instead of 520 separate ones. They share a
            // title and differ in code, so each of them matches and only the cap can shorten the
            // result.
            Transaction tx;
            for (int i = 0; i < 520; ++i)
                exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名) VALUES (?, ?)"),
                     {QString::number(9789000000LL + i), QStringLiteral("同名")});
            QVERIFY(tx.commit());
        }
        // The last argument is the cap's tick. It limits keyword and exact searches alike to 500;
        // without it, all 520 come back.
        QCOMPARE(LocalBookSearch::search({QStringLiteral("書名"), QStringLiteral("同名"), true, true}).books.size(), 500);
        QCOMPARE(LocalBookSearch::search({QStringLiteral("書名"), QStringLiteral("同名"), true, false}).books.size(), 520);
        QCOMPARE(LocalBookSearch::search({QStringLiteral("書名"), QStringLiteral("同名"), false, true}).books.size(), 500);
    }

    // With no database the search must say Failed with a reason and not pass for an empty result.
    // The booking functions report in their own ways: list() returns nothing to dereference, and
    // reserve() gives a failed posting.
    void searchOnALostDatabaseSaysWhy()
    {
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the lost database is staged with the SQLite file");
        LostDatabase lost;
        QVERIFY(lost.staged());
        const LocalBookSearch::Result r = LocalBookSearch::search({QStringLiteral("書名"), QStringLiteral("王"), true, true});
        QCOMPARE(r.kind, LocalBookSearch::Result::Failed);
        QVERIFY(!r.message.isEmpty());
        QVERIFY(!Bookings::list(Bookings::Scope::Valid, {}, kToday));
        QVERIFY(Bookings::reserve({1}, {QStringLiteral("V1"), QStringLiteral("點數"), kToday, 1}).failed());
    }

    // ---- rented-out tracking --------------------------------------------------------

    void trackingKindsAndTheirRuns_data()
    {
        // Lines are ordered by due day and then by card. Within a run of one card the place counts
        // up, and card and name are shown on the first line only. C1 appears twice in the full
        // list because C2's line due tomorrow stands between its books due tomorrow and the one
        // due in three days, so the last line starts again at place 1.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rows");  // card|name|place|title
        QTest::newRow("all out") << int(RentedOutTracking::All)
                                 << QStringList{"C4||1|逾期", "C2|乙|1|店內讀", "NOVIPCARD||1|內閱書",
                                                "C1|甲|1|*", "||2|*", "||3|*", "C2|乙|1|歷史",
                                                "C1|甲|1|四"};
        // Only 二 carries 新書 1. 三 has the value 2 and must not be listed, so the test is for
        // exactly 1 and not for anything above zero.
        QTest::newRow("new books") << int(RentedOutTracking::NewBooks) << QStringList{"C1|甲|1|二"};
        // Overdue means due before today. The two lines due today are still in time and stay out.
        QTest::newRow("overdue") << int(RentedOutTracking::Overdue) << QStringList{"C4||1|逾期"};
        QTest::newRow("read in the shop") << int(RentedOutTracking::InShop)
                                          << QStringList{"C2|乙|1|店內讀", "NOVIPCARD||1|內閱書"};
        QTest::newRow("members reading") << int(RentedOutTracking::MembersInShop) << QStringList{"C2|乙|1|店內讀"};
        QTest::newRow("members out") << int(RentedOutTracking::MembersOut)
                                     << QStringList{"C4||1|逾期", "C1|甲|1|*", "||2|*", "||3|*",
                                                    "C2|乙|1|歷史", "C1|甲|1|四"};
    }
    void trackingKindsAndTheirRuns()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        stageRentals();
        const auto lines = RentedOutTracking::lines(kind, kToday, kToday);
        QVERIFY(lines);
        QStringList shown;
        // Without the state and count columns a row has 12 cells. Card, name, place and title are
        // picked out of them and joined in the form the expected rows use.
        for (const RentedOutTracking::Row &r : RentedOutTracking::runs(*lines)) {
            const QStringList c = r.cells(false);
            QCOMPARE(c.size(), 12);
            shown << c.at(0) + QLatin1Char('|') + c.at(1) + QLatin1Char('|') + c.at(10) + QLatin1Char('|') + c.at(4);
        }
        // Within a card and due day the order is the database's own ("*": any title).
        QCOMPARE(shown.size(), rows.size());
        // Card, name and place must match exactly. The title is compared only where the expected
        // row names one, since the query doesn't fix the order of books with the same card and due
        // day.
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList want = rows.at(i).split(QLatin1Char('|'));
            const QStringList got = shown.at(i).split(QLatin1Char('|'));
            QCOMPARE(got.mid(0, 3), want.mid(0, 3));
            if (want.at(3) != QStringLiteral("*"))
                QCOMPARE(got.at(3), want.at(3));
        }
    }

    // This kind picks one due day, here tomorrow, and lists returned lines along with those still
    // out, adding each line's state and the card's number of books out.
    void dueOnADayCountsTheCardsBooksOut()
    {
        stageRentals();
        // The same line twice in one table falls into one row with twice the count.
        rental(QStringLiteral("外租內閱"), QStringLiteral("C5"), QStringLiteral("點數"), QStringLiteral("外租"),
               QStringLiteral("雙"), day(1));
        rental(QStringLiteral("外租內閱"), QStringLiteral("C5"), QStringLiteral("點數"), QStringLiteral("外租"),
               QStringLiteral("雙"), day(1));
        const auto lines = RentedOutTracking::lines(RentedOutTracking::DueOn, kToday, kToday.addDays(1));
        QVERIFY(lines);
        QStringList seen;
        QList<int> places;
        for (const RentedOutTracking::Row &r : RentedOutTracking::runs(*lines)) {
            const QStringList c = r.cells(true);
            QCOMPARE(c.size(), 14);
            // The card is read from the row's line, not from cell 0, which is blank after the
            // first line of a run.
            const QString card = r.line.card;
            const qint64 out = count(QStringLiteral("SELECT (SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = ? AND 租況 = '已租') + "
                                                    "(SELECT COUNT(*) FROM 外租內閱歷史 WHERE 卡號 = ? AND 租況 = '已租')"),
                                     {card, card});
            // The count covers all the card has out in both tables, not just that day's lines. C1
            // gets 4, including the book due in three days; C2 gets one from each table, so 2; C5
            // has 2 out, and its doubled line makes that 2 * 2 = 4.
            const qint64 copies = card == QStringLiteral("C5") ? 2 : 1;
            QCOMPARE(c.at(13).toLongLong(), out * copies);
            seen << card + QLatin1Char(':') + c.at(12);
            places << c.at(10).toInt();
        }
        // Cards in order, each card's lines of the day one run; returned lines
        // are listed with their state.
        QCOMPARE(places, (QList<int>{1, 2, 3, 1, 2, 3, 1}));
        QCOMPARE(seen.mid(0, 3), (QStringList{"C1:已租", "C1:已租", "C1:已租"}));
        // C2's three lines share card and due day, so their order is open; sorting the states
        // makes the comparison independent of it.
        QStringList c2 = seen.mid(3, 3);
        c2.sort();
        QCOMPARE(c2, (QStringList{"C2:已租", "C2:已還", "C2:已還"}));
        QCOMPARE(seen.last(), QStringLiteral("C5:已租"));
    }

    // With the extra columns there are 15 headers, the last two being 租況 and 租數. The hidden code
    // column keeps its place at index 12 with width 0, so the later indexes don't move.
    void headersFollowTheKind()
    {
        QCOMPARE(RentedOutTracking::headers(false).size(), 13);
        QCOMPARE(RentedOutTracking::headers(true).mid(13), (QStringList{"租況", "租數"}));
        QCOMPARE(RentedOutTracking::widths(false).at(12), 0);  // the code column is hidden
        QVERIFY(!RentedOutTracking::isKind(1));
        QVERIFY(!RentedOutTracking::isKind(9));
    }

    void findingARowNeedsTheWholeCell_data()
    {
        // The expected value is a zero-based row, or -1 when no cell equals the text. A card is
        // blank after the first line of its run, so searching for one lands on the run's first
        // line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::newRow("a card on a run's first line") << "C1" << 0;
        QTest::newRow("letters of either case") << "c1" << 0;
        QTest::newRow("the hidden book code") << "B-三" << 1;
        QTest::newRow("part of a title") << "海賊" << -1;
        QTest::newRow("a whole title") << "海賊王" << 1;
    }
    void findingARowNeedsTheWholeCell()
    {
        QFETCH(QString, text);
        const QList<QStringList> rows{{"C1", "甲", "點數", "外租", "一", "1"}, {"", "", "", "外租", "海賊王", "B-三"}};
        QTEST(RentedOutTracking::findRow(rows, text), "row");
        QCOMPARE(RentedOutTracking::notFoundMessage(QStringLiteral("書名"), QStringLiteral("海賊")),
                 QStringLiteral("未找到指定[書名]:海賊,請輸入完整內容後再嘗試!!"));
    }

    // ---- the holder's card ----------------------------------------------------------

    void theHoldersCard()
    {
        // Money and points are stored in hundredths: 34000 shows as 340, 2000 as 20, 50000 as 500
        // and 12000 points as 120. The number of rentals, the overdue count and the discount are
        // shown as stored.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 手機, 租書次數, 消費金額, 逾期次數, 租欠金額, 抵押, 租況, "
                            "折扣, 押金, 類別) VALUES ('P1', '王', '02', '09', 12, 34000, 1, 2000, '證件', '普通', 90, 50000, '包月')"));
        // The status follows the row in 點數會員 and not the member's class: P1 is 包月 and still shows
        // its 120 points.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('P1', 12000)"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES ('P2', '李', '點數')"));

        const HolderCard::Card p1 = HolderCard::read(QStringLiteral("P1"));
        QVERIFY(p1.found);
        QCOMPARE(HolderCard::tooltip(p1),
                 QStringLiteral("卡號：P1\r\n姓名：王\r\n電話：02\r\n手機：09\r\n租次：12\r\n消費金：340\r\n逾次：1\r\n"
                                "租欠金：20\r\n抵押：證件\r\n租況：普通\r\n租折數：90\r\n租押金：500\r\n會員狀態：120點\r\n"));
        QCOMPARE(HolderCard::trackingLabels(p1).first(), QStringLiteral("姓名：王"));
        QCOMPARE(HolderCard::trackingLabels(p1).last(), QStringLiteral("租書押金：500"));
        // A points-class member without a 點數會員 row is "一般".
        QCOMPARE(HolderCard::read(QStringLiteral("P2")).status, QStringLiteral("會員狀態：一般"));
        // An unknown card is no error. found is false, and the tooltip shrinks to the status line
        // without empty labels.
        const HolderCard::Card nobody = HolderCard::read(QStringLiteral("NOBODY"));
        QVERIFY(!nobody.found);
        QCOMPARE(HolderCard::tooltip(nobody), QStringLiteral("會員狀態：一般\r\n"));
    }

private:
    // C1 甲: three take-outs due tomorrow (one new), one due in three days.
    // C2 乙: a history line still out due tomorrow, one returned due
    // tomorrow, one read in the shop due today. C4 (no member row): overdue.
    // A walk-in reader due today.
    void stageRentals()
    {
        // Only C1 and C2 become members. C4 and NOVIPCARD go without a row on purpose, so tracking
        // has to list their lines with an empty name and must not drop them.
        addMember(QStringLiteral("C1"), QStringLiteral("甲"));
        addMember(QStringLiteral("C2"), QStringLiteral("乙"));
        const QString out = QStringLiteral("外租內閱"), hist = QStringLiteral("外租內閱歷史");
        const QString take = QStringLiteral("外租"), read = QStringLiteral("內閱"), member = QStringLiteral("點數");
        rental(out, QStringLiteral("C1"), member, take, QStringLiteral("一"), day(1));
        rental(out, QStringLiteral("C1"), member, take, QStringLiteral("二"), day(1), QStringLiteral("已租"), 1);
        // The 2 in 新書 is the counterpart to 二 above it: out like the others, but not a new book
        // for that kind.
        rental(out, QStringLiteral("C1"), member, take, QStringLiteral("三"), day(1), QStringLiteral("已租"), 2);
        rental(out, QStringLiteral("C1"), member, take, QStringLiteral("四"), day(3));
        // The one line in the history table that is still out, so a kind that read only 外租內閱 would
        // miss it. The two 已還 lines that follow, one in each table, may appear only in the list
        // for a due day.
        rental(hist, QStringLiteral("C2"), member, take, QStringLiteral("歷史"), day(1));
        rental(out, QStringLiteral("C2"), member, take, QStringLiteral("還了"), day(1), QStringLiteral("已還"));
        rental(hist, QStringLiteral("C2"), member, take, QStringLiteral("舊還"), day(1), QStringLiteral("已還"));
        rental(out, QStringLiteral("C2"), member, read, QStringLiteral("店內讀"), day(0));
        rental(out, QStringLiteral("C4"), member, take, QStringLiteral("逾期"), day(-1));
        // Here both class and action are 內閱. 店內讀 has the same action under the class 點數, and that
        // difference is what separates members reading in the shop from walk-in readers.
        rental(out, QStringLiteral("NOVIPCARD"), read, read, QStringLiteral("內閱書"), day(0));
    }

    void theNoticeClearsOnlyTheRowsItListed()
    {
        addMember(QStringLiteral("A1"), QStringLiteral("甲"));
        addMember(QStringLiteral("B1"), QStringLiteral("乙"));
        addBooking(QStringLiteral("A1"), QStringLiteral("X"), day(-1), day(5));
        addBooking(QStringLiteral("B1"), QStringLiteral("Y"), day(-1), day(5));
        QVERIFY(Bookings::flagOnReturn(QStringLiteral("X"), kToday).done());
        const QList<BookingsBack::Row> shown = BookingsBack::list(kToday);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().card, QStringLiteral("A1"));
        // Y comes back at another station while the notice is open.
        QVERIFY(Bookings::flagOnReturn(QStringLiteral("Y"), kToday).done());
        QList<qint64> listed;
        for (const BookingsBack::Row &r : shown)
            listed << r.rowId;
        const PostingResult closed = Bookings::closeNotice(listed);
        QVERIFY(closed.done());
        QCOMPARE(closed.count, qint64(1));
        // The next check announces Y, and only Y.
        QCOMPARE(BookingsBack::count(kToday), qint64(1));
        QCOMPARE(BookingsBack::list(kToday).first().card, QStringLiteral("B1"));
        // The logout's reset still clears every mark.
        QVERIFY(Bookings::clearNotices().done());
        QCOMPARE(BookingsBack::count(kToday), qint64(0));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after the class;
// without it the members that Q_OBJECT declares would have no definition and the program would not
// link.
QTEST_MAIN(TestBookings)
#include "tstdb_bookings.moc"
