// The future-dated rentals guard: the lines after the database's today (a
// line dated today stays, history is not read), BKDAYOVER.TXT, the re-dating
// by row id, a station whose clock is behind the database, and the window's
// ways out.
#include "TestShop.h"
#include "ShopRows.h"

#include "app/Startup.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "db/Dialect.h"
#include "history/Frm_dayover.h"
#include "history/FutureRentals.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

using namespace ShopRows;

namespace {

// Taken from the database and not from Clock, so the dates a test writes and expects share the day
// the guard compares with, even where the PC and the server disagree.
QDate today()
{
    return FutureRentals::databaseToday();
}

// Writes one 已租 line whose 限還日期 is three days after day: a line dated t + 1 is due t + 4, which
// fileFormat counts on. The table name goes in through arg() because a placeholder cannot stand
// for an identifier, so pass a literal there. Without boxDue the column gets a null of string
// type.
void line(const char *table, const QString &card, const QDate &day, const QVariant &boxDue = QVariant())
{
    exec(QStringLiteral("INSERT INTO %1 (日期, 卡號, 會員類別, 國際書碼, 書籍類別, 書名, 數量, 限還日期, 限還書箱, 租況) "
                        "VALUES (?, ?, '零租', 'B1', '漫畫', '海賊', 1, ?, ?, '已租')")
             .arg(QString::fromUtf8(table)),
         {Clock::dateText(day), card, Clock::dateText(day.addDays(3)),
          boxDue.isNull() ? QVariant(QMetaType(QMetaType::QString)) : boxDue});
}

// Cuts the value to its first ten characters, so a column that comes back with a time behind the
// date still compares equal to Clock::dateText.
QString StoredDateText(const QVariant &v)
{
    return v.toString().left(10);
}

// Reads a single value, so a test that uses it gives each line its own card; two lines of one card
// would make the answer ambiguous.
QString dayOf(const QString &card)
{
    return StoredDateText(value(QStringLiteral("SELECT 日期 FROM 外租內閱 WHERE 卡號 = ?"), {card}));
}

}  // namespace

// Every test runs on its own TestShop, built in init and dropped in cleanup. The helpers above
// work on the open shop, so none of them may be called before init has run.
class TestFutureRentals : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The message history outlives a test. aFailedUpdateIsReportedAndTheProgramStillEnds walks
        // through the whole of it and would trip over the success text of an earlier test if it
        // were not emptied here.
        Msg::history().clear();
    }
    // QtTest runs this after a failed test too, so nothing leaks into the next one. The windows go
    // first, while the shop they read from is still open; then the clock and the message script,
    // which single tests replace, are put back.
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        shop.reset();
        Clock::reset();
        Msg::setScript(nullptr);
    }

    void onlyLinesAfterTheDatabasesToday()
    {
        // Four lines, one expected. The line dated t shows that the comparison is strict, and
        // HIST, dated t + 5, would qualify by its date, so its absence shows that 外租內閱歷史 is not
        // read.
        const QDate t = today();
        line("外租內閱", QStringLiteral("TODAY"), t);
        line("外租內閱", QStringLiteral("TOMORROW"), t.addDays(1));
        line("外租內閱", QStringLiteral("PAST"), t.addDays(-2));
        line("外租內閱歷史", QStringLiteral("HIST"), t.addDays(5));
        const FutureRentals::List list = FutureRentals::load();
        QVERIFY(list.error.isEmpty());
        QCOMPARE(list.lines.size(), 1);
        // Index 1 is the card: the values stand in the column order of the export, 日期 first and 卡號
        // second.
        QCOMPARE(list.lines.first().values.at(1), QStringLiteral("TOMORROW"));
    }

    void fileFormat()
    {
        const QDate t = today();
        line("外租內閱", QStringLiteral("C1"), t.addDays(1));
        // C2 has a 限還書箱 and C1 has none, so both endings of a row are covered.
        line("外租內閱", QStringLiteral("C2"), t.addDays(2), Clock::dateText(t.addDays(9)));
        QString path;
        const PostingResult r = FutureRentals::exportFile(&path);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(path, ShopFolder::file(QStringLiteral("BKDAYOVER.TXT")));
        // The export also hands the file to the shell, once and with the same path it reports
        // back.
        QCOMPARE(Shell::opened(), QStringList{path});
        QFile f(path);
        // Opened without QIODevice::Text, which would turn "\r\n" into "\n" and hide the line ends
        // checked below.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5);  // two comments, two lines, the last line end
        QCOMPARE(lines.at(0), QStringLiteral("//日期,卡號,會員類別,國際書碼,書籍類別,書名,數量,限還日期,限還書箱"));
        QCOMPARE(lines.at(1).size(), 139);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("//---")));
        // The order of the rows in the file is left open. Each row starts with its date, so after
        // sorting the t + 1 row of C1 comes ahead of the t + 2 row of C2.
        QStringList rows{lines.at(2), lines.at(3)};
        rows.sort();
        // An empty 限還書箱 ends the line with ",".
        QCOMPARE(rows.at(0), QStringLiteral("%1,C1,零租,B1,漫畫,海賊,1,%2,")
                                 .arg(Clock::dateText(t.addDays(1)), Clock::dateText(t.addDays(4))));
        QCOMPARE(rows.at(1), QStringLiteral("%1,C2,零租,B1,漫畫,海賊,1,%2,%3")
                                 .arg(Clock::dateText(t.addDays(2)), Clock::dateText(t.addDays(5)),
                                      Clock::dateText(t.addDays(9))));
    }

    void theFileIsUtf8_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("a title Big5 has") << QStringLiteral("海賊王");
        QTest::newRow("a title Big5 lacks") << QStringLiteral("𩸽の旅");
    }
    void theFileIsUtf8()
    {
        QFETCH(QString, title);
        line("外租內閱", QStringLiteral("U1"), today().addDays(1));
        // line() writes a fixed title, so the one under test is put in afterwards.
        exec(QStringLiteral("UPDATE 外租內閱 SET 書名 = ? WHERE 卡號 = 'U1'"), {title});
        QString path;
        const PostingResult r = FutureRentals::exportFile(&path);
        QVERIFY2(r.done(), qPrintable(r.message));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Checked on the raw bytes, before any decoding could hide a wrong encoding; the commas on
        // both sides pin the whole field and not a part of it.
        QVERIFY(bytes.contains(("," + title + ",").toUtf8()));
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QString text;
        // Starts as the wrong answer: if read() left it untouched, the comparison with Utf8 would
        // fail instead of passing by chance.
        TextFiles::Encoding found = TextFiles::Encoding::Big5;
        QVERIFY(TextFiles::read(path, &text, nullptr, &found));
        QCOMPARE(found, TextFiles::Encoding::Utf8);
        // Piece 2 is the first row after the two comment lines, and section 5 is the sixth field,
        // 書名.
        QCOMPARE(text.split(QStringLiteral("\r\n")).at(2).section(QLatin1Char(','), 5, 5), title);
    }

    // No line is written first, so the list is empty. That counts as done and not as an error, and
    // the file holds its two comment lines and nothing else.
    void anEmptyListStillWritesTheComments()
    {
        QString path;
        QVERIFY(FutureRentals::exportFile(&path).done());
        QStringList lines;
        QVERIFY(TextFiles::readLines(path, &lines));
        QCOMPARE(lines.size(), 2);
    }

    void redatesTheListedLinesOnly()
    {
        const QDate t = today();
        line("外租內閱", QStringLiteral("AHEAD"), t.addDays(3));
        // The list is a snapshot taken at this point; redate() works from it and does not search
        // for future dates again.
        const FutureRentals::List list = FutureRentals::load();
        // Another station writes a line after the list was read: not listed, not re-dated.
        line("外租內閱", QStringLiteral("LATER"), t.addDays(4));
        line("外租內閱歷史", QStringLiteral("HIST"), t.addDays(5));
        const PostingResult r = FutureRentals::redate(list);
        QVERIFY2(r.done(), qPrintable(r.message));
        // Three lines are dated ahead by now (AHEAD, LATER and HIST), and the count covers the
        // listed one.
        QCOMPARE(r.count, 1);
        QCOMPARE(dayOf(QStringLiteral("AHEAD")), Clock::dateText(t));
        QCOMPARE(dayOf(QStringLiteral("LATER")), Clock::dateText(t.addDays(4)));
        // The due dates stay.
        QCOMPARE(StoredDateText(value(QStringLiteral("SELECT 限還日期 FROM 外租內閱 WHERE 卡號 = 'AHEAD'"))),
                 Clock::dateText(t.addDays(6)));
        QCOMPARE(StoredDateText(value(QStringLiteral("SELECT 日期 FROM 外租內閱歷史"))), Clock::dateText(t.addDays(5)));
        QVERIFY(r.message.startsWith(QStringLiteral("系統已將租書日期調整為本日") + t.toString(QStringLiteral("MM-dd-yyyy"))));
    }

    // A station whose clock is a day behind the database: its start-up check
    // finds the lines the others wrote today "ahead", the guard lists none.
    void aClockBehindTheDatabaseRedatesNothing()
    {
        if (shopDb().dialect().backend() == Backend::SQLite)
            QSKIP("the database's date is this PC's");
        const QDate t = today();
        line("外租內閱", QStringLiteral("TODAY"), t);
        Clock::set(QDateTime(t.addDays(-1), QTime(9, 0)));
        // The start-up check measures against Clock, now at t - 1, so the line dated t looks ahead
        // to it. The window measures against the database's t and lists nothing, which leaves the
        // header as its one grid row.
        QCOMPARE(Startup::futureRentalDate(), t);
        auto *w = WindowRegistry::window<Frm_dayover>(QStringLiteral("Frm_dayover"));
        QCOMPARE(w->HFGrid->Rows(), 1);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->Cmd[0]->click();
        QCOMPARE(dayOf(QStringLiteral("TODAY")), Clock::dateText(t));
        QVERIFY(Msg::history().last().text.contains(QStringLiteral("未調整任何記錄")));
        // Waited for with QTRY_VERIFY, as the window may go away only once the event loop runs
        // again after the click.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_dayover")));
    }

    // button is the index into Cmd, and answer is what the message script returns. Button 0
    // re-dates and ends, and its question decides on the file: Yes writes it first, No skips it.
    // Button 1 writes the file and leaves the window open; button 2 ends and changes nothing. An
    // answer of 0 marks a row with no particular reply.
    void windowWaysOut_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("redated");
        QTest::addColumn<bool>("fileWritten");
        QTest::addColumn<bool>("ends");
        QTest::newRow("re-date, export first") << 0 << int(Msg::AnsYes) << true << true << true;
        QTest::newRow("re-date only") << 0 << int(Msg::AnsNo) << true << false << true;
        QTest::newRow("export") << 1 << 0 << false << true << false;
        QTest::newRow("end") << 2 << 0 << false << false << true;
    }
    void windowWaysOut()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        const QDate t = today();
        line("外租內閱", QStringLiteral("AHEAD"), t.addDays(2));
        // Opened after the line is written, since the grid is expected to show it straight away:
        // the header plus one row.
        auto *w = WindowRegistry::window<Frm_dayover>(QStringLiteral("Frm_dayover"));
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(w->HFGrid->TextMatrix(1, 0), QStringLiteral("1"));
        // The grid has a running number in column 0, so 卡號 stands at column 2 here, against index
        // 1 in the exported values.
        QCOMPARE(w->HFGrid->TextMatrix(0, 2), QStringLiteral("卡號"));
        // An answer of 0 becomes AnsOk, so any message that does come up in those rows still gets
        // a reply.
        Msg::setScript([answer](const Msg::Shown &) { return answer ? answer : int(Msg::AnsOk); });
        w->Cmd[size_t(button)]->click();
        QTEST(dayOf(QStringLiteral("AHEAD")) == Clock::dateText(t), "redated");
        QTEST(QFile::exists(ShopFolder::file(QStringLiteral("BKDAYOVER.TXT"))), "fileWritten");
        QFETCH(bool, ends);
        if (ends)
            QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_dayover")));
        else
            QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_dayover")));
    }

    void aFailedUpdateIsReportedAndTheProgramStillEnds()
    {
        const QDate t = today();
        line("外租內閱", QStringLiteral("AHEAD"), t.addDays(2));
        auto *w = WindowRegistry::window<Frm_dayover>(QStringLiteral("Frm_dayover"));
        // Dropped after the window has opened, so loading the list succeeds and the failure comes
        // when the button is pressed.
        exec(QStringLiteral("DROP TABLE 外租內閱"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->Cmd[0]->click();
        QVERIFY(Msg::history().last().text.startsWith(QStringLiteral("調整租書日期失敗")));
        // Reporting the failure is not enough: no message of this test may claim that the lines
        // were re-dated.
        for (const Msg::Shown &shown : Msg::history())
            QVERIFY(!shown.text.startsWith(QStringLiteral("系統已將租書日期調整為本日")));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_dayover")));
    }
};

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included below it for
// the test slots to be linked.
QTEST_MAIN(TestFutureRentals)
#include "tstdb_futurerentals.moc"
