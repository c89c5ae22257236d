// 行事曆: a month's rows (a leap February, several notes on a day numbered
// through the month, the entry day's marks, the label), a new note and its
// refusals, the colour value, and a delete by row id after another station
// added a note to the month.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "reports/ShopCalendar.h"

#include <QtTest>

using namespace ShopRows;

// Runs ShopCalendar against a shop database that init opens anew for every test, so row counts and
// positions can be checked as absolute numbers. The loading and deleting tests seed notes with
// direct SQL through note() and then read the month back with load, while addNote writes through
// ShopCalendar::add itself. A picked row's note is what remove takes.
class TestShopCalendar : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Bypasses ShopCalendar::add, so a test can choose any day, time and staff; symbol and colour
    // are the same for every seeded note.
    static void note(const char *day, const char *time, const char *content, const char *staff = "小王")
    {
        exec(QStringLiteral("INSERT INTO 行事曆 (員工, 日期, 時間, 符號, 顏色, 內容) VALUES (?, ?, ?, '★', 255, ?)"),
             {QString::fromUtf8(staff), QString::fromUtf8(day), QString::fromUtf8(time), QString::fromUtf8(content)});
    }
    // Flattens each row to number|day|weekday|position|content, so one list comparison covers
    // order and values. An invalid day becomes an empty field. The content goes in last, so a % in
    // it cannot be taken for a placeholder.
    static QStringList shown(const ShopCalendar::Month &m)
    {
        QStringList out;
        for (const ShopCalendar::Row &r : m.rows)
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r.number, r.day.isValid() ? r.day.toString(Qt::ISODate) : QString(), r.weekday)
                       .arg(r.position)
                       .arg(r.note ? r.note->content : QString());
        return out;
    }

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void monthOfNotes()
    {
        note("2017-04-03", "10:00:00", "早");
        note("2017-04-03", "15:30:00", "晚");
        note("2017-04-05", "09:00:00", "五日");
        note("2017-05-01", "09:00:00", "下個月");
        note("2017-03-31", "09:00:00", "上個月");
        const ShopCalendar::Month m =
            ShopCalendar::load(QDate(2017, 4, 17), QDate(2017, 4, 3), QDate(2017, 4, 24));
        QVERIFY(m.result.done());
        // April's 30 days plus one extra row for the second note on the 3rd; the notes of 31 March
        // and 1 May add none.
        QCOMPARE(m.rows.size(), 31);
        const QStringList rows = shown(m);
        // Within a day the later time comes first, so 晚 is position 1 and 早 position 2. Row
        // numbers count rows, not days: the 4th is row 5. The second note's row leaves day and
        // weekday empty, and both rows of the entry day carry ●.
        QCOMPARE(rows.mid(1, 5), QStringList({"2|2017-04-02|日|0|", "3●|2017-04-03|一|1|晚", "4●|||2|早",
                                              "5|2017-04-04|二|0|", "6|2017-04-05|三|3|五日"}));
        QCOMPARE(m.label, QStringLiteral("2017年4月,本月共30天 【今日：04-24-2017】 總計『3』則"));
        QCOMPARE(m.first, QDate(2017, 4, 1));
        QCOMPARE(m.last, QDate(2017, 4, 30));
    }

    void leapFebruaryWithoutNotes()
    {
        const ShopCalendar::Month m = ShopCalendar::load(QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 10));
        QCOMPARE(m.rows.size(), 29);
        QCOMPARE(m.rows.last().day, QDate(2024, 2, 29));
        for (const ShopCalendar::Row &r : m.rows)
            QCOMPARE(r.position, 0);
        QVERIFY(m.label.startsWith(QStringLiteral("2024年2月,本月共29天")));
        QVERIFY(m.label.endsWith(QStringLiteral("總計『0』則")));
        // The same month in a common year, with a null entry day.
        QCOMPARE(ShopCalendar::load(QDate(2023, 2, 1), {}, QDate(2023, 2, 1)).rows.size(), 28);
    }

    void addNote()
    {
        const QDateTime now(QDate(2026, 3, 10), QTime(15, 30, 5));
        QCOMPARE(ShopCalendar::add(QStringLiteral("小王"), QDate(2026, 3, 12), now, QStringLiteral("★"), {}, {}).message,
                 ShopCalendar::kNoContent);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 行事曆")), 0);
        // An empty symbol and a colour text without a number are both accepted; only the content
        // was missing above.
        QVERIFY(ShopCalendar::add(QStringLiteral("小王"), QDate(2026, 3, 12), now, QString(), QStringLiteral("x"),
                                  QStringLiteral("進貨\r\n點書")).done());
        const ShopCalendar::Month m = ShopCalendar::load(QDate(2026, 3, 1), QDate(2026, 3, 12), now.date());
        // Index 11 is 12 March, as no earlier day has a second row. The note lies on the chosen
        // day but takes its time from now, which is the 10th.
        const ShopCalendar::Row &r = m.rows.at(11);
        QVERIFY(r.note);
        QCOMPARE(r.note->time, QStringLiteral("15:30:05"));
        QCOMPARE(r.note->colour, 0);  // no colour picked: black
        QCOMPARE(r.note->content, QStringLiteral("進貨\r\n點書"));
        QCOMPARE(r.note->staff, QStringLiteral("小王"));
    }

    void colourValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("purple") << "12583104" << qint64(12583104);
        QTest::newRow("leading number") << "255abc" << qint64(255);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("no number") << "紅" << qint64(0);
    }
    void colourValue()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(ShopCalendar::colourValue(text), value);
        // Red is the lowest byte, green the next, blue the third: 16711680 is 255 × 65536 and
        // 32768 is 128 × 256.
        QCOMPARE(ShopCalendar::blue(16711680), 255);
        QCOMPARE(ShopCalendar::green(32768), 128);
        QCOMPARE(ShopCalendar::red(128), 128);
    }

    void deleteAfterAnotherStationAdded()
    {
        note("2026-03-05", "10:00:00", "甲");
        note("2026-03-06", "10:00:00", "乙");
        const ShopCalendar::Month m = ShopCalendar::load(QDate(2026, 3, 1), {}, QDate(2026, 3, 10));
        // A copy of the row, holding the row id as it was before the other station writes.
        const ShopCalendar::Row picked = m.rows.at(5);  // 2026-03-06, the month's second note
        QCOMPARE(picked.position, 2);
        // Another station writes a note before it in the month's order.
        note("2026-03-01", "08:00:00", "丙", "小李");
        QVERIFY(ShopCalendar::deleteQuestion(*picked.note).contains(QStringLiteral("乙")));
        const PostingResult removed = ShopCalendar::remove(picked.note);
        QVERIFY2(removed.done(), qPrintable(removed.message + QStringLiteral(" rid %1").arg(picked.note->rowId)));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 行事曆 WHERE 內容 = '乙'")).toLongLong(), 0);
        // 甲 and 丙 remain.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 行事曆")), 2);
        // And that station deletes it a second time: nothing else goes.
        QCOMPARE(ShopCalendar::remove(picked.note).message, ShopCalendar::kAlreadyGone);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 行事曆")), 2);
        QCOMPARE(ShopCalendar::remove(std::nullopt).message, ShopCalendar::kNothingPicked);
    }
};

QTEST_GUILESS_MAIN(TestShopCalendar)
#include "tstdb_shopcalendar.moc"
