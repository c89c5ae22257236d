// The counter's report page as the clerk uses it: choose a report, run it into
// the grid with its status lines, keep the old grid on a refusal, an empty
// grid and the reason on a failed query, favourites that survive a restart,
// the walk-in card and the card look-up; the takings of this month with the
// page written and the chart handed on; the visitors' chart button.
#include "TestShop.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "reports/CounterReports.h"
#include "reports/ReportChart.h"
#include "counter/Frm_user_bk.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/MemoBox.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 3, 20), QTime(10, 0));
}  // namespace

class TestFrmUserBkReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void open()
    {
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }
    void close()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        w = nullptr;
    }
    void choose(int report)
    {
        QTreeWidgetItem *item = w->LView5->topLevelItem(report - 1);
        w->LView5->setCurrentItem(item);
        w->LView5_ItemClick(item);
    }
    // The rows shown, from the grid or, for a paged report, from its list
    // (each row read as the view would read it); row 0 the headers.
    bool paged() const { return w->PagedReport != 0; }
    int shownRows() const { return paged() ? w->SUMList->rowCount() + 1 : w->SUMGrid->Rows(); }
    QString shownText(int row, int col) const
    {
        if (!paged())
            return w->SUMGrid->TextMatrix(row, col);
        if (row == 0)
            return w->SUMList->headerData(col, Qt::Horizontal).toString();
        return w->SUMList->data(w->SUMList->index(row - 1, col)).toString();
    }
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r < shownRows(); ++r)
            out << shownText(r, col);
        return out;
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 類別) VALUES ('V1', '王小明', '0911', '點數'), "
                            "('V2', 'O''Neil', '0922', '零租')"));
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES ('漫畫'), ('小說')"));
        // Two books rented this morning.
        for (const char *code : {"B1", "B2"})
            exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 國際書碼, 書名, 集數, 租況, 租金) "
                                "VALUES ('2026-03-20', 'V1', ?, ?, 100, '已租', 1000)"),
                 {QString::fromLatin1(code), QStringLiteral("書") + QString::fromLatin1(code)});
        open();
    }
    void cleanup()
    {
        close();
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        shop.reset();
        Clock::reset();
    }

    void opensWithNoReportChosen()
    {
        QCOMPARE(w->BKTab->tabText(4), QStringLiteral("綜合報表"));
        QCOMPARE(w->LView5->topLevelItemCount(), 61);
        QCOMPARE(w->LView5->topLevelItem(40)->text(1), QStringLiteral("期間所有加減項金額報表"));
        QCOMPARE(w->ReportNo, 0);
        QCOMPARE(w->ucsum->Caption(), QStringLiteral("指定欲統計項目"));
        QCOMPARE(w->DTPa->date(), kNow.date());
        QCOMPARE(w->DTPb->date(), kNow.date());
        QCOMPARE(w->Cmbbk->itemText(0), QStringLiteral("全部書類"));
        QCOMPARE(w->Cmbbk->count(), 3);
        QCOMPARE(w->Cmbvipalias->currentText(), QStringLiteral("不分會員統計"));
        QCOMPARE(w->Combvip->currentText(), QStringLiteral("姓名"));
        QVERIFY(!w->CBut[2]->isEnabled());
        QCOMPARE(w->FavReportPos, -1);
        w->CBut_Click(0);
        QCOMPARE(lastMessage(), QStringLiteral("尚未點選欲統計的項目,系統無法執行."));
        QVERIFY(w->TxtSumMsg->text().isEmpty());
    }

    // A click on a report's name, as the clerk clicks it: the list keeps its
    // numbers in sight, also once the view has brought the clicked cell into
    // view (a moment after the click); the arrow keys move up and down alike.
    void aClickedReportKeepsTheNumbersInSight()
    {
        w->BKTab->setCurrentIndex(4);
        w->resize(1024, 522);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTreeWidget *list = w->LView5;
        QVERIFY2(list->header()->length() > list->viewport()->width(), "the names fit: nothing to scroll");
        QTreeWidgetItem *item = list->topLevelItem(2);
        QRect cell = list->visualItemRect(item);
        cell.setLeft(list->header()->sectionViewportPosition(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w->ReportNo, 3);
        QTest::qWait(QApplication::doubleClickInterval() + 300);
        QCOMPARE(list->horizontalScrollBar()->value(), 0);
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("43"));
        QVERIFY(list->visualItemRect(list->currentItem()).intersects(list->viewport()->rect()));
        QCOMPARE(list->horizontalScrollBar()->value(), 0);
    }

    void reportFourListsTodaysRentals()
    {
        choose(4);
        QCOMPARE(w->ReportNo, 4);
        QCOMPARE(w->ucsum->Caption(), QStringLiteral("4.期間書籍借閱報表"));
        QCOMPARE(w->Txthelp->text(), QStringLiteral("4.期間書籍借閱報表 -- 使用方法\r\n指定〔期間日期A〕\r\n"
                                                    "指定〔期間日期B〕\r\n執行〔開始統計〕\r\n"));
        w->CBut_Click(0);
        QCOMPARE(shownRows(), 3);
        QCOMPARE(column(0), (QStringList{"1", "2"}));
        QCOMPARE(shownText(0, 1), QStringLiteral("書名"));
        QCOMPARE(column(1), (QStringList{"書B1", "書B2"}));
        QCOMPARE(column(9), (QStringList{"王小明", "王小明"}));
        QCOMPARE(column(11), (QStringList{"10", "10"}));
        const QString title = QStringLiteral("〔在2026/3/20～2026/3/20 書籍借閱報表〕");
        QCOMPARE(w->ReportTitle, title);
        QCOMPARE(w->TxtSumMsg->text(), QStringLiteral("★系統開始執行") + title + QStringLiteral("\r\n◎系統已完成") + title
                                           + QStringLiteral("\r\n共有【2】筆資料\r\n"));
    }

    // On the counter of a 1024 x 768 screen the page's grid shows both rows
    // of the run whole (its header and one row were in sight).
    void theGridShowsItsRowsOnASmallScreen()
    {
        w->BKTab->setCurrentIndex(4);
        w->resize(1024, 522);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        choose(4);
        w->CBut_Click(0);
        QCOMPARE(shownRows(), 3);
        QCoreApplication::processEvents();
        // A paged report lists its rows in the paged view, below its own header.
        QTableView *const grid = paged() ? w->SUMPages : static_cast<QTableView *>(w->SUMGrid);
        const QRect seen = grid->viewport()->rect();
        for (int r = 0; r < 2; ++r) {
            const int bottom = grid->rowViewportPosition(r) + grid->rowHeight(r);
            QVERIFY2(bottom <= seen.bottom() + 1,
                     qPrintable(QStringLiteral("row %1 ends at %2 of %3").arg(r + 1).arg(bottom).arg(seen.height())));
        }
    }

    // The run goes off the screen's thread with its progress window; the
    // screen's timers run meanwhile (here one clicks 停止). A stopped run
    // shows nothing of the last one (report 24 stopped at once under its
    // caption, report 4's rows gone, no chart of them) and says it left
    // nothing; run to its end, the grid and the page are the whole run's.
    void stoppedRunShowsNothingOfTheLastAndWritesNothing()
    {
        // The rows in sight while a run goes, looked at as 停止 is clicked.
        int rowsWhileRunning = -1;
        auto clickStopSoon = [this, &rowsWhileRunning] {
            QTimer::singleShot(0, w, [this, &rowsWhileRunning] {
                auto *box = w->findChild<QDialog *>(JobProgress::kObjectName);
                QVERIFY(box && box->isVisible());
                rowsWhileRunning = shownRows();
                for (QPushButton *b : box->findChildren<QPushButton *>())
                    if (b->text() == JobProgress::kStopCaption)
                        b->click();
            });
        };
        choose(4);
        w->CBut_Click(0);
        QCOMPARE(shownRows(), 3);
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 國際書碼, 書名, 集數, 租況, 租金) "
                            "VALUES ('2026-03-20', 'V1', 'B3', '書B3', 100, '已租', 1000)"));
        clickStopSoon();
        w->CBut_Click(0);
        QVERIFY(!w->findChild<QDialog *>(JobProgress::kObjectName));
        QVERIFY(shownRows() <= 1);
        QVERIFY(w->TxtSumMsg->text().endsWith(CounterReports::stoppedLine(w->ReportTitle) + QStringLiteral("\r\n")));

        choose(24);
        clickStopSoon();
        w->CBut_Click(0);
        QVERIFY(w->ReportTitle.contains(QStringLiteral("暢銷書籍")));
        QVERIFY(rowsWhileRunning >= 0 && rowsWhileRunning <= 1);
        QVERIFY(shownRows() <= 1);
        QVERIFY(!w->CBut[2]->isEnabled());
        QVERIFY(w->TxtSumMsg->text().endsWith(CounterReports::stoppedLine(w->ReportTitle) + QStringLiteral("\r\n")));

        choose(4);

        const QString page = ShopFolder::file(CounterReports::kPageFile);
        QFile::remove(page);
        Shell::setScript();
        // Run to its end, the same grid is written and opened.
        w->CBut_Click(0);
        QCOMPARE(shownRows(), 4);
        w->CBut_Click(1);
        QCOMPARE(Shell::opened().size(), 1);
        QVERIFY(QFile::exists(page));
        Shell::clearScript();
    }

    // A report of a period's rental lines shows its first page, counted
    // whole: the view holds every line and reads the others as it reaches
    // them; the page written holds every line, however few the view has
    // read; a report of another kind shows in the grid again.
    void pagedReportCountsAndWritesEveryLine()
    {
        exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                            "INSERT INTO 外租內閱歷史 (日期, 卡號, 國際書碼, 書名, 集數, 租況, 租金) "
                            "SELECT '2026-03-20', 'V2', 'P' || i, '書P' || i, 100, '已還', 500 FROM n"));
        choose(4);
        w->CBut_Click(0);
        QVERIFY(paged());
        QVERIFY(w->SUMGrid->isHidden() && !w->SUMPages->isHidden());
        QCOMPARE(w->SUMList->rowCount(), 452);
        QVERIFY(w->TxtSumMsg->text().endsWith(QStringLiteral("共有【452】筆資料\r\n")));
        QCOMPARE(shownText(0, 1), QStringLiteral("書名"));
        QCOMPARE(shownText(452, 0), QStringLiteral("452"));
        QVERIFY(shownText(452, 1).startsWith(QStringLiteral("書")));

        const QString page = ShopFolder::file(CounterReports::kPageFile);
        QFile::remove(page);
        Shell::setScript();
        w->CBut_Click(0);  // the list read anew: only its first page is read
        w->CBut_Click(1);
        QCOMPARE(Shell::opened().size(), 1);
        QString html;
        QVERIFY(TextFiles::read(page, &html));
        QCOMPARE(html.count(QStringLiteral("<tr>")), 453);
        QVERIFY(html.contains(QStringLiteral("<td>452</td>")));
        QVERIFY(html.contains(QStringLiteral("<td>王小明</td>")));
        Shell::clearScript();

        choose(2);
        w->TxtSb->setText(QStringLiteral("V1"));
        w->CBut_Click(0);
        QVERIFY(!paged());
        QVERIFY(!w->SUMGrid->isHidden() && w->SUMPages->isHidden());
        QCOMPARE(w->SUMGrid->Rows(), 3);
    }

    // A run longer than the grid holds shows its first rows (their running
    // totals those of the whole run), says how many rows it has and that the
    // grid lists only the first, offers no chart of a part; its page reads
    // the whole run again. A run within the bound shows as before.
    void longRunShowsItsFirstRowsAndWritesEvery_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("fill");  // the rows of today, $n of them
        QTest::addColumn<int>("count");     // the rows of the whole run
        QTest::addColumn<int>("at");        // a column of the first rows shown
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("lastCell");  // a cell of the page's last row
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) ");
        QTest::newRow("24 best sellers") << 24
                                         << numbers + QStringLiteral("INSERT INTO 外租內閱歷史 (日期, 卡號, 國際書碼, 書名, 集數, 租況, 租金) "
                                                                     "SELECT '2026-03-20', 'V2', 'P' || i, '書P' || i, 100, '已還', 500 FROM n")
                                         << 42 << 1 << QStringList{"書B1", "書B2", "書P1"} << "<td>書P9</td>";
        QTest::newRow("17 goods sales, running total") << 17
                                         << numbers + QStringLiteral("INSERT INTO 商品銷售 (日期, 類別, 項目, 單價, 數量, 金額, 卡號, 國際書碼) "
                                                                     "SELECT '2026-03-20', '飲料', '茶' || i, 20, 1, 20, 'V1', 'G' || i FROM n")
                                         << 40 << 9 << QStringList{"20", "40", "60"} << "<td>800</td>";
        QTest::newRow("1 books created") << 1
                                         << numbers + QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 建檔日期) "
                                                                     "SELECT 'N' || i, '新書' || i, '漫畫', '2026-03-20' FROM n")
                                         << 40 << 2 << QStringList{"漫畫", "漫畫", "漫畫"} << "<td>漫畫</td>";
    }
    void longRunShowsItsFirstRowsAndWritesEvery()
    {
        QFETCH(int, report);
        QFETCH(QString, fill);
        QFETCH(int, count);
        QFETCH(int, at);
        QFETCH(QStringList, first);
        QFETCH(QString, lastCell);
        exec(fill);
        w->ShownRows = 3;
        choose(report);
        w->CBut_Click(0);
        QVERIFY(!paged());
        QCOMPARE(shownRows(), 4);
        QCOMPARE(column(0), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(at), first);
        QVERIFY2(w->TxtSumMsg->text().endsWith(CounterReports::countLine(count) + QStringLiteral("\r\n")
                                               + CounterReports::shownLine(3) + QStringLiteral("\r\n")),
                 qPrintable(w->TxtSumMsg->text()));
        QVERIFY(!w->CBut[2]->isEnabled());

        const QString page = ShopFolder::file(CounterReports::kPageFile);
        QFile::remove(page);
        Shell::setScript();
        w->CBut_Click(1);
        QCOMPARE(Shell::opened().size(), 1);
        QString html;
        QVERIFY(TextFiles::read(page, &html));
        QCOMPARE(html.count(QStringLiteral("<tr>")), count + 1);
        QVERIFY(html.contains(QStringLiteral("<td>%1</td>").arg(count)));
        QVERIFY2(html.contains(lastCell), qPrintable(lastCell));
        Shell::clearScript();

        // Within the bound: the rows whole, the status as ever, the grid's page.
        w->ShownRows = count;
        w->CBut_Click(0);
        QCOMPARE(shownRows(), count + 1);
        QVERIFY(w->TxtSumMsg->text().endsWith(QStringLiteral("◎系統已完成") + w->ReportTitle + QStringLiteral("\r\n")
                                              + CounterReports::countLine(count) + QStringLiteral("\r\n")));
        QCOMPARE(w->CutReport, 0);
    }

    void refusalKeepsTheLastRun()
    {
        choose(4);
        w->CBut_Click(0);
        const QString title = w->ReportTitle;
        choose(2);
        w->TxtSb->setText(QStringLiteral("''"));
        w->CBut_Click(0);
        QCOMPARE(lastMessage(), QStringLiteral("未輸入會員卡號,系統無法統計."));
        QCOMPARE(w->TxtSb->text(), QString());
        QCOMPARE(w->ReportTitle, title);
        QCOMPARE(shownRows(), 3);
        QVERIFY(w->TxtSumMsg->text().isEmpty());
        // A card with an apostrophe is matched without it, and shown so.
        w->TxtSb->setText(QStringLiteral("V'1"));
        w->CBut_Click(0);
        QCOMPARE(w->TxtSb->text(), QStringLiteral("V1"));
        QCOMPARE(shownRows(), 3);
    }

    // A day of rentals, then this month's takings by day: today's row carries
    // the day's rents and deposit, the page opens, and the chart is offered.
    void takingsOfThisMonth()
    {
        exec(QStringLiteral("UPDATE 外租內閱 SET 會員類別 = '零租'"));
        exec(QStringLiteral("INSERT INTO 押金記錄 (日期, 卡號, 押金) VALUES ('2026-03-20', 'V2', 50000)"));
        choose(41);
        QCOMPARE(w->Txthelp->text().count(QStringLiteral("\r\n")), 18);
        w->DTPa->setDate(QDate(2026, 3, 1));
        w->CBut_Click(0);
        QCOMPARE(w->SUMGrid->Rows(), 22);
        QCOMPARE(w->SUMGrid->Cols(), 18);
        QCOMPARE(w->SUMGrid->TextMatrix(0, 17), QStringLiteral("單日營收"));
        QCOMPARE(w->SUMGrid->TextMatrix(20, 1), QStringLiteral("2026/3/20"));
        QCOMPARE(w->SUMGrid->TextMatrix(20, 6), QStringLiteral("20"));
        QCOMPARE(w->SUMGrid->TextMatrix(20, 8), QStringLiteral("500"));
        QCOMPARE(w->SUMGrid->TextMatrix(20, 17), QStringLiteral("520"));
        QCOMPARE(w->SUMGrid->TextMatrix(21, 1), QStringLiteral("單項總計"));
        QCOMPARE(w->Txtamt->text(), QStringLiteral("520"));
        QCOMPARE(w->ReportTitle, QStringLiteral("〔統計 在2026/3/1～2026/3/20期間所有加減項金額報表〕"));
        QVERIFY(w->TxtSumMsg->text().startsWith(QStringLiteral("統計日數:20天\r\n")));
        QVERIFY(w->TxtSumMsg->text().endsWith(QStringLiteral("〔系統已統計完成,請按｛檢視報表｝查看〕\r\n")));
        QVERIFY(w->CBut[2]->isEnabled());

        Shell::setScript();
        w->CBut_Click(1);
        QCOMPARE(Shell::opened().size(), 1);
        QString page;
        QVERIFY(TextFiles::read(Shell::opened().first(), &page));
        QVERIFY(page.contains(QStringLiteral("◎ 〔統計 在2026/3/1～2026/3/20期間所有加減項金額報表〕 ◎")));
        QCOMPARE(page.count(QStringLiteral("<tr")), 22);
        Shell::clearScript();

        QList<ReportChart::Request> charts;
        ReportChart::setPresenter([&](const ReportChart::Request &r) { charts << r; });
        w->CBut_Click(2);
        ReportChart::setPresenter({});
        QCOMPARE(charts.size(), 1);
        QCOMPARE(charts.first().categories.size(), 20);
        QCOMPARE(charts.first().values.at(19), Money::whole(520));

        // Date B before date A: the message, the grid and the total stay.
        w->DTPb->setDate(QDate(2026, 2, 28));
        w->CBut_Click(0);
        QCOMPARE(lastMessage(), QStringLiteral("指定日期錯誤:日期B {不可小於} 日期A"));
        QCOMPARE(w->SUMGrid->Rows(), 22);
        QCOMPARE(w->Txtamt->text(), QStringLiteral("520"));
        QVERIFY(!w->CBut[2]->isEnabled());
        QVERIFY(w->TxtSumMsg->text().isEmpty());
    }

    void visitorsOfferTheirChart()
    {
        choose(54);
        w->CBut_Click(0);
        QVERIFY(w->CBut[2]->isEnabled());
        QCOMPARE(w->SUMGrid->TextMatrix(1, 2), QStringLiteral("1"));
        choose(1);
        QVERIFY(!w->CBut[2]->isEnabled());
        choose(54);
        w->CBut_Click(0);
        choose(1);
        w->CBut_Click(0);
        QVERIFY(!w->CBut[2]->isEnabled());
    }

    void failedQueryLeavesNoHalfGrid()
    {
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the lost database is staged with the SQLite file");
        choose(4);
        w->CBut_Click(0);
        QCOMPARE(shownRows(), 3);
        LostDatabase lost;
        QVERIFY(lost.staged());
        w->CBut_Click(0);
        QVERIFY(!paged());
        QCOMPARE(w->SUMGrid->Rows(), 1);
        QVERIFY(!w->SUMGrid->isHidden() && w->SUMPages->isHidden());
        const QString status = w->TxtSumMsg->text();
        QVERIFY2(status.contains(QStringLiteral("無法連接商店資料庫")), qPrintable(status));
        QVERIFY(!status.contains(QStringLiteral("共有")));
        QVERIFY(!status.contains(QStringLiteral("◎系統已完成")));
    }

    void favouritesLocateTheirReportAndStay()
    {
        w->Cmduse_Click(0);
        QCOMPARE(lastMessage(), QStringLiteral("請先點選右邊列表"));
        choose(40);
        w->Cmduse_Click(0);
        choose(4);
        w->Cmduse_Click(0);
        w->Cmduse_Click(0);
        QCOMPARE(w->List2->count(), 3);
        w->Cmduse_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("請先點選列表"));
        QCOMPARE(w->List2->count(), 3);

        // After a restart the favourite is still there and finds report 4, not 40.
        close();
        open();
        QCOMPARE(w->List2->count(), 3);
        QCOMPARE(w->List2->item(1)->text(), QStringLiteral("4 期間書籍借閱報表"));
        w->List2_Click(1);
        QCOMPARE(w->LView5->currentItem()->text(0), QStringLiteral("4"));
        QCOMPARE(w->ReportNo, 0);  // located, not chosen

        // Removing it removes both rows of that text.
        w->Cmduse_Click(1);
        QCOMPARE(w->List2->count(), 1);
        QCOMPARE(w->List2->item(0)->text(), QStringLiteral("40 單一會員-單本書籍-統計報表"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 常用報表")), qint64(1));
        Msg::history().clear();
        w->Cmduse_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("請先點選列表"));
        QCOMPARE(w->List2->count(), 1);
    }

    void walkInAndCardLookUp()
    {
        QCOMPARE(w->Command7->Caption(), QStringLiteral("NOVIPCARD"));
        w->Command7_Click();
        QCOMPARE(w->TxtSb->text(), QStringLiteral("NOVIPCARD"));

        w->Combvip->setCurrentText(QStringLiteral("電話"));
        w->Textvip->setText(QStringLiteral("09'22"));
        w->Command4_Click();
        QCOMPARE(w->TxtSb->text(), QStringLiteral("V2"));

        w->Combvip->setCurrentText(QStringLiteral("姓名"));
        w->Textvip->setText(QStringLiteral("王'大"));
        w->Command4_Click();
        QCOMPARE(lastMessage(), QStringLiteral("系統無法找到指定〔姓名=王'大〕的客戶資料"));
        QCOMPARE(w->TxtSb->text(), QStringLiteral("V2"));

        // The recall takes the key of the member last served.
        w->Session.MemberKeys = {QStringLiteral("王小明"), QStringLiteral("V1"), QStringLiteral("0911"), {}, {}, {}};
        w->Combvip->setCurrentText(QStringLiteral("卡號"));
        w->Command3_Click();
        QCOMPARE(w->Textvip->text(), QStringLiteral("V1"));
    }
};

QTEST_MAIN(TestFrmUserBkReports)
#include "tstdb_frm_user_bk_reports.moc"
