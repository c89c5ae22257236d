// 匯出新.次新轉舊記錄: which books each rule group lists, on which turning
// day, and the exact lines of BK_ANEWOVER.TXT and BK_BNEWOVER.TXT.
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "db/StationLink.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/WindowRegistry.h"
#include "settings/Frm_bk_setcoday.h"
#include "settings/NewToOldReport.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The day counts are variants so that a rule can hold null in them, which is not the same input as
// 0. newDays goes to 新舊, n1 and n2 to 次新N1 and 次新N2.
void addFeeRule(const QString &cls, const QString &category, const QVariant &newDays, const QVariant &n1,
                const QVariant &n2)
{
    QVERIFY(MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 新舊, 次新N1, 次新N2) VALUES (?, ?, ?, ?, ?)"),
        {cls, category, newDays, n1, n2}));
}

// The shelf is fixed at A1 and 集數 is stored as 300, which the report prints as 3; line() below has
// both built in. A null created date is allowed and gives a book without a turning day.
void addBook(const QVariant &created, const QString &category, const QString &code, const QString &title,
             qint64 condition = 0)
{
    QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 類別, 櫃位, 國際書碼, 書名, 集數, 書況) "
                                             "VALUES (?, ?, 'A1', ?, ?, 300, ?)"),
                              {created, category, code, title, condition}));
}

// Builds the expected text of one book. Dates are written without leading zeros, and 書況 is given
// as its word: the tests pair 0 with 正常, 3 with 賣出, 4 with 遺失 and 6 with 下架.
QString line(const QString &created, const QString &category, const QString &code, const QString &title,
             const QString &condition = QStringLiteral("正常"))
{
    return QStringLiteral("建檔日期:%1 類別:%2 櫃位:A1 國際書碼:%3 書名:%4 集數:3 書況:%5")
        .arg(created, category, code, title, condition);
}

const QString kDashes(69, QLatin1Char('-'));

QStringList report(NewToOldReport::Kind kind, const QDate &from, const QDate &to)
{
    QStringList out;
    QString error;
    // A failure is put in the test log and the lines gathered so far are returned; the caller's
    // comparison then fails with the reason printed above it.
    if (!NewToOldReport::lines(kind, from, to, &out, &error))
        qWarning() << error;
    return out;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // Opened without text mode, so line ends stay as written and \r\n can be checked. A file that
    // cannot be opened gives no bytes, which fails the comparisons here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestNewToOldReport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The clock is fixed before any window opens, because the export window takes its first
        // range from it: 24 April 2017 gives 1 to 30 April.
        Clock::set(QDateTime(QDate(2017, 4, 24), QTime(9, 0)));
        // 漫畫 turns old after 30 days (two member classes, one group), after
        // 60 days with a next-new period from day 31; 小說 and 雜誌 set no
        // new-to-old days; 全部 ten days over every category.
        addFeeRule(QStringLiteral("點數"), QStringLiteral("漫畫"), 30, 0, 0);
        addFeeRule(QStringLiteral("零租"), QStringLiteral("漫畫"), 30, 0, 0);
        addFeeRule(QStringLiteral("包月"), QStringLiteral("漫畫"), 60, 31, 60);
        addFeeRule(QStringLiteral("點數"), QStringLiteral("小說"), 0, 0, 45);
        // Neither this rule nor the one for 小說 or the all-null one below may form a group in
        // either report: the new days are not above 0, and one of the two next-new counts is
        // missing, 0 in place of a number of days.
        addFeeRule(QStringLiteral("點數"), QStringLiteral("雜誌"), -5, 10, 0);
        addFeeRule(QStringLiteral("包月"), QStringLiteral("雜誌"), QVariant(), QVariant(), QVariant());
        addFeeRule(QStringLiteral("點數"), QStringLiteral("全部"), 10, 0, 0);

        // The turning day is the created day plus the rule's days. With 30 days, 3/2 turns on 4/1
        // and 3/31 on 4/30, the two ends of April, while 3/1 falls on 3/31 and 4/1 on 5/1, just
        // outside. With 60 days, 3/1 turns on 4/30.
        addBook(QStringLiteral("2017-03-02"), QStringLiteral("漫畫"), QStringLiteral("X00123"), QStringLiteral("範例"));
        addBook(QStringLiteral("2017-03-31"), QStringLiteral("漫畫"), QStringLiteral("X2"), QStringLiteral("末日"), 3);
        addBook(QStringLiteral("2017-03-01"), QStringLiteral("漫畫"), QStringLiteral("X3"), QStringLiteral("前日"), 6);
        addBook(QStringLiteral("2017-04-01"), QStringLiteral("漫畫"), QStringLiteral("X4"), QStringLiteral("新到"));
        // Without a created date no turning day can be worked out, so this book must be absent
        // from every expected list, that of 全部 included.
        addBook(QVariant(), QStringLiteral("漫畫"), QStringLiteral("X5"), QStringLiteral("無日"));
        addBook(QStringLiteral("2017-04-15"), QStringLiteral("小說"), QStringLiteral("N1"), QStringLiteral("小說一"), 4);
        Msg::history().clear();
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_bk_setcoday"));
        shop.reset();
    }

    void newToOldListsTheBooksTurningOldInTheRange()
    {
        // Groups are made by category and day count: the two 30-day rules for 漫畫 share one
        // heading, and the 60-day one has its own. A book may stand under several groups, as X2
        // does: 4/10 by ten days and 4/30 by thirty.
        QCOMPARE(report(NewToOldReport::Kind::New, QDate(2017, 4, 1), QDate(2017, 4, 30)),
                 (QStringList{QStringLiteral("『新轉舊書』舊書日期範圍：2017/4/1～2017/4/30"), kDashes, QString(),
                              // 全部: turning days 4/10 to 4/25 over every category.
                              QStringLiteral("【全部】"),
                              line("2017/3/31", "漫畫", "X2", "末日", "賣出"),
                              line("2017/4/1", "漫畫", "X4", "新到"),
                              line("2017/4/15", "小說", "N1", "小說一", "遺失"),
                              // 30 days: both ends of the range included.
                              QStringLiteral("【漫畫】"),
                              QStringLiteral("建檔日期:2017/3/2 類別:漫畫 櫃位:A1 國際書碼:X00123 書名:範例 集數:3 書況:正常"),
                              line("2017/3/31", "漫畫", "X2", "末日", "賣出"),
                              // 60 days: the next-new rule still counts here by its 新舊.
                              QStringLiteral("【漫畫】"),
                              line("2017/3/1", "漫畫", "X3", "前日", "下架"),
                              kDashes}));
    }

    void nextNewToOldNeedsBothDayCounts()
    {
        // Of the seven rules just one has both 次新N1 and 次新N2 above 0, the 31 and 60 of 漫畫. X3,
        // created 3/1, turns 60 days later on 4/30, the single day asked for.
        QCOMPARE(report(NewToOldReport::Kind::NextNew, QDate(2017, 4, 30), QDate(2017, 4, 30)),
                 (QStringList{QStringLiteral("『次新轉舊書』舊書日期範圍：2017/4/30～2017/4/30"), kDashes, QString(),
                              QStringLiteral("【漫畫】"), line("2017/3/1", "漫畫", "X3", "前日", "下架"), kDashes}));
    }

    void turningDayOfOneDayRange_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("codes");
        // With the 30-day rule alone, each day asked for names the book created 30 days before it:
        // 3/31 goes back to 3/1 and X3, 5/1 goes back to 4/1 and X4. No book was created on 2/28,
        // so 3/30 is empty.
        QTest::newRow("no book turns") << QDate(2017, 3, 30) << QStringList();
        QTest::newRow("a day before the range") << QDate(2017, 3, 31) << QStringList{"X3"};
        QTest::newRow("first book's day") << QDate(2017, 4, 1) << QStringList{"X00123"};
        QTest::newRow("last book's day") << QDate(2017, 4, 30) << QStringList{"X2"};
        QTest::newRow("the day after") << QDate(2017, 5, 1) << QStringList{"X4"};
    }
    void turningDayOfOneDayRange()
    {
        QFETCH(QDate, day);
        QFETCH(QStringList, codes);
        // Leaves just the two 30-day rules for 漫畫. The rule whose 新舊 is null goes as well, because
        // its category already meets the first condition, though comparing null with 30 does not
        // hold.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 租書設定 WHERE 書籍類別 <> ? OR 新舊 <> 30"),
                                  {QStringLiteral("漫畫")}));
        QStringList listed;
        // Headings and dashes are skipped, and from a book line the text between 國際書碼: and the
        // next space is kept, so the cases compare codes alone.
        for (const QString &l : report(NewToOldReport::Kind::New, day, day))
            if (l.startsWith(QStringLiteral("建檔日期:")))
                listed << l.section(QStringLiteral("國際書碼:"), 1).section(QLatin1Char(' '), 0, 0);
        QCOMPARE(listed, codes);
    }

    void aStartAfterTheEndListsHeadingsOnly()
    {
        // No day lies in such a range, so no book can match, but it is not an error: every group
        // with a valid day count still gets its heading.
        const QStringList lines = report(NewToOldReport::Kind::New, QDate(2017, 4, 30), QDate(2017, 4, 1));
        QCOMPARE(lines, (QStringList{QStringLiteral("『新轉舊書』舊書日期範圍：2017/4/30～2017/4/1"), kDashes, QString(),
                                     QStringLiteral("【全部】"), QStringLiteral("【漫畫】"), QStringLiteral("【漫畫】"),
                                     kDashes}));
    }

    void exportWritesBothFilesAndOpensThem()
    {
        auto *w = WindowRegistry::window<Frm_bk_setcoday>(QStringLiteral("Frm_bk_setcoday"));
        QCOMPARE(w->DTPd[0]->date(), QDate(2017, 4, 1));
        QCOMPARE(w->DTPd[1]->date(), QDate(2017, 4, 30));
        QVERIFY(w->GlossButa_Click());
        QVERIFY2(Msg::history().isEmpty(), qPrintable(Msg::history().value(0).text));
        // The third label has to be hidden again once the export is over, after success as after
        // failure.
        QVERIFY(w->Label1[2]->isHidden());
        const QString a = ShopFolder::file(QStringLiteral("BK_ANEWOVER.TXT"));
        const QString b = ShopFolder::file(QStringLiteral("BK_BNEWOVER.TXT"));
        QCOMPARE(Shell::opened(), (QStringList{a, b}));
        const QStringList expected = report(NewToOldReport::Kind::New, QDate(2017, 4, 1), QDate(2017, 4, 30));
        // Each line ends in \r\n, the last one included, and the file is plain UTF-8 with no byte
        // order mark, as the exact comparison would show three extra bytes in front.
        QCOMPARE(readBytes(a), (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        QVERIFY(readBytes(b).startsWith(QStringLiteral("『次新轉舊書』舊書日期範圍：2017/4/1～2017/4/30\r\n").toUtf8()));
        // Another range replaces the files; the window stays for it.
        w->DTPd[0]->setDate(QDate(2017, 5, 1));
        QVERIFY(w->GlossButa_Click());
        // Checked up to the ～ and no further, because the start was moved past the end of April
        // and what the end date becomes is not the point here.
        QVERIFY(readBytes(a).startsWith(QStringLiteral("『新轉舊書』舊書日期範圍：2017/5/1～").toUtf8()));
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_bk_setcoday")));
    }

    // With the station link started, as in the program, the rules and the
    // catalogue are read on the link's worker: the screen's own connection
    // closed meanwhile, both files are written and opened, nothing said.
    void exportReadsOffTheScreensThread()
    {
        // The settings are copied before the connection closes, as they are needed to open it
        // again.
        const DbConfig config = shopDb().config();
        StationLink::start(config);
        // Stops the link on every way out, including the early return of a failed check, so its
        // worker does not outlive the test.
        const auto stop = qScopeGuard([] { StationLink::stop(); });
        auto *w = WindowRegistry::window<Frm_bk_setcoday>(QStringLiteral("Frm_bk_setcoday"));
        shopDb().close();
        // The result is kept and checked later. A failing check here would leave the test with the
        // screen's connection closed, which cleanup() would then meet; report() further down also
        // needs it open again.
        const bool written = w->GlossButa_Click();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(Msg::history().value(0).text));
        QVERIFY(written);
        const QString a = ShopFolder::file(QStringLiteral("BK_ANEWOVER.TXT"));
        QCOMPARE(Shell::opened(), (QStringList{a, ShopFolder::file(QStringLiteral("BK_BNEWOVER.TXT"))}));
        const QStringList expected = report(NewToOldReport::Kind::New, QDate(2017, 4, 1), QDate(2017, 4, 30));
        QCOMPARE(readBytes(a), (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    void aFailedExportIsReportedAndOpensNothing()
    {
        // Without the catalogue table the first file already fails. One message, naming that file,
        // is expected for the whole export, and neither file is opened.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DROP TABLE 店內書籍")));
        auto *w = WindowRegistry::window<Frm_bk_setcoday>(QStringLiteral("Frm_bk_setcoday"));
        QVERIFY(!w->GlossButa_Click());
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().first().text.startsWith(QStringLiteral("BK_ANEWOVER.TXT 匯出失敗")));
        QCOMPARE(Shell::opened(), QStringList());
        QVERIFY(w->Label1[2]->isHidden());
    }
};

QTEST_MAIN(TestNewToOldReport)
#include "tstdb_newtooldreport.moc"
