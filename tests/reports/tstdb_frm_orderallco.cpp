// The shift accounts window: its start state, the staff lock of right U39, a
// run into the boxes, the text box and the page, and the refusals; the
// summary page, the cash registration and the grid of registrations.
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
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

    void opensOnTodayForTheFirstStaffMember()
    {
        std::unique_ptr<Frm_OrderAllco> w(open());
        QCOMPARE(w->windowTitle(), QStringLiteral("交班統計帳目"));
        QVERIFY(w->Chk->isChecked());
        QCOMPARE(w->Chk->text(), QStringLiteral("員工方式統計"));
        QVERIFY(w->Opta[0]->isChecked());
        for (QDateEdit *d : w->DTPa)
            QCOMPARE(d->date(), kToday);
        QVERIFY(!w->Chka[0]->isChecked() && !w->Chka[1]->isChecked());
        QCOMPARE(w->Cmba->count(), 2);
        QCOMPARE(w->Cmba->currentIndex(), 0);
        QVERIFY(w->Cmba->isEnabled());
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

    // A name missing from the list leaves no entry chosen: the message alone,
    // and no earlier run's text in the box.
    void aNameMissingFromTheListIsRefused()
    {
        StaffSession.U[39] = -1;
        StaffSession.StaffName = QStringLiteral("新人");
        QVERIFY(TextFiles::writeLegacyLines(QDir(shop->folder()).filePath(QStringLiteral("ALL_orderFile.txt")),
                                            {QStringLiteral("■上次的記錄■")}));
        std::unique_ptr<Frm_OrderAllco> w(open());
        QCOMPARE(w->Cmba->currentIndex(), -1);
        w->RTBox->setPlainText(QStringLiteral("上次的記錄"));
        w->CMDBut_Click(2);
        QCOMPARE(messagesSaying(kNoStaff), 1);
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(w->RTBox->toPlainText().isEmpty());
    }

    void anEmptyStaffListIsRefusedForAllStaffToo()
    {
        exec(QStringLiteral("DELETE FROM 員工權限"));
        std::unique_ptr<Frm_OrderAllco> w(open());
        w->Chk->click();
        QVERIFY(!w->Chk->isChecked());
        w->CMDBut_Click(2);
        QCOMPARE(messagesSaying(kNoStaff), 1);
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

    // A run stopped after its text's first page showed: the text, the boxes
    // and both files of the run before come back as they were. Its first
    // page was in the box meanwhile.
    void aStoppedRunPutsBackTheLastRun()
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
        const QString text = w->RTBox->toPlainText();
        QVERIFY(text.contains(QStringLiteral("零租金：75元")));
        const QString rent = w->Txt[2]->text();
        QCOMPARE(rent, QStringLiteral("75"));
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
        QTimer look;
        look.setInterval(1);
        connect(&look, &QTimer::timeout, w.get(), [&] {
            if (seen.isEmpty() || seen.last() != w->RTBox->toPlainText())
                seen << w->RTBox->toPlainText();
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
        QCOMPARE(w->RTBox->toPlainText(), text);
        QCOMPARE(w->Txt[2]->text(), rent);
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

    // A registration on a 1024 px wide window: the grid shows every figure
    // of it, up to 實際營收, and the start of its remark; the text report
    // beside it keeps its 368 px; the window keeps its size.
    void theCashGridShowsItsFiguresBesideTheText()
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
        QVERIFY2(w->RTBox->width() >= 368, qPrintable(QString::number(w->RTBox->width())));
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

    // A box that is no number: the message, that box focused, nothing
    // written, every box as typed. No to the question does nothing.
    void aCashBoxThatIsNoNumber()
    {
        std::unique_ptr<Frm_OrderAllco> w(open());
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
    // without a staff entry it says so and opens no earlier page.
    void theSummaryPage()
    {
        const QString page = QDir(shop->folder()).filePath(QStringLiteral("order-a.html"));
        {
            std::unique_ptr<Frm_OrderAllco> w(open());
            w->CMDBut_Click(3);
            QCOMPARE(Shell::opened(), QStringList{page});
            QVERIFY(Msg::history().isEmpty());
        }
        StaffSession.U[39] = -1;
        StaffSession.StaffName = QStringLiteral("新人");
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
