// The day member desk's engines on a real shop database: today's members,
// the summary's counts, the book lists and what a selection proposes, the
// manual renewal, the copy swap, the undo of a return and the held cart.
#include "OtherStation.h"
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "desk/DayMembers.h"
#include "desk/DeskPostings.h"
#include "desk/MemberBookLists.h"
#include "db/QueryFacade.h"

#include <QtTest>

using MemberBookLists::LineRef;

using namespace ShopRows;

namespace {

// Every offset passed to day() counts from this fixed Tuesday, and init() sets the clock to the
// same date. One expected text spells the date out (the renewal remark 03-10-2026), so moving this
// day means changing that literal too.
const QDate kToday(2026, 3, 10);
// The two tables that hold rental lines. A table name cannot be bound as a parameter, so line()
// puts it into the SQL text, while a LineRef carries it together with the row id to name one line.
const QString kLive = QStringLiteral("外租內閱");
const QString kHistory = QStringLiteral("外租內閱歷史");


// Reads the raw column value. A money column comes back in its stored form, so callers pass the
// result through Money::fromColumn before comparing amounts.
QVariant scalar(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params);
}

// Gives the date as ISO text, the form the fixtures store: day(0) is 2026-03-10 and day(-2) is
// 2026-03-08. Tests that need a time append it after a blank.
QString day(int offset)
{
    return kToday.addDays(offset).toString(Qt::ISODate);
}

// The debt is given in whole units and stored in hundredths, so 40 goes in as 4000. Columns not
// named here, such as 回饋金, are left to the table, and a test that depends on one sets it itself.
void member(const QString &card, const QString &klass, qint64 debt = 0)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 卡號, 類別, 姓名, 租欠金額) VALUES ('2026-01-05', ?, ?, ?, ?)"),
         {card, klass, QStringLiteral("會員") + card, Money::whole(debt).toColumn()});
}

// Only the balance is scaled to hundredths. The rates 10, 8, 5 and 90 are stored as they stand,
// which is how the summary text expects them back. A second call for the same card adds a second
// record, and one test relies on that.
void pointsRow(const QString &card, qint64 points)
{
    exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 新金, 次金, 舊金, 折數) VALUES (?, ?, 10, 8, 5, 90)"),
         {card, Money::whole(points).toColumn()});
}

// A rental line with the columns given (money columns in whole units); the
// rest keep their defaults. Returns its row id.
qint64 line(const QString &table, const QString &card, const QString &code, QVariantMap cols)
{
    // The card and code arguments are inserted last, so they win over entries of the same name in
    // the map.
    cols.insert(QStringLiteral("卡號"), card);
    cols.insert(QStringLiteral("國際書碼"), code);
    // A line counts as out unless the test says otherwise. The default title below is 書 plus the
    // code, the same title book() and renewal() use for B1.
    if (!cols.contains(QStringLiteral("租況")))
        cols.insert(QStringLiteral("租況"), QStringLiteral("已租"));
    if (!cols.contains(QStringLiteral("書名")))
        cols.insert(QStringLiteral("書名"), QStringLiteral("書") + code);
    // These columns hold hundredths, the volume number 集數 among them, so a test writes 2 and the
    // table gets 200. A column the test leaves out is not touched here and keeps its default.
    for (const char *money : {"租金", "逾期金", "扣金", "回饋金", "集數", "餘點"}) {
        const QString name = QString::fromUtf8(money);
        if (cols.contains(name))
            cols.insert(name, Money::whole(cols.value(name).toLongLong()).toColumn());
    }
    // One placeholder per column. The keys and values of a QVariantMap come in the same key order,
    // so the column names and the bound values below stay paired.
    QStringList marks(cols.size(), QStringLiteral("?"));
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
         cols.values());
    // The highest row id is the line just inserted as long as ids grow and nothing else writes to
    // the table in between, which holds for these fixtures.
    return count(QStringLiteral("SELECT MAX(rid) FROM %1").arg(table));
}

// The stock is a plain count, while the volume, fixed at 3, is stored in hundredths. Condition 0
// is what the swap accepts. Calling it twice with one code makes two catalogue rows for that code,
// each with its own stock.
void book(const QString &code, qint64 stock, int condition = 0, const QString &name = QString())
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 櫃位, 集數, 庫存, 書況) VALUES (?, ?, '漫畫', 'A1', ?, ?, ?)"),
         {code, name.isEmpty() ? QStringLiteral("書") + code : name, Money::whole(3).toColumn(), stock, condition});
}

// Reads a single value, so it suits codes with one catalogue row. The test with two rows for B1
// asks for SUM and MIN instead.
qint64 stock(const QString &code)
{
    return count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {code});
}

// Looks up by card alone, which is enough while the card has one points record. The test with two
// records reads them by row id.
Money points(const QString &card)
{
    return Money::fromColumn(shopDb().scalar(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card}));
}

// Builds the request a desk would send, from the database as it stands at the moment of the call.
// What a test changes afterwards is therefore news to the request, so the order of this call and
// the other station's write matters. The debt flag is left to the zero-rent tests.
DeskPostings::Renewal renewal(const QString &card, const QString &klass, qint64 rid, const QString &rent,
                              const QString &fee)
{
    DeskPostings::Renewal r;
    r.card = card;
    r.memberClass = klass;
    r.pointsRowId = DayMembers::summary(card, kToday).pointsRowId;  // the record the desk shows
    // The line is always taken from the live table, so this helper does not fit a line created in
    // the history table.
    r.line = {kLive, rid};
    // The line as the selection read it (the fixture's lines have no rental
    // date to propose from).
    Recordset shown = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 限還日期, 租書時間, 備註 FROM 外租內閱 WHERE rid = ?"), {rid});
    // The due date, rental time and remark as last read go along with the request, so that renew()
    // can tell whether another desk changed the line since. The line's state is not among them.
    r.shown = {StoredDate::day(shown.value(QStringLiteral("限還日期"))), shown.text(QStringLiteral("租書時間")),
               shown.text(QStringLiteral("備註"))};
    // These must agree with the title line() gives by default, because the refusal message of the
    // two-desk test quotes both: 租書 B1 書B1.
    r.bookCode = QStringLiteral("B1");
    r.bookName = QStringLiteral("書B1");
    // Rent and fee travel as the text typed into the boxes. Turning them into money, and refusing
    // what is not money, is left to the code under test.
    r.rentText = rent;
    r.feeText = fee;
    // Fixed dates, not a proposal: 17 March for the due date and 15 March for the book box. The
    // posting tests expect exactly these on the line, which shows that renew() stores the dates it
    // is given.
    r.newDue = kToday.addDays(7);
    r.newBox = kToday.addDays(5);
    r.staff = QStringLiteral("小王");
    return r;
}

}  // namespace

// Qt Test calls init() before and cleanup() after every test function and every data row, so each
// run starts from a new shop and no test sees the rows of another. The slots ending in _data only
// supply the rows for the slot of the same name.
class TestDayMemberDesk : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The clock stands on kToday because todaysMembers() is given no date, while the visits it
        // must find are stored under day(0). Other calls take the date, and some the time, as
        // arguments.
        Clock::set(QDateTime(kToday, QTime(14, 30, 5)));
    }
    void cleanup()
    {
        // The shop goes before the clock is released, so the fixed time holds for as long as the
        // shop exists.
        shop.reset();
        Clock::reset();
    }

    // ---- today's members --------------------------------------------------------

    void todaysMembersLatestFirstWithHeldBooksAndFreeBooks()
    {
        // The earlier visit is inserted first, so the expected order, V2 at 11:00 before V1 at
        // 09:00, cannot come from insertion order.
        exec(QStringLiteral("INSERT INTO 租還會員記錄 (日期, 租況, 姓名, 卡號) VALUES (?, '外租 點數', '甲', 'V1')"),
             {day(0) + QStringLiteral(" 09:00:00")});
        exec(QStringLiteral("INSERT INTO 租還會員記錄 (日期, 租況, 姓名, 卡號) VALUES (?, '外租 包月', '乙', 'V2')"),
             {day(0) + QStringLiteral(" 11:00:00")});
        // Only V1 gets a points record. V2 has to be listed all the same, with a held count of 0
        // and an empty free-book cell.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 不折, 免類, 免本) VALUES ('V1', 500, '雜誌', '漫畫', 3)"));
        for (const char *code : {"B1", "B2"})
            exec(QStringLiteral("INSERT INTO 租書保留 (日期, 卡號, 國際書碼) VALUES (?, 'V1', ?)"), {day(-1), QString::fromUtf8(code)});

        const DayMembers::Rows list = DayMembers::todaysMembers();
        QVERIFY2(list.error.isEmpty(), qPrintable(list.error));
        QCOMPARE(list.headers.size(), 11);
        QCOMPARE(list.rows.size(), 2);
        QCOMPARE(list.rows.at(0).at(3).toString(), QStringLiteral("V2"));  // the latest visit first
        QCOMPARE(list.rows.at(0).at(8).toLongLong(), 0);
        QCOMPARE(list.rows.at(0).at(10).toString(), QString());  // no points row
        QCOMPARE(list.rows.at(1).at(8).toLongLong(), 2);           // held rows of any day
        QCOMPARE(list.rows.at(1).at(9).toString(), QStringLiteral("雜誌"));
        // The padding belongs to the expected text: nine blanks stand between the colon and the
        // number 3.
        QCOMPARE(list.rows.at(1).at(10).toString(), QStringLiteral("漫畫:") + QString(9, QLatin1Char(' ')) + QStringLiteral("3本"));
    }

    void passCodeIsOnlySaidToBeSet()
    {
        // The record says only that a pass code exists. The stored value is not to reach the text
        // shown, so the test plants a recognisable word in it and looks for that word.
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        // The deposit is stored in hundredths, so 50000 must read back as 500. The update needs no
        // WHERE because the shop has this one member.
        exec(QStringLiteral("UPDATE 客戶資料 SET 密碼 = 'hash$secret', 抵押 = '機車駕照', 押金 = 50000, 備註 = '常客'"));
        const DayMembers::MemberRecord m = DayMembers::memberRecord(QStringLiteral("V1"));
        QVERIFY(m.found);
        QVERIFY(m.hasPassCode);
        QCOMPARE(DayMembers::passCodeShown(m.hasPassCode).contains(QStringLiteral("secret")), false);
        QCOMPARE(m.pledge, QStringLiteral("機車駕照"));
        QCOMPARE(m.deposit, QStringLiteral("500"));
        // An unknown card gives a record marked as not found, which the caller has to check before
        // using the fields.
        QVERIFY(!DayMembers::memberRecord(QStringLiteral("NONE")).found);
    }

    void remarkLosesItsApostrophes()
    {
        // All three apostrophes are dropped and nothing takes their place: it's 'ok' is stored as
        // its ok.
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        QVERIFY(DayMembers::saveRemark(QStringLiteral("V1"), QStringLiteral("it's 'ok'")).done());
        QCOMPARE(scalar(QStringLiteral("SELECT 備註 FROM 客戶資料 WHERE 卡號 = 'V1'")).toString(), QStringLiteral("its ok"));
    }

    // ---- the summary --------------------------------------------------------------

    void summaryCountsTheListBoundaries()
    {
        // The member has a debt but no points record, so the summary must do without one: the
        // fixed-rent text at the end is then the bare label.
        member(QStringLiteral("V1"), QStringLiteral("零租"), 40);
        const QString c = QStringLiteral("V1");
        line(kLive, c, QStringLiteral("T0"), {{QStringLiteral("限還日期"), day(0)}});   // due today: out, not overdue
        line(kLive, c, QStringLiteral("Y1"), {{QStringLiteral("限還日期"), day(-1)}});  // due yesterday: overdue
        line(kHistory, c, QStringLiteral("H1"), {{QStringLiteral("限還日期"), day(-3)}});
        line(kLive, c, QStringLiteral("R1"), {{QStringLiteral("租況"), QStringLiteral("已還")}});
        // A line in state 已退 is neither out nor returned. It is five days past its due date here,
        // so it would show up in the overdue count if that count ignored the state.
        line(kLive, c, QStringLiteral("X1"), {{QStringLiteral("租況"), QStringLiteral("已退")}, {QStringLiteral("限還日期"), day(-5)}});
        line(kLive, c, QStringLiteral("F1"), {{QStringLiteral("租況"), QStringLiteral("已還")}, {QStringLiteral("回饋金"), 2},
                                              {QStringLiteral("生效日期"), day(-1)}, {QStringLiteral("回饋"), QStringLiteral("Y")}});
        // The booking counts as a row, even with its quantity and its number of times both at 0.
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量, 次數) VALUES ('V1', 'B9', 0, 0)"));

        const DayMembers::Summary s = DayMembers::summary(c, kToday);
        QVERIFY2(s.errors.isEmpty(), qPrintable(s.errors.join(QLatin1Char('\n'))));
        // Out are T0, Y1 and the history line H1, which makes 3. Returned are R1 and F1. Overdue
        // are Y1 and H1, since a line due today is not late yet.
        QCOMPARE(s.out, 3);
        QCOMPARE(s.returned, 2);
        QCOMPARE(s.overdue, 2);
        QCOMPARE(s.bookings, 1);
        QCOMPARE(s.rebates, 1);  // counted whether credited or not
        QCOMPARE(s.debt, Money::whole(40));
        QCOMPARE(s.fixedRent, QStringLiteral("固定租金："));
        QVERIFY(s.renewAllowed);
    }

    void summaryOfMemberClasses_data()
    {
        // Points and zero-rent members may renew by hand and monthly members may not. The empty
        // class stands for a card with no member row at all, which may not renew either.
        QTest::addColumn<QString>("klass");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("points") << QStringLiteral("點數") << true;
        QTest::newRow("zero-rent") << QStringLiteral("零租") << true;
        QTest::newRow("monthly") << QStringLiteral("包月") << false;
        QTest::newRow("no record") << QString() << false;
    }
    void summaryOfMemberClasses()
    {
        QFETCH(QString, klass);
        QFETCH(bool, allowed);
        // The member row is left out for the empty class, while the points record below is created
        // in all four cases. The balance and the fixed rents must therefore be read without regard
        // to the class or to whether a member row exists.
        if (!klass.isEmpty())
            member(QStringLiteral("V1"), klass);
        pointsRow(QStringLiteral("V1"), 12);
        const DayMembers::Summary s = DayMembers::summary(QStringLiteral("V1"), kToday);
        QCOMPARE(s.renewAllowed, allowed);
        QCOMPARE(s.memberClass, klass);
        QCOMPARE(s.points, Money::whole(12));
        QCOMPARE(s.fixedRent, QStringLiteral("固定租金：新=10,次=8,舊=5,折=90%"));
    }

    // The read of a member picked: its figures only when asked for, and then
    // the matured rebate credited once however often the member is picked;
    // without figures nothing is credited.
    void thePickedMembersReadCreditsItsRebateOnce()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"));
        // The rebate balance is set to 0 so that the credit of 3 starts from a known number.
        exec(QStringLiteral("UPDATE 客戶資料 SET 回饋金 = 0, 備註 = '常客' WHERE 卡號 = 'V1'"));
        // The rebate took effect yesterday and is marked N, not yet credited, so the first read
        // with figures has to credit it.
        line(kLive, QStringLiteral("V1"), QStringLiteral("F1"), {{QStringLiteral("租況"), QStringLiteral("已還")}, {QStringLiteral("回饋金"), 3},
                                                                 {QStringLiteral("生效日期"), day(-1)}, {QStringLiteral("回饋"), QStringLiteral("N")}});
        const QString credited = QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = 'V1'");
        const DayMembers::Picked bare = DayMembers::readPicked(QStringLiteral("V1"), false, kToday);
        QVERIFY(!bare.failed());
        QCOMPARE(bare.record.remark, QStringLiteral("常客"));
        // The member is 零租, so an empty class here proves that the summary was not read at all
        // when no figures were asked for.
        QCOMPARE(bare.summary.memberClass, QString());
        QCOMPARE(wholeAmount(credited), 0);
        // The first round credits 3 and the second must leave it at 3, not 6. The summary still
        // counts the rebate in both rounds, because it counts credited ones too.
        for (int round = 0; round < 2; ++round) {
            const DayMembers::Picked p = DayMembers::readPicked(QStringLiteral("V1"), true, kToday);
            QVERIFY2(!p.failed(), qPrintable(p.failureText()));
            QCOMPARE(p.card, QStringLiteral("V1"));
            QCOMPARE(p.summary.memberClass, QStringLiteral("零租"));
            QCOMPARE(p.summary.rebates, 1);
            QCOMPARE(wholeAmount(credited), 3);
        }
        // A failed read says what failed, each failure once.
        DayMembers::Picked failed;
        // This record is filled by hand to test the wording only. The repeated 斷線 appears once,
        // and the rebate failure follows in a block of its own after a blank line.
        failed.summary.errors = {QStringLiteral("斷線"), QStringLiteral("斷線")};
        failed.rebateErrors = {QStringLiteral("鎖住")};
        QVERIFY(failed.failed());
        QCOMPARE(failed.failureText(), QStringLiteral("會員統計讀取失敗!!\n斷線\n\n【回饋金】入帳失敗 鎖住"));
    }

    // ---- book lists and the selection ---------------------------------------------

    void listsKeepTheirBoundariesAndWriteNothing()
    {
        const QString c = QStringLiteral("V1");
        // The dates are chosen so that the two orders differ: by latest rental the lines out are
        // N1, T0, H1, while by earliest due date H1 comes before T0. The history line must be
        // merged in with the live ones.
        line(kHistory, c, QStringLiteral("H1"), {{QStringLiteral("日期"), day(-9)}, {QStringLiteral("限還日期"), day(-2)}});
        line(kLive, c, QStringLiteral("T0"), {{QStringLiteral("日期"), day(-7)}, {QStringLiteral("限還日期"), day(0)},
                                              {QStringLiteral("新書"), 1}, {QStringLiteral("休息日"), 1}});
        line(kLive, c, QStringLiteral("N1"), {{QStringLiteral("日期"), day(-1)}, {QStringLiteral("限還日期"), day(3)}});
        line(kLive, c, QStringLiteral("R1"), {{QStringLiteral("租況"), QStringLiteral("已還")}, {QStringLiteral("日期"), day(-4)}});
        // 已退 keeps this line out of all three lists loaded below, although it has a rental date
        // like the others.
        line(kLive, c, QStringLiteral("X1"), {{QStringLiteral("租況"), QStringLiteral("已退")}, {QStringLiteral("日期"), day(-4)}});

        const MemberBookLists::List rented = MemberBookLists::load(MemberBookLists::Rented, c, kToday);
        QVERIFY2(rented.error.isEmpty(), qPrintable(rented.error));
        QCOMPARE(rented.headers.size(), 21);
        QCOMPARE(rented.rows.size(), 3);
        QCOMPARE(rented.rows.at(0).at(12), QStringLiteral("N1"));  // latest rental first
        // Row 1 is T0, the line with both flags set: a stored 1 is shown as 新 in one column and as
        // 是 in the other.
        QCOMPARE(rented.rows.at(1).at(8), QStringLiteral("新"));
        QCOMPARE(rented.rows.at(1).at(15), QStringLiteral("是"));
        // The lines run parallel to the rows, so a selected row index leads to the table and row
        // id to act on. Row 2 is H1 and must point to the history table.
        QCOMPARE(rented.lines.at(2).table, kHistory);

        const MemberBookLists::List overdue = MemberBookLists::load(MemberBookLists::Overdue, c, kToday);
        QCOMPARE(overdue.headers.size(), 20);
        // This boundary differs from the summary's overdue count, which leaves out a line due
        // today. Changing one of the two does not call for changing the other.
        QCOMPARE(overdue.rows.size(), 2);  // due today is listed, earliest due first
        QCOMPARE(overdue.rows.at(0).at(12), QStringLiteral("H1"));
        QCOMPARE(overdue.rows.at(1).at(12), QStringLiteral("T0"));

        const MemberBookLists::List returned = MemberBookLists::load(MemberBookLists::Returned, c, kToday);
        QCOMPARE(returned.rows.size(), 1);  // 已退 is in no list
        // Reading the returned list leaves a missing rental time missing.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租書時間 IS NULL")), 4);

        // A line without recorded day counts: computed and shown, not stored.
        const MemberBookLists::Proposal p = MemberBookLists::propose(rented.lines.at(0), kToday);
        QVERIFY(p.ok);
        // N1 was rented yesterday and is due in three days, which makes 4 days. The check after
        // this one proves that the computed count was not written back to the live table.
        QCOMPARE(p.dueDays, 4);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 限還 IS NOT NULL OR 限箱 IS NOT NULL")), 0);
    }

    void spendDiscountsCarryTheirRunningTotal()
    {
        // The discounts are bound in hundredths directly, so these are 3 and 2.5. The record of V2
        // added below must stay out of the rows and out of the total.
        for (qint64 hundredths : {300, 250})
            exec(QStringLiteral("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) VALUES ('小王', ?, 'V1', 2000, ?, 1700)"),
                 {day(0) + QStringLiteral(" 10:00:00"), hundredths});
        exec(QStringLiteral("INSERT INTO 滿額折扣記錄 (卡號, 折扣金) VALUES ('V2', 900)"));
        const MemberBookLists::List list = MemberBookLists::load(MemberBookLists::Discounts, QStringLiteral("V1"), kToday);
        QVERIFY2(list.error.isEmpty(), qPrintable(list.error));
        // The first six headers are stored columns. The last one is calculated by the list, as no
        // insert here fills it.
        QCOMPARE(list.headers, (QStringList{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"),
                                            QStringLiteral("原租金"), QStringLiteral("折扣金"), QStringLiteral("實際租金"),
                                            QStringLiteral("累計折扣金")}));
        QCOMPARE(list.rows.size(), 2);
        QCOMPARE(list.rows.at(1).at(4), QStringLiteral("2.5"));
        // Both rows carry 3 + 2.5 = 5.5, the total for the card. The column does not build up from
        // row to row, so the first row shows the full sum as well.
        QCOMPARE(list.rows.at(0).at(6), QStringLiteral("5.5"));
        QCOMPARE(list.rows.at(1).at(6), QStringLiteral("5.5"));
    }

    void searchNarrowsByNameOrCode()
    {
        const QString c = QStringLiteral("V1");
        // Volume 2 is inserted before volume 1, so finding volume 1 on top proves that the result
        // is sorted.
        line(kLive, c, QStringLiteral("9571"), {{QStringLiteral("書名"), QStringLiteral("海賊王")}, {QStringLiteral("集數"), 2}});
        line(kLive, c, QStringLiteral("9572"), {{QStringLiteral("書名"), QStringLiteral("海賊王")}, {QStringLiteral("集數"), 1}});
        line(kLive, c, QStringLiteral("8000"), {{QStringLiteral("租況"), QStringLiteral("已還")}});
        // Apostrophes and blanks are taken out of the text typed, and when nothing else was typed
        // the search text is empty.
        QCOMPARE(MemberBookLists::searchText(QStringLiteral(" ' ")), QString());
        const MemberBookLists::List byName = MemberBookLists::search(MemberBookLists::Rented, c, QStringLiteral("海賊"), kToday);
        QCOMPARE(byName.rows.size(), 2);
        QCOMPARE(byName.rows.at(0).at(5), QStringLiteral("1"));  // by volume
        // In the rented list a part of the code is enough: 957 finds both 9571 and 9572.
        QCOMPARE(MemberBookLists::search(MemberBookLists::Rented, c, QStringLiteral("957"), kToday).rows.size(), 2);
        // The returned list finds a code only whole.
        QCOMPARE(MemberBookLists::search(MemberBookLists::Returned, c, QStringLiteral("80"), kToday).rows.size(), 0);
        // The search for 80 above finds nothing although both the code 8000 and the default title
        // 書8000 contain it. Only the complete code brings the returned line up.
        QCOMPARE(MemberBookLists::search(MemberBookLists::Returned, c, QStringLiteral("8000"), kToday).rows.size(), 1);
    }

    void proposal_data()
    {
        // All offsets are days from kToday. A recorded count of 0 means none, and the day count is
        // then worked out from the line's dates.
        QTest::addColumn<int>("dueIn");        // 限還日期 from today
        QTest::addColumn<int>("recordedDue");  // 限還 (0: not recorded)
        QTest::addColumn<int>("recordedBox");
        QTest::addColumn<qint64>("dueDays");
        QTest::addColumn<qint64>("boxDays");
        QTest::addColumn<int>("newDueIn");
        QTest::addColumn<int>("newBoxIn");
        QTest::addColumn<QString>("fee");
        // Rented 9 days ago, book box due 4 days ago; fee 10 a day, capped at 7 days.
        QTest::newRow("due today: not overdue, from its dates") << 0 << 0 << 0 << qint64(9) << qint64(5) << 9 << 1 << "0";
        // The recorded 5 and 3 replace the counts the dates would give, 9 and 5. The line is not
        // overdue, so the new dates extend the old ones: 0 + 5 = 5 and -4 + 3 = -1. A new box date
        // in the past is left as it comes out.
        QTest::newRow("recorded counts win") << 0 << 5 << 3 << qint64(5) << qint64(3) << 5 << -1 << "0";
        // Rented 9 days ago and due 3 days ago gives 6 days, and the box gives 9 - 4 = 5. As the
        // line is overdue, both new dates count from today, 6 and 5 days ahead, and the fee is 3
        // days at 10.
        QTest::newRow("overdue 3 days, from today") << -3 << 0 << 0 << qint64(6) << qint64(5) << 6 << 5 << "30";
    }
    void proposal()
    {
        QFETCH(int, dueIn);
        QFETCH(int, recordedDue);
        QFETCH(int, recordedBox);
        QFETCH(qint64, dueDays);
        QFETCH(qint64, boxDays);
        QFETCH(int, newDueIn);
        QFETCH(int, newBoxIn);
        QFETCH(QString, fee);
        const QDate rented = kToday.addDays(-9);
        const QDate box = kToday.addDays(-4);
        // The arguments are the rental, due and box dates, the two recorded counts, the rent, the
        // fee per day, the cap in days, and today. Nothing is read from the shop, so the rule can
        // be tested on bare values.
        const MemberBookLists::Proposal p = MemberBookLists::proposeFrom(
            rented, kToday.addDays(dueIn), box, recordedDue, recordedBox, Money::whole(8), Money::whole(10), 7, kToday);
        QVERIFY(p.ok);
        QCOMPARE(p.dueDays, dueDays);
        QCOMPARE(p.boxDays, boxDays);
        // When the line is not overdue the new dates start from the old ones. In the first row
        // that is 0 + 9 = 9 for the due date and -4 + 5 = 1 for the box.
        QCOMPARE(p.newDue, kToday.addDays(newDueIn));
        QCOMPARE(p.newBox, kToday.addDays(newBoxIn));
        QCOMPARE(p.fee.text(), fee);
    }

    void theWorkedExampleOfTheDayCounts()
    {
        // Rented on the 1st, due on the 8th, book box on the 6th, not overdue.
        const MemberBookLists::Proposal p = MemberBookLists::proposeFrom(
            QDate(2026, 3, 1), QDate(2026, 3, 8), QDate(2026, 3, 6), 0, 0, Money::whole(5), Money(), 0, QDate(2026, 3, 2));
        // From the 1st to the 8th is 7 days and to the 6th is 5. These are added to the old dates,
        // 8 + 7 = 15 and 6 + 5 = 11. Today, the 2nd, plays no part because the line is not yet
        // due.
        QCOMPARE(p.dueDays, 7);
        QCOMPARE(p.boxDays, 5);
        QCOMPARE(p.newDue, QDate(2026, 3, 15));
        QCOMPARE(p.newBox, QDate(2026, 3, 11));
        QVERIFY(p.fee.isZero());
    }

    void overdueFee_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QString>("fee");
        QTest::newRow("3 days under a cap of 7") << qint64(3) << qint64(7) << "30";
        // The cap limits the days charged, not the amount: 10 days are cut to 7, and 7 at 10 each
        // makes 70.
        QTest::newRow("10 days over a cap of 7") << qint64(10) << qint64(7) << "70";
        // A cap of 0 means no limit, not a fee of nothing, so all 10 days are charged.
        QTest::newRow("10 days without a cap") << qint64(10) << qint64(0) << "100";
    }
    void overdueFee()
    {
        QFETCH(qint64, days);
        QFETCH(qint64, cap);
        QFETCH(QString, fee);
        QCOMPARE(MemberBookLists::overdueFee(days, Money::whole(10), cap).text(), fee);
    }

    // ---- manual renewal -------------------------------------------------------------

    void renewalBoxChecks_data()
    {
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<int>("reason");
        // An empty rent box is refused and not read as 0. A renewal without rent needs the 0 typed
        // in.
        QTest::newRow("empty rent") << "" << "0" << int(DeskPostings::RentNotNumber);
        QTest::newRow("negative rent") << "-1" << "0" << int(DeskPostings::RentNotNumber);
        QTest::newRow("text rent") << "abc" << "0" << int(DeskPostings::RentNotNumber);
        // The rent is valid in the rows that expect FeeNotNumber, so the reason tells the desk
        // which of the two boxes to correct.
        QTest::newRow("negative fee") << "8" << "-5" << int(DeskPostings::FeeNotNumber);
        // Read as money: never cut to two decimals, never past the range.
        QTest::newRow("rent 12.345") << "12.345" << "0" << int(DeskPostings::RentNotNumber);
        QTest::newRow("rent 100000000") << "100000000" << "0" << int(DeskPostings::RentNotNumber);
        QTest::newRow("fee 0.001") << "8" << "0.001" << int(DeskPostings::FeeNotNumber);
        QTest::newRow("both fine") << "8" << "2.5" << int(DeskPostings::NoRefusal);
    }
    void renewalBoxChecks()
    {
        QFETCH(QString, rent);
        QFETCH(QString, fee);
        QFETCH(int, reason);
        const PostingResult r = DeskPostings::checkRenewalBoxes(rent, fee);
        QCOMPARE(r.done(), reason == DeskPostings::NoRefusal);
        // The reason is compared only for refusals. What it holds on a successful check is left
        // open here.
        if (!r.done())
            QCOMPARE(r.reason, reason);
    }

    void pointsRenewalMustCoverRentAndFee()
    {
        // Balance 10, rent 8, fee 5: the rent alone would pass, the charge of 13 does not.
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        pointsRow(QStringLiteral("V1"), 10);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"), {{QStringLiteral("限還日期"), day(-2)}});
        const PostingResult r = DeskPostings::renew(renewal(QStringLiteral("V1"), QStringLiteral("點數"), rid, QStringLiteral("8"), QStringLiteral("5")),
                                                    kToday, QStringLiteral("14:30:05"));
        QVERIFY(r.refused());
        QCOMPARE(r.reason, int(DeskPostings::PointsShort));
        QCOMPARE(r.message, QStringLiteral("目前點數餘：10 點,不足續租 ; 請先{續點數}後再執行續租動作!!"));
        // A refusal must leave no part of the renewal behind: the balance, the renewal log and the
        // due date are each checked against their values from before.
        QCOMPARE(points(QStringLiteral("V1")), Money::whole(10));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄")), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE rid = ?"), {rid}).toString(), day(-2));
    }

    void pointsRenewalPostsLineRecordAndBalance()
    {
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        pointsRow(QStringLiteral("V1"), 10);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"),
                                {{QStringLiteral("限還日期"), day(-2)}, {QStringLiteral("限還"), 7}, {QStringLiteral("限箱"), 5},
                                 {QStringLiteral("備註"), QStringLiteral("舊備註")}});
        // Another station took 3 points since this desk showed the balance.
        exec(QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - 300 WHERE 卡號 = 'V1'"));
        // After the other station's 3 points, 7 remain, and rent 5 plus fee 2 takes exactly 7. A
        // balance equal to the charge is enough, and the account ends at 0.
        const PostingResult r = DeskPostings::renew(renewal(QStringLiteral("V1"), QStringLiteral("點數"), rid, QStringLiteral("5"), QStringLiteral("2")),
                                                    kToday, QStringLiteral("14:30:05"));
        QVERIFY2(r.done(), qPrintable(r.message));
        // For a points member the count returns the balance left after the charge. For a zero-rent
        // member it returns the amount charged, so a caller must know the class before showing it.
        QCOMPARE(r.count, 0);  // hundredths
        QCOMPARE(points(QStringLiteral("V1")), Money::whole(0));
        Recordset l = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 外租內閱 WHERE rid = ?"), {rid});
        QCOMPARE(l.text(QStringLiteral("限還日期")), day(7));
        QCOMPARE(l.text(QStringLiteral("限還書箱")), day(5));
        QCOMPARE(l.text(QStringLiteral("租書時間")), QStringLiteral("14:30:05"));
        // The remark is replaced, not extended: 舊備註 is gone. The date in it is written month
        // first, unlike the ISO dates in the other columns.
        QCOMPARE(l.text(QStringLiteral("備註")), QStringLiteral("03-10-2026-手動續租"));
        QCOMPARE(l.money(QStringLiteral("餘點")).text(), QStringLiteral("0"));
        QCOMPARE(l.integer(QStringLiteral("限還")), 7);  // the recorded counts stay
        Recordset log = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 續租記錄"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.text(QStringLiteral("員工")), QStringLiteral("小王"));
        QCOMPARE(log.text(QStringLiteral("類別")), QStringLiteral("點數"));
        QCOMPARE(log.money(QStringLiteral("點數")).text(), QStringLiteral("7"));  // the stored balance, not the box's 10
        QCOMPARE(log.money(QStringLiteral("扣點")).text(), QStringLiteral("7"));
        QCOMPARE(log.money(QStringLiteral("餘點")).text(), QStringLiteral("0"));
        // A points member pays in points, so the charge stands under 扣點 and the rent column stays
        // at 0. How the 7 divides into rent and fee is kept only in the remark.
        QCOMPARE(log.money(QStringLiteral("租金")).text(), QStringLiteral("0"));
        QCOMPARE(log.text(QStringLiteral("備註")), QStringLiteral("租金:5,逾期金:2"));
        QCOMPARE(log.text(QStringLiteral("限還日期")), day(7));
        QCOMPARE(log.text(QStringLiteral("續租日期")), day(0));
    }

    void zeroRentRenewalToDebtOrNot_data()
    {
        QTest::addColumn<bool>("toDebt");
        QTest::addColumn<qint64>("debt");
        // The debt starts at 40. With the flag set the rent of 15 is added, which makes 55, and
        // without it the debt does not move.
        QTest::newRow("to the debt") << true << qint64(55);
        QTest::newRow("recorded only") << false << qint64(40);
    }
    void zeroRentRenewalToDebtOrNot()
    {
        QFETCH(bool, toDebt);
        QFETCH(qint64, debt);
        member(QStringLiteral("Z1"), QStringLiteral("零租"), 40);
        const qint64 rid = line(kLive, QStringLiteral("Z1"), QStringLiteral("B1"), {{QStringLiteral("限還日期"), day(2)}, {QStringLiteral("餘點"), 4}});
        DeskPostings::Renewal rq = renewal(QStringLiteral("Z1"), QStringLiteral("零租"), rid, QStringLiteral("15"), QStringLiteral("0"));
        rq.toDebt = toDebt;
        const PostingResult r = DeskPostings::renew(rq, kToday, QStringLiteral("14:30:05"));
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(Money::fromColumn(shopDb().scalar(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'Z1'"))),
                 Money::whole(debt));
        // The count is the charge in hundredths, 1500 here, and it is the same in both rows. The
        // caller has to look at its own flag before it shows this message.
        QCOMPARE(DeskPostings::debtMessage(Money::fromHundredths(r.count)), QStringLiteral("租金+租欠 轉至會員的租欠金額:15元"));
        Recordset log = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 續租記錄"));
        QCOMPARE(log.money(QStringLiteral("點數")).text(), QStringLiteral("0"));
        QCOMPARE(log.money(QStringLiteral("扣點")).text(), QStringLiteral("0"));
        QCOMPARE(log.money(QStringLiteral("租金")).text(), QStringLiteral("15"));
        QCOMPARE(log.text(QStringLiteral("備註")), QString());
        // The row says how the rent was paid: the takings count it when repaid.
        QCOMPARE(log.integer(QStringLiteral("轉欠")), toDebt ? 1 : 0);
        // The line started with 4 under 餘點. A zero-rent member has no points balance to show, so
        // the renewal sets it to 0.
        QCOMPARE(Money::fromColumn(scalar(QStringLiteral("SELECT 餘點 FROM 外租內閱 WHERE rid = ?"), {rid})).text(), QStringLiteral("0"));
    }

    void renewalOfLineReturnedElsewhereChargesNothing()
    {
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        pointsRow(QStringLiteral("V1"), 50);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"), {{QStringLiteral("限還日期"), day(2)}});
        // Another station takes the book back between the selection and the renewal.
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還' WHERE rid = ?"), {rid});
        const PostingResult r = DeskPostings::renew(renewal(QStringLiteral("V1"), QStringLiteral("點數"), rid, QStringLiteral("8"), QStringLiteral("0")),
                                                    kToday, QStringLiteral("14:30:05"));
        QVERIFY(r.refused());
        QCOMPARE(r.reason, int(DeskPostings::LineNotOut));
        QCOMPARE(points(QStringLiteral("V1")), Money::whole(50));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄")), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE rid = ?"), {rid}).toString(), day(2));
    }

    // Two desks show the same overdue line (due two days ago) and each renews
    // it with rent 10 and fee 6: the second meets the first's open
    // transaction, waits, and is refused as changed elsewhere, charging
    // nothing, also when the first kept the due date (no days added). One
    // 續租記錄 row, one charge, the line renewed once; read again, it
    // proposes from its new due date and then renews.
    void twoDesksRenewingOneLineMoveItOnce_data()
    {
        QTest::addColumn<QString>("klass");
        QTest::addColumn<int>("days");         // added to the due date by the first desk
        QTest::addColumn<QString>("balance");  // 租欠金額 of a zero-rent member, 點數 of a points member
        // The charge is 10 + 6 = 16. A debt starting at 0 becomes 16, and 50 points become 34. A
        // second charge by mistake would show as 32 or 18.
        QTest::newRow("zero-rent, to the debt") << "零租" << 9 << "16";
        QTest::newRow("points") << "點數" << 9 << "34";
        QTest::newRow("zero-rent, no days added") << "零租" << 0 << "16";
    }
    void twoDesksRenewingOneLineMoveItOnce()
    {
        QFETCH(QString, klass);
        QFETCH(int, days);
        QFETCH(QString, balance);
        const bool zeroRent = klass == QStringLiteral("零租");
        member(QStringLiteral("V1"), klass);
        if (!zeroRent)
            pointsRow(QStringLiteral("V1"), 50);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"),
                                {{QStringLiteral("日期"), day(-5)}, {QStringLiteral("限還日期"), day(-2)},
                                 {QStringLiteral("限還書箱"), day(-2)}});
        DeskPostings::Renewal first = renewal(QStringLiteral("V1"), klass, rid, QStringLiteral("10"), QStringLiteral("6"));
        first.toDebt = zeroRent;
        first.staff = QStringLiteral("甲");
        // Nine days on a due date two days ago gives 17 March. With 0 days the due date stays as
        // it was, so a comparison of due dates alone would miss this renewal.
        first.newDue = kToday.addDays(-2 + days);
        // The second request is a copy, so both desks hold the same view of the line from before
        // either renewal. The dates and staff set below differ so that the stored rows show which
        // desk won.
        DeskPostings::Renewal second = first;
        second.staff = QStringLiteral("乙");
        second.newDue = kToday.addDays(12);
        QCOMPARE(second.shown.due, kToday.addDays(-2));

        OtherStation other;
        PostingResult late;
        // The first renewal runs as the other station's posting, and its result is what post()
        // returns. The second runs from the inner callback, so its result has to be carried out
        // through the captured variable.
        const PostingResult early = other.post([&] { return DeskPostings::renew(first, kToday, QStringLiteral("14:30:05")); },
                                               [&] { late = DeskPostings::renew(second, kToday, QStringLiteral("14:30:06")); });
        // The other station's own error is checked first, because without a working second station
        // the two results below would prove nothing.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY2(early.done(), qPrintable(early.message));
        QVERIFY(late.refused());
        QCOMPARE(late.reason, int(DeskPostings::LineChanged));
        QCOMPARE(late.message, QStringLiteral("租書 B1 書B1 已被其他工作站變更,請重新讀取,未續租"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄")), 1);
        QCOMPARE(value(QStringLiteral("SELECT 員工 FROM 續租記錄")).toString(), QStringLiteral("甲"));
        QCOMPARE(scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE rid = ?"), {rid}).toString(), day(-2 + days));
        const Money stored = Money::fromColumn(
            zeroRent ? scalar(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'V1'")) : scalar(QStringLiteral("SELECT 點數 FROM 點數會員")));
        QCOMPARE(stored.text(), balance);

        // Read again, the line proposes from its new due date, and renews.
        const MemberBookLists::Proposal again = MemberBookLists::propose({kLive, rid}, kToday);
        QCOMPARE(again.shown.due, kToday.addDays(-2 + days));
        // The time stored by the first renewal is what marks the line as changed, even when no
        // days were added. The new read picks it up.
        QCOMPARE(again.shown.time, QStringLiteral("14:30:05"));
        // Only the view of the line is refreshed. The same request, refused a moment ago, now goes
        // through, so the stale view was the only thing in its way.
        second.shown = again.shown;
        const PostingResult read = DeskPostings::renew(second, kToday, QStringLiteral("14:31:00"));
        QVERIFY2(read.done(), qPrintable(read.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 續租記錄")), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE rid = ?"), {rid}).toString(), day(12));
    }

    // A card with two points records: the renewal charges the one the desk
    // shows, by its row id, and the log carries that record's balance.
    void renewalChargesOnlyThePointsRecordShown()
    {
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        // Both records start with the same 20 points, so only the row id tells them apart. The id
        // of the first is read before the second is inserted, while it is still the highest.
        pointsRow(QStringLiteral("V1"), 20);
        const qint64 shown = count(QStringLiteral("SELECT MAX(rid) FROM 點數會員"));
        pointsRow(QStringLiteral("V1"), 20);
        const qint64 other = count(QStringLiteral("SELECT MAX(rid) FROM 點數會員"));
        QCOMPARE(DayMembers::summary(QStringLiteral("V1"), kToday).pointsRowId, shown);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"), {{QStringLiteral("限還日期"), day(2)}});
        const PostingResult r = DeskPostings::renew(renewal(QStringLiteral("V1"), QStringLiteral("點數"), rid, QStringLiteral("3"), QStringLiteral("0")),
                                                    kToday, QStringLiteral("14:30:05"));
        QVERIFY2(r.done(), qPrintable(r.message));
        // 20 - 3 = 17, returned as 1700. The checks below then prove that the second record keeps
        // its 20, which an update by card would not have left alone.
        QCOMPARE(r.count, 1700);  // hundredths
        QCOMPARE(Money::fromColumn(scalar(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE rid = ?"), {shown})).text(), QStringLiteral("17"));
        QCOMPARE(Money::fromColumn(scalar(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE rid = ?"), {other})).text(), QStringLiteral("20"));
        QCOMPARE(Money::fromColumn(scalar(QStringLiteral("SELECT 點數 FROM 續租記錄"))).text(), QStringLiteral("20"));
        QCOMPARE(Money::fromColumn(scalar(QStringLiteral("SELECT 餘點 FROM 續租記錄"))).text(), QStringLiteral("17"));
    }

    void renewalWithoutThePointsRecordChargesNothing()
    {
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        pointsRow(QStringLiteral("V1"), 20);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"), {{QStringLiteral("限還日期"), day(2)}});
        // The request is built while the record still exists, so it carries the id of a row that
        // is gone by the time it is posted.
        DeskPostings::Renewal rq = renewal(QStringLiteral("V1"), QStringLiteral("點數"), rid, QStringLiteral("3"), QStringLiteral("0"));
        // The record shown was deleted meanwhile.
        exec(QStringLiteral("DELETE FROM 點數會員 WHERE rid = ?"), {rq.pointsRowId});
        // The card has a record with enough points again, yet the renewal must be refused. It may
        // not fall back on whichever record it finds for the card, since the desk never showed
        // that one.
        pointsRow(QStringLiteral("V1"), 20);
        const PostingResult r = DeskPostings::renew(rq, kToday, QStringLiteral("14:30:05"));
        QVERIFY(r.refused());
        QCOMPARE(r.reason, int(DeskPostings::NoPointsRecord));
        QCOMPARE(points(QStringLiteral("V1")), Money::whole(20));
        QCOMPARE(scalar(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE rid = ?"), {rid}).toString(), day(2));
    }

    // A fractional charge is taken to the hundredth; the line and the record
    // show the balance the points account holds.
    void renewalTakesFractionsExactly()
    {
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        pointsRow(QStringLiteral("V1"), 50);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"), {{QStringLiteral("限還日期"), day(2)}});
        const PostingResult r = DeskPostings::renew(renewal(QStringLiteral("V1"), QStringLiteral("點數"), rid, QStringLiteral("2.5"), QStringLiteral("0")),
                                                    kToday, QStringLiteral("14:30:05"));
        QVERIFY2(r.done(), qPrintable(r.message));
        // 50 - 2.5 = 47.5. The same figure has to appear in the account, in the returned count as
        // 4750, on the line and in the log, so none of them may round to whole points.
        QCOMPARE(points(QStringLiteral("V1")).text(), QStringLiteral("47.5"));
        QCOMPARE(r.count, 4750);
        Recordset l = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 餘點 FROM 外租內閱 WHERE rid = ?"), {rid});
        QCOMPARE(l.money(QStringLiteral("餘點")).text(), QStringLiteral("47.5"));
        Recordset log = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 續租記錄"));
        QCOMPARE(log.money(QStringLiteral("點數")).text(), QStringLiteral("50"));
        QCOMPARE(log.money(QStringLiteral("扣點")).text(), QStringLiteral("2.5"));
        QCOMPARE(log.money(QStringLiteral("餘點")).text(), QStringLiteral("47.5"));
    }

    // ---- copy swap --------------------------------------------------------------------

    void swapRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // A code missing from the catalogue and a book with no stock get the same message, which
        // names both causes. The desk cannot tell them apart from the text.
        QTest::newRow("not in the catalogue") << "NONE" << "刷入的書碼:NONE ,在書庫中未找到(或庫存量<=0)!! 無法更換書籍!)";
        QTest::newRow("none on the shelf") << "S0" << "刷入的書碼:S0 ,在書庫中未找到(或庫存量<=0)!! 無法更換書籍!)";
        QTest::newRow("damaged") << "D2" << "刷入的書碼:D2 ,書況不是{正常},不能出租!! 無法更換書籍!";
    }
    void swapRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        book(QStringLiteral("S0"), 0);
        // The damaged book has 3 in stock, so its refusal can only come from its condition.
        book(QStringLiteral("D2"), 3, 2);
        DeskPostings::SwapBook b;
        const PostingResult r = DeskPostings::findSwapBook(code, &b);
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
    }

    void swapChangesOneLineAndMovesStock()
    {
        // The old book starts with no stock because its copies are out with the member. The swap
        // brings one back to the shelf and takes one of the new book.
        book(QStringLiteral("OLD"), 0);
        book(QStringLiteral("NEW"), 2, 0, QStringLiteral("新書名"));
        // The member has the same book out twice: only the picked line changes.
        const qint64 first = line(kLive, QStringLiteral("V1"), QStringLiteral("OLD"), {{QStringLiteral("租金"), 12}});
        const qint64 second = line(kLive, QStringLiteral("V1"), QStringLiteral("OLD"), {{QStringLiteral("租金"), 12}});
        // findSwapBook fills this record and swapCopy takes the new code and title from it, so the
        // lookup has to succeed before the swap is called.
        DeskPostings::SwapBook b;
        QVERIFY(DeskPostings::findSwapBook(QStringLiteral("NEW"), &b).done());
        const PostingResult r = DeskPostings::swapCopy(QStringLiteral("V1"), {kLive, second}, b, QStringLiteral("小王"), kToday);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("已更換成功!!"));
        QCOMPARE(scalar(QStringLiteral("SELECT 國際書碼 FROM 外租內閱 WHERE rid = ?"), {second}).toString(), QStringLiteral("NEW"));
        QCOMPARE(scalar(QStringLiteral("SELECT 書名 FROM 外租內閱 WHERE rid = ?"), {second}).toString(), QStringLiteral("新書名"));
        QCOMPARE(scalar(QStringLiteral("SELECT 國際書碼 FROM 外租內閱 WHERE rid = ?"), {first}).toString(), QStringLiteral("OLD"));
        // The swap changes the code and title but not the price: the rent of 12 agreed for the
        // line stays.
        QCOMPARE(Money::fromColumn(scalar(QStringLiteral("SELECT 租金 FROM 外租內閱 WHERE rid = ?"), {second})).text(), QStringLiteral("12"));
        // One copy moves each way: the old book goes from 0 to 1 and the new one from 2 to 1.
        QCOMPARE(stock(QStringLiteral("OLD")), 1);
        QCOMPARE(stock(QStringLiteral("NEW")), 1);
        // The log entry is filed under the new code and names the old one in its remark, which
        // keeps the exchange traceable from the new book.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄 WHERE 卡號 = 'V1' AND 國際書碼 = 'NEW' AND 備註 LIKE '%OLD%'")), 1);
    }

    void swapOfLineReturnedMeanwhileMovesNoStock()
    {
        book(QStringLiteral("OLD"), 0);
        book(QStringLiteral("NEW"), 2);
        const qint64 rid = line(kHistory, QStringLiteral("V1"), QStringLiteral("OLD"), {});
        DeskPostings::SwapBook b;
        QVERIFY(DeskPostings::findSwapBook(QStringLiteral("NEW"), &b).done());
        // The line is returned after the lookup succeeded but before the swap. The swap therefore
        // has to check the state again when it posts, or it would put a copy back that is already
        // on the shelf.
        exec(QStringLiteral("UPDATE 外租內閱歷史 SET 租況 = '已還' WHERE rid = ?"), {rid});
        const PostingResult r = DeskPostings::swapCopy(QStringLiteral("V1"), {kHistory, rid}, b, QStringLiteral("小王"), kToday);
        QVERIFY(r.refused());
        QCOMPARE(stock(QStringLiteral("OLD")), 0);
        QCOMPARE(stock(QStringLiteral("NEW")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄")), 0);
    }

    void swapWithItsOwnCodeKeepsTheStock()
    {
        book(QStringLiteral("SAME"), 1);
        const qint64 rid = line(kHistory, QStringLiteral("V1"), QStringLiteral("SAME"), {{QStringLiteral("書名"), QStringLiteral("舊名")}});
        DeskPostings::SwapBook b;
        QVERIFY(DeskPostings::findSwapBook(QStringLiteral("SAME"), &b).done());
        QVERIFY(DeskPostings::swapCopy(QStringLiteral("V1"), {kHistory, rid}, b, QStringLiteral("小王"), kToday).done());
        // Putting the copy back and taking it off again cancel out, 1 + 1 - 1 = 1. The title is
        // still refreshed from the catalogue, so 舊名 becomes 書SAME.
        QCOMPARE(stock(QStringLiteral("SAME")), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT 書名 FROM 外租內閱歷史 WHERE rid = ?"), {rid}).toString(), QStringLiteral("書SAME"));
    }

    // ---- undo of a return -------------------------------------------------------------

    void undoSetsTheLineOutAndLogsTheClearedFee()
    {
        // The debt of 30 and the 20 points are there to be left alone: the undo must change
        // neither account.
        member(QStringLiteral("V1"), QStringLiteral("點數"), 30);
        pointsRow(QStringLiteral("V1"), 20);
        // The one copy in stock is the copy that was returned. The undo takes it off the shelf
        // again, from 1 to 0.
        book(QStringLiteral("B1"), 1);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"),
                                {{QStringLiteral("租況"), QStringLiteral("已還")}, {QStringLiteral("扣金"), 6},
                                 {QStringLiteral("還書日期"), day(0)}, {QStringLiteral("還書時間"), day(0) + QStringLiteral(" 10:00:00")}});
        const PostingResult r = DeskPostings::undoReturn(QStringLiteral("V1"), {kLive, rid}, QStringLiteral("小王"), kToday);
        QVERIFY2(r.done(), qPrintable(r.message));
        Recordset l = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 外租內閱 WHERE rid = ?"), {rid});
        QCOMPARE(l.text(QStringLiteral("租況")), QStringLiteral("已租"));
        QVERIFY(l.money(QStringLiteral("扣金")).isZero());
        // The return date and time are cleared to NULL, not to an empty text, so the line looks
        // like one that was never returned.
        QVERIFY(l.isNull(QStringLiteral("還書日期")));
        QVERIFY(l.isNull(QStringLiteral("還書時間")));
        QCOMPARE(stock(QStringLiteral("B1")), 0);
        QCOMPARE(points(QStringLiteral("V1")), Money::whole(20));  // given back by hand, as the question says
        QCOMPARE(Money::fromColumn(shopDb().scalar(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'V1'"))),
                 Money::whole(30));
        Recordset log = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 書況記錄"));
        QCOMPARE(log.RecordCount(), 1);
        // No money changed hands: the row names the fee cleared and carries none.
        QCOMPARE(log.money(QStringLiteral("金額")).text(), QStringLiteral("0"));
        QVERIFY(log.text(QStringLiteral("備註")).contains(QStringLiteral("清除扣金 6")));
        QVERIFY(log.text(QStringLiteral("備註")).contains(QStringLiteral("未退還")));
    }

    // The only copy was rented to someone else after the return: undoing the
    // return would put it out twice.
    void undoRefusedWhenNoCopyIsOnTheShelf()
    {
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        book(QStringLiteral("B1"), 0);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"),
                                {{QStringLiteral("租況"), QStringLiteral("已還")}, {QStringLiteral("扣金"), 6},
                                 {QStringLiteral("還書日期"), day(0)}});
        // The copy is now out with V2, which is why the stock is 0 although the line of V1 says
        // returned.
        line(kLive, QStringLiteral("V2"), QStringLiteral("B1"), {{QStringLiteral("限還日期"), day(3)}});
        const PostingResult r = DeskPostings::undoReturn(QStringLiteral("V1"), {kLive, rid}, QStringLiteral("小王"), kToday);
        QVERIFY(r.refused());
        QCOMPARE(r.reason, int(DeskPostings::UndoNoStock));
        QCOMPARE(r.message, DeskPostings::undoNoStockMessage(QStringLiteral("B1")));
        QCOMPARE(stock(QStringLiteral("B1")), 0);
        // The refusal leaves the returned line whole, with its state and its fee of 6, and the
        // line of V2 stays the only one out for this code.
        QCOMPARE(scalar(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE rid = ?"), {rid}).toString(), QStringLiteral("已還"));
        QCOMPARE(Money::fromColumn(scalar(QStringLiteral("SELECT 扣金 FROM 外租內閱 WHERE rid = ?"), {rid})).text(), QStringLiteral("6"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 國際書碼 = 'B1' AND 租況 = '已租'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄")), 0);
    }

    // A second copy on the shelf is the one taken off.
    void undoTakesACopyThatIsOnTheShelf()
    {
        // Two catalogue rows share the code, and the row without stock comes first. An undo that
        // simply took the first row would drive it to -1.
        book(QStringLiteral("B1"), 0);
        book(QStringLiteral("B1"), 1);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"), {{QStringLiteral("租況"), QStringLiteral("已還")}});
        QVERIFY(DeskPostings::undoReturn(QStringLiteral("V1"), {kLive, rid}, QStringLiteral("小王"), kToday).done());
        // The sum alone is not enough: taking from the wrong row would leave -1 and 1, which also
        // add up to 0. The minimum checked next rules that out.
        QCOMPARE(count(QStringLiteral("SELECT SUM(庫存) FROM 店內書籍 WHERE 國際書碼 = 'B1'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT MIN(庫存) FROM 店內書籍 WHERE 國際書碼 = 'B1'")), 0);
    }

    void undoTakesOnlyAReturnedLine_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("taken back by the temporary return") << "已退";
        QTest::newRow("already out again") << "已租";
    }
    void undoTakesOnlyAReturnedLine()
    {
        QFETCH(QString, state);
        // There is a copy on the shelf, so the refusal cannot be for lack of stock and must come
        // from the state of the line.
        book(QStringLiteral("B1"), 1);
        const qint64 rid = line(kLive, QStringLiteral("V1"), QStringLiteral("B1"), {{QStringLiteral("租況"), state}});
        const PostingResult r = DeskPostings::undoReturn(QStringLiteral("V1"), {kLive, rid}, QStringLiteral("小王"), kToday);
        QVERIFY(r.refused());
        QCOMPARE(stock(QStringLiteral("B1")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書況記錄")), 0);
    }

    // ---- held books -------------------------------------------------------------------

    void heldCodesFitThePickedList()
    {
        // One row more than the limit is held, C0 to C500, so the last code has to be dropped
        // without an error being reported.
        for (int i = 0; i < CounterSession::kMaxPicked + 1; ++i)
            exec(QStringLiteral("INSERT INTO 租書保留 (日期, 卡號, 國際書碼) VALUES (?, 'V1', ?)"), {day(0), QStringLiteral("C%1").arg(i)});
        QString error;
        const QStringList codes = HeldBooks::heldCodes(QStringLiteral("V1"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(codes.size(), CounterSession::kMaxPicked);
        QCOMPARE(codes.first(), QStringLiteral("C0"));
        // The codes come in the order they were held. Sorted as text, C499 would not be last. The
        // literal rests on a limit of 500 and has to follow if kMaxPicked changes.
        QCOMPARE(codes.last(), QStringLiteral("C499"));
    }

    void onlyHeldRowsInTheCartGo()
    {
        for (const char *code : {"B1", "B2", "B3"})
            exec(QStringLiteral("INSERT INTO 租書保留 (日期, 卡號, 國際書碼) VALUES (?, 'V1', ?)"), {day(-1), QString::fromUtf8(code)});
        // V2 holds the same code as a book that V1 has in the cart. This row must survive, so the
        // delete has to match card and code together.
        exec(QStringLiteral("INSERT INTO 租書保留 (日期, 卡號, 國際書碼) VALUES (?, 'V2', 'B1')"), {day(0)});
        // The counter scanned B1 and B3; B2 was refused.
        for (const char *code : {"B1", "B3"})
            exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼) VALUES ('V1', ?)").arg(CounterCart::table()), {QString::fromUtf8(code)});
        const PostingResult r = HeldBooks::dropScannedRows(QStringLiteral("V1"));
        QVERIFY(r.done());
        // Two rows go, B1 and B3. B2 was not scanned and stays held, so the member does not lose
        // the reservation of a refused book.
        QCOMPARE(r.count, 2);
        QCOMPARE(scalar(QStringLiteral("SELECT 國際書碼 FROM 租書保留 WHERE 卡號 = 'V1'")).toString(), QStringLiteral("B2"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書保留 WHERE 卡號 = 'V2'")), 1);
    }

    // ---- the bring-in -------------------------------------------------------------------

    void bringInRouting_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("window");
        // Code 0 has a kind of its own although it names a window like the others, so a caller
        // must look at the kind first and not only at the window name.
        QTest::newRow("counter") << 0 << int(DayMembers::BringInTarget::Counter) << "Frm_user_bk";
        QTest::newRow("member form") << 1 << int(DayMembers::BringInTarget::Window) << "Frm_user_add";
        QTest::newRow("top-up prompt") << 2 << int(DayMembers::BringInTarget::Window) << "Frm_user_input";
        QTest::newRow("repayment") << 3 << int(DayMembers::BringInTarget::Window) << "Frm_user_Hco";
        QTest::newRow("sales") << 4 << int(DayMembers::BringInTarget::Window) << "Frm_shop_co";
        QTest::newRow("book condition") << 5 << int(DayMembers::BringInTarget::Window) << "Frm_bk_status";
        QTest::newRow("rental records") << 6 << int(DayMembers::BringInTarget::Window) << "Frm_user_bkdir";
        QTest::newRow("deposit return") << 7 << int(DayMembers::BringInTarget::Window) << "Frm_user_Hobj";
        QTest::newRow("timed reading") << 8 << int(DayMembers::BringInTarget::Window) << "Frm_user_inputa";
        // Code 9 is known but opens no window, which is different from 10 and -1: those are not
        // codes at all and are reported as unknown.
        QTest::newRow("due-date editor") << 9 << int(DayMembers::BringInTarget::Nothing) << "";
        QTest::newRow("unknown") << 10 << int(DayMembers::BringInTarget::Unknown) << "";
        QTest::newRow("negative") << -1 << int(DayMembers::BringInTarget::Unknown) << "";
    }
    void bringInRouting()
    {
        QFETCH(int, code);
        QFETCH(int, kind);
        QFETCH(QString, window);
        const DayMembers::BringInTarget t = DayMembers::bringInTarget(code);
        QCOMPARE(int(t.kind), kind);
        QCOMPARE(t.window, window);
    }

    void cartOfAnotherMember()
    {
        // An empty cart belongs to nobody, so it does not count as another member's and V1 may go
        // on.
        QVERIFY(!DayMembers::cartBelongsToAnother(DayMembers::cartInUse(), QStringLiteral("V1")));
        exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼) VALUES ('V2', 'B1')").arg(CounterCart::table()));
        // The state of the cart is a value read at one moment. After the insert it has to be read
        // again before it can tell that V2 is using it.
        const DayMembers::CartInUse cart = DayMembers::cartInUse();
        QCOMPARE(cart.lines, 1);
        QCOMPARE(cart.card, QStringLiteral("V2"));
        QVERIFY(DayMembers::cartBelongsToAnother(cart, QStringLiteral("V1")));
        QVERIFY(!DayMembers::cartBelongsToAnother(cart, QStringLiteral("V2")));
    }
};

// Runs without a GUI application, which is enough because the tests call the engines directly. The
// class is declared in this source, so the moc output included below is needed for Qt Test to find
// its slots.
QTEST_GUILESS_MAIN(TestDayMemberDesk)
#include "tstdb_daymemberdesk.moc"
