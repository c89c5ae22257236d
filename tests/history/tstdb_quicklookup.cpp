// The quick rental lookup: grouping by book over both tables, the ten totals
// (已退 out of the class totals, 包月 in none, the FEEDBACK line negative),
// the filters checked in order with the message naming each box, a typed
// wildcard matching itself, and a picked book's lines whatever the filters.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "history/Frm_bk_fastdir.h"
#include "history/QuickLookup.h"
#include "history/ReportListUi.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;
using namespace QuickLookup;

namespace {
// The fixed day that init gives to Clock. The dates of the lines and the search period are both
// counted back from it.
const QDate kToday(2026, 5, 20);
const WindowStandIn menuStandIn(QStringLiteral("Frm_menu"), [] { return new QWidget; });

// The defaults are a 零租 line of 10, dated kToday and still out. Rent and discount are given in
// hundredths, so a test can set fractions such as 7.5 (750) or 0.4 (40); deduction is in whole
// units, and line() multiplies it by 100.
struct L {
    const char *table = "外租內閱";
    const char *card = "V1";
    const char *cls = "零租";
    const char *code = "B1";
    const char *state = "已租";
    qint64 rentHundredths = 1000;
    qint64 deduction = 0, discountHundredths = 0;
    int daysAgo = 0;
    const char *title = "海賊";
};

void line(const L &l)
{
    exec(QStringLiteral("INSERT INTO %1 (日期, 卡號, 會員類別, 國際書碼, 書籍類別, 書名, 集數, 租況, 租金, 扣金, 折扣金) "
                        "VALUES (?, ?, ?, ?, '漫畫', ?, 100, ?, ?, ?, ?)")
             .arg(QString::fromUtf8(l.table)),
         {Clock::dateText(kToday.addDays(-l.daysAgo)), QString::fromUtf8(l.card), QString::fromUtf8(l.cls),
          QString::fromUtf8(l.code), QString::fromUtf8(l.title), QString::fromUtf8(l.state), l.rentHundredths,
          l.deduction * 100, l.discountHundredths});
}

// From thirty days back up to kToday, with no filter set by this helper; a test ticks its own on
// the result.
Filters period(int fromDaysAgo = 30)
{
    Filters f;
    f.from = kToday.addDays(-fromDaysAgo);
    f.to = kToday;
    return f;
}

}  // namespace

class TestQuickLookup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 0)));
    }
    // The windows are unloaded while the shop is still open, and the clock is put back last.
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        shop.reset();
        Clock::reset();
    }

    void groupsBothTablesAndTotals()
    {
        L a;
        a.table = "外租內閱歷史";
        a.state = "已還";
        a.deduction = 5;
        a.discountHundredths = 40;  // 0.4 rounds to 0 in its table
        line(a);
        L b;
        b.discountHundredths = 60;  // 0.6 rounds to 1
        line(b);
        L points;
        points.cls = "點數";
        points.rentHundredths = 750;
        line(points);
        L month;
        month.cls = "包月";
        month.rentHundredths = 2000;
        line(month);
        L withdrawn;
        withdrawn.state = "已退";
        withdrawn.rentHundredths = 300;
        line(withdrawn);
        L inShop;
        inShop.cls = "內閱";
        inShop.rentHundredths = 500;
        inShop.code = "B2";
        line(inShop);
        L rebate;
        rebate.code = "FEEDBACK";
        rebate.rentHundredths = -400;
        rebate.title = "回饋";
        line(rebate);
        L old;
        old.daysAgo = 40;  // before the period
        line(old);

        // Seven lines fall within the period. Rent is 10 + 10 + 7.5 + 20 + 3 + 5 - 4 = 51.5. The
        // 零租 total is 10 + 10 - 4 = 16: the rebate lowers it, while the withdrawn 3 is kept out
        // and has its own total. The month line's 20 counts in the overall rent but in no class
        // total. Five lines are 已租, the rebate and the month line among them, and one is 已還.
        const Result r = search(period());
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.books.size(), 3);
        const Book &b1 = r.books.first().code == QStringLiteral("B1") ? r.books.first() : r.books.at(1);
        // B1's rent is 10 + 10 + 7.5 + 20 + 3 = 50.5: a book's own sum takes in the 包月 and 已退
        // lines that the class totals leave out.
        QCOMPARE(bookTexts(b1), QStringList({"B1", "漫畫", "海賊", "1", "5", "50.5", "5", "1"}));
        QCOMPARE(totalTexts(r), QStringList({"租還次數:7", "計租金:51.5", "計扣金:5", "計折扣金:1", "已租本數計:5",
                                             "已還本數計:1", "計零租金:16", "計點數:7.5", "計內閱:5", "計退書金點:3"}));
        // The rebate forms a group of its own under its code, the third beside B1 and B2, and its
        // rent stays negative there.
        bool rebateRow = false;
        for (const Book &b : r.books)
            if (b.code == QStringLiteral("FEEDBACK"))
                rebateRow = b.rent == Money::whole(-4);
        QVERIFY(rebateRow);
    }

    void stateFilterAndEmptyPeriod()
    {
        L a;
        line(a);
        L b;
        b.state = "已還";
        line(b);
        Filters f = period();
        f.ticked[State] = true;
        f.values[State] = QStringLiteral("已還");
        const Result r = search(f);
        QCOMPARE(r.lines, qint64(1));
        QCOMPARE(r.out, qint64(0));
        QCOMPARE(r.returned, qint64(1));
        Filters backwards = period();
        // A period that starts after its end finds no books, and the totals still come out as 0
        // instead of blank.
        backwards.from = kToday.addDays(1);
        const Result none = search(backwards);
        QCOMPARE(none.books.size(), 0);
        QCOMPARE(totalTexts(none).at(6), QStringLiteral("計零租金:0"));
    }

    void aTypedWildcardMatchesItself()
    {
        L a;
        a.title = "100%純愛";
        line(a);
        L b;
        b.code = "B2";
        b.title = "100分";
        line(b);
        Filters f = period();
        f.ticked[Title] = true;
        // Passed on as a pattern, the % would stand for any text and find 100分 as well, giving 2.
        f.values[Title] = QStringLiteral("100%");
        QCOMPARE(search(f).books.size(), 1);
        // With the apostrophes gone this is 100, which both titles contain.
        f.values[Title] = QStringLiteral("'1'0'0'");  // apostrophes dropped
        QCOMPARE(search(f).books.size(), 2);
    }

    void filtersCheckedInOrder_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("filter");
        // Two filters are ticked and both are wrong; the message has to be the one for the first
        // in the order. The next row does the same for code and title.
        QTest::newRow("card") << QList<int>{Card, Code} << "請輸入正確的卡號" << int(Card);
        QTest::newRow("code") << QList<int>{Code, Title} << "請輸入正確的國際書碼" << int(Code);
        QTest::newRow("category, empty word list") << QList<int>{Category} << "請選擇正確的書類" << int(Category);
        QTest::newRow("title") << QList<int>{Title} << "請輸入書名的關鍵字" << int(Title);
    }
    void filtersCheckedInOrder()
    {
        QFETCH(QList<int>, ticked);
        auto *w = WindowRegistry::window<Frm_bk_fastdir>(QStringLiteral("Frm_bk_fastdir"));
        // The word list is empty in this shop, so the category row has nothing it could have
        // selected.
        QCOMPARE(w->Cmbb->count(), 0);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("已租"));
        // Not empty as typed, but nothing is left once the apostrophes are dropped, so it has to
        // be refused like an empty card.
        w->Txt[0]->setText(QStringLiteral("''"));
        for (int i : ticked)
            w->Chk[size_t(i)]->setChecked(true);
        w->flatbut->click();
        QTEST(lastMessage(), "message");
        QFETCH(int, filter);
        QWidget *box = filter == Category ? static_cast<QWidget *>(w->Cmbb)
                                          : static_cast<QWidget *>(w->Txt[filter == Card ? 0 : filter == Code ? 1 : 2]);
        // focusWidget() asks the window which child was given the focus, which works even while
        // the window itself is not the active one.
        QCOMPARE(w->focusWidget(), box);
        // Still 0: the search was not run after the refusal.
        QCOMPARE(w->Labsum[0]->text(), QStringLiteral("租還次數:0"));
    }

    // A title past what both backends answer a pattern of (once SQLite's
    // "pattern too complex" or nothing at all) is refused in words.
    void aSearchTextPastItsLengthIsRefused()
    {
        auto *w = WindowRegistry::window<Frm_bk_fastdir>(QStringLiteral("Frm_bk_fastdir"));
        w->Chk[size_t(Title)]->setChecked(true);
        w->Txt[2]->setText(QString(50'001, QLatin1Char('%')));
        w->flatbut->click();
        QCOMPARE(lastMessage(), QStringLiteral("〔關鍵書名〕最多 200 個字"));
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->Txt[2]));
        QCOMPARE(w->Labsum[0]->text(), QStringLiteral("租還次數:0"));
    }

    // The search is limited to card V1, so it counts two lines, one of B1 and one of B2. Picking
    // B1 then lists V2's returned line too, which the search had left out.
    void pickListsTheBooksLinesWhateverTheFilters()
    {
        L a;
        line(a);
        L other;
        other.card = "V2";
        other.state = "已還";
        line(other);
        L b2;
        b2.code = "B2";
        line(b2);
        auto *w = WindowRegistry::window<Frm_bk_fastdir>(QStringLiteral("Frm_bk_fastdir"));
        w->DTPa[0]->setDate(kToday.addDays(-3));
        w->Chk[0]->setChecked(true);
        w->Txt[0]->setText(QStringLiteral("V1"));
        w->flatbut->click();
        QCOMPARE(w->HFGrid->Rows(), 3);
        QCOMPARE(w->Labsum[0]->text(), QStringLiteral("租還次數:2"));
        // The order of the books is not assumed: B1 is looked for in the first row and otherwise
        // taken from the second.
        int row = w->HFGrid->TextMatrix(1, 1) == QStringLiteral("B1") ? 1 : 2;
        w->pickRow(row);
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("B1"));
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("海賊"));
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        // Sorted because the order of the two lines is left open. For the same reason the colour
        // below is worked out from the state of whichever line comes first: red for 已租, blue for
        // the returned one.
        QStringList cards{w->LView->topLevelItem(0)->text(1), w->LView->topLevelItem(1)->text(1)};
        cards.sort();
        QCOMPARE(cards, QStringList({"V1", "V2"}));
        const QTreeWidgetItem *first = w->LView->topLevelItem(0);
        QCOMPARE(first->foreground(3).color(),
                 first->text(3) == QStringLiteral("已租") ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
};

QTEST_MAIN(TestQuickLookup)
#include "tstdb_quicklookup.moc"
