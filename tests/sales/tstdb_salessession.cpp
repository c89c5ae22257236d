// The sales cart without its window: the entry's price arithmetic, book lines
// by code and their four name forms, drink tags, the member look-up, and the
// checkout as one transaction (stock by row id or book code, spend and points
// from the lines' total, a points sale above the balance refused, a failure
// midway writing nothing, the last copy sold at another station); the receipt
// lines; the catalogue's rows by row id.
#include "OtherStation.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "sales/GoodsCatalogue.h"
#include "sales/PostSale.h"
#include "sales/SalesReceipt.h"
#include "sales/SalesSession.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <limits>

using ShopRows::count;
using ShopRows::exec;
using ShopRows::value;
using ShopRows::wholeAmount;

namespace {
const QString kDrinks = QStringLiteral("飲料");
const QString kSnacks = QStringLiteral("零食");
// A member of class 點數, seeded with 300 of spend and 100 points, the balance that the points
// checks count down from.
const QString kPointsCard = QStringLiteral("P001");
// A member of class 零租 without a row in 點數會員, who therefore can't pay in points.
const QString kCashCard = QStringLiteral("Z001");
// The fixed clock: sales rows carry 2026-03-10 and the receipt prints the time 14:05:09.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 5, 9));

// Adds a goods item through the catalogue, so its input checks run, and returns the new row id.
// Price and stock are texts because the catalogue takes what the boxes hold.
qint64 addItem(const QString &category, const QString &name, const QString &price, const QString &stock)
{
    qint64 rowId = -1;
    const PostingResult r = GoodsCatalogue::addItem({category, name, price, stock}, &rowId);
    // QVERIFY returns without a value and can't be used in a function that returns one, so a
    // failed setup ends the program with the catalogue's message.
    if (!r)
        qFatal("addItem: %s", qPrintable(r.message));
    return rowId;
}

// Inserts a book directly by SQL. A null `volume` is stored as NULL, any other through Money like
// the price. `cost` is stored as given and is not worked out from the price or the fixed 60.
void addBook(const QString &code, const QString &category, const QString &title, qint64 price, qint64 stock,
             const QVariant &volume = QVariant(), const QVariant &cost = 30)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 類別, 書名, 集數, 定價, 庫存, 進價折數, 進價金額) "
                        "VALUES (?, ?, ?, ?, ?, ?, 60, ?)"),
         {code, category, title, volume.isNull() ? volume : Money::whole(volume.toLongLong()).toColumn(),
          Money::whole(price).toColumn(), stock, cost});
}

// Reads the stock by row id, so it still finds the item after a test has renamed it.
qint64 stockOf(qint64 itemRowId)
{
    return value(QStringLiteral("SELECT 庫存 FROM 商品項目 WHERE rid = ?"), {itemRowId}).toLongLong();
}

qint64 bookStock(const QString &code)
{
    return value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {code}).toLongLong();
}

// The balance as a whole number, undoing the Money column form used when the row was seeded. The
// default card is the points member's.
qint64 points(const QString &card = kPointsCard)
{
    return wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card});
}

qint64 spend(const QString &card = kPointsCard)
{
    return wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料 WHERE 卡號 = ?"), {card});
}

// The whole sales table in the order it was written, 14 columns a row joined with '|'. Empty
// values leave nothing between two bars, and a tagged name brings bars of its own: "飲料|拿鐵|無糖|45".
QStringList salesRows()
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT 員工, 日期, 類別, 項目, 單價, 數量, 金額, 卡號, 國際書碼, 折數, 原價, 折扣, 進價, 現點 FROM 商品銷售 ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << rs.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Makes every update of 點數會員 fail while it is on, so that a checkout breaks off at the points step
// with a database error. A test must switch it off before a points sale can succeed again.
void blockPoints(bool on)
{
    const bool sqlite = TestShop::backend() == Backend::SQLite;
    if (!on) {
        // PostgreSQL needs the table named when a trigger is dropped; SQLite takes the trigger's
        // name alone.
        exec(QStringLiteral("DROP TRIGGER 擋點數") + (sqlite ? QString() : QStringLiteral(" ON 點數會員")));
        return;
    }
    if (sqlite) {
        exec(QStringLiteral("CREATE TRIGGER 擋點數 BEFORE UPDATE ON 點數會員 BEGIN SELECT RAISE(ABORT, '擋下'); END"));
    } else {
        // SQLite holds the failing statement in the trigger itself, whereas PostgreSQL calls a
        // function. Dropping the trigger leaves that function in place, hence OR REPLACE.
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION 擋點數() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "RAISE EXCEPTION '擋下'; END $$"));
        exec(QStringLiteral("CREATE TRIGGER 擋點數 BEFORE UPDATE ON 點數會員 FOR EACH ROW EXECUTE FUNCTION 擋點數()"));
    }
}

// A line for the receipt test with just the four printed values. The amount is taken as given, so
// it need not equal unit price times quantity.
SalesLine line(const QString &name, qint64 unit, qint64 qty, qint64 amount)
{
    SalesLine l;
    l.name = name;
    l.unitPrice = unit;
    l.quantity = qty;
    l.amount = amount;
    return l;
}
}  // namespace

class TestSalesSession : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Row ids of the seeded items, set anew by init() for each test; -1 stands for no row.
    qint64 tea = -1, chips = -1, zeroStock = -1;

    // The session with the drinks chosen and the item picked.
    SalesSession sessionOn(qint64 item)
    {
        // The usual starting point: rows loaded, drinks chosen, the item in the entry with
        // quantity 1 at 100 %. For the tea, an add() straight after this makes a line of 35. A
        // failed step ends the program, as this function returns a value.
        SalesSession s;
        const SalesAnswer loaded = s.load();
        if (!loaded.result)
            qFatal("load: %s", qPrintable(loaded.result.message));
        (void)s.chooseCategory(kDrinks);
        const SalesAnswer picked = s.pickItem(item);
        if (!picked.result)
            qFatal("pick: %s", qPrintable(picked.result.message));
        return s;
    }

    // Attaches a member by card; field 1 is the card number. A failing QVERIFY2 marks the test as
    // failed but returns from this helper only, so the caller's next lines still run.
    static void lookUpCard(SalesSession &s, const QString &card)
    {
        const SalesAnswer a = s.lookUpMember(1, card);
        QVERIFY2(a.result, qPrintable(a.result.message));
    }

private slots:
    void init()
    {
        resetRecords();
        StaffSession.StaffName = QStringLiteral("店員甲");
        ShopSettings.ShopName = QStringLiteral("漫畫小站");
        ShopSettings.ShopTel = QStringLiteral("02-1234");
        ShopSettings.ShopAddr = QStringLiteral("台北市");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        QVERIFY(GoodsCatalogue::addCategory(kDrinks));
        QVERIFY(GoodsCatalogue::addCategory(kSnacks));
        // The stocks serve the later checks: 10 teas count down from 10, the green tea has none,
        // and the 5 snacks must stay 5 when only drinks and books are sold.
        tea = addItem(kDrinks, QStringLiteral("紅茶"), QStringLiteral("35"), QStringLiteral("10"));
        zeroStock = addItem(kDrinks, QStringLiteral("綠茶"), QStringLiteral("25"), QStringLiteral("0"));
        chips = addItem(kSnacks, QStringLiteral("洋芋片"), QStringLiteral("40"), QStringLiteral("5"));
        // Only this member gets a row in 點數會員 as well. Spend starts at 300 here and at 0 for the
        // cash customer, and the checkouts add to it.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES (?, '王小明', '點數', ?)"),
             {kPointsCard, Money::whole(300).toColumn()});
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kPointsCard, Money::whole(100).toColumn()});
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES (?, '林小華', '零租', 0)"),
             {kCashCard});
    }
    void cleanup() { shop.reset(); }

    // ---- the entry ---------------------------------------------------------------

    void priceRecomputation_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("percent");
        // The number of presses of the up button; the quantity starts at 1, so 2 presses mean 3
        // pieces.
        QTest::addColumn<int>("ups");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("discount");
        // The unit price is rounded to 18 and then doubled to 36; the discount is what is missing
        // from the full price: 70 - 36 = 34.
        QTest::newRow("35 at 50 % x 2: 17.5 to the even 18") << "35" << "50" << 1 << qint64(18) << qint64(36) << qint64(34);
        QTest::newRow("25 at 50 %: 12.5 to the even 12") << "25" << "50" << 0 << qint64(12) << qint64(12) << qint64(13);
        // Shows that rounding is done per piece: 12 x 3 = 36, whereas half of 75 would be 37.5.
        // The discount is 75 - 36 = 39.
        QTest::newRow("25 at 50 % x 3") << "25" << "50" << 2 << qint64(12) << qint64(36) << qint64(39);
        QTest::newRow("letters put 100 back") << "35" << "五十" << 0 << qint64(35) << qint64(35) << qint64(0);
        QTest::newRow("an empty box puts 100 back") << "35" << "" << 0 << qint64(35) << qint64(35) << qint64(0);
        // A percentage above 100 is allowed: 35 x 1.2 = 42, and the discount turns negative, 35 -
        // 42 = -7.
        QTest::newRow("120 raises the price") << "35" << "120" << 0 << qint64(42) << qint64(42) << qint64(-7);
        // 30000 at 200 % would be 60000, past the 16-bit limit of 32767, so the unit price stays
        // at 30000 and no discount is shown.
        QTest::newRow("a price past the 16-bit box keeps the old one") << "30000" << "200" << 0 << qint64(30000)
                                                                        << qint64(30000) << qint64(0);
        QTest::newRow("a percent past reach puts 100 back") << "35" << "99999999999" << 0 << qint64(35) << qint64(35)
                                                             << qint64(0);
    }
    void priceRecomputation()
    {
        QFETCH(QString, price);
        QFETCH(QString, percent);
        QFETCH(int, ups);
        QFETCH(qint64, unit);
        QFETCH(qint64, amount);
        QFETCH(qint64, discount);
        // Gives the tea the row's price first. The item just read is passed along as the state the
        // change is based on, and the stock stays at 10.
        QVERIFY(GoodsCatalogue::changeItem(tea, {kDrinks, QStringLiteral("紅茶"), price, QStringLiteral("10")},
                                             *GoodsCatalogue::item(tea).item));
        SalesSession s = sessionOn(tea);
        s.typePercent(percent);
        for (int i = 0; i < ups; ++i)
            s.quantityUp();
        QCOMPARE(s.Entry.unitPrice, unit);
        QCOMPARE(s.Entry.amount, amount);
        QCOMPARE(s.Entry.discount, discount);
        // When the percentage falls back to 100, the text of the box must follow, or the screen
        // would still show the refused input.
        if (s.Entry.percent == 100)
            QCOMPARE(s.Entry.percentText, QStringLiteral("100"));
    }

    void quantityButtons()
    {
        exec(QStringLiteral("UPDATE 商品項目 SET 庫存 = 3 WHERE rid = ?"), {tea});
        SalesSession s = sessionOn(tea);
        // The entry starts at 1: two presses reach the stock of 3 and the other three change
        // nothing.
        for (int i = 0; i < 5; ++i)
            s.quantityUp();
        QCOMPARE(s.Entry.quantity, qint64(3));  // stops at the stock
        QList<qint64> downs;
        for (int i = 0; i < 4; ++i) {
            s.quantityDown();
            downs << s.Entry.quantity;
        }
        // Going down passes over 0, from 1 straight to -1, because a line of 0 pieces can't be
        // sold. Negative quantities are returns and make the amount negative: -2 x 35 = -70.
        QCOMPARE(downs, (QList<qint64>{2, 1, -1, -2}));
        QCOMPARE(s.Entry.amount, qint64(-70));
        s.quantityUp();
        s.quantityUp();
        QCOMPARE(s.Entry.quantity, qint64(0));  // from -1 up to 0 with stock above 0
        // Stock 0: ↑加 gives 1, and 確定 refuses.
        QVERIFY(s.pickItem(zeroStock));
        // With no stock the up button still moves the entry to 1; it is add() that refuses, so the
        // list stays empty.
        s.quantityUp();
        QCOMPARE(s.Entry.quantity, qint64(1));
        const SalesAnswer a = s.add();
        QVERIFY(a.result.refused());
        QCOMPARE(a.messages.value(0).text, QStringLiteral("庫存數為 0 , 無法置入〔購物清單列表〕"));
        QVERIFY(s.Lines.isEmpty());
    }

    // A quantity typed into 數量 (the box took none): read, capped at the
    // stock as ↑加 caps it; a box that holds no quantity is refused at 確定.
    void typedQuantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("quantity");  // 0: refused at 確定
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("refusal");  // a part of the refusal's text
        QTest::newRow("4") << "4" << qint64(4) << qint64(140) << "";
        // 12 is brought down to the stock of 10 without a message, and the line costs 10 x 35 =
        // 350.
        QTest::newRow("past the stock of 10") << "12" << qint64(10) << qint64(350) << "";
        QTest::newRow("a return of 2") << "-2" << qint64(-2) << qint64(-70) << "";
        QTest::newRow("0") << "0" << qint64(0) << qint64(0) << "數量不可為 0";
        QTest::newRow("letters") << "3x" << qint64(0) << qint64(0) << "數量";
        QTest::newRow("blank") << "" << qint64(0) << qint64(0) << "數量";
    }
    void typedQuantity()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, quantity);
        QFETCH(qint64, amount);
        QFETCH(QString, refusal);
        SalesSession s = sessionOn(tea);
        s.typeQuantity(typed);
        const SalesAnswer a = s.add();
        // A quantity of 0 in the table marks the rows that must be refused; there the amount
        // column is not used.
        if (quantity == 0) {
            QVERIFY(a.result.refused());
            QVERIFY2(a.messages.value(0).text.contains(refusal), qPrintable(a.messages.value(0).text));
            QVERIFY(s.Lines.isEmpty());
            // The buttons take over from a refused box.
            s.quantityUp();
            // One press of the button gives the box a valid quantity again, so the same entry can
            // now be added without picking the item anew.
            QVERIFY(s.add());
            return;
        }
        QVERIFY(a.result);
        QCOMPARE(s.Lines.size(), 1);
        QCOMPARE(s.Lines[0].quantity, quantity);
        QCOMPARE(s.Lines[0].amount, amount);
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("name");
        // An empty text means that no amount is typed and the calculated one stands.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "" << "商品項目名稱不可空白";
        QTest::newRow("amount 0") << "紅茶" << "0" << "購買金額不可為 0 , 無法新增到〔購物列表〕";
        QTest::newRow("amount no number") << "紅茶" << "3x" << "金額必須是整數!!";
        // The number fits into 64 bits but lies outside the range for amounts, so it gets the
        // range message and not the one for a text that is no number.
        QTest::newRow("amount 10^17") << "紅茶" << "100000000000000000" << "〔金額〕必須介於 -99999999 至 99999999";
        QTest::newRow("amount 2^63 - 1") << "紅茶" << "9223372036854775807"
                                         << "〔金額〕必須介於 -99999999 至 99999999";
        // One past the lower end: the range is the same on both sides, and -99999999 is the last
        // amount it takes.
        QTest::newRow("return past the range") << "紅茶" << "-100000000" << "〔金額〕必須介於 -99999999 至 99999999";
        // A typed name goes into the sale's rows and the shift's reports (a
        // NUL failed the checkout on PostgreSQL with the driver's own words).
        for (const char16_t c : {u'\x07', u'\x00', u'\x1b', u'\x7f'})
            QTest::addRow("name with control character %02x", unsigned(c))
                << QString(QStringLiteral("甲") + QChar(c) + QStringLiteral("乙")) << "" << "〔商品項目〕不可含有控制字元!!";
    }
    void addRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        SalesSession s = sessionOn(tea);
        // Typing replaces the name of the picked item, so the row with an empty name is refused
        // although the tea was picked.
        s.typeName(name);
        if (!amount.isEmpty())
            s.typeAmount(amount);
        const SalesAnswer a = s.add();
        QVERIFY(a.result.refused());
        QCOMPARE(a.messages.value(0).text, message);
        QVERIFY(s.Lines.isEmpty());
    }

    // An item whose 單價 was never set (empty, or 0) is refused saying so and
    // what to do, not only "購買金額不可為 0"; a 金額 typed sells it.
    void anItemWithoutAPriceSaysSo_data()
    {
        QTest::addColumn<QVariant>("price");
        // A null of integer type, bound as NULL, to tell a price that was never filled in from a
        // stored 0.
        QTest::newRow("empty") << QVariant(QMetaType(QMetaType::LongLong));
        QTest::newRow("0") << QVariant(qint64(0));
    }
    void anItemWithoutAPriceSaysSo()
    {
        QFETCH(QVariant, price);
        // Inserted by SQL, so the table holds exactly this price, NULL or 0.
        exec(QStringLiteral("INSERT INTO 商品項目 (類別, 項目, 單價, 庫存) VALUES (?, '奶茶', ?, 5)"), {kDrinks, price});
        const qint64 milkTea = shopDb().scalar(QStringLiteral("SELECT rid FROM 商品項目 WHERE 項目 = '奶茶'")).toLongLong();
        SalesSession s = sessionOn(milkTea);
        const SalesAnswer a = s.add();
        QVERIFY(a.result.refused());
        QCOMPARE(a.messages.value(0).text,
                 QStringLiteral("〔奶茶〕沒有設定單價(商品設定中為空白或 0),購買金額是 0 , 無法新增到〔購物列表〕;"
                                "請先設定價格,或在〔金額〕輸入售價."));
        // The long message is for an amount nobody typed. Once 0 is typed the general one appears,
        // and the entry survives both refusals, so 30 can be typed and added.
        s.typeAmount(QStringLiteral("0"));
        QCOMPARE(s.add().messages.value(0).text, QStringLiteral("購買金額不可為 0 , 無法新增到〔購物列表〕"));
        s.typeAmount(QStringLiteral("30"));
        QVERIFY(s.add());
        QCOMPARE(s.Lines.size(), 1);
    }

    void typedAmountAndReturnLineAreKept()
    {
        SalesSession s = sessionOn(tea);
        s.typeAmount(QStringLiteral("30"));
        QVERIFY(s.add());
        // The entry stays filled after an add. The button calculates the amount anew from the unit
        // price, 1 to -1 giving -35, so the typed 30 is not carried over; the total is 30 - 35 =
        // -5.
        s.quantityDown();  // 1 -> -1: a return line
        QVERIFY(s.add());
        QCOMPARE(s.Lines.size(), 2);
        QCOMPARE(s.Lines[0].amount, qint64(30));
        QCOMPARE(s.Lines[0].unitPrice, qint64(35));
        QCOMPARE(s.Lines[1].quantity, qint64(-1));
        QCOMPARE(s.total(), qint64(-5));
    }

    // ---- books -----------------------------------------------------------------

    void bookNameForms_data()
    {
        // `noCategory` leaves out the {A} in front and `volume` appends 集: with the number; the
        // two work independently, which gives the four forms.
        QTest::addColumn<bool>("noCategory");
        QTest::addColumn<bool>("volume");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << true << false << "B";
        QTest::newRow("volume") << true << true << "B 集:12";
        QTest::newRow("category") << false << false << "{A}B";
        QTest::newRow("category and volume") << false << true << "{A}B 集:12";
    }
    void bookNameForms()
    {
        QFETCH(bool, noCategory);
        QFETCH(bool, volume);
        QFETCH(QString, name);
        addBook(QStringLiteral("9789570001"), QStringLiteral("A"), QStringLiteral("B"), 100, 2, 12);
        SalesSession s = sessionOn(tea);
        // The options are set before the scan, because the scan builds the name from them.
        s.BookOptions.noCategory = noCategory;
        s.BookOptions.volume = volume;
        QVERIFY(s.scanBook(QStringLiteral("9789570001")));
        QCOMPARE(s.Entry.name, name);
        // The function that builds the name must agree with what the scan put into the entry. The
        // options are given in the order continuous, noCategory, volume.
        QCOMPARE(SalesSession::bookLineName(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("12"),
                                            {false, noCategory, volume}),
                 name);
        // A book without a volume keeps " 集:" alone.
        QCOMPARE(SalesSession::bookLineName(QStringLiteral("A"), QStringLiteral("B"), QString(), {false, false, true}),
                 QStringLiteral("{A}B 集:"));
    }

    void continuousScanKeepsThePercent_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<qint64>("discount");
        // Halves go to the even neighbour: 22.5 down to 22 here and 27.5 up to 28 in the next row,
        // so the discounts are 45 - 22 = 23 and 55 - 28 = 27.
        QTest::newRow("45 at 50: 22.5 to 22") << qint64(45) << qint64(22) << qint64(23);
        QTest::newRow("55 at 50: 27.5 to 28") << qint64(55) << qint64(28) << qint64(27);
    }
    void continuousScanKeepsThePercent()
    {
        QFETCH(qint64, price);
        QFETCH(qint64, unit);
        QFETCH(qint64, discount);
        addBook(QStringLiteral("B1"), QStringLiteral("漫畫"), QStringLiteral("海賊"), price, 1);
        SalesSession s = sessionOn(tea);
        s.BookOptions.continuous = true;
        // Typed once before the scans. In continuous mode a scan adds its line by itself and
        // leaves the percentage for the next book.
        s.typePercent(QStringLiteral("50"));
        QVERIFY(s.scanBook(QStringLiteral("B'1")));  // apostrophes dropped
        QVERIFY(s.scanBook(QStringLiteral("B1")));   // the same copy twice: two lines
        // One copy is in stock and yet both scans are taken: a scan doesn't count copies already
        // in the list.
        QCOMPARE(s.Lines.size(), 2);
        for (const SalesLine &l : s.Lines) {
            QCOMPARE(l.unitPrice, unit);
            QCOMPARE(l.discount, discount);
            QCOMPARE(l.bookCode, QStringLiteral("B1"));
            // A book line carries its code and no goods row id, a goods line the other way round.
            // The checkout lowers the stock that the line points to.
            QCOMPARE(l.itemRowId, qint64(-1));
            QCOMPARE(l.cost, qint64(30));
        }
        // After the line is added no book waits in the entry, so a following add can't sell it a
        // second time.
        QVERIFY(s.Entry.bookCode.isEmpty());
    }

    void bookNotInStock()
    {
        addBook(QStringLiteral("B0"), QStringLiteral("漫畫"), QStringLiteral("無書"), 50, 0);
        SalesSession s = sessionOn(tea);
        // At 100 % the picked item stays ready to add, and still lowers its own stock.
        QVERIFY(s.scanBook(QStringLiteral("B0")).result.refused());
        QCOMPARE(s.Entry.name, QStringLiteral("紅茶"));
        QVERIFY(s.add());
        QCOMPARE(s.Lines.last().itemRowId, tea);
        // With a percentage other than 100 the refused scan behaves differently: it puts 100 back
        // and sets unit price and amount to 0, so the tea can't be added by mistake at the book's
        // discount.
        s.typePercent(QStringLiteral("50"));
        const SalesAnswer a = s.scanBook(QStringLiteral("B0"));
        QVERIFY(a.result.refused());
        QCOMPARE(a.messages.value(0).text, QStringLiteral("系統未找到書碼:B0 (或庫存量=0)"));
        QCOMPARE(s.Entry.percentText, QStringLiteral("100"));
        QCOMPARE(s.Entry.unitPrice, qint64(0));
        QCOMPARE(s.Entry.amount, qint64(0));
        QVERIFY(s.Entry.bookCode.isEmpty());
    }

    // A found book waiting in the boxes does not ride along with a goods line picked afterwards.
    void goodsPickDropsTheWaitingBook()
    {
        addBook(QStringLiteral("B1"), QStringLiteral("漫畫"), QStringLiteral("海賊"), 100, 1);
        SalesSession s = sessionOn(tea);
        QVERIFY(s.scanBook(QStringLiteral("B1")));
        QCOMPARE(s.Entry.bookCode, QStringLiteral("B1"));
        QVERIFY(s.pickItem(tea));
        QVERIFY(s.Entry.bookCode.isEmpty());
        QCOMPARE(s.Entry.category, kDrinks);
        QVERIFY(s.add());
        QCOMPARE(s.Lines[0].bookCode, QString());
        QCOMPARE(s.Lines[0].itemRowId, tea);
        // `true` answers the question about the missing card beforehand, so the sale is posted in
        // one call.
        QVERIFY(s.checkout(true));
        // The book was scanned but never added, so its copy stays; only the tea goes down, from 10
        // to 9.
        QCOMPARE(bookStock(QStringLiteral("B1")), qint64(1));
        QCOMPARE(stockOf(tea), qint64(9));
    }

    // ---- tags ------------------------------------------------------------------

    void tagAlgebra()
    {
        SalesSession s = sessionOn(tea);
        QVERIFY(s.add());
        QVERIFY(s.add());
        // Tags, ticks and deletions name a line by its id and not by its place in the list. The
        // two lines here are otherwise equal, so the id alone tells them apart.
        const qint64 first = s.Lines[0].id;
        const QList<qint64> sel{first};
        auto name = [&s] { return s.Lines[0].name; };
        QVERIFY(s.tag(0, sel));
        // The same tag twice leaves it in the name once.
        QVERIFY(s.tag(0, sel));
        QCOMPARE(name(), QStringLiteral("紅茶|半糖"));
        QVERIFY(s.tag(2, sel));
        QCOMPARE(name(), QStringLiteral("紅茶|半糖|少冰"));
        // A tag already there is taken out and put at the end, so 半糖 moves behind 少冰.
        QVERIFY(s.tag(0, sel));
        QCOMPARE(name(), QStringLiteral("紅茶|少冰|半糖"));
        // Tags don't exclude one another: 無糖 is appended and 半糖 stays.
        QVERIFY(s.tag(1, sel));
        QCOMPARE(name(), QStringLiteral("紅茶|少冰|半糖|無糖"));
        // Number 4 strips all tags and brings back the bare name.
        QVERIFY(s.tag(4, sel));
        QCOMPARE(name(), QStringLiteral("紅茶"));
        QCOMPARE(s.Lines[1].name, QStringLiteral("紅茶"));  // not selected
        // Without a selection the call succeeds and changes nothing; an empty list, further down,
        // is answered with a message instead.
        QVERIFY(s.tag(3, {}));
        QCOMPARE(s.Lines[1].name, QStringLiteral("紅茶"));
        s.deleteAll();
        const SalesAnswer a = s.tag(0, sel);
        QCOMPARE(a.messages.value(0).text, QStringLiteral("購物清單列表為 0 件,無法執行!!"));
        QCOMPARE(a.messages.value(0).title, QStringLiteral("提示"));
    }

    void deleteTickedKeepsTheRest()
    {
        SalesSession s = sessionOn(tea);
        for (int i = 1; i <= 5; ++i) {
            // A different amount for each line, 10 to 50, so the total shows which lines are left:
            // without 20 and 40 it is 90.
            s.typeAmount(QString::number(i * 10));
            QVERIFY(s.add());
        }
        s.tick(s.Lines[1].id, true);
        s.tick(s.Lines[3].id, true);
        s.deleteTicked();
        QCOMPARE(s.Lines.size(), 3);
        QCOMPARE(s.total(), qint64(10 + 30 + 50));
    }

    // ---- member ----------------------------------------------------------------

    void memberLookUp()
    {
        SalesSession s = sessionOn(tea);
        lookUpCard(s, kPointsCard);
        QCOMPARE(s.Member.card, kPointsCard);
        QCOMPARE(s.Member.memberClass, QStringLiteral("點數"));
        QCOMPARE(s.Member.points, QStringLiteral("100"));
        QVERIFY(s.Member.mayPayInPoints);
        // Points can be chosen only while a member who may use them is attached. For the cash
        // customer below the same call has no effect and gives no message.
        s.setPayInPoints(true);
        QVERIFY(s.PayInPoints);

        lookUpCard(s, kCashCard);
        // Looking up another member also takes back the choice to pay in points, so it can't pass
        // from one customer to the next.
        QVERIFY(!s.PayInPoints);
        QVERIFY(!s.Member.mayPayInPoints);
        QCOMPARE(s.Member.points, QString());
        s.setPayInPoints(true);
        QVERIFY(!s.PayInPoints);

        // A look-up that finds nobody detaches the member from before, so a sale can't go to the
        // previous customer by mistake.
        SalesAnswer a = s.lookUpMember(1, QStringLiteral("NOBODY"));
        QCOMPARE(a.messages.value(0).text, QStringLiteral("系統無法找到指定〔卡號=NOBODY〕的客戶資料"));
        QVERIFY(!s.Member.attached());
        // -1 is a search field that isn't one, and it is refused even though the card exists.
        a = s.lookUpMember(-1, kPointsCard);
        QCOMPARE(a.messages.value(0).text, QStringLiteral("不正確的〔查尋項目〕,系統無法正確找尋客戶資料!!"));

        // Two members of one name: the operator chooses.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES ('Z002', '林小華', '零租', 0)"));
        // Field 0 searches by name. With two matches nobody is attached until serve() gets one of
        // the offered choices.
        a = s.lookUpMember(0, QStringLiteral("林小華"));
        QCOMPARE(a.choose.size(), 2);
        QVERIFY(!s.Member.attached());
        QVERIFY(s.serve(a.choose.at(1)));
        QCOMPARE(s.Member.card, QStringLiteral("Z002"));

        // A category pick drops the member.
        (void)s.chooseCategory(kSnacks);
        QVERIFY(!s.Member.attached());
    }

    // ---- checkout --------------------------------------------------------------

    void checkoutWithoutCardAsksFirst()
    {
        SalesSession s = sessionOn(tea);
        // The empty list is refused before the card question is asked.
        SalesAnswer a = s.checkout();
        QCOMPARE(a.messages.value(0).text, QStringLiteral("購物清單列表為 0 件,無法〔交易結帳〕!!"));
        QVERIFY(s.add());
        a = s.checkout();
        // The checkout only returns the question and writes nothing. Calling it again with `true`
        // is the answer yes.
        QCOMPARE(a.ask, SalesAnswer::Ask::NoCard);
        QCOMPARE(a.question.text, QStringLiteral("確定不記錄〔會員卡號〕？"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售")), qint64(0));
        a = s.checkout(true);
        QVERIFY2(a.result, qPrintable(a.result.message));
        // For a goods line 進價 holds the item's price, 35 here, while a book line holds the book's
        // own purchase price. The two empty places are card and book code, and the last 0 means
        // not paid in points.
        QCOMPARE(salesRows(), QStringList{QStringLiteral("店員甲|2026-03-10|飲料|紅茶|35|1|35|||100|35|0|35|0")});
        QVERIFY(s.Lines.isEmpty());
        QCOMPARE(s.total(), qint64(0));
    }

    // The spend and points follow the lines, also after a category pick that
    // showed a total of 0 while the lines stayed.
    void totalComesFromTheLines()
    {
        SalesSession s = sessionOn(tea);
        QVERIFY(s.add());
        QVERIFY(s.add());
        (void)s.chooseCategory(kSnacks);
        QCOMPARE(s.total(), qint64(70));
        // The member is looked up after the category pick, since that pick would detach him.
        lookUpCard(s, kPointsCard);
        s.setPayInPoints(true);
        QVERIFY(s.checkout());
        // Two teas are 70: 100 - 70 = 30 points are left and the spend rises from 300 to 370,
        // although the sale was paid in points.
        QCOMPARE(points(), qint64(30));
        QCOMPARE(spend(), qint64(370));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售 WHERE 現點 = 1 AND 卡號 = ?"), {kPointsCard}),
                 qint64(2));
    }

    void aListPastTheMoneyRangeIsRefused()
    {
        SalesSession s = sessionOn(tea);
        // The largest amount a line may have. Alone it is taken; one more unit puts the list's
        // total past the limit, and the second line is refused while the first stays.
        s.typeAmount(QStringLiteral("99999999"));
        QVERIFY(s.add());
        s.typeAmount(QStringLiteral("1"));
        const SalesAnswer a = s.add();
        QVERIFY(a.result.refused());
        QCOMPARE(a.messages.value(0).text,
                 QStringLiteral("〔購物清單〕合計金額超出範圍 (最多 99999999),無法新增到〔購物列表〕"));
        QCOMPARE(s.Lines.size(), 1);

        // Lines built past the session (two of 2^63 - 1 once posted as -2) write nothing.
        lookUpCard(s, kPointsCard);
        SalesLine huge;
        huge.category = kDrinks;
        huge.name = QStringLiteral("紅茶");
        huge.amount = std::numeric_limits<qint64>::max();
        huge.itemRowId = tea;
        // Posts directly, past the checks that add() makes, to show that the posting tests the
        // total for itself. Two of these amounts don't even fit into 64 bits.
        PostSale sale;
        sale.lines = {huge, huge};
        sale.card = kPointsCard;
        sale.inPoints = true;
        sale.day = QStringLiteral("2026-03-10");
        const PostingResult r = sale.post();
        QVERIFY(r.refused());
        QCOMPARE(r.reason, int(PostSale::OutOfRange));
        QCOMPARE(r.message, QStringLiteral("〔購物清單〕合計金額超出範圍 (最多 99999999),無法〔交易結帳〕!!"));
        // The refusal must come before the first write: sales, points, spend and stock are all as
        // they were seeded.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售")), qint64(0));
        QCOMPARE(points(), qint64(100));
        QCOMPARE(spend(), qint64(300));
        QCOMPARE(stockOf(tea), qint64(10));
    }

    void pointsSaleAboveTheBalanceIsRefused()
    {
        SalesSession s = sessionOn(tea);
        for (int i = 0; i < 3; ++i)
            QVERIFY(s.add());  // 105
        lookUpCard(s, kPointsCard);
        s.setPayInPoints(true);
        const SalesAnswer a = s.checkout();
        QVERIFY(a.result.refused());
        QCOMPARE(a.result.reason, int(PostSale::PointsShort));
        // The message takes the balance as shown, 100, and the price of three teas, 105.
        QCOMPARE(a.messages.value(0).text, PostSale::pointsShortMessage(QStringLiteral("100"), 105));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售")), qint64(0));
        QCOMPARE(points(), qint64(100));
        QCOMPARE(spend(), qint64(300));
        QCOMPARE(stockOf(tea), qint64(10));
        QCOMPARE(s.Lines.size(), 3);  // the list stays for another try
        // Paid in cash it goes through, points untouched.
        s.setPayInPoints(false);
        QVERIFY(s.checkout());
        QCOMPARE(points(), qint64(100));
        // In cash the same list goes through: the spend rises by 105 to 405 and the points stay at
        // 100.
        QCOMPARE(spend(), qint64(405));
    }

    // The member deleted at another station after the look-up: the sale is
    // refused, nothing written, the stock and the points as they were.
    void aMemberDeletedMeanwhileIsRefused_data()
    {
        QTest::addColumn<bool>("inPoints");
        QTest::newRow("cash") << false;
        QTest::newRow("points") << true;
    }
    void aMemberDeletedMeanwhileIsRefused()
    {
        QFETCH(bool, inPoints);
        SalesSession s = sessionOn(tea);
        QVERIFY(s.add());
        lookUpCard(s, kPointsCard);
        s.setPayInPoints(inPoints);
        // The session still holds the member from the look-up, so the deletion comes to light only
        // when the checkout reads the database. The row in 點數會員 stays, which is why the balance
        // can still be read below.
        exec(QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = ?"), {kPointsCard});
        const SalesAnswer a = s.checkout();
        QVERIFY(a.result.refused());
        // The reason is the same for cash and for points: a sale with a card needs the member's
        // row, however it is paid.
        QCOMPARE(a.result.reason, int(PostSale::MemberGone));
        QVERIFY2(a.result.message.contains(QStringLiteral("會員已被刪除")), qPrintable(a.result.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售")), qint64(0));
        QCOMPARE(points(), qint64(100));
        QCOMPARE(stockOf(tea), qint64(10));
    }

    void drinkWithATagLowersItsItem()
    {
        SalesSession s = sessionOn(tea);
        s.quantityUp();
        QVERIFY(s.add());
        QVERIFY(s.tag(0, {s.Lines[0].id}));
        QVERIFY(s.tag(3, {s.Lines[0].id}));
        // A book whose category and name happen to be a goods row's leaves that row alone.
        addBook(QStringLiteral("B1"), kSnacks, QStringLiteral("洋芋片"), 40, 3);
        s.BookOptions.continuous = true;
        QVERIFY(s.scanBook(QStringLiteral("B1")));
        QCOMPARE(s.Lines.size(), 2);
        // Without points the checkout needs no balance, and the cash customer's spend shows the
        // total: 2 x 35 + 40 = 110.
        lookUpCard(s, kCashCard);
        QVERIFY(s.checkout());
        // The line keeps the tea's row id, so two tags in its name don't stop the stock from
        // falling by 2.
        QCOMPARE(stockOf(tea), qint64(8));
        // The book looks just like the snack by category and name. Since its line goes by the
        // code, the snack's stock stays at 5.
        QCOMPARE(stockOf(chips), qint64(5));
        QCOMPARE(bookStock(QStringLiteral("B1")), qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT 項目 FROM 商品銷售 WHERE 國際書碼 = ''")).toString(),
                 QStringLiteral("紅茶|半糖|去冰"));
        QCOMPARE(spend(kCashCard), qint64(110));
    }

    // The last copy sold at another station between the scan and the checkout:
    // the sale is recorded and the stock stays 0.
    void lastCopySoldAtAnotherStation()
    {
        addBook(QStringLiteral("B1"), QStringLiteral("漫畫"), QStringLiteral("海賊"), 100, 1);
        SalesSession s = sessionOn(tea);
        QVERIFY(s.scanBook(QStringLiteral("B1")));
        QVERIFY(s.add());
        {
            // The block ends the query and the connection object before removeDatabase(), which Qt
            // requires to be called when neither is in use any more.
            QSqlDatabase other = ShopDb::addConnection(shopDb().config(), QStringLiteral("station-2"));
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            QSqlQuery q(other);
            QVERIFY(q.prepare(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 國際書碼 = ? AND 庫存 >= 1")));
            q.addBindValue(QStringLiteral("B1"));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            // Exactly one row changed, so the other station really took the last copy before the
            // checkout begins.
            QCOMPARE(q.numRowsAffected(), 1);
            q.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
        QVERIFY(s.checkout(true));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售 WHERE 國際書碼 = 'B1'")), qint64(1));
        // The copy was handed over at the counter, so the sale counts, but the stock stops at 0
        // and doesn't go to -1.
        QCOMPARE(bookStock(QStringLiteral("B1")), qint64(0));
    }

    void failureMidwayWritesNothing()
    {
        addBook(QStringLiteral("B1"), QStringLiteral("漫畫"), QStringLiteral("海賊"), 50, 2);
        SalesSession s = sessionOn(tea);
        QVERIFY(s.add());
        QVERIFY(s.scanBook(QStringLiteral("B1")));
        QVERIFY(s.add());
        lookUpCard(s, kPointsCard);
        s.setPayInPoints(true);
        // Set after the look-up, so that only the checkout meets it.
        blockPoints(true);
        const SalesAnswer a = s.checkout();
        // Removed before the checks: a failing one returns at once and would leave the trigger
        // behind, and the second checkout below needs it gone.
        blockPoints(false);
        // failed() stands for an error of the database, refused() for a rule that was not met;
        // here the error must also have undone whatever was written before it.
        QVERIFY(a.result.failed());
        QVERIFY(a.messages.value(0).text.startsWith(QStringLiteral("商品結帳失敗,本次結帳沒有寫入任何資料：")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 商品銷售")), qint64(0));
        QCOMPARE(stockOf(tea), qint64(10));
        QCOMPARE(bookStock(QStringLiteral("B1")), qint64(2));
        QCOMPARE(spend(), qint64(300));
        QCOMPARE(points(), qint64(100));
        QCOMPARE(s.Lines.size(), 2);
        QCOMPARE(s.Member.card, kPointsCard);
        // The session kept lines, member and payment, so a plain second call succeeds: 100 - 35 -
        // 50 = 15 points.
        QVERIFY(s.checkout());
        QCOMPARE(points(), qint64(15));
    }

    // ---- receipt ---------------------------------------------------------------

    void receiptLines()
    {
        QList<SalesLine> lines;
        // The first name tests trimming. The second line is too long everywhere: the name is cut
        // to 20 characters, 1250 to 125, 100 to 10 and 12000 to 1200, so a column never pushes the
        // next one along.
        lines << line(QStringLiteral("  紅茶  "), 30, 2, 60) << line(QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五"), 1250, 100, 12000)
              << line(QStringLiteral("退貨"), 5, -1, -5);
        // Goes up to 100 lines, because the line number has two digits up to 99 and then grows to
        // three.
        for (int i = 4; i <= 100; ++i)
            lines << line(QStringLiteral("糖"), 1, 1, 1);
        // The total is handed in: 60 + 12000 - 5 + 97 = 12152. It is printed in full, unlike the
        // amounts in the columns.
        const QStringList out = SalesReceipt::lines(kNow, {QStringLiteral("店"), QStringLiteral("電"), QStringLiteral("址"),
                                                           QStringLiteral("員")},
                                                    QStringLiteral("P001"), lines, 12152);
        QCOMPARE(out.value(0), QStringLiteral("日期：03-10-2026　14:05:09"));
        QCOMPARE(out.mid(1, 4), (QStringList{QStringLiteral("店名：店"), QStringLiteral("電話：電"),
                                             QStringLiteral("地址：址"), QStringLiteral("開單：員")}));
        QCOMPARE(out.value(5), QString(20, QChar(0xFF3F)));
        QCOMPARE(out.value(6), QStringLiteral("會員卡號：P001"));
        // Two-character names are filled up to 20 with 18 spaces, and one more space separates the
        // price.
        const QString pad19(19, QLatin1Char(' '));
        QCOMPARE(out.value(7), QStringLiteral("01.紅茶") + pad19 + QStringLiteral("30 x2 =60  "));
        QCOMPARE(out.value(8), QStringLiteral("02.一二三四五六七八九十一二三四五六七八九十 125x10=1200"));
        QCOMPARE(out.value(9), QStringLiteral("03.退貨") + pad19 + QStringLiteral("5  x-1=-5  "));
        QVERIFY(out.value(7 + 98).startsWith(QStringLiteral("99.糖")));
        QVERIFY(out.value(7 + 99).startsWith(QStringLiteral("100.糖")));
        QCOMPARE(out.mid(out.size() - 3),
                 (QStringList{QString(20, QChar(0xFF3F)), QStringLiteral("合計：12152"), QStringLiteral("　")}));
        // Without a member no card line; a character outside the basic plane takes one place.
        const QStringList plain = SalesReceipt::lines(kNow, {}, {}, {line(QStringLiteral("𠀋茶"), 1, 1, 1)}, 1);
        // The first character takes two UTF-16 units but counts as one, so the name is 2 long and
        // gets 18 spaces. Without the card line the first item moves up to 6.
        QCOMPARE(plain.value(6), QStringLiteral("01.𠀋茶") + QString(18, QLatin1Char(' ')) + QStringLiteral(" 1  x1 =1   "));
        // Cutting goes by characters too, so a pair of units is never split in the middle.
        QCOMPARE(SalesReceipt::field(QStringLiteral("𠀋𠀋𠀋"), 2), QStringLiteral("𠀋𠀋"));
    }

    // ---- the catalogue ---------------------------------------------------------

    void catalogueByRowId()
    {
        // Another station deleted the first category meanwhile: renaming the
        // second changes the second, and the gone one is refused.
        const GoodsCatalogue::Categories listed = GoodsCatalogue::categories();
        QCOMPARE(listed.rows.size(), 2);
        // `listed` still holds both row ids, as a window would that was opened before the
        // deletion.
        exec(QStringLiteral("DELETE FROM 商品類別 WHERE rid = ?"), {listed.rows[0].rowId});
        QVERIFY(GoodsCatalogue::renameCategory(listed.rows[1].rowId, QStringLiteral("點心")));
        QVERIFY(GoodsCatalogue::renameCategory(listed.rows[0].rowId, QStringLiteral("X")).refused());
        QCOMPARE(GoodsCatalogue::categories().rows.value(0).name, QStringLiteral("點心"));
        // Its items keep the old name.
        QCOMPARE(GoodsCatalogue::items(kSnacks).rows.size(), 1);
        // Items store the category by name, so a renamed category starts out empty and its old
        // items are found under the old name only.
        QCOMPARE(GoodsCatalogue::items(QStringLiteral("點心")).rows.size(), 0);

        // A name of blanks counts as empty.
        QCOMPARE(GoodsCatalogue::addCategory(QStringLiteral("  ")).message, GoodsCatalogue::kNoCategoryName);
        QCOMPARE(GoodsCatalogue::addItem({QString(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1")}).message,
                 GoodsCatalogue::kNoCategory);
        QCOMPARE(GoodsCatalogue::addItem({kDrinks, QString(), QStringLiteral("1"), QStringLiteral("1")}).message,
                 GoodsCatalogue::kNoItemName);
        QCOMPARE(GoodsCatalogue::changeItem(tea, {kDrinks, QStringLiteral("紅茶"), QStringLiteral("三十"), QString()},
                                            *GoodsCatalogue::item(tea).item)
                     .message,
                 QStringLiteral("單價必須是整數!!"));
        // The decimal is refused, not rounded.
        QCOMPARE(GoodsCatalogue::addItem({kDrinks, QStringLiteral("奶茶"), QString(), QStringLiteral("1.5")}).message,
                 QStringLiteral("庫存量必須是整數!!"));
        // An empty box keeps the stored value; a negative one is stored as typed.
        QVERIFY(GoodsCatalogue::changeItem(tea, {kDrinks, QStringLiteral("紅茶"), QString(), QStringLiteral("-2")},
                                             *GoodsCatalogue::item(tea).item));
        // The price box was empty and the stored 35 is kept; the test of the stock shows the typed
        // -2 instead.
        QCOMPARE(GoodsCatalogue::item(tea).item->price, std::optional<qint64>(35));
        QCOMPARE(stockOf(tea), qint64(-2));
        QVERIFY(GoodsCatalogue::removeItem(tea));
        // Removing the same row again is refused, so the caller learns that it was already gone.
        QVERIFY(GoodsCatalogue::removeItem(tea).refused());
        SalesSession s;
        (void)s.load();
        const SalesAnswer gone = s.pickItem(tea);
        QVERIFY(gone.result.refused());
    }

    // The item panel saved while another station sells the item (its
    // transaction open as the save comes): a stock left as shown keeps the
    // sale; a stock typed over the one shown is refused naming the item and
    // writes nothing.
    void anItemSavedOverASaleKeepsTheSale()
    {
        // The item as the panel showed it, with a stock of 10. It is deliberately not read again
        // for the second save, so there it is out of date.
        const GoodsCatalogue::Item shown = *GoodsCatalogue::item(tea).item;
        const QString sale = QStringLiteral("UPDATE 商品項目 SET 庫存 = 庫存 - 1 WHERE rid = ?");
        OtherStation other;
        PostingResult renamed;
        other.run(sale, {tea}, [&] {
            // The stock typed equals the one shown, so it counts as unchanged: the name is saved
            // and the stock stays at the 9 that the sale left.
            renamed = GoodsCatalogue::changeItem(tea, {kDrinks, QStringLiteral("紅茶(大)"), QString(), QStringLiteral("10")}, shown);
        });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY2(renamed, qPrintable(renamed.message));
        QCOMPARE(stockOf(tea), qint64(9));
        QCOMPARE(GoodsCatalogue::item(tea).item->name, QStringLiteral("紅茶(大)"));

        PostingResult restocked;
        other.run(sale, {tea}, [&] {
            // 20 differs from the 10 shown, so the operator meant to set it, but the stored stock
            // is no longer 10. Writing 20 would wipe out the sales made since.
            restocked = GoodsCatalogue::changeItem(tea, {kDrinks, QStringLiteral("紅茶"), QString(), QStringLiteral("20")}, shown);
        });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(restocked.reason, int(GoodsCatalogue::StockChanged));
        QCOMPARE(restocked.message, QStringLiteral("商品 ") + kDrinks + QStringLiteral(" 紅茶 已被其他工作站變更,請重新讀取"));
        QCOMPARE(stockOf(tea), qint64(8));
        // The name from the first save is still there: the refusal covers the whole change and not
        // just the stock.
        QCOMPARE(GoodsCatalogue::item(tea).item->name, QStringLiteral("紅茶(大)"));
        // Based on a fresh reading, the same stock of 20 is accepted.
        QVERIFY(GoodsCatalogue::changeItem(tea, {kDrinks, QStringLiteral("紅茶"), QString(), QStringLiteral("20")},
                                           *GoodsCatalogue::item(tea).item));
        QCOMPARE(stockOf(tea), qint64(20));
    }

    // A new shop sets up a drink and a snack, sells a tagged drink and a
    // catalogue book to a points member in points.
    void newShopSellsInPoints()
    {
        exec(QStringLiteral("DELETE FROM 商品項目"));
        exec(QStringLiteral("DELETE FROM 商品類別"));
        QVERIFY(GoodsCatalogue::addCategory(kDrinks));
        QVERIFY(GoodsCatalogue::addCategory(kSnacks));
        const qint64 latte = addItem(kDrinks, QStringLiteral("拿鐵"), QStringLiteral("45"), QStringLiteral("20"));
        const qint64 cookie = addItem(kSnacks, QStringLiteral("餅乾"), QStringLiteral("20"), QStringLiteral("8"));
        addBook(QStringLiteral("9789570002"), QStringLiteral("小說"), QStringLiteral("三體"), 40, 2, 1, 24);
        SalesSession s;
        QVERIFY(s.load());
        // Loading chooses the first category by itself, so an item can be picked without
        // chooseCategory().
        QCOMPARE(s.Category, kDrinks);
        QVERIFY(s.pickItem(latte));
        QVERIFY(s.add());
        QVERIFY(s.tag(1, {s.Lines[0].id}));
        QVERIFY(s.scanBook(QStringLiteral("9789570002")));
        QVERIFY(s.add());
        lookUpCard(s, kPointsCard);
        s.setPayInPoints(true);
        QStringList receipt;
        QVERIFY(s.receipt(kNow, &receipt));
        // The book has volume 1, yet only the title is printed: by default neither category nor
        // volume goes into the name. 拿鐵|無糖 is 5 characters, so 15 spaces fill the 20 places.
        QCOMPARE(receipt.mid(6, 3), (QStringList{QStringLiteral("會員卡號：P001"),
                                                 QStringLiteral("01.拿鐵|無糖") + QString(15, QLatin1Char(' ')) + QStringLiteral(" 45 x1 =45  "),
                                                 QStringLiteral("02.三體") + QString(18, QLatin1Char(' ')) + QStringLiteral(" 40 x1 =40  ")}));
        QCOMPARE(receipt.value(10), QStringLiteral("合計：85"));
        QVERIFY(s.checkout());
        // The tag adds a bar to the first row. Both rows end in 1, paid in points, and the book's
        // row carries its purchase price of 24 where the drink's has 45.
        QCOMPARE(salesRows(), (QStringList{QStringLiteral("店員甲|2026-03-10|飲料|拿鐵|無糖|45|1|45|P001||100|45|0|45|1"),
                                           QStringLiteral("店員甲|2026-03-10|小說|三體|40|1|40|P001|9789570002|100|40|0|24|1")}));
        QCOMPARE(stockOf(latte), qint64(19));
        QCOMPARE(stockOf(cookie), qint64(8));
        QCOMPARE(bookStock(QStringLiteral("9789570002")), qint64(1));
        // The sale came to 85: 100 - 85 = 15 points, and the spend is 300 + 85 = 385.
        QCOMPARE(points(), qint64(15));
        QCOMPARE(spend(), qint64(385));
        // After the checkout the receipt refuses.
        const SalesAnswer after = s.receipt(kNow, &receipt);
        QCOMPARE(after.messages.value(0).text, SalesReceipt::kEmptyList);
    }
};

// No window is opened here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSalesSession)
#include "tstdb_salessession.moc"
