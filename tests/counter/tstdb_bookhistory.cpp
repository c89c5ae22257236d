// One book's rental record (label, totals, lines of both rental tables) and
// the volumes of its set, split into those a member has rented and those not.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Money.h"
#include "counter/BookHistory.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace ShopRows;

namespace {

// The volume is given whole and stored in hundredths through Money, so 3 becomes 300. A set of 0
// means the book has no set number and is grouped by title instead.
void book(const QString &code, const QString &title, int volume, int set = 0, int stock = 1)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 套書, 庫存) VALUES (?, ?, ?, ?, ?)"),
         {code, title, Money::whole(volume).toColumn(), set, stock});
}

// Filled by position in the tests, so the order of the fields matters. A line that names only
// table, card, code and status gets one copy, no money and 2024-05-01 10:00.
struct Line {
    QString table, card, code, status;
    int count = 1;
    qint64 rentHundredths = 0, deductHundredths = 0;
    QString day = QStringLiteral("2024-05-01"), time = QStringLiteral("10:00:00");
};

// Both rental tables take the same columns, so one statement serves them with the table name put
// in.
void line(const Line &l)
{
    exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 租況, 數量, 租金, 扣金, 日期, 租書時間, 動作)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, '外租')")
             .arg(l.table),
         {l.card, l.code, l.status, l.count, l.rentHundredths, l.deductHundredths, l.day, l.time});
}

const QString kLive = QStringLiteral("外租內閱");
const QString kPast = QStringLiteral("外租內閱歷史");

// Flattens each volume to number, marker and code, such as 1店X1, so that one comparison covers
// content and order.
QStringList codes(const QList<SetBooks::Volume> &volumes)
{
    QStringList out;
    for (const SetBooks::Volume &v : volumes)
        out << v.volume + v.marker + v.code;
    return out;
}
}  // namespace

// SetBooks finds the volumes that belong with a scanned book, by set number or by the start of the
// title, and splits them by whether the member has rented them. BookHistory adds up and lists the
// rentals of a single code. Both have to read the current and the history table, so the tests
// spread their lines over the two.
class TestBookHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void titleKey_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        // The key is the title up to the first parenthesis or blank, whichever comes first.
        QTest::newRow("volume in parentheses") << "ABC(3)" << "ABC";
        QTest::newRow("blank before the volume") << "ABC (3)" << "ABC";
        QTest::newRow("words") << "海賊 王 外傳" << "海賊";
        // The apostrophe is dropped from the key, so the key is not always a literal start of the
        // title.
        QTest::newRow("apostrophe") << "O'Brien(2)" << "OBrien";
        QTest::newRow("one word") << "單本" << "單本";
        // Nothing stands before the parenthesis, so the key is empty;
        // setOfAnEmptyKeyIsTheBookAlone() covers what follows from that.
        QTest::newRow("begins with a parenthesis") << "(特)海賊" << "";
        QTest::newRow("empty") << "" << "";
    }
    void titleKey()
    {
        QFETCH(QString, title);
        QFETCH(QString, key);
        QCOMPARE(SetBooks::titleKey(title), key);
    }

    void codeOfRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("code");
        const SetBooks::Volume v{QStringLiteral("3"), QStringLiteral("店"), QStringLiteral("9789570000003")};
        // Takes the text from rowText() itself, so the two functions are held to the same format:
        // the code is what follows the slash.
        QTest::newRow("a volume row") << v.rowText() << "9789570000003";
        QTest::newRow("no slash") << "   3集-店" << "";
        // The code is trimmed, so blanks alone count as no code.
        QTest::newRow("blanks after the slash") << "   3集-店/   " << "";
    }
    void codeOfRow()
    {
        QFETCH(QString, row);
        QFETCH(QString, code);
        QCOMPARE(SetBooks::codeOfRow(row), code);
    }

    void rowText()
    {
        const SetBooks::Volume v{QStringLiteral("12"), QStringLiteral("借"), QStringLiteral("X1")};
        // The twenty blanks before the slash are part of the format, with the code at the far end
        // of the row.
        QCOMPARE(v.rowText(), QStringLiteral("   12集-借") + QString(20, QLatin1Char(' ')) + QStringLiteral("/X1"));
    }

    void setByTitleSplitsRentedAndNot()
    {
        book(QStringLiteral("X1"), QStringLiteral("ABC(1)"), 1);
        book(QStringLiteral("X2"), QStringLiteral("ABC(2)"), 2);
        book(QStringLiteral("X3"), QStringLiteral("ABC(3)"), 3, 0, 0);   // its only copy is out
        // The key ABC is matched as a prefix, so a volume of the other title ABCD belongs to the
        // result as well.
        book(QStringLiteral("X4"), QStringLiteral("ABCD(1)"), 1);        // the title begins with ABC too
        book(QStringLiteral("Y1"), QStringLiteral("XYZ(1)"), 1);
        // Rented long ago (history) and taken back the same day (已退) both count.
        line({kPast, QStringLiteral("V1"), QStringLiteral("X1"), QStringLiteral("已還")});
        line({kLive, QStringLiteral("V1"), QStringLiteral("X3"), QStringLiteral("已退")});
        // Another member's rental of X2 must not move it to the rented side for V1.
        line({kLive, QStringLiteral("V2"), QStringLiteral("X2"), QStringLiteral("已租")});

        const SetBooks::SetView v = SetBooks::read(QStringLiteral("V1"), QStringLiteral("X2"));
        QVERIFY(v.found);
        QCOMPARE(v.key, QStringLiteral("ABC"));
        QCOMPARE(v.setNo, 0);
        // Both lists are ordered by volume. X3 has no stock left and shows 借 where the others show
        // 店.
        QCOMPARE(codes(v.rented), (QStringList{"1店X1", "3借X3"}));
        QCOMPARE(codes(v.notRented), (QStringList{"1店X4", "2店X2"}));
        // The highest volume over both lists; here it comes from the rented side.
        QCOMPARE(v.lastVolume, QStringLiteral("3"));

        // Another member has rented none of them.
        const SetBooks::SetView other = SetBooks::read(QStringLiteral("V3"), QStringLiteral("X2"));
        QVERIFY(other.rented.isEmpty());
        // X1 to X4, including the scanned book itself; Y1 does not share the key.
        QCOMPARE(other.notRented.size(), 4);
    }

    void setBySetNumber()
    {
        // S1 and S2 share the set number but not the title, S3 shares the title but not the set.
        // With a set number present the title plays no part, so only S1 and S2 are expected.
        book(QStringLiteral("S1"), QStringLiteral("完全不同"), 1, 5);
        book(QStringLiteral("S2"), QStringLiteral("另一名"), 2, 5);
        book(QStringLiteral("S3"), QStringLiteral("完全不同"), 3, 6);
        const SetBooks::SetView v = SetBooks::read(QStringLiteral("V1"), QStringLiteral("S1"));
        QCOMPARE(v.setNo, 5);
        QCOMPARE(codes(v.notRented), (QStringList{"1店S1", "2店S2"}));
    }

    void setOfAnEmptyKeyIsTheBookAlone()
    {
        book(QStringLiteral("P1"), QStringLiteral("(特)海賊"), 1);
        // An empty key used as a prefix would match every title and bring this book in.
        book(QStringLiteral("P2"), QStringLiteral("別的書"), 1);
        const SetBooks::SetView v = SetBooks::read(QStringLiteral("V1"), QStringLiteral("P1"));
        QCOMPARE(codes(v.notRented), QStringList{"1店P1"});
    }

    void unknownCode()
    {
        const SetBooks::SetView v = SetBooks::read(QStringLiteral("V1"), QStringLiteral("NOPE"));
        QVERIFY(!v.found);
        // For an unknown code both lists are empty and found is false, so a caller can tell this
        // from a set with no rentals.
        QVERIFY(v.rented.isEmpty() && v.notRented.isEmpty());
        QVERIFY(!BookHistory::label(QStringLiteral("NOPE")));
    }

    void totalsOverBothTables()
    {
        book(QStringLiteral("T1"), QStringLiteral("某書"), 2);
        // Two copies for a rent of 30 in total: the quantity multiplies the number of rentals but
        // not the money.
        line({kPast, QStringLiteral("V1"), QStringLiteral("T1"), QStringLiteral("已還"), 2, 3000, 1000});
        line({kLive, QStringLiteral("V2"), QStringLiteral("T1"), QStringLiteral("已租"), 1, 1550, 0});
        // A different book with large figures, which would show in every total if the code were
        // not filtered.
        line({kLive, QStringLiteral("V2"), QStringLiteral("T9"), QStringLiteral("已租"), 7, 9900, 9900});
        const BookHistory::Totals t = BookHistory::totals(QStringLiteral("T1"));
        QCOMPARE(t.rentals, 3);   // the line of 2 counts twice
        // 3000 from the history table plus 1550 from the current one.
        QCOMPARE(t.rent, Money::fromHundredths(4550));
        QCOMPARE(t.deducted, Money::whole(10));
        // value_or makes an absent label fail the comparison; it does not dereference an empty
        // optional.
        QCOMPARE(BookHistory::label(QStringLiteral("T1")).value_or(QString()), QStringLiteral("某書/第2集"));

        const BookHistory::Totals none = BookHistory::totals(QStringLiteral("NEVER"));
        // SUM over no rows gives NULL in SQL, which has to arrive here as 0.
        QCOMPARE(none.rentals, 0);
        QCOMPARE(none.rent, Money());
        QCOMPARE(none.deducted, Money());
    }

    void linesOfBothTablesInOrder()
    {
        // T1 is never added to 店內書籍 in this test, so the lines must come from the rental tables
        // alone.
        line({kPast, QStringLiteral("OLD"), QStringLiteral("T1"), QStringLiteral("已還"), 1, 0, 0,
              QStringLiteral("2023-01-01")});
        line({kLive, QStringLiteral("LATE"), QStringLiteral("T1"), QStringLiteral("已還"), 1, 0, 0,
              QStringLiteral("2024-06-01"), QStringLiteral("18:00:00")});
        line({kLive, QStringLiteral("EARLY"), QStringLiteral("T1"), QStringLiteral("已還"), 1, 0, 0,
              QStringLiteral("2024-06-01"), QStringLiteral("09:00:00")});
        // Dated 2024-05-01 by default, which is older than LATE and EARLY. It still comes first,
        // because the status sorts before the date.
        line({kLive, QStringLiteral("OUT"), QStringLiteral("T1"), QStringLiteral("已租")});
        Recordset rs = BookHistory::lines(QStringLiteral("T1"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        // Fixes the number of columns and the first and last names, so a change to the column list
        // shows up here.
        QCOMPARE(rs.fieldCount(), 16);
        QCOMPARE(rs.fieldName(0), QStringLiteral("卡號"));
        QCOMPARE(rs.fieldName(15), QStringLiteral("備註"));
        QStringList cards;
        for (; !rs.isEOF(); rs.MoveNext())
            cards << rs.text(QStringLiteral("卡號"));
        // 已租 sorts before 已還 by the text; within one the newest first.
        QCOMPARE(cards, (QStringList{"OUT", "LATE", "EARLY", "OLD"}));
    }
};

QTEST_GUILESS_MAIN(TestBookHistory)
#include "tstdb_bookhistory.moc"
