// One rental line type for both rental tables and the staging table: what
// the writer binds by column name the reader gives back by column name, on
// each table; a column the query did not select keeps its default; NULLs
// read as empty.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/RentalLine.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace ShopRows;

namespace {
// The one list feeds both insertSql and values(), so the nth placeholder and the nth bound value
// belong to the same column. The source columns 來源表 and 來源列 are left out here and are covered by
// stagingRow.
const QStringList kColumns{
    QStringLiteral("員工"),     QStringLiteral("日期"),     QStringLiteral("租書時間"), QStringLiteral("租況"),
    QStringLiteral("扣金"),     QStringLiteral("卡號"),     QStringLiteral("會員類別"), QStringLiteral("國際書碼"),
    QStringLiteral("店內書碼"), QStringLiteral("書名"),     QStringLiteral("集數"),     QStringLiteral("數量"),
    QStringLiteral("書籍類別"), QStringLiteral("排放櫃位"), QStringLiteral("動作"),     QStringLiteral("租金"),
    QStringLiteral("逾期金"),   QStringLiteral("損毀金"),   QStringLiteral("限還日期"), QStringLiteral("限還書箱"),
    QStringLiteral("續租"),     QStringLiteral("停租"),     QStringLiteral("次數"),     QStringLiteral("逾期停止"),
    QStringLiteral("新書"),     QStringLiteral("方案備註"), QStringLiteral("優惠碼"),   QStringLiteral("回饋金"),
    QStringLiteral("生效日期"), QStringLiteral("回饋"),     QStringLiteral("折扣金"),   QStringLiteral("折數"),
    QStringLiteral("副卡號"),   QStringLiteral("還書日期"), QStringLiteral("還書時間"), QStringLiteral("備註"),
    QStringLiteral("餘點")};

// Fills the field behind each column in kColumns, so a column lost on the way out or back shows up
// as a difference. A new column needs a line here as well as in kColumns.
RentalLine sample()
{
    RentalLine l;
    l.staff = QStringLiteral("店員");
    l.rentedOn = QDate(2026, 5, 13);
    l.rentedAt = QTime(10, 15, 30);
    l.state = QStringLiteral("已還");
    // Money::parse gives an optional, and the star takes its value unchecked, so the text must be
    // a readable amount.
    l.fee = *Money::parse(QStringLiteral("7.5"));
    l.card = QStringLiteral("R0001");
    l.memberClass = QStringLiteral("點數");
    l.code = QStringLiteral("9789860000011");
    l.shopCode = QStringLiteral("S01");
    l.title = QStringLiteral("海賊王");
    l.volume = *Money::parse(QStringLiteral("2.5"));
    // 2 and not 1, because 1 is what a line reads as when the column is absent (see stagingRow).
    l.count = 2;
    l.category = QStringLiteral("漫畫");
    l.shelf = QStringLiteral("A3");
    l.action = QStringLiteral("外租");
    l.rent = *Money::parse(QStringLiteral("12.5"));
    l.rate = *Money::parse(QStringLiteral("2.5"));
    l.damage = Money::whole(3);
    l.due = QDate(2026, 5, 16);
    l.boxDue = QDate(2026, 5, 17);
    l.renewals = 1;
    l.suspensions = 2;
    l.times = 3;
    l.stop = 7;
    l.age = 1;
    l.planNote = QStringLiteral("方案");
    l.coupon = QStringLiteral("C9");
    l.rebate = *Money::parse(QStringLiteral("0.5"));
    l.rebateFrom = QDate(2026, 5, 21);
    l.rebateState = QStringLiteral("N");
    l.discount = Money::whole(1);
    l.discountPct = 90;
    l.secondaryCard = QStringLiteral("R0002");
    l.returnedOn = QDate(2026, 5, 20);
    // The return time is a full date and time, unlike rentedAt, which is a time alone.
    l.returnedAt = QDateTime(QDate(2026, 5, 20), QTime(15, 30, 5));
    l.remark = QStringLiteral("備註");
    l.pointsLeft = *Money::parse(QStringLiteral("92.5"));
    return l;
}

// Builds one placeholder per column: for columns a and b of table t the text is "INSERT INTO t (a,
// b) VALUES (?, ?)". Names go into the text as they are and only values are bound, so the list
// must not be empty and the names must be real columns.
QString insertSql(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}
}  // namespace

// QTestLib calls init and cleanup around each data row as well as each plain test, so no row sees
// what another one wrote.
class TestRentalLine : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void writtenAndReadBack_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("live") << QStringLiteral("外租內閱");
        QTest::newRow("history") << QStringLiteral("外租內閱歷史");
    }
    void writtenAndReadBack()
    {
        QFETCH(QString, table);
        const RentalLine written = sample();
        exec(insertSql(table, kColumns), written.values(kColumns));
        // SELECT * also brings back columns that kColumns does not name, which read() has to cope
        // with by going by name and not by position.
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1").arg(table));
        QVERIFY(!rs.isEOF());
        const RentalLine read = RentalLine::read(rs);
        // The insert never names a row id and sample() sets none, so a positive one can only have
        // come from the stored row.
        QVERIFY(read.rid > 0);
        // Both sides pass through values(), so a mistake made there would cancel out. The direct
        // field checks that follow do not depend on it.
        QCOMPARE(read.values(kColumns), written.values(kColumns));
        QCOMPARE(read.volume.text(), QStringLiteral("2.5"));
        QCOMPARE(read.discountPct, std::optional<qint64>(90));
        QCOMPARE(read.returnedAt, written.returnedAt);
    }

    // The staging table's columns, with the rental row a line came from.
    void stagingRow()
    {
        const QStringList columns{QStringLiteral("租況"), QStringLiteral("卡號"), QStringLiteral("國際書碼"),
                                  QStringLiteral("集數"), QStringLiteral("限還日期"), QStringLiteral("逾期金"),
                                  QStringLiteral("來源表"), QStringLiteral("來源列")};
        // Not const, since the two source fields are added on top of the sample.
        RentalLine written = sample();
        written.sourceTable = QStringLiteral("外租內閱歷史");
        written.sourceRid = 42;
        exec(insertSql(QStringLiteral("刷書預表"), columns), written.values(columns));
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 刷書預表"));
        const RentalLine read = RentalLine::read(rs);
        // Compares the inserted columns only: the others differ by design, as written.staff is
        // filled while read.staff is empty.
        QCOMPARE(read.values(columns), written.values(columns));
        QCOMPARE(read.sourceRid, qint64(42));
        // Not in the staging table: the defaults.
        QVERIFY(read.staff.isEmpty());
        // The sample's count was 2, but 數量 was not inserted, so the default of 1 stands.
        QCOMPARE(read.count, qint64(1));
        QVERIFY(!read.discountPct);
    }

    // NULLs and columns not selected read as empty, none or the default.
    void nullsAndUnselectedColumns()
    {
        // 折數 and 限還日期 are NULL by statement, while 書名 is simply not given; 國際書碼 is stored but then
        // not selected, which separates the two ways of being empty.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 折數, 限還日期) VALUES ('R0001', 'X', NULL, NULL)"));
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 卡號, 折數, 限還日期, 書名 FROM 外租內閱"));
        const RentalLine l = RentalLine::read(rs);
        QCOMPARE(l.card, QStringLiteral("R0001"));
        QVERIFY(l.code.isEmpty());  // not selected
        QVERIFY(!l.discountPct);
        QVERIFY(!l.due.isValid());
        QVERIFY(l.title.isEmpty());
        // A QVariant holding an invalid QDate would still count as valid, so value() has to return
        // an empty variant for a missing date.
        QVERIFY(!l.value(QStringLiteral("限還日期")).isValid());
        // An unknown column name gives an empty variant too, not a failure.
        QVERIFY(!l.value(QStringLiteral("沒有的欄")).isValid());
    }
};

QTEST_GUILESS_MAIN(TestRentalLine)
#include "tstdb_rentalline.moc"
