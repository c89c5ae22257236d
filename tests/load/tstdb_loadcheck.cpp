// The invariant checker of the load runs: after a station's cycles it finds
// nothing, and each kind of damage a broken posting would leave (a copy lent
// or restocked without its line, a balance moved without a line recording it,
// a checkout without its receipt serial, a serial, a return or a renewal given twice,
// a settlement apart from its payables, a station's takings apart from the
// cash it journalled, a registered day's takings moved, a shared member's
// deposit, points, rebate money or books spent at two stations from one
// reading, goods brought back without their stock, a fee cut logged twice)
// is reported by name,
// and so is a takings term the run left at zero when every term is asked for.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "load/LoadCheck.h"
#include "load/LoadSeed.h"
#include "load/StationRun.h"
#include "reports/Takings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace ShopRows;

class TestLoadCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    LoadCheck::Figures baseline;
    StationRun::Totals totals;
    QStringList journal;

private slots:
    // One station's cycles on a small shop, shared by every case.
    void initTestCase()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        LoadSeed::Size size;
        size.members = 40;
        size.books = 60;
        QVERIFY(LoadSeed::seed(size).done());
        QString error;
        baseline = LoadCheck::measure(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        StationRun::Options o;
        o.cycles = 40;
        o.journal = [this](const QString &line) { journal << line; };
        totals = StationRun::run(o);
        QVERIFY2(totals.errors.isEmpty(), qPrintable(totals.errors.join(QLatin1Char('\n'))));
        QVERIFY(totals.checkouts > 0 && totals.returns > 0);
        QVERIFY(totals.sales > 0);
        QVERIFY(totals.boothBills > 0);
        QVERIFY(totals.renewals > 0 && totals.settlements > 0);
        // The desk's swaps and undos, and its changes to lines a return had read.
        QVERIFY(totals.swaps > 0 && totals.undos > 0 && totals.deskDuringReturn > 0);
        QVERIFY(totals.fees > Money());   // some came back late
        QVERIFY(totals.preOrders > 0);      // and their days registered
        // The roads of the counter's side windows.
        QVERIFY(totals.rebatesUsed > 0 && totals.goodsBack > 0 && totals.feeCuts > 0 && totals.monthlyVisits > 0);
    }
    void cleanupTestCase() { shop.reset(); }

    // Each kind of damage a broken posting would leave is reported.
    void theCheckerFindsDamage_data()
    {
        QTest::addColumn<QString>("damage");    // a statement run after the cycles; empty: none
        QTest::addColumn<QString>("repeated");  // the journal's first line of this kind given again
        QTest::addColumn<QString>("reported");  // part of the fault; empty: none
        QTest::newRow("clean run") << "" << "" << "";
        QTest::newRow("a copy lent without its line")
            << "UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 國際書碼 = 'LB00002'" << "" << "book LB00002";
        QTest::newRow("stock below zero")
            << "UPDATE 店內書籍 SET 庫存 = -1 WHERE 國際書碼 = 'LB00004'" << "" << "below zero";
        QTest::newRow("a copy restocked twice")
            << "UPDATE 店內書籍 SET 庫存 = 庫存 + 1 WHERE 國際書碼 = 'LB00003'" << "" << "book LB00003";
        QTest::newRow("debt without a fee on a line")
            << "UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + 5 WHERE 卡號 = 'LM0001'" << "" << "LM0001: 租欠金額";
        QTest::newRow("a fee on a line never charged")
            << "UPDATE 外租內閱 SET 扣金 = 扣金 + 500 WHERE rid = (SELECT MIN(rid) FROM 外租內閱 WHERE 租況 = '已還' "
               "AND 會員類別 = '零租')"
            << "" << ": 租欠金額";
        QTest::newRow("points taken twice")
            << "UPDATE 點數會員 SET 點數 = 點數 - 2 WHERE 卡號 = 'LM0003'" << "" << "LM0003: 點數";
        QTest::newRow("a checkout not counted")
            << "UPDATE 客戶資料 SET 租書次數 = 租書次數 - 1 WHERE 卡號 = (SELECT MIN(卡號) FROM 外租內閱)" << ""
            << ": 租書次數";
        QTest::newRow("rental lines without their serial")
            << "UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX - 1" << "" << "receipt serial";
        QTest::newRow("a serial given twice") << "" << "C" << "serial 1 of 2026-03-02 given twice";
        QTest::newRow("goods taken without a sale")
            << "UPDATE 商品項目 SET 庫存 = 庫存 - 1 WHERE 項目 = '奶茶'" << "" << "goods 飲料|奶茶";
        QTest::newRow("a sale line whose stock never moved")
            << "INSERT INTO 商品銷售 (類別, 項目, 數量, 金額, 卡號, 國際書碼, 現點) VALUES ('零食', '餅乾|半糖', 1, 25, '', '', 0)"
            << "" << "goods 零食|餅乾";
        QTest::newRow("a points sale that took no points")
            << "INSERT INTO 商品銷售 (類別, 項目, 數量, 金額, 卡號, 國際書碼, 現點) VALUES ('書', '書', 1, 40, 'LM0003', 'X', 1)"
            << "" << "LM0003: 點數";
        QTest::newRow("a line returned twice") << "" << "R" << "returned twice";
        // Two desks renewing one line as both showed it: both landed.
        QTest::newRow("a line renewed twice from one due date") << "" << "N" << "renewed twice from its due date";
        QTest::newRow("a renewal moved to the debt with its record")
            << "INSERT INTO 續租記錄 (員工, 日期, 卡號, 類別, 國際書碼, 租金, 轉欠) VALUES ('desk', '2026-03-02', 'LM0002', "
               "'零租', 'LB00001', 1600, 1);"
               "UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + 1600 WHERE 卡號 = 'LM0002'"
            << "" << "";
        // A settlement is whole as its payables are stored now.
        QTest::newRow("a settled payable edited since its search")
            << "UPDATE 應付帳款 SET 應付 = 應付 + 500, 未付 = 未付 + 500 WHERE rid = (SELECT MIN(rid) FROM 應付帳款 "
               "WHERE 結轉代碼 IS NOT NULL)"
            << "" << "settlement ";
        QTest::newRow("a settlement paid with a cheque below 0")
            << "UPDATE 應付帳沖銷結轉 SET 現金付款 = 現金付款 + 1000, 支票金額 = -1000 WHERE 結轉代碼 = "
               "(SELECT MIN(結轉代碼) FROM 應付帳沖銷結轉)"
            << "" << "cheque -10)";
        // To the hundredth: a drift of 0.01 is seen, in each money balance.
        QTest::newRow("debt 0.01 off")
            << "UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + 1 WHERE 卡號 = 'LM0002'" << "" << "LM0002: 租欠金額 moved 1 hundredths";
        QTest::newRow("points 0.01 off")
            << "UPDATE 點數會員 SET 點數 = 點數 - 1 WHERE 卡號 = 'LM0006'" << "" << "LM0006: 點數 moved -1 hundredths";
        QTest::newRow("spending 0.01 off")
            << "UPDATE 客戶資料 SET 消費金額 = 消費金額 + 1 WHERE 卡號 = 'LM0001'" << "" << "LM0001: 消費金額 moved 1";
        // The money logs are reconciled with the balances.
        QTest::newRow("a deposit log without its deposit")
            << "INSERT INTO 押金記錄 (員工, 日期, 卡號, 類別, 押金) VALUES ('load01', '2026-03-02', 'LM0001', '零租', 10000)"
            << "" << "LM0001: 押金 moved -10000 hundredths";
        QTest::newRow("a deposit without its log")
            << "UPDATE 客戶資料 SET 押金 = 押金 + 10000 WHERE 卡號 = 'LM0001'" << "" << "LM0001: 押金";
        QTest::newRow("a deposit taken with its log")
            << "INSERT INTO 押金記錄 (員工, 日期, 卡號, 類別, 押金) VALUES ('desk', '2026-03-02', 'LM0001', '零租', 10000);"
               "UPDATE 客戶資料 SET 押金 = 押金 + 10000 WHERE 卡號 = 'LM0001'"
            << "" << "";
        QTest::newRow("a debt change with its log")
            << "INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠) VALUES ('load01', '2026-03-02 09:00:00', 'LM0002', 0, 550);"
               "UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + 550 WHERE 卡號 = 'LM0002'"
            << "" << "";
        QTest::newRow("a repayment logged, the debt not lowered")
            << "INSERT INTO 租欠還金 (員工, 日期, 卡號, 原欠, 清還) VALUES ('load01', '2026-03-02', 'LM0002', 550, 550)"
            << "" << "LM0002: 租欠金額 moved 550 hundredths";
        // (By a member the run left owing at least that much.)
        QTest::newRow("a repayment with its log")
            << "INSERT INTO 租欠還金 (員工, 日期, 卡號, 原欠, 清還) SELECT 'desk', '2026-03-02', MIN(卡號), 0, 550 FROM 客戶資料 "
               "WHERE 卡號 LIKE 'LM0%' AND 租欠金額 >= 550;"
               "UPDATE 客戶資料 SET 租欠金額 = 租欠金額 - 550 WHERE 卡號 = (SELECT 卡號 FROM 租欠還金 WHERE 員工 = 'desk' "
               "AND 清還 = 550)"
            << "" << "";
        QTest::newRow("a deposit paid back without its log")
            << "UPDATE 客戶資料 SET 押金 = 押金 - 2550 WHERE 卡號 = 'LM0001'" << "" << "LM0001: 押金 moved -2550";
        QTest::newRow("points changed by hand with their log")
            << "INSERT INTO 點數異動記錄 (員工, 日期, 卡號, 原點數, 異點數, 備註) VALUES ('load01', '2026-03-02 09:00:00', 'LM0003', 100000, 99050, '直接調整');"
               "UPDATE 點數會員 SET 點數 = 點數 - 950 WHERE 卡號 = 'LM0003'"
            << "" << "";
        QTest::newRow("points bought without their log")
            << "UPDATE 點數會員 SET 點數 = 點數 + 10000 WHERE 卡號 = 'LM0003'" << "" << "LM0003: 點數";
        // A membership bought at the load's stations prints its receipt.
        QTest::newRow("points bought with their log")
            << "INSERT INTO 購點記錄 (員工, 日期, 卡號, 配發點數, 購買金額) VALUES ('desk', '2026-03-02', 'LM0003', 100, 80);"
               "UPDATE 點數會員 SET 點數 = 點數 + 10000 WHERE 卡號 = 'LM0003';"
               "UPDATE 客戶資料 SET 消費金額 = 消費金額 + 8000 WHERE 卡號 = 'LM0003';"
               "UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX + 1"
            << "" << "";
        QTest::newRow("a purchase without its spending")
            << "INSERT INTO 購包記錄 (員工, 日期, 卡號, 購買金額) VALUES ('load01', '2026-03-02', 'LM0005', 300);"
               "UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX + 1"
            << "" << "LM0005: 消費金額";
        QTest::newRow("a purchase without its receipt serial")
            << "INSERT INTO 折數記錄 (員工, 日期, 卡號, 元) VALUES ('load01', '2026-03-02', 'LM0001', 0)"
            << "" << "membership purchases were posted that day";
        // A timed reading recorded at the load's stations prints its receipt;
        // one paid in points takes them from the card that paid, whatever
        // its remark says.
        QTest::newRow("a reading paid in points, its points not taken")
            << "INSERT INTO 計時記錄 (員工, 日期, 類別, 牌號, 時分, 元, 卡號, 備註, 付款卡號, 付款方式) "
               "VALUES ('load01', '2026-03-02', '計時', 1, 30, 5, 'LM0003', '無 (E) VIP:LM0003', 'LM0003', 1);"
               "UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX + 1"
            << "" << "LM0003: 點數 moved 500 hundredths";
        QTest::newRow("a reading paid in points with its points")
            << "INSERT INTO 計時記錄 (員工, 日期, 類別, 牌號, 時分, 元, 卡號, 備註, 付款卡號, 付款方式) "
               "VALUES ('load01', '2026-03-02', '計時', 1, 30, 5, 'LM0003', '無 (E) VIP:LM0003', 'LM0003', 1);"
               "UPDATE 點數會員 SET 點數 = 點數 - 500 WHERE 卡號 = 'LM0003';"
               "UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX + 1"
            << "" << "";
        QTest::newRow("a cash reading with VIP in its remark")
            << "INSERT INTO 計時記錄 (員工, 日期, 類別, 牌號, 時分, 元, 卡號, 備註, 付款卡號, 付款方式) "
               "VALUES ('desk', '2026-03-02', '包廂', 2, 30, 5, 'LM0003', 'VIP 包廂', 'LM0003', 0);"
               "UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX + 1"
            << "" << "";
        QTest::newRow("a reading without its receipt serial")
            << "INSERT INTO 計時記錄 (員工, 日期, 類別, 牌號, 時分, 元, 付款方式) "
               "VALUES ('load01', '2026-03-02', '計時', 1, 30, 5, 0)"
            << "" << "timed readings";
        // A checkout is its receipt serial: a second checkout of the same
        // member at the same station in the same second is another checkout,
        // not a fault; one serial on two checkouts is.
        QTest::newRow("two checkouts in one second")
            << "INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 國際書碼, 租金, 租書時間, 收據號) "
               "SELECT 員工, 日期, '已還', 卡號, 會員類別, 國際書碼, 0, 租書時間, "
               "(SELECT PRINTOUTX + 1 FROM 店內參數設定) FROM 外租內閱 WHERE rid = (SELECT MIN(rid) FROM 外租內閱 "
               "WHERE 卡號 <> 'NOVIPCARD');"
               "UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX + 1;"
               "UPDATE 客戶資料 SET 租書次數 = 租書次數 + 1 WHERE 卡號 = (SELECT 卡號 FROM 外租內閱 WHERE rid = "
               "(SELECT MIN(rid) FROM 外租內閱 WHERE 卡號 <> 'NOVIPCARD'))"
            << "" << "";
        QTest::newRow("a book with two stock-in records")
            << "INSERT INTO 進書 (員工, 日期, 國際書碼, 數量) SELECT 'load01', '2026-03-02', MIN(國際書碼), 1 FROM 店內書籍;"
               "INSERT INTO 進書 (員工, 日期, 國際書碼, 數量) SELECT 'load02', '2026-03-02', MIN(國際書碼), 2 FROM 店內書籍"
            << "" << "stock-in records";
        QTest::newRow("a booth bill without its lines")
            << "DELETE FROM 包廂消費明細記錄 WHERE 序號 = (SELECT MIN(序號) FROM 包廂消費記錄) AND 項目 <> '合計'"
            << "" << "booth bill";
        QTest::newRow("a booth bill's total changed")
            << "UPDATE 包廂消費記錄 SET 金額 = 金額 + 1 WHERE rid = (SELECT MIN(rid) FROM 包廂消費記錄)" << "" << "booth bill";
        QTest::newRow("booth food without its bill")
            << "UPDATE 點餐記錄 SET 編號 = 編號 + 100 WHERE rid = (SELECT MIN(rid) FROM 點餐記錄)" << "" << "without its bill";
        QTest::newRow("booth food sold without its stock")
            << "UPDATE 店內書籍 SET 庫存 = 庫存 + 1 WHERE 國際書碼 = 'LMEAL01'" << "" << "book LMEAL01";
        QTest::newRow("booth food of another session on a bill")
            << "UPDATE 點餐記錄 SET 開始 = '01-01-2020 09:00:00' WHERE rid = (SELECT MIN(rid) FROM 點餐記錄)" << ""
            << "carries an order of session 01-01-2020 09:00:00";
        QTest::newRow("booth food of the bill's session")
            << "UPDATE 點餐記錄 SET 開始 = (SELECT b.開始 FROM 包廂消費記錄 b WHERE b.序號 = 點餐記錄.序號 "
               "AND b.日期 = 點餐記錄.日期 AND b.編號 = 點餐記錄.編號)" << "" << "";
        // A balance below 0 needs a row that says so (its log's typed value).
        QTest::newRow("arrears below 0, logged")
            << "INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠) SELECT 'load01', '2026-03-02 09:00:00', 卡號, "
               "租欠金額, -300 FROM 客戶資料 WHERE 卡號 = 'LM0004';"
               "UPDATE 客戶資料 SET 租欠金額 = -300 WHERE 卡號 = 'LM0004'"
            << "" << "";
        QTest::newRow("arrears below 0 with no row")
            << "UPDATE 客戶資料 SET 租欠金額 = -300 WHERE 卡號 = 'LM0004'" << "" << "LM0004: 租欠金額 below 0";
        QTest::newRow("rebate money below 0 with no row")
            << "UPDATE 客戶資料 SET 回饋金 = -100 WHERE 卡號 = 'LM0004'" << "" << "LM0004: 回饋金 below 0";
        QTest::newRow("monthly books below 0 with no row")
            << "INSERT INTO 包月會員 (卡號, 書數) VALUES ('LM0005', -1)" << "" << "LM0005: 書數 below 0";
        // A shared member's balance spent at two counters from one reading.
        QTest::newRow("a deposit spent at two stations")
            << "UPDATE 客戶資料 SET 押金 = -1200 WHERE 卡號 = 'LMS1'" << "" << "LMS1: 押金 below 0";
        QTest::newRow("rebate money spent at two stations")
            << "UPDATE 客戶資料 SET 回饋金 = 回饋金 - 500 WHERE 卡號 = 'LMS5'" << "" << "LMS5: 回饋金 moved -500 hundredths";
        QTest::newRow("monthly books spent at two stations")
            << "UPDATE 包月會員 SET 書數 = 書數 - 3 WHERE 卡號 = 'LMS7'" << "" << "LMS7: 書數 below 0";
        QTest::newRow("rebate money set in the balance window with its log")
            << "INSERT INTO 回饋金異動記錄 (員工, 日期, 卡號, 原回饋金, 異回饋金, 備註) SELECT 'load01', '2026-03-02 09:00:00', "
               "卡號, 回饋金, 回饋金 + 700, 'load' FROM 客戶資料 WHERE 卡號 = 'LMS6';"
               "UPDATE 客戶資料 SET 回饋金 = 回饋金 + 700 WHERE 卡號 = 'LMS6'"
            << "" << "";
        // Rebate money paid at the counter is a line of the checkout: a line
        // whose rebate the balance never gave is seen.
        QTest::newRow("rebate paid at the counter, the balance untouched")
            << "UPDATE 外租內閱 SET 租金 = 租金 - 100 WHERE rid = (SELECT MIN(rid) FROM 外租內閱 WHERE 動作 = '回饋')" << ""
            << ": 回饋金 moved 100 hundredths";
        // A points checkout leaving the balance below 0 that the counter had
        // priced to be covered spent points another station spent first; one
        // priced on credit (賒點) did not.
        QTest::newRow("points spent at two stations")
            << "UPDATE 外租內閱 SET 餘點 = -550 WHERE rid = (SELECT MIN(rid) FROM 外租內閱 WHERE 會員類別 = '點數' "
               "AND 收據號 IS NOT NULL)"
            << "" << "點數 left at -5.5 by the checkout of receipt";
        QTest::newRow("points below 0 by a checkout on credit")
            << "UPDATE 外租內閱 SET 餘點 = -550 WHERE rid = (SELECT MIN(rid) FROM 外租內閱 WHERE 會員類別 = '點數' "
               "AND 收據號 IS NOT NULL);"
               "INSERT INTO load_credit (day, serial, card) SELECT '2026-03-02', 收據號, 卡號 FROM 外租內閱 WHERE rid = "
               "(SELECT MIN(rid) FROM 外租內閱 WHERE 會員類別 = '點數' AND 收據號 IS NOT NULL)"
            << "" << "";
        // The roads of the counter's side: a fee cut is held by its log, goods
        // brought back by their stock and cash.
        QTest::newRow("a fee cut logged twice")
            << "INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠, 備註) SELECT 員工, 日期, 卡號, 原租欠, 異租欠, 備註 "
               "FROM 租欠異動記錄 WHERE rid = (SELECT MIN(rid) FROM 租欠異動記錄 WHERE 備註 = '直接調整')"
            << "" << ": 租欠金額 moved";
        QTest::newRow("goods brought back without their stock")
            << "INSERT INTO 商品銷售 (類別, 項目, 數量, 金額, 卡號, 國際書碼, 現點) VALUES ('零食', '餅乾', -1, -25, '', '', 0)"
            << "" << "goods 零食|餅乾";
        // A deposit payer's line with its rent owed (轉欠) taken back: the
        // drawer hands out only what was paid for it in cash. Handed its
        // whole rent, the station-day's cash falls below its takings.
        QTest::newRow("a line owed to the debt taken back, its rent paid out")
            << "INSERT INTO load_cash (staff, day, kind, cash) VALUES ('load01', '2026-03-02', 'temporary return', -1050)"
            << "" << "load01 on 2026-03-02: 營收金額";
        QTest::newRow("one serial on two checkouts")
            << "UPDATE 外租內閱 SET 收據號 = (SELECT MIN(收據號) FROM 外租內閱 WHERE 收據號 IS NOT NULL) "
               "WHERE rid = (SELECT MAX(rid) FROM 外租內閱 WHERE 卡號 NOT IN (SELECT 卡號 FROM 外租內閱 WHERE 收據號 = "
               "(SELECT MIN(收據號) FROM 外租內閱 WHERE 收據號 IS NOT NULL)))"
            << "" << "on two checkouts";
        // A station's takings of a day are the cash its postings journalled:
        // money taken at the station and never journalled, and cash
        // journalled that no posting took, are both named.
        QTest::newRow("a deposit taken at a station, its cash not journalled")
            << "INSERT INTO 押金記錄 (員工, 日期, 卡號, 類別, 押金) VALUES ('load01', '2026-03-02', 'LM0001', '零租', 10000);"
               "UPDATE 客戶資料 SET 押金 = 押金 + 10000 WHERE 卡號 = 'LM0001'"
            << "" << "load01 on 2026-03-02: 營收金額";
        QTest::newRow("cash journalled that no posting took")
            << "INSERT INTO load_cash (staff, day, kind, cash) VALUES ('load02', '2026-03-02', 'goods', 3000)"
            << "" << "load02 on 2026-03-02: 營收金額 0 and 包廂帳目(另計) 0, the cash its postings took 30";
        // A registered day keeps the 營收金額 registered as its 電腦營收.
        QTest::newRow("a registered day's figure moved")
            << "UPDATE 每日銀收記錄 SET 電腦營收 = 電腦營收 + 100 WHERE rid = (SELECT MAX(rid) FROM 每日銀收記錄)" << ""
            << "registered 電腦營收";
        QTest::newRow("a deposit dated on a registered day after its registration")
            << "INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額) SELECT 員工, 日期, 'LM0001', 0, 5 FROM 每日銀收記錄 "
               "WHERE rid = (SELECT MAX(rid) FROM 每日銀收記錄)"
            << "" << "registered 電腦營收";
        QTest::newRow("a booth bill raised, its cash not journalled")
            << "UPDATE 包廂消費記錄 SET 金額 = 金額 + 10 WHERE rid = (SELECT MIN(rid) FROM 包廂消費記錄);"
               "UPDATE 包廂消費明細記錄 SET 金額 = 金額 + 10 WHERE rid = (SELECT MIN(d.rid) FROM 包廂消費明細記錄 d "
               "JOIN 包廂消費記錄 b ON d.序號 = b.序號 AND d.日期 = b.日期 AND d.編號 = b.編號 AND d.項目 = '合計' "
               "WHERE b.rid = (SELECT MIN(rid) FROM 包廂消費記錄))"
            << "" << "包廂帳目(另計)";
    }
    void theCheckerFindsDamage()
    {
        QFETCH(QString, damage);
        QFETCH(QString, repeated);
        QFETCH(QString, reported);
        QStringList lines = journal;
        // The damage is undone when the guard goes.
        Transaction tx;
        for (const QString &statement : damage.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            exec(statement);
        if (!repeated.isEmpty())
            for (const QString &line : QStringList(lines))
                if (line.startsWith(repeated + QLatin1Char(' '))) {
                    lines << line;
                    break;
                }
        const LoadCheck::Report r = LoadCheck::check(baseline, lines);
        if (reported.isEmpty()) {
            QVERIFY2(r.ok(), qPrintable(r.faults.join(QLatin1Char('\n'))));
            if (damage.isEmpty()) {
                QCOMPARE(r.checkouts, totals.checkouts);
                QCOMPARE(r.serials, totals.checkouts);
                QCOMPARE(r.renewals, totals.renewals);
                // Every station-day held to its cash, and cash was taken.
                QVERIFY(r.stationDays > 0);
                QVERIFY(r.cash > Money());
            }
            return;
        }
        const QString all = r.faults.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(reported), qPrintable(all));
    }

    // What the run took in each takings term is listed; with every term
    // asked for, a term the run left at zero is a fault naming it, else a note.
    void aTermLeftAtZeroIsNamed()
    {
        const LoadCheck::Report clean = LoadCheck::check(baseline, journal);
        QCOMPARE(clean.terms.size(), qsizetype(Takings::TermCount + 1));
        QVERIFY(clean.terms.contains(QStringLiteral("代購訂金 ") +
                                     Money::fromColumn(value(QStringLiteral("SELECT SUM(金額) * 100 FROM 預購訂金記錄"))).text()));
        Transaction tx;
        exec(QStringLiteral("DELETE FROM 店內支出記錄"));
        exec(QStringLiteral("DELETE FROM load_cash WHERE kind = 'expense'"));
        const LoadCheck::Report asked = LoadCheck::check(baseline, journal, true);
        QVERIFY2(asked.faults.join(QLatin1Char('\n')).contains(QStringLiteral("the run left ")) &&
                     asked.faults.join(QLatin1Char('\n')).contains(QStringLiteral("店內支出")),
                 qPrintable(asked.faults.join(QLatin1Char('\n'))));
        const LoadCheck::Report told = LoadCheck::check(baseline, journal);
        QVERIFY2(told.ok(), qPrintable(told.faults.join(QLatin1Char('\n'))));
        QVERIFY(told.notes.join(QLatin1Char('\n')).contains(QStringLiteral("店內支出")));
    }

    // A spend discount given in money to a member whose class is no longer
    // 零租 (now 包月): 營收金額 takes it off, report 41 (which reads the
    // class as it is now) does not; the difference is named, not a fault.
    void aSpendDiscountOfAMemberNoLongerZeroRentIsNamed()
    {
        Transaction tx;
        exec(QStringLiteral("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) "
                            "VALUES ('desk', '2026-03-02 09:00:00', 'LM0005', 3000, 500, 2500)"));
        const LoadCheck::Report r = LoadCheck::check(baseline, journal);
        QVERIFY2(r.ok(), qPrintable(r.faults.join(QLatin1Char('\n'))));
        const QString notes = r.notes.join(QLatin1Char('\n'));
        QVERIFY2(notes.contains(QStringLiteral("day 2026-03-02")) && notes.contains(QStringLiteral("spend discounts of "
                                                                                                     "members not now 零租 5")),
                 qPrintable(notes));
    }

    // Another station's late return commits while the checker reads, after
    // the members and before the rental lines (as a killed station's last
    // commit can land after the station is gone): the checker sees the
    // return whole or not at all, and once it landed the shop still agrees.
    void aPostingLandingWhileTheCheckerReads()
    {
        const qint64 rid = count(QStringLiteral("SELECT MIN(rid) FROM 外租內閱 WHERE 租況 = '已租' AND 會員類別 = '零租' "
                                                "AND 卡號 <> 'NOVIPCARD'"));
        QVERIFY(rid > 0);
        const QVariant card = value(QStringLiteral("SELECT 卡號 FROM 外租內閱 WHERE rid = ?"), {rid});
        const QVariant code = value(QStringLiteral("SELECT 國際書碼 FROM 外租內閱 WHERE rid = ?"), {rid});
        const QStringList lateReturn{
            QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還', 扣金 = 750, 還書日期 = '2026-03-05' WHERE rid = ?"),
            QStringLiteral("UPDATE 客戶資料 SET 逾期次數 = 逾期次數 + 1, 租欠金額 = 租欠金額 + 750 WHERE 卡號 = ?"),
            QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 + 1 WHERE 國際書碼 = ?")};
        const QVariantList params{rid, card, code};

        const QString name = QStringLiteral("other station");
        {
            QSqlDatabase other = ShopDb::addConnection(shopDb().config(), name);
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            QString posted = QStringLiteral("not posted");
            LoadCheck::setReadHook([&](const QString &step) {
                if (step != QStringLiteral("members") || posted.isEmpty())
                    return;
                posted.clear();
                QSqlQuery q(other);
                if (!other.transaction())
                    posted = other.lastError().text();
                for (int i = 0; i < lateReturn.size() && posted.isEmpty(); ++i) {
                    q.prepare(lateReturn.at(i));
                    q.addBindValue(params.at(i));
                    if (!q.exec())
                        posted = q.lastError().text();
                }
                if (posted.isEmpty() && !other.commit())
                    posted = other.lastError().text();
            });
            const LoadCheck::Report during = LoadCheck::check(baseline, journal);
            LoadCheck::setReadHook({});
            other.close();
            QVERIFY2(posted.isEmpty(), qPrintable(posted));
            QVERIFY2(during.ok(), qPrintable(during.faults.join(QLatin1Char('\n'))));
        }
        QSqlDatabase::removeDatabase(name);
        const LoadCheck::Report after = LoadCheck::check(baseline, journal);
        QVERIFY2(after.ok(), qPrintable(after.faults.join(QLatin1Char('\n'))));
        QCOMPARE(count(QStringLiteral("SELECT 扣金 FROM 外租內閱 WHERE rid = ?"), {rid}), 750);

        // Taken back, for the cases after this one.
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已租', 扣金 = 0, 還書日期 = NULL WHERE rid = ?"), {rid});
        exec(QStringLiteral("UPDATE 客戶資料 SET 逾期次數 = 逾期次數 - 1, 租欠金額 = 租欠金額 - 750 WHERE 卡號 = ?"), {card});
        exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 國際書碼 = ?"), {code});
    }
};

QTEST_GUILESS_MAIN(TestLoadCheck)
#include "tstdb_loadcheck.moc"
