// The notices the counter shows for a window not in this build, named by the
// button the operator knows: 使用回饋金, and the points purchase the counter
// opens by itself (a points member signed in at no balance, a scan that takes
// more points than the member holds) named as the toolbar's 點數續點.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/Frm_feedbackuse.h"
#include "counter/Frm_user_bk.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kRebateWindow = QStringLiteral("Frm_feedbackuse");
const QString kPointsPurchase = QStringLiteral("Frm_user_vipadd");

QStringList messages()
{
    QStringList out;
    for (const auto &m : Msg::history())
        out << m.text;
    return out;
}

// A points member with a balance in hundredths.
void pointsMember(const char *card, qint64 pointsHundredths)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密) VALUES (?, '點點', '點數', 0)"),
         {QString::fromLatin1(card)});
    exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {QString::fromLatin1(card), pointsHundredths});
}

// A comic in stock, a flat 10-point rent for points members, three days to keep it.
void bookAndRules(const char *code)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                        "借出, 年禁) VALUES (?, ?, '海賊王', 100, '漫畫', 'A1', 1, ?, 18000, 0, 0, -1, 0)"),
         {QString::fromLatin1(code), QString::fromLatin1(code), Clock::dateText(kNow.date().addDays(-400))});
    exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                        "VALUES ('點數', '全部', 0, 0, 0, 0, 0, 0, 1000, 1000)"));
    exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                        "VALUES ('點數', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
}
}  // namespace

class TestFrmUserBkNotices : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void signIn(const char *card)
    {
        w->Txt[1]->setText(QString::fromLatin1(card));
        w->Txt_KeyDown(1, 13, 0);
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
        // The purchase window as in a build without it, whatever this one has.
        WindowRegistry::withdraw(kPointsPurchase);
    }
    void init()
    {
        CounterDesk::MenuStandIn::privacy = false;
        CounterDesk::MenuStandIn::askAll = false;
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }
    void cleanup()
    {
        WindowRegistry::unload(kRebateWindow);
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    // 使用回饋金 opens its window where it is built, and otherwise says so by
    // the button's caption, the window's name nowhere.
    void theRebateButtonNamesItselfWhereItsWindowIsMissing_data()
    {
        QTest::addColumn<bool>("built");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("built") << true << QStringList();
        QTest::newRow("not in this build") << false << QStringList{QStringLiteral("〔使用回饋金〕此功能尚未提供.")};
    }
    void theRebateButtonNamesItselfWhereItsWindowIsMissing()
    {
        QFETCH(bool, built);
        if (built)
            WindowRegistry::replace(kRebateWindow, [] { return static_cast<QWidget *>(new Frm_feedbackuse); });
        else
            WindowRegistry::withdraw(kRebateWindow);
        QCOMPARE(w->Cmdfeed->Caption(), QStringLiteral("使用回饋金"));
        w->Cmdfeed_Click();
        QTEST(messages(), "shown");
        QCOMPARE(WindowRegistry::isLoaded(kRebateWindow), built);
    }

    // A points member signed in with nothing left: the purchase the counter
    // opens by itself is named as the toolbar's button, and the sign-in goes on.
    void aSignInAtNoPointsNamesThePointsTopUp_data()
    {
        QTest::addColumn<qint64>("points");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none left") << qint64(0) << QStringList{QStringLiteral("〔點數續點〕此功能尚未提供.")};
        QTest::newRow("owing") << qint64(-250) << QStringList{QStringLiteral("〔點數續點〕此功能尚未提供.")};
        QTest::newRow("some left") << qint64(1) << QStringList();
    }
    void aSignInAtNoPointsNamesThePointsTopUp()
    {
        QFETCH(qint64, points);
        pointsMember("P1", points);
        signIn("P1");
        QTEST(messages(), "shown");
        QCOMPARE(w->State.ScanMode, 1);
        QCOMPARE(w->signedInCard(), QStringLiteral("P1"));
    }

    // A scan whose rent is more than the member's points: the same notice,
    // once; the book stays in the cart.
    void aScanPastThePointsNamesThePointsTopUp_data()
    {
        QTest::addColumn<qint64>("points");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("5 points for a 10-point rent") << qint64(500)
                                                      << QStringList{QStringLiteral("〔點數續點〕此功能尚未提供.")};
        QTest::newRow("10 points for a 10-point rent") << qint64(1000) << QStringList();
    }
    void aScanPastThePointsNamesThePointsTopUp()
    {
        QFETCH(qint64, points);
        pointsMember("P1", points);
        bookAndRules("B1");
        signIn("P1");
        QCOMPARE(w->State.ScanMode, 1);
        QCOMPARE(messages(), QStringList());
        CounterDesk::scan(w, QStringLiteral("B1"));
        QTEST(messages(), "shown");
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table() +
                           QStringLiteral(" WHERE 國際書碼 = 'B1'")),
                 qint64(1));
    }
};

QTEST_MAIN(TestFrmUserBkNotices)
#include "tstdb_frm_user_bk_notices.moc"
