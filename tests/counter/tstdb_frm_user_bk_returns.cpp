// The counter's direct and book-box returns through the scan box: the holder
// into the member panel, the running totals, the holder choice, the exact
// messages, a line another station returned first, a series that could not
// start or a scan that could not be staged, a points member's fee, the return
// grid's marks and colours and a return rebate credited before the next scan.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/BookReturn.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_vipco.h"
#include "db/QueryFacade.h"
#include "db/StationLink.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace ShopRows;

namespace {
const QString kAnn = QStringLiteral("R0001"), kBen = QStringLiteral("R0002");
const QString kA = QStringLiteral("9789860000011"), kB = QStringLiteral("9789860000028");
const QString kC = QStringLiteral("9789860000035"), kD = QStringLiteral("9789860000042");
const QDate kToday(2026, 5, 20);



void member(const QString &card, const QString &name, const QString &kind = QStringLiteral("零租"))
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 租欠金額, 逾期次數, 保密) VALUES (?, ?, ?, 0, 0, 0)"),
         {card, kind, name});
}

// An open take-out line due daysLate days ago at 10 a day.
void rent(const QString &card, const QString &code, int daysLate)
{
    exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, 逾期金, 動作) "
                        "VALUES (?, '已租', ?, '零租', ?, ?, 1, ?, ?, ?, '外租')"),
         {Clock::dateText(kToday.addDays(-7)), card, code, QStringLiteral("書") + code.right(2),
          Clock::dateText(kToday.addDays(-daysLate)), Clock::dateText(kToday.addDays(-daysLate)),
          Money::whole(10).toColumn()});
}

qint64 stock(const QString &code)
{
    return value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {code}).toLongLong();
}

}  // namespace

class TestFrmUserBkReturns : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void scan(const QString &code) { CounterDesk::scan(w, code); }
    QString totals() const { return CounterDesk::totals(w); }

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
        Clock::set(QDateTime(kToday, QTime(11, 0)));
        Msg::setScript(nullptr);
        Msg::history().clear();
        InputBox::setScript(nullptr);
        member(kAnn, QStringLiteral("安"));
        member(kBen, QStringLiteral("班"));
        for (const QString &code : {kA, kB})
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES (?, ?, 0)"), {code, code});
        // A return scan reads and posts on the station link's worker, off the
        // screen's thread, as in the program.
        StationLink::start(shopDb().config());
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }
    void cleanup()
    {
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        Clock::reset();
        shop.reset();
    }

    // A scan on an idle counter enters direct return and takes the book back.
    void scanOnIdleCounterReturnsTheBook()
    {
        rent(kAnn, kA, 3);
        rent(kAnn, kB, 0);
        scan(kA);
        QCOMPARE(w->State.ScanMode, 2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w->Txt[1]->text(), kAnn);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("安"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("零租"));
        QCOMPARE(totals(), QStringLiteral("1|30"));
        QCOMPARE(w->Txt[15]->text(), QStringLiteral("1"));
        QCOMPARE(w->Txt[16]->text(), QStringLiteral("30"));
        QCOMPARE(w->Label1[30]->text(), QStringLiteral("扣金："));
        QVERIFY(w->TxtBar->text().isEmpty());
        QCOMPARE(stock(kA), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 租還會員記錄 WHERE 卡號 = ?"), {kAnn}).toString(),
                 QStringLiteral("還書-零租"));
        // The grid: the open line first, then the one just returned.
        QCOMPARE(w->HFGrid->Rows() - w->HFGrid->FixedRows(), 2);

        // The same member's next book keeps the running totals.
        scan(kB);
        QCOMPARE(totals(), QStringLiteral("2|30"));
        QCOMPARE(w->Txt[31]->text(), QStringLiteral("1"));
        QCOMPARE(w->Txt[32]->text(), QStringLiteral("30"));
    }

    void anotherMemberStartsTheTotalsAgain()
    {
        rent(kAnn, kA, 3);
        rent(kBen, kB, 1);
        w->CMDBut_Click(7);
        QCOMPARE(w->State.ScanMode, 3);
        scan(kA);
        QCOMPARE(totals(), QStringLiteral("1|30"));
        scan(kB);
        QCOMPARE(w->Txt[1]->text(), kBen);
        QCOMPARE(totals(), QStringLiteral("1|10"));
    }

    void bookNotLentOut()
    {
        w->CMDBut_Click(6);
        scan(kA);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("〔國際書碼/店內書碼〕：") + kA + QStringLiteral("　未被借出."));
        QVERIFY(w->Txt[1]->text().isEmpty());
    }

    void choosingAmongHolders_data()
    {
        QTest::addColumn<QString>("answer");  // "cancel" cancels the box
        QTest::addColumn<QString>("returned");  // the card whose copy came back, empty for none
        QTest::newRow("the second") << "2" << kBen;
        QTest::newRow("the first") << "1" << kAnn;
        QTest::newRow("0") << "0" << "";
        QTest::newRow("3") << "3" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("cancel") << "cancel" << "";
    }
    void choosingAmongHolders()
    {
        QFETCH(QString, answer);
        QFETCH(QString, returned);
        rent(kAnn, kA, 0);
        rent(kBen, kA, 0);
        InputBox::setScript([answer](const InputBox::Asked &) {
            return answer == QStringLiteral("cancel") ? std::optional<QString>() : std::optional<QString>(answer);
        });
        w->CMDBut_Click(6);
        scan(kA);
        QCOMPARE(InputBox::history().size(), 1);
        QCOMPARE(InputBox::history().last().title, QStringLiteral("同本書籍被1人以上借閱"));
        QCOMPARE(InputBox::history().last().defaultText, QStringLiteral("1"));
        QCOMPARE(InputBox::history().last().prompt,
                 QStringLiteral("國際書碼：") + kA + QStringLiteral("　同時被\n〔 1.R0001 〕{零租}\n〔 2.R0002 〕{零租}\n"
                                                                   " 借閱,必須選擇一位歸還書籍"));
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 外租內閱 WHERE 租況 = '已還'")).toString(), returned);
        QCOMPARE(w->Txt[1]->text(), returned);
    }

    void memberMissing()
    {
        rent(QStringLiteral("GONE1"), kA, 0);
        w->CMDBut_Click(6);
        scan(kA);
        QCOMPARE(lastMessage(),
                 QStringLiteral("在〔客戶資料〕中未找到卡號：GONE1 的會員,請先確認後;再執行〔還書動作〕"));
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 外租內閱")).toString(), QStringLiteral("已租"));
    }

    // Another station returned the book after this station entered the mode.
    void returnedAtAnotherStationFirst()
    {
        rent(kAnn, kA, 3);
        w->CMDBut_Click(6);
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還', 扣金 = 3000, 還書時間 = ?"), {Clock::nowText()});
        exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 1"));
        scan(kA);
        QCOMPARE(lastMessage(), BookReturn::closedElsewhereMessage(kA));
        QCOMPARE(totals(), QStringLiteral("0|0"));
        QCOMPARE(stock(kA), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {kAnn}).toLongLong(), qint64(0));
        Msg::history().clear();
        scan(kA);
        QCOMPARE(lastMessage(), QStringLiteral("〔國際書碼/店內書碼〕：") + kA + QStringLiteral("　未被借出."));
    }

    // The fee total is this series' (a return of 30 first, or none); the
    // card is the panel's.
    void feeAdjustRefusals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("feeFirst");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message");
        QTest::newRow("no fee") << 6 << false << kAnn << "沒有逾期金,無法調整!";
        QTest::newRow("no fee, book box") << 7 << false << kAnn << "沒有逾期金,無法調整!";
        QTest::newRow("renting, a fee left from a return") << 0 << true << kAnn << "非還書狀態,無法調整!";
        QTest::newRow("temporary return") << 9 << true << kAnn << "非還書狀態,無法調整!";
        QTest::newRow("no member") << 6 << true << "" << "沒有會員還書,無法調整!";
    }
    void feeAdjustRefusals()
    {
        QFETCH(int, mode);
        QFETCH(bool, feeFirst);
        QFETCH(QString, card);
        QFETCH(QString, message);
        if (feeFirst) {
            rent(kAnn, kA, 3);
            w->CMDBut_Click(6);
            scan(kA);
            QCOMPARE(totals(), QStringLiteral("1|30"));
        }
        w->CMDBut_Click(mode);
        w->Txt[1]->setText(card);
        // No member shown: the panel was cleared since the return.
        if (card.isEmpty())
            w->ReturningMember = {};
        Msg::history().clear();
        w->Command8_Click();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), message);
        QCOMPARE(Msg::history().last().title, QStringLiteral("提示"));
        QVERIFY(w->isEnabled());
    }

    // 調逾金 after a return: the window takes the counter's return, gives
    // the cut back to the arrears, and the counter shows the new debt and total.
    void theFeeCutLowersTheReturnsTotal()
    {
        rent(kAnn, kA, 3);
        w->CMDBut_Click(6);
        scan(kA);
        QCOMPARE(totals(), QStringLiteral("1|30"));
        // Another station adds to the debt meanwhile; it stays.
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + 500 WHERE 卡號 = ?"), {kAnn});
        w->Command8_Click();
        auto *cut = WindowRegistry::find<Frm_user_vipco>(QStringLiteral("Frm_user_vipco"));
        QVERIFY(cut);
        QVERIFY(!w->isEnabled());
        QCOMPARE(cut->Txt[0]->text(), QStringLiteral("零租"));
        QCOMPARE(cut->Txt[1]->text(), kAnn);
        QCOMPARE(cut->Txt[2]->text(), QStringLiteral("30"));
        cut->Txt[3]->setText(QStringLiteral("10"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        cut->CBut_Click(0);
        QCOMPARE(w->Txt[25]->text(), QStringLiteral("10"));
        QCOMPARE(w->Txt[16]->text(), QStringLiteral("15"));
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {kAnn}), qint64(15));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 租欠異動記錄 WHERE 卡號 = ?"), {kAnn}).toString(),
                 QStringLiteral("直接調整"));
        for (int i = 0; i < 5 && WindowRegistry::isLoaded(QStringLiteral("Frm_user_vipco")); ++i)
            QCoreApplication::processEvents();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_vipco")));
        QVERIFY(w->isEnabled());
        // A second cut starts from the new total.
        QVERIFY(w->Session.Returns.feeAdjustRefusal(kAnn).isEmpty());
        QCOMPARE(w->Session.Returns.totals().fees, Money::whole(10));
    }

    // A points member pays the fee from the points at once and owes nothing.
    void pointsMemberPaysTheFeeInPoints()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '點數' WHERE 卡號 = ?"), {kAnn});
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, 1000)"), {kAnn});
        rent(kAnn, kA, 3);
        rent(kAnn, kB, 0);
        scan(kA);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w->Label1[30]->text(), QStringLiteral("扣點："));
        QCOMPARE(totals(), QStringLiteral("1|30"));
        QCOMPARE(w->Txt[19]->text(), QStringLiteral("-20"));
        QCOMPARE(w->Txt[15]->text(), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {kAnn}).toLongLong(), qint64(0));
        QCOMPARE(w->Txt[31]->text(), QStringLiteral("1"));
        QCOMPARE(w->Txt[32]->text(), QStringLiteral("30"));
    }

    // A member without an overdue return in either table: both boxes empty.
    void noPastOverdueLeavesTheBoxesEmpty()
    {
        rent(kAnn, kA, 0);
        rent(kAnn, kB, 0);
        scan(kA);
        QCOMPARE(totals(), QStringLiteral("1|0"));
        QCOMPARE(w->Txt[31]->text(), QString());
        QCOMPARE(w->Txt[32]->text(), QString());
    }

    // Two of four books back: the open lines first, 計本 green and numbered
    // apart from the returned ones; an overdue due date red; a fee yellow.
    void returnGridAfterTwoOfFour()
    {
        for (const QString &code : {kC, kD})
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES (?, ?, 0)"), {code, code});
        rent(kAnn, kA, 3);
        rent(kAnn, kB, 0);
        rent(kAnn, kC, 1);
        rent(kAnn, kD, -2);
        scan(kA);
        Clock::set(QDateTime(kToday, QTime(11, 5)));
        scan(kB);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        FlexGrid *g = w->HFGrid;
        QCOMPARE(g->Rows() - g->FixedRows(), 4);
        QStringList got;
        for (int row = 1; row <= 4; ++row)
            got << QStringList{g->TextMatrix(row, 0), g->TextMatrix(row, 1), g->TextMatrix(row, 2), g->TextMatrix(row, 4),
                               g->TextMatrix(row, 6), g->TextMatrix(row, 8)}
                       .join(QLatin1Char('|'));
        QCOMPARE(got, (QStringList{"1|1|已租|書35|0|", "2|2|已租|書42|0|", "3|1|已還|書28|0|2026-05-20 11:05:00",
                                   "4|2|已還|書11■|30|2026-05-20 11:00:00"}));
        const QColor green(192, 255, 192), red(255, 0, 0), white(255, 255, 255), yellow(255, 255, 0);
        QCOMPARE(g->cell(1, 1)->background().color(), green);
        QCOMPARE(g->cell(2, 1)->background().color(), green);
        QCOMPARE(g->cell(3, 1)->background().style(), Qt::NoBrush);
        QCOMPARE(g->cell(1, 7)->background().color(), red);
        QCOMPARE(g->cell(1, 7)->foreground().color(), white);
        QCOMPARE(g->cell(2, 7)->background().style(), Qt::NoBrush);
        QCOMPARE(g->cell(4, 6)->background().color(), yellow);
        QCOMPARE(g->cell(4, 6)->foreground().color(), red);
        QCOMPARE(g->cell(3, 6)->background().style(), Qt::NoBrush);
        QVERIFY(g->ColWidth(4) > 0);
        QCOMPARE(g->ColWidth(13), qint64(0));
        QCOMPARE(g->ColWidth(14), qint64(0));
    }

    // A return rebate effective today reaches the member's balance at the end
    // of the same return.
    void rebateOfTodayCreditedAtOnce()
    {
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 倍數, 時間, 生效天數) "
                            "VALUES (1, '漫畫', 1, 1, 1, 0, 9, 5, 7, 2, '12:00:00', 0)"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 回饋金 = 400 WHERE 卡號 = ?"), {kAnn});
        rent(kAnn, kA, 0);
        rent(kAnn, kB, 0);
        exec(QStringLiteral("UPDATE 外租內閱 SET 書籍類別 = '漫畫'"));
        scan(kA);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = ?"), {kAnn}), qint64(18));
        QCOMPARE(value(QStringLiteral("SELECT 回饋 FROM 外租內閱 WHERE 國際書碼 = ?"), {kA}).toString(), QStringLiteral("Y"));
        QCOMPARE(value(QStringLiteral("SELECT 回饋 FROM 外租內閱 WHERE 國際書碼 = ?"), {kB}).toString(), QString());
        QCOMPARE(w->HFGrid->TextMatrix(2, 4), QStringLiteral("書11㊣"));
    }

    // Every read and write of a return goes through the station link's
    // worker: with the screen's own connection gone the mode is entered and
    // its pledge list read, the holder signed in, the visit noted, the book
    // returned, the rebate credited and the reservations ready to lend shown
    // all the same, and nothing is said.
    void aReturnRunsNoStatementOnTheScreensThread()
    {
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 倍數, 時間, 生效天數) "
                            "VALUES (1, '漫畫', 1, 1, 1, 0, 9, 5, 7, 2, '12:00:00', 0)"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 回饋金 = 400 WHERE 卡號 = ?"), {kAnn});
        rent(kAnn, kA, 0);
        exec(QStringLiteral("UPDATE 外租內閱 SET 書籍類別 = '漫畫'"));
        exec(QStringLiteral("INSERT INTO 抵押物品 (抵押物品) VALUES ('手錶'), ('身分證')"));
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 次數, 預約日期, 預約期限) "
                            "VALUES (?, '零租', ?, ?, 1, 1, 0, ?, ?)"),
             {kBen, kA, kA, Clock::dateText(kToday.addDays(-2)), Clock::dateText(kToday.addDays(5))});
        w->HFGrida->setData({QStringLiteral("卡號")}, {});
        w->Combo1->clear();
        const DbConfig config = shopDb().config();
        shopDb().close();
        w->CMDBut_Click(6);
        scan(kA);
        const QStringList said = [] {
            QStringList out;
            for (const Msg::Shown &m : Msg::history())
                out << m.text;
            return out;
        }();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        QCOMPARE(w->Txt[1]->text(), kAnn);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("安"));
        QCOMPARE(totals(), QStringLiteral("1|0"));
        QCOMPARE(stock(kA), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 租還會員記錄 WHERE 卡號 = ?"), {kAnn}).toString(),
                 QStringLiteral("還書-零租"));
        QCOMPARE(value(QStringLiteral("SELECT 回饋 FROM 外租內閱 WHERE 國際書碼 = ?"), {kA}).toString(), QStringLiteral("Y"));
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = ?"), {kAnn}), qint64(18));
        QCOMPARE(w->Combo1->count(), 2);
        QCOMPARE(w->Combo1->itemText(0), QStringLiteral("手錶"));
        QCOMPARE(w->HFGrida->Rows(), 2);
        QCOMPARE(w->HFGrida->TextMatrix(1, 1), kBen);
    }

    // A return series that could not start is said so, and no scan reads "not lent out".
    void failedSeriesStartIsReported()
    {
        rent(kAnn, kA, 0);
        exec(QStringLiteral("DROP TABLE 刷書預表"));
        w->CMDBut_Click(6);
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(lastMessage().startsWith(QStringLiteral("還書預表更新失敗,無法查出書籍的借閱會員;請重新進入還書模式!!\n")));
        QCOMPARE(Msg::history().last().icon, Msg::Critical);
        scan(kA);
        QCOMPARE(lastMessage(), QStringLiteral("還書預表未能更新,請重新進入還書模式後再刷書!!"));
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 外租內閱")).toString(), QStringLiteral("已租"));
    }

    // A scan whose lines could not be staged is a failure, not "not lent out".
    void failedStagingOfAScanIsReported()
    {
        rent(kAnn, kA, 0);
        w->CMDBut_Click(6);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        exec(QStringLiteral("DROP TABLE 外租內閱歷史"));
        scan(kA);
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(lastMessage().startsWith(QStringLiteral("還書預表讀取失敗!!\n")));
        QCOMPARE(Msg::history().last().icon, Msg::Critical);
        QVERIFY(w->Txt[1]->text().isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 外租內閱")).toString(), QStringLiteral("已租"));
    }
};

QTEST_MAIN(TestFrmUserBkReturns)
#include "tstdb_frm_user_bk_returns.moc"
