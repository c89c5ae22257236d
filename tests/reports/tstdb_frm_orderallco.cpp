// The shift accounts window: its start state on the logged-in staff member
// (a built-in login's too), the staff lock of right U39, a run into the
// boxes, the text view and the page, a stopped run that shows nothing of
// the last one, and the refusals; the summary page, the cash registration
// (only of a finished run of the own staff up to today) and the grid of
// registrations.
#include "JobStop.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "db/Transaction.h"
#include "io/Shell.h"
#include "io/TextFiles.h"
#include "reports/Frm_OrderAllco.h"
#include "ui/FlexGrid.h"
#include "ui/TextFileView.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using ShopRows::exec;

namespace {
const QString kNoStaff = QStringLiteral("員工姓名請勿加入其它文字");
const QDate kToday(2024, 2, 29);

int messagesSaying(const QString &text)
{
    int n = 0;
    for (const Msg::Shown &s : Msg::history())
        n += s.text.contains(text) ? 1 : 0;
    return n;
}
}  // namespace

class TestFrmOrderAllco : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    Frm_OrderAllco *open()
    {
        auto *w = new Frm_OrderAllco;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        resetRecords();
        StaffSession.clear();
        StaffSession.account = StaffSessionRecord::Account::Table;
        StaffSession.StaffName = QStringLiteral("小美");
        Clock::set(QDateTime(kToday, QTime(20, 0)));
        Msg::history().clear();
        exec(QStringLiteral("INSERT INTO 員工權限 (姓名, ID) VALUES ('阿強', 'B1')"));
        exec(QStringLiteral("INSERT INTO 員工權限 (姓名, ID) VALUES ('小美', 'A1')"));
    }
    void cleanup()
    {
        Clock::reset();
        StaffSession.clear();
        shop.reset();
    }

    // On the logged-in staff member, not the first name of the list.
    void opensOnTodayForTheLoggedInStaffMember()
    {
        StaffSession.StaffName = QStringLiteral("阿強");
        std::unique_ptr<Frm_OrderAllco> w(open());
        QCOMPARE(w->windowTitle(), QStringLiteral("交班統計帳目"));
        QVERIFY(w->Chk->isChecked());
        QCOMPARE(w->Chk->text(), QStringLiteral("員工方式統計"));
        QVERIFY(w->Opta[0]->isChecked());
        for (QDateEdit *d : w->DTPa)
            QCOMPARE(d->date(), kToday);
        QVERIFY(!w->Chka[0]->isChecked() && !w->Chka[1]->isChecked());
        QCOMPARE(w->Cmba->count(), 2);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("阿強"));
        QVERIFY(w->Cmba->isEnabled());
        QVERIFY(!w->computed());
        QVERIFY(w->Txtco[2]->isReadOnly());
        for (QLineEdit *box : w->Txt)
            QCOMPARE(box->text(), QStringLiteral("0"));
        w->Chk->click();
        QCOMPARE(w->Chk->text(), QStringLiteral("日期方式統計"));
        w->Chk->click();
        QCOMPARE(w->Chk->text(), QStringLiteral("員工方式統計"));
    }

    void rightU39LocksTheStaffFilter()
    {
        StaffSession.U[39] = -1;
        std::unique_ptr<Frm_OrderAllco> w(open());
        QVERIFY(w->Chk->isChecked());
        QVERIFY(!w->Chk->isEnabled());
        QVERIFY(!w->Cmba->isEnabled());
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("小美"));
    }

    // A built-in login has no staff row, yet its records carry its name and
    // it holds right U39: the box offers and locks that name, and the run
    // and the registration are its own.
    void aBuiltInLoginRunsAndRegistersItsOwnAccounts()
    {
        StaffSession.clear();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.StaffName = QStringLiteral("展示者");
        StaffSession.U.fill(-1);
        StaffSession.U[1] = 0;
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作) "
                            "VALUES ('展示者', '2024-02-29', '已租', 'A001', '零租', '海賊', '漫畫', 100, 1, 1500, 0, '外租')"));
        std::unique_ptr<Frm_OrderAllco> w(open());
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("展示者"));
        QCOMPARE(w->Cmba->count(), 3);
        QVERIFY(!w->Cmba->isEnabled() && !w->Chk->isEnabled() && w->Chk->isChecked());
        w->CMDBut_Click(2);
        QCOMPARE(messagesSaying(kNoStaff), 0);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("15"));
        QCOMPARE(w->Txtco[2]->text(), QStringLiteral("15"));
        QVERIFY(w->RunState->text().contains(QStringLiteral("展示者/2024-02-29")));
        w->Command1_Click();
        QCOMPARE(messagesSaying(QStringLiteral("已登記完成")), 1);
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 員工 = '展示者' AND 電腦營收 = 1500")),
                 1);
    }

    // Nobody logged in and no staff rows: no entry to choose, the message
    // alone for staff and for all staff, no earlier run's text in the view.
    void noStaffEntryIsRefused()
    {
        StaffSession.StaffName.clear();
        exec(QStringLiteral("DELETE FROM 員工權限"));
        QVERIFY(TextFiles::writeLegacyLines(QDir(shop->folder()).filePath(QStringLiteral("ALL_orderFile.txt")),
                                            {QStringLiteral("■上次的記錄■")}));
        std::unique_ptr<Frm_OrderAllco> w(open());
        QCOMPARE(w->Cmba->currentIndex(), -1);
        w->RTBox->setLines({QStringLiteral("上次的記錄")});
        w->CMDBut_Click(2);
        QCOMPARE(messagesSaying(kNoStaff), 1);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(w->RTBox->lineCount(), 0);
        w->Chk->click();
        QVERIFY(!w->Chk->isChecked());
        w->CMDBut_Click(2);
        QCOMPARE(messagesSaying(kNoStaff), 2);
        QVERIFY(!QFile::exists(QDir(shop->folder()).filePath(QStringLiteral("order-b.html"))));
    }

    void aRunFillsTheBoxesTheTextAndThePage()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作) "
                            "VALUES ('小美', '2024-02-29', '已租', 'A001', '零租', '海賊', '漫畫', 100, 1, 1500, 0, '外租')"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作) "
                            "VALUES ('阿強', '2024-02-29', '已租', 'A002', '零租', '火影', '漫畫', 100, 1, 2000, 0, '外租')"));
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->Cmba->setCurrentIndex(w->Cmba->findText(QStringLiteral("小美")));
        w->CMDBut_Click(2);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("15"));
        QCOMPARE(w->boxes()[2], Money::whole(15));
        QVERIFY(w->RTBox->toPlainText().contains(QStringLiteral("■租書〔零租金/內閱金/租點/包月〕記錄■")));
        QVERIFY(w->RTBox->toPlainText().contains(QStringLiteral("零租金：15元")));
        QVERIFY(Msg::history().isEmpty());
        QVERIFY(Shell::opened().isEmpty());  // the run opens nothing
        w->CMDBut_Click(1);
        QCOMPARE(Shell::opened().size(), 1);
        QVERIFY(Shell::opened().first().endsWith(QStringLiteral("order-b.html")));

        // All staff, the whole month.
        w->Chk->click();
        w->Opta[1]->setChecked(true);
        w->CMDBut_Click(2);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("35"));
    }

    // The report tab shows a title as it was stored, a character Big5 lacks
    // included: the text file under it is UTF-8 (in Big5 it showed "?").
    void theReportTabShowsTitlesAsStored_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("an ideograph beyond Big5") << QStringLiteral("𠮷野家");
        QTest::newRow("an emoji") << QStringLiteral("笑😀");
        QTest::newRow("Big5's own") << QStringLiteral("海賊");
    }
    void theReportTabShowsTitlesAsStored()
    {
        QFETCH(QString, title);
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作) "
                            "VALUES ('小美', '2024-02-29', '已租', 'A001', '零租', ?, '漫畫', 100, 1, 1500, 0, '外租')"),
             {title});
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->Cmba->setCurrentIndex(w->Cmba->findText(QStringLiteral("小美")));
        w->CMDBut_Click(2);
        QTRY_VERIFY(!w->RTBox->indexing());
        QVERIFY2(w->RTBox->toPlainText().contains(title + QStringLiteral("-漫畫")), qPrintable(w->RTBox->toPlainText()));
        QVERIFY(!w->RTBox->toPlainText().contains(QLatin1Char('?')));
        QVERIFY(Msg::history().isEmpty());
    }

    // A run stopped after its text's first page showed: nothing of the run
    // before stays in sight (boxes empty, the text and the grid cleared, the
    // window saying it stopped), the registration and both pages are
    // refused, and the files of the run before stay on disk as they were.
    // Its first page was in the view meanwhile.
    void aStoppedRunShowsNothingOfTheLastRun()
    {
        {
            Transaction tx;
            for (int i = 0; i < 250; ++i)
                exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, "
                                    "扣金, 動作) VALUES (?, ?, '已租', ?, '零租', '海賊', '漫畫', 100, 1, 1500, 0, '外租')"),
                     {i % 2 ? QStringLiteral("小美") : QStringLiteral("阿強"), i < 10 ? QStringLiteral("2024-02-29")
                                                                                     : QStringLiteral("2024-02-10"),
                      QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'))});
            exec(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES ('小美', '2024-02-10 09:00:00', '文具', 4500)"));
            QVERIFY(tx.commit());
        }
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->show();
        w->Cmba->setCurrentIndex(w->Cmba->findText(QStringLiteral("小美")));
        w->CMDBut_Click(2);  // the day, 小美's
        QVERIFY(w->RTBox->toPlainText().contains(QStringLiteral("零租金：75元")));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("75"));
        exec(QStringLiteral("INSERT INTO 每日銀收記錄 (員工, 日期, 零用金, 電腦營收, 實際營收, 支出, 差額, 備註) "
                            "VALUES ('小美', '2024-02-29 12:00:00', 0, 100, 100, 0, 0, '')"));
        w->CMDBut_Click(2);
        QCOMPARE(w->HFGrid->Rows(), 2);
        const QString textPath = QDir(shop->folder()).filePath(QStringLiteral("ALL_orderFile.txt"));
        const QString pagePath = QDir(shop->folder()).filePath(QStringLiteral("order-b.html"));
        QFile textFile(textPath), pageFile(pagePath);
        QVERIFY(textFile.open(QIODevice::ReadOnly) && pageFile.open(QIODevice::ReadOnly));
        const QByteArray textBytes = textFile.readAll(), pageBytes = pageFile.readAll();
        textFile.close();
        pageFile.close();
        const QStringList files = QDir(shop->folder()).entryList(QDir::Files | QDir::Hidden);

        // All staff, the month: stopped once its expenses were read.
        // What the box shows, looked at while the screen waits for the run.
        QStringList seen;
        QSet<QString> rentSeen;  // 零租金額 while the run goes
        QTimer look;
        look.setInterval(1);
        connect(&look, &QTimer::timeout, w.get(), [&] {
            if (seen.isEmpty() || seen.last() != w->RTBox->toPlainText())
                seen << w->RTBox->toPlainText();
            rentSeen << w->Txt[2]->text();
        });
        look.start();
        w->Chk->click();
        w->Opta[1]->setChecked(true);
        {
            StopAtStatement stop(w.get(), QStringLiteral("店內支出記錄"));
            w->CMDBut_Click(2);
            QVERIFY(stop.clicked());
        }
        look.stop();
        QCOMPARE(rentSeen, QSet<QString>{QString()});
        QCOMPARE(w->RTBox->lineCount(), 1);
        QVERIFY(w->RTBox->line(0).contains(QStringLiteral("已停止")));
        QVERIFY(w->RunState->text().contains(QStringLiteral("已停止")));
        for (QLineEdit *box : w->Txt)
            QCOMPARE(box->text(), QString());
        QCOMPARE(w->TxtBooth->text(), QString());
        QCOMPARE(w->Txtco[2]->text(), QString());
        QCOMPARE(w->Txtco[3]->text(), QString());
        QCOMPARE(w->HFGrid->Rows(), 1);
        QCOMPARE(w->Label2[40]->text(), QStringLiteral("電營收:"));
        QVERIFY(!w->computed());
        // Nothing of it, nor of the run before, can be registered or opened.
        Msg::history().clear();
        w->Txtco[3]->setText(QStringLiteral("75"));
        w->Command1_Click();
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().first().text.contains(QStringLiteral("〔開始統計〕")));
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄")), 1);
        w->CMDBut_Click(1);
        w->CMDBut_Click(3);
        QVERIFY(Shell::opened().isEmpty());
        QCOMPARE(messagesSaying(QStringLiteral("已停止")), 2);
        QVERIFY(textFile.open(QIODevice::ReadOnly) && pageFile.open(QIODevice::ReadOnly));
        QCOMPARE(textFile.readAll(), textBytes);
        QCOMPARE(pageFile.readAll(), pageBytes);
        QCOMPARE(QDir(shop->folder()).entryList(QDir::Files | QDir::Hidden), files);
        // The month's first page: its 200 lines, rentals of both staff.
        const auto firstPage = std::find_if(seen.begin(), seen.end(), [](const QString &t) {
            return t.startsWith(QStringLiteral("■書類/會員〔總租次/總租金點/總扣金點〕記錄■")) && t.count('\n') + 1 == 200;
        });
        QVERIFY2(firstPage != seen.end(), qPrintable(QString::number(seen.size())));
        QVERIFY(firstPage->contains(QStringLiteral("阿強")));
    }

    // 加入進書金額 ticked, then cleared: the stock-in box shows the run's
    // total, then empty rather than the earlier figure.
    void theStockInBoxFollowsItsCheckBox()
    {
        exec(QStringLiteral("INSERT INTO 進書 (員工, 日期, 書名, 集數, 定價, 數量, 折數, 合計) VALUES "
                            "('小美', '2024-02-29', '海賊', 300, 10000, 2, 60, 120)"));
        exec(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES ('小美', '2024-02-29 09:00:00', "
                            "'文具', 4500)"));
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->Cmba->setCurrentIndex(w->Cmba->findText(QStringLiteral("小美")));
        w->Chka[0]->setChecked(true);
        w->CMDBut_Click(2);
        QCOMPARE(w->Txt[10]->text(), QStringLiteral("120"));
        QCOMPARE(w->Txt[11]->text(), QString());
        QCOMPARE(w->Txt[27]->text(), QStringLiteral("45"));
        QVERIFY(w->RTBox->toPlainText().contains(QStringLiteral("■〔新進書籍〕記錄■")));
        QVERIFY(w->RTBox->toPlainText().contains(QStringLiteral("■店內支出記錄■")));
        w->Chka[0]->setChecked(false);
        w->CMDBut_Click(2);
        QCOMPARE(w->Txt[10]->text(), QString());
        QVERIFY(!w->RTBox->toPlainText().contains(QStringLiteral("■〔新進書籍〕記錄■")));
        QVERIFY(Msg::history().isEmpty());
    }

    // A page that cannot be written is reported and never opened.
    void aPageThatCannotBeWrittenIsNotOpened()
    {
        QVERIFY(QDir(shop->folder()).mkdir(QStringLiteral("order-b.html")));
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->CMDBut_Click(2);
        QCOMPARE(messagesSaying(QStringLiteral("詳細報表無法寫入")), 1);
        w->CMDBut_Click(1);
        QVERIFY(Shell::opened().isEmpty());
        QCOMPARE(messagesSaying(QStringLiteral("無法顯示")), 1);
    }

    // The free area of a 1024 x 768 screen above the menu: every amount box
    // and its label show whole.
    void theAmountBoxesFitASmallScreen()
    {
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->resize(1024, 568);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->size(), QSize(1024, 568));
        for (int i = 0; i < ShiftReport::kBoxCount; ++i) {
            for (QWidget *c : {static_cast<QWidget *>(w->Txt[size_t(i)]), static_cast<QWidget *>(w->TxtLabel[size_t(i)])}) {
                const QRect inWindow(c->mapTo(w.get(), QPoint(0, 0)), c->size());
                QVERIFY2(w->rect().contains(inWindow), qPrintable(QString::number(i)));
                QVERIFY2(c->width() >= c->sizeHint().width() || c == w->Txt[size_t(i)], qPrintable(QString::number(i)));
                QVERIFY(c->height() >= c->minimumSizeHint().height());
            }
            QVERIFY(w->Txt[size_t(i)]->width() >= w->Txt[size_t(i)]->minimumWidth());
        }
        QVERIFY(w->RTBox->height() >= 100);
    }

    // A registration on a 1024 px wide window: the grid's page shows every
    // figure of it, up to 實際營收, and the start of its remark; the text
    // report's page has the window's width for its lines (103 characters
    // wrap there, none is cut); the window keeps its size.
    void theCashGridAndTheTextEachHaveTheWidth()
    {
        exec(QStringLiteral("INSERT INTO 每日銀收記錄 (員工, 日期, 零用金, 電腦營收, 實際營收, 支出, 差額, 備註) "
                            "VALUES ('小美', '2024-02-29', 500000, 1234550, 1230000, 20000, -4550, ?)"),
             {QStringLiteral("早班交接:少收四十五元五角,已記帳待查,明日由店長覆核")});
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->resize(1024, 568);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->Cmba->setCurrentIndex(w->Cmba->findText(QStringLiteral("小美")));
        w->CMDBut_Click(2);
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(w->Pages->tabText(1), QStringLiteral("實際營收登記記錄(1筆)"));
        QCOMPARE(w->Pages->currentWidget(), static_cast<QWidget *>(w->RTBox));
        QVERIFY2(w->RTBox->width() >= 960, qPrintable(QString::number(w->RTBox->width())));
        w->Pages->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), QSize(1024, 568));
        // The grid's columns after its fixed one of row numbers.
        const int last = w->HFGrid->columnCount() - 1;
        QCOMPARE(w->HFGrid->TextMatrix(0, last), QStringLiteral("實際營收"));
        QCOMPARE(w->HFGrid->TextMatrix(0, last + 1), QStringLiteral("備註"));
        const QRect seen = w->HFGrid->viewport()->rect();
        for (int c = 0; c < last; ++c) {
            const int right = w->HFGrid->columnViewportPosition(c) + w->HFGrid->columnWidth(c);
            QVERIFY2(right <= seen.right() + 1, qPrintable(QStringLiteral("%1 ends at %2 of %3")
                                                               .arg(w->HFGrid->TextMatrix(0, c + 1))
                                                               .arg(right)
                                                               .arg(seen.width())));
        }
        QVERIFY(w->HFGrid->columnViewportPosition(last) + 40 <= seen.right());
    }

    // Run, register the counted cash, run again: the row is in the grid with
    // its totals, booked under the logged-in staff member whatever the staff
    // box shows.
    void registerTheCountedCash()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作) "
                            "VALUES ('小美', '2024-02-29', '已租', 'A001', '零租', '海賊', '漫畫', 100, 1, 1500, 0, '外租')"));
        std::unique_ptr<Frm_OrderAllco> w(open());
        QCOMPARE(w->Txtco[0]->text(), QStringLiteral("小美"));
        QCOMPARE(w->Txtco[1]->text(), QStringLiteral("2024-02-29"));
        QCOMPARE(w->Label2[45]->text(), QStringLiteral("差額金:0"));
        w->Cmba->setCurrentIndex(w->Cmba->findText(QStringLiteral("阿強")));
        w->CMDBut_Click(2);
        QCOMPARE(w->Txt[12]->text(), QStringLiteral("0"));
        w->Cmba->setCurrentIndex(w->Cmba->findText(QStringLiteral("小美")));
        w->CMDBut_Click(2);
        QCOMPARE(w->Txt[12]->text(), QStringLiteral("15"));
        QCOMPARE(w->Txtco[2]->text(), QStringLiteral("15"));
        QCOMPARE(w->Txtco[3]->text(), QStringLiteral("15"));
        QCOMPARE(w->HFGrid->Rows(), 1);  // nothing registered yet

        w->Txtco[0]->setText(QStringLiteral("阿強"));
        w->Txtco[3]->setText(QStringLiteral("10"));
        w->Txtco[6]->setText(QStringLiteral("-5"));
        w->Txtco[7]->setText(QStringLiteral("少五元"));
        Msg::history().clear();
        w->Command1_Click();
        QCOMPARE(Msg::history().size(), 2);
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("確定要登記<每班(日)實際營收>?"));
        QCOMPARE(Msg::history().at(1).text, QStringLiteral("已登記完成,欲查詢;請執行{開始統計}"));
        for (int i = 2; i <= 6; ++i)
            QCOMPARE(w->Txtco[size_t(i)]->text(), QStringLiteral("0"));
        QVERIFY(w->Txtco[7]->text().isEmpty());
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 員工 = '小美' AND 備註 = '少五元'")), 1);
        QCOMPARE(w->HFGrid->Rows(), 1);  // the grid waits for the next run

        w->CMDBut_Click(2);
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(w->HFGrid->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w->HFGrid->TextMatrix(0, 6), QStringLiteral("電腦營收"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 1), QStringLiteral("小美"));
        QCOMPARE(w->Label2[40]->text(), QStringLiteral("電營收:15"));
        QCOMPARE(w->Label2[42]->text(), QStringLiteral("實營收:10"));
        QCOMPARE(w->Label2[44]->text(), QStringLiteral("支出金:0"));
        QCOMPARE(w->Label2[45]->text(), QStringLiteral("差額金:-5"));

        // Another staff member's range lists nothing.
        w->Cmba->setCurrentIndex(w->Cmba->findText(QStringLiteral("阿強")));
        w->CMDBut_Click(2);
        QCOMPARE(w->HFGrid->Rows(), 1);
        QCOMPARE(w->Label2[40]->text(), QStringLiteral("電營收:0"));
    }

    // 實際營收 starts as 電腦營收; a till counted short with 差額金 left at 0
    // was stored as balanced without a word. A typed 差額金 that is not
    // 實際營收 − 電腦營收 is asked about, naming both; 否 stores nothing and
    // goes back to 差額金, 是 stores what was typed.
    void aDifferenceThatDoesNotAddUpIsAsked_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("asked");   // empty: the plain question
        QTest::addColumn<std::optional<qint64>>("stored");  // the 差額 stored, in hundredths
        const std::optional<qint64> none;
        QTest::newRow("short, left at 0, no") << "10" << "0" << int(Msg::AnsNo)
                                              << "差額金是 0,但實際營收 10 − 電腦營收 15 = -5." << none;
        QTest::newRow("short, left at 0, yes") << "10" << "0" << int(Msg::AnsYes)
                                               << "差額金是 0,但實際營收 10 − 電腦營收 15 = -5." << std::optional<qint64>(0);
        QTest::newRow("over, typed wrong") << "15.5" << "5" << int(Msg::AnsNo)
                                           << "差額金是 5,但實際營收 15.5 − 電腦營收 15 = 0.5." << none;
        QTest::newRow("short, typed") << "10" << "-5" << int(Msg::AnsYes) << "" << std::optional<qint64>(-500);
        QTest::newRow("balanced") << "15" << "0" << int(Msg::AnsYes) << "" << std::optional<qint64>(0);
    }
    void aDifferenceThatDoesNotAddUpIsAsked()
    {
        QFETCH(QString, actual);
        QFETCH(QString, difference);
        QFETCH(int, answer);
        QFETCH(QString, asked);
        QFETCH(std::optional<qint64>, stored);
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作) "
                            "VALUES ('小美', '2024-02-29', '已租', 'A001', '零租', '海賊', '漫畫', 100, 1, 1500, 0, '外租')"));
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->CMDBut_Click(2);
        QCOMPARE(w->Txtco[3]->text(), QStringLiteral("15"));
        w->Txtco[3]->setText(actual);
        w->Txtco[6]->setText(difference);
        Msg::history().clear();
        Msg::setScript([answer](const Msg::Shown &shown) { return shown.buttons == Msg::YesNo ? answer : int(Msg::AnsOk); });
        w->Command1_Click();
        Msg::setScript(nullptr);
        QVERIFY(!Msg::history().isEmpty());
        const QString question = Msg::history().first().text;
        if (asked.isEmpty())
            QCOMPARE(question, QStringLiteral("確定要登記<每班(日)實際營收>?"));
        else
            QVERIFY2(question.startsWith(asked), qPrintable(question));
        if (!stored) {
            QCOMPARE(Msg::history().size(), 1);
            QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄")), 0);
            QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->Txtco[6]));
            QCOMPARE(w->Txtco[3]->text(), actual);
            QCOMPARE(w->Txtco[6]->text(), difference);
            return;
        }
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 差額 = %1").arg(*stored)), 1);
    }

    // 電腦營收 only of a finished run of the logged-in staff member whose
    // range ends today; any other run is refused before the question, and
    // a registration needs a run of its own.
    void onlyTheOwnRunUpToTodayRegisters_data()
    {
        QTest::addColumn<bool>("byStaff");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<int>("range");
        QTest::addColumn<QDate>("last");  // the day, the month's day, the period's end
        QTest::addColumn<int>("reason");  // 0: registered
        using R = ShiftReport::Range;
        QTest::newRow("own, today") << true << "小美" << int(R::Day) << kToday << 0;
        QTest::newRow("own, period to today") << true << "小美" << int(R::Period) << kToday << 0;
        QTest::newRow("own, this month ending today") << true << "小美" << int(R::Month) << kToday << 0;
        QTest::newRow("other staff") << true << "阿強" << int(R::Day) << kToday << int(CashRegister::OtherStaff);
        QTest::newRow("all staff") << false << "小美" << int(R::Day) << kToday << int(CashRegister::OtherStaff);
        QTest::newRow("yesterday") << true << "小美" << int(R::Day) << kToday.addDays(-1) << int(CashRegister::OtherDay);
        QTest::newRow("period to yesterday")
            << true << "小美" << int(R::Period) << kToday.addDays(-1) << int(CashRegister::OtherDay);
        QTest::newRow("last month") << true << "小美" << int(R::Month) << kToday.addMonths(-1) << int(CashRegister::OtherDay);
    }
    void onlyTheOwnRunUpToTodayRegisters()
    {
        QFETCH(bool, byStaff);
        QFETCH(QString, staff);
        QFETCH(int, range);
        QFETCH(QDate, last);
        QFETCH(int, reason);
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 書名, 書籍類別, 集數, 數量, 租金, 扣金, 動作) "
                            "VALUES ('阿強', ?, '已租', 'A002', '零租', '火影', '漫畫', 100, 1, 2000, 0, '外租')"),
             {last.toString(Qt::ISODate)});
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->Cmba->setCurrentIndex(w->Cmba->findText(staff));
        if (!byStaff)
            w->Chk->click();
        w->Opta[size_t(range)]->setChecked(true);
        for (QDateEdit *d : w->DTPa)
            d->setDate(last);
        w->DTPa[2]->setDate(last.addDays(-3));
        w->CMDBut_Click(2);
        QVERIFY(w->computed());
        Msg::history().clear();
        w->Command1_Click();
        if (reason) {
            QCOMPARE(CashRegister::registrable(w->computed(), StaffSession.StaffName).reason, reason);
            QCOMPARE(Msg::history().size(), 1);  // no question asked
            QVERIFY(Msg::history().first().text.contains(QStringLiteral("〔開始統計〕")));
            QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄")), 0);
            return;
        }
        QCOMPARE(messagesSaying(QStringLiteral("已登記完成")), 1);
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 員工 = '小美'")), 1);
        // Registered once: the next one wants a run of its own.
        QVERIFY(!w->computed());
        Msg::history().clear();
        w->Command1_Click();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄")), 1);
    }

    // A box that is no number: the message, that box focused, nothing
    // written, every box as typed. No to the question does nothing.
    void aCashBoxThatIsNoNumber()
    {
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->CMDBut_Click(2);
        Msg::history().clear();
        w->Txtco[5]->setText(QStringLiteral("十元"));
        w->Txtco[6]->clear();
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->Command1_Click();
        QCOMPARE(Msg::history().size(), 1);
        Msg::setScript(nullptr);
        w->Command1_Click();
        QCOMPARE(Msg::history().last().text, QStringLiteral("〔支出〕必須是數字"));  // the one box that is wrong
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->Txtco[5]));
        QCOMPARE(w->Txtco[5]->text(), QStringLiteral("十元"));
        QVERIFY(w->Txtco[6]->text().isEmpty());
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄")), 0);
    }

    // A registration that cannot be written is reported and the counted cash
    // stays in the boxes.
    void aFailedRegistrationKeepsTheBoxes()
    {
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->CMDBut_Click(2);
        w->Txtco[3]->setText(QStringLiteral("2300"));
        w->Txtco[7]->setText(QStringLiteral("晚班"));
        exec(QStringLiteral("DROP TABLE 每日銀收記錄"));
        w->Command1_Click();
        QCOMPARE(messagesSaying(QStringLiteral("實際營收未能登記")), 1);
        QCOMPARE(messagesSaying(QStringLiteral("已登記完成")), 0);
        QCOMPARE(w->Txtco[3]->text(), QStringLiteral("2300"));
        QCOMPARE(w->Txtco[7]->text(), QStringLiteral("晚班"));
    }

    // 顯示項目金額 right after opening writes a page of zeros and opens it;
    // without a staff entry (nobody logged in, no staff rows) it says so and
    // opens no earlier page.
    void theSummaryPage()
    {
        const QString page = QDir(shop->folder()).filePath(QStringLiteral("order-a.html"));
        {
            std::unique_ptr<Frm_OrderAllco> w(open());
            w->CMDBut_Click(3);
            QCOMPARE(Shell::opened(), QStringList{page});
            QVERIFY(Msg::history().isEmpty());
        }
        StaffSession.StaffName.clear();
        exec(QStringLiteral("DELETE FROM 員工權限"));
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->CMDBut_Click(3);
        QCOMPARE(messagesSaying(kNoStaff), 1);
        QCOMPARE(Shell::opened().size(), 1);
    }

    void theDetailPageBeforeAnyRunOpensNothing()
    {
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->CMDBut_Click(1);
        QVERIFY(Shell::opened().isEmpty());
        QCOMPARE(Msg::history().size(), 1);
    }
};

QTEST_MAIN(TestFrmOrderAllco)
#include "tstdb_frm_orderallco.moc"
