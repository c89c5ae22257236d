// The detailed shift report's engine: each section's rows, totals and boxes
// from a small shop, the range and staff variants with their bounds, and the
// two files it writes.
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "db/BackgroundJob.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "reports/ShiftReport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace ShiftReport;
using ShopRows::exec;

namespace {
// The tests' fixed day, also the last of its month. Day and month ranges both end on it, and a
// date-time check can use the next midnight, 2024-03-01, as the first moment outside either.
const QDate kDay(2024, 2, 29);  // a leap day
const QString kStaff = QStringLiteral("小美");
const QString kOther = QStringLiteral("阿強");

// Rounds instead of cutting, because a decimal amount is rarely exact in a double: 0.29 * 100
// comes out just under 29 and a plain cast would store 28. Examples from the tests: 7.5 gives 750
// and 12.5 gives 1250.
qint64 h(double amount) { return qRound64(amount * 100); }  // a money column's hundredths

// A rental line; amounts in 元 (or points), written as hundredths.
void rental(const QString &table, const QString &staff, const QString &day, const QString &state,
            const QString &cls, double rent, double cut = 0, const QString &returned = {},
            const QString &action = QStringLiteral("外租"), const QVariant &rate = 100,
            const QString &title = QStringLiteral("海賊"), const QString &code = {}, const QString &plan = {})
{
    // The table name goes in with arg because a name cannot be bound; the other varying values are
    // bound, twelve of them, in the order of the question marks and not of the parameters. The
    // volume is stored in hundredths like the money, so 300 shows as 第3集. An empty return day is
    // bound as a typed null, which keeps the line out of the sections that read the return day.
    exec(QStringLiteral("INSERT INTO %1 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作, "
                        "備註, 優惠碼, 方案備註, 折數, 還書日期, 限還日期, 限還書箱) VALUES "
                        "(?, ?, ?, 'A001', ?, ?, '漫畫', 300, 1, ?, ?, ?, '', ?, ?, ?, ?, '2024-03-03', '2024-03-04')")
             .arg(table),
         {staff, day, state, cls, title, h(rent), h(cut), action, code, plan, rate,
          returned.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(returned)});
    // A line taken back, as the temporary return writes it: its rent leaves
    // the takings by a row of the take-back's day (here the line's own).
    if (state == QStringLiteral("已退") && (cls == QStringLiteral("零租") || cls == QStringLiteral("內閱")))
        exec(QStringLiteral("INSERT INTO 臨時退書記錄 (員工, 日期, 卡號, 會員類別, 租書日期, 租金) "
                            "VALUES (?, ?, 'A001', ?, ?, ?)"),
             {staff, (returned.isEmpty() ? day : returned) + QStringLiteral(" 18:00:00"), cls, day, h(rent)});
}

// The base filter that the tests adjust. The staff name is filled in even when byStaff is false,
// so the flag alone decides whether the rows are narrowed to one person.
Filter dayFilter(bool byStaff = false, const QDate &day = kDay)
{
    Filter f;
    f.byStaff = byStaff;
    f.staff = kStaff;
    f.range = Range::Day;
    // Setting the four dates together lets a test change the range and nothing else: Month then
    // covers the whole of the day's month, and Period covers the single day.
    f.day = f.month = f.from = f.to = day;
    return f;
}

// A null with a type, for binding to 付款方式. It makes a reading recorded without a payment mode,
// where the remark has to decide between money and points.
const QVariant kNullMode{QMetaType::fromType<qlonglong>()};

// Compares the end of a line so that an expected text may leave out what comes before it, such as
// the row number and the staff name. One matching line is enough; an empty list gives false.
bool hasLineEnding(const QStringList &lines, const QString &end)
{
    for (const QString &l : lines)
        if (l.endsWith(end))
            return true;
    return false;
}

// The stored amount as text, so a box that was not touched reads "0". Tests that must tell a
// left-out section from a true 0 use boxText instead, which can come back empty.
QString box(const Result &r, int i) { return r.boxes[size_t(i)].text(); }

// Finds a section by its exact title. The pointer leads into r.sections, so it holds only while
// that Result lives and its sections stay unchanged. A section that listed no rows is absent from
// the Result and gives nullptr, which is how callers check that it was left out.
const SectionOut *section(const Result &r, const QString &title)
{
    for (const SectionOut &s : r.sections)
        if (s.title == title)
            return &s;
    return nullptr;
}

// A year of every log the report reads, 2023-03-01 to 2024-02-29 and a few
// days either side: each table's columns filled by their kind (nulls, odd
// amounts, markup and every class and state the sections tell apart among
// them), many rows a table, the rental tables most.
const QDate kYearFirst(2023, 3, 1);
// The last day of a year that holds a leap day: 365 days after kYearFirst, so 366 days with both
// ends counted.
const QDate kYearLast(2024, 2, 29);

// Runs round the list: with seven choices, index 9 takes the third. The list must not be empty and
// the index not negative, or the remainder is no valid position. Callers name T themselves, since
// a braced list gives the compiler nothing to deduce it from.
template <typename T>
QVariant pick(const QList<T> &choices, int i)
{
    return QVariant::fromValue(choices.at(i % choices.size()));
}

// Gives one column's value for a generated row, from the row index i, the column's position k
// among the filled ones and the row's day. Nothing here is random: the year's reports are compared
// with stored files byte for byte, so a changed formula, list or order of choices changes the
// expected output. Columns with a meaning to the report are matched by name first, and the rest
// fall through to their type.
QVariant yearValue(const Column &c, int i, int k, const QDate &day)
{
    // The columns of no special meaning each run through their values apart.
    const int g = i + 5 * k;
    // Nulls carry the column's kind, text or integer, instead of being plain invalid variants.
    const QVariant nullText(QMetaType::fromType<QString>());
    const QVariant nullInt(QMetaType::fromType<qlonglong>());
    const QString &n = c.name;
    // A date-time column gets an hour from 9 to 22 and a minute from the row index, both padded to
    // two digits: index 20 gives 15:20:00. The padding matters because these values are compared
    // and sorted as text in this form.
    if (n == QStringLiteral("日期"))
        return c.type == ColType::DateTime
                   ? QVariant(day.toString(Qt::ISODate) + QStringLiteral(" %1:%2:00").arg(9 + i % 14, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')))
                   : QVariant(day.toString(Qt::ISODate));
    // One row in three belongs to the other staff member, so the report by staff has rows to leave
    // out in the same tables.
    if (n == QStringLiteral("員工"))
        return i % 3 == 0 ? kOther : kStaff;
    // Cards run from A000 to A007, but fillYear enters members for A000 to A005 alone. Index 14
    // therefore gives A006, a card without a member row, and index 12 gives an empty card.
    if (n == QStringLiteral("卡號"))
        return i % 13 == 12 ? QStringLiteral("") : QStringLiteral("A%1").arg(i % 8, 3, 10, QLatin1Char('0'));
    // 類別 shares this list although in some tables it is not a member's class: in 商品銷售 it is the
    // goods' category, so the generated sales carry class names there. The last choice is empty,
    // for a walk-in without a class.
    if (n == QStringLiteral("會員類別") || n == QStringLiteral("類別"))
        return pick<QString>({QStringLiteral("點數"), QStringLiteral("零租"), QStringLiteral("內閱"),
                                             QStringLiteral("包月"), QStringLiteral("計時"), QStringLiteral("包時"),
                                             QStringLiteral("")}, i);
    // 已退 stands twice in the list so that lines taken back are common enough to meet the classes
    // 零租 and 內閱, which get take-back rows at the end of fillYear. Index 1 is such a line: 已退 with
    // 零租.
    if (n == QStringLiteral("租況"))
        return i % 11 == 10 ? nullText
                            : pick<QString>({QStringLiteral("已租"), QStringLiteral("已退"), QStringLiteral("臨退"),
                                             QStringLiteral("續租"), QStringLiteral("已退"), QStringLiteral("")}, i);
    if (n == QStringLiteral("動作"))
        return pick<QString>({QStringLiteral("外租"), QStringLiteral("內閱"), QStringLiteral("外租")}, i);
    if (n == QStringLiteral("優惠碼"))
        return i % 9 == 8 ? nullText : pick<QString>({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral(""), QStringLiteral("C")}, i);
    // Two orders in three are still open (N). Those are the ones for which fillYear later copies a
    // deposit row.
    if (n == QStringLiteral("取書"))
        return pick<QString>({QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")}, i);
    // A 書況 declared as text takes its codes here, and a numeric one is handled further down. This
    // test has to stay ahead of that one, which looks at the name alone and would put integers
    // into the text column.
    if (n == QStringLiteral("書況") && c.type == ColType::Text)
        return pick<QString>({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("3")}, i);
    // A null rate in one row of seven covers lines stored without one; for a temporary return the
    // report reads such a line as 100.
    if (n == QStringLiteral("折數"))
        return i % 7 == 6 ? nullInt : pick<qlonglong>({100, 70, 90, 85}, i);
    // Flags of 0, 1 and null. The null matters apart from 0: a null 付款方式 sends a timed reading to
    // its remark, and a null 收入 is summed with the 1s, as the book conditions row of sections_data
    // shows.
    if (n == QStringLiteral("收入") || n == QStringLiteral("轉欠") || n == QStringLiteral("付款方式"))
        return i % 5 == 4 ? nullInt : QVariant(qlonglong(i % 2));
    // Mode 2 and the null have no terms text of their own, so the year also holds plans whose
    // terms stay empty. Index 2 gives 2, index 3 gives null and index 4 gives 1.
    if (n == QStringLiteral("模式"))
        return i % 4 == 3 ? nullInt : QVariant(qlonglong(i % 3));
    // Runs from 0 to 6 with a null in one row of eight, which goes past the plan numbers that have
    // a name, so unnamed plans are listed too.
    if (n == QStringLiteral("方案") || n == QStringLiteral("書況"))
        return i % 8 == 7 ? nullInt : QVariant(qlonglong(i % 7));
    // The columns the sections sort by are never null: the backends place
    // nulls apart (SQLite first, PostgreSQL last).
    const bool sorted = n == QStringLiteral("書名") || n == QStringLiteral("書籍類別");
    // Columns without a rule of their own are filled by type, from g instead of i. As g moves on
    // by 5 for each column, two neighbouring text columns of one row do not show the same choice.
    switch (c.type) {
    case ColType::Text:
        // A sorted column skips the null and takes its turn in the list: g = 9 then gives the
        // fourth choice, an empty text. The choices hold markup and quotes for the page's
        // escaping, full-width letters, and "VIP 卡", which in a remark can turn a timed reading
        // without a mode into a points payment.
        return g % 10 == 9 && !sorted ? nullText
                           : pick<QString>({QStringLiteral("海賊"), QStringLiteral("<b>&鬼滅</b>"), QStringLiteral("VIP 卡"),
                                            QStringLiteral(""), QStringLiteral("ＡＢＣ \"引\""), QStringLiteral("進擊-%1").arg(g)}, g);
    case ColType::Int:
        // From -20 to 179, so negative counts and zero-crossing sums occur: g = 1 gives 17 and g =
        // 0 gives -20.
        return g % 6 == 5 ? nullInt : QVariant(qlonglong((g * 37) % 200 - 20));
    case ColType::Money:
        // Hundredths from -5000 to 94999, mostly with a fraction to print: g = 1 gives 7347, shown
        // as 73.47, and g = 0 gives -50.
        return g % 6 == 5 ? nullInt : QVariant(qlonglong((g * 12347) % 100000 - 5000));
    case ColType::Date:
        // Up to 19 days after the row's own day, so due and return dates can fall past the end of
        // the range although the row itself lies inside it. One value in four is null, for dates
        // not yet known.
        return g % 4 == 3 ? nullText : QVariant(day.addDays(g % 20).toString(Qt::ISODate));
    case ColType::DateTime:
        return g % 4 == 3 ? nullText : QVariant(day.addDays(g % 20).toString(Qt::ISODate) + QStringLiteral(" 12:00:00"));
    case ColType::Time:
        return QStringLiteral("10:%1:00").arg(g % 60, 2, 10, QLatin1Char('0'));
    // An identity column gets no value here; fill leaves it out of the INSERT and the database
    // numbers the row.
    case ColType::Identity:
        break;
    }
    return {};
}

// Fills an empty shop with the same year each time. Members and source rows go in first, because
// the deposit and take-back rows at the end are selected from them. Any change to the counts, the
// salts or the order alters the reports, and the stored year files would no longer match.
void fillYear()
{
    // The order is part of the data: the salt grows by 3 with each table, from 14 for 購點記錄 to 74
    // for 預購記錄. A table put in the middle would shift the values of those after it.
    const QStringList logs = {
        QStringLiteral("購點記錄"), QStringLiteral("購包記錄"), QStringLiteral("折數記錄"), QStringLiteral("租欠還金"),
        QStringLiteral("商品銷售"), QStringLiteral("計時記錄"), QStringLiteral("押金記錄"), QStringLiteral("退押金記錄"),
        QStringLiteral("租書折扣"), QStringLiteral("續租記錄"), QStringLiteral("零租扣押金記錄"), QStringLiteral("進書"),
        QStringLiteral("退書"), QStringLiteral("書況記錄"), QStringLiteral("點數異動記錄"), QStringLiteral("包月異動記錄"),
        QStringLiteral("店內支出記錄"), QStringLiteral("會員入方案記錄"), QStringLiteral("租欠異動記錄"),
        QStringLiteral("滿額折扣記錄"), QStringLiteral("預購記錄")};
    // The distance in days, 365. The spread of days below uses span + 1 so that the last day
    // itself can also be reached.
    const int span = int(kYearFirst.daysTo(kYearLast));
    // Writes a table's rows straight from its schema definition, so a column added to the schema
    // is filled without a change here, and by that moves the k of the columns after it. An unknown
    // table name stops the program at once.
    const auto fill = [&](const QString &table, int rows, int salt) {
        const TableDef *def = Schema::table(table);
        if (!def)
            qFatal("no table %s", qPrintable(table));
        // A column the year's rows were written before (a rental's part owed)
        // keeps its default, so every other column takes the values it had.
        const bool rentals = table.startsWith(QStringLiteral("外租內閱"));
        // Decides both which columns are named and which get a value, so the question marks and
        // the bound values agree in number and order. The row id is left to the database, and the
        // later ORDER BY rid reads the rows back in the order they went in.
        const auto filled = [rentals](const Column &c) {
            return c.type != ColType::Identity && c.name != kRowId && !(rentals && c.name == QStringLiteral("轉欠"));
        };
        QStringList names, marks;
        for (const Column &c : def->columns)
            if (filled(c))
                names << c.name, marks << QStringLiteral("?");
        // One statement serves the whole table; only the bound values change from row to row.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        // In each run of fifteen rows, four sit at or just outside the ends of the year and the
        // others are scattered by a stride of 97 days round the 366. Row 4, for example, lands 4 *
        // 97 % 366 = 22 days in, on 2023-03-23.
        for (int r = 0; r < rows; ++r) {
            // The salt starts each table at another point of the value cycles: with salt 5 the
            // first row takes the values of index 5. The day is reckoned from r instead, so the
            // boundary rows stay at the same places in each table.
            const int i = r + salt;
            // Every few rows a day just outside the year, and the bounds themselves.
            const QDate day = r % 15 == 0   ? kYearFirst.addDays(-1 - r % 3)
                              : r % 15 == 1 ? kYearLast.addDays(1 + r % 2)
                              : r % 15 == 2 ? kYearFirst
                              : r % 15 == 3 ? kYearLast
                                            : kYearFirst.addDays((r * 97) % (span + 1));
            QVariantList values;
            // Counts filled columns alone. A skipped column does not move k, and so leaves the
            // values of the columns after it as they are.
            int k = 0;
            for (const Column &c : def->columns)
                if (filled(c))
                    values << yearValue(c, i, k++, day);
            exec(sql, values);
        }
    };
    // All the rows go in under one transaction, and the selects that build the deposit and
    // take-back rows read what was inserted earlier within it.
    Transaction tx;
    // Members with even numbers are 零租 and those with odd ones 點數. Their deposits rise by 10.50 a
    // card, from 0 to 52.50, together 157.50. The angle brackets in the names have to come out
    // escaped on the page.
    for (int k = 0; k < 6; ++k)
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金) VALUES (?, ?, ?, ?)"),
             {QStringLiteral("A%1").arg(k, 3, 10, QLatin1Char('0')), QStringLiteral("會員<%1>").arg(k),
              k % 2 ? QStringLiteral("點數") : QStringLiteral("零租"), qlonglong(k * 1050)});
    // Rentals are read from two tables, the history and the current one. The different salts keep
    // the second from being a copy of the first's opening rows.
    fill(QStringLiteral("外租內閱歷史"), 100, 0);
    fill(QStringLiteral("外租內閱"), 70, 5);
    // The salt is raised before it is used, so the first log gets 14 and not 11.
    int salt = 11;
    for (const QString &table : logs)
        fill(table, 24, salt += 3);
    // The deposits of the open orders, each dated as its order, as the
    // schema step gives an earlier shop's orders.
    exec(QStringLiteral("INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) "
                        "SELECT 員工, 日期, 卡號, rid, 訂金, '收訂金' FROM 預購記錄 WHERE 取書 = 'N' ORDER BY rid"));
    // The lines taken back, each with its take-back row dated as the line,
    // as the schema step gives an earlier shop's: every day keeps its figure.
    for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")})
        exec(QStringLiteral("INSERT INTO 臨時退書記錄 (員工, 日期, 卡號, 會員類別, 國際書碼, 租書日期, 租金) "
                            "SELECT 員工, 日期 || ' 00:00:00', 卡號, 會員類別, 國際書碼, 日期, COALESCE(租金, 0) FROM %1 "
                            "WHERE 租況 = '已退' AND 會員類別 IN ('零租', '內閱') AND 日期 IS NOT NULL ORDER BY rid")
                 .arg(table));
    // A failed commit ends the program: fillYear returns nothing its callers could test, and a
    // report over missing rows would show up as a puzzling difference in the files.
    if (!tx.commit())
        qFatal("the year's rows: %s", qPrintable(shopDb().lastError()));
}

// The whole year as a period, with stock in and supplier returns switched together. Day and month
// keep the values of dayFilter, but the Period range goes by from and to.
Filter yearFilter(bool byStaff, bool withStock)
{
    Filter f = dayFilter(byStaff);
    f.range = Range::Period;
    f.from = kYearFirst;
    f.to = kYearLast;
    f.withStockIn = f.withReturns = withStock;
    return f;
}

// The raw bytes, with no decoding, so line endings and encoding take part in a comparison. A file
// that cannot be opened gives an empty array, and two of those would compare equal; callers have
// to make sure first that the expected file is there.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Runs the report engine against a real shop database, one fresh shop for each test and each of
// its data rows. Tests put rows in by SQL, call run or runIntoFiles, and read the boxes, sections
// and files. As no rows carry over, the first row of a table can be counted on to have id 1, which
// the pre-order rows use.
class TestShiftReport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // Qt Test calls this before each data row as well as each plain test, so a row may insert the
    // same cards as the row before it.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The clock is held at a fixed moment because the page prints the time it was made; the
        // file test expects 02-29-2024 21:30:05, and the year's page is compared byte for byte.
        Clock::set(QDateTime(kDay, QTime(21, 30, 5)));
    }
    // Runs after a failed test too, so neither the fixed clock nor the shop reaches the next one.
    void cleanup()
    {
        Clock::reset();
        shop.reset();
    }

    // The day within the month is meant to have no effect: the inputs are a 10th, a 28th and a
    // 1st, and each must widen to its whole month, with February's end depending on the year.
    void periodTexts_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("leap February") << QDate(2024, 2, 10) << "2024-02-01" << "2024-02-29";
        QTest::newRow("February") << QDate(2023, 2, 28) << "2023-02-01" << "2023-02-28";
        QTest::newRow("31 days") << QDate(2024, 12, 1) << "2024-12-01" << "2024-12-31";
    }
    void periodTexts()
    {
        QFETCH(QDate, month);
        QFETCH(QString, first);
        QFETCH(QString, last);
        Filter f = dayFilter(true);
        f.month = month;
        f.range = Range::Month;
        // Worked out once and used for both texts below, since the period comes from the dates and
        // not from the staff choice.
        const Period p = periodOf(f);
        QCOMPARE(p.monthFirst, first);
        QCOMPARE(p.monthLast, last);
        QCOMPARE(rangeText(f, p), kStaff + QStringLiteral("/") + first + QStringLiteral("～") + last);
        // The name stays in the filter, yet it must vanish from the text as soon as the flag is
        // off.
        f.byStaff = false;
        QCOMPARE(rangeText(f, p), first + QStringLiteral("～") + last);
    }

    // One kind of row on the day: the boxes it fills and a line of the text file.
    void sections_data()
    {
        // Each row holds SQL to run, box numbers, the texts expected in those boxes in the same
        // order, and the end of one line of the text file. The boxes and values lists must be of
        // equal length, because the test walks them by one index.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("line");

        // The price and the points given are stored whole, while the old and new balances are
        // hundredths: 500 prints as 500 but 1000 as 10 and 56000 as 560. Box 0 adds the two
        // purchases, 500 + 300, and boxes 1 and 21 must stay at 0 because they belong to other
        // kinds of purchase.
        QTest::newRow("points purchases")
            << QStringList{"INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('A001', '王一')",
                           "INSERT INTO 購點記錄 (員工, 日期, 卡號, 購買金額, 配發點數, 原點數, 新點數, 原折數, 新折數) "
                           "VALUES ('小美', '2024-02-29', 'A001', 500, 550, 1000, 56000, 100, 90)",
                           "INSERT INTO 購點記錄 (員工, 日期, 卡號, 購買金額, 配發點數) VALUES ('小美', '2024-02-29', "
                           "'A002', 300, 300)"}
            << QList<int>{0, 1, 21} << QStringList{"800", "0", "0"}
            << "　購：500元　550點　原點：10　新點：560　原折：100　新折：90";
        // Listed with an empty name, as the monthly and discount purchases are.
        QTest::newRow("purchase of a card without member")
            << QStringList{"INSERT INTO 購點記錄 (員工, 日期, 卡號, 購買金額, 配發點數) VALUES ('小美', '2024-02-29', "
                           "'Z9', 200, 200)"}
            << QList<int>{0} << QStringList{"200"} << "1　員工：小美　卡號：Z9()　日期：2024-02-29  ";
        // Goes to box 1 alone; box 0, the points purchases, is checked to stay at 0.
        QTest::newRow("monthly purchase")
            << QStringList{"INSERT INTO 購包記錄 (員工, 日期, 卡號, 購買金額, 配發月數, 原期限, 原書數, 新期限, 新書數) "
                           "VALUES ('小美', '2024-02-29', 'B1', 600, 1, '2024-02-01', 20, '2024-03-01', 30)"}
            << QList<int>{0, 1} << QStringList{"0", "600"}
            << "　購：600元　1個月　原期限：2024-02-01　原書數：20　新期限：2024-03-01　新書數：30";
        QTest::newRow("discount card")
            << QStringList{"INSERT INTO 折數記錄 (員工, 日期, 卡號, 元, 折數, 月份, 開始日期, 結束日期) VALUES "
                           "('小美', '2024-02-29', 'C1', 100, 90, 3, '2024-02-29', '2024-05-29')"}
            << QList<int>{21} << QStringList{"100"}
            << "　購：100元　90％　月數：3　原截止：2024-02-29　新截止：2024-05-29";
        // The balance left is worked out for the line: 40000 and 15000 hundredths are 400 owed and
        // 150 paid, which leaves 250. Box 8 takes the paid amount.
        QTest::newRow("arrears left")
            << QStringList{"INSERT INTO 租欠還金 (員工, 日期, 卡號, 原欠, 清還) VALUES ('小美', '2024-02-29', 'A001', "
                           "40000, 15000)"}
            << QList<int>{8} << QStringList{"150"}
            << "1　員工：小美　A001　2024-02-29　租欠金額：400元　本次清付金額：150　尚差餘額：250元　";
        // 現點 sends a sale to its box: 0 is money, the 60 in box 9, and 1 is points, the 40 in box
        // 35. The amounts in this table are whole and not hundredths.
        QTest::newRow("money and points sales")
            << QStringList{"INSERT INTO 商品銷售 (員工, 日期, 類別, 項目, 單價, 數量, 金額, 卡號, 原價, 折數, 折扣, 現點) "
                           "VALUES ('小美', '2024-02-29', '飲料', '紅茶', 30, 2, 60, 'A001', 60, 100, 0, 0)",
                           "INSERT INTO 商品銷售 (員工, 日期, 類別, 項目, 單價, 數量, 金額, 卡號, 原價, 折數, 折扣, 現點) "
                           "VALUES ('小美', '2024-02-29', '飲料', '綠茶', 20, 2, 40, 'A001', 50, 80, 10, 1)"}
            << QList<int>{9, 35} << QStringList{"60", "40"}
            << "員工：小美　飲料 - 紅茶　2024-02-29　30元x2=60元　(A001) {原價:60,折數:100,折扣:0元}";
        // Box 15 is read from the members' own rows, 300 + 200.50, and not from the day's
        // movements, which fill 16 (taken) and 17 (handed back). The line works out what stays in
        // the shop: 300 - 100 = 200.
        QTest::newRow("deposits")
            << QStringList{"INSERT INTO 客戶資料 (卡號, 姓名, 押金) VALUES ('A001', '王一', 30000)",
                           "INSERT INTO 客戶資料 (卡號, 姓名, 押金) VALUES ('A002', '王二', 20050)",
                           "INSERT INTO 押金記錄 (員工, 日期, 卡號, 類別, 押金) VALUES ('小美', '2024-02-29', 'A002', "
                           "'零租', 10000)",
                           "INSERT INTO 退押金記錄 (員工, 日期, 卡號, 類別, 原押金, 退押金) VALUES ('小美', "
                           "'2024-02-29', 'A001', '零租', 30000, 10000)"}
            << QList<int>{15, 16, 17} << QStringList{"500.5", "100", "100"}
            << "1　員工：小美　2024-02-29 - 卡號：A001　零租 原押金：300元　退押金：100元　店餘押金：200元";

        // The second half.
        // Given at checkout and given back by a temporary return: the two net to 0.
        QTest::newRow("rental discounts net")
            << QStringList{"INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES "
                           "('小美', '2024-02-29', 'A001', '零租', 5000, 80, 4000, '0')",
                           "INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES "
                           "('小美', '2024-02-29', 'A001', '零租', 5000, 80, 4000, '1')",
                           "INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES "
                           "('小美', '2024-02-29', 'P1', '點數', 1000, 50, 500, '0')",
                           "INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES "
                           "('小美', '2024-02-29', 'P1', '點數', 1000, 120, 1200, '0')"}
            << QList<int>{18, 19} << QStringList{"0", "3"}
            << "零租 原租金：50元　折：80　租金：40元 差額：10 租況：*刷退*";
        // Amounts past a 16-bit whole number count in full.
        QTest::newRow("rental discount past 32767")
            << QStringList{"INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES "
                           "('小美', '2024-02-29', 'A001', '零租', 4000000, 0, 0, '0')",
                           "INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) VALUES "
                           "('小美', '2024-02-29', 'P1', '點數', 3500050, 10, 50, '0')"}
            << QList<int>{18, 19} << QStringList{"40000", "35000"}
            << "點數 原租點：35000.5點　折：10　租點：0.5點 差額：35000 租況：<正常>";
        // The class decides which column counts. The 點數 renewal adds its 5 points to box 20; the
        // 零租 one adds its rent of 30 to box 2, and its 9900 in 扣點 must not reach box 20.
        QTest::newRow("renewals")
            << QStringList{"INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 國際書碼, 書名, 限還日期, 續租日期, 點數, 扣點, "
                           "餘點, 租金, 備註) VALUES ('小美', '2024-02-29', 'P1', '點數', '978', '海賊', '2024-03-02', "
                           "'2024-02-29', 2000, 500, 1500, 0, '逾期')",
                           "INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 國際書碼, 書名, 限還日期, 續租日期, 點數, 扣點, "
                           "餘點, 租金) VALUES ('小美', '2024-02-29', 'A001', '零租', '979', '火影', '2024-03-02', "
                           "'2024-02-29', 9900, 9900, 0, 3000)"}
            << QList<int>{2, 20} << QStringList{"30", "5"}
            << " 書籍：978 海賊 限還日期：2024-03-02 續租日期：2024-02-29 原點：20 扣：5 餘點：15 備註：逾期";
        // Box 22 holds the rent paid out of a deposit, 1500 hundredths as 15, which the revenue
        // total takes off because the deposit was counted when it was taken.
        QTest::newRow("rent from deposit")
            << QStringList{"INSERT INTO 零租扣押金記錄 (員工, 日期, 卡號, 類別, 租金, 原押金, 餘押金, 備註) VALUES "
                           "('小美', '2024-02-29', 'A001', '零租', 1500, 10000, 8500, '')"}
            << QList<int>{22} << QStringList{"15"} << " 租金：15 原押金：100 餘押金：85 備註：";
        // 收入 splits the amounts: the row with 0 gives the 50 of box 24, while the rows with 1 and
        // with null give 30 + 5 = 35 in box 23. The volume 200 prints as 第2集, and the price 1000
        // as 10, so that 10 at 50% makes 5.
        QTest::newRow("book conditions")
            << QStringList{"INSERT INTO 書況記錄 (員工, 日期, 對象, 卡號, 書名, 集數, 訂價, 折數, 金額, 書況, 收入) VALUES "
                           "('小美', '2024-02-29', 1, 'A001', '海賊', 300, 10000, 50, 5000, 1, 0)",
                           "INSERT INTO 書況記錄 (員工, 日期, 對象, 卡號, 書名, 集數, 訂價, 折數, 金額, 書況, 收入) VALUES "
                           "('小美', '2024-02-29', 1, 'A001', '火影', 1, 6000, 50, 3000, 2, 1)",
                           "INSERT INTO 書況記錄 (員工, 日期, 對象, 卡號, 書名, 集數, 訂價, 折數, 金額, 書況, 收入) VALUES "
                           "('小美', '2024-02-29', 1, 'A001', '鬼滅', 200, 1000, 50, 500, 7, NULL)"}
            << QList<int>{23, 24} << QStringList{"35", "50"} << "1/A001　鬼滅 - 第2集　2024-02-29　10x50%=5　元(-轉欠)";
        // The box order is the reverse of the line's: box 25 sums the new points, 150 + 0, and box
        // 26 the old ones, 100 + 40, while the text names the old total first. The row at 23:59:59
        // must still count as the day's.
        QTest::newRow("points changes")
            << QStringList{"INSERT INTO 點數異動記錄 (員工, 日期, 卡號, 原點數, 異點數, 備註) VALUES "
                           "('小美', '2024-02-29 23:59:59', 'P2', 10000, 15000, '補點')",
                           "INSERT INTO 點數異動記錄 (員工, 日期, 卡號, 原點數, 異點數, 備註) VALUES "
                           "('小美', '2024-02-29 08:00:00', 'P1', 4000, 0, '')"}
            << QList<int>{25, 26} << QStringList{"150", "140"} << "　總原點數：140點　/　總異點數：150點";
        QTest::newRow("expenses")
            << QStringList{"INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額, 內容) VALUES "
                           "('小美', '2024-02-29 10:00:00', '文具', 12000, '膠帶')",
                           "INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額, 內容) VALUES "
                           "('小美', '2024-02-29 18:00:00', '飲料', 3000, '')"}
            << QList<int>{27} << QStringList{"150"} << "　店內支出　計：2項　/　金額：150元";
        // As with the points changes, the lower box has the new amounts (30: 150 + 0) and the next
        // one the old (31: 100 + 40). A change down to 0 is a row like the others and keeps its
        // old amount in the sum.
        QTest::newRow("arrears changes")
            << QStringList{"INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠, 備註) VALUES "
                           "('小美', '2024-02-29 12:00:00', 'A002', 10000, 15000, '')",
                           "INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠, 備註) VALUES "
                           "('小美', '2024-02-29 12:00:00', 'A001', 4000, 0, '清')"}
            << QList<int>{30, 31} << QStringList{"150", "140"} << "　總原租欠：140點　/　總異租欠：150金";
        // A card without a member row counts as any class but 點數: money.
        QTest::newRow("spend discounts")
            << QStringList{"INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES ('P1', '點一', '點數')",
                           "INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES ('A001', '王一', '零租')",
                           "INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES ('M1', '包一', '包月')",
                           "INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) VALUES "
                           "('小美', '2024-02-29 09:00:00', 'P1', 10000, 1000, 9000)",
                           "INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) VALUES "
                           "('小美', '2024-02-29 09:00:00', 'A001', 10000, 2000, 8000)",
                           "INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) VALUES "
                           "('小美', '2024-02-29 09:00:00', 'M1', 10000, 500, 9500)",
                           "INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) VALUES "
                           "('小美', '2024-02-29 09:00:00', 'Z9', 5000, 250, 4750)"}
            << QList<int>{32, 33} << QStringList{"10", "27.5"}
            << "　員工：小美　2024-02-29 09:00:00  - 卡號：Z9　原租：50 折扣：2.5 實際租：47.5";
        // The deposits received on the day, each a row with its order, the
        // day's give-back taken off; the order's own row and a deposit of
        // another day are not counted.
        QTest::newRow("pre-orders")
            << QStringList{"INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 取書) VALUES "
                           "('小美', '2024-02-27 11:00:00', 'A001', 300, 300, 0, '畫冊', 'Y')",
                           "INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) VALUES "
                           "('小美', '2024-02-27 11:00:00', 'A001', 1, 100, '收訂金')",
                           "INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) VALUES "
                           "('小美', '2024-02-29 11:00:00', 'A001', 1, 200, '收訂金')",
                           "INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) VALUES "
                           "('小美', '2024-02-29 12:00:00', 'A002', 2, -50, '退訂金')"}
            << QList<int>{34} << QStringList{"150"} << "　代購書籍　計：2筆　/　訂金：150元";
    }
    void sections()
    {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, values);
        QFETCH(QString, line);
        for (const QString &sql : rows)
            exec(sql);
        // Run by staff, so the rows in sections_data have to carry 小美 to be found.
        const Result r = run(dayFilter(true), kStaff);
        // Looked at before the boxes: a statement that failed is then shown with its message, and
        // not as a box that happens to read 0.
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(box(r, boxes[i]), values[i]);
        QVERIFY2(hasLineEnding(textLines(r), line), qPrintable(textLines(r).join('\n')));
    }

    // Six lines from both rental tables. The class picks the box: 零租 10 + 8 = 18 in box 2, 點數 7.5
    // in box 3, 包月 counted by books in box 4, 內閱 5 in box 28. The line with state 已退 is left out
    // of this section.
    void rentalSectionSumsByClassAndLeavesOutTemporaryReturns()
    {
        rental(QStringLiteral("外租內閱歷史"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已還"),
               QStringLiteral("零租"), 10);
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("點數"), 7.5);
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("包月"), 0);
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("內閱"), 5, 0, {}, QStringLiteral("內閱"));
        // Carries a discount code and a plan remark, which must both show in the braces at the end
        // of its line; the code A is printed as ◆生日.
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("零租"), 8, 0, {}, QStringLiteral("外租"), 100, QStringLiteral("火影"),
               QStringLiteral("A"), QStringLiteral("春季"));
        // For this state and class the helper also writes a row to 臨時退書記錄, dated on the line's own
        // day since no return day is given.
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已退"),
               QStringLiteral("零租"), 30);
        const Result r = run(dayFilter(), kStaff);
        QCOMPARE(box(r, 2), QStringLiteral("18"));
        QCOMPARE(box(r, 3), QStringLiteral("7.5"));
        QCOMPARE(box(r, 4), QStringLiteral("1"));
        QCOMPARE(box(r, 28), QStringLiteral("5"));
        const SectionOut *s = section(r, QStringLiteral("租書〔零租金/內閱金/租點/包月〕記錄"));
        QVERIFY(s);
        // Five rows out of six lines written: the one taken back is missing here, but its 30 is
        // part of the 60.5 that section 1 adds up below.
        QCOMPARE(s->rows.size(), 5);
        QVERIFY(hasLineEnding(s->lines, QStringLiteral("　員工：小美　A001-點數　2024-02-29　海賊-漫畫　7.5點　　外租　-　已租■{}")));
        QVERIFY(hasLineEnding(
            s->lines, QStringLiteral("　員工：小美　A001-零租　2024-02-29　火影-漫畫　8元　　外租　-　已租■{◆生日 Σ方案:春季}")));
        QCOMPARE(s->totalLines, QStringList{QStringLiteral("　統計　　　零租金：18元　/　內閱金：5元　/　租點：7.5點　/　包月書數：1本")});
        QVERIFY(s->rows.last().contains(QStringLiteral("海賊 - 漫畫 第3集")) || s->rows.first().contains(QStringLiteral("海賊 - 漫畫 第3集")));
        // Section 1 counts every line of the day, the taken-back one too.
        const SectionOut *first = section(r, QStringLiteral("書類/會員〔總租次/總租金點/總扣金點〕記錄"));
        QVERIFY(first);
        QCOMPARE(first->totalLines.first(), QStringLiteral("　總租次合計：6 總租金點合計：60.5 總扣金點合計：0"));
    }

    // Deductions by the return day; points and money apart.
    void overdueSectionReadsTheReturnDay()
    {
        // Rented nine days before but returned on the report's day, so its deduction of 3 points
        // counts, in box 6.
        rental(QStringLiteral("外租內閱歷史"), kStaff, QStringLiteral("2024-02-20"), QStringLiteral("已還"),
               QStringLiteral("點數"), 5, 3, QStringLiteral("2024-02-29"));
        rental(QStringLiteral("外租內閱歷史"), kStaff, QStringLiteral("2024-02-21"), QStringLiteral("已還"),
               QStringLiteral("零租"), 10, 20, QStringLiteral("2024-02-29"));
        // The opposite case: rented on the report's day and returned the day after. Its 9 must
        // stay out, or box 5 would read 29 instead of 20.
        rental(QStringLiteral("外租內閱歷史"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已還"),
               QStringLiteral("零租"), 10, 9, QStringLiteral("2024-03-01"));
        const Result r = run(dayFilter(), kStaff);
        QCOMPARE(box(r, 5), QStringLiteral("20"));
        QCOMPARE(box(r, 6), QStringLiteral("3"));
        const SectionOut *s = section(r, QStringLiteral("還書〔逾期扣金/扣點〕記錄"));
        QVERIFY(s);
        // Two rows, for the two lines returned on the day. The check after this accepts either
        // order and looks only for the rental day in the fifth cell.
        QCOMPARE(s->rows.size(), 2);
        // The rental day under 租書日期.
        QVERIFY(s->rows[0][4] == QStringLiteral("2024-02-21") || s->rows[1][4] == QStringLiteral("2024-02-21"));
    }

    // Refunds in whole 元, the fraction dropped, in exact integers.
    void temporaryReturnRefund_data()
    {
        QTest::addColumn<double>("rent");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refund");
        QTest::addColumn<qint64>("shownRate");
        // Shows why integers matter: in doubles 90 * 0.7 comes out just below 63, and dropping the
        // fraction would refund 62.
        QTest::newRow("90 at 70") << 90.0 << QVariant(70) << "外租" << "63" << qint64(70);
        // 25 at 90% is 22.5, cut to 22 and not rounded to 23.
        QTest::newRow("25 at 90") << 25.0 << QVariant(90) << "外租" << "22" << qint64(90);
        QTest::newRow("25 at 100") << 25.0 << QVariant(100) << "外租" << "25" << qint64(100);
        // A missing rate means full price: the whole 25 is refunded and the rate shown is 100.
        QTest::newRow("no rate") << 25.0 << QVariant() << "外租" << "25" << qint64(100);
        // For reading in the shop the stored rate does not apply: 80 is ignored, the full 25 is
        // refunded and 100 is shown.
        QTest::newRow("in-shop at 80") << 25.0 << QVariant(80) << "內閱" << "25" << qint64(100);
        // The fraction is dropped once, after the rate: 12.5 at 90% is 11.25, so 11. Cutting the
        // rent to 12 first would give 10.8, and so 10.
        QTest::newRow("fraction rent") << 12.5 << QVariant(90) << "外租" << "11" << qint64(90);
    }
    void temporaryReturnRefund()
    {
        QFETCH(double, rent);
        QFETCH(QVariant, rate);
        QFETCH(QString, action);
        QFETCH(QString, refund);
        QFETCH(qint64, shownRate);
        // The namespace has to be written out, because inside the class the plain name means the
        // test slot itself.
        const Refund r = ShiftReport::temporaryReturnRefund(Money::fromHundredths(h(rent)), rate, action);
        QCOMPARE(r.amount.text(), refund);
        QCOMPARE(r.rate, shownRate);
    }
    // Two returned lines, one in each rental table, at different rates. Box 7 counts books, not
    // money; the sum of the refunds, 63 + 22 = 85, is in the page's totals cell alone, while the
    // text file's total line gives the number of books.
    void temporaryReturnSection()
    {
        rental(QStringLiteral("外租內閱歷史"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已退"),
               QStringLiteral("零租"), 90, 0, QStringLiteral("2024-02-29"), QStringLiteral("外租"), 70);
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已退"),
               QStringLiteral("零租"), 25, 0, QStringLiteral("2024-02-29"), QStringLiteral("外租"), 90);
        const Result r = run(dayFilter(), kStaff);
        QCOMPARE(box(r, 7), QStringLiteral("2"));
        QCOMPARE(box(r, 2), QStringLiteral("0"));  // no rental section for them
        const SectionOut *s = section(r, QStringLiteral("租書〔臨時退書〕記錄"));
        QVERIFY(s);
        QCOMPARE(s->totalLines, QStringList{QStringLiteral("　臨時退書合計：2本")});
        QCOMPARE(s->totalsCell, QStringLiteral("臨時退書合計：85元"));
        QVERIFY(hasLineEnding(
            s->lines, QStringLiteral("　員工：小美　A001-零租　2024-02-29　海賊-漫畫　63元　折數:70　外租　-　退還日期：2024-02-29")));
    }

    // A reading's payment: the mode recorded with it, else the remark's "VIP".
    void timedPayment_data()
    {
        // A recorded mode decides by itself, so cash stays cash even with "VIP" in the remark.
        // Without a mode the remark decides, and the match heeds case: "vip" is money. With
        // neither, the reading is money.
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariant>("remark");
        QTest::addColumn<bool>("points");
        QTest::newRow("old row, VIP") << QVariant() << QVariant("A001 VIP") << true;
        QTest::newRow("old row, vip") << QVariant() << QVariant("vip") << false;
        QTest::newRow("old row, no remark") << QVariant() << QVariant() << false;
        QTest::newRow("cash, remark holds VIP") << QVariant(0) << QVariant("VIP 熟客") << false;
        QTest::newRow("points, plain remark") << QVariant(1) << QVariant("") << true;
    }
    void timedPayment()
    {
        QFETCH(QVariant, mode);
        QFETCH(QVariant, remark);
        QFETCH(bool, points);
        QCOMPARE(timedPaidInPoints(mode, remark), points);
    }
    void timedSectionSplitsMoneyAndPoints()
    {
        const QString insert = QStringLiteral("INSERT INTO 計時記錄 (員工, 日期, 卡號, 類別, 牌號, 時分, 元, 備註, 付款方式) "
                                              "VALUES ('小美', '2024-02-29', 'A001', '計時', ?, 60, ?, ?, ?)");
        exec(insert, {QStringLiteral("1"), 50, QStringLiteral("VIP"), kNullMode});  // older row, points
        exec(insert, {QStringLiteral("2"), 40, QStringLiteral("VIP 熟客"), 0});      // cash
        exec(insert, {QStringLiteral("3"), 30, QStringLiteral(""), 1});              // points
        exec(insert, {QStringLiteral("4"), 20, QStringLiteral("vip"), kNullMode});  // older row, cash
        const Result r = run(dayFilter(), kStaff);
        // Money is 40 + 20, the recorded cash and the older row with the small "vip"; points are
        // 50 + 30, the older row with "VIP" and the recorded points.
        QCOMPARE(box(r, 13), QStringLiteral("60"));
        QCOMPARE(box(r, 14), QStringLiteral("80"));
    }

    // Staff mode: the staff member's rows only; section 1 and the deposit total for all.
    void staffModeFiltersAllButSectionOneAndTheDepositTotal()
    {
        rental(QStringLiteral("外租內閱"), kOther, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("零租"), 10);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 押金) VALUES ('A001', '王一', 5000)"));
        exec(QStringLiteral("INSERT INTO 押金記錄 (員工, 日期, 卡號, 類別, 押金) VALUES ('阿強', '2024-02-29', 'A001', "
                            "'零租', 5000)"));
        // 小美 has no rows here, so whatever this result shows comes from the parts that ignore the
        // staff choice: the member deposits in box 15 and section 1.
        const Result mine = run(dayFilter(true), kStaff);
        QCOMPARE(box(mine, 2), QStringLiteral("0"));
        QCOMPARE(box(mine, 16), QStringLiteral("0"));
        QCOMPARE(box(mine, 15), QStringLiteral("50"));
        QVERIFY(section(mine, QStringLiteral("書類/會員〔總租次/總租金點/總扣金點〕記錄")));
        // The deposits' box is filled without a section of its own being listed; section 1 is the
        // one section left.
        QCOMPARE(mine.sections.size(), 1);
        // The same rows read for all staff, which proves that the zeros above come from the filter
        // and not from rows that were never counted.
        const Result all = run(dayFilter(false), kStaff);
        QCOMPARE(box(all, 2), QStringLiteral("10"));
        QCOMPARE(box(all, 16), QStringLiteral("50"));
    }

    // Month and period bounds on the date columns: both ends in.
    void rangeBounds_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("total");
        // Rows on 01-31, 02-01, 02-29 and 03-01: 1, 2, 4 and 8 元.
        QTest::newRow("leap February") << int(Range::Month) << QDate(2024, 2, 15) << QDate() << "6";
        // Both ends count: 1 + 2 + 4 = 7, with 03-01 left out.
        QTest::newRow("period") << int(Range::Period) << QDate(2024, 1, 31) << QDate(2024, 2, 29) << "7";
        QTest::newRow("one-day period") << int(Range::Period) << QDate(2024, 3, 1) << QDate(2024, 3, 1) << "8";
        // A period with its ends the wrong way round is not swapped; it simply matches no row and
        // totals 0.
        QTest::newRow("first day after last") << int(Range::Period) << QDate(2024, 3, 1) << QDate(2024, 1, 31) << "0";
    }
    void rangeBounds()
    {
        QFETCH(int, range);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, total);
        // The amounts double from row to row, so each total can come from one set of rows only: 6
        // is the second and third, 7 the first three.
        int amount = 1;
        for (const char *day : {"2024-01-31", "2024-02-01", "2024-02-29", "2024-03-01"}) {
            exec(QStringLiteral("INSERT INTO 租欠還金 (員工, 日期, 卡號, 原欠, 清還) VALUES ('小美', ?, 'A001', 10000, ?)"),
                 {QString::fromLatin1(day), h(amount)});
            amount *= 2;
        }
        Filter f = dayFilter(true);
        f.range = Range(range);
        // The first date serves as the month and as the start of the period; which of them matters
        // depends on the range.
        f.month = from;
        f.from = from;
        f.to = to;
        const Result r = run(f, kStaff);
        QCOMPARE(box(r, 8), total);
    }

    // A section of the second half reads a date-time column: the whole last
    // day counts, the next day's midnight does not.
    void dateTimeColumnBounds()
    {
        // Four moments around the two ends of February: a second before it, its first, its last
        // second, and the midnight after. The month must count the middle two.
        for (const char *at : {"2024-01-31 23:59:59", "2024-02-01 00:00:00", "2024-02-29 23:59:59", "2024-03-01 00:00:00"})
            exec(QStringLiteral("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 折扣金) VALUES ('小美', ?, 'A001', 100)"),
                 {QString::fromLatin1(at)});
        // A small section of the test's own, passed straight to runSections, so that box 33 can
        // hold the number of matching rows instead of their amounts. The %W in its SQL is where
        // the engine puts the range condition.
        SectionDef spend;
        spend.title = QStringLiteral("滿額折扣記錄");
        spend.headings = {QStringLiteral("編號"), QStringLiteral("日期")};
        spend.sql = QStringLiteral("SELECT * FROM 滿額折扣記錄 WHERE %W ORDER BY 日期");
        // Tells the engine that the column has a time of day. Compared as a plain date,
        // "2024-02-29 23:59:59" sorts after "2024-02-29" and the last day's rows would drop out.
        spend.dateKind = DateKind::DateTime;
        spend.clearBefore = true;
        spend.row = [](const ReportRow &row, int, Sums &sum, RowOut &out) {
            // Adds 1 for each row whatever its amount, which makes the first sum a row counter.
            sum[0] += Money::whole(1);
            out.cells = {row.text(QStringLiteral("日期"))};
        };
        spend.setBoxes = [](const Sums &sum, Boxes &box) { box[33] = sum[0]; };
        Result r;
        // runSections is called here without run, so the filter and the period that goes with it
        // have to be set by hand first.
        r.filter = dayFilter(true);
        r.filter.range = Range::Month;
        r.period = periodOf(r.filter);
        runSections({spend}, r);
        QCOMPARE(box(r, 33), QStringLiteral("2"));
        // Cell 0 is the row number the engine puts in front, so the date from the callback is cell
        // 1.
        QCOMPARE(r.sections.first().rows.last()[1], QStringLiteral("2024-02-29 23:59:59"));
        // Starts from a fresh Result so that the month's rows and box do not carry over. The
        // single day then holds one of the four moments, 02-29 at 23:59:59.
        r = Result();
        r.filter = dayFilter(true);
        r.period = periodOf(r.filter);
        runSections({spend}, r);
        QCOMPARE(box(r, 33), QStringLiteral("1"));
    }

    void emptyDayGivesEveryBoxZero()
    {
        exec(QStringLiteral("INSERT INTO 員工權限 (姓名) VALUES ('小美')"));
        const Result r = run(dayFilter(true), kStaff);
        QVERIFY(r.errors.isEmpty());
        QVERIFY(r.sections.isEmpty());
        // Reads the stored amounts, so the stock boxes are 0 here as well, although those sections
        // were not asked for and boxText would show them empty.
        for (int i = 0; i < kBoxCount; ++i)
            QCOMPARE(box(r, i), QStringLiteral("0"));
        QVERIFY(textLines(r).isEmpty());
    }

    // Both files: the text in UTF-8 with CR LF, as the program writes its
    // text files, so a title Big5 has no character for reads back whole (in
    // Big5 it was "?"); the page with its values escaped.
    void filesAreWrittenAndReadBack_data()
    {
        // Each title goes through the database, the text file and the page. In the page only the
        // markup row changes; characters outside Big5 must come through as they are.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("escaped");  // as the page shows it
        QTest::newRow("markup") << QStringLiteral("<b>&鬼滅</b>") << QStringLiteral("&lt;b&gt;&amp;鬼滅&lt;/b&gt;");
        QTest::newRow("an ideograph beyond Big5") << QStringLiteral("𠮷野家") << QStringLiteral("𠮷野家");
        QTest::newRow("an emoji") << QStringLiteral("笑😀") << QStringLiteral("笑😀");
        QTest::newRow("a character of Big5's own") << QStringLiteral("碁聖") << QStringLiteral("碁聖");
    }
    void filesAreWrittenAndReadBack()
    {
        QFETCH(QString, title);
        QFETCH(QString, escaped);
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("零租"), 10, 0, {}, QStringLiteral("外租"), 100, title);
        const Result r = run(dayFilter(true), kStaff);
        QString error;
        QVERIFY2(writeFiles(r, &error), qPrintable(error));

        QFile text(QDir(shop->folder()).filePath(kTextFile));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray bytes = text.readAll();
        // Starting straight with the first title also shows that no byte order mark is written.
        QVERIFY(bytes.startsWith(QStringLiteral("■書類/會員〔總租次/總租金點/總扣金點〕記錄■\r\n").toUtf8()));
        QVERIFY(bytes.contains((title + QStringLiteral("-漫畫")).toUtf8()));
        QVERIFY(bytes.endsWith("\r\n"));
        // Equal counts mean that each line feed has its carriage return: a lone one would raise
        // the second count and not the first.
        QCOMPARE(bytes.count("\r\n"), bytes.count("\n"));
        const std::optional<QString> read = readTextFile();
        QVERIFY(read);
        // Reading back turns the line ends into plain line feeds and keeps the one that closes the
        // last line.
        QCOMPARE(*read, textLines(r).join('\n') + '\n');
        QVERIFY(read->contains(title + QStringLiteral("-漫畫")));

        QString html;
        QVERIFY(TextFiles::read(QDir(shop->folder()).filePath(kPageFile), &html));
        QVERIFY(html.contains(QStringLiteral("帳目統計範圍:小美/2024-02-29")));
        QVERIFY(html.contains(QStringLiteral("列印日期:02-29-2024 21:30:05")));
        QVERIFY(html.contains(escaped + QStringLiteral(" - 漫畫 第3集")));
        // Looks for the raw title's own start and not just for "<b>", which the page may use in
        // its own markup.
        QVERIFY(!html.contains(QStringLiteral("<b>&")));
        QVERIFY(html.contains(QStringLiteral("統計  零租金：10元")));
    }

    // A page that cannot be written: the error names it, and no earlier page stays.
    void aPageThatCannotBeWrittenIsReported()
    {
        const Result r = run(dayFilter(true), kStaff);
        QString error;
        // A good run first, so that there is an earlier page and text file to look at after the
        // failure.
        QVERIFY(writeFiles(r, &error));
        QVERIFY(QFile::exists(pagePath()));
        QVERIFY(QFile::remove(pagePath()));
        // A folder under the page's name cannot be opened as a file, so the write fails in the
        // same way whatever rights the test runs with.
        QVERIFY(QDir(shop->folder()).mkdir(kPageFile));  // a folder in the page's place
        QVERIFY(!writeFiles(r, &error));
        QVERIFY(error.contains(kPageFile));
        // The text file does not suffer from the page's failure and is still there.
        QVERIFY(QFile::exists(textFilePath()));
    }

    // The renewal rent adds to the rentals' money of the first half.
    void renewalRentAddsToTheRentalMoney()
    {
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("零租"), 120);
        exec(QStringLiteral("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 租金) VALUES ('小美', '2024-02-29', 'A001', "
                            "'零租', 3000)"));
        const Result r = run(dayFilter(true), kStaff);
        // Two sections feed this box: 120 from the rental and 30 from the renewal. The later one
        // has to add to the box, since setting it would leave 30.
        QCOMPARE(box(r, 2), QStringLiteral("150"));
        const SectionOut *s = section(r, QStringLiteral("租書〔逾期+手動〕點數.零租-續租記錄"));
        QVERIFY(s);
        // The heading shown as caption differs from the title, and the section is still looked up
        // by the title.
        QCOMPARE(s->caption, QStringLiteral("租書〔逾期〕點數續租記錄"));
        QCOMPARE(s->lines.size(), 2);  // two text lines a renewal
        QCOMPARE(s->rows.first().size(), 14);
        // The totals cell spans 13 of the row's 14 columns.
        QCOMPARE(s->totalsSpan, 13);
    }

    // A plan's name by 方案 and its terms by 模式.
    void planTerms_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("terms");
        // Plan and mode are read apart: the plan number gives the name, and the mode gives the
        // opening of the terms. Mode 0 names the months and the end date.
        QTest::newRow("limited") << 1 << 0 << "單本折扣"
                                 << "有限-3個月,截止：2024-05-29,單折扣：90,免書數：2,內/外金點：5/6,內/外折扣：80/70";
        // Mode 1 leaves out the months and the end date although the row has both; the rest of the
        // terms is the same.
        QTest::newRow("unlimited") << 2 << 1 << "免費書數"
                                   << "無限,單折扣：90,免書數：2,內/外金點：5/6,內/外折扣：80/70";
        // Numbers without a text give empty strings; the plan is still listed and its fee still
        // counted.
        QTest::newRow("other mode, other plan") << 5 << 2 << "" << "";
    }
    void planTerms()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, terms);
        exec(QStringLiteral("INSERT INTO 會員入方案記錄 (員工, 日期, 卡號, 方案, 會費, 模式, 月數, 期限, 單折扣, 免書數, 內金點, "
                            "外金點, 內折扣, 外折扣) VALUES ('小美', '2024-02-29 21:00:00', 'A001', ?, 500, ?, 3, "
                            "'2024-05-29', 90, 2, 5, 6, 80, 70)"),
             {kind, mode});
        const Result r = run(dayFilter(true), kStaff);
        QCOMPARE(box(r, 29), QStringLiteral("500"));
        const SectionOut *s = section(r, QStringLiteral("會員方案加續記錄"));
        QVERIFY(s);
        QCOMPARE(s->rows.first()[4], name);
        QCOMPARE(s->rows.first()[6], terms);
        // The labels stay when name and terms are empty, so the line keeps its shape for an
        // unknown plan.
        QVERIFY(s->lines.first().endsWith(QStringLiteral(" (加續)方案：") + name + QStringLiteral("　金額：500 內容：") + terms));
        QCOMPARE(s->totalLines, QStringList{QStringLiteral("　方案加續　計：1筆　/　金額：500元")});
    }

    // Monthly changes: nothing summed; three blank lines and an empty cell over nine columns.
    void monthlyChangesCloseWithoutTotals()
    {
        exec(QStringLiteral("INSERT INTO 包月異動記錄 (員工, 日期, 卡號, 原書數, 原期限, 異書數, 異期限, 備註) VALUES "
                            "('小美', '2024-02-29 22:00:00', 'M1', 20, '2024-03-01', 30, '2024-04-01', '補')"));
        const Result r = run(dayFilter(true), kStaff);
        const SectionOut *s = section(r, QStringLiteral("包月異動記錄"));
        QVERIFY(s);
        QCOMPARE(s->lines.first(), QStringLiteral("1　員工：小美　2024-02-29 22:00:00 - 卡號：M1　原書數：20 原期限：2024-03-01 "
                                                  "異書數：30 異期限：2024-04-01 備註：補"));
        const QStringList text = textLines(r);
        // The closing lines each hold one full-width space and are not empty strings. They can be
        // looked for at the very end because no later section has rows in this shop.
        QCOMPARE(text.mid(text.size() - 3), (QStringList{QStringLiteral("　"), QStringLiteral("　"), QStringLiteral("　")}));
        QVERIFY(s->totalsCell.isEmpty());
        QCOMPARE(s->totalsSpan, 9);
        const QString html = page(r).html();
        // The empty totals cell must still be written with its span, not dropped.
        QVERIFY(html.contains(QStringLiteral("<td colspan=\"9\"></td>")));
    }

    // Stock in and supplier returns only when asked for; left out, their
    // boxes show empty rather than an earlier run's figure or a false 0.
    void stockSectionsRunOnlyWhenAskedFor()
    {
        // The list price is stored in hundredths, 10000 for 100, but the total is whole: 100 x 2 x
        // 60% = 120. In the returns table below, both the unit price and the total are whole.
        exec(QStringLiteral("INSERT INTO 進書 (員工, 日期, 書名, 集數, 定價, 數量, 折數, 合計) VALUES "
                            "('小美', '2024-02-29', '海賊', 300, 10000, 2, 60, 120)"));
        exec(QStringLiteral("INSERT INTO 退書 (員工, 日期, 書名, 集數, 單價, 數量, 折數, 合計) VALUES "
                            "('小美', '2024-02-29', '火影', 100, 60, 1, 100, 60)"));
        Filter f = dayFilter(true);
        f.withStockIn = true;
        f.withReturns = true;
        const Result ticked = run(f, kStaff);
        // boxText and not box from here on, because only it shows the difference between a section
        // left out and one that found nothing.
        QCOMPARE(boxText(ticked, 10), QStringLiteral("120"));
        QCOMPARE(boxText(ticked, 11), QStringLiteral("60"));
        const SectionOut *in = section(ticked, QStringLiteral("〔新進書籍〕記錄"));
        const SectionOut *out = section(ticked, QStringLiteral("〔退書〕記錄"));
        QVERIFY(in && out);
        // Comparing the addresses gives the order, since both point into the same sections list.
        QVERIFY(in < out);  // stock in first
        QCOMPARE(in->lines.first(), QStringLiteral("1　員工：小美　海賊 - 第3集　2024-02-29　100元x2x60%=120元　"));
        QCOMPARE(out->lines.first(), QStringLiteral("1　員工：小美　火影 - 第1集　2024-02-29　60元x1x100%=60元　"));
        // The two sections share their layout, but the price column is headed 定價 for stock in and
        // 進價 for returns.
        QCOMPARE(in->headings[4], QStringLiteral("定價"));
        QCOMPARE(out->headings[4], QStringLiteral("進價"));

        // One switch off and the other still on, to show that the two work apart.
        f.withStockIn = false;
        const Result stockLeftOut = run(f, kStaff);
        QCOMPARE(boxText(stockLeftOut, 10), QString());
        QCOMPARE(boxText(stockLeftOut, 11), QStringLiteral("60"));
        QVERIFY(!section(stockLeftOut, QStringLiteral("〔新進書籍〕記錄")));

        // Ticked with nothing in the range: a true 0.
        f.withStockIn = true;
        // Moves to 03-01, where neither table has a row.
        f.day = kDay.addDays(1);
        const Result none = run(f, kStaff);
        QCOMPARE(boxText(none, 10), QStringLiteral("0"));
    }

    // A month without rows in any section: every second-half box 0, no text.
    void anEmptyMonthGivesTheSecondHalfZeros()
    {
        Filter f = dayFilter(false);
        f.range = Range::Month;
        // Both have to be on, or boxes 10 and 11 would show empty instead of 0.
        f.withStockIn = f.withReturns = true;
        const Result r = run(f, kStaff);
        QVERIFY(r.errors.isEmpty());
        QVERIFY(r.sections.isEmpty());
        for (int i : {2, 10, 11, 18, 19, 20, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34})
            QCOMPARE(boxText(r, i), QStringLiteral("0"));
    }

    // By staff: another member of staff's rows stay out of every second-half section.
    void secondHalfByStaff()
    {
        // This row and the two after it, for 阿強, are each worth 10. The last has 收入 0, which sends
        // it to box 24.
        exec(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES ('阿強', '2024-02-29 10:00:00', '文具', 1000)"));
        exec(QStringLiteral("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 折扣金) VALUES ('阿強', '2024-02-29 10:00:00', 'A1', 1000)"));
        exec(QStringLiteral("INSERT INTO 書況記錄 (員工, 日期, 卡號, 金額, 收入) VALUES ('阿強', '2024-02-29', 'A1', 1000, 0)"));
        const Result mine = run(dayFilter(true), kStaff);
        QCOMPARE(box(mine, 27), QStringLiteral("0"));
        QCOMPARE(box(mine, 33), QStringLiteral("0"));
        QCOMPARE(box(mine, 24), QStringLiteral("0"));
        // Shows that the same three rows do count once the staff filter is off.
        const Result all = run(dayFilter(false), kStaff);
        QCOMPARE(box(all, 27), QStringLiteral("10"));
        QCOMPARE(box(all, 33), QStringLiteral("10"));
        QCOMPARE(box(all, 24), QStringLiteral("10"));
    }

    // Both files carry the second half after the first, the page escaped.
    void secondHalfInBothFiles()
    {
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("零租"), 10);
        exec(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額, 內容) VALUES "
                            "('小美', '2024-02-29 10:00:00', '雜支', 2000, '<img src=x onerror=alert(1)>&')"));
        exec(QStringLiteral("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 取書) VALUES "
                            "('小美', '2024-02-29 11:00:00', 'A001', 100, 300, 200, '畫冊', 'N')"));
        // The deposit names order 1, the id the order above gets as the first row of a fresh shop.
        exec(QStringLiteral("INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) VALUES "
                            "('小美', '2024-02-29 11:00:00', 'A001', 1, 100, '收訂金')"));
        const Result r = run(dayFilter(true), kStaff);
        QString error;
        QVERIFY2(writeFiles(r, &error), qPrintable(error));
        const std::optional<QString> text = readTextFile();
        QVERIFY(text);
        const qsizetype rentals = text->indexOf(QStringLiteral("■租書〔零租金/內閱金/租點/包月〕記錄■"));
        const qsizetype expenses = text->indexOf(QStringLiteral("■店內支出記錄■"));
        const qsizetype preOrders = text->indexOf(QStringLiteral("■預購記錄■"));
        // The first comparison also makes sure that the rentals were found: a missing title gives
        // -1, which would pass as smaller.
        QVERIFY(rentals >= 0 && rentals < expenses && expenses < preOrders);
        // The text file is plain text, so the markup stands there unescaped; only the page must
        // turn it into entities.
        QVERIFY(text->contains(QStringLiteral(" 內容：<img src=x onerror=alert(1)>&")));

        QString html;
        QVERIFY(TextFiles::read(pagePath(), &html));
        QVERIFY(html.indexOf(QStringLiteral("店內支出記錄")) < html.indexOf(QStringLiteral("預購記錄")));
        QVERIFY(html.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;&amp;")));
        QVERIFY(!html.contains(QStringLiteral("<img")));
        QVERIFY(html.contains(QStringLiteral("店內支出　計：1項　/　金額：20元")));
        QVERIFY(html.contains(QStringLiteral("代購書籍　計：1筆　/　訂金：100元")));
    }

    // The revenue total, one box at a time: 12.5 in the box alone.
    void revenueTotal_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<qint64>("amount");  // hundredths
        QTest::addColumn<QString>("total");
        // Boxes in neither list must not touch the total. Among them are the points boxes such as
        // 3 and 6, the stock boxes 10 and 11, and the deposits held, 15.
        const QList<int> added = {0, 1, 2, 8, 9, 13, 16, 21, 24, 28, 29, 34};
        // 22: the rents paid out of a deposit the deposits taken already counted.
        const QList<int> subtracted = {17, 18, 22, 27, 33};
        for (int i = 0; i < kBoxCount; ++i) {
            // Box 12 is the total itself, not one of its parts.
            if (i == 12)
                continue;
            const QString expected = added.contains(i) ? QStringLiteral("12.5")
                                     : subtracted.contains(i) ? QStringLiteral("-12.5")
                                                              : QStringLiteral("0");
            QTest::addRow("box %d", i) << i << qint64(1250) << expected;
        }
        // A negative amount keeps its sign: an expense of -50 raises the total.
        QTest::newRow("negative expense") << 27 << qint64(-5000) << "50";
        // A negative amount in an added box lowers the total, so the renewal rent of -50 gives
        // -50.
        QTest::newRow("negative renewal rent") << 2 << qint64(-5000) << "-50";
    }
    void revenueTotal()
    {
        // Within this test the fetched number hides the helper function box.
        QFETCH(int, box);
        QFETCH(qint64, amount);
        QFETCH(QString, total);
        // The braces give all the boxes their default amount, so the one set next is the only one
        // that can move the total.
        Boxes boxes{};
        boxes[size_t(box)] = Money::fromHundredths(amount);
        // Written with its namespace because the slot has the same name.
        QCOMPARE(ShiftReport::revenueTotal(boxes).text(), total);
    }

    // The deposits all members hold stay out of the day's revenue; the
    // deposits taken count, those handed back take off.
    void revenueCountsTheDepositsOfTheRange_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("revenue");
        QTest::newRow("a day with no records")
            << QStringList{"INSERT INTO 客戶資料 (卡號, 姓名, 押金) VALUES ('A001', '王一', 50000)"} << "500" << "0";
        // 100 taken less 30 handed back makes 70. The 500 that the member holds shows in box 15
        // and stays out of the revenue.
        QTest::newRow("taken and handed back")
            << QStringList{"INSERT INTO 客戶資料 (卡號, 姓名, 押金) VALUES ('A001', '王一', 50000)",
                           "INSERT INTO 押金記錄 (員工, 日期, 卡號, 類別, 押金) VALUES ('小美', '2024-02-29', 'A001', '零租', 10000)",
                           "INSERT INTO 退押金記錄 (員工, 日期, 卡號, 類別, 原押金, 退押金) VALUES ('小美', '2024-02-29', "
                           "'A002', '零租', 3000, 3000)"}
            << "500" << "70";
        // With nothing taken the revenue goes below zero and must keep its sign.
        QTest::newRow("handed back only")
            << QStringList{"INSERT INTO 退押金記錄 (員工, 日期, 卡號, 類別, 原押金, 退押金) VALUES ('小美', '2024-02-29', "
                           "'A002', '零租', 3000, 3000)"}
            << "0" << "-30";
    }
    void revenueCountsTheDepositsOfTheRange()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, held);
        QFETCH(QString, revenue);
        for (const QString &sql : rows)
            exec(sql);
        const Result r = run(dayFilter(true), kStaff);
        QCOMPARE(box(r, 15), held);
        QCOMPARE(box(r, 12), revenue);
    }

    // Rents, renewals, the money discounts and an expense of one day.
    void revenueOfADay()
    {
        rental(QStringLiteral("外租內閱"), kStaff, QStringLiteral("2024-02-29"), QStringLiteral("已租"),
               QStringLiteral("零租"), 120);
        exec(QStringLiteral("INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 租金) VALUES ('小美', '2024-02-29', 'A001', '零租', 3000)"));
        // A discount counts by the difference between the full and the reduced rent, 50 - 40 = 10.
        exec(QStringLiteral("INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折租金, 書況) VALUES "
                            "('小美', '2024-02-29', 'A001', '零租', 5000, 4000, '0')"));
        exec(QStringLiteral("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 折扣金) VALUES ('小美', '2024-02-29 10:00:00', 'Z9', 500)"));
        exec(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES ('小美', '2024-02-29 10:00:00', '文具', 2000)"));
        // Points and stock-in never enter it.
        exec(QStringLiteral("INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折租金, 書況) VALUES "
                            "('小美', '2024-02-29', 'P1', '點數', 5000, 0, '0')"));
        exec(QStringLiteral("INSERT INTO 進書 (員工, 日期, 書名, 合計) VALUES ('小美', '2024-02-29', '海賊', 900)"));
        Filter f = dayFilter(true);
        // Stock in is switched on so that its 900 is really read; otherwise the check that it
        // stays out of the revenue would prove nothing.
        f.withStockIn = true;
        const Result r = run(f, kStaff);
        // 120 + 30 - 10 - 5 - 20
        QCOMPARE(box(r, 12), QStringLiteral("115"));
    }

    // A year of every section: both files as the report has always written
    // them, byte for byte (the text in UTF-8 with CR LF, the page with the
    // amount boxes), all staff with the stock sections and one staff member
    // without them.
    void aYearWritesTheFilesItAlwaysWrote_data()
    {
        // The expected name stands for a pair of files in the fixtures folder, one .txt and one
        // .html.
        QTest::addColumn<bool>("byStaff");
        QTest::addColumn<bool>("withStock");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all staff, with stock") << false << true << "shiftreport-year-all";
        QTest::newRow("one staff member") << true << false << "shiftreport-year-staff";
    }
    void aYearWritesTheFilesItAlwaysWrote()
    {
        QFETCH(bool, byStaff);
        QFETCH(bool, withStock);
        QFETCH(QString, expected);
        fillYear();
        const QString text = QFINDTESTDATA(QStringLiteral("fixtures/") + expected + QStringLiteral(".txt"));
        const QString html = QFINDTESTDATA(QStringLiteral("fixtures/") + expected + QStringLiteral(".html"));
        // A fixture that is not found gives an empty path, and it is better to fail here than in a
        // byte comparison with nothing.
        QVERIFY(!text.isEmpty() && !html.isEmpty());

        // Kept whole, then written.
        const Result r = run(yearFilter(byStaff, withStock), kStaff);
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
        QString error;
        QVERIFY2(writeFiles(r, &error), qPrintable(error));
        QCOMPARE(fileBytes(textFilePath()), fileBytes(text));
        QCOMPARE(fileBytes(pagePath()), fileBytes(html));
        // Both files are removed so that the second half of the test cannot pass on what the first
        // half wrote.
        QVERIFY(QFile::remove(textFilePath()) && QFile::remove(pagePath()));

        // Written as the rows are read, the boxes the same; the first page
        // heard is the text's start.
        QStringList first;
        // Counts the calls, as the first page has to be handed over once and not again with later
        // rows.
        int heard = 0;
        // The other way to make the files: the rows are written as they come, so the memory needed
        // does not grow with the range. No job is passed, so nothing can stop this run.
        const FileRun files = runIntoFiles(yearFilter(byStaff, withStock), kStaff, nullptr, [&](const QStringList &lines) {
            first = lines;
            ++heard;
        });
        QVERIFY2(files.written, qPrintable(files.error));
        QVERIFY(files.result.errors.isEmpty());
        // The rows were not kept; the boxes and the booth text below have to be right without
        // them.
        QVERIFY(files.result.sections.isEmpty());
        for (int i = 0; i < kBoxCount; ++i)
            QCOMPARE(boxText(files.result, i), boxText(r, i));
        QCOMPARE(boothText(files.result), boothText(r));
        QCOMPARE(fileBytes(textFilePath()), fileBytes(text));
        QCOMPARE(fileBytes(pagePath()), fileBytes(html));
        QCOMPARE(heard, 1);
        QString expectedText;
        QVERIFY(TextFiles::read(text, &expectedText));
        // The fixture has CR LF ends while the lines handed to the callback have none, so the ends
        // are made plain before the text is split.
        expectedText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(first, expectedText.split(QLatin1Char('\n')).mid(0, kFirstPageLines));
    }

    // A run stopped part-way, in the second half: the files of the run
    // before stay as they were, and nothing is left beside them.
    void aStoppedRunLeavesTheEarlierFiles()
    {
        fillYear();
        QString error;
        // The earlier files come from a report of one day, so they differ from the year's and an
        // overwrite would show.
        QVERIFY2(writeFiles(run(dayFilter(), kStaff), &error), qPrintable(error));
        const QByteArray text = fileBytes(textFilePath()), html = fileBytes(pagePath());
        QVERIFY(!text.isEmpty() && !html.isEmpty());
        // Hidden files are listed too, so that a temporary file left behind under a hidden name is
        // noticed.
        const QStringList before = QDir(shop->folder()).entryList(QDir::Files | QDir::Hidden);

        BackgroundJob job;
        // Atomic because it is set from inside the job's work, which may be on another thread, and
        // read here afterwards.
        std::atomic<bool> stopped{false};
        // Watches the statements and asks for the stop when the one for the expenses section
        // appears. This hits the same point of the report each time, with no timing involved: the
        // first half is written and the second is under way.
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            if (sql.contains(QStringLiteral("FROM 店內支出記錄")))
                stopped = job.stop();
        });
        int heard = 0;
        FileRun files;
        const BackgroundJob::Outcome outcome = job.run([&](BackgroundJob &j) {
            files = runIntoFiles(yearFilter(false, true), kStaff, &j, [&](const QStringList &) { ++heard; });
        });
        // Has to come before the test ends: the observer holds references to job and stopped, and
        // a later statement would otherwise reach them after they are gone.
        setStatementObserver({});
        // Makes sure that the stop was asked for and accepted; without it, an expenses statement
        // that was never seen would leave the checks below to fail for an unclear reason.
        QVERIFY(stopped);
        QCOMPARE(outcome, BackgroundJob::Outcome::Stopped);
        QVERIFY(files.result.stopped);
        QVERIFY(!files.written);
        QCOMPARE(heard, 1);  // the first page came before the stop
        QCOMPARE(fileBytes(textFilePath()), text);
        QCOMPARE(fileBytes(pagePath()), html);
        // The same names as before the run: no half-written file beside the two reports.
        QCOMPARE(QDir(shop->folder()).entryList(QDir::Files | QDir::Hidden), before);
    }

    void staffNamesKeepAnEmptyName()
    {
        exec(QStringLiteral("INSERT INTO 員工權限 (姓名) VALUES ('小美')"));
        // A null name has to come back as an empty one and not be left out.
        exec(QStringLiteral("INSERT INTO 員工權限 (姓名) VALUES (NULL)"));
        exec(QStringLiteral("INSERT INTO 員工權限 (姓名) VALUES ('Amy')"));
        const std::optional<QStringList> names = staffNames();
        QVERIFY(names);
        // The empty name first, then by code point, on both backends.
        QCOMPARE(*names, (QStringList{QString(), QStringLiteral("Amy"), kStaff}));
    }

    // A section lists its rows in one order on both backends: a null key
    // with the empty ones, first, then by code point (SQLite put a null
    // first and PostgreSQL last; a server's own collation may order letters
    // and characters otherwise). Cells: the row's cells compared, after the
    // row number, joined by "/".
    void sectionsListInOneOrder_data()
    {
        // The rows go in out of order, so the expected list can come only from the section's own
        // sorting.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QStringList>("order");
        // The SQL takes the class before the category, the reverse of the lambda's parameters,
        // which arg sorts out. sqlTextOrNull supplies its own quotes, so null and the empty text
        // can be told apart in the statement.
        const auto line = [](const char *category, const char *cls) {
            return QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金) "
                                  "VALUES ('小美', '2024-02-29', '已租', 'A001', %1, '海賊', %2, 100, 1, 1000, 0)")
                .arg(ShopRows::sqlTextOrNull(cls), ShopRows::sqlTextOrNull(category));
        };
        // The walk-in's lines (no class, null or empty) are one group.
        QTest::newRow("書類/會員: the empty groups first")
            << QStringLiteral("書類/會員〔總租次/總租金點/總扣金點〕記錄")
            << QStringList{line("漫畫", "點數"), line("漫畫", nullptr), line("小說", "零租"), line(nullptr, "點數"),
                           line("漫畫", ""), line("漫畫", "VIP"), line("漫畫", "vip")}
            << 3
            << QStringList{QStringLiteral("/點數/1"), QStringLiteral("小說/零租/1"), QStringLiteral("漫畫//2"),
                           QStringLiteral("漫畫/VIP/1"), QStringLiteral("漫畫/vip/1"), QStringLiteral("漫畫/點數/1")};
        // The category may be null, but the item is put between quotes here and must be a real
        // text without a quote in it.
        const auto sale = [](const char *category, const char *item) {
            return QStringLiteral("INSERT INTO 商品銷售 (員工, 日期, 類別, 項目, 單價, 數量, 金額, 現點) "
                                  "VALUES ('小美', '2024-02-29', %1, '%2', 10, 1, 10, 0)")
                .arg(ShopRows::sqlTextOrNull(category), QString::fromUtf8(item));
        };
        // Null and empty categories both come before the letters. Then B, b and 飲料 follow by code
        // point, where a server's language rules might put the small letter first.
        QTest::newRow("商品: by category, none first")
            << QStringLiteral("商品〔銷售金額〕記錄")
            << QStringList{sale("飲料", "茶"), sale(nullptr, "糖"), sale("b", "筆"), sale("", "袋"), sale("B", "尺")}
            << 2
            << QStringList{QStringLiteral("小美/ - 糖"), QStringLiteral("小美/ - 袋"), QStringLiteral("小美/B - 尺"),
                           QStringLiteral("小美/b - 筆"), QStringLiteral("小美/飲料 - 茶")};
        // A null card makes a repayment without a card, which must lead the list, ahead of A01 and
        // a01.
        const auto repaid = [](const char *card) {
            return QStringLiteral("INSERT INTO 租欠還金 (員工, 日期, 卡號, 原欠, 清還) VALUES ('小美', '2024-02-29', %1, 500, 100)")
                .arg(ShopRows::sqlTextOrNull(card));
        };
        QTest::newRow("租欠還金: by card, none first")
            << QStringLiteral("租書〔租欠還金〕記錄") << QStringList{repaid("a01"), repaid("A01"), repaid(nullptr)} << 2
            << QStringList{QStringLiteral("小美/"), QStringLiteral("小美/A01"), QStringLiteral("小美/a01")};
    }
    void sectionsListInOneOrder()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        QFETCH(int, cells);
        QFETCH(QStringList, order);
        for (const QString &sql : rows)
            exec(sql);
        const Result r = run(dayFilter(), kStaff);
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
        const SectionOut *s = section(r, title);
        QVERIFY(s);
        QStringList listed;
        // Cell 0 is the running number, which follows the listing whatever the order is, so the
        // comparison begins after it.
        for (const QStringList &row : s->rows)
            listed << row.mid(1, cells).join(QLatin1Char('/'));
        QCOMPARE(listed, order);
    }
};

// Starts the tests without a GUI application, so they can run where there is no display. The moc
// file is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestShiftReport)
#include "tstdb_shiftreport.moc"
