// Member pre-orders on the shop database: the deposit by percent, the
// balance, the checks of add, save and pick-up, rows addressed by row id while
// another station changes the member's pre-orders, a stale screen refused
// against another station's change of the order's money, no order or deposit
// for a member deleted (before, or while the posting waits) and no member
// delete while an order is being taken, the scan, and the shop-wide open list
// with its deposit total.
#include "TestShop.h"
#include "ShopRows.h"
#include "OtherStation.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/PreOrders.h"
#include "db/StoredBalance.h"
#include "members/MemberRecords.h"

#include <QtTest>

using namespace ShopRows;

namespace {

const QDate kToday(2026, 3, 14);

PreOrders::Form form(const QString &title, const QString &deposit, const QString &amount, const QString &notes = {})
{
    return {title, deposit, amount, notes};
}

qint64 addOrder(const QString &card, const QString &title, qint64 deposit, qint64 amount)
{
    const PostingResult r = PreOrders::add(card, form(title, QString::number(deposit), QString::number(amount)),
                                           QStringLiteral("店員"));
    if (!r)
        qFatal("add: %s", qPrintable(r.message));
    return count(QStringLiteral("SELECT MAX(rid) FROM 預購記錄"));
}

// The order as a window shows it once picked (its row id and money figures).
PreOrders::Row shown(qint64 rowId, qint64 deposit, qint64 amount) { return PreOrders::shownOrder(rowId, deposit, amount); }

QStringList titles(const PreOrders::Rows &rows)
{
    QStringList out;
    for (const PreOrders::Row &r : rows.rows)
        out << r.title;
    return out;
}

}  // namespace

class TestPreOrders : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 30, 0)));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 手機, 類別) VALUES ('V1', '王小明', '02-1', '0911', '零租')"));
    }
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    void theDepositIsAPercentOfTheAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("deposit");  // empty: refused
        QTest::newRow("25 at 50%: 12.5 to the even 12") << "25" << "50" << "12";
        QTest::newRow("35 at 50%: 17.5 to the even 18") << "35" << "50" << "18";
        QTest::newRow("percent 33.5 rounds to 34") << "100" << "33.5" << "34";
        QTest::newRow("percent 32.5 rounds to 32") << "100" << "32.5" << "32";
        QTest::newRow("beyond 16 bits") << "200000" << "50" << "100000";
        QTest::newRow("the amount box's leading number") << "80元" << "25" << "20";
        QTest::newRow("a percent that is no number") << "100" << "五成" << "";
        QTest::newRow("an empty percent") << "100" << "" << "";
    }
    void theDepositIsAPercentOfTheAmount()
    {
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        QFETCH(QString, deposit);
        const PreOrders::Deposit d = PreOrders::deposit(amount, percent);
        if (deposit.isEmpty()) {
            QVERIFY(!d.deposit);
            QCOMPARE(d.refusal, QStringLiteral("折數必須是數值"));
        } else {
            QCOMPARE(d.deposit.value_or(QStringLiteral("(none)")), deposit);
        }
    }

    void theBalanceIsTheDifference()
    {
        QCOMPARE(PreOrders::balanceText(QStringLiteral("12"), QStringLiteral("25")), QStringLiteral("13"));
        QCOMPARE(PreOrders::balanceText(QStringLiteral("30"), QStringLiteral("25")), QStringLiteral("5"));
        QCOMPARE(PreOrders::balanceText(QStringLiteral("abc"), QStringLiteral("25")), QStringLiteral("25"));
    }

    void addAndSaveCheckTheBoxes_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("box");
        QTest::newRow("no title") << "  " << "0" << "0" << "請輸入代購標題!!" << int(PreOrders::TitleBox);
        QTest::newRow("deposit no number") << "海賊王" << "十" << "100" << "〔已收訂金〕必須是整數" << int(PreOrders::DepositBox);
        QTest::newRow("amount no number") << "海賊王" << "10" << "" << "〔預購金額〕不可空白" << int(PreOrders::AmountBox);
        QTest::newRow("amount with a fraction") << "海賊王" << "10" << "99.5" << "〔預購金額〕必須是整數"
                                                << int(PreOrders::AmountBox);
        QTest::newRow("deposit above the amount") << "海賊王" << "101" << "100" << "<訂金>不可大於<預購金額>"
                                                  << int(PreOrders::DepositBox);
    }
    void addAndSaveCheckTheBoxes()
    {
        QFETCH(QString, title);
        QFETCH(QString, deposit);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(int, box);
        const qint64 rowId = addOrder(QStringLiteral("V1"), QStringLiteral("舊"), 0, 10);
        for (const PostingResult &r :
             {PreOrders::add(QStringLiteral("V1"), form(title, deposit, amount), QStringLiteral("店員")),
              PreOrders::change(QStringLiteral("V1"), shown(rowId, 0, 10), form(title, deposit, amount), QStringLiteral("店員"))}) {
            QVERIFY(r.refused());
            QCOMPARE(r.message, message);
            QCOMPARE(r.reason, box);
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄")), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 名稱 FROM 預購記錄")).toString(), QStringLiteral("舊"));
    }

    void anAddKeepsTheAmountsWhole()
    {
        QVERIFY(PreOrders::add(QStringLiteral("V1"), form(QStringLiteral("全套"), QStringLiteral("40000"), QStringLiteral("90000"),
                                                          QStringLiteral("一\r\n二")),
                               QStringLiteral("店員"))
                    .done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 員工 = '店員' AND 卡號 = 'V1' AND 訂金 = 40000 "
                                      "AND 預金 = 90000 AND 差金 = 50000 AND 取書 = 'N' AND 取書日期 IS NULL")),
                 qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 日期 FROM 預購記錄")).toString(), QStringLiteral("2026-03-14 10:30:00"));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 預購記錄")).toString(), QStringLiteral("一\r\n二"));
        // A deposit equal to the amount is taken, and the row stays open.
        QVERIFY(PreOrders::add(QStringLiteral("V1"), form(QStringLiteral("付清"), QStringLiteral("50"), QStringLiteral("50")),
                               QStringLiteral("店員"))
                    .done());
        QCOMPARE(titles(PreOrders::openOf(QStringLiteral("V1"))), (QStringList{QStringLiteral("全套"), QStringLiteral("付清")}));
    }

    void rowsWithTheSameTimeAreAddressedByRowId()
    {
        // Two pre-orders in the same second; the first is deleted at another
        // station while this one has the second picked.
        const qint64 first = addOrder(QStringLiteral("V1"), QStringLiteral("第一"), 10, 100);
        const qint64 second = addOrder(QStringLiteral("V1"), QStringLiteral("第二"), 20, 200);
        QCOMPARE(titles(PreOrders::openOf(QStringLiteral("V1"))), (QStringList{QStringLiteral("第一"), QStringLiteral("第二")}));
        exec(QStringLiteral("DELETE FROM 預購記錄 WHERE rid = ?"), {first});

        QVERIFY(PreOrders::change(QStringLiteral("V1"), shown(second, 20, 200), form(QStringLiteral("第二改"), QStringLiteral("30"),
                                                                      QStringLiteral("200")), QStringLiteral("店員"))
                    .done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE rid = ? AND 名稱 = '第二改' AND 訂金 = 30 AND 差金 = 170"),
                       {second}),
                 qint64(1));
        // The deleted one is gone for a save, a delete and a pick-up alike.
        for (const PostingResult &r :
             {PreOrders::change(QStringLiteral("V1"), shown(first, 10, 100), form(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("1")), QStringLiteral("店員")),
              PreOrders::remove(QStringLiteral("V1"), shown(first, 10, 100), QStringLiteral("店員")),
              PreOrders::collect(QStringLiteral("V1"), shown(first, 10, 100), form(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("1")), QStringLiteral("店員"))}) {
            QVERIFY(r.refused());
            QCOMPARE(r.reason, PreOrders::kRowGone);
        }
        QVERIFY(!PreOrders::openRow(QStringLiteral("V1"), first));
        // Another card's row is not this member's.
        QVERIFY(PreOrders::remove(QStringLiteral("V9"), shown(second, 30, 200), QStringLiteral("店員")).refused());
        QCOMPARE(PreOrders::deleteQuestion(*PreOrders::openRow(QStringLiteral("V1"), second)),
                 QStringLiteral("確定要刪除此筆預購記錄?\n代購標題:第二改\n已收訂金:30 元"));
        QVERIFY(PreOrders::remove(QStringLiteral("V1"), shown(second, 30, 200), QStringLiteral("店員")).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄")), qint64(0));
    }

    // A save, a pick-up or a delete from a screen that showed another
    // deposit than the one stored (another station took or gave back money
    // on the order since) is refused, nothing written: the order and its
    // deposit rows stay as they are. From the deposit as stored each lands,
    // and its row is what this clerk took or gave back.
    void aStaleDepositIsRefused_data()
    {
        QTest::addColumn<int>("road");  // 0 save, 1 pick-up, 2 delete
        QTest::addColumn<qint64>("taken");  // the clerk's row once posted on the deposit as stored
        QTest::newRow("save") << 0 << qint64(20);
        QTest::newRow("pick-up") << 1 << qint64(30);
        QTest::newRow("delete") << 2 << qint64(-70);
    }
    void aStaleDepositIsRefused()
    {
        QFETCH(int, road);
        QFETCH(qint64, taken);
        const qint64 rowId = addOrder(QStringLiteral("V1"), QStringLiteral("海賊王"), 30, 100);
        // Another station takes 40 more: the order holds 70 of 100.
        exec(QStringLiteral("UPDATE 預購記錄 SET 訂金 = 70, 差金 = 30 WHERE rid = ?"), {rowId});
        exec(QStringLiteral("INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) VALUES ('乙', ?, 'V1', ?, 40, '收訂金')"),
             {Clock::nowText(), rowId});
        const auto post = [&](qint64 deposit) {
            const PreOrders::Row picked = shown(rowId, deposit, 100);
            switch (road) {
            case 0: return PreOrders::change(QStringLiteral("V1"), picked, form(QStringLiteral("海賊王"), QStringLiteral("90"), QStringLiteral("100")), QStringLiteral("店員"));
            case 1: return PreOrders::collect(QStringLiteral("V1"), picked, form(QStringLiteral("海賊王"), QStringLiteral("100"), QStringLiteral("100")), QStringLiteral("店員"));
            default: return PreOrders::remove(QStringLiteral("V1"), picked, QStringLiteral("店員"));
            }
        };
        const PostingResult stale = post(30);
        QVERIFY(stale.refused());
        QCOMPARE(stale.reason, PreOrders::kOrderChanged);
        QCOMPARE(stale.message, QStringLiteral("預購記錄〔海賊王〕 已被其他工作站變更,請重新讀取\n"
                                               "已收訂金:畫面上 30 元,現在 70 元\n尚差金額:畫面上 70 元,現在 30 元\n"
                                               "本次沒有寫入任何資料."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE rid = ? AND 訂金 = 70 AND 差金 = 30 AND 取書 = 'N'"), {rowId}),
                 qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購訂金記錄 WHERE 員工 = '店員' AND 預購 = ?"), {rowId}), qint64(1));

        QVERIFY(post(70).done());
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄 WHERE 員工 = '店員' AND 預購 = ?"), {rowId}), 30 + taken);
        QCOMPARE(count(QStringLiteral("SELECT COALESCE(SUM(金額), 0) FROM 預購訂金記錄 WHERE 預購 = ?"), {rowId}),
                 road == 2 ? qint64(0) : count(QStringLiteral("SELECT 訂金 FROM 預購記錄 WHERE rid = ?"), {rowId}));
    }

    // Station 02 changes the 預購金額 of a paid-up order (120 → 150) while
    // station 01 still shows it at 120: 01's pick-up, save or delete from
    // that screen is refused whether 02's change landed before it or is
    // still open as it posts (訂金 did not move), and 02's change stays;
    // read again, the order posts on what is there.
    void aStaleScreenMeetsAnotherStationsAmount_data()
    {
        QTest::addColumn<int>("road");        // 0 save, 1 pick-up, 2 delete
        QTest::addColumn<bool>("whileOpen");  // 02's transaction still open as 01 posts
        for (const bool open : {false, true}) {
            const char *when = open ? ", 02 still posting" : ", 02 done before";
            QTest::newRow((QByteArray("save") + when).constData()) << 0 << open;
            QTest::newRow((QByteArray("pick-up") + when).constData()) << 1 << open;
            QTest::newRow((QByteArray("delete") + when).constData()) << 2 << open;
        }
    }
    void aStaleScreenMeetsAnotherStationsAmount()
    {
        QFETCH(int, road);
        QFETCH(bool, whileOpen);
        const qint64 rowId = addOrder(QStringLiteral("V1"), QStringLiteral("海賊王"), 120, 120);
        const PreOrders::Row onScreen = *PreOrders::openRow(QStringLiteral("V1"), rowId);
        const auto fromScreen = [&](const PreOrders::Row &picked) {
            const qint64 amount = *picked.amount;
            switch (road) {
            case 0:
                return PreOrders::change(QStringLiteral("V1"), picked,
                                         form(QStringLiteral("海賊王全套"), QString::number(amount), QString::number(amount)),
                                         QStringLiteral("甲"));
            case 1:
                return PreOrders::collect(QStringLiteral("V1"), picked,
                                          form(QStringLiteral("海賊王"), QString::number(amount), QString::number(amount)),
                                          QStringLiteral("甲"));
            default: return PreOrders::remove(QStringLiteral("V1"), picked, QStringLiteral("甲"));
            }
        };
        const auto raise = [&] {
            return PreOrders::change(QStringLiteral("V1"), onScreen, form(QStringLiteral("海賊王"), QStringLiteral("120"), QStringLiteral("150")),
                                     QStringLiteral("乙"));
        };
        PostingResult stale;
        if (whileOpen) {
            OtherStation there;
            const PostingResult raised = there.post(raise, [&] { stale = fromScreen(onScreen); });
            QVERIFY2(raised.done(), qPrintable(raised.message));
        } else {
            QVERIFY(raise().done());
            stale = fromScreen(onScreen);
        }
        QVERIFY2(stale.refused(), qPrintable(stale.message));
        QCOMPARE(stale.reason, PreOrders::kOrderChanged);
        QCOMPARE(stale.message, QStringLiteral("預購記錄〔海賊王〕 已被其他工作站變更,請重新讀取\n"
                                               "預購金額:畫面上 120 元,現在 150 元\n尚差金額:畫面上 0 元,現在 30 元\n"
                                               "本次沒有寫入任何資料."));
        // 02's change stands; 01 wrote nothing and journalled nothing.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE rid = ? AND 名稱 = '海賊王' AND 訂金 = 120 AND 預金 = 150 "
                                      "AND 差金 = 30 AND 取書 = 'N'"),
                       {rowId}),
                 qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購訂金記錄")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄")), qint64(120));

        // Read again: a save or pick-up takes the 30 still due, a delete gives the 120 back.
        PreOrders::Row again = *PreOrders::openRow(QStringLiteral("V1"), rowId);
        QVERIFY(fromScreen(again).done());
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄")), road == 2 ? qint64(0) : qint64(150));
        if (road == 1)
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 取書 = 'Y' AND 訂金 = 150 AND 預金 = 150")), qint64(1));
    }

    // A member deleted at another station, before the posting or while it
    // waits on the delete: an order with a deposit is not taken, and an order
    // left without its member (an older version let one be) takes no more
    // money, saved or picked up; each refused naming the member deleted,
    // nothing journalled.
    void noDepositForAMemberDeleted_data()
    {
        QTest::addColumn<int>("road");           // 0 a new order of 40, 1 a save taking 10 more, 2 a pick-up taking 50
        QTest::addColumn<bool>("whileWaiting");  // the delete's transaction open as the posting runs
        QTest::newRow("new order, deleted before") << 0 << false;
        QTest::newRow("new order, being deleted") << 0 << true;
        QTest::newRow("save, deleted before") << 1 << false;
        QTest::newRow("pick-up, deleted before") << 2 << false;
    }
    void noDepositForAMemberDeleted()
    {
        QFETCH(int, road);
        QFETCH(bool, whileWaiting);
        qint64 rowId = 0;
        if (road > 0) {
            exec(QStringLiteral("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 取書) "
                                "VALUES ('店員', ?, 'V1', 40, 90, 50, '海賊王', 'N')"),
                 {Clock::nowText()});
            rowId = count(QStringLiteral("SELECT MAX(rid) FROM 預購記錄"));
        }
        const auto post = [&] {
            switch (road) {
            case 0:
                return PreOrders::add(QStringLiteral("V1"), form(QStringLiteral("海賊王"), QStringLiteral("40"), QStringLiteral("90")),
                                      QStringLiteral("甲"));
            case 1:
                return PreOrders::change(QStringLiteral("V1"), shown(rowId, 40, 90),
                                         form(QStringLiteral("海賊王"), QStringLiteral("50"), QStringLiteral("90")), QStringLiteral("甲"));
            default:
                return PreOrders::collect(QStringLiteral("V1"), shown(rowId, 40, 90),
                                          form(QStringLiteral("海賊王"), QStringLiteral("90"), QStringLiteral("90")), QStringLiteral("甲"));
            }
        };
        PostingResult r;
        if (whileWaiting) {
            OtherStation there;
            const PostingResult deleted = there.post([] { return MemberRecords::deleteMember(QStringLiteral("V1")); },
                                                     [&] { r = post(); });
            QVERIFY2(deleted.done(), qPrintable(deleted.message));
        } else {
            exec(QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = 'V1'"));
            r = post();
        }
        QVERIFY(r.refused());
        QCOMPARE(r.reason, PreOrders::kMemberGone);
        QCOMPARE(r.message, StoredBalance::memberGoneMessage(QStringLiteral("V1")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購訂金記錄")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄")), road == 0 ? qint64(0) : qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COALESCE(SUM(訂金), 0) FROM 預購記錄")), road == 0 ? qint64(0) : qint64(40));
        // The order left without its member can still be deleted, its deposit given back.
        if (road > 0) {
            QVERIFY(PreOrders::remove(QStringLiteral("V1"), shown(rowId, 40, 90), QStringLiteral("甲")).done());
            QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄")), qint64(-40));
        }
    }

    // The other way round: station 02 takes an order of 40 for the member,
    // its transaction open, while the member file here deletes the member.
    // The delete waits for the order, sees it and refuses; member, order and
    // deposit all stay.
    void aMemberIsNotDeletedWhileAnOrderIsTaken()
    {
        OtherStation there;
        PostingResult deleted;
        const PostingResult taken = there.post(
            [] {
                return PreOrders::add(QStringLiteral("V1"), form(QStringLiteral("海賊王"), QStringLiteral("40"), QStringLiteral("90")),
                                      QStringLiteral("乙"));
            },
            [&] { deleted = MemberRecords::deleteMember(QStringLiteral("V1")); });
        QVERIFY2(taken.done(), qPrintable(taken.message));
        QVERIFY(deleted.refused());
        QCOMPARE(deleted.message,
                 QStringLiteral("卡號:V1 , 尚有未取書的代購:1 筆(已收訂金 40 元);請先在櫃台〔代購〕取書或刪除後再刪除;無法刪除!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = 'V1'")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT SUM(金額) FROM 預購訂金記錄 WHERE 卡號 = 'V1'")), qint64(40));
    }

    void aPickUpNeedsTheFullAmount()
    {
        const qint64 rowId = addOrder(QStringLiteral("V1"), QStringLiteral("海賊王"), 50, 100);
        const PostingResult short_ = PreOrders::collect(QStringLiteral("V1"), shown(rowId, 50, 100),
                                                        form(QStringLiteral("海賊王"), QStringLiteral("50"), QStringLiteral("100")), QStringLiteral("店員"));
        QVERIFY(short_.refused());
        QCOMPARE(short_.message, QStringLiteral("請調整<訂金>金額\r\n取書:<訂金>須等於<預購金額>;才能進行<取書>動作!!\r\n"
                                                "取書:<訂金>相當於<本次代預購金額>,表示金額已收!"));
        QCOMPARE(short_.reason, int(PreOrders::DepositBox));
        QCOMPARE(PreOrders::checkCollect(QStringLiteral("V1"), false, form(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1"))).message,
                 QStringLiteral("請先指定(選取)要<取書>的資料項!!"));
        QCOMPARE(PreOrders::checkCollect(QStringLiteral("V1"), true, form(QString(), QStringLiteral("1"), QStringLiteral("1"))).message,
                 QStringLiteral("代購標題是空值,無法<取書>!!"));

        Clock::set(QDateTime(kToday.addDays(5), QTime(15, 0, 0)));
        QVERIFY(PreOrders::collect(QStringLiteral("V1"), shown(rowId, 50, 100),
                                   form(QStringLiteral("改名不寫"), QStringLiteral("100"), QStringLiteral("100")), QStringLiteral("店員"))
                    .done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 取書 = 'Y' AND 訂金 = 100 AND 預金 = 100 AND 差金 = 0 "
                                      "AND 名稱 = '海賊王' AND 取書日期 = '2026-03-19 15:00:00'")),
                 qint64(1));
        QVERIFY(PreOrders::openOf(QStringLiteral("V1")).rows.isEmpty());
        const PreOrders::Grid collected = PreOrders::collectedOf(QStringLiteral("V1"));
        QCOMPARE(collected.rows.size(), 1);
        QCOMPARE(collected.headers.last(), QStringLiteral("取書日期"));
        // A picked-up row is never changed again.
        QCOMPARE(PreOrders::change(QStringLiteral("V1"), shown(rowId, 100, 100), form(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("1")), QStringLiteral("店員")).reason,
                 PreOrders::kRowGone);
    }

    void aScanAddsThePriceAndANoteLine()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 定價) VALUES ('978A', '海賊王', 250, 12000)"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 定價) VALUES ('978B', '火影', 100, NULL)"));
        const PreOrders::Scan once = PreOrders::scan(QStringLiteral("978A"), QStringLiteral("30"));
        QVERIFY(once.found);
        QCOMPARE(once.amount, QStringLiteral("150"));
        QCOMPARE(once.noteLines, QStringLiteral("書碼:978A 書名:海賊王 集數:2.5 定價:120\r\n"));
        const PreOrders::Scan noPrice = PreOrders::scan(QStringLiteral("978B"), QStringLiteral("150"));
        QCOMPARE(noPrice.amount, QStringLiteral("150"));
        QCOMPARE(noPrice.noteLines, QStringLiteral("書碼:978B 書名:火影 集數:1 定價:\r\n"));
        const PreOrders::Scan unknown = PreOrders::scan(QStringLiteral("NOPE"), QStringLiteral("150"));
        QVERIFY(!unknown.found);
        QVERIFY(unknown.noteLines.isEmpty());
    }

    void theShopListShowsEveryOpenOrderWithItsMember()
    {
        addOrder(QStringLiteral("V1"), QStringLiteral("甲"), 40000, 50000);
        // An order whose member row is gone (left by an older version).
        exec(QStringLiteral("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 取書) "
                            "VALUES ('店員', ?, 'GONE', 5, 10, 5, '乙', 'N')"),
             {Clock::nowText()});
        const qint64 done = addOrder(QStringLiteral("V1"), QStringLiteral("丙"), 7, 7);
        QVERIFY(PreOrders::collect(QStringLiteral("V1"), shown(done, 7, 7), form(QStringLiteral("丙"), QStringLiteral("7"), QStringLiteral("7")), QStringLiteral("店員")).done());
        const PreOrders::OpenList open = PreOrders::allOpen();
        QVERIFY(open.list.ok);
        QCOMPARE(titles(open.list), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        QCOMPARE(open.list.rows.at(0).name, QStringLiteral("王小明"));
        QCOMPARE(open.list.rows.at(0).mobile, QStringLiteral("0911"));
        QVERIFY(open.list.rows.at(1).name.isEmpty());
        QCOMPARE(open.depositTotal, qint64(40005));
        QCOMPARE(PreOrders::depositTotalText(open.depositTotal), QStringLiteral("訂金合計：40005"));
    }
};

QTEST_MAIN(TestPreOrders)
#include "tstdb_preorders.moc"
