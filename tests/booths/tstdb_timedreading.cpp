// Timed reading on the tokens: a package started and charged in money or
// points, a reading checked out with its charge, the token taken and given
// back only in the state this station saw (a second station refused with
// nothing written), who paid recorded in its own columns, the receipt lines
// of each kind, the package close and the expired packages.
#include "ShopRows.h"
#include "OtherStation.h"
#include "TestShop.h"

#include "booths/ReadingCheckout.h"
#include "booths/ReadingStart.h"
#include "core/Clock.h"
#include "core/Records.h"

#include <QtTest>

using namespace TimedReading;
using ShopRows::count;
using ShopRows::exec;
using ShopRows::value;

namespace {
const QString kPoints = QStringLiteral("P001");
const QString kZero = QStringLiteral("Z001");
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 5, 9));

qint64 serialNow() { return value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(); }
qint64 pointsOf(const QString &card)
{
    return Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card})).roundedToWhole();
}
int inUse(int token) { return int(count(QStringLiteral("SELECT 動作 FROM 計時動作 WHERE 牌號 = ?"), {token})); }

QString recordRow(const QString &columns)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM 計時記錄 ORDER BY rid").arg(columns));
    QStringList rows;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << (rs.value(i).isNull() ? QStringLiteral("null") : rs.value(i).toString());
        rows << cells.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char('|'));
}

// A reading of the kind started on the token at the time, as the start
// window posts it.
void started(Kind kind, int token, const QDateTime &at, const QString &card = {}, PayMode mode = PayMode::Money,
             const QString &remark = QStringLiteral("無"))
{
    ReadingStart s;
    QVERIFY(s.load(at));
    s.mode = mode;
    s.chooseKind(kind, at);
    s.clickToken(token, at);
    if (!card.isEmpty())
        s.takeMember(card, {}, {});
    const Posted p = s.post(QStringLiteral("身分證"), remark, false, at);
    QVERIFY2(p.result.done(), qPrintable(p.result.message));
}
}  // namespace

class TestTimedReading : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        StaffSession.StaffName = QStringLiteral("店員甲");
        ShopSettings.ShopName = QStringLiteral("漫畫小站");
        ShopSettings.ShopTel = QStringLiteral("02-1234");
        ShopSettings.ShopAddr = QStringLiteral("台北市");
        ShopSettings.hourMod = 0;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        if (count(QStringLiteral("SELECT COUNT(*) FROM 店內參數設定")) == 0)
            exec(QStringLiteral("INSERT INTO 店內參數設定 (PRINTOUTX) VALUES (0)"));
        exec(QStringLiteral("UPDATE 店內參數設定 SET PRINTDAY = ?, PRINTOUTX = 4"), {QStringLiteral("2026-03-10")});
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 性別, 類別) VALUES (?, '王小明', '男', '點數')"), {kPoints});
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 性別, 類別) VALUES (?, '李小華', '女', '零租')"), {kZero});
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kPoints, Money::whole(100).toColumn()});
        exec(QStringLiteral("INSERT INTO 包時收費設定 (時, 元) VALUES (2, 99), (1, 60)"));
        exec(QStringLiteral("INSERT INTO 計時收費設定 (項目, 分, 元, 未滿, 滿分, 折數, 基數) VALUES "
                            "('計時', 3000, 2000, 0, 1000, 90, 0), ('計時', 6000, 5000, 0, 1000, 90, 0), "
                            "('包廂', 6000, 4000, 5, 1000, 90, 1)"));
    }
    void cleanup() { shop.reset(); }

    void theBoardCountsTheTokensInUseByKind()
    {
        started(Kind::Timed, 3, kNow);
        started(Kind::Timed, 5, kNow);
        started(Kind::Booth, 7, kNow);
        const Board b = readBoard();
        QVERIFY(b.result.done());
        QCOMPARE(b.tokens.size(), 108);
        QCOMPARE(b.tokens.first().number, 1);
        QCOMPARE(countLabels(b.inUse),
                 QStringList({QStringLiteral("包時:0"), QStringLiteral("外場:2"), QStringLiteral("包廂:1"),
                              QStringLiteral("計點:0")}));
        // Stored as date-times.
        QCOMPARE(value(QStringLiteral("SELECT 開始 FROM 計時動作 WHERE 牌號 = 3")).toString(),
                 QStringLiteral("2026-03-10 14:05:09"));
    }

    void aPackageInPointsIsChargedRecordedAndReceipted()
    {
        ShopSettings.SALES = 1;
        exec(QStringLiteral("INSERT INTO 折扣設定 (項目, 滿分, 折扣) VALUES ('包時', 2, 85)"));
        ReadingStart s;
        QVERIFY(s.load(kNow));
        s.mode = PayMode::Points;
        s.chooseKind(Kind::Package, kNow);
        s.clickToken(12, kNow);
        QVERIFY(s.choosePackage(1, kNow));  // 2 hours at 99, promoted
        QCOMPARE(s.package->price, qint64(84));
        QCOMPARE(s.remark, QStringLiteral("原:99 , 促銷 0.85%:84"));
        QVERIFY(s.choosePackage(1, kNow));  // the second pick starts from the listed price again
        QCOMPARE(s.package->price, qint64(84));
        s.takeMember(kPoints, QStringLiteral("點數"), QStringLiteral("100"));
        const Posted p = s.post(QStringLiteral("身分證"), QStringLiteral("typed"), true, kNow);
        QVERIFY2(p.result.done(), qPrintable(p.result.message));
        QCOMPARE(inUse(12), 1);
        QCOMPARE(pointsOf(kPoints), qint64(16));
        QCOMPARE(serialNow(), qint64(5));
        QCOMPARE(recordRow(QStringLiteral("員工, 日期, 類別, 牌號, 開始, 結束, 時分, 元, 卡號, 備註, 付款卡號, 付款方式")),
                 QStringLiteral("店員甲,2026-03-10,包時,12,2026-03-10 14:05:09,2026-03-10 16:05:09,2,84,P001,"
                                "原:99 , 促銷 0.85%:84 VIP:P001,P001,1"));
        QCOMPARE(p.receipt, QStringList({QStringLiteral("流水：00005"), QStringLiteral("日期：03-10-2026　14:05:09"),
                                         QStringLiteral("店名：漫畫小站"), QStringLiteral("02-1234"),
                                         QStringLiteral("台北市"), QStringLiteral("開單：店員甲"), receiptRule(),
                                         QStringLiteral("　"), QStringLiteral("〔包時〕　　牌號：12"),
                                         QStringLiteral("開始：03-10-2026 14:05:09"),
                                         QStringLiteral("結束：03-10-2026 16:05:09"), QStringLiteral("　時：2"),
                                         QStringLiteral("　點：84"),
                                         QStringLiteral("備註：原:99 , 促銷 0.85%:84 VIP:P001"),
                                         QStringLiteral("餘點：100 - 84 = 16"), QStringLiteral("抵押：身分證"),
                                         QStringLiteral("　"), receiptRule()}));
        // The fields and the member reset for the next reader.
        QCOMPARE(s.token, 0);
        QVERIFY(!s.package);
        QVERIFY(s.card.isEmpty());
        ShopSettings.SALES = 0;
    }

    void aWalkInPackageInMoneyLeavesTheCardEmpty()
    {
        ReadingStart s;
        QVERIFY(s.load(kNow));
        s.chooseKind(Kind::Package, kNow);
        QVERIFY(s.choosePackage(0, kNow));  // 1 hour at 60
        s.clickToken(2, kNow.addSecs(30));  // the token after the package: the start moves, the end stays
        const Posted p = s.post(QStringLiteral("無"), QStringLiteral("VIP 常客"), false, kNow);
        QVERIFY2(p.result.done(), qPrintable(p.result.message));
        QVERIFY(p.receipt.isEmpty());
        QCOMPARE(serialNow(), qint64(4));
        QCOMPARE(recordRow(QStringLiteral("開始, 結束, 時分, 元, 卡號, 備註, 付款卡號, 付款方式")),
                 QStringLiteral("2026-03-10 14:05:39,2026-03-10 15:05:09,1,60,,VIP 常客,null,0"));
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 計時動作 WHERE 牌號 = 2")).toString(), QString());
    }

    void startRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("token");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message");
        QTest::newRow("no package") << int(Kind::Package) << 0 << 4 << QString() << "請先選擇要計時的項目";
        QTest::newRow("no token") << int(Kind::Timed) << 0 << 0 << QString() << "請先選取〔號碼.包廂〕";
        QTest::newRow("points mode without card") << int(Kind::Timed) << 1 << 4 << QString()
                                                  << "當為扣點模式 -- 必須先有點數會員.";
        QTest::newRow("計點 without card") << int(Kind::Points) << 0 << 4 << QString()
                                         << "當為扣點模式 -- 必須先有點數會員.";
        QTest::newRow("points mode, not a points member") << int(Kind::Timed) << 1 << 4 << kZero
                                                          << "扣點模式,必須是點數會員;才能執行{開始計時}";
        QTest::newRow("token taken at another station") << int(Kind::Timed) << 0 << 9 << QString()
                                                        << "牌號：9 已在其他工作站開始計時,本次沒有寫入任何資料;\n請另選號碼.";
        // Past the board: refused as no token, never as taken elsewhere.
        QTest::newRow("a token without a row") << int(Kind::Timed) << 0 << 200 << QString() << "〔牌號〕必須介於 1 至 108";
        QTest::newRow("token 109") << int(Kind::Timed) << 0 << 109 << QString() << "〔牌號〕必須介於 1 至 108";
        QTest::newRow("token 100000") << int(Kind::Timed) << 0 << 100000 << QString() << "〔牌號〕必須介於 1 至 108";
    }
    void startRefusals()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(int, token);
        QFETCH(QString, card);
        QFETCH(QString, message);
        started(Kind::Booth, 9, kNow.addSecs(-600));  // the other station's reader
        const QString before = value(QStringLiteral("SELECT 類別 || 開始 FROM 計時動作 WHERE 牌號 = 9")).toString();
        ReadingStart s;
        QVERIFY(s.load(kNow));
        s.mode = PayMode(mode);
        s.chooseKind(Kind(kind), kNow);
        s.clickToken(token, kNow);
        s.takeMember(card, {}, {});
        const Posted p = s.post(QStringLiteral("無"), QStringLiteral("無"), true, kNow);
        QVERIFY(p.result.refused());
        QCOMPARE(p.result.message, message);
        QCOMPARE(serialNow(), qint64(4));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時動作 WHERE 動作 = 1")), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 類別 || 開始 FROM 計時動作 WHERE 牌號 = 9")).toString(), before);
        QCOMPARE(pointsOf(kPoints), qint64(100));
    }

    void aPackageOnATokenTakenMeanwhileIsNotCharged()
    {
        started(Kind::Timed, 20, kNow.addSecs(-60));
        ReadingStart s;
        QVERIFY(s.load(kNow));
        s.mode = PayMode::Points;
        s.chooseKind(Kind::Package, kNow);
        s.clickToken(20, kNow);
        QVERIFY(s.choosePackage(0, kNow));
        s.takeMember(kPoints, QStringLiteral("點數"), QStringLiteral("100"));
        const Posted p = s.post(QStringLiteral("無"), QStringLiteral("無"), true, kNow);
        QVERIFY(p.result.refused());
        QVERIFY(p.result.message.startsWith(QStringLiteral("牌號：20 ")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(0));
        QCOMPARE(pointsOf(kPoints), qint64(100));
        QCOMPARE(serialNow(), qint64(4));
    }

    void theLastTariffOfEachItemInMinuteOrder()
    {
        CheckoutTariffs t;
        QVERIFY(t.load());
        QCOMPARE(t.of(Kind::Timed)->unitMinutes, Money::whole(60));
        QCOMPARE(t.of(Kind::Timed)->unitPrice, Money::whole(50));
        QCOMPARE(t.of(Kind::Booth)->byUnits, qint64(1));
        QVERIFY(!t.of(Kind::Points)->set());
        QVERIFY(!t.of(Kind::Package));
        // An item without rows keeps what an earlier load gave it.
        exec(QStringLiteral("DELETE FROM 計時收費設定 WHERE 項目 = '包廂'"));
        QVERIFY(t.load());
        QCOMPARE(t.of(Kind::Booth)->unitPrice, Money::whole(40));
    }

    void aKindWithoutTariffIsNotCharged()
    {
        started(Kind::Points, 30, kNow.addSecs(-3600), kPoints);
        ReadingCheckout c;
        QVERIFY(c.load());
        const ReadingCheckout::Picked picked = c.pick(30, kNow);
        QCOMPARE(picked.messages, QStringList{QStringLiteral("〔計點收費〕未設定,無法計算扣點.")});
        QVERIFY(!c.panel.canCheckout);
        QVERIFY(!c.panel.amount);
        const Posted p = c.checkout(true, kNow);
        QVERIFY(p.result.done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(0));
        QCOMPARE(serialNow(), qint64(4));
    }

    // A tariff kept from before without its 元 is never read as 0: the pick
    // says which row, and nothing is charged or started.
    void aTariffWithoutItsPriceIsRefused()
    {
        exec(QStringLiteral("UPDATE 計時收費設定 SET 元 = NULL WHERE 項目 = '計時'"));
        started(Kind::Timed, 30, kNow.addSecs(-3600));
        ReadingCheckout c;
        QVERIFY(c.load());
        const ReadingCheckout::Picked picked = c.pick(30, kNow);
        QCOMPARE(picked.messages,
                 QStringList{QStringLiteral("在〔計時收費設定〕中,〔項目 =計時〕的〔元〕未設定(空白),無法計算金額.")});
        QVERIFY(!c.panel.canCheckout);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(0));

        exec(QStringLiteral("UPDATE 包時收費設定 SET 元 = NULL WHERE 時 = 2"));
        ReadingStart s;
        QVERIFY(s.load(kNow));
        s.chooseKind(Kind::Package, kNow);
        s.clickToken(12, kNow);
        const PostingResult r = s.choosePackage(1, kNow);
        QVERIFY(r.refused());
        QCOMPARE(r.message, QStringLiteral("在〔包時設定〕中,〔時 =2〕的〔元〕未設定(空白),無法計算金額."));
        QVERIFY(!s.package);
        QVERIFY(s.choosePackage(0, kNow));  // the priced one still sells
        QCOMPARE(s.package->price, qint64(60));
    }

    void twoStationsCheckingOutOneTokenChargeOnce()
    {
        started(Kind::Timed, 40, QDateTime(kNow.date(), QTime(13, 20, 0)), kPoints);
        ReadingCheckout first, second;
        QVERIFY(first.load());
        QVERIFY(second.load());
        first.pick(40, kNow);
        second.pick(40, kNow.addSecs(20));
        QCOMPARE(*first.panel.amount, qint64(38));  // 45 minutes at 60/50
        first.mode = second.mode = PayMode::Points;
        const Posted one = first.checkout(true, kNow);
        QVERIFY2(one.result.done(), qPrintable(one.result.message));
        const Posted two = second.checkout(true, kNow.addSecs(20));
        QVERIFY(two.result.refused());
        QCOMPARE(two.result.message, QStringLiteral("牌號：40 已在其他工作站結帳或關閉,本次沒有寫入任何資料."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(1));
        QCOMPARE(pointsOf(kPoints), qint64(62));
        QCOMPARE(serialNow(), qint64(5));
        QCOMPARE(inUse(40), 0);
        QCOMPARE(recordRow(QStringLiteral("類別, 牌號, 開始, 結束, 時分, 元, 卡號, 備註, 付款卡號, 付款方式")),
                 QStringLiteral("計時,40,2026-03-10 13:20:00,2026-03-10 14:05:09,45,38,P001,無 (E) VIP:P001,P001,1"));
        QCOMPARE(one.receipt.mid(8), QStringList({QStringLiteral("〔外場〕　　牌號：40"),
                                                  QStringLiteral("開始：03-10-2026 13:20:00"),
                                                  QStringLiteral("結束：03-10-2026 14:05:09"),
                                                  QStringLiteral("分鐘：45"), QStringLiteral("　點：38"),
                                                  QStringLiteral("備註：無 (E) VIP:P001"),
                                                  QStringLiteral("餘點：100 - 38 = 62"), QStringLiteral("　"),
                                                  receiptRule()}));
    }

    // The window showed 100 points; another station spends some while this
    // one checks out 38. While what is stored still covers the charge it
    // lands on what is stored; past that it is refused, the points shown as
    // stored, and the next checkout takes the member below 0 as now shown.
    void pointsSpentAtAnotherStationMeanwhile_data()
    {
        QTest::addColumn<qint64>("leftThere");
        QTest::addColumn<bool>("firstPosts");
        QTest::addColumn<qint64>("after");
        QTest::newRow("still covers") << qint64(50) << true << qint64(12);
        QTest::newRow("no longer covers") << qint64(20) << false << qint64(-18);
    }
    void pointsSpentAtAnotherStationMeanwhile()
    {
        QFETCH(qint64, leftThere);
        QFETCH(bool, firstPosts);
        QFETCH(qint64, after);
        started(Kind::Timed, 42, QDateTime(kNow.date(), QTime(13, 20, 0)), kPoints);
        ReadingCheckout c;
        QVERIFY(c.load());
        c.pick(42, kNow);
        c.mode = PayMode::Points;
        QCOMPARE(*c.panel.amount, qint64(38));
        c.panel.points = QStringLiteral("100");
        OtherStation there;
        Posted first;
        there.run(QStringLiteral("UPDATE 點數會員 SET 點數 = ? WHERE 卡號 = ?"), {Money::whole(leftThere).toColumn(), kPoints},
                  [&] { first = c.checkout(false, kNow); });
        QVERIFY2(there.error.isEmpty(), qPrintable(there.error));
        QCOMPARE(first.result.done(), firstPosts);
        if (!firstPosts) {
            QCOMPARE(first.result.reason, int(PointsChanged));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(0));
            QCOMPARE(pointsOf(kPoints), leftThere);
            QCOMPARE(c.panel.points, QString::number(leftThere));
            QCOMPARE(inUse(42), 1);
            QVERIFY2(c.checkout(false, kNow).result.done(), "the second checkout, on the points shown now");
        }
        QCOMPARE(pointsOf(kPoints), after);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(1));
    }

    void aTokenCheckedOutAndStartedAgainIsNotChargedForTheOldPick()
    {
        started(Kind::Timed, 41, kNow.addSecs(-3000));
        ReadingCheckout stale, other;
        QVERIFY(stale.load());
        QVERIFY(other.load());
        stale.pick(41, kNow);
        other.pick(41, kNow);
        QVERIFY(other.checkout(false, kNow).result.done());
        started(Kind::Timed, 41, kNow.addSecs(10));  // a new reader on the same token
        const Posted p = stale.checkout(false, kNow.addSecs(20));
        QVERIFY(p.result.refused());
        QCOMPARE(inUse(41), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(1));
    }

    void aCashReadingWithVipInItsRemarkStaysCash()
    {
        started(Kind::Booth, 50, kNow.addSecs(-61 * 60), {}, PayMode::Money, QStringLiteral("VIP 包廂"));
        ReadingCheckout c;
        QVERIFY(c.load());
        c.pick(50, kNow);
        QCOMPARE(*c.panel.minutes, qint64(61));
        QCOMPARE(*c.panel.amount, qint64(80));  // by units 60/40, 5 free minutes
        const Posted p = c.checkout(false, kNow);
        QVERIFY2(p.result.done(), qPrintable(p.result.message));
        QCOMPARE(recordRow(QStringLiteral("備註, 卡號, 付款卡號, 付款方式")), QStringLiteral("VIP 包廂,,null,0"));
    }

    void aPointsReadingFindsItsMemberFromTheRemark()
    {
        exec(QStringLiteral("INSERT INTO 計時收費設定 (項目, 分, 元, 未滿, 滿分, 折數, 基數) VALUES "
                            "('計點', 6000, 1000, 0, 1000, 90, 0)"));
        started(Kind::Points, 60, kNow.addSecs(-90 * 60), kPoints, PayMode::Money, QStringLiteral("靠窗"));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 計時動作 WHERE 牌號 = 60")).toString(),
                 QStringLiteral("靠窗(S) VIP:P001"));
        ReadingCheckout c;
        c.takeSettings();
        QCOMPARE(c.mode, PayMode::Money);
        QVERIFY(c.load());
        const ReadingCheckout::Picked picked = c.pick(60, kNow);
        QVERIFY(picked.messages.isEmpty());
        QVERIFY(picked.pointsMode);
        QCOMPARE(c.mode, PayMode::Points);
        QCOMPARE(c.panel.card, kPoints);
        QCOMPARE(c.panel.memberClass, QStringLiteral("點數"));
        QCOMPARE(c.panel.points, QStringLiteral("100"));
        QCOMPARE(c.panel.member.at(0), QStringLiteral("姓名：王小明"));
        QCOMPARE(*c.panel.amount, qint64(15));
        QVERIFY(c.checkout(false, kNow).result.done());
        QCOMPARE(pointsOf(kPoints), qint64(85));
        QCOMPARE(recordRow(QStringLiteral("類別, 備註, 付款方式")), QStringLiteral("計點,靠窗(S) VIP:P001 (E) VIP:P001,1"));
    }

    // A remark typed with a "VIP:" of its own: the reading's card is the
    // token's, and it checks out in points.
    void aPointsReadingTakesTheTokensOwnCard()
    {
        exec(QStringLiteral("INSERT INTO 計時收費設定 (項目, 分, 元, 未滿, 滿分, 折數, 基數) VALUES "
                            "('計點', 6000, 1000, 0, 1000, 90, 0)"));
        started(Kind::Points, 62, kNow.addSecs(-90 * 60), kPoints, PayMode::Money, QStringLiteral("VIP:貴賓席"));
        ReadingCheckout c;
        c.takeSettings();
        QVERIFY(c.load());
        const ReadingCheckout::Picked picked = c.pick(62, kNow);
        QVERIFY2(picked.messages.isEmpty(), qPrintable(picked.messages.join(QLatin1Char('|'))));
        QCOMPARE(c.panel.card, kPoints);
        QCOMPARE(c.panel.memberClass, QStringLiteral("點數"));
        QVERIFY(c.checkout(false, kNow).result.done());
        QCOMPARE(pointsOf(kPoints), qint64(85));
    }

    void aPointsReadingWhoseMemberIsGoneIsSaid()
    {
        exec(QStringLiteral("INSERT INTO 計時收費設定 (項目, 分, 元, 未滿, 滿分, 折數, 基數) VALUES "
                            "('計點', 6000, 1000, 0, 1000, 90, 0)"));
        started(Kind::Points, 61, kNow.addSecs(-600), QStringLiteral("X9"));
        ReadingCheckout c;
        QVERIFY(c.load());
        const ReadingCheckout::Picked picked = c.pick(61, kNow);
        QCOMPARE(picked.messages, QStringList{QStringLiteral("卡號：X9　並非〔會員〕")});
        QVERIFY(c.panel.canCheckout);
        QCOMPARE(c.mode, PayMode::Points);
        const Posted p = c.checkout(false, kNow);
        QVERIFY(p.result.refused());
        QCOMPARE(p.result.message, QStringLiteral("扣點模式,必須是點數會員;才能執行{結帳}"));
        QCOMPARE(inUse(61), 1);
    }

    void theClassIsReadAtThePosting()
    {
        started(Kind::Timed, 70, kNow.addSecs(-600), kPoints);
        ReadingCheckout c;
        QVERIFY(c.load());
        c.pick(70, kNow);
        c.mode = PayMode::Points;
        // Another station turns the member into a zero-rent member meanwhile.
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '零租' WHERE 卡號 = ?"), {kPoints});
        const Posted p = c.checkout(true, kNow);
        QVERIFY(p.result.refused());
        QCOMPARE(p.result.message, QStringLiteral("扣點模式,必須是點數會員;才能執行{結帳}"));
        QCOMPARE(serialNow(), qint64(4));
        QCOMPARE(inUse(70), 1);
    }

    void aPointsMemberWithoutPointsRowPaysNothingAndIsRefused()
    {
        exec(QStringLiteral("DELETE FROM 點數會員"));
        started(Kind::Timed, 71, kNow.addSecs(-600), kPoints);
        ReadingCheckout c;
        QVERIFY(c.load());
        c.pick(71, kNow);
        c.mode = PayMode::Points;
        const Posted p = c.checkout(true, kNow);
        QVERIFY(p.result.refused());
        QCOMPARE(p.result.message, QStringLiteral("系統在〔點數會員〕未找到卡號：P001"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(0));
        QCOMPARE(inUse(71), 1);
        QCOMPARE(serialNow(), qint64(4));
    }

    void aPackageCloseFreesTheTokenOnly()
    {
        ReadingStart s;
        QVERIFY(s.load(kNow));
        s.chooseKind(Kind::Package, kNow);
        QVERIFY(s.choosePackage(1, kNow));
        s.clickToken(80, kNow);
        QVERIFY(s.post(QStringLiteral("無"), QStringLiteral("無"), false, kNow).result.done());
        ReadingCheckout c, late;
        QVERIFY(c.load());
        QVERIFY(late.load());
        c.pick(80, kNow.addSecs(7200));
        late.pick(80, kNow.addSecs(7200));
        QVERIFY(c.panel.canClose);
        QVERIFY(!c.panel.canCheckout);
        QVERIFY(!c.panel.amount);
        QVERIFY(c.releasePackage().done());
        QCOMPARE(inUse(80), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(1));
        QVERIFY(!c.panel.canClose);
        const PostingResult again = late.releasePackage();
        QVERIFY(again.refused());
        QCOMPARE(serialNow(), qint64(4));
    }

    void expiredPackagesOfMembersOnly()
    {
        const QDateTime earlier = kNow.addSecs(-3 * 3600);
        for (const auto &[token, card] : {std::pair{90, kPoints}, std::pair{91, QString()}, std::pair{92, kZero}}) {
            ReadingStart s;
            QVERIFY(s.load(earlier));
            s.chooseKind(Kind::Package, earlier);
            QVERIFY(s.choosePackage(token == 92 ? 0 : 1, token == 92 ? kNow.addSecs(-3600) : earlier));
            s.clickToken(token, earlier);
            s.takeMember(card, {}, {});
            QVERIFY(s.post(QStringLiteral("無"), QStringLiteral("無"), false, earlier).result.done());
        }
        QList<ExpiredPackage> list;
        // Token 92's end is now to the second: not yet.
        QVERIFY(expiredPackages(kNow, &list).done());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().number, 90);
        QCOMPARE(list.first().name, QStringLiteral("王小明"));
        QCOMPARE(list.first().sex, QStringLiteral("男"));
        QVERIFY(expiredPackages(kNow.addSecs(1), &list).done());
        QCOMPARE(list.size(), 2);
        exec(QStringLiteral("UPDATE 計時動作 SET 動作 = 0 WHERE 牌號 = 90"));
        QVERIFY(expiredPackages(kNow.addSecs(1), &list).done());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().number, 92);
    }

    void olderTimeTextsStillRead()
    {
        QCOMPARE(readTime(QStringLiteral("03-07-2024 14:05:09")), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
        QCOMPARE(readTime(QStringLiteral("2024-03-07 14:05:09")), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
        QVERIFY(!readTime(QVariant()).isValid());
        QVERIFY(!readTime(QStringLiteral("later")).isValid());
        QCOMPARE(cardAfterMark(QStringLiteral("a VIP:b VIP:c")), QStringLiteral("b VIP:c"));
    }
};

QTEST_GUILESS_MAIN(TestTimedReading)
#include "tstdb_timedreading.moc"
