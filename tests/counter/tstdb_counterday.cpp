// A counter day as a new user meets it, through the counter's own keys and
// boxes: a points member rents three books at station 01; at station 02 one
// comes back the same day by the temporary return (F5) and one comes back a
// day late by the direct return (F3). Afterwards every balance, log and stock
// count agrees with what was done.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterModes.h"
#include "counter/Frm_user_bk.h"
#include "counter/ReturnNotice.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDate kRentDay(2026, 5, 20);
const QString kCard = QStringLiteral("P1");



qint64 points() { return wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {kCard}); }
qint64 stock(const char *code)
{
    return value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {QString::fromLatin1(code)}).toLongLong();
}
QString lineState(const char *code)
{
    return value(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE 國際書碼 = ?"), {QString::fromLatin1(code)}).toString();
}

// The notice for a member with several books out: only the scanned one comes back.
ReturnNotice::Answer answerNo(const ReturnNotice::Question &q)
{
    const ReturnNotice::Row *scanned = ReturnNotice::scannedRow(q.rows);
    return ReturnNotice::answerNo(scanned ? scanned->code : QString());
}
}  // namespace

class TestCounterDay : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void scan(const char *code) { CounterDesk::scan(w, QString::fromLatin1(code)); }
    void station(const QString &suffix)
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_viptellme"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        ServerSettings.StationSuffix = suffix;
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        CounterDesk::MenuStandIn::privacy = false;
        CounterDesk::MenuStandIn::askAll = true;
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        StaffSession.StaffName = QStringLiteral("小美");
        ShopSettings.PRINTA = 0;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kRentDay, QTime(10, 0)));
        Msg::setScript(nullptr);
        Msg::history().clear();
        ReturnNotice::setScript(answerNo);
        WindowRegistry::window(QStringLiteral("Frm_menu"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 租書次數, 逾期次數, 租欠金額, 消費金額) "
                            "VALUES (?, '陳小點', '點數', 0, 0, 0, 0, 0)"),
             {kCard});
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 免本) VALUES (?, 10000, 100, 0)"), {kCard});
        for (const char *code : {"B1", "B2", "B3"})
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                                "借出, 年禁) VALUES (?, ?, ?, 1, '漫畫', 'A1', 1, '2025-01-01', 18000, 0, 0, -1, 0)"),
                 {QString::fromLatin1(code), QString::fromLatin1(code), QStringLiteral("書") + QString::fromLatin1(code)});
        // Old take-out books: 10 points a book, 5 points a day late, due the day they are rented.
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱, 舊逾期) "
                            "VALUES ('點數', '全部', 0, 0, 0, 0, 1000, 1000, 1000, 1000, 500)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('點數', '全部', 1, 30, 0, 0, 0, 0, 0, 0)"));
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_viptellme"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        ReturnNotice::clearScript();
        ServerSettings.StationSuffix.clear();
        w = nullptr;
        Clock::reset();
        shop.reset();
    }

    void rentTakeBackAndReturnLate()
    {
        // Station 01: sign in, three scans, Shift+Enter.
        station(QString());
        w->Txt[1]->setText(kCard);
        w->Txt_KeyDown(1, 13, 0);
        QCOMPARE(w->State.ScanMode, 1);
        for (const char *code : {"B1", "B2", "B3"})
            scan(code);
        QCOMPARE(w->Txt[22]->text(), QStringLiteral("3"));
        QCOMPARE(w->Txt[23]->text(), QStringLiteral("30"));
        w->CMDBut_Click(CounterModes::Confirm);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租' AND 卡號 = 'P1'")), 3);
        QCOMPARE(points(), qint64(70));
        for (const char *code : {"B1", "B2", "B3"})
            QCOMPARE(stock(code), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存")), 0);

        // Station 02, an hour later: B2 is taken back the same day, its 10 points refunded.
        Clock::advance(3600);
        station(QStringLiteral("A"));
        w->CMDBut_Click(CounterModes::TempReturn);
        scan("B2");
        QCOMPARE(lineState("B2"), QStringLiteral("已退"));
        QCOMPARE(points(), qint64(80));
        QCOMPARE(stock("B2"), qint64(1));
        QCOMPARE(w->Txt[24]->text() + QLatin1Char('|') + w->Txt[25]->text(), QStringLiteral("1|10"));

        // The next day at station 02: B1 comes back one day late, 5 points of fee.
        Clock::set(QDateTime(kRentDay.addDays(1), QTime(15, 0)));
        w->CMDBut_Click(CounterModes::DirectReturn);
        QCOMPARE(w->State.ScanMode, 2);
        scan("B1");
        QCOMPARE(lineState("B1"), QStringLiteral("已還"));
        QCOMPARE(lineState("B3"), QStringLiteral("已租"));

        // Everything agrees: points 100 − 30 + 10 − 5; one overdue return; no debt
        // for a points member; stock back for the two books in the shop.
        QCOMPARE(points(), qint64(75));
        QCOMPARE(value(QStringLiteral("SELECT 租書次數 FROM 客戶資料")).toLongLong(), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 逾期次數 FROM 客戶資料")).toLongLong(), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 租欠金額 FROM 客戶資料")).toLongLong(), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 扣金 FROM 外租內閱 WHERE 國際書碼 = 'B1'")).toLongLong(), qint64(500));
        QCOMPARE(stock("B1"), qint64(1));
        QCOMPARE(stock("B2"), qint64(1));
        QCOMPARE(stock("B3"), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 店內書籍 WHERE 國際書碼 = 'B3'")).toString(), kCard);
        // The take-back at the full rate wrote no discount row; the day's visit
        // row of the card tells the last visit, the return.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租書折扣")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄 WHERE 卡號 = 'P1'")), 1);
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 租還會員記錄")).toString(), QStringLiteral("還書-點數"));
        // Each station worked in its own tables.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 刷書預表A WHERE 卡號 = 'P1'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 刷書預表 WHERE 卡號 = 'P1'")), 0);
    }
};

QTEST_MAIN(TestCounterDay)
#include "tstdb_counterday.moc"
