// The counter's temporary return (F5) through the scan box: the refusals and
// their exact messages, the holder into the panel, the refund totals and
// their caption, the unreturned-books notice answered 〔否〕 (asked once per
// stay in the mode), 〔是〕 with a ticked line of an earlier day, closed
// without a button, the walk-in reader, and the menu's 詢全還書 box off.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "counter/ReturnNotice.h"
#include "counter/TemporaryReturn.h"
#include "db/StationLink.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace ShopRows;

namespace {
const QString kAnn = QStringLiteral("R0001"), kBen = QStringLiteral("R0002"), kPat = QStringLiteral("R0003");
const QString kWalkIn = QStringLiteral("NOVIPCARD");
const QString kA = QStringLiteral("9789860000011"), kB = QStringLiteral("9789860000028"),
              kC = QStringLiteral("9789860000035"), kD = QStringLiteral("9789860000066");
const QDate kToday(2026, 5, 20);



void member(const QString &card, const QString &kind)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 消費金額, 租欠金額, 逾期次數, 保密) VALUES (?, ?, ?, 50000, 0, 0, 0)"),
         {card, kind, QStringLiteral("會員") + card});
}

// A take-out line rented daysAgo days ago at 15 at rate pct.
void rent(const QString &card, const QString &code, int daysAgo = 0, qint64 pct = 90,
          const QString &time = QStringLiteral("10:00:00"))
{
    exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租書時間, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 動作, 租金, 折數, "
                        "限還日期) VALUES (?, ?, '已租', ?, '零租', ?, ?, 100, 1, '外租', 1500, ?, ?)"),
         {Clock::dateText(kToday.addDays(-daysAgo)), time, card, code, QStringLiteral("書") + code.right(2), pct,
          Clock::dateText(kToday.addDays(3 - daysAgo))});
}

QString state(const QString &code)
{
    return value(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE 國際書碼 = ?"), {code}).toString();
}

// The notice's answers: 〔否〕 hands back the scanned row's code.
ReturnNotice::Answer answerNo(const ReturnNotice::Question &q)
{
    const ReturnNotice::Row *scanned = ReturnNotice::scannedRow(q.rows);
    return ReturnNotice::answerNo(scanned ? scanned->code : QString());
}
}  // namespace

class TestFrmUserBkCancel : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void scan(const QString &code) { CounterDesk::scan(w, code); }
    QString totals() const { return CounterDesk::totals(w); }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        resetRecords();
        CounterDesk::MenuStandIn::privacy = false;
        CounterDesk::MenuStandIn::askAll = true;
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        StaffSession.StaffName = QStringLiteral("小美");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(11, 0)));
        Msg::setScript(nullptr);
        Msg::history().clear();
        ReturnNotice::setScript(answerNo);
        member(kAnn, QStringLiteral("零租"));
        member(kBen, QStringLiteral("零租"));
        member(kPat, QStringLiteral("點數"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 免本) VALUES (?, 10000, 0)"), {kPat});
        for (const QString &code : {kA, kB, kC, kD})
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES (?, ?, 0)"), {code, code});
        // A return scan reads and posts on the station link's worker, off the
        // screen's thread, as in the program.
        StationLink::start(shopDb().config());
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        WindowRegistry::window(QStringLiteral("Frm_menu"));
        w->CMDBut_Click(CounterModes::TempReturn);
        QCOMPARE(w->State.ScanMode, 4);
    }
    void cleanup()
    {
        StationLink::stop();
        // A person's next key comes after the event loop turned: a message
        // is shown again then (the counter shows one reason once a turn).
        QCoreApplication::processEvents();
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        ReturnNotice::clearScript();
        w = nullptr;
        Clock::reset();
        shop.reset();
    }

    void refusals_data()
    {
        QTest::addColumn<int>("daysAgo");  // -1: not lent out
        QTest::addColumn<QString>("rentedAt");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("message");
        QTest::newRow("not lent out") << -1 << "" << QTime(11, 0)
                                      << QStringLiteral("〔國際書碼/店內書碼〕：") + kA + QStringLiteral("　未被借出.");
        QTest::newRow("rented yesterday") << 1 << "10:00:00" << QTime(11, 0)
                                          << QStringLiteral("〔國際書碼/店內書碼〕：") + kA
                                                 + QStringLiteral("　於：2026/5/19　借閱,已超過退書時間.");
        QTest::newRow("23:58, a minute past midnight") << 1 << "23:58:00" << QTime(0, 1)
                                                       << QStringLiteral("〔國際書碼/店內書碼〕：") + kA
                                                              + QStringLiteral("　於：2026/5/19　借閱,已超過退書時間.");
    }
    void refusals()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, rentedAt);
        QFETCH(QTime, now);
        QFETCH(QString, message);
        if (daysAgo >= 0)
            rent(kAnn, kA, daysAgo, 90, rentedAt);
        Clock::set(QDateTime(kToday, now));
        scan(kA);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), message);
        QVERIFY(w->Txt[1]->text().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 <> '已租'")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄")), qint64(0));
    }

    void memberMissing()
    {
        rent(QStringLiteral("GONE1"), kA);
        scan(kA);
        QCOMPARE(lastMessage(),
                 QStringLiteral("在〔客戶資料〕中未找到卡號：GONE1 的會員,請先確認後;再執行〔還書動作〕"));
        QCOMPARE(state(kA), QStringLiteral("已租"));
    }

    // One book a scan: the refund totals run on for the member, the grid
    // shows the line taken back, the visit log is not written.
    void booksOfOneMember()
    {
        CounterDesk::MenuStandIn::askAll = false;
        rent(kAnn, kA);
        rent(kAnn, kB, 0, 100);
        scan(kA);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w->Txt[1]->text(), kAnn);
        QCOMPARE(w->Label1[30]->text(), QStringLiteral("退金："));
        QCOMPARE(totals(), QStringLiteral("1|13"));
        QCOMPARE(w->Txt[14]->text(), QStringLiteral("487"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 1), kA);
        QCOMPARE(w->HFGrid->TextMatrix(1, 8), QStringLiteral("已退"));
        QVERIFY(w->TxtBar->text().isEmpty());
        scan(kB);
        QCOMPARE(totals(), QStringLiteral("2|28"));
        QCOMPARE(w->Txt[14]->text(), QStringLiteral("472"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄")), qint64(0));
        QCOMPARE(ReturnNotice::history().size(), 0);
    }

    void pointsMember()
    {
        rent(kPat, kA);
        scan(kA);
        QCOMPARE(w->Label1[30]->text(), QStringLiteral("退點："));
        QCOMPARE(w->Txt[19]->text(), QStringLiteral("113"));
        QCOMPARE(totals(), QStringLiteral("1|13"));
    }

    // Every read and write of a take-back goes through the station link's
    // worker: with the screen's own connection gone the book comes back and
    // the panel shows the refunded figures all the same, and nothing is said.
    void takenBackWithNoStatementOnTheScreensThread_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero-rent spending") << kAnn << 14 << QStringLiteral("487");
        QTest::newRow("points balance") << kPat << 19 << QStringLiteral("113");
    }
    void takenBackWithNoStatementOnTheScreensThread()
    {
        QFETCH(QString, card);
        QFETCH(int, box);
        QFETCH(QString, shown);
        rent(card, kA);
        const DbConfig config = shopDb().config();
        shopDb().close();
        scan(kA);
        QStringList said;
        for (const Msg::Shown &m : Msg::history())
            said << m.text;
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        QCOMPARE(w->Txt[1]->text(), card);
        QCOMPARE(totals(), QStringLiteral("1|13"));
        QCOMPARE(w->Txt[size_t(box)]->text(), shown);
        QCOMPARE(state(kA), QStringLiteral("已退"));
    }

    // 〔否〕: the scanned book alone, and no notice again in this mode, for
    // this member or another.
    void answeredNoAsksNoMore()
    {
        rent(kAnn, kA);
        rent(kAnn, kB);
        rent(kAnn, kC);
        rent(kAnn, kD);
        rent(kBen, QStringLiteral("9789860000042"));
        rent(kBen, QStringLiteral("9789860000059"));
        scan(kB);
        QCOMPARE(ReturnNotice::history().size(), 1);
        const QList<ReturnNotice::Row> rows = ReturnNotice::history().first().rows;
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1).code, kB);
        QVERIFY(rows.at(1).scanned);
        QCOMPARE(w->Session.Returns.askedCard(), kAnn);
        QCOMPARE(state(kB), QStringLiteral("已退"));
        QCOMPARE(state(kA), QStringLiteral("已租"));
        QCOMPARE(totals(), QStringLiteral("1|13"));
        scan(kC);
        scan(QStringLiteral("9789860000042"));
        QCOMPARE(ReturnNotice::history().size(), 1);
        QCOMPARE(state(kC), QStringLiteral("已退"));
        QCOMPARE(w->Txt[1]->text(), kBen);
        QCOMPARE(totals(), QStringLiteral("1|13"));
        // A new stay in the mode asks again, but not the member who said 〔否〕.
        w->CMDBut_Click(CounterModes::Cancel);
        w->CMDBut_Click(CounterModes::TempReturn);
        scan(kA);
        QCOMPARE(ReturnNotice::history().size(), 1);
        QCOMPARE(state(kA), QStringLiteral("已退"));
    }

    // 〔是〕 with rows 1 and 3 ticked: the ticked lines of today go back; a
    // ticked line of an earlier day stays out and is named.
    void answeredYesWithALineOfAnEarlierDay()
    {
        rent(kAnn, kA);
        rent(kAnn, kB);
        rent(kAnn, kC, 2);
        ReturnNotice::setScript([](const ReturnNotice::Question &q) {
            return ReturnNotice::answerYes({q.rows.value(0).code, q.rows.value(2).code});
        });
        scan(kA);
        QCOMPARE(ReturnNotice::history().size(), 1);
        QCOMPARE(ReturnNotice::history().first().caption, ReturnNotice::kTakeBackCaption);
        QCOMPARE(state(kA), QStringLiteral("已退"));
        QCOMPARE(state(kB), QStringLiteral("已租"));
        QCOMPARE(state(kC), QStringLiteral("已租"));
        QCOMPARE(totals(), QStringLiteral("1|13"));
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("下列書籍非今日借閱,已超過退書時間,未退還:\n〔") + kC
                                    + QStringLiteral("〕書35 / 第1集　於：2026/5/18　借閱"));
        QCOMPARE(w->Session.Returns.askDone(), 0);
        QVERIFY(w->TxtBar->text().isEmpty());
    }

    // Closed without a button: nothing is taken back.
    void closedWithoutAButton()
    {
        rent(kAnn, kA);
        rent(kAnn, kB);
        ReturnNotice::setScript(nullptr);
        scan(kA);
        QCOMPARE(ReturnNotice::history().size(), 1);
        QCOMPARE(state(kA), QStringLiteral("已租"));
        QCOMPARE(totals(), QStringLiteral("0|0"));
        QCOMPARE(w->Session.Returns.askDone(), -1);
    }

    // The walk-in reader is never asked; a discounted line is logged as 內閱.
    void walkInReader()
    {
        rent(kWalkIn, kA);
        rent(kWalkIn, kB);
        scan(kA);
        QCOMPARE(ReturnNotice::history().size(), 0);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("內閱"));
        QCOMPARE(w->Txt[1]->text(), kWalkIn);
        QCOMPARE(w->Label1[30]->text(), QStringLiteral("退金："));
        QCOMPARE(state(kA), QStringLiteral("已退"));
        QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 租書折扣")).toString(), QStringLiteral("內閱"));
        QCOMPARE(value(QStringLiteral("SELECT 書況 FROM 租書折扣")).toString(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestFrmUserBkCancel)
#include "tstdb_frm_user_bk_cancel.moc"
