// 暢銷統計: the ranking by its filters (類別 全部 and a book without a
// category, the date modes, a reversed period, TOP N, 完篇, an apostrophe, an
// empty search), the fixed reports (titles by kind of rental, members
// suspended or not, sex and age with 6- and 7-character, dayless and unreadable
// birthdays, the open books per day with their weekday, final volumes never
// rented, report 22's period and its ages), report 20's member list and the
// page RankALL.html.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "db/BackgroundJob.h"
#include "db/ShopDb.h"
#include "history/FutureRentals.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "reports/Rankings.h"

#include <QThread>
#include <QtTest>

using namespace ShopRows;
using Rankings::Dates;

namespace {

const QDate kDay(2026, 3, 10);  // a Tuesday

// The cells of chosen columns of each row, joined by "/".
QStringList cells(const CounterReports::Rows &r, const QStringList &columns)
{
    QList<int> at;
    for (const QString &c : columns)
        at << int(r.headers.indexOf(c));
    QStringList out;
    for (const QStringList &row : r.rows) {
        QStringList picked;
        for (int i : at)
            picked << row.value(i);
        out << picked.join(QLatin1Char('/'));
    }
    return out;
}

}  // namespace

class TestRankings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    static void book(const char *code, const char *title, const QVariant &category, int finalVolume = 0)
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 類別, 系列, 作者, 出版社, 完篇) "
                            "VALUES (?, ?, 100, ?, 'S', 'A', 'P', ?)"),
             {QString::fromUtf8(code), QString::fromUtf8(title), category, finalVolume});
    }
    // A rental line: table, day, code, copies, rent in whole units, state.
    static void line(const char *table, const QDate &day, const char *code, int copies, int rent,
                     const char *state = "已還", const char *card = "C1", const char *kind = "外租")
    {
        exec(QStringLiteral("INSERT INTO %1 (日期, 國際書碼, 書名, 集數, 數量, 租金, 扣金, 租況, 卡號, 會員類別, "
                            "書籍類別, 動作, 新書) VALUES (?, ?, (SELECT MAX(書名) FROM 店內書籍 WHERE 國際書碼 = ?), "
                            "100, ?, ?, 100, ?, ?, '零租', '漫畫', ?, 0)")
                 .arg(QString::fromUtf8(table)),
             {day.toString(Qt::ISODate), QString::fromUtf8(code),
              QString::fromUtf8(code), copies, rent * 100, QString::fromUtf8(state), QString::fromUtf8(card),
              QString::fromUtf8(kind)});
    }
    static QStringList rank(const Rankings::Filter &f)
    {
        const auto q = Rankings::rankingQuery(f);
        if (!q)
            return {QStringLiteral("none")};
        const CounterReports::Rows r = CounterReports::rows(*q);
        if (!r.result)
            qFatal("%s", qPrintable(r.result.message));
        return cells(r, {QStringLiteral("書名"), QStringLiteral("租閱次數"), QStringLiteral("總金點")});
    }

private slots:
    void init()
    {
        resetRecords();
        Clock::set(QDateTime(kDay, QTime(12, 0)));
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        book("B1", "海賊王", QStringLiteral("漫畫"));
        book("B2", "海賊王", QStringLiteral("漫畫"));  // another code of the same title: one row
        book("B3", "全部", QStringLiteral("小說"), 1);
        book("B4", "無類別", QVariant(QMetaType(QMetaType::QString)));
        book("B5", "空類別", QStringLiteral(""));  // an empty text, not null
        book("B6", "完結", QStringLiteral("漫畫"), 1);
        line("外租內閱歷史", kDay.addDays(-10), "B1", 2, 10);
        line("外租內閱", kDay, "B2", 1, 5, "已租");
        line("外租內閱", kDay, "B1", 1, 5, "已退");
        line("外租內閱歷史", kDay.addDays(-1), "B3", 6, 7);
        line("外租內閱", kDay, "B4", 9, 90);
        line("外租內閱", kDay, "B5", 1, 1);
        line("外租內閱", kDay, "B6", 3, 3);
        line("外租內閱", kDay, "GONE", 50, 50);  // its book was deleted: counts nowhere
    }
    void cleanup()
    {
        shop.reset();
        Clock::reset();
        Shell::clearScript();
    }

    void ranking_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dates");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("finals");
        QTest::addColumn<QStringList>("expected");
        const int all = int(Dates::AllTime), day = int(Dates::Day), period = int(Dates::Period);
        // 類別 全部: every category, the empty one too, not a book without one.
        QTest::newRow("全部") << 3 << "全部" << all << 10 << false
                            << QStringList{"全部/6/7", "海賊王/4/20", "完結/3/3", "空類別/1/1"};
        QTest::newRow("TOP 10 keeps what there is") << 3 << "漫畫" << all << 10 << false
                                                   << QStringList{"海賊王/4/20", "完結/3/3"};
        QTest::newRow("single day") << 3 << "全部" << day << 10 << false
                                    << QStringList{"完結/3/3", "海賊王/2/10", "空類別/1/1"};
        QTest::newRow("period") << 3 << "全部" << period << 10 << false << QStringList{"全部/6/7"};
        QTest::newRow("final volumes of a day") << 3 << "全部" << day << 10 << true << QStringList{"完結/3/3"};
        QTest::newRow("title 全部 is a title") << 1 << "全部" << all << 10 << false << QStringList{"全部/6/7"};
        QTest::newRow("apostrophes removed") << 1 << "海'賊'王" << all << 10 << false << QStringList{"海賊王/4/20"};
        QTest::newRow("by code") << 0 << "B2" << all << 10 << false << QStringList{"海賊王/1/5"};
        QTest::newRow("empty text") << 3 << "''" << all << 10 << false << QStringList{"none"};
        QTest::newRow("no item") << -1 << "全部" << all << 10 << false << QStringList{"none"};
        QTest::newRow("TOP not in the list") << 3 << "全部" << all << 7 << false << QStringList{"none"};
    }
    void ranking()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(int, dates);
        QFETCH(int, top);
        QFETCH(bool, finals);
        QFETCH(QStringList, expected);
        Rankings::Filter f;
        f.item = item;
        f.text = text;
        f.dates = Dates(dates);
        f.day = kDay;
        f.from = kDay.addDays(-2);
        f.to = kDay.addDays(-1);
        f.top = top;
        f.finalVolumes = finals;
        QCOMPARE(rank(f), expected);
    }

    // A short period reads its lines by the date's index, a long one every
    // line in book-code order with the date tested in the index: both count
    // the lines of the period's first and last days, in both tables, and
    // none of the day before or after.
    void periodEndsCountedShortOrLong_data()
    {
        QTest::addColumn<int>("days");
        QTest::newRow("a week") << 7;
        QTest::newRow("a year") << 365;
        QTest::newRow("three years") << 3 * 365;
    }
    void periodEndsCountedShortOrLong()
    {
        QFETCH(int, days);
        const QDate to = kDay.addDays(-20), from = to.addDays(-days);
        book("P1", "首日", QStringLiteral("漫畫"));
        book("P2", "末日", QStringLiteral("漫畫"));
        line("外租內閱歷史", from, "P1", 4, 8);
        line("外租內閱", from, "P1", 1, 2, "已租");
        line("外租內閱", to, "P2", 3, 3);
        line("外租內閱歷史", to, "P2", 1, 1);
        line("外租內閱歷史", from.addDays(-1), "P1", 20, 20);
        line("外租內閱", to.addDays(1), "P2", 30, 30, "已租");
        Rankings::Filter f;
        f.text = QStringLiteral("全部");
        f.dates = Dates::Period;
        f.from = from;
        f.to = to;
        f.top = 10;
        QCOMPARE(rank(f), QStringList({"首日/5/10", "末日/4/4"}));
    }

    void reversedPeriodAndTopN()
    {
        Rankings::Filter f;
        f.text = QStringLiteral("全部");
        f.dates = Dates::Period;
        f.from = kDay;
        f.to = kDay.addDays(-30);
        QCOMPARE(rank(f), QStringList());
        for (int i = 0; i < 12; ++i) {
            const QByteArray code = "T" + QByteArray::number(i);
            book(code.constData(), code.constData(), QStringLiteral("漫畫"));
            line("外租內閱", kDay, code.constData(), 1, 1);
        }
        f.dates = Dates::AllTime;
        QCOMPARE(rank(f).size(), 10);
        f.top = 50;
        QCOMPARE(rank(f).size(), 16);
        QCOMPARE(Rankings::topCaption(1000), QStringLiteral("取 TOP 1000"));
    }

    void titlesByKindOfRental()
    {
        line("外租內閱", kDay, "B1", 1, 4, "已租", "C1", "內閱");
        const CounterReports::Rows r = Rankings::runFixed(1);
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(r.headers, QStringList({"書名", "集數", "租閱次數", "書籍類別", "動作", "總金點"}));
        // Open, returned and cancelled lines alike; the same title read in the shop is a row of its own.
        // The line whose book was deleted keeps no title.
        QCOMPARE(cells(r, {"書名", "集數", "動作", "租閱次數"}).mid(0, 4),
                 QStringList({"/1/外租/50", "無類別/1/外租/9", "全部/1/外租/6", "海賊王/1/外租/4"}));
        QVERIFY(cells(r, {"書名", "動作", "租閱次數"}).contains(QStringLiteral("海賊王/內閱/1")));
        const CounterReports::Rows income = Rankings::runFixed(4);
        QCOMPARE(cells(income, {"書名", "總金點"}).first(), QStringLiteral("無類別/90"));
    }

    void membersRanked()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 性別, 租書次數, 消費金額, 逾期次數, 租欠金額, 租況) VALUES "
                            "('M1', '零租', '甲', '男', 5, 10050, 1, 0, '普通'), "
                            "('M2', '點數', '乙', '女', 9, 2000, 0, 300, '停租'), "
                            "('M3', '包月', '丙', '女', 1, 0, 7, 0, '普通')"));
        QCOMPARE(cells(Rankings::runFixed(7), {"卡號", "租次"}), QStringList({"M2/9", "M1/5", "M3/1"}));
        QCOMPARE(cells(Rankings::runFixed(10), {"卡號", "消金"}).first(), QStringLiteral("M1/100.5"));
        QCOMPARE(cells(Rankings::runFixed(13), {"卡號", "逾次"}).first(), QStringLiteral("M3/7"));
        QCOMPARE(cells(Rankings::runFixed(16), {"卡號", "欠金"}).first(), QStringLiteral("M2/3"));
    }

    void sexAndAge()
    {
        // 2026 is ROC year 115.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 性別, 生日) VALUES "
                            "('A', '男', '750312'), ('B', '男', '751120'), ('C', '女', '1010101'), "
                            "('D', '女', '7A0312'), ('E', '女', ''), ('F', '男', '0750101'), "
                            // A readable year without a real day: aged by the year digits.
                            "('G', '男', '750000'), ('H', '男', '750230'), ('I', '女', '75.101')"));
        const CounterReports::Rows r = Rankings::runFixed(19);
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(r.headers, QStringList({"性別", "年齡", "人數"}));
        QCOMPARE(cells(r, r.headers), QStringList({"女/14/1", "女/40/1", "男/40/5"}));
    }

    void rocBirthYear_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<int>("age");
        QTest::newRow("6 characters") << "750312" << 40;
        QTest::newRow("7 characters") << "1010101" << 14;
        QTest::newRow("year not a number") << "7A0312" << -1;
        // The age is the year digits' alone: a birthday without a real day counts.
        QTest::newRow("impossible day") << "750230" << 40;
        QTest::newRow("no month or day") << "750000" << 40;
        QTest::newRow("a dot in it") << "75.101" << 40;
        QTest::newRow("seven, no real day") << "1010000" << 14;
        QTest::newRow("year 0") << "000101" << -1;
        QTest::newRow("5 characters, no real day") << "75000" << -1;
        QTest::newRow("none") << "" << -1;
    }
    void rocBirthYear()
    {
        QFETCH(QString, birthday);
        QFETCH(int, age);
        const std::optional<int> a = Rankings::age(birthday, 115);
        QCOMPARE(a ? *a : -1, age);
    }

    void openBooksPerDay()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 性別, 租欠金額, 租況) VALUES "
                            "('C1', '零租', '王&小明', '男', 1250, '停租')"));
        line("外租內閱歷史", QDate(2026, 3, 8), "B1", 2, 10, "已租");  // a Sunday
        line("外租內閱", QDate(2026, 3, 14), "B3", 1, 10, "已租", "NOVIPCARD", "內閱");  // a Saturday
        const CounterReports::Rows r = Rankings::runFixed(20);
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(r.headers, QStringList({"日期", "星期", "卡號", "類別", "書數", "租況"}));
        QCOMPARE(cells(r, r.headers), QStringList({"2026-03-14/星期六/NOVIPCARD/零租/1/",
                                                   "2026-03-10/星期二/C1/零租/1/停租",
                                                   "2026-03-08/星期日/C1/零租/2/停租"}));
        QCOMPARE(Rankings::weekdayName(1), QStringLiteral("星期日"));
        QCOMPARE(Rankings::weekdayName(7), QStringLiteral("星期六"));

        const Rankings::OutBooks member = Rankings::outBooks(QStringLiteral("2026-03-08"), QStringLiteral("C'1"));
        QVERIFY(member.result.done());
        QCOMPARE(member.books.size(), 1);
        QCOMPARE(member.memberLine, QStringLiteral("卡號：C1　姓名：王&小明　性別：男　租欠金額：12.5"));
        QCOMPARE(member.books.first().code, QStringLiteral("B1"));
        QCOMPARE(member.books.first().volume, QStringLiteral("1"));
        const Rankings::OutBooks walkIn = Rankings::outBooks(QStringLiteral("2026-03-14"), QStringLiteral("NOVIPCARD"));
        QCOMPARE(walkIn.books.size(), 1);
        QCOMPARE(walkIn.memberLine, QStringLiteral("卡號：NOVIPCARD　姓名：內閱"));
        QVERIFY(Rankings::outBooks(QStringLiteral("2026-03-08"), QStringLiteral("''")).result.refused());
        QVERIFY(Rankings::outBooks(QStringLiteral("2026-03-09"), QStringLiteral("C1")).books.isEmpty());
    }

    void finalVolumesNeverRentedLast()
    {
        book("B7", "沒租過", QStringLiteral("漫畫"), 1);
        const CounterReports::Rows r = Rankings::runFixed(21);
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(r.headers.size(), 10);
        QCOMPARE(cells(r, {"國際書碼", "集數", "租次", "總租金點", "總逾期金點"}),
                 QStringList({"B3/1/6/7/1", "B6/1/3/3/1", "B7/1///"}));
    }

    // A code on two catalogue rows (carried over from older data): each
    // rental line counts once, in the ranking and in 完結篇暢銷統計 (its
    // rentals and 總金點 came out doubled), under the code's first row.
    void aCodeOnTwoCatalogueRowsCountsOnce()
    {
        book("B3", "全部", QStringLiteral("小說"), 1);
        book("B6", "完結(舊)", QStringLiteral("漫畫"), 1);
        Rankings::Filter f;
        f.item = 3;
        f.text = QStringLiteral("全部");
        f.dates = Dates::AllTime;
        f.top = 10;
        QCOMPARE(rank(f), (QStringList{"全部/6/7", "海賊王/4/20", "完結/3/3", "空類別/1/1"}));
        const CounterReports::Rows r = Rankings::runFixed(21);
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(cells(r, {"國際書碼", "書名", "租次", "總租金點", "總逾期金點"}),
                 QStringList({"B3/全部/6/7/1", "B6/完結/3/3/1"}));
    }

    void period_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("default form") << "03-10-2026,03-10-2026" << true << "";
        QTest::newRow("year first") << "2010-08-01,2010-08-31" << true << "";
        QTest::newRow("third part ignored") << "2010-08-01,2010-08-31,xx" << true << "";
        QTest::newRow("cancelled or empty") << "  " << false << "";
        QTest::newRow("no comma") << "2010-08-01" << false << "輸入統計分析日期範圍,必須使用 ',' 分開;請重新輸入!!";
        QTest::newRow("bad first") << "2010-13-01,2010-08-31" << false << "輸入的第1個日期並非日期格式,請重新輸入!!";
        QTest::newRow("bad second") << "2010-08-01,8月" << false << "輸入的第2個日期並非日期格式,請重新輸入!!";
    }
    void period()
    {
        QFETCH(QString, answer);
        QFETCH(bool, given);
        QFETCH(QString, refusal);
        const Rankings::Period p = Rankings::readPeriod(answer);
        QCOMPARE(p.given, given);
        QCOMPARE(p.refusal, refusal);
        QVERIFY(!Rankings::readPeriod(std::nullopt).given);
        QCOMPARE(Rankings::periodQuestion(kDay).defaultText, QStringLiteral("03-10-2026,03-10-2026"));
    }

    void periodByCategoryAndAge()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 性別, 生日) VALUES ('C1', '零租', '男', '750312'), "
                            "('C2', '零租', '男', '7X0312'), ('C3', '零租', '男', '750230')"));
        line("外租內閱", kDay, "B1", 1, 2, "已租", "C2");
        line("外租內閱", kDay, "B1", 1, 2, "已租", "C3");  // aged by its year digits
        const int year = FutureRentals::databaseToday().year() - 1911;
        const Rankings::Period p = Rankings::readPeriod(QStringLiteral("03-10-2026,03-10-2026"));
        const CounterReports::Rows r = Rankings::runFixed(22, p);
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        QCOMPARE(r.headers, QStringList({"書籍類別", "會員類別", "性別", "年齡層", "總租次", "總租金點", "總扣金點"}));
        // The unreadable birthday and the card without a member row have no age; they come first.
        QCOMPARE(cells(r, r.headers),
                 QStringList({"漫畫/零租/男//1/2/1", "漫畫/零租/男/" + QString::number(year - 75) + "/66/156/7"}));
        const Rankings::Period reversed = Rankings::readPeriod(QStringLiteral("2026-03-10,2026-03-01"));
        QVERIFY(Rankings::runFixed(22, reversed).rows.isEmpty());
    }

    // Report 22 sums each card's lines before meeting the members: the
    // figures stay those of every line joined to its member rows. A card
    // two member rows share counts under each, a card with no member and a
    // line without a card count without sex and age (a member row without a
    // card meets none), both ends of the period count and a day outside it
    // does not.
    void periodCountsEveryLineAsJoined()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 性別, 生日) VALUES ('D1', '零租', '女', '800101'), "
                            "('D1', '零租', '男', '800101'), (NULL, '零租', '男', '700101')"));
        const QDate from = kDay.addDays(-30), to = kDay.addDays(-20);
        line("外租內閱歷史", from.addDays(5), "B1", 2, 4, "已還", "D1");
        line("外租內閱", from.addDays(8), "B2", 1, 2, "已租", "D1");
        line("外租內閱", to, "B1", 1, 1, "已租", "D2");          // no member
        line("外租內閱", to, "B2", 1, 1, "已租", "");            // an empty card: no member either
        line("外租內閱歷史", from, "B3", 4, 4, "已還", "NOCARD");
        exec(QStringLiteral("UPDATE 外租內閱歷史 SET 卡號 = NULL WHERE 卡號 = 'NOCARD'"));
        line("外租內閱歷史", from.addDays(-1), "B1", 7, 7, "已還", "D2");  // the day before
        Rankings::Period p;
        p.given = true;
        p.from = from;
        p.to = to;
        const CounterReports::Rows r = Rankings::runFixed(22, p);
        QVERIFY2(r.result.done(), qPrintable(r.result.message));
        const QString aged = QString::number(FutureRentals::databaseToday().year() - 1911 - 80);
        QCOMPARE(cells(r, r.headers), QStringList({"漫畫/零租///6/6/3", "漫畫/零租/女/" + aged + "/3/6/2",
                                                   "漫畫/零租/男/" + aged + "/3/6/2"}));
    }

    // The statistics worked out here from grouped rows (19, 22) run as a job:
    // the job hears how far the rows are, the rows are those of the plain
    // run; a stop asked once the grouped rows were read leaves no rows and
    // answers the stop, not a figure made of part of them.
    void statisticsStopBetweenRows_data()
    {
        QTest::addColumn<int>("report");
        QTest::newRow("19 sex and age") << 19;
        QTest::newRow("22 period") << 22;
    }
    void statisticsStopBetweenRows()
    {
        QFETCH(int, report);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 性別, 生日) VALUES ('C1', '零租', '男', '750312'), "
                            "('C2', '零租', '女', '800101'), ('C3', '零租', '男', '700230')"));
        line("外租內閱", kDay, "B1", 1, 2, "已租", "C2");
        line("外租內閱", kDay, "B3", 1, 2, "已租", "C3");
        const Rankings::Period p = Rankings::readPeriod(QStringLiteral("03-01-2026,03-10-2026"));
        const CounterReports::Rows plain = Rankings::runFixed(report, p);
        QVERIFY2(plain.result.done(), qPrintable(plain.result.message));
        QVERIFY(plain.rows.size() > 1);

        BackgroundJob job;
        qint64 done = -1, total = -1;
        job.setOnProgress([&](qint64 d, qint64 t) {
            done = d;
            total = t;
        });
        CounterReports::Rows off;
        QCOMPARE(job.run([&](BackgroundJob &j) { off = Rankings::runFixed(report, p, &j); }),
                 BackgroundJob::Outcome::Done);
        QVERIFY2(off.result.done(), qPrintable(off.result.message));
        QCOMPARE(off.rows, plain.rows);
        QVERIFY(total >= plain.rows.size());
        QCOMPARE(done, total);

        // The stop as the operator's 停止 right after the grouped read.
        setStatementObserver([&job](const QString &sql, const QVariantList &, qint64) {
            if (QThread::currentThread() != qApp->thread() && sql.contains(QStringLiteral("客戶資料")))
                job.stop();
        });
        QCOMPARE(job.run([&](BackgroundJob &j) { off = Rankings::runFixed(report, p, &j); }),
                 BackgroundJob::Outcome::Stopped);
        setStatementObserver({});
        QVERIFY(off.result.refused());
        QCOMPARE(off.result.message, BackgroundJob::kStopped);
        QVERIFY(off.rows.isEmpty());
        // The station's connection reads as before.
        QCOMPARE(Rankings::runFixed(report, p).rows, plain.rows);
    }

    void pageWrittenEscapedAndOpened()
    {
        Shell::setScript();
        const PostingResult r = Rankings::exportPage({{"", "書名"}, {"1", "海賊 & <王>"}});
        QVERIFY2(r.done(), qPrintable(r.message));
        QFile f(ShopFolder::file(Rankings::kPageFile));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains(QStringLiteral("◎ 各項統計排行榜報表 ◎")));
        QVERIFY(html.contains(QStringLiteral("海賊 &amp; &lt;王&gt;")));
        QCOMPARE(Shell::opened().size(), 1);
        f.close();
        QVERIFY(QFile::remove(f.fileName()));
        QVERIFY(QDir(ShopFolder::path()).mkpath(Rankings::kPageFile));
        Shell::setScript();
        QVERIFY(Rankings::exportPage({{"", "a"}}).failed());
        QVERIFY(Shell::opened().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRankings)
#include "tstdb_rankings.moc"
